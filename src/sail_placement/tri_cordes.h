#pragma once
// The chord geometry: places a sail from its three chords (luff, leech, foot), a head
// edge (gaff) given by its length, angle and twist, and margins that set where each
// corner is made fast. Every sail of a boat owns one, fitted to the sail's own corner
// triangle with Adapte; a rig may also declare one standing on a support element, as a
// mainsail behind the mast or a genoa in front of it.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

// The measures both chord geometries hold: chords, gaff, margins, sheet and support.
class t_ptri_mesuresCordes : public t_pElt {
public:
  float f_longueur_corne = 0.01f;  // gaff length, head to peak
  float f_angle_corne = 0;         // gaff angle in the sail plane, radians
  float f_twist_corne = 0;         // gaff twist about the luff, radians
  float f_Gu = 10;                 // luff chord, tack to head
  float f_Ch = 9.5f;               // leech chord, head to clew
  float f_Bo = 3.4f;               // foot chord, tack to clew
  float f_marge_Amure = 0;         // tack anchorage this far below the tack, along the luff
  float f_marge_Drisse = 0;        // head anchorage this far above the head, along the luff
  float f_marge_Ecoute = 0;        // clew anchorage this far beyond the clew, along the sheet
  float f_dirEcoute = 0;           // the sheet leads from this fraction of the luff chord
  float f_twistEcoute = 0;         // chord geometry: stored only; asymmetric: the clew's swing
  float f_incidence = 0;           // foot angle: the turn of the placed sail about its luff
  std::string f_RefSupport;        // the support element stood on; empty for none
  std::string f_RefTypeVoile;      // "MAINSAIL" or "GENOA" on a support
  int32_t f_ModeCalculCorne = 1;   // gaff-angle convention: 1 current, 0 older

  // "description=(...)" with the fifteen values, as the DES block writes it.
  std::string GetLigneDescription() const;
  // The gaff, chords and margins times p_facteur; the block's position too when asked.
  void MettreMesuresAEchelle(float p_facteur, bool p_avecPosition);
  // The invalid-input notice: p_titre, then the measures in three groups on three lines
  // (chords, margins and sheet, gaff).
  std::string MessageErreur(const char* p_titre) const;

protected:
  t_ptri_mesuresCordes() = default;
  t_ptri_mesuresCordes(const t_ptri_mesuresCordes& p_source) = default;
  // The base block, twelve reals, the two references and the mode (Int32). A stream cut
  // short raises EReadError.
  t_ptri_mesuresCordes(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireMesures(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // The fifteen values of the description line, angles in degrees; missing reals give 0,
  // a missing mode 0; both texts upper-cased.
  void LireDescriptionMesures(std::string& p_ligne);
};

class t_ptri_cordes : public t_ptri_mesuresCordes {
public:
  bool f_Symmetrique = false;      // the head edge is centred over the foot

  t_ptri_cordes();
  t_ptri_cordes(const t_ptri_cordes& p_source) = default;
  // The shared measures, then the symmetry byte.
  t_ptri_cordes(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  std::unique_ptr<t_pElt> get_copy() const override;
  // The shared description; never symmetric.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
};

// What both chord geometries do the same way over their shared measures: the support they
// name, the scaling of the measures, the foot angle from the block and the peak in the
// current gaff convention.
template <class TSelf, class TParams>
class t_triangulationCordesDe : public t_triangulationDe<TSelf, TParams> {
protected:
  using t_triangulationDe<TSelf, TParams>::t_triangulationDe;

  std::string* RefSupport() override { return &this->Bloc().f_RefSupport; }
  // The peak from the tack, head and clew in the current gaff convention.
  virtual t_vect3 PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                              const t_vect3& p_ecoute) {
    return this->CorneDuBloc(p_amure, p_drisse, p_ecoute, 1);
  }
  // Scaling: the chords, margins and gaff length (not the sheet ratio nor the angles).
  void MettreLongueursAEchelle(float p_facteur) {
    this->Bloc().MettreMesuresAEchelle(p_facteur, /*p_avecPosition=*/false);
  }
  void CompleterInit() { this->f_angleBo = this->Bloc().f_incidence; }
};

class t_tri_Cordes : public t_triangulationCordesDe<t_tri_Cordes, t_ptri_cordes> {
public:
  // The parameters by index: 1 CordeGu, 2 CordeCh, 3 CordeBo, 4 Longueur_corne,
  // 5 Angle_corne, 6 Twist_corne, 7 Incidence.
  static std::span<const t_champIndexe<t_ptri_cordes>> Champs();
  static constexpr t_genreTriangulation kGenre{TRICORDES, "Chord geometry", 6,
                                                t_angleBordure::DansBloc};

  // A default block.
  t_tri_Cordes() : t_tri_Cordes(nullptr) {}
  explicit t_tri_Cordes(std::unique_ptr<t_ptri_cordes> p_ptri_cordes);
  ~t_tri_Cordes() override;

  t_ptri_cordes& pTriCordes() { return Bloc(); }
  const t_ptri_cordes& pTriCordes() const { return Bloc(); }

  // Fits the chords, gaff length, angle and twist to a corner triangle; zero foot angle.
  // Margins, sheet, references, mode and symmetry stay.
  void Adapte(const t_triangle& p_triangle);
  // The seven values into the chords, gaff and foot angle, then invalider3D.
  void SetParams(float p_cordeGu, float p_cordeCh, float p_cordeBo, float p_longCorne,
                 float p_angleCorne, float p_TwistCorne, float p_angleBordure);
  float CordeGu() const { return GetByIndex(1); }
  float CordeCh() const { return GetByIndex(2); }
  float CordeBo() const { return GetByIndex(3); }
  float Longueur_corne() const { return GetByIndex(4); }
  float Angle_corne() const { return GetByIndex(5); }
  float Twist_corne() const { return GetByIndex(6); }
  float Incidence() const { return GetByIndex(7); }

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  bool PositionnerSurSupport() override;
  // Exact keys "LONGUEUR_CORNE", "ANGLE_CORNE", "TWIST_CORNE", "GU", "CH", "BO",
  // "INCIDENCE"; modifParam only stores, the caller invalidates.
  float valeurParam(const std::string& p_param) override;
  void modifParam(const std::string& p_param, float p_val) override;

  // The foot angle from the block first.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // The outline clew-peak-head-tack-clew and the three corner-to-anchorage segments,
  // placed by the element's matrix, and the seven anchorages when valid.
  void ConstruireMaillage() override;

private:
  friend t_triangulationDe;
  void PreparerInit() {}
  void CopierPropre(const t_tri_Cordes* /*p_source*/) {}

};
