/*
 * Lays the container out in one pass over a memory stream, leaving two zeroed 64-bit slots after
 * the stamp that are filled at the end, once the places of the index and of the lists are known.
 * Names, offsets and bodies are written in three separate runs, all in the order of the given
 * vector, so an entry is matched across them by its rank.
 */
#pragma once
// A sail-definition library's entry container written in code, for the window tests:
// the stamp "01012025" with its real-width byte, the entry index with the entries after
// it, then the named text lists.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace testsupport {

struct LibraryEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};
struct LibraryList {
  std::string name;
  std::vector<std::string> lines;
};

inline std::vector<uint8_t> LibraryContainer(const std::vector<LibraryEntry>& p_entries,
                                             const std::vector<LibraryList>& p_lists = {}) {
  TMemoryStream s;
  const t_chaine8 version("01012025");
  s.WriteBuffer(version.chars.data(), 9);
  WriteByteToStream(s, 2);
  const int64_t positions = s.Position();
  WriteInt64ToStream(s, 0);
  WriteInt64ToStream(s, 0);
  const int64_t index = s.Position();
  WriteIntegerToStream(s, int32_t(p_entries.size()));
  for (const LibraryEntry& e : p_entries) WriteStringAsShortStringToStream(s, e.name);
  int64_t offset = 0;
  for (const LibraryEntry& e : p_entries) {
    WriteInt64ToStream(s, offset);
    // Offsets count from the first body, not from the stream's start, and each body takes 8 bytes
    // of length plus its data: entries of 10 and 5 bytes get offsets 0 and 18.
    offset += 8 + int64_t(e.bytes.size());
  }
  for (const LibraryEntry& e : p_entries) {
    WriteInt64ToStream(s, int64_t(e.bytes.size()));
    if (!e.bytes.empty()) s.WriteBuffer(e.bytes.data(), int64_t(e.bytes.size()));
  }
  const int64_t lists = s.Position();
  WriteIntegerToStream(s, int32_t(p_lists.size()));
  for (const LibraryList& l : p_lists) {
    WriteStringAsShortStringToStream(s, l.name);
    TStringList lines;
    for (const std::string& line : l.lines) lines.Add(line);
    EcrireObjetDansStream(lines, s);
  }
  s.SetPosition(positions);
  WriteInt64ToStream(s, index);
  WriteInt64ToStream(s, lists);
  return s.Bytes();
}

}  // namespace testsupport
