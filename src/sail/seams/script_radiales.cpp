// Radial seams fanning from a convergence point near the block's start corner, and the
// seam ends spread along a divided edge.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// Next (or previous) point of a closed polygon that differs from point j; the closing
// point counts as a point of its own.
int32_t VoisinDifferentRadial(const t_polygone_2d& S, int32_t j, bool suivant) {
  // The count includes the closing point, so stepping from index 0 backwards first meets the
  // closing duplicate; the zero-distance test then skips it. When all points coincide the walk
  // comes back round and j itself is returned, so a caller can get its own index back.
  const int32_t n = S.Count();
  int32_t i = j;
  for (int32_t k = 0; k < n; ++k) {
    i = suivant ? (i + 1) % n : (i - 1 + n) % n;
    if (sr::Dist2(S.get_element(i), S.get_element(j)) > 0) return i;
  }
  return j;
}

// Same, the closing point skipped.
int32_t VoisinDifferentFermeRadial(const t_polygone_2d& S, int32_t j, bool suivant) {
  // The modulus leaves out the closing point, and a start index on that point is folded to 0,
  // which is the same place. With five stored points m is 4, so j = 4 starts from 0.
  const int32_t m = std::max(S.Count() - 1, 1);
  int32_t i = j >= m ? 0 : j;
  for (int32_t k = 0; k < m; ++k) {
    i = suivant ? (i + 1) % m : (i - 1 + m) % m;
    if (sr::Dist2(S.get_element(i), S.get_element(j)) > 0) return i;
  }
  return j;
}

// The two ends of the angular sector seen from q, and the sector pivot.
void ExtremitesSecteurRadial(const t_polygone_2d& S, const t_vect2& q, float k, bool alternative,
                             int32_t& A, int32_t& B, t_vect2& pivot) {
  // The nearest index is raised to 0 when the search gives a negative one; callers still have to
  // rule out an empty polygon first.
  const int32_t j = std::max(S.Rechercher_indice_point_le_plus_proche(q, true), 0);
  if (alternative) {
    pivot = S.get_element(j);
    A = VoisinDifferentRadial(S, j, false);
    B = VoisinDifferentRadial(S, j, true);
    return;
  }
  pivot = q;
  // A larger k looks for the sector ends closer to q: k = 2 uses half the developed length, k = 5
  // a fifth. When no point is found at that distance, the nearest distinct neighbour on that side
  // stands in, so A and B stay usable indices.
  const float L = S.longueur_dev() / k;
  A = S.trouveIndicePtDistantPt(j, q, L, false);
  if (A < 0) A = VoisinDifferentFermeRadial(S, j, false);
  B = S.trouveIndicePtDistantPt(j, q, L, true);
  if (B < 0) B = VoisinDifferentFermeRadial(S, j, true);
}

}  // namespace

// The point the radial seams converge on, moved from the nearest angular outline point
// by the centre offsets on the zone's first seam.
static t_vect2 PointConvergenceRadial(t_arbre_zones& z, const T_BlocScriptDecoupe& b, const t_polygone_2d& E,
                                      const t_vect2& x) {
  // The offsets count only for the first seam of the zone; later seams, negligible offsets and
  // outlines under three points return x unchanged.
  const float H = b.f_CenterHorizontalOffset, V = b.f_CenterVerticalOffset;
  if (z.NbCoutures() != 0 || (std::fabs(V) <= 1e-5f && std::fabs(H) <= 1e-5f) || E.Count() < 3) return x;
  int32_t j = std::max(E.Rechercher_indice_point_le_plus_proche(x, false), 0);
  j = E.FindPositionPointAnguleuxPlusProche_methode_comparative(j, sr::kPi / 16, 2 * std::max(std::fabs(V), std::fabs(H)),
                                                                3, false, true, true, 0);
  if (j < 0 || j >= E.Count()) return x;
  const t_vect2 K = E.get_element(j);
  const t_vect2 a = sr::Unit(sr::Sub(E.get_element(VoisinDifferentFermeRadial(E, j, true)), K));
  const t_vect2 bb = sr::Unit(sr::Sub(E.get_element(VoisinDifferentFermeRadial(E, j, false)), K));
  // The side with the larger |x| carries the horizontal offset and the other the vertical one, so
  // the offsets follow the corner's real sides, not the axes. With sides (0.8, 0.6) and (0, 1), H
  // = 0.1 and V = 0.2, the point lands at K + (0.08, 0.26).
  const bool aHoriz = std::fabs(a[0]) > std::fabs(bb[0]);
  const t_vect2 horiz = aHoriz ? a : bb, vert = aHoriz ? bb : a;
  return sr::Add(K, sr::Add(sr::Mul(horiz, H), sr::Mul(vert, V)));
}

// Works out one seam per call: the separation type gives a width, an angle or a target point,
// which becomes a line from the convergence point; its far crossing F with the remaining inner
// outline then fixes the seam, which is finally cut on the zone's whole outline. A null result
// means the block has no further seam or a line missed an outline.
std::unique_ptr<t_couture> zone_coutures::Script_RechercherCoutureRadiale(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d& p_coinsInterneRestant) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t N = p_zone.NbCoutures(), n = p_NbCouturesPoseesDansBloc;
  if (p_reference.f_polygone->Count() == 0) return nullptr;
  const t_vect2 d = p_reference.f_direction, ud = sr::Unit(d), P = p_reference.f_point;
  const t_vect2 R = p_reference.f_polygone->dernier();
  const t_polygone_2d& E = p_contourInterneRestant;
  const t_polygone_2d& C = p_coinsInterneRestant;
  const float e = b.f_panelWidthEvolution;
  if (N == 0) b.f_PtConvergenceScript = b.f_PtConvergenceScript2 = P;

  float w = 0, phi = 0;
  // r is the number of panels still to make, and -1 means that the separation type does not count
  // them, which keeps the stop test below from firing.
  int32_t r = -1;
  t_vect2 T{};
  switch (b.f_typeSeparationZone) {
    case 1: w = b.GetLargeurEvolutivePanneau(n); break;
    case 2: {
      // With four panels in the zone, r runs 4, 3, 2 for the first three seams and reaches 1 on
      // the fourth call, which ends the block. The early break avoids dividing a sector that needs
      // no more seams.
      r = b.f_nombrePanneauDansZone - n;
      if (r <= 1) break;
      const t_vect2 q = N > 0 ? P : sr::Add(P, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});
      const bool surContour = C.Count() < 4 || b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative;
      const t_polygone_2d* S = surContour ? &E : &C;
      int32_t A = 0, B = 0;
      t_vect2 pivot{};
      if (S->Count() == 0) return nullptr;
      ExtremitesSecteurRadial(*S, q, surContour ? 2.0f : 5.0f, b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative,
                              A, B, pivot);
      // When both ends found on the corner polygon are the same point, the sector has no opening
      // to divide, so the search is repeated on the full inner outline with the wider distance.
      if (!surContour && sr::Dist2(S->get_element(A), S->get_element(B)) == 0 && E.Count() > 0) {
        S = &E;
        ExtremitesSecteurRadial(*S, q, 2.0f, b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative, A, B, pivot);
      }
      t_vect2 u = sr::Sub(S->get_element(A), pivot), v = sr::Sub(S->get_element(B), pivot);
      // Once a seam exists, only the sector still open is divided: it runs from the reference line
      // R - P to whichever arm lies further along d. Dividing it by the panels left, not by the
      // total, lets each call take up the error of the seams before it.
      if (N > 0) {
        v = sr::Dot(u, d) > sr::Dot(v, d) ? u : v;
        u = sr::Sub(R, P);
      }
      const float theta = std::fabs(sr::AngleSigne(u, v));
      phi = sr::PremierePart(theta, e, r);
      break;
    }
    case 3:
      if (b.f_nombreDivisionEdge > 0) {
        // The list is filled on the block's first seam only, then used up one point per call.
        // Three points give r = 4, 3, 2, and the next call finds the list empty and stops with r =
        // 1. The list of the other side loses its head too, so that both stay in step.
        zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(p_zone, p_reference, b, E, n, 2);
        r = 1;
        if (b.f_liste_Ext_Cout_radiales_div_edge2.Count() > 0) {
          r = b.f_liste_Ext_Cout_radiales_div_edge2.Count() + 1;
          T = b.f_liste_Ext_Cout_radiales_div_edge2.get_element(0);
          b.f_liste_Ext_Cout_radiales_div_edge2.supprimer_element(0);
          if (b.f_liste_Ext_Cout_radiales_div_edge1.Count() > 0) b.f_liste_Ext_Cout_radiales_div_edge1.supprimer_element(0);
        }
      }
      break;
    default: w = b.f_largeurPanneau; break;
  }
  // Counted down to the last panel (or none left): no more seams.
  if (r != -1 && r <= 1) return nullptr;

  t_vect2 O{}, D{}, p{};
  if (b.f_typeSeparationZone == 3) {
    // The line is shifted 0.0001 along the advance direction while its direction is still taken
    // from P to T, so it runs parallel to that chord just beside it.
    O = sr::Add(P, sr::Mul(ud, 0.0001f));
    D = sr::Sub(T, P);
    p = P;
  } else if (b.f_typeSeparationZone == 2) {
    p = PointConvergenceRadial(p_zone, b, E, P);
    // The sign of the angle between the reference line and d picks the side of the turn, so that
    // phi opens towards the part of the zone not yet cut.
    const float sens = sr::AngleSigne(sr::Sub(R, p), d) > 0 ? phi : -phi;
    D = sr::Rot(sr::Sub(R, p), sens);
    O = sr::Add(p, sr::Mul(ud, 0.0001f));
  } else {
    p = PointConvergenceRadial(p_zone, b, E, P);
    // The line aims at the end of the reference moved along ud by the width plus the trial
    // correction: a width of 0.9 with a correction of -0.02 aims 0.88 away. The convergence point
    // does not move with the correction.
    D = sr::Sub(sr::Add(R, sr::Mul(ud, w + p_correction.f_decallageCorrection)), p);
    O = p;
  }
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(E, O, D, res);
  if (!res.inter_Ok) return nullptr;
  const t_vect2 F = res.point[1];
  // For a divided edge the offsets are applied only after F is known, so they move the start of
  // the seam and leave its end on the division point's line.
  if (b.f_typeSeparationZone == 3) p = PointConvergenceRadial(p_zone, b, E, P);

  const t_polygone_2d& Z = *p_zone.contour()->Get_polygone_projete();
  // From the zone's second seam on, the starts are spread out instead of meeting in one point. p
  // moves by the offset towards the outline crossing nearest to q, which keeps it near the border;
  // if that line misses the outline, p goes straight to q.
  if (N > 0 && std::fabs(b.f_decallageScript) >= 1e-8f) {
    const t_vect2 q = sr::Add(p, sr::Mul(ud, b.f_decallageScript));
    t_res_idpoly rq;
    IntersectionDroitePolyOrientee(Z, q, sr::Sub(F, q), rq);
    if (rq.inter_Ok) {
      const t_vect2 proche = sr::Dist2(rq.point[0], q) < sr::Dist2(rq.point[1], q) ? rq.point[0] : rq.point[1];
      p = sr::Add(p, sr::Mul(sr::Unit(sr::Sub(proche, p)), b.f_decallageScript));
    } else {
      p = q;
    }
  }
  D = sr::Sub(F, p);
  // The seam is oriented so that its right-hand normal (y, -x) points along d. With d = (0, 1), a
  // direction (1, 0) has normal (0, -1) and is reversed to (-1, 0). The order of the two seam ends
  // follows from this.
  if (sr::Dot({D[1], -D[0]}, d) < 0) D = sr::Mul(D, -1);
  t_res_idpoly fin;
  IntersectionDroitePolyOrientee(Z, p, D, fin);
  if (!fin.inter_Ok) return nullptr;
  return Script_CreerCoutureScript(p_zone, fin, b, b.f_recouvrement);
}

// Appends the division points to the block's list for side 1 or 2, and does so only while the
// block has no seam; other sides and outlines with under two distinct indices are ignored.
void zone_coutures::FindPtsExtremitesCouturesModeEdgeDivision(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                              T_BlocScriptDecoupe& p_BlocScript,
                                                              const t_polygone_2d& p_contour,
                                                              int32_t p_NbCouturesPoseesDansBloc, int32_t p_cote) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  if (b.f_nombreDivisionEdge < 1 || p_NbCouturesPoseesDansBloc != 0) return;
  t_liste_vect2* liste = p_cote == 1   ? &b.f_liste_Ext_Cout_radiales_div_edge1
                         : p_cote == 2 ? &b.f_liste_Ext_Cout_radiales_div_edge2
                                       : nullptr;
  const int32_t m = p_contour.Count() - 1;  // closed, closing point skipped
  if (!liste || p_reference.f_polygone->Count() < 2 || m < 2) return;
  const t_vect2 P0 = p_reference.f_polygone->get_element(0), P1 = p_reference.f_polygone->get_element(1);
  // The corner search reaches a tenth of the first reference segment but at least 0.05: a segment
  // of 2 gives 0.2, one of 0.3 gives 0.05.
  const float distRecherche = std::max(sr::Norm(sr::Sub(P1, P0)) / 10, 0.05f);
  auto proche = [&](const t_vect2& X) {
    int32_t i = std::max(p_contour.Rechercher_indice_point_le_plus_proche(X, false), 0);
    return i >= m ? 0 : i;
  };
  const int32_t i0 = proche(P0), i1 = proche(P1), im = proche(sr::Mul(sr::Add(P0, P1), 0.5f));
  // The midpoint tells which way the outline runs from P0 to P1. Side 2 starts at P1 and goes on
  // in that direction, side 1 starts at P0 and goes the opposite way, so both walk away from the
  // reference segment.
  const bool croissant = p_contour.SensParcoursIsIndicesCroissant(i0, im, i1);
  const bool sens = p_cote == 2 ? croissant : !croissant;
  int32_t depart = p_cote == 2 ? i1 : i0;
  depart = p_contour.FindPositionPointAnguleuxPlusProche_methode_comparative(depart, sr::kPi / 6, distRecherche, 6, false,
                                                                              true, true, 0);
  if (depart < 0 || depart >= m) depart = 0;

  float longueurMin = 0.001f;
  if (t_skeleton* sk = p_zone.SkeletonDeLaZone()) {
    const t_triangle Tr = sk->GetTriangle();
    // A turn met before this length does not end the edge, so tiny segments beside the starting
    // corner cannot cut it short. A largest sail dimension of 12 gives 0.0012.
    longueurMin = std::max({sr::Dist3(Tr.amure, Tr.corne), sr::Dist3(Tr.ecoute, Tr.drisse), sr::Dist3(Tr.ecoute, Tr.amure)}) / 10000;
  }
  // The edge: from the start until a turn above 30 degrees, at most one full turn.
  t_polygone_2d bord;
  bord.Ajouter(p_contour.get_element(depart));
  float longueur = 0;
  int32_t i = depart;
  for (int32_t k = 0; k < m; ++k) {
    const int32_t j = sens ? (i + 1) % m : (i - 1 + m) % m;
    longueur += sr::Norm(sr::Sub(p_contour.get_element(j), p_contour.get_element(i)));
    bord.Ajouter(p_contour.get_element(j));
    i = j;
    if (std::fabs(p_contour.AngleAuPoint(j, true, true)) > 0.5235988f && longueur >= longueurMin) break;
  }
  t_polygone_3d bord3;
  // Lengths are measured on the surface, not in the plane, so the divisions are equal or graded
  // along the real cloth edge.
  for (const t_vect2& v : bord.Items()) bord3.Ajouter(Script_PointSurSurface(p_zone, v));
  float Lt = 0;
  for (int32_t k = 1; k < bord3.Count(); ++k) Lt += sr::Dist3(bord3.get_element(k - 1), bord3.get_element(k));
  const int32_t nb = b.f_nombreDivisionEdge;
  const float e = b.f_panelWidthEvolution;
  // The 3D point at developed length s along the edge.
  auto pointA = [&](float s) {
    float cumul = 0;
    for (int32_t k = 1; k < bord3.Count(); ++k) {
      const t_vect3 A = bord3.get_element(k - 1), B = bord3.get_element(k);
      const float l = sr::Dist3(A, B);
      // Zero-length segments are passed over to avoid a division by zero, and a length beyond the
      // end through rounding gives the last point.
      if (cumul + l >= s && l > 0) {
        const float t = (s - cumul) / l;
        return t_vect3{A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1]), A[2] + t * (B[2] - A[2])};
      }
      cumul += l;
    }
    return bord3.dernier();
  };
  if (b.f_AddCoutStart) liste->Ajouter(bord.premier());
  for (int32_t k = 1; k < nb && bord3.Count() > 1; ++k) {
    float s = Lt * float(k) / float(nb);
    // Shares grow by the ratio e, and f is the first of them. With Lt = 7, e = 2 and three
    // divisions, f = 1 and the points fall at 1 and 3, leaving shares 1, 2 and 4. Near e = 1 the
    // formula would become 0/0, hence the even split.
    if (std::fabs(e - 1) > 0.0001f) {
      const float f = Lt * (1 - e) / (1 - std::pow(e, float(nb)));
      s = f * (1 - std::pow(e, float(k))) / (1 - e);
    }
    liste->Ajouter(p_zone.contour()->Projeter_Point3d_Sur_PlanRef(pointA(s)));
  }
  if (b.f_AddCoutEnd) liste->Ajouter(bord.dernier());
}
