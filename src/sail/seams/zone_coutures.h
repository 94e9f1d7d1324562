#pragma once
// What a zone of the zone tree does with its seams: the cutting scripts' seam searches and
// their driver, and the seam layout of slides, seam limits and the mid-sail split. Each
// routine takes the zone it works on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class TStringList;
class T_BlocScriptDecoupe;
class T_ScriptSlides;
class t_ListeLienPointsCourbes;
class t_arbre_zones;
enum t_type_courbe : uint8_t;
class t_contour_zone;
class t_correction_decoupe;
class t_couture;
class t_coutureOrvane;
struct t_dispoContraintes;
class t_elt3d_complexe;
class t_liste_NoeudModifContour;
class t_liste_indice;
class t_liste_infosLatte;
class t_liste_polygone_3d;
class t_polygone_2d;
class t_polygone_3d;
class t_reference_decoupe;
struct t_triangleSurface;

namespace zone_coutures {

// ---- Cutting-script reference and radial, star and parallel seam searches
// (sail/seams/script_reference.cpp, script_radiales.cpp, script_etoiles.cpp,
// script_paralleles.cpp). The searches return new seams not yet in the zone.
void Script_RechercherReference(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                T_BlocScriptDecoupe& p_BlocScript);
bool Script_RechercheCoutureNecessaire(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                       T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                       bool& pv_tailleDernierPanneau_calculee);
// Leaves the corrections as they were created.
void Script_InitialiserCorrection(const T_BlocScriptDecoupe& p_BlocScript, t_correction_decoupe& p_correction,
                                  t_correction_decoupe& p_correctionFirstPanel,
                                  t_correction_decoupe& p_correctionPrevPanel, int32_t p_nbCouturesPoseesDansBloc);
std::unique_ptr<t_couture> Script_RechercherCoutureRadiale(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                           t_correction_decoupe& p_correction,
                                                           T_BlocScriptDecoupe& p_BlocScript,
                                                           int32_t p_NbCouturesPoseesDansBloc,
                                                           const t_polygone_2d& p_contourInterneRestant,
                                                           const t_polygone_2d& p_coinsInterneRestant);
void Script_RechercherCouturesEtoiles_old(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                          t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                                          int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                                          std::unique_ptr<t_couture>& pv_cout2);
void FindPtsExtremitesCouturesModeEdgeDivision(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                               T_BlocScriptDecoupe& p_BlocScript, const t_polygone_2d& p_contour,
                                               int32_t p_NbCouturesPoseesDansBloc, int32_t p_cote);
std::unique_ptr<t_couture> Script_RechercherCoutureParallele(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d& p_coinsInterneRestant, bool& pv_coutureRedresseOk);

// ---- Cross-cut and distributed seam searches (sail/seams/script_crosscut.cpp,
// script_repartie.cpp). New seams, not left in the zone.
std::unique_ptr<t_couture> Script_RechercherCoutureCrossCut(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                            t_correction_decoupe& p_correction,
                                                            T_BlocScriptDecoupe& p_BlocScript,
                                                            int32_t p_NbCouturesPoseesDansBloc,
                                                            const t_polygone_2d& p_contourInterneRestant,
                                                            const t_polygone_2d& p_coinsInterneRestant);
// The first two seams of an advanced cross-cut, nested into one cloth width when the
// block's width coefficient is negative.
void Script_RechercherPremieresCouturesAdvancedCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
    std::unique_ptr<t_couture>& pv_cout2, bool& pv_coutureRedresseOk);
std::unique_ptr<t_couture> Script_RechercherCoutureRepartie(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                            t_correction_decoupe& p_correction,
                                                            T_BlocScriptDecoupe& p_BlocScript,
                                                            int32_t p_NbCouturesPoseesDansBloc,
                                                            const t_polygone_2d& p_contourInterneRestant,
                                                            const t_polygone_2d& p_coinsInterneRestant);

// ---- Cutting-script patch-block, custom and finger seam searches
// (sail/seams/script_patchbloc.cpp, script_custom.cpp, script_doigts.cpp). The searches
// return new seams not yet in the zone; the distributed fingers add their own.
std::unique_ptr<t_couture> Script_RechercherCouturePatchBloc(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                             t_correction_decoupe& p_correction,
                                                             T_BlocScriptDecoupe& p_BlocScript,
                                                             int32_t p_NbCouturesPoseesDansBloc);
// The thickness offset of the current patch; with a polygon, also the offset stretch.
void Script_GetInfosOffsetPatchBloc(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                    bool& pv_PRefDebIsOnReef, t_vect2& pv_directionOffset,
                                    t_polygone_2d* p_polyPortionContourReefAvecOffset);
std::unique_ptr<t_couture> Script_RechercherCoutureCustom(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d& p_contourInterneRestant,
    const t_polygone_2d& p_coinsInterneRestant, bool p_poseDerniereCouture, bool p_testLimiteRangeParams,
    bool& p_outOfParamsRange);
void Script_RechercherCouturesDoigts(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                     t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                                     int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                                     std::unique_ptr<t_couture>& pv_cout2, float& pv_largeurPanneauCible);
// 1 when the last finger step gave no second seam, else 0.
int32_t Script_PoserCouturesDoigtsReparties(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                            T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc);

// ---- Cutting-script driver and refinements (sail/seams/script_pilote.cpp, script_raffinements.cpp)
// Removes the zone's seams and lays them again from a script with blocks; the given
// identifiers (else the removed seams') go back to the new seams in order.
void Script_reconstruire_selon_script(t_arbre_zones& p_zone, bool p_recupManual_GroupTissu,
                                      const TStringList* p_stringListCurveIdsBackup);
// One step of a block: one seam (two for stars, fingers and the first advanced
// cross-cut step) or none left. pv_out 0 laid, 1 none kept, 3 last custom panel.
bool Script_PoserCoutureSuivantReferenceEtScript(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                 T_BlocScriptDecoupe& p_BlocScript,
                                                 int32_t& pv_NbCouturesPoseesDansBloc, int32_t& pv_out,
                                                 int32_t& pv_NbIterations, bool& pv_coutureRedresseOk,
                                                 t_correction_decoupe& p_correction);
bool Script_ConditionArretBlocScriptRemplie(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                            int32_t p_NbCouturesPoseesDansBloc, int32_t p_outputPoseCouture,
                                            int32_t p_NbIterationsPoseCouture);
// True when the block was laid again to spread a narrow last panel.
bool Script_ReaffinerLargeurDernierBloc(t_arbre_zones& p_zone, int32_t& p_NbCouturesPoseesDansDernierBloc,
                                        const t_reference_decoupe& p_ReferenceDebutBloc,
                                        const t_reference_decoupe& p_LastReferenceUsed,
                                        T_BlocScriptDecoupe& p_DernierBloc, bool p_EnCours, bool& pv_coutureRedresseOk);
void Script_MoveSeamsToGetSymmetricalPatchDoigts(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_Bloc);
void Script_ReAjusterCouturesApresPoseScripts(t_arbre_zones& p_zone, const t_reference_decoupe& p_LastReferenceUsed);
void Script_ReAjusterRotationPanneauxApresPoseScripts(t_arbre_zones& p_zone);

// The seam's geodesic (sail/seams).
std::unique_ptr<t_polygone_3d> geodesic(t_arbre_zones& p_zone, t_couture& p_couture,
                                        std::vector<t_triangleSurface*>& p_refTriangle, float p_precision,
                                        int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
                                        bool p_useLocalNormalVect, int32_t p_debugParam,
                                        bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne);

void AdjustSeamLimits(t_arbre_zones& p_zone, bool p_checkNonCroisement, int32_t p_forced, float p_forcedThreshold,
                      t_arbre_zones* p_arbreRef);

void AdjustSeamLimitsRecurse(t_arbre_zones& p_zone, bool p_checkNonCroisement, int32_t p_forced,
                             float p_forcedThreshold, t_arbre_zones* p_arbreRef);

// Lays the slides of every non-empty edge script, reusing the slide seams already there.
void Script_reconstruire_Slides(t_arbre_zones& p_zone);

void Script_reconstruire_Slides_OneSide(t_arbre_zones& p_zone, const T_ScriptSlides& p_ScriptSlides,
                                        const t_vect3& p_start3d, const t_vect3& p_end3d, int32_t& p_iSlide,
                                        int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides,
                                        const t_liste_NoeudModifContour& p_listeNoeudBattensCorners,
                                        const t_vect2& p_dirsupport, bool p_ParamUpperIsStart,
                                        bool p_ListeFinaleSensIndicesCroissants);

// The slide laid (or the reused one moved); nil when its across line does not cross the
// outline twice.
t_couture* NouvelleCoutureSlide(t_arbre_zones& p_zone, const t_vect3& p_point3d, const t_vect3& p_tgte3d,
                                int32_t& p_iSlide, int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides,
                                float p_offSet, int32_t p_OffsetMode, bool p_SansModifContour, bool p_SlidePosFixed,
                                float p_carHeight, const std::string& p_carHeightVariable);

t_couture* NouvelleCoutureSlide(t_arbre_zones& p_zone, const t_vect2& p_point2d1, const t_vect2& p_point2d2,
                                int32_t& p_iSlide, int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides,
                                float p_offSet, int32_t p_OffsetMode, bool p_SansModifContour, bool p_SlidePosFixed,
                                float p_carHeight, const std::string& p_carHeightVariable);

// Spreads the slides above a moved slide on each sail edge (waits for the sail's edge
// listing: nothing moves until it exists).
void AjusterPositionSlidesSuperieurs(t_arbre_zones& p_zone, t_couture* p_coutureSlideModifiee,
                                     t_contour_zone* p_contour_zone);

// One edge's listing (points, seams, kinds 0 corner, 1 full batten, 2 reef, 3 slide):
// the slides after the moved one are spread evenly up to the batten or reef that
// follows them. The lists are reversed on the first edge. False when nothing moved.
bool RepartirSlidesSuperieursSurBord(t_arbre_zones& p_zone, std::vector<t_vect3> p_points,
                                     std::vector<t_couture*> p_coutures, std::vector<int32_t> p_types,
                                     bool p_premierBord, const t_couture* p_coutureSlideModifiee,
                                     t_contour_zone* p_contour_zone);

// Appends the first and last points of the seams' 3D polylines (ke_zones_attente_redressement.cpp).
void FillListeExtremitesCoutures(t_arbre_zones& p_zone, t_polygone_3d& p_liste, bool p_testCouturesFilles,
                                 bool p_testCoutures, bool p_recurse);

// (sail/seams/coutures_remplacement.cpp)
// A seam of the list is replaced at its index and handed back untouched; the zone seam
// is replaced by cutting the zone again (nil back); otherwise the new seam comes back.
std::unique_ptr<t_couture> RemplacerCouture(t_arbre_zones& p_zone, t_couture* p_OldCouture,
                                            std::unique_ptr<t_couture> p_NewCouture);

// The seam's curve becomes a polar spline; a geodesic seam is replaced in the zone by a
// plain copy (the old one freed) and pv_couture is updated.
void ConvertSeamTypeToSPolaire(t_arbre_zones& p_zone, t_couture*& pv_couture);

// A new seam, not added to the zone; nil without an outline crossing or a skeleton.
std::unique_ptr<t_couture> FindVerticalCurveAtMidSail(t_arbre_zones& p_zone, float p_recou,
                                                      const t_dispoContraintes& p_dispoContraintes,
                                                      bool p_modeAvecRondBordure);

// Cuts the foot roach away and returns branch A; the zone itself when no cutting seam
// can be built.
t_arbre_zones* CreateZoneSansRondBordure(t_arbre_zones& p_zone);

// One seam along the next listed fibre path that crosses the zone twice, or nil.
std::unique_ptr<t_couture> Script_RechercherCoutureShapeCurve(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                              t_correction_decoupe& p_correction,
                                                              T_BlocScriptDecoupe& p_BlocScript,
                                                              int32_t p_NbCouturesPoseesDansBloc,
                                                              const t_polygone_2d& p_contourInterneRestant,
                                                              const t_polygone_2d& p_coinsInterneRestant);

void AjusterShapeCurvesAvecLienCourbes(t_arbre_zones& p_zone, bool p_reconstruireSelonContrainte,
                                       t_contour_zone* p_contour_zone, bool p_SeulementCoutureFille);

// Does nothing: no control point follows a variable yet.
void AjusterShapeCurvesControlPointsWithVariables(t_arbre_zones& p_zone, bool p_reconstruireSelonContrainte,
                                                  t_contour_zone* p_contour_zone);

// The links resolved, in the order they are applied.
void RemplirLiensCourbesOrdonnes(t_arbre_zones& p_zone, t_ListeLienPointsCourbes& p_liste,
                                 bool p_SeulementCoutureFille);

int32_t NbCouturesOrvane(const t_arbre_zones& p_zone);
inline int32_t Get_NbCouturesOrvane(const t_arbre_zones& p_zone) { return NbCouturesOrvane(p_zone); }

t_coutureOrvane* get_coutureOrvane(const t_arbre_zones& p_zone, int32_t p_indice);

void ajouter_coutureOrvane(t_arbre_zones& p_zone, std::unique_ptr<t_coutureOrvane> p_coutureOrvane);

// A negative index does nothing.
void retirer_coutureOrvane(t_arbre_zones& p_zone, int32_t p_indexCoutureOrvane);

// Replaces every seam by the seams laid between the guides of each pair.
void OLD_reconstruire_Orvane(t_arbre_zones& p_zone);

// Sides: 0 left panel, 1 right panel, 2 top, 3 bottom, -1 none.
void RebuildZoneRefendue(t_arbre_zones& p_zone, bool p_forced, int32_t p_useSide, bool& pv_coutureFilleModifiee,
                         bool& pv_coutureRedresseOk);

void RebuildZoneRefendueRecurse(t_arbre_zones& p_zone, bool p_forced, int32_t p_useSide, bool& pv_coutureFilleModifiee,
                                bool p_root, bool& pv_coutureRedresseOk);

bool IsCoutureFilleFlatZoneSeparation(t_arbre_zones& p_zone, bool p_testBrancheA, bool p_testBrancheB);

t_arbre_zones* FindZoneRefendueAdjacente(t_arbre_zones& p_zone, t_couture& p_coutureFille);

// ---- Seam polyline collection (ke_zones_polys_coutures.cpp)
// Every output is optional. An empty kind set collects seams (one text line per seam),
// otherwise the elements of those kinds at real length (names). With a filter, only the
// zones whose delimitation type it holds give their seams. Polylines appended are owned
// by the lists, the seams are not.
void RemplirListePolysCoutures(t_arbre_zones& p_zone, t_liste_polygone_3d* p_liste_PolyCouturesFilles,
                               t_liste_polygone_3d* p_liste_PolyCoutures, TStringList* p_stringListinfoPanneau,
                               t_liste_polygone_3d* p_liste_PolyCouturesFillesNormales,
                               t_liste_polygone_3d* p_liste_PolyCouturesNormales, uint16_t p_typeCouture,
                               std::vector<t_couture*>* p_liste_ElemCouturesFillesOut,
                               std::vector<t_couture*>* p_liste_ElemCouturesOut,
                               const std::vector<int32_t>* p_filtreTypeDelimitationPanneauPourCouturesNormales);

// Built on first read, kept until the zone is invalidated; owned by the zone.
t_liste_infosLatte* ListeInfosLatte(t_arbre_zones& p_zone);

t_liste_infosLatte* ListeInfosRis(t_arbre_zones& p_zone);

t_liste_infosLatte* ListeInfosBandeVisu(t_arbre_zones& p_zone);

t_liste_infosLatte* ListeInfosPenons(t_arbre_zones& p_zone);

t_liste_infosLatte* ListeInfosSlides(t_arbre_zones& p_zone);

// Rebuilds the list of kind p_type: 0 battens, 1 reefs, 2 stripes, 3 tell-tales, 4 slides.
void CalculerListeInfosLatte(t_arbre_zones& p_zone, int32_t p_type);

// A new seam on the line through p_point along p_dir cut at the projected outline, owned
// by the caller; nil when the line does not cross the outline twice.
std::unique_ptr<t_couture> CreerCouture(t_arbre_zones& p_zone, float p_recou, t_type_courbe p_type_courbe,
                                        const t_vect2& p_point, const t_vect2& p_dir,
                                        const t_couture* p_coutureReference,
                                        bool p_adapteOrientationPourEviterIntersection, bool p_coutureReferenceSymAxis,
                                        int32_t p_precision_polygone_specifique, bool p_UseGeodesikAsReference);

}  // namespace zone_coutures
