// The seam polylines of a zone tree, with their normals and seams, for the batten display,
// the gauges and the structural export.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/position_droit_fil.h"
#include "sail/zones/zone_delimitation.h"

namespace {

t_vect3 polysCouturesMoins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float polysCouturesScalaire(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 polysCouturesVectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Squared distance from P to the segment [A, B].
float polysCouturesDistance2Segment(const t_vect3& A, const t_vect3& B, const t_vect3& P) {
  const t_vect3 AB = polysCouturesMoins(B, A);
  const float l2 = polysCouturesScalaire(AB, AB);
  // A zero-length segment leaves t at 0, so the distance is taken to A and nothing is divided by
  // 0. The clamp keeps the nearest point on the segment: for A = (0,0,0), B = (4,0,0), P =
  // (6,0,0), t = 1.5 becomes 1 and the result is 4.
  float t = l2 > 0 ? polysCouturesScalaire(polysCouturesMoins(P, A), AB) / l2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const t_vect3 d = {A[0] + AB[0] * t - P[0], A[1] + AB[1] * t - P[1], A[2] + AB[2] * t - P[2]};
  return polysCouturesScalaire(d, d);
}

// A null list means the caller does not want this output. The polygon stays with its seam, and the
// list receives a copy of its own.
void polysCouturesAjouterCopie(t_liste_polygone_3d* p_liste, const t_polygone_3d& p_poly) {
  if (p_liste) p_liste->ajouter(t_polygone_3d::copie(p_poly));
}

// Grain flags of the panels before and after seam i of n.
void polysCouturesDrapeauxDroitFil(t_positionDroitFil p_avant, t_positionDroitFil p_apres, int32_t i, int32_t n,
                                   bool& pv_avant, bool& pv_apres) {
  // Both flags start false, and the rules below only ever raise them. PDF_DEBUT marks the panel
  // after and PDF_FIN the panel before, whatever the seam's position.
  pv_avant = pv_apres = false;
  if (p_apres == PDF_DEBUT) pv_apres = true;
  // The panel after the last seam and the panel before the first are the end panels, and these two
  // rules leave them out. With n = 4 the after flag is possible for seams 0 to 2, the before flag
  // for 1 to 3.
  if (p_apres == PDF_DEBUT_OU_EXTREMITE && i < n - 1) pv_apres = true;
  if (p_avant == PDF_FIN) pv_avant = true;
  if (p_avant == PDF_FIN_OU_EXTREMITE && i > 0) pv_avant = true;
  // A lone seam is both first and last, and is treated as the first. PDF_FIN_EXCEPT_FIRST_AND_LAST
  // marks no side here, both sides at the last seam and the before side in between.
  if (i == 0) {
    if (p_apres == PDF_DEBUT_OU_NOEXTREMITE) pv_apres = true;
    if (p_avant == PDF_FIN_OU_NOEXTREMITE || p_avant == PDF_DEBUT_OU_NOEXTREMITE) pv_avant = true;
    if (p_avant == PDF_FIN_EXCEPT_FIRST_AND_LAST) pv_avant = false;
    if (p_apres == PDF_FIN_EXCEPT_FIRST_AND_LAST) pv_apres = false;
  } else if (i == n - 1) {
    // At the last seam PDF_FIN_OU_NOEXTREMITE counts on both sides, whereas on a middle seam it
    // counts on the before side alone. This mirrors PDF_DEBUT_OU_NOEXTREMITE at the first seam.
    if (p_avant == PDF_FIN_OU_NOEXTREMITE) pv_avant = true;
    if (p_apres == PDF_DEBUT_OU_NOEXTREMITE || p_apres == PDF_FIN_OU_NOEXTREMITE) pv_apres = true;
    if (p_avant == PDF_FIN_EXCEPT_FIRST_AND_LAST) pv_avant = true;
    if (p_apres == PDF_FIN_EXCEPT_FIRST_AND_LAST) pv_apres = true;
  } else {
    if (p_avant == PDF_FIN_OU_NOEXTREMITE || p_avant == PDF_FIN_EXCEPT_FIRST_AND_LAST) pv_avant = true;
    if (p_apres == PDF_DEBUT_OU_NOEXTREMITE) pv_apres = true;
    if (p_apres == PDF_FIN_EXCEPT_FIRST_AND_LAST) pv_apres = false;
  }
}

}  // namespace

// Walks the zone tree and appends to whichever lists are given: daughter seam, both branches, the
// zone's own seams, then the layers. p_typeCouture 0 asks for seams, another value is a set of
// element kinds. Nothing is cleared, so results add to what the lists already hold. Polylines,
// normals and elements are added in step, so lists that start with equal lengths can be read by a
// common index.
void zone_coutures::RemplirListePolysCoutures(
    t_arbre_zones& p_zone, t_liste_polygone_3d* p_liste_PolyCouturesFilles, t_liste_polygone_3d* p_liste_PolyCoutures,
    TStringList* p_stringListinfoPanneau, t_liste_polygone_3d* p_liste_PolyCouturesFillesNormales,
    t_liste_polygone_3d* p_liste_PolyCouturesNormales, uint16_t p_typeCouture,
    std::vector<t_couture*>* p_liste_ElemCouturesFillesOut, std::vector<t_couture*>* p_liste_ElemCouturesOut,
    const std::vector<int32_t>* p_filtreTypeDelimitationPanneauPourCouturesNormales) {
  const bool modeCoutures = p_typeCouture == 0;
  const auto recurser = [&](t_arbre_zones& z) {
    zone_coutures::RemplirListePolysCoutures(
        z, p_liste_PolyCouturesFilles, p_liste_PolyCoutures, p_stringListinfoPanneau,
        p_liste_PolyCouturesFillesNormales, p_liste_PolyCouturesNormales, p_typeCouture, p_liste_ElemCouturesFillesOut,
        p_liste_ElemCouturesOut, p_filtreTypeDelimitationPanneauPourCouturesNormales);
  };
  // A zone counts as cut only when the daughter seam and both branches exist. When element kinds
  // are asked for, the daughter seam is left out but the branches are still visited.
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    if (modeCoutures) {
      polysCouturesAjouterCopie(p_liste_PolyCouturesFilles, p_zone.f_couture_fille->polygone3d());
      if (p_liste_PolyCouturesFillesNormales)
        p_liste_PolyCouturesFillesNormales->ajouter(couture_ops::GetCopyPolyNormales(*p_zone.f_couture_fille));
      if (p_liste_ElemCouturesFillesOut) p_liste_ElemCouturesFillesOut->push_back(p_zone.f_couture_fille.get());
    }
    recurser(*p_zone.f_branche_a);
    recurser(*p_zone.f_branche_b);
  }

  bool couturesRetenues = true;
  // The filter acts on the zone's own seams alone; daughter seams, branches and layers are still
  // handled. A null filter keeps everything, while an empty one rejects the own seams of every
  // zone.
  if (p_filtreTypeDelimitationPanneauPourCouturesNormales) {
    const int32_t typeDelim = zone_delimitation::TypeDelimitationPanneau(p_zone);
    couturesRetenues = false;
    for (int32_t t : *p_filtreTypeDelimitationPanneauPourCouturesNormales) couturesRetenues |= t == typeDelim;
  }
  const int32_t n = couturesRetenues ? p_zone.NbCoutures() : 0;
  for (int32_t i = 0; i < n; ++i) {
    t_couture& couture = *p_zone.get_couture(i);
    if (!modeCoutures) {
      if (!DansSetTypeCouture(p_typeCouture, couture.TypeCouture())) continue;
      const bool slides = DansSetTypeCouture(p_typeCouture, H_Slide);
      const bool lattes =
          DansSetTypeCouture(p_typeCouture, H_FullBatten) || DansSetTypeCouture(p_typeCouture, H_Batten);
      if (slides || lattes) {
        // The number is the seam's index in its zone, so two zones of the tree can produce the
        // same text.
        if (p_stringListinfoPanneau) p_stringListinfoPanneau->Add((slides ? "Slide " : "Batten ") + std::to_string(i));
      } else if (couture.TypeCouture() == H_BandeVisu) {
        // A stripe can give two edges. The seam is then pushed once for each, which keeps the
        // element list aligned with the polylines; with a single edge the second pair is simply
        // released.
        auto poly1 = std::make_unique<t_polygone_3d>(), normales1 = std::make_unique<t_polygone_3d>();
        auto poly2 = std::make_unique<t_polygone_3d>(), normales2 = std::make_unique<t_polygone_3d>();
        const bool seconde = couture_ops::FillPolysBandeDeVisuLongueursReelles(couture, poly1.get(), normales1.get(),
                                                                               poly2.get(), normales2.get());
        if (p_liste_PolyCoutures) p_liste_PolyCoutures->ajouter(std::move(poly1));
        if (p_liste_PolyCouturesNormales) p_liste_PolyCouturesNormales->ajouter(std::move(normales1));
        if (p_liste_ElemCouturesOut) p_liste_ElemCouturesOut->push_back(&couture);
        if (seconde) {
          if (p_liste_PolyCoutures) p_liste_PolyCoutures->ajouter(std::move(poly2));
          if (p_liste_PolyCouturesNormales) p_liste_PolyCouturesNormales->ajouter(std::move(normales2));
          if (p_liste_ElemCouturesOut) p_liste_ElemCouturesOut->push_back(&couture);
        }
        continue;
      }
      auto poly = std::make_unique<t_polygone_3d>(), normales = std::make_unique<t_polygone_3d>();
      // The polyline comes from the real length of the element, not from the stored polygon that
      // seams use further down.
      couture_ops::FillPolyLatteOrElemLongueurReelle(couture, *poly, normales.get(), 0, 0);
      if (p_liste_PolyCoutures) p_liste_PolyCoutures->ajouter(std::move(poly));
      if (p_liste_PolyCouturesNormales) p_liste_PolyCouturesNormales->ajouter(std::move(normales));
      if (p_liste_ElemCouturesOut) p_liste_ElemCouturesOut->push_back(&couture);
      continue;
    }

    if (p_stringListinfoPanneau) {
      const bool delimitation1 = zone_delimitation::TypeDelimitationPanneau(p_zone) == 1;
      // Normally seam i lies between panels i and i + 1. With delimitation type 1 both sides share
      // panel (i + 1) / 2: seam 0 has panel 0, seams 1 and 2 have panel 1, seams 3 and 4 have
      // panel 2.
      const int32_t iAvant = delimitation1 ? (i + 1) / 2 : i;
      const int32_t iApres = delimitation1 ? (i + 1) / 2 : i + 1;
      // Null when there is no panel list or it is too short; the fabric name is then empty and the
      // position PDF_MILIEU, which raises no flag.
      const t_infoPanneau* avant = p_zone.f_donneesPanneaux.f_liste_infosPanneaux &&
                                           iAvant < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count()
                                       ? p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(iAvant)
                                       : nullptr;
      const t_infoPanneau* apres = p_zone.f_donneesPanneaux.f_liste_infosPanneaux &&
                                           iApres < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count()
                                       ? p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(iApres)
                                       : nullptr;
      const t_polygone_3d& reference =
          zone_contours_panneaux::get_contour_interne3D(p_zone, delimitation1 ? (i + 1) / 2 : i);
      const t_polygone_3d& P3 = couture.polygone3d();
      // Finds on which side of the seam's direction the reference panel lies, as the text names
      // the sides by that direction. For A = (0,0,0), B = (0,1,0) and normal (0,0,1), a panel
      // point (1,0,0) gives a product of 1 and keeps the order; (-1,0,0) gives -1 and swaps it.
      bool inverse = false;
      if (P3.Count() > 0 && reference.Count() > 0) {
        const t_vect3 A = P3.get_element(0), B = P3.get_element(P3.Count() - 1);
        t_vect3 P = reference.get_element(0);
        // Squared distances are at least 0, so -1 lets the first point in. The farthest point is
        // used because one on or near the seam would give a product close to 0, with an unreliable
        // sign.
        float dMax = -1;
        for (int32_t k = 0; k < reference.Count(); ++k) {
          const float d = polysCouturesDistance2Segment(A, B, reference.get_element(k));
          if (d > dMax) dMax = d, P = reference.get_element(k);
        }
        const t_vect3 c = polysCouturesVectoriel(polysCouturesMoins(P, A), polysCouturesMoins(B, A));
        t_contour_zone* ct = p_zone.contour();
        // Without an outline there is no normal to compare with, and the order before, after is
        // kept.
        inverse = ct && polysCouturesScalaire(c, ct->Normale_Moyenne()) < 0;
      }
      bool drapeauAvant = false, drapeauApres = false;
      polysCouturesDrapeauxDroitFil(avant ? avant->f_positionDroitFil : PDF_MILIEU,
                                    apres ? apres->f_positionDroitFil : PDF_MILIEU, i, n, drapeauAvant, drapeauApres);
      const std::string groupeAvant = avant ? avant->f_GroupeTissu : std::string();
      const std::string groupeApres = apres ? apres->f_GroupeTissu : std::string();
      // Fabric names and flags are swapped by the same test, so a flag stays with the panel it was
      // computed for.
      const std::string& mat1 = inverse ? groupeApres : groupeAvant;
      const std::string& mat2 = inverse ? groupeAvant : groupeApres;
      const bool gauche = inverse ? drapeauApres : drapeauAvant;
      const bool droite = inverse ? drapeauAvant : drapeauApres;
      // The number is the current size of the list, not i, so it keeps rising across the zones of
      // the tree and each text gets its own.
      p_stringListinfoPanneau->Add("Seam" + std::to_string(p_stringListinfoPanneau->Count()) + " ($mat1 = " + mat1 +
                                   ")($mat2 = " + mat2 + ")" + (gauche ? "($left = 0.0)" : "") +
                                   (droite ? "($right = 0.0)" : ""));
    }
    polysCouturesAjouterCopie(p_liste_PolyCoutures, couture.polygone3d());
    if (p_liste_PolyCouturesNormales) p_liste_PolyCouturesNormales->ajouter(couture_ops::GetCopyPolyNormales(couture));
    if (p_liste_ElemCouturesOut) p_liste_ElemCouturesOut->push_back(&couture);
  }

  // Layers are zones of their own, so each goes through the full walk, filter included, even when
  // this zone's seams were rejected.
  if (p_zone.f_layers)
    for (int32_t l = 0; l < p_zone.f_layers->Count(); ++l) recurser(*p_zone.f_layers->get_element(l));
}
