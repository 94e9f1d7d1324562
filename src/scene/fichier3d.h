#pragma once
// An outside file element: a mesh kept in two text files beside the rig description,
// "<folder>/<name>.3DP" (one node per line: x y z) and "<folder>/<name>.3DM" (one mesh
// line per line: node numbers from 1). The element stores the folder; the name is its
// parameter name without extension.

#include <memory>
#include <string>
#include <vector>

#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

// The folder of the two files in chemin.
class t_pFichier : public scene_detail::t_blocCopiable<t_pFichier, scene_detail::t_pEltChemin> {
public:
  using t_blocCopiable::t_blocCopiable;
};

class t_fichier : public scene_detail::t_elementABloc<t_fichier, t_3dFilaire, t_pFichier> {
public:
  t_fichier();
  explicit t_fichier(std::unique_ptr<t_pFichier> p_bloc);
  ~t_fichier() override;

  const t_pFichier& pFichier() const { return *f_pFichier; }
  t_pFichier& pFichier() { return *f_pFichier; }

  // Nodes from the node file, mesh lines from the mesh-line file, each file found in the
  // stored folder ignoring case; a missing file is skipped. Node numbers outside the
  // nodes read are dropped. No facet, no normal.
  void ConstruireMaillage() override;

private:
  void InitCommune();
  // The folder, then the colour, position and code lines; both DES forms write them.
  void LignesDES(TStringList& p_liste) const;

  std::unique_ptr<t_pFichier> f_pFichier;

public:
  static constexpr auto kBloc = &t_fichier::f_pFichier;
  static constexpr auto kInitialiser = &t_fichier::InitCommune;
  static constexpr auto kLignesDES = &t_fichier::LignesDES;
  static constexpr auto kLignesFichierDES = &t_fichier::LignesDES;
  static constexpr const char* kMotCleDES = "FICHIER";
};
