/*
 * Keeps the pen position for lines, records drawing calls in lists, and holds the program's bitmap
 * factory. LineTo hands the segment to the surface's DrawLine and then moves the pen.
 */
#include "platform/canvas.h"

void TCanvas::LineTo(int32_t x, int32_t y) {
  const TPoint to{x, y};
  DrawLine(penPos_, to);
  penPos_ = to;
}

void TRecordingCanvas::DrawLine(const TPoint& from, const TPoint& to) {
  lines_.push_back(Line{from, to, Pen.Color, Pen.Mode});
  // Pushed together with lines_, so index i in both lists describes the same line.
  lineStyles_.push_back(Pen.Style);
}

void TRecordingCanvas::DrawFilledRect(const TRect& rect) { fills_.push_back(Fill{rect, Brush.Color}); }

void TRecordingCanvas::DrawBitmap(const TPoint& at, TBitmap& bitmap) {
  bitmapDraws_.push_back(BitmapDraw{at, &bitmap});
}

void TRecordingCanvas::Clear() {
  lines_.clear();
  lineStyles_.clear();
  fills_.clear();
  bitmapDraws_.clear();
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // Called even when the size is unchanged, so a recording bitmap is emptied by any SetSize.
  Resized();
}

namespace {

// A local static is ready at first use, even from another file's static initialisation.
BitmapService*& installedBitmapService() {
  static BitmapService* service = nullptr;
  return service;
}

}  // namespace

BitmapService* bitmapService() { return installedBitmapService(); }

BitmapService* setBitmapService(BitmapService* service) {
  BitmapService* previous = installedBitmapService();
  installedBitmapService() = service;
  return previous;
}

std::unique_ptr<TBitmap> CreateBitmap() {
  if (BitmapService* service = bitmapService()) return service->CreateBitmap();
  return std::make_unique<TRecordingBitmap>();
}
