#pragma once
// Numbers to text and text to numbers, the same on every machine: the process
// locale is never consulted. The decimal separator is the process-wide setting
// below ("." unless changed); no number written here carries a thousands separator.

#include <cstdint>
#include <string>
#include <string_view>

// The process-wide separators. The thousands separator '\0' means none.
void SetDecimalSeparator(char c);
char GetDecimalSeparator();
void SetThousandSeparator(char c);
char GetThousandSeparator();

// The text of "%<width>.<decimals>f": fixed notation with `decimals` digits after the
// decimal separator, right-aligned with blanks in at least `width` characters.
// Rounds half away from zero, like the formatter the files were first written with;
// a value that rounds to zero has no minus sign. NaN and infinities give "NAN", "INF", "-INF".
std::string FormatFixed(double value, int decimals, int width = 0);

// The text of "%<width>.<minDigits>d": the decimal integer, its digits zero-padded to
// at least `minDigits`, right-aligned with blanks in at least `width` characters.
std::string FormatInt(int64_t value, int width = 0, int minDigits = 0);

// Right-aligns a text with blanks in at least `width` characters (not bytes).
std::string PadLeft(std::string_view text, int width);

// The default text of a 10-byte real written without a width: 23 characters, a blank
// (or "-"), one digit, "." and 14 digits, "E", the exponent's sign and four digits.
// 0 gives " 0.00000000000000E+0000". Always ".", whatever the decimal separator.
std::string FormatExtendedDefault(double value);

// Integer texts: leading blanks, an optional sign, decimal digits and nothing after.
// The raising forms throw EConvertError "'<text>' is not a valid integer value".
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);
int32_t StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);

// Real texts with the process decimal separator: blanks around, an optional sign,
// digits with at most one separator, an optional exponent. The raising form throws
// EConvertError "'<text>' is not a valid floating point value".
bool TryStrToFloat(std::string_view text, double& value);
double StrToFloat(std::string_view text);
