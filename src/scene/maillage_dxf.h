#pragma once
// The DXF mesh: the 3D polylines and faces of an outside DXF file shown in the scene.
// Only the file's folder is stored; the file is named after the element and read again
// at every rebuild, so that the scene follows the file.

#include <memory>
#include <string>

#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

// The folder of the file in chemin.
class t_pDXFMesh : public scene_detail::t_blocCopiable<t_pDXFMesh, scene_detail::t_pEltChemin> {
public:
  using t_blocCopiable::t_blocCopiable;
};

class t_DXFMesh : public scene_detail::t_elementABloc<t_DXFMesh, t_3dFilaire, t_pDXFMesh> {
public:
  // Points a polyline gives its mesh line at most.
  static constexpr int32_t kMaxPointsMaille = 50000;

  t_DXFMesh();
  explicit t_DXFMesh(std::unique_ptr<t_pDXFMesh> p_pDXFMesh);
  ~t_DXFMesh() override;

  const t_pDXFMesh& pDXFMesh() const { return *f_pDXFMesh; }
  t_pDXFMesh& pDXFMesh() { return *f_pDXFMesh; }
  // "<chemin>/<name without extension>.dxf".
  std::string CheminFichierDXF() const;

  // Nodes for every polyline vertex, a mesh line for each polyline that is not a polygon
  // mesh, two triangles per face in the face's colour. A missing file gives no geometry
  // and keeps chemin; it is reported once, until the file is found again.
  void ConstruireMaillage() override;

private:
  void InitCommune();
  // The folder, colour, placement, code, job and distortion lines.
  void LignesDES(TStringList& p_liste) const;

  std::unique_ptr<t_pDXFMesh> f_pDXFMesh;
  bool f_absenceSignalee = false;

public:
  static constexpr auto kBloc = &t_DXFMesh::f_pDXFMesh;
  static constexpr auto kInitialiser = &t_DXFMesh::InitCommune;
  static constexpr auto kLignesDES = &t_DXFMesh::LignesDES;
};
