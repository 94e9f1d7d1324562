// The cubic curve's control points: their positions by mode, their edits in the plane
// and dimensionless, the global ids and their drawing.

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_cubik.h"

namespace {

// Below this |C1| (|C2|) a front (back) tangent point dragged in mode 0 cannot give a
// slope factor; the factor goes back to its default.
constexpr double kCoefFormeNul = 1e-12;
// Stored in Tav or Tar when C1 or C2 is too close to zero to be divided by.
constexpr float kTangenteDefaut = 1.2f;

float Borner01CubikPoints(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The given point P against the chord in the plane: its height h over the chord (on the
// side of vectdir) and its advance a from Point1, both over the chord length, and the
// advance b measured back from Point2.
struct MesurePlan {
  double h, a, b;
};

// The two ends must differ in x or y, because the chord length L divides every result. For p1 =
// (0, 0), p2 = (10, 0), vd = (0, 1) and P = (3, 2), the chord direction is (1, 0), so h = 0.2, a =
// 0.3 and b = 0.7.
MesurePlan Mesurer(const t_vect3& p1, const t_vect3& p2, const t_vect3& vd, const t_vect2& P) {
  const double dx = double(p2[0]) - p1[0], dy = double(p2[1]) - p1[1];
  const double L = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / L, uy = dy / L;
  const double cote = ux * vd[1] - uy * vd[0];
  // A vectdir lying along the chord points to neither side; s is then 0 and so is the height h.
  const double s = cote > 0 ? 1 : (cote < 0 ? -1 : 0);
  const double wx = double(P[0]) - p1[0], wy = double(P[1]) - p1[1];
  const double zx = double(P[0]) - p2[0], zy = double(P[1]) - p2[1];
  return {(ux * wy - uy * wx) * s / L, (ux * wx + uy * wy) / L, -(ux * zx + uy * zy) / L};
}


}  // namespace

// Gives each point as (advance, depth), both relative to the chord. A tangent point lies a third
// of the way to its shape point in advance, and its slope factor scales the depth. With Po = 0.4,
// Va = 0.1, C1 = 0.8 and Tav = 1.2, the front shape point is (0.2, 0.08) and the front tangent
// point (0.067, 0.032). The drawing methods use this layout whatever f_mode is.
t_vect2 t_courbe_cubik::PointControleAdimMode0(int32_t p_indice) const {
  const float po = f_Po, va = f_Va;
  switch (p_indice) {
    case kIdPointDebut: return {0, 0};
    case kIdPointCreux: return {po, va};
    case kIdPointFin: return {1, 0};
    case kIdFormeAvant: return {po / 2, f_c1 * va};
    case kIdFormeArriere: return {1 - (1 - po) / 2, f_c2 * va};
    case kIdTangenteAvant: return {po / 6, f_c1 * va * f_tav / 3};
    case kIdTangenteArriere: return {1 - (1 - po) / 6, f_c2 * va * f_tar / 3};
    default: return {0, 0};
  }
}

// Returns false and leaves pv_point untouched for an unknown id, and for a tangent point when
// f_mode is outside 0..4. The set methods invert these formulas, so a change to one side has to be
// made on the other too.
bool t_courbe_cubik::PointControleAdim(int32_t p_indice, t_vect2& pv_point) {
  const float po = f_Po, va = f_Va;
  switch (p_indice) {
    case kIdPointDebut:
    case kIdPointCreux:
    case kIdPointFin:
      pv_point = PointControleAdimMode0(p_indice);
      return true;
    case kIdFormeAvant:
    case kIdFormeArriere:
      // In mode 3 the shape points stay at the full depth Va, and C1 and C2 slide them along the
      // chord away from the depth point. With Po = 0.4 and C1 = 0.5 the front one is at 0.2.
      if (f_mode == 3)
        pv_point = p_indice == kIdFormeAvant ? t_vect2{po - f_c1 * po, va} : t_vect2{po + (1 - po) * f_c2, va};
      else
        pv_point = PointControleAdimMode0(p_indice);
      return true;
    case kIdTangenteAvant:
    case kIdTangenteArriere: {
      const bool avant = p_indice == kIdTangenteAvant;
      switch (f_mode) {
        case 0:
          pv_point = PointControleAdimMode0(p_indice);
          return true;
        case 1:
        case 2:
        case 4:
          // PoTav and PoTar stretch the handle along the chord. At 1 they give the mode 0
          // position, since Po / 2 / 3 is Po / 6.
          pv_point = avant ? t_vect2{po / 2 * f_PoTav / 3, f_c1 * va * f_tav / 3}
                           : t_vect2{1 - (1 - po) / 2 * f_PoTar / 3, f_c2 * va * f_tar / 3};
          return true;
        case 3:
          // Here the handle is a direct fraction of Po (or 1 − Po) and of Va, with no part played
          // by C1 or C2.
          pv_point = avant ? t_vect2{po * f_PoTav, f_tav * va} : t_vect2{1 - (1 - po) * f_PoTar, f_tar * va};
          return true;
        default:
          return false;
      }
    }
    case kIdPointActif:
      pv_point = {f_temps_actif, Creux_a(f_temps_actif)};
      return true;
    default:
      return false;
  }
}

// An id without a position gives (0, 0), the same value as the start point.
t_vect2 t_courbe_cubik::get_point_controle_adim(int32_t p_indice) {
  t_vect2 p{0, 0};
  PointControleAdim(p_indice, p);
  return p;
}

// Validity and position are found separately: pv_point keeps its old value when PointControleAdim
// has no position for the id, whatever pv_valide says.
void t_courbe_cubik::get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) {
  pv_valide = IsIdPointControleValide(p_indice);
  t_vect2 adim;
  if (PointControleAdim(p_indice, adim)) pv_point = AdimVersPlan(adim[0], adim[1]);
}

// Turns a position in the plane back into curve parameters. An end is moved itself; for the other
// points Mesurer gives the height and advances relative to the chord, and the formulas of
// PointControleAdim are solved for the factor of the current mode.
void t_courbe_cubik::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  if (p_indice == kIdPointDebut || p_indice == kIdPointFin) {
    DeplacerExtremite(/*p_fin=*/p_indice == kIdPointFin, p_position[0], p_position[1]);
    return;
  }
  if (p_indice < kIdPointCreux || p_indice > kIdPointActif) return;
  const MesurePlan m = Mesurer(f_point1, f_point2, f_vectdir, p_position);
  if (p_indice == kIdPointCreux) {
    SetPo(float(m.a));
    SetVa(float(m.h));
    // Clamps the stored position, so a point dragged to advance 1.2 ends at Po = 1. The depth has
    // no such limit and may be negative.
    SetPo(Borner01CubikPoints(f_Po));
    return;
  }
  if (p_indice == kIdPointActif) {
    // Only the advance is kept; the depth of the active point is read from the curve by Creux_a.
    f_temps_actif = float(m.a);
    return;
  }
  // The height ratios below divide by the depth, so shape and tangent points stay as they are
  // while Va is 0.
  if (f_Va == 0) return;
  const double va = f_Va, po = f_Po;
  // The chord advance of P from the depth point, over the chord length.
  auto avanceDepuisCreux = [&] {
    const t_vect2 D = Xy(Creux_to_point(f_Po, f_Va));
    const MesurePlan md = Mesurer(f_point1, f_point2, f_vectdir, D);
    return m.a - md.a;
  };
  switch (p_indice) {
    case kIdFormeAvant:
      // Solves t = Po − C1 · Po. With Po and the depth point's advance at 0.4 and P at 0.1, the
      // difference is −0.3 and C1 becomes 0.75.
      if (f_mode == 3) SetC1(float(-avanceDepuisCreux() / po));
      else SetC1(float(m.h / va));
      return;
    case kIdFormeArriere:
      if (f_mode == 3) SetC2(float(avanceDepuisCreux() / (1 - po)));
      else SetC2(float(m.h / va));
      return;
    case kIdTangenteAvant:
      switch (f_mode) {
        case 0:
        case 1:
        case 2:
        case 4:
          // Solves h = C1 · Va · Tav / 3: a height of 0.032 with Va = 0.1 and C1 = 0.8 gives Tav =
          // 1.2.
          SetTav(std::fabs(double(f_c1)) > kCoefFormeNul ? float(m.h / va / f_c1 * 3) : kTangenteDefaut);
          // Mode 0 has a fixed handle position, so the reach is set to 1 and the drag along the
          // chord is dropped. In the other modes an advance of 0.1 with Po = 0.4 gives 0.1 / 0.2 ·
          // 3 = 1.5.
          SetPoTav(f_mode == 0 ? 1.0f : float(m.a / (po / 2) * 3));
          return;
        case 3:
          SetTav(float(m.h / va));
          SetPoTav(float(m.a / po));
          return;
        default:
          return;
      }
    case kIdTangenteArriere:
      switch (f_mode) {
        case 0:
        case 1:
        case 2:
        case 4:
          SetTar(std::fabs(double(f_c2)) > kCoefFormeNul ? float(m.h / va / f_c2 * 3) : kTangenteDefaut);
          // The back reach uses b, the advance measured back from Point2, over the part of the
          // chord after Po.
          SetPoTar(f_mode == 0 ? 1.0f : float(m.b / ((1 - po) / 2) * 3));
          return;
        case 3:
          SetTar(float(m.h / va));
          SetPoTar(float(m.b / (1 - po)));
          return;
        default:
          return;
      }
    default:
      return;
  }
}

// Does the same inversions directly on (advance, depth), with no measuring in the plane. The ends
// are ignored, as they stay at (0, 0) and (1, 0) in these coordinates.
void t_courbe_cubik::set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) {
  const float t = p_position[0], c = p_position[1];
  const float po = f_Po, va = f_Va;
  switch (p_indice) {
    case kIdPointCreux:
      SetPo(t);
      SetVa(c);
      SetPo(Borner01CubikPoints(f_Po));
      return;
    case kIdFormeAvant:
      if (f_mode == 3) SetC1((po - t) / po);
      else if (va != 0) SetC1(c / va);
      return;
    case kIdFormeArriere:
      if (f_mode == 3) SetC2((t - po) / (1 - po));
      else if (va != 0) SetC2(c / va);
      return;
    case kIdTangenteAvant:
    case kIdTangenteArriere: {
      // The handle ahead of the depth point is measured from the start over the part
      // before Po, the one behind from the end over the part after it.
      const bool avant = p_indice == kIdTangenteAvant;
      const float forme = avant ? f_c1 : f_c2;
      // A zero shape factor leaves both tangent values unchanged here, while set_point_controle
      // falls back to kTangenteDefaut in modes 0, 1, 2 and 4.
      if (va == 0 || forme == 0) return;
      // For the back handle at t = 0.9 with Po = 0.4, distance is 0.1 and part is 0.6, so modes 1,
      // 2 and 4 store a reach of 0.1 / 0.3 · 3 = 1.
      const float distance = avant ? t : 1 - t, part = avant ? po : 1 - po;
      // The setters are chosen once, so that the mode switch below serves both handles.
      void (t_courbe_cubik::*setTangente)(float) = avant ? &t_courbe_cubik::SetTav : &t_courbe_cubik::SetTar;
      void (t_courbe_cubik::*setPosition)(float) = avant ? &t_courbe_cubik::SetPoTav : &t_courbe_cubik::SetPoTar;
      switch (f_mode) {
        case 0:
          (this->*setTangente)(c / va / forme * 3);
          (this->*setPosition)(1);
          return;
        case 1:
        case 2:
        case 4:
          (this->*setTangente)(c / va / forme * 3);
          (this->*setPosition)(distance / (part / 2) * 3);
          return;
        case 3:
          (this->*setTangente)(c / va);
          (this->*setPosition)(distance / part);
          return;
        default:
          return;
      }
    }
    case kIdPointActif:
      f_temps_actif = t;
      return;
    default:
      return;
  }
}

// ---- Drawing

namespace {

// The drawing order after the ends.
constexpr int32_t kIdsDessines[] = {t_courbe_cubik::kIdPointCreux, t_courbe_cubik::kIdFormeAvant,
                                    t_courbe_cubik::kIdFormeArriere, t_courbe_cubik::kIdTangenteAvant,
                                    t_courbe_cubik::kIdTangenteArriere};

}  // namespace

// The ends come from the sampled polygon. The other points go from chord coordinates to the
// curve's plane through Creux_to_point, then through the placement matrix.
void t_courbe_cubik::glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                              t_dessin p_dessin, int32_t p_pt_select) {
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, true);
  for (int32_t id : kIdsDessines) {
    if (!PointADessiner(p_dessin, id)) continue;
    const t_vect2 adim = PointControleAdimMode0(id);
    t_vect2 p;
    TransformerPoint2dMat44(p_MatMiseEnPlace, Xy(Creux_to_point(adim[0], adim[1])), p);
    glDessinerPointControle(p_indice_dessin, id, p, p_pt_select);
  }
}

// Chord coordinates are the drawing coordinates here, so no matrix is applied.
void t_courbe_cubik::glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin,
                                                   int32_t p_pt_select) {
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, true);
  for (int32_t id : kIdsDessines)
    if (PointADessiner(p_dessin, id)) glDessinerPointControle(p_indice_dessin, id, PointControleAdimMode0(id), p_pt_select);
}
