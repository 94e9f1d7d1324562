// The flat outline of a strip between two 3D polylines, and canvas panels from flat panels.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/developpement_aides.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"

namespace developpement_aides_test {

// Flat lengths against 3D lengths: 4-byte reals through a development.
constexpr float kTol = 1e-4f;

// Node i of B lies straight across from node i of A. With n = 5 and ecart = 1, both rows are 4
// long and the strip between them is 1 wide.
void rangees(t_liste_vect3& B, t_polygone_3d& A, int32_t n, float ecart) {
  for (int32_t i = 0; i < n; ++i) {
    A.Ajouter({float(i), 0, 0});
    B.Ajouter({float(i), ecart, 0});
  }
}

// B is empty while A is usable, so the call returns without adding points. Passing true matters:
// if the sign change still ran, the seeded (3, 4) would come back as (3, -4).
TEST(DevelopperBandeEntrePolylignes, EmptyPolyBLeavesTheResult) {
  t_liste_vect3 B;
  t_polygone_3d A;
  A.Ajouter({0, 0, 0});
  A.Ajouter({1, 0, 0});
  t_polygone_2d resultat;
  resultat.Ajouter({3, 4});
  DevelopperBandeEntrePolylignes(B, A, resultat, true);
  ASSERT_EQ(resultat.Count(), 1);
  EXPECT_EQ(resultat.get_element(0), (t_vect2{3, 4}));
}

TEST(DevelopperBandeEntrePolylignes, ParallelRowsGiveTheOutlineBetweenTheGrainPoints) {
  t_liste_vect3 B;
  t_polygone_3d A;
  rangees(B, A, 5, 1);
  t_polygone_2d resultat;
  DevelopperBandeEntrePolylignes(B, A, resultat, false);
  // The grain points are the ends of row B, the first one at index 0 of the flat panel:
  // the walk wraps through the closing point (the same point again), then runs down row
  // B to its last node, every step 1 long as in 3D.
  ASSERT_EQ(resultat.Count(), 6);
  EXPECT_EQ(resultat.get_element(0), resultat.get_element(1));
  // Starts at 2 because the step from point 0 to point 1 has length zero. The four steps left, i =
  // 2 to 5, match the four gaps between five nodes.
  for (int32_t i = 2; i < resultat.Count(); ++i)
    EXPECT_NEAR(distance_2d(resultat.get_element(i - 1), resultat.get_element(i)), 1, kTol) << i;
  // Four unit steps span a distance of 4 only when they lie in one straight line, so this also
  // checks that the flat row did not bend.
  EXPECT_NEAR(distance_2d(resultat.premier(), resultat.dernier()), 4, kTol);
}

TEST(DevelopperBandeEntrePolylignes, InverserYNegatesEveryY) {
  t_liste_vect3 B;
  t_polygone_3d A;
  rangees(B, A, 5, 1);
  t_polygone_2d droit;
  DevelopperBandeEntrePolylignes(B, A, droit, false);
  t_polygone_2d inverse;
  // This earlier point shows that the sign change covers the whole polygon and not just the new
  // points: (3, 4) becomes (3, -4), and the outline follows from index 1.
  inverse.Ajouter({3, 4});
  DevelopperBandeEntrePolylignes(B, A, inverse, true);
  ASSERT_EQ(inverse.Count(), droit.Count() + 1);
  EXPECT_EQ(inverse.get_element(0), (t_vect2{3, -4}));
  for (int32_t i = 0; i < droit.Count(); ++i) {
    // Exact equality holds because both runs develop the same rows and a sign change does not
    // round.
    EXPECT_EQ(inverse.get_element(i + 1)[0], droit.get_element(i)[0]);
    EXPECT_EQ(inverse.get_element(i + 1)[1], -droit.get_element(i)[1]);
  }
}

// Here B has a node but A has none, so there is no strip to develop, and the seeded point keeps
// even the sign of its y.
TEST(DevelopperBandeEntrePolylignes, NoPanelLeavesTheResult) {
  t_liste_vect3 B;
  B.Ajouter({0, 1, 0});
  t_polygone_3d A;
  t_polygone_2d resultat;
  resultat.Ajouter({3, 4});
  DevelopperBandeEntrePolylignes(B, A, resultat, true);
  ASSERT_EQ(resultat.Count(), 1);
  EXPECT_EQ(resultat.get_element(0), (t_vect2{3, 4}));
}

TEST(IndicesDescendantsEntre, WalksDownAndWraps) {
  struct Cas {
    int32_t id1, id2;
    std::vector<int32_t> attendu;
  };
  // With a count of 10 the valid indices are 0 to 9. Going from 1 to 8 wraps as 1, 0, 9, 8, equal
  // ends give one index, and a start of 10 or -1 gives an empty list.
  for (const Cas& c : {Cas{5, 2, {5, 4, 3, 2}}, Cas{1, 8, {1, 0, 9, 8}}, Cas{3, 3, {3}}, Cas{10, 2, {}},
                       Cas{-1, 2, {}}})
    EXPECT_EQ(IndicesDescendantsEntre(10, c.id1, c.id2), c.attendu) << c.id1 << " " << c.id2;
}

TEST(AjouterNoeudCoutureBande, AppendsTheNodeAndItsRecord) {
  t_3dAdevelopper m;
  t_liste_Infopoint rangee;
  int32_t compteur = 7;
  // The record takes the counter's value before it is raised, here 7 although the node list was
  // empty, so the caller must keep the counter in step with the nodes. The last two arguments land
  // swapped in the record: 5, then 4.
  AjouterNoeudCoutureBande(m, {1, 2, 3}, rangee, compteur, 4, 5);
  EXPECT_EQ(compteur, 8);
  ASSERT_EQ(m.f_Noeuds_coutures.Count(), 1);
  EXPECT_EQ(m.f_Noeuds_coutures.get_element(0), (t_vect3{1, 2, 3}));
  ASSERT_EQ(rangee.Count(), 1);
  EXPECT_EQ(rangee.get_element(0), (t_infoPoint{7, 5, 4, 0, 0, 1}));
}

TEST(ConvertirListeLaizesEnCanvas, EmptyListGivesAnEmptyList) {
  t_liste_ImageBase laizes;
  const auto canvas = ConvertirListeLaizesEnCanvas(laizes);
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->Count(), 0);
}

TEST(ConvertirListeLaizesEnCanvas, OneCanvasPanelPerFlatPanelInOrder) {
  t_liste_ImageBase laizes;
  for (int32_t k = 0; k < 3; ++k) {
    auto p = t_ImageBase::create();
    // Widths of 1, 2 and 3 make the panels differ, so a mix-up of their order shows in the
    // geometry as well as in f_numero.
    const float s = float(k + 1);
    for (const t_vect2& q : {t_vect2{0, 0}, t_vect2{s, 0}, t_vect2{s, 1}, t_vect2{0, 1}}) p->Ajoute(1, 1, q[0], q[1]);
    // The four points added with 1 end up as the contour, and these two added with 3 become a
    // single internal trace.
    p->Ajoute(3, 1, 0.2f, 0.5f);
    p->Ajoute(3, 5, 0.4f, 0.5f);
    p->f_numero = 10 + k;
    laizes.ajouter(std::move(p));
  }
  const auto canvas = ConvertirListeLaizesEnCanvas(laizes);
  ASSERT_EQ(canvas->Count(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    const t_ImageBase_canvas& c = *canvas->get_element(k);
    EXPECT_EQ(c.f_numero, 10 + k);
    // The canvas panel's own point list stays empty, because its geometry sits in f_contour and
    // f_traces_internes.
    EXPECT_EQ(c.Count(), 0);
    ASSERT_TRUE(c.f_contour);
    EXPECT_EQ(c.f_contour->Count(), 4);
    EXPECT_NEAR(c.f_contour->get_point_controle(10)[0], float(k + 1), kTol);
    EXPECT_EQ(c.f_traces_internes->Count(), 1);
    // The source panel still has its 4 + 2 points, so the conversion reads the flat panels without
    // emptying them.
    EXPECT_EQ(laizes.get_element(k)->Count(), 6);
  }
}

}  // namespace developpement_aides_test
