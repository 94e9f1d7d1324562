#pragma once
// Sub-records of the settings record for the general groups: options, display units,
// meshing, administration, mail, batch wizard, GPS scene, sun position, personal and
// online-service information, action steps, order-system choices and outside modules.
// Every field starts zero, false or empty: the settings object is built zero-filled.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

// The display units, kept as their ordinals (foundation/UnitConversionUnite.h defines them).
enum t_Unite : uint8_t;

struct t_configRecord_Units {
  t_Unite Small{};
  t_Unite Large{};
  t_Unite Angle{};
  t_Unite MassSmall{};
  t_Unite MassLarge{};

  bool operator==(const t_configRecord_Units&) const = default;
};

struct t_configRecord_Misc {
  t_ReelTypeEnum ReelTypeFile = rtSingle;   // kept as its ordinal
  bool QLMFileLoadingAllowed = false;       // never stored
  float PrimaryMonitorScaleFactor = 0;      // never stored; -1 while unknown

  bool operator==(const t_configRecord_Misc&) const = default;
};

struct t_configRecord_Admin {
  bool operator==(const t_configRecord_Admin&) const = default;
};

struct t_configRecord_PanelLayout {
  bool operator==(const t_configRecord_PanelLayout&) const = default;
};

struct t_configRecord_TrimoraRemoteDataBase {
  bool Active = false;  // saved, never loaded

  bool operator==(const t_configRecord_TrimoraRemoteDataBase&) const = default;
};

struct t_configRecord_EmailSettings {
  bool operator==(const t_configRecord_EmailSettings&) const = default;
};

struct t_configRecord_TrmWizard {
  bool operator==(const t_configRecord_TrmWizard&) const = default;
};

struct t_configRecord_GPSScene {
  bool operator==(const t_configRecord_GPSScene&) const = default;
};

struct t_configRecord_SunPosParams {
  bool operator==(const t_configRecord_SunPosParams&) const = default;
};

struct t_configRecord_PersonalInformation {
  bool operator==(const t_configRecord_PersonalInformation&) const = default;
};

struct t_configRecord_BrevixConnection {
  bool operator==(const t_configRecord_BrevixConnection&) const = default;
};

struct t_configRecord_BrevixDefaultValues {
  bool operator==(const t_configRecord_BrevixDefaultValues&) const = default;
};

struct t_configRecord_BrevixMobile {
  bool operator==(const t_configRecord_BrevixMobile&) const = default;
};

struct t_configRecord_TrmActions {
  bool operator==(const t_configRecord_TrmActions&) const = default;
};

struct t_configRecord_DQ {
  bool operator==(const t_configRecord_DQ&) const = default;
};

struct t_configRecord_Zelt {
  bool operator==(const t_configRecord_Zelt&) const = default;
};

struct t_configRecord_ThirdPartiesModules {
  bool operator==(const t_configRecord_ThirdPartiesModules&) const = default;
};

struct t_configRecord_KwoOnlineServices {
  bool operator==(const t_configRecord_KwoOnlineServices&) const = default;
};
