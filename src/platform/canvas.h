#pragma once
// A drawing surface with a pen, as the drawing routines of the model expect it. The GUI
// paints through QPainter (platform/qt/qt_canvas.h); tests record the lines.

#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "platform/system_colors.h"

// How the pen combines with what is already drawn.
enum TPenMode { pmCopy, pmXor, pmNotXor };

struct TPen {
  TColor Color = clBlack;
  TPenMode Mode = pmCopy;
  int32_t Width = 1;
};

class TCanvas {
public:
  virtual ~TCanvas() = default;

  // Read by every LineTo, so a change applies to the next line.
  TPen Pen;

  TPoint PenPos() const { return penPos_; }
  void MoveTo(int32_t x, int32_t y) { penPos_ = TPoint{x, y}; }
  // Draws from the pen position to (x, y) and moves the pen there.
  void LineTo(int32_t x, int32_t y);

protected:
  virtual void DrawLine(const TPoint& from, const TPoint& to) = 0;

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

  const std::vector<Line>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

protected:
  void DrawLine(const TPoint& from, const TPoint& to) override;

private:
  std::vector<Line> lines_;
};
