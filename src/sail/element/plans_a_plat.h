#pragma once
// Builders of the sail's flat plans: after broadseaming (edge strips), before broadseaming
// (plain horizontal or vertical panels) and at true size (the cutting plan's own panels).
// Each frees and replaces its outputs; nil lists are skipped. Also the finishing step of
// the canvas panels behind the sail's panel descriptions.

#include <cstdint>
#include <memory>

class t_VoileSk;
class t_plan_de_coupe;
class t_polygone_2d;
class t_liste_polygone_2d;
class t_ListeImageBaseCanvas;

void ConstruirePlanPinceApresBroadseaming(t_VoileSk* p_voile, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                          std::unique_ptr<t_polygone_2d>& p_chute,
                                          std::unique_ptr<t_polygone_2d>& p_guindant,
                                          std::unique_ptr<t_polygone_2d>& p_bordure,
                                          std::unique_ptr<t_polygone_2d>& p_corne, t_liste_polygone_2d* p_listeCreuxChute,
                                          t_liste_polygone_2d* p_listeCreuxGuindant,
                                          t_liste_polygone_2d* p_listeCreuxBordure,
                                          t_liste_polygone_2d* p_listeCreuxCorne, int32_t p_edgesDivisionCount,
                                          float p_scaleGu, float p_scaleCh, float p_scaleBo, float p_scaleTe,
                                          bool p_modePliBandeParallele, float p_limiteLargeurPanneauRatioCorde);

void ConstruirePlansPinceAvantBroadseaming(t_VoileSk* p_voile, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                           std::unique_ptr<t_polygone_2d>& p_bordDroit,
                                           std::unique_ptr<t_polygone_2d>& p_miter,
                                           std::unique_ptr<t_polygone_2d>& p_bordGauche,
                                           t_liste_polygone_2d* p_listeCreuxDroit,
                                           t_liste_polygone_2d* p_listeCreuxMiter,
                                           t_liste_polygone_2d* p_listeCreuxGauche,
                                           t_liste_polygone_2d* p_listePolyResult,
                                           t_liste_polygone_2d* p_listeCouturesDev, int32_t p_nbPanneaux,
                                           int32_t p_edgesDivisionCount, bool p_horizontal, bool p_demiSpi,
                                           bool p_miterAvecRondBordure, bool p_modeMoyenne);

void ConstruirePlanPinceAvantBroadseamingReel(t_VoileSk* p_voile, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                              std::unique_ptr<t_polygone_2d>& p_bordDroit,
                                              std::unique_ptr<t_polygone_2d>& p_bordGauche,
                                              t_liste_polygone_2d* p_listeCreuxDroit,
                                              t_liste_polygone_2d* p_listeCreuxGauche,
                                              t_liste_polygone_2d* p_listePolyResult,
                                              t_liste_polygone_2d* p_listeCoutures, int32_t p_edgesDivisionCount,
                                              bool p_avecRecouvrement);

// The seam take-up of every panel in order, with one counter running from 0 over the whole
// list, then the double overlaps of every panel. Returns the counter's last value.
float AppliquerTakeUpEtDoublesRecousDescriptions(t_ListeImageBaseCanvas& pv_panneaux);
