// The slides of a zone's edges, laid from the edge's slide script evenly or by sections
// between the full battens and reefs, reusing the slide seams of the previous rebuild so
// that they keep their identity.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/checked_integers.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/glissieres_ordre.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/script_slides.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// Turns the slide scripts of the head, luff, foot and leech into seams of the zone. For each edge,
// the corners and batten ends found on the outline bound a 3D path; the script's distances and
// counts become lengths along it, then points with tangents, which are projected to the reference
// plane and laid as seams across the outline. One running counter, shared by the four edges, says
// how many old slides have been reused, so surplus ones may be removed only after the last edge.
constexpr int32_t kNoeudCoin = 1;
// The parallel lines tried when the across line only touches the outline.
constexpr double kDecalageLigneSlide = 0.001;
// A spacing quotient this far above its integer part gets one more slide.
constexpr double kEcartQuotientSlides = 0.01;

// The outline nodes the slides are spaced between: the corners and the battens' ends.
void RemplirNoeudsCoinsEtLattesSlides(t_arbre_zones& p_zone, t_liste_NoeudModifContour& p_noeuds) {
  zone_modifs_contour::RemplirNoeudsModifContour(p_zone, p_noeuds, /*p_battens=*/true, /*p_slides=*/false,
                                                 /*p_corners=*/true);
}

// By outline point, a corner before an element node, element nodes by their position.
void TrierNoeudsSlides(t_liste_NoeudModifContour& p_noeuds) {
  std::vector<t_NoeudModifContour> v;
  for (int32_t i = 0; i < p_noeuds.Count(); ++i) v.push_back(p_noeuds.get_NoeudMC(i));
  // The edge search takes a run of consecutive nodes from one corner to the next matching one, so
  // the list must follow the outline, and a corner must come before the batten ends that share its
  // outline point.
  std::stable_sort(v.begin(), v.end(), [](const t_NoeudModifContour& a, const t_NoeudModifContour& b) {
    if (a.indicePointAv != b.indicePointAv) return a.indicePointAv < b.indicePointAv;
    if (a.typeElemMC != b.typeElemMC) return a.typeElemMC == kNoeudCoin;
    return a.posRelativeSurSegContour < b.posRelativeSurSegContour;
  });
  p_noeuds.vider();
  for (const t_NoeudModifContour& n : v) p_noeuds.AjouterNMC(n);
}

// The first and last outline points are treated as the same place, so a node there can carry
// either index. Changing the index moves it to the other end of the sorted list, which is why
// callers sort again afterwards.
void DeplacerNoeudsSlides(t_liste_NoeudModifContour& p_noeuds, int32_t p_de, int32_t p_vers) {
  for (int32_t i = 0; i < p_noeuds.Count(); ++i) {
    t_NoeudModifContour n = p_noeuds.get_NoeudMC(i);
    if (n.indicePointAv == p_de) {
      n.indicePointAv = p_vers;
      p_noeuds.set_NoeudMC(i, n);
    }
  }
}

constexpr const char* kEmetteurSlides = "Slides";

// A count of one section, from the script (a formula may have set it) or made from a
// spacing: beyond the bound the section gets the bound, and the log one line; a count that
// is not a number lays nothing.
int32_t BornerNombreSlides(double p_nombre) {
  // NaN fails this comparison, so it is not logged and becomes 0 in the conversion. Negative
  // counts are let through: the loops that use them simply do not run.
  if (p_nombre > kNbSlidesMax)
    LogToAttachedAppenders(WARN_LEVEL, kEmetteurSlides,
                           "A slide count beyond " + std::to_string(kNbSlidesMax) + " was laid as " +
                               std::to_string(kNbSlidesMax) + ".");
  return ClampedRealToInt(p_nombre, std::numeric_limits<int32_t>::min(), kNbSlidesMax, /*p_siNaN=*/0,
                          RealToInt::TowardZero);
}

// Tolerant integer part of the spacing quotient, plus one when well above it.
int32_t NombreSelonEspacementSlides(double x) {
  // With an integer part of 4, a quotient of 4.3 gives 5 slides, while 4.005 stays at 4, so
  // rounding noise in the lengths does not add a slide.
  const int64_t e = partie_entiere_tolerante(x);
  return BornerNombreSlides(double(e) + (std::fabs(x - double(e)) > kEcartQuotientSlides ? 1 : 0));
}

struct t_slideAPoser {
  t_vect3 point, tangente;
  bool fixe;
};

// The 3D outline from point p_iDebut on, as cumulated lengths.
struct t_cheminBordSlides {
  const t_polygone_3d* contour = nullptr;
  int32_t iDebut = 0, iFin = 0;

  // Gives 0 for a point at or before iDebut, and stops at the end of the outline if p_i lies
  // beyond it.
  double LongueurJusqua(int32_t p_i) const {
    double l = 0;
    for (int32_t k = iDebut; k < p_i && k + 1 < contour->Count(); ++k)
      l += dbl::norm(dbl::of(contour->get_element(k + 1)) - dbl::of(contour->get_element(k)));
    return l;
  }
  // The point at length p and its segment's direction.
  void PointA(double p, t_vect3& pv_point, t_vect3& pv_tangente) const {
    double l = 0;
    for (int32_t k = iDebut; k < iFin && k + 1 < contour->Count(); ++k) {
      const dbl::V3 A = dbl::of(contour->get_element(k)), B = dbl::of(contour->get_element(k + 1));
      const double s = dbl::norm(B - A);
      if (s <= 1e-4) continue;
      // The segment holding p is interpolated: with segments of 2 and 3, p = 3.5 falls in the
      // second at t = 1.5 / 3 = 0.5. The last segment is taken whatever p is, and the clamp keeps
      // a length outside the edge on an end of the segment.
      if (l + s >= p || k + 2 > iFin) {
        const double t = std::clamp((p - l) / s, 0.0, 1.0);
        pv_point = dbl::single(A + t * (B - A));
        pv_tangente = dbl::single(dbl::unit(B - A));
        return;
      }
      l += s;
    }
    // Reached when no segment was accepted, for instance when the last one is too short. The zero
    // tangent gives no direction, so NouvelleCoutureSlide lays nothing there.
    pv_point = contour->get_element(std::min(iFin, contour->Count() - 1));
    pv_tangente = {0, 0, 0};
  }
};

// Returns the position in the node list, not an outline index, of the first matching corner from
// p_depuis on, or -1. Points 0 and p_dernier match each other, as they close the outline.
int32_t ChercherNoeudCoinSlides(const t_liste_NoeudModifContour& p_noeuds, int32_t p_i, int32_t p_dernier,
                                int32_t p_depuis) {
  for (int32_t k = p_depuis; k < p_noeuds.Count(); ++k) {
    const t_NoeudModifContour n = p_noeuds.get_NoeudMC(k);
    if (n.typeElemMC != kNoeudCoin) continue;
    if (n.indicePointAv == p_i) return k;
    if ((p_i == 0 && n.indicePointAv == p_dernier) || (p_i == p_dernier && n.indicePointAv == 0)) return k;
  }
  return -1;
}

}  // namespace

// Works in three steps: list the existing slides, lay each edge while reusing them in list order,
// then drop the unused ones and reorder the seams. The recorded indices hold only until seams
// start to be removed, so the laying must be finished by then.
void zone_coutures::Script_reconstruire_Slides(t_arbre_zones& p_zone) {
  t_liste_indice indicesSlides;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
    if (p_zone.get_couture(i) && p_zone.get_couture(i)->f_TypeCouture == H_Slide) indicesSlides.ajouter(i);
  const int32_t nbSlidesIni = indicesSlides.Count();
  int32_t iSlide = 0;

  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  t_skeleton* skeleton = p_zone.SkeletonDeLaZone();
  if (contourZone && skeleton && contourZone->polygone_projete() && contourZone->polygone_projete()->Count() > 1) {
    const int32_t dernier = contourZone->polygone_projete()->Count() - 1;
    t_liste_NoeudModifContour noeuds;
    RemplirNoeudsCoinsEtLattesSlides(p_zone, noeuds);
    // Puts the closing corner at the end of the list, so that an edge ending there finds it after
    // its start corner.
    DeplacerNoeudsSlides(noeuds, 0, dernier);
    TrierNoeudsSlides(noeuds);
    const t_triangle T = skeleton->GetTriangle();
    struct t_bord {
      T_ScriptSlides* script;
      t_vect3 debut, fin;
      bool upperIsStart, croissants;
    };
    const t_bord bords[] = {{p_zone.f_donneesCoutures.f_scriptSlidesHead.get(), T.corne, T.drisse, true, false},
                            {p_zone.f_donneesCoutures.f_scriptSlidesLuff.get(), T.drisse, T.amure, true, false},
                            {p_zone.f_donneesCoutures.f_scriptSlidesFoot.get(), T.amure, T.ecoute, true, true},
                            {p_zone.f_donneesCoutures.f_scriptSlidesLeech.get(), T.ecoute, T.corne, false, true}};
    for (const t_bord& bord : bords) {
      if (bord.script == p_zone.f_donneesCoutures.f_scriptSlidesLeech.get()) {
        // Brings the closing corner back to the front for an edge that starts there. Left at the
        // last index, it would have no end corner after it in the list, and the edge would get no
        // slides.
        DeplacerNoeudsSlides(noeuds, dernier, 0);
        TrierNoeudsSlides(noeuds);
        // The closing corner may have been listed at both indices; after the move the two entries
        // stand side by side at the front, and one is dropped.
        if (noeuds.Count() >= 2 && noeuds.SameCorner(0, 1)) noeuds.supprimer_Noeud(0);
      }
      if (!bord.script || bord.script->EstVide()) continue;
      zone_coutures::Script_reconstruire_Slides_OneSide(p_zone, *bord.script, bord.debut, bord.fin, iSlide, nbSlidesIni,
                                                        indicesSlides, noeuds, t_vect2{0, 0}, bord.upperIsStart,
                                                        bord.croissants);
    }
  }

  if (nbSlidesIni == 0 && iSlide == 0) return;
  // Removed from the highest index down, so that the smaller indices still to be used are not
  // shifted.
  for (int32_t k = nbSlidesIni - 1; k >= iSlide; --k) p_zone.retirer_couture(indicesSlides.get_valeur(k), true);
  // Battens first, every other seam after them in its order.
  std::vector<std::unique_ptr<t_couture>> autres;
  // The index advances only past a batten: taking a seam out brings the next one to the same
  // place.
  for (int32_t i = 0; i < p_zone.NbCoutures();) {
    t_couture* c = p_zone.get_couture(i);
    if (c && DansSetTypeCouture(kTypesLattes, c->f_TypeCouture)) {
      ++i;
      continue;
    }
    autres.push_back(p_zone.retirer_couture(i, false));
  }
  for (auto& c : autres) p_zone.ajouter_couture(std::move(c));
  if (p_zone.f_donneesCoutures.f_coutures && contourZone)
    p_zone.f_donneesCoutures.f_coutures->reconstruireListeCoutures(contourZone);
  p_zone.invaliderZone(INVALIDE_COUTURES, nullptr, PI_LOCAL);
}

// Lays one edge, or nothing when its corners cannot be found in order. Lengths run along the
// outline from p_start3d to p_end3d, whereas the script counts from the top; p_ParamUpperIsStart
// tells whether the two agree. Positions are all collected first and laid afterwards, because the
// laying order differs from the order in which they are computed.
void zone_coutures::Script_reconstruire_Slides_OneSide(t_arbre_zones& p_zone, const T_ScriptSlides& p_ScriptSlides,
                                                       const t_vect3& p_start3d, const t_vect3& p_end3d,
                                                       int32_t& p_iSlide, int32_t p_nbSlidesIni,
                                                       const t_liste_indice& p_listeIndicesSlides,
                                                       const t_liste_NoeudModifContour& p_listeNoeudBattensCorners,
                                                       const t_vect2& /*p_dirsupport*/, bool p_ParamUpperIsStart,
                                                       bool p_ListeFinaleSensIndicesCroissants) {
  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  if (!contourZone || !contourZone->polygone() || !contourZone->polygone_projete()) return;
  const t_polygone_2d& R = *contourZone->polygone_projete();
  const int32_t dernier = R.Count() - 1;
  // Indices are found on the projected outline but used on the 3D one, so both must have the same
  // number of points.
  if (dernier < 1 || contourZone->polygone()->Count() != R.Count()) return;

  int32_t iS = R.trouveIndicePointPlusProche(contourZone->Projeter_Point3d_Sur_PlanRef(p_start3d));
  int32_t iE = R.trouveIndicePointPlusProche(contourZone->Projeter_Point3d_Sur_PlanRef(p_end3d));
  // An edge is walked with rising indices, so the closing point counts as 0 at its start and as
  // the last index at its end.
  if (iS == dernier) iS = 0;
  if (iE == 0) iE = dernier;

  const t_liste_NoeudModifContour& N = p_listeNoeudBattensCorners;
  const int32_t kDebut = ChercherNoeudCoinSlides(N, iS, dernier, 0);
  if (kDebut < 0) return;
  const int32_t kFin = ChercherNoeudCoinSlides(N, iE, dernier, kDebut + 1);
  if (kFin < 0) return;
  std::vector<t_NoeudModifContour> bord;
  for (int32_t k = kDebut; k <= kFin; ++k) bord.push_back(N.get_NoeudMC(k));
  const bool noeudsInternes = bord.size() > 2;

  t_cheminBordSlides chemin{contourZone->polygone(), bord.front().indicePointAv, bord.back().indicePointAv};
  if (chemin.iFin <= chemin.iDebut) return;
  const double L = chemin.LongueurJusqua(chemin.iFin);
  // A batten end lies between outline points, so its distance to the point before it is added: a
  // point at 1.2 with the end 0.3 further gives 1.5.
  auto distanceNoeud = [&](const t_NoeudModifContour& n) {
    double d = chemin.LongueurJusqua(n.indicePointAv);
    if (n.ElemMC) {
      const t_polygone_3d& P = n.ElemMC->polygone3d();
      if (P.Count() > 0) {
        const t_vect3 bout = P.get_element(n.indiceExtremiteElemMC == 1 ? P.Count() - 1 : 0);
        d += dbl::norm(dbl::of(bout) - dbl::of(contourZone->polygone()->get_element(n.indicePointAv)));
      }
    }
    return d;
  };

  const T_ScriptSlides& S = p_ScriptSlides;
  const bool Up = p_ParamUpperIsStart;
  // Mode 0 reads a distance as a length, mode 1 as a fraction of L. A mode above 1 lays no slide
  // at that end; the extra division then makes room for the requested number of slides away from
  // the end.
  int32_t extraDebut = 0, extraFin = 0;
  double dS = 0, dE = L;
  if (S.f_paramDistance_Start_TopSlide == 0) dS = S.f_distance_Start_TopSlide;
  else if (S.f_paramDistance_Start_TopSlide == 1) dS = S.f_distance_Start_TopSlide * L;
  else extraDebut = 1;
  if (S.f_paramDistance_End_LowerSlide == 0) dE = L - S.f_distance_End_LowerSlide;
  else if (S.f_paramDistance_End_LowerSlide == 1) dE = L - L * S.f_distance_End_LowerSlide;
  else extraFin = 1;
  // When the path starts at the lower end, the script's distances are mirrored: with L = 10, dS =
  // 0.5 and dE = 9 become 9.5 and 1. Tests of the form (a > b) == Up below check the order from
  // top to bottom in both cases.
  if (!Up) {
    dS = L - dS;
    dE = L - dE;
  }
  const bool slideDebut = S.f_paramDistance_Start_TopSlide <= 1;
  const bool slideFin = S.f_paramDistance_End_LowerSlide <= 1;

  std::vector<t_slideAPoser> aPoser;
  auto collecter = [&](double p, bool fixe) {
    t_slideAPoser s{};
    chemin.PointA(p, s.point, s.tangente);
    s.fixe = fixe;
    aPoser.push_back(s);
  };

  if (S.f_mode_Repartition != 0) {
    if (((Up && L > dS) || (!Up && dS > 0)) && S.f_TotalNbSlides > 0 && slideDebut) collecter(dS, true);
    if ((dE > dS) == Up && S.f_TotalNbSlides > 1) {
      if (slideFin) collecter(dE, true);
      int32_t n = BornerNombreSlides(double(S.f_TotalNbSlides) + extraDebut + extraFin);
      if (n > 2) {
        if (S.f_TotalNbSlidesMode == 1)
          n = NombreSelonEspacementSlides(std::fabs(dE - dS) / (S.f_TotalNbSlides / 1000.0) + 1);
        // The inner slides split the span into n - 1 equal gaps: 5 slides from 0.5 to 8.5 add 2.5,
        // 4.5 and 6.5 to the two end slides. In spacing mode the field holds thousandths of the
        // length unit: a span of 8 at 1500 gives 8 / 1.5 + 1 = 6.33, so n = 7 and gaps of 1.33.
        for (int32_t k = 1; k <= n - 2; ++k) collecter(dS + k * (dE - dS) / (n - 1), false);
      }
    }
  } else {
    double dTop = dE, dLow = dS;
    if (noeudsInternes) {
      // The first and last inner nodes bound the top and bottom sections; which is the upper one
      // depends on the walking direction. Without inner nodes both sections cover the whole span
      // from dS to dE.
      const double d2 = distanceNoeud(bord[1]), dAvantDernier = distanceNoeud(bord[bord.size() - 2]);
      dTop = Up ? d2 : dAvantDernier;
      dLow = Up ? dAvantDernier : d2;
    }
    if (S.f_NbSlidesOverTopFullBatten > 0 && (dTop > dS) == Up) {
      if (slideDebut) collecter(dS, true);
      const int32_t n = S.f_NbSlidesOverTopFullBattenMode == 1
                            ? NombreSelonEspacementSlides(std::fabs(dTop - dS) / (S.f_NbSlidesOverTopFullBatten / 1000.0))
                            : BornerNombreSlides(double(S.f_NbSlidesOverTopFullBatten) + extraDebut);
      // No slide is put on the batten itself: 4 slides from 0.5 to 2.5 are the end slide plus 1,
      // 1.5 and 2. Without an end slide, extraDebut makes n = 5, and the loop still lays 4.
      for (int32_t k = 1; k <= n - 1; ++k) collecter(dS + k * (dTop - dS) / n, false);
    }
    if (S.f_NbSlidesBelowLowerFullBatten > 0 && (dE > dLow) == Up) {
      if (slideFin) collecter(dE, true);
      const int32_t n =
          S.f_NbSlidesBelowLowerFullBattenMode == 1
              ? NombreSelonEspacementSlides(std::fabs(dE - dLow) / (S.f_NbSlidesBelowLowerFullBatten / 1000.0))
              : BornerNombreSlides(double(S.f_NbSlidesBelowLowerFullBatten) + extraFin);
      // Same division as the top section, counted back from the end slide towards the lowest
      // batten.
      for (int32_t k = 1; k <= n - 1; ++k) collecter(dE - k * (dE - dLow) / n, false);
    }
    if (noeudsInternes && S.f_NbSlidesBetweenFullBattens > 0) {
      // Consecutive inner nodes, from the upper one on.
      std::vector<double> d;
      for (size_t k = 1; k + 1 < bord.size(); ++k) d.push_back(distanceNoeud(bord[k]));
      if (!Up) std::reverse(d.begin(), d.end());
      for (size_t k = 0; k + 1 < d.size(); ++k) {
        const double d1 = d[k], d2 = d[k + 1];
        const int32_t n = S.f_NbSlidesBetweenFullBattensMode == 1
                              ? NombreSelonEspacementSlides((d2 - d1) / (S.f_NbSlidesBetweenFullBattens / 1000.0) - 1)
                              : BornerNombreSlides(S.f_NbSlidesBetweenFullBattens);
        // Here n counts only slides strictly between the two nodes, hence n + 1 gaps: 3 slides
        // between nodes at 2 and 6 fall at 3, 4 and 5.
        for (int32_t j = 1; j <= n; ++j) collecter(d1 + j * (d2 - d1) / (n + 1), false);
      }
    }
  }

  // Laid in the order of a walk from one end, each time the nearest remaining slide.
  std::vector<t_vect3> points;
  points.reserve(aPoser.size());
  for (const t_slideAPoser& s : aPoser) points.push_back(s.point);
  // The order matters beyond looks: old slides are handed out one by one as positions are laid, so
  // it decides which seam keeps which place.
  for (int32_t k : OrdreSlidesPlusProcheDabord(points, p_ListeFinaleSensIndicesCroissants ? p_start3d : p_end3d)) {
    const t_slideAPoser& s = aPoser[size_t(k)];
    zone_coutures::NouvelleCoutureSlide(p_zone, s.point, s.tangente, p_iSlide, p_nbSlidesIni, p_listeIndicesSlides,
                                        S.f_OffSet, S.f_OffSetMode, S.f_SansModifContour, s.fixe, S.f_CarHeight,
                                        S.f_CarHeightVariable);
  }
}

t_couture* zone_coutures::NouvelleCoutureSlide(t_arbre_zones& p_zone, const t_vect3& p_point3d, const t_vect3& p_tgte3d,
                                               int32_t& p_iSlide, int32_t p_nbSlidesIni,
                                               const t_liste_indice& p_listeIndicesSlides, float p_offSet,
                                               int32_t p_OffsetMode, bool p_SansModifContour, bool p_SlidePosFixed,
                                               float p_carHeight, const std::string& p_carHeightVariable) {
  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  if (!contourZone) return nullptr;
  // The tangent is projected as a second point, since the 2D overload derives the edge direction
  // from two points in the reference plane.
  const t_vect3 bout = dbl::single(dbl::of(p_point3d) + dbl::of(p_tgte3d));
  return zone_coutures::NouvelleCoutureSlide(p_zone, contourZone->Projeter_Point3d_Sur_PlanRef(p_point3d),
                                             contourZone->Projeter_Point3d_Sur_PlanRef(bout), p_iSlide, p_nbSlidesIni,
                                             p_listeIndicesSlides, p_offSet, p_OffsetMode, p_SansModifContour,
                                             p_SlidePosFixed, p_carHeight, p_carHeightVariable);
}

// Lays one slide from the outline point straight across the zone. Returns null, leaving p_iSlide
// and the old slides untouched, when there is no outline, no direction or no usable crossing;
// otherwise returns a slide that the zone owns.
t_couture* zone_coutures::NouvelleCoutureSlide(t_arbre_zones& p_zone, const t_vect2& p_point2d1,
                                               const t_vect2& p_point2d2, int32_t& p_iSlide, int32_t p_nbSlidesIni,
                                               const t_liste_indice& p_listeIndicesSlides, float p_offSet,
                                               int32_t p_OffsetMode, bool p_SansModifContour, bool p_SlidePosFixed,
                                               float p_carHeight, const std::string& p_carHeightVariable) {
  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  if (!contourZone || !contourZone->polygone_projete()) return nullptr;
  const t_polygone_2d& R = *contourZone->polygone_projete();
  const dbl::V2 p1 = dbl::of(p_point2d1), u = dbl::unit(dbl::of(p_point2d2) - p1);
  if (dbl::norm2(u) == 0) return nullptr;
  dbl::V2 travers = dbl::perpendicular(u, true);
  // Of the two perpendiculars, the one pointing towards the origin of the reference plane is kept,
  // which fixes the order in which the line is followed.
  if (dbl::dot(travers, -p1) < 0) travers = -travers;

  t_res_idpoly res;
  IntersectionDroitePolyOrientee(R, p_point2d1, dbl::single(travers), res);
  if (res.nombre == 1) {
    // Touching the outline: parallel lines just beside it.
    const t_vect2 premier = res.point[0];
    const int32_t indicePremier = res.indice[0];
    bool trouve = false;
    double meilleurEcart = 0;
    // A line is tried on each side along the edge, and the one whose nearer crossing lies closest
    // to its own start wins. Only its far crossing is used: the slide still begins at the point
    // that was touched.
    for (double cote : {kDecalageLigneSlide, -kDecalageLigneSlide}) {
      const dbl::V2 depart = p1 + cote * u;
      t_res_idpoly r;
      IntersectionDroitePolyOrientee(R, dbl::single(depart), dbl::single(travers), r);
      if (!r.inter_Ok) continue;
      const double e0 = dbl::norm2(dbl::of(r.point[0]) - depart), e1 = dbl::norm2(dbl::of(r.point[1]) - depart);
      const double ecartProche = std::min(e0, e1);
      if (trouve && ecartProche >= meilleurEcart) continue;
      trouve = true;
      meilleurEcart = ecartProche;
      const int32_t loin = e0 > e1 ? 0 : 1;
      res.point[1] = r.point[size_t(loin)];
      res.indice[1] = r.indice[size_t(loin)];
    }
    if (!trouve) return nullptr;
    res.point[0] = premier;
    res.indice[0] = indicePremier;
    res.nombre = 2;
    res.inter_Ok = true;
  }
  if (!res.inter_Ok) return nullptr;

  t_couture* slide = nullptr;
  // Reusing moves the ends of the existing seam, so pointers to it stay valid. New seams are added
  // only once the old ones are used up, so the recorded indices are still right here.
  if (p_iSlide < p_nbSlidesIni) {
    slide = p_zone.get_couture(p_listeIndicesSlides.get_valeur(p_iSlide));
    slide->f_courbe->set_point_controle(kIdPointDebut, res.point[0]);
    slide->f_courbe->set_point_controle(kIdPointFin, res.point[1]);
    slide->invaliderCouture();
  } else {
    // A new slide starts with a fixed right angle at its first end and no overlap. These settings
    // are not applied to a reused slide, which keeps its own.
    t_dispoContraintes dispo = DispoContraintesParDefaut();
    dispo.AngleCstP1 = true;
    dispo.AngleP1 = float(dbl::pi / 2);
    dispo.AngleCstP2 = false;
    dispo.ratioP1 = dispo.ratioP2 = 0.5f;
    dispo.modeP1 = dispo.modeP2 = 0;
    dispo.RefAngleP1 = dispo.RefAngleP2 = 0;
    auto nouvelle = std::make_unique<t_couture>(&p_zone, res, 0.0f, parabolik, dispo, /*p_creeFromScript=*/true,
                                                /*p_ContourNonFlatZone=*/false, /*p_ancrage=*/false, 0);
    nouvelle->SetTypeCouture(H_Slide);
    slide = nouvelle.get();
    p_zone.ajouter_couture(std::move(nouvelle));
  }
  // Written on new and reused slides alike, so that a change in the script also reaches seams kept
  // from the previous rebuild.
  slide->f_CreeFromScript = true;
  slide->f_ParamLongueurElem = p_offSet;
  slide->f_TypeParamLongueurElem = int8_t(p_OffsetMode);
  slide->f_LatteSansModifContour = p_SansModifContour;
  slide->f_SlidePosFixed = p_SlidePosFixed;
  slide->f_BattenOrSlideCarHeight = p_carHeight;
  slide->f_VariableBattenOrSlideCarHeight = p_carHeightVariable;
  // Counted only on success: a position that could not be laid uses up no old slide.
  ++p_iSlide;
  return slide;
}
