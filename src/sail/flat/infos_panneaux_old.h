#pragma once
// The panel names, numbers and group identifiers that design files of the oldest format
// carry; kept only so that they are written back unchanged.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;

struct t_infoPanneauOld {
  std::string name;
  int32_t numero = -1;
  int32_t idGroup = -1;

  bool operator==(const t_infoPanneauOld&) const = default;
};

class t_liste_InfopanneauxOld : public t_ownedList<t_infoPanneauOld> {
public:
  void Ajouter_element(int32_t p_num, int32_t p_idGroup, const std::string& p_name);
  // A copy; an empty name, -1 and -1 for an index outside the list.
  t_infoPanneauOld get_element(int32_t p_indice) const;
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // Int32 count, then per record the name as an Int32 count of UTF-16 code units and
  // the units, the number and the group. Present only for stamps after "31022002";
  // the reader empties the list first. The real width is not used.
  void Lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
