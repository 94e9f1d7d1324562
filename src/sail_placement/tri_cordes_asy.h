#pragma once
// The asymmetric chord geometry: a headsail or asymmetric sail placed from chords
// measured between its anchorages (tack, head and clew anchorage), the corners pulled
// in from them by their margins and the clew swung by a sheet twist. May stand on a
// support element, as the chord geometry does.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

// The chord geometry's measures read between anchorages: f_Gu, f_Ch, f_Bo run anchorage to
// anchorage, the margins pull the corners in from them, the sheet point is a fraction of
// the tack-to-head distance and f_twistEcoute swings the clew about the luff.
class t_ptri_cordesAsy : public t_ptri_mesuresCordes {
public:
  t_ptri_cordesAsy();
  t_ptri_cordesAsy(const t_ptri_cordesAsy& p_source) = default;
  // The shared measures; no symmetry byte.
  t_ptri_cordesAsy(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  std::unique_ptr<t_pElt> get_copy() const override;
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
};

class t_tri_CordesAsy : public t_triangulationCordesDe<t_tri_CordesAsy, t_ptri_cordesAsy> {
public:
  // The parameters by index: 1 CordeGu, 2 CordeCh, 3 CordeBo, 7 Incidence (read only);
  // 4 Longueur_corne, 5 Angle_corne, 6 Twist_corne, 8 Marge_Amure, 9 Marge_Drisse,
  // 10 Marge_Ecoute, 11 DirEcoute, 12 TwistEcoute.
  static std::span<const t_champIndexe<t_ptri_cordesAsy>> Champs();
  static constexpr t_genreTriangulation kGenre{TRICORDESASY, "AsyChord geometry", 6,
                                                t_angleBordure::DansBloc};

  t_tri_CordesAsy() : t_tri_CordesAsy(nullptr) {}
  explicit t_tri_CordesAsy(std::unique_ptr<t_ptri_cordesAsy> p_ptri_cordesAsy);
  ~t_tri_CordesAsy() override;

  t_ptri_cordesAsy& pTriCordesAsy() { return Bloc(); }
  const t_ptri_cordesAsy& pTriCordesAsy() const { return Bloc(); }

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  bool PositionnerSurSupport() override;

  // Foot angle and global placement (a named support) from the block first.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // The chord geometry's figure, placed by the element's matrix only on a support, and
  // the four common anchorages when valid.
  void ConstruireMaillage() override;

private:
  friend t_triangulationDe;
  void CopierPropre(const t_tri_CordesAsy* p_source) { GarderPositionnementDe(p_source); }

};
