/*
 * Evaluates, samples, edits and streams one cubic element, and copies whole chains of them. The
 * control points are the source data; the polynomial coefficients and the two polylines are
 * derived from them on demand, each behind its own flag. Changes to the points, the precision or
 * the straight flag lower these flags through invalider, and the next evaluation or polyline
 * request rebuilds what it needs. A chain copy reuses the element objects it already has and then
 * drops the chain's own cached values.
 */
#include "geometry/rw_bezier.h"

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

// ---- Element

t_element_bezier::t_element_bezier(const t_element_bezier& p_source)
    : f_P(p_source.f_P),
      f_precision(p_source.f_precision),
      f_segment(p_source.f_segment),
      f_DensiteP0Av(p_source.f_DensiteP0Av),
      f_DensiteP0Ap(p_source.f_DensiteP0Ap),
      f_DensiteP3Av(p_source.f_DensiteP3Av),
      f_DensiteP3Ap(p_source.f_DensiteP3Ap) {}

std::unique_ptr<t_element_bezier> t_element_bezier::copie(const t_element_bezier& p_source) {
  return std::make_unique<t_element_bezier>(p_source);
}

void t_element_bezier::transferer(const t_element_bezier& p_source) {
  if (&p_source == this) return;
  f_P = p_source.f_P;
  f_segment = p_source.f_segment;
  f_precision = p_source.f_precision;
  f_DensiteP0Av = p_source.f_DensiteP0Av;
  f_DensiteP0Ap = p_source.f_DensiteP0Ap;
  f_DensiteP3Av = p_source.f_DensiteP3Av;
  f_DensiteP3Ap = p_source.f_DensiteP3Ap;
  invalider();
}

// Only the flags drop. The old polylines stay in memory until the next request replaces them,
// which is when references handed out earlier start to dangle.
void t_element_bezier::invalider() {
  f_element_calcule_ok = false;
  f_Polygone_ok = false;
  f_Polygone_precis_ok = false;
}

t_vect2 t_element_bezier::get_point_controle(int32_t p_indice) const {
  if (p_indice < 0 || p_indice > 3) throw EListError(ListIndexErrorText(p_indice));
  return P(p_indice);
}

void t_element_bezier::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  if (p_indice < 0 || p_indice > 3) throw EListError(ListIndexErrorText(p_indice));
  if (f_segment) {
    // Nothing has changed on this path, so the caches stay valid.
    if (p_indice == 1 || p_indice == 2) return;
    setP(p_indice, p_position);
    t_vect2 milieu;
    milieu_2d(P(0), P(3), milieu);
    setP(1, milieu);
    setP(2, milieu);
  } else {
    setP(p_indice, p_position);
  }
  invalider();
}

void t_element_bezier::set_precision(int32_t p_valeur) {
  f_precision = p_valeur;
  invalider();
}

void t_element_bezier::SetSegment(bool p_valeur) {
  f_segment = p_valeur;
  // Runs for both values of the flag, so turning it on also discards the curve's handles, and
  // turning it off does not bring them back.
  redresse();
  invalider();
}

void t_element_bezier::redresse() {
  const t_vect2 p0 = P(0), p3 = P(3);
  const double dx = double(p3[0]) - p0[0], dy = double(p3[1]) - p0[1];
  // Handles at the thirds make the parameter run evenly along the chord: for x from 0 to 9 they
  // sit at 3 and 6, the cubic and quadratic terms cancel, and x = 9t.
  setP(1, {float(p0[0] + dx / 3), float(p0[1] + dy / 3)});
  setP(2, {float(p0[0] + 2 * dx / 3), float(p0[1] + 2 * dy / 3)});
  invalider();
}

void t_element_bezier::calculer_matrice() {
  // Expands the Bernstein form into powers of t. Coefficients are stored as (x, y) pairs like the
  // points, so c picks the coordinate and each step of 2 moves on to the next term.
  for (int c = 0; c < 2; ++c) {
    const double p0 = f_P[size_t(c)], p1 = f_P[size_t(2 + c)], p2 = f_P[size_t(4 + c)], p3 = f_P[size_t(6 + c)];
    f_matrice_bezier[size_t(c)] = float(-p0 + 3 * p1 - 3 * p2 + p3);
    f_matrice_bezier[size_t(2 + c)] = float(3 * p0 - 6 * p1 + 3 * p2);
    f_matrice_bezier[size_t(4 + c)] = float(-3 * p0 + 3 * p1);
    f_matrice_bezier[size_t(6 + c)] = float(p0);
  }
  f_element_calcule_ok = true;
}

t_vect2 t_element_bezier::coordonnees(float p_param) {
  // Rebuilding on demand is why evaluation is not const. Code that writes f_P directly must call
  // invalider, or this keeps using the old coefficients.
  if (!f_element_calcule_ok) calculer_matrice();
  const double t = p_param;
  t_vect2 result;
  for (size_t c = 0; c < 2; ++c) {
    const t_matrice_bezier& m = f_matrice_bezier;
    result[c] = float(((double(m[c]) * t + m[2 + c]) * t + m[4 + c]) * t + m[6 + c]);
  }
  return result;
}

void t_element_bezier::inverser() {
  // All four points are read before the first write, since each one lands on another's place. The
  // shape stays the same, with the point at t now found at 1 − t.
  const t_vect2 p0 = P(0), p1 = P(1), p2 = P(2), p3 = P(3);
  setP(0, p3);
  setP(1, p2);
  setP(2, p1);
  setP(3, p0);
  std::swap(f_DensiteP0Av, f_DensiteP3Av);
  std::swap(f_DensiteP0Ap, f_DensiteP3Ap);
  invalider();
}

std::unique_ptr<t_polygone_2d> t_element_bezier::echantillons() {
  auto poly = std::make_unique<t_polygone_2d>();
  // A 64-bit counter: the loop ends even at the largest precision.
  for (int64_t k = 0; k <= f_precision; ++k) poly->Ajouter(coordonnees(float(double(k) / f_precision)));
  return poly;
}

t_polygone_2d& t_element_bezier::Polygone() {
  // The flag tells whether the samples are current, and the pointer test covers an element that
  // has not been sampled yet.
  if (!f_Polygone_ok || !f_Polygone) {
    if (f_segment) {
      auto poly = std::make_unique<t_polygone_2d>();
      poly->Ajouter(P(0));
      poly->Ajouter(P(3));
      f_Polygone = std::move(poly);
    } else {
      f_Polygone = echantillons();
    }
    f_Polygone_ok = true;
  }
  return *f_Polygone;
}

t_polygone_2d& t_element_bezier::Polygone_precis() {
  if (!f_Polygone_precis_ok || !f_Polygone_precis) {
    f_Polygone_precis = echantillons();
    f_Polygone_precis_ok = true;
  }
  return *f_Polygone_precis;
}

float t_element_bezier::temps_correspondant_precis(const t_vect2& p_point) {
  // Takes the full sampling even for a straight element: Polygone would give just two points
  // there, and k / f_precision would no longer be the parameter of sample k.
  const t_polygone_2d& samples = Polygone_precis();
  const int32_t k = samples.trouveIndiceDepSegmentPlusProche(p_point);
  if (k < 0) return 0;
  const t_vect2 S0 = samples.get_element(k), S1 = samples.get_element(k + 1);
  const double tk = double(k) / f_precision, tk1 = double(k + 1) / f_precision;
  const double ux = double(S1[0]) - S0[0], uy = double(S1[1]) - S0[1];
  const double longueur = std::sqrt(ux * ux + uy * uy);
  // A degenerate element has coincident samples: its start parameter rather than 0/0.
  if (longueur == 0) return float(tk);
  const double abscisse = ((double(p_point[0]) - S0[0]) * ux + (double(p_point[1]) - S0[1]) * uy) / longueur;
  // Moves between the two sample parameters in proportion to the projection: at precision 50 with
  // k = 10, a foot halfway along the segment gives 0.2 + 0.02 · 0.5 = 0.21. The projection is not
  // clamped, so a point lying beyond an end of the element can give a result below 0 or above 1.
  return float(tk + (tk1 - tk) * abscisse / longueur);
}

bool t_element_bezier::IsPoint(float p_seuilCarre) const {
  // The threshold is compared with a squared distance: 0.01 accepts ends less than 0.1 apart. A
  // curved element is never a point, even with its ends together, since it may form a loop.
  return f_segment && distance_carre_2d(P(0), P(3)) < p_seuilCarre;
}

void t_element_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                         t_ReelTypeEnum /*p_reelType*/) const {
  // Field order and widths must match Lire_Stream and kTailleElementBezierStream: 80 bytes of
  // points, 4 of precision, 1 of flag and 40 of densities, 125 in all.
  for (float v : f_P) WriteReelToStream(p_stream, rtExtended, v);
  WriteIntegerToStream(p_stream, f_precision);
  WriteBooleanToStream(p_stream, f_segment);
  WriteReelToStream(p_stream, rtExtended, f_DensiteP0Av);
  WriteReelToStream(p_stream, rtExtended, f_DensiteP0Ap);
  WriteReelToStream(p_stream, rtExtended, f_DensiteP3Av);
  WriteReelToStream(p_stream, rtExtended, f_DensiteP3Ap);
}

void t_element_bezier::Lire_Stream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                   t_ReelTypeEnum /*p_reelType*/) {
  for (float& v : f_P) v = ReadReelFromStream(p_stream, rtExtended);
  // Bounded because the sampling creates precision + 1 points, so a damaged value would otherwise
  // ask for a huge polyline.
  f_precision = ReadIntegerAtMostFromStream(p_stream, kPrecisionMaxElementBezier);
  f_segment = ReadBooleanFromStream(p_stream);
  f_DensiteP0Av = ReadReelFromStream(p_stream, rtExtended);
  f_DensiteP0Ap = ReadReelFromStream(p_stream, rtExtended);
  f_DensiteP3Av = ReadReelFromStream(p_stream, rtExtended);
  f_DensiteP3Ap = ReadReelFromStream(p_stream, rtExtended);
  invalider();
}

// ---- Chain: life cycle and copies

t_bezier::t_bezier() : f_ind_pt_select(std::make_unique<t_liste_indice>()) {}

t_bezier::~t_bezier() = default;

std::unique_ptr<t_bezier> t_bezier::copie(const t_bezier& p_source, bool p_copieSelection) {
  auto chain = std::make_unique<t_bezier>();
  // The false asks for the elements as well as the properties. The chain's precision and
  // f_updateTangents are not transferred and keep their defaults in the copy.
  chain->transferer(p_source, false, p_copieSelection);
  return chain;
}

void t_bezier::transferer(const t_bezier& p_source, bool p_transfertOnlyProperties, bool p_copieSelection) {
  if (&p_source == this) return;
  if (!p_transfertOnlyProperties) {
    // Surplus elements go first, the remaining ones are overwritten in place, and the shortfall is
    // appended: going from 2 elements to 5 reuses 2 and creates 3. Pointers to surviving elements
    // stay valid, while those to removed ones do not.
    const int32_t n = p_source.Count();
    while (Count() > n) f_items.pop_back();
    for (int32_t i = 0; i < Count(); ++i) {
      if (f_items[size_t(i)]) f_items[size_t(i)]->transferer(p_source.elem(i));
      else f_items[size_t(i)] = t_element_bezier::copie(p_source.elem(i));
    }
    for (int32_t i = Count(); i < n; ++i) f_items.push_back(t_element_bezier::copie(p_source.elem(i)));
  }
  f_ferme = p_source.f_ferme;
  f_BezierLayerIdent = p_source.f_BezierLayerIdent;
  f_width = p_source.f_width;
  f_couleur = p_source.f_couleur;
  // Without this the target keeps its own selection, whose point ids may refer to joints the new
  // elements no longer have.
  if (p_copieSelection) f_ind_pt_select->transfererFrom(*p_source.f_ind_pt_select);
  invalider_courbe();
}
