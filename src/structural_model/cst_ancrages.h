#pragma once
// The anchorages of rig elements in a structural model: the point an anchorage hangs
// on, the induced anchorage read back from a solved model, and the Qel model's
// rotation blockings, rigid bodies and local frames.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/element3d.h"
#include "scene/structure_hooks.h"

class t_CST_listeObject;
class t_CST_PT;
class t_CST_PTD;
class t_CST_QelRigidBody;
class t_SuiviModelFile;
class t_liste_PointsAndQuats;
class t_liste_polygone_3d;
class t_polygone_3d;
class t_liste_vect3;

// What the anchorage lookup reads of the nearest mast frame above an element.
struct t_RepereMatCST {
  std::string identificateur;
  std::string f_RefPt1;
  std::string f_RefInternePt1;
  int32_t f_StructureRotationMode = 0;
};

// The rig, which lives above this library, registers its mast-frame lookup at start-up.
using MastFrameLookup = std::function<std::optional<t_RepereMatCST>(t_element3D*)>;
void SetMastFrameLookup(MastFrameLookup p_lookup);
// None when nothing is registered or the element has no mast frame above it.
std::optional<t_RepereMatCST> TrouverRepereMatCST(t_element3D* p_element);

// The model point an anchorage hangs on; none when not found.
t_CST_PT* RechercherPtCSTAncrage(t_SuiviModelFile* p_model, t_element3D* p_element,
                                 const std::string& p_refPt, const std::string& p_refInternePt);

// The position and matrix of the induced anchorage p_nomAncrage of p_element, read from
// the deformed-rig model p_listeObj (and its solved points and rotations when given).
// S is the anchorage's own rotation, G the model's placement. False when not found.
bool AjouterAncrageInduitDepuisPtCST(const std::string& p_identElement,
                                     const std::string& p_nomAncrage, t_modelType p_modelType,
                                     t_element3D* p_listeObj,
                                     const t_liste_PointsAndQuats* p_pointsEtQuats,
                                     const t_mat44& p_S, const t_mat44& p_G,
                                     bool p_positionnementGlobal, t_element3D* p_scene,
                                     t_element3D* p_element, const std::string& p_nomClasse,
                                     t_vect3& pv_position, t_mat44& pv_matrice);

// Gives the point a new Qel rotation blocking, or none, by its kind and freedom.
void SetBlocageRotPointQel(t_element3D* p_point, const t_vect3& p_axeX, const t_vect3& p_axeY,
                           const t_vect3& p_axeZ, bool p_blocageX, bool p_blocageY,
                           bool p_blocageZ);

// Adds a Qel rigid body to p_liste and returns it. Release codes: 1 XYZ, 2 YZ, 3 Z, 4 Y,
// 5 X, 6 XZ, 7 XY, any other none. An extra PTD whose lienP is not in the body is
// reported and skipped.
t_CST_QelRigidBody* AjouterRigidBodyQel(t_CST_listeObject* p_liste, t_element3D* p_PTSConnectedTo,
                                        t_element3D* p_premierPoint,
                                        const ElementRefs& p_listePoints,
                                        const ElementRefs* p_listeExtra,
                                        const std::string& p_nom,
                                        const t_liste_polygone_3d* p_polysGeneratrices,
                                        float p_masseKg, const t_vect3& p_centreGravite,
                                        const t_vect3& p_axeX, const t_vect3& p_axeY,
                                        const t_vect3& p_axeZ, int32_t p_codeRelease);

// The local frame at the polyline vertex nearest to the point: X the tangent there,
// Z = X × the vertex's vector, Y = Z × X. The second polyline and list are not used.
void CalculerRepereLocalPtCSTSurPolyligne(const t_element3D* p_point, const t_polygone_3d& p_poly,
                                          const t_liste_vect3& p_vecteurs,
                                          const t_polygone_3d* p_poly2,
                                          const t_liste_vect3* p_vecteurs2, t_vect3& pv_X,
                                          t_vect3& pv_Y, t_vect3& pv_Z);
