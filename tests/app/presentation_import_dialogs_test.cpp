// From the real main window: "Publish..." shows the presentation properties window, whose
// "Edit picture" and "Edit HTML" show the real import dialogs modally; what they give back
// is published with the project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FormPresentationProperties.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/publication_services.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "report/window/UnitFormTrmViewerImportHTML.h"
#include "report/window/UnitFormTrmViewerImportPicture.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace presentation_import_dialogs_test {

// The order service keeps the published bytes.
class PublicationRetenue : public t_interfacePublication {
public:
  // Only a reference is kept, so the bytes stay in the fixture's vector after the service, owned
  // through a unique_ptr, is gone.
  explicit PublicationRetenue(std::vector<uint8_t>& p_octets) : octets_(p_octets) {}
  bool SaveOnline(TStream& p_flux, const std::string&, const brevixws::t_commande&, const std::string&,
                  const std::string&, const std::string&) override {
    octets_.resize(size_t(p_flux.Size()));
    // The stream may stand at its end after being written; without the rewind, Read would start
    // there and leave the vector, already sized for the whole stream, without its data.
    p_flux.Seek(0, soBeginning);
    p_flux.Read(octets_.data(), int64_t(octets_.size()));
    return true;
  }

private:
  std::vector<uint8_t>& octets_;
};

// Four bytes per pixel in the order B, G, R, alpha, with alpha 255: Uni(40, 30, 20, 160, 230)
// gives 1200 pixels in 4800 bytes, with blue 20, green 160 and red 230.
t_Bitmap32 Uni(int32_t p_largeur, int32_t p_hauteur, uint8_t p_b, uint8_t p_g, uint8_t p_r) {
  t_Bitmap32 b;
  b.Width = p_largeur;
  b.Height = p_hauteur;
  for (int32_t i = 0; i < p_largeur * p_hauteur; ++i) b.Pixels.insert(b.Pixels.end(), {p_b, p_g, p_r, 255});
  return b;
}

// Width, height and the B, G, R of the middle pixel (pictures travel as JPEG).
void ExpectUni(const t_Bitmap32& p_b, int32_t p_largeur, int32_t p_hauteur, int p_bleu, int p_vert, int p_rouge) {
  ASSERT_EQ(p_b.Width, p_largeur);
  ASSERT_EQ(p_b.Height, p_hauteur);
  // Row p_hauteur / 2, column p_largeur / 2, four bytes per pixel: for 40 x 30 this is (15 * 40 +
  // 20) * 4 = byte 2480.
  const uint8_t* p = p_b.Pixels.data() + (size_t(p_hauteur / 2) * size_t(p_largeur) + size_t(p_largeur / 2)) * 4;
  EXPECT_NEAR(p[0], p_bleu, 4);
  EXPECT_NEAR(p[1], p_vert, 4);
  EXPECT_NEAR(p[2], p_rouge, 4);
}

// The tests run the real windows: probes from quandModale answer a modal dialog from inside its
// own event loop, the published bytes land in publie, and garde_ rejects the dialogs still open
// after 20 seconds and reports it through bloque.
class PresentationDialogues : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    // The decoder in place before is kept so that TearDown can put it back: images_ dies with the
    // fixture and must not stay installed after it.
    precedent_ = setImageDecoder(&images_);
    demarrer();
    fenetre().TimerFileLoading->stop();
    config().BrevixConnection.ServerURL = "https://orders.example.org/";
    config().PersonalInformation.AgentName = "Agent Smith";
    config().PersonalInformation.AgentEmail = "agent@example.org";
    fenetre().f_services.f_creerPublication = [this] { return std::make_unique<PublicationRetenue>(publie); };
    // Nothing may stay modal past the test: a dialog that never closes fails it.
    garde_.setSingleShot(true);
    QObject::connect(&garde_, &QTimer::timeout, [this] {
      bloque = true;
      // Rejecting the active modal window uncovers the one that opened it, so the loop works
      // outwards. A modal widget that is no QDialog cannot be rejected, and the break keeps the
      // loop from spinning on it.
      while (QWidget* w = QApplication::activeModalWidget())
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else break;
    });
    garde_.start(20000);
  }
  void TearDown() override {
    garde_.stop();
    ViewerFixture::TearDown();
    setImageDecoder(precedent_);
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }

  // The sample project with a presentation picture and HTML lines, saved and opened.
  void ouvrir() {
    // The project goes through a real save and load, so the dialogs show what came out of the file
    // and not the bitmap built here.
    t_TrimoraViewerProject projet;
    testsupport::FillSampleProject(projet, {});
    projet.f_afficherImage = true;
    projet.f_image = Uni(40, 30, 20, 160, 230);
    projet.f_afficherHTML = true;
    projet.f_texteHTML.Clear();
    projet.f_texteHTML.Add("<p>Sail plan</p>");
    projet.f_texteHTML.Add("second line");
    TMemoryStream flux;
    projet.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, testsupport::kSampleTrdStamp,
                        "", rtSingle);
    const std::string chemin = folder / "projets/presentation.trj";
    std::filesystem::create_directories(folder / "projets");
    {
      // The inner block closes the file before OuvrirProjet reads it.
      TFileStream fichier(chemin, fmCreate);
      fichier.Write(flux.Bytes().data(), int64_t(flux.Bytes().size()));
    }
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, false, true), 0);
    auto feuille = std::make_unique<t_BoatGenOD>();
    feuille->f_OrderRef = "R";
    fenetre().f_document.Projet()->AjouterPriseCotes(std::move(feuille), -1);
  }

  // Runs p_action once the window of that class is the modal one, shown; a probe still
  // waiting when the test ends goes with it.
  template <class Fenetre>
  void quandModale(std::function<void(Fenetre&)> p_action) {
    // Must be called before the step that opens the window: a modal dialog holds its caller in a
    // nested event loop, and this timer, firing every 10 ms, still runs there. Calls may nest, as
    // an action can arm the next probe before it clicks.
    auto* sonde = new QTimer(&sondes_);
    sonde->setInterval(10);
    QObject::connect(sonde, &QTimer::timeout, [sonde, p_action] {
      auto* f = dynamic_cast<Fenetre*>(QApplication::activeModalWidget());
      if (!f || !f->isVisible()) return;
      // Stopped before the action, which may open another dialog whose event loop would let this
      // timer fire and run the action again. deleteLater holds the deletion back until this
      // callback has returned, since the timer's connection owns the lambda and its copy of
      // p_action.
      sonde->stop();
      sonde->deleteLater();
      p_action(*f);
    });
    sonde->start();
  }

  std::vector<uint8_t> publie;
  bool bloque = false;

private:
  QtImageDecoder images_;
  ImageDecoderService* precedent_ = nullptr;
  QTimer garde_;
  QObject sondes_;
};

TEST_F(PresentationDialogues, PublishEditsThePictureAndTheHtmlThroughTheRealDialogs) {
  ouvrir();
  // Size and colour both differ from the project's 40 x 30 picture. QColor takes red, green, blue
  // while ExpectUni takes blue, green, red, hence the 90, 40, 200 expected below.
  QImage pressePapiers(64, 16, QImage::Format_RGB32);
  pressePapiers.fill(QColor(200, 40, 90));
  QApplication::clipboard()->setImage(pressePapiers);

  bool imageVue = false, htmlVu = false;
  std::string texteMontre;
  quandModale<TFormPresentationProperties>([&](TFormPresentationProperties& presentation) {
    quandModale<TFormImportPicture>([&](TFormImportPicture& dialogue) {
      imageVue = true;
      // The project's picture is the one shown, framed to at least 300 pixels.
      ExpectUni(dialogue.GetBitmap(), 40, 30, 20, 160, 230);
      EXPECT_FALSE(dialogue.f_ok);
      QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
      QApplication::sendEvent(&dialogue, &ctrlV);
      dialogue.TBXItemOK->trigger();
    });
    // click() returns only when the picture dialog has closed, so its probe is armed first and the
    // result can be checked right after.
    presentation.ButtonEditPicture->click();
    EXPECT_TRUE(presentation.isVisible()) << "the caller is back once the dialog closed";
    ExpectUni(presentation.f_BitmapPicture, 64, 16, 90, 40, 200);

    quandModale<TFormImportHTML>([&](TFormImportHTML& dialogue) {
      htmlVu = true;
      texteMontre = dialogue.Texte();
      dialogue.MemoHTML->setPlainText("<h1>Main\tsail</h1>\nLignes éditées");
      dialogue.TBXItemOK->trigger();
    });
    presentation.ButtonEditHTML->click();
    presentation.TBXItemOkClick();
  });
  fenetre().PublierProjet();

  EXPECT_FALSE(bloque);
  EXPECT_TRUE(imageVue);
  EXPECT_TRUE(htmlVu);
  // rfind limited to position 0 is a prefix test, so a line break after the last line is accepted.
  EXPECT_EQ(texteMontre.rfind("<p>Sail plan</p>\nsecond line", 0), 0u) << texteMontre;
  EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();

  // The published project holds the pasted picture and the edited lines.
  ASSERT_FALSE(publie.empty());
  t_TrimoraViewerProject relu;
  TMemoryStream flux;
  flux.SetBytes(std::vector<uint8_t>(publie));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  // A fresh project reads the published bytes, so the checks below depend on what was sent and not
  // on the project held by the window.
  ASSERT_EQ(relu.LoadFromStream(flux, "", false, false, "", version, reel), 0);
  EXPECT_TRUE(relu.f_afficherImage);
  ExpectUni(relu.f_image, 64, 16, 90, 40, 200);
  ASSERT_EQ(relu.f_texteHTML.Count(), 2);
  EXPECT_EQ(relu.f_texteHTML[0], "<h1>Main\tsail</h1>");
  EXPECT_EQ(relu.f_texteHTML[1], "Lignes éditées");
}

TEST_F(PresentationDialogues, ClosingTheDialogsWithoutOkKeepsThePresentation) {
  ouvrir();
  QApplication::clipboard()->setText("not a picture");
  quandModale<TFormPresentationProperties>([&](TFormPresentationProperties& presentation) {
    quandModale<TFormImportPicture>([&](TFormImportPicture& dialogue) {
      // Text on the clipboard: one message, the picture stays; the close box leaves f_ok false.
      QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
      QApplication::sendEvent(&dialogue, &ctrlV);
      dialogue.close();
    });
    presentation.ButtonEditPicture->click();
    ExpectUni(presentation.f_BitmapPicture, 40, 30, 20, 160, 230);
    quandModale<TFormImportHTML>([&](TFormImportHTML& dialogue) {
      dialogue.MemoHTML->setPlainText("dropped");
      dialogue.close();
    });
    presentation.ButtonEditHTML->click();
    // A failed ASSERT leaves only this lambda; OK is then not pressed, and garde_ ends the window.
    ASSERT_EQ(presentation.f_StringListHTML.Count(), 2);
    EXPECT_EQ(presentation.f_StringListHTML[1], "second line");
    presentation.TBXItemOkClick();
  });
  fenetre().PublierProjet();
  EXPECT_FALSE(bloque);
  // Comparing the whole list also shows that the HTML dialog and the publication add no message of
  // their own.
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error loading picture from clipboard!"});
  ASSERT_FALSE(publie.empty());
}

}  // namespace presentation_import_dialogs_test
