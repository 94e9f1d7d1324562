#pragma once
// The 32-bit drawing surface of the 2D editor, over a premultiplied QImage: pen and outer
// colours, a stipple pattern, a font, antialiased float lines, affine picture drawing and
// text. It is the one place where the program's t_Bitmap32 and its Windows colours
// (0x00BBGGRR) meet Qt.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "platform/system_colors.h"
#include "editor2d/GraphicEditor.h"

struct t_Bitmap32;
class QPainter;

// 0xAARRGGBB, not premultiplied.
using TColor32 = uint32_t;

// The Windows colour (system colours resolved) with the opacity.
TColor32 Color32(TColor p_couleur, uint8_t p_alpha = 0xFF);
TColor32 SetAlpha(TColor32 p_couleur, uint8_t p_alpha);
inline uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
inline uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
inline uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
inline uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }

// The pixel bytes hold the whole picture: a bitmap short of them is taken as empty.
bool Bitmap32Complet(const t_Bitmap32& p_bitmap);
// A picture of any Qt format as the program's 32-bit bitmap (straight alpha); a null
// picture gives an empty bitmap.
t_Bitmap32 Bitmap32DepuisImage(const QImage& p_image);
// The bitmap as a Qt picture of its own (straight ARGB32); null for an incomplete bitmap.
QImage ImageDepuisBitmap32(const t_Bitmap32& p_bitmap);

struct TFloatPoint {
  float X = 0;
  float Y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// An affine map built by appending steps; each step applies after the previous ones.
class TAffineTransformation {
public:
  void Clear();
  void Translate(double p_dx, double p_dy);
  void Scale(double p_sx, double p_sy);
  // Degrees, counter-clockwise in a y-up frame, about (p_cx, p_cy).
  void Rotate(double p_cx, double p_cy, double p_angleDeg);
  TFloatPoint Transform(const TFloatPoint& p) const;
  // x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5].
  const double* Matrix() const { return f_m; }

private:
  void composer(const double* p_etape);
  double f_m[6] = {1, 0, 0, 0, 1, 0};
};

class TBitmap32 {
public:
  TBitmap32() = default;
  TBitmap32(int32_t p_width, int32_t p_height) { SetSize(p_width, p_height); }

  int32_t Width() const { return f_image.width(); }
  int32_t Height() const { return f_image.height(); }
  bool Empty() const { return f_image.isNull() || Width() == 0 || Height() == 0; }
  TRect BoundsRect() const { return TRect{0, 0, Width(), Height()}; }
  // A new size keeps nothing: the picture is transparent black.
  void SetSize(int32_t p_width, int32_t p_height);
  void Clear(TColor32 p_couleur);
  TColor32 Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, TColor32 p_couleur);

  QImage& Image() { return f_image; }
  const QImage& Image() const { return f_image; }
  void FromBitmap32(const t_Bitmap32& p_source);
  void ToBitmap32(t_Bitmap32& pv_dest) const;

  // ---- Drawing state
  TColor32 PenColor = 0xFFFFFFFF;
  TColor32 OuterColor = 0;
  // The stipple pattern and its step: each entry covers 1 / StippleStep pixels.
  std::vector<TColor32> Stipple;
  float StippleStep = 1.0f;
  std::string FontName = "Microsoft Sans Serif";
  int32_t FontSize = 8;
  TFontStyles FontStyle = 0;

  // ---- Primitives, clipped to the picture
  // Antialiased (or aliased) line in the pen colour.
  void LineFS(float x1, float y1, float x2, float y2, bool p_antialiase = true);
  // The line drawn with the stipple pattern; the pattern's phase runs on from line to line
  // until ResetStipple.
  void LineFSP(float x1, float y1, float x2, float y2);
  void ResetStipple() { f_stipplePos = 0; }
  // Filled rectangle (right and bottom excluded), blended.
  void FillRectTS(const TRect& p_rect, TColor32 p_couleur);
  // Text height of "8p" and text width in the current font.
  int32_t TextHeight(const std::string& p_texte) const;
  int32_t TextWidth(const std::string& p_texte) const;
  // Top-left corner of the text box at (x, y), turned by p_angleDeg (counter-clockwise on
  // screen) about that corner.
  void RenderText(int32_t x, int32_t y, const std::string& p_texte, TColor32 p_couleur, bool p_antialiase,
                  float p_angleDeg = 0);
  // The source picture mapped by the transformation (source pixels to this picture's
  // pixels), blended, smooth when asked.
  void DrawTransformed(const TBitmap32& p_source, const TAffineTransformation& p_transformation, bool p_lisse);

private:
  QImage f_image;
  float f_stipplePos = 0;
};

// A painter on the picture with the font of the picture; Qt-level helper for the editor.
void AppliquerPolice(QPainter& p_painter, const TBitmap32& p_bitmap);
