// The canvas panel built from typed points, its queries and its transforms.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "image_base_canvas_fixtures.h"
#include "sail/flat/image_base_canvas.h"

namespace image_base_canvas_test {

using canvas_test::avecMembres;
using canvas_test::carreUnite;
using canvas_test::joints;
using canvas_test::polyligne;

constexpr float kTol = 1e-4f;

// A row holds the type, the mode, x and y. The first two travel as floats and are cast back, which
// is exact for the small whole numbers used here.
void ajouter(t_ImageBase_canvas& p, std::initializer_list<std::array<float, 4>> points) {
  for (const auto& q : points) p.Ajoute(int32_t(q[0]), int32_t(q[1]), q[2], q[3]);
}

// Both checks are non-fatal, so a failure reports both coordinates and the rest of the test still
// runs; ou names the case inside a loop.
void attendrePoint(const t_vect2& a, float x, float y, const std::string& ou = "") {
  EXPECT_NEAR(a[0], x, kTol) << ou;
  EXPECT_NEAR(a[1], y, kTol) << ou;
}

bool memePoint(const t_vect2& a, const t_vect2& b) {
  return std::fabs(a[0] - b[0]) < kTol && std::fabs(a[1] - b[1]) < kTol;
}

// ---- LireFromTypePoint ----

TEST(t_ImageBase_canvas, NoTypedPointGivesEmptyMembers) {
  // Reading no points still creates the three members, so code that runs after a build can use
  // them without a null test.
  t_ImageBase_canvas p;
  p.LireFromTypePoint(false, false);
  ASSERT_TRUE(p.f_contour && p.f_decoupes_internes && p.f_traces_internes);
  EXPECT_EQ(p.f_contour->Count(), 0);
  EXPECT_EQ(p.f_decoupes_internes->Count(), 0);
  EXPECT_EQ(p.f_traces_internes->Count(), 0);
}

// A single point becomes one element with both ends on it. Asking for the removal of duplicates
// does not delete that element, and the typed point stays in the panel, unlike after a normal
// build.
TEST(t_ImageBase_canvas, OnePointGivesAZeroLengthOutlineAndKeepsThePoint) {
  t_ImageBase_canvas p;
  p.Ajoute(1, 1, 3, 4);
  p.LireFromTypePoint(true, true);
  ASSERT_EQ(p.f_contour->Count(), 1);
  EXPECT_FLOAT_EQ(p.f_contour->Ldev(), 0);
  attendrePoint(p.f_contour->get_point_controle(0), 3, 4);
  attendrePoint(p.f_contour->get_point_controle(1), 3, 4);
  EXPECT_EQ(p.Count(), 1);
}

// The fifth point already repeats the first, so no closing element is added. A successful build
// also empties the list of typed points.
TEST(t_ImageBase_canvas, ClosedSquareGivesFourStraightElementsAndNoClosingOne) {
  t_ImageBase_canvas p;
  ajouter(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 0, 0}});
  p.LireFromTypePoint(false, false);
  ASSERT_EQ(p.f_contour->Count(), 4);
  for (int32_t k = 0; k < 4; ++k) EXPECT_TRUE(p.f_contour->get_element(k)->Segment());
  EXPECT_EQ(p.Count(), 0);
  EXPECT_NEAR(p.Get_Surface(), 1, kTol);
  EXPECT_NEAR(p.Get_Ldev(), 4, kTol);
}

// The arcs go through (0, 0), (1, 1), (2, 0) and through (2, 0), (3, -1), (4, 0), so (2, 0) ends
// one and starts the other. Both have radius 1, with centres (1, 0) and (3, 0). The last point is
// not the first, so a straight element closes the outline.
TEST(t_ImageBase_canvas, ArcPointsGiveTwoArcsSharingTheirMiddlePointThenTheClosingElement) {
  t_ImageBase_canvas p;
  ajouter(p, {{1, 4, 0, 0}, {5, 1, 1, 1}, {5, 1, 2, 0}, {5, 1, 3, -1}, {1, 1, 4, 0}});
  p.LireFromTypePoint(false, false);
  t_bezier& c = *p.f_contour;
  // A lower bound rather than a count, because an arc may be held as several elements.
  ASSERT_GE(c.Count(), 3);
  const std::vector<t_vect2> j = joints(c);
  attendrePoint(j.front(), 0, 0, "start");
  // The value -1 means not found, and the comparisons after the loop fail on it.
  int32_t aP2 = -1, aP4 = -1;
  for (size_t k = 0; k < j.size(); ++k) {
    if (memePoint(j[k], {2, 0})) aP2 = int32_t(k);
    if (memePoint(j[k], {4, 0})) aP4 = int32_t(k);
  }
  EXPECT_GT(aP2, 0);
  EXPECT_GT(aP4, aP2);
  // Every curved element stays on one of the two circles through its arc.
  for (int32_t k = 0; k < aP4; ++k) EXPECT_FALSE(c.get_element(k)->Segment()) << k;
  // Then the closing element back to the start.
  EXPECT_EQ(aP4, c.Count() - 1);
  EXPECT_TRUE(c.get_element(c.Count() - 1)->Segment());
  attendrePoint(c.get_point_controle(1), 0, 0, "end");
  // The middle points of the arcs need not be joints, so they are looked for on the sampled
  // outline, with a wider tolerance.
  EXPECT_TRUE(c.Polygone().PointIsOnPolygone({1, 1}, 1e-3f));
  EXPECT_TRUE(c.Polygone().PointIsOnPolygone({3, -1}, 1e-3f));
}

// The small triangle comes first and the square of side 10 second, so the choice rests on size and
// not on order. The triangle stays an inner cutting, recognised by its length 1 + 1 + √2, and the
// tracing plays no part in the choice.
TEST(t_ImageBase_canvas, TheLargestClosedCuttingBecomesTheOutline) {
  t_ImageBase_canvas p;
  ajouter(p, {{8, 1, 2, 2}, {8, 1, 3, 2}, {8, 1, 3, 3}, {8, 5, 2, 2},
              {8, 1, 0, 0}, {8, 1, 10, 0}, {8, 1, 10, 10}, {8, 1, 0, 10}, {8, 5, 0, 0},
              {3, 1, 4, 4}, {3, 5, 5, 5}});
  p.LireFromTypePoint(false, false);
  EXPECT_NEAR(p.Get_Ldev(), 40, kTol);
  EXPECT_NEAR(p.Get_Surface(), 100, kTol);
  ASSERT_EQ(p.f_decoupes_internes->Count(), 1);
  EXPECT_NEAR(p.f_decoupes_internes->get_element(0)->Ldev(), 2 + std::numbers::sqrt2_v<float>, kTol);
  EXPECT_EQ(p.f_traces_internes->Count(), 1);
}

// The one cutting is open, so it cannot serve as an outline. The frame covers it and the tracing
// together: x from -1 to 3 and y from 2 to 6. The rectangle starts at its lower left corner and
// goes up first, which is clockwise, and the cutting stays where it was.
TEST(t_ImageBase_canvas, WithoutAClosedCuttingTheOutlineIsTheFrameRectangle) {
  t_ImageBase_canvas p;
  ajouter(p, {{8, 1, 1, 2}, {8, 5, 3, 2}, {3, 1, -1, 5}, {3, 5, 2, 6}});
  p.LireFromTypePoint(false, false);
  const std::vector<t_vect2> j = joints(*p.f_contour);
  ASSERT_EQ(j.size(), 5u);
  const float attendu[5][2] = {{-1, 2}, {-1, 6}, {3, 6}, {3, 2}, {-1, 2}};
  for (size_t k = 0; k < 5; ++k) attendrePoint(j[k], attendu[k][0], attendu[k][1], std::to_string(k));
  EXPECT_EQ(p.f_decoupes_internes->Count(), 1);
  EXPECT_EQ(p.f_traces_internes->Count(), 1);
}

// A lone mark has no length, so both ends of its single element lie on the point, and both ends
// carry the same pair of densities, before and after.
TEST(t_ImageBase_canvas, AMarkingPointBecomesAZeroLengthTracing) {
  t_ImageBase_canvas p;
  ajouter(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 0, 0}});
  p.AjouteDetaille(4, 1, 0.5f, 0.25f, "Marques", "", 0, 0.25f, 0.75f, {1, 2, 3});
  p.LireFromTypePoint(false, false);
  ASSERT_EQ(p.f_traces_internes->Count(), 1);
  t_bezier& t = *p.f_traces_internes->get_element(0);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_FLOAT_EQ(t.Ldev(), 0);
  attendrePoint(t.get_point_controle(0), 0.5f, 0.25f);
  EXPECT_EQ(t.BezierLayerIdent(), "Marques");
  EXPECT_EQ(t.Couleur(), (t_coulRGB{1, 2, 3}));
  const t_element_bezier& e = *t.get_element(0);
  EXPECT_FLOAT_EQ(e.DensiteP0Av(), 0.25f);
  EXPECT_FLOAT_EQ(e.DensiteP0Ap(), 0.75f);
  EXPECT_FLOAT_EQ(e.DensiteP3Av(), 0.25f);
  EXPECT_FLOAT_EQ(e.DensiteP3Ap(), 0.75f);
}

// Mode 5 on the third point splits the five points into chains of three and two; with mode 1 there
// they form one chain. Layer, width and colour pass from the points to the chain.
TEST(t_ImageBase_canvas, AModeFivePointEndsATracing) {
  struct Cas {
    int32_t modeMilieu;
    int32_t chaines;
  };
  for (const Cas& cas : {Cas{5, 2}, Cas{1, 1}}) {
    t_ImageBase_canvas p;
    ajouter(p, {{1, 1, 0, 0}, {1, 1, 9, 0}, {1, 1, 9, 9}, {1, 1, 0, 0}});
    p.AjouteDetaille(3, 1, 1, 1, "T", "", 0.5f, 0, 0, {4, 5, 6});
    p.AjouteDetaille(3, 1, 2, 1, "T", "", 0.5f, 0, 0, {4, 5, 6});
    p.AjouteDetaille(3, cas.modeMilieu, 3, 1, "T", "", 0.5f, 0, 0, {4, 5, 6});
    p.AjouteDetaille(3, 1, 4, 2, "T", "", 0.5f, 0, 0, {4, 5, 6});
    p.AjouteDetaille(3, 5, 5, 2, "T", "", 0.5f, 0, 0, {4, 5, 6});
    p.LireFromTypePoint(false, false);
    ASSERT_EQ(p.f_traces_internes->Count(), cas.chaines) << cas.modeMilieu;
    t_bezier& t = *p.f_traces_internes->get_element(0);
    EXPECT_EQ(t.BezierLayerIdent(), "T");
    EXPECT_FLOAT_EQ(t.Width(), 0.5f);
    EXPECT_EQ(t.Couleur(), (t_coulRGB{4, 5, 6}));
  }
}

// Seam indices go in as ranks of typed points and come out as outline ids: point 1 becomes 10.
// Point 5 repeats point 0 at (0, 0), so it comes out as id 0. The other indices keep their typed
// ranks.
TEST(t_ImageBase_canvas, SeamIdsBecomeNearestOutlineIdsAndMarkingComesFromThePoints) {
  t_ImageBase_canvas p;
  ajouter(p, {{1, 1, 0, 0}, {1, 1, 2, 0}, {1, 1, 4, 0}, {1, 1, 4, 2}, {1, 1, 0, 2}, {1, 1, 0, 0}});
  p.f_points_coutures = {1, 2, 3, 4, 0, 5};
  p.f_idDroitFil1 = 3;
  p.f_idDroitFil2 = 4;
  p.f_indicePosMarquage = 1;
  p.f_indiceDirMarquage = 2;
  p.f_indicePosMarquage2 = 3;
  p.f_indiceDirMarquage2 = 4;
  p.LireFromTypePoint(false, false);
  EXPECT_EQ(p.f_points_coutures, (t_indice_points_coutures{10, 20, 30, 40, 0, 0}));
  EXPECT_EQ(p.f_idDroitFil1, 3);
  EXPECT_EQ(p.f_idDroitFil2, 4);
  EXPECT_EQ(p.f_indicePosMarquage, 1);
  EXPECT_EQ(p.f_indiceDirMarquage2, 4);
  EXPECT_TRUE(p.f_posdirMarquageOk);
  attendrePoint(p.f_posMarquage, 2, 0);
  attendrePoint(p.f_posFinMarquage, 4, 0);
  // The direction is the second marking point minus the first: (4, 0) − (2, 0).
  attendrePoint(p.f_dirMarquage, 2, 0);
  EXPECT_TRUE(p.f_posdirMarquage2Ok);
  attendrePoint(p.f_posMarquage2, 4, 2);
  // Here it is (0, 2) − (4, 2), so the direction keeps its sign and its length and is not
  // normalised.
  attendrePoint(p.f_dirMarquage2, -4, 0);
}

// The perimeter is 4, so the limit for a short element is 0.00004 and the one of 0.00001 goes:
// five elements become four. The second tracing starts where the first ends, at (0.5, 0.5), so the
// two become one. Both requests are made together.
TEST(t_ImageBase_canvas, DuplicateRemovalAndMergingOnRequest) {
  for (bool demande : {false, true}) {
    t_ImageBase_canvas p;
    // An outline element of 1e-5, below 4 / 100000.
    ajouter(p, {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1e-5f}, {1, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 0, 0},
                {3, 1, 0.2f, 0.2f}, {3, 5, 0.5f, 0.5f}, {3, 1, 0.5f, 0.5f}, {3, 5, 0.8f, 0.2f}});
    p.LireFromTypePoint(demande, demande);
    EXPECT_EQ(p.f_contour->Count(), demande ? 4 : 5) << demande;
    EXPECT_EQ(p.f_traces_internes->Count(), demande ? 1 : 2) << demande;
  }
}

// A build starts from fresh members: the square and its tracing must not survive beside the new
// triangle.
TEST(t_ImageBase_canvas, ABuildReplacesTheMembersAPanelAlreadyHas) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  p.f_traces_internes->ajouter_element(polyligne({{0, 0}, {1, 1}}));
  ajouter(p, {{1, 1, 0, 0}, {1, 1, 2, 0}, {1, 1, 2, 2}, {1, 1, 0, 0}});
  p.LireFromTypePoint(false, false);
  EXPECT_EQ(p.f_contour->Count(), 3);
  EXPECT_EQ(p.f_traces_internes->Count(), 0);
}

// ---- Queries ----

TEST(t_ImageBase_canvas, QueriesWithAndWithoutAnOutline) {
  t_ImageBase_canvas vide;
  EXPECT_FLOAT_EQ(vide.Get_Surface(), 0);
  EXPECT_FLOAT_EQ(vide.Get_Ldev(), 0);
  EXPECT_EQ(vide.Get_centre(), (t_vect2{0, 0}));
  // Left uninitialised on purpose: InitCadre has to write all four, with the frame from -1 to 1
  // when there is no outline.
  float minX, maxX, minY, maxY;
  vide.InitCadre(minX, maxX, minY, maxY);
  EXPECT_EQ((std::array<float, 4>{minX, maxX, minY, maxY}), (std::array<float, 4>{-1, 1, -1, 1}));

  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  EXPECT_NEAR(p.Get_Surface(), 1, kTol);
  EXPECT_NEAR(p.CalcSurface(), 1, kTol);
  EXPECT_NEAR(p.Get_Ldev(), 4, kTol);
  attendrePoint(p.Get_centre(), 0.5f, 0.5f);
  p.f_traces_internes->ajouter_element(polyligne({{-2, 0.5f}, {0.5f, 0.5f}}));
  p.f_decoupes_internes->ajouter_element(polyligne({{0.5f, 0.5f}, {0.5f, 3}}));
  // The plain frame covers the outline alone, although the inner chains stick out of it.
  const t_cadre c = p.Get_cadre();
  EXPECT_EQ((std::array<float, 4>{c.minX, c.MaxX, c.minY, c.MaxY}), (std::array<float, 4>{0, 1, 0, 1}));
  // With the inner elements the tracing lowers minX to -2 and the cutting raises MaxY to 3, so the
  // width is 1 − (-2) = 3 and the height 3 − 0 = 3. InitCadre, below, gives these same bounds.
  const t_cadre ci = p.Get_cadreAvecElemsInternes();
  EXPECT_EQ((std::array<float, 4>{ci.minX, ci.MaxX, ci.minY, ci.MaxY}), (std::array<float, 4>{-2, 1, 0, 3}));
  EXPECT_FLOAT_EQ(ci.largeur, 3);
  EXPECT_FLOAT_EQ(ci.hauteur, 3);
  p.InitCadre(minX, maxX, minY, maxY);
  EXPECT_EQ((std::array<float, 4>{minX, maxX, minY, maxY}), (std::array<float, 4>{-2, 1, 0, 3}));
}

TEST(t_ListeImageBaseCanvas, DefaultsAndTotals) {
  t_ListeImageBaseCanvas liste;
  EXPECT_FALSE(liste.f_aff_num);
  EXPECT_EQ(liste.f_aff_pts, -1);
  EXPECT_EQ(liste.f_affLayersIDs, -1);
  EXPECT_TRUE(liste.f_affPanelIDs);
  EXPECT_FALSE(liste.lecture_seule());
  EXPECT_EQ(liste.miniature(), nullptr);
  // A new list already has one selected index, 0, before it holds a panel.
  ASSERT_EQ(liste.ind_lz_select().Count(), 1);
  EXPECT_EQ(liste.ind_lz_select().Items()[0], 0);
  for (float cote : {1.0f, 2.0f}) {
    auto p = t_ImageBase_canvas::create();
    avecMembres(*p, polyligne({{0, 0}, {cote, 0}, {cote, cote}, {0, cote}, {0, 0}}));
    liste.ajoute(std::move(p));
  }
  // A panel without an outline counts for nothing in the totals: the surfaces give 1 + 4 = 5 and
  // the lengths 4 + 8 = 12.
  liste.ajoute(t_ImageBase_canvas::create());
  EXPECT_NEAR(liste.Surface(), 5, kTol);
  EXPECT_NEAR(liste.Ldev(), 12, kTol);
  EXPECT_NE(liste.get_element(2), nullptr);
  // One past the last index gives null rather than an exception.
  EXPECT_EQ(liste.get_element(3), nullptr);
  // Destroy also drops the selection, so f_ind_lz_select is null afterwards; the totals can still
  // be asked for and give 0.
  liste.Destroy();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_FALSE(liste.f_ind_lz_select);
  EXPECT_FLOAT_EQ(liste.Surface(), 0);
}

// Both panels get the same faulty list of points and are called through the base pointer, so the
// canvas must give the same corrected list as the flat panel.
TEST(t_ImageBase_canvas, VerifiIsTheFlatPanelOne) {
  t_ImageBase plat;
  t_ImageBase_canvas canvas;
  for (t_ImageBase* p : {&plat, static_cast<t_ImageBase*>(&canvas)}) {
    p->Ajoute(5, 1, 0, 0);
    p->Ajoute(1, 5, 1, 0);
    p->Ajoute(5, 4, 1, 1);
    p->Ajoute(3, 1, 2, 2);
    p->Ajoute(1, 1, 0, 0);
    p->Verifi();
  }
  EXPECT_EQ(canvas.Points(), plat.Points());
  // Equal lists alone would also result if Verifi did nothing; the changed type of the first point
  // rules that out.
  EXPECT_NE(canvas.get_element(0).Tipe, 5);
}

// The members the panel had are replaced, and the new outline is one open curve held as two
// halves.
TEST(t_ImageBase_canvas, InitialiseLaizeGivesTheDefaultOutline) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  p.f_traces_internes->ajouter_element(polyligne({{0, 0}, {1, 1}}));
  p.initialiseLaize();
  ASSERT_EQ(p.f_contour->Count(), 2);
  EXPECT_EQ(p.f_traces_internes->Count(), 0);
  EXPECT_EQ(p.f_decoupes_internes->Count(), 0);
  attendrePoint(p.f_contour->get_point_controle(0), -0.5f, -0.5f);
  attendrePoint(p.f_contour->get_point_controle(1), 0.5f, -0.5f);
  // The curve's middle, (P0 + 3·P1 + 3·P2 + P3) / 8.
  attendrePoint(p.f_contour->get_point_controle(10), 0, -0.275f);
}

// ---- Copies ----

TEST(t_ImageBase_canvas, CopieTakesMembersOnlyFromACanvasAndSelectionsOnRequest) {
  t_ImageBase plat;
  plat.Ajoute(1, 1, 0, 0);
  plat.f_identificateur = "P1";
  auto depuisPlat = t_ImageBase_canvas::copie(plat, true);
  EXPECT_FALSE(depuisPlat->f_contour);
  EXPECT_FALSE(depuisPlat->f_decoupes_internes);
  EXPECT_EQ(depuisPlat->f_identificateur, "P1");
  EXPECT_EQ(depuisPlat->Count(), 1);

  t_ImageBase_canvas source;
  avecMembres(source, carreUnite());
  source.f_contour->ind_pt_select().ajouter(10);
  source.f_traces_internes->ajouter_element(polyligne({{0, 0}, {1, 1}}));
  source.f_couleurs.Fond = 77;
  source.f_posdirMarquage2Ok = true;
  source.f_dirMarquage2 = {3, 4};
  source.f_type_select = 3;
  for (bool selection : {false, true}) {
    auto c = t_ImageBase_canvas::copie(source, selection);
    ASSERT_TRUE(c->f_contour && c->f_decoupes_internes && c->f_traces_internes);
    EXPECT_EQ(c->f_contour->Count(), 4);
    // The copy owns its own chain; sharing the pointer would let a change to one panel alter the
    // other.
    EXPECT_NE(c->f_contour.get(), source.f_contour.get());
    EXPECT_EQ(c->f_traces_internes->Count(), 1);
    EXPECT_EQ(c->f_contour->ind_pt_select().Count(), selection ? 1 : 0);
    EXPECT_EQ(c->f_couleurs.Fond, 77);
    EXPECT_TRUE(c->f_posdirMarquage2Ok);
    EXPECT_EQ(c->f_dirMarquage2, (t_vect2{3, 4}));
    // The kind of selection goes back to 1 and the inner index to -1 even when selections are
    // requested: the flag concerns the selected points inside the chains.
    EXPECT_EQ(c->f_type_select, 1);
    EXPECT_EQ(c->f_num_interne_select, -1);
  }

  t_ImageBase_canvas cible;
  cible.Transferer(source);
  ASSERT_TRUE(cible.f_contour);
  EXPECT_EQ(cible.f_contour->ind_pt_select().Count(), 0);
  EXPECT_EQ(cible.f_couleurs.Fond, 77);
  // Transferring from a flat panel leaves the chains already present alone, so the four elements
  // received from the canvas are still there.
  cible.Transferer(plat);
  EXPECT_EQ(cible.f_contour->Count(), 4);
  cible.Destroy();
  EXPECT_FALSE(cible.f_contour || cible.f_decoupes_internes || cible.f_traces_internes);
}

// ---- Transforms ----

struct CasTransform {
  const char* nom;
  std::function<void(t_ImageBase_canvas&)> appliquer;
  std::function<t_vect2(const t_vect2&)> point;
  std::function<t_vect2(const t_vect2&)> vecteur;
};

// Counter-clockwise for a positive angle, computed in double and rounded once at the end to the
// floats the panel holds.
t_vect2 tourner(const t_vect2& v, double a) {
  return {float(v[0] * std::cos(a) - v[1] * std::sin(a)), float(v[0] * std::sin(a) + v[1] * std::cos(a))};
}

// Rotates the offset from c and then adds c back, so c itself does not move.
t_vect2 tournerAutour(const t_vect2& p, const t_vect2& c, double a) {
  const t_vect2 r = tourner({p[0] - c[0], p[1] - c[1]}, a);
  return {r[0] + c[0], r[1] + c[1]};
}

std::vector<CasTransform> casTransforms() {
  const double pi = std::numbers::pi;
  // This is the first point of the outline used in the test, so both rotations about p1 must leave
  // it in place.
  const t_vect2 p1{12, 7};
  auto identite = [](const t_vect2& v) { return v; };
  // Translation subtracts its arguments: (12, 7) becomes (2, 2). The mirrors give 2·1 − y or 2·1 −
  // x, so (12, 7) goes to (12, -5) or (-10, 7). RotationHoriz turns the upward segment from p1 to
  // (12, 9) by -90° until it is level; Rotation3pts turns by the angle at p1 from (14, 7) to (12,
  // 9), +90°. The lambdas capture pi and p1 by value because they outlive this function.
  return {
      {"Translation", [](t_ImageBase_canvas& p) { p.Translation(10, 5); },
       [](const t_vect2& q) { return t_vect2{q[0] - 10, q[1] - 5}; }, identite},
      {"Pivote", [pi](t_ImageBase_canvas& p) { p.Pivote(float(pi / 2)); },
       [pi](const t_vect2& q) { return tourner(q, pi / 2); }, [pi](const t_vect2& v) { return tourner(v, pi / 2); }},
      {"SymetrieAxeX2", [](t_ImageBase_canvas& p) { p.SymetrieAxeX2(1); },
       [](const t_vect2& q) { return t_vect2{q[0], 2 - q[1]}; }, [](const t_vect2& v) { return t_vect2{v[0], -v[1]}; }},
      {"SymetrieAxeY2", [](t_ImageBase_canvas& p) { p.SymetrieAxeY2(1); },
       [](const t_vect2& q) { return t_vect2{2 - q[0], q[1]}; }, [](const t_vect2& v) { return t_vect2{-v[0], v[1]}; }},
      {"ChangeEchelleX", [](t_ImageBase_canvas& p) { p.ChangeEchelle('X', 2); },
       [](const t_vect2& q) { return t_vect2{2 * q[0], q[1]}; }, [](const t_vect2& v) { return t_vect2{2 * v[0], v[1]}; }},
      {"ChangeEchelleY", [](t_ImageBase_canvas& p) { p.ChangeEchelle('Y', 3); },
       [](const t_vect2& q) { return t_vect2{q[0], 3 * q[1]}; }, [](const t_vect2& v) { return t_vect2{v[0], 3 * v[1]}; }},
      {"ChangeEchelleXY", [](t_ImageBase_canvas& p) { p.ChangeEchelleXY(2); },
       [](const t_vect2& q) { return t_vect2{2 * q[0], 2 * q[1]}; },
       [](const t_vect2& v) { return t_vect2{2 * v[0], 2 * v[1]}; }},
      {"RotationHoriz", [p1](t_ImageBase_canvas& p) { p.RotationHoriz(p1, {12, 9}); },
       [p1, pi](const t_vect2& q) { return tournerAutour(q, p1, -pi / 2); },
       [pi](const t_vect2& v) { return tourner(v, -pi / 2); }},
      {"Rotation3pts", [p1](t_ImageBase_canvas& p) { p.Rotation3pts(p1, {14, 7}, {12, 9}); },
       [p1, pi](const t_vect2& q) { return tournerAutour(q, p1, pi / 2); },
       [pi](const t_vect2& v) { return tourner(v, pi / 2); }},
  };
}

TEST(t_ImageBase_canvas, TransformsMoveChainsTextsAndMarkingData) {
  // A new panel per case, since a transform changes it in place and the expected values start from
  // the original coordinates.
  for (const CasTransform& cas : casTransforms()) {
    t_ImageBase_canvas p;
    avecMembres(p, polyligne({{12, 7}, {14, 7}, {14, 9}, {12, 9}, {12, 7}}));
    p.f_traces_internes->ajouter_element(polyligne({{13, 8}, {13.5f, 8}}));
    p.f_decoupes_internes->ajouter_element(polyligne({{12.5f, 7.5f}, {12.5f, 8.5f}}));
    p.f_posMarquage = {12, 7};
    p.f_posFinMarquage = {14, 7};
    p.f_dirMarquage = {2, 0};
    p.f_posMarquage2 = {14, 9};
    p.f_posFinMarquage2 = {12, 9};
    p.f_dirMarquage2 = {-2, 1};
    p.f_liste_ecriture.AjouterEcriture("N", {13, 7.5f}, 0, 0.1f, 1, false, "");
    p.Ajoute(1, 1, 12, 7);
    cas.appliquer(p);
    attendrePoint(p.f_contour->get_point_controle(0), cas.point({12, 7})[0], cas.point({12, 7})[1], cas.nom);
    // Id 20 is the corner opposite the start. Checking both shows that the whole chain moved, and
    // with the right orientation.
    attendrePoint(p.f_contour->get_point_controle(20), cas.point({14, 9})[0], cas.point({14, 9})[1], cas.nom);
    const t_vect2 t = cas.point({13.5f, 8}), d = cas.point({12.5f, 8.5f});
    attendrePoint(p.f_traces_internes->get_element(0)->get_point_controle(1), t[0], t[1], cas.nom);
    attendrePoint(p.f_decoupes_internes->get_element(0)->get_point_controle(1), d[0], d[1], cas.nom);
    for (auto [lu, avant] : {std::pair{p.f_posMarquage, t_vect2{12, 7}}, std::pair{p.f_posFinMarquage, t_vect2{14, 7}},
                             std::pair{p.f_posMarquage2, t_vect2{14, 9}}, std::pair{p.f_posFinMarquage2, t_vect2{12, 9}}})
      attendrePoint(lu, cas.point(avant)[0], cas.point(avant)[1], cas.nom);
    // Directions go through vecteur: the translation must leave (2, 0) as it is, while a scale of
    // 2 in X makes it (4, 0).
    attendrePoint(p.f_dirMarquage, cas.vecteur({2, 0})[0], cas.vecteur({2, 0})[1], cas.nom);
    attendrePoint(p.f_dirMarquage2, cas.vecteur({-2, 1})[0], cas.vecteur({-2, 1})[1], cas.nom);
    const t_vect2 texte = cas.point({13, 7.5f});
    attendrePoint(p.f_liste_ecriture.get_ecriture(0).E_position, texte[0], texte[1], cas.nom);
    // The typed points stay where they were.
    EXPECT_EQ(p.get_pointXY(0), (t_vect2{12, 7})) << cas.nom;
  }
}

TEST(t_ImageBase_canvas, TranslationMovesTheOutlinePointOntoTwoTwo) {
  t_ImageBase_canvas p;
  avecMembres(p, polyligne({{12, 7}, {14, 7}, {14, 9}, {12, 7}}));
  p.f_dirMarquage = {1, 2};
  p.Translation(10, 5);
  // Exact equality is possible because 12 − 10 and 7 − 5 have no rounding in floats.
  EXPECT_EQ(p.f_contour->get_point_controle(0), (t_vect2{2, 2}));
  EXPECT_EQ(p.f_dirMarquage, (t_vect2{1, 2}));
}

}  // namespace image_base_canvas_test
