#include "rig/rig_registration.h"

#include <memory>

#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/element_factory.h"

void RegisterRigElementClasses(ElementFactory& p_factory) {
  p_factory.RegisterParamBlock(MAT, [] { return std::make_unique<t_pMat>(); });
  p_factory.RegisterElement(MAT, ElementCreatorOf<t_Mat>());
  p_factory.RegisterBuilder(MAT, DesBuilderOf<t_Mat, t_pMat>());
  p_factory.RegisterParamBlock(BDF, [] { return std::make_unique<t_pBdf>(); });
  p_factory.RegisterElement(BDF, ElementCreatorOf<t_Bdf>());
  p_factory.RegisterBuilder(BDF, DesBuilderOf<t_Bdf, t_pBdf>());
}
