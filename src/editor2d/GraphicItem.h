#pragma once
// A positioned graphic item drawn over the editor's elements; it may move itself before it
// is painted. No view creates one yet: the list stays empty.

#include "platform/rect.h"
#include "editor2d/GraphicEditor.h"

class t_GraphicPainter;

class t_GraphicItem {
public:
  virtual ~t_GraphicItem() = default;
  virtual void SetFraming(const t_cadrage& p_cadrage) { f_cadrage = p_cadrage; }
  // True once the item is settled.
  virtual bool UpdatePosition() { return true; }
  virtual void Update(t_GraphicPainter& p_painter) = 0;
  virtual float zValue() const { return 0; }
  virtual float UpdatePositionValue() const { return 0; }
  virtual TRect BoundingRect() const { return TRect{}; }

protected:
  t_cadrage f_cadrage;
};
