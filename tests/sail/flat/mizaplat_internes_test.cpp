// Internal points of a developed panel: their flat position in the strip, the internal
// lines laid stretch by stretch, the yarn tapes and the marks of single nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "mizaplat_fixtures.h"

namespace mizaplat_internes_test {

using mizaplat_test::bandePlane;
using mizaplat_test::bandeSphere;
using mizaplat_test::maillageDeRangees;
using mizaplat_test::Rangee;

const t_vect3 kNormaleZ{0, 0, 1};

// A flattening whose strip r = 0 is laid (A′, B′), ready for point location.
struct Bande {
  std::unique_ptr<t_mizaplat> miza;
  t_contexteDeveloppement ctx;

  explicit Bande(const std::vector<Rangee>& rangees, bool symetrique = false) {
    auto m = maillageDeRangees(rangees, {2});
    if (symetrique) m->f_info_SymmetricalPanel.ajouter(true);
    miza = t_mizaplat::create(std::move(m));
    miza->PreparerPanneau(ctx);
    miza->DevelopperBande(ctx);
  }
  const t_3dAdevelopper& m() const { return *miza->f_maillage; }
  t_vect3 A(int32_t j) const { return m().f_Noeuds_coutures.get_element(m().f_Mailles_coutures.GET_valeur(0, j).numero); }
  t_vect3 B(int32_t j) const { return m().f_Noeuds_coutures.get_element(m().f_Mailles_coutures.GET_valeur(1, j).numero); }
  t_vect2 placer(const t_vect3& P, float T, const t_vect3& N = kNormaleZ, bool seamToSeam = false,
                 bool autreDiagonale = false, bool sens = true) const {
    const t_repereLocal R = RepereDeNormale(N);
    const t_vect3 O = A(0);
    return miza->trouve_coord_point_interne(P, ProjectionDansRepere(P, O, R.N, R.U, R.V), 0, ctx.Aprime, ctx.Bprime,
                                            O, R.N, R.U, R.V, T, false, sens, seamToSeam, autreDiagonale);
  }
};

// On a planar strip the development is a rigid motion: B0 → (0, 0), B0→A0 → +y.
t_vect2 imageRigide(const t_vect3& A0, const t_vect3& B0, const t_vect3& P) {
  t_vect2 e{A0[0] - B0[0], A0[1] - B0[1]};
  const float l = std::sqrt(e[0] * e[0] + e[1] * e[1]);
  e = {e[0] / l, e[1] / l};
  const t_vect2 f{-e[1], e[0]};
  const t_vect2 d{P[0] - B0[0], P[1] - B0[1]};
  return {-(d[0] * f[0] + d[1] * f[1]), d[0] * e[0] + d[1] * e[1]};
}

// A point of the strip at column fraction t between rows A and B (s = 0 on A).
t_vect3 pointBande(const Bande& b, float col, float s) {
  const int32_t j = int32_t(col);
  const float u = col - float(j);
  t_vect3 P;
  for (int32_t c = 0; c < 3; ++c) {
    const float a = b.A(j)[c] + u * (b.A(j + 1)[c] - b.A(j)[c]);
    const float bb = b.B(j)[c] + u * (b.B(j + 1)[c] - b.B(j)[c]);
    P[c] = a + s * (bb - a);
  }
  return P;
}

// ---- Point location -------------------------------------------------------------------

TEST(TrouveCoordPointInterne, PointsAtSeamNodesTakeTheirFlatImageExactly) {
  Bande b(bandePlane(6));
  const float T = 8;
  for (int32_t j = 0; j < 6; ++j) {
    t_vect3 pa = b.A(j), pb = b.B(j);
    pa[0] += T * 3e-7f;
    pb[1] -= T * 3e-7f;
    EXPECT_EQ(b.placer(pa, T), b.ctx.Aprime[size_t(j)]) << j;
    EXPECT_EQ(b.placer(pb, T), b.ctx.Bprime[size_t(j)]) << j;
  }
}

TEST(TrouveCoordPointInterne, FlatStripKeepsInsidePointsInPlace) {
  for (bool symetrique : {false, true}) {
    Bande b(bandePlane(6), symetrique);
    for (float col : {0.2f, 1.5f, 2.7f, 3.1f, 4.9f})
      for (float s : {0.1f, 0.5f, 0.93f}) {
        const t_vect3 P = pointBande(b, col, s);
        const t_vect2 attendu = imageRigide(b.A(0), b.B(0), P);
        const t_vect2 obtenu = b.placer(P, 8, kNormaleZ, false, symetrique);
        EXPECT_NEAR(obtenu[0], attendu[0], 1e-5) << col << " " << s;
        EXPECT_NEAR(obtenu[1], attendu[1], 1e-5) << col << " " << s;
      }
  }
}

TEST(TrouveCoordPointInterne, OffPlaneDistanceIsComparedWithDItself) {
  // A curved strip: a point 0.4 off its triangle along the normal is still found there,
  // one 0.6 off falls back to the first candidate and lands elsewhere.
  Bande b(bandeSphere(10, 0, 0.1f, 6, 0.1f));
  const t_vect3 V1 = b.A(2), V2 = b.B(2), V3 = b.A(3);  // triangle 4: (A2, B2, A3)
  t_vect3 c{(V1[0] + V2[0] + V3[0]) / 3, (V1[1] + V2[1] + V3[1]) / 3, (V1[2] + V2[2] + V3[2]) / 3};
  t_vect3 e1{V2[0] - V1[0], V2[1] - V1[1], V2[2] - V1[2]}, e2{V3[0] - V1[0], V3[1] - V1[1], V3[2] - V1[2]}, n;
  produit_vectoriel_3d(e1, e2, n);
  normer_3d(n);
  const t_vect2 surPlan = b.placer(c, 1, n);
  auto decale = [&](float h) { return t_vect3{c[0] + h * n[0], c[1] + h * n[1], c[2] + h * n[2]}; };
  const t_vect2 a04 = b.placer(decale(0.4f), 1, n);
  const t_vect2 a06 = b.placer(decale(0.6f), 1, n);
  EXPECT_NEAR(a04[0], surPlan[0], 1e-4);
  EXPECT_NEAR(a04[1], surPlan[1], 1e-4);
  EXPECT_GT(distance_2d(a06, surPlan), 1e-3);
}

TEST(TrouveCoordPointInterne, PointsBeyondTheStripEndsAreLaidBeyondThePanelEnds) {
  Bande b(bandePlane(6));
  // Beyond the last column and before the first, mid-way between the rows.
  const t_vect3 apres = pointBande(b, 4.999f, 0.5f);
  const t_vect3 avant = pointBande(b, 0.0f, 0.5f);
  t_vect3 loinApres = apres, loinAvant = avant;
  loinApres[0] -= 0.6f;
  loinAvant[0] += 0.6f;
  for (const t_vect3& P : {loinApres, loinAvant}) {
    const t_vect2 attendu = imageRigide(b.A(0), b.B(0), P);
    const t_vect2 obtenu = b.placer(P, 8);
    EXPECT_NEAR(obtenu[0], attendu[0], 1e-4);
    EXPECT_NEAR(obtenu[1], attendu[1], 1e-4);
  }
}

TEST(TrouveCoordPointInterne, ShortStripTakesTheSideOfItsNearestHalf) {
  Bande b(bandePlane(4));
  t_vect3 avant = pointBande(b, 0.0f, 0.5f), apres = pointBande(b, 2.999f, 0.5f);
  avant[0] += 0.4f;
  apres[0] -= 0.4f;
  for (const t_vect3& P : {avant, apres}) {
    const t_vect2 attendu = imageRigide(b.A(0), b.B(0), P);
    const t_vect2 obtenu = b.placer(P, 8);
    EXPECT_NEAR(obtenu[0], attendu[0], 1e-4);
    EXPECT_NEAR(obtenu[1], attendu[1], 1e-4);
  }
}

TEST(TrouveCoordPointInterne, SeamToSeamSkipsTrianglesOfNonSeamNodes) {
  // Node A2 is not a seam node: a point inside (A1, B1, A2) is placed from a neighbour,
  // which on a curved strip moves it.
  Bande b(bandeSphere(10, 0, 0.1f, 6, 0.1f));
  const t_vect3 P = pointBande(b, 1.6f, 0.3f);
  const t_vect2 libre = b.placer(P, 8, kNormaleZ, true);
  t_infoPoint info = b.m().f_Mailles_coutures.GET_valeur(0, 2);
  info.isPtMailleCouture = 0;
  b.miza->f_maillage->f_Mailles_coutures.GetMaille(0)->set_element(2, info);
  const t_vect2 sansCouture = b.placer(P, 8, kNormaleZ, true);
  const t_vect2 sansOption = b.placer(P, 8, kNormaleZ, false);
  EXPECT_EQ(sansOption, libre);
  EXPECT_GT(distance_2d(sansCouture, libre), 1e-6);
}

TEST(TrouveCoordPointInterne, SymmetricalFlagUsesTheOtherDiagonal) {
  // A2 is not a seam node. Near B1 in the quad A1 A2 B2 B1, the usual diagonal A2-B1 puts
  // the point in a triangle of A2 (skipped); the other diagonal A1-B2 does not.
  for (bool symetrique : {false, true}) {
    Bande b(bandeSphere(10, 0, 0.1f, 6, 0.1f), symetrique);
    t_infoPoint info = b.m().f_Mailles_coutures.GET_valeur(0, 2);
    info.isPtMailleCouture = 0;
    b.miza->f_maillage->f_Mailles_coutures.GetMaille(0)->set_element(2, info);
    const t_vect3 P = pointBande(b, 1.3f, 0.85f);
    const t_vect2 avecSaut = b.placer(P, 8, kNormaleZ, true, symetrique);
    const t_vect2 sansSaut = b.placer(P, 8, kNormaleZ, false, symetrique);
    EXPECT_EQ(avecSaut == sansSaut, symetrique);
  }
}

TEST(TrouveCoordPointInterne, NoUsableTriangleGivesTheNearestSeamNode) {
  // Every triangle skipped: the nearest seam node's image, row r first on ties.
  Bande b(bandePlane(6));
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t j = 0; j < 6; ++j) {
      t_infoPoint info = b.m().f_Mailles_coutures.GET_valeur(r, j);
      info.isPtMailleCouture = 0;
      b.miza->f_maillage->f_Mailles_coutures.GetMaille(r)->set_element(j, info);
    }
  t_vect3 P = b.B(3);
  P[2] += 0.01f;
  EXPECT_EQ(b.placer(P, 8, kNormaleZ, true), b.ctx.Bprime[3]);

  // A row r of one node, and a row r + 1 shorter than row r, raise nothing.
  Bande courte({{{0, 1, 0}}, {{0, 0, 0}, {-1, 0, 0}}});
  EXPECT_EQ(courte.placer({0.1f, 0.9f, 0}, 2), courte.ctx.Aprime[0]);
  Bande inegale({{{0, 1, 0}, {-1, 1, 0}, {-2, 1, 0}}, {{0, 0, 0}, {-1, 0, 0}}});
  const t_vect2 q = inegale.placer({-0.5f, 0.5f, 0}, 3);
  EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
}

TEST(RepereDeNormale, BuildsAnOrthonormalFrameAndNullAxesAlongX) {
  const t_repereLocal r = RepereDeNormale({0, 0, 2});
  EXPECT_EQ(r.N, (t_vect3{0, 0, 1}));
  EXPECT_EQ(r.U, (t_vect3{1, 0, 0}));
  EXPECT_EQ(r.V, (t_vect3{0, 1, 0}));
  const t_repereLocal x = RepereDeNormale({3, 0, 0});
  EXPECT_EQ(x.U, (t_vect3{0, 0, 0}));
  EXPECT_EQ(x.V, (t_vect3{0, 0, 0}));
  const t_vect2 p = ProjectionDansRepere({2, 3, 5}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(p, (t_vect2{1, 2}));
}

// ---- The internal-line and mark steps on a whole panel --------------------------------

// A flat strip of 6 columns, the steps of the development run up to the marks, the panel
// left in its developed frame.
struct Panneau {
  std::unique_ptr<t_mizaplat> miza;
  t_contexteDeveloppement ctx;
  t_3dAdevelopper* m = nullptr;

  explicit Panneau(std::vector<Rangee> rangees = bandePlane(6)) {
    auto mm = maillageDeRangees(rangees, {2});
    mm->f_info_Panneaux_Type_Plan.ajouter(1);
    mm->f_info_Panneaux_IdentZone.Add("Z1");
    m = mm.get();
    miza = t_mizaplat::create(std::move(mm));
  }
  t_vect3 A(int32_t j) const { return m->f_Noeuds_coutures.get_element(j); }
  t_vect3 B(int32_t j) const { return m->f_Noeuds_coutures.get_element(6 + j); }
  // The node at column fraction col, row fraction s (0 on A); returns its index.
  int32_t noeud(float col, float s, int32_t attribut = 0) {
    const int32_t j = std::min(int32_t(col), 4);
    const float u = col - float(j);
    t_vect3 P;
    for (int32_t c = 0; c < 3; ++c) {
      const float a = A(j)[c] + u * (A(j + 1)[c] - A(j)[c]);
      const float bb = B(j)[c] + u * (B(j + 1)[c] - B(j)[c]);
      P[c] = a + s * (bb - a);
    }
    m->Ajouter_Noeud_interne(P, kNormaleZ, attribut);
    return m->f_noeuds_internes.Count() - 1;
  }
  void ligne(const std::vector<int32_t>& noeuds, const std::string& ident, const std::string& filtre = "",
             int32_t idSection = -1, float prolonge = -10, float largeur = 0.01f) {
    auto l = std::make_unique<t_liste_Infopoint>();
    for (int32_t n : noeuds) l->Ajouter_element_Infopoint(n, 1, 1, 1.5f, 2.5f, -1);
    m->Ajouter_Maille_Interne(std::move(l), prolonge, ident, largeur, t_coulRGB{}, idSection, filtre);
  }
  void developper(bool local = false, int32_t z = 0) {
    ctx.useRepereLocalProjection = local;
    ctx.z = z;
    miza->PreparerPanneau(ctx);
    miza->DevelopperBande(ctx);
    miza->AssemblerContour(ctx);
    miza->SupprimerDoublons(ctx);
    miza->AjusterSeamToSeam(ctx);
    miza->PreparerContourAugmente(ctx);
    miza->PoserLignesInternes(ctx);
    miza->PoserPostModifications(ctx);
    miza->PoserMarquesNoeudsInternes(ctx);
  }
  std::vector<t_pointSordi> points(const std::string& elem) const {
    std::vector<t_pointSordi> r;
    for (const t_pointSordi& p : ctx.laize->Points())
      if (p.Tipe != 1 && p.ElemIdent == elem) r.push_back(p);
    return r;
  }
  std::vector<t_pointSordi> internes() const {
    std::vector<t_pointSordi> r;
    for (const t_pointSordi& p : ctx.laize->Points())
      if (p.Tipe != 1) r.push_back(p);
    return r;
  }
};

TEST(PoserLignesInternes, FiltersAdmitLinesByPlanTypeZoneIdentAndZone) {
  struct Cas {
    std::string filtre;
    bool admis;
  } cas[] = {{"1:*:2", false}, {"1:*:0", true}, {"2:*:*", false}, {"1:Z1:*", true}, {"1:Z2:*", false},
             {"1:2", true},    {"", true}};
  for (const Cas& c : cas) {
    Panneau p;
    const int32_t a = p.noeud(1.5f, 0.4f), b = p.noeud(3.5f, 0.6f);
    p.ligne({a, b}, "Line", c.filtre);
    p.developper();
    EXPECT_EQ(p.points("Line").size(), c.admis ? 2u : 0u) << c.filtre;
    // The nodes of a line never become marks, admitted or not.
    EXPECT_TRUE(p.points("").empty()) << c.filtre;
  }
}

TEST(PoserLignesInternes, LineLeavingAndComingBackIsLaidAsTwoStretches) {
  Panneau p;
  // Inside, twice outside beyond row B, inside again.
  const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(1.8f, 1.6f), b2 = p.noeud(2.2f, 1.6f), c = p.noeud(3.0f, 0.5f);
  p.ligne({a, b, b2, c}, "Line");
  p.developper();
  const std::vector<t_pointSordi> pts = p.points("Line");
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[1].Mode, 5);
  EXPECT_EQ(pts[3].Mode, 5);
  // Each crossing lies 0.001 inside the outline, towards its inside neighbour.
  const std::unique_ptr<t_polygone_2d> contour = p.ctx.laize->GetPolyContourType1Mode1(nullptr);
  const t_vect3 noeuds[2][2] = {{p.m->f_noeuds_internes.get_element(a), p.m->f_noeuds_internes.get_element(b)},
                                {p.m->f_noeuds_internes.get_element(c), p.m->f_noeuds_internes.get_element(b2)}};
  for (int32_t i : {0, 1}) {
    const t_vect2 X{pts[size_t(1 + i)].X, pts[size_t(1 + i)].Y};
    const t_vect2 qIn = imageRigide(p.A(0), p.B(0), noeuds[i][0]), qOut = imageRigide(p.A(0), p.B(0), noeuds[i][1]);
    int32_t indice = -1;
    t_vect2 croisement{};
    bool trouve = false;
    IntersectionSegmentPolySimple(*contour, qOut, qIn, indice, croisement, trouve, false);
    ASSERT_TRUE(trouve);
    EXPECT_TRUE(contour->est_interieur(X));
    EXPECT_NEAR(distance_2d(X, croisement), 0.001f, 2e-5f) << i;
    EXPECT_NEAR(distance_2d(X, qIn) + distance_2d(X, croisement), distance_2d(qIn, croisement), 2e-5f) << i;
  }
  EXPECT_FLOAT_EQ(pts[1].DensiteAv, 1.5f);
}

TEST(PoserLignesInternes, LineWhollyOutsideLaysNothingAndMakesNoMarks) {
  Panneau p;
  const int32_t a = p.noeud(1.0f, 1.8f), b = p.noeud(3.0f, 1.9f);
  p.ligne({a, b}, "Line");
  p.developper();
  EXPECT_TRUE(p.internes().empty());
}

TEST(PoserLignesInternes, RecordNamingNoNodeIsSkipped) {
  Panneau p;
  const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(3.0f, 0.5f);
  p.ligne({a, 99, b}, "Line");
  p.developper();
  EXPECT_EQ(p.points("Line").size(), 2u);
}

TEST(PoserLignesInternes, YarnLengthAndPatchDecideWhetherItIsLaid) {
  for (float minimum : {-1.0f, 1.0f, 100.0f}) {
    Panneau p;
    const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(3.0f, 0.5f);
    p.ligne({a, b}, "yarn_1");
    p.m->f_minimumYarnLength = minimum;
    p.developper();
    EXPECT_EQ(p.points("yarn_1").empty(), minimum > 50) << minimum;
  }
  for (const std::string ident : {"yarn_1", "yarn_p1_layout_3"}) {
    Panneau p;
    p.m->f_info_yarnPatches.Add("P1");
    const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(3.0f, 0.5f);
    p.ligne({a, b}, ident);
    p.developper();
    EXPECT_EQ(p.points(ident).empty(), ident == "yarn_1");
  }
}

TEST(PoserLignesInternes, TapesFollowTheirZoneAndEndUpLast) {
  for (int32_t z : {0, 3}) {
    Panneau p;
    // A tape partly outside: its zone decides, not the outline.
    const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(2.0f, 1.5f), c = p.noeud(3.0f, 0.5f);
    p.ligne({a, b, c}, "YarnTape_7", "", 3);
    const int32_t d = p.noeud(1.0f, 0.2f), e = p.noeud(4.0f, 0.2f);
    p.ligne({d, e}, "Line");
    p.developper(false, z);
    const std::vector<t_pointSordi> tape = p.points("YarnTape_7");
    EXPECT_EQ(tape.empty(), z != 3);
    if (z == 3) {
      // The line was laid after the tape, yet the tape now comes last.
      const std::vector<t_pointSordi> tous = p.internes();
      ASSERT_EQ(tous.size(), 2 + tape.size());
      EXPECT_EQ(tous[0].ElemIdent, "Line");
      EXPECT_EQ(tous[1].ElemIdent, "Line");
      EXPECT_EQ(tous[2].ElemIdent, "YarnTape_7");
      EXPECT_EQ(tous.back().Mode, 5);
    }
  }
}

TEST(PoserLignesInternes, YarnAllowedToStopKeepsItsInsideStart) {
  for (bool arret : {false, true}) {
    Panneau p;
    p.m->f_AllowFiberPathToStopInTheMiddleOfAPanel = arret;
    const int32_t a = p.noeud(2.0f, 0.5f), b = p.noeud(3.0f, 0.5f);
    p.ligne({a, b}, "yarn_1", "", -1, /*prolonge=*/1);
    p.developper();
    const std::vector<t_pointSordi> pts = p.points("yarn_1");
    ASSERT_FALSE(pts.empty());
    const t_vect2 depart = imageRigide(p.A(0), p.B(0), p.m->f_noeuds_internes.get_element(a));
    const float ecart = distance_2d({pts[0].X, pts[0].Y}, depart);
    if (arret)
      EXPECT_LT(ecart, 1e-4f);
    else
      EXPECT_GT(ecart, 0.1f);
  }
}

TEST(NettoyageTapesPosesEn3D, DropsMissingAndSinglePointGroups) {
  t_ImageBase laize;
  laize.Ajoute(1, 1, 0, 0);
  laize.Ajoute(1, 1, 10, 0);
  laize.Ajoute(1, 1, 10, 10);
  laize.Ajoute(1, 1, 0, 10);
  const t_coulRGB c{};
  laize.AjouteDetaille(3, 1, 1, 1, "T", "yarntape_a", 0.5f, 1, 2, c);
  laize.AjouteDetaille(3, 5, 5, 5, "T", "yarntape_a", 0.5f, 3, 4, c);
  laize.AjouteDetaille(3, 5, 20, 20, "T", "yarntape_b", 0.5f, 0, 0, c);  // one point
  laize.AjouteDetaille(3, 1, 20, 20, "T", "yarntape_c", 0.5f, 0, 0, c);  // misses the outline
  laize.AjouteDetaille(3, 5, 30, 20, "T", "yarntape_c", 0.5f, 0, 0, c);
  laize.AjouteDetaille(3, 5, 2, 2, "L", "line", 0, 0, 0, c);
  t_polygone_2d contour;
  for (t_vect2 q : {t_vect2{0, 0}, t_vect2{10, 0}, t_vect2{10, 10}, t_vect2{0, 10}, t_vect2{0, 0}}) contour.Ajouter(q);
  t_mizaplat::NettoyageTapesPosesEn3D(laize, contour);
  ASSERT_EQ(laize.Count(), 7);
  EXPECT_EQ(laize.get_element(4).ElemIdent, "line");
  EXPECT_EQ(laize.get_element(5).ElemIdent, "yarntape_a");
  EXPECT_EQ(laize.get_element(5).Mode, 1);
  EXPECT_EQ(laize.get_element(6).Mode, 5);
  EXPECT_FLOAT_EQ(laize.get_element(6).DensiteAp, 4);
}

TEST(PoserLignesInternes, StructuralExportLaysNoCrossings) {
  Panneau p;
  p.m->f_modeExportCST = true;
  const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(2.0f, 1.6f), c = p.noeud(3.0f, 0.5f);
  p.ligne({a, b, c}, "Line");
  p.developper();
  // No crossings: each inside point is a stretch of its own, laid where its node lies.
  const std::vector<t_pointSordi> pts = p.points("Line");
  ASSERT_EQ(pts.size(), 2u);
  int32_t i = 0;
  for (int32_t n : {a, c}) {
    const t_vect2 q = imageRigide(p.A(0), p.B(0), p.m->f_noeuds_internes.get_element(n));
    EXPECT_NEAR(pts[size_t(i)].X, q[0], 1e-5);
    EXPECT_NEAR(pts[size_t(i)].Y, q[1], 1e-5);
    ++i;
  }
}

TEST(PoserLignesInternes, MarkPrefixPlacesText) {
  Panneau p;
  const int32_t a = p.noeud(1.0f, 0.5f), b = p.noeud(3.0f, 0.5f);
  p.ligne({a, b}, "Mark_12");
  p.developper();
  EXPECT_TRUE(p.points("Mark_12").empty());
}

// ---- Marks ------------------------------------------------------------------------------

TEST(PoserMarquesNoeudsInternes, LayersByAttributeAndOutsideMarksDropped) {
  Panneau p;
  for (int32_t attribut = 0; attribut <= 5; ++attribut) p.noeud(0.5f + 0.8f * float(attribut), 0.5f, attribut);
  p.noeud(2.0f, 1.7f, 1);  // outside
  p.developper();
  const std::vector<t_pointSordi> marques = p.internes();
  ASSERT_EQ(marques.size(), 6u);
  const char* layers[] = {"", "Slide", "ReefEyelet", "Telltale", "RecoveryPatch", ""};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(marques[i].LayerIdent, layers[i]);
    EXPECT_EQ(marques[i].Tipe, 4);
    EXPECT_EQ(marques[i].Mode, 5);
  }
}

TEST(PoserMarquesNoeudsInternes, CrossesAndStubs) {
  Panneau p;
  p.m->f_MarkToCross = true;
  p.m->f_CrossSize = 0.1f;
  p.noeud(2.5f, 0.5f);
  p.developper();
  std::vector<t_pointSordi> m = p.internes();
  ASSERT_EQ(m.size(), 4u);
  const int32_t modes[] = {1, 5, 1, 5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m[i].Tipe, 3);
    EXPECT_EQ(m[i].Mode, modes[i]);
  }
  EXPECT_NEAR(m[1].Y - m[0].Y, 0.2f, 1e-5);
  EXPECT_NEAR(m[3].X - m[2].X, 0.2f, 1e-5);
}

TEST(PoserMarquesNoeudsInternes, CrossArmNearTheOutlineIsCutToAStub) {
  // Row B runs along y = 0 on a straight strip: a mark 0.3·s above it.
  Panneau p({{{0, 2, 0}, {-1, 2, 0}, {-2, 2, 0}, {-3, 2, 0}, {-4, 2, 0}, {-5, 2, 0}},
             {{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}, {-4, 0, 0}, {-5, 0, 0}}});
  p.m->f_MarkToCross = true;
  const float s = 0.1f;
  p.m->f_CrossSize = s;
  p.m->Ajouter_Noeud_interne({-2.5f, 0.3f * s, 0}, kNormaleZ, 0);
  p.developper();
  const std::vector<t_pointSordi> m = p.internes();
  ASSERT_EQ(m.size(), 4u);
  // Flat frame: B0 at the origin, A0 on +y; the vertical arm is along the flat x axis
  // there, the flat images of y are x = -y: find the stub as the arm of length 0.8·s.
  const float l0 = std::hypot(m[1].X - m[0].X, m[1].Y - m[0].Y);
  const float l1 = std::hypot(m[3].X - m[2].X, m[3].Y - m[2].Y);
  EXPECT_NEAR(std::min(l0, l1), 0.8f * s, 1e-5);
  EXPECT_NEAR(std::max(l0, l1), 2 * s, 1e-5);
}

TEST(PoserMarquesNoeudsInternes, BowAndSquareFigures) {
  Panneau p;
  p.m->f_MarkToCross = true;
  p.m->f_UseDifferentMarks = true;
  p.m->f_CrossSize = 0.1f;
  p.noeud(1.5f, 0.5f, 2);
  p.noeud(3.5f, 0.5f, 3);
  p.developper();
  const std::vector<t_pointSordi> m = p.internes();
  ASSERT_EQ(m.size(), 11u);
  // Bow: c0, c1, c2, c3, c0.
  EXPECT_EQ(m[0].X, m[4].X);
  EXPECT_EQ(m[4].Mode, 5);
  EXPECT_NEAR(m[1].X - m[0].X, 0.2f, 1e-5);
  EXPECT_NEAR(m[2].Y - m[0].Y, 0.2f, 1e-5);
  // Square: the closed square, then the centre.
  EXPECT_EQ(m[5].X, m[9].X);
  EXPECT_EQ(m[10].Mode, 5);
  EXPECT_NEAR(m[10].X - m[5].X, 0.1f, 1e-5);
}

TEST(PoserMarquesNoeudsInternes, SquareCornersPulledInOrRotated) {
  // Along row B of a straight strip: a square whose lower corners are outside.
  Panneau p({{{0, 2, 0}, {-1, 2, 0}, {-2, 2, 0}, {-3, 2, 0}, {-4, 2, 0}, {-5, 2, 0}},
             {{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0}, {-4, 0, 0}, {-5, 0, 0}}});
  p.m->f_MarkToCross = true;
  p.m->f_CrossSize = 0.1f;
  p.m->Ajouter_Noeud_interne({-2.5f, 0.05f, 0}, kNormaleZ, 3);  // pulled corners: 0.75·0.1 > 0.05
  p.m->Ajouter_Noeud_interne({-3.5f, 0.001f, 0}, kNormaleZ, 3);
  p.developper();
  const std::vector<t_pointSordi> m = p.internes();
  // The first: two corners inside, c0 then each other inside corner through the centre,
  // then c0 and the centre: 1 + 3 + 1 + 1 = 6 points. The second: pulled to 0.0316 and
  // still outside below: the same shape.
  ASSERT_GE(m.size(), 6u);
  EXPECT_EQ(m[5].Mode, 5);
  EXPECT_EQ(m[0].X, m[4].X);
  EXPECT_EQ(m[0].Y, m[4].Y);
}

TEST(PoserMarquesNoeudsInternes, LocalProjectionGivesTheSameMarksOnATiltedStrip) {
  auto tourner = [](std::vector<Rangee> r) {
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    for (Rangee& row : r)
      for (t_vect3& p : row) p = {p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c};
    return r;
  };
  std::vector<t_pointSordi> resultats[2];
  for (int32_t t = 0; t < 2; ++t) {
    Panneau p(t == 0 ? bandePlane(6) : tourner(bandePlane(6)));
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    for (float col : {1.2f, 2.6f, 3.9f}) {
      const int32_t i = p.noeud(col, 0.4f);
      if (t == 1) p.m->f_normales_noeuds_internes.set_element(i, {0, -s, c});
    }
    p.developper(true);
    resultats[t] = p.internes();
  }
  ASSERT_EQ(resultats[0].size(), 3u);
  ASSERT_EQ(resultats[1].size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(resultats[0][i].X, resultats[1][i].X, 1e-5);
    EXPECT_NEAR(resultats[0][i].Y, resultats[1][i].Y, 1e-5);
  }
}

}  // namespace mizaplat_internes_test
