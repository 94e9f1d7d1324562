/*
 * Checks in-place compression and decompression of whole streams, in memory and on file. Helpers
 * fill a stream, make repeatable sample data and read the content back, and most tests compare
 * that content byte for byte. The compressed form is also compared with zlib's own calls, so data
 * can be exchanged with other zlib users. Failed decompression must leave the stream as it was.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "config/stream_codec.h"
#include "platform/streams.h"

namespace {

std::string contentOf(TMemoryStream& s) { return std::string(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size())); }

void fill(TMemoryStream& s, const std::string& bytes) {
  s.Clear();
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

std::string sampleBytes(size_t size) {
  // The fixed seed yields the same bytes on each run. Repeated text makes the data shrink, while
  // the random bytes keep it from being trivial and cover values that are not text.
  std::mt19937 random(17);
  std::string out;
  out.reserve(size);
  while (out.size() < size) {
    out += "Panel " + std::to_string(random() % 100) + ";";
    for (int i = 0; i < 4; ++i) out += char(random() & 0xFF);
  }
  out.resize(size);
  return out;
}

std::string compressed(const std::string& bytes) {
  TMemoryStream s;
  fill(s, bytes);
  CompressStreamInPlace(s);
  return contentOf(s);
}

}  // namespace

TEST(StreamCodec, RoundTripsWholeStreamsOfAnySize) {
  for (size_t size : {size_t(0), size_t(1), size_t(3000000)}) {
    SCOPED_TRACE(size);
    std::string original = sampleBytes(size);
    TMemoryStream s;
    fill(s, original);
    s.SetPosition(size / 2);  // the codec works on the whole stream, wherever the position is
    CompressStreamInPlace(s);
    EXPECT_EQ(s.Position(), s.Size());
    if (size == 0) {
      // An empty stream stays empty. zlib itself would turn no input into eight bytes of header,
      // end block and checksum.
      EXPECT_EQ(s.Size(), 0);
    }
    DecompressStreamInPlace(s);
    EXPECT_EQ(s.Position(), s.Size());
    // EXPECT_TRUE on the comparison, rather than EXPECT_EQ, keeps megabytes of binary data out of
    // a failure report.
    EXPECT_TRUE(contentOf(s) == original);
  }
}

TEST(StreamCodec, CompressedFormIsAPlainZlibStreamAtTheDefaultLevel) {
  std::string original = sampleBytes(100000);
  std::string packed = compressed(original);
  ASSERT_GE(packed.size(), 2u);
  // 0x78 announces deflate with a 32 KB window, and 0x9C is the flag byte that goes with the
  // default level.
  EXPECT_EQ(uint8_t(packed[0]), 0x78);
  EXPECT_EQ(uint8_t(packed[1]), 0x9C);

  std::string unpacked(original.size(), '\0');
  uLongf length = uLongf(unpacked.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &length,
                       reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
            Z_OK);
  EXPECT_EQ(length, original.size());
  EXPECT_TRUE(unpacked == original);

  // Same bytes as zlib's own one-shot call at the default level.
  std::string reference(compressBound(uLong(original.size())), '\0');
  uLongf referenceLength = uLongf(reference.size());
  compress2(reinterpret_cast<Bytef*>(reference.data()), &referenceLength,
            reinterpret_cast<const Bytef*>(original.data()), uLong(original.size()), Z_DEFAULT_COMPRESSION);
  reference.resize(referenceLength);
  EXPECT_TRUE(packed == reference);
}

TEST(StreamCodec, BytesAfterTheZlibStreamAreIgnored) {
  TMemoryStream s;
  fill(s, compressed("settings text") + "trailing bytes");
  DecompressStreamInPlace(s);
  EXPECT_EQ(contentOf(s), "settings text");
}

TEST(StreamCodec, DamagedInputRaisesZlibsMessageAndKeepsTheStream) {
  std::string packed = compressed(sampleBytes(50000));
  std::string flipped = packed;
  // Where the damage lands decides which error zlib meets first: an invalid code or, if the data
  // still decodes, the checksum at the end. The message is therefore left open for this case.
  flipped[flipped.size() / 2] ^= 0x55;
  flipped[flipped.size() / 2 + 1] ^= 0x55;
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // nullptr: any zlib message
  } cases[] = {
      {"not zlib", "plain XML, not compressed", "incorrect header check"},
      {"truncated", packed.substr(0, packed.size() / 2), "buffer error"},
      {"header only", packed.substr(0, 2), "buffer error"},
      {"corrupted", flipped, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s;
    fill(s, c.bytes);
    try {
      DecompressStreamInPlace(s);
      ADD_FAILURE() << "no error raised";
    } catch (const EZDecompressionError& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
    // This runs after the catch, so it covers the rule that the input survives a failed call,
    // including one that had already decoded part of it.
    EXPECT_TRUE(contentOf(s) == c.bytes);
  }
}

TEST(StreamCodec, WorksOnFileStreams) {
  std::string name = std::string(TRIMORA_TEST_WORK_DIR) + "/codec.bin";
  std::string original = sampleBytes(70000);
  {
    TFileStream file(name, fmCreate);
    file.WriteBuffer(original.data(), int64_t(original.size()));
    CompressStreamInPlace(file);
    EXPECT_EQ(file.Position(), file.Size());
  }
  // The file was closed by the end of the block, so its size on disk is final. It must have been
  // cut, not just overwritten from the start.
  EXPECT_LT(std::filesystem::file_size(name), original.size());
  {
    TFileStream file(name, fmOpenReadWrite);
    DecompressStreamInPlace(file);
  }
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_TRUE(contentOf(back) == original);
}
