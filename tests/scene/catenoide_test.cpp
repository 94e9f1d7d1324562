/*
 * Exercises a membrane stretched from an apex to a closed contour, together with the spline that
 * shapes each contour segment. The spline is checked alone first and later serves as the reference
 * for the contour nodes. Most mesh tests build a small scene in which one rig is the apex and
 * another carries the contour points, then ask the membrane for its lines, nodes and facets. The
 * lines come in a fixed order on which the index arithmetic relies: contour segments of ten nodes,
 * then meridians, then the ring that joins their upper ends. The rest covers references, the text
 * form, binary records and deep copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "ancrages_scene_fixture.h"
#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/catenoide.h"
#include "scene/element_factory.h"

using testscene::SceneAncrages;
using testscene::t_RigAncrages;

namespace {

// Shared by writers and readers, so each record is read under the version that wrote it.
const t_chaine8 kVersionCatenoide("01012025");
const t_ReelTypeEnum kWidthsCatenoide[] = {rtSingle, rtDouble, rtExtended};
constexpr float kTolCatenoide = 1e-5f;
constexpr float kPiCatenoide = std::numbers::pi_v<float>;

float Rad(float degres) { return degres * kPiCatenoide / 180; }

void ExpectPointCatenoide(const t_vect3& attendu, const t_vect3& vu, const std::string& ou = "") {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(vu[k], attendu[k], kTolCatenoide) << ou << " axis " << k;
}

// Returns the node indices of line i by value; they index the list that noeud reads.
std::vector<int32_t> ligne(t_3dFilaire& e, int32_t i) { return e.Mailles().Get_liste(i)->Items(); }
t_vect3 noeud(t_3dFilaire& e, int32_t i) { return e.Noeuds().get_element(i); }

// ---- Profile spline

TEST(ProSpline, ControlPointsAndSlopes) {
  t_proSpline s;
  // Works on a chord of length 1 with a depth of 10 % at 40 % of the chord, and entry and exit
  // shapes of 50.
  s.Init("P", {0, 0, 0}, 1, 10, 40, 50, 50, {1, 0, 0}, {0, 1, 0}, 180);
  // Five control points as x, y pairs. The deepest point is at 0.4; entry shape 50 puts the second
  // point halfway to it at 0.2, and exit shape 50 puts the fourth at 0.4 + 0.5 * 0.6 = 0.7.
  const float attendu[10] = {0, 0, 0.2f, 0.1f, 0.4f, 0.1f, 0.7f, 0.1f, 1, 0};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(s.Psup[size_t(i)], attendu[i], 1e-6f) << i;
  // The end slopes follow from the control points: 0.1 / 0.2 at the entry and 0.1 / 0.3 at the
  // exit.
  EXPECT_NEAR(s.Tav, std::atan(0.5f), 1e-6f);
  EXPECT_NEAR(s.Tar, std::atan(1.0f / 3), 1e-6f);
  EXPECT_EQ(s.Name, "P");
  EXPECT_EQ(s.ProColor, 180);
}

TEST(ProSpline, OrdoFindsTheOrdinateAtTheAbscissa) {
  t_proSpline s;
  s.Init("P", {0, 0, 0}, 2, 10, 40, 50, 50, {2, 0, 0}, {0, 2, 0}, 180);
  // The chord is 2 long but Ordo works in fractions of it, so the greatest depth reads 0.1 and not
  // 0.2.
  EXPECT_NEAR(s.Ordo(0.4f), 0.1f, 1e-3f);
  EXPECT_FLOAT_EQ(s.Ordo(0), 0);
  EXPECT_FLOAT_EQ(s.Ordo(1), 0);
  // Entry shape 20: the first arc's abscissa lags the parameter, so Ordo has to search.
  // x(u) = 0.16 u + 0.24 u^2 reaches 0.2 at u = 0.6385, where y = 0.1 (2u - u^2).
  s.Init("P", {0, 0, 0}, 2, 10, 40, 20, 50, {2, 0, 0}, {0, 2, 0}, 180);
  t_vect2 brut;
  s.EquaParam(0.2f, brut);
  // At u = 0.2 / 0.4 = 0.5 the arc has only reached x = 0.08 + 0.06 = 0.14, a gap of 0.06. This
  // makes sure that the case really needs the search. EquaParam answers in chord units, hence the
  // division by 2.
  EXPECT_GT(std::fabs(brut[0] / 2 - 0.2f), 0.05f);
  const double u = (-0.16 + std::sqrt(0.16 * 0.16 + 4 * 0.24 * 0.2)) / (2 * 0.24);
  // With u = 0.6385 the ordinate is about 0.0869. The tolerance is wider than rounding needs
  // because Ordo approaches the abscissa by searching.
  EXPECT_NEAR(s.Ordo(0.2f), 0.1 * (2 * u - u * u), 3e-4);
  // Entry shape 90: the abscissa runs ahead and the search goes back.
  // x(u) = 0.72 u - 0.32 u^2 reaches 0.2 at u = 0.3246.
  s.Init("P", {0, 0, 0}, 2, 10, 40, 90, 50, {2, 0, 0}, {0, 2, 0}, 180);
  s.EquaParam(0.2f, brut);
  // Here u = 0.5 gives x = 0.36 - 0.08 = 0.28, already past 0.2.
  EXPECT_GT(brut[0] / 2, 0.25f);
  // The minus sign picks the root on the arc; the other one, about 1.93, lies beyond u = 1.
  const double v = (0.72 - std::sqrt(0.72 * 0.72 - 4 * 0.32 * 0.2)) / (2 * 0.32);
  EXPECT_NEAR(s.Ordo(0.2f), 0.1 * (2 * v - v * v), 3e-4);
}

TEST(ProSpline, SupportFollowsTheChordAndTheDepthDirection) {
  t_proSpline s;
  // Depth 0 leaves the chord itself, so the parameter is simply the fraction travelled from
  // (1,0,0) to (1,0,4).
  s.Init("P", {1, 0, 0}, 4, 0, 40, 50, 50, {1, 0, 4}, {0, 4, 0}, 180);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    t_vect3 p;
    s.support(p, t);
    ExpectPointCatenoide({1, 0, 4 * t}, p);
  }
  s.Init("P", {1, 0, 0}, 4, 10, 40, 50, 50, {1, 0, 4}, {0, 4, 0}, 180);
  t_vect3 p;
  s.support(p, 0.4f);
  // At 0.4 along the chord z is 1.6, and the depth of 0.1 times the depth vector (0,4,0) gives y =
  // 0.4. That vector therefore has to be as long as the chord.
  ExpectPointCatenoide({1, 0.4f, 1.6f}, p);
}

TEST(ProSpline, ZeroChordGivesNonFinitePoints) {
  t_proSpline s;
  // Start and end coincide and the length is 0. The points are then not finite, but nothing is
  // thrown, so callers cannot count on an exception to spot this case.
  s.Init("P", {1, 1, 1}, 0, 10, 40, 50, 50, {1, 1, 1}, {0, 0, 0}, 180);
  t_vect3 p;
  EXPECT_NO_THROW(s.support(p, 0.5f));
  EXPECT_FALSE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
}

TEST(ListeCourbeProSpli, OwnsCopies) {
  t_listeCourbeProSpli l;
  t_courbeProSpli c{"A", "a", 1, 2, 3, 4, 5};
  EXPECT_EQ(l.ajouterElement(c), 0);
  // Changed after it was added: the list must still hold "A".
  c.NomAncra = "B";
  EXPECT_EQ(l.get_element(0).NomAncra, "A");
  // An index past the end appends one element; it does not fill the gap, so the count is 2 and not
  // 6.
  l.set_element(5, c);
  EXPECT_EQ(l.Count(), 2);
  l.set_element(0, c);
  EXPECT_EQ(l.get_element(0).NomAncra, "B");
  auto copie = t_listeCourbeProSpli::copie(l);
  l.supprimerElement(0);
  EXPECT_EQ(l.Count(), 1);
  // The copy was taken before the removal and has to keep both elements.
  EXPECT_EQ(copie->Count(), 2);
  EXPECT_EQ(copie->get_element(1), c);
  EXPECT_THROW(l.get_element(3), EListError);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

// ---- Membrane scenes

// An apex element "MAT" and one element "BASE" whose anchorages "C0", "C1", ... are the
// contour points, given by their angle (degrees) around the apex axis in the membrane
// frame (scene X, then minus scene Z) at radius 7 and height 0.
struct SceneMembrane {
  // The scene takes over the membrane through its unique_ptr; the raw pointers below are for
  // access and must not be deleted or used after the scene is gone.
  SceneAncrages scene;
  t_RigAncrages* mat;
  t_RigAncrages* base;
  t_Catenoide* membrane;

  SceneMembrane(std::vector<float> p_anglesContour, std::unique_ptr<t_pCatenoide> p_bloc,
                const t_vect3& p_apex = {0, 10, 0}) {
    mat = scene.AjouterRig("MAT", p_apex);
    std::vector<std::pair<std::string, t_vect3>> points;
    for (size_t i = 0; i < p_anglesContour.size(); ++i) {
      const float phi = Rad(p_anglesContour[i]);
      // BASE stands at the origin, so its local points are also scene points. With the apex at
      // (0,10,0), an angle of 90 degrees gives (0, 0, -7).
      points.push_back({"C" + std::to_string(i),
                        {p_apex[0] + 7 * std::cos(phi), 0, p_apex[2] - 7 * std::sin(phi)}});
    }
    base = scene.AjouterRig("BASE", {0, 0, 0}, points);
    p_bloc->SommetRef = "MAT";
    // Adds a straight segment just where the caller's block has none, so a test that wants its own
    // profiles fills the list before handing the block over.
    for (size_t i = 0; i < p_anglesContour.size(); ++i)
      if (p_bloc->LstInputContour->Count() <= int32_t(i))
        p_bloc->LstInputContour->ajouterElement({"BASE", "C" + std::to_string(i), 0, 50, 0, 50, 50});
    membrane = scene.Ajouter(std::make_unique<t_Catenoide>(std::move(p_bloc)));
  }
};

// nLong is the number of angular intervals, angleU the angle they span in radians, and NLarg the
// number of nodes along each meridian. Passing nLong = 0 leaves the directions to the seam angles.
std::unique_ptr<t_pCatenoide> Bloc(int32_t nLong, float angleU, int32_t NLarg) {
  auto b = std::make_unique<t_pCatenoide>();
  b->a = 1;
  b->debV = 0;
  b->Rsommet = 1;
  b->nLong = nLong;
  b->angleU = angleU;
  b->NLarg = NLarg;
  return b;
}

// A square turned by 20 degrees, which keeps its corners away from the meridians tested at
// multiples of 45 and 60 degrees.
const std::vector<float> kCarre{20, 110, 200, 290};

// The angle of a node around the apex axis, in degrees, in the membrane frame.
float AngleAutourDe(const t_vect3& apex, const t_vect3& p) {
  // Reverses the convention used to place the contour: z is subtracted from the apex, so a point
  // at (0, 0, -7) around the origin is at +90 degrees.
  return std::atan2(apex[2] - p[2], p[0] - apex[0]) * 180 / kPiCatenoide;
}

// Angles compared on the circle (180 and -180 are the same direction).
void ExpectAngle(float attendu, float vu, const std::string& ou) {
  // The remainder brings the difference into -180 to 180: for -180 against 180 it is -360, which
  // becomes 0.
  EXPECT_NEAR(std::remainder(vu - attendu, 360.0f), 0, 1e-3f) << ou << ": " << vu;
}

}  // namespace

TEST(CatenoideContour, FourSegmentsGiveFourTenNodeLinesAndAClosedPolygon) {
  SceneMembrane s(kCarre, Bloc(4, 2 * kPiCatenoide, 6));
  t_Catenoide& m = *s.membrane;
  // At least 4, because meridians and the ring follow the contour lines in the same list.
  ASSERT_GE(m.Mailles().Count(), 4);
  for (int32_t j = 0; j < 4; ++j) {
    std::vector<int32_t> attendu;
    // Segments do not share nodes: 9 and 10 lie at the same place but remain two entries, which is
    // why the lines are 10 apart.
    for (int32_t k = 0; k < 10; ++k) attendu.push_back(10 * j + k);
    EXPECT_EQ(ligne(m, j), attendu) << j;
  }
  // Each segment gives its first nine nodes, the tenth being the start of the next one, and a
  // closing point is added: 4 * 9 + 1 = 37.
  ASSERT_EQ(m.f_polygoneContour.Count(), 37);
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t k = 0; k < 9; ++k)
      EXPECT_EQ(m.f_polygoneContour.get_element(9 * j + k), noeud(m, 10 * j + k));
  EXPECT_EQ(m.f_polygoneContour.get_element(36), m.f_polygoneContour.get_element(0));
  // Segment ends are the next segment's start, the last closing on the first.
  ExpectPointCatenoide(noeud(m, 0), noeud(m, 39));
}

TEST(CatenoideContour, SegmentProfileFollowsItsAngle) {
  struct Cas {
    float va, angle;
    const char* nom;
  };
  // At depth 0 the angle has no effect, so an arbitrary 0.7 is used. At pi / 2 the curve leaves
  // the chord along Y, at 0 it stays in the horizontal plane.
  const Cas cas[] = {{0, 0.7f, "straight"}, {10, kPiCatenoide / 2, "vertical"}, {10, 0, "horizontal"}};
  for (const Cas& c : cas) {
    auto bloc = Bloc(4, 2 * kPiCatenoide, 6);
    for (int i = 0; i < 4; ++i)
      bloc->LstInputContour->ajouterElement({"BASE", "C" + std::to_string(i), c.va, 40, c.angle, 50, 50});
    SceneMembrane s(kCarre, std::move(bloc));
    t_Catenoide& m = *s.membrane;
    const t_vect3 P0 = noeud(m, 0), P9 = noeud(m, 9);
    const t_vect3 corde{P9[0] - P0[0], P9[1] - P0[1], P9[2] - P0[2]};
    const float L = norme_3d(corde);
    t_proSpline profil;
    // Rebuilds the expected profile on the same chord, about 9.9 long for this square. Just its
    // ordinate is used, so the depth direction given here does not affect the result.
    profil.Init("P", P0, L, c.va, 40, 50, 50, P9, {0, L, 0}, 180);
    // Nodes 0 and 9 define the chord, so comparing them with it would prove nothing.
    for (int32_t k = 1; k < 9; ++k) {
      const float t = float(k) / 9;
      const t_vect3 surCorde{P0[0] + t * corde[0], P0[1] + t * corde[1], P0[2] + t * corde[2]};
      // Ordo returns a fraction of the chord; multiplying by L turns it into a distance in the
      // scene.
      const float creux = profil.Ordo(t) * L;
      t_vect3 attendu = surCorde;
      if (c.angle == kPiCatenoide / 2) attendu[1] += creux;
      if (c.angle == 0) {
        // unit(Y x chord) = (z, 0, -x) / |chord| for a level chord.
        attendu[0] += creux * corde[2] / L;
        attendu[2] -= creux * corde[0] / L;
      }
      ExpectPointCatenoide(attendu, noeud(m, k), std::string(c.nom) + " " + std::to_string(k));
    }
    if (c.va > 0) {
      // Guards against a flat reference curve, which would make the comparisons above pass for a
      // straight line. The value expected at 4/9 is about 0.099.
      EXPECT_GT(profil.Ordo(4.0f / 9), 0.05f);
    }
  }
}

// ---- Meridians

TEST(CatenoideMeridiens, SeamAnglesGiveOneMeridianEachAndStripsBetweenThem) {
  // With 0 intervals the list of seam angles decides where the meridians run.
  auto bloc = Bloc(0, 0, 5);
  for (float a : {0.0f, 90.0f, 180.0f}) bloc->LstAnglesCout->Ajouter(Rad(a));
  SceneMembrane s(kCarre, std::move(bloc));
  t_Catenoide& m = *s.membrane;
  // Four contour lines, three meridians, the ring.
  ASSERT_EQ(m.Mailles().Count(), 4 + 3 + 1);
  // The ring adds no nodes because it reuses the first node of each meridian.
  EXPECT_EQ(m.Noeuds().Count(), 40 + 3 * 5);
  // Three meridians enclose two strips. Five nodes per meridian make four cells in each, and a
  // cell is two triangles: 16 facets.
  EXPECT_EQ(m.facettes().Count(), 2 * 2 * 4);
  const t_vect3 apex{0, 10, 0};
  const float attendus[] = {0, 90, 180};
  for (int32_t k = 0; k < 3; ++k) {
    const std::vector<int32_t> l = ligne(m, 4 + k);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], 40 + 5 * k);
    ExpectAngle(attendus[k], AngleAutourDe(apex, noeud(m, l[0])), std::to_string(k));
    // The first and last nodes share one direction, so the meridian runs in a vertical plane
    // through the apex axis.
    ExpectAngle(attendus[k], AngleAutourDe(apex, noeud(m, l[4])), std::to_string(k));
  }
  // The upper ends, five nodes apart because each meridian stores its five nodes in one run.
  EXPECT_EQ(ligne(m, 7), (std::vector<int32_t>{40, 45, 50}));
}

TEST(CatenoideMeridiens, AngularIntervalsSpanAngleU) {
  SceneMembrane s(kCarre, Bloc(4, kPiCatenoide, 3));
  t_Catenoide& m = *s.membrane;
  // Four intervals need five meridians, at 0, 45, 90, 135 and 180 degrees. With three nodes each,
  // the four strips hold two cells apiece.
  ASSERT_EQ(m.Mailles().Count(), 4 + 5 + 1);
  EXPECT_EQ(m.facettes().Count(), 4 * 2 * 2);
  const t_vect3 apex{0, 10, 0};
  for (int32_t k = 0; k < 5; ++k)
    ExpectAngle(45.0f * float(k), AngleAutourDe(apex, noeud(m, ligne(m, 4 + k)[2])), std::to_string(k));
}

TEST(CatenoideMeridiens, CatenaryFromTheApexRingToTheContour) {
  // Moved off the origin so that a formula that forgets the apex position fails.
  const t_vect3 apex{2, 10, -1};
  auto bloc = Bloc(6, 2 * kPiCatenoide, 9);
  bloc->Rsommet = 1.5f;
  bloc->a = 0.8f;
  SceneMembrane s(kCarre, std::move(bloc), apex);
  t_Catenoide& m = *s.membrane;
  // A full turn still gives 7 meridians for 6 intervals: the last has the same direction as the
  // first and is not merged with it.
  ASSERT_EQ(m.Mailles().Count(), 4 + 7 + 1);
  const std::vector<int32_t> anneau = ligne(m, 11);
  ASSERT_EQ(anneau.size(), 7u);
  // The radial offset of the catenary. At the ring radius of 1.5 it makes the argument of acosh
  // (1.5 - 0.7) / 0.8 = 1, so the height there starts from 0.
  const double translav = 1.5 - 0.8;
  for (int32_t k = 0; k < 7; ++k) {
    const std::vector<int32_t> l = ligne(m, 4 + k);
    EXPECT_EQ(anneau[size_t(k)], l[0]);
    const t_vect3 premier = noeud(m, l[0]), dernier = noeud(m, l[8]);
    EXPECT_NEAR(std::hypot(premier[0] - apex[0], premier[2] - apex[2]), 1.5f, kTolCatenoide) << k;
    EXPECT_NEAR(premier[1], apex[1], kTolCatenoide) << k;
    // The last node lies on the contour (the square's sides at height 0).
    EXPECT_NEAR(dernier[1], 0, kTolCatenoide) << k;
    const float R = std::hypot(dernier[0] - apex[0], dernier[2] - apex[2]);
    // The closest the square comes to its centre is the middle of a side, 7 * cos(45) = 4.95; the
    // corners are at 7.
    EXPECT_GE(R, 7 * std::cos(Rad(45)) - kTolCatenoide);
    // In between: h(R) = a acosh((R - translav) / a), scaled to the contour height.
    auto h = [&](double r) { return 0.8 * std::acosh((r - translav) / 0.8); };
    const t_vect3 milieu = noeud(m, l[4]);
    const double Rm = std::hypot(milieu[0] - apex[0], milieu[2] - apex[2]);
    // Node 4 of 0 to 8 lies halfway in radius: the nodes are evenly spaced outwards, not along the
    // curve.
    EXPECT_NEAR(Rm, 1.5 + (R - 1.5) / 2, 1e-4);
    // The factor -10 / h(R) stretches the curve so that it falls from 10 at the ring to 0 at the
    // contour. For R = 4.95 the middle radius is 3.22 and the height about 2.28.
    EXPECT_NEAR(milieu[1], 10 + h(Rm) * (-10 / h(R)), 1e-4) << k;
  }
}

TEST(CatenoideMeridiens, WhatBuildsNoSurface) {
  struct Cas {
    const char* nom;
    int32_t nLong, NLarg;
    std::vector<float> contour;
    t_vect3 apex;
    int32_t lignes;
  };
  // The rows pin the limits from both sides: 500 intervals and 501 nodes per meridian are
  // accepted, 501 and 502 are not, and a meridian needs at least two nodes. A refused surface
  // leaves the contour lines in place.
  const Cas cas[] = {
      {"one segment", 4, 5, {20}, {0, 10, 0}, 1},
      {"one node per meridian", 4, 1, kCarre, {0, 10, 0}, 4},
      {"too many nodes per meridian", 4, 502, kCarre, {0, 10, 0}, 4},
      {"too many meridians", 501, 5, kCarre, {0, 10, 0}, 4},
      {"no seam angles", 0, 5, kCarre, {0, 10, 0}, 4},
      {"negative intervals", -2, 5, kCarre, {0, 10, 0}, 4},
      {"apex outside the contour", 4, 5, kCarre, {20, 10, 0}, 4},
      {"most meridians", 500, 2, kCarre, {0, 10, 0}, 4 + 501 + 1},
      {"longest meridians", 2, 501, kCarre, {0, 10, 0}, 4 + 3 + 1},
  };
  for (const Cas& c : cas) {
    SceneMembrane s(c.contour, Bloc(c.nLong, kPiCatenoide, c.NLarg), c.apex);
    // The apex-outside case keeps the contour where it was.
    if (c.apex[0] != 0) {
      for (int i = 0; i < 4; ++i) {
        const float phi = Rad(kCarre[size_t(i)]);
        // The constructor centred the contour on the apex. Here it goes back around the origin
        // with radius 7, which leaves an apex at x = 20 outside. The points are edited directly,
        // so BASE is invalidated afterwards.
        s.base->f_points[size_t(i)].second = {7 * std::cos(phi), 0, -7 * std::sin(phi)};
      }
      s.base->invalider3D();
    }
    EXPECT_EQ(s.membrane->Mailles().Count(), c.lignes) << c.nom;
    if (c.lignes <= 4) {
      EXPECT_EQ(s.membrane->facettes().Count(), 0) << c.nom;
    }
  }
}

TEST(CatenoideMeridiens, UnresolvedApexOrContourPoint) {
  {
    SceneMembrane s(kCarre, Bloc(4, kPiCatenoide, 5));
    s.membrane->pCatenoide->SommetRef = "NOWHERE";
    s.membrane->invalider3D();
    // Without an apex not even the contour is built, although its points can be found.
    EXPECT_EQ(s.membrane->Noeuds().Count(), 0);
    EXPECT_EQ(s.membrane->Mailles().Count(), 0);
  }
  {
    // The third point is missing: the first segment stays, the second cannot end.
    SceneMembrane s(kCarre, Bloc(4, kPiCatenoide, 5));
    // Slot 0 is the apex and the segments start at 1, so slot 3 is the third contour point, "C2".
    s.membrane->SetNomRefInterneElementDependant(3, "MISSING");
    s.membrane->invalider3D();
    // Building stops at the first end that cannot be found. The segment from the fourth point back
    // to the first is not made either, though both of its ends exist.
    EXPECT_EQ(s.membrane->Mailles().Count(), 1);
    EXPECT_EQ(s.membrane->Noeuds().Count(), 10);
    EXPECT_EQ(s.membrane->facettes().Count(), 0);
    EXPECT_EQ(s.membrane->f_polygoneContour.Count(), 0);
  }
}

TEST(CatenoideMeridiens, ZeroCatenaryHeightGivesNonFiniteNodesWithoutFailing) {
  // A catenary parameter of 0: the heights are 0 times infinity.
  auto bloc = Bloc(4, kPiCatenoide, 5);
  bloc->a = 0;
  SceneMembrane s(kCarre, std::move(bloc));
  EXPECT_NO_THROW(s.membrane->Noeuds());
  // The number of lines does not depend on the heights, so it stays complete even when coordinates
  // are not finite. Callers must not take a full mesh as a sign of usable coordinates.
  EXPECT_EQ(s.membrane->Mailles().Count(), 4 + 5 + 1);
}

TEST(CatenoideMeridiens, FollowsItsAnchoragesWhenRebuilt) {
  SceneMembrane s(kCarre, Bloc(4, kPiCatenoide, 5));
  const t_vect3 avant = noeud(*s.membrane, ligne(*s.membrane, 4)[0]);
  s.mat->Deplacer({0, 12, 0});
  // The membrane is invalidated explicitly after its apex has moved, so that the next request
  // computes its nodes again.
  s.membrane->invalider3D();
  const t_vect3 apres = noeud(*s.membrane, ligne(*s.membrane, 4)[0]);
  // Deplacer sets the apex height to 12, and the ring follows from 10 by the difference of 2.
  EXPECT_NEAR(apres[1] - avant[1], 2, kTolCatenoide);
  EXPECT_TRUE(s.membrane->f_positionnementGlobal);
}

// ---- References

TEST(CatenoideReferences, ApexThenOnePerSegment) {
  auto bloc = std::make_unique<t_pCatenoide>();
  bloc->nom = "M";
  bloc->SommetRef = "MAT";
  bloc->SommetRefInterne = "TOP";
  bloc->LstInputContour->ajouterElement({"A", "a", 0, 0, 0, 0, 0});
  bloc->LstInputContour->ajouterElement({"B", "b", 0, 0, 0, 0, 0});
  t_Catenoide m(std::move(bloc));
  TStringList refs, corresp, internes;
  m.GetRefElementDependants(refs, false, false, &corresp);
  m.GetRefInterneElementDependants(internes, false, false);
  // Slot 0 belongs to the apex and slot i to contour segment i - 1, in both lists.
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"MAT", "A", "B"}));
  EXPECT_EQ(corresp.Lines(), (std::vector<std::string>{"M", "M", "M"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"TOP", "a", "b"}));
  m.SetNomRefElementDependant(0, "X");
  m.SetNomRefElementDependant(2, "Y");
  m.SetNomRefInterneElementDependant(1, "y");
  // Slots 3 and -1 are out of range with two segments. They must change nothing, which the
  // complete lists below confirm.
  m.SetNomRefElementDependant(3, "Z");
  m.SetNomRefInterneElementDependant(-1, "Z");
  refs.Clear();
  internes.Clear();
  m.GetRefElementDependants(refs, false, false, nullptr);
  m.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), (std::vector<std::string>{"X", "A", "Y"}));
  EXPECT_EQ(internes.Lines(), (std::vector<std::string>{"TOP", "y", "b"}));
  m.f_aDessiner = false;
  refs.Clear();
  // The third argument being true leaves out a membrane that is not to be drawn.
  m.GetRefElementDependants(refs, false, true, nullptr);
  EXPECT_EQ(refs.Count(), 0);
}

// ---- Text

namespace {

// Both names have three letters, which the offset computed in the test of damaged records relies
// on.
t_pCatenoide BlocRempliCatenoide() {
  t_pCatenoide b;
  b.nom = "Tente";
  b.SommetRef = "MAT";
  b.SommetRefInterne = "TOP";
  b.Chargement = {1, -2, 3.5f};
  b.a = 1.25f;
  b.angleU = kPiCatenoide;
  b.debV = 0.5f;
  b.Rsommet = 0.75f;
  b.nLong = 12;
  b.NLarg = 15;
  b.LstInputContour->ajouterElement({"P1", "", 10, 40, kPiCatenoide / 2, 50, 60});
  b.LstInputContour->ajouterElement({"P2", "IN", 0, 50, 0, 25, 75});
  b.LstAnglesCout->Ajouter(0);
  b.LstAnglesCout->Ajouter(kPiCatenoide / 2);
  // From here on the values are results and counts that the text form leaves out, so they can be
  // compared only after a binary read.
  b.SurfaceDev = 7;
  b.SurfaceExpo = 8;
  b.ResultChar = 9;
  b.translav = 0.125f;
  b.nPtsU = 12;
  b.nPtsV = 15;
  return b;
}

// p_resultats is false when the block came from text or went through the element's initialisation.
// The tolerant float comparison allows for angles converted to degrees and back.
void ExpectBlocsEgaux(const t_pCatenoide& a, const t_pCatenoide& b, bool p_resultats) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.SommetRef, b.SommetRef);
  EXPECT_EQ(a.SommetRefInterne, b.SommetRefInterne);
  EXPECT_EQ(a.Chargement, b.Chargement);
  EXPECT_FLOAT_EQ(a.a, b.a);
  EXPECT_FLOAT_EQ(a.angleU, b.angleU);
  EXPECT_FLOAT_EQ(a.debV, b.debV);
  EXPECT_FLOAT_EQ(a.Rsommet, b.Rsommet);
  EXPECT_EQ(a.nLong, b.nLong);
  EXPECT_EQ(a.NLarg, b.NLarg);
  // ASSERT leaves this helper at once, so the loop below cannot run past the end of the shorter
  // list.
  ASSERT_EQ(a.LstInputContour->Count(), b.LstInputContour->Count());
  for (int32_t i = 0; i < a.LstInputContour->Count(); ++i) {
    const t_courbeProSpli x = a.LstInputContour->get_element(i), y = b.LstInputContour->get_element(i);
    EXPECT_EQ(x.NomAncra, y.NomAncra);
    EXPECT_EQ(x.NomAncraInterne, y.NomAncraInterne);
    EXPECT_FLOAT_EQ(x.va, y.va);
    EXPECT_FLOAT_EQ(x.po, y.po);
    EXPECT_FLOAT_EQ(x.angle, y.angle);
    EXPECT_FLOAT_EQ(x.tav, y.tav);
    EXPECT_FLOAT_EQ(x.tar, y.tar);
  }
  ASSERT_EQ(a.LstAnglesCout->Count(), b.LstAnglesCout->Count());
  for (int32_t i = 0; i < a.LstAnglesCout->Count(); ++i)
    EXPECT_FLOAT_EQ(a.LstAnglesCout->GET_valeur(i), b.LstAnglesCout->GET_valeur(i));
  if (!p_resultats) return;
  EXPECT_EQ(a.SurfaceDev, b.SurfaceDev);
  EXPECT_EQ(a.SurfaceExpo, b.SurfaceExpo);
  EXPECT_EQ(a.ResultChar, b.ResultChar);
  EXPECT_EQ(a.translav, b.translav);
  EXPECT_EQ(a.nPtsU, b.nPtsU);
  EXPECT_EQ(a.nPtsV, b.nPtsV);
}

// Offers each line to the block as the DES reader does, continuation lines included.
void LireLignes(t_pCatenoide& b, const std::vector<std::string>& p_lignes) {
  t_parametre enCours = pa_rien;
  bool suite = false;
  for (std::string l : p_lignes) {
    // A continuation line has no keyword of its own: after "sections=(10, 20, /" the line "30)"
    // still belongs to the sections.
    const t_parametre p = suite ? enCours : ParametreFromMotCleDES(l);
    enCours = p;
    // Cleared before each call, so the reader has to ask again if yet another line follows.
    suite = false;
    ASSERT_TRUE(b.LireParamValueFromLigneFichierDES(p, l, suite)) << l;
  }
}

}  // namespace

TEST(CatenoideTexte, WritesTheDesBlock) {
  t_Catenoide m(std::make_unique<t_pCatenoide>(BlocRempliCatenoide()));
  TStringList l;
  m.Ecrire_DansStringList(l, "", nullptr, false, false);
  // Angles are written in degrees: pi gives 180 in the description, and pi / 2 gives 90 in the
  // sections and as the fifth value of the first segment.
  EXPECT_EQ(l.Lines(),
            (std::vector<std::string>{"[CATENOIDE", "nom=Tente", "visible=1", "couleur=(255,0,0,255)",
                                      "position=(0,0,0)", "angles=(0,0,0)",
                                      "description=(1.25, 180, 0.5, 0.75, 12, 15, MAT, TOP)",
                                      "chargement=(1, -2, 3.5)", "sections=(0, 90)",
                                      "Contour=(P1, , 10, 40, 90, 50, 60, P2, IN, 0, 50, 0, 25, 75)",
                                      "]"}));
}

TEST(CatenoideTexte, LinesReadBackIntoTheSameBlock) {
  const t_pCatenoide source = BlocRempliCatenoide();
  TStringList l;
  source.LignesDES(l);
  t_pCatenoide lu;
  LireLignes(lu, l.Lines());
  t_pCatenoide attendu(source);
  // LignesDES writes the block's own lines without the name, so the name is removed from the
  // expected block too.
  attendu.nom = "";
  ExpectBlocsEgaux(lu, attendu, false);
}

TEST(CatenoideTexte, ReaderRulesForNamesListsAndContinuations) {
  t_pCatenoide b;
  LireLignes(b, {"description=(2, 45, x, 1, y, 9, mat, top)",
                 "Contour=(a, p, 10, 40, 90, 50, 50, , b, q, 1, 2, 3, 4, 5)",
                 "sections=(10, 20, /", "30)", "Contour=(c, r, 1, 2, 0, 4, 5, /",
                 "d, s, 1, 2, 0, 4, 5)", "chargement=(1,2,3)"});
  EXPECT_FLOAT_EQ(b.a, 2);
  EXPECT_FLOAT_EQ(b.angleU, kPiCatenoide / 4);
  // The unreadable "x" and "y" give 0 without stopping the line: the 9 and the names after them
  // are still read.
  EXPECT_EQ(b.debV, 0);
  EXPECT_EQ(b.nLong, 0);
  EXPECT_EQ(b.NLarg, 9);
  EXPECT_EQ(b.SommetRef, "MAT");
  EXPECT_EQ(b.SommetRefInterne, "TOP");
  // The empty name after the first seven values yields no segment, and "b" is not taken either.
  // The second Contour line adds to the list instead of replacing it, so A, C and D remain.
  ASSERT_EQ(b.LstInputContour->Count(), 3);
  EXPECT_EQ(b.LstInputContour->get_element(0), (t_courbeProSpli{"A", "P", 10, 40, Rad(90), 50, 50}));
  EXPECT_EQ(b.LstInputContour->get_element(1).NomAncra, "C");
  EXPECT_EQ(b.LstInputContour->get_element(2).NomAncra, "D");
  ASSERT_EQ(b.LstAnglesCout->Count(), 3);
  EXPECT_FLOAT_EQ(b.LstAnglesCout->GET_valeur(2), Rad(30));
  EXPECT_EQ(b.Chargement, (t_vect3{1, 2, 3}));
}

// ---- Stream record and copies

TEST(CatenoideRecord, RoundTripsAtEachWidthThroughTheFactory) {
  RegisterSceneElementClasses(TheElementFactory());
  for (t_ReelTypeEnum w : kWidthsCatenoide) {
    TMemoryStream bloc;
    BlocRempliCatenoide().WriteToStream(bloc, kVersionCatenoide, w);
    bloc.SetPosition(0);
    // The bare block keeps its result fields in the record, so they are compared as well.
    ExpectBlocsEgaux(t_pCatenoide(bloc, kVersionCatenoide, w), BlocRempliCatenoide(), true);
    EXPECT_EQ(bloc.Position(), bloc.Size());

    // Through the element record: the common initialisation works the offsets out again.
    t_Catenoide ecrit(std::make_unique<t_pCatenoide>(BlocRempliCatenoide()));
    TMemoryStream s;
    ecrit.WriteElt3dToStream(&s, kVersionCatenoide, w, {}, nullptr, false);
    s.SetPosition(0);
    auto lu = CreateNewElement(CATENOIDE, &s, kVersionCatenoide, w);
    auto* m = dynamic_cast<t_Catenoide*>(lu.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(s.Position(), s.Size());
    ExpectBlocsEgaux(*m->pCatenoide, BlocRempliCatenoide(), false);
    // Recomputed on reading: 0.75 - 0.5 * 1.25 = 0.125. SurfaceDev, written as 7, comes back as 0,
    // which is why the results were left out of the comparison above.
    EXPECT_FLOAT_EQ(m->pCatenoide->translav, 0.75f - 0.5f * 1.25f);
    EXPECT_EQ(m->pCatenoide->nPtsU, 12);
    EXPECT_EQ(m->pCatenoide->SurfaceDev, 0);
    EXPECT_EQ(m->f_genre, "CATENOIDE");
    EXPECT_EQ(m->GetGenreElt(), CATENOIDE);
    EXPECT_TRUE(m->f_positionnementGlobal);
  }
}

TEST(CatenoideRecord, CutRecordsAndImpossibleCountsRaiseTheReadError) {
  TMemoryStream s;
  BlocRempliCatenoide().WriteToStream(s, kVersionCatenoide, rtSingle);
  // The cuts fall at different depths from the end, and none may produce a partly filled block.
  for (int64_t taille : {s.Size() - 1, s.Size() - 30, s.Size() - 60}) {
    TMemoryStream court;
    court.WriteBuffer(s.Memory(), taille);
    court.SetPosition(0);
    EXPECT_THROW(t_pCatenoide(court, kVersionCatenoide, rtSingle), EReadError) << taille;
  }
  // A segment count far beyond the bytes left.
  TMemoryStream base;
  static_cast<const t_pElt&>(BlocRempliCatenoide()).t_pElt::WriteToStream(base, kVersionCatenoide, rtSingle);
  // Finds the segment count by adding up what precedes it after the common part: two text lengths
  // (16), their characters (6), the load vector (12), four reals (16) and two integers (8), 58
  // bytes in all. A new field ahead of the list has to be added here.
  const int64_t compte = base.Size() + 2 * 8 + 3 + 3 + 3 * 4 + 4 * 4 + 2 * 4;
  std::vector<uint8_t> octets(static_cast<const uint8_t*>(s.Memory()),
                              static_cast<const uint8_t*>(s.Memory()) + s.Size());
  const int64_t enorme = int64_t(1) << 40;
  // Copied byte by byte because the offset need not be a multiple of 8. The claimed 2^40 segments
  // must end in the read error.
  std::memcpy(&octets[size_t(compte)], &enorme, 8);
  TMemoryStream faux;
  faux.WriteBuffer(octets.data(), int64_t(octets.size()));
  faux.SetPosition(0);
  EXPECT_THROW(t_pCatenoide(faux, kVersionCatenoide, rtSingle), EReadError);
}

TEST(CatenoideCopie, CopiesTheListsDeeply) {
  t_Catenoide m(std::make_unique<t_pCatenoide>(BlocRempliCatenoide()));
  // Put in by hand to show that the contour polygon is not carried over to a copy.
  m.f_polygoneContour.ajouter({1, 2, 3});
  auto copie = m.get_copy();
  auto* c = dynamic_cast<t_Catenoide*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->f_polygoneContour.Count(), 0);
  EXPECT_NE(c->pCatenoide.get(), m.pCatenoide.get());
  EXPECT_NE(c->pCatenoide->LstInputContour.get(), m.pCatenoide->LstInputContour.get());
  // Emptying the original's lists shows that the copy does not share them; comparing addresses
  // alone would not reach the contents.
  m.pCatenoide->LstInputContour->vider();
  m.pCatenoide->LstAnglesCout->vider();
  EXPECT_EQ(c->pCatenoide->LstInputContour->Count(), 2);
  EXPECT_EQ(c->pCatenoide->LstAnglesCout->Count(), 2);
  auto bloc = c->pCatenoide->get_copy();
  EXPECT_EQ(static_cast<t_pCatenoide*>(bloc.get())->LstInputContour->Count(), 2);
}

TEST(CatenoideFabrique, KindIsRegisteredWithItsBlock) {
  // A separate factory keeps this test independent of registrations made in the shared one.
  ElementFactory f;
  RegisterSceneElementClasses(f);
  auto bloc = f.CreateParamBlock(CATENOIDE);
  auto* b = dynamic_cast<t_pCatenoide*>(bloc.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->LstInputContour->Count(), 0);
  EXPECT_EQ(b->nLong, 0);
}
