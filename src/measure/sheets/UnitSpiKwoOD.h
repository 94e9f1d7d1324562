#pragma once
// The symmetrical spinnaker sheet of the agent flow: luff (and leech), foot, size by the
// mid-girth or the area, the boat's spinnaker hoist and J, the margins and the pole. The
// adjuster fits the sail's outline to its edge record, hands it the built sail's corners
// and asks for its DES text, which swings the pole so that the luff reaches from the hound
// to the pole's end and gives the head-board angle. Lengths in metres, angles in degrees.

#include <cstdint>
#include <memory>
#include <string>

#include "measure/sheets/champs_feuille.h"

class t_polygone_3d;

class t_SpiKwoOD : public t_PriseCotesVoile {
public:
  t_SpiKwoOD();
  ~t_SpiKwoOD() override;

  // Kept by raz.

  float f_SpiKwo_I = 0;  // below 0.1: not given
  float f_SpiKwo_J = 0;  // below 0.1: not given
  float f_SpiKwo_SL = 0;
  float f_SpiKwo_SF = 0;
  float f_SpiKwo_SMG = 0;
  float f_SpiKwo_Surface = 0;
  int32_t f_SpiKwo_SizeParameter = 0;  // 0: by the mid-girth; otherwise by the area
  float f_SpiKwo_TackMargin = 0.05f;
  float f_SpiKwo_HeadMargin = 0.15f;
  float f_SpiKwo_PoleLength = 0;  // below 0.1: not given
  float f_SpiKwo_PoleHeight = 0;  // above the mast base on the roof
  float f_SpiKwo_PoleAngle = 40;  // off the centre line

  // Head-board angles from the adjuster; not stored.
  float f_TetiereAngle = 0;
  float f_TetiereTwist = 0;

  std::string ClassName() const override { return kClasseSpiKwoOD; }

  void LoadFromNodeXML(const pugi::xml_node& p_Node) override;
  std::string StrTypePC() const override { return "Spi/Gen"; }
  void SaveToDES(const std::string& p_ident, TStringList* p_stringList) override;
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
  void raz() override;
  bool IsValid(std::string& p_errors) const override;
  void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

protected:
  // The rig values, the mast face and the head-board angles.
  void CopierGardees(const t_PriseCotesChamps& p_source) override;
  std::span<const champs_feuille::t_entree> Entrees() const override;
  std::span<const champs_feuille::t_colonne> Colonnes() const override;
  std::unique_ptr<t_PriseCotesOD> Nouvelle() const override { return std::make_unique<t_SpiKwoOD>(); }
};
