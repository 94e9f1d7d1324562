// The plane spline base, the polar spline, the spline list and the polar spline routines.

#include "geometry/unit_spline.h"

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_matrice.h"

namespace {

// Chords summed for the developed length.
constexpr int32_t kNbCordesLDev = 30;
// Stations of the precise profile values, and the default sampling of the others.
constexpr int32_t kNbStationsProfil = 1000;
constexpr int32_t kPrecisionProfilDefaut = 100;
// Below this camber the front and back values are 0.
constexpr float kCreuxNulSpline = 1e-8f;
// Parameter steps of the end tangents of the profile values.
constexpr float kPasTangenteDebut = 0.001f;
constexpr float kPasTangenteFin = 0.999f;
constexpr double kDegresParRadianSpline = 57.29577951308232;
// Points the DXF output samples.
constexpr int32_t kNbPointsDXF = 100;
// A squared distance below this gives no kernel term (the kernel vanishes at 0 anyway).
constexpr double kDistanceCarreeNulle = 1e-10;

// k / n as the single the sampling evaluates at.
float StationSpline(int32_t k, int32_t n) { return float(double(k) / double(n)); }

// The polar spline kernel of a squared distance: c ln c.
double Noyau(double c) { return c < kDistanceCarreeNulle ? 0.0 : c * std::log(c); }

}  // namespace

// ---- t_Spline

float t_Spline::GetLc() const {
  const int32_t n = nbPoles();
  // Also covers the −1 that nbPoles gives when there is no pole list.
  if (n < 1) return 0;
  return distance_2d(ListePoints(0), ListePoints(n - 1));
}

float t_Spline::GetLDev() {
  if (!EstOk()) return 0;
  t_vect2 precedent = nbPoles() < 1 ? t_vect2{0, 0} : ListePoints(0);
  float somme = 0;
  // Stations run from 1/30 to exactly 1; the first chord starts from the first pole.
  for (int32_t i = 1; i <= kNbCordesLDev; ++i) {
    const t_vect2 point = SplinePoint_a(StationSpline(i, kNbCordesLDev));
    somme += distance_2d(precedent, point);
    precedent = point;
  }
  return somme;
}

std::unique_ptr<t_polygone_2d> t_Spline::PolyCourbe(int32_t p_nbPoints) {
  auto poly = std::make_unique<t_polygone_2d>();
  FillPolyCourbe(p_nbPoints, *poly);
  return poly;
}

void t_Spline::FillPolyCourbe(int32_t p_nbPoints, t_liste_vect2& p_poly) {
  p_poly.vider();
  // A single point has no interval, and the general formula would divide by 0. A count of 0 or
  // less leaves the list empty.
  if (p_nbPoints == 1) {
    p_poly.Ajouter(SplinePoint_a(0));
    return;
  }
  // Both ends are included, so the step is 1/(count − 1): five points sit at 0, 0.25, 0.5, 0.75
  // and 1.
  for (int32_t k = 0; k < p_nbPoints; ++k) p_poly.Ajouter(SplinePoint_a(StationSpline(k, p_nbPoints - 1)));
}

bool t_Spline::SortirValeur(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back, float& pv_EntryDeg,
                            float& pv_ExitDeg, float& pv_camber50, int32_t p_precisionSpline) {
  // p is a number of intervals, so p + 1 points are sampled: 0 or a negative precision falls back
  // to 100 and gives 101 points.
  const int32_t p = p_precisionSpline <= 0 ? kPrecisionProfilDefaut : p_precisionSpline;
  t_polygone_2d poly;
  for (int32_t k = 0; k <= p; ++k) poly.Ajouter(SplinePoint_a(StationSpline(k, p)));
  poly.SortirValeurPrecise(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg, pv_camber50, 0);
  return true;
}

// Searches 1001 stations for the largest camber in absolute value, then takes the other values
// relative to it. Without a valid spline it returns false and leaves the outputs untouched.
bool t_Spline::SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                                   float& pv_Entry, float& pv_Exit, float& pv_camber50) {
  if (!EstOk()) return false;
  // Starts below any absolute value, so the first station is accepted even on a flat profile and
  // the camber and draft get set. The strict comparison keeps the earliest of equal maxima.
  float creuxMax = -1;
  for (int32_t k = 0; k <= kNbStationsProfil; ++k) {
    const float t = StationSpline(k, kNbStationsProfil);
    const float c = SplineCreux_a_t(t);
    if (std::fabs(c) > creuxMax) {
      creuxMax = std::fabs(c);
      pv_Camber = c;
      pv_Draft = t;
    }
  }
  // Front and back are ratios to the camber, so a flat profile must not reach the divisions.
  if (std::fabs(pv_Camber) < kCreuxNulSpline) {
    pv_Front = 0;
    pv_Back = 0;
  } else {
    // Front is taken halfway from the start to the draft, back halfway from the draft to the end:
    // with a draft of 0.4, at 0.2 and 0.7.
    pv_Front = SplineCreux_a_t(pv_Draft / 2) / pv_Camber;
    pv_Back = SplineCreux_a_t(pv_Draft + (1 - pv_Draft) / 2) / pv_Camber;
  }
  // Dividing the angles by this ±1 gives a profile and its mirror image the same entry and exit
  // values.
  const float s = SigneReel(pv_Camber);
  const t_vect2 p0 = SplinePoint_a(0);
  const t_vect2 p1 = SplinePoint_a(1);
  // The end tangents are approximated by short secants, from each end to a point 0.001 of the
  // parameter inside.
  const t_vect2 pDebut = SplinePoint_a(kPasTangenteDebut);
  const t_vect2 pFin = SplinePoint_a(kPasTangenteFin);
  t_vect2 corde, versP0, tangenteDebut, tangenteFin;
  vecteur_2pts_2d(p0, p1, corde);
  vecteur_2pts_2d(p1, p0, versP0);
  vecteur_2pts_2d(p0, pDebut, tangenteDebut);
  vecteur_2pts_2d(p1, pFin, tangenteFin);
  pv_Entry = float(angle_signe_vecteurs_2d(corde, tangenteDebut) * kDegresParRadianSpline / s);
  // The arguments run from tangent to chord, the reverse of the entry angle, because both vectors
  // start at the far end. A symmetric arch thus gets the same sign at both ends.
  pv_Exit = float(angle_signe_vecteurs_2d(tangenteFin, versP0) * kDegresParRadianSpline / s);
  pv_camber50 = SplineCreux_a_t(0.5f);
  return true;
}

void t_Spline::EcrireDansFichierDXF(const std::string& p_nomFichier) {
  PolyCourbe(kNbPointsDXF)->EcrireDansFichierDXF(p_nomFichier, false);
}

// ---- T_Spolaire

std::unique_ptr<T_Spolaire> T_Spolaire::copie(const T_Spolaire& p_source) {
  auto spline = std::make_unique<T_Spolaire>();
  spline->TransfererFrom(p_source);
  return spline;
}

float T_Spolaire::GetLc() const { return distance_2d(f_PDebut, f_PFin); }

bool T_Spolaire::EstOk() const { return f_listePoles && f_listePoles->Count() > 0; }

// Stores the points as poles in a frame tied to the chord: x is the fraction along it, y the
// offset divided by its length. A point halfway along, offset by a quarter of the length, gets x =
// 0.5 and a y of 0.25 in magnitude.
void T_Spolaire::RemplirAvec(const t_liste_vect2& p_listePoints) {
  const int32_t n = p_listePoints.Count();
  if (n == 0) {
    vider();
    return;
  }
  // The old coefficients no longer match the poles; the next evaluation solves again.
  f_equation_calcule = false;
  f_PDebut = p_listePoints.premier();
  f_PFin = p_listePoints.dernier();
  t_vect2 corde, u, v;
  vecteur_2pts_2d(f_PDebut, f_PFin, corde);
  // Taken from the whole chord rather than from the unit vector u, so multiplying it by a camber
  // given as a fraction of the chord restores a distance.
  perpendiculaire_2d(corde, true, f_vectDir);
  const float longueur = norme_2d(corde);
  vecteur_unitaire_2pts_2d(f_PDebut, f_PFin, u);
  perpendiculaire_2d(u, true, v);

  if (f_listePoles) f_listePoles->vider();
  else f_listePoles = std::make_unique<t_liste_vect2>();
  f_listePoles->Ajouter({0, 0});
  // Inner points only; the ends are (0, 0) and (1, 0) by construction. With one or two points the
  // loop does not run.
  for (int32_t i = 1; i <= n - 2; ++i)
    f_listePoles->Ajouter(ProjeterDansRepereCorde(p_listePoints.get_element(i), u, v, longueur));
  if (n >= 2) f_listePoles->Ajouter({1, 0});
}

// Adds the camber along f_vectDir to the point at fraction p_t of the chord.
t_vect2 T_Spolaire::SplinePoint_a(float p_t) {
  const float creux = SplineCreux_a(p_t);
  t_vect2 point;
  for (size_t c = 0; c < 2; ++c) point[c] = creux * f_vectDir[c] + f_PDebut[c] + p_t * (f_PFin[c] - f_PDebut[c]);
  // Scales and shifts only y, after the point is complete: y = 2 with factor 3 and offset 1 gives
  // 7. ListePoints returns the poles without this adjustment.
  point[1] = point[1] * f_Fact0ffsetPoint_a[0] + f_Fact0ffsetPoint_a[1];
  return point;
}

// The coefficient list may remain, but EvaluerCreux checks for poles first and returns 0.
void T_Spolaire::vider() {
  f_listePoles.reset();
  f_equation_calcule = false;
}

t_vect2 T_Spolaire::ListePoints(int32_t idPoint) const {
  if (!f_listePoles) return {0, 0};
  return PoleVersPoint(f_listePoles->get_element(idPoint));
}

int32_t T_Spolaire::nbPoles() const { return f_listePoles ? f_listePoles->Count() : -1; }

std::unique_ptr<t_Spline> T_Spolaire::GetCopie() const { return copie(*this); }

float T_Spolaire::SplineCreux_a_t(float p_t) { return SplineCreux_a(p_t); }

void T_Spolaire::TransfererFrom(const t_Spline& p_source) {
  const auto* source = dynamic_cast<const T_Spolaire*>(&p_source);
  if (!source || source == this) return;
  f_PDebut = source->f_PDebut;
  f_PFin = source->f_PFin;
  f_vectDir = source->f_vectDir;
  f_modeAutoScale = source->f_modeAutoScale;
  f_modeAutoScaleValue = source->f_modeAutoScaleValue;
  f_RhoSpline = source->f_RhoSpline;
  f_Fact0ffsetPoint_a = source->f_Fact0ffsetPoint_a;
  if (source->f_listePoles) {
    if (!f_listePoles) f_listePoles = std::make_unique<t_liste_vect2>();
    f_listePoles->transfererFrom(*source->f_listePoles);
  } else {
    f_listePoles.reset();
  }
  if (source->f_ListeCoefs) {
    if (!f_ListeCoefs) f_ListeCoefs = std::make_unique<t_liste_reels>();
    f_ListeCoefs->transfererFrom(*source->f_ListeCoefs);
  } else {
    f_ListeCoefs.reset();
  }
  // Copied together with the coefficients and poles it describes, so a solved source gives a copy
  // that needs no new solve.
  f_equation_calcule = source->f_equation_calcule;
}

// Solves on the first evaluation and reuses the coefficients afterwards, so every change to the
// poles or to f_RhoSpline must clear the flag. It is set even when there was no pole to solve for;
// RemplirAvec clears it again.
float T_Spolaire::SplineCreux_a(float p_t) {
  if (!f_equation_calcule) {
    CalculerCoefficients();
    f_equation_calcule = true;
  }
  return EvaluerCreux(p_t);
}

void T_Spolaire::SetRhoSpline(float p_valeur) {
  // The value sits on the diagonal of the system, so the coefficients have to be recomputed.
  f_RhoSpline = p_valeur;
  f_equation_calcule = false;
}

void T_Spolaire::SetModeAutoScale(bool p_valeur) {
  f_modeAutoScale = p_valeur;
  f_equation_calcule = false;
}

void T_Spolaire::CalculerCoefficients() {
  if (!EstOk()) return;
  t_liste_reels xs, ys;
  for (const t_vect2& pole : f_listePoles->Items()) {
    xs.Ajouter(pole[0]);
    ys.Ajouter(pole[1]);
  }
  f_ListeCoefs = CoeffsSplinePolaire(xs, ys, f_RhoSpline);
}

// x is a fraction of the chord. The abscissas are listed in pole order, as when solving, because
// coefficient i belongs to pole i.
float T_Spolaire::EvaluerCreux(float x) const {
  if (!EstOk() || !f_ListeCoefs) return 0;
  t_liste_reels xs;
  for (const t_vect2& pole : f_listePoles->Items()) xs.Ajouter(pole[0]);
  return ValeurSplinePolaire(xs, *f_ListeCoefs, x);
}

// The reverse of ProjeterDansRepereCorde: both pole coordinates are fractions of the chord length,
// so they multiply the unnormalised chord and its perpendicular.
t_vect2 T_Spolaire::PoleVersPoint(const t_vect2& p_pole) const {
  t_vect2 corde, normale;
  vecteur_2pts_2d(f_PDebut, f_PFin, corde);
  perpendiculaire_2d(corde, true, normale);
  return {f_PDebut[0] + p_pole[0] * corde[0] + p_pole[1] * normale[0],
          f_PDebut[1] + p_pole[0] * corde[1] + p_pole[1] * normale[1]};
}

t_vect2 T_Spolaire::ProjeterDansRepereCorde(const t_vect2& p_point, const t_vect2& p_u, const t_vect2& p_v,
                                            float p_longueur) const {
  t_vect2 d;
  vecteur_2pts_2d(f_PDebut, p_point, d);
  t_vect2 pole{produit_scalaire_2d(d, p_u), produit_scalaire_2d(d, p_v)};
  // When the first and last points coincide there is no length to divide by, and the projections
  // are kept as they are.
  if (p_longueur > 0) {
    pole[0] /= p_longueur;
    pole[1] /= p_longueur;
  }
  return pole;
}

// ---- T_ListeSpline

void T_ListeSpline::set_element(int32_t p_indice, std::unique_ptr<t_Spline> p_valeur) {
  // An index at or past the end appends and does not pad: index 7 in a list of 2 becomes element
  // 2. A negative index goes on to checkIndex.
  if (p_indice >= Count()) {
    add(std::move(p_valeur));
    return;
  }
  checkIndex(p_indice);
  // The spline that was at this index is freed by the assignment.
  f_items[size_t(p_indice)] = std::move(p_valeur);
}

void T_ListeSpline::SupprimeElement(int32_t p_indice) {
  if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
}

// Ownership passes to the caller through the swap, and the list is left empty with no spline
// destroyed.
std::vector<std::unique_ptr<t_Spline>> T_ListeSpline::ViderSansDetruire() {
  std::vector<std::unique_ptr<t_Spline>> splines;
  splines.swap(f_items);
  return splines;
}

// ---- Polar spline routines

std::unique_ptr<t_liste_reels> CoeffsSplinePolaire(const t_liste_reels& xs, const t_liste_reels& ys,
                                                   float p_valeur) {
  // The unknowns are n kernel weights, then a constant at index n and a slope at n + 1. Row i
  // states that the curve takes the value ys[i] at xs[i]; the last two rows make the weights, and
  // the weights times their abscissas, sum to 0.
  const int32_t n = xs.Count();
  t_matrice M;
  M.remplir(n + 2, n + 2, 0);
  t_liste_reels second;
  for (int32_t i = 0; i < n; ++i) {
    const double xi = xs.GET_valeur(i);
    // With 0 here the curve passes through the poles; another value lets it miss pole i by that
    // value times the pole's weight.
    M.SET_valeur(i, i, p_valeur);
    for (int32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const double d = xi - xs.GET_valeur(j);
      const float phi = float(Noyau(d * d));
      // Two abscissas 0.5 apart give 0.25 × ln 0.25, about −0.347. The term depends only on the
      // distance, so the matrix is symmetric.
      M.SET_valeur(i, j, phi);
      M.SET_valeur(j, i, phi);
    }
    M.SET_valeur(i, n, 1);
    M.SET_valeur(n, i, 1);
    M.SET_valeur(i, n + 1, float(xi));
    M.SET_valeur(n + 1, i, float(xi));
    second.Ajouter(ys.GET_valeur(i));
  }
  second.Ajouter(0);
  second.Ajouter(0);
  uint8_t erreur = 0;
  std::unique_ptr<t_matrice> inverse = M.InverserMatrice(erreur);
  // A singular system ends with all coefficients at 0 and therefore a flat curve. A single pole
  // leads to one, and so do two poles at the same x when p_valeur is 0.
  if (erreur != 0) inverse->Set_matrice_nulle();
  return inverse->Mul_Vecteur(second);
}

// The coefs must come from CoeffsSplinePolaire with the same xs, since the constant and the slope
// are found at n and n + 1. The sum is kept in double because the terms can largely cancel.
float ValeurSplinePolaire(const t_liste_reels& xs, const t_liste_reels& coefs, float x) {
  const int32_t n = xs.Count();
  double valeur = double(coefs.GET_valeur(n + 1)) * x + coefs.GET_valeur(n);
  for (int32_t i = 0; i < n; ++i) {
    const double d = double(xs.GET_valeur(i)) - x;
    const double c = d * d;
    // Skips poles within about 0.00001 of x, where the logarithm runs towards minus infinity and 0
    // × ln 0 would give NaN.
    if (c > kDistanceCarreeNulle) valeur += coefs.GET_valeur(i) * c * std::log(c);
  }
  return float(valeur);
}

// Returns 1 or −1 and never 0, since SortirValeurPrecise divides by it: −0.02 gives −1, and values
// within 1e-10 of zero count as positive.
float SigneReel(float x) {
  if (std::fabs(x) < 1e-10f) return 1;
  return x / std::fabs(x);
}
