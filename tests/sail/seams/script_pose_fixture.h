#pragma once
// One cutting-script block on the root zone of the flat test sail, with the reference and
// correction the searches read and update; a panel width of the test's own.

#include <memory>
#include <utility>

#include "sail/seams/script_pilote.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "zone_plate_fixture.h"

namespace script_pose_fixture {

struct PoseScript {
  zone_plate_fixture::ZonePlate z;
  std::unique_ptr<T_BlocScriptDecoupe> b = std::make_unique<T_BlocScriptDecoupe>();
  t_reference_decoupe ref;
  t_correction_decoupe corr;
  explicit PoseScript(T_TypeDecoupe type) { b->f_typeDecoupe = type; }
  void Reference() { zone_coutures::Script_RechercherReference(*z.zone, ref, *b); }
};

// A panel width measure of the test's own, installed for the life of the object.
class LargeurImposee {
public:
  explicit LargeurImposee(ScriptPanelWidthHook p_hook) : precedent_(SetScriptPanelWidthHook(std::move(p_hook))) {}
  ~LargeurImposee() { SetScriptPanelWidthHook(std::move(precedent_)); }
  LargeurImposee(const LargeurImposee&) = delete;
  LargeurImposee& operator=(const LargeurImposee&) = delete;

private:
  ScriptPanelWidthHook precedent_;
};

}  // namespace script_pose_fixture
