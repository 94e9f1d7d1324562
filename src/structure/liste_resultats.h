#pragma once
// An owning list of result records of kind R (VTK properties, Tecplot zones): an Int32
// count then the records in the stream, each record read, written and copied by its own
// LoadFromStream, WriteToStream and copie. TailleMin is the smallest record in bytes,
// against which a count is checked before anything is allocated. Liste, the list's own
// class, is what copie returns. Only the sources of the kinds instantiate the stream and
// copy members (record_list_stream.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

template <class R, class Liste, int64_t TailleMin>
class t_listeResultats {
public:
  t_listeResultats() = default;
  t_listeResultats(const t_listeResultats&) = delete;
  t_listeResultats& operator=(const t_listeResultats&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t ajouter(std::unique_ptr<R> p_item) {
    f_items.push_back(std::move(p_item));
    return Count() - 1;
  }
  void vider() { f_items.clear(); }
  std::unique_ptr<Liste> copie() const;
  // Replaces the records by copies of the source's.
  void TransfererFrom(const t_listeResultats& p_source);
  // The reader empties the list first.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

protected:
  // None for an index outside the list.
  R* element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) return nullptr;
    return f_items[size_t(p_indice)].get();
  }

  std::vector<std::unique_ptr<R>> f_items;
};
