// The renderer's reading of a sail: its meshes' lines, its root outline, its corners.

#include <algorithm>
#include <map>

#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "report/affichage_info.h"
#include "report/sail_view.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"

namespace {

// The vector's components 0, 1 and 2 become x, y and z unchanged, so the points stay in the frame
// the mesh or contour was stored in.
t_point3dVue pointVue(const t_vect3& v) { return {v[0], v[1], v[2]}; }

// Every line of an element's meshes; p_noms (may be empty) keeps only those elements.
void collecterLignes(t_element3D* p_element, const std::vector<std::string>& p_noms,
                     std::vector<t_ligneMaillage>& pv_lignes) {
  if (!p_element) return;
  t_liste_liste_polygone_3d polygones;
  t_liste_liste_Color couleurs;
  TStringList noms;
  // The three outputs run in parallel: entry i of the polygons, colours and names belongs to one
  // element. The loops below index them together, so none may be sorted or filtered alone.
  CollecterPolygonesMaillesElements(p_element, polygones, &couleurs, nullptr, nullptr, noms, nullptr);
  for (int32_t i = 0; i < polygones.Count(); ++i) {
    // An element beyond the end of the name list gets an empty name. It is kept when there is no
    // filter, but dropped by a filter such as Stripe.
    const std::string nom = i < noms.Count() ? noms[i] : std::string();
    if (!p_noms.empty() && std::find(p_noms.begin(), p_noms.end(), nom) == p_noms.end()) continue;
    const t_liste_polygone_3d* liste = polygones.get_element(i);
    const t_liste_Color* teintes = i < couleurs.Count() ? couleurs.GET_valeur(i) : nullptr;
    // A null list ends the loop before its first pass, so that element simply adds no line.
    for (int32_t j = 0; liste && j < liste->Count(); ++j) {
      const t_polygone_3d* polygone = liste->get_element(j);
      if (!polygone) continue;
      t_ligneMaillage ligne;
      ligne.nom = nom;
      // Colour j goes with polygon j of the same element; where the colour list is absent or too
      // short the line gets 0.
      ligne.couleur = teintes && j < teintes->Count() ? uint32_t(teintes->GET_valeur(j)) : 0;
      ligne.points.reserve(size_t(polygone->Count()));
      for (int32_t k = 0; k < polygone->Count(); ++k) ligne.points.push_back(pointVue(polygone->get_element(k)));
      pv_lignes.push_back(std::move(ligne));
    }
  }
}

// Depth-first search that stops at the first match. Both conditions must hold on the same node: a
// split parent with a checked child that is not split does not count. Null branches end the
// recursion.
bool contientZoneRefendueCochee(t_arbre_zones* p_zone) {
  if (!p_zone) return false;
  if (p_zone->ZoneRefendue() && p_zone->ZoneRefendueChecked()) return true;
  return contientZoneRefendueCochee(p_zone->branche_a()) || contientZoneRefendueCochee(p_zone->branche_b());
}

// Borrows the sail, which must outlive this object, and keeps collected layers for its own
// lifetime. A mesh rebuilt later is not seen by a source that has already read that layer, so a
// new drawing needs a new source.
class t_sourceVueVoileSk : public t_sourceVueVoile {
 public:
  explicit t_sourceVueVoileSk(t_VoileSk* p_voile) : f_voile(p_voile) {}

  // The returned pointer leads into the map. Later calls may add other layers without moving it,
  // because std::map keeps its elements in place; a container that relocates its elements would
  // break callers holding two layers at once.
  const std::vector<t_ligneMaillage>* LignesCalque(uint8_t p_genre) override {
    // Seam meshes are shared by several layers: each is collected once per drawing.
    auto trouve = f_cache.find(p_genre);
    // A layer without a mesh is stored too, so asking for it again does not repeat the lookup.
    if (trouve == f_cache.end()) trouve = f_cache.emplace(p_genre, collecter(p_genre)).first;
    // A mesh that exists but holds no lines gives a pointer to an empty vector; null is kept for a
    // layer with no mesh.
    return trouve->second.present ? &trouve->second.lignes : nullptr;
  }

  // Gives at most one outline. An explicit zone is used even when there is no cutting plan, since
  // the plan is consulted only for the root zone.
  std::vector<std::vector<t_point3dVue>> ContoursCadrage(t_arbre_zones* p_zone) override {
    std::vector<std::vector<t_point3dVue>> contours;
    t_plan_de_coupe* plan = f_voile ? f_voile->PlanDeCoupe() : nullptr;
    t_arbre_zones* zone = p_zone ? p_zone : (plan ? plan->arbre_zones() : nullptr);
    t_contour_zone* contour = zone ? zone->contour() : nullptr;
    if (!contour || !contour->f_polygone) return contours;
    std::vector<t_point3dVue> points;
    for (int32_t i = 0; i < contour->f_polygone->Count(); ++i) points.push_back(pointVue(contour->f_polygone->get_element(i)));
    contours.push_back(std::move(points));
    return contours;
  }

  // A patch index outside 0 to NbPatchesInternes() - 1, such as the -1 that means all patches in
  // the drawing context, gives an empty result.
  std::vector<std::vector<t_point3dVue>> ContoursPatchInterne(t_arbre_zones* p_zone, int32_t p_patch) override {
    std::vector<std::vector<t_point3dVue>> contours;
    t_plan_de_coupe* plan = f_voile ? f_voile->PlanDeCoupe() : nullptr;
    t_arbre_zones* zone = p_zone ? p_zone : (plan ? plan->arbre_zones() : nullptr);
    if (!zone || p_patch < 0 || p_patch >= zone->NbPatchesInternes()) return contours;
    for (int32_t j = 0; j < zone_panneaux::get_NbContourPatchInterne(*zone, p_patch); ++j) {
      const t_polygone_3d& contour = zone_panneaux::get_contour_patchInterne3D(*zone, p_patch, j);
      std::vector<t_point3dVue> points;
      for (int32_t i = 0; i < contour.Count(); ++i) points.push_back(pointVue(contour.get_element(i)));
      // Each contour stays a separate entry in index order: a patch with two contours gives two
      // point lists, never one joined outline.
      contours.push_back(std::move(points));
    }
    return contours;
  }

  std::vector<t_point2dVue> ContourPanneauAdditionnel(t_arbre_zones* p_zone, int32_t p_panneau) override {
    std::vector<t_point2dVue> contour;
    // The default root comes from the patch plan here, whereas the two contour methods above take
    // it from the cutting plan.
    t_plan_de_coupe* plan = f_voile ? f_voile->PlanDePatches() : nullptr;
    t_arbre_zones* zone = p_zone ? p_zone : (plan ? plan->arbre_zones() : nullptr);
    t_additionalPanelList* liste = zone ? zone->AdditionalPanelList() : nullptr;
    t_additionalPanel* panneau = liste && p_panneau < liste->Count() ? liste->get_element(p_panneau) : nullptr;
    if (!panneau) return contour;
    const t_polygone_2d& poly = panneau->PolyContour();
    for (int32_t i = 0; i < poly.Count(); ++i) contour.push_back({poly.get_element(i)[0], poly.get_element(i)[1]});
    return contour;
  }

  // On false, pv_triangle is left as the caller passed it.
  bool Triangle(t_triangle& pv_triangle) override {
    if (!f_voile || !f_voile->skeleton()) return false;
    pv_triangle = f_voile->skeleton()->GetTriangle();
    return true;
  }

  bool ContientZonesPlates() override {
    t_plan_de_coupe* plan = f_voile ? f_voile->PlanDeCoupe() : nullptr;
    t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr;
    // The root's mode is tested first, so the tree is walked only when that mode is on.
    return racine && racine->ModeZoneRefendueEnabled() && contientZoneRefendueCochee(racine);
  }

  bool PlacementInverse(t_mat44& pv_matrice) override {
    if (!f_voile) return false;
    // The position matrix is inverted because callers need the way from world to sail; a false
    // from the inversion is passed on as no placement.
    return InverserMatrice44(f_voile->GetPositionMaillage3dSansReCalcul(), pv_matrice);
  }

 private:
  struct t_maillageCollecte {
    bool present = false;
    std::vector<t_ligneMaillage> lignes;
  };

  // Each case checks the object that owns its mesh before asking for it. A missing owner, a null
  // mesh or an unlisted layer leaves present false, which LignesCalque turns into null.
  t_maillageCollecte collecter(uint8_t p_genre) {
    t_maillageCollecte m;
    if (!f_voile) return m;
    t_skeleton* squelette = f_voile->skeleton();
    // One element that exists is enough to mark the layer present, even if the name filter then
    // rejects all its lines.
    auto ajouter = [&](t_element3D* p_element, const std::vector<std::string>& p_noms = {}) {
      if (!p_element) return;
      m.present = true;
      collecterLignes(p_element, p_noms, m.lignes);
    };
    switch (p_genre) {
      case GA_SailOutline:
        if (f_voile->PlanDeCoupe()) ajouter(f_voile->PlanDeCoupe()->maillage_outline());
        break;
      case GA_Axis: ajouter(f_voile->Maillage_axe()); break;
      case GA_Triangle:
        if (squelette) ajouter(&squelette->Maillage_triangle());
        break;
      case GA_Skeleton:
        if (squelette) ajouter(&squelette->Maillage_Squelette());
        break;
      case GA_Mould:
        if (f_voile->surfaceMoule()) ajouter(f_voile->surfaceMoule()->GetMaillage3D());
        break;
      case GA_Mast:
        if (f_voile->fourreau()) ajouter(f_voile->fourreau()->Maillage_mast());
        break;
      case GA_Seams:
        if (f_voile->PlanDeCoupe()) ajouter(f_voile->PlanDeCoupe()->maillage_coutures());
        break;
      case GA_ZoneSeams:
        if (f_voile->PlanDeCoupe()) ajouter(f_voile->PlanDeCoupe()->maillage_couturesFilles());
        break;
      // Joins two plans into one layer, and either alone is enough. Names are compared whole and
      // with case, so Batten does not cover BattenAnc and both must be listed.
      case GA_Details:
        if (f_voile->PlanDeLattes()) ajouter(f_voile->PlanDeLattes()->maillage_coutures(), {"Slide", "BattenAnc", "Batten"});
        if (f_voile->PlanHabillage()) ajouter(f_voile->PlanHabillage()->maillage_coutures(), {"Stripe"});
        break;
      case GA_Yarns:
        if (f_voile->PlanFibres()) ajouter(f_voile->PlanFibres()->maillage_coutures());
        break;
      case GA_MouldOutline:
        if (squelette) ajouter(&squelette->contour().Maillage_contour());
        break;
      default: break;
    }
    return m;
  }

  t_VoileSk* f_voile;
  std::map<uint8_t, t_maillageCollecte> f_cache;
};

}  // namespace

// A null sail is accepted: layers then come back null, Triangle and PlacementInverse return false,
// and contours are found only for an explicit zone.
std::unique_ptr<t_sourceVueVoile> CreerSourceVueVoile(t_VoileSk* p_voile) {
  return std::make_unique<t_sourceVueVoileSk>(p_voile);
}
