#include "platform/qt/qt_canvas.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace {

QPainter::CompositionMode compositionFor(TPenMode mode) {
  switch (mode) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmCopy: break;
  }
  return QPainter::CompositionMode_SourceOver;
}

}  // namespace

void TQtCanvas::DrawLine(const TPoint& from, const TPoint& to) {
  const TColor rgb = ColorToRGB(Pen.Color);
  // TColor keeps red in the low byte.
  QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  QPen pen(colour);
  pen.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
  painter_.save();
  painter_.setPen(pen);
  painter_.setCompositionMode(compositionFor(Pen.Mode));
  painter_.drawLine(from.X, from.Y, to.X, to.Y);
  painter_.restore();
}
