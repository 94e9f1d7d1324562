/*
 * Manages the life of the result element: default state, taking over a parameter block, and
 * copying. The block is the source; the ranges, cable lists and child meshes are derived from it.
 * ReprendreBloc therefore resets the element, computes the ranges and then builds the meshes, in
 * that order.
 */
#include <cmath>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "scene/maillage_rig.h"
#include "structure/mesh_result_tecplot.h"

// Genre code and text of the result sets.
static constexpr const char* kGenreMeshTecplot = "MESHTECPLOT";

t_meshResultTecplot::t_meshResultTecplot() : t_elementABloc(/*p_affichageReconstruit=*/true) {
  // The qualified name states that this class's own version runs, as virtual dispatch in a
  // constructor goes no further down.
  t_meshResultTecplot::InitDefaults();
}

t_meshResultTecplot::~t_meshResultTecplot() = default;

// The new block must be in place before InitialiserElement, which takes the element's colours from
// it.
void t_meshResultTecplot::InitDefaults() {
  t_repere_cplx::InitDefaults();
  f_pMeshResultTecplot = std::make_unique<t_pMeshResultTecplot>();
  InitialiserElement();
}

void t_meshResultTecplot::InitialiserElement() {
  InitialiserResultat(MESHTECPLOT, kGenreMeshTecplot);
  if (f_pMeshResultTecplot) {
    SetCouleur(f_pMeshResultTecplot->teinte);
    SetCouleurSpec(f_pMeshResultTecplot->coulSpec);
  }
  // The lower bound above the upper marks an empty range: the width is -2, so AvecBornes answers
  // false until the ranges are computed.
  f_BornesData = {1, -1};
  f_BornesDataOpti = {1, -1};
  f_BornesDataVisibles = {1, -1};
  f_listeCables = std::make_unique<t_liste_polygone_3d>();
  f_listeExtStartCables = std::make_unique<t_liste_vect3>();
  f_listeExtStartCablesDir = std::make_unique<t_liste_vect3>();
  f_listeExtEndCables = std::make_unique<t_liste_vect3>();
  f_listeExtEndCablesDir = std::make_unique<t_liste_vect3>();
  f_listeTensionsCables = std::make_unique<t_liste_reels>();
  f_listeNbNoeudsCables = std::make_unique<t_liste_indice>();
}

void t_meshResultTecplot::ViderListesCables() {
  f_listeCables->vider();
  f_listeExtStartCables->vider();
  f_listeExtStartCablesDir->vider();
  f_listeExtEndCables->vider();
  f_listeExtEndCablesDir->vider();
  f_listeTensionsCables->vider();
  f_listeNbNoeudsCables->vider();
}

// Ranges come before meshes because the mesh builder reads AvecBornes once at its start and
// colours every value against the visible range.
void t_meshResultTecplot::ReprendreBloc() {
  InitialiserElement();
  CalculerBornesResultTecplot();
  CalculerMeshResultTecplot();
}

void t_meshResultTecplot::SetPMeshResultTecplot(std::unique_ptr<t_pMeshResultTecplot> p_bloc) {
  PrendreBlocResultat(*this, std::move(p_bloc));
}

bool t_meshResultTecplot::AutoUpdate() const { return f_pMeshResultTecplot->f_AutoUpdate; }
void t_meshResultTecplot::SetAutoUpdate(bool p_value) { f_pMeshResultTecplot->f_AutoUpdate = p_value; }

// A source of another class gets the base copy only. Otherwise the derived ranges and cable lists
// are duplicated from the source, so each element owns its own.
void t_meshResultTecplot::copie(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_meshResultTecplot*>(&p_elt);
  if (source == nullptr) return;
  f_BornesData = source->f_BornesData;
  f_BornesDataOpti = source->f_BornesDataOpti;
  f_BornesDataVisibles = source->f_BornesDataVisibles;
  f_listeCables = t_liste_polygone_3d::copie(*source->f_listeCables);
  f_listeExtStartCables = t_liste_vect3::copie(*source->f_listeExtStartCables);
  f_listeExtStartCablesDir = t_liste_vect3::copie(*source->f_listeExtStartCablesDir);
  f_listeExtEndCables = t_liste_vect3::copie(*source->f_listeExtEndCables);
  f_listeExtEndCablesDir = t_liste_vect3::copie(*source->f_listeExtEndCablesDir);
  f_listeTensionsCables = t_liste_reels::copie(*source->f_listeTensionsCables);
  f_listeNbNoeudsCables = t_liste_indice::copie(*source->f_listeNbNoeudsCables);
}


