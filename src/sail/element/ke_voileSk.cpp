// The sail element: creation, kind and skeleton ownership.

#include "sail/element/ke_voileSk.h"

#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/shape/ke_skeleton.h"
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
