#pragma once
// A list of four-byte RGBA colours, as the mesh element keeps its per-item colours.
// Stream form: an Int64 count, then four bytes R, G, B, A per colour.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;

class t_liste_coul4Byte : public t_valueList<t_coul4Byte> {
public:
  static std::unique_ptr<t_liste_coul4Byte> copie(const t_liste_coul4Byte& p_source);

  int32_t ajouter(const t_coul4Byte& p_valeur) { return add(p_valeur); }
  t_coul4Byte get_element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends one colour; otherwise overwrites.
  void set_element(int32_t p_indice, const t_coul4Byte& p_valeur) { setOrAppend(p_indice, p_valeur); }
  void vider() { clear(); }

  // Reading empties the list first; a count the stream cannot hold is a read error
  // raised before anything is allocated. The width and stamp do not change the form.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};
