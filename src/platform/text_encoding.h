#pragma once
// Conversions between the program's UTF-8 texts and the encodings files use:
// Windows-1252 (the ANSI code page of the formats) and UTF-16LE.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. The five unassigned bytes (81, 8D, 8F, 90, 9D) map to
// U+0081.. so that every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; characters the code page lacks (and invalid UTF-8) become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// UTF-16LE bytes (no byte-order mark) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
// UTF-8 to UTF-16LE bytes (no byte-order mark).
std::string Utf8ToUtf16Le(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// The text with every byte that starts no well-formed UTF-8 character (overlong forms,
// surrogates and code points past U+10FFFF included) replaced by U+FFFD.
std::string Utf8Valide(std::string_view bytes);

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t c);

// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string Utf8Left(std::string_view utf8, size_t n);
