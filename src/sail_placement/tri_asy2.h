#pragma once
// The asymmetric spinnaker geometry: places an asymmetric spinnaker from a sailmaker's
// boat measurements (heights above the waterline, hoists to the tack point, the cabin
// top and the sheet point), working in the boat's profile plane (x forward, y up from
// the waterline, z to the side). Draws the bow pulpit and the mast front as references.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/champs_bloc.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_ptri_Asy2 : public t_pEltChamps<t_ptri_Asy2> {
public:
  float f_MaxHoistToPoleEndOrTackPoint = 10.7f;
  float f_MaxHoistToCabinTop = 9.2f;
  float f_MaxHoistToSheetPoint = 9.7f;
  float f_MeasuredJ = 3.2f;                  // mast front to forestay deck point, horizontally
  float f_FrontSideOfMastToTackPoint = 4.5f;
  float f_ForestayDeckToSheetPoint = 7;      // carried
  float f_EndProdToSheetPoint = 8;
  float f_BowPulpitHeight = 0.6f;
  float f_PoleHeightAboveStem = 1.8f;        // carried
  std::string f_TacksTo;                     // carried
  float f_SpinnakerPoleLength = 3.4f;        // carried
  float f_CenterLineToSheetPoint = 1.2f;
  float f_WaterLineDistToTackPoint = 1;
  float f_WaterLineDistToCabinTop = 1.4f;
  float f_WaterLineDistToForestayDeck = 1;
  float f_P4Luff = 0, f_P4Foot = 0, f_P4Leech = 0, f_P4SMG = 0, f_P4Area = 0;  // carried
  float f_marge_Amure = 0.2f;
  float f_marge_Ecoute = 2;
  float f_marge_Drisse = 0.1f;
  float f_incidence = 0;                     // stored; placed with a foot angle of 0
  float f_longueur_corne = 0.02f;
  float f_angle_corne = 0;
  float f_twist_corne = 0;
  float f_dirEcoute = 0.4f;
  float f_twistEcoute = 0.349066f;           // 20°

  t_ptri_Asy2();
  t_ptri_Asy2(const t_ptri_Asy2& p_source) = default;
  // The base block, nine reals, f_TacksTo, nineteen reals. A stream cut short raises
  // EReadError.
  t_ptri_Asy2(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record's fields in stream order, after the base block.
  static std::span<const champs_flux::Membre<t_ptri_Asy2>> ChampsFlux();

  // Every field of another block.
  void TransfererFrom(const t_ptri_Asy2& p_source);
  // 29 values; f_TacksTo upper-cased, its "_" kept; written with "_" for each ","
  // (the separator of the line).
  static std::span<const champs_des::Champ<t_ptri_Asy2>> ChampsDES();
};

class t_tri_Asy2 : public t_triangulationDe<t_tri_Asy2, t_ptri_Asy2> {
public:
  // The foot angle is stored; the placement keeps a foot angle of 0.
  static constexpr t_genreTriangulation kGenre{TRIASY2, "Asymmetrical geometry", 105,
                                                t_angleBordure::DansBloc};

  // Profile-plane references filled by the computation.
  t_vect2 f_AncForestayDeck{};
  t_vect2 f_PulpitCorner1{};
  t_vect2 f_PulpitCorner2{};
  t_vect2 f_PulpitCorner3{};
  t_vect2 f_FaceAvantPiedMat{};  // mast front at cabin-top height

  t_tri_Asy2() : t_tri_Asy2(nullptr) {}
  explicit t_tri_Asy2(std::unique_ptr<t_ptri_Asy2> p_ptri_Asy2);
  ~t_tri_Asy2() override;

  t_ptri_Asy2& pTriAsy2() { return Bloc(); }
  const t_ptri_Asy2& pTriAsy2() const { return Bloc(); }

  // 1 MaxHoistToPoleEndOrTackPoint … 9 PoleHeightAboveStem, 11 SpinnakerPoleLength …
  // 20 P4Area in field order, 100 marge_Amure, 101 marge_Ecoute, 102 marge_Drisse,
  // 103 Longueur_corne, 104 Angle_corne, 105 Twist_corne, 106 incidence, 107 dirEcoute,
  // 108 twistEcoute. Any other index (10 among them) reads 0 and stores nothing; every
  // write invalidates.
  float GetByIndex(int32_t p_index) const;
  void SetByIndex(int32_t p_index, float p_value);
  // Index 10, TacksTo.
  std::string GetTexteByIndex(int32_t p_index) const;
  void SetTexteByIndex(int32_t p_index, const std::string& p_value);

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  bool PositionnerSurSupport() override;

  // Placed by its own position and angles only: no scene frame, no foot-angle turn.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  // Twenty nodes in the local frame: corners, anchorages, pulpit, corner marks, mast front.
  void ConstruireMaillage() override;

private:
  friend t_triangulationDe;
  // Scaling: the measured lengths, margins and head edge; not the sail measurements.
  void MettreLongueursAEchelle(float p_facteur);
  void CompleterInit() { f_angleBo = pTriAsy2().f_incidence; }
  void CopierPropre(const t_tri_Asy2* p_source) { GarderPositionnementDe(p_source); }

};
