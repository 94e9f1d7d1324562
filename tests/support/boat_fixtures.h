#pragma once
// A small boat for the boat tests: sail geometries of any kind whose triangle is given
// (they stand in for kinds whose own computation is not wanted), and sails read from the
// flat skeleton stream, each with its native chord geometry fitted to it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/ke_rotations.h"
#include "rig/bateau.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/element_factory.h"
#include "support/sail_fixtures.h"

namespace testboat {

// A sail geometry whose computation gives the stored triangle; kind keyword p_genre.
class t_TriangulationTest : public t_triangulation {
public:
  t_TriangulationTest(const std::string& p_genre, const t_triangle& p_triangle, bool p_valide = true)
      : f_triangleDonne(p_triangle), f_valide(p_valide) {
    f_genre = p_genre;
    f_calcul_ok = false;
  }
  t_triangle f_triangleDonne;
  bool f_valide;

  void calculer_triangulation() override {
    f_tri = f_triangleDonne;
    f_ancragesTri = f_triangleDonne;
    f_trianguValide = f_valide;
    f_calcul_ok = true;
  }
  bool PositionnerSurSupport() override { return false; }
  void UpdateAngleTetiere(float) override {}
  void GetInfosTetieres(float& pv_longueur, float& pv_angle, float& pv_twist) override {
    pv_longueur = pv_angle = pv_twist = 0;
  }
};

// A flat sail named p_ident (corners: tack (0, 0, 0), head (-4.5, 12, 0), clew (-5, 0, 0),
// peak (-5, 12, 0)).
inline std::unique_ptr<t_VoileSk> VoileTest(const std::string& p_ident) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  v->f_identificateur = p_ident;
  return v;
}

// An entry holding a flat sail and its native geometry fitted to the sail's triangle.
inline std::unique_ptr<t_elt_listeVoiles> EntreeTest(const std::string& p_ident, int32_t p_indiceTri,
                                                     int32_t p_mode = 0, int32_t p_fixe = 0,
                                                     int32_t p_orientation = 1) {
  auto voile = VoileTest(p_ident);
  auto native = std::make_unique<t_tri_Cordes>();
  native->Adapte(voile->skeleton()->GetTriangle());
  return std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), p_indiceTri, "", p_mode, p_fixe,
                                             p_orientation);
}

// The scene and placement kinds in the element factory, once.
inline void EnregistrerGenresBateau() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterPlacementElementClasses(TheElementFactory());
  });
}

inline ::testing::AssertionResult PointsProches(const t_vect3& a, const t_vect3& b, float tol) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0] << ", "
                                           << b[1] << ", " << b[2] << "), tolerance " << tol;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult TrianglesProches(const t_triangle& a, const t_triangle& b, float tol) {
  for (auto champ : {&t_triangle::amure, &t_triangle::drisse, &t_triangle::ecoute, &t_triangle::corne})
    if (auto r = PointsProches(a.*champ, b.*champ, tol); !r) return r;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatricesProches(const t_mat44& a, const t_mat44& b, float tol) {
  for (size_t k = 0; k < 16; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure() << "element " << k << ": " << a[k] << " vs " << b[k];
  return ::testing::AssertionSuccess();
}

inline t_vect3 placer(const t_mat44& m, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(m, p, r);
  return r;
}

inline float distance(const t_vect3& a, const t_vect3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

}  // namespace testboat
