#pragma once
// The viewer's own version: its release date written yyyymmdd. The project file stamp is
// the file layer's (kVersionProjetProgramme).

#include <cstdint>

inline constexpr int32_t kVersionViewer = 20260107;
