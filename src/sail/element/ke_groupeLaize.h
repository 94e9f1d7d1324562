#pragma once
// The named panel groups of a sail: read with the sail's design stream and written back
// unchanged, names kept as UTF-16 code units.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;

struct t_GroupeLaize {
  std::string nom;
};

class t_liste_GroupeLaize : public t_ownedList<t_GroupeLaize> {
public:
  static std::unique_ptr<t_liste_GroupeLaize> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                             t_ReelTypeEnum p_reelType);

  t_GroupeLaize get_element(int32_t p_indice) const { return *get(p_indice); }
  // An index past the last appends a group of that name; otherwise renames the group there.
  void set_element(int32_t p_indice, const std::string& p_valeur);
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // Streams stamped "31022002" or earlier hold no groups: the list is left as it was.
  void Lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
