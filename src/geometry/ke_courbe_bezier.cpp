// The Bézier kind: poles and segments, evaluation, subdivision, modes, copies and the
// stream records.

#include "geometry/ke_courbe_bezier.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "geometry/poles_courbe.h"

namespace {

// The stamps after which a record stores each flag.
constexpr const char* kVersionIsPolyline = "14042003";
constexpr const char* kVersionCourbeParametree = "02092009";
constexpr const char* kVersionOptionCourbe = "12012016";

// The Bézier basis, rows from the cubic term down.
constexpr double kBaseBezier[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};

// Chord positions this close to an end give the end of the segment.
constexpr float kXDebut = 1e-5f, kXFin = 0.99999f;
// Segment parameters this close to an end snap to it.
constexpr float kUDebut = 0.001f, kUFin = 0.999f;
// The bisections stop once x(u) is this close to the chord position sought.
constexpr double kToleranceX = 1e-6;
// The subdivision's bisection gives up below this width.
constexpr double kLargeurMinDiviser = 1e-10;
// Samples per segment when the subdivision looks for the segment of a parametrised curve.
constexpr int32_t kEchantillonsDiviser = 50;
// The polyline mode places handles this fraction along their segment.
constexpr double kFractionTangente = 0.25;

// The knot of pole k has id 10·k, so id 20 is pole 2. suppression_point divides by this step and
// diviser multiplies by it.
constexpr int32_t kPasIdPoles = 10;

// Horner evaluation of column c, 0 for x and 1 for depth. The first coefficient is widened so that
// the whole chain runs in double although the coefficients are stored as floats.
double Evaluer(const t_mat42& mp, size_t c, double u) {
  return ((double(mp[0][c]) * u + mp[1][c]) * u + mp[2][c]) * u + mp[3][c];
}

// a + f·(b − a), rounded once.
t_vect2 Vers(const t_vect2& a, const t_vect2& b, double f) {
  return {float(a[0] + f * (double(b[0]) - a[0])), float(a[1] + f * (double(b[1]) - a[1]))};
}

}  // namespace

t_courbe_bezier::t_courbe_bezier(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : t_courbe_a_poles(p_pt1, p_pt2, p_vecDir, kIdPointActif) {
  f_type_courbe = bezier;
  ptr_pole debut = Creer_pole();
  ptr_pole fin = Creer_pole();
  debut->P = {t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.3f, 0}};
  fin->P = {t_vect2{0.7f, 0}, t_vect2{1, 0}, t_vect2{1, 0}};
  f_ListeCourbes.ajouter(std::make_unique<t_Element>());
}

// The constructor has already made two poles and one segment, which is why the segment loop starts
// at 2: a record of 5 poles adds 3 segments, giving 4.
std::unique_ptr<t_courbe_bezier> t_courbe_bezier::loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                                     const t_vect3& p_p2, const t_chaine8& p_version,
                                                                     t_ReelTypeEnum p_reelType) {
  auto courbe = std::make_unique<t_courbe_bezier>(p_p1, p_p2, VectDirDepuisCorde(p_p1, p_p2));
  // One segment more per pole past the two of the new curve.
  const int32_t n = LirePoles(p_stream, p_reelType, courbe->f_listepoles);
  for (int32_t k = 2; k < n; ++k) courbe->f_ListeCourbes.ajouter(std::make_unique<t_Element>());
  // The stream is sequential: these tests must keep the order and the stamps of ecrire_sur_stream,
  // or the bytes that follow are read as the wrong field.
  if (VersionPosterieureA(kVersionIsPolyline, p_version)) courbe->f_IsPolyLine = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionCourbeParametree, p_version))
    courbe->f_CourbeParametree = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionOptionCourbe, p_version)) courbe->f_optionCourbe = ReadByteFromStream(p_stream);
  return courbe;
}

// ---- Poles and segments

ptr_pole t_courbe_bezier::Creer_pole() {
  // One generator serves all curves. It is default-seeded, so its sequence repeats from run to
  // run.
  static std::minstd_rand hasard;
  ptr_pole p = AjouterPoleHasard(f_listepoles, hasard);
  TestValiditePoles();
  return p;
}

ptr_pole t_courbe_bezier::Insert_pole(int32_t p_rang) {
  return f_listepoles.inserer(p_rang, std::make_unique<t_pole>());
}

P_Element t_courbe_bezier::Insert_courbe(int32_t p_rang) {
  return f_ListeCourbes.inserer(p_rang, std::make_unique<t_Element>());
}

// The segment removed is the one leaving the pole. The segment arriving at it stays and now ends
// at the next pole, so its coefficients must be computed again; invalider_courbe takes care of
// that.
void t_courbe_bezier::Supprimer_pole(int32_t p_indice) {
  // Both entries must exist before either goes, so the lists stay in step.
  f_listepoles.get(p_indice);
  f_ListeCourbes.get(p_indice);
  f_listepoles.supprimer(p_indice);
  f_ListeCourbes.supprimer(p_indice);
  invalider_courbe();
}

void t_courbe_bezier::vider() {
  f_listepoles.vider();
  f_ListeCourbes.vider();
}

// Nothing is cleared first, so the lists must be empty, normally after vider: two poles and one
// segment appended to the same would make four poles for two segments. The polyline flag and
// optionCourbe are not taken over.
void t_courbe_bezier::remplir(const t_courbe_bezier& p_courbe) {
  for (const auto& pole : p_courbe.f_listepoles.Items()) f_listepoles.ajouter(std::make_unique<t_pole>(*pole));
  // The source's coefficients may come from another optionCourbe: computed again here.
  for (const auto& seg : p_courbe.f_ListeCourbes.Items()) {
    f_ListeCourbes.ajouter(std::make_unique<t_Element>(*seg));
    f_ListeCourbes.get(f_ListeCourbes.Count() - 1)->MP_calcule = false;
  }
  NoeudsModifies();
  SetCourbeParametree(p_courbe.f_CourbeParametree);
}

// Only interior poles are replaced; the two end knots keep their place. With fewer than two points
// in p_poly, a curve of two poles remains, straight between its knots.
void t_courbe_bezier::InitFromPolyAdim(const t_polygone_2d& p_poly) {
  while (NbPoles() > 2) Supprimer_pole(1);
  const int32_t nb = p_poly.Count();
  if (nb >= 2) {
    const t_vect2 A = p_poly.premier(), B = p_poly.dernier();
    t_vect2 u;
    vecteur_2pts_2d(A, B, u);
    const double L = normer_2d(u);
    t_vect2 v;
    perpendiculaire_2d(u, true, v);
    for (int32_t i = 1; i <= nb - 2; ++i) {
      const t_vect2 Q = p_poly.get_element(i);
      const double qx = double(Q[0]) - A[0], qy = double(Q[1]) - A[1];
      // Projection on the chord's direction and its perpendicular, both divided by the chord
      // length: for a chord of length 2, a point halfway along and 0.5 off it gets x 0.5 and a
      // depth of size 0.25.
      const t_vect2 nd{float((qx * u[0] + qy * u[1]) / L), float((qx * v[0] + qy * v[1]) / L)};
      // Inserting before the last pole keeps the points in order. The three nodes coincide only
      // until the handles are placed below.
      Insert_pole(NbPoles() - 1)->P = {nd, nd, nd};
      // The position of the new segment does not matter, because placing the handles marks all
      // segments for computation.
      Insert_courbe(f_ListeCourbes.Count());
    }
  }
  for (int32_t k = 0; k < NbPoles(); ++k) PlacerTangentesPolyligne(k);
  NoeudsModifies();
}

// Only knots are read and only handles are written, so repeated calls give the same result. An end
// pole has one neighbouring segment, an interior pole two.
void t_courbe_bezier::PlacerTangentesPolyligne(int32_t k) {
  const int32_t n = NbPoles();
  if (n < 2 || k < 0 || k > n - 1) return;
  auto placer = [&](int32_t s) {
    const t_vect2 A = Noeud(s, 1), B = Noeud(s + 1, 1);
    // Handles on the line between the knots make the cubic straight: knots at x 0 and 1 get
    // handles at 0.25 and 0.75.
    Noeud(s, 2) = Vers(A, B, kFractionTangente);
    Noeud(s + 1, 0) = Vers(B, A, kFractionTangente);
    if (s < f_ListeCourbes.Count()) f_ListeCourbes.get(s)->MP_calcule = false;
  };
  if (k == 0) placer(0);
  else if (k == n - 1) placer(n - 2);
  else {
    placer(k - 1);
    placer(k);
  }
}

// Pole k shapes segment k - 1 through its incoming handle and segment k through its outgoing one.
// The bounds leave one segment for an end pole.
void t_courbe_bezier::MarquerSegments(int32_t k) {
  const int32_t nbSeg = f_ListeCourbes.Count();
  if (k > 0 && k - 1 < nbSeg) f_ListeCourbes.get(k - 1)->MP_calcule = false;
  if (k >= 0 && k < NbPoles() - 1 && k < nbSeg) f_ListeCourbes.get(k)->MP_calcule = false;
}

void t_courbe_bezier::NoeudsModifies() {
  // The sampled polylines follow the nodes; the segments were marked by the caller.
  t_courbe::invalider_courbe();
  f_erreurSignalee = false;
}

t_vect2 t_courbe_bezier::NoeudPlan(int32_t k, int32_t nd) const {
  const t_vect2& p = f_listepoles.get(k)->P[size_t(nd)];
  return AdimVersPlan(p[0], p[1]);
}

// ---- Evaluation

std::array<t_vect2, 4> t_courbe_bezier::PointsControleSegment(int32_t p_i) const {
  const t_pole& a = *f_listepoles.get(p_i);
  const t_pole& b = *f_listepoles.get(p_i + 1);
  return {a.P[1], a.P[2], b.P[0], b.P[1]};
}

// Does not set MP_calcule; Coefficients does, and is the way to reach up-to-date values.
void t_courbe_bezier::CalculerSegment(int32_t p_i) {
  std::array<t_vect2, 4> B = PointsControleSegment(p_i);
  if (f_optionCourbe == 1) {
    // Only the local copy is straightened. The stored handles survive, so the curved shape can
    // come back when the option changes and the segments are recomputed.
    B[1] = Vers(B[0], B[3], 0.25);
    B[2] = Vers(B[0], B[3], 0.75);
  }
  t_mat42& mp = f_ListeCourbes.get(p_i)->MP;
  bool pasUnNombre = false;
  for (size_t r = 0; r < 4; ++r)
    for (size_t c = 0; c < 2; ++c) {
      double s = 0;
      for (size_t j = 0; j < 4; ++j) {
        // For the x values 0, 0.3, 0.7, 1 the rows give -0.2, 0.3, 0.9 and 0, which add up to 1 at
        // u = 1.
        s += kBaseBezier[r][j] * double(B[j][c]);
        if (std::isnan(s)) pasUnNombre = true;
      }
      mp[r][c] = float(s);
    }
  // Evaluation goes on with the NaN; one notice per curve until its nodes change, so a
  // batch run is not stopped and a drawing does not repeat it for every point.
  if (pasUnNombre && !f_erreurSignalee) {
    f_erreurSignalee = true;
    Notice(kMessageErreur);
  }
}

// Computes on first use after a change. The reference points into the segment itself, so a later
// recomputation changes what it shows.
const t_mat42& t_courbe_bezier::Coefficients(int32_t p_i) {
  t_Element& seg = *f_ListeCourbes.get(p_i);
  if (!seg.MP_calcule) {
    CalculerSegment(p_i);
    seg.MP_calcule = true;
  }
  return seg.MP;
}

void t_courbe_bezier::TrouverSegment(float p_t, int32_t& pv_segment, float& pv_local) {
  // The smaller of the two counts keeps both the pole and the segment index valid.
  const int32_t nbSeg = std::min(NbPoles() - 1, f_ListeCourbes.Count());
  pv_local = p_t;
  if (nbSeg < 1) {
    pv_segment = -1;
    return;
  }
  if (f_CourbeParametree) {
    // Each segment takes an equal share of the parameter: with 4 segments, t = 0.6 falls in
    // segment 2 at local 0.4, and t = 1 is brought back to segment 3 at local 1.
    const float h = float(1.0 / nbSeg);
    int64_t i = partie_entiere_tolerante(double(p_t) / h);
    // Beyond the last segment (t = 1, or a parameter past it) the last one serves.
    i = std::clamp<int64_t>(i, 0, nbSeg - 1);
    pv_segment = int32_t(i);
    pv_local = float((double(p_t) - double(i) * h) / h);
    return;
  }
  pv_segment = -1;
  // The scan runs to the end, so the last match wins: with knots at 0, 0.5 and 1, t = 0.5 belongs
  // to segment 1. On this path pv_local stays p_t, a chord position and not a segment parameter.
  for (int32_t i = 0; i < nbSeg; ++i)
    if (Noeud(i, 1)[0] <= p_t && p_t <= Noeud(i + 1, 1)[0]) pv_segment = i;
  if (pv_segment >= 0) return;
  // Knots stored off 0 and 1: the end segment nearer to t.
  const float d0 = std::fabs(p_t - Noeud(0, 1)[0]);
  const float d1 = std::fabs(p_t - Noeud(nbSeg, 1)[0]);
  pv_segment = (d1 < d0) ? nbSeg - 1 : 0;
}

// Finds u with x(u) = p_x by bisection, then evaluates the depth there. The halving relies on x
// growing with u along the segment.
float t_courbe_bezier::CreuxSegment(int32_t p_i, float p_x) {
  const t_mat42& mp = Coefficients(p_i);
  double u;
  if (p_x < kXDebut) u = 0;
  else if (p_x > kXFin) u = 1;
  else {
    double lo = 0, hi = 1, largeurAvant = 1e10;
    for (;;) {
      u = (lo + hi) / 2;
      const double xu = Evaluer(mp, 0, u);
      if (xu > p_x) hi = u;
      else lo = u;
      const double largeur = std::fabs(hi - lo);
      // The second test ends the loop when p_x lies outside the segment or x is not a number: the
      // width finally stops shrinking in double precision.
      if (std::fabs(xu - p_x) < kToleranceX || !(largeur < largeurAvant)) break;
      largeurAvant = largeur;
    }
  }
  return float(Evaluer(mp, 1, u));
}

t_vect2 t_courbe_bezier::PointSegment(int32_t p_i, float p_u) {
  const t_mat42& mp = Coefficients(p_i);
  double u = p_u;
  // Snapping returns the end knot rather than a point a hair away from it, so neighbouring
  // segments meet.
  if (p_u < kUDebut) u = 0;
  else if (p_u > kUFin) u = 1;
  return {float(Evaluer(mp, 0, u)), float(Evaluer(mp, 1, u))};
}

float t_courbe_bezier::Creux_a(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  int32_t i;
  float local;
  TrouverSegment(t, i, local);
  if (i < 0) return 0;
  return CreuxSegment(i, t);
}

t_vect3 t_courbe_bezier::Point_a(float t) {
  // Without parametrisation the base class places the point. With it, x comes from the curve as
  // well, so the point need not lie at chord position t.
  if (!f_CourbeParametree) return t_courbe::Point_a(t);
  t = std::clamp(t, 0.0f, 1.0f);
  int32_t i;
  float local;
  TrouverSegment(t, i, local);
  if (i < 0) return Creux_to_point(t, 0);
  const t_vect2 p = PointSegment(i, local);
  return Creux_to_point(p[0], p[1]);
}

// ---- Slots

void t_courbe_bezier::copie(const t_courbe& p_source) {
  t_courbe::copie(p_source);
  auto* source = dynamic_cast<const t_courbe_bezier*>(&p_source);
  // A source of another kind gives only what the base class copies.
  if (!source || source == this) return;
  f_ListeCourbes = source->f_ListeCourbes;
  f_listepoles = source->f_listepoles;
  f_IsPolyLine = source->GetIsPolyline();
  // The option comes along with the poles, so coefficients copied with the segments still fit;
  // remplir leaves the option behind and has to mark them instead.
  f_optionCourbe = source->GetoptionCourbe();
  NoeudsModifies();
}

bool t_courbe_bezier::GetIsPolyline() const { return f_IsPolyLine; }

void t_courbe_bezier::SetIsPolyline(bool p_valeur) {
  // The flag must be set before the invalidation, which places the handles when it is on.
  // Switching it off leaves the handles where they are.
  f_IsPolyLine = p_valeur;
  invalider_courbe();
}

void t_courbe_bezier::ecrire_sur_disque(TStream& p_fichier) const { EcrirePoles(p_fichier, rtSingle, f_listepoles); }

void t_courbe_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                        t_ReelTypeEnum p_reelType) const {
  EcrirePoles(p_stream, p_reelType, f_listepoles);
  if (VersionPosterieureA(kVersionIsPolyline, p_version)) WriteBooleanToStream(p_stream, f_IsPolyLine);
  if (VersionPosterieureA(kVersionCourbeParametree, p_version)) WriteBooleanToStream(p_stream, f_CourbeParametree);
  if (VersionPosterieureA(kVersionOptionCourbe, p_version)) WriteByteToStream(p_stream, f_optionCourbe);
}

std::unique_ptr<t_courbe> t_courbe_bezier::get_copy() const {
  auto courbe = std::make_unique<t_courbe_bezier>(f_point1, f_point2, f_vectdir);
  courbe->copie(*this);
  return courbe;
}

bool t_courbe_bezier::suppression_point(int32_t p_indice) {
  // Only knot ids pass: 20 removes pole 2 if it is interior, while 21, a handle, and the ids of
  // the end poles are refused.
  if (p_indice % kPasIdPoles != 0 || !PoleInterieur(p_indice / kPasIdPoles)) return false;
  Supprimer_pole(p_indice / kPasIdPoles);
  return true;
}

int32_t t_courbe_bezier::diviser(float p_Temps) {
  if (NbPoles() < 2 || f_ListeCourbes.Count() < 1) return -1;
  int32_t i = -1;
  if (f_CourbeParametree) {
    // p_Temps is a chord position, which does not tell the segment of a parametrised curve
    // directly. The first segment whose sampled x range holds it is taken; if none does,
    // TrouverSegment decides.
    for (int32_t s = 0; s < NbPoles() - 1 && i < 0; ++s) {
      float minX = INFINITY, maxX = -INFINITY;
      for (int32_t j = 0; j <= kEchantillonsDiviser; ++j) {
        const float x = PointSegment(s, float(double(j) / kEchantillonsDiviser))[0];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
      if (minX <= p_Temps && p_Temps <= maxX) i = s;
    }
  }
  if (i < 0) {
    float local;
    TrouverSegment(p_Temps, i, local);
  }
  // A copy, because segment i becomes the first half and is recomputed, while the search below
  // still needs the whole segment.
  const t_mat42 mp = Coefficients(i);
  // The former pole i + 1 is now i + 2, hence the indices used for B2 and B3.
  Insert_pole(i + 1);
  Insert_courbe(i + 1);
  f_ListeCourbes.get(i)->MP_calcule = false;

  double lo = 0, hi = 1, u;
  for (;;) {
    u = (lo + hi) / 2;
    const double xu = Evaluer(mp, 0, u);
    if (xu > p_Temps) hi = u;
    else lo = u;
    // The width limit is reached after 34 halvings, so the loop ends even if the position is not
    // on the segment.
    if (std::fabs(xu - p_Temps) < kToleranceX || std::fabs(hi - lo) < kLargeurMinDiviser) break;
  }

  const t_vect2 B0 = Noeud(i, 1), B1 = Noeud(i, 2), B2 = Noeud(i + 2, 0), B3 = Noeud(i + 2, 1);
  t_pole& nouveau = *f_listepoles.get(i + 1);
  if (GetoptionCourbe() == 1) {
    // The segment is drawn straight, so the new knot is taken on that line, with handles a quarter
    // of the way from it towards each neighbour.
    const t_vect2 N{float(Evaluer(mp, 0, u)), float(Evaluer(mp, 1, u))};
    nouveau.P = {Vers(B0, N, 0.75), N, Vers(N, B3, 0.25)};
  } else {
    auto mix = [u](const t_vect2& a, const t_vect2& b) -> std::array<double, 2> {
      return {(1 - u) * a[0] + u * b[0], (1 - u) * a[1] + u * b[1]};
    };
    auto mixD = [u](const std::array<double, 2>& a, const std::array<double, 2>& b) -> std::array<double, 2> {
      return {(1 - u) * a[0] + u * b[0], (1 - u) * a[1] + u * b[1]};
    };
    auto f = [](const std::array<double, 2>& a) { return t_vect2{float(a[0]), float(a[1])}; };
    // De Casteljau's construction, in double until the final rounding. For x values 0, 0.3, 0.7, 1
    // cut at u = 0.5: 0.15, 0.5, 0.85, then 0.325 and 0.675, and the knot at 0.5.
    const auto B01 = mix(B0, B1), B12 = mix(B1, B2), B23 = mix(B2, B3);
    const auto B012 = mixD(B01, B12), B123 = mixD(B12, B23);
    const auto N = mixD(B012, B123);
    // The outer handles must shorten too, or the two halves would no longer retrace the original
    // segment.
    Noeud(i, 2) = f(B01);
    Noeud(i + 2, 0) = f(B23);
    nouveau.P = {f(B012), f(N), f(B123)};
  }
  MarquerSegments(i + 1);
  NoeudsModifies();
  TestValiditePoles();
  // In polyline mode the handles just computed give way to the quarter ones; the call marks the
  // two segments itself.
  if (f_IsPolyLine) PlacerTangentesPolyligne(i + 1);
  return kPasIdPoles * (i + 1);
}

void t_courbe_bezier::inverser() {
  // All four positions are read before the first write, since each write replaces a value needed
  // later. The ends go first because they define the frame in which the handles are then stored.
  const t_vect2 p0 = get_point_controle(kIdPointDebut), p2 = get_point_controle(kIdPointFin);
  const t_vect2 p3 = get_point_controle(kIdTangenteDebut), p4 = get_point_controle(kIdTangenteFin);
  set_point_controle(kIdPointDebut, p2);
  set_point_controle(kIdPointFin, p0);
  set_point_controle(kIdTangenteDebut, p4);
  set_point_controle(kIdTangenteFin, p3);
  // Travelling the other way turns an incoming handle into an outgoing one, so the nodes within
  // each interior pole swap as well as the poles' order.
  InverserPolesInterieurs(f_listepoles, /*p_noeudsPermutes=*/true);
  invalider_courbe();
}

void t_courbe_bezier::InsererPoint(const t_vect2& p_point, int32_t p_indice) {
  t_courbe::InsererPoint(p_point, p_indice);
}

// The full invalidation, for changes that may touch any segment. In polyline mode it also rebuilds
// the handles from the knots, so handles moved by hand do not outlast it.
void t_courbe_bezier::invalider_courbe() {
  t_courbe::invalider_courbe();
  for (const auto& seg : f_ListeCourbes.Items()) seg->MP_calcule = false;
  if (f_IsPolyLine)
    for (int32_t k = 0; k < NbPoles(); ++k) PlacerTangentesPolyligne(k);
  f_erreurSignalee = false;
}

void t_courbe_bezier::recopierValeurs(const t_courbe& p_courbe) {
  t_courbe::recopierValeurs(p_courbe);
  RecopierPoles(*this, p_courbe);
}
