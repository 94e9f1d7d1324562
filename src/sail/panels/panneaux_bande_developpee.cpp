// A strip of sail between two 3D polylines laid flat as one panel (the approximate dart of
// a zone seam flattens two of them).

#include "sail/panels/panneaux_bande_developpee.h"

#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"

namespace {

// Seam ends are searched with the development's usual angle threshold (2 degrees).
constexpr float kSeuilAngleBandeDeveloppee = 0.0349f;

// Adds one polyline as a row of seam nodes. pv_compteur must equal the number of seam nodes
// already in the mesh, because the row refers to its nodes by that running index; it is left at
// the next free index for the following row.
void AjouterRangeeBande(t_3dAdevelopper& pv_maillage, const t_polygone_3d& p_poly, int32_t& pv_compteur) {
  auto ligne = std::make_unique<t_liste_Infopoint>();
  for (int32_t k = 0; k < p_poly.Count(); ++k) {
    pv_maillage.Ajouter_Noeud_coutures(p_poly.get_element(k));
    ligne->Ajouter_element_Infopoint(pv_compteur++, 1, 1, 0, 0, 1);
  }
  pv_maillage.Ajouter_Maille_coutures(std::move(ligne));
}

}  // namespace

std::unique_ptr<t_ImageBase> DevelopperBandePanneauEntrePolylignes(const t_polygone_3d& p_poly1,
                                                                   const t_polygone_3d& p_poly2) {
  if (p_poly1.Count() < 2 || p_poly2.Count() < 2) return nullptr;
  auto m = std::make_unique<t_3dAdevelopper>();
  int32_t compteur = 0;
  AjouterRangeeBande(*m, p_poly1, compteur);
  // Index of the second row's first node. With rows of 3 and 4 points, the nodes are 0 to 2 and 3
  // to 6, so the grain line below runs from 3 to 6.
  const int32_t premierDeuxieme = compteur;
  AjouterRangeeBande(*m, p_poly2, compteur);
  m->f_info_indiceNoeudDroitFil.ajouter(premierDeuxieme);
  m->f_info_indiceNoeudDroitFil.ajouter(compteur - 1);
  // The type list takes one entry per grain line node, hence two, while the category and angle
  // offset lists take one for the whole line.
  m->f_info_typeNoeudDroitFil.ajouter(0);
  m->f_info_typeNoeudDroitFil.ajouter(0);
  m->f_info_categorieDroitFil.ajouter(0);
  m->f_info_OffsetAngleDroitFil.Ajouter(0);
  m->f_info_flipPanel.ajouter(false);
  m->f_info_SymmetricalPanel.ajouter(false);
  m->ajout_infozones(2);

  // The mesh is handed over here, so m is empty afterwards and everything it needs must have been
  // filled in before.
  std::unique_ptr<t_mizaplat> plat = t_mizaplat::create(std::move(m));
  plat->f_creePolyDev = false;
  plat->Developpe(/*p_useRepereLocalProjection=*/false, kSeuilAngleBandeDeveloppee, /*p_forceDoubleMarquage=*/false);
  if (plat->Get_Nb_laizes() != 1) return nullptr;
  // plat and its panels end with this function, so the caller is given a separate image.
  return t_ImageBase::copie(*plat->get_element(0), false);
}
