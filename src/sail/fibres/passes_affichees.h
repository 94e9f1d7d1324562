#pragma once
// The fewest passes a fibre or tape script shows in the 3D view, whatever the sail's
// display ratio.

#include <cstdint>

inline int32_t g_NbMinimumPassesAffichees = 1;
