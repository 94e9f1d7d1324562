#pragma once
// The attachment geometry: places a sail on induced anchorages that other rig elements
// publish (a stem shackle, a halyard sheave, a sheet car, a gaff end), with margins,
// forestay angles, luff-slide offsets and a sheet lead. It takes the corner frame it
// finds (origin at the clew, x toward the tack) as its own placement. In symmetric mode
// (symmetric spinnakers) the clew is a second tack.

#include <cstdint>
#include <memory>
#include <string>

#include "sail_placement/triangulation_de.h"
#include "scene/param_block.h"

class t_ptri_ancrages : public t_pEltDe<t_ptri_ancrages> {
public:
  bool f_ForSymmetricalVizad = false;
  std::string f_RefEc, f_RefDr, f_RefAm, f_RefCo;  // elements of clew, head, tack, peak
  std::string f_RefInterneEc, f_RefInterneDr, f_RefInterneAm, f_RefInterneCo;  // their anchorages
  float f_longueur_corne = 0.01f;  // head edge, used without a peak anchorage
  float f_angle_corne = 0;
  float f_twist_corne = 0;
  float f_marge_Amure = 0;   // along the luff; in symmetric mode also the clew's
  float f_marge_Drisse = 0;
  float f_marge_Ecoute = 0;  // toward the sheet point
  float f_dirEcoute = 0.5f;  // sheet lead, fraction of the tack-to-head distance
  float f_twistEcoute = 0;
  float f_marge_Corne = 0;   // peak from its anchorage
  float f_angle_marge_corne = 0;
  float f_twist_marge_corne = 0;
  std::string f_RefSupport;  // carried only
  float f_incidence = 0;     // foot angle
  float f_LuffSlidesOffset = 0;
  int32_t f_LuffSlidesOffsetMode = 0;
  float f_LuffSlidesRotationAxisPos = 0;
  // Head, foot and leech slides: stored, written and read only.
  float f_HeadSlidesOffset = 0;
  int32_t f_HeadSlidesOffsetMode = 0;
  float f_HeadSlidesRotationAxisPos = 0;
  float f_FootSlidesOffset = 0;
  int32_t f_FootSlidesOffsetMode = 0;
  float f_FootSlidesRotationAxisPos = 0;
  float f_LeechSlidesOffset = 0;
  int32_t f_LeechSlidesOffsetMode = 0;
  float f_LeechSlidesRotationAxisPos = 0;
  float f_ForestayTopAngle = 0;  // head about its anchorage: in the sail plane, then about the luff
  float f_ForestayTopTwist = 0;
  float f_ForestayBottomAngle = 0;  // the same for the tack
  float f_ForestayBottomTwist = 0;

  t_ptri_ancrages();
  t_ptri_ancrages(const t_ptri_ancrages& p_source) = default;
  // The base block, then the symmetric byte, the eight texts (clew, head, tack, peak;
  // element names then anchorage names), eleven reals, the support, the foot angle,
  // the four slide triples and the four forestay angles. A stream cut short raises
  // EReadError.
  t_ptri_ancrages(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // 38 values, texts upper-cased, the four element names and the peak's anchorage name
  // trimmed; an unreadable mode reads 1, symmetric only for the integer 1.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  std::string GetLigneDescription() const;
};

class t_tri_ancrages : public t_triangulationDe<t_tri_ancrages, t_ptri_ancrages> {
public:
  static constexpr t_genreTriangulation kGenre{TRIANCRAGES, "Attachment geometry", 3,
                                                t_angleBordure::DansBloc};

  // In the local frame: tack and head before the luff-slide offset, the peak
  // anchorage, and the centre-line head (the head outside symmetric mode).
  t_vect3 f_AmureAvantSlidesOffset{};
  t_vect3 f_DrisseAvantSlidesOffset{};
  t_vect3 f_CorneAvantSlidesOffset{};
  t_vect3 f_DrisseSym{};

  // A default block.
  t_tri_ancrages() : t_tri_ancrages(nullptr) {}
  explicit t_tri_ancrages(std::unique_ptr<t_ptri_ancrages> p_ptri_ancrages);
  ~t_tri_ancrages() override;

  t_ptri_ancrages& pTriAncrages() { return Bloc(); }
  const t_ptri_ancrages& pTriAncrages() const { return Bloc(); }

  // Indexed properties: 1 Longueur_corne, 2 Angle_corne, 3 Twist_corne, 4 marge_Amure,
  // 5 marge_Drisse, 6 marge_Ecoute, 7 dirEcoute, 8 twistEcoute, 9 ForestayTopAngle,
  // 10 ForestayTopTwist, 11 ForestayBottomAngle, 12 ForestayBottomTwist, 13 marge_Corne,
  // 14 angle_marge_Corne, 15 twist_marge_Corne, then per slide set (luff 16, head 19,
  // foot 22, leech 25) offset, mode, rotation-axis position, and 28 ForSymmetricalVizad.
  // The real accessors also take the modes (rounded) and 28 (true above 1e-6); any other
  // index reads 0. Every writer invalidates, whatever the index.
  float GetValeur(int32_t p_index) const;
  void SetValeur(int32_t p_index, float p_value);
  // The modes, indices 17, 20, 23, 26.
  int32_t GetMode(int32_t p_index) const;
  void SetMode(int32_t p_index, int32_t p_value);
  // Index 28.
  bool GetSymetrique(int32_t p_index) const;
  void SetSymetrique(int32_t p_index, bool p_value);

  // The clew, tack, head and peak anchorages in the scene; the peak (0, 0, 0) without a
  // peak reference. Stores the block's placement as the element's position.
  void RechercherAncrages(t_vect3& pv_AncEc, t_vect3& pv_AncAm, t_vect3& pv_AncDr,
                          t_vect3& pv_AncCoIfUsed);

  // ---- Sail geometry operations
  void calculer_triangulation() override;
  bool PositionnerSurSupport() override;
  // With a peak anchorage, measured on the computed triangle.
  void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne,
                        float& pv_twistCorne) override;

  // ---- Overrides
  // Lengths only; the element is not placed again.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  // The base invalidation (no re-placement); the error message may show again.
  void invalider3D() override;
  // Closing an update bracket does not place the element again.
  void EndUpdate() override { t_triangulation::EndUpdate(); }
  // The base re-application of the block; the triangle is computed again inside it, so
  // that the placement is the corner frame turned by the foot angle.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // Tack, head, clew, and the peak when named.
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  // 0 tack, 1 head, 2 clew, 3 peak.
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void ConstruireMaillage() override;

private:
  friend t_triangulationDe;
  // The gaff, the margins and the slides' offsets and axes.
  void MettreLongueursAEchelle(float p_facteur);
  // The head angle goes through the real accessor.
  void SetByIndex(int32_t p_index, float p_value) { SetValeur(p_index, p_value); }
  // Placed as the block says, and a copy stands where its source stands.
  void PreparerInit() {}
  void CompleterInit() { f_angleBo = pTriAncrages().f_incidence; }
  void CopierPropre(const t_tri_ancrages* /*p_source*/) {}

  // One anchorage point in the scene, or (0, 0, 0) carried through the frame.
  t_vect3 ancrageEnScene(const std::string& p_ref, const std::string& p_refInterne,
                         const t_mat44& p_position);
  // The invalid-input message is shown once until the next invalidation.
  bool f_messageMontre = false;
  // Inside the generic placement, which turns the corner frame by the foot angle itself.
  bool f_placementEnCours = false;
};

// The DES compiler's immediate work on a new attachment geometry: it computes at once.
void CalculerTriAncragesApresConstruction(t_element3D& p_element);
