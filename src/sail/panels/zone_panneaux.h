#pragma once
// What a zone of the zone tree does with its panels: meshes to develop, internal patches,
// edge seams, overlaps and hems, grain lines, display elements and seam straightening (the
// panels' internal outlines are sail/seams/zone_contours_panneaux.h). Each routine takes
// the zone it works on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class TStringList;
class T_BlocScriptDecoupe;
class t_3dAdevelopper;
class t_3dFilaire;
class t_ImageBase;
class t_Spline;
class t_additionalPanelList;
class t_arbre_zones;
class t_contour_zone;
class t_courbe;
class t_couture;
struct t_decoupagesAretes;
class t_element3D;
class t_elt3d_complexe;
class t_listeGroupTissu;
class t_liste_3dAdevelopper;
class t_liste_Boolean;
class t_liste_entiers;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_liste_postModifPanneau;
class t_liste_recouvrement;
class t_liste_reels;
class t_liste_vect2;
enum t_methode_maillage : uint8_t;
struct t_optionsMarquageZone;
struct t_optionsPanneauDeveloppe;
struct t_planMaillage;
class t_polygone_2d;
class t_polygone_3d;
class t_reference_decoupe;

namespace zone_panneaux {

int32_t get_NbContourPatchInterne(const t_arbre_zones& p_zone, int32_t p_indiceCoutPatch);

// Appends the zone seam to this branch's outline (panneaux_decoupe_branches.cpp).
void DecouperContourParCouture(t_arbre_zones& p_zone, t_couture& p_coutureFille, float p_demiRecouvrement,
                               t_arbre_zones& p_zoneParent);

// ---- Panel mesh to develop (sail/panels/panneau_maillage*.cpp)
// Rows, end meshes and counters of one panel or internal patch appended to the mesh.
// The corner polygons may gain points while the rows are built; they are as given on
// return. Taken batten ends leave p_extremitesLattes. False when a point ordering
// failed, or when the method needs a mesh-control seam the zone lacks.
bool MaillerPanneauADevelopper(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t& pv_iExt, int32_t& pv_iNoeud,
                               const t_polygone_2d& p_contour2d, t_polygone_2d& p_coins2d,
                               const t_polygone_3d& p_contour3d, t_polygone_3d& p_coins3d,
                               const t_liste_entiers& p_positions, const t_liste_entiers& p_positionsVirtuelles,
                               t_polygone_3d* p_extremitesLattes, int32_t p_panneau, bool p_option);
// Nothing unless the method is MAILLAGE_COUTURE or MAILLAGE_COUTURE_PLUS.
void CalculerPlanMoyenPanneau(t_arbre_zones& p_zone, t_methode_maillage p_methode, const t_polygone_3d& p_contour3d,
                              t_vect3& pv_P0, t_vect3& pv_N0, t_vect3& pv_U, t_vect3& pv_V);
bool CalculerRangeesCouturesPanneau(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t& pv_iNoeud,
                                    const t_planMaillage& p_plan, const t_polygone_2d& p_contour2d,
                                    t_polygone_2d& p_coins2d, const t_polygone_3d& p_contour3d,
                                    t_polygone_3d& p_coins3d, const t_liste_entiers& p_positions,
                                    const t_liste_entiers& p_positionsVirtuelles, t_polygone_3d* p_extremitesLattes);
bool CalculerMaillesExtremitesPanneau(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t& pv_iExt,
                                      int32_t& pv_iNoeud, int32_t p_iExtAvant, int32_t p_iNoeudAvant,
                                      const t_planMaillage& p_plan, const t_polygone_3d& p_contour3d,
                                      t_polygone_2d& p_coins2d, t_polygone_3d& p_coins3d,
                                      const t_polygone_3d* p_extremitesLattes);
// The batten ends lying on the panel's 3D internal outline (the zone outline for a
// negative index), in outline order; a new polygon owned by the caller.
std::unique_ptr<t_polygone_3d> ExtremitesLattesSurContourPanneau(t_arbre_zones& p_zone, int32_t p_panneau);
// The same on sub-patch j of internal-patch seam i.
std::unique_ptr<t_polygone_3d> PointsExtremitesCouturesPatchInterne(t_arbre_zones& p_zone, int32_t p_indiceCoutPatch,
                                                                    int32_t p_sousPatch);

// ---- Internal patches (sail/panels/panneau_patch_interne.cpp)
// Sub-patch j of patch seam i, rebuilt first when it is not valid. The objects stay
// the zone's.
t_polygone_2d& get_contour_patchInterne(t_arbre_zones& p_zone, int32_t i, int32_t j);
t_polygone_2d& get_coins_patchInterne(t_arbre_zones& p_zone, int32_t i, int32_t j);
t_polygone_3d& get_contour_patchInterne3D(t_arbre_zones& p_zone, int32_t i, int32_t j);
t_polygone_3d& get_coins_patchInterne3D(t_arbre_zones& p_zone, int32_t i, int32_t j);
t_liste_entiers& get_indicesPositionCoutureSurPatchInterne(t_arbre_zones& p_zone, int32_t i, int32_t j);
t_liste_entiers& get_indicesPositionCoutureVirtuelleSurPatchInterne(t_arbre_zones& p_zone, int32_t i, int32_t j);
// The panel carrying sub-patch j; -1 for a patch of kind 0.
int32_t get_indicesPanneauxSupport(t_arbre_zones& p_zone, int32_t i, int32_t j);
// Rebuilds every sub-patch of patch seam i and keeps its panel infos in step.
void CalculerContourPatchInterne(t_arbre_zones& p_zone, int32_t i);

// ---- Panel edge seams, overlaps, hems, seam end nodes and panel infos
// (sail/panels/panneaux_bords.cpp, panneaux_postmodifs.cpp, panneaux_infos_coutures.cpp)
// The four sail edges (leech, head, luff, foot) on the zone's plane, or in 3D.
void ContourProjeteSurPlanRef(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_bords);
void ContourZoneRefendue3d(t_arbre_zones& p_zone, t_liste_polygone_3d& pv_bords);
// The seams below and above panel i, projected and slightly extended; the flag lists
// are filled when given.
void RemplirCouturesBordsPanneau(t_arbre_zones& p_zone, int32_t p_panneau, t_liste_polygone_2d& pv_polys,
                                 t_liste_reels& pv_recous, t_liste_Boolean* pv_recouADroite,
                                 t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_traceRecous,
                                 bool p_sansCoutureDessous);
// The zone seams of the tree from p_depart (the plan's root when nil), pre-order.
void CollecterCouturesZonesArbre(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_polys, t_liste_reels& pv_recous,
                                 t_liste_Boolean* pv_recouADroite, t_liste_Boolean* pv_recou2Cotes,
                                 t_liste_Boolean* pv_traceRecous, t_contour_zone& p_contour, t_arbre_zones* p_depart,
                                 t_arbre_zones* p_exclue);
// Kinds 0 (hems), 1 (outline drawings) and 2 (edge yarn extensions).
void CalculerPostModifsOurletsPanneau(t_arbre_zones& p_zone, int32_t p_panneau, const t_liste_polygone_2d& p_bords,
                                      t_liste_postModifPanneau& pv_liste, int32_t p_type, bool p_seulementBordsLongs);
// Kind 3: yarn extensions over the seam overlaps.
void AppliquerPostModifPanneaux(t_arbre_zones& p_zone, int32_t p_panneau, const t_liste_polygone_2d& p_coutures,
                                const t_liste_reels& p_recous, t_liste_postModifPanneau& pv_liste, int32_t p_type);
void CalculerRecouvrementsPanneau(t_arbre_zones& p_zone, int32_t p_panneau, const t_liste_polygone_2d& p_coutures,
                                  const t_liste_reels& p_recous, const t_liste_Boolean* p_recouADroite,
                                  const t_liste_Boolean* p_recou2Cotes, const t_liste_Boolean* p_traceRecous,
                                  t_liste_recouvrement& pv_liste, int32_t p_indicePatch, bool p_pourRecouCouturesZone);
void AjouterPostModifsPanneauMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                      const t_liste_postModifPanneau& p_liste, int32_t p_premierNoeudCouture,
                                      int32_t p_premierNoeudExtremite, bool p_nouvelleListe, bool p_vider);
void AjouterRecouvrementsPanneauMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                         const t_liste_recouvrement& p_liste, int32_t p_premierNoeudCouture,
                                         int32_t p_premierNoeudExtremite, bool p_nouvelleListe,
                                         int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch);
// Appends panel i's seam info record; the polylines stand for a side without seam.
void RechercherNoeudsExtremitesCouturesPanneau(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                               int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                                               const t_polygone_3d* p_polyCote1, const t_polygone_3d* p_polyCote2);
void InfosCouturesPatchInterne(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_indiceCouturePatch,
                               int32_t p_indiceSousPatch, int32_t p_premierNoeudCouture,
                               int32_t p_premierNoeudExtremite);
void AjouterInfosPanneauMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                 int32_t p_indiceSousPatch, bool p_patchInterne);

// ---- Grain line, single-panel flattening and panel width
// (sail/panels/panneaux_droit_fil.cpp, panneau_developpe.cpp)
void AjouterDroitFilMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_panneau,
                             int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                             t_reference_decoupe* p_reference);
// Grain (G1, G2) and complementary (C1, C2) lines on the sail surface.
void CalculerPointsDroitFil(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference, t_vect3& pv_G1,
                            t_vect3& pv_G2, t_vect3& pv_C1, t_vect3& pv_C2);
void IndicesCoinsPatchInterne(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                              int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch,
                              int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite);
// New flat panels owned by the caller, or nil after a message.
std::unique_ptr<t_ImageBase> PanneauDeveloppe(t_arbre_zones& p_zone, const t_optionsPanneauDeveloppe& p_options,
                                              std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                              std::unique_ptr<t_polygone_3d>* pv_polyDev3D);
std::unique_ptr<t_ImageBase> PanneauDeveloppeSelonCoutures(t_arbre_zones& p_zone, int32_t p_indicePanneau,
                                                           bool p_suiviExtremitesCoutures,
                                                           const t_polygone_3d* p_polyAv,
                                                           const t_polygone_3d* p_polyAp);
float LargeurPanneau(t_arbre_zones& p_zone, int32_t p_indicePanneau, t_reference_decoupe* p_reference, int32_t p_mode,
                     const std::string& p_debugOutputFile);

// (sail/panels/panneaux_affichage.cpp, panneaux_caches_developper.cpp; sail/fibres)
// Cached elements owned by the zone, rebuilt when their flag is clear.
t_elt3d_complexe* Get_elt3d_complexe_panneaux_finaux(t_arbre_zones& p_zone);

t_elt3d_complexe* Get_elt3d_complexe_panneaux_finaux_tri(t_arbre_zones& p_zone);

t_elt3d_complexe* Get_elt3d_complexe_patchesInternes_finaux(t_arbre_zones& p_zone);

t_elt3d_complexe* Get_elt3d_complexe_patchesInternes_finaux_tri(t_arbre_zones& p_zone);

void Calculer_elt3d_complexe_panneaux_finaux(t_arbre_zones& p_zone);

// A panel whose triangulation fails gets no element; the others are still built.
void Calculer_elt3d_complexe_panneaux_finaux_tri(t_arbre_zones& p_zone);

void Calculer_elt3d_complexe_patchesInternes_finaux(t_arbre_zones& p_zone);

void Calculer_elt3d_complexe_patchesInternes_finaux_tri(t_arbre_zones& p_zone);

// The subtree's elements as copies owned by the composite.
void Fill_elt3d_complexe_with_panneaux(t_arbre_zones& p_zone, t_elt3d_complexe& p_elt3d_complexe);

void Fill_elt3d_complexe_with_panneaux_tri(t_arbre_zones& p_zone, t_elt3d_complexe& p_elt3d_complexe);

void Fill_elt3d_complexe_with_patchesInternes(t_arbre_zones& p_zone, t_elt3d_complexe& p_elt3d_complexe);

void Fill_elt3d_complexe_with_patchesInternes_tri(t_arbre_zones& p_zone, t_elt3d_complexe& p_elt3d_complexe);

// The check display of the panels' internal outlines, owned by this zone; its children
// are the visited zones' cached parts, not owned.
t_elt3d_complexe* TestContoursInternes(t_arbre_zones& p_zone, t_arbre_zones& p_arbreZone, bool p_recursivite,
                                       int32_t p_numPanneau, bool p_dessinerContoursInternes,
                                       bool p_dessinerCoinsInternes);

// False (and the default colours) when the group is not in the list.
bool CouleurPanneauSelonGroupeTissu(const t_arbre_zones& p_zone, int32_t p_panneau, const t_listeGroupTissu* p_liste,
                                    t_coulRGB& pv_couleur, uint8_t& pv_alpha, uint8_t& pv_spec);

bool CouleurSelonGroupeTissu(const std::string& p_nomGroupe, const t_listeGroupTissu* p_liste, t_coulRGB& pv_couleur,
                             uint8_t& pv_alpha, uint8_t& pv_spec);

// Mould refinement of every mesh below p_element, pieces not shorter than sqrt(p_x).
void ProjeterElementSurMoule(t_arbre_zones& p_zone, t_element3D& p_element, float p_x);

void ProjeterMaillageSurMoule(t_arbre_zones& p_zone, t_3dFilaire& p_maillage, float p_x);

// The inner nodes of a cut already made on the edge (either direction), in the
// direction p_n1 to p_n2; false when the edge was not cut.
bool RechercherDecoupageArete(const t_decoupagesAretes& p_decoupages, int32_t p_n1, int32_t p_n2,
                              std::vector<int32_t>& pv_noeuds);

// Cuts the edge into p_m parts put on the surface; the cut is remembered.
void DecouperAreteSurSurface(t_arbre_zones& p_zone, t_3dFilaire& p_maillage, int32_t p_n1, int32_t p_n2, int32_t p_m,
                             t_decoupagesAretes& pv_decoupages, std::vector<int32_t>& pv_noeuds);

// The mesh to develop of the zone's own panels, owned by the zone.
t_3dAdevelopper* Get_3dAdevelopperCoutures(t_arbre_zones& p_zone);

void Calculer3dAdevelopperCoutures(t_arbre_zones& p_zone);

// A new list owned by the caller, built on every call; the meshes stay the zones'.
std::unique_ptr<t_liste_3dAdevelopper> Get_liste_3dAdevelopperCoutures(t_arbre_zones& p_zone);

std::unique_ptr<t_liste_3dAdevelopper> CalculerListe3dAdevelopperCoutures(t_arbre_zones& p_zone);

t_3dAdevelopper* Get_M3dAdevelopperPatchesInternes(t_arbre_zones& p_zone);

// The zone's list (zone, then branches A and B), owned by the zone; meshes shared.
t_liste_3dAdevelopper* Get_liste_3dAdevelopperPatchesInternes(t_arbre_zones& p_zone);

// A seam end of p_branche's subtree lies on the zone seam, away from its two ends.
bool CoutureFilleAvecExtremitesInternes(t_arbre_zones& p_zone, t_arbre_zones& p_branche);

bool ContainsZoneRefendueChecked(const t_arbre_zones& p_zone);

// (sail/panels/panneaux_redressement.cpp, panneaux_ajustement_angle.cpp)
// Moves the polar spline's control points until the flat edge on the chosen side is
// straight within p_seuil; index -1 is the zone seam.
void RedresserSPolaire(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_courbe* p_courbe, t_couture* p_couture,
                       bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille, bool& pv_ok, float p_seuil,
                       int32_t& pv_nbTours, bool p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille,
                       bool& pv_coutureModifiee);

// The flat edge along the seam in its chord frame; false (both emptied) without one.
bool CalcSplinePincePourRedressementCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_Spline& p_spline,
                                            t_polygone_2d& p_polyPolesSpline,
                                            bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille, bool p_debug);

// Turns the seam just laid until panel p_indiceCouture opens by the block's angle.
void AjusterAngleCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_couture& p_couture,
                         const T_BlocScriptDecoupe& p_BlocScript, t_reference_decoupe* p_reference,
                         int32_t p_NbCouturesPoseesDansBloc, int32_t& pv_nbTours);

// Seam darts (sail/panels/panneaux_pinces_couture.cpp). The getters compute every
// seam's once when the entry is not valid; a zone whose panels are delimited by pairs of
// seams has none and gets an empty spline.
t_Spline* get_SplinePince(t_arbre_zones& p_zone, int32_t p_indice);

t_Spline* get_SplinePinceAvant(t_arbre_zones& p_zone, int32_t p_indice);

t_Spline* get_SplinePinceApres(t_arbre_zones& p_zone, int32_t p_indice);

void CalculerSplinesPince(t_arbre_zones& p_zone);

// The zone seam's dart (sail/panels/panneaux_pince_couture_fille.cpp), recomputed on
// every call: empty without a zone seam; the approximate strip method when a seam of a
// branch ends on the zone seam away from its ends, else the exact method.
t_Spline* Get_SplinePinceCoutureFille(t_arbre_zones& p_zone);

// The flat edge, outline and barycentre of the panel of p_branche's side that touches
// the zone seam, in the seam's chord frame; false when it cannot be flattened.
bool BordPanneauDeveloppeCoteCouture(t_arbre_zones& p_zone, t_arbre_zones& p_branche, t_polygone_2d& pv_bord,
                                     t_polygone_2d& pv_contour, t_vect2& pv_barycentre);

// The same from the split zone next to the zone seam on p_branche's side, developed whole.
bool BordZoneRefendueCoteCouture(t_arbre_zones& p_zone, t_arbre_zones& p_branche, t_polygone_2d& pv_bord,
                                 t_polygone_2d& pv_contour, t_vect2& pv_barycentre);

// The exact dart of the zone seam from the two flat edges; p_separationA/B: that side
// is a split zone developed whole. False when an edge failed.
bool CalculerSplinePinceCoutureFille(t_arbre_zones& p_zone, bool p_separationA, bool p_separationB,
                                     t_liste_vect2& pv_courbe);

// The approximate dart from two strips on either side of the zone seam's chord.
bool CalculerSplinePinceCoutureFilleApprox(t_arbre_zones& p_zone, t_liste_vect2& pv_courbe);

// Upper-case forms of the groups in use not yet listed; nothing for a nil list.
void RemplirListeMaterialGroups(const t_arbre_zones& p_zone, TStringList* p_stringList);

// p_old comes upper-cased and trimmed.
void RemplacerMaterialGroups(t_arbre_zones& p_zone, const std::string& p_old, const std::string& p_new, bool p_all,
                             bool p_Panels, bool p_InternalPatches);

void SetAdditionalPanelList(t_arbre_zones& p_zone, std::unique_ptr<t_additionalPanelList> p_liste);

// The panels of this zone, A, B and the layers (depth first) copied into one new list
// of this zone; every visited list is freed. nil when none was found.
void MergeAndCleanAdditionalPanelList(t_arbre_zones& p_zone);

// A new composite owned by the caller: a copy of the cached display, then the same of
// branches A and B when the zone is split.
std::unique_ptr<t_elt3d_complexe> Get_elt3d_complexe_AdditionalPanels(t_arbre_zones& p_zone);

// ---- Panel-to-mould deviation display (ke_zones_ecart_moule.cpp)
// A new composite owned by the caller: a copy of the zone's own deviation element for
// a final zone (or a split zone shown as one piece), else branch A's then branch B's.
std::unique_ptr<t_elt3d_complexe> elt3d_complexe_diff_moule_panneaux(t_arbre_zones& p_zone);
// The zone's deviation element: the final panels re-meshed into strips, each facet
// coloured by its distance to the mould. Built once; every later read recolours it
// with the plan's current maximum from the kept distances, with no new search.
t_elt3d_complexe* elt3d_complexe_diff_moule_panneaux_finaux(t_arbre_zones& p_zone);
// Blue on the mould to red at p_distanceMax or beyond, alpha 178; transparent white
// for a facet without a distance (negative). A maximum not above 0 shows every facet red.
t_coul4Byte CouleurEcartMoule(float p_distance, float p_distanceMax);
t_elt3d_complexe* Get_elt3d_complexe_AdditionalPanels_finaux(t_arbre_zones& p_zone);
void Calculer_elt3d_complexe_AdditionalPanels_finaux(t_arbre_zones& p_zone);

// ---- Marks of this tree on the meshes to develop of a plan (ke_zones_marquage.cpp)
// The seams, fibre passes, tapes and zone seams: the zone, branches A and B, then the
// layers.
void Ajouter_points_marquage_zone(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage,
                                  const t_optionsMarquageZone& p_options);
// The notches of every final zone's seams; layers are not visited.
void Ajouter_points_marquage_crans_montage_coutures(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage,
                                                    int32_t p_SeamAssemblingMarks);
// The named points of the zone's battens, reefs and slides (this zone only).
void Ajouter_points_marquage_PtsReference_zone(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage,
                                               bool p_calculs2d, int32_t p_typePlanSource, int32_t p_typePlanDest);
// The outlines of the zone's additional panels, for a patch source plan only.
void Ajouter_points_marquage_additionalPanels(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage,
                                              bool p_calculs2d, int32_t p_typePlanSource, int32_t p_typePlanDest,
                                              bool p_flipped, bool p_exportSettingsPoseMarquage);
// Short "Mark_FL" lines across the luff at its eighths, placed from the luff flattened
// before broadseaming; nothing without a sail, a surface or that luff.
void Ajouter_marques_Guindant_Before_Broadseaming(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage);
// Nothing is traced from the sail outline.
void Ajouter_trace_contour_voile(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage);

// ---- Meshes to develop of a final zone; the split zone developed flat
// (ke_zones_calcul_panneaux.cpp, ke_zones_refendue_developpee.cpp)
// Appends the meshes of the zone's panels; the two counters run on. After a panel whose
// mesh fails no later one is meshed (their other data still are), and one message is
// shown at the end. p_calculs2d and pv_NumPano are only passed on.
void calculer_panneaux(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                       int32_t& pv_NumPano, bool p_calculs2d,
                       bool p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch);
void calculer_patchInterne(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_inoeud, int32_t& pv_iExt,
                           int32_t& pv_NumPano, bool p_calculs2d);
void CalculerPanneauxPlanFibres(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud,
                                int32_t& pv_iExt, const t_liste_polygone_2d& p_bords);
void CalculerPanneauxPlanPatchs(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud,
                                int32_t& pv_iExt, const t_liste_polygone_2d& p_bords, bool p_force);
void AjouterRecouvrementsSousPatch(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_patch,
                                   int32_t p_sousPatch, int32_t p_numeroPanneau, int32_t p_noeudAvant,
                                   int32_t p_extAvant);
// The split zone as one panel: a stripped temporary copy read back from the zone's
// record, meshed into pv_maillage and freed. The user's alias is never touched.
void CalculerPanneauxZoneRefendueUnePiece(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud,
                                          int32_t& pv_iExt, int32_t& pv_NumPano, bool p_calculs2d);
// A new flat panel of the whole split zone owned by the caller, nil when the
// development fails.
std::unique_ptr<t_ImageBase> CalculerPanneauZoneRefendue(t_arbre_zones& p_zone, bool p_AddElementsInternes,
                                                         bool p_suiviCouture, t_couture* p_coutureRef,
                                                         bool p_nouvelleMethodePourOurletsZoneRefendue);
// Builds f_contour_zone_refendue and the four virtual sail edges from the development;
// a copy of the sail outline flagged flat when it fails.
void ConstruireContourZoneRefendue(t_arbre_zones& p_zone);
// The flat outline and the sail edges laid from a development of the zone.
void PoserContourZoneRefendue(t_arbre_zones& p_zone, const t_ImageBase& p_image);

// Every panel of the final zones laid flat (branches A then B, no layers); owned by the caller.
void FillListePanneauxRecurse(t_arbre_zones& p_zone, std::vector<std::unique_ptr<t_ImageBase>>& p_listePanneaux);

// Seams with their dart splines; a split zone stops the walk; layers are not visited.
void RemplirListCouturesAvecPince(t_arbre_zones& p_zone, std::vector<t_couture*>& p_listeCoutures,
                                  std::vector<t_Spline*>& p_listeSpinePinces,
                                  std::vector<t_Spline*>* p_listeSpinePincesAv,
                                  std::vector<t_Spline*>* p_listeSpinePincesAp);

}  // namespace zone_panneaux
