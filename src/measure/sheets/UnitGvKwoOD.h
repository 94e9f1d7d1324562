#pragma once
// The mainsail measurement sheet: the sail given by the boat's measurements (P, E, leech or
// boom angle, margins, crane, backstay, head, sheeting angle) or by the sail's own (luff,
// leech, foot, head), with optional measurement-rule values. From the boat values and the
// rig values the boat sheet hands over it places the tack, head and clew, the masthead
// crane and the backstay base, and writes them as DES text for the rig scene.
// Lengths in metres, angles in degrees (the edge record's head angle and twist included).

#include <cstdint>
#include <memory>
#include <string>

#include "measure/sheets/champs_feuille.h"

class t_polygone_3d;

// The angle in degrees between side1 and side2 of the triangle whose third side is
// p_opposite; 90 when a side is not above 0.001 or the sides form no triangle.
float angle_triangle_3_cotes_deg(float p_cote1, float p_cote2, float p_opposite);
// The third side of the triangle of two sides and the angle between them; 0 when the
// value under the root is not above 0.
float cote_triangle_2_cotes_angle_deg(float p_cote1, float p_cote2, float p_angleDeg);

class t_GvKwoOD : public t_PriseCotesVoile {
public:
  t_GvKwoOD();
  ~t_GvKwoOD() override;

  float f_B_MAXLUFF = 0;            // P
  float f_B_MAXFOOT = 0;            // E
  float f_B_MAXLEECH = -1;          // negative: not given, the boom angle stands for it
  float f_B_BOOMANGLE = 90;
  int32_t f_B_MeasurementMethod = 0;  // 1: the margins are compared with P and E
  float f_B_CLEWMARGIN = 0;
  float f_B_HEADMARGIN = 0;
  float f_B_SLIDESOFFSET = 0;
  float f_B_CRANE = 0;
  float f_B_TACKBACKSTAY = 0;
  float f_B_MAXLUFFTOTOPMAST = 0;
  float f_B_HEAD = 0;
  float f_B_SHEETINGANGLE = 0;
  float f_S_LUFF = 0;
  float f_S_LEECH = 0;
  float f_S_FOOT = 0;
  float f_S_HEAD = 0;
  float f_BS_LEECHROACHCAMBER = 0;
  float f_BS_LEECHROACHCAMBERPOS = 0;
  std::string f_NomJauge;
  float f_M_88 = 0;
  float f_M_78 = 0;
  float f_M_34 = 0;
  float f_M_12 = 0;
  float f_M_14 = 0;
  float f_M_P = 0;
  float f_M_E = 0;

  // Head-board angles from the adjuster; not stored.
  float f_TetiereAngle = 0;
  float f_TetiereTwist = 0;

  std::string ClassName() const override { return kClasseGvKwoOD; }

  bool GetEstimatedMeasurements() const override { return f_ModeIJPE == 1; }
  std::string StrTypePC() const override { return "Gv kwo"; }
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override;
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
  void InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC) override;
  void raz() override;
  bool IsValid(std::string& p_errors) const override;
  // A boat-measurement sheet from the "Mainsail" answers (P and E fall back on "Boat");
  // without a project the boat values are cleared. The sail values are cleared in both cases.
  void FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) override;
  void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

  bool GetCotesGvDuBateau(t_cotesGvDuBateau& pv_cotes) const override;

  // Tack, head, clew, crane base, crane end and backstay base in the boat's side plane
  // (x forward from the mast's front face, y up from the waterline, z = 0 except a clew
  // turned by the sheeting angle).
  void CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                          t_vect3& pv_BasePotence, t_vect3& pv_Extpotence, t_vect3& pv_BasePataras,
                          bool p_WithSheetingAngle) const;

protected:
  // The rig values, the mast face and the head-board angles.
  void CopierGardees(const t_PriseCotesChamps& p_source) override;
  std::span<const champs_feuille::t_entree> Entrees() const override;
  std::span<const champs_feuille::t_colonne> Colonnes() const override;
  std::unique_ptr<t_PriseCotesOD> Nouvelle() const override { return std::make_unique<t_GvKwoOD>(); }
};
