#pragma once
// Stand-in: the fibre script is sail/zones/rw_StringSail.h now; this goes when the zone
// record's reader and the zone variables (moving out of sail/zones) include it there.

#include "sail/zones/rw_StringSail.h"
