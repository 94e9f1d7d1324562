/*
 * Carries out canvas drawing calls with a QPainter, translating the current Pen, Brush and Font at
 * each call, so a change to them shows from the next drawing on. Methods that alter the painter's
 * state save and restore it around their work. TQtBitmap supplies an image to draw on: its canvas
 * refers to its painter, which paints on its image, so the three are built from the image up and
 * released in reverse.
 */
#include "platform/qt/qt_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace {

QPainter::CompositionMode compositionFor(TPenMode mode) {
  switch (mode) {
    // Drawing the same shape twice in this mode restores the picture: F0 over 3C gives CC, and F0
    // over CC gives 3C again.
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmCopy: break;
  }
  return QPainter::CompositionMode_SourceOver;
}

Qt::PenStyle qtPenStyle(TPenStyle style) {
  switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid: break;
  }
  return Qt::SolidLine;
}

QColor qtColour(TColor colour) {
  const TColor rgb = ColorToRGB(colour);
  // TColor keeps red in the low byte.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

void TQtCanvas::DrawLine(const TPoint& from, const TPoint& to) {
  QPen pen(qtColour(Pen.Color));
  // Raised to at least 1, because Qt takes a width of 0 as a cosmetic pen that ignores scaling.
  pen.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
  pen.setStyle(qtPenStyle(Pen.Style));
  painter_.save();
  painter_.setPen(pen);
  painter_.setCompositionMode(compositionFor(Pen.Mode));
  painter_.drawLine(from.X, from.Y, to.X, to.Y);
  painter_.restore();
}

void TQtCanvas::DrawFilledRect(const TRect& rect) {
  painter_.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), qtColour(Brush.Color));
}

// Sets up pen, mode and brush for outlined shapes. It does not save the painter, so callers do
// that first and restore afterwards.
void TQtCanvas::preparer() {
  QPen pen(qtColour(Pen.Color));
  pen.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
  pen.setStyle(qtPenStyle(Pen.Style));
  painter_.setPen(pen);
  painter_.setCompositionMode(compositionFor(Pen.Mode));
  painter_.setRenderHint(QPainter::Antialiasing, false);
  if (Brush.Clear)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(qtColour(Brush.Color));
}

void TQtCanvas::DrawPolygon(const std::vector<TPoint>& points) {
  QPolygon polygone;
  for (const TPoint& p : points) polygone << QPoint(p.X, p.Y);
  painter_.save();
  preparer();
  painter_.drawPolygon(polygone);
  painter_.restore();
}

// A one-pixel outline reaches one pixel beyond the size given to Qt. A rectangle from 0 to 10 is
// therefore passed with width 9 and covers pixels 0 to 9.
void TQtCanvas::DrawEllipse(const TRect& rect) {
  painter_.save();
  preparer();
  // The rectangle's right and bottom are excluded.
  painter_.drawEllipse(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
  painter_.restore();
}

void TQtCanvas::DrawText(const TPoint& at, const std::string& text) {
  painter_.save();
  // Fonts of the original platform have no file here: a sans font present on Debian stands in.
  const bool substitue = Font.Name == "Microsoft Sans Serif" || Font.Name == "Verdana" || Font.Name.empty();
  QFont police(substitue ? QStringLiteral("DejaVu Sans") : QString::fromStdString(Font.Name));
  police.setPointSize(Font.Size < 1 ? 1 : Font.Size);
  painter_.setFont(police);
  painter_.setPen(qtColour(Font.Color));
  // The origin moves to the text's corner first, so the rotation turns about that point.
  painter_.translate(at.X, at.Y);
  // Orientation counts tenths of a degree counterclockwise and Qt turns clockwise in degrees, so
  // 900 becomes -90.
  if (Font.Orientation != 0) painter_.rotate(-Font.Orientation / 10.0);
  // Qt places text by its baseline; going down by the ascent puts the top of the line at the given
  // point.
  painter_.drawText(QPointF(0, QFontMetricsF(police).ascent()), QString::fromStdString(text));
  painter_.restore();
}

void TQtCanvas::DrawBitmap(const TPoint& at, TBitmap& bitmap) {
  // A bitmap of another class is passed over silently.
  if (auto* qtBitmap = dynamic_cast<TQtBitmap*>(&bitmap)) painter_.drawImage(at.X, at.Y, qtBitmap->Image());
}

TQtBitmap::TQtBitmap() { Resized(); }

// The painter must end before the image it paints on is destroyed, and the canvas uses the
// painter, hence this order.
TQtBitmap::~TQtBitmap() {
  canvas_.reset();
  painter_.reset();
}

const QImage& TQtBitmap::Image() { return *image_; }

void TQtBitmap::Resized() {
  // The old painter has to be gone before the assignment below destroys its image. The former
  // picture is not kept: the new one starts all white.
  canvas_.reset();
  painter_.reset();
  image_ = std::make_unique<QImage>(Width(), Height(), QImage::Format_RGB32);
  image_->fill(Qt::white);
  painter_ = std::make_unique<QPainter>();
  // A picture of no pixels cannot be painted on; its canvas then draws nothing.
  if (!image_->isNull()) painter_->begin(image_.get());
  canvas_ = std::make_unique<TQtCanvas>(*painter_);
}
