/*
 * Copies a colour list and moves it to and from a stream, where reader and writer must keep the
 * same layout.
 */
#include "scene/liste_coul4byte.h"

#include "foundation/stream_primitives.h"

std::unique_ptr<t_liste_coul4Byte> t_liste_coul4Byte::copie(const t_liste_coul4Byte& p_source) {
  auto liste = std::make_unique<t_liste_coul4Byte>();
  liste->assignFrom(p_source);
  return liste;
}

void t_liste_coul4Byte::ReadFromStream(TStream& p_stream, t_ReelTypeEnum, const t_chaine8&) {
  vider();
  const int64_t count = ReadInt64FromStream(p_stream);
  // The 4 is the size of one colour in bytes: a count of 10 needs 40 bytes left in the stream.
  CheckStreamCount(p_stream, count, 4);
  f_items.reserve(size_t(count));
  for (int64_t i = 0; i < count; ++i) f_items.push_back(ReadCoul4ByteFromStream(p_stream));
}

void t_liste_coul4Byte::WriteToStream(TStream& p_stream, t_ReelTypeEnum, const t_chaine8&) const {
  WriteInt64ToStream(p_stream, Count());
  for (const t_coul4Byte& c : f_items) WriteCoul4ByteToStream(p_stream, c);
}
