/*
 * Moves three groups of settings between their structs and a t_KwoIniFile store, one key per
 * field. The scrim and batten groups each have a hand-written reader and writer whose key names
 * must stay identical. The loop settings instead run both directions over one table, kLoopValues,
 * so a row added there is both read and written. That table also carries two sets of key names and
 * the defaults, some of which depend on a value read earlier in the same pass.
 */
#include "config/fibre_layout_presets.h"

#include <array>

#include "config/UnitKwoIniFile.h"
#include "config/settings_values.h"

// The defaults live only in the reader and apply when a key is absent. Since the writer stores
// each field even when it equals its default, changing a default here does not affect a section
// that has already been saved.
void ReadScrimGroupSettings(t_KwoIniFile& p_store, t_AddScrimGroupSettings& p_settings, const std::string& p_section) {
  const std::string& s = p_section;
  p_settings.ScrimSpace = ReadSettingReal(p_store, s, "AddScrimGroupSettings_ScrimSpace", 0.15);
  p_settings.ScrimMargin = ReadSettingReal(p_store, s, "AddScrimGroupSettings_ScrimMargin", 0.15);
  p_settings.ScrimAngle1Rd = ReadSettingReal(p_store, s, "AddScrimGroupSettings_ScrimAngle1Rd", 0);
  p_settings.ScrimAngle2Rd = ReadSettingReal(p_store, s, "AddScrimGroupSettings_ScrimAngle2Rd", 1000);
  p_settings.ScrimAngle3Rd = ReadSettingReal(p_store, s, "AddScrimGroupSettings_ScrimAngle3Rd", 1000);
  p_settings.ScrimMode = p_store.ReadInteger(s, "AddScrimGroupSettings_ScrimMode", 0);
}

// Key names must match those in ReadScrimGroupSettings letter for letter; a name changed on one
// side only would make the next load fall back to the default without any message.
void WriteScrimGroupSettings(t_KwoIniFile& p_store, const t_AddScrimGroupSettings& p_settings, const std::string& p_section) {
  const std::string& s = p_section;
  WriteSettingReal(p_store, s, "AddScrimGroupSettings_ScrimSpace", p_settings.ScrimSpace);
  WriteSettingReal(p_store, s, "AddScrimGroupSettings_ScrimMargin", p_settings.ScrimMargin);
  WriteSettingReal(p_store, s, "AddScrimGroupSettings_ScrimAngle1Rd", p_settings.ScrimAngle1Rd);
  WriteSettingReal(p_store, s, "AddScrimGroupSettings_ScrimAngle2Rd", p_settings.ScrimAngle2Rd);
  WriteSettingReal(p_store, s, "AddScrimGroupSettings_ScrimAngle3Rd", p_settings.ScrimAngle3Rd);
  p_store.WriteInteger(s, "AddScrimGroupSettings_ScrimMode", p_settings.ScrimMode);
}

// Reals go through ReadSettingReal, while the count and the two flags are read from the store
// directly. WriteBattenGroupSettings makes the same split, so each value comes back by the
// counterpart of the call that stored it.
void ReadBattenGroupSettings(t_KwoIniFile& p_store, t_AddBattenGroupSettings& p_settings, const std::string& p_section) {
  const std::string& s = p_section;
  p_settings.BattenNumberOfPasses = p_store.ReadInteger(s, "AddBattenGroupSettings_BattenNumberOfPasses", 5);
  p_settings.BattenMaxCamber = ReadSettingReal(p_store, s, "AddBattenGroupSettings_BattenMaxCamber", 0.15);
  p_settings.BattenMaxPosition = ReadSettingReal(p_store, s, "AddBattenGroupSettings_BattenMaxPosition", 0.4);
  p_settings.BattenMinimumWidth = ReadSettingReal(p_store, s, "AddBattenGroupSettings_BattenMinimumWidth", 0.01);
  p_settings.BattenExtensions = ReadSettingReal(p_store, s, "AddBattenGroupSettings_BattenExtensions", 0.005);
  p_settings.AddBattenPassesBelow = p_store.ReadBool(s, "AddBattenGroupSettings_AddBattenPassesBelow", true);
  p_settings.AddBattenPassesAbove = p_store.ReadBool(s, "AddBattenGroupSettings_AddBattenPassesAbove", true);
}

// The key prefix keeps these entries apart from the scrim group's, so both groups can share one
// section.
void WriteBattenGroupSettings(t_KwoIniFile& p_store, const t_AddBattenGroupSettings& p_settings, const std::string& p_section) {
  const std::string& s = p_section;
  p_store.WriteInteger(s, "AddBattenGroupSettings_BattenNumberOfPasses", p_settings.BattenNumberOfPasses);
  WriteSettingReal(p_store, s, "AddBattenGroupSettings_BattenMaxCamber", p_settings.BattenMaxCamber);
  WriteSettingReal(p_store, s, "AddBattenGroupSettings_BattenMaxPosition", p_settings.BattenMaxPosition);
  WriteSettingReal(p_store, s, "AddBattenGroupSettings_BattenMinimumWidth", p_settings.BattenMinimumWidth);
  WriteSettingReal(p_store, s, "AddBattenGroupSettings_BattenExtensions", p_settings.BattenExtensions);
  p_store.WriteBool(s, "AddBattenGroupSettings_AddBattenPassesBelow", p_settings.AddBattenPassesBelow);
  p_store.WriteBool(s, "AddBattenGroupSettings_AddBattenPassesAbove", p_settings.AddBattenPassesAbove);
}

namespace {

using L = t_loopSettings;

// Decides which store call is used and which of the three member pointers in LoopValue is
// followed.
enum class LoopKind { Real, Boolean, Integer };
// Two defaults follow the panel extension just read.
enum class LoopDefault { Constant, PanelExtension, PanelExtensionTenth };

// One row of the table: where a field is stored, which field it is and what it defaults to.
// Exactly one member pointer is set, the one that kind names; following one of the others would be
// undefined behaviour, so rows are built through the helpers below.
struct LoopValue {
  // Key used when all values share the caller's section. It has to be unique over the whole table,
  // which is why the two "Extension" idents appear here as "PanelExtension" and "FixedExtension".
  const char* flatName;
  const char* section;  // default form
  const char* ident;    // default form
  LoopKind kind;
  float L::*real = nullptr;
  bool L::*flag = nullptr;
  int32_t L::*integer = nullptr;
  // Holds the default for every kind: a flag as 1.0 or 0.0, an integer as a double, which
  // represents each int32_t exactly.
  double constant = 0;
  // Consulted for reals only. When it is not Constant, the value in constant is ignored.
  LoopDefault rule = LoopDefault::Constant;
};

// Sets kind and pointer together, so that the two cannot disagree within a row.
constexpr LoopValue real(const char* flat, const char* section, const char* ident, float L::*field, double def,
                         LoopDefault rule = LoopDefault::Constant) {
  return {flat, section, ident, LoopKind::Real, field, nullptr, nullptr, def, rule};
}
// The rule is left at Constant, as the reader derives no defaults for flags.
constexpr LoopValue flag(const char* flat, const char* section, const char* ident, bool L::*field, bool def) {
  return {flat, section, ident, LoopKind::Boolean, nullptr, field, nullptr, def ? 1.0 : 0.0};
}
constexpr LoopValue integer(const char* flat, const char* section, const char* ident, int32_t L::*field, int32_t def) {
  return {flat, section, ident, LoopKind::Integer, nullptr, nullptr, field, double(def)};
}

// In read and write order.
constexpr std::array<LoopValue, 21> kLoopValues = {{
    real("MachineHeadWidth", "Machine", "HeadWidth", &L::MachineHeadWidth, 0.1),
    real("MachineCurvRadius", "Machine", "CurvRadius", &L::MachineCurvRadius, 0.2),
    real("ArcLoopsAccuracy", "Loop", "ArcLoopsAccuracy", &L::ArcLoopsAccuracy, 0.017453),
    real("MaxDistForConnection", "Loop", "MaxDistForConnection", &L::MaxDistForConnection, 4),
    flag("MachinePathExtDueToHeadWidth", "Machine", "PathExtDueToHeadWidth", &L::PathExtDueToHeadWidth, true),
    flag("MachineConstrainedHeadRotation", "Machine", "ConstrainedHeadRotation", &L::MachineConstrainedHeadRotation, true),
    flag("AllowConnectionOverPanel", "Machine", "AllowConnectionOverPanel", &L::AllowConnectionOverPanel, false),
    real("PanelExtension", "Panel", "Extension", &L::PanelExtension, 0.25),
    real("FixedExtension", "Fixed", "Extension", &L::FixedExtension, 0, LoopDefault::PanelExtension),
    real("TableLength", "Table", "Length", &L::TableLength, 15),
    real("TableWidth", "Table", "Width", &L::TableWidth, 2),
    integer("LoopType", "Loop", "Type", &L::LoopType, 0),
    integer("LoopMode", "Loop", "Mode", &L::LoopMode, 0),
    flag("LoopAddPathStartAndEndExtensions", "Loop", "AddPathStartAndEndExtensions", &L::AddPathStartAndEndExtensions, true),
    flag("LoopPathLimitsOnBottomEdge", "Loop", "PathLimitsOnBottomEdge", &L::PathLimitsOnBottomEdge, false),
    flag("LoopOptimizeSavedPath", "Loop", "OptimizeSavedPath", &L::OptimizeSavedPath, false),
    real("LoopStraightConMaxAngle", "Loop", "StraightConMaxAngle", &L::StraightConMaxAngle, 3.141593),
    real("LoopStraightConUTurnAngle", "Loop", "StraightConUTurnAngle", &L::StraightConUTurnAngle, -1),
    real("LoopStraightConUTurnSquareSize", "Loop", "StraightConUTurnSquareSize", &L::StraightConUTurnSquareSize, 0.2),
    real("LoopStraightConUTurnPtDistance", "Loop", "StraightConUTurnPtDistance", &L::StraightConUTurnPtDistance, 0.04),
    real("LoopStraightConMaxPtDistForTwistedConnection", "Loop", "StraightConMaxPtDistForTwistedConnection",
         &L::StraightConMaxPtDistForTwistedConnection, 0, LoopDefault::PanelExtensionTenth),
}};

}  // namespace

// With flat names, the first row is read as "MachineHeadWidth" in p_section; otherwise it is
// "HeadWidth" in section "Machine" and p_section is not used. Rows are taken in table order, and
// PanelExtension must stay ahead of the two rows whose defaults derive from it, or they would use
// the value the struct held before the call.
void ReadLoopSettings(t_KwoIniFile& p_store, t_loopSettings& p_settings, bool p_flatNames, const std::string& p_section) {
  for (const LoopValue& v : kLoopValues) {
    const std::string section = p_flatNames ? p_section : v.section;
    const std::string ident = p_flatNames ? v.flatName : v.ident;
    switch (v.kind) {
      case LoopKind::Real: {
        double def = v.constant;
        // Uses the field already filled in this pass. If the store holds only a panel extension of
        // 0.5, FixedExtension becomes 0.5 and the twisted-connection distance 0.05; with an empty
        // store they become 0.25 and 0.025.
        if (v.rule == LoopDefault::PanelExtension) def = p_settings.PanelExtension;
        if (v.rule == LoopDefault::PanelExtensionTenth) def = double(p_settings.PanelExtension) / 10.0;
        p_settings.*v.real = ReadSettingReal(p_store, section, ident, def);
        break;
      }
      case LoopKind::Boolean:
        // Turns the 1.0 or 0.0 kept in the table back into a bool.
        p_settings.*v.flag = p_store.ReadBool(section, ident, v.constant != 0);
        break;
      case LoopKind::Integer:
        p_settings.*v.integer = p_store.ReadInteger(section, ident, int32_t(v.constant));
        break;
    }
  }
}

// Uses the same section and key choice as ReadLoopSettings, so a load must pass the same
// p_flatNames and, for flat names, the same section as the save. Default rules play no part here:
// derived values are written out as plain numbers, so after a save FixedExtension no longer
// follows a panel extension edited in the store.
void WriteLoopSettings(t_KwoIniFile& p_store, const t_loopSettings& p_settings, bool p_flatNames,
                       const std::string& p_section) {
  for (const LoopValue& v : kLoopValues) {
    const std::string section = p_flatNames ? p_section : v.section;
    const std::string ident = p_flatNames ? v.flatName : v.ident;
    switch (v.kind) {
      case LoopKind::Real: WriteSettingReal(p_store, section, ident, p_settings.*v.real); break;
      case LoopKind::Boolean: p_store.WriteBool(section, ident, p_settings.*v.flag); break;
      case LoopKind::Integer: p_store.WriteInteger(section, ident, p_settings.*v.integer); break;
    }
  }
}
