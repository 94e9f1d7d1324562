// The structural export of the custom rail: one track over the beams and generatrix
// points its masts kept from their own export, per model kind, mast order and direction,
// offsets and length window.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_math.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/rail_custom.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace rail_custom_cst_test {

using rigfix::moins;

using testrig::Proches;
using testrig::SceneRig;

// Absolute slack for positions this test recomputes in float; beams, counts and source names are
// compared exactly.
constexpr float kTol = 1e-4f;


// M1 on REF and M2 on M1, a custom rail RC over the given masts, and a model.
struct ExportRailCustom {
  // Owns the masts and the rail, so the raw pointers below stay valid as long as this fixture
  // lives. Declared first, it is destroyed last, after the model.
  SceneRig scene;
  t_Mat* m1 = nullptr;
  t_Mat* m2 = nullptr;
  t_RailCustom* rail = nullptr;
  t_SuiviModelFile model;
  // Names already exported. The export appends to it, so its order shows what came first, and a
  // test can fill it beforehand to make the rail look done.
  TStringList deja;

  // Each pair is a mast name and its direction: true runs along the mast as built, false runs
  // backwards.
  ExportRailCustom(t_modelType p_type, const std::vector<std::pair<std::string, bool>>& p_mats,
                   int32_t p_idSection = -1)
      : model(p_type, 1, false) {
    std::tie(m1, m2) = scene.AjouterM1M2();
    auto b = std::make_unique<t_pRailCustom>();
    b->nom = "RC";
    for (const auto& [nom, sens] : p_mats) {
      // The two lists are parallel: entry i of the directions belongs to entry i of the names, so
      // both must grow together.
      b->listeNomsTubes.Add(nom);
      b->listeOrientationsTubes.ajouter(sens);
    }
    b->idSection = p_idSection;
    rail = scene.Ajouter(std::make_unique<t_RailCustom>(std::move(b)));
    // track() searches the model by this identifier.
    rail->f_identificateur = "RC";
  }

  // Settings changed through here count only if they are made before exporter().
  t_pRailCustom& bloc() { return rail->pRailCustom(); }

  // The masts it runs along are exported first, through the scene.
  bool exporter() {
    // True does not imply that a track was added: the Nastran case returns true without one. A
    // rail already listed in deja, or a null model, gives false.
    return rail->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(),
                                              false, nullptr, /*p_forceExport=*/true, false, &deja, &scene.racine,
                                              nullptr, nullptr, false);
  }

  // Null means none or more than one, so a non-null result also proves that the track is unique.
  t_CST_RLS* track() {
    std::vector<t_CST_RLS*> r;
    model.f_listeObjRoot->RechercheRLSByIdent("RC", true, false, r);
    return r.size() == 1 ? r[0] : nullptr;
  }

  // The mast's beams name_0, name_1 ... in order.
  std::vector<t_CST_PRL*> poutres(const std::string& p_mat) {
    std::vector<t_CST_PRL*> r;
    for (int i = 0;; ++i) {
      std::vector<t_CST_PRL*> t;
      model.f_listeObjRoot->RecherchePRLByIdent(p_mat + "_" + std::to_string(i), true, false, t);
      // The first missing index ends the list: with M1_0, M1_1 and M1_2 present and no M1_3, three
      // beams come back. An unknown mast gives an empty list.
      if (t.empty()) return r;
      r.push_back(t[0]);
    }
  }

  // Call after exporter(), since the mast keeps these polygons from its own export. A negative
  // index takes the last polygon, the neutral fibre; others count from 0 along the outline.
  std::vector<t_vect3> generatrice(t_Mat* p_mat, int32_t p_g) {
    const t_liste_polygone_3d& l = *p_mat->f_FSI_listePolysGeneratrices3DPourQel;
    return l.get_element(p_g < 0 ? l.Count() - 1 : p_g)->Items();
  }
};

std::vector<t_vect3> points(const t_CST_RLS& p_rls) { return p_rls.listePtsRLS.Items(); }

::testing::AssertionResult MemesPoints(const std::vector<t_vect3>& a, const std::vector<t_vect3>& b, float tol) {
  // Sizes are settled first because the loop indexes b with a's range.
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " points vs " << b.size();
  for (size_t i = 0; i < a.size(); ++i)
    if (auto r = Proches(a[i], b[i], tol); !r) return r << " at " << i;
  return ::testing::AssertionSuccess();
}

TEST(RailCustomCST, NastranAddsNothingButTheMastsComeFirst) {
  ExportRailCustom x(MT_NASTRAN, {{"M1", true}});
  EXPECT_TRUE(x.exporter());
  EXPECT_EQ(nullptr, x.track());
  EXPECT_GT(x.model.f_listeObjRoot->NbEnfants(), 0);
  EXPECT_GE(x.deja.IndexOf("M1"), 0);
  // A missing M1 with a negative index would pass here too, which is why the line above requires
  // it to be present. RC is recorded even though it adds no track.
  EXPECT_LT(x.deja.IndexOf("M1"), x.deja.IndexOf("RC"));
  // track() also gives null for two tracks, so the root's children are checked one by one.
  for (int32_t i = 0; i < x.model.f_listeObjRoot->NbEnfants(); ++i)
    EXPECT_EQ(nullptr, dynamic_cast<t_CST_RLS*>(x.model.f_listeObjRoot->Enfant(i)));
}

TEST(RailCustomCST, EFTrackTakesTheFirstMastPhysicalBeam) {
  // M2 is listed first although M1 is built first, so the beam found must follow the rail's list
  // and not the scene's order.
  ExportRailCustom x(MT_EF, {{"M2", false}, {"M1", true}}, 3);
  x.bloc().f_SectionOffsetY = 0.25f;
  x.bloc().f_SectionOffsetZ = -0.5f;
  ASSERT_TRUE(x.exporter());
  t_CST_RLS* rls = x.track();
  ASSERT_NE(nullptr, rls);
  EXPECT_EQ("RC", rls->source);
  EXPECT_EQ(3, rls->nSection);
  EXPECT_FLOAT_EQ(0.25f, rls->y);
  EXPECT_FLOAT_EQ(-0.5f, rls->z);
  t_CST_PhysicalBeam* m2 = x.model.f_listeObjRoot->RecherchePhysicalBeamByIdent("M2", true, true);
  ASSERT_NE(nullptr, m2);
  EXPECT_EQ(m2, rls->PhysicalBeam);
  // For this model kind the track refers to the physical beam instead of carrying beams and
  // points.
  EXPECT_TRUE(rls->listePRL.empty());
  EXPECT_EQ(0, rls->listePtsRLS.Count());
}

TEST(RailCustomCST, EFWithoutMastHasNoBeam) {
  // An empty mast list is no failure: the track is still created, with a null beam.
  ExportRailCustom x(MT_EF, {});
  ASSERT_TRUE(x.exporter());
  ASSERT_NE(nullptr, x.track());
  EXPECT_EQ(nullptr, x.track()->PhysicalBeam);
}

TEST(RailCustomCST, BeamsOfEachMastInOrderAReversedOneBackwards) {
  ExportRailCustom x(MT_SINVEL, {{"M1", true}, {"M2", false}});
  ASSERT_TRUE(x.exporter());
  std::vector<t_CST_PRL*> attendus = x.poutres("M1");
  const std::vector<t_CST_PRL*> m2 = x.poutres("M2");
  // A mast with a single beam would read the same in both directions and prove nothing about the
  // reversal.
  ASSERT_GT(attendus.size(), 2u);
  ASSERT_GT(m2.size(), 2u);
  // With three beams each, the expected order is M1_0, M1_1, M1_2, M2_2, M2_1, M2_0.
  attendus.insert(attendus.end(), m2.rbegin(), m2.rend());
  ASSERT_NE(nullptr, x.track());
  EXPECT_EQ(attendus, x.track()->listePRL);
  EXPECT_EQ(-1, x.track()->nSection);
}

TEST(RailCustomCST, PointsFollowTheGeneratrixAndJoinEachMastOnce) {
  // idSection −1 and 0 take the neutral fibre, 1 the first outline point.
  for (int32_t idSection : {-1, 0, 1}) {
    // NOPE names no mast in the scene. It must be skipped without failing the export or disturbing
    // the join between M1 and M2.
    ExportRailCustom x(MT_QEL, {{"M1", true}, {"NOPE", true}, {"M2", false}}, idSection);
    ASSERT_TRUE(x.exporter());
    ASSERT_NE(nullptr, x.track());
    // -1 and 0 become -2 and -1, both negative and so the last polygon; 1 becomes index 0.
    const int32_t g = idSection - 1;
    std::vector<t_vect3> attendus = x.generatrice(x.m1, g);
    std::vector<t_vect3> m2 = x.generatrice(x.m2, g);
    // M2 backwards, without its first point taken.
    attendus.insert(attendus.end(), m2.rbegin() + 1, m2.rend());
    EXPECT_TRUE(MemesPoints(attendus, points(*x.track()), kTol)) << idSection;
    std::vector<std::string> sources(x.generatrice(x.m1, g).size(), "M1");
    // Growing keeps the M1 entries and fills the rest with M2. If M1 has 10 points and M2 has 8,
    // the total is 17: 10 from M1 and 7 from M2.
    sources.resize(attendus.size(), "M2");
    EXPECT_EQ(sources, x.track()->listePtsRLSMatSource.Lines()) << idSection;
  }
}

TEST(RailCustomCST, GeneratrixBeyondTheOutlineGivesNoPoints) {
  // An index past the outline leaves the points empty, yet the beams are still listed because they
  // do not depend on the generatrix.
  ExportRailCustom x(MT_SINVEL, {{"M1", true}}, 1000);
  ASSERT_TRUE(x.exporter());
  ASSERT_NE(nullptr, x.track());
  EXPECT_EQ(0, x.track()->listePtsRLS.Count());
  EXPECT_FALSE(x.track()->listePRL.empty());
}

TEST(RailCustomCST, OffsetsMoveAlongTheChordAndTheNormal) {
  ExportRailCustom x(MT_SINVEL, {{"M1", true}});
  x.bloc().f_SectionOffsetY = 0.2f;
  x.bloc().f_SectionOffsetZ = 0.3f;
  ASSERT_TRUE(x.exporter());
  ASSERT_NE(nullptr, x.track());
  const std::vector<t_vect3> fibre = x.generatrice(x.m1, -1);
  const std::vector<t_vect3> pts = points(*x.track());
  ASSERT_EQ(fibre.size(), pts.size());
  // The straight mast: one chord and one tangent everywhere.
  const t_polygone_3d& ref = *x.m1->f_FSI_poly3dRefLinePourQel;
  // Taking the tangent from the two ends of the reference line holds only for a straight mast; a
  // curved one would need a tangent per point.
  t_vect3 t = moins(ref.get_element(ref.Count() - 1), ref.get_element(0));
  normer_3d(t);
  for (size_t k = 0; k < pts.size(); ++k) {
    // The chord runs from the rear face to the front face at the same index k, so both faces must
    // be sampled like the fibre.
    t_vect3 c = moins(x.m1->f_FSI_poly3dFaceAvantPourQel->get_element(int32_t(k)),
                      x.m1->f_FSI_poly3dFaceArrierePourQel->get_element(int32_t(k)));
    normer_3d(c);
    t_vect3 n;
    // The operand order fixes the side the normal points to; swapping them would flip the Z
    // offset. It is normalised again because the product of two unit vectors is shorter than 1
    // unless they are perpendicular.
    produit_vectoriel_3d(c, t, n);
    normer_3d(n);
    // With c = (1, 0, 0) and n = (0, -1, 0), the point moves by (0.2, -0.3, 0).
    const t_vect3 attendu{fibre[k][0] + 0.2f * c[0] + 0.3f * n[0], fibre[k][1] + 0.2f * c[1] + 0.3f * n[1],
                          fibre[k][2] + 0.2f * c[2] + 0.3f * n[2]};
    EXPECT_TRUE(Proches(attendu, pts[k], kTol)) << k;
  }
}

TEST(RailCustomCST, LengthWindowKeepsBeamsAndPointsBetweenStartAndEnd) {
  ExportRailCustom x(MT_SINVEL, {{"M1", true}});
  x.bloc().f_CustomStartOffset = 2;
  // A length, not an end position: the window closes at 2 + 3 = 5.
  x.bloc().f_CustomLength = 3;
  ASSERT_TRUE(x.exporter());
  ASSERT_NE(nullptr, x.track());
  // Beams: start beyond 2, end before 5, along the natural lengths.
  std::vector<t_CST_PRL*> attendues;
  float d = 0;
  for (t_CST_PRL* b : x.poutres("M1")) {
    // Here d is still the distance to the beam's start. With beams of length 1, the one from 3 to
    // 4 is kept, while those starting at 2 or ending at 5 are dropped, as both bounds are strict.
    if (d > 2 && d + b->longueurNaturelle < 5) attendues.push_back(b);
    // Skipped beams count too, otherwise later starts would be too short.
    d += b->longueurNaturelle;
  }
  // Without this, two empty lists would compare equal and the test would pass for nothing.
  ASSERT_FALSE(attendues.empty());
  EXPECT_EQ(attendues, x.track()->listePRL);
  // Points: 2 < distance from the mast's foot < 5 (a straight mast).
  const std::vector<t_vect3> fibre = x.generatrice(x.m1, -1);
  std::vector<t_vect3> gardes;
  for (const t_vect3& p : fibre) {
    const float l = distance_3d(fibre[0], p);
    if (l > 2 && l < 5) gardes.push_back(p);
  }
  ASSERT_GT(gardes.size(), 2u);
  EXPECT_TRUE(MemesPoints(gardes, points(*x.track()), kTol));
  // The source names must be trimmed together with the points, one name per point kept.
  EXPECT_EQ(std::vector<std::string>(gardes.size(), "M1"), x.track()->listePtsRLSMatSource.Lines());
}

TEST(RailCustomCST, AlreadyExportedOrWithoutModelAddsNothing) {
  ExportRailCustom x(MT_SINVEL, {{"M1", true}});
  // Listing the rail beforehand stops the export at once, despite the force flag: not even M1
  // reaches the model.
  x.deja.Add("RC");
  EXPECT_FALSE(x.exporter());
  EXPECT_EQ(0, x.model.f_listeObjRoot->NbEnfants());
  // A fresh rig with an empty list, so the refusal below cannot come from RC being already
  // exported.
  ExportRailCustom y(MT_SINVEL, {{"M1", true}});
  EXPECT_FALSE(y.rail->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr,
                                                    y.model.f_listeObjRoot.get(), false, nullptr, true, false,
                                                    &y.deja, nullptr, nullptr, nullptr, false));
  EXPECT_EQ(0, y.model.f_listeObjRoot->NbEnfants());
}

}  // namespace rail_custom_cst_test
