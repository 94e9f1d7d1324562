#pragma once
// Genoa geometry, kind 4: a headsail placed from the rig's fore-triangle (I, J, rake,
// sheer difference) and the sail's own measures (largest luff, luff margin, tack
// fittings, track ends from the tack or the deck and from the highest halyard point,
// clew height, LP, sheeting point, luff-tape offset). Works in the centre plane with the
// forestay's deck point at the origin; only the head leaves it, by the gaff twist.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/champs_bloc.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_ptri_genois4 : public t_pEltChamps<t_ptri_genois4> {
public:
  float f_longueur_corne = 0.02f;       // gaff length
  float f_angle_corne = 0;              // gaff angle, radians
  float f_twist_corne = 0;              // gaff twist, radians
  float f_I = 11.8f;                    // forestay's top point above the mast foot
  float f_J = 4.0f;                     // forestay's deck point to the mast foot, horizontally
  float f_SheerlineHeightDiff = 0.15f;  // how much lower the mast foot lies than the deck point
  float f_LuffMax = 12.0f;      // tack set point to the highest halyard point, along the stay
  float f_MargeLuff = 0.012f;   // fraction of the largest luff kept free
  float f_Sangle = 0.04f;       // strap at tack and head
  float f_Estrope = 0;          // tack strop
  float f_TackSet = 0.3f;       // deck point to the tack fitting, along the stay
  float f_R1 = 5.0f;            // front track end from the tack fitting (or the deck point)
  float f_R2 = 7.0f;            // aft track end, the same
  float f_D1 = 11.3f;           // front track end from the highest halyard point
  float f_D2 = 11.6f;           // aft track end, the same
  float f_HeightClewPt = 0.4f;  // clew height above the track line
  float f_LP = 5.6f;            // luff perpendicular
  float f_AngleTire = 0.4f;     // sheeting point on the luff, fraction
  float f_Quete = 0;            // mast rake, radians
  float f_LuffTapeOffset = 0;   // luff tape behind the stay line
  float f_incidence = 0;        // foot angle, radians
  std::string f_RefSupport;     // kept as a reference; nothing is placed with it
  // 0: the sheeting fraction is of the largest luff above the tack set point; otherwise of
  // the finished luff.
  int32_t f_angleTireMode = 1;
  int32_t f_refMesureTrackIsDeck = 0;  // 0: R1, R2 from the tack fitting; else from the deck point
  float f_trackExt = 0;                // track extension beyond its aft end
  int32_t f_ModeCalculCorne = 1;       // 0: gaff values of the old convention, converted once

  t_ptri_genois4();
  t_ptri_genois4(const t_ptri_genois4& p_source) = default;
  // The base block, twenty-one reals, the support name, two Int32 modes, the track
  // extension and the gaff mode. A stream cut short raises EReadError.
  t_ptri_genois4(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record's fields in stream order, after the base block.
  static std::span<const champs_flux::Membre<t_ptri_genois4>> ChampsFlux();

  // The twenty-six values of the description line; missing reals and integers read 0.
  // "description=(...)": angles in degrees, the luff margin and sheeting fraction in per cent.
  static std::span<const champs_des::Champ<t_ptri_genois4>> ChampsDES();
};

class t_tri_genois4 : public t_triangulationDe<t_tri_genois4, t_ptri_genois4> {
public:

  // Indices of the parameter properties.
  enum : int32_t {
    kI = 1,
    kJ,
    kLuffMax,
    kMargeLuff,
    kSangle,
    kEstrope,
    kTackSet,
    kR1,
    kR2,
    kD1,
    kD2,
    kHeightClewPt,
    kLP,
    kAngleTire,
    kQuete,
    kLongueur_corne,
    kAngle_corne,
    kTwist_corne,
    kIncidence,
    kSheerlineHeightDiff,
    kRefMesureTrackIsDeck,
    kTrackExt,
    kAngleTireMode,
    kLuffTapeOffset
  };
  static constexpr t_genreTriangulation kGenre{TRIGE4, "Genoa geometry", kTwist_corne,
                                                t_angleBordure::DansBloc};

  // A default block.
  t_tri_genois4() : t_tri_genois4(nullptr) {}
  explicit t_tri_genois4(std::unique_ptr<t_ptri_genois4> p_ptri_genois4);
  ~t_tri_genois4() override;

  // ---- Fields, in the centre plane
  t_vect2 f_origine{};  // forestay deck point
  t_vect2 f_MastFoot{};
  t_vect2 f_MastHead{};                   // top of I
  t_vect2 f_amureBrute{};                 // tack fitting on the stay
  t_vect2 f_DrisseBrute{};                // highest halyard point
  t_vect2 f_DrisseNet{};                  // top of the luff after the margin
  t_vect2 f_posRav{};                     // front track end
  t_vect2 f_posRap{};                     // aft track end
  t_vect2 f_posClewSurRail{};             // sheet car on the track
  t_vect2 f_clewDirSurLuff{};             // sheeting point on the luff
  t_vect2 f_AmureAvantLuffTapeOffset{};   // tack on the stay line
  t_vect2 f_DrisseAvantLuffTapeOffset{};  // head on the stay line
  t_vect2 f_WaterLineBack{};              // a reference line at the mast-foot height
  t_vect2 f_WaterLineFront{};
  float f_PosEcouteSurRail = 0;  // car along the track, the extension included

  t_ptri_genois4& pTriGenois4() { return Bloc(); }
  const t_ptri_genois4& pTriGenois4() const { return Bloc(); }

  // ---- Parameter properties: the writers store and invalidate; an index outside the
  // table (or of the other type) reads 0 and stores nothing.
  static std::span<const t_champIndexe<t_ptri_genois4>> Champs();
  int32_t GetIntByIndex(int32_t p_index) const;
  void SetIntByIndex(int32_t p_index, int32_t p_value);
  float I() const { return GetByIndex(kI); }
  void SetI(float v) { SetByIndex(kI, v); }
  float J() const { return GetByIndex(kJ); }
  void SetJ(float v) { SetByIndex(kJ, v); }
  float LuffMax() const { return GetByIndex(kLuffMax); }
  void SetLuffMax(float v) { SetByIndex(kLuffMax, v); }
  float MargeLuff() const { return GetByIndex(kMargeLuff); }
  void SetMargeLuff(float v) { SetByIndex(kMargeLuff, v); }
  float Sangle() const { return GetByIndex(kSangle); }
  void SetSangle(float v) { SetByIndex(kSangle, v); }
  float Estrope() const { return GetByIndex(kEstrope); }
  void SetEstrope(float v) { SetByIndex(kEstrope, v); }
  float TackSet() const { return GetByIndex(kTackSet); }
  void SetTackSet(float v) { SetByIndex(kTackSet, v); }
  float R1() const { return GetByIndex(kR1); }
  void SetR1(float v) { SetByIndex(kR1, v); }
  float R2() const { return GetByIndex(kR2); }
  void SetR2(float v) { SetByIndex(kR2, v); }
  float D1() const { return GetByIndex(kD1); }
  void SetD1(float v) { SetByIndex(kD1, v); }
  float D2() const { return GetByIndex(kD2); }
  void SetD2(float v) { SetByIndex(kD2, v); }
  float HeightClewPt() const { return GetByIndex(kHeightClewPt); }
  void SetHeightClewPt(float v) { SetByIndex(kHeightClewPt, v); }
  float LP() const { return GetByIndex(kLP); }
  void SetLP(float v) { SetByIndex(kLP, v); }
  float AngleTire() const { return GetByIndex(kAngleTire); }
  void SetAngleTire(float v) { SetByIndex(kAngleTire, v); }
  float Quete() const { return GetByIndex(kQuete); }
  void SetQuete(float v) { SetByIndex(kQuete, v); }
  float Longueur_corne() const { return GetByIndex(kLongueur_corne); }
  void SetLongueur_corne(float v) { SetByIndex(kLongueur_corne, v); }
  float Angle_corne() const { return GetByIndex(kAngle_corne); }
  void SetAngle_corne(float v) { SetByIndex(kAngle_corne, v); }
  float Twist_corne() const { return GetByIndex(kTwist_corne); }
  void SetTwist_corne(float v) { SetByIndex(kTwist_corne, v); }
  float incidence() const { return GetByIndex(kIncidence); }
  void Setincidence(float v) { SetByIndex(kIncidence, v); }
  float SheerlineHeightDiff() const { return GetByIndex(kSheerlineHeightDiff); }
  void SetSheerlineHeightDiff(float v) { SetByIndex(kSheerlineHeightDiff, v); }
  int32_t refMesureTrackIsDeck() const { return GetIntByIndex(kRefMesureTrackIsDeck); }
  void SetrefMesureTrackIsDeck(int32_t v) { SetIntByIndex(kRefMesureTrackIsDeck, v); }
  float trackExt() const { return GetByIndex(kTrackExt); }
  void SettrackExt(float v) { SetByIndex(kTrackExt, v); }
  int32_t angleTireMode() const { return GetIntByIndex(kAngleTireMode); }
  void SetangleTireMode(int32_t v) { SetIntByIndex(kAngleTireMode, v); }
  float LuffTapeOffset() const { return GetByIndex(kLuffTapeOffset); }
  void SetLuffTapeOffset(float v) { SetByIndex(kLuffTapeOffset, v); }

  // The car along the track, the geometry computed first when stale.
  float PosEcouteSurRail() { return Calcule(f_PosEcouteSurRail); }

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  // The support name is only a reference: never placed on it.
  bool PositionnerSurSupport() override;

  // The foot angle from the block first.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // The sail, stay, mast, track, sheet and reference line in local points, and the four
  // corner anchorages when valid.
  void ConstruireMaillage() override;

protected:
  std::string* RefSupport() override { return &pTriGenois4().f_RefSupport; }

private:
  friend t_triangulationDe;
  // Scaling: the gaff length and fifteen lengths (not the margin, fraction, angles nor
  // modes).
  void MettreLongueursAEchelle(float p_facteur);
  void CompleterInit() { f_angleBo = pTriGenois4().f_incidence; }

};
