// Custom strips: seams across a four-sided strip between two sides of the zone, both
// sides advancing by the same fraction of their lengths.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// Squared length below which a side is a single point.
constexpr float kCoteDegenereCustom = 1e-10f;
// Remaining side length below which a side has nothing left to advance on.
constexpr float kResteMinCustom = 1e-6f;
// Tolerance on the segment parameter of a side crossing.
constexpr float kMargeSegmentCustom = 0.00001f;

float LargeurRestanteCustom(t_arbre_zones& z, t_reference_decoupe& ref, const T_BlocScriptDecoupe& b) {
  return Script_LargeurPanneauOuSecours(z, z.NbCoutures(), &ref, b.f_largeurPanneau, "-5.SRCC");
}

// The corner X slid along the outline by a fraction of the side length; the slide turns
// away from the far end for a start corner (versFin false) and towards it for an end one.
t_vect2 DeplacerCoinCustom(const t_polygone_2d& K, int32_t i, const t_vect2& cote, bool versFin, float fraction) {
  const int32_t n = K.Count();
  const t_vect2 X = K.get_element(i);
  const t_vect2 P = K.get_element(i < 1 ? n - 2 : i - 1), Q = K.get_element(i >= n - 1 ? 0 : i + 1);
  t_vect2 o = sr::Unit(sr::Sub(sr::Unit(sr::Sub(P, X)), sr::Unit(sr::Sub(Q, X))));
  const float s = sr::Dot(o, cote);
  if ((versFin && s < 0) || (!versFin && s > 0)) o = sr::Mul(o, -1);
  return sr::Add(X, sr::Mul(o, fraction));
}

// The line (O, D) against segment AB, within the segment's tolerance.
bool CroiserCoteCustom(const t_vect2& O, const t_vect2& D, const t_vect2& A, const t_vect2& B, t_vect2& X) {
  int32_t code = 0;
  float tD = 0, tAB = 0;
  intersection_droite_segment_2d(O, A, B, D, X, code, tD, tAB);
  return code != 3 && tAB >= -kMargeSegmentCustom && tAB <= 1 + kMargeSegmentCustom;
}

// The strip's sides after the corner slides: side 1 from A to C, side 2 from B to E.
struct BandeCustom {
  t_vect2 A{}, B{}, C{}, E{};
  bool degenere1 = false, degenere2 = false;
  void Calculer() {
    degenere1 = sr::Dist2(C, A) < kCoteDegenereCustom;
    degenere2 = sr::Dist2(E, B) < kCoteDegenereCustom;
  }
  t_vect2 Guide1() const { return degenere1 ? sr::Sub(E, B) : sr::Sub(C, A); }
  t_vect2 Guide2() const { return degenere2 ? sr::Sub(C, A) : sr::Sub(E, B); }
};

// Far ends J (side 1) and K2 (side 2) one width on from G and H, pulled back to the same
// fraction of what is left of both sides; false when they cannot be placed.
bool ExtremitesCustom(const BandeCustom& s, const t_vect2& G, const t_vect2& H, const t_vect2& O, t_vect2& J,
                      t_vect2& K2) {
  const t_vect2 D = sr::Sub(H, G);
  bool croise1 = true, croise2 = true;
  if (s.degenere1) J = s.A;
  else croise1 = CroiserCoteCustom(O, D, s.A, s.C, J);
  if (s.degenere2) K2 = s.B;
  else croise2 = CroiserCoteCustom(O, D, s.B, s.E, K2);
  const float Q1 = sr::Norm(sr::Sub(s.C, G)), Q2 = sr::Norm(sr::Sub(s.E, H));
  const float d1 = sr::Norm(sr::Sub(J, G)), d2 = sr::Norm(sr::Sub(K2, H));
  const bool reste1 = Q1 > kResteMinCustom, reste2 = Q2 > kResteMinCustom;
  auto avancer1 = [&](float f) { J = sr::Add(G, sr::Mul(sr::Sub(s.C, G), f)); };
  auto avancer2 = [&](float f) { K2 = sr::Add(H, sr::Mul(sr::Sub(s.E, H), f)); };
  // One side left with nothing to advance on: the other seam end goes to its start.
  auto unSeulReste = [&]() {
    if (reste1) K2 = s.B;
    else if (reste2) J = s.A;
    else return false;
    return true;
  };
  if (croise1 && croise2) {
    if (reste1 && reste2) {
      if (d2 / Q2 < d1 / Q1) {
        if (!s.degenere1) avancer1(d2 / Q2);
      } else if (!s.degenere2) {
        avancer2(d1 / Q1);
      }
      return true;
    }
    return unSeulReste();
  }
  if (croise1) {
    if (s.degenere1) return false;
    if (reste1 && reste2) {
      avancer2(d1 / Q1);
      return true;
    }
    return unSeulReste();
  }
  if (croise2) {
    if (s.degenere2) return false;
    if (reste1 && reste2) {
      avancer1(d2 / Q2);
      return true;
    }
    return unSeulReste();
  }
  return false;
}

}  // namespace

std::unique_ptr<t_couture> zone_coutures::Script_RechercherCoutureCustom(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d&, bool p_poseDerniereCouture, bool p_testLimiteRangeParams, bool& p_outOfParamsRange) {
  const T_BlocScriptDecoupe& b = p_BlocScript;
  p_outOfParamsRange = false;
  const int32_t n = p_NbCouturesPoseesDansBloc;
  const t_polygone_2d& K = *p_zone.contour()->Get_coins_projete();
  const int32_t nbCoins = K.Count() - 1;  // closed
  auto coinValide = [&](int32_t i) { return i >= 0 && i < nbCoins; };
  if (nbCoins < 2 || !coinValide(b.f_indiceCoinDepart1) || !coinValide(b.f_indiceCoinDepart2) ||
      !coinValide(b.f_indiceCoinFin1) || !coinValide(b.f_indiceCoinFin2))
    return nullptr;
  const bool jusquAuBout = p_poseDerniereCouture || p_testLimiteRangeParams;
  if (!jusquAuBout && p_reference.f_polygone->Count() < 2) return nullptr;

  float w = b.f_largeurPanneau;
  if (b.f_typeSeparationZone == 1) {
    w = b.GetLargeurEvolutivePanneau(n);
  } else if (b.f_typeSeparationZone == 2) {
    // No panel left counts as the last one: the whole remaining width.
    const int32_t r = std::max(b.f_nombrePanneauDansZone - n, 1);
    const float W = LargeurRestanteCustom(p_zone, p_reference, b);
    w = sr::PremierePart(W, b.f_panelWidthEvolution, r);
  }

  // The two sides, their corners slid along the outline.
  BandeCustom s;
  s.A = K.get_element(b.f_indiceCoinDepart1);
  s.B = K.get_element(b.f_indiceCoinDepart2);
  s.C = K.get_element(b.f_indiceCoinFin1);
  s.E = K.get_element(b.f_indiceCoinFin2);
  s.Calculer();
  float L1 = sr::Norm(sr::Sub(s.C, s.A)), L2 = sr::Norm(sr::Sub(s.E, s.B));
  if (s.degenere1) L1 = L2;
  if (s.degenere2) L2 = L1;
  const t_vect2 s1 = s.Guide1(), s2 = s.Guide2();
  BandeCustom m = s;
  m.A = DeplacerCoinCustom(K, b.f_indiceCoinDepart1, s1, false, b.f_decallageDepart1 * L1);
  m.B = DeplacerCoinCustom(K, b.f_indiceCoinDepart2, s2, false, b.f_decallageDepart2 * L2);
  m.C = DeplacerCoinCustom(K, b.f_indiceCoinFin1, s1, true, b.f_decallageFin1 * L1);
  m.E = DeplacerCoinCustom(K, b.f_indiceCoinFin2, s2, true, b.f_decallageFin2 * L2);
  m.Calculer();

  // Where this seam starts on each side: on the line of the reference.
  t_vect2 G = m.A, H = m.B;
  if (p_zone.NbCoutures() > 0 && p_reference.f_polygone->Count() >= 2) {
    const t_vect2 R0 = p_reference.f_polygone->get_element(0), R1 = p_reference.f_polygone->get_element(1);
    int32_t code = 0;
    float tD = 0, tAB = 0;
    if (!m.degenere1) {
      intersection_droite_segment_2d(R0, m.A, m.C, sr::Sub(R1, R0), G, code, tD, tAB);
      if (code == 3) return nullptr;
    }
    if (!m.degenere2) {
      intersection_droite_segment_2d(R0, m.B, m.E, sr::Sub(R1, R0), H, code, tD, tAB);
      if (code == 3) return nullptr;
    }
  }

  t_vect2 J = m.C, K2 = m.E;
  const t_vect2 d = p_reference.f_direction;
  if (!jusquAuBout) {
    const t_vect2 O = sr::Add(G, sr::Mul(sr::Unit(d), w + p_correction.f_decallageCorrection));
    if (!ExtremitesCustom(m, G, H, O, J, K2)) {
      p_outOfParamsRange = true;
      return nullptr;
    }
  }

  t_res_idpoly restant;
  t_vect2 D = sr::Sub(K2, J);
  IntersectionDroitePolyOrientee(p_contourInterneRestant, J, D, restant);
  if (!restant.inter_Ok) return nullptr;
  if (sr::Dot({D[1], -D[0]}, d) < 0) D = sr::Mul(D, -1);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*p_zone.contour()->Get_polygone_projete(), J, D, res);
  if (!res.inter_Ok) return nullptr;
  return Script_CreerCoutureScript(p_zone, res, b, b.f_recouvrement);
}
