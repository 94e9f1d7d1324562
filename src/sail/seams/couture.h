#pragma once
// What a seam does beyond its data and its own operations (the seam: sail/zones/couture.h),
// each function taking the seam: its line on the surface and its rebuilds, its placement
// rules, real lengths, display meshes, marks, parametric values and stream record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "sail/zones/couture.h"

class t_polygone_2d;
class t_polygone_3d;
class t_arbre_zones;
class t_contour_zone;
class t_elt3d_complexe;
class t_liste_vect2;
class t_liste_vect3;
class TStringList;
class TStream;
class t_liste_reels;
class t_liste_3dAdevelopper;
struct t_optionsMarquageCouture;
struct t_repereFenetreMarquage;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

namespace couture_ops {

// ---- Line on the surface (couture_polylignes.cpp)
// The plain seam's line: its curve mapped onto the zone's surface through the zone plane
// (or along the reference geodesic), then onto the sail's panel mesh in that mode.
void CalculerPolygone3d(t_couture& p_couture);

// ---- Rebuild on a zone outline (couture_reconstruction.cpp, couture_disposition.cpp)
// The plain seam's rebuild, by the curve or by the disposition: what the seam's own
// reconstruireCouture and reconstruireCoutureSelonContraintes do unless its kind does more.
bool reconstruireCouture(t_couture& p_couture, t_contour_zone* p_contour_zone);
bool reconstruireCoutureSelonContraintes(t_couture& p_couture, t_contour_zone* p_contour_zone);

// ---- Measured lengths, normals, ends, windows and tell-tales (couture_polylignes.cpp,
// couture_longueurs_reelles.cpp)
// Recomputed first when out of date.
float LongueurLatteOrElemMesuree(t_couture& p_couture);
float LongueurLatteOrElemMesuree2(t_couture& p_couture);
// (1, 0, 0) for an index outside the polyline.
t_vect3 GetNormalePt(t_couture& p_couture, int32_t p_indice);
std::unique_ptr<t_polygone_3d> GetCopyPolyNormales(t_couture& p_couture);
// The end mapped from the curve, or the stored end when they are more than 0.002 apart.
t_vect3 PDebut(t_couture& p_couture);
t_vect3 PFin(t_couture& p_couture);
// False, outputs untouched, when the window position lies beyond the polyline.
bool GetPositionEtOrientationFenetre(t_couture& p_couture, t_vect3& pv_pos3d, t_vect3& pv_dir3d, t_vect3& pv_norm3d,
                                     t_vect3& pv_dirPerp3d, t_vect2& pv_pos2d, t_vect2& pv_dir2d, t_vect2& pv_dirPerp2d,
                                     uint8_t& pv_projectionMethod);
// Appends the tell-tale positions along p_source (the seam's polyline when nil).
void FillPolyPosPenons(t_couture& p_couture, t_polygone_3d& p_liste, bool p_seulementPremier,
                       const t_polygone_3d* p_source);
// The surface frame at p_point; false, outputs untouched, when no surface lies along the plane normal.
bool CalculerRepereSurSurface(t_couture& p_couture, const t_vect3& p_point, const t_vect3& p_direction, float p_angle,
                              t_vect3& pv_dir, t_vect3& pv_normale, t_vect3& pv_dirPerp);

// ---- Ends against the zone corners, and the wave (couture_reconstruction.cpp)
void get_PositionExtremitesParRapportAuxCoinsDonnes(t_couture& p_couture, int32_t p_idCoinAvP1, int32_t p_idCoinApP1,
                                                    int32_t p_idCoinAvP2, int32_t p_idCoinApP2, float& pv_ldevAvP1,
                                                    float& pv_ldevP1, float& pv_ldevAvP2, float& pv_ldevP2);
void get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(t_couture& p_couture, float& pv_ldevAvP1,
                                                                    float& pv_ldevP1, float& pv_ldevAvP2,
                                                                    float& pv_ldevP2, int32_t& pv_idCoinAvP1,
                                                                    int32_t& pv_idCoinAvP2, int32_t& pv_idCoinApP1,
                                                                    int32_t& pv_idCoinApP2);
void AppliquerVague(t_couture& p_couture);

// ---- Placement rules: constraint disposition, patches, tangents (couture_disposition*.cpp)
// Stores the disposition and moves both ends to it at once.
void SetDispoContraintes(t_couture& p_couture, const t_dispoContraintes& p_dispo);
// The disposition recomputed from where the ends are now.
void MAJDispoContraintesSelonPositionCourante(t_couture& p_couture);
void get_AnglesExtremitesParRapportAuSupport(t_couture& p_couture, int32_t p_refAngleP1, int32_t p_refAngleP2,
                                             float& pv_angleP1, float& pv_angleP2);
// Positions of a reference element's point on the outline edge from p_idStart to p_idEnd
// (outline indices); both 0 without such an element.
void FindPosRefPointOnEdge(t_couture& p_couture, int32_t p_idTypeElemRef, int32_t p_idElemRef,
                           int32_t p_idElemRefInterne, const t_liste_vect3* p_listePts, const TStringList* p_listeNoms,
                           const t_polygone_3d& p_contour3d, int32_t p_idStart, int32_t p_idEnd, float& pv_posFromStart,
                           float& pv_posFromEnd);
// Appends this element's named reference points ("#RefPt#Batten_<n>_<k>").
void Remplir_liste_point_marquage_reference(t_couture& p_couture, t_liste_vect3& p_listePts, TStringList& p_listeNoms,
                                            int32_t p_numeroElem);
bool RechercherPointReference(t_couture& p_couture, int32_t p_idTypeElemRef, int32_t p_idElemRef,
                              int32_t p_idElemRefInterne, const TStringList* p_listeNoms,
                              const t_liste_vect3* p_listePts, t_vect3& pv_point);
// The sail's reference point lists, nil when it has none.
void GetListesPointsReference(const t_couture& p_couture, const TStringList*& pv_noms, const t_liste_vect3*& pv_points);
// Position from the edge's start corner; p_limiter clamps to the edge (unless anchoring on
// the extensions is allowed) and raises pv_horsBord when the position lay beyond it.
float CalculerPositionSelonMode(t_couture& p_couture, int32_t p_mode, float p_ratio, float p_distance, float p_L,
                                float p_sRef, float p_eRef, bool& pv_horsBord, bool p_limiter = true);
void PointSurContourALongueurDev(t_couture& p_couture, const t_polygone_3d& p_contour3d,
                                 const t_polygone_2d& p_contour2d, float p_position, int32_t p_idCoinStart,
                                 int32_t p_idCoinEnd, t_vect3& pv_point, int32_t& pv_idSegment, t_vect3& pv_dir3d,
                                 t_vect2& pv_dir2d, bool& pv_ancre);
void GetDirectionReferenceAngle(t_couture& p_couture, int32_t p_typeRef, t_arbre_zones* p_zone, t_vect2& pv_direction,
                                const t_vect2& p_pointExtremite);
// Moves each corner index to the current corner nearest its stored corner when the
// zone's corner count changed.
void RecalerIndicesCoins(t_couture& p_couture);
// The sail's reference lengths from its skeleton (0 without one).
float GetLongueurRefCordeBordure(const t_couture& p_couture);
float GetLongueurRefCordeGuindant(const t_couture& p_couture);
float GetLongueurRefCordeChute_HeadFwd(const t_couture& p_couture);
float GetLongueurRefCordeChute_HeadAft(const t_couture& p_couture);
float GetLongueurRefCordeTetiere(const t_couture& p_couture);
float GetLongueurRefBordureDev(const t_couture& p_couture);
float GetLongueurRefGuindantDev(const t_couture& p_couture);
float GetLongueurRefChuteDev(const t_couture& p_couture);
float GetLongueurRefTetiereDev(const t_couture& p_couture);
void GetCoinCommunAretes(const t_couture& p_couture, int32_t p_idCoinAv1, int32_t p_idCoinAv2,
                         const t_polygone_2d& p_coins, t_vect2& pv_O);
// False, outputs untouched, when the line from the vertex meets the outline nowhere.
bool PlacerSelonDefinitionPatch(t_couture& p_couture, const t_vect2& p_autreExtremite, t_vect2& pv_C,
                                t_vect2& pv_extremite, int32_t& pv_indice, float p_angle2, float p_distance,
                                float p_angle1);
void AppliquerPointControlePatch(t_couture& p_couture, const t_vect2& p_C);
bool PlacerSelonSpreaderPatch(t_couture& p_couture, int32_t p_idSpreader, t_vect2& pv_extremiteHaut, t_vect2& pv_U,
                              t_vect2& pv_Lo, t_vect2& pv_extremiteBas, int32_t& pv_indiceHaut, int32_t& pv_indiceBas,
                              float p_frontOffset, float p_lowerSideAngle);
void AppliquerPointsControleSpreaderPatch(t_couture& p_couture, const t_vect2& p_U, const t_vect2& p_Lo);
bool CalculerPointTangenteBezier(t_couture& p_couture, const t_dispoContraintesTgteBezier& p_tgte,
                                 const t_polygone_3d& p_contour3d, const t_vect2& p_extremite,
                                 t_contour_zone& p_contour, const t_polygone_2d& p_contour2d, t_vect2& pv_point);
void GetPointControleMilieu(t_couture& p_couture, t_vect2& pv_point);
void MAJTangenteBezierSelonPositionCourante(t_couture& p_couture, t_dispoContraintesTgteBezier& p_tgte,
                                            const t_vect2& p_extremite, t_contour_zone& p_contour,
                                            const t_vect2& p_poignee);

// ---- Real lengths, measured elements and properties from the script (couture_longueurs_reelles.cpp)
void CalculerLongueurElem(t_couture& p_couture);
void FillPolyLatteOrElemLongueurReelle(t_couture& p_couture, t_polygone_3d& p_poly, t_polygone_3d* p_normales,
                                       float p_offsetDebut, float p_offsetFin);
bool FillPolysBandeDeVisuLongueursReelles(t_couture& p_couture, t_polygone_3d* p_poly1, t_polygone_3d* p_normales1,
                                          t_polygone_3d* p_poly2, t_polygone_3d* p_normales2);
// A new polyline of the element at its real length, owned by the caller.
std::unique_ptr<t_polygone_3d> get_polygone_3d_latte(t_couture& p_couture);
void GetPositionPtCutAway(t_couture& p_couture, float& pv_BC, float& pv_DC, int8_t& pv_cote);
void GetDroitesBordsCutAway(t_couture& p_couture, t_vect3& pv_pt1, t_vect3& pv_pt2, t_vect3& pv_dir1, t_vect3& pv_dir2);
void ReassignPropertiesFromStringSailScriptSource(t_couture& p_couture, bool p_seulementSiCustomMode);

// ---- Seams placed by the sail's edges and corners (couture_bordure*.cpp)
void AdapterAuBordVoile(t_couture& p_couture);
void PositionnerCutAway(t_couture& p_couture, int8_t p_codePositionnement, int8_t p_modeDefinition, float p_AB,
                        float p_BC, float p_AD, float p_DC, t_TypeCouture p_type, int8_t p_modeTracage);
void SetPositionForUV(t_couture& p_couture);
bool SetPositionForUVLeech(t_couture& p_couture);
bool SetPositionForUVFootOrHead(t_couture& p_couture);

// ---- Display mesh and reef lines (couture_affichage*.cpp)
// Builds the cached composite of the seam for plan type p_type when it is out of date,
// then appends a fresh copy of it to pv_maillage (which owns the copy).
void calculer_Maillage_couture(t_couture& p_couture, t_elt3d_complexe& pv_maillage, int32_t p_type);
// Reef eyelets: first, last, then the intermediate ones; padded to the eyelet count.
void FillReefEyeletsList(t_couture& p_couture, t_liste_vect3& p_liste, bool p_RisDansBattenLayout);
void FillReefEyeletPosListPourMarquage(t_couture& p_couture, t_liste_vect3& p_liste, float p_ecartDoubleMarquage,
                                       bool p_DoubleMarksForReefEyelets);
void FillReefMarksPosPourMarquage(t_couture& p_couture, t_liste_vect3& p_mark1, t_liste_vect3& p_mark2,
                                  float p_markSize);
// Share of the zone beyond the reef line, away from the tack; false (and 0) when the
// line does not cross the outline twice at both ends.
bool CalculerRatioSurfacesRis(t_couture& p_couture, float& pv_ratio);
// B moved by p_offset across the segment A-C in the zone plane, mapped onto the surface.
void AjouterPointDecaleTransversal(t_couture& p_couture, const t_vect3& p_B, const t_vect3& p_A, const t_vect3& p_C,
                                   float p_offset, t_liste_vect3& p_liste, bool p_fallBack,
                                   const t_polygone_3d& p_poly);
void AjouterMarqueRis(t_couture& p_couture, const t_polygone_3d& p_poly, const t_vect3& p_base, const t_vect3& p_A,
                      const t_vect3& p_C, float p_offset, bool p_enAvant, float p_markSize, t_liste_vect3& p_mark);
void PlacerPenonsSurGeodesiqueAttache(t_couture& p_couture, t_polygone_3d& pv_poly);
float TailleMarqueurOeillet(t_couture& p_couture);
void AjouterMarqueursOeilletsRis(t_couture& p_couture, t_elt3d_complexe& pv_maillage, bool p_RisDansBattenLayout);
void AjouterBandeDecalee(t_couture& p_couture, t_elt3d_complexe& pv_maillage, const t_polygone_3d& p_poly,
                         const t_polygone_3d& p_normales);
void AjouterPolylignePlanSurSurface(t_couture& p_couture, t_elt3d_complexe& pv_maillage, const std::string& p_genre,
                                    const t_liste_vect2& p_points, uint8_t p_mode, const t_vect3& p_pos3d,
                                    const t_vect3& p_dir3d, const t_vect3& p_norm3d, const t_vect3& p_dirPerp3d,
                                    const t_vect2& p_pos2d, const t_vect2& p_dir2d, const t_vect2& p_dirPerp2d);

// ---- Marks on the meshes to develop (couture_marquage*.cpp)
// Every mark but the assembling notches, under the export settings of the plan.
void Ajouter_points_marquage_couture(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                     const t_optionsMarquageCouture& p_options);
// p_SeamAssemblingMarks notches across the seam, evenly along its real length.
void Ajouter_points_marquage_crans_montage_couture(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                                   int32_t p_SeamAssemblingMarks);
// One line along p_poly, forwards from its start or backwards from its end, cut at
// p_longueurMax (negative: whole); normals from p_normales while it has them, else the
// seam's. With p_ecarts, the gaps to p_polyAv and p_polyAp go in the point records.
void AjouterLigneMarquage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage, const t_polygone_3d& p_poly,
                          const t_polygone_3d* p_normales, bool p_depuisDebut, float p_longueurMax, bool p_typePt8,
                          bool p_ecarts, const t_polygone_3d* p_polyAv, const t_polygone_3d* p_polyAp,
                          const std::string& p_layer, float p_prolongation, float p_largeur,
                          const std::string& p_filtre);
void AjouterLigneCranMontage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage, const t_polygone_3d& p_poly,
                             const t_polygone_3d& p_normales);
// The batten stripe moved by p_decalage across the batten, its ends clipped at the
// plan outline p_contour; pv_cote is the stripe's side vector (zero without offset).
void CalculerBandeLatte(t_couture& p_couture, float p_decalage, const t_polygone_3d& p_contour, t_polygone_3d& pv_bande,
                        t_polygone_3d& pv_normales, t_vect3& pv_cote);
// Clips the start (or the end) of a stripe at the outline; no crossing keeps the end.
void CouperBandeLatteAuContour(t_couture& p_couture, t_polygone_3d& pv_bande, t_polygone_3d& pv_normales,
                               const t_polygone_3d& p_contour, bool p_debut);
void ChercherPositionMarquePoche(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                 const t_polygone_3d& p_bande, const t_polygone_3d& p_normales, bool p_debut,
                                 int32_t p_cote, float p_largeur, const std::string& p_layer);
// The pocket mark at p_ratio of the stripe's length; false below 2 stripe points.
bool CalculerMarquePoche(t_couture& p_couture, const t_polygone_3d& p_bande, const t_polygone_3d& p_normales,
                         float p_ratio, int32_t p_cote, float p_largeur, t_vect3& pv_A, t_vect3& pv_B,
                         t_vect3& pv_normale);
void AjouterMarquesFenetre(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage, const std::string& p_filtre,
                           bool p_typePt8, bool p_PlotOnlyCornersOfWindows, float p_CornersOfWindowsMaxSize);
void AjouterFormeFenetreMarquage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                 const t_liste_vect2& p_points, const t_repereFenetreMarquage& p_repere,
                                 const std::string& p_filtre, bool p_typePt8);

// ---- Parametric values (couture_variables.cpp)
// Publishes every bound property, labelled p_reference + a suffix per property; a seam
// laid by a script publishes with empty labels.
void FillVariableList(const t_couture& p_couture, const t_VariableTableCollect& p_table,
                      const std::string& p_reference);
// Fills the context variables, then reads every bound property back; a text that gives
// no value leaves its property. A negative delete value stops it before the others.
void UpdateVariables(t_couture& p_couture, const t_VariableTableResolve& p_table, bool& pv_needRecalc);
// Sets the seam's context variables ("CurveLength" ...) that the list holds and clears
// their value texts.
void CalculateSeamPropVariables(t_couture& p_couture, const TStringList* p_variableList,
                                t_liste_reels* p_variableValues, TStringList* p_variableValuesText);
void RenameVariable(t_couture& p_couture, const std::string& p_oldName, const std::string& p_newName);

// ---- Seam record of the zone stream (couture_flux.cpp)
// Reads one record and places the seam again on the zone's current outline. Raises
// EReadError for a damaged record (nothing is built); pv_ErrorCode is 1 when an end
// could not be placed, else 0. The rotation flag is not used.
std::unique_ptr<t_couture> loadCouturefromStream(t_arbre_zones* p_parent, TStream& p_stream, const t_chaine8& p_version,
                                                 t_ReelTypeEnum p_reelType, bool p_ContourNonFlatZone,
                                                 int32_t& pv_ErrorCode, bool p_ancragePossibleSurContourEtendu,
                                                 int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile,
                                                 bool p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment,
                                                 const std::string& p_descriptionCouturePourMsgErreur);
// Writes the record for stamp p_version; updates the ratios, the corner indices and
// the stored zone corners from where the seam lies.
void ecrire_sur_stream(t_couture& p_couture, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                       const t_liste_vect3* p_listePtsReferenceSource, const TStringList* p_listePtsReferenceIDSource);
void LireDepuisStream(t_couture& p_couture, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                      bool p_useCornerIdsFromFile, const std::string& p_description, int32_t& pv_ErrorCode);

}  // namespace couture_ops

// Maps local 2D points (origin + x direction + y side) onto the zone's surface: mode 0
// through the zone plane, 1 through the 3D frame, 2 by surface lines from the origin.
// p_nbMax of 0 or less, or not below the count, maps every point.
void ProjeterPolyLocal2dSurSurface(t_arbre_zones& p_zone, bool p_ContourNonFlatZone, const t_liste_vect2& p_points,
                                   t_polygone_3d& pv_poly, t_polygone_3d* pv_normales, uint8_t p_mode,
                                   int32_t p_nbMax, const t_vect3& p_pos3d, const t_vect3& p_dir3d,
                                   const t_vect3& p_norm3d, const t_vect3& p_dirPerp3d, const t_vect2& p_pos2d,
                                   const t_vect2& p_dir2d, const t_vect2& p_dirPerp2d);

// The seams of every plan of the sail drop their polylines and the surface triangles under
// them: the sail calls this when it frees or rebuilds its surfaces.
class t_voile_zones;
void InvaliderCouturesSurfacesVoile(t_voile_zones& p_voile);
// Moves the polyline's points onto the sail's panel mesh in the panel-mesh mode, along the
// normals of their surface triangles; nothing moves while the sail has no such mesh.
void ProjeterPolygone3dSurMaillagePanneau(t_couture& p_couture);

// ---- Placement helpers of the seams' edge-bound rules
// The first point, walking from the given end, at a straight distance of at least
// p_distance from that end (the last point reached when none is); the origin when empty.
t_vect3 PointADistanceCordeExtremite(const t_polygone_3d& p_poly, bool p_depuisDebut, float p_distance);
// Turns of a furling roll over a geodesic of length p_L, its roll width and fixed width
// before margins; false when the turns equation has no real root (n = 1, W = pi D).
struct t_largeursUV {
  double n = 1, W = 0, Wf = 0;
};
bool CalculerLargeursUV(double p_D, double p_d1, double p_dm, double p_L, t_largeursUV& pv_res);

// ---- Reef lines and display helpers (couture_affichage*.cpp)
// The two polylines half the width on each side (copies for a zero width), their ends
// slid onto p_contourPourAjustement.
void CalculerPolyDecales(const t_polygone_3d& p_poly, const t_polygone_3d& p_polyNormales,
                         const t_polygone_3d& p_contourPourAjustement, t_polygone_3d& p_polyA, t_polygone_3d& p_polyB,
                         float p_largeur);
// p_nb surface lines of length p_longueur shot around p_point on the zone's surface.
void TirerGeodesiquesEnEtoile(t_arbre_zones& p_zone, const t_vect3& p_point, int32_t p_nb, float p_longueur,
                              bool p_trim, std::vector<std::unique_ptr<t_polygone_3d>>& pv_lignes);
