// The cubic curve's depth law in its five modes, and the correction added by the
// custom points.

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_interpolation.h"
#include "geometry/rw_bezier.h"
#include "geometry/unit_natural_spline_2d.h"
#include "geometry/unit_spline.h"

namespace {

// The splines through the custom points are sampled at this many points.
constexpr int32_t kPointsCourbeCustom = 500;
// Mode 4 samples its law at this many points.
constexpr int32_t kPointsPolyHD = 1000;
// Below this chord the sampled law of mode 4 gives no chord position for the correction.
constexpr double kCordePolyHDNulle = 1e-8;
// Mode 2's handles at the shape points: their reach as a fraction of the part of the
// chord they stand on (1/7.5, lengthened by 1.4 behind the point, 0.87 of that ahead),
// the weight of the direction to the depth point, and how far from the shape point the
// chain is sampled for the direction to the end.
constexpr double kDiviseurPoignee = 7.5;
constexpr double kAllongementPoignee = 1.4;
constexpr double kRapportPoigneeOpposee = 0.87;
constexpr float kPoidsDirectionCreux = 2;
constexpr double kDiviseurEchantillon = 100;

t_vect2 Unitaire(const t_vect2& a, const t_vect2& b) {
  t_vect2 v;
  vecteur_2pts_2d(a, b, v);
  normer_2d(v);
  return v;
}

t_vect2 Plus(const t_vect2& a, const t_vect2& v, double f) {
  return {float(a[0] + f * v[0]), float(a[1] + f * v[1])};
}

// The unit direction of the handle at shape point R: turn the direction to the depth
// point D by θ, weight it, and take away the direction to the chain's point S next to R.
t_vect2 DirectionPoignee(const t_vect2& R, const t_vect2& D, const t_vect2& S, float theta) {
  t_vect2 h;
  rotation_2d(Unitaire(R, D), h, theta);
  const t_vect2 u2 = Unitaire(R, S);
  t_vect2 w{kPoidsDirectionCreux * h[0] - u2[0], kPoidsDirectionCreux * h[1] - u2[1]};
  normer_2d(w);
  return w;
}

// Two stations side by side: every operation is taken lane by lane, so each lane has
// the bits the same operations give one station at a time.
using t_paireDoublesCubik = double __attribute__((vector_size(16)));
using t_paireSinglesCubik = float __attribute__((vector_size(8)));

// The sum of the seven-coefficient spline at tt (a double or a pair), from the
// coefficients and stations as stored or widened once to doubles (the same sums: each
// single is widened where it is used).
template <class Coefs, class Stations, class Reel>
Reel SommeSpline7(const Coefs& cdf, const Stations& xsup, Reel tt) {
  auto cube = [tt](double x) {
    const Reel u = tt - x;
    return u > Reel{} ? u * u * u : Reel{};
  };
  return cdf[0] + cdf[1] * tt + cdf[2] * tt * tt + cdf[3] * cube(xsup[0]) + cdf[4] * cube(xsup[1]) +
         cdf[5] * cube(xsup[2]) + cdf[6] * cube(xsup[3]);
}

template <class Coefs, class Stations>
float Spline7(const Coefs& cdf, const Stations& xsup, float t) {
  return float(SommeSpline7(cdf, xsup, double(t)));
}

}  // namespace

void t_courbe_cubik::AssurerEquation() {
  if (f_equation_calcule) return;
  switch (f_mode) {
    case 0:
      CalculerCoefsSpline7();
      ConstruirePolyCustom();
      break;
    case 1:
      CalculerPolesSplinePolaire();
      break;
    case 2:
      ConstruireBezier4Elements();
      break;
    case 3:
      ConstruireBezier2Elements();
      break;
    case 4:
      ConstruirePolyHD();
      ConstruirePolyCustom();
      break;
    default:
      break;
  }
  f_equation_calcule = true;
}

float t_courbe_cubik::Creux_a(float t) {
  AssurerEquation();
  switch (f_mode) {
    case 0: {
      // Without custom points the correction is 0, added all the same (it turns −0 into 0).
      const double creux = Creux_a_Spline7(t);
      return float(f_polyCustomAjouteAdim ? creux + CorrectionCustom(t) : creux + 0.0);
    }
    case 1: return Creux_a_SplinePolaire(t);
    case 2:
    case 3: return f_bezier->Creux_at(t);
    case 4: return Creux_a_PolyHD(t);
    default: return 0;
  }
}

t_vect3 t_courbe_cubik::Point_a(float t) {
  if (f_CourbeParametree) {
    if (f_mode == 2 || f_mode == 3) {
      AssurerEquation();
      const t_vect2 p = f_bezier->coordonnees(t);
      return Creux_to_point(p[0], p[1]);
    }
    if (f_mode == 4) {
      AssurerEquation();
      return Point_a_PolyHD(t);
    }
  }
  // t_courbe::Point_a, without the extra call.
  return Creux_to_point(t, Creux_a(t));
}

void t_courbe_cubik::EchantillonnerPlan(int32_t p_n, std::vector<t_vect2>& p_points) {
  AssurerEquation();
  if (f_mode != 0) {
    t_courbe::EchantillonnerPlan(p_n, p_points);
    return;
  }
  // Widened copies: read once, and writing the points cannot be read as changing them.
  std::array<double, 7> cdf;
  std::array<double, 4> xsup;
  std::copy_n(f_cdf.begin(), cdf.size(), cdf.begin());
  std::copy_n(f_Xsup.begin(), xsup.size(), xsup.begin());
  const double x1 = f_point1[0], y1 = f_point1[1];
  const double dx = double(f_point2[0]) - x1, dy = double(f_point2[1]) - y1;
  const double vx = f_vectdir[0], vy = f_vectdir[1];
  p_points.resize(size_t(p_n) + 1);
  t_vect2* points = p_points.data();
  // Creux_a, then Creux_to_point's x and y.
  auto placer = [&](int32_t k, float t, double c) {
    const double tt = t;
    points[k] = {float(x1 + tt * dx + c * vx), float(y1 + tt * dy + c * vy)};
  };
  if (f_polyCustomAjouteAdim) {
    for (int32_t k = 0; k <= p_n; ++k) {
      const float t = StationEchantillon(k, p_n);
      placer(k, t, float(double(Spline7(cdf, xsup, t)) + CorrectionCustom(t)));
    }
    return;
  }
  // Without custom points the correction is 0, added all the same (−0 made 0); the sum
  // is a single already, with no rounding to take again. Nothing else is called in the
  // loop, so the shared stations stay as they are.
  const float* stations = StationsEchantillon(p_n).data();
  int32_t k = 0;
  for (; k < p_n; k += 2) {
    const t_paireDoublesCubik tt =
        __builtin_convertvector(t_paireSinglesCubik{stations[k], stations[k + 1]}, t_paireDoublesCubik);
    const t_paireSinglesCubik creux = __builtin_convertvector(SommeSpline7(cdf, xsup, tt), t_paireSinglesCubik);
    const t_paireDoublesCubik c = __builtin_convertvector(creux, t_paireDoublesCubik) + 0.0;
    const t_paireSinglesCubik x = __builtin_convertvector(x1 + tt * dx + c * vx, t_paireSinglesCubik);
    const t_paireSinglesCubik y = __builtin_convertvector(y1 + tt * dy + c * vy, t_paireSinglesCubik);
    points[k] = {x[0], y[0]};
    points[k + 1] = {x[1], y[1]};
  }
  if (k == p_n) placer(k, stations[k], double(Spline7(cdf, xsup, stations[k])) + 0.0);
}

// ---- Custom correction

void t_courbe_cubik::ConstruirePolyCustom() {
  f_polyCustomAjouteAdim.reset();
  const t_polygone_2d* pts = f_PtsControlCourbeCustomAjouteAdim.get();
  if (!pts) return;
  switch (f_TypeCourbeCustomAjouteAdim) {
    case 0:
      f_polyCustomAjouteAdim = t_polygone_2d::Copie(*pts);
      break;
    case 1:
    case 2: {
      // A spline needs two points to span anything; fewer make no correction.
      if (pts->Count() < 2) return;
      std::unique_ptr<t_Spline> spline;
      if (f_TypeCourbeCustomAjouteAdim == 1) spline = std::make_unique<T_NaturalSpline2d>(BT2_FREE);
      else spline = std::make_unique<T_Spolaire>();
      spline->RemplirAvec(*pts);
      f_polyCustomAjouteAdim = spline->PolyCourbe(kPointsCourbeCustom);
      break;
    }
    default:
      break;
  }
}

float t_courbe_cubik::CorrectionCustom(float t) const {
  const t_polygone_2d* g = f_polyCustomAjouteAdim.get();
  if (!g) return 0;
  const double g0 = g->Creux_a_vs_AxeX(0), g1 = g->Creux_a_vs_AxeX(1);
  return float(double(g->Creux_a_vs_AxeX(t)) - (g0 + double(t) * (g1 - g0)));
}

// ---- Mode 0: seven-coefficient spline

void t_courbe_cubik::CalculerCoefsSpline7() {
  coefs_profil_spline_7x7(f_Po, f_cdf, f_Xsup, f_Va, f_c1, f_c2, f_tav, f_tar);
}

float t_courbe_cubik::Creux_a_Spline7(float t) const { return Spline7(f_cdf, f_Xsup, t); }

// ---- Mode 1: polar spline through seven poles

void t_courbe_cubik::CalculerPolesSplinePolaire() {
  const float po = f_Po, va = f_Va;
  f_listePoles->vider();
  f_listePoles->ajouter({0, 0});
  f_listePoles->ajouter({po / 2 * f_PoTav / 3, va * f_c1 * f_tav / 4});
  f_listePoles->ajouter({po / 2, va * f_c1});
  f_listePoles->ajouter({po, va});
  f_listePoles->ajouter({1 - (1 - po) / 2, va * f_c2});
  f_listePoles->ajouter({1 - (1 - po) / 2 * f_PoTar / 3, va * f_c2 * f_tar / 4});
  f_listePoles->ajouter({1, 0});
  t_liste_reels xs, ys;
  for (int32_t i = 0; i < f_listePoles->Count(); ++i) {
    xs.Ajouter(f_listePoles->get_element(i)[0]);
    ys.Ajouter(f_listePoles->get_element(i)[1]);
  }
  f_ListeCoefs = CoeffsSplinePolaire(xs, ys, 0);
}

float t_courbe_cubik::Creux_a_SplinePolaire(float t) const {
  if (!f_ListeCoefs) return 0;
  t_liste_reels xs;
  for (int32_t i = 0; i < f_listePoles->Count(); ++i) xs.Ajouter(f_listePoles->get_element(i)[0]);
  return ValeurSplinePolaire(xs, *f_ListeCoefs, t);
}

// ---- Modes 2 and 3: Bézier chains

void t_courbe_cubik::ConstruireBezier2Elements() {
  const float po = f_Po, va = f_Va;
  f_bezier = std::make_unique<t_bezier>();
  for (int i = 0; i < 2; ++i) f_bezier->ajoute(std::make_unique<t_element_bezier>());
  t_bezier& b = *f_bezier;
  b.set_point_controle(0, {0, 0});
  b.set_point_controle(1, {1, 0});
  b.set_point_controle(10, {po, va});
  b.set_point_controle(3, {po * f_PoTav, va * f_tav});
  b.set_point_controle(4, {1 - (1 - po) * f_PoTar, va * f_tar});
  b.set_point_controle(16, {po - po * f_c1, va});
  b.set_point_controle(17, {po + (1 - po) * f_c2, va});
}

void t_courbe_cubik::ConstruireBezier4Elements() {
  const float po = f_Po, va = f_Va;
  f_bezier = std::make_unique<t_bezier>();
  for (int i = 0; i < 4; ++i) f_bezier->ajoute(std::make_unique<t_element_bezier>());
  t_bezier& b = *f_bezier;
  const t_vect2 R{po / 2, va * f_c1};
  const t_vect2 D{po, va};
  const t_vect2 B{1 - (1 - po) / 2, va * f_c2};
  b.set_point_controle(0, {0, 0});
  b.set_point_controle(1, {1, 0});
  b.set_point_controle(10, R);
  b.set_point_controle(20, D);
  b.set_point_controle(30, B);
  b.set_point_controle(3, {po / 2 * f_PoTav / 3, va * f_c1 * f_tav / 3});
  b.set_point_controle(4, {1 - (1 - po) / 2 * f_PoTar / 3, va * f_c2 * f_tar / 3});
  b.set_point_controle(26, {float(po - po / kDiviseurPoignee), va});
  b.set_point_controle(27, {float(po + (1 - po) / kDiviseurPoignee), va});

  // Front shape point: the handles lean between the way to the depth and the way back.
  {
    const float theta = std::atan((va - va * f_c1) / (po / 2));
    const t_vect2 S = b.Polygone_precis().PointaPos(float(po / 2 - po / kDiviseurEchantillon), true);
    const t_vect2 w = DirectionPoignee(R, D, S, theta);
    const double l = po / kDiviseurPoignee * kAllongementPoignee;
    const t_vect2 h17 = Plus(R, w, l);
    b.set_point_controle(17, h17);
    b.set_point_controle(16, Plus(R, {h17[0] - R[0], h17[1] - R[1]}, -kRapportPoigneeOpposee));
  }
  // Back shape point, mirrored.
  {
    const float theta = -std::atan((va - va * f_c2) / ((1 - po) / 2));
    const t_vect2 S =
        b.Polygone_precis().PointaPos(float(1 - (1 - po) / 2 + (1 - po) / kDiviseurEchantillon), true);
    const t_vect2 w = DirectionPoignee(B, D, S, theta);
    const double l = (1 - po) / kDiviseurPoignee * kAllongementPoignee;
    b.set_point_controle(36, Plus(B, w, l));
    b.set_point_controle(37, Plus(B, w, -kRapportPoigneeOpposee * l));
  }
}

// ---- Mode 4: clamped piecewise cubic

void t_courbe_cubik::ConstruirePolyHD() {
  f_CoefsCubikMorceauXY = std::make_unique<t_liste_vect2>();
  f_PosT = std::make_unique<t_liste_reels>();
  f_polyHD = std::make_unique<t_polygone_2d>();
  f_polyHD_LDev = 0;

  t_liste_vect2 points;
  for (int32_t id : {kIdPointDebut, kIdFormeAvant, kIdPointCreux, kIdFormeArriere, kIdPointFin})
    points.ajouter(get_point_controle_adim(id));
  const t_vect2 debut = get_point_controle_adim(kIdPointDebut), fin = get_point_controle_adim(kIdPointFin);
  const t_vect2 tav = get_point_controle_adim(kIdTangenteAvant), tar = get_point_controle_adim(kIdTangenteArriere);
  t_vect2 tgtDebut, tgtFin;
  vecteur_2pts_2d(debut, tav, tgtDebut);
  vecteur_2pts_2d(tar, fin, tgtFin);
  InterpolationCubiqueParMorceaux(points, tgtDebut, tgtFin, *f_CoefsCubikMorceauXY, *f_PosT);

  const int32_t nbMorceaux = f_CoefsCubikMorceauXY->Count() / 4;
  if (nbMorceaux < 1) return;
  int32_t i = 0;
  for (int32_t k = 0; k < kPointsPolyHD; ++k) {
    const double u = double(k) / (kPointsPolyHD - 1);
    while (i < nbMorceaux - 1 && u > f_PosT->GET_valeur(i + 1)) ++i;
    t_vect2 p;
    for (size_t c = 0; c < 2; ++c) {
      double v = f_CoefsCubikMorceauXY->get_element(4 * i + 3)[c];
      for (int32_t d = 2; d >= 0; --d) v = v * u + f_CoefsCubikMorceauXY->get_element(4 * i + d)[c];
      p[c] = float(v);
    }
    f_polyHD->ajouter(p);
  }
  f_polyHD_LDev = f_polyHD->longueur_dev();
}

float t_courbe_cubik::Creux_a_PolyHD(float t) const {
  const t_polygone_2d* poly = f_polyHD.get();
  if (!poly || poly->Count() < 2) return CorrectionCustom(t);
  const int32_t n = poly->Count();
  int32_t i = n - 2;
  for (int32_t k = 0; k < n - 1; ++k)
    if (poly->get_element(k + 1)[0] >= t) {
      i = k;
      break;
    }
  const t_vect2 a = poly->get_element(i), b = poly->get_element(i + 1);
  const double dx = double(b[0]) - a[0];
  // A segment standing upright has no slope to follow: its end height stands.
  const double y = dx != 0 ? a[1] + (double(t) - a[0]) * (double(b[1]) - a[1]) / dx : double(b[1]);
  return float(y + CorrectionCustom(t));
}

t_vect3 t_courbe_cubik::Point_a_PolyHD(float t) {
  const t_polygone_2d* poly = f_polyHD.get();
  if (!poly || poly->Count() < 2) return Creux_to_point(t, CorrectionCustom(t));
  const t_vect2 p = poly->PointaRel(t, f_polyHD_LDev, false);
  double creux = p[1];
  if (f_polyCustomAjouteAdim) {
    const t_vect2 premier = poly->premier(), dernier = poly->dernier();
    const double cx = double(dernier[0]) - premier[0], cy = double(dernier[1]) - premier[1];
    const double lc = std::sqrt(cx * cx + cy * cy);
    const double s =
        lc < kCordePolyHDNulle ? 0 : ((double(p[0]) - premier[0]) * cx + (double(p[1]) - premier[1]) * cy) / lc / lc;
    creux += CorrectionCustom(float(s));
  }
  return Creux_to_point(p[0], float(creux));
}
