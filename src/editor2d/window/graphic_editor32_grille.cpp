// The grid, axes and frame under every drawing of the editor.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/number_format.h"
#include "editor2d/Bitmap32.h"
#include "editor2d/window/editor_grille.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

// Room between a grid line and the plot frame, and between labels and lines.
constexpr int32_t kEcartCadre = 4;
// A tenth step search gives up after this many decades.
constexpr int32_t kMaxDecades = 1000;
constexpr TColor32 kNoir = 0xFF000000;
const char* const kPoliceGraduations = "Microsoft Sans Serif";
constexpr int32_t kTailleGraduations = 8;
// Spokes of the polar grid, one every 10 degrees.
constexpr int32_t kRayons = 36;
// Chords of a polar grid circle.
constexpr int32_t kSegmentsCercleGrille = 250;

// Negative multiples work too: -3 % 2 is -1 in C++, which still differs from 0, so the lines left
// of and below the origin alternate like the others.
bool estImpair(int64_t k) { return k % 2 != 0; }

// A canvas coordinate kept within what the integer primitives take.
int32_t pixel(double v) {
  // NaN and infinity have no integer value, so they become 0. The clamp below keeps the cast in
  // range, since converting a double too large for int32_t is undefined.
  if (!std::isfinite(v)) return 0;
  return int32_t(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

// Draws on whichever surface was given, restoring its pen and font state.
struct t_traceur {
  TCanvas* canvas;
  TBitmap32* bitmap;
  // Fills the gaps of a dashed line on the bitmap, so a dash pattern paints over what lies beneath
  // it.
  TColor32 couleurFond;
  int32_t typeTrait;  // 0: plain grid lines, else dashed

  // The canvas wins when both surfaces are set, and it works in whole pixels, so p_float matters
  // only on the bitmap. p_grille marks lines that follow typeTrait; axes and frames pass false and
  // stay solid.
  void trait(double x1, double y1, double x2, double y2, TColor p_couleur, bool p_grille, bool p_float = false) {
    // Drops the whole line, because pixel() would turn a non-finite end into 0 and draw a stray
    // line to the edge.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (canvas) {
      canvas->Pen.Color = p_couleur;
      canvas->Pen.Width = 1;
      canvas->Pen.Style = (p_grille && typeTrait != 0) ? psDot : psSolid;
      canvas->MoveTo(pixel(x1), pixel(y1));
      canvas->LineTo(pixel(x2), pixel(y2));
      canvas->Pen.Style = psSolid;
      return;
    }
    if (!bitmap) return;
    const TColor32 c = Color32(p_couleur);
    if (p_grille && typeTrait != 0) {
      // Two entries of line colour, then two of background. At half an entry per pixel the pattern
      // repeats about every eight pixels.
      bitmap->Stipple = {c, c, couleurFond, couleurFond};
      bitmap->StippleStep = 0.5f;
      bitmap->LineFSP(float(x1), float(y1), float(x2), float(y2));
    } else if (p_float) {
      bitmap->PenColor = c;
      bitmap->LineFS(float(x1), float(y1), float(x2), float(y2), true);
    } else {
      bitmap->PenColor = c;
      bitmap->LineFS(float(pixel(x1)), float(pixel(y1)), float(pixel(x2)), float(pixel(y2)), false);
    }
  }

  // A circle of the polar grid in the grid's line style: kSegmentsCercleGrille chords, the
  // dashes running on from one chord to the next.
  void cercle(double x, double y, double p_rayon) {
    // Restarts the pattern once per circle and not per chord, otherwise each short chord would
    // begin with the same dash.
    if (bitmap) bitmap->ResetStipple();
    double px = x + p_rayon, py = y;
    for (int32_t i = 1; i <= kSegmentsCercleGrille; ++i) {
      const double a = i * 2 * M_PI / kSegmentsCercleGrille;
      // Each chord spans 360 / 250 = 1.44 degrees, and its end becomes the start of the next. The
      // last one, at i = 250, comes back to angle 0 and closes the ring.
      const double qx = double(float(x + p_rayon * std::cos(a))), qy = double(float(y + p_rayon * std::sin(a)));
      trait(px, py, qx, qy, kCouleurGrille, /*p_grille=*/true, /*p_float=*/true);
      px = qx, py = qy;
    }
  }

  // The measuring font: the canvas's own, else the label font.
  TBitmap32 police() const {
    // A separate bitmap is used for measuring, so the target's font is untouched. Its font must
    // match the one texte() draws with, or the label bands and centring would be off.
    TBitmap32 p;
    if (canvas) {
      p.FontName = canvas->Font.Name;
      p.FontSize = canvas->Font.Size;
    } else {
      p.FontName = kPoliceGraduations;
      p.FontSize = kTailleGraduations;
    }
    return p;
  }

  // On the canvas the caller's font is kept and only its colour changes; on the bitmap the label
  // font replaces it for the call. Both paths put the previous settings back.
  void texte(int32_t x, int32_t y, const std::string& p_texte) {
    if (canvas) {
      const TFont avant = canvas->Font;
      const bool clair = canvas->Brush.Clear;
      canvas->Font.Color = clBlack;
      canvas->Brush.Clear = true;
      canvas->TextOut(x, y, p_texte);
      canvas->Brush.Clear = clair;
      canvas->Font = avant;
      return;
    }
    if (!bitmap) return;
    const std::string nom = bitmap->FontName;
    const int32_t taille = bitmap->FontSize;
    const TFontStyles style = bitmap->FontStyle;
    bitmap->FontName = kPoliceGraduations;
    bitmap->FontSize = kTailleGraduations;
    bitmap->FontStyle = 0;
    bitmap->RenderText(x, y, p_texte, kNoir, true);
    bitmap->FontName = nom;
    bitmap->FontSize = taille;
    bitmap->FontStyle = style;
  }

  // The right and bottom sides are drawn on r and b themselves, which is why the outer frame is
  // asked for with W - 1 and H - 1.
  void rectangle(double l, double t, double r, double b) {
    trait(l, t, r, t, clBlack, false);
    trait(r, t, r, b, clBlack, false);
    trait(r, b, l, b, clBlack, false);
    trait(l, b, l, t, clBlack, false);
  }
};

// Real to canvas in double precision, so that steps far from the origin still advance.
struct t_repere {
  // Held by reference: the framing must outlive this object and be computed before the first
  // conversion.
  const t_cadrage& c;
  int32_t h;
  double x(double v) const { return (v - c.CadreMinX) * c.echX + c.decX; }
  // Canvas y grows downwards, hence the subtraction from h. With h = 100, CadreMinY = 0, echY = 10
  // and decY = 5, the value 2 lands on 100 - 25 = 75, and yReel(75) gives 2 back.
  double y(double v) const { return h - ((v - c.CadreMinY) * c.echY + c.decY); }
  // Divides by the scale, so grilleDessinable() has to reject a zero scale first.
  double xReel(double px) const { return (px - c.decX) / c.echX + c.CadreMinX; }
  double yReel(double py) const { return (h - py - c.decY) / c.echY + c.CadreMinY; }
};

// Nearest multiple of the step: 0.37 with a step of 0.1 gives 4 * 0.1, so 0.4. The step must not
// be zero.
double arrondiPas(double v, double pas) { return std::nearbyint(v / pas) * pas; }

// The frame's extents; false when they are out of the grid's range or a scale is zero:
// no grid is drawn then.
bool grilleDessinable(const t_cadrage& c, double& pv_ex, double& pv_ey) {
  pv_ex = double(c.CadreMaxX) - c.CadreMinX;
  pv_ey = double(c.CadreMaxY) - c.CadreMinY;
  // Written as a negated conjunction so that a NaN extent, which fails each comparison, is refused
  // as well.
  if (!(pv_ex >= kEtendueGrilleMin && pv_ex <= kEtendueGrilleMax && pv_ey >= kEtendueGrilleMin &&
        pv_ey <= kEtendueGrilleMax))
    return false;
  return c.echX != 0 && c.echY != 0;
}

}  // namespace

// Decimals for labels over an extent e. The bounds are strict: 25 gives 0, 10 gives 1, 0.5 gives
// 2, and 0.1 or less gives 3.
int32_t DecimalesGrille(double e) {
  if (e > 10) return 0;
  if (e > 1) return 1;
  if (e > 0.1) return 2;
  return 3;
}

// Aims at about ten intervals, then rounds to a leading digit of 1, 2 or 5, or 1 or 5 for polar.
// An extent of 250 gives s = 25, reduced to 2.5 with one decade out: the step is 20, or 50 in
// polar. An extent of 3 gives 0.3, raised to 3 with decades = -1, so 0.2.
double PasGrille(double p_etendue, bool p_polaire) {
  double s = p_etendue / 10;
  int32_t decades = 0;  // powers of ten taken out (negative: put in)
  if (s > 10) {
    while (s > 10 && decades < kMaxDecades) s /= 10, ++decades;
  } else {
    while (s < 1 && -decades < kMaxDecades && s > 0) s *= 10, --decades;
  }
  double m;
  if (p_polaire)
    m = s < 2 ? 1 : 5;
  else
    m = s < 1.5 ? 1 : s < 3.5 ? 2 : 5;
  // Small steps divide by a positive power of ten, since 0.1 and its powers have no exact binary
  // form: 2 / 10 is the double closest to 0.2.
  return decades >= 0 ? m * std::pow(10.0, decades) : m / std::pow(10.0, -decades);
}

std::string TexteGraduation(double v, int32_t d, const std::string& p_unite) {
  // "." whatever the locale; a value that rounds to zero is written without its sign.
  std::string t = FormatFixed(v, std::clamp(d, 0, 20));
  // Pads on the left to three characters before the unit is added, so "5" becomes two spaces and a
  // 5.
  if (t.size() < 3) t.insert(0, 3 - t.size(), ' ');
  return t + p_unite;
}

void TGraphicEditor32::DessinerGrilleCartesienne(TCanvas* p_canvas, TBitmap32* p_bitmap, int32_t W, int32_t H,
                                                 t_cadrage& pv_cadrage) {
  // Must come first, as the steps, label sizes and positions all derive from it. The caller's
  // framing is updated even when the return below skips the drawing.
  CalculerCadre(W, H, pv_cadrage);
  const t_cadrage& c = pv_cadrage;
  double ex = 0, ey = 0;
  if (!grilleDessinable(c, ex, ey)) return;
  t_traceur t{p_canvas, p_bitmap, f_couleurFond, f_typeTraitGrille};
  const t_repere r{c, H};
  const int32_t M = FMarge;
  const int32_t decX = DecimalesGrille(ex), decY = DecimalesGrille(ey);
  const double pasX = PasGrille(ex), pasY = PasGrille(ey);
  // Label bands, from sample labels at the top-left margin.
  const TBitmap32 police = t.police();
  // The bands have to be sized before any line is drawn, because the lines stop at their edges.
  const std::string exempleX = TexteGraduation(arrondiPas(r.xReel(M), pasX), decX, f_UnitAbscisses);
  const std::string exempleY = TexteGraduation(arrondiPas(r.yReel(M), pasY), decY, f_UnitOrdonnees);
  const int32_t hauteurLabel = police.TextHeight(exempleX);
  const int32_t B = f_dessinerLesAbscisses ? hauteurLabel + 2 : 0;
  const int32_t L = f_dessinerLesOrdonnees ? police.TextWidth(exempleY) + kEcartCadre : 0;
  // A band is never narrower than the margin: with M = 10 and a label height of 13, B and bas are
  // 15; without abscissa labels bas is 10.
  const int32_t bas = std::max(M, B), gauche = std::max(M, L);
  if (f_dessinerLaGrille) {
    if (FRepereRelatif) {
      // Relative mode uses fixed tenths, x from 0 to 1 and y from -0.5 to 0.5, across the whole
      // surface and without labels.
      for (int32_t i = 0; i <= 10; ++i) {
        const double x = r.x(i / 10.0), y = r.y((i - 5) / 10.0);
        t.trait(x, 0, x, H, kCouleurGrille, true);
        t.trait(0, y, W, y, kCouleurGrille, true);
      }
    } else {
      // Lines are counted by integer index, and each value is k * pasX, so rounding errors don't
      // add up. The parity of k picks the labelled lines, so a given value keeps its label when
      // the view moves.
      int64_t k = int64_t(std::nearbyint(r.xReel(M) / pasX));
      for (int32_t n = 0; n < kMaxLignesGrille; ++n, ++k) {
        const double v = double(k) * pasX, x = r.x(v);
        if (!(x < W - M)) break;
        // Rounding to the nearest multiple can start the walk inside the left band, so such lines
        // are passed over without ending the loop.
        if (!(x > gauche)) continue;
        // Unlabelled lines end at the inner frame; labelled ones run kEcartCadre further, as a
        // tick reaching towards their label.
        if (estImpair(k) || !f_dessinerLesAbscisses) {
          t.trait(x, M, x, H - bas - kEcartCadre, kCouleurGrille, true);
        } else {
          t.trait(x, M, x, H - bas, kCouleurGrille, true);
          const std::string texte = TexteGraduation(v, decX, f_UnitAbscisses);
          t.texte(pixel(x - std::nearbyint(police.TextWidth(texte) / 2.0)), H - hauteurLabel - 1, texte);
        }
      }
      // Starts from the value at the top margin and counts down, because y on the canvas grows as
      // the value falls.
      k = int64_t(std::nearbyint(r.yReel(M) / pasY));
      for (int32_t n = 0; n < kMaxLignesGrille; ++n, --k) {
        const double v = double(k) * pasY, y = r.y(v);
        if (!(y < H - M)) break;
        if (!(y < H - bas)) continue;
        if (estImpair(k) || !f_dessinerLesOrdonnees) {
          t.trait(gauche + kEcartCadre, y, W - M, y, kCouleurGrille, true);
        } else {
          t.trait(gauche, y, W - M, y, kCouleurGrille, true);
          const std::string texte = TexteGraduation(v, decY, f_UnitOrdonnees);
          t.texte(2, pixel(y - std::nearbyint(police.TextHeight(texte) / 2.0)), texte);
        }
      }
    }
  }
  if (f_dessinerLesAxes) {
    const double ox = r.x(0), oy = r.y(0);
    // Axes come after the grid so that they cover the grey lines, and they are drawn even when the
    // grid is off.
    t.trait(ox, M, ox, f_dessinerLesAbscisses ? H - bas : H - M, clBlack, false);
    t.trait(f_dessinerLesOrdonnees ? gauche : M, oy, W - M, oy, clBlack, false);
  }
  if (f_dessinerUnCadre) {
    t.rectangle(0, 0, W - 1, H - 1);
    // The inner frame sits exactly where the unlabelled grid lines end.
    if (f_dessinerLaGrille) t.rectangle(gauche + kEcartCadre, M, W - M, H - bas - kEcartCadre);
  }
}

void TGraphicEditor32::DessinerGrillePolaire(TCanvas* p_canvas, TBitmap32* p_bitmap, int32_t W, int32_t H,
                                             t_cadrage& pv_cadrage) {
  CalculerCadre(W, H, pv_cadrage);
  const t_cadrage& c = pv_cadrage;
  double ex = 0, ey = 0;
  if (!grilleDessinable(c, ex, ey)) return;
  t_traceur t{p_canvas, p_bitmap, f_couleurFond, f_typeTraitGrille};
  const t_repere r{c, H};
  const int32_t M = FMarge;
  const int32_t decR = DecimalesGrille(ey);
  // Both the step and the decimals come from the vertical extent, whichever axis carries the
  // radii.
  const double pasR = PasGrille(ey, /*p_polaire=*/true);
  const TBitmap32 police = t.police();
  const int32_t hauteurLabel = police.TextHeight("8p");
  const int32_t B = f_dessinerLesAbscisses ? hauteurLabel + 2 : 0;
  const int32_t L =
      f_dessinerLesOrdonnees
          ? police.TextWidth(TexteGraduation(arrondiPas(r.yReel(M), pasR), decR, f_UnitOrdonnees)) + kEcartCadre
          : 0;
  const int32_t bas = std::max(M, B), gauche = std::max(M, L);
  const double ox = r.x(0), oy = r.y(0);
  struct t_label {
    int32_t x, y;
    std::string texte;
  };
  // Labels are collected first and written after the spokes and circles, so that no grid line
  // crosses their text.
  std::vector<t_label> labels;
  if (f_dessinerLaGrille) {
    // Spokes out to the farthest corner of the view.
    double rMax = 0;
    for (auto [px, py] : {std::pair<double, double>{0, 0}, {W, 0}, {0, H}, {W, H}})
      rMax = std::max(rMax, std::hypot(r.xReel(px), r.yReel(py)));
    for (int32_t i = 0; i < kRayons; ++i) {
      const float angle = float(i * 10);
      const t_vect2 bout = PolaireToReel(t_vect2{angle, float(rMax)});
      const double bx = r.x(bout[0]), by = r.y(bout[1]);
      // Spokes pass p_grille as false and so stay solid even when the circles are dashed.
      // Unrounded ends keep their directions true on the bitmap.
      t.trait(ox, oy, bx, by, kCouleurGrille, false, /*p_float=*/true);
      // Multiples of 9 are the spokes at 0, 90, 180 and 270 degrees, which lie along the axes and
      // get no label.
      if (!p_bitmap || !f_dessinerLesAbscisses || i % 9 == 0) continue;
      // The label where the spoke leaves the view, pulled back towards the origin.
      const double dx = bx - ox, dy = by - oy, l = std::hypot(dx, dy);
      if (!(l > 0)) continue;
      const double place = dx > 0 ? W - ox : ox, placeV = dy > 0 ? H - oy : oy;
      // Labels only spokes heading to a side with over a third of the view between it and the
      // pole. With W = 900 and ox = 200, leftward spokes have 200 against 300 and get none.
      if (!(place > W / 3.0 && placeV > H / 3.0)) continue;
      // s becomes the fraction of the spoke at which it meets the first edge of the view: from ox
      // = 300 with W = 600 and dx = 600 the right edge gives 0.5.
      double s = 1e300;
      if (dx > 0) s = std::min(s, (W - ox) / dx);
      if (dx < 0) s = std::min(s, -ox / dx);
      if (dy > 0) s = std::min(s, (H - oy) / dy);
      if (dy < 0) s = std::min(s, -oy / dy);
      const double px = ox + s * dx - M * dx / l, py = oy + s * dy - M * dy / l;
      const std::string texte =
          TexteGraduation(angle, 0, f_UnitAbscisses.empty() ? std::string("\xC2\xB0") : f_UnitAbscisses);
      const int32_t w = police.TextWidth(texte), h = police.TextHeight(texte);
      // Keeps the label inside the surface. The inner max keeps the upper bound at 0 or more when
      // the text is wider than the view, as std::clamp needs ordered bounds.
      const int32_t lx = std::clamp(pixel(px - w / 2.0), 0, std::max(0, W - w));
      const int32_t ly = std::clamp(pixel(py - h / 2.0), 0, std::max(0, H - h));
      labels.push_back({lx, ly, texte});
    }
  }
  // The circles depend on this flag and not on f_dessinerLaGrille, which governs the spokes.
  if (f_dessinerLesOrdonnees) {
    // Radii along the reference axis, on the side with more room.
    const bool vertical = FAxeOriginePolaireVert;
    const double o = vertical ? oy : ox, taille = vertical ? H : W;
    const double sens = (taille - o > o) ? 1 : -1;
    const double proche = sens > 0 ? M : taille - M, loin = sens > 0 ? taille - M : M;
    const double echelle = vertical ? c.echY : c.echX;
    // Skips radii that end before the view when the pole lies outside it. With o = -200, M = 10
    // and a scale of 2 the walk starts near (10 + 200) / 2 = 105; with the pole inside, the
    // difference is negative and the start is 0.
    double depart = std::max(0.0, (proche - o) * sens / echelle);
    int64_t k = int64_t(std::nearbyint(depart / pasR));
    for (int32_t n = 0; n < kMaxLignesGrille; ++n, ++k) {
      const double rayon = double(k) * pasR, rp = rayon * echelle;
      const double point = o + sens * rp;
      // Multiplying by sens lets one test serve both directions: the walk ends once the crossing
      // reaches the far margin.
      if (!((point - loin) * sens < 0)) break;
      t.cercle(ox, oy, rp);
      if (!p_bitmap || k == 0) continue;
      const double cx = vertical ? ox : point, cy = vertical ? point : oy;
      if (cx < 0 || cy < 0 || cx > W || cy > H) continue;
      const std::string texte = TexteGraduation(rayon, decR, f_UnitOrdonnees);
      // Beside the crossing, off the axis.
      labels.push_back({pixel(cx + 2), pixel(cy + 2), texte});
    }
  }
  for (const t_label& l : labels) t.texte(l.x, l.y, l.texte);
  if (f_dessinerLesAxes) {
    t.trait(ox, M, ox, f_dessinerLesAbscisses ? H - bas : H - M, clBlack, false);
    t.trait(f_dessinerLesOrdonnees ? gauche : M, oy, W - M, oy, clBlack, false);
  }
  if (f_dessinerUnCadre) {
    t.rectangle(0, 0, W - 1, H - 1);
    if (f_dessinerLaGrille) t.rectangle(gauche + kEcartCadre, M, W - M, H - bas - kEcartCadre);
  }
}
