// Lists and totals gathered over a zone tree for the sail element, the reports and the
// seam and fibre layers: zone seams, final seams, reefs, slides, seams with darts, counts
// by kind, zone-seam ends on the luff, seam and fibre totals, flat panels; and the node's
// accessors for callers outside its header.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// The height in the sail of the middle of a seam's projected ends (0 when it has none).
float requetesHauteurMilieu(t_couture& p_couture) {
  // The first and last points alone count, whatever the shape between them: ends at heights 2 and
  // 3 give 2.5.
  const t_polygone_2d& P = p_couture.polygone2d_projection();
  return P.Count() > 0 ? (P.Items().front()[1] + P.Items().back()[1]) / 2 : 0.0f;
}

}  // namespace

// Visits the zone before its descendants: branch a with its whole subtree, then branch b, then the
// layers in index order. Lists filled through this walk come out in that order.
void zone_requetes::Parcourir(const t_arbre_zones& p_zone, const std::function<void(const t_arbre_zones&)>& p_faire) {
  p_faire(p_zone);
  for (const t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) Parcourir(*branche, p_faire);
  if (p_zone.Layers())
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i) Parcourir(*p_zone.Layers()->get_element(i), p_faire);
}

// A seam counts once the cut is complete, with both branches present. The list is appended to, not
// cleared, and its pointers stay owned by the zones.
void zone_requetes::RemplirListZoneSeams(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeZoneSeams) {
  zone_requetes::Parcourir(p_zone, [&](const t_arbre_zones& z) {
    if (z.f_couture_fille && z.f_branche_a && z.f_branche_b) p_listeZoneSeams.push_back(z.f_couture_fille.get());
  });
}

void zone_requetes::RemplirListFinalSeams(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeSeams) {
  zone_requetes::Parcourir(p_zone, [&](const t_arbre_zones& z) {
    // There is no test on the branches: a zone that is cut still contributes the seams left in its
    // own list.
    if (!z.f_donneesCoutures.f_coutures) return;
    for (int32_t i = 0; i < z.f_donneesCoutures.f_coutures->Count(); ++i)
      p_listeSeams.push_back(z.f_donneesCoutures.f_coutures->get_element(i));
  });
}

// Looks at the seams of this zone without going down the tree. New reefs are appended, but the
// sort covers the whole list, entries already there included.
void zone_requetes::RemplirReefList(const t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeReef,
                                    bool p_listeTrieeBottomToTop) {
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
    if (t_couture* c = p_zone.get_couture(i); c->TypeCouture() == H_Ris) p_listeReef.push_back(c);
  if (!p_listeTrieeBottomToTop) return;
  std::vector<std::pair<float, t_couture*>> hauteurs;
  hauteurs.reserve(p_listeReef.size());
  // Each height is computed once, before sorting, instead of at each comparison. A null entry
  // brought by the caller counts as height 0.
  for (t_couture* c : p_listeReef) hauteurs.emplace_back(c ? requetesHauteurMilieu(*c) : 0.0f, c);
  // The stable sort leaves reefs of equal height in the order in which they were found.
  std::stable_sort(hauteurs.begin(), hauteurs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < hauteurs.size(); ++k) p_listeReef[k] = hauteurs[k].second;
}

void zone_requetes::RemplirListeSlideOnEdge(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeSlide,
                                            int32_t p_edge) {
  // Position, in the list of corner indices, of the corner where each edge starts: edge 0 runs
  // from entry 2 to entry 3, edge 3 from entry 0 to entry 1.
  static constexpr int32_t kCoinDebutBord[4] = {2, 1, 3, 0};
  if (p_edge < 0 || p_edge > 3) return;
  t_contour_zone* ct = p_zone.contour();
  const t_liste_indice* coins = ct ? ct->indices_coins() : nullptr;
  const int32_t k = kCoinDebutBord[p_edge];
  // Both ends of the edge must exist: edge 2 starts at entry 3 and so needs five entries, the
  // fifth closing the outline.
  if (!coins || coins->Count() < k + 2) return;
  const int32_t debut = coins->get_valeur(k), fin = coins->get_valeur(k + 1);
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture* c = p_zone.get_couture(i);
    // The end is excluded so that a slide starting exactly on a corner is not listed for two
    // consecutive edges: with 10 and 25, indices 10 to 24 are taken.
    if (c->TypeCouture() == H_Slide && c->f_ip1 >= debut && c->f_ip1 < fin) p_listeSlide.push_back(c);
  }
}

// p_typeElem is a set of kinds, so one call can count several together. The result n bounds the
// ids that RetourneElem accepts for the same set, 0 to n - 1.
int32_t zone_requetes::RetourneNbElems(const t_arbre_zones& p_zone, uint16_t p_typeElem) {
  int32_t n = 0;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
    if (DansSetTypeCouture(p_typeElem, p_zone.get_couture(i)->TypeCouture())) ++n;
  return n;
}

// p_idElem is a rank among the seams of the wanted kinds, not an index in the zone. For slide,
// reef, slide, asking for slide 1 returns the third seam; a negative or too large rank returns
// null.
t_couture* zone_requetes::RetourneElem(const t_arbre_zones& p_zone, int32_t p_idElem, uint16_t p_typeElem) {
  int32_t n = 0;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture* c = p_zone.get_couture(i);
    if (!DansSetTypeCouture(p_typeElem, c->TypeCouture())) continue;
    if (n == p_idElem) return c;
    ++n;
  }
  return nullptr;
}

float zone_requetes::GetTotalSeamLength(t_arbre_zones& p_zone, bool p_seams, bool p_zoneseams, bool p_recurse) {
  float total = 0;
  if (p_seams)
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) total += p_zone.get_couture(i)->polygone3d().longueur_dev();
  // The zone seam is counted on the zone that holds it, once, rather than on each of its two
  // branches.
  if (p_zoneseams && p_zone.f_couture_fille) total += p_zone.f_couture_fille->polygone3d().longueur_dev();
  if (!p_recurse) return total;
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) total += zone_requetes::GetTotalSeamLength(*branche, p_seams, p_zoneseams, true);
  if (p_zone.f_layers)
    for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
      total += zone_requetes::GetTotalSeamLength(*p_zone.f_layers->get_element(i), p_seams, p_zoneseams, true);
  return total;
}

// A null p_poly3dLuff marks the outermost call, which builds the luff itself; the recursive calls
// receive it and skip that part. Layers are not visited.
int32_t zone_requetes::RetourneNbZoneSeamsOnLuff(t_arbre_zones& p_zone, t_liste_reels* p_listePosOnLuff,
                                                 const t_polygone_3d* p_poly3dLuff) {
  std::unique_ptr<t_polygone_3d> guindantPropre;
  const bool appelHaut = p_poly3dLuff == nullptr;
  if (appelHaut) {
    t_voile_zones* voile = VoileDeZone(p_zone);
    t_plan_zones* lattes = voile ? voile->PlanDeLattes() : nullptr;
    t_arbre_zones* racine = lattes ? lattes->arbre_zones() : nullptr;
    t_polygone_3d* modifie = racine ? zone_modifs_contour::Get_Polygone_Contour_modifie(*racine) : nullptr;
    // A null sail leaves modifie null as well, so the first test protects the skeleton access that
    // follows.
    if (!modifie || modifie->Count() < 2 || !voile->skeleton()) return 0;
    const t_triangle T = voile->skeleton()->GetTriangle();
    // The fragment runs from drisse to amure, which fixes the origin of the lengths measured
    // below. The local pointer owns it for the whole recursion.
    guindantPropre = modifie->fragmentPoint(T.drisse, T.amure);
    if (!guindantPropre || guindantPropre->Count() < 2) return 0;
    p_poly3dLuff = guindantPropre.get();
  }
  int32_t n = 0;
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    const t_polygone_3d& P = p_zone.f_couture_fille->polygone3d();
    if (P.Count() > 0) {
      // One hundredth of the seam's chord: a seam with a chord of 5 may end up to 0.05 from the
      // luff.
      const float tolerance = P.longueur_corde() / 100;
      // Both ends are tested, so one seam can add two to the count and two positions to the list.
      for (const t_vect3& extremite : {P.premier(), P.dernier()}) {
        if (p_poly3dLuff->calculerDistanceMinPtPoly(extremite, false) > tolerance) continue;
        ++n;
        if (p_listePosOnLuff) p_listePosOnLuff->Ajouter(p_poly3dLuff->Longueur_Dev_jusqua_Point(extremite));
      }
    }
    n += zone_requetes::RetourneNbZoneSeamsOnLuff(*p_zone.f_branche_a, p_listePosOnLuff, p_poly3dLuff);
    n += zone_requetes::RetourneNbZoneSeamsOnLuff(*p_zone.f_branche_b, p_listePosOnLuff, p_poly3dLuff);
  }
  // Done once, after the recursion. Lengths from drisse become lengths from amure, then are
  // sorted: on a luff of 10, positions 2 and 7 become 8 and 3, returned as 3, 8. Values present
  // before the call would be flipped too, so the list should come in empty.
  if (appelHaut && p_listePosOnLuff) {
    const float L = p_poly3dLuff->longueur_dev();
    p_listePosOnLuff->EditValues([&](std::vector<float>& valeurs) {
      for (float& p : valeurs) p = L - p;
      std::sort(valeurs.begin(), valeurs.end());
    });

  }
  return n;
}

t_contour_zone* zone_requetes::contour(t_arbre_zones& p_zone) { return p_zone.contour(); }

int32_t zone_requetes::NbCoutures(const t_arbre_zones& p_zone) { return p_zone.NbCoutures(); }

t_couture* zone_requetes::get_couture(const t_arbre_zones& p_zone, int32_t i_couture) {
  return p_zone.get_couture(i_couture);
}

T_ScriptDecoupe* zone_requetes::scriptDecoupe(const t_arbre_zones& p_zone) { return p_zone.scriptDecoupe(); }

t_liste_ScriptStringSail* zone_requetes::ListeScriptStringSail(const t_arbre_zones& p_zone) {
  return p_zone.ListeScriptStringSail();
}

// Handed out by reference rather than copied: the caller sees later changes and must not keep it
// longer than the zone.
const t_donneesCouturesZone& zone_requetes::DonneesCoutures(const t_arbre_zones& p_zone) {
  return p_zone.f_donneesCoutures;
}

const t_donneesPanneauxZone& zone_requetes::DonneesPanneaux(const t_arbre_zones& p_zone) {
  return p_zone.f_donneesPanneaux;
}

const t_reglagesZone& zone_requetes::Reglages(const t_arbre_zones& p_zone) { return p_zone.f_reglages; }

t_zone_geodesique& zone_requetes::GeodesicZone(t_arbre_zones& p_zone) { return p_zone; }
