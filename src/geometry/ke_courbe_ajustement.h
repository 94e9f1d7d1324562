#pragma once
// The fit of a cubic (or Bézier) curve to a measured or drawn 2D polyline, as when a
// seam line adapts to a sail edge: the polyline's section values (depth, its position,
// front and back shape, end angles) become the curve's shape numbers.

#include <cstdint>

class t_courbe;
class t_polygone_2d;

// Fits p_courbe's shape to p_poly, read from its first point to its last; the shape
// values are relative to the polyline's own chord and the curve's ends stay.
// A Bézier curve takes the polyline's points as its poles and nothing else happens;
// other kinds that are not cubic are left alone. For a cubic curve:
//   p_mode            the construction mode set first; mode 3 fits two Bézier elements
//                     to the parts ahead of and behind the depth point
//   p_ajusterCustom   keeps the custom points and, after the fit, replaces them by the
//                     polyline's residual depths; otherwise they are removed
//   p_lisser          reads a natural spline through the polyline (3 to 99 points)
//   p_chercherPo      scans the depth position 0.10 .. 0.90 for the least error
//   p_limiterPo       keeps the curve's Po when the polyline's is farther than
//                     p_ecartPoMax from it
//   p_borneC/p_borneT clamp the shapes below 20 and the slope factors below 50
//   p_fixerTav/Tar    set the end slope factors (else they stay)
//   p_affinerTangentes refines them by bisection to the polyline's depths near the ends
void AjusterCourbeCubikSurPolyligne(t_courbe& p_courbe, const t_polygone_2d& p_poly, bool p_affinerTangentes,
                                    bool p_limiterPo, float p_ecartPoMax, bool p_borneC, bool p_borneT,
                                    bool p_ajusterCustom, bool p_fixerTav, bool p_fixerTar, int32_t p_mode,
                                    bool p_lisser, bool p_chercherPo);

// The squared depth error of a fit: the sum over the 39 stations i/40 of the difference
// between the polyline's depth below its chord and Lc times the curve's; a polyline of
// fewer than 3 points counts as flat.
float EcartCourbePolyligne(const t_polygone_2d& p_poly, t_courbe& p_courbe);
