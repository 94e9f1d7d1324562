// Stand-in until the before-broadseaming builders land: they give no plan, no edge and
// empty lists, which the sail reads as "not available".

#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/plans_a_plat.h"

// Both functions here clear their outputs without computing anything: the owned plan and edges are
// freed first, then the caller's lists are emptied in place. The sail, counts and mode flags are
// left unnamed because no result depends on them, so a repeated call ends in the same state.
void ConstruirePlansPinceAvantBroadseaming(t_VoileSk* /*p_voile*/, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                           std::unique_ptr<t_polygone_2d>& p_bordDroit,
                                           std::unique_ptr<t_polygone_2d>& p_miter,
                                           std::unique_ptr<t_polygone_2d>& p_bordGauche,
                                           t_liste_polygone_2d* p_listeCreuxDroit,
                                           t_liste_polygone_2d* p_listeCreuxMiter,
                                           t_liste_polygone_2d* p_listeCreuxGauche,
                                           t_liste_polygone_2d* p_listePolyResult,
                                           t_liste_polygone_2d* p_listeCouturesDev, int32_t /*p_nbPanneaux*/,
                                           int32_t /*p_edgesDivisionCount*/, bool /*p_horizontal*/,
                                           bool /*p_demiSpi*/, bool /*p_miterAvecRondBordure*/,
                                           bool /*p_modeMoyenne*/) {
  // Freeing through unique_ptr needs the complete type, which plans_a_plat.h only
  // forward-declares; hence the includes of the plan and polygon headers. Raw pointers a caller
  // took from the old plan dangle from here on.
  p_plan.reset();
  p_bordDroit.reset();
  p_miter.reset();
  p_bordGauche.reset();
  // The lists stay the caller's, so they are emptied rather than deleted, and a null entry is
  // passed over. A list left out of this set would keep the previous build's polygons.
  for (t_liste_polygone_2d* l : {p_listeCreuxDroit, p_listeCreuxMiter, p_listeCreuxGauche, p_listePolyResult,
                                 p_listeCouturesDev})
    if (l) l->vider();
}

// The parameter types must match the header exactly; a differing one would define an overload and
// leave the declared function unresolved at link time.
void ConstruirePlanPinceAvantBroadseamingReel(t_VoileSk* /*p_voile*/, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                              std::unique_ptr<t_polygone_2d>& p_bordDroit,
                                              std::unique_ptr<t_polygone_2d>& p_bordGauche,
                                              t_liste_polygone_2d* p_listeCreuxDroit,
                                              t_liste_polygone_2d* p_listeCreuxGauche,
                                              t_liste_polygone_2d* p_listePolyResult,
                                              t_liste_polygone_2d* p_listeCoutures, int32_t /*p_edgesDivisionCount*/,
                                              bool /*p_avecRecouvrement*/) {
  p_plan.reset();
  p_bordDroit.reset();
  p_bordGauche.reset();
  // Four lists here, with no mitre one, since this variant has only a right and a left edge.
  for (t_liste_polygone_2d* l : {p_listeCreuxDroit, p_listeCreuxGauche, p_listePolyResult, p_listeCoutures})
    if (l) l->vider();
}
