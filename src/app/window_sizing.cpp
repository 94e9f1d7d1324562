/*
 * Computes window sizes that hold the inner view to a height/width ratio. Both sizing functions
 * take the frame extras off, apply the ratio, round through ArrondiPair and add the extras back.
 */
#include "app/window_sizing.h"

#include <cfenv>
#include <cmath>

int32_t ArrondiPair(double p_valeur) {
  if (!std::isfinite(p_valeur)) return 0;
  // std::nearbyint follows the current rounding mode; the default is ties to even.
  const int mode = std::fegetround();
  // 2.5 gives 2 and 3.5 gives 4; the caller's rounding mode is restored afterwards.
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(p_valeur);
  std::fesetround(mode);
  // Clamped first, since casting an out-of-range double is undefined.
  if (r > 2147483647.0) return INT32_MAX;
  if (r < -2147483648.0) return INT32_MIN;
  return int32_t(r);
}

t_rectFenetre RectangleRedimensionne(int32_t p_bord, t_rectFenetre p_rect, int32_t p_EW, int32_t p_EH, double p_R) {
  // Written negated so that a NaN ratio is refused too.
  if (!(p_R > 0.0)) return p_rect;
  t_rectFenetre& r = p_rect;
  switch (p_bord) {
    case WMSZ_LEFT:
    case WMSZ_TOPRIGHT:
      r.Top = ArrondiPair(r.Bottom - p_R * double(r.Right - r.Left - p_EW)) - p_EH;
      break;
    case WMSZ_RIGHT:
    case WMSZ_BOTTOMLEFT:
      r.Bottom = ArrondiPair(r.Top + p_R * double(r.Right - r.Left - p_EW)) + p_EH;
      break;
    case WMSZ_TOP:
    case WMSZ_TOPLEFT:
      r.Left = ArrondiPair(r.Right - double(r.Bottom - r.Top - p_EH) / p_R) - p_EW;
      break;
    case WMSZ_BOTTOM:
    case WMSZ_BOTTOMRIGHT:
      r.Right = ArrondiPair(r.Left + double(r.Bottom - r.Top - p_EH) / p_R) + p_EW;
      break;
    default:
      break;
  }
  return p_rect;
}

t_tailleFenetre TailleAjustee(int32_t p_W, int32_t p_H, int32_t p_EW, int32_t p_EH, double p_R, int32_t p_largeurEcran,
                              int32_t p_hauteurEcran) {
  t_tailleFenetre t{p_W, p_H};
  if (!(p_R > 0.0)) return t;
  // With W 420, H 340, EW 20, EH 40 and R 0.5, the width is 20 + 300 / 0.5 = 620; on a 600 wide
  // screen the height becomes 40 + 400 * 0.5 = 240 instead.
  const int32_t largeur = p_EW + ArrondiPair(double(p_H - p_EH) / p_R);
  if (p_largeurEcran >= largeur) {
    t.largeur = largeur;
    return t;
  }
  const int32_t hauteur = p_EH + ArrondiPair(double(p_W - p_EW) * p_R);
  if (p_hauteurEcran >= hauteur) t.hauteur = hauteur;
  return t;
}
