#pragma once
// The program's byte cipher: a keyed, position-dependent byte substitution that scrambles
// sections of the file formats. It is a format detail, not protection: never use it for secrets.

#include <cstdint>
#include <string>

class TStream;

// Stream operations over two abstract byte operations.
class TCipherBase {
public:
  virtual ~TCipherBase() = default;

  // Key: the first key as 8-bit bytes (Windows-1252). Buffers are changed in place.
  virtual void Decode(const std::string& Key, void* Buf, uint32_t Size) = 0;
  virtual void Encode(const std::string& Key, void* Buf, uint32_t Size) = 0;

  // The bytes from the stream's position to its end, in place, in one block; the
  // position ends at the end.
  void EncodeStream(const std::string& Key, TStream& Stream);
  void DecodeStream(const std::string& Key, TStream& Stream);
};

class T_KwoCipher : public TCipherBase {
public:
  // The second key (UTF-8 text); only the low byte of each UTF-16 unit counts. Set before use.
  std::string keyXOR;

  void Decode(const std::string& Key, void* Buf, uint32_t Size) override;
  void Encode(const std::string& Key, void* Buf, uint32_t Size) override;
};

// Enciphers the Windows-1252 bytes of p_text with keyXOR = p_keyXOR and Key = the
// Windows-1252 bytes of p_key; the result is those bytes read back as Windows-1252 text.
std::string CipherEncodeString(const std::string& p_keyXOR, const std::string& p_key, const std::string& p_text);
std::string CipherDecodeString(const std::string& p_keyXOR, const std::string& p_key, const std::string& p_text);
