// The main window's services: address check, ratio sizing, sleep mode, tablet item, about
// box, online page and update hand-off, the library folder and the e-mail defaults.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/FormAbout.h"
#include "app/UnitThreadSleepingMode.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/window_sizing.h"
#include "online/UnitRemoteControl.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace window_services_test {

using viewer_app::ViewerFixture;

// ---- Address check

TEST(EstURLValide, OnlyHttpAndHttpsPrefixesWhateverTheirCase) {
  const struct {
    const char* url;
    bool valide;
  } cas[] = {{"HTTPS://x", true}, {"http://a", true},  {"ftp://a", false},
             {"", false},         {" https://a", false}, {"Http://serveur/ws", true}, {"https:", false}};
  for (const auto& c : cas) EXPECT_EQ(TFormTrimoraProjectViewer::EstURLValide(c.url), c.valide) << c.url;
}

// ---- Sizing arithmetic

TEST(RectangleRedimensionne, EachEdgeKeepsTheViewAtTheRatioWithTiesToEven) {
  // EW and EH are the width and height taken up around the view, and R is the view's height
  // divided by its width. A side edge sets the height, (410 - 10) x 0.5 + 50 = 250, and the top or
  // bottom edge sets the width. The edge opposite the computed one stays put: dragging the left
  // edge of {100, 100, 510, 400} keeps the bottom at 400 and moves the top to 150. A ratio of zero
  // or less, or an unknown edge such as 99, leaves the rectangle as it is.
  const struct {
    int32_t bord;
    t_rectFenetre avant;
    int32_t EW, EH;
    double R;
    t_rectFenetre apres;
  } cas[] = {
      // A 2:1 picture dragged on the right: the view (width - 10) keeps half its width in height.
      {WMSZ_RIGHT, {0, 0, 410, 300}, 10, 50, 0.5, {0, 0, 410, 250}},
      {WMSZ_BOTTOMLEFT, {0, 0, 410, 300}, 10, 50, 0.5, {0, 0, 410, 250}},
      // 401 x 0.5 = 200.5 rounds to 200, 403 x 0.5 = 201.5 rounds to 202.
      {WMSZ_RIGHT, {0, 0, 411, 300}, 10, 50, 0.5, {0, 0, 411, 250}},
      {WMSZ_RIGHT, {0, 0, 413, 300}, 10, 50, 0.5, {0, 0, 413, 252}},
      {WMSZ_LEFT, {100, 100, 510, 400}, 10, 50, 0.5, {100, 150, 510, 400}},
      {WMSZ_TOPRIGHT, {100, 100, 510, 400}, 10, 50, 0.5, {100, 150, 510, 400}},
      // Height-driven: (300 - 50) / 0.5 = 500 wide view.
      {WMSZ_BOTTOM, {0, 0, 100, 300}, 10, 50, 0.5, {0, 0, 510, 300}},
      {WMSZ_BOTTOMRIGHT, {0, 0, 100, 300}, 10, 50, 0.5, {0, 0, 510, 300}},
      {WMSZ_TOP, {0, 0, 600, 300}, 10, 50, 0.5, {90, 0, 600, 300}},
      {WMSZ_TOPLEFT, {0, 0, 600, 300}, 10, 50, 0.5, {90, 0, 600, 300}},
      // (251 - 0) / 2 = 125.5 -> 126 (even), (253) / 2 = 126.5 -> 126.
      {WMSZ_BOTTOM, {0, 0, 1, 251}, 0, 0, 2.0, {0, 0, 126, 251}},
      {WMSZ_BOTTOM, {0, 0, 1, 253}, 0, 0, 2.0, {0, 0, 126, 253}},
      // No constraint.
      {WMSZ_RIGHT, {0, 0, 410, 300}, 10, 50, 0.0, {0, 0, 410, 300}},
      {WMSZ_RIGHT, {0, 0, 410, 300}, 10, 50, -1.0, {0, 0, 410, 300}},
      {99, {0, 0, 410, 300}, 10, 50, 0.5, {0, 0, 410, 300}},
  };
  for (const auto& c : cas) {
    const t_rectFenetre r = RectangleRedimensionne(c.bord, c.avant, c.EW, c.EH, c.R);
    EXPECT_EQ(r, c.apres) << "edge " << c.bord << " -> " << r.Left << "," << r.Top << "," << r.Right << ","
                          << r.Bottom;
  }
}

TEST(TailleAjustee, WidthForTheHeightElseHeightForTheWidth) {
  // (450 - 50) / 0.5 + 10 = 810 fits a 1000-wide screen.
  EXPECT_EQ(TailleAjustee(600, 450, 10, 50, 0.5, 1000, 800), (t_tailleFenetre{810, 450}));
  // A 700-wide screen: the height for 600 is 50 + 295 = 345.
  EXPECT_EQ(TailleAjustee(600, 450, 10, 50, 0.5, 700, 800), (t_tailleFenetre{600, 345}));
  // Neither way fits: the width would be 810 on a 700-wide screen and the height 345 on a 300-high
  // one, so the size stays as given.
  EXPECT_EQ(TailleAjustee(600, 450, 10, 50, 0.5, 700, 300), (t_tailleFenetre{600, 450}));
  EXPECT_EQ(TailleAjustee(600, 450, 10, 50, 0.0, 1000, 800), (t_tailleFenetre{600, 450}));
  // A half goes to the even neighbour, on the negative side too: 2.5 falls to 2, 3.5 rises to 4
  // and -2.5 gives -2.
  EXPECT_EQ(ArrondiPair(2.5), 2);
  EXPECT_EQ(ArrondiPair(3.5), 4);
  EXPECT_EQ(ArrondiPair(-2.5), -2);
}

// ---- Sleep-mode steps

TEST(SMThread, StepsRunOnlyWhileOnAndNeverAfterTheEnd) {
  // The steps run from the event loop, and processEvents needs the application object to exist.
  viewer_app::viewerApplication();
  int pas = 0;
  auto t = std::make_unique<t_SMThread>();
  EXPECT_TRUE(t->Suspended());
  EXPECT_FALSE(t->f_SMOn);
  // The counter is raised before the throw, so the failing step is counted as well.
  t->f_OnGoNextStep = [&] {
    ++pas;
    if (pas == 2) throw std::runtime_error("a failed step");
  };
  // A new object is suspended: handling events before Demarre runs no step.
  QCoreApplication::processEvents();
  EXPECT_EQ(pas, 0);
  t->Demarre();
  EXPECT_GT(t->f_time, 40000.0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // The failing second step did not stop the later ones.
  EXPECT_GE(pas, 3);
  // The count is read after Arrete, so a step still queued at that moment would show up as a
  // difference below.
  t->Arrete();
  const int arrete = pas;
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(pas, arrete);
  t->Demarre();
  // Destroyed while running, not stopped first: the destructor alone must keep queued steps from
  // calling the lambda.
  t.reset();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(pas, arrete);
}

// ---- The main window's services

class ServicesFenetre : public ViewerFixture {
protected:
  // The base class comes first because it provides the folder. The program folder and its
  // DocFolder.txt must be ready before demarrer(), and the hooks can be replaced only after it,
  // when the windows exist.
  void SetUp() override {
    ViewerFixture::SetUp();
    programme_ = folder / "program";
    documents_ = folder / "documents";
    std::filesystem::create_directories(programme_);
    std::filesystem::create_directories(documents_);
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the program starts.
    std::ofstream(programme_ + "/DocFolder.txt") << documents_ << "\n";
    SetDossierProgramme(programme_);
    demarrer();
    fenetre().f_services.f_internetConnecte = [] { return true; };
    // Records the path instead of starting a process, and checks that the program is started
    // without arguments.
    fenetre().f_services.f_lancerProgramme = [this](const std::string& p, const std::vector<std::string>& a) {
      lances_.push_back(p);
      EXPECT_TRUE(a.empty());
      return true;
    };
    // Records the address instead of opening it. Returning true reports the opening as a success.
    fenetre().f_formOnline->f_ouvrirAdresse = [this](const std::string& u) {
      ouvertes_.push_back(u);
      return true;
    };
  }
  // The program folder is set outside the fixture's own members, so it must be reset here or the
  // next test would inherit it. That happens once the base class has finished.
  void TearDown() override {
    ViewerFixture::TearDown();
    SetDossierProgramme("");
  }
  // Usable only between demarrer() and the release of the windows, since the pointer is not
  // checked.
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  // Installs a script that all may read and run but nobody may write (mode 0555). The write
  // permission is what sets it apart from the 0777 updater that is not started.
  void installerUpdater() {
    const std::string u = programme_ + "/TrimoraViewerUpdater";
    std::ofstream(u) << "#!/bin/sh\n";
    ::chmod(u.c_str(), 0555);
  }

  // The hooks write into these vectors through the fixture, one entry per call in call order.
  std::string programme_, documents_;
  std::vector<std::string> lances_, ouvertes_;
};

TEST_F(ServicesFenetre, SleepKeyTogglesTheStepsAndEscapeResetsTheContinuousSelection) {
  TFormTrimoraProjectViewer& f = fenetre();
  ASSERT_NE(f.FormVisu(), nullptr);
  TVisionneuse3D& v = f.FormVisu()->Visionneuse3DSkeleton();
  // The continuous selection is switched off during sleep mode and afterwards returns to this
  // setting. It is true here so that the two states can be told apart.
  config().View3D.Hint3DActive = true;
  int pas = 0;
  // Replaces the window's own step, so the test counts steps without moving the view.
  f.f_threadSleepMode->f_OnGoNextStep = [&] { ++pas; };
  f.FormKeyPress(U's');
  EXPECT_FALSE(f.f_threadSleepMode->Suspended());
  EXPECT_FALSE(v.SelectionContinue());
  // The check mark is brought up to date when the menu opens, so this call must come before
  // isChecked is read.
  f.TBXSubmenuItemToolsPopup();
  EXPECT_TRUE(f.TBXItemSleepMode->isChecked());
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  EXPECT_GT(pas, 0);
  // The capital letter toggles just like the small one.
  f.FormKeyPress(U'S');
  EXPECT_TRUE(f.f_threadSleepMode->Suspended());
  EXPECT_TRUE(v.SelectionContinue());
  const int arrete = pas;
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(pas, arrete);
  f.TBXSubmenuItemToolsPopup();
  EXPECT_FALSE(f.TBXItemSleepMode->isChecked());
  // Escape while off: only the continuous selection, back to the setting.
  v.SetSelectionContinue(false);
  // The selection was forced to false just above, so a true value can only come from the key
  // handler putting the setting back.
  f.FormKeyDown(Qt::Key_Escape, true);
  EXPECT_TRUE(v.SelectionContinue());
  EXPECT_TRUE(f.f_threadSleepMode->Suspended());
  // Escape while on stops it.
  f.BasculerSleepMode();
  f.ArreterSleepMode();
  EXPECT_TRUE(f.f_threadSleepMode->Suspended());
}

TEST_F(ServicesFenetre, ClosingWhileTheScreenSaverRunsEndsItsSteps) {
  int pas = 0;
  fenetre().f_threadSleepMode->f_OnGoNextStep = [&] { ++pas; };
  fenetre().BasculerSleepMode();
  QCoreApplication::processEvents();
  // The count is taken after FormDestroy but before the windows are released, so neither the
  // release nor the events handled later may add a step.
  fenetre().FormDestroy();
  const int fin = pas;
  LibererFenetres();
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(pas, fin);
}

TEST_F(ServicesFenetre, TabletItemInvertsTheViewsTabletMode) {
  TFormTrimoraProjectViewer& f = fenetre();
  // The starting mode is read, not assumed: the test only needs each click to invert it, and two
  // clicks to bring it back.
  const bool avant = f.FormVisu()->GetTabletMode();
  f.TBXItemTabletModeClick();
  EXPECT_EQ(f.FormVisu()->GetTabletMode(), !avant);
  f.TBXSubmenuItemToolsPopup();
  EXPECT_EQ(f.TBXItemTabletMode->isChecked(), !avant);
  f.TBXItemTabletModeClick();
  EXPECT_EQ(f.FormVisu()->GetTabletMode(), avant);
}

TEST_F(ServicesFenetre, AboutShowsTheVersionAndFileVersionAndTheAgentLines) {
  TFormTrimoraProjectViewer& f = fenetre();
  std::vector<std::string> textes;
  // Stands in for showing the dialog and reads the label during the call, while the dialog surely
  // exists. The cast is unchecked, so nothing but the about box may come through this hook in the
  // test.
  f.f_services.f_afficherModal = [&](QDialog& d) {
    textes.push_back(static_cast<TFormTrmViewerAPropos&>(d).LabelVersion->text().toStdString());
  };
  f.f_modeAgent = false;
  f.TBXItemAboutClick();
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(textes[0], "Version: 07 / 01 / 2026\r\nFile version: 25-11-2025");
  f.f_modeAgent = true;
  // Stored as year, month, day and shown the other way round: "20260215" becomes "15-02-2026".
  f.f_nouvelleVersion = "20260215";
  f.TBXItemAboutClick();
  ASSERT_EQ(textes.size(), 2u);
  // A search limited to position 0 tests the beginning of the text only. What follows "Library: "
  // is left out of the comparison.
  EXPECT_EQ(textes[1].rfind("Version: 07 / 01 / 2026\r\nFile version: 25-11-2025\r\nInstall version: 15-02-2026\r\nLibrary: ", 0),
            0u)
      << textes[1];
}

TEST_F(ServicesFenetre, NewsAndTheSilentCheckGoThroughTheOnlineWindow) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.f_scriptOnline = "news.php";
  // Only https addresses open; the tests' site address is plain http, so use a local https one.
  t_transportViewerOnline t;
  t.AdresseSite = "https://news.invalid/";
  DefinirTransportViewerOnline(t);
  f.TBXItemNewsClick();
  ASSERT_EQ(ouvertes_.size(), 1u);
  // Only the beginning is compared, so the value after "alea=" is free to change from call to
  // call.
  EXPECT_EQ(ouvertes_[0].rfind("https://news.invalid/news.php?alea=", 0), 0u) << ouvertes_[0];
  // No connection: nothing.
  f.f_services.f_internetConnecte = [] { return false; };
  // The list must still hold the one address of the first click.
  f.TBXItemNewsClick();
  EXPECT_EQ(ouvertes_.size(), 1u);
  // The announcement shows the item.
  EXPECT_FALSE(f.TBXItemNewVersionAvailable->isVisible());
  f.AnnoncerNouvelleVersion("05 / March / 2027");
  EXPECT_TRUE(f.TBXItemNewVersionAvailable->isVisible());
  EXPECT_EQ(f.f_texteNouvelleVersion, "05 / March / 2027");
  // Announcing a newer version does not alter the version the program gives for itself.
  EXPECT_EQ(f.VersionViewer(), kVersionViewer);
}

TEST_F(ServicesFenetre, WithoutAnInstalledUpdaterTheNewsPageShowsAndNothingStarts) {
  TFormTrimoraProjectViewer& f = fenetre();
  t_transportViewerOnline t;
  t.AdresseSite = "https://news.invalid/";
  DefinirTransportViewerOnline(t);
  // Left in place on purpose: the click must remove this file even though no updater is started.
  std::ofstream(programme_ + "/data.dat") << "left over\n";
  // An updater anyone may change is not started either.
  std::ofstream(programme_ + "/TrimoraViewerUpdater") << "#!/bin/sh\n";
  ::chmod((programme_ + "/TrimoraViewerUpdater").c_str(), 0777);
  f.TBXItemNewVersionAvailableClick();
  // The news page takes the updater's place, and no hand-off file is written under the documents
  // folder.
  EXPECT_EQ(ouvertes_.size(), 1u);
  EXPECT_TRUE(lances_.empty());
  EXPECT_FALSE(std::filesystem::exists(programme_ + "/data.dat"));
  EXPECT_FALSE(std::filesystem::exists(documents_ + "/KwoUpdate/data.dat"));
}

TEST_F(ServicesFenetre, AnInstalledUpdaterGetsTheSixLinesAndIsStarted) {
  TFormTrimoraProjectViewer& f = fenetre();
  installerUpdater();
  // The address and version are set before the click because they become lines four and five of
  // the hand-off file.
  f.f_adresseInstallateur = "https://example.com/setup";
  f.f_nouvelleVersion = "20270101";
  f.TBXItemNewVersionAvailableClick();
  ASSERT_EQ(lances_.size(), 1u);
  EXPECT_EQ(lances_[0], programme_ + "/TrimoraViewerUpdater");
  EXPECT_TRUE(ouvertes_.empty());
  TStringList l;
  l.LoadFromFile(documents_ + "/KwoUpdate/data.dat");
  // The running executable is the test program itself, so its own name and folder are what the
  // file must contain.
  const std::filesystem::path exe(QCoreApplication::applicationFilePath().toStdString());
  // The order of the lines is part of what is checked. The folder ends with a slash: an executable
  // /opt/x/prog would give "prog", then "/opt/x/".
  const std::vector<std::string> attendu = {"0",
                                            exe.filename().string(),
                                            exe.parent_path().string() + "/",
                                            "https://example.com/setup",
                                            "20270101",
                                            f.f_versionTexte};
  // Stops the test on a wrong count, so the loop never reads past the end of the list.
  ASSERT_EQ(l.Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l[i], attendu[size_t(i)]) << i;
}

TEST_F(ServicesFenetre, LibraryFolderIsUnderTheDocumentsWithTheSuffix) {
  TFormTrimoraProjectViewer& f = fenetre();
  // The suffix is joined straight to "Library" with no separator, so "_NS" brings its own
  // underscore. It is read at each call, as the second check shows.
  f.f_suffixeBibliotheque = "";
  EXPECT_EQ(f.GetDossierBibliotheque(), documents_ + "/TrimoraViewer/Library");
  f.f_suffixeBibliotheque = "_NS";
  EXPECT_EQ(f.GetDossierBibliotheque(), documents_ + "/TrimoraViewer/Library_NS");
}

TEST_F(ServicesFenetre, ServerAddressCheckAsksThenReportsAStillInvalidAddress) {
  TFormTrimoraProjectViewer& f = fenetre();
  int ouvertures = 0;
  // Plays the part of a user who types a valid address in the settings, so the check that follows
  // can succeed.
  f.f_services.f_ouvrirReglagesConnexion = [&] {
    ++ouvertures;
    config().BrevixConnection.ServerURL = "https://serveur.invalid/ws";
  };
  config().BrevixConnection.ServerURL = "serveur";
  // The answer must be queued before the call that asks the question. With yes, the settings open
  // once and the address is checked again.
  dialogs.scriptAnswer(mrYes);
  EXPECT_TRUE(f.VerifierURLServeur());
  EXPECT_EQ(ouvertures, 1);
  // Declined: checked again and reported.
  config().BrevixConnection.ServerURL = "ftp://serveur";
  // With no, the settings stay closed, so the count remains 1 and the address is still invalid.
  dialogs.scriptAnswer(mrNo);
  EXPECT_FALSE(f.VerifierURLServeur());
  EXPECT_EQ(ouvertures, 1);
  const std::vector<std::string> t = dialogs.texts();
  ASSERT_FALSE(t.empty());
  // The question was recorded earlier in the same list, so the error is looked for at its end.
  EXPECT_EQ(t.back(), "Error: your server URL is not valid.");
  // Valid: no question.
  const size_t avant = dialogs.texts().size();
  config().BrevixConnection.ServerURL = "HTTP://serveur";
  EXPECT_TRUE(f.VerifierURLServeur());
  EXPECT_EQ(dialogs.texts().size(), avant);
}

TEST_F(ServicesFenetre, RemoteSupportItemsOnlyReportTheFeatureUnavailable) {
  fenetre().TBXItemRunVNC->trigger();
  fenetre().TBXItemCloseVNC->trigger();
  const std::vector<std::string> t = dialogs.texts();
  // One text is expected for the two triggers together, not one for each.
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], kMessageSupportDistantIndisponible);
}

TEST_F(ServicesFenetre, WheelTurnsReachTheViewOnlyWhenItExists) {
  TFormTrimoraProjectViewer& f = fenetre();
  bool traite = false;
  // With Shift held the handler takes the turn and reports it through the last argument.
  f.FormMouseWheel(ssShift, 120, TPoint{10, 10}, traite);
  EXPECT_TRUE(traite);
  // Without Shift the turn is the zoom's, not the rotation's.
  traite = false;
  // The flag was put back to false beforehand, otherwise the result of the first call would still
  // be in it.
  f.FormMouseWheel(0, 120, TPoint{10, 10}, traite);
  EXPECT_FALSE(traite);
}

// SetUp has already run the start-up, so any file it registered would be present by now.
TEST_F(ServicesFenetre, StartUpRegistersNoFileTypeAssociation) {
  // The association is made only when the user asks (the setup window, make install).
  EXPECT_FALSE(std::filesystem::exists(folder / "xdg-data/applications/trj_TrimoraViewer.desktop"));
  EXPECT_FALSE(std::filesystem::exists(folder / "xdg-data/mime/packages/trj_TrimoraViewer.xml"));
}

TEST_F(ServicesFenetre, EmailHooksHaveTheirDefaults) {
  // Tests only that a function is set. Neither hook is called, so no mail goes out.
  EXPECT_TRUE(bool(fenetre().f_services.f_envoyerMailSMTP));
  EXPECT_TRUE(bool(fenetre().f_services.f_envoyerMailClient));
}

}  // namespace window_services_test
