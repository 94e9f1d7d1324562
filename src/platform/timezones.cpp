/*
 * Lists zone names and converts local day counts to universal ones through the date library, whose
 * exceptions become an empty list or an ETimeZoneError.
 */
#include "platform/timezones.h"

#include <date/tz.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr double kJoursAvantEpoqueUnix = 25569.0;
constexpr double kMillisecondesParJour = 86400000.0;

}

const std::vector<std::string>& TimeZoneNames() {
  // Filled on the first call and kept for the program's life, an empty list after a failure
  // included.
  static const std::vector<std::string> noms = [] {
    std::vector<std::string> liste;
    try {
      for (const date::time_zone& z : date::get_tzdb().zones) liste.emplace_back(z.name());
    } catch (const std::exception&) {
      liste.clear();
    }
    return liste;
  }();
  return noms;
}

double LocalToUniversalTime(const std::string& p_zone, double p_local) {
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(p_zone);
  } catch (const std::exception& e) {
    throw ETimeZoneError(e.what());
  }
  using std::chrono::milliseconds;
  // Rounds to whole milliseconds, as many day fractions aren't exact in a double: 25569.5 gives
  // 43200000, noon on 1970-01-01.
  const auto ms = std::llround((p_local - kJoursAvantEpoqueUnix) * kMillisecondesParJour);
  const date::local_time<milliseconds> local{milliseconds{ms}};
  date::sys_time<milliseconds> universel;
  try {
    // choose::earliest would quietly move a skipped time; the strict form reports it.
    if (zone->get_info(local).result == date::local_info::nonexistent)
      universel = zone->to_sys(local);
    else
      universel = zone->to_sys(local, date::choose::earliest);
  } catch (const std::exception& e) {
    throw ETimeZoneError(e.what());
  }
  // Reverses the scaling: that noon, in a zone one hour ahead, returns as about 25569.4583.
  return double(universel.time_since_epoch().count()) / kMillisecondesParJour + kJoursAvantEpoqueUnix;
}
