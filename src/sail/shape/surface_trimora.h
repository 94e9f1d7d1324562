#pragma once
// The sail surface: a grid of patches whose linked triangles answer every geometric
// question asked of a sail (where a line meets it, where a point projects onto it, its
// local normal). The kind builds the patches from its definition in CalculerSurface;
// the base keeps the search hints, walks the triangles and falls back on exhaustive
// searches. Searches never raise: not found is the point (-1, -1, -1) and a nil triangle.
//
// Triangle pointers die with every rebuild: holders compare f_nbReconstructions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/zu_triangle3d.h"

class t_patch;
class t_definition_surface;
class t_elt3d_complexe;
class t_polygone_3d;
class t_liste_polygone_3d;
class t_liste_Boolean;
class t_liste_indice;
class t_liste_reels;
class t_liste_vect3;
class t_arbre_zones;
class t_zone_geodesique;
class t_couture;
class t_skeleton;

enum t_type_surface : uint8_t { SURFACE_HERMITE = 0, SURFACE_COONS = 1 };
enum t_type_visu_courbures : uint8_t { ELIPSE = 0, LOSANGE = 1 };

struct t_bicubicSurfPoint {
  t_vect3 coord{};
  float s = 0, t = 0;
  int32_t indice = 0;
};

// Search statistics; plain counters.
struct t_debug_surface_variable {
  int32_t nbIntersectionAppele = 0;         // searches asked
  int32_t nbPatchParcoursus = 0;            // patches tried by the exhaustive passes
  int32_t nbIterationTriangle = 0;          // steps of the triangle walks
  int32_t nbIterationMethodPCC = 0;         // nearest-triangle fallbacks run
  int32_t nbIterationRechercheBrutale = 0;  // triangles tested by the exhaustive passes
  int32_t nbIterationRechercheBrutaleInverse = 0;
};

// What a triangle walk ends with.
struct t_resultatParcours {
  t_vect3 point{-1, -1, -1};
  ptr_triangleSurface triangle = nullptr;  // the hit triangle
  bool nonTrouve = true;
  ptr_triangleSurface dernier = nullptr;  // where the walk stopped; nil when it left the mesh
};

class t_surface_trimora {
public:
  t_surface_trimora();
  virtual ~t_surface_trimora();
  t_surface_trimora(const t_surface_trimora&) = delete;
  t_surface_trimora& operator=(const t_surface_trimora&) = delete;

  // ---- Fields, in declaration order
  void* f_parent = nullptr;
  std::unique_ptr<t_elt3d_complexe> f_maillage3D;
  bool f_maillage3D_is_Ok = false;
  bool f_isSurfaceProjetee = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_courbures_principales;
  bool f_maillage_courbures_principales_is_Ok = false;
  std::unique_ptr<t_liste_polygone_3d> f_courburePrincipales;
  bool f_courbures_principales_is_Ok = false;
  std::unique_ptr<t_liste_Boolean> f_courburePrincipalesInverses;
  std::unique_ptr<t_liste_polygone_3d> f_courburePrincipalesAffichees;
  bool f_courbures_principales_affichees_is_Ok = false;
  t_type_visu_courbures f_type_visu_courbures = ELIPSE;
  float f_amplituteAffichageCourburesPrincipales = 1.0f;
  float f_ScaleAffichageCourburesGauss = 1.0f;
  float f_OffsetAffichageCourburesGauss = 0;
  float f_minAffichageCourburesGauss = 0;
  float f_maxAffichageCourburesGauss = 0.005f;
  bool f_AffichageCourburesGaussSmoothed = true;
  int32_t f_modeCouleurAffichageCourburesGauss = 4;
  float f_distanceMaxPourDiffPanelMoule = -1.0f;
  std::unique_ptr<t_elt3d_complexe> f_maillage_courbures_gauss;
  bool f_maillage_courbures_gauss_is_Ok = false;
  t_definition_surface* f_definition_surface = nullptr;  // not owned
  int32_t f_nbPatchHorizontaux = -1;
  int32_t f_nbPatchVerticaux = -1;
  std::vector<std::unique_ptr<t_patch>> f_patch_liste;  // row by row from the foot
  int32_t f_currentIdPatch = 0;
  bool f_surface_is_OK = false;
  bool f_surface_basic_for_display_is_OK = false;
  std::unique_ptr<t_liste_indice> f_indices_coins;
  ptr_triangleSurface f_currentTriangleSurface = nullptr;  // search hint, not owned
  t_liste_reels* f_ptr_repartition = nullptr;              // not owned
  float f_factAmpl = 0;
  bool f_WithVolume = false;
  std::unique_ptr<t_elt3d_complexe> f_maillageVerticales;
  bool f_maillageVerticales_is_Ok = false;
  t_vect3 f_AmMoule{}, f_EcMoule{}, f_DrMoule{}, f_CoMoule{};
  int32_t f_SurfaceMode = 0;
  float f_seuilDistanceCarre = 1.0f;
  int32_t f_modePonderation = 1;
  float f_headPennantLength = 0;
  float f_recouvrementMaillageBordure = -1.0f;
  float f_recouvrementMaillageTetiere = -1.0f;
  float f_recouvrementMaillageGuindant = -1.0f;
  t_debug_surface_variable f_debug;
  // Grows by one at every rebuild; a triangle taken before a change of it is dead.
  int64_t f_nbReconstructions = 0;

  // ---- Properties
  void* parent() const { return f_parent; }
  void Setparent(void* p_parent) { f_parent = p_parent; }
  t_definition_surface* Definition_surface() const { return f_definition_surface; }
  void SetDefinition_surface(t_definition_surface* p_definition) { f_definition_surface = p_definition; }
  float seuilDistanceCarre() const { return f_seuilDistanceCarre; }
  void SetHeadPennantLength(float p_valeur) { f_headPennantLength = p_valeur; }
  void SetdistanceMaxPourDiffPanelMoule(float p_valeur) { f_distanceMaxPourDiffPanelMoule = p_valeur; }
  // ---- Virtual operations, in slot order (abstract ones raise EAbstractError)
  virtual void copie(const t_surface_trimora& p_source);
  virtual t_polygone_3d* GetContour3D();
  virtual t_liste_indice* GetIndices_coins();
  virtual t_elt3d_complexe* GetMaillage_skelette();
  virtual t_elt3d_complexe* GetMaillage3D();
  // The base sets the threshold and forgets the hint; kinds call it first, then build
  // their patches and set f_surface_is_OK.
  virtual void CalculerSurface();
  virtual t_elt3d_complexe* get_maillageVerticales();
  virtual t_vect3 Coord3D(int32_t p_idPatch, float p_s, float p_t);
  virtual bool intersectionSurfaceDroite(const t_vect3& p_point, const t_vect3& p_vecteurNorme,
                                         t_bicubicSurfPoint& pv_pointSurf);
  virtual std::unique_ptr<t_polygone_3d> intersectionContourPlan(const t_vect3& p_u, const t_vect3& p_v,
                                                                 const t_vect3& p_A);
  virtual t_vect3 point_aCondition_perpGu(const t_bicubicSurfPoint& p_ptDepart, float p_long);
  virtual t_vect3 Surf_Pt_Guindant_a(float p_t, float& s_found, int32_t& idPatchFound);
  virtual t_bicubicSurfPoint Surf_Pt_Guindant_a(float p_t);
  virtual t_vect3 calculNormale(int32_t p_idPatch, float p_s, float p_t);
  virtual t_vect3 cote_z(float p_x, float p_y, bool& pv_out);
  virtual void ExportSurfaceTriangle(const std::string& p_filename);
  virtual void ExportSurfaceTriangle2(const std::string& p_filename);
  virtual void remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d& p_poly3d);
  virtual void FillListPointSurfaceUsingVerticals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                  t_liste_vect3* p_destListePoints,
                                                  t_liste_polygone_3d* p_destListeListePoints,
                                                  bool p_progressif);
  virtual void FillListPointSurfaceUsingHorizontals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                    t_liste_vect3* p_destListePoints,
                                                    t_liste_polygone_3d* p_destListeListePoints,
                                                    bool p_progressif);
  // Shares the definition and distribution, copies the settings; no patch, no mesh.
  virtual void transfererFrom(const t_surface_trimora& p_source);
  virtual void projeterMesh(t_elt3d_complexe& p_maillagePourProjection);

  // ---- Patches and links
  t_patch* GetPatch(int32_t p_index) const;
  int32_t NbPatchs() const { return int32_t(f_patch_liste.size()); }
  // Links the border triangles of neighbouring patches; grids and triangles exist.
  void LierTrianglesEntrePatchs();

  // ---- Searches
  // At most 26 steps from p_depart toward the line; pv_compteur grows by the steps made.
  t_resultatParcours ParcoursTrianglesVersDroite(const t_vect3& p_A, const t_vect3& p_u,
                                                 ptr_triangleSurface p_depart, bool p_ExcludeSurfaceMargin,
                                                 int32_t& pv_compteur) const;
  bool GetIntersectionLaPlusProche(const t_vect3& p_point, const t_vect3& p_vectNorme, t_vect3& pv_point_res,
                                   ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_InterOnMould,
                                   float p_seuilDistanceCarre, bool p_UseNearestTriangleIfNoInterFound,
                                   bool p_ExcludeSurfaceMargin, bool p_modeMultiThread,
                                   ptr_triangleSurface& pv_lastTriangleSurfaceUsedForMultiThread);
  // p_debug is not used.
  bool intersectionSurfaceDroite(const t_vect3& p_point, const t_vect3& p_vecteurNorme, t_vect3& pv_point_res,
                                 ptr_triangleSurface& pv_ptr_triangleSurface, float p_seuilDistanceCarre,
                                 bool p_debug);
  t_vect3 Point_SurfaceLePlusProche(const t_vect3& p_point3D, const t_vect3& p_vecteurNorme, bool& pv_out,
                                    ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                    float p_seuilDistanceCarre, bool p_UseNearestTriangleIfNoInterFound,
                                    bool p_ExcludeSurfaceMargin, bool p_modeMultiThread,
                                    ptr_triangleSurface& pv_lastTriangleSurfaceUsedForMultiThread);
  t_vect3 Point_SurfaceLePlusProche(const t_vect3& p_point3D, const t_vect3& p_vecteurNorme, bool& pv_out,
                                    bool& pv_interOnMould, float p_seuilDistanceCarre,
                                    bool p_UseNearestTriangleIfNoInterFound);
  // The normal of the triangle met along X; (1, 0, 0) when none.
  t_vect3 CalculNormaleLocaleApprox(const t_vect3& p_pointProcheSurface);
  // Each point projected along X; nil in p_refTriangles and the point kept where none.
  bool ProjeterPoly3DSurSurface(t_polygone_3d& p_poly3D, std::vector<ptr_triangleSurface>& p_refTriangles);

  // ---- Plane sections, area and overlap lines (surface_sections.cpp)
  // The section between two surface points in the plane of their chord and p_v; one
  // triangle per point in p_trianglesList.
  std::unique_ptr<t_polygone_3d> getSlice(const t_vect3& p_pointDeb, const t_vect3& p_pointFin, const t_vect3& p_v,
                                          ptr_triangleSurface p_ptr_triangleDeb, ptr_triangleSurface p_ptr_triangleFin,
                                          std::vector<ptr_triangleSurface>& p_trianglesList,
                                          bool p_AllowSliceLimitsOutOfMould, float p_seuilAngleNettoyageRd);
  std::unique_ptr<t_polygone_3d> getSlice(const t_vect3& p_pointDeb, const t_vect3& p_pointFin, const t_vect3& p_v,
                                          ptr_triangleSurface p_ptr_triangleDeb, ptr_triangleSurface p_ptr_triangleFin,
                                          float p_seuilAngleNettoyageRd);
  std::unique_ptr<t_liste_polygone_3d> getSlices(const t_vect3& p_pointMinPlan, const t_vect3& p_pointMaxPlan,
                                                 const t_vect3& p_normalPlan, const t_liste_reels& p_fonctionRepartion,
                                                 int32_t p_nbTranches);
  float superficie(bool p_avecRecouvrement);
  // The line half the overlap width across the surface from a polyline with its
  // triangles; points whose walk fails are left out.
  std::unique_ptr<t_polygone_3d> PoserRecouvrementCouture(const t_polygone_3d& p_polygone,
                                                          const std::vector<ptr_triangleSurface>& p_triangles,
                                                          float p_recouvrement, bool p_sensNormal,
                                                          bool p_sensNormalParcourCoutour);
  // Walks p_h across the surface from p_depart along p_D; false on failure.
  static bool MarcherSurSurface(ptr_triangleSurface p_triangle, const t_vect3& p_depart, const t_vect3& p_N,
                                const t_vect3& p_D, float p_h, t_vect3& pv_fin, ptr_triangleSurface& pv_dernier);

  // ---- Geodesics (surface_geodesiques.cpp); p_debugParam is unused
  // Shot from p_dep in p_triangleStart along p_u: p_longueur >= 0 stops after that
  // developed length, a negative one at the negative side of the plane a x + b y + c z + d.
  std::unique_ptr<t_polygone_3d> TirGeodesic(const t_vect3& p_dep, const t_vect3& p_u,
                                             ptr_triangleSurface p_triangleStart, float p_aPlanRef, float p_bPlanRef,
                                             float p_cPlanRef, float p_dPlanRef, const t_vect3& p_normalContourZone,
                                             std::vector<ptr_triangleSurface>& p_refTriangle, float p_longueur);
  std::unique_ptr<t_polygone_3d> geodesic_M1(const t_vect3& p_pointDep, const t_vect3& p_pointArr,
                                             t_zone_geodesique& p_arbreZone, std::vector<ptr_triangleSurface>& p_refTriangle,
                                             float p_precision, int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                             std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                                             int32_t p_debugParam, bool p_AllowSliceLimitsOutOfMould,
                                             bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne);
  // Between 3D ends with their plane positions given, sections kept within the mould.
  std::unique_ptr<t_polygone_3d> geodesic_M2(const t_vect3& p_pointDep, const t_vect3& p_pointArr,
                                             const t_vect2& p_planDep, const t_vect2& p_planArr,
                                             t_zone_geodesique& p_arbreZone, std::vector<ptr_triangleSurface>& p_refTriangle,
                                             float p_precision, int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                             std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                                             int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
                                             bool p_ForceMoyenne);
  // The seam's geodesic (sail/seams).
  std::unique_ptr<t_polygone_3d> geodesic_M2(t_couture& p_couture, t_arbre_zones& p_arbreZone,
                                             std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
                                             int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                             std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                                             int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
                                             bool p_ForceMoyenne);
  std::unique_ptr<t_polygone_3d> PoserRecouvrementCouture(t_couture& p_couture, bool p_sensNormal,
                                                          bool p_sensNormalParcourCoutour);

  // ---- Curvature maps and vertical-line settings (surface_courbures*.cpp)
  // The display settings of the sections window; each setter invalidates only the mesh
  // it changes, and only when the value changes.
  //
  // The Gaussian curvature map: one coloured facet mesh per patch, built on read.
  t_elt3d_complexe* GetmaillageCourburesGauss();
  // The principal-curvature glyphs as closed polylines, built on read; the glyphs are
  // computed once per surface, the amplitude only rescales them.
  t_elt3d_complexe* GetMaillageCourburesPrincipales();
  // Reals move the map only beyond this much, so that a slider's rounding does not rebuild.
  static constexpr float kEcartReglageCourbures = 1e-6f;
  void Set_MaxAffichageCourburesGauss(float p_valeur);
  void Set_MinAffichageCourburesGauss(float p_valeur);
  void Set_OffsetAffichageCourburesGauss(float p_valeur);
  void Set_ScaleAffichageCourburesGauss(float p_valeur);
  void Set_ModeCouleurAffichageCourburesGauss(int32_t p_valeur);
  void Set_AffichageCourburesGaussSmoothed(bool p_valeur);
  float Get_MaxAffichageCourburesGauss() const { return f_maxAffichageCourburesGauss; }
  float Get_MinAffichageCourburesGauss() const { return f_minAffichageCourburesGauss; }
  float Get_OffsetAffichageCourburesGauss() const { return f_OffsetAffichageCourburesGauss; }
  float Get_ScaleAffichageCourburesGauss() const { return f_ScaleAffichageCourburesGauss; }
  int32_t Get_ModeCouleurAffichageCourburesGauss() const { return f_modeCouleurAffichageCourburesGauss; }
  bool Get_AffichageCourburesGaussSmoothed() const { return f_AffichageCourburesGaussSmoothed; }
  void Set_AmplituteAffichageCourburesPrincipales(float p_valeur);
  float Get_AmplituteAffichageCourburesPrincipales() const { return f_amplituteAffichageCourburesPrincipales; }
  // p_repartition is kept by reference (relative positions of the lines).
  void SetProprietesVerticales(t_liste_reels* p_repartition, bool p_volume, float p_factAmpl);
  void GetProprietesVerticales(t_liste_reels*& pv_repartition, bool& pv_volume, float& pv_factAmpl) const;
  // K at a grid vertex of a patch, from the angle deficit of the triangles around it:
  // 0 at the border, the value one step inward where margin triangles surround it.
  float CourbureGaussienneSommet(int32_t p_idPatch, int32_t p_ligne, int32_t p_colonne);
  // The three levels of the glyph display, each rebuilt from the one before.
  void CalculerCourburesPrincipales();
  void CalculerCourburesPrincipalesAffichees();
  void ConstruireMaillageCourburesPrincipales();
  // The sample point of each glyph of f_courburePrincipales: the centre its display
  // scales about.
  std::vector<t_vect3> f_courburePrincipalesCentres;

  void resetCurrentTriangle() { f_currentTriangleSurface = nullptr; }
  void toutInvalider();

protected:
  [[noreturn]] static void AbstractSlot();
  // Runs slot 5 when the surface is invalid, the hint cleared first.
  void reconstruireSiInvalide();
  // The line meets the plane of the triangle found by the nearest-triangle fallback.
  static bool pointSurPlanTriangle(const t_vect3& p_A, const t_vect3& p_u, const t_triangleSurface& p_triangle,
                                   t_vect3& pv_point);
};
