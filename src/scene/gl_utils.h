#pragma once
// Small OpenGL helpers of the 3D view and the mesh drawing: anti-aliasing switch, the
// axis trihedron and a bitmap font kept as 96 display lists (characters 32..127).
// They keep no state: the caller keeps the font's list base.

#include <cstdint>
#include <span>
#include <string_view>

struct BitmapFontFace;

void glActiverLissage(bool p_actif, bool p_lignes, bool p_polygones);
// Unit axes X, Y, Z in red, green and blue at the current origin, with arrow heads.
void glDessinerTriedre();

// The list base of the font, 0 or less when no lists could be reserved or the source
// has no face. The face whose height is nearest the asked one is used.
int32_t glCreerPoliceBitmap(std::span<const BitmapFontFace> p_source, int32_t p_hauteurCaractere);
// The same from the faces embedded in the program.
int32_t glCreerPoliceBitmap(int32_t p_hauteurCaractere);
void glLibererPoliceBitmap(int32_t p_base);
// The text (UTF-8, written as Windows-1252 bytes) at the current raster position.
void glEcrireTexteBitmap(std::string_view p_texte, int32_t p_base);
