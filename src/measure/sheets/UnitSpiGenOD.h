#pragma once
// The older, simple spinnaker sheet: three distances between the sail's corners, the
// head-board, three margins and the sail's own lengths. Projects bring it in by its class
// name only; it keeps no entries of its own and places the sail by its three corners.

#include <cstdint>
#include <memory>
#include <string>

#include "measure_model/UnitPriseCotesBase.h"

class t_SpiGenOD : public t_PriseCotesOD {
public:
  t_SpiGenOD() = default;

  float f_Spigen_distamuredrisse = 0;
  float f_Spigen_distpouliedrisse = 0;
  float f_Spigen_distpoulieamure = 0;
  std::string f_Spigen_marqueenmagasineur;
  std::string f_Spigen_model;
  float f_Spigen_TetiereLongueur = 0;
  float f_Spigen_TetiereAngle = 0;
  float f_Spigen_TetiereTwist = 0;
  std::string f_Spigen_Commentaire;
  float f_Spigen_MargeAmure = 0;
  float f_Spigen_MargeDrisse = 0;
  float f_Spigen_MargeEcoute = 0;
  float f_S_LUFF = 0;
  float f_S_LEECH = 0;
  float f_S_FOOT = 0;
  int32_t f_ISBOATMEASUREMENT = 0;
  int32_t f_ISMEASUREDSAIL = 0;

  std::string ClassName() const override { return kClasseSpiGenOD; }

  // The block's entries are not this kind's: nothing is read, nothing written.
  void LoadFromNodeXML(const pugi::xml_node& /*p_Node*/) override {}
  void SaveToNodeXML(pugi::xml_node& p_Node) const override;
  std::string StrTypePC() const override { return "Spi/Gen"; }
  // Nothing when a distance is not above 0.001: the corners would have no real place.
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override;
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  bool getIsBoatMeasurement() const override { return f_ISBOATMEASUREMENT == 1; }
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
  void raz() override {}
  void TransfererFrom(const t_PriseCotesOD& p_source) override;
  std::unique_ptr<t_PriseCotesOD> GetCopie() const override;
  bool IsValid(std::string& p_errors) const override { return SailSpecValuesValid(p_errors); }
};
