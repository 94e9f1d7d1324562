#pragma once
// One sail as an element of a rig scene: the owner of every piece of its design data,
// starting with its shape skeleton. A sail is read from its design stream, never from a
// scene record, so its kind has no entry in the element factory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "scene/element_rig.h"
#include "sail/element/sail_edges_measurements.h"
#include "sail/shape/triangle_voile.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/voile_forme.h"
#include "sail/zones/voile_zones.h"

class t_skeleton;
class t_definition_surface;
class t_proprietesVoile;
class t_liste_GroupeLaize;
class t_listeGroupTissu;
struct t_projectionTexture;
class t_plan_de_coupe;
class t_fourreau;
class t_TrmFileSet;
class t_polygone_2d;
class t_polygone_3d;
class t_liste_polygone_2d;
class t_elt3d_complexe;
class t_sectionsVoile;
class t_liste_reels;
class t_liste_indice;
class t_arbre_zones;
class t_couture;
class t_blocDxf2005;
class t_ListeDescriptionsPanneaux;
class TStream;
class t_liste_polygone_3d;
class t_Contour;
class t_listeTypeMesure;
class t_listeUniteMesure;
class t_liste_Boolean;
class t_liste_liste_reels;
class t_liste_liste_Boolean;
enum t_methode_maillage : uint8_t;
enum t_type_orientation_profil : uint8_t;

// Parts of a sail Charger_Voile reads (a set: OCV_Skeleton | OCV_Plans ...); 15 is all.
using t_OptionChargementVoile = uint8_t;
constexpr t_OptionChargementVoile OCV_Skeleton = 1, OCV_Surface = 2, OCV_Plans = 4, OCV_SailProperties = 8;
constexpr t_OptionChargementVoile OCV_Tout = 15;

// The stamp of the design files this program writes and the latest it reads.
inline constexpr const char* kVersionFichierVoile = "11122025";

// Asked for the reef to display: sender, sail, in-out reef index.
using t_OnGetIdReefSelected = std::function<void(void* Sender, t_element3D* p_voileSk, int32_t& pv_idReefSelected)>;

// The shape reaches its sail through t_voile_forme, the zone trees of its plans through
// t_voile_zones (which holds the fields they share with the sail).
class t_VoileSk : public t_ElementRig, public t_voile_zones {
public:
  // create: the element, then InitDefautsVoile.
  t_VoileSk();
  // copie: a write of p_source into memory read back, then its identity and settings.
  static std::unique_ptr<t_VoileSk> copie(const t_VoileSk& p_source);
  using t_ElementRig::copie;
  // Destroy: frees in a fixed order (skeleton, properties, file set, sleeve and plans,
  // groups, flat-plan caches, meshes, surfaces, lists); never the reference-point lists,
  // the boat or the composite's children.
  ~t_VoileSk() override;
  t_VoileSk(const t_VoileSk&) = delete;
  t_VoileSk& operator=(const t_VoileSk&) = delete;

  // ---- Identity, files and state
  std::unique_ptr<t_TrmFileSet> f_TrmFileSet;
  bool f_voileModified = true;
  bool f_initOk = false;
  int32_t f_incrReloadLayout = 0;
  void* f_PointerBateau = nullptr;  // not owned
  t_OnGetIdReefSelected f_OnGetIdReefSelected;
  t_sailEdgesMeasurements f_LastSailEdgesMeasurements = SailEdgesMeasurementsProgramme();
  TStringList f_listeVariableNamesUnChecked;

  const std::string& filename() const { return f_filename; }
  t_TrmFileSet* TrmFileSet() const { return f_TrmFileSet.get(); }
  bool VoileModified() const { return f_voileModified; }
  void SetVoileModified(bool p_valeur) {
    f_voileModified = p_valeur;
    if (p_valeur) markChanged();
  }
  // Taken afresh from one program-wide counter at creation and at every change of the
  // sail (invalidation, read, new skeleton): equal stamps mean the same sail in the same
  // state, even when a freed sail's address is reused. Caches of values computed from the
  // sail keep the stamp they were computed at.
  uint64_t changeStamp() const { return f_changeStamp; }
  void markChanged();
  bool initOk() const { return f_initOk; }
  int32_t incrReloadLayout() const { return f_incrReloadLayout; }
  // nil frees the file set; otherwise a deep copy of p_source.
  void CopyTrmFileSetFrom(const t_TrmFileSet* p_source);

  std::unique_ptr<t_skeleton> f_skeleton;

  t_skeleton* skeleton() const { return f_skeleton.get(); }
  // The sail owns the skeleton given; the previous one is freed.
  void Setskeleton(std::unique_ptr<t_skeleton> p_skeleton);

  void InitDefaults() override;
  // Every field at its value of a new sail; runs on a freshly constructed object only.
  void InitDefautsVoile();
  // A new empty sleeve and five empty plans (battens, cutting, patches, fibres, finishing).
  void InitPlans();

  // ---- Surfaces
  t_type_surface f_type_surface = SURFACE_HERMITE;
  std::unique_ptr<t_definition_surface> f_defSurf;  // shared by the mould and the panel surface
  std::unique_ptr<t_surface_trimora> f_SurfaceMoule;
  // The mould projected onto the panel mesh; its builder sets it with the flag.
  std::unique_ptr<t_surface_trimora> f_SurfacePanneaux;
  bool f_SurfacePanneaux_ok = false;
  float f_LongueurRefVoile = 0;
  bool f_LongueurRefVoileOk = false;
  int64_t f_constructionsMoulesRemplaces = 0;

  t_definition_surface* defSurf() const { return f_defSurf.get(); }
  t_surface_trimora* surfaceMoule() const { return f_SurfaceMoule.get(); }
  // Built on first read for a Coons sail: a copy of the mould projected onto the cutting
  // plan's panel mesh; nil for another surface kind.
  t_surface_trimora* surfacePanneaux();
  // 1 the panel surface; any other value the mould.
  t_surface_trimora* GetSurfaceSuivantType(int32_t p_TypeSurface);
  // A new definition from the skeleton and a new Coons mould on it, keeping the old
  // mould's display and weighting settings; the panel surface is freed. Without a
  // skeleton the sail is left without surfaces.
  void ReconstruireSurfaces();
  void LibererSurfacePanneaux();
  // Builds of the sail's moulds since the sail was made, the replaced moulds' included.
  int64_t NbConstructionsMoule() const;

  // Properties and groups: a default object and empty lists at creation, never nil.
  std::unique_ptr<t_proprietesVoile> f_ProprietesVoile;
  std::unique_ptr<t_liste_GroupeLaize> f_ListeGroupeLaize;

  t_proprietesVoile* ProprietesVoile() const { return f_ProprietesVoile.get(); }
  t_liste_GroupeLaize* ListeGroupeLaize() const { return f_ListeGroupeLaize.get(); }
  // Takes the texture id, ratio, offset and picture size; the sail's placement of the
  // texture stays.
  void SetTextureProp(const t_projectionTexture& p_Texture);


  // Copies the mast bend points (empties it for nil) and stores the backstay base and frame.
  void SetInfoMatEtPataras(const t_polygone_3d* p_polyCintreMat, const t_vect3& p_BasePataras,
                           const t_mat44& p_repInfosMatPataras);
  // The composite's placement, or the identity without one.
  t_mat44 GetPositionMaillage3dSansReCalcul() const override;

  // Places the display composite: read without its parts (it stays without children),
  // then given p_position.
  void SetPositionMaillage_3D_sansLeCalculer(const t_mat44& p_position);

  // ---- Reefs, corner points and spreader positions (voile_ris.cpp); named attachment
  // points (voile_ancrages_induits.cpp)
  // Test hook of the boat placement: when not empty, the reef triangles by reef index
  // instead of the sail's own reefs.
  std::vector<t_triangle> f_trianglesRisAttente;
  // The reef seams of the battens plan's root, or of the finishing plan's when the
  // battens plan has none, lowest first.
  std::vector<t_couture*> ListeRisPourTriangle() const;
  // The number of reefs GetTriangleRis knows.
  int32_t NbRisPourTriangle() const;
  // The corner triangle of reef p_idRis; the unreefed triangle for an unknown reef.
  t_triangle GetTriangleRis(int32_t p_idRis) const;
  // -1 without a handler, else what the handler sets.
  void GetIdReefSelectedPourAffichage(int32_t& pv_IdReefSelected);
  // The displayed reef line (new polylines owned by the caller, nil without a reef).
  void GetInfosPriseRis(const t_mat44& p_rep, bool p_useRep, int32_t& pv_idReef,
                        std::unique_ptr<t_polygone_3d>& pv_polyReef, std::unique_ptr<t_polygone_3d>& pv_polyReef_prolonge,
                        bool& pv_PriseRisSurGuindant, t_vect3& pv_axeRefRis, t_vect3& pv_minReef, t_vect3& pv_maxReef);
  // The corners of the sail as displayed, reefed or not.
  void GetCornerPointsFctRis(t_vect3& pv_Tack3D, t_vect3& pv_Clew3D, t_vect3& pv_HeadFwd3D, t_vect3& pv_HeadAft3D);
  // Where the clew lies once the triangle tack, head, clew is laid flat with its surface lengths.
  t_vect3 CalculerClew2D(const t_vect3& p_Tack3D, const t_vect3& p_HeadFwd3D, const t_vect3& p_Clew3D);
  // Appends the spreader positions of the measurements whose circle meets the leech once.
  void GetSpreaderPosFromSpreaderPatchesMeasurements(t_arbre_zones* p_arbre, t_liste_vect3& p_listeSpreaderPos,
                                                     t_liste_vect2& p_listeSpreaderPosProj,
                                                     TStringList& p_listeSpreaderInfo, t_liste_indice& p_listeIdRis,
                                                     t_liste_reels& p_listeSpreaderPatchWidth) override;
  // Both attachment lists refilled, placed by the display composite's position.
  void CalculerAncragesInduits();
  t_liste_vect3& GetAncragesInduits() override;
  TStringList& GetNomAncragesInduits() override;
  void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste, bool p_onlyVisibleElems,
                                    bool p_doubleFacettes) override;

  // ---- Display switches and display mesh (voile_affichage.cpp). The 3D view sets the
  // switches; those that the parts' own meshes read have writers that invalidate the
  // display, and only on a change.
  bool visu_maillage_axe = false, visu_maillage_Chords = false, visu_maillage_Squelette = false,
       visu_maillage_SqueletteCMax = false, visu_maillage_SqueletteCMaxCurve = false,
       visu_maillage_SqueletteFrontBackCurve = false, visu_maillage_SqueletteProfilsInduits = false,
       visu_maillage_ContourVoile = false, visu_maillage_moule = false, visu_maillage_moulePanneaux = false,
       visu_maillage_sailControls = false, visu_maillage_mat = false, visu_maillage_fourreau = false,
       visu_maillage_ligneCams = false, visu_maillage_contour_aPlat = false, visu_maillage_lattes = false,
       visu_maillage_coutures = false, visu_maillage_panneaux = false,
       visu_maillage_patches = false, visu_maillage_Fibres = false,
       visu_maillage_habillage = false, visu_maillage_verticales = false, visu_maillage_coupes = false,
       visu_maillage_courbure_principales = false, visu_maillage_courbure_gauss = false,
       visu_maillage_panel_check = false;
  void Setvisu_maillage_panneaux_with_outline(bool p_valeur);
  void Setvisu_maillage_yarnsAllBlack(bool p_valeur);
  void SetprojeteMaillagePanneauxSurMoule(bool p_valeur);
  void Setvisu_maillage_yarnsMode(t_DisplayYarnMode p_valeur);
  // Stored normalised.
  void Setdirection_eclatement(const t_vect3& p_valeur);
  bool maillage_3D_actif() const { return f_maillage_3D_actif; }
  void Setmaillage_3D_actif(bool p_valeur) { f_maillage_3D_actif = p_valeur; }

  // The display composite, refilled from the parts' meshes at each read; it never owns
  // its children. With a reef displayed, the trimmed parts are copies the sail keeps
  // until the next read, so that no cached mesh is cut.
  t_elt3d_complexe* Maillage_3D();
  // The line under the sail from the tack's x to the clew's x; nil without a skeleton.
  t_elt3d_complexe* Maillage_axe();
  // The line from the flat clew to the displayed clew; nil without a skeleton.
  t_elt3d_complexe* Maillage_clew2d();
  // The reference plane of the cutting plan's root outline, centred on its corners'
  // barycentre (reference 0) or on the tack (1); untouched without a cutting plan.
  void FillProjectionTexture3DInfos(t_projectionTexture& pv_projTexture, int32_t p_projTextureRef);
  // A deep copy of the cutting plan's panel mesh, kept by the sail; p_reset makes it again.
  t_elt3d_complexe* GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool p_reset);
  std::vector<std::unique_ptr<t_element3D>> f_copiesDecoupeesRis;

  // ---- Luff sleeve (none at creation)
  std::unique_ptr<t_fourreau> f_fourreau;
  t_fourreau* fourreau() const { return f_fourreau.get(); }
  t_polygone_3d* Polygone3dMargeFourreauSurMoule() override;
  void Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse) override;
  const std::vector<t_polygone_3d*>& RecurseRealStringVizadPaths(t_arbre_zones& p_zone) override;
  const std::vector<t_ScriptStringSail*>& RecurseRealStringVizadRefScript(t_arbre_zones& p_zone) override;

  // The five plans (cutting 0, battens 1, patches 2, fibres 3, finishing 7); none at creation.
  std::unique_ptr<t_plan_de_coupe> f_PlanDeCoupe, f_PlanDeLattes, f_PlanDePatches, f_PlanFibres, f_PlanHabillage;
  t_plan_de_coupe* PlanDeCoupe() const { return f_PlanDeCoupe.get(); }
  t_plan_de_coupe* PlanDeLattes() const { return f_PlanDeLattes.get(); }
  t_plan_zone* PlanDeReferenceDecoupe() const override;
  t_plan_de_coupe* PlanDePatches() const { return f_PlanDePatches.get(); }
  t_plan_de_coupe* PlanFibres() const { return f_PlanFibres.get(); }
  t_plan_de_coupe* PlanHabillage() const { return f_PlanHabillage.get(); }
  t_plan_zones* plan_zones(int32_t p_type) const override;
  std::unique_ptr<t_plan_zones> NouveauPlan(int32_t p_type) override;
  // Numbers the zones and panels of the cutting, patches and fibres plans, both counters
  // starting at 1.
  void Raffraichir_identification_globale();
  // The mesher a new zone takes: seam layouts (MAILLAGE_COUTURE), patch and fibre
  // layouts (MAILLAGE_AUTO).

  // ---- Material groups
  // The groups, completed first with every group a panel uses ("Default" fabric, grey-blue).
  t_listeGroupTissu* ListeGroupeTissu() override;
  // -1: removes every unused group (the first stays when alone); an index: removes that
  // group unless used (false then). An index past the end gives true.
  bool PurgerListeGroupTissu(int32_t p_idTissuToDelete);
  // Group names used by the plans, the sleeve and the additional panels, in walk order.
  void RemplirGroupesTissuUtilises(TStringList& pv_noms) const;

  // ---- Calibrated battens
  void InitialiseLongueurLattesCalibrees(const std::string& p_filename);
  void InitialiseLongueurLattesCalibreesFromStringList(const TStringList* p_stringList);

  // Reference points between 3D and flat panels: lists owned elsewhere, never freed here.

  // ---- Invalidation
  // p_formeInchangee: only the sail's placement changed; the skeleton and the mould built
  // from it stay as they are.
  void invaliderVSk(bool p_reconstruire, bool p_ForcerReconstructionPlanLattes, bool p_formeInchangee = false);
  void invaliderRepresentation3dVSk(bool p_voileModified) override;
  void invaliderCouleurMaillageCheckPanel();
  void EffacerAncragesInduits();
  bool f_ancragesInduitsOk = false;

  // ---- Display composite and meshes
  std::unique_ptr<t_elt3d_complexe> f_maillage_3D;  // its children belong to the plans
  bool f_maillage_3D_actif = true;
  std::unique_ptr<t_elt3d_complexe> f_maillage_axe, f_maillage_clew2d;
  bool f_maillage_axe_ok = false, f_maillage_clew2d_ok = false;
  t_vect3 direction_eclatement{1, 0, 0};
  float amplitude_ecla = 0.05f;
  int32_t couche_maillage_moule = 0, couche_maillage_triangle = 0, couche_maillage_Squelette = 0,
          couche_maillage_verticales = 0, couche_maillage_mat = 0, couche_maillage_fourreau = 0,
          couche_maillage_ligneCams = 0, couche_maillage_lattes = 0, couche_maillage_coutures = 0,
          couche_maillage_panneaux = 0, couche_maillage_patches = 0;
  // Empties the composite's child list without freeing the children.
  void ViderEnfantsMaillage3D();

  // ---- Broadseaming flat plans: caches (built by their builders) and settings
  std::unique_ptr<t_plan_de_coupe> f_planDePinceHorizBeforeBroadseaming, f_planDePinceVertBeforeBroadseaming,
      f_planDePinceAfterBroadseaming, f_planDePinceBeforeBroadseamingReel, f_planDePinceBeforeBroadseamingReelAvecRecou;
  std::unique_ptr<t_polygone_2d> f_chuteBeforeBroadseaming, f_guindantBeforeBroadSeaming, f_miterBeforeBroadseaming,
      f_BordureBeforeBroadSeaming, f_TetiereBeforeBroadSeaming, f_ChuteAfterBroadseaming, f_GuindantAfterBroadseaming,
      f_BordureAfterBroadseaming, f_TetiereAfterBroadseaming, f_chuteBeforeBroadseamingReel;
  // Exist from creation; emptied, not freed, with the caches.
  std::unique_ptr<t_liste_polygone_2d> f_listePolyCreuxChuteBefore, f_listePolyCreuxGuindantBefore,
      f_listePolyCreuxMiterBefore, f_listePolyCreuxBordureBefore, f_listePolyCreuxTetiereBefore,
      f_liste_polyResultBeforeHoriz, f_liste_polyResultBeforeVert, f_liste_couturesDevBeforeHoriz,
      f_liste_couturesDevBeforeVert, f_listePolyCreuxChuteAfter, f_listePolyCreuxGuindantAfter,
      f_listePolyCreuxBordureAfter, f_listePolyCreuxTetiereAfter, f_listePolyCreuxChuteBeforeReel,
      f_listePolyCreuxGuindantBeforeReel, f_liste_polyResultBeforeHorizReel;
  std::unique_ptr<t_liste_vect2> f_DescriptionRondChuteBeforeBroadseaming, f_DescriptionRondGuindantBeforeBroadseaming,
      f_DescriptionRondBordureBeforeBroadseaming, f_DescriptionRondTetiereBeforeBroadseaming,
      f_DescriptionMiterBeforeBroadseaming, f_DescriptionRondChuteAfterBroadseaming,
      f_DescriptionRondGuindantAfterBroadseaming, f_DescriptionRondBordureAfterBroadseaming,
      f_DescriptionRondTetiereAfterBroadseaming, f_DescriptionRondChuteBeforeBroadseamingReel,
      f_DescriptionRondGuindantBeforeBroadseamingReel;
  bool f_plans_a_plat_ok = false, f_plans_a_plat_reel_ok = false, f_plans_a_plat_reelAvecRecou_ok = false;
  // Discards every flat-plan cache and clears the three flags.
  void LibererPlansAPlat();

  // Readers of the caches (voile_plans_a_plat.cpp): any reader of the before or after
  // groups computes both (after first) when out of date; the true-size group and the
  // plan with overlaps each on their own. Owned by the sail; nil (or empty) when the
  // builder could not give them.
  t_plan_de_coupe* planDePinceHorizBeforeBroadseaming();
  t_plan_de_coupe* planDePinceVertBeforeBroadseaming();
  t_polygone_2d* chuteBeforeBroadseaming();
  t_polygone_2d* guindantBeforeBroadSeaming();
  t_polygone_2d* miterBeforeBroadseaming();
  t_polygone_2d* BordureBeforeBroadSeaming();
  t_polygone_2d* TetiereBeforeBroadSeaming();
  t_liste_polygone_2d* listePolyCreuxChuteBefore();
  t_liste_polygone_2d* listePolyCreuxGuindantBefore();
  t_liste_polygone_2d* listePolyCreuxMiterBefore();
  t_liste_polygone_2d* listePolyCreuxBordureBefore();
  t_liste_polygone_2d* listePolyCreuxTetiereBefore();
  t_liste_polygone_2d* liste_polyResultBeforeHoriz();
  t_liste_polygone_2d* liste_polyResultBeforeVert();
  t_liste_polygone_2d* liste_couturesDevBeforeHoriz();
  t_liste_polygone_2d* liste_couturesDevBeforeVert();
  t_liste_vect2* DescriptionRondChuteBeforeBroadseaming();
  t_liste_vect2* DescriptionRondGuindantBeforeBroadseaming();
  t_liste_vect2* DescriptionRondBordureBeforeBroadseaming();
  t_liste_vect2* DescriptionRondTetiereBeforeBroadseaming();
  t_liste_vect2* DescriptionMiterBeforeBroadseaming();
  t_plan_de_coupe* planDePinceAfterBroadseaming();
  t_polygone_2d* ChuteAfterBroadseaming();
  t_polygone_2d* GuindantAfterBroadseaming();
  t_polygone_2d* BordureAfterBroadseaming();
  t_polygone_2d* TetiereAfterBroadseaming();
  t_liste_polygone_2d* listePolyCreuxChuteAfter();
  t_liste_polygone_2d* listePolyCreuxGuindantAfter();
  t_liste_polygone_2d* listePolyCreuxBordureAfter();
  t_liste_polygone_2d* listePolyCreuxTetiereAfter();
  t_liste_vect2* DescriptionRondChuteAfterBroadseaming();
  t_liste_vect2* DescriptionRondGuindantAfterBroadseaming();
  t_liste_vect2* DescriptionRondBordureAfterBroadseaming();
  t_liste_vect2* DescriptionRondTetiereAfterBroadseaming();
  t_plan_de_coupe* planDePinceBeforeBroadseamingReel();
  t_polygone_2d* chuteBeforeBroadseamingReel();
  t_polygone_2d* guindantBeforeBroadSeamingReel();
  t_liste_polygone_2d* listePolyCreuxChuteBeforeReel();
  t_liste_polygone_2d* listePolyCreuxGuindantBeforeReel();
  t_liste_polygone_2d* liste_polyResultBeforeHorizReel();
  t_liste_vect2* DescriptionRondChuteBeforeBroadseamingReel();
  t_liste_vect2* DescriptionRondGuindantBeforeBroadseamingReel();
  t_plan_de_coupe* planDePinceBeforeBroadseamingReelAvecRecou();
  // The builders' runs and the round descriptions derived from them.
  void CalculerPlansAPlatApresBroadseaming();
  void CalculerPlansAPlatAvantBroadseaming();
  void CalculerPlansAPlatReels();
  void CalculerPlansAPlatReelsAvecRecou();
  // Appends, per hollow of p_listeCreux, (depth as a percentage of p_bord's chord, signed
  // depth); p_signe (+1 or -1) says which side of the chord counts as positive. A nil or
  // closed edge gives percentages of 0.
  static void CalculerDescriptionRond(const t_liste_polygone_2d* p_listeCreux, const t_polygone_2d* p_bord,
                                      int32_t p_signe, t_liste_vect2& pv_description);
  // Called with the sail and the name of each Calculer step as it starts; tests only.
  inline static void (*s_observateurPlansAPlat)(t_VoileSk*, const char*) = nullptr;

  // ---- Panel descriptions (voile_descriptions_panneaux.cpp)
  // Rebuilt whole on every read; the list read before is freed. One description per flat
  // panel of the cutting, patches and fibres plans, then one per additional panel.
  t_ListeDescriptionsPanneaux* ListeDescriptionsPanneaux();
  std::unique_ptr<t_ListeDescriptionsPanneaux> f_listeDescriptionsPanneaux;

  int32_t BeforeBroadseamingPanelsNumber() const { return f_BeforeBroadseamingPanelsNumber; }
  int32_t edgesDivisionCount() const { return f_edgesDivisionCount; }
  int32_t edgesDivisionCountForBeforeBroadseamingReel() const { return f_edgesDivisionCountForBeforeBroadseamingReel; }
  float scaleGu() const { return f_scaleGu; }
  float scaleCh() const { return f_scaleCh; }
  float scaleBo() const { return f_scaleBo; }
  float scaleTe() const { return f_scaleTe; }
  bool modePliBandeParallele() const { return f_modePliBandeParallele; }
  float limiteLargeurPanneauRatioCorde() const { return f_limiteLargeurPanneauRatioCorde; }
  bool utiliseDemiSpiPourCalculChute() const { return f_utiliseDemiSpiPourCalculChute; }
  bool calculeMiterAvecRondBordure() const { return f_calculeMiterAvecRondBordure; }
  bool calculeMiterAvecMoyenne() const { return f_calculeMiterAvecMoyenne; }
  // Every write discards the flat plans, even with the value already held.
  void SetBeforeBroadseamingPanelsNumber(int32_t p_valeur) { reglerPlat(f_BeforeBroadseamingPanelsNumber, p_valeur); }
  void SetedgesDivisionCount(int32_t p_valeur) { reglerPlat(f_edgesDivisionCount, p_valeur); }
  void SetedgesDivisionCountForBeforeBroadseamingReel(int32_t p_valeur) {
    reglerPlat(f_edgesDivisionCountForBeforeBroadseamingReel, p_valeur);
  }
  void SetscaleGu(float p_valeur) { reglerPlat(f_scaleGu, p_valeur); }
  void SetscaleCh(float p_valeur) { reglerPlat(f_scaleCh, p_valeur); }
  void SetscaleBo(float p_valeur) { reglerPlat(f_scaleBo, p_valeur); }
  void SetscaleTe(float p_valeur) { reglerPlat(f_scaleTe, p_valeur); }
  void SetmodePliBandeParallele(bool p_valeur) { reglerPlat(f_modePliBandeParallele, p_valeur); }
  void SetlimiteLargeurPanneauRatioCorde(float p_valeur) { reglerPlat(f_limiteLargeurPanneauRatioCorde, p_valeur); }
  void SetutiliseDemiSpiPourCalculChute(bool p_valeur) { reglerPlat(f_utiliseDemiSpiPourCalculChute, p_valeur); }
  void SetcalculeMiterAvecRondBordure(bool p_valeur) { reglerPlat(f_calculeMiterAvecRondBordure, p_valeur); }
  void SetcalculeMiterAvecMoyenne(bool p_valeur) { reglerPlat(f_calculeMiterAvecMoyenne, p_valeur); }

  // ---- Edges, mould slices and points on an edge (voile_bords.cpp)
  // Every output may be nil (skipped). The reference plan's zone tree carries the
  // geodesics and its root outline gives the final edges; without one a temporary empty
  // plan of type p_typePlanParDefaut is made when needed and freed before returning.
  void FillPolysBordure(t_polygone_3d* p_bordureInitiale, t_polygone_3d* p_bordureModifie,
                        t_polygone_3d* p_bordureFinale, t_polygone_3d* p_bordureGeo,
                        t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
  void FillPolysChute(t_polygone_3d* p_chuteInitiale, t_polygone_3d* p_chuteModifie, t_polygone_3d* p_chuteFinale,
                      t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
  // The final luff runs from the tack to the head.
  void FillPolysGuindant(t_polygone_3d* p_guindantMoule, t_polygone_3d* p_guindantFinal,
                         t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
  void FillPolysCorne(t_polygone_3d* p_corneMoule, t_polygone_3d* p_corneFinale,
                      t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
  // Appends one mould slice per luff height (the leech list at least as long: the list's
  // index error otherwise, before anything is appended), and its direction when asked.
  void FillListSlicesMoule(const t_liste_reels& p_listeHauteursProfilesGu,
                           const t_liste_reels& p_listeHauteursProfilesCh, const t_liste_vect3* p_listePtsProfilesGu,
                           const t_liste_vect3* p_listePtsProfilesCh, t_liste_polygone_3d& p_listeSlices,
                           t_liste_vect3* p_listeVectDirSlices, t_type_orientation_profil p_type_orientation_profil);
  // The corners (type 0), full battens and battens (1), reefs (2) and slides (3) met on an
  // edge of the battens root (0 head, 1 leech, 2 luff, 3 foot), in order along it.
  void FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& p_listePts, t_liste_indice& p_listeTypePts,
                                         std::vector<t_couture*>* p_listeElems) override;
  void FillPolyBordFinal(int32_t p_bord, int32_t p_typePlanParDefaut, t_polygone_3d& pv_poly) override;
  // Temporary reference plans alive (tests check that none outlives its call).
  inline static int32_t s_plansTemporairesVivants = 0;

  // ---- Variables and measurements (voile_variables.cpp, voile_mesures.cpp)
  void FillVariableListVSK(TStringList& p_variableList, t_liste_reels& p_defaultValues,
                           TStringList& p_defaultValuesText, t_listeTypeMesure& p_typeMesureList,
                           t_listeUniteMesure& p_uniteMesureList, t_liste_Boolean& p_UseLargeUnitList,
                           t_liste_Boolean* p_VarFromFormula, t_liste_Boolean* p_VarVisible,
                           TStringList* p_listeVarsUnChecked, TStringList* p_usedByNotSorted,
                           t_liste_liste_reels* p_usedByValuesListNotSorted,
                           t_liste_liste_Boolean* p_usedByInFormulaListNotSorted,
                           TStringList* p_variableListNotSorted);
  void UpdateVariables(TStringList& p_variableList, t_liste_reels& p_variableValues, TStringList& p_variableValuesText,
                       t_liste_Boolean* p_variableNeedRecalc, TStringList* p_listeVarsUnChecked,
                       t_listeTypeMesure* p_listeTypeMesure);
  // The 26 measured variables; values and texts only for those to calculate (all without
  // a list).
  void AjouterAutoGeneratedVars(TStringList& p_variableList, t_liste_reels* p_defaultValues,
                                TStringList* p_defaultValuesText, t_liste_Boolean* p_variableNeedRecalc,
                                TStringList* p_listeVarsToCalculate, t_listeTypeMesure* p_listeTypeMesure);
  // Corner angles in radians: flat on the surface (-1 when unmeasurable), or between chords.
  float GetTackAngle();
  float GetClewAngle();
  float GetHeadFwdAngle();
  float GetHeadAftAngle();
  float GetHeadAngle();
  float GetGeometryTackAngle();
  float GetGeometryClewAngle();
  float GetGeometryHeadFwdAngle();
  float GetGeometryHeadAftAngle();
  float GetGeometryHeadAngle();
  float calculerAngleAPlat(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                           bool p_sensNormalPolygone1, bool p_sensNormalPolygone2, const t_polygone_3d* p_PolyRef,
                           bool p_sensNormalPolyRef, float p_distancePourMesureAngleAPlat,
                           bool p_distanceEstRelative);
  static float calculerAngleCorde(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                                  bool p_sensNormalPolygone1, bool p_sensNormalPolygone2);
  // The shortest geodesic from a point to a polyline (owned by the caller), nil when none;
  // pv_indexOnPolyRef gets the segment it lands on.
  std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_arbre_zones* p_arbreRef, const t_vect3& p_pointDep,
                                                                const t_polygone_3d* p_polygoneArr,
                                                                bool p_HighAccuracy, int32_t& pv_indexOnPolyRef) override;
  // False when the foot crosses or lies behind the luff-perpendicular through the clew.
  static bool LPMesurable(t_Contour& p_contour);
  // The larger diagonal of the corner triangle, cached until the surfaces are rebuilt.
  float LongueurRefVoile();

  // ---- Load and save
  bool Charger_Voile(TStream& p_stream, t_OptionChargementVoile p_optionCV, bool p_UseTempStream,
                     bool p_resetIdTexture, bool p_optimisation_NoYarnScriptCalculation, bool p_debugReelType);
  bool Charger_plans(TStream& p_stream, bool p_UseTempStream);
  bool Charger_SLplans(TStream& p_stream, int32_t p_type_plan, bool p_remplaceLayoutExistant, bool p_UseTempStream,
                       bool p_purgerTissuInitiaux, bool p_reconstruireApresInvalidation,
                       bool p_optimisation_NoYarnScriptCalculation, TStringList* p_listeVariablesBefore,
                       TStringList* p_listeVariablesAjoutees);
  bool Charger_materials(TStream& p_stream, bool p_UseTempStream, bool p_overWriteExistingMaterials);
  void MergeListeGroupTissu(const t_listeGroupTissu& p_listeGroupeTissu, TStringList& p_oldNames,
                            TStringList& p_newNames, bool p_overWriteExistingMaterials);
  // p_version: at most eight characters; empty for the program's stamp.
  void Ecrire_StreamVoile(TStream& p_stream, bool p_compressedAndCrypted, const std::string& p_version,
                          t_ReelTypeEnum p_reelType) const;
  // Writes nothing without a skeleton or a name; the old file stays whole when writing fails.
  void Ecrire_Voile(const std::string& p_filename, bool p_compressedAndCrypted) const;

private:
  template <class T, class U>
  void reglerPlat(T& p_champ, U p_valeur) {
    p_champ = T(p_valeur);
    LibererPlansAPlat();
  }
  // Every plan present, in the order battens, cutting, patches, fibres, finishing.
  void libererFourreauEtPlans();
  void lirePlansDe(t_sectionsVoile& p_sections);
  void reconstruireStringSailSiBesoin();

  int32_t f_BeforeBroadseamingPanelsNumber = 8;
  int32_t f_edgesDivisionCount = 8;
  int32_t f_edgesDivisionCountForBeforeBroadseamingReel = -1;
  float f_scaleGu = 0.1f, f_scaleCh = 0.1f, f_scaleBo = 0.1f, f_scaleTe = 0.1f;
  bool f_modePliBandeParallele = true;
  float f_limiteLargeurPanneauRatioCorde = -1.0f;
  bool f_utiliseDemiSpiPourCalculChute = false;
  bool f_calculeMiterAvecRondBordure = false;
  bool f_calculeMiterAvecMoyenne = true;
  uint64_t f_changeStamp = 0;
};
