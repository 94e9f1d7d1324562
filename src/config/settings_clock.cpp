/*
 * Keeps one replaceable clock function for the whole process and falls back to the system time
 * while it is empty.
 */
#include "config/settings_clock.h"

namespace {
t_horlogeReglages& horloge() {
  static t_horlogeReglages h;
  return h;
}
}  // namespace

TDateTime SettingsNow() { return horloge() ? horloge()() : Now(); }

t_horlogeReglages SetSettingsClock(t_horlogeReglages p_horloge) {
  t_horlogeReglages previous = std::move(horloge());
  horloge() = std::move(p_horloge);
  return previous;
}
