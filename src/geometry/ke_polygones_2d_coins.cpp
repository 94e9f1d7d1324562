// The 2D polygon: corners by turning angle, the largest turn in a range, the nearest
// angular point, the flattest point, the segment most parallel to a direction and the
// convex hull.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_2d_boites.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/polygon_corners_detail.h"

using namespace dbl;

namespace {

// Squared distance under which a point repeats the one before it.
constexpr float kDoublonCarre = 1e-12f;
// Start value of the searches for a smallest angle.
constexpr double kAngleTresGrand = 1e10;
// An outline closes when its ends are closer than its size over this.
constexpr double kFermetureRelative = 100000;
// Above this turn a side corner always stays in the refined detection.
constexpr double kCoinFranc = 0.17453292;
// Ends closer than this make an outline closed for the angular-point searches.
constexpr float kFermetureSeuil = 1e-8f;
// The comparative search raises its threshold to this many times the turn before.
constexpr double kFacteurComparatif = 5;

}  // namespace

// ---- Corners

void t_polygone_2d::RechercherCoinsPoly(t_liste_vect2* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
  // The plane turn is signed.
  auto virage = [](const t_vect2& p_avant, const t_vect2& P, const t_vect2& p_apres) -> float {
    return angle_signe_vecteurs_2d(single(of(P) - of(p_avant)), single(of(p_apres) - of(P)));
  };
  auto doublon = [](const t_vect2& P, const t_vect2& p_avant) { return distance_carre_2d(P, p_avant) < kDoublonCarre; };
  polygon_corners_detail::searchCorners(*this, p_coins, p_liste_indice_coins, p_seuilAngulaire, p_contourFerme,
                                        p_doublonsPossibles, p_liste_angles, virage, doublon);
}

float t_polygone_2d::AngleAuPointMax(int32_t& p_idPt, int32_t p_idStart, int32_t p_idEnd, bool p_polyFerme, bool,
                                     const t_vect2& p_bissectrice, float p_seuilBissectriceRad) const {
  p_idPt = 0;
  const int32_t n = Count();
  if (n == 0) return 0;
  if (p_idStart < 0) p_idStart = 0;
  if (p_idEnd < 0) p_idEnd = n - 1;
  int32_t debut = p_idStart, fin = p_idEnd;
  const int32_t apres = IndicePointSuivantNonConfondu(p_idStart, false, false);
  if (apres < p_idEnd) debut = apres;
  const int32_t avant = IndicePointPrecedentNonConfondu(p_idEnd, false, false);
  if (avant > p_idStart) fin = avant;
  float best = 0;
  for (int32_t i = debut; i <= fin; ++i) {
    const float angle = AngleAuPoint(i, false, p_polyFerme);
    if (!(std::fabs(angle) > std::fabs(best))) continue;
    if (p_seuilBissectriceRad > 0) {
      t_vect2 b = GetVecteurBissectricePolyOuvert(i);
      if (produit_scalaire_2d(b, p_bissectrice) < 0) b = {-b[0], -b[1]};
      if (!(std::fabs(angle_signe_vecteurs_2d(b, p_bissectrice)) < p_seuilBissectriceRad)) continue;
    }
    best = angle;
    p_idPt = i;
  }
  return best;
}

float t_polygone_2d::AngleAuPointMax(int32_t& p_idPt, int32_t p_idStart, int32_t p_idEnd, bool p_polyFerme,
                                     bool p_sauteDoublonsExt) const {
  return AngleAuPointMax(p_idPt, p_idStart, p_idEnd, p_polyFerme, p_sauteDoublonsExt, origine_2d, -1);
}

float t_polygone_2d::AngleAuPointMax(bool p_polyFerme) const {
  int32_t ignored;
  return AngleAuPointMax(ignored, -1, -1, p_polyFerme, false);
}

int32_t t_polygone_2d::trouveIndicePointAnglePlusFaible(bool p_testPtsDebEtFin,
                                                         const t_liste_indice* p_ListeIdPointToExclude) const {
  const int32_t n = Count();
  double best = kAngleTresGrand;
  int32_t found = -1;
  const int32_t first = p_testPtsDebEtFin ? 0 : 1, last = p_testPtsDebEtFin ? n - 1 : n - 2;
  for (int32_t i = first; i <= last; ++i) {
    if (p_ListeIdPointToExclude && p_ListeIdPointToExclude->indice(i) >= 0) continue;
    const double a = std::fabs(AngleAuPoint(i, true, true));
    if (a < best) {
      best = a;
      found = i;
    }
  }
  return found;
}

// ---- Nearest angular point

bool t_polygone_2d::TestLimitPosition(int32_t p_indice, float p_angleSeuilRd, float p_angleAuPointRd,
                                      float& pv_angleMaxRd, int32_t& pv_idfound) {
  if (p_angleAuPointRd > p_angleSeuilRd) {
    pv_idfound = p_indice;
    if (p_angleAuPointRd > pv_angleMaxRd) pv_angleMaxRd = p_angleAuPointRd;
    return true;
  }
  if (p_angleAuPointRd > pv_angleMaxRd) {
    pv_angleMaxRd = p_angleAuPointRd;
    pv_idfound = p_indice;
  }
  return false;
}

namespace {

// The forward point of a step competes on a copy of the running maximum and replaces
// the result only with a strictly larger turn.
bool testerCoteApres(int32_t indice, float seuil, float angle, float& angleMax, int32_t& idFound) {
  float copieMax = angleMax;
  int32_t copieId = idFound;
  const bool depasse = t_polygone_2d::TestLimitPosition(indice, seuil, angle, copieMax, copieId);
  if (!(angle > angleMax)) return false;
  angleMax = copieMax;
  idFound = copieId;
  return depasse;
}

}  // namespace

int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche(int32_t p_idIni, float p_angleSeuilRd,
                                                           float p_SeuilDistanceMax, int32_t p_NbIncrAv,
                                                           int32_t p_NbIncrAp, bool p_SensEnSeRapprochant,
                                                           bool p_testAvant, bool p_testApres,
                                                           int32_t p_StopSiRencontreIndice,
                                                           const t_liste_indice* p_StopSiRencontreIndiceListe,
                                                           bool p_testSiRencontreIndice,
                                                           bool p_stopSiDistanceMaxAtteinte) const {
  if (Count() == 0) return p_idIni;
  const bool ferme = IsFerme(kFermetureSeuil);
  const t_vect2 origine = get_element(p_idIni);
  const double seuilCarre = double(p_SeuilDistanceMax) * p_SeuilDistanceMax;
  const int32_t kMax = std::max(p_NbIncrAv, p_NbIncrAp);
  auto angle = [&](int32_t i) { return std::fabs(AngleAuPoint(i, ferme, true)); };
  auto estArret = [&](int32_t i) {
    return i == p_StopSiRencontreIndice || (p_StopSiRencontreIndiceListe && p_StopSiRencontreIndiceListe->indice(i) >= 0);
  };

  // Runs one pass over the steps; visit(indice, avant, k) is called for each point that
  // is examined and taken into account.
  auto parcourir = [&](auto&& visit) {
    bool arrete[2] = {false, false};
    for (int32_t s = 0; s <= kMax; ++s) {
      const int32_t k = p_SensEnSeRapprochant ? kMax - s : s;
      for (int32_t cote = 0; cote < 2; ++cote) {
        const bool avant = cote == 0;
        if (avant ? !(p_testAvant && k <= p_NbIncrAv) : !(p_testApres && k <= p_NbIncrAp)) continue;
        if (arrete[cote]) continue;
        const int32_t i = IndiceDistantIncr(p_idIni, avant ? -k : k, ferme);
        if (estArret(i)) {
          arrete[cote] = true;
          if (!p_testSiRencontreIndice) continue;
        }
        const double d = distance_carre_2d(get_element(i), origine);
        if (p_stopSiDistanceMaxAtteinte && p_SeuilDistanceMax >= 0 && d > seuilCarre) arrete[cote] = true;
        if (p_SeuilDistanceMax < 0 || d < seuilCarre) visit(i, avant, k);
      }
    }
  };

  double plusFaible = kAngleTresGrand;
  parcourir([&](int32_t i, bool, int32_t) { plusFaible = std::min(plusFaible, double(angle(i))); });
  const float seuil = float(p_angleSeuilRd + 2 * plusFaible);

  float angleMax = 0;
  int32_t idFound = p_idIni;
  // The step at which a point first exceeded the threshold; the later steps do nothing.
  int32_t pasTrouve = -1;
  parcourir([&](int32_t i, bool avant, int32_t k) {
    if (pasTrouve >= 0 && k != pasTrouve) return;
    const bool depasse = avant ? TestLimitPosition(i, seuil, angle(i), angleMax, idFound)
                               : testerCoteApres(i, seuil, angle(i), angleMax, idFound);
    if (depasse) pasTrouve = k;
  });
  return idFound;
}

namespace {

// Squared distance under which a neighbour repeats a point, as the walks round the
// outline count it.
constexpr float kConfondusCarreCoins = 1e-12f;
// Relative slack kept between a ratio and the tangent of a threshold: far above the
// rounding of the products and of the arc tangent, so a turn said to be below the
// threshold is below it once worked out.
constexpr double kMargeTangenteCoins2d = 1e-9;
// Above this threshold the tangent test is not used.
constexpr float kSeuilTangenteMaxCoins2d = 1.5f;

// A threshold on a turn with its tangent, to tell most turns below it without their arc
// tangent.
struct t_borneVirage {
  float seuil = 0;
  double tangente = -1;  // negative: no quick test

  void fixer(float p_seuil) {
    seuil = p_seuil;
    tangente = p_seuil > 0 && p_seuil < kSeuilTangenteMaxCoins2d ? std::tan(double(p_seuil)) * (1 - kMargeTangenteCoins2d) : -1;
  }
};

// A 2D point or side in double, with dbl's norm2, dot and cross in the same operations.
using t_paireCoins = V2;
inline t_paireCoins paireCoins(const V2& v) { return v; }
inline t_paireCoins chargerPaireCoins(const t_vect2& p) { return of(p); }
inline t_paireCoins moinsPaireCoins(t_paireCoins a, t_paireCoins b) { return a - b; }
inline double scalairePaireCoins(t_paireCoins a, t_paireCoins c) { return dot(a, c); }
inline double norme2PaireCoins(t_paireCoins a) { return norm2(a); }
inline double vectorielPaireCoins(t_paireCoins a, t_paireCoins c) { return cross(a, c); }

// The turns at the points of a polygon as |AngleAuPoint(i, sauteFin, true)| gives them,
// with a test that tells a turn surely not above a threshold from its cross and dot
// products: the arc tangent is worked out only where a decision needs its value.
class t_viragesCoins {
public:
  t_viragesCoins(const t_polygone_2d& p, bool p_sauteFin)
      : f_poly(p), f_items(p.Items()), f_n(p.Count()), f_sauteFin(p_sauteFin) {}

  float exact(int32_t i) const {
    return std::fabs(angle_deviation_2d(f_items[size_t(precedent(i))], f_items[size_t(i)], f_items[size_t(suivant(i))]));
  }

  // True when the turn at i is surely not above the threshold whose tangent (with its
  // slack) is p_tangente, negative for none (false says nothing).
  bool auPlus(int32_t i, double p_tangente) const {
    if (p_tangente < 0) return false;
    const int32_t jp = i > 0 ? i - 1 : std::max(0, f_sauteFin ? f_n - 2 : f_n - 1);
    const int32_t js = i < (f_sauteFin ? f_n - 2 : f_n - 1) ? i + 1 : 0;
    if (jp == i || js == i) return false;
    const V2 Q = of(f_items[size_t(i)]);
    const V2 a = Q - of(f_items[size_t(jp)]);
    const V2 c = of(f_items[size_t(js)]) - Q;
    // A repeated neighbour is skipped by the walk: left to the exact turn.
    if (!(float(norm2(a)) >= kConfondusCarreCoins && float(norm2(c)) >= kConfondusCarreCoins)) return false;
    const double d = dot(a, c);
    if (!(d > 0 && d < HUGE_VAL)) return false;
    return std::fabs(cross(a, c)) <= d * p_tangente;
  }

  // Walks a side over quiet points, from i (inside the cycle) by p_pas (±1 round it), at
  // most p_max steps: a point is quiet when its squared distance to O, as the search works
  // it out, is not below p_seuilCarre, or when auPlus(j, p_tangente) holds. Returns the
  // steps made; i ends on the last point passed. With p_boites (of vertices inside the
  // cycle), a box whose every vertex is far is passed over whole.
  int32_t marcheCalme(int32_t& i, int32_t p_pas, int32_t p_max, const V2& O, double p_seuilCarre, double p_tangente,
                      const t_boitesSommets2d* p_boites) const {
    return p_pas > 0 ? marcheCalmeSens<1>(i, p_max, O, p_seuilCarre, p_tangente, p_boites)
                     : marcheCalmeSens<-1>(i, p_max, O, p_seuilCarre, p_tangente, p_boites);
  }

private:
  // marcheCalme one way round. A side shared by two neighbours is worked out once, in the
  // same operations as auPlus; past a point within the distance the turn is tested first,
  // the distance only when the turn tells nothing.
  template <int32_t Pas>
  int32_t marcheCalmeSens(int32_t& i, int32_t p_max, const V2& p_O, double p_seuilCarre, double p_tangente,
                          const t_boitesSommets2d* p_boites) const {
    const int32_t cycle = f_sauteFin ? f_n - 1 : f_n;
    auto avancer = [cycle](int32_t j) {
      if constexpr (Pas > 0) return j + 1 >= cycle ? 0 : j + 1;
      else return j > 0 ? j - 1 : cycle - 1;
    };
    auto charger = [&](int32_t j) { return chargerPaireCoins(f_items[size_t(j)]); };
    const t_paireCoins O = paireCoins(p_O);
    auto loin = [&](t_paireCoins P) {
      return !(double(float(norme2PaireCoins(moinsPaireCoins(O, P)))) < p_seuilCarre);
    };
    // auPlus says nothing with no tangent, or where a point is its own neighbour.
    const bool virages = !(p_tangente < 0) && cycle >= 2;
    const int32_t nbEnBoites = p_boites ? p_boites->nbSommets() : 0;
    // The steps left inside the box looked at last.
    int32_t resteBoite = 0;
    // The index in a local: carried through memory, it would delay every step.
    int32_t courant = i, n = 0;
    // The side from the last point passed to the current one (`a` of auPlus walking up,
    // `c` walking down), the side from the current one to the next, and that next point.
    t_paireCoins arriere{}, avant{}, suivant{};
    bool arriereConnu = false, arriereDistinct = false, avantDistinct = false;
    // The turn at j surely not above the tangent, as auPlus tells it; fills the side ahead.
    auto viragePetit = [&](int32_t j, t_paireCoins P) {
      suivant = charger(avancer(j));
      avant = Pas > 0 ? moinsPaireCoins(suivant, P) : moinsPaireCoins(P, suivant);
      avantDistinct = float(norme2PaireCoins(avant)) >= kConfondusCarreCoins;
      if (!(arriereDistinct && avantDistinct)) return false;
      const t_paireCoins a = Pas > 0 ? arriere : avant, c = Pas > 0 ? avant : arriere;
      const double d = scalairePaireCoins(a, c);
      if (!(d > 0 && d < HUGE_VAL)) return false;
      return std::fabs(vectorielPaireCoins(a, c)) <= d * p_tangente;
    };
    while (n < p_max) {
      const int32_t j = avancer(courant);
      if (resteBoite > 0) {
        --resteBoite;
      } else if (j < nbEnBoites) {
        // Entering a box: the steps from j to its end in the walk's direction stay inside
        // it, with no wrap.
        const int32_t b = j / t_boitesSommets2d::kTaille;
        const int32_t dansBoite = Pas > 0 ? std::min(nbEnBoites, (b + 1) * t_boitesSommets2d::kTaille) - j
                                          : j - b * t_boitesSommets2d::kTaille + 1;
        if (boiteLoin(*p_boites, size_t(b), p_O, p_seuilCarre)) {
          const int32_t pas = std::min(p_max - n, dansBoite);
          courant = j + (pas - 1) * Pas;
          n += pas;
          arriereConnu = false;
          continue;
        }
        resteBoite = dansBoite - 1;
      }
      if (arriereConnu) {
        // j is the point ahead of the last turn tested.
        const t_paireCoins P = suivant;
        if (!viragePetit(j, P) && !loin(P)) break;
      } else {
        const t_paireCoins P = charger(j);
        if (loin(P)) {
          courant = j;
          ++n;
          continue;
        }
        if (!virages) break;
        const t_paireCoins Pi = charger(courant);
        arriere = Pas > 0 ? moinsPaireCoins(P, Pi) : moinsPaireCoins(Pi, P);
        arriereDistinct = float(norme2PaireCoins(arriere)) >= kConfondusCarreCoins;
        if (!viragePetit(j, P)) break;
      }
      courant = j;
      ++n;
      arriere = avant;
      arriereDistinct = avantDistinct;
      arriereConnu = true;
    }
    i = courant;
    return n;
  }

  // True when every vertex of box k is far from O as the walk tells it: its squared gap,
  // rounded to float as the distances are, is no larger than theirs.
  static bool boiteLoin(const t_boitesSommets2d& p_boites, size_t k, const V2& O, double p_seuilCarre) {
    return double(float(p_boites.ecartCarre(k, O.x, O.y))) >= p_seuilCarre;
  }

  // distance_carre_2d, in place.
  static bool distincts(const t_vect2& A, const t_vect2& B) {
    return float(norm2(of(B) - of(A))) >= kConfondusCarreCoins;
  }
  int32_t suivant(int32_t i) const {
    const int32_t j = i < (f_sauteFin ? f_n - 2 : f_n - 1) ? i + 1 : 0;
    if (j != i && distincts(f_items[size_t(j)], f_items[size_t(i)])) return j;
    return f_poly.IndicePointSuivantNonConfondu(i, f_sauteFin, true);
  }
  int32_t precedent(int32_t i) const {
    const int32_t j = i > 0 ? i - 1 : std::max(0, f_sauteFin ? f_n - 2 : f_n - 1);
    if (j != i && distincts(f_items[size_t(j)], f_items[size_t(i)])) return j;
    return f_poly.IndicePointPrecedentNonConfondu(i, f_sauteFin, true);
  }

  const t_polygone_2d& f_poly;
  const std::vector<t_vect2>& f_items;
  int32_t f_n;
  bool f_sauteFin;
};

}  // namespace

int32_t PointAnguleuxComparatifBoites(const t_polygone_2d& P, const t_boitesSommets2d* p_boites, int32_t p_idIni,
                                      float p_angleSeuilRd, float p_SeuilDistanceMax, int32_t p_NbIncr,
                                      bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres,
                                      float p_angleSeuilMinRd) {
  const std::vector<t_vect2>& items = P.Items();
  if (P.Count() == 0) return p_idIni;
  const bool ferme = P.IsFerme(kFermetureSeuil);
  const t_vect2 origine = P.get_element(p_idIni);
  const double seuilCarre = double(p_SeuilDistanceMax) * p_SeuilDistanceMax;
  const t_viragesCoins virages(P, ferme);
  // distance_carre_2d worked out in place: most steps of a long search only test this.
  auto pris = [&](int32_t i) {
    if (p_SeuilDistanceMax < 0) return true;
    const t_vect2 Q = i >= 0 && i < P.Count() ? items[size_t(i)] : P.get_element(i);
    return double(float(norm2(of(origine) - of(Q)))) < seuilCarre;
  };
  // IndiceDistantIncr, its common case in place.
  const int64_t cycle = ferme ? P.Count() - 1 : P.Count();
  auto distant = [&](int32_t k) {
    if (cycle >= 1 && p_idIni >= 0 && p_idIni < cycle) {
      const int64_t j = int64_t(p_idIni) + k;
      if (j >= 0 && j < cycle) return int32_t(j);
      return int32_t((j % cycle + cycle) % cycle);
    }
    return P.IndiceDistantIncr(p_idIni, k, ferme);
  };

  // With the start inside the cycle, each side's index moves by one round it from a step
  // to the next: runs of quiet steps are walked by a short loop.
  const bool parcoursDirect = !(p_SeuilDistanceMax < 0) && cycle >= 1 && p_idIni >= 0 && p_idIni < cycle;
  const t_boitesSommets2d* boites = p_boites && p_boites->nbSommets() <= cycle ? p_boites : nullptr;
  const int32_t sensK = p_SensEnSeRapprochant ? -1 : 1;

  float angleMax = p_angleSeuilMinRd;
  int32_t idFound = p_idIni;
  bool trouve = false;
  // Only a turn above the threshold or the running maximum changes anything: those
  // surely below both are never worked out.
  t_borneVirage borneSeuil, borneMax;
  borneSeuil.fixer(p_angleSeuilRd);
  borneMax.fixer(angleMax);
  auto noterMax = [&] {
    if (angleMax != borneMax.seuil) borneMax.fixer(angleMax);
  };
  // A turn is worked out only where it is read: at a point within the distance, and at
  // the point one step before it, whose turn raises the threshold. Far points cost none.
  struct t_pasPrecedent {
    int32_t indice = -1;  // none yet: its turn counts as 0
    bool connu = false;
    float angle = 0;
  };
  t_pasPrecedent precedentAvant, precedentApres;
  auto anglePrecedent = [&](t_pasPrecedent& p) {
    if (p.indice >= 0 && !p.connu) {
      p.angle = virages.exact(p.indice);
      p.connu = true;
    }
    return p.angle;
  };
  for (int32_t s = 0; s <= p_NbIncr && !trouve; ++s) {
    const int32_t k = p_SensEnSeRapprochant ? p_NbIncr - s : s;
    const bool premier = s == 0;
    if (k == 0) {
      trouve = t_polygone_2d::TestLimitPosition(p_idIni, p_angleSeuilRd, virages.exact(p_idIni), angleMax, idFound);
      noterMax();
      continue;
    }
    const int32_t iAvant = p_testAvant ? distant(-k) : -1;
    const int32_t iApres = p_testApres ? distant(k) : -1;
    const bool prisAvant = p_testAvant && pris(iAvant);
    const bool prisApres = p_testApres && pris(iApres);
    // The threshold never falls below p_angleSeuilRd; a negative tangent stays none. The
    // after side changes the result only with a turn above the running maximum.
    const double tangenteAvant = std::min(borneSeuil.tangente, borneMax.tangente);
    const double tangenteApres = borneMax.tangente;
    const bool calculAvant = prisAvant && !virages.auPlus(iAvant, tangenteAvant);
    const bool calculApres = prisApres && !virages.auPlus(iApres, tangenteApres);
    if (!calculAvant && !calculApres) {
      // A quiet step, far or surely below the bounds on each side: nothing is worked out
      // and only the points one step before are kept, so the bounds hold on the next steps.
      int32_t iA = iAvant, iP = iApres;
      if (parcoursDirect) {
        // The last step to walk: the one before the start (k = 0) or the last one. Both
        // sides move together: the walk ends at the first step not quiet on either.
        const int32_t sDernier = p_SensEnSeRapprochant ? p_NbIncr - 1 : p_NbIncr;
        int32_t pas = std::max(0, sDernier - s);
        int32_t j = iA;
        if (p_testAvant) pas = virages.marcheCalme(j, -sensK, pas, of(origine), seuilCarre, tangenteAvant, boites);
        j = iP;
        if (p_testApres) pas = virages.marcheCalme(j, sensK, pas, of(origine), seuilCarre, tangenteApres, boites);
        if (p_testAvant) iA = int32_t(((int64_t(iA) - int64_t(sensK) * pas) % cycle + cycle) % cycle);
        if (p_testApres) iP = int32_t(((int64_t(iP) + int64_t(sensK) * pas) % cycle + cycle) % cycle);
        s += pas;
      }
      precedentAvant = {iA, false, 0};
      precedentApres = {iP, false, 0};
      continue;
    }
    // The threshold raised by the turn one step before, worked out only when a turn may
    // pass it. The after side's threshold takes the raise of both sides.
    auto relever = [&](t_pasPrecedent& p, float seuil) {
      const float a = anglePrecedent(p);
      return kFacteurComparatif * a > seuil ? float(kFacteurComparatif * a) : seuil;
    };
    t_pasPrecedent ancienAvant = precedentAvant;
    if (p_testAvant) {
      t_pasPrecedent courant{iAvant, false, 0};
      if (calculAvant) {
        courant.angle = virages.exact(iAvant);
        courant.connu = true;
        const float seuil = premier ? p_angleSeuilRd : relever(ancienAvant, p_angleSeuilRd);
        trouve = t_polygone_2d::TestLimitPosition(iAvant, seuil, courant.angle, angleMax, idFound);
        noterMax();
      }
      precedentAvant = courant;
    }
    if (p_testApres) {
      t_pasPrecedent courant{iApres, false, 0};
      if (calculApres) {
        courant.angle = virages.exact(iApres);
        courant.connu = true;
        float seuil = p_angleSeuilRd;
        if (!premier) {
          if (p_testAvant) seuil = relever(ancienAvant, seuil);
          seuil = relever(precedentApres, seuil);
        }
        if (testerCoteApres(iApres, seuil, courant.angle, angleMax, idFound)) trouve = true;
        noterMax();
      }
      precedentApres = courant;
    }
  }
  return idFound;
}

int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche_methode_comparative(
    int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, int32_t p_NbIncr, bool p_SensEnSeRapprochant,
    bool p_testAvant, bool p_testApres, float p_angleSeuilMinRd) const {
  return PointAnguleuxComparatifBoites(*this, nullptr, p_idIni, p_angleSeuilRd, p_SeuilDistanceMax, p_NbIncr,
                                       p_SensEnSeRapprochant, p_testAvant, p_testApres, p_angleSeuilMinRd);
}

// ---- Hull and parallel side

std::unique_ptr<t_polygone_2d> t_polygone_2d::enveloppeGraham() {
  auto hull = std::make_unique<t_polygone_2d>();
  if (Count() < 2) return hull;
  std::stable_sort(f_items.begin(), f_items.end(), [](const t_vect2& a, const t_vect2& b) { return a[1] > b[1]; });
  const t_vect2 O = f_items.front();
  // Points level with the pivot on its left lead the sweep rather than closing it.
  auto angle = [&](const t_vect2& P) {
    const double a = std::atan2(double(P[1]) - O[1], double(P[0]) - O[0]);
    return a == std::numbers::pi ? -std::numbers::pi : a;
  };
  std::stable_sort(f_items.begin() + 1, f_items.end(),
                   [&](const t_vect2& a, const t_vect2& b) { return angle(a) < angle(b); });
  invalider();
  std::vector<t_vect2> h{f_items[0], f_items[1]};
  for (size_t i = 2; i < f_items.size(); ++i) {
    const V2 C = of(f_items[i]);
    while (h.size() > 2) {
      const V2 A = of(h[h.size() - 2]), B = of(h.back());
      if (cross(B - A, C - A) > 0) break;
      h.pop_back();
    }
    h.push_back(f_items[i]);
  }
  hull->AssignValues(std::move(h));

  hull->fermer(-1);
  return hull;
}

int32_t t_polygone_2d::IndiceCoteParallele(const t_vect2& p_dir) const {
  double best = kAngleTresGrand;
  int32_t found = 0;
  for (int32_t i = 0; i + 1 < Count(); ++i) {
    t_vect2 v = single(of(f_items[size_t(i + 1)]) - of(f_items[size_t(i)]));
    if (produit_scalaire_2d(v, p_dir) < 0) v = {-v[0], -v[1]};
    const double a = std::fabs(angle_signe_vecteurs_2d(v, p_dir));
    if (a < best) {
      best = a;
      found = i;
    }
  }
  return found;
}

// ---- Sides

void t_polygone_2d::RetrouveCotesPoly(t_liste_polygone_2d& p_poly_cotes, int32_t p_nbCote, float p_seuilAngleDeg,
                                      bool p_advancedDetection, t_liste_liste_indice* p_liste_indices) {
  const int32_t n = Count();
  const t_cadre cadre = Cadre(true);
  const bool ferme =
      n >= 2 && distance_2d(f_items.front(), f_items.back()) < std::max(cadre.hauteur, cadre.largeur) / kFermetureRelative;

  struct Candidat {
    double indice;
    double angle;
  };
  std::vector<Candidat> candidats;
  for (int32_t i = ferme ? 0 : 1; i <= n - 2; ++i) {
    const t_vect2& precedent = i == 0 ? f_items[size_t(n - 2)] : f_items[size_t(i - 1)];
    candidats.push_back({double(i), angle_deviation_2d(precedent, f_items[size_t(i)], f_items[size_t(i + 1)])});
  }
  const double seuil = double(p_seuilAngleDeg) * std::numbers::pi / 180;
  if (p_advancedDetection && candidats.size() >= 3) {
    // A slight corner that turns about as much as one of its neighbours is part of a curve.
    size_t precedent = 0;
    for (size_t c = 1; c + 1 < candidats.size(); ++c) {
      const double a = candidats[c].angle;
      if (std::fabs(a) > kCoinFranc) {
        precedent = c;
      } else if (std::fabs(a) > seuil) {
        if (!(std::fabs(a - candidats[precedent].angle) > seuil && std::fabs(a - candidats[c + 1].angle) > seuil))
          candidats[c].angle = 0;
        precedent = c;
      }
    }
  }
  for (Candidat& c : candidats) c.angle = std::fabs(c.angle);
  if (!ferme && n > 0) {
    candidats.push_back({0, std::numbers::pi});
    candidats.push_back({double(n - 1), std::numbers::pi});
  }
  if (p_nbCote > 0) {
    std::stable_sort(candidats.begin(), candidats.end(),
                     [](const Candidat& a, const Candidat& b) { return a.angle > b.angle; });
    if (int32_t(candidats.size()) > p_nbCote) candidats.resize(size_t(p_nbCote));
  }
  std::stable_sort(candidats.begin(), candidats.end(),
                   [](const Candidat& a, const Candidat& b) { return a.indice < b.indice; });
  std::vector<int32_t> coins;
  for (const Candidat& c : candidats)
    if (c.angle > seuil) coins.push_back(int32_t(std::lrint(c.indice)));

  auto ajouterCote = [&](const std::vector<int32_t>& indices) {
    auto cote = std::make_unique<t_polygone_2d>();
    auto liste = std::make_unique<t_liste_indice>();
    for (int32_t i : indices) {
      cote->Ajouter(f_items[size_t(i)]);
      liste->ajouter(i);
    }
    p_poly_cotes.Ajouter(std::move(cote));
    if (p_liste_indices) p_liste_indices->ajouter(std::move(liste));
  };
  if (!coins.empty() && (ferme || coins.size() > 2)) {
    const size_t nbCotes = ferme ? coins.size() : coins.size() - 1;
    for (size_t k = 0; k < nbCotes; ++k) {
      const int32_t fin = coins[(k + 1) % coins.size()];
      std::vector<int32_t> indices{coins[k]};
      // Round a closed outline the closing point is skipped, from n − 2 on to 0.
      for (int32_t i = coins[k], step = 0; step < n; ++step) {
        i = ferme ? IndiceSuivant(i, true, true) : i + 1;
        indices.push_back(i);
        if (i == fin) break;
      }
      ajouterCote(indices);
    }
  } else {
    std::vector<int32_t> indices(f_items.size());
    for (int32_t i = 0; i < n; ++i) indices[size_t(i)] = i;
    ajouterCote(indices);
  }
}
