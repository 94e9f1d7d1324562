#include "config/excel_settings.h"

#include "config/settings_values.h"

namespace {

const char* const kOldName = "IntermediateSlidersNumber";
const char* const kNewName = "IntermediateSlidesNumber";

// Index of the last entry of that name; -1 when none.
long lastIndexOf(const std::vector<std::string>& p_names, const char* p_name) {
  for (size_t i = p_names.size(); i-- > 0;) {
    if (p_names[i] == p_name) return long(i);
  }
  return -1;
}

void cleanPair(std::vector<std::string>& p_names, std::vector<std::string>& p_cells) {
  long oldIndex = lastIndexOf(p_names, kOldName);
  if (oldIndex < 0) return;
  long newIndex = lastIndexOf(p_names, kNewName);
  if (newIndex < 0) {
    p_names[size_t(oldIndex)] = kNewName;
    return;
  }
  // The pair may be uneven in a hand-edited store: a missing cell counts as empty.
  auto cellAt = [&](long i) { return size_t(i) < p_cells.size() ? p_cells[size_t(i)] : std::string(); };
  if (cellAt(newIndex).empty() && size_t(newIndex) < p_cells.size()) {
    p_cells[size_t(newIndex)] = TrimSettingText(cellAt(oldIndex));
  }
  p_names.erase(p_names.begin() + oldIndex);
  if (size_t(oldIndex) < p_cells.size()) p_cells.erase(p_cells.begin() + oldIndex);
}

}  // namespace

void CleanExcelSettingsGroup(t_configRecord_ExcelSettings& p_settings) {
  cleanPair(p_settings.VariableNames, p_settings.ExcelFields);
  for (t_ExcelSetting& setting : p_settings.Settings) cleanPair(setting.VariableNames, setting.ExcelFields);
}
