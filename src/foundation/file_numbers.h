#pragma once
// The one number writer of files: a real written into any file (DXF, IGES, PLY, DAT,
// mesher files, exports) always carries ".", whatever the display separator says.

#include <string>

// FormatFixed's text with "." as decimal separator.
std::string FormatFixedFile(double value, int decimals, int width = 0);
