#pragma once
// Sub-records of the settings record for panel cutting, the evolution-rules creator,
// the fibre display, the 2D fibre layout with its tool presets and the photo-measurement
// import.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/fibre_layout_presets.h"

struct t_configRecord_FormCoupe {
  bool operator==(const t_configRecord_FormCoupe&) const = default;
};

// The significant values of a sail that the evolution rules creator follows.
enum t_vsig : uint8_t {
  VS_FOOTCHORD, VS_LEECHCHORD, VS_LUFFCHORD, VS_HEADCHORD, VS_HEADANGLE, VS_HEADTWIST,
  VS_OUTLINEROACHCAMBER, VS_OUTLINEROACHDRAFT, VS_OUTLINEROACHFRONT, VS_OUTLINEROACHBACK,
  VS_OUTLINEROACHENTRY, VS_OUTLINEROACHEXIT, VS_OUTLINETWISTCAMBER, VS_OUTLINETWISTDRAFT,
  VS_OUTLINETWISTFRONT, VS_OUTLINETWISTBACK, VS_OUTLINETWISTENTRY, VS_OUTLINETWISTEXIT,
  VS_PROFILESCAMBER, VS_PROFILESDRAFT, VS_PROFILESFRONT, VS_PROFILESBACK, VS_PROFILESENTRY,
  VS_PROFILESEXIT, VS_PROFILESENTRYPOS, VS_PROFILESEXITPOS, VS_OUTLINEROACHENTRYPOS,
  VS_OUTLINEROACHEXITPOS, VS_OUTLINETWISTENTRYPOS, VS_OUTLINETWISTEXITPOS
};
inline constexpr size_t kSignificantValueCount = size_t(VS_OUTLINETWISTEXITPOS) + 1;

struct t_configRecord_EvolutionRulesCreator {
  std::array<float, kSignificantValueCount> ArrayOfSignificantValues{};  // indexed by t_vsig

  bool operator==(const t_configRecord_EvolutionRulesCreator&) const = default;
};

struct t_configRecord_StringVizad {
  bool operator==(const t_configRecord_StringVizad&) const = default;
};

struct t_configRecord_StringSail2D {
  t_loopSettings DefaultSettings;
  t_loopSettings LoopModePanelByPanelSettings;
  t_loopSettings LoopModeOnePieceSettings;
  std::vector<t_loopSettings> LoopSettingsArray;
  std::vector<t_AddScrimGroupSettings> AddScrimGroupSettingsArray;
  std::vector<t_AddBattenGroupSettings> AddBattenGroupSettingsArray;

  bool operator==(const t_configRecord_StringSail2D&) const = default;
};

struct t_VeloscanImportParameters {
  bool operator==(const t_VeloscanImportParameters&) const = default;
};
