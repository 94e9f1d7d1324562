#pragma once
// The genoa (or jib) measurement sheet: the sail given by tape measurements on the boat,
// taken from the top of the maximum hoist to the deck fittings (tack reference, stay,
// sheet track ends, chain plates, mast) and across from the centreline, with the clew
// definition, barber hauler, in-hauler and winch; or by the sail's own measurements.
// Lengths in metres, angles in degrees.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "measure/sheets/champs_feuille.h"

class t_polygone_3d;
namespace ge_kwo_des_test {
struct AccesRecherche;
}

class t_GeKwoOD : public t_PriseCotesVoile {
public:
  t_GeKwoOD();
  ~t_GeKwoOD() override;

  // Working values of the attachment placement and the rig values from the boat sheet;
  // none of them is stored.
  t_vect3 f_AncAmure{};
  t_vect3 f_AncDrisse{};
  t_vect3 f_AncRailAv{};
  t_vect3 f_AncRailArr{};
  t_vect3 f_dichoP1{};
  t_vect3 f_dichoNorm1{};
  float f_B_BarberBlockPosV_PourDicho = 0;
  float f_B_BarberBlockPosS_PourDicho = 0;
  float f_B_BarberLength_PourDicho = 0;
  float f_I = 0;
  float f_J = 0;
  float f_WaterlineToDeckAtTackAttachment = 0;
  float f_ChainPlatesDistance = 0;

  // The measurements.
  float f_B_TopToTackPtLuffMax = 0;
  float f_B_TackPtToForestayDeckInter = 0;
  float f_B_TOPROLLERFWD = 0;
  float f_B_TOPROLLERAFT = 0;
  float f_B_TOPCHAINPLATES = 0;
  float f_B_TOPMASTSTEPROOF = -1;  // -1: not measured
  int32_t f_B_TACKREFMODE = 0;      // 1: tack-side distances from where the stay meets the deck
  bool f_B_TACKREFMODE_letUserChoose = true;
  float f_B_TACKROLLERFWD = 0;
  float f_B_TACKROLLERAFT = 0;
  float f_B_TACKTOMASTFWD = 0;
  float f_B_TACKCHAINPLATES = 0;
  float f_B_CENTERLINEROLLERFWD = 0;
  float f_B_CENTERLINEROLLERAFT = 0;
  float f_B_HOUNDTOPDISTANCE = 0;
  float f_B_TACKMARGIN = 0;
  float f_B_HEADMARGIN = 0;
  float f_B_ForestayDeckAttachmentHeight = 0;  // not stored, kept by raz
  float f_B_SHEETINGANGLE = 0;
  bool f_B_BarberAndInHauler = false;
  int32_t f_B_ClewDefMode = 0;  // 0 car and car to clew, 1 tack ref to clew, 2 LP, 3 foot
  float f_B_ClewDefDistanceRollerToRollerFwd = 0;
  float f_B_ClewDefClewMargin = 0;
  float f_B_ClewDefFoot = -1;
  float f_B_ClewDefLP = 0;
  float f_B_ClewDefClewHeight = 0;
  float f_B_ClewDefSheetDir = 0.4f;
  float f_B_ClewDefSheetDirLatDeg = 15;
  int32_t f_B_ClewAttachmentType = 0;  // 0/1 straight track, 2 three-point track, 3 fixed point
  float f_B_HEAD = 0.01f;
  float f_B_BarberBlockPosL = -999;
  float f_B_BarberBlockPosV = -999;
  float f_B_BarberBlockPosS = -999;
  float f_B_InhaulerAncPosL = -999;
  float f_B_InhaulerAncPosV = -999;
  float f_B_InhaulerAncPosS = -999;
  float f_B_WinchPosL = -999;
  float f_B_WinchPosV = -999;
  float f_B_WinchPosS = -999;
  bool f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
  int32_t f_B_BarberRingMeasurementMethod = 0;
  float f_B_BarberCarPos = -999;
  float f_S_LUFF = 0;
  float f_S_LEECH = 0;
  float f_S_FOOT = 0;     // negative: not given
  float f_S_LPSAIL = 0;
  float f_S_OVERLAP = 0;  // percent of J, negative: not given
  float f_S_TACKSET = 0;
  float f_S_FOOTANGLE = 15;
  float f_S_HEAD = 0.01f;
  float f_BS_LEECHROACHCAMBER = 0;
  float f_BS_LEECHROACHCAMBERPOS = 0;
  float f_M_LUFF = 0;
  float f_M_LP = 0;
  float f_M_HEAD_88 = 0;
  float f_M_78 = 0;
  float f_M_34 = 0;
  float f_M_12 = 0;
  float f_M_14 = 0;
  int32_t f_GenoaAttachments = 0;  // 0 forestay, 1 inner stay, 2 bowsprit stay
  bool f_UseBoatMeasurementsForSailAttachmentsPosition = false;
  float f_TetiereAngle = 0;
  float f_TetiereTwist = 0;

  std::string ClassName() const override { return kClasseGeKwoOD; }

  bool get_adjustForTargetParameter() const override { return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3; }
  bool GetEstimatedMeasurements() const override { return f_ModeIJPE == 1; }
  float GetTargetParameterValue() const override;
  float GetTargetVarToModify() const override { return f_B_ClewDefDistanceRollerToRollerFwd; }
  void SetTargetVarToModify(float p_value) override { f_B_ClewDefDistanceRollerToRollerFwd = p_value; }
  int32_t GetTargetType() const override;
  float GetTargetSeuil() const override { return 0.001f; }
  std::string StrTypePC() const override { return "Ge kwo"; }
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override;
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
  void InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC) override;
  void MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) override;
  void raz() override;
  bool IsValid(std::string& p_errors) const override;
  // With a project, a boat-measurement sheet on the forestay from the "Genoa" answers,
  // clew given by the car, everything else the app does not measure reset; without one,
  // nothing changes.
  void FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) override;
  void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

  // Size of the written anchors: 0.04 per 20 m of the top-to-tack distance (the sail luff
  // for sail measurements), to the hundredth, half to even, at least 0.01.
  float TailleAncrage() const;

protected:
  // The rig values, the attachment points and search state, the head-board angles and the mast face.
  void CopierGardees(const t_PriseCotesChamps& p_source) override;
  std::span<const champs_feuille::t_entree> Entrees() const override;
  std::span<const champs_feuille::t_colonne> Colonnes() const override;
  std::unique_ptr<t_PriseCotesOD> Nouvelle() const override { return std::make_unique<t_GeKwoOD>(); }

private:
  friend struct ge_kwo_des_test::AccesRecherche;  // the search's value, seen by its test
  // The clew for the car at p_x along the track (working values of SaveToDES) and the
  // car-to-clew distance that puts it at the clew height.
  t_vect3 ClewPourChariot(double p_x, double& pv_chariotEcoute) const;
  // What the car search drives: the clew's distance to the search point, or to the search
  // line for an LP.
  double ValeurRecherchee(double p_x) const;
};
