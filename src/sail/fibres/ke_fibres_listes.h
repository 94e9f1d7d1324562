#pragma once
// Stand-in: the fibre-layout lists a zone owns are sail/zones/ke_fibres_listes.h now and
// the tape centre lines sail/fibres/tapes.h; this goes when the zone record's stream and
// the zone meshes (moving out of sail/zones and sail/seams) include those.

#include "sail/fibres/tapes.h"
#include "sail/zones/ke_fibres_listes.h"
