/*
 * Runs SaveScreenShots on a window whose scene stays empty and checks the pictures and loops on
 * disk, the returned counts and the state the window is left in. A test describes the series in a
 * Serie, lancer passes it on and returns a Resultat, and the GIF files are then taken apart block
 * by block or decoded by Qt. Mode 0 takes one frame, mode 1 turns around the target by a step in
 * degrees, and mode 2 visits the view points listed in the shared options form, which must be
 * filled before lancer. Waits go through a hook, so a test can record them or act in the middle of
 * a series.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "support/gif_blocs_test.h"
#include "platform/process_messages.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace captures_test {

namespace fs = std::filesystem;
using namespace gif_blocs_test;

// The override builds nothing and only counts, so the pictures hold plain background and a test
// can tell whether a rebuild ran or was held back.
class FenetreCaptures : public TFormVisuSkeleton {
public:
  FenetreCaptures() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}
  int reconstructions = 0;

protected:
  void AssemblerScene() override { ++reconstructions; }
};

// The chosen background of the pictures and the configured one of the view.
constexpr uint8_t kR = 40, kG = 120, kB = 200;
// A TColor keeps red in its low byte: this one is red 0x30, green 0x20, blue 0x10. The three
// values differ, so a swap of channels shows.
constexpr TColor kFondConfigure = 0x00102030;

// The defaults describe a turn of 360 / 30 = 12 frames with every kind of file written; a test
// changes just what it is about.
struct Serie {
  int32_t mode = 1;
  float pas = 30;
  int32_t duree = 3600;
  int32_t framesParTransition = 4;
  bool jpg = true, gif = true, anime = true;
  bool taille = false;
  int32_t largeur = 64, hauteur = 48;
};

// The numbers start at -1, which no series here is expected to return, so an output left unwritten
// cannot pass for a result of 0.
struct Resultat {
  int32_t retour = -1, nbFrames = -1, largeurVue = -1, hauteurVue = -1;
  bool simple = false;
};

// The output folder is two levels deep and does not exist at the start: a series has to create it,
// and its absence shows that nothing was written.
class Captures : public testsupport::RegistryFixture {
protected:
  // The Qt application must exist before the window, a widget, is built, and TrimoraSoftware
  // before its configuration is touched.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->Config().View3D.SoftViewpointMovement = false;
    TrimoraSoftware->Config().View3D.BackGroundColor = kFondConfigure;
    fenetre = std::make_unique<FenetreCaptures>();
    // Records the requested waits in milliseconds instead of sleeping.
    fenetre->f_pauseCapture = [this](int32_t p_ms) { pauses.push_back(p_ms); };
    // The trihedron would otherwise draw over the background that the pixel checks expect.
    vue().SetTriedreVisible(false);
    fenetre->SetTailleVue(64, 48);
    vue().Paint();
    dossier = folder_ / "out" / "deeper";
    fichier = (dossier / "boat.jpg").string();
  }
  // The window goes before the configuration it was built under. Freeing the options form drops
  // the view points a test has added, so they do not leak into the next one.
  void TearDown() override {
    fenetre.reset();
    LibererForm3DScreenshotOptions();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }
  // The picture quality is fixed at 90 and the base name at boat.jpg; the rest comes from the
  // Serie.
  Resultat lancer(const Serie& s) {
    Resultat r;
    r.retour = fenetre->SaveScreenShots(fichier, "jpg", s.taille, s.largeur, s.hauteur, kR, kG, kB, s.pas, s.duree,
                                        s.framesParTransition, s.mode, s.jpg, s.gif, s.anime, 90, r.nbFrames,
                                        r.largeurVue, r.hauteurVue, r.simple);
    return r;
  }
  // Frames count from 1 and are padded to three digits: n = 1 with "jpg" gives
  // images/boat_001.jpg.
  fs::path image(int n, const char* ext) const {
    char nom[32];
    std::snprintf(nom, sizeof nom, "boat_%.3d.%s", n, ext);
    return dossier / "images" / nom;
  }
  // Starts from the view's current view point so that the fields not set here, such as the
  // projection's, keep usable values. The order of the calls is the order of the visit.
  void ajouterViewPoint(const t_vect3& oeil, const std::string& nom) {
    t_visuViewPoint vp;
    vp.viewPoint = vue().GetViewPoint();
    vp.viewPoint.posOeil = oeil;
    vp.viewPoint.posVisee = {0, 0, 0};
    vp.viewPoint.posHaut = {0, 1, 0};
    vp.nom = nom;
    GetForm3DScreenshotOptions()->ListeViewPoints().ajouter(vp);
  }

  std::unique_ptr<FenetreCaptures> fenetre;
  std::vector<int32_t> pauses;
  fs::path dossier;
  std::string fichier;
};

TEST_F(Captures, NamesFramesInImagesAndTheLoopBesideTheFile) {
  struct Cas {
    Serie serie;
    std::vector<std::string> attendus, absents;
  };
  Serie simple;
  simple.mode = 0;
  simple.anime = false;
  Serie tour;
  tour.pas = 120;
  const Cas cas[] = {
      {simple, {"boat.jpg", "boat.gif"}, {"images", "boat_loop.gif"}},
      {tour,
       {"images/boat_001.jpg", "images/boat_001.gif", "images/boat_003.jpg", "images/boat_003.gif", "boat_loop.gif"},
       {"images/boat_004.jpg", "boat.jpg"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.serie.mode);
    // Without this the first case's boat.jpg would still be there and break the second case's list
    // of absent files.
    fs::remove_all(folder_ / "out");
    lancer(c.serie);
    for (const std::string& n : c.attendus) EXPECT_TRUE(fs::is_regular_file(dossier / n)) << n;
    for (const std::string& n : c.absents) EXPECT_FALSE(fs::exists(dossier / n)) << n;
  }
}

// 360 / 10 gives 36 frames, and 3600 ms / 36 = 100 ms each, which a GIF stores as 10 hundredths of
// a second.
TEST_F(Captures, RotatingSeriesOfTenDegreesWritesThirtySixFramesOfTenCentiseconds) {
  Serie s;
  s.pas = 10;
  s.duree = 3600;
  const Resultat r = lancer(s);
  EXPECT_EQ(r.retour, 36);
  EXPECT_EQ(r.nbFrames, 36);
  EXPECT_FALSE(r.simple);
  EXPECT_EQ(r.largeurVue, 64);
  EXPECT_EQ(r.hauteurVue, 48);
  // Two waits for the whole series, not one per frame.
  EXPECT_EQ(pauses, (std::vector<int32_t>{250, 250}));
  for (int n = 1; n <= 36; ++n) {
    EXPECT_TRUE(fs::is_regular_file(image(n, "jpg"))) << n;
    EXPECT_TRUE(fs::is_regular_file(image(n, "gif"))) << n;
  }
  EXPECT_FALSE(fs::exists(image(37, "jpg")));
  const std::vector<uint8_t> octets = LireOctets((dossier / "boat_loop.gif").string());
  const FichierGif f = AnalyserGif(octets);
  ASSERT_TRUE(f.valide);
  EXPECT_EQ(f.signature, "GIF89a");
  ASSERT_EQ(f.trames.size(), 36u);
  EXPECT_TRUE(f.trames[0].boucleNetscape);
  // A Netscape loop count of 0 means repeat forever.
  EXPECT_EQ(f.trames[0].nbBoucles, 0);
  for (const TrameGif& t : f.trames) {
    EXPECT_EQ(t.controle.delaiCs, 10);
    // Disposal 2 clears the frame before the next one; with a transparent background, the previous
    // picture would otherwise show through.
    EXPECT_EQ(t.controle.disposal, 2);
    EXPECT_TRUE(t.controle.transparent);
    EXPECT_EQ(t.largeur, 64);
    EXPECT_EQ(t.hauteur, 48);
  }
  EXPECT_EQ(DecoderParQt(octets).size(), 36u);
  // A whole turn brings the eye back.
  EXPECT_EQ(fenetre->reconstructions, 0);
}

// 360 / 7 is 51.4, so the count is rounded up to 52 to close the turn. The delay is rounded too:
// 3600 / 52 is about 69 ms, which truncation would make 6 rather than 7.
TEST_F(Captures, ASevenDegreeStepGivesFiftyTwoFramesOfSevenCentiseconds) {
  Serie s;
  s.pas = 7;
  s.jpg = s.gif = false;
  EXPECT_EQ(lancer(s).nbFrames, 52);
  const FichierGif f = AnalyserGif(LireOctets((dossier / "boat_loop.gif").string()));
  ASSERT_EQ(f.trames.size(), 52u);
  EXPECT_EQ(f.trames[0].controle.delaiCs, 7);
  EXPECT_EQ(f.trames[51].controle.delaiCs, 7);
  EXPECT_FALSE(fs::exists(dossier / "images" / "boat_001.jpg"));
}

TEST_F(Captures, TheChosenBackgroundFillsTheFramesAndIsTheTransparentColour) {
  Serie s;
  s.mode = 0;
  s.anime = false;
  const Resultat r = lancer(s);
  EXPECT_EQ(r.nbFrames, 1);
  EXPECT_TRUE(r.simple);
  QImage jpg(QString::fromStdString((dossier / "boat.jpg").string()));
  ASSERT_EQ(jpg.size(), QSize(64, 48));
  for (QPoint coin : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 47), QPoint(63, 47)}) {
    const QRgb p = jpg.pixel(coin);
    // JPEG is lossy, hence the tolerance of 4; the GIF palette below must match exactly.
    EXPECT_NEAR(qRed(p), kR, 4);
    EXPECT_NEAR(qGreen(p), kG, 4);
    EXPECT_NEAR(qBlue(p), kB, 4);
  }
  const std::vector<uint8_t> octets = LireOctets((dossier / "boat.gif").string());
  const FichierGif f = AnalyserGif(octets);
  ASSERT_EQ(f.trames.size(), 1u);
  const TrameGif& t = f.trames[0];
  EXPECT_FALSE(t.boucleNetscape);
  ASSERT_TRUE(t.controle.transparent);
  // The palette holds three bytes per colour, so entry i starts at byte 3 * i.
  const size_t k = size_t(t.controle.indiceTransparent) * 3;
  ASSERT_LT(k + 2, t.palette.size());
  EXPECT_EQ(t.palette[k], kR);
  EXPECT_EQ(t.palette[k + 1], kG);
  EXPECT_EQ(t.palette[k + 2], kB);
  const std::vector<QImage> images = DecoderParQt(octets);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(qAlpha(images[0].pixel(63, 47)), 0);
}

TEST_F(Captures, TheWindowComesBackAsItWasFound) {
  // Two panels are shown and two hidden, so that neither showing nor hiding them all at the end
  // could pass for a restoration.
  fenetre->TBXAlignmentPanelMRules->show();
  fenetre->TBXAlignmentPanelLogo->hide();
  fenetre->TBXAlignmentPanelQuickBar->show();
  fenetre->TBXAlignmentPanelOptions->hide();
  fenetre->Align = alClient;
  vue().SetCouleurFond(TCouleurVisu(1, 1, 1));
  bool pendant = false;
  fenetre->f_pauseCapture = [&](int32_t) {
    // isHidden reads the panel's own state, whether or not its window is on the screen.
    pendant = fenetre->TBXAlignmentPanelMRules->isHidden() && fenetre->TBXAlignmentPanelQuickBar->isHidden() &&
              fenetre->Align == alNone && QGuiApplication::overrideCursor() != nullptr &&
              bool(fenetre->windowFlags() & Qt::WindowStaysOnTopHint) &&
              std::fabs(vue().CouleurFond().R() - kR / 255.0f) < 1e-6f;
  };
  Serie s;
  s.pas = 120;
  lancer(s);
  EXPECT_TRUE(pendant);
  EXPECT_FALSE(fenetre->TBXAlignmentPanelMRules->isHidden());
  EXPECT_TRUE(fenetre->TBXAlignmentPanelLogo->isHidden());
  EXPECT_FALSE(fenetre->TBXAlignmentPanelQuickBar->isHidden());
  EXPECT_TRUE(fenetre->TBXAlignmentPanelOptions->isHidden());
  EXPECT_EQ(fenetre->Align, alClient);
  EXPECT_FALSE(fenetre->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The background returns to the configured colour, not to the white set just before the series.
  EXPECT_NEAR(vue().CouleurFond().R(), 0x30 / 255.0, 1e-6);
  EXPECT_NEAR(vue().CouleurFond().G(), 0x20 / 255.0, 1e-6);
  EXPECT_NEAR(vue().CouleurFond().B(), 0x10 / 255.0, 1e-6);
  EXPECT_FALSE(fenetre->CaptureEnCours());
}

// 40 x 30 differs from the fixture's 64 x 48 view, so the sizes can only come from the switch.
TEST_F(Captures, TheSizeSwitchResizesTheViewBeforeTheFirstFrame) {
  Serie s;
  s.mode = 0;
  s.anime = false;
  s.taille = true;
  s.largeur = 40;
  s.hauteur = 30;
  const Resultat r = lancer(s);
  EXPECT_EQ(r.largeurVue, 40);
  EXPECT_EQ(r.hauteurVue, 30);
  EXPECT_EQ(QImage(QString::fromStdString((dossier / "boat.jpg").string())).size(), QSize(40, 30));
  EXPECT_EQ(AnalyserGif(LireOctets((dossier / "boat.gif").string())).largeur, 40);
}

TEST_F(Captures, CustomViewPointsAreVisitedAndTheMoveComesBack) {
  ajouterViewPoint({0, 0, 20}, "A");
  ajouterViewPoint({20, 0, 0}, "B");
  ajouterViewPoint({0, 0, -20}, "C");
  // The eye as each frame is taken: the events are processed just before.
  std::vector<t_vect3> yeux;
  // The hook is global and refers to the local yeux, so the former one is put back as soon as the
  // series ends.
  const auto ancien = SetProcessMessagesHook([&] { yeux.push_back(vue().GetViewPoint().posOeil); });
  Serie s;
  s.mode = 2;
  s.duree = 1200;
  s.framesParTransition = 4;
  s.jpg = false;
  const Resultat r = lancer(s);
  SetProcessMessagesHook(ancien);
  // One call before the first frame and one after the series.
  ASSERT_EQ(yeux.size(), 13u + 2);
  // Entry 0 precedes the first frame, so frame n is at index n. With 4 frames per move, A is at 1,
  // B at 5, C at 9 and A again at 13.
  const std::vector<std::pair<size_t, t_vect3>> arrets = {{1, {0, 0, 20}}, {5, {20, 0, 0}}, {9, {0, 0, -20}},
                                                          {13, {0, 0, 20}}};
  for (const auto& [i, oeil] : arrets)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(yeux[i][size_t(k)], oeil[size_t(k)], 1e-4) << i;
  // The eye has x = 0 at A, so a jump made only at the end of the move would still read 0 here.
  EXPECT_GT(std::fabs(yeux[3][0]), 1);  // half-way to B
  EXPECT_EQ(r.nbFrames, 1 + 4 + 4 + 4);
  EXPECT_FALSE(r.simple);
  const FichierGif f = AnalyserGif(LireOctets((dossier / "boat_loop.gif").string()));
  ASSERT_EQ(f.trames.size(), 13u);
  EXPECT_EQ(f.trames[0].controle.delaiCs, 100);  // 1200 / 4 / 3
  EXPECT_TRUE(fs::is_regular_file(image(13, "gif")));
  EXPECT_FALSE(fs::exists(image(14, "gif")));
  const t_viewPoint fin = vue().GetViewPoint();
  EXPECT_NEAR(fin.posOeil[2], 20, 1e-4);
  EXPECT_NEAR(fin.posOeil[0], 0, 1e-4);
}

// A lone view point still gets a numbered name in images, unlike the single frame of mode 0,
// although both report simple.
TEST_F(Captures, OneViewPointIsASingleFrameWithItsSuffix) {
  ajouterViewPoint({0, 0, 20}, "A");
  Serie s;
  s.mode = 2;
  s.gif = false;
  s.anime = false;
  const Resultat r = lancer(s);
  EXPECT_EQ(r.nbFrames, 1);
  EXPECT_TRUE(r.simple);
  EXPECT_TRUE(fs::is_regular_file(image(1, "jpg")));
  EXPECT_FALSE(fs::exists(dossier / "boat.jpg"));
}

TEST_F(Captures, StepsThatNeverEndAreRefusedAndNoFramesPerSwitchTakesOne) {
  testsupport::ScriptedDialogs dialogues;
  // NaN compares false with everything, so a mere test for a step at or below zero would let it
  // through.
  for (float pas : {0.0f, -10.0f, 0.05f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(pas);
    Serie s;
    s.pas = pas;
    const Resultat r = lancer(s);
    EXPECT_EQ(r.retour, 0);
    EXPECT_EQ(r.nbFrames, 0);
    // The refusal comes before any folder is created, and before any pause as checked below.
    EXPECT_FALSE(fs::exists(folder_ / "out"));
  }
  EXPECT_TRUE(pauses.empty());
  ajouterViewPoint({0, 0, 20}, "A");
  ajouterViewPoint({20, 0, 0}, "B");
  Serie s;
  s.mode = 2;
  s.framesParTransition = 0;
  s.jpg = s.gif = false;
  // Zero frames per move counts as one: the start, B, then back to A make 1 + 1 + 1 = 3.
  EXPECT_EQ(lancer(s).nbFrames, 3);
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(Captures, AFolderThatCannotBeMadeIsReportedForEachFrame) {
  fs::create_directories(dossier);
  // A regular file named images keeps the folder of that name from being created.
  std::ofstream(dossier / "images") << "a file in the way";
  testsupport::ScriptedDialogs dialogues;
  Serie s;
  s.pas = 120;
  s.anime = false;
  // Frames that could not be saved still count, and the series goes on to the third.
  EXPECT_EQ(lancer(s).nbFrames, 3);
  const std::string attendu = "Error saving file: " + (dossier / "images" / "boat_00").string();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{attendu + "1.jpg", attendu + "2.jpg", attendu + "3.jpg"}));
}

// The JPG is written before the GIF, so its failure also skips frame 1's GIF; frame 2 gets both.
TEST_F(Captures, TheFirstFailureEndsThatFrameOnly) {
  fs::create_directories(image(1, "jpg"));  // a folder where the JPG goes
  testsupport::ScriptedDialogs dialogues;
  Serie s;
  s.pas = 180;
  s.anime = false;
  EXPECT_EQ(lancer(s).nbFrames, 2);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Error saving file: " + image(1, "jpg").string()}));
  EXPECT_FALSE(fs::exists(image(1, "gif")));
  EXPECT_TRUE(fs::is_regular_file(image(2, "jpg")));
  EXPECT_TRUE(fs::is_regular_file(image(2, "gif")));
}

// An empty view still counts its frame. The JPG's failure is the only message, even though the GIF
// and the loop were also asked for.
TEST_F(Captures, AHiddenViewWritesNothingAndSaysSo) {
  vue().Resize(0, 0);
  testsupport::ScriptedDialogs dialogues;
  Serie s;
  s.mode = 0;
  EXPECT_EQ(lancer(s).nbFrames, 1);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Error saving file: " + (dossier / "boat.jpg").string()}));
  EXPECT_FALSE(fs::exists(dossier / "boat.jpg"));
  EXPECT_FALSE(fs::exists(dossier / "boat_loop.gif"));
}

TEST_F(Captures, ARebuildOrASecondSeriesDuringASeriesWaits) {
  int32_t imbriquee = -1;
  int reconstructionsPendant = -1;
  fenetre->f_pauseCapture = [&](int32_t) {
    // The hook runs at each pause; only the first one makes the nested calls.
    if (imbriquee >= 0) return;
    fenetre->ReconstruireScene();
    reconstructionsPendant = fenetre->reconstructions;
    int32_t n = 0, w = 0, h = 0;
    bool simple = false;
    imbriquee = fenetre->SaveScreenShots(fichier, "jpg", false, 0, 0, 0, 0, 0, 30, 100, 1, 1, true, false, false,
                                         75, n, w, h, simple);
  };
  Serie s;
  s.mode = 0;
  s.anime = false;
  lancer(s);
  // The rebuild asked for in the pause is held back, then run once after the series. The nested
  // series is not postponed: it returns 0 at once.
  EXPECT_EQ(reconstructionsPendant, 0);
  EXPECT_EQ(imbriquee, 0);
  EXPECT_EQ(fenetre->reconstructions, 1);
  // The nested call used mode 1, whose frames go in images, so the missing folder shows it wrote
  // none.
  EXPECT_FALSE(fs::exists(dossier / "images"));
}

}  // namespace captures_test
