// The sail element: creation, kind and skeleton ownership.

#include "sail/element/ke_voileSk.h"

#include <cmath>

#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/definition_coons.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "sail/zones/ke_zones_groupTissu.h"

t_VoileSk::t_VoileSk()
    : f_ProprietesVoile(std::make_unique<t_proprietesVoile>()),
      f_ListeGroupeLaize(std::make_unique<t_liste_GroupeLaize>()),
      f_listeGroupeTissu(std::make_unique<t_listeGroupTissu>()) {
  t_VoileSk::InitDefaults();
}

t_VoileSk::~t_VoileSk() = default;

void t_VoileSk::InitDefaults() {
  t_ElementRig::InitDefaults();
  f_genreElt = VOILE;
  f_genre = "VOILE";
}

void t_VoileSk::Setskeleton(std::unique_ptr<t_skeleton> p_skeleton) {
  if (p_skeleton.get() == f_skeleton.get()) {
    (void)p_skeleton.release();
    return;
  }
  f_skeleton = std::move(p_skeleton);
}

void t_VoileSk::SetTextureProp(const t_projectionTexture& p_Texture) {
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
  if (std::fabs(p_source - pv_cible) > kEcartReglageMaillage) pv_cible = p_source;
}

// The display and weighting settings a rebuilt mould takes over from the old one.
struct ReglagesMoule {
  bool ancienne = false;
  t_liste_reels* repartition = nullptr;
  float factAmpl = 1;
  bool volume = true;
  int32_t surfaceMode = -1;
  int32_t modeCouleur = -1;
  int32_t modePonderation = 1;
  float scaleGauss = 1, offsetGauss = 0, minGauss = 0, maxGauss = 0.005f;
  bool lisseGauss = true;
  float amplitudePrincipales = 1;
};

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
  S.f_maillageVerticales_is_Ok = false;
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

t_surface_trimora* t_VoileSk::GetSurfaceSuivantType(int32_t p_TypeSurface) const {
  return p_TypeSurface == 1 ? surfacePanneaux() : surfaceMoule();
}

void t_VoileSk::LibererSurfacePanneaux() {
  f_SurfacePanneaux.reset();
  f_SurfacePanneaux_ok = false;
}

void t_VoileSk::ReconstruireSurfaces() {
  f_LongueurRefVoileOk = false;
  const ReglagesMoule reglages = reglagesDe(f_SurfaceMoule.get());
  // The old mould points at the old definition: both go together.
  f_SurfaceMoule.reset();
  f_defSurf.reset();
  LibererSurfacePanneaux();
  f_type_surface = SURFACE_COONS;
  if (!f_skeleton) return;

  std::unique_ptr<t_definition_surface_coons> definition = ConstruireDefinitionSurfaceCoons(*f_skeleton);
  definition->Setparent(this);
  auto moule = std::make_unique<t_surface_coons>();
  moule->SetDefinition_surface(definition.get());
  moule->Setparent(this);
  f_defSurf = std::move(definition);

  appliquerReglages(reglages, *moule);
  copierSiDifferent(f_skeleton->HeadPennantLength(), moule->f_headPennantLength);
  copierSiDifferent(f_skeleton->RecouvrementMaillageBordure(), moule->f_recouvrementMaillageBordure);
  copierSiDifferent(f_skeleton->RecouvrementMaillageTetiere(), moule->f_recouvrementMaillageTetiere);
  copierSiDifferent(f_skeleton->RecouvrementMaillageGuindant(), moule->f_recouvrementMaillageGuindant);
  moule->toutInvalider();
  f_SurfaceMoule = std::move(moule);
}
