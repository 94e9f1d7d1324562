// The 2D polygon fitted to an outline or to another polyline: extending and shortening
// the ends, limiting to an outline, reshaping onto a model, fitting between two points
// and concatenation.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

using namespace dbl;

namespace {

// Each end moves by this fraction of its end segment.
constexpr double kDixieme = 0.1;
// Below this developed length nothing is cut back.
constexpr double kLongueurCoupeMin = 1e-8;
// Squared distance under which two points are one.
constexpr double kConfondusCarre = 1e-12;
// A crossing is searched on an outline segment with this tolerance.
constexpr float kMargeIntersection = 1e-10f;
// Two crossings closer than this (squared) are one.
constexpr double kCroisementsConfondusCarre = 1e-10;
// The second extension, when the first found no crossing.
constexpr double kSecondeLongueur = 100;
// The extension keeping the curvature stops turning beyond 30°.
constexpr double kVirageMax = 0.5235988;
// The first move of an end extended straight: a hundredth of its segment, at most this.
constexpr double kPremierDeplacementMax = 1e-6;
// The bounds of the extension loops.
constexpr int32_t kExtensionsMax = 1000000;
// Turns this small make no curvature ratio.
constexpr double kVirageNegligeable = 1e-7;
constexpr double kDecroissanceCourbure = 0.75;
// The shortest step of an extension keeping the curvature.
constexpr double kPasMin = 0.001;
// Reshaping onto a model.
constexpr float kToleranceBissectriceInitiale = 0.7853982f;
constexpr float kSeuilCoin = 0.17453292f;
constexpr int32_t kFenetreCoin = 5;
constexpr int32_t kEssaisMax = 9;
constexpr double kFacteurTolerance = 1.1;
constexpr double kDemiTourTolerance = 0.157;
constexpr float kCordeModeleMin = 1e-5f;
constexpr double kCreuxRelatifMin = 0.05;

// The next point not on top of point i, walking inwards from the start or from the end.
int32_t voisinVersInterieur(const t_polygone_2d& poly, int32_t i, bool depuisDebut) {
  return depuisDebut ? poly.IndicePointSuivantNonConfondu(i, false, false)
                     : poly.IndicePointPrecedentNonConfondu(i, false, false);
}

}  // namespace

// ---- Small end moves

void t_polygone_2d::prolongerLegerement() {
  const int32_t n = Count();
  if (n < 2) return;
  const V2 P0 = of(f_items[0]), P1 = of(f_items[1]);
  const V2 Pa = of(f_items[size_t(n - 2)]), Pb = of(f_items[size_t(n - 1)]);
  set_element(0, single(P1 + (1 + kDixieme) * (P0 - P1)));
  set_element(n - 1, single(Pa + (1 + kDixieme) * (Pb - Pa)));
}

void t_polygone_2d::racourcirLegerement(float p_distMax) {
  const int32_t n = Count();
  if (n < 2) return;
  auto deplacer = [&](const V2& E, const V2& voisin) {
    V2 move = kDixieme * (voisin - E);
    const double len = norm(move);
    if (p_distMax > 0 && len > p_distMax) move = (p_distMax / len) * move;
    return single(E + move);
  };
  const V2 P0 = of(f_items[0]), P1 = of(f_items[1]);
  const V2 Pa = of(f_items[size_t(n - 2)]), Pb = of(f_items[size_t(n - 1)]);
  set_element(0, deplacer(P0, P1));
  set_element(n - 1, deplacer(Pb, Pa));
}

void t_polygone_2d::prolongerDe(float p_distance, bool p_start, bool p_end) {
  if (Count() < 2) return;
  const double distance = std::fabs(double(p_distance));
  if (p_start) {
    if (p_distance > 0) {
      const V2 P0 = of(f_items[0]);
      set_element(0, single(P0 + double(p_distance) * unit(P0 - of(f_items[1]))));
    } else {
      const float L = longueur_dev();
      if (L > kLongueurCoupeMin) {
        int32_t idx;
        const t_vect2 X = PointaRel(float(distance / L), L, idx, false);
        f_items.erase(f_items.begin(), f_items.begin() + std::min<ptrdiff_t>(idx + 1, ptrdiff_t(f_items.size())));
        inserer(X, 0);
        if (Count() > 2 && distance_carre_2d(f_items[1], X) < kConfondusCarre) supprimer_element(1);
      }
    }
  }
  if (p_end && Count() >= 2) {
    const int32_t n = Count();
    if (p_distance > 0) {
      const V2 Pn = of(f_items[size_t(n - 1)]);
      set_element(n - 1, single(Pn + double(p_distance) * unit(Pn - of(f_items[size_t(n - 2)]))));
    } else {
      const float L = longueur_dev();
      if (L > kLongueurCoupeMin) {
        int32_t idx;
        const t_vect2 X = PointaRel(float(1 - distance / L), L, idx, false);
        f_items.resize(size_t(std::max(idx + 1, 0)));
        Ajouter(X);
        const int32_t m = Count();
        if (m >= 3 && distance_carre_2d(f_items[size_t(m - 2)], X) < kConfondusCarre) supprimer_element(m - 2);
      }
    }
  }
  invalider();
}

// ---- Extending to an outline

void t_polygone_2d::ProlongerJusquAuContour(bool p_debut, const t_polygone_2d& p_contour, bool p_useInterExtremes) {
  const int32_t n = Count();
  if (n < 2) return;
  const t_vect2 E = p_debut ? f_items.front() : f_items.back();
  const t_vect2 N = p_debut ? PointSuivantNonConfondu(0, false, true) : PointPrecedentNonConfondu(n - 1, false, true);
  const t_vect2 d = single(of(E) - of(N));
  if (d[0] == 0 && d[1] == 0) return;
  t_res_idpoly res;
  if (p_useInterExtremes)
    IntersectionDroitePolyDeuxExtremes(p_contour, E, d, res);
  else
    IntersectionDroitePolyDeuxPlusProches(p_contour, E, d, res);
  auto devant = [&](const t_vect2& X) { return dot(of(d), of(X) - of(E)) > 0; };
  const int32_t nombre = std::min(res.nombre, 2);
  const t_vect2* pris = nullptr;
  if (nombre >= 1 && devant(res.point[0]))
    pris = &res.point[0];
  else if (nombre == 2 && devant(res.point[1]))
    pris = &res.point[1];
  if (!pris) return;
  if (p_debut)
    inserer(*pris, 0);
  else
    Ajouter(*pris);
}

namespace {

// The crossings found by one search of LimiterAuContour: segment index (-1: none),
// crossing point and outline segment of each end, and whether an end already lay on an
// outline vertex.
struct t_croisementsLimite {
  int32_t i1 = -1, i2 = -1;
  t_vect2 X1{}, X2{};
  int32_t ip1 = 0, ip2 = 0;
  bool surDebut = false, surFin = false;
};

// The work of one LimiterAuContour call on a polyline.
class Limiteur {
public:
  Limiteur(t_polygone_2d& poly, const t_polygone_2d& contour) : f_poly(poly), f_contour(contour) {}

  // Extends one end straight: the end first moves a little along its end segment, then
  // points follow at doubling steps until the step reaches the length.
  void prolongerDroit(bool debut, double longueur) {
    const auto& p = f_poly.Items();
    const int32_t n = int32_t(p.size());
    const int32_t iE = debut ? 0 : n - 1;
    const int32_t iN = voisinVersInterieur(f_poly, iE, debut);
    V2 v = of(p[size_t(iE)]) - of(p[size_t(iN)]);
    double d = norm(v);
    if (!(d > 0)) return;  // every point on the end: no direction to go
    V2 E = of(p[size_t(iE)]) + std::min(d / 100, kPremierDeplacementMax) * unit(v);
    f_poly.set_element(iE, single(E));
    std::vector<t_vect2> ajout;
    for (int32_t k = 0; d < longueur && k < kExtensionsMax; ++k) {
      E = E + v;
      ajout.push_back(single(E));
      v = 2 * v;
      d *= 2;
    }
    inserer(ajout, debut);
  }

  // Extends one end keeping the curvature of its last three segments, the turn decaying
  // at each step and stopping beyond 30° or against the polyline's overall turn.
  void prolongerCourbe(bool debut, double longueur, double virageTotal) {
    const auto& p = f_poly.Items();
    const int32_t n = int32_t(p.size());
    const int32_t i0 = debut ? 0 : n - 1;
    const int32_t i1 = voisinVersInterieur(f_poly, i0, debut);
    const int32_t i2 = voisinVersInterieur(f_poly, i1, debut);
    const int32_t i3 = voisinVersInterieur(f_poly, i2, debut);
    const V2 Q0 = of(p[size_t(i0)]), Q1 = of(p[size_t(i1)]), Q2 = of(p[size_t(i2)]), Q3 = of(p[size_t(i3)]);
    const double l01 = norm(Q0 - Q1), l12 = norm(Q1 - Q2);
    const double r = l12 > 0 ? l01 / l12 : 1;
    double a = signed_angle(Q1 - Q2, Q0 - Q1);
    const double b = signed_angle(Q2 - Q3, Q1 - Q2);
    double f = (a * b > kVirageNegligeable && std::fabs(b) > kVirageNegligeable) ? a / b : 1;
    f = std::min(f, 1.0) * kDecroissanceCourbure;
    V2 direction = Q0 - Q1;
    double g = l01;
    double ajoute = 0, cumul = 0;
    V2 dernier = Q0;
    std::vector<t_vect2> ajout;
    for (int32_t k = 0; ajoute < longueur && k < kExtensionsMax; ++k) {
      a *= f;
      if (std::fabs(cumul) > kVirageMax) a = 0;
      if (!debut && a * virageTotal < 0) a = 0;
      if (debut && a * virageTotal > 0) a = 0;
      g = std::max(g * r, kPasMin);
      direction = rotate(g * unit(direction), a);
      if (norm2(direction) == 0) break;
      dernier = dernier + direction;
      ajout.push_back(single(dernier));
      ajoute += g;
      cumul += a;
    }
    inserer(ajout, debut);
  }

  // The crossing of the polyline's segment a→b with the outline met first when the segment
  // is walked from its point `depuis` (a or b). A segment across a narrow part of the
  // outline crosses it twice: the walk from each side takes its own side's crossing
  // rather than the one that comes first in the outline.
  bool croiser(int32_t a, int32_t b, int32_t depuis, t_vect2& X, int32_t& idContour) const {
    const t_vect2 A = f_poly.Items()[size_t(a)], B = f_poly.Items()[size_t(b)];
    const t_vect2 origine = f_poly.Items()[size_t(depuis)];
    bool trouve = false;
    IntersectionSegmentPoly(f_contour, A, B, idContour, X, trouve, 0, kMargeIntersection);
    if (!trouve) return false;
    for (int32_t depart = idContour + 1; depart + 1 < f_contour.Count();) {
      int32_t id = 0;
      t_vect2 Y;
      bool autre = false;
      IntersectionSegmentPoly(f_contour, A, B, id, Y, autre, depart, kMargeIntersection);
      if (!autre) break;
      // A crossing on an outline vertex is found on both its segments: that is one crossing.
      if (distance_carre_2d(Y, X) >= kCroisementsConfondusCarre &&
          distance_carre_2d(Y, origine) < distance_carre_2d(X, origine)) {
        X = Y;
        idContour = id;
      }
      depart = id + 1;
    }
    return true;
  }

  // An end already on an outline vertex stays where it is; ip takes that vertex.
  bool extremiteSurSommet(const t_vect2& E, int32_t& ip) const {
    const int32_t j = f_contour.trouveIndicePointPlusProche(E);
    if (j >= 0 && distance_carre_2d(f_contour.get_element(j), E) < kConfondusCarre) {
      ip = j;
      return true;
    }
    return false;
  }

  // A point of the polyline inside the outline, from which the crossings can be searched:
  // the middle one, else the one at a quarter, else the one at three quarters.
  t_vect2 pointDeReference() const {
    const auto& p = f_poly.Items();
    const int32_t n = int32_t(p.size());
    int32_t iRef = n / 2;
    if (!f_contour.est_interieur(p[size_t(iRef)])) {
      iRef = std::min(int32_t(std::lrint(n / 4.0)), n - 1);
      if (!f_contour.est_interieur(p[size_t(iRef)])) iRef = std::min(int32_t(std::lrint(3 * n / 4.0)), n - 1);
    }
    return p[size_t(iRef)];
  }

  // The first crossing of each end's side: walking from the ends inwards, or from the
  // polyline point nearest the reference outwards. A reference that has left the outline
  // switches to the walk from the ends for good.
  void chercherCroisements(const t_vect2& reference, bool& depuisExtremites, t_croisementsLimite& c) const {
    const auto& p = f_poly.Items();
    const int32_t n = int32_t(p.size());
    int32_t b = 0;
    if (!depuisExtremites) {
      b = f_poly.trouveIndicePointPlusProche(reference);
      if (!f_contour.est_interieur(p[size_t(b)])) depuisExtremites = true;
    }
    if (c.surDebut) {
      c.i1 = 0;
      c.X1 = p.front();
    } else if (depuisExtremites) {
      for (int32_t i = 0; i < n - 1 && c.i1 < 0; ++i)
        if (croiser(i, i + 1, i, c.X1, c.ip1)) c.i1 = i;
    } else {
      for (int32_t k = b; k > 0 && c.i1 < 0; --k)
        if (croiser(k - 1, k, k, c.X1, c.ip1)) c.i1 = k - 1;
    }
    if (c.surFin) {
      c.i2 = n - 1;
      c.X2 = p.back();
    } else if (depuisExtremites) {
      for (int32_t k = n - 1; k > 0 && c.i2 < 0; --k)
        if (croiser(k, k - 1, k, c.X2, c.ip2)) c.i2 = k - 1;
    } else {
      for (int32_t k = b; k < n - 1 && c.i2 < 0; ++k)
        if (croiser(k, k + 1, k, c.X2, c.ip2)) c.i2 = k;
    }
  }

private:
  // Adds points beyond the start (in the order given, the first nearest the old end) or
  // after the end.
  void inserer(const std::vector<t_vect2>& ajout, bool debut) {
    f_poly.EditValues([&](std::vector<t_vect2>& p) {
      if (debut)
        p.insert(p.begin(), ajout.rbegin(), ajout.rend());
      else
        p.insert(p.end(), ajout.begin(), ajout.end());
    });

  }

  t_polygone_2d& f_poly;
  const t_polygone_2d& f_contour;
};

// Two crossings on one point are one: the one nearer its own initial end is kept.
void garderUnSeulCroisement(t_croisementsLimite& c, const t_vect2& P0, const t_vect2& Pn) {
  if (c.i1 >= 0 && c.i2 >= 0 && distance_carre_2d(c.X1, c.X2) < kCroisementsConfondusCarre) {
    if (distance_carre_2d(c.X1, P0) < distance_carre_2d(c.X2, Pn))
      c.i2 = -1;
    else
      c.i1 = -1;
  }
}

// Cuts the points before the crossing X1 on segment i1 (X1 becomes the start).
void couperDebut(std::vector<t_vect2>& p, int32_t i1, const t_vect2& X1) {
  p.erase(p.begin(), p.begin() + i1);
  p.front() = X1;
}

// Cuts the points after the crossing X2 on segment i2 (X2 becomes the end).
void couperFin(std::vector<t_vect2>& p, int32_t i2, const t_vect2& X2) {
  p.resize(size_t(i2 + 2));
  p.back() = X2;
}

// Keeps the polyline between its crossings; one crossing cuts the shorter side.
void couperAuxCroisements(std::vector<t_vect2>& p, t_croisementsLimite& c) {
  const int32_t n = int32_t(p.size());
  if (c.i1 == c.i2 && !c.surDebut && !c.surFin && c.X1 != c.X2) {
    // One segment across a narrow part of the outline, crossing it twice (the start's
    // crossing nearer its start): the piece between them, not one side with the other
    // side's extension left on.
    couperFin(p, c.i2, c.X2);
    couperDebut(p, c.i1, c.X1);
    return;
  }
  if (c.i1 == c.i2) {
    if (n - 1 - c.i1 > c.i1) {
      if (!c.surDebut) couperDebut(p, c.i1, c.X1);
      c.ip2 = 0;
    } else {
      if (!c.surFin) couperFin(p, c.i2, c.X2);
      c.ip1 = 0;
    }
    return;
  }
  if (c.i1 > c.i2) {
    std::swap(c.X1, c.X2);
    std::swap(c.i1, c.i2);
    std::swap(c.ip1, c.ip2);
  }
  // The end first, so that the start's indices still hold.
  if (!c.surFin) couperFin(p, c.i2, c.X2);
  if (!c.surDebut) couperDebut(p, c.i1, c.X1);
}

// No crossing: back to the polyline's own points, the nearest to each initial end, the
// end one searched from the start one on and from the end, so that a closed seam survives.
void revenirAuxPointsInitiaux(const t_polygone_2d& poly, std::vector<t_vect2>& p, const t_vect2& P0,
                              const t_vect2& Pn) {
  const int32_t n = int32_t(p.size());
  const int32_t a = poly.trouveIndicePointPlusProche(P0);
  int32_t b = n - 1;
  for (int32_t i = n - 1; i >= a; --i)
    if (distance_carre_2d(p[size_t(i)], Pn) < distance_carre_2d(p[size_t(b)], Pn)) b = i;
  p.resize(size_t(b + 1));
  p.erase(p.begin(), p.begin() + a);
}

// Removes an old end left inside the polyline after the extension and the cut.
void supprimerAncienneExtremite(t_polygone_2d& poly, const t_vect2& E) {
  const int32_t k = poly.trouveIndicePointPlusProche(E);
  if (k > 0 && k < poly.Count() - 1 && distance_carre_2d(poly.get_element(k), E) < kConfondusCarre)
    poly.supprimer_element(k);
}

}  // namespace

void t_polygone_2d::LimiterAuContour(const t_polygone_2d& p_contour, int32_t& p_ip1, int32_t& p_ip2,
                                     bool p_intersectionsExtremes, bool p_prolongerDebutPolyEnConservantCourbure,
                                     bool p_prolongerFinPolyEnConservantCourbure, bool p_supprimeAnciennesExtremites) {
  if (Count() < 2) {
    p_ip1 = p_ip2 = 0;
    return;
  }
  Limiteur limiteur(*this, p_contour);
  const t_vect2 P0 = f_items.front(), Pn = f_items.back();
  t_croisementsLimite c;
  c.surDebut = limiteur.extremiteSurSommet(P0, c.ip1);
  c.surFin = limiteur.extremiteSurSommet(Pn, c.ip2);

  const double premiereLongueur = 0.5 * distance_2d(Pn, P0);
  const bool courbeDebut = p_prolongerDebutPolyEnConservantCourbure && Count() >= 4 && !c.surDebut;
  const bool courbeFin = p_prolongerFinPolyEnConservantCourbure && Count() >= 4 && !c.surFin;
  const t_vect2 reference = limiteur.pointDeReference();
  const double virageTotal =
      angle_signe_vecteurs_2d(single(of(PointSuivantNonConfondu(0, false, true)) - of(P0)),
                              single(of(Pn) - of(PointPrecedentNonConfondu(Count() - 1, false, true))));

  auto prolonger = [&](bool debut, bool courbe, double longueur) {
    if (courbe)
      limiteur.prolongerCourbe(debut, longueur, virageTotal);
    else
      limiteur.prolongerDroit(debut, longueur);
  };
  if (!c.surDebut) prolonger(true, courbeDebut, premiereLongueur);
  if (!c.surFin) prolonger(false, courbeFin, premiereLongueur);

  bool depuisExtremites = p_intersectionsExtremes;
  limiteur.chercherCroisements(reference, depuisExtremites, c);
  garderUnSeulCroisement(c, P0, Pn);
  if (c.i1 < 0 || c.i2 < 0) {
    // A second, longer straight extension of the ends without a crossing.
    if (!c.surDebut && c.i1 < 0) limiteur.prolongerDroit(true, kSecondeLongueur);
    if (!c.surFin && c.i2 < 0) limiteur.prolongerDroit(false, kSecondeLongueur);
    // Searched again from scratch: an end on the outline only gets its index shifted by
    // the points added before it.
    c.i1 = c.i2 = -1;
    limiteur.chercherCroisements(reference, depuisExtremites, c);
    garderUnSeulCroisement(c, P0, Pn);
  }

  if (c.i1 >= 0 && c.i2 >= 0)
    couperAuxCroisements(f_items, c);
  else if (c.i1 < 0 && c.i2 < 0)
    revenirAuxPointsInitiaux(*this, f_items, P0, Pn);
  invalider();

  if ((c.i1 >= 0 || c.i2 >= 0) && p_supprimeAnciennesExtremites) {
    if (!c.surDebut) supprimerAncienneExtremite(*this, P0);
    if (!c.surFin) supprimerAncienneExtremite(*this, Pn);
  }
  p_ip1 = c.ip1;
  p_ip2 = c.ip2;
}

void t_polygone_2d::LimiterAuContourSansProlonger(const t_polygone_2d& p_contour, float p_seuil, bool p_debut,
                                                  bool p_fin) {
  if (f_items.empty()) return;
  if (p_debut && p_fin) {
    for (int32_t i = 0; i + 1 < Count();) {
      t_liste_vect2 croisements;
      ListerIntersectionsSegmentPoly(p_contour, f_items[size_t(i)], f_items[size_t(i + 1)], croisements, 0, p_seuil);
      f_items.insert(f_items.begin() + i + 1, croisements.Items().begin(), croisements.Items().end());
      i += croisements.Count() + 1;
    }
    f_items.erase(std::remove_if(f_items.begin(), f_items.end(),
                                 [&](const t_vect2& P) { return !p_contour.est_interieur_eps(P, p_seuil); }),
                  f_items.end());
    invalider();
    return;
  }
  if (!p_debut && !p_fin) return;
  const int32_t n = Count();
  int32_t exterieur, interieur;
  if (p_debut) {
    int32_t a = -1;
    for (int32_t i = 0; i < n && a < 0; ++i)
      if (p_contour.est_interieur(f_items[size_t(i)])) a = i;
    if (a <= 0) return;
    f_items.erase(f_items.begin(), f_items.begin() + (a - 1));
    exterieur = 0;
    interieur = 1;
  } else {
    int32_t b = -1;
    for (int32_t i = n - 1; i >= 0 && b < 0; --i)
      if (p_contour.est_interieur(f_items[size_t(i)])) b = i;
    if (b < 0 || b == n - 1) return;
    f_items.resize(size_t(b + 2));
    exterieur = b + 1;
    interieur = b;
  }
  invalider();
  const t_vect2 O = f_items[size_t(exterieur)], I = f_items[size_t(interieur)];
  int32_t idContour = 0;
  t_vect2 X;
  bool trouve = false;
  IntersectionSegmentPoly(p_contour, O, I, idContour, X, trouve, 0, 0);
  if (!trouve) return;
  const double seuilCarre = double(p_seuil) * p_seuil;
  if (distance_carre_2d(X, O) <= seuilCarre) return;
  if (distance_carre_2d(X, I) <= seuilCarre)
    supprimer_element(exterieur);
  else
    set_element(exterieur, X);
}

// ---- Reshaping onto a model

void t_polygone_2d::ProjetePolySurModele(int32_t p_idStart, int32_t p_idEnd, const t_polygone_2d& p_polyModele,
                                         int32_t p_idStartModele, int32_t p_idEndModele, int32_t p_modeProjection) {
  const int32_t n = Count();
  if (n < 2 || p_polyModele.Count() < 2) return;
  checkIndex(p_idStart);
  checkIndex(p_idEnd);
  // The indices of the range, wrapping past the end.
  std::vector<int32_t> range{p_idStart};
  for (int32_t i = p_idStart; i != p_idEnd && int32_t(range.size()) <= n;) {
    i = (i + 1) % n;
    range.push_back(i);
  }
  const bool interieurs = range.size() > 2 && p_idEndModele - p_idStartModele > 1;
  auto rangPosition = [&](int32_t i) {
    const auto it = std::find(range.begin() + 1, range.end() - 1, i);
    return it == range.end() - 1 ? -1 : int32_t(it - range.begin());
  };

  const std::vector<t_vect2> copie = f_items;
  float toleranceBissectrice = kToleranceBissectriceInitiale;
  bool coupe = false;
  int32_t idCoupe = -1, idCoinModele = -1;

  for (int32_t essai = 0; essai < kEssaisMax; ++essai) {
    bool echec = false;
    const bool coupeDejaDecidee = coupe;
    if (!coupe && interieurs) {
      int32_t idM = 0;
      const float angleModele = p_polyModele.AngleAuPointMax(idM, p_idStartModele, p_idEndModele, false, false);
      if (std::fabs(angleModele) > kSeuilCoin) {
        const t_vect2 bissectrice = p_polyModele.GetVecteurBissectricePolyOuvert(idM);
        int32_t lo = std::max(idM - kFenetreCoin, 0), hi = std::min(idM + kFenetreCoin, n - 1);
        if (p_idStart <= p_idEnd) {
          lo = std::max(lo, p_idStart);
          hi = std::min(hi, p_idEnd);
        }
        int32_t idT = 0;
        const float angle =
            lo < hi ? AngleAuPointMax(idT, lo, hi, false, false, bissectrice, toleranceBissectrice) : 0.0f;
        if (std::fabs(angle) > kSeuilCoin && angle * angleModele > 0 && std::abs(idT - idM) < kFenetreCoin &&
            rangPosition(idT) > 0) {
          coupe = true;
          idCoupe = idT;
          idCoinModele = idM;
        }
      }
    }
    if (coupe) {
      const int32_t pos = rangPosition(idCoupe);
      const t_vect2 coin = p_polyModele.get_element(idCoinModele);
      auto accrocher = [&](int32_t from, int32_t to, const t_vect2& A, const t_vect2& B) {
        t_polygone_2d part;
        for (int32_t k = from; k <= to; ++k) part.Ajouter(f_items[size_t(range[size_t(k)])]);
        part.AccrochePolyOuvertSurPoints(A, B);
        for (int32_t k = from; k <= to; ++k) f_items[size_t(range[size_t(k)])] = part.get_element(k - from);
      };
      accrocher(0, pos, f_items[size_t(p_idStart)], coin);
      accrocher(pos, int32_t(range.size()) - 1, coin, f_items[size_t(p_idEnd)]);
      invalider();
      ProjetePolySurModele(p_idStart, idCoupe, p_polyModele, p_idStartModele, idCoinModele, p_modeProjection);
      ProjetePolySurModele(idCoupe, p_idEnd, p_polyModele, idCoinModele, p_idEndModele, p_modeProjection);
    } else {
      const auto frag = p_polyModele.fragment(p_idStartModele, p_idEndModele, false, true);
      int32_t mode = p_modeProjection;
      if (mode < 0) {
        mode = 0;
        const float corde = frag->longueur_corde();
        if (frag->Count() >= 3 && corde > kCordeModeleMin) {
          double creux = 0;
          for (const t_vect2& P : frag->Items())
            creux = std::max(creux, std::fabs(double(distance_signee_point_droite_2d(P, frag->premier(),
                                                                                    frag->dernier()))));
          if (creux / corde > kCreuxRelatifMin) mode = 1;
        }
      }
      const t_vect2 travers = single(perpendicular(of(frag->VectCorde()), true));
      for (size_t k = 1; k + 1 < range.size(); ++k) {
        t_vect2& P = f_items[size_t(range[k])];
        if (mode == 1) {
          t_res_idpoly res;
          IntersectionDroitePolyProchesOrientee(*frag, P, travers, res);
          if (res.nombre >= 1)
            P = res.point[0];
          else
            echec = true;
        } else {
          t_vect2 X;
          ProjeterPointSurPoly(P, *frag, X);
          P = X;
        }
      }
      invalider();
    }
    bool demiTour = false;
    for (size_t k = 1; k + 1 < range.size() && !demiTour; ++k)
      demiTour = std::fabs(std::fabs(AngleAuPoint(range[k], false, true)) - std::numbers::pi) < kDemiTourTolerance;
    if (!echec && !demiTour) return;
    // The last attempt stays, and so does one that a held split would only repeat.
    if (essai == kEssaisMax - 1 || coupeDejaDecidee) return;
    f_items = copie;
    invalider();
    toleranceBissectrice = float(toleranceBissectrice * kFacteurTolerance);
  }
}

void t_polygone_2d::AccrochePolyOuvertSurPoints(const t_vect2& p_Start, const t_vect2& p_End) {
  const int32_t n = Count();
  if (n == 0) return;
  if (n == 1) {
    set_element(0, p_Start);
    return;
  }
  if (n == 2) {
    set_element(0, p_Start);
    set_element(1, p_End);
    return;
  }
  const V2 first = of(f_items.front());
  const V2 corde = of(f_items.back()) - first, cible = of(p_End) - of(p_Start);
  const double L = norm(corde);
  const double echelle = L > 0 ? norm(cible) / L : 1;
  const double angle = L > 0 ? signed_angle(corde, cible) : 0;
  for (t_vect2& P : f_items) P = single(of(p_Start) + rotate(echelle * (of(P) - first), angle));
  invalider();
}

bool t_polygone_2d::AjouterPoly(const t_liste_vect2& p_polyToAdd, bool p_ajouterPtDebut, bool p_ajouterPtFin,
                                bool p_ajouterPtsSensCroissant, bool p_insererPolyAuDebut) {
  const int32_t first = p_ajouterPtDebut ? 0 : 1;
  const int32_t last = p_polyToAdd.Count() - (p_ajouterPtFin ? 1 : 2);
  if (first > last) return true;
  std::vector<t_vect2> bloc(p_polyToAdd.Items().begin() + first, p_polyToAdd.Items().begin() + last + 1);
  if (!p_ajouterPtsSensCroissant) std::reverse(bloc.begin(), bloc.end());
  f_items.insert(p_insererPolyAuDebut ? f_items.begin() : f_items.end(), bloc.begin(), bloc.end());
  invalider();
  return true;
}
