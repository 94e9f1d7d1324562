#pragma once
// Sub-records of the settings record for the 3D view and the presentation: view options
// with the saved view points, thumbnails, screenshots, picture mapping, camera
// positioning and the saved display configurations.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

// A saved view point of the 3D view.
struct t_visuViewPoint {
  t_viewPoint viewPoint;
  std::string nom;

  bool operator==(const t_visuViewPoint&) const = default;
};

inline constexpr size_t kConfigVisuFlagCount = 40;

// A saved display configuration of the 3D view: what is shown, as 40 flags.
struct t_configVisu {
  std::string nom;
  std::array<bool, kConfigVisuFlagCount> configFlags{};

  bool operator==(const t_configVisu&) const = default;
};

struct t_configRecord_PresentationProperties {
  bool ShowFabricSheet = false;  // set by the presentation tools; never stored

  bool operator==(const t_configRecord_PresentationProperties&) const = default;
};

struct t_configRecord_ThumbNail {
  bool operator==(const t_configRecord_ThumbNail&) const = default;
};

struct t_configRecord_Param3DScreenShotOptions {
  bool operator==(const t_configRecord_Param3DScreenShotOptions&) const = default;
};

struct t_configRecord_View3D {
  std::vector<t_visuViewPoint> viewPointsArray;
  bool TdxInputDLLRegistered = false;  // never stored

  bool operator==(const t_configRecord_View3D&) const = default;
};

struct t_configRecord_ImageMappingCalc {
  bool operator==(const t_configRecord_ImageMappingCalc&) const = default;
};

struct t_configRecord_PositionnementCamAdvanced {
  bool operator==(const t_configRecord_PositionnementCamAdvanced&) const = default;
};

struct t_configRecord_confVisu {
  std::vector<t_configVisu> configArray;
  int32_t visuConfigEnCours = 0;  // index of the current configuration, -1 none

  bool operator==(const t_configRecord_confVisu&) const = default;
};
