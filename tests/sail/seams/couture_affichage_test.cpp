// Seam display meshes and reef lines on a flat test sail: the cache, battens, marker
// cubes, windows, printed texts, webbings, seam lines with double overlaps, colouring,
// reef eyelets, the reef area ratio and offset polylines.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/date_text.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/numeros.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_affichage.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "sail/seams/zone_plate_fixture.h"

namespace couture_affichage_test {

using SailZone = zone_plate_fixture::ZonePlate;

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Gives null when the element is not a wire, which lets a test assert the type before reading
// nodes.
t_3dFilaire* Filaire(t_element3D* e) { return dynamic_cast<t_3dFilaire*>(e); }

// The composite appended by one call.
t_elt3d_complexe& Dernier(t_elt3d_complexe& M) {
  // M needs at least one child, since the index is NbEnfants() - 1. The reference stays on that
  // composite, so fetch it again after a further mesh call.
  return *dynamic_cast<t_elt3d_complexe*>(M.Enfant(M.NbEnfants() - 1));
}

// ---- Cache

TEST(CacheMaillage, SecondCallCopiesTheCacheAndInvalidationRebuilds) {
  SailZone z;
  auto c = z.Couture(0.4f);
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 0);
  t_element3D* cache = c->MaillageEnCache();
  ASSERT_NE(cache, nullptr);
  // M receives a second child although nothing is rebuilt: the unchanged cache address shows that
  // the first mesh was reused.
  couture_ops::calculer_Maillage_couture(*c, M, 0);
  EXPECT_EQ(c->MaillageEnCache(), cache) << "no rebuild without invalidation";
  ASSERT_EQ(M.NbEnfants(), 2);
  // The child must be a copy. M frees its children, so handing out the cached element itself would
  // leave the seam with a dangling pointer.
  EXPECT_NE(M.Enfant(0), cache);
  auto& a = *dynamic_cast<t_elt3d_complexe*>(M.Enfant(0));
  auto& b = *dynamic_cast<t_elt3d_complexe*>(M.Enfant(1));
  ASSERT_EQ(a.NbEnfants(), b.NbEnfants());
  EXPECT_EQ(Filaire(a.Enfant(0))->Noeuds().Items(), Filaire(b.Enfant(0))->Noeuds().Items());
  {
    // The caller frees its copies; the cache stays usable.
    t_elt3d_complexe temporaire;
    // temporaire is destroyed at the end of this block together with its copy, before the seam is
    // used again.
    couture_ops::calculer_Maillage_couture(*c, temporaire, 0);
  }
  c->invaliderRepresentation3dCouture();
  EXPECT_EQ(c->MaillageEnCache(), nullptr);
  couture_ops::calculer_Maillage_couture(*c, M, 0);
  // The new address is not compared with the old one, because the allocator may reuse the freed
  // block.
  EXPECT_NE(c->MaillageEnCache(), nullptr);
  // Three calls appended to M; the fourth went to temporaire.
  EXPECT_EQ(M.NbEnfants(), 3);
}

// ---- Cutting plan and colouring

TEST(PlanDeCoupe, NullSeamIsOneLineOfItsColourWithTheSeamMaterial) {
  SailZone z;
  auto c = z.Couture(0.4f);
  c->f_couleurMaillage = {10, 20, 30};
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 0);
  t_elt3d_complexe& m = Dernier(M);
  ASSERT_EQ(m.NbEnfants(), 1);
  t_3dFilaire* f = Filaire(m.Enfant(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Mailles().Count(), 1);
  // The line takes one node for each point of the seam's 3D polyline, without resampling.
  EXPECT_EQ(f->Noeuds().Count(), c->polygone3d().Count());
  EXPECT_EQ(m.f_couleur, (t_coulRGB{10, 20, 30}));
  // The comparison below is exact, so the mesh must reach the same floats: each byte divided by
  // 255, with alpha 1.
  const t_coul4 attendu{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1};
  EXPECT_EQ(m.f_couleurAmbiante, attendu);
  EXPECT_EQ(m.f_couleurDiffuse, attendu);
  EXPECT_EQ(m.f_couleurEmission, (t_coul4{0, 0, 0, 0}));
}

TEST(PlanDeCoupe, DoubleOverlapGivesTwoLinesAnEighthOfTheOverlapApart) {
  SailZone z;
  auto c = z.Couture(0.4f);
  c->f_recouvrement = 0.02f;
  c->f_doubleRecou = true;
  // With unit 1 the length 0.1 is a share of the seam's length, not a distance; the last loop of
  // this test relies on that.
  c->f_doubleRecouLongueur = 0.1f;
  c->f_doubleRecouLongueurUnit = 1;
  c->f_doubleRecouLargeur = 0.01f;
  c->f_doubleRecouLargeurUnit = 0;
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 0);
  t_elt3d_complexe& m = Dernier(M);
  // Child 0 is the seam line, and children 1 and 2 are the two lines of the double overlap.
  ASSERT_EQ(m.NbEnfants(), 3);
  t_3dFilaire* a = Filaire(m.Enfant(1));
  t_3dFilaire* b = Filaire(m.Enfant(2));
  ASSERT_EQ(a->Noeuds().Count(), b->Noeuds().Count());
  // The last loop starts at node 4, so it would check nothing on a shorter line.
  ASSERT_GT(a->Noeuds().Count(), 4);
  // Nodes of equal index face each other. One eighth of 0.02 on either side of the middle gives a
  // gap of 0.02 / 4 = 0.005.
  for (int32_t i = 0; i < a->Noeuds().Count(); ++i)
    EXPECT_NEAR(Dist(a->Noeuds().Items()[size_t(i)], b->Noeuds().Items()[size_t(i)]), 0.02 / 4, 1e-5);
  // The outer line, past the four taper points, stays within the first tenth of the seam.
  const double L = c->polygone3d().longueur_dev();
  const t_vect3 P0 = c->polygone3d().Items().front();
  for (int32_t i = 4; i < a->Noeuds().Count(); ++i)
    EXPECT_LT(Dist(a->Noeuds().Items()[size_t(i)], P0), 0.1 * L + 0.05);
}

TEST(AutresPlans, BattenPlanIgnoresOtherKindsAndFinishingPlanIgnoresNullSeams) {
  SailZone z;
  auto c = z.Couture(0.4f);
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 1);
  EXPECT_EQ(Dernier(M).NbEnfants(), 0);
  // The mesh for plan 1 is now cached. Dropping it makes the next call build for plan 7 instead of
  // possibly reusing the empty result.
  c->invaliderRepresentation3dCouture();
  couture_ops::calculer_Maillage_couture(*c, M, 7);
  EXPECT_EQ(Dernier(M).NbEnfants(), 0);
}

// ---- Battens, slides and tell-tales

TEST(Lattes, TubeHasAtMost25RingsOfSevenNodesAndFlatSection) {
  SailZone z(1);
  auto c = z.Couture(0.5f, H_Batten);
  c->f_rayonLatte = 0.01f;
  t_polygone_3d P;
  // Gets the polyline that the tube follows; its point count is what the expected ring count is
  // worked out from.
  couture_ops::FillPolyLatteOrElemLongueurReelle(*c, P, nullptr, 0, 0);
  const int32_t n = P.Count();
  ASSERT_GT(n, 1);
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 1);
  t_3dFilaire* tube = Filaire(Dernier(M).Enfant(0));
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(tube->f_genre, "Batten");
  // The integer division thins long polylines: 60 points give a step of 3, while fewer than 25
  // points give a step of 1 and keep them all.
  const int32_t pas = n / 25 + 1;
  int32_t anneaux = 0;
  // The last point gets a ring even when it falls off the step. With 60 points that is 20 rings at
  // 0, 3 to 57, and one more at 59.
  for (int32_t i = 0; i < n; ++i)
    if (i % pas == 0 || i == n - 1) ++anneaux;
  // The extra end ring can pass the limit: 74 points with step 3 give 25 rings and the last point
  // a 26th, which the cap removes.
  anneaux = std::min(anneaux, 25);
  EXPECT_EQ(tube->Noeuds().Count(), anneaux * 7);
  // There is one line around each ring, plus seven running along the tube.
  EXPECT_EQ(tube->Mailles().Count(), anneaux + 7);
  // First ring: 2 r across, r / 2 along the normal, seventh node on the first.
  const auto& N = tube->Noeuds().Items();
  // Nodes 0 and 3 lie on opposite sides of the section, so their distance is twice the radius
  // 0.01.
  EXPECT_NEAR(Dist(N[0], N[3]), 0.02, 1e-5);
  EXPECT_NEAR(Dist(N[0], N[6]), 0.0, 1e-6);
  EXPECT_EQ(Dernier(M).f_couleur, c->f_couleurMaillage);
}

TEST(Lattes, SlideAndTellTalesAreNamedCubes) {
  SailZone z(1);
  auto s = z.Couture(0.5f, H_Slide);
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*s, M, 1);
  ASSERT_EQ(Dernier(M).NbEnfants(), 1);
  EXPECT_EQ(Dernier(M).Enfant(0)->f_genre, "Slide");
  EXPECT_EQ(Dernier(M).Enfant(0)->f_identificateur, "Slide_0");

  auto t = z.Couture(0.5f, H_Penon);
  // The count sets the number of cubes, whose names end in 1 to 3, not 0 to 2.
  t->f_NbPenons = 3;
  t->f_DistPremierPenon = 0.1f;
  t->f_espacementPenons = 0.1f;
  // The plan changes from 1 to 7 without an invalidation because t is another seam with its own
  // cache.
  couture_ops::calculer_Maillage_couture(*t, M, 7);
  ASSERT_EQ(Dernier(M).NbEnfants(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Dernier(M).Enfant(i)->f_genre, "TellTale");
    EXPECT_EQ(Dernier(M).Enfant(i)->f_identificateur, "TellTale_0_" + std::to_string(i + 1));
  }
}

// ---- Windows

struct CasFenetre {
  // Goes into f_NbPenons, which a window reads as its shape selector and not as a number of
  // tell-tales.
  int16_t forme;
  float hauteur;
  int32_t nbEnfants;
};

TEST(Fenetres, ShapeFollowsTheSelector) {
  // Shape 2 is given no height and still draws, so its size comes from the width alone. Shape 3
  // adds two children, and shape 4 leaves the composite empty.
  for (const CasFenetre cas : {CasFenetre{0, 0.1f, 1}, CasFenetre{2, 0.0f, 1}, CasFenetre{3, 0.1f, 2},
                               CasFenetre{4, 0.1f, 0}}) {
    SailZone z(7);
    auto c = z.Couture(0.5f, H_Fenetre);
    c->f_NbPenons = cas.forme;
    c->f_PositionFenetre = 0.2f;
    c->f_LargeurFenetre = 0.2f;
    c->f_HauteurFenetre = cas.hauteur;
    t_elt3d_complexe M;
    couture_ops::calculer_Maillage_couture(*c, M, 7);
    ASSERT_EQ(Dernier(M).NbEnfants(), cas.nbEnfants) << "shape " << cas.forme;
    if (cas.forme == 0) {
      t_3dFilaire* f = Filaire(Dernier(M).Enfant(0));
      EXPECT_EQ(f->Noeuds().Count(), 22);
      EXPECT_EQ(f->Mailles().Count(), 2);
      EXPECT_GT(f->facettes().Count(), 0);
    }
    if (cas.forme == 2) {
      t_3dFilaire* f = Filaire(Dernier(M).Enfant(0));
      EXPECT_EQ(f->f_genre, "Window");
      ASSERT_EQ(f->Noeuds().Count(), 101);
      // The 101 nodes make 100 steps around the closed outline, so node 50 is half a turn from
      // node 0 and their distance is the diameter, equal to the width 0.2.
      EXPECT_NEAR(Dist(f->Noeuds().Items()[0], f->Noeuds().Items()[50]), 0.2, 0.01);
    }
  }
}

TEST(Fenetres, WindowBeyondTheSeamDrawsNothing) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_Fenetre);
  // The position lies far past the end of the seam; the call still appends a composite, but an
  // empty one.
  c->f_PositionFenetre = 1000;
  c->f_LargeurFenetre = 0.2f;
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 7);
  EXPECT_EQ(Dernier(M).NbEnfants(), 0);
}

// ---- Printed text

class DateTest : public DateTextService {
public:
  // The arguments come as year, month, day, and the text puts the day first without padding. That
  // makes it easy to tell from the built-in year-first form.
  std::string dateCourte(int a, int m, int j) override {
    return std::to_string(j) + "/" + std::to_string(m) + "/" + std::to_string(a);
  }
};

// The value counts days from 1899-12-30. A fixed clock keeps the expected date texts independent
// of the day the test runs.
double HorlogeFixe() { return 45000.0; }  // 2023-03-15

TEST(TexteImprime, ContentCodesAndPositionBeyondTheSeam) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_PrintedText);
  // The properties may be missing on a new seam, and the code below dereferences them.
  if (!c->f_printedTextProperties) c->f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  c->f_printedTextProperties->f_PrintedTextCustom = "ABC";
  EXPECT_EQ(TexteImprimeCouture(*c), "ABC");
  c->f_printedTextProperties->f_PrintedTextContentType = 1;
  // Content type 1 keeps what follows the last backslash, with the extension and the space intact.
  z.sail.voile->f_filename = "C:\\SAILS\\main\\GV 12.trm";
  EXPECT_EQ(TexteImprimeCouture(*c), "GV 12.trm");
  c->f_printedTextProperties->f_PrintedTextContentType = 2;
  SetHorlogeAffichageCouture(&HorlogeFixe);
  EXPECT_EQ(TexteImprimeCouture(*c), "2023-03-15");
  DateTest format;
  // The service is installed globally by address and format is a local, so it has to be removed
  // again before the test ends.
  setDateTextService(&format);
  EXPECT_EQ(TexteImprimeCouture(*c), "15/3/2023");
  setDateTextService(nullptr);
  // Removes the fixed clock, which would otherwise stay in force for tests that run later in the
  // same process.
  SetHorlogeAffichageCouture(nullptr);
  // A content type without a rule gives an empty text, not an error.
  c->f_printedTextProperties->f_PrintedTextContentType = 5;
  EXPECT_EQ(TexteImprimeCouture(*c), "");

  c->f_printedTextProperties->f_PrintedTextContentType = 0;
  c->f_printedTextProperties->f_PrintedTextPosition = 0.1f;
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 7);
  // One wire element per stroke of the text's stroke font.
  t_liste_polygone_2d traits;
  // The strokes are made again with the same text, alignment and height, so they match the mesh's
  // children in number and order.
  ConvertirTexteEnPolygones2D(traits, "ABC", c->f_printedTextProperties->f_PrintedTextAlign,
                              c->f_printedTextProperties->f_PrintedTextHeight, 0);
  ASSERT_GT(traits.Count(), 0);
  ASSERT_EQ(Dernier(M).NbEnfants(), traits.Count());
  for (int32_t t = 0; t < traits.Count(); ++t)
    EXPECT_EQ(Filaire(Dernier(M).Enfant(t))->Noeuds().Count(), traits.get_element(t)->Count()) << t;
  // The earlier mesh is cached and the position is changed by a plain field write, so without this
  // call the old text would be drawn again.
  c->invaliderRepresentation3dCouture();
  c->f_printedTextProperties->f_PrintedTextPosition = 1000;
  couture_ops::calculer_Maillage_couture(*c, M, 7);
  EXPECT_EQ(Dernier(M).NbEnfants(), 0);
}

// ---- Fibre plan

TEST(PlanFibres, WebbingBandSidesLieHalfTheOverlapAwayAndOutlineSharesItsEnds) {
  SailZone z(3);
  auto c = z.Couture(0.5f, H_Sangle);
  c->f_recouvrement = 0.05f;
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 3);
  t_elt3d_complexe& m = Dernier(M);
  ASSERT_EQ(m.NbEnfants(), 2);
  t_3dFilaire* bande = Filaire(m.Enfant(0));
  const auto& N = bande->Noeuds().Items();
  ASSERT_GE(N.size(), 4u);
  // The band stores its nodes in pairs, one per side, hence the step of 2. The pair distance is
  // the full overlap 0.05, half of it on either side of the seam.
  for (size_t i = 0; i + 1 < N.size(); i += 2) EXPECT_NEAR(Dist(N[i], N[i + 1]), 0.05, 1e-4);
  t_3dFilaire* contour = Filaire(m.Enfant(1));
  const auto& L = contour->Mailles();
  ASSERT_EQ(L.Count(), 2);
  const auto& n = contour->Noeuds().Items();
  // The outline has two lines that index one shared node table. Comparing their first and last
  // nodes shows that the sides meet at both ends.
  const int32_t c0 = L.GET_count(0), c1 = L.GET_count(1);
  EXPECT_EQ(n[size_t(L.GET_valeur(0, 0))], n[size_t(L.GET_valeur(1, 0))]);
  EXPECT_EQ(n[size_t(L.GET_valeur(0, c0 - 1))], n[size_t(L.GET_valeur(1, c1 - 1))]);
}

TEST(PlanFibres, PassesOnlyDrawTheSeamInsideTheOutline) {
  SailZone z(3);
  auto c = z.Couture(0.5f);
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_couture(*c, M, 3);
  // The outline may cut the seam into several pieces, so the test asks for at least one and not
  // for a fixed count.
  EXPECT_GE(Dernier(M).NbEnfants(), 1);
}

// ---- Reef lines

TEST(Ris, EyeletsWithoutRecordsFirstLastThenIntermediate) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_Ris);
  // Without offsets the two end eyelets fall exactly on the ends of the line, and the spacing in
  // between is a plain division of its length.
  c->f_OffsetOeilletExtremitesRisLat = 0;
  c->f_OffsetOeilletExtremitesRis2Lat = 0;
  auto P = couture_ops::get_polygone_3d_latte(*c);
  ASSERT_GT(P->Count(), 1);
  const double D = P->longueur_dev();
  // The list order is first, last, then the ones between. Four eyelets make three gaps, so entries
  // 2 and 3 lie at D / 3 and 2D / 3.
  for (int N : {1, 2, 4}) {
    c->f_NbOeilletsRis = int16_t(N);
    t_liste_vect3 l;
    couture_ops::FillReefEyeletsList(*c, l, false);
    ASSERT_EQ(l.Count(), N);
    EXPECT_LT(Dist(l.Items()[0], P->Items().front()), 1e-3);
    if (N >= 2) {
      EXPECT_LT(Dist(l.Items()[1], P->Items().back()), 1e-3);
    }
    if (N == 4) {
      EXPECT_NEAR(Dist(l.Items()[2], P->Items().front()), D / 3, 5e-3);
      EXPECT_NEAR(Dist(l.Items()[3], P->Items().front()), 2 * D / 3, 5e-3);
    }
  }
}

TEST(Ris, ExplicitEyeletFromTheEndLiesAtThreeQuarters) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_Ris);
  c->f_NbOeilletsRis = 1;
  // Comes before the list is dereferenced further down, where the eyelet record is added.
  c->CheckListeReefEyeletProp(true);
  auto r = std::make_unique<t_reefEyeletProp>();
  r->f_position = 0.25f;
  r->f_positionValueIsRelative = true;
  // The quarter is measured from the end, so from the start the eyelet lies at 1 - 0.25 = 0.75 of
  // the length.
  r->f_positionRefIsStart = false;
  c->f_listeReefEyeletProp->ajouter(std::move(r));
  auto P = couture_ops::get_polygone_3d_latte(*c);
  t_liste_vect3 l;
  couture_ops::FillReefEyeletsList(*c, l, false);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_NEAR(Dist(l.Items()[0], P->Items().front()), 0.75 * P->longueur_dev(), 5e-3);
}

TEST(Ris, AreaRatioOfAMidHeightReefAndBadPolylines) {
  SailZone z;
  auto c = z.Couture(0.5f, H_Ris);
  float ratio = -1;
  ASSERT_TRUE(couture_ops::CalculerRatioSurfacesRis(*c, ratio));
  EXPECT_GT(ratio, 0.05f);
  EXPECT_LT(ratio, 0.95f);
  // One point is no line that could split the zone. The call must return false and also overwrite
  // the earlier ratio with 0.
  c->polygone2d_projection().EditValues([](std::vector<t_vect2>& points) { points.resize(1); });
  EXPECT_FALSE(couture_ops::CalculerRatioSurfacesRis(*c, ratio));
  EXPECT_EQ(ratio, 0.0f);
}


TEST(Ris, DoubleMarksAroundTheFirstEyeletAreHeldInsideTheLine) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_Ris);
  c->f_NbOeilletsRis = 1;
  c->f_OffsetOeilletExtremitesRisLat = 0.005f;
  auto P = couture_ops::get_polygone_3d_latte(*c);
  t_liste_vect3 l;
  // The marks are centred on the eyelet at 0.005 and 0.02 apart, so at 0.015 and -0.005. The
  // second falls before the line and is held 0.001 inside it.
  couture_ops::FillReefEyeletPosListPourMarquage(*c, l, 0.02f, true);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_NEAR(Dist(l.Items()[0], P->Items().front()), 0.015, 1e-4);
  EXPECT_NEAR(Dist(l.Items()[1], P->Items().front()), 0.001, 1e-4);
}

TEST(Ris, ReefMarksHaveFivePointsFromInsideTheOutline) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_Ris);
  // Two eyelets fill both lists, one for each end; the mark length 0.1 is the distance from first
  // to fifth point.
  c->f_NbOeilletsRis = 2;
  t_liste_vect3 m1, m2;
  couture_ops::FillReefMarksPosPourMarquage(*c, m1, m2, 0.1f);
  ASSERT_EQ(m1.Count(), 5);
  ASSERT_EQ(m2.Count(), 5);
  EXPECT_NEAR(Dist(m1.Items()[0], m1.Items()[4]), 0.1, 1e-3);
  EXPECT_NEAR(Dist(m2.Items()[0], m2.Items()[4]), 0.1, 1e-3);
  // An offset line far outside the sail meets no outline: no point.
  c->f_OffsetOeilletExtremitesRisVert = 1000;
  // Fresh lists are needed here, as m1 and m2 already hold the points of the first call.
  t_liste_vect3 m3, m4;
  c->f_NbOeilletsRis = 1;
  couture_ops::FillReefMarksPosPourMarquage(*c, m3, m4, 0.1f);
  EXPECT_EQ(m3.Count(), 0);
}

TEST(Ris, EmptyEyeletLineIsPaddedWithTheOrigin) {
  SailZone z(7);
  auto c = z.Couture(0.5f, H_Ris);
  c->f_NbOeilletsRis = 3;
  // A computed length of 0 leaves no line to place eyelets on. The list still gets three entries,
  // so its size goes on matching the eyelet count.
  c->f_LongueurElemCalculee = 0;
  t_liste_vect3 l;
  couture_ops::FillReefEyeletsList(*c, l, false);
  EXPECT_EQ(l.Count(), 3);
}

TEST(RecoveryPatch, SelectorGivesCubeThenOutlineThenRays) {
  for (int16_t mode : {1, 2, 3}) {
    SailZone z(7);
    auto c = z.Couture(0.5f, H_RecoveryPatch);
    // f_NbPenons serves as the mode selector for this seam type: 1 gives the cube alone, 2 and 3
    // add a wire.
    c->f_NbPenons = mode;
    c->f_DistPremierPenon = 0.5f;
    c->f_espacementPenons = 0.1f;
    c->f_rayonLatte = 0.01f;
    t_elt3d_complexe M;
    couture_ops::calculer_Maillage_couture(*c, M, 7);
    t_elt3d_complexe& m = Dernier(M);
    ASSERT_EQ(m.NbEnfants(), mode == 1 ? 1 : 2) << mode;
    EXPECT_EQ(m.Enfant(0)->f_genre, "RecoveryPatch");
    if (mode >= 2) {
      t_3dFilaire* f = Filaire(m.Enfant(1));
      // Mode 3 has 64 more lines than the single one of mode 2; they share one wire element
      // instead of being children of their own.
      EXPECT_EQ(f->Mailles().Count(), mode == 2 ? 1 : 65) << mode;
    }
  }
}

TEST(PolyDecales, ZeroWidthCopiesAndStraightLineOffsetsByHalfTheWidth) {
  // P is the line, N has one normal per point of P, O is the outline, and A and B receive the two
  // offset lines.
  t_polygone_3d P, N, O, A, B;
  for (int i = 0; i <= 10; ++i) {
    P.ajouter({0.1f * i, 0, 0});
    N.ajouter({0, 0, 1});
  }
  // The rectangle reaches 1 past both ends of the line, so no outline edge passes through the ends
  // and the offsets stay purely sideways.
  O.AssignValues({{-1, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-1, 1, 0}});
  CalculerPolyDecales(P, N, O, A, B, 0);
  EXPECT_EQ(A.Items(), P.Items());
  EXPECT_EQ(B.Items(), P.Items());
  // New outputs are used so that the points of the zero-width call cannot mix with these.
  t_polygone_3d A2, B2;
  CalculerPolyDecales(P, N, O, A2, B2, 0.05f);
  ASSERT_EQ(A2.Count(), 11);
  for (int i = 0; i <= 10; ++i) {
    // The width 0.05 is the distance between A and B, so either line lies 0.025 from P.
    EXPECT_NEAR(Dist(A2.Items()[size_t(i)], P.Items()[size_t(i)]), 0.025, 1e-6);
    EXPECT_NEAR(Dist(B2.Items()[size_t(i)], P.Items()[size_t(i)]), 0.025, 1e-6);
  }
}

TEST(PolyDecales, EndsSlideOntoAnObliqueOutlineEdge) {
  t_polygone_3d P, N, O, A, B;
  for (int i = 0; i <= 10; ++i) {
    P.ajouter({0.1f * i, 0, 0});
    N.ajouter({0, 0, 1});
  }
  // An edge through the first point at 45 degrees.
  O.AssignValues({{-1, -1, 0}, {1, 1, 0}, {3, 1, 0}, {3, -1, 0}});
  // The first point (0, 0) lies on the edge from (-1, -1) to (1, 1). A plain sideways offset would
  // keep x = 0; ending on the edge needs x equal to y.
  CalculerPolyDecales(P, N, O, A, B, 0.05f);
  ASSERT_GE(A.Count(), 2);
  // Both offset ends lie on the line y = x.
  EXPECT_NEAR(A.Items()[0][0], A.Items()[0][1], 1e-5);
  EXPECT_NEAR(B.Items()[0][0], B.Items()[0][1], 1e-5);
}

TEST(Liste, EveryListedSeamAddsItsComposite) {
  SailZone z;
  t_liste_coutures liste;
  liste.ajouter(z.Couture(0.3f));
  liste.ajouter(z.Couture(0.6f));
  t_elt3d_complexe M;
  couture_ops::calculer_Maillage_coutures(liste, M, 0);
  // One composite per seam, not one shared by the list.
  EXPECT_EQ(M.NbEnfants(), 2);
}

}  // namespace couture_affichage_test
