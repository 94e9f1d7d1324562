// The wing's section helpers: blunt back ends, spacing laws, resampling, placing the
// sections in their chains, the transition outlines and the interpolation between levels.

#include "rig/aile_anneaux.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "geometry/unit_natural_spline_2d.h"
#include "rig/aile_params.h"

namespace {

// The value is 45 degrees in radians. It serves both as the turn beyond which a vertex counts as a
// corner and as the largest angle between two sides still taken as roughly parallel.
constexpr float kQuartDeTourAnneaux = float(std::numbers::pi / 4);

t_vect2 moins2Anneaux(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 plus2Anneaux(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }
t_vect2 fois2Anneaux(float f, const t_vect2& a) { return {f * a[0], f * a[1]}; }
t_vect2 milieu2Anneaux(const t_vect2& a, const t_vect2& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}; }

// Pascal Round: halves to the even neighbour; NaN and infinities give 0.
int32_t arrondiAnneaux(double p_v) {
  if (!std::isfinite(p_v)) return 0;
  // The clamp keeps the value inside int32_t before the conversion. Under the default rounding
  // mode 2.5 gives 2 and 3.5 gives 4, which the point counts below depend on.
  return int32_t(std::nearbyint(std::clamp(p_v, -2e9, 2e9)));
}

// The line cut with the outline: true only for exactly two crossings, then ordered along D.
bool coupeDeuxFoisAnneaux(const t_liste_vect2& p_poly, const t_vect2& p_P, const t_vect2& p_D, t_res_idpoly& pv_res) {
  t_liste_vect2 points;
  t_liste_indice indices;
  if (p_poly.Count() < 2) return false;
  // All crossings are counted first, so an outline cut four times is refused rather than reduced
  // to a pair.
  IntersectionDroitePolyTous(p_poly, p_P, p_D, points, indices);
  if (points.Count() != 2) return false;
  IntersectionDroitePolyOrienteePt(p_poly, p_P, p_D, pv_res);
  return pv_res.nombre == 2;
}

// The points from p_debut to p_fin inclusive, forward.
void morceauAnneaux(const t_polygone_2d& p_poly, int32_t p_debut, int32_t p_fin, t_polygone_2d& pv_morceau) {
  pv_morceau.vider();
  for (int32_t i = p_debut; i <= p_fin; ++i) pv_morceau.ajouter(p_poly.get_element(i));
}

// One half resampled by its law, its blunt point kept before its last point.
void demiSectionAnneaux(t_polygone_2d& pv_demi, const t_liste_reels& p_loi, bool p_tronquee, bool p_inverser,
                        int32_t p_signeCoins, bool p_coins) {
  // Both halves are worked from the front to the back end, so the one stored the other way is
  // turned here and turned back at the end. The blunt corner is then the last point but one in
  // either half.
  if (p_inverser) pv_demi.inverser();
  const bool gardeV = p_tronquee && pv_demi.Count() >= 2;
  // Read before the resampling, which replaces the points.
  const t_vect2 V = gardeV ? pv_demi.get_element(pv_demi.Count() - 2) : t_vect2{0, 0};
  std::vector<t_vect2> coins;
  if (p_coins) coins = TrouverCoinsSection(pv_demi, p_signeCoins);
  pv_demi.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(p_loi);
  // This adds one point to the half; RemplirLoisRepartition takes one step off the law of a blunt
  // part to make up for it.
  if (gardeV && pv_demi.Count() >= 1) pv_demi.inserer(V, pv_demi.Count() - 1);
  if (p_coins) PlacerCoinsSection(pv_demi, coins);
  if (p_inverser) pv_demi.inverser();
}

}  // namespace

// ---- Ring array and counts

void t_sectionPointsArrays::SetLength(int32_t p_longueur, int32_t p_nbParts, int32_t p_nbPoints) {
  // The array only grows. A length already reached returns at once, and the part and point counts
  // are then not looked at.
  if (p_longueur <= Length()) return;
  f_anneaux.resize(size_t(p_longueur));
  for (auto& anneau : f_anneaux) {
    if (int32_t(anneau.size()) < p_nbParts) anneau.resize(size_t(p_nbParts));
    for (auto& points : anneau)
      if (int32_t(points.size()) < p_nbPoints) points.resize(size_t(p_nbPoints), t_vect3{0, 0, 0});
  }
}

int32_t NPtsParSectionWing(const t_pWing& p_bloc) {
  return std::clamp(p_bloc.f_WingNPtsPerSec, 2, kWingNPtsPerSecMax);
}

int32_t NbPartsWing(const t_WingSectionList& p_sections) {
  return std::clamp(p_sections.FindNbPart(), 0, kWingNbPartsMax);
}

int32_t NbSectionsMaillageWing(const t_pWing& p_bloc) {
  return std::clamp(p_bloc.f_WingNbMeshSections, 1, kWingNbMeshSectionsMax);
}

// Matches the first four letters whatever their case: "Mast_2" is accepted, "mas" is not.
bool EstSectionMatWing(const t_WingSection& p_section) {
  const std::string& r = p_section.f_RefSection;
  if (r.size() < 4) return false;
  // The cast matters: tolower is undefined for a negative char other than EOF.
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(r[i])) != "mast"[i]) return false;
  return true;
}

// ---- Blunt end

void DetecterExtremiteTronquee(t_polygone_2d& pv_poly, t_vect2& pv_M, t_vect2& pv_C, bool& pv_tronquee) {
  // These defaults are what the caller gets when no back end is found. The outline itself is
  // reordered, closed and sometimes given a vertex, so callers pass a copy.
  pv_M = {0, 0};
  pv_C = {1, 0};
  pv_tronquee = false;
  if (pv_poly.Count() < 3) return;
  const t_cadre cadre = pv_poly.Cadre(true);
  if (pv_poly.SensRotationIsTrigo()) pv_poly.inverser();
  if (!pv_poly.IsFerme(1e-8f)) pv_poly.ajouter(pv_poly.get_element(0));
  // Starts the ring at the vertex nearest a far point on +x, which is the rightmost one for an
  // outline small against that distance.
  pv_poly.StartPolyFermeAtIndice(pv_poly.trouveIndicePointPlusProche({1000, 0}));
  pv_poly.invalider();

  t_res_idpoly res;
  bool trouve = false;
  // Scans vertical lines from the left, a twentieth of the width apart, for a place where the two
  // sides run within 45 degrees of each other. With minX = -100 and a width of 200 the first line
  // is at x = -90. A line that does not cut exactly twice ends the search.
  for (int32_t i = 1; i <= 20 && !trouve; ++i) {
    const t_vect2 P{cadre.minX + float(i) * cadre.largeur / 20, 0};
    if (!coupeDeuxFoisAnneaux(pv_poly, P, {0, 1}, res)) break;
    const t_vect2 t1 = pv_poly.GetTangenteAp(res.indice[0]);
    t_vect2 t2 = pv_poly.GetTangenteAp(res.indice[1]);
    // The two sides are traversed in opposite directions round the ring, so one tangent is flipped
    // before the angle is taken.
    if ((t1[0] >= 0) != (t2[0] >= 0)) t2 = fois2Anneaux(-1, t2);
    trouve = std::fabs(angle_signe_vecteurs_2d(t1, t2)) < kQuartDeTourAnneaux;
  }
  if (!trouve) return;

  // Walks towards smaller x to the first sharp vertex; -1 when it reaches p_interdit.
  const int32_t n = pv_poly.Count();
  auto marcher = [&](int32_t p_segment, int32_t p_interdit) {
    // The tangent tells which way round the ring leads to smaller x on this side.
    const bool avancer = pv_poly.GetTangenteAp(p_segment)[0] < 0;
    int32_t k = p_segment;
    for (int32_t pas = 0; pas < n; ++pas) {
      k = avancer ? pv_poly.IndicePointSuivantNonConfondu(k, true, true)
                  : pv_poly.IndicePointPrecedentNonConfondu(k, true, true);
      // The corner test comes before the p_interdit test, so the second walk can return the very
      // vertex the first one found. That is how a pointed end is recognised.
      if (std::fabs(pv_poly.AngleAuPoint(k, true, true)) > kQuartDeTourAnneaux) return k;
      if (k == p_interdit) return -1;
    }
    return -1;
  };
  const int32_t a = marcher(res.indice[0], res.indice[1]);
  if (a < 0) return;
  const int32_t b = marcher(res.indice[1], a);
  if (b < 0) return;
  const int32_t k = std::abs(a - b);
  const t_vect2 A = pv_poly.get_element(a);
  const t_vect2 B = pv_poly.get_element(b);
  // Both walks met at one vertex: the end is a point.
  if (k == 0) {
    pv_M = A;
  } else if (k == 1) {
    pv_M = milieu2Anneaux(A, B);
    // The two corners are neighbours, so the middle of the flat end becomes a vertex of its own.
    // With a = 6 and b = 7 it goes in at 7 and the old 7 moves to 8.
    pv_poly.inserer(pv_M, std::max(a, b));
    pv_tronquee = true;
  } else {
    pv_M = milieu2Anneaux(A, B);
    // Points already lie between the corners, so none is added. The end counts as blunt only when
    // the gap exceeds a ten-thousandth of the width, 0.02 for a width of 200.
    pv_tronquee = distance_2d(A, B) > cadre.largeur / 10000;
  }
  // pv_C is a full vector from the back end to the farthest vertex, not a unit direction;
  // CalculerLigneMoyenne uses its length.
  const int32_t loin = pv_poly.trouveIndicePointPlusLoin(pv_M);
  if (loin >= 0) pv_C = moins2Anneaux(pv_poly.get_element(loin), pv_M);
}

// Level 0 alone decides for a part, and the answer is applied at every level, so that the part's
// rings keep one point count. Symmetric sections do not use it and get false throughout.
std::vector<bool> RemplirExtremitesTronquees(const t_pWing& p_bloc) {
  const int32_t nbParts = NbPartsWing(p_bloc.f_sections);
  std::vector<bool> tronquees(static_cast<size_t>(nbParts), false);
  if (p_bloc.SectionsSym) return tronquees;
  for (int32_t p = 0; p < nbParts; ++p) {
    const t_WingSection* s = p_bloc.f_sections.FindWingSection(0, p);
    // A part without a level-0 section counts as pointed.
    if (s == nullptr) continue;
    t_polygone_2d copie(s->f_PolySection);
    t_vect2 M, C;
    bool tronquee = false;
    DetecterExtremiteTronquee(copie, M, C, tronquee);
    tronquees[size_t(p)] = tronquee;
  }
  return tronquees;
}

// ---- Spacing laws

void CalculerLoiRepartition(int32_t p_n, t_liste_reels& pv_loi) {
  pv_loi.vider();
  if (p_n <= 0) return;
  // About the first 30 % of the steps are equal and each later one is 0.85 of the one before. For
  // p_n = 4 the raw steps are 1, 0.85, 0.7225 and 0.614.
  const int32_t k = arrondiAnneaux(0.3 * p_n);
  std::vector<double> v;
  for (int32_t i = 0; i < k; ++i) v.push_back(1);
  double f = 1;
  for (int32_t i = k; i < p_n; ++i) {
    f *= 0.85;
    v.push_back(f);
  }
  double somme = 0;
  for (double x : v) somme += x;
  // Stored in reverse and divided by the sum, so the law adds up to 1 and its short steps come
  // first, at the front of the section. For p_n = 4: 0.193, 0.227, 0.267, 0.314.
  for (auto it = v.rbegin(); it != v.rend(); ++it) pv_loi.Ajouter(float(*it / somme));
}

// Gives the number of steps of one half outline. For 20 points per section, r = 21 is raised to 22
// and each half gets 10 steps; a blunt part gets 9, its reinserted corner being the missing point.
// Both cases end with rings of 21 points.
std::vector<t_liste_reels> RemplirLoisRepartition(const t_pWing& p_bloc, const std::vector<bool>& p_tronquees) {
  const int32_t nbParts = NbPartsWing(p_bloc.f_sections);
  std::vector<t_liste_reels> lois(static_cast<size_t>(nbParts));
  if (p_bloc.SectionsSym) return lois;
  const int32_t r = NPtsParSectionWing(p_bloc) + 1;
  const int32_t rPair = r + (r % 2);
  for (int32_t p = 0; p < nbParts; ++p) {
    int32_t n = arrondiAnneaux(rPair / 2.0) - 1;
    if (size_t(p) < p_tronquees.size() && p_tronquees[size_t(p)]) --n;
    CalculerLoiRepartition(n, lois[size_t(p)]);
  }
  return lois;
}

// Turns the law into distances on a half outline of length p_x / 2, then fits them to p_L. Points
// that would pass 98 % of p_L are squeezed into the last stretch. With four steps of 0.25, p_x =
// 400 and p_L = 100, the distances 50, 100, 150, 200 become 50, 98.99, 99.50, 100.
void AdapterLoiLongueurAbsolue(const t_liste_reels& p_loi, float p_L, float p_x, t_liste_reels& pv_loi) {
  const int32_t n = p_loi.Count();
  pv_loi.vider();
  if (n == 0 || !(p_L > 0)) {
    pv_loi.transfererFrom(p_loi);
    return;
  }
  std::vector<double> c(size_t(n) + 1, 0.0);
  for (int32_t i = 1; i <= n; ++i) c[size_t(i)] = c[size_t(i - 1)] + double(p_loi.GET_valeur(i - 1)) * p_x / 2;
  const double seuil = 0.98 * double(p_L);
  int32_t j = n;
  for (int32_t i = 1; i <= n; ++i)
    if (c[size_t(i)] >= seuil) {
      j = i;
      break;
    }
  // Steps back to the last point kept, so at least one point is left to spread and m is never 0.
  --j;
  const int32_t m = n - j;
  // The squeezed points start from 0.9849 of p_L, above the 0.98 limit, so they stay beyond the
  // last point kept and the distances keep rising.
  const double e = double(p_L) - 1.005 * seuil;
  for (int32_t i = 1; i <= m; ++i) c[size_t(j + i)] = (double(p_L) - e) + double(i) * e / m;
  // Set exactly, so that rounding does not leave the half short of its end.
  c[size_t(n)] = p_L;
  for (int32_t k = 1; k <= n; ++k) pv_loi.Ajouter(float((c[size_t(k)] - c[size_t(k - 1)]) / p_L));
}

// ---- Corners

std::vector<t_vect2> TrouverCoinsSection(const t_polygone_2d& p_poly, int32_t p_signe) {
  std::vector<std::pair<float, t_vect2>> coins;
  // The two end points are left out, since they are joints between halves rather than corners. A
  // p_signe of 0 would select nothing.
  for (int32_t i = 1; i <= p_poly.Count() - 2; ++i) {
    const float a = p_poly.AngleAuPoint(i, false, false);
    if ((p_signe > 0 && a > kQuartDeTourAnneaux) || (p_signe < 0 && a < -kQuartDeTourAnneaux))
      coins.emplace_back(std::fabs(a), p_poly.get_element(i));
  }
  // Sharpest last: PlacerCoinsSection writes in this order, so when two corners claim the same
  // point the sharper one stays.
  std::stable_sort(coins.begin(), coins.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<t_vect2> points;
  for (const auto& c : coins) points.push_back(c.second);
  return points;
}

// Moves the nearest existing point onto each corner instead of inserting one, so the point count
// does not change.
void PlacerCoinsSection(t_polygone_2d& pv_poly, const std::vector<t_vect2>& p_coins) {
  for (const t_vect2& c : p_coins) {
    const int32_t i = pv_poly.trouveIndicePointPlusProche(c);
    if (i >= 0) pv_poly.set_element(i, c);
  }
}

// ---- Resampling

void RediscretiserSection(const t_polygone_2d& p_poly, const t_liste_reels& p_loi, bool p_tronquee, float p_x,
                          bool p_mat, t_polygone_2d& pv_resultat) {
  // The result is emptied before p_poly is read, so the two must be different objects.
  pv_resultat.vider();
  t_polygone_2d copie(p_poly);
  t_vect2 M, C;
  // This local answer is not used further: the blunt flag applied below is p_tronquee, the same
  // for the part at each level. The call is needed for M, C and the prepared outline.
  bool tronquee = false;
  DetecterExtremiteTronquee(copie, M, C, tronquee);
  t_res_idpoly res;
  // Without two clear crossings the result stays empty.
  if (!coupeDeuxFoisAnneaux(copie, M, C, res)) return;
  // The crossing with the smaller x is the back end, where the ring starts and closes.
  const t_vect2 S = res.point[0][0] <= res.point[1][0] ? res.point[0] : res.point[1];
  if (!copie.IsFerme(1e-8f)) copie.ajouter(copie.get_element(0));
  copie.StartPolyFermeAtIndice(copie.trouveIndicePointPlusProche(S));
  // The vertex farthest from the back end is the front; the ring is split there and both halves
  // contain it.
  const int32_t f = copie.trouveIndicePointPlusLoin(S);
  if (f < 0) return;
  t_polygone_2d A, B;
  morceauAnneaux(copie, 0, f, A);
  morceauAnneaux(copie, f, copie.Count() - 1, B);
  // A mast section is spaced by absolute length and keeps its corners. A is walked backwards, so
  // corners that turn one way in B turn the other way in A, hence the signs 1 and -1.
  if (p_mat) {
    t_liste_reels loiA, loiB;
    AdapterLoiLongueurAbsolue(p_loi, A.longueur_dev(), p_x, loiA);
    demiSectionAnneaux(A, loiA, p_tronquee, true, 1, true);
    AdapterLoiLongueurAbsolue(p_loi, B.longueur_dev(), p_x, loiB);
    demiSectionAnneaux(B, loiB, p_tronquee, false, -1, true);
  } else {
    demiSectionAnneaux(A, p_loi, p_tronquee, true, 0, false);
    demiSectionAnneaux(B, p_loi, p_tronquee, false, 0, false);
  }
  for (int32_t i = 0; i < A.Count(); ++i) pv_resultat.ajouter(A.get_element(i));
  // Starts at 1 because the first point of B is the front, already added as the last point of A.
  for (int32_t i = 1; i < B.Count(); ++i) pv_resultat.ajouter(B.get_element(i));
}

// Keeps only the upper half of the outline, resamples it evenly from the largest x to the smallest
// and mirrors it below the axis. The result has y = 0 at the section's mid height, and p_poly must
// not be the result object, which is emptied first.
void RediscretiserSectionSymetrique(const t_polygone_2d& p_poly, int32_t p_N, t_polygone_2d& pv_resultat) {
  pv_resultat.vider();
  t_polygone_2d P(p_poly);
  const int32_t n = P.Count();
  if (n < 2) return;
  const t_cadre cadre = P.Cadre(true);
  const float mid = (cadre.minY + cadre.MaxY) / 2;
  int32_t top = 0;
  for (int32_t i = 1; i < n; ++i)
    if (P.get_element(i)[1] > P.get_element(top)[1]) top = i;
  auto y = [&](int32_t i) { return P.get_element(i)[1]; };

  // From the top while the points stay at or above mid height, one way round at most.
  auto marcher = [&](bool p_avant) {
    int32_t dernier = top;
    int32_t i = top;
    int32_t tours = 0;
    for (;;) {
      int32_t j = p_avant ? i + 1 : i - 1;
      if (j < 0 || j >= n) {
        // The first wrap past the end of the list is normal; a second one means the walk never
        // fell below mid height.
        if (++tours >= 2) return dernier;
        j = p_avant ? 0 : n - 1;
      }
      if (y(j) >= mid) {
        i = dernier = j;
        continue;
      }
      // Of the last point above and the first one below, the nearer to mid height ends the half:
      // at heights 0.5 and -0.2 from it, the lower one is taken.
      return std::fabs(y(j) - mid) < std::fabs(y(dernier) - mid) ? j : dernier;
    }
  };
  const int32_t b = marcher(false);
  const int32_t f = marcher(true);

  t_polygone_2d U;
  // Runs forward from one end over the top to the other, wrapping past the end of the list; the
  // step limit bounds the loop.
  for (int32_t i = b, pas = 0; pas <= n; ++pas) {
    U.ajouter(P.get_element(i));
    if (i == f) break;
    i = i + 1 < n ? i + 1 : 0;
  }
  if (U.premier()[0] < U.dernier()[0]) U.inverser();
  U.EditValues([&](std::vector<t_vect2>& valeurs) {
    for (t_vect2& p : valeurs) p[1] -= mid;
  });

  const float c = distance_2d(U.premier(), U.dernier());
  // Where the half stops short of the full width by more than a thousandth of its chord, a point
  // at the extreme x is added.
  if (std::fabs(U.premier()[0] - cadre.MaxX) > c / 1000) U.inserer({cadre.MaxX, 0}, 0);
  if (std::fabs(U.dernier()[0] - cadre.minX) > c / 1000) U.ajouter({cadre.minX, 0});
  const t_vect2 p0 = U.premier();
  // The end must lie exactly on the axis for the mirrored half to meet it: a near point is
  // snapped, a farther one gets an extra point below or above it.
  if (std::fabs(p0[1]) > c / 100000) U.inserer({p0[0], 0}, 0);
  else U.set_element(0, {p0[0], 0});
  const t_vect2 pn = U.dernier();
  if (std::fabs(pn[1]) > c / 100000) U.ajouter({pn[0], 0});
  else U.set_element(U.Count() - 1, {pn[0], 0});

  const float L = U.longueur_dev();
  const int32_t K = std::max(1, arrondiAnneaux(p_N / 2.0));
  const float s = L / float(K);
  pv_resultat.ajouter(U.premier());
  // For p_N = 20 there are 9 interior points between the two ends, 11 in all, and the mirroring
  // adds 10 to close a ring of 21.
  const int32_t nbInterieurs = arrondiAnneaux(p_N / 2.0 - 1);
  for (int32_t u = 1; u <= nbInterieurs; ++u) {
    int32_t avant = 0;
    pv_resultat.ajouter(U.PointaAbs(float(u) * s, avant));
  }
  pv_resultat.ajouter(U.dernier());
  // Skips the front point, which lies on the axis, and goes down to index 0 so that the ring
  // closes on its first point.
  for (int32_t i = pv_resultat.Count() - 2; i >= 0; --i) {
    const t_vect2 q = pv_resultat.get_element(i);
    pv_resultat.ajouter({q[0], -q[1]});
  }

  const int32_t demi = p_N / 2;
  const int32_t nr = pv_resultat.Count();
  auto remplacer = [&](const t_vect2& p_coin, int32_t p_de, int32_t p_a) {
    int32_t meilleur = -1;
    float dMin = 0;
    const int32_t pas = p_de <= p_a ? 1 : -1;
    for (int32_t i = p_de;; i += pas) {
      if (i >= 0 && i < nr) {
        const float d = distance_carre_2d(pv_resultat.get_element(i), p_coin);
        if (meilleur < 0 || d < dMin) {
          meilleur = i;
          dMin = d;
        }
      }
      if (i == p_a) break;
    }
    if (meilleur >= 0) pv_resultat.set_element(meilleur, p_coin);
  };
  // Corners of the source are put back on the nearest ring point of their own side. For p_N = 20
  // an upper corner may take points 1 to 9 and a lower one 19 to 11, so the axis points 0, 10 and
  // 20 stay put. Corners on the axis are passed over.
  for (int32_t i = 0; i <= n - 2; ++i) {
    if (!(std::fabs(P.AngleAuPoint(i, true, true)) > kQuartDeTourAnneaux)) continue;
    const t_vect2 coin{P.get_element(i)[0], P.get_element(i)[1] - mid};
    if (coin[1] > 1e-8f && demi - 1 >= 1) remplacer(coin, 1, demi - 1);
    else if (coin[1] < -1e-8f && p_N - 1 >= p_N + 1 - demi) remplacer(coin, p_N - 1, p_N + 1 - demi);
  }
}

// Gives the outline length of the last section that is not a mast and comes right after one,
// reading level by level and part by part. The start of the list counts as a mast; a missing
// section does not. With a mast and a main part at each level, the top level's main part is used.
// The result is 0 when nothing fits.
float LongueurSectionReference(const t_WingSectionList& p_sections) {
  float x = 0;
  bool precedentMat = true;
  const int32_t nbParts = NbPartsWing(p_sections);
  for (int32_t L = 0; L < p_sections.f_LevelHeights.Count(); ++L)
    for (int32_t p = 0; p < nbParts; ++p) {
      const t_WingSection* s = p_sections.FindWingSection(L, p);
      const bool mat = s != nullptr && EstSectionMatWing(*s);
      if (precedentMat && s != nullptr && !mat) x = s->f_PolySection.longueur_dev();
      precedentMat = mat;
    }
  return x;
}

// ---- Placing the sections

void PlacerSectionsNiveaux(const t_WingSectionList& p_source, t_WingSectionList& pv_liste, int32_t p_N, float p_x,
                           const std::vector<t_liste_reels>& p_lois, const std::vector<bool>& p_tronquees,
                           bool p_sym, bool p_translater, bool p_tourner) {
  const int32_t nbParts = NbPartsWing(p_source);
  const t_liste_reels loiVide;
  for (int32_t L = 0; L < p_source.f_LevelHeights.Count(); ++L) {
    std::vector<t_WingSection*> W;
    // A part without a section still gets an empty one, so that W stays indexed by part number.
    for (int32_t p = 0; p < nbParts; ++p) {
      const t_WingSection* S = p_source.FindWingSection(L, p);
      auto copie = S != nullptr ? std::make_unique<t_WingSection>(*S) : std::make_unique<t_WingSection>();
      t_WingSection& Q = *copie;
      W.push_back(copie.get());
      pv_liste.ajouterSection(std::move(copie));
      if (S == nullptr) continue;
      Q.f_listeConnexions3DCalculated.vider();
      // A reference to a part not placed yet at this level counts as none.
      if (Q.f_ConnectedToPart >= p) Q.f_ConnectedToPart = -1;
      if (Q.f_OrientationPart < 0 || Q.f_OrientationPart >= p) Q.f_OrientationMode = 0;

      if (S->f_PolySection.Count() > 0) {
        if (p_sym) {
          RediscretiserSectionSymetrique(S->f_PolySection, p_N, Q.f_PolySection);
        } else {
          const t_liste_reels& loi = size_t(p) < p_lois.size() ? p_lois[size_t(p)] : loiVide;
          const bool tronquee = size_t(p) < p_tronquees.size() && p_tronquees[size_t(p)];
          RediscretiserSection(S->f_PolySection, loi, tronquee, p_x, EstSectionMatWing(Q), Q.f_PolySection);
        }
      }
      t_vect2 C{0, 0}, O{0, 0};
      float a = 0;
      float inclinaison = S->f_inclinaison;
      // The offset point is brought to the origin first, because the rotations below turn about
      // the origin.
      const t_vect2 decalage = fois2Anneaux(-1, S->f_Offset);
      if (p == 0) {
        Q.f_PolySection.TranslaterDe(decalage);
        Q.f_listeConnexions.TranslaterDe(decalage);
        if (p_tourner) {
          Q.f_PolySection.Rotate({0, 0}, S->f_OrientationAngle);
          Q.f_listeConnexions.Rotate({0, 0}, S->f_OrientationAngle);
        }
      } else {
        if (Q.f_ConnectedToPart >= 0) {
          const t_WingSection& R = *W[size_t(Q.f_ConnectedToPart)];
          // R was placed earlier in this loop, so its angle is already the sum along its chain: 10
          // degrees on part 0, then 5 and 3 on the parts hung one after the other, give 15 and 18.
          if (p_tourner) a = R.f_OrientationAngle;
          C = R.FindConnection(Q.f_ConnectedToConnexion);
          // Inclinations add up along the chain in the same way, R holding its own total already.
          inclinaison += R.f_inclinaison;
        }
        if (Q.f_OrientationMode == 1) {
          O = W[size_t(Q.f_OrientationPart)]->FindConnection(Q.f_OrientationConnexion);
          // Aiming replaces the summed angle: the section's -x direction is turned towards O as
          // seen from C, and its own angle is not added.
          if (p_tourner) a = angle_signe_vecteurs_2d({-1, 0}, moins2Anneaux(O, C));
        } else if (p_tourner) {
          a += S->f_OrientationAngle;
        }
        Q.f_PolySection.TranslaterDe(decalage);
        Q.f_listeConnexions.TranslaterDe(decalage);
        // Stored for the parts hung on this one later in the loop.
        Q.f_OrientationAngle = a;
        if (p_tourner) {
          Q.f_PolySection.Rotate({0, 0}, a);
          Q.f_listeConnexions.Rotate({0, 0}, a);
        }
        // Comes after the rotation: moving to C first would swing the section around the origin.
        if (p_translater) {
          Q.f_PolySection.TranslaterDe(C);
          Q.f_listeConnexions.TranslaterDe(C);
        }
      }
      // Recorded even when p_translater is false, so the connection point is known although the
      // section was not moved to it.
      Q.f_ConnectedToConnexionCalculated = C;
      Q.f_ConnectedToConnexion3DCalculated = {0, 0, 0};
      Q.f_OrientationConnexionCalculated = O;
      Q.f_inclinaison = inclinaison;
    }
  }
}

// ---- Interpolation

float InterpolationLagrange3(float p_x1, float p_y1, float p_x2, float p_y2, float p_x3, float p_y3, float p_x) {
  // The three abscissae must differ, since each term divides by their differences. Through (0, 0),
  // (1, 1) and (2, 4) at 1.5 the terms are 0, 0.75 and 1.5, giving 2.25.
  const float t1 = float(double(p_y1) * (double(p_x) - p_x2) / (double(p_x1) - p_x2) * (double(p_x) - p_x3) /
                         (double(p_x1) - p_x3));
  const float t2 = float(double(p_y2) * (double(p_x) - p_x1) / (double(p_x2) - p_x1) * (double(p_x) - p_x3) /
                         (double(p_x2) - p_x3));
  const float t3 = float(double(p_y3) * (double(p_x) - p_x1) / (double(p_x3) - p_x1) * (double(p_x) - p_x2) /
                         (double(p_x3) - p_x2));
  return t1 + t2 + t3;
}

// The value sought lies between entries 1 and 2; entries 0 and 3 are the neighbours outside. The
// mean of the two usable quadratics is taken, else the one available, else a straight line on p_q.
// With parameters 0 to 3 and values 0, 1, 4, 9, both quadratics give 2.25 at 1.5, where the line
// gives 2.5.
float InterpolerEntreNiveaux(float p_q, float p_tq, const float p_t[4], const float p_v[4], bool p_avantUtilisable,
                             bool p_apresUtilisable) {
  // Levels at one parameter give no quadratic; such a neighbour is not used.
  p_avantUtilisable = p_avantUtilisable && p_t[0] != p_t[1] && p_t[0] != p_t[2] && p_t[1] != p_t[2];
  p_apresUtilisable = p_apresUtilisable && p_t[3] != p_t[1] && p_t[3] != p_t[2] && p_t[1] != p_t[2];
  // Kept as lambdas so that a quadratic found unusable, with its zero divisors, is not evaluated.
  auto avant = [&] { return InterpolationLagrange3(p_t[0], p_v[0], p_t[1], p_v[1], p_t[2], p_v[2], p_tq); };
  auto apres = [&] { return InterpolationLagrange3(p_t[1], p_v[1], p_t[2], p_v[2], p_t[3], p_v[3], p_tq); };
  if (p_avantUtilisable && p_apresUtilisable) return (avant() + apres()) / 2;
  if (p_avantUtilisable) return avant();
  if (p_apresUtilisable) return apres();
  return p_v[1] + (p_v[2] - p_v[1]) * p_q;
}

// ---- Transition outlines

void CalculerLigneMoyenne(const t_polygone_2d& p_poly, const t_vect2& p_M, const t_vect2& p_C,
                          t_polygone_2d& pv_ligne) {
  pv_ligne.vider();
  t_vect2 n;
  perpendiculaire_2d(p_C, true, n);
  normer_2d(n);
  t_polygone_2d points;
  points.ajouter(p_M);
  for (int32_t a = 1; a <= 8; ++a) {
    const t_vect2 P = plus2Anneaux(p_M, fois2Anneaux(float(a) / 9, p_C));
    t_res_idpoly res;
    // The middle of the outline's two sides at this ninth of the chord. A station not cut exactly
    // twice is left out, and the spline passes over the gap.
    if (coupeDeuxFoisAnneaux(p_poly, P, n, res)) points.ajouter(milieu2Anneaux(res.point[0], res.point[1]));
  }
  points.ajouter(plus2Anneaux(p_M, p_C));
  T_NaturalSpline2d spline(BT2_FREE);
  spline.RemplirAvec(points);
  spline.FillPolyCourbe(100, pv_ligne);
  pv_ligne.invalider();
}

namespace {

// Station on the mean line at ρ and the unit normal there.
void stationLigneMoyenneAnneaux(const t_polygone_2d& p_ligne, float p_rho, float p_longueur, t_vect2& pv_station,
                                t_vect2& pv_normale) {
  pv_station = p_ligne.PointaRel(p_rho, p_longueur, false);
  // The normal is read at the line's vertex nearest the station, not at the station itself; the
  // max guards against a negative index.
  const int32_t i = std::max(0, p_ligne.trouveIndicePointPlusProche(pv_station));
  perpendiculaire_2d(p_ligne.GetTangenteLocale(i, false, false), true, pv_normale);
  normer_2d(pv_normale);
}

}  // namespace

// Measures across the mean line rather than across the chord. A thickness of 0 also stands for a
// line of fewer than two points or a normal that does not cut the outline exactly twice.
float EpaisseurSectionStation(const t_polygone_2d& p_poly, const t_polygone_2d& p_ligne, float p_rho,
                              float p_longueur) {
  if (p_ligne.Count() < 2) return 0;
  t_vect2 station, normale;
  stationLigneMoyenneAnneaux(p_ligne, p_rho, p_longueur, station, normale);
  t_res_idpoly res;
  if (!coupeDeuxFoisAnneaux(p_poly, station, normale, res)) return 0;
  return distance_2d(res.point[0], res.point[1]);
}

// Shrinks the outline with the longer mean line and merges it with the other one at full size. At
// p_q = 0.25 the scale w is 0.25 when p_P1 is the longer and 0.75 when p_P0 is, so the longer
// shape grows in or fades out.
void CalculerSectionTransition(const t_polygone_2d& p_P0, const t_polygone_2d& p_P1, float p_q,
                               const t_liste_reels& p_loi, bool p_tronquee, bool p_mat, float p_x,
                               t_polygone_2d& pv_resultat) {
  pv_resultat.vider();
  if (p_q > 0.999f) {
    // Close to the upper level its outline is taken as it stands, without resampling, so p_P1
    // should already have the point count of the other rings.
    pv_resultat.transfererFrom(p_P1);
    return;
  }
  t_polygone_2d copie0(p_P0), copie1(p_P1);
  t_vect2 M0, C0, M1, C1;
  bool t0 = false, t1 = false;
  DetecterExtremiteTronquee(copie0, M0, C0, t0);
  DetecterExtremiteTronquee(copie1, M1, C1, t1);
  t_polygone_2d m0, m1;
  CalculerLigneMoyenne(copie0, M0, C0, m0);
  CalculerLigneMoyenne(copie1, M1, C1, m1);
  const bool grandEstP1 = m1.longueur_dev() > m0.longueur_dev();
  const t_polygone_2d& G = grandEstP1 ? copie1 : copie0;
  const t_polygone_2d& K = grandEstP1 ? p_P0 : p_P1;
  const t_polygone_2d& g = grandEstP1 ? m1 : m0;
  const float w = grandEstP1 ? p_q : 1 - p_q;
  const float l = g.longueur_dev();

  t_polygone_2d contour;
  if (g.Count() >= 2 && l > 0) {
    const int32_t iProche = std::max(0, g.trouveIndicePointPlusProche({0, 0}));
    // Length from the back end to the place on the mean line nearest the origin, which stays fixed
    // while the line shrinks.
    const float e = iProche > 0 ? g.longueur_dev_entre(0, iProche) : 0;
    const float debut = e - e * w;
    // Equals l * w. With l = 100, e = 20 and w = 0.25 the stretch used starts at 15 and is 25
    // long, so it runs from 15 to 40 and still contains 20.
    const float longueur = e * w + (l - e) * w;
    for (int32_t i = 0; i <= 49; ++i) {
      const float lambda = float(i) / 49;
      const float rho = (debut + longueur * lambda) / l;
      t_vect2 station, n;
      stationLigneMoyenneAnneaux(g, rho, l, station, n);
      const float tau = EpaisseurSectionStation(G, g, rho, l);
      // Thins the back: the factor rises from 0.1 at the start to 1 at 70 % of the stretch. With
      // tau = 10 and w = 0.25 the half thickness is 0.125 at the back end and 1.25 at the front.
      const float f = lambda < 0.7f ? lambda / 0.7f * 0.9f + 0.1f : 1.0f;
      const float d = tau / 2 * w * f;
      contour.ajouter(plus2Anneaux(station, fois2Anneaux(d, n)));
      // One side is appended and the other inserted at the head, so the points run round the
      // contour in order.
      contour.inserer(plus2Anneaux(station, fois2Anneaux(-d, n)), 0);
    }
    contour.ajouter(contour.premier());
  }
  t_polygone_2d uni;
  UnionPolygonesClipper(contour, K, uni);
  // The merge can leave coincident points and spikes; they go before the resampling, which reads
  // vertex angles to find the back end and the corners.
  uni.retirer_doublons_consecutif(1e-5f, false, false);
  uni.retirerPointes(0.15707964f, false);
  RediscretiserSection(uni, p_loi, p_tronquee, p_x, p_mat, pv_resultat);
}
