// Lists and totals gathered over a zone tree for the sail element, the reports and the
// seam and fibre layers: zone seams, final seams, reefs, slides, seams with darts, counts
// by kind, zone-seam ends on the luff, seam and fibre totals, flat panels.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/fibre_mix.h"
#include "sail/fibres/ke_fibres_listes.h"
#include "sail/fibres/rw_StringSail.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Zone, branch A, branch B, then the layers in order.
template <class F>
void requetesParcourir(const t_arbre_zones& p_zone, const F& p_faire) {
  p_faire(p_zone);
  for (const t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) requetesParcourir(*branche, p_faire);
  if (p_zone.Layers())
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i) requetesParcourir(*p_zone.Layers()->get_element(i), p_faire);
}

// The height in the sail of the middle of a seam's projected ends (0 when it has none).
float requetesHauteurMilieu(t_couture& p_couture) {
  const t_polygone_2d& P = p_couture.polygone2d_projection();
  // Only the first and last points count: ends at heights 2.0 and 2.4 give 2.2, whatever the seam
  // does in between.
  return P.Count() > 0 ? (P.Items().front()[1] + P.Items().back()[1]) / 2 : 0.0f;
}

}  // namespace

// A zone seam is listed only when both branches exist. The pointers are appended and remain owned
// by their zones, so they must not outlive them.
void t_arbre_zones::RemplirListZoneSeams(std::vector<t_couture*>& p_listeZoneSeams) const {
  requetesParcourir(*this, [&](const t_arbre_zones& z) {
    if (z.f_couture_fille && z.f_branche_a && z.f_branche_b) p_listeZoneSeams.push_back(z.f_couture_fille.get());
  });
}

// Seams are appended zone by zone in the walk's order, without clearing what the caller's list
// already holds.
void t_arbre_zones::RemplirListFinalSeams(std::vector<t_couture*>& p_listeSeams) const {
  requetesParcourir(*this, [&](const t_arbre_zones& z) {
    if (!z.f_donneesCoutures.f_coutures) return;
    for (int32_t i = 0; i < z.f_donneesCoutures.f_coutures->Count(); ++i)
      p_listeSeams.push_back(z.f_donneesCoutures.f_coutures->get_element(i));
  });
}

// Only this zone's own reefs are gathered; branches and layers are not visited.
void t_arbre_zones::RemplirReefList(std::vector<t_couture*>& p_listeReef, bool p_listeTrieeBottomToTop) const {
  for (int32_t i = 0; i < NbCoutures(); ++i)
    if (t_couture* c = get_couture(i); c->TypeCouture() == H_Ris) p_listeReef.push_back(c);
  if (!p_listeTrieeBottomToTop) return;
  std::vector<std::pair<float, t_couture*>> hauteurs;
  hauteurs.reserve(p_listeReef.size());
  // Each height is computed once, ahead of the sort, instead of at every comparison. The whole
  // list is sorted, including entries the caller had put there before, and a null entry counts as
  // height 0.
  for (t_couture* c : p_listeReef) hauteurs.emplace_back(c ? requetesHauteurMilieu(*c) : 0.0f, c);
  // A stable sort keeps reefs of equal height in their listed order.
  std::stable_sort(hauteurs.begin(), hauteurs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < hauteurs.size(); ++k) p_listeReef[k] = hauteurs[k].second;
}

void t_arbre_zones::RemplirListeSlideOnEdge(std::vector<t_couture*>& p_listeSlide, int32_t p_edge) {
  // Maps an edge number to the rank of the corner where that edge starts; edge 0, for example,
  // runs from corner 2 to corner 3.
  static constexpr int32_t kCoinDebutBord[4] = {2, 1, 3, 0};
  if (p_edge < 0 || p_edge > 3) return;
  t_contour_zone* ct = contour();
  const t_liste_indice* coins = ct ? ct->indices_coins() : nullptr;
  const int32_t k = kCoinDebutBord[p_edge];
  // Both ends of the edge are needed. Edge 2 starts at rank 3, so it requires at least five corner
  // indices.
  if (!coins || coins->Count() < k + 2) return;
  const int32_t debut = coins->get_valeur(k), fin = coins->get_valeur(k + 1);
  for (int32_t i = 0; i < NbCoutures(); ++i) {
    t_couture* c = get_couture(i);
    // The range excludes its end, so a slide starting exactly on a corner belongs to one edge
    // only. With corner indices 0, 10, 25, 40, 55, edge 1 takes slides whose f_ip1 lies from 10 to
    // 24.
    if (c->TypeCouture() == H_Slide && c->f_ip1 >= debut && c->f_ip1 < fin) p_listeSlide.push_back(c);
  }
}

// The output lists run in parallel: entry k of each describes the same seam, provided they had
// equal lengths on entry. The last two lists are optional and may be null.
void t_arbre_zones::RemplirListCouturesAvecPince(std::vector<t_couture*>& p_listeCoutures,
                                                 std::vector<t_Spline*>& p_listeSpinePinces,
                                                 std::vector<t_Spline*>* p_listeSpinePincesAv,
                                                 std::vector<t_Spline*>* p_listeSpinePincesAp) {
  // A split zone adds nothing, and its branches are not visited either.
  if (f_ZoneRefendue) return;
  for (int32_t i = 0; i < NbCoutures(); ++i) {
    p_listeCoutures.push_back(get_couture(i));
    p_listeSpinePinces.push_back(zone_panneaux::get_SplinePince(*this, i));
    if (p_listeSpinePincesAv) p_listeSpinePincesAv->push_back(zone_panneaux::get_SplinePinceAvant(*this, i));
    if (p_listeSpinePincesAp) p_listeSpinePincesAp->push_back(zone_panneaux::get_SplinePinceApres(*this, i));
  }
  if (f_couture_fille && f_branche_a && f_branche_b) {
    p_listeCoutures.push_back(f_couture_fille.get());
    p_listeSpinePinces.push_back(zone_panneaux::Get_SplinePinceCoutureFille(*this));
    // The zone seam has no separate spline before and after, so a null entry keeps these lists
    // aligned with p_listeCoutures.
    if (p_listeSpinePincesAv) p_listeSpinePincesAv->push_back(nullptr);
    if (p_listeSpinePincesAp) p_listeSpinePincesAp->push_back(nullptr);
    f_branche_a->RemplirListCouturesAvecPince(p_listeCoutures, p_listeSpinePinces, p_listeSpinePincesAv,
                                              p_listeSpinePincesAp);
    f_branche_b->RemplirListCouturesAvecPince(p_listeCoutures, p_listeSpinePinces, p_listeSpinePincesAv,
                                              p_listeSpinePincesAp);
  }
}

// Counts this zone's own seams whose type is in the set; p_typeElem can hold several types at
// once.
int32_t t_arbre_zones::RetourneNbElems(uint16_t p_typeElem) const {
  int32_t n = 0;
  for (int32_t i = 0; i < NbCoutures(); ++i)
    if (DansSetTypeCouture(p_typeElem, get_couture(i)->TypeCouture())) ++n;
  return n;
}

// p_idElem is a rank from 0 among the matching seams, not an index into all of them. With a slide,
// a reef and a slide, and a set holding only slides, rank 1 returns the third seam. A negative
// rank, or one not below RetourneNbElems for the same set, gives null.
t_couture* t_arbre_zones::RetourneElem(int32_t p_idElem, uint16_t p_typeElem) const {
  int32_t n = 0;
  for (int32_t i = 0; i < NbCoutures(); ++i) {
    t_couture* c = get_couture(i);
    if (!DansSetTypeCouture(p_typeElem, c->TypeCouture())) continue;
    if (n == p_idElem) return c;
    ++n;
  }
  return nullptr;
}

// Without p_recurse only this zone counts; with it, the same two choices apply to all branches and
// layers below.
float t_arbre_zones::GetTotalSeamLength(bool p_seams, bool p_zoneseams, bool p_recurse) {
  float total = 0;
  if (p_seams)
    for (int32_t i = 0; i < NbCoutures(); ++i) total += get_couture(i)->polygone3d().longueur_dev();
  if (p_zoneseams && f_couture_fille) total += f_couture_fille->polygone3d().longueur_dev();
  if (!p_recurse) return total;
  for (t_arbre_zones* branche : {branche_a(), branche_b()})
    if (branche) total += branche->GetTotalSeamLength(p_seams, p_zoneseams, true);
  if (f_layers)
    for (int32_t i = 0; i < f_layers->Count(); ++i)
      total += f_layers->get_element(i)->GetTotalSeamLength(p_seams, p_zoneseams, true);
  return total;
}

void t_arbre_zones::FillListePanneauxRecurse(std::vector<std::unique_ptr<t_ImageBase>>& p_listePanneaux) {
  // Panels come from the zones at the ends of the branches. A zone with even one branch only
  // passes the call on, so its own panels are not added on top of theirs.
  if (f_branche_a || f_branche_b) {
    if (f_branche_a) f_branche_a->FillListePanneauxRecurse(p_listePanneaux);
    if (f_branche_b) f_branche_b->FillListePanneauxRecurse(p_listePanneaux);
    return;
  }
  for (int32_t i = 0; i < zone_panneaux::NbPanneaux(*this); ++i) {
    t_optionsPanneauDeveloppe options;
    options.p_indicePanneau = i;
    options.p_suiviExtremitesCoutures = true;
    options.p_avecRecouvrementCouture = false;
    options.p_avecOurlets = false;
    options.p_AddElementsInternes = false;
    options.p_seuilAngleRechercheExtCoutures = 0.0349f;
    options.p_ForceInterSectionElemInterneContour = false;
    options.p_avecLissagePince = true;
    // A panel that cannot be developed comes back null and is left out, so the list may be shorter
    // than NbPanneaux and its positions need not match panel indices.
    if (auto panneau = zone_panneaux::PanneauDeveloppe(*this, options, nullptr, nullptr))
      p_listePanneaux.push_back(std::move(panneau));
  }
}

// A null p_poly3dLuff marks the outermost call, which builds the luff line itself; recursive calls
// receive that line, so it is built once for the whole tree.
int32_t t_arbre_zones::RetourneNbZoneSeamsOnLuff(t_liste_reels* p_listePosOnLuff, const t_polygone_3d* p_poly3dLuff) {
  std::unique_ptr<t_polygone_3d> guindantPropre;
  const bool appelHaut = p_poly3dLuff == nullptr;
  if (appelHaut) {
    t_VoileSk* voile = f_parent ? f_parent->parent() : nullptr;
    t_plan_de_coupe* lattes = voile ? voile->PlanDeLattes() : nullptr;
    t_arbre_zones* racine = lattes ? lattes->arbre_zones() : nullptr;
    t_polygone_3d* modifie = racine ? racine->Get_Polygone_Contour_modifie() : nullptr;
    // Any missing link on the way to the luff line gives 0, with the position list unchanged.
    if (!modifie || modifie->Count() < 2 || !voile->skeleton()) return 0;
    const t_triangle T = voile->skeleton()->GetTriangle();
    // guindantPropre owns the fragment for the whole outermost call, since the recursive calls use
    // it through a plain pointer.
    guindantPropre = modifie->fragmentPoint(T.drisse, T.amure);
    if (!guindantPropre || guindantPropre->Count() < 2) return 0;
    p_poly3dLuff = guindantPropre.get();
  }
  int32_t n = 0;
  if (f_couture_fille && f_branche_a && f_branche_b) {
    const t_polygone_3d& P = f_couture_fille->polygone3d();
    if (P.Count() > 0) {
      // An end counts as on the luff within one hundredth of the seam's chord: 0.05 for a chord of
      // 5.
      const float tolerance = P.longueur_corde() / 100;
      // The two ends are tested separately, so a seam with both on the luff counts twice and gives
      // two positions.
      for (const t_vect3& extremite : {P.premier(), P.dernier()}) {
        if (p_poly3dLuff->calculerDistanceMinPtPoly(extremite, false) > tolerance) continue;
        ++n;
        if (p_listePosOnLuff) p_listePosOnLuff->Ajouter(p_poly3dLuff->Longueur_Dev_jusqua_Point(extremite));
      }
    }
    n += f_branche_a->RetourneNbZoneSeamsOnLuff(p_listePosOnLuff, p_poly3dLuff);
    n += f_branche_b->RetourneNbZoneSeamsOnLuff(p_listePosOnLuff, p_poly3dLuff);
  }
  // Only the outermost call converts, otherwise positions would be reversed once per level.
  if (appelHaut && p_listePosOnLuff) {
    const float L = p_poly3dLuff->longueur_dev();
    p_listePosOnLuff->EditValues([&](std::vector<float>& valeurs) {
      // Turns distances from the start of the fragment into distances from its other end, then
      // sorts them upwards. On a luff of length 10, 3 and 7.5 become 7 and 2.5, listed as 2.5, 7.
      // Every value in the list is converted, so the caller should pass it empty.
      for (float& p : valeurs) p = L - p;
      std::sort(valeurs.begin(), valeurs.end());
    });

  }
  return n;
}

void t_arbre_zones::GetTotalFibreInfo(float& p_totalPassLength, float& p_totalFibreLength, float& p_totalFibreWeightGr,
                                      float& p_totalFibreAndResinWeightGr) {
  p_totalPassLength = p_totalFibreLength = p_totalFibreWeightGr = 0;
  // The value -1 means that no script has been met yet, and it is what the caller gets when there
  // are none.
  p_totalFibreAndResinWeightGr = -1;
  // Read through the properties, which lay the paths again after an invalidation.
  const std::vector<t_polygone_3d*>* chemins = &zone_fibres::RecurseRealStringVizadPaths(*this);
  // The two lists go together by index: path k was laid by script k.
  const std::vector<t_ScriptStringSail*>* references = &zone_fibres::RecurseRealStringVizadRefScript(*this);
  requetesParcourir(*this, [&](const t_arbre_zones& z) {
    const t_liste_ScriptStringSail* scripts = z.ListeScriptStringSail();
    if (!scripts) return;
    for (int32_t i = 0; i < scripts->Count(); ++i) {
      const t_ScriptStringSail* s = scripts->get_ScriptStringSail(i);
      if (!s) continue;
      // The count in the script's head comes first; when it is 0, the number of names in the fibre
      // list replaces it.
      int32_t nbFibres = s->f_Head_NbFibers;
      if (nbFibres == 0 && s->f_FibreList && s->f_FibreList->f_listeFibreName)
        nbFibres = s->f_FibreList->listeFibreName().Count();
      double L = 0;
      if (chemins && references)
        for (size_t k = 0; k < chemins->size() && k < references->size(); ++k)
          if ((*references)[k] == s && (*chemins)[k]) L += (*chemins)[k]->longueur_dev();
      p_totalPassLength += float(L);
      p_totalFibreLength += float(nbFibres * L);
      double w = 0;
      // Without a head count the weight comes from the fibre list's weight per metre, which is not
      // multiplied by nbFibres. Otherwise denier, grams per 9000 metres, gives it: 90 m of 4
      // fibres at 1000 denier weigh 40 g.
      if (s->f_Head_NbFibers < 1)
        w = s->f_FibreList ? L * s->f_FibreList->GetFibreWeightPerM() : 0.0;
      else
        w = L * nbFibres * s->f_FiberDenier / 9000.0;
      p_totalFibreWeightGr += float(w);
      const double e = w * (1.0 + s->f_ResinWeightRatio);
      // The first weight replaces the -1, and later ones add up: 40 then 60 gives 100. A script
      // with no weight sets the total to 0, which fails both tests from then on, so one unknown
      // weight leaves the final total at 0 rather than a partial sum.
      if (e > 0.000001 && (p_totalFibreAndResinWeightGr > 0.000001 || p_totalFibreAndResinWeightGr < -0.5))
        p_totalFibreAndResinWeightGr = float(std::max(0.0f, p_totalFibreAndResinWeightGr) + e);
      else
        p_totalFibreAndResinWeightGr = 0;
    }
  });
}
