// The sail sheet placed in the rig and the sail-measurement adjuster: scene identifiers, the
// spar anchors moved onto the spars, the placement, the target search with a fake
// measurement, the outline fitting through the real adjustment engine (its loop replaced
// by a recording double), the reload of the layouts and a project written and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "des_scene_measure.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_math.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/agent/cotes_voiles_ajusteur.h"
#include "measure/agent/rig_scene.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "platform/log_hook.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "sail_placement/liste_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "rig_scene_boats.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "scene/ancrage.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "scene/resolution_ancrage.h"
#include "platform/curseur_attente.h"
#include "support/boat_fixtures.h"
#include "support/moule_fixtures.h"
#include "support/scripted_dialogs.h"

namespace cotes_voiles_ajusteur_test {

using des_scene_measure::Proches;

// Multiplying turns degrees into radians; dividing by it, as the placement test does, turns them
// back.
constexpr float kDegEnRad = float(std::numbers::pi / 180);

// A seeded source of digits.
t_tirageAleatoire Graine(uint32_t p_graine) {
  // The engine is held by a shared pointer, so copies of the returned function draw from one
  // sequence instead of each restarting it. A new call with the same seed starts the same sequence
  // again, which the collision test relies on. The modulo keeps the result from 0 to p_borne - 1.
  auto moteur = std::make_shared<std::mt19937>(p_graine);
  return [moteur](int32_t p_borne) { return int32_t((*moteur)() % uint32_t(p_borne)); };
}

// The digits given, in turn.
t_tirageAleatoire Chiffres(std::vector<int32_t> p_chiffres) {
  // The bound asked for is ignored, so the digits must fit it already, and the sequence starts
  // again when it runs out. The list must not be empty, as its size is the divisor. The position
  // is shared between copies, like the engine in Graine.
  auto reste = std::make_shared<std::vector<int32_t>>(std::move(p_chiffres));
  auto i = std::make_shared<size_t>(0);
  return [reste, i](int32_t) { return (*reste)[(*i)++ % reste->size()]; };
}

// A mainsail sheet whose target search, DES text and edge record a test may replace.
class FeuilleTest : public t_GvKwoOD {
public:
  // Turns the target search on: when true, the adjuster varies var until the measurement comes
  // within seuil of valeurCible.
  bool cible = false;
  float var = 0;
  float valeurCible = 0;
  int32_t type = 1;
  float seuil = 0.001f;
  // Every value set through SetTargetVarToModify, in order, so the tests can follow the path of
  // the search and not just its result.
  std::vector<float> essais;
  bool sansGeometrie = false;
  bool identEnMajuscules = false;
  std::optional<t_sailEdgesMeasurements> record;
  // Makes the sheet ignore the head angles the placement hands it, so that placing it twice gives
  // the same sail.
  bool anglesFixes = false;
  bool echecDES = false;
  int32_t textesAvantEchec = -1;  // from 0 the DES text fails; each text written counts down

  void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override {
    if (!anglesFixes) t_GvKwoOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  }
  bool get_adjustForTargetParameter() const override { return cible; }
  float GetTargetParameterValue() const override { return valeurCible; }
  float GetTargetVarToModify() const override { return var; }
  void SetTargetVarToModify(float p_value) override {
    var = p_value;
    essais.push_back(p_value);
  }
  int32_t GetTargetType() const override { return type; }
  float GetTargetSeuil() const override { return seuil; }
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override {
    // The failure is decided before anything is written. With textesAvantEchec at 1 the first text
    // is written and brings the count to 0, and the second throws; at -1 the count is not touched
    // and no text fails.
    if (echecDES || textesAvantEchec == 0) throw std::runtime_error("no DES text");
    if (textesAvantEchec > 0) --textesAvantEchec;
    if (sansGeometrie) {
      // A valid scene text with a lone anchor and no sail geometry, to see what the placement does
      // when it finds nothing to bind the sail to.
      p_stringList->Add("[ANCRAGE");
      p_stringList->Add("nom=Lonely");
      p_stringList->Add("position=(0,0,0)");
      p_stringList->Add("]");
      return;
    }
    std::string ident = p_ident;
    // Writes the scene under an identifier that differs from the requested one in letter case
    // alone.
    if (identEnMajuscules) std::transform(ident.begin(), ident.end(), ident.begin(), ::toupper);
    t_GvKwoOD::SaveToDES(ident, p_stringList);
  }
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override {
    // The record given by the test goes out unchanged; without one the real sheet computes it.
    return record ? *record : t_GvKwoOD::getSailEdgesMeasurements();
  }
};

// A boat-measured mainsail of the reference rig.
std::unique_ptr<FeuilleTest> FeuilleBateau() {
  // Marked as measured on the boat, which sends it through the placement in the rig rather than
  // through the fitting of the sail's outline. "G1" is the name the error messages are expected to
  // show.
  auto f = std::make_unique<FeuilleTest>();
  f->f_ISBOATMEASUREMENT = 1;
  f->f_B_MAXLUFF = 12;
  f->f_B_MAXFOOT = 4;
  f->f_identificateur = "G1";
  return f;
}

// Stands for the loop of the outline adjustment; the entry points around it are real.
class MoteurDouble : public t_geometryAdjustment {
public:
  // Returns at once with the result chosen by the test, 1 for success and 0 for failure, and
  // stores it in f_resAjustement as well. The sail is left as it is, so the tests see what the
  // entry points passed in and not the effect of a fit.
  int32_t GoUpdateSail(bool, bool) override {
    ++appels;
    f_resAjustement = resultat;
    return resultat;
  }
  int32_t appels = 0, resultat = 1;
};

// The reference rig in a "boat" frame of the boat's root, the sheet given the rig values,
// and one sail read with its mould, its native geometry fitted to it.
struct BateauTest {
  // The boat is held by pointer and reached through the reference below, so the project test can
  // move the ownership away while bateau still refers to the same object. possede must be declared
  // before bateau, which is initialised from it.
  std::unique_ptr<t_bateau> possede = std::make_unique<t_bateau>();
  t_bateau& bateau = *possede;
  t_repere_cplx* repere = nullptr;
  std::unique_ptr<t_BoatGenOD> S = rig_scene_boats::BateauReference();
  std::unique_ptr<FeuilleTest> feuille = FeuilleBateau();
  int32_t idx = -1;

  // Builds the rig first and the sail last. The frame's address is taken before its ownership goes
  // to the rig; the scene is then built into it, attached and computed. With p_voile false it
  // stops there, and entree, voile and geometrieVoile must not be used, as idx stays -1.
  explicit BateauTest(bool p_voile = true) {
    des_scene_measure::EnregistrerGenresMesure();
    auto r = std::make_unique<t_repere_cplx>();
    r->f_identificateur = "boat";
    repere = r.get();
    bateau.Rig()->ajouter_element(std::move(r));
    std::unique_ptr<t_polygone_3d> avant, arriere;
    ConstruireScenePriseCotesBateau(bateau, *repere, S.get(), nullptr, feuille.get(), nullptr, avant, arriere);
    bateau.Rig()->reassigne_scene(bateau.Rig());
    bateau.Rig()->Recalculer3D();
    if (!p_voile) return;
    auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
    voile->f_identificateur = "Main";
    auto native = std::make_unique<t_tri_Cordes>();
    // The native geometry is fitted to the sail's own triangle, so that its head angle and twist,
    // which the placement passes to the sheet, belong to this sail.
    native->Adapte(voile->skeleton()->GetTriangle());
    idx = bateau.AjouterVoile(
        std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), -1, "", 0, 0, 1));
  }
  t_elt3d_complexe& rig() { return *bateau.Rig(); }
  t_elt_listeVoiles& entree() { return *bateau.liste_voiles().get_element(idx); }
  t_VoileSk& voile() { return *entree().VoileSk; }
  // The boom is a t_Mat too, so both spars are found this way. An unknown name, or an element of
  // another kind, gives null.
  t_Mat* espar(const std::string& p_nom) { return dynamic_cast<t_Mat*>(rig().trouve_element(p_nom, true)); }
  // The spar's point names beginning with p_prefixe.
  std::vector<std::string> points(const std::string& p_espar, const std::string& p_prefixe) {
    // The prefix is compared with its letter case. A spar that does not exist gives an empty list,
    // the same as a spar without such points.
    std::vector<std::string> noms;
    if (t_Mat* m = espar(p_espar))
      for (const std::string& n : m->pMat().listeNoms.Lines())
        if (n.rfind(p_prefixe, 0) == 0) noms.push_back(n);
    return noms;
  }
  // How many elements of the rig have an identifier containing p_texte.
  size_t nbElements(const std::string& p_texte) {
    ElementRefs trouves;
    rig().trouve_elements_identContientString(p_texte, trouves, false, true, true);
    return trouves.size();
  }
  t_triangulation* geometrieVoile() {
    // Null as long as the sail is bound to no geometry, which is what an index of -1 stands for.
    const int32_t t = entree().indiceTriBateau;
    return t >= 0 ? bateau.liste_triangu().get_element(t) : nullptr;
  }
};

// ---- Identifiers

TEST(SheetSceneIdentifier, TypeAndFourDrawnDigits) {
  // The digits are appended one by one, so leading zeros stay: 0, 4, 9, 1 gives "0491". The type
  // is used as it is, space included.
  struct Cas {
    const char* type;
    std::vector<int32_t> chiffres;
    const char* attendu;
  };
  const std::vector<Cas> cas = {{"Mainsail", {0, 4, 9, 1}, "Geo_Mainsail_0491"},
                                {"Gaff sail", {1, 2, 3, 4}, "Geo_Gaff sail_1234"},
                                {"Genoa", {7, 7, 0, 0}, "Geo_Genoa_7700"}};
  // An empty rig, where no name can be taken, so the first draw is the one returned.
  t_elt3d_complexe rig;
  for (const Cas& c : cas) EXPECT_EQ(NouvelIdentGeo(c.type, &rig, Chiffres(c.chiffres)), c.attendu) << c.type;

  // Seeded: the same seed gives the same identifier, of the right form.
  const std::string a = NouvelIdentGeo("Mainsail", &rig, Graine(7));
  EXPECT_EQ(a, NouvelIdentGeo("Mainsail", &rig, Graine(7)));
  ASSERT_EQ(a.size(), std::string("Geo_Mainsail_").size() + 4);
  EXPECT_EQ(a.rfind("Geo_Mainsail_", 0), 0u);
  EXPECT_TRUE(std::all_of(a.end() - 4, a.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The taken part is looked for anywhere inside the rig's identifiers, which is why a name
// beginning with "REF_" also blocks the draw.
TEST(SheetSceneIdentifier, ACollisionWithTheRigDrawsAgain) {
  BateauTest b(false);
  const std::string premier = NouvelIdentGeo("Mainsail", &b.rig(), Graine(11));
  // An element whose name contains the part after "Geo_" makes the first draw taken.
  auto a = std::make_unique<t_Ancrage>();
  a->f_identificateur = "REF_" + premier;
  b.repere->ajouter_element(std::move(a));

  // Starts the same sequence again: its first four digits give the name now taken, and the next
  // four the result.
  auto source = Graine(11);
  const std::string second = NouvelIdentGeo("Mainsail", &b.rig(), source);
  EXPECT_NE(second, premier);
  // It is the second draw of the same source.
  auto memeSource = Graine(11);
  t_elt3d_complexe vide;
  // On an empty rig nothing is refused, so two calls return the first and the second draw of the
  // sequence. That shows that the refused draw used up exactly four digits.
  EXPECT_EQ(NouvelIdentGeo("Mainsail", &vide, memeSource), premier);
  EXPECT_EQ(NouvelIdentGeo("Mainsail", &vide, memeSource), second);
}

// ---- Spar anchors

std::unique_ptr<t_Ancrage> Ancrage(const std::string& p_nom, const t_vect3& p_position) {
  // The name is given to the parameter block and the element is built from the block, so the tests
  // find it later under that name.
  auto bloc = std::make_unique<t_pAncrage>();
  bloc->nom = p_nom;
  bloc->posi = p_position;
  auto a = std::make_unique<t_Ancrage>(std::move(bloc));
  return a;
}

// A named frame shifted by p_translation. The positions of its children count from it, and nested
// frames add up.
std::unique_ptr<t_repere_cplx> Cadre(const std::string& p_nom, const t_vect3& p_translation) {
  auto c = std::make_unique<t_repere_cplx>();
  c->f_identificateur = p_nom;
  c->SetTranslation(p_translation);
  c->ReInitFromParams(false);
  return c;
}

// An anchor named after a spar becomes a point of that spar, called by the identifier, an
// underscore and the rest of the anchor's name. The spar is recognised without regard to case, as
// "boom_clewanc" shows, but the rest keeps its own case.
TEST(SparAnchorTransfer, NestedMastAnchorBecomesAMastPointOnTheBentMast) {
  BateauTest b(false);
  t_Mat* mat = b.espar("Mast");
  ASSERT_NE(mat, nullptr);
  ASSERT_NE(b.espar("Boom"), nullptr);
  // The anchors two frames down: (0.3, 0.2, 0) + (0, 0.5, 0) + their own position.
  auto externe = Cadre("Outer", {0.3f, 0.2f, 0});
  auto interne = Cadre("Inner", {0, 0.5f, 0});
  interne->ajouter_element(Ancrage("MAST_TackAnc", {0.05f, 6.0f, 0.01f}));
  interne->ajouter_element(Ancrage("boom_clewanc", {-2.0f, 0.6f, 0}));
  interne->ajouter_element(Ancrage("Other", {0, 0, 0}));
  // The address is kept before the frame is moved into the outer one, to count what is left in it
  // after the transfer.
  t_repere_cplx* pInterne = interne.get();
  externe->ajouter_element(std::move(interne));
  t_element3D* scene = externe.get();
  b.rig().ajouter_element(std::move(externe));
  b.rig().reassigne_scene(&b.rig());

  TransfererAncragesVersMats(scene, scene, &b.rig(), "Geo_Mainsail_0001");

  // The two spar anchors are taken out of the scene; the one that names no spar stays.
  EXPECT_EQ(pInterne->NbEnfants(), 1);
  EXPECT_EQ(pInterne->Enfant(0)->f_identificateur, "Other");
  EXPECT_EQ(b.points("Mast", "Geo_"), std::vector<std::string>{"Geo_Mainsail_0001_TackAnc"});
  EXPECT_EQ(b.points("Boom", "Geo_"), std::vector<std::string>{"Geo_Mainsail_0001_clewanc"});

  // The spars have to be computed again before their new points can be resolved.
  b.rig().invalider3D();
  b.rig().Recalculer3D();
  bool resolu = false;
  const t_vect3 p = ResoudrePointAncrage(&b.rig(), mat, "Geo_Mainsail_0001_TackAnc", resolu);
  EXPECT_TRUE(resolu);
  // The sum of the two frames and the anchor: 0.3 + 0.05, 0.2 + 0.5 + 6.0 and 0.01. The stored
  // point must allow for the bend of the mast for the resolved one to land there.
  EXPECT_TRUE(Proches(p, {0.35f, 6.7f, 0.01f}, 1e-5));
  const t_vect3 q = ResoudrePointAncrage(&b.rig(), b.espar("Boom"), "Geo_Mainsail_0001_clewanc", resolu);
  EXPECT_TRUE(resolu);
  EXPECT_TRUE(Proches(q, {-1.7f, 1.3f, 0}, 1e-4));
}

TEST(SparAnchorTransfer, ReferencesFollowTheAnchorAndSparlessAnchorsStay) {
  // The sheet's own scene: its geometry names the three anchors.
  BateauTest b(false);
  // Where the tack anchor stands when the sheet's scene is compiled alone, outside the rig. The
  // point on the mast is compared with it at the end, so the transfer may rename the anchor but
  // not move it.
  const t_vect3 tackAvant = [&] {
    auto c = des_scene_measure::Compiler([&] {
      TStringList l;
      b.feuille->SaveToDES("Geo_Mainsail_0002", &l);
      return l;
    }());
    return des_scene_measure::PointInduit(*c, des_scene_measure::Chercher(*c, "MAST_TackAnc"), "");
  }();
  t_element3D* place = PlacerPriseCotesDansRig(b.bateau, *b.feuille, "Geo_Mainsail_0002", -1, false, false, true);
  ASSERT_NE(place, nullptr);
  TStringList refs, internes;
  // The first list holds the elements referred to, the second the points named inside them. A
  // reference to the anchor "MAST_TackAnc" must have become the element "Mast" with the point
  // "Geo_Mainsail_0002_TackAnc".
  b.rig().GetRefElementDependants(refs, true, false, nullptr);
  b.rig().GetRefInterneElementDependants(internes, true, false);
  // Neither a reference nor an element may keep an old name; a reference left behind would point
  // at an anchor that is gone.
  for (const char* ancien : {"MAST_TackAnc", "MAST_HeadAnc", "BOOM_ClewAnc"}) {
    EXPECT_EQ(refs.IndexOf(ancien), -1) << ancien;
    EXPECT_EQ(b.nbElements(ancien), 0u) << ancien;
  }
  EXPECT_NE(refs.IndexOf("Mast"), -1);
  EXPECT_NE(refs.IndexOf("Boom"), -1);
  EXPECT_NE(internes.IndexOf("Geo_Mainsail_0002_TackAnc"), -1);
  EXPECT_NE(internes.IndexOf("Geo_Mainsail_0002_ClewAnc"), -1);
  // The geometry stands where the anchors were.
  const int32_t t = b.bateau.liste_triangu().IndexNomTriangu("Geo_Mainsail_0002");
  ASSERT_GE(t, 0);
  t_triangulation* tri = b.bateau.liste_triangu().get_element(t);
  b.rig().Recalculer3D();
  // The geometry resolves its corners through the renamed references, so it is valid only if they
  // lead to existing points.
  ASSERT_TRUE(tri->TrianguValide());
  bool resolu = false;
  EXPECT_TRUE(Proches(ResoudrePointAncrage(&b.rig(), b.espar("Mast"), "Geo_Mainsail_0002_TackAnc", resolu),
                      tackAvant, 1e-4));

  // Without a "Mast" the mast anchors stay in the scene.
  t_elt3d_complexe rig;
  auto cadre = Cadre("Scene", {0, 0, 0});
  cadre->ajouter_element(Ancrage("MAST_HeadAnc", {0, 1, 0}));
  t_element3D* s = cadre.get();
  rig.ajouter_element(std::move(cadre));
  rig.reassigne_scene(&rig);
  TransfererAncragesVersMats(s, s, &rig, "Geo_X_0000");
  EXPECT_NE(rig.trouve_element("MAST_HeadAnc", false), nullptr);
}

// Four points are added and two removed. "Geo_A_10_TackAnc" stays because the prefix compared
// includes the underscore: "geo_a_1_" does not begin it, whereas "geo_a_1" alone would.
TEST(SparAnchorTransfer, PointsOfAnIdentifierAreRemovedCaseIgnored) {
  BateauTest b(false);
  t_pMat& bloc = b.espar("Mast")->pMat();
  const int32_t avant = bloc.listeNoms.Count();
  for (const char* n : {"Geo_A_1_TackAnc", "GEO_A_1_HeadAnc", "Geo_A_10_TackAnc", "_user"}) {
    bloc.listeNoms.Add(n);
    // Names and points are two parallel lists matched by index, so both are extended here and must
    // still have the same length after the removal.
    bloc.listePoints.ajouter({0, 1, 0});
  }
  RetirerPointsGeometrieDesMats("geo_a_1", &b.rig());
  EXPECT_EQ(b.points("Mast", "Geo_A_1_"), std::vector<std::string>{});
  EXPECT_EQ(b.points("Mast", "GEO_A_1_"), std::vector<std::string>{});
  EXPECT_EQ(b.points("Mast", "Geo_A_10"), std::vector<std::string>{"Geo_A_10_TackAnc"});
  EXPECT_EQ(bloc.listeNoms.Count(), avant + 2);
  EXPECT_EQ(bloc.listePoints.Count(), bloc.listeNoms.Count());
  // An empty identifier is no prefix: the user's "_" points stay.
  RetirerPointsGeometrieDesMats("", &b.rig());
  EXPECT_EQ(b.points("Mast", "_user").size(), 1u);
}

// ---- Placement

TEST(SheetPlacement, LoneGroupUnwrappedAndSailBoundToItsGeometry) {
  BateauTest b;
  t_element3D* place = PlacerPriseCotesDansRig(b.bateau, *b.feuille, "Geo_Mainsail_0003", b.idx, false, false, true);
  ASSERT_NE(place, nullptr);
  // The frame placed is the "REF_" one itself, directly under the rig; the "Scene_" group that
  // held it alone has been taken away.
  EXPECT_EQ(place->f_identificateur, "REF_Geo_Mainsail_0003");
  EXPECT_EQ(b.rig().parent_element(place), &b.rig());
  EXPECT_EQ(b.nbElements("Scene_"), 0u);
  t_triangulation* tri = b.geometrieVoile();
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->f_identificateur, "Geo_Mainsail_0003");
  // The head angles of the native geometry went to the sheet in degrees.
  EXPECT_NEAR(b.feuille->f_TetiereTwist, b.entree().TriNative->pTriCordes().f_twist_corne / kDegEnRad, 1e-3);
}

TEST(SheetPlacement, DuplicateNamesTakeAnXInFrameAndRig) {
  BateauTest b;
  auto doublon = std::make_unique<t_repere_cplx>();
  doublon->f_identificateur = "REF_Geo_Mainsail_0004";
  // An element that already has the name the new frame would take.
  b.rig().ajouter_element(std::move(doublon));
  t_element3D* place = PlacerPriseCotesDansRig(b.bateau, *b.feuille, "Geo_Mainsail_0004", b.idx, false, false, true);
  // The frame gets the x because of the duplicate. The sail is bound through the name of the
  // geometry, so a change there would leave it unbound.
  EXPECT_EQ(place->f_identificateur, "REF_Geo_Mainsail_0004x");
  // The geometry kept its name and the sail found it.
  ASSERT_NE(b.geometrieVoile(), nullptr);
  EXPECT_EQ(b.geometrieVoile()->f_identificateur, "Geo_Mainsail_0004");
}

TEST(SheetPlacement, GeometryFoundIgnoringCaseAndItsAlpha) {
  for (const bool opaque : {true, false}) {
    BateauTest b;
    // The sheet writes "GEO_MAINSAIL_0005" while the placement was asked for "Geo_Mainsail_0005";
    // the binding must still find it, and the name stays as written.
    b.feuille->identEnMajuscules = true;
    PlacerPriseCotesDansRig(b.bateau, *b.feuille, "Geo_Mainsail_0005", b.idx, false, false, opaque);
    t_triangulation* tri = b.geometrieVoile();
    ASSERT_NE(tri, nullptr) << opaque;
    EXPECT_EQ(tri->f_identificateur, "GEO_MAINSAIL_0005");
    // Not opaque means an alpha of 0, not hidden: the geometry stays visible and marked for
    // drawing. Both places that hold the alpha must agree.
    const uint8_t alpha = opaque ? 255 : 0;
    EXPECT_EQ(tri->pTri()->alpha, alpha);
    EXPECT_EQ(tri->f_couleurAlpha, alpha);
    EXPECT_TRUE(tri->pTri()->visible);
    EXPECT_TRUE(tri->f_aDessiner);
  }
}

TEST(SheetPlacement, NoGeometryInTheTextLeavesTheSailUnbound) {
  BateauTest b;
  // Set to a valid index beforehand, so that the -1 found afterwards shows that the placement
  // cleared it.
  b.entree().indiceTriBateau = 0;
  b.feuille->sansGeometrie = true;
  const int32_t avant = b.bateau.liste_triangu().Count();
  t_element3D* place = PlacerPriseCotesDansRig(b.bateau, *b.feuille, "Geo_Mainsail_0006", b.idx, false, false, true);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(b.entree().indiceTriBateau, -1);
  EXPECT_EQ(b.bateau.liste_triangu().Count(), avant);
  EXPECT_EQ(b.bateau.liste_triangu().IndexNomTriangu("Geo_Mainsail_0006"), -1);
}

TEST(SheetPlacement, PlacingTheSheetTwiceLeavesOnlyTheSecondScene) {
  BateauTest b;
  MoteurDouble moteur;
  // The fixed digits make the identifier known in advance: the tack and the head become two points
  // of the mast, and the clew one point of the boom.
  AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Chiffres({1, 1, 1, 1}));
  ASSERT_NE(b.geometrieVoile(), nullptr);
  EXPECT_EQ(b.geometrieVoile()->f_identificateur, "Geo_Mainsail_1111");
  EXPECT_EQ(b.points("Mast", "Geo_Mainsail_1111_").size(), 2u);
  EXPECT_EQ(b.points("Boom", "Geo_Mainsail_1111_").size(), 1u);

  // The second run has to find the first scene through the geometry the sail is bound to, and
  // remove both its elements and the points it left on the spars before placing its own.
  AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Chiffres({2, 2, 2, 2}));
  ASSERT_NE(b.geometrieVoile(), nullptr);
  EXPECT_EQ(b.geometrieVoile()->f_identificateur, "Geo_Mainsail_2222");
  EXPECT_EQ(b.nbElements("Mainsail_1111"), 0u);
  EXPECT_EQ(b.points("Mast", "Geo_Mainsail_1111_").size(), 0u);
  EXPECT_EQ(b.points("Boom", "Geo_Mainsail_1111_").size(), 0u);
  EXPECT_EQ(b.points("Mast", "Geo_Mainsail_2222_").size(), 2u);
  EXPECT_EQ(b.nbElements("REF_Geo_"), 1u);
  // The rig itself is whole.
  EXPECT_NE(b.espar("Mast"), nullptr);
  EXPECT_NE(b.rig().trouve_element("boat", true), nullptr);
}

TEST(SheetPlacement, AFirstPlacementKeepsTheUsersUnderscorePoints) {
  BateauTest b;
  t_pMat& bloc = b.espar("Mast")->pMat();
  // With no earlier placement there is no identifier to clean up. A prefix made of nothing and an
  // underscore would match "_mine" and delete the user's point.
  bloc.listeNoms.Add("_mine");
  bloc.listePoints.ajouter({0, 2, 0});
  MoteurDouble moteur;
  AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Graine(3));
  EXPECT_EQ(b.points("Mast", "_mine").size(), 1u);
}

TEST(SheetPlacement, AGeometryOfTheUsersRigTakesOnlyItselfAway) {
  BateauTest b;
  // The sail stood on a geometry of the boat's own frame, beside the mast.
  t_triangle tri{{0, 0.5f, 0}, {0, 12, 0}, {-4, 0.8f, 0}, {0, 12, 0}};
  auto g = std::make_unique<testboat::t_TriangulationTest>("TRICORDES", tri);
  g->f_identificateur = "UserGeo";
  b.repere->ajouter_element(std::move(g));
  // The order matters: the new geometry is attached to the rig, then the boat's list of geometries
  // is rebuilt from the rig, and only then can its index be looked up by name.
  b.rig().reassigne_scene(&b.rig());
  b.bateau.RetrouverTrianguFromRig();
  b.entree().indiceTriBateau = b.bateau.liste_triangu().IndexNomTriangu("UserGeo");
  ASSERT_GE(b.entree().indiceTriBateau, 0);
  MoteurDouble moteur;
  AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Graine(9));
  // The geometry sits directly in the "boat" frame, which also holds the mast. Removing the
  // parent, as fits a frame made by the placement, would take the whole rig with it.
  EXPECT_EQ(b.rig().trouve_element("UserGeo", true), nullptr);
  EXPECT_NE(b.rig().trouve_element("boat", true), nullptr);
  EXPECT_NE(b.espar("Mast"), nullptr);
  ASSERT_NE(b.geometrieVoile(), nullptr);
  EXPECT_EQ(b.geometrieVoile()->f_identificateur.rfind("Geo_Mainsail_", 0), 0u);
}

// Counts the hourglass shown and put back.
class CurseurCompte : public BusyCursorService {
public:
  // The two counts must be equal whenever the adjuster has returned, by whichever way it left.
  void show() override { ++montres; }
  void restore() override { ++remis; }
  int32_t montres = 0, remis = 0;
};

TEST(SheetPlacement, TheCursorComesBackOnEveryPath) {
  CurseurCompte curseur;
  // The service is installed for the whole program and curseur is a local object, so the previous
  // service is put back before the test ends.
  BusyCursorService* avant = setBusyCursorService(&curseur);
  {
    BateauTest b;
    MoteurDouble moteur;
    AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, true, Graine(6));
    EXPECT_GE(curseur.montres, 1);
    EXPECT_EQ(curseur.montres, curseur.remis);
    // A sheet that cannot write its text: the error passes, the cursor is back.
    b.feuille->echecDES = true;
    // The exception is passed on to the caller, and the equal counts below show that the cursor
    // was restored on the way out.
    EXPECT_THROW(AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, true, Graine(6)),
                 std::runtime_error);
    EXPECT_EQ(curseur.montres, curseur.remis);
  }
  setBusyCursorService(avant);
}

// ---- Target search

struct Recherche {
  // A boat whose sheet has a target, with a measurement that depends on the value being tried, 2x
  // + 1 unless a test replaces it. The engine holds the address of regles and the callback
  // captures this, so a Recherche must not be copied or moved.
  BateauTest b;
  MoteurDouble moteur;
  t_gaugeParameters regles{nullptr};
  std::vector<std::string> nomsMesures;
  std::function<float(float)> mesure = [](float x) { return 2 * x + 1; };
  testsupport::ScriptedDialogs dialogues;

  Recherche() {
    moteur.f_GaugeParameters = &regles;
    b.feuille->cible = true;
    moteur.f_OnMesurer = [this](const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type) {
      nomsMesures.push_back(p_nom);
      // Reads the value the search set last, so each trial sees the measurement of its own value.
      pv_valeur = mesure(b.feuille->var);
      pv_type = TM_LONGUEUR;
      return true;
    };
  }
  void lancer() { AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Graine(5)); }
};

// The four cases fit a first step of a quarter of the start value, but at least 0.5: 8 gives 2 and
// 2 gives 0.5, while 0 and -4 are held at 0.5.
TEST(SheetTargetSearch, FirstStepFromTheStartValue) {
  struct Cas {
    float x0, pas;
  };
  for (const Cas c : {Cas{0, 0.5f}, Cas{2, 0.5f}, Cas{8, 2}, Cas{-4, 0.5f}}) {
    Recherche r;
    r.b.feuille->var = c.x0;
    // The target is met 3 above the start value. Neither the start nor the first step reaches it,
    // so a second trial is certain to take place.
    r.b.feuille->valeurCible = 2 * (c.x0 + 3) + 1;
    r.lancer();
    ASSERT_GE(r.b.feuille->essais.size(), 2u) << c.x0;
    EXPECT_FLOAT_EQ(r.b.feuille->essais[0], c.x0);
    EXPECT_FLOAT_EQ(r.b.feuille->essais[1] - r.b.feuille->essais[0], c.pas) << c.x0;
  }
}

TEST(SheetTargetSearch, ConvergesWithinTheThresholdAndKeepsOneScene) {
  Recherche r;
  r.mesure = [](float x) { return 0.5f * x * x * x + x; };  // monotone, not linear
  r.b.feuille->var = 1;
  r.b.feuille->seuil = 0.001f;
  // At 2.7 the curve gives 12.54, against 1.5 at the start value. The result is judged by the
  // measurement, since the sheet asks for a length and not for a value of var.
  r.b.feuille->valeurCible = r.mesure(2.7f);
  r.lancer();
  EXPECT_NEAR(r.mesure(r.b.feuille->var), r.b.feuille->valeurCible, 0.001f);
  // Puts a limit of 40 on the values tried, so a search that creeps towards its target fails here.
  EXPECT_LE(r.b.feuille->essais.size(), 20u + 20u);
  EXPECT_TRUE(r.dialogues.texts().empty());
  // Every trial replaced the previous one.
  EXPECT_EQ(r.b.nbElements("REF_Geo_"), 1u);
  ASSERT_NE(r.b.geometrieVoile(), nullptr);
  // The tack and the head of the last trial alone; points left by earlier trials would go under
  // other names or raise this count.
  EXPECT_EQ(r.b.points("Mast", r.b.geometrieVoile()->f_identificateur + "_").size(), 2u);
}

TEST(SheetTargetSearch, FailureReturnsToTheStartValueAndSaysSo) {
  Recherche r;
  // The measurement does not react to the value, so there is no slope to follow and the target of
  // 5 is out of reach.
  r.mesure = [](float) { return 1.0f; };
  r.b.feuille->var = 3;
  r.b.feuille->valeurCible = 5;
  r.lancer();
  EXPECT_FLOAT_EQ(r.b.feuille->var, 3);
  // The start value is set again as the last step, and the scene left in the rig is the one of
  // that value.
  EXPECT_FLOAT_EQ(r.b.feuille->essais.back(), 3);
  // The measurement and how far from the target the sail stays.
  EXPECT_EQ(r.dialogues.texts(),
            std::vector<std::string>{
                "Error! the software is unable to obtain the desired sail measurement for the sail \"G1\".\r\n"
                "Foot: 5.000 m asked, 1.000 m reached (-4.000 m)"});
  EXPECT_EQ(r.b.nbElements("REF_Geo_"), 1u);
  ASSERT_NE(r.b.geometrieVoile(), nullptr);
}

TEST(SheetTargetSearch, TargetTypesMeasureTheirFootAndOthersGiveZero) {
  struct Cas {
    int32_t type;
    const char* nom;
  };
  for (const Cas c : {Cas{1, "[Foot]"}, Cas{2, "LP"}, Cas{3, "FootGeo"}}) {
    Recherche r;
    r.b.feuille->type = c.type;
    r.b.feuille->var = 1;
    // At the start value of 1 the measurement is 2 x 1 + 1 = 3, so the search ends without a
    // message and what is checked is the name it asked for.
    r.b.feuille->valeurCible = 3;  // met at the start value
    r.lancer();
    ASSERT_FALSE(r.nomsMesures.empty()) << c.type;
    EXPECT_EQ(r.nomsMesures.front(), c.nom);
    // The name must also be in the list of the rules, as well as in the call for the measurement.
    EXPECT_NE(r.regles.f_nomsPolygoneUsedForGauge.IndexOf(c.nom), -1) << c.type;
    EXPECT_TRUE(r.dialogues.texts().empty()) << c.type;
  }

  // An unknown type measures nothing: 0, a warning, and the search fails cleanly.
  static std::vector<std::string> avertissements;
  avertissements.clear();
  const PlatformWarningSink avant =
      SetPlatformWarningSink([](const std::string& s, const std::string& m) { avertissements.push_back(s + m); });
  Recherche r;
  r.b.feuille->type = 7;
  r.b.feuille->var = 1;
  r.b.feuille->valeurCible = 3;
  r.lancer();
  SetPlatformWarningSink(avant);
  EXPECT_TRUE(r.nomsMesures.empty());
  EXPECT_FALSE(avertissements.empty());
  EXPECT_EQ(r.dialogues.texts().size(), 1u);
  EXPECT_FLOAT_EQ(r.b.feuille->var, 1);
  // The failed search still leaves one scene in the rig, placed for the start value.
  EXPECT_EQ(r.b.nbElements("REF_Geo_"), 1u);
}

TEST(SheetTargetSearch, TypeZeroMeasuresTheMouldArea) {
  Recherche r;
  r.b.feuille->type = 0;
  r.b.feuille->var = 1;
  // The area does not depend on the value: met when the target is the area the sail
  // has once placed (the head angles kept, as placing moves the native geometry).
  r.b.feuille->anglesFixes = true;
  // The first run has the search off: it places the sail so that its area can be read. The second
  // run searches for exactly that area, and so has to succeed at its first trial.
  r.b.feuille->cible = false;
  r.lancer();
  ASSERT_NE(r.b.voile().surfaceMoule(), nullptr);
  r.b.feuille->valeurCible = r.b.voile().surfaceMoule()->superficie(false);
  // Makes sure a real area was read; a target of 0 could be met by a measurement that failed.
  ASSERT_GT(r.b.feuille->valeurCible, 1);
  r.b.feuille->cible = true;
  r.lancer();
  EXPECT_TRUE(r.dialogues.texts().empty());
  EXPECT_TRUE(r.nomsMesures.empty());
  // Far off it, the search fails.
  Recherche loin;
  loin.b.feuille->type = 0;
  // No sail of this size comes near that area, so the failure message must appear once.
  loin.b.feuille->valeurCible = 1000;
  loin.lancer();
  EXPECT_EQ(loin.dialogues.texts().size(), 1u);
}

// Luff and foot of zero give the placement almost nothing to build on. Whatever happens in the
// trials, one scene must remain and the failure be reported once. The count looks at the start of
// each message, so other messages are allowed.
TEST(SheetTargetSearch, DegenerateSheetNeverLeavesTwoScenes) {
  Recherche r;
  r.b.feuille->f_B_MAXLUFF = 0;
  r.b.feuille->f_B_MAXFOOT = 0;
  r.mesure = [](float) { return 0.f; };
  r.b.feuille->valeurCible = 4;
  r.lancer();
  EXPECT_EQ(r.b.nbElements("REF_Geo_"), 1u);
  const std::vector<std::string> textes = r.dialogues.texts();
  EXPECT_EQ(std::count_if(textes.begin(), textes.end(),
                          [](const std::string& t) { return t.rfind(TexteErreurCotesVoile("G1"), 0) == 0; }),
            1);
}

TEST(SheetTargetSearch, ATrialThatFailsLeavesTheSparsInStepWithTheirPoints) {
  Recherche r;
  r.b.feuille->var = 1;
  r.b.feuille->valeurCible = 100;
  // By the time the second text fails, the points of the first trial have already been removed
  // from the spars.
  r.b.feuille->textesAvantEchec = 1;  // the second trial fails, after the first one's points went
  EXPECT_THROW(r.lancer(), std::runtime_error);
  for (const char* nom : {"Mast", "Boom"}) {
    t_Mat* espar = r.b.espar(nom);
    ASSERT_NE(espar, nullptr);
    std::vector<std::string> induits;
    // Compares the anchors a spar offers with the names in its parameters. If the error left the
    // spar without being computed again, it would still offer the points of the removed trial.
    for (const std::string& n : espar->GetNomAncragesInduits().Lines())
      if (n.rfind("Geo_", 0) == 0) induits.push_back(n);
    EXPECT_EQ(induits, r.b.points(nom, "Geo_")) << nom;
  }
}

// ---- Edge curves set from the sheet

TEST(SheetEdgeCurves, RoachCamberAndMastBendSetControlPointOne) {
  BateauTest b;
  b.feuille->f_BS_LEECHROACHCAMBERPOS = 5;
  b.feuille->f_BS_LEECHROACHCAMBER = 0.4f;
  b.feuille->f_MastBendPos = 0.3f;
  b.feuille->f_MastBend = 0.05f;
  MoteurDouble moteur;
  AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Graine(1));
  t_Contour& c = b.voile().skeleton()->contour();
  const float Lc = c.chute().rond().GetLc();
  // Keeps the divisions below meaningful: with a chord near 0 the expected values would blow up.
  ASSERT_GT(Lc, 1);
  const t_vect2 chute = c.chute().rond().get_point_controle_adim(1);
  EXPECT_NEAR(chute[0], 5 / Lc, 1e-4);
  EXPECT_NEAR(chute[1], 0.4f / Lc, 1e-4);
  const t_vect2 guindant = c.guindant().rond().get_point_controle_adim(1);
  EXPECT_NEAR(guindant[0], 0.3f, 1e-5);
  EXPECT_NEAR(guindant[1], 0.05f, 1e-5);

  // At 0.1 or below the luff is left alone.
  BateauTest b2;
  b2.feuille->f_MastBendPos = 0.1f;
  b2.feuille->f_MastBend = 0.05f;
  // 0.1 is the limit itself, and it counts as too small. The bend of 0.05 is the one used above,
  // so the luff would change if the position were accepted.
  const t_vect2 avant = b2.voile().skeleton()->contour().guindant().rond().get_point_controle_adim(1);
  AjusterCotesVoileBateau(b2.bateau, b2.entree(), *b2.feuille, &moteur, false, Graine(1));
  const t_vect2 apres = b2.voile().skeleton()->contour().guindant().rond().get_point_controle_adim(1);
  EXPECT_FLOAT_EQ(apres[0], avant[0]);
  EXPECT_FLOAT_EQ(apres[1], avant[1]);
}

TEST(SheetEdgeCurves, ReloadLayoutsWritesBeforeAndLoadsAfter) {
  for (const bool recharger : {false, true}) {
    BateauTest b;
    MoteurDouble moteur;
    const int32_t avant = b.voile().incrReloadLayout();
    AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, recharger, Graine(2));
    // The counter goes up once when the layouts are reloaded and stays put otherwise; a second
    // reload in the same run would show as 2.
    EXPECT_EQ(b.voile().incrReloadLayout() - avant, recharger ? 1 : 0) << recharger;
  }
}

// ---- Sail measurement

struct MesureVoile {
  // Set-up for sheets measured on the sail. The native geometry gets a head angle of 0.2 and a
  // twist of 0.3 in radians, different from what RecordVoile's degrees convert to, so the tests
  // can tell which of the two the engine received.
  BateauTest b;
  MoteurDouble moteur;
  std::unique_ptr<t_gaugeParameters> regles;
  testsupport::ScriptedDialogs dialogues;

  MesureVoile() {
    // The rules are built on the sail of b. Being declared after b, they are destroyed before it.
    regles = std::make_unique<t_gaugeParameters>(&b.voile());
    moteur.f_GaugeParameters = regles.get();
    t_ptri_cordes& n = b.entree().TriNative->pTriCordes();
    n.f_angle_corne = 0.2f;
    n.f_twist_corne = 0.3f;
  }
  void lancer(t_PriseCotesOD& p_feuille) {
    AjusterCotesVoileBateau(b.bateau, b.entree(), p_feuille, &moteur, false, Graine(4));
  }
  // The edge measurements the engine stored on the sail when it was last called, the one trace of
  // the call that the double leaves to look at.
  const t_sailEdgesMeasurements& recu() { return b.voile().f_LastSailEdgesMeasurements; }
};

// A complete set of edges with the angles in degrees, 0 in the two edge modes and zero in whatever
// is not set. p_mode selects the entry point: 0 for the simple one, 1 for the gaff one.
t_sailEdgesMeasurements RecordVoile(int32_t p_mode) {
  t_sailEdgesMeasurements e{};
  e.initialized = true;
  e.mode = p_mode;
  e.luffLength = 11.5f;
  e.leechLength = 12.0f;
  e.footLength = 4.5f;
  e.clewThroatLength = 12.0f;
  e.headLength = 0.2f;
  e.headAngle = 10;  // degrees, as the sheets give them
  e.headTwist = 18;
  e.footMode = 0;
  e.leechMode = 0;
  return e;
}

TEST(SailMeasurementAdjustment, HeadAnglesReachTheEngineInRadians) {
  // A mainsail takes the native geometry's values as they are.
  {
    MesureVoile m;
    m.b.feuille->f_ISBOATMEASUREMENT = 0;
    m.b.feuille->record = RecordVoile(0);
    m.lancer(*m.b.feuille);
    EXPECT_EQ(m.recu().mode, 0);
    // The native 0.2 and 0.3 went through untouched. The sheet's own 10 and 18 degrees would have
    // given 0.175 and 0.314, and converting the native values again would have made them tiny.
    EXPECT_FLOAT_EQ(m.recu().headAngle, 0.2f);
    EXPECT_FLOAT_EQ(m.recu().headTwist, 0.3f);
    EXPECT_FLOAT_EQ(m.recu().luffLength, 11.5f);
  }
  // The gaff sheet keeps its own twist, radians already.
  {
    MesureVoile m;
    t_GaffGenOD gaff;
    gaff.f_ISBOATMEASUREMENT = 0;
    gaff.f_S_LUFF = 8;
    gaff.f_S_FOOT = 4;
    gaff.f_S_LEECH = 11;
    gaff.f_S_CLEWTHROAT = 8.5f;
    gaff.f_S_HEAD = 4;
    // Already in radians and different from the native 0.3, so its arrival shows that it was
    // neither replaced nor converted.
    gaff.f_S_HEADTWIST = 0.15f;
    gaff.f_identificateur = "GF";
    m.lancer(gaff);
    EXPECT_EQ(m.recu().mode, 1);
    EXPECT_FLOAT_EQ(m.recu().headTwist, 0.15f);
    // The gaff entry point with the foot and leech geodesics.
    EXPECT_EQ(m.recu().footMode, 1);
    EXPECT_EQ(m.recu().leechMode, 1);
  }
  // Without a native geometry the sheet's own degrees are turned into radians.
  {
    MesureVoile m;
    // Without the native geometry the values have to come from the sheet: 10 degrees is 0.1745 and
    // 18 degrees is 0.3142.
    m.b.entree().TriNative.reset();
    m.b.feuille->f_ISBOATMEASUREMENT = 0;
    m.b.feuille->record = RecordVoile(0);
    m.lancer(*m.b.feuille);
    EXPECT_NEAR(m.recu().headAngle, 10 * kDegEnRad, 1e-6);
    EXPECT_NEAR(m.recu().headTwist, 18 * kDegEnRad, 1e-6);
  }
  // A non-gaff sheet in gaff mode also goes through the gaff entry with both flags.
  {
    MesureVoile m;
    m.b.feuille->f_ISBOATMEASUREMENT = 0;
    m.b.feuille->record = RecordVoile(1);
    m.lancer(*m.b.feuille);
    EXPECT_EQ(m.recu().mode, 1);
    // The record gives 0 for both modes, so the 1 comes from the gaff entry. The twist is still
    // the native one, as the sheet is no gaff sheet.
    EXPECT_EQ(m.recu().footMode, 1);
    EXPECT_EQ(m.recu().leechMode, 1);
    EXPECT_FLOAT_EQ(m.recu().headTwist, 0.3f);
  }
}

TEST(SailMeasurementAdjustment, FittedSailGetsTheSheetGeometryRigidly) {
  MesureVoile m;
  m.b.feuille->f_ISBOATMEASUREMENT = 0;
  m.b.feuille->f_S_LUFF = 11.8f;
  m.b.feuille->f_S_LEECH = 12.2f;
  m.b.feuille->f_S_FOOT = 4.4f;
  m.b.feuille->f_S_HEAD = 0.15f;
  m.lancer(*m.b.feuille);
  // The sheet's lengths reached the simple entry point; its triangle is the fitted sail's.
  EXPECT_EQ(m.recu().mode, 0);
  EXPECT_FLOAT_EQ(m.recu().luffLength, 11.8f);
  EXPECT_FLOAT_EQ(m.recu().footLength, 4.4f);
  // The sheet takes over the corners of the fitted sail and is told below to use them, so the
  // geometry it writes matches the sail instead of being worked out from the lengths again.
  EXPECT_TRUE(testboat::TrianglesProches(m.b.feuille->f_TriangleVoile, m.b.voile().skeleton()->GetTriangle(), 1e-6f));
  EXPECT_TRUE(m.dialogues.texts().empty());
  EXPECT_TRUE(m.b.feuille->f_UseTriangleVoileForCalculation);
  ASSERT_NE(m.b.geometrieVoile(), nullptr);
  EXPECT_EQ(m.b.geometrieVoile()->f_identificateur.rfind("Geo_Mainsail_", 0), 0u);
  // The sail is attached to its new geometry in mode 1 with fixed point 0.
  EXPECT_EQ(m.b.entree().AttachmentsMode, 1);
  EXPECT_EQ(m.b.entree().AttachmentsFixedPoint, 0);
  // Drawn see-through.
  EXPECT_EQ(m.b.geometrieVoile()->pTri()->alpha, 0);
}

TEST(SailMeasurementAdjustment, AFailedFitShowsTheError) {
  MesureVoile m;
  // The double reports a failure without touching the sail, so the sail keeps the edges it was
  // built with and misses those of the record.
  m.moteur.resultat = 0;
  m.b.feuille->f_ISBOATMEASUREMENT = 0;
  m.b.feuille->f_identificateur = "G7";
  m.b.feuille->f_S_LUFF = 11.8f;
  m.b.feuille->f_S_LEECH = 12.2f;
  m.b.feuille->f_S_FOOT = 4.4f;
  m.b.feuille->record = RecordVoile(0);
  m.lancer(*m.b.feuille);
  // The error, then one line per edge the sail misses: what the sheet asks, what the sail
  // reached and the difference.
  ASSERT_EQ(m.dialogues.texts().size(), 1u);
  const std::string texte = m.dialogues.texts().front();
  const std::string entete =
      "Error! the software is unable to obtain the desired sail measurement for the sail \"G7\".";
  ASSERT_EQ(texte.substr(0, entete.size()), entete);
  // The leech is the one edge required to be in the message; the three others are checked in the
  // loop only if the sail misses them.
  EXPECT_NE(texte.find("\r\nLeech: 12.000 m asked, "), std::string::npos) << texte;
  for (const char* ligne : {"\r\nLuff: 11.500 m asked, ", "\r\nFoot: 4.500 m asked, ", "\r\nHead: 0.200 m asked, "}) {
    const size_t debut = texte.find(ligne);
    if (debut == std::string::npos) continue;  // an edge the sail meets has no line
    // Searched from the start of the edge's own line, so that the text of an earlier line does not
    // count.
    EXPECT_NE(texte.find(" m reached (", debut), std::string::npos) << texte;
  }
}

// The engine as the program holds it before its window was ever used: no rules. The fit
// borrows rules of its own for the call, reaches the sheet's edges and hands nothing back.
TEST(SailMeasurementAdjustment, AnEngineWithoutRulesFitsTheSheetsEdgesAndKeepsNone) {
  BateauTest b;
  testsupport::ScriptedDialogs dialogues;
  // The real engine with its own loop, not the double used elsewhere, so the outline is really
  // fitted here.
  t_geometryAdjustment moteur;
  ASSERT_EQ(moteur.f_GaugeParameters, nullptr);
  // The sail's own chords, each edge asked a few centimetres longer.
  const t_triangle t = b.voile().skeleton()->GetTriangle();
  b.feuille->f_ISBOATMEASUREMENT = 0;
  // The luff is asked 5 cm longer than its chord, the leech 8 cm and the foot 4 cm, while the head
  // is asked at the length it has. Small changes starting from the sail's own size keep the target
  // within reach.
  b.feuille->f_S_LUFF = distance_3d(t.amure, t.drisse) + 0.05f;
  b.feuille->f_S_LEECH = distance_3d(t.ecoute, t.drisse) + 0.08f;
  b.feuille->f_S_FOOT = distance_3d(t.amure, t.ecoute) + 0.04f;
  b.feuille->f_S_HEAD = distance_3d(t.drisse, t.corne);
  AjusterCotesVoileBateau(b.bateau, b.entree(), *b.feuille, &moteur, false, Graine(5));
  EXPECT_TRUE(dialogues.texts().empty()) << testing::PrintToString(dialogues.texts());
  EXPECT_EQ(moteur.f_GaugeParameters, nullptr) << "the borrowed rules go with the call";
  // The edges as the sheet measures them (luff developed, leech and foot geodesics).
  t_gaugeParameters regles(&b.voile());
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(&b.voile(), &regles, /*p_luffGeo=*/false, /*p_iLt=*/false,
                                                      /*p_widthMode=*/0, /*p_leechMode=*/2, /*p_footMode=*/1,
                                                      /*p_headGeo=*/false);
  // The modes must be the same as those the rules were just built with, or the edges read would
  // not be those the rules describe.
  const t_mesuresAretesVoile m = t_geometryAdjustment::GetSailEdgeMeasurements(
      &b.voile(), &regles, false, false, 0, /*p_leechMode=*/2, /*p_footMode=*/1, false);
  // Twice the tolerance of the engine, as the edges are measured again here with separate rules.
  const float tolerance = 2 * t_geometryAdjustment::kTolerance;
  EXPECT_NEAR(m.guindant, b.feuille->f_S_LUFF, tolerance);
  EXPECT_NEAR(m.chute, b.feuille->f_S_LEECH, tolerance);
  EXPECT_NEAR(m.bordure, b.feuille->f_S_FOOT, tolerance);
  EXPECT_NE(b.geometrieVoile(), nullptr);
}

// ---- End to end

TEST(SheetAdjusterProject, BoundSailAndSparPointsComeBackFromTheProjectFile) {
  // Both registrations are needed for the way back: reading the project has to recreate scene
  // elements and measurement sheets from the file.
  des_scene_measure::EnregistrerGenresMesure();
  RegisterMeasurementSheetClasses();
  testsupport::ScriptedDialogs dialogues;
  t_TrimoraViewerProject source;
  auto bt = std::make_unique<BateauTest>();
  MoteurDouble moteur;
  // A plain mainsail sheet (the project can write it) measured on the boat.
  auto gv = rig_scene_boats::GvReference();
  gv->f_identificateur = "G1";
  // The fixed digits give a known identifier to look for in the project read back.
  AjusterCotesVoileBateau(bt->bateau, bt->entree(), *gv, &moteur, false, Chiffres({4, 2, 4, 2}));
  ASSERT_NE(bt->geometrieVoile(), nullptr);
  ASSERT_EQ(bt->geometrieVoile()->f_identificateur, "Geo_Mainsail_4242");
  const std::vector<std::string> pointsMat = bt->points("Mast", "Geo_Mainsail_4242_");
  ASSERT_EQ(pointsMat.size(), 2u);

  // The boat goes to the project; the fixture keeps its sheets.
  source.f_bateaux->ajouter(std::move(bt->possede));
  source.AjouterPriseCotes(std::move(bt->S), -1);
  source.AjouterPriseCotes(std::move(gv), 0);

  TMemoryStream flux;
  source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject lu;
  TMemoryStream lecture;
  // The bytes are copied to a second stream, so the reading shares no state with the writing.
  lecture.WriteBuffer(flux.Bytes().data(), int64_t(flux.Bytes().size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  ASSERT_EQ(lu.LoadFromStream(lecture, "01012000", false, false, "project.trja", version, reel), 0);
  ASSERT_EQ(lu.f_bateaux->Count(), 1);
  t_bateau& relu = *lu.f_bateaux->get_bateau(0);
  ASSERT_EQ(relu.liste_voiles().Count(), 1);
  // The binding is read back as an index into the boat's geometries. It must be valid and lead to
  // the geometry of the same name, whatever its place in the list.
  const int32_t t = relu.liste_voiles().get_indiceTriBateau(0);
  ASSERT_GE(t, 0);
  EXPECT_EQ(relu.liste_triangu().get_element(t)->f_identificateur, "Geo_Mainsail_4242");
  auto* mat = dynamic_cast<t_Mat*>(relu.Rig()->trouve_element("Mast", true));
  ASSERT_NE(mat, nullptr);
  std::vector<std::string> relus;
  for (const std::string& n : mat->pMat().listeNoms.Lines())
    if (n.rfind("Geo_Mainsail_4242_", 0) == 0) relus.push_back(n);
  // Compares names and order with those on the mast before saving, so a lost, doubled or reordered
  // point shows.
  EXPECT_EQ(relus, pointsMat);
  // The sheet's anchor became a point of the mast during placement, and reading the file must not
  // bring the separate element back.
  EXPECT_EQ(relu.Rig()->trouve_element("MAST_TackAnc", false), nullptr);
}

}  // namespace cotes_voiles_ajusteur_test
