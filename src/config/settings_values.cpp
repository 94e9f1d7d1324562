/*
 * Converts reals to scaled integers and back for the settings store, with reading and writing
 * sharing one conversion so that both round alike.
 */
#include "platform/text_basics.h"
#include "config/settings_values.h"

#include <cmath>
#include <limits>

#include "config/UnitKwoIniFile.h"

namespace {
constexpr double kRealScale = 1000000.0;
}

int32_t RealToSettingInteger(double p_value) {
  // Tested first because NaN fails both range comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(p_value)) return 0;
  double scaled = std::nearbyint(p_value * kRealScale);
  // Limits come before the cast, which would be undefined beyond them: 3000 scales to
  // 3,000,000,000 and is stored as 2,147,483,647.
  if (scaled >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (scaled <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(scaled);
}

float SettingIntegerToReal(int32_t p_stored) {
  return float(double(p_stored) / kRealScale);
}

float ReadSettingReal(t_KwoIniFile& p_store, const std::string& Section, const std::string& Ident,
                      double Default) {
  return SettingIntegerToReal(p_store.ReadInteger(Section, Ident, RealToSettingInteger(Default)));
}

void WriteSettingReal(t_KwoIniFile& p_store, const std::string& Section, const std::string& Ident,
                      double Value) {
  p_store.WriteInteger(Section, Ident, RealToSettingInteger(Value));
}

std::string TrimSettingText(const std::string& p_text) { return Trim(p_text); }
