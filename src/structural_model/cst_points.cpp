// Points of the structural model: names, copies, absolute positions and rotations.

#include "structural_model/cst_points.h"

#include "foundation/ke_rotations.h"
#include "foundation/text_case.h"

namespace {

constexpr t_vect4 kPasDeRotation{1, 0, 0, 0};
// Links come from outside files: a chain longer than this is taken as a loop.
constexpr int kProfondeurMaxLiens = 10000;

// Builds the matrix on each call, so the quaternion is the only form in which rotations are passed
// around here.
t_vect3 tourner(const t_vect4& p_quat, const t_vect3& p_point) {
  t_mat44 rotation;
  MatriceDepuisQuaternion44(p_quat, rotation);
  t_vect3 resultat;
  TransformerPoint44(rotation, p_point, resultat);
  return resultat;
}

// Pos of a rotation point is the vector part of a quaternion, not a place, so the full quaternion
// is rebuilt before use.
t_vect4 quaternionDe(const t_CST_PTS& p_rotation) {
  t_vect4 q;
  QuaternionDepuisPartieVectorielle(p_rotation.Pos, q);
  return q;
}

// Each point owns its blocking object, so a copy needs a second one; a null source gives null,
// which clears what the target held.
std::unique_ptr<t_CST_BlocageRotPoint_Qel> copieBlocage(const t_CST_BlocageRotPoint_Qel* p_source) {
  if (p_source == nullptr) return nullptr;
  auto copie = std::make_unique<t_CST_BlocageRotPoint_Qel>();
  copie->copie(*p_source);
  return copie;
}

t_vect3 positionAbsolue(const t_element3D* p_point, int p_profondeur);

// Declared ahead because quaternionPropre and quaternionRef call each other; p_profondeur travels
// through both, so a loop of links still ends.
bool quaternionRef(const t_CST_PTD* p_point, t_vect4& pv_quat, int p_profondeur);

// A point's own rotation: its stored quaternion when it uses it, else the rotation
// point it is tied to (a structural point's associated point, a dependent point's
// reference point), else for a dependent point the rotation its offset is given in.
// pv_quat is left as it is when none is found.
bool quaternionPropre(const t_element3D* p_point, t_vect4& pv_quat, int p_profondeur) {
  const auto* point = dynamic_cast<const t_CST_PT*>(p_point);
  const auto* pts = dynamic_cast<const t_CST_PTS*>(p_point);
  const auto* ptd = dynamic_cast<const t_CST_PTD*>(p_point);
  // Past this test point is not null, since both classes derive from t_CST_PT.
  if (pts == nullptr && ptd == nullptr) return false;
  if (point->UseQuatPTSEF) {
    pv_quat = point->QuatPTSEF;
    return true;
  }
  const t_CST_PTS* rotation = pts != nullptr ? pts->lienPAssoc : ptd->lienPr;
  if (rotation != nullptr) {
    pv_quat = quaternionDe(*rotation);
    return true;
  }
  return ptd != nullptr && quaternionRef(ptd, pv_quat, p_profondeur);
}

bool quaternionRef(const t_CST_PTD* p_point, t_vect4& pv_quat, int p_profondeur) {
  pv_quat = kPasDeRotation;
  if (p_point == nullptr || p_profondeur > kProfondeurMaxLiens) return false;
  if (p_point->lienPr != nullptr) {
    pv_quat = quaternionDe(*p_point->lienPr);
    return true;
  }
  // With A tied to B, and B tied to a rotation point R and using no stored quaternion, A's offset
  // is turned by R. A's own QuatPTSEF plays no part in this.
  return quaternionPropre(p_point->lienP, pv_quat, p_profondeur + 1);
}

t_vect3 positionAbsolue(const t_element3D* p_point, int p_profondeur) {
  // A dependent point with no anchor thus stands at its turned offset, and a looping chain ends by
  // adding zero.
  if (p_point == nullptr || p_profondeur > kProfondeurMaxLiens) return {0, 0, 0};
  if (const auto* pts = dynamic_cast<const t_CST_PTS*>(p_point)) return pts->Pos;
  const auto* ptd = dynamic_cast<const t_CST_PTD*>(p_point);
  if (ptd == nullptr) return {0, 0, 0};
  t_vect3 r = ptd->f_Pos;
  t_vect4 q;
  // When neither branch finds a rotation, the offset is added to the anchor unturned.
  if (ptd->lienPr != nullptr)
    r = tourner(quaternionDe(*ptd->lienPr), r);
  else if (quaternionRef(ptd, q, p_profondeur))
    r = tourner(q, r);
  // The anchor comes back already absolute, so each rotation acts on one offset only: offset (1,
  // 0, 0) given half a turn about Z, on an anchor at (10, 0, 0), gives (9, 0, 0).
  const t_vect3 ancre = positionAbsolue(ptd->lienP, p_profondeur + 1);
  return {r[0] + ancre[0], r[1] + ancre[1], r[2] + ancre[2]};
}

}  // namespace

// ---- Rotation blocking

void t_CST_BlocageRotPoint_Qel::copie(const t_element3D& p_elt) {
  t_element3D::copie(p_elt);
  const auto* source = dynamic_cast<const t_CST_BlocageRotPoint_Qel*>(&p_elt);
  if (source == nullptr) return;
  AxeLocalX = source->AxeLocalX;
  AxeLocalY = source->AxeLocalY;
  AxeLocalZ = source->AxeLocalZ;
  BlocageAxeLocalX = source->BlocageAxeLocalX;
  BlocageAxeLocalY = source->BlocageAxeLocalY;
  BlocageAxeLocalZ = source->BlocageAxeLocalZ;
}

// ---- Point base

std::string t_CST_PT::GetIdentificateur() const { return nomsCST.Text(); }

void t_CST_PT::copie(const t_element3D& p_elt) {
  t_3dFilaire::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_PT*>(&p_elt);
  if (s == nullptr || s == this) return;
  source = s->source;
  nomsCST = s->nomsCST;
  QuatPTSEF = s->QuatPTSEF;
  UseQuatPTSEF = s->UseQuatPTSEF;
  indice = s->indice;
  indiceNastran = s->indiceNastran;
  typePointSP = s->typePointSP;
  typePointSPAero = s->typePointSPAero;
  iSailSystem = s->iSailSystem;
}

void t_CST_PT::SetNomCST(const std::string& p_nom) {
  nomsCST.Clear();
  nomsCST.Add(p_nom);
}

void t_CST_PT::AddNomCST(const std::string& p_nom) {
  for (const std::string& nom : nomsCST.Lines())
    if (AnsiSameText(nom, p_nom)) return;
  nomsCST.Add(p_nom);
}

std::string t_CST_PT::GetNomCSTMerged() const { return FusionnerNomsCST(nomsCST); }

std::string FusionnerNomsCST(const TStringList& p_noms) {
  std::vector<std::string> noms;
  for (const std::string& nom : p_noms.Lines())
    if (!nom.empty()) noms.push_back(nom);
  if (noms.empty()) return "";
  if (noms.size() == 1) return noms.front();
  std::string resultat;
  // Quotes keep names with blanks apart: Mat, an empty line and Bome give "Mat" "Bome", while Mat
  // alone stays unquoted.
  for (const std::string& nom : noms) {
    if (!resultat.empty()) resultat += ' ';
    resultat += '"' + nom + '"';
  }
  return resultat;
}

// ---- Structural point

t_CST_PTS::t_CST_PTS() = default;
t_CST_PTS::~t_CST_PTS() = default;

void t_CST_PTS::copie(const t_element3D& p_elt) {
  t_CST_PT::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_PTS*>(&p_elt);
  if (s == nullptr || s == this) return;
  Pos = s->Pos;
  Nature = s->Nature;
  Liberte = s->Liberte;
  LiberteCustom = s->LiberteCustom;
  Masse = s->Masse;
  // The links are copied as they are, so the copy is tied to the same points as its source; the
  // blocking object is duplicated.
  lienPAssoc = s->lienPAssoc;
  lienPTSPosAssoc = s->lienPTSPosAssoc;
  blocageRotPoint_Qel = copieBlocage(s->blocageRotPoint_Qel.get());
  QelV2_linkedWithNode = s->QelV2_linkedWithNode;
}

std::unique_ptr<t_element3D> t_CST_PTS::get_copy() const { return CopieElement(*this); }

// ---- Dependent point

t_CST_PTD::t_CST_PTD() = default;
t_CST_PTD::~t_CST_PTD() = default;

void t_CST_PTD::copie(const t_element3D& p_elt) {
  t_CST_PT::copie(p_elt);
  const auto* s = dynamic_cast<const t_CST_PTD*>(&p_elt);
  if (s == nullptr || s == this) return;
  f_Pos = s->f_Pos;
  indiceRigidLink = s->indiceRigidLink;
  indiceRigidCrane = s->indiceRigidCrane;
  lienP = s->lienP;
  lienPr = s->lienPr;
  nbDegresLiberteRotation = s->nbDegresLiberteRotation;
  freeAxe1 = s->freeAxe1;
  freeAxe2 = s->freeAxe2;
  penalizationBlocageRotation = s->penalizationBlocageRotation;
  Qel_PTD_Mode = s->Qel_PTD_Mode;
  Qel_lienP2_ForRigidLinkNodeToBeam = s->Qel_lienP2_ForRigidLinkNodeToBeam;
  blocageRotPoint_Qel = copieBlocage(s->blocageRotPoint_Qel.get());
  inversePt_Qel = s->inversePt_Qel;
}

std::unique_ptr<t_element3D> t_CST_PTD::get_copy() const { return CopieElement(*this); }

void t_CST_PTD::SetPos(const t_vect3& p_pos, bool p_adjustWithRefQuat) {
  f_Pos = p_pos;
  t_vect4 q;
  // The rotation is looked up through lienPr and lienP, so the links must be set before this call.
  // With half a turn about Z, p_pos (1, 0, 0) is stored as (-1, 0, 0), which positionAbsolue turns
  // back to (1, 0, 0) before adding the anchor.
  if (!p_adjustWithRefQuat || !GetQuaternionRefPtCST(this, q)) return;
  t_mat44 rotation, inverse;
  MatriceDepuisQuaternion44(q, rotation);
  InverserMatrice44(rotation, inverse);
  TransformerPoint44(inverse, p_pos, f_Pos);
}

void t_CST_PTD::CheckLiensPTDRecurse(t_modelType p_modelType) {
  if (p_modelType == MT_QEL) return;
  for (int n = 0; n < kProfondeurMaxLiens; ++n) {
    const auto* lie = dynamic_cast<const t_CST_PTD*>(lienP);
    // Offsets can be summed only when both are given in the same rotation, hence the equal,
    // non-null lienPr; a point linked to itself stops here too.
    if (lie == nullptr || lie == this || lie->lienPr == nullptr || lie->lienPr != lienPr) return;
    lienP = lie->lienP;
    // Offsets (1, 0, 0) and (0, 2, 0) become (1, 2, 0) on the next anchor, so the absolute
    // position stays the same; the point that was skipped is not changed.
    for (int k = 0; k < 3; ++k) f_Pos[size_t(k)] += lie->f_Pos[size_t(k)];
  }
}

// ---- Positions and rotations

t_vect3 GetPositionAbsoluePtCST(const t_element3D* p_point) { return positionAbsolue(p_point, 0); }

bool GetQuaternionRefPtCST(const t_CST_PTD* p_point, t_vect4& pv_quat) {
  return quaternionRef(p_point, pv_quat, 0);
}

bool GetQuaternionPtCST(const t_element3D* p_point, t_vect4& pv_quat) {
  // quaternionPropre writes nothing for an object of neither point class, so the identity is set
  // here first.
  pv_quat = kPasDeRotation;
  return quaternionPropre(p_point, pv_quat, 0);
}

t_element3D* GetPtCSTRotationRef(t_element3D* p_point) {
  t_element3D* point = p_point;
  for (int n = 0; n < kProfondeurMaxLiens && point != nullptr; ++n) {
    if (dynamic_cast<t_CST_PTS*>(point) != nullptr) return point;
    auto* ptd = dynamic_cast<t_CST_PTD*>(point);
    if (ptd == nullptr) return nullptr;
    // A dependent point with free rotation carries its own; otherwise the walk goes up to its
    // anchor. lienPr is not looked at.
    if (ptd->nbDegresLiberteRotation > 0) return ptd;
    point = ptd->lienP;
  }
  return nullptr;
}
