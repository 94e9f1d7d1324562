/*
 * Opens settings groups from the base path, and lists a group's names by opening it, copying them
 * out and closing it before returning.
 */
#include "config/settings_groups.h"

#include "config/UnitKwoIniFile.h"
#include "platform/string_list.h"

// Base and group are joined as they are, so a separator must already be in one of them. Listing a
// missing group creates it too, since both listings come through here.
void t_groupesReglages::Ouvrir(const std::string& p_groupe) {
  f_store.CloseKey();  // the back ends resolve a relative key differently
  f_store.OpenKey(f_base + p_groupe, true);
}

void t_groupesReglages::Fermer() { f_store.CloseKey(); }

std::vector<std::string> t_groupesReglages::SousCles(const std::string& p_groupe) {
  Ouvrir(p_groupe);
  TStringList names;
  f_store.GetKeyNames(names);
  Fermer();
  return names.Lines();
}

std::vector<std::string> t_groupesReglages::NomsValeurs(const std::string& p_groupe) {
  Ouvrir(p_groupe);
  TStringList names;
  f_store.GetValueNames(names);
  Fermer();
  return names.Lines();
}
