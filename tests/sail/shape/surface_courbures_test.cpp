/*
 * Checks the Gaussian curvature map and the principal curvature glyphs of a surface, mostly on
 * shapes whose answer is known: a plane with no curvature and a spherical cap of radius 5. Surface
 * builds a grid of patches from a function of (S, T) and then sets three corner points, which give
 * the sail's normal and the length of the glyph walks. The maps are built on request and kept
 * behind flags, so many tests change a setting, look at the flag and ask for the map again.
 * Progress is read through a recorder installed for the length of a scope, and one test repeats
 * the checks on a real sail's mould.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/progress.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace surface_courbures_test {

using testsupport::FonctionSurface;
using testsupport::OptionsSurfaceTest;
using testsupport::SurfaceTest;
using testsupport::t_surface_test;

namespace {

constexpr double kRayon = 5;
// 60 degrees in all, so 30 on either side of the middle; the cap reaches 5 × sin 30° = 2.5 along
// its central axes.
constexpr double kOuverture = std::numbers::pi / 3;  // of the spherical cap, both ways

// A cap of the sphere of radius kRayon centred at the origin, Y up (S), turning about Y (T);
// p_miroir reflects it through the plane z = 0.
FonctionSurface Sphere(bool p_miroir = false) {
  // The flag is captured by value because the returned function outlives this call. The middle S =
  // T = 0.5 gives (0, 0, 5), or (0, 0, -5) when mirrored.
  return [p_miroir](double S, double T) {
    const double phi = (S - 0.5) * kOuverture, theta = (T - 0.5) * kOuverture;
    const double z = kRayon * std::cos(phi) * std::cos(theta);
    return t_vect3{float(kRayon * std::cos(phi) * std::sin(theta)), float(kRayon * std::sin(phi)),
                   float(p_miroir ? -z : z)};
  };
}

// The same patch count and the same number of vertices per side are used both ways, so n vertices
// mean n - 1 cells across each patch before margins are added.
OptionsSurfaceTest Options(int32_t nbPatchs, int32_t n, float marge = 0) {
  OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = nbPatchs;
  o.nS = o.nT = n;
  o.margeBas = o.margeHaut = o.margeGauche = o.margeDroite = marge;
  return o;
}

// A built surface whose tack, clew and head are the corners of its square.
std::unique_ptr<t_surface_test> Surface(FonctionSurface f, const OptionsSurfaceTest& o) {
  auto S = SurfaceTest(f, o);
  S->CalculerSurface();
  // The corners are set after CalculerSurface so that the build cannot replace them. Tests that
  // need another normal overwrite them afterwards in the same way.
  S->f_AmMoule = f(0, 0);
  S->f_EcMoule = f(0, 1);
  S->f_DrMoule = f(1, 0);
  return S;
}

// The sphere with its head point moved ten times further along the luff, so that the
// glyph walks (a fiftieth of the luff) span several triangles; the sail's normal stays.
std::unique_ptr<t_surface_test> SphereGlyphes(bool p_miroir = false) {
  auto S = Surface(Sphere(p_miroir), Options(2, 13));
  const t_vect3 A = S->f_AmMoule, D = S->f_DrMoule;
  // The head moves along the line from the tack, so the plane through the three corners, and with
  // it the normal, is unchanged. The luff of the cap is 5 long and becomes 50, so a walk of a
  // fiftieth grows from 0.1 to 1, while a grid cell measures about 0.22.
  S->f_DrMoule = {A[0] + 10 * (D[0] - A[0]), A[1] + 10 * (D[1] - A[1]), A[2] + 10 * (D[2] - A[2])};
  return S;
}

// Glyphs whose walks stay clear of the border.
bool LoinDuBord(const t_vect3& P) { return std::fabs(P[0]) < 1.2 && std::fabs(P[1]) < 1.2; }

// Casting a reference throws on a child of another type, so a map with an unexpected child fails
// the test at once.
t_3dFilaire& MaillageEnfant(t_elt3d_complexe& c, int32_t i) { return dynamic_cast<t_3dFilaire&>(*c.Enfant(i)); }

// Every node colour of every patch mesh of the Gaussian map.
std::vector<t_coul4Byte> CouleursNoeuds(t_elt3d_complexe& carte) {
  // Colours are gathered patch after patch. A map without nodes gives an empty list, over which a
  // loop of checks would pass without testing anything, so callers should make sure it has
  // entries.
  std::vector<t_coul4Byte> res;
  for (int32_t i = 0; i < carte.NbEnfants(); ++i) {
    t_liste_coul4Byte& l = MaillageEnfant(carte, i).ListeCoulAmbiantesNoeuds();
    for (int32_t k = 0; k < l.Count(); ++k) res.push_back(l.get_element(k));
  }
  return res;
}

t_coul4Byte Opaque(const t_coulRGB& c) { return {c.R, c.G, c.B, 255}; }

// Whether grid vertex (r, c) of patch p lies on the outer border of the whole grid.
bool SurBordExterieur(const t_surface_trimora& S, const OptionsSurfaceTest& o, int32_t p, int32_t r, int32_t c) {
  const t_patch& P = *S.f_patch_liste[size_t(p)];
  // Patches are numbered row by row: in a 2 × 2 grid, patch 3 is row 1, column 1. Vertex limits
  // come from the patch itself because margins enlarge its mesh.
  const int32_t ligne = p / o.nbPatchHorizontaux, colonne = p % o.nbPatchHorizontaux;
  return (ligne == 0 && r == 0) || (ligne == o.nbPatchVerticaux - 1 && r == P.f_tailleMaillageForS - 1) ||
         (colonne == 0 && c == 0) || (colonne == o.nbPatchHorizontaux - 1 && c == P.f_tailleMaillageForT - 1);
}

double Distance(const t_vect3& a, const t_vect3& b) {
  return std::sqrt(double(a[0] - b[0]) * (a[0] - b[0]) + double(a[1] - b[1]) * (a[1] - b[1]) +
                   double(a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// ---- Gaussian map

TEST(CourburesGauss, FlatSurfaceHasNoCurvatureAndTakesTheScaleColourAtZero) {
  for (bool lisse : {true, false}) {
    SCOPED_TRACE(lisse ? "smoothed" : "raw");
    const OptionsSurfaceTest o = Options(2, 6);
    auto S = Surface(testsupport::PlanVertical(10, 5), o);
    for (int32_t p = 0; p < S->NbPatchs(); ++p)
      for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 6; ++c) EXPECT_NEAR(S->CourbureGaussienneSommet(p, r, c), 0, 1e-4);
    S->Set_AffichageCourburesGaussSmoothed(lisse);
    // The range from -0.01 to 0.01 puts zero curvature halfway, which is why the expected colour
    // is taken at 0.5.
    S->Set_MinAffichageCourburesGauss(-0.01f);
    S->Set_MaxAffichageCourburesGauss(0.01f);
    t_elt3d_complexe& carte = *S->GetmaillageCourburesGauss();
    EXPECT_EQ(carte.f_identificateur, "SurfGaussianCurvatures");
    EXPECT_EQ(carte.f_genre, "GAUSSIAN_CURVATURE_SURFACE");
    EXPECT_EQ(carte.f_couleur, (t_coulRGB{50, 50, 255}));
    ASSERT_EQ(carte.NbEnfants(), 4);
    for (int32_t p = 0; p < 4; ++p) {
      t_3dFilaire& m = MaillageEnfant(carte, p);
      EXPECT_EQ(m.f_identificateur, "GAUSSIAN_CURVATURE_SURFACE_PATCH_" + std::to_string(p));
      // Three nodes per triangle, one facet each: 5 x 5 cells of two triangles.
      EXPECT_EQ(m.Noeuds().Count(), 150);
      EXPECT_EQ(m.facettes().Count(), 50);
    }
    const t_coul4Byte attendue = Opaque(CouleurEchelleValeur(4, false, 0, 0.5f));
    for (const t_coul4Byte& c : CouleursNoeuds(carte)) ASSERT_EQ(c, attendue);
  }
}

TEST(CourburesGauss, SphereGivesTheInverseSquareOfItsRadius) {
  // Both principal curvatures of a sphere are 1 / R, so their product is 1 / 25 = 0.04 at every
  // point.
  const double K = 1 / (kRayon * kRayon);
  struct Cas {
    const char* nom;
    float marge;
  };
  for (const Cas& cas : {Cas{"no margins", 0}, Cas{"margins", 0.2f}}) {
    SCOPED_TRACE(cas.nom);
    const OptionsSurfaceTest o = Options(2, 9, cas.marge);
    auto S = Surface(Sphere(), o);
    int32_t interieurs = 0;
    for (int32_t p = 0; p < S->NbPatchs(); ++p) {
      const t_patch& P = *S->f_patch_liste[size_t(p)];
      for (int32_t r = 0; r < P.f_tailleMaillageForS; ++r) {
        for (int32_t c = 0; c < P.f_tailleMaillageForT; ++c) {
          const float k = S->CourbureGaussienneSommet(p, r, c);
          if (cas.marge == 0 && SurBordExterieur(*S, o, p, r, c)) {
            // Without margins a vertex on the outer border must report exactly 0, not an estimate.
            // Vertices on the seams between patches are not exempt and have to give the full
            // value.
            EXPECT_EQ(k, 0) << p << " " << r << " " << c;
            continue;
          }
          // With margins the outer row is margin only; the sail's own edge takes the
          // value one step inside.
          if (cas.marge > 0 && SurBordExterieur(*S, o, p, r, c)) continue;
          // The mesh only approximates the sphere, so 5% is allowed, that is 0.002 around 0.04.
          EXPECT_NEAR(k, K, 0.05 * K) << p << " " << r << " " << c;
          ++interieurs;
        }
      }
    }
    // Guards against the loop skipping nearly everything. Without margins each 9 × 9 patch loses
    // the 17 vertices on its two outer sides, which leaves 4 × 64 = 256.
    EXPECT_GT(interieurs, 200);
  }
}

TEST(CourburesGauss, SettersRebuildOnlyOnARealChange) {
  auto S = Surface(Sphere(), Options(1, 5));
  struct Cas {
    const char* nom;
    std::function<void(t_surface_trimora&)> changer;
    bool reconstruit;
  };
  // The cases run in order on one surface, so each starts from the settings left by the one
  // before. A step of 1e-7 counts as no change and one of 1e-3 as a real one.
  const std::vector<Cas> cas{
      {"max + 1e-7", [](t_surface_trimora& s) { s.Set_MaxAffichageCourburesGauss(s.Get_MaxAffichageCourburesGauss() + 1e-7f); }, false},
      {"max + 1e-3", [](t_surface_trimora& s) { s.Set_MaxAffichageCourburesGauss(s.Get_MaxAffichageCourburesGauss() + 1e-3f); }, true},
      {"min + 1e-7", [](t_surface_trimora& s) { s.Set_MinAffichageCourburesGauss(s.Get_MinAffichageCourburesGauss() + 1e-7f); }, false},
      {"min - 1e-3", [](t_surface_trimora& s) { s.Set_MinAffichageCourburesGauss(s.Get_MinAffichageCourburesGauss() - 1e-3f); }, true},
      {"scale same", [](t_surface_trimora& s) { s.Set_ScaleAffichageCourburesGauss(s.Get_ScaleAffichageCourburesGauss()); }, false},
      {"offset", [](t_surface_trimora& s) { s.Set_OffsetAffichageCourburesGauss(0.5f); }, true},
      {"mode same", [](t_surface_trimora& s) { s.Set_ModeCouleurAffichageCourburesGauss(4); }, false},
      {"mode 2", [](t_surface_trimora& s) { s.Set_ModeCouleurAffichageCourburesGauss(2); }, true},
      {"smoothed same", [](t_surface_trimora& s) { s.Set_AffichageCourburesGaussSmoothed(s.Get_AffichageCourburesGaussSmoothed()); }, false},
      {"smoothed off", [](t_surface_trimora& s) { s.Set_AffichageCourburesGaussSmoothed(false); }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Asking for the map first makes sure it is up to date, so the flag read after the change
    // tells what that change did.
    const t_elt3d_complexe* avant = S->GetmaillageCourburesGauss();
    const float max = S->Get_MaxAffichageCourburesGauss();
    c.changer(*S);
    EXPECT_EQ(S->f_maillage_courbures_gauss_is_Ok, !c.reconstruit);
    if (!c.reconstruit) {
      EXPECT_EQ(S->GetmaillageCourburesGauss(), avant);
      // A change too small to count must not be stored either; otherwise many small steps could
      // move the limit without the map following.
      EXPECT_EQ(S->Get_MaxAffichageCourburesGauss(), max);
    }
    EXPECT_TRUE(S->GetmaillageCourburesGauss()->NbEnfants() == 1);
  }
}

TEST(CourburesGauss, EmptyOrReversedRangeChoosesTheScale) {
  struct Cas {
    const char* nom;
    float min, max;
    t_coulRGB couleur;  // of K = 0
  };
  // An empty range cannot be divided by, so it switches to mode 3 at value 0. A reversed range
  // sets the second argument of the scale, and zero still falls in its middle; with the defaults
  // zero is the lower end.
  for (const Cas& c : {Cas{"min = max", 0.003f, 0.003f, CouleurEchelleValeur(3, false, 0, 0)},
                       Cas{"reversed", 0.01f, -0.01f, CouleurEchelleValeur(4, true, 0, 0.5f)},
                       Cas{"defaults", 0, 0.005f, CouleurEchelleValeur(4, false, 0, 0)}}) {
    SCOPED_TRACE(c.nom);
    auto S = Surface(testsupport::PlanVertical(10, 5), Options(1, 5));
    S->Set_MinAffichageCourburesGauss(c.min);
    S->Set_MaxAffichageCourburesGauss(c.max);
    const std::vector<t_coul4Byte> couleurs = CouleursNoeuds(*S->GetmaillageCourburesGauss());
    ASSERT_FALSE(couleurs.empty());
    for (const t_coul4Byte& k : couleurs) ASSERT_EQ(k, Opaque(c.couleur));
  }
  // On the sphere, min = max still paints every node alike.
  auto S = Surface(Sphere(), Options(1, 7));
  // 0.04 is the curvature of this cap, so the range is empty right at the values being drawn,
  // where a division by its width would do the most harm.
  S->Set_MinAffichageCourburesGauss(0.04f);
  S->Set_MaxAffichageCourburesGauss(0.04f);
  for (const t_coul4Byte& k : CouleursNoeuds(*S->GetmaillageCourburesGauss()))
    ASSERT_EQ(k, Opaque(CouleurEchelleValeur(3, false, 0, 0)));
}

TEST(CourburesGauss, MarginTrianglesAreLeftOutOfTheMap) {
  auto S = Surface(Sphere(), Options(1, 6, 0.2f));
  t_3dFilaire& m = MaillageEnfant(*S->GetmaillageCourburesGauss(), 0);
  // 7 x 7 cells with the margins, 5 x 5 without.
  EXPECT_EQ(m.facettes().Count(), 50);
}

TEST(CourburesGauss, SurfaceWithoutPatchesGivesEmptyMaps) {
  auto S = Surface(Sphere(), Options(0, 5));
  // The recorder is declared before the service that refers to it, so it is destroyed after it.
  RecordingProgress enregistreur;
  ScopedProgressService service(enregistreur);
  EXPECT_EQ(S->GetmaillageCourburesGauss()->NbEnfants(), 0);
  t_elt3d_complexe& glyphes = *S->GetMaillageCourburesPrincipales();
  // The glyph map keeps its one wire mesh even when there is nothing to draw, so callers can fetch
  // child 0 without a test; the Gaussian map has one child per patch and so none here.
  ASSERT_EQ(glyphes.NbEnfants(), 1);
  EXPECT_EQ(MaillageEnfant(glyphes, 0).Noeuds().Count(), 0);
  EXPECT_EQ(S->f_courburePrincipales->Count(), 0);
  EXPECT_TRUE(enregistreur.entries().empty());
}

// ---- Principal curvatures

TEST(CourburesPrincipales, ProgressFollowsTheSamplePoints) {
  auto S = Surface(Sphere(), Options(2, 9));
  RecordingProgress enregistreur;
  ScopedProgressService service(enregistreur);
  t_elt3d_complexe& m = *S->GetMaillageCourburesPrincipales();
  EXPECT_EQ(m.f_identificateur, "Surf");
  EXPECT_EQ(m.f_genre, "COONS_SURFACE");
  EXPECT_EQ(m.f_couleur, (t_coulRGB{255, 255, 255}));

  const std::vector<int32_t> positions = enregistreur.positions();
  const int32_t n = int32_t(positions.size());
  ASSERT_GT(n, 100);
  const auto& e = enregistreur.entries();
  // Each sample point records a position and a text, and the other four entries are the opening,
  // the initialisation, the closing and the release.
  ASSERT_EQ(e.size(), size_t(2 * n + 4));
  EXPECT_EQ(e.front().kind, RecordingProgress::Kind::Open);
  EXPECT_EQ(e[1].kind, RecordingProgress::Kind::Initialize);
  EXPECT_EQ(e[1].text, "Principal curvature computation is in progress. Please wait...");
  EXPECT_EQ(e[1].min, 0);
  // Positions run from 0 to n - 1, so the last sample point brings the bar to its end.
  EXPECT_EQ(e[1].max, n - 1);
  EXPECT_EQ(e[1].step, 10);
  EXPECT_EQ(e[e.size() - 2].kind, RecordingProgress::Kind::Close);
  EXPECT_EQ(e.back().kind, RecordingProgress::Kind::Free);
  const std::vector<std::string> textes = enregistreur.texts();
  for (int32_t i = 0; i < n; ++i) {
    ASSERT_EQ(positions[size_t(i)], i);
    // The text is computed from the points already done, so it starts at 0%. For n = 300, point
    // 100 gives 33.33 and shows 33%; lrint rounds halves to even in the default rounding mode.
    ASSERT_EQ(textes[size_t(i)], std::to_string(std::lrint(100.0 * i / n)) + "% done");
  }
  EXPECT_EQ(textes.front(), "0% done");
  if (n % 2 == 0) {
    EXPECT_EQ(textes[size_t(n / 2)], "50% done");
  }
  // Every point of the cap projects onto it.
  EXPECT_EQ(S->f_courburePrincipales->Count(), n);
  EXPECT_EQ(S->f_courburePrincipalesInverses->Count(), n);
}

TEST(CourburesPrincipales, PointsWhoseProjectionMissesGetNoGlyph) {
  // The plane z = 0; the corners set the sail's normal along it or across it.
  struct Cas {
    const char* nom;
    t_vect3 ecoute, drisse;
    bool touche;
  };
  // With the tack at the origin the normal is the cross product of the other two corners. Corners
  // on z and x give a normal along y, parallel to the plane z = 0, so no projection can meet it;
  // corners on x and y give one along z, which meets it head on.
  for (const Cas& c : {Cas{"normal in the plane", {0, 0, 1}, {1, 0, 0}, false},
                       Cas{"normal across the plane", {1, 0, 0}, {0, 1, 0}, true}}) {
    SCOPED_TRACE(c.nom);
    auto S = Surface(testsupport::PlanHorizontal(10, 5), Options(2, 6));
    S->f_AmMoule = {0, 0, 0};
    S->f_EcMoule = c.ecoute;
    S->f_DrMoule = c.drisse;
    RecordingProgress enregistreur;
    ScopedProgressService service(enregistreur);
    S->GetMaillageCourburesPrincipales();
    // The progress positions count the sample points, including those whose projection misses. The
    // count thus proves that points were tried even where no glyph comes out.
    const int32_t n = int32_t(enregistreur.positions().size());
    ASSERT_GT(n, 10);
    EXPECT_EQ(S->f_courburePrincipales->Count(), c.touche ? n : 0);
    EXPECT_EQ(S->f_courburePrincipalesAffichees->Count(), c.touche ? n : 0);
  }
}

TEST(CourburesPrincipales, SphereBendsAlikeInEveryDirection) {
  auto S = SphereGlyphes();
  S->CalculerCourburesPrincipales();
  // The luff has been stretched to 50, so r = 1 and the expected bend is 1 / 5 = 0.2.
  const double r = Distance(S->f_AmMoule, S->f_DrMoule) / 50;
  const double attendue = r / kRayon;  // the turn between the two chords of an arc 2r long
  ASSERT_GT(S->f_courburePrincipales->Count(), 0);
  int32_t verifies = 0;
  for (int32_t i = 0; i < S->f_courburePrincipales->Count(); ++i) {
    const t_polygone_3d& g = *S->f_courburePrincipales->get_element(i);
    const t_vect3 P = S->f_courburePrincipalesCentres[size_t(i)];
    // 36 directions over a half turn, each drawn on both sides of the point: entry k + 36 is
    // opposite entry k.
    ASSERT_EQ(g.Count(), 72);
    // Points near the border walk shorter arcs; the inner ones bend by r / R.
    if (!LoinDuBord(P)) continue;
    // The points kept lie within 1.2 of the middle in x and y, so a walk of 1 reaches 2.2 at most,
    // inside the 2.5 of the cap's axes.
    for (int32_t k = 0; k < 36; ++k) {
      const t_vect3 a = g.get_element(k), b = g.get_element(k + 36);
      ASSERT_NEAR(Distance(a, P), attendue, 0.05 * attendue);
      // The two halves mirror each other about the sample point.
      ASSERT_NEAR(a[0] + b[0], 2 * P[0], 1e-5);
      ASSERT_NEAR(a[1] + b[1], 2 * P[1], 1e-5);
      ASSERT_NEAR(a[2] + b[2], 2 * P[2], 1e-5);
    }
    ++verifies;
  }
  EXPECT_GT(verifies, 10);
}

TEST(CourburesPrincipales, MirroredSurfaceFlipsTheInvertedFlag) {
  // The bend turns toward the centre of the sphere, on the side of the triangle normals or
  // away from it; reflecting the cap reverses the triangles. Walks cut short by the border
  // are left out.
  std::vector<bool> drapeaux[2];
  for (bool miroir : {false, true}) {
    auto S = SphereGlyphes(miroir);
    S->CalculerCourburesPrincipales();
    const t_liste_Boolean& inverses = *S->f_courburePrincipalesInverses;
    // The flags and the centres are parallel lists, so the same index reads both for one glyph.
    for (int32_t i = 0; i < inverses.Count(); ++i)
      if (LoinDuBord(S->f_courburePrincipalesCentres[size_t(i)])) drapeaux[miroir].push_back(inverses.GET_valeur(i));
    ASSERT_GT(drapeaux[miroir].size(), 10u);
    // Within one cap the bend turns to the same side everywhere, so all flags must agree. After
    // this check, comparing the first ones is enough to compare the two caps.
    EXPECT_EQ(drapeaux[miroir], std::vector<bool>(drapeaux[miroir].size(), drapeaux[miroir].front()));
  }
  EXPECT_NE(drapeaux[0].front(), drapeaux[1].front());
}

TEST(CourburesPrincipales, DiamondGlyphSpansTheWalkAcrossItsLargestBend) {
  auto S = SphereGlyphes();
  // The glyph type is chosen before the computation because it decides the shape of the stored
  // glyphs, not merely how they are drawn.
  S->f_type_visu_courbures = LOSANGE;
  S->CalculerCourburesPrincipales();
  const double r = Distance(S->f_AmMoule, S->f_DrMoule) / 50;
  ASSERT_GT(S->f_courburePrincipales->Count(), 0);
  for (int32_t i = 0; i < S->f_courburePrincipales->Count(); ++i) {
    const t_polygone_3d& g = *S->f_courburePrincipales->get_element(i);
    const t_vect3 P = S->f_courburePrincipalesCentres[size_t(i)];
    ASSERT_EQ(g.Count(), 4);
    for (int32_t k = 0; k < 3; ++k) {
      // Corners 0 and 2 face each other across the sample point, and so do 1 and 3, so each pair
      // averages to it.
      ASSERT_NEAR(g.get_element(0)[k] + g.get_element(2)[k], 2 * P[k], 1e-5);
      ASSERT_NEAR(g.get_element(1)[k] + g.get_element(3)[k], 2 * P[k], 1e-5);
    }
    // The second axis is the whole chord between the two walk ends, at most 2r.
    if (LoinDuBord(P)) {
      // With r = 1 on radius 5, the chord of an arc of length 2 is 10 × sin 0.2 = 1.987, so the
      // difference from 2r stays within the 0.02 allowed.
      ASSERT_NEAR(Distance(g.get_element(1), P), 2 * r, 0.02 * r);
    }
  }
}

TEST(CourburesPrincipales, AmplitudeRescalesAboutTheSamplePointsWithoutANewWalk) {
  for (t_type_visu_courbures type : {ELIPSE, LOSANGE}) {
    SCOPED_TRACE(int(type));
    auto S = Surface(Sphere(), Options(2, 7));
    S->f_type_visu_courbures = type;
    const t_elt3d_complexe* premier = S->GetMaillageCourburesPrincipales();
    // The number of surface intersections searched so far. Walking the surface again would raise
    // it, so an equal count later proves that the stored glyphs were reused.
    const int32_t recherches = S->f_debug.nbIntersectionAppele;
    ASSERT_GT(recherches, 0);

    S->Set_AmplituteAffichageCourburesPrincipales(1.0f);  // unchanged: nothing to redo
    EXPECT_TRUE(S->f_maillage_courbures_principales_is_Ok);
    EXPECT_EQ(S->GetMaillageCourburesPrincipales(), premier);

    S->Set_AmplituteAffichageCourburesPrincipales(2.5f);
    // Two stages have separate flags: the scaled glyphs are out of date, while the raw ones from
    // the walk remain valid and are the source for the new scaling.
    EXPECT_FALSE(S->f_courbures_principales_affichees_is_Ok);
    EXPECT_TRUE(S->f_courbures_principales_is_Ok);
    t_elt3d_complexe& m = *S->GetMaillageCourburesPrincipales();
    EXPECT_EQ(S->f_debug.nbIntersectionAppele, recherches);

    const t_liste_polygone_3d& glyphes = *S->f_courburePrincipales;
    const t_liste_polygone_3d& affiches = *S->f_courburePrincipalesAffichees;
    ASSERT_EQ(affiches.Count(), glyphes.Count());
    t_3dFilaire& f = MaillageEnfant(m, 0);
    ASSERT_EQ(f.Mailles().Count(), glyphes.Count());
    // Nodes are stored glyph after glyph in one list, so this counter runs on across glyphs: with
    // 72 points each, the second one starts at node 72.
    int32_t noeud = 0;
    for (int32_t i = 0; i < glyphes.Count(); ++i) {
      const t_vect3 c = S->f_courburePrincipalesCentres[size_t(i)];
      const t_polygone_3d& g = *glyphes.get_element(i);
      // The line has one index more than the glyph has points because it returns to its first node
      // to close; the nodes themselves are not doubled.
      ASSERT_EQ(f.Mailles().Get_liste(i)->Count(), g.Count() + 1);
      for (int32_t k = 0; k < g.Count(); ++k, ++noeud) {
        const t_vect3 Q = g.get_element(k);
        // Scaling is done about the glyph's own centre: for a centre at 1 and a point at 1.2, the
        // result is 1 + 2.5 × 0.2 = 1.5. Scaling about the origin would move the glyphs off the
        // sail.
        const t_vect3 attendu{c[0] + 2.5f * (Q[0] - c[0]), c[1] + 2.5f * (Q[1] - c[1]), c[2] + 2.5f * (Q[2] - c[2])};
        for (int32_t a = 0; a < 3; ++a) {
          ASSERT_NEAR(affiches.get_element(i)->get_element(k)[a], attendu[a], 1e-5);
          ASSERT_NEAR(f.Noeuds().get_element(noeud)[a], attendu[a], 1e-5);
        }
      }
    }
  }
}

// ---- On a sail's own mould

TEST(CourburesMoule, CamberedSailGivesBothMapsWithFiniteValues) {
  auto v = std::make_unique<t_VoileSk>();
  // The skeleton has to be in place before ReconstruireSurfaces, which builds the mould from it;
  // the mould is fetched after that.
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::CamberedSailDesign()),
                                           testsupport::kFarFutureStamp, rtSingle, v.get()));
  v->ReconstruireSurfaces();
  t_surface_trimora& S = *v->surfaceMoule();
  RecordingProgress enregistreur;
  ScopedProgressService service(enregistreur);

  t_elt3d_complexe& carte = *S.GetmaillageCourburesGauss();
  ASSERT_EQ(carte.NbEnfants(), S.NbPatchs());
  int32_t facettes = 0;
  for (int32_t p = 0; p < carte.NbEnfants(); ++p) facettes += MaillageEnfant(carte, p).facettes().Count();
  EXPECT_GT(facettes, 0);
  for (int32_t p = 0; p < S.NbPatchs(); ++p)
    for (int32_t r = 0; r < S.GetPatch(p)->f_tailleMaillageForS; ++r)
      for (int32_t c = 0; c < S.GetPatch(p)->f_tailleMaillageForT; ++c)
        ASSERT_TRUE(std::isfinite(S.CourbureGaussienneSommet(p, r, c))) << p << " " << r << " " << c;

  S.GetMaillageCourburesPrincipales();
  ASSERT_GT(S.f_courburePrincipales->Count(), 50);
  // A single closing shows that the computation ran once and reached its end.
  EXPECT_EQ(enregistreur.count(RecordingProgress::Kind::Close), 1);
  for (int32_t i = 0; i < S.f_courburePrincipales->Count(); ++i) {
    const t_polygone_3d& g = *S.f_courburePrincipales->get_element(i);
    ASSERT_EQ(g.Count(), 72);
    for (int32_t k = 0; k < g.Count(); ++k)
      for (int32_t a = 0; a < 3; ++a) ASSERT_TRUE(std::isfinite(g.get_element(k)[a]));
  }
}

// ---- Vertical lines

TEST(ReglagesVerticales, StoredByReferenceAndInvalidateTheirMesh) {
  auto S = Surface(Sphere(), Options(1, 5));
  t_liste_reels repartition;
  repartition.Ajouter(0.25f);
  // The flag is forced to true so that the setter can be seen to clear it; no mesh of vertical
  // lines is built here.
  S->f_maillageVerticales_is_Ok = true;
  S->SetProprietesVerticales(&repartition, /*p_volume=*/true, /*p_factAmpl=*/2.5f);
  EXPECT_FALSE(S->f_maillageVerticales_is_Ok);
  t_liste_reels* lue = nullptr;
  bool volume = false;
  // The three outputs start from values that differ from those set, so a getter that left one
  // untouched would fail.
  float facteur = 0;
  S->GetProprietesVerticales(lue, volume, facteur);
  // The same address comes back, so the list is not copied and the caller must keep it alive. Here
  // it is destroyed before the surface, and the call with a null pointer below drops it in time.
  EXPECT_EQ(lue, &repartition);
  EXPECT_TRUE(volume);
  EXPECT_EQ(facteur, 2.5f);
  // Nothing else is touched.
  EXPECT_TRUE(S->GetmaillageCourburesGauss() != nullptr);
  S->SetProprietesVerticales(nullptr, false, 1);
  EXPECT_TRUE(S->f_maillage_courbures_gauss_is_Ok);
}

}  // namespace surface_courbures_test
