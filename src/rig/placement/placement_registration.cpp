/*
 * Teaches the element factory five placement kinds, so that each can be created, given its
 * parameter block and built from DES text by its kind code. Each kind takes an element creator, a
 * block creator and a builder, and one adds a step after the build.
 */
#include "rig/placement/placement_registration.h"

#include <memory>

#include "rig/placement/support_triangu.h"
#include "rig/placement/tri_ancrages.h"
#include "rig/placement/tri_asy2.h"
#include "rig/placement/tri_cordes_asy.h"
#include "rig/placement/tri_cordes.h"
#include "scene/element_factory.h"

void RegisterPlacementElementClasses(ElementFactory& p_factory) {
  p_factory.RegisterElement(TRICORDES, ElementCreatorOf<t_tri_Cordes>());
  // Each call makes a new block, so elements do not share parameters. The block type here must be
  // the one named in the builder of the same kind.
  p_factory.RegisterParamBlock(TRICORDES, [] { return std::make_unique<t_ptri_cordes>(); });
  p_factory.RegisterBuilder(TRICORDES, DesBuilderOf<t_tri_Cordes, t_ptri_cordes>());
  p_factory.RegisterElement(SUPPORTTRIANGU, ElementCreatorOf<t_SupportTriangu>());
  p_factory.RegisterParamBlock(SUPPORTTRIANGU, [] { return std::make_unique<t_pSupportTriangu>(); });
  p_factory.RegisterBuilder(SUPPORTTRIANGU, DesBuilderOf<t_SupportTriangu, t_pSupportTriangu>());
  p_factory.RegisterElement(TRIANCRAGES, ElementCreatorOf<t_tri_ancrages>());
  p_factory.RegisterParamBlock(TRIANCRAGES, [] { return std::make_unique<t_ptri_ancrages>(); });
  p_factory.RegisterBuilder(TRIANCRAGES, DesBuilderOf<t_tri_ancrages, t_ptri_ancrages>());
  // The only kind here with a post-build step, registered under the same code as its builder.
  p_factory.RegisterPostBuild(TRIANCRAGES, &CalculerTriAncragesApresConstruction);
  p_factory.RegisterElement(TRICORDESASY, ElementCreatorOf<t_tri_CordesAsy>());
  p_factory.RegisterParamBlock(TRICORDESASY, [] { return std::make_unique<t_ptri_cordesAsy>(); });
  p_factory.RegisterBuilder(TRICORDESASY, DesBuilderOf<t_tri_CordesAsy, t_ptri_cordesAsy>());
  p_factory.RegisterElement(TRIASY2, ElementCreatorOf<t_tri_Asy2>());
  p_factory.RegisterParamBlock(TRIASY2, [] { return std::make_unique<t_ptri_Asy2>(); });
  p_factory.RegisterBuilder(TRIASY2, DesBuilderOf<t_tri_Asy2, t_ptri_Asy2>());
}
