/*
 * Builds test surfaces from a plain function of S and T over the unit square, and can fit one to a
 * sail as its mould. The surface cuts the square into rows along S and columns along T; each patch
 * maps its own 0 to 1 range onto its cell and calls the same function, so neighbours agree on
 * their shared border. The triangles are linked across patches only once all patches are meshed.
 * The surface's outline and corner indices come from the function and the grid sizes alone,
 * without the patches. For a whole sail, the skeleton is loaded first, because its corners supply
 * the default function.
 */
#include "support/test_surface.h"

#include <cmath>
#include <numbers>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"

namespace testsupport {

t_patch_test::t_patch_test(int32_t p_id, FonctionSurface p_f, double S0, double S1, double T0, double T1)
    : t_patch(p_id, 1), f_f(std::move(p_f)), f_S0(S0), f_S1(S1), f_T0(T0), f_T1(T1) {}

std::unique_ptr<t_patch> t_patch_test::copie() const { return std::unique_ptr<t_patch>(new t_patch_test(*this)); }

// Maps the patch's s and t linearly onto its cell of the global square: in the upper of two rows,
// S runs from 0.5 to 1, so s = 0.5 gives S = 0.75.
t_vect3 t_patch_test::Surface(double s, double t) { return f_f(f_S0 + s * (f_S1 - f_S0), f_T0 + t * (f_T1 - f_T0)); }

// Takes forward differences along s and t and normalises their cross product, so the step needs no
// division. At s = 1 or t = 1 on the last row or column the samples lie just outside the unit
// square, so the function must accept that. The order s then t fixes the side: PlanVertical gives
// (-1, 0, 0). Where the product vanishes, the result is (0, 0, 1).
t_vect3 t_patch_test::calculNormale(float p_s, float p_t) {
  constexpr double h = 1e-4;
  const t_vect3 a = Surface(p_s, p_t), bs = Surface(p_s + h, p_t), bt = Surface(p_s, p_t + h);
  const double us[3] = {bs[0] - a[0], bs[1] - a[1], bs[2] - a[2]};
  const double ut[3] = {bt[0] - a[0], bt[1] - a[1], bt[2] - a[2]};
  double n[3] = {us[1] * ut[2] - us[2] * ut[1], us[2] * ut[0] - us[0] * ut[2], us[0] * ut[1] - us[1] * ut[0]};
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return l > 0 ? t_vect3{float(n[0] / l), float(n[1] / l), float(n[2] / l)} : t_vect3{0, 0, 1};
}

// Gives nine points: each corner followed by the midpoint to the next, then the first corner
// again. The midpoints lie on the straight chord, not on a curved surface. The fifth entry of
// coins lets k + 1 close the loop.
void t_patch_test::CalculerCoinsContour() {
  const t_vect3 coins[5] = {Surface(0, 0), Surface(0, 1), Surface(1, 1), Surface(1, 0), Surface(0, 0)};
  f_CoinsContour = std::make_unique<t_polygone_3d>();
  for (int k = 0; k < 4; ++k) {
    f_CoinsContour->ajouter(coins[k]);
    f_CoinsContour->ajouter({(coins[k][0] + coins[k + 1][0]) / 2, (coins[k][1] + coins[k + 1][1]) / 2,
                             (coins[k][2] + coins[k + 1][2]) / 2});
  }
  f_CoinsContour->ajouter(coins[4]);
}

// Walks the border nodes of the mesh, so the patch must be meshed first; with fewer than two nodes
// either way the contour stays empty. Each side starts after the corner already added, and the
// last point repeats the first: 3 by 4 nodes give 11 points.
void t_patch_test::CalculerContour() {
  f_Contour = std::make_unique<t_polygone_3d>();
  const int32_t TS = f_tailleMaillageForS, TT = f_tailleMaillageForT;
  if (TS < 2 || TT < 2) return;
  for (int32_t c = 0; c < TT; ++c) f_Contour->ajouter(point(0, c));
  for (int32_t r = 1; r < TS; ++r) f_Contour->ajouter(point(r, TT - 1));
  for (int32_t c = TT - 2; c >= 0; --c) f_Contour->ajouter(point(TS - 1, c));
  for (int32_t r = TS - 2; r >= 0; --r) f_Contour->ajouter(point(r, 0));
}

t_surface_test::t_surface_test(FonctionSurface p_f, const OptionsSurfaceTest& p_options)
    : f_f(std::move(p_f)), f_options(p_options) {
  f_currentIdPatch = -1;
}

t_polygone_3d* t_surface_test::GetContour3D() {
  // The outline of the global square, closed, sampled at the grid of the patches.
  const int32_t nS = f_options.nbPatchVerticaux * (f_options.nS - 1), nT = f_options.nbPatchHorizontaux * (f_options.nT - 1);
  // The surface keeps the outline and builds a new one at each call, so a pointer from an earlier
  // call must not be kept.
  f_contour = std::make_unique<t_polygone_3d>();
  for (int32_t j = 0; j < nT; ++j) f_contour->ajouter(f_f(0, double(j) / nT));
  for (int32_t i = 0; i < nS; ++i) f_contour->ajouter(f_f(double(i) / nS, 1));
  for (int32_t j = nT; j > 0; --j) f_contour->ajouter(f_f(1, double(j) / nT));
  for (int32_t i = nS; i >= 0; --i) f_contour->ajouter(f_f(double(i) / nS, 0));
  return f_contour.get();
}

// Positions of the corners in the outline of GetContour3D, the closing point included; the two
// must keep the same walk and step counts. With nS = 8 and nT = 4 they are 0, 4, 12, 16 and 24.
t_liste_indice* t_surface_test::GetIndices_coins() {
  const int32_t nS = f_options.nbPatchVerticaux * (f_options.nS - 1), nT = f_options.nbPatchHorizontaux * (f_options.nT - 1);
  f_indices_coins = std::make_unique<t_liste_indice>();
  for (int32_t i : {0, nT, nT + nS, 2 * nT + nS, 2 * nT + 2 * nS}) f_indices_coins->ajouter(i);
  return f_indices_coins.get();
}

void t_surface_test::CalculerSurface() {
  // These records show the state found on entry, so they must be taken before the patches are
  // cleared and the base class runs.
  ++nbCalculs;
  indiceNulAuCalcul = f_currentTriangleSurface == nullptr;
  patchsAuCalcul = !f_patch_liste.empty();
  f_patch_liste.clear();
  t_surface_trimora::CalculerSurface();
  const OptionsSurfaceTest& o = f_options;
  f_nbPatchHorizontaux = o.nbPatchHorizontaux;
  f_nbPatchVerticaux = o.nbPatchVerticaux;
  for (int32_t r = 0; r < o.nbPatchVerticaux; ++r) {
    for (int32_t c = 0; c < o.nbPatchHorizontaux; ++c) {
      // Ids run row by row and match the patch's place in the list: with three columns, row 1 and
      // column 2 give 5.
      const int32_t id = r * o.nbPatchHorizontaux + c;
      auto P = std::make_unique<t_patch_test>(id, f_f, double(r) / o.nbPatchVerticaux,
                                              double(r + 1) / o.nbPatchVerticaux, double(c) / o.nbPatchHorizontaux,
                                              double(c + 1) / o.nbPatchHorizontaux);
      // A margin is active only on the outer border of the whole surface and with a width above 0;
      // borders between patches get none.
      auto marge = [](bool bord, float w) { return t_info_recouvrement_patch{bord && w > 0, w}; };
      P->genererMaillagePatchSurface(o.nS, o.nT, marge(r == 0, o.margeBas), marge(r == o.nbPatchVerticaux - 1, o.margeHaut),
                                     marge(c == 0, o.margeGauche), marge(c == o.nbPatchHorizontaux - 1, o.margeDroite),
                                     false, {}, false, {});
      P->updateTrianglesList();
      f_patch_liste.push_back(std::move(P));
    }
  }
  // Linking needs the triangle lists of all patches, so it waits until the loops are done.
  LierTrianglesEntrePatchs();
  f_surface_is_OK = true;
}

FonctionSurface PlanVertical(double hauteur, double largeur) {
  return [=](double S, double T) { return t_vect3{0, float(T * largeur), float(S * hauteur)}; };
}

FonctionSurface PlanHorizontal(double longueurY, double longueurX) {
  return [=](double S, double T) { return t_vect3{float(T * longueurX), float(S * longueurY), 0}; };
}

FonctionSurface Paraboloide(double hauteur, double largeur, double profondeur) {
  return [=](double S, double T) {
    const double u = 2 * T - 1;
    return t_vect3{float(profondeur * (1 - u * u)), float(T * largeur), float(S * hauteur)};
  };
}

// A quarter turn about the Z axis, from (rayon, 0) at T = 0 to (0, rayon) at T = 1.
FonctionSurface Cylindre(double hauteur, double rayon) {
  return [=](double S, double T) {
    const double a = T * std::numbers::pi / 2;
    return t_vect3{float(rayon * std::cos(a)), float(rayon * std::sin(a)), float(S * hauteur)};
  };
}

std::unique_ptr<t_surface_test> SurfaceTest(FonctionSurface p_f, const OptionsSurfaceTest& p_options) {
  return std::make_unique<t_surface_test>(std::move(p_f), p_options);
}

// Blends the four corners bilinearly: T = 0 runs from amure to drisse, T = 1 from ecoute to corne.
// The default corners give (-3.625, 6, 0) at the centre. The corners are captured by copy, so the
// function may outlive the argument.
FonctionSurface QuadrilatereCoins(const t_triangle& p_coins) {
  return [c = p_coins](double S, double T) {
    t_vect3 P;
    for (size_t k = 0; k < 3; ++k)
      P[k] = float((1 - S) * ((1 - T) * c.amure[k] + T * c.ecoute[k]) + S * ((1 - T) * c.drisse[k] + T * c.corne[k]));
    return P;
  };
}

// The surface gets its definition and parent before it is calculated, and is handed to the sail
// afterwards. The sail owns it; the returned pointer is only for access and is taken before the
// move empties S.
t_surface_test* DonnerMouleTest(t_VoileSk& p_voile, FonctionSurface p_f, const OptionsSurfaceTest& p_options) {
  p_voile.f_defSurf = std::make_unique<t_definition_surface>();
  p_voile.f_defSurf->Setparent(&p_voile);
  auto S = SurfaceTest(std::move(p_f), p_options);
  S->SetDefinition_surface(p_voile.f_defSurf.get());
  S->Setparent(&p_voile);
  S->CalculerSurface();
  t_surface_test* res = S.get();
  p_voile.f_SurfaceMoule = std::move(S);
  return res;
}

VoileMouleTest::VoileMouleTest(const SailDesign& p_design, FonctionSurface p_f, OptionsSurfaceTest p_options)
    : voile(std::make_unique<t_VoileSk>()) {
  voile->Setskeleton(LoadSkeleton(p_design));
  skeleton = voile->skeleton();
  // LoadSkeleton was given no parent, so the link back to the sail is set here.
  skeleton->f_parent = voile.get();
  // An empty function means the flat-sided patch through the skeleton's own corners, which is why
  // the skeleton must already be loaded.
  if (!p_f) p_f = QuadrilatereCoins(skeleton->GetTriangle());
  moule = DonnerMouleTest(*voile, std::move(p_f), p_options);
}

VoileMouleTest::~VoileMouleTest() = default;

}  // namespace testsupport
