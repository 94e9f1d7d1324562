#pragma once
// A node of the zone tree of a sail plan: a zone on the sail, either cut by one zone seam
// into branches A and B, or final, holding the seams that cut it into panels, its
// internal patches, scripts and per-panel caches. Layers are further trees laid over the
// same outline. Each subsystem's methods of the class live in a source file of its own
// folder (zones here, panels in sail/panels).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "sail/shape/voile_forme.h"

class TStringList;
class T_ListeSpline;
class T_ScriptDecoupe;
class T_BlocScriptDecoupe;
class T_ScriptSlides;
class t_3dAdevelopper;
class t_ImageBase;
class t_reference_decoupe;
class T_BlocScriptDecoupe;
class t_correction_decoupe;
struct t_optionsPanneauDeveloppe;
class t_3dFilaire;
class t_ListeLienPointsCourbes;
class t_Mat_entiers;
class t_Spline;
class t_contour_zone;
class t_couture;
class t_courbe;
struct t_dispoContraintes;
enum t_type_courbe : uint8_t;
class t_elt3d_complexe;
class t_listeInfoPanneau;
class t_listeTools;
class t_liste_3dAdevelopper;
class t_listeGroupTissu;
class t_element3D;
struct t_decoupagesAretes;
class t_liste_Boolean;
class t_liste_Mat_entiers;
class t_liste_NoeudModifContour;
class t_liste_ScriptStringSail;
class t_liste_coutures;
class t_liste_entiers;
class t_liste_indice;
class t_liste_infosLatte;
class t_liste_liste_Boolean;
class t_liste_liste_indice;
class t_liste_liste_polygone_2d;
class t_liste_liste_polygone_3d;
class t_liste_liste_reels;
class t_ListeCourbes;
class t_listeCouturesPasses;
class t_liste_modifContour;
class t_modifContour;
struct t_NoeudModifContour;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_liste_postModifPanneau;
class t_liste_recouvrement;
class t_liste_reels;
class t_liste_tape;
class t_plan_de_coupe;
class t_polygone_3d;
class t_ScriptStringSail;
class t_polygone_2d;
class t_liste_vect2;
class t_skeleton;
class t_surface_trimora;
struct t_planMaillage;
struct t_triangleSurface;
class t_Liste_arbre_zones;
class t_infoPanneau;
class t_coutureOrvane;
class t_liste_couturesOrvane;
class t_additionalPanelList;
struct t_optionsMarquageZone;
// Zone record stream and zone variables
class TStream;
class t_liste_vect3;
class t_FormulaIntermediateVarList;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

enum t_type_invalidation : uint8_t {
  INVALIDE_ALL = 0,
  INVALIDE_COUTURES = 1,
  INVALIDE_PATCHES_INTERNES = 2,
  INVALIDE_ALL_EXCEPT_CONTOURZONE = 3
};
enum t_propagation_invalidation : uint8_t { PI_LOCAL = 0, PI_RECURSE = 1, PI_ALL = 2 };
enum t_methode_maillage : uint8_t {
  MAILLAGE_ORTHOGONAL = 0,
  MAILLAGE_PARALLELE = 1,
  MAILLAGE_COUTURE = 2,
  MAILLAGE_AUTO = 3,
  MAILLAGE_COUTURE_PLUS = 4
};
// Values with the outline modifications (MODIF_CONTOUR_ENTRE_LATTES, ..._ENTRE_COUTURES_ZONE).
enum t_mode_modif_contour : uint8_t;
enum t_mode_reconstruction : uint8_t { MR_ALL = 0, MR_CURRENTLAYER = 1 };

// Frees a zone's Orvane pair list where the pair classes are known.
struct t_liberateurCouturesOrvane {
  void operator()(t_liste_couturesOrvane* p_liste) const;
};

// Frees a zone's additional-panel list where the panel classes are known.
struct t_liberateurAdditionalPanelList {
  void operator()(t_additionalPanelList* p_liste) const;
};

// Frees a zone's intermediate variables where their class is known.
struct t_liberateurFormulaIntermediateVarList {
  void operator()(t_FormulaIntermediateVarList* p_liste) const;
};

// The straight-edge threshold of a zone outside any plan.
inline constexpr float kSeuilStraightEdgeSansPlan = 0.0002f;

// The shape's geodesics run in a zone through t_zone_geodesique.
class t_arbre_zones : public t_zone_geodesique {
public:
  // create: a final zone with one panel on the given outline, which takes the lists.
  // Nil overlap corners (indices) become copies of the corners (indices). A logic error
  // without a plan.
  t_arbre_zones(std::unique_ptr<t_polygone_3d> p_coins, std::unique_ptr<t_liste_indice> p_indices_coins,
                std::unique_ptr<t_polygone_3d> p_poly_contour, t_plan_de_coupe* p_parent,
                std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou);
  // Destroy: frees everything the node owns, branches and layers first.
  ~t_arbre_zones();
  t_arbre_zones(const t_arbre_zones&) = delete;
  t_arbre_zones& operator=(const t_arbre_zones&) = delete;

  // ---- Tree structure and content
  t_plan_de_coupe* f_parent = nullptr;  // not owned
  std::unique_ptr<t_contour_zone> f_contour_zone;
  std::unique_ptr<t_contour_zone> f_contour_zone_refendue;
  std::unique_ptr<t_couture> f_couture_fille;
  std::unique_ptr<t_arbre_zones> f_branche_a, f_branche_b;
  std::unique_ptr<t_liste_coutures> f_coutures;
  std::unique_ptr<t_liste_coutures> f_patchesInternes;
  std::unique_ptr<T_ScriptDecoupe> f_scriptDecoupe;
  std::unique_ptr<t_Liste_arbre_zones> f_layers;
  t_arbre_zones* f_LayerReference = nullptr;  // not owned
  std::unique_ptr<t_liste_coutures> f_courbesStringSail;
  std::unique_ptr<t_liste_ScriptStringSail> f_ListeScriptStringSail;
  std::unique_ptr<t_liste_modifContour> f_coutures_modifs_contour;
  std::unique_ptr<t_polygone_3d> f_polygone_contour_modifie;
  float f_surface_modifs_contour = 0;
  bool f_Polygone_Contour_modifie_ok = false;
  float f_orientation = 0;
  std::unique_ptr<t_3dFilaire> f_visuMailles_shift;

  // ---- Identification
  std::string f_identificateurZone;
  std::string f_alias_utilisateur;
  int32_t f_indiceZoneDansVoile = -1;
  int32_t f_indicePanneau0DansVoile = -1;
  int32_t f_indicePatchInterne0DansVoile = -1;

  // ---- Meshing and split-zone settings
  std::unique_ptr<t_couture> f_couture_mailleur;
  float f_angle_decalage_generatrice = 0;
  t_methode_maillage f_methodeMailleur = MAILLAGE_COUTURE;
  bool f_ZoneRefendue = false;
  bool f_ZoneRefendueChecked = false;
  bool f_ModeZoneRefendueEnabled = true;
  bool f_ParentZoneRefendue = false;
  t_arbre_zones* f_RefParentZoneRefendue = nullptr;  // not owned
  bool f_ShowMaillageZoneRefendue = false;
  int32_t f_SurfaceReferenceType = 0;
  std::unique_ptr<t_polygone_3d> f_polyChuteVirtuelleZoneRefendue, f_polyCorneVirtuelleZoneRefendue,
      f_polyGuindantVirtuelleZoneRefendue, f_polyBordureVirtuelleZoneRefendue;
  bool f_RemoveBroadseams = false, f_RemoveNegativeBroadseams = false, f_SmoothBroadseamsStart = false,
       f_SmoothBroadseamsEnd = false;
  bool f_StraightEdgeOnLeftPanelOfZoneSeams = false, f_StraightEdgeOnRightPanelOfZoneSeams = false,
       f_StraightEdgeOnTopSeam = false, f_StraightEdgeOnBottomSeam = false;

  // ---- Per-panel caches (one entry per panel)
  std::unique_ptr<t_liste_polygone_2d> f_contoursInternes, f_contoursInternesSansRecou, f_coinsInternes,
      f_coinsInternesAvecRecou;
  std::unique_ptr<t_liste_polygone_3d> f_contoursInternes3D, f_contoursInternes3DSansRecou, f_coinsInternes3D,
      f_coinsInternes3DAvecRecou;
  std::unique_ptr<t_Mat_entiers> f_indicesPositionsCoutureSurContourInterne,
      f_indicesPositionsCoutureSurContourInterneSansRecou, f_indicesPositionCoutureVirtuelleSurContourInterne;
  std::unique_ptr<t_liste_Boolean> f_contoursEtCoinsInternes_ok;
  std::unique_ptr<t_listeInfoPanneau> f_liste_infosPanneaux;
  std::unique_ptr<t_listeInfoPanneau> f_liste_infosPatchesInternes;
  std::unique_ptr<t_liste_indice> f_liste_nbInfosPatch_par_CoutPatchInterne;

  // ---- Laying settings of the panels
  int32_t f_TypeDelimitationPanneauPourPose = 0;
  int32_t f_OptionDelimitationPanneauPourPose = 0;
  int32_t f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = -1;
  t_vect2 f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose{};
  int32_t f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = -1;
  t_vect2 f_PointDansContourProjetePourReferencePanneauPourPose2{};

  // ---- Per-internal-patch caches (outer: one per internal-patch seam; inner: per sub-patch)
  std::unique_ptr<t_liste_liste_polygone_2d> f_contoursPatchesInternes, f_coinsPatchesInternes;
  std::unique_ptr<t_liste_liste_polygone_3d> f_contoursPatchesInternes3D, f_coinsPatchesInternes3D;
  std::unique_ptr<t_liste_liste_Boolean> f_contoursEtCoinsPatchesInternes_ok;
  std::unique_ptr<t_liste_Mat_entiers> f_indicesPositionsCoutureSurPatchInterne,
      f_indicesPositionCoutureVirtuelleSurPatchInterne;
  std::unique_ptr<t_liste_liste_indice> f_indicesPanneauxSupport;

  // ---- Mesh and display caches
  std::unique_ptr<t_liste_3dAdevelopper> f_liste_3dAdevelopperCoutures;
  bool f_liste_3dAdevelopperCoutures_ok = false;
  std::unique_ptr<t_3dAdevelopper> f_3dAdevelopperCoutures;
  bool f_3dAdevelopperCoutures_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_panneaux_finaux;
  bool f_elt3d_complexe_panneaux_finaux_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_panneaux_finaux_tri;
  bool f_elt3d_complexe_panneaux_finaux_tri_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_patchesInternes_finaux;
  bool f_elt3d_complexe_patchesInternes_finaux_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_patchesInternes_finaux_tri;
  bool f_elt3d_complexe_patchesInternes_finaux_tri_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_diff_moule_panneaux_finaux;
  bool f_elt3d_complexe_diff_moule_panneaux_finaux_ok = false;
  float f_LastdistMouldPanelMax = -1;
  std::vector<std::vector<float>> f_tabDistancesPanelsMould;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_AdditionalPanels_finaux;
  bool f_elt3d_complexe_AdditionalPanels_finaux_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_coutures;
  bool f_elt3d_complexe_coutures_ok = false;
  // The container is owned, its children are not: it is emptied before it is freed.
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_ContoursInternes;
  std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_ContoursInternesLoc;
  bool f_elt3d_complexe_ContoursInternesLoc_ok = false;
  std::unique_ptr<t_liste_3dAdevelopper> f_liste_3dAdevelopperPatchesInternes;
  bool f_liste_3dAdevelopperPatchesInternes_ok = false;
  std::unique_ptr<t_3dAdevelopper> f_3dAdevelopperPatchesInternes;
  bool f_3dAdevelopperPatchesInternes_ok = false;

  // ---- Outline-modification nodes
  std::unique_ptr<t_liste_NoeudModifContour> f_ListeNoeudPourModifContour;
  bool f_ListeNoeudPourModifContour_ok = false;
  t_mode_modif_contour f_mode_modif_contour{};

  // ---- Darts (one entry per seam)
  std::unique_ptr<T_ListeSpline> f_listeSplinePinceAvant, f_listeSplinePinceApres, f_listeSplinePince;
  std::unique_ptr<t_liste_Boolean> f_pince_ok;
  int32_t f_idMaillageUtilisePourCalculPince = 0;
  std::unique_ptr<t_Spline> f_splinePinceCoutureFille;
  bool f_splinePinceCoutureFilleIsApprox = true;

  // ---- Batten and line-feature infos
  std::unique_ptr<t_liste_infosLatte> f_ListeInfosLatte, f_ListeInfosRis, f_ListeInfosBandeVisu, f_ListeInfosPenons,
      f_ListeInfosSlides;
  bool f_ListeInfosLatte_ok = false, f_ListeInfosRis_ok = false, f_ListeInfosBandeVisu_ok = false,
       f_ListeInfosPenons_ok = false, f_ListeInfosSlides_ok = false;

  // ---- Edge settings, seam adjustment and fibre caches
  float f_LeechHemming = 0, f_HeadHemming = 0, f_LuffHemming = 0, f_FootHemming = 0;
  bool f_MarkFootHemming = true, f_MarkLuffHemming = true, f_MarkHeadHemming = true, f_MarkLeechHemming = true;
  float f_HemmingsMinimumPanelEdgeLength = 0.01f;
  int32_t f_HemmingsMinimumPanelEdgeLengthUnit = 1;
  float f_HemmingsSeamAngleThresholdLuff = 0.3926991f, f_HemmingsSeamAngleThresholdLeech = 0.3926991f,
        f_HemmingsSeamAngleThresholdHead = 0.3926991f, f_HemmingsSeamAngleThresholdFoot = 0.3926991f;
  bool f_adjustSeamEnd = false, f_adjustSeamStart = false;
  float f_SeamAdjustementThreshold = 0.1f;
  bool f_RealStringVizadPathsValid = false;
  std::unique_ptr<t_liste_polygone_3d> f_RealStringVizadPaths, f_RealStringVizadPathsNormales;
  std::unique_ptr<t_liste_polygone_2d> f_RealStringVizadPathsProjeteZoneMere;
  std::unique_ptr<TStringList> f_RealStringVizadId;
  std::unique_ptr<std::vector<t_ScriptStringSail*>> f_RealStringVizadRefScript;  // scripts not owned
  std::unique_ptr<t_liste_indice> f_RealStringSailIdSection, f_RealStringSailIdPass;
  bool f_RecurseRealStringVizadPathsValid = false;
  // Gathered from the zones below: the lists are owned, what they point at is not.
  std::unique_ptr<std::vector<t_polygone_3d*>> f_RecurseRealStringVizadPaths,
      f_RecurseRealStringVizadPathsNormales;
  std::unique_ptr<std::vector<const void*>> f_RecurseRealStringVizadPathsProjeteZoneMere;
  std::unique_ptr<TStringList> f_RecurseRealStringVizadId;
  std::unique_ptr<std::vector<t_ScriptStringSail*>> f_RecurseRealStringVizadRefScript;
  bool f_scriptSlidesActifs = false;
  std::unique_ptr<T_ScriptSlides> f_scriptSlidesHead, f_scriptSlidesLuff, f_scriptSlidesFoot, f_scriptSlidesLeech;
  int32_t f_nbPanneauxProduits = 0, f_nbPatchesInternesProduits = 0;
  float f_facteur_precision_maillage = 1;
  float f_SeamToSeamCornerAngleThresholdRad = 0;
  std::unique_ptr<t_listeTools> f_listeDPITools;
  float f_LeechEdgeDrawingSize = 0, f_HeadEdgeDrawingSize = 0, f_LuffEdgeDrawingSize = 0, f_FootEdgeDrawingSize = 0;
  bool f_couturesHautePrecision = false;
  bool f_useOutlineWithNegatives = false;
  bool f_useOutlineWithMastSleeve = false;
  bool f_InvertNumberPos = false;
  bool f_NumberPosOnSeamLineSide = true;
  std::unique_ptr<t_liste_polygone_2d> f_listepolyProjetePourRechercheCoutureParallele;
  bool f_IsZoneSymmetric = false;
  t_arbre_zones* f_RefZoneSymmetricReference = nullptr;  // not owned
  std::string f_VariableLeechHemming, f_VariableHeadHemming, f_VariableLuffHemming, f_VariableFootHemming;
  std::string f_VariableLeechOutline, f_VariableHeadOutline, f_VariableLuffOutline, f_VariableFootOutline;
  int32_t f_UVParamsFurlingMode = 0;
  float f_UVParamsDiametreTubeEnroulement = 0.05f;
  float f_UVParamsDeltaDiametrePremierTour = 0.012f;
  float f_UVParamsDeltaDiametreMoyen = 0.01f;
  float f_UVParamsCoeffMargeFixeLeech = 0.1f;
  float f_UVParamsCoeffMargeFixeExtraTopLeech = 0;
  float f_UVParamsCoeffMargeLeech = 0.5f;
  float f_UVParamsCoeffMargeFixeFoot = 0.1f;
  float f_UVParamsCoeffMargeFoot = 0.5f;
  std::string f_VariableUVParamsDiametreTubeEnroulement, f_VariableUVParamsDeltaDiametrePremierTour,
      f_VariableUVParamsDeltaDiametreMoyen, f_VariableUVParamsCoeffMargeFixeLeech,
      f_VariableUVParamsCoeffMargeFixeExtraTopLeech, f_VariableUVParamsCoeffMargeLeech,
      f_VariableUVParamsCoeffMargeFixeFoot, f_VariableUVParamsCoeffMargeFoot;
  std::unique_ptr<t_liste_tape> f_liste_tape;
  float f_LeechCordEA = 0, f_HeadCordEA = 0, f_LuffCordEA = 0, f_FootCordEA = 0;
  std::string f_LeechCordSplitAt, f_HeadCordSplitAt, f_LuffCordSplitAt, f_FootCordSplitAt;
  std::unique_ptr<t_ListeLienPointsCourbes> f_ListeLienPointsCourbes_NOTUSEDANYMORE;
  float f_SlideMinDistanceFromReef = -1, f_SlideMinDistanceFromFullBatten = -1;
  std::string f_VariableSlideMinDistanceFromReef, f_VariableSlideMinDistanceFromFullBatten;
  // Always false: the seams use the surface's own search hint.
  bool f_calculer_polygone3d_couture_en_multithread = false;

  // ---- Plain properties
  t_plan_de_coupe* parent() const { return f_parent; }
  t_contour_zone* contour_Non_Flat_zone() const { return f_contour_zone.get(); }
  t_couture* couture_fille() const { return f_couture_fille.get(); }
  t_arbre_zones* branche_a() const { return f_branche_a.get(); }
  t_arbre_zones* branche_b() const { return f_branche_b.get(); }
  T_ScriptDecoupe* scriptDecoupe() const { return f_scriptDecoupe.get(); }
  t_Liste_arbre_zones* Layers() const { return f_layers.get(); }
  t_arbre_zones* LayerReference() const { return f_LayerReference; }
  t_liste_ScriptStringSail* ListeScriptStringSail() const { return f_ListeScriptStringSail.get(); }
  t_listeInfoPanneau* liste_infosPanneaux() const { return f_liste_infosPanneaux.get(); }
  t_listeInfoPanneau* liste_infosPatchesInternes() const { return f_liste_infosPatchesInternes.get(); }
  t_liste_tape* Liste_tape() const { return f_liste_tape.get(); }
  t_listeTools* listeDPITools() const { return f_listeDPITools.get(); }
  t_couture* couture_mailleur() const { return f_couture_mailleur.get(); }
  t_Spline* SplinePinceCoutureFille() const { return f_splinePinceCoutureFille.get(); }
  t_methode_maillage MethodeMailleur() const { return f_methodeMailleur; }
  float orientation() const { return f_orientation; }
  bool calculer_polygone3d_couture_en_multithread() const { return f_calculer_polygone3d_couture_en_multithread; }
  bool CouturesHautePrecision() const { return f_couturesHautePrecision; }

  // ---- Seams of a final zone
  int32_t NbCoutures() const;
  // The list's index error outside it.
  t_couture* get_couture(int32_t i_couture) const;
  int32_t GetIndiceCouture(const t_couture* p_couture) const;
  // Takes ownership; keeps the per-panel and dart entries in step with the seams.
  int32_t ajouter_couture(std::unique_ptr<t_couture> p_couture);
  // A seam the zone does not hold is freed when asked (it must then be owned by
  // nobody else) and the zone stays as it is. Without destruction the caller takes the
  // seam over.
  void retirer_couture(t_couture* p_couture, bool p_DestroyCouture);
  // Without destruction the seam is handed back (nothing for a negative index).
  std::unique_ptr<t_couture> retirer_couture(int32_t p_indexCouture, bool p_DestroyCouture);

  // ---- Internal patches
  int32_t NbPatchesInternes() const;
  int32_t NbPatchesInternesInduits() const;
  t_couture* get_PatchInterne(int32_t i_Patch) const;
  int32_t get_NbContourPatchInterne(int32_t p_indiceCoutPatch) const;
  int32_t Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(int32_t p_indiceCoutPatch,
                                                                             int32_t p_indiceSousPatch) const;
  void IndicesCorrespondantPatchInterneInduit(int32_t p_idPatchInterneInduit, int32_t& p_idCouturePatchInterne,
                                              int32_t& p_idSousPatch) const;
  int32_t ajouter_couture_patchInterne(std::unique_ptr<t_couture> p_couture);
  // Always frees the seam; one the zone does not hold leaves the zone as it is.
  void retirer_couture_patchInterne(t_couture* p_couture);
  void retirer_couture_patchInterne(int32_t p_indexCouture);

  // ---- Fibre-layout curves
  int32_t NbCourbeStringSail() const;
  t_couture* get_courbeStringSail(int32_t p_indice) const;
  int32_t ajouter_courbeStringSail(std::unique_ptr<t_couture> p_courbeStringSail);
  void retirer_courbeStringSail(int32_t p_indexCourbeStringSail);
  void retirer_courbeStringSail(t_couture* p_courbeStringSail);

  // ---- Invalidation
  void invaliderZone(t_type_invalidation p_typeInvalidation, const t_couture* p_elementModifie,
                     t_propagation_invalidation p_propagationInvalidation);
  void invaliderRepresentation3d();
  void invaliderPinces();
  void InvaliderRecurseRealStringVizadPaths();

  // ---- Split zones
  // The split-zone outline for a split zone (built on first use), else the zone's own.
  t_contour_zone* contour();
  // contour() as the shape sees it.
  t_plan_zone* PlanDeReference() override;
  t_arbre_zones* GetRefZoneRefendue();
  float GetSeuilStraightEdge() const;
  bool ZoneRefendue() const { return f_ZoneRefendue; }
  void SetZoneRefendue(bool p_valeur);
  bool ZoneRefendueChecked() const { return f_ZoneRefendueChecked; }
  void SetZoneRefendueChecked(bool p_valeur);
  bool ModeZoneRefendueEnabled() const { return f_ModeZoneRefendueEnabled; }
  void SetModeZoneRefendueEnabled(bool p_valeur) { f_ModeZoneRefendueEnabled = p_valeur; }
  bool ParentZoneRefendue() const { return f_ParentZoneRefendue; }
  void SetParentZoneRefendue(bool p_valeur);
  t_arbre_zones* RefParentZoneRefendue() const { return f_RefParentZoneRefendue; }
  void SetRefParentZoneRefendue(t_arbre_zones* p_valeur);
  bool ShowMaillageZoneRefendue() const { return f_ShowMaillageZoneRefendue; }
  void SetShowMaillageZoneRefendue(bool p_valeur);
  void SetStraightEdgeOnLeftPanelOfZoneSeams(bool p_valeur);
  void SetStraightEdgeOnRightPanelOfZoneSeams(bool p_valeur);
  void SetStraightEdgeOnTopSeam(bool p_valeur);
  void SetStraightEdgeOnBottomSeam(bool p_valeur);

  // ---- Settings (each write invalidates what depends on it)
  void SetLeechCordEA(float p_valeur);
  void SetHeadCordEA(float p_valeur);
  void SetLuffCordEA(float p_valeur);
  void SetFootCordEA(float p_valeur);
  void SetLeechCordSplitAt(const std::string& p_valeur);
  void SetHeadCordSplitAt(const std::string& p_valeur);
  void SetLuffCordSplitAt(const std::string& p_valeur);
  void SetFootCordSplitAt(const std::string& p_valeur);
  void SetLeechHemming(float p_valeur);
  void SetHeadHemming(float p_valeur);
  void SetLuffHemming(float p_valeur);
  void SetFootHemming(float p_valeur);
  void SetMarkLeechHemming(bool p_valeur);
  void SetMarkHeadHemming(bool p_valeur);
  void SetMarkLuffHemming(bool p_valeur);
  void SetMarkFootHemming(bool p_valeur);
  void SetHemmingsMinimumPanelEdgeLength(float p_valeur);
  void SetHemmingsMinimumPanelEdgeLengthUnit(int32_t p_valeur);
  void SetHemmingsSeamAngleThresholdLuff(float p_valeur);
  void SetHemmingsSeamAngleThresholdLeech(float p_valeur);
  void SetHemmingsSeamAngleThresholdHead(float p_valeur);
  void SetHemmingsSeamAngleThresholdFoot(float p_valeur);
  void SetSlideMinDistanceFromReef(float p_valeur);
  void SetSlideMinDistanceFromFullBatten(float p_valeur);
  void SetRemoveBroadseams(bool p_valeur);
  void SetRemoveNegativeBroadseams(bool p_valeur);
  void SetSmoothBroadseamsStart(bool p_valeur);
  void SetSmoothBroadseamsEnd(bool p_valeur);
  void SetMethodeMailleur(t_methode_maillage p_valeur);
  void Setfacteur_precision_maillage(float p_valeur);
  void SetSeamToSeamCornerAngleThresholdRad(float p_valeur);
  void SetuseOutlineWithNegatives(bool p_valeur);
  void SetuseOutlineWithMastSleeve(bool p_valeur);
  void SetInvertNumberPos(bool p_valeur);
  void SetNumberPosOnSeamLineSide(bool p_valeur);
  void SetUVParamsFurlingMode(int32_t p_valeur);
  void SetUVParamsDiametreTubeEnroulement(float p_valeur);
  void SetUVParamsDeltaDiametrePremierTour(float p_valeur);
  void SetUVParamsDeltaDiametreMoyen(float p_valeur);
  void SetUVParamsCoeffMargeFixeLeech(float p_valeur);
  void SetUVParamsCoeffMargeFixeExtraTopLeech(float p_valeur);
  void SetUVParamsCoeffMargeLeech(float p_valeur);
  void SetUVParamsCoeffMargeFixeFoot(float p_valeur);
  void SetUVParamsCoeffMargeFoot(float p_valeur);
  // Plain values, no invalidation.
  void SetLeechEdgeDrawingSize(float p_valeur) { f_LeechEdgeDrawingSize = p_valeur; }
  void SetHeadEdgeDrawingSize(float p_valeur) { f_HeadEdgeDrawingSize = p_valeur; }
  void SetLuffEdgeDrawingSize(float p_valeur) { f_LuffEdgeDrawingSize = p_valeur; }
  void SetFootEdgeDrawingSize(float p_valeur) { f_FootEdgeDrawingSize = p_valeur; }
  // The nine UV values and their eight expressions, without invalidation.
  void CopyUVParamsFrom(const t_arbre_zones& p_source);
  bool isCurveUsingUVParamsFound() const;

  // ---- Script helpers
  void Script_PreparerPoseCoutureScript();
  void SetGroupeTissuFromScript(bool p_value);

  // ---- Cutting-script reference and radial, star and parallel seam searches
  // (sail/seams/script_reference.cpp, script_radiales.cpp, script_etoiles.cpp,
  // script_paralleles.cpp). The searches return new seams not yet in the zone.
  void Script_RechercherReference(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript);
  bool Script_RechercheCoutureNecessaire(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript,
                                         int32_t p_NbCouturesPoseesDansBloc, bool& pv_tailleDernierPanneau_calculee);
  // Leaves the corrections as they were created.
  void Script_InitialiserCorrection(const T_BlocScriptDecoupe& p_BlocScript, t_correction_decoupe& p_correction,
                                    t_correction_decoupe& p_correctionFirstPanel,
                                    t_correction_decoupe& p_correctionPrevPanel, int32_t p_nbCouturesPoseesDansBloc);
  std::unique_ptr<t_couture> Script_RechercherCoutureRadiale(t_reference_decoupe& p_reference,
                                                             t_correction_decoupe& p_correction,
                                                             T_BlocScriptDecoupe& p_BlocScript,
                                                             int32_t p_NbCouturesPoseesDansBloc,
                                                             const t_polygone_2d& p_contourInterneRestant,
                                                             const t_polygone_2d& p_coinsInterneRestant);
  void Script_RechercherCouturesEtoiles_old(t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
                                            T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                            std::unique_ptr<t_couture>& pv_cout1,
                                            std::unique_ptr<t_couture>& pv_cout2);
  void FindPtsExtremitesCouturesModeEdgeDivision(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript,
                                                 const t_polygone_2d& p_contour, int32_t p_NbCouturesPoseesDansBloc,
                                                 int32_t p_cote);
  std::unique_ptr<t_couture> Script_RechercherCoutureParallele(t_reference_decoupe& p_reference,
                                                               t_correction_decoupe& p_correction,
                                                               T_BlocScriptDecoupe& p_BlocScript,
                                                               int32_t p_NbCouturesPoseesDansBloc,
                                                               const t_polygone_2d& p_contourInterneRestant,
                                                               const t_polygone_2d& p_coinsInterneRestant,
                                                               bool& pv_coutureRedresseOk);

  // ---- Cross-cut and distributed seam searches (sail/seams/script_crosscut.cpp,
  // script_repartie.cpp). New seams, not left in the zone.
  std::unique_ptr<t_couture> Script_RechercherCoutureCrossCut(t_reference_decoupe& p_reference,
                                                              t_correction_decoupe& p_correction,
                                                              T_BlocScriptDecoupe& p_BlocScript,
                                                              int32_t p_NbCouturesPoseesDansBloc,
                                                              const t_polygone_2d& p_contourInterneRestant,
                                                              const t_polygone_2d& p_coinsInterneRestant);
  // The first two seams of an advanced cross-cut, nested into one cloth width when the
  // block's width coefficient is negative.
  void Script_RechercherPremieresCouturesAdvancedCrossCut(t_reference_decoupe& p_reference,
                                                          t_correction_decoupe& p_correction,
                                                          T_BlocScriptDecoupe& p_BlocScript,
                                                          int32_t p_NbCouturesPoseesDansBloc,
                                                          std::unique_ptr<t_couture>& pv_cout1,
                                                          std::unique_ptr<t_couture>& pv_cout2,
                                                          bool& pv_coutureRedresseOk);
  std::unique_ptr<t_couture> Script_RechercherCoutureRepartie(t_reference_decoupe& p_reference,
                                                              t_correction_decoupe& p_correction,
                                                              T_BlocScriptDecoupe& p_BlocScript,
                                                              int32_t p_NbCouturesPoseesDansBloc,
                                                              const t_polygone_2d& p_contourInterneRestant,
                                                              const t_polygone_2d& p_coinsInterneRestant);

  // ---- Cutting-script patch-block, custom and finger seam searches
  // (sail/seams/script_patchbloc.cpp, script_custom.cpp, script_doigts.cpp). The searches
  // return new seams not yet in the zone; the distributed fingers add their own.
  std::unique_ptr<t_couture> Script_RechercherCouturePatchBloc(t_reference_decoupe& p_reference,
                                                               t_correction_decoupe& p_correction,
                                                               T_BlocScriptDecoupe& p_BlocScript,
                                                               int32_t p_NbCouturesPoseesDansBloc);
  // The thickness offset of the current patch; with a polygon, also the offset stretch.
  void Script_GetInfosOffsetPatchBloc(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript,
                                      int32_t p_NbCouturesPoseesDansBloc, bool& pv_PRefDebIsOnReef,
                                      t_vect2& pv_directionOffset, t_polygone_2d* p_polyPortionContourReefAvecOffset);
  std::unique_ptr<t_couture> Script_RechercherCoutureCustom(t_reference_decoupe& p_reference,
                                                            t_correction_decoupe& p_correction,
                                                            T_BlocScriptDecoupe& p_BlocScript,
                                                            int32_t p_NbCouturesPoseesDansBloc,
                                                            const t_polygone_2d& p_contourInterneRestant,
                                                            const t_polygone_2d& p_coinsInterneRestant,
                                                            bool p_poseDerniereCouture, bool p_testLimiteRangeParams,
                                                            bool& p_outOfParamsRange);
  void Script_RechercherCouturesDoigts(t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
                                       T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                       std::unique_ptr<t_couture>& pv_cout1, std::unique_ptr<t_couture>& pv_cout2,
                                       float& pv_largeurPanneauCible);
  // 1 when the last finger step gave no second seam, else 0.
  int32_t Script_PoserCouturesDoigtsReparties(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript,
                                              int32_t p_NbCouturesPoseesDansBloc);

  // ---- Cutting-script driver and refinements (sail/seams/script_pilote.cpp, script_raffinements.cpp)
  // Removes the zone's seams and lays them again from a script with blocks; the given
  // identifiers (else the removed seams') go back to the new seams in order.
  void Script_reconstruire_selon_script(bool p_recupManual_GroupTissu, const TStringList* p_stringListCurveIdsBackup);
  // One step of a block: one seam (two for stars, fingers and the first advanced
  // cross-cut step) or none left. pv_out 0 laid, 1 none kept, 3 last custom panel.
  bool Script_PoserCoutureSuivantReferenceEtScript(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript,
                                                   int32_t& pv_NbCouturesPoseesDansBloc, int32_t& pv_out,
                                                   int32_t& pv_NbIterations, bool& pv_coutureRedresseOk,
                                                   t_correction_decoupe& p_correction);
  bool Script_ConditionArretBlocScriptRemplie(T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                              int32_t p_outputPoseCouture, int32_t p_NbIterationsPoseCouture);
  // True when the block was laid again to spread a narrow last panel.
  bool Script_ReaffinerLargeurDernierBloc(int32_t& p_NbCouturesPoseesDansDernierBloc,
                                          const t_reference_decoupe& p_ReferenceDebutBloc,
                                          const t_reference_decoupe& p_LastReferenceUsed,
                                          T_BlocScriptDecoupe& p_DernierBloc, bool p_EnCours,
                                          bool& pv_coutureRedresseOk);
  void Script_MoveSeamsToGetSymmetricalPatchDoigts(T_BlocScriptDecoupe& p_Bloc);
  void Script_ReAjusterCouturesApresPoseScripts(const t_reference_decoupe& p_LastReferenceUsed);
  void Script_ReAjusterRotationPanneauxApresPoseScripts();

  // ---- Panel geometry (sail/panels)
  int32_t Get_Type_Plan() const;
  int32_t Type_Plan() const { return Get_Type_Plan(); }
  int32_t Get_TypeDelimitationPanneau() const;
  int32_t TypeDelimitationPanneau() const { return Get_TypeDelimitationPanneau(); }
  int32_t Get_OptionDelimitationPanneau() const;
  int32_t OptionDelimitationPanneau() const { return Get_OptionDelimitationPanneau(); }
  int32_t Get_NbPanneaux() const;
  int32_t NbPanneaux() const { return Get_NbPanneaux(); }
  // Frees the mesh-control seam held before.
  void Set_couture_mailleur(std::unique_ptr<t_couture> p_couture);
  void creerCoutureMailleurDefaut();
  void creerCoutureMailleurDroite(float p_angleRad);
  // The identifier of the last zone visited whose outline holds p_u, "" when none.
  // p_listeIdent and p_listeZones (both or neither) collect every carrying zone met.
  std::string Get_Ident_Zone(const t_vect2& p_u, bool p_selectFinalChildZone, bool p_startFromTopIfNotFound,
                             std::vector<std::string>* p_listeIdent, std::vector<t_arbre_zones*>* p_listeZones);
  // -1 on a split zone or outside every panel; the higher index where outlines overlap.
  int32_t Get_Id_Panneau(const t_vect2& p_u, t_arbre_zones* p_arbreProjection);
  int32_t Get_IndicePointReferenceDroitFilPanneauPourPose();
  int32_t Get_IndicePointReferencePanneauPourPose2();
  // Per-panel outline caches, built on first use. The objects stay the zone's: never
  // freed by callers nor kept across a change of the zone.
  t_polygone_2d& get_contour_interne(int32_t p_panneau);
  t_polygone_2d& get_contour_interneSansRecou(int32_t p_panneau);
  t_polygone_2d& get_coins_interne(int32_t p_panneau);
  t_polygone_2d& get_coins_interne_avec_recou(int32_t p_panneau);
  t_polygone_3d& get_contour_interne3D(int32_t p_panneau);
  t_polygone_3d& get_contour_interne3DSansRecou(int32_t p_panneau);
  t_polygone_3d& get_coins_interne3D(int32_t p_panneau);
  t_polygone_3d& get_coins_interne3D_avec_recou(int32_t p_panneau);
  t_liste_entiers& Get_indicesPositionsCoutureSurContourInterne(int32_t p_panneau);
  t_liste_entiers& Get_indicesPositionsCoutureSurContourInterneSansRecou(int32_t p_panneau);
  t_liste_entiers& Get_indicesPositionCoutureVirtuelleSurContourInterne(int32_t p_panneau);
  t_polygone_2d& contourInterne(int32_t p) { return get_contour_interne(p); }
  t_polygone_2d& contourInterneSansRecou(int32_t p) { return get_contour_interneSansRecou(p); }
  t_polygone_2d& coinsInterne(int32_t p) { return get_coins_interne(p); }
  t_polygone_2d& coinsInterneAvecRecou(int32_t p) { return get_coins_interne_avec_recou(p); }
  t_polygone_3d& contourInterne3D(int32_t p) { return get_contour_interne3D(p); }
  t_polygone_3d& contourInterne3DSansRecou(int32_t p) { return get_contour_interne3DSansRecou(p); }
  t_polygone_3d& coinsInterne3D(int32_t p) { return get_coins_interne3D(p); }
  t_polygone_3d& coinsInterne3DAvecRecou(int32_t p) { return get_coins_interne3D_avec_recou(p); }
  t_liste_entiers& indicesPositionsCoutureSurContourInterne(int32_t p) {
    return Get_indicesPositionsCoutureSurContourInterne(p);
  }
  t_liste_entiers& indicesPositionsCoutureSurContourInterneSansRecou(int32_t p) {
    return Get_indicesPositionsCoutureSurContourInterneSansRecou(p);
  }
  t_liste_entiers& indicesPositionCoutureVirtuelleSurContourInterne(int32_t p) {
    return Get_indicesPositionCoutureVirtuelleSurContourInterne(p);
  }
  // Builds every cache entry of one panel; never fails (bad geometry gives short outlines).
  void CalculerContoursEtCoinsInternes(int32_t p_panneau, int32_t p_typeDelimitation, int32_t p_option,
                                       int32_t p_indiceReference);
  void CalculerContoursEtCoinsInternesPatchBloc(int32_t p_panneau, int32_t p_indiceReference);
  // Panel p is the strip of the p-th webbing seam of the zone.
  void CalculerContoursEtCoinsInternesSangle(int32_t p_panneau);
  // The outline index on the reference side of the seam.
  int32_t PositionSurCouture2d(const t_polygone_2d& p_contour, t_couture& p_couture, int32_t p_indiceReference);
  // Appends the zone seam to this branch's outline (see panneaux_recouvrement.cpp).
  void DecouperContourParCouture(t_couture& p_coutureFille, float p_demiRecouvrement, t_arbre_zones& p_zoneParent);
  t_vect2 PointADistanceSurSurface(const t_polygone_2d& p_poly, int32_t p_indiceDepart, bool p_avant,
                                   const t_vect3& p_point, float p_distance, bool p_testAngle);

  // ---- Panel mesh to develop (sail/panels/panneau_maillage*.cpp)
  // Rows, end meshes and counters of one panel or internal patch appended to the mesh.
  // The corner polygons may gain points while the rows are built; they are as given on
  // return. Taken batten ends leave p_extremitesLattes. False when a point ordering
  // failed, or when the method needs a mesh-control seam the zone lacks.
  bool MaillerPanneauADevelopper(t_3dAdevelopper& p_maillage, int32_t& pv_iExt, int32_t& pv_iNoeud,
                                 const t_polygone_2d& p_contour2d, t_polygone_2d& p_coins2d,
                                 const t_polygone_3d& p_contour3d, t_polygone_3d& p_coins3d,
                                 const t_liste_entiers& p_positions, const t_liste_entiers& p_positionsVirtuelles,
                                 t_polygone_3d* p_extremitesLattes, int32_t p_panneau, bool p_option);
  // Nothing unless the method is MAILLAGE_COUTURE or MAILLAGE_COUTURE_PLUS.
  void CalculerPlanMoyenPanneau(t_methode_maillage p_methode, const t_polygone_3d& p_contour3d, t_vect3& pv_P0,
                                t_vect3& pv_N0, t_vect3& pv_U, t_vect3& pv_V);
  bool CalculerRangeesCouturesPanneau(t_3dAdevelopper& p_maillage, int32_t& pv_iNoeud, const t_planMaillage& p_plan,
                                      const t_polygone_2d& p_contour2d, t_polygone_2d& p_coins2d,
                                      const t_polygone_3d& p_contour3d, t_polygone_3d& p_coins3d,
                                      const t_liste_entiers& p_positions,
                                      const t_liste_entiers& p_positionsVirtuelles,
                                      t_polygone_3d* p_extremitesLattes);
  bool CalculerMaillesExtremitesPanneau(t_3dAdevelopper& p_maillage, int32_t& pv_iExt, int32_t& pv_iNoeud,
                                        int32_t p_iExtAvant, int32_t p_iNoeudAvant, const t_planMaillage& p_plan,
                                        const t_polygone_3d& p_contour3d, t_polygone_2d& p_coins2d,
                                        t_polygone_3d& p_coins3d, const t_polygone_3d* p_extremitesLattes);
  // The batten ends lying on the panel's 3D internal outline (the zone outline for a
  // negative index), in outline order; a new polygon owned by the caller.
  std::unique_ptr<t_polygone_3d> ExtremitesLattesSurContourPanneau(int32_t p_panneau);
  // The same on sub-patch j of internal-patch seam i.
  std::unique_ptr<t_polygone_3d> PointsExtremitesCouturesPatchInterne(int32_t p_indiceCoutPatch, int32_t p_sousPatch);

  // ---- Internal patches (sail/panels/panneau_patch_interne.cpp)
  // Sub-patch j of patch seam i, rebuilt first when it is not valid. The objects stay
  // the zone's.
  t_polygone_2d& get_contour_patchInterne(int32_t i, int32_t j);
  t_polygone_2d& get_coins_patchInterne(int32_t i, int32_t j);
  t_polygone_3d& get_contour_patchInterne3D(int32_t i, int32_t j);
  t_polygone_3d& get_coins_patchInterne3D(int32_t i, int32_t j);
  t_liste_entiers& get_indicesPositionCoutureSurPatchInterne(int32_t i, int32_t j);
  t_liste_entiers& get_indicesPositionCoutureVirtuelleSurPatchInterne(int32_t i, int32_t j);
  // The panel carrying sub-patch j; -1 for a patch of kind 0.
  int32_t get_indicesPanneauxSupport(int32_t i, int32_t j);
  // Rebuilds every sub-patch of patch seam i and keeps its panel infos in step.
  void CalculerContourPatchInterne(int32_t i);

  // ---- Panel edge seams, overlaps, hems, seam end nodes and panel infos
  // (sail/panels/panneaux_bords.cpp, panneaux_postmodifs.cpp, panneaux_infos_coutures.cpp)
  // The four sail edges (leech, head, luff, foot) on the zone's plane, or in 3D.
  void ContourProjeteSurPlanRef(t_liste_polygone_2d& pv_bords);
  void ContourZoneRefendue3d(t_liste_polygone_3d& pv_bords);
  // The seams below and above panel i, projected and slightly extended; the flag lists
  // are filled when given.
  void RemplirCouturesBordsPanneau(int32_t p_panneau, t_liste_polygone_2d& pv_polys, t_liste_reels& pv_recous,
                                   t_liste_Boolean* pv_recouADroite, t_liste_Boolean* pv_recou2Cotes,
                                   t_liste_Boolean* pv_traceRecous, bool p_sansCoutureDessous);
  // The zone seams of the tree from p_depart (the plan's root when nil), pre-order.
  void CollecterCouturesZonesArbre(t_liste_polygone_2d& pv_polys, t_liste_reels& pv_recous,
                                   t_liste_Boolean* pv_recouADroite, t_liste_Boolean* pv_recou2Cotes,
                                   t_liste_Boolean* pv_traceRecous, t_contour_zone& p_contour,
                                   t_arbre_zones* p_depart, t_arbre_zones* p_exclue);
  // Kinds 0 (hems), 1 (outline drawings) and 2 (edge yarn extensions).
  void CalculerPostModifsOurletsPanneau(int32_t p_panneau, const t_liste_polygone_2d& p_bords,
                                        t_liste_postModifPanneau& pv_liste, int32_t p_type,
                                        bool p_seulementBordsLongs);
  // Kind 3: yarn extensions over the seam overlaps.
  void AppliquerPostModifPanneaux(int32_t p_panneau, const t_liste_polygone_2d& p_coutures,
                                  const t_liste_reels& p_recous, t_liste_postModifPanneau& pv_liste, int32_t p_type);
  void CalculerRecouvrementsPanneau(int32_t p_panneau, const t_liste_polygone_2d& p_coutures,
                                    const t_liste_reels& p_recous, const t_liste_Boolean* p_recouADroite,
                                    const t_liste_Boolean* p_recou2Cotes, const t_liste_Boolean* p_traceRecous,
                                    t_liste_recouvrement& pv_liste, int32_t p_indicePatch,
                                    bool p_pourRecouCouturesZone);
  void AjouterPostModifsPanneauMaillage(t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                        const t_liste_postModifPanneau& p_liste, int32_t p_premierNoeudCouture,
                                        int32_t p_premierNoeudExtremite, bool p_nouvelleListe, bool p_vider);
  void AjouterRecouvrementsPanneauMaillage(t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                           const t_liste_recouvrement& p_liste, int32_t p_premierNoeudCouture,
                                           int32_t p_premierNoeudExtremite, bool p_nouvelleListe,
                                           int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch);
  // Appends panel i's seam info record; the polylines stand for a side without seam.
  void RechercherNoeudsExtremitesCouturesPanneau(t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                                 int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                                                 const t_polygone_3d* p_polyCote1, const t_polygone_3d* p_polyCote2);
  void InfosCouturesPatchInterne(t_3dAdevelopper& p_maillage, int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch,
                                 int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite);
  void AjouterInfosPanneauMaillage(t_3dAdevelopper& p_maillage, int32_t p_panneau, int32_t p_indiceSousPatch,
                                   bool p_patchInterne);

  // ---- Grain line, single-panel flattening and panel width
  // (sail/panels/panneaux_droit_fil.cpp, panneau_developpe.cpp)
  void AjouterDroitFilMaillage(t_3dAdevelopper& p_maillage, int32_t p_panneau, int32_t p_premierNoeudCouture,
                               int32_t p_premierNoeudExtremite, t_reference_decoupe* p_reference);
  // Grain (G1, G2) and complementary (C1, C2) lines on the sail surface.
  void CalculerPointsDroitFil(int32_t p_panneau, t_reference_decoupe* p_reference, t_vect3& pv_G1, t_vect3& pv_G2,
                              t_vect3& pv_C1, t_vect3& pv_C2);
  void IndicesCoinsPatchInterne(t_3dAdevelopper& p_maillage, int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch,
                                int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite);
  // The zone or one of its parents is marked symmetric.
  bool isParentSymmetricRecurse() const;
  // New flat panels owned by the caller, or nil after a message.
  std::unique_ptr<t_ImageBase> PanneauDeveloppe(const t_optionsPanneauDeveloppe& p_options,
                                                std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                                std::unique_ptr<t_polygone_3d>* pv_polyDev3D);
  std::unique_ptr<t_ImageBase> PanneauDeveloppeSelonCoutures(int32_t p_indicePanneau, bool p_suiviExtremitesCoutures,
                                                             const t_polygone_3d* p_polyAv,
                                                             const t_polygone_3d* p_polyAp);
  float LargeurPanneau(int32_t p_indicePanneau, t_reference_decoupe* p_reference, int32_t p_mode,
                       const std::string& p_debugOutputFile);

  // ---- Panel display elements and cached meshes to develop
  // (sail/panels/panneaux_affichage.cpp, panneaux_caches_developper.cpp; sail/fibres)
  // Cached elements owned by the zone, rebuilt when their flag is clear.
  t_elt3d_complexe* Get_elt3d_complexe_panneaux_finaux();
  t_elt3d_complexe* Get_elt3d_complexe_panneaux_finaux_tri();
  t_elt3d_complexe* Get_elt3d_complexe_patchesInternes_finaux();
  t_elt3d_complexe* Get_elt3d_complexe_patchesInternes_finaux_tri();
  void Calculer_elt3d_complexe_panneaux_finaux();
  // A panel whose triangulation fails gets no element; the others are still built.
  void Calculer_elt3d_complexe_panneaux_finaux_tri();
  void Calculer_elt3d_complexe_patchesInternes_finaux();
  void Calculer_elt3d_complexe_patchesInternes_finaux_tri();
  // The subtree's elements as copies owned by the composite.
  void Fill_elt3d_complexe_with_panneaux(t_elt3d_complexe& p_elt3d_complexe);
  void Fill_elt3d_complexe_with_panneaux_tri(t_elt3d_complexe& p_elt3d_complexe);
  void Fill_elt3d_complexe_with_patchesInternes(t_elt3d_complexe& p_elt3d_complexe);
  void Fill_elt3d_complexe_with_patchesInternes_tri(t_elt3d_complexe& p_elt3d_complexe);
  // The check display of the panels' internal outlines, owned by this zone; its children
  // are the visited zones' cached parts, not owned.
  t_elt3d_complexe* TestContoursInternes(t_arbre_zones& p_arbreZone, bool p_recursivite, int32_t p_numPanneau,
                                         bool p_dessinerContoursInternes, bool p_dessinerCoinsInternes);
  // False (and the default colours) when the group is not in the list.
  bool CouleurPanneauSelonGroupeTissu(int32_t p_panneau, const t_listeGroupTissu* p_liste, t_coulRGB& pv_couleur,
                                      uint8_t& pv_alpha, uint8_t& pv_spec) const;
  static bool CouleurSelonGroupeTissu(const std::string& p_nomGroupe, const t_listeGroupTissu* p_liste,
                                      t_coulRGB& pv_couleur, uint8_t& pv_alpha, uint8_t& pv_spec);
  // Mould refinement of every mesh below p_element, pieces not shorter than sqrt(p_x).
  void ProjeterElementSurMoule(t_element3D& p_element, float p_x);
  void ProjeterMaillageSurMoule(t_3dFilaire& p_maillage, float p_x);
  // The inner nodes of a cut already made on the edge (either direction), in the
  // direction p_n1 to p_n2; false when the edge was not cut.
  static bool RechercherDecoupageArete(const t_decoupagesAretes& p_decoupages, int32_t p_n1, int32_t p_n2,
                                       std::vector<int32_t>& pv_noeuds);
  // Cuts the edge into p_m parts put on the surface; the cut is remembered.
  void DecouperAreteSurSurface(t_3dFilaire& p_maillage, int32_t p_n1, int32_t p_n2, int32_t p_m,
                               t_decoupagesAretes& pv_decoupages, std::vector<int32_t>& pv_noeuds);
  // The mesh to develop of the zone's own panels, owned by the zone.
  t_3dAdevelopper* Get_3dAdevelopperCoutures();
  void Calculer3dAdevelopperCoutures();
  // A new list owned by the caller, built on every call; the meshes stay the zones'.
  std::unique_ptr<t_liste_3dAdevelopper> Get_liste_3dAdevelopperCoutures();
  std::unique_ptr<t_liste_3dAdevelopper> CalculerListe3dAdevelopperCoutures();
  t_3dAdevelopper* Get_M3dAdevelopperPatchesInternes();
  // The zone's list (zone, then branches A and B), owned by the zone; meshes shared.
  t_liste_3dAdevelopper* Get_liste_3dAdevelopperPatchesInternes();
  t_elt3d_complexe* Get_elt3d_complexe_coutures() const { return f_elt3d_complexe_coutures.get(); }
  void Calculer_elt3d_complexe_coutures() { f_elt3d_complexe_coutures_ok = true; }
  // ---- Seam ends, seam replacement and small zone queries (sail/panels/panneaux_ajustement_angle.cpp)
  // Appends the first and last points of the seams' 3D polylines.
  void FillListeExtremitesCoutures(t_polygone_3d& p_liste, bool p_testCouturesFilles, bool p_testCoutures,
                                   bool p_recurse);
  // A seam end of p_branche's subtree lies on the zone seam, away from its two ends.
  bool CoutureFilleAvecExtremitesInternes(t_arbre_zones& p_branche);
  // A seam of the list is replaced at its index and handed back untouched; the zone seam
  // is replaced by cutting the zone again (nil back); otherwise the new seam comes back.
  std::unique_ptr<t_couture> RemplacerCouture(t_couture* p_OldCouture, std::unique_ptr<t_couture> p_NewCouture);
  bool ContainsZoneRefendueChecked() const;
  int32_t Get_NbCouturesOrvane() const { return NbCouturesOrvane(); }
  // The polygon of the zone's plane triangulated onto the surface; a new mesh owned by the
  // caller, nil when the mesher fails. Raises Exception "Error: Projection out of
  // surface." when a node falls off it.
  std::unique_ptr<t_3dFilaire> TriangulerPolygoneSurSurface(const t_polygone_2d& p_polygone);
  // The named point on the zone's surface (off it: where it is, with the reference plane's
  // normal) as an internal node of the meshes and a one-node line carrying the name.
  // p_type is not used.
  void AjouterNoeudMarquageSurface(t_liste_3dAdevelopper& pv_liste, int32_t p_type, const std::string& p_nom,
                                   const t_vect3& p_point);
  // ---- Polar-spline straightening and seam angle adjustment
  // (sail/panels/panneaux_redressement.cpp, panneaux_ajustement_angle.cpp)
  // The seam's curve becomes a polar spline; a geodesic seam is replaced in the zone by a
  // plain copy (the old one freed) and pv_couture is updated.
  void ConvertSeamTypeToSPolaire(t_couture*& pv_couture);
  // Moves the polar spline's control points until the flat edge on the chosen side is
  // straight within p_seuil; index -1 is the zone seam.
  void RedresserSPolaire(int32_t p_indiceCouture, t_courbe* p_courbe, t_couture* p_couture,
                         bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille, bool& pv_ok, float p_seuil,
                         int32_t& pv_nbTours, bool p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille,
                         bool& pv_coutureModifiee);
  // The flat edge along the seam in its chord frame; false (both emptied) without one.
  bool CalcSplinePincePourRedressementCouture(int32_t p_indiceCouture, t_Spline& p_spline,
                                              t_polygone_2d& p_polyPolesSpline,
                                              bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille, bool p_debug);
  // Turns the seam just laid until panel p_indiceCouture opens by the block's angle.
  void AjusterAngleCouture(int32_t p_indiceCouture, t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript,
                           t_reference_decoupe* p_reference, int32_t p_NbCouturesPoseesDansBloc,
                           int32_t& pv_nbTours);
  // Spreads the slides above a moved slide on each sail edge (waits for the sail's edge
  // listing: nothing moves until it exists).
  void AjusterPositionSlidesSuperieurs(t_couture* p_coutureSlideModifiee, t_contour_zone* p_contour_zone);
  // One edge's listing (points, seams, kinds 0 corner, 1 full batten, 2 reef, 3 slide):
  // the slides after the moved one are spread evenly up to the batten or reef that
  // follows them. The lists are reversed on the first edge. False when nothing moved.
  bool RepartirSlidesSuperieursSurBord(std::vector<t_vect3> p_points, std::vector<t_couture*> p_coutures,
                                       std::vector<int32_t> p_types, bool p_premierBord,
                                       const t_couture* p_coutureSlideModifiee, t_contour_zone* p_contour_zone);
  // Seam darts (sail/panels/panneaux_pinces_couture.cpp). The getters compute every
  // seam's once when the entry is not valid; a zone whose panels are delimited by pairs of
  // seams has none and gets an empty spline.
  t_Spline* get_SplinePince(int32_t p_indice);
  t_Spline* get_SplinePinceAvant(int32_t p_indice);
  t_Spline* get_SplinePinceApres(int32_t p_indice);
  void CalculerSplinesPince();
  std::unique_ptr<t_Spline> f_splinePinceVide;
  // The zone seam's dart (sail/panels/panneaux_pince_couture_fille.cpp), recomputed on
  // every call: empty without a zone seam; the approximate strip method when a seam of a
  // branch ends on the zone seam away from its ends, else the exact method.
  t_Spline* Get_SplinePinceCoutureFille();
  bool Get_SplinePinceCoutureFilleIsApprox() const { return f_splinePinceCoutureFilleIsApprox; }
  // The flat edge, outline and barycentre of the panel of p_branche's side that touches
  // the zone seam, in the seam's chord frame; false when it cannot be flattened.
  bool BordPanneauDeveloppeCoteCouture(t_arbre_zones& p_branche, t_polygone_2d& pv_bord, t_polygone_2d& pv_contour,
                                       t_vect2& pv_barycentre);
  // The same from the split zone next to the zone seam on p_branche's side, developed whole.
  bool BordZoneRefendueCoteCouture(t_arbre_zones& p_branche, t_polygone_2d& pv_bord, t_polygone_2d& pv_contour,
                                   t_vect2& pv_barycentre);
  // The exact dart of the zone seam from the two flat edges; p_separationA/B: that side
  // is a split zone developed whole. False when an edge failed.
  bool CalculerSplinePinceCoutureFille(bool p_separationA, bool p_separationB, t_liste_vect2& pv_courbe);
  // The approximate dart from two strips on either side of the zone seam's chord.
  bool CalculerSplinePinceCoutureFilleApprox(t_liste_vect2& pv_courbe);
  // Counts the flat panels built for the darts (tests only).
  inline static int32_t s_compteurDeveloppementsPince = 0;
  // Counts the flat panels built by the straightening (tests only).
  inline static int32_t s_compteurDeveloppementsRedressement = 0;

  // ---- Identification, layers, tree searches, fabric groups in use and script counts
  // The zone this one is a temporary in-memory copy of (nil for every ordinary zone);
  // never stored. The top-layer lookup of a copy goes through it.
  t_arbre_zones* f_copieTemporaireDe = nullptr;

  // Local identifiers of the subtree: "_A", "_B" and "-i" appended, depth first; the
  // zone's own identifier is left as it is.
  void MAJIdentificateurs();
  // Sail-wide numbering; both counters are in/out.
  void Raffraichir_identification_globale_Coutures(int32_t& pv_indicePanneau, int32_t& pv_indiceZone);
  void Raffraichir_identification_globale_PatchesInternes(int32_t& pv_indicePanneau, int32_t& pv_indiceZone);
  // "Z", "P" or "S" and the zone number; "-" for an unnumbered zone or a plan without letter.
  std::string identificateurZoneGlobal() const;
  int32_t GetNumeroPanneauDansVoile(int32_t p_indiceLocal) const { return f_indicePanneau0DansVoile + p_indiceLocal; }
  int32_t GetNumeroPatchInterneDansVoile(int32_t p_indiceLocal) const {
    return f_indicePatchInterne0DansVoile + p_indiceLocal;
  }
  // No index is looked up: any numbers give a text.
  std::string GetNomPanneau(int32_t p_idPanneauInterne, int32_t p_idSousPatch, bool p_patchInterne,
                            bool p_UseAlias) const;
  // Letter case ignored, aliases not used; sets the info's f_zoneSource. nil (and -1) when
  // no panel or internal patch of the subtree has that name.
  t_infoPanneau* RechercheInfoPanneauOuPatchInterne(const std::string& p_nom, int32_t& p_idPanneau);

  // A new layer: the view, and the owner when it was not added to the layer list.
  struct t_nouveauLayer {
    t_arbre_zones* layer = nullptr;
    std::unique_ptr<t_arbre_zones> proprietaire;
  };
  // With p_AddToLayerList the layer list owns the new layer and the subtree is renumbered.
  t_nouveauLayer CreateNewLayer(bool p_AddToLayerList);
  // An index outside the layer list does nothing. Kept sub-layers move up right after the
  // deleted layer; without p_keepSubLayers they are freed with it.
  void DeleteLayer(int32_t p_idLayer, bool p_keepSubLayers);
  t_arbre_zones* GetTopLayerReference() const;
  bool ArbreIsChild(const t_arbre_zones* p_arbre, bool p_TestFirstLayers) const;
  bool IsEmpty() const;

  // Identifiers compare exactly; the zone matches by local identifier or sail-wide name.
  bool rechercher_arbre_par_identificateurZone(const std::string& p_identificateur, t_arbre_zones*& pv_arbre);
  bool rechercher_parent_arbre(const t_arbre_zones* p_arbre, t_arbre_zones*& pv_arbreParent,
                               t_arbre_zones*& pv_Layer);
  // p_SelfIsLayer has no effect.
  bool rechercher_parent_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                      t_arbre_zones*& pv_arbreParent, t_arbre_zones*& pv_Layer,
                                                      bool p_SelfIsLayer);

  // Upper-case forms of the groups in use not yet listed; nothing for a nil list.
  void RemplirListeMaterialGroups(TStringList* p_stringList) const;
  // p_old comes upper-cased and trimmed.
  void RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new, bool p_all, bool p_Panels,
                               bool p_InternalPatches);

  int32_t ReturnStringVizadScriptCount() const;
  int32_t ReturnTapesStringVizadScriptCount(bool p_onlyWithScarf) const;
  int32_t ReturnSanglesScriptCount(bool p_onlySanglesSurCoutures, bool p_recurse) const;
  // The fibre script with that running number in walk order (zone, A, B, layers), or nil.
  t_ScriptStringSail* ReturnStringVizadScriptById(int32_t p_idScript) const;
  t_ScriptStringSail* ReturnStringVizadScriptById(int32_t p_idScript, int32_t& l_curId) const;

  // ---- Outline modifications of a batten plan (ke_zones_modif_contour_arbre.cpp)
  t_modifContour* get_modifContour(int32_t i_modif) const;
  // 0 outside the batten plan; else 4 plus one per node-making seam (two per full batten).
  int32_t Get_NbModifsContour() const;
  bool IsAtLeastOneModifContourActive() const;
  // Built once, with battens, slides and corners.
  t_liste_NoeudModifContour* ListeNoeudPourModifContour();
  void RemplirNoeudsModifContour(t_liste_NoeudModifContour& p_liste, bool p_battens, bool p_slides, bool p_corners);
  void GetElementsCalculContourProjeteModifie(const t_vect2& p_pointSource, const t_NoeudModifContour& p_NoeudA,
                                              const t_NoeudModifContour& p_NoeudB, t_modifContour& p_ModifContour,
                                              std::unique_ptr<t_polygone_2d>& pv_geoProjetee,
                                              t_vect2& pv_PointRefCalcule, t_vect2& pv_PointModifieCalcule);
  void Get_Polygone_Contour_projete_modifie(t_polygone_2d& p_Polygone_Contour_projete_modifie,
                                            t_liste_polygone_2d* p_listePolysModifes);
  void calc_Polygone_Contour_modifie_et_surface_modifs_contour(t_polygone_3d& p_polyContourModifie,
                                                               float& pv_surfaceModContour);
  // Cached until the zone's invalidation.
  t_polygone_3d* Get_Polygone_Contour_modifie();
  float Get_surface_modifs_contour();
  float SurfaceNegatifLattes() { return Get_surface_modifs_contour(); }
  float GetValueModifContour(int32_t p_idModifContour);
  // The batten plan's modifications kept one per node interval as seams come and go: a
  // copy of the node list before a seam is added, then the new intervals' modifications
  // (copies of their neighbours); after a removal, the removed seam's intervals.
  std::unique_ptr<t_liste_NoeudModifContour> ReferenceNoeudsModifContourAvantAjout();
  void InsererModifsContourApresAjout(const t_liste_NoeudModifContour& p_reference);
  void RetirerModifsContourApresRetrait(int32_t p_indexCouture);

  // ---- Plane-to-surface mappings and seam geodesics (ke_zones_surface.cpp, seams)
  // pv_out true: no surface point found. A split zone, and every zone inside one, maps
  // flat: the plane point, no triangle, the plane normal.
  t_vect3 Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out, bool& pv_interOnMould,
                                   bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                   bool p_forceCalculNonFlatZone, bool p_modeMultiThread);
  t_vect3 Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out, t_triangleSurface*& pv_ptr_triangleSurface,
                                   bool& pv_interOnMould, t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound,
                                   bool p_flatVoileSk, bool p_forceCalculNonFlatZone,
                                   const t_vect3& p_RefPlanOriginReplacementPoint,
                                   bool p_UseRefPlanOriginReplacementPoint, bool p_ExcludeSurfaceMargin,
                                   bool p_modeMultiThread, t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread);
  t_vect3 Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out, t_triangleSurface*& pv_ptr_triangleSurface,
                                   bool& pv_interOnMould, bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                   bool p_forceCalculNonFlatZone, bool p_modeMultiThread,
                                   t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread);
  // Only the points found, in order.
  void Polygone_PlanRef_To_Surface(const t_polygone_2d& p_poly2dSource, t_polygone_3d& p_poly3dDest);
  t_vect3 Point3d_To_Surface(const t_vect3& p_Point, bool& p_out, t_triangleSurface*& p_ptr_triangleSurface);
  t_vect3 Point3d_To_Surface_WithLocalNormalVect(const t_vect3& p_Point, bool& p_out,
                                                 t_triangleSurface*& p_ptr_triangleSurface);
  t_vect3 CalculNormaleLocaleApprox(const t_vect3& p_pointProcheSurface);
  // The surface the zone works on (nil without a sail or surface).
  t_surface_trimora* SurfaceDeLaZone() const;
  t_skeleton* SkeletonDeLaZone() const;
  // A zone that maps flat: split, or inside a split zone.
  bool ZonePlane() const { return f_ZoneRefendue || f_ParentZoneRefendue; }
  // The geodesic between two ends given in 3D and in the zone plane; a new polyline owned
  // by the caller, nil when none could be made. p_debugParam is unused.
  std::unique_ptr<t_polygone_3d> geodesic(const t_vect3& p_pointDep, const t_vect3& p_pointArr,
                                          const t_vect2& p_planDep, const t_vect2& p_planArr,
                                          std::vector<t_triangleSurface*>& p_refTriangle, float p_precision,
                                          int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                          std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                                          int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
                                          bool p_ForceMoyenne);
  // The seam's geodesic (sail/seams).
  std::unique_ptr<t_polygone_3d> geodesic(t_couture& p_couture, std::vector<t_triangleSurface*>& p_refTriangle,
                                          float p_precision, int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                          std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                                          int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
                                          bool p_ForceMoyenne);

  // ---- Fibre layout: surface lines (sail/fibres)
  // A surface line of length p_longueur from p_depart along p_direction on the zone's
  // reference surface; with p_trim it stops at the outline p_contour (3D), points on
  // border triangles farther than p_pas from it ending it. A turn of 120 degrees or more
  // ends it. pv_normales, when given, receives the triangle normal of each point. Nil
  // without a surface.
  std::unique_ptr<t_polygone_3d> TirerGeodesiqueSurfaceReference(const t_vect3& p_depart,
                                                                 t_triangleSurface* p_triangleDepart,
                                                                 const t_vect3& p_direction, float p_longueur,
                                                                 const t_polygone_3d* p_contour, bool p_trim,
                                                                 float p_pas, t_polygone_3d* pv_normales);

  // ---- Seam layout: slides, seam limits, mid-sail split (sail/seams) and the general
  // seam constructor (sail/fibres)
  // A new seam on the line through p_point along p_dir cut at the projected outline, owned
  // by the caller; nil when the line does not cross the outline twice.
  std::unique_ptr<t_couture> CreerCouture(float p_recou, t_type_courbe p_type_courbe, const t_vect2& p_point,
                                          const t_vect2& p_dir, const t_couture* p_coutureReference,
                                          bool p_adapteOrientationPourEviterIntersection,
                                          bool p_coutureReferenceSymAxis, int32_t p_precision_polygone_specifique,
                                          bool p_UseGeodesikAsReference);
  void AdjustSeamLimits(bool p_checkNonCroisement, int32_t p_forced, float p_forcedThreshold,
                        t_arbre_zones* p_arbreRef);
  void AdjustSeamLimitsRecurse(bool p_checkNonCroisement, int32_t p_forced, float p_forcedThreshold,
                               t_arbre_zones* p_arbreRef);
  // Lays the slides of every non-empty edge script, reusing the slide seams already there.
  void Script_reconstruire_Slides();
  void Script_reconstruire_Slides_OneSide(const T_ScriptSlides& p_ScriptSlides, const t_vect3& p_start3d,
                                          const t_vect3& p_end3d, int32_t& p_iSlide, int32_t p_nbSlidesIni,
                                          const t_liste_indice& p_listeIndicesSlides,
                                          const t_liste_NoeudModifContour& p_listeNoeudBattensCorners,
                                          const t_vect2& p_dirsupport, bool p_ParamUpperIsStart,
                                          bool p_ListeFinaleSensIndicesCroissants);
  // The slide laid (or the reused one moved); nil when its across line does not cross the
  // outline twice.
  t_couture* NouvelleCoutureSlide(const t_vect3& p_point3d, const t_vect3& p_tgte3d, int32_t& p_iSlide,
                                  int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides, float p_offSet,
                                  int32_t p_OffsetMode, bool p_SansModifContour, bool p_SlidePosFixed,
                                  float p_carHeight, const std::string& p_carHeightVariable);
  t_couture* NouvelleCoutureSlide(const t_vect2& p_point2d1, const t_vect2& p_point2d2, int32_t& p_iSlide,
                                  int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides, float p_offSet,
                                  int32_t p_OffsetMode, bool p_SansModifContour, bool p_SlidePosFixed,
                                  float p_carHeight, const std::string& p_carHeightVariable);
  // A new seam, not added to the zone; nil without an outline crossing or a skeleton.
  std::unique_ptr<t_couture> FindVerticalCurveAtMidSail(float p_recou, const t_dispoContraintes& p_dispoContraintes,
                                                        bool p_modeAvecRondBordure);
  // Cuts the foot roach away and returns branch A; the zone itself when no cutting seam
  // can be built.
  t_arbre_zones* CreateZoneSansRondBordure();

  // ---- Cutting, joining and rebuilding; linked curves; Orvane pairs; high precision
  // (ke_zones_couper.cpp, ke_zones_reconstruire.cpp, ke_zones_courbes_liees.cpp,
  // ke_zones_orvane.cpp)
  // Made on first use: a zone without pairs may hold none.
  std::unique_ptr<t_liste_couturesOrvane, t_liberateurCouturesOrvane> f_couturesOrvane;
  // The zone takes p_couture as its zone seam (nil re-cuts along the one it holds) and
  // cuts its outline into branches A and B, keeping branches already there. A logic
  // error when the seam's ends do not lie on the outline.
  void Couper_Zone(std::unique_ptr<t_couture> p_couture, float p_recou, bool p_rebuildChildElemsInZoneRefendueRecurse);
  void Coller_Zones();
  // p_elementModifie is not used; a zone without a sail is left as it is.
  void reconstruireZone(t_type_invalidation p_typeInvalidation, bool p_IsZoneModified,
                        t_mode_reconstruction p_ModeReconstruction, const t_couture* p_elementModifie,
                        bool p_rebuildChildElemsInZoneRefendueRecurse, bool p_moveUpperSlides,
                        t_couture* p_slideModifieForUpperSlidesMove);
  void RecopierContourDepuisZone(t_arbre_zones& p_source);
  // Only for a top-level layer of the plan that is not its root.
  void ReinitialiserContourLayer();
  void SetCouturesHautePrecision(bool p_valeur);
  void AjusterShapeCurvesAvecLienCourbes(bool p_reconstruireSelonContrainte, t_contour_zone* p_contour_zone,
                                         bool p_SeulementCoutureFille);
  // Does nothing: no control point follows a variable yet.
  void AjusterShapeCurvesControlPointsWithVariables(bool p_reconstruireSelonContrainte,
                                                    t_contour_zone* p_contour_zone);
  // The links resolved, in the order they are applied.
  void RemplirLiensCourbesOrdonnes(t_ListeLienPointsCourbes& p_liste, bool p_SeulementCoutureFille);
  int32_t NbCouturesOrvane() const;
  t_coutureOrvane* get_coutureOrvane(int32_t p_indice) const;
  void ajouter_coutureOrvane(std::unique_ptr<t_coutureOrvane> p_coutureOrvane);
  // A negative index does nothing.
  void retirer_coutureOrvane(int32_t p_indexCoutureOrvane);
  // Replaces every seam by the seams laid between the guides of each pair.
  void OLD_reconstruire_Orvane();
  // The fibre layout of the zone (sail/fibres).
  void Reconstruire_StringSail(bool p_recurse);

  // ---- Additional panels (UnitAdditionalPanels*.cpp, ke_zones_additionalPanels.cpp)
  // Held by the patch plan's root; nil when there is none.
  std::unique_ptr<t_additionalPanelList, t_liberateurAdditionalPanelList> f_AdditionalPanelList;
  t_additionalPanelList* AdditionalPanelList() const { return f_AdditionalPanelList.get(); }
  void SetAdditionalPanelList(std::unique_ptr<t_additionalPanelList> p_liste);
  // The panels of this zone, A, B and the layers (depth first) copied into one new list
  // of this zone; every visited list is freed. nil when none was found.
  void MergeAndCleanAdditionalPanelList();
  // A new composite owned by the caller: a copy of the cached display, then the same of
  // branches A and B when the zone is split.
  std::unique_ptr<t_elt3d_complexe> Get_elt3d_complexe_AdditionalPanels();
  // ---- Panel-to-mould deviation display (ke_zones_ecart_moule.cpp)
  // A new composite owned by the caller: a copy of the zone's own deviation element for
  // a final zone (or a split zone shown as one piece), else branch A's then branch B's.
  std::unique_ptr<t_elt3d_complexe> elt3d_complexe_diff_moule_panneaux();
  // The zone's deviation element: the final panels re-meshed into strips, each facet
  // coloured by its distance to the mould. Built once; every later read recolours it
  // with the plan's current maximum from the kept distances, with no new search.
  t_elt3d_complexe* elt3d_complexe_diff_moule_panneaux_finaux();
  // Blue on the mould to red at p_distanceMax or beyond, alpha 178; transparent white
  // for a facet without a distance (negative). A maximum not above 0 shows every facet red.
  static t_coul4Byte CouleurEcartMoule(float p_distance, float p_distanceMax);
  t_elt3d_complexe* Get_elt3d_complexe_AdditionalPanels_finaux();
  void Calculer_elt3d_complexe_AdditionalPanels_finaux();

  // ---- Marks of this tree on the meshes to develop of a plan (ke_zones_marquage.cpp)
  // The seams, fibre passes, tapes and zone seams: the zone, branches A and B, then the
  // layers.
  void Ajouter_points_marquage_zone(t_liste_3dAdevelopper& pv_liste_maillage, const t_optionsMarquageZone& p_options);
  // The notches of every final zone's seams; layers are not visited.
  void Ajouter_points_marquage_crans_montage_coutures(t_liste_3dAdevelopper& pv_liste_maillage,
                                                      int32_t p_SeamAssemblingMarks);
  // The named points of the zone's battens, reefs and slides (this zone only).
  void Ajouter_points_marquage_PtsReference_zone(t_liste_3dAdevelopper& pv_liste_maillage, bool p_calculs2d,
                                                 int32_t p_typePlanSource, int32_t p_typePlanDest);
  // The outlines of the zone's additional panels, for a patch source plan only.
  void Ajouter_points_marquage_additionalPanels(t_liste_3dAdevelopper& pv_liste_maillage, bool p_calculs2d,
                                                int32_t p_typePlanSource, int32_t p_typePlanDest, bool p_flipped,
                                                bool p_exportSettingsPoseMarquage);
  // Short "Mark_FL" lines across the luff at its eighths, placed from the luff flattened
  // before broadseaming; nothing without a sail, a surface or that luff.
  void Ajouter_marques_Guindant_Before_Broadseaming(t_liste_3dAdevelopper& pv_liste_maillage);
  // Nothing is traced from the sail outline.
  void Ajouter_trace_contour_voile(t_liste_3dAdevelopper& pv_liste_maillage);
  // Called when the marking walk reaches a fibres zone ("fibres"), before its passes and
  // tapes are laid (tests watch the walk with it).
  inline static void (*s_observateurMarquageStringSail)(t_arbre_zones*, const char*, const t_optionsMarquageZone&) =
      nullptr;

  // ---- Symmetric zones, split-zone straightening and layout helpers
  // (ke_zones_symetrie.cpp, ke_zones_redressement.cpp, ke_zones_aides_disposition.cpp)
  bool IsZoneSymmetric() const { return f_IsZoneSymmetric; }
  // Refused silently under a symmetric ancestor; setting it clears the flags below.
  void SetIsZoneSymmetric(bool p_valeur);
  t_arbre_zones* RefZoneSymmetricReference() const { return f_RefZoneSymmetricReference; }
  void SetChildsNotSymmetricRecurse();
  // p_forced and p_arbreRef are only passed down. The zone rebuilt, else nil.
  t_arbre_zones* RebuildZoneSymmetric(bool p_forced, t_arbre_zones* p_arbreRef);
  t_arbre_zones* RebuildZoneSymmetricRecurse(bool p_forced, t_arbre_zones* p_arbreRef);
  // Rebuilds this zone as the mirror of p_brancheOpposee across the plane through
  // p_PtAxeSym with normal p_normalePlanSym.
  void ReproduireSymetriquement(t_arbre_zones& p_brancheOpposee, const t_vect3& p_PtAxeSym,
                                const t_vect3& p_normalePlanSym);
  // Internal-patch seams keep their dispositions.
  void ResetDispoContraintesAllSeamsSansReconstruire(bool p_recurse, const t_dispoContraintes& p_dispoContraintes,
                                                     bool p_MAJDispoContraintesSelonPositionCourante);
  // Sides: 0 left panel, 1 right panel, 2 top, 3 bottom, -1 none.
  void RebuildZoneRefendue(bool p_forced, int32_t p_useSide, bool& pv_coutureFilleModifiee,
                           bool& pv_coutureRedresseOk);
  void RebuildZoneRefendueRecurse(bool p_forced, int32_t p_useSide, bool& pv_coutureFilleModifiee, bool p_root,
                                  bool& pv_coutureRedresseOk);
  bool IsCoutureFilleFlatZoneSeparation(bool p_testBrancheA, bool p_testBrancheB);
  t_arbre_zones* FindZoneRefendueAdjacente(t_couture& p_coutureFille);
  // Called at the start of RebuildZoneRefendue with the zone, the side asked and the panel
  // side (0 left, 1 right, -1 without zone seam) it would straighten (tests only).
  inline static void (*s_observateurRedressement)(t_arbre_zones*, int32_t, int32_t) = nullptr;
  void SetAllScriptsToManual(bool p_recurse, bool p_root, bool p_invalideEtReconstruit, bool p_AlsoForBlocPatches,
                             bool p_alsoForOtherPatchesWithNoSeams);
  void SetSeamWidthTo0(bool p_recurse, bool p_root, bool p_invalideEtReconstruit, bool p_SaveRecouvrementPourFSI,
                       bool p_fromChilToParent);
  void CreateSeamsForPlanBeforeBroadseaming(bool p_planHoriz, int32_t p_NbSeams);
  void supprimerCouturesFillesNonXCut();
  bool IsZoneCompatiblePatchQuarnel() const;
  void LimitShapeCurvePolyToZoneOutline(t_polygone_2d& p_poly);
  // A fibre-script reference: a shape curve (p_refCourbe) or a corner, and its indices.
  // Without any curve or corner the zone's plane origin.
  void PointReferenceFibre(bool p_refCourbe, int32_t p_indiceCourbe, int32_t p_indice, t_vect2& pv_point);

  // ---- Fibre passes: support curves, density and pass seams in the reference plane
  // (sail/fibres/courbes_support.cpp, fonctions_densite.cpp, coutures_passes.cpp)
  // Appends the script's support curves (polar splines of 21 control points), their
  // outline flags and midpoints, and their resampled polylines when a list is given.
  void RecupereCourbesSupport_StringSail(const t_ScriptStringSail& p_script, t_ListeCourbes& p_liste_courbesSupport,
                                         t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                         t_liste_vect2& p_liste_milieu_courbesSupport,
                                         t_liste_polygone_2d* p_listePolyCourbeSupport);
  // Pulls the first and the last support curve apart where they are closer than
  // p_distMin (negative: never) or crossed; optionally first moves them off the outline.
  void AdjustCourbesSupportTropProchesOuCroises_StringSail(t_ListeCourbes& p_liste_courbesSupport,
                                                           const t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                                           float p_distMin, bool p_decalleCourbesSupportOutline);
  // Appends the p_NbCourbes + 1 relative pass positions of a density curve, 0 first and 1 last.
  static void RecupereFonctionDensite(const t_liste_vect2& p_densityCurve, int32_t p_NbCourbes,
                                      t_liste_reels& p_ListePos);
  void RecupereListeFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                               t_liste_liste_reels& p_listeListePos,
                                               t_liste_reels& p_listePosCourbesDensite);
  void RecupereFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                          const t_liste_vect2& p_liste_milieu_courbesSupport,
                                          t_liste_reels& p_liste_pos_courbes,
                                          t_liste_reels& p_liste_ldev_poly_ref_densite,
                                          t_liste_indice& p_liste_indices_poles_ref_densite,
                                          float& p_ldev_poly_ref_densite);
  static void RechercheSectionEtPositionCourbe_StringSail(float p_paramGeneral,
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
  std::unique_ptr<t_couture> CreerCoutureVide(bool p_geod, bool p_AncragePossibleSurContourEtendu,
                                              bool p_CreeFromScript);
  void InitialiserCoutureAvecListePoints(t_couture& p_couture, const t_polygone_2d& p_liste_points);
  // The seam of one pass polyline, appended to the pass list (and to the zone in
  // representation mode).
  void AjouterCouturePasse_StringSail(t_ScriptStringSail& p_script, t_polygone_2d& p_poly,
                                      t_listeCouturesPasses& l_liste_couture);
  // Rebuilds the pass seams one after another on this thread; a seam whose rebuild fails
  // or raises is dropped and its entry emptied. ll_liste_reconstOk gets one entry per pass.
  void l_reconstruireCouturesFibres(t_listeCouturesPasses& l_liste_couture, bool p_reconstruire,
                                    t_liste_Boolean& ll_liste_reconstOk);

  // ---- Density-cut tapes: cut curves and tape lines in the reference plane
  // (sail/fibres/coupes_densite_tapes.cpp, lignes_tapes_densite.cpp)
  // The supports are replaced by their versions with margins (lengths updated); the list
  // receives one cut per station (at least two: the end cuts first and last); the two
  // normalized end shapes are new polylines owned by the caller.
  void CalculerCourbesCoupeDefinitionDensiteTapes(
      t_polygone_2d& p_polySupport1, t_polygone_2d& p_polySupport2, float& p_LDev1, float& p_LDev2,
      t_liste_polygone_2d& p_listePolyCoupesDefDensite2d, int32_t p_precision_coupe,
      const t_liste_reels& p_scriptTapeDensitiesPos, std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim0,
      std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim100, float& p_LDevPoly2dCoupeAdim0,
      float& p_LDevPoly2dCoupeAdim100, const t_vect4& p_OutlineMargins, bool p_coupesCourbeBezier,
      float p_coupesCourbeBezierFactor1, float p_coupesCourbeBezierFactor2);
  // The tape lines of a density-cut script between the first and the last support curve,
  // with their end codes (0 first station, 1 last, 2 both, -1 neither); both lists are
  // emptied first. Fewer than two support curves give no line.
  void TracerLignesTapesCoupesDensite_StringSail(const t_ScriptStringSail& p_script,
                                                 t_ListeCourbes& p_liste_courbesSupport,
                                                 t_liste_polygone_2d& pv_lignes, t_liste_indice& pv_codes);
  // ---- Jellyfish passes (sail/fibres/passes_jellyfish.cpp, famille_rayons*.cpp)
  // Appends one two-point polyline per spoke, in angle order, in the reference plane: the
  // spokes around the point at f_JellyfishAttachToPos along the guide polyline, or around
  // p_pointA toward p_pointB when p_pointsTrouves; p_nbPasses steps over the fan, or
  // diameters over a full star. Nothing when no centre is found.
  void CalculerPassesJellyfish(t_liste_polygone_2d& pv_passes, const t_polygone_2d* p_courbeGuide,
                               const t_vect3& p_pointA, const t_vect3& p_pointB, bool p_pointsTrouves,
                               int32_t p_nbPasses, const t_ScriptStringSail& p_script);
  // ---- Rosette tape lines (sail/fibres/tapes_rosette.cpp)
  // Appends the rosette's spokes (two-point polylines in the reference plane, in angle
  // order) and a code 0 for each to pv_codes when given: around the point along the
  // support polyline, or around p_point1 toward p_point2 when p_pointsTrouves. A tape
  // wider than the rosette's diameter lays nothing and logs one line.
  void CalculerTapesRosette(t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                            const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1, const t_vect3& p_point2,
                            bool p_pointsTrouves, const t_ScriptStringSail& p_script);
  // ---- Parallel tape lines (sail/fibres/lignes_paralleles.cpp)
  // The line at the signed distance p_distance on the surface from the 2D curve (straight
  // offsets along the surface normal × the curve with p_decalageDroit, geodesic ones
  // otherwise; in the plane on a flat sail), in the reference plane; nil when rejected.
  // pv_ligne3d, when given, receives it in 3D.
  std::unique_ptr<t_polygone_2d> DecalerCourbeSurSurface(const t_polygone_2d& p_courbe, bool p_decalageDroit,
                                                         bool p_voilePlate, t_polygone_3d* pv_ligne3d,
                                                         float p_distance);
  // One parallel line at p_decalage from the curve within the outline p_contour: a line
  // wholly outside is kept, limited to the margin polygon, when the line at half the
  // margin (p_marge) from the same curve reaches into the outline (unless p_sansReessai);
  // others are limited to the outline with p_ajuster. With p_geodesique it becomes the
  // surface geodesic between its ends. With p_decalageDroit the plain offset line.
  std::unique_ptr<t_polygone_2d> CalculerLigneParallele(const t_polygone_2d& p_courbe, const t_polygone_2d& p_contour,
                                                        bool p_sansReessai, bool p_ajuster, bool p_voilePlate,
                                                        bool p_geodesique, t_polygone_3d* pv_ligne3d,
                                                        bool p_decalageDroit, float p_marge, float p_decalage,
                                                        const t_polygone_2d* p_polyMarge);
  // Appends the parallel family of a tape script (and a code 2 for each line to pv_codes
  // when given), from the segment p_point1-p_point2 when p_pointsTrouves, else from the
  // support polyline. p_polyMarge nil: the zone outline widened by the tape width.
  void CalculerLignesParalleles(t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                                const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1,
                                const t_vect3& p_point2, bool p_pointsTrouves, bool p_voilePlate,
                                const t_ScriptStringSail& p_script, const t_polygone_2d* p_polyMarge);
  // ---- Tape laying (sail/fibres/poser_tapes.cpp)
  // Lays the tapes of every valid tape script of this zone into f_liste_tape (rebuilt
  // from scratch unless p_plotOnlyPtsReferences, which only gathers and marks the
  // rosette and parallel reference points). The three marking options and the cross size
  // are accepted and not used. Each export list given gets one entry per tape.
  void PoserTapes_StringSail(bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d,
                             int32_t p_type, bool p_DoubleMarksForReefEyelets, bool p_MarkToCross,
                             bool p_UseDifferentMarks, float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
                             t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                             std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
                             t_liste_indice* p_listeIdPass, bool p_plotOnlyPtsReferences, bool p_pourMiseAPlat2D);
  // The finishing of every tape of the zone after the scripts are laid: centre lines,
  // convergence degression, prolongations, minimum length, clean-up, marks and exports.
  void FinirTapes_StringSail(bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d,
                             int32_t p_type, t_liste_polygone_3d* p_listePoly3dExport,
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
  void CalculerLignesParalleles(t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                                const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1,
                                const t_vect3& p_point2, bool p_pointsTrouves, bool p_voilePlate,
                                const t_parametresLignesParalleles& p_parametres, const t_polygone_2d* p_polyMarge);

  // ---- Fibre-pass laying and the string-sail rebuild
  // (sail/fibres/poser_coutures_stringsail.cpp, reconstruire_stringsail.cpp)
  // Lays the passes of every fibre script of the zone. In representation mode they become
  // seams of the zone; otherwise they are temporary: their marks go to p_liste_maillage
  // and each given export list gets one entry per laid pass. p_plotPatchesThreadScript:
  // -1 no script, 0 all, 1 those not plotted on patches, 2 those plotted on patches.
  void PoserCoutures_StringSail(bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d,
                                int32_t p_typePlanSource, int32_t p_typePlanDest, bool p_DoubleMarksForReefEyelets,
                                bool p_MarkToCross, bool p_UseDifferentMarks, float p_CrossSize,
                                t_liste_polygone_3d* p_listePoly3dExport,
                                t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                                std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
                                t_liste_indice* p_listeIdPass, bool p_UseAlsoConstructionLineScripts,
                                bool p_PlotOnlyFiberPassesStartAndEnd, bool p_flipped,
                                int32_t p_plotPatchesThreadScript);
  // The scripts of the zone, branch A, branch B, then the layers (not owned); with
  // p_listeArbre the owning zone once per script, index-aligned.
  void FillList_ScriptStringSailRecurse(std::vector<t_ScriptStringSail*>& p_liste,
                                        std::vector<t_arbre_zones*>* p_listeArbre);
  std::string GetIdentScriptForLayers(int32_t p_idScriptDansZone, bool p_isTapeScript) const;
  // Called at the start of each zone's rebuild (tests only).
  inline static void (*s_observateurReconstruireStringSail)(t_arbre_zones*) = nullptr;

  // ---- Real fibre paths over the zone tree (sail/fibres/chemins_reels.cpp) and the
  // shape-curve seam search that follows them (sail/seams/script_chemins_fibres.cpp)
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
  // Appends the real paths of this zone and of its subtree (zone, branch A, branch B, the
  // layers) to the lists given, each of which may be null. The polylines stay owned by
  // each zone's own cache, rebuilt first where out of date; a laying that raises leaves
  // that cache empty and out of date, and the error goes on to the caller.
  void Recuperer_poly3d_strings(std::vector<t_polygone_3d*>* p_listePoly3dExport,
                                std::vector<t_polygone_3d*>* p_listePoly3dNormalesExport,
                                TStringList* p_listeLayerIdent, std::vector<t_ScriptStringSail*>* p_listeRefScript,
                                t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                                bool p_modeRepresentation, bool p_pourMiseAPlat2D);
  // The real paths of the subtree in real mode, rebuilt on first read after an
  // invalidation. Hold them only until the next invalidation of the plan.
  const std::vector<t_polygone_3d*>& RecurseRealStringVizadPaths();
  const std::vector<t_polygone_3d*>& RecurseRealStringVizadPathsNormales();
  const std::vector<const void*>& RecurseRealStringVizadPathsProjeteZoneMere();
  const TStringList& RecurseRealStringVizadId();
  const std::vector<t_ScriptStringSail*>& RecurseRealStringVizadRefScript();
  // One laying of the own-cache rebuild; tests replace it to count, watch or fail it.
  inline static void (*s_poseCheminsReels)(t_arbre_zones&, const t_optionsPoseCheminsReels&) = nullptr;
  // The laying itself, into the zone's own cache lists (created by the caller).
  void PoserCheminsReels(const t_optionsPoseCheminsReels& p_options);
  // One seam along the next listed fibre path that crosses the zone twice, or nil.
  std::unique_ptr<t_couture> Script_RechercherCoutureShapeCurve(t_reference_decoupe& p_reference,
                                                                t_correction_decoupe& p_correction,
                                                                T_BlocScriptDecoupe& p_BlocScript,
                                                                int32_t p_NbCouturesPoseesDansBloc,
                                                                const t_polygone_2d& p_contourInterneRestant,
                                                                const t_polygone_2d& p_coinsInterneRestant);

  // ---- Display meshes of the plan's lines; seam polyline collection
  // (ke_zones_maillages.cpp, ke_zones_polys_coutures.cpp)
  // Each walk appends to pv_maillage: the zone, branch A, branch B, then the layers.
  void calculer_maillage_coutures(t_elt3d_complexe& pv_maillage, int32_t p_type);
  void calculer_maillage_couturesFilles(t_elt3d_complexe& pv_maillage, int32_t p_type);
  void calculer_maillage_courbesStringSail(t_elt3d_complexe& pv_maillage, int32_t p_type);
  void calculer_maillage_tapes(t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                               const t_vect3& p_explodeVect);
  // One "NORMALVECT" element per final zone; layers are not visited.
  void calculer_maillage_normales(t_elt3d_complexe& pv_maillage);
  void calculer_maillage_outline(t_elt3d_complexe& pv_maillage);
  // The full battens laid flat from the mast; nothing without a mast bend of two points.
  void calculer_maillage_lattesAPlat(t_elt3d_complexe& pv_maillage, int32_t p_type);
  // Every output is optional. An empty kind set collects seams (one text line per seam),
  // otherwise the elements of those kinds at real length (names). With a filter, only the
  // zones whose delimitation type it holds give their seams. Polylines appended are owned
  // by the lists, the seams are not.
  void RemplirListePolysCoutures(t_liste_polygone_3d* p_liste_PolyCouturesFilles,
                                 t_liste_polygone_3d* p_liste_PolyCoutures, TStringList* p_stringListinfoPanneau,
                                 t_liste_polygone_3d* p_liste_PolyCouturesFillesNormales,
                                 t_liste_polygone_3d* p_liste_PolyCouturesNormales, uint16_t p_typeCouture,
                                 std::vector<t_couture*>* p_liste_ElemCouturesFillesOut,
                                 std::vector<t_couture*>* p_liste_ElemCouturesOut,
                                 const std::vector<int32_t>* p_filtreTypeDelimitationPanneauPourCouturesNormales);

  // ---- Meshes to develop of a final zone; the split zone developed flat
  // (ke_zones_calcul_panneaux.cpp, ke_zones_refendue_developpee.cpp)
  // Appends the meshes of the zone's panels; the two counters run on. After a panel whose
  // mesh fails no later one is meshed (their other data still are), and one message is
  // shown at the end. p_calculs2d and pv_NumPano are only passed on.
  void calculer_panneaux(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt, int32_t& pv_NumPano,
                         bool p_calculs2d, bool p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch);
  void calculer_patchInterne(t_3dAdevelopper& pv_maillage, int32_t& pv_inoeud, int32_t& pv_iExt,
                             int32_t& pv_NumPano, bool p_calculs2d);
  void CalculerPanneauxPlanFibres(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                  const t_liste_polygone_2d& p_bords);
  void CalculerPanneauxPlanPatchs(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                  const t_liste_polygone_2d& p_bords, bool p_force);
  void AjouterRecouvrementsSousPatch(t_3dAdevelopper& pv_maillage, int32_t p_patch, int32_t p_sousPatch,
                                     int32_t p_numeroPanneau, int32_t p_noeudAvant, int32_t p_extAvant);
  // The split zone as one panel: a stripped temporary copy read back from the zone's
  // record, meshed into pv_maillage and freed. The user's alias is never touched.
  void CalculerPanneauxZoneRefendueUnePiece(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                            int32_t& pv_NumPano, bool p_calculs2d);
  // A new flat panel of the whole split zone owned by the caller, nil when the
  // development fails.
  std::unique_ptr<t_ImageBase> CalculerPanneauZoneRefendue(bool p_AddElementsInternes, bool p_suiviCouture,
                                                           t_couture* p_coutureRef,
                                                           bool p_nouvelleMethodePourOurletsZoneRefendue);
  // Builds f_contour_zone_refendue and the four virtual sail edges from the development;
  // a copy of the sail outline flagged flat when it fails.
  void ConstruireContourZoneRefendue();
  // The flat outline and the sail edges laid from a development of the zone.
  void PoserContourZoneRefendue(const t_ImageBase& p_image);
  // Counts the flat outlines built (tests only).
  inline static int32_t s_compteurContoursZoneRefendue = 0;

  // ---- Tree queries, totals and line-element info lists
  // (ke_zones_requetes.cpp, ke_zones_listes_infos.cpp). The walk is the zone, branch A,
  // branch B, then the layers, unless said otherwise; the seams listed are not owned.
  void RemplirListZoneSeams(std::vector<t_couture*>& p_listeZoneSeams) const;
  void RemplirListFinalSeams(std::vector<t_couture*>& p_listeSeams) const;
  // The zone's own reefs; sorted by the height of their middle, lowest first, with the flag.
  void RemplirReefList(std::vector<t_couture*>& p_listeReef, bool p_listeTrieeBottomToTop) const;
  // The zone's own slides on an edge of a sail outline: 0 luff, 1 head, 2 foot, 3 leech.
  void RemplirListeSlideOnEdge(std::vector<t_couture*>& p_listeSlide, int32_t p_edge);
  // Seams with their dart splines; a split zone stops the walk; layers are not visited.
  void RemplirListCouturesAvecPince(std::vector<t_couture*>& p_listeCoutures, std::vector<t_Spline*>& p_listeSpinePinces,
                                    std::vector<t_Spline*>* p_listeSpinePincesAv,
                                    std::vector<t_Spline*>* p_listeSpinePincesAp);
  // The zone's own seams whose kind is in the set (a t_setTypeCouture).
  int32_t RetourneNbElems(uint16_t p_typeElem) const;
  t_couture* RetourneElem(int32_t p_idElem, uint16_t p_typeElem) const;
  float GetTotalSeamLength(bool p_seams, bool p_zoneseams, bool p_recurse);
  // Every panel of the final zones laid flat (branches A then B, no layers); owned by the caller.
  void FillListePanneauxRecurse(std::vector<std::unique_ptr<t_ImageBase>>& p_listePanneaux);
  // Zone-seam ends on the luff. The top call passes no luff: it is then taken from the
  // battens plan's modified outline, and the positions become distances from the head, sorted.
  int32_t RetourneNbZoneSeamsOnLuff(t_liste_reels* p_listePosOnLuff, const t_polygone_3d* p_poly3dLuff);
  // The fibre-and-resin weight stays -1 without fibre scripts and falls to 0 as soon as
  // one script weighs nothing.
  void GetTotalFibreInfo(float& p_totalPassLength, float& p_totalFibreLength, float& p_totalFibreWeightGr,
                         float& p_totalFibreAndResinWeightGr);
  // Built on first read, kept until the zone is invalidated; owned by the zone.
  t_liste_infosLatte* ListeInfosLatte();
  t_liste_infosLatte* ListeInfosRis();
  t_liste_infosLatte* ListeInfosBandeVisu();
  t_liste_infosLatte* ListeInfosPenons();
  t_liste_infosLatte* ListeInfosSlides();
  // Rebuilds the list of kind p_type: 0 battens, 1 reefs, 2 stripes, 3 tell-tales, 4 slides.
  void CalculerListeInfosLatte(int32_t p_type);

  // ---- Zone record of the design stream; zone variables
  // (ke_zones_flux.cpp, ke_zones_flux_contenu.cpp, ke_zones_variables.cpp)
  // nil while the zone has no intermediate variable.
  std::unique_ptr<t_FormulaIntermediateVarList, t_liberateurFormulaIntermediateVarList> f_FormulaIntermediateVarList;
  t_FormulaIntermediateVarList* FormulaIntermediateVarList() const { return f_FormulaIntermediateVarList.get(); }
  void SetFormulaIntermediateVarList(std::unique_ptr<t_FormulaIntermediateVarList> p_liste);
  // Reads one zone record into this zone, cutting it and reading its branches and layers
  // as they come. p_arbreParentPourAjoutLayers, when given, receives the layers read;
  // without p_LireLayers the layer records are read and dropped. Errors of the embedded
  // readers pass through, leaving the zone as far as it was read.
  void LireZoneFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          t_arbre_zones* p_arbreParentPourAjoutLayers, bool p_LireLayers,
                          bool p_optimisation_NoYarnScriptCalculation, bool p_useSeamCornerIdsFromFile,
                          bool p_AddElementsToExistingZone);
  // A logic error for a stamp not later than "21062006", before anything is written.
  // With p_allManual this zone (not its branches or layers) is written as manual.
  void EcrireZoneToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType, bool p_allManual,
                          const t_liste_vect3* p_listePtsReferenceSource,
                          const TStringList* p_listePtsReferenceIDSource);
  // Called before each closing walk of a plan root's read ("straightening", "seam limits",
  // "symmetric"), tests only.
  inline static void (*s_observateurFinLectureRacine)(t_arbre_zones*, const char*) = nullptr;
  void FillVariableList(const t_VariableTableCollect& p_table, bool p_isZoneRoot, const std::string& p_reference);
  bool UpdateVariables(const t_VariableTableResolve& p_table, bool p_isZoneRoot, bool& pv_needRecalc,
                       bool p_updateOnlyFormulaIntermediateVarList);
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
  // The eighteen expression properties: a different text is stored and invalidates the
  // whole tree below.
  const std::string& VariableLeechHemming() const { return f_VariableLeechHemming; }
  const std::string& VariableHeadHemming() const { return f_VariableHeadHemming; }
  const std::string& VariableLuffHemming() const { return f_VariableLuffHemming; }
  const std::string& VariableFootHemming() const { return f_VariableFootHemming; }
  const std::string& VariableLeechOutline() const { return f_VariableLeechOutline; }
  const std::string& VariableHeadOutline() const { return f_VariableHeadOutline; }
  const std::string& VariableLuffOutline() const { return f_VariableLuffOutline; }
  const std::string& VariableFootOutline() const { return f_VariableFootOutline; }
  void SetVariableLeechHemming(const std::string& p_valeur);
  void SetVariableHeadHemming(const std::string& p_valeur);
  void SetVariableLuffHemming(const std::string& p_valeur);
  void SetVariableFootHemming(const std::string& p_valeur);
  void SetVariableLeechOutline(const std::string& p_valeur);
  void SetVariableHeadOutline(const std::string& p_valeur);
  void SetVariableLuffOutline(const std::string& p_valeur);
  void SetVariableFootOutline(const std::string& p_valeur);
  void SetVariableUVParamsDiametreTubeEnroulement(const std::string& p_valeur);
  void SetVariableUVParamsDeltaDiametrePremierTour(const std::string& p_valeur);
  void SetVariableUVParamsDeltaDiametreMoyen(const std::string& p_valeur);
  void SetVariableUVParamsCoeffMargeFixeLeech(const std::string& p_valeur);
  void SetVariableUVParamsCoeffMargeFixeExtraTopLeech(const std::string& p_valeur);
  void SetVariableUVParamsCoeffMargeLeech(const std::string& p_valeur);
  void SetVariableUVParamsCoeffMargeFixeFoot(const std::string& p_valeur);
  void SetVariableUVParamsCoeffMargeFoot(const std::string& p_valeur);
  void SetVariableSlideMinDistanceFromReef(const std::string& p_valeur);
  void SetVariableSlideMinDistanceFromFullBatten(const std::string& p_valeur);

private:
  // The content block of a zone record (ke_zones_flux_contenu.cpp).
  void LireContenuZoneFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                 bool p_optimisation_NoYarnScriptCalculation, bool p_useSeamCornerIdsFromFile);
  void EcrireContenuZoneToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                 bool p_allManual, const t_liste_vect3* p_listePtsReferenceSource,
                                 const TStringList* p_listePtsReferenceIDSource);
  void FusionnerInfosPanneauxLues(const t_listeInfoPanneau& p_panneaux, const t_listeInfoPanneau& p_patchs);
  void EcrireVariableZone(std::string& p_champ, const std::string& p_valeur);

  // The per-panel entries of one panel, appended or removed at k.
  void ajouterEntreesPanneau();
  void supprimerEntreesPanneau(int32_t p_k);
  void ajouterEntreePince();
  void supprimerEntreePince(int32_t p_index);
  void invaliderTousPanneaux();
  // The seams of the whole tree below (INVALIDE_COUTURES, PI_ALL).
  void invaliderCouturesArbre() { invaliderZone(INVALIDE_COUTURES, nullptr, PI_ALL); }
  void invaliderToutArbre() { invaliderZone(INVALIDE_ALL, nullptr, PI_ALL); }
};

// The layers of a zone, owned unless taken out without destruction.
class t_Liste_arbre_zones : public t_ownedList<t_arbre_zones> {
public:
  t_Liste_arbre_zones() = default;
  t_Liste_arbre_zones(const t_Liste_arbre_zones&) = delete;
  t_Liste_arbre_zones& operator=(const t_Liste_arbre_zones&) = delete;

  // The list's index error outside it.
  const t_arbre_zones* get_element(int32_t p_indice) const { return get(p_indice); }
  t_arbre_zones* get_element(int32_t p_indice) { return get(p_indice); }
  // Below the count the tree held there is freed and replaced; otherwise appends.
  void set_element(int32_t p_indice, std::unique_ptr<t_arbre_zones> p_layer);
  int32_t ajouter(std::unique_ptr<t_arbre_zones> p_layer) { return add(std::move(p_layer)); }
  // Before p_index, or appended when p_index is not below the count.
  void inserer(std::unique_ptr<t_arbre_zones> p_layer, int32_t p_index);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  [[nodiscard]] std::unique_ptr<t_arbre_zones> supprimerSansDetruire(int32_t p_indice);
  // Frees every tree, last first.
  void vider() { clear(); }
  [[nodiscard]] std::vector<std::unique_ptr<t_arbre_zones>> viderSansDetruire();
};

// ---- Trimming the display of a reefed sail (ke_zones_ris_decoupe.cpp)
class t_polygone_3d;
class t_element3D;
// Trims in place every mesh below p_element (composed from p_position, the identity for
// the sail's composite) at the reef line: the removed side is set by the line's chord
// against p_axeRef, and above p_max.y (reef on the luff) or below p_min.y (otherwise)
// everything goes whatever the line.
void TraiterElementsSelonPolyligne(t_element3D* p_element, const t_mat44& p_position,
                                   const t_polygone_3d& p_polyligne, const t_vect3& p_axeRef,
                                   bool p_PriseRisSurGuindant, const t_vect3& p_max, const t_vect3& p_min);
