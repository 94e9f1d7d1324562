#pragma once
// Writes DES binary streams for the tests (the program only reads them): the header
// descriptor with its tail, the block table and the blocks, plain or deflated and
// enciphered with the DES pair.

#include <cstdint>
#include <string>
#include <vector>

#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace testsupport {

struct DesStreamDescription {
  std::string stamp = "16062025";
  std::string title = "Trimora test writer";
  std::string date = "2025-06-15 10:20:30";
  bool compressed = false;
  bool reserve1 = true;
  bool reserve2 = true;  // written only for stamps after "23112025"
  int32_t reserve3 = 7;
  std::vector<int64_t> reserve4 = {11, -12};
  uint8_t reelType = 1;
  struct Block {
    uint8_t tag;
    std::string bytes;  // plain; deflated and enciphered when the stream is compressed
  };
  std::vector<Block> blocks;
};

// The bytes deflated, then enciphered with the DES pair.
inline std::string DesPacked(const std::string& p_plain) {
  TMemoryStream s;
  if (!p_plain.empty()) s.WriteBuffer(p_plain.data(), int64_t(p_plain.size()));
  CompressStreamInPlace(s);
  s.SetPosition(0);
  ChiffrerStream(ClesDES(), s);
  return std::string(s.Bytes().begin(), s.Bytes().end());
}

inline void WriteDesStream(const DesStreamDescription& d, TStream& out) {
  char stamp[9] = {};
  for (size_t i = 0; i < d.stamp.size() && i < 8; ++i) stamp[i] = d.stamp[i];
  out.WriteBuffer(stamp, 9);
  WriteStringToStream(out, d.title);
  WriteStringToStream(out, d.date);
  WriteBooleanToStream(out, d.compressed);
  TMemoryStream tail;
  WriteBooleanToStream(tail, d.reserve1);
  if (VersionPosterieureA("23112025", t_chaine8(d.stamp))) WriteBooleanToStream(tail, d.reserve2);
  WriteIntegerToStream(tail, d.reserve3);
  WriteIntegerToStream(tail, int32_t(d.reserve4.size()));
  for (int64_t v : d.reserve4) WriteInt64ToStream(tail, v);
  WriteByteToStream(tail, d.reelType);
  std::string tailBytes(tail.Bytes().begin(), tail.Bytes().end());
  if (d.compressed) {
    tailBytes = DesPacked(tailBytes);
    WriteInt64ToStream(out, int64_t(tailBytes.size()));
  }
  out.WriteBuffer(tailBytes.data(), int64_t(tailBytes.size()));

  std::vector<std::string> stored;
  for (const auto& b : d.blocks) stored.push_back(d.compressed ? DesPacked(b.bytes) : b.bytes);
  WriteInt64ToStream(out, int64_t(d.blocks.size()));
  int64_t position = out.Position() + 17 * int64_t(d.blocks.size());
  for (size_t i = 0; i < d.blocks.size(); ++i) {
    WriteByteToStream(out, d.blocks[i].tag);
    WriteInt64ToStream(out, position);
    WriteInt64ToStream(out, int64_t(stored[i].size()));
    position += int64_t(stored[i].size());
  }
  for (const std::string& s : stored)
    if (!s.empty()) out.WriteBuffer(s.data(), int64_t(s.size()));
  out.SetPosition(0);
}

}  // namespace testsupport
