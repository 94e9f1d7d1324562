#pragma once
// The canvas of a window or picture: lines go to a QPainter the caller keeps open. Bitmaps
// are QImages with a painter of their own, made by the service the program installs.

#include <memory>

#include "platform/canvas.h"

class QImage;
class QPainter;

class TQtCanvas : public TCanvas {
public:
  explicit TQtCanvas(QPainter& painter) : painter_(painter) {}

protected:
  void DrawLine(const TPoint& from, const TPoint& to) override;
  void DrawFilledRect(const TRect& rect) override;
  void DrawBitmap(const TPoint& at, TBitmap& bitmap) override;
  void DrawPolygon(const std::vector<TPoint>& points) override;
  void DrawEllipse(const TRect& rect) override;
  void DrawText(const TPoint& at, const std::string& text) override;

private:
  // The pen and brush of the canvas on the painter, without antialiasing.
  void preparer();
  QPainter& painter_;
};

// A 32-bit picture that its canvas paints on.
class TQtBitmap : public TBitmap {
public:
  TQtBitmap();
  ~TQtBitmap() override;
  TCanvas& Canvas() override { return *canvas_; }
  // The picture as painted so far.
  const QImage& Image();

protected:
  void Resized() override;

private:
  std::unique_ptr<QImage> image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TQtCanvas> canvas_;
};

class QtBitmapService : public BitmapService {
public:
  std::unique_ptr<TBitmap> CreateBitmap() override { return std::make_unique<TQtBitmap>(); }
};
