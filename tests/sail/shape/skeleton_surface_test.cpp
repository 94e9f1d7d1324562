// The skeleton's surface points, its luff inside the luff tape, its display meshes and the
// slices through the mould, on the test sails given a bilinear test mould.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/solides.h"
#include "scene/solides_params.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace skeleton_surface_test {

using testsupport::VoileMouleTest;

// Builds small sails on a known mould and compares what the skeleton derives from them with
// geometry worked out by hand. The grid options returned here are shared by the sails of these
// tests; a flat mould makes the expected z 0, and one test swaps in a curved mould to give its
// slice depth. Some tests read or set the skeleton's f_ fields directly, because results are kept
// after first use and the tests check when they are dropped.
testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 9;
  return o;
}

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// ---- Surface points

TEST(SkeletonSurfacePoints, ThresholdIsAQuarterOfTheSquaredFootAndKeptUntilInvalider) {
  VoileMouleTest s(testsupport::FlatSailDesign(), {}, Grille());
  t_skeleton& sk = *s.skeleton;
  // Tack and clew are 5 apart, so the threshold is 25 / 4 = 6.25.
  EXPECT_FLOAT_EQ(sk.GetSeuilPointSurfaceCarre(), 25.0f / 4);
  sk.f_triangle.ecoute = sk.f_triangle.amure;
  // The clew now sits on the tack, yet the kept value is still returned.
  EXPECT_FLOAT_EQ(sk.GetSeuilPointSurfaceCarre(), 25.0f / 4);
  sk.f_seuilPointSurfaceCarre = -1;  // what invalider does first
  EXPECT_FLOAT_EQ(sk.GetSeuilPointSurfaceCarre(), 0);
  sk.f_triangle.ecoute = testsupport::FlatSailDesign().triangle.ecoute;
  // Zero counts as a kept result: only a negative mark asks for a new computation, so putting the
  // clew back changes nothing.
  EXPECT_FLOAT_EQ(sk.GetSeuilPointSurfaceCarre(), 0);
}

TEST(SkeletonSurfacePoints, PointsProjectOntoTheFlatMouldWithTheirTriangle) {
  VoileMouleTest s(testsupport::FlatSailDesign(), {}, Grille());
  t_skeleton& sk = *s.skeleton;
  // Starts as true so that the check after the call proves it was written.
  bool out = true, surMoule = false;
  const t_vect3 X = sk.Point_Surface(0, {-2, 5, 3}, {0, 0, 1}, out, surMoule, true, true);
  ASSERT_FALSE(out);
  EXPECT_NEAR(Dist(X, {-2, 5, 0}), 0, 1e-5);
  t_triangleSurface* T = nullptr;
  // The vector given is slanted: followed from z = 1 it would meet z = 0 at (-2.3, 4.9). The
  // result must be (-2, 5, 0) instead, the foot of the flat mould's own normal.
  const t_vect3 Y = sk.Point3d_To_Surface_WithLocalNormalVect(0, {-2, 5, 1}, {0.3f, 0.1f, 1}, out, T);
  ASSERT_FALSE(out);
  ASSERT_NE(T, nullptr);
  EXPECT_NEAR(Dist(Y, {-2, 5, 0}), 0, 1e-5);
  // The panel surface is not built: nothing is found.
  const t_vect3 Z = sk.Point_Surface(1, {-2, 5, 3}, {0, 0, 1}, out, surMoule, true, false);
  EXPECT_TRUE(out);
  EXPECT_EQ(Z, kNonTrouve);
}

// ---- Luff inside the luff tape

TEST(SkeletonLuffTape, TinyOffsetCopiesTheLuff) {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  d.luffTapeOffset = 0.0000005f;
  VoileMouleTest s(d, {}, Grille());
  const t_polygone_3d& luff = s.skeleton->contour().Polygone_guindant();
  // Compared without tolerance: for an offset of 5e-7 the points are those of the luff, not
  // shifted ones.
  EXPECT_EQ(s.skeleton->Polygone_guindant_iLt().Items(), luff.Items());
}

TEST(SkeletonLuffTape, OffsetMovesTheLuffAcrossItAndCutsItAtTackAndHead) {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  d.luffTapeOffset = 0.02f;
  VoileMouleTest s(d, {}, Grille());
  const t_polygone_3d& luff = s.skeleton->contour().Polygone_guindant();
  const t_polygone_3d& tape = s.skeleton->Polygone_guindant_iLt();
  ASSERT_GE(tape.Count(), luff.Count());
  // The luff runs from the tack (0, 0) to (-4.5, 12); r = (1, 0, -1) selects +x.
  const t_vect3 A = luff.premier(), B = luff.dernier();
  const double lx = B[0] - A[0], ly = B[1] - A[1], l = std::hypot(lx, ly);
  // With lx = -4.5 and ly = 12, cote is the signed distance from the luff line, positive towards
  // +x: the point (1, 0) would give 12 / 12.82 = 0.94. The two end points are left to the height
  // checks after the loop.
  for (int32_t i = 1; i + 1 < tape.Count(); ++i) {
    const t_vect3 P = tape.get_element(i);
    const double cote = ((P[0] - A[0]) * ly - (P[1] - A[1]) * lx) / l;
    EXPECT_NEAR(cote, 0.02, 1e-4) << i;
    EXPECT_NEAR(P[2], 0, 1e-5);
  }
  EXPECT_NEAR(tape.premier()[1], 0, 1e-4);
  EXPECT_NEAR(tape.dernier()[1], 12, 1e-4);
}

// ---- Meshes

TEST(SkeletonMeshes, SkeletonHoldsOneSectionElementPerControlSection) {
  VoileMouleTest s(testsupport::CamberedSailDesign(), {}, Grille());
  t_skeleton& sk = *s.skeleton;
  ASSERT_EQ(sk.NbSectionsDeControle(), 2);
  t_elt3d_complexe& m = sk.Maillage_Squelette();
  ASSERT_EQ(m.NbEnfants(), 3);
  for (int32_t i = 0; i < 2; ++i) {
    // Child 0 is not a section element, hence the shift by one and three children for two
    // sections.
    t_element3D* e = m.Enfant(i + 1);
    EXPECT_EQ(e->GetIdentificateur(), "M_Profils_" + std::to_string(i));
    EXPECT_EQ(e->f_genre, "M_Profils");
    auto* f = dynamic_cast<t_3dFilaire*>(e);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Noeuds().Count(), sk.get_sectionDeControle(i)->Polygone3dHD().Count());
  }
  // A second call hands back the same object.
  EXPECT_EQ(&sk.Maillage_Squelette(), &m);
}

TEST(SkeletonMeshes, MaxCamberCubesHaveTheLongestChordOverFourHundred) {
  VoileMouleTest s(testsupport::CamberedSailDesign(), {}, Grille());
  t_elt3d_complexe& m = s.skeleton->Maillage_SqueletteCMax();
  // Foot, two sections, head; the longest chord is tack-forward head point.
  ASSERT_EQ(m.NbEnfants(), 4);
  // About 12.816, which gives an edge of 0.032. The same edge is expected for the four cubes,
  // whatever the chord at their own height.
  const double corde = std::hypot(4.5, 12.0);
  for (int32_t i = 0; i < m.NbEnfants(); ++i) {
    auto* c = dynamic_cast<t_CUBE*>(m.Enfant(i));
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->pCube().arete1, corde / 400, 1e-6);
  }
}

TEST(SkeletonMeshes, FrontAndBackCurvesAreTwoPolylinesOfFiftyOneSamples) {
  VoileMouleTest s(testsupport::CamberedSailDesign(), {}, Grille());
  t_elt3d_complexe& m = s.skeleton->Maillage_SqueletteFrontBackCurve();
  ASSERT_EQ(m.NbEnfants(), 1);
  auto* f = dynamic_cast<t_3dFilaire*>(m.Enfant(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetIdentificateur(), "MaxCamberCurve");
  ASSERT_EQ(f->Mailles().Count(), 2);
  // Both polylines share one element and its node list: 2 * 51 = 102.
  EXPECT_EQ(f->Noeuds().Count(), 102);
  t_elt3d_complexe& c = s.skeleton->Maillage_SqueletteCMaxCurve();
  auto* fc = dynamic_cast<t_3dFilaire*>(c.Enfant(0));
  ASSERT_NE(fc, nullptr);
  EXPECT_EQ(fc->Noeuds().Count(), 51);
  // On the flat mould every sample lies on z = 0.
  for (const t_vect3& P : fc->Noeuds().Items()) EXPECT_NEAR(P[2], 0, 1e-5);
}

// ---- Slices

t_liste_vect2 Droite(t_vect2 a, t_vect2 b) {
  t_liste_vect2 l;
  l.ajouter(a);
  l.ajouter(b);
  return l;
}

TEST(SkeletonSlices, NoLineListGivesNoSliceAndEachLineGivesItsSliceInOrder) {
  VoileMouleTest s(testsupport::FlatSailDesign(), {}, Grille());
  t_skeleton& sk = *s.skeleton;
  // This call comes before any line is set, so the three slices expected below also show that the
  // empty result is not kept once a list is given.
  EXPECT_EQ(sk.Coupes().Count(), 0);
  // Plane coordinates from the corners' centre (-3.625, 6).
  t_liste_vect2 d1 = Droite({1.5f, -3}, {-1, -3}), d2 = Droite({1.5f, 0}, {-1, 0}), d3 = Droite({1.5f, 3}, {-1.2f, 3});
  // The skeleton receives the address of a list of addresses, so d1 to d3 and lignes stay in scope
  // until the slices have been read.
  t_listeDroitesSections lignes{&d1, &d2, &d3};
  sk.Set_PointeurListeDroites(&lignes);
  ASSERT_EQ(sk.Coupes().Count(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    const t_polygone_3d& c = *sk.Coupes().get_element(k);
    ASSERT_GE(c.Count(), 2);
    // The lines lie at -3, 0 and 3 from a centre at y = 6, which gives 3, 6 and 9.
    const float y = 3.0f + 3 * k;
    for (const t_vect3& P : c.Items()) {
      EXPECT_NEAR(P[1], y, 1e-5);
      EXPECT_NEAR(P[2], 0, 1e-5);
    }
  }
}

TEST(SkeletonSlices, ScaleOneKeepsDerivedSlicesAndMagnifiesSlicesElevenTimes) {
  // A cylindrical mould under the flat sail's outline, so that slices have depth.
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  auto f = [](double S, double T) {
    const t_vect3 P = testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle)(S, T);
    // The depth is 0 at T = 0 and T = 1 and reaches 0.125 at T = 0.5.
    return t_vect3{P[0], P[1], float(0.5 * T * (1 - T))};
  };
  VoileMouleTest s(d, f, Grille());
  t_skeleton& sk = *s.skeleton;
  t_liste_vect2 d1 = Droite({1.5f, 0}, {-1.5f, 0});
  t_listeDroitesSections lignes{&d1};
  sk.Set_PointeurListeDroites(&lignes);
  sk.Set_ScaleCoupes(1);
  ASSERT_EQ(sk.Coupes().Count(), 1);
  const t_polygone_3d& c = *sk.Coupes().get_element(0);
  const t_polygone_3d& a = *sk.CoupesAffichees().get_element(0);
  ASSERT_EQ(a.Count(), c.Count());
  const t_vect3 A = c.premier(), B = c.dernier();
  for (int32_t i = 0; i < c.Count(); ++i) {
    // The magnification is measured from the chord A to B, so the two ends stay in place while a
    // point 0.1 away from the chord is shown 1.1 away.
    const t_vect3 P = c.get_element(i), Q = a.get_element(i);
    // H: the foot on the chord; Q - H = 11 (P - H).
    const double t = ((P[0] - A[0]) * (B[0] - A[0]) + (P[1] - A[1]) * (B[1] - A[1]) + (P[2] - A[2]) * (B[2] - A[2])) /
                     std::pow(Dist(A, B), 2);
    for (int k = 0; k < 3; ++k) {
      const double H = A[k] + t * (B[k] - A[k]);
      EXPECT_NEAR(Q[k] - H, 11 * (P[k] - H), 1e-4) << i << " " << k;
    }
  }
  // The derived slices are displayed without magnification, whatever the scale does to the slices
  // themselves.
  EXPECT_EQ(sk.CoupesAffichees_derivee1().get_element(0)->Items(), sk.Coupes_derivee1().get_element(0)->Items());
  EXPECT_EQ(sk.Maillage_Coupes().NbEnfants(), 1);
  EXPECT_EQ(sk.Maillage_Coupes().Enfant(0)->GetIdentificateur(), "MaillageCoupes_0");

  // Set_ScaleCoupes clears only the displayed slices.
  t_liste_polygone_3d* coupes = &sk.Coupes();
  sk.Set_ScaleCoupes(0);
  // The flags are read before CoupesAffichees is called again, since that call rebuilds the
  // displayed slices.
  EXPECT_TRUE(sk.f_coupes_ok);
  EXPECT_FALSE(sk.f_coupesAffichees_ok);
  EXPECT_EQ(&sk.Coupes(), coupes);
  // At scale 0 the displayed slice equals the computed one exactly. The reference c can still be
  // used because the computed slices were kept; a, which points into the displayed list, is not
  // read again.
  EXPECT_EQ(sk.CoupesAffichees().get_element(0)->Items(), c.Items());
}

}  // namespace skeleton_surface_test
