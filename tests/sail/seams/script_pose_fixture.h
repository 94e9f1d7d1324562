#pragma once
// One cutting-script block on the root zone of the flat test sail, with the reference and
// correction the searches read and update.

#include <memory>

#include "sail/seams/script_decoupe.h"
#include "sail/zones/ke_zones.h"
#include "zone_plate_fixture.h"

namespace script_pose_fixture {

struct PoseScript {
  zone_plate_fixture::ZonePlate z;
  std::unique_ptr<T_BlocScriptDecoupe> b = std::make_unique<T_BlocScriptDecoupe>();
  t_reference_decoupe ref;
  t_correction_decoupe corr;
  explicit PoseScript(T_TypeDecoupe type) { b->f_typeDecoupe = type; }
  void Reference() { z.zone->Script_RechercherReference(ref, *b); }
};

}  // namespace script_pose_fixture
