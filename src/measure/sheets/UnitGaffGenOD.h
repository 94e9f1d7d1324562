#pragma once
// The gaff sail sheet: a four-cornered sail whose luff runs up the mast from tack to
// throat, whose head is set on a gaff from throat to peak and whose foot runs from tack
// to clew, given by straight distances and the boom and gaff angles measured on the
// boat, or by the sail's own lengths. It places the four corners from the mast's
// position and writes three anchors, the gaff as a tube and the placement element.
// Lengths in metres, angles in degrees except f_S_HEADTWIST (radians); an angle beyond
// ±360 was not given.

#include <cstdint>
#include <memory>
#include <string>

#include "measure/sheets/champs_feuille.h"

class t_polygone_3d;

class t_GaffGenOD : public t_PriseCotesVoile {
public:
  t_GaffGenOD();
  ~t_GaffGenOD() override;

  float f_B_LuffStraightLength = 0;
  float f_B_FootStraightLength = 0;
  float f_B_BoomAngleVsVertDeg = 100000;
  float f_B_ClewThroatStraightLength = 0;
  float f_B_HeadTwistDeg = 0;
  float f_B_HeadStraightLength = 0;
  float f_B_HeadAngleVsVertDeg = 100000;
  float f_B_LeechStraightLength = 0;
  float f_B_TackToPeakStraightLength = 0;
  float f_S_LUFF = 0;
  float f_S_FOOT = 0;
  float f_S_CLEWTHROAT = 0;
  float f_S_LEECH = 0;
  float f_S_HEAD = 0;
  float f_S_HEADTWIST = 0;

  std::string ClassName() const override { return kClasseGaffGenOD; }

  bool GetEstimatedMeasurements() const override { return f_ModeIJPE == 1; }
  std::string StrTypePC() const override { return "Gaff/Gen"; }
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override;
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
  void raz() override;
  bool IsValid(std::string& p_errors) const override;
  // No answer of the app is read: the sheet becomes a boat measurement in measurement mode.
  void FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) override;

  // Tack, throat, clew and peak in the boat frame (x forward from the mast's front face,
  // y up from the waterline, z across); the rig scene lays the boom with it too.
  // p_WithSheetingAngle is not used.
  void CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute, t_vect3& pv_AncPeak,
                          bool p_WithSheetingAngle) const;

protected:
  std::span<const champs_feuille::t_entree> Entrees() const override;
  std::span<const champs_feuille::t_colonne> Colonnes() const override;
  std::unique_ptr<t_PriseCotesOD> Nouvelle() const override { return std::make_unique<t_GaffGenOD>(); }
};
