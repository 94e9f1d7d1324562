/*
 * Scrambles and restores bytes by combining each one with two repeating keys, one added and one
 * XORed. The stream functions read everything from the current position, pass it through the
 * virtual Encode or Decode, and write it back in place. The string functions do the same on
 * Windows-1252 bytes, converting from and to UTF-8 around the call.
 */
#include "config/UnitKwoCipher.h"

#include <vector>

#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

std::string xorBytes(const std::string& keyXOR) {
  std::u16string units = Utf8ToUtf16(keyXOR);
  std::string bytes(units.size(), '\0');
  for (size_t i = 0; i < units.size(); ++i) bytes[i] = char(units[i] & 0xFF);
  return bytes;
}

// Both keys restart at their first byte on every call and advance by wrapping indices.
template <bool kEncode>
void transform(const std::string& key, const std::string& x, uint8_t* b, uint32_t size) {
  // With either key empty the buffer stays unchanged, as there is no key byte to index.
  if (key.empty() || x.empty()) return;
  const auto* k = reinterpret_cast<const uint8_t*>(key.data());
  const auto* xk = reinterpret_cast<const uint8_t*>(x.data());
  const size_t m = key.size();
  const size_t n = x.size();
  size_t ki = 0, xi = 0;
  for (uint32_t i = 0; i < size; ++i) {
    // Decoding undoes the two steps in reverse order, modulo 256. With key byte 0x41 and XOR byte
    // 0x0F, 0x20 becomes 0x61, then 0x6E; decoding gives 0x61, then 0x20.
    if constexpr (kEncode) b[i] = uint8_t(uint8_t(b[i] + k[ki]) ^ xk[xi]);
    else b[i] = uint8_t((b[i] ^ xk[xi]) - k[ki]);
    // The indices wrap separately: with keys of 3 and 2 bytes, the same pair returns every 6
    // bytes.
    if (++ki == m) ki = 0;
    if (++xi == n) xi = 0;
  }
}

template <bool kEncode>
void transformStream(TCipherBase& cipher, const std::string& key, TStream& stream) {
  int64_t position = stream.Position();
  int64_t count = stream.Size() - position;
  if (count <= 0) return;
  std::vector<uint8_t> buffer(static_cast<size_t>(count));
  stream.ReadBuffer(buffer.data(), count);
  if constexpr (kEncode) cipher.Encode(key, buffer.data(), uint32_t(count));
  else cipher.Decode(key, buffer.data(), uint32_t(count));
  // Reading moved the stream to its end, so it must go back before the result can overwrite the
  // source bytes.
  stream.SetPosition(position);
  stream.WriteBuffer(buffer.data(), count);
}

}  // namespace

void TCipherBase::EncodeStream(const std::string& Key, TStream& Stream) { transformStream<true>(*this, Key, Stream); }

void TCipherBase::DecodeStream(const std::string& Key, TStream& Stream) { transformStream<false>(*this, Key, Stream); }

void T_KwoCipher::Decode(const std::string& Key, void* Buf, uint32_t Size) {
  transform<false>(Key, xorBytes(keyXOR), static_cast<uint8_t*>(Buf), Size);
}

void T_KwoCipher::Encode(const std::string& Key, void* Buf, uint32_t Size) {
  transform<true>(Key, xorBytes(keyXOR), static_cast<uint8_t*>(Buf), Size);
}

std::string CipherEncodeString(const std::string& p_keyXOR, const std::string& p_key, const std::string& p_text) {
  T_KwoCipher cipher;
  cipher.keyXOR = p_keyXOR;
  std::string bytes = Utf8ToCp1252(p_text);
  cipher.Encode(Utf8ToCp1252(p_key), bytes.data(), uint32_t(bytes.size()));
  return Cp1252ToUtf8(bytes);
}

std::string CipherDecodeString(const std::string& p_keyXOR, const std::string& p_key, const std::string& p_text) {
  T_KwoCipher cipher;
  cipher.keyXOR = p_keyXOR;
  std::string bytes = Utf8ToCp1252(p_text);
  cipher.Decode(Utf8ToCp1252(p_key), bytes.data(), uint32_t(bytes.size()));
  return Cp1252ToUtf8(bytes);
}
