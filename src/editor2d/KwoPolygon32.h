#pragma once
// Float polygons: sets of single-precision polylines with per-point normals that turn into
// their two-sided outline, grow into bands (a wide line as a filled shape) and fill or
// stroke themselves, antialiased, on the editor's 32-bit bitmap.

#include <memory>
#include <vector>

#include "platform/rect.h"
#include "editor2d/Bitmap32.h"

using TArrayOfFloatPoint = std::vector<TFloatPoint>;
using TArrayOfArrayOfFloatPoint = std::vector<TArrayOfFloatPoint>;

enum TPolyFillMode { pfAlternate, pfWinding };
enum TAntialiasMode { am32times, am16times, am8times, am4times, am2times, amNone };

// Fill callbacks and fillers have no user here; their variants draw no fill.
class TCustomPolygonFiller;
using TFillLineEvent = void (*)(void* p_data, TColor32* p_dst, int32_t p_dstX, int32_t p_dstY, int32_t p_length,
                               TColor32* p_alphaValues);

class TPolygonFloat;

class TPolygonAbstract {
public:
  TPolygonAbstract() = default;
  virtual ~TPolygonAbstract() = default;

  virtual void BuildNormals() = 0;
  virtual void AssignTo(TPolygonFloat& pv_dest) const = 0;
  virtual void Clear() = 0;
  virtual void Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TColor32 p_fillColor,
                    const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TFillLineEvent p_fillCallback,
                    const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TCustomPolygonFiller* p_filler,
                    const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void DrawEdge(TBitmap32& p_bitmap, TColor32 p_color,
                        const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void DrawFill(TBitmap32& p_bitmap, TColor32 p_color,
                        const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void DrawFill(TBitmap32& p_bitmap, TFillLineEvent p_callback,
                        const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void DrawFill(TBitmap32& p_bitmap, TCustomPolygonFiller* p_filler,
                        const TAffineTransformation* p_transformation = nullptr) = 0;
  virtual void NewLine() = 0;
  virtual void Transform(const TAffineTransformation& p_transformation) = 0;
  virtual TRect GetBoundingRect() = 0;

  bool Antialiased() const { return FAntialiased; }
  void SetAntialiased(bool v) { FAntialiased = v; }
  bool Closed() const { return FClosed; }
  void SetClosed(bool v) { FClosed = v; }
  TPolyFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TPolyFillMode v) { FFillMode = v; }
  TAntialiasMode AntialiasMode() const { return FAntialiasMode; }
  void SetAntialiasMode(TAntialiasMode v) { FAntialiasMode = v; }

protected:
  bool FAntialiased = false;
  bool FClosed = true;
  TPolyFillMode FFillMode = pfAlternate;
  TAntialiasMode FAntialiasMode = am8times;
};

class TPolygonFloat : public TPolygonAbstract {
public:
  // Closed, am8times, not antialiased, alternate fill, one empty line.
  TPolygonFloat();

  void Add(const TFloatPoint& P);
  void Add(float x, float y) { Add(TFloatPoint{x, y}); }
  void NewLine() override;
  void Clear() override;
  void BuildNormals() override;
  void AssignTo(TPolygonFloat& pv_dest) const override;
  // Two-sided outline of the lines; the caller owns the result.
  std::unique_ptr<TPolygonFloat> Outline();
  // Every line offset by p_delta along its normals, mitred where a corner's reach R
  // exceeds round(p_delta (1 - s)); the caller owns the result.
  std::unique_ptr<TPolygonFloat> Grow(float p_delta, float p_edgeSharpness = 0);
  void Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TColor32 p_fillColor,
            const TAffineTransformation* p_transformation = nullptr) override;
  void Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TFillLineEvent p_fillCallback,
            const TAffineTransformation* p_transformation = nullptr) override;
  void Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TCustomPolygonFiller* p_filler,
            const TAffineTransformation* p_transformation = nullptr) override;
  void DrawEdge(TBitmap32& p_bitmap, TColor32 p_color,
                const TAffineTransformation* p_transformation = nullptr) override;
  void DrawFill(TBitmap32& p_bitmap, TColor32 p_color,
                const TAffineTransformation* p_transformation = nullptr) override;
  void DrawFill(TBitmap32& p_bitmap, TFillLineEvent p_callback,
                const TAffineTransformation* p_transformation = nullptr) override;
  void DrawFill(TBitmap32& p_bitmap, TCustomPolygonFiller* p_filler,
                const TAffineTransformation* p_transformation = nullptr) override;
  void Transform(const TAffineTransformation& p_transformation) override;
  // Floor of the smallest coordinates, ceiling of the largest; with no point the empty
  // sentinel (left and top the largest integer, right and bottom the smallest plus one).
  TRect GetBoundingRect() override;

  const TArrayOfArrayOfFloatPoint& Points() const { return FloatPoints; }
  const TArrayOfArrayOfFloatPoint& Normals() const { return FloatNormals; }

private:
  // The drawing settings: antialiasing, closing, fill rule.
  void copierReglages(TPolygonFloat& pv_dest) const;
  // A polygon drawn as this one, with no line at all.
  std::unique_ptr<TPolygonFloat> videMemesReglages() const;
  TArrayOfArrayOfFloatPoint FloatNormals;
  TArrayOfArrayOfFloatPoint FloatPoints;
};
