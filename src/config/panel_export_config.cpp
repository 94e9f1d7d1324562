/*
 * Moves a panel-export configuration between its record and one section of a settings store by
 * walking kPanelExportValues from top to bottom. Table entries give the key, the field and the way
 * to find a default, so reading and writing share one list. Reading depends on that order, since
 * some defaults come from fields filled earlier in the same pass. Tool numbers still negative are
 * then filled in by file format.
 */
#include "config/panel_export_config.h"

#include <array>

#include "config/UnitKwoIniFile.h"
#include "config/panel_export_values.h"
#include "config/settings_values.h"

using namespace panel_export_detail;

void ReadPanelExportConfig(t_KwoIniFile& p_store, const std::string& p_section, t_configPanelExport& p_config,
                           bool p_includeDatFibDefault) {
  const std::string& s = p_section;
  for (const PanelExportValue& v : kPanelExportValues) {
    switch (v.kind) {
      case Kind::Integer:
        p_config.*v.integer = p_store.ReadInteger(s, v.name, int32_t(v.constant));
        break;
      case Kind::Boolean: {
        bool def = v.constant != 0;
        if (v.rule == Default::Field) def = p_config.*v.source;
        if (v.rule == Default::Caller) def = p_includeDatFibDefault;
        // FileFormat is the first entry of the table, so it is already read here.
        if (v.rule == Default::Vectorise) def = p_config.FileFormat != 6 && p_config.FileFormat != 7;
        p_config.*v.flag = p_store.ReadBool(s, v.name, def);
        break;
      }
      case Kind::Real:
        if (v.rule == Default::NotRead) p_config.*v.real = kCoeffLissageYarns1OnReading;
        else p_config.*v.real = ReadSettingReal(p_store, s, v.name, v.constant);
        break;
      case Kind::Text:
        p_config.*v.text = p_store.ReadString(s, v.name, v.textDefault);
        break;
      case Kind::DetailMarkFlag:
        // Only gives the default of the Integer form that follows.
        p_config.IncludeDetailMark = p_store.ReadBool(s, v.name, false) ? 1 : 0;
        break;
      case Kind::DetailMarkByte:
        // An absent second key leaves the value from the Boolean form: true alone gives 1.
        p_config.IncludeDetailMark = uint8_t(p_store.ReadInteger(s, v.name, p_config.IncludeDetailMark));
        break;
    }
    // The tool numbers left unset take their format's defaults once all thirteen are read.
    if (v.integer == &P::LayerOutilTrace_ReefEyelet) ApplyPanelExportToolDefaults(p_config);
  }
  // WritePanelExportConfig uses nom as its section, so a preset goes back where it was read unless
  // nom is changed.
  p_config.nom = p_section;
  p_config.IsConfigFromExternalFile = false;
}

void WritePanelExportConfig(t_KwoIniFile& p_store, const t_configPanelExport& p_config) {
  const std::string& s = p_config.nom;
  for (const PanelExportValue& v : kPanelExportValues) {
    switch (v.kind) {
      case Kind::Integer: p_store.WriteInteger(s, v.name, p_config.*v.integer); break;
      case Kind::Boolean: p_store.WriteBool(s, v.name, p_config.*v.flag); break;
      case Kind::Real: WriteSettingReal(p_store, s, v.name, p_config.*v.real); break;
      case Kind::Text: p_store.WriteString(s, v.name, p_config.*v.text); break;
      // A value of 2 is stored here as true and in full by the next entry.
      case Kind::DetailMarkFlag: p_store.WriteBool(s, v.name, p_config.IncludeDetailMark != 0); break;
      case Kind::DetailMarkByte: p_store.WriteInteger(s, v.name, p_config.IncludeDetailMark); break;
    }
  }
}

void ApplyPanelExportToolDefaults(t_configPanelExport& p_config) {
  static constexpr std::array<int32_t P::*, 7> kTools = {
      &P::LayerOutilContourPanneau, &P::LayerOutilContourPatch, &P::LayerOutilDecoupe, &P::LayerOutilTrace,
      &P::LayerOutilFibre1,         &P::LayerOutilNumerotation, &P::LayerOutilMarker};
  static constexpr std::array<int32_t, 7> kPlotterTools = {1, 1, 11, 8, 1001, 19, 999};
  static constexpr std::array<int32_t, 7> kFormat9Tools = {0, 0, 1, 2, 1001, 19, 999};
  // Covers the first four tools alone; for formats 3 and 4 the other three stay negative.
  static constexpr std::array<int32_t, 4> kFormat3And4Tools = {0, 0, 0, 1};

  auto fill = [&](const auto& defaults) {
    for (size_t i = 0; i < defaults.size(); ++i) {
      int32_t& tool = p_config.*kTools[i];
      // With format 9, a LayerOutilDecoupe of -1 becomes 1 while a LayerOutilTrace of 5 stays 5.
      if (tool < 0) tool = defaults[i];
    }
  };
  switch (p_config.FileFormat) {
    case 2: case 6: case 7: case 8: case 13: case 14: case 15: case 16: fill(kPlotterTools); break;
    case 3: case 4: fill(kFormat3And4Tools); break;
    case 9: fill(kFormat9Tools); break;
    // Other formats leave their unset numbers negative.
    default: break;
  }
}
