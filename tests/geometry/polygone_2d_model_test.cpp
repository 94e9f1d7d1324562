// The 2D polygon: cached values, copies, navigation, positions, closing, transforms
// and its stream form.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/UnitKRectangle.h"
#include "foundation/extended80.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "polygon_fixtures.h"

namespace {

// Exercises t_polygone_2d as a container of points with derived values: measures, caches, index
// arithmetic, positions along the line, closing, transforms and the stream form. The tests build
// small polygons from literal points, call one operation and compare points or numbers worked out
// by hand. Cached values are the state they share: area, frame and cumulative lengths are computed
// on first demand or on request, so the cache tests first fill them, then change the points and
// look at the flags or at the next read. The navigation tests fix how indices wrap round a closed
// outline, which the walks, fragments and angles tested after them depend on.
const t_chaine8 kVersion("01012024");
constexpr double kTol2dModel = 1e-5;

// ---- Area and centroids

TEST(Polygone2dMeasures, AreaHasNoClosingTerm) {
  // The square stands away from the origin on purpose. The open list sums the cross products -1 +
  // 2 + 2 = 3, half of which is 1.5; the closed list adds the last side's -1 and gives 1. With a
  // first point at (0, 0) the missing term would be zero and both lists would agree.
  t_polygone_2d closed = Poly({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}});
  t_polygone_2d open = Poly({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
  EXPECT_FLOAT_EQ(closed.surface(), 1.0f);
  EXPECT_FLOAT_EQ(open.surface(), 1.5f);
  // Clockwise gives the same positive area.
  t_polygone_2d clockwise = Poly({{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}});
  EXPECT_FLOAT_EQ(clockwise.surface(), 1.0f);
}

TEST(Polygone2dMeasures, IntegralIsTheAreaUnderThePolyline) {
  t_polygone_2d tent = Poly({{0, 0}, {1, 1}, {2, 0}});
  // Two trapezoids of 0.5 each, measured down to the x axis; the centroid is that of the triangle,
  // a third of the way up.
  EXPECT_FLOAT_EQ(tent.integrale(), 1.0f);
  EXPECT_TRUE(VectNear(tent.BaryIntegrale(), {1.0f, 1.0f / 3}, kTol2dModel));
}

TEST(Polygone2dMeasures, BaryCentreCases) {
  struct Case {
    const char* name;
    t_polygone_2d poly;
    t_vect2 expected;
  } cases[] = {
      {"closed square", Poly({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}), {2, 2}},
      {"coincident points", Poly({{4, 5}, {4, 5}, {4, 5}, {4, 5}}), {4, 5}},
      {"two points", Poly({{0, 0}, {2, 4}}), {1, 2}},
      {"one point", Poly({{7, -1}}), {7, -1}},
      {"empty", Poly({}), {0, 0}},
  };
  // All rows but the first have no area to divide by, and must still give a finite, sensible
  // point.
  for (auto& c : cases) EXPECT_TRUE(VectNear(c.poly.BaryCentre(), c.expected, kTol2dModel)) << c.name;
}

TEST(Polygone2dMeasures, BaryPointsIsTheMeanOfThePoints) {
  // The closing point counts as a point of its own: (0 + 2 + 2 + 0 + 0) / 5 = 0.8, not the centre
  // 1.
  EXPECT_TRUE(VectNear(Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}).BaryPoints(), {0.8f, 0.8f}, kTol2dModel));
  EXPECT_TRUE(VectNear(Poly({}).BaryPoints(), {0, 0}, 0));
}

TEST(Polygone2dMeasures, FrameAndItsHelpers) {
  t_polygone_2d poly = Poly({{1, -2}, {4, 0}, {-1, 3}});
  t_cadre c = poly.Cadre(false);
  EXPECT_EQ(c.minX, -1);
  EXPECT_EQ(c.MaxX, 4);
  EXPECT_EQ(c.minY, -2);
  EXPECT_EQ(c.MaxY, 3);
  EXPECT_EQ(c.largeur, 5);
  EXPECT_EQ(c.hauteur, 5);

  t_cadre other{10, 10, 12, 11, 1, 2};
  // The union is written into the first frame, and its sizes are recomputed from the new limits:
  // 12 - (-1) = 13 wide and 11 - (-2) = 13 high.
  UnionCadres(c, other);
  EXPECT_EQ(c.MaxX, 12);
  EXPECT_EQ(c.MaxY, 11);
  EXPECT_EQ(c.largeur, 13);
  EXPECT_EQ(c.hauteur, 13);
  EXPECT_FLOAT_EQ(DiagonaleCadre(t_cadre{0, 0, 3, 4, 4, 3}), 5.0f);

  t_cadre empty = Poly({}).Cadre(true);
  EXPECT_EQ(empty.minX, 0);
  EXPECT_EQ(empty.MaxY, 0);
}

// ---- Caches

TEST(Polygone2dCaches, AChangeOfThePointsIsSeenOnTheNextRead) {
  t_polygone_2d poly = Poly({{0, 0}, {2, 0}, {2, 1}});
  // These two reads fill the caches; without them the later checks would pass even if a change
  // failed to invalidate anything.
  EXPECT_FLOAT_EQ(poly.surface(), 1.0f);
  EXPECT_FLOAT_EQ(poly.Cadre(false).minX, 0.0f);
  poly.Ajouter({0, 1});
  EXPECT_FLOAT_EQ(poly.surface(), 2.0f);
  poly.set_element(2, {2, 3});
  // The cross products are 0 + 6 + 2 = 8, half of which is 4.
  EXPECT_FLOAT_EQ(poly.surface(), 4.0f);
  poly.Translate({1, 0});
  EXPECT_FLOAT_EQ(poly.Cadre(false).minX, 1.0f);
  // The bulk verbs as well: the points are only reachable read-only otherwise.
  poly.EditValues([](std::vector<t_vect2>& points) {
    for (t_vect2& p : points) p[0] *= 2;
  });
  // The points are now (2, 0), (6, 0), (6, 3), (2, 1). Their cross products sum to 18, hence 9;
  // the outline is open and its first point is not the origin, so this is not the enclosed area,
  // which is 8.
  EXPECT_FLOAT_EQ(poly.surface(), 9.0f);
  EXPECT_FLOAT_EQ(poly.Cadre(false).minX, 2.0f);
  poly.AssignValues({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_FLOAT_EQ(poly.surface(), 0.5f);
  EXPECT_FLOAT_EQ(poly.Cadre(false).minX, 0.0f);
}


// Unlike the changes in the test above, these three leave f_surface_ok set, so surface() goes on
// returning the 2 computed beforehand whatever the points have become. Code that sorts a polygon
// and then reads a measure has to reckon with this.
TEST(Polygone2dCaches, SortsAndViderSansDetruireLeaveCachedValuesStale) {
  using Change = std::function<void(t_polygone_2d&)>;
  const std::pair<const char*, Change> changes[] = {
      {"trier", [](t_polygone_2d& p) { p.trier(0, false); }},
      {"trierY", [](t_polygone_2d& p) { p.trierY(0, false); }},
      {"viderSansDetruire", [](t_polygone_2d& p) { p.viderSansDetruire(); }},
  };
  for (const auto& [name, change] : changes) {
    t_polygone_2d poly = Poly({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}});
    ASSERT_FLOAT_EQ(poly.surface(), 2.0f);
    change(poly);
    EXPECT_TRUE(poly.f_surface_ok) << name;
    EXPECT_FLOAT_EQ(poly.surface(), 2.0f) << name;
  }
}

TEST(Polygone2dCaches, CumulativeLengthsFollowThePointsUntilTheyChange) {
  t_polygone_2d poly = Poly({{0, 0}, {3, 0}, {3, 4}, {3, 4}});
  poly.CalculerLongueursDevAuxPoints();
  ASSERT_NE(poly.f_longueursDevAuxPoints, nullptr);
  // One entry per point, each the length from the start up to it; the repeated last point adds
  // nothing, so 7 appears twice.
  EXPECT_EQ(poly.f_longueursDevAuxPoints->Items(), (std::vector<float>{0, 3, 7, 7}));
  EXPECT_FLOAT_EQ(poly.longueur_dev(), 7.0f);
  // The list is what longueur_dev reads while it is there.
  poly.f_longueursDevAuxPoints->SET_valeur(3, 100);
  EXPECT_FLOAT_EQ(poly.longueur_dev(), 100.0f);
  // A second call refills the same list.
  poly.CalculerLongueursDevAuxPoints();
  // The count would be 8 if the second call appended instead of starting again.
  EXPECT_EQ(poly.f_longueursDevAuxPoints->Count(), 4);

  using Change = std::function<void(t_polygone_2d&)>;
  // Each of these operations has to drop the cumulative lengths, because longueur_dev() trusts the
  // list as long as it exists. A new method that alters points belongs in this table.
  const std::pair<const char*, Change> changes[] = {
      {"Ajouter", [](t_polygone_2d& p) { p.Ajouter({9, 9}); }},
      {"inserer", [](t_polygone_2d& p) { p.inserer({9, 9}, 1); }},
      {"set_element", [](t_polygone_2d& p) { p.set_element(0, {9, 9}); }},
      {"supprimer_element", [](t_polygone_2d& p) { p.supprimer_element(3); }},
      {"vider", [](t_polygone_2d& p) { p.vider(); }},
      {"Scale", [](t_polygone_2d& p) { p.Scale({2, 2}); }},
      {"inverser", [](t_polygone_2d& p) { p.inverser(); }},
      {"fermer", [](t_polygone_2d& p) { p.fermer(0); }},
      {"TranslaterDe", [](t_polygone_2d& p) { p.TranslaterDe({1, 1}); }},
  };
  for (const auto& [name, change] : changes) {
    t_polygone_2d changed = Poly({{0, 0}, {3, 0}, {3, 4}, {3, 4}});
    // The list must exist before the change, otherwise the null check would prove nothing.
    changed.CalculerLongueursDevAuxPoints();
    change(changed);
    EXPECT_EQ(changed.f_longueursDevAuxPoints, nullptr) << name;
  }
}

TEST(Polygone2dCaches, CopieCopiesTheSortKeyAndTheCumulativeLengths) {
  t_polygone_2d source = Poly({{0, 0}, {1, 0}, {1, 1}});
  source.f_critereTri = 3.5f;
  source.CalculerLongueursDevAuxPoints();
  // Fills the source's area cache, so that the cleared flag on the copy below shows that the copy
  // leaves the area out.
  ASSERT_FLOAT_EQ(source.surface(), 0.5f);

  auto copy = t_polygone_2d::Copie(source);
  EXPECT_EQ(PointsOf(*copy), PointsOf(source));
  EXPECT_EQ(copy->f_critereTri, 3.5f);
  EXPECT_FALSE(copy->f_surface_ok);
  ASSERT_NE(copy->f_longueursDevAuxPoints, nullptr);
  // The copy owns a list of its own with equal contents, so changing or destroying one polygon
  // leaves the other's lengths alone.
  EXPECT_NE(copy->f_longueursDevAuxPoints.get(), source.f_longueursDevAuxPoints.get());
  EXPECT_EQ(copy->f_longueursDevAuxPoints->Items(), source.f_longueursDevAuxPoints->Items());

  t_polygone_2d byConstructor(source);
  EXPECT_EQ(byConstructor.f_critereTri, 3.5f);
  EXPECT_NE(byConstructor.f_longueursDevAuxPoints, nullptr);
}

TEST(Polygone2dCaches, TransferFromAPolygonBringsTheCachedValues) {
  t_polygone_2d source = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 0}});
  source.f_critereTri = 9;
  source.surface();
  source.Cadre(false);
  source.CalculerLongueursDevAuxPoints();
  // A cached value the points would not give shows that it was copied, not recomputed.
  source.f_surface = 42;

  t_polygone_2d target = Poly({{5, 5}});
  target.transfererFrom(source);
  EXPECT_EQ(PointsOf(target), PointsOf(source));
  EXPECT_TRUE(target.f_surface_ok);
  EXPECT_EQ(target.surface(), 42.0f);
  EXPECT_TRUE(target.f_cadre_ok);
  EXPECT_EQ(target.f_cadre.MaxX, 2.0f);
  // The source never computed its centroid, so there was no valid value to bring over: the flags
  // are transferred as they stand.
  EXPECT_FALSE(target.f_Barycentre_ok);
  EXPECT_EQ(target.f_critereTri, 9.0f);
  ASSERT_NE(target.f_longueursDevAuxPoints, nullptr);
  EXPECT_NE(target.f_longueursDevAuxPoints.get(), source.f_longueursDevAuxPoints.get());
}

TEST(Polygone2dCaches, TransferFromAPlainListCopiesPointsOnly) {
  t_liste_vect2 plain;
  plain.AssignValues({{0, 0}, {1, 0}, {1, 1}});
  t_polygone_2d target = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
  target.f_critereTri = 2;
  ASSERT_FLOAT_EQ(target.surface(), 8.0f);
  target.CalculerLongueursDevAuxPoints();

  // A plain list carries no cached values, so the target's old area of 8 and its lengths must go.
  // The sort key does not derive from the points and keeps its 2.
  target.transfererFrom(plain);
  EXPECT_EQ(PointsOf(target), PointsOf(plain));
  EXPECT_FALSE(target.f_surface_ok);
  EXPECT_EQ(target.f_longueursDevAuxPoints, nullptr);
  EXPECT_FLOAT_EQ(target.surface(), 0.5f);
  EXPECT_EQ(target.f_critereTri, 2.0f);
}

// ---- Navigation

// A closed outline of 5 points and an open polyline of 4.
t_polygone_2d ClosedRectangle() { return Poly({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}); }
// The last point differs from the first here, which shows that the index methods go by the flags
// they are given and not by whether the outline is closed.
t_polygone_2d OpenLine() { return Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}}); }

// For IndiceSuivant and IndicePrecedent the first flag skips the last index and the second allows
// wrapping. On the closed outline, 3 is followed by 0 when index 4 is skipped. The skip applies to
// an open line too: from 2 the next index is 0, and point 3 is never visited. Without wrapping, an
// index at the end stays where it is.
TEST(Polygone2dNavigation, IndexTable) {
  // NbPointsEntreIndices counts strictly between its ends: from 3 to 1 it passes 4 and 0, which is
  // 2 with the closing index and 1 without. IsEntreIndice includes the ends, and its flag gives
  // the direction: 0 lies between 3 and 1 going up, 2 going down. IndiceDistantIncr works modulo 4
  // when the closing index is skipped and modulo 5 otherwise: 1 - 3 = -2 gives 2 or 3.
  const t_polygone_2d closed = ClosedRectangle();
  const t_polygone_2d open = OpenLine();
  // The calls run while the table is being built, and call is only the text shown on failure, so
  // both must be edited together.
  struct Row {
    const char* call;
    int32_t got;
    int32_t expected;
  } rows[] = {
      {"closed IndiceSuivant(4, F, F)", closed.IndiceSuivant(4, false, false), 4},
      {"closed IndiceSuivant(4, F, T)", closed.IndiceSuivant(4, false, true), 0},
      {"closed IndiceSuivant(3, T, T)", closed.IndiceSuivant(3, true, true), 0},
      {"closed IndiceSuivant(2, T, T)", closed.IndiceSuivant(2, true, true), 3},
      {"closed IndicePrecedent(0, T, T)", closed.IndicePrecedent(0, true, true), 3},
      {"closed IndicePrecedent(0, F, T)", closed.IndicePrecedent(0, false, true), 4},
      {"closed IndicePrecedent(0, T, F)", closed.IndicePrecedent(0, true, false), 0},
      {"closed IndicePrecedent(2, T, T)", closed.IndicePrecedent(2, true, true), 1},
      {"open IndiceSuivant(3, F, F)", open.IndiceSuivant(3, false, false), 3},
      {"open IndiceSuivant(3, F, T)", open.IndiceSuivant(3, false, true), 0},
      {"open IndiceSuivant(2, T, T)", open.IndiceSuivant(2, true, true), 0},
      {"open IndicePrecedent(0, T, T)", open.IndicePrecedent(0, true, true), 2},
      {"open IndicePrecedent(0, F, T)", open.IndicePrecedent(0, false, true), 3},
      {"open IndicePrecedent(0, F, F)", open.IndicePrecedent(0, false, false), 0},
      {"closed NbPointsEntreIndices(1, 3, F)", closed.NbPointsEntreIndices(1, 3, false), 1},
      {"closed NbPointsEntreIndices(3, 1, F)", closed.NbPointsEntreIndices(3, 1, false), 1},
      {"closed NbPointsEntreIndices(3, 1, T)", closed.NbPointsEntreIndices(3, 1, true), 2},
      {"open NbPointsEntreIndices(0, 3, F)", open.NbPointsEntreIndices(0, 3, false), 2},
      {"closed IsEntreIndice(0, 3, 1, T)", closed.IsEntreIndice(0, 3, 1, true), 1},
      {"closed IsEntreIndice(2, 3, 1, T)", closed.IsEntreIndice(2, 3, 1, true), 0},
      {"closed IsEntreIndice(2, 3, 1, F)", closed.IsEntreIndice(2, 3, 1, false), 1},
      {"closed IsEntreIndice(3, 3, 1, F)", closed.IsEntreIndice(3, 3, 1, false), 1},
      {"open IsEntreIndice(2, 1, 3, T)", open.IsEntreIndice(2, 1, 3, true), 1},
      {"closed SensParcoursIsIndicesCroissant(0, 1, 2)", closed.SensParcoursIsIndicesCroissant(0, 1, 2), 1},
      {"closed SensParcoursIsIndicesCroissant(0, 3, 2)", closed.SensParcoursIsIndicesCroissant(0, 3, 2), 0},
      {"closed SensParcoursIsIndicesCroissant(3, 0, 1)", closed.SensParcoursIsIndicesCroissant(3, 0, 1), 1},
      {"closed SensParcoursIsIndicesCroissant(2, 1, 2)", closed.SensParcoursIsIndicesCroissant(2, 1, 2), 1},
      {"closed SensParcoursIsIndicesCroissant(0, 0, 1)", closed.SensParcoursIsIndicesCroissant(0, 0, 1), 1},
      {"closed SensParcoursIsIndicesCroissant(0, 0, 3)", closed.SensParcoursIsIndicesCroissant(0, 0, 3), 0},
      {"closed SensParcoursPlusCourtIsIndicesCroissant(0, 1)", closed.SensParcoursPlusCourtIsIndicesCroissant(0, 1), 1},
      {"closed SensParcoursPlusCourtIsIndicesCroissant(0, 3)", closed.SensParcoursPlusCourtIsIndicesCroissant(0, 3), 0},
      {"closed SensParcoursPlusCourtIsIndicesCroissant(-1, 3)", closed.SensParcoursPlusCourtIsIndicesCroissant(-1, 3), 1},
      {"closed SensParcoursPlusCourtIsIndicesCroissant(2, 2)", closed.SensParcoursPlusCourtIsIndicesCroissant(2, 2), 1},
      {"open SensParcoursPlusCourtIsIndicesCroissant(0, 1)", open.SensParcoursPlusCourtIsIndicesCroissant(0, 1), 1},
      {"closed IndiceDistantIncr(1, 3, T)", closed.IndiceDistantIncr(1, 3, true), 0},
      {"closed IndiceDistantIncr(1, -3, T)", closed.IndiceDistantIncr(1, -3, true), 2},
      {"closed IndiceDistantIncr(1, 3, F)", closed.IndiceDistantIncr(1, 3, false), 4},
      {"closed IndiceDistantIncr(1, -3, F)", closed.IndiceDistantIncr(1, -3, false), 3},
      {"closed IndiceDistantIncr(2, 0, T)", closed.IndiceDistantIncr(2, 0, true), 2},
      {"open IndiceDistantIncr(1, 3, F)", open.IndiceDistantIncr(1, 3, false), 0},
      {"open IndiceDistantIncr(1, -3, T)", open.IndiceDistantIncr(1, -3, true), 1},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.call;
}

// A jump of k steps lands where k single steps land, from every index (the closing
// point and indices off the polygon included) and for increments past a whole turn.
TEST(Polygone2dNavigation, DistantIncrementMatchesSingleSteps) {
  for (const t_polygone_2d& poly : {ClosedRectangle(), t_polygone_2d()}) {
    for (bool sauteFin : {true, false}) {
      // Starts one before the first index and ends one past the last; for the empty polygon this
      // leaves -1 and 0.
      for (int32_t id = -1; id <= poly.Count(); ++id) {
        // Eleven steps go more than twice round the 5-point outline in either direction, and 0
        // checks that an index is returned unchanged.
        for (int32_t incr = -11; incr <= 11; ++incr) {
          int32_t pas = id;
          for (int32_t k = 0; k < std::abs(incr); ++k)
            pas = incr > 0 ? poly.IndiceSuivant(pas, sauteFin, true) : poly.IndicePrecedent(pas, sauteFin, true);
          EXPECT_EQ(poly.IndiceDistantIncr(id, incr, sauteFin), pas)
              << "id " << id << " incr " << incr << " sauteFin " << sauteFin << " n " << poly.Count();
        }
      }
    }
  }
}

// The index is passed by reference: each call moves it and returns the point it lands on. The flag
// decides whether the closing index 4 is a stop or is passed over.
TEST(Polygone2dNavigation, StepsWrapPastTheClosingPoint) {
  const t_polygone_2d closed = ClosedRectangle();
  int32_t i = 3;
  EXPECT_TRUE(VectNear(closed.Point_suivant(i, true), {0, 0}, 0));
  EXPECT_EQ(i, 0);
  i = 3;
  closed.Point_suivant(i, false);
  EXPECT_EQ(i, 4);
  i = 0;
  EXPECT_TRUE(VectNear(closed.Point_precedent(i, true), {0, 1}, 0));
  EXPECT_EQ(i, 3);
  i = 0;
  closed.Point_precedent(i, false);
  EXPECT_EQ(i, 4);
}

TEST(Polygone2dNavigation, NonCoincidentWalksSkipRepeatsAndStopOnAllCoincidentPoints) {
  const t_polygone_2d repeats = Poly({{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(repeats.IndicePointSuivantNonConfondu(1, false, false), 4);
  EXPECT_EQ(repeats.IndicePointPrecedentNonConfondu(3, false, false), 0);
  EXPECT_TRUE(VectNear(repeats.PointSuivantNonConfondu(1, false, false), {2, 0}, 0));
  // An open end stops the walk.
  EXPECT_EQ(repeats.IndicePointSuivantNonConfondu(4, false, false), 4);

  // With wrapping and no distinct point to find, only a limit on the number of steps ends the
  // walk. After four steps it is back at its start, whichever way it goes; without wrapping it
  // ends at the last index.
  const t_polygone_2d same = Poly({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  EXPECT_EQ(same.IndicePointSuivantNonConfondu(0, false, true), 0);  // four steps: 1, 2, 3, 0
  EXPECT_EQ(same.IndicePointSuivantNonConfondu(0, false, false), 3);
  EXPECT_EQ(same.IndicePointPrecedentNonConfondu(2, false, true), 2);
  EXPECT_EQ(same.AngleAuPoint(1, true, true), 0.0f);
}

// The last flag gives the direction. From 4 down to 2 the walk starts by reading 4 as 0, then
// takes 3 and 2, so the shared corner appears once. Equal ends give one point, not a whole turn.
TEST(Polygone2dNavigation, FragmentWalksEitherWayAndReadsTheClosingIndexAsZero) {
  const t_polygone_2d closed = ClosedRectangle();
  EXPECT_EQ(PointsOf(*closed.fragment(3, 1, true, true)), (std::vector<t_vect2>{{0, 1}, {0, 0}, {2, 0}}));
  EXPECT_EQ(PointsOf(*closed.fragment(4, 2, true, false)), (std::vector<t_vect2>{{0, 0}, {0, 1}, {2, 1}}));
  EXPECT_EQ(PointsOf(*closed.fragment(1, 4, false, true)), (std::vector<t_vect2>{{2, 0}, {2, 1}, {0, 1}, {0, 0}}));
  EXPECT_EQ(closed.fragment(2, 2, true, true)->Count(), 1);
}

TEST(Polygone2dNavigation, AngleAuPointIsTheSignedTurn) {
  const t_polygone_2d closed = ClosedRectangle();
  EXPECT_NEAR(closed.AngleAuPoint(1, true, true), std::numbers::pi / 2, kTol2dModel);
  // The predecessor of point 0 has to be point 3: the closing point coincides with point 0 and
  // would give no direction.
  EXPECT_NEAR(closed.AngleAuPoint(0, true, true), std::numbers::pi / 2, kTol2dModel);
  // Left turns are positive and right turns negative; this one bends 45 degrees to the right.
  EXPECT_NEAR(Poly({{0, 0}, {1, 0}, {2, -1}}).AngleAuPoint(1, false, false), -std::numbers::pi / 4, kTol2dModel);
  EXPECT_EQ(OpenLine().AngleAuPoint(2, false, false), 0.0f);
  // The open start has no predecessor.
  EXPECT_EQ(OpenLine().AngleAuPoint(0, false, false), 0.0f);
}

// ---- Points, lengths and positions

TEST(Polygone2dPositions, ChordAndLengths) {
  const t_polygone_2d poly = Poly({{0, 0}, {3, 0}, {3, 4}});
  EXPECT_TRUE(VectNear(poly.VectCorde(), {3, 4}, 0));
  EXPECT_TRUE(VectNear(poly.VectCordeNorme(), {0.6f, 0.8f}, kTol2dModel));
  EXPECT_FLOAT_EQ(poly.longueur_corde(), 5.0f);
  EXPECT_FLOAT_EQ(poly.longueur_dev(), 7.0f);
  EXPECT_FLOAT_EQ(poly.longueur_dev_entre(1, 2), 4.0f);
  EXPECT_FLOAT_EQ(poly.longueur_dev_entre(2, 1), 5.0f + 3.0f);  // wraps through point 0
  EXPECT_EQ(poly.longueur_dev_entre(1, 1), 0.0f);
  // Without a second point the chord falls back to the unit vector (1, 0), so callers still get a
  // usable direction.
  EXPECT_TRUE(VectNear(Poly({{1, 1}}).VectCorde(), {1, 0}, 0));
}

// Positions are measured along the chord, not along the line. With true they are fractions of its
// length 2: 0.25 means abscissa 0.5, where the tent is 0.5 high. Beyond the ends the first or last
// segment is prolonged, so 1.5 means abscissa 3 and gives (3, -1).
TEST(Polygone2dPositions, PointaPosFollowsTheChordAndExtrapolates) {
  const t_polygone_2d tent = Poly({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_TRUE(VectNear(tent.PointaPos(0.25f, true), {0.5f, 0.5f}, kTol2dModel));
  EXPECT_TRUE(VectNear(tent.PointaPos(1.5f, false), {1.5f, 0.5f}, kTol2dModel));
  EXPECT_TRUE(VectNear(tent.PointaPos(1.5f, true), {3, -1}, kTol2dModel));
  EXPECT_TRUE(VectNear(tent.PointaPos(-0.5f, true), {-1, -1}, kTol2dModel));
  EXPECT_TRUE(VectNear(Poly({{4, 2}}).PointaPos(0.5f, true), {4, 2}, 0));
  EXPECT_TRUE(VectNear(Poly({}).PointaPos(0.5f, true), {0, 0}, 0));
}

TEST(Polygone2dPositions, PointaPosOnAnEmptyBracketGivesItsFirstPoint) {
  // The last segment is perpendicular to the chord: no abscissa separates its ends.
  const t_polygone_2d poly = Poly({{0, 0}, {2, 0}, {2, 0}});
  // Abscissa 3 is past the chord's end at 2, so the last pair of points is used. Both have
  // abscissa 2, and interpolating between them would divide by zero.
  const t_vect2 p = poly.PointaPos(3, false);
  EXPECT_TRUE(VectNear(p, {2, 0}, 0));
}

TEST(Polygone2dPositions, PointaRelWithAndWithoutExtension) {
  // The last segment has no length: the extension follows the one before it.
  t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {1, 1}, {1, 1}});
  const float L = poly.longueur_dev();
  ASSERT_FLOAT_EQ(L, 2.0f);
  // The second pass reads the cumulative lengths instead of adding up segments, and both ways must
  // agree on the point and on the index.
  for (bool cumulative : {false, true}) {
    if (cumulative) poly.CalculerLongueursDevAuxPoints();
    int32_t idx = 99;
    // 1.2 * 2 = 2.4, which is 0.4 past the end, added along the direction from (1, 0) to (1, 1).
    // The index returned is that of the last point.
    EXPECT_TRUE(VectNear(poly.PointaRel(1.2f, L, idx, true), {1, 1.4f}, kTol2dModel));
    EXPECT_EQ(idx, 3);
    EXPECT_TRUE(VectNear(poly.PointaRel(1.2f, L, idx, false), {1, 1}, 0));
    EXPECT_EQ(idx, 3);
    EXPECT_TRUE(VectNear(poly.PointaRel(0.25f, L, idx, false), {0.5f, 0}, kTol2dModel));
    EXPECT_EQ(idx, 0);
    EXPECT_TRUE(VectNear(poly.PointaRel(0.75f, L, false), {1, 0.5f}, kTol2dModel));
  }
}

TEST(Polygone2dPositions, PointaAbsStopsAtTheLastPoint) {
  const t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {1, 0}, {1, 1}});
  int32_t idx = 99;
  EXPECT_TRUE(VectNear(poly.PointaAbs(1.5f, idx), {1, 0.5f}, kTol2dModel));
  // The segment from 1 to 2 has no length, so 1.5 falls in the one that starts at point 2.
  EXPECT_EQ(idx, 2);
  EXPECT_TRUE(VectNear(poly.PointaAbs(10, idx), {1, 1}, 0));
  EXPECT_EQ(idx, 3);
  // At the end of the first segment the zero-length one after it is not reached.
  EXPECT_TRUE(VectNear(poly.PointaAbs(1, idx), {1, 0}, 0));
  EXPECT_EQ(idx, 0);
}

TEST(Polygone2dPositions, PositionLongueurDevPointAddsTheDistanceFromTheSegmentStart) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
  // The segment holding the point starts at (1, 1), a length of 2 from the beginning, and the
  // point is 0.5 further on.
  EXPECT_FLOAT_EQ(poly.PositionLongueurDevPoint({1.5f, 1}), 2.5f);
  // Off the polyline the distance is to the point itself, not to its foot.
  EXPECT_FLOAT_EQ(poly.PositionLongueurDevPoint({1.5f, 1.5f}), 2.0f + std::sqrt(0.5f));
  poly.CalculerLongueursDevAuxPoints();
  EXPECT_FLOAT_EQ(poly.PositionLongueurDevPoint({1.5f, 1}), 2.5f);
}

TEST(Polygone2dPositions, NearestFarthestAndLeftmostPoints) {
  const t_polygone_2d poly = Poly({{0, 0}, {3, 0}, {-1, 2}, {3, 0}, {-1, 5}});
  EXPECT_EQ(poly.trouveIndicePointPlusProche({2.9f, 0}), 1);  // the first of equals
  EXPECT_EQ(poly.trouveIndicePointPlusLoin({-1, 2}), 1);
  // Points 2 and 4 share the smallest x; the first of them wins here as well.
  EXPECT_EQ(poly.trouveIndicePointPlusAGauche(), 2);
  // When no point is farther away than zero there is no farthest one, and the result is -1, not 0.
  EXPECT_EQ(Poly({{1, 1}, {1, 1}}).trouveIndicePointPlusLoin({1, 1}), -1);
}

TEST(Polygone2dPositions, PointAtADistanceWalksEitherWayAndTestsTheStartLast) {
  const t_polygone_2d line = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  EXPECT_EQ(line.trouveIndicePtDistantPt(1, {1, 0}, 1.5f, true), 3);
  // Point 0 is only 1 away, so the walk goes on to 4, which is 3 away.
  EXPECT_EQ(line.trouveIndicePtDistantPt(1, {1, 0}, 1.5f, false), 4);  // wraps from 0
  const t_polygone_2d cluster = Poly({{0, 0}, {0.1f, 0}, {5, 0}, {0.2f, 0}});
  EXPECT_EQ(cluster.trouveIndicePtDistantPt(2, {0, 0}, 3, true), 2);  // only the start qualifies
  EXPECT_EQ(line.trouveIndicePtDistantPt(2, {2, 0}, 5, true), -1);
}

// ---- Closing and duplicate points

TEST(Polygone2dClosing, FermerAppendsOrMovesTheLastPoint) {
  t_polygone_2d closed = ClosedRectangle();
  // With a tolerance of 0 a point is appended even though the outline is already closed; with a
  // positive tolerance a last point close enough is moved onto the first instead. Callers that
  // must not gain a point have to pass a tolerance above zero.
  closed.fermer(0);
  EXPECT_EQ(closed.Count(), 6);
  EXPECT_TRUE(VectNear(closed.dernier(), {0, 0}, 0));

  t_polygone_2d again = ClosedRectangle();
  again.fermer(0.001f);
  EXPECT_EQ(again.Count(), 5);

  t_polygone_2d nearly = Poly({{0, 0}, {2, 0}, {2, 1}, {0.1f, 0}});
  nearly.fermer(0.5f);
  EXPECT_EQ(PointsOf(nearly), (std::vector<t_vect2>{{0, 0}, {2, 0}, {2, 1}, {0, 0}}));

  t_polygone_2d far = Poly({{0, 0}, {2, 0}, {2, 1}});
  far.fermer(0.5f);
  EXPECT_EQ(far.Count(), 4);

  t_polygone_2d single = Poly({{1, 1}});
  single.fermer(0);
  EXPECT_EQ(single.Count(), 1);
}

TEST(Polygone2dClosing, IsFermeComparesTheEnds) {
  EXPECT_TRUE(ClosedRectangle().IsFerme(1e-5f));
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}, {0, 0.5f}}).IsFerme(0.5f));  // strict
  EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {0, 0.4f}}).IsFerme(0.5f));
  // The strict comparison would reject a distance of 0 against 0, so a single point counts as
  // closed by a rule of its own.
  EXPECT_TRUE(Poly({{3, 3}}).IsFerme(0));
}

TEST(Polygone2dClosing, StartPolyFermeAtIndiceRestartsTheOutline) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}});
  // The old closing point is dropped and the new start is repeated at the end, so the count stays
  // 5. Asking for the closing index changes nothing, as it is already the start.
  poly.StartPolyFermeAtIndice(2);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect2>{{2, 0}, {3, 0}, {0, 0}, {1, 0}, {2, 0}}));
  t_polygone_2d unchanged = ClosedRectangle();
  unchanged.StartPolyFermeAtIndice(4);
  EXPECT_EQ(PointsOf(unchanged), PointsOf(ClosedRectangle()));
}

TEST(Polygone2dClosing, RetirerDoublonsKeepsTheClosingPoint) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {0, 0}, {1, 1}, {1.000001f, 1}, {0, 0}});
  // Duplicates are found anywhere in the list, not only side by side: the second (0, 0) goes
  // although (1, 0) lies between. The last point is exempt, otherwise the outline would come back
  // open.
  poly.retirer_doublons(1e-4f);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
}

TEST(Polygone2dClosing, RetirerDoublonsAuxExtremites) {
  t_polygone_2d both = Poly({{0, 0}, {0, 0.001f}, {1, 0}, {2, 0}, {2.001f, 0}});
  // The end points themselves survive: at the start the second point goes, at the end the one
  // before the last. The list is never brought below two points.
  both.retirer_doublons_aux_extremites(0.01f);
  EXPECT_EQ(PointsOf(both), (std::vector<t_vect2>{{0, 0}, {1, 0}, {2.001f, 0}}));
  t_polygone_2d three = Poly({{0, 0}, {0, 0.001f}, {0, 0.002f}});
  three.retirer_doublons_aux_extremites(0.01f);
  EXPECT_EQ(three.Count(), 2);
  t_polygone_2d two = Poly({{0, 0}, {0, 0.001f}});
  two.retirer_doublons_aux_extremites(0.01f);
  EXPECT_EQ(two.Count(), 2);
}

// Of two close neighbours the second normally goes. gardeCoin keeps the one where the line turns
// instead: between (0.999, 0) and (1, 0) the turn is at (1, 0), so that point stays.
// conserveExtremite protects the last point, so its neighbour goes in its place. A run of three
// collapses onto its first point.
TEST(Polygone2dClosing, RetirerDoublonsConsecutifTable) {
  struct Case {
    const char* name;
    t_polygone_2d poly;
    bool gardeCoin;
    bool conserveExtremite;
    std::vector<t_vect2> expected;
  } cases[] = {
      {"second of the pair goes", Poly({{0, 0}, {1, 0}, {1, 0.001f}, {2, 0}}), false, false, {{0, 0}, {1, 0}, {2, 0}}},
      // The angles wrap as on a closed outline, so each case runs on past the pair.
      {"corner kept", Poly({{0, 0}, {0.999f, 0}, {1, 0}, {1, 1}, {1, 2}}), true, false,
       {{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
      {"corner ignored", Poly({{0, 0}, {0.999f, 0}, {1, 0}, {1, 1}, {1, 2}}), false, false,
       {{0, 0}, {0.999f, 0}, {1, 1}, {1, 2}}},
      {"corner before the straight run", Poly({{0, 0}, {1, 0}, {1, 0.001f}, {1, 1}, {1, 2}}), true, false,
       {{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
      {"end kept", Poly({{0, 0}, {1, 0}, {1.001f, 0}}), false, true, {{0, 0}, {1.001f, 0}}},
      {"end not kept", Poly({{0, 0}, {1, 0}, {1.001f, 0}}), false, false, {{0, 0}, {1, 0}}},
      {"runs of three", Poly({{0, 0}, {0, 0.001f}, {0, 0.002f}, {1, 0}}), false, false, {{0, 0}, {1, 0}}},
  };
  for (auto& c : cases) {
    c.poly.retirer_doublons_consecutif(0.01f, c.gardeCoin, c.conserveExtremite);
    EXPECT_EQ(PointsOf(c.poly), c.expected) << c.name;
  }
}

// ---- Transforms

TEST(Polygone2dTransforms, RectangleGivesFiveCorners) {
  // The arguments are read as left, top, width and height: x runs from 1 to 1 + 3 and y from 2 to
  // 2 + 4. The first corner is repeated, which makes the outline closed.
  t_polygone_2d poly(t_RectReel(1, 2, 3, 4));
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect2>{{1, 2}, {4, 2}, {4, 6}, {1, 6}, {1, 2}}));
  EXPECT_EQ(poly.f_critereTri, 0.0f);
}

TEST(Polygone2dTransforms, TranslaterDeMovesEveryPoint) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 2}});
  // Computes the frame first, so that the flag checked below has really been cleared by the move.
  poly.Cadre(false);
  poly.TranslaterDe({1, -1});
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect2>{{1, -1}, {2, 1}}));
  EXPECT_FALSE(poly.f_cadre_ok);
}

// A is the centre, and C gives only a direction: B keeps its distance of 2 from A and lands on (1,
// 3), not on C. The quarter turn takes (4, 2), which is (3, 1) from A, to (-1, 3) from A, that is
// (0, 4).
TEST(Polygone2dTransforms, Rotation3ptsTurnsBOntoTheDirectionOfC) {
  const t_vect2 A{1, 1}, B{3, 1}, C{1, 1.5f};
  t_polygone_2d poly = Poly({A, B, {4, 2}});
  poly.Rotation3pts(A, B, C);
  EXPECT_TRUE(VectNear(poly.get_element(0), A, kTol2dModel));
  EXPECT_TRUE(VectNear(poly.get_element(1), {1, 3}, kTol2dModel));
  EXPECT_TRUE(VectNear(poly.get_element(2), {0, 4}, kTol2dModel));
}

// Nine points make eight steps of 45 degrees, the last of which falls on the first point again;
// index 2 is therefore a quarter turn.
TEST(Polygone2dTransforms, RemplirEllipseClosesTheEllipse) {
  t_polygone_2d poly = Poly({{9, 9}});
  poly.RemplirEllipse(9, 2, 1);
  ASSERT_EQ(poly.Count(), 9);
  EXPECT_TRUE(VectNear(poly.get_element(0), {2, 0}, kTol2dModel));
  EXPECT_TRUE(VectNear(poly.dernier(), poly.get_element(0), kTol2dModel));
  EXPECT_TRUE(VectNear(poly.get_element(2), {0, 1}, kTol2dModel));
  EXPECT_TRUE(VectNear(poly.get_element(4), {-2, 0}, kTol2dModel));
  for (const t_vect2& p : poly.Items()) EXPECT_NEAR(p[0] * p[0] / 4 + p[1] * p[1], 1, 1e-5);
  // One point leaves no step to divide the turn into, and just the starting point is produced.
  poly.RemplirEllipse(1, 2, 1);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect2>{{2, 0}}));
}

// ---- Stream form

std::vector<uint8_t> Bytes(const t_polygone_2d& poly) {
  TMemoryStream stream;
  poly.Ecrire_sur_stream_Extended(stream, kVersion);
  return stream.Bytes();
}

void AppendExtended(std::vector<uint8_t>& out, double value) {
  t_extendedBytes b = ExtendedBytes(value);
  out.insert(out.end(), b.begin(), b.end());
}

// The count is four bytes, lowest first, followed by x and y of each point and then the sort key.
// Two points take 4 + 5 * 10 = 54 bytes, and an empty polygon still writes its key.
TEST(Polygone2dStream, BytesAreACountThenTenByteReals) {
  t_polygone_2d poly = Poly({{1, 2}, {3.5f, -4}});
  poly.f_critereTri = 7;
  std::vector<uint8_t> expected{2, 0, 0, 0};
  for (double v : {1.0, 2.0, 3.5, -4.0, 7.0}) AppendExtended(expected, v);
  EXPECT_EQ(Bytes(poly), expected);

  std::vector<uint8_t> empty{0, 0, 0, 0};
  AppendExtended(empty, 0);
  EXPECT_EQ(Bytes(Poly({})), empty);
}

TEST(Polygone2dStream, RoundTripKeepsEveryBitAndInvalidatesTheCaches) {
  // Values near the float limits, a subnormal and a negative zero: ten-byte reals hold each of
  // them exactly.
  t_polygone_2d source = Poly({{0.1f, -1e-30f}, {3.4e38f, 1e-45f}, {-0.0f, 123456.789f}});
  source.f_critereTri = 0.3f;
  TMemoryStream stream;
  source.Ecrire_sur_stream_Extended(stream, kVersion);

  t_polygone_2d target = Poly({{5, 5}, {6, 6}, {7, 5}, {8, 8}});
  target.surface();
  target.CalculerLongueursDevAuxPoints();
  // Writing left the position at the end, so it has to go back before reading.
  stream.SetPosition(0);
  target.Lire_Stream_Extended(stream, kVersion);
  EXPECT_EQ(stream.Remaining(), 0);
  ASSERT_EQ(target.Count(), 3);
  // Compares bytes because == treats -0.0 and 0.0 as equal. The count asserted above keeps the
  // comparison inside both arrays.
  EXPECT_EQ(std::memcmp(target.Items().data(), source.Items().data(), 3 * sizeof(t_vect2)), 0);
  EXPECT_EQ(target.f_critereTri, 0.3f);
  EXPECT_FALSE(target.f_surface_ok);
  EXPECT_EQ(target.f_longueursDevAuxPoints, nullptr);
}

TEST(Polygone2dStream, BadStreamsRaiseReadErrorsAndLeaveThePolygonEmpty) {
  t_polygone_2d source = Poly({{1, 2}, {3, 4}});
  const std::vector<uint8_t> good = Bytes(source);
  std::vector<std::vector<uint8_t>> bad;
  // Of the 54 bytes these keep nothing, part of the count, the count alone, part of a point, all
  // but the sort key, and all but one byte.
  for (size_t cut : {size_t(0), size_t(3), size_t(4), size_t(20), good.size() - 10, good.size() - 1})
    bad.emplace_back(good.begin(), good.begin() + ptrdiff_t(cut));
  auto withCount = [&](std::array<uint8_t, 4> count) {
    bad.push_back(good);
    std::copy(count.begin(), count.end(), bad.back().begin());
  };
  withCount({3, 0, 0, 0});            // one point more than the bytes hold
  // A count this large must end in a read error as well, not in a failed allocation.
  withCount({0xFF, 0xFF, 0xFF, 0x7F});  // the largest count
  withCount({0xFF, 0xFF, 0xFF, 0xFF});  // -1
  withCount({0, 0, 0, 0x80});         // the most negative count

  for (size_t k = 0; k < bad.size(); ++k) {
    TMemoryStream stream;
    stream.SetBytes(std::vector<uint8_t>(bad[k]));
    t_polygone_2d target = Poly({{9, 9}, {8, 8}});
    EXPECT_THROW(target.Lire_Stream_Extended(stream, kVersion), EReadError) << "case " << k;
    // The two points the target held before are gone too: a failed read leaves neither old nor
    // partly read points.
    EXPECT_EQ(target.Count(), 0) << "case " << k;
  }
}

// ---- Bad indices and degenerate polygons

TEST(Polygone2dBadInput, IndicesOutsideTheListRaiseTheListError) {
  const t_polygone_2d line = OpenLine();
  EXPECT_THROW(line.AngleAuPoint(4, false, false), EListError);
  EXPECT_THROW(line.IndicePointSuivantNonConfondu(-1, false, false), EListError);
  EXPECT_THROW(line.fragment(0, 9, false, true), EListError);
  EXPECT_THROW(line.trouveIndicePtDistantPt(7, {0, 0}, 1, true), EListError);
  EXPECT_THROW(line.longueur_dev_entre(0, 9), EListError);
  int32_t idx = 0;
  // Unlike PointaPos, which returns a default for short lists, PointaRel and PointaAbs need a
  // segment and raise when there is none.
  EXPECT_THROW(Poly({{1, 1}}).PointaRel(0.5f, 1, idx, true), EListError);
  EXPECT_THROW(Poly({}).PointaAbs(0.5f, idx), EListError);
  EXPECT_THROW(Poly({{1, 1}}).PointaAbs(0.5f, idx), EListError);
}

TEST(Polygone2dBadInput, EmptyAndOnePointPolygonsGiveDefaults) {
  // Each polygon is taken by value, so the calls that fill caches work on a copy.
  for (t_polygone_2d poly : {Poly({}), Poly({{2, 3}})}) {
    const bool empty = poly.Count() == 0;
    const t_vect2 only = empty ? t_vect2{0, 0} : t_vect2{2, 3};
    SCOPED_TRACE(empty ? "empty" : "one point");
    EXPECT_EQ(poly.surface(), 0.0f);
    EXPECT_EQ(poly.integrale(), 0.0f);
    EXPECT_TRUE(VectNear(poly.BaryCentre(), only, 0));
    EXPECT_TRUE(VectNear(poly.BaryPoints(), only, 0));
    EXPECT_TRUE(VectNear(poly.CentreInterieur(), only, 0));
    const t_vect2 bi = poly.BaryIntegrale();
    EXPECT_TRUE(std::isfinite(bi[0]) && std::isfinite(bi[1]));
    EXPECT_TRUE(VectNear(poly.VectCorde(), {1, 0}, 0));
    EXPECT_EQ(poly.longueur_corde(), 0.0f);
    EXPECT_EQ(poly.longueur_dev(), 0.0f);
    EXPECT_TRUE(VectNear(poly.PointaPos(0.3f, true), only, 0));
    EXPECT_EQ(poly.PositionLongueurDevPoint({5, 5}), 0.0f);
    EXPECT_EQ(poly.trouveIndicePointPlusProche({5, 5}), empty ? -1 : 0);
    EXPECT_EQ(poly.trouveIndicePointPlusAGauche(), empty ? -1 : 0);
    EXPECT_TRUE(poly.IsFerme(0));
    // The search starts from a distance of 1e10 and writes it out even when there is no segment;
    // starting d at 0 makes that visible.
    float d = 0;
    EXPECT_EQ(poly.trouveIndiceDepSegmentPlusProche({5, 5}, d), -1);
    EXPECT_EQ(d, 1e10f);
    // Repeats the length check with the list in place, since longueur_dev() then takes its value
    // from there.
    poly.CalculerLongueursDevAuxPoints();
    EXPECT_EQ(poly.longueur_dev(), 0.0f);
  }
  const t_polygone_2d one = Poly({{2, 3}});
  EXPECT_EQ(one.AngleAuPoint(0, true, true), 0.0f);
  EXPECT_EQ(one.IndicePrecedent(0, true, true), 0);
  EXPECT_EQ(one.IndicePointPrecedentNonConfondu(0, true, true), 0);
}

}  // namespace
