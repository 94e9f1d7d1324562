// Distributed seams: each seam joins two side edges of the remaining panel at the same
// fraction of their lengths, so that the panels follow the strip between them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// Turn above which an outline point ends a side (pi / 5).
constexpr float kAngleCoinRepartie = 0.6283185f;
// Points tried before and after a side end when moving it to a corner.
constexpr int32_t kIncrementsCoinRepartie = 5;


int32_t PlusProcheRepartie(const t_polygone_2d& P, const t_vect2& X) {
  return std::max(P.Rechercher_indice_point_le_plus_proche(X, false), 0);
}

// Index i inside [lo, hi].
bool DansPlageRepartie(int32_t i, int32_t lo, int32_t hi) { return i >= lo && i <= hi; }

// The far corner of each side: the corner beside each reference end, away from the
// other end, across the closing point where the ends are the first and last corners.
void CoinsOpposesRepartie(int32_t k, int32_t ca, int32_t cb, int32_t& pa, int32_t& pb) {
  if (cb == 0 && ca == k - 2) {
    pa = k - 3, pb = 1;
  } else if (ca == 0 && cb == k - 2) {
    pa = 1, pb = k - 3;
  } else if (cb < ca) {
    pa = ca + 1, pb = cb - 1;
  } else {
    pa = ca - 1, pb = cb + 1;
  }
  auto ramener = [&](int32_t i) { return i > k - 1 ? 1 : i < 0 ? k - 2 : i; };
  pa = ramener(pa);
  pb = ramener(pb);
}

// A side end moved to the nearest angular point of the outline.
int32_t VersCoinRepartie(const t_polygone_2d& E, int32_t depart, float distance, int32_t arret,
                         const t_liste_indice& arrets) {
  return E.FindPositionPointAnguleuxPlusProche(depart, kAngleCoinRepartie, distance, kIncrementsCoinRepartie,
                                               kIncrementsCoinRepartie, /*p_SensEnSeRapprochant=*/false,
                                               /*p_testAvant=*/true, /*p_testApres=*/true, arret, &arrets,
                                               /*p_testSiRencontreIndice=*/false,
                                               /*p_stopSiDistanceMaxAtteinte=*/false);
}

// The crossing of a line with a side polyline, when it crosses it exactly once.
bool CroisementUniqueRepartie(const t_polygone_2d& cote, const t_vect2& P, const t_vect2& D, t_vect2& X,
                              int32_t& segment) {
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(cote, P, D, res);
  if (res.nombre != 1) return false;
  X = res.point[0];
  segment = res.indice[0];
  return true;
}

// The four ends of the two sides of the strip, as points of the remaining outline.
struct CotesRepartie {
  t_vect2 Pa{}, Pb{}, Qa{}, Qb{};
};

bool TrouverCotesRepartie(const t_polygone_2d& E, const t_polygone_2d& C, const t_vect2& R0, const t_vect2& R1,
                          CotesRepartie& s, int32_t& ia, int32_t& ib, int32_t& fa, int32_t& fb) {
  const int32_t k = C.Count();
  if (k < 3 || E.Count() < 3) return false;
  const int32_t ca = std::min(PlusProcheRepartie(C, R0), k - 2), cb = std::min(PlusProcheRepartie(C, R1), k - 2);
  int32_t pa = 0, pb = 0;
  CoinsOpposesRepartie(k, ca, cb, pa, pb);
  s.Pa = C.get_element(ca), s.Pb = C.get_element(cb), s.Qa = C.get_element(pa), s.Qb = C.get_element(pb);
  ia = PlusProcheRepartie(E, R0), ib = PlusProcheRepartie(E, R1);
  fa = PlusProcheRepartie(E, s.Qa), fb = PlusProcheRepartie(E, s.Qb);
  const float distance = (sr::Norm(sr::Sub(s.Pa, s.Qa)) + sr::Norm(sr::Sub(s.Pb, s.Qb))) / 2;
  const int32_t milieuP = PlusProcheRepartie(E, sr::Mul(sr::Add(s.Pa, s.Pb), 0.5f));
  const int32_t milieuQ = PlusProcheRepartie(E, sr::Mul(sr::Add(s.Qa, s.Qb), 0.5f));
  t_liste_indice arrets;
  if (pa != ca) arrets.ajouter(fa);
  ia = VersCoinRepartie(E, ia, distance, milieuP, arrets);
  arrets.vider();
  if (pb != cb) arrets.ajouter(fb);
  ib = VersCoinRepartie(E, ib, distance, milieuP, arrets);
  arrets.vider();
  arrets.ajouter(ia);
  fa = VersCoinRepartie(E, fa, distance, milieuQ, arrets);
  arrets.vider();
  arrets.ajouter(ib);
  fb = VersCoinRepartie(E, fb, distance, milieuQ, arrets);
  s.Pa = E.get_element(ia), s.Pb = E.get_element(ib), s.Qa = E.get_element(fa), s.Qb = E.get_element(fb);
  return true;
}

// The seam through the two sides taken again on the zone outline Z, lengthened at both
// ends; nil unless both are crossed once (a side reduced to one point counts as crossed
// there when the other is).
std::unique_ptr<t_couture> FermerCoutureRepartie(t_arbre_zones& z, const T_BlocScriptDecoupe& b,
                                                 const CotesRepartie& s, const t_vect2& p, const t_vect2& D,
                                                 const t_vect2& d) {
  const t_polygone_2d& Z = *z.contour()->Get_polygone_projete();
  if (Z.Count() < 3) return nullptr;
  const int32_t zPa = PlusProcheRepartie(Z, s.Pa), zQa = PlusProcheRepartie(Z, s.Qa);
  const int32_t zPb = PlusProcheRepartie(Z, s.Pb), zQb = PlusProcheRepartie(Z, s.Qb);
  t_polygone_2d coteA, coteB;
  ExtrairePortionContour(coteA, Z, zPa, zQb, zQa, zPb);
  ExtrairePortionContour(coteB, Z, zPb, zQa, zQb, zPa);
  ProlongerExtremitesPolyligne(coteA, sr::Norm(sr::Sub(s.Pa, s.Qa)));
  ProlongerExtremitesPolyligne(coteB, sr::Norm(sr::Sub(s.Pb, s.Qb)));
  t_vect2 Xa{}, Xb{};
  int32_t sa = -1, sb = -1;
  bool okA = CroisementUniqueRepartie(coteA, p, D, Xa, sa);
  bool okB = CroisementUniqueRepartie(coteB, p, D, Xb, sb);
  if (!okA && okB && coteA.Count() == 1) okA = true, Xa = coteA.get_element(0), sa = 0;
  if (!okB && okA && coteB.Count() == 1) okB = true, Xb = coteB.get_element(0), sb = 0;
  if (!okA || !okB) return nullptr;
  t_res_idpoly res;
  res.point = {Xa, Xb};
  res.indice = {PlusProcheRepartie(Z, coteA.get_element(std::clamp(sa, 0, coteA.Count() - 1))),
                PlusProcheRepartie(Z, coteB.get_element(std::clamp(sb, 0, coteB.Count() - 1)))};
  res.nombre = 2;
  if (sr::Dist2(Xa, Xb) <= 1e-10f) return nullptr;
  const t_vect2 t = sr::Sub(Xb, Xa);
  if (sr::Dot({t[1], -t[0]}, d) < 0) InverserResIdPoly(res);
  res.inter_Ok = true;
  return Script_CreerCoutureScript(z, res, b, b.f_recouvrement);
}

}  // namespace

void ExtrairePortionContour(t_polygone_2d& p_poly, const t_polygone_2d& p_contour, int32_t p_a, int32_t p_b,
                            int32_t p_c, int32_t p_e) {
  const int32_t dernier = p_contour.Count() - 1;
  if (dernier < 1) {
    if (dernier == 0) p_poly.Ajouter(p_contour.get_element(0));
    return;
  }
  auto normaliser = [&](int32_t i) { return i == dernier ? 0 : i; };
  int32_t a = normaliser(p_a), b = normaliser(p_b), c = normaliser(p_c), e = normaliser(p_e);
  if (a < 0 || c < 0 || a > dernier || c > dernier) return;
  const bool echanger = a >= c ? DansPlageRepartie(e, c, a) || DansPlageRepartie(b, c, a)
                               : !DansPlageRepartie(e, a, c) && !DansPlageRepartie(b, a, c);
  if (echanger) std::swap(a, c);
  // From c forward to a, wrapping before the closing point.
  for (int32_t i = c, garde = 0; garde <= dernier; ++garde) {
    p_poly.Ajouter(p_contour.get_element(i));
    if (i == a) break;
    i = i + 1 >= dernier ? 0 : i + 1;
  }
}

void ProlongerExtremitesPolyligne(t_polygone_2d& p_poly, float p_longueur) {
  const int32_t n = p_poly.Count();
  if (n < 2) return;
  const t_vect2 premier = p_poly.premier(), dernier = p_poly.dernier();
  const float L = std::max(p_longueur, sr::Norm(sr::Sub(dernier, premier)));
  const int32_t k = std::min(n - 1, 4);
  const t_vect2 avant = sr::Add(premier, sr::Mul(sr::Unit(sr::Sub(premier, p_poly.get_element(k))), L));
  const t_vect2 apres = sr::Add(dernier, sr::Mul(sr::Unit(sr::Sub(dernier, p_poly.get_element(n - 1 - k))), L));
  p_poly.inserer(avant, 0);
  p_poly.Ajouter(apres);
}

std::unique_ptr<t_couture> zone_coutures::Script_RechercherCoutureRepartie(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d& p_coinsInterneRestant) {
  // The trial seam changes the zone, and with it the zone's own outline caches.
  const auto E = t_liste_vect2::copie<t_polygone_2d>(p_contourInterneRestant);
  const auto C = t_liste_vect2::copie<t_polygone_2d>(p_coinsInterneRestant);
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t n = p_NbCouturesPoseesDansBloc;
  if (p_reference.f_polygone->Count() < 2) return nullptr;
  const t_vect2 R0 = p_reference.f_polygone->premier(), R1 = p_reference.f_polygone->dernier();
  const t_vect2 d = p_reference.f_direction, ud = sr::Unit(d);

  // Target width, or the next pair of division points.
  float w = b.f_largeurPanneau;
  int32_t r = -1, passes = 1;
  bool guideDivision = false;
  t_vect2 T1{}, T2{};
  switch (b.f_typeSeparationZone) {
    case 1: w = b.GetLargeurEvolutivePanneau(n); break;
    case 2: Script_LargeurParNombreRestant(p_zone, p_reference, b, n, "-4.SRCR", w, r, passes); break;
    case 3:
      if (b.f_nombreDivisionEdge > 1) {
        zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(p_zone, p_reference, b, *E, n, 1);
        zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(p_zone, p_reference, b, *E, n, 2);
        r = 1;
        t_liste_vect2& L1 = b.f_liste_Ext_Cout_radiales_div_edge1;
        t_liste_vect2& L2 = b.f_liste_Ext_Cout_radiales_div_edge2;
        if (L1.Count() > 0) {
          r = L1.Count() + 1;
          // A side without its matching point gives no guide line.
          if (L2.Count() == 0) return nullptr;
          T1 = L1.get_element(0);
          T2 = L2.get_element(0);
          L1.supprimer_element(0);
          L2.supprimer_element(0);
          guideDivision = true;
        }
      }
      break;
    default: break;
  }
  // Counted down to the last panel (or none left): no more seams.
  if (r != -1 && r <= 1) return nullptr;

  std::unique_ptr<t_couture> couture;
  for (int32_t passe = 0; passe < passes && (passe == 0 || couture); ++passe) {
    if (passe == 1) {
      // Measure the panel the trial seam closes and correct the width.
      t_couture* essai = Script_AjouterCoutureEssai(p_zone, b, std::move(couture));
      const int32_t N = p_zone.NbCoutures();
      const float A = Script_LargeurPanneauOuSecours(p_zone, N - 1, &p_reference, w, "-9.SRCR");
      w = w * w / A;
      p_zone.retirer_couture(essai, false);
      const std::unique_ptr<t_couture> retiree(essai);
      Script_InvaliderEssai(p_zone, *retiree);
    }
    couture.reset();

    // Guide line.
    t_vect2 G{}, U{};
    if (guideDivision) {
      G = T1, U = sr::Sub(T2, T1);
    } else {
      G = sr::Add(p_reference.f_point, sr::Mul(ud, w + p_correction.f_decallageCorrection));
      U = sr::Sub(R1, R0);
    }

    // Side ends.
    CotesRepartie s;
    int32_t ia = 0, ib = 0, fa = 0, fb = 0;
    if (!TrouverCotesRepartie(*E, *C, R0, R1, s, ia, ib, fa, fb)) break;

    // First crossing.
    t_polygone_2d coteA, coteB;
    ExtrairePortionContour(coteA, *E, ia, fb, fa, ib);
    ExtrairePortionContour(coteB, *E, ib, fa, fb, ia);
    t_vect2 Xa{}, Xb{};
    int32_t sa = -1, sb = -1;
    const bool okA = CroisementUniqueRepartie(coteA, G, U, Xa, sa);
    const bool okB = CroisementUniqueRepartie(coteB, G, U, Xb, sb);
    if (!okA && !okB) continue;

    // The point at the same fraction on the other side.
    const float la2 = sr::Dist2(s.Pa, s.Qa), lb2 = sr::Dist2(s.Pb, s.Qb);
    t_vect2 X{}, p{};
    if (!okA || (okB && lb2 > la2)) {
      if (lb2 <= 0) continue;
      X = Xb;
      p = sr::Add(s.Pa, sr::Mul(sr::Sub(s.Qa, s.Pa), sr::Norm(sr::Sub(X, s.Pb)) / std::sqrt(lb2)));
    } else {
      if (la2 <= 0) continue;
      X = Xa;
      p = sr::Add(s.Pb, sr::Mul(sr::Sub(s.Qb, s.Pb), sr::Norm(sr::Sub(X, s.Pa)) / std::sqrt(la2)));
    }
    t_vect2 D = sr::Sub(X, p);
    if (sr::Dist2(X, p) <= 1e-10f) continue;
    if (sr::Dot({D[1], -D[0]}, d) < 0) D = sr::Mul(D, -1);

    // The seam on the zone outline.
    couture = FermerCoutureRepartie(p_zone, b, s, p, D, d);
  }
  return couture;
}
