#pragma once
// The data a zone of the zone tree holds for its outline, seams, panels and fibres, its
// settings and its display caches: one record each, held by the node
// (sail/zones/ke_zones.h). Every pointer is owned unless said otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class TStringList;
class T_ListeSpline;
class T_ScriptDecoupe;
class T_ScriptSlides;
class t_3dAdevelopper;
class t_3dFilaire;
class t_Mat_entiers;
class t_ScriptStringSail;
class t_Spline;
class t_contour_zone;
class t_elt3d_complexe;
class t_listeInfoPanneau;
class t_listeTools;
class t_liste_3dAdevelopper;
class t_liste_Boolean;
class t_liste_Mat_entiers;
class t_liste_NoeudModifContour;
class t_liste_ScriptStringSail;
class t_liste_coutures;
class t_liste_couturesOrvane;
class t_liste_indice;
class t_liste_infosLatte;
class t_liste_liste_Boolean;
class t_liste_liste_indice;
class t_liste_liste_polygone_2d;
class t_liste_liste_polygone_3d;
class t_liste_modifContour;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_liste_tape;
enum t_mode_modif_contour : uint8_t;
class t_polygone_3d;

// Frees a zone's Orvane pair list: the seams code that makes a list, which knows the pair
// classes, hands its freeing function over with it.
struct t_liberateurCouturesOrvane {
  void (*liberer)(t_liste_couturesOrvane*) = nullptr;
  void operator()(t_liste_couturesOrvane* p_liste) const { liberer(p_liste); }
};

// The zone's outline: as cut, as split, as modified by the batten plan, and the four
// virtual sail edges of a split zone.
struct t_donneesContourZone {
  std::unique_ptr<t_contour_zone> f_contour_zone;
  std::unique_ptr<t_contour_zone> f_contour_zone_refendue;
  std::unique_ptr<t_liste_modifContour> f_coutures_modifs_contour;
  std::unique_ptr<t_polygone_3d> f_polygone_contour_modifie;
  float f_surface_modifs_contour = 0;
  bool f_Polygone_Contour_modifie_ok = false;
  std::unique_ptr<t_polygone_3d> f_polyChuteVirtuelleZoneRefendue, f_polyCorneVirtuelleZoneRefendue,
      f_polyGuindantVirtuelleZoneRefendue, f_polyBordureVirtuelleZoneRefendue;
  std::unique_ptr<t_liste_NoeudModifContour> f_ListeNoeudPourModifContour;
  bool f_ListeNoeudPourModifContour_ok = false;
  t_mode_modif_contour f_mode_modif_contour{};
};

// The zone's seams and internal patches with their cutting script, the darts (one entry
// per seam), the batten and line-feature infos, the slide scripts and the Orvane pairs.
struct t_donneesCouturesZone {
  std::unique_ptr<t_liste_coutures> f_coutures;
  std::unique_ptr<t_liste_coutures> f_patchesInternes;
  std::unique_ptr<T_ScriptDecoupe> f_scriptDecoupe;
  std::unique_ptr<T_ListeSpline> f_listeSplinePinceAvant, f_listeSplinePinceApres, f_listeSplinePince;
  std::unique_ptr<t_liste_Boolean> f_pince_ok;
  int32_t f_idMaillageUtilisePourCalculPince = 0;
  std::unique_ptr<t_Spline> f_splinePinceCoutureFille;
  bool f_splinePinceCoutureFilleIsApprox = true;
  std::unique_ptr<t_liste_infosLatte> f_ListeInfosLatte, f_ListeInfosRis, f_ListeInfosBandeVisu, f_ListeInfosPenons,
      f_ListeInfosSlides;
  bool f_ListeInfosLatte_ok = false, f_ListeInfosRis_ok = false, f_ListeInfosBandeVisu_ok = false,
       f_ListeInfosPenons_ok = false, f_ListeInfosSlides_ok = false;
  bool f_scriptSlidesActifs = false;
  std::unique_ptr<T_ScriptSlides> f_scriptSlidesHead, f_scriptSlidesLuff, f_scriptSlidesFoot, f_scriptSlidesLeech;
  std::unique_ptr<t_liste_polygone_2d> f_listepolyProjetePourRechercheCoutureParallele;
  std::unique_ptr<t_Spline> f_splinePinceVide;
  // Made on first use: a zone without pairs may hold none.
  std::unique_ptr<t_liste_couturesOrvane, t_liberateurCouturesOrvane> f_couturesOrvane;
};

// The zone's panels: per-panel and per-internal-patch outline caches, panel infos, laying
// settings and the counts produced.
struct t_donneesPanneauxZone {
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
  int32_t f_TypeDelimitationPanneauPourPose = 0;
  int32_t f_OptionDelimitationPanneauPourPose = 0;
  int32_t f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = -1;
  t_vect2 f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose{};
  int32_t f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = -1;
  t_vect2 f_PointDansContourProjetePourReferencePanneauPourPose2{};
  std::unique_ptr<t_liste_liste_polygone_2d> f_contoursPatchesInternes, f_coinsPatchesInternes;
  std::unique_ptr<t_liste_liste_polygone_3d> f_contoursPatchesInternes3D, f_coinsPatchesInternes3D;
  std::unique_ptr<t_liste_liste_Boolean> f_contoursEtCoinsPatchesInternes_ok;
  std::unique_ptr<t_liste_Mat_entiers> f_indicesPositionsCoutureSurPatchInterne,
      f_indicesPositionCoutureVirtuelleSurPatchInterne;
  std::unique_ptr<t_liste_liste_indice> f_indicesPanneauxSupport;
  int32_t f_nbPanneauxProduits = 0, f_nbPatchesInternesProduits = 0;
};

// The zone's fibre layout: its curves and scripts, the real fibre paths (own and gathered
// from the zones below), tapes and tools.
struct t_donneesFibresZone {
  std::unique_ptr<t_liste_coutures> f_courbesStringSail;
  std::unique_ptr<t_liste_ScriptStringSail> f_ListeScriptStringSail;
  bool f_RealStringVizadPathsValid = false;
  std::unique_ptr<t_liste_polygone_3d> f_RealStringVizadPaths, f_RealStringVizadPathsNormales;
  std::unique_ptr<t_liste_polygone_2d> f_RealStringVizadPathsProjeteZoneMere;
  std::unique_ptr<TStringList> f_RealStringVizadId;
  std::unique_ptr<std::vector<t_ScriptStringSail*>> f_RealStringVizadRefScript;  // scripts not owned
  std::unique_ptr<t_liste_indice> f_RealStringSailIdSection, f_RealStringSailIdPass;
  bool f_RecurseRealStringVizadPathsValid = false;
  // Gathered from the zones below: the lists are owned, what they point at is not.
  std::unique_ptr<std::vector<t_polygone_3d*>> f_RecurseRealStringVizadPaths, f_RecurseRealStringVizadPathsNormales;
  std::unique_ptr<std::vector<const void*>> f_RecurseRealStringVizadPathsProjeteZoneMere;
  std::unique_ptr<TStringList> f_RecurseRealStringVizadId;
  std::unique_ptr<std::vector<t_ScriptStringSail*>> f_RecurseRealStringVizadRefScript;
  std::unique_ptr<t_listeTools> f_listeDPITools;
  std::unique_ptr<t_liste_tape> f_liste_tape;
};

// Meshes to develop and display elements built from the zone, each with its valid flag.
struct t_cacheAffichageZone {
  std::unique_ptr<t_3dFilaire> f_visuMailles_shift;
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
};

enum t_methode_maillage : uint8_t {
  MAILLAGE_ORTHOGONAL = 0,
  MAILLAGE_PARALLELE = 1,
  MAILLAGE_COUTURE = 2,
  MAILLAGE_AUTO = 3,
  MAILLAGE_COUTURE_PLUS = 4
};

// The zone's settings: meshing, broadseam smoothing, straight edges, hems, seam
// adjustment, edge drawing, UV (furling) parameters with their expressions, cords and
// slides. Written through the setters of sail/zones/ke_zones.h, which invalidate.
struct t_reglagesZone {
  float f_angle_decalage_generatrice = 0;
  t_methode_maillage f_methodeMailleur = MAILLAGE_COUTURE;
  int32_t f_SurfaceReferenceType = 0;
  bool f_RemoveBroadseams = false, f_RemoveNegativeBroadseams = false, f_SmoothBroadseamsStart = false,
       f_SmoothBroadseamsEnd = false;
  bool f_StraightEdgeOnLeftPanelOfZoneSeams = false, f_StraightEdgeOnRightPanelOfZoneSeams = false,
       f_StraightEdgeOnTopSeam = false, f_StraightEdgeOnBottomSeam = false;
  float f_LeechHemming = 0, f_HeadHemming = 0, f_LuffHemming = 0, f_FootHemming = 0;
  bool f_MarkFootHemming = true, f_MarkLuffHemming = true, f_MarkHeadHemming = true, f_MarkLeechHemming = true;
  float f_HemmingsMinimumPanelEdgeLength = 0.01f;
  int32_t f_HemmingsMinimumPanelEdgeLengthUnit = 1;
  float f_HemmingsSeamAngleThresholdLuff = 0.3926991f, f_HemmingsSeamAngleThresholdLeech = 0.3926991f,
        f_HemmingsSeamAngleThresholdHead = 0.3926991f, f_HemmingsSeamAngleThresholdFoot = 0.3926991f;
  bool f_adjustSeamEnd = false, f_adjustSeamStart = false;
  float f_SeamAdjustementThreshold = 0.1f;
  float f_facteur_precision_maillage = 1;
  float f_SeamToSeamCornerAngleThresholdRad = 0;
  float f_LeechEdgeDrawingSize = 0, f_HeadEdgeDrawingSize = 0, f_LuffEdgeDrawingSize = 0, f_FootEdgeDrawingSize = 0;
  bool f_useOutlineWithNegatives = false;
  bool f_useOutlineWithMastSleeve = false;
  bool f_InvertNumberPos = false;
  bool f_NumberPosOnSeamLineSide = true;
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
  float f_LeechCordEA = 0, f_HeadCordEA = 0, f_LuffCordEA = 0, f_FootCordEA = 0;
  std::string f_LeechCordSplitAt, f_HeadCordSplitAt, f_LuffCordSplitAt, f_FootCordSplitAt;
  float f_SlideMinDistanceFromReef = -1, f_SlideMinDistanceFromFullBatten = -1;
  std::string f_VariableSlideMinDistanceFromReef, f_VariableSlideMinDistanceFromFullBatten;
  // Always false: the seams use the surface's own search hint.
  bool f_calculer_polygone3d_couture_en_multithread = false;
};
