// Cross-cut seams laid one width apart across a direction of the corner triangle (or
// normal to a fanned sail edge), and the advanced cross-cut's first pair nested head to
// tail into one cloth width.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/image_base.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/ke_zones_attente_redressement.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/options_panneau_developpe.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// Nesting gives up after this many trials and keeps the last pair.
constexpr int32_t kEssaisNidificationCrossCut = 71;
// A position coefficient above this would put the first seam on the second.
constexpr float kCoeffPositionMaxCrossCut = 0.95f;
// Clearance under the cloth width a nested pair must leave.
constexpr float kJeuLargeurNidificationCrossCut = 0.002f;
// Each slide loop of the nesting stops after this many steps, whatever the outlines do.
constexpr int32_t kPasGlissementMaxCrossCut = 2000;

// The remaining panel's width shared among the panels left, or the block width after
// the message when the flattening fails.
float LargeurCibleCrossCut(t_arbre_zones& z, t_reference_decoupe& ref, const T_BlocScriptDecoupe& b, int32_t restants) {
  const float largeur = Script_LargeurPanneauOuSecours(z, z.NbCoutures(), &ref, 0, "-6.SRCCC");
  return largeur > 0 ? largeur / float(restants) : b.f_largeurPanneau;
}

// Geodesic seam, or a plain cubic one that can be straightened later.
std::unique_ptr<t_couture> CoutureCrossCut(t_arbre_zones& z, const t_res_idpoly& res, const T_BlocScriptDecoupe& b) {
  if (b.f_OneStraightEdge <= 0) return Script_CreerCoutureScript(z, res, b, b.f_recouvrement);
  auto c = std::make_unique<t_couture>(&z, res, b.f_recouvrement, cubik, DispoContraintesParDefaut(), true,
                                       z.CouturesHautePrecision(), false, 0);
  c->f_DroitFilAvant = b.f_DroitFilAvantCouture;
  c->f_DroitFilApres = b.f_DroitFilApresCouture;
  c->f_VariableRecouvrement = b.f_VariableRecouvrement;
  c->SetLinearMass(b.f_SeamsLinearMassKGpM);
  return c;
}

// The turn of the first seam of a block, or between two seams of it.
float AngleTourCrossCut(const T_BlocScriptDecoupe& b, int32_t n) {
  return n > 0 ? -b.f_decallageAngulaireEntreCoutures : -b.f_decallageScript;
}

// Normal to the fanned edge where the guide line crosses it once; anything else keeps
// the line as it is.
void OrienterSurEventailCrossCut(const t_polygone_2d& fan, const T_BlocScriptDecoupe& b, int32_t n, t_vect2& a,
                                 t_vect2& u) {
  if (fan.Count() < 2) return;
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(fan, a, u, res);
  if (res.nombre != 1) return;
  const int32_t i = std::clamp(res.indice[0], 0, fan.Count() - 1);
  const t_vect2 t = i <= 0 ? sr::Sub(fan.get_element(1), fan.get_element(0))
                           : sr::Sub(fan.get_element(i), fan.get_element(i - 1));
  t_vect2 normale{-t[1], t[0]};
  if (sr::Dot(normale, u) < 0) normale = sr::Mul(normale, -1);
  u = normale;
  a = res.point[0];
  const float tour = n > 0 ? -(b.f_decallageScript + float(n) * b.f_decallageAngulaireEntreCoutures)
                           : -b.f_decallageScript;
  u = sr::Rot(u, tour);
}

// The settings a nested panel gets from the block.
void InfoPanneauCrossCut(t_arbre_zones& z, T_BlocScriptDecoupe& b, int32_t panneau) {
  if (panneau < 0) return;
  if (!z.f_donneesPanneaux.f_liste_infosPanneaux)
    z.f_donneesPanneaux.f_liste_infosPanneaux = std::make_unique<t_listeInfoPanneau>();
  while (z.f_donneesPanneaux.f_liste_infosPanneaux->Count() <= panneau)
    z.f_donneesPanneaux.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
  Script_ReglagesBlocTelsQuels(*z.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(panneau), b);
}

// The flat outline of a panel, or nil when the flattening failed.
std::unique_ptr<t_polygone_2d> ContourPlatCrossCut(t_arbre_zones& z, int32_t panneau, t_reference_decoupe& ref,
                                                   bool retourne) {
  t_optionsPanneauDeveloppe o;
  o.p_indicePanneau = panneau;
  o.p_reference = &ref;
  o.p_avecRecouvrementCouture = true;
  o.p_avecOurlets = true;
  o.p_suiviExtremitesCoutures = false;
  o.p_AddElementsInternes = false;
  o.p_seuilAngleRechercheExtCoutures = 0.0349f;
  std::unique_ptr<t_ImageBase> plat = z.f_parent->PanneauDeveloppe(z, o, nullptr, nullptr);
  if (!plat) return nullptr;
  if (retourne) plat->RotationAngle(sr::kPi);
  auto contour = plat->GetPolyContourType1Mode1(nullptr);
  if (!contour || contour->Count() < 3) return nullptr;
  const t_cadre c = contour->Cadre(true);
  contour->TranslaterDe({-c.minX, -(c.minY + c.MaxY) / 2});
  return contour;
}

bool GlissementPositifCrossCut(t_positionDroitFil p) {
  return p == PDF_DEBUT || p == PDF_DEBUT_OU_EXTREMITE || p == PDF_FIN_EXCEPT_FIRST_AND_LAST;
}

// Slides the first outline along y against the second: out of contact by whole steps,
// back into contact by tenths, out again by hundredths. Returns the nested height.
float NicherCrossCut(t_polygone_2d& premier, t_polygone_2d& second, bool positif) {
  const float hauteur = premier.Cadre(true).hauteur;
  const float s = (positif ? 1.0f : -1.0f) * hauteur / 10;
  auto glisser = [&](float pas) { premier.TranslaterDe({0, pas}); };
  if (s != 0) {
    int32_t garde = 0;
    do glisser(s);
    while (premier.ChevaucheOuCoupe(second) && ++garde < kPasGlissementMaxCrossCut);
    for (garde = 0; !premier.ChevaucheOuCoupe(second) && garde < kPasGlissementMaxCrossCut; ++garde) glisser(-s / 10);
    for (garde = 0; premier.ChevaucheOuCoupe(second) && garde < kPasGlissementMaxCrossCut; ++garde) glisser(s / 100);
  }
  const t_cadre a = premier.Cadre(true), b = second.Cadre(true);
  return std::max(a.MaxY, b.MaxY) - std::min(a.minY, b.minY);
}

}  // namespace

std::unique_ptr<t_couture> zone_coutures::Script_RechercherCoutureCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d&) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t n = p_NbCouturesPoseesDansBloc;
  // Without a reference segment there is no direction to cut across.
  if (p_reference.f_polygone->Count() < 2) return nullptr;
  const t_vect2 R0 = p_reference.f_polygone->premier(), R1 = p_reference.f_polygone->dernier();
  const t_vect2 d = p_reference.f_direction;

  float w = b.f_largeurPanneau;
  if (b.f_typeSeparationZone == 2) {
    const int32_t r = b.f_nombrePanneauDansZone - n;
    // The last panel (or none) is left: no more seams.
    if (r <= 1) return nullptr;
    w = LargeurCibleCrossCut(p_zone, p_reference, b, r);
  }

  const float tour = AngleTourCrossCut(b, n);
  t_vect2 u = sr::Rot(sr::Sub(R1, R0), tour);
  const t_vect2 m = sr::Rot(sr::Mul(sr::Unit(d), w + p_correction.f_decallageCorrection), tour);
  t_vect2 a = sr::Add(p_reference.f_point, m);

  int32_t direction = b.f_indiceDirectionCrossCut;
  if (direction == 16 && p_zone.NbCourbeStringSail() == 0) direction = 12;
  if (direction >= 12 && direction <= 16) OrienterSurEventailCrossCut(*p_reference.f_PolygoneFanProjete, b, n, a, u);

  t_res_idpoly restant;
  IntersectionDroitePolyOrientee(p_contourInterneRestant, a, u, restant);
  if (!restant.inter_Ok) return nullptr;
  if (sr::Dot({u[1], -u[0]}, d) < 0) u = sr::Mul(u, -1);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*p_zone.contour()->Get_polygone_projete(), a, u, res);
  if (!res.inter_Ok) return nullptr;
  return CoutureCrossCut(p_zone, res, b);
}

void zone_coutures::Script_RechercherPremieresCouturesAdvancedCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
    std::unique_ptr<t_couture>& pv_cout2, bool& pv_coutureRedresseOk) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t n = p_NbCouturesPoseesDansBloc;
  pv_cout1.reset();
  pv_cout2.reset();
  pv_coutureRedresseOk = true;
  if (p_reference.f_polygone->Count() < 2) return;
  const t_polygone_2d& K = *p_zone.contour()->Get_coins_projete();
  if (K.Count() < 2) return;

  // The lowest corners towards +U (P3) and towards -U (P4).
  t_vect2 P3 = K.get_element(0), P4 = K.get_element(0);
  float min3 = 1e10f, min4 = 1e10f;
  for (const t_vect2& k : K.Items()) {
    if (-k[0] + k[1] < min3) min3 = -k[0] + k[1], P3 = k;
    if (k[0] + k[1] < min4) min4 = k[0] + k[1], P4 = k;
  }

  // Base and working widths.
  const t_vect2 d = p_reference.f_direction;
  const t_vect2 u0 = sr::Sub(p_reference.f_polygone->dernier(), p_reference.f_polygone->premier());
  const t_vect2 e = sr::Unit(d);
  t_vect2 F = sr::Sub(P4, P3);
  if (sr::Dot(F, u0) < 0) F = sr::Mul(F, -1);
  const float alpha = sr::AngleSigne(u0, F);
  const t_vect2 Q = sr::Add(P4, sr::Mul(e, sr::Dot(sr::Sub(P3, P4), e)));
  const float base = std::cos(alpha) * b.f_largeurPanneau + sr::Norm(sr::Sub(Q, P4)) / 2;
  const float ww = b.f_CoeffLargeurAdvancedXcutScript > 0 ? b.f_CoeffLargeurAdvancedXcutScript * base : base;
  const float c = std::min(b.f_CoeffPosPremiereCoutureAdvancedXcutScript, kCoeffPositionMaxCrossCut);
  const t_polygone_2d& Z = *p_zone.contour()->Get_polygone_projete();
  const float tour = AngleTourCrossCut(b, n);

  // Indices of the pair while it lies in the zone (-1 when out).
  int32_t i1 = -1, i2 = -1;
  auto sortirDeZone = [&](bool detruire) {
    if (i1 < 0) return;
    auto s2 = p_zone.retirer_couture(i2, detruire);
    auto s1 = p_zone.retirer_couture(i1, detruire);
    if (!detruire) pv_cout1 = std::move(s1), pv_cout2 = std::move(s2);
    i1 = i2 = -1;
    p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  };

  float delta = 0;
  p_correction.f_decallageCorrection = 0;
  for (int32_t essai = 0; essai < kEssaisNidificationCrossCut; ++essai) {
    // A new pair replaces the last one.
    sortirDeZone(true);
    pv_cout1.reset();
    pv_cout2.reset();
    pv_coutureRedresseOk = true;
    const t_vect2 m = sr::Rot(sr::Mul(e, ww + delta), tour);
    t_vect2 u = sr::Rot(u0, tour);
    const t_vect2 a = sr::Add(p_reference.f_point, m);

    // Second seam, and its ends towards +U (A) and -U (B).
    t_res_idpoly r2;
    IntersectionDroitePolyOrientee(Z, a, u, r2);
    if (r2.inter_Ok) {
      if (sr::Dot({u[1], -u[0]}, d) < 0) u = sr::Mul(u, -1);
      IntersectionDroitePolyOrientee(Z, a, u, r2);
      if (r2.inter_Ok) pv_cout2 = CoutureCrossCut(p_zone, r2, b);
    }
    if (!pv_cout2) break;
    const t_vect2 X0 = r2.point[0], X1 = r2.point[1];
    const t_vect2 A = X1[0] >= X0[0] ? X1 : X0, B = X1[0] >= X0[0] ? X0 : X1;

    // First seam between the low corners and the second seam.
    t_vect2 point{}, dir{};
    if (b.f_MethodeCalculAdvancedXcutScript == 1) {
      const t_vect2 base34 = sr::Sub(P4, P3);
      dir = sr::Rot(base34, sr::AngleSigne(base34, sr::Sub(B, A)) / 2);
      point = sr::Dist2(B, P4) < sr::Dist2(A, P3) ? sr::Add(P4, sr::Mul(sr::Sub(B, P4), c))
                                                  : sr::Add(P3, sr::Mul(sr::Sub(A, P3), c));
    } else {
      point = sr::Add(P3, sr::Mul(sr::Sub(A, P3), c));
      dir = sr::Sub(sr::Mul(sr::Add(B, P4), 0.5f), point);
    }
    if (sr::Dot({dir[1], -dir[0]}, d) < 0) dir = sr::Mul(dir, -1);
    t_res_idpoly r1;
    IntersectionDroitePolyOrientee(Z, point, dir, r1);
    if (r1.inter_Ok) pv_cout1 = CoutureCrossCut(p_zone, r1, b);
    if (!pv_cout1) break;

    // The pair in the zone, straightened on request.
    const bool nicher = b.f_CoeffLargeurAdvancedXcutScript < 0;
    if (nicher || b.f_OneStraightEdge > 0) {
      i1 = p_zone.ajouter_couture(std::move(pv_cout1));
      i2 = p_zone.ajouter_couture(std::move(pv_cout2));
      const int32_t N = p_zone.NbCoutures();
      InfoPanneauCrossCut(p_zone, b, N - 2);
      InfoPanneauCrossCut(p_zone, b, N - 1);
      p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
      if (b.f_OneStraightEdge > 0) {
        const int32_t cote = b.f_OneStraightEdge == 1 ? 0 : 1;
        for (int32_t i : {i1, i2}) {
          // A geodesic seam is replaced in the zone: read it again by its index.
          ZoneConvertirCoutureEnSPolaire(p_zone, *p_zone.get_couture(i));
          bool modifiee = false;
          if (!ZoneRedresserCoutureSPolaire(p_zone, *p_zone.get_couture(i), i, cote, p_zone.GetSeuilStraightEdge(),
                                            false, modifiee))
            pv_coutureRedresseOk = false;
        }
        p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
      }
    }
    if (!nicher) {
      // Laid once, without nesting.
      sortirDeZone(false);
      break;
    }

    // Nest the two new panels head to tail.
    const int32_t N = p_zone.NbCoutures();
    auto premier = ContourPlatCrossCut(p_zone, N - 2, p_reference, true);
    auto second = premier ? ContourPlatCrossCut(p_zone, N - 1, p_reference, false) : nullptr;
    if (!premier || !second) {
      // Nothing to nest: keep this pair.
      sortirDeZone(false);
      break;
    }
    const float H = NicherCrossCut(*premier, *second, GlissementPositifCrossCut(b.f_positionDroitFil));
    if (n == 0 && base > 0) b.f_CoeffLargeurAdvancedXcutScript = -std::fabs((ww + delta) / base);
    if (H < b.f_largeurPanneau - kJeuLargeurNidificationCrossCut || essai + 1 == kEssaisNidificationCrossCut) {
      sortirDeZone(false);
      break;
    }
    delta -= ww / 80;
    p_correction.f_decallageCorrection = delta;
  }
}
