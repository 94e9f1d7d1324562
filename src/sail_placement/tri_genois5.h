#pragma once
// Genoa geometry, kind 5: a headsail placed from the numbered tape measures c1 to c25
// taken on the boat (chainplates, track ends, sheer heights, tack offset, clew height,
// sheeting direction), rebuilt in three dimensions. The origin lies on the vertical
// through the forestay's lower end, at the height the sheer heights are measured from.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/champs_bloc.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_ptri_genois5 : public t_pEltChamps<t_ptri_genois5> {
public:
  float f_longueur_corne = 0.02f;  // gaff length
  float f_angle_corne = 0;         // gaff angle, radians
  float f_twist_corne = 0;         // gaff twist, radians
  float c1_MaxHoist = 9.2f;        // tack to the maximum hoist point, along the luff
  float c2_MaxHoistToFrontGenoaTrack = 9.0f;
  float c3_MaxHoistToAftGenoaTrack = 9.2f;
  float c4_MaxHoistToChainplatesAtDeckLevel = 8.95f;
  float c5_Spreader1ToChainplatesAtDeckLevel = 2.0f;  // c5 to c8 are stored only
  float c6_Spreader2ToChainplatesAtDeckLevel = 4.0f;
  float c7_Spreader3ToChainplatesAtDeckLevel = 6.0f;
  float c8_Spreader4ToChainplatesAtDeckLevel = 0;
  float c9_ForedeckLength = 3.0f;  // horizontally, forestay's lower end to the mast foot
  float c10_ForestayToChainplates = 3.7f;
  float c11_ForestayToFrontGenoaTrack = 4.0f;
  float c12_ForestayToAftGenoaTrack = 5.0f;
  float c13_ForestayToBackstayAtDeckLevel = 10.0f;  // horizontally
  float c14_ChainplatesOffCenterLine = 0.9f;
  float c15_FrontGenoaTrackOffCenterLine = 0.93f;
  float c16_AftGenoaTrackOffCenterLine = 0.93f;
  float c17_TackOffset = 0.3f;           // tack up the stay from its lower end
  float c18_ClewHeightAboveDeck = 0.1f;  // above the track
  float c19_SheerAtBow = 0.7f;           // height of the forestay's lower end
  float c20_SheerAtMast = 0.6f;          // height of the chainplates
  float c21_SheerAtAftTrack = 0.6f;      // height of the backstay base
  float c22_LuffReduc = 0.015f;  // fraction of the luff taken from the maximum hoist down
  float c23_TrackPos = 0.1f;     // car from the front track end
  float c24_SheetDirVert = 0.4f;     // aim point on the luff, fraction from the tack
  float c25_SheetDirLat = 0.2618f;   // sheet turned about the vertical through the car
  float f_LuffTapeOffset = 0;        // luff tape behind the stay
  int32_t f_ModeCalculCorne = 1;     // 0: gaff values of the old convention, converted once

  t_ptri_genois5();
  t_ptri_genois5(const t_ptri_genois5& p_source) = default;
  // The base block, twenty-nine reals and the gaff mode. A stream cut short raises
  // EReadError.
  t_ptri_genois5(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record's fields in stream order, after the base block.
  static std::span<const champs_flux::Membre<t_ptri_genois5>> ChampsFlux();

  // The thirty values of the description line; missing values read 0.
  // "description=(...)": angles in degrees, c22 and c24 in per cent.
  static std::span<const champs_des::Champ<t_ptri_genois5>> ChampsDES();

  // c1 … c25 by their number; nullptr outside 1 to 25.
  float* MesureC(int32_t p_numero);
  const float* MesureC(int32_t p_numero) const;
};

class t_tri_genois5 : public t_triangulationDe<t_tri_genois5, t_ptri_genois5> {
public:

  // Indices of the parameter properties: 1 to 25 are c1 to c25.
  enum : int32_t {
    kC1_MaxHoist = 1,
    kC22_LuffReduc = 22,
    kC25_SheetDirLat = 25,
    kLongueur_corne = 26,
    kAngle_corne,
    kTwist_corne,
    kLuffTapeOffset
  };
  // The foot angle is kept by the element only, never saved.
  static constexpr t_genreTriangulation kGenre{TRIGE5, "Genoa geometry", kTwist_corne,
                                                t_angleBordure::HorsBloc};

  t_tri_genois5() : t_tri_genois5(nullptr) {}
  explicit t_tri_genois5(std::unique_ptr<t_ptri_genois5> p_ptri_genois5);
  ~t_tri_genois5() override;

  // ---- Computed points, local frame
  t_vect3 f_origine{};  // always (0, 0, 0)
  t_vect3 f_TrackPos{};  // car
  t_vect3 f_BackStayBase{};
  t_vect3 f_MastFoot{};
  t_vect3 f_FrontGenoaTrack{};
  t_vect3 f_AftGenoaTrack{};
  t_vect3 f_MaxHoistPos{};
  t_vect3 f_ChainPlates{};
  t_vect3 f_BottomForestay{};
  t_vect3 f_AmureAvantLuffTapeOffset{};   // tack on the stay
  t_vect3 f_DrisseAvantLuffTapeOffset{};  // head on the stay

  t_ptri_genois5& pTriGenois5() { return Bloc(); }
  const t_ptri_genois5& pTriGenois5() const { return Bloc(); }

  // ---- Parameter properties: the writer stores and invalidates; another index reads 0
  // and stores nothing.
  float GetByIndex(int32_t p_index) const;
  void SetByIndex(int32_t p_index, float p_value);

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  bool PositionnerSurSupport() override;

  // Sail, stay, foredeck, track, sheet, shroud, sheer and reference lines in local points,
  // and the four corner anchorages when valid.
  void ConstruireMaillage() override;

private:
  friend t_triangulationDe;
  // Scaling: the gaff length, c1 to c21, c23 and the luff-tape offset.
  void MettreLongueursAEchelle(float p_facteur);
};
