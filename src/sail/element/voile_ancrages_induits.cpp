// The named points a rig attaches lines to on a sail: corners, batten ends and internal
// points, slides, stripe ends, reef ends and eyelets, tell-tales and the flat clew, placed
// by the display composite's position.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_zones.h"

namespace {

// Appends each named point once transformed by the composite's placement.
struct t_ajouteurAncrages {
  t_VoileSk& voile;
  t_mat44 position;

  // The placement applies to every point alike, so a caller's fallback (0, 0, 0) ends up at the
  // composite's origin rather than the world's.
  void operator()(const std::string& p_nom, const t_vect3& p_point) const {
    t_vect3 place{};
    TransformerPoint44(position, p_point, place);
    voile.AjouterAncrageInduit(p_nom, place, mat44_identite);
  }
};

t_arbre_zones* ancragesRacine(const t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// The seam an info record stands for, nil when its index is stale.
t_couture* ancragesCoutureDe(t_arbre_zones& p_arbre, const t_infoLatte& p_info) {
  // Valid indices run from 0 to NbCoutures() - 1: with 3 seams, index 3 gives null. The callers
  // still add the point's name then, so the numbering follows the info list.
  return p_info.indiceElem >= 0 && p_info.indiceElem < p_arbre.NbCoutures() ? p_arbre.get_couture(p_info.indiceElem)
                                                                              : nullptr;
}

// Reads the battens twice with the same type filter, once for the curves and normals and once for
// the seams, and pairs the results by index; the size tests below cover a shorter list. Names
// count from 1, so element 0 of polys gives Batten_1_Start and Batten_1_End.
void ancragesLattesEtSlides(t_arbre_zones& p_racine, const t_ajouteurAncrages& p_ajouter) {
  t_liste_polygone_3d polys, normales;
  zone_coutures::RemplirListePolysCoutures(p_racine, nullptr, &polys, nullptr, nullptr, &normales, kTypesLattes,
                                           nullptr, nullptr, nullptr);
  std::vector<t_couture*> lattes;
  zone_coutures::RemplirListePolysCoutures(p_racine, nullptr, nullptr, nullptr, nullptr, nullptr, kTypesLattes, nullptr,
                                           &lattes, nullptr);
  for (int32_t i = 0; i < polys.Count(); ++i) {
    const t_polygone_3d& P = *polys.get_element(i);
    const std::string nom = "Batten_" + std::to_string(i + 1);
    p_ajouter(nom + "_Start", P.Count() > 0 ? P.premier() : t_vect3{});
    p_ajouter(nom + "_End", P.Count() > 0 ? P.dernier() : t_vect3{});
    t_couture* latte = size_t(i) < lattes.size() ? lattes[size_t(i)] : nullptr;
    // The internal points are placed along the batten's curve, so they need the seam with its list
    // and a non-empty polygon; the two end points above are added even without.
    if (!latte || !latte->f_ListeBattenInternalPoints || P.Count() == 0) continue;
    static const t_polygone_3d kAucuneNormale;
    const t_polygone_3d& N = i < normales.Count() ? *normales.get_element(i) : kAucuneNormale;
    for (const auto& point : latte->f_ListeBattenInternalPoints->Items()) {
      bool nonPlace = false;
      p_ajouter(nom + "_" + point->f_PointName, CalculerPositionPointInterneLatte(P, N, *point, nonPlace));
    }
  }
  const t_liste_infosLatte& slides = *zone_coutures::ListeInfosSlides(p_racine);
  for (int32_t n = 0; n < slides.Count(); ++n) {
    t_couture* slide = ancragesCoutureDe(p_racine, slides.get_InfoLatte(n));
    std::unique_ptr<t_polygone_3d> P = slide ? couture_ops::get_polygone_3d_latte(*slide) : nullptr;
    p_ajouter("Slide_" + std::to_string(n + 1), P && P->Count() > 0 ? P->premier() : t_vect3{});
  }
}

void ancragesBandesVisu(t_arbre_zones& p_racine, const t_ajouteurAncrages& p_ajouter) {
  const t_liste_infosLatte& bandes = *zone_coutures::ListeInfosBandeVisu(p_racine);
  for (int32_t n = 0; n < bandes.Count(); ++n) {
    t_couture* bande = ancragesCoutureDe(p_racine, bandes.get_InfoLatte(n));
    t_polygone_3d P1, P2;
    // The return value says whether there is a second line; only then are the _Start2 and _End2
    // names added. A null bande leaves P1 empty, and its two ends fall back to zero.
    const bool seconde = bande && couture_ops::FillPolysBandeDeVisuLongueursReelles(*bande, &P1, nullptr, &P2, nullptr);
    const std::string nom = "ShapeStripe_" + std::to_string(n + 1);
    p_ajouter(nom + "_Start", P1.Count() > 0 ? P1.premier() : t_vect3{});
    p_ajouter(nom + "_End", P1.Count() > 0 ? P1.dernier() : t_vect3{});
    if (seconde) {
      p_ajouter(nom + "_Start2", P2.Count() > 0 ? P2.premier() : t_vect3{});
      p_ajouter(nom + "_End2", P2.Count() > 0 ? P2.dernier() : t_vect3{});
    }
  }
}

void ancragesRis(t_arbre_zones& p_racine, bool p_risDansPlanLattes, const t_ajouteurAncrages& p_ajouter) {
  const t_liste_infosLatte& ris = *zone_coutures::ListeInfosRis(p_racine);
  for (int32_t n = 0; n < ris.Count(); ++n) {
    const t_infoLatte& info = ris.get_InfoLatte(n);
    t_couture* reef = ancragesCoutureDe(p_racine, info);
    std::unique_ptr<t_polygone_3d> P = reef ? couture_ops::get_polygone_3d_latte(*reef) : nullptr;
    const std::string nom = "Reef_" + std::to_string(n + 1);
    p_ajouter(nom + "_Start", P && P->Count() > 0 ? P->premier() : t_vect3{});
    p_ajouter(nom + "_End", P && P->Count() > 0 ? P->dernier() : t_vect3{});
    t_liste_vect3 oeillets;
    if (reef) couture_ops::FillReefEyeletsList(*reef, oeillets, p_risDansPlanLattes);
    std::vector<std::string> noms;
    // The names follow the order in which the eyelets are read from oeillets: start, end, then the
    // inner ones. NbOeillet = 4 gives Start, End, Inter_1 and Inter_2 for indices 0 to 3; with 1
    // only Start is added and the loop doesn't run. A name past the end of the list gets the zero
    // point.
    if (info.NbOeillet >= 1) noms.push_back(nom + "_Eyelet_Start");
    if (info.NbOeillet >= 2) noms.push_back(nom + "_Eyelet_End");
    for (int32_t k = 1; k <= info.NbOeillet - 2; ++k) noms.push_back(nom + "_Eyelet_Inter_" + std::to_string(k));
    for (size_t k = 0; k < noms.size(); ++k)
      p_ajouter(noms[k], k < oeillets.Items().size() ? oeillets.Items()[k] : t_vect3{});
  }
}

void ancragesPenons(t_arbre_zones& p_racine, const t_ajouteurAncrages& p_ajouter) {
  const t_liste_infosLatte& penons = *zone_coutures::ListeInfosPenons(p_racine);
  for (int32_t n = 0; n < penons.Count(); ++n) {
    const t_infoLatte& info = penons.get_InfoLatte(n);
    t_couture* couture = ancragesCoutureDe(p_racine, info);
    t_polygone_3d positions;
    if (couture) couture_ops::FillPolyPosPenons(*couture, positions, false, nullptr);
    // Fallback when there are fewer positions than tell-tales: with NbOeillet = 5 and 3 positions,
    // numbers 4 and 5 sit at the start of the seam. Without a seam it is the zero point.
    const t_vect3 debut = couture ? couture_ops::PDebut(*couture) : t_vect3{};
    for (int32_t k = 1; k <= info.NbOeillet; ++k)
      p_ajouter("Telltale_" + std::to_string(n + 1) + "_" + std::to_string(k),
                k <= positions.Count() ? positions.get_element(k - 1) : debut);
  }
}

}  // namespace

// Rebuilds the whole list in a fixed order, from the corners to the flat clew. The old points are
// emptied first because each new one is appended, and the composite's placement is read once so
// that all points share it.
void t_VoileSk::CalculerAncragesInduits() {
  ViderAncragesInduits();
  const t_ajouteurAncrages ajouter{*this, GetPositionMaillage3dSansReCalcul()};
  t_vect3 tack{}, clew{}, headFwd{}, headAft{};
  GetCornerPointsFctRis(tack, clew, headFwd, headAft);
  ajouter("Clew", clew);
  ajouter("Tack", tack);
  ajouter("HeadFwd", headFwd);
  ajouter("HeadAft", headAft);

  t_arbre_zones* lattes = ancragesRacine(f_PlanDeLattes.get());
  t_arbre_zones* habillage = ancragesRacine(f_PlanHabillage.get());
  if (lattes) ancragesLattesEtSlides(*lattes, ajouter);
  if (habillage) ancragesBandesVisu(*habillage, ajouter);
  if (lattes) {
    // Reefs of the batten plan take precedence; the other plan's are used only when a batten plan
    // exists and lists none, so names such as Reef_1_Start aren't added twice. The flag tells
    // FillReefEyeletsList which of the two cases applies.
    if (zone_coutures::ListeInfosRis(*lattes)->Count() > 0)
      ancragesRis(*lattes, true, ajouter);
    else if (habillage)
      ancragesRis(*habillage, false, ajouter);
  }
  if (habillage) ancragesPenons(*habillage, ajouter);
  ajouter("Clew2D", CalculerClew2D(tack, headFwd, clew));
  // Raised last: from here the getters return the stored lists until the flag is lowered.
  f_ancragesInduitsOk = true;
}

t_liste_vect3& t_VoileSk::GetAncragesInduits() {
  // One pass fills both the points and the names, so whichever getter is called first does the
  // work for the other.
  if (!f_ancragesInduitsOk) CalculerAncragesInduits();
  return f_ancragesInduits;
}

TStringList& t_VoileSk::GetNomAncragesInduits() {
  if (!f_ancragesInduitsOk) CalculerAncragesInduits();
  return f_NomAncragesInduits;
}

void t_VoileSk::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste, bool p_onlyVisibleElems,
                                             bool p_doubleFacettes) {
  t_ElementRig::CompleterListeElementDXF2005(p_repere, p_liste, p_onlyVisibleElems, p_doubleFacettes);
}
