#pragma once
// A plan of a sail (cutting, batten, patch, fibre or finishing plan): the root of its
// zone tree, built on the sail's outline, its plotting and marking options, its flat
// panels and the lazily built 3D display elements.

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/ke_decla.h"
#include "sail/zones/plan_zones.h"

class TStream;
class t_VoileSk;
class t_arbre_zones;
class t_couture;
class t_elt3d_complexe;
class t_liste_ImageBase;
class t_liste_InfopanneauxOld;
class t_liste_indice;
class t_liste_3dAdevelopper;
struct t_optionsMarquageZone;
class t_mizaplat;
class t_polygone_3d;

class t_plan_de_coupe : public t_plan_zones {
public:
  // create: the defaults below; the root zone "A" on the sail's outline. A plan type
  // of 0, 1, 2, 3 or 7.
  t_plan_de_coupe(t_VoileSk* p_parent, int32_t p_type);
  // Destroy: the zone tree, the flat panels, the old panel infos, the display elements
  // and the outline variants.
  ~t_plan_de_coupe() override;
  t_plan_de_coupe(const t_plan_de_coupe&) = delete;
  t_plan_de_coupe& operator=(const t_plan_de_coupe&) = delete;

  // ---- Fields, in declaration order
  t_VoileSk* f_parent = nullptr;  // not owned
  std::unique_ptr<t_arbre_zones> f_arbre_zones;
  int32_t f_type = 0;
  bool f_calculs_2D = false;
  bool f_renumerotation_ok = false;
  bool f_liste_panneaux_3d_calculee = false;
  bool f_liste_panneaux_3d_tri_calculee = false;
  std::unique_ptr<t_liste_ImageBase> f_liste_panneaux_aplat;
  bool f_liste_panneaux_aplat_ok = false;
  std::unique_ptr<t_liste_InfopanneauxOld> f_liste_infoPanneauxOld;
  std::unique_ptr<t_elt3d_complexe> f_maillage_panneaux, f_maillage_panneaux_tri, f_maillage_patchesInternes,
      f_maillage_patchesInternes_tri, f_maillage_normales, f_maillage_coutures;
  bool f_maillage_coutures_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_tapes, f_maillage_couturesFilles, f_maillage_outline,
      f_maillage_courbesStringSail, f_maillage_lattesAPlat, f_maillage_check_panel, f_maillage_AdditionalPanels;
  bool f_maillage_tapes_ok = false, f_maillage_couturesFilles_ok = false, f_maillage_outline_ok = false,
       f_maillage_courbesStringSail_ok = false, f_maillage_lattesAPlat_ok = false;
  bool f_maillage_check_panel_calcule = false, f_maillage_AdditionalPanels_calcule = false;
  float f_distMouldPanelMax = -1;
  float f_FactEclatementTapes = 0;
  bool f_EclatementTapes = false;
  bool f_poseTraceRecouvrement = true;
  bool f_poseTraceRecouvrementZone = true;
  bool f_MarkToCross = false;
  bool f_UseDifferentMarks = true;
  bool f_poseTraceSurPatch = false;
  bool f_DoubleMarksForReefEyelets = false;
  bool f_IntegrateBattenStripe = true;
  bool f_IntegrateReefStripe = false;
  bool f_IntegrateReefPatchesAlignmentMarks = false;
  int32_t f_SeamAssemblingMarks = 0;
  uint8_t f_IncludeDetailMark = 0;
  int32_t f_CoteBattenStripe = 0;
  bool f_flippedPanels = false;
  float f_crossSize = 0.005f;
  float f_CornersOfWindowsMaxSize = 0.02f;
  bool f_lissageYarns = false;
  bool f_lissageYarnsHautePrecision = false;
  float f_coeffLissageYarns1 = 0;
  float f_coeffLissageYarns2 = 0;
  float f_minimumYarnLength = -1;
  float f_maxNodeSpacingOnPasses = -1;
  bool f_AllowFiberPathToStopInTheMiddleOfAPanel = false;
  float f_YarnsExtFoot = 0;
  float f_YarnsExtLeech = 0;
  float f_YarnsExtHead = 0;
  float f_YarnsExtLuff = 0;
  float f_YarnsExtSeams = 0;
  bool f_marquageLattes = true;
  bool f_marquageFibres = true;
  bool f_marquageDetails = true;
  bool f_marquageContourPatchs = false;
  bool f_marquageContourPatchsExtremites = false;
  bool f_marquageContourAdditionalPanels = false;
  bool f_marquageFibresPtsReference = true;
  bool f_MarquageAssemblagePatchDoigtsOuBlock = false;
  bool f_MarquagePatchDetails = false;
  bool f_marquageFlatLuffMarks = false;
  bool f_PlotOnlyFiberPassesStartAndEnd = false;
  int32_t f_ReefStripePosition = 0;
  bool f_PlotOnlyExtremitiesOfShapeStripes = false;
  bool f_PlotOnlyExtremitiesOfBattens = false;
  bool f_PlotBattenPocketMarks = false;
  bool f_PlotOnlyCornersOfWindows = false;
  bool f_PlotWindows = true;
  bool f_calculPanneauSansElementsInternes = false;
  bool f_useOutlineWithNegatives = true;
  bool f_useOutlineWithMastSleeve = false;
  bool f_DisplayOnTop = true;
  float f_seuilStraightEdge = 0.0002f;
  std::function<void(t_mizaplat*)> f_ProgressEvent;
  std::unique_ptr<t_liste_indice> f_IndicesCoinsContourAvecNegatifLatte, f_IndicesCoinsContourSansNegatifLatte,
      f_IndicesCoinsContourAvecFourreauSansNegatifLatte;
  std::unique_ptr<t_polygone_3d> f_PolygoneContourAvecNegatifLatte, f_PolygoneContourSansNegatifLatte,
      f_PolygoneContourAvecFourreauSansNegatifLatte;

  // ---- Properties
  t_VoileSk* parent() const { return f_parent; }
  t_arbre_zones* arbre_zones() const override { return f_arbre_zones.get(); }
  int32_t Type_Plan() const override { return f_type; }
  bool panneaux_calcules_3d() const { return f_liste_panneaux_3d_calculee; }
  bool panneaux_calcules_3d_tri() const { return f_liste_panneaux_3d_tri_calculee; }
  bool Liste_panneaux_aplat_ok() const { return f_liste_panneaux_aplat_ok; }
  // Brings the flat panels (with internal elements) and the panel display elements up to
  // date first (plan_flux.cpp).
  t_liste_InfopanneauxOld* liste_infoPanneauxOld();
  // The flat panels, developed again when out of date (plan_panneaux_developpes.cpp):
  // the cutting plan's seam panels, the fairing's panel and its internal patches; the
  // patch and fibre plans' panels shifted aside; none for the batten and finishing plans.
  // A development that fails leaves an empty list and the flag clear. Owned by the plan.
  t_liste_ImageBase* liste_panneaux_developpes();
  float SeuilStraightEdge() const override { return f_seuilStraightEdge; }
  t_voile_zones* voile_zones() const override;
  float distMouldPanelMax() const override { return f_distMouldPanelMax; }
  float YarnsExtLeech() const override { return f_YarnsExtLeech; }
  float YarnsExtHead() const override { return f_YarnsExtHead; }
  float YarnsExtLuff() const override { return f_YarnsExtLuff; }
  float YarnsExtFoot() const override { return f_YarnsExtFoot; }
  float YarnsExtSeams() const override { return f_YarnsExtSeams; }

  // Plain stores.
  void SetdistMouldPanelMax(float p_valeur) { f_distMouldPanelMax = p_valeur; }
  void SetFactEclatementTapes(float p_valeur) { f_FactEclatementTapes = p_valeur; }
  void SetEclatementTapes(bool p_valeur) { f_EclatementTapes = p_valeur; }
  void Setcalculs_2D(bool p_valeur) { f_calculs_2D = p_valeur; }
  void Setrenumerotation(bool p_valeur) { f_renumerotation_ok = p_valeur; }
  void SetcalculPanneauSansElementsInternes(bool p_valeur) { f_calculPanneauSansElementsInternes = p_valeur; }
  void SetProgressEvent(std::function<void(t_mizaplat*)> p_valeur) { f_ProgressEvent = std::move(p_valeur); }
  void SetListe_panneaux_aplat_ok(bool p_valeur) { f_liste_panneaux_aplat_ok = p_valeur; }

  // Options: a new value puts the flat panels out of date.
  void SetPoseTraceRecouvrement(bool p_valeur) { ecrireOption(f_poseTraceRecouvrement, p_valeur); }
  void SetPoseTraceRecouvrementZone(bool p_valeur) { ecrireOption(f_poseTraceRecouvrementZone, p_valeur); }
  void SetMarkToCross(bool p_valeur) { ecrireOption(f_MarkToCross, p_valeur); }
  void SetUseDifferentMarks(bool p_valeur) { ecrireOption(f_UseDifferentMarks, p_valeur); }
  void SetPoseTraceSurPatch(bool p_valeur) { ecrireOption(f_poseTraceSurPatch, p_valeur); }
  void SetDoubleMarksForReefEyelets(bool p_valeur) { ecrireOption(f_DoubleMarksForReefEyelets, p_valeur); }
  void SetIntegrateBattenStripe(bool p_valeur) { ecrireOption(f_IntegrateBattenStripe, p_valeur); }
  void SetIntegrateReefStripe(bool p_valeur) { ecrireOption(f_IntegrateReefStripe, p_valeur); }
  void SetIntegrateReefPatchesAlignmentMarks(bool p_valeur) { ecrireOption(f_IntegrateReefPatchesAlignmentMarks, p_valeur); }
  void SetSeamAssemblingMarks(int32_t p_valeur) { ecrireOption(f_SeamAssemblingMarks, p_valeur); }
  void SetIncludeDetailMark(uint8_t p_valeur) { ecrireOption(f_IncludeDetailMark, p_valeur); }
  void SetCoteBattenStripe(int32_t p_valeur) { ecrireOption(f_CoteBattenStripe, p_valeur); }
  void SetFlippedPanels(bool p_valeur) { ecrireOption(f_flippedPanels, p_valeur); }
  void SetCrossSize(float p_valeur) { ecrireOption(f_crossSize, p_valeur); }
  void SetCornersOfWindowsMaxSize(float p_valeur) { ecrireOption(f_CornersOfWindowsMaxSize, p_valeur); }
  void SetlissageYarns(bool p_valeur) { ecrireOption(f_lissageYarns, p_valeur); }
  void SetlissageYarnsHautePrecision(bool p_valeur) { ecrireOption(f_lissageYarnsHautePrecision, p_valeur); }
  void SetcoeffLissageYarns1(float p_valeur) { ecrireOption(f_coeffLissageYarns1, p_valeur); }
  void SetcoeffLissageYarns2(float p_valeur) { ecrireOption(f_coeffLissageYarns2, p_valeur); }
  void SetminimumYarnLength(float p_valeur) { ecrireOption(f_minimumYarnLength, p_valeur); }
  void SetmaxNodeSpacingOnPasses(float p_valeur) { ecrireOption(f_maxNodeSpacingOnPasses, p_valeur); }
  void SetAllowFiberPathToStopInTheMiddleOfAPanel(bool p_valeur) { ecrireOption(f_AllowFiberPathToStopInTheMiddleOfAPanel, p_valeur); }
  void SetYarnsExtFoot(float p_valeur) { ecrireOption(f_YarnsExtFoot, p_valeur); }
  void SetYarnsExtLeech(float p_valeur) { ecrireOption(f_YarnsExtLeech, p_valeur); }
  void SetYarnsExtHead(float p_valeur) { ecrireOption(f_YarnsExtHead, p_valeur); }
  void SetYarnsExtLuff(float p_valeur) { ecrireOption(f_YarnsExtLuff, p_valeur); }
  void SetYarnsExtSeams(float p_valeur) { ecrireOption(f_YarnsExtSeams, p_valeur); }
  void SetmarquageLattes(bool p_valeur) { ecrireOption(f_marquageLattes, p_valeur); }
  void SetmarquageFibres(bool p_valeur) { ecrireOption(f_marquageFibres, p_valeur); }
  void SetmarquageDetails(bool p_valeur) { ecrireOption(f_marquageDetails, p_valeur); }
  void SetmarquageContourPatchs(bool p_valeur) { ecrireOption(f_marquageContourPatchs, p_valeur); }
  void SetmarquageContourPatchsExtremites(bool p_valeur) { ecrireOption(f_marquageContourPatchsExtremites, p_valeur); }
  void SetmarquageContourAdditionalPanels(bool p_valeur) { ecrireOption(f_marquageContourAdditionalPanels, p_valeur); }
  void SetmarquageFibresPtsReference(bool p_valeur) { ecrireOption(f_marquageFibresPtsReference, p_valeur); }
  void SetmarquageAssemblagePatchDoigtsOuBlock(bool p_valeur) { ecrireOption(f_MarquageAssemblagePatchDoigtsOuBlock, p_valeur); }
  void SetmarquagePatchDetails(bool p_valeur) { ecrireOption(f_MarquagePatchDetails, p_valeur); }
  void SetmarquageFlatLuffMarks(bool p_valeur) { ecrireOption(f_marquageFlatLuffMarks, p_valeur); }
  void SetPlotOnlyFiberPassesStartAndEnd(bool p_valeur) { ecrireOption(f_PlotOnlyFiberPassesStartAndEnd, p_valeur); }
  void SetReefStripePosition(int32_t p_valeur) { ecrireOption(f_ReefStripePosition, p_valeur); }
  void SetPlotOnlyExtremitiesOfShapeStripes(bool p_valeur) { ecrireOption(f_PlotOnlyExtremitiesOfShapeStripes, p_valeur); }
  void SetPlotOnlyExtremitiesOfBattens(bool p_valeur) { ecrireOption(f_PlotOnlyExtremitiesOfBattens, p_valeur); }
  void SetPlotBattenPocketMarks(bool p_valeur) { ecrireOption(f_PlotBattenPocketMarks, p_valeur); }
  void SetPlotOnlyCornersOfWindows(bool p_valeur) { ecrireOption(f_PlotOnlyCornersOfWindows, p_valeur); }
  void SetPlotWindows(bool p_valeur) { ecrireOption(f_PlotWindows, p_valeur); }

  // ---- Outline variants (each pair computed on first read of either)
  t_polygone_3d* PolygoneContourAvecNegatifLatte() override;
  t_liste_indice* IndicesCoinsContourAvecNegatifLatte() override;
  t_polygone_3d* PolygoneContourSansNegatifLatte() override;
  t_liste_indice* IndicesCoinsContourSansNegatifLatte() override;
  t_polygone_3d* PolygoneContourAvecFourreauSansNegatifLatte() override;
  t_liste_indice* IndicesCoinsContourAvecFourreauSansNegatifLatte() override;

  // ---- Sail-wide numbering: the zone tree's panels, then its internal patches, on
  // counters that run on across the plans.
  void Raffraichir_identification_globale(int32_t& pv_indicePanneau, int32_t& pv_indiceZone);

  // ---- Design stream, rebuild, outline property writes and display elements
  // (plan_flux.cpp, plan_reconstruire.cpp, plan_affichage.cpp)
  // A plan of type p_type read from its section; a short or corrupt section raises the
  // read error.
  static std::unique_ptr<t_plan_de_coupe> LoadPlanFromStream(t_VoileSk* p_parent, int32_t p_type, TStream& p_stream,
                                                             const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                                             bool p_optimisation_NoYarnScriptCalculation);
  void EcrirePlanToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          bool p_allManual) const;
  // The root outline again, then the zone rebuild, the split-zone straightening, the seam
  // limits and the symmetric zones.
  void reconstruire();
  // Each stores, invalidates and rebuilds (the outline switches even with the same value).
  void Setparent(t_VoileSk* p_valeur);
  bool useOutlineWithNegatives() const override { return f_useOutlineWithNegatives; }
  void SetuseOutlineWithNegatives(bool p_valeur);
  bool useOutlineWithMastSleeve() const override { return f_useOutlineWithMastSleeve; }
  void SetuseOutlineWithMastSleeve(bool p_valeur);
  bool DisplayOnTop() const { return f_DisplayOnTop; }
  void SetDisplayOnTop(bool p_valeur);
  // A change of 1e-6 or less is ignored.
  void SetSeuilStraightEdge(float p_valeur);
  // Display elements, owned by the plan. The line elements are refilled in place on every
  // read (a holder of the element never dangles); the panel ones are built when out of
  // date and are nil for the batten and finishing plans.
  t_elt3d_complexe* maillage_panneaux();
  t_elt3d_complexe* maillage_patchesInternes();
  t_elt3d_complexe* maillage_panneaux_tri();
  t_elt3d_complexe* maillage_patchesInternes_tri();
  t_elt3d_complexe* maillage_coutures();
  t_elt3d_complexe* maillage_tapes();
  t_elt3d_complexe* maillage_courbesStringSail();
  t_elt3d_complexe* Maillage_lattesAPlat();
  t_elt3d_complexe* maillage_couturesFilles();
  t_elt3d_complexe* maillage_outline();
  t_elt3d_complexe* maillage_normales();
  t_elt3d_complexe* Maillage_AdditionalPanels();
  // The zone tree's panel-to-mould deviation, taken again when its flag is clear.
  t_elt3d_complexe* maillage_check_panel();
  // Called with the plan and the step name before each rebuild step ("contour", "zones",
  // "redressement", "limites", "symetrie") and inside each guarded display step
  // ("MaillagePanneaux", "MaillagePanneauxTri", "MaillageAdditionalPanels"); tests only.
  inline static void (*s_observateurEtape)(t_plan_de_coupe*, const char*) = nullptr;

  // ---- Marks of the sail's plans on this plan's meshes to develop (plan_traces_internes.cpp)
  // Empties the meshes' internal elements; with p_ajoutElemInternes each marking is on
  // for a forcing value 1, off for -1, else as the plan's option, and the marks of the
  // plans it names are added. Every mesh then takes the plan's overlap, cross and yarn
  // settings.
  void ConfigurerListeMaillagePourTracesInternes(t_liste_3dAdevelopper& p_liste_maillage, bool p_ajoutElemInternes,
                                                 int32_t p_ForceAjoutElemInternesLattes,
                                                 int32_t p_ForceAjoutElemInternesFibres,
                                                 int32_t p_ForceAjoutElemInternesDetails,
                                                 int32_t p_ForceAjoutElemInternesContourPatchs,
                                                 int32_t p_ForceAjoutElemInternesContourPatchsExtremites,
                                                 int32_t p_ForceAjoutElemInternesContourAdditionalPanels,
                                                 int32_t p_ForceAjoutElemInternesFibresPtsReference,
                                                 int32_t p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
                                                 int32_t p_ForceAjoutElemInternesMarquagePatchDetails,
                                                 int32_t p_ForceAjoutElemInternesFlatLuffMarks);
  // Called before each marking call with the operation ("zone", "PtsReference",
  // "trace_contour", "Guindant", "fourreau", "additionalPanels", "crans"), the source
  // plan type (-1 for the sleeve) and the options of a "zone" call (nil otherwise); tests only.
  inline static void (*s_observateurTracesInternes)(t_plan_de_coupe*, const char*, int32_t,
                                                    const t_optionsMarquageZone*) = nullptr;

  // ---- Invalidation
  // Frees the outline variants and invalidates the whole zone tree, then the 3D part.
  void invalider();
  void invaliderRepresentation3d(bool p_invalider_childs) override;

  // ---- What the zone tree asks of the panel layer (t_plan_zones), passed to zone_panneaux
  int32_t get_NbContourPatchInterne(const t_arbre_zones& p_zone, int32_t p_indiceCoutPatch) override;
  void CalculerContourPatchInterne(t_arbre_zones& p_zone, int32_t i) override;
  void DecouperContourParCouture(t_arbre_zones& p_zone, t_couture& p_coutureFille, float p_demiRecouvrement,
                                 t_arbre_zones& p_zoneParent) override;
  void ConstruireContourZoneRefendue(t_arbre_zones& p_zone) override;
  std::unique_ptr<t_ImageBase> PanneauDeveloppe(t_arbre_zones& p_zone,
                                                const t_optionsPanneauDeveloppe& p_options,
                                                std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                                std::unique_ptr<t_polygone_3d>* pv_polyDev3D) override;
  float LargeurPanneau(t_arbre_zones& p_zone, int32_t p_indicePanneau, t_reference_decoupe* p_reference,
                       int32_t p_mode, const std::string& p_debugOutputFile) override;
  void AjusterAngleCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_couture& p_couture,
                           const T_BlocScriptDecoupe& p_BlocScript, t_reference_decoupe* p_reference,
                           int32_t p_NbCouturesPoseesDansBloc, int32_t& pv_nbTours) override;
  void RedresserSPolaire(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_courbe* p_courbe,
                         t_couture* p_couture, bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille,
                         bool& pv_ok, float p_seuil, int32_t& pv_nbTours,
                         bool p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille,
                         bool& pv_coutureModifiee) override;
  void CalculerPolygone3dCouture(t_couture& p_couture) override;
  bool reconstruireCouture(t_couture& p_couture, t_contour_zone* p_contour_zone) override;
  bool reconstruireCoutureSelonContraintes(t_couture& p_couture, t_contour_zone* p_contour_zone) override;
  void invaliderCouleurMaillageCheckPanel();

private:
  template <class T, class U>
  void ecrireOption(T& p_champ, U p_valeur) {
    if (p_champ == T(p_valeur)) return;
    p_champ = T(p_valeur);
    f_liste_panneaux_aplat_ok = false;
  }
  // The root outline: polygon, corner indices and the five corner points.
  void calculerContourRacine(std::unique_ptr<t_polygone_3d>& pv_coins, std::unique_ptr<t_liste_indice>& pv_indices,
                             std::unique_ptr<t_polygone_3d>& pv_polygone);
  void calculerContoursMoule();
  // ---- Luff sleeve variants of the outline
  // The mould outline with its luff replaced by the cam line when the sleeve uses it.
  void calculerContourSansNegatif();
  // The battens' root outline with the fairing margin spliced in when both exist.
  void calculerContourAvecFourreau();
  void invaliderCommun();
  // A guarded display step failed: logged, its flag stays clear.
  void noterEchecAffichage(const char* p_etape, const char* p_message) const;
  // The panels' and internal patches' meshes, built once into their two caches (p_etape
  // names the step and the panels' element); null after a failure.
  using t_remplirMaillage = void (*)(t_arbre_zones&, t_elt3d_complexe&);
  t_elt3d_complexe* maillagePanneauxEtPatches(bool& pv_calcule, std::unique_ptr<t_elt3d_complexe>& pv_panneaux,
                                              std::unique_ptr<t_elt3d_complexe>& pv_patches, const char* p_etape,
                                              const char* p_nomPatches, t_remplirMaillage p_remplirPanneaux,
                                              t_remplirMaillage p_remplirPatches);
};
