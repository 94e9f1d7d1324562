// Every panel of a zone laid flat, and its seams with their darts.

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

// Gathers panels from the ends of the branch tree: a zone with at least one branch hands over to
// what it has and adds nothing itself. The list is appended to and takes ownership of the panels.
// Layers are not visited.
void zone_panneaux::FillListePanneauxRecurse(t_arbre_zones& p_zone,
                                             std::vector<std::unique_ptr<t_ImageBase>>& p_listePanneaux) {
  if (p_zone.f_branche_a || p_zone.f_branche_b) {
    if (p_zone.f_branche_a) zone_panneaux::FillListePanneauxRecurse(*p_zone.f_branche_a, p_listePanneaux);
    if (p_zone.f_branche_b) zone_panneaux::FillListePanneauxRecurse(*p_zone.f_branche_b, p_listePanneaux);
    return;
  }
  for (int32_t i = 0; i < zone_delimitation::NbPanneaux(p_zone); ++i) {
    t_optionsPanneauDeveloppe options;
    options.p_indicePanneau = i;
    options.p_suiviExtremitesCoutures = true;
    options.p_avecRecouvrementCouture = false;
    options.p_avecOurlets = false;
    options.p_AddElementsInternes = false;
    options.p_seuilAngleRechercheExtCoutures = 0.0349f;
    options.p_ForceInterSectionElemInterneContour = false;
    options.p_avecLissagePince = true;
    // A panel that could not be developed is left out, so a position in the list is not a panel
    // index: if panel 1 of 3 fails, panel 2 lands at position 1.
    if (auto panneau = zone_panneaux::PanneauDeveloppe(p_zone, options, nullptr, nullptr))
      p_listePanneaux.push_back(std::move(panneau));
  }
}

// Fills parallel lists: one index designates a seam, its dart spline and, when those lists are
// given, the splines before and after it. The pointers stay owned by the zones, so the lists must
// not outlive them. The zone's own seams come first, then the zone seam, then branches a and b.
void zone_panneaux::RemplirListCouturesAvecPince(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeCoutures,
                                                 std::vector<t_Spline*>& p_listeSpinePinces,
                                                 std::vector<t_Spline*>* p_listeSpinePincesAv,
                                                 std::vector<t_Spline*>* p_listeSpinePincesAp) {
  // A split zone adds nothing, and its branches are not visited either.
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
    // The zone seam has no before and after splines here; null entries keep the optional lists in
    // step with the seams.
    if (p_listeSpinePincesAv) p_listeSpinePincesAv->push_back(nullptr);
    if (p_listeSpinePincesAp) p_listeSpinePincesAp->push_back(nullptr);
    zone_panneaux::RemplirListCouturesAvecPince(*p_zone.f_branche_a, p_listeCoutures, p_listeSpinePinces,
                                                p_listeSpinePincesAv, p_listeSpinePincesAp);
    zone_panneaux::RemplirListCouturesAvecPince(*p_zone.f_branche_b, p_listeCoutures, p_listeSpinePinces,
                                                p_listeSpinePincesAv, p_listeSpinePincesAp);
  }
}
