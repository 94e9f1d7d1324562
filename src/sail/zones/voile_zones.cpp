/*
 * Defines the sail interface's constructor and destructor where its forward-declared unique_ptr
 * members are complete, and finds a zone's sail through its plan.
 */
#include "sail/zones/voile_zones.h"

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "scene/elt3d_complexe.h"

t_voile_zones::t_voile_zones() = default;
t_voile_zones::~t_voile_zones() = default;

t_voile_zones* VoileDeZone(const t_arbre_zones& p_zone) {
  return p_zone.parent() ? p_zone.parent()->parent() : nullptr;
}
