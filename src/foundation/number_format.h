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
// digits with at most one separator, an optional exponent. A value beyond the range of
// a double fails; one too small for it reads as 0. The raising form throws
// EConvertError "'<text>' is not a valid floating point value".
bool TryStrToFloat(std::string_view text, double& value);
double StrToFloat(std::string_view text);
// The same with a given decimal separator.
bool TryStrToFloat(std::string_view text, double& value, char decimalSeparator);

// The run-time library's numeric parse of a real: leading blanks, the number with "." as
// decimal point whatever the process separator, nothing after it. Returns 0, or the
// 1-based position of the first character that does not fit (past the end for a text
// cut short or a value beyond the range of a double); `value` is set only on success.
int32_t ValReal(std::string_view text, double& value);

// The decimals left of `decimals` once lowered by the magnitude of a value.
// Long ladder: at most 9 from 1, 8 from 10, 7 from 100 ... 0 from 1e9, a threshold
// counting once equalled. Short ladder: at most 3 above 10, 2 above 100, 1 above 1000,
// 0 above 10000, only once exceeded. A count already below a rung stays.
int32_t DecimalsForMagnitude(double magnitude, int32_t decimals, bool longLadder);

// The picture "#." + `decimals` times "#" + "E-0": one leading digit, then the process
// separator and at most `decimals` digits without trailing zeros (no separator when none
// remain), "E", "-" only for a negative exponent, and its digits. With 4, 123456 gives
// "1.2346E5" and 0.0001 gives "1E-4". Rounds half away from zero; 0 gives "0E0".
std::string FormatScientific(double value, int32_t decimals);

// The general format of files: at most 15 significant digits, trailing zeros dropped,
// always "."; fixed notation when 1e-5 <= |value| < 1e15 once rounded, else "1.5E-6" or
// "1E20". 0 gives "0", and the widened single 0.01 "0.00999999977648258".
// NaN and infinities give "NAN", "INF", "-INF".
std::string FormatGeneral(double value);
