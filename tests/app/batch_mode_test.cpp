// Batch mode and the 3D view captures: the crop on the key colour, the GIF and its names,
// the request folder handled one request per tick, damaged and hostile requests, the view
// put back after a capture, and the toolbar's clipboard copy.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/batch_capture.h"
#include "app/viewer_windows.h"
#include "document/requete_batch.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/image_decode.h"
#include "platform/registry.h"
#include "support/gif_blocs_test.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace batch_mode_test {

namespace fs = std::filesystem;
using viewer_app::ViewerFixture;

// Drives the batch captures from the plain functions up to the main window. The RognageCapture
// tests feed pictures painted on the key colour to the crop, the GIF writer and the naming. The
// ModeBatch fixture starts the window with a batch folder of its own, writes request files there
// and calls the timer handler itself through tic(), so that one call is one step; the folder's
// content, the render count, the recorded dialogs and the view's state then tell what happened.
// DialoguesBatch covers the service that answers when nobody can.
constexpr int32_t kLargeurVueBatch = 320, kHauteurVueBatch = 240;

// A picture of the key colour with the given pixels painted black.
t_Bitmap32 imageCle(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& p_dessine) {
  t_Bitmap32 b;
  b.Width = w;
  b.Height = h;
  b.Pixels.resize(size_t(w) * size_t(h) * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &b.Pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // An empty function must be tested before the call, because calling it would throw; it
      // leaves the whole picture in the key colour.
      const bool noir = p_dessine && p_dessine(x, y);
      // The bytes of a pixel go blue, green, red, alpha.
      p[0] = noir ? 0 : kBleuCleCapture;
      p[1] = noir ? 0 : kVertCleCapture;
      p[2] = noir ? 0 : kRougeCleCapture;
      p[3] = 255;
    }
  return b;
}

// The bounds are inclusive, so the block is 11 by 11 pixels.
bool blocCentral(int32_t x, int32_t y) { return x >= 50 && x <= 60 && y >= 30 && y <= 40; }

// ---- The plain parts

TEST(RognageCapture, TheDrawingsBoxWithItsMarginSearchedEveryFivePixels) {
  struct Cas {
    const char* nom;
    std::function<bool(int32_t, int32_t)> dessin;
    t_rectangleCapture attendu;
  };
  // Only columns and rows that are multiples of five are looked at. The block is hit at x 50 to
  // 60, which gives left 50 - 20 = 30 and right 60 + 19 = 79. The corner drawing is last hit at x
  // 10 and y 5, hence 29 and 24, with left and top held at 0. Column 199 and pixel (3, 3) fall
  // between the samples, so those pictures count as all key and are kept whole.
  const Cas cas[] = {
      {"block x 50-60, y 30-40", blocCentral, {30, 10, 79, 59}},
      {"all key", nullptr, {0, 0, 200, 100}},
      {"touching left and top", [](int32_t x, int32_t y) { return x < 12 && y < 8; }, {0, 0, 29, 24}},
      {"full-height line in the last column", [](int32_t x, int32_t) { return x == 199; }, {0, 0, 200, 100}},
      {"one pixel at (3, 3)", [](int32_t x, int32_t y) { return x == 3 && y == 3; }, {0, 0, 200, 100}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const t_rectangleCapture r = RectangleRognageCapture(imageCle(200, 100, c.dessin), kCleCapture);
    EXPECT_EQ(r.gauche, c.attendu.gauche);
    EXPECT_EQ(r.haut, c.attendu.haut);
    EXPECT_EQ(r.droite, c.attendu.droite);
    EXPECT_EQ(r.bas, c.attendu.bas);
  }
  // Right and bottom are exclusive: 79 - 30 = 49 and 59 - 10 = 49.
  const t_rectangleCapture bloc = RectangleRognageCapture(imageCle(200, 100, blocCentral), kCleCapture);
  EXPECT_EQ(bloc.largeur(), 49);
  EXPECT_EQ(bloc.hauteur(), 49);
}

TEST(RognageCapture, TheGifOfTheBlockIsTheCropWithTheKeyTransparent) {
  const std::vector<uint8_t> octets = GifRogneCapture(imageCle(200, 100, blocCentral), kCleCapture);
  const gif_blocs_test::FichierGif gif = gif_blocs_test::AnalyserGif(octets);
  ASSERT_TRUE(gif.valide);
  EXPECT_EQ(gif.signature, "GIF89a");
  ASSERT_EQ(gif.trames.size(), 1u);
  const gif_blocs_test::TrameGif& t = gif.trames[0];
  EXPECT_EQ(t.largeur, 49);
  EXPECT_EQ(t.hauteur, 49);
  ASSERT_TRUE(t.controle.present);
  EXPECT_TRUE(t.controle.transparent);
  // The palette holds three bytes per colour, so the index is multiplied by three; the assertion
  // below keeps the three reads inside it.
  const size_t i = size_t(t.controle.indiceTransparent) * 3;
  ASSERT_LT(i + 2, t.palette.size());
  // The key is 220, 255, 220; the margin of 8 allows for the rounding of the GIF's palette.
  EXPECT_NEAR(t.palette[i], 220, 8);
  EXPECT_NEAR(t.palette[i + 1], 255, 8);
  EXPECT_NEAR(t.palette[i + 2], 220, 8);
  // Decoded, pixel (0, 0) is the transparent index; the block (at 20..30 in the crop) is not.
  const std::vector<QImage> images = gif_blocs_test::DecoderParQt(octets);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
  EXPECT_EQ(images[0].pixel(25, 25), qRgba(0, 0, 0, 255));
}

TEST(RognageCapture, NamesAndColourBytes) {
  // Only the last extension is replaced, and a name without one just gains .gif. Folder parts are
  // dropped, so "../../up.trvbatch" cannot place its picture outside the batch folder.
  const std::pair<const char*, const char*> noms[] = {
      {"job.trvbatch", "job.gif"}, {"a.b.trvbatch", "a.b.gif"}, {"pic", "pic.gif"}, {"../../up.trvbatch", "up.gif"}};
  for (const auto& [nom, attendu] : noms) EXPECT_EQ(NomCaptureGif(nom), attendu) << nom;
  // Times 255, halves to even.
  EXPECT_EQ(OctetCouleurCapture(0.5f), 128);  // 127.5
  EXPECT_EQ(OctetCouleurCapture(0.25f), 64);  // 63.75
  EXPECT_EQ(OctetCouleurCapture(1.0f), 255);
  EXPECT_EQ(OctetCouleurCapture(0.0f), 0);
  // 1.5 times 255 is 382.5, which no byte can hold, so the result stops at 255.
  EXPECT_EQ(OctetCouleurCapture(1.5f), 255);
}

// ---- The main window

class ModeBatch : public ViewerFixture {
protected:
  // The sample project is built once for the suite, with the application and a picture decoder
  // already in place; the tests then just write the same bytes to their own folder.
  static void SetUpTestSuite() {
    viewer_app::viewerApplication();
    testsupport::QtPictureDecoder images;
    octetsExemple() = testsupport::SampleProjectBytes();
  }
  static std::vector<uint8_t>& octetsExemple() {
    static std::vector<uint8_t> octets;
    return octets;
  }
  void SetUp() override {
    ViewerFixture::SetUp();
    demarrer();
    TFormTrimoraProjectViewer& f = fenetre();
    // No file loading may start from a timer in the middle of a test.
    f.TimerFileLoading->stop();
    dossier = folder / "batch";
    f.f_dossierBatch = dossier;
    // Stands in for the wait for the rendering: it counts the captures, notes whether the batch
    // timer was running meanwhile, and paints at once.
    f.f_services.f_attendreRenduCapture = [this] {
      ++rendus;
      actifPendantRendu = fenetre().TimerBatch->isActive();
      vue().Paint();
    };
    visu().SetTailleVue(kLargeurVueBatch, kHauteurVueBatch);
    projet = folder / "projects/sample.trj";
    fs::create_directories(fs::path(projet).parent_path());
    std::ofstream(projet, std::ios::binary)
        .write(reinterpret_cast<const char*>(octetsExemple().data()), std::streamsize(octetsExemple().size()));
    ASSERT_TRUE(CreerDossierBatch(dossier));
  }
  void TearDown() override {
    TFormTrimoraProjectViewer& f = fenetre();
    f.TimerBatch->stop();
    // The view and the current sail let go of the boat before the project is dropped, so that
    // neither is left pointing into it.
    if (f.FormVisu()) f.FormVisu()->SetBateau(nullptr);
    f.SetVoileCourante(nullptr, false);
    f.f_document.RemplacerProjet(nullptr);
    ViewerFixture::TearDown();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormVisuSkeleton& visu() { return *fenetre().FormVisu(); }
  TVisionneuse3D& vue() { return visu().Visionneuse3DSkeleton(); }
  std::string requete(const std::string& p_nom, const std::string& p_contenu) {
    const std::string chemin = (fs::path(dossier) / p_nom).string();
    std::ofstream(chemin, std::ios::binary) << p_contenu;
    return chemin;
  }
  std::string dans(const std::string& p_nom) const { return (fs::path(dossier) / p_nom).string(); }
  std::vector<std::string> contenu() const {
    std::vector<std::string> noms;
    // Links and sub-folders are listed too, under their own names. The iteration order is
    // unspecified, hence the sort before any comparison.
    for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  // The tick, with its duration.
  double tic() {
    const auto debut = std::chrono::steady_clock::now();
    // The handler is called directly, without waiting for the event loop, so a request is complete
    // on disk before it is looked at.
    fenetre().TimerBatchTimer();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }

  testsupport::QtPictureDecoder images;
  std::string dossier, projet;
  int rendus = 0;
  bool actifPendantRendu = true;
};

TEST_F(ModeBatch, ARequestGivesATransparentPictureOfTheSailAndGoes) {
  requete("job.trvbatch", projet + "\r\nignored line\r\n");
  // Stopped by hand, so that finding it active after the tick proves that the handler starts it
  // again. During the rendering it must be off, or a second request could begin inside the first.
  fenetre().TimerBatch->stop();
  const double duree = tic();
  EXPECT_LT(duree, 5.0);
  EXPECT_EQ(contenu(), std::vector<std::string>({"job.gif"}));
  EXPECT_EQ(rendus, 1);
  EXPECT_FALSE(actifPendantRendu);
  EXPECT_TRUE(fenetre().TimerBatch->isActive());
  EXPECT_EQ(fenetre().f_document.NomFichierProjet(), projet);
  EXPECT_EQ(config().Paths.LastOpenedFile, projet);
  const std::vector<QImage> images = gif_blocs_test::DecoderParQt(gif_blocs_test::LireOctets(dans("job.gif")));
  ASSERT_EQ(images.size(), 1u);
  const QImage& image = images[0];
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  int opaques = 0;
  // Looks at the 11 by 11 pixels around the centre: more than 60 of the 121 must be opaque, which
  // an empty or wrongly framed picture would not give.
  for (int y = image.height() / 2 - 5; y <= image.height() / 2 + 5; ++y)
    for (int x = image.width() / 2 - 5; x <= image.width() / 2 + 5; ++x)
      if (qAlpha(image.pixel(x, y)) == 255) ++opaques;
  EXPECT_GT(opaques, 11 * 11 / 2);
  image.save(QString::fromStdString(std::string(TRIMORA_TEST_WORK_DIR) + "/batch_job.png"), "PNG");
  // The clipboard keeps the whole view on the key colour.
  const QImage pressePapiers = QGuiApplication::clipboard()->image();
  EXPECT_EQ(pressePapiers.size(), QSize(vue().Width(), vue().Height()));
  // The mask drops the alpha byte; 0xDCFFDC is the key colour 220, 255, 220.
  EXPECT_EQ(pressePapiers.pixel(0, 0) & 0xFFFFFF, 0xDCFFDCu);
  EXPECT_GE(pressePapiers.width(), image.width());
}

TEST_F(ModeBatch, TwoRequestsAreHandledOnTwoTicks) {
  requete("one.trvbatch", projet);
  requete("two.trvbatch", projet + "\n");
  tic();
  std::vector<std::string> apres1 = contenu();
  ASSERT_EQ(apres1.size(), 2u);
  // Which request comes first is left open, so either order passes, as long as one picture has
  // been made and the other request still waits.
  const bool unPremier = apres1[0] == "one.gif";
  EXPECT_EQ(apres1, unPremier ? std::vector<std::string>({"one.gif", "two.trvbatch"})
                              : std::vector<std::string>({"one.trvbatch", "two.gif"}));
  tic();
  EXPECT_EQ(contenu(), std::vector<std::string>({"one.gif", "two.gif"}));
  // A tick on a folder without requests must render nothing, so the count stays at 2.
  tic();
  EXPECT_EQ(rendus, 2);
}

// The opening asks for many rebuilds and repaints, the picture for its framing and
// switches: a request rebuilds once and paints once, into the headless context, whether
// the window shows or not. The scene put back after the picture waits for the next paint.
TEST_F(ModeBatch, ARequestRebuildsTheSceneOnceAndPaintsItsPictureOnce) {
  // The fixture's replacement paints by itself and would distort the paint count, so the window's
  // own way of rendering is used here.
  fenetre().f_services.f_attendreRenduCapture = nullptr;
  for (const bool montree : {false, true}) {
    SCOPED_TRACE(montree);
    fenetre().setVisible(montree);
    QCoreApplication::processEvents();
    requete("job.trvbatch", projet);
    // Read after the pending events are processed, so that the paints caused by showing or hiding
    // the window are not charged to the request.
    const int32_t reconstructions = visu().NbReconstructions(), peintures = vue().PaintCount();
    tic();
    EXPECT_EQ(visu().NbReconstructions() - reconstructions, 1);
    EXPECT_EQ(vue().PaintCount() - peintures, 1);
    ASSERT_EQ(contenu(), std::vector<std::string>({"job.gif"}));
    EXPECT_EQ(gif_blocs_test::DecoderParQt(gif_blocs_test::LireOctets(dans("job.gif"))).size(), 1u);
    // Without this, the second pass could find the first one's picture and pass with none of its
    // own.
    fs::remove(dans("job.gif"));
  }
  // The mast switch is back on, but the scene still lacks the mast until a paint: the first paint
  // rebuilds it once, and the second finds nothing left to rebuild.
  ASSERT_TRUE(visu().TBXItemBoatMast->isChecked());
  const int32_t reconstructions = visu().NbReconstructions();
  vue().Paint();
  EXPECT_EQ(visu().NbReconstructions(), reconstructions + 1);
  EXPECT_NE(visu().f_rigAffiche, nullptr);
  vue().Paint();
  EXPECT_EQ(visu().NbReconstructions(), reconstructions + 1);
}

TEST_F(ModeBatch, FailedRequestsAreDeletedWithoutPicture) {
  const std::string tronque = folder / "projects/truncated.trj";
  // A third of a real project: the file can be found and read but not opened, which makes it the
  // one case here that shows a message.
  std::ofstream(tronque, std::ios::binary)
      .write(reinterpret_cast<const char*>(octetsExemple().data()), std::streamsize(octetsExemple().size() / 3));
  struct Cas {
    const char* nom;
    std::string contenu;
    bool message;
  };
  const Cas cas[] = {
      {"missing", folder / "projects/none.trj", false},
      {"truncated", tronque, true},
      {"empty", "", false},
      {"binary", std::string("\x00\xff\x13\x88\x00/etc\x00\n\x01", 12), false},
      {"directory", folder / "projects", false},
      {"long", std::string(10 * 1024 * 1024, 'a'), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogs.clear();
    requete(std::string(c.nom) + ".trvbatch", c.contenu);
    tic();
    // A failed request must go as well, otherwise each later tick would take it up again.
    EXPECT_TRUE(contenu().empty());
    EXPECT_EQ(rendus, 0);
    // Both sides are negated: dialogs must be recorded exactly when the case announces a message.
    EXPECT_EQ(dialogs.entries().empty(), !c.message) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(fenetre().TimerBatch->isActive());
  }
}

TEST_F(ModeBatch, FifosLinksAndOtherFilesNeitherBlockNorAreFollowed) {
  // A request that is a FIFO, one whose project is a FIFO, and a link to a request elsewhere.
  ASSERT_EQ(::mkfifo(dans("pipe.trvbatch").c_str(), 0600), 0);
  const std::string tuyau = folder / "projects/pipe.trj";
  ASSERT_EQ(::mkfifo(tuyau.c_str(), 0600), 0);
  requete("names_fifo.trvbatch", tuyau);
  const std::string ailleurs = folder / "elsewhere.trvbatch";
  std::ofstream(ailleurs) << projet;
  fs::create_symlink(ailleurs, dans("link.trvbatch"));
  // Left alone: other extensions and sub-folders, with what they hold.
  requete("notes.txt", projet);
  // A folder carrying the request extension is still a folder, and must be neither read nor
  // deleted.
  fs::create_directories(dans("sub.trvbatch"));
  fs::create_directories(dans("nested"));
  std::ofstream(dans("nested/deep.trvbatch")) << projet;
  // Three entries are to be consumed, the pipe, the request naming a pipe and the link; the fourth
  // tick shows that what remains is left alone.
  for (int i = 0; i < 4; ++i) EXPECT_LT(tic(), 5.0);
  EXPECT_EQ(contenu(), std::vector<std::string>({"nested", "notes.txt", "sub.trvbatch"}));
  EXPECT_TRUE(fs::exists(dans("nested/deep.trvbatch")));
  // The link itself was deleted, but the file it pointed to is intact.
  EXPECT_EQ(testsupport::TempFolder::read(ailleurs), projet);
  EXPECT_EQ(rendus, 0);
}

TEST_F(ModeBatch, AnExistingPictureOrLinkIsReplacedNeverFollowed) {
  std::ofstream(dans("job.gif")) << "old";
  const std::string cible = folder / "victim.txt";
  std::ofstream(cible) << "keep";
  // Writing through this link would overwrite victim.txt; the picture has to take the place of the
  // link itself.
  fs::create_symlink(cible, dans("pic.gif"));
  requete("job.trvbatch", projet);
  tic();
  // Captures the project that the request above has just opened, this time without a request file.
  fenetre().EnregistrerCaptureGIF("pic");
  for (const char* nom : {"job.gif", "pic.gif"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(fs::is_symlink(dans(nom)));
    EXPECT_EQ(gif_blocs_test::AnalyserGif(gif_blocs_test::LireOctets(dans(nom))).signature, "GIF89a");
  }
  EXPECT_EQ(testsupport::TempFolder::read(cible), "keep");
  EXPECT_EQ(contenu(), std::vector<std::string>({"job.gif", "pic.gif"}));
}

TEST_F(ModeBatch, RequestsOfMissingOrForeignKindAreReadAsTheyShould) {
  std::string ligne;
  bool uneLigne = true;
  EXPECT_EQ(LirePremiereLigneRequete(dans("gone.trvbatch"), ligne, uneLigne), t_lectureRequete::Absente);
  // The link leads to a readable project, so it is refused for being a link and not for its
  // target.
  fs::create_symlink(projet, dans("l.trvbatch"));
  EXPECT_EQ(LirePremiereLigneRequete(dans("l.trvbatch"), ligne, uneLigne), t_lectureRequete::Refusee);
  requete("ok.trvbatch", "first\r\nsecond");
  EXPECT_EQ(LirePremiereLigneRequete(dans("ok.trvbatch"), ligne, uneLigne), t_lectureRequete::Lue);
  EXPECT_TRUE(uneLigne);
  EXPECT_EQ(ligne, "first");
  // A line of 200 KiB is cut at 64 KiB, 65536 bytes, and still counts as read, so an oversized
  // request cannot fill the memory.
  requete("big.trvbatch", std::string(200 * 1024, 'b'));
  EXPECT_EQ(LirePremiereLigneRequete(dans("big.trvbatch"), ligne, uneLigne), t_lectureRequete::Lue);
  EXPECT_EQ(ligne.size(), 64u * 1024u);
}

TEST_F(ModeBatch, TheViewIsPutBackAfterAPicture) {
  ASSERT_EQ(fenetre().OuvrirProjet(projet, nullptr, false, true), t_documentProjet::kOuvertureOk);
  TFormVisuSkeleton& v = visu();
  // The capture keeps the background as bytes, so it comes back rounded: 0.5 becomes 128/255 and
  // 0.25 becomes 64/255. That is why the checks below do not expect the values set here, and why
  // the loop sets them again at its end.
  vue().SetCouleurFond(TCouleurVisu(0.5f, 0.25f, 1.0f));
  vue().SetindiceTextureFond(0);
  v.TBXAlignmentPanelMRules->setGeometry(5, 5, 90, 70);
  // The two passes use opposite states for each panel and switch, so code that restored fixed
  // defaults instead of the earlier state would fail one of them.
  for (bool sens : {true, false}) {
    SCOPED_TRACE(sens);
    v.TBXAlignmentPanelMRules->setVisible(sens);
    v.TBXAlignmentPanelQuickBar->setVisible(!sens);
    v.TBXAlignmentPanelOptions->setVisible(sens);
    v.TBXItemBoatMast->setChecked(sens);
    v.TBXItemTrihedron->setChecked(!sens);
    v.TBXItemRefPlan->setChecked(sens);
    // Starting values that differ from the expected ones, so that a callback that never ran is
    // noticed.
    int32_t indiceVu = 99;
    float fondVu[3] = {0, 0, 0};
    fenetre().f_services.f_attendreRenduCapture = [&] {
      indiceVu = vue().indiceTextureFond();
      fondVu[0] = vue().CouleurFond().R(), fondVu[1] = vue().CouleurFond().G(), fondVu[2] = vue().CouleurFond().B();
      EXPECT_FALSE(v.TBXItemBoatMast->isChecked() || v.TBXItemTrihedron->isChecked() || v.TBXItemRefPlan->isChecked());
      EXPECT_TRUE(v.TBXAlignmentPanelQuickBar->isHidden() && v.TBXAlignmentPanelOptions->isHidden());
      vue().Paint();
    };
    fenetre().EnregistrerCaptureGIF("pic");
    EXPECT_TRUE(fs::is_regular_file(dans("pic.gif")));
    EXPECT_EQ(indiceVu, -1);
    EXPECT_FLOAT_EQ(fondVu[0], 220 / 255.0f);
    EXPECT_FLOAT_EQ(fondVu[1], 1.0f);
    EXPECT_FLOAT_EQ(fondVu[2], 220 / 255.0f);
    EXPECT_EQ(vue().indiceTextureFond(), 0);
    EXPECT_FLOAT_EQ(vue().CouleurFond().R(), 128 / 255.0f);
    EXPECT_FLOAT_EQ(vue().CouleurFond().G(), 64 / 255.0f);
    EXPECT_FLOAT_EQ(vue().CouleurFond().B(), 1.0f);
    EXPECT_EQ(!v.TBXAlignmentPanelMRules->isHidden(), sens);
    EXPECT_EQ(!v.TBXAlignmentPanelQuickBar->isHidden(), !sens);
    EXPECT_EQ(!v.TBXAlignmentPanelOptions->isHidden(), sens);
    EXPECT_EQ(v.TBXItemBoatMast->isChecked(), sens);
    EXPECT_EQ(v.TBXItemTrihedron->isChecked(), !sens);
    EXPECT_EQ(v.TBXItemRefPlan->isChecked(), sens);
    vue().SetCouleurFond(TCouleurVisu(0.5f, 0.25f, 1.0f));
  }
  vue().SetindiceTextureFond(-1);
}

TEST_F(ModeBatch, AFolderThatCannotBeMadeIsToldAndTheViewPutBack) {
  // A regular file stands where the parent folder should be, so creating the batch folder must
  // fail.
  std::ofstream(folder / "plain") << "a file";
  const std::string impossible = folder / "plain/batch";
  fenetre().f_dossierBatch = impossible;
  vue().SetCouleurFond(TCouleurVisu(0.5f, 0.25f, 1.0f));
  fenetre().EnregistrerCaptureGIF("pic");
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>({"Error creating folder: \"" + impossible + "\""}));
  EXPECT_FALSE(fs::exists(impossible));
  EXPECT_FLOAT_EQ(vue().CouleurFond().R(), 128 / 255.0f);
  // This lists the fixture's own folder, not the impossible one: the picture was not quietly
  // written there instead.
  EXPECT_TRUE(contenu().empty());
}

TEST_F(ModeBatch, TheClipboardCommandAsksOnlyWhenTheRulesShow) {
  TFormVisuSkeleton& v = visu();
  v.TBXAlignmentPanelMRules->hide();
  fenetre().TBXItemCopyToClipboardClick();
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_EQ(rendus, 1);
  const QImage seule = QGuiApplication::clipboard()->image();
  EXPECT_EQ(seule.size(), QSize(vue().Width(), vue().Height()));

  // The same rectangle is cut out of the clipboard picture below, so the panel must appear exactly
  // at its place in the view.
  v.TBXAlignmentPanelMRules->setGeometry(12, 8, 90, 70);
  v.TBXAlignmentPanelMRules->show();
  v.TBXAlignmentPanelQuickBar->show();
  // Yes stands for the first caption, the screenshot with the measurements.
  dialogs.scriptAnswer(mrYes);
  fenetre().TBXItemCopyToClipboardClick();
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].text, "Take a screenshot with the measurement list visible?");
  EXPECT_EQ(dialogs.entries()[0].items,
            std::vector<std::string>({"Screenshot with measurements", "Screenshot without measurements"}));
  // Both pictures are brought to one format, since images of different formats do not compare
  // equal.
  const QImage avec = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  const QImage panneau = v.TBXAlignmentPanelMRules->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(avec.size(), seule.size());
  EXPECT_EQ(avec.copy(12, 8, 90, 70), panneau);
  // Both panels are back.
  EXPECT_FALSE(v.TBXAlignmentPanelMRules->isHidden());
  EXPECT_FALSE(v.TBXAlignmentPanelQuickBar->isHidden());
}

TEST_F(ModeBatch, TheBatchFolderIsPrivateAndASetting) {
  // An explicit folder would hide the rules tested here, so the fixture's own is removed first.
  fenetre().f_dossierBatch.clear();
  folder.setEnv("XDG_STATE_HOME", folder / "state");
  EXPECT_EQ(fenetre().DossierBatch(), folder / "state/trimora-viewer/batch");
  folder.unsetEnv("XDG_STATE_HOME");
  EXPECT_EQ(fenetre().DossierBatch(), folder / ".local/state/trimora-viewer/batch");
  ASSERT_TRUE(CreerDossierBatch(fenetre().DossierBatch()));
  struct stat s {};
  ASSERT_EQ(::stat(fenetre().DossierBatch().c_str(), &s), 0);
  // The mask keeps the permission bits and leaves out the file type; only the owner may read,
  // write or enter.
  EXPECT_EQ(s.st_mode & 0777, 0700u);
  {
    // The inner block closes the registry before the folder is asked for again; the stored setting
    // then wins over the default place.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string(kViewerRegistryPath) + "Batch", true));
    reg.WriteString("Folder", folder / "chosen");
  }
  EXPECT_EQ(fenetre().DossierBatch(), folder / "chosen");
}

// ---- Nobody to answer

TEST(DialoguesBatch, EveryQuestionIsAnsweredWithoutShowingAndEveryTextLogged) {
  // A refusing button is preferred: Cancel before No, and No before Yes. Yes is given only where
  // the question offers no refusal, and a question without buttons counts as cancelled.
  const std::pair<TMsgDlgButtons, TModalResult> reponses[] = {
      {mbYesNo, mrNo},          {mbYesNoCancel, mrCancel},     {boutons(mbOK), mrOk},
      {mbOKCancel, mrCancel},   {mbAbortRetryIgnore, mrAbort}, {boutons(mbYes) | boutons(mbAll), mrYes},
      {TMsgDlgButtons(0), mrCancel},
  };
  for (const auto& [b, attendu] : reponses) EXPECT_EQ(ReponseBatch(b), attendu) << b;
  t_dialoguesBatch d;
  testing::internal::CaptureStderr();
  t_DemandeDialogue question;
  question.message = "Add project to current one or replace the current one?";
  question.type = mtConfirmation;
  question.buttons = mbYesNo;
  // Captions follow the order of the buttons, so No is logged here as "Replace".
  question.buttonCaptions = {"Add project", "Replace"};
  EXPECT_EQ(d.messageDlg(question), mrNo);
  d.showMessage("Error creating folder");
  std::string saisi = "typed";
  EXPECT_FALSE(d.inputQuery("Password", "Enter the password", saisi));
  d.notice("A notice");
  const std::string sortie = testing::internal::GetCapturedStderr();
  for (const char* texte : {"Add project to current one or replace the current one? (answered: Replace)",
                            "Error creating folder", "Password: Enter the password (cancelled)", "A notice"})
    EXPECT_NE(sortie.find(texte), std::string::npos) << texte << "\n" << sortie;
}

TEST_F(ModeBatch, InBatchModeEachRequestReplacesTheProjectWithoutAQuestion) {
  fenetre().f_modeBatch = 0;
  for (const char* nom : {"one", "two", "three"}) {
    requete(std::string(nom) + ".trvbatch", projet);
    tic();
  }
  EXPECT_EQ(contenu(), std::vector<std::string>({"one.gif", "three.gif", "two.gif"}));
  EXPECT_TRUE(dialogs.entries().empty()) << ::testing::PrintToString(dialogs.texts());
  // One project after three requests shows that each replaced the one before and was not added to
  // it.
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 1);
}

TEST_F(ModeBatch, AProtectedProjectNeitherWaitsForItsPasswordNorLocksTheNextRequest) {
  fenetre().f_modeBatch = 0;
  testsupport::SampleProjectOptions protege;
  protege.password = "secret";
  const std::string ferme = folder / "projects/protected.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(ferme, protege));
  // The real unattended service takes the place of the recording one, so its messages are looked
  // for in the error output.
  t_dialoguesBatch sansReponse;
  DialogService* precedent = setDialogService(&sansReponse);
  testing::internal::CaptureStderr();
  requete("locked.trvbatch", ferme);
  tic();
  EXPECT_TRUE(contenu().empty());
  // A password lock left behind by the failed opening would block the next request, which needs no
  // password.
  EXPECT_FALSE(fenetre().f_document.VerrouMotDePasse());
  requete("open.trvbatch", projet);
  tic();
  const std::string sortie = testing::internal::GetCapturedStderr();
  // The earlier service must be back before sansReponse goes out of scope, or the program would
  // keep a pointer to a destroyed object.
  setDialogService(precedent);
  EXPECT_EQ(contenu(), std::vector<std::string>({"open.gif"}));
  EXPECT_NE(sortie.find("Invalid password. Please contact your designer."), std::string::npos) << sortie;
}

}  // namespace batch_mode_test
