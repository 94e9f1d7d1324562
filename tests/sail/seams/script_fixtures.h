#pragma once
// Streams for the script record tests: write into bytes, read back checking that the
// record used every byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace script_test {

using Bytes = std::vector<uint8_t>;

// Later than every gate of the script records.
inline const t_chaine8 kProgramStamp("11122025");
inline const t_ReelTypeEnum kWidths[] = {rtSingle, rtDouble, rtExtended};

inline TMemoryStream streamOf(const Bytes& bytes) {
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  return s;
}

template <class Record>
Bytes bytesOf(const Record& record, const t_chaine8& version, t_ReelTypeEnum width) {
  TMemoryStream s;
  record.ecrire_sur_stream(s, version, width);
  return s.Bytes();
}

inline void putInt32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(uint32_t(v) >> (8 * i));
}
inline void putInt64(Bytes& b, size_t at, int64_t v) {
  for (int i = 0; i < 8; ++i) b.at(at + i) = uint8_t(uint64_t(v) >> (8 * i));
}

// The first index where two records differ (their common length when none).
inline size_t firstDifference(const Bytes& a, const Bytes& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Writes rows the way the record tables give them, for byte-exact expectations that do
// not go through the code under test.
struct RowWriter {
  TMemoryStream s;
  t_chaine8 version;
  t_ReelTypeEnum width;

  RowWriter(const t_chaine8& v, t_ReelTypeEnum w) : version(v), width(w) {}
  void I(int32_t v) { WriteIntegerToStream(s, v); }
  void B(bool v) { WriteBooleanToStream(s, v); }
  void Y(uint8_t v) { WriteByteToStream(s, v); }
  void R(float v) { WriteReelToStream(s, width, v); }
  void S(const std::string& v) { WriteStringAsShortStringToStream(s, v); }
  // Int64-counted after 13022025, a short-string buffer up to it.
  void T(const std::string& v) {
    if (VersionPosterieureA("13022025", version)) WriteStringToStream(s, v);
    else WriteStringAsShortStringToStream(s, v);
  }
  Bytes bytes() const { return s.Bytes(); }
};

}  // namespace script_test
