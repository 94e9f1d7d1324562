// Panel counts and delimitation of a zone, and its mesh-control seam.

#include <cmath>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/script_decoupe.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

namespace {

bool EstBlocEtoileOuDoigts(T_TypeDecoupe p_type) {
  return (p_type >= TD_PatchEtoileBG && p_type <= TD_PatchEtoileHD) || EstPatchDoigts(p_type);
}

// A negative overlap below this makes the star or finger layout's option 1.
constexpr float kRecouvrementNegatifDelimitation = -0.000001f;

int32_t NbCouturesSangle(const t_liste_coutures& p_coutures) {
  int32_t n = 0;
  for (int32_t i = 0; i < p_coutures.Count(); ++i)
    if (p_coutures.get_element(i)->TypeCouture() == H_Sangle) ++n;
  return n;
}

// The mesh-control line qualifies when it crosses two different outline segments.
bool DroiteMailleurCoupeContour(const t_polygone_2d& p_contour, float p_angle, t_res_idpoly& pv_res) {
  pv_res = t_res_idpoly{};
  IntersectionDroitePolyOrientee(p_contour, t_vect2{0, 0}, t_vect2{std::cos(p_angle), std::sin(p_angle)}, pv_res);
  return pv_res.nombre >= 2 && pv_res.indice[0] != pv_res.indice[1];
}

constexpr float kAngleSecoursMailleur = 3.14159265358979323846f / 4;

}  // namespace

int32_t zone_panneaux::Get_Type_Plan(const t_arbre_zones& p_zone) {
  return p_zone.f_parent ? p_zone.f_parent->Type_Plan() : -1;
}

int32_t zone_panneaux::Get_TypeDelimitationPanneau(const t_arbre_zones& p_zone) {
  if (zone_panneaux::Get_Type_Plan(p_zone) == 3)
    return NbCouturesSangle(*p_zone.f_donneesCoutures.f_coutures) > 0 ? 3 : 2;
  if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0)
    return p_zone.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose;
  int32_t type = 0;
  for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++i) {
    const T_TypeDecoupe t = p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(i)->f_typeDecoupe;
    if (EstBlocEtoileOuDoigts(t)) type = 1;
    else if (EstPatchBloc(t)) type = 2;
  }
  return type;
}

int32_t zone_panneaux::Get_OptionDelimitationPanneau(const t_arbre_zones& p_zone) {
  if (zone_panneaux::Get_Type_Plan(p_zone) == 3) return 0;
  if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0)
    return p_zone.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose;
  for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++i) {
    const T_BlocScriptDecoupe* bloc = p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(i);
    if (EstBlocEtoileOuDoigts(bloc->f_typeDecoupe) && bloc->f_recouvrement < kRecouvrementNegatifDelimitation) return 1;
  }
  return 0;
}

int32_t zone_panneaux::Get_NbPanneaux(const t_arbre_zones& p_zone) {
  const int32_t n = p_zone.NbCoutures();
  if (zone_panneaux::Get_Type_Plan(p_zone) != 3)
    return zone_panneaux::Get_TypeDelimitationPanneau(p_zone) == 1 ? n / 2 + 1 : n + 1;
  const int32_t sangles = NbCouturesSangle(*p_zone.f_donneesCoutures.f_coutures);
  if (sangles > 0) return sangles;
  for (int32_t i = 0; i < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++i)
    if (p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(i)->f_PlotOnPatches) return 1;
  return 0;
}

void zone_panneaux::Set_couture_mailleur(t_arbre_zones& p_zone, std::unique_ptr<t_couture> p_couture) {
  p_zone.f_couture_mailleur = std::move(p_couture);
}

void zone_panneaux::creerCoutureMailleurDefaut(t_arbre_zones& p_zone) {
  const int32_t typePlan = zone_panneaux::Get_Type_Plan(p_zone);
  const bool planPatchs = typePlan == 2 || typePlan == 3;
  p_zone.f_reglages.f_methodeMailleur = planPatchs ? MAILLAGE_AUTO : MAILLAGE_COUTURE;
  if (p_zone.f_parent && p_zone.f_parent->parent()) {
    const t_voile_zones* voile = p_zone.f_parent->parent();
    p_zone.f_reglages.f_methodeMailleur =
        planPatchs ? voile->f_MethodeMailleurDefaultPatchLayout : voile->f_MethodeMailleurDefaultSeamLayout;
  }
  zone_panneaux::creerCoutureMailleurDroite(p_zone, 0);
  p_zone.f_reglages.f_angle_decalage_generatrice = 0;
}

void zone_panneaux::creerCoutureMailleurDroite(t_arbre_zones& p_zone, float p_angleRad) {
  p_zone.f_couture_mailleur.reset();
  const t_polygone_2d* contour = p_zone.f_donneesContour.f_contour_zone->Get_polygone_projete();
  if (!contour) return;
  t_res_idpoly res;
  if (!DroiteMailleurCoupeContour(*contour, p_angleRad, res) &&
      !DroiteMailleurCoupeContour(*contour, kAngleSecoursMailleur, res))
    return;
  t_dispoContraintes dispo = DispoContraintesParDefaut();
  dispo.modeP1 = dispo.modeP2 = 0;
  dispo.AngleCstP1 = dispo.AngleCstP2 = false;
  dispo.ratioP1 = dispo.ratioP2 = 0.5f;
  dispo.longDevToP1 = dispo.longDevToP2 = 0;
  dispo.AngleP1 = dispo.AngleP2 = 0;
  p_zone.f_couture_mailleur = std::make_unique<t_couture>(&p_zone, res, /*p_recou=*/0.0f, cubik, dispo,
                                                          /*p_creeFromScript=*/false, /*p_ContourNonFlatZone=*/true,
                                                          /*p_ancragePossibleSurContourEtendu=*/false,
                                                          /*p_precision_polygone_specifique=*/0);
}

void zone_panneaux::FillListePanneauxRecurse(t_arbre_zones& p_zone,
                                             std::vector<std::unique_ptr<t_ImageBase>>& p_listePanneaux) {
  if (p_zone.f_branche_a || p_zone.f_branche_b) {
    if (p_zone.f_branche_a) zone_panneaux::FillListePanneauxRecurse(*p_zone.f_branche_a, p_listePanneaux);
    if (p_zone.f_branche_b) zone_panneaux::FillListePanneauxRecurse(*p_zone.f_branche_b, p_listePanneaux);
    return;
  }
  for (int32_t i = 0; i < zone_panneaux::NbPanneaux(p_zone); ++i) {
    t_optionsPanneauDeveloppe options;
    options.p_indicePanneau = i;
    options.p_suiviExtremitesCoutures = true;
    options.p_avecRecouvrementCouture = false;
    options.p_avecOurlets = false;
    options.p_AddElementsInternes = false;
    options.p_seuilAngleRechercheExtCoutures = 0.0349f;
    options.p_ForceInterSectionElemInterneContour = false;
    options.p_avecLissagePince = true;
    if (auto panneau = zone_panneaux::PanneauDeveloppe(p_zone, options, nullptr, nullptr))
      p_listePanneaux.push_back(std::move(panneau));
  }
}

void zone_panneaux::RemplirListCouturesAvecPince(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeCoutures,
                                                 std::vector<t_Spline*>& p_listeSpinePinces,
                                                 std::vector<t_Spline*>* p_listeSpinePincesAv,
                                                 std::vector<t_Spline*>* p_listeSpinePincesAp) {
  if (p_zone.f_ZoneRefendue) return;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    p_listeCoutures.push_back(p_zone.get_couture(i));
    p_listeSpinePinces.push_back(zone_panneaux::get_SplinePince(p_zone, i));
    if (p_listeSpinePincesAv) p_listeSpinePincesAv->push_back(zone_panneaux::get_SplinePinceAvant(p_zone, i));
    if (p_listeSpinePincesAp) p_listeSpinePincesAp->push_back(zone_panneaux::get_SplinePinceApres(p_zone, i));
  }
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    p_listeCoutures.push_back(p_zone.f_couture_fille.get());
    p_listeSpinePinces.push_back(zone_panneaux::Get_SplinePinceCoutureFille(p_zone));
    if (p_listeSpinePincesAv) p_listeSpinePincesAv->push_back(nullptr);
    if (p_listeSpinePincesAp) p_listeSpinePincesAp->push_back(nullptr);
    zone_panneaux::RemplirListCouturesAvecPince(*p_zone.f_branche_a, p_listeCoutures, p_listeSpinePinces,
                                                p_listeSpinePincesAv, p_listeSpinePincesAp);
    zone_panneaux::RemplirListCouturesAvecPince(*p_zone.f_branche_b, p_listeCoutures, p_listeSpinePinces,
                                                p_listeSpinePincesAv, p_listeSpinePincesAp);
  }
}
