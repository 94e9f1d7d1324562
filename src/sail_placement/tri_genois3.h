#pragma once
// Genoa geometry, kind 3: a headsail on a forestay placed from the measures a sailmaker
// takes on the boat (stay, halyard swivel, the two ends of the genoa track, margins,
// clew height, LP and sheeting point). Works in the centre plane with the stay anchorage
// at the origin; it may stand on a support element, the stay turned onto the support's
// front mast line.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/champs_bloc.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_ptri_genois3 : public t_pEltChamps<t_ptri_genois3> {
public:
  float f_longueur_corne = 0.02f;               // gaff length
  float f_angle_corne = 0;                      // gaff angle, radians
  float f_twist_corne = 0;                      // gaff twist, radians
  float f_Amure_RailAvant = 3.3f;               // stay anchorage to the front end of the track
  float f_Amure_RailArriere = 4.25f;            // stay anchorage to the aft end of the track
  float f_EmerillonDrisse_RailAvant = 7.2f;     // halyard swivel to the front end
  float f_EmerillonDrisse_RailArriere = 7.42f;  // halyard swivel to the aft end
  float f_longueur_etais = 7.4f;                // stay anchorage to halyard swivel
  float f_marge_Amure = 0.1f;                   // tack this far up the stay from the anchorage
  float f_marge_Drisse = 0.1f;                  // head this far below the swivel
  float f_CapelageToEmerillon = 0;              // swivel to hounds, up the stay
  float f_hauteur_ecoute = 0.25f;               // clew height above the track line
  float f_Lp = 3.43f;                           // distance of the clew from the stay line
  float f_Amure_BasHaubans = 2.1f;              // stay anchorage to the lower-shroud chainplates
  float f_AngleTire = 0.4f;                     // sheeting point on the luff, fraction
  float f_incidence = 0;                        // foot angle, radians
  std::string f_RefSupport;                     // the support element stood on; empty for none
  // 0: the sheeting fraction is of the whole stay; otherwise of the luff between the margins.
  int32_t f_angleTireMode = 1;
  int32_t f_ModeCalculCorne = 1;  // 0: gaff values of the old convention, converted once

  t_ptri_genois3();
  t_ptri_genois3(const t_ptri_genois3& p_source) = default;
  // The base block, sixteen reals, the support name, the two modes (Int32). A stream
  // cut short raises EReadError.
  t_ptri_genois3(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record's fields in stream order, after the base block.
  static std::span<const champs_flux::Membre<t_ptri_genois3>> ChampsFlux();

  // The nineteen values of the description line; a missing sheeting per cent reads 40,
  // other missing reals 0 and missing modes 0.
  // "description=(...)": angles in degrees, the sheeting fraction in per cent.
  static std::span<const champs_des::Champ<t_ptri_genois3>> ChampsDES();
};

class t_tri_genois3 : public t_triangulationDe<t_tri_genois3, t_ptri_genois3> {
public:
  // The parameters by index, the enumeration below; kAngleTireMode is the integer one.
  static std::span<const t_champIndexe<t_ptri_genois3>> Champs();

  // Indices of the parameter properties.
  enum : int32_t {
    kAmure_RailAvant = 1,
    kAmure_RailArriere,
    kEmerillonDrisse_RailAvant,
    kEmerillonDrisse_RailArriere,
    kLongueur_etais,
    kLp,
    kHauteur_ecoute,
    kMarge_amure,
    kMarge_drisse,
    kAmure_BasHaubans,
    kLongueur_corne,
    kAngle_corne,
    kTwist_corne,
    kIncidence,
    kAngleTire,
    kAngleTireMode,
    kCapelageToEmerillon
  };
  static constexpr t_genreTriangulation kGenre{TRIGE3, "Genoa geometry", kTwist_corne,
                                                t_angleBordure::DansBloc};

  // A default block.
  t_tri_genois3() : t_tri_genois3(nullptr) {}
  explicit t_tri_genois3(std::unique_ptr<t_ptri_genois3> p_ptri_genois3);
  ~t_tri_genois3() override;

  // ---- Fields, in the centre plane
  t_vect2 f_rail_avant{};        // front end of the genoa track
  t_vect2 f_rail_arriere{};      // aft end of the track
  t_vect2 f_EmerillonDrisse{};   // halyard swivel on the stay
  t_vect2 f_AncEtai{};           // stay anchorage (the origin)
  t_vect2 f_cadenes{};           // lower-shroud chainplates on the deck line
  t_vect2 f_posClewSurRail{};    // sheet car on the track line
  t_vect2 f_clewDirSurLuff{};    // sheeting point on the luff
  float f_AnglChRar = 0;         // degrees, leech to the line from the aft track end to the clew
  float f_AnglChRav = 0;         // the same from the front end
  float f_PosEcouteSurRail = 0;  // car along the track: 0 front end, 1 aft end

  t_ptri_genois3& pTriGenois3() { return Bloc(); }
  const t_ptri_genois3& pTriGenois3() const { return Bloc(); }

  int32_t GetIntByIndex(int32_t p_index) const;
  void SetIntByIndex(int32_t p_index, int32_t p_value);
  float Amure_RailAvant() const { return GetByIndex(kAmure_RailAvant); }
  void SetAmure_RailAvant(float v) { SetByIndex(kAmure_RailAvant, v); }
  float Amure_RailArriere() const { return GetByIndex(kAmure_RailArriere); }
  void SetAmure_RailArriere(float v) { SetByIndex(kAmure_RailArriere, v); }
  float EmerillonDrisse_RailAvant() const { return GetByIndex(kEmerillonDrisse_RailAvant); }
  void SetEmerillonDrisse_RailAvant(float v) { SetByIndex(kEmerillonDrisse_RailAvant, v); }
  float EmerillonDrisse_RailArriere() const { return GetByIndex(kEmerillonDrisse_RailArriere); }
  void SetEmerillonDrisse_RailArriere(float v) { SetByIndex(kEmerillonDrisse_RailArriere, v); }
  float longueur_etais() const { return GetByIndex(kLongueur_etais); }
  void Setlongueur_etais(float v) { SetByIndex(kLongueur_etais, v); }
  float Lp() const { return GetByIndex(kLp); }
  void SetLp(float v) { SetByIndex(kLp, v); }
  float hauteur_ecoute() const { return GetByIndex(kHauteur_ecoute); }
  void Sethauteur_ecoute(float v) { SetByIndex(kHauteur_ecoute, v); }
  float Marge_amure() const { return GetByIndex(kMarge_amure); }
  void SetMarge_amure(float v) { SetByIndex(kMarge_amure, v); }
  float Marge_drisse() const { return GetByIndex(kMarge_drisse); }
  void SetMarge_drisse(float v) { SetByIndex(kMarge_drisse, v); }
  float Amure_BasHaubans() const { return GetByIndex(kAmure_BasHaubans); }
  void SetAmure_BasHaubans(float v) { SetByIndex(kAmure_BasHaubans, v); }
  float Longueur_corne() const { return GetByIndex(kLongueur_corne); }
  void SetLongueur_corne(float v) { SetByIndex(kLongueur_corne, v); }
  float Angle_corne() const { return GetByIndex(kAngle_corne); }
  void SetAngle_corne(float v) { SetByIndex(kAngle_corne, v); }
  float Twist_corne() const { return GetByIndex(kTwist_corne); }
  void SetTwist_corne(float v) { SetByIndex(kTwist_corne, v); }
  float incidence() const { return GetByIndex(kIncidence); }
  void Setincidence(float v) { SetByIndex(kIncidence, v); }
  float AngleTire() const { return GetByIndex(kAngleTire); }
  void SetAngleTire(float v) { SetByIndex(kAngleTire, v); }
  int32_t angleTireMode() const { return GetIntByIndex(kAngleTireMode); }
  void SetangleTireMode(int32_t v) { SetIntByIndex(kAngleTireMode, v); }
  float CapelageToEmerillon() const { return GetByIndex(kCapelageToEmerillon); }
  void SetCapelageToEmerillon(float v) { SetByIndex(kCapelageToEmerillon, v); }

  // ---- Computed values, the geometry computed first when stale
  t_vect2 rail_avant() { return Calcule(f_rail_avant); }
  t_vect2 rail_arriere() { return Calcule(f_rail_arriere); }
  t_vect2 EmerillonDrisse() { return Calcule(f_EmerillonDrisse); }
  t_vect2 AncEtai() { return Calcule(f_AncEtai); }
  float AngleChRav() { return Calcule(f_AnglChRav); }
  float AngleChRar() { return Calcule(f_AnglChRar); }
  float PosEcouteSurRail() { return Calcule(f_PosEcouteSurRail); }

  // ---- Sail geometry operations, overrides
  void calculer_triangulation() override;
  // On the support named by f_RefSupport: the stay turned about its anchorage until the
  // hounds reach the support's front mast line.
  bool PositionnerSurSupport() override;

  // The foot angle from the block, and global positioning exactly while a support is named.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // The sail, stay, track, sheet, chainplates and hounds as a wire figure, placed by the
  // element's matrix while on a support, and the ten anchorages when valid.
  void ConstruireMaillage() override;

private:
  friend t_triangulationDe;
  // Scaling: the gaff length and the eleven lengths (not the angles, the fraction nor the
  // modes).
  void MettreLongueursAEchelle(float p_facteur);
  void CompleterInit() { f_angleBo = pTriGenois3().f_incidence; }
  void CopierPropre(const t_tri_genois3* p_source) { GarderPositionnementDe(p_source); }

protected:
  std::string* RefSupport() override { return &pTriGenois3().f_RefSupport; }
};
