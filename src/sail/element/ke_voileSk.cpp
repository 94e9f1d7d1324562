// The sail element: creation, destruction, surfaces, invalidation and the small accessors.

#include "sail/element/ke_voileSk.h"

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/definition_coons.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_groupeLaize.h"
#include "config/UnitTrimoraDatabase.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/elt3d_complexe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace {

// The flat-plan lists that exist from creation and are emptied, not freed, with the caches.
std::array<std::unique_ptr<t_liste_polygone_2d>*, 16> ListesPlansAPlat(t_VoileSk& v) {
  // Returns the addresses of the owning pointers, so one list serves both to create the polygon
  // lists and to empty them. The array size must match the entries: a spare slot would be a null
  // pointer, which both callers dereference.
  return {&v.f_listePolyCreuxChuteBefore,      &v.f_listePolyCreuxGuindantBefore, &v.f_listePolyCreuxMiterBefore,
          &v.f_listePolyCreuxBordureBefore,    &v.f_listePolyCreuxTetiereBefore,  &v.f_liste_polyResultBeforeHoriz,
          &v.f_liste_polyResultBeforeVert,     &v.f_liste_couturesDevBeforeHoriz, &v.f_liste_couturesDevBeforeVert,
          &v.f_listePolyCreuxChuteAfter,       &v.f_listePolyCreuxGuindantAfter,  &v.f_listePolyCreuxBordureAfter,
          &v.f_listePolyCreuxTetiereAfter,     &v.f_listePolyCreuxChuteBeforeReel,
          &v.f_listePolyCreuxGuindantBeforeReel, &v.f_liste_polyResultBeforeHorizReel};
}

}  // namespace

// The element's defaults come first, then the sail's own state. The second call allocates objects
// such as the properties and the batten list, which other methods use without a null test.
t_VoileSk::t_VoileSk() {
  t_VoileSk::InitDefaults();
  InitDefautsVoile();
}

// The counter is shared by all sails, so two sails do not receive the same stamp, and the atomic
// increment keeps that true across threads. The first value given is 1.
void t_VoileSk::markChanged() {
  static std::atomic<uint64_t> dernier{0};
  f_changeStamp = ++dernier;
}

void t_VoileSk::InitDefautsVoile() {
  f_filename.clear();
  f_TempFolder.clear();
  f_voileModified = true;
  f_initOk = false;
  f_incrReloadLayout = 0;
  f_PointerBateau = nullptr;
  f_LastSailEdgesMeasurements = SailEdgesMeasurementsProgramme();
  // Holds until ReconstruireSurfaces() switches to SURFACE_COONS; before that, surfacePanneaux()
  // builds nothing.
  f_type_surface = SURFACE_HERMITE;
  f_SurfacePanneaux_ok = false;
  f_LongueurRefVoile = 0;
  f_LongueurRefVoileOk = false;
  f_polyCintreMat = std::make_unique<t_polygone_3d>();
  f_BasePataras = t_vect3{0, 0, 0};
  f_repInfosMatPataras = mat44_identite;
  f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
  f_ListeGroupeLaize = std::make_unique<t_liste_GroupeLaize>();
  f_listeGroupeTissu = std::make_unique<t_listeGroupTissu>();
  f_MethodeMailleurDefaultSeamLayout = t_methode_maillage(2);
  f_MethodeMailleurDefaultPatchLayout = t_methode_maillage(3);
  f_listeLongueurLatteCalibree = std::make_unique<t_liste_reels>();
  // Plain borrowed pointers: the sail does not free them.
  f_listePtsRefPanneau3d2d = nullptr;
  f_listeNomPtsRefPanneau3d2d = nullptr;
  f_maillage_3D = std::make_unique<t_elt3d_complexe>();
  f_maillage_3D_actif = true;
  f_ancragesInduitsOk = false;
  // The lists are allocated here once; LibererPlansAPlat() later empties them and leaves the
  // objects in place.
  for (auto* l : ListesPlansAPlat(*this))
    *l = std::make_unique<t_liste_polygone_2d>();
  markChanged();
}

// The explicit order matters because several members point at others. The composite's children are
// detached before it is freed, and the mould goes before the definition it points to.
t_VoileSk::~t_VoileSk() {
  f_skeleton.reset();
  f_ProprietesVoile.reset();
  f_TrmFileSet.reset();
  libererFourreauEtPlans();
  f_ListeGroupeLaize.reset();
  f_listeGroupeTissu.reset();
  LibererPlansAPlat();
  f_listeDescriptionsPanneaux.reset();
  f_maillage_axe.reset();
  f_maillage_clew2d.reset();
  // The composite shows the plans' meshes: they are not its to free.
  ViderEnfantsMaillage3D();
  f_maillage_3D.reset();
  f_SurfaceMoule.reset();
  f_SurfacePanneaux.reset();
  f_defSurf.reset();
  f_listeLongueurLatteCalibree.reset();
  f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.reset();
  f_polyCintreMat.reset();
  // f_listePtsRefPanneau3d2d and f_listeNomPtsRefPanneau3d2d belong to their owner.
}

// Takes the child pointers out of the composite and releases each one, so that neither the list
// nor the composite deletes meshes owned by the plans. It does not dereference the children, which
// matters in the destructor, where the plans are already gone.
void t_VoileSk::ViderEnfantsMaillage3D() {
  if (!f_maillage_3D) return;
  for (auto& enfant : f_maillage_3D->f_elements.vider_sans_detruire()) (void)enfant.release();
}

// Replaces the fairing and the plans, so pointers obtained earlier become invalid. The type
// numbers given to the constructors are the ones plan_zones() uses to find the plans again.
void t_VoileSk::InitPlans() {
  libererFourreauEtPlans();
  f_fourreau = std::make_unique<t_fourreau>(this);
  f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(this, 1);
  f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(this, 0);
  f_PlanDePatches = std::make_unique<t_plan_de_coupe>(this, 2);
  f_PlanFibres = std::make_unique<t_plan_de_coupe>(this, 3);
  f_PlanHabillage = std::make_unique<t_plan_de_coupe>(this, 7);
}

void t_VoileSk::libererFourreauEtPlans() {
  f_fourreau.reset();
  f_PlanDeLattes.reset();
  f_PlanDeCoupe.reset();
  f_PlanDePatches.reset();
  f_PlanFibres.reset();
  f_PlanHabillage.reset();
}

void t_VoileSk::SetInfoMatEtPataras(const t_polygone_3d* p_polyCintreMat, const t_vect3& p_BasePataras,
                                    const t_mat44& p_repInfosMatPataras) {
  // Emptied before the null test, so a null polygon clears the stored curve while the other two
  // values are still updated.
  f_polyCintreMat->vider();
  if (p_polyCintreMat) f_polyCintreMat->transfererFrom(*p_polyCintreMat);
  f_BasePataras = p_BasePataras;
  f_repInfosMatPataras = p_repInfosMatPataras;
}

// Reads the stored position as it is, and gives the identity when there is no composite.
t_mat44 t_VoileSk::GetPositionMaillage3dSansReCalcul() const {
  return f_maillage_3D ? f_maillage_3D->f_position : mat44_identite;
}

// A null source removes the set. Otherwise an existing object is refilled in place, so its address
// does not change.
void t_VoileSk::CopyTrmFileSetFrom(const t_TrmFileSet* p_source) {
  if (!p_source) {
    f_TrmFileSet.reset();
    return;
  }
  if (!f_TrmFileSet) f_TrmFileSet = std::make_unique<t_TrmFileSet>();
  f_TrmFileSet->CopyFrom(*p_source);
}

// ---- Flat plans

void t_VoileSk::LibererPlansAPlat() {
  for (auto* p : {&f_planDePinceHorizBeforeBroadseaming, &f_planDePinceVertBeforeBroadseaming,
                  &f_planDePinceAfterBroadseaming, &f_planDePinceBeforeBroadseamingReel,
                  &f_planDePinceBeforeBroadseamingReelAvecRecou})
    p->reset();
  for (auto* p : {&f_chuteBeforeBroadseaming, &f_guindantBeforeBroadSeaming, &f_miterBeforeBroadseaming,
                  &f_BordureBeforeBroadSeaming, &f_TetiereBeforeBroadSeaming, &f_ChuteAfterBroadseaming,
                  &f_GuindantAfterBroadseaming, &f_BordureAfterBroadseaming, &f_TetiereAfterBroadseaming,
                  &f_chuteBeforeBroadseamingReel, &f_guindantBeforeBroadSeamingReel})
    p->reset();
  for (auto* l : ListesPlansAPlat(*this))
    if (*l) (*l)->vider();
  for (auto* d : {&f_DescriptionRondChuteBeforeBroadseaming, &f_DescriptionRondGuindantBeforeBroadseaming,
                  &f_DescriptionRondBordureBeforeBroadseaming, &f_DescriptionRondTetiereBeforeBroadseaming,
                  &f_DescriptionMiterBeforeBroadseaming, &f_DescriptionRondChuteAfterBroadseaming,
                  &f_DescriptionRondGuindantAfterBroadseaming, &f_DescriptionRondBordureAfterBroadseaming,
                  &f_DescriptionRondTetiereAfterBroadseaming, &f_DescriptionRondChuteBeforeBroadseamingReel,
                  &f_DescriptionRondGuindantBeforeBroadseamingReel})
    d->reset();
  // The flags fall together with the caches, so none of them reports plans that were just freed.
  f_plans_a_plat_ok = f_plans_a_plat_reel_ok = f_plans_a_plat_reelAvecRecou_ok = false;
}

// ---- Invalidation

void t_VoileSk::EffacerAncragesInduits() {
  ViderAncragesInduits();
  f_ancragesInduitsOk = false;
}

// Drops what derives from the sail's shape, then rebuilds according to the flags. p_formeInchangee
// keeps the skeleton and the surfaces. p_reconstruire renews the fairing and the existing plans;
// without it, p_ForcerReconstructionPlanLattes renews the batten plan alone, and with neither flag
// the plans are left as they are. The flat-plan caches are cleared in each case.
void t_VoileSk::invaliderVSk(bool p_reconstruire, bool p_ForcerReconstructionPlanLattes, bool p_formeInchangee) {
  f_maillage_clew2d_ok = false;
  EffacerAncragesInduits();
  if (!p_formeInchangee) {
    // The skeleton is invalidated first because the surfaces are rebuilt from it on the next line.
    if (f_skeleton) f_skeleton->invalider();
    ReconstruireSurfaces();
  }
  LibererPlansAPlat();
  t_plan_de_coupe* const plans[] = {f_PlanDeLattes.get(), f_PlanDeCoupe.get(), f_PlanDePatches.get(),
                                    f_PlanFibres.get(), f_PlanHabillage.get()};
  if (p_reconstruire) {
    if (f_fourreau) f_fourreau->invalider();
    // The plans are invalidated in a first pass and rebuilt in a second, so a plan being rebuilt
    // does not meet another one still marked valid from before.
    for (t_plan_de_coupe* plan : plans)
      if (plan) plan->invalider();
    for (t_plan_de_coupe* plan : plans)
      if (plan) AppelReconstruirePlan(plan);
    AppelRaffraichirIdentificationGlobale(*this);
  } else if (p_ForcerReconstructionPlanLattes && f_PlanDeLattes) {
    f_PlanDeLattes->invalider();
    AppelReconstruirePlan(f_PlanDeLattes.get());
  }
  f_voileModified = true;
  markChanged();
}

// Lighter than invaliderVSk(): the skeleton, the surfaces and the flat-plan caches are kept, and
// the plans have only their 3D representation invalidated. The fairing is touched only when it is
// in use.
void t_VoileSk::invaliderRepresentation3dVSk(bool p_voileModified) {
  f_maillage_clew2d_ok = false;
  EffacerAncragesInduits();
  AppelRaffraichirIdentificationGlobale(*this);
  if (f_PlanDeLattes) f_PlanDeLattes->invaliderRepresentation3d(true);
  if (f_PlanDeCoupe) f_PlanDeCoupe->invaliderRepresentation3d(true);
  if (f_fourreau && f_fourreau->carenage().est_utilise()) f_fourreau->carenage().invalider();
  for (t_plan_de_coupe* plan : {f_PlanDePatches.get(), f_PlanFibres.get(), f_PlanHabillage.get()})
    if (plan) plan->invaliderRepresentation3d(true);
  if (p_voileModified) SetVoileModified(true);
}

void t_VoileSk::invaliderCouleurMaillageCheckPanel() {
  if (f_PlanDeCoupe) f_PlanDeCoupe->invaliderCouleurMaillageCheckPanel();
}

// ---- Calibrated battens

void t_VoileSk::InitialiseLongueurLattesCalibrees(const std::string& p_filename) {
  TStringList lignes;
  std::error_code erreur;
  // The error_code form reports a failed file query without throwing. A missing file leaves the
  // list of lines empty, so the previous battens are cleared.
  if (!p_filename.empty() && std::filesystem::is_regular_file(p_filename, erreur)) lignes.LoadFromFile(p_filename);
  InitialiseLongueurLattesCalibreesFromStringList(&lignes);
}

// Reads lines where a supplier name heads the lengths that follow it. The lines A, 2.5, 3, B, 4
// give the lengths 2.5, 3, 4 and the suppliers A, A, B. The two lists grow together, so an index
// means the same batten in both.
void t_VoileSk::InitialiseLongueurLattesCalibreesFromStringList(const TStringList* p_stringList) {
  f_listeLongueurLatteCalibree->vider();
  f_listeLongueurLatteCalibreeFournisseurs.Clear();
  // Tested after the clearing, so a null list empties the battens.
  if (!p_stringList) return;
  // Lengths placed before the first name are stored with an empty supplier.
  std::string fournisseur;
  for (int32_t i = 0; i < p_stringList->Count(); ++i) {
    const std::string ligne = Trim(p_stringList->Strings(i));
    if (ligne.empty()) continue;
    double valeur = 0;
    // Lengths are written with "." whatever the user's settings.
    if (TryStrToFloat(ligne, valeur, '.')) {
      f_listeLongueurLatteCalibree->Ajouter(float(valeur));
      f_listeLongueurLatteCalibreeFournisseurs.Add(fournisseur);
    } else {
      // Text that does not parse as a number becomes the current supplier and adds no entry of its
      // own.
      fournisseur = ligne;
    }
  }
}

void t_VoileSk::InitDefaults() {
  // Called first so that the kind set below is not overwritten by the base defaults.
  t_ElementRig::InitDefaults();
  f_genreElt = VOILE;
  f_genre = "VOILE";
}

// Takes ownership and destroys the previous skeleton. No surface is rebuilt here: the mould keeps
// its earlier shape until ReconstruireSurfaces() runs.
void t_VoileSk::Setskeleton(std::unique_ptr<t_skeleton> p_skeleton) {
  // When the caller passes the skeleton already held, two owners share one object. The parameter
  // must let go of it, or it would be deleted on return while f_skeleton still points to it.
  if (p_skeleton.get() == f_skeleton.get()) {
    (void)p_skeleton.release();
    return;
  }
  f_skeleton = std::move(p_skeleton);
  markChanged();
}

void t_VoileSk::SetTextureProp(const t_projectionTexture& p_Texture) {
  // Four fields are copied one by one; anything else in the stored projection keeps its value.
  t_projectionTexture& t = f_ProprietesVoile->f_projectionTexture;
  t.idTexture = p_Texture.idTexture;
  t.ratioTexture = p_Texture.ratioTexture;
  t.offsetTexture = p_Texture.offsetTexture;
  t.sizeBitmap = p_Texture.sizeBitmap;
}

// ---- Surfaces

namespace {

// A mesh setting copied from the skeleton only when it really changed.
constexpr float kEcartReglageMaillage = 1e-6f;

void copierSiDifferent(float p_source, float& pv_cible) {
  // A difference of 0.0000005 leaves the target alone, one of 0.01 replaces it.
  if (std::fabs(p_source - pv_cible) > kEcartReglageMaillage) pv_cible = p_source;
}

// The display and weighting settings a rebuilt mould takes over from the old one.
struct ReglagesMoule {
  // Tells whether the values were read from a mould or are just the initial ones.
  bool ancienne = false;
  // Carried as a plain pointer; this struct does not free it.
  t_liste_reels* repartition = nullptr;
  float factAmpl = 1;
  bool volume = true;
  // For this mode and the colour mode, -1 means that no value is to be applied.
  int32_t surfaceMode = -1;
  int32_t modeCouleur = -1;
  int32_t modePonderation = 1;
  float scaleGauss = 1, offsetGauss = 0, minGauss = 0, maxGauss = 0.005f;
  bool lisseGauss = true;
  float amplitudePrincipales = 1;
};

// Copies the settings by value so that they outlive the old mould, which is destroyed before the
// new one exists. A null mould gives the initial values.
ReglagesMoule reglagesDe(const t_surface_trimora* S) {
  ReglagesMoule r;
  if (!S) return r;
  r.ancienne = true;
  r.repartition = S->f_ptr_repartition;
  r.factAmpl = S->f_factAmpl;
  r.volume = S->f_WithVolume;
  r.surfaceMode = S->f_SurfaceMode;
  r.modeCouleur = S->f_modeCouleurAffichageCourburesGauss;
  r.modePonderation = S->f_modePonderation;
  r.scaleGauss = S->f_ScaleAffichageCourburesGauss;
  r.offsetGauss = S->f_OffsetAffichageCourburesGauss;
  r.minGauss = S->f_minAffichageCourburesGauss;
  r.maxGauss = S->f_maxAffichageCourburesGauss;
  r.lisseGauss = S->f_AffichageCourburesGaussSmoothed;
  r.amplitudePrincipales = S->f_amplituteAffichageCourburesPrincipales;
  return r;
}

void appliquerReglages(const ReglagesMoule& r, t_surface_trimora& S) {
  S.f_ptr_repartition = r.repartition;
  S.f_factAmpl = r.factAmpl;
  S.f_WithVolume = r.volume;
  // Lowered explicitly because the new mould has to make this mesh again.
  S.f_maillageVerticales_is_Ok = false;
  // On a first mould there is nothing to carry over, so its own curvature display settings stay.
  // The fields outside this block receive the initial values of ReglagesMoule instead, such as an
  // amplitude factor of 1.
  if (r.ancienne) {
    S.f_ScaleAffichageCourburesGauss = r.scaleGauss;
    S.f_OffsetAffichageCourburesGauss = r.offsetGauss;
    S.f_minAffichageCourburesGauss = r.minGauss;
    S.f_maxAffichageCourburesGauss = r.maxGauss;
    S.f_AffichageCourburesGaussSmoothed = r.lisseGauss;
    S.f_amplituteAffichageCourburesPrincipales = r.amplitudePrincipales;
    S.f_maillage_courbures_gauss_is_Ok = false;
  }
  if (S.f_modePonderation != r.modePonderation) S.f_modePonderation = r.modePonderation;
  if (r.surfaceMode != -1) S.f_SurfaceMode = r.surfaceMode;
  if (r.modeCouleur != -1) S.f_modeCouleurAffichageCourburesGauss = r.modeCouleur;
}

}  // namespace

t_surface_trimora* t_VoileSk::GetSurfaceSuivantType(int32_t p_TypeSurface) {
  // Type 1 selects the panel surface; any other number gives the mould.
  return p_TypeSurface == 1 ? surfacePanneaux() : surfaceMoule();
}

// The numbers match those given in InitPlans(); another number, such as 4, gives null. The sail
// remains the owner of the plan returned.
t_plan_zones* t_VoileSk::plan_zones(int32_t p_type) const {
  switch (p_type) {
    case 0: return PlanDeCoupe();
    case 1: return PlanDeLattes();
    case 2: return PlanDePatches();
    case 3: return PlanFibres();
    case 7: return PlanHabillage();
    default: return nullptr;
  }
}

// The new plan belongs to the caller and does not replace the sail's plan of that type.
std::unique_ptr<t_plan_zones> t_VoileSk::NouveauPlan(int32_t p_type) {
  return std::make_unique<t_plan_de_coupe>(this, p_type);
}

t_polygone_3d* t_VoileSk::Polygone3dMargeFourreauSurMoule() {
  return f_fourreau ? f_fourreau->carenage().Polygone3dMargeFourreauSurMoule() : nullptr;
}

void t_VoileSk::Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse) {
  zone_fibres::Reconstruire_StringSail(p_zone, p_recurse);
}

const std::vector<t_polygone_3d*>& t_VoileSk::RecurseRealStringVizadPaths(t_arbre_zones& p_zone) {
  return zone_fibres::RecurseRealStringVizadPaths(p_zone);
}

const std::vector<t_ScriptStringSail*>& t_VoileSk::RecurseRealStringVizadRefScript(t_arbre_zones& p_zone) {
  return zone_fibres::RecurseRealStringVizadRefScript(p_zone);
}

// Needs the cutting plan to exist, yet prefers the batten plan's outline when there is one. The
// result is null if the chosen plan has no zone tree.
t_plan_zone* t_VoileSk::PlanDeReferenceDecoupe() const {
  if (!PlanDeCoupe()) return nullptr;
  const t_plan_de_coupe* plan = PlanDeLattes() ? PlanDeLattes() : PlanDeCoupe();
  return plan->f_arbre_zones ? plan->f_arbre_zones->contour() : nullptr;
}

// Builds the panel surface on demand, as a copy of the mould projected onto the cutting plan's
// panel mesh if that mesh exists. Once built it is reused as it is, until LibererSurfacePanneaux()
// lowers the flag. Without a Coons mould nothing is built and the stored pointer is returned,
// which may be null.
t_surface_trimora* t_VoileSk::surfacePanneaux() {
  if (!f_SurfacePanneaux_ok && f_type_surface == SURFACE_COONS && f_SurfaceMoule) {
    auto panneaux = std::make_unique<t_surface_coons>();
    panneaux->transfererFrom(*f_SurfaceMoule);
    panneaux->toutInvalider();
    if (f_PlanDeCoupe && f_PlanDeCoupe->f_maillage_panneaux) panneaux->projeterMesh(*f_PlanDeCoupe->f_maillage_panneaux);
    f_SurfacePanneaux = std::move(panneaux);
    f_SurfacePanneaux_ok = true;
  }
  return f_SurfacePanneaux.get();
}

// Adds the rebuilds of moulds already replaced to those of the current one: replaced moulds with 3
// and 2 and a current one with 1 give 6. The total therefore does not drop when a mould is
// exchanged.
int64_t t_VoileSk::NbConstructionsMoule() const {
  return f_constructionsMoulesRemplaces + (f_SurfaceMoule ? f_SurfaceMoule->f_nbReconstructions : 0);
}

void t_VoileSk::LibererSurfacePanneaux() {
  // Seam polylines keep pointers into the surfaces' search meshes.
  InvaliderCouturesSurfacesVoile(*this);
  f_SurfacePanneaux.reset();
  // Lowered with the surface, so the next surfacePanneaux() call can build a new one.
  f_SurfacePanneaux_ok = false;
}

// Replaces the definition and the mould with new ones made from the skeleton, carrying over the
// display settings. The panel surface is only freed here and comes back on demand.
void t_VoileSk::ReconstruireSurfaces() {
  f_LongueurRefVoileOk = false;
  // Must be read before the old mould is freed below.
  const ReglagesMoule reglages = reglagesDe(f_SurfaceMoule.get());
  // Its rebuild count is saved before the mould disappears, otherwise NbConstructionsMoule() would
  // go backwards.
  if (f_SurfaceMoule) f_constructionsMoulesRemplaces += f_SurfaceMoule->f_nbReconstructions;
  // The old mould points at the old definition: both go together.
  f_SurfaceMoule.reset();
  f_defSurf.reset();
  LibererSurfacePanneaux();
  f_type_surface = SURFACE_COONS;
  // Without a skeleton the sail is left with no mould. The settings just read are lost too, so a
  // later rebuild starts from the initial ones.
  if (!f_skeleton) return;

  std::unique_ptr<t_definition_surface_coons> definition = ConstruireDefinitionSurfaceCoons(*f_skeleton);
  definition->Setparent(this);
  auto moule = std::make_unique<t_surface_coons>();
  // The mould keeps a plain pointer to the definition, so f_defSurf must live at least as long as
  // the mould. Moving the unique_ptr below does not change the address.
  moule->SetDefinition_surface(definition.get());
  moule->Setparent(this);
  f_defSurf = std::move(definition);

  appliquerReglages(reglages, *moule);
  copierSiDifferent(f_skeleton->HeadPennantLength(), moule->f_headPennantLength);
  copierSiDifferent(f_skeleton->RecouvrementMaillageBordure(), moule->f_recouvrementMaillageBordure);
  copierSiDifferent(f_skeleton->RecouvrementMaillageTetiere(), moule->f_recouvrementMaillageTetiere);
  copierSiDifferent(f_skeleton->RecouvrementMaillageGuindant(), moule->f_recouvrementMaillageGuindant);
  // Comes after the settings and the skeleton's lengths, so whatever is computed next uses the
  // final values.
  moule->toutInvalider();
  // Stored last, once configured, so f_SurfaceMoule stays null if a step above throws.
  f_SurfaceMoule = std::move(moule);
}
