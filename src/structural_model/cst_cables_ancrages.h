#pragma once
// What an anchorage and a cable add to a structural model: the anchorage's node (free,
// fixed, or following the mast frame it sits in) and the cable's nodes, cable type,
// cable, sub-element nodes, windage, links and track line. The scene reaches these
// through the exporters RegisterCSTCablesAncrages gives it.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/element3d.h"

class t_Ancrage;
class t_Cable;
class t_CST_listeObject;
class t_CST_PT;
class t_CST_SFT;
class t_CST_TFL;
class t_SuiviModelFile;
struct t_ArgsExportCST;

// A damaged sub-element count must not fill memory: a cable split into more points is
// not exported.
inline constexpr int32_t kMaxPointsCableCST = 100000;

// Gives the scene the exporters of anchorages and cables.
void RegisterCSTCablesAncrages();

bool ExporterAncrageCST(t_Ancrage& p_ancrage, const t_ArgsExportCST& p_args);
bool ExporterCableCST(t_Cable& p_cable, const t_ArgsExportCST& p_args);

// The point index an anchorage identifier carries: in the Qel model outside any sail
// system, the integer after the first ":"; -1 otherwise or when there is none.
int32_t IndicePointDepuisIdentificateur(const std::string& p_identificateur,
                                        t_modelType p_modelType, int32_t p_iSailSystem);

// What the node builders of one cable read.
struct t_CableCST {
  t_Cable* cable = nullptr;
  t_SuiviModelFile* model = nullptr;
  t_mat44 placement{};      // scene coordinates of the cable's points to the model's
  int32_t iSailSystem = -1;
  int32_t nbPoints = 0;     // of the cable's polyline
};

// The node a cable point hangs on: the point or dependent point named after the
// reference element and internal name, searched from the top of the model; else a new
// fixed point at p_point with its free rotation point, added to p_liste.
t_CST_PT* PointCSTExtremiteCable(const t_CableCST& p_c, t_CST_listeObject* p_liste,
                                 const std::string& p_refElement, const std::string& p_nomInterne,
                                 const t_vect3& p_point);

// The sub-element nodes of segment p_j (1-based) from p_X to p_Y, which ends at the
// distance p_e and starts at p_b along a cable of length p_L; the segment's share of
// the cable object (a new one in p_liste when pv_cable is none). p_X or p_Y may be
// missing: it counts as the origin and its place stays empty.
void AjouterSousElementsCableQel(const t_CableCST& p_c, t_CST_listeObject* p_liste,
                                 t_CST_PT* p_X, t_CST_PT* p_Y, t_CST_SFT*& pv_cable, int32_t p_j,
                                 ElementRefs& pv_points, t_CST_TFL* p_type, float p_L, float p_e,
                                 float p_b);

// The sub-element count of a segment from A to B (positions ending at p_e and starting
// at p_b along the cable of length p_L), A and B moved into the kept range; 0 when the
// segment lies outside it or the count cannot be made.
int64_t NombreSousElementsSegmentQel(int32_t p_nbSousElements, float p_margeDebut,
                                     float p_margeFin, float p_L, float p_e, float p_b,
                                     t_vect3& pv_A, t_vect3& pv_B);
