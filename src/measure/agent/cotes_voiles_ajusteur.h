#pragma once
// A sail sheet's scene hung in the boat's rig, and the adjuster that puts the sheet's sail
// on it. The sheet's DES text (anchors, cables and a sail geometry named after a scene
// identifier) is compiled into a frame added to the rig; its "MAST_" and "BOOM_" anchors
// become named points of the real spars, and the sail is bound to the geometry of that
// identifier. A boat-measured sheet may then have one of its values searched until a
// measurement of the built sail reaches a target; a sail-measured sheet has the sail's
// outline fitted to its edge lengths first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class t_bateau;
class t_elt_listeVoiles;
class t_PriseCotesOD;
class t_geometryAdjustment;
class t_element3D;
class t_elt3d_complexe;
class t_Mat;

// A whole number from 0 to p_borne - 1.
using t_tirageAleatoire = std::function<int32_t(int32_t p_borne)>;

// The program's own source, seeded once from the system.
t_tirageAleatoire TirageAleatoireSysteme();

// "Geo_" + the sheet's sail type + "_" + four digits drawn one by one, drawn again while an
// element of the rig has an identifier containing the part after "Geo_".
std::string NouvelIdentGeo(const std::string& p_typeVoile, t_elt3d_complexe* p_rig, const t_tirageAleatoire& p_tirage);

// The sheet's scene compiled, hung in the rig and its spar anchors moved to the spars; the
// sail at p_indexVoile (none below 0) bound to the geometry named p_ident. Returns the
// element added to the rig.
t_element3D* PlacerPriseCotesDansRig(t_bateau& p_bateau, t_PriseCotesOD& p_priseCotes, const std::string& p_ident,
                                     int32_t p_indexVoile, bool p_reloadLayouts, bool p_reloadBattenLayout,
                                     bool p_opaque);

// The spars whose named points changed, for a caller that invalidates the whole rig next:
// invalidating a spar places the spars hanging on it, which rebuilds its mesh each time.
using t_esparsModifies = std::vector<t_Mat*>;
// Invalidates each listed spar, in the order listed.
void InvaliderEspars(const t_esparsModifies& p_espars);

// The anchors below p_element named "mast_…" or "boom_…" (case ignored) become points
// "<p_ident>_…" of the rig's "Mast" or "Boom", on the straight spar, whose bent image is
// the anchor; references follow and the anchors are freed. p_elementASauter is not entered.
// Each spar is invalidated after its anchor, unless pv_modifies is given: then the spars are
// listed there, once each, and left for the caller to invalidate.
void TransfererAncragesVersMats(t_element3D* p_element, t_element3D* p_elementASauter, t_elt3d_complexe* p_rig,
                                const std::string& p_ident, t_esparsModifies* pv_modifies = nullptr);

// Deletes the named points "<p_ident>_…" (case ignored) of every spar of the rig; the spars
// that lost some are invalidated, or only listed in pv_modifies when it is given.
void RetirerPointsGeometrieDesMats(const std::string& p_ident, t_elt3d_complexe* p_rig,
                                   t_esparsModifies* pv_modifies = nullptr);

// The text shown when the sheet's measurements cannot be reached; one line per measurement
// missed follows it, with what the sheet asks and what the sail reached.
std::string TexteErreurCotesVoile(const std::string& p_identificateur);

// Places the sail of p_elt_voile on what its sheet describes. p_ajustement is the engine
// of the geometry adjustment window (nil: no outline fitting nor measured targets).
// p_tirage: the source of scene identifiers, the system's when empty.
void AjusterCotesVoileBateau(t_bateau& p_bateau, t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes,
                             t_geometryAdjustment* p_ajustement, bool p_reloadLayouts,
                             const t_tirageAleatoire& p_tirage = {});

class t_CotesVoilesAjusteur {
public:
  t_CotesVoilesAjusteur();
  explicit t_CotesVoilesAjusteur(t_tirageAleatoire p_tirage);
  ~t_CotesVoilesAjusteur();
  t_CotesVoilesAjusteur(const t_CotesVoilesAjusteur&) = delete;
  t_CotesVoilesAjusteur& operator=(const t_CotesVoilesAjusteur&) = delete;

  void AjusteCotesVoiles(t_bateau& p_bateau, t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes,
                         t_geometryAdjustment* p_FormTrianguCorrectionFromMRU, bool p_reloadLayouts);

  // ---- The state of one target search
  std::string f_DichoIdentGeo;
  t_element3D* f_DichoElt3dGeometry = nullptr;  // the last trial's scene, in the rig
  t_PriseCotesOD* f_DichoPriseCotes = nullptr;  // not owned
  t_bateau* f_DichoBateau = nullptr;            // not owned
  int32_t f_DichoIndexVoile = -1;
  t_geometryAdjustment* f_DichoFormTrianguCorrectionFromMRU = nullptr;  // not owned

private:
  // The solver's function: the scene rebuilt with the sheet's value p_x, then the
  // measured value of the built sail (0 for an unknown target type).
  float EvaluerParametreCible(float p_x);
  void AjusterMesuresBateau(t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes);
  void AjusterMesuresVoile(t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes);

  t_tirageAleatoire f_tirage;
};
