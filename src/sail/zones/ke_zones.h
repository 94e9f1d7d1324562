#pragma once
// A node of the zone tree of a sail plan: a zone on the sail, either cut by one zone seam
// into branches A and B, or final, holding the seams that cut it into panels, its
// internal patches, scripts and per-panel caches. Layers are further trees laid over the
// same outline. What the seams, panels and fibres do with a zone are functions of their
// own folders taking the node: sail/seams (zone_coutures.h, zone_reconstruction.h for
// cutting and rebuilding, zone_symetrie.h, zone_disposition.h, zone_requetes.h, ...),
// sail/panels/zone_panneaux.h, sail/fibres/zone_fibres.h; the node reaches the panel
// and seam computations it needs through its plan (t_plan_zones). The seams it owns are
// t_couture (couture.h) in lists of t_liste_coutures (liste_coutures.h), both of this
// folder; what a seam does is sail/seams (couture_ops). The zone's settings writers,
// identification, panel delimitation and outline modifications are functions of
// sail/zones (zone_reglages.h, zone_identification.h, zone_delimitation.h,
// zone_modifs_contour.h, ...).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "sail/shape/voile_forme.h"
#include "sail/zones/ke_zones_donnees.h"

class t_ListeLienPointsCourbes;
class t_couture;
class t_plan_zones;
class t_polygone_2d;
class t_skeleton;
class t_surface_trimora;
struct t_triangleSurface;
class t_Liste_arbre_zones;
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
enum t_mode_reconstruction : uint8_t { MR_ALL = 0, MR_CURRENTLAYER = 1 };

// Frees a zone's additional-panel list: the code that sets a list (SetAdditionalPanelList,
// sail/panels), which knows the panel classes, hands its freeing function over with it.
struct t_liberateurAdditionalPanelList {
  void (*liberer)(t_additionalPanelList*) = nullptr;
  void operator()(t_additionalPanelList* p_liste) const { liberer(p_liste); }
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
                std::unique_ptr<t_polygone_3d> p_poly_contour, t_plan_zones* p_parent,
                std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou);
  // Destroy: frees everything the node owns, branches and layers first.
  ~t_arbre_zones();
  t_arbre_zones(const t_arbre_zones&) = delete;
  t_arbre_zones& operator=(const t_arbre_zones&) = delete;

  // ---- Tree structure and content
  t_plan_zones* f_parent = nullptr;  // not owned
  std::unique_ptr<t_couture> f_couture_fille;
  std::unique_ptr<t_arbre_zones> f_branche_a, f_branche_b;
  std::unique_ptr<t_Liste_arbre_zones> f_layers;
  t_arbre_zones* f_LayerReference = nullptr;  // not owned
  float f_orientation = 0;

  // ---- Data of the zone's outline, seams, panels and fibres, and its display caches
  // (sail/zones/ke_zones_donnees.h)
  t_donneesContourZone f_donneesContour;
  t_donneesCouturesZone f_donneesCoutures;
  t_donneesPanneauxZone f_donneesPanneaux;
  t_donneesFibresZone f_donneesFibres;
  t_cacheAffichageZone f_cacheAffichage;

  // ---- Identification
  std::string f_identificateurZone;
  std::string f_alias_utilisateur;
  int32_t f_indiceZoneDansVoile = -1;
  int32_t f_indicePanneau0DansVoile = -1;
  int32_t f_indicePatchInterne0DansVoile = -1;

  // ---- Meshing and split-zone state
  std::unique_ptr<t_couture> f_couture_mailleur;
  bool f_ZoneRefendue = false;
  bool f_ZoneRefendueChecked = false;
  bool f_ModeZoneRefendueEnabled = true;
  bool f_ParentZoneRefendue = false;
  t_arbre_zones* f_RefParentZoneRefendue = nullptr;  // not owned
  bool f_ShowMaillageZoneRefendue = false;
  bool f_IsZoneSymmetric = false;

  // ---- Meshing, edge, hem, UV and slide settings (sail/zones/ke_zones_donnees.h)
  t_reglagesZone f_reglages;

  // ---- Plain properties
  t_plan_zones* parent() const { return f_parent; }
  t_contour_zone* contour_Non_Flat_zone() const { return f_donneesContour.f_contour_zone.get(); }
  t_couture* couture_fille() const { return f_couture_fille.get(); }
  t_arbre_zones* branche_a() const { return f_branche_a.get(); }
  t_arbre_zones* branche_b() const { return f_branche_b.get(); }
  T_ScriptDecoupe* scriptDecoupe() const { return f_donneesCoutures.f_scriptDecoupe.get(); }
  t_Liste_arbre_zones* Layers() const { return f_layers.get(); }
  t_arbre_zones* LayerReference() const { return f_LayerReference; }
  t_liste_ScriptStringSail* ListeScriptStringSail() const { return f_donneesFibres.f_ListeScriptStringSail.get(); }
  t_listeInfoPanneau* liste_infosPanneaux() const { return f_donneesPanneaux.f_liste_infosPanneaux.get(); }
  t_listeInfoPanneau* liste_infosPatchesInternes() const {
    return f_donneesPanneaux.f_liste_infosPatchesInternes.get();
  }
  t_liste_tape* Liste_tape() const { return f_donneesFibres.f_liste_tape.get(); }
  t_listeTools* listeDPITools() const { return f_donneesFibres.f_listeDPITools.get(); }
  t_couture* couture_mailleur() const { return f_couture_mailleur.get(); }
  t_Spline* SplinePinceCoutureFille() const { return f_donneesCoutures.f_splinePinceCoutureFille.get(); }
  t_methode_maillage MethodeMailleur() const { return f_reglages.f_methodeMailleur; }
  float orientation() const { return f_orientation; }
  bool calculer_polygone3d_couture_en_multithread() const {
    return f_reglages.f_calculer_polygone3d_couture_en_multithread;
  }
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
  // The seams of the whole tree below (INVALIDE_COUTURES, PI_ALL).
  void invaliderCouturesArbre() { invaliderZone(INVALIDE_COUTURES, nullptr, PI_ALL); }
  void invaliderToutArbre() { invaliderZone(INVALIDE_ALL, nullptr, PI_ALL); }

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

  // ---- Script helpers
  void Script_PreparerPoseCoutureScript();
  void SetGroupeTissuFromScript(bool p_value);

  // ---- Panel display elements and cached meshes to develop
  t_elt3d_complexe* Get_elt3d_complexe_coutures() const { return f_cacheAffichage.f_elt3d_complexe_coutures.get(); }
  void Calculer_elt3d_complexe_coutures() { f_cacheAffichage.f_elt3d_complexe_coutures_ok = true; }
  // ---- Polar-spline straightening and seam angle adjustment
  bool Get_SplinePinceCoutureFilleIsApprox() const { return f_donneesCoutures.f_splinePinceCoutureFilleIsApprox; }
  // Counts the flat panels built for the darts (tests only).
  inline static int32_t s_compteurDeveloppementsPince = 0;
  // Counts the flat panels built by the straightening (tests only).
  inline static int32_t s_compteurDeveloppementsRedressement = 0;

  // ---- Identification, layers, tree searches, fabric groups in use and script counts
  // The zone this one is a temporary in-memory copy of (nil for every ordinary zone);
  // never stored. The top-layer lookup of a copy goes through it.
  t_arbre_zones* f_copieTemporaireDe = nullptr;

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
                                          int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
                                          bool p_useLocalNormalVect, int32_t p_debugParam,
                                          bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne);

  // Cutting, joining and rebuilding: sail/seams/zone_reconstruction.h.

  // ---- Additional panels (sail/seams/UnitAdditionalPanels*.cpp, sail/panels/ke_zones_additionalPanels.cpp)
  // Held by the patch plan's root; nil when there is none.
  std::unique_ptr<t_additionalPanelList, t_liberateurAdditionalPanelList> f_AdditionalPanelList;
  t_additionalPanelList* AdditionalPanelList() const { return f_AdditionalPanelList.get(); }

  // Called when the marking walk reaches a fibres zone ("fibres"), before its passes and
  // tapes are laid (tests watch the walk with it).
  inline static void (*s_observateurMarquageStringSail)(t_arbre_zones*, const char*, const t_optionsMarquageZone&) =
      nullptr;

  // ---- Symmetric zones and split-zone straightening: the symmetric rebuild, straightening
  // and layout helpers in sail/seams
  bool IsZoneSymmetric() const { return f_IsZoneSymmetric; }
  t_arbre_zones* RefZoneSymmetricReference() const { return f_RefZoneSymmetricReference; }
  // Called at the start of RebuildZoneRefendue with the zone, the side asked and the panel
  // side (0 left, 1 right, -1 without zone seam) it would straighten (tests only).
  inline static void (*s_observateurRedressement)(t_arbre_zones*, int32_t, int32_t) = nullptr;

  // Called at the start of each zone's rebuild (tests only).
  inline static void (*s_observateurReconstruireStringSail)(t_arbre_zones*) = nullptr;

  // Counts the flat outlines built (tests only).
  inline static int32_t s_compteurContoursZoneRefendue = 0;

  // ---- Data of the zone variables (sail/seams/zone_variables.h) and of the zone record of
  // the design stream (sail/panels/zone_flux.h).
  // Kept for the design stream only.
  std::unique_ptr<t_ListeLienPointsCourbes> f_ListeLienPointsCourbes_NOTUSEDANYMORE;
  // nil while the zone has no intermediate variable.
  std::unique_ptr<t_FormulaIntermediateVarList, t_liberateurFormulaIntermediateVarList> f_FormulaIntermediateVarList;
  t_FormulaIntermediateVarList* FormulaIntermediateVarList() const { return f_FormulaIntermediateVarList.get(); }
  void SetFormulaIntermediateVarList(std::unique_ptr<t_FormulaIntermediateVarList> p_liste);
  // Called before each closing walk of a plan root's read ("straightening", "seam limits",
  // "symmetric"), tests only.
  inline static void (*s_observateurFinLectureRacine)(t_arbre_zones*, const char*) = nullptr;

  // Set by the rebuild's high-precision walk and the symmetric copy; read through the getters.
  bool f_couturesHautePrecision = false;
  t_arbre_zones* f_RefZoneSymmetricReference = nullptr;  // not owned

private:
  // The per-panel entries of one panel, appended or removed at k.
  void ajouterEntreesPanneau();
  void supprimerEntreesPanneau(int32_t p_k);
  void ajouterEntreePince();
  void supprimerEntreePince(int32_t p_index);
  void invaliderTousPanneaux();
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
