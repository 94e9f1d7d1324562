/*
 * Ties each rig kind to its element class and its parameter block class inside the factory it is
 * given. A single function makes all the registrations, one call per kind, and two kinds also
 * declare a path field taken from their block. One further call in the middle takes no factory and
 * sets up the structural search for the mast frame.
 */
#include "rig/rig_registration.h"

#include <memory>

#include "rig/aile.h"
#include "rig/aile_params.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/capteur_vent.h"
#include "rig/coque_adv.h"
#include "rig/coque.h"
#include "rig/coque_params.h"
#include "rig/dhow_rig.h"
#include "rig/generat.h"
#include "rig/glissement.h"
#include "rig/ligne_contact.h"
#include "rig/mat.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "rig/rail.h"
#include "rig/rail_custom.h"
#include "rig/repere_mat.h"
#include "rig/rig_conteneur.h"
#include "rig/rig_configurateur.h"
#include "rig/script_maj_rig.h"
#include "scene/element_factory.h"

// A new rig kind needs its line here, with the element class first and that element's own block
// second.
void RegisterRigElementClasses(ElementFactory& p_factory) {
  RegisterKindWithBlock<t_Mat, t_pMat>(p_factory, MAT);
  RegisterKindWithBlock<t_repere_mat, t_pRepere_Mat>(p_factory, REPEREMAT);
  RegisterKindWithBlock<t_RailCustom, t_pRailCustom>(p_factory, RAILCUSTOM);
  RegisterKindWithBlock<t_Bdf, t_pBdf>(p_factory, BDF);
  RegisterKindWithBlock<t_Coque, t_pCoque>(p_factory, COQUE);
  RegisterKindWithBlock<t_Wing, t_pWing>(p_factory, WING);
  // The path field is registered under the same kind constant and taken from the same block class
  // as the line above, so the two lines must stay in step.
  p_factory.RegisterPathField(WING, DesPathFieldOf<t_pWing>());
  EnregistrerRechercheRepereMatCST();
  RegisterKindWithBlock<t_Rail, t_pRail>(p_factory, RAIL);
  RegisterKindWithBlock<t_Glissement, t_pGlissement>(p_factory, GLISSEMENT);
  // Advanced hull
  RegisterKindWithBlock<t_CoqueAdv, t_pCoqueAdv>(p_factory, COQUEADV);
  // Rig container and generated element
  RegisterKindWithBlock<t_Rig, t_pRig>(p_factory, RIG);
  RegisterKindWithBlock<t_Generat, t_pGenerat>(p_factory, GENERAT);
  // The generated element is the other kind with a path field, declared like the wing's.
  p_factory.RegisterPathField(GENERAT, DesPathFieldOf<t_pGenerat>());
  // Update script, wind sensor and contact line
  RegisterKindWithBlock<t_RigUpdateFromPointsScript, t_pRigUpdateFromPointsScript>(
      p_factory, RIGUPDATEFROMPOINTSSCRIPT);
  RegisterKindWithBlock<t_WindSensor, t_pWindSensor>(p_factory, WINDSENSOR);
  RegisterKindWithBlock<t_ElemQelContactLineToPolyline, t_pElemQelContactLineToPolyline>(
      p_factory, ELEMQELCONTACTLINETOPOLYLINE);
  // Dhow rig (also the "{DHOWRIG" group) and rig configurator
  RegisterKindWithBlock<t_DhowRig, t_pDhowRig>(p_factory, DHOWRIG);
  RegisterKindWithBlock<t_RigConfigurator, t_pRigConfigurator>(p_factory, RIGCONFIGURATOR);
}
