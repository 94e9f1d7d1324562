/*
 * Checks a two-key cipher that works in place on a raw buffer, on a stream and on text. Each byte
 * gets the next byte of the first key added to it and is then XORed with the next character of the
 * second key; decoding undoes this. The buffer tests pin down the arithmetic and the key wrapping,
 * while the stream and text tests lean on the buffer form for their expected bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/UnitKwoCipher.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

// Takes the bytes by value, so the in-place Encode works on a private copy and the caller's list
// stays as it was.
std::vector<uint8_t> encoded(const std::string& key, const std::string& keyXOR, std::vector<uint8_t> bytes) {
  T_KwoCipher cipher;
  cipher.keyXOR = keyXOR;
  cipher.Encode(key, bytes.data(), uint32_t(bytes.size()));
  return bytes;
}

}  // namespace

TEST(KwoCipher, EncodeAddsTheFirstKeyThenXorsTheSecond) {
  // (00+41)^78=39, (01+42)^78=3B, (FF+41)^78=38
  EXPECT_EQ(encoded("AB", "x", {0x00, 0x01, 0xFF}), (std::vector<uint8_t>{0x39, 0x3B, 0x38}));
  // Only the low byte of each character of the second key counts: U+0178 acts as "x".
  EXPECT_EQ(encoded("AB", "\u0178", {0x00, 0x01, 0xFF}), (std::vector<uint8_t>{0x39, 0x3B, 0x38}));
  // Both keys wrap independently: key lengths 2 and 3.
  EXPECT_EQ(encoded("\x01\x02", std::string("\x00\x10\x20", 3), {0, 0, 0, 0, 0}),
            (std::vector<uint8_t>{0x01, 0x12, 0x21, 0x02, 0x11}));
}

// With no first key the XOR step is skipped as well: the second key is set here, yet the bytes
// stay as they are.
TEST(KwoCipher, EmptyFirstKeyLeavesDataUnchanged) {
  std::vector<uint8_t> data{1, 2, 3, 250};
  T_KwoCipher cipher;
  cipher.keyXOR = "secondkey";
  cipher.Encode("", data.data(), uint32_t(data.size()));
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 250}));
  cipher.Decode("", data.data(), uint32_t(data.size()));
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 250}));
}

TEST(KwoCipher, DecodeUndoesEncodeForEveryByteLengthAndKeySize) {
  const std::string keys[] = {"K", "Ke", "Key", "Key\xE9", std::string("Key\xFF\x00z", 6), std::string("\x00\x01\x02\x03\x04\x05", 6), "Sevenks"};
  const std::string xors[] = {"x", "\xC3\xA9t\xC3\xA9", "ab\u0178cd", "Zz", "0123456"};
  for (const std::string& key : keys) {
    for (const std::string& keyXOR : xors) {
      T_KwoCipher cipher;
      cipher.keyXOR = keyXOR;
      for (size_t length = 0; length <= 300; ++length) {
        std::vector<uint8_t> data(length);
        for (size_t i = 0; i < length; ++i) data[i] = uint8_t(i * 7 + length);
        std::vector<uint8_t> original = data;
        cipher.Encode(key, data.data(), uint32_t(length));
        cipher.Decode(key, data.data(), uint32_t(length));
        ASSERT_EQ(data, original) << "key size " << key.size() << ", length " << length;
      }
    }
  }
  // Every byte value, in one block.
  T_KwoCipher cipher;
  cipher.keyXOR = "xor";
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
  std::vector<uint8_t> data = all;
  cipher.Encode("abcd", data.data(), 256);
  // Without this check, an Encode and a Decode that both did nothing would pass the round trip.
  EXPECT_NE(data, all);
  cipher.Decode("abcd", data.data(), 256);
  EXPECT_EQ(data, all);
}

TEST(KwoCipher, StreamOperationsStartAtThePositionAndRestartTheKeys) {
  T_KwoCipher cipher;
  cipher.keyXOR = "xyz";
  std::string original = "0123456789ABCDE";
  TMemoryStream s;
  s.WriteBuffer(original.data(), 15);
  s.SetPosition(5);
  cipher.EncodeStream("key", s);
  EXPECT_EQ(s.Position(), 15);
  std::string after(reinterpret_cast<const char*>(s.Memory()), 15);
  EXPECT_EQ(after.substr(0, 5), "01234");

  // One block of 10 differs from two blocks of 5: the keys restart on every call.
  std::vector<uint8_t> tail(original.begin() + 5, original.end());
  std::vector<uint8_t> oneCall = tail;
  cipher.Encode("key", oneCall.data(), 10);
  EXPECT_EQ(after.substr(5), std::string(oneCall.begin(), oneCall.end()));
  std::vector<uint8_t> twoCalls = tail;
  cipher.Encode("key", twoCalls.data(), 5);
  cipher.Encode("key", twoCalls.data() + 5, 5);
  // Byte 5 is 'A' (41). In one call it meets the third key characters, (41+79)^7A=C0; in a second
  // call it meets the first ones again, (41+6B)^78=D4.
  EXPECT_NE(oneCall, twoCalls);

  // Encoding left the position at the end, so it must go back to 5 or nothing would be decoded.
  s.SetPosition(5);
  cipher.DecodeStream("key", s);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 15), original);

  s.SetPosition(15);  // at the end: nothing to do
  cipher.EncodeStream("key", s);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 15), original);
}

TEST(KwoCipher, StringFormsRoundTripEveryByteThroughWindows1252) {
  const std::string keyXOR = "Trimora";
  const std::string key = "cl\xC3\xA9";  // "clé"
  // Pick plain texts whose enciphered bytes are exactly the awkward ones: 00 and the
  // five bytes Windows-1252 leaves unassigned.
  std::string wanted("\x00\x81\x8D\x8F\x90\x9D", 6);
  T_KwoCipher cipher;
  cipher.keyXOR = keyXOR;
  std::string plainBytes = wanted;
  // Deciphering the wanted bytes gives the plain bytes that encipher to them. The key is converted
  // first, so its é counts as one byte and not two, which the string forms must match.
  cipher.Decode(Utf8ToCp1252(key), plainBytes.data(), uint32_t(plainBytes.size()));
  std::string plain = Cp1252ToUtf8(plainBytes);

  std::string enciphered = CipherEncodeString(keyXOR, key, plain);
  EXPECT_EQ(Utf8ToCp1252(enciphered), wanted);
  EXPECT_EQ(CipherDecodeString(keyXOR, key, enciphered), plain);

  for (std::string text : {std::string("motdepasse"), std::string("\xE2\x82\xAC 12,50 \xC3\xA9t\xC3\xA9"), std::string()}) {
    EXPECT_EQ(CipherDecodeString(keyXOR, key, CipherEncodeString(keyXOR, key, text)), text);
  }
}
