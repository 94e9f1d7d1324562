// The plan's display elements: panels and internal patches, built when out of date, and the
// line elements (seams, tapes, shape curves, flat battens, zone seams, outline, normals),
// refilled in place on every read so that the sail's display group never holds a freed child.

#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_decla.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/fibres/zone_maillages.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene/liste_elements_3d.h"

namespace {

// The element kept, emptied and named, or a new one.
t_elt3d_complexe& affichageElementVide(std::unique_ptr<t_elt3d_complexe>& pv_element, const char* p_identificateur) {
  if (!pv_element) pv_element = std::make_unique<t_elt3d_complexe>();
  // The element object survives and loses only its contents, so a pointer returned by an earlier
  // read stays valid and shows the new lines after the refill.
  pv_element->f_elements.vider();
  if (p_identificateur) pv_element->SetIdentificateur(p_identificateur);
  return *pv_element;
}

void affichageLayer(t_elt3d_complexe& p_element, uint8_t p_layer) {
  p_element.SetLayerEclatement(p_layer);
  p_element.f_dessinGroupeIsElemSecondaire = 0;
}

// The observer is static and may be unset. It is told of a step before the work starts, so a step
// that then throws has still been announced.
void affichageNoterEtape(t_plan_de_coupe* p_plan, const char* p_etape) {
  if (t_plan_de_coupe::s_observateurEtape) t_plan_de_coupe::s_observateurEtape(p_plan, p_etape);
}

// Types whose panels are meshed. liste_panneaux_developpes flattens panels for the same three
// types, with its own test, so the two lists have to change together.
bool affichageAvecPanneaux(int32_t p_type) { return p_type == 0 || p_type == 2 || p_type == 3; }

}  // namespace

void t_plan_de_coupe::noterEchecAffichage(const char* p_etape, const char* p_message) const {
  LogToAttachedAppenders(ERROR_LEVEL, "t_plan_de_coupe",
                         "Plan type " + std::to_string(f_type) + ": " + p_etape + " failed: " + p_message);
}

// ---- Panels and internal patches

t_elt3d_complexe* t_plan_de_coupe::maillagePanneauxEtPatches(bool& pv_calcule,
                                                             std::unique_ptr<t_elt3d_complexe>& pv_panneaux,
                                                             std::unique_ptr<t_elt3d_complexe>& pv_patches,
                                                             const char* p_etape, const char* p_nomPatches,
                                                             t_remplirMaillage p_remplirPanneaux,
                                                             t_remplirMaillage p_remplirPatches) {
  // One flag stands for both elements: whichever of the panels or patches is read first builds the
  // pair, and later reads return what is stored until the flag is cleared.
  if (!pv_calcule) {
    // Both old elements go before the build, so a failure leaves two null pointers rather than
    // out-of-date meshes. Pointers handed out earlier for this pair are dead from here on.
    pv_panneaux.reset();
    pv_patches.reset();
    // Other types skip the build but still get the flag set below: type 1, for example, returns
    // null with no error logged.
    if (affichageAvecPanneaux(f_type)) {
      try {
        affichageNoterEtape(this, p_etape);
        // Filled in locals and moved to the members once both are complete. If the patches throw
        // after the panels succeeded, the finished panels are dropped too, so the pair is never
        // half filled.
        auto panneaux = std::make_unique<t_elt3d_complexe>();
        panneaux->SetIdentificateur(p_etape);
        p_remplirPanneaux(*f_arbre_zones, *panneaux);
        if (f_type == 2 || f_type == 3) affichageLayer(*panneaux, 1);
        auto patches = std::make_unique<t_elt3d_complexe>();
        patches->SetIdentificateur(p_nomPatches);
        p_remplirPatches(*f_arbre_zones, *patches);
        pv_panneaux = std::move(panneaux);
        pv_patches = std::move(patches);
      } catch (const std::exception& e) {
        noterEchecAffichage(p_etape, e.what());
        // Leaves before the flag is set, so the next read builds again. Null therefore means
        // either a logged failure or a type without panels.
        return nullptr;
      }
    }
    pv_calcule = true;
  }
  return pv_panneaux.get();
}

t_elt3d_complexe* t_plan_de_coupe::maillage_panneaux() {
  return maillagePanneauxEtPatches(f_liste_panneaux_3d_calculee, f_maillage_panneaux, f_maillage_patchesInternes,
                                   "MaillagePanneaux", "MaillagePatchesInternes",
                                   zone_panneaux::Fill_elt3d_complexe_with_panneaux,
                                   zone_panneaux::Fill_elt3d_complexe_with_patchesInternes);
}

t_elt3d_complexe* t_plan_de_coupe::maillage_patchesInternes() {
  // Called for its effect, which is to fill the patches member under the shared flag. After a
  // failure that member is null, hence the test below.
  maillage_panneaux();
  // Applied on each read and for type 0 as well, whereas the panels get layer 1 for types 2 and 3
  // alone.
  if (f_maillage_patchesInternes) affichageLayer(*f_maillage_patchesInternes, 1);
  return f_maillage_patchesInternes.get();
}

// Has its own flag and members, so both meshings can be held side by side and a failure in one
// leaves the other in place.
t_elt3d_complexe* t_plan_de_coupe::maillage_panneaux_tri() {
  return maillagePanneauxEtPatches(f_liste_panneaux_3d_tri_calculee, f_maillage_panneaux_tri,
                                   f_maillage_patchesInternes_tri, "MaillagePanneauxTri", "MaillagePatchesInternesTri",
                                   zone_panneaux::Fill_elt3d_complexe_with_panneaux_tri,
                                   zone_panneaux::Fill_elt3d_complexe_with_patchesInternes_tri);
}

t_elt3d_complexe* t_plan_de_coupe::maillage_patchesInternes_tri() {
  maillage_panneaux_tri();
  if (f_maillage_patchesInternes_tri) affichageLayer(*f_maillage_patchesInternes_tri, 1);
  return f_maillage_patchesInternes_tri.get();
}

t_elt3d_complexe* t_plan_de_coupe::Maillage_AdditionalPanels() {
  if (!f_maillage_AdditionalPanels_calcule) {
    try {
      affichageNoterEtape(this, "MaillageAdditionalPanels");
      f_maillage_AdditionalPanels = zone_panneaux::Get_elt3d_complexe_AdditionalPanels(*f_arbre_zones);
    } catch (const std::exception& e) {
      // When the call throws, the assignment has not happened and the member may still hold an
      // earlier element, so it is dropped here.
      f_maillage_AdditionalPanels.reset();
      noterEchecAffichage("MaillageAdditionalPanels", e.what());
      return nullptr;
    }
    f_maillage_AdditionalPanels_calcule = true;
  }
  return f_maillage_AdditionalPanels.get();
}

// ---- Lines, refilled on every read

t_elt3d_complexe* t_plan_de_coupe::maillage_coutures() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_coutures, f_type == 1 ? "MaillageLattes" : "MaillageCoutures");
  m.f_estSelectionnable = false;
  zone_maillages::calculer_maillage_coutures(*f_arbre_zones, m, f_type);
  affichageLayer(m, f_type == 3 || f_type == 7 ? 1 : 0);
  // Recorded once the fill is done, but not tested here, since a read refills in any case.
  f_maillage_coutures_ok = true;
  return &m;
}

t_elt3d_complexe* t_plan_de_coupe::maillage_tapes() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_tapes, f_type == 1 ? "MaillageLattes" : "MaillageCoutures");
  m.f_estSelectionnable = false;
  // Needs both the option and a factor larger than 1e-5 in size. The absolute value lets negative
  // factors through, giving a vector against the normal: 0.3 and -0.3 both count, 0.000001 does
  // not.
  const bool eclater = f_EclatementTapes && std::fabs(f_FactEclatementTapes) > 1e-5f;
  t_vect3 vecteur{0, 0, 0};
  if (eclater) {
    t_contour_zone* contour = f_arbre_zones->contour();
    // Without a root contour the normal is taken as zero, so the fill is still told to explode the
    // tapes, but with a zero vector.
    const t_vect3 n = contour ? contour->Normale_Moyenne() : t_vect3{0, 0, 0};
    // One vector serves the whole plan: a mean normal of (0, 0, 1) and a factor of 0.3 give (0, 0,
    // 0.3).
    vecteur = {n[0] * f_FactEclatementTapes, n[1] * f_FactEclatementTapes, n[2] * f_FactEclatementTapes};
  }
  zone_maillages::calculer_maillage_tapes(*f_arbre_zones, m, f_type, eclater, vecteur);
  affichageLayer(m, f_type == 3 || f_type == 7 ? 1 : 0);
  f_maillage_tapes_ok = true;
  return &m;
}

t_elt3d_complexe* t_plan_de_coupe::maillage_courbesStringSail() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_courbesStringSail, "MaillageCourbes");
  zone_maillages::calculer_maillage_courbesStringSail(*f_arbre_zones, m, f_type);
  affichageLayer(m, f_type == 3 || f_type == 7 ? 1 : 0);
  f_maillage_courbesStringSail_ok = true;
  return &m;
}

t_elt3d_complexe* t_plan_de_coupe::Maillage_lattesAPlat() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_lattesAPlat, "MaillageLattesAPlat");
  zone_maillages::calculer_maillage_lattesAPlat(*f_arbre_zones, m, f_type);
  // Layer 0 whatever the plan type, unlike the seams, tapes and shape curves.
  affichageLayer(m, 0);
  f_maillage_lattesAPlat_ok = true;
  return &m;
}

t_elt3d_complexe* t_plan_de_coupe::maillage_couturesFilles() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_couturesFilles, "MaillageCouturesFilles");
  zone_maillages::calculer_maillage_couturesFilles(*f_arbre_zones, m, f_type);
  affichageLayer(m, 0);
  f_maillage_couturesFilles_ok = true;
  return &m;
}

t_elt3d_complexe* t_plan_de_coupe::maillage_outline() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_outline, "MaillageOutline");
  zone_maillages::calculer_maillage_outline(*f_arbre_zones, m);
  f_maillage_outline_ok = true;
  return &m;
}

t_elt3d_complexe* t_plan_de_coupe::maillage_normales() {
  t_elt3d_complexe& m = affichageElementVide(f_maillage_normales, nullptr);
  zone_maillages::calculer_maillage_normales(*f_arbre_zones, m);
  return &m;
}
