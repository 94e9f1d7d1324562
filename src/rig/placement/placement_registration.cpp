#include "rig/placement/placement_registration.h"

#include <memory>

#include "rig/placement/support_triangu.h"
#include "rig/placement/tri_cordes.h"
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
  p_factory.RegisterElement(TRIGV3, ElementCreatorOf<t_tri_gv3>());
  p_factory.RegisterParamBlock(TRIGV3, [] { return std::make_unique<t_ptri_gV3>(); });
  p_factory.RegisterBuilder(TRIGV3, DesBuilderOf<t_tri_gv3, t_ptri_gV3>());
  p_factory.RegisterElement(TRIWINDSURF, ElementCreatorOf<t_tri_windsurf>());
  p_factory.RegisterParamBlock(TRIWINDSURF, [] { return std::make_unique<t_ptri_windsurf>(); });
  p_factory.RegisterBuilder(TRIWINDSURF, DesBuilderOf<t_tri_windsurf, t_ptri_windsurf>());
}
