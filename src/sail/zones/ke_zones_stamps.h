#pragma once
// Version stamps the zone tree is written at by its callers, and the dates that gate
// the items of the zone record.

namespace zones_stamps {

// Sail-in-boat streams of projects.
inline constexpr const char* kStampSailInBoat = "28082025";
// Design files.
inline constexpr const char* kStampDesignFile = "11122025";
// In-memory copies of zones: later than every gate.
inline constexpr const char* kStampCopieMemoire = "01015000";

// The oldest stamp the zone writer accepts is the day after this one: older records
// gate items the writer always writes.
inline constexpr const char* kStampEcritureRefusee = "21062006";

// Names written "as text": Int64-counted strings after this date, short strings before.
inline constexpr const char* kDateNomsLongs = "13022025";

}  // namespace zones_stamps
