#pragma once
// What the sail's edge and measurement units share: the reference plan that carries
// their geodesics and the mould geodesic with their settings.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class t_VoileSk;
class t_plan_de_coupe;
class t_arbre_zones;
class t_polygone_3d;

namespace voile_bords {

constexpr float kPrecisionGeodesique = 0.001f;
constexpr int32_t kNbIterationsGeodesique = 30;

// The caller's plan, or a temporary empty plan of the given type made on first use and
// freed with this object (exceptions included).
class PlanReference {
public:
  PlanReference(t_VoileSk& p_voile, t_plan_de_coupe* p_plan, int32_t p_type);
  ~PlanReference();
  PlanReference(const PlanReference&) = delete;
  PlanReference& operator=(const PlanReference&) = delete;
  t_plan_de_coupe& plan();
  t_arbre_zones* arbre();

private:
  t_VoileSk& f_voile;
  t_plan_de_coupe* f_plan;
  int32_t f_type;
  std::unique_ptr<t_plan_de_coupe> f_temporaire;
};

// Tests only: when set, answers every mould geodesic of the edges and measurements.
using t_geodesiqueMouleDeTest = std::unique_ptr<t_polygone_3d> (*)(const t_vect3& p_dep, const t_vect3& p_arr);
inline t_geodesiqueMouleDeTest s_geodesiqueMouleDeTest = nullptr;

// The geodesic on the mould surface (at most 30 iterations, local normals, slices kept on
// the mould); nil when it fails or when there is no mould or zone tree.
std::unique_ptr<t_polygone_3d> GeodesiqueMoule(t_VoileSk& p_voile, t_arbre_zones* p_arbre, const t_vect3& p_dep,
                                               const t_vect3& p_arr, float p_precision);

}  // namespace voile_bords
