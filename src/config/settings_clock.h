#pragma once
// The clock of the settings: the moment written into a saved file, the backup names and
// the age of the temporary files. Tests set a fixed moment.

#include <functional>

#include "foundation/date_time.h"

using t_horlogeReglages = std::function<TDateTime()>;

TDateTime SettingsNow();
// An empty function restores the system clock; returns the previous one.
t_horlogeReglages SetSettingsClock(t_horlogeReglages p_horloge);
