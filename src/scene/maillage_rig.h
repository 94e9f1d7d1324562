#pragma once
// The rig mesh: a free-form mesh held entirely in its parameter block (nodes, mesh lines,
// facets, node and facet colours), as structural results and imported meshes are saved.
// Its nodes can be offered as induced anchorages "Node_<index>".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "scene/element_rig.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pMesh : public scene_detail::t_blocCopiable<t_pMesh> {
public:
  bool f_initok = false;  // the counts below are known
  int32_t f_NbNoeuds = 0;
  int32_t f_nbMailles = 0;
  int32_t f_nbFacettes = 0;
  int32_t f_nbCouleursNoeuds = 0;
  int32_t f_nbCouleursFacettes = 0;
  // Rows of each kind already read from DES text.
  int32_t f_NbNoeudsLus = 0;
  int32_t f_NbMaillesLues = 0;
  int32_t f_NbFacetteLues = 0;
  int32_t f_NbCouleursNoeudsLues = 0;
  int32_t f_NbCouleursFacettesLues = 0;
  std::vector<t_vect3> f_pNoeuds;
  t_MatArray_entiers f_pMailles;    // node indices of each mesh line
  t_MatArray_entiers f_pFacettes;   // node indices of each facet
  // 4 bytes of the ambient colour, optionally followed by 4 of the specular colour.
  t_MatArray_entiers f_pCouleursNoeuds;
  t_MatArray_entiers f_pCouleursFacettes;
  std::vector<t_vect3> f_pDisplacements;  // copied only: neither streamed nor written
  bool f_pCreateAttachmentsOnNodes = false;
  bool f_pIncludeInFSIModel = false;

  t_pMesh() = default;
  t_pMesh(const t_pMesh& p_source) = default;
  // The base block, the node count and nodes, the four matrices and the two flags; the
  // counts and read counters follow the data read.
  t_pMesh(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // One call per line: the header "(nodes,lines,facets,nodeColours,facetColours,
  // attachments,fsi)" first, then each line fills the next missing node or row.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
};

class t_Mesh : public scene_detail::t_elementABloc<t_Mesh, t_ElementRig, t_pMesh> {
public:
  // Node indices a mesh line takes at most when the mesh is rebuilt.
  static constexpr int32_t kMaxIndicesMaille = 9999;

  t_Mesh();
  explicit t_Mesh(std::unique_ptr<t_pMesh> p_pMesh);
  ~t_Mesh() override;

  const t_pMesh& pMesh() const { return *f_pMesh; }
  t_pMesh& pMesh() { return *f_pMesh; }

  // Rebuilds nodes, lines, facets (normals smoothed at 25°) and colours from the block.
  void RecalculerMaillage();
  // Copies the element's current mesh and colours into the block, so that it is saved.
  void UpdateNoeudsMaillesFacettesPMesh();

  // The stored nodes and (unless this is the fixed element) the position.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  // The stored nodes component by component; the position stays.
  void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                      bool& pv_res) override;
  // The "Node_<i>" anchorages only: the mesh itself is kept through invalidation.
  void ConstruireMaillage() override;

private:
  void InitCommune();
  // The colour, placement, code and distortion lines, then the description line and the
  // nodes, mesh lines, facets and colours as counted data lines, up to "(end)".
  void LignesDES(TStringList& p_StringList) const;

  std::unique_ptr<t_pMesh> f_pMesh;

public:
  static constexpr auto kBloc = &t_Mesh::f_pMesh;
  static constexpr auto kInitialiser = &t_Mesh::InitCommune;
  static constexpr auto kLignesDES = &t_Mesh::LignesDES;
};
