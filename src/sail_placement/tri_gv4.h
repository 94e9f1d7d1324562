#pragma once
// The measured mainsail geometry: places a mainsail from what a sailmaker measures on
// the rig and the sail (luff to the halyard block, foot to the clew block, greatest
// leech, P and E marks, mast width and pre-bend, backstay distances, tack pin, reef
// hook, clew pin, slide offset) and keeps some forty hardware facts with it. Besides
// the corners it draws the bent mast, the P and E marks and the boom, and it fills the
// base's mast-bend polyline, backstay base and frame, which the boat hands to the sail.
// It never stands on a support.
//
// Sail plane: y up the unraked mast, aft toward negative x.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_polygone_2d;
class t_polygone_3d;

class t_ptri_gV4 : public t_pEltDe<t_ptri_gV4> {
public:
  // Fields in stream order. "Stored only" facts enter no computation.
  float f_P = 10;                          // tack to the upper P mark, along the aft mast line
  float f_E = 3.8f;                        // tack to the E mark, along the foot
  float f_overrideP = -1;                  // drawn only when above 0
  float f_overrideE = -1;                  // drawn only when above 0
  float f_Luff2Block = 10.1f;              // luff side of the corner triangle
  float f_LeechMax = 10.7f;                // leech side
  float f_Foot2Block = 3.85f;              // foot side
  float f_BackMastToBackstay = 4.3f;       // backstay base, along the foot
  float f_BackMastToBackstayAtMaxHoist = 0.15f;  // crane length at the masthead
  std::string f_RigType;                   // stored only
  float f_MastWidth = 0.15f;               // fore and aft; half of it is the boom depth
  std::string f_MastConstruction;          // stored only
  std::string f_SpreadersType;             // stored only
  int32_t f_SpreadersNumber = 1;           // stored only
  bool f_JumperSpreaders = false;          // stored only
  float f_RunnerHeight = 0;                // stored only
  float f_CheckStayHeight = 0;             // stored only
  bool f_BabyStay = false;                 // stored only
  int32_t f_BackstayAdjuster = 0;          // stored only
  float f_MastBend_PreBend75 = 0;          // mast curve depth at 75 %
  float f_MastBend_PreBend50 = 0;          // mast curve depth at 50 %
  float f_MastBend_PreBend25 = 0;          // mast curve depth at 25 %
  float f_MastBend_WorkingBend75 = 0;      // stored only
  float f_MastBend_WorkingBend50 = 0;      // stored only
  float f_MastBend_WorkingBend25 = 0;      // stored only
  float f_MastBend_Max = 0;                // stored only
  float f_MastRakeRd = 0;                  // mast rake, radians
  std::string f_Boom_ClewSlugType;         // stored only
  bool f_Boom_ClewCar = false;             // stored only
  int32_t f_Boom_NumberOfReefLines = 0;    // stored only
  bool f_Boom_ReefBlocksOnBoom = false;    // stored only
  bool f_Boom_SingleLineReefing = false;   // stored only
  std::string f_Boom_LuffReefAttachment;   // stored only
  float f_TackPinAft = 0;                  // tack pin, aft of the aft mast line
  float f_ReefHookAft = 0;                 // reef hook, aft of the aft mast line
  int32_t f_Reef1 = 0;                     // stored only
  int32_t f_Reef2 = 0;                     // stored only
  int32_t f_Reef3 = 0;                     // stored only
  float f_FootGrooveAft = 0;               // stored only
  float f_TackPinUp = 0;                   // tack pin, up the mast line from the tack
  float f_ReefHookUp = 0;                  // reef hook, up the mast line from the tack
  float f_BottomOfMastGate = 0;            // stored only
  float f_TopOfMastGate = 0;               // stored only
  float f_HeightOfAdditionalFeeder = 0;    // stored only
  float f_HeightOfSlideStop = 0;           // stored only
  float f_ClewPinUp = 0;                   // clew pin above the foot line
  float f_BackOfMastToTrackStart = 0;      // stored only
  float f_HalyardShacklePinDiameter = 0;   // stored only
  float f_HalyardShackleThroatWidth = 0;   // stored only
  float f_ReefBlockAftReef1 = 0;           // stored only
  float f_ReefBlockAftReef2 = 0;           // stored only
  float f_ReefBlockAftReef3 = 0;           // stored only
  std::string f_LuffHardwareType;          // stored only
  float f_LuffHardwareWidth = 0;           // stored only
  float f_LuffHardwareThroat = 0;          // stored only
  float f_LuffHardwareRopeDiameter = 0;    // stored only
  std::string f_FootHardwareType;          // stored only
  float f_FootHardwareWidth = 0;           // stored only
  float f_FootHardwareThroat = 0;          // stored only
  float f_FootHardwareRopeDiameter = 0;    // stored only
  float f_Dist_PtoTopMast = 0;             // halyard block to masthead, along the mast
  float f_marge_Ecoute = 0.1f;             // the clew this far from the boom end toward the tack
  float f_marge_Drisse = 0.1f;             // the head corner this far below the halyard block
  float f_bome90deg = 0;                   // a whole number; stored only
  float f_incidence = 0;                   // boom angle about the luff
  float f_SlidesOffset = 0;                // luff slides aft of the aft mast line
  float f_TackVertOffset = 0;              // tack offset up the luff
  float f_longueur_corne = 0.15f;          // gaff length, head to peak
  float f_angle_corne = 0;                 // gaff angle in the sail plane
  float f_twist_corne = 0;                 // gaff twist about the luff; also turns the slid head
  int32_t f_SlidesOffsetMode = 0;          // 1: the slid tack and head turn with the boom
  int32_t f_NbLattes = 0;                  // stored only
  int32_t f_ModeCalculCorne = 1;           // gaff-angle convention: 1 current, 0 older
  float f_LuffBackStayEval_LuffPercent = 0;      // luff point, fraction of the aft mast line
  float f_LuffBackStayEval_BackstayPercent = 0;  // backstay point, fraction from its base

  t_ptri_gV4();
  t_ptri_gV4(const t_ptri_gV4& p_source) = default;
  // The base block, then the 75 fields in their order (reals in the stream's width,
  // texts, 4-byte integers, one-byte Booleans). A stream cut short raises EReadError.
  t_ptri_gV4(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Every field.
  void TransfererFrom(const t_ptri_gV4& p_source);
  // The 75 values of the description line, in their own order. No "name=" is dropped;
  // missing reals read 0 (the overrides −1), integers 0 (the slides mode 1), Booleans
  // are true only for "1", texts are upper-cased.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  // Angles in degrees; a "," (or ";", tab, line break) inside a text is written "_".
  std::string GetLigneDescription() const;
};

class t_tri_gv4 : public t_triangulationDe<t_tri_gv4, t_ptri_gV4> {
public:
  // The boom angle is also the foot angle until the next placement.
  static constexpr t_genreTriangulation kGenre{TRIGV4, "Mainsail geometry", 112,
                                                t_angleBordure::DansBloc};

  // ---- Results of the computation, local frame (2D points in the sail plane)
  t_vect2 f_basePotence{};           // masthead on the aft mast line
  t_vect2 f_extPotence{};            // backstay point at the masthead
  t_vect2 f_basePataras2d{};         // backstay base (the base's 3D one is filled from it)
  t_vect2 f_LuffPt{};                // luff end of the clearance measurement
  t_vect2 f_BackPt{};                // backstay end of the clearance measurement
  t_vect2 f_PMark_BottomAft{};
  t_vect2 f_PMark_BottomFwd{};
  t_vect2 f_PMark_TopAft{};
  t_vect2 f_PMark_TopFwd{};
  t_vect2 f_overridePMark_TopAft{};
  t_vect2 f_overridePMark_TopFwd{};
  t_vect2 f_MastHead_Fwd{};
  t_vect2 f_TackPin{};
  t_vect2 f_ReefHook{};
  t_vect3 f_extBomeTop3D{};          // boom end, on the foot line
  t_vect3 f_extBomeBottom3D{};
  t_vect3 f_EMarkTop3D{};
  t_vect3 f_EMarkBottom3D{};
  t_vect3 f_overrideEMarkTop3D{};
  t_vect3 f_overrideEMarkBottom3D{};
  t_vect3 f_StartBomeBottom3d{};     // boom start, at the tack
  t_vect3 f_AncrageAmure{};          // tack before the slide and tack offsets
  t_vect3 f_DrisseAvOffset{};        // head corner before the slide offset
  t_vect3 f_AmureAvantSlideOffset{}; // tack moved up by the tack offset only
  t_vect3 f_PosChariotEcouteSurBome{};  // sheet-car point on the boom
  std::unique_ptr<t_polygone_2d> f_polyEstimatedMastAft;  // 101 points, tack to halyard block
  std::unique_ptr<t_polygone_2d> f_polyEstimatedMastFwd;  // the aft line moved forward
  std::unique_ptr<t_polygone_3d> f_polyEstimatedMastAft3DWithSlideOffset;  // moved aft

  // A default block.
  t_tri_gv4() : t_tri_gv4(nullptr) {}
  explicit t_tri_gv4(std::unique_ptr<t_ptri_gV4> p_ptri_gV4);
  ~t_tri_gv4() override;

  t_ptri_gV4& pTriGV4() { return Bloc(); }
  const t_ptri_gV4& pTriGV4() const { return Bloc(); }
  const t_polygone_2d& polyEstimatedMastAft() const { return *f_polyEstimatedMastAft; }
  const t_polygone_2d& polyEstimatedMastFwd() const { return *f_polyEstimatedMastFwd; }
  const t_polygone_3d& polyEstimatedMastAft3DWithSlideOffset() const {
    return *f_polyEstimatedMastAft3DWithSlideOffset;
  }

  // Indexed properties, 1 to 60 and 107 to 120, each typed as its field. A reader
  // given an index it does not publish answers 0 or false (the text reader leaves its
  // text alone); the writers store nothing then but always invalidate.
  float GetByIndex(int32_t p_index) const;
  void SetByIndex(int32_t p_index, float p_value);
  int32_t GetIntByIndex(int32_t p_index) const;
  void SetIntByIndex(int32_t p_index, int32_t p_value);
  bool GetBoolByIndex(int32_t p_index) const;
  void SetBoolByIndex(int32_t p_index, bool p_value);
  void GetTexteByIndex(int32_t p_index, std::string& pv_texte) const;
  void SetTexteByIndex(int32_t p_index, const std::string& p_value);
  // The published name of an index ("" for none).
  static std::string NomPropriete(int32_t p_index);

  // ---- Read-only results, computed first when stale
  float DistLuffBackStay();
  t_vect3 AmureAvSlidesOffset() { return Calcule(f_AncrageAmure); }
  t_vect3 DrisseAvSlidesOffset() { return Calcule(f_DrisseAvOffset); }

  // ---- Sail geometry operations
  // Also refreshes the base's mast bend, backstay base and frame on every call, even
  // when nothing is stale.
  void calculer_triangulation() override;
  // Never on a support.
  bool PositionnerSurSupport() override;

  // Never turned about the luff: the boom angle acts through the computation.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  // Nodes 0-34 then the aft and forward mast lines, stored as computed; each line
  // gets its colour (element, contrast or full) in the per-line colour list.
  void ConstruireMaillage() override;

protected:
  // The peak from the tack, head and clew in the block's gaff convention.
  virtual t_vect3 PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                              const t_vect3& p_ecoute);

private:
  // The marks, boom and mast lines are drawn and handed on as well.
  void ViderResultats() override;
  bool ResultatsFinis() const override;
  // The rig points and corners of sides that make a triangle; faults pass through.
  void CalculerPoints(t_vect3& pv_tack, t_vect3& pv_head, t_vect3& pv_clew, t_vect3& pv_peak,
                      t_vect3& pv_AT, t_vect3& pv_AH, t_vect3& pv_AC);
  void RafraichirDonneesMat();

private:
  friend t_triangulationDe;
  // Scaling: the sail and rig lengths; the mast width, rake and hardware dimensions stay.
  void MettreLongueursAEchelle(float p_facteur);
  // The three mast lines are owned from the start.
  void PreparerInit();
  void CompleterInit() { f_angleBo = pTriGV4().f_incidence; }
  // The results and copies of the three mast lines; the copy recomputes on first use.
  void CopierPropre(const t_tri_gv4* p_source);

};
