// The fluid mesh of a mast in the structural model (aerodynamic points, and without the
// merge option a membrane with its fabric and sail object), its bend measurement points
// and the gooseneck half width.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "platform/text_basics.h"
#include "rig/mat.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "rig/outils_cst_rig.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

using namespace vecteurs_cst_rig;

// Used as a tolerance in radians: a mast line counts as vertical or horizontal when it lies within
// 30° of that direction.
constexpr float kAngleOrientationFluide = 0.5235987755982989f;  // π/6
constexpr float kPiFluideMat = 3.14159265358979f;
// From this ratio up, the aft point is kept exactly as read instead of being recomputed along the
// chord.
constexpr float kRatioCordeEntiere = 0.9999f;
// Part of the divisor that turns a length into the merge step Δ; see the worked numbers where
// delta is computed.
constexpr float kDecalageEspacementFluide = 1.125f;
// Starting value of the search, and so also its reach: a tube point 1e5 or more length units away
// is not selected.
constexpr float kDistanceCarreeInitialeFluide = 1e10f;
constexpr float kEpaisseurMembraneMat = 0.0001f;
constexpr int32_t kTypePointMesureCintre = 99;
constexpr int32_t kChiffresPointCourbe = 5;

enum class OrientationFluideMat { Verticale, Horizontale, HorizontaleInversee };

// The tube's position points with their absolute positions taken once, so that hanging
// many points costs no repeated walk up the point chains.
class PointsTubeProches {
public:
  // Tube lists hold a rotation point after each position point; the Nature test drops those, and
  // null entries fail both casts. Positions are frozen here, so build this object once the tube
  // points have their final places.
  explicit PointsTubeProches(const ElementRefs& p_points) {
    for (t_element3D* objet : p_points) {
      if (auto* pts = dynamic_cast<t_CST_PTS*>(objet)) {
        if (pts->Nature == NPTS_Pos) f_candidats.push_back({pts, pts->lienPAssoc, GetPositionAbsoluePtCST(pts)});
      } else if (auto* ptd = dynamic_cast<t_CST_PTD*>(objet)) {
        f_candidats.push_back({ptd, ptd->lienPr, GetPositionAbsoluePtCST(ptd)});
      }
    }
  }

  // The strictly nearest, the first on ties; none when the list is empty.
  bool plusProche(const t_vect3& p_Q, t_CST_PT*& pv_point, t_CST_PTS*& pv_rotation, t_vect3& pv_position) const {
    float d2min = kDistanceCarreeInitialeFluide;
    const Candidat* meilleur = nullptr;
    for (const Candidat& c : f_candidats) {
      const t_vect3 d = moinsRigCST(c.position, p_Q);
      const float d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      if (d2 < d2min) {
        d2min = d2;
        meilleur = &c;
      }
    }
    // On failure the three outputs are left untouched, so the caller's initial values stand.
    if (meilleur == nullptr) return false;
    pv_point = meilleur->point;
    pv_rotation = meilleur->rotation;
    pv_position = meilleur->position;
    return true;
  }

private:
  struct Candidat {
    t_CST_PT* point;
    t_CST_PTS* rotation;
    t_vect3 position;
  };
  std::vector<Candidat> f_candidats;
};

// The defaults describe "no tube point found": null links and the origin, in which case the offset
// of a hung point equals its absolute position.
struct AccrocheFluide {
  t_CST_PT* point = nullptr;
  t_CST_PTS* rotation = nullptr;
  t_vect3 position{0, 0, 0};
};

// A dependent point at p_Q hung on p_accroche, typed p_type, added to the object list.
t_CST_PTD* ajouterPointDependantFluide(t_ExportCSTMat& p_e, const std::string& p_suffixe, const t_vect3& p_Q,
                                       const AccrocheFluide& p_accroche, int32_t p_type) {
  auto ptd = NouveauPTDRig(p_e.ident, ConstruireNomCST(p_e.ident, p_suffixe, p_e.type), p_e.iSailSystem,
                           p_accroche.point, p_accroche.rotation);
  // The stored position is the offset from the anchor: a target at (1, 2, 10) on an anchor at (1,
  // 2, 8) gives (0, 0, 2).
  ptd->SetPos(moinsRigCST(p_Q, p_accroche.position), true);
  ptd->typePointSP = p_type;
  ptd->typePointSPAero = p_type;
  ptd->CheckLiensPTDRecurse(p_e.type);
  // The list takes over ownership; the raw pointer returned is for linking and must not be deleted
  // by the caller.
  return static_cast<t_CST_PTD*>(p_e.liste->AjouterCST(std::move(ptd)));
}

// Classifies the straight line from the first to the last point of the front face. A line that is
// neither near vertical nor near one of the two horizontal senses falls back to Verticale, as does
// a face with fewer than two points.
OrientationFluideMat orientationFluideMat(const t_polygone_3d& p_faceAvant) {
  if (p_faceAvant.Count() < 2) return OrientationFluideMat::Verticale;
  const t_vect3 c = moinsRigCST(p_faceAvant.get_element(p_faceAvant.Count() - 1), p_faceAvant.get_element(0));
  const t_vect3 axeY{0, 1, 0};
  // Turned towards +Y first, so a mast listed from top to bottom is vertical just like one listed
  // from bottom to top.
  const t_vect3 cp = produit_scalaire_3d(c, axeY) < 0 ? foisRigCST(-1, c) : c;
  if (angle_vecteurs_3d(axeY, cp) < kAngleOrientationFluide) return OrientationFluideMat::Verticale;
  // Takes c and not the flipped cp, because the direction of the line is what separates
  // Horizontale from HorizontaleInversee.
  const float phi = angle_vecteurs_projetes(axeY, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, c);
  if (std::fabs(phi) < kAngleOrientationFluide) return OrientationFluideMat::Horizontale;
  // A half turn can come out near +π or near -π, so both are tested.
  if (std::fabs(phi - kPiFluideMat) < kAngleOrientationFluide || std::fabs(phi + kPiFluideMat) < kAngleOrientationFluide)
    return OrientationFluideMat::HorizontaleInversee;
  return OrientationFluideMat::Verticale;
}

// Point types by orientation, station (first, last, other) and point (front, aft, other).
int32_t typePointFluide(OrientationFluideMat p_o, int32_t s, int32_t n, int32_t i, int32_t r) {
  // Corners carry -2 to -5, edges 0 to 3 and interior points -1. For Verticale, the front point of
  // the first station gives -5 and the aft point of the last station -3; the other two
  // orientations move the same values around the outline.
  static const int32_t types[3][3][3] = {
      {{-5, -4, 3}, {-2, -3, 1}, {2, 0, -1}},
      {{-4, -3, 0}, {-5, -2, 2}, {3, 1, -1}},
      {{-2, -5, 2}, {-3, -4, 0}, {1, 3, -1}},
  };
  // With a single station s is both first and last; the first test wins.
  const int32_t station = s == 0 ? 0 : (s == n - 1 ? 1 : 2);
  const int32_t point = i == 0 ? 0 : (i == r - 1 ? 1 : 2);
  return types[int32_t(p_o)][station][point];
}

// The points of one station, front first.
std::vector<t_vect3> pointsStationFluide(const t_ExportCSTMat& p_e, int32_t s, int32_t r, int32_t m, bool p_fusion,
                                         bool p_modeContour) {
  const t_pMat& bloc = *p_e.bloc;
  const t_vect3 F = p_e.faceAvant.get_element(s);
  // Mode 4 takes the aft point from the custom generatrix, but falls back to the aft face for
  // stations that line doesn't reach.
  t_vect3 B = (bloc.f_StructureTrackMode == 4 && s < p_e.generatriceCustom.Count()) ? p_e.generatriceCustom.get_element(s)
                                                                                    : p_e.faceArriere.get_element(s);
  const float rho = bloc.f_StructureFluidMeshChordRatio;
  // Shortens the chord from the aft side: a ratio of 0.5 puts B halfway. In contour mode the ratio
  // is applied to the developed length instead, so B is left alone.
  if (rho < kRatioCordeEntiere && !p_modeContour) B = plusRigCST(F, foisRigCST(rho, moinsRigCST(B, F)));
  const t_polygone_3d* demi = s < p_e.demiSections.Count() ? p_e.demiSections.get_element(s) : nullptr;
  float h = 0, L = 0;
  const t_vect3 u = moinsRigCST(B, F);
  const t_vect3 uUnitaire = unitaireRigCST(u);
  if (p_modeContour && demi != nullptr) {
    // L is the usable length along the half section, which replaces the straight chord as the
    // length to divide.
    L = demi->longueur_dev() * rho;
    h = L / 2;
  } else {
    h = norme_3d(u) / 2;
  }
  // Smallest step of the spacing without merge, where steps double up to the middle and then
  // halve: 1 + 2 + ... + 2^(m-1) = 2^m - 1 steps of w make half a chord. That case has r odd and
  // at least 3, so m is at least 1 and the divisor isn't zero.
  const float w = h / (std::pow(2.0f, float(m)) - 1);
  // Used for merged stations of more than four points. With r = 5 and a length of 23, delta is 23
  // / 2.875 = 8, the steps are 1, 2, 4 and 8, and the points lie at 1, 3, 7 and 15: the last one
  // stays one delta short of the end.
  const float delta = 2 * h / (float(r) - 1 - kDecalageEspacementFluide);
  // Merge spacing: Δ/8, Δ/4, Δ/2, then Δ.
  auto pasFusion = [delta](int32_t i) { return i >= 4 ? delta : delta / float(1 << (4 - i)); };

  std::vector<t_vect3> Q{F};
  if (p_fusion && p_modeContour) {
    float D = 0;
    for (int32_t i = 1; i < r; ++i) {
      D += pasFusion(i);
      // Without a usable half section the front point is repeated, which keeps r points per
      // station; testing L also protects the division by L.
      const bool contourUtilisable = demi != nullptr && demi->Count() >= 2 && L > 0;
      Q.push_back(contourUtilisable ? demi->PointaRel(D / L, L, false) : F);
    }
  } else if (p_fusion && r <= 4) {
    // Row r - 2 holds the fractions of the chord measured from the front, so r must be at least 2,
    // which the caller guarantees. With r = 3 the points are at 0, 0.1 and 0.25 of the chord.
    static const float fractions[3][3] = {{0.125f, 0, 0}, {0.1f, 0.25f, 0}, {0.05f, 0.15f, 0.35f}};
    for (int32_t i = 1; i < r; ++i) Q.push_back(plusRigCST(F, foisRigCST(fractions[r - 2][i - 1], u)));
  } else if (p_fusion) {
    for (int32_t i = 1; i < r; ++i) Q.push_back(plusRigCST(Q.back(), foisRigCST(pasFusion(i), uUnitaire)));
  } else {
    for (int32_t i = 1; i < r - 1; ++i) {
      // With r = 5, m = 2 and a chord of 12, w is 2 and the steps are 2, 4, 4 and then the
      // remaining 2, giving 0, 2, 6, 10 and 12.
      const int32_t puissance = i <= m ? i - 1 : 2 * m - i;
      Q.push_back(plusRigCST(Q.back(), foisRigCST(w * std::pow(2.0f, float(puissance)), uUnitaire)));
    }
    // The aft point is pushed as is rather than summed, so no rounding from the steps reaches it.
    Q.push_back(B);
  }
  return Q;
}

// Builds a massless isotropic fabric, the triangles between neighbouring stations, then the sail
// and wing entries that carry the mast's name. It needs pointsAero complete, with r points for
// each of the p_e.n() stations.
void ajouterMembraneFluide(t_ExportCSTMat& p_e, int32_t r) {
  const t_pMat& bloc = *p_e.bloc;
  auto tissu = std::make_unique<t_CST_TIS>();
  tissu->source = p_e.ident;
  tissu->NomCST = "MastMembrane_" + p_e.ident;
  tissu->MasseSurfaciqueKgM2 = 0;
  tissu->NonLinearFabric = p_e.model->f_NonLinearFabric;
  tissu->CalculerMatriceRaideurPourMatIsotrope(bloc.f_StructureFluidMeshYoungModulus, 0, kEpaisseurMembraneMat);
  // The fabric goes into the list first because each triangle stores a pointer to it.
  auto* tis = static_cast<t_CST_TIS*>(p_e.liste->AjouterCST(std::move(tissu)));

  // The points are stored station after station: with r = 5, point 3 of station 2 is at index 13.
  auto P = [&](int32_t s, int32_t i) { return p_e.pointsAero[size_t(s * r + i)]; };
  auto triangle = [&](t_element3D* p1, t_element3D* p2, t_element3D* p3) {
    auto t = std::make_unique<t_CST_T3L>();
    t->source = p_e.ident;
    t->indiceRenfortParent = -1;
    t->AngleTissu = 0;
    t->lienP1 = p1;
    t->lienP2 = p2;
    t->lienP3 = p3;
    const t_vect3 a = GetPositionAbsoluePtCST(p1), b = GetPositionAbsoluePtCST(p2), c = GetPositionAbsoluePtCST(p3);
    // Each length belongs to the side opposite the point of the same number: L1 joins P2 and P3.
    // Keep this pairing if the corners are reordered.
    t->L1 = distance_3d(b, c);
    t->L2 = distance_3d(c, a);
    t->L3 = distance_3d(a, b);
    t->Tissu = tis;
    p_e.liste->AjouterCST(std::move(t));
  };
  // Each cell is cut along the diagonal from (s, i) to (s + 1, i + 1), both halves turning the
  // same way. Four stations of five points give 3 × 4 × 2 = 24 triangles; a single station gives
  // none.
  for (int32_t s = 0; s + 1 < p_e.n(); ++s)
    for (int32_t i = 0; i + 1 < r; ++i) {
      triangle(P(s, i), P(s, i + 1), P(s + 1, i + 1));
      triangle(P(s, i), P(s + 1, i + 1), P(s + 1, i));
    }

  auto voile = std::make_unique<t_CST_VOI>();
  voile->dataElemSource = p_e.mat;
  voile->source = p_e.ident;
  voile->nomCST = p_e.ident;
  InitDivisionsMaillageVOI(p_e.model->f_FLowModelAccuracyMode, voile.get());
  const float largeur = bloc.f_StructureFluidMeshWidthFactor;
  // Scales the divisions set just above, so it must come after that call. In the default rounding
  // mode halves go to the even number: 10 × 1.25 = 12.5 becomes 12.
  voile->Nx = int32_t(std::nearbyint(float(voile->Nx) * largeur));
  voile->Ny = int32_t(std::nearbyint(float(voile->Ny) * largeur));
  voile->listePTSPTD = p_e.pointsAero;
  voile->listeNomPanneaux.Add(p_e.ident);
  p_e.liste->AjouterCST(std::move(voile));

  auto aile = std::make_unique<t_SuiviModelWing>();
  aile->f_nomSuivi = p_e.ident;
  aile->f_WingElementIsolated = 0;
  p_e.model->f_WingsInfos.ajouter(std::move(aile));
}

// Records the first coordinate of one tube section as the half width, for the element named "mast"
// alone. The section is the one closest in coordinate 2 to the first point named "gooseneck", or
// section 0 when no such point exists.
void ajouterDemiLargeurMatQel(t_ExportCSTMat& p_e) {
  if (!SameText(p_e.ident, "mast")) return;
  const t_pMat& bloc = *p_e.bloc;
  if (bloc.f_sectionsTube.Count() == 0) return;
  int32_t indice = 0;
  for (int32_t k = 0; k < bloc.listeNoms.Count() && k < bloc.listePoints.Count(); ++k)
    if (SameText(bloc.listeNoms[k], "gooseneck")) {
      // A negative index from the search is brought back to the first section.
      indice = std::max(0, bloc.f_sectionsTube.Rechercher_indice_point_le_plus_proche_Coord(
                               2, bloc.listePoints.get_element(k)[2]));
      break;
    }
  p_e.model->f_Qel_HalfWidthMast = bloc.f_sectionsTube.get_element(indice)[0];
}

}  // namespace

// Chooses the number of points per station and their spacing mode, hangs the points on the tube,
// then adds the membrane if nothing is merged. The tube points must already be in p_e.pointsTube.
void AjouterMaillageFluideTubeCST(t_ExportCSTMat& p_e) {
  const t_pMat& bloc = *p_e.bloc;
  if (!bloc.f_StructureIntegrateMastInFlowCalculation) return;
  const int32_t n = p_e.faceAvant.Count();
  if (n == 0) return;
  // How many points across the face, and whether they merge.
  const OrientationFluideMat orientation = orientationFluideMat(p_e.faceAvant);
  // The magnitude sets the number of points; a negative sign asks for points along the section
  // contour, honoured with the merge option and more than four points.
  const int32_t definition = bloc.f_StructurePlanarMeshForAeroLoadHorizontalDefinition;
  const int32_t v = std::abs(definition);
  const bool fusion = bloc.f_StructureMergeVOI;
  int32_t r = 0;
  if (fusion) {
    r = std::max(v, 2);
  } else {
    // v counts intervals here, hence v + 1 points. The count is made odd so that one point falls
    // in the middle of the chord: v = 3 gives 4, then 5.
    r = std::max(v + 1, 3);
    if (r % 2 == 0) ++r;
  }
  // Without the merge option the points follow the straight chord.
  const bool modeContour = definition < 0 && r > 4 && fusion;
  const int32_t m = int32_t(std::nearbyint(float(r - 1) / 2));
  // The aero points, each hung on the nearest tube point.
  const PointsTubeProches tube(p_e.pointsTube);
  p_e.pointsAero.clear();
  for (int32_t s = 0; s < n; ++s) {
    AccrocheFluide accroche;
    // The whole station hangs on the tube point nearest its front point, not each point on its own
    // nearest.
    tube.plusProche(p_e.faceAvant.get_element(s), accroche.point, accroche.rotation, accroche.position);
    const std::vector<t_vect3> Q = pointsStationFluide(p_e, s, r, m, fusion, modeContour);
    for (int32_t i = 0; i < r; ++i) {
      const int32_t t = typePointFluide(orientation, s, n, i, r);
      const std::string suffixe =
          "AeroPt_" + std::to_string(s + 1) + "_" + std::to_string(i + 1) + "_type" + std::to_string(t);
      p_e.pointsAero.push_back(ajouterPointDependantFluide(p_e, suffixe, Q[size_t(i)], accroche, t));
    }
  }
  if (!fusion) ajouterMembraneFluide(p_e, r);
}

// Adds the bend measuring points for modes above 0; the half width is recorded whatever the mode.
void AjouterPointsMesureCintreCST(t_ExportCSTMat& p_e) {
  const int32_t mode = p_e.bloc->f_StructureBendMeasurementCurve;
  if (mode > 0) {
    // The measured line and the line giving the side.
    const t_polygone_3d* M = &p_e.faceArriere;
    const t_polygone_3d* S = &p_e.faceAvant;
    bool inverse = false;
    switch (mode) {
      case 1: M = &p_e.faceAvant; S = &p_e.faceArriere; inverse = true; break;
      case 3: M = &p_e.fibreNeutre; break;
      case 4: M = &p_e.generatriceCustom; break;
      case 5:
        M = &p_e.ligneReference;
        // The reference line may run close to either face. The farther one is taken as the side
        // line, which keeps the side vector from shrinking towards zero.
        if (M->Count() > 0 && p_e.faceAvant.Count() > 0 && p_e.faceArriere.Count() > 0 &&
            distance_3d(M->get_element(0), p_e.faceArriere.get_element(0)) >
                distance_3d(M->get_element(0), p_e.faceAvant.get_element(0))) {
          S = &p_e.faceArriere;
          inverse = true;
        }
        break;
      default: break;
    }
    const PointsTubeProches tube(p_e.pointsTube);
    auto accrocheVers = [&](const t_vect3& p_Q) {
      AccrocheFluide a;
      tube.plusProche(p_Q, a.point, a.rotation, a.position);
      return a;
    };
    // The measuring frame from the first two points of the bend.
    if (M->Count() > 1 && S->Count() > 1) {
      const t_vect3 O = M->get_element(0);
      const t_vect3 e = unitaireRigCST(moinsRigCST(M->get_element(1), O));
      // The inversion keeps the sense the same in the face modes: measured on the aft or the front
      // face, the vector runs from aft to front.
      const t_vect3 cote = inverse ? moinsRigCST(O, S->get_element(0)) : moinsRigCST(S->get_element(0), O);
      // The double cross product keeps the part of cote at right angles to e. With e = (0, 0, 1)
      // and cote = (3, 0, 4) it gives (3, 0, 0), then the unit vector (1, 0, 0).
      const t_vect3 nn = unitaireRigCST(vectorielRigCST(vectorielRigCST(e, cote), e));
      const AccrocheFluide a = accrocheVers(O);
      // Origin, one unit along the bend and one unit to the side; all three share one anchor, so
      // the frame doesn't straddle two tube points.
      ajouterPointDependantFluide(p_e, "**refPt_1", O, a, kTypePointMesureCintre);
      ajouterPointDependantFluide(p_e, "**refPt_2", plusRigCST(O, e), a, kTypePointMesureCintre);
      ajouterPointDependantFluide(p_e, "**refPt_3", plusRigCST(O, nn), a, kTypePointMesureCintre);
    }
    // A measuring point per point of the bend.
    for (int32_t j = 0; j < M->Count(); ++j) {
      const t_vect3 Q = M->get_element(j);
      // Unlike the frame, each bend point looks up its own nearest tube point.
      ajouterPointDependantFluide(p_e, "**curvePt_" + IntToStrZeros(j + 1, kChiffresPointCourbe), Q, accrocheVers(Q),
                                  kTypePointMesureCintre);
    }
  }
  ajouterDemiLargeurMatQel(p_e);
}
