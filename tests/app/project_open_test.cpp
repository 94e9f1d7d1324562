// Opening projects in the main window: the command line and the start-up list, add or
// replace, the password lock, the result messages, drops, production-details values, the
// online opening, the current sail and its rules, and damaged input.

#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QEventLoop>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/FormPasswordDlg.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/opening_services.h"
#include "app/viewer_windows.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "config/settings_folder.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "platform/gl_headless.h"
#include "support/library_container_writer.h"
#include "support/boat_fixtures.h"
#include "support/pictures.h"
#include "chart/UnitSailChart.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/form_visu_section.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace project_open_test {

using namespace testboat;
using viewer_app::ViewerFixture;

// What a test project holds.
struct t_projetTest {
  // One sail is built for each name, in this order. The first becomes the current sail when the
  // project opens.
  std::vector<std::string> voiles = {"MAIN"};
  // When false the rig stays empty and the sails are built with -1 instead of 0. Opening another
  // project over such a one asks no question.
  bool avecRig = true;
  std::string motDePasse{};  // protected when not empty
  // Stamp handed to the writer. A stamp newer than the program's own makes the opening return -1.
  const char* version = kVersionProjetProgramme;
  bool afficherRapport = false;
  std::string commentaire{};
  std::string fichierRegles{};  // the first sail's rules file
  bool ombres = false;
  std::string latitude{}, longitude{};
  // When left empty, no rules copy goes into the project and its rules list stays empty, even if
  // fichierRegles is set.
  std::vector<std::string> regles{};  // the rules text kept in the project under fichierRegles
};

// The project file's bytes, written by the program's own writer: a support and the chord
// geometry GEO1 on it, and the flat test sails on that geometry.
std::vector<uint8_t> octetsProjet(const t_projetTest& p_projet) {
  t_TrimoraViewerProject source;
  auto bateau = std::make_unique<t_bateau>();
  // The geometry refers to its support by the name "SUPPORT", so that name must match the
  // support's identifier set just above it.
  if (p_projet.avecRig) {
    t_elt3d_complexe& rig = *bateau->Rig();
    auto support = std::make_unique<t_SupportTriangu>();
    support->f_identificateur = "SUPPORT";
    rig.ajouter_element(std::move(support));
    auto bloc = std::make_unique<t_ptri_cordes>();
    bloc->nom = "GEO1";
    bloc->f_RefSupport = "SUPPORT";
    bloc->f_RefTypeVoile = "MAINSAIL";
    auto geo = std::make_unique<t_tri_Cordes>(std::move(bloc));
    geo->f_identificateur = "GEO1";
    rig.ajouter_element(std::move(geo));
    // This comes after both elements are in the rig, and the boat's geometries are then gathered
    // from it. The sails follow, because they are built with 0, the first geometry.
    rig.reassigne_scene(&rig);
    bateau->RetrouverTrianguFromRig();
  }
  for (const std::string& ident : p_projet.voiles) {
    auto entree = EntreeTest(ident, p_projet.avecRig ? 0 : -1, /*p_mode=*/0);
    // The rules name is set on each sail that has a skeleton, not just on the first.
    if (!p_projet.fichierRegles.empty() && entree->VoileSk->skeleton())
      entree->VoileSk->skeleton()->SetMRulesFilename(p_projet.fichierRegles);
    bateau->AjouterVoile(std::move(entree));
  }
  source.f_bateaux->ajouter(std::move(bateau));
  // Protection follows from the password itself, so a test cannot ask for a protected project with
  // an empty password.
  source.f_protegeParMotDePasse = !p_projet.motDePasse.empty();
  source.f_motDePasse = p_projet.motDePasse;
  source.f_afficherRapport = p_projet.afficherRapport;
  source.f_commentaire = p_projet.commentaire;
  source.f_ombresActives = p_projet.ombres;
  if (!p_projet.regles.empty()) {
    source.f_afficherReglesMesure = true;
    // Names and texts are two parallel lists: the text at index 0 belongs to the name at index 0,
    // so each gets exactly one entry here.
    source.f_nomsReglesMesure.Add(p_projet.fichierRegles);
    auto texte = std::make_unique<TStringList>();
    for (const std::string& l : p_projet.regles) texte->Add(l);
    source.f_textesReglesMesure.push_back(std::move(texte));
  }
  source.f_ObsLatitude = p_projet.latitude;
  source.f_ObsLongitude = p_projet.longitude;
  TMemoryStream flux;
  source.SaveToStream(flux, p_projet.version, /*p_includeHiddenMeshes=*/true, "28082025", "", rtSingle);
  return flux.Bytes();
}

// Creates the folders on the way, replaces an existing file and closes it on return. Binary mode
// keeps the bytes as given, and an empty vector leaves an empty file, which the damaged-file and
// online tests use.
void ecrireOctets(const std::string& p_chemin, const std::vector<uint8_t>& p_octets) {
  std::filesystem::create_directories(std::filesystem::path(p_chemin).parent_path());
  std::ofstream f(p_chemin, std::ios::binary);
  f.write(reinterpret_cast<const char*>(p_octets.data()), std::streamsize(p_octets.size()));
}

// Returns an empty string when the file cannot be opened. A comparison with "\r\n" therefore also
// proves that the file was written, and binary mode keeps that "\r" in the result.
std::string lireTexte(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The message expected for a refused file. p_nom is the bare file name, without its folder.
std::string invalide(const std::string& p_nom) {
  return "Invalid file \"" + p_nom + "\". Please contact your designer and send this file to " +
         std::string(kDefaultSupportEmail) + ".";
}

// The online order window, answered by the test.
class PublisherTest : public t_interfacePublisher {
public:
  // Kept outside the publisher because the factory makes a new one at each opening; the counts add
  // up over them.
  struct Etat {
    int initialisations = 0;
    std::string mode, adresse;
  };
  // Holds a reference to p_etat, which must outlive the publisher. The bytes are a copy of their
  // own, so the test may change its vector for the next opening.
  PublisherTest(Etat& p_etat, bool p_ouverte, std::string p_nom, std::vector<uint8_t> p_octets)
      : etat_(p_etat), ouverte_(p_ouverte), nom_(std::move(p_nom)) {
    flux_.SetBytes(std::move(p_octets));
  }
  void initDialog(const std::string& p_mode, const std::string&, const std::string&,
                  const std::string& p_adresse) override {
    ++etat_.initialisations;
    etat_.mode = p_mode;
    etat_.adresse = p_adresse;
  }
  // Nothing to wait for: the answers were fixed in the constructor.
  void executeOpen() override {}
  bool CommandeOuverte() const override { return ouverte_; }
  std::string NomFichier() const override { return nom_; }
  // The stream remains a member of the publisher, so the pointer is good only as long as the
  // publisher lives.
  TMemoryStream* FluxFichier() override { return &flux_; }

private:
  Etat& etat_;
  bool ouverte_;
  std::string nom_;
  TMemoryStream flux_;
};

// Runs the real main window with two replaced parts: waiting advances a counter instead of taking
// time, and the password dialog is answered from a queue. Tests act during a wait through
// pendantAttente and read the completed locks in attentes.
class OuvertureProjet : public ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    EnregistrerGenresBateau();
    demarrer();
    TFormTrimoraProjectViewer& f = fenetre();
    f.TimerFileLoading->stop();
    // The lock wait runs on a fake clock that fires the lock timer when its interval is up.
    f.f_document.f_attendre = [this](int32_t p_ms) {
      TFormTrimoraProjectViewer& w = fenetre();
      // -1 means no lock is being timed. The start is noted before the clock moves, so the first
      // step already counts towards the lock's length.
      if (debutVerrou < 0) debutVerrou = horloge;
      horloge += p_ms;
      // The hook runs before the expiry check, so a test acting at 1000 ms of a 2000 ms lock finds
      // it still closed.
      if (pendantAttente) pendantAttente(horloge - debutVerrou);
      // Only the timer's interval is used, not its real ticking. With an interval of 2000 the lock
      // ends at the first step that brings the elapsed time to 2000 or more.
      if (w.TimerWrongPass->isActive() && horloge - debutVerrou >= w.TimerWrongPass->interval()) {
        attentes.push_back(horloge - debutVerrou);
        // Reset before the handler runs, so the next lock is measured from its own start and not
        // from this one.
        debutVerrou = -1;
        w.TimerWrongPassTimer();
      }
    };
    // The real password dialog, answered through its widgets (nullopt: "Cancel").
    f.f_document.f_demanderMotDePasse = [this](std::string& pv_motDePasse) {
      TFormPasswordDlg dialogue;
      // An empty queue counts as "Cancel", so a test that supplies too few answers goes on instead
      // of waiting in the dialog.
      const std::optional<std::string> reponse = reponsesMotDePasse.empty() ? std::nullopt : reponsesMotDePasse.front();
      if (!reponsesMotDePasse.empty()) reponsesMotDePasse.pop_front();
      // Execute() blocks, so the answer is queued beforehand and runs in the dialog's own event
      // loop. The answer is captured by copy, and the dialog as context drops the call if the
      // dialog is gone.
      QTimer::singleShot(0, &dialogue, [&dialogue, reponse] {
        if (reponse) {
          dialogue.EditPassword->setText(QString::fromStdString(*reponse));
          dialogue.ButtonOk->click();
        } else {
          dialogue.ButtonCancel->click();
        }
      });
      return dialogue.Execute(pv_motDePasse);
    };
  }

  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  // Closes the open project the way the window lets go of it: the view first.
  void fermerProjet() {
    // The view and the current sail refer to objects inside the project, so both are cleared
    // before it is dropped. Forgetting the file name last leaves the document as if nothing had
    // been opened, and no dialog is involved.
    TFormTrimoraProjectViewer& f = fenetre();
    if (f.FormVisu()) f.FormVisu()->SetBateau(nullptr);
    f.SetVoileCourante(nullptr, false);
    f.f_document.RemplacerProjet(nullptr);
    f.f_document.OublierNomFichierProjet();
  }
  // Writes a project under the test's own folder and returns its path. Without a description it
  // holds one sail, "MAIN", on a rig, with no password.
  std::string projet(const std::string& p_nom, const t_projetTest& p_projet = {}) {
    const std::string chemin = folder / ("projets/" + p_nom);
    ecrireOctets(chemin, octetsProjet(p_projet));
    return chemin;
  }
  // Returns the opening's result as the tests rely on it: 0 when opened, 2 for a refused password
  // or a locked opening, -1 for a file newer than the program. Other damage gives some value that
  // is not 0.
  int32_t ouvrir(const std::string& p_chemin, bool p_demanderTqv = false) {
    return fenetre().OuvrirProjet(p_chemin, nullptr, p_demanderTqv, /*p_memoriserFichier=*/true);
  }
  std::string ftl() { return lireTexte(DossierReglages() + "/ftl.dat"); }
  // Names in list order, or an empty vector when no boat is open, so a test can compare the result
  // without checking for a project first.
  std::vector<std::string> identsVoiles() {
    std::vector<std::string> r;
    if (t_bateau* b = fenetre().f_document.GetBateauCourant())
      for (int32_t i = 0; i < b->liste_voiles().Count(); ++i) r.push_back(b->liste_voiles().get_voileSk(i)->f_identificateur);
    return r;
  }
  // Runs the event loop for p_ms.
  static void tourner(int p_ms) {
    // Real timers fire only while an event loop runs, so this is needed wherever a test waits for
    // one instead of calling its handler.
    QEventLoop boucle;
    QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
  }

  testsupport::QtPictureDecoder images;
  // Both are in milliseconds of the fake clock. horloge runs on from lock to lock, while
  // debutVerrou falls back to -1 between them.
  int64_t horloge = 0, debutVerrou = -1;
  // One entry for each lock that ran its full time. A lock cut short by closing the window leaves
  // none.
  std::vector<int64_t> attentes;
  // Optional hook, called at each waiting step with the time since the lock began. It may open
  // files or close the window.
  std::function<void(int64_t p_depuisVerrou)> pendantAttente;
  // Taken from the front, one for each password dialog; nullopt presses "Cancel".
  std::deque<std::optional<std::string>> reponsesMotDePasse;
};

// ---- Command line and start-up list

TEST_F(OuvertureProjet, AProjectNamedOnTheCommandLineOpensAfterTheTimerWithItsFirstSailCurrent) {
  // The second name checks that an extension in capitals is accepted.
  for (const char* nom : {"principal.trj", "X.TRJ"}) {
    SCOPED_TRACE(nom);
    const std::string chemin = projet(nom, {.voiles = {"MAIN", "JIB"}});
    TFormTrimoraProjectViewer& f = fenetre();
    f.f_arguments = {chemin};
    f.TimerFileLoading->start();
    // Starting the timer must not open anything by itself; the project appears only once the event
    // loop has let it fire.
    EXPECT_EQ(f.f_document.Projet(), nullptr);
    tourner(600);
    ASSERT_NE(f.f_document.Projet(), nullptr);
    EXPECT_FALSE(f.TimerFileLoading->isActive());
    EXPECT_EQ(f.f_document.NomFichierProjet(), chemin);
    ASSERT_NE(f.f_document.GetBateauCourant(), nullptr);
    EXPECT_EQ(f.FormVisu()->GetBateau(), f.f_document.GetBateauCourant());
    ASSERT_NE(f.f_document.GetVoileCourante(), nullptr);
    EXPECT_EQ(f.f_document.GetVoileCourante()->f_identificateur, "MAIN");
    EXPECT_EQ(f.FormVisu()->GetVoileSk(), f.f_document.GetVoileCourante());
    EXPECT_EQ(f.TBXSubmenuItemSailSelected->title().toStdString(), "MAIN");
    // The rig's name ends with exactly one ellipsis.
    const std::string rig = f.f_document.GetBateauCourant()->Rig()->f_identificateur;
    // The two checks together allow one ellipsis only. If the name ended with two, either
    // RetirerEllipse takes one off and the second line fails, or it takes both and this line
    // fails.
    EXPECT_EQ(RetirerEllipse(rig) + "\u2026", rig);
    EXPECT_EQ(RetirerEllipse(RetirerEllipse(rig)), RetirerEllipse(rig));
    // A successful opening leaves a start-up list of one blank line, so the next start finds no
    // project named there.
    EXPECT_EQ(ftl(), "\r\n");
    EXPECT_EQ(config().Paths.LastOpenedFile, chemin);
    EXPECT_TRUE(dialogs.entries().empty());
    // Closing here gives the second name an empty window again; otherwise its opening would ask
    // whether to add or replace.
    fermerProjet();
  }
}

TEST_F(OuvertureProjet, TheOpenedBoatIsDrawnInTheDockedView) {
  ASSERT_EQ(ouvrir(projet("a.trj")), 0);
  TFormVisuSkeleton& visu = *fenetre().FormVisu();
  constexpr int kL = 320, kH = 240;
  // The size is set before the scene is rebuilt and painted, because the pixel count below depends
  // on it.
  visu.SetTailleVue(kL, kH);
  visu.ReconstruireScene();
  TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
  v.Paint();
  // The pixels are read through the view's OpenGL context, which has to be current while they are
  // read and is released right after.
  v.makeCurrent(true);
  auto* contexte = static_cast<HeadlessGlContext*>(v.hdc());
  ASSERT_NE(contexte, nullptr);
  const std::vector<uint8_t> octets = contexte->readPixels();
  v.makeCurrent(false);
  ASSERT_EQ(octets.size(), size_t(kL) * kH * 4);
  // The background is a vertical gradient: a pixel unlike its row's first one is drawn.
  int dessines = 0;
  QImage image(kL, kH, QImage::Format_RGBA8888);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kL; ++x) {
      // Four bytes for each pixel, row after row: x = 5, y = 2 starts at (2 * 320 + 5) * 4 = 2580,
      // and its row's first pixel at 2560.
      const uint8_t* p = &octets[(size_t(y) * kL + size_t(x)) * 4];
      const uint8_t* bord = &octets[size_t(y) * kL * 4];
      // The three colour differences are added up and must exceed 6, so slight variations along a
      // background row do not count as drawing. The bytes are widened to int before subtracting,
      // so a negative difference does not wrap.
      if (std::abs(p[0] - bord[0]) + std::abs(p[1] - bord[1]) + std::abs(p[2] - bord[2]) > 6) ++dessines;
      // OpenGL delivers the bottom row first and QImage stores the top row first, so row 0 goes to
      // row 239.
      image.setPixel(x, kH - 1 - y, qRgba(p[0], p[1], p[2], 255));
    }
  std::filesystem::create_directories(TRIMORA_TEST_WORK_DIR);
  image.save(QString::fromStdString(std::string(TRIMORA_TEST_WORK_DIR) + "/project_open_view.png"), "PNG");
  // One pixel in a hundred, here 768 of 76800, is enough to tell a drawn boat from an empty view.
  EXPECT_GT(dessines, kL * kH / 100) << "drawn pixels";
}

TEST_F(OuvertureProjet, ARotatingSeriesOfTheOpenedProjectWritesAnAnimatedGif) {
  ASSERT_EQ(ouvrir(projet("a.trj")), 0);
  TFormVisuSkeleton& visu = *fenetre().FormVisu();
  // The pause between captures is replaced by nothing, so the series runs without waiting.
  visu.f_pauseCapture = [](int32_t) {};
  visu.SetTailleVue(160, 120);
  const std::filesystem::path dossier = std::filesystem::path(TRIMORA_TEST_WORK_DIR) / "project_open_gif";
  // Results of an earlier run are removed, so the file found below can only come from this one.
  std::filesystem::remove_all(dossier);
  int32_t nbImages = 0, largeur = 0, hauteur = 0;
  bool simple = false;
  // A step of 90 degrees gives 360 / 90 = 4 positions, the number of frames counted at the end.
  visu.SaveScreenShots((dossier / "projet.gif").string(), "gif", false, 0, 0, 40, 120, 200, /*p_rotationStep=*/90,
                       /*p_duration=*/400, 1, /*p_mode=*/1, /*p_jpg=*/false, /*p_gif=*/false, /*p_animatedGif=*/true,
                       90, nbImages, largeur, hauteur, simple);
  // The looping animation is written under the given name with "_loop" added before the extension.
  const std::string boucle = (dossier / "projet_loop.gif").string();
  ASSERT_TRUE(std::filesystem::is_regular_file(boucle));
  QImageReader lecteur(QString::fromStdString(boucle));
  ASSERT_TRUE(lecteur.canRead());
  int images = 0;
  // read() moves on to the next frame and returns a null image after the last one, which ends the
  // loop. The counter goes up after a frame has been checked, so it also gives that frame's number
  // in a failure message.
  for (QImage image = lecteur.read(); !image.isNull(); image = lecteur.read(), ++images) {
    // Not all background: some pixel differs from the top-left one.
    const QRgb fond = image.pixel(0, 0);
    int differents = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != fond) ++differents;
    EXPECT_GT(differents, image.width() * image.height() / 100) << "frame " << images;
  }
  EXPECT_EQ(images, 4);
}

TEST_F(OuvertureProjet, AProjectWithShadowsShowsTheSunWindowWithItsPlace) {
  ASSERT_EQ(ouvrir(projet("a.trj", {.ombres = true, .latitude = "47.5", .longitude = "-3.25"})), 0);
  TFormTrimoraProjectViewer& f = fenetre();
  EXPECT_TRUE(f.TBXItemSunPosParams->isVisible());
  ASSERT_NE(f.f_formSunPosParams, nullptr);
  EXPECT_TRUE(f.f_formSunPosParams->isVisible());
  EXPECT_EQ(f.f_formSunPosParams->EditLatitude->text().toStdString(), "47.5");
  EXPECT_EQ(f.f_formSunPosParams->EditLongitude->text().toStdString(), "-3.25");
  // A project without shadows hides the item and closes the window.
  dialogs.scriptAnswer(mrNo);
  // The scripted mrNo chose "Replace", so the first project's shadows are gone and only the second
  // one's settings count.
  ASSERT_EQ(ouvrir(projet("b.trj")), 0);
  EXPECT_FALSE(f.TBXItemSunPosParams->isVisible());
  EXPECT_FALSE(f.f_formSunPosParams->isVisible());
}

TEST_F(OuvertureProjet, TheRulesItemShowsThePanelFilledFromTheProjectRules) {
  // The last line compares two measurements, and both names have to come out of it, in the order
  // they are written.
  const std::vector<std::string> regles = {"Rules", "v1", "0", "#Measurements", "[Luff]<[Leech]"};
  ASSERT_EQ(ouvrir(projet("a.trj", {.fichierRegles = "/rules/main.mrl", .regles = regles})), 0);
  TFormTrimoraProjectViewer& f = fenetre();
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_filePathGauge, "/rules/main.mrl");
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_nomsPolygoneUsedForGauge.Lines(), (std::vector<std::string>{"[Luff]", "[Leech]"}));
  TFormVisuSkeleton& visu = *f.FormVisu();
  ASSERT_TRUE(visu.TBXItemMRules->isVisible());
  // The action is triggered as a click would do it, and the panel is then expected to be shown and
  // filled.
  visu.TBXItemMRules->trigger();
  EXPECT_FALSE(visu.f_MRulesMasquees);
  ASSERT_EQ(visu.ListBoxGaugeVS->count(), 2);
  // Only part of the row is compared, because it may hold more than the measurement's name.
  EXPECT_NE(visu.ListBoxGaugeVS->item(0)->text().toStdString().find("Luff"), std::string::npos);
  // A project without rules hides the item.
  dialogs.scriptAnswer(mrNo);
  ASSERT_EQ(ouvrir(projet("b.trj")), 0);
  EXPECT_FALSE(visu.TBXItemMRules->isVisible());
  EXPECT_TRUE(visu.f_MRulesMasquees);
}

// The real program started on the offscreen platform with a project as argument, stopped
// once its opening wrote the empty start-up list: it was still running then.
TEST(ProjectOpenProgram, TheProgramOpensTheProjectNamedAsItsArgument) {
  // This test has no fixture, so it registers the boat kinds itself before octetsProjet builds a
  // boat.
  EnregistrerGenresBateau();
  const std::string home = std::string(TRIMORA_TEST_WORK_DIR) + "/project_open_home";
  // A start-up list left by an earlier run would end the script's waiting loop at once, so the
  // home folder is made anew.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  // The space and the capitals check that the path reaches the program as one argument and is
  // still recognised as a project.
  const std::string chemin = home + "/Boat Project.TRJ";
  ecrireOctets(chemin, octetsProjet({}));
  const std::string ftl = home + "/config/trimora-viewer/ftl.dat";
  // Waits for the start-up list (30 s at most, the machine may be busy), then stops the
  // program: 124 when it was still running.
  const std::string script =
      "\"$0\" \"$1\" > /dev/null 2>&1 & p=$!; i=0; "
      "while [ ! -e \"$2\" ] && [ $i -lt 300 ] && kill -0 $p 2>/dev/null; do sleep 0.1; i=$((i+1)); done; "
      "sleep 0.5; if kill -0 $p 2>/dev/null; then kill -TERM $p; wait $p; exit 124; fi; exit 1";
  // The three words after the script become its $0, $1 and $2: the program, the project and the
  // list to wait for. The paths stand in single quotes, so they must not contain one.
  // XDG_CONFIG_HOME sends the settings to the folder where ftl was expected above.
  const std::string commande = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME='" + home +
                               "' XDG_CONFIG_HOME='" + home + "/config' sh -c '" + script + "' '" +
                               TRIMORA_VIEWER_EXE + "' '" + chemin + "' '" + ftl + "'";
  const int brut = std::system(commande.c_str());
  // system() returns a wait status, not an exit code, so it is decoded first. A shell ended by a
  // signal gives -1, and a program that stopped by itself makes the script return 1; neither
  // passes for 124.
  EXPECT_EQ(WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, 124);
  EXPECT_EQ(lireTexte(ftl), "\r\n");
}

TEST_F(OuvertureProjet, AMissingFileOrAnotherExtensionOnTheCommandLineOpensNothingAndSaysSo) {
  const std::string texte = folder.write("projets/notes.txt", "x");
  const std::string absent = folder / "projets/absent.trj";
  // A folder with a project's extension exists but cannot be read as a file, which has to give
  // another message than a missing path.
  std::filesystem::create_directories(folder / "projets/dossier.trj");
  const std::string dossier = folder / "projets/dossier.trj";
  const std::vector<std::pair<std::string, std::string>> cas = {
      {absent, "The file \"" + absent + "\" given on the command line does not exist."},
      {dossier, "The file \"" + dossier + "\" given on the command line cannot be read."},
      {texte, "The file \"" + texte +
                  "\" given on the command line is neither a project (.trj, .trja) nor order data (.xsc, .xml, .xelv)."},
  };
  for (const auto& [argument, message] : cas) {
    dialogs.clear();
    fenetre().f_arguments = {argument};
    // The timer's handler is called directly, so the case is over when the call returns and no
    // event loop is needed.
    fenetre().TimerFileLoadingTimer();
    EXPECT_EQ(fenetre().f_document.Projet(), nullptr) << argument;
    ASSERT_EQ(dialogs.entries().size(), 1u) << argument;
    EXPECT_EQ(dialogs.entries()[0].text, message);
  }
  // "batch" names no file: the polling process says nothing about it.
  dialogs.clear();
  fenetre().f_modeBatch = 0;
  fenetre().f_arguments = {"batch"};
  fenetre().TimerFileLoadingTimer();
  EXPECT_TRUE(dialogs.entries().empty());
  fenetre().f_modeBatch = -1;
}

// The project may be named by a list in the settings folder or by one in the program's folder. The
// cases cover each alone, both together and names that must not open.
TEST_F(OuvertureProjet, TheStartUpListOpensTheProjectItNames) {
  const std::string a = projet("a.trj"), b = projet("b.trj");
  const std::string texte = folder.write("projets/c.txt", "x");
  const std::string documents = DossierReglages() + "/ftl.dat";
  const std::string programme = DossierProgramme() + "/ftl.dat";
  struct Cas {
    std::optional<std::string> documents, programme;
    std::string ouvert;
  };
  // With both lists present the one in the settings folder wins. The last case has two spaces
  // after the name; they are kept as part of it, so no such project is found.
  const std::vector<Cas> cas = {
      {a + "\r\n", std::nullopt, a},
      {std::nullopt, b + "\r\n", b},
      {a + "\r\n", b + "\r\n", a},
      {texte + "\r\n", std::nullopt, ""},
      {folder / "projets/absent.trj\r\n", std::nullopt, ""},
      {a + "  \r\n", std::nullopt, ""},
  };
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(i);
    // Both lists go before each case: the case before may have left its own, and an opening
    // rewrites the list.
    std::filesystem::remove(documents);
    std::filesystem::remove(programme);
    // folder.write() takes a path relative to the test folder, so the absolute path is converted
    // first.
    if (cas[i].documents) folder.write(std::filesystem::relative(documents, folder.path()).string(), *cas[i].documents);
    if (cas[i].programme) folder.write(std::filesystem::relative(programme, folder.path()).string(), *cas[i].programme);
    fermerProjet();
    fenetre().f_arguments.clear();
    fenetre().TimerFileLoadingTimer();
    EXPECT_EQ(fenetre().f_document.Projet() != nullptr ? fenetre().f_document.NomFichierProjet() : "", cas[i].ouvert);
  }
}

TEST_F(OuvertureProjet, AnUnreadableStartUpListOpensNothing) {
  const std::string documents = DossierReglages() + "/ftl.dat";
  std::filesystem::create_directories(documents);  // a folder in the file's place
  // Something exists at the list's path but cannot be read as text. That has to count as no list
  // at all, without a message.
  fenetre().TimerFileLoadingTimer();
  EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(OuvertureProjet, DocFolderBesideTheProgramMovesTheStartUpList) {
  const std::string ailleurs = folder / "ailleurs";
  std::filesystem::create_directories(ailleurs);
  // The first line of this file names the folder that replaces the usual one; the list is then
  // expected in its "TrimoraViewer" subfolder.
  folder.write("bin/DocFolder.txt", ailleurs + "\r\n");
  const std::string chemin = projet("a.trj");
  ASSERT_EQ(ouvrir(chemin), 0);
  EXPECT_EQ(lireTexte(ailleurs + "/TrimoraViewer/ftl.dat"), "\r\n");
}

// ---- Add or replace

TEST_F(OuvertureProjet, ASecondProjectAsksAddOrReplaceAndAddingKeepsBoth) {
  const std::string a = projet("a.trj", {.voiles = {"MAIN"}}), b = projet("b.trj", {.voiles = {"JIB"}});
  ASSERT_EQ(ouvrir(a), 0);
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_FALSE(fenetre().TBXSubmenuItemProjectSelected->menuAction()->isVisible());
  dialogs.scriptAnswer(mrYes);
  ASSERT_EQ(ouvrir(b), 0);
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].text, "Add project to current one or replace the current one?");
  EXPECT_EQ(dialogs.entries()[0].items, (std::vector<std::string>{"Add project", "Replace"}));
  EXPECT_TRUE(fenetre().TBXSubmenuItemProjectSelected->menuAction()->isVisible());
  // Added sails come after those already there, so the first project's sails keep their positions.
  EXPECT_EQ(identsVoiles(), (std::vector<std::string>{"MAIN", "JIB"}));
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 2);
  // "Projects" names the selected (the added) project by its file.
  EXPECT_EQ(fenetre().TBXSubmenuItemProjectSelected->title().toStdString(), "b.trj");

  dialogs.clear();
  dialogs.scriptAnswer(mrNo);
  // The two together were never saved: replacing them asks first ("Close without saving").
  dialogs.scriptAnswer(mrYes);
  // The two scripted answers are used in order: "Replace" for the first question, then closing
  // without saving for the second.
  ASSERT_EQ(ouvrir(a), 0);
  EXPECT_EQ(dialogs.entries().back().caption, "File not saved");
  EXPECT_EQ(identsVoiles(), std::vector<std::string>{"MAIN"});
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 1);
}

// The first project has a sail but nothing in its rig, and that is enough for the second to take
// its place without asking. Only "JIB" is left, so nothing was merged.
TEST_F(OuvertureProjet, AProjectWhoseRigIsEmptyIsReplacedWithoutAQuestion) {
  ASSERT_EQ(ouvrir(projet("a.trj", {.avecRig = false})), 0);
  ASSERT_EQ(ouvrir(projet("b.trj", {.voiles = {"JIB"}})), 0);
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_EQ(identsVoiles(), std::vector<std::string>{"JIB"});
}

// ---- Password and lock

TEST_F(OuvertureProjet, AWrongPasswordLocksOpeningForTwoSecondsThenFour) {
  const std::string protege = projet("p.trj", {.motDePasse = "s3cret"});
  const std::string autre = projet("o.trj");
  // A value that ouvrir() does not return in these tests, so the check below also fails if the
  // hook was not reached.
  int32_t pendantVerrou = -99;
  pendantAttente = [&](int64_t p_depuis) {
    // Halfway through the two-second lock another project is tried. It has no password, so a
    // result of 2 shows that the lock stops openings in general. The wait has to step exactly onto
    // 1000 for this to run.
    if (p_depuis == 1000) pendantVerrou = ouvrir(autre);
  };
  reponsesMotDePasse = {"wrong"};
  // The call returns only when the lock has run out, which is why the lock can be checked as
  // lifted just below without further waiting.
  EXPECT_EQ(ouvrir(protege), 2);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Invalid password. Please contact your designer."});
  EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
  EXPECT_EQ(pendantVerrou, 2);
  EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
  EXPECT_FALSE(fenetre().f_document.VerrouMotDePasse());
  reponsesMotDePasse = {"wrong too"};
  EXPECT_EQ(ouvrir(protege), 2);
  // The second refusal in a row doubles the wait from 2000 to 4000 ms.
  EXPECT_EQ(attentes, (std::vector<int64_t>{2000, 4000}));
  // A right one opens and the next lock is back to two seconds.
  reponsesMotDePasse = {"s3cret", "wrong"};
  // This takes "s3cret" from the queue and leaves "wrong" for the next opening. The success in
  // between is what sets the wait back to 2000.
  EXPECT_EQ(ouvrir(protege), 0);
  ASSERT_NE(fenetre().f_document.Projet(), nullptr);
  EXPECT_EQ(ouvrir(protege), 2);
  EXPECT_EQ(attentes, (std::vector<int64_t>{2000, 4000, 2000}));
}

TEST_F(OuvertureProjet, CancellingThePasswordShowsTheMessageWithoutALock) {
  reponsesMotDePasse = {std::nullopt};
  EXPECT_EQ(ouvrir(projet("p.trj", {.motDePasse = "s3cret"})), 2);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Invalid password. Please contact your designer."});
  EXPECT_FALSE(fenetre().f_document.VerrouMotDePasse());
  EXPECT_TRUE(attentes.empty());
  // The fake clock did not move, so nothing waited at all, not even for a step shorter than a
  // lock.
  EXPECT_EQ(horloge, 0);
}

TEST_F(OuvertureProjet, ManyWrongPasswordsNeverLockBeyondTheCap) {
  const std::string protege = projet("p.trj", {.motDePasse = "s3cret"});
  // Doubling without a limit would soon overflow: from 2000 ms, the 21st lock would be 2097152000
  // and the 22nd 4194304000, more than a 32-bit integer holds.
  for (int i = 0; i < 40; ++i) {
    reponsesMotDePasse = {"wrong"};
    EXPECT_EQ(ouvrir(protege), 2);
    EXPECT_FALSE(fenetre().f_document.VerrouMotDePasse());
    EXPECT_LE(fenetre().TimerWrongPass->interval(), t_documentProjet::kVerrouMaxMs);
  }
  ASSERT_EQ(attentes.size(), 40u);
  // The last wait equals the cap, so the doubling does reach it and does not stop somewhere below.
  EXPECT_EQ(attentes.back(), t_documentProjet::kVerrouMaxMs);
  for (int64_t a : attentes) EXPECT_LE(a, t_documentProjet::kVerrouMaxMs);
}

TEST_F(OuvertureProjet, AnAdditionRefusedByItsPasswordLeavesTheOpenProjectAsItWas) {
  ASSERT_EQ(ouvrir(projet("a.trj")), 0);
  // The address is kept to show afterwards that the very same project object is still open, not
  // one loaded again with equal content.
  t_TrimoraViewerProject* avant = fenetre().f_document.Projet();
  // The mark is set by hand so that the test can tell whether the refused addition cleared it.
  fenetre().f_document.MarquerModifie();
  dialogs.scriptAnswer(mrYes);
  reponsesMotDePasse = {std::nullopt};
  EXPECT_EQ(ouvrir(projet("p.trj", {.voiles = {"JIB"}, .motDePasse = "s3cret"})), 2);
  EXPECT_EQ(fenetre().f_document.Projet(), avant);
  EXPECT_EQ(identsVoiles(), std::vector<std::string>{"MAIN"});
  EXPECT_TRUE(fenetre().f_document.ProjetMarqueModifie());
  EXPECT_EQ(fenetre().FormVisu()->GetBateau(), fenetre().f_document.GetBateauCourant());
}

// ---- Results

TEST_F(OuvertureProjet, ANewerFileNamesBothStampsAndIsRememberedForTheUpdate) {
  int miseAJour = 0;
  // The update is replaced by a counter, so nothing is launched and a second call would be
  // noticed.
  fenetre().f_services.f_lancerMiseAJour = [&] { ++miseAJour; };
  const std::string chemin = projet("neuf.trj", {.version = "26112025"});
  EXPECT_EQ(ouvrir(chemin), -1);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                 "Your version of Trimora-Viewer is too old to read this file \"neuf.trj\"... (File:26112025; "
                                 "TrmViewer:25112025).\r\nPlease, update your version of Trimora-Viewer and reload "
                                 "your file."});
  EXPECT_EQ(dialogs.entries()[0].caption, "Error");
  // Unlike after a success, the list keeps the file's name, so the next start can open it again.
  EXPECT_EQ(ftl(), chemin + "\r\n");
  EXPECT_EQ(miseAJour, 1);
  EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
}

TEST_F(OuvertureProjet, DamagedFilesAreRefusedOnReplaceAndLeaveAnAddedToProjectUntouched) {
  const std::vector<uint8_t> bon = octetsProjet({});
  std::vector<uint8_t> hasard(4096);
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 graine(146);
  for (uint8_t& o : hasard) o = uint8_t(graine());
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> fichiers = {
      {"vide.trj", {}},
      {"hasard.trj", hasard},
      {"moitie.trj", std::vector<uint8_t>(bon.begin(), bon.begin() + std::ptrdiff_t(bon.size() / 2))},
  };
  // Each file is tried twice: with no project open, where none may appear, and over an open one,
  // which must survive unchanged.
  for (const auto& [nom, octets] : fichiers) {
    SCOPED_TRACE(nom);
    const std::string chemin = folder / ("projets/" + nom);
    ecrireOctets(chemin, octets);
    // Replace: no project afterwards.
    dialogs.clear();
    fermerProjet();
    // Any result but 0 will do here; it is the message that is compared exactly.
    EXPECT_NE(ouvrir(chemin), 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{invalide(nom)});
    EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
    // Add: the open project stays as it was.
    ASSERT_EQ(ouvrir(projet("a.trj")), 0);
    t_TrimoraViewerProject* ouvert = fenetre().f_document.Projet();
    // Changed straight in memory and in no file, so it would be lost if the project were closed or
    // loaded again.
    fenetre().f_document.Projet()->f_commentaire = "unsaved change";
    dialogs.clear();
    dialogs.scriptAnswer(mrYes);
    EXPECT_NE(ouvrir(chemin), 0);
    EXPECT_EQ(fenetre().f_document.Projet(), ouvert);
    EXPECT_EQ(fenetre().f_document.Projet()->f_commentaire, "unsaved change");
    EXPECT_EQ(identsVoiles(), std::vector<std::string>{"MAIN"});
    EXPECT_EQ(dialogs.texts().back(), invalide(nom));
    // The file was refused before the question about the open project.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{invalide(nom)});
  }
}

// ---- Drops

TEST_F(OuvertureProjet, DroppedFilesGoToTheirHandlerByExtension) {
  std::vector<std::string> materiaux, dessins;
  // The material and drawing handlers are replaced by recorders, so the test sees which files
  // reach them without any of these being read.
  fenetre().f_services.f_chargerCarteMateriaux = [&](const std::string& f) { materiaux.push_back(f); };
  fenetre().f_services.f_importerDxfDansBateau = [&](t_bateau&, const std::string& f, t_parametresImportDxf&) {
    dessins.push_back(f);
  };
  const std::string a = projet("a.TRJ", {.afficherRapport = true}), b = projet("b.trja", {.afficherRapport = true});
  // One byte of content is enough, because the extension decides where a file goes.
  auto fichier = [&](const std::string& nom) { return folder.write("depot/" + nom, "x"); };
  TFormTrimoraProjectViewer& f = fenetre();

  f.DeposerFichiers({a});
  EXPECT_EQ(f.f_document.NomFichierProjet(), a);
  dialogs.scriptAnswer(mrNo);  // replace
  f.DeposerFichiers({b});
  EXPECT_EQ(f.f_document.NomFichierProjet(), b);
  const std::string tqv = fichier("c.tqv");
  // The content is no valid production-details file, but its path is expected to be remembered as
  // the last opened one.
  f.DeposerFichiers({tqv});
  EXPECT_EQ(config().Paths.LastOpenedFile, tqv);
  const std::string mru = fichier("e.mru");
  f.DeposerFichiers({mru});
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_filePathGauge, mru);
  const std::string trx = fichier("f.trx");
  f.DeposerFichiers({trx});
  EXPECT_EQ(materiaux, std::vector<std::string>{trx});
  dialogs.clear();
  f.DeposerFichiers({fichier("g.xsc")});
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error! Excel file for automatic process not defined."});
  dialogs.clear();
  dialogs.scriptAnswer(mrNo);
  const std::string dxf = fichier("h.dxf");
  f.DeposerFichiers({dxf});
  EXPECT_EQ(dessins, std::vector<std::string>{dxf});
  dialogs.clear();
  // An unknown extension and a folder are skipped in silence; the two counts below show that they
  // did not reach another handler either.
  f.DeposerFichiers({fichier("i.doc"), folder / "depot"});
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_EQ(materiaux.size(), 1u);
  EXPECT_EQ(dessins.size(), 1u);
}

TEST_F(OuvertureProjet, FilesDroppedOnTheMainWindowOrTheThreeDViewOpen) {
  const std::string a = projet("a.trj"), b = projet("b.trj", {.voiles = {"JIB"}});
  TFormTrimoraProjectViewer& f = fenetre();
  QMimeData donnees;
  donnees.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
  QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  // Qt offers a drop only to a widget that accepted the drag before it, so the acceptance is
  // checked first. sendEvent() runs the handler before it returns.
  QCoreApplication::sendEvent(&f, &entree);
  EXPECT_TRUE(entree.isAccepted());
  QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &depot);
  EXPECT_EQ(f.f_document.NomFichierProjet(), a);
  // The 3D view window hands its drops to the main window.
  dialogs.scriptAnswer(mrNo);
  f.FormVisu()->DeposerFichiers({b});
  EXPECT_EQ(f.f_document.NomFichierProjet(), b);
  EXPECT_EQ(identsVoiles(), std::vector<std::string>{"JIB"});
}

TEST_F(OuvertureProjet, TheSectionsWindowGetsTheOpenedSails) {
  ASSERT_EQ(ouvrir(projet("a.trj", {.voiles = {"MAIN", "JIB"}})), 0);
  TFormTrimoraProjectViewer& f = fenetre();
  TFormVisuSection* sections = FormVisuSection();
  ASSERT_NE(sections, nullptr);
  // The addresses are compared: the sections window looks at the boat's own list, not at a copy
  // that could fall behind.
  ASSERT_EQ(sections->listeVoileSk(), &f.f_document.GetBateauCourant()->liste_voiles());
  EXPECT_EQ(sections->listeVoileSk()->Count(), 2);
  EXPECT_EQ(sections->VoileSk(), f.f_document.GetVoileCourante());
  QAction* parametres = f.FormVisu()->TBXSubmenuSections->findChild<QAction*>("TBXSubmenuSectionsParameters");
  ASSERT_NE(parametres, nullptr);
  parametres->trigger();
  EXPECT_TRUE(sections->isVisible());
}

TEST_F(OuvertureProjet, ClosingTheWindowEndsALockWait) {
  pendantAttente = [this](int64_t p_depuis) {
    // Closes the window 500 ms into a lock of two seconds. The clock must then stand still at 500,
    // and no completed lock is recorded.
    if (p_depuis == 500) fenetre().close();
  };
  reponsesMotDePasse = {"wrong"};
  EXPECT_EQ(ouvrir(projet("p.trj", {.motDePasse = "s3cret"})), 2);
  EXPECT_EQ(horloge, 500);
  EXPECT_TRUE(attentes.empty());
}

TEST_F(OuvertureProjet, APictureBecomesTheBackgroundOnlyWhenTheLibraryUsesTheProjectBackground) {
  const std::string jpg = folder / "depot/d.JPG";
  std::filesystem::create_directories(folder / "depot");
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Qt writes a real picture here, because this file has to be decoded. Its extension is in
  // capitals on purpose.
  ASSERT_TRUE(image.save(QString::fromStdString(jpg), "JPG"));
  TVisionneuse3D& v = fenetre().FormVisu()->Visionneuse3DSkeleton();
  // The first setting is handed back with its current value, so only the second one changes
  // between the two drops of the same picture.
  fenetre().f_document.DefinirUtilisationLogoFond(fenetre().f_document.SailSpecUtiliseLogoProjet(), false);
  fenetre().DeposerFichiers({jpg});
  EXPECT_FALSE(v.HasBackGroundBitmap());
  fenetre().f_document.DefinirUtilisationLogoFond(fenetre().f_document.SailSpecUtiliseLogoProjet(), true);
  fenetre().DeposerFichiers({jpg});
  EXPECT_TRUE(v.HasBackGroundBitmap());
}

TEST_F(OuvertureProjet, ADropWhileLockedCallsNothing) {
  int materiaux = 0;
  fenetre().f_services.f_chargerCarteMateriaux = [&](const std::string&) { ++materiaux; };
  const std::string a = projet("a.trj");
  // The lock is set directly, without a wrong password, and is lifted again after the drop. The
  // material file shows that it holds back more than projects.
  fenetre().f_document.VerrouillerOuverture();
  fenetre().DeposerFichiers({a, folder.write("depot/f.trx", "x")});
  fenetre().f_document.LeverVerrouMotDePasse();
  EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
  EXPECT_EQ(materiaux, 0);
}

TEST_F(OuvertureProjet, AnErrorOpeningOneDroppedProjectIsShownAndTheNextFileIsHandled) {
  // An exception replaces the password dialog. It must stop this one file only, so the unprotected
  // project after it still has to open.
  fenetre().f_document.f_demanderMotDePasse = [](std::string&) -> bool { throw std::runtime_error("dialog failed"); };
  const std::string protege = projet("p.trj", {.motDePasse = "s3cret"}), suivant = projet("s.trj");
  fenetre().DeposerFichiers({protege, suivant});
  ASSERT_GE(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].caption, "Error");
  EXPECT_EQ(dialogs.entries()[0].text, "Error during file loading");
  EXPECT_EQ(fenetre().f_document.NomFichierProjet(), suivant);
  ASSERT_NE(fenetre().f_document.Projet(), nullptr);
  // The first project is protected and the second is not, so this tells which of them is open.
  EXPECT_FALSE(fenetre().f_document.Projet()->f_protegeParMotDePasse);
}

TEST_F(OuvertureProjet, ThreeDroppedDrawingsAskForSharedSettingsOnceAtTheSecond) {
  std::vector<double> echelles;
  fenetre().f_services.f_importerDxfDansBateau = [&](t_bateau&, const std::string&, t_parametresImportDxf& p) {
    echelles.push_back(p.echelle);
    EXPECT_FALSE(p.pointsAttache);
    EXPECT_FALSE(p.cables);
    EXPECT_TRUE(p.simplifier);
  };
  std::vector<std::string> fichiers;
  for (const char* nom : {"a.dxf", "b.dxf", "c.dxf"}) fichiers.push_back(folder.write(std::string("dxf/") + nom, "0\r\nEOF\r\n"));
  dialogs.scriptAnswer(mrYes);
  fenetre().DeposerFichiers(fichiers);
  // One question for three files: the first is imported without it, and the answer given at the
  // second also covers the third.
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Use same settings for all the files to load?"});
  EXPECT_EQ(echelles, (std::vector<double>{1.0, 1.0, 1.0}));
  // The fake imports no element: no drawing is recorded as loaded.
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 0);
}

// ---- Production-details values

class ValeursProduction : public OuvertureProjet {
protected:
  // A ".tqv" of the given sails, from the open project's sail values; p_formatDifferent
  // gives each set production details where the sail has none, and none where it has.
  std::string ecrireTqv(const std::string& p_nom, const std::vector<std::string>& p_idents,
                        bool p_formatDifferent = false) {
    TMemoryStream flux;
    t_TQVStreamWriter ecrivain(&flux, t_TQVFileDescriptor());
    t_bateau* b = fenetre().f_document.GetBateauCourant();
    for (size_t i = 0; i < p_idents.size(); ++i) {
      std::unique_ptr<t_proprietesPartielVoile> jeu;
      // Names and sails are matched by position, not by name: for {"MAIN", "GEN", "JIB"} the set
      // called "GEN" takes the values of the second sail, "JIB". Without a boat, or with more
      // names than sails, v is null and an empty set is written.
      t_VoileSk* v = b && int32_t(i) < b->liste_voiles().Count() ? b->liste_voiles().get_voileSk(int32_t(i)) : nullptr;
      if (v && v->ProprietesVoile())
        jeu = std::make_unique<t_proprietesPartielVoile>(p_idents[i], *v->ProprietesVoile());
      else
        jeu = std::make_unique<t_proprietesPartielVoile>();
      jeu->f_identificateur = p_idents[i];
      // Gives each set a value of its own, so a test can see whether the file was loaded and into
      // which sail.
      jeu->f_FabSheet_Customer = "Customer " + p_idents[i];
      if (p_formatDifferent) {
        if (jeu->f_SailProductionDetails)
          jeu->f_SailProductionDetails.reset();
        else
          jeu->f_SailProductionDetails = NewProductionDetails();
      }
      ecrivain.Add(std::move(jeu));
    }
    // The sets are collected first and written together, so this comes once, after the last Add.
    ecrivain.WriteToStream();
    const std::string chemin = folder / ("projets/" + p_nom);
    flux.SaveToFile(chemin);
    return chemin;
  }
};

TEST_F(ValeursProduction, ChecksTheVizadBeforeLoadingAndSaysWhatWasLoaded) {
  ASSERT_EQ(ouvrir(projet("x.trj", {.voiles = {"MAIN", "JIB", "GEN"}, .afficherRapport = true})), 0);
  TFormTrimoraProjectViewer& f = fenetre();
  const std::string absent = folder / "projets/absent.tqv";
  f.ChargerFichierTQV(absent);
  EXPECT_EQ(dialogs.texts().back(), "Cannot open file:\"" + absent + "\".");

  // Two sets for three sails: the count is compared before the names, so the message speaks of
  // numbers although the two names match.
  f.ChargerFichierTQV(ecrireTqv("deux.tqv", {"MAIN", "JIB"}));
  EXPECT_EQ(dialogs.texts().back(),
            "Vizad count from tqv and loaded project are not the same.\r\nNumber of vizad in project: 3.\r\nNumber of "
            "vizad in tqv file: 2.\r\nLoading is canceled.");
  // The same three names in another order are refused, so names are compared position by position.
  f.ChargerFichierTQV(ecrireTqv("noms.tqv", {"MAIN", "GEN", "JIB"}));
  EXPECT_EQ(dialogs.texts().back(), "Vizad from tqv and loaded project have different names.\r\nLoading is cancelled.");
  f.ChargerFichierTQV(ecrireTqv("format.tqv", {"MAIN", "JIB", "GEN"}, /*p_formatDifferent=*/true));
  EXPECT_EQ(dialogs.texts().back(),
            "Vizad from tqv and loaded project have different production details format.\r\nLoading is cancelled.");
  t_VoileSk* main = f.f_document.GetBateauCourant()->liste_voiles().get_voileSk(0);
  ASSERT_NE(main->ProprietesVoile(), nullptr);
  // Still empty after three refused files, so a refusal loads nothing, not even for the sail whose
  // name matched.
  EXPECT_EQ(main->ProprietesVoile()->f_FabSheet_Customer, "");

  f.ChargerFichierTQV(ecrireTqv("x.tqv", {"MAIN", "JIB", "GEN"}));
  EXPECT_EQ(dialogs.texts().back(), "Production details values loaded successfully!\r\n(from file: \"x.tqv\")");
  // The sail pointer was taken before loading and still shows the new value, so the values are
  // written into the existing sail.
  EXPECT_EQ(main->ProprietesVoile()->f_FabSheet_Customer, "Customer MAIN");
}

TEST_F(ValeursProduction, TheAssociatedFileIsOfferedOnlyWhenItLiesBesideTheProject) {
  const std::string seul = projet("seul.trj", {.afficherRapport = true});
  ASSERT_EQ(ouvrir(seul, /*p_demanderTqv=*/true), 0);
  EXPECT_TRUE(dialogs.entries().empty());
  // Written while the first project is open, because ecrireTqv takes its values from the open
  // project's sails; the project is closed only afterwards.
  ecrireTqv("x.tqv", {"MAIN"});
  fermerProjet();
  const std::string x = projet("x.trj", {.avecRig = false, .afficherRapport = true});
  dialogs.scriptAnswer(mrNo);
  ASSERT_EQ(ouvrir(x, /*p_demanderTqv=*/true), 0);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"A production details file (\"x.tqv\") associated to this "
                                                      "project has been found.\rDo you want to load it?"});
}

// ---- Online opening

TEST_F(OuvertureProjet, OnlineOpeningChecksTheServerAndTheFile) {
  PublisherTest::Etat etat;
  std::vector<uint8_t> octets;
  bool ouverte = true;
  // The variables are captured by reference, so each click builds a publisher with their values at
  // that moment and the test need not set the factory again.
  fenetre().f_services.f_creerPublisher = [&]() -> std::unique_ptr<t_interfacePublisher> {
    return std::make_unique<PublisherTest>(etat, ouverte, "serveur.trj", octets);
  };
  TFormTrimoraProjectViewer& f = fenetre();
  f.f_services.f_ouvrirReglagesConnexion = [] {};  // the setup window has its own tests
  // Invalid addresses: "No" stops; "Yes" with an address still invalid says so.
  for (const char* adresse : {"", "ftp://x"}) {
    config().BrevixConnection.ServerURL = adresse;
    dialogs.clear();
    dialogs.scriptAnswer(mrNo);
    f.TBXItemOpenProjectOnlineClick();
    EXPECT_EQ(dialogs.texts().size(), 1u) << adresse;
    dialogs.clear();
    dialogs.scriptAnswer(mrYes);
    f.TBXItemOpenProjectOnlineClick();
    EXPECT_EQ(dialogs.texts().back(), "Error: your server URL is not valid.") << adresse;
  }
  // No order window was prepared for the invalid addresses, whichever answer was given.
  EXPECT_EQ(etat.initialisations, 0);
  // A valid address in capitals; the server's error text in a small stream.
  config().BrevixConnection.ServerURL = "HTTPS://host";
  const std::string erreur = "fopen: failed to open stream: No such file or directory";
  octets.assign(erreur.begin(), erreur.end());
  // The text has 55 characters and is filled up with spaces to 60, so the server's message is
  // followed by padding and must still be recognised.
  octets.resize(60, ' ');
  dialogs.clear();
  f.TBXItemOpenProjectOnlineClick();
  EXPECT_EQ(etat.mode, "open");
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error. The file was not found on the server!"});
  // A real project: opened, without the production-details question.
  octets = octetsProjet({.afficherRapport = true});
  // A file that would count as associated lies ready beside the name, so the absence of a question
  // below means something.
  ecrireOctets(folder / "serveur.tqv", {});
  dialogs.clear();
  f.TBXItemOpenProjectOnlineClick();
  EXPECT_TRUE(dialogs.entries().empty());
  ASSERT_NE(f.f_document.Projet(), nullptr);
  EXPECT_EQ(f.f_document.NomFichierProjet(), "serveur.trj");
  // No order opened but a file name: the server refused it.
  ouverte = false;
  // The publisher still gives a file name but reports no opened order, and that combination is
  // what counts as an error from the server.
  f.TBXItemOpenProjectOnlineClick();
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error opening file from server."});
}

TEST(ProjectOpenServerAddress, OnlyHttpAndHttpsInAnyCaseAreValid) {
  const std::vector<std::pair<std::string, bool>> cas = {
      {"", false}, {"ftp://x", false}, {"http://h", true}, {"HTTPS://host", true}, {"httpx://h", false}};
  for (const auto& [adresse, valide] : cas) EXPECT_EQ(AdresseServeurValide(adresse), valide) << adresse;
}

// ---- The current sail, its rules and the loaded projects

TEST_F(OuvertureProjet, TheVizadCaptionFollowsTheCurrentSail) {
  TFormTrimoraProjectViewer& f = fenetre();
  // Three states are told apart: no project, where the menu is disabled; a current sail, whose
  // name is shown; and a project with no current sail, where the menu stays usable so that one can
  // be chosen.
  f.MajCaptionVizad();
  EXPECT_EQ(f.TBXSubmenuItemSailSelected->title().toStdString(), "No sail");
  EXPECT_FALSE(f.TBXSubmenuItemSailSelected->menuAction()->isEnabled());
  EXPECT_FALSE(f.TBXItemEditCurrentSail->isEnabled());
  ASSERT_EQ(ouvrir(projet("a.trj")), 0);
  EXPECT_EQ(f.TBXSubmenuItemSailSelected->title().toStdString(), "MAIN");
  // Without agent mode "Edit..." is hidden, which disables it.
  EXPECT_FALSE(f.TBXItemEditCurrentSail->isVisible());
  f.SetVoileCourante(nullptr, false);
  EXPECT_EQ(f.TBXSubmenuItemSailSelected->title().toStdString(), "Select sail");
  EXPECT_TRUE(f.TBXSubmenuItemSailSelected->menuAction()->isEnabled());
  EXPECT_FALSE(f.TBXItemEditCurrentSail->isEnabled());
}

TEST_F(OuvertureProjet, RulesComeFromTheProjectCopyThenTheLibraryThenTheFile) {
  const std::string fichier = folder.write("regles/r.mru", "Rules\r\nv1\r\n0\r\n#Measurements\r\n[Luff]\r\n");
  TFormTrimoraProjectViewer& f = fenetre();
  ASSERT_EQ(ouvrir(projet("a.trj")), 0);
  TFormVisuSkeleton& visu = *f.FormVisu();
  // The panel is switched to visible first, because the test also reads the rows it is filled
  // with.
  visu.f_MRulesMasquees = false;
  // None anywhere but the file: read from it; no file: empty rules.
  f.ChargerMRules(fichier);
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_filePathGauge, fichier);
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_nomsPolygoneUsedForGauge.Lines(), std::vector<std::string>{"[Luff]"});
  EXPECT_EQ(visu.ListBoxGaugeVS->count(), 1);
  // Rules read from a file are used but not copied into the project, unlike those from the library
  // further down.
  EXPECT_EQ(f.f_document.Projet()->f_nomsReglesMesure.Count(), 0);
  // The path of a missing file is still recorded, and the earlier "[Luff]" has to disappear so
  // that the old rules do not stay in force.
  f.ChargerMRules(folder / "regles/absent.mru");
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_filePathGauge, folder / "regles/absent.mru");
  EXPECT_EQ(f.f_document.GetGaugeParameters()->f_nomsPolygoneUsedForGauge.Count(), 0);
  // The panel is refilled: its empty form.
  ASSERT_EQ(visu.ListBoxGaugeVS->count(), 1);
  EXPECT_EQ(visu.ListBoxGaugeVS->item(0)->text().toStdString(), "--");
  // The library's list is copied into the project, then the copy is used; list names are
  // compared exactly.
  f.f_document.StreamBibliotheque()->SetBytes(testsupport::LibraryContainer({}, {{"lib.mru", {"from library"}}}));
  // Differs from the library's "lib.mru" in case only; nothing is found, so nothing is copied.
  f.ChargerMRules("LIB.mru");
  EXPECT_EQ(f.f_document.Projet()->f_nomsReglesMesure.Count(), 0);
  f.ChargerMRules("lib.mru");
  ASSERT_EQ(f.f_document.Projet()->f_nomsReglesMesure.Count(), 1);
  EXPECT_EQ(f.f_document.Projet()->f_nomsReglesMesure[0], "lib.mru");
  EXPECT_EQ(f.f_document.Projet()->f_textesReglesMesure[0]->Strings(0), "from library");
  f.f_document.StreamBibliotheque()->SetBytes(testsupport::LibraryContainer({}, {{"lib.mru", {"changed"}}}));
  // The library now has another text, but the project's copy is looked at first. The old text
  // therefore stays, and the list does not grow to two.
  f.ChargerMRules("lib.mru");
  EXPECT_EQ(f.f_document.Projet()->f_nomsReglesMesure.Count(), 1);
  EXPECT_EQ(f.f_document.Projet()->f_textesReglesMesure[0]->Strings(0), "from library");
}

TEST_F(OuvertureProjet, TheSideWindowItemsFollowTheLoadedProjects) {
  TFormTrimoraProjectViewer& f = fenetre();
  ASSERT_EQ(ouvrir(projet("a.trj")), 0);
  t_TrimoraViewerProject& p = *f.f_document.Projet();
  // preparer gives the open project the one thing that should make item appear.
  struct Cas {
    const char* quoi;
    std::function<void()> preparer;
    QAction* item;
  };
  // Every case adds to the same project and nothing is taken back in between, so each item must
  // depend on its own content only. The picture is the smallest possible, one pixel of four bytes.
  const std::vector<Cas> cas = {
      {"chart", [&] { p.f_sailChart = std::make_unique<t_SailChart>(); p.f_sailChart->ajouter(std::make_unique<t_ZoneSailChart>()); },
       f.TBXItemSailChart},
      {"picture", [&] { p.f_image.Width = p.f_image.Height = 1; p.f_image.Pixels.assign(4, 255); }, f.TBXItemShowAssociatedPicture},
      {"text", [&] { p.f_texteHTML.Add("<p>x</p>"); }, f.TBXItemShowAssociatedText},
      {"rig edition", [&] { p.f_autoriserEditionGreement = true; }, f.TBXItemRigStructure},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    // The items are refreshed by this call, not by changing the project, so it is made once before
    // and once after the change.
    f.AjouterProjetCharge(false, "a.trj");
    EXPECT_FALSE(c.item->isVisible());
    c.preparer();
    f.AjouterProjetCharge(false, "a.trj");
    EXPECT_TRUE(c.item->isVisible());
  }
  // A text of one blank line is no text.
  p.f_texteHTML.Clear();
  p.f_texteHTML.Add("   ");
  f.AjouterProjetCharge(false, "a.trj");
  EXPECT_FALSE(f.TBXItemShowAssociatedText->isVisible());
}

// ---- Order data

TEST_F(OuvertureProjet, AnOrderFileWritesNothingOutsideTheTemporaryFolder) {
  const std::string temp = folder / "temp";
  config().Paths.TempFolder = temp;
  const std::string commande = folder.write("commandes/o.xsc", "<order/>");
  // Lies directly above the temporary folder, so "../x.xlsx" taken from there leads to this very
  // file. Its content shows whether it was overwritten.
  const std::string dehors = folder.write("x.xlsx", "keep");
  for (const std::string& nom : {std::string("../x.xlsx"), folder / "x.xlsx", std::string("/etc/x")}) {
    SCOPED_TRACE(nom);
    fenetre().f_document.ListeSailSpec()->f_AutoExcelFileName = nom;
    fenetre().f_document.ListeSailSpec()->f_AutoExcelFile = std::make_unique<TMemoryStream>();
    // Two bytes make the spreadsheet non-empty, so the name is the only reason left to refuse it.
    fenetre().f_document.ListeSailSpec()->f_AutoExcelFile->SetBytes({'P', 'K'});
    dialogs.clear();
    fenetre().ImporterDonneesCommande(commande);
    EXPECT_EQ(lireTexte(dehors), "keep");
    // A refused name gives the same message as a spreadsheet that was not defined at all.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error! Excel file for automatic process not defined."});
  }
  // A plain name is written into the temporary folder and removed again.
  fenetre().f_document.ListeSailSpec()->f_AutoExcelFileName = "auto.xlsx";
  dialogs.clear();
  fenetre().ImporterDonneesCommande(commande);
  EXPECT_TRUE(dialogs.entries().empty());
  // The spreadsheet is removed after use, while the information file checked next stays in the
  // temporary folder.
  EXPECT_FALSE(std::filesystem::exists(temp + "/auto.xlsx"));
  EXPECT_EQ(lireTexte(temp + "/BrevixInfoFromEOL.txt"), "Brevix infos:\r\n");
  ASSERT_NE(fenetre().f_document.Projet(), nullptr);
  EXPECT_NE(fenetre().f_document.Projet()->GetPriseCotesBateau(), nullptr);
}

TEST(ProjectOpenSafeNames, SpreadsheetNamesKeepToTheirFolder) {
  // An empty result means refused. Anything with a separator is turned down, the backslash
  // included, and so is "..", which names a folder although it has no separator.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"auto.xlsx", "auto.xlsx"}, {"../x.xlsx", ""}, {"/etc/x", ""}, {"a\\b.xlsx", ""}, {"..", ""}, {"", ""}};
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(NomFichierSurDansDossier(nom), attendu) << nom;
}

TEST(ProjectOpenFilters, DialogFiltersBecomeQtFilters) {
  // The input alternates label and mask, separated by "|". Each pair becomes "label (mask)" and
  // the pairs are joined by ";;". Several masks in one pair are separated by ";" and become
  // separated by spaces, as "*.trj;*.trja" does in the second case.
  EXPECT_EQ(FiltreQt("Trimora project (*.TRJ)|*.trj|Material file (*.TRX)|*.trx"),
            "Trimora project (*.TRJ) (*.trj);;Material file (*.TRX) (*.trx)");
  EXPECT_EQ(FiltreQt("Brevix project (*.TRJ;*.TRJA)|*.trj;*.trja"), "Brevix project (*.TRJ;*.TRJA) (*.trj *.trja)");
}

// ---- The "Open..." item

TEST_F(OuvertureProjet, OpenStartsAtTheLastFileFolderAndOpensTheChosenProject) {
  const std::string a = projet("a.trj");
  config().Paths.LastOpenedFile = a;
  std::string dossier, filtre;
  std::string choix = a;
  // Replaces the file dialog: it records the folder and filter it was offered and returns the path
  // held in choix, as if the user had picked it.
  fenetre().f_services.f_choisirFichier = [&](const std::string& p_titre, const std::string& p_dossier, const std::string& p_filtre,
                                   const std::string&) {
    EXPECT_EQ(p_titre, "Load project...");
    dossier = p_dossier;
    filtre = p_filtre;
    return choix;
  };
  fenetre().TBXItemOpenProject->trigger();
  // The dialog starts in the folder of the last opened file, not at the file itself.
  EXPECT_EQ(dossier, std::filesystem::path(a).parent_path().string());
  EXPECT_EQ(filtre, "Trimora project (*.TRJ)|*.trj|Material file (*.TRX)|*.trx");
  ASSERT_NE(fenetre().f_document.Projet(), nullptr);
  EXPECT_EQ(fenetre().f_document.NomFichierProjet(), a);
}

}  // namespace project_open_test
