#pragma once
// The asymmetric spinnaker sheet (gennakers and code zeros too): the sail given by the
// positions of its attachment points measured on the boat (tack and head references,
// distances between tack, head and clew block, margins, clew definition) or by the
// sail's own lengths. It places the tack, the hound and the clew block from the rig
// values and writes them as DES text; the adjuster drives its clew margin to an area or
// a foot length. Lengths in metres, angles in degrees except the two "Rad" fields.

#include <cstdint>
#include <memory>
#include <string>

#include "measure/sheets/champs_feuille.h"

class t_polygone_3d;

class t_AsyKwoOD : public t_PriseCotesVoile {
public:
  t_AsyKwoOD();
  ~t_AsyKwoOD() override;

  float f_headRefToMastBase = 0;
  float f_tackRefToMastBase = 0;
  float f_distamuredrisse = 0;
  float f_distpouliedrisse = 0;
  float f_distpoulieamure = 0;
  float f_distpoulieBoatCenterLine = 0;
  float f_TetiereLongueur = 0.03f;
  float f_TetiereAngle = 0;
  float f_TetiereTwist = 0;
  float f_MargeAmure = 0;
  float f_MargeDrisse = 0;
  float f_MargeEcoute = 3.8f;
  int32_t f_ClewDefinitionMode = 0;  // 0 by the sail area, 1 by the foot length
  float f_ClewDefinitionSurface = 0;
  float f_ClewDefinitionFootLength = 0;
  float f_directionEcoute = 0.3f;
  float f_angleEcouteRad = 0.5235988f;
  float f_TackRefOffset = 0;
  float f_HeadRefOffset = 0;
  float f_S_LUFF = 0;
  float f_S_LEECH = 0;
  float f_S_FOOT = 0;
  float f_S_SheetingAngleRad = 0.3490659f;
  int32_t f_AsyAttachments = 2;      // tack: 0 forestay, 1 second stay, 2 bowsprit
  int32_t f_AsyAttachmentsHead = 2;  // head: 0 forestay height, 1 second stay, 2 spinnaker halyard

  // Rig values of the stays from the boat sheet; not stored.
  float f_J = 0;
  float f_I2 = 0;
  float f_J2 = 0;
  float f_WaterlineToDeckAtForestayPos = 0;
  float f_WaterlineToDeckAtTackAttachment = 0;

  std::string ClassName() const override { return kClasseAsyKwoOD; }

  bool get_adjustForTargetParameter() const override { return true; }
  bool GetEstimatedMeasurements() const override { return f_ModeIJPE == 1; }
  float GetTargetParameterValue() const override;
  float GetTargetVarToModify() const override { return f_MargeEcoute; }
  void SetTargetVarToModify(float p_value) override { f_MargeEcoute = p_value; }
  int32_t GetTargetType() const override { return f_ClewDefinitionMode == 1 ? 1 : 0; }
  float GetTargetSeuil() const override { return f_ClewDefinitionMode == 0 ? 0.01f : 0.001f; }
  std::string StrTypePC() const override { return "Asy/Gen"; }
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override;
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
  void MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) override;
  void raz() override;
  bool IsValid(std::string& p_errors) const override { return SailSpecValuesValid(p_errors); }
  // With a project, a boat-measurement sheet from the "Asy" answers, clew by the sail
  // area and the margins and sail values reset; without one, nothing changes.
  void FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) override;
  void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

protected:
  // The rig values and the mast face.
  void CopierGardees(const t_PriseCotesChamps& p_source) override;
  std::span<const champs_feuille::t_entree> Entrees() const override;
  std::span<const champs_feuille::t_colonne> Colonnes() const override;
  std::unique_ptr<t_PriseCotesOD> Nouvelle() const override { return std::make_unique<t_AsyKwoOD>(); }

private:
  void EcrireDESBateau(const std::string& p_ident, TStringList& p_lignes) const;
  void EcrireDESVoile(const std::string& p_ident, TStringList& p_lignes) const;
};
