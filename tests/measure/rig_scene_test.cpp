/*
 * Builds rigs from measurement sheets and checks the hull, spars, anchors and wires that
 * ConstruireScenePriseCotesBateau puts in the boat frame. A test takes the reference sheet,
 * changes the fields it studies and calls Scene::Construire, which builds and then recalculates
 * positions; Scene's helpers look the results up by name. Expected values are worked out from the
 * sheet by hand. In the boat frame x runs forward from the mast front, y up from the waterline and
 * z to starboard, while mast points are given as fore-and-aft, sideways and height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/agent/rig_scene.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/UnitSpiKwoOD.h"
#include "rig/bateau.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/coque.h"
#include "rig/coque_params.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "sail_placement/liste_triangu.h"
#include "rig/repere_mat.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_ancrage_induit.h"
#include "support/boat_fixtures.h"
#include "rig_scene_boats.h"

namespace rig_scene_test {

constexpr double kPi = std::numbers::pi;

using rig_scene_boats::BateauReference;
using rig_scene_boats::GvReference;

// The boat frame, its boat and what one build returned.
struct Scene {
  t_bateau bateau;
  t_repere_cplx repere;
  // The two mast faces belong to the scene and are passed to each build, which fills them, or
  // resets them to null when there is no mast to build.
  std::unique_ptr<t_polygone_3d> avant;
  std::unique_ptr<t_polygone_3d> arriere;

  Scene() { repere.f_identificateur = "boat"; }

  // The order of the sheets differs from the builder's: the mainsail comes before the genoa here
  // and after it in the call below. Recalculer3D follows the build because the tests read wire
  // points and anchors in their final positions.
  void Construire(t_PriseCotesOD* p_S, t_GvKwoOD* p_gv = nullptr, t_PriseCotesOD* p_ge = nullptr,
                  t_GaffGenOD* p_gaff = nullptr) {
    ConstruireScenePriseCotesBateau(bateau, repere, p_S, p_ge, p_gv, p_gaff, avant, arriere);
    repere.Recalculer3D();
  }

  // Lists the direct children in order. What sits inside a sub-frame, such as PMark in PMarkRef,
  // does not appear here.
  std::vector<std::string> Noms() const {
    std::vector<std::string> noms;
    for (int32_t i = 0; i < repere.NbEnfants(); ++i) noms.push_back(repere.Enfant(i)->GetIdentificateur());
    return noms;
  }
  // Unlike Noms, this search also reaches into sub-frames, so "Crane" is found inside CraneRef. It
  // gives null for an unknown name.
  t_element3D* Element(const std::string& p_nom) { return repere.trouve_element(p_nom, true); }
  template <class T>
  T* Un(const std::string& p_nom) {
    // Null means either that the name is missing or that the element has another type.
    return dynamic_cast<T*>(Element(p_nom));
  }
  t_Mat* Mat() { return Un<t_Mat>("Mast"); }
  t_Coque* Coque() { return Un<t_Coque>("Hull"); }

  // A hull anchor's point; fails the test when missing.
  t_vect3 AncrageCoque(const std::string& p_nom) {
    const t_liste_param_ancrage_induit& l = *Coque()->pCoque().listeParamsAncragesInduits;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.get_param_ancrage_induit(i)->nom == p_nom) return l.get_param_ancrage_induit(i)->PtRail1;
    // ADD_FAILURE records the failure but lets the test go on, so a value must still be returned;
    // NaN cannot pass for a real position.
    ADD_FAILURE() << "no hull anchor " << p_nom;
    return {NAN, NAN, NAN};
  }
  std::vector<std::string> NomsAncragesCoque() {
    std::vector<std::string> noms;
    const t_liste_param_ancrage_induit& l = *Coque()->pCoque().listeParamsAncragesInduits;
    for (int32_t i = 0; i < l.Count(); ++i) noms.push_back(l.get_param_ancrage_induit(i)->nom);
    return noms;
  }
  // The wire's points as "element/point".
  std::vector<std::string> Refs(const std::string& p_cable) {
    std::vector<std::string> refs;
    auto* c = Un<t_Cable>(p_cable);
    if (c == nullptr) {
      ADD_FAILURE() << "no wire " << p_cable;
      return refs;
    }
    // The two lists run in parallel: entry i of one names the element and entry i of the other the
    // point on it. A runner starts at a whole anchor with no point name, which gives
    // "AncRunnerStbd/" with nothing after the slash.
    for (int32_t i = 0; i < c->pCable().f_listeRefPt.Count(); ++i)
      refs.push_back(c->pCable().f_listeRefPt[i] + "/" + c->pCable().f_listeRefInternePt[i]);
    return refs;
  }
  // A mast point in straight-mast coordinates.
  bool PointMat(const std::string& p_nom, t_vect3& pv_point) {
    // Names and points share one index in the mast's lists. When the name is missing, pv_point is
    // left as the caller set it.
    const t_pMat& b = Mat()->pMat();
    const int32_t i = b.listeNoms.IndexOf(p_nom);
    if (i < 0) return false;
    pv_point = b.listePoints.get_element(i);
    return true;
  }
  // An induced anchor of an element in the boat frame.
  t_vect3 AncrageRepere(const std::string& p_element, const std::string& p_nom) {
    // trouve_chgt_repere fills M with the change of frame from the element to the boat frame, and
    // placer applies it to the element's own anchor position. p_element must name an existing
    // t_ElementRig.
    t_mat44 M = mat44_identite;
    repere.trouve_chgt_repere(p_element, mat44_identite, M);
    auto* rig = Un<t_ElementRig>(p_element);
    const int32_t k = rig->GetNomAncragesInduits().IndexOf(p_nom);
    EXPECT_GE(k, 0) << p_element << " / " << p_nom;
    // EXPECT_GE does not stop the test, so a missing anchor needs its own exit before the index is
    // used.
    if (k < 0) return {NAN, NAN, NAN};
    return testboat::placer(M, rig->GetAncragesInduits().get_element(k));
  }
};

::testing::AssertionResult Proches(const t_vect3& a, const t_vect3& b, double p_tol) {
  return testboat::PointsProches(a, b, float(p_tol));
}

// An element whose destruction is seen.
class ElementTemoin : public t_elt3d_complexe {
public:
  // The destructor raises the caller's flag, which shows that the frame really destroyed the
  // element and did not merely drop it from its list.
  explicit ElementTemoin(bool* p_detruit) : f_detruit(p_detruit) { f_identificateur = "Old"; }
  ~ElementTemoin() override { *f_detruit = true; }
  bool* f_detruit;
};

// ---- Nothing to build

TEST(RigSceneVide, NoSheetOtherClassOrNoMastBuildNothingAndFreeTheOldElements) {
  // A P of one millimetre counts as no mast, just like a missing sheet or a sheet of another
  // class.
  auto petitP = BateauReference();
  petitP->f_P = 0.001f;
  t_SpiKwoOD spi;
  struct Cas {
    const char* nom;
    t_PriseCotesOD* feuille;
  };
  for (const Cas& cas : {Cas{"no sheet", nullptr}, Cas{"spinnaker sheet", &spi}, Cas{"P 0.001", petitP.get()}}) {
    SCOPED_TRACE(cas.nom);
    Scene s;
    bool detruit = false;
    // The frame and both faces hold leftovers before the build, to show that a build that makes
    // nothing still clears what an earlier one left.
    s.repere.ajouter_element(std::make_unique<ElementTemoin>(&detruit));
    s.avant = std::make_unique<t_polygone_3d>();
    s.arriere = std::make_unique<t_polygone_3d>();
    auto gv = GvReference();
    s.Construire(cas.feuille, gv.get());
    EXPECT_EQ(s.repere.NbEnfants(), 0);
    EXPECT_TRUE(detruit);
    EXPECT_EQ(s.avant, nullptr);
    EXPECT_EQ(s.arriere, nullptr);
  }
}

// ---- Quantities and hull

TEST(RigSceneCotes, MastWidthZeroGivesTheSmallestMast) {
  auto S = BateauReference();
  // With no width the mast falls back to 0.01: the half width is 0.005, the half thickness two
  // thirds of that, 0.01 / 3, and the mast stands 0.01 behind the origin.
  S->f_MastWidth = 0;
  S->f_MastThickness = 0;
  Scene s;
  s.Construire(S.get());
  const t_pMat& b = s.Mat()->pMat();
  ASSERT_EQ(b.f_sectionsTube.Count(), 2);
  EXPECT_FLOAT_EQ(b.f_sectionsTube.get_element(0)[0], 0.005f);
  EXPECT_FLOAT_EQ(b.f_sectionsTube.get_element(0)[1], 0.01f / 3);
  EXPECT_FLOAT_EQ(b.posi[0], -0.01f);
  EXPECT_FLOAT_EQ(b.diago, 0.01f);
}

TEST(RigSceneCotes, NewSheetBowIsFivePercentOfJ) {
  auto S = BateauReference();
  // This constant marks the distance from forestay to bow as not measured. The builder then takes
  // 5 % of J, 0.21, so the bow lies 4.2 + 0.21 = 4.41 ahead of the mast front.
  S->f_HullForestayToBow = kBoatForestayToBowNonMesure;
  Scene s;
  s.Construire(S.get());
  const float V = 4.2f + 0.05f * 4.2f;
  EXPECT_FLOAT_EQ(s.Coque()->pCoque().cotesGen.InternalPointRefX, -V);
  EXPECT_FLOAT_EQ(s.Coque()->pCoque().cotesCoque.Pos_Pont_max, V);
}

TEST(RigSceneCotes, HullLengthFromTheBackstayLineWithTheBoomFallback) {
  // No length given: the backstay line from the crane end through W behind the mast at
  // the boom's height, down to the deck, plus the transom overhang and V.
  auto S = BateauReference();
  S->f_HullLengthOverAll = 0;
  S->f_TackToBackStay = 0;  // W = 1.2 E
  Scene s;
  s.Construire(S.get());
  // Q is the mast height, 12 + 0.8 + 0.3 = 13.1, and R the roof height. V is J plus the 0.5 from
  // forestay to bow.
  const double Q = 12 + 0.8 + 0.3, R = 0.3, C = 0.2, W = 1.2 * 4, V = 4.7;
  // The transom leans 30 degrees over the 0.7 of deck height at the stern, which adds about 0.404.
  const double T = std::tan(30 * kPi / 180) * (0.7 - 0);
  // The line runs back 4.6 while it drops 12.3 to the boom's height, so over the full 13.4 down to
  // the deck it runs back 5.011. With the crane and the transom that makes 5.615, and with V a
  // hull of 10.315.
  const double Ls = (W - C) / (Q - 0.8) * (Q + R) + C + T;
  EXPECT_NEAR(s.Coque()->pCoque().cotesCoque.Long_tot, Ls + V, 1e-4);
}

TEST(RigSceneCotes, MastHeightTakesTheMainsailLuffAboveAMillimetre) {
  struct Cas {
    float luff;
    float Q;
  };
  // A luff of 13.5 replaces the sheet's P of 12 and gives 14.6. A luff of exactly one millimetre
  // does not count, so P stays and the height is 13.1.
  for (const Cas& cas : {Cas{13.5f, 13.5f + 0.8f + 0.3f}, Cas{0.001f, 12 + 0.8f + 0.3f}}) {
    auto S = BateauReference();
    auto gv = GvReference();
    gv->f_B_MAXLUFF = cas.luff;
    Scene s;
    s.Construire(S.get(), gv.get());
    EXPECT_FLOAT_EQ(s.Mat()->pMat().f_sectionsTube.get_element(1)[2], cas.Q) << cas.luff;
  }
}

TEST(RigSceneCoque, HullTableByType) {
  // L = 10, B = 3.3, R = 0.3, Hm = 1, J = 4.2; unmeasured roof: the table's positions.
  struct Cas {
    // Lengths along the hull are counted from the bow. The columns f and g are fractions of the
    // roof's length: f places the middle section when the mast is not under the roof, and g places
    // the widest one.
    int32_t type;
    float alphaTab, HbasTab, alphaEtrave, posLargMax, roofFront, roofBack, f, roofHFront, wFront, wBack, g, lHaut,
        lBas;
  };
  const float L = 10, B = 3.3f, Wr = 0.77f * 3.3f, R = 0.3f, J = 4.2f;
  // Types -1 and 7 have equal rows: a type without a row of its own gets the default hull, whose
  // roof is placed from J, from 2.1 to 5.46, and not from the hull length.
  const Cas table[] = {
      {0, 30, 0, 10, 0.64f * L, 0.2f * L, 0.67f * L, 0.5f, 0, 0.5f * Wr, Wr, 0.7f, 0.8f * B, 0.57f * B},
      {1, -43, 0.55f, 50, 0.55f * L, 0.2f * L, 0.67f * L, 0.5f, 0, 0.2f * Wr, 0.9f * Wr, 0.7f, 0.32f * B, 0.05f * B},
      {2, 0, 0.01f, 0, 0.7f * L, 0.25f * L, 0.55f * L, 0.5f, 0, 0.5f * Wr, Wr, 0.7f, 0.86f * B, 0.6f * B},
      {3, 30, 0.01f, 0, 0.53f * L, 0.345f * L, 0.707f * L, 0.365f, 0.67f * R, 0.3f * Wr, Wr, 0.511f, 0.196f * B,
       0.131f * B},
      {-1, 21.5f, 0, 1, L * 2 / 3, J / 2, 1.3f * J, 0.5f, 0, 0.5f * Wr, Wr, 0.7f, 0.95f * B / 1.2f, 0.8f * B / 1.2f},
      {7, 21.5f, 0, 1, L * 2 / 3, J / 2, 1.3f * J, 0.5f, 0, 0.5f * Wr, Wr, 0.7f, 0.95f * B / 1.2f, 0.8f * B / 1.2f},
  };
  for (const Cas& cas : table) {
    SCOPED_TRACE(cas.type);
    auto S = BateauReference();
    S->f_HullType = cas.type;
    // Zero leaves the front beam without a height, to test its fallback. The striker height is set
    // for all types, yet it may reach the hull for type 3 alone.
    S->f_HullCataFrontBeamHeight = 0;
    S->f_HullCataSeagullStrikerHeight = 0.6f;
    Scene s;
    s.Construire(S.get());
    const t_pCoque& p = s.Coque()->pCoque();
    const t_cotesCoque& h = p.cotesCoque;
    EXPECT_EQ(p.nom, "Hull");
    EXPECT_EQ(p.typeBateau, cas.type == 3 ? 1 : 0);
    EXPECT_FLOAT_EQ(h.alpha_Tab, cas.alphaTab);
    EXPECT_FLOAT_EQ(h.H_bas_Tab_arr, cas.HbasTab * 1.0f);
    EXPECT_FLOAT_EQ(h.alpha_Etrave, cas.alphaEtrave);
    EXPECT_FLOAT_EQ(h.Long_tot, L);
    EXPECT_FLOAT_EQ(h.Pos_Larg_max, cas.posLargMax);
    EXPECT_FLOAT_EQ(h.Larg_haut_Tab_arr, cas.lHaut);
    EXPECT_FLOAT_EQ(h.Larg_bas_Tab_arr, cas.lBas);
    const t_cotesRoof& r = p.cotesRoof;
    EXPECT_FLOAT_EQ(r.Roof_pos_front, cas.roofFront);
    EXPECT_FLOAT_EQ(r.Roof_pos_back, cas.roofBack);
    const float V = 4.7f;
    // The middle section goes under the mast when the mast stands strictly between the roof's
    // ends. That holds for each row here: for type 0, 2 < 4.7 < 6.7 gives 4.7.
    const float inter =
        cas.roofFront < V && V < cas.roofBack ? V : cas.roofFront + cas.f * (cas.roofBack - cas.roofFront);
    EXPECT_FLOAT_EQ(r.Roof_pos_inter, inter);
    EXPECT_FLOAT_EQ(r.Roof_height_front, cas.roofHFront);
    EXPECT_FLOAT_EQ(r.Roof_height_inter, R);
    EXPECT_FLOAT_EQ(r.Roof_width_max, Wr);
    EXPECT_FLOAT_EQ(r.Roof_width_front, cas.wFront);
    EXPECT_FLOAT_EQ(r.Roof_width_back, cas.wBack);
    EXPECT_FLOAT_EQ(r.Roof_width_max_pos, cas.roofFront + cas.g * (cas.roofBack - cas.roofFront));
    const t_cotesCata& k = p.cotesCata;
    // Type 3 is the catamaran, whose single hulls get a quarter of the total beam, 3.3 / 4 =
    // 0.825. The other types must leave this block at zero.
    if (cas.type == 3) {
      EXPECT_FLOAT_EQ(k.HullMaxBeam, B / 4);
      EXPECT_FLOAT_EQ(k.FrontCrossBeamPos, 0.5f);
      EXPECT_FLOAT_EQ(k.FrontCrossBeamHeight, 0.9f);  // the deck at the forestay
      EXPECT_FLOAT_EQ(k.SeagullStrikerHeight, 0.6f);
    } else {
      EXPECT_EQ(k.HullMaxBeam, 0);
      EXPECT_EQ(k.FrontCrossBeamPos, 0);
      EXPECT_EQ(k.FrontCrossBeamHeight, 0);
      EXPECT_EQ(k.SeagullStrikerHeight, 0);
    }
  }
}

TEST(RigSceneCoque, MeasuredRoofAndDefaultBeam) {
  auto S = BateauReference();
  // A beam of zero is replaced by 0.228 times the sheet's P of 12, which is 2.736.
  S->f_HullMaxBeam = 0;
  S->f_RoofFrontToMastFront = 1.5f;
  S->f_RoofBackToMastBack = 2;
  S->f_RoofMaxWidth = 2.1f;
  Scene s;
  s.Construire(S.get());
  const t_pCoque& p = s.Coque()->pCoque();
  EXPECT_FLOAT_EQ(p.cotesCoque.Larg_max, 0.228f * 12);
  // The roof is measured from the mast, whose front stands 4.7 behind the bow: the roof starts at
  // 4.7 - 1.5 = 3.2. The back distance counts from the mast's aft face, so the mast width of 0.16
  // is added: 4.7 + 2 + 0.16 = 6.86.
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_pos_front, 4.7f - 1.5f);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_pos_back, 4.7f + 2 + 0.16f);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_pos_inter, 4.7f);  // the mast lies under the roof
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_width_max, 2.1f);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_width_front, 0.5f * 2.1f);
  EXPECT_FLOAT_EQ(p.cotesGen.InternalPointRefX, -4.7f);
  EXPECT_FALSE(p.cotesGen.DrawCentralLine);
  EXPECT_EQ(p.teinte, (t_coulRGB{0, 0, 0}));
  EXPECT_FLOAT_EQ(p.diago, 0.02f);
}

// ---- Mast

TEST(RigSceneMat, BendByKind) {
  // pu and pl are the positions of the greatest bend on the unloaded and the loaded mast; va is
  // the expected bend as a share of the mast height and po its expected position.
  struct Cas {
    const char* genre;
    float pu, pl;
    float va, po;
  };
  // A measured bend is the mean of the unloaded 0.1 and the loaded 0.2, divided by the height:
  // 0.15 / 13.1, about 0.0115.
  const float Q = 13.1f, moyenne = (0.1f + 0.2f) / 2 / Q;
  // With two usable positions the mean counts, (0.4 + 0.5) / 2 = 0.45. The values 0.05 and 0.1 are
  // too low to be used, so the other one stands alone, and with none left the position is 0.6.
  // Kinds are compared with their case: "measured" is no known kind and gives a straight mast.
  const Cas table[] = {
      {"Measured", 0.4f, 0.5f, moyenne, 0.45f}, {"Measured", 0.4f, 0.05f, moyenne, 0.4f},
      {"Measured", 0.1f, 0.5f, moyenne, 0.5f},  {"Measured", 0.1f, 0, moyenne, 0.6f},
      {"Medium", 0, 0, 0.007f, 0.57f},          {"Bent", 0, 0, 0.014f, 0.57f},
      {"Straight", 0, 0, 0.002f, 0.57f},        {"measured", 0.4f, 0.5f, 0, 0.6f},
      {"", 0, 0, 0, 0.6f},
  };
  for (const Cas& cas : table) {
    SCOPED_TRACE(std::string(cas.genre) + " " + std::to_string(cas.pu) + " " + std::to_string(cas.pl));
    auto S = BateauReference();
    S->f_mast_MastBend = cas.genre;
    S->f_mast_CintreMaxUnloadedMast = 0.1f;
    S->f_mast_CintreMaxLoadedMast = 0.2f;
    S->f_mast_CintreMaxPosUnloadedMast = cas.pu;
    S->f_mast_CintreMaxPosLoadedMast = cas.pl;
    Scene s;
    s.Construire(S.get());
    EXPECT_FLOAT_EQ(s.Mat()->pMat().f_vaCintre, cas.va);
    EXPECT_FLOAT_EQ(s.Mat()->pMat().f_poCintre, cas.po);
  }
}

// Direct children of the boat frame in the order they are built. The hull and spars precede the
// wires that refer to them, and the runner anchors precede the runners. The rebuild test compares
// with this list too.
const std::vector<std::string> kElementsReference = {
    "Hull",       "Mast",        "PMarkRef",      "IMarkRef",      "I1MarkRef",    "Spreader_1",
    "Spreader_2", "Jumper",      "CraneRef",      "Boom",          "EMarkRef",     "Backstay",
    "VShroudStbd", "VShroudPort", "D1Stbd",       "D1Port",        "D2Stbd",       "D2Port",
    "JumperStbd", "JumperPort",  "AncRunnerStbd", "AncRunnerPort", "RunnerStbd",   "RunnerPort"};

TEST(RigSceneReference, ElementsInSceneOrder) {
  auto S = BateauReference();
  auto gv = GvReference();
  Scene s;
  s.Construire(S.get(), gv.get());
  EXPECT_EQ(s.Noms(), kElementsReference);
  // The marks and the crane hang inside their mast frames.
  struct Contenu {
    // The first two fields name the frame and its one child; the last two name the spar and the
    // point on it that the frame follows.
    const char* repere;
    const char* element;
    const char* espar;
    const char* point;
  };
  for (const Contenu& c : {Contenu{"PMarkRef", "PMark", "Mast", "Mark_P"},
                           Contenu{"IMarkRef", "IMark", "Mast", "Mark_I"},
                           Contenu{"I1MarkRef", "I1Mark", "Mast", "Mark_I1"},
                           Contenu{"EMarkRef", "EMark", "Boom", "Mark_E"},
                           Contenu{"CraneRef", "Crane", "Mast", "CranePos"}}) {
    auto* r = s.Un<t_repere_mat>(c.repere);
    ASSERT_NE(r, nullptr) << c.repere;
    ASSERT_EQ(r->NbEnfants(), 1) << c.repere;
    EXPECT_EQ(r->Enfant(0)->GetIdentificateur(), c.element);
    EXPECT_EQ(r->pRepere_Mat().f_RefPt1, c.espar);
    EXPECT_EQ(r->pRepere_Mat().f_RefInternePt1, c.point);
    EXPECT_TRUE(r->pRepere_Mat().f_UseRefOrientation);
  }
  // The hull anchors, in the order they were made.
  const std::vector<std::string> ancrages = {"MastBaseFront", "BackstayMeasurementPt", "BackstayAnc", "Theorical_J",
                                             "Theorical_J1",  "CPStbd",                "CPPort"};
  EXPECT_EQ(s.NomsAncragesCoque(), ancrages);
  // The mast stands on the roof: deck height 1.0 plus roof 0.3 gives 1.3.
  EXPECT_TRUE(Proches(s.AncrageCoque("MastBaseFront"), {0, 1.3f, 0}, 1e-6));
  EXPECT_TRUE(Proches(s.AncrageCoque("Theorical_J"), {4.2f, 0.9f, 0}, 1e-6));
  EXPECT_TRUE(Proches(s.AncrageCoque("Theorical_J1"), {3.5f, 0.95f, 0}, 1e-6));
  // The chain plates lie behind the mast's aft face, 0.16 + 0.3 = 0.46 from the origin, and half
  // of the 1.6 distance to either side.
  EXPECT_TRUE(Proches(s.AncrageCoque("CPStbd"), {-0.16f - 0.3f, 1.0f, 0.8f}, 1e-6));
  EXPECT_TRUE(Proches(s.AncrageCoque("CPPort"), {-0.16f - 0.3f, 1.0f, -0.8f}, 1e-6));
}

TEST(RigSceneReference, MastNamedPoints) {
  auto S = BateauReference();
  auto gv = GvReference();
  Scene s;
  s.Construire(S.get(), gv.get());
  const float N = 0.08f, O = 0.05f, M = 0.16f, Q = 13.1f, IR = 13 - 0.3f;
  const std::vector<std::pair<std::string, t_vect3>> attendus = {
      {"PosSpreader_1", {N, 0, 4.5f}}, {"PosSpreader_2", {N, 0, 8.5f}},   {"PosJumper", {N, 0, IR}},
      {"PosRunnerStbd", {N, O, IR}},   {"PosRunnerPort", {N, -O, IR}},    {"TopShrouds", {N, 0, IR}},
      {"Mark_I", {M, 0, IR}},          {"Mark_I1", {M, 0, 11 - 0.3f}},    {"BAS", {0, 0, 0.8f}},
      {"MastHead", {N, 0, Q}},         {"CranePos", {0, 0, Q}},           {"Mark_P", {N, 0, 0.8f + 12}},
      {"BackstayContactMeasurementPoint", {0, 0, 0.75f * Q}}};
  const t_pMat& b = s.Mat()->pMat();
  ASSERT_EQ(b.listeNoms.Count(), int32_t(attendus.size()));
  ASSERT_EQ(b.listePoints.Count(), int32_t(attendus.size()));
  for (size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_EQ(b.listeNoms[int32_t(i)], attendus[i].first);
    EXPECT_TRUE(Proches(b.listePoints.get_element(int32_t(i)), attendus[i].second, 1e-6)) << attendus[i].first;
  }
  EXPECT_EQ(b.teinte, (t_coulRGB{50, 50, 50}));
  // The mast's origin lies on its aft face, so it is set back by the full width to bring the front
  // face to x = 0.
  EXPECT_TRUE(Proches(b.posi, {-M, 1.3f, 0}, 1e-6));
  EXPECT_TRUE(Proches(b.angles, {0, 0, float(1.5 * kPi / 180)}, 1e-6));
  EXPECT_FLOAT_EQ(b.diago, 0.01f);
  ASSERT_EQ(b.f_OffsetSectionsTube.Count(), 2);
  EXPECT_FLOAT_EQ(b.f_OffsetSectionsTube.get_element(1)[0], N);
}

TEST(RigSceneReference, WireReferences) {
  auto S = BateauReference();
  auto gv = GvReference();
  Scene s;
  s.Construire(S.get(), gv.get());
  // Wires are listed from their lower end to their upper end. Anc_0 is a spreader's starboard tip,
  // Anc_1 its port tip, and Anc_C a common anchor used from both sides. With a jumper the V
  // shrouds end at PosJumper.
  const std::vector<std::pair<std::string, std::vector<std::string>>> attendus = {
      {"Backstay", {"Hull/BackstayAnc", "Crane/Anc_1"}},
      {"VShroudStbd", {"Hull/CPStbd", "Spreader_1/Anc_0", "Spreader_2/Anc_0", "Mast/PosJumper"}},
      {"VShroudPort", {"Hull/CPPort", "Spreader_1/Anc_1", "Spreader_2/Anc_1", "Mast/PosJumper"}},
      {"D1Stbd", {"Hull/CPStbd", "Spreader_1/Anc_C"}},
      {"D1Port", {"Hull/CPPort", "Spreader_1/Anc_C"}},
      {"D2Stbd", {"Spreader_1/Anc_0", "Spreader_2/Anc_C"}},
      {"D2Port", {"Spreader_1/Anc_1", "Spreader_2/Anc_C"}},
      {"JumperStbd", {"Spreader_2/Anc_C", "Jumper/Anc_0", "Mast/MastHead"}},
      {"JumperPort", {"Spreader_2/Anc_C", "Jumper/Anc_1", "Mast/MastHead"}},
      {"RunnerStbd", {"AncRunnerStbd/", "Mast/PosRunnerStbd"}},
      {"RunnerPort", {"AncRunnerPort/", "Mast/PosRunnerPort"}},
  };
  for (const auto& [cable, refs] : attendus) EXPECT_EQ(s.Refs(cable), refs) << cable;
  EXPECT_EQ(s.Un<t_Cable>("Backstay")->pCable().teinte, (t_coulRGB{0, 0, 0}));
  EXPECT_EQ(s.Un<t_Cable>("D1Stbd")->pCable().teinte, (t_coulRGB{50, 50, 50}));
  // Runner anchors on the chain-plate line, W behind the mast.
  for (const char* nom : {"AncRunnerStbd", "AncRunnerPort"}) {
    const t_pAncrage& a = s.Un<t_Ancrage>(nom)->pAncrage();
    EXPECT_EQ(a.teinte, (t_coulRGB{100, 100, 100}));
    EXPECT_FLOAT_EQ(a.diago, 0.05f);
    // Both runner anchors stand 5.5 behind the origin, the sheet's distance from tack to backstay,
    // at the height of the deck by the mast.
    EXPECT_TRUE(Proches(a.posi, {-5.5f, 1, std::string(nom) == "AncRunnerStbd" ? 0.8f : -0.8f}, 1e-6)) << nom;
  }
  // Each wire resolves its references: its polyline has one point per reference.
  for (const auto& [cable, refs] : attendus)
    EXPECT_EQ(s.Un<t_Cable>(cable)->pCable().f_listePts.Count(), int32_t(refs.size()))
        << cable;
}


// ---- Spreaders, jumper strut, crane

TEST(RigSceneSpreaders, RiseTable) {
  // Rows: spreader 1 to 7; columns: 1 to 7 levels.
  const float table[7][7] = {
      {5, 1.2f, 0.8f, 0.3f, 0.2f, 0, 0},          {0, 5.2f, 2.45f, 1.4f, 1.1f, 0.68f, 0},
      {0, 0, 5.75f, 3.6f, 2.9f, 2.04f, 0},        {0, 0, 0, 6.9f, 5.6f, 4.08f, 0},
      {0, 0, 0, 0, 9.2f, 6.8f, 0},                {10.2f, 10.2f, 10.2f, 10.2f, 10.2f, 10.2f, 10.2f},
      {0, 0, 0, 0, 0, 0, 0},
  };
  // Levels count from 1, hence the shift by one. Spreader 6 rises by 10.2 degrees whatever the
  // number of levels, and with seven levels no other spreader rises.
  for (int32_t i = 1; i <= 7; ++i)
    for (int32_t n = 1; n <= 7; ++n)
      EXPECT_FLOAT_EQ(SpreaderRiseDegrees(i, n), table[i - 1][n - 1]) << "spreader " << i << " of " << n;
  // Zero lies outside both ranges and gives no rise.
  EXPECT_EQ(SpreaderRiseDegrees(0, 2), 0);
  EXPECT_EQ(SpreaderRiseDegrees(1, 0), 0);
}

TEST(RigSceneSpreaders, SevenLevelsGiveAnEmptySeventhSpreader) {
  auto S = BateauReference();
  // The reference sheet sets just two spreaders, so the sixth is filled in here and the seventh is
  // left without height or length.
  S->f_mast_NbBdf = 7;
  S->f_Spreader6height = 11;
  S->f_Spreader6Length = 0.4f;
  S->f_guignol = "0";
  Scene s;
  s.Construire(S.get());
  t_vect3 p{};
  ASSERT_TRUE(s.PointMat("PosSpreader_6", p));
  EXPECT_TRUE(Proches(p, {0.08f, 0, 11}, 1e-6));
  // The seventh level still gets its mast point, at height 0, and its spreader element, with
  // length 0.
  ASSERT_TRUE(s.PointMat("PosSpreader_7", p));
  EXPECT_TRUE(Proches(p, {0.08f, 0, 0}, 1e-6));
  const t_pBdf& b6 = s.Un<t_Bdf>("Spreader_6")->pBdf();
  EXPECT_FLOAT_EQ(b6.Longueur, 0.4f);
  // The rise is stored as a negative angle in radians: 10.2 degrees become about -0.178.
  EXPECT_FLOAT_EQ(b6.DecalageAngulaire[0], -float(10.2 * kPi / 180));
  const t_pBdf& b7 = s.Un<t_Bdf>("Spreader_7")->pBdf();
  EXPECT_EQ(b7.Longueur, 0);
  EXPECT_EQ(b7.DecalageAngulaire[0], 0);
  const t_pBdf& b1 = s.Un<t_Bdf>("Spreader_1")->pBdf();
  EXPECT_EQ(b1.DecalageAngulaire[0], 0);  // seven levels are beyond the table
}

TEST(RigSceneSpreaders, SpreaderBlocksFromTheSheet) {
  auto S = BateauReference();
  Scene s;
  s.Construire(S.get());
  const float N = 0.08f, O = 0.05f;
  // The spreaders point at the chain plates. From a root in the middle of the mast these lie 0.3 +
  // 0.08 aft and 0.8 - 0.05 outward, so the sweep is atan(0.38 / 0.75), about 26.9 degrees,
  // negative because it goes aft.
  const float sweep = -float(std::atan((0.3 + 0.08) / (0.8 - 0.05)));
  struct Cas {
    const char* nom;
    float longueur, montee;
  };
  // The rises 1.2 and 5.2 are the entries for spreaders 1 and 2 of two levels in the table of the
  // RiseTable test.
  for (const Cas& cas : {Cas{"Spreader_1", 0.9f, 1.2f}, Cas{"Spreader_2", 0.7f, 5.2f}}) {
    SCOPED_TRACE(cas.nom);
    const t_pBdf& b = s.Un<t_Bdf>(cas.nom)->pBdf();
    EXPECT_FLOAT_EQ(b.Longueur, cas.longueur);
    EXPECT_FLOAT_EQ(b.SectionBase[0], 2 * N / 3);
    EXPECT_FLOAT_EQ(b.SectionBase[1], N / 3);
    // The tip section is two thirds of the base section.
    EXPECT_FLOAT_EQ(b.SectionSommet[0], 2 * N / 3 * 2 / 3);
    EXPECT_FLOAT_EQ(b.Ecartement, O);
    EXPECT_EQ(b.Npoints, 16);
    EXPECT_NEAR(b.DecalageAngulaire[0], -cas.montee * kPi / 180, 1e-7);
    EXPECT_NEAR(b.DecalageAngulaire[1], sweep, 1e-6);
    EXPECT_EQ(b.f_cintreMax, 0);
    EXPECT_EQ(b.f_RefPt1, "Mast");
    EXPECT_TRUE(b.f_UseRefOrientation);
    EXPECT_EQ(b.teinte, (t_coulRGB{70, 70, 70}));
  }
  const t_pBdf& j = s.Un<t_Bdf>("Jumper")->pBdf();
  // The jumper strut takes three quarters of the upper spreader's length, 0.7 * 3 / 4 = 0.525.
  EXPECT_FLOAT_EQ(j.Longueur, 0.7f * 3 / 4);
  EXPECT_FLOAT_EQ(j.SectionBase[0], 3 * N / 5);
  // This is 15 degrees in radians, with the sign opposite to the sweep: the jumper leans forward.
  EXPECT_FLOAT_EQ(j.DecalageAngulaire[1], 0.2617994f);
  EXPECT_EQ(j.f_RefInternePt1, "PosJumper");
}

TEST(RigSceneSpreaders, SweepByRigKind) {
  const float s0 = -float(std::atan((0.3 + 0.08) / (0.8 - 0.05)));
  struct Cas {
    const char* genre;
    int32_t coque;
    float cpDistance;
    float sweep;
  };
  // Sweep needs the "Swept" kind and a chain-plate distance; without either it is zero. Hull type
  // 3 keeps four fifths of it, about 21.5 degrees instead of 26.9.
  const Cas table[] = {{"Swept", 0, 1.6f, s0},   {"Swept", 3, 1.6f, s0 * 4 / 5}, {"Straight", 0, 1.6f, 0},
                       {"", 0, 1.6f, 0},         {"Swept", 0, 0, 0}};
  for (const Cas& cas : table) {
    SCOPED_TRACE(std::string(cas.genre) + " hull " + std::to_string(cas.coque));
    auto S = BateauReference();
    S->f_mast_TypeBdf = cas.genre;
    S->f_HullType = cas.coque;
    S->f_ChainPlatesDistance = cas.cpDistance;
    Scene s;
    s.Construire(S.get());
    EXPECT_NEAR(s.Un<t_Bdf>("Spreader_1")->pBdf().DecalageAngulaire[1], cas.sweep, 1e-6);
  }
}

TEST(RigSceneSpreaders, TripodAndSweptBoomerang) {
  auto S = BateauReference();
  S->f_mast_TypeBdf = "Tripod";
  S->f_guignol = "0";
  {
    Scene s;
    s.Construire(S.get());
    const std::vector<std::string> noms = s.Noms();
    // The nine names copied below need at least nine elements, so a shorter list must end the test
    // here.
    ASSERT_GE(noms.size(), 9u);
    const std::vector<std::string> debut(noms.begin(), noms.begin() + 9);
    // On a tripod rig each level puts its forward spreader directly after the pair of that level,
    // both in the scene and among the mast's points.
    const std::vector<std::string> attendu = {"Hull",      "Mast",          "PMarkRef",   "IMarkRef",     "I1MarkRef",
                                              "Spreader_1", "FwdSpreader_1", "Spreader_2", "FwdSpreader_2"};
    EXPECT_EQ(debut, attendu);
    const t_pMat& m = s.Mat()->pMat();
    EXPECT_EQ(m.listeNoms[0], "PosSpreader_1");
    EXPECT_EQ(m.listeNoms[1], "PosFwdSpreader_1");
    // The forward spreader starts on the mast's front face, x = 0.16, while the pair starts in the
    // middle, at 0.08.
    EXPECT_TRUE(Proches(m.listePoints.get_element(1), {0.16f, 0, 4.5f}, 1e-6));
    EXPECT_EQ(m.listeNoms[3], "PosFwdSpreader_2");
    const t_pBdf& f = s.Un<t_Bdf>("FwdSpreader_2")->pBdf();
    // A forward spreader is a single strut on the centre line: two thirds of the pair's length,
    // about 0.467, with no spacing and a quarter turn to face forward.
    EXPECT_FLOAT_EQ(f.Longueur, 0.7f * 2 / 3);
    EXPECT_EQ(f.Ecartement, 0);
    EXPECT_TRUE(Proches(f.DecalageAngulaire, {0, float(kPi / 2), 0}, 1e-7));
    EXPECT_EQ(f.f_RefInternePt1, "PosFwdSpreader_2");
  }
  S->f_mast_TypeBdf = "Swept Boomerang";
  Scene s;
  s.Construire(S.get());
  const t_pBdf& b = s.Un<t_Bdf>("Spreader_2")->pBdf();
  // The boomerang kind bends the spreader by 0.05 at half its length, and it makes no forward
  // spreaders.
  EXPECT_FLOAT_EQ(b.f_cintreMax, -0.05f);
  EXPECT_FLOAT_EQ(b.f_posCintreMax, 0.5f);
  EXPECT_EQ(s.Element("FwdSpreader_1"), nullptr);
}

TEST(RigSceneCrane, NoCraneHangsTheBackstayOnTheMastHead) {
  auto S = BateauReference();
  // One millimetre is too short for a crane, so its frame is not made and the wire takes the
  // mast's own CranePos point.
  S->f_CraneLength = 0.001f;
  Scene s;
  s.Construire(S.get());
  EXPECT_EQ(s.Element("CraneRef"), nullptr);
  EXPECT_EQ(s.Refs("Backstay"), (std::vector<std::string>{"Hull/BackstayAnc", "Mast/CranePos"}));
  // The wire ends on the mast's crane point.
  const t_polygone_3d& pts = s.Un<t_Cable>("Backstay")->pCable().f_listePts;
  ASSERT_EQ(pts.Count(), 2);
  // Point 1 is the wire's upper end. It is compared in the boat frame, where the mast's rake
  // already counts.
  EXPECT_TRUE(Proches(pts.get_element(1), s.AncrageRepere("Mast", "CranePos"), 1e-5));
}

TEST(RigSceneCrane, CraneBlock) {
  auto S = BateauReference();
  Scene s;
  s.Construire(S.get());
  auto* crane = s.Un<t_Mat>("Crane");
  ASSERT_NE(crane, nullptr);
  const t_pMat& b = crane->pMat();
  const float N = 0.08f, O = 0.05f;
  // The crane is built like a small mast, upright in its own frame, and a quarter turn lays it
  // down so that its length points aft.
  EXPECT_TRUE(Proches(b.angles, {0, 0, float(kPi / 2)}, 1e-7));
  EXPECT_TRUE(Proches(b.f_sectionsTube.get_element(0), {N / 2, 0.3f * O, 0}, 1e-7));
  // The crane narrows from a half width of N / 2 = 0.04 at the mast to N / 8 = 0.01 at its end,
  // 0.2 away. The third number of a section is its position along the spar.
  EXPECT_TRUE(Proches(b.f_sectionsTube.get_element(1), {N / 8, 0.3f * O, 0.2f}, 1e-7));
  EXPECT_FLOAT_EQ(b.f_OffsetSectionsTube.get_element(1)[0], -N / 8);
  // The backstay ends on the crane's far end.
  const t_polygone_3d& pts = s.Un<t_Cable>("Backstay")->pCable().f_listePts;
  ASSERT_EQ(pts.Count(), 2);
  EXPECT_TRUE(Proches(pts.get_element(1), s.AncrageRepere("Crane", "Anc_1"), 1e-5));
}

// ---- Boom

TEST(RigSceneBome, AnglesFollowTheClew) {
  struct Cas {
    float sheeting;
    float boomAngle;
  };
  // The cases cover a boom on the centre line, and one swung to either side with a boom angle
  // below and above 90.
  for (const Cas& cas : {Cas{0, 90}, Cas{12, 80}, Cas{-20, 100}}) {
    SCOPED_TRACE(cas.sheeting);
    auto S = BateauReference();
    auto gv = GvReference();
    gv->f_B_SHEETINGANGLE = cas.sheeting;
    gv->f_B_BOOMANGLE = cas.boomAngle;
    Scene s;
    s.Construire(S.get(), gv.get());
    t_vect3 amure{}, drisse{}, ecoute{}, b1{}, b2{}, b3{};
    gv->CalculateAncPoints(amure, drisse, ecoute, b1, b2, b3, true);
    // The boom must follow the line from the sail's tack to its clew, so the expected angles are
    // derived from these two points and not from the sheet's own angles.
    const double dx = ecoute[0] - amure[0], dy = ecoute[1] - amure[1], dz = ecoute[2] - amure[2];
    const t_pMat& b = s.Un<t_Mat>("Boom")->pMat();
    EXPECT_NEAR(b.angles[0], 0, 1e-7);
    // The clew lies behind the tack, so dx is negative; taking -dx makes a centred boom give angle
    // 0.
    EXPECT_NEAR(b.angles[1], std::atan2(dz, -dx), 1e-5);
    // A spar is built along its height, so a level boom is already turned by a quarter, and the
    // slope of the foot is added to that.
    EXPECT_NEAR(b.angles[2], std::atan2(-dy, std::hypot(dx, dz)) + kPi / 2, 1e-5);
    EXPECT_EQ(b.f_RefInternePt1, "BAS");
    // The boom's half depth is a third of the mast width, 0.16 / 3, about 0.053, and its half
    // thickness two thirds of that.
    const float hb = 0.16f * 2 / 3 / 2;
    // The boom is 2 % longer than the foot, 4.08 for 4, so Mark_E at 4 falls just short of its
    // end.
    EXPECT_TRUE(Proches(b.f_sectionsTube.get_element(1), {hb, hb * 2 / 3, 1.02f * 4}, 1e-6));
    const int32_t i = b.listeNoms.IndexOf("Mark_E");
    ASSERT_GE(i, 0);
    EXPECT_TRUE(Proches(b.listePoints.get_element(i), {-hb, 0, 4}, 1e-7));
  }
}

TEST(RigSceneBome, BoomOnlyFromABoatMeasuredFoot) {
  struct Cas {
    const char* nom;
    int32_t gvBateau;
    float gvBordure;
    int32_t gaffBateau;
    float gaffBordure;
    float longueur;  // 0: no boom
  };
  // A boat-measured mainsail with a foot comes first: in the first row its 4 wins over the gaff's
  // 3. The gaff serves when the mainsail is sail-measured or has no foot. A foot of one millimetre
  // counts as none.
  const Cas table[] = {
      {"mainsail", 1, 4, 1, 3, 4},          {"sail-measured mainsail", 0, 4, 0, 3, 0},
      {"no foot", 1, 0.001f, 1, 0, 0},       {"gaff", 0, 4, 1, 3, 3},
      {"mainsail without foot, gaff", 1, 0, 1, 3, 3},
  };
  for (const Cas& cas : table) {
    SCOPED_TRACE(cas.nom);
    auto S = BateauReference();
    auto gv = GvReference();
    gv->f_ISBOATMEASUREMENT = cas.gvBateau;
    gv->f_B_MAXFOOT = cas.gvBordure;
    t_GaffGenOD gaff;
    gaff.f_ISBOATMEASUREMENT = cas.gaffBateau;
    gaff.f_B_FootStraightLength = cas.gaffBordure;
    gaff.f_B_LuffStraightLength = 10;
    Scene s;
    s.Construire(S.get(), gv.get(), nullptr, &gaff);
    auto* bome = s.Un<t_Mat>("Boom");
    // Without a boom the E mark must be missing too, since its frame hangs on the boom.
    if (cas.longueur == 0) {
      EXPECT_EQ(bome, nullptr);
      EXPECT_EQ(s.Element("EMarkRef"), nullptr);
    } else {
      ASSERT_NE(bome, nullptr);
      EXPECT_FLOAT_EQ(bome->pMat().f_sectionsTube.get_element(1)[2], 1.02f * cas.longueur);
      EXPECT_NE(s.Element("EMarkRef"), nullptr);
    }
  }
}


// ---- Backstay

t_vect3 Moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The products are summed in double, so that differences of nearly equal float points lose as
// little as possible.
double Scalaire(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}
double Norme(const t_vect3& a) { return std::sqrt(Scalaire(a, a)); }

// The distance from p to the line through a and b.
double DistanceDroite(const t_vect3& p, const t_vect3& a, const t_vect3& b) {
  const t_vect3 u = Moins(b, a), w = Moins(p, a);
  // t tells where the perpendicular from p meets the line, 0 at a and 1 at b. It is not limited to
  // that range because the line runs on past both points. The points a and b must differ.
  const double t = Scalaire(w, u) / Scalaire(u, u);
  const t_vect3 pied{float(a[0] + t * u[0]), float(a[1] + t * u[1]), float(a[2] + t * u[2])};
  return Norme(Moins(p, pied));
}

TEST(RigSceneBackstay, MeasurementPointFromTheMainsailFoot) {
  auto S = BateauReference();
  auto gv = GvReference();
  Scene s;
  s.Construire(S.get(), gv.get());
  t_vect3 amure{}, drisse{}, ecoute{}, b1{}, b2{}, b3{};
  gv->CalculateAncPoints(amure, drisse, ecoute, b1, b2, b3, false);
  const t_vect3 u = Moins(ecoute, amure);
  const double n = Norme(u);
  // The measurement point lies 5.5 from the tack along the direction of the foot, even though the
  // foot is just 4 long, and is brought back to the centre line.
  const t_vect3 q{float(amure[0] + u[0] / n * 5.5), float(amure[1] + u[1] / n * 5.5), 0};
  EXPECT_TRUE(Proches(s.AncrageCoque("BackstayMeasurementPt"), q, 1e-5));
  // The foot lies on the stern deck, on the line from the crane end through q.
  const t_vect3 a = s.AncrageCoque("BackstayAnc");
  const t_vect3 t = s.AncrageRepere("Crane", "Anc_1");
  EXPECT_NEAR(a[1], 0.7f, 1e-5);
  EXPECT_LT(DistanceDroite(q, t, a), 1e-4);
}

TEST(RigSceneBackstay, MeasurementPointFromTheMastFaceWithoutMainsail) {
  auto S = BateauReference();
  Scene s;
  s.Construire(S.get());
  const t_polygone_3d& face = s.Mat()->Getpoly3dFaceArriere();
  // Without a mainsail the start is the point 0.8 up the mast's aft face, the height of BAS.
  const t_vect3 pb = face.PointaDev(0.8f, false, true);
  const t_vect3 p0 = face.premier();
  // The rake moves that point aft by its distance from the mast foot times sin(1.5 degrees), about
  // 0.02. The 5.5 and the mast width are then taken off. The height is roof, deck and BAS: 0.3 + 1
  // + 0.8 = 2.1.
  const double x = pb[0] - Norme(Moins(pb, p0)) * std::sin(1.5 * kPi / 180) - 5.5 - 0.16;
  EXPECT_TRUE(Proches(s.AncrageCoque("BackstayMeasurementPt"), {float(x), 0.3f + 1 + 0.8f, 0}, 1e-5));
}

TEST(RigSceneBackstay, HorizontalLineKeepsTheFootOnTheMeasurementPoint) {
  // No crane, a straight upright mast no higher than the boom: the top is as high as q.
  auto S = BateauReference();
  S->f_P = 2;
  S->f_BASRoof = 0.5f;
  // The mast height becomes 2 + 0.5 - 2 = 0.5, the same as BAS. The line from the top through q is
  // then level and does not meet the deck, so there is no crossing to compute.
  S->f_MainMaxLuffToTopMast = -2;
  S->f_CraneLength = 0;
  S->f_MastRakeDegre = 0;
  S->f_mast_MastBend = "";
  S->f_mast_NbBdf = 0;
  S->f_guignol = "0";
  Scene s;
  s.Construire(S.get());
  const t_vect3 q = s.AncrageCoque("BackstayMeasurementPt");
  EXPECT_TRUE(std::isfinite(q[0]));
  // The equality is exact: the foot is the measurement point itself, not a computed neighbour.
  EXPECT_EQ(s.AncrageCoque("BackstayAnc"), q);
}

TEST(RigSceneBackstay, ContactPointOnThePlaneNormalToTheAftFace) {
  // The measurement point comes from the mainsail's foot in one pass and from the mast's face in
  // the other, and the contact rule must hold for both.
  for (bool avecGv : {true, false}) {
    SCOPED_TRACE(avecGv);
    auto S = BateauReference();
    // The strong bend and rake make the face's direction vary with height, so a contact point left
    // at three quarters would show.
    S->f_mast_MastBend = "Bent";
    S->f_MastRakeDegre = 3;
    auto gv = GvReference();
    Scene s;
    s.Construire(S.get(), avecGv ? gv.get() : nullptr);
    auto* cable = s.Un<t_Cable>("Backstay");
    const t_pCable& p = cable->pCable();
    ASSERT_EQ(p.listeNoms.Count(), 1);
    EXPECT_EQ(p.listeNoms[0], "BackstayContactMeasurementPoint");
    EXPECT_FALSE(p.listeRefPointsInverse.GET_valeur(0));
    const t_vect3 a = s.AncrageCoque("BackstayAnc");
    const t_vect3 t = s.AncrageRepere("Crane", "Anc_1");
    // The point along the wire, from its foot.
    const float d = p.listePoints.get_element(0)[0];
    const t_vect3 u = Moins(t, a);
    const double n = Norme(u);
    // X is the contact point in the boat frame: d along the unit vector from the wire's foot a
    // towards its top t.
    const t_vect3 X{float(a[0] + u[0] / n * d), float(a[1] + u[1] / n * d), float(a[2] + u[2] / n * d)};
    EXPECT_NE(d, 0.75f * float(n));  // moved from its first guess
    const t_vect3 P = s.AncrageRepere("Mast", "BackstayContactMeasurementPoint");
    ASSERT_NE(s.arriere, nullptr);
    const int32_t k = s.arriere->trouveIndicePointPlusProche(P, 0);
    t_vect3 tg = s.arriere->TrouveTgteAtIndice(k, 0.001f);
    const double ntg = Norme(tg);
    // The face's tangent at the point nearest to P must be at right angles to the line from P to
    // X. Divided by the tangent's length, the product is the distance by which X misses that
    // plane.
    EXPECT_NEAR(Scalaire(Moins(X, P), tg) / ntg, 0, 1e-5);
    // The wire's own anchor sits there.
    const int32_t i = cable->GetNomAncragesInduits().IndexOf("BackstayContactMeasurementPoint");
    ASSERT_GE(i, 0);
    EXPECT_TRUE(Proches(cable->GetAncragesInduits().get_element(i), X, 1e-4));
  }
}

TEST(RigSceneBackstay, NoBackstayWithoutTackToBackstay) {
  auto S = BateauReference();
  // One millimetre counts as no distance. The runners go with the backstay because their anchors
  // are placed by the same distance, and the hull gets no backstay anchor either.
  S->f_TackToBackStay = 0.001f;
  Scene s;
  s.Construire(S.get());
  EXPECT_EQ(s.Element("Backstay"), nullptr);
  EXPECT_EQ(s.Element("RunnerPort"), nullptr);
  EXPECT_EQ(s.Element("AncRunnerStbd"), nullptr);
  const std::vector<std::string> ancrages = s.NomsAncragesCoque();
  EXPECT_EQ(std::count(ancrages.begin(), ancrages.end(), "BackstayAnc"), 0);
}

// ---- Chain plates and shrouds

TEST(RigSceneHaubans, LongerSecondSpreaderOnAMonohull) {
  auto S = BateauReference();
  // The second spreader, 1.0, is now longer than the first, 0.9. The outer shroud passes outside
  // spreader 1 straight to spreader 2, and an inner shroud is added to hold the tip of spreader 1.
  S->f_Spreader2Length = 1.0f;
  S->f_guignol = "0";
  S->f_bastaques = "0";
  Scene s;
  s.Construire(S.get());
  const std::vector<std::string> noms = s.Noms();
  // With the jumper and the runners switched off, the last eight elements are just the shrouds.
  const std::vector<std::string> cables(noms.end() - 8, noms.end());
  EXPECT_EQ(cables, (std::vector<std::string>{"VShroudStbd", "VShroudStbdIn", "VShroudPort", "VShroudPortIn", "D1Stbd",
                                              "D1Port", "D2Stbd", "D2Port"}));
  EXPECT_EQ(s.Refs("VShroudStbd"), (std::vector<std::string>{"Hull/CPStbd", "Spreader_2/Anc_0", "Mast/TopShrouds"}));
  EXPECT_EQ(s.Refs("VShroudPortIn"), (std::vector<std::string>{"Hull/CPD1Port", "Spreader_1/Anc_1"}));
  EXPECT_EQ(s.Refs("D1Stbd"), (std::vector<std::string>{"Hull/CPD1Stbd", "Spreader_1/Anc_C"}));
  EXPECT_EQ(s.Refs("D2Port"), (std::vector<std::string>{"Spreader_1/Anc_1", "Spreader_2/Anc_C"}));
  // No D1 distance: the second chain plates under the tip of spreader 1.
  const double sw = -std::atan((0.3 + 0.08) / (0.8 - 0.05));
  // The tip of spreader 1 seen from above: 0.9 along the sweep from a root 0.08 aft and 0.05
  // outward gives x of about -0.487 and z of about 0.853. Port takes the same x and the opposite
  // z.
  const float x1 = float(std::sin(sw) * 0.9 - 0.08), z1 = float(std::cos(sw) * 0.9 + 0.05);
  EXPECT_TRUE(Proches(s.AncrageCoque("CPD1Stbd"), {x1, 1, z1}, 1e-5));
  EXPECT_TRUE(Proches(s.AncrageCoque("CPD1Port"), {x1, 1, -z1}, 1e-5));
}

TEST(RigSceneHaubans, GivenD1ChainPlates) {
  auto S = BateauReference();
  S->f_ChainPlatesDistanceD1 = 1.2f;
  S->f_ChainPlatesPosVsBackMastD1 = 0.1f;
  Scene s;
  s.Construire(S.get());
  // The second plates follow the same rule as the first: 0.16 + 0.1 behind the origin and half of
  // 1.2 to the side. The D1 wires move to them, and the V shrouds stay on the main plates.
  EXPECT_TRUE(Proches(s.AncrageCoque("CPD1Stbd"), {-0.16f - 0.1f, 1, 0.6f}, 1e-6));
  EXPECT_TRUE(Proches(s.AncrageCoque("CPD1Port"), {-0.16f - 0.1f, 1, -0.6f}, 1e-6));
  EXPECT_EQ(s.Refs("D1Port"), (std::vector<std::string>{"Hull/CPD1Port", "Spreader_1/Anc_C"}));
  EXPECT_EQ(s.Refs("VShroudPort"),
            (std::vector<std::string>{"Hull/CPPort", "Spreader_1/Anc_1", "Spreader_2/Anc_1", "Mast/PosJumper"}));
  // The same distance as the main chain plates makes no second pair.
  S->f_ChainPlatesDistanceD1 = 1.6f;
  Scene s2;
  s2.Construire(S.get());
  const std::vector<std::string> ancrages = s2.NomsAncragesCoque();
  EXPECT_EQ(std::count(ancrages.begin(), ancrages.end(), "CPD1Stbd"), 0);
}

TEST(RigSceneHaubans, TripodCatamaran) {
  auto S = BateauReference();
  S->f_HullType = 3;
  S->f_mast_TypeBdf = "Tripod";
  S->f_guignol = "0";
  S->f_bastaques = "0";
  Scene s;
  s.Construire(S.get());
  const std::vector<std::string> noms = s.Noms();
  // With the jumper and the runners off, the last twelve elements are the wires.
  const std::vector<std::string> cables(noms.end() - 12, noms.end());
  EXPECT_EQ(cables, (std::vector<std::string>{"D1Stbd", "D2Stbd", "D1Port", "D2Port", "D1Fwd", "D2Fwd",
                                              "SpreaderLink1", "SpreaderLink2", "UPPERSHROUDStbd", "UPPERSHROUDPort",
                                              "LOWERSHROUDStbd", "LOWERSHROUDPort"}));
  // On a catamaran the D wires stay on the mast: each starts at the mast foot or the level below,
  // passes over its spreader's tip and ends at the level above, or at TopShrouds. The upper and
  // lower shrouds alone come down to the hull.
  const std::vector<std::pair<std::string, std::vector<std::string>>> attendus = {
      {"D1Stbd", {"Mast/Anc_0", "Spreader_1/Anc_0", "Mast/PosSpreader_2"}},
      {"D2Port", {"Mast/PosSpreader_1", "Spreader_2/Anc_1", "Mast/TopShrouds"}},
      {"D1Fwd", {"Mast/Anc_0", "FwdSpreader_1/Anc_0", "Mast/PosSpreader_2"}},
      {"D2Fwd", {"Mast/PosSpreader_1", "FwdSpreader_2/Anc_0", "Mast/TopShrouds"}},
      {"SpreaderLink2", {"Spreader_2/Anc_0", "FwdSpreader_2/Anc_0", "Spreader_2/Anc_1"}},
      {"UPPERSHROUDStbd", {"Hull/CPStbd", "Mast/TopShrouds"}},
      {"LOWERSHROUDPort", {"Hull/CPPort", "Mast/PosLOWERSHROUD"}},
  };
  for (const auto& [cable, refs] : attendus) EXPECT_EQ(s.Refs(cable), refs) << cable;
  const t_pMat& m = s.Mat()->pMat();
  const std::vector<std::string> pointsMat = m.listeNoms.Lines();
  EXPECT_EQ(std::count(pointsMat.begin(), pointsMat.end(), "PosLOWERSHROUD"), 1);
  // The point for the lower shrouds is made with the wires, after the other mast points, hence its
  // last place.
  EXPECT_EQ(pointsMat.back(), "PosLOWERSHROUD");
  // With two levels the lower shrouds reach four fifths of the way from the first spreader to the
  // second: 4.5 + 4 * 4 / 5 = 7.7.
  EXPECT_TRUE(Proches(m.listePoints.dernier(), {0.08f, 0, 4.5f + (8.5f - 4.5f) * 4 / 5}, 1e-6));
  // The lower shrouds reach the added point.
  const t_polygone_3d& pts = s.Un<t_Cable>("LOWERSHROUDStbd")->pCable().f_listePts;
  ASSERT_EQ(pts.Count(), 2);
  EXPECT_TRUE(Proches(pts.get_element(1), s.AncrageRepere("Mast", "PosLOWERSHROUD"), 1e-5));
}

TEST(RigSceneHaubans, CatamaranLowerShroudsByLevels) {
  struct Cas {
    int32_t niveaux;
    const char* bas;  // empty: none
  };
  // One level puts the lower shrouds on its spreader point; zero and three levels give none. The
  // two-level case is in the test above.
  for (const Cas& cas : {Cas{1, "Mast/PosSpreader_1"}, Cas{3, ""}, Cas{0, ""}}) {
    SCOPED_TRACE(cas.niveaux);
    auto S = BateauReference();
    S->f_HullType = 3;
    S->f_mast_NbBdf = cas.niveaux;
    S->f_Spreader3height = 10;
    S->f_Spreader3Length = 0.5f;
    S->f_ChainPlatesDistanceD1 = 1.2f;
    Scene s;
    s.Construire(S.get());
    if (*cas.bas == 0) {
      EXPECT_EQ(s.Element("LOWERSHROUDStbd"), nullptr);
    } else {
      // The lower shrouds start from the second chain plates because a D1 distance is given, while
      // the upper ones below stay on the main plates.
      EXPECT_EQ(s.Refs("LOWERSHROUDStbd"), (std::vector<std::string>{"Hull/CPD1Stbd", cas.bas}));
    }
    EXPECT_EQ(s.Refs("UPPERSHROUDPort"), (std::vector<std::string>{"Hull/CPPort", "Mast/PosJumper"}));
    EXPECT_EQ(s.Element("VShroudStbd"), nullptr);
  }
}

TEST(RigSceneHaubans, ChainPlatesWithoutDistance) {
  struct Cas {
    int32_t niveaux;
    t_vect3 stbd;
  };
  // Without a distance the plates stand level with the middle of the mast. With no spreaders they
  // fall on the centre line; with two they lie under the tip of spreader 1, 0.9 + 0.05 = 0.95 out,
  // since without a distance there is no sweep.
  for (const Cas& cas : {Cas{0, {-0.08f, 1, 0}}, Cas{2, {-0.08f, 1, 0.9f + 0.05f}}}) {
    SCOPED_TRACE(cas.niveaux);
    auto S = BateauReference();
    S->f_ChainPlatesDistance = 0;
    S->f_mast_NbBdf = cas.niveaux;
    S->f_guignol = "0";
    Scene s;
    s.Construire(S.get());
    EXPECT_TRUE(Proches(s.AncrageCoque("CPStbd"), cas.stbd, 1e-6));
    EXPECT_TRUE(Proches(s.AncrageCoque("CPPort"), {cas.stbd[0], 1, -cas.stbd[2]}, 1e-6));
  }
}

TEST(RigSceneHaubans, SideSuffixes) {
  // Sides 0 and 1 are numbered like the tip anchors Anc_0 and Anc_1 of a spreader. Numbers outside
  // 0 to 2 give no suffix.
  EXPECT_EQ(SuffixeCote(0), "Stbd");
  EXPECT_EQ(SuffixeCote(1), "Port");
  EXPECT_EQ(SuffixeCote(2), "Fwd");
  EXPECT_EQ(SuffixeCote(3), "");
  EXPECT_EQ(SuffixeCote(-1), "");
}

// ---- Rebuild

TEST(RigSceneReconstruction, KeepsThePointsOfPlacedSails) {
  auto S = BateauReference();
  auto gv = GvReference();
  // The boat's list of geometries does not own them (its rig tree does): this one, outside
  // the tree, is the test's and outlives the scene.
  const std::unique_ptr<t_triangulation> geometrie =
      std::make_unique<testboat::t_TriangulationTest>("TRI", t_triangle{});
  geometrie->f_identificateur = "Geo_Main_4071";
  Scene s;
  s.bateau.liste_triangu().ajouter(std::unique_ptr<t_triangulation>(geometrie.get()));
  s.Construire(S.get(), gv.get());
  // The counts are taken before the extra points go in, so the checks below measure what a rebuild
  // keeps.
  const int32_t nbPoints = s.Mat()->pMat().listeNoms.Count();
  const int32_t nbPointsBome = s.Un<t_Mat>("Boom")->pMat().listeNoms.Count();
  // A name and its point are added together because both lists are read with the same index.
  auto ajouter = [](t_pMat& b, const std::string& nom, const t_vect3& p) {
    b.listeNoms.Add(nom);
    b.listePoints.ajouter(p);
  };
  // The upper-case spelling still matches Geo_Main_4071, so this point is kept: geometry names are
  // compared without regard to case.
  ajouter(s.Mat()->pMat(), "GEO_MAIN_4071_TackAnc", {0.1f, 0, 1.5f});
  ajouter(s.Mat()->pMat(), "Geo_Jib_0032_HeadAnc", {0, 0, 9});  // its sail is gone
  // This name holds part of the geometry's name but does not begin with it, so the rebuild drops
  // the point.
  ajouter(s.Mat()->pMat(), "Main_4071_Other", {0, 0, 3});
  // The boom keeps this point although no geometry of that name is in the boat; the mast drops its
  // Geo_Jib_0032 point. Reef belongs to no sail and goes.
  ajouter(s.Un<t_Mat>("Boom")->pMat(), "Geo_Jib_0032_ClewAnc", {0, 0, 3.5f});
  ajouter(s.Un<t_Mat>("Boom")->pMat(), "Reef", {0, 0, 2});

  // Three rounds show that a kept point is carried over once per rebuild and does not pile up.
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE(tour);
    s.Construire(S.get(), gv.get());
    EXPECT_EQ(s.Noms(), kElementsReference);
    const t_pMat& m = s.Mat()->pMat();
    ASSERT_EQ(m.listeNoms.Count(), nbPoints + 1);
    // On the mast the kept points follow the built ones, while on the boom they precede them.
    EXPECT_EQ(m.listeNoms[nbPoints], "GEO_MAIN_4071_TackAnc");
    EXPECT_TRUE(Proches(m.listePoints.get_element(nbPoints), {0.1f, 0, 1.5f}, 0));
    const t_pMat& b = s.Un<t_Mat>("Boom")->pMat();
    ASSERT_EQ(b.listeNoms.Count(), nbPointsBome + 1);
    EXPECT_EQ(b.listeNoms[0], "Geo_Jib_0032_ClewAnc");  // every sail's, before "Mark_E"
    EXPECT_EQ(b.listeNoms[1], "Mark_E");
  }
}

// ---- The sheets' rig values

template <class Base>
class FeuilleEspion : public Base {
public:
  // Each call is recorded as a copy before the base class handles it, so the sheet still behaves
  // as the real one during the build.
  std::vector<RigPlacementInfo> f_recus;
  void MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) override {
    f_recus.push_back(p_rig);
    Base::MAJInfoPositionnementGeometry(p_rig);
  }
};

TEST(RigSceneFeuilles, EachSheetReceivesTheBoatSheetsRigValues) {
  auto S = BateauReference();
  S->f_I2 = 9;
  S->f_J2 = 5;
  S->f_mast_MastBend = "Measured";
  S->f_mast_CintreMaxUnloadedMast = 0.05f;
  S->f_mast_CintreMaxLoadedMast = 0.15f;
  S->f_mast_CintreMaxPosUnloadedMast = 0.5f;
  S->f_mast_CintreMaxPosLoadedMast = 0.52f;
  FeuilleEspion<t_GvKwoOD> gv;
  gv.f_ISBOATMEASUREMENT = 1;
  gv.f_B_MAXLUFF = 12;
  gv.f_B_MAXFOOT = 4;
  FeuilleEspion<t_GeKwoOD> ge;
  FeuilleEspion<t_GaffGenOD> gaff;
  Scene s;
  s.Construire(S.get(), &gv, &ge, &gaff);
  for (const std::vector<RigPlacementInfo>* recus : {&gv.f_recus, &ge.f_recus, &gaff.f_recus}) {
    // One entry exactly: a build informs each sheet a single time.
    ASSERT_EQ(recus->size(), 1u);
    const RigPlacementInfo& r = recus->front();
    EXPECT_EQ(r.BASRoof, S->f_BASRoof);
    EXPECT_EQ(r.RoofHeight, S->f_RoofToDeckAtMastPos);
    EXPECT_EQ(r.MastRakeDegre, S->f_MastRakeDegre);
    EXPECT_EQ(r.I, S->f_I);
    EXPECT_EQ(r.J, S->f_J);
    EXPECT_EQ(r.MastWidth, S->f_MastWidth);
    EXPECT_EQ(r.I2, 9);
    EXPECT_EQ(r.J2, 5);
    // The sheets get pointers to the scene's own faces, not copies, so the pointers are good just
    // as long as the scene keeps these faces.
    EXPECT_EQ(r.poly3dFaceAvantMat, s.avant.get());
    EXPECT_EQ(r.poly3dFaceArriereMat, s.arriere.get());
    EXPECT_EQ(r.I1, S->f_I1);
    EXPECT_EQ(r.J1, S->f_J1);
    EXPECT_EQ(r.WaterlineToDeckAtMastPos, 1.0f);
    EXPECT_EQ(r.WaterlineToDeckAtForestayPos, 0.9f);
    EXPECT_EQ(r.WaterlineToDeckAtInnerstayPos, 0.95f);
    EXPECT_EQ(r.WaterlineToDeckAtBowspritPos, 0.85f);
    EXPECT_EQ(r.WaterlineToDeckAtStern, 0.7f);
    EXPECT_EQ(r.MastBend, S->EvaluatedMastBend());
    EXPECT_EQ(r.MastBendPos, S->EvaluatedMastBendPos());
    // The mean of the two measured positions, (0.5 + 0.52) / 2.
    EXPECT_FLOAT_EQ(r.MastBendPos, 0.51f);
    EXPECT_EQ(r.ChainPlatesDistance, 1.6f);
  }
  // The mast itself is bent at its own position.
  EXPECT_FLOAT_EQ(s.Mat()->pMat().f_poCintre, 0.51f);
}

TEST(RigSceneFeuilles, FacesInTheBoatFrame) {
  auto S = BateauReference();
  Scene s;
  s.Construire(S.get());
  ASSERT_NE(s.avant, nullptr);
  ASSERT_NE(s.arriere, nullptr);
  t_Mat* mat = s.Mat();
  const t_polygone_3d& avant = mat->Getpoly3dFaceAvant();
  ASSERT_EQ(s.avant->Count(), avant.Count());
  ASSERT_GE(avant.Count(), 2);
  // The mast's own face is in mast coordinates; placing it with the mast's position must give the
  // scene's face. Every fifth point is enough to see a wrong frame.
  for (int32_t i = 0; i < avant.Count(); i += 5)
    EXPECT_TRUE(Proches(s.avant->get_element(i), testboat::placer(mat->f_position, avant.get_element(i)), 1e-5)) << i;
  // The aft face reaches one metre higher.
  const t_polygone_3d& arriere = mat->Getpoly3dFaceArriere();
  ASSERT_EQ(s.arriere->Count(), arriere.Count());
  EXPECT_TRUE(Proches(s.arriere->premier(), testboat::placer(mat->f_position, arriere.premier()), 1e-5));
  // The number of points and the first point are unchanged, so the extra metre is gained without
  // adding a point.
  EXPECT_NEAR(s.arriere->longueur_dev() - arriere.longueur_dev(), 1, 1e-4);
}

// ---- Bad input

bool Fini(const t_vect3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

TEST(RigSceneEntreesInvalides, ZeroAndNegativeLengthsGiveNoNaN) {
  for (float v : {0.0f, -1.0f}) {
    SCOPED_TRACE(v);
    // This starts from a new sheet and not from the reference one, so the fields left out of the
    // list below keep their initial values.
    auto S = std::make_unique<t_BoatGenOD>();
    S->f_P = 5;
    for (float* f : {&S->f_E, &S->f_I, &S->f_J, &S->f_I1, &S->f_BASRoof, &S->f_MastWidth, &S->f_MastThickness,
                     &S->f_TackToBackStay, &S->f_CraneLength, &S->f_Spreader1height, &S->f_Spreader1Length,
                     &S->f_Spreader2Length, &S->f_ChainPlatesDistance, &S->f_ChainPlatesPosVsBackMast,
                     &S->f_WaterlineToDeckAtMastPos, &S->f_WaterlineToDeckAtStern, &S->f_RoofToDeckAtMastPos,
                     &S->f_HullLengthOverAll, &S->f_HullMaxBeam, &S->f_MainMaxLuffToTopMast,
                     &S->f_ChainPlatesDistanceD1, &S->f_BSContactMesPtPosOnMast})
      *f = v;
    S->f_MainMaxLuffToTopMast = v == 0 ? 0 : -5;  // a mast as high as the boom
    // The settings from here on switch on forward spreaders, measured bend, jumper, runners and
    // the catamaran hull together, so the bad lengths pass through many of the builder's branches.
    S->f_mast_NbBdf = 2;
    S->f_mast_TypeBdf = "Tripod";
    S->f_mast_MastBend = "Measured";
    S->f_guignol = "1";
    S->f_bastaques = "1";
    S->f_HullType = 3;
    auto gv = GvReference();
    gv->f_B_MAXFOOT = 2;
    Scene s;
    EXPECT_NO_THROW(s.Construire(S.get(), gv.get()));
    ASSERT_NE(s.Mat(), nullptr);
    // These wires must exist; otherwise the loops below would find little to look at and prove
    // nothing.
    EXPECT_NE(s.Element("D1Fwd"), nullptr);
    EXPECT_NE(s.Element("UPPERSHROUDStbd"), nullptr);
    ElementRefs tous;
    s.repere.FillListeElementsEclates(tous, 2);
    for (t_element3D* e : tous) {
      // A division by a zero length would show up as NaN or infinity in an element's position
      // matrix, in a wire's points or in an anchor, so these are checked in turn.
      for (float x : e->f_position) EXPECT_TRUE(std::isfinite(x)) << e->GetIdentificateur();
      if (auto* c = dynamic_cast<t_Cable*>(e)) {
        for (const t_vect3& p : c->pCable().f_listePts.Items()) EXPECT_TRUE(Fini(p)) << e->GetIdentificateur();
      }
      if (auto* r = dynamic_cast<t_ElementRig*>(e)) {
        for (const t_vect3& p : r->GetAncragesInduits().Items()) EXPECT_TRUE(Fini(p)) << e->GetIdentificateur();
      }
    }
    const t_pCoque& h = s.Coque()->pCoque();
    EXPECT_TRUE(std::isfinite(h.cotesCoque.Long_tot));
    EXPECT_TRUE(std::isfinite(h.cotesRoof.Roof_width_max_pos));
    for (const t_vect3& p : s.Mat()->pMat().listePoints.Items()) EXPECT_TRUE(Fini(p));
    for (const std::string& nom : s.NomsAncragesCoque()) EXPECT_TRUE(Fini(s.AncrageCoque(nom))) << nom;
  }
}

}  // namespace rig_scene_test
