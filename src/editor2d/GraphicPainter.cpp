/*
 * Stores each setting in the painter and passes it on to the bitmap when there is one, the pen
 * colour only while painting is active.
 */
#include "editor2d/GraphicPainter.h"

#include "editor2d/Bitmap32.h"

void t_GraphicPainter::SetPenColor(TColor v) {
  f_penColor = v;
  if (f_isActive && f_bitmap) f_bitmap->PenColor = Color32(v);
}

void t_GraphicPainter::SetFontSize(int32_t v) {
  f_fontSize = v;
  if (f_bitmap) f_bitmap->FontSize = v;
}

void t_GraphicPainter::SetFontName(const std::string& v) {
  f_fontName = v;
  if (f_bitmap) f_bitmap->FontName = v;
}

void t_GraphicPainter::SetFontStyles(TFontStyles v) {
  f_fontStyles = v;
  if (f_bitmap) f_bitmap->FontStyle = v;
}
