#pragma once
// The time-zone database of the system (tzdata): its zone names, aliases included, and
// local time to universal time in a named zone.

#include <string>
#include <vector>

#include "platform/exceptions.h"

// An unknown zone, or a local time the zone skips; the message is the database's.
class ETimeZoneError : public Exception {
public:
  using Exception::Exception;
};

// Every zone name of the database, the aliases ("Asia/Calcutta" beside "Asia/Kolkata")
// included, in the database's order. Empty when the database cannot be read.
const std::vector<std::string>& TimeZoneNames();

// A local date-time of the zone (days since 1899-12-30) as universal time. A time the zone
// repeats gives the earlier instant; a time it skips raises ETimeZoneError.
double LocalToUniversalTime(const std::string& p_zone, double p_local);
