/*
 * Draws lines, rectangles, text and transformed pictures on a bitmap held as a Qt image, and
 * converts between that image and the plain byte form of t_Bitmap32. TBitmap32 works on f_image
 * with premultiplied alpha, while the byte form uses ordinary alpha, so the conversions pass
 * through Qt. The affine transformation is built up step by step and then handed to
 * DrawTransformed. An empty bitmap is a valid state: the drawing methods then do nothing.
 */
#include "editor2d/Bitmap32.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/image_decode.h"

namespace {

// Fonts of the original platform have no file here: a sans font present on Debian stands in.
QString familleDisponible(const std::string& p_nom) {
  if (p_nom == "Microsoft Sans Serif" || p_nom == "Verdana" || p_nom.empty()) return QStringLiteral("DejaVu Sans");
  return QString::fromStdString(p_nom);
}

QColor qcouleur(TColor32 c) { return QColor::fromRgba(c); }

// The bitmap's bytes seen as a picture, not copied. B, G, R, A bytes are the
// little-endian form of 0xAARRGGBB.
QImage vueBitmap32(const t_Bitmap32& p_bitmap) {
  return QImage(p_bitmap.Pixels.data(), p_bitmap.Width, p_bitmap.Height, p_bitmap.Width * 4, QImage::Format_ARGB32);
}

}  // namespace

// Red and blue change places: a TColor keeps red in its lowest byte, a TColor32 keeps blue there.
// The TColor 0x000000FF, pure red, with alpha 255 gives 0xFFFF0000.
TColor32 Color32(TColor p_couleur, uint8_t p_alpha) {
  const uint32_t rgb = uint32_t(ColorToRGB(p_couleur));
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return (uint32_t(p_alpha) << 24) | (r << 16) | (g << 8) | b;
}

TColor32 SetAlpha(TColor32 p_couleur, uint8_t p_alpha) { return (p_couleur & 0x00FFFFFFu) | (uint32_t(p_alpha) << 24); }

// Widening to size_t before multiplying keeps large sizes from overflowing 32 bits. A 10 by 10
// bitmap needs at least 400 bytes; extra bytes are accepted.
bool Bitmap32Complet(const t_Bitmap32& p_bitmap) {
  return p_bitmap.Width > 0 && p_bitmap.Height > 0 &&
         p_bitmap.Pixels.size() >= size_t(p_bitmap.Width) * size_t(p_bitmap.Height) * 4u;
}

QImage ImageDepuisBitmap32(const t_Bitmap32& p_bitmap) {
  // The copy gives the result its own pixels, so it may outlive the bitmap; an incomplete bitmap
  // gives a null image.
  return Bitmap32Complet(p_bitmap) ? vueBitmap32(p_bitmap).copy() : QImage();
}

t_Bitmap32 Bitmap32DepuisImage(const QImage& p_image) {
  t_Bitmap32 b;
  const QImage image = p_image.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return b;
  b.Width = image.width();
  b.Height = image.height();
  const size_t ligne = size_t(b.Width) * 4u;
  b.Pixels.resize(ligne * size_t(b.Height));
  // Rows are copied one at a time because the image decides its own row length in memory, while
  // the destination is packed at 4 bytes per pixel.
  for (int32_t y = 0; y < b.Height; ++y) std::memcpy(b.Pixels.data() + size_t(y) * ligne, image.constScanLine(y), ligne);
  return b;
}

// The six values are the first two rows of a 3 by 3 matrix, row by row; the third row is implied
// as 0, 0, 1.
void TAffineTransformation::Clear() {
  const double id[6] = {1, 0, 0, 0, 1, 0};
  std::memcpy(f_m, id, sizeof f_m);
}

void TAffineTransformation::composer(const double* e) {
  // The step applies after the current map: e * m.
  const double* m = f_m;
  // Computed into a separate array because m points at f_m itself. Steps apply in call order:
  // Translate(10, 0) then Scale(2, 2) takes x = 1 to 22, not 12.
  const double r[6] = {e[0] * m[0] + e[1] * m[3], e[0] * m[1] + e[1] * m[4], e[0] * m[2] + e[1] * m[5] + e[2],
                       e[3] * m[0] + e[4] * m[3], e[3] * m[1] + e[4] * m[4], e[3] * m[2] + e[4] * m[5] + e[5]};
  std::memcpy(f_m, r, sizeof f_m);
}

void TAffineTransformation::Translate(double p_dx, double p_dy) {
  const double e[6] = {1, 0, p_dx, 0, 1, p_dy};
  composer(e);
}

void TAffineTransformation::Scale(double p_sx, double p_sy) {
  const double e[6] = {p_sx, 0, 0, 0, p_sy, 0};
  composer(e);
}

// Moves the centre to the origin, turns, then moves it back, so the centre stays fixed. With y
// pointing down, a positive angle turns counter-clockwise on screen: 90 degrees about the origin
// takes (1, 0) to (0, -1).
void TAffineTransformation::Rotate(double p_cx, double p_cy, double p_angleDeg) {
  Translate(-p_cx, -p_cy);
  const double a = p_angleDeg * M_PI / 180.0, s = std::sin(a), c = std::cos(a);
  const double e[6] = {c, s, 0, -s, c, 0};
  composer(e);
  Translate(p_cx, p_cy);
}

TFloatPoint TAffineTransformation::Transform(const TFloatPoint& p) const {
  return {float(f_m[0] * p.X + f_m[1] * p.Y + f_m[2]), float(f_m[3] * p.X + f_m[4] * p.Y + f_m[5])};
}

void TBitmap32::SetSize(int32_t p_width, int32_t p_height) {
  p_width = std::max(0, p_width);
  p_height = std::max(0, p_height);
  // A zero or negative size empties the bitmap.
  if (p_width == 0 || p_height == 0) {
    f_image = QImage();
    return;
  }
  // The same size keeps the present pixels; a caller wanting a blank bitmap must call Clear. A new
  // size starts fully transparent.
  if (p_width == Width() && p_height == Height()) return;
  f_image = QImage(p_width, p_height, QImage::Format_ARGB32_Premultiplied);
  f_image.fill(Qt::transparent);
}

void TBitmap32::Clear(TColor32 p_couleur) {
  if (!Empty()) f_image.fill(qcouleur(p_couleur));
}

TColor32 TBitmap32::Pixel(int32_t x, int32_t y) const {
  // Outside the bitmap the answer is 0, which is also a fully transparent pixel.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return f_image.pixel(x, y);
}

// Replaces the pixel without blending; positions outside the bitmap are ignored.
void TBitmap32::SetPixel(int32_t x, int32_t y, TColor32 p_couleur) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  f_image.setPixelColor(x, y, qcouleur(p_couleur));
}

// An incomplete source empties this bitmap rather than keeping the former picture.
void TBitmap32::FromBitmap32(const t_Bitmap32& p_source) {
  f_image = Bitmap32Complet(p_source) ? vueBitmap32(p_source).convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                      : QImage();
}

void TBitmap32::ToBitmap32(t_Bitmap32& pv_dest) const { pv_dest = Bitmap32DepuisImage(f_image); }

void AppliquerPolice(QPainter& p_painter, const TBitmap32& p_bitmap) {
  QFont f(familleDisponible(p_bitmap.FontName));
  // Qt requires a point size above zero, hence the floor of 1; the two text measures apply the
  // same floor so that they agree with the drawing.
  f.setPointSize(std::max(1, p_bitmap.FontSize));
  f.setBold(p_bitmap.FontStyle & FontStyleBit(fsBold));
  f.setItalic(p_bitmap.FontStyle & FontStyleBit(fsItalic));
  f.setUnderline(p_bitmap.FontStyle & FontStyleBit(fsUnderline));
  f.setStrikeOut(p_bitmap.FontStyle & FontStyleBit(fsStrikeOut));
  p_painter.setFont(f);
}

void TBitmap32::LineFS(float x1, float y1, float x2, float y2, bool p_antialiase) {
  if (Empty()) return;
  QPainter p(&f_image);
  p.setRenderHint(QPainter::Antialiasing, p_antialiase);
  QPen pen(qcouleur(PenColor), 1.0);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Draws the line piece by piece, one pattern entry at a time. f_stipplePos is kept between calls,
// so the pattern runs on from one segment to the next instead of restarting at each corner.
void TBitmap32::LineFSP(float x1, float y1, float x2, float y2) {
  if (Empty() || Stipple.empty() || StippleStep <= 0) return;
  const double dx = double(x2) - x1, dy = double(y2) - y1, l = std::hypot(dx, dy);
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(l > 0) || !std::isfinite(l)) return;
  const double pas = 1.0 / StippleStep;  // pixels per pattern entry
  // With StippleStep 0.5 and four entries, an entry covers 2 pixels and the pattern repeats every
  // 8.
  const double periode = pas * double(Stipple.size());
  QPainter p(&f_image);
  p.setRenderHint(QPainter::Antialiasing, true);
  double s = 0;
  while (s < l) {
    const double phase = std::fmod(f_stipplePos, periode);
    // The bound guards against a rounded quotient reaching one past the last entry.
    const size_t k = std::min(Stipple.size() - 1, size_t(phase / pas));
    // Runs to the end of the current entry or of the line, whichever is nearer: with 2 pixels per
    // entry and a phase of 3, entry 1 has 1 pixel left.
    const double reste = std::min(pas * double(k + 1) - phase, l - s);
    const TColor32 c = Stipple[k];
    // A fully transparent entry is a gap: nothing is drawn, but the position still advances below.
    if (AlphaComponent(c) != 0) {
      QPen pen(qcouleur(c), 1.0);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(QPointF(x1 + dx * s / l, y1 + dy * s / l), QPointF(x1 + dx * (s + reste) / l, y1 + dy * (s + reste) / l));
    }
    s += reste;
    f_stipplePos = float(std::fmod(double(f_stipplePos) + reste, periode));
  }
}

// A translucent colour is blended over what is there, unlike Clear, which replaces it.
void TBitmap32::FillRectTS(const TRect& p_rect, TColor32 p_couleur) {
  if (Empty()) return;
  QPainter p(&f_image);
  p.fillRect(QRect(p_rect.Left, p_rect.Top, p_rect.Width(), p_rect.Height()), qcouleur(p_couleur));
}

// The text is not used: the result is the line height of the font, the same for an empty string.
int32_t TBitmap32::TextHeight(const std::string&) const {
  QFont f(familleDisponible(FontName));
  f.setPointSize(std::max(1, FontSize));
  return QFontMetrics(f).height();
}

// Must set up the font as AppliquerPolice does, or the measured width would not match the drawn
// text.
int32_t TBitmap32::TextWidth(const std::string& p_texte) const {
  QFont f(familleDisponible(FontName));
  f.setPointSize(std::max(1, FontSize));
  f.setBold(FontStyle & FontStyleBit(fsBold));
  f.setItalic(FontStyle & FontStyleBit(fsItalic));
  return QFontMetrics(f).horizontalAdvance(QString::fromStdString(p_texte));
}

void TBitmap32::RenderText(int32_t x, int32_t y, const std::string& p_texte, TColor32 p_couleur, bool p_antialiase,
                           float p_angleDeg) {
  if (Empty() || p_texte.empty()) return;
  QPainter p(&f_image);
  p.setRenderHint(QPainter::TextAntialiasing, p_antialiase);
  AppliquerPolice(p, *this);
  p.setPen(qcouleur(p_couleur));
  p.translate(x, y);
  // Qt turns clockwise for positive angles, so the sign is reversed to turn counter-clockwise. The
  // turn is about (x, y) because the translation comes first.
  if (std::fabs(p_angleDeg) >= 1e-6f) p.rotate(-p_angleDeg);
  // Qt places text by its baseline; going down by the ascent makes (x, y) the top left corner of
  // the text.
  p.drawText(QPointF(0, QFontMetricsF(p.font()).ascent()), QString::fromStdString(p_texte));
}

void TBitmap32::DrawTransformed(const TBitmap32& p_source, const TAffineTransformation& p_transformation,
                                bool p_lisse) {
  if (Empty() || p_source.Empty()) return;
  const double* m = p_transformation.Matrix();
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(m[i])) return;
  QPainter p(&f_image);
  p.setRenderHint(QPainter::SmoothPixmapTransform, p_lisse);
  // QTransform takes its coefficients column by column, so the two rows of the matrix are
  // interleaved: m[3] comes before m[1], and the translations m[2] and m[5] come last.
  p.setTransform(QTransform(m[0], m[3], m[1], m[4], m[2], m[5]));
  p.drawImage(QPointF(0, 0), p_source.Image());
}
