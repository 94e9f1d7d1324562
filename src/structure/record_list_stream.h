// Owning lists of result records (Tecplot zones, VTK properties): read, written and copied
// the same way, each record by its own LoadFromStream/WriteToStream/copie.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/streams.h"

// Reads an Integer count, then that many records; the count is checked against the bytes
// left (p_tailleMin: the smallest record) before anything is reserved.
template <class R, class Version, class ReelType>
void LireListeEnregistrements(TStream& p_stream, std::vector<std::unique_ptr<R>>& p_liste,
                              const Version& p_version, ReelType p_reelType, int64_t p_tailleMin) {
  p_liste.clear();
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, p_tailleMin);
  p_liste.reserve(size_t(nb));
  for (int32_t i = 0; i < nb; ++i) {
    auto r = std::make_unique<R>();
    r->LoadFromStream(p_stream, p_version, p_reelType);
    p_liste.push_back(std::move(r));
  }
}

// Writes the count and the records; an empty slot is written as a default record so the
// count stays true.
template <class R, class Version, class ReelType>
void EcrireListeEnregistrements(TStream& p_stream, const std::vector<std::unique_ptr<R>>& p_liste,
                                const Version& p_version, ReelType p_reelType) {
  WriteIntegerToStream(p_stream, int32_t(p_liste.size()));
  const R vide;
  for (const auto& r : p_liste) (r ? *r : vide).WriteToStream(p_stream, p_version, p_reelType);
}

template <class R>
std::vector<std::unique_ptr<R>> CopierListeEnregistrements(const std::vector<std::unique_ptr<R>>& p_liste) {
  std::vector<std::unique_ptr<R>> copie;
  copie.reserve(p_liste.size());
  for (const auto& r : p_liste) copie.push_back(r ? r->copie() : nullptr);
  return copie;
}

#include "structure/liste_resultats.h"

template <class R, class Liste, int64_t TailleMin>
std::unique_ptr<Liste> t_listeResultats<R, Liste, TailleMin>::copie() const {
  auto l = std::make_unique<Liste>();
  l->TransfererFrom(*this);
  return l;
}

template <class R, class Liste, int64_t TailleMin>
void t_listeResultats<R, Liste, TailleMin>::TransfererFrom(const t_listeResultats& p_source) {
  if (&p_source != this) f_items = CopierListeEnregistrements(p_source.f_items);
}

template <class R, class Liste, int64_t TailleMin>
void t_listeResultats<R, Liste, TailleMin>::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                           t_ReelTypeEnum p_reelType) {
  LireListeEnregistrements(p_stream, f_items, p_version, p_reelType, TailleMin);
}

template <class R, class Liste, int64_t TailleMin>
void t_listeResultats<R, Liste, TailleMin>::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                                          t_ReelTypeEnum p_reelType) const {
  EcrireListeEnregistrements(p_stream, f_items, p_version, p_reelType);
}
