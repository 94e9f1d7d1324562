/*
 * Copies, resets and streams links that tie a point to move to a reference point, each given by an
 * index and a curve pointer. The list writes its count and then its links, and loading reads them
 * back in that order. Curve pointers are not streamed, so they are null after a load and must be
 * set again before use.
 */
#include "sail/zones/liens_points_courbes.h"

#include <utility>

#include "foundation/stream_primitives.h"
#include "platform/streams.h"

std::unique_ptr<t_LienPointsCourbes> t_LienPointsCourbes::copie(const t_LienPointsCourbes& p_source) {
  auto lien = std::make_unique<t_LienPointsCourbes>();
  lien->CopierValeursFrom(p_source);
  return lien;
}

// -1 marks a point index as unset, since 0 is a valid index.
void t_LienPointsCourbes::RAZ() {
  f_CurveIdToMove_NOTUSEDANYMORE.clear();
  f_CurveIdRef_NOTUSEDANYMORE.clear();
  f_PointIdToMove = -1;
  f_PointIdRef = -1;
  f_CurveToMove = nullptr;
  f_CurveRef = nullptr;
}

void t_LienPointsCourbes::CopierValeursFrom(const t_LienPointsCourbes& p_source) {
  if (&p_source != this) *this = p_source;
}

// Reads the fields in the exact order EcrireSurStream writes them. Version and real type are
// ignored, so the layout is the same for every stamp.
void t_LienPointsCourbes::LoadFromStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) {
  f_CurveIdToMove_NOTUSEDANYMORE = ReadShortStringAsStringFromStream(p_stream);
  f_CurveIdRef_NOTUSEDANYMORE = ReadShortStringAsStringFromStream(p_stream);
  f_PointIdToMove = ReadIntegerFromStream(p_stream);
  f_PointIdRef = ReadIntegerFromStream(p_stream);
  f_CurveToMove = nullptr;
  f_CurveRef = nullptr;
}

void t_LienPointsCourbes::EcrireSurStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
  WriteStringAsShortStringToStream(p_stream, f_CurveIdToMove_NOTUSEDANYMORE);
  WriteStringAsShortStringToStream(p_stream, f_CurveIdRef_NOTUSEDANYMORE);
  WriteIntegerToStream(p_stream, f_PointIdToMove);
  WriteIntegerToStream(p_stream, f_PointIdRef);
}

const t_LienPointsCourbes* t_ListeLienPointsCourbes::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return get(p_indice);
}

// Reuses the const version's range check; casting const away is sound because this list is itself
// not const.
t_LienPointsCourbes* t_ListeLienPointsCourbes::get_element(int32_t p_indice) {
  return const_cast<t_LienPointsCourbes*>(std::as_const(*this).get_element(p_indice));
}

void t_ListeLienPointsCourbes::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  remove(p_indice);
}

// Replaces the current content: the list is emptied first, and a zero or negative count leaves it
// empty.
void t_ListeLienPointsCourbes::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType) {
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  if (n <= 0) return;
  // The count comes from the stream, so it is checked against the size of one link before the loop
  // allocates anything.
  CheckStreamCount(p_stream, n, t_LienPointsCourbes::kTailleSurStream);
  for (int32_t i = 0; i < n; ++i) {
    auto lien = std::make_unique<t_LienPointsCourbes>();
    lien->LoadFromStream(p_stream, p_version, p_reelType);
    ajouter(std::move(lien));
  }
}

void t_ListeLienPointsCourbes::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                               t_ReelTypeEnum p_reelType) const {
  // A list of 3 with a null in the middle writes 3 and three full records; on reload the middle
  // entry is a real link, no longer null.
  WriteIntegerToStream(p_stream, Count());
  // A nil entry goes out as a reset link, so the count stays true.
  for (const auto& lien : Items()) (lien ? *lien : t_LienPointsCourbes()).EcrireSurStream(p_stream, p_version, p_reelType);
}
