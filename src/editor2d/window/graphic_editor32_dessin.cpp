// Drawing the editor's content into a bitmap or a canvas.

#include <polyclipping/clipper.hpp>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/unit_spline.h"
#include "platform/canvas.h"
#include "editor2d/KwoPolygon32.h"
#include "editor2d/window/editor_titres.h"
#include "editor2d/window/graphic_editor32.h"

// Both hooks come back by reference, so the drawing tests the installed function for emptiness
// before calling it. The test is required: calling an empty std::function throws
// std::bad_function_call.
t_hookGrilleEditeur& hookGrilleEditeur();
t_hookPlacementTitres& hookPlacementTitresEditeur();

namespace {

// Opacity of the filled arrow heads of dimension lines.
constexpr uint8_t kOpaciteFleche = 0x96;
// Opacity of a centre marker's fill in the curve colour.
constexpr uint8_t kOpaciteCentreCourbe = 200;
// Sides of a round marker, segments of a circle.
constexpr int32_t kCotesRond = 16, kSegmentsCercle = 250;
// A dashed line: (colour, transparent, transparent), 5 pixels per entry.
constexpr float kPasPointille = 0.2f;
// Leader lines are shortened by this at each end and drawn only when longer than twice it.
constexpr double kRaccourciLien = 5;
// Coordinates handed to the integer clipping stay well inside its range.
constexpr double kLimiteClipper = 4e15;

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast of 300 would wrap
// round to 44 and turn an opaque colour faint.
uint8_t opacite(int32_t p_valeur) { return uint8_t(std::clamp(p_valeur, 0, 255)); }

// Used before clipping and polygon building, where one NaN or infinite coordinate would spoil the
// whole shape.
bool fini(const t_vect2& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// Canvas pixel from float coordinates, rounded to the nearest integer. A non-finite coordinate
// becomes 0, and the clamp to plus or minus 1e9 keeps the value inside int32_t, since converting
// an out-of-range double to an integer is undefined behaviour.
TPoint entier(float x, float y) {
  auto arrondi = [](float v) {
    if (!std::isfinite(v)) return 0;
    return int32_t(std::clamp(std::nearbyint(double(v)), -1e9, 1e9));
  };
  return TPoint{arrondi(x), arrondi(y)};
}

// The precision factor of fills: smaller at very large scales to stay in integer range.
double facteurRemplissage(const t_cadrage& c) {
  // The larger of the two absolute scales decides. At factor 100 a pixel coordinate of 12.34 is
  // handed over as 1234, so a hundredth of a pixel survives; at a scale of 20000 the factor is 10
  // and only tenths do.
  const double e = std::max(std::fabs(double(c.echX)), std::fabs(double(c.echY)));
  if (e > 100000) return 1;
  if (e > 10000) return 10;
  return 100;
}

}  // namespace

// What the rendering steps share during one drawing. Exactly one of canvas and bitmap is set, so a
// step may test one to know the other. The framing is a reference to the caller's own, already
// computed when the steps run, and w and h are the surface size in pixels.
struct TGraphicEditor32::t_surface {
  TCanvas* canvas;
  TBitmap32* bitmap;
  int32_t w, h;
  t_cadrage& cadrage;
};

// ---- Primitives -------------------------------------------------------------------------

std::unique_ptr<TPolygonFloat> TGraphicEditor32::CreerPolygoneFloat() {
  // Starts open, which suits lines and clipped runs; callers drawing a closed shape such as a
  // marker or an arrow head must call SetClosed(true) themselves. The caller owns the result.
  auto p = std::make_unique<TPolygonFloat>();
  p->SetAntialiased(true);
  p->SetAntialiasMode(am4times);
  p->SetClosed(false);
  p->SetFillMode(pfWinding);
  return p;
}

std::unique_ptr<TPolygonFloat> TGraphicEditor32::ElargirContour(TPolygonFloat& p_polygone, float p_largeur) {
  // Callers pass half the line width, because the outline grows on both sides of the axis: a 6
  // pixel line arrives here as 3. The source polygon stays with the caller and the band is a new
  // one.
  return p_polygone.Outline()->Grow(p_largeur, 0.5f);
}

void TGraphicEditor32::DessinerPoint(TCanvas* p_canvas, TBitmap32* p_bitmap, uint8_t p_opacite, TColor p_remplissage,
                                     TColor p_contour, t_FormePoint p_forme, float s, float x, float y) {
  // Needed because entier would turn a NaN into 0 and put a stray marker on the canvas edge.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(s)) return;
  if (p_canvas) {
    p_canvas->Pen.Color = p_contour;
    auto trait = [&](float x1, float y1, float x2, float y2) {
      const TPoint a = entier(x1, y1), b = entier(x2, y2);
      p_canvas->MoveTo(a.X, a.Y);
      p_canvas->LineTo(b.X, b.Y);
    };
    p_canvas->Pen.Style = psSolid;
    p_canvas->Brush.Color = p_remplissage;
    // A clear brush would leave the shape hollow, so filling is switched on whatever an earlier
    // step left. The opacity plays no part on a canvas.
    p_canvas->Brush.Clear = false;
    if (p_forme == FP_Croix) {
      trait(x - s, y, x + s, y);
      trait(x, y - s, x, y + s);
    } else if (p_forme == FP_Diamond) {
      std::vector<TPoint> losange;
      for (auto [qx, qy] : {std::pair<float, float>{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}, {x - s, y}})
        losange.push_back(entier(qx, qy));
      p_canvas->Polygon(losange);
    } else {
      // The extra pixel suits a rectangle whose right and bottom edges are exclusive: with x = 10
      // and s = 3 the box runs from 7 to 14, covering pixels 7 to 13, centred on 10.
      const TPoint a = entier(x - s, y - s), b = entier(x + s + 1, y + s + 1);
      p_canvas->Ellipse(TRect{a.X, a.Y, b.X, b.Y});
    }
    return;
  }
  if (!p_bitmap) return;
  const TColor32 contour = Color32(p_contour);
  // A cross has no interior, so it takes the contour colour alone and leaves before the fill
  // colour and opacity are used.
  if (p_forme == FP_Croix) {
    p_bitmap->PenColor = contour;
    p_bitmap->LineFS(x - s, y, x + s, y);
    p_bitmap->LineFS(x, y - s, x, y + s);
    return;
  }
  auto poly = CreerPolygoneFloat();
  poly->SetClosed(true);
  if (p_forme == FP_Rond) {
    for (int32_t i = 0; i < kCotesRond; ++i) {
      // Corners lie 22.5 degrees apart starting at (x + s, y). The first is not repeated at the
      // end because the polygon is closed.
      const double a = i * 2 * M_PI / kCotesRond;
      poly->Add(float(x + s * std::cos(a)), float(y + s * std::sin(a)));
    }
  } else {
    // On a bitmap whatever is neither cross nor round is drawn as a diamond, while the canvas
    // branch sends whatever is neither cross nor diamond to the ellipse. A further shape has to be
    // handled in both branches.
    for (TFloatPoint q : {TFloatPoint{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}, {x - s, y}}) poly->Add(q);
  }
  poly->Draw(*p_bitmap, contour, Color32(p_remplissage, p_opacite));
}

void TGraphicEditor32::DessinerCercle(TCanvas* p_canvas, TBitmap32* p_bitmap, float x, float y, float p_rayon) {
  // Starts at angle 0 and draws 250 chords; the last one, i = 250, ends a full turn later and
  // closes the circle. The canvas keeps its own pen between chords, whereas the bitmap needs the
  // previous point, held in px and py. The colour is whatever pen the caller has set.
  float px = x + p_rayon, py = y;
  if (p_canvas) {
    const TPoint a = entier(px, py);
    p_canvas->MoveTo(a.X, a.Y);
  }
  for (int32_t i = 1; i <= kSegmentsCercle; ++i) {
    const double a = i * 2 * M_PI / kSegmentsCercle;
    const float qx = float(x + p_rayon * std::cos(a)), qy = float(y + p_rayon * std::sin(a));
    if (p_canvas) {
      const TPoint b = entier(qx, qy);
      p_canvas->LineTo(b.X, b.Y);
    } else if (p_bitmap) {
      p_bitmap->LineFS(px, py, qx, qy);
    }
    px = qx, py = qy;
  }
}

// Moves two pens: the canvas's own, rounded to whole pixels, and the editor's unrounded f_penX and
// f_penY, from which LigneVers starts on a bitmap. That is why no bitmap is needed here and why a
// null canvas is accepted.
void TGraphicEditor32::DeplacerVers(TCanvas* p_canvas, float x, float y) {
  if (p_canvas) {
    const TPoint a = entier(x, y);
    p_canvas->MoveTo(a.X, a.Y);
  }
  f_penX = x, f_penY = y;
}

// Must follow DeplacerVers or another LigneVers, since the start is the stored pen position. On a
// bitmap the segment is cut to the surface first, and nothing is drawn when it misses it or when
// either end is not finite.
void TGraphicEditor32::LigneVers(TCanvas* p_canvas, TBitmap32* p_bitmap, float x, float y, bool p_pattern,
                                 bool p_float) {
  if (p_canvas) {
    const TPoint a = entier(x, y);
    p_canvas->LineTo(a.X, a.Y);
  } else if (p_bitmap && std::isfinite(x) && std::isfinite(y) && std::isfinite(f_penX) && std::isfinite(f_penY)) {
    // Clipping works on these copies, so the stored pen is never moved to the border. On a bitmap
    // 100 wide, a line from x = 50 to x = 150 is drawn up to 100.
    t_vect2 a{f_penX, f_penY}, b{x, y};
    bool in1 = false, in2 = false;
    const float marge = float(std::min(p_bitmap->Width(), p_bitmap->Height())) * 1e-7f;
    if (clipper_segment_rectangle(a, b, {0, 0}, {float(p_bitmap->Width()), float(p_bitmap->Height())}, marge, in1,
                                  in2) == 1) {
      if (p_pattern)
        p_bitmap->LineFSP(a[0], a[1], b[0], b[1]);
      else
        p_bitmap->LineFS(a[0], a[1], b[0], b[1], p_float);
    }
  }
  // The pen takes the requested end, not the clipped one, and does so even when nothing was drawn.
  // The next line thus starts from its true point and keeps its slope where it enters the surface.
  f_penX = x, f_penY = y;
}

// ---- The whole drawing ------------------------------------------------------------------

void TGraphicEditor32::DessinerSurCanvasOuBitmap32(TCanvas* p_canvas, TBitmap32* p_Bitmap32Dest, int32_t p_width,
                                                   int32_t p_height, t_cadrage& pv_cadrage) {
  // The canvas is filled before the size test, so even a surface too small for a framing gets its
  // ground colour. A bitmap is not cleared here: what it already holds stays under the drawing.
  if (p_canvas) {
    p_canvas->Brush.Color = Color;
    p_canvas->FillRect(TRect{0, 0, p_width, p_height});
  } else if (!p_Bitmap32Dest) {
    return;
  }
  // Too small for a framing: nothing is drawn and the framing stays.
  if (surfaceTropPetite(p_width, p_height)) return;
  // The canvas wins when both surfaces are given; the bitmap is then set to null so that
  // bitmap-only steps skip themselves.
  t_surface s{p_canvas, p_canvas ? nullptr : p_Bitmap32Dest, p_width, p_height, pv_cadrage};
  // The framing has to come first, because the steps below map real coordinates through it. After
  // that the order is the stacking: backgrounds, grid, dimension lines, leader lines, elements.
  // Title placement runs before the last two because both read the displacement it gives to the
  // titles.
  CalculerCadre(p_width, p_height, pv_cadrage);
  dessinerFonds(s);
  if (hookGrilleEditeur()) hookGrilleEditeur()(*this, s.canvas, s.bitmap, p_width, p_height, pv_cadrage);
  for (int32_t i = 0; i < FListeCotations->Count(); ++i)
    DessinerCotation(s.canvas, s.bitmap, p_width, p_height, pv_cadrage, *FListeCotations->Items()[size_t(i)]);
  if (hookPlacementTitresEditeur())
    hookPlacementTitresEditeur()(*this, s.bitmap, p_width, p_height, pv_cadrage, f_iterations);
  // Leader lines go down before the elements, so curves, markers and titles are painted over them.
  dessinerLiensVersTitres(s);
  for (int32_t i = 0; i < FListeElements->Count(); ++i) {
    t_GraphicElement* e = FListeElements->element(i);
    // Null entries and hidden elements are skipped. List order is stacking order: a later element
    // covers an earlier one, its title included.
    if (e && e->Dessiner) dessinerElement(s, *e);
  }
}

void TGraphicEditor32::dessinerFonds(t_surface& s) {
  // Background pictures and logo tiles exist on bitmaps only; a canvas keeps its plain fill.
  if (!s.bitmap) return;
  const t_cadrage& c = s.cadrage;
  double zoom = 1.0;
  // The zoom is measured only outside relative mode and when the first detailed picture is loaded.
  // Otherwise it stays 1, below the default thresholds of 3, 6 and 12, and the base picture is
  // used.
  if (!FRepereRelatif && !f_BitmapFondHD->Empty()) {
    // The content is measured with a copy, because EtendueContenu takes the framing by non-const
    // reference and the one in use must not change halfway through the drawing.
    t_cadrage mesure = c;
    const t_etendue e = FPolaire ? EtendueContenuPolaire()
                                 : EtendueContenu(/*p_geometrie=*/true, /*p_titres=*/true, nullptr, s.w, s.h, mesure);
    if (!e.vide) {
      // The zoom is the larger of content height over view height and content width over view
      // width. Content of 100 by 50 seen through a 10 by 10 view gives 50 / 10 = 5 and 100 / 10 =
      // 10, so the zoom is 10.
      const double vw = double(c.CadreMaxX) - c.CadreMinX, vh = double(c.CadreMaxY) - c.CadreMinY;
      const double cw = e.maxX - e.minX, ch = e.maxY - e.minY;
      zoom = (vh / vw < ch / cw) ? ch / vh : cw / vw;
    }
  }
  if (f_UseLogoFond && !f_LogoFond->Empty()) {
    const int32_t lw = f_LogoFond->Width(), lh = f_LogoFond->Height();
    // One tile is added to the rounded quotient and the loops include their upper bound, so
    // rounding down leaves no gap. For a surface 1000 wide and a logo 300 wide, 3.33 rounds to 3,
    // ni is 4, and five tiles cover 1500 pixels.
    const int32_t ni = int32_t(std::nearbyint(double(s.w) / lw)) + 1, nj = int32_t(std::nearbyint(double(s.h) / lh)) + 1;
    for (int32_t i = 0; i <= ni; ++i)
      for (int32_t j = 0; j <= nj; ++j) {
        TAffineTransformation t;
        t.Translate(double(i) * lw, double(j) * lh);
        s.bitmap->DrawTransformed(*f_LogoFond, t, /*p_lisse=*/true);
      }
  }
  if (f_UseBitmapFond) {
    const TBitmap32* image = f_BitmapFond.get();
    // Tested from the most detailed down, so an empty picture falls back to the next one: at zoom
    // 13 without the third picture the second is taken, because 13 also exceeds its threshold of
    // 6.
    if (zoom > f_SeuilZoomFactor3 && !f_BitmapFondHD3->Empty())
      image = f_BitmapFondHD3.get();
    else if (zoom > f_SeuilZoomFactor2 && !f_BitmapFondHD2->Empty())
      image = f_BitmapFondHD2.get();
    else if (zoom > f_SeuilZoomFactor && !f_BitmapFondHD->Empty())
      image = f_BitmapFondHD.get();
    if (!image->Empty()) {
      // The steps apply in the order written. The half pixel moves to pixel centres, then the rows
      // are flipped because pictures run downwards and real y runs upwards: in a picture of 100
      // rows, row 0 lands at 99.5. Scale, offset and turn place it in real coordinates, and the
      // framing with a second flip brings it to the surface.
      TAffineTransformation t;
      t.Translate(0.5, 0.5);
      t.Scale(1, -1);
      t.Translate(0, image->Height());
      t.Scale(f_BitmapFond_scaleX, f_BitmapFond_scaleY);
      t.Translate(f_BitmapFond_decX, f_BitmapFond_decY);
      // The turn comes after the offset, so it pivots about the real origin and swings the
      // displaced picture with it. Swapping the two lines would move any picture that has both.
      t.Rotate(0, 0, -f_BitmapFond_angleDeg);
      t.Translate(-c.CadreMinX, -c.CadreMinY);
      t.Scale(c.echX, c.echY);
      t.Translate(c.decX, c.decY);
      t.Scale(1, -1);
      t.Translate(0, s.h);
      s.bitmap->DrawTransformed(*image, t, /*p_lisse=*/!f_imageFondSansReechantillonnage);
    }
  }
}

// ---- Dimension lines --------------------------------------------------------------------

std::string TGraphicEditor32::TexteCotation(const t_GraphicCotation& p_cotation) {
  // A manual text is returned untouched, without the unit. An automatic one is the distance with
  // three decimals, so points (0, 0) and (3, 4) give 5.000, and the unit follows directly with no
  // space added.
  if (!p_cotation.Automatique) return p_cotation.Texte;
  const double d = std::hypot(double(p_cotation.Point2[0]) - p_cotation.Point1[0],
                              double(p_cotation.Point2[1]) - p_cotation.Point1[1]);
  std::string texte = FormatFixed(d, 3);
  if (p_cotation.AfficherUnite) texte += p_cotation.UniteStr;
  return texte;
}

void TGraphicEditor32::DessinerCotation(TCanvas* p_canvas, TBitmap32* p_bitmap, int32_t p_width, int32_t p_height,
                                        t_cadrage& pv_cadrage, const t_GraphicCotation& k, bool p_contour,
                                        std::vector<t_vect2>* pv_contour) {
  const double x1 = k.Point1[0], y1 = k.Point1[1], x2 = k.Point2[0], y2 = k.Point2[1];
  const double dist = std::hypot(x2 - x1, y2 - y1);
  // Direction in which the dimension line is set off from the points, reduced to length 1. For the
  // perpendicular type it is P1 to P2 turned a quarter counter-clockwise: (0, 0) to (4, 0) gives
  // (0, 4), then (0, 1), or (0, -1) on the other side. Coincident points leave it null, so there
  // is no offset and no division by zero.
  double dx = 0, dy = 0;
  switch (k.TypeAffichage) {
    case COTATION_PERPENDICULAIRE: dx = -(y2 - y1), dy = x2 - x1; break;
    case COTATION_HORIZONTALE: dx = 0, dy = 1; break;
    case COTATION_VERTICALE: dx = -1, dy = 0; break;
  }
  const double n = std::hypot(dx, dy);
  if (n > 0) dx /= n, dy /= n;
  if (k.AffichierADroiteP1P2) dx = -dx, dy = -dy;
  double h1 = k.H1, h2 = k.H2;
  if (k.HauteurEstRelativeDistance) h1 *= dist, h2 *= dist;
  t_vect2 p{float(x1 + dx * h1), float(y1 + dy * h1)}, q{float(x2 + dx * h2), float(y2 + dy * h2)};
  // A horizontal dimension line must be level and a vertical one upright, so one end takes the
  // other's coordinate. With P1 (0, 0), P2 (4, 2) and both heights 1, the ends are first at y = 1
  // and y = 3, and p is then raised to 3.
  if (k.TypeAffichage == COTATION_HORIZONTALE) {
    if (k.AffichierADroiteP1P2 && y2 >= y1) q[1] = p[1];
    else p[1] = q[1];
  } else if (k.TypeAffichage == COTATION_VERTICALE) {
    if (k.AffichierADroiteP1P2 && x1 >= x2) q[0] = p[0];
    else p[0] = q[0];
  }
  auto canvas = [&](const t_vect2& r) { return ReelToCanvasCadrage(r, p_width, p_height, pv_cadrage); };
  const t_vect2 cp = canvas(p), cq = canvas(q);
  // Text, its size and its corner.
  const std::string texte = TexteCotation(k);
  // A scratch bitmap measures the text, so the font of the destination is left alone and the sizes
  // can be had even when only the contour is asked for.
  TBitmap32 police;
  police.FontName = k.PoliceName;
  police.FontSize = std::clamp(k.TailleTexte, 1, 2000);
  // The contour gets one extra space of width, making the outline a little longer than the text.
  // The height comes from a fixed sample with a descender, so it does not vary with the characters
  // shown.
  const int32_t w = police.TextWidth(p_contour ? texte + " " : texte), h = police.TextHeight("8p");
  const double mx = (double(cp[0]) + cq[0]) / 2, my = (double(cp[1]) + cq[1]) / 2;
  const int32_t g = k.DistancePixelTextTrait;
  const double demiW = std::nearbyint(w / 2.0), demiH = std::nearbyint(h / 2.0);
  // Default place: centred over the middle of the line and g pixels above it, since canvas y runs
  // down. With a text of 40 by 10, g = 2 and the middle at (100, 50), the corner is (80, 38). The
  // centred type keeps this when neither orientation flag is set.
  double tx = mx - demiW, ty = my - h - g;
  switch (k.TypeCentrageTextCotation) {
    case COTATION_CENTREE:
      if (k.TexteToujoursHorizontal) tx = mx - demiW, ty = my - demiH - g;
      else if (k.TexteToujoursVertical) tx = mx - demiH - g, ty = my - demiW;
      break;
    case COTATION_DROITE:
      // Vertical text runs upwards from its corner, so the corner is put the full text width below
      // the middle, plus the gap, and the text ends g pixels short of it.
      if (k.TexteToujoursVertical) tx = mx - demiH, ty = my + w + g;
      else tx = mx - w - g, ty = my - demiH;
      break;
    case COTATION_GAUCHE:
      if (k.TexteToujoursVertical) tx = mx - demiH, ty = my - g;
      else tx = mx + g, ty = my - demiH;
      break;
  }
  // Direction from p to q in degrees, counter-clockwise with y up. For p (0, 0) and q (0, 3),
  // atan2(-3, 0) is -90 and the result is 90.
  double angle = std::atan2(double(p[1]) - q[1], double(p[0]) - q[0]) * 180.0 / M_PI + 180.0;
  if (k.TexteToujoursHorizontal) angle = 0;
  if (k.TexteToujoursVertical) angle = 90;
  // Contour mode only computes the outline of the text and leaves before any drawing, so it needs
  // neither canvas nor bitmap. The previous content of pv_contour is dropped; a null pointer ends
  // the call.
  if (p_contour) {
    if (!pv_contour) return;
    pv_contour->clear();
    const double a = angle * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
    // Screen y runs down: a counter-clockwise turn on screen.
    auto tourner = [&](double ox, double oy) {
      // The text corner is the pivot. At 90 degrees an offset of (10, 0) becomes (0, -10), which
      // is 10 pixels up on the screen.
      return t_vect2{float(tx + ox * ca + oy * sa), float(ty - ox * sa + oy * ca)};
    };
    // The outline starts 2 pixels before the text and ends 4 beyond its width. The first corner is
    // repeated, so the five points already form a closed line.
    for (auto [ox, oy] : {std::pair<double, double>{-2, 0}, {w + 4.0, 0}, {w + 4.0, double(h)}, {-2, double(h)}, {-2, 0}})
      pv_contour->push_back(tourner(ox, oy));
    return;
  }
  // Lines and arrows.
  auto segment = [&](const t_vect2& a, const t_vect2& b) {
    const t_vect2 ca = canvas(a), cb = canvas(b);
    if (p_canvas) {
      p_canvas->Pen.Color = k.CouleurTrait;
      const TPoint ia = entier(ca[0], ca[1]), ib = entier(cb[0], cb[1]);
      p_canvas->MoveTo(ia.X, ia.Y);
      p_canvas->LineTo(ib.X, ib.Y);
    } else if (p_bitmap) {
      p_bitmap->PenColor = Color32(k.CouleurTrait);
      // Goes through the editor's shared pen, so any pen position set before a dimension line is
      // drawn is lost afterwards.
      DeplacerVers(nullptr, ca[0], ca[1]);
      LigneVers(nullptr, p_bitmap, cb[0], cb[1], false, true);
    }
  };
  // Extension lines shorter than 1e-5 real units are left out: with a height of zero the end of
  // the dimension line sits on the measured point itself.
  auto loin = [](const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1]) > 1e-5; };
  if (loin(k.Point1, p)) segment(k.Point1, p);
  if (loin(k.Point2, q)) segment(k.Point2, q);
  segment(p, q);
  auto fleche = [&](const t_vect2& tip, double ux, double uy) {
    const double l = std::hypot(ux, uy);
    // Written as a negation so that a NaN length is refused along with zero. Coincident ends have
    // no direction, hence no arrow.
    if (!(l > 0)) return;
    ux /= l, uy /= l;
    const double L = k.LongueurFleche, o = k.OuvertureFleche * M_PI / 180.0;
    auto barbe = [&](double s) {
      const double c = std::cos(s * o), sn = std::sin(s * o);
      // A barb is the unit direction turned by the opening angle and stretched to the arrow
      // length. With the tip at (0, 0), direction (1, 0), length 2 and opening 30 degrees, the
      // barbs end at (1.732, 1) and (1.732, -1). The length is in real units, so arrows grow with
      // the zoom.
      return t_vect2{float(tip[0] + L * (ux * c - uy * sn)), float(tip[1] + L * (ux * sn + uy * c))};
    };
    const t_vect2 b1 = barbe(1), b2 = barbe(-1);
    // A stub twice the arrow length along the arrow's axis. With a positive length it runs towards
    // the other end, over the dimension line; with a negative one the barbs and the stub turn
    // outwards.
    segment(tip, t_vect2{float(tip[0] + 2 * L * ux), float(tip[1] + 2 * L * uy)});
    if (k.FlechePleine) {
      if (p_canvas) {
        std::vector<TPoint> tri;
        for (const t_vect2& r : {tip, b1, b2}) {
          const t_vect2 cr = canvas(r);
          tri.push_back(entier(cr[0], cr[1]));
        }
        p_canvas->Pen.Color = k.CouleurTrait;
        p_canvas->Brush.Color = k.CouleurTrait;
        p_canvas->Brush.Clear = false;
        p_canvas->Polygon(tri);
      } else if (p_bitmap) {
        auto tri = CreerPolygoneFloat();
        tri->SetClosed(true);
        for (const t_vect2& r : {tip, b1, b2}) {
          const t_vect2 cr = canvas(r);
          tri->Add(cr[0], cr[1]);
        }
        tri->DrawFill(*p_bitmap, Color32(k.CouleurTrait, kOpaciteFleche));
      }
    }
    // The barbs are drawn after the fill, so the edges of a filled head stay in the full line
    // colour above the translucent interior.
    segment(tip, b1);
    segment(tip, b2);
  };
  // Each arrow has its tip on one end and opens towards the other, which is why the two directions
  // are opposite.
  fleche(p, double(q[0]) - p[0], double(q[1]) - p[1]);
  fleche(q, double(p[0]) - q[0], double(p[1]) - q[1]);
  if (p_canvas) {
    const TFont police = p_canvas->Font;
    p_canvas->Font.Name = k.PoliceName;
    p_canvas->Font.Size = k.TailleTexte;
    p_canvas->Font.Color = k.CouleurTexte;
    // Orientation is in tenths of a degree and is added to what the canvas font already has: a
    // text at 90 degrees adds 900. The saved font is put back below, so the turn does not build up
    // from one dimension to the next.
    p_canvas->Font.Orientation += int32_t(std::nearbyint(angle * 10));
    p_canvas->Brush.Clear = true;
    p_canvas->TextOut(int32_t(std::nearbyint(tx)), int32_t(std::nearbyint(ty)), texte);
    p_canvas->Brush.Clear = false;
    p_canvas->Font = police;
  } else if (p_bitmap) {
    // The same bitmap and its font serve the rest of the drawing, so name and size are saved here
    // and restored after the text.
    const std::string nom = p_bitmap->FontName;
    const int32_t taille = p_bitmap->FontSize;
    p_bitmap->FontName = k.PoliceName;
    p_bitmap->FontSize = police.FontSize;
    p_bitmap->RenderText(int32_t(std::nearbyint(tx)), int32_t(std::nearbyint(ty)), texte, Color32(k.CouleurTexte),
                         true, float(angle));
    p_bitmap->FontName = nom;
    p_bitmap->FontSize = taille;
  }
}

// ---- Leader lines -----------------------------------------------------------------------

void TGraphicEditor32::dessinerLiensVersTitres(t_surface& s) {
  // Used only to measure title fonts, so the surface's own font is left alone. For each visible
  // element that asks for it, a line is drawn from its centre towards the nearest crossing with
  // the box round its title.
  TBitmap32 police;
  for (int32_t i = 0; i < FListeElements->Count(); ++i) {
    const t_GraphicElement* e = FListeElements->element(i);
    if (!e || !e->Dessiner || !e->DessinerLienVersTitre) continue;
    t_vect2 ancre = e->Centre;
    if (!e->UseCanvasCoordinates) {
      if (FPolaire) ancre = PolaireToReel(ancre);
      ancre = ReelToCanvasCadrage(ancre, s.w, s.h, s.cadrage);
    }
    t_vect2 posTitre = e->PosTitre;
    if (!e->UseCanvasCoordinates) {
      if (FPolaire) posTitre = PolaireToReel(posTitre);
      posTitre = ReelToCanvasCadrage(posTitre, s.w, s.h, s.cadrage);
    }
    double ax = posTitre[0], ay = posTitre[1];
    // The displacement is in pixels, so it is added after the mapping to canvas. dessinerTitre
    // adds the same amount; if the two differed, the leader would point beside the title.
    if (e->EstEnPositionnementAutomatiqueDeTitre)
      ax += e->DeplacementTitreEnPositionnementAutoEnPixels[0], ay += e->DeplacementTitreEnPositionnementAutoEnPixels[1];
    PoliceTitre(police, *e, s.cadrage.echX);
    const std::vector<t_ligneTitre> lignes = PlacerLignesTitre(*e, ax, ay, police);
    if (lignes.empty()) continue;
    // The box starts inside out so that the first line sets all four sides and the following ones
    // can only enlarge it.
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const t_ligneTitre& li : lignes)
      l = std::min(l, li.x), t = std::min(t, li.y), r = std::max(r, li.x + li.w), b = std::max(b, li.y + li.h);
    const double px = ancre[0], py = ancre[1];
    // An anchor inside the title box needs no leader, and one that is not finite can have none.
    if (!std::isfinite(px) || !std::isfinite(py) || (px >= l && px <= r && py >= t && py <= b)) continue;
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    // The crossing of anchor -> centre with the box nearest the anchor.
    double tmin = 1;
    // Positions along the way are fractions, 0 at the anchor and 1 at the box centre, and the
    // smallest valid one wins. With the anchor at (0, 0) and a box from 80 to 120 by -10 to 10,
    // the left side gives 0.8 and the right 1.2, which is refused, so the line aims at (80, 0).
    const double dx = cx - px, dy = cy - py;
    auto essayer = [&](double tt, bool ok) {
      if (ok && tt >= 0 && tt <= 1) tmin = std::min(tmin, tt);
    };
    if (dx != 0) {
      for (double xb : {l, r}) {
        const double tt = (xb - px) / dx, yy = py + tt * dy;
        essayer(tt, yy >= t && yy <= b);
      }
    }
    if (dy != 0) {
      for (double yb : {t, b}) {
        const double tt = (yb - py) / dy, xx = px + tt * dx;
        essayer(tt, xx >= l && xx <= r);
      }
    }
    double ex = px + tmin * dx, ey = py + tmin * dy;
    double longueur = std::hypot(ex - px, ey - py);
    if (!(longueur > 0)) continue;
    const double ux = (ex - px) / longueur, uy = (ey - py) / longueur;
    ex -= ux * kRaccourciLien, ey -= uy * kRaccourciLien;
    const double sx = px + ux * kRaccourciLien, sy = py + uy * kRaccourciLien;
    // The test applies to what is left after shortening, so the gap must exceed 20 pixels: a gap
    // of 25 leaves 15 and is drawn, one of 18 leaves 8 and is dropped.
    longueur -= 2 * kRaccourciLien;
    if (longueur <= 2 * kRaccourciLien) continue;
    DeplacerVers(s.canvas, float(sx), float(sy));
    LigneVers(s.canvas, s.bitmap, float(ex), float(ey), false, true);
  }
}

// ---- Elements ---------------------------------------------------------------------------

namespace {

// The runs of a polyline inside the surface, each an open float polygon.
// A band of half width p_demiLargeur about the segment reaches the surface by one of its sides.
bool bandeVisible(const t_vect2& a, const t_vect2& b, float p_demiLargeur, const t_vect2& mini, const t_vect2& maxi,
                  float marge) {
  // Offsets the segment along its normal to get the four corners of the band, then tries each side
  // against the surface. A segment at y = -5 with a half width of 8 has a side at y = 3, so it
  // counts as visible. A segment of no length has no normal and is refused.
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], l = std::hypot(dx, dy);
  if (!(l > 0) || !std::isfinite(l)) return false;
  const float nx = float(-dy / l * p_demiLargeur), ny = float(dx / l * p_demiLargeur);
  const t_vect2 c[4] = {{a[0] + nx, a[1] + ny}, {b[0] + nx, b[1] + ny}, {b[0] - nx, b[1] - ny}, {a[0] - nx, a[1] - ny}};
  for (int k = 0; k < 4; ++k) {
    t_vect2 p = c[k], q = c[(k + 1) % 4];
    bool in1 = false, in2 = false;
    if (clipper_segment_rectangle(p, q, mini, maxi, marge, in1, in2) == 1) return true;
  }
  return false;
}

// With p_demiLargeur > 0 (a line whose width is in real units), a segment whose axis misses
// the surface is kept whole when its band reaches it.
std::vector<std::unique_ptr<TPolygonFloat>> decouperEnRuns(const std::vector<t_vect2>& p_points, int32_t w, int32_t h,
                                                           bool p_antialiase, float p_demiLargeur = 0) {
  // Cuts the line segment by segment and opens a new run where it comes back into the surface, so
  // that two visible parts are never joined along the border. Fewer than two points give no run.
  std::vector<std::unique_ptr<TPolygonFloat>> runs;
  const float marge = float(std::min(w, h)) * 1e-7f;
  const t_vect2 mini{0, 0}, maxi{float(w), float(h)};
  bool continu = false;  // the last kept piece ended at its own, unclipped end
  for (size_t i = 1; i < p_points.size(); ++i) {
    t_vect2 a = p_points[i - 1], b = p_points[i];
    bool in1 = false, in2 = false;
    // A point that is not finite breaks the line: both segments touching it are lost and the next
    // good one opens a new run.
    if (!fini(a) || !fini(b)) {
      continu = false;
      continue;
    }
    if (clipper_segment_rectangle(a, b, mini, maxi, marge, in1, in2) != 1) {
      // The clipping may have changed the ends, so they are read again. The segment is then kept
      // whole, because the visible part is the side of its band and not its axis.
      a = p_points[i - 1], b = p_points[i];
      if (p_demiLargeur > 0 && bandeVisible(a, b, p_demiLargeur, mini, maxi, marge)) {
        if (!continu) {
          runs.push_back(TGraphicEditor32::CreerPolygoneFloat());
          runs.back()->SetAntialiased(p_antialiase);
          runs.back()->Add(a[0], a[1]);
        }
        runs.back()->Add(b[0], b[1]);
        continu = true;
      } else {
        continu = false;
      }
      continue;
    }
    // A piece joins the current run only if the previous one ended on its own point and this one
    // starts on its own. On a surface 100 wide, the points (50, 50), (150, 50), (50, 60) give one
    // run ending at (100, 50) and another starting at (100, 55).
    if (!continu || !in1) {
      runs.push_back(TGraphicEditor32::CreerPolygoneFloat());
      runs.back()->SetAntialiased(p_antialiase);
      runs.back()->Add(a[0], a[1]);
    }
    runs.back()->Add(b[0], b[1]);
    continu = in2;
  }
  return runs;
}

}  // namespace

// One element may carry several contents at once, and all those present are drawn. The order puts
// the picture at the bottom and the title on top. The title step writes back to the element, hence
// the non-const reference.
void TGraphicEditor32::dessinerElement(t_surface& s, t_GraphicElement& e) {
  if (e.Bitmap32) dessinerImage(s, e);
  if (e.Spline && e.Spline->EstOk()) dessinerSpline(s, e);
  if (e.Courbe) dessinerCourbe(s, e);
  if (e.ListePoints) dessinerListePoints(s, e);
  if (e.DessinerCentre) dessinerCentre(s, e);
  if (e.DessinerTitre && !e.Titre.empty()) dessinerTitre(s, e);
}

// Element points to canvas pixels.
#define TRIMORA_VERS_CANVAS(s, e, p)                                                                         \
  ((e).UseCanvasCoordinates ? (p)                                                                            \
                            : ReelToCanvasCadrage(FPolaire ? PolaireToReel(p) : (p), (s).w, (s).h, (s).cadrage))

void TGraphicEditor32::dessinerImage(t_surface& s, const t_GraphicElement& e) {
  if (!s.bitmap || e.Bitmap32->Empty()) return;
  const TBitmap32& image = *e.Bitmap32;
  const t_cadrage& c = s.cadrage;
  const double w = image.Width(), h = image.Height();
  // Builds the picture-to-surface placement, used once for the pixels and once for the selection
  // marks so that both stay aligned. The half pixel is wanted only for sampling pixel centres; the
  // marks are given in edge coordinates, from 0 to w and 0 to h.
  auto construire = [&](TAffineTransformation& t, bool p_demiPixel) {
    if (p_demiPixel) t.Translate(0.5, 0.5);
    t.Scale(1, -1);
    t.Translate(0, h);
    if (e.Bitmap32Puce) {
      t.Translate(-w / 2 + 0.5, -h / 2 - 0.5);
      // Cancels the framing scale applied further down, so such a picture keeps its size on screen
      // at any zoom: 20 pixels at a scale of 4 become 5 units here and 20 pixels again later. It
      // has been centred just before, so it turns about its middle.
      t.Scale(1 / double(c.echX), 1 / double(c.echY));
      t.Rotate(0, 0, e.BitmapRotation);
    }
    t.Scale(e.BitmapScaleX, e.BitmapScaleY);
    // Turns about the middle of the picture after scaling, hence the scaled centre: a picture 200
    // wide at scale 0.5 pivots at x = 50. It precedes the move to the element's position, which
    // therefore does not affect the pivot.
    if (!e.Bitmap32Puce) t.Rotate(w / 2 * e.BitmapScaleX, h / 2 * e.BitmapScaleY, e.BitmapRotation);
    t.Translate(e.BitmapPosX, e.BitmapPosY);
    t.Translate(-c.CadreMinX, -c.CadreMinY);
    t.Scale(c.echX, c.echY);
    t.Translate(c.decX, c.decY);
    t.Scale(1, -1);
    t.Translate(0, s.h);
  };
  TAffineTransformation t;
  construire(t, true);
  s.bitmap->DrawTransformed(image, t, /*p_lisse=*/true);
  if (!e.Selected || e.Bitmap32Puce) return;
  TAffineTransformation m;
  construire(m, false);
  // Takes its ends in picture pixels and maps them with m, so the marks follow the picture's scale
  // and turn.
  auto trait = [&](double x1, double y1, double x2, double y2, TColor32 couleur) {
    const TFloatPoint a = m.Transform({float(x1), float(y1)}), b = m.Transform({float(x2), float(y2)});
    s.bitmap->PenColor = couleur;
    DeplacerVers(nullptr, a.X, a.Y);
    LigneVers(nullptr, s.bitmap, b.X, b.Y, false, true);
  };
  // Corner arms measure a tenth of the side, the outer half white and the inner half black, so one
  // of them stands out on light and dark pictures alike.
  const double bx = w / 10, by = h / 10;
  for (auto [cx, cy, sx, sy] : {std::array<double, 4>{0, 0, 1, 1}, {w, 0, -1, 1}, {w, h, -1, -1}, {0, h, 1, -1}}) {
    trait(cx, cy, cx + sx * bx / 2, cy, 0xFFFFFFFF);
    trait(cx + sx * bx / 2, cy, cx + sx * bx, cy, 0xFF000000);
    trait(cx, cy, cx, cy + sy * by / 2, 0xFFFFFFFF);
    trait(cx, cy + sy * by / 2, cx, cy + sy * by, 0xFF000000);
  }
  // The centre cross also spans a tenth of the size: for a width of 200 it runs from 90 to 110.
  trait(w * 9 / 20, h / 2, w * 11 / 20, h / 2, 0xFF000000);
  trait(w / 2, h * 9 / 20, w / 2, h * 11 / 20, 0xFF000000);
}

namespace {

// A sampled line drawn whole, without clipping: edge at width 1, else a grown band.
void dessinerLigneEntiere(TGraphicEditor32& p_editeur, TCanvas* p_canvas, TBitmap32* p_bitmap,
                          const std::vector<t_vect2>& p_points, TColor p_couleur, float p_largeur) {
  if (p_points.size() < 2) return;
  if (p_canvas) {
    // A canvas draws every line solid.
    p_canvas->Pen.Color = p_couleur;
    p_canvas->Pen.Style = psSolid;
    // A canvas pen is a whole number of pixels: 0.3 is raised to 1, and a width that is not finite
    // counts as 1 because it could not be converted to an integer.
    p_canvas->Pen.Width = std::clamp(int32_t(std::nearbyint(std::isfinite(p_largeur) ? p_largeur : 1.0f)), 1, 1000);
    p_editeur.DeplacerVers(p_canvas, p_points[0][0], p_points[0][1]);
    for (size_t i = 1; i < p_points.size(); ++i) p_editeur.LigneVers(p_canvas, nullptr, p_points[i][0], p_points[i][1], false, true);
    return;
  }
  if (!p_bitmap) return;
  auto poly = TGraphicEditor32::CreerPolygoneFloat();
  // Points that are not finite are dropped and their neighbours joined directly, unlike
  // decouperEnRuns, which breaks the line there.
  for (const t_vect2& p : p_points)
    if (fini(p)) poly->Add(p[0], p[1]);
  const TColor32 c = Color32(p_couleur);
  if (p_largeur == 1)
    poly->DrawEdge(*p_bitmap, c);
  else
    TGraphicEditor32::ElargirContour(*poly, p_largeur / 2)->DrawFill(*p_bitmap, c);
}

}  // namespace

void TGraphicEditor32::dessinerSpline(t_surface& s, const t_GraphicElement& e) {
  t_Spline& sp = *e.Spline;
  const int32_t np = sp.nbPoles();
  // Relative mode draws the section in its own chord's axes, from the first pole to the last. It
  // needs two poles to have a chord; with fewer, the plain drawing below is used.
  if (FRepereRelatif && np > 1) {
    const t_vect2 a = sp.ListePoints(0), b = sp.ListePoints(np - 1);
    const double cx = double(b[0]) - a[0], cy = double(b[1]) - a[1], L = std::hypot(cx, cy);
    float front = 0, draft = 0, camber = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
    sp.SortirValeur(front, draft, camber, back, entree, sortie, c50, 100);
    // Sections with negative camber are mirrored about the chord when the option is set, so they
    // can be compared with the positive ones. Here d is the sign applied to heights.
    const double d = (camber < 0 && FAbsoluEnRelatif) ? -1 : 1;
    auto relatif = [&](const t_vect2& p) {
      double u = 0, v = 0;
      if (L >= 1e-12) {
        // Position along the chord and signed height above it, both as fractions of its length.
        // For a chord from (0, 0) to (10, 0), the point (5, 2) gives u = 50 / 100 = 0.5 and v = 20
        // / 100 = 0.2. A chord shorter than 1e-12 skips the division and leaves both at zero.
        const double px = double(p[0]) - a[0], py = double(p[1]) - a[1];
        u = (px * cx + py * cy) / (L * L);
        v = (cx * py - cy * px) / (L * L);
      }
      if (FInverseXEnRelatif) u = 1 - u;
      return ReelToCanvasCadrage(t_vect2{float(u), float(d * v)}, s.w, s.h, s.cadrage);
    };
    std::vector<t_vect2> pts;
    for (int32_t i = 0; i <= 100; ++i) pts.push_back(relatif(sp.SplinePoint_a(float(i) / 100.0f)));
    dessinerLigneEntiere(*this, s.canvas, s.bitmap, pts, e.CouleurCourbe, e.TailleCourbe);
    if (e.DessinerPointControle) {
      // Three verticals: at the draft position, halfway before it and halfway after it. A draft of
      // 0.4 gives 0.4, 0.2 and 0.7.
      for (double pos : {double(draft), draft / 2.0, draft + (1 - draft) / 2.0}) {
        // The section point above the chord position, then down to the chord.
        const double u = FInverseXEnRelatif ? 1 - pos : pos;
        double v = 0;
        // The height is read from the drawn samples, mapped back to real coordinates, on the first
        // segment that straddles u. Between (0.3, 0.1) and (0.5, 0.2), u = 0.4 gives 0.15. The
        // samples already hold the mirroring, so it must not be applied again; if no segment
        // straddles u the height stays 0.
        for (size_t i = 1; i < pts.size(); ++i) {
          const t_vect2 r0 = CanvasToReelCadrage(pts[i - 1], s.w, s.h, s.cadrage);
          const t_vect2 r1 = CanvasToReelCadrage(pts[i], s.w, s.h, s.cadrage);
          if ((r0[0] - u) * (r1[0] - u) <= 0 && r0[0] != r1[0]) {
            v = r0[1] + (r1[1] - r0[1]) * (u - r0[0]) / (r1[0] - r0[0]);
            break;
          }
        }
        const std::vector<t_vect2> ligne = {ReelToCanvasCadrage(t_vect2{float(u), float(v)}, s.w, s.h, s.cadrage),
                                            ReelToCanvasCadrage(t_vect2{float(u), 0}, s.w, s.h, s.cadrage)};
        dessinerLigneEntiere(*this, s.canvas, s.bitmap, ligne, e.CouleurElementsInternes, 1);
      }
    }
    return;
  }
  std::vector<t_vect2> pts;
  for (int32_t i = 0; i <= 100; ++i) pts.push_back(TRIMORA_VERS_CANVAS(s, e, sp.SplinePoint_a(float(i) / 100.0f)));
  dessinerLigneEntiere(*this, s.canvas, s.bitmap, pts, e.CouleurCourbe, e.TailleCourbe);
  if (!FRepereRelatif && e.DessinerPointControle)
    for (int32_t i = 0; i < np; ++i) {
      const t_vect2 c = TRIMORA_VERS_CANVAS(s, e, sp.ListePoints(i));
      // The first pole takes the start colour and the last the end colour; a lone pole counts as
      // the first.
      const TColor contour = i == 0 ? e.CouleurDebut : i == np - 1 ? e.CouleurFin : e.CouleurPoints;
      DessinerPoint(s.canvas, s.bitmap, e.TransparenceRemplissageCentrePoint,
                    e.CentrePointCouleurCourbe ? e.CouleurCourbe : contour, contour, e.FormePoint, e.TaillePoint, c[0],
                    c[1]);
    }
}

namespace {

// Draws the runs of a clipped polyline: dashed, edge at width 1, or a grown band.
struct t_traceContour {
  TBitmap32& bitmap;
  const t_GraphicElement& e;
  float largeur;  // pixels

  // A dashed style takes precedence over the width, so dashed curves are always thin. Otherwise a
  // width of exactly 1 draws the edge, and any other width fills a band round the axis.
  void dessiner(TPolygonFloat& run) const {
    const TColor32 plume = Color32(e.CouleurCourbe, opacite(e.TransparenceContour));
    const TColor32 plumeAvant = bitmap.PenColor, exterieurAvant = bitmap.OuterColor;
    if (e.PenStyleCourbe != psSolid) {
      bitmap.Stipple = {plume, 0, 0};
      // Five pixels per entry and three entries make a period of 15 pixels: 5 drawn, then 10 left
      // blank.
      bitmap.StippleStep = kPasPointille;
      for (const TArrayOfFloatPoint& ligne : run.Points())
        for (size_t i = 1; i < ligne.size(); ++i) bitmap.LineFSP(ligne[i - 1].X, ligne[i - 1].Y, ligne[i].X, ligne[i].Y);
    } else if (largeur == 1) {
      run.DrawEdge(bitmap, plume);
    } else {
      auto bande = TGraphicEditor32::ElargirContour(run, largeur / 2);
      bande->DrawFill(bitmap, plume);
      if (e.DessinerCourbeEdges) {
        // Picks an edge that contrasts with the curve: a colour of (30, 30, 30) sums to 90 and
        // gets a white edge, while 100 and above gets a black one.
        const int32_t somme = RedComponent(plume) + GreenComponent(plume) + BlueComponent(plume);
        bande->SetClosed(true);
        bande->DrawEdge(bitmap, somme >= 100 ? 0xFF000000u : 0xFFFFFFFFu);
      }
    }
    bitmap.PenColor = plumeAvant;
    bitmap.OuterColor = exterieurAvant;
  }
};

}  // namespace

void TGraphicEditor32::dessinerCourbe(t_surface& s, const t_GraphicElement& e) {
  t_courbe& k = *e.Courbe;
  // Plots Creux_a along a chord from 0 to 1. Inversion mirrors the plotted position and not the
  // sampled one: the value at 0.25 is shown at 0.75. The return means that construction lines and
  // markers do not appear in relative mode.
  if (FRepereRelatif) {
    std::vector<t_vect2> pts;
    for (int32_t i = 0; i <= 100; ++i) {
      const float x = float(i) / 100.0f;
      const float u = FInverseXEnRelatif ? 1 - x : x;
      pts.push_back(ReelToCanvasCadrage(t_vect2{u, k.Creux_a(x)}, s.w, s.h, s.cadrage));
    }
    dessinerLigneEntiere(*this, s.canvas, s.bitmap, pts, e.CouleurCourbe, e.TailleCourbe);
    return;
  }
  auto pc = [&](int32_t id) { return TRIMORA_VERS_CANVAS(s, e, e.CourbeAdim ? k.point_controle_adim(id) : k.point_controle(id)); };
  auto segment = [&](const t_vect2& a, const t_vect2& b, TColor c) {
    dessinerLigneEntiere(*this, s.canvas, s.bitmap, {a, b}, c, 1);
  };
  const t_type_courbe type = k.Type_courbe();
  // Construction lines of a cubic.
  if (e.DessinerPointControle && type == cubik) {
    // The mode belongs to the derived class, so a cubic of another class counts as not being in
    // mode 3. In mode 3, points 3 and 4 get neither joining lines nor drops.
    const auto* cub = dynamic_cast<const t_courbe_cubik*>(&k);
    const bool mode3 = cub && cub->Mode() == 3;
    const TColor ci = e.CouleurElementsInternes;
    if (e.DessinerPointControleIntermediaire) {
      segment(pc(0), pc(5), ci);
      segment(pc(2), pc(6), ci);
    }
    if (!mode3) {
      segment(pc(1), pc(3), ci);
      segment(pc(1), pc(4), ci);
    }
    std::vector<int32_t> ids = {1};
    if (!mode3) ids.insert(ids.end(), {3, 4});
    for (int32_t id : ids) {
      const t_vect2 r = e.CourbeAdim ? k.point_controle_adim(id) : k.point_controle(id);
      // In dimensionless axes the chord is the line y = 0, so the drop simply keeps the abscissa.
      if (e.CourbeAdim) {
        segment(pc(id), TRIMORA_VERS_CANVAS(s, e, (t_vect2{r[0], 0})), ci);
      } else if (e.ForcerDessinVerticales) {
        const t_vect2 a = k.point_controle(0), b = k.point_controle(2);
        // Foot of the perpendicular on the chord from point 0 to point 2. With the chord (0, 0) to
        // (10, 0) and r at (4, 3), t is 40 / 100 = 0.4 and the foot is (4, 0). A chord of no
        // length puts the foot on point 0.
        const double cx = double(b[0]) - a[0], cy = double(b[1]) - a[1], l2 = cx * cx + cy * cy;
        const double t = l2 > 0 ? ((double(r[0]) - a[0]) * cx + (double(r[1]) - a[1]) * cy) / l2 : 0;
        segment(pc(id), TRIMORA_VERS_CANVAS(s, e, (t_vect2{float(a[0] + t * cx), float(a[1] + t * cy)})), ci);
      }
    }
  }
  // The curve.
  if (e.DessinerCourbe) {
    std::vector<t_vect2> pts;
    if (e.CourbeAdim) {
      const int32_t n = s.canvas ? 100 : 300;
      for (int32_t i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        pts.push_back(TRIMORA_VERS_CANVAS(s, e, (t_vect2{t, k.Creux_a(t)})));
      }
    } else {
      t_polygone_2d& poly = k.Polygone2d();
      for (int32_t i = 0; i < poly.Count(); ++i) pts.push_back(TRIMORA_VERS_CANVAS(s, e, poly.get_element(i)));
    }
    if (s.canvas) {
      // The canvas receives the whole line; on a bitmap it is first cut into visible runs, and a
      // width given in real units is converted to pixels there.
      dessinerLigneEntiere(*this, s.canvas, nullptr, pts, e.CouleurCourbe, e.TailleCourbe);
    } else if (s.bitmap) {
      const t_traceContour trace{*s.bitmap, e, e.TailleCourbeReel ? DistXReelToCanvasCadrage(e.TailleCourbe, s.w, s.h, s.cadrage) : e.TailleCourbe};
      s.bitmap->ResetStipple();
      for (auto& run : decouperEnRuns(pts, s.w, s.h, e.CourbeAntialiase)) trace.dessiner(*run);
    }
  }
  // Markers.
  if (!e.DessinerPointControle) return;
  auto marqueur = [&](int32_t id, TColor contour) {
    const t_vect2 c = pc(id);
    DessinerPoint(s.canvas, s.bitmap, e.TransparenceRemplissageCentrePoint,
                  e.CentrePointCouleurCourbe ? e.CouleurCourbe : contour, contour, e.FormePoint, e.TaillePoint, c[0], c[1]);
  };
  if (e.DessinerPointControleIntermediaire) {
    const TColor cp = e.CouleurPoints;
    const int32_t n = k.NbPointsControle();
    switch (type) {
      case parabolik:
        for (int32_t id : {0, 1, 2}) marqueur(id, cp);
        break;
      case cubik:
        for (int32_t id = 0; id <= 6; ++id) marqueur(id, cp);
        break;
      case bezier: {
        // Polylines have no tangent handles, so points 3, 4 and the two beside each intermediate
        // point are passed over.
        const bool poly = k.IsPolyline();
        if (!poly) segment(pc(0), pc(3), cp), marqueur(3, cp);
        marqueur(0, cp);
        if (!poly) segment(pc(2), pc(4), cp), marqueur(4, cp);
        marqueur(2, cp);
        // Numbering used here: 0 and 2 are the ends, intermediate point i is 10 * i and its
        // handles 10 * i + 1 and 10 * i + 2. The count includes both ends, so n = 4 visits 10 and
        // 20.
        for (int32_t i = 1; i < n - 1; ++i) {
          if (!poly) {
            segment(pc(10 * i), pc(10 * i + 1), cp);
            segment(pc(10 * i), pc(10 * i + 2), cp);
            marqueur(10 * i + 1, cp);
            marqueur(10 * i + 2, cp);
          }
          marqueur(10 * i, cp);
        }
        break;
      }
      case spolaire:
        // Joins each end to its nearest intermediate point: with n = 4, point 0 to 10 and point 2
        // to 20. Without the test on n there would be no intermediate point to join.
        if (k.optionCourbe() == 1 && n > 2) {
          segment(pc(0), pc(10), cp);
          segment(pc(2), pc(10 * (n - 2)), cp);
        }
        marqueur(0, cp);
        for (int32_t i = 1; i < n - 1; ++i) marqueur(10 * i, cp);
        marqueur(2, cp);
        break;
      default:
        break;
    }
  }
  // Drawn last, so the start and end colours cover the general markers already placed on points 0
  // and 2.
  if (e.DessinerDebut) marqueur(0, e.CouleurDebut);
  if (e.DessinerFin) marqueur(2, e.CouleurFin);
}

void TGraphicEditor32::dessinerListePoints(t_surface& s, const t_GraphicElement& e) {
  const std::vector<t_vect2>& source = e.ListePoints->Items();
  const int32_t n = int32_t(source.size());
  if (n == 0) return;
  // Indices used, decimated in quick-draw mode.
  std::vector<int32_t> indices;
  indices.reserve(size_t(n));
  // Thinning needs both the editor's flag and a step of at least 1 on the element, which also
  // keeps the modulo below from dividing by zero.
  const bool decimer = f_QuickDraw && e.QuickDraw >= 1;
  // Both ends are kept so the line does not shrink: 10 points with a step of 4 leave indices 0, 4,
  // 8 and 9.
  for (int32_t i = 0; i < n; ++i)
    if (!decimer || i == 0 || i == n - 1 || i % e.QuickDraw == 0) indices.push_back(i);
  std::vector<t_vect2> pts;
  pts.reserve(indices.size());
  for (int32_t i : indices) pts.push_back(TRIMORA_VERS_CANVAS(s, e, source[size_t(i)]));
  const bool ligne = e.RelierPoints && pts.size() >= 2;
  if (s.canvas) {
    if (ligne && e.DessinerCourbe) dessinerLigneEntiere(*this, s.canvas, nullptr, pts, e.CouleurCourbe, e.TailleCourbe);
    if (ligne && e.Remplir) {
      std::vector<TPoint> polygone;
      for (const t_vect2& p : pts) polygone.push_back(entier(p[0], p[1]));
      s.canvas->Brush.Color = e.CouleurRemplissage;
      s.canvas->Brush.Clear = false;
      s.canvas->Polygon(polygone);
    }
  } else if (s.bitmap) {
    if (ligne && e.Remplir) {
      // The polygon is cut to the surface in integers before it is filled, so a strong zoom does
      // not send huge coordinates to the painter. F sets how many fractions of a pixel survive the
      // rounding.
      const double F = facteurRemplissage(s.cadrage);
      ClipperLib::Path sujet;
      for (const t_vect2& p : pts) {
        if (!fini(p)) continue;
        sujet.emplace_back(ClipperLib::cInt(std::clamp(std::nearbyint(p[0] * F), -kLimiteClipper, kLimiteClipper)),
                           ClipperLib::cInt(std::clamp(std::nearbyint(p[1] * F), -kLimiteClipper, kLimiteClipper)));
      }
      const ClipperLib::cInt W = ClipperLib::cInt(s.w * F), H = ClipperLib::cInt(s.h * F);
      ClipperLib::Path rect = {{0, 0}, {W, 0}, {W, H}, {0, H}};
      if (ClipperLib::Orientation(sujet) != ClipperLib::Orientation(rect)) ClipperLib::ReversePath(rect);
      ClipperLib::Clipper clipper;
      ClipperLib::Paths resultat;
      // Fewer than three usable points enclose no area; the result then stays empty and no painter
      // is opened.
      if (sujet.size() >= 3) {
        clipper.AddPath(sujet, ClipperLib::ptSubject, true);
        clipper.AddPath(rect, ClipperLib::ptClip, true);
        // The non-zero rule fills the overlaps of a line that winds over itself in one direction,
        // matching the winding rule of the path below.
        clipper.Execute(ClipperLib::ctIntersection, resultat, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      }
      QPainterPath chemin;
      chemin.setFillRule(Qt::WindingFill);
      for (const ClipperLib::Path& p : resultat) {
        if (p.empty()) continue;
        chemin.moveTo(double(p[0].X) / F, double(p[0].Y) / F);
        for (size_t i = 1; i < p.size(); ++i) chemin.lineTo(double(p[i].X) / F, double(p[i].Y) / F);
        chemin.closeSubpath();
      }
      if (!chemin.isEmpty()) {
        // The painter lives in this block, so it has finished with the image before the contour is
        // drawn on the same bitmap.
        QPainter peintre(&s.bitmap->Image());
        peintre.setRenderHint(QPainter::Antialiasing, false);
        peintre.fillPath(chemin, QColor::fromRgba(Color32(e.CouleurRemplissage, opacite(e.TransparenceRemplissage))));
      }
    }
    if (ligne && e.DessinerCourbe) {
      const t_traceContour trace{*s.bitmap, e,
                                 e.TailleCourbeReel ? DistXReelToCanvasCadrage(e.TailleCourbe, s.w, s.h, s.cadrage)
                                                    : e.TailleCourbe};
      // Only widths in real units pass a half band to the clipping, which then keeps segments
      // whose axis lies off the surface but whose band reaches it. Lines with a width in pixels
      // are cut on their axis alone.
      const float demiBande = (e.TailleCourbeReel && e.TailleCourbe != 1) ? trace.largeur / 2 : 0;
      s.bitmap->ResetStipple();
      for (auto& run : decouperEnRuns(pts, s.w, s.h, e.CourbeAntialiase, demiBande)) trace.dessiner(*run);
    }
  }
  if (!e.DessinerPointControle) return;
  // The mask counts only if it has one entry per source point; otherwise it is ignored and the
  // other flags decide. It is read with the source index i, not with the thinned position k.
  const bool masque = e.ListePointsADessiner && e.ListePointsADessiner->Count() == n;
  for (size_t k = 0; k < indices.size(); ++k) {
    const int32_t i = indices[k];
    // A list of one point is both first and last: either flag shows it, and it takes the start
    // colour.
    const bool premier = i == 0, dernier = i == n - 1;
    const bool montre = (premier && e.DessinerDebut) || (dernier && e.DessinerFin) ||
                        (!premier && !dernier && e.DessinerPointControleIntermediaire);
    if (!montre || (masque && !e.ListePointsADessiner->GET_valeur(i))) continue;
    const t_vect2& c = pts[k];
    // The centre decides: a marker centred just outside the surface is skipped even if part of it
    // would reach inside.
    if (!fini(c) || c[0] < 0 || c[1] < 0 || c[0] > s.w || c[1] > s.h) continue;
    const TColor contour = premier ? e.CouleurDebut : dernier ? e.CouleurFin : e.CouleurPoints;
    DessinerPoint(s.canvas, s.bitmap, e.TransparenceRemplissageCentrePoint,
                  e.CentrePointCouleurCourbe ? e.CouleurCourbe : contour, contour, e.FormePoint, e.TaillePoint, c[0],
                  c[1]);
  }
}

void TGraphicEditor32::dessinerCentre(t_surface& s, const t_GraphicElement& e) {
  const t_vect2 c = TRIMORA_VERS_CANVAS(s, e, e.Centre);
  // With the curve colour the fill uses a fixed opacity of 200 and the contour keeps the point
  // colour; otherwise the element's own opacity applies and both share the point colour.
  if (e.CentrePointCouleurCourbe)
    DessinerPoint(s.canvas, s.bitmap, kOpaciteCentreCourbe, e.CouleurCourbe, e.CouleurPoints, e.FormePoint,
                  e.TaillePoint, c[0], c[1]);
  else
    DessinerPoint(s.canvas, s.bitmap, e.TransparenceRemplissageCentrePoint, e.CouleurPoints, e.CouleurPoints,
                  e.FormePoint, e.TaillePoint, c[0], c[1]);
}

void TGraphicEditor32::dessinerTitre(t_surface& s, t_GraphicElement& e) {
  t_vect2 ancre = TRIMORA_VERS_CANVAS(s, e, e.PosTitre);
  if (!fini(ancre)) return;
  // The shift is in pixels, so it comes after the mapping, as it does for the leader line.
  if (e.EstEnPositionnementAutomatiqueDeTitre) {
    ancre[0] += e.DeplacementTitreEnPositionnementAutoEnPixels[0];
    ancre[1] += e.DeplacementTitreEnPositionnementAutoEnPixels[1];
  }
  const TColor couleur = e.TitreCouleurCourbe ? e.CouleurCourbe : e.CouleurTitre;
  if (s.canvas) {
    // The canvas's own font; the angle and the background box are for bitmaps.
    TBitmap32 police;
    // The scratch bitmap borrows the canvas font to measure the lines, so their placement matches
    // the text about to be written.
    police.FontName = s.canvas->Font.Name;
    police.FontSize = s.canvas->Font.Size;
    s.canvas->Brush.Clear = true;
    s.canvas->Font.Color = couleur;
    for (const t_ligneTitre& l : PlacerLignesTitre(e, ancre[0], ancre[1], police)) {
      const TPoint p = entier(float(l.x), float(l.y));
      s.canvas->TextOut(p.X, p.Y, l.texte);
    }
    s.canvas->Brush.Clear = false;
    return;
  }
  TBitmap32& b = *s.bitmap;
  const std::string nom = b.FontName;
  const int32_t taille = b.FontSize;
  const TFontStyles style = b.FontStyle;
  PoliceTitre(b, e, s.cadrage.echX);
  // The lines are laid out round (0, 0) and the anchor is added later, so that a title with an
  // angle turns about its anchor.
  const std::vector<t_ligneTitre> lignes = PlacerLignesTitre(e, 0, 0, b);
  int32_t largeur = 0;
  for (const t_ligneTitre& l : lignes) largeur = std::max(largeur, l.w);
  // Stores the unturned size on the element: the widest line by the number of lines times the
  // height of the first, so three lines of 12 give 36. Without any line the former size stays.
  if (!lignes.empty()) e.f_tailleTitre = {largeur, int32_t(lignes.size()) * lignes[0].h};
  const bool tourne = std::fabs(e.AngleTitreDeg) >= 1e-6f;
  const double a = e.AngleTitreDeg * M_PI / 180.0;
  for (const t_ligneTitre& l : lignes) {
    double ox = l.x, oy = l.y;
    if (tourne) {
      const double rx = ox * std::cos(a) - oy * std::sin(a), ry = ox * std::sin(a) + oy * std::cos(a);
      ox = rx, oy = ry;
    }
    const double x = ancre[0] + ox, y = ancre[1] + oy;
    if (e.FillFondTitre) {
      // Clamping to the surface keeps the conversion to integers in range and cuts the box at the
      // border: a line starting at x = -20 with a width of 50 is filled from 0 to 30. A box wholly
      // outside ends up empty and is skipped.
      const TRect boite{int32_t(std::clamp(std::floor(x - 1), 0.0, double(s.w))),
                        int32_t(std::clamp(std::floor(y - 1), 0.0, double(s.h))),
                        int32_t(std::clamp(std::ceil(x + l.w), 0.0, double(s.w))),
                        int32_t(std::clamp(std::ceil(y + l.h), 0.0, double(s.h)))};
      if (boite.Width() > 0 && boite.Height() > 0) b.FillRectTS(boite, f_couleurFond);
    }
    b.RenderText(int32_t(std::nearbyint(x)), int32_t(std::nearbyint(y)), l.texte, Color32(couleur),
                 e.AntiAliasingLevel > 0, tourne ? e.AngleTitreDeg : 0);
  }
  // Name, size and style go back to what they were, since PoliceTitre changed the font of the
  // surface itself and not that of a copy.
  b.FontName = nom;
  b.FontSize = taille;
  b.FontStyle = style;
}

#undef TRIMORA_VERS_CANVAS
