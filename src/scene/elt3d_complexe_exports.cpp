// The mesh lines of a scene tree gathered per element, as the 2D reports draw them.

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

// Walks a scene tree and gathers, for each wire element kept, its mesh lines as polygons with
// optional colours and flags. CollecterPolygonesMaillesElements recurses through plain groups and
// appends to the caller's lists; dansListe decides exclusions, a null list excluding nothing, and
// couleur24 packs the colours. The lists filled stay parallel, one entry per kept element.
bool dansListe(const TStringList* p_liste, const std::string& p_texte) {
  if (p_liste == nullptr) return false;
  for (const std::string& l : p_liste->Lines())
    if (SameText(l, p_texte)) return true;
  return false;
}

// Red takes the low byte: R=255, G=128, B=0 gives 0x0080FF.
TColor couleur24(const t_coulRGB& p_couleur) {
  return TColor(uint32_t(p_couleur.R) | uint32_t(p_couleur.G) << 8 | uint32_t(p_couleur.B) << 16);
}

}  // namespace

// The output lists are appended to, never cleared. A null colour or flag list means that data is
// not gathered.
void CollecterPolygonesMaillesElements(t_element3D* p_element,
                                       t_liste_liste_polygone_3d& p_listesPolygones,
                                       t_liste_liste_Color* p_listesCouleurs,
                                       const TStringList* p_genresExclus,
                                       const TStringList* p_identificateursExclus,
                                       TStringList& p_noms,
                                       t_liste_liste_Boolean* p_listesDrapeaux) {
  if (p_element == nullptr) return;
  // Only plain groups are entered: a group of another class is one object of its own.
  if (p_element->ClassName() == "t_elt3d_complexe") {
    auto* groupe = static_cast<t_elt3d_complexe*>(p_element);
    for (int32_t i = 0; i < groupe->NbEnfants(); ++i)
      CollecterPolygonesMaillesElements(groupe->Enfant(i), p_listesPolygones, p_listesCouleurs,
                                        p_genresExclus, p_identificateursExclus, p_noms,
                                        p_listesDrapeaux);
    return;
  }
  auto* maillage = dynamic_cast<t_3dFilaire*>(p_element);
  if (maillage == nullptr) return;
  // Exclusion comes before anything is appended, so an excluded element leaves no gap in the
  // parallel lists.
  if (dansListe(p_identificateursExclus, maillage->f_identificateur)) return;
  if (dansListe(p_genresExclus, maillage->f_genre)) return;

  auto polygones = std::make_unique<t_liste_polygone_3d>();
  std::unique_ptr<t_liste_Color> couleurs;
  if (p_listesCouleurs != nullptr) couleurs = std::make_unique<t_liste_Color>();
  std::unique_ptr<t_liste_Boolean> drapeaux;
  if (p_listesDrapeaux != nullptr) drapeaux = std::make_unique<t_liste_Boolean>();

  const t_Mat_entiers& mailles = maillage->Mailles();
  const t_liste_vect3& noeuds = maillage->f_Noeuds;
  const t_liste_Boolean& aDessiner = maillage->f_Mailles_a_dessiner;
  const t_vect3 decalage = maillage->DecalagePolygonesMailles();
  const bool decale = decalage != t_vect3{0, 0, 0};
  for (int32_t i = 0; i < mailles.Count(); ++i) {
    // A mesh beyond the end of the flag list counts as drawn: with 5 meshes and 3 flags, meshes 3
    // and 4 are kept.
    if (i < aDessiner.Count() && !aDessiner.GET_valeur(i)) continue;
    auto poly = std::make_unique<t_polygone_3d>();
    if (const t_liste_entiers* ligne = mailles.Items()[size_t(i)].get())
      for (int32_t n : ligne->Items()) {
        // Invalid node numbers are dropped: with 4 nodes, the row 0, 3, 4 gives two points.
        if (n < 0 || n >= noeuds.Count()) continue;
        const t_vect3& p = noeuds.Items()[size_t(n)];
        poly->ajouter(decale ? t_vect3{p[0] + decalage[0], p[1] + decalage[1], p[2] + decalage[2]}
                             : p);
      }
    // Added even without points, keeping one colour and one flag per polygon.
    polygones->ajouter(std::move(poly));
    if (couleurs) couleurs->ajouter(couleur24(maillage->f_couleur));
    if (drapeaux) drapeaux->ajouter(false);
  }

  // Ownership moves to the caller's lists, even when no polygon was kept, so indices still match
  // p_noms.
  p_listesPolygones.ajouter(std::move(polygones));
  if (p_listesCouleurs != nullptr) p_listesCouleurs->ajouter(std::move(couleurs));
  if (p_listesDrapeaux != nullptr) p_listesDrapeaux->ajouter(std::move(drapeaux));
  p_noms.Add(maillage->f_identificateur);
}
