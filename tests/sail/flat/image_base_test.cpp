/*
 * Pins down the behaviour of t_ImageBase, an ordered list of points with a position, a type and a
 * mode, from which outline measures are derived. Each test builds its own panel, by remplir,
 * rectangle2x1 or Ajoute, changes it, then reads back points, measures or stored indices. Two
 * kinds of state tie the methods together: the cached area, which point edits must invalidate, and
 * the fields holding point indices, which must follow when duplicates are merged. Verifi is the
 * step that brings types, modes and the two point counts into agreement after raw edits.
 */
#include "sail/flat/image_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_base_fixtures.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace image_base_test {

using flat_test::PointTM;
using flat_test::rectangle2x1;
using flat_test::remplir;

namespace {

// Used as a quarter turn, kPi / 2, whose sine and cosine are not exact in float, so results after
// a turn are compared within kTol. Values merely stored and read back are compared exactly.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTol = 1e-5f;

// Keeps the points in list order and leaves out positions, so a whole panel's types and modes can
// be compared in one assertion.
std::vector<std::pair<int32_t, int32_t>> typesModes(const t_ImageBase& p) {
  std::vector<std::pair<int32_t, int32_t>> r;
  for (const t_pointSordi& q : p.Points()) r.emplace_back(q.Tipe, q.Mode);
  return r;
}

// Mode is fixed at 1; the fields not assigned here keep what t_pointSordi's own construction gives
// them.
t_pointSordi pointXY(float x, float y, int32_t tipe) {
  t_pointSordi p;
  p.X = x;
  p.Y = y;
  p.Tipe = tipe;
  p.Mode = 1;
  return p;
}

}  // namespace

TEST(t_ImageBase, CreateGivesTheDefaults) {
  auto p = t_ImageBase::create();
  EXPECT_EQ(p->Count(), 0);
  EXPECT_FALSE(p->f_placee);
  EXPECT_EQ(p->f_nplacee, 0);
  EXPECT_EQ(p->f_nplaceeSym, 0);
  EXPECT_EQ(p->f_ftype, 5);
  EXPECT_EQ(p->f_editeur, nullptr);
  EXPECT_FALSE(p->f_aff_num);
  EXPECT_TRUE(p->f_aff_pts);
  EXPECT_FALSE(p->f_affLayersIDs);
  EXPECT_EQ(p->f_ind_pt_select.Count(), 0);
  EXPECT_EQ(p->f_Surface, 0);
  EXPECT_FALSE(p->f_surface_ok);
  EXPECT_EQ(p->f_Ldev, 0);
  EXPECT_FALSE(p->f_Ldev_ok);
  EXPECT_EQ(p->f_points_coutures, (t_indice_points_coutures{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p->f_origine_RepVoile, (t_vect2{0, 0}));
  EXPECT_EQ(p->f_angle_RepVoile, 0);
  EXPECT_EQ(p->f_identificateur, "");
  EXPECT_EQ(p->f_alias, "");
  // For index fields -1 means none, since 0 is a valid point index.
  EXPECT_EQ(p->f_numero, -1);
  // The grain runs by default from point 0 to point 1; the second pair is unset. These indices
  // exist before any point does, so grain queries have to cope with an empty panel.
  EXPECT_EQ(p->f_idDroitFil1, 0);
  EXPECT_EQ(p->f_idDroitFil2, 1);
  EXPECT_EQ(p->f_idDroitFil3, -1);
  EXPECT_EQ(p->f_idDroitFil4, -1);
  EXPECT_EQ(p->f_OffsetAngleDroitFil, 0);
  // The concatenation equals "" only if all three strings are empty, so one check covers them.
  EXPECT_EQ(p->f_prefixe + p->f_suffixe + p->f_racine, "");
  EXPECT_EQ(p->f_quantiteAPlacer, 1);
  EXPECT_EQ(p->f_quantiteSymAPlacer, 0);
  EXPECT_EQ(p->f_matiere + p->f_LargeurTissu + p->f_RefTissu, "");
  EXPECT_EQ(p->f_marquage, t_marquage{});
  EXPECT_EQ(p->f_indicePosMarquage, -1);
  EXPECT_EQ(p->f_indiceDirMarquage, -1);
  EXPECT_TRUE(p->f_MarquageOk);
  EXPECT_EQ(p->f_indicePosMarquage2, -1);
  EXPECT_EQ(p->f_indiceDirMarquage2, -1);
  EXPECT_TRUE(p->f_Marquage2Ok);
  EXPECT_FALSE(p->f_IsPatch);
  EXPECT_FALSE(p->f_PanneauZoneRefendue);
  EXPECT_EQ(p->f_RefZoneRefendue, nullptr);
  EXPECT_EQ(p->f_DoubleRecouLongueur, -1);
  EXPECT_EQ(p->f_DoubleRecouLargeur, 0);
  EXPECT_EQ(p->f_DoubleRecou2Longueur, -1);
  EXPECT_EQ(p->f_DoubleRecou2Largeur, 0);
  for (float v : {p->f_TakeUpValue_Bas_StartPt, p->f_TakeUpDistance_Bas_StartPt,
                  p->f_TakeUpValue_Haut_StartPt, p->f_TakeUpDistance_Haut_StartPt,
                  p->f_TakeUpValue_Bas_EndPt, p->f_TakeUpDistance_Bas_EndPt,
                  p->f_TakeUpValue_Haut_EndPt, p->f_TakeUpDistance_Haut_EndPt,
                  p->f_TakeUpRecouIni_Bas, p->f_TakeUpRecouIni_Haut})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(p->f_unite, 10);
  EXPECT_EQ(p->f_NpointsContour, 0);
  EXPECT_EQ(p->f_NpointsInterne, 0);
  EXPECT_EQ(p->f_liste_ecriture.Count(), 0);
}

// ---- Point access ----

TEST(t_ImageBase, AddedPointsCarryTheirFieldsAndTheDefaultGrey) {
  // The argument order is type, mode, x, y, whereas t_pointSordi itself starts with x, y, then
  // type, mode. The short forms leave widths and densities at 0 and the names they don't take
  // empty.
  t_ImageBase p;
  p.Ajoute(1, 4, 1.5f, 2.5f);
  p.AjouteAvecLayer(3, 5, 3, 4, "Couche");
  // Names are cut to 255 characters. 300 goes well past the limit and 256 passes it by just one,
  // so a cut that is off by one shows up.
  p.AjouteDetaille(4, 1, 5, 6, std::string(300, 'a'), std::string(256, 'b'), 0.5f, 1.5f, 2.5f,
                   {1, 2, 3});
  ASSERT_EQ(p.Count(), 3);
  const t_pointSordi a = p.get_element(0);
  EXPECT_EQ(a, (t_pointSordi{1.5f, 2.5f, 1, 4, "", "", 0, 0, 0, {100, 100, 100}}));
  const t_pointSordi b = p.get_element(1);
  EXPECT_EQ(b, (t_pointSordi{3, 4, 3, 5, "Couche", "", 0, 0, 0, {100, 100, 100}}));
  const t_pointSordi c = p.get_element(2);
  EXPECT_EQ(c.LayerIdent, std::string(255, 'a'));
  EXPECT_EQ(c.ElemIdent, std::string(255, 'b'));
  EXPECT_EQ(c.Width, 0.5f);
  EXPECT_EQ(c.DensiteAv, 1.5f);
  EXPECT_EQ(c.DensiteAp, 2.5f);
  EXPECT_EQ(c.Couleur, (t_coulRGB{1, 2, 3}));
  EXPECT_EQ(p.get_pointXY(2), (t_vect2{5, 6}));
  EXPECT_EQ(p.pointXY(0), (t_vect2{1.5f, 2.5f}));
}

TEST(t_ImageBase, PointEditsSetOneFieldAndSetPastTheEndAppends) {
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}});
  p.set_X(0, 7);
  p.set_Y(0, 8);
  p.set_XY(1, {3, 4});
  p.set_tipe(1, 3);
  p.set_mode(1, 5);
  EXPECT_EQ(p.get_pointXY(0), (t_vect2{7, 8}));
  EXPECT_EQ(p.get_element(1).Tipe, 3);
  EXPECT_EQ(p.get_element(1).Mode, 5);
  EXPECT_EQ(p.get_pointXY(1), (t_vect2{3, 4}));

  t_pointSordi q{9, 9, 4, 1, "L", "E", 0, 0, 0, {1, 1, 1}};
  p.set_element(0, q);
  EXPECT_EQ(p.get_element(0), q);
  // An index equal to Count() appends, while reading at that index throws, as get_element(3) on
  // three points does below.
  p.set_element(p.Count(), q);
  ASSERT_EQ(p.Count(), 3);
  EXPECT_EQ(p.get_element(2), q);

  // Insertion pushes the later points up: the list becomes (9,9), (5,5), (3,4), (9,9), and
  // deleting the first then brings (5,5) to index 0.
  p.Insere(1, pointXY(5, 5, 7));
  EXPECT_EQ(p.get_pointXY(1), (t_vect2{5, 5}));
  EXPECT_EQ(p.get_pointXY(2), (t_vect2{3, 4}));
  p.Supprime(0);
  EXPECT_EQ(p.Count(), 3);
  EXPECT_EQ(p.get_pointXY(0), (t_vect2{5, 5}));
  EXPECT_THROW(p.get_element(3), EListError);
  EXPECT_THROW(p.get_element(-1), EListError);
  EXPECT_THROW(p.set_X(-1, 0), EListError);
}

// Adding, moving, scaling or removing points makes the next area request recompute.
TEST(t_ImageBase, EveryPointChangeClearsTheAreaCache) {
  // The lambdas capture nothing, so they convert to plain function pointers and the cases can sit
  // in a simple array.
  struct Cas {
    const char* nom;
    void (*changer)(t_ImageBase&);
  };
  // Every change here has to alter the area, otherwise a stale 2 could not be told from a fresh
  // one. Scaling both axes by 2, for example, gives 8, and scaling x alone gives 4.
  const Cas cas[] = {
      {"ChangeEchelleXY", [](t_ImageBase& p) { p.ChangeEchelleXY(2); }},
      {"ChangeEchelle", [](t_ImageBase& p) { p.ChangeEchelle('X', 2); }},
      {"set_XY", [](t_ImageBase& p) { p.set_XY(2, {2, 4}); }},
      {"set_X", [](t_ImageBase& p) { p.set_X(2, 4); }},
      {"set_Y", [](t_ImageBase& p) { p.set_Y(2, 4); }},
      {"set_tipe", [](t_ImageBase& p) { p.set_tipe(2, 3); }},
      {"set_element", [](t_ImageBase& p) { p.set_element(2, pointXY(2, 4, 1)); }},
      {"Supprime", [](t_ImageBase& p) { p.Supprime(2); }},
      {"Insere", [](t_ImageBase& p) { p.Insere(2, pointXY(3, 4, 1)); }},
      {"Ajoute", [](t_ImageBase& p) { p.Supprime(4); p.Ajoute(1, 1, 5, 5); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    t_ImageBase p;
    rectangle2x1(p);
    // This first request fills the cache. Without it the change would meet an area not yet
    // computed, and the checks below would show nothing about invalidation.
    ASSERT_FLOAT_EQ(p.Surface(), 2);
    c.changer(p);
    // CalcSurface gives the reference value for the points as they now stand; the second check
    // confirms that the area did move away from 2.
    EXPECT_FLOAT_EQ(p.Surface(), p.CalcSurface());
    EXPECT_NE(p.Surface(), 2);
  }
}

TEST(t_ImageBase, VerifiClearsTheAreaCache) {
  t_ImageBase p;
  rectangle2x1(p);
  // A first point of type 5 still counts in the outline until Verifi runs, so the area is 2 again
  // and is cached before the call under test.
  p.set_tipe(0, 5);
  ASSERT_FLOAT_EQ(p.Surface(), 2);
  p.Verifi();  // the first point becomes a mark: no outline run is left
  EXPECT_EQ(p.get_element(0).Tipe, 4);
  EXPECT_EQ(p.Surface(), 0);
}

// ---- Normalisation ----

TEST(t_ImageBase, VerifiNormalisesTypesAndModesAndCounts) {
  using TM = std::vector<std::pair<int32_t, int32_t>>;
  struct Cas {
    TM avant;
    TM apres;
    int32_t contour;
    int32_t interne;
  };
  // A run of type 3 ends with mode 5 on its last point. A point followed by type 5 or 6 gets mode
  // 4, and a stale mode 4 or 5 goes back to 1, so {1,4},{1,1} becomes {1,1},{1,1}. Type 6 does not
  // break a run: in 3, 6, 3 only the last 3 gets mode 5. A leading type 5 has no point before it
  // and becomes type 4, counted as internal. Points of type 5 or 6 enter neither count.
  const Cas cas[] = {
      {{{1, 4}, {1, 1}, {3, 1}, {3, 1}}, {{1, 1}, {1, 1}, {3, 1}, {3, 5}}, 2, 2},
      {{{1, 1}, {5, 1}, {1, 1}}, {{1, 4}, {5, 1}, {1, 1}}, 2, 0},
      {{{3, 5}, {3, 5}}, {{3, 1}, {3, 5}}, 0, 2},
      {{{5, 1}, {1, 1}}, {{4, 1}, {1, 1}}, 1, 1},
      {{{1, 5}, {1, 1}, {1, 4}}, {{1, 1}, {1, 1}, {1, 1}}, 3, 0},
      {{{1, 1}, {3, 1}, {6, 4}, {3, 1}, {4, 1}}, {{1, 1}, {3, 4}, {6, 1}, {3, 5}, {4, 1}}, 1, 3},
      {{{2, 1}, {7, 1}, {8, 5}, {9, 1}}, {{2, 1}, {7, 1}, {8, 5}, {9, 1}}, 1, 2},
      {{}, {}, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(::testing::PrintToString(c.avant));
    t_ImageBase p;
    for (const auto& [t, m] : c.avant) p.Ajoute(t, m, 0, 0);
    // Wrong counts are planted so that Verifi must overwrite them rather than add to them; on the
    // empty panel both must still drop to 0.
    p.f_NpointsContour = 99;
    p.f_NpointsInterne = 99;
    p.Verifi();
    EXPECT_EQ(typesModes(p), c.apres);
    EXPECT_EQ(p.NpointsContour(), c.contour);
    EXPECT_EQ(p.NpointsInterne(), c.interne);
  }
}

// ---- Measures ----

TEST(t_ImageBase, AreaAndCentreOfAClosedTriangle) {
  // The centre is the plain mean of the outline points, with the closing point counted again: x is
  // (0 + 1 + 0 + 0) / 4 = 0.25, not the 1/3 of the triangle's centroid.
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(p.Surface(), 0.5f);
  EXPECT_TRUE(p.f_surface_ok);
  EXPECT_NEAR(p.centre()[0], 0.25f, kTol);
  EXPECT_NEAR(p.centre()[1], 0.25f, kTol);
  EXPECT_EQ(p.DerPtContour(), 3);

  t_ImageBase q;
  // The interior point at (9,9) must stay out of each measure; averaged in, it would move the
  // centre to (2, 2).
  remplir(q, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}, {1, 1, 0, 0}, {3, 5, 9, 9}});
  EXPECT_FLOAT_EQ(q.Surface(), 0.5f);
  EXPECT_NEAR(q.centre()[0], 0.25f, kTol);
  EXPECT_NEAR(q.centre()[1], 0.25f, kTol);
  EXPECT_EQ(q.DerPtContour(), 3);
}

TEST(t_ImageBase, DerPtContourAndBarycentre) {
  // The result is 0 both for no point and for a single one, so a caller has to look at Count() to
  // tell them apart.
  t_ImageBase vide;
  EXPECT_EQ(vide.DerPtContour(), 0);
  t_ImageBase un;
  remplir(un, {{1, 1, 3, 4}});
  EXPECT_EQ(un.DerPtContour(), 0);
  t_ImageBase carre;
  // Types 1, 2 and 5 all belong to the outline, so the last index is 4. The barycentre is not a
  // mean over all five points: that would count the closing corner twice and give 2 / 5 = 0.4.
  remplir(carre, {{1, 1, 0, 0}, {2, 1, 1, 0}, {5, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 0, 0}});
  EXPECT_EQ(carre.DerPtContour(), 4);
  EXPECT_NEAR(carre.Barycentre()[0], 0.5f, kTol);
  EXPECT_NEAR(carre.Barycentre()[1], 0.5f, kTol);
}

TEST(t_ImageBase, GrainWidthsOfTheRectangle) {
  t_ImageBase p;
  rectangle2x1(p);
  // The width is measured across the grain. Edge 0 → 1 lies along x, so this is the height, 1,
  // while MaxLargeur gives the diagonal, √(2² + 1²).
  EXPECT_NEAR(p.LargeurDroitFil(), 1, kTol);
  EXPECT_NEAR(p.MaxLargeur(), std::sqrt(5.0f), kTol);
  EXPECT_NEAR(p.LargeurPourRadial(), 2.394427f, kTol);
  // The offset is added to the direction of the grain edge and stays in force for the rest of the
  // test: (1,0) becomes (0,1), so the width is now taken along x and is 2.
  p.f_OffsetAngleDroitFil = kPi / 2;
  EXPECT_NEAR(p.LargeurDroitFil(), 2, kTol);
  const t_vect2 v = p.GetVecDroitFil_WithIndices(0, 1);
  EXPECT_NEAR(v[0], 0, kTol);
  EXPECT_NEAR(v[1], 1, kTol);
  // Across the turned edge 1 → 2, that is along y.
  EXPECT_NEAR(p.LargeurDroitFil_WithIndices(1, 2), 1, kTol);
}

TEST(t_ImageBase, CalculUniteFitsTheExtentsIn16Bits) {
  struct Cas {
    float a, b;
    int32_t unite;
  };
  // The unit follows the span, not the largest coordinate: -1 to 2 spans 3 and still fits with
  // unit 1, 0 to 3.276 needs 2, and -10 to 10 spans 20 and needs 7. Small panels stay at 1.
  const Cas cas[] = {{-10, 10, 7}, {-1, 2, 1}, {0, 3.276f, 2}, {0, 0.5f, 1}};
  for (const auto& c : cas) {
    t_ImageBase p;
    remplir(p, {{1, 1, c.a, c.a}, {1, 1, c.b, c.b}});
    p.Calcul_Unite();
    EXPECT_EQ(p.unite(), c.unite) << c.a << " " << c.b;
  }
}

TEST(t_ImageBase, RepereLaizeToRepereVoileTurnsThenMoves) {
  t_ImageBase p;
  p.f_angle_RepVoile = kPi / 2;
  p.f_origine_RepVoile = {1, 2};
  // The order matters: turning (1,0) gives (0,1), and adding the origin (1,2) gives (1,3). Moving
  // first would give (2,2), then (-2,2).
  const t_vect2 q = p.RepereLaizeToRepereVoile({1, 0});
  EXPECT_NEAR(q[0], 1, kTol);
  EXPECT_NEAR(q[1], 3, kTol);
}

TEST(t_ImageBase, FramesCoverEveryPoint) {
  t_ImageBase p;
  // The lowest y belongs to a point of type 4, outside the outline, so a frame built from the
  // outline alone would miss -5.
  remplir(p, {{1, 1, -1, 2}, {1, 1, 3, 2}, {4, 1, 0, -5}});
  float minX, maxX, minY, maxY;
  p.InitCadre(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, -1);
  EXPECT_EQ(maxX, 3);
  EXPECT_EQ(minY, -5);
  EXPECT_EQ(maxY, 2);
  const t_cadre c = p.cadre();
  EXPECT_EQ(c.largeur, 4);
  EXPECT_EQ(c.hauteur, 7);
  EXPECT_EQ(p.cadreAvecElemsInternes().minY, -5);
  // The view frame adds 5 % of each extent on both sides: 4 × 0.05 = 0.2 in x and 7 × 0.05 = 0.35
  // in y.
  p.CadreVue(minX, maxX, minY, maxY);
  EXPECT_NEAR(minX, -1.2f, kTol);
  EXPECT_NEAR(maxX, 3.2f, kTol);
  EXPECT_NEAR(minY, -5.35f, kTol);
  EXPECT_NEAR(maxY, 2.35f, kTol);
  p.InitDessin();  // no editor: nothing to update
}

TEST(t_ImageBase, AnEmptyPanelAnswersEveryQueryWithItsEmptyResult) {
  t_ImageBase p;
  EXPECT_EQ(p.Surface(), 0);
  EXPECT_EQ(p.Ldev(), 0);
  EXPECT_EQ(p.centre(), (t_vect2{0, 0}));
  EXPECT_EQ(p.Barycentre(), (t_vect2{0, 0}));
  EXPECT_EQ(p.DerPtContour(), 0);
  const t_cadre c = p.cadre();
  // The empty frame is inverted, with the minimum above the maximum, so a first point within those
  // bounds replaces both, and a caller can recognise that nothing was framed.
  EXPECT_EQ(c.minX, 1e10f);
  EXPECT_EQ(c.MaxX, -1e10f);
  EXPECT_EQ(c.minY, 1e10f);
  EXPECT_EQ(c.MaxY, -1e10f);
  t_liste_indice corresp;
  EXPECT_EQ(p.GetPolyContourType1Mode1(&corresp)->Count(), 0);
  EXPECT_EQ(corresp.Count(), 0);
  EXPECT_EQ(p.GetIdPtContourPrecedent(0), 0);
  EXPECT_EQ(p.GetIdPtContourSuivant(0), 0);
  EXPECT_EQ(p.LargeurDroitFil(), 0);
  EXPECT_EQ(p.LargeurPourRadial(), 0);
  // Unlike the other widths this one is not 0 but a tiny positive value, hence the much finer
  // tolerance.
  EXPECT_NEAR(p.MaxLargeur(), 1e-5f, 1e-9f);
  EXPECT_EQ(p.GetVecDroitFil_WithIndices(0, 1), (t_vect2{0, 0}));
  p.Calcul_Unite();
  // With no extent to fit, the default of 10 stays; a small panel would have got 1.
  EXPECT_EQ(p.unite(), 10);
  p.SuppDoublons(nullptr, 1e-5f);
  p.Supprimer_Pt_Select();
  // The indices name no point here. The call must return quietly, where get_element(0) would
  // throw.
  p.Rotation2pts(0, 1);
  p.Translation(1, 1);
  p.Verifi();
  EXPECT_EQ(p.Count(), 0);
}

TEST(t_ImageBase, OutlinePolygonAndNeighboursOfType1Mode1) {
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 4, 1, 1}, {5, 1, 0.5f, 1.5f}, {1, 1, 0, 1},
              {3, 5, 0.5f, 0.5f}});
  t_liste_indice corresp;
  auto poly = p.GetPolyContourType1Mode1(&corresp);
  // The polygon holds points 0 and 1, then point 0 again to close it, and corresp gives the panel
  // index behind each vertex. Point 4 is absent although it has type 1 and mode 1, so the polygon
  // is not simply the list of such points.
  ASSERT_EQ(poly->Count(), 3);
  EXPECT_EQ(poly->get_element(1), (t_vect2{1, 0}));
  EXPECT_EQ(poly->get_element(2), (t_vect2{0, 0}));
  EXPECT_EQ(corresp.Items(), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(p.GetPolyContourType1Mode1(nullptr)->Count(), 3);

  // The neighbour search does reach point 4: it steps over the mode 4 and type 5 points, and wraps
  // round at both ends of the outline.
  EXPECT_EQ(p.GetIdPtContourSuivant(1), 4);
  EXPECT_EQ(p.GetIdPtContourSuivant(4), 0);
  EXPECT_EQ(p.GetIdPtContourPrecedent(4), 1);
  EXPECT_EQ(p.GetIdPtContourPrecedent(0), 4);
  // A lone outline point is its own neighbour, and a search starting from an interior point still
  // lands on an outline point.
  t_ImageBase seul;
  remplir(seul, {{1, 1, 0, 0}, {3, 1, 1, 1}});
  EXPECT_EQ(seul.GetIdPtContourSuivant(0), 0);
  EXPECT_EQ(seul.GetIdPtContourPrecedent(1), 0);
}

TEST(t_ImageBase, InitialiseLaizeAddsTheDefaultTriangle) {
  t_ImageBase p;
  p.initialiseLaize();
  EXPECT_EQ(typesModes(p), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 1}, {1, 1}}));
  // The three corners average to the origin, and the triangle is left open: no fourth point
  // repeats the first.
  EXPECT_EQ(p.get_pointXY(0), (t_vect2{0, 1}));
  EXPECT_EQ(p.get_pointXY(1), (t_vect2{1, -0.5f}));
  EXPECT_EQ(p.get_pointXY(2), (t_vect2{-1, -0.5f}));
  EXPECT_EQ(p.get_element(2).Couleur, (t_coulRGB{100, 100, 100}));
}

// ---- Duplicates and selection ----

TEST(t_ImageBase, SuppDoublonsMergesCoincidentPointsOfOneType) {
  t_ImageBase p;
  // Points 2 and 3 share place and type but not mode, so mode plays no part in the match. Merging
  // them maps the old indices 0 1 2 3 4 5 to 0 1 2 2 3 4, which every remapped field below has to
  // follow.
  remplir(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {3, 5, 2, 2}, {3, 1, 2, 2}, {3, 5, 3, 3}, {4, 1, 5, 5}});
  p.f_points_coutures = {0, 1, 2, 3, 4, 5};
  p.f_indicePosMarquage = 2;
  p.f_indiceDirMarquage = 3;
  p.f_indicePosMarquage2 = 4;
  p.f_indiceDirMarquage2 = 5;
  p.f_idDroitFil1 = 1;
  p.f_idDroitFil2 = 3;
  p.f_idDroitFil3 = -1;
  p.f_idDroitFil4 = 5;
  p.f_ind_pt_select.ajouter(5);
  t_liste_indice suivis;
  for (int32_t v : {0, 2, 3, 5}) suivis.ajouter(v);

  p.SuppDoublons(&suivis, 1e-5f);

  EXPECT_EQ(typesModes(p),
            (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 1}, {3, 1}, {3, 5}, {4, 1}}));
  EXPECT_EQ(p.f_points_coutures, (t_indice_points_coutures{0, 1, 2, 2, 3, 4}));
  EXPECT_EQ(p.f_indicePosMarquage, 2);
  EXPECT_EQ(p.f_indiceDirMarquage, 2);
  EXPECT_EQ(p.f_indicePosMarquage2, 3);
  EXPECT_EQ(p.f_indiceDirMarquage2, 4);
  EXPECT_EQ(p.f_idDroitFil1, 1);
  EXPECT_EQ(p.f_idDroitFil2, 2);
  // An unset index must pass through the renumbering unchanged.
  EXPECT_EQ(p.f_idDroitFil3, -1);
  EXPECT_EQ(p.f_idDroitFil4, 4);
  // The caller's list is rewritten in place and keeps its length: 2 and 3 now name the same point,
  // and both entries remain.
  EXPECT_EQ(suivis.Items(), (std::vector<int32_t>{0, 2, 2, 4}));
  // The selection is not renumbered: it still holds 5, though the points now stop at index 4. Code
  // that uses the selection after a merge can't assume that it follows.
  EXPECT_EQ(p.f_ind_pt_select.Items(), (std::vector<int32_t>{5}));
}

TEST(t_ImageBase, SuppDoublonsKeepsPointsOfOtherTypesOrAtTheThreshold) {
  t_ImageBase p;
  remplir(p, {{1, 1, 0, 0}, {3, 1, 0, 0}, {3, 1, 1e-5f, 0}, {4, 1, 1e-5f, 0}, {4, 1, 1e-5f, 1e-5f}});
  // 1e-5 apart on one coordinate: the test is strict.
  p.set_XY(2, {p.get_pointXY(1)[0] + 1e-5f, 0});
  p.SuppDoublons(nullptr, 1e-5f);
  EXPECT_EQ(p.Count(), 5);

  t_ImageBase q;
  // Three copies collapse into one within a single call, and the distinct point stays.
  remplir(q, {{4, 1, 1, 1}, {4, 1, 1, 1}, {4, 1, 1, 1}, {4, 1, 2, 2}});
  q.SuppDoublons(nullptr, 1e-5f);
  EXPECT_EQ(q.Count(), 2);
}

TEST(t_ImageBase, SupprimerPtSelectDeletesTheSelectedPoints) {
  t_ImageBase quatre;
  // Deleting two of four points would leave two. The call does nothing in that case and keeps the
  // selection, whereas two out of five goes through and leaves three.
  remplir(quatre, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}});
  quatre.f_ind_pt_select.ajouter(1);
  quatre.f_ind_pt_select.ajouter(2);
  quatre.Supprimer_Pt_Select();
  EXPECT_EQ(quatre.Count(), 4);
  EXPECT_EQ(quatre.f_ind_pt_select.Count(), 2);

  t_ImageBase cinq;
  remplir(cinq, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}});
  cinq.f_ind_pt_select.ajouter(1);
  cinq.f_ind_pt_select.ajouter(3);
  // Selected indices refer to the list as it was before any deletion. Removing 1 first and then
  // taking 3 literally would delete the point at x = 4 instead of the one at x = 3.
  cinq.Supprimer_Pt_Select();
  ASSERT_EQ(cinq.Count(), 3);
  EXPECT_EQ(cinq.get_pointXY(0)[0], 0);
  EXPECT_EQ(cinq.get_pointXY(1)[0], 2);
  EXPECT_EQ(cinq.get_pointXY(2)[0], 4);
  EXPECT_EQ(cinq.f_ind_pt_select.Count(), 0);

  // A selection naming points that do not exist deletes only those that do.
  t_ImageBase lu;
  remplir(lu, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}});
  // Indices outside the list, on either side, are skipped, and the selection is still emptied,
  // unlike in the refused case above.
  lu.f_ind_pt_select.ajouter(9);
  lu.f_ind_pt_select.ajouter(-4);
  lu.Supprimer_Pt_Select();
  EXPECT_EQ(lu.Count(), 5);
  EXPECT_EQ(lu.f_ind_pt_select.Count(), 0);
}

// ---- Transforms ----

TEST(t_ImageBase, TransformsMoveThePointsAndOnlySomeMoveTheTexts) {
  // Each case states the text's expected place and angle even when it should not move, so an
  // unwanted move is caught as well.
  struct Cas {
    const char* nom;
    void (*appliquer)(t_ImageBase&);
    t_vect2 point;
    t_vect2 texte;
    float angleTexte;
  };
  // Translation subtracts its arguments: (12,7) less (10,5) is (2,2). RotationAngle turns
  // clockwise for a positive angle. These two alone carry the texts along. The axis letter is
  // case-sensitive: 'x' scales y, just as 'Y' does. Rotation3pts turns about its first point by
  // the angle from the second to the third, taking (12,7) to (5,0); RotationHoriz turns about its
  // first point until the direction to the second lies along x, giving (19,0).
  const Cas cas[] = {
      {"Translation", [](t_ImageBase& p) { p.Translation(10, 5); }, {2, 2}, {2, 2}, 0},
      {"RotationAngle", [](t_ImageBase& p) { p.RotationAngle(kPi / 2); }, {7, -12}, {7, -12},
       -kPi / 2},
      {"SymetrieAxeX2", [](t_ImageBase& p) { p.SymetrieAxeX2(0); }, {12, -7}, {12, 7}, 0},
      {"SymetrieAxeY2", [](t_ImageBase& p) { p.SymetrieAxeY2(1); }, {-10, 7}, {12, 7}, 0},
      {"SymetrieX", [](t_ImageBase& p) { p.SymetrieX(); }, {12, -7}, {12, 7}, 0},
      {"SymetrieY", [](t_ImageBase& p) { p.SymetrieY(); }, {-12, 7}, {12, 7}, 0},
      {"ChangeEchelle X", [](t_ImageBase& p) { p.ChangeEchelle('X', 2); }, {24, 7}, {12, 7}, 0},
      {"ChangeEchelle x", [](t_ImageBase& p) { p.ChangeEchelle('x', 2); }, {12, 14}, {12, 7}, 0},
      {"ChangeEchelle Y", [](t_ImageBase& p) { p.ChangeEchelle('Y', 2); }, {12, 14}, {12, 7}, 0},
      {"ChangeEchelleXY", [](t_ImageBase& p) { p.ChangeEchelleXY(0.5f); }, {6, 3.5f}, {12, 7}, 0},
      {"Rotation3pts", [](t_ImageBase& p) { p.Rotation3pts({12, 0}, {13, 0}, {12, 1}); },
       {5, 0}, {12, 7}, 0},
      {"RotationHoriz", [](t_ImageBase& p) { p.RotationHoriz({12, 0}, {12, 3}); }, {19, 0},
       {12, 7}, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    t_ImageBase p;
    p.Ajoute(1, 1, 12, 7);
    // The text starts exactly on the point, so wherever a transform moves both, the two expected
    // positions are the same.
    p.f_liste_ecriture.AjouterEcriture("T", {12, 7}, 0, 1, 1, false, "");
    const t_marquage marquage{"M", {12, 7}, 1, 0.5f, 0.25f};
    p.f_marquage = marquage;
    c.appliquer(p);
    EXPECT_NEAR(p.get_pointXY(0)[0], c.point[0], kTol);
    EXPECT_NEAR(p.get_pointXY(0)[1], c.point[1], kTol);
    const t_ecriture e = p.f_liste_ecriture.get_ecriture(0);
    EXPECT_NEAR(e.E_position[0], c.texte[0], kTol);
    EXPECT_NEAR(e.E_position[1], c.texte[1], kTol);
    EXPECT_NEAR(e.E_angleRad, c.angleTexte, kTol);
    // The text height stays at 1 even under scaling, and the marking keeps its old position under
    // every transform in the table.
    EXPECT_EQ(e.E_hauteur, 1);
    EXPECT_EQ(p.f_marquage, marquage);
  }
}

TEST(t_ImageBase, Rotation2ptsLaysTheDirectionAlongX) {
  t_ImageBase p;
  remplir(p, {{1, 1, 1, 1}, {1, 1, 4, 5}, {1, 1, 0, 3}});
  p.f_liste_ecriture.AjouterEcriture("T", {1, 1}, 0, 1, 1, false, "");
  // The direction (3,4) has length 5. The turn takes point 0 to (1.4, -0.2) and point 1 to (6.4,
  // -0.2): level, 5 apart, and with point 0 itself moved, since the turn is not about it.
  p.Rotation2pts(0, 1);
  EXPECT_NEAR(p.get_pointXY(1)[1], p.get_pointXY(0)[1], kTol);
  // Equal heights alone would also accept the direction laid backwards, along -x.
  EXPECT_GT(p.get_pointXY(1)[0], p.get_pointXY(0)[0]);
  EXPECT_NEAR(p.get_pointXY(1)[0] - p.get_pointXY(0)[0], 5, kTol);
  // The texts turn with the points, about the origin.
  const t_ecriture e = p.f_liste_ecriture.get_ecriture(0);
  EXPECT_NEAR(e.E_position[0], p.get_pointXY(0)[0], kTol);
  EXPECT_NEAR(e.E_position[1], p.get_pointXY(0)[1], kTol);
  EXPECT_NEAR(e.E_angleRad, -std::atan2(4.0f, 3.0f), kTol);

  // Two points at one place give no direction: nothing moves.
  t_ImageBase q;
  remplir(q, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 3}});
  q.Rotation2pts(0, 1);
  EXPECT_EQ(q.get_pointXY(2), (t_vect2{0, 3}));
}

// ---- Files not available ----

TEST(t_ImageBase, EcrireISOSaysItIsNotAvailableAndWritesNothing) {
  // This has to be alive before EcrireISO runs, as it collects the messages that call shows.
  testsupport::ScriptedDialogs dialogues;
  testsupport::TempFolder dossier;
  const std::string fichier = dossier / "panneau.iso";
  t_ImageBase p;
  rectangle2x1(p);
  p.EcrireISO(fichier);
  // Comparing the whole list requires exactly one message, not just that this one is among them.
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Fonction non disponible"}));
  // Opening a file for reading doesn't create it, so a stream that is not good here means that no
  // readable file was left at that path.
  EXPECT_FALSE(std::ifstream(fichier).good());
}

TEST(t_ImageBase, TakeUpOnThePlainPanelAddsNothing) {
  t_ImageBase p;
  // Two of the arguments are non-zero, so the unchanged count does not come from asking for
  // nothing.
  p.PoserTakeUp(1, 0, 1, 0);
  EXPECT_EQ(p.Count(), 0);
}

}  // namespace image_base_test
