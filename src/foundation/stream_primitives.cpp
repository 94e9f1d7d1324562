/*
 * Moves integers, reals, texts, dates and string lists between memory and a TStream, with
 * multi-byte values in little-endian order. Fixed-width values pass through readLE and writeLE,
 * while runs of floats pass through ReadReelsFromStream and WriteReelsToStream, which convert to
 * the width the caller names. Long texts and string lists share one layout, an Int64 byte count
 * and then code page bytes, and readBytes checks that count against the stream before it reserves
 * memory. Nothing written here carries a type tag, so a reader must make the matching calls in the
 * same order and with the same real width as the writer.
 */
#include "foundation/stream_primitives.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "foundation/extended80.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

constexpr bool kHostLittleEndian = std::endian::native == std::endian::little;

// Copies through memcpy because p may sit at any offset in a buffer, where a direct cast to T
// could be misaligned.
template <typename T>
T loadLE(const uint8_t* p) {
  T value;
  if constexpr (kHostLittleEndian) {
    std::memcpy(&value, p, sizeof(T));
  } else {
    using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
    U bits = 0;
    // Goes from the last byte to the first, so the first byte ends up lowest: for the bytes 34 12,
    // bits is 0x12 and then 0x1234.
    for (size_t i = sizeof(T); i-- > 0;) bits = U((bits << 8) | p[i]);
    std::memcpy(&value, &bits, sizeof(T));
  }
  return value;
}

template <typename T>
void storeLE(T value, uint8_t* p) {
  if constexpr (kHostLittleEndian) {
    std::memcpy(p, &value, sizeof(T));
  } else {
    using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
    U bits;
    std::memcpy(&bits, &value, sizeof(T));
    // Byte i takes bits 8*i and up, the mirror of loadLE: 0x1234 is stored as 34 12.
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = uint8_t(bits >> (8 * i));
  }
}

// ReadBuffer has to deliver all sizeof(T) bytes before loadLE looks at them, so a short stream
// raises instead of giving a half-filled value.
template <typename T>
T readLE(TStream& stream) {
  uint8_t bytes[sizeof(T)];
  stream.ReadBuffer(bytes, sizeof(T));
  return loadLE<T>(bytes);
}

template <typename T>
void writeLE(TStream& stream, T value) {
  uint8_t bytes[sizeof(T)];
  storeLE(value, bytes);
  stream.WriteBuffer(bytes, sizeof(T));
}

// Reals are converted through a stack buffer of this many bytes (a multiple of 4, 8 and 10).
constexpr size_t kBlockBytes = 16000;

constexpr size_t kShortStringBlock = 256;
// Largest piece readBytes asks of a stream in one call; it does not limit the length of a text.
constexpr int64_t kMaxTextCopyBlock = 1048576;

std::string readBytes(TStream& stream, int64_t count) {
  // Must come before the resize: a damaged count would otherwise reserve memory for bytes the
  // stream does not hold. It also rejects a negative count, which size_t would turn into a huge
  // one.
  CheckStreamCount(stream, count, 1);
  std::string bytes;
  bytes.resize(size_t(count));
  int64_t done = 0;
  while (done < count) {
    // A count of 2500000 is read as 1048576, 1048576 and 402848 bytes.
    int64_t n = std::min(count - done, kMaxTextCopyBlock);
    stream.ReadBuffer(bytes.data() + done, n);
    done += n;
  }
  return bytes;
}

// Gives an empty string when from is past the end, where substr alone would throw, so dateKey can
// cut up a date that is too short.
std::string part(std::string_view s, size_t from, size_t count) {
  return from < s.size() ? std::string(s.substr(from, count)) : std::string();
}

// ddmmyyyy -> yyyymmdd, ddmmyy -> 19yymmdd; only digits make a key.
int64_t dateKey(std::string_view date) {
  // With the year first, comparing keys as integers compares the dates: 05032021 gives 20210305
  // and 050399 gives 19990305. An empty date leaves just "19", a key below that of any six-digit
  // date.
  std::string key = date.size() >= 7 ? part(date, 4, 4) + part(date, 2, 2) + part(date, 0, 2)
                                     : "19" + part(date, 4, 2) + part(date, 2, 2) + part(date, 0, 2);
  // Tested before the conversion, so a sign, a space or a letter raises here, with the reordered
  // key in the message.
  bool digits = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) throw EConvertError("'" + key + "' is not a valid integer value");
  return StrToInt64(key);
}

// Returns one part more than there are separators and keeps empty parts: "a--b" split at '-' gives
// "a", "" and "b". An empty text gives one empty part, so the result is never empty.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

uint8_t ReadByteFromStream(TStream& s) { return readLE<uint8_t>(s); }
void WriteByteToStream(TStream& s, uint8_t v) { writeLE(s, v); }
int8_t ReadShortIntFromStream(TStream& s) { return readLE<int8_t>(s); }
void WriteShortIntToStream(TStream& s, int8_t v) { writeLE(s, v); }
bool ReadBooleanFromStream(TStream& s) { return readLE<uint8_t>(s) != 0; }
void WriteBooleanToStream(TStream& s, bool v) { writeLE<uint8_t>(s, v ? 1 : 0); }
char16_t ReadCharFromStream(TStream& s) { return readLE<char16_t>(s); }
void WriteCharToStream(TStream& s, char16_t v) { writeLE(s, v); }
int32_t ReadIntegerFromStream(TStream& s) { return readLE<int32_t>(s); }
void WriteIntegerToStream(TStream& s, int32_t v) { writeLE(s, v); }
int64_t ReadInt64FromStream(TStream& s) { return readLE<int64_t>(s); }
void WriteInt64ToStream(TStream& s, int64_t v) { writeLE(s, v); }
// Colours travel as a signed 32-bit integer, the same four bytes as ReadIntegerFromStream.
TColor ReadColorFromStream(TStream& s) { return readLE<int32_t>(s); }
void WriteColorToStream(TStream& s, TColor v) { writeLE<int32_t>(s, v); }
double ReadDoubleFromStream(TStream& s) { return readLE<double>(s); }
void WriteDoubleToStream(TStream& s, double v) { writeLE(s, v); }
TDateTime ReadDateTimeFromStream(TStream& s) { return readLE<double>(s); }
void WriteDateTimeToStream(TStream& s, TDateTime v) { writeLE<double>(s, v); }

// Four separate bytes in array order, so no byte-order conversion applies.
t_coul4Byte ReadCoul4ByteFromStream(TStream& s) {
  t_coul4Byte c;
  s.ReadBuffer(c.data(), 4);
  return c;
}

void WriteCoul4ByteToStream(TStream& s, const t_coul4Byte& c) { s.WriteBuffer(c.data(), 4); }

t_coul4 ReadCoul4FromStream(TStream& s) {
  t_coul4 c;
  ReadReelsFromStream(s, rtSingle, c.data(), 4);
  return c;
}

void WriteCoul4ToStream(TStream& s, const t_coul4& c) { WriteReelsToStream(s, rtSingle, c.data(), 4); }

// The stored format has 64 significant bits and a double 53, so a value that uses the extra bits
// is rounded here.
double ReadExtendedFromStream(TStream& s) {
  uint8_t bytes[kExtendedSize];
  s.ReadBuffer(bytes, kExtendedSize);
  return DecodeExtendedToDouble(bytes);
}

void WriteExtendedToStream(TStream& s, double v) {
  uint8_t bytes[kExtendedSize];
  EncodeExtended(v, bytes);
  s.WriteBuffer(bytes, kExtendedSize);
}

size_t ReelSize(t_ReelTypeEnum t) {
  switch (t) {
    case rtSingle: return 4;
    case rtDouble: return 8;
    case rtExtended: return kExtendedSize;
  }
  // Callers take 0 as "do nothing"; testing for it also keeps kBlockBytes / width from dividing by
  // zero.
  return 0;
}

namespace {

// Expects n values packed without gaps at in and room for n floats at out. It checks neither, so
// callers compare sizes first.
void decodeReels(const uint8_t* in, t_ReelTypeEnum t, float* out, size_t n) {
  switch (t) {
    case rtSingle:
      // On such a host the stream's singles already have the layout of a float array, so one copy
      // does the whole run.
      if constexpr (kHostLittleEndian) {
        std::memcpy(out, in, n * 4);
      } else {
        for (size_t i = 0; i < n; ++i) out[i] = loadLE<float>(in + 4 * i);
      }
      break;
    case rtDouble:
      for (size_t i = 0; i < n; ++i) out[i] = float(loadLE<double>(in + 8 * i));
      break;
    case rtExtended:
      for (size_t i = 0; i < n; ++i) out[i] = DecodeExtendedToFloat(in + kExtendedSize * i);
      break;
  }
}

// Inverse of decodeReels: out must have room for n * ReelSize(t) bytes. Widening a float to 8 or
// 10 bytes loses nothing.
void encodeReels(const float* in, t_ReelTypeEnum t, uint8_t* out, size_t n) {
  switch (t) {
    case rtSingle:
      if constexpr (kHostLittleEndian) {
        std::memcpy(out, in, n * 4);
      } else {
        for (size_t i = 0; i < n; ++i) storeLE(in[i], out + 4 * i);
      }
      break;
    case rtDouble:
      for (size_t i = 0; i < n; ++i) storeLE(double(in[i]), out + 8 * i);
      break;
    case rtExtended:
      for (size_t i = 0; i < n; ++i) EncodeExtended(in[i], out + kExtendedSize * i);
      break;
  }
}

}  // namespace

// A memory stream is converted in place; other streams through a block on the stack.
void ReadReelsFromStream(TStream& s, t_ReelTypeEnum t, float* values, size_t count) {
  const size_t width = ReelSize(t);
  if (width == 0 || count == 0) return;
  if (auto* memory = dynamic_cast<TMemoryStream*>(&s)) {
    int64_t position = memory->Position();
    int64_t bytes = int64_t(count * width);
    // Subtracting keeps the test right when the position lies beyond the end: the difference is
    // negative and the read raises. It comes before any decoding, so a failed read from memory
    // leaves values and the position as they were.
    if (position < 0 || bytes > memory->Size() - position) throw EReadError(SReadError);
    decodeReels(memory->Memory() + position, t, values, count);
    // decodeReels took the bytes straight from Memory(), which does not advance the stream, so the
    // position is moved by hand.
    memory->Seek(bytes, soCurrent);
    return;
  }
  uint8_t block[kBlockBytes];
  // Whole values per block, 4000, 2000 or 1600 for the widths 4, 8 and 10, so no value is split
  // between two blocks.
  const size_t perBlock = kBlockBytes / width;
  for (size_t done = 0; done < count;) {
    size_t n = std::min(perBlock, count - done);
    // If a later block fails, the earlier ones are already in values; unlike the memory path, this
    // one can leave the run partly filled.
    s.ReadBuffer(block, int64_t(n * width));
    decodeReels(block, t, values + done, n);
    done += n;
  }
}

void WriteReelsToStream(TStream& s, t_ReelTypeEnum t, const float* values, size_t count) {
  const size_t width = ReelSize(t);
  if (width == 0 || count == 0) return;
  if (auto* memory = dynamic_cast<TMemoryStream*>(&s)) {
    int64_t position = memory->Position();
    int64_t bytes = int64_t(count * width);
    if (position < 0) throw EWriteError(SWriteError);
    // Grows the stream only when the run passes its end: three singles at position 10 of a 12-byte
    // stream need 22 bytes. Overwriting in the middle keeps the size. Memory() is called after
    // this, since growing may move the buffer.
    if (position + bytes > memory->Size()) memory->SetSize(position + bytes);
    encodeReels(values, t, memory->Memory() + position, count);
    // Seeks from the saved position, so the result does not depend on where SetSize left the
    // stream.
    memory->Seek(position + bytes, soBeginning);
    return;
  }
  uint8_t block[kBlockBytes];
  const size_t perBlock = kBlockBytes / width;
  for (size_t done = 0; done < count;) {
    // 5000 singles go out as 4000 and then 1000.
    size_t n = std::min(perBlock, count - done);
    encodeReels(values + done, t, block, n);
    s.WriteBuffer(block, int64_t(n * width));
    done += n;
  }
}

float ReadReelFromStream(TStream& s, t_ReelTypeEnum t) {
  // The starting 0 is the result for an unknown width, because ReadReelsFromStream then returns
  // without touching v.
  float v = 0;
  ReadReelsFromStream(s, t, &v, 1);
  return v;
}

void WriteReelToStream(TStream& s, t_ReelTypeEnum t, float v) { WriteReelsToStream(s, t, &v, 1); }

// The vector and matrix forms send their components in storage order as one run with no count, so
// both sides must agree on the type.
void ReadVect2FromStream(TStream& s, t_ReelTypeEnum t, t_vect2& v) { ReadReelsFromStream(s, t, v.data(), v.size()); }
void WriteVect2ToStream(TStream& s, t_ReelTypeEnum t, const t_vect2& v) { WriteReelsToStream(s, t, v.data(), v.size()); }
void ReadVect3FromStream(TStream& s, t_ReelTypeEnum t, t_vect3& v) { ReadReelsFromStream(s, t, v.data(), v.size()); }
void WriteVect3ToStream(TStream& s, t_ReelTypeEnum t, const t_vect3& v) { WriteReelsToStream(s, t, v.data(), v.size()); }
void ReadVect4FromStream(TStream& s, t_ReelTypeEnum t, t_vect4& v) { ReadReelsFromStream(s, t, v.data(), v.size()); }
void WriteVect4ToStream(TStream& s, t_ReelTypeEnum t, const t_vect4& v) { WriteReelsToStream(s, t, v.data(), v.size()); }
void ReadVect5FromStream(TStream& s, t_ReelTypeEnum t, t_vect5& v) { ReadReelsFromStream(s, t, v.data(), v.size()); }
void WriteVect5ToStream(TStream& s, t_ReelTypeEnum t, const t_vect5& v) { WriteReelsToStream(s, t, v.data(), v.size()); }
void ReadMat33FromStream(TStream& s, t_ReelTypeEnum t, t_mat33& v) { ReadReelsFromStream(s, t, v.data(), v.size()); }
void WriteMat33ToStream(TStream& s, t_ReelTypeEnum t, const t_mat33& v) { WriteReelsToStream(s, t, v.data(), v.size()); }

// Dividing what is left avoids the overflow that count * minBytes could cause. With 10 bytes left
// and elements of 4 bytes, 10 / 4 gives 2, so a count of 3 raises.
void CheckStreamCount(TStream& s, int64_t count, int64_t minBytes) {
  if (count < 0) throw EReadError(SReadError);
  // Comes after the negative test, so a negative count raises even when minBytes is 0.
  if (minBytes <= 0 || count == 0) return;
  int64_t left = s.Remaining();
  if (left < 0 || count > left / minBytes) throw EReadError(SReadError);
}

// Tests the upper bound alone: a negative value reaches the caller, who must deal with it. The
// four bytes are already consumed when this raises.
int32_t ReadIntegerAtMostFromStream(TStream& s, int32_t p_max) {
  const int32_t value = ReadIntegerFromStream(s);
  if (value > p_max) throw EReadError(SReadError);
  return value;
}

void WriteStringToStream(TStream& s, std::string_view text) {
  std::string bytes = Utf8ToCp1252(text);
  // The count is taken after conversion: "é" is two bytes in UTF-8 but is written with a count of
  // 1. An empty text is just the eight count bytes.
  WriteInt64ToStream(s, int64_t(bytes.size()));
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

std::string ReadStringFromStream(TStream& s) {
  int64_t count = ReadInt64FromStream(s);
  // Returns before readBytes, whose count check would raise on a negative number.
  if (count <= 0) return std::string();
  return Cp1252ToUtf8(readBytes(s, count));
}

// Consumes the full 256 bytes whatever the length, so the next field starts at the right place.
// The length byte is at most 255, which keeps the view inside the block.
std::string ReadShortStringAsStringFromStream(TStream& s) {
  uint8_t block[kShortStringBlock];
  s.ReadBuffer(block, kShortStringBlock);
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(block + 1), block[0]));
}

void WriteStringAsShortStringToStream(TStream& s, std::string_view text) {
  // One code page byte per character, so the byte count is the character count.
  std::string bytes = Utf8ToCp1252(text);
  if (bytes.size() > kShortStringBlock - 1) throw EShortStringConvertError(SShortStringConvertError);
  // Zeroing the block first makes the filler defined, so equal texts give equal bytes.
  uint8_t block[kShortStringBlock] = {};
  block[0] = uint8_t(bytes.size());
  std::memcpy(block + 1, bytes.data(), bytes.size());
  s.WriteBuffer(block, kShortStringBlock);
}

void WriteDateTimeTextToStream(TStream& s, TDateTime d) { WriteStringToStream(s, DateTimeToText(d)); }

TDateTime ReadDateTimeTextFromStream(TStream& s) {
  std::string text = ReadStringFromStream(s);
  std::vector<std::string> halves = split(text, ' ');
  // Two spaces in a row make three parts, so such a text also falls back to UnixDateDelta.
  if (halves.size() != 2) return UnixDateDelta;
  std::vector<std::string> date = split(halves[0], '-');
  std::vector<std::string> time = split(halves[1], ':');
  if (date.size() != 3 || time.size() != 3) return UnixDateDelta;
  return EncodeDateTime(StrToInt(date[0]), StrToInt(date[1]), StrToInt(date[2]), StrToInt(time[0]),
                        StrToInt(time[1]), StrToInt(time[2]), 0);
}

bool DatePosterieureA(std::string_view p_date1, std::string_view p_date2) {
  // Computed first, so when both dates are bad the error names p_date1.
  int64_t key1 = dateKey(p_date1);
  return dateKey(p_date2) > key1;
}

// The date to beat comes first and the stamp second; a stamp equal to p_date gives false.
bool VersionPosterieureA(std::string_view p_date, const t_chaine8& p_version) {
  return DatePosterieureA(p_date, p_version.Text());
}

void EcrireObjetDansStream(const TStringList& p_liste, TStream& p_stream) {
  std::string bytes = Utf8ToCp1252(p_liste.Text());
  WriteInt64ToStream(p_stream, int64_t(bytes.size()));
  if (!bytes.empty()) p_stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

// Hands over the raw bytes without Cp1252ToUtf8, because SetTextFromBytes has to see any
// byte-order mark before it picks an encoding.
void LireStringListDeStream(TStringList& p_liste, TStream& p_stream) {
  int64_t count = ReadInt64FromStream(p_stream);
  if (count <= 0) return;
  p_liste.SetTextFromBytes(readBytes(p_stream, count));
}
