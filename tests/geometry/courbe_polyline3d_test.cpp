// The free 3D polyline standing in for a curve, and the owning curve list.

#include <gtest/gtest.h>

#include <vector>

#include "curve_fixtures.h"
#include "platform/exceptions.h"
#include "polygon_fixtures.h"

namespace {

// (0, 0, 0), (1, 0, 0), (1, 1, 1): developed length 1 + √2.
std::unique_ptr<t_courbe_polyline3dNonPlane> Coude() {
  // The owner's second end (9, 9, 9) differs on purpose from the last list point (1, 1, 1), so a
  // test can tell which of the two a method answers with.
  auto c = std::make_unique<t_courbe_polyline3dNonPlane>(t_vect3{0, 0, 0}, t_vect3{9, 9, 9}, t_vect3{0, 0, 1});
  c->InitListePts3d(Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}));
  return c;
}

}  // namespace

// At t = 0.5 the distance to cover is 1.20711. The first segment uses up 1, and the remaining
// 0.20711 out of √2 is 0.146447 of the diagonal segment, hence (1, 0.146447, 0.146447).
TEST(Polyline3dNonPlane, PointsGoByTheFractionOfTheDevelopedLength) {
  auto c = Coude();
  EXPECT_EQ(c->Type_courbe(), polyline3dNonPlane);
  EXPECT_NEAR(c->f_longueurDevListePts3d, 2.41421, 1e-5);
  EXPECT_TRUE(VectNear(c->Point_a(0.5f), t_vect3{1, 0.146447f, 0.146447f}, 1e-3));
  EXPECT_TRUE(VectNear(c->Point_a(0), t_vect3{0, 0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(c->Point_a(1), t_vect3{1, 1, 1}, 1e-5));
  // Its ends are the owner's, not the polyline's.
  EXPECT_EQ(c->Point2(), (t_vect3{9, 9, 9}));
  EXPECT_EQ(c->NbPointsControle(), 3);
}

TEST(Polyline3dNonPlane, SampledPolylinesFollowThePolyline) {
  auto c = Coude();
  // 51 points make 50 steps, and 501 make 500. The corner lies at the fraction 1 / 2.41421 =
  // 0.4142, which is no multiple of 1/50.
  ASSERT_EQ(c->Polygone3d().Count(), 51);
  EXPECT_TRUE(VectNear(c->Polygone3d().premier(), t_vect3{0, 0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(c->Polygone3d().dernier(), t_vect3{1, 1, 1}, 1e-5));
  // Sampling cuts the corner a little.
  EXPECT_LT(c->Polygone3d().longueur_dev(), 2.41421f);
  EXPECT_GT(c->Polygone3d().longueur_dev(), 2.39f);
  EXPECT_EQ(c->Polygone3dHD().Count(), 501);
  EXPECT_TRUE(VectNear(c->Polygone2d().dernier(), t_vect2{1, 1}, 1e-5));
}

TEST(Polyline3dNonPlane, InitListePts3dCopiesThePoints) {
  t_polygone_3d points = Poly3({{0, 0, 0}, {2, 0, 0}});
  t_courbe_polyline3dNonPlane c({0, 0, 0}, {2, 0, 0}, {0, 1, 0});
  c.InitListePts3d(points);
  // The source list is changed and lengthened after the copy. A curve that shared it would then
  // count 3 points and end at (7, 7, 7).
  points.set_element(1, {5, 5, 5});
  points.ajouter({7, 7, 7});
  EXPECT_EQ(c.f_listePts3d.Count(), 2);
  EXPECT_EQ(c.Point_a(1), (t_vect3{2, 0, 0}));
  EXPECT_FLOAT_EQ(c.f_longueurDevListePts3d, 2);
}

TEST(Polyline3dNonPlane, RemovesOnlyInnerPointsNamed10k) {
  auto c = Coude();
  // With three points, 0 and 20 name the two ends, while 15 and 5 are not multiples of 10. Each is
  // refused and leaves the list whole.
  for (int32_t id : {0, 15, 20, 5}) {
    EXPECT_FALSE(c->suppression_point(id)) << id;
    EXPECT_EQ(c->f_listePts3d.Count(), 3) << id;
  }
  c->InitListePts3d(Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}));
  // Called only to fill the cached polyline. Without it, the check below that the removal clears
  // f_Polygone3d_ok could pass for no reason.
  c->Polygone3d();
  EXPECT_TRUE(c->suppression_point(10));
  EXPECT_EQ(PointsOf(c->f_listePts3d), (std::vector<t_vect3>{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}));
  EXPECT_FALSE(c->f_Polygone3d_ok);
  // Without (1, 0, 0), the first segment is the diagonal to (1, 1, 0), √2 long, and the second
  // measures 1. The stored length has to be recomputed on removal.
  EXPECT_NEAR(c->f_longueurDevListePts3d, 1.41421 + 1, 1e-5);
  // This kind cannot be divided and answers -1 instead of a point id.
  EXPECT_EQ(c->diviser(0.5f), -1);
}

TEST(Polyline3dNonPlane, CopiesCarryThePoints) {
  auto c = Coude();
  c->SetCourbeParametree(true);
  std::unique_ptr<t_courbe> copie = c->get_copy();
  auto* p = dynamic_cast<t_courbe_polyline3dNonPlane*>(copie.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PointsOf(p->f_listePts3d), PointsOf(c->f_listePts3d));
  EXPECT_EQ(p->f_longueurDevListePts3d, c->f_longueurDevListePts3d);
  EXPECT_TRUE(p->CourbeParametree());
  EXPECT_EQ(p->Point2(), (t_vect3{9, 9, 9}));

  t_courbe_polyline3dNonPlane autre({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  autre.InitListePts3d(Poly3({{0, 0, 0}, {4, 0, 0}}));
  // Reading the sampled polyline here caches it for the old points, so the last check of the test
  // also proves that recopierValeurs drops that cache.
  EXPECT_EQ(autre.Polygone3d().dernier(), (t_vect3{4, 0, 0}));
  autre.recopierValeurs(*c);
  EXPECT_EQ(PointsOf(autre.f_listePts3d), PointsOf(c->f_listePts3d));
  EXPECT_TRUE(VectNear(autre.Polygone3d().dernier(), t_vect3{1, 1, 1}, 1e-5));
}

TEST(Polyline3dNonPlane, SlotsItDoesNotProvideRaiseTheAbstractError) {
  auto c = Coude();
  EXPECT_THROW(c->Creux_a(0.5f), EAbstractError);
  EXPECT_THROW(c->inverser(), EAbstractError);
  EXPECT_THROW(c->get_point_controle_adim(0), EAbstractError);
  EXPECT_THROW(c->glDessinerPoints_vuePlan_adim(0, tout, -1), EAbstractError);
  // The shape is untouched by the failed calls.
  EXPECT_EQ(c->f_listePts3d.Count(), 3);
}

namespace {

// Records the order in which curves are freed.
class t_courbe_temoin : public t_courbe_polyline3dNonPlane {
public:
  // The journal is borrowed, not owned: it must outlive the curve, because the destructor still
  // writes to it.
  t_courbe_temoin(int32_t id, std::vector<int32_t>* journal)
      : t_courbe_polyline3dNonPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), f_id(id), f_journal(journal) {}
  ~t_courbe_temoin() override { f_journal->push_back(f_id); }
  int32_t f_id;
  std::vector<int32_t>* f_journal;
};

}  // namespace

TEST(ListeCourbes, OwnsItsCurvesAndFreesThemLastFirst) {
  std::vector<int32_t> liberees;
  {
    // The inner scope makes the list's destructor run before the last check, which needs the
    // journal still alive.
    t_ListeCourbes vide;
    vide.vider();
    EXPECT_EQ(vide.Count(), 0);

    t_ListeCourbes liste;
    // ajouter returns the index the curve was given, here equal to its own id.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(liste.ajouter(std::make_unique<t_courbe_temoin>(i, &liberees)), i);
    EXPECT_EQ(static_cast<t_courbe_temoin*>(liste.get_Courbe(2))->f_id, 2);
    // Removal frees the curve at once and closes the gap, so curve 2 moves from index 2 to index
    // 1.
    liste.supprimer(1);
    EXPECT_EQ(liberees, (std::vector<int32_t>{1}));
    EXPECT_EQ(static_cast<t_courbe_temoin*>(liste.get_Courbe(1))->f_id, 2);
    EXPECT_THROW(liste.get_Courbe(3), EListError);
    liste.vider();
    // Curves 0, 2 and 3 were left. They are freed from the back, so 3, 2, 0 follow the 1 already
    // logged.
    EXPECT_EQ(liberees, (std::vector<int32_t>{1, 3, 2, 0}));
    EXPECT_EQ(liste.Count(), 0);
    // Left in the list on purpose, and added after vider, so that only the destructor can free it.
    liste.ajouter(std::make_unique<t_courbe_temoin>(7, &liberees));
  }
  EXPECT_EQ(liberees.back(), 7);
}
