#pragma once
// Glyphs of characters 32..127 for text written into OpenGL bitmaps: a few fixed-width
// faces embedded in the program so that labels depend on no installed font.

#include <cstdint>
#include <span>

struct BitmapGlyph {
  int32_t width;    // pixels
  int32_t height;   // rows
  int32_t xorig;    // the pen position, from the bitmap's lower-left corner
  int32_t yorig;
  int32_t advance;  // pen move after the glyph
  int32_t offset;   // first byte in the face's bits
};

// Rows bottom first, most significant bit leftmost, (width + 7) / 8 bytes per row.
struct BitmapFontFace {
  int32_t height;                 // character cell height in pixels
  const BitmapGlyph* glyphs;      // 96 glyphs, characters 32..127
  const uint8_t* bits;
};

std::span<const BitmapFontFace> BitmapFontFaces();
// The face whose height is nearest the asked one (the first on a tie); none for no faces.
const BitmapFontFace* NearestBitmapFontFace(std::span<const BitmapFontFace> p_faces,
                                            int32_t p_height);
