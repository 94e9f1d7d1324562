#pragma once
// Letter case of the program's texts, as the original platform's Western locale knows it:
// the ASCII letters and the letters of Windows-1252 (the Latin-1 letters, Š/š, Œ/œ, Ž/ž
// and Ÿ/ÿ). Every comparison that ignores letter case goes through these, so that "é"
// and "É" are the same letter wherever a name is looked up. Other characters, and the
// letters without an upper-case form in the code page (ß, µ), are left as they are.

#include <string>
#include <string_view>

// The upper-case form of one character.
char32_t AnsiUpperChar(char32_t c);
// The characters of a UTF-8 text, each upper-cased; a malformed byte gives U+FFFD.
std::u32string AnsiUpperChars(std::string_view utf8);
std::string AnsiUpperCase(std::string_view utf8);
// The lower-case forms, the inverse of the above.
char32_t AnsiLowerChar(char32_t c);
std::string AnsiLowerCase(std::string_view utf8);
// Equal once both are upper-cased.
bool AnsiSameText(std::string_view a, std::string_view b);
// Negative, 0 or positive as a is before, equal to or after b once both are upper-cased
// (character by character, by code point).
int AnsiCompareText(std::string_view a, std::string_view b);
