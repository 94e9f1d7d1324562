#pragma once
// The library's entry container: one stream holding named entries (sail designs, plans,
// materials) and named text lists (measurement rules), each found through an index.
//
//   stamp (9 bytes); after "22092024" the real-width byte; Int64 position of the entry
//   index; Int64 position of the text lists (positions from the start of the stream).
//   Entry index: Int32 n, n names (short strings), n Int64 offsets from the byte after the
//   last offset; there, an Int64 byte count and the entry's bytes.
//   Text lists: Int32 count, then per list its name (short string) and its lines.
//
// A position, count or offset outside the stream raises EReadError before anything is
// allocated; the two look-ups turn it into nil / false.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class TStream;
class TMemoryStream;
class TStringList;

struct t_SailSpecContainerHeader {
  t_chaine8 version;
  uint8_t reelType = 0;  // 0 when the stamp has no width byte
  int64_t indexPosition = 0;
  int64_t textListsPosition = 0;
};

// Read at the stream's position. EReadError for a short stream or a stamp that is not a
// date.
t_SailSpecContainerHeader ReadSailSpecContainerHeader(TStream& p_stream);

// Copies the lines of the text list of that name (compared exactly, as a short string)
// into pv_list; false, with pv_list unchanged, when there is none or the stream is damaged.
bool ReadSailSpecNamedListFromStream(const std::string& p_name, TStream& p_stream, TStringList& pv_list);

// A new stream holding the bytes of the entry of that name (ignoring case), at position 0;
// nil when there is none or the stream is damaged.
std::unique_ptr<TMemoryStream> ExtractSailSpecEntryStream(const std::string& p_name, TStream& p_stream);
