#include "platform/canvas.h"

void TCanvas::LineTo(int32_t x, int32_t y) {
  const TPoint to{x, y};
  DrawLine(penPos_, to);
  penPos_ = to;
}

void TRecordingCanvas::DrawLine(const TPoint& from, const TPoint& to) {
  lines_.push_back(Line{from, to, Pen.Color, Pen.Mode});
}
