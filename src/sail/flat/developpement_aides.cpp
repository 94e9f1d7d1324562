// The flat outline of a strip between two 3D polylines, and canvas panels from flat panels.

#include "sail/flat/developpement_aides.h"

#include <memory>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/mizaplat.h"

namespace {

// Seam ends of the strip are searched within this turn (radians).
constexpr float kSeuilAngleExtremitesBande = 0.0349f;

}  // namespace

// Before the call, pv_compteur must equal the number of seam nodes already in the mesh, because
// the record stores it as the number of the node just appended. One counter therefore has to serve
// both rows of the strip; restarting it for the second row would make that row point at nodes of
// the first.
void AjouterNoeudCoutureBande(t_3dAdevelopper& maillage, const t_vect3& point, t_liste_Infopoint& rangee,
                              int32_t& pv_compteur, int32_t modePt, int32_t tipePt) {
  maillage.Ajouter_Noeud_coutures(point);
  rangee.Ajouter_element_Infopoint(pv_compteur, tipePt, modePt, 0, 0, 1);
  ++pv_compteur;
}

std::vector<int32_t> IndicesDescendantsEntre(int32_t p_nbPoints, int32_t p_id1, int32_t p_id2) {
  std::vector<int32_t> r;
  if (p_id1 < 0 || p_id2 < 0 || p_id1 >= p_nbPoints || p_id2 >= p_nbPoints) return r;
  // Walks backwards and wraps from 0 to the last index; p_id2 is added after the loop, so equal
  // indices give a single entry. On 5 points, from 1 to 3, the result is 1, 0, 4, 3.
  for (int32_t i = p_id1; i != p_id2; i = i == 0 ? p_nbPoints - 1 : i - 1) r.push_back(i);
  r.push_back(p_id2);
  return r;
}

void DevelopperBandeEntrePolylignes(const t_liste_vect3& polyB, const t_polygone_3d& polyA,
                                    t_polygone_2d& resultat, bool inverserY) {
  if (polyB.Count() == 0) return;
  auto maillage = std::make_unique<t_3dAdevelopper>();
  auto R1 = std::make_unique<t_liste_Infopoint>();
  auto R2 = std::make_unique<t_liste_Infopoint>();
  int32_t compteur = 0;
  for (int32_t i = 0; i < polyA.Count(); ++i)
    AjouterNoeudCoutureBande(*maillage, polyA.get_element(i), *R1, compteur, 1, 1);
  // At this point compteur is the count of polyA, which is also the index of polyB's first node.
  // With 4 points in polyA and 3 in polyB, the two grain-line nodes are 4 and 6, the ends of
  // polyB.
  maillage->f_info_indiceNoeudDroitFil.ajouter(compteur);
  maillage->f_info_typeNoeudDroitFil.ajouter(0);
  for (int32_t i = 0; i < polyB.Count(); ++i)
    AjouterNoeudCoutureBande(*maillage, polyB.get_element(i), *R2, compteur, 1, 1);
  maillage->f_info_indiceNoeudDroitFil.ajouter(compteur - 1);
  maillage->f_info_typeNoeudDroitFil.ajouter(0);
  maillage->f_info_categorieDroitFil.ajouter(0);
  maillage->f_info_OffsetAngleDroitFil.Ajouter(0);
  maillage->Ajouter_Maille_coutures(std::move(R1));
  maillage->Ajouter_Maille_coutures(std::move(R2));
  maillage->ajout_infozones(2);

  std::unique_ptr<t_ImageBase> laize;
  {
    auto aplat = t_mizaplat::create(std::move(maillage));
    aplat->f_creePolyDev = false;
    aplat->Developpe(/*p_useRepereLocalProjection=*/false, kSeuilAngleExtremitesBande,
                     /*p_forceDoubleMarquage=*/false);
    if (aplat->Nb_laizes() != 1) return;
    // The panel is copied because aplat, which now holds the mesh, is destroyed at the end of this
    // block while the outline is read after it.
    laize = t_ImageBase::copie(*aplat->get_element(0), false);
  }
  for (int32_t i : IndicesDescendantsEntre(laize->Count(), laize->f_idDroitFil1, laize->f_idDroitFil2))
    resultat.Ajouter(laize->get_pointXY(i));
  if (inverserY)
    for (int32_t i = 0; i < resultat.Count(); ++i) {
      t_vect2 p = resultat.get_element(i);
      p[1] = -p[1];
      resultat.set_element(i, p);
    }
}

std::unique_ptr<t_ListeImageBaseCanvas> ConvertirListeLaizesEnCanvas(const t_liste_ImageBase& laizes) {
  auto liste = t_ListeImageBaseCanvas::create();
  for (int32_t i = 0; i < laizes.Count(); ++i) {
    const t_ImageBase* laize = laizes.get_element(i);
    // Null entries are skipped, so from there on the canvas positions no longer match those in
    // laizes.
    if (!laize) continue;
    auto canvas = t_ImageBase_canvas::copie(*laize, false);
    canvas->LireFromTypePoint(/*p_supDoublons=*/false, /*p_fusionneElementsConsecutifs=*/false);
    liste->ajoute(std::move(canvas));
  }
  return liste;
}
