#pragma once
// The small helpers most sail tests lay their sail on: the test mould's usual grid, a
// sail loaded with a fresh mould, and the distance of two points.

#include <cmath>
#include <memory>

#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_voileSk.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace testsupport {

inline double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// 3 x 3 patches of 11 x 11 points; with a margin, as a sail's mould has, points of the
// outline lie over the surface.
inline OptionsSurfaceTest GrilleTroisPatches(float p_marge = 0) {
  OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  o.margeBas = o.margeHaut = o.margeGauche = o.margeDroite = p_marge;
  return o;
}

// A sail with its skeleton and a fresh mould.
inline std::unique_ptr<t_VoileSk> VoileAvecMoule(const SailDesign& d) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(d), kFarFutureStamp, rtSingle, v.get()));
  v->ReconstruireSurfaces();
  return v;
}

}  // namespace testsupport
