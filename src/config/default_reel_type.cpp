/*
 * Keeps one process-wide value, which the setter replaces for all later reads.
 */
#include "config/default_reel_type.h"

namespace {
t_ReelTypeEnum g_defaultReelType = rtSingle;
}

t_ReelTypeEnum DefaultReelType() { return g_defaultReelType; }

void SetDefaultReelType(t_ReelTypeEnum p_reelType) { g_defaultReelType = p_reelType; }
