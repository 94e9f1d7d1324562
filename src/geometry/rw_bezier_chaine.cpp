// The element list of a chain, its cached polylines and values, the chain parameter,
// splitting and point deletion.

#include <cmath>
#include <utility>

#include "foundation/ke_math.h"
#include "geometry/rw_bezier.h"

namespace {

// Parameters this close to 0 or 1 are the chain's ends.
constexpr double kToleranceExtremite = 1e-10;
// Where a parameter past the last element lands, just short of the chain end.
constexpr float kTempsDernierElement = 0.999f;
// The brute-force search samples each element share at 500 times the default precision.
constexpr int32_t kEchantillonsTempsCorrespondant = kPrecisionElementBezier * 500;
// A point farther than this from every sample of temps_correspondant gets parameter 0.
constexpr double kDistanceInitiale = 1e10;

}  // namespace

// ---- Elements

t_element_bezier* t_bezier::get_element(int32_t p_indice) const {
  if (Count() == 0 && p_indice >= 0) return nullptr;
  return get(p_indice);
}

// An index at or past the end appends instead of leaving a gap: index 9 on a chain of 3 stores the
// element at 3. The caller receives ownership of the replaced element, or null after an append.
std::unique_ptr<t_element_bezier> t_bezier::set_element(int32_t i, std::unique_ptr<t_element_bezier> p_element) {
  if (i < 0) throw EListError(ListIndexErrorText(i));
  std::unique_ptr<t_element_bezier> remplace;
  if (i >= Count()) f_items.push_back(std::move(p_element));
  else remplace = std::exchange(f_items[size_t(i)], std::move(p_element));
  invalider_courbe();
  return remplace;
}

void t_bezier::insere(int32_t p_indice, std::unique_ptr<t_element_bezier> p_element) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // Taken before the move, because p_element is null afterwards while the element itself keeps its
  // address inside the chain.
  t_element_bezier& nouveau = *p_element;
  if (p_indice > Count() - 1) {
    if (p_indice != 0) {
      // Appending after nothing at a positive index has no previous end to sit on.
      const t_vect2 fin = elem(Count() - 1).get_point_controle(3);
      nouveau.set_point_controle(0, fin);
      nouveau.set_point_controle(3, fin);
    }
    f_items.push_back(std::move(p_element));
  } else {
    // Both ends sit on the start of the element pushed back, so the new one has no length and the
    // chain stays connected until the caller writes its points.
    const t_vect2 debut = elem(p_indice).get_point_controle(0);
    nouveau.set_point_controle(3, debut);
    nouveau.set_point_controle(0, debut);
    f_items.insert(f_items.begin() + p_indice, std::move(p_element));
  }
  nouveau.redresse();
  invalider_courbe();
}

// Unlike insere, this leaves the points as given; making them meet the old start is up to the
// caller.
void t_bezier::insere_au_debut(std::unique_ptr<t_element_bezier> p_element) {
  f_items.insert(f_items.begin(), std::move(p_element));
  invalider_courbe();
}

void t_bezier::ajoute(std::unique_ptr<t_element_bezier> p_element) {
  f_items.push_back(std::move(p_element));
  invalider_courbe();
}

// ---- Cached values

void t_bezier::invalider_courbe() {
  // Length and area are computed from the polyline, so the flags fall together. The old polylines
  // stay allocated until the next read rebuilds them.
  f_Ldev_ok = false;
  f_surface_ok = false;
  f_Polygone_ok = false;
  f_polygone_precis_ok = false;
}

namespace {

// The first point of the first element's polyline, then every polyline but its first point.
template <typename Source>
std::unique_ptr<t_polygone_2d> Enchainer(int32_t n, Source polyline) {
  auto poly = std::make_unique<t_polygone_2d>();
  for (int32_t k = 0; k < n; ++k) {
    const t_polygone_2d& part = polyline(k);
    // A later part's first point repeats the end of the part before it. Three parts of 5 points
    // give 5 + 4 + 4 = 13.
    for (int32_t i = (k == 0 ? 0 : 1); i < part.Count(); ++i) poly->Ajouter(part.get_element(i));
  }
  return poly;
}

}  // namespace

// A rebuild destroys the former polyline, so a reference from an earlier call must not be used
// once the chain has changed and this is called again.
t_polygone_2d& t_bezier::Polygone() {
  if (!f_Polygone_ok || !f_Polygone) {
    f_Polygone = Enchainer(Count(), [this](int32_t k) -> t_polygone_2d& { return elem(k).Polygone(); });
    f_Polygone_ok = true;
  }
  return *f_Polygone;
}

t_polygone_2d& t_bezier::Polygone_precis() {
  if (!f_polygone_precis_ok || !f_polygone_precis) {
    f_polygone_precis =
        Enchainer(Count(), [this](int32_t k) -> t_polygone_2d& { return elem(k).Polygone_precis(); });
    f_polygone_precis_ok = true;
  }
  return *f_polygone_precis;
}

float t_bezier::Ldev() {
  if (!f_Ldev_ok) {
    const t_polygone_2d& poly = Polygone();
    double somme = 0;
    for (int32_t i = 0; i + 1 < poly.Count(); ++i) somme += distance_2d(poly.get_element(i), poly.get_element(i + 1));
    f_Ldev = float(somme);
    f_Ldev_ok = true;
  }
  return f_Ldev;
}

float t_bezier::surface() {
  if (!f_surface_ok) {
    const t_polygone_2d& poly = Polygone();
    double somme = 0;
    // Shoelace sum with no closing edge added, so the outline must end where it starts. The square
    // (0,0), (2,0), (2,2), (0,2), (0,0) sums to 8 and gives 4; the absolute value below makes the
    // direction irrelevant.
    for (int32_t i = 0; i + 1 < poly.Count(); ++i) {
      const t_vect2 a = poly.get_element(i), b = poly.get_element(i + 1);
      somme += double(a[0]) * b[1] - double(a[1]) * b[0];
    }
    f_surface = float(std::abs(somme) / 2);
    f_surface_ok = true;
  }
  return f_surface;
}

t_vect2 t_bezier::centre() {
  const t_polygone_2d& poly = Polygone();
  // The last point is left out because on a closed outline it repeats the first. The result is the
  // mean of the vertices, so finely divided parts weigh more.
  const int32_t m = poly.Count() - 1;
  if (m < 1) return origine_2d;
  double x = 0, y = 0;
  for (int32_t i = 0; i < m; ++i) {
    x += poly.get_element(i)[0];
    y += poly.get_element(i)[1];
  }
  return {float(x / m), float(y / m)};
}

// ---- Chain parameter

t_vect2 t_bezier::coordonnees(float p_param) {
  const int32_t n = Count();
  // The ends are handled first: a parameter of 1 would otherwise give index n and throw below.
  if (std::abs(double(p_param)) < kToleranceExtremite) return elem(0).coordonnees(0);
  if (std::abs(double(p_param) - 1) < kToleranceExtremite) return elem(n - 1).coordonnees(1);
  // Each element covers 1/n of the parameter, whatever its length. With 4 elements, 0.6 gives
  // position 2.4: element 2 at its own time 0.4.
  const double position = double(n) * p_param;
  const int64_t a = partie_entiere_tolerante(position);
  if (a < 0 || a >= n) throw EListError(ListIndexErrorText(a));
  return elem(int32_t(a)).coordonnees(float(position - double(a)));
}

int32_t t_bezier::IndiceEtTempsElementCorrespondant(float p_param, float& p_tcorresp) const {
  const int32_t n = Count();
  // Only the upper side is bounded below, so p_param must not be negative. With 4 elements, 1
  // gives a = 4 and falls through to element 3 at 0.999.
  const int64_t a = partie_entiere_tolerante(double(p_param) / (1.0 / n));
  if (a < n) {
    p_tcorresp = float(double(p_param) * n - double(a));
    return int32_t(a);
  }
  p_tcorresp = kTempsDernierElement;
  return n - 1;
}

float t_bezier::temps_correspondant(const t_vect2& p_point) {
  const int32_t N = kEchantillonsTempsCorrespondant;
  double meilleure = kDistanceInitiale;
  float resultat = 0;
  for (int32_t k = 0; k <= N; ++k) {
    const float t = float(double(k) / N);
    const double d = distance_2d(coordonnees(t), p_point);
    // The strict test keeps the earliest of equal samples, so the joint of a closed chain gives 0
    // rather than 1.
    if (d < meilleure) {
      meilleure = d;
      resultat = t;
    }
  }
  return resultat;
}

// ---- Splitting and deleting

int32_t t_bezier::diviser(float p_param) {
  float tf = 0;
  const int32_t k = IndiceEtTempsElementCorrespondant(p_param, tf);
  t_element_bezier& avant = elem(k);
  // Copies, because the loops below overwrite these points while both halves are derived from
  // them.
  const t_vect2 P0 = avant.get_point_controle(0), P1 = avant.get_point_controle(1),
                P2 = avant.get_point_controle(2), P3 = avant.get_point_controle(3);
  const bool etaitSegment = avant.Segment();
  // The reference avant survives this insertion, since the list holds pointers and not the
  // elements themselves.
  insere(k + 1, std::make_unique<t_element_bezier>());
  t_element_bezier& apres = elem(k + 1);

  const double t = tf;
  auto lerp = [t](const t_vect2& A, const t_vect2& B) -> t_vect2 {
    return {float((1 - t) * A[0] + t * B[0]), float((1 - t) * A[1] + t * B[1])};
  };
  // De Casteljau's construction, which keeps the curve's shape. At t = 0.5, abscissas 0, 2, 4, 6
  // give Q1 = 1, M = 3, R2 = 5, then Q2 = 2, R1 = 4 and S = 3: halves 0, 1, 2, 3 and 3, 4, 5, 6.
  const t_vect2 Q1 = lerp(P0, P1), M = lerp(P1, P2), R2 = lerp(P2, P3);
  const t_vect2 Q2 = lerp(Q1, M), R1 = lerp(M, R2);
  const t_vect2 S = lerp(Q2, R1);

  const t_vect2 premiere[4] = {P0, Q1, Q2, S};
  const t_vect2 seconde[4] = {S, R1, R2, P3};
  for (int32_t i = 0; i < 4; ++i) avant.set_point_controle(i, premiere[i]);
  for (int32_t i = 0; i < 4; ++i) apres.set_point_controle(i, seconde[i]);
  if (etaitSegment) {
    avant.SetSegment(true);
    apres.SetSegment(true);
  }
  invalider_courbe();
  // The id of the new joint, where element k + 1 starts; divided by 10 it counts the elements
  // before the cut.
  return 10 * k + 10;
}

void t_bezier::supprimer_point(int32_t p_indice) {
  const int32_t n = Count();
  // The last remaining element is never removed.
  if (n < 2) return;
  if (p_indice == 0) {
    remove(0);
  } else if (p_indice == 1) {
    remove(n - 1);
  } else if (p_indice >= 10) {
    // Id 20 merges elements 1 and 2. Handle ids and joints past the last element change nothing.
    const int32_t j = p_indice / 10, r = p_indice % 10;
    if ((r != 0 && r != 5) || j >= n) return;
    t_element_bezier& premier = elem(j - 1);
    const t_element_bezier& second = elem(j);
    // The merged element keeps its own start and first handle and takes the other's end and last
    // handle, which must be read before the removal.
    premier.set_point_controle(3, second.get_point_controle(3));
    premier.set_point_controle(2, second.get_point_controle(2));
    remove(j);
  } else {
    return;
  }
  invalider_courbe();
}

float t_bezier::Creux_at(float p_t) {
  const t_polygone_2d& poly = Polygone_precis();
  const t_vect2 point = poly.PointaPos(p_t, true);
  const t_vect2 premier = poly.premier(), dernier = poly.dernier();
  t_vect2 corde, normale;
  vecteur_2pts_2d(premier, dernier, corde);
  const float longueur = normer_2d(corde);
  perpendiculaire_2d(corde, true, normale);
  t_vect2 relatif;
  vecteur_2pts_2d(premier, point, relatif);
  // Offset from the chord as a fraction of its length, positive on the left: 2 off a chord of 10
  // gives 0.2. The chain's two ends must differ.
  return float(double(produit_scalaire_2d(relatif, normale)) / longueur);
}
