// The spreader in a structural model: per arm a chain of points from the reference
// anchorage to the tip, the root connection, sections and beams (or a rigid body),
// windage and Qel releases, then points for the induced anchorages. Also the spreader's
// mass through a one-element model of itself, and the solved rig it may show.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/outils_cst_rig.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/section_properties.h"
#include "structural_model/suivi_model.h"

using namespace vecteurs_cst_rig;

namespace {

// Below this half mast width both arms share one base point.
constexpr float kEcartementNulBdfCST = 1e-5f;
// "Anc_C" hangs on the reference anchorage point within this squared distance.
constexpr float kDistCarreeAncrageCBdfCST = 1e-10f;
// Starting distance for the nearest-point search behind the induced anchorages, far larger than a
// spreader, so the limit itself does not rule out an arm point.
constexpr float kDistanceRechercheBdfCST = 1e10f;
// An anchorage this close to its target in the Qel model only names the target.
constexpr float kDecalageNulBdfCST = 1e-6f;
// A stiffness under this counts as not given and is replaced: the root by the model's largest LSN
// stiffness, an axis by the root's own axial stiffness.
constexpr float kRaideurMinBdfCST = 1e-6f;
// A coefficient under this, zero and negative values included, counts as not given and leaves the
// choice to the boat length.
constexpr float kCoeffRotationMinBdfCST = 0.001f;
// Compared with the absolute value of the drag coefficient; at or below it an arm gets no windage
// object.
constexpr float kCd0MinBdfCST = 1e-6f;
// Smallest chord or thickness from which a section record may still be scaled by a ratio of sizes.
constexpr float kDimensionMinBdfCST = 1e-8f;
constexpr int32_t kVersionFSIMasseBdf = 1;

// A point of the chain with the point that carries its rotation.
struct t_PaireBdfCST {
  t_element3D* pos = nullptr;
  // Stays null for the axis ends of the two-axis connection in an EF model, where the position
  // node carries its own rotation.
  t_CST_PTS* rot = nullptr;
};

// What a root connection gives the arm.
struct t_ConnexionBdfCST {
  // The point from which the rest of the arm continues; the root pair, pivot or dependent point
  // made by the connection.
  t_element3D* pos = nullptr;
  t_CST_PTS* rot = nullptr;
  t_vect3 position{0, 0, 0};
  // The rotation link of the root, set where the connection is a pair of points tied by links. It
  // stays null for EF pivots, for the rigid Qel attachment and for the two-axis connection.
  t_CST_LSQ* lsq = nullptr;
};

// The state of one export: the model, the frames and the current arm.
struct t_ExportCSTBdf {
  // The raw pointers of this struct are borrowed: the objects belong to the element, the model or
  // the current list, and the struct releases none of them.
  t_Bdf* bdf = nullptr;
  t_pBdf* bloc = nullptr;
  t_SuiviModelFile* model = nullptr;
  t_CST_listeObject* liste = nullptr;
  t_modelType type = MT_SINVEL;
  std::string ident;
  int32_t iSailSystem = -1;
  t_mat44 M{};  // element frame to model frame
  // Used as the linear mass of the sections and of the Qel rigid body; a section computed from
  // records takes their mass instead.
  float h = 0;  // mean linear mass
  // Number of stations along an arm, giving t - 1 segments. It must be at least 2, because the
  // station parameter divides by t - 1.
  int32_t t = 2;
  bool deformable = false;
  // Below 1 the arm is fixed straight to its base, 2 gives two pivots, 3 the two-axis connection,
  // and other values one pivot. In a Qel model 3 follows the one-pivot path, since the two-axis
  // connection is not built there.
  int32_t mode = 0;  // connection mode
  // Every point of the spreader, by reference, for the anchorage search.
  t_CST_listeObject g;
  // The anchorage point of the first arm and its rotation point.
  t_element3D* ptAncrage = nullptr;
  t_CST_PTS* rotAncrage = nullptr;
  // Base point of the first arm, kept so that the second can reuse it when the half mast width is
  // practically zero.
  t_CST_PTD* baseCote0 = nullptr;
  // The current arm.
  int32_t cote = 0;
  // c goes into the object names of the current arm, w into its "qel_" alias names.
  std::string c, w;
  // Null outside the Qel model. Otherwise it points to a list owned by the element, which outlives
  // the export.
  t_liste_polygone_3d* generatrices = nullptr;
  // Per station: A is the axis point, E1 the direction along the arm, E2 the chord direction and
  // E3 the thickness direction. They are built in the arm's frame and end up in the model frame.
  std::vector<t_vect3> A, E1, E2, E3;
  std::vector<std::vector<t_vect2>> contours;
  // Distance from the root along the straight arm, even when the arm is bent; section records are
  // looked up by this height.
  std::vector<float> H;
  std::vector<t_vect2> dimensions;  // chord and thickness per station

  bool ef() const { return type == MT_EF; }
  bool qel() const { return type == MT_QEL; }

  template <class T>
  T* ajouter(std::unique_ptr<T> p_objet) {
    // Ownership passes to the current list, and the raw pointer that comes back serves to link
    // later objects to this one.
    return static_cast<T*>(liste->AjouterCST(std::move(p_objet)));
  }
  std::string nomCST(const std::string& p_suffixe) const { return ConstruireNomCST(ident + c, p_suffixe, type); }
};

// Transforms a direction by subtracting the image of the origin, which cancels the translation.
// With a pure shift of (5, 0, 0), the vector (1, 0, 0) gives (6, 0, 0) - (5, 0, 0) = (1, 0, 0). A
// scale in the matrix would remain, so callers needing unit vectors normalise afterwards.
t_vect3 vecteurModeleBdfCST(const t_mat44& p_M, const t_vect3& p_v) {
  t_vect3 a, o;
  TransformerPoint44(p_M, p_v, a);
  TransformerPoint44(p_M, {0, 0, 0}, o);
  return moinsRigCST(a, o);
}

t_vect3 pointModeleBdfCST(const t_mat44& p_M, const t_vect3& p_p) {
  t_vect3 r;
  TransformerPoint44(p_M, p_p, r);
  return r;
}

t_vect3 tournerAxeYBdfCST(const t_vect3& p_v, float p_angle) {
  t_vect3 r;
  rotation_autour_axe_3d({0, 0, 0}, {0, 1, 0}, p_v, p_angle, r);
  return r;
}

// Left squared to spare a root: compared with 1e-10, it tests a distance of 1e-5.
float distanceCarreeBdfCST(const t_vect3& a, const t_vect3& b) {
  const t_vect3 d = moinsRigCST(a, b);
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// In an EF model a segment's rotation is relative to the rotation of its first node.
t_vect4 rotationSegmentBdfCST(const t_ExportCSTBdf& e, const t_vect4& p_q, const t_element3D* p_premier) {
  t_vect4 qn;
  if (e.ef() && GetQuaternionPtCST(p_premier, qn)) return QuaternionRelatifNoeudCST(p_q, qn);
  return p_q;
}

// The p_liberte argument is 1 for the points of the arms and their connections, and 0 for points
// created to stand for the reference anchorage.
t_CST_PTS* nouveauPTSBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, t_NaturePTS p_nature,
                            const t_vect3& p_pos, int32_t p_liberte) {
  return e.ajouter(NouveauPTSRig(e.ident, p_nom, e.iSailSystem, p_nature, p_liberte, p_pos));
}

// A position point and its rotation point at the origin.
t_PaireBdfCST nouvellePairePTSBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, const std::string& p_nomRot,
                                     const t_vect3& p_pos, int32_t p_liberte) {
  t_CST_PTS* pos = nouveauPTSBdfCST(e, p_nom, NPTS_Pos, p_pos, p_liberte);
  t_CST_PTS* rot = nouveauPTSBdfCST(e, p_nomRot, NPTS_Rot, {0, 0, 0}, p_liberte);
  // This association is how the rotation point is found again later from the position point alone,
  // as the reference anchorage does.
  pos->lienPAssoc = rot;
  return {pos, rot};
}

// A dependent point, not yet appended: its links and relative position.
std::unique_ptr<t_CST_PTD> nouveauPTDBdfCST(const t_ExportCSTBdf& e, const std::string& p_nom, t_element3D* p_lienP,
                                            t_CST_PTS* p_lienPr, const t_vect3& p_relatif, bool p_avecRotation) {
  // The point is returned unappended so that the caller can still set its pivots, Qel mode and
  // alias names before ajouterPTDBdfCST checks and stores it.
  auto p = NouveauPTDRig(e.ident, p_nom, e.iSailSystem, p_lienP, p_lienPr);
  p->SetPos(p_relatif, p_avecRotation);
  return p;
}

t_CST_PTD* ajouterPTDBdfCST(t_ExportCSTBdf& e, std::unique_ptr<t_CST_PTD> p_point) {
  // The links are checked while the point is still held here, after the caller has finished
  // setting it up and before the list takes it over.
  p_point->CheckLiensPTDRecurse(e.type);
  return e.ajouter(std::move(p_point));
}

t_CST_LSN* ajouterLSNBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, t_element3D* p_1, t_element3D* p_2,
                            double p_raideur) {
  return e.ajouter(NouveauLSNRig(e.ident, p_nom, p_1, p_2, p_raideur));
}

t_CST_LSQ* ajouterLSQBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, t_element3D* p_1, t_element3D* p_2,
                            float p_K, int32_t p_type, const t_vect3& p_vecteur, int32_t p_axe) {
  return e.ajouter(NouveauLSQRig(e.ident, p_nom, p_1, p_2, p_type, p_K, p_vecteur, p_axe));
}

// The rotation stiffness of the root: the block's coefficient, else one by boat length.
float raideurRotationBdfCST(const t_ExportCSTBdf& e) {
  const float k = e.bloc->f_BDFStructureAttachmentRotationStiffnessCoeff;
  if (k >= kCoeffRotationMinBdfCST) return k;
  // Proportional to the boat length: 30 feet gives 1,000,000 and 60 feet gives 2,000,000.
  return e.model->f_BoatLengthFeet * 1000000.0f / 30.0f;
}

// The lowest record, when the block has records and its arms are deformable.
bool recordBasBdfCST(const t_ExportCSTBdf& e, t_sectionProperties& pv_record) {
  // Requires deformation mode 1 exactly, whereas e.deformable accepts any non-zero mode, so
  // another deformable mode gets its root stiffness from the fallbacks. On false, pv_record is
  // left as it was.
  if (e.bloc->f_sectionsProperties.Count() == 0 || e.bloc->f_BDFStructureDeformationMode != 1) return false;
  pv_record = e.bloc->f_sectionsProperties.FindPropHMin();
  return true;
}

// ---- Stations

t_vect2 dimensionsBdfCST(const t_pBdf& p_bloc, float p_u) {
  // Linear from root to tip, chord first and thickness second: a chord of 0.2 at the base and 0.1
  // at the tip gives 0.15 at p_u = 0.5. The parameter is not clamped, so values outside 0 to 1
  // extrapolate.
  return {p_bloc.SectionBase[0] + (p_bloc.SectionSommet[0] - p_bloc.SectionBase[0]) * p_u,
          p_bloc.SectionBase[1] + (p_bloc.SectionSommet[1] - p_bloc.SectionBase[1]) * p_u};
}

// Fills the station arrays for the current side, first in the arm's own frame, then converts them
// in place to the model frame. The side and the generatrix list must already be set in e, and the
// sections, chains and beams all read the result by station index.
void construireStationsBdfCST(t_ExportCSTBdf& e, t_courbe_parabolik* p_cintre) {
  t_pBdf& bloc = *e.bloc;
  const int32_t t = e.t;
  // The first side runs along +Z and the second along -Z.
  const float s = e.cote == 0 ? 1.0f : -1.0f;
  // E1 and E3 change sign together from one side to the other, which keeps E1 x E2 = E3 on both:
  // (0, 0, -1) x (1, 0, 0) = (0, -1, 0).
  const t_vect3 E1d{0, 0, s}, E2d{1, 0, 0}, E3d{0, s, 0};
  // A negative point count becomes zero, which leaves empty contours and a generatrix list holding
  // the axis alone.
  const int32_t np = std::max(bloc.Npoints, 0);
  // The same state serves both arms, so without clearing, the second arm's stations would be
  // appended behind the first's and the indices would read the wrong side.
  e.A.clear();
  e.E1.clear();
  e.E2.clear();
  e.E3.clear();
  e.contours.clear();
  e.H.clear();
  e.dimensions.clear();
  // One polyline per contour point and a last one, at index np, for the axis: 8 contour points
  // make 9 polylines.
  if (e.generatrices != nullptr)
    for (int32_t j = 0; j <= np; ++j) e.generatrices->ajouter(std::make_unique<t_polygone_3d>());

  for (int32_t k = 0; k < t; ++k) {
    // Evenly spaced from root to tip; 5 stations give 0, 0.25, 0.5, 0.75 and 1.
    const float u = float(k) / float(t - 1);
    const t_vect2 dim = dimensionsBdfCST(bloc, u);
    std::vector<t_vect2> contour;
    for (int32_t j = 0; j < np; ++j) {
      const t_vect3 q = e.bdf->PointSectionBdf(j, np, dim[0], dim[1]);
      contour.push_back({q[0], q[1]});
    }
    // Position on a straight arm, which the bend, when there is one, replaces below.
    t_vect3 A{0, 0, s * bloc.Longueur * u};
    t_vect3 E1 = E1d, E2 = E2d, E3 = E3d;
    if (p_cintre != nullptr) {
      float beta = 0;
      t_Bdf::StationCintreBdf(*p_cintre, k, t, e.cote, A, beta);
      // The three directions turn by the same angle about Y, so the station's frame stays
      // orthogonal and keeps its orientation.
      E1 = tournerAxeYBdfCST(E1, beta);
      E2 = tournerAxeYBdfCST(E2, beta);
      E3 = tournerAxeYBdfCST(E3, beta);
    }
    // The contours are laid along the fixed directions E2d and E3d, so a bend moves them with the
    // axis point but does not tilt them.
    if (e.generatrices != nullptr) {
      for (int32_t j = 0; j < np; ++j)
        e.generatrices->get_element(j)->ajouter(
            plusRigCST(A, plusRigCST(foisRigCST(contour[size_t(j)][0], E2d), foisRigCST(contour[size_t(j)][1], E3d))));
      // The axis point closes each station in the polyline reserved after the contour ones.
      e.generatrices->get_element(np)->ajouter(A);
    }
    e.A.push_back(A);
    e.E1.push_back(E1);
    e.E2.push_back(E2);
    e.E3.push_back(E3);
    e.contours.push_back(std::move(contour));
    e.H.push_back(bloc.Longueur * u);
    e.dimensions.push_back(dim);
  }

  // Into the element frame, then the model frame.
  const t_vect3 origine = e.bdf->TransformerPointBdf({0, 0, 0}, e.cote);
  auto versModele = [&](const t_vect3& p) { return pointModeleBdfCST(e.M, e.bdf->TransformerPointBdf(p, e.cote)); };
  // Directions pass through two placements, the element's and the model's, and the translation is
  // removed from each: origine takes out the first and vecteurModeleBdfCST the second.
  auto vecteurVersModele = [&](const t_vect3& v) {
    return vecteurModeleBdfCST(e.M, moinsRigCST(e.bdf->TransformerPointBdf(v, e.cote), origine));
  };
  // Runs after the local stations are complete, because the generatrices above were computed from
  // the local axis points.
  for (int32_t k = 0; k < t; ++k) {
    e.A[size_t(k)] = versModele(e.A[size_t(k)]);
    e.E1[size_t(k)] = vecteurVersModele(e.E1[size_t(k)]);
    e.E2[size_t(k)] = vecteurVersModele(e.E2[size_t(k)]);
    e.E3[size_t(k)] = vecteurVersModele(e.E3[size_t(k)]);
  }
  // The generatrices get the same point transformation as the axis, so both describe the arm in
  // one frame.
  if (e.generatrices != nullptr)
    for (int32_t j = 0; j < e.generatrices->Count(); ++j)
      e.generatrices->get_element(j)->EditValues([&](std::vector<t_vect3>& valeurs) {
        for (t_vect3& p : valeurs) p = versModele(p);
      });
}

// ---- Reference anchorage

struct t_AncrageBrasBdfCST {
  t_element3D* point = nullptr;  // the anchorage point
  // For a dependent anchorage this is the point it hangs on, not the anchorage itself; for an
  // independent one the two are the same.
  t_element3D* Pa = nullptr;     // its position point
  t_CST_PTS* Ra = nullptr;
  // Position of Pa, from which the offsets of the arm's first points are measured.
  t_vect3 p{0, 0, 0};
};

// Looks for an anchorage already in the model and resolves it to a position point and a rotation
// point; when there is none, it creates a fixed pair at the origin. The arm is then hung on Pa and
// Ra, while point is kept for the induced anchorages.
t_AncrageBrasBdfCST ancrageReferenceBdfCST(t_ExportCSTBdf& e) {
  t_AncrageBrasBdfCST r;
  t_CST_PT* trouve = RechercherPtCSTAncrage(e.model, e.bdf, e.bloc->f_RefPt1, e.bloc->f_RefInternePt1);
  if (trouve != nullptr) {
    r.point = trouve;
    // Hanging on the parent of a dependent point, instead of on that point, avoids a further level
    // of dependence.
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(trouve)) {
      r.Ra = ptd->lienPr;
      r.Pa = ptd->lienP;
    } else if (auto* pts = dynamic_cast<t_CST_PTS*>(trouve)) {
      r.Ra = pts->lienPAssoc;
      r.Pa = pts;
    }
    // An EF model can do without a separate rotation point, since its nodes hold their rotation;
    // the other models need one to link the arm to.
    if (r.Ra == nullptr && !e.ef()) {
      // Given to an anchorage found without one: it stays outside the Qel system.
      r.Ra = nouveauPTSBdfCST(e, ConstruireNomCST(e.ident, "SpreaderAnchorageRefRot", e.type), NPTS_Rot, {0, 0, 0}, 0);
      r.Ra->iSailSystem = -1;
    }
  } else {
    const t_PaireBdfCST paire =
        nouvellePairePTSBdfCST(e, ConstruireNomCST(e.ident, "SpreaderAnchorageRef", e.type),
                               ConstruireNomCST(e.ident, "SpreaderAnchorageRefRot", e.type), {0, 0, 0}, 0);
    r.point = r.Pa = paire.pos;
    r.Ra = paire.rot;
  }
  // Must be read from Pa and not from point: offsets such as e.A[0] - p are applied relative to
  // Pa, and the two positions may differ.
  r.p = GetPositionAbsoluePtCST(r.Pa);
  return r;
}

// ---- Root connections

t_ConnexionBdfCST AjouterConnexionBdf(t_ExportCSTBdf& e, t_element3D* p_V, t_CST_PTS* p_Ra) {
  // Joins the arm's root to p_V in one of three ways: a rigid-body point for a rigid Qel arm, one
  // or two pivots in series for EF, and otherwise a new pair of points tied by a position link and
  // a rotation link. It reads station 0, so the stations must be built first.
  t_ConnexionBdfCST r;
  r.rot = p_Ra;
  float K = 0;
  t_sectionProperties bas;
  // Twice the axial stiffness of the lowest record. It feeds the position link alone, so the rigid
  // Qel and EF forms do not use it.
  if (recordBasBdfCST(e, bas)) K = float(2 * bas.Sec_ES);
  if (K < kRaideurMinBdfCST) K = GetMaxLSNStiffnessSuiviModel(*e.model);
  const float Kr = raideurRotationBdfCST(e);
  const t_vect3 E1 = unitaireRigCST(e.E1[0]);
  const t_vect3 E2 = unitaireRigCST(e.E2[0]);
  const t_vect3 E3 = unitaireRigCST(e.E3[0]);
  const std::string nomCon = e.ident + e.c + "[**SPREADER_CON]";

  // No spring is needed here: the root point coincides with p_V and shares its rotation point, and
  // the mode's release is passed on later with the rigid body.
  if (!e.deformable && e.qel()) {
    auto p = nouveauPTDBdfCST(e, e.nomCST("TubePoint_Attachment"), p_V, p_Ra, {0, 0, 0}, false);
    p->Qel_PTD_Mode = QelPTDMode_RigidBody;
    r.pos = ajouterPTDBdfCST(e, std::move(p));
    r.position = GetPositionAbsoluePtCST(r.pos);
    return r;
  }
  if (e.ef()) {
    t_element3D* lien = p_V;
    // A pivot frees a single axis, so two free rotations take two coincident points in series: the
    // first turns about E2 and the second, hanging on it, about E3.
    if (e.mode == 2) {
      auto axe1 = nouveauPTDBdfCST(e, nomCon + "_axis1", p_V, nullptr, {0, 0, 0}, false);
      axe1->nbDegresLiberteRotation = 1;
      axe1->penalizationBlocageRotation = Kr;
      axe1->freeAxe1 = E2;
      lien = ajouterPTDBdfCST(e, std::move(axe1));
    }
    auto p = nouveauPTDBdfCST(e, nomCon, lien, nullptr, {0, 0, 0}, false);
    p->nbDegresLiberteRotation = 1;
    // Penalty that holds the rotations the pivot does not free.
    p->penalizationBlocageRotation = Kr;
    p->freeAxe1 = e.mode == 2 ? E3 : E2;
    r.pos = ajouterPTDBdfCST(e, std::move(p));
    r.position = GetPositionAbsoluePtCST(r.pos);
    return r;
  }
  // The new pair sits at the root station and is a separate body from p_V; the two links below are
  // what hold the arm to its base.
  const t_PaireBdfCST paire = nouvellePairePTSBdfCST(e, nomCon, e.ident + e.c + "[**SPREADER_CON_QTR]", e.A[0], 1);
  ajouterLSNBdfCST(e, e.nomCST("SpreaderPosLink"), p_V, paire.pos, K);
  if (e.mode == 2) {
    r.lsq = ajouterLSQBdfCST(e, e.nomCST("SpreaderRotLink"), p_Ra, paire.rot, Kr, 1, E1, 0);
    if (e.qel()) {
      // Two cross products rebuild an orthogonal frame around E1, exact even if E2 is not quite
      // perpendicular to it. The flags single out E1, in agreement with the EF pivots, which turn
      // about E2 and E3.
      const t_vect3 Z = unitaireRigCST(vectorielRigCST(E1, e.E2[0]));
      SetBlocageRotPointQel(paire.pos, E1, unitaireRigCST(vectorielRigCST(Z, E1)), Z, true, false, false);
    }
  } else {
    r.lsq = ajouterLSQBdfCST(e, e.nomCST("SpreaderRotLink"), p_Ra, paire.rot, Kr, 2, E2, 1);
    if (e.qel()) {
      // The same construction around E2, with the flags reversed: this time the first axis is the
      // one left free, as with the single EF pivot.
      const t_vect3 Z = unitaireRigCST(vectorielRigCST(E2, e.E1[0]));
      SetBlocageRotPointQel(paire.pos, E2, unitaireRigCST(vectorielRigCST(Z, E2)), Z, false, true, true);
    }
  }
  r.pos = paire.pos;
  r.rot = paire.rot;
  r.position = GetPositionAbsoluePtCST(paire.pos);
  return r;
}

// Section of a connection axis: a square of four points at distance p_r0 from the centre, the same
// at both ends. It takes the stiffnesses the caller worked out for the root and no mass.
t_CST_SCM* ajouterSectionAxeBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, double p_EA, double p_EI,
                                   double p_GJ, float p_r0) {
  auto s = std::make_unique<t_CST_SCM>();
  s->source = e.ident;
  s->nomCST = e.ident + e.c + "_" + p_nom;
  for (const t_vect2& p : {t_vect2{p_r0, 0}, t_vect2{0, p_r0}, t_vect2{-p_r0, 0}, t_vect2{0, -p_r0}}) {
    s->listeCoordsPtsSection.ajouter(p);
    s->listeCoordsPtsSection2.ajouter(p);
  }
  s->NbFaces = 4;
  // With compression cables the axial force goes through them, so the beam keeps bending and
  // torsion only; leaving the stiffness here too would count it twice.
  s->ES = e.bloc->f_UseCompressionCablesForConAxis ? 0.0 : p_EA;
  s->EIy = s->EIz = p_EI;
  s->GJ = p_GJ;
  // The connection is weightless, so its axes add nothing to the spreader's own mass.
  s->Ml = 0;
  s->kCisy = s->kCisz = 0.5f;
  s->alreadyInitialised = true;
  return e.ajouter(std::move(s));
}

// A connection axis beam from its outer end to its inner end.
void ajouterPoutreAxeBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, const t_PaireBdfCST& p_1,
                            const t_PaireBdfCST& p_2, const t_vect3& p_ext, const t_vect3& p_int, t_CST_SCM* p_section) {
  // Both the orientation and the natural length come from the exported end positions, so the axis
  // starts without strain. EF stores the beam as a list of nodes, the other models as a beam with
  // four links, two of them to rotation points.
  const t_vect3 T = moinsRigCST(p_int, p_ext);
  const float L = norme_3d(T);
  const t_vect4 q = QuaternionSegmentCST(T, unitaireRigCST(e.E2[0]));
  if (e.ef()) {
    auto pb = std::make_unique<t_CST_PhysicalBeam>();
    pb->source = e.ident;
    pb->nomCST = e.ident + e.c + p_nom;
    pb->listeNodes = {p_1.pos, p_2.pos};
    pb->listeSections.push_back(p_section);
    pb->listeQuaternions.ajouter(rotationSegmentBdfCST(e, q, p_1.pos));
    pb->listeLongueursNaturelles.Ajouter(L);
    e.ajouter(std::move(pb));
    return;
  }
  auto b = std::make_unique<t_CST_PRL>();
  b->source = e.ident + e.c;
  b->nomCST = e.ident + e.c + p_nom;
  b->quaternion = q;
  b->lienP1 = p_1.pos;
  b->lienPR1 = p_1.rot;
  b->lienP2 = p_2.pos;
  b->lienPR2 = p_2.rot;
  b->lienSec1 = b->lienSec2 = p_section;
  b->longueurNaturelle = L;
  e.ajouter(std::move(b));
}

// Makes a weightless cable material and one cable between the two points, both carrying the same
// name.
void ajouterCableAxeBdfCST(t_ExportCSTBdf& e, const std::string& p_nom, double p_EA, t_element3D* p_1,
                           t_element3D* p_2) {
  auto m = std::make_unique<t_CST_TFL>();
  m->source = e.ident;
  m->nomCST = e.ident + e.c + p_nom;
  m->RayonExt = e.bloc->SectionBase[0] / 20;
  // Taken in absolute value and then negated, so the stored stiffness is negative whichever sign
  // the block's value has.
  m->RigiditeEA_N = -float(std::fabs(p_EA));
  m->masseL = 0;
  m->alreadyInitialised = true;
  t_CST_TFL* materiau = e.ajouter(std::move(m));
  auto c = std::make_unique<t_CST_SFT>();
  c->source = e.ident;
  c->nomCST = e.ident + e.c + p_nom;
  c->iSailSystem = e.iSailSystem;
  c->lienTFL = materiau;
  c->lienP1 = p_1;
  c->lienP2 = p_2;
  // Measured after the ends are linked, because the length is worked out from the cable itself.
  // The same value then serves as initial length and as Qel target.
  const float L = LongueurCableSFT(c.get(), /*p_bare=*/true);
  c->longueurNaturelleInitiale = L;
  c->longueurTargetCableCompletForQel = L;
  e.ajouter(std::move(c));
}

// Connects the arm through two axes, front and aft. The outer ends hang on the mast anchorage, the
// inner ends on a new root pair, and beams join them, with cables added on request. It is called
// for mode 3 outside the Qel model; the arm then continues from the root pair.
t_ConnexionBdfCST AjouterConnexionDeuxAxes(t_ExportCSTBdf& e, t_element3D* p_Pa, t_CST_PTS* p_Ra, const t_vect3& p_p) {
  t_pBdf& bloc = *e.bloc;
  const std::string b = e.ident + e.c;
  // The anchorage's frame at the arm's root.
  const t_vect3 O = e.A[0];
  const t_vect3 Xa = unitaireRigCST(e.E2[0]);
  const t_vect3 Ya = unitaireRigCST(e.E3[0]);
  // Fe and Ae are the outer ends of the front and aft axes, Fi and Ai the inner ones; A[0] and the
  // unit directions of station 0 place them.
  const t_AxesConnexionBdf ax =
      e.bdf->CalculerPointsAxesConnexion(O, unitaireRigCST(e.E1[0]), Xa, Ya, e.cote, false, bloc.f_AxisCalculationMode);
  const float r0 = bloc.SectionBase[0] / 10;
  // The root section's stiffness, doubled, for the connection.
  double KES = 0, KEI = 0, KGJ = 0;
  t_sectionProperties bas;
  if (recordBasBdfCST(e, bas)) {
    KES = 2 * bas.Sec_ES;
    // The axis section has a single bending stiffness for both directions, so the larger of the
    // record's two is kept.
    KEI = 2 * std::max(bas.Sec_EIy, bas.Sec_EIz);
    KGJ = 2 * bas.Sec_GJ;
  }
  const double Kmax = GetMaxLSNStiffnessSuiviModel(*e.model);
  if (KES < kRaideurMinBdfCST) KES = Kmax;
  // Without a usable record, bending and torsion take a thousandth of the axial fallback: a Kmax
  // of 1e8 gives KES = 1e8 and KEI = KGJ = 1e5.
  if (KEI < kRaideurMinBdfCST) KEI = Kmax / 1000;
  if (KGJ < kRaideurMinBdfCST) KGJ = Kmax / 1000;
  // An axis stiffness close to zero in the block means not given and takes the root's value.
  const double EAf = std::fabs(bloc.f_FrontAxisEA) < kRaideurMinBdfCST ? KES : double(bloc.f_FrontAxisEA);
  const double EAa = std::fabs(bloc.f_AftAxisEA) < kRaideurMinBdfCST ? KES : double(bloc.f_AftAxisEA);
  const float Kr = raideurRotationBdfCST(e);

  // On the mast side.
  auto mastSide = [&](const std::string& p_nom, const t_vect3& p_pt) {
    // The offset is measured from p_p, the position of p_Pa, on which the point hangs.
    auto d = nouveauPTDBdfCST(e, b + p_nom, p_Pa, p_Ra, moinsRigCST(p_pt, p_p), true);
    d->Qel_PTD_Mode = QelPTDMode_RigidCrane;
    return ajouterPTDBdfCST(e, std::move(d));
  };
  t_CST_PTD* axeAvant = mastSide("[**SPREADER_AXIS_FRONT]", ax.Fe);
  t_CST_PTD* axeArriere = mastSide("[**SPREADER_AXIS_AFT]", ax.Ae);
  // The root.
  const t_PaireBdfCST base = nouvellePairePTSBdfCST(e, b + "[**SPREADER_PtBase]", b + "[**SPREADER_PtBase_QTR]", O, 1);
  // Inner axis ends, rigidly offset from the root pair. That pair has no direct link to the mast:
  // the axis beams, and the cables if present, are what hold it.
  auto baseSide = [&](const std::string& p_nom, const t_vect3& p_pt) {
    return ajouterPTDBdfCST(e, nouveauPTDBdfCST(e, b + p_nom, base.pos, base.rot, moinsRigCST(p_pt, O), true));
  };
  t_CST_PTD* baseAvant = baseSide("[**SPREADER_PtBase_Front]", ax.Fi);
  t_CST_PTD* baseArriere = baseSide("[**SPREADER_PtBase_Aft]", ax.Ai);
  // The released axis end.
  const int32_t relache = bloc.f_ReleaseDOFOnAxis;
  t_PaireBdfCST libere;
  if (relache > 0) {
    const bool arriere = relache == 1;
    const std::string cote = arriere ? "Aft" : "Front";
    t_CST_PTD* lien = arriere ? baseArriere : baseAvant;
    // In EF a pivot on the inner end is enough. The other models need a second pair at the same
    // place, tied by a position link and by a rotation link to the root's rotation point.
    if (e.ef()) {
      auto d = nouveauPTDBdfCST(e, b + "[**SPREADER_PtBase_" + cote + "2_Pivot]", lien, nullptr, {0, 0, 0}, false);
      d->nbDegresLiberteRotation = 1;
      d->freeAxe1 = Ya;
      d->penalizationBlocageRotation = Kr;
      libere.pos = ajouterPTDBdfCST(e, std::move(d));
    } else {
      libere = nouvellePairePTSBdfCST(e, b + "[**SPREADER_PtBase_" + cote + "2]",
                                      b + "[**SPREADER_PtBase_" + cote + "2_QTR]", arriere ? ax.Ai : ax.Fi, 1);
      // Twice the stiffer of the two axes, so the link yields less than the axis beams it joins to
      // the root.
      ajouterLSNBdfCST(e, e.nomCST("SpreaderPosLinkAnc" + cote + "2"), lien, libere.pos,
                       2 * std::max(std::fabs(EAf), std::fabs(EAa)));
      ajouterLSQBdfCST(e, e.nomCST("SpreaderRotLinkAnc" + cote + "2"), base.rot, libere.rot, Kr, 2, Ya, -1);
    }
  }
  // Outer axis ends.
  t_PaireBdfCST avant2, arriere2;
  // Both forms act as ball joints: EF frees three rotations, while the other models link the
  // positions and add no rotation link.
  if (e.ef()) {
    auto outer = [&](const std::string& p_nom, t_CST_PTD* p_lien) {
      auto d = nouveauPTDBdfCST(e, b + p_nom, p_lien, nullptr, {0, 0, 0}, false);
      d->nbDegresLiberteRotation = 3;
      return ajouterPTDBdfCST(e, std::move(d));
    };
    avant2.pos = outer("[**SPREADER_AXIS_FRONT2]", axeAvant);
    arriere2.pos = outer("[**SPREADER_AXIS_AFT2]", axeArriere);
  } else {
    avant2 = nouvellePairePTSBdfCST(e, b + "[**SPREADER_AXIS_FRONT2]", b + "[**SPREADER_AXIS_FRONT2_QTR]", ax.Fe, 1);
    arriere2 = nouvellePairePTSBdfCST(e, b + "[**SPREADER_AXIS_AFT2]", b + "[**SPREADER_AXIS_AFT2_QTR]", ax.Ae, 1);
    ajouterLSNBdfCST(e, e.nomCST("SpreaderPosLinkCraneFront"), axeAvant, avant2.pos, 2 * EAf);
    ajouterLSNBdfCST(e, e.nomCST("SpreaderPosLinkCraneAft"), axeArriere, arriere2.pos, 2 * EAa);
  }
  // Axis sections.
  t_CST_SCM* secAvant = ajouterSectionAxeBdfCST(e, "CONAXIS_FRONT", EAf, KEI, KGJ, r0);
  t_CST_SCM* secArriere = ajouterSectionAxeBdfCST(e, "CONAXIS_AFT", EAa, KEI, KGJ, r0);
  // Axis beams.
  const t_PaireBdfCST finAvant = (relache <= 1 || libere.pos == nullptr) ? t_PaireBdfCST{baseAvant, base.rot} : libere;
  // The released end replaces the ordinary inner end on its own axis only. With a release of 1 the
  // aft beam ends on the new point and the front beam still ends on baseAvant.
  const t_PaireBdfCST finArriere =
      (relache == 1 && libere.pos != nullptr) ? libere : t_PaireBdfCST{baseArriere, base.rot};
  ajouterPoutreAxeBdfCST(e, "_TubeAxisFront", avant2, finAvant, ax.Fe, ax.Fi, secAvant);
  ajouterPoutreAxeBdfCST(e, "_TubeAxisAft", arriere2, finArriere, ax.Ae, ax.Ai, secArriere);
  // Compression cables.
  if (bloc.f_UseCompressionCablesForConAxis) {
    // The cables join the mast-side and root-side points directly, bypassing the ball joints and
    // the released end that the beams use.
    ajouterCableAxeBdfCST(e, "_CableAxisFront", EAf, axeAvant, baseAvant);
    ajouterCableAxeBdfCST(e, "_CableAxisAft", EAa, axeArriere, baseArriere);
  }

  // The rotation link is left null, so no first beam will be attached to one for this connection.
  t_ConnexionBdfCST r;
  r.pos = base.pos;
  r.rot = base.rot;
  r.position = O;
  return r;
}

// ---- Point chains

struct t_ChaineBdfCST {
  // One pair per station, root first, so index k here matches index k of the station arrays.
  std::vector<t_PaireBdfCST> R;
  t_CST_LSQ* lsq = nullptr;
  // This point and the next are set by the rigid chain; a deformable chain leaves both null.
  t_element3D* V = nullptr;        // root point of a Qel rigid body
  t_element3D* attache = nullptr;  // its attachment point
};

// For "Spreader1" on the second side this gives "qel_Spreaderoutbabor1".
std::string nomQelBdfCST(const t_ExportCSTBdf& e) { return "qel_" + InsererSuffixeNomSpreader(e.ident, e.w); }

void ajouterPaireBdfCST(t_ExportCSTBdf& e, t_ChaineBdfCST& ch, t_element3D* p_pos, t_CST_PTS* p_rot) {
  ch.R.push_back({p_pos, p_rot});
  // A reference only: the point stays owned by the current list, and e.g serves to search for the
  // nearest point.
  e.g.AjouterReference(p_pos);
}

// Builds the root according to the connection mode, then one independent pair per further station.
// Those pairs are not tied to one another here; the beams added later connect them.
void chaineDeformableBdfCST(t_ExportCSTBdf& e, const t_AncrageBrasBdfCST& a, t_ChaineBdfCST& ch) {
  t_element3D* X = nullptr;
  const bool ecartementNul = e.bloc->Ecartement < kEcartementNulBdfCST;
  if (e.mode != 3 || e.qel()) {
    t_CST_PTD* V = nullptr;
    // With no gap between the arms, both roots would fall on the same place, so the second arm
    // takes the first one's point instead of a duplicate.
    if (e.cote == 1 && ecartementNul && e.baseCote0 != nullptr) {
      V = e.baseCote0;
    } else {
      auto d = nouveauPTDBdfCST(e, e.ident + e.c + "[**SPREADER_BASE]", a.Pa, a.Ra, moinsRigCST(e.A[0], a.p), true);
      // A shared base gets the plain identifier as its alias, since a side suffix would name one
      // arm only.
      if (e.qel()) d->AddNomCST(ecartementNul ? "qel_" + e.ident : nomQelBdfCST(e));
      V = ajouterPTDBdfCST(e, std::move(d));
      if (e.cote == 0) e.baseCote0 = V;
    }
    // Without a connection the base itself starts the chain and uses the anchorage's rotation
    // point, so the arm is clamped there.
    if (e.mode < 1) {
      ajouterPaireBdfCST(e, ch, V, a.Ra);
      X = V;
    } else {
      const t_ConnexionBdfCST con = AjouterConnexionBdf(e, V, a.Ra);
      ajouterPaireBdfCST(e, ch, con.pos, con.rot);
      ch.lsq = con.lsq;
      X = con.pos;
    }
  } else {
    const t_ConnexionBdfCST con = AjouterConnexionDeuxAxes(e, a.Pa, a.Ra, a.p);
    ajouterPaireBdfCST(e, ch, con.pos, con.rot);
    X = con.pos;
  }
  for (int32_t k = 1; k < e.t; ++k) {
    const bool pointe = k == e.t - 1;
    t_vect3 posRot{0, 0, 0};
    t_vect4 q;
    // In EF the rotation points start from components 1 to 3 of the root node's quaternion. X does
    // not change in the loop, so the stations share the same starting rotation.
    if (e.ef() && GetQuaternionPtCST(X, q)) posRot = {q[1], q[2], q[3]};
    // Intermediate points get no name; the tip is the one that other parts can find by name.
    const t_PaireBdfCST paire =
        nouvellePairePTSBdfCST(e, pointe ? e.ident + e.c + "[**SPREADER_TIP]" : "", "", e.A[size_t(k)], 1);
    paire.rot->Pos = posRot;
    if (pointe && e.qel()) static_cast<t_CST_PTS*>(paire.pos)->AddNomCST(nomQelBdfCST(e));
    ajouterPaireBdfCST(e, ch, paire.pos, paire.rot);
  }
}

// Hangs the stations on one common point, so the arm moves as one body. The anchorage is taken by
// value because a connection replaces its points and position here, and the caller's copy must
// stay as found.
void chaineRigideBdfCST(t_ExportCSTBdf& e, t_AncrageBrasBdfCST a, t_ChaineBdfCST& ch) {
  if (e.mode != 3 || e.qel()) {
    auto d = nouveauPTDBdfCST(e, e.ident + e.c + "[**SPREADER_AXIS]", a.Pa, a.Ra, moinsRigCST(e.A[0], a.p), true);
    d->Qel_PTD_Mode = QelPTDMode_RigidCrane;
    t_CST_PTD* V = ajouterPTDBdfCST(e, std::move(d));
    ch.V = V;
    // A Qel model makes the connection even in mode 0, because its rigid body needs an attachment
    // point.
    if (e.mode > 0 || e.qel()) {
      const t_ConnexionBdfCST con = AjouterConnexionBdf(e, V, a.Ra);
      a.Pa = con.pos;
      a.Ra = con.rot;
      a.p = con.position;
      ch.lsq = con.lsq;
      ch.attache = con.pos;
    }
  } else {
    const t_ConnexionBdfCST con = AjouterConnexionDeuxAxes(e, a.Pa, a.Ra, a.p);
    a.Pa = con.pos;
    a.Ra = con.rot;
    a.p = con.position;
  }
  for (int32_t k = 0; k < e.t; ++k) {
    const bool pointe = k == e.t - 1;
    // Station 0 is the base and the last one the tip; those in between stay unnamed.
    const std::string nom = k == 0 ? e.ident + e.c + "[**SPREADER_BASE]"
                            : pointe ? e.ident + e.c + "[**SPREADER_TIP]"
                                     : std::string();
    // The offset is measured from the connection when there is one and from the anchorage
    // otherwise, matching the point the station hangs on.
    auto d = nouveauPTDBdfCST(e, nom, a.Pa, a.Ra, moinsRigCST(e.A[size_t(k)], a.p), true);
    if (pointe && e.qel()) d->AddNomCST(nomQelBdfCST(e));
    d->Qel_PTD_Mode = QelPTDMode_RigidBody;
    t_CST_PTD* p = ajouterPTDBdfCST(e, std::move(d));
    // The stations share one rotation point, that of the body they are fixed to.
    ajouterPaireBdfCST(e, ch, p, a.Ra);
  }
}

// ---- Sections, beams, windage

t_CST_SCM* ajouterSectionBdfCST(t_ExportCSTBdf& e, int32_t k, float p_hauteur, const std::vector<t_vect2>& p_contour,
                                const std::vector<t_vect2>* p_contour2) {
  // Geometry and mass are set for both kinds of arm, stiffness for a deformable one. The block's
  // constants come first and are overwritten when records are found around the height.
  const t_pBdf& bloc = *e.bloc;
  auto s = std::make_unique<t_CST_SCM>();
  s->source = e.ident;
  s->nomCST = e.ident + e.c + "_" + std::to_string(k);
  for (const t_vect2& p : p_contour) s->listeCoordsPtsSection.ajouter(p);
  // An EF section covers a segment and therefore carries the contours of both its ends; in the
  // other models a section belongs to a single station.
  if (p_contour2 != nullptr)
    for (const t_vect2& p : *p_contour2) s->listeCoordsPtsSection2.ajouter(p);
  s->Ml = e.h;
  s->NbFaces = int32_t(p_contour.size());
  s->alreadyInitialised = true;
  if (e.deformable) {
    s->ES = bloc.f_ES;
    s->EIy = bloc.f_EIy;
    s->EIz = bloc.f_EIz;
    s->GJ = bloc.f_GJ;
    s->kCisy = bloc.f_kCisy;
    s->kCisz = bloc.f_kCisz;
    t_sectionProperties base, tete;
    if (bloc.f_sectionsProperties.Count() > 0 && bloc.f_sectionsProperties.FindPropAvEtAp(p_hauteur, base, tete)) {
      auto dimension = [&](float p_h) {
        // Turns a height into the 0 to 1 parameter: 0.5 on an arm of length 2 gives 0.25. An arm
        // of zero length uses its base size.
        return dimensionsBdfCST(bloc, std::fabs(bloc.Longueur) > 0 ? p_h / bloc.Longueur : 0.0f);
      };
      const t_vect2 dimC = dimension(p_hauteur);
      t_vect2 dimB = dimension(base.Sec_Height), dimA = dimension(tete.Sec_Height);
      // A section without size at a record's height cannot be scaled from it.
      auto sansTaille = [](const t_vect2& d) {
        return std::fabs(d[0]) < kDimensionMinBdfCST || std::fabs(d[1]) < kDimensionMinBdfCST;
      };
      // Giving the three sections the same size takes the size ratio out of the calculation, so
      // neither record is scaled by a vanishing dimension.
      if (sansTaille(dimB) || sansTaille(dimA)) dimB = dimA = dimC;
      const t_sectionProperties pr = CalculerProprietesSectionPoutre(false, base, tete, p_hauteur, base.Sec_Height,
                                                                      tete.Sec_Height, dimC, dimB, dimA);
      s->ES = pr.Sec_ES;
      s->EIy = pr.Sec_EIy;
      s->EIz = pr.Sec_EIz;
      s->GJ = pr.Sec_GJ;
      s->Ml = pr.Sec_ML;
      s->kCisy = pr.Sec_kCisy;
      s->kCisz = pr.Sec_kCisz;
    }
  }
  return e.ajouter(std::move(s));
}

// EF gets one section per segment, taken at mid-height; the others get one per station. With three
// stations at heights 0, 1 and 2, EF has two sections at 0.5 and 1.5, the other models three at 0,
// 1 and 2.
std::vector<t_CST_SCM*> ajouterSectionsBdfCST(t_ExportCSTBdf& e) {
  std::vector<t_CST_SCM*> W;
  if (e.ef()) {
    for (int32_t k = 0; k + 1 < e.t; ++k)
      W.push_back(ajouterSectionBdfCST(e, k, (e.H[size_t(k)] + e.H[size_t(k + 1)]) / 2, e.contours[size_t(k)],
                                       &e.contours[size_t(k + 1)]));
  } else {
    for (int32_t k = 0; k < e.t; ++k)
      W.push_back(ajouterSectionBdfCST(e, k, e.H[size_t(k)], e.contours[size_t(k)], nullptr));
  }
  return W;
}

// "Spreader1" with "SB" gives "SpreaderSB1": the letters, the side, then the digits.
std::string nomPoutreQelBdfCST(const std::string& p_ident, const std::string& p_c) {
  std::string lettres, chiffres;
  // Digits are gathered from the whole name, not just its end: "S2b1" with "P" becomes "SbP21".
  for (char ch : p_ident) (std::isdigit(static_cast<unsigned char>(ch)) ? chiffres : lettres) += ch;
  return lettres + p_c + chiffres;
}

void AjouterRelachementPoutreQel(t_ExportCSTBdf& e, const std::string& p_nom, t_CST_PRL* p_poutre, int32_t p_axe) {
  auto r = std::make_unique<t_CST_QelBeamRelease>();
  r->source = e.ident;
  r->nomCST = p_nom;
  r->PRLRef = p_poutre;
  r->ReleaseStart = true;
  r->AxeRelease = p_axe;
  e.ajouter(std::move(r));
}

// Joins successive chain points. EF collects the segments into one physical beam, which is
// returned for the windage; the other models get a separate beam per segment, and the result is
// null.
t_CST_PhysicalBeam* ajouterPoutresBdfCST(t_ExportCSTBdf& e, const t_ChaineBdfCST& ch,
                                         const std::vector<t_CST_SCM*>& W) {
  const int32_t nbSegments = std::min(int32_t(ch.R.size()), e.t) - 1;
  t_CST_PhysicalBeam* physique = nullptr;
  if (e.ef()) {
    auto pb = std::make_unique<t_CST_PhysicalBeam>();
    pb->source = e.ident;
    pb->nomCST = e.ident + e.c;
    physique = e.ajouter(std::move(pb));
  }
  for (int32_t k = 0; k < nbSegments; ++k) {
    const t_vect3 T = moinsRigCST(e.A[size_t(k + 1)], e.A[size_t(k)]);
    const float L = norme_3d(T);
    const t_vect4 q = QuaternionSegmentCST(unitaireRigCST(T), e.E2[size_t(k)]);
    if (physique != nullptr) {
      // The first segment adds both its nodes and the later ones their far end, so n segments give
      // n + 1 nodes, n sections, n orientations and n lengths.
      if (k == 0) physique->listeNodes.push_back(ch.R[0].pos);
      physique->listeNodes.push_back(ch.R[size_t(k + 1)].pos);
      physique->listeSections.push_back(W[size_t(k)]);
      physique->listeQuaternions.ajouter(rotationSegmentBdfCST(e, q, ch.R[size_t(k)].pos));
      physique->listeLongueursNaturelles.Ajouter(L);
      continue;
    }
    auto b = std::make_unique<t_CST_PRL>();
    b->source = e.ident + e.c;
    b->nomCST = e.qel() ? nomPoutreQelBdfCST(e.ident, e.c) : e.ident + e.c;
    // The segment number appears only when there are several; a single beam keeps the plain arm
    // name.
    if (e.t > 2) b->nomCST += "_" + std::to_string(k);
    b->quaternion = q;
    b->lienP1 = ch.R[size_t(k)].pos;
    b->lienPR1 = ch.R[size_t(k)].rot;
    b->lienP2 = ch.R[size_t(k + 1)].pos;
    b->lienPR2 = ch.R[size_t(k + 1)].rot;
    // A beam runs between the sections of its two stations, which relies on one section per
    // station as ajouterSectionsBdfCST makes them outside EF.
    b->lienSec1 = W[size_t(k)];
    b->lienSec2 = W[size_t(k + 1)];
    b->longueurNaturelle = L;
    t_CST_PRL* poutre = e.ajouter(std::move(b));
    // The rotation link of the root is told which beam starts there, which is possible only once
    // that beam exists.
    if (k == 0 && ch.lsq != nullptr) ch.lsq->PRL = poutre;
    if (e.qel() && e.mode > 0) {
      const std::string nom = e.ident + "_BRStart_" + e.c;
      if (e.mode == 2) AjouterRelachementPoutreQel(e, nom, poutre, 1);
      AjouterRelachementPoutreQel(e, nom, poutre, 2);
    }
  }
  return physique;
}

// Takes the physical beam of an EF arm as its only support; no cable is linked.
void ajouterWindageBdfCST(t_ExportCSTBdf& e, t_CST_PhysicalBeam* p_poutre) {
  const t_pBdf& bloc = *e.bloc;
  auto w = std::make_unique<t_CST_Windage>();
  w->source = e.ident;
  w->NomCST = e.ident + e.c;
  w->listeLiensCables.clear();
  w->listeLiensPhysicalBeams.push_back(p_poutre);
  w->nGauss = bloc.f_StructureCalculateDragNGauss;
  w->computeFSI = true;
  w->wind = 0;
  w->cd0 = bloc.f_StructureCalculateDragCd0;
  e.ajouter(std::move(w));
}

void ajouterRigidBodyBdfCST(t_ExportCSTBdf& e, const t_ChaineBdfCST& ch) {
  t_polygone_3d axe, e3;
  t_liste_vect3 e1, e2;
  for (int32_t k = 0; k < e.t; ++k) {
    axe.ajouter(e.A[size_t(k)]);
    e1.ajouter(e.E1[size_t(k)]);
    e2.ajouter(e.E2[size_t(k)]);
    e3.ajouter(e.E3[size_t(k)]);
  }
  float m = 0;
  t_vect3 G{0, 0, 0};
  MasseEtCentrePolyligne(axe, nullptr, e.h, m, G);
  static constexpr int32_t kCodesRelease[4] = {0, 4, 2, 4};
  // The release code follows the connection mode. Mode 3 shares the code of mode 1, as the root
  // connection treats both alike in Qel, and a mode outside 0 to 3 gets code 0.
  const int32_t code = (e.mode >= 0 && e.mode <= 3) ? kCodesRelease[e.mode] : 0;
  t_vect3 X, Y, Z;
  CalculerRepereLocalPtCSTSurPolyligne(ch.attache, axe, e1, &e3, &e2, X, Y, Z);
  ElementRefs points;
  for (const t_PaireBdfCST& p : ch.R) points.push_back(p.pos);
  AjouterRigidBodyQel(e.liste, ch.V, ch.attache, points, nullptr, e.ident, e.generatrices, m, G, X, Y, Z, code);
}

// ---- One arm

void exporterBrasBdfCST(t_ExportCSTBdf& e, t_courbe_parabolik* p_cintre) {
  const bool qel = e.qel();
  // The side's suffix and its generatrices in the Qel model.
  if (qel) {
    e.c = e.cote == 0 ? "SB" : "P";
    e.w = e.cote == 0 ? "outestribor" : "outbabor";
    e.generatrices = e.cote == 0 ? e.bdf->f_listePolysGeneratrices3DPourQel_0.get()
                                 : e.bdf->f_listePolysGeneratrices3DPourQel_1.get();
  } else {
    e.c = e.w = "_" + std::to_string(e.cote);
    e.generatrices = nullptr;
  }
  // Needs the side suffix and generatrix list chosen above, and must come before the chain, which
  // places its points from the stations.
  construireStationsBdfCST(e, p_cintre);
  auto nul = std::make_unique<t_CST_NUL>();
  nul->source = e.ident;
  e.ajouter(std::move(nul));
  // The reference anchorage; the first side keeps it for the second.
  const t_AncrageBrasBdfCST a = ancrageReferenceBdfCST(e);
  // The induced anchorages are added after both arms and compare "Anc_C" with this first
  // anchorage.
  if (e.cote == 0) {
    e.ptAncrage = a.point;
    e.rotAncrage = a.Ra;
  }
  // The chain of the arm, deformable or rigid; none for the Nastran model past its first mode.
  if (e.type == MT_NASTRAN && e.mode >= 1) return;
  t_ChaineBdfCST ch;
  if (e.deformable)
    chaineDeformableBdfCST(e, a, ch);
  else
    chaineRigideBdfCST(e, a, ch);

  // A rigid Qel arm becomes one rigid body; the other cases, including a rigid arm in another
  // model, go through sections and beams. The windage needs the physical beam, so it exists in EF
  // alone.
  if (!(qel && !e.deformable)) {
    const std::vector<t_CST_SCM*> W = ajouterSectionsBdfCST(e);
    t_CST_PhysicalBeam* physique = ajouterPoutresBdfCST(e, ch, W);
    if (physique != nullptr && std::fabs(e.bloc->f_StructureCalculateDragCd0) > kCd0MinBdfCST)
      ajouterWindageBdfCST(e, physique);
  } else {
    ajouterRigidBodyBdfCST(e, ch);
  }
}

// ---- Induced anchorages

void ajouterAncragesInduitsBdfCST(t_ExportCSTBdf& e) {
  // Attaches each induced anchorage to the nearest arm point by a fixed offset. Points and names
  // are paired by index, and the loop stops at the shorter of the two lists.
  t_Bdf& bdf = *e.bdf;
  for (int32_t i = 0; i < bdf.f_ancragesInduits.Count() && i < bdf.f_NomAncragesInduits.Count(); ++i) {
    const std::string nomAncrage = bdf.f_NomAncragesInduits[i];
    const t_vect3 point = pointModeleBdfCST(e.M, bdf.f_ancragesInduits.get_element(i));
    t_element3D* cible = nullptr;
    t_CST_PTS* rot = nullptr;
    // The name alone is not enough: "Anc_C" must also coincide with the reference anchorage,
    // otherwise it is searched for among the arm points like the others.
    if (e.ptAncrage != nullptr && nomAncrage == "Anc_C" &&
        distanceCarreeBdfCST(GetPositionAbsoluePtCST(e.ptAncrage), point) < kDistCarreeAncrageCBdfCST) {
      cible = e.ptAncrage;
      rot = e.rotAncrage;
    } else {
      float distance = kDistanceRechercheBdfCST;
      // Searches the points of both arms, and supplies through rot the rotation point that the new
      // anchorage will follow.
      cible = e.g.RecherchePTDPTSPosPlusProche(point, distance, false, false, rot);
    }
    auto* cibleCST = dynamic_cast<t_CST_PT*>(cible);
    // An anchorage without a suitable target is left out, and the rest are still processed.
    if (cibleCST == nullptr) continue;
    const t_vect3 d = moinsRigCST(point, GetPositionAbsoluePtCST(cible));
    const std::string n = ConstruireNomCST(e.ident, nomAncrage, e.type);
    // Coincident points would be redundant in Qel, so the target receives the alias names, with
    // and without the spreader's identifier, and no new point is made.
    if (e.qel() && norme_3d(d) < kDecalageNulBdfCST) {
      cibleCST->AddNomCST("qel_" + nomAncrage);
      cibleCST->AddNomCST("qel_" + n);
      continue;
    }
    auto p = nouveauPTDBdfCST(e, n, cible, rot, d, true);
    if (e.qel()) {
      p->AddNomCST("qel_" + nomAncrage);
      // Lowered so that the "_beam" test below ignores case.
      std::string minuscule = n;
      for (char& ch : minuscule) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      // On a rigid arm the anchorage belongs to the body. On a deformable one, "_beam" in the name
      // makes it follow the beam, and other names give a rigid offset.
      p->Qel_PTD_Mode = !e.deformable                                ? QelPTDMode_RigidBody
                        : minuscule.find("_beam") != std::string::npos ? QelPTDMode_Beam
                                                                       : QelPTDMode_RigidCrane;
    }
    ajouterPTDBdfCST(e, std::move(p));
  }
}

}  // namespace

// Puts the suffix before the last digit of a name that starts with "spreader" in any case:
// "Spreader1" with "outbabor" gives "Spreaderoutbabor1". Only the final digit moves, so
// "Spreader12" gives "Spreader1outbabor2". Other names get the suffix at the end.
std::string InsererSuffixeNomSpreader(const std::string& p_nom, const std::string& p_suffixe) {
  std::string debut = p_nom.substr(0, std::min<size_t>(8, p_nom.size()));
  for (char& ch : debut) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (p_nom.size() >= 3 && debut == "spreader" && std::isdigit(static_cast<unsigned char>(p_nom.back())))
    return p_nom.substr(0, p_nom.size() - 1) + p_suffixe + p_nom.back();
  return p_nom + p_suffixe;
}

// Prepares the shared state, exports the first and then the second arm, and adds the induced
// anchorages. The first arm must come first, since the second may reuse its base point. Returns
// false without adding arms when the start is refused.
bool t_Bdf::ExporterCST(const t_ArgsExportCST& p_args) {
  t_pBdf& bloc = *f_pBdf;
  // Exported once, and only when the base element lets it.
  if (!DemarrerExportCSTRig(*this, p_args, &bloc.f_Qel_System)) return false;
  Recalculer3DSiNecessaire();

  // Preparation.
  t_ExportCSTBdf e;
  e.bdf = this;
  e.bloc = &bloc;
  e.model = p_args.p_SuiviModel;
  e.liste = p_args.p_CurrentListeObj;
  e.type = p_args.p_SuiviModel->f_modelType;
  e.ident = GetIdentificateur();
  TStringList prefixes;
  FillPrefixesVoilesCST(prefixes, p_args.p_SuiviModel->f_DoubleSkinMainForQel);
  e.iSailSystem = prefixes.IndexOf(bloc.f_Qel_System);
  e.M = PlacementElementCST(*this, *p_args.p_SuiviModel, p_args.p_repere);
  // Fresh lists at each export keep the generatrices of an earlier one from piling up. They stay
  // empty unless the model is Qel.
  f_listePolysGeneratrices3DPourQel_0 = std::make_unique<t_liste_polygone_3d>();
  f_listePolysGeneratrices3DPourQel_1 = std::make_unique<t_liste_polygone_3d>();
  e.h = bloc.get_MasseLineaireMoyenne();
  // The same bend as the display mesh.
  const std::unique_ptr<t_courbe_parabolik> cintre = CintreBdf();
  // A given number of elements makes one more station: 4 elements, 5 stations. Without one, a bent
  // arm takes 5 stations to follow its curve and a straight one just its 2 ends.
  e.t = bloc.f_BDFStructureSubElemNumber > 0 ? bloc.f_BDFStructureSubElemNumber + 1 : (cintre ? 5 : 2);
  e.deformable = bloc.f_BDFStructureDeformationMode != 0;
  e.mode = bloc.f_BDFStructureRotationMode;

  // Both arms, then the anchorages.
  for (e.cote = 0; e.cote < 2; ++e.cote) exporterBrasBdfCST(e, cintre.get());
  // Needs the points of both arms in e.g, since an anchorage may be nearest to either.
  ajouterAncragesInduitsBdfCST(e);

  // Closing: the current list owns every object.
  auto nul = std::make_unique<t_CST_NUL>();
  nul->source = e.ident;
  e.ajouter(std::move(nul));
  // The points in e.g belong to the current list; emptying it without destroying them, before e
  // goes out of scope, prevents them from being freed twice.
  e.g.viderSansDetruire();
  return true;
}

void t_Bdf::CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode, t_element3D* p_root,
                                     float& pv_MasseKG, t_vect3& pv_BaryCentre) {
  // The base class fills the mass and centre first, and the same two variables are then handed to
  // the model calculation.
  t_ElementRig::CalculeMasseEtBarycentre(p_repere, p_IncludeMode, p_root, pv_MasseKG, pv_BaryCentre);
  // The spreader alone in a temporary EF model: only its generatrix lists change.
  MasseEtBarycentreModeleEFRig(*this, p_repere, p_IncludeMode, kVersionFSIMasseBdf,
                               /*p_pourTrimming=*/true, /*p_listerExportes=*/true, p_root,
                               pv_MasseKG, pv_BaryCentre);
}

