#pragma once
// What a zone of the zone tree does with its fibre layout: support curves, density, pass
// seams, tapes and the real fibre paths. Each routine takes the zone it works on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class TStringList;
class t_3dFilaire;
class t_ListeCourbes;
class t_ScriptStringSail;
class t_arbre_zones;
class t_couture;
class t_listeCouturesPasses;
class t_liste_3dAdevelopper;
class t_liste_Boolean;
class t_liste_indice;
class t_liste_liste_reels;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_liste_reels;
class t_liste_vect2;
class t_polygone_2d;
class t_polygone_3d;
struct t_triangleSurface;

namespace zone_fibres {

// The polygon of the zone's plane triangulated onto the surface; a new mesh owned by the
// caller, nil when the mesher fails. Raises Exception "Error: Projection out of
// surface." when a node falls off it.
std::unique_ptr<t_3dFilaire> TriangulerPolygoneSurSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_polygone);

// The named point on the zone's surface (off it: where it is, with the reference plane's
// normal) as an internal node of the meshes and a one-node line carrying the name.
// p_type is not used.
void AjouterNoeudMarquageSurface(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste, int32_t p_type,
                                 const std::string& p_nom, const t_vect3& p_point);

// The fibre layout of the zone (sail/fibres).
void Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse);

// ---- Fibre passes: support curves, density and pass seams in the reference plane
// (sail/fibres/courbes_support.cpp, fonctions_densite.cpp, coutures_passes.cpp)
// Appends the script's support curves (polar splines of 21 control points), their
// outline flags and midpoints, and their resampled polylines when a list is given.
void RecupereCourbesSupport_StringSail(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                                       t_ListeCourbes& p_liste_courbesSupport,
                                       t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                       t_liste_vect2& p_liste_milieu_courbesSupport,
                                       t_liste_polygone_2d* p_listePolyCourbeSupport);
// Pulls the first and the last support curve apart where they are closer than
// p_distMin (negative: never) or crossed; optionally first moves them off the outline.
void AdjustCourbesSupportTropProchesOuCroises_StringSail(t_arbre_zones& p_zone, t_ListeCourbes& p_liste_courbesSupport,
                                                         const t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                                         float p_distMin, bool p_decalleCourbesSupportOutline);
// Appends the p_NbCourbes + 1 relative pass positions of a density curve, 0 first and 1 last.
void RecupereFonctionDensite(const t_liste_vect2& p_densityCurve, int32_t p_NbCourbes, t_liste_reels& p_ListePos);
void RecupereListeFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                             t_liste_liste_reels& p_listeListePos,
                                             t_liste_reels& p_listePosCourbesDensite);
void RecupereFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                        const t_liste_vect2& p_liste_milieu_courbesSupport,
                                        t_liste_reels& p_liste_pos_courbes,
                                        t_liste_reels& p_liste_ldev_poly_ref_densite,
                                        t_liste_indice& p_liste_indices_poles_ref_densite,
                                        float& p_ldev_poly_ref_densite);
void RechercheSectionEtPositionCourbe_StringSail(float p_paramGeneral,
                                                 const t_liste_vect2& p_liste_milieu_courbesSupport,
                                                 const t_liste_reels& p_liste_ldev_poly_ref_densite,
                                                 const t_liste_indice& p_liste_indices_poles_ref_densite,
                                                 int32_t& p_indiceSection, float& p_paramLocal);
// The pass polyline between support curve p_indiceSection and the next, owned by the caller.
std::unique_ptr<t_polygone_2d> RechercherCouture_StringSail(t_ListeCourbes& p_liste_courbesSupport,
                                                            int32_t p_indiceSection, float p_paramLocal,
                                                            bool& p_prolongerDebutEnConservantCourbure,
                                                            bool& p_prolongerFinEnConservantCourbure);
std::unique_ptr<t_polygone_2d> RechercherCoutureMultiDensityCurvesMode_StringSail(
    t_ListeCourbes& p_liste_courbesSupport, int32_t p_idCouture, const t_liste_liste_reels& p_listeListePos,
    const t_liste_reels& p_listePosCourbeDensite, bool& p_prolongerDebutEnConservantCourbure,
    bool& p_prolongerFinEnConservantCourbure);
// A new seam of this zone between placeholder ends, not added to it.
std::unique_ptr<t_couture> CreerCoutureVide(t_arbre_zones& p_zone, bool p_geod, bool p_AncragePossibleSurContourEtendu,
                                            bool p_CreeFromScript);
void InitialiserCoutureAvecListePoints(t_couture& p_couture, const t_polygone_2d& p_liste_points);
// The seam of one pass polyline, appended to the pass list (and to the zone in
// representation mode).
void AjouterCouturePasse_StringSail(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, t_polygone_2d& p_poly,
                                    t_listeCouturesPasses& l_liste_couture);
// Rebuilds the pass seams one after another on this thread; a seam whose rebuild fails
// or raises is dropped and its entry emptied. ll_liste_reconstOk gets one entry per pass.
void l_reconstruireCouturesFibres(t_arbre_zones& p_zone, t_listeCouturesPasses& l_liste_couture, bool p_reconstruire,
                                  t_liste_Boolean& ll_liste_reconstOk);

// ---- Density-cut tapes: cut curves and tape lines in the reference plane
// (sail/fibres/coupes_densite_tapes.cpp, lignes_tapes_densite.cpp)
// The supports are replaced by their versions with margins (lengths updated); the list
// receives one cut per station (at least two: the end cuts first and last); the two
// normalized end shapes are new polylines owned by the caller.
void CalculerCourbesCoupeDefinitionDensiteTapes(
    t_arbre_zones& p_zone, t_polygone_2d& p_polySupport1, t_polygone_2d& p_polySupport2, float& p_LDev1, float& p_LDev2,
    t_liste_polygone_2d& p_listePolyCoupesDefDensite2d, int32_t p_precision_coupe,
    const t_liste_reels& p_scriptTapeDensitiesPos, std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim0,
    std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim100, float& p_LDevPoly2dCoupeAdim0,
    float& p_LDevPoly2dCoupeAdim100, const t_vect4& p_OutlineMargins, bool p_coupesCourbeBezier,
    float p_coupesCourbeBezierFactor1, float p_coupesCourbeBezierFactor2);
// The tape lines of a density-cut script between the first and the last support curve,
// with their end codes (0 first station, 1 last, 2 both, -1 neither); both lists are
// emptied first. Fewer than two support curves give no line.
void TracerLignesTapesCoupesDensite_StringSail(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                                               t_ListeCourbes& p_liste_courbesSupport, t_liste_polygone_2d& pv_lignes,
                                               t_liste_indice& pv_codes);

// ---- Jellyfish passes (sail/fibres/passes_jellyfish.cpp, famille_rayons*.cpp)
// Appends one two-point polyline per spoke, in angle order, in the reference plane: the
// spokes around the point at f_JellyfishAttachToPos along the guide polyline, or around
// p_pointA toward p_pointB when p_pointsTrouves; p_nbPasses steps over the fan, or
// diameters over a full star. Nothing when no centre is found.
void CalculerPassesJellyfish(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_passes, const t_polygone_2d* p_courbeGuide,
                             const t_vect3& p_pointA, const t_vect3& p_pointB, bool p_pointsTrouves, int32_t p_nbPasses,
                             const t_ScriptStringSail& p_script);

// ---- Rosette tape lines (sail/fibres/tapes_rosette.cpp)
// Appends the rosette's spokes (two-point polylines in the reference plane, in angle
// order) and a code 0 for each to pv_codes when given: around the point along the
// support polyline, or around p_point1 toward p_point2 when p_pointsTrouves. A tape
// wider than the rosette's diameter lays nothing and logs one line.
void CalculerTapesRosette(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                          const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1, const t_vect3& p_point2,
                          bool p_pointsTrouves, const t_ScriptStringSail& p_script);

// ---- Parallel tape lines (sail/fibres/lignes_paralleles.cpp)
// The line at the signed distance p_distance on the surface from the 2D curve (straight
// offsets along the surface normal × the curve with p_decalageDroit, geodesic ones
// otherwise; in the plane on a flat sail), in the reference plane; nil when rejected.
// pv_ligne3d, when given, receives it in 3D.
std::unique_ptr<t_polygone_2d> DecalerCourbeSurSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_courbe,
                                                       bool p_decalageDroit, bool p_voilePlate,
                                                       t_polygone_3d* pv_ligne3d, float p_distance);
// One parallel line at p_decalage from the curve within the outline p_contour: a line
// wholly outside is kept, limited to the margin polygon, when the line at half the
// margin (p_marge) from the same curve reaches into the outline (unless p_sansReessai);
// others are limited to the outline with p_ajuster. With p_geodesique it becomes the
// surface geodesic between its ends. With p_decalageDroit the plain offset line.
std::unique_ptr<t_polygone_2d> CalculerLigneParallele(t_arbre_zones& p_zone, const t_polygone_2d& p_courbe,
                                                      const t_polygone_2d& p_contour, bool p_sansReessai,
                                                      bool p_ajuster, bool p_voilePlate, bool p_geodesique,
                                                      t_polygone_3d* pv_ligne3d, bool p_decalageDroit, float p_marge,
                                                      float p_decalage, const t_polygone_2d* p_polyMarge);
// Appends the parallel family of a tape script (and a code 2 for each line to pv_codes
// when given), from the segment p_point1-p_point2 when p_pointsTrouves, else from the
// support polyline. p_polyMarge nil: the zone outline widened by the tape width.
void CalculerLignesParalleles(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                              const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1, const t_vect3& p_point2,
                              bool p_pointsTrouves, bool p_voilePlate, const t_ScriptStringSail& p_script,
                              const t_polygone_2d* p_polyMarge);

// ---- Tape laying (sail/fibres/poser_tapes.cpp)
// Lays the tapes of every valid tape script of this zone into f_liste_tape (rebuilt
// from scratch unless p_plotOnlyPtsReferences, which only gathers and marks the
// rosette and parallel reference points). The three marking options and the cross size
// are accepted and not used. Each export list given gets one entry per tape.
void PoserTapes_StringSail(t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage,
                           bool p_calculs2d, int32_t p_type, bool p_DoubleMarksForReefEyelets, bool p_MarkToCross,
                           bool p_UseDifferentMarks, float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
                           t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                           std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
                           t_liste_indice* p_listeIdPass, bool p_plotOnlyPtsReferences, bool p_pourMiseAPlat2D);
// The finishing of every tape of the zone after the scripts are laid: centre lines,
// convergence degression, prolongations, minimum length, clean-up, marks and exports.
void FinirTapes_StringSail(t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage,
                           bool p_calculs2d, int32_t p_type, t_liste_polygone_3d* p_listePoly3dExport,
                           t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                           std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
                           t_liste_indice* p_listeIdPass, bool p_voilePlate, const t_polygone_2d* p_contourRacine);
// What a parallel family is laid with, beside its base line: the line width (the margin),
// the spacing, the most lines (below 1: no limit), the outline limit, every second line
// dropped (0 none, 1 from the first, 2 from the second), geodesic lines, and the trim
// of points near the line ends.
struct t_parametresLignesParalleles {
  float largeur = 0;
  float espacement = 0;
  int32_t nbLignesMax = -1;
  bool ajusterAuContour = true;
  int32_t garderPasses = 0;
  bool geodesique = false;
  bool retirerPointsProchesBouts = true;
};
void CalculerLignesParalleles(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                              const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1, const t_vect3& p_point2,
                              bool p_pointsTrouves, bool p_voilePlate, const t_parametresLignesParalleles& p_parametres,
                              const t_polygone_2d* p_polyMarge);

// ---- Fibre-pass laying and the string-sail rebuild
// (sail/fibres/poser_coutures_stringsail.cpp, reconstruire_stringsail.cpp)
// Lays the passes of every fibre script of the zone. In representation mode they become
// seams of the zone; otherwise they are temporary: their marks go to p_liste_maillage
// and each given export list gets one entry per laid pass. p_plotPatchesThreadScript:
// -1 no script, 0 all, 1 those not plotted on patches, 2 those plotted on patches.
void PoserCoutures_StringSail(t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage,
                              bool p_calculs2d, int32_t p_typePlanSource, int32_t p_typePlanDest,
                              bool p_DoubleMarksForReefEyelets, bool p_MarkToCross, bool p_UseDifferentMarks,
                              float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
                              t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                              std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
                              t_liste_indice* p_listeIdPass, bool p_UseAlsoConstructionLineScripts,
                              bool p_PlotOnlyFiberPassesStartAndEnd, bool p_flipped, int32_t p_plotPatchesThreadScript);
// The scripts of the zone, branch A, branch B, then the layers (not owned); with
// p_listeArbre the owning zone once per script, index-aligned.
void FillList_ScriptStringSailRecurse(t_arbre_zones& p_zone, std::vector<t_ScriptStringSail*>& p_liste,
                                      std::vector<t_arbre_zones*>* p_listeArbre);
std::string GetIdentScriptForLayers(const t_arbre_zones& p_zone, int32_t p_idScriptDansZone, bool p_isTapeScript);

// Appends the real paths of this zone and of its subtree (zone, branch A, branch B, the
// layers) to the lists given, each of which may be null. The polylines stay owned by
// each zone's own cache, rebuilt first where out of date; a laying that raises leaves
// that cache empty and out of date, and the error goes on to the caller.
void Recuperer_poly3d_strings(t_arbre_zones& p_zone, std::vector<t_polygone_3d*>* p_listePoly3dExport,
                              std::vector<t_polygone_3d*>* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                              std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
                              t_liste_indice* p_listeIdPass, bool p_modeRepresentation, bool p_pourMiseAPlat2D);

// The real paths of the subtree in real mode, rebuilt on first read after an
// invalidation. Hold them only until the next invalidation of the plan.
const std::vector<t_polygone_3d*>& RecurseRealStringVizadPaths(t_arbre_zones& p_zone);

const std::vector<t_polygone_3d*>& RecurseRealStringVizadPathsNormales(t_arbre_zones& p_zone);

const std::vector<const void*>& RecurseRealStringVizadPathsProjeteZoneMere(t_arbre_zones& p_zone);

const TStringList& RecurseRealStringVizadId(t_arbre_zones& p_zone);

const std::vector<t_ScriptStringSail*>& RecurseRealStringVizadRefScript(t_arbre_zones& p_zone);

// What one laying into the zone's own path cache is called with: the fibre passes, then
// the tapes. It draws nothing and marks nothing.
struct t_optionsPoseCheminsReels {
  bool tapes = false;
  bool modeRepresentation = false;
  t_liste_3dAdevelopper* maillage = nullptr;
  bool UseAlsoConstructionLineScripts = true;
  int32_t plotPatchesThreadScript = 0;  // every script whatever its patch flag
  bool pourMiseAPlat2D = false;
  bool DoubleMarksForReefEyelets = false, MarkToCross = false, UseDifferentMarks = false;
};
// One laying of the own-cache rebuild; tests replace it to count, watch or fail it.
inline void (*s_poseCheminsReels)(t_arbre_zones&, const t_optionsPoseCheminsReels&) = nullptr;
// The laying itself, into the zone's own cache lists (created by the caller).
void PoserCheminsReels(t_arbre_zones& p_zone, const t_optionsPoseCheminsReels& p_options);

// ---- Totals and counts over the tree (ke_zones_scriptCounts.cpp)
// The fibre-and-resin weight stays -1 without fibre scripts and falls to 0 as soon as
// one script weighs nothing.
void GetTotalFibreInfo(t_arbre_zones& p_zone, float& p_totalPassLength, float& p_totalFibreLength,
                       float& p_totalFibreWeightGr, float& p_totalFibreAndResinWeightGr);
int32_t ReturnStringVizadScriptCount(const t_arbre_zones& p_zone);
int32_t ReturnTapesStringVizadScriptCount(const t_arbre_zones& p_zone, bool p_onlyWithScarf);
int32_t ReturnSanglesScriptCount(const t_arbre_zones& p_zone, bool p_onlySanglesSurCoutures, bool p_recurse);
// The fibre script with that running number in walk order (zone, A, B, layers), or nil.
t_ScriptStringSail* ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript);
t_ScriptStringSail* ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript, int32_t& l_curId);

}  // namespace zone_fibres
