#pragma once
// Helpers shared by the foundation's text sources only.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace tools_gen {


// A real with "." as decimal separator: blanks around, an optional sign, digits with at
// most one ".", an optional exponent. No "nan", "inf" or hexadecimal; false on overflow.
bool ParsePointReal(std::string_view text, double& value);
// The same, also false beyond the range of a single.
bool ParsePointSingle(std::string_view text, float& value);

// Byte length of the UTF-8 character starting at i (1 for a malformed byte).
size_t CharLength(std::string_view text, size_t i);
// The character starting at i; U+FFFD for a malformed byte.
char32_t CharAt(std::string_view text, size_t i);

}  // namespace tools_gen
