#pragma once
// Shared pieces of the placement tests: point comparisons, chord blocks and a small
// scene holding a support and geometries.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "foundation/ke_rotations.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "scene/elt3d_complexe.h"

class t_ptri_gV3;
class t_ptri_gV4;
class t_ptri_genois3;
class t_ptri_genois4;
class t_ptri_genois5;
class t_ptri_genois6;

namespace placementtest {

// A block of each kind with every field away from its default (beside each kind's record tests).
std::unique_ptr<t_ptri_gV3> BlocCompletGv3();
std::unique_ptr<t_ptri_gV4> BlocCompletGv4();
std::unique_ptr<t_ptri_cordes> BlocCompletCordes();
std::unique_ptr<t_ptri_genois3> BlocCompletGenois3();
std::unique_ptr<t_ptri_genois4> BlocCompletGenois4();
std::unique_ptr<t_ptri_genois5> BlocCompletGenois5();
std::unique_ptr<t_ptri_genois6> BlocCompletGenois6();

inline constexpr float kDeg = float(std::numbers::pi / 180);

// The stamp every placement record here is written at.
inline const t_chaine8 kVersion("11122025");

// A real as the DES text writes it; an angle in radians as the degrees the text holds.
inline std::string R(double v) { return ReelToStrPoint(v); }
inline std::string Deg(float radians) { return ReelToStrPoint(radians * (180.0 / std::numbers::pi)); }

inline ::testing::AssertionResult PointsProches(const t_vect3& a, const t_vect3& b, float tol) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure()
             << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0] << ", " << b[1]
             << ", " << b[2] << "), tolerance " << tol;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult TrianglesProches(const t_triangle& a, const t_triangle& b,
                                                   float tol) {
  for (auto champ : {&t_triangle::amure, &t_triangle::drisse, &t_triangle::ecoute, &t_triangle::corne})
    if (auto r = PointsProches(a.*champ, b.*champ, tol); !r) return r;
  return ::testing::AssertionSuccess();
}

inline float distance(const t_vect3& a, const t_vect3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

inline t_vect3 placer(const t_mat44& m, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(m, p, r);
  return r;
}

inline std::unique_ptr<t_ptri_cordes> Cordes(float gu, float ch, float bo) {
  auto p = std::make_unique<t_ptri_cordes>();
  p->f_Gu = gu;
  p->f_Ch = ch;
  p->f_Bo = bo;
  return p;
}

// A scene root with a support "MAT" and the geometries added to it.
struct SceneSupport {
  t_elt3d_complexe scene;
  t_SupportTriangu* support = nullptr;

  explicit SceneSupport(std::unique_ptr<t_pSupportTriangu> bloc = nullptr) {
    if (!bloc) bloc = std::make_unique<t_pSupportTriangu>();
    bloc->nom = "MAT";
    auto s = std::make_unique<t_SupportTriangu>(std::move(bloc));
    support = s.get();
    scene.ajouter_element(std::move(s));
    scene.reassigne_scene(&scene);
  }

  template <class T>
  T* ajouter(std::unique_ptr<T> e) {
    T* p = e.get();
    scene.ajouter_element(std::move(e));
    scene.reassigne_scene(&scene);
    return p;
  }
};

}  // namespace placementtest
