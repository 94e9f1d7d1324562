// Control points of a zone's curves tied to points of other curves: each tied point
// follows its reference, references placed before the curves tied to them.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/liens_points_courbes.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

namespace {

// Equality is strict, with no prefix or case tolerance. Null entries are passed over, and when two
// seams share an identifier the lower index wins. Null comes back when nothing matches.
t_couture* CourbeParIdentifiantExact(const t_liste_coutures& p_liste, const std::string& p_id) {
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    if (t_couture* c = p_liste.get_element(i); c && c->f_CurveID == p_id) return c;
  return nullptr;
}

// Decides how a reference is read: on a batten the link names an end of its real-length line, on
// other curves a control point. A null seam counts as not a batten.
bool EstLatteLiee(const t_couture* p_couture) {
  return p_couture && DansSetTypeCouture(kTypesLattes, p_couture->f_TypeCouture);
}

}  // namespace

void zone_coutures::AjusterShapeCurvesControlPointsWithVariables(t_arbre_zones& /*p_zone*/,
                                                                 bool /*p_reconstruireSelonContrainte*/,
                                                                 t_contour_zone* /*p_contour_zone*/) {}

// Works in two stages: the links of the chosen curves are first resolved from identifiers to seam
// pointers, then moved to p_liste in dependency order. The list refers to seams held elsewhere, so
// it must be used before any of them is removed.
void zone_coutures::RemplirLiensCourbesOrdonnes(t_arbre_zones& p_zone, t_ListeLienPointsCourbes& p_liste,
                                                bool p_SeulementCoutureFille) {
  p_liste.vider();
  std::vector<t_couture*> courbes;
  // The flag narrows the curves that move, not the references: a daughter seam can still follow a
  // string curve, a zone seam or a batten.
  if (!p_SeulementCoutureFille) {
    for (int32_t i = 0; i < p_zone.f_donneesFibres.f_courbesStringSail->Count(); ++i)
      courbes.push_back(p_zone.f_donneesFibres.f_courbesStringSail->get_element(i));
    for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_coutures->Count(); ++i)
      courbes.push_back(p_zone.f_donneesCoutures.f_coutures->get_element(i));
  }
  if (p_zone.f_couture_fille) courbes.push_back(p_zone.f_couture_fille.get());

  const t_voile_zones* voile = VoileDeZone(p_zone);
  const t_arbre_zones* racineLattes = voile && voile->PlanDeLattes() ? voile->PlanDeLattes()->arbre_zones() : nullptr;
  std::vector<std::unique_ptr<t_LienPointsCourbes>> restants;
  for (t_couture* courbe : courbes) {
    if (!courbe || !courbe->f_ListeLienPointCourbeExterne) continue;
    const t_ListeLienPointCourbeExterne& liens = *courbe->f_ListeLienPointCourbeExterne;
    for (int32_t k = 0; k < liens.Count(); ++k) {
      const t_LienPointCourbeExterne* lien = liens.get_element(k);
      if (!lien) continue;
      // The first place that knows the identifier wins: string curves, then the zone's seams, then
      // the battens plan. A link whose reference is found in none of them is dropped without an
      // error.
      t_couture* ref = CourbeParIdentifiantExact(*p_zone.f_donneesFibres.f_courbesStringSail, lien->f_CurveIdRef);
      if (!ref) ref = CourbeParIdentifiantExact(*p_zone.f_donneesCoutures.f_coutures, lien->f_CurveIdRef);
      if (!ref && racineLattes)
        ref = racineLattes->f_donneesCoutures.f_coutures->RechercherCoutureParID(lien->f_CurveIdRef, "Batten_", false);
      if (!ref) continue;
      auto l = std::make_unique<t_LienPointsCourbes>();
      l->f_CurveToMove = courbe;
      l->f_CurveRef = ref;
      l->f_PointIdToMove = lien->f_PointIdToMove;
      l->f_PointIdRef = lien->f_PointIdRef;
      restants.push_back(std::move(l));
    }
  }

  // Each pass moves out the first link whose reference no other remaining link still has to move.
  // With C following B listed before B following A, the first pass skips C because B is pending
  // and takes B, and the second takes C.
  while (!restants.empty()) {
    size_t pris = 0;
    bool trouve = false;
    for (size_t a = 0; a < restants.size() && !trouve; ++a) {
      bool refDeplacee = false;
      // The test b != a keeps a link between two points of one curve from blocking itself.
      for (size_t b = 0; b < restants.size() && !refDeplacee; ++b)
        refDeplacee = b != a && restants[b]->f_CurveToMove == restants[a]->f_CurveRef;
      if (!refDeplacee) pris = a, trouve = true;
    }
    // In a cycle every reference is moved by another link: the first one goes, so the
    // ordering always ends.
    p_liste.ajouter(t_LienPointsCourbes::copie(*restants[pris]));
    restants.erase(restants.begin() + std::ptrdiff_t(pris));
  }
}

// Applies the links strictly in list order, so a reference that is itself tied has normally been
// moved and rebuilt before it is read here.
void zone_coutures::AjusterShapeCurvesAvecLienCourbes(t_arbre_zones& p_zone, bool p_reconstruireSelonContrainte,
                                                      t_contour_zone* p_contour_zone, bool p_SeulementCoutureFille) {
  t_ListeLienPointsCourbes liens;
  zone_coutures::RemplirLiensCourbesOrdonnes(p_zone, liens, p_SeulementCoutureFille);
  for (int32_t k = 0; k < liens.Count(); ++k) {
    const t_LienPointsCourbes& lien = *liens.get_element(k);
    t_couture& aDeplacer = *lien.f_CurveToMove;
    t_couture& ref = *lien.f_CurveRef;
    // Both start at -1, so a point that gets no index makes the link be skipped and the curve
    // stays as it was.
    int32_t i = -1, j = -1;
    aDeplacer.f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(lien.f_PointIdToMove, i, false);
    // For a batten the identifier is used directly as an end selector: 1 takes the last point of
    // its line, any other non-negative value the first.
    const bool latte = EstLatteLiee(&ref);
    if (latte)
      j = lien.f_PointIdRef;
    else
      ref.f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(lien.f_PointIdRef, j, false);
    if (i < 0 || j < 0) continue;
    t_vect2 R{};
    if (latte) {
      // The batten end is a 3D point, so it is projected on the zone's reference plane to give the
      // 2D position a control point needs. An empty line gives no end to follow.
      t_polygone_3d poly;
      couture_ops::FillPolyLatteOrElemLongueurReelle(ref, poly, nullptr, 0, 0);
      if (poly.Count() == 0) continue;
      R = p_zone.contour()->Projeter_Point3d_Sur_PlanRef(j == 1 ? poly.dernier() : poly.premier());
    } else {
      R = ref.f_courbe->get_point_controle(j);
    }
    aDeplacer.f_courbe->set_point_controle(i, R);
    // The rebuild happens inside the loop because a later link may read this curve as its
    // reference. A curve with two links is therefore rebuilt twice.
    if (p_reconstruireSelonContrainte)
      aDeplacer.reconstruireCoutureSelonContraintes(p_contour_zone);
    else
      aDeplacer.reconstruireCouture(p_contour_zone);
  }
}
