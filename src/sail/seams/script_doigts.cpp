// Finger patches: narrow patches radiating from a corner region, each step two seams
// tangent to a circle of half the width around the finger centre; and their layout
// distributed to a panel count by bisection on the width.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"

namespace sr = script_recherche;

namespace {

// The trial width of a count-mode finger is widened by this factor.
constexpr float kMargeLargeurEssaiDoigts = 1.2f;
// Bounds of the distributed layout: outer width trials, finger steps per trial.
constexpr int32_t kIterationsMaxDoigts = 100;
constexpr int32_t kEtapesMaxDoigts = 101;

// These two kinds run their seams the other way.
bool InverserCouturesDoigts(T_TypeDecoupe t) { return t == TD_PatchDoigtsBD || t == TD_PatchDoigtsHG; }

void InvaliderZoneDoigts(t_arbre_zones& z) { z.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL); }

// A finger seam: no overlap and no overlap variable; swapped for the reversed kinds.
std::unique_ptr<t_couture> CoutureDoigt(t_arbre_zones& z, t_res_idpoly res, const T_BlocScriptDecoupe& b) {
  if (InverserCouturesDoigts(b.f_typeDecoupe)) InverserResIdPoly(res);
  auto c = Script_CreerCoutureScript(z, res, b, 0);
  c->f_VariableRecouvrement.clear();
  return c;
}

// The seam along the line from A towards G across the zone outline, or nil.
std::unique_ptr<t_couture> CoutureDoigtVers(t_arbre_zones& z, const t_vect2& A, const t_vect2& G,
                                            const T_BlocScriptDecoupe& b, t_res_idpoly* pv_res = nullptr) {
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*z.contour()->Get_polygone_projete(), A, sr::Sub(G, A), res);
  if (!res.inter_Ok) return nullptr;
  if (pv_res) {
    *pv_res = res;
    if (InverserCouturesDoigts(b.f_typeDecoupe)) InverserResIdPoly(*pv_res);
  }
  return CoutureDoigt(z, res, b);
}

// Count mode after the first finger: the width of the last panel once a trial seam is laid
// along the reference, moved back by the overlap.
float LargeurEssaiDoigts(t_arbre_zones& z, t_reference_decoupe& ref, T_BlocScriptDecoupe& b) {
  const t_vect2 ud = sr::Unit(ref.f_direction);
  const t_vect2 R0 = ref.f_polygone->premier(), R = ref.f_polygone->dernier();
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*z.contour()->Get_polygone_projete(), sr::Sub(ref.f_point, sr::Mul(ud, b.f_recouvrement)),
                                 sr::Sub(R, R0), res);
  if (!res.inter_Ok) return b.f_largeurPanneau;
  auto essai = std::make_unique<t_couture_Geo>(&z, res, 0.0f, DispoContraintesParDefaut(), /*p_creeFromScript=*/true,
                                               /*p_hautePrecision=*/false, false, 0);
  essai->f_DroitFilAvant = b.f_DroitFilAvantCouture;
  essai->f_DroitFilApres = b.f_DroitFilApresCouture;
  t_couture* pEssai = essai.get();
  z.ajouter_couture(std::move(essai));
  const int32_t P = zone_delimitation::Get_NbPanneaux(z);
  Script_InfoPanneauSelonBloc(z, b, P - 1, z.NbCoutures() - 1);
  InvaliderZoneDoigts(z);
  const float W = Script_LargeurPanneauOuSecours(z, P - 1, &ref, b.f_largeurPanneau, "-3.SRCD");
  // A panel count already reached leaves the whole width to one finger.
  const float s = (W / float(std::max(b.f_nombrePanneauDansZone - P + 1, 1)) + b.f_recouvrement) *
                  kMargeLargeurEssaiDoigts;
  b.f_largeurPanneau = s;
  z.retirer_couture(pEssai, true);
  InvaliderZoneDoigts(z);
  return s;
}

}  // namespace

void zone_coutures::Script_RechercherCouturesDoigts(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
    std::unique_ptr<t_couture>& pv_cout2, float& pv_largeurPanneauCible) {
  pv_cout1.reset();
  pv_cout2.reset();
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t n = p_NbCouturesPoseesDansBloc;
  pv_largeurPanneauCible = b.f_largeurPanneau;
  if (p_reference.f_polygone->Count() == 0) return;

  float s = b.f_largeurPanneau;
  if (b.f_typeSeparationZone == 1) {
    s = b.GetLargeurEvolutivePanneau(n);
  } else if (b.f_typeSeparationZone == 2) {
    if (n > 0) {
      s = LargeurEssaiDoigts(p_zone, p_reference, b);
    } else {
      const float W = Script_LargeurPanneauOuSecours(p_zone, 0, &p_reference, b.f_largeurPanneau, "-2.SRCD");
      s = W / float(std::max(b.f_nombrePanneauDansZone - zone_delimitation::Get_NbPanneaux(p_zone) + 1, 1)) +
          b.f_recouvrement;
      b.f_largeurPanneau = s;
    }
  }
  pv_largeurPanneauCible = s;
  const float delta = p_correction.f_decallageCorrection;
  const float h = (s + delta) / 2, q = b.f_PatchDoigtsRatio;
  const t_vect2 d = p_reference.f_direction, ud = sr::Unit(d);
  const t_vect2 R = p_reference.f_polygone->dernier();
  const t_vect2 e = sr::Add(p_reference.f_point, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});

  if (p_zone.NbCoutures() == 0) {
    // The first finger: one seam from near the centre to the far crossing of the line one
    // width out.
    b.f_PtConvergenceScript = b.f_PtConvergenceScript2 = e;
    const t_vect2 X = sr::Add(e, sr::Mul(ud, s + delta));
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*p_zone.contour()->Get_polygone_projete(), X, sr::Sub(R, e), res);
    if (!res.inter_Ok) return;
    t_vect2 proche{}, G{};
    int32_t iProche = 0, iLoin = 0;
    bool ok = false;
    TrierIntersectionsParDistance(X, res, proche, G, iProche, iLoin, ok);
    pv_cout2 = CoutureDoigtVers(p_zone, sr::Add(e, sr::Mul(ud, h * q)), G, b);
    return;
  }

  // P: the point of the circle of radius h around e where the line from R touches it.
  const t_vect2 v = sr::Sub(R, e);
  const float l = sr::Norm(v);
  if (!(l >= 1e-10f) || !(h / l > 0 && h / l < 1)) return;
  const float t = std::asin(h / l);
  const float tangente = l * std::cos(t);
  t_vect2 P = sr::Sub(R, sr::Mul(sr::Unit(sr::Rot(v, -t)), tangente));
  if (sr::Dot(sr::Sub(e, P), d) < 0) P = sr::Sub(R, sr::Mul(sr::Unit(sr::Rot(v, t)), tangente));
  if (sr::Dot(sr::Sub(e, P), d) < 0) return;

  const t_vect2 Gf = sr::Add(R, sr::Mul(sr::Unit(sr::Sub(P, e)), b.f_recouvrement));
  const t_vect2 A = sr::Add(e, sr::Mul(sr::Sub(P, e), q));
  pv_cout1 = CoutureDoigtVers(p_zone, A, Gf, b);
  if (!pv_cout1) return;
  if (b.f_typeSeparationZone == 2 && !((n + 1) / 2 + 1 < b.f_nombrePanneauDansZone)) return;
  // The mirror of the first seam about the centre.
  const t_vect2 A2 = sr::Add(A, sr::Mul(sr::Sub(e, A), 2)), G2 = sr::Add(Gf, sr::Mul(sr::Sub(e, P), 2));
  t_res_idpoly res2;
  pv_cout2 = CoutureDoigtVers(p_zone, A2, G2, b, &res2);
  if (pv_cout2 && (sr::Dist2(res2.point[0], A2) < sr::Dist2(res2.point[1], A2)) == InverserCouturesDoigts(b.f_typeDecoupe))
    pv_cout2.reset();
}

int32_t zone_coutures::Script_PoserCouturesDoigtsReparties(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                           T_BlocScriptDecoupe& p_BlocScript,
                                                           int32_t p_NbCouturesPoseesDansBloc) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t M = b.f_nombrePanneauDansZone;
  // No panel asked: nothing to lay, and no width to search.
  if (M < 1) return 0;
  const int32_t separation = b.f_typeSeparationZone;
  const t_positionDroitFil position = b.f_positionDroitFil;
  const int32_t direction = b.f_directionDroitFil;
  const float offsetAngle = b.f_offsetAngleDroitFil;
  const int32_t coutures0 = p_zone.NbCoutures();
  const int32_t premierPanneau = coutures0 > 0 ? zone_delimitation::Get_NbPanneaux(p_zone) : 0;

  b.f_positionDroitFil = PDF_DEBUT;
  b.f_directionDroitFil = 0;
  b.f_offsetAngleDroitFil = 0;
  Script_InfoPanneauSelonBloc(p_zone, b, 0, p_zone.NbCoutures());
  InvaliderZoneDoigts(p_zone);
  const float W0 = Script_LargeurPanneauOuSecours(p_zone, 0, &p_reference, b.f_largeurPanneau * float(M), nullptr);
  b.f_largeurPanneau = W0 / float(M) + b.f_recouvrement;
  b.f_typeSeparationZone = 1;

  // Bisection bounds on the width, each unset until a trial gives it.
  float L = 0, H = W0, c1 = -1, c2 = -1;
  bool Lpose = false, Hpose = false, converge = false;
  bool fin1 = M == 1, fin2 = M == 1;
  bool sansSecondeCouture = false;
  auto retirerDernieres = [&](int32_t nb) {
    for (int32_t k = 0; k < nb && p_zone.NbCoutures() > coutures0; ++k) {
      p_zone.retirer_couture(p_zone.get_couture(p_zone.NbCoutures() - 1), true);
      InvaliderZoneDoigts(p_zone);
    }
  };

  for (int32_t iteration = 0; iteration < kIterationsMaxDoigts && !(fin1 && fin2); ++iteration) {
    float& w = b.f_largeurPanneau;
    auto travail = t_reference_decoupe::copie(p_reference);
    std::unique_ptr<t_reference_decoupe> precedente;
    t_correction_decoupe correction;
    int32_t compte = p_NbCouturesPoseesDansBloc;
    for (int32_t etape = 0; etape < kEtapesMaxDoigts; ++etape) {
      std::unique_ptr<t_couture> c1s, c2s;
      float largeur = 0;
      zone_coutures::Script_RechercherCouturesDoigts(p_zone, *travail, correction, b, compte, c1s, c2s, largeur);
      bool ajoute = false;
      auto ajouter = [&](std::unique_ptr<t_couture> c) {
        Script_AppliquerReglagesCouture(*c, b);
        p_zone.ajouter_couture(std::move(c));
        InvaliderZoneDoigts(p_zone);
        ++compte;
        ajoute = true;
      };
      if (c1s) ajouter(std::move(c1s));
      // Two panels asked: the first finger keeps one seam.
      if (c2s && compte == 2 && M == 2) c2s.reset();
      const bool seconde = c2s != nullptr;
      if (c2s) ajouter(std::move(c2s));
      if (ajoute) Script_InfoPanneauSelonBloc(p_zone, b, p_zone.NbCoutures() / 2, p_zone.NbCoutures() - 1);
      sansSecondeCouture = !seconde;
      if (!seconde) break;
      precedente = t_reference_decoupe::copie(*travail);
      zone_coutures::Script_RechercherReference(p_zone, *travail, b);
    }

    const int32_t P = zone_delimitation::Get_NbPanneaux(p_zone);
    if (converge) {
      fin1 = fin2 = true;
    } else if (P == M) {
      fin1 = true;
      c1 = w;
      if (Lpose && Hpose && std::fabs(L - H) < 0.0001f) {
        fin2 = true;
      } else {
        // A measure that fails counts as on target.
        const float Wl = Script_LargeurPanneauOuSecours(p_zone, P - 1, travail.get(), w, nullptr);
        if (Wl > 1.1f * w) {
          L = w, Lpose = true;
          w = Hpose ? (L + H) / 2 : (1 + 0.1f / float(M)) * w;
        } else if (Wl < 0.9f * w) {
          H = w, Hpose = true;
          w = Lpose ? (L + H) / 2 : (1 - 0.1f / float(M)) * w;
        } else {
          fin2 = true;
        }
      }
    }
    if (P < M) {
      c2 = H = w, Hpose = true;
      const int32_t k = std::min(M - P, P - 1);
      w = Lpose ? (L + H) / 2 : float(P - k) * w / float(P);
    } else if (P > M) {
      c2 = L = w, Lpose = true;
      if (Hpose) {
        w = (L + H) / 2;
      } else {
        bool elargi = false;
        if (!fin2 && P == M + 1 && precedente && p_zone.NbCoutures() >= 3) {
          // One panel too many: measure the panel before the last finger once it is trimmed.
          retirerDernieres(2);
          const float Wp = Script_LargeurPanneauOuSecours(p_zone, P - 2, precedente.get(), w, nullptr);
          if (w / 10 > Wp - w) {
            w = w / 10 / float(M) + w;
            elargi = true;
          }
        }
        if (!elargi) w = float(P + std::min(P - M, P)) * w / float(P);
      }
    }
    if (!(fin1 && fin2)) retirerDernieres(p_zone.NbCoutures() - coutures0);
    if (Lpose && Hpose && std::fabs(L - H) < 1e-6f && !converge) {
      w = c1 > 0 ? c1 : (c2 > 0 ? c2 : w);
      converge = true;
    }
  }

  b.f_typeSeparationZone = separation;
  b.f_positionDroitFil = position;
  b.f_directionDroitFil = direction;
  b.f_offsetAngleDroitFil = offsetAngle;
  for (int32_t p = premierPanneau; p < zone_delimitation::Get_NbPanneaux(p_zone); ++p) {
    if (!p_zone.f_donneesPanneaux.f_liste_infosPanneaux || p >= p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count())
      break;
    t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p);
    if (!info) continue;
    info->f_positionDroitFil = position;
    info->f_directionDroitFil = direction;
    info->f_offsetAngleDroitFil = offsetAngle;
  }
  return sansSecondeCouture ? 1 : 0;
}
