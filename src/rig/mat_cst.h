#pragma once
// The structural export of a mast: the stations along the tube, the geometry at every
// station in the model's frame, and the working data the object-building steps share
// (points and anchorage here; beams, track, fluid mesh and bend points elsewhere).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "scene/element3d.h"
#include "scene/structure_hooks.h"
#include "structural_model/section_properties.h"

class t_Mat;
class t_pMat;
class t_CST_PT;
class t_CST_PTS;
class t_CST_LSQ;
class t_CST_listeObject;
class t_CST_SCM;
class t_CST_PRL;
class t_CST_PhysicalBeam;

// A station: a height along the tube (as the tube-section heights) and whether the
// merging step must keep it.
struct t_StationMat {
  float hauteur = 0;
  bool forcee = false;
};

// Named points that force a station: "s1" … "s9", or a name whose first "+" ends it.
bool NomPointForceStationMat(const std::string& p_nom);
// Removes stations closer than the tolerance, keeping the forced ones.
void FusionnerStationsMat(std::vector<t_StationMat>& pv_stations);
// Splits every interval longer than the range / p_sousElements (≤ 0 counts as 1).
void SubdiviserStationsMat(std::vector<t_StationMat>& pv_stations, int32_t p_sousElements);
// The tube-section interval of a height: the first holding it, else the last; an
// interval of zero length is never chosen. -1 with fewer than two sections.
int32_t IntervalleSectionsMat(const t_liste_vect3& p_sections, float p_h, bool p_sectionConstante);
// Front and aft outline indices by discretisation method.
void IndicesFacesMat(int32_t p_methode, int32_t p_C, int32_t& pv_F, int32_t& pv_A);
// The outline indices from F to the target, in the outline's sense, the target last.
std::vector<int32_t> IndicesDemiSectionMat(int32_t p_F, int32_t p_T, int32_t p_C, bool p_trigo);

// Working data of one export of a mast. The tube points are referenced, never owned.
struct t_ExportCSTMat {
  t_Mat* mat = nullptr;
  t_pMat* bloc = nullptr;
  t_SuiviModelFile* model = nullptr;
  t_CST_listeObject* liste = nullptr;
  t_modelType type = MT_SINVEL;
  std::string ident;
  t_mat44 M{};                  // element frame to model frame
  bool positionnementGlobal = false;
  int32_t iSailSystem = -1;
  int32_t C = 0, F = 0, A = 0, G = -1;  // outline point count, front, aft, custom

  std::vector<t_StationMat> stations;
  float hauteurAncrage = 0;
  int32_t a = 0;  // anchorage station

  // Per station, model frame once carried.
  t_polygone_3d ligneReference, fibreNeutre, faceAvant, faceArriere, generatriceCustom;
  t_liste_vect3 X, Y, Z;
  t_liste_polygone_2d contours;  // relative to the neutral fibre
  t_listeSectionProperties proprietes;
  t_liste_vect2 demiTailles;
  t_liste_polygone_3d demiSections;

  // Entry 2i: position point of station i; 2i + 1: its rotation point.
  ElementRefs pointsTube;
  t_CST_PT* ptReference = nullptr;
  float ESmax = 0;
  t_element3D* ptAttache = nullptr;   // rigid Qel mast
  t_CST_LSQ* blocageRotation = nullptr;
  ElementRefs ancragesInduitsQel;     // the points made by the Qel call
  float masse = 0;
  t_vect3 centreMasse{0, 0, 0};
  bool sectionRaide = false;
  // Beams: the sections used in order (reused ones again), the beams, the EF beam.
  std::vector<t_CST_SCM*> sections;
  std::vector<t_CST_PRL*> poutres;
  t_CST_PhysicalBeam* poutrePhysique = nullptr;
  ElementRefs pointsAero;  // station s, point i at s × r + i

  int32_t n() const { return int32_t(stations.size()); }
  t_vect3 P(int32_t i) const { return fibreNeutre.get_element(i); }
  t_vect3 VersModelePoint(const t_vect3& p) const;
  t_vect3 VersModeleDirection(const t_vect3& p) const;
};

// Steps before the objects: stations, geometry in the model frame, kept polylines.
// The mast has at least two tube sections and its bend curve.
void PreparerExportCSTMat(t_Mat& p_mat, t_SuiviModelFile& p_SuiviModel, const t_mat44& p_repere,
                          t_ExportCSTMat& pv_e);

// Points, anchorage, links and rotation blocking of the tube.
void AjouterAncrageTubeCST(t_ExportCSTMat& p_e);
// The points of the mast's induced anchorages; p_resultat is a solved model or none.
void AjouterAncragesInduitsTubeCST(t_ExportCSTMat& p_e, t_CST_listeObject* p_resultat,
                                   ElementRefs* pv_collectes);
void AjouterRigidBodyTubeQel(t_ExportCSTMat& p_e);
// The beams, releases, track, fluid mesh, bend points and mass of the tube.
void AjouterPoutresTubeCST(t_ExportCSTMat& p_e);
void CalculerMasseTubeCST(t_ExportCSTMat& p_e);
void AjouterRelachementsPoutresQel(t_ExportCSTMat& p_e);
void AjouterRailTubeCST(t_ExportCSTMat& p_e);
void AjouterMaillageFluideTubeCST(t_ExportCSTMat& p_e);
void AjouterPointsMesureCintreCST(t_ExportCSTMat& p_e);

// Sets the structural model's mast-frame lookup to the rig's mast frames.
void EnregistrerRechercheRepereMatCST();
