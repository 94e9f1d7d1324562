/*
 * Holds a polygon as several lines of float points and offsets, fills, strokes and measures it.
 * Outline and Grow leave the source points alone and return a new polygon with the same settings,
 * so they can be chained: Outline turns each line into a there-and-back contour, and Grow pushes
 * it outwards into a band that DrawFill can paint. Grow relies on one normal per point, built on
 * demand and kept until points or lines are added or cleared. Drawing goes through a Qt painter on
 * the bitmap's picture, with an optional transformation applied to the points on the way.
 */
#include "editor2d/KwoPolygon32.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Puts every line into a single path, so the fill rule works across lines and an inner contour can
// cut a hole in an outer one.
QPainterPath cheminDe(const TArrayOfArrayOfFloatPoint& p_lignes, bool p_ferme, TPolyFillMode p_regle,
                      const TAffineTransformation* p_t) {
  QPainterPath chemin;
  chemin.setFillRule(p_regle == pfWinding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const TArrayOfFloatPoint& ligne : p_lignes) {
    if (ligne.empty()) continue;
    for (size_t i = 0; i < ligne.size(); ++i) {
      const TFloatPoint p = p_t ? p_t->Transform(ligne[i]) : ligne[i];
      if (i == 0)
        chemin.moveTo(p.X, p.Y);
      else
        chemin.lineTo(p.X, p.Y);
    }
    if (p_ferme) chemin.closeSubpath();
  }
  return chemin;
}

}  // namespace

TPolygonFloat::TPolygonFloat() { NewLine(); }

void TPolygonFloat::Add(const TFloatPoint& P) {
  // A polygon made by videMemesReglages has no line at all, so back() would be undefined without
  // this.
  if (FloatPoints.empty()) FloatPoints.emplace_back();
  FloatPoints.back().push_back(P);
  FloatNormals.clear();
}

void TPolygonFloat::NewLine() {
  FloatPoints.emplace_back();
  // The normals run parallel to the lines, so a new line makes the cached set too short.
  FloatNormals.clear();
}

void TPolygonFloat::Clear() {
  FloatPoints.clear();
  FloatNormals.clear();
  NewLine();
}

// Gives each point the unit normal of the segment that leaves it. A cache that is not empty is
// taken as current and left alone.
void TPolygonFloat::BuildNormals() {
  if (!FloatNormals.empty()) return;
  FloatNormals.resize(FloatPoints.size());
  for (size_t l = 0; l < FloatPoints.size(); ++l) {
    const TArrayOfFloatPoint& P = FloatPoints[l];
    TArrayOfFloatPoint& N = FloatNormals[l];
    const size_t n = P.size();
    if (n == 0) continue;
    N.resize(n);
    if (n == 1) {
      N[0] = {0, 0};
      continue;
    }
    float dx = 0, dy = 0;
    for (size_t k = 0; k < n; ++k) {
      size_t j = k + 1;
      // In a closed line the last point's segment leads back to the first. In an open one the last
      // point has no segment and reuses the previous direction still held in dx and dy.
      if (j == n && FClosed) j = 0;
      if (j < n) {
        dx = P[j].X - P[k].X;
        dy = P[j].Y - P[k].Y;
        const float f = std::sqrt(dx * dx + dy * dy);
        // Two equal points in a row give a zero normal rather than a division by zero.
        if (f != 0) {
          dx /= f;
          dy /= f;
        }
      }
      // From (0, 0) to (3, 4) the direction is (0.6, 0.8) and the normal (0.8, -0.6).
      N[k] = {dy, -dx};
    }
  }
}

void TPolygonFloat::copierReglages(TPolygonFloat& pv_dest) const {
  pv_dest.FAntialiased = FAntialiased;
  pv_dest.FClosed = FClosed;
  pv_dest.FFillMode = FFillMode;
  pv_dest.FAntialiasMode = FAntialiasMode;
}

std::unique_ptr<TPolygonFloat> TPolygonFloat::videMemesReglages() const {
  auto r = std::make_unique<TPolygonFloat>();
  copierReglages(*r);
  // The constructor opens an empty line; dropping it leaves only the lines the caller pushes.
  r->FloatPoints.clear();
  return r;
}

void TPolygonFloat::AssignTo(TPolygonFloat& pv_dest) const {
  copierReglages(pv_dest);
  pv_dest.FloatNormals = FloatNormals;
  pv_dest.FloatPoints = FloatPoints;
}

// A closed line becomes two contours running in opposite directions, so that growing moves one to
// each side. An open line A B C becomes the single contour A B C C B A. Lines of fewer than two
// points are dropped.
std::unique_ptr<TPolygonFloat> TPolygonFloat::Outline() {
  BuildNormals();
  auto r = videMemesReglages();
  for (const TArrayOfFloatPoint& ligne : FloatPoints) {
    if (ligne.size() < 2) continue;
    TArrayOfFloatPoint aller = ligne, retour(ligne.rbegin(), ligne.rend());
    if (FClosed) {
      r->FloatPoints.push_back(std::move(aller));
      r->FloatPoints.push_back(std::move(retour));
    } else {
      aller.insert(aller.end(), retour.begin(), retour.end());
      r->FloatPoints.push_back(std::move(aller));
    }
  }
  return r;
}

// Moves each point along the normals of its two segments and joins them with a sharp corner, or
// with a cut one when the turn is too tight for p_edgeSharpness.
std::unique_ptr<TPolygonFloat> TPolygonFloat::Grow(float p_delta, float p_edgeSharpness) {
  BuildNormals();
  const float s = std::clamp(p_edgeSharpness, 0.0f, 0.99f);
  const float rMin = float(std::nearbyint(double(p_delta) * (1.0 - s)));
  auto r = videMemesReglages();
  // Returns early because the corner formula divides by the delta. This copy keeps single-point
  // lines, which the loop below drops.
  if (p_delta == 0) {
    r->FloatPoints = FloatPoints;
    return r;
  }
  const float D = p_delta;
  for (size_t l = 0; l < FloatPoints.size(); ++l) {
    const TArrayOfFloatPoint& P = FloatPoints[l];
    const TArrayOfFloatPoint& N = FloatNormals[l];
    const size_t n = P.size();
    if (n < 2) continue;
    TArrayOfFloatPoint out;
    out.reserve(n * 2);
    for (size_t j = 0; j < n; ++j) {
      const TFloatPoint nj{D * N[j].X, D * N[j].Y};
      // The ends of an open line have one segment each, so they move along that segment's normal
      // alone.
      if (j == 0 && !FClosed) {
        out.push_back({P[j].X + nj.X, P[j].Y + nj.Y});
        continue;
      }
      const TFloatPoint& Nprev = j == 0 ? N[n - 1] : N[j - 1];
      const TFloatPoint q{D * Nprev.X, D * Nprev.Y};
      if (j == n - 1 && !FClosed) {
        out.push_back({P[j].X + q.X, P[j].Y + q.Y});
        continue;
      }
      const TFloatPoint rr{nj.X + q.X, nj.Y + q.Y};
      // R is D times (1 + cosine of the turn), and shrinks towards 0 as the line doubles back. For
      // a right angle with D = 10, R is 10: sharpness 0.5 gives rMin 5 and a sharp corner about
      // 14.1 away, while sharpness 0 gives rMin 10 and two points, one per segment.
      const float R = (q.X * rr.X + q.Y * rr.Y) / D;
      if (R > rMin) {
        out.push_back({P[j].X + D * rr.X / R, P[j].Y + D * rr.Y / R});
      } else {
        out.push_back({P[j].X + q.X, P[j].Y + q.Y});
        out.push_back({P[j].X + nj.X, P[j].Y + nj.Y});
      }
    }
    r->FloatPoints.push_back(std::move(out));
  }
  return r;
}

void TPolygonFloat::DrawFill(TBitmap32& p_bitmap, TColor32 p_color, const TAffineTransformation* p_t) {
  if (p_bitmap.Empty()) return;
  QPainter p(&p_bitmap.Image());
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(p_color));
  // Filling closes the lines whatever FClosed says; that setting matters only to the edge.
  p.drawPath(cheminDe(FloatPoints, /*p_ferme=*/true, FFillMode, p_t));
}

void TPolygonFloat::DrawFill(TBitmap32&, TFillLineEvent, const TAffineTransformation*) {}

void TPolygonFloat::DrawFill(TBitmap32&, TCustomPolygonFiller*, const TAffineTransformation*) {}

void TPolygonFloat::DrawEdge(TBitmap32& p_bitmap, TColor32 p_color, const TAffineTransformation* p_t) {
  if (p_bitmap.Empty()) return;
  QPainter p(&p_bitmap.Image());
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor::fromRgba(p_color), 1.0);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  pen.setMiterLimit(4.0);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Line by line: the raster engine strokes a polyline much faster than a path.
  QPolygonF ligneQt;
  for (const TArrayOfFloatPoint& ligne : FloatPoints) {
    if (ligne.empty()) continue;
    ligneQt.clear();
    ligneQt.reserve(qsizetype(ligne.size()));
    for (const TFloatPoint& q : ligne) {
      // The points are transformed here rather than through the painter, so the pen stays one
      // pixel wide at any scale.
      const TFloatPoint r = p_t ? p_t->Transform(q) : q;
      ligneQt.append(QPointF(r.X, r.Y));
    }
    if (FClosed)
      p.drawPolygon(ligneQt);
    else
      p.drawPolyline(ligneQt);
  }
}

void TPolygonFloat::Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TColor32 p_fillColor,
                         const TAffineTransformation* p_t) {
  // Above 0x00FFFFFF means the alpha byte is not zero, so a fully transparent colour costs no
  // drawing. The fill comes first, or it would cover the inner half of the outline.
  if (p_fillColor > 0x00FFFFFFu) DrawFill(p_bitmap, p_fillColor, p_t);
  if (p_outlineColor > 0x00FFFFFFu) DrawEdge(p_bitmap, p_outlineColor, p_t);
}

void TPolygonFloat::Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TFillLineEvent,
                         const TAffineTransformation* p_t) {
  if (p_outlineColor > 0x00FFFFFFu) DrawEdge(p_bitmap, p_outlineColor, p_t);
}

void TPolygonFloat::Draw(TBitmap32& p_bitmap, TColor32 p_outlineColor, TCustomPolygonFiller*,
                         const TAffineTransformation* p_t) {
  if (p_outlineColor > 0x00FFFFFFu) DrawEdge(p_bitmap, p_outlineColor, p_t);
}

void TPolygonFloat::Transform(const TAffineTransformation& p_transformation) {
  for (TArrayOfFloatPoint& ligne : FloatPoints)
    for (TFloatPoint& p : ligne) p = p_transformation.Transform(p);
}

// Rounds outwards to whole pixels: points (0.2, 1.5) and (3.1, 4) give {0, 1, 4, 4}. Without any
// point the result is inverted, left beyond right, so callers must expect that.
TRect TPolygonFloat::GetBoundingRect() {
  TRect r{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
  bool aucun = true;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const TArrayOfFloatPoint& ligne : FloatPoints)
    for (const TFloatPoint& p : ligne) {
      if (aucun) {
        minX = maxX = p.X;
        minY = maxY = p.Y;
        aucun = false;
      } else {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
      }
    }
  if (aucun) return r;
  // Converting a float beyond the int range is undefined, so values are clamped first; infinities
  // go to the matching limit and NaN to INT_MIN.
  auto entier = [](double v) {
    if (!std::isfinite(v)) return v > 0 ? INT_MAX : INT_MIN;
    return int32_t(std::clamp(v, double(INT_MIN), double(INT_MAX)));
  };
  return TRect{entier(std::floor(minX)), entier(std::floor(minY)), entier(std::ceil(maxX)), entier(std::ceil(maxY))};
}
