#pragma once
// How the settings loader and saver walk the store: every group key is opened from the
// base path, used and closed before the next.

#include <string>
#include <vector>

class t_KwoIniFile;
struct t_configRecord;

class t_groupesReglages {
public:
  t_groupesReglages(t_KwoIniFile& p_store, const std::string& p_base) : f_store(p_store), f_base(p_base) {}

  // Opens p_base + p_group, created when missing ("" opens the base itself).
  void Ouvrir(const std::string& p_groupe);
  void Fermer();
  // A group read or written by one routine on the record.
  template <class R>
  void Groupe(const std::string& p_groupe, void (*p_routine)(t_KwoIniFile&, R&), R& p_record) {
    Ouvrir(p_groupe);
    p_routine(f_store, p_record);
    Fermer();
  }
  // The names of the group's sub-keys, or of its values, in the store's order.
  std::vector<std::string> SousCles(const std::string& p_groupe);
  std::vector<std::string> NomsValeurs(const std::string& p_groupe);

  t_KwoIniFile& f_store;
  std::string f_base;
};
