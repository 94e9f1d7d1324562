#pragma once
// Value conventions of the settings store. Reals are kept as 32-bit integers equal to the
// value × 1,000,000, so a stored real has six decimals and lies within ±2147.483647;
// every settings reader and writer goes through this pair.

#include <cstdint>
#include <string>

class t_KwoIniFile;

// The stored integer of a real: value × 1,000,000 computed in double (exact for a float),
// rounded half to even. Beyond the 32-bit range it saturates; NaN gives 0.
int32_t RealToSettingInteger(double p_value);
// The stored integer ÷ 1,000,000.
float SettingIntegerToReal(int32_t p_stored);

// A real value of the store; Default passes through the stored form, so a missing value
// reads exactly as the default would after a save.
float ReadSettingReal(t_KwoIniFile& p_store, const std::string& Section, const std::string& Ident,
                      double Default);
void WriteSettingReal(t_KwoIniFile& p_store, const std::string& Section, const std::string& Ident,
                      double Value);

// The text without blanks and control characters at both ends.
std::string TrimSettingText(const std::string& p_text);
