// The real extent of battens, stripes, slides, reefs and cosmetic seams: the element's
// computed length (snapped to stock batten lengths), its polyline cut to that extent
// and at the sail's full outline, the measured lengths, the cut-away's intermediate
// point, and the properties a seam takes from the fibre script that laid it.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/voile_zones.h"

using namespace dbl;

namespace {

constexpr float kEspacementNul = 1e-6f;
constexpr float kOffsetCoinNul = 1e-5f;
constexpr double kSegmentNegligeable = 1e-6;
// A polyline lies along the outline when its samples are within chord / 10000 of it.
constexpr double kFractionCordeLeLongDuContour = 10000;
constexpr int32_t kNbEchantillonsLeLongDuContour = 11;

// Makes supplier names comparable whatever their case or outer blanks. The characters go through
// unsigned char because std::isspace is undefined for negative values.
std::string MinusculesSansBlancs(const std::string& p_texte) {
  size_t a = 0, b = p_texte.size();
  while (a < b && std::isspace(static_cast<unsigned char>(p_texte[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(p_texte[b - 1]))) --b;
  return AnsiLowerCase(std::string_view(p_texte).substr(a, b - a));
}

// Appends to p_dest (and p_destN) the stretch of P from developed position a to b.
void ExtraireTroncon(const t_polygone_3d& P, const t_polygone_3d& N, double a, double b, t_polygone_3d* p_dest,
                     t_polygone_3d* p_destN) {
  const int32_t n = P.Count();
  // Adds a point and its normal together, so both outputs grow by the same count. Normals are not
  // interpolated: a cut point takes the normal of the vertex whose index is passed, and {1, 0, 0}
  // stands in when N is too short.
  auto emettre = [&](const V3& X, int32_t iNormale) {
    if (p_dest) p_dest->ajouter(single(X));
    if (p_destN) p_destN->ajouter(iNormale < N.Count() ? N.Items()[size_t(iNormale)] : t_vect3{1, 0, 0});
  };
  double cumul = 0;
  bool commence = false;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const V3 A = of(P.Items()[size_t(i)]), B = of(P.Items()[size_t(i + 1)]);
    const double l = norm(B - A);
    if (!commence) {
      // Segments ending before a are skipped whole. If a lies beyond the developed length, nothing
      // is appended.
      if (cumul + l < a) {
        cumul += l;
        continue;
      }
      // A negative a is held at the first point, and a segment of zero length gives 0 instead of a
      // division by zero.
      const double f = l > 0 ? std::max(0.0, (a - cumul) / l) : 0;
      emettre(A + f * (B - A), i);
      commence = true;
    }
    // The stretch ends on this segment. With two segments of length 1, a = 0.5 and b = 1.5, the
    // points emitted lie at 0.5, 1 and 1.5. When b is past the end, or INFINITY, this test is not
    // met and the stretch runs to the last point.
    if (cumul + l >= b) {
      const double f = l > 0 ? std::clamp((b - cumul) / l, 0.0, 1.0) : 1;
      emettre(A + f * (B - A), i + 1);
      return;
    }
    emettre(B, i + 1);
    cumul += l;
  }
}

}  // namespace

// ---- Computed length

void couture_ops::CalculerLongueurElem(t_couture& p_couture) {
  const int32_t typePlan = p_couture.GetTypePlanParent();
  const bool latte = DansSetTypeCouture(kTypesLattes, p_couture.f_TypeCouture);
  const bool bande = p_couture.f_TypeCouture == H_BandeVisu;
  // For other plan types the stored length is left as it was. Plan type 2 is accepted for visual
  // stripes but not for battens or slides.
  if (!(typePlan == 1 || typePlan == 7 || (bande && typePlan == 2))) return;
  const float p = p_couture.f_ParamLongueurElem;
  if (latte || bande) {
    // Reset before the early return below: -1 tells the readers of this field to take the full
    // polyline. Clearing the flag makes the measured lengths be worked out again at the next
    // request.
    p_couture.f_LongueurElemCalculee = -1;
    p_couture.f_LongueurLatteOrElemMesuree_ok = false;
    // These cases keep -1. A parameter of 0 means full length for a visual stripe, but a length of
    // 0 for a batten that is not a full batten.
    if (p < 0 || p_couture.f_TypeCouture == H_FullBatten || (bande && p <= 0)) return;
    double l = 0;
    // Mode 0 gives the length itself, the other modes a ratio of a reference length. In the
    // default mode, a ratio of 0.6 on a polyline of developed length 4 gives 2.4.
    switch (p_couture.f_TypeParamLongueurElem) {
      case 0: l = p; break;
      case 1:
        l = double(p) * couture_ops::GetLongueurRefBordureDev(p_couture);
        break;
      case 3:
        l = double(p) * couture_ops::GetLongueurRefGuindantDev(p_couture);
        break;
      case 4: {
        t_voile_zones* voile = couture_regles::VoileDeCouture(p_couture);
        t_skeleton* sk = p_couture.f_parent ? p_couture.f_parent->SkeletonDeLaZone() : nullptr;
        std::unique_ptr<t_polygone_3d> g;
        // The geodesic starts at the first point of Polygone_chute, so that polyline must not be
        // empty.
        if (voile && sk && sk->contour().Polygone_chute().Count() > 0) {
          t_arbre_zones* racine = voile->PlanDeCoupe() ? voile->PlanDeCoupe()->arbre_zones() : nullptr;
          g = couture_regles::calculShortestGeodesicDistance(voile, racine, sk->contour().Polygone_chute().get_element(0),
                                                             sk->contour().Polygone_guindant());
        }
        // Without a geodesic the length is 0, not -1, so the element is empty and not full length.
        l = g ? double(p) * g->longueur_dev() : 0;
        break;
      }
      default:
        l = double(p) * p_couture.polygone3d().longueur_dev();
        break;
    }
    // An infinite or undefined product must not reach the polyline cuts, so it becomes 0.
    p_couture.f_LongueurElemCalculee = std::isfinite(l) ? float(l) : 0;
    t_voile_zones* voile = couture_regles::VoileDeCouture(p_couture);
    if (latte && p_couture.f_LatteCalibree && voile && voile->f_listeLongueurLatteCalibree) {
      const t_liste_reels& stock = *voile->f_listeLongueurLatteCalibree;
      const TStringList& fournisseurs = voile->f_listeLongueurLatteCalibreeFournisseurs;
      // The two lists are read in parallel: entry i of the suppliers names the maker of stock
      // length i. If their counts differ, no snapping takes place.
      if (stock.Count() >= 1 && fournisseurs.Count() == stock.Count()) {
        const std::string nom = MinusculesSansBlancs(p_couture.f_LatteCalibreeFournisseur);
        int32_t meilleur = -1;
        // Looks for the nearest stock length from the seam's supplier. With 2.0, 2.5 and 3.0 in
        // stock, a computed 2.4 becomes 2.5. The strict comparison keeps the first entry on a tie.
        // The field is written after the loop, so that the distances are all taken from the
        // computed value.
        for (int32_t i = 0; i < stock.Count(); ++i) {
          if (MinusculesSansBlancs(fournisseurs.Strings(i)) != nom) continue;
          if (meilleur < 0 || std::fabs(stock.Items()[size_t(i)] - p_couture.f_LongueurElemCalculee) <
                                  std::fabs(stock.Items()[size_t(meilleur)] - p_couture.f_LongueurElemCalculee))
            meilleur = i;
        }
        // When no entry bears the supplier's name, the computed length stands.
        if (meilleur >= 0) p_couture.f_LongueurElemCalculee = stock.Items()[size_t(meilleur)];
      }
    }
  } else if (p_couture.f_TypeCouture == H_Slide) {
    // Slides have no full-length value here. A negative parameter gives a negative result, whose
    // magnitude FillPolyLatteOrElemLongueurReelle uses.
    double l = 0;
    if (p_couture.f_TypeParamLongueurElem == 0) l = p;
    else if (p_couture.f_TypeParamLongueurElem == 1) l = double(p) * couture_ops::GetLongueurRefBordureDev(p_couture);
    else l = double(p) * p_couture.polygone3d().longueur_dev();
    p_couture.f_LongueurElemCalculee = std::isfinite(l) ? float(l) : 0;
  }
}

// ---- Polylines at real length

// Cuts the range [P, N] at the sail's full outline (the root zone of its cutting plan, or
// of a cutting plan made for the time of the cut).
static void CouperAuContourCompletVoile(t_couture& p_c, t_polygone_3d& P, t_polygone_3d& N) {
  t_voile_zones* voile = couture_regles::VoileDeCouture(p_c);
  t_contour_zone* contourZone = p_c.Get_ContourParent();
  // In these cases P and N stay uncut, and the caller goes on with the full polyline.
  if (!voile || !contourZone || P.Count() < 2) return;
  std::unique_ptr<t_plan_zones> planTemporaire;
  t_plan_zones* plan = voile->PlanDeCoupe();
  // A plan made here belongs to planTemporaire, while plan is just a pointer to it. A plan
  // obtained from the sail is not released here.
  if (!plan) {
    planTemporaire = voile->NouveauPlan(0);
    plan = planTemporaire.get();
  }
  t_arbre_zones* racine = plan->arbre_zones();
  t_contour_zone* contourRacine = racine ? racine->contour() : nullptr;
  if (!contourRacine || !contourRacine->polygone()) return;
  std::unique_ptr<t_polygone_2d> O = contourZone->Projeter_Poly3d_Sur_PlanRef(*contourRacine->polygone());
  // The outline has to be projected into O before this release. When the plan was temporary, plan,
  // racine and contourRacine must not be used from here on.
  planTemporaire.reset();
  // The crossings are found in the reference plane but applied to the 3D polyline. This relies on
  // R having one point for each point of P, so that segment i is the same in both.
  std::unique_ptr<t_polygone_2d> R = contourZone->Projeter_Poly3d_Sur_PlanRef(P);
  t_res_idpoly resO, resR;
  IntersectionPolyPolyDetail(*O, *R, resO, resR);
  // At most two crossings are used, one for each end. With none, the polyline is left whole.
  const int32_t nb = std::min(resR.nombre, 2);
  if (nb < 1 || resR.indice[0] < 0) return;
  int32_t iDebut = -1, iFin = -1;
  t_vect2 cDebut{}, cFin{};
  if (nb == 2) {
    // The crossing with the lower segment index becomes the start and the other the end, whatever
    // order they were found in.
    const int32_t k = resR.indice[0] <= resR.indice[1] ? 0 : 1;
    iDebut = resR.indice[size_t(k)], cDebut = resR.point[size_t(k)];
    iFin = resR.indice[size_t(1 - k)], cFin = resR.point[size_t(1 - k)];
  } else if (resR.indice[0] < P.Count() / 2) {
    // A single crossing trims the nearer end, judged by point index and not by length. With 10
    // points, a crossing on segment 3 trims the start and one on segment 7 trims the end.
    iDebut = resR.indice[0], cDebut = resR.point[0];
  } else {
    iFin = resR.indice[0], cFin = resR.point[0];
  }
  // Gives the position of the crossing on segment i as a fraction of its projected length, which
  // is then reused on the 3D segment. It is -1 for a negligible segment, and the callers then
  // leave the vertex where it is.
  auto fraction = [&](int32_t i, const t_vect2& C) {
    const double l = norm(of(R->Items()[size_t(i + 1)]) - of(R->Items()[size_t(i)]));
    return l > kSegmentNegligeable ? norm(of(R->Items()[size_t(i)]) - of(C)) / l : -1.0;
  };
  // The end is cut before the start, because erasing points at the front would shift iFin.
  if (iFin >= 0 && iFin + 1 < P.Count()) {
    const double f = fraction(iFin, cFin);
    P.EditValues([&](std::vector<t_vect3>& p) {
      // The vertex after the crossing is moved back onto it and becomes the last point. With iFin
      // = 7 and f = 0.25, points 0 to 8 remain and point 8 sits a quarter of the way from point 7
      // to its old place.
      if (f >= 0 && f < 1)
        p[size_t(iFin + 1)] = single(of(p[size_t(iFin)]) + f * (of(p[size_t(iFin + 1)]) - of(p[size_t(iFin)])));
      p.resize(size_t(iFin + 2));
    });
    // Normals are shortened to the same count to keep their indices in step with the points. The
    // moved vertex keeps its old normal.
    if (N.Count() > iFin + 2) N.EditValues([&](std::vector<t_vect3>& n) { n.resize(size_t(iFin + 2)); });
  }
  if (iDebut >= 0 && iDebut + 1 < P.Count()) {
    const double f = fraction(iDebut, cDebut);
    P.EditValues([&](std::vector<t_vect3>& p) {
      // The vertex before the crossing is moved forward onto it, and the points ahead of it are
      // then erased. With iDebut = 3, old point 3 becomes point 0.
      if (f >= 0)
        p[size_t(iDebut)] = single(of(p[size_t(iDebut)]) + f * (of(p[size_t(iDebut + 1)]) - of(p[size_t(iDebut)])));
      p.erase(p.begin(), p.begin() + iDebut);
    });
    if (N.Count() > iDebut) N.EditValues([&](std::vector<t_vect3>& n) { n.erase(n.begin(), n.begin() + iDebut); });

  }
  P.invalider();
}

// Whether the element's projected polyline lies along the sail's full outline.
static bool LeLongDuContourComplet(t_couture& p_c) {
  t_voile_zones* voile = couture_regles::VoileDeCouture(p_c);
  t_contour_zone* contourZone = p_c.Get_ContourParent();
  if (!voile || !contourZone) return false;
  std::unique_ptr<t_plan_zones> planTemporaire;
  t_plan_zones* plan = voile->PlanDeCoupe();
  if (!plan) {
    planTemporaire = voile->NouveauPlan(0);
    plan = planTemporaire.get();
  }
  t_contour_zone* contourRacine = plan->arbre_zones() ? plan->arbre_zones()->contour() : nullptr;
  if (!contourRacine || !contourRacine->polygone()) return false;
  std::unique_ptr<t_polygone_2d> O = contourZone->Projeter_Poly3d_Sur_PlanRef(*contourRacine->polygone());
  // Only the projected copy O is needed from here, so a temporary plan can be released.
  planTemporaire.reset();
  const t_polygone_2d& R = p_c.polygone2d_projection();
  if (R.Count() < 2 || O->Count() < 2) return false;
  // The tolerance follows the size of the element: a chord of 5 allows a gap of 0.0005.
  const double seuil = R.longueur_corde() / kFractionCordeLeLongDuContour;
  // The middle vertex is tried first, so that an element crossing the sail is turned down before
  // the sampling.
  if (O->distanceSegmentLePlusProche(R.Items()[size_t(R.Count() / 2)]) > seuil) return false;
  const float L = R.longueur_dev();
  // Samples lie at 1/11 to 10/11 of the developed length. The two ends are not tested.
  for (int32_t k = 1; k < kNbEchantillonsLeLongDuContour; ++k) {
    const t_vect2 X = R.PointaRel(float(k) / kNbEchantillonsLeLongDuContour, L, false);
    if (O->distanceSegmentLePlusProche(X) > seuil) return false;
  }
  return true;
}

void couture_ops::FillPolyLatteOrElemLongueurReelle(t_couture& p_couture, t_polygone_3d& p_poly,
                                                    t_polygone_3d* p_normales, float p_offsetDebut, float p_offsetFin) {
  // Works on copies, because the outline cut edits points and normals while the seam must keep its
  // own. The result is appended to p_poly and p_normales, so a caller wanting just this element
  // passes empty ones.
  t_polygone_3d P = p_couture.polygone3d();
  std::unique_ptr<t_polygone_3d> N = couture_ops::GetCopyPolyNormales(p_couture);
  const double L = P.longueur_dev();
  switch (p_couture.f_TypeCouture) {
    case H_Null:
      // H_Null is the kind that uses the two offsets. With a length of 2 and offsets of 0.002, the
      // stretch runs from 0.002 to 1.998.
      ExtraireTroncon(P, *N, p_offsetDebut, L - p_offsetFin, &p_poly, p_normales);
      return;
    case H_BandeVisu:
      couture_ops::FillPolysBandeDeVisuLongueursReelles(p_couture, &p_poly, p_normales, nullptr, nullptr);
      return;
    case H_KosmetikSeam: {
      const double a =
          p_couture.f_DistPremierPenonIsRatio ? p_couture.f_DistPremierPenon * L : p_couture.f_DistPremierPenon;
      double l = p_couture.f_espacementPenonsIsRatio ? p_couture.f_espacementPenons * L : p_couture.f_espacementPenons;
      // A spacing of zero means the whole length. When a is above 0, a + l then lies past the end
      // and the extraction stops at the last point.
      if (std::fabs(p_couture.f_espacementPenons) < kEspacementNul) l = L;
      ExtraireTroncon(P, *N, a, a + l, &p_poly, p_normales);
      return;
    }
    case H_Ris:
      // A reef ignores the computed length. It is cut at the outline in plan type 1 and taken
      // whole in the others.
      if (p_couture.GetTypePlanParent() == 1) CouperAuContourCompletVoile(p_couture, P, *N);
      ExtraireTroncon(P, *N, 0, INFINITY, &p_poly, p_normales);
      return;
    default:
      break;
  }
  // The cut is made when the batten must leave the outline unchanged or when a corner offset is
  // set. An element lying along the outline is excluded, since crossings between two nearly
  // coincident lines would not mark its ends.
  if ((p_couture.f_LatteSansModifContour || std::fabs(p_couture.f_OffsetCoinModifContour[0]) > kOffsetCoinNul ||
       std::fabs(p_couture.f_OffsetCoinModifContour[1]) > kOffsetCoinNul) &&
      !LeLongDuContourComplet(p_couture))
    CouperAuContourCompletVoile(p_couture, P, *N);
  // For a slide the sign does not mean full length, so its magnitude is used. For the other kinds
  // a negative value selects the whole polyline below.
  const float r = p_couture.f_TypeCouture == H_Slide ? std::fabs(p_couture.f_LongueurElemCalculee)
                                                     : p_couture.f_LongueurElemCalculee;
  // The length is counted from the start left by the outline cut, not from the seam's original
  // start. A length beyond the end gives the whole cut polyline.
  if (r < 0 || p_couture.f_TypeCouture == H_FullBatten) ExtraireTroncon(P, *N, 0, INFINITY, &p_poly, p_normales);
  else ExtraireTroncon(P, *N, 0, r, &p_poly, p_normales);
}

bool couture_ops::FillPolysBandeDeVisuLongueursReelles(t_couture& p_couture, t_polygone_3d* p_poly1,
                                                       t_polygone_3d* p_normales1, t_polygone_3d* p_poly2,
                                                       t_polygone_3d* p_normales2) {
  const t_polygone_3d P = p_couture.polygone3d();
  std::unique_ptr<t_polygone_3d> N = couture_ops::GetCopyPolyNormales(p_couture);
  const double L = P.longueur_dev();
  const double a =
      p_couture.f_DistPremierPenonIsRatio ? p_couture.f_DistPremierPenon * L : p_couture.f_DistPremierPenon;
  // A negative computed length stands for the full length here too.
  const double l = p_couture.f_LongueurElemCalculee < 0 ? L : p_couture.f_LongueurElemCalculee;
  // With f_NbPenons at 1 the stripe has two stretches, one at either end. For L = 10, a = 2 and l
  // = 3 they run from 0 to 2 and from 7 to 10. Otherwise the same numbers give one stretch from 2
  // to 5.
  if (p_couture.f_NbPenons == 1) {
    ExtraireTroncon(P, *N, 0, a, p_poly1, p_normales1);
    // The outputs may already hold points, so the result compares counts before and after. It is
    // true when the second stretch added something.
    const int32_t avant = (p_poly2 ? p_poly2->Count() : 0) + (p_normales2 ? p_normales2->Count() : 0);
    ExtraireTroncon(P, *N, L - l, L, p_poly2, p_normales2);
    return (p_poly2 ? p_poly2->Count() : 0) + (p_normales2 ? p_normales2->Count() : 0) > avant;
  }
  ExtraireTroncon(P, *N, a, a + l, p_poly1, p_normales1);
  return false;
}

// Hands the caller a new polyline at real length, without normals or offsets.
std::unique_ptr<t_polygone_3d> couture_ops::get_polygone_3d_latte(t_couture& p_couture) {
  auto poly = std::make_unique<t_polygone_3d>();
  couture_ops::FillPolyLatteOrElemLongueurReelle(p_couture, *poly, nullptr, 0, 0);
  return poly;
}

// ---- Measured lengths

static void CalculerLongueursMesurees(t_couture& p_c) {
  // Fills both measured lengths and then sets the flag that lets the two getters reuse them. The
  // second length stays 0 except for a stripe in two stretches.
  const double L = p_c.polygone3d().longueur_dev();
  const float l = p_c.f_LongueurElemCalculee;
  float m1 = 0, m2 = 0;
  const bool offsetCoin = std::fabs(p_c.f_OffsetCoinModifContour[0]) > kOffsetCoinNul ||
                          std::fabs(p_c.f_OffsetCoinModifContour[1]) > kOffsetCoinNul;
  if (p_c.f_TypeCouture == H_BandeVisu && p_c.f_NbPenons == 1) {
    // At full length the two stretches count as one, so the second length is left at 0.
    if (l < 0) {
      m1 = float(L);
    } else {
      m1 = p_c.f_DistPremierPenonIsRatio ? float(p_c.f_DistPremierPenon * L) : p_c.f_DistPremierPenon;
      m2 = l;
    }
  } else if (p_c.f_TypeCouture == H_BandeVisu) {
    m1 = l >= 0 && l < L ? l : float(L);
  } else if (p_c.f_TypeCouture == H_Ris ||
             (DansSetTypeCouture(kTypesLattes, p_c.f_TypeCouture) && p_c.f_LatteSansModifContour) || offsetCoin) {
    // In these cases the outline may shorten the element, so its real polyline is built and
    // measured instead of trusting the computed length.
    t_polygone_3d reel;
    couture_ops::FillPolyLatteOrElemLongueurReelle(p_c, reel, nullptr, 0, 0);
    m1 = reel.longueur_dev();
  } else if (l < 0 || p_c.f_TypeCouture == H_FullBatten) {
    m1 = float(L);
  } else {
    // The element cannot be longer than its polyline: a computed length of 3 on a developed length
    // of 2.5 measures 2.5.
    m1 = l < L ? l : float(L);
  }
  p_c.f_LongueurLatteOrElemMesuree = m1;
  p_c.f_LongueurLatteOrElemMesuree2 = m2;
  p_c.f_LongueurLatteOrElemMesuree_ok = true;
}

float couture_ops::LongueurLatteOrElemMesuree(t_couture& p_couture) {
  // Computed at the first request and kept until the flag is cleared, as CalculerLongueurElem does
  // for battens and visual stripes.
  if (!p_couture.f_LongueurLatteOrElemMesuree_ok) CalculerLongueursMesurees(p_couture);
  return p_couture.f_LongueurLatteOrElemMesuree;
}

float couture_ops::LongueurLatteOrElemMesuree2(t_couture& p_couture) {
  // Shares its flag with LongueurLatteOrElemMesuree, so whichever getter is called first fills
  // both values.
  if (!p_couture.f_LongueurLatteOrElemMesuree_ok) CalculerLongueursMesurees(p_couture);
  return p_couture.f_LongueurLatteOrElemMesuree2;
}

// ---- Cut-away intermediate point

void couture_ops::GetDroitesBordsCutAway(t_couture& p_couture, t_vect3& pv_pt1, t_vect3& pv_pt2, t_vect3& pv_dir1,
                                         t_vect3& pv_dir2) {
  t_contour_zone* contour = p_couture.f_parent ? p_couture.f_parent->contour() : nullptr;
  const t_polygone_3d* P = contour ? contour->polygone() : nullptr;
  // The outputs are left untouched here, so callers must give them a value first, as
  // GetPositionPtCutAway does.
  if (!P || P->Count() < 2) return;
  auto droite = [&](int32_t i, t_vect3& pt, t_vect3& dir) {
    // The index is held within the outline, so that an f_ip1 or f_ip2 out of range still gives an
    // edge line.
    i = std::clamp(i, 0, P->Count() - 1);
    pt = P->Items()[size_t(i)];
    // The direction is that of the segment arriving at the point. Point 0 has none and takes the
    // first segment. The vector is not normalised.
    dir = i == 0 ? single(of(P->Items()[1]) - of(P->Items()[0]))
                 : single(of(P->Items()[size_t(i)]) - of(P->Items()[size_t(i - 1)]));
  };
  droite(p_couture.f_ip1, pv_pt1, pv_dir1);
  droite(p_couture.f_ip2, pv_pt2, pv_dir2);
}

void couture_ops::GetPositionPtCutAway(t_couture& p_couture, float& pv_BC, float& pv_DC, int8_t& pv_cote) {
  // The outputs are zeroed first, so a seam without curve, parent or intermediate control point
  // returns zeros.
  pv_BC = pv_DC = 0;
  pv_cote = 0;
  if (!p_couture.f_courbe || !p_couture.f_parent) return;
  t_vect2 M{};
  // The index of the intermediate control point depends on the class of curve: 10 for these two, 1
  // for the others. Both paths need at least three control points.
  const bool chaine = dynamic_cast<t_courbe_bezier*>(p_couture.f_courbe.get()) ||
                      dynamic_cast<t_courbe_spolaire*>(p_couture.f_courbe.get());
  if (chaine) {
    if (p_couture.f_courbe->GetNbPointsControle() <= 2) return;
    M = p_couture.f_courbe->get_point_controle(10);
  } else if (p_couture.f_courbe->GetNbPointsControle() >= 3) {
    M = p_couture.f_courbe->get_point_controle(1);
  } else {
    return;
  }
  bool out = true, surMoule = false;
  const t_vect3 X =
      p_couture.f_parent->Point_PlanRef_To_Surface(M, out, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
                                                   /*p_flatVoileSk=*/false, p_couture.f_ContourNonFlatZone,
                                                   /*p_modeMultiThread=*/false);
  // The point has no place on the surface, so the distances are measured in the reference plane to
  // control points 2 and 0.
  if (out) {
    pv_BC = float(norm(of(M) - of(p_couture.f_courbe->get_point_controle(2))));
    pv_DC = float(norm(of(M) - of(p_couture.f_courbe->get_point_controle(0))));
  } else if (p_couture.f_CutAwayModeDefinition != 0) {
    // Distances are taken square to the edge lines. The zero values matter, since
    // GetDroitesBordsCutAway may return without writing.
    t_vect3 pt1{}, pt2{}, d1{}, d2{};
    couture_ops::GetDroitesBordsCutAway(p_couture, pt1, pt2, d1, d2);
    auto distanceDroite = [&](const t_vect3& A, const t_vect3& d) {
      const V3 u = unit(of(d));
      const V3 w = of(X) - of(A);
      // Removing the part of w along the line leaves the perpendicular part. For w = (3, 4, 0) and
      // u = (1, 0, 0) the distance is 4.
      return float(norm(w - dot(w, u) * u));
    };
    pv_BC = distanceDroite(pt2, d2);
    pv_DC = distanceDroite(pt1, d1);
  } else {
    // In mode 0 these are straight distances in space to the two ends of the seam, not lengths
    // along the surface.
    pv_BC = float(norm(of(couture_ops::PFin(p_couture)) - of(X)));
    pv_DC = float(norm(of(couture_ops::PDebut(p_couture)) - of(X)));
  }
  // The side comes from the sign of the second coordinate in the curve's own frame. Clew and head
  // count positive values as side 1, tack counts negative ones, and the rest stays 0.
  const float y = p_couture.f_courbe->PlanVersAdim(M[0], M[1])[1];
  if (((p_couture.f_TypeCouture == H_CutAwayClew || p_couture.f_TypeCouture == H_CutAwayHead) && y > 0) ||
      (p_couture.f_TypeCouture == H_CutAwayTack && y < 0))
    pv_cote = 1;
}

// ---- Properties from the fibre script

void couture_ops::ReassignPropertiesFromStringSailScriptSource(t_couture& p_couture, bool p_seulementSiCustomMode) {
  t_ScriptStringSail* s = p_couture.f_ScriptSource.ScriptStringSail();
  // With p_seulementSiCustomMode, scripts whose custom mode is not 1 leave the seam as it is.
  if (!s || (p_seulementSiCustomMode && s->f_customMode != 1)) return;
  p_couture.f_AllowFibreOutsideOutline = s->f_AllowFibreOutsideOutline;
  if (s->f_IsScriptSangles) {
    // SetTypeCouture may reset the mesh colour, so it has to come before the script's colour is
    // written below.
    p_couture.SetTypeCouture(H_Sangle);
    p_couture.f_recouvrement = s->f_LargeurSangle;
  }
  const uint32_t c = uint32_t(s->f_FiberColor);
  // The lowest byte goes to the first colour component: 0x102030 gives {0x30, 0x20, 0x10}.
  p_couture.f_couleurMaillage = {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
}
