/*
 * Fills the element factory with the element classes of the sail geometries and of their support.
 * Each registration pairs an element class with its parameter block class under one kind value,
 * through a single helper. The attachment geometry also gets a step for after the build, because
 * its corners come from other elements of the scene.
 */
#include "sail_placement/placement_registration.h"

#include <memory>

#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_ancrages.h"
#include "sail_placement/tri_asy2.h"
#include "sail_placement/tri_cordes_asy.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/tri_genois3.h"
#include "sail_placement/tri_genois4.h"
#include "sail_placement/tri_genois5.h"
#include "sail_placement/tri_genois6.h"
#include "sail_placement/tri_gv3.h"
#include "sail_placement/tri_gv4.h"
#include "sail_placement/tri_windsurf.h"
#include "scene/element_factory.h"

namespace {

template <typename Element, typename Bloc>
void EnregistrerGeometrieVoile(ElementFactory& p_factory, t_genreElt p_kind) {
  RegisterKindWithBlock<Element, Bloc>(p_factory, p_kind);
}

}  // namespace

// The pairing of element, block and kind is made by hand in these calls, so a new geometry needs
// its own line.
void RegisterPlacementElementClasses(ElementFactory& p_factory) {
  EnregistrerGeometrieVoile<t_tri_Cordes, t_ptri_cordes>(p_factory, TRICORDES);
  EnregistrerGeometrieVoile<t_SupportTriangu, t_pSupportTriangu>(p_factory, SUPPORTTRIANGU);
  EnregistrerGeometrieVoile<t_tri_genois3, t_ptri_genois3>(p_factory, TRIGE3);
  EnregistrerGeometrieVoile<t_tri_genois4, t_ptri_genois4>(p_factory, TRIGE4);
  EnregistrerGeometrieVoile<t_tri_genois5, t_ptri_genois5>(p_factory, TRIGE5);
  EnregistrerGeometrieVoile<t_tri_genois6, t_ptri_genois6>(p_factory, TRIGE6);
  EnregistrerGeometrieVoile<t_tri_gv3, t_ptri_gV3>(p_factory, TRIGV3);
  EnregistrerGeometrieVoile<t_tri_gv4, t_ptri_gV4>(p_factory, TRIGV4);
  EnregistrerGeometrieVoile<t_tri_windsurf, t_ptri_windsurf>(p_factory, TRIWINDSURF);
  EnregistrerGeometrieVoile<t_tri_ancrages, t_ptri_ancrages>(p_factory, TRIANCRAGES);
  EnregistrerGeometrieVoile<t_tri_CordesAsy, t_ptri_cordesAsy>(p_factory, TRICORDESASY);
  EnregistrerGeometrieVoile<t_tri_Asy2, t_ptri_Asy2>(p_factory, TRIASY2);
  // The function casts to t_tri_ancrages and does nothing for another class, so this kind must
  // stay the one registered above for that class.
  p_factory.RegisterPostBuild(TRIANCRAGES, &CalculerTriAncragesApresConstruction);
}
