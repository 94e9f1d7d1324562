#pragma once
// The spreadsheet-export settings: which production-details variable goes to which cell,
// by default and in named settings.

#include <cstdint>
#include <string>
#include <vector>

// One named spreadsheet export. Entry i sends the variable VariableNames[i] to the cell
// ExcelFields[i]; both arrays have the same length.
struct t_ExcelSetting {
  std::string nom;
  std::string TemplateFile;
  int32_t ExportFileFormat = 0;
  std::vector<std::string> VariableNames;
  std::vector<std::string> ExcelFields;

  bool operator==(const t_ExcelSetting&) const = default;
};

struct t_configRecord_ExcelSettings {
  std::string DefaultExcelFile;
  std::vector<std::string> VariableNames;
  std::vector<std::string> ExcelFields;
  std::vector<t_ExcelSetting> Settings;

  bool operator==(const t_configRecord_ExcelSettings&) const = default;
};

// Renames the misspelt variable "IntermediateSlidersNumber" to "IntermediateSlidesNumber"
// in the default pair of arrays and in each named setting's pair. Where both names are
// present the misspelt entry goes, its trimmed cell first moving to the other entry when
// that one's cell is empty.
void CleanExcelSettingsGroup(t_configRecord_ExcelSettings& p_settings);
