#pragma once
// The mainsail geometry: places a mainsail on its mast from the luff P, the foot E and
// the leech, with mast rake, masthead crane, backstay base, head and clew margins, boom
// angle, the aft offset of the luff slides and an estimated mast bend. Besides the
// corners it keeps the masthead crane, the backstay, the luff-to-backstay clearance and
// a 101-point mast curve, and it can stand on a support's aft mast line.
//
// Sail plane: y up the unraked mast, the clew and the backstay at negative x.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/champs_bloc.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_polygone_2d;

class t_ptri_gV3 : public t_pEltChamps<t_ptri_gV3> {
public:
  float f_longueur_corne = 0.15f;  // gaff length, head to peak
  float f_angle_corne = 0;         // gaff angle in the sail plane, radians
  float f_twist_corne = 0;         // gaff twist about the luff; also turns the slid head
  float f_P = 10;                  // luff length, tack to head along the mast
  float f_E = 3.8f;                // foot length, tack to clew
  float f_Dist_Amu_Pata = 4.3f;    // tack to backstay base, horizontally aft
  float f_Dist_PtoTopMast = 0;     // P mark to masthead, along the mast
  float f_Long_potence = 0.15f;    // masthead crane, aft and square to the mast
  float f_haut_potence = 0;        // stored only
  float f_long_chute = 10.7f;      // leech length, head to clew
  float f_marge_Ecoute = 0.1f;     // the clew this far from the boom end toward the tack
  float f_marge_Drisse = 0.1f;     // the head corner this far below the P mark
  float f_quete = 0;               // mast rake, radians
  float f_bome90deg = 0;           // a whole number; stored only
  float f_incidence = 0;           // boom angle: the clew turns by it about the luff
  float f_SlidesOffset = 0;        // aft offset of the luff slides from the mast line
  float f_TackVertOffset = 0;      // tack offset up the luff
  int32_t f_SlidesOffsetMode = 0;  // 1: the slid tack and head turn with the boom
  int32_t f_NbLattes = 0;          // stored only
  std::string f_RefSupport;        // the support element stood on; empty for none
  int32_t f_ModeCalculCorne = 1;   // gaff-angle convention: 1 current, 0 older
  float f_LuffBackStayEval_LuffPercent = 0;      // luff point, fraction of the mast curve
  float f_LuffBackStayEval_BackstayPercent = 0;  // backstay point, fraction from its base
  float f_EstimatedMastBend = 0;                 // greatest depth of the mast curve
  float f_EstimatedMastBendPosRelative = 0.5f;   // its relative position up the luff

  t_ptri_gV3();
  t_ptri_gV3(const t_ptri_gV3& p_source) = default;
  // The base block, 17 reals, two Int32, the support name, the mode (Int32), 4 reals.
  // A stream cut short raises EReadError.
  t_ptri_gV3(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record's fields in stream order, after the base block.
  static std::span<const champs_flux::Membre<t_ptri_gV3>> ChampsFlux();

  // The 25 values of the description line; ChampsDES gives their order. Reals may
  // come as "name=value"; missing ones read 0, the bend position 0.5; the two integers
  // of the gaff and battens 0, the slides mode 1.
  static std::span<const champs_des::Champ<t_ptri_gV3>> ChampsDES();
};

class t_tri_gv3 : public t_triangulationDe<t_tri_gv3, t_ptri_gV3> {
public:
  // The parameters by index: 1 P, 2 E, 3 Dist_Amu_Pata, 4 Long_potence, 5 haut_potence,
  // 6 long_chute, 7 marge_Ecoute, 8 marge_Drisse, 9 quete, 10 Longueur_corne,
  // 11 Angle_corne, 12 Twist_corne, 13 Bome90deg, 14 incidence,
  // 15 LuffBackStayEval_LuffPercent, 16 LuffBackStayEval_BackstayPercent,
  // 17 Dist_PtoTopMast, 18 SlidesOffset, 19 TackVertOffset, 20 SlidesOffsetMode (stored
  // rounded, halves to even), 21 EstimatedMastBend, 22 EstimatedMastBendPosRelative.
  static std::span<const t_champIndexe<t_ptri_gV3>> Champs();
  // The boom angle is also the foot angle until the next placement.
  static constexpr t_genreTriangulation kGenre{TRIGV3, "Mainsail geometry", 12,
                                                t_angleBordure::DansBloc};

  // ---- Results of the computation, local frame
  t_vect2 f_basePotence{};    // masthead, on the mast line
  t_vect2 f_extPotence{};     // crane end, where the backstay is made fast
  t_vect2 f_basePataras2d{};  // backstay base on deck
  t_vect2 f_LuffPt{};         // luff end of the clearance measurement
  t_vect2 f_BackPt{};         // backstay end of the clearance measurement
  t_vect2 f_PMark{};          // the head moved 0.02 aft
  t_vect3 f_extBome3D{};      // boom end: the clew before its margin
  t_vect3 f_AmureAvOffset{};  // tack before the slide and tack offsets
  t_vect3 f_DrisseAvOffset{}; // head corner before the slide offset
  std::unique_ptr<t_polygone_2d> f_polyEstimatedMast;  // 101 points, tack to head

  // A default block.
  t_tri_gv3() : t_tri_gv3(nullptr) {}
  explicit t_tri_gv3(std::unique_ptr<t_ptri_gV3> p_ptri_gV3);
  ~t_tri_gv3() override;

  t_ptri_gV3& pTriGV3() { return Bloc(); }
  const t_ptri_gV3& pTriGV3() const { return Bloc(); }
  const t_polygone_2d& polyEstimatedMast() const { return *f_polyEstimatedMast; }

  int32_t SlidesOffsetMode() const { return pTriGV3().f_SlidesOffsetMode; }
  void SetSlidesOffsetMode(int32_t p_value);

  // ---- Read-only results, computed first when stale
  // The clearance from the luff point to the backstay point.
  float DistLuffBackStay();
  // The mast curve's chord × the relative position of its depth.
  float PosMaxCamberMast();
  t_vect3 AmureAvSlidesOffset() { return Calcule(f_AmureAvOffset); }
  t_vect3 DrisseAvSlidesOffset() { return Calcule(f_DrisseAvOffset); }

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  // Stands the tack anchorage on the support's aft mast line at the developed height
  // BAS and turns the luff onto that line.
  bool PositionnerSurSupport() override;

  // Never turned about the luff: the boom angle acts through the computation. Globally
  // positioned only on a support.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // Nodes 0-17 (corners, crane, backstay, marks) then the mast curve; placed by the
  // element's matrix only on a support. The six anchorages are the computed points.
  void ConstruireMaillage() override;

protected:
  // The support, listed by name as the one dependency (even when empty).
  std::string* RefSupport() override { return &pTriGV3().f_RefSupport; }
  // The peak from the tack, head and clew in the block's gaff convention.
  virtual t_vect3 PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                              const t_vect3& p_ecoute);

private:
  // The crane, backstay and mast curve are published and drawn as well.
  void ViderResultats() override;
  bool ResultatsFinis() const override;

private:
  friend t_triangulationDe;
  // Scaling: the lengths (not the bend depth nor the ratios).
  void MettreLongueursAEchelle(float p_facteur);
  // The estimated mast line is owned from the start.
  void PreparerInit();
  void CompleterInit() { f_angleBo = pTriGV3().f_incidence; }
  // The stored results and the estimated mast line of a source of the same kind.
  void CopierPropre(const t_tri_gv3* p_source);

};
