// The wing's skin: rings up the bent axis, named points on the axis frames, and the
// mesh with its anchorages, projected outlines and picture texture.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/image_decode.h"
#include "platform/streams.h"
#include "rig/aile.h"
#include "rig/aile_anneaux.h"
#include "rig/aile_params.h"
#include "rig/vecteurs_cst_rig.h"
#include "scene/resolution_ancrage.h"

namespace {

using namespace vecteurs_cst_rig;

// Ties follow the current rounding mode, by default to the even neighbour, so 2.5 gives 2. The
// clamp to 2e9 either way comes before the cast because converting a double outside the int32
// range is undefined; NaN and infinities give 0 for the same reason.
int32_t arrondiMaillageWing(double p_v) {
  if (!std::isfinite(p_v)) return 0;
  return int32_t(std::nearbyint(std::clamp(p_v, -2e9, 2e9)));
}

// A section point laid on the frame at F, then turned by the inclination about z and by
// the orientation angle about the axis.
struct RepereAnneauWing {
  t_vect3 F, e1, e2, e3;
  float inclinaison, orientation;

  // The section's first coordinate runs along e2 and its second along e1. Both turns are taken
  // about F, so the section's own origin lands on F whatever the angles. The inclination has to be
  // applied first: the two rotations use different axes, and swapping them would move the points.
  t_vect3 placer(const t_vect2& p) const {
    const t_vect3 v = plusRigCST(F, plusRigCST(foisRigCST(p[0], e2), foisRigCST(p[1], e1)));
    t_vect3 incline, tourne;
    rotation_autour_axe_3d(F, {0, 0, 1}, v, inclinaison, incline);
    rotation_autour_axe_3d(F, e3, incline, -orientation, tourne);
    return tourne;
  }
};

// A null outline and an index past the end both read as the section's origin, so outlines of
// unequal length can be blended point by point. A negative index is not tested; callers count up
// from 0.
t_vect2 pointOuOrigineWing(const t_polygone_2d* p_poly, int32_t i) {
  if (p_poly == nullptr || i >= p_poly->Count()) return {0, 0};
  return p_poly->get_element(i);
}

}  // namespace

// ---- Frames on the axis

void t_Wing::RepereLocalWing(float p_t, float p_delta, t_vect3& pv_A, t_vect3& pv_e1, t_vect3& pv_e2,
                             t_vect3& pv_e3) {
  // The tangent T is a difference over p_delta, taken backwards except close to the start, where t
  // - p_delta would fall below 0. With p_delta 0.001, t = 0 uses the points at 0.001 and 0, while
  // t = 1 uses those at 1 and 0.999, so the axis is not sampled outside its ends.
  pv_A = PointCintreWing(p_t);
  const t_vect3 T = p_t - p_delta < 0 ? moinsRigCST(PointCintreWing(p_t + p_delta), pv_A)
                                      : moinsRigCST(pv_A, PointCintreWing(p_t - p_delta));
  const t_vect3 D = f_cintre ? f_cintre->vectdir() : t_vect3{1, 0, 0};
  // Two successive cross products leave e3 along the tangent, with e1 and e2 spanning the ring's
  // plane. For D along x and a tangent along z, e2 comes out along x. D must not be parallel to
  // the tangent, since their product would then have no direction.
  pv_e1 = unitaireRigCST(vectorielRigCST(D, T));
  pv_e2 = unitaireRigCST(vectorielRigCST(T, pv_e1));
  pv_e3 = unitaireRigCST(vectorielRigCST(pv_e1, pv_e2));
}

// ---- Rings

void t_Wing::CalculerPointsSections(t_sectionPointsArrays& pv_anneaux, int32_t& pv_nbAnneaux, float p_delta,
                                    t_liste_reels* p_hauteurs, std::vector<int32_t>* pv_nbAnneauxParPartie) {
  const t_pWing& bloc = *f_pWing;
  const t_WingSectionList& sections = bloc.f_sections;
  const int32_t nbNiveaux = sections.f_LevelHeights.Count();
  const int32_t nbParts = NbPartsWing(sections);
  // The outputs are reset before the early return, so a caller that gets no rings sees a zero
  // count and an empty array rather than the previous result.
  pv_nbAnneaux = 0;
  pv_anneaux.vider();
  if (pv_nbAnneauxParPartie != nullptr) pv_nbAnneauxParPartie->assign(size_t(std::max(nbParts, 0)), 0);
  // Fewer than two levels make no interval to ring.
  if (nbNiveaux < 2 || nbParts <= 0 || !f_cintre) return;

  const int32_t N = NPtsParSectionWing(bloc);
  const int32_t r = N + 1;
  const int32_t nbMaillage = NbSectionsMaillageWing(bloc);
  // A first guess at the rings per interval, used just to size the array: 30 mesh sections over 4
  // levels give 30 / 3 = 10, hence 30 slots with the 20 spare. The loop below enlarges the array
  // when this falls short.
  const int32_t A = std::max(2, arrondiMaillageWing(double(nbMaillage) / (nbNiveaux - 1)));
  pv_anneaux.SetLength(A + 20, nbParts, r + 1);

  const std::vector<bool> tronquees = RemplirExtremitesTronquees(bloc);
  const std::vector<t_liste_reels> lois = RemplirLoisRepartition(bloc, tronquees);
  const float x = LongueurSectionReference(sections);
  // Two working copies of the sections are prepared. U supplies the outlines and the connection
  // points in the section's own plane; Q supplies the angles, the inclinations and the links
  // between parts. The block's own sections are not written to here.
  t_WingSectionList U, Q;
  PlacerSectionsNiveaux(sections, U, N, x, lois, tronquees, bloc.SectionsSym, false, false);
  PlacerSectionsNiveaux(sections, Q, N, x, lois, tronquees, bloc.SectionsSym, true, true);

  std::vector<float> h(static_cast<size_t>(nbNiveaux)), t(static_cast<size_t>(nbNiveaux));
  std::vector<t_vect3> axe(static_cast<size_t>(nbNiveaux));
  // Worked out once per level. The axis point of a level is also the fallback position of a
  // section that hangs from no other part.
  for (int32_t j = 0; j < nbNiveaux; ++j) {
    h[size_t(j)] = sections.f_LevelHeights.GET_valeur(j);
    t[size_t(j)] = HauteurVersParametreCintreWing(h[size_t(j)]);
    axe[size_t(j)] = PointCintreWing(t[size_t(j)]);
  }
  const float H = h.back() - h.front();
  const t_liste_reels loiVide;

  // Parts are handled in increasing order because a section may be carried by another part of the
  // same level, whose 3D connections must already have been computed when FindConnection3DFromRef
  // looks them up.
  for (int32_t p = 0; p < nbParts; ++p) {
    const t_liste_reels& loi = size_t(p) < lois.size() ? lois[size_t(p)] : loiVide;
    const bool tronquee = size_t(p) < tronquees.size() && tronquees[size_t(p)];

    // Connections in 3D, hanging from the parts placed before this one.
    for (int32_t j = 0; j < nbNiveaux; ++j) {
      t_WingSection* S = Q.FindWingSection(j, p);
      if (S == nullptr) continue;
      RepereAnneauWing rep;
      t_vect3 Aj;
      RepereLocalWing(t[size_t(j)], p_delta, Aj, rep.e1, rep.e2, rep.e3);
      // The list is emptied before the loop appends to it, so its indices stay in step with the
      // connection names that FindConnection3D searches.
      S->f_listeConnexions3DCalculated.vider();
      // The number of connections comes from Q but their coordinates from U. Without a matching
      // section in U, each point reads as {0, 0} and falls on F.
      const t_WingSection* nonPlacee = U.FindWingSection(j, p);
      rep.F = Q.FindConnection3DFromRef(*S, axe[size_t(j)]);
      rep.inclinaison = S->f_inclinaison;
      rep.orientation = S->f_OrientationAngle;
      for (int32_t k = 0; k < S->f_listeConnexions.Count(); ++k)
        S->f_listeConnexions3DCalculated.ajouter(rep.placer(pointOuOrigineWing(nonPlacee ? &nonPlacee->f_listeConnexions : nullptr, k)));
    }

    // J numbers the rings of this part over all its intervals. It restarts at 0 for the next part,
    // as the array is indexed by ring and by part.
    int32_t J = 0;
    for (int32_t j = 0; j + 1 < nbNiveaux; ++j) {
      t_WingSection* U0 = U.FindWingSection(j, p);
      t_WingSection* U1 = U.FindWingSection(j + 1, p);
      const t_WingSection* Q0 = Q.FindWingSection(j, p);
      const t_WingSection* Q1 = Q.FindWingSection(j + 1, p);
      // Widths of 1 on both sides keep the ratio tests below from firing when a section is
      // missing.
      float w0 = 1, w1 = 1;
      bool mat = true;
      if (U0 != nullptr && U1 != nullptr) {
        w0 = U0->f_PolySection.Cadre(true).largeur;
        w1 = U1->f_PolySection.Cadre(true).largeur;
        mat = EstSectionMatWing(*U0);
      }
      t_vect3 C0{0, 0, 0}, C1{0, 0, 0};
      float a0 = 0, a1 = 0, i0 = 0, i1 = 0;
      if (Q0 != nullptr && Q1 != nullptr) {
        C0 = Q.FindConnection3DFromRef(*Q0, axe[size_t(j)]);
        C1 = Q.FindConnection3DFromRef(*Q1, axe[size_t(j + 1)]);
        a0 = Q0->f_OrientationAngle;
        a1 = Q1->f_OrientationAngle;
        i0 = Q0->f_inclinaison;
        i1 = Q1->f_inclinaison;
      }

      // Neighbouring levels for the smooth mode.
      bool avant = false, apres = false, transition = false;
      const t_polygone_2d* outlineAvant = nullptr;
      const t_polygone_2d* outlineApres = nullptr;
      t_vect3 Cavant{0, 0, 0}, Capres{0, 0, 0};
      float tt[4] = {0, t[size_t(j)], t[size_t(j + 1)], 0};
      // Smooth mode brings in the levels on either side of the interval. Their outline, position
      // and axis parameter are stored even when the width test rejects them; the flags avant and
      // apres tell InterpolerEntreNiveaux whether they count.
      if (bloc.SmoothSections) {
        if (j > 0) {
          t_WingSection* Um = U.FindWingSection(j - 1, p);
          const t_WingSection* Qm = Q.FindWingSection(j - 1, p);
          if (Um != nullptr && Qm != nullptr) {
            const float wm = Um->f_PolySection.Cadre(true).largeur;
            // A neighbour takes part if its width lies between half and twice that of the
            // adjoining level, limits included. For w0 = 1, a width of 0.6 or 2 is accepted and
            // 0.4 is refused.
            avant = !(wm > 2 * w0 || wm < w0 / 2);
            outlineAvant = &Um->f_PolySection;
            Cavant = Q.FindConnection3DFromRef(*Qm, axe[size_t(j - 1)]);
            tt[0] = t[size_t(j - 1)];
          }
        }
        if (j + 2 < nbNiveaux) {
          t_WingSection* Up = U.FindWingSection(j + 2, p);
          const t_WingSection* Qp = Q.FindWingSection(j + 2, p);
          if (Up != nullptr && Qp != nullptr) {
            const float wp = Up->f_PolySection.Cadre(true).largeur;
            apres = !(wp > 2 * w1 || wp < w1 / 2);
            outlineApres = &Up->f_PolySection;
            Capres = Q.FindConnection3DFromRef(*Qp, axe[size_t(j + 2)]);
            tt[3] = t[size_t(j + 2)];
          }
        }
      }
      const float dh = std::fabs(h[size_t(j + 1)] - h[size_t(j)]);
      // Rings are shared out in proportion to height: 30 mesh sections over a total height of 3
      // give an interval of height 1 its 30 * 1 / 3 + 1 = 11 rings, both ends included. Two is the
      // minimum, which also keeps the divisor n - 1 above zero. The clamp needs nbMaillage to be
      // at least 1.
      int32_t n = 2;
      // Heights out of order could ask for more rings than the whole height holds.
      if (dh > 0.001f && H != 0)
        n = std::clamp(arrondiMaillageWing(double(dh) * nbMaillage / H) + 1, 2, nbMaillage + 1);
      // A width that more than doubles or halves over a short height overrides the smooth mode.
      // Five rings are then laid at q = 0, 0.25, 0.5, 0.75 and 1, whatever the mesh density.
      if ((w0 > 2 * w1 || w1 > 2 * w0) && dh < 0.5f) {
        avant = apres = false;
        transition = true;
        n = 5;
      }

      for (int32_t l = 0; l < n; ++l) {
        // The first ring of an interval coincides with the last one of the interval below, so it
        // is built for the very first interval of the part alone. Two intervals of 11 rings thus
        // give 21, not 22.
        if (!(l > 0 || J == 0)) continue;
        // The array is enlarged before the reference to ring J is taken, since a resize could move
        // the storage under it.
        if (J >= pv_anneaux.Length() - 1) pv_anneaux.SetLength(J + 20, nbParts, r + 1);
        const float q = float(l) / float(n - 1);
        const float tq = t[size_t(j)] + (t[size_t(j + 1)] - t[size_t(j)]) * q;
        RepereAnneauWing rep;
        t_vect3 Aq;
        RepereLocalWing(tq, p_delta, Aq, rep.e1, rep.e2, rep.e3);
        // Heights are recorded during part 0, one per ring, so the list describes that part's
        // rings.
        if (p == 0 && p_hauteurs != nullptr) p_hauteurs->Ajouter(h[size_t(j)] + (h[size_t(j + 1)] - h[size_t(j)]) * q);
        std::vector<t_vect3>& anneau = pv_anneaux.Anneau(J, p);
        // A ring whose sections are missing stays at the origin but still uses up its index, which
        // keeps ring numbers aligned with the recorded heights.
        std::fill(anneau.begin(), anneau.end(), t_vect3{0, 0, 0});
        if (U0 != nullptr && U1 != nullptr && Q0 != nullptr && Q1 != nullptr) {
          rep.orientation = a0 + (a1 - a0) * q;
          rep.inclinaison = i0 + q * (i1 - i0);
          t_polygone_2d Z;
          // With both outlines empty, Z stays empty and nothing is placed. With one empty, its
          // points read as {0, 0}, so the outline shrinks towards the section's origin.
          const bool vide = U0->f_PolySection.Count() == 0 && U1->f_PolySection.Count() == 0;
          if (transition) {
            rep.F = plusRigCST(C0, foisRigCST(q, moinsRigCST(C1, C0)));
            CalculerSectionTransition(U0->f_PolySection, U1->f_PolySection, q, loi, tronquee, mat, x, Z);
          } else if (avant || apres) {
            // The position goes through the same interpolation as the outline points below, with
            // the same flags and parameters, so the shape and its anchor follow the same law up
            // the axis.
            for (int32_t c = 0; c < 3; ++c) {
              const float v[4] = {Cavant[size_t(c)], C0[size_t(c)], C1[size_t(c)], Capres[size_t(c)]};
              rep.F[size_t(c)] = InterpolerEntreNiveaux(q, tq, tt, v, avant, apres);
            }
            for (int32_t i = 0; i < r && !vide; ++i) {
              const t_vect2 pm = pointOuOrigineWing(outlineAvant, i);
              const t_vect2 p0 = pointOuOrigineWing(&U0->f_PolySection, i);
              const t_vect2 p1 = pointOuOrigineWing(&U1->f_PolySection, i);
              const t_vect2 pp = pointOuOrigineWing(outlineApres, i);
              t_vect2 z;
              for (int32_t c = 0; c < 2; ++c) {
                const float v[4] = {pm[size_t(c)], p0[size_t(c)], p1[size_t(c)], pp[size_t(c)]};
                z[size_t(c)] = InterpolerEntreNiveaux(q, tq, tt, v, avant, apres);
              }
              Z.ajouter(z);
            }
          } else {
            rep.F = plusRigCST(C0, foisRigCST(q, moinsRigCST(C1, C0)));
            for (int32_t i = 0; i < r && !vide; ++i) {
              const t_vect2 p0 = pointOuOrigineWing(&U0->f_PolySection, i);
              const t_vect2 p1 = pointOuOrigineWing(&U1->f_PolySection, i);
              Z.ajouter({p0[0] + (p1[0] - p0[0]) * q, p0[1] + (p1[1] - p0[1]) * q});
            }
          }
          // An outline that could not be resampled leaves its ring at the origin.
          if (Z.Count() > 0)
            for (int32_t i = 0; i < r; ++i) anneau[size_t(i)] = rep.placer(pointOuOrigineWing(&Z, i));
        }
        ++J;
      }
    }
    // Parts can have different ring counts, because a transition interval takes 5 rings in one
    // part and a height-based number in another. The table keeps each count, while pv_nbAnneaux
    // ends with that of the last part.
    if (pv_nbAnneauxParPartie != nullptr) (*pv_nbAnneauxParPartie)[size_t(p)] = J;
    pv_nbAnneaux = J;
  }
}

// ---- Named points

void t_Wing::CalculerPointNommeWing(const t_vect3& p_point, bool p_prolonger, float p_delta, float p_longueurAxe,
                                    t_vect3& pv_position, t_mat44& pv_rotation) {
  // Identity and origin are the answer when the wing has no axis.
  pv_rotation = mat44_identite;
  pv_position = {0, 0, 0};
  if (!f_cintre) return;
  const float z = p_point[2];
  t_vect3 u;
  // Outside the axis the point follows the tangent at the nearer end, or is pinned to that end
  // when p_prolonger is false. On an axis of length 10, z = -0.5 lands half a unit before the
  // start and z = 10.4 lands 0.4 past the end.
  if (z < 0) {
    const t_vect3 debut = f_cintre->Point_a(0);
    u = unitaireRigCST(moinsRigCST(f_cintre->Point_a(p_delta), debut));
    pv_position = p_prolonger ? plusRigCST(debut, foisRigCST(z, u)) : debut;
  } else if (z > p_longueurAxe) {
    const t_vect3 fin = f_cintre->Point_a(1);
    u = unitaireRigCST(moinsRigCST(fin, f_cintre->Point_a(1 - p_delta)));
    pv_position = p_prolonger ? plusRigCST(fin, foisRigCST(z - p_longueurAxe, u)) : fin;
  } else {
    const float tz = HauteurVersParametreCintreWing(z);
    pv_position = f_cintre->Point_a(tz);
    // Same backward difference, with its exception near the start, as in RepereLocalWing. The
    // length of u is of no importance here because the frame vectors are normalised below.
    u = tz - p_delta < 0 ? moinsRigCST(f_cintre->Point_a(tz + p_delta), pv_position)
                         : moinsRigCST(pv_position, f_cintre->Point_a(tz - p_delta));
  }

  // The orientation of part 0 interpolated by height; 0 where a level lacks it.
  const t_WingSectionList& sections = f_pWing->f_sections;
  int32_t dessous = -1, dessus = -1;
  sections.FindSectionLevelsAtHeight(z, dessous, dessus);
  float alpha = 0;
  const t_WingSection* s0 = dessous >= 0 ? sections.FindWingSection(dessous, 0) : nullptr;
  const t_WingSection* s1 = dessus >= 0 ? sections.FindWingSection(dessus, 0) : nullptr;
  if (s0 != nullptr && s1 != nullptr) {
    const float a0 = s0->f_OrientationAngle;
    const float h0 = sections.f_LevelHeights.GET_valeur(dessous);
    const float h1 = sections.f_LevelHeights.GET_valeur(dessus);
    // Beyond the first or last level both indices name the same level, so its angle holds
    // unchanged; equal heights also take this branch, which avoids a division by zero. With 10 at
    // height 2 and 20 at height 4, z = 3 gives 10 + 10 / 2 * 1 = 15.
    alpha = dessous == dessus || h1 == h0 ? a0 : a0 + (s1->f_OrientationAngle - a0) / (h1 - h0) * (z - h0);
  }
  t_vect2 xy;
  // The offset is turned by the negated angle, as RepereAnneauWing does for ring points, so a
  // named point follows the skin when the section is oriented.
  rotation_2d({p_point[0], p_point[1]}, xy, -alpha);

  const t_vect3 D = f_cintre->vectdir();
  const t_vect3 e1 = unitaireRigCST(vectorielRigCST(D, u));
  const t_vect3 e2 = unitaireRigCST(vectorielRigCST(u, e1));
  const t_vect3 e3 = unitaireRigCST(vectorielRigCST(e1, e2));
  pv_position = plusRigCST(pv_position, plusRigCST(foisRigCST(xy[0], e2), foisRigCST(xy[1], e1)));
  t_mat44 repere, rotation;
  // The frame is built at the origin and carries orientation alone, the position being returned
  // separately. The axis direction e3 is handed over in second place, which is why the turn by
  // alpha is made about local (0, 1, 0).
  MatriceRepere44({0, 0, 0}, e2, e3, e1, repere);
  MatriceRotationAxe44({0, 1, 0}, rotation, alpha);
  ProduitMatrices44(repere, rotation, pv_rotation);
}

// ---- Mesh

void t_Wing::ConstruireMaillage() {
  // A call that arrives while the mesh is already being built returns at once, before anything is
  // cleared, and leaves the running build to finish.
  ConstructionEnCours garde(f_maillageEnCours);
  if (garde.DejaEnCours()) return;
  t_pWing& bloc = *f_pWing;

  invalider3D();
  // The position matrix is rewritten only when the placement resolves; otherwise the former one
  // stays.
  if (ResoudrePlacementWing()) MatriceTransformation44(bloc.angles, bloc.posi, 1, f_position);
  ViderAncragesInduits();
  f_NbSecGlob = 0;
  float longueurAxe = 0;
  if (f_cintre) {
    // Developed length of the axis seen in its own plane.
    const t_polygone_3d& axe = f_cintre->Polygone3d();
    for (int32_t i = 1; i < axe.Count(); ++i) {
      const t_vect3 a = axe.get_element(i - 1), b = axe.get_element(i);
      longueurAxe += distance_2d({a[0], a[1]}, {b[0], b[1]});
    }
  }
  constexpr float delta = 0.001f;

  // The points returned for the anchorages are kept aside and drawn after the skin. Anc_0 and
  // Anc_1, the two ends of the axis, are registered ahead of the points named in the block.
  std::vector<t_vect3> marques;
  f_PLowerCon = PointCintreWing(0);
  marques.push_back(AjouterAncrageInduit("Anc_0", f_PLowerCon, mat44_identite));
  f_PUpperCon = PointCintreWing(1);
  marques.push_back(AjouterAncrageInduit("Anc_1", f_PUpperCon, mat44_identite));
  f_Orientation = 0;
  // A point without a name, or a name without a point, is left out.
  const int32_t nbNommes = std::min(bloc.listePoints.Count(), bloc.listeNoms.Count());
  for (int32_t i = 0; i < nbNommes; ++i) {
    t_vect3 position;
    t_mat44 rotation;
    CalculerPointNommeWing(bloc.listePoints.get_element(i), true, delta, longueurAxe, position, rotation);
    marques.push_back(AjouterAncrageInduit(bloc.listeNoms[i], position, rotation));
  }

  // Every part's own rings: a mesh line each, facets between consecutive ones.
  t_sectionPointsArrays anneaux;
  int32_t R = 0;
  std::vector<int32_t> parPartie;
  CalculerPointsSections(anneaux, R, delta, nullptr, &parPartie);
  const int32_t r = NPtsParSectionWing(bloc) + 1;
  for (size_t p = 0; p < parPartie.size(); ++p) {
    // Reset for each part, so no facets join the last ring of one part to the first ring of the
    // next. A part with 21 rings gets 20 bands of facets.
    int32_t precedente = -1;
    for (int32_t k = 0; k < parPartie[p]; ++k) {
      const std::vector<t_vect3>& anneau = anneaux.Anneau(k, int32_t(p));
      std::vector<int32_t> indices;
      indices.reserve(size_t(r));
      for (int32_t i = 0; i < r; ++i) indices.push_back(Allouer_Noeud(anneau[size_t(i)]));
      const int32_t ligne = Allouer_maille(indices);
      if (precedente >= 0) faireFacettes_entreMailles(precedente, ligne, false, false, false, false, -1);
      precedente = ligne;
    }
  }
  f_NbSecGlob = R;

  for (const t_vect3& m : marques) AjouterMaillageAncrage(m, bloc.diago, {0, 0, 0, 0}, false);

  PasserDansRepereEspar(f_PLowerCon, f_Orientation);

  // The mesh lines seen along x, as (y, z).
  f_listePolySectionProjete->vider();
  for (int32_t i = 0; i < f_Mailles.Count(); ++i) {
    const t_liste_entiers* ligne = f_Mailles.Get_liste(i);
    if (ligne == nullptr || ligne->Count() == 0) continue;
    t_polygone_3d poly;
    for (int32_t k = 0; k < ligne->Count(); ++k) poly.ajouter(f_Noeuds.get_element(ligne->get_valeur(k)));
    f_listePolySectionProjete->Ajouter(ProjeterPoly3dSurPlan2d(poly, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
  }

  const bool imageChangee = bloc.PictureChanged;
  if (imageChangee) {
    // Outside text names the picture: only the decoding layer reads it.
    f_TextureMemoryStream->Clear();
    if (!bloc.PictureFilename.empty()) LoadPictureFileAsBmpStream(bloc.PictureFilename, *f_TextureMemoryStream);
    f_TextureMemoryStream->Seek(0, soBeginning);
  }
  t_projectionTexture& projection = f_projectionTexture;
  // The texture identifier is dropped when the picture has changed; otherwise the existing one is
  // kept through a rebuild.
  if (imageChangee) projection.idTexture = -1;
  projection.texturePos = {0, 0};
  projection.textureScale = 1;
  projection.textureRotation = 0;
  projection.textureRef = 3;
  projection.projection3DVector = {-1, 0, 0};
  projection.projection3DCenter = {0, 0, 0};
  projection.projection3DRefU = {1, 0, 0};
  projection.projection3DRefV = {0, 1, 0};
  t_cadre cadre{};
  // The first box is copied rather than united with the zero-filled one, which would stretch the
  // result to the origin: outlines spanning 2 to 3 would give 0 to 3. With no outline the box
  // stays zero.
  bool premier = true;
  for (int32_t i = 0; i < f_listePolySectionProjete->Count(); ++i) {
    const t_cadre c = f_listePolySectionProjete->get_element(i)->Cadre(true);
    if (premier) cadre = c;
    else UnionCadres(cadre, c);
    premier = false;
  }
  projection.ProjectiveDef_SrcRef = {cadre.minX, cadre.minY};
  projection.ProjectiveDef_SrcSize = {cadre.largeur, cadre.hauteur};
  const t_polygone_2d& coins = bloc.CadreMappedOnPicture;
  t_vect2* destinations[4] = {&projection.ProjectiveDef_DstPt0, &projection.ProjectiveDef_DstPt1,
                              &projection.ProjectiveDef_DstPt2, &projection.ProjectiveDef_DstPt3};
  // Corners go to the four destination points in list order. A list with fewer than four leaves
  // the remaining points at their former values.
  for (int32_t i = 0; i < 4 && i < coins.Count(); ++i) *destinations[i] = coins.get_element(i);

  bloc.PictureChanged = false;
  f_maillage_Ok = true;
}
