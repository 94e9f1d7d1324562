// The sail's edges after broadseaming: strips along the four edges developed flat, laid
// along their axes and measured against their chords.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace plans_apres_broadseaming_test {

using namespace testsupport;

// One run of the builder with its outputs.
struct Apres {
  std::unique_ptr<t_plan_de_coupe> plan;
  std::unique_ptr<t_polygone_2d> chute, guindant, bordure, corne;
  t_liste_polygone_2d creuxChute, creuxGuindant, creuxBordure, creuxCorne;
  ScriptedDialogs dialogs;

  void Construire(t_VoileSk* v, int32_t n = 8, float scaleBo = 0.1f, float cap = -1, bool parallele = true) {
    ConstruirePlanPinceApresBroadseaming(v, plan, chute, guindant, bordure, corne, &creuxChute, &creuxGuindant,
                                         &creuxBordure, &creuxCorne, n, 0.1f, 0.1f, scaleBo, 0.1f, parallele, cap);
  }
};

constexpr float kTol = 1e-4f;  // laid-out ends, metres

TEST(PlanApresBroadseaming, EveryEdgeStartsAtTheOriginOnItsAxis) {
  for (const SailDesign& d : {FlatSailDesign(), CamberedSailDesign()}) {
    auto v = VoileAvecMoule(d);
    Apres a;
    a.Construire(v.get());
    ASSERT_NE(a.plan, nullptr);
    EXPECT_EQ(a.plan->Type_Plan(), 1);
    for (t_polygone_2d* p : {a.chute.get(), a.guindant.get(), a.bordure.get(), a.corne.get()}) {
      ASSERT_NE(p, nullptr);
      ASSERT_GE(p->Count(), 2);
      EXPECT_NEAR(p->get_element(0)[0], 0, kTol);
      EXPECT_NEAR(p->get_element(0)[1], 0, kTol);
    }
    for (t_polygone_2d* p : {a.chute.get(), a.guindant.get()}) {
      const t_vect2 B = p->get_element(p->Count() - 1);
      EXPECT_NEAR(B[0], 0, kTol);
      EXPECT_GT(B[1], 5);  // the luff and leech are about 12 m long
    }
    for (t_polygone_2d* p : {a.bordure.get(), a.corne.get()}) EXPECT_NEAR(p->get_element(p->Count() - 1)[1], 0, kTol);
    // The foot runs about 5 m, the head about 0.5 m.
    EXPECT_NEAR(std::fabs(a.bordure->get_element(a.bordure->Count() - 1)[0]), 5, 0.5);
    EXPECT_NEAR(std::fabs(a.corne->get_element(a.corne->Count() - 1)[0]), 0.5, 0.1);
  }
}

TEST(PlanApresBroadseaming, DivisionCountSetsTheStations) {
  auto v = VoileAvecMoule(CamberedSailDesign());
  for (const int32_t n : {1, 10}) {
    Apres a;
    a.Construire(v.get(), n);
    for (const t_liste_polygone_2d* l : {&a.creuxChute, &a.creuxGuindant, &a.creuxBordure, &a.creuxCorne}) {
      if (n == 1) {
        EXPECT_EQ(l->Count(), 0);
      } else {
        EXPECT_GE(l->Count(), 1);
        EXPECT_LE(l->Count(), n - 1);
      }
    }
    // Every luff station lies on the chord (the y axis), every foot station on the x axis.
    for (int32_t i = 0; i < a.creuxGuindant.Count(); ++i) EXPECT_NEAR(a.creuxGuindant.get_element(i)->get_element(0)[0], 0, kTol);
    for (int32_t i = 0; i < a.creuxBordure.Count(); ++i) EXPECT_NEAR(a.creuxBordure.get_element(i)->get_element(0)[1], 0, kTol);
  }
}

double PlusGrandCreux(const t_liste_polygone_2d& l) {
  double m = 0;
  for (int32_t i = 0; i < l.Count(); ++i) {
    const t_vect2 a = l.get_element(i)->get_element(0), b = l.get_element(i)->get_element(1);
    m = std::max(m, std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]));
  }
  return m;
}

TEST(PlanApresBroadseaming, StraightEdgesHaveNoHollowRoundedOnesDo) {
  auto plat = VoileAvecMoule(FlatSailDesign());
  Apres a;
  a.Construire(plat.get());
  EXPECT_LT(PlusGrandCreux(a.creuxGuindant), 0.01);
  EXPECT_LT(PlusGrandCreux(a.creuxChute), 0.01);

  auto rond = VoileAvecMoule(CamberedSailDesign());
  Apres b;
  b.Construire(rond.get());
  // Rounds of 5 % of about 12 m.
  EXPECT_GT(PlusGrandCreux(b.creuxGuindant), 0.2);
  EXPECT_GT(PlusGrandCreux(b.creuxChute), 0.2);
  // Both rounds bulge out of the sail: once the luff is mirrored the two lie on opposite sides.
  const auto cote = [](const t_liste_polygone_2d& l) {
    const t_polygone_2d& h = *l.get_element(l.Count() / 2);
    return h.get_element(1)[0] - h.get_element(0)[0];
  };
  EXPECT_LT(cote(b.creuxGuindant) * cote(b.creuxChute), 0);
}

TEST(PlanApresBroadseaming, PlanKeepsTheStripSeams) {
  for (const bool sym : {false, true}) {
    SailDesign d = CamberedSailDesign();
    d.symetrique = sym;
    auto v = VoileAvecMoule(d);
    Apres a;
    a.Construire(v.get());
    ASSERT_NE(a.plan, nullptr);
    // Luff, leech, foot and head lines, and the middle line of a symmetric sail.
    EXPECT_EQ(a.plan->arbre_zones()->NbCoutures(), sym ? 5 : 4) << sym;
    EXPECT_NE(a.guindant, nullptr);
  }
}

// The luff line's control points in the zone plane.
std::vector<t_vect2> PointsLigneGuindant(t_plan_de_coupe& plan) {
  std::vector<t_vect2> r;
  t_courbe& c = *plan.arbre_zones()->get_couture(0)->f_courbe;
  for (int32_t i = 1; i <= 8; ++i) {
    bool ok = false;
    t_vect2 p{};
    c.get_point_controle_valide(i * 10, ok, p);
    if (ok) r.push_back(p);
  }
  return r;
}

TEST(PlanApresBroadseaming, SymmetricSailMeasuresTheLuffStripFromTheMiddleOfEachCrossSeam) {
  SailDesign d = FlatSailDesign();
  d.symetrique = true;
  auto v = VoileAvecMoule(d);
  Apres a;
  a.Construire(v.get());
  ASSERT_NE(a.plan, nullptr);
  t_arbre_zones& Z = *a.plan->arbre_zones();
  ASSERT_EQ(Z.NbCoutures(), 5);
  // The middle line (the second strip seam) passes through the middle of each cross seam
  // of the flat sail: luff at x = -4.5 h, leech at x = -5, both at y = 12 h.
  t_courbe& milieu = *Z.get_couture(1)->f_courbe;
  for (int32_t j = 1; j <= 7; ++j) {
    const float h = float(j) / 8;
    const t_vect2 attendu = Z.contour()->Projeter_Point3d_Sur_PlanRef({(-4.5f * h - 5) / 2, 12 * h, 0});
    bool ok = false;
    t_vect2 p{};
    milieu.get_point_controle_valide(j * 10, ok, p);
    ASSERT_TRUE(ok) << j;
    EXPECT_NEAR(std::hypot(p[0] - attendu[0], p[1] - attendu[1]), 0, 1e-3) << j;
  }
}

double LongueurPoly(const t_polygone_2d& p) {
  double l = 0;
  for (int32_t i = 1; i < p.Count(); ++i)
    l += std::hypot(double(p.get_element(i)[0]) - p.get_element(i - 1)[0],
                    double(p.get_element(i)[1]) - p.get_element(i - 1)[1]);
  return l;
}

TEST(PlanApresBroadseaming, DevelopedEdgesKeepTheirLengthOnTheSail) {
  auto v = VoileAvecMoule(CamberedSailDesign());
  Apres a;
  a.Construire(v.get());
  t_Contour& C = v->skeleton()->contour();
  const auto longueur3d = [](t_polygone_3d& p) { return double(p.longueur_dev()); };
  // Flattening a narrow strip stretches its free side by well under 1 %.
  EXPECT_NEAR(LongueurPoly(*a.guindant) / longueur3d(C.Polygone_guindant()), 1, 0.01);
  EXPECT_NEAR(LongueurPoly(*a.chute) / longueur3d(C.Polygone_chute()), 1, 0.01);
  EXPECT_NEAR(LongueurPoly(*a.corne) / longueur3d(C.Polygone_corne()), 1, 0.01);
}

TEST(PlanApresBroadseaming, WidthCapNarrowsOnlyTheShortCrossSeams) {
  auto v = VoileAvecMoule(FlatSailDesign());
  Apres libre, cape;
  libre.Construire(v.get());
  // The sail narrows from 5 m at the foot to 0.5 m at the head: a cap of 20 % of a cross
  // seam is below the 0.5 m strip only in the top part.
  cape.Construire(v.get(), 8, 0.1f, 0.2f);
  const std::vector<t_vect2> p = PointsLigneGuindant(*libre.plan), q = PointsLigneGuindant(*cape.plan);
  ASSERT_EQ(p.size(), 8u);
  ASSERT_EQ(q.size(), p.size());
  // The lowest cross seams are long: the same points.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(std::hypot(p[i][0] - q[i][0], p[i][1] - q[i][1]), 0, 1e-3) << i;
  // The top ones (and the head) are capped: their points move.
  for (size_t i = 6; i < 8; ++i) EXPECT_GT(std::hypot(p[i][0] - q[i][0], p[i][1] - q[i][1]), 0.05) << i;
}

TEST(PlanApresBroadseaming, StripLineMissingTheSailLeavesItsEdgeNil) {
  auto v = VoileAvecMoule(FlatSailDesign());
  Apres a;
  // The foot line far below the sail crosses nothing.
  a.Construire(v.get(), 8, -1.0f);
  EXPECT_EQ(a.bordure, nullptr);
  EXPECT_EQ(a.creuxBordure.Count(), 0);
  EXPECT_NE(a.guindant, nullptr);
  EXPECT_NE(a.chute, nullptr);
  EXPECT_NE(a.corne, nullptr);
}

TEST(PlanApresBroadseaming, WithoutASailOutputsAreFreedAndListsEmptied) {
  Apres a;
  a.plan = std::make_unique<t_plan_de_coupe>(nullptr, 1);
  a.chute = std::make_unique<t_polygone_2d>();
  a.creuxGuindant.Ajouter(std::make_unique<t_polygone_2d>());
  a.Construire(nullptr);
  EXPECT_EQ(a.plan, nullptr);
  EXPECT_EQ(a.chute, nullptr);
  EXPECT_EQ(a.creuxGuindant.Count(), 0);

  t_VoileSk sansSquelette;
  a.Construire(&sansSquelette);
  EXPECT_EQ(a.plan, nullptr);
  EXPECT_EQ(a.guindant, nullptr);
}

}  // namespace plans_apres_broadseaming_test
