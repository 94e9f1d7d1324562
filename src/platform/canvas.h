#pragma once
// A drawing surface with a pen, as the drawing routines of the model expect it. The GUI
// paints through QPainter (platform/qt/qt_canvas.h); tests record the lines.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "platform/system_colors.h"

// How the pen combines with what is already drawn.
enum TPenMode { pmCopy, pmXor, pmNotXor };

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

struct TPen {
  TColor Color = clBlack;
  TPenMode Mode = pmCopy;
  int32_t Width = 1;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  // A clear brush fills nothing (texts are written without a background).
  bool Clear = false;
};

struct TFont {
  std::string Name = "Microsoft Sans Serif";
  int32_t Size = 8;  // points
  TColor Color = clBlack;
  // Tenths of a degree, counter-clockwise.
  int32_t Orientation = 0;
};

class TBitmap;

class TCanvas {
public:
  virtual ~TCanvas() = default;

  // Read by every LineTo, so a change applies to the next line.
  TPen Pen;

  TPoint PenPos() const { return penPos_; }
  void MoveTo(int32_t x, int32_t y) { penPos_ = TPoint{x, y}; }
  // Draws from the pen position to (x, y) and moves the pen there.
  void LineTo(int32_t x, int32_t y);

  // Read by FillRect.
  TBrush Brush;
  // Fills the rectangle (right and bottom excluded) with the brush colour.
  void FillRect(const TRect& rect) { DrawFilledRect(rect); }
  // Copies the bitmap with its top left corner at (x, y).
  void Draw(int32_t x, int32_t y, TBitmap& bitmap) { DrawBitmap(TPoint{x, y}, bitmap); }

  // Read by Polygon, Ellipse and TextOut.
  TFont Font;
  // Filled with the brush (unless clear), outlined with the pen.
  void Polygon(const std::vector<TPoint>& points) { DrawPolygon(points); }
  // The ellipse inside the rectangle (right and bottom excluded).
  void Ellipse(const TRect& rect) { DrawEllipse(rect); }
  // The text with its top left corner at (x, y), turned by Font.Orientation.
  void TextOut(int32_t x, int32_t y, const std::string& text) { DrawText(TPoint{x, y}, text); }

protected:
  virtual void DrawLine(const TPoint& from, const TPoint& to) = 0;
  virtual void DrawFilledRect(const TRect& rect) = 0;
  virtual void DrawBitmap(const TPoint& at, TBitmap& bitmap) = 0;
  // Surfaces without shapes or text draw nothing.
  virtual void DrawPolygon(const std::vector<TPoint>&) {}
  virtual void DrawEllipse(const TRect&) {}
  virtual void DrawText(const TPoint&, const std::string&) {}

private:
  TPoint penPos_{};
};

// Keeps every line drawn with the pen it was drawn with.
class TRecordingCanvas : public TCanvas {
public:
  struct Line {
    TPoint from;
    TPoint to;
    TColor color = clBlack;
    TPenMode mode = pmCopy;
    friend bool operator==(const Line&, const Line&) = default;
  };

  struct Fill {
    TRect rect;
    TColor color = clBlack;
    friend bool operator==(const Fill&, const Fill&) = default;
  };
  struct BitmapDraw {
    TPoint at;
    const TBitmap* bitmap = nullptr;
    friend bool operator==(const BitmapDraw&, const BitmapDraw&) = default;
  };

  const std::vector<Line>& Lines() const { return lines_; }
  // The pen style of each line, in the order of Lines().
  const std::vector<TPenStyle>& LineStyles() const { return lineStyles_; }
  const std::vector<Fill>& Fills() const { return fills_; }
  const std::vector<BitmapDraw>& BitmapDraws() const { return bitmapDraws_; }
  void Clear();

protected:
  void DrawLine(const TPoint& from, const TPoint& to) override;
  void DrawFilledRect(const TRect& rect) override;
  void DrawBitmap(const TPoint& at, TBitmap& bitmap) override;

private:
  std::vector<Line> lines_;
  std::vector<TPenStyle> lineStyles_;
  std::vector<Fill> fills_;
  std::vector<BitmapDraw> bitmapDraws_;
};

// An off-screen picture with a canvas of its own.
class TBitmap {
public:
  virtual ~TBitmap() = default;
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // A new size clears the picture.
  void SetSize(int32_t width, int32_t height);
  virtual TCanvas& Canvas() = 0;

protected:
  virtual void Resized() {}

private:
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// Its canvas records what is drawn on it.
class TRecordingBitmap : public TBitmap {
public:
  TRecordingCanvas& Canvas() override { return canvas_; }

protected:
  void Resized() override { canvas_.Clear(); }

private:
  TRecordingCanvas canvas_;
};

// Makes the bitmaps of the program; the windowed program installs Qt's at start-up
// (platform/qt/qt_canvas.h), without one bitmaps record.
class BitmapService {
public:
  virtual ~BitmapService() = default;
  virtual std::unique_ptr<TBitmap> CreateBitmap() = 0;
};

BitmapService* bitmapService();
// Installs a service (nullptr: none), returns the previous one.
BitmapService* setBitmapService(BitmapService* service);
// Through the service; a recording bitmap without one.
std::unique_ptr<TBitmap> CreateBitmap();
