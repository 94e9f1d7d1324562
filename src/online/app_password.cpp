/*
 * Turns a password into its login digest: Windows-1252 bytes, one SHA-512 pass through OpenSSL,
 * then hexadecimal text.
 */
#include "online/app_password.h"

#include <openssl/evp.h>

#include "platform/exceptions.h"
#include "platform/text_encoding.h"

std::string GetPasswordHash(const std::string& p_password) {
  const std::string octets = Utf8ToCp1252(p_password);
  unsigned char condensat[EVP_MAX_MD_SIZE];
  unsigned int taille = 0;
  if (EVP_Digest(octets.data(), octets.size(), condensat, &taille, EVP_sha512(), nullptr) != 1)
    throw Exception("SHA-512 is not available.");
  static const char* const kHex = "0123456789abcdef";
  std::string hex;
  hex.reserve(size_t(taille) * 2);
  for (unsigned int i = 0; i < taille; ++i) {
    // High half first: byte 0x3A gives "3a", and the 64 bytes of the digest give 128 characters.
    hex += kHex[condensat[i] >> 4];
    hex += kHex[condensat[i] & 15];
  }
  return hex;
}
