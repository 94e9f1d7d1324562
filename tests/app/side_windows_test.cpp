// The side windows of the loaded projects (sail chart, picture, text) docked on the right
// of the main window, the associated-information window's text and clipboard, and the
// reset of the settings.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/FormAssociatedInformation.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "support/project_fixture.h"
#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"
#include "viewer_app.h"

namespace side_windows_test {

// Opens variants of the sample project and checks which side windows the main window offers, where
// it docks them and what they hold. A test passes projet() a function that alters the sample in
// memory before it is saved, then loads the resulting file with ouvrir(). The main window is shown
// at 900 by 600 with its loading timer stopped, which gives the docking checks known numbers.
// Answers to questions are scripted before the action that asks them, and the texts shown are read
// back afterwards.
class FenetresLaterales : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    // The call returns the decoder in place until now, which TearDown needs to put back.
    precedent_ = setImageDecoder(&images_);
    demarrer();
    fenetre().TimerFileLoading->stop();
    fenetre().resize(900, 600);
    fenetre().show();
  }
  void TearDown() override {
    // The windows are taken down while this fixture's decoder is still installed. The earlier one
    // must return before images_ is destroyed, or a dangling pointer would stay registered.
    ViewerFixture::TearDown();
    setImageDecoder(precedent_);
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormTrmViewerAssociatedInformationPanel& information() {
    return *dynamic_cast<TFormTrmViewerAssociatedInformationPanel*>(FormTrmViewerAssociatedInformationPanel());
  }
  // The sample project, changed before it is written.
  std::string projet(const std::string& p_nom, const std::function<void(t_TrimoraViewerProject&)>& p_changer) {
    t_TrimoraViewerProject p;
    testsupport::FillSampleProject(p, {});
    // The change has to come before SaveToStream, since only the saved stream reaches the file
    // that is opened.
    p_changer(p);
    TMemoryStream flux;
    p.SaveToStream(flux, kVersionProjetProgramme, true, testsupport::kSampleTrdStamp, "", rtSingle);
    const std::string chemin = folder / p_nom;
    flux.SaveToFile(chemin);
    return chemin;
  }
  // Removes the chart, the picture and the text together with their display flags, so a test can
  // add back just the one it is about.
  static void sansAnnexes(t_TrimoraViewerProject& p) {
    p.f_sailChart.reset();
    p.f_image = {};
    p.f_afficherImage = false;
    p.f_texteHTML.Clear();
    p.f_afficherHTML = false;
  }
  // Returns 0 when the project was opened.
  int32_t ouvrir(const std::string& p_chemin) { return fenetre().OuvrirProjet(p_chemin, nullptr, false, true); }

private:
  QtImageDecoder images_;
  ImageDecoderService* precedent_ = nullptr;
};

TEST_F(FenetresLaterales, ItemsShowOnlyWhatTheLoadedProjectsHold) {
  ASSERT_EQ(ouvrir(projet("nu.trj", sansAnnexes)), 0);
  EXPECT_FALSE(fenetre().TBXItemSailChart->isVisible());
  EXPECT_FALSE(fenetre().TBXItemShowAssociatedPicture->isVisible());
  EXPECT_FALSE(fenetre().TBXItemShowAssociatedText->isVisible());
  EXPECT_TRUE(fenetre().f_document.AucunDiagramme() && fenetre().f_document.AucuneImage() && fenetre().f_document.AucunTexte());

  // One blank line is no text; it replaces the open project.
  dialogs.scriptAnswer(mrNo);
  // With a project already open, the scripted No makes the new one take its place, and the Yes
  // further down adds the next one to it.
  ASSERT_EQ(ouvrir(projet("blanc.trj",
                          [](t_TrimoraViewerProject& p) {
                            sansAnnexes(p);
                            p.f_texteHTML.Add("   ");
                          })),
            0);
  EXPECT_FALSE(fenetre().TBXItemShowAssociatedText->isVisible());

  // A second project added, with a picture of its own.
  dialogs.scriptAnswer(mrYes);
  ASSERT_EQ(ouvrir(projet("image.trj",
                          [](t_TrimoraViewerProject& p) {
                            sansAnnexes(p);
                            p.f_afficherImage = true;
                            // Four bytes a pixel: 64 * 40 * 4 = 10240. The size differs from a
                            // square so that swapped width and height would show.
                            p.f_image = t_Bitmap32{64, 40, std::vector<uint8_t>(64 * 40 * 4, 200)};
                          })),
            0);
  // Three files were opened but two remain: blanc.trj replaced nu.trj, then image.trj joined it.
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 2);
  EXPECT_TRUE(fenetre().TBXItemShowAssociatedPicture->isVisible());
  EXPECT_FALSE(fenetre().TBXItemSailChart->isVisible());
  fenetre().TBXItemShowAssociatedPicture->trigger();
  EXPECT_TRUE(information().isVisible());
  EXPECT_EQ(information().GetBitmap().Width, 64);
  EXPECT_EQ(information().GetBitmap().Height, 40);
  EXPECT_EQ(information().PageActive(), 0);
  EXPECT_TRUE(information().ButtonClose->isVisible());
  // isHidden() tells that the tab bar itself was hidden; a false isVisible() could also come from
  // a hidden parent.
  EXPECT_TRUE(information().TabBarPages->isHidden());
}

TEST_F(FenetresLaterales, TheFirstShowingTakesAThirdThenTheWindowKeepsItsWidth) {
  ASSERT_EQ(ouvrir(projet("tout.trj", [](t_TrimoraViewerProject&) {})), 0);
  // Opening one project already showed its first side window, the chart.
  auto* chart = dynamic_cast<TFormSailChart*>(FormSailChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_EQ(chart->parentWidget(), &fenetre());
  // A third of the main window's width: 900 / 3 = 300.
  EXPECT_EQ(chart->width(), 300);
  EXPECT_EQ(chart->x() + chart->width(), fenetre().width());

  fenetre().TBXItemShowAssociatedText->trigger();
  // The side windows take turns: showing the text hides the chart.
  EXPECT_FALSE(chart->isVisible());
  EXPECT_EQ(information().width(), 300);
  EXPECT_EQ(information().PageActive(), 1);
  EXPECT_EQ(information().GetHTMLStringList().Text(), fenetre().f_document.Projet()->f_texteHTML.Text());
  // Stands for a width chosen by the user, which the switch from text to picture below must not
  // set back to 300.
  information().resize(240, information().height());
  fenetre().TBXItemShowAssociatedPicture->trigger();
  EXPECT_EQ(information().width(), 240);
  // The left edge is at 900 - 240 = 660, and at 1000 - 240 = 760 once the main window is wider.
  EXPECT_EQ(information().x(), fenetre().width() - 240);
  // Anchored right: a wider main window keeps it on its right edge.
  fenetre().resize(1000, 600);
  EXPECT_EQ(information().x(), fenetre().width() - 240);
}

TEST_F(FenetresLaterales, TheChartSideWindowIsReadOnlyWithTheCurrentProjectChart) {
  ASSERT_EQ(ouvrir(projet("deux.trj",
                          [](t_TrimoraViewerProject& p) {
                            // Takes the second zone out, so the count of 1 at the end shows that
                            // the chart comes from the project just loaded.
                            p.f_sailChart->supprimer(1);
                          })),
            0);
  fenetre().TBXItemSailChart->trigger();
  auto* chart = dynamic_cast<TFormSailChart*>(FormSailChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_TRUE(chart->f_locked);
  EXPECT_FALSE(chart->f_zoneSelectionAllowed);
  EXPECT_EQ(chart->SailChart().Count(), 1);
}

TEST_F(FenetresLaterales, ResetAsksAndReloadsTheSettingsOnlyOnYes) {
  const std::string avant = config().PersonalInformation.AgentName;
  // Changed in memory only, so a reload brings the earlier value back and a refused reset leaves
  // "Changed" in place.
  config().PersonalInformation.AgentName = "Changed";
  dialogs.scriptAnswer(mrNo);
  fenetre().TBXItemResetSettings->trigger();
  // Comparing the whole list also shows that the question was asked once, with no other message.
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Reset all software settings?"});
  EXPECT_EQ(config().PersonalInformation.AgentName, "Changed");
  dialogs.scriptAnswer(mrYes);
  fenetre().TBXItemResetSettings->trigger();
  EXPECT_EQ(config().PersonalInformation.AgentName, avant);
}

TEST_F(FenetresLaterales, ProjectHtmlRendersWithoutScriptsOrRemoteFetches) {
  TFormTrmViewerAssociatedInformationPanel& i = information();
  i.GetHTMLStringList().Clear();
  i.GetHTMLStringList().Add("<p>Hello <b>crew</b></p><script>document.write('INJECTED')</script>");
  // The picture points at a port on the local machine, so even a wrongly made request would not
  // leave it.
  i.GetHTMLStringList().Add("<img src=\"http://127.0.0.1:9/track.png\"><a href=\"https://example.org/\">link</a>");
  i.MettreAJourInformation(true);
  // Laying the text out asks for its pictures.
  i.WebBrowserHTML->document()->setTextWidth(300);
  (void)i.WebBrowserHTML->document()->size();
  const std::string texte = i.WebBrowserHTML->toPlainText().toStdString();
  EXPECT_NE(texte.find("Hello crew"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("INJECTED"), std::string::npos) << texte;
  // At least one, since laying out the text may ask for the same picture more than once.
  EXPECT_GE(i.WebBrowserHTML->f_nbRefusees, 1);
  // The refusal has to come before any request is made, so the count of network accesses stays at
  // zero.
  EXPECT_EQ(i.WebBrowserHTML->f_nbAccesReseau, 0);
  EXPECT_FALSE(i.WebBrowserHTML->openExternalLinks());
  EXPECT_FALSE(i.WebBrowserHTML->openLinks());
}

TEST_F(FenetresLaterales, HugeHtmlLinesAreCutWithoutAHang) {
  TFormTrmViewerAssociatedInformationPanel& i = information();
  i.GetHTMLStringList().Clear();
  // Three lines of 10 MiB, about 31 million characters in all, given as single lines with no break
  // inside them.
  for (int k = 0; k < 3; ++k) i.GetHTMLStringList().Add(std::string(10 * 1024 * 1024, 'x'));
  QElapsedTimer chrono;
  chrono.start();
  i.MettreAJourInformation(true);
  // A wide limit of 20 seconds: it is meant to catch a hang, not to measure speed.
  EXPECT_LT(chrono.elapsed(), 20000);
  EXPECT_LE(i.WebBrowserHTML->toPlainText().size(), TFormTrmViewerAssociatedInformationPanel::kTailleMaxTexte);
  // The text must be shortened, not dropped: an empty page would also satisfy the limit above.
  EXPECT_GT(i.WebBrowserHTML->toPlainText().size(), 0);
}

TEST_F(FenetresLaterales, CtrlVTakesTheClipboardPictureOrSaysItHasNone) {
  TFormTrmViewerAssociatedInformationPanel& i = information();
  QApplication::clipboard()->clear();
  QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
  // Sent straight to the window, so the test does not depend on which widget has the keyboard
  // focus.
  QApplication::sendEvent(&i, &ctrlV);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error loading picture from clipboard!"});
  QImage image(50, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  QApplication::clipboard()->setImage(image);
  // Drops the message of the first attempt, so the next check speaks only for the loading that
  // follows.
  dialogs.clear();
  i.LoadPictureFromClipboard();
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_EQ(i.GetBitmap().Width, 50);
  EXPECT_EQ(i.GetBitmap().Height, 20);
}

TEST_F(FenetresLaterales, TheLeftGripWidensTheDockedWindow) {
  ASSERT_EQ(ouvrir(projet("grip.trj", [](t_TrimoraViewerProject&) {})), 0);
  fenetre().TBXItemShowAssociatedPicture->trigger();
  TFormTrmViewerAssociatedInformationPanel& i = information();
  // The right edge is noted before the drag, because it has to stay where it is while the left one
  // moves.
  const int droite = i.x() + i.width();
  const QPointF local(2, 10);
  const int largeur = i.width();
  // Each event is made just before it is sent: the events of one device share its point.
  auto envoyer = [&](QEvent::Type p_type, double p_x, Qt::MouseButton p_bouton, Qt::MouseButtons p_boutons) {
    // The position inside the grip is the same for every event and only the global one changes, so
    // the drag has to be worked out from global positions.
    QMouseEvent e(p_type, local, QPointF(p_x, 300), p_bouton, p_boutons, Qt::NoModifier);
    QApplication::sendEvent(i.PanelGrip, &e);
  };
  envoyer(QEvent::MouseButtonPress, 500, Qt::LeftButton, Qt::LeftButton);
  // A move has no button of its own; the left one appears only among those held down. Going from
  // 500 to 460 is 40 pixels to the left, so a width of 300 becomes 340.
  envoyer(QEvent::MouseMove, 460, Qt::NoButton, Qt::LeftButton);
  envoyer(QEvent::MouseButtonRelease, 460, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(i.width(), largeur + 40);
  EXPECT_EQ(i.x() + i.width(), droite);
}

}  // namespace side_windows_test
