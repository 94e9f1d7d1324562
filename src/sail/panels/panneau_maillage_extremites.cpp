// The end meshes of a panel mesh: the outline points beyond both ends of the seam rows
// handed out to the rows, the rows closed at each end, and under MAILLAGE_COUTURE_PLUS
// the seam-to-seam info of each end with its developed shape.

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/developpement_aides.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"

namespace {

// Closes the last two seam rows of the mesh, A and B, first at their start and then at their end.
// For each end it gathers a list T of points, from the outline itself or from corners and batten
// ends depending on the method, and hands them out in pairs from both tips of T towards its
// middle. A middle point left over becomes the end node; otherwise the rows are joined at a
// midpoint. The rows must already be in the mesh, and pv_iNoeud must equal its seam node count,
// because rows refer to nodes by number.
constexpr float kPiExtremites = 3.14159265358979f;

t_vect3 MoinsExt3(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float AngleExt3(const t_vect3& u, const t_vect3& v) {
  const float nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const float nv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector has no direction; the angle 0 makes the hand-out refuse the point, as it asks
  // for more than a right angle.
  if (nu <= 0 || nv <= 0) return 0;
  const float c = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (nu * nv);
  // Rounding can push the cosine just past 1 or -1, where acos gives NaN.
  return std::acos(std::max(-1.0f, std::min(1.0f, c)));
}
// Squared distance, compared only with others of its kind. Clamping t keeps the foot on the
// segment: for a = (0,0), b = (2,0), q = (3,1), t = 1.5 becomes 1 and the result is 2. A segment
// of no length counts as the point a.
float Dist2SegmentExt(const t_vect2& q, const t_vect2& a, const t_vect2& b) {
  const t_vect2 ab{b[0] - a[0], b[1] - a[1]}, aq{q[0] - a[0], q[1] - a[1]};
  const float l2 = ab[0] * ab[0] + ab[1] * ab[1];
  float t = l2 > 0 ? (aq[0] * ab[0] + aq[1] * ab[1]) / l2 : 0;
  t = std::max(0.0f, std::min(1.0f, t));
  const float dx = aq[0] - t * ab[0], dy = aq[1] - t * ab[1];
  return dx * dx + dy * dy;
}
bool EgauxExt(const t_vect3& a, const t_vect3& b) {
  return std::fabs(a[0] - b[0]) <= 1e-5f && std::fabs(a[1] - b[1]) <= 1e-5f && std::fabs(a[2] - b[2]) <= 1e-5f;
}
bool Differents2Ext(const t_vect2& a, const t_vect2& b) {
  return std::fabs(a[0] - b[0]) > 1e-5f || std::fabs(a[1] - b[1]) > 1e-5f;
}

// One seam row of the mesh, read and extended through its point infos.
struct t_rangeeExtremite {
  t_3dAdevelopper& m;
  t_liste_Infopoint& infos;
  int32_t count() const { return infos.Count(); }
  t_vect3 point(int32_t k) const {
    const int32_t num = infos.get_element(k).numero;
    return num >= 0 && num < m.f_Noeuds_coutures.Count() ? m.f_Noeuds_coutures.get_element(num) : t_vect3{0, 0, 0};
  }
  // The node goes to the end of the mesh's list even when its info is inserted at the front of the
  // row, so numbers do not follow the order along the row.
  void ajouter(bool devant, const t_vect3& p, int32_t& pv_iNoeud, int8_t type) {
    m.Ajouter_Noeud_coutures(p);
    if (devant) infos.Inserer_element_Infopoint(0, pv_iNoeud, 1, 1, 0, 0, type);
    else infos.Ajouter_element_Infopoint(pv_iNoeud, 1, 1, 0, 0, type);
    ++pv_iNoeud;
  }
  // Moves the node itself, so any other info holding the same number moves with it.
  void deplacer(int32_t k, const t_vect3& p) {
    const int32_t num = infos.get_element(k).numero;
    if (num >= 0 && num < m.f_Noeuds_coutures.Count()) m.f_Noeuds_coutures.set_element(num, p);
  }
};

// The angle at the row's end node between the row and the direction to q.
float AngleRangeeExt(const t_rangeeExtremite& r, bool debut, const t_vect3& q) {
  const int32_t z = r.count();
  const int32_t k0 = debut ? 0 : z - 1;
  const t_vect3 p0 = r.point(k0);
  t_vect3 suivant = p0;
  // Nodes lying on the end node are skipped, since the hand-out can repeat an end and a repeated
  // node gives no direction. If none differs, the angle is 0.
  for (int32_t k = debut ? 1 : z - 2; debut ? k < z : k >= 0; k += debut ? 1 : -1) {
    if (distance_carre_3d(r.point(k), p0) >= 1e-12f) {
      suivant = r.point(k);
      break;
    }
  }
  return AngleExt3(MoinsExt3(suivant, p0), MoinsExt3(q, p0));
}

int32_t PointContourLePlusProcheExt(const t_polygone_3d& c, const t_vect3& p) {
  int32_t best = -1;
  float d = 0;
  // The last point is left out as the repeat that closes the outline, except when it is the only
  // one. An empty outline gives -1, and of equal distances the first wins.
  for (int32_t i = 0; i + 1 < c.Count() || (i == 0 && c.Count() == 1); ++i) {
    const float di = distance_carre_3d(c.get_element(i), p);
    if (best < 0 || di < d) best = i, d = di;
  }
  return best;
}

}  // namespace

bool zone_panneaux::CalculerMaillesExtremitesPanneau(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                                     int32_t& pv_iExt, int32_t& pv_iNoeud, int32_t p_iExtAvant,
                                                     int32_t p_iNoeudAvant, const t_planMaillage& p_plan,
                                                     const t_polygone_3d& p_contour3d, t_polygone_2d& p_coins2d,
                                                     t_polygone_3d& p_coins3d,
                                                     const t_polygone_3d* p_extremitesLattes) {
  // Only a failed ordering of the points clears this; the meshes are still built in that case.
  bool resultat = true;
  const bool plus = p_zone.f_reglages.f_methodeMailleur == MAILLAGE_COUTURE_PLUS;
  // Preparation: the points the rows' step appended come before a closing repeat.
  if (p_coins2d.Count() > 1 && Differents2Ext(p_coins2d.dernier(), p_coins2d.premier())) {
    // Repeating the last point lets the loop over the corners, which stops one short, reach it: A
    // B C A X becomes A B C A X X, and X is visited.
    p_coins2d.Ajouter(p_coins2d.dernier());
    if (p_coins3d.Count() > 0) p_coins3d.ajouter(p_coins3d.dernier());
  }
  const int32_t nbRangees = p_maillage.f_Mailles_coutures.Count();
  std::unique_ptr<t_info_seamToSeamPlus> infos[2];
  if (plus)
    for (auto& info : infos) {
      info = std::make_unique<t_info_seamToSeamPlus>();
      // These values stay when the panel has no two usable rows, as the infos are stored
      // regardless.
      info->IndiceMaille0Ext = info->IndiceMaille1Ext = info->IndiceMaille0Ref = info->IndiceMaille1Ref = -1;
      info->TypeNoeudMaille0Ext = info->TypeNoeudMaille1Ext = info->TypeNoeudMaille0Ref = info->TypeNoeudMaille1Ref = -1;
      if (!info->PolyAPlat) info->PolyAPlat = std::make_unique<t_polygone_2d>();
    }
  if (nbRangees >= 2 && p_maillage.f_Mailles_coutures.GetMaille(nbRangees - 2)->Count() >= 2 &&
      p_maillage.f_Mailles_coutures.GetMaille(nbRangees - 1)->Count() >= 2) {
    t_rangeeExtremite A{p_maillage, *p_maillage.f_Mailles_coutures.GetMaille(nbRangees - 2)};
    t_rangeeExtremite B{p_maillage, *p_maillage.f_Mailles_coutures.GetMaille(nbRangees - 1)};
    // LA, LB and the four end points are copied before the hand-out lengthens the rows, so the
    // reference chord and the final node search refer to the original rows.
    t_polygone_3d LA, LB;
    for (int32_t k = 0; k < A.count(); ++k) LA.ajouter(A.point(k));
    for (int32_t k = 0; k < B.count(); ++k) LB.ajouter(B.point(k));
    const t_vect3 A0 = A.point(0), B0 = B.point(0), Az = A.point(A.count() - 1), Bz = B.point(B.count() - 1);
    const t_vect2 a0 = p_plan.projeter(A0), b0 = p_plan.projeter(B0), az = p_plan.projeter(Az), bz = p_plan.projeter(Bz);
    t_vect3 RA[2], RB[2];
    for (const bool debut : {true, false}) {
      t_liste_vect3 T;
      if (plus) {
        const int32_t iA = PointContourLePlusProcheExt(p_contour3d, debut ? A0 : Az);
        const int32_t iB = PointContourLePlusProcheExt(p_contour3d, debut ? B0 : Bz);
        if (iA >= 0 && iB >= 0) {
          t_liste_vect3 brut;
          // T runs from B to A at the start and from A to B at the end; the hand-out and R both
          // rely on these directions.
          if (debut) p_contour3d.FillPolyFragmentPoint(p_contour3d.get_element(iB), p_contour3d.get_element(iA), Az, brut);
          else p_contour3d.FillPolyFragmentPoint(p_contour3d.get_element(iA), p_contour3d.get_element(iB), A0, brut);
          for (int32_t i = 0; i < brut.Count(); ++i)
            if (T.Count() == 0 || distance_carre_3d(T.dernier(), brut.get_element(i)) >= 1e-6f) T.ajouter(brut.get_element(i));
          if (T.Count() == 1) T.vider();
        }
        // Reference step: the chord between the rows clear of the end's outline.
        t_polygone_3d R;
        // R holds the points of T from A's side to B's at either end, matching the chord from RA
        // to RB.
        for (int32_t i = 0; i < T.Count(); ++i) R.ajouter(T.get_element(debut ? T.Count() - 1 - i : i));
        const float lA = LA.longueur_dev(), lB = LB.longueur_dev();
        // Fraction of each row's length at which the chord is set, counted inwards from the end
        // being closed: 0.05 at the start is 0.95 at the end.
        float p = 0.05f;
        auto prendre = [&]() {
          RA[debut ? 0 : 1] = LA.PointaRel(debut ? p : 1 - p, lA, false);
          RB[debut ? 0 : 1] = LB.PointaRel(debut ? p : 1 - p, lB, false);
        };
        prendre();
        auto degage = [&]() {
          if (R.Count() == 0) return true;
          const t_vect2 ra = p_plan.projeter(RA[debut ? 0 : 1]), rb = p_plan.projeter(RB[debut ? 0 : 1]);
          const t_vect2 r0 = p_plan.projeter(R.premier()), rl = p_plan.projeter(R.dernier());
          // The chord is clear when the outline points all lie on one side of it, each at least
          // this far away. With 0.4 and 0.8 between the tips and the chord's ends, the margin is
          // 0.1.
          const float e = 0.25f * std::min(distance_2d(r0, ra), distance_2d(rl, rb));
          const float s0 = distance_signee_point_droite_2d(r0, ra, rb);
          for (int32_t i = 0; i < R.Count(); ++i) {
            const float s = distance_signee_point_droite_2d(p_plan.projeter(R.get_element(i)), ra, rb);
            if (std::fabs(s) < e || (s > 0) != (s0 > 0)) return false;
          }
          return true;
        };
        // The chord moves inwards by 0.01 at a time; at 0.6 it is kept even if it is not clear.
        while (p < 0.6f && !degage()) {
          p += 0.01f;
          if (p > 0.6f) p = 0.6f;
          prendre();
        }
        if (R.Count() >= 2) {
          t_liste_vect3 corde;
          const int32_t c = R.Count();
          for (int32_t i = 0; i < c; ++i) {
            // The chord gets as many points as R, so they pair up one to one. Five points give 0,
            // 0.25, 0.5, 0.75 and 1; the test for two points keeps the divisor above zero.
            const float f = float(i) / float(c - 1);
            const t_vect3 ra = RA[debut ? 0 : 1], rb = RB[debut ? 0 : 1];
            t_vect3 q{ra[0] + f * (rb[0] - ra[0]), ra[1] + f * (rb[1] - ra[1]), ra[2] + f * (rb[2] - ra[2])};
            bool out = false;
            t_triangleSurface* tri = nullptr;
            if (p_zone.SurfaceDeLaZone() != nullptr) q = p_zone.Point3d_To_Surface_WithLocalNormalVect(q, out, tri);
            corde.ajouter(q);
          }
          DevelopperBandeEntrePolylignes(corde, R, *infos[debut ? 0 : 1]->PolyAPlat, !debut);
        }
      } else {
        const t_vect2 c0 = debut ? a0 : az, c1 = debut ? b0 : bz;
        const t_vect2 x = p_plan.projeter(debut ? A.point(1) : A.point(A.count() - 2));
        const t_vect2 y = p_plan.projeter(debut ? B.point(1) : B.point(B.count() - 2));
        // The second nodes of both rows tell on which side of the end line the rows run; summing
        // them lets the farther one decide if they disagree.
        const float somme = distance_signee_point_droite_2d(x, c0, c1) + distance_signee_point_droite_2d(y, c0, c1);
        // The flag is reversed at the end and so is the test below, so both ends agree: a positive
        // sum keeps points left of c0 to c1, a negative one the others.
        const bool cote = debut ? somme > 0 : somme < 0;
        auto auDela = [&](const t_vect2& q) {
          if (debut) return cote ? EstAGauche(c0, c1, q) : !EstAGauche(c0, c1, q);
          return cote ? !EstAGauche(c0, c1, q) : EstAGauche(c0, c1, q);
        };
        auto candidat = [&](const t_vect3& q3) {
          const t_vect2 q = p_plan.projeter(q3);
          if (!auDela(q)) return;
          for (int32_t i = 0; i < T.Count(); ++i)
            if (EgauxExt(T.get_element(i), q3)) return;
          const float dIci = debut ? Dist2SegmentExt(q, a0, b0) : Dist2SegmentExt(q, az, bz);
          const float dLa = debut ? Dist2SegmentExt(q, az, bz) : Dist2SegmentExt(q, a0, b0);
          // The strict comparison gives a point to one end at most; one equally far from both goes
          // to neither.
          if (dIci < dLa) T.ajouter(q3);
        };
        // The first corner can come up twice when points follow the closing one; the duplicate
        // test in candidat drops the second.
        for (int32_t i = 0; i + 1 < p_coins3d.Count(); ++i) candidat(p_coins3d.get_element(i));
        if (p_extremitesLattes != nullptr)
          for (int32_t i = 0; i < p_extremitesLattes->Count(); ++i) candidat(p_extremitesLattes->get_element(i));
        if (T.Count() >= 2)
          resultat = OrdonnerPointsCheminMinimal(debut ? A0 : Az, debut ? B0 : Bz, T, !debut) && resultat;
      }
      // Hand-out.
      const int32_t m = T.Count(), h = m / 2;
      for (int32_t k = 0; k < h; ++k) {
        const t_vect3 qA = T.get_element(debut ? m - 1 - k : k), qB = T.get_element(debut ? k : m - 1 - k);
        // Outside the plus method a row takes a point only if it leads onwards, at more than a
        // right angle from the row's inward direction.
        const bool prendA = plus || AngleRangeeExt(A, debut, qA) > kPiExtremites / 2;
        const bool prendB = plus || AngleRangeeExt(B, debut, qB) > kPiExtremites / 2;
        if (!prendA && !prendB) continue;
        const t_vect3 bout_A = A.point(debut ? 0 : A.count() - 1), bout_B = B.point(debut ? 0 : B.count() - 1);
        // A row that refuses its point repeats its own end node while the other takes one, so both
        // rows grow by the same number of nodes.
        A.ajouter(debut, prendA ? qA : bout_A, pv_iNoeud, -1);
        B.ajouter(debut, prendB ? qB : bout_B, pv_iNoeud, -1);
      }
      auto maille = std::make_unique<t_liste_Infopoint>();
      if (m % 2 == 1) {
        p_maillage.Ajouter_Noeud_extremites(T.get_element(h));
        maille->Ajouter_element_Infopoint(pv_iExt, 1, 1, 0, 0, 0);
        ++pv_iExt;
      } else {
        // An even count, zero included, leaves no middle point. Rows whose ends are apart each get
        // their own node at the midpoint; ends already together are moved there, which avoids a
        // segment of no length.
        const int32_t kA = debut ? 0 : A.count() - 1, kB = debut ? 0 : B.count() - 1;
        const t_vect3 pa = A.point(kA), pb = B.point(kB);
        const t_vect3 M{0.5f * (pa[0] + pb[0]), 0.5f * (pa[1] + pb[1]), 0.5f * (pa[2] + pb[2])};
        if (distance_3d(pa, pb) > 1e-5f) {
          A.ajouter(debut, M, pv_iNoeud, 0);
          B.ajouter(debut, M, pv_iNoeud, 0);
        } else {
          A.deplacer(kA, M);
          B.deplacer(kB, M);
        }
      }
      // Added even when empty, so a panel with usable rows gets two end meshes, start then end.
      p_maillage.Ajouter_Maille_extremites(std::move(maille));
    }
    if (plus) {
      auto proche = [&](const t_vect3& p, int32_t& pv_indice, int32_t& pv_type) {
        p_maillage.RechercheNoeudLePlusProche(p, true, true, false, p_iNoeudAvant, p_iExtAvant, 0, pv_indice, pv_type,
                                              false, t_vect3{0, 0, 0}, t_vect3{0, 0, 0});
      };
      for (int32_t e = 0; e < 2; ++e) {
        t_info_seamToSeamPlus& info = *infos[e];
        // Index 0 is the start and 1 the end. RA and RB are positions on the rows, not nodes,
        // hence the search for the nearest one.
        proche(e == 0 ? A0 : Az, info.IndiceMaille0Ext, info.TypeNoeudMaille0Ext);
        proche(e == 0 ? B0 : Bz, info.IndiceMaille1Ext, info.TypeNoeudMaille1Ext);
        proche(RA[e], info.IndiceMaille0Ref, info.TypeNoeudMaille0Ref);
        proche(RB[e], info.IndiceMaille1Ref, info.TypeNoeudMaille1Ref);
      }
    }
  }
  if (plus)
    for (auto& info : infos) p_maillage.f_info_SeamToSeamPlus.Ajouter(std::move(info));
  // Restoration: the corner polygons as they were before the rows were built.
  while (p_coins2d.Count() > 1 && Differents2Ext(p_coins2d.dernier(), p_coins2d.premier())) {
    // Removes both the repeat added above and the points the rows' step appended: A B C A X X goes
    // back to A B C A.
    p_coins2d.supprimer_element(p_coins2d.Count() - 1);
    if (p_coins3d.Count() > 0) p_coins3d.supprimer_element(p_coins3d.Count() - 1);
  }
  return resultat;
}
