// Which zone and which panel hold a point, and the outline points that place the panels.

#include <cmath>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/fibres/ke_fibres_listes.h"
#include "sail/panels/panneaux_travail.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/script_decoupe.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace panneaux;

namespace {

// State carried by one recursive search. The point u is in the coordinates of plan, so the contour
// of each visited zone is projected onto that same plane before the inside test. Whoever starts
// the search must set plan first.
struct t_rechercheZone {
  t_contour_zone* plan = nullptr;  // the reference plane of the zone asked
  t_vect2 u{};
  bool selectFinale = false;
  std::vector<std::string>* listeIdent = nullptr;
  std::vector<t_arbre_zones*>* listeZones = nullptr;
  std::string reponse;
};

// The three lists are read without a null test, so a zone must own them before it is searched.
bool PorteDesElements(const t_arbre_zones& Z) {
  return Z.f_donneesCoutures.f_scriptDecoupe->Count() > 0 || Z.f_donneesCoutures.f_coutures->Count() > 0 ||
         Z.f_donneesFibres.f_ListeScriptStringSail->Count() > 0;
}

// A zone without a contour polygon ends its branch: neither its halves nor its layers are visited.
bool RechercherZoneContenantPoint(t_arbre_zones* Z, t_rechercheZone& R) {
  if (!Z || !Z->f_donneesContour.f_contour_zone || !Z->f_donneesContour.f_contour_zone->f_polygone) return false;
  const auto projete = R.plan->Projeter_Poly3d_Sur_PlanRef(*Z->f_donneesContour.f_contour_zone->f_polygone);
  bool trouve = false;
  if (projete && projete->est_interieur(R.u)) {
    // Written before the zone is accepted, so a deeper zone holding the point overwrites its
    // parent's identifier, and an answer can remain even when the search reports false.
    R.reponse = Z->f_identificateurZone;
    // When a final zone is asked for, an undivided zone that carries nothing does not count as
    // found, though the point lies inside it.
    trouve = !R.selectFinale || Z->f_couture_fille || PorteDesElements(*Z);
    if (R.listeIdent &&
        (PorteDesElements(*Z) || (!Z->f_alias_utilisateur.empty() && !Z->f_couture_fille))) {
      R.listeIdent->push_back(Z->f_identificateurZone);
      if (R.listeZones) R.listeZones->push_back(Z);
    }
  }
  const bool avecListe = R.listeIdent != nullptr;
  // Without a list, a miss prunes the whole branch. With a list the descent goes on even below a
  // zone that does not hold the point, because its children are tested on their own.
  if ((!trouve && !avecListe) || !R.selectFinale) return trouve;
  if (Z->f_couture_fille) {
    bool rapport = RechercherZoneContenantPoint(Z->branche_a(), R);
    // Without a list the first success stops the search, in the order half a, half b, layers. With
    // a list all are visited and rapport keeps only the last result.
    if (!rapport || avecListe) rapport = RechercherZoneContenantPoint(Z->branche_b(), R);
    for (int32_t i = 0; i < Z->Layers()->Count() && (!rapport || avecListe); ++i)
      rapport = RechercherZoneContenantPoint(Z->Layers()->get_element(i), R);
    return rapport;
  }
  // Layers of an undivided zone are visited only to fill the list; their results do not change
  // what this zone returns.
  if (avecListe)
    for (int32_t i = 0; i < Z->Layers()->Count(); ++i) RechercherZoneContenantPoint(Z->Layers()->get_element(i), R);
  return trouve;
}

}  // namespace

std::string zone_panneaux::Get_Ident_Zone(t_arbre_zones& p_zone, const t_vect2& p_u, bool p_selectFinalChildZone,
                                          bool p_startFromTopIfNotFound, std::vector<std::string>* p_listeIdent,
                                          std::vector<t_arbre_zones*>* p_listeZones) {
  t_rechercheZone R;
  R.plan = p_zone.contour();
  R.u = p_u;
  R.selectFinale = p_selectFinalChildZone;
  R.listeIdent = p_listeIdent;
  R.listeZones = p_listeIdent ? p_listeZones : nullptr;
  bool trouve = false;
  // The first pass searches only the two halves, not p_zone itself. It is skipped when a list is
  // wanted, since the list is filled by the pass from the top of the tree.
  if (p_zone.f_couture_fille && !p_listeIdent) {
    trouve = RechercherZoneContenantPoint(p_zone.branche_a(), R);
    if (!trouve) trouve = RechercherZoneContenantPoint(p_zone.branche_b(), R);
  }
  // With a list this is the only pass, so the list stays empty unless both flags are set and the
  // zone has a parent tree. The projection plane is still that of p_zone.
  if ((!trouve || p_listeIdent) && p_selectFinalChildZone && p_startFromTopIfNotFound && p_zone.f_parent &&
      p_zone.f_parent->arbre_zones())
    RechercherZoneContenantPoint(p_zone.f_parent->arbre_zones(), R);
  return R.reponse;
}

// Returns -1 for a divided zone or a point outside the panels. Panels are tried from last to
// first, so where two contours overlap the higher index wins. With p_arbreProjection the point is
// read in that zone's plane and the 3D contours are projected there.
int32_t zone_panneaux::Get_Id_Panneau(t_arbre_zones& p_zone, const t_vect2& p_u, t_arbre_zones* p_arbreProjection) {
  if (p_zone.f_couture_fille) return -1;
  for (int32_t p = zone_panneaux::NbPanneaux(p_zone) - 1; p >= 0; --p) {
    if (p_arbreProjection) {
      const auto projete =
          p_arbreProjection->contour()->Projeter_Poly3d_Sur_PlanRef(zone_panneaux::get_contour_interne3D(p_zone, p));
      if (projete && projete->est_interieur(p_u)) return p;
    } else if (zone_panneaux::get_contour_interne(p_zone, p).est_interieur(p_u)) {
      return p;
    }
  }
  return -1;
}

namespace {

int32_t IndicePointReference(t_arbre_zones& Z, int32_t& pv_indice, const t_vect2& p_point, bool p_regleBloc) {
  // A negative index means not yet computed. pv_indice refers to the zone's own field, so the
  // nearest-point search is done once.
  if (pv_indice >= 0) return pv_indice;
  t_contour_zone& C = *Z.contour();
  const t_polygone_2d& Cp = *C.Get_polygone_projete();
  if (p_regleBloc && zone_panneaux::Get_TypeDelimitationPanneau(Z) == 2 && Z.NbCoutures() > 0 && Z.parent() &&
      Z.parent()->arbre_zones()) {
    t_arbre_zones *parent = nullptr, *layer = nullptr;
    Z.parent()->arbre_zones()->rechercher_parent_arbre(&Z, parent, layer);
    // The layer found takes precedence over the parent; the seam dividing that carrier becomes the
    // reference.
    t_arbre_zones* porteur = layer ? layer : parent;
    t_couture* reference = porteur ? porteur->f_couture_fille.get() : nullptr;
    if (reference && reference->polygone3d().Count() >= 2) {
      const t_polygone_3d& r3 = reference->polygone3d();
      const t_vect2 P = C.Projeter_Point3d_Sur_PlanRef(r3.PointaRel(0.5f, r3.longueur_dev(), false));
      const t_polygone_2d& s2 = Z.get_couture(0)->polygone2d_projection();
      // The stored point stays the choice if the zone's first seam is too short, its middle
      // coincides with P, or the line misses the outline.
      t_vect2 choisi = p_point;
      if (s2.Count() >= 2) {
        const t_vect2 Q = s2.PointaRel(0.5f, s2.longueur_dev(), false);
        t_vect2 d = Moins(Q, P);
        const float l = std::sqrt(Scalaire(d, d));
        if (l > 0) {
          d = Fois(d, 1 / l);
          t_res_idpoly res;
          IntersectionDroitePolyDeuxExtremes(Cp, P, d, res);
          // Takes the crossing farther along d, the direction from the reference seam to the
          // zone's first seam. With d = (1, 0) and crossings at x = -2 and x = 5, the one at 5 is
          // kept.
          if (res.nombre >= 2) choisi = Scalaire(Moins(res.point[1], res.point[0]), d) >= 0 ? res.point[1] : res.point[0];
          else if (res.nombre == 1) choisi = res.point[0];
        }
      }
      // Returned without filling pv_indice, so the next call works it out again from the seams as
      // they then stand.
      return Cp.Rechercher_indice_point_le_plus_proche(choisi, true);
    }
  }
  pv_indice = Cp.Rechercher_indice_point_le_plus_proche(p_point, true);
  return pv_indice;
}

}  // namespace

int32_t zone_panneaux::Get_IndicePointReferencePanneauPourPose2(t_arbre_zones& p_zone) {
  return IndicePointReference(
      p_zone, p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2,
      p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2, /*p_regleBloc=*/true);
}

// Same search as for the pose reference, but with its own stored point and index, so the two
// results are kept apart.
int32_t zone_panneaux::Get_IndicePointReferenceDroitFilPanneauPourPose(t_arbre_zones& p_zone) {
  return IndicePointReference(
      p_zone, p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose,
      p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose,
      /*p_regleBloc=*/true);
}
