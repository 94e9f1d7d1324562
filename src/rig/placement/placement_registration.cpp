#include "rig/placement/placement_registration.h"

#include <memory>

#include "rig/placement/support_triangu.h"
#include "rig/placement/tri_cordes.h"
#include "rig/placement/tri_genois3.h"
#include "rig/placement/tri_genois4.h"
#include "rig/placement/tri_gv3.h"
#include "rig/placement/tri_windsurf.h"
#include "scene/element_factory.h"

void RegisterPlacementElementClasses(ElementFactory& p_factory) {
  p_factory.RegisterElement(TRICORDES, ElementCreatorOf<t_tri_Cordes>());
  p_factory.RegisterParamBlock(TRICORDES, [] { return std::make_unique<t_ptri_cordes>(); });
  p_factory.RegisterBuilder(TRICORDES, DesBuilderOf<t_tri_Cordes, t_ptri_cordes>());
  p_factory.RegisterElement(SUPPORTTRIANGU, ElementCreatorOf<t_SupportTriangu>());
  p_factory.RegisterParamBlock(SUPPORTTRIANGU, [] { return std::make_unique<t_pSupportTriangu>(); });
  p_factory.RegisterBuilder(SUPPORTTRIANGU, DesBuilderOf<t_SupportTriangu, t_pSupportTriangu>());
  p_factory.RegisterElement(TRIGE3, ElementCreatorOf<t_tri_genois3>());
  p_factory.RegisterParamBlock(TRIGE3, [] { return std::make_unique<t_ptri_genois3>(); });
  p_factory.RegisterBuilder(TRIGE3, DesBuilderOf<t_tri_genois3, t_ptri_genois3>());
  p_factory.RegisterElement(TRIGE4, ElementCreatorOf<t_tri_genois4>());
  p_factory.RegisterParamBlock(TRIGE4, [] { return std::make_unique<t_ptri_genois4>(); });
  p_factory.RegisterBuilder(TRIGE4, DesBuilderOf<t_tri_genois4, t_ptri_genois4>());
  p_factory.RegisterElement(TRIGV3, ElementCreatorOf<t_tri_gv3>());
  p_factory.RegisterParamBlock(TRIGV3, [] { return std::make_unique<t_ptri_gV3>(); });
  p_factory.RegisterBuilder(TRIGV3, DesBuilderOf<t_tri_gv3, t_ptri_gV3>());
  p_factory.RegisterElement(TRIWINDSURF, ElementCreatorOf<t_tri_windsurf>());
  p_factory.RegisterParamBlock(TRIWINDSURF, [] { return std::make_unique<t_ptri_windsurf>(); });
  p_factory.RegisterBuilder(TRIWINDSURF, DesBuilderOf<t_tri_windsurf, t_ptri_windsurf>());
}
