#pragma once
// The points of a structural model: structural points (a position, or the vector part
// of a rotation) and dependent points (an offset from a linked point, turned by a
// reference rotation), with the routines that give their absolute positions and
// rotations. Links between objects are raw pointers owned by the model's root list.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/string_list.h"
#include "scene/filaire3d.h"

class t_CST_PTS;

enum t_NaturePTS : uint8_t { NPTS_Pos = 0, NPTS_Rot = 1 };

enum t_Qel_PTD_Mode : uint8_t {
  QelPTDMode_Beam = 0,
  QelPTDMode_RigidLink = 1,
  QelPTDMode_RigidLinkNodeToBeam = 2,
  QelPTDMode_RigidCrane = 3,
  QelPTDMode_RigidBody = 4,
};

// Rotation blocking of a point in the Qel model.
class t_CST_BlocageRotPoint_Qel : public t_element3D {
public:
  t_vect3 AxeLocalX{1, 0, 0};
  t_vect3 AxeLocalY{0, 1, 0};
  t_vect3 AxeLocalZ{0, 0, 1};
  bool BlocageAxeLocalX = true;
  bool BlocageAxeLocalY = true;
  bool BlocageAxeLocalZ = true;

  void copie(const t_element3D& p_elt) override;
};

class t_CST_PT : public t_3dFilaire {
public:
  std::string source;
  TStringList nomsCST;
  t_vect4 QuatPTSEF{1, 0, 0, 0};
  bool UseQuatPTSEF = false;
  int32_t indice = -1;
  int32_t indiceNastran = 0;
  int32_t typePointSP = 99;
  int32_t typePointSPAero = 99;
  int32_t iSailSystem = -1;

  // The names, one per line, each followed by a line break.
  std::string GetIdentificateur() const override;
  void copie(const t_element3D& p_elt) override;

  void SetNomCST(const std::string& p_nom);
  // Appends unless a name equal to it (case ignored) is present.
  void AddNomCST(const std::string& p_nom);
  std::string GetNomCSTMerged() const;
};

class t_CST_PTS : public t_CST_PT {
public:
  t_vect3 Pos{0, 0, 0};
  t_NaturePTS Nature = NPTS_Pos;
  int32_t Liberte = 1;
  std::string LiberteCustom;
  float Masse = 0;
  t_CST_PTS* lienPAssoc = nullptr;
  t_CST_PTS* lienPTSPosAssoc = nullptr;
  std::unique_ptr<t_CST_BlocageRotPoint_Qel> blocageRotPoint_Qel;
  t_element3D* QelV2_linkedWithNode = nullptr;

  t_CST_PTS();
  ~t_CST_PTS() override;
  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void ConstruireMaillage() override;
};

class t_CST_PTD : public t_CST_PT {
public:
  t_vect3 f_Pos{0, 0, 0};
  t_vect3 PosAbsolueDebug{0, 0, 0};
  int32_t indiceRigidLink = -1;
  int32_t indiceRigidCrane = -1;
  t_element3D* lienP = nullptr;
  t_CST_PTS* lienPr = nullptr;
  int32_t nbDegresLiberteRotation = 0;
  t_vect3 freeAxe1{0, 0, 0};
  t_vect3 freeAxe2{0, 0, 0};
  float penalizationBlocageRotation = 1e6f;
  t_Qel_PTD_Mode Qel_PTD_Mode = QelPTDMode_RigidCrane;
  t_element3D* Qel_lienP2_ForRigidLinkNodeToBeam = nullptr;
  std::unique_ptr<t_CST_BlocageRotPoint_Qel> blocageRotPoint_Qel;
  bool inversePt_Qel = false;

  t_CST_PTD();
  ~t_CST_PTD() override;
  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void ConstruireMaillage() override;

  t_vect3 GetPos() const { return f_Pos; }
  // With p_adjustWithRefQuat and a reference rotation found, stores the position turned
  // back by that rotation, so that the absolute position is p_pos plus the anchor.
  void SetPos(const t_vect3& p_pos, bool p_adjustWithRefQuat);
  // Collapses a chain of dependent points sharing this point's reference point onto the
  // first point that is not such a dependent point (not for the Qel model).
  void CheckLiensPTDRecurse(t_modelType p_modelType);
};

// The names without the empty ones: none → "", one → itself, more → each between double
// quotes, joined by one blank.
std::string FusionnerNomsCST(const TStringList& p_noms);

// (0, 0, 0) for no point or an object that is not a point.
t_vect3 GetPositionAbsoluePtCST(const t_element3D* p_point);
// The point's own rotation; (1, 0, 0, 0) and false when none is found.
bool GetQuaternionPtCST(const t_element3D* p_point, t_vect4& pv_quat);
// The rotation a dependent point's offset is given in; (1, 0, 0, 0) and false when none.
bool GetQuaternionRefPtCST(const t_CST_PTD* p_point, t_vect4& pv_quat);
// The point that carries the rotation of p_point; none for other objects.
t_element3D* GetPtCSTRotationRef(t_element3D* p_point);
