// The curve model: construction, the slots' base bodies, the end points, the chord,
// the sampled polylines, points along the curve, the largest depth and the Gauss mesh.

#include "geometry/ke_courbe.h"

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "platform/exceptions.h"

namespace {

// Point_a_pos on a curve its end plane misses: positions from here on give Point2.
constexpr float kPosFinCourbe = 0.99999f;
// The last mesh segment prolongs the one before it by this fraction.
constexpr float kProlongementMaillage = 0.1f;

// A cached value of the curve, computed first by p_calculer when stale or absent.
template <class T>
T& valeurAJour(t_courbe& p_courbe, const bool& p_ok, const std::unique_ptr<T>& p_valeur,
               void (t_courbe::*p_calculer)()) {
  // The pointer is tested as well as the flag, because the return dereferences it. A p_calculer
  // passed here must therefore leave p_valeur filled as well as set its flag.
  if (!p_ok || !p_valeur) (p_courbe.*p_calculer)();
  return *p_valeur;
}

}  // namespace

// p_vecDir is stored as given and is not checked against the chord. Nothing is sampled here: the
// first getter that needs a cache builds it.
t_courbe::t_courbe(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : f_point1(p_pt1), f_point2(p_pt2), f_vectdir(p_vecDir) {}

t_courbe::~t_courbe() = default;

// Since this is declared noreturn, the slots below that return a value can consist of this call
// alone, without a return statement.
void t_courbe::AbstractSlot() const { throw EAbstractError(SAbstractError); }

// ---- Slots

void t_courbe::copie(const t_courbe& p_source) {
  // This call empties the caches, so the two fields after it can be assigned directly. A sampling
  // placed between these lines would cache points at the old precision.
  set_p1p2vectDir(p_source.f_point1, p_source.f_point2, p_source.f_vectdir);
  f_CourbeParametree = p_source.f_CourbeParametree;
  f_precisionCourbe = p_source.f_precisionCourbe;
}

t_type_courbe t_courbe::GetType_courbe() const { AbstractSlot(); }
void t_courbe::set_point_controle(int32_t, const t_vect2&) { AbstractSlot(); }
void t_courbe::get_point_controle_valide(int32_t, bool&, t_vect2&) { AbstractSlot(); }
void t_courbe::set_point_controle_adim(int32_t, const t_vect2&) { AbstractSlot(); }
t_vect2 t_courbe::get_point_controle_adim(int32_t) { AbstractSlot(); }
// The kind queries from here to SetoptionCourbe give neutral answers instead of raising, so any
// curve can be asked about them.
bool t_courbe::GetIsPolyline() const { return false; }
void t_courbe::SetIsPolyline(bool) {}
int32_t t_courbe::GetNbPointsControle() const { return 0; }
uint8_t t_courbe::GetoptionCourbe() const { return 0; }
void t_courbe::SetoptionCourbe(uint8_t) {}
void t_courbe::ecrire_sur_disque(TStream&) const { AbstractSlot(); }
void t_courbe::ecrire_sur_stream(TStream&, const t_chaine8&, t_ReelTypeEnum) const { AbstractSlot(); }
std::unique_ptr<t_courbe> t_courbe::get_copy() const { AbstractSlot(); }
float t_courbe::Creux_a(float) { AbstractSlot(); }
bool t_courbe::suppression_point(int32_t) { AbstractSlot(); }
int32_t t_courbe::diviser(float) { AbstractSlot(); }
void t_courbe::etirer(const t_vect3&, const t_vect3&) { AbstractSlot(); }
void t_courbe::inverser() { AbstractSlot(); }

float t_courbe::FacteurEtirement(const t_vect3& p_point1, const t_vect3& p_point2) {
  // Must run before the ends move, because GetLc measures the current chord, which must not be
  // zero. With a chord of 2 and new points 3 apart, the factor is 1.5.
  return float(double(distance_3d(p_point1, p_point2)) / GetLc());
}

void t_courbe::PlacerExtremitesEtirees(const t_vect3& p_point1, const t_vect3& p_point2,
                                       float p_facteur) {
  t_vect3 v;
  multiplier_3d(f_vectdir, v, p_facteur);
  Setvectdir(v);
  // Compares the new direction with the current chord in x and y only, and has to come before the
  // setters overwrite f_point1 and f_point2. With a chord from (0, 0) to (2, 0) and new points (5,
  // 0) and (1, 0), dot is -4 · 2 = -8, so the curve runs from (1, 0) to (5, 0). A dot of 0 keeps
  // the order given.
  const double dot = (double(p_point2[0]) - p_point1[0]) * (double(f_point2[0]) - f_point1[0]) +
                     (double(p_point2[1]) - p_point1[1]) * (double(f_point2[1]) - f_point1[1]);
  if (dot < 0) {
    SetPoint1(p_point2);
    SetPoint2(p_point1);
  } else {
    SetPoint1(p_point1);
    SetPoint2(p_point2);
  }
}
void t_courbe::InsererPoint(const t_vect2&, int32_t) {}

void t_courbe::invalider_courbe() {
  // Each cache loses both its object and its flag. f_lc and f_VectCordeAdim keep their old
  // numbers, so they must be read through their getters, which test f_lc_ok.
  f_Polygone3d.reset();
  f_Polygone3d_ok = false;
  f_Polygone2d.reset();
  f_Polygone2d_ok = false;
  f_Polygone2d_adim.reset();
  f_Polygone2d_adim_ok = false;
  f_Polygone3dHD.reset();
  f_Polygone3dHD_ok = false;
  f_Maillage_Gauss.reset();
  f_Maillage_Gauss_ok = false;
  f_lc_ok = false;
  f_equation_calcule = false;
}

// The depth comes from the kind's own Creux_a. A kind without a depth law has to override Point_a,
// or every sampling raises EAbstractError.
t_vect3 t_courbe::Point_a(float t) { return Creux_to_point(t, Creux_a(t)); }

void t_courbe::glDessinerPoints_vuePlan(const t_mat44&, int32_t, t_dessin, int32_t) { AbstractSlot(); }
void t_courbe::glDessinerPoints_vuePlan_adim(int32_t, t_dessin, int32_t) { AbstractSlot(); }

// The setter returns early on an equal value, so a kind that also copies shape values cannot count
// on this call to invalidate its caches.
void t_courbe::recopierValeurs(const t_courbe& p_courbe) { SetCourbeParametree(p_courbe.f_CourbeParametree); }

bool t_courbe::IsIdPointControleValide(int32_t) const { return false; }
void t_courbe::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t, int32_t&, bool) { AbstractSlot(); }
void t_courbe::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t, int32_t&) { AbstractSlot(); }
void t_courbe::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t, t_liste_indice&) { AbstractSlot(); }
int32_t t_courbe::GetNbPtsControlGlobal() const { AbstractSlot(); }
void t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice&) {}

// ---- Properties

float t_courbe::GetLc() {
  if (!f_lc_ok) calculer_corde();
  return f_lc;
}

t_vect3 t_courbe::GetVectCordeAdim() {
  if (!f_lc_ok) calculer_corde();
  return f_VectCordeAdim;
}

void t_courbe::SetPoint1(const t_vect3& p_valeur) {
  f_point1 = p_valeur;
  invalider_courbe();
}

void t_courbe::SetPoint2(const t_vect3& p_valeur) {
  f_point2 = p_valeur;
  invalider_courbe();
}

void t_courbe::Setvectdir(const t_vect3& p_valeur) {
  f_vectdir = p_valeur;
  invalider_courbe();
}

void t_courbe::SetprecisionCourbe(int32_t p_valeur) {
  f_precisionCourbe = p_valeur;
  invalider_courbe();
}

void t_courbe::SetCourbeParametree(bool p_valeur) {
  // With an unchanged value the caches survive, and so do references already handed out by the
  // polyline getters.
  if (p_valeur == f_CourbeParametree) return;
  f_CourbeParametree = p_valeur;
  invalider_courbe();
}

t_polygone_3d& t_courbe::Polygone3d() {
  return valeurAJour(*this, f_Polygone3d_ok, f_Polygone3d, &t_courbe::calculer_polygone3d);
}

t_polygone_2d& t_courbe::Polygone2d() {
  return valeurAJour(*this, f_Polygone2d_ok, f_Polygone2d, &t_courbe::calculer_polygone2d);
}

t_polygone_2d& t_courbe::Polygone2d_adim() {
  // Handled apart from valeurAJour because the calculation takes a destination and a precision, so
  // it does not fit the pointer type expected there.
  if (!f_Polygone2d_adim_ok || !f_Polygone2d_adim) {
    auto poly = std::make_unique<t_polygone_2d>();
    calculer_polygone2d_adim(*poly, f_precisionCourbe);
    f_Polygone2d_adim = std::move(poly);
    f_Polygone2d_adim_ok = true;
  }
  return *f_Polygone2d_adim;
}

t_polygone_3d& t_courbe::Polygone3dHD() {
  return valeurAJour(*this, f_Polygone3dHD_ok, f_Polygone3dHD, &t_courbe::calculer_polygone3dHD);
}

t_liste_segments& t_courbe::GetMaillage_Gauss() {
  return valeurAJour(*this, f_Maillage_Gauss_ok, f_Maillage_Gauss, &t_courbe::calculer_Maillage_Gauss);
}

// ---- Caches

void t_courbe::calculer_corde() {
  t_vect3 corde;
  vecteur_2pts_3d(f_point1, f_point2, corde);
  // normer_3d returns the length and leaves the unit vector in corde, so one call supplies both
  // cached values.
  f_lc = normer_3d(corde);
  f_VectCordeAdim = corde;
  f_lc_ok = true;
}

namespace {

// Point_a at n + 1 chord positions; nothing below one interval.
template <class Add>
void Echantillonner(int32_t n, Add add) {
  // Also keeps StationEchantillon from dividing by zero. With n = 4 the stations are 0, 0.25, 0.5,
  // 0.75 and 1: five points for four intervals.
  if (n < 1) return;
  for (int32_t k = 0; k <= n; ++k) add(t_courbe::StationEchantillon(k, n));
}

}  // namespace

void t_courbe::calculer_polygone3d() {
  auto poly = std::make_unique<t_polygone_3d>();
  Echantillonner(f_precisionCourbe, [&](float t) { poly->ajouter(Point_a(t)); });
  // Stored only once complete: if Point_a throws during sampling, the cached pointer and its flag
  // stay as they were.
  f_Polygone3d = std::move(poly);
  f_Polygone3d_ok = true;
}

void t_courbe::calculer_polygone3dHD() {
  auto poly = std::make_unique<t_polygone_3d>();
  // 10·precisionCourbe, kept within the integers for absurd precisions.
  const int64_t n = int64_t(f_precisionCourbe) * 10;
  Echantillonner(n > INT32_MAX ? INT32_MAX : int32_t(n), [&](float t) { poly->ajouter(Point_a(t)); });
  f_Polygone3dHD = std::move(poly);
  f_Polygone3dHD_ok = true;
}

void t_courbe::calculer_polygone2d() {
  auto poly = std::make_unique<t_polygone_2d>();
  // Laid out in one buffer handed over whole, the polygon told once: profiles are sampled
  // by the hundred.
  std::vector<t_vect2> points;
  // EchantillonnerPlan needs at least one interval. Below that the polygon stays empty but is
  // still marked valid, so it is not recomputed on each access.
  if (f_precisionCourbe >= 1) EchantillonnerPlan(f_precisionCourbe, points);
  poly->AssignValues(std::move(points));
  f_Polygone2d = std::move(poly);
  f_Polygone2d_ok = true;
}

const std::vector<float>& t_courbe::StationsEchantillon(int32_t p_n) {
  thread_local std::vector<float> stations;
  thread_local int32_t nStations = 0;
  // Only one table is kept per thread, so alternating between two precisions recomputes it every
  // time and overwrites the values behind the earlier reference.
  if (p_n != nStations || stations.empty()) {
    stations.resize(size_t(p_n) + 1);
    for (int32_t k = 0; k <= p_n; ++k) stations[size_t(k)] = StationEchantillon(k, p_n);
    nStations = p_n;
  }
  return stations;
}

void t_courbe::EchantillonnerPlan(int32_t p_n, std::vector<t_vect2>& p_points) {
  p_points.resize(size_t(p_n) + 1);
  for (int32_t k = 0; k <= p_n; ++k) {
    const t_vect3 p = Point_a(StationEchantillon(k, p_n));
    p_points[size_t(k)] = {p[0], p[1]};
  }
}

void t_courbe::calculer_polygone2d_adim(t_polygone_2d& p_dest, int32_t p_precision) {
  p_dest.vider();
  Echantillonner(p_precision, [&](float t) { p_dest.ajouter({t, Creux_a(t)}); });
}

void t_courbe::calculer_Maillage_Gauss() {
  // Stations dense near both ends, the first one past 1 included, then scaled to end at 1.
  std::vector<float> stations{0.0f};
  float t = 0;
  // Ends only when the steps from loi_profil_pic carry t past 1; a t of exactly 1 still takes
  // another step. At least two stations result, so the mesh has at least one segment.
  while (!(t > 1)) {
    t = t + loi_profil_pic(t);
    stations.push_back(t);
  }
  const float derniere = stations.back();
  // Stations 0, 0.5 and 1.25 become 0, 0.4 and 1. The last is divided by itself, so it is exactly
  // 1.
  for (float& s : stations) s = float(double(s) / derniere);

  auto maillage = std::make_unique<t_liste_segments>();
  t_vect2 pt1{stations[0], Creux_a(stations[0])};
  // Each segment starts where the previous one ended, so Creux_a is evaluated once per station and
  // the mesh has no gaps.
  for (size_t k = 1; k < stations.size(); ++k) {
    t_Segment s;
    s.Pt1 = pt1;
    s.Pt2 = {stations[k], Creux_a(stations[k])};
    milieu_2d(s.Pt1, s.Pt2, s.milieu);
    s.Longueur = distance_2d(s.Pt1, s.Pt2);
    t_vect2 d;
    vecteur_2pts_2d(s.Pt1, s.Pt2, d);
    perpendiculaire_2d(d, true, s.Normale);
    normer_2d(s.Normale);
    maillage->ajouter(s);
    pt1 = s.Pt2;
  }

  // The added segment continues the last one in a straight line beyond t = 1, hence the same
  // normal. If the last runs from (0.9, 0.02) to (1, 0), the extension ends at (1.01, -0.002).
  const t_Segment dernier = maillage->get_element(maillage->Count() - 1);
  t_Segment s;
  s.Pt1 = dernier.Pt2;
  t_vect2 d;
  vecteur_2pts_2d(dernier.Pt1, dernier.Pt2, d);
  point_plus_vecteur_2d(s.Pt1, d, s.Pt2, kProlongementMaillage);
  s.Longueur = float(double(kProlongementMaillage) * dernier.Longueur);
  milieu_2d(s.Pt1, s.Pt2, s.milieu);
  s.Normale = dernier.Normale;
  maillage->ajouter(s);

  f_Maillage_Gauss = std::move(maillage);
  f_Maillage_Gauss_ok = true;
}

// ---- Points along the curve

void t_courbe::set_p1p2vectDir(const t_vect3& p_p1, const t_vect3& p_p2, const t_vect3& p_vectDir) {
  f_point1 = p_p1;
  f_point2 = p_p2;
  f_vectdir = p_vectDir;
  invalider_courbe();
}

t_vect3 t_courbe::Creux_to_point(float p_t, float p_c) const {
  // Each component on its own line: every sampled point of a curve comes through here.
  const double t = p_t, c = p_c;
  auto composante = [&](size_t i) {
    // With ends (0, 0, 0) and (4, 0, 0), vectdir (0, 4, 0), t = 0.25 and c = 0.1, the point is (1,
    // 0.4, 0). The sum is done in double and rounded to float once.
    return float(double(f_point1[i]) + t * (double(f_point2[i]) - double(f_point1[i])) + c * double(f_vectdir[i]));
  };
  return {composante(0), composante(1), composante(2)};
}

t_vect3 t_courbe::Point_a_pos(float p_pos) {
  if (!f_CourbeParametree) return Point_a(p_pos);
  t_vect3 u;
  vecteur_2pts_3d(f_point1, f_point2, u);
  t_vect3 q;
  // Must precede normer_3d: p_pos is a fraction of the chord, so u still needs its full length
  // here. On a chord of 4, position 0.5 lies 2 from Point1; with a unit u it would lie only 0.5
  // away.
  point_plus_vecteur_3d(f_point1, u, q, p_pos);
  normer_3d(u);
  t_res_idpoly3d res;
  Polygone3d().IntersectionPlanPointNormale(q, u, res, 2);
  // When the polyline crosses the plane several times, the first recorded crossing is taken.
  if (res.nombre >= 1) return res.point[0];
  return p_pos > kPosFinCourbe ? f_point2 : f_point1;
}

t_vect2 t_courbe::Creux_max(int32_t p_precision) {
  const t_vect2 sansCreux{0.5f, 0.0f};
  if (p_precision < 1) return sansCreux;
  // Starting at -1 lets station 0 be accepted even at depth 0. The strict comparison below then
  // keeps the earliest of equal depths.
  float tMax = 0, absMax = -1;
  for (int32_t k = 0; k <= p_precision; ++k) {
    const float t = StationEchantillon(k, p_precision);
    const float a = std::fabs(Creux_a(t));
    if (a > absMax) {
      absMax = a;
      tMax = t;
    }
  }
  if (absMax == 0 || tMax == 0 || tMax == 1) return sansCreux;
  // Evaluated again to recover the sign that fabs removed: a largest depth of -0.12 is returned as
  // -0.12.
  return {tMax, Creux_a(tMax)};
}

t_vect2 t_courbe::AdimVersPlan(float p_t, float p_c) const {
  t_vect3 p = Creux_to_point(p_t, p_c);
  return {p[0], p[1]};
}

t_vect2 t_courbe::PlanVersAdim(float p_x, float p_y) const {
  const double vx = f_vectdir[0], vy = f_vectdir[1];
  const double dx = double(f_point2[0]) - f_point1[0], dy = double(f_point2[1]) - f_point1[1];
  const double x1 = f_point1[0], y1 = f_point1[1];
  // Crossing the point's offset from Point1 with vectdir cancels the depth term and leaves t. The
  // chord and vectdir must not be parallel or zero in XY, or the divisor is 0. With ends (0, 0)
  // and (4, 0), vectdir (0, 4) and the point (1, 0.4), t = -4 / -16 = 0.25.
  const float t = float((vy * (x1 - p_x) - vx * (y1 - p_y)) / (vx * dy - vy * dx));
  float c;
  // Dividing by the larger component of vectdir avoids a zero divisor when it lies along an axis.
  // In the same example vy is used, and c = 0.4 / 4 = 0.1.
  if (std::fabs(vx) > std::fabs(vy)) c = float((p_x - x1 - t * dx) / vx);
  else c = float((p_y - y1 - t * dy) / vy);
  return {t, c};
}

void t_courbe::EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_mode) {
  // Writes the sampled polyline, so the detail of the drawing follows precisionCourbe.
  Polygone3d().EcrireDansFichierDXF(p_nomFichier, p_mode, false);
}

t_vect3 t_courbe::VectDirDepuisCorde(const t_vect3& p_p1, const t_vect3& p_p2) {
  // From (1, 1) to (4, 3) this gives (-2, 3, 0). Any height difference between the ends is
  // ignored.
  return {-(p_p2[1] - p_p1[1]), p_p2[0] - p_p1[0], 0.0f};
}
