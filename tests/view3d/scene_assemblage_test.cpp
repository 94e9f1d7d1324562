// The 3D view window's scene: the element orders of the two switches, the sails' copies
// and switches, the rig copy, the reference plane and reference-scale model, the
// measurement-rule points and measurement geometry, and the sections window refresh.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/gauge_parameters.h"
#include "formats/container/container_sections.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/image_decode.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene/maillage_rig.h"
#include "scene/solides.h"
#include "support/boat_fixtures.h"
#include "support/des_stream_writer.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/textures_vue.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace scene_assemblage_test {

using namespace testboat;

// The window with its protected state reachable.
class Fenetre : public TFormVisuSkeleton {
public:
  // The tests read the scene tree and the window's state rather than pixels, so the window is
  // built with p_hoteOpenGL false. The using line below makes the drawn state of the current sail
  // readable from the tests.
  Fenetre() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}
  using TFormVisuSkeleton::f_voileCouranteDessinee;
};

// An element of the rig that counts its recomputations.
class EltCompteur : public t_elt3d_complexe {
public:
  int* recalculs = nullptr;
  // Counts first, then runs the base recomputation, so the element still behaves like an ordinary
  // group of the rig. Without a counter attached it only does the base work.
  void Recalculer3D() override {
    if (recalculs) ++*recalculs;
    t_elt3d_complexe::Recalculer3D();
  }
};

// Rule points by name; "absent" cannot be returned.
class ReglesTest : public t_interfaceGaugeParameters {
public:
  // "A" gives (1, 2, 3) and every other name gives (-1, 5, 0). "absent" also returns coordinates
  // but sets the error flag, so a caller that ignored the flag would show up as one point too
  // many.
  t_vect3 RetournePoint(const std::string& p_nom, bool& pv_erreur) override {
    pv_erreur = p_nom == "absent";
    return p_nom == "A" ? t_vect3{1, 2, 3} : t_vect3{-1, 5, 0};
  }
};

// A sections window that records what the 3D view window asks of it.
class SectionsEnregistrees : public t_interfaceVisuSection {
public:
  // Calls are logged in the order they arrive, so the tests check the sequence as well as the set
  // of calls.
  std::vector<std::string> journal;
  bool visible = false, refresh = false;
  void Setinvalide(bool p_valeur) override { journal.push_back(p_valeur ? "invalide" : "valide"); }
  // Not logged by itself: the flag appears only inside the MAJ entry, which shows the value it had
  // at the moment of the update.
  void SetRefreshGlobalDemande(bool p_valeur) override { refresh = p_valeur; }
  bool RefreshGlobalDemande() const override { return refresh; }
  bool Visible() const override { return visible; }
  // Turns Visible() to true, so a later refresh meets a window that is already open.
  void Afficher() override {
    visible = true;
    journal.push_back("Afficher");
  }
  void MAJ() override { journal.push_back(std::string("MAJ refresh=") + (refresh ? "1" : "0")); }
  void CocherMode(t_modeVisuSection p_mode) override { journal.push_back("Cocher " + std::to_string(p_mode)); }
  void RendreVisibleModeCourburesCouleurs() override { journal.push_back("Couleurs visible"); }
  void TBXItemModeClick() override { journal.push_back("ModeClick"); }
};

// Shared by the boat builder and by the lookup in the rig copy, which finds the copied geometry
// under the same identifier.
constexpr const char* kGeo = "GEO1";

// Base of the scene tests. It sets up the registry, the Qt application, the software singleton and
// the window, then offers a small boat and helpers that turn a group's children into short labels,
// so an element order can be compared as a list of strings.
class SceneAssemblage : public testsupport::RegistryFixture {
protected:
  // The order matters: Qt needs an application object before the first widget, and Config() is
  // reached through the software singleton, so both exist before the settings are written. The
  // window comes last and is built with those settings in place.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    EnregistrerGenresBateau();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    // The hook hands out the address of the fixture's own rules, so the result is valid only while
    // the fixture lives.
    HoteLogiciel().f_OnGetCurrentGaugeParameters = [this] { return &regles; };
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    // Base size of the dots. The tests expect 6 for the coloured dots of rule points and
    // measurements, and half of it, 3, for the smaller dot drawn with each.
    c.View3D.PointSize = 6;
    c.View3D.ReferencePlanColor = 0x3C2814;  // red 20, green 40, blue 60
    c.View3D.ReferencePlanGridSize = 1;
    // "absent" stands between the two valid names, so the tests show that a failing point is
    // skipped without stopping the loop: B must follow A directly.
    regles.f_nomsPointsUsedForGauge.Add("A");
    regles.f_nomsPointsUsedForGauge.Add("absent");
    regles.f_nomsPointsUsedForGauge.Add("B");
    fenetre = std::make_unique<Fenetre>();
  }
  void TearDown() override {
    // The window goes first because it was given plain pointers to the boat and its sail. The
    // singleton is discarded once neither is left, and the registry fixture closes last.
    fenetre.reset();
    bateau.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  t_configRecord& config() { return TrimoraSoftware->Config(); }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }
  t_elt3d_complexe& scene() { return vue().Scene(); }

  // A boat whose rig holds the chord geometry GEO1 (under p_groupe when given) and two
  // flat sails on it: MAIN (current) and JIB (on geometry p_indiceJib).
  void construireBateau(int32_t p_indiceJib = 0, bool p_geoDansGroupe = false) {
    // The geometry must be in the rig before RetrouverTrianguFromRig runs, and the sails come
    // after that because they name their geometry by index, 0 being GEO1. The window gets the boat
    // first and then one of the boat's sails as the current one.
    bateau = std::make_unique<t_bateau>();
    auto geo = std::make_unique<t_TriangulationTest>("TRICORDES", VoileTest("x")->skeleton()->GetTriangle());
    geo->f_identificateur = kGeo;
    // Ownership moves inward to outward: the group takes the geometry, then the rig takes the
    // group. With the group in between, the geometry's parent is no longer the rig itself, which
    // the nesting and visibility tests need.
    if (p_geoDansGroupe) {
      auto groupe = std::make_unique<t_elt3d_complexe>();
      groupe->f_identificateur = "GROUPE";
      groupe->ajouter_element(std::move(geo));
      bateau->Rig()->ajouter_element(std::move(groupe));
    } else {
      bateau->Rig()->ajouter_element(std::move(geo));
    }
    bateau->Rig()->reassigne_scene(bateau->Rig());
    bateau->RetrouverTrianguFromRig();
    bateau->AjouterVoile(EntreeTest("MAIN", 0));
    bateau->AjouterVoile(EntreeTest("JIB", p_indiceJib));
    fenetre->SetBateau(bateau.get());
    // Set before SetVoileSk, so it is already in force when the window receives its current sail.
    fenetre->f_sansCadrage = true;
    fenetre->SetVoileSk(voile("MAIN"));
  }
  t_VoileSk* voile(const std::string& p_ident) { return bateau->liste_voiles().RetourneVoileSuivantIdent(p_ident); }

  // What each child of a group is: "mesure", "rig", "ref", or "voile:" + the sail.
  std::string etiquette(const t_element3D* e) const {
    // The rig copy is recognised by address, since its type is that of any other group. This test
    // comes first so that no later rule can claim it.
    if (e == fenetre->f_rigAffiche) return "rig";
    if (dynamic_cast<const t_Carre*>(e) || dynamic_cast<const t_Cone*>(e)) return "ref";
    if (e->f_identificateur == "Voile") return "voile:" + e->f_identificateurDeVoile;
    // Reference planes and horizon circles are unselectable too, so this test must stay after the
    // one on their types, or they would be labelled "mesure". Anything unknown gets a "?" and its
    // identifier, which makes a failed comparison readable.
    if (!e->f_estSelectionnable) return "mesure";
    return "?" + e->f_identificateur;
  }
  // The children's labels, a run of one label written once.
  std::vector<std::string> etiquettes(const t_elt3d_complexe& p_groupe) const {
    // Merging runs hides how many elements a label stands for: a plane followed by its grid reads
    // as one "ref". Labels separated by another kind are kept, so measurements at both ends of the
    // scene give two entries. Tests that care about counts use NbEnfants instead.
    std::vector<std::string> r;
    for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i) {
      const std::string e = etiquette(p_groupe.Enfant(i));
      if (r.empty() || r.back() != e) r.push_back(e);
    }
    return r;
  }
  // The sail copies of a group, by sail.
  std::vector<const t_element3D*> copiesVoile(const t_elt3d_complexe& p_groupe, const std::string& p_voile) const {
    // Looks at direct children only. A sail hung inside the rig copy is not found from the scene
    // root.
    std::vector<const t_element3D*> r;
    for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i)
      if (etiquette(p_groupe.Enfant(i)) == "voile:" + p_voile) r.push_back(p_groupe.Enfant(i));
    return r;
  }
  void mesureDeuxPoints() {
    // Two points one unit apart on the first list: one segment and two dots for each pair of
    // measurement elements.
    fenetre->f_pointsMesure1->ajouter({0, 0, 0});
    fenetre->f_pointsMesure1->ajouter({1, 0, 0});
  }

  ReglesTest regles;
  testsupport::ScriptedDialogs dialogues;
  std::unique_ptr<t_bateau> bateau;
  std::unique_ptr<Fenetre> fenetre;
};

// ---- Orders -------------------------------------------------------------------------

TEST_F(SceneAssemblage, ElementOrderFollowsDepthTestAndRigOrder) {
  // The last two rows are equal: without the depth test the rig order switch has no effect. With
  // it, measurements come both first and last, references follow the rig, and rig order moves the
  // sails out of the root, which is why its row has no "voile" entry.
  const struct {
    bool depthTest, rigOrder;
    std::vector<std::string> racine;
  } cas[] = {
      {true, true, {"mesure", "rig", "ref", "mesure"}},
      {true, false, {"mesure", "voile:JIB", "voile:MAIN", "rig", "ref", "mesure"}},
      {false, true, {"ref", "rig", "voile:JIB", "voile:MAIN", "mesure"}},
      {false, false, {"ref", "rig", "voile:JIB", "voile:MAIN", "mesure"}},
  };
  construireBateau();
  mesureDeuxPoints();
  fenetre->TBXItemRefPlan->setChecked(true);
  for (const auto& c : cas) {
    // The trace reads as two digits, for instance "10" for depth test on and rig order off.
    SCOPED_TRACE(std::to_string(c.depthTest) + std::to_string(c.rigOrder));
    fenetre->TBXItemDepthTest->setChecked(c.depthTest);
    fenetre->TBXItemRigOrder->setChecked(c.rigOrder);
    fenetre->ReconstruireScene();
    EXPECT_EQ(etiquettes(scene()), c.racine);
    ASSERT_NE(fenetre->f_rigAffiche, nullptr);
    if (c.depthTest && c.rigOrder) {
      // Both vizad hang in the rig copy, the current sail first.
      const t_elt3d_complexe& rig = *fenetre->f_rigAffiche;
      // GEO1 sits directly under the rig, so each sail's group is appended at the end of the rig
      // copy and the last two children are the sails. The current sail is first here, while at the
      // scene root it comes after JIB.
      auto* groupe1 = dynamic_cast<const t_elt3d_complexe*>(rig.Enfant(rig.NbEnfants() - 2));
      auto* groupe2 = dynamic_cast<const t_elt3d_complexe*>(rig.Enfant(rig.NbEnfants() - 1));
      ASSERT_TRUE(groupe1 && groupe2);
      EXPECT_TRUE(groupe1->f_positionnementGlobal);
      EXPECT_EQ(etiquettes(*groupe1), std::vector<std::string>{"voile:MAIN"});
      EXPECT_EQ(etiquettes(*groupe2), std::vector<std::string>{"voile:JIB"});
    }
  }
}

TEST_F(SceneAssemblage, WithoutAllVizadOnlyTheCurrentSailIsAdded) {
  construireBateau();
  fenetre->TBXItemAllVizad->setChecked(false);
  fenetre->TBXItemDepthTest->setChecked(false);
  fenetre->ReconstruireScene();
  EXPECT_EQ(etiquettes(scene()), (std::vector<std::string>{"rig", "voile:MAIN"}));
  EXPECT_TRUE(fenetre->f_voileCouranteDessinee);
  // isHidden() tells whether the panel itself was hidden. isVisible() would not do, as it is also
  // false for a panel that should show when the window around it was never shown.
  EXPECT_TRUE(fenetre->PanelWarningActiveSailIsNotVisible->isHidden());
}

TEST_F(SceneAssemblage, InRigOrderASailWhoseGeometryIsNotInTheRigGoesToTheRoot) {
  // Index -1 leaves JIB without a geometry in the rig, while MAIN's geometry sits one level down
  // in GROUPE. One scene thus covers both the fallback to the root and the nested case.
  construireBateau(/*p_indiceJib=*/-1, /*p_geoDansGroupe=*/true);
  fenetre->TBXItemDepthTest->setChecked(true);
  fenetre->TBXItemRigOrder->setChecked(true);
  fenetre->ReconstruireScene();
  EXPECT_EQ(etiquettes(scene()), (std::vector<std::string>{"rig", "voile:JIB"}));
  // MAIN goes under the group that holds its geometry's copy.
  t_element3D* geo = fenetre->f_rigAffiche->trouve_element(kGeo, false);
  ASSERT_NE(geo, nullptr);
  // The parent is looked up from the copied geometry, which shows that the sail joins the
  // geometry's own group and not simply the top of the rig copy.
  auto* groupe = dynamic_cast<t_elt3d_complexe*>(fenetre->f_rigAffiche->parent_element(geo));
  ASSERT_NE(groupe, nullptr);
  EXPECT_EQ(groupe->f_identificateur, "GROUPE");
  // The sail's group is appended after what the parent already holds, so it is the last child.
  auto* global = dynamic_cast<t_elt3d_complexe*>(groupe->Enfant(groupe->NbEnfants() - 1));
  ASSERT_NE(global, nullptr);
  EXPECT_TRUE(global->f_positionnementGlobal);
  EXPECT_EQ(etiquettes(*global), std::vector<std::string>{"voile:MAIN"});
}

TEST_F(SceneAssemblage, BoatRigAndSailsNeverEnterTheScene) {
  construireBateau();
  // Both settings are needed because the sails take different routes: to the scene root without
  // rig order, into the rig copy with it.
  for (bool rigOrder : {false, true}) {
    fenetre->TBXItemDepthTest->setChecked(true);
    fenetre->TBXItemRigOrder->setChecked(rigOrder);
    fenetre->ReconstruireScene();
    // Collects what belongs to the boat: the rig and its flattened elements, each sail, its
    // composite mesh and the composite's children. A composite may be null, hence the test in the
    // loop. A null entry does no harm, since it equals no element of the scene.
    std::vector<const t_element3D*> interdits = {bateau->Rig()};
    ElementRefs rig;
    bateau->Rig()->FillListeElementsEclates(rig, 2);
    interdits.insert(interdits.end(), rig.begin(), rig.end());
    for (const char* nom : {"MAIN", "JIB"}) {
      interdits.push_back(voile(nom));
      interdits.push_back(voile(nom)->f_maillage_3D.get());
      // The parts' own meshes shown by the composite stay out too: the scene holds copies.
      t_elt3d_complexe* composite = voile(nom)->f_maillage_3D.get();
      for (int32_t i = 0; composite && i < composite->NbEnfants(); ++i) interdits.push_back(composite->Enfant(i));
    }
    ElementRefs dansScene;
    scene().FillListeElementsEclates(dansScene, 2);
    // Compares addresses, not contents: a copy may look the same as its source but must be another
    // object.
    for (const t_element3D* e : dansScene)
      for (const t_element3D* i : interdits) EXPECT_NE(e, i);
    ASSERT_NE(fenetre->f_rigAffiche, nullptr);
    EXPECT_EQ(fenetre->f_rigAffiche->f_ensemble_a_dessiner, 31);
    // The copy must belong to the window's scene, while the boat's own rig keeps its own.
    EXPECT_EQ(fenetre->f_rigAffiche->f_scene, &scene());
  }
  // Without the mast item there is no rig copy, and the pointer to the displayed one must go back
  // to null instead of keeping the address of the previous copy.
  fenetre->TBXItemBoatMast->setChecked(false);
  fenetre->ReconstruireScene();
  EXPECT_EQ(fenetre->f_rigAffiche, nullptr);
}

TEST_F(SceneAssemblage, WithoutABoatOnlyReferencesAndMeasurementsAreAdded) {
  mesureDeuxPoints();
  fenetre->TBXItemRefPlan->setChecked(true);
  fenetre->TBXItemDepthTest->setChecked(true);
  // Raised by hand to show that a rebuild clears the request even when there is no boat to draw.
  fenetre->f_sceneAReconstruire = true;
  ASSERT_NO_THROW(fenetre->ReconstruireScene());
  EXPECT_FALSE(fenetre->f_sceneAReconstruire);
  EXPECT_EQ(etiquettes(scene()), (std::vector<std::string>{"mesure", "ref", "mesure"}));
  EXPECT_EQ(fenetre->f_rigAffiche, nullptr);
}

// ---- Preparation --------------------------------------------------------------------

TEST_F(SceneAssemblage, PreparationGivesTheCurrentSailsPlansTheirThresholds) {
  construireBateau();
  t_VoileSk* main = voile("MAIN");
  // The plans must exist before the rebuild, because it writes the thresholds into them.
  main->InitPlans();
  fenetre->f_seuilDistanceMm = 15;
  fenetre->f_facteurEclatementTapes = 0.25f;
  fenetre->f_eclatementTapes = true;
  fenetre->ReconstruireScene();
  // The window's threshold is in millimetres and the plan's in metres: 15 / 1000 = 0.015. The tape
  // factor and its switch are passed on unchanged.
  EXPECT_FLOAT_EQ(main->PlanDeCoupe()->f_distMouldPanelMax, 0.015f);
  EXPECT_FLOAT_EQ(main->PlanFibres()->f_FactEclatementTapes, 0.25f);
  EXPECT_TRUE(main->PlanFibres()->f_EclatementTapes);
  EXPECT_TRUE(fenetre->PanelWarningYarnScriptHidden->isHidden());
}

TEST_F(SceneAssemblage, RecomputeBeforeDrawingRecomputesTheRigOnce) {
  construireBateau();
  int recalculs = 0;
  auto compteur = std::make_unique<EltCompteur>();
  compteur->recalculs = &recalculs;
  bateau->Rig()->ajouter_element(std::move(compteur));
  // The request is consumed by the rebuild: the rig is recomputed, the flag drops, and the next
  // rebuild leaves the rig alone.
  bateau->SetrecalculerAvantDessin(true);
  fenetre->ReconstruireScene();
  // At least one call is asked for, not an exact number. What counts is that the total after the
  // first rebuild no longer moves during the second.
  EXPECT_GE(recalculs, 1);
  EXPECT_FALSE(bateau->recalculerAvantDessin());
  const int apres = recalculs;
  fenetre->ReconstruireScene();
  EXPECT_EQ(recalculs, apres);
  // The rebuild must leave the boat's rig as its own scene, with the boat's sail finder as its
  // annex elements, although a copy of it now hangs in the window's scene.
  EXPECT_EQ(bateau->Rig()->f_scene, bateau->Rig());
  EXPECT_EQ(bateau->Rig()->f_elementsAnnexes, bateau->f_chercheurVoileSk.get());
}

// Lines of the logger, from every level.
class JournalTest : public IAppender {
public:
  std::vector<std::string> lignes;
  // Reporting the debug level keeps debug lines from being held back for this appender, and the
  // empty setter means that nothing can raise the level during the test.
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string& p_sender, const std::string& p_log) override {
    // Sender and message are joined by "|" so that one string comparison covers both.
    lignes.push_back(p_sender + "|" + p_log);
  }
};

TEST_F(SceneAssemblage, TheRebuildTimeGoesToTheLoggerAtDebugLevel) {
  TSingletonLogger* logger = TSingletonLogger::Create();
  // The test keeps its own shared pointer, so the collected lines can still be read after the
  // logger has been freed.
  auto journal = std::make_shared<JournalTest>();
  logger->AddAppender(journal);
  fenetre->ReconstruireScene();
  logger->Free();
  std::vector<std::string> temps;
  for (const std::string& l : journal->lignes)
    if (l.find("Construire Scene") != std::string::npos) temps.push_back(l);
  ASSERT_EQ(temps.size(), 1u);
  const std::string& l = temps[0];
  // "Construire Scene: yyyy-mm-dd hh:nn:ss : <ms> ms "
  EXPECT_EQ(l.rfind("FormVisuSkeleton|Construire Scene: ", 0), 0u) << l;
  // The size test keeps substr from throwing on a line shorter than four characters; such a line
  // then simply fails the comparison.
  EXPECT_EQ(l.size() >= 4 ? l.substr(l.size() - 4) : l, " ms ") << l;
  // The prefix up to the date is 35 characters long (16 for the sender, 1 for the bar, 18 for
  // "Construire Scene: ") and the date and time take 19, so the separator must start at offset 54.
  EXPECT_EQ(l.substr(35 + 19, 3), " : ") << l;
}

TEST_F(SceneAssemblage, YarnScriptWarningShowsWhenAScriptOfTheFibresPlanIsHidden) {
  construireBateau();
  t_VoileSk* main = voile("MAIN");
  main->InitPlans();
  t_arbre_zones* racine = main->PlanFibres()->arbre_zones();
  ASSERT_NE(racine, nullptr);
  // The list may not exist yet on the root zone, so it is created only when missing.
  if (!racine->f_donneesFibres.f_ListeScriptStringSail)
    racine->f_donneesFibres.f_ListeScriptStringSail = std::make_unique<t_liste_ScriptStringSail>();
  // A first script is left at its default visibility and the second one is toggled. The warning
  // must therefore depend on looking past the first script.
  racine->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
  auto masque = std::make_unique<t_ScriptStringSail>();
  masque->SetscriptVisible3D(false);
  // The plain pointer is taken before ownership moves to the list, so each case below can change
  // the visibility of the script in place.
  t_ScriptStringSail* script = masque.get();
  racine->f_donneesFibres.f_ListeScriptStringSail->ajouter(std::move(masque));
  QWidget fenetreScripts;
  QWidget* panneau = fenetre->PanelWarningYarnScriptHidden;
  // The warning needs both a scripts window and a hidden script. The first row has the hidden
  // script but no window to show it again, and expects no warning.
  const struct {
    QWidget* scripts;
    bool visible3D, avertissement;
  } cas[] = {{nullptr, false, false}, {&fenetreScripts, true, false}, {&fenetreScripts, false, true}};
  for (const auto& c : cas) {
    fenetre->FormShowHideStringScripts = c.scripts;
    script->SetscriptVisible3D(c.visible3D);
    fenetre->ReconstruireScene();
    EXPECT_EQ(!panneau->isHidden(), c.avertissement);
  }
  // Stacked first, under the quick bar.
  const QRect barre = fenetre->TBXAlignmentPanelQuickBar->geometry();
  // Two pixels separate the panel from the bar: a bar at y 10 with height 30 would put the panel
  // at y 42.
  EXPECT_EQ(panneau->y(), barre.y() + barre.height() + 2);
}

// ---- Sails ----------------------------------------------------------------------------

TEST_F(SceneAssemblage, MenuChecksBecomeTheSailsDisplaySwitches) {
  construireBateau();
  Fenetre& f = *fenetre;
  // Pairs each menu item with the sail property it drives, through pointers to members. Submenus
  // are checked through their menuAction(), because a QMenu has no check state of its own.
  const struct {
    QAction* item;
    bool t_VoileSk::*propriete;
  } table[] = {
      {f.TBXItemChords, &t_VoileSk::visu_maillage_Chords},
      {f.TBXItemOutline, &t_VoileSk::visu_maillage_ContourVoile},
      {f.TBXItemMould, &t_VoileSk::visu_maillage_moule},
      {f.TBXItemMouldPanels, &t_VoileSk::visu_maillage_moulePanneaux},
      {f.TBXItemMiscControls, &t_VoileSk::visu_maillage_sailControls},
      {f.TBXItemMast, &t_VoileSk::visu_maillage_mat},
      {f.TBXItemSocket, &t_VoileSk::visu_maillage_fourreau},
      {f.TBXItemCamLine, &t_VoileSk::visu_maillage_ligneCams},
      {f.TBXItemBattens, &t_VoileSk::visu_maillage_lattes},
      {f.TBXItemSeams, &t_VoileSk::visu_maillage_coutures},
      {f.TBXSubmenuPanels->menuAction(), &t_VoileSk::visu_maillage_panneaux},
      {f.TBXItemWithOutlines, &t_VoileSk::visu_maillage_panneaux_with_outline},
      {f.TBXItemPatches, &t_VoileSk::visu_maillage_patches},
      {f.TBXSubmenuYarns->menuAction(), &t_VoileSk::visu_maillage_Fibres},
      {f.TBXItemDrawAllBlack, &t_VoileSk::visu_maillage_yarnsAllBlack},
      {f.TBXItemProjectOnMould, &t_VoileSk::projeteMaillagePanneauxSurMoule},
      {f.TBXItemDetails, &t_VoileSk::visu_maillage_habillage},
      {f.TBXSubmenuVerticals->menuAction(), &t_VoileSk::visu_maillage_verticales},
      {f.TBXSubmenuSections->menuAction(), &t_VoileSk::visu_maillage_coupes},
      {f.TBXSubmenuCurvaturesPolars->menuAction(), &t_VoileSk::visu_maillage_courbure_principales},
      {f.TBXItemPanelCheck, &t_VoileSk::visu_maillage_panel_check},
      {f.TBXSubmenuCurvaturesColours->menuAction(), &t_VoileSk::visu_maillage_courbure_gauss},
      {f.TBXItemSkeleton, &t_VoileSk::visu_maillage_Squelette},
  };
  // Starts with every switch off, so that each pass of the loop below has exactly one on.
  for (const auto& ligne : table) ligne.item->setChecked(false);
  // JIB is not the current sail, so reading it shows that the switches reach the other sails as
  // well.
  t_VoileSk* jib = voile("JIB");
  for (const auto& ligne : table) {
    SCOPED_TRACE(ligne.item->objectName().toStdString());
    ligne.item->setChecked(true);
    f.ReconstruireScene();
    // Compares the whole table on each pass: the property of the checked item must be true and the
    // others false. With 23 rows this makes 529 comparisons, and two crossed pairs cannot go
    // unnoticed.
    for (const auto& autre : table) EXPECT_EQ(jib->*autre.propriete, &autre == &ligne);
    EXPECT_FALSE(jib->visu_maillage_axe);
    ligne.item->setChecked(false);
  }
}

TEST_F(SceneAssemblage, SkeletonSubSwitchesFollowTheSettings) {
  construireBateau();
  Fenetre& f = *fenetre;
  t_configRecord_View3D& s = config().View3D;
  // The settings stay on for both passes, so the result depends on the Skeleton item alone: a
  // sub-switch is true only when its setting and the skeleton are both on.
  s.DisplayCamberMaxPosOnProfiles = true;
  s.DisplayFrontBackPosCurve = true;
  t_VoileSk* main = voile("MAIN");
  for (bool squelette : {false, true}) {
    f.TBXItemSkeleton->setChecked(squelette);
    f.ReconstruireScene();
    EXPECT_EQ(main->visu_maillage_SqueletteCMax, squelette);
    EXPECT_FALSE(main->visu_maillage_SqueletteCMaxCurve);
    EXPECT_EQ(main->visu_maillage_SqueletteFrontBackCurve, squelette);
    EXPECT_FALSE(main->visu_maillage_SqueletteProfilsInduits);
  }
}

TEST_F(SceneAssemblage, YarnsModeFollowsDisplayYarnsOnlyWhenYarnsAreShown) {
  construireBateau();
  Fenetre& f = *fenetre;
  t_VoileSk* main = voile("MAIN");
  // Checked while the yarns submenu is off, so the sail must keep the DisplayPasses it started
  // with.
  f.TBXItemDisplayYarns->setChecked(true);
  f.TBXSubmenuYarns->menuAction()->setChecked(false);
  f.ReconstruireScene();
  EXPECT_EQ(main->visu_maillage_yarnsMode, t_VoileSk::DisplayPasses);  // unchanged
  f.TBXSubmenuYarns->menuAction()->setChecked(true);
  f.ReconstruireScene();
  EXPECT_EQ(main->visu_maillage_yarnsMode, t_VoileSk::DisplayAllYarns);
  // Nothing unchecks "display yarns" by hand here, yet the mode must change to passes.
  f.TBXItemDisplayYarnPasses->setChecked(true);
  f.ReconstruireScene();
  EXPECT_EQ(main->visu_maillage_yarnsMode, t_VoileSk::DisplayPasses);
  f.TBXItemDisplayYarns->setChecked(true);
  f.TBXSubmenuYarns->menuAction()->setChecked(false);
  f.ReconstruireScene();
  EXPECT_EQ(main->visu_maillage_yarnsMode, t_VoileSk::DisplayPasses);  // unchanged
}

TEST_F(SceneAssemblage, SailCopiesAreDrawnInEveryPass) {
  construireBateau();
  fenetre->ReconstruireScene();
  // Searches the root's direct children, so it relies on the default switches leaving the sails
  // outside the rig copy.
  const std::vector<const t_element3D*> copies = copiesVoile(scene(), "MAIN");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->f_ensemble_a_dessiner, 31);
  EXPECT_TRUE(copies[0]->f_aDessiner);
}

TEST_F(SceneAssemblage, ASailOnAHiddenGeometryIsNotDrawnAndShowsNoRulePoints) {
  construireBateau(0, /*p_geoDansGroupe=*/true);
  // Only the group is hidden, not GEO1 itself: a geometry counts as hidden when an ancestor is.
  bateau->Rig()->trouve_element("GROUPE", false)->f_aDessiner = false;
  // Rule points are switched on, so their absence from the labels below can only come from the
  // sail being hidden.
  fenetre->f_MRulesMasquees = false;
  fenetre->TBXItemDepthTest->setChecked(false);
  config().View3D.HideVizadAssociatedToHiddenGeometries = true;
  fenetre->ReconstruireScene();
  std::vector<const t_element3D*> copies = copiesVoile(scene(), "MAIN");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_FALSE(copies[0]->f_aDessiner);
  // The hidden sails keep their place in the scene and are only marked as not drawn. A rule point
  // would add a label after "voile:MAIN".
  EXPECT_EQ(etiquettes(scene()), (std::vector<std::string>{"rig", "voile:JIB", "voile:MAIN"}));
  EXPECT_FALSE(fenetre->f_voileCouranteDessinee);
  EXPECT_FALSE(fenetre->PanelWarningActiveSailIsNotVisible->isHidden());

  // The group stays hidden; only the setting changes. The sail must be drawn again and the warning
  // must go.
  config().View3D.HideVizadAssociatedToHiddenGeometries = false;
  fenetre->ReconstruireScene();
  // Fetched again because the rebuild fills the scene with new copies, so pointers taken before it
  // must not be used.
  copies = copiesVoile(scene(), "MAIN");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies[0]->f_aDessiner);
  EXPECT_TRUE(fenetre->PanelWarningActiveSailIsNotVisible->isHidden());
}

TEST_F(SceneAssemblage, RulePointsOfTheCurrentSailAreGreenAndWhiteDotsAndOptionalRedCubes) {
  construireBateau();
  Fenetre& f = *fenetre;
  // With the other sails and the rig left out, the current sail is child 0 and the indices below
  // are fixed.
  f.TBXItemAllVizad->setChecked(false);
  f.TBXItemBoatMast->setChecked(false);
  // The scene's transparency switch, applied after the elements, would reach the points too.
  f.TBXItemTransparency->setChecked(false);
  f.f_MRulesMasquees = false;
  // The eye is 100 away from the target, and the cube's edge is that distance over 500, so 0.2.
  vue().PositionOeil().set_xyz({0, 0, 100});
  vue().PositionVisee().set_xyz({0, 0, 0});
  // The sail's placement reaches the points.
  t_mat44 placement = mat44_identite;
  // The move of 10 along x turns A (1, 2, 3) into (11, 2, 3) and B (-1, 5, 0) into (9, 5, 0).
  MatriceTranslation44({10, 0, 0}, placement);
  voile("MAIN")->SetPositionMaillage_3D_sansLeCalculer(placement);
  for (bool deuxFois : {false, true}) {
    SCOPED_TRACE(deuxFois);
    config().View3D.DrawMrulesPointsTwice = deuxFois;
    f.ReconstruireScene();
    // The sail, then per returned point (A, B; "absent" skipped): [cube], green, white.
    const int32_t parPoint = deuxFois ? 3 : 2;
    // One sail plus two points: 1 + 2 * 2 = 5 children without cubes, 1 + 2 * 3 = 7 with them.
    ASSERT_EQ(scene().NbEnfants(), 1 + 2 * parPoint);
    for (int32_t k = 0; k < 2; ++k) {
      const std::string nom = k == 0 ? "A" : "B";
      const t_vect3 attendu = k == 0 ? t_vect3{11, 2, 3} : t_vect3{9, 5, 0};
      // First child of point k. With cubes, B starts at 1 + 1 * 3 = 4, and i then steps over its
      // cube, green dot and white dot.
      int32_t i = 1 + k * parPoint;
      if (deuxFois) {
        auto* cube = dynamic_cast<t_CUBE*>(scene().Enfant(i++));
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->f_identificateur, "Mes Rule Pt");
        EXPECT_FLOAT_EQ(cube->pCube().arete1, 100.0f / 500);
        EXPECT_EQ(cube->f_couleur.R, 255);
        EXPECT_EQ(cube->f_couleur.G, 0);
        // Centred on the placed point.
        t_vect3 centre;
        // Half the edge, 0.1 on each axis, is the cube's middle in its own coordinates.
        TransformerPoint44(cube->f_position, {0.1f, 0.1f, 0.1f}, centre);
        EXPECT_TRUE(PointsProches(centre, attendu, 1e-5f));
      }
      for (bool blanc : {false, true}) {
        auto* pt = dynamic_cast<t_3dFilaire*>(scene().Enfant(i++));
        ASSERT_NE(pt, nullptr);
        EXPECT_EQ(pt->f_identificateur, "Mes. Rule Pt: " + nom);
        EXPECT_EQ(pt->f_genre, "Mes Rule Pt");
        // The white dot has half the size of the green one and comes after it, so green remains as
        // a rim.
        EXPECT_FLOAT_EQ(pt->PointSize(), blanc ? 3.0f : 6.0f);
        EXPECT_FALSE(pt->f_useTransparency);
        const t_coul4 c = blanc ? t_coul4{1, 1, 1, 1} : t_coul4{0, 0.5f, 0, 1};
        EXPECT_EQ(pt->f_couleurAmbiante, c);
        EXPECT_EQ(pt->f_couleurDiffuse, c);
        EXPECT_EQ(pt->f_couleurSpeculaire, c);
        EXPECT_EQ(pt->f_couleurEmission, (t_coul4{0, 0, 0, 0}));
        ASSERT_EQ(pt->PointsInt().Count(), 1);
        // The coordinates stored in the element are local. Only with its placement applied does
        // the point land where expected.
        EXPECT_TRUE(PointsProches(placer(pt->f_position, pt->PointsInt().Items()[0]), attendu, 1e-5f));
      }
    }
  }
  f.f_MRulesMasquees = true;
  f.ReconstruireScene();
  EXPECT_EQ(scene().NbEnfants(), 1);
  // Only the current sail gets rule points.
  f.f_MRulesMasquees = false;
  // Without a current sail there are no rule points, though they are switched on, and the sails
  // come in the boat's order, as there is no current one to put last.
  f.SetVoileSk(nullptr);
  f.TBXItemAllVizad->setChecked(true);
  f.ReconstruireScene();
  EXPECT_EQ(etiquettes(scene()), (std::vector<std::string>{"voile:MAIN", "voile:JIB"}));
}

TEST_F(SceneAssemblage, ALogoIsLoadedIntoATextureAtTheFirstRebuildOnly) {
  construireBateau();
  t_Bitmap32 image;
  image.Width = 4;
  image.Height = 2;
  // Four bytes for each of the 4 * 2 pixels, 32 in all.
  image.Pixels.assign(4 * 8, 0x80);
  t_proprietesVoile& p = *voile("MAIN")->ProprietesVoile();
  p.f_LogoBitmapMemoryStream = std::make_unique<TMemoryStream>();
  WriteBitmap32AsBmp(image, *p.f_LogoBitmapMemoryStream);
  // The stream is left in the middle on purpose: loading the logo must not depend on where the
  // last reader stopped.
  p.f_LogoBitmapMemoryStream->SetPosition(5);
  vue().Resize(32, 32);
  fenetre->ReconstruireScene();
  const int32_t textures = vue().ListTextures().Count();
  EXPECT_EQ(textures, 1);
  // A valid texture index starts at 0. The ratio is width over height, 4 / 2 = 2.
  EXPECT_GE(p.f_projectionTexture.idTexture, 0);
  EXPECT_FLOAT_EQ(p.f_projectionTexture.ratioTexture, 2.0f);
  EXPECT_EQ(p.f_projectionTexture.sizeBitmap, (t_vect2{4, 2}));
  fenetre->ReconstruireScene();
  EXPECT_EQ(vue().ListTextures().Count(), textures);
}

// ---- References -----------------------------------------------------------------------

TEST_F(SceneAssemblage, ReferencePlaneGridTakesAtLeastOneMetre) {
  // The side is at least 60 and a whole number of cells. Size 7 gives 60 / 7 = 8.57, taken up to 9
  // cells, so 63. Size 0.5 is raised to 1 and gives 60 cells. Without a grid the size is ignored
  // and the side stays 60.
  const struct {
    bool grille;
    float taille;
    int32_t cases;
    float cote;
  } cas[] = {{true, 0.5f, 60, 60}, {true, 7, 9, 63}, {false, 7, 1, 60}, {true, 1, 60, 60}};
  fenetre->TBXItemRefPlan->setChecked(true);
  config().View3D.ReferencePlanHeight = 2.5f;
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.taille) + (c.grille ? " grid" : ""));
    config().View3D.ReferencePlanShowGrid = c.grille;
    config().View3D.ReferencePlanGridSize = c.taille;
    fenetre->ReconstruireScene();
    ASSERT_EQ(scene().NbEnfants(), c.grille ? 2 : 1);
    auto* plan = dynamic_cast<t_Carre*>(scene().Enfant(0));
    ASSERT_NE(plan, nullptr);
    // The name is kept in the square's own data while the element's identifier stays empty.
    EXPECT_EQ(plan->pCarre().nom, "RefPlan");
    EXPECT_EQ(plan->f_identificateur, "");
    EXPECT_FALSE(plan->f_estSelectionnable);
    EXPECT_EQ(plan->pCarre().nbCases, 1);
    EXPECT_FALSE(plan->pCarre().GrilleSeule);
    EXPECT_FLOAT_EQ(plan->pCarre().largeur, c.cote);
    EXPECT_EQ(plan->pCarre().posi, (t_vect3{0, 2.5f, 0}));
    EXPECT_EQ(plan->f_ensemble_a_dessiner, 31);
    EXPECT_EQ(plan->f_couleurAmbiante, (t_coul4{20 / 255.0f, 40 / 255.0f, 60 / 255.0f, 0.1f}));
    EXPECT_EQ(plan->f_couleurSpeculaire, (t_coul4{0, 0, 0, 0.1f}));
    if (c.grille) {
      auto* grille = dynamic_cast<t_Carre*>(scene().Enfant(1));
      ASSERT_NE(grille, nullptr);
      // Plane and grid are two squares of the same side: the filled one has a single cell, the
      // other draws only its lines and is less transparent, 0.2 against 0.1.
      EXPECT_EQ(grille->pCarre().nbCases, c.cases);
      EXPECT_TRUE(grille->pCarre().GrilleSeule);
      EXPECT_FLOAT_EQ(grille->f_couleurAmbiante[3], 0.2f);
    }
  }
}

TEST_F(SceneAssemblage, HorizonCirclesAndSubGrid) {
  fenetre->TBXItemRefPlan->setChecked(true);
  t_configRecord_View3D& s = config().View3D;
  s.ReferencePlanShowGrid = true;
  s.ReferencePlanShowSubGrid = true;
  s.ReferencePlanShowHorizonCircles = true;
  s.ReferencePlanGridSize = 7;
  // The components divide exactly by the factors checked below, so the expected colours do not
  // depend on how halves are rounded.
  s.ReferencePlanColor = 0xD2A8FC;  // red 252, green 168, blue 210
  fenetre->ReconstruireScene();
  // One plane, 41 circles, the grid and the sub-grid, in that order: the plane is child 0, circle
  // k is child 1 + k, the grid is 42 and the sub-grid 43.
  ASSERT_EQ(scene().NbEnfants(), 1 + 41 + 2);
  const float cote = 63;
  for (int32_t k : {0, 1, 40}) {
    SCOPED_TRACE(k);
    auto* cercle = dynamic_cast<t_Cone*>(scene().Enfant(1 + k));
    ASSERT_NE(cercle, nullptr);
    const double t = k / 2.0 + 1;
    // The first circle passes through the corners of the plane: half the diagonal of a side of 63
    // is about 44.55. Each following one adds half of that, so k = 1 gives 66.82 and k = 40, with
    // t = 21, about 935.5.
    const float rayon = float(std::numbers::sqrt2 * cote / 2 * t);
    EXPECT_NEAR(cercle->pCone().SectionBase[0], rayon, 1e-3);
    // Equal radii at both ends and a length of 0.001 make the cone a thin ring.
    EXPECT_NEAR(cercle->pCone().SectionSommet[1], rayon, 1e-3);
    EXPECT_FLOAT_EQ(cercle->pCone().Longueur, 0.001f);
    EXPECT_EQ(cercle->pCone().Npoints, 180);
    EXPECT_FLOAT_EQ(cercle->pCone().angles[0], float(std::numbers::pi / 2));
    EXPECT_EQ(cercle->f_ensemble_a_dessiner, 1);
    EXPECT_FALSE(cercle->f_estSelectionnable);
  }
  // The last circle: t = 21, colour (252, 168, 210) / 21 rounded = (12, 8, 10).
  auto* dernier = dynamic_cast<t_Cone*>(scene().Enfant(41));
  ASSERT_NE(dernier, nullptr);
  EXPECT_EQ(dernier->pCone().teinte.R, 12);
  EXPECT_EQ(dernier->pCone().teinte.G, 8);
  EXPECT_EQ(dernier->pCone().teinte.B, 10);
  EXPECT_FLOAT_EQ(dernier->f_couleurDiffuse[0], 12 / 255.0f);
  EXPECT_FLOAT_EQ(dernier->f_couleurDiffuse[3], 0.1f);
  // The second circle: t = 1.5, 168 / 1.5 = 112 and 252 / 1.5 = 168.
  auto* second = dynamic_cast<t_Cone*>(scene().Enfant(2));
  EXPECT_EQ(second->pCone().teinte.R, 168);
  EXPECT_EQ(second->pCone().teinte.G, 112);
  auto* grille = dynamic_cast<t_Carre*>(scene().Enfant(42));
  auto* sousGrille = dynamic_cast<t_Carre*>(scene().Enfant(43));
  ASSERT_TRUE(grille && sousGrille);
  EXPECT_EQ(grille->pCarre().nbCases, 9);
  // Each grid cell is split in five along a side: 9 * 5 = 45, or 1.4 per sub-cell. The sub-grid
  // has half the opacity of the grid.
  EXPECT_EQ(sousGrille->pCarre().nbCases, 45);
  EXPECT_TRUE(sousGrille->pCarre().GrilleSeule);
  EXPECT_FLOAT_EQ(sousGrille->f_couleurAmbiante[3], 0.1f);
  EXPECT_EQ(sousGrille->f_ensemble_a_dessiner, 31);
}

// Tests of the reference-scale model: they write a file holding one small mesh, point the settings
// at it and check what the window loads. The text and binary routes share the same checks, so both
// must give the same model.
class ModeleEchelle : public SceneAssemblage {
protected:
  std::string fichier(const std::string& p_nom) {
    return (std::filesystem::path(TRIMORA_TEST_WORK_DIR) / p_nom).string();
  }
  // A mesh named "Boite": one line from the origin to (1, 1, 1).
  static std::unique_ptr<t_Mesh> boite() {
    auto p = std::make_unique<t_pMesh>();
    p->nom = "Boite";
    // The far corner at (1, 1, 1) lets the scale factors be read directly from the loaded node.
    // The counts below are set by hand and must match these arrays.
    p->f_pNoeuds = {{0, 0, 0}, {1, 1, 1}};
    p->f_pMailles.f_Matrice = {{0, 1}};
    p->f_NbNoeuds = 2;
    p->f_nbMailles = 1;
    p->f_initok = true;
    auto m = std::make_unique<t_Mesh>(std::move(p));
    m->f_identificateur = "Boite";
    return m;
  }
  void reglerEchelle(const std::string& p_fichier) {
    t_configRecord_View3D& s = config().View3D;
    // The spaces around the name show that it is trimmed before the file is opened.
    s.RefScaleModelFilename = "  " + p_fichier + " ";
    // Three different factors, so that two swapped axes would be seen.
    s.RefScaleMultX = 2;
    s.RefScaleMultY = 3;
    s.RefScaleMultZ = 4;
    s.RefScaleRotX = 0;
    s.RefScaleRotY = 90;
    s.RefScaleRotZ = 0;
    s.RefScalePosX = 10;
    s.RefScalePosY = 20;
    s.RefScalePosZ = 30;
  }
  // The model's box, its placement and its corner opposite the origin in scene coordinates.
  void verifierModele() {
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(fenetre->f_modeleEchelle, nullptr);
    t_elt3d_complexe& m = *fenetre->f_modeleEchelle;
    ElementRefs tous;
    m.FillListeElementsEclates(tous, 2);
    t_Mesh* maillage = nullptr;
    for (t_element3D* e : tous) {
      // Every element of the loaded model loses its identifier, not only the top one.
      EXPECT_EQ(e->f_identificateur, "");
      if (auto* c = dynamic_cast<t_Mesh*>(e)) maillage = c;
    }
    ASSERT_NE(maillage, nullptr);
    ASSERT_EQ(maillage->pMesh().f_pNoeuds.size(), 2u);
    // The scale is applied to the nodes themselves, (1, 1, 1) becoming (2, 3, 4), while the
    // rotation and the move are kept in the model's placement.
    EXPECT_EQ(maillage->pMesh().f_pNoeuds[1], (t_vect3{2, 3, 4}));
    // Rotated a quarter turn about Y, then moved: x → -z, z → x.
    t_vect3 p;
    // (1, 0, 0) turns into (0, 0, -1), and adding (10, 20, 30) gives (10, 20, 29). Likewise (0, 0,
    // 1) turns into (1, 0, 0) and lands on (11, 20, 30).
    TransformerPoint44(m.f_position, {1, 0, 0}, p);
    EXPECT_TRUE(PointsProches(p, {10, 20, 29}, 1e-4f));
    TransformerPoint44(m.f_position, {0, 0, 1}, p);
    EXPECT_TRUE(PointsProches(p, {11, 20, 30}, 1e-4f));
    EXPECT_TRUE(dialogues.texts().empty());
  }
};

TEST_F(ModeleEchelle, ATextFileIsCompiledScaledPlacedAndLosesItsNames) {
  TStringList lignes;
  boite()->Ecrire_DansStringList(lignes, "", nullptr, false, false);
  const std::string nom = fichier("echelle.des");
  lignes.SaveToFile(nom);
  reglerEchelle(nom);
  // Applying the settings loads the model, whether or not its menu item is checked. The rebuild
  // only adds it to the scene.
  fenetre->AppliquerConfigView3D();
  verifierModele();
  // Added as a copy in every pass when "Ref. Scale" is checked.
  fenetre->TBXItemRefScale->setChecked(true);
  fenetre->ReconstruireScene();
  ASSERT_EQ(scene().NbEnfants(), 1);
  // The scene receives a copy, so the window keeps the loaded model for the next rebuild.
  EXPECT_NE(scene().Enfant(0), fenetre->f_modeleEchelle.get());
  EXPECT_EQ(scene().Enfant(0)->f_ensemble_a_dessiner, 31);
}

TEST_F(ModeleEchelle, ABinaryFileIsReadThroughTheDesStream) {
  auto groupe = std::make_unique<t_elt3d_complexe>();
  groupe->f_identificateur = "G";
  groupe->ajouter_element(boite());
  TMemoryStream record;
  // The record is written with the same real type as the one declared for the stream below. If
  // they differed, the reader would take the coordinates with the wrong width.
  groupe->WriteElt3dToStream(&record, t_chaine8("16062025"), rtDouble, t_SetOfGenreElt{}, nullptr, false);
  testsupport::DesStreamDescription d;
  d.reelType = rtDouble;
  d.blocks = {{k_groupeElems3D, std::string(record.Bytes().begin(), record.Bytes().end())}};
  TMemoryStream flux;
  testsupport::WriteDesStream(d, flux);
  const std::string nom = fichier("echelle.desb");
  flux.SaveToFile(nom);
  reglerEchelle(nom);
  fenetre->AppliquerConfigView3D();
  verifierModele();
}

TEST_F(ModeleEchelle, AMissingOrUnreadableFileGivesNoModelAndNoMessage) {
  const std::string illisible = fichier("illisible.desb");
  {
    // A DES stamp followed by a header cut short.
    TMemoryStream flux;
    // Nine bytes: the eight characters of the stamp and the zero written in the literal. The
    // literal's own terminator is left out.
    flux.WriteBuffer("16062025\0", 9);
    flux.SaveToFile(illisible);
  }
  // A file that does not exist, a directory, a truncated stream and no name at all.
  for (const std::string& nom : {fichier("absent.des"), std::string(TRIMORA_TEST_WORK_DIR), illisible, std::string()}) {
    SCOPED_TRACE(nom);
    reglerEchelle(nom);
    fenetre->AppliquerConfigView3D();
    EXPECT_EQ(fenetre->f_modeleEchelle, nullptr);
    // The item is checked while no model is loaded: the rebuild must then add nothing and not
    // follow the null pointer.
    fenetre->TBXItemRefScale->setChecked(true);
    fenetre->ReconstruireScene();
    EXPECT_EQ(scene().NbEnfants(), 0);
  }
  EXPECT_TRUE(dialogues.texts().empty());
}

// ---- Measurement geometry -------------------------------------------------------------

TEST_F(SceneAssemblage, MeasurementGeometryIsFourUnselectableWireElements) {
  Fenetre& f = *fenetre;
  // Without the depth test the measurements are added once, at the end. With it they come twice,
  // and the counts below would not hold.
  f.TBXItemDepthTest->setChecked(false);
  f.ReconstruireScene();
  EXPECT_EQ(scene().NbEnfants(), 0);  // empty lists add nothing

  mesureDeuxPoints();
  f.ReconstruireScene();
  ASSERT_EQ(scene().NbEnfants(), 4);
  auto element = [&](int32_t i) { return dynamic_cast<t_3dFilaire*>(scene().Enfant(i)); };
  // The value -1 marks the size that does not apply: the first two elements are lines, the last
  // two are dots. Each pair is a wide coloured element followed by a black one, 3.6 then 0.9 for
  // the lines and 6 then 3 for the dots.
  const struct {
    t_coul4 couleur;
    float largeur, taille;
  } attendus[] = {{{0, 1, 0, 1}, 3.6f, -1}, {{0, 0, 0, 1}, 0.9f, -1}, {{1, 0, 0, 1}, -1, 6}, {{0, 0, 0, 1}, -1, 3}};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    t_3dFilaire* e = element(i);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->f_estSelectionnable);
    EXPECT_EQ(e->f_identificateur, "");
    EXPECT_EQ(e->f_couleurAmbiante, attendus[i].couleur);
    EXPECT_EQ(e->f_couleurEmission, attendus[i].couleur);
    if (attendus[i].largeur > 0) {
      EXPECT_FLOAT_EQ(e->LineWidth(), attendus[i].largeur);
      EXPECT_EQ(e->Mailles().Count(), 1);
      EXPECT_EQ(e->Noeuds().Count(), 2);
      EXPECT_EQ(e->PointsInt().Count(), 0);
    } else {
      EXPECT_FLOAT_EQ(e->PointSize(), attendus[i].taille);
      EXPECT_EQ(e->Mailles().Count(), 0);
      ASSERT_EQ(e->PointsInt().Count(), 2);
      EXPECT_EQ(e->PointsInt().Items()[1], (t_vect3{1, 0, 0}));
    }
  }

  // A polyline of three points and a second arm: segments, no dots for the polyline,
  // and no segment between the lists.
  auto poly = std::make_unique<t_polygone_3d>();
  for (float x : {5.0f, 6.0f, 7.0f}) poly->ajouter({x, 1, 0});
  f.f_polylignesMesure->ajouter(std::move(poly));
  f.f_pointsMesure2->ajouter({0, 2, 0});
  f.ReconstruireScene();
  ASSERT_EQ(scene().NbEnfants(), 4);
  // The first list gives one segment, the second none because it holds a single point, and the
  // polyline two. Nodes count all the points, 2 + 1 + 3, but dots only those of the two lists, 2 +
  // 1 = 3.
  EXPECT_EQ(element(0)->Mailles().Count(), 1 + 0 + 2);
  EXPECT_EQ(element(0)->Noeuds().Count(), 2 + 1 + 3);
  EXPECT_EQ(element(2)->PointsInt().Count(), 3);

  // Starting a new measurement empties both point lists and the polylines, and the next rebuild
  // then adds no element.
  f.InitMesure(0);
  EXPECT_EQ(f.f_pointsMesure1->Count(), 0);
  EXPECT_EQ(f.f_pointsMesure2->Count(), 0);
  EXPECT_EQ(f.f_polylignesMesure->Count(), 0);
  f.ReconstruireScene();
  EXPECT_EQ(scene().NbEnfants(), 0);
}

// ---- View switches --------------------------------------------------------------------

TEST_F(SceneAssemblage, ViewSwitchesReachTheViewAfterTheElements) {
  construireBateau();
  Fenetre& f = *fenetre;
  TVisionneuse3D& v = vue();
  // The second pass turns everything off again, which shows that the switches are written on each
  // rebuild and not only raised.
  for (bool coche : {true, false}) {
    SCOPED_TRACE(coche);
    for (QAction* a : {f.TBXItemNet, f.TBXItemVolume, f.TBXItemDrawTwice, f.TBXItemNodesIDs, f.TBXItemFacesIDs,
                       f.TBXItemMailles, f.TBXItemDepthTest, f.TBXItemAdaptativeDT, f.TBXItemTransparency,
                       f.TBXItem3DOutline, f.TBXItemTrihedron, f.TBXItemColorMaterial})
      a->setChecked(coche);
    (coche ? f.TBXItemPerspective : f.TBXItemOrthographic)->setChecked(true);
    f.ReconstruireScene();
    EXPECT_EQ(v.DessinFilaire(), coche);
    EXPECT_EQ(v.DessinVolume(), coche);
    EXPECT_EQ(v.DoubleDessin(), coche);
    EXPECT_EQ(v.DessinIndiceNoeuds(), coche);
    EXPECT_EQ(v.DessinIndiceFacettes(), coche);
    EXPECT_EQ(v.DessinMailles(), coche);
    EXPECT_EQ(v.DepthTest(), coche);
    // The adaptive item becomes a mode number, 1 when checked and 0 otherwise.
    EXPECT_EQ(v.DepthTestMode(), coche ? 1 : 0);
    EXPECT_EQ(v.TriedreVisible(), coche);
    EXPECT_EQ(v.ColorMaterial(), coche);
    EXPECT_EQ(v.ModeProjection(), coche ? MPPerspective : MPOrtho);
    // The scene's switches reach the copies added before them.
    const std::vector<const t_element3D*> copies = copiesVoile(scene(), "MAIN");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->f_useTransparency, coche);
    EXPECT_EQ(copies[0]->f_draw3DOutline, coche);
  }
}

// ---- Sections window ------------------------------------------------------------------

TEST_F(SceneAssemblage, SectionsRefreshOpensTheParametersThenRecomputesWhenShown) {
  SectionsEnregistrees sections;
  Fenetre& f = *fenetre;
  f.f_visuSection = &sections;
  // The first argument reaches the sections window as its refresh flag; the second allows its
  // parameters to be opened.
  f.RafraichirVisuSection(false, true);
  EXPECT_EQ(sections.journal, std::vector<std::string>{"invalide"});  // hidden, nothing shown

  sections.journal.clear();
  f.TBXSubmenuVerticals->menuAction()->setChecked(true);
  f.show();
  // Cleared once more, so that whatever checking the submenu and showing the window logged does
  // not count.
  sections.journal.clear();
  f.RafraichirVisuSection(false, true);
  // The parameters are opened in the mode of the checked submenu, 1 for verticals, and only then
  // is the update asked for, with the flag at 0 because the first argument is false.
  EXPECT_EQ(sections.journal, (std::vector<std::string>{"invalide", "Cocher 1", "ModeClick", "Afficher",
                                                          "MAJ refresh=0"}));
  sections.journal.clear();
  f.TBXSubmenuVerticals->menuAction()->setChecked(false);
  f.TBXSubmenuSections->menuAction()->setChecked(true);
  f.RafraichirVisuSection(true, false);
  EXPECT_EQ(sections.journal, (std::vector<std::string>{"invalide", "MAJ refresh=1"}));
  // The flag is raised only for the update and is back to false afterwards.
  EXPECT_FALSE(sections.refresh);

  // Hidden 3D window: marked invalid only.
  f.hide();
  sections.journal.clear();
  f.RafraichirVisuSection(true, false);
  EXPECT_EQ(sections.journal, std::vector<std::string>{"invalide"});
}

TEST_F(SceneAssemblage, ParametersItemsShowTheSectionsWindowInTheirMode) {
  SectionsEnregistrees sections;
  Fenetre& f = *fenetre;
  f.f_visuSection = &sections;
  // Each submenu opens its own mode: 1 for verticals, 0 for sections, 2 for polars, 3 for colours.
  // The colours mode is made visible before it is checked. There is no "invalide" and no MAJ, so
  // these items only open the window.
  const struct {
    QMenu* menu;
    std::vector<std::string> journal;
  } cas[] = {
      {f.TBXSubmenuVerticals, {"Cocher 1", "ModeClick", "Afficher"}},
      {f.TBXSubmenuSections, {"Cocher 0", "ModeClick", "Afficher"}},
      {f.TBXSubmenuCurvaturesPolars, {"Cocher 2", "ModeClick", "Afficher"}},
      {f.TBXSubmenuCurvaturesColours, {"Couleurs visible", "Cocher 3", "ModeClick", "Afficher"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.menu->objectName().toStdString());
    sections.journal.clear();
    // The item is found by its object name, the submenu's name followed by "Parameters", so
    // renaming one without the other breaks this lookup.
    QAction* parametres = c.menu->findChild<QAction*>(c.menu->objectName() + "Parameters");
    ASSERT_NE(parametres, nullptr);
    EXPECT_EQ(parametres->text().toStdString(), "Parameters");
    parametres->trigger();
    EXPECT_EQ(sections.journal, c.journal);
  }
}

TEST_F(SceneAssemblage, VizadSwitchesRefreshTheSectionsWindowWithItsParameters) {
  SectionsEnregistrees sections;
  Fenetre& f = *fenetre;
  f.f_visuSection = &sections;
  f.TBXSubmenuSections->menuAction()->setChecked(true);
  // trigger() acts like a click and emits triggered, which setChecked() does not.
  f.TBXItemChords->trigger();
  // The 3D window was never shown, yet the parameters open because the sections submenu is
  // checked. Only the update is left out.
  EXPECT_EQ(sections.journal, (std::vector<std::string>{"invalide", "Cocher 0", "ModeClick", "Afficher"}));
}

}  // namespace scene_assemblage_test
