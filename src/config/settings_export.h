#pragma once
// Sub-record of the settings record for the broadseam window. The panel-export settings
// have their own unit (panel_export_config.h).

#include <cstdint>
#include <string>

struct t_configRecord_BroadseamsWindow {
  bool operator==(const t_configRecord_BroadseamsWindow&) const = default;
};
