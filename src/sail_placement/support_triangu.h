#pragma once
// The support element: a simple mast and stem that sail geometries stand on when a rig
// has no detailed mast. From a few dimensions it builds a raked, bent mast of elliptical
// section, publishes named points at the stem, the mast foot and the masthead, and
// offers the front and aft lines of the mast as 2D polylines.
//
// Support frame: origin at the genoa tack on the stem, x forward (the mast lies at
// negative x), y up, z to the side.

#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/element_rig.h"
#include "scene/param_block.h"

class t_polygone_2d;

// The dimensions of the support, lengths in metres.
struct t_cotesSupportTriangu {
  float quete = 0.0174533f;   // mast rake, radians; positive leans the masthead aft
  float J = 3;                // genoa tack to the front of the mast foot
  float BAS = 1;              // developed height of the mainsail tack anchorage on the aft line
  bool MatPresent = true;     // the mast is drawn
  float diamBasMat = 0.1f;    // fore-and-aft diameter at the foot
  float diamHautMat = 0.1f;   // fore-and-aft diameter at the top
  float P = 10;               // mainsail hoist
  float vaCintreMat = 0.005f; // bend depth, as the parabolic curve's depth value
  float poCintreMat = 0.5f;   // relative position of the bend depth
  float PToTopMast = 0.1f;    // top of the hoist to the masthead

  bool operator==(const t_cotesSupportTriangu&) const = default;
};

// The point up the raked front mast line (its foot J aft of the origin) that lies p_R
// from the origin: the larger root of x² + 2 J sin(quete) x + (J² − R²) = 0, or far up
// the line past the masthead when there is none.
t_vect2 PointSurLigneAvantInclinee(const t_cotesSupportTriangu& p_cotes, double p_R);

class t_SupportTriangu;

// A mainsail's frame on a support: the support frame p_repere moved to the point of the aft
// mast line at the developed height BAS, and turned about the vertical so that the luff
// p_guindant (from the tack anchorage) runs to where the line lies p_rayon from that point
// (its last point when it never does).
t_mat44 RepereDerriereMat(t_SupportTriangu& p_support, const t_mat44& p_repere,
                          const t_vect3& p_guindant, float p_rayon);

// A headsail's turn about the vertical on a support: from p_centre, the angle from
// p_direction to the point of the front mast line p_rayon away (up the raked line when the
// polyline never reaches that far).
float AngleVersLigneAvant(t_SupportTriangu& p_support, const t_vect2& p_centre,
                          const t_vect2& p_direction, double p_rayon);

class t_pSupportTriangu : public t_pElt {
public:
  t_cotesSupportTriangu cotes;

  t_pSupportTriangu();
  t_pSupportTriangu(const t_pSupportTriangu& p_source) = default;
  // The base block, quete, J, BAS, the MatPresent byte, then the six other reals.
  t_pSupportTriangu(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  std::unique_ptr<t_pElt> get_copy() const override;
  // The ten values; the rake stays in radians; the mast is present only for "1".
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  std::string GetLigneDescription() const;
};

class t_SupportTriangu : public t_ElementRig {
public:
  // A default block.
  t_SupportTriangu();
  explicit t_SupportTriangu(std::unique_ptr<t_pSupportTriangu> p_pSupportTriangu);
  ~t_SupportTriangu() override;

  // ---- Fields: the polylines are absent until the first build.
  std::unique_ptr<t_polygone_2d> f_polygoneAvantMat;                // front mast line
  std::unique_ptr<t_polygone_2d> f_polygoneAvantMatProlongeEnHaut;  // kept empty
  std::unique_ptr<t_polygone_2d> f_polygoneArriereMat;              // aft mast line
  std::unique_ptr<t_pSupportTriangu> f_pSupportTriangu;

  t_pSupportTriangu& pSupportTriangu() { return *f_pSupportTriangu; }
  const t_pSupportTriangu& pSupportTriangu() const { return *f_pSupportTriangu; }
  // Each read rebuilds the whole mesh and replaces the polyline: callers copy what
  // they keep.
  const t_polygone_2d& polygoneAvantMat();
  const t_polygone_2d& polygoneArriereMat();
  const t_polygone_2d& polygoneAvantMatProlongeEnHaut();

  // ---- Overrides
  void copie(const t_element3D& p_elt) override;
  const t_pElt* GetPElt() const override;
  using t_element3D::GetPElt;  // the non-const twin, to change the block
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;
  // The lengths and diameters (not the rake nor the bend), and the position unless this
  // is the fixed element.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  // The seven anchorages and the two mast lines; with the mast present, its 30 sections
  // of 37 points, their rings, the lines along the mast with their facets, and the deck
  // line aft from the stem.
  void ConstruireMaillage() override;

private:
  void InitialiserSupport();
};
