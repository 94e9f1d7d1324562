// The points of a mast in the structural model: the reference pair at its anchorage, the
// tube points (or dependent points of a rigid mast), the link and rotation blocking to
// the anchorage, the points of its induced anchorages and the Qel rigid body.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "foundation/ke_math.h"
#include "config/hote_logiciel.h"
#include "foundation/ke_rotations.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/mat.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "rig/outils_cst_rig.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

using vecteurs_cst_rig::vectorielRigCST;

constexpr float kCoefficientMinPoints = 0.001f;     // below: the coefficient is not given
// Default rotation penalty per foot of boat length: a 30-foot boat gets 1e6.
constexpr float kPenalisationBlocageParPied = 1e6f / 30;
// Below this distance two points count as one, and the Qel model reuses the existing point instead
// of adding a dependent one.
constexpr float kPositionConfondueTube = 1e-6f;
constexpr double kFacteurRaideurSection = 1e-14;   // boat feet × ES / length × this
constexpr double kSeuilSectionRaide = 0.01;
// Also the reach of the search: tube points 1e5 or more length units away are not selected.
constexpr float kDistanceCarreeInitialeTube = 1e10f;

const char* const kMessageTubeRaide =
    "Warning (2014/05/22): One tube has a high compression stiffness. It requires the latest "
    "Sinvel/QFSI update!";

t_vect3 differencePointsTube(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Works on its own copy, so the caller's vector keeps its length.
t_vect3 normePointsTube(t_vect3 v) {
  normer_3d(v);
  return v;
}

std::string numeroStationTube(int32_t k, int32_t n) { return std::to_string(k) + "/" + std::to_string(n); }
// Differs from nomAncrageEF by its underscores: "TubeAnchorage_(Point_3/8)" here, "TubeAnchorage
// (Point 3/8)" there. Both number the stations from 1.
std::string nomAncrageStation(int32_t k, int32_t n) { return "TubeAnchorage_(Point_" + numeroStationTube(k, n) + ")"; }
std::string nomPointTube(int32_t k, int32_t n) { return "TubePoint_" + numeroStationTube(k, n); }
std::string nomAncrageEF(int32_t k, int32_t n) { return "TubeAnchorage (Point " + numeroStationTube(k, n) + ")"; }

// Creates points that share the mast's identifier, type and sail system. It keeps a reference to
// the export state, which must outlive it, and changes made through e are seen by the caller.
class FabriquePointsTube {
public:
  explicit FabriquePointsTube(t_ExportCSTMat& p_e) : e(p_e) {}

  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST(e.ident, p_suffixe, e.type); }

  // A structural point, named when p_suffixe is given, added to the object list.
  t_CST_PTS* PTS(const std::string& p_suffixe, t_NaturePTS p_nature, int32_t p_liberte,
                 const t_vect3& p_pos) {
    auto pts = NouveauPTSRig(e.ident, nom(p_suffixe), e.iSailSystem, p_nature, p_liberte, p_pos);
    // An empty suffix gives a point without a name; the rotation points of the tube stations are
    // made this way.
    if (p_suffixe.empty()) pts->nomsCST.Clear();
    return static_cast<t_CST_PTS*>(e.liste->AjouterCST(std::move(pts)));
  }

  // A dependent point, not yet added.
  std::unique_ptr<t_CST_PTD> PTD(const std::string& p_suffixe, t_element3D* p_lienP, t_CST_PTS* p_lienPr) {
    // Handed back before it joins the list, so that the caller can set its offset, modes and links
    // first, then pass it to ajouter.
    auto ptd = NouveauPTDRig(e.ident, nom(p_suffixe), e.iSailSystem, p_lienP, p_lienPr);
    if (p_suffixe.empty()) ptd->nomsCST.Clear();
    return ptd;
  }

  t_CST_PTD* ajouter(std::unique_ptr<t_CST_PTD> p_ptd) {
    return static_cast<t_CST_PTD*>(e.liste->AjouterCST(std::move(p_ptd)));
  }

  // The station's tangent: towards the anchorage station from the one below it.
  t_vect3 tangenteAncrage() const {
    // A single station has no segment to follow, so its own X axis is used. The result isn't
    // normalised; callers do that where a unit vector is needed.
    if (e.n() < 2) return e.X.get_element(e.a);
    return e.a <= 0 ? differencePointsTube(e.P(1), e.P(0)) : differencePointsTube(e.P(e.a), e.P(e.a - 1));
  }
  t_vect3 cordeAncrage() const {
    // Runs from the aft face to the front face, with the length of the chord and not of a unit
    // vector.
    return differencePointsTube(e.faceAvant.get_element(e.a), e.faceArriere.get_element(e.a));
  }
  float penalisationRotation() const {
    const float coeff = e.bloc->f_StructureAttachmentRotationStiffnessCoeff;
    // A coefficient under 0.001 counts as not given; a 40-foot boat then gets about 1.33e6.
    return coeff >= kCoefficientMinPoints ? coeff : e.model->f_BoatLengthFeet * kPenalisationBlocageParPied;
  }

  t_ExportCSTMat& e;
};

// Finds the rotation point that goes with a point of either kind; gives null for another kind of
// element or a null pointer.
t_CST_PTS* pointRotationDe(t_element3D* p_point) {
  if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_point)) return ptd->lienPr;
  if (auto* pts = dynamic_cast<t_CST_PTS*>(p_point)) return pts->lienPAssoc;
  return nullptr;
}

// Ties two points with a stiff link. The stiffness is the given coefficient, failing that twice
// the largest ES of the mast, and failing that the largest link stiffness of the model.
void AjouterLiaisonTubeCST(FabriquePointsTube& f, t_element3D* p_P1, t_element3D* p_P2) {
  const float coeff = f.e.bloc->f_StructureAttachmentTranslationStiffnessCoeff;
  double raideur;
  if (coeff >= kCoefficientMinPoints)
    raideur = coeff;
  else if (f.e.ESmax >= kCoefficientMinPoints)
    raideur = 2.0 * double(f.e.ESmax);
  else
    raideur = GetMaxLSNStiffnessSuiviModel(*f.e.model);
  f.e.liste->AjouterCST(NouveauLSNRig(f.e.ident, f.nom("LiaisonTube"), p_P1, p_P2, raideur));
}

// Links the rotations of the reference and of the tube according to the rotation mode. It returns
// null when no link is made: modes outside 1 to 7, and mode 1 for types other than Qel.
t_CST_LSQ* AjouterBlocageRotationTubeCST(FabriquePointsTube& f, t_element3D* p_Rrot, t_element3D* p_Trot) {
  const int32_t m = f.e.bloc->f_StructureRotationMode;
  if (m < 1 || m > 7) return nullptr;
  if (m == 1 && f.e.type != MT_QEL) return nullptr;
  auto lien = std::make_unique<t_CST_LSQ>();
  lien->source = f.e.ident;
  lien->nomCST = f.nom("BlocageRotationTube");
  lien->lienPR1 = p_Rrot;
  lien->lienPR2 = p_Trot;
  // Mode 1 leaves rotation free: the link exists, but with a zero penalty.
  if (m == 1) {
    lien->typeBlocage = 0;
    lien->Kpenalisation = 0;
    lien->VecteurLiaison = {1, 0, 0};
    lien->VecteurLiaisonAxis = -1;
  } else {
    const t_vect3 t = f.tangenteAncrage();
    const t_vect3 c = f.cordeAncrage();
    const t_vect3 ct = vectorielRigCST(c, t);
    struct Regle {
      int32_t type;
      t_vect3 vecteur;
      int32_t axe;
    };
    // Row m - 2 serves mode m. Modes 2, 6 and 7 block one axis (tangent, chord, their normal);
    // modes 3, 4 and 5 leave one axis free (normal, chord, tangent) and block the other two. The
    // same choice is coded in CreerPTDAxesLibresEF and in the table of
    // BloquerRotationPointTubeQel, so change the three together.
    const Regle regles[] = {{1, t, 0}, {2, ct, 2}, {2, c, 1}, {2, t, 0}, {1, c, 1}, {1, ct, 2}};
    const Regle& r = regles[m - 2];
    lien->typeBlocage = r.type;
    // The tangent, the chord and their cross product all carry lengths, so the chosen one is
    // normalised here.
    lien->VecteurLiaison = normePointsTube(r.vecteur);
    lien->VecteurLiaisonAxis = r.axe;
    lien->Kpenalisation = f.penalisationRotation();
  }
  return static_cast<t_CST_LSQ*>(f.e.liste->AjouterCST(std::move(lien)));
}

// The EF point with free rotation axes on R at the anchorage station.
t_CST_PTD* CreerPTDAxesLibresEF(FabriquePointsTube& f, t_element3D* p_R) {
  t_ExportCSTMat& e = f.e;
  const int32_t m = e.bloc->f_StructureRotationMode;
  const int32_t k = e.a + 1;
  const float s = f.penalisationRotation();
  auto point = f.PTD(nomAncrageEF(k, e.n()), p_R, nullptr);
  // Zero offset: the point sits exactly on R and adds rotation freedom without moving the
  // anchorage.
  point->SetPos({0, 0, 0}, false);
  const t_vect3 Ya = e.Y.get_element(e.a), Za = e.Z.get_element(e.a);
  // A neutral fibre with fewer than two points has no local tangent, so the station's X axis
  // stands in.
  t_vect3 tangente = e.fibreNeutre.Count() >= 2 ? e.fibreNeutre.GetTangenteLocale(e.a, false, false, 0)
                                                : e.X.get_element(e.a);
  tangente = normePointsTube(tangente);
  std::optional<t_vect3> axe, axeCopie;
  // The axes listed are the ones left free, the complement of the blocked ones: mode 2 blocks the
  // tangent and so frees Y and Z, while mode 5 frees the tangent alone.
  switch (m) {
    case 1: point->nbDegresLiberteRotation = 3; break;
    case 2: axe = Ya; axeCopie = Za; break;
    case 3: axe = Za; break;
    case 4: axe = Ya; break;
    case 5: axe = tangente; break;
    case 6: axe = tangente; axeCopie = Za; break;
    case 7: axe = tangente; axeCopie = Ya; break;
    default: break;
  }
  if (axe) {
    point->nbDegresLiberteRotation = 1;
    point->freeAxe1 = *axe;
    point->penalizationBlocageRotation = s;
  }
  if (axeCopie) {
    // Each of these points is given one free axis, so modes with two free axes need two points in
    // a chain: R carries the copy, and the copy carries the final point. The copy enters the list
    // first because the final point links to it.
    auto copie = f.PTD(nomAncrageEF(k, e.n()) + "_axis1", p_R, nullptr);
    copie->SetPos({0, 0, 0}, false);
    copie->nbDegresLiberteRotation = 1;
    copie->freeAxe1 = *axeCopie;
    copie->penalizationBlocageRotation = s;
    point->lienP = f.ajouter(std::move(copie));
  }
  return f.ajouter(std::move(point));
}

// Sets the three rotation blockings of a Qel point in a frame built from the tangent and chord at
// the anchorage. Modes outside 0 to 7 leave the point as it is.
void BloquerRotationPointTubeQel(FabriquePointsTube& f, t_element3D* p_A) {
  // Row m gives the blocked axes in the order X (tangent), Y (chord side), Z (normal): mode 0
  // blocks all three, mode 1 none, and mode 4 leaves Y free.
  static const bool blocages[8][3] = {{true, true, true},  {false, false, false}, {true, false, false},
                                      {true, true, false}, {true, false, true},   {false, true, true},
                                      {false, true, false}, {false, false, true}};
  const int32_t m = f.e.bloc->f_StructureRotationMode;
  if (m < 0 || m > 7) return;
  const t_vect3 X = normePointsTube(f.tangenteAncrage());
  const t_vect3 c = normePointsTube(f.cordeAncrage());
  // The chord need not be at right angles to the tangent. Taking Z from X and c, then Y from Z and
  // X, gives a square frame whose Y is the chord less its part along the tangent.
  const t_vect3 Z = normePointsTube(vectorielRigCST(X, c));
  const t_vect3 Y = normePointsTube(vectorielRigCST(Z, X));
  SetBlocageRotPointQel(p_A, X, Y, Z, blocages[m][0], blocages[m][1], blocages[m][2]);
}

// One station of a deformable mast, the chain point C coming from the anchorage side.
void AjouterPointTubeCST(FabriquePointsTube& f, int32_t i, bool p_versLeBas, t_element3D* p_T,
                         t_element3D*& pv_C) {
  t_ExportCSTMat& e = f.e;
  // The anchorage station already has its point, so the walk merely starts its chain there.
  if (i == e.a) {
    pv_C = p_T;
    return;
  }
  // j is the neighbour on the anchorage side, whose point was made on the previous step of the
  // walk.
  const int32_t j = p_versLeBas ? i + 1 : i - 1;
  const double S = std::max(e.proprietes.get_element(i).Sec_ES, e.proprietes.get_element(j).Sec_ES);
  const double L = distance_3d(e.P(i), e.P(j));
  // The segment counts as stiff by the larger ES of its two ends. For a 40-foot boat and a 2-unit
  // segment, ES = 1e11 gives 0.02, above the 0.01 threshold, while ES = 1e9 gives 0.0002 and stays
  // deformable.
  const bool raide = e.model->f_UtilisePTDPourSectionsMatTresRaides &&
                     double(e.model->f_BoatLengthFeet) * S / L * kFacteurRaideurSection > kSeuilSectionRaide;
  const std::string nomPoint = nomPointTube(i + 1, e.n());
  if (raide) {
    e.sectionRaide = true;
    t_CST_PTS* rotation = f.PTS("", NPTS_Rot, 1, {0, 0, 0});
    auto ptd = f.PTD(nomPoint, pv_C, rotation);
    // A stiff segment makes the station depend on its neighbour: its place is an offset from the
    // chain point instead of a free position.
    ptd->SetPos(differencePointsTube(e.P(i), GetPositionAbsoluePtCST(pv_C)), true);
    ptd->CheckLiensPTDRecurse(e.type);
    t_CST_PTD* point = f.ajouter(std::move(ptd));
    // Station i owns slots 2i for its point and 2i + 1 for its rotation, so station index 2 fills
    // slots 4 and 5.
    e.pointsTube[size_t(2 * i)] = point;
    e.pointsTube[size_t(2 * i + 1)] = rotation;
    pv_C = point;
    return;
  }
  t_CST_PTS* position = f.PTS(nomPoint, NPTS_Pos, 1, e.P(i));
  t_vect3 vecteurRotation{0, 0, 0};
  t_vect4 q;
  // In the EF model a new rotation point starts from the vector part of the anchorage point's
  // quaternion; without one it starts from zero.
  if (e.type == MT_EF && GetQuaternionPtCST(p_T, q)) vecteurRotation = {q[1], q[2], q[3]};
  t_CST_PTS* rotation = f.PTS("", NPTS_Rot, 1, vecteurRotation);
  position->lienPAssoc = rotation;
  e.pointsTube[size_t(2 * i)] = position;
  e.pointsTube[size_t(2 * i + 1)] = rotation;
  pv_C = position;
}

// Makes the anchorage station T with its rotation, then builds the other stations outwards from
// it. Mode 0 fixes the station rigidly to R, the EF model goes through a point with free axes, and
// other types use a free point tied to R by links.
void ancrageTubeDeformable(FabriquePointsTube& f, t_element3D* R, t_CST_PTS* Rrot) {
  t_ExportCSTMat& e = f.e;
  const int32_t m = e.bloc->f_StructureRotationMode;
  const int32_t n = e.n();
  const int32_t a = e.a;
  t_element3D* T = nullptr;
  t_CST_PTS* Trot = nullptr;
  if (m == 0) {
    const std::string nomStation = nomAncrageStation(a + 1, n);
    const t_vect3 d = differencePointsTube(e.P(a), GetPositionAbsoluePtCST(R));
    auto* ptR = dynamic_cast<t_CST_PT*>(R);
    // For Qel, when the station lies on the reference, R itself becomes the tube point and just
    // receives the extra name.
    if (e.type == MT_QEL && norme_3d(d) < kPositionConfondueTube && ptR != nullptr) {
      ptR->AddNomCST(f.nom(nomStation));
      T = R;
    } else {
      auto ptd = f.PTD(nomStation, R, Rrot);
      ptd->SetPos(d, true);
      ptd->inversePt_Qel = true;
      ptd->CheckLiensPTDRecurse(e.type);
      T = f.ajouter(std::move(ptd));
    }
    // Sharing the reference's rotation point is what makes the foot built in: the tube turns with
    // R.
    Trot = Rrot;
  } else if (e.type == MT_EF) {
    t_CST_PTD* Q = CreerPTDAxesLibresEF(f, R);
    auto ptd = f.PTD(nomPointTube(a + 1, n), Q, Q->lienPr);
    ptd->SetPos(differencePointsTube(e.P(a), GetPositionAbsoluePtCST(Q)), true);
    ptd->CheckLiensPTDRecurse(e.type);
    t_CST_PTD* point = f.ajouter(std::move(ptd));
    T = point;
    Trot = point->lienPr;
  } else {
    t_CST_PTS* position = f.PTS(nomPointTube(a + 1, n), NPTS_Pos, 1, e.P(a));
    Trot = f.PTS("", NPTS_Rot, 1, {0, 0, 0});
    position->lienPAssoc = Trot;
    T = position;
    // A is placed where R stands but carried by the tube point, so the translation link joins two
    // coincident ends and the gap between station and anchorage is held by a rigid arm.
    const t_vect3 relative = differencePointsTube(GetPositionAbsoluePtCST(R), e.P(a));
    t_element3D* A = T;
    // The arm is skipped for Qel alone, when its length is practically zero; the link then
    // attaches straight to the tube point.
    if (!(e.type == MT_QEL && vecteur_nul_3d(relative, kPositionConfondueTube))) {
      auto ptd = f.PTD(nomAncrageStation(a + 1, n), T, Trot);
      ptd->Qel_PTD_Mode = QelPTDMode_RigidCrane;
      ptd->SetPos(relative, true);
      ptd->CheckLiensPTDRecurse(e.type);
      A = f.ajouter(std::move(ptd));
    }
    AjouterLiaisonTubeCST(f, R, A);
    e.blocageRotation = AjouterBlocageRotationTubeCST(f, Rrot, Trot);
    if (e.type == MT_QEL) BloquerRotationPointTubeQel(f, A);
  }

  // Sized and cleared before the walks, which write by index. The anchorage pair must go in here,
  // because the walks skip station a.
  e.pointsTube.assign(size_t(2 * n), nullptr);
  e.pointsTube[size_t(2 * a)] = T;
  e.pointsTube[size_t(2 * a + 1)] = Trot;
  t_element3D* chaine = T;
  // Goes down to station 0, then restarts from T and goes up. With a = 2 and five stations the
  // order is 1, 0, 3, 4, so each station finds its neighbour already made.
  for (int32_t i = a; i >= 0; --i) AjouterPointTubeCST(f, i, /*p_versLeBas=*/true, T, chaine);
  chaine = T;
  for (int32_t i = a; i < n; ++i) AjouterPointTubeCST(f, i, /*p_versLeBas=*/false, T, chaine);
  // Reported once, after both walks, however many stiff segments were met.
  if (e.sectionRaide) HoteLogiciel().Informer(kMessageTubeRaide);
}

// Makes one carrier point T at the place of R and hangs all stations on it, so the mast has no
// deformation of its own.
void ancrageTubeRigide(FabriquePointsTube& f, t_element3D* R, t_CST_PTS* Rrot) {
  t_ExportCSTMat& e = f.e;
  const int32_t m = e.bloc->f_StructureRotationMode;
  const t_vect3 O = GetPositionAbsoluePtCST(R);
  t_element3D* T = nullptr;
  t_CST_PTS* Trot = nullptr;
  // Built in and not Qel: the reference itself carries the stations and no further point is
  // needed. Qel goes on to its own branch even in mode 0, since its rigid body needs an attachment
  // point.
  if (m == 0 && e.type != MT_QEL) {
    T = R;
    Trot = Rrot;
  } else if (e.type == MT_EF) {
    T = CreerPTDAxesLibresEF(f, R);
  } else if (e.type == MT_QEL) {
    Trot = f.PTS("TubeAnchorageRot", NPTS_Rot, 1, {0, 0, 0});
    auto ptd = f.PTD("TubePoint_Attachment", R, Trot);
    ptd->SetPos({0, 0, 0}, false);
    ptd->Qel_PTD_Mode = QelPTDMode_RigidBody;
    ptd->CheckLiensPTDRecurse(e.type);
    T = f.ajouter(std::move(ptd));
    // Set in this branch; AjouterRigidBodyTubeQel does nothing while it is null.
    e.ptAttache = T;
  } else {
    t_CST_PTS* position = f.PTS("TubeAnchorage", NPTS_Pos, 1, O);
    Trot = f.PTS("TubeAnchorageRot", NPTS_Rot, 1, {0, 0, 0});
    position->lienPAssoc = Trot;
    T = position;
    AjouterLiaisonTubeCST(f, R, T);
    e.blocageRotation = AjouterBlocageRotationTubeCST(f, Rrot, Trot);
  }
  e.pointsTube.clear();
  for (int32_t i = 0; i < e.n(); ++i) {
    auto ptd = f.PTD(nomPointTube(i + 1, e.n()), T, Trot);
    // Offsets are measured from O, which holds for every carrier chosen above, as each one sits at
    // R.
    ptd->SetPos(differencePointsTube(e.P(i), O), true);
    if (e.type == MT_QEL) ptd->Qel_PTD_Mode = QelPTDMode_RigidBody;
    ptd->CheckLiensPTDRecurse(e.type);
    e.pointsTube.push_back(f.ajouter(std::move(ptd)));
    // The shared rotation is repeated for each station to keep the two-slots-per-station layout.
    // It may be null, as in the EF branch, and the searches skip null entries.
    e.pointsTube.push_back(Trot);
  }
}

// A tube point (PTD or position PTS) carrying that name, comments ignored.
t_CST_PTS* pointTubeNomme(const ElementRefs& p_points, const std::string& p_nom) {
  for (t_element3D* objet : p_points) {
    auto* pts = dynamic_cast<t_CST_PTS*>(objet);
    // Only position PTS are compared by name. Dependent stations fail this cast, so for them the
    // caller goes on to the nearest-point search.
    if (pts == nullptr || pts->Nature != NPTS_Pos) continue;
    for (int32_t k = 0; k < pts->nomsCST.Count(); ++k)
      if (SameText(RetirerCommentaireNomCST(pts->nomsCST[k]), p_nom)) return pts;
  }
  return nullptr;
}

// The tube point nearest to p_Q and its rotation point.
t_CST_PT* pointTubePlusProche(const ElementRefs& p_points, const t_vect3& p_Q, t_CST_PTS*& pv_rotation) {
  // Positions are computed again on each call, so the search follows the current state of the
  // points. pv_rotation is written only when a point is found, and the first one wins on ties.
  t_CST_PT* resultat = nullptr;
  float d2min = kDistanceCarreeInitialeTube;
  for (t_element3D* objet : p_points) {
    t_CST_PT* point = nullptr;
    t_CST_PTS* rotation = nullptr;
    if (auto* pts = dynamic_cast<t_CST_PTS*>(objet)) {
      if (pts->Nature != NPTS_Pos) continue;
      point = pts;
      rotation = pts->lienPAssoc;
    } else if (auto* ptd = dynamic_cast<t_CST_PTD*>(objet)) {
      point = ptd;
      rotation = ptd->lienPr;
    } else {
      continue;
    }
    const t_vect3 d = differencePointsTube(GetPositionAbsoluePtCST(point), p_Q);
    const float d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (d2 < d2min) {
      d2min = d2;
      resultat = point;
      pv_rotation = rotation;
    }
  }
  return resultat;
}

}  // namespace

// Settles the reference pair first, then passes it to the deformable or the rigid builder.
// Stations, faces and the anchorage index must be ready, as p_e.P(p_e.a) is read at once.
void AjouterAncrageTubeCST(t_ExportCSTMat& p_e) {
  FabriquePointsTube f(p_e);
  const int32_t modeTranslation = p_e.bloc->f_StructureTranslationMode;
  const t_vect3 Pa = p_e.P(p_e.a);
  t_element3D* R = p_e.ptReference;
  t_CST_PTS* Rrot = nullptr;
  if (R != nullptr) {
    Rrot = pointRotationDe(R);
    // Translation mode 1 doesn't attach to the given reference: a new free point at the station
    // takes its place, with a fixed rotation point.
    if (modeTranslation == 1) {
      t_CST_PTS* ref = f.PTS("TubeAnchorageRef", NPTS_Pos, 1, Pa);
      Rrot = f.PTS("TubeAnchorageRefRot", NPTS_Rot, 0, {0, 0, 0});
      ref->lienPAssoc = Rrot;
      R = ref;
    }
    // A reference without a rotation point gets a fixed one, except in the EF model, which carries
    // on with null.
    if (Rrot == nullptr && p_e.type != MT_EF) Rrot = f.PTS("TubeAnchorageRefRot", NPTS_Rot, 0, {0, 0, 0});
  } else {
    // Without a reference, one is created at the anchorage station, free to move in mode 1 and
    // fixed otherwise.
    const int32_t liberte = modeTranslation == 1 ? 1 : 0;
    t_CST_PTS* ref = f.PTS("TubeAnchorageRef", NPTS_Pos, liberte, Pa);
    if (p_e.type == MT_QEL && liberte == 0)
      SetBlocageRotPointQel(ref, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, true, true);
    Rrot = f.PTS("TubeAnchorageRefRot", NPTS_Rot, 0, {0, 0, 0});
    ref->lienPAssoc = Rrot;
    R = ref;
  }
  // Written back because the Qel rigid body reads the reference from here later.
  p_e.ptReference = static_cast<t_CST_PT*>(R);
  if (p_e.bloc->f_StructureDeformationMode != 0)
    ancrageTubeDeformable(f, R, Rrot);
  else
    ancrageTubeRigide(f, R, Rrot);
}

// Hangs each induced anchorage of the mast on a tube point, so it must run after
// AjouterAncrageTubeCST. Points that are added also go to pv_collectes when it is given.
void AjouterAncragesInduitsTubeCST(t_ExportCSTMat& p_e, t_CST_listeObject* p_resultat,
                                   ElementRefs* pv_collectes) {
  FabriquePointsTube f(p_e);
  t_Mat& mat = *p_e.mat;
  const bool qel = p_e.type == MT_QEL;
  // Positions and names are paired by index; entries beyond the shorter list are ignored.
  const int32_t nb = std::min(mat.f_ancragesInduits.Count(), mat.f_NomAncragesInduits.Count());
  for (int32_t j = 0; j < nb; ++j) {
    const t_vect3 Q = p_e.VersModelePoint(mat.f_ancragesInduits.get_element(j));
    const std::string Nj = mat.f_NomAncragesInduits[j];
    const std::string Cj = f.nom(Nj);
    t_CST_PT* cible = nullptr;
    t_CST_PTS* rotation = nullptr;
    // When an earlier result is given, the anchorage is looked up there by name and attached to
    // the tube point of the same name, even if another station is now nearer.
    if (p_resultat != nullptr) {
      t_CST_PTD* resolu = p_resultat->RecherchePTDByIdent(Cj, true, true);
      auto* lie = resolu != nullptr ? dynamic_cast<t_CST_PTS*>(resolu->lienP) : nullptr;
      if (lie != nullptr && lie->nomsCST.Count() > 0) {
        if (t_CST_PTS* pts = pointTubeNomme(p_e.pointsTube, lie->nomsCST[0])) {
          cible = pts;
          rotation = pts->lienPAssoc;
        }
      }
    }
    // Used without a result, or when the lookup found no match by name. If there is no tube point
    // either, the anchorage is skipped.
    if (cible == nullptr) cible = pointTubePlusProche(p_e.pointsTube, Q, rotation);
    if (cible == nullptr) continue;

    const t_vect3 d = differencePointsTube(Q, GetPositionAbsoluePtCST(cible));
    // A Qel anchorage lying on its tube point adds no point: the tube point takes both names. The
    // jump also skips the collected list and the BLSEG object.
    if (qel && norme_3d(d) < kPositionConfondueTube) {
      cible->AddNomCST("qel_" + Cj);
      cible->AddNomCST("qel_" + Nj);
      continue;
    }
    auto ptd = f.PTD(Nj, cible, rotation);
    if (qel) {
      ptd->AddNomCST("qel_" + Cj);
      ptd->AddNomCST("qel_" + Nj);
      // A rigid mast makes all its anchorages part of the rigid body. On a deformable one, "_beam"
      // anywhere in the full name, in upper or lower case, selects the beam mode, and other names
      // get the rigid crane.
      if (p_e.bloc->f_StructureDeformationMode == 0)
        ptd->Qel_PTD_Mode = QelPTDMode_RigidBody;
      else
        ptd->Qel_PTD_Mode = LowerCase(Cj).find("_beam") != std::string::npos ? QelPTDMode_Beam
                                                                              : QelPTDMode_RigidCrane;
    }
    ptd->SetPos(d, true);
    ptd->CheckLiensPTDRecurse(p_e.type);
    t_CST_PTD* point = f.ajouter(std::move(ptd));
    if (pv_collectes != nullptr) pv_collectes->push_back(point);
    // Tests the start of the name, with case: "BLSEG_1" gets a segment object holding this point,
    // "x_BLSEG" does not.
    if (Nj.rfind("BLSEG", 0) == 0) {
      auto segments = std::make_unique<t_CST_BLSEG>();
      segments->source = p_e.ident;
      segments->nomCST = p_e.ident + "_Anc_" + Nj;
      segments->liste.push_back(point);
      p_e.liste->AjouterCST(std::move(segments));
    }
  }
}

// Applies to a rigid Qel mast, the case that sets ptAttache, and returns at once otherwise. Call
// it after the tube points are built, since it passes their list and the reference on to the rigid
// body.
void AjouterRigidBodyTubeQel(t_ExportCSTMat& p_e) {
  if (p_e.ptAttache == nullptr) return;
  t_vect3 X, Y, Z;
  // The body's axes are worked out at the attachment point from the neutral fibre and the
  // stations' Y and Z axes, then handed over with the mass and its centre.
  CalculerRepereLocalPtCSTSurPolyligne(p_e.ptAttache, p_e.fibreNeutre, p_e.Y, nullptr, &p_e.Z, X, Y, Z);
  AjouterRigidBodyQel(p_e.liste, p_e.ptReference, p_e.ptAttache, p_e.pointsTube, &p_e.ancragesInduitsQel,
                      p_e.ident, p_e.mat->f_FSI_listePolysGeneratrices3DPourQel.get(), p_e.masse,
                      p_e.centreMasse, X, Y, Z, p_e.bloc->f_StructureRotationMode);
}
