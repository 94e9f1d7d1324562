#pragma once
// Genoa geometry, kind 6: a headsail placed from distances taped on the boat, each deck
// point located by its distances to the stem, to the maximum hoist point and to the
// centre line. Rebuilds the forestay with its furling shackles, the mast, the shrouds and
// up to four spreaders, levels the boat on its sheer line, and finds the clew at a given
// LP along the track or at a given sheet length from the lead. x forward, y up, z on the
// side where the chainplate offsets are measured.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

// The kind's own fields, apart so that a block can take them over from another at once.
struct t_ptri_genois6_champs {
  float f_longueur_corne = 0.05f;  // gaff length
  float f_angle_corne = 0;         // gaff angle, radians
  float f_twist_corne = 0;         // gaff twist, radians
  // The forty-three measures, in this order (their property indices 4 to 46).
  float c_MaxHoistToDeckMastInterFwd = 8.9f;
  float c_MaxHoistToTackPin = 9.6f;  // stored only
  float c_MaxHoistToFurlingShackle = 9.3f;
  float c_MaxHoistToStem = 9.7f;
  float c_MaxLuffTopShackleToBottomShackle = 8.8f;
  float c_StemToDeckMastInterFwd = 3.1f;
  float c_StemToTackPinOrBottomShackle = 0.05f;  // along the stay
  float c_DeckMidPtOnSheerLineToStem = 1.6f;
  float c_DeckMidPtOnSheerLineToMaxHoist = 9.4f;
  float c_DeckMidPtOnSheerLineToCenterLine = 1.0f;
  float c_Track1FrontToStem = 2.8f;
  float c_Track1FrontToMaxHoist = 9.2f;
  float c_Track1FrontToCenterLine = 1.05f;
  float c_Track1BackToStem = 4.3f;
  float c_Track1BackToMaxHoist = 9.15f;
  float c_Track1BackToCenterLine = 1.1f;
  float c_Track2FrontToStem = 4.0f;
  float c_Track2FrontToMaxHoist = 9.1f;
  float c_Track2FrontToCenterLine = 1.2f;
  float c_Track2BackToStem = 6.0f;
  float c_Track2BackToMaxHoist = 9.3f;
  float c_Track2BackToCenterLine = 1.2f;
  float c_FwdLowerShroudToStem = 3.1f;
  float c_FwdLowerShroudToMaxHoist = 9.25f;
  float c_FwdLowerShroudToCenterLine = 1.0f;
  float c_AftLowerShroudToStem = 3.9f;
  float c_AftLowerShroudToMaxHoist = 9.2f;
  float c_AftLowerShroudToCenterLine = 1.0f;
  float c_CapShroudToStem = 3.6f;
  float c_CapShroudToMaxHoist = 9.1f;
  float c_CapShroudToCenterLine = 1.2f;
  float c_InHaulerToStem = 3.4f;
  float c_InHaulerToMaxHoist = 8.9f;
  float c_InHaulerToCenterLine = 0.6f;
  float c_OutBoardLead1ToStem = 3.6f;
  float c_OutBoardLead1ToMaxHoist = 8.6f;
  float c_OutBoardLead1ToCenterLine = 1.3f;
  float c_OutBoardLead2ToStem = 3.6f;
  float c_OutBoardLead2ToMaxHoist = 8.6f;
  float c_OutBoardLead2ToCenterLine = 1.5f;
  float c_MastSectionWidth = 0.2f;
  float c_SheerAtStem = 1.0f;
  float c_SheerAtCapShroud = 1.0f;
  int32_t c_nbSpreaders = 2;  // 0 to 4; any other count places none
  float c_Spreader1TipToTackPin = 0;
  float c_Spreader2TipToTackPin = 0;
  float c_Spreader3TipToTackPin = 0;
  float c_Spreader4TipToTackpin = 0;
  float c_Spreader1UnhookDownToTackPin = 0;  // along the luff, down to the tack pin
  float c_Spreader2UnhookDownToTackPin = 0;
  float c_Spreader3UnhookDownToTackPin = 0;
  float c_Spreader4UnhookDownToTackPin = 0;
  int32_t c_idTrackUsed = 0;         // 1: track 2; otherwise track 1
  int32_t c_idOutBoardLeadUsed = -1;  // 0: lead 1; 1: lead 2; otherwise none
  float c_LuffReduc = 0.015f;         // fraction of the luff between the margins
  float c_SheetDirVert = 0.42f;       // aim point on the luff, fraction from the tack
  float c_SheetDirLat = 0.2618f;      // sheet turned about the vertical through the lead
  float c_TrackPosFromFront = 0.9f;   // car from the front end of the track
  float c_SheetLength = 0.3f;         // lead to clew
  float c_2DLP = 2.7f;                // carried along, not used by the computation
  float c_LP = 2.7f;                  // clew's distance from the forestay line
  float c_2DClewHeight = 0.3f;        // clew above the track, in the track's vertical plane
  int32_t c_ClewMode = 0;             // 1: clew from the LP on the track; otherwise sheet length
  int32_t c_modeFurling = 0;          // 1: luff between the furler's shackles
  float c_HeadMargin = 0;
  float c_TackMargin = 0;
  int32_t f_ModeCalculCorne = 1;  // gaff mode handed to the peak construction
};

class t_ptri_genois6 : public t_pEltDe<t_ptri_genois6>, public t_ptri_genois6_champs {
public:
  t_ptri_genois6();
  t_ptri_genois6(const t_ptri_genois6& p_source) = default;
  // The base block, then the kind's fields in their record order. A stream cut short
  // raises EReadError.
  t_ptri_genois6(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Every field of the kind from another block.
  void TransfererFrom(const t_ptri_genois6& p_source);
  // The sixty-nine values of the description line; missing values read 0; the LP goes
  // into both c_LP and c_2DLP.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  // "description=(...)": angles in degrees, the luff reduction and aim point in per cent.
  std::string GetLigneDescription() const;

  // The forty-three measures by their rank 0 to 42 (c_MaxHoistToDeckMastInterFwd first).
  float& Mesure(int32_t p_rang);
  float Mesure(int32_t p_rang) const;
  // Spreader k = 1 to 4: its tip and unhook distances.
  float& SpreaderTip(int32_t k);
  float& SpreaderUnhook(int32_t k);
  float SpreaderTip(int32_t k) const;
  float SpreaderUnhook(int32_t k) const;
};

class t_tri_genois6 : public t_triangulationDe<t_tri_genois6, t_ptri_genois6> {
public:

  // Indices of the parameter properties: 1 to 46 follow the fields from longueur_corne to
  // SheerAtCapShroud.
  enum : int32_t {
    kLongueur_corne = 1,
    kAngle_corne = 2,
    kTwist_corne = 3,
    kMaxHoistToDeckMastInterFwd = 4,
    kSheerAtCapShroud = 46,
    kNbSpreaders = 47,  // integer
    kIdTrackUsed,       // integer
    kIdOutBoardLeadUsed,  // integer
    kLuffReduc,
    kTrackPosFromFront,
    kSheetDirVert,
    kSheetDirLat,
    kSheetLength,
    kModeFurling,  // integer
    kHeadMargin,
    kTackMargin,
    kClewMode,  // integer
    kLP,
    kClewHeight,  // c_2DClewHeight
    kSpreader1TipToTackPin = 61,
    kSpreader4TipToTackpin = 64,
    kSpreader1UnhookDownToTackPin = 65,
    kSpreader4UnhookDownToTackPin = 68
  };
  // The kind has no parameter for the foot angle.
  static constexpr t_genreTriangulation kGenre{TRIGE6, "Genoa geometry", kTwist_corne,
                                                t_angleBordure::HorsBloc};

  t_tri_genois6() : t_tri_genois6(nullptr) {}
  explicit t_tri_genois6(std::unique_ptr<t_ptri_genois6> p_ptri_genois6);
  ~t_tri_genois6() override;

  // ---- Computed points, local frame (levelled)
  t_vect3 f_PtStem{};
  t_vect3 f_PtDeckMastInterFwd{};
  t_vect3 f_PtMaxHoist{};
  t_vect3 f_PtBottomFurlingShackle{};
  t_vect3 f_PtBottomShackle{};
  t_vect3 f_PtTackPinOrBottomShackleCheck{};
  t_vect3 f_PtTopFurlingShackle{};
  t_vect3 f_PtDeckMid{};
  t_vect3 f_ptTrack1Front{};
  t_vect3 f_ptTrack1Back{};
  t_vect3 f_ptTrack2Front{};
  t_vect3 f_ptTrack2Back{};
  t_vect3 f_ptFwdLowerShroudCp{};
  t_vect3 f_ptAftLowerShroudCp{};
  t_vect3 f_ptCapShroudCp{};
  t_vect3 f_ptInHauler{};
  t_vect3 f_ptOutBoardLead1{};
  t_vect3 f_ptOutBoardLead2{};
  t_vect3 f_ptCarPos{};
  t_vect3 f_PtDeckMastInterAft{};
  t_vect3 f_PtTopMastAft{};
  t_vect3 f_ptSpreaderBase1{}, f_ptSpreaderBase2{}, f_ptSpreaderBase3{}, f_ptSpreaderBase4{};
  t_vect3 f_ptSpreaderTip1{}, f_ptSpreaderTip2{}, f_ptSpreaderTip3{}, f_ptSpreaderTip4{};
  bool f_ptSpreaderOk1 = false, f_ptSpreaderOk2 = false, f_ptSpreaderOk3 = false,
       f_ptSpreaderOk4 = false;
  bool f_ptFwdLowerShroudCpOk = false;
  bool f_ptAftLowerShroudCpOk = false;
  bool f_PtDeckMidOk = false;
  // The clew search along the track, written only in LP mode.
  t_vect3 f_Dicho_PtFrontTrackDecClewHeight{};
  t_vect3 f_Dicho_vecTrackNorme{};
  t_vect3 f_Dicho_PtStem{};
  t_vect3 f_Dicho_PtMaxHoist{};

  t_ptri_genois6& pTriGenois6() { return Bloc(); }
  const t_ptri_genois6& pTriGenois6() const { return Bloc(); }

  // ---- Parameter properties: the writers store and invalidate; an index outside the
  // table (or of the other type) reads 0 and stores nothing.
  float GetByIndex(int32_t p_index) const;
  void SetByIndex(int32_t p_index, float p_value);
  int32_t GetIntByIndex(int32_t p_index) const;
  void SetIntByIndex(int32_t p_index, int32_t p_value);
  float ClewHeight() const { return GetByIndex(kClewHeight); }
  void SetClewHeight(float v) { SetByIndex(kClewHeight, v); }
  // Spreader k = 1 to 4 as last computed (no recomputation); false outside 1 to 4.
  bool ptSpreaderOk(int32_t k) const;
  const t_vect3& ptSpreaderBase(int32_t k) const;
  const t_vect3& ptSpreaderTip(int32_t k) const;

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  bool PositionnerSurSupport() override;

  // Sail, stay and shackle marks, mast, shrouds over the spreaders, tracks and sheet in
  // local points; the corner, stem, hoist, shackle and spreader anchorages when valid.
  void ConstruireMaillage() override;

private:
  t_vect3* SpreaderBase(int32_t k);
  t_vect3* SpreaderTip(int32_t k);
  bool* SpreaderOk(int32_t k);

private:
  friend t_triangulationDe;
  // Scaling: the gaff length, the forty-three measures, the track position, both LPs and
  // the clew height; not the spreader distances, the sheet length nor the margins.
  void MettreLongueursAEchelle(float p_facteur);
};
