/*
 * Carries the settings an item reads or changes while it paints. The font setters and, between
 * BeginPainting and EndPainting, the pen colour setter also write to the bitmap; the other
 * settings are only stored here for the painting code to read.
 */
#pragma once
// The drawing context the editor's positioned items paint with: its bitmap and pen, brush
// and font settings.

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/rect.h"
#include "platform/system_colors.h"
#include "editor2d/GraphicEditor.h"

class TBitmap32;

enum TBrushStyle : uint8_t { bsSolid, bsClear };

class t_GraphicPainter {
public:
  explicit t_GraphicPainter(TBitmap32* p_bitmap) : f_bitmap(p_bitmap) {}

  // Only raises the flag: a pen colour set earlier is not sent to the bitmap, so set it after this
  // call.
  void BeginPainting() { f_isActive = true; }
  void EndPainting() { f_isActive = false; }
  bool IsActive() const { return f_isActive; }
  TBitmap32* Bitmap() const { return f_bitmap; }
  TCanvas* Canvas() const { return f_canvas; }

  const TRect& ViewPort() const { return f_viewport; }
  void SetViewPort(const TRect& p_rect) { f_viewport = p_rect; }
  float PenWidth() const { return f_penWidth; }
  void SetPenWidth(float v) { f_penWidth = v; }
  TColor PenColor() const { return f_penColor; }
  // Applied to the bitmap at once while painting.
  void SetPenColor(TColor v);
  TColor BrushColor() const { return f_brushColor; }
  void SetBrushColor(TColor v) { f_brushColor = v; }
  TBrushStyle Style() const { return f_brushStyle; }
  void SetStyle(TBrushStyle v) { f_brushStyle = v; }
  // The font settings go to the bitmap's font too.
  int32_t FontSize() const { return f_fontSize; }
  void SetFontSize(int32_t v);
  const std::string& FontName() const { return f_fontName; }
  void SetFontName(const std::string& v);
  TFontStyles FontStyles() const { return f_fontStyles; }
  void SetFontStyles(TFontStyles v);
  uint8_t BrushTransparency() const { return f_brushTransparency; }
  void SetBrushTransparency(uint8_t v) { f_brushTransparency = v; }

private:
  TCanvas* f_canvas = nullptr;
  // Borrowed: the painter never deletes it, so it must outlive the painter. The setters accept
  // null.
  TBitmap32* f_bitmap;
  TRect f_viewport{};
  bool f_isActive = false;
  float f_penWidth = 1.0f;
  TColor f_penColor = clBlack;
  TColor f_brushColor = clWhite;
  TBrushStyle f_brushStyle = bsSolid;
  // These initial font values are not pushed to the bitmap, which keeps its own font, size 8 by
  // default, until a setter is called.
  int32_t f_fontSize = 0;
  std::string f_fontName;
  TFontStyles f_fontStyles = 0;
  uint8_t f_brushTransparency = 255;
};
