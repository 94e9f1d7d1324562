#include "rig/rig_registration.h"

#include <memory>

#include "rig/coque.h"
#include "rig/coque_params.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/element_factory.h"

void RegisterRigElementClasses(ElementFactory& p_factory) {
  p_factory.RegisterParamBlock(MAT, [] { return std::make_unique<t_pMat>(); });
  p_factory.RegisterElement(MAT, ElementCreatorOf<t_Mat>());
  p_factory.RegisterBuilder(MAT, DesBuilderOf<t_Mat, t_pMat>());
  p_factory.RegisterParamBlock(COQUE, [] { return std::make_unique<t_pCoque>(); });
  p_factory.RegisterElement(COQUE, ElementCreatorOf<t_Coque>());
  p_factory.RegisterBuilder(COQUE, DesBuilderOf<t_Coque, t_pCoque>());
}
