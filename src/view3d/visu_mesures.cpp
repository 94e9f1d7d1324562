// The measurement geometry the main window prepares in the 3D view window's point lists:
// green and black lines under red and black dots.

#include <memory>

#include "config/UnitTypeTrimora2004.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

// The line widths and dot sizes, as parts of View3D.PointSize.
constexpr float kLargeurLigneVerte = 3.0f / 5, kLargeurLigneNoire = 3.0f / 20, kTaillePointNoir = 0.5f;

std::unique_ptr<t_3dFilaire> elementMesure(const t_coulRGB& p_couleur, const t_coul4& p_matiere) {
  auto e = std::make_unique<t_3dFilaire>();
  e->SetCouleur(p_couleur);
  e->SetMatiere(p_matiere, p_matiere, p_matiere, p_matiere);
  e->f_estSelectionnable = false;
  // Measured points lie on the sail or the rig: depth-tested, the lines would be hidden.
  e->f_auPremierPlan = true;
  return e;
}

// Each point after the first of a list joined to the one before it.
void ajouterSegmentsMesure(t_3dFilaire& p_lignes, const t_liste_vect3& p_points) {
  int32_t precedent = -1;
  for (const t_vect3& p : p_points.Items()) {
    const int32_t i = p_lignes.Allouer_Noeud(p);
    if (precedent >= 0) p_lignes.Allouer_maille({precedent, i});
    precedent = i;
  }
}

}  // namespace

void TFormVisuSkeleton::InitMesure(int32_t p_mode) {
  f_pointsMesure1->vider();
  f_pointsMesure2->vider();
  f_polylignesMesure->vider();
  f_modeMesure = p_mode;
}

void TFormVisuSkeleton::AjouterMesureAScene() {
  if (f_pointsMesure1->Count() == 0 && f_pointsMesure2->Count() == 0 && f_polylignesMesure->Count() == 0) return;
  const float taille = ConfigVisu3D().View3D.PointSize;
  std::unique_ptr<t_3dFilaire> vertes = elementMesure({0, 255, 0}, {0, 1, 0, 1});
  std::unique_ptr<t_3dFilaire> noires = elementMesure({0, 0, 0}, {0, 0, 0, 1});
  vertes->SetLineWidth(taille * kLargeurLigneVerte);
  noires->SetLineWidth(taille * kLargeurLigneNoire);
  for (t_3dFilaire* lignes : {vertes.get(), noires.get()}) {
    ajouterSegmentsMesure(*lignes, *f_pointsMesure1);
    ajouterSegmentsMesure(*lignes, *f_pointsMesure2);
    for (const auto& polyligne : f_polylignesMesure->Items())
      if (polyligne) ajouterSegmentsMesure(*lignes, *polyligne);
  }
  std::unique_ptr<t_3dFilaire> rouges = elementMesure({255, 0, 0}, {1, 0, 0, 1});
  std::unique_ptr<t_3dFilaire> points = elementMesure({0, 0, 0}, {0, 0, 0, 1});
  rouges->SetPointSize(taille);
  points->SetPointSize(taille * kTaillePointNoir);
  for (t_3dFilaire* dots : {rouges.get(), points.get()})
    for (const t_polygone_3d* liste : {f_pointsMesure1.get(), f_pointsMesure2.get()})
      for (const t_vect3& p : liste->Items()) dots->Allouer_PointInt(p);
  t_elt3d_complexe& scene = Visionneuse3DSkeleton().Scene();
  scene.ajouter_element(std::move(vertes));
  scene.ajouter_element(std::move(noires));
  scene.ajouter_element(std::move(rouges));
  scene.ajouter_element(std::move(points));
}
