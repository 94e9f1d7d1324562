// Parallel seams one target width beyond the reference, with angle turns, a count mode
// with a measured second pass and straightened edges.

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_decla.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/ke_zones_attente_redressement.h"
#include "sail/seams/script_chemins_fibres.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// Starting values of the nearest fibre segment behind and ahead of the anchor.
constexpr float kEcartSegmentFibreInitial = 1e6f;
// Segment lines this close to parallel to the offset line do not cross it.
constexpr float kDeterminantSegmentFibre = 1e-12f;

// The fibre segments of the listed paths across the zone: the two crossings with the
// outline, or, for a path crossing once, the crossing and the path end inside the outline.
void ConstruireSegmentsFibresParallele(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_BlocScript,
                                       t_liste_polygone_2d& pv_segments) {
  const t_polygone_2d& contour = *p_zone.contour()->Get_polygone_projete();
  Script_ParcourirCheminsFibresListes(p_zone, p_BlocScript, 0, [&](int32_t, const t_polygone_3d& p_chemin) {
    t_res_idpoly res;
    std::unique_ptr<t_polygone_2d> projete = Script_CroiserCheminFibreZone(p_zone, p_chemin, res);
    t_vect2 a{}, b{};
    if (res.nombre == 2 &&
        sr::Dist2(res.point[0], res.point[1]) > kEcartMinCroisementsChemin * kEcartMinCroisementsChemin) {
      a = res.point[0];
      b = res.point[1];
    } else if (res.nombre == 1 && projete && projete->Count() >= 2) {
      a = res.point[0];
      if (contour.est_interieur(projete->premier())) b = projete->premier();
      else if (contour.est_interieur(projete->dernier())) b = projete->dernier();
      else return true;
    } else {
      return true;
    }
    auto segment = std::make_unique<t_polygone_2d>();
    segment->ajouter(a);
    segment->ajouter(b);
    pv_segments.Ajouter(std::move(segment));
    return true;
  });
}

// The seam direction between the nearest fibre segments on either side of the anchor a
// along m, turned in proportion to where a lies between them; false without any segment.
bool DirectionEntreSegmentsFibres(const t_liste_polygone_2d& p_segments, const t_vect2& a, const t_vect2& m,
                                  t_vect2& pv_u) {
  float gMoins = -kEcartSegmentFibreInitial, gPlus = kEcartSegmentFibreInitial;
  t_vect2 q{}, qPlus{};
  bool derriere = false, devant = false;
  for (int32_t i = 0; i < p_segments.Count(); ++i) {
    const t_polygone_2d* s = p_segments.get_element(i);
    if (!s || s->Count() < 2) continue;
    const t_vect2 S0 = s->premier(), d = sr::Sub(s->dernier(), S0);
    const float det = sr::Cross(m, d);
    if (std::fabs(det) < kDeterminantSegmentFibre) continue;
    // a + t m on the segment's line.
    const float t = sr::Cross(sr::Sub(S0, a), d) / det;
    const float g = sr::Dot(m, sr::Mul(m, t));
    if (g <= 0 && g > gMoins) {
      gMoins = g;
      q = d;
      derriere = true;
    } else if (g > 0 && g < gPlus) {
      gPlus = g;
      qPlus = d;
      devant = true;
    }
  }
  if (!derriere && !devant) return false;
  // One side only: its segment's direction.
  if (!derriere || !devant) {
    pv_u = derriere ? q : qPlus;
    return true;
  }
  if (sr::Dot(q, qPlus) < 0) qPlus = sr::Mul(qPlus, -1);
  const float angle = std::atan2(sr::Cross(q, qPlus), sr::Dot(q, qPlus));
  pv_u = sr::Rot(q, angle * (0 - gMoins) / (gPlus - gMoins));
  return true;
}

}  // namespace

std::unique_ptr<t_couture> zone_coutures::Script_RechercherCoutureParallele(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d&, bool& pv_coutureRedresseOk) {
  // The trial seam changes the zone, and with it the zone's own outline caches.
  const auto contourRestant = t_liste_vect2::copie<t_polygone_2d>(p_contourInterneRestant);
  T_BlocScriptDecoupe& b = p_BlocScript;
  pv_coutureRedresseOk = true;
  const int32_t n = p_NbCouturesPoseesDansBloc;
  if (p_reference.f_polygone->Count() == 0) return nullptr;
  const t_vect2 R0 = p_reference.f_polygone->premier(), R1 = p_reference.f_polygone->dernier();
  const t_vect2 ud = sr::Unit(p_reference.f_direction);

  float w = b.f_largeurPanneau;
  int32_t r = -1, passes = 1;
  if (b.f_typeSeparationZone == 1) {
    w = b.GetLargeurEvolutivePanneau(n);
  } else if (b.f_typeSeparationZone == 2) {
    Script_LargeurParNombreRestant(p_zone, p_reference, b, n, "-7.SRCP", w, r, passes);
  }

  std::unique_ptr<t_couture> couture;
  for (int32_t passe = 0; passe < passes && (passe == 0 || couture); ++passe) {
    if (passe == 1) {
      // Measure the trial seam and correct the width.
      t_couture* essai = Script_AjouterCoutureEssai(p_zone, b, std::move(couture));
      const int32_t N = p_zone.NbCoutures();
      if (b.f_OneStraightEdge > 0) {
        // A geodesic seam is replaced in the zone and freed: read the trial seam again.
        ZoneConvertirCoutureEnSPolaire(p_zone, *essai);
        essai = p_zone.get_couture(N - 1);
        bool modifiee = false;
        if (!ZoneRedresserCoutureSPolaire(p_zone, *essai, N - 1, b.f_OneStraightEdge == 1 ? 0 : 1,
                                          p_zone.GetSeuilStraightEdge(), false, modifiee))
          pv_coutureRedresseOk = false;
        p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
      }
      const float A = Script_LargeurPanneauOuSecours(p_zone, N - 1, &p_reference, w, "-9.SRCP");
      w = w * w / A;
      p_zone.retirer_couture(essai, false);
      const std::unique_ptr<t_couture> retiree(essai);
      Script_InvaliderEssai(p_zone, *retiree);
    }
    couture.reset();
    if (r == 1) break;
    t_vect2 u = sr::Sub(R1, R0);
    t_vect2 m = sr::Mul(ud, w + p_correction.f_decallageCorrection);
    t_vect2 a{};
    if (b.f_listeScriptStringVizadUsed.Count() == 0) {
      const float angle = n > 0 ? -b.f_decallageAngulaireEntreCoutures : -b.f_decallageScript;
      m = sr::Rot(m, angle);
      u = sr::Rot(u, angle);
      a = sr::Add(p_reference.f_point, m);
      if (n == 0) {
        const float c0 = sr::Cross(u, sr::Sub(R0, a)), c1 = sr::Cross(u, sr::Sub(R1, a));
        if (c0 * c1 > 0 && std::fabs(c1) > std::fabs(c0)) a = sr::Add(R1, m);
      }
    } else {
      // Steered between the listed fibre paths; without any the reference direction stays.
      a = sr::Add(sr::Mul(sr::Add(R0, R1), 0.5f), m);
      if (!p_zone.f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele) {
        auto segments = std::make_unique<t_liste_polygone_2d>();
        try {
          ConstruireSegmentsFibresParallele(p_zone, b, *segments);
        } catch (const std::exception& e) {
          segments->vider();
          LogToAttachedAppenders(ERROR_LEVEL, "t_arbre_zones",
                                 "Parallel seams of zone " + p_zone.f_identificateurZone + ": " + e.what());
        }
        p_zone.f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele = std::move(segments);
      }
      t_vect2 dirFibres{};
      if (DirectionEntreSegmentsFibres(*p_zone.f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele, a, m,
                                       dirFibres))
        u = dirFibres;
    }
    t_res_idpoly resRestant;
    IntersectionDroitePolyOrientee(*contourRestant, a, u, resRestant);
    if (!resRestant.inter_Ok) continue;
    if (sr::Dot({u[1], -u[0]}, p_reference.f_direction) < 0) u = sr::Mul(u, -1);
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*p_zone.contour()->Get_polygone_projete(), a, u, res);
    if (!res.inter_Ok || sr::Dist2(res.point[0], res.point[1]) < 1e-6f) continue;
    if (b.f_OneStraightEdge < 1) {
      couture = Script_CreerCoutureScript(p_zone, res, b, b.f_recouvrement);
    } else {
      couture = std::make_unique<t_couture>(&p_zone, res, b.f_recouvrement, cubik, DispoContraintesParDefaut(), true,
                                            false, false, 0);
      couture->f_DroitFilAvant = b.f_DroitFilAvantCouture;
      couture->f_DroitFilApres = b.f_DroitFilApresCouture;
      couture->f_VariableRecouvrement = b.f_VariableRecouvrement;
      couture->SetLinearMass(b.f_SeamsLinearMassKGpM);
    }
  }
  return couture;
}
