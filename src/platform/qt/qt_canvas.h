#pragma once
// The canvas of a window or picture: lines go to a QPainter the caller keeps open.

#include "platform/canvas.h"

class QPainter;

class TQtCanvas : public TCanvas {
public:
  explicit TQtCanvas(QPainter& painter) : painter_(painter) {}

protected:
  void DrawLine(const TPoint& from, const TPoint& to) override;

private:
  QPainter& painter_;
};
