#include "rig/rig_registration.h"

#include <memory>

#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/rail_custom.h"
#include "rig/repere_mat.h"
#include "scene/element_factory.h"

void RegisterRigElementClasses(ElementFactory& p_factory) {
  p_factory.RegisterParamBlock(MAT, [] { return std::make_unique<t_pMat>(); });
  p_factory.RegisterElement(MAT, ElementCreatorOf<t_Mat>());
  p_factory.RegisterBuilder(MAT, DesBuilderOf<t_Mat, t_pMat>());
  p_factory.RegisterParamBlock(REPEREMAT, [] { return std::make_unique<t_pRepere_Mat>(); });
  p_factory.RegisterElement(REPEREMAT, ElementCreatorOf<t_repere_mat>());
  p_factory.RegisterBuilder(REPEREMAT, DesBuilderOf<t_repere_mat, t_pRepere_Mat>());
  p_factory.RegisterParamBlock(RAILCUSTOM, [] { return std::make_unique<t_pRailCustom>(); });
  p_factory.RegisterElement(RAILCUSTOM, ElementCreatorOf<t_RailCustom>());
  p_factory.RegisterBuilder(RAILCUSTOM, DesBuilderOf<t_RailCustom, t_pRailCustom>());
}
