#pragma once
// The windsurf sail geometry: the tack at the mast foot, the head up the mast chord,
// the clew at the wishbone end and a wishbone point on the mast at the clew's height,
// published as "WishPt". It never stands on a support.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/champs_bloc.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_ptri_windsurf : public t_pEltChamps<t_ptri_windsurf> {
public:
  float f_longueur_corne = 0.7f;       // head-edge length, head to peak
  float f_angle_corne;                 // head-edge angle in the sail plane, radians (-16°)
  float f_twist_corne;                 // head-edge twist about the luff, radians (20°)
  float f_MastChordLength = 4.55f;     // tack to head, straight up
  float f_ClewToMastChord = 1.75f;     // the clew this far aft of the mast chord
  float f_ClewHeightOnMastChord = 1.5f;  // the clew and wishbone point this high
  float f_incidence = 0;               // foot angle; stored, it turns nothing
  int32_t f_ModeCalculCorne = 1;       // head-edge convention: 1 current, 0 older

  t_ptri_windsurf();
  t_ptri_windsurf(const t_ptri_windsurf& p_source) = default;
  // The base block, seven reals and the mode (Int32). A stream cut short raises
  // EReadError.
  t_ptri_windsurf(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record's fields in stream order, after the base block.
  static std::span<const champs_flux::Membre<t_ptri_windsurf>> ChampsFlux();

  // The eight values in stream order, angles in degrees, each may come as "name=value";
  // missing ones read 0.
  static std::span<const champs_des::Champ<t_ptri_windsurf>> ChampsDES();
};

class t_tri_windsurf : public t_triangulationDe<t_tri_windsurf, t_ptri_windsurf> {
public:
  // The parameters by index: 1 Longueur_corne, 2 Angle_corne, 3 Twist_corne,
  // 4 MastChordLength, 5 ClewToMastChord, 6 ClewHeightOnMastChord, 7 incidence.
  static std::span<const t_champIndexe<t_ptri_windsurf>> Champs();
  // UpdateAngleTetiere sets the head-edge angle, not its twist.
  static constexpr t_genreTriangulation kGenre{TRIWINDSURF, "Windsurf geometry", 2,
                                                t_angleBordure::Ignore};

  t_vect3 f_WishPt{};  // wishbone point on the mast chord, local frame

  // A default block.
  t_tri_windsurf() : t_tri_windsurf(nullptr) {}
  explicit t_tri_windsurf(std::unique_ptr<t_ptri_windsurf> p_ptri_windsurf);
  ~t_tri_windsurf() override;

  t_ptri_windsurf& pTriWindsurf() { return Bloc(); }
  const t_ptri_windsurf& pTriWindsurf() const { return Bloc(); }

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  // Never on a support.
  bool PositionnerSurSupport() override;

  // The foot angle turns nothing: it is 0 before the generic placement.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // Thirteen nodes (corners, wishbone point and their marks) and nine lines, stored as
  // computed; the five anchorages when valid.
  void ConstruireMaillage() override;

protected:
  // The peak from the tack, head and clew in the block's convention.
  virtual t_vect3 PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                              const t_vect3& p_ecoute);

private:
  friend t_triangulationDe;
  // The wishbone point is published as well.
  bool ResultatsFinis() const override;
  void ViderResultats() override { f_WishPt = {0, 0, 0}; }
  // Scaling: the lengths.
  void MettreLongueursAEchelle(float p_facteur);
  void CompleterInit() { f_angleBo = pTriWindsurf().f_incidence; }
  void CopierPropre(const t_tri_windsurf* p_source) {
    if (p_source != nullptr) f_WishPt = p_source->f_WishPt;
    f_positionnementGlobal = false;
  }

};
