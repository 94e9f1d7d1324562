/*
 * Chooses the settings store in a fixed order: the XML file when asked for, else the replacement
 * factory if one is set, else the registry. The replacement is process-wide state in a
 * function-local static.
 */
#include "config/settings_store_factory.h"

#include "config/UnitKwoIniFile.h"

namespace {
t_fabriqueStoreRegistre& fabrique() {
  static t_fabriqueStoreRegistre f;
  return f;
}
}  // namespace

t_fabriqueStoreRegistre SetRegistryStoreFactory(t_fabriqueStoreRegistre p_fabrique) {
  t_fabriqueStoreRegistre previous = std::move(fabrique());
  fabrique() = std::move(p_fabrique);
  return previous;
}

std::unique_ptr<t_KwoIniFile> CreateSettingsStore(bool p_fromFile, const std::string& p_filePath) {
  if (p_fromFile) return std::make_unique<t_KwoXMLIniFile>(p_filePath);
  if (fabrique()) return fabrique()();
  return std::make_unique<t_KwoRegistryIniFile>("");
}
