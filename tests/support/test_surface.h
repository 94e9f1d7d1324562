#pragma once
// A surface kind for the tests of the surface base: a grid of patches over an analytic
// shape given as a function of the global parameters (S foot to head, T luff to leech,
// both in [0, 1]). It builds, stitches and evaluates like the real kind would, so the
// searches run on known geometry.

#include <cstdint>
#include <functional>
#include <memory>

#include "support/sail_fixtures.h"

#include "geometry/ke_polygones_3d.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"

class t_VoileSk;
class t_skeleton;
struct t_triangle;

namespace testsupport {

using FonctionSurface = std::function<t_vect3(double S, double T)>;

struct OptionsSurfaceTest {
  int32_t nbPatchHorizontaux = 1;  // patches per row
  int32_t nbPatchVerticaux = 1;    // rows
  int32_t nS = 5, nT = 5;          // points per patch
  // Margin widths on the outer borders (0: none).
  float margeBas = 0, margeHaut = 0, margeGauche = 0, margeDroite = 0;
};

// The patch over [S0, S1] x [T0, T1] of the global square.
class t_patch_test : public t_patch {
public:
  t_patch_test(int32_t p_id, FonctionSurface p_f, double S0, double S1, double T0, double T1);
  std::unique_ptr<t_patch> copie() const override;
  void CalculerCoinsContour() override;
  void CalculerContour() override;
  t_vect3 Surface(double s, double t) override;
  t_vect3 calculNormale(float p_s, float p_t) override;

private:
  t_patch_test(const t_patch_test&) = default;
  FonctionSurface f_f;
  double f_S0, f_S1, f_T0, f_T1;
};

class t_surface_test : public t_surface_trimora {
public:
  t_surface_test(FonctionSurface p_f, const OptionsSurfaceTest& p_options);
  void CalculerSurface() override;
  // The outline of the whole square from the tack, along the foot first, and its corners.
  t_polygone_3d* GetContour3D() override;
  t_liste_indice* GetIndices_coins() override;

  FonctionSurface f_f;
  std::unique_ptr<t_polygone_3d> f_contour;
  OptionsSurfaceTest f_options;
  // What the rebuilds saw.
  int32_t nbCalculs = 0;
  bool indiceNulAuCalcul = true;
  bool patchsAuCalcul = false;
};

// x = 0 plane, S along Z (height) and T along Y, scaled.
FonctionSurface PlanVertical(double hauteur, double largeur);
// z = 0 plane: S along Y, T along X.
FonctionSurface PlanHorizontal(double longueurY, double longueurX);
// x = profondeur (1 - (2T - 1)^2): a vertical sail with a parabolic camber, Y along T.
FonctionSurface Paraboloide(double hauteur, double largeur, double profondeur);
// Quarter cylinder of axis Z and radius r: S along Z, T turning from +X toward +Y.
FonctionSurface Cylindre(double hauteur, double rayon);

std::unique_ptr<t_surface_test> SurfaceTest(FonctionSurface p_f, const OptionsSurfaceTest& p_options);

// ---- Test moulds of a sail
// The bilinear surface through a skeleton's corners (S foot to head, T luff to leech).
FonctionSurface QuadrilatereCoins(const t_triangle& p_coins);
// Makes the test surface the sail's mould, on a definition the sail owns, so that the
// surface reaches the sail's skeleton; the surface is built.
t_surface_test* DonnerMouleTest(t_VoileSk& p_voile, FonctionSurface p_f, const OptionsSurfaceTest& p_options);

// A sail read from the design, its skeleton linked to it, with a test mould: the given
// shape, or the bilinear surface through the design's corners without one.
struct VoileMouleTest {
  explicit VoileMouleTest(const SailDesign& p_design, FonctionSurface p_f = {}, OptionsSurfaceTest p_options = {});
  ~VoileMouleTest();
  std::unique_ptr<t_VoileSk> voile;
  t_skeleton* skeleton = nullptr;
  t_surface_test* moule = nullptr;
};

}  // namespace testsupport
