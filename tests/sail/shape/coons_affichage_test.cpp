// The Coons mould's iso-lines, distribution lists, display meshes, point grids and the
// two text exports of its mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_numbers.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_natural_spline_3d.h"
#include "platform/exceptions.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "coons_fixture.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace coons_affichage_test {

using dbl::norm;
using dbl::of;
using coons_fixture::expectNear3;
using coons_fixture::spline;

// A planar grid: horizontals y = 0 … 7 from the luff (x = 0) to the leech (x = 5), the
// given number of straight verticals, two-point splines (uniform parameters), so that
// the mould point at luff parameter s and profile parameter t is (5 t, 7 s, camber).
// With `creux` the horizontals bulge in z, more at mid-height.
struct Grille {
  std::vector<std::unique_ptr<T_NaturalSpline3d>> courbes;
  t_definition_surface_coons def;
  t_surface_coons S;

  explicit Grille(int32_t p_nbVerticales = 2, int32_t p_nbHorizontales = 8, bool p_creux = false) {
    const float haut = float(p_nbHorizontales - 1);
    for (int32_t i = 0; i < p_nbHorizontales; ++i) {
      const float y = float(i);
      const float z = p_creux ? 0.2f + 0.1f * y * (haut - y) : 0;
      courbes.push_back(p_creux ? spline({{0, y, 0}, {2.5f, y, z}, {5, y, 0}}) : spline({{0, y, 0}, {5, y, 0}}));
      def.Ajouter_element_horiz(courbes.back().get(), false);
    }
    for (int32_t j = 0; j < p_nbVerticales; ++j) {
      const float x = 5.0f * float(j) / float(p_nbVerticales - 1);
      const float z = p_creux && j > 0 && j + 1 < p_nbVerticales ? 0.2f : 0;
      courbes.push_back(spline({{x, 0, z}, {x, haut, z}}));
      def.Ajouter_element_vert(courbes.back().get(), false);
    }
    def.f_precisionContour3d = 20;
    S.SetDefinition_surface(&def);
  }
};

t_3dFilaire& seulFilaire(t_elt3d_complexe& e) {
  EXPECT_EQ(e.NbEnfants(), 1);
  return dynamic_cast<t_3dFilaire&>(*e.Enfant(0));
}

std::vector<std::string> lignes(const std::string& texte) {
  std::vector<std::string> res;
  size_t debut = 0;
  for (size_t p = texte.find("\r\n"); p != std::string::npos; p = texte.find("\r\n", debut)) {
    res.push_back(texte.substr(debut, p - debut));
    debut = p + 2;
  }
  EXPECT_EQ(debut, texte.size()) << "every line ends with CR LF";
  return res;
}

// ---- Iso-lines

TEST(CoonsIsoLines, VerticalOfFiftyOnEightProfilesStepsByPointFourteen) {
  Grille g;
  int32_t hint = 0;
  t_polygone_3d normales;
  t_liste_reels repartition;
  auto v = g.S.calculerUneVerticale(50, 0.5f, hint, &normales, &repartition);
  // 7 rows of s = 0, 0.14, …, 0.84, then the head point.
  ASSERT_EQ(v->Count(), 7 * 7 + 1);
  for (int32_t r = 0; r < 7; ++r)
    for (int32_t k = 0; k < 7; ++k) expectNear3(v->get_element(7 * r + k), {2.5f, float(r) + 0.14f * float(k), 0}, 1e-4f);
  expectNear3(v->get_element(49), {2.5f, 7, 0}, 1e-4f);
  ASSERT_EQ(normales.Count(), 50);
  for (const t_vect3& n : normales.Items()) {
    EXPECT_NEAR(norm(of(n)), 1, 1e-5);
    EXPECT_NEAR(std::fabs(n[2]), 1, 1e-5);
  }
  ASSERT_EQ(repartition.Count(), 50);
  EXPECT_FLOAT_EQ(repartition.GET_valeur(49), 1);
}

TEST(CoonsIsoLines, OneHintSweepsTheColumnsForward) {
  Grille g(4);
  int32_t hint = 0;
  struct Cas {
    float t;
    int32_t colonne;
  };
  for (const Cas c : {Cas{0.1f, 0}, Cas{0.2f, 0}, Cas{0.5f, 1}, Cas{0.9f, 2}, Cas{1.0f, 2}}) {
    SCOPED_TRACE(c.t);
    auto v = g.S.calculerUneVerticale(14, c.t, hint, nullptr, nullptr);
    EXPECT_EQ(hint, c.colonne);
    expectNear3(v->get_element(0), {5 * c.t, 0, 0}, 1e-4f);
    expectNear3(v->get_element(v->Count() - 1), {5 * c.t, 7, 0}, 1e-4f);
  }
}

TEST(CoonsIsoLines, HorizontalThroughTheLuffParameter) {
  Grille g(4);
  int32_t hint = 0;
  t_polygone_3d normales;
  normales.ajouter({1, 2, 3});
  auto h = g.S.calculerUneHorizontale(50, 0.5f, hint, &normales, nullptr);
  // 3 columns with h = 0.06: t = 0 … 0.96 in each, then the last column near t = 1.
  ASSERT_EQ(h->Count(), 3 * 17 + 1);
  EXPECT_EQ(normales.Count(), 0);
  EXPECT_EQ(hint, 3 * 3);  // the fourth row holds s = 0.5
  for (const t_vect3& P : h->Items()) EXPECT_NEAR(P[1], 3.5f, 1e-4);
  expectNear3(h->get_element(0), {0, 3.5f, 0}, 1e-4f);
  EXPECT_NEAR(h->get_element(h->Count() - 1)[0], 5, 0.05);
  // The head lies in the top row; past it, the search steps back onto the top row.
  for (float s : {1.0f, 1.2f}) {
    hint = 0;
    auto haut = g.S.calculerUneHorizontale(10, s, hint, nullptr, nullptr);
    EXPECT_EQ(hint, 6 * 3);
    EXPECT_NEAR(haut->get_element(0)[1], 7 * s, 1e-3);
  }
}

// ---- Distributions

TEST(CoonsDistributions, CountsAndValues) {
  Grille g;
  const t_liste_reels& V = g.S.GetRepartitionVerticale();
  const t_liste_reels& H = g.S.GetRepartitionHorizontale();
  const t_liste_reels& R = g.S.GetRepartitionHorizontaleReg();
  ASSERT_EQ(V.Count(), 41);
  ASSERT_EQ(H.Count(), 28);
  ASSERT_EQ(R.Count(), 101);
  EXPECT_EQ(V.GET_valeur(0), 0);
  EXPECT_FLOAT_EQ(V.GET_valeur(1), 0.025f);
  EXPECT_NEAR(V.GET_valeur(39), 0.975f, 1e-5);
  EXPECT_EQ(V.GET_valeur(40), 1);
  const std::vector<float> debut = {0, 0.003125f, 0.00625f, 0.0125f, 0.025f, 0.05f, 0.1f, 0.15f};
  for (size_t i = 0; i < debut.size(); ++i) EXPECT_NEAR(H.GET_valeur(int32_t(i)), debut[i], 1e-6) << i;
  EXPECT_NEAR(H.GET_valeur(22), 0.9f, 1e-5);
  const std::vector<float> fin = {0.95f, 0.975f, 0.9875f, 0.99375f, 1};
  for (size_t i = 0; i < fin.size(); ++i) EXPECT_FLOAT_EQ(H.GET_valeur(23 + int32_t(i)), fin[i]);
  for (int32_t k : {0, 37, 100}) EXPECT_FLOAT_EQ(R.GET_valeur(k), float(k) / 100.0f);
  // Built once: the same lists at the next read.
  EXPECT_EQ(&g.S.GetRepartitionVerticale(), &V);
}

// ---- Point grids

TEST(CoonsPointGrids, ProgressiveColumnsReachBothEndsAndTheMiddle) {
  Grille g(4);
  for (bool progressif : {false, true}) {
    SCOPED_TRACE(progressif);
    int32_t nbCol = 5, nbRow = 50;
    t_liste_vect3 points;
    t_liste_polygone_3d verticales;
    g.S.FillListPointSurfaceUsingVerticals(nbCol, nbRow, &points, &verticales, progressif);
    EXPECT_EQ(nbRow, 50);
    ASSERT_EQ(verticales.Count(), 5);
    EXPECT_EQ(points.Count(), 5 * 50);
    const float t1 = progressif ? float((std::sin(-0.25 * dbl::pi) + 1) / 2) : 0.25f;
    const std::vector<float> attendus = {0, t1, 0.5f, 1 - t1, 1};
    for (int32_t c = 0; c < 5; ++c) expectNear3(verticales.get_element(c)->get_element(0), {5 * attendus[size_t(c)], 0, 0}, 1e-4f);
  }
  // Rows: the count of the last horizontal comes back.
  int32_t nbCol = 10, nbRow = 3;
  t_liste_polygone_3d horizontales;
  g.S.FillListPointSurfaceUsingHorizontals(nbCol, nbRow, nullptr, &horizontales, false);
  ASSERT_EQ(horizontales.Count(), 3);
  EXPECT_EQ(nbCol, horizontales.get_element(2)->Count());
  EXPECT_NEAR(horizontales.get_element(1)->get_element(0)[1], 3.5f, 1e-4);
}

TEST(CoonsPointGrids, ALineOfAnotherCountWarnsAndTheGridGoesOn) {
  for (const char* message : {"Warning: surface_coons.FillListPointSurfaceUsingVerticals",
                              "Warning: surface_coons.FillListPointSurfaceUsingHorizontals"}) {
    testsupport::ScriptedDialogs dialogues;
    int32_t appel = 0;
    t_liste_vect3 points;
    // The third line has one point more.
    const int32_t dernier = RemplirGrillePoints(
        4, false,
        [&](float u) {
          auto p = std::make_unique<t_polygone_3d>();
          for (int32_t k = 0; k < (appel == 2 ? 4 : 3); ++k) p->ajouter({u, float(k), 0});
          ++appel;
          return p;
        },
        &points, nullptr, message, -1);
    EXPECT_EQ(appel, 4);
    EXPECT_EQ(points.Count(), 3 + 3 + 4 + 3);
    EXPECT_EQ(dernier, 3);
    // Once going to four points, once coming back.
    EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{message, message}));
  }
}

// ---- Display meshes

TEST(CoonsDisplay, CutLinesMeshOfTheGrid) {
  Grille g;
  t_elt3d_complexe* e = g.S.GetMaillage3D();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->f_identificateur, "Surf");
  EXPECT_EQ(e->f_genre, "COONS_SURFACE");
  EXPECT_EQ(e->f_couleur, (t_coulRGB{255, 120, 255}));
  EXPECT_EQ(e->f_couleurSpeculaire, (t_coul4{0.8f, 0.8f, 0.2f, 0.8f}));
  t_3dFilaire& m = seulFilaire(*e);
  // Columns: luff, 41 verticals, leech. Rows: the foot, 3 extra rows, the 28 cuts (every
  // plane y = 7 s meets every column; the leech has nothing left above the last one),
  // the head.
  const int32_t nbColonnes = 43, nbRangees = 1 + 3 + 28 + 1;
  ASSERT_EQ(m.f_Mailles.Count(), nbRangees + nbColonnes);
  for (int32_t r = 0; r < nbRangees; ++r) ASSERT_EQ(m.f_Mailles.GET_count(r), nbColonnes) << r;
  for (int32_t c = 0; c < nbColonnes; ++c) ASSERT_EQ(m.f_Mailles.GET_count(nbRangees + c), nbRangees);
  const t_liste_reels& H = g.S.GetRepartitionHorizontale();
  auto noeud = [&](int32_t r, int32_t c) { return m.f_Noeuds.get_element(m.f_Mailles.GET_valeur(r, c)); };
  for (int32_t i = 0; i < H.Count(); ++i)
    for (int32_t c : {0, 20, 42}) EXPECT_NEAR(noeud(4 + i, c)[1], 7 * H.GET_valeur(i), 1e-4) << i << " " << c;
  // The extra rows lie between the foot and the first cut (here both on the foot).
  for (int32_t r = 1; r <= 3; ++r) expectNear3(noeud(r, 20), noeud(0, 20), 1e-5f);
  expectNear3(noeud(nbRangees - 1, 42), {5, 7, 0}, 1e-4f);
  // A column line joins its node of every row.
  EXPECT_EQ(m.f_Mailles.GET_valeur(nbRangees + 5, 7), m.f_Mailles.GET_valeur(7, 5));
  EXPECT_EQ(m.f_facettes.Count(), (nbRangees - 1) * (nbColonnes - 1) * 2);
}

TEST(CoonsDisplay, EveryModeOfTheCamberedSailLiesOnItsMould) {
  auto v = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  auto& S = static_cast<t_surface_coons&>(*v->surfaceMoule());
  for (int32_t mode : {0, 1, 3, 4, 7}) {
    SCOPED_TRACE(mode);
    S.f_SurfaceMode = mode;
    S.f_maillage3D_is_Ok = false;
    t_3dFilaire& m = seulFilaire(*S.GetMaillage3D());
    ASSERT_GT(m.f_Mailles.Count(), 10);
    if (mode == 0 || mode == 7) {
      // Rows of 43 cuts, then the 43 columns; the foot row, the 3 extra rows, at least
      // most of the 28 cuts and the head row.
      const int32_t nbRangees = m.f_Mailles.Count() - 43;
      EXPECT_GE(nbRangees, 1 + 3 + 20 + 1);
      EXPECT_EQ(m.f_Mailles.GET_count(0), 43);
      EXPECT_EQ(m.f_Mailles.GET_count(nbRangees), nbRangees);
    }
    // Nodes on the mould (the lifted mode a third of a unit off it): a vertical line
    // through a node meets the mould at that node.
    int32_t testes = 0;
    for (int32_t i = 0; i < m.f_Noeuds.Count(); i += 97) {
      const t_vect3 P = m.f_Noeuds.get_element(i);
      bool out = true, surMoule = false;
      const t_vect3 X = S.Point_SurfaceLePlusProche(P, {0, 0, 1}, out, surMoule, 1e6f, false);
      if (out) continue;
      ++testes;
      // The 101 lifted verticals come before the horizontals.
      if (mode == 4 && i < 101 * m.f_Mailles.GET_count(0))
        EXPECT_NEAR(norm(of(X) - of(P)), 1.0 / 3, 0.05) << i;
      else
        EXPECT_NEAR(norm(of(X) - of(P)), 0, 2e-3) << i;
    }
    EXPECT_GT(testes, 5);
  }
}

TEST(CoonsDisplay, ModesGiveTheirMeshes) {
  struct Cas {
    int32_t mode;
    int32_t lignes;    // mesh lines of the first wire element
    int32_t parLigne;  // nodes of its first line
  };
  // 1: 28 verticals of 50, then the 8 horizontals; 3: 8 + 2 profiles at 100;
  // 4: 101 lifted verticals of 50, then the 8 horizontals.
  for (const Cas c : {Cas{1, 28 + 8, 50}, Cas{3, 10, 100}, Cas{4, 101 + 8, 50}}) {
    SCOPED_TRACE(c.mode);
    Grille g;
    g.S.f_SurfaceMode = c.mode;
    t_3dFilaire& m = seulFilaire(*g.S.GetMaillage3D());
    EXPECT_EQ(m.f_Mailles.Count(), c.lignes);
    EXPECT_EQ(m.f_Mailles.GET_count(0), c.parLigne);
    EXPECT_EQ(m.f_Mailles.GET_count(c.lignes - 1), c.mode == 3 ? 100 : 50);
    if (c.mode == 4) {
      // Every node of a vertical is a third of its unit normal off the flat mould.
      for (int32_t k : {0, 25, 49}) EXPECT_NEAR(std::fabs(m.f_Noeuds.get_element(m.f_Mailles.GET_valeur(3, k))[2]), 1.0 / 3, 1e-5);
      EXPECT_EQ(m.f_Normales.Count(), 101 * 50);
      EXPECT_TRUE(m.f_ensemble_a_dessiner & DrawSet(DNORMALE));
    }
  }
  // 2: the patch triangles with their margins, then the highlighted profile wireframe.
  Grille g;
  g.S.f_SurfaceMode = 2;
  t_elt3d_complexe& e = *g.S.GetMaillage3D();
  ASSERT_EQ(e.NbEnfants(), 2);
  const auto& triangles = dynamic_cast<t_3dFilaire&>(*e.Enfant(0));
  size_t nbTriangles = 0;
  for (int32_t i = 0; i < g.S.NbPatchs(); ++i) nbTriangles += g.S.GetPatch(i)->f_triangles.size();
  EXPECT_EQ(size_t(triangles.f_Mailles.Count()), nbTriangles);
  EXPECT_EQ(triangles.f_couleurAmbiante, (t_coul4{0.4f, 0.2f, 0.4f, 0.5f}));
  EXPECT_EQ(dynamic_cast<t_3dFilaire&>(*e.Enfant(1)).f_couleurAmbiante, (t_coul4{1, 1, 1, 1}));
  // A projected surface leaves the wireframe out.
  Grille p;
  p.S.f_SurfaceMode = 2;
  p.S.f_isSurfaceProjetee = true;
  EXPECT_EQ(p.S.GetMaillage3D()->NbEnfants(), 1);
}

TEST(CoonsDisplay, TheMeshIsCachedUntilItsFlagIsCleared) {
  Grille g;
  t_elt3d_complexe* premier = g.S.GetMaillage3D();
  g.S.f_SurfaceMode = 3;
  EXPECT_EQ(g.S.GetMaillage3D(), premier);
  EXPECT_EQ(seulFilaire(*premier).f_Mailles.Count(), 33 + 43);
  g.S.f_maillage3D_is_Ok = false;
  EXPECT_EQ(seulFilaire(*g.S.GetMaillage3D()).f_Mailles.Count(), 10);
}

TEST(CoonsDisplay, VerticalLinesNeedADistributionAndWithVolumeHold102Points) {
  Grille g(2, 8, /*p_creux=*/true);
  EXPECT_EQ(g.S.get_maillageVerticales(), nullptr);
  t_liste_reels repartition;
  repartition.Ajouter(0.25f);
  repartition.Ajouter(0.5f);
  g.S.SetProprietesVerticales(&repartition, /*p_volume=*/true, /*p_factAmpl=*/1);
  t_elt3d_complexe* e = g.S.get_maillageVerticales();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->f_couleur, (t_coulRGB{255, 255, 255}));
  EXPECT_EQ(e->f_identificateur, "Surf");
  EXPECT_EQ(e->f_genre, "COONS_SURFACE");
  t_3dFilaire& m = seulFilaire(*e);
  ASSERT_EQ(m.f_Mailles.Count(), 2);
  EXPECT_EQ(m.f_Mailles.GET_count(0), 102);
  EXPECT_EQ(m.f_facettes.Count(), 101 * 2);
  // Equal arc lengths between the inner points.
  auto P = [&](int32_t l, int32_t k) { return of(m.f_Noeuds.get_element(m.f_Mailles.GET_valeur(l, k))); };
  EXPECT_NEAR(norm(P(1, 2) - P(1, 1)), norm(P(1, 60) - P(1, 59)), 2e-3);
  EXPECT_EQ(g.S.get_maillageVerticales(), e);

  // Without volume: the 150-point verticals as they are, no facets.
  g.S.SetProprietesVerticales(&repartition, false, 1);
  t_3dFilaire& brut = seulFilaire(*g.S.get_maillageVerticales());
  EXPECT_EQ(brut.f_Mailles.GET_count(0), 7 * 21 + 1);
  EXPECT_EQ(brut.f_facettes.Count(), 0);

  // Amplified: each point moves twice its distance from the end chord, along its normal.
  const int32_t milieu = 3 * 21 + 10;  // s = 0.5 of the fourth row
  const t_vect3 avant = brut.f_Noeuds.get_element(brut.f_Mailles.GET_valeur(1, milieu));
  const dbl::V3 A = of(brut.f_Noeuds.get_element(brut.f_Mailles.GET_valeur(1, 0)));
  const dbl::V3 B = of(brut.f_Noeuds.get_element(brut.f_Mailles.GET_valeur(1, 7 * 21)));
  const dbl::V3 u = dbl::unit(B - A), AP = of(avant) - A;
  const double creux = norm(AP - dbl::dot(AP, u) * u);
  ASSERT_GT(creux, 0.5);
  g.S.SetProprietesVerticales(&repartition, false, 3);
  t_3dFilaire& ampl = seulFilaire(*g.S.get_maillageVerticales());
  const t_vect3 apres = ampl.f_Noeuds.get_element(ampl.f_Mailles.GET_valeur(1, milieu));
  EXPECT_NEAR(norm(of(apres) - of(avant)), 2 * creux, 1e-3);
}

TEST(CoonsDisplay, SkeletonMeshHoldsTheOutlineAndTheHorizontals) {
  Grille g;
  t_elt3d_complexe* e = g.S.GetMaillage_skelette();
  t_3dFilaire& m = seulFilaire(*e);
  ASSERT_EQ(m.f_Mailles.Count(), 1 + 8);
  EXPECT_EQ(m.f_Mailles.GET_count(0), g.S.GetContour3D()->Count());
  EXPECT_EQ(m.f_Mailles.GET_count(8), 21);
  EXPECT_EQ(g.S.GetMaillage_skelette(), e);
}

TEST(CoonsDisplay, ASurfaceWithoutPatchesGivesEmptyMeshesAndExports) {
  t_definition_surface_coons def;
  auto h = spline({{0, 0, 0}, {5, 0, 0}});
  auto v1 = spline({{0, 0, 0}, {0, 7, 0}});
  auto v2 = spline({{5, 0, 0}, {5, 7, 0}});
  def.Ajouter_element_horiz(h.get(), false);
  def.Ajouter_element_vert(v1.get(), false);
  def.Ajouter_element_vert(v2.get(), false);
  t_surface_coons S;
  S.SetDefinition_surface(&def);
  for (int32_t mode : {0, 1, 2, 3, 4}) {
    S.f_SurfaceMode = mode;
    S.f_maillage3D_is_Ok = false;
    EXPECT_EQ(S.GetMaillage3D()->NbEnfants(), 0);
  }
  int32_t hint = 0;
  EXPECT_EQ(S.calculerUneVerticale(50, 0.5f, hint, nullptr, nullptr)->Count(), 0);
  EXPECT_EQ(S.calculerUneHorizontale(50, 0.5f, hint, nullptr, nullptr)->Count(), 0);
  testsupport::TempFolder dossier;
  S.ExportSurfaceTriangle(dossier / "noeuds.txt");
  EXPECT_EQ(std::filesystem::file_size(dossier / "noeuds.txt"), 0u);
  S.ExportSurfaceTriangle2(dossier / "moule.dat");
  std::ifstream f(dossier / "moule.dat", std::ios::binary);
  const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lignes(texte)[3], "ZONE T= Mould, F=FEPOINT, N= 0, E= 0, ET=TRIANGLE");
}

// ---- Exports

TEST(CoonsExports, NodeListAndTecplotFileOfTheMouldMesh) {
  Grille g;
  g.S.f_n = 7;
  const std::unique_ptr<t_3dFilaire> m = g.S.MaillageExport();
  EXPECT_EQ(g.S.GetPatch(0)->f_n, 7);
  const int32_t nbNoeuds = m->f_Noeuds.Count(), nbElements = m->f_Mailles.Count();
  ASSERT_GT(nbElements, 0);
  testsupport::TempFolder dossier;
  auto lire = [&](const std::string& nom) {
    std::ifstream f(dossier / nom, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };

  g.S.ExportSurfaceTriangle(dossier / "noeuds.txt");
  const std::vector<std::string> noeuds = lignes(lire("noeuds.txt"));
  ASSERT_EQ(int32_t(noeuds.size()), nbNoeuds);
  const t_vect3 P = m->f_Noeuds.get_element(1);
  EXPECT_EQ(noeuds[1], FormatFixedFile(P[0], 10) + "\t" + FormatFixedFile(P[1], 10) + "\t" + FormatFixedFile(P[2], 10));

  g.S.ExportSurfaceTriangle2(dossier / "moule.dat");
  const std::vector<std::string> t = lignes(lire("moule.dat"));
  ASSERT_EQ(int32_t(t.size()), 4 + nbNoeuds + nbElements);
  EXPECT_EQ(t[0], "TITLE = Mould Mesh");
  EXPECT_EQ(t[1], "");
  EXPECT_EQ(t[2], "VARIABLES = \"X\", \"Y\", \"Z\"");
  EXPECT_EQ(t[3], "ZONE T= Mould, F=FEPOINT, N= " + std::to_string(nbNoeuds) + ", E= " +
                      std::to_string(nbElements) + ", ET=TRIANGLE");
  const t_vect3 Q = m->f_Noeuds.get_element(2);
  EXPECT_EQ(t[4 + 2], FormatFixedFile(Q[0], 6) + " " + FormatFixedFile(Q[1], 6) + " " + FormatFixedFile(Q[2], 6));
  // Each triangle's first three nodes from 1, each followed by a space.
  const t_liste_entiers& L = *m->f_Mailles.Get_liste(0);
  EXPECT_EQ(t[4 + size_t(nbNoeuds)], std::to_string(L.get_valeur(0) + 1) + " " + std::to_string(L.get_valeur(1) + 1) +
                                         " " + std::to_string(L.get_valeur(2) + 1) + " ");
}

TEST(CoonsExports, ShortElementsRepeatTheirLastIndexAndEmptyOnesAreLeftOut) {
  t_3dFilaire m;
  for (float x : {0.0f, 1.0f, -2.5f}) m.Allouer_Noeud({x, 0.5f, 1e-7f});
  m.Allouer_maille({2, 1, 0, 2});
  m.Allouer_maille({});
  m.Allouer_maille({1});
  m.Allouer_maille({2, 0});
  const std::vector<std::string> t = lignes(TexteTecplotMaillage(m));
  EXPECT_EQ(t[3], "ZONE T= Mould, F=FEPOINT, N= 3, E= 3, ET=TRIANGLE");
  EXPECT_EQ(t[6], "-2.500000 0.500000 0.000000");
  EXPECT_EQ(std::vector<std::string>(t.begin() + 7, t.end()),
            (std::vector<std::string>{"3 2 1 ", "2 2 2 ", "3 1 1 "}));
  for (const std::string& l : t) EXPECT_EQ(l.find("-1"), std::string::npos);
  EXPECT_EQ(lignes(TexteNoeudsMaillage(m))[2], "-2.5000000000\t0.5000000000\t0.0000001000");
}

TEST(CoonsExports, AFolderThatDoesNotExistRaisesAndLeavesNoFile) {
  Grille g;
  testsupport::TempFolder dossier;
  const std::string nom = dossier / "absent/moule.dat";
  EXPECT_THROW(g.S.ExportSurfaceTriangle2(nom), EFCreateError);
  EXPECT_THROW(g.S.ExportSurfaceTriangle(nom), EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(dossier / "absent"));
  try {
    g.S.ExportSurfaceTriangle(nom);
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file ", 0), 0u);
  }
}

}  // namespace coons_affichage_test
