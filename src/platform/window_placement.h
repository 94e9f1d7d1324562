#pragma once
// Where a window goes so that it stays on its monitor; the windowing layer only
// reads the rectangles and applies the answer.

#include "platform/rect.h"

// Pixels a window may hang over each side of the work area (its invisible border).
inline constexpr int32_t kWindowOverhang = 4;

// The form's rectangle moved inside the work area. A form larger than the area is
// aligned on its top (and left) edge; a form that fits is left where it is.
TRect KeepInWorkArea(const TRect& form, const TRect& workArea);
