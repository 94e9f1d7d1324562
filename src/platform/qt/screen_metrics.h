#pragma once
// Metrics of the screen (the primary one); 0 when no screen is known.

#include <cstdint>

#include "platform/rect.h"

// Logical pixels per inch, horizontal with the flag, else vertical.
int32_t PixelsParPouceEcran(bool horizontal);
// Width (with the flag) or height in logical pixels.
int32_t ResolutionEcran(bool horizontal);
// Width (with the flag) or height in millimetres.
int32_t TailleEcranMillimetres(bool horizontal);
// Width (with the flag) or height in device pixels.
int32_t TaillePhysiqueEcran(bool horizontal);
// The whole screen in device pixels.
void GetScreenRect(TRect& rectangle);
// Device pixels per logical pixel (1 on a screen without scaling).
float GetDefaultWindowsScaleFactor();
