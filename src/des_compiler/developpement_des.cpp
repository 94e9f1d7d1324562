#include "des_compiler/developpement_des.h"

#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "scene/filaire3d.h"

namespace {

// Gap between two developed panels laid side by side (metres).
constexpr float kEcartPanneaux = 0.1f;
// The angle (radians, about 2 degrees) below which a seam end is taken as straight on.
constexpr float kSeuilAngleExtremitesCouturesDES = 0.0349f;

}  // namespace

std::vector<std::unique_ptr<t_ImageBase>> DevelopperMaillageDES(t_3dFilaire& p_element,
                                                                const t_infosZones& p_infosZones) {
  std::unique_ptr<t_mizaplat> mizaplat =
      t_mizaplat::create(t_3dAdevelopper::importer_depuis_3dFilaire(p_element, p_infosZones));
  mizaplat->Developpe(/*p_useRepereLocalProjection=*/false, kSeuilAngleExtremitesCouturesDES,
                      /*p_forceDoubleMarquage=*/false);
  std::vector<std::unique_ptr<t_ImageBase>> panneaux;
  for (std::unique_ptr<t_ImageBase>& laize : mizaplat->f_Laizes.Items()) panneaux.push_back(std::move(laize));
  return panneaux;
}

void DisposerPanneauxDeveloppes(std::vector<std::unique_ptr<t_ImageBase>> p_panneaux,
                                t_liste_ImageBase& p_listePanneaux) {
  float x = 0;
  float hauteurPrecedente = 0;
  for (auto& panneau : p_panneaux) {
    if (!panneau) continue;
    // A panel without points has no extent.
    const float hauteur = panneau->Count() > 0 ? panneau->cadre().hauteur : 0.0f;
    x += (hauteur + hauteurPrecedente) / 2 + kEcartPanneaux;
    hauteurPrecedente = hauteur;
    panneau->Translation(-x, 0);  // Translation moves by the opposite of its arguments
    p_listePanneaux.ajouter(std::move(panneau));
  }
}

void DevelopperElementDES(t_3dFilaire& p_element, const t_infosZones& p_infosZones,
                          t_liste_ImageBase& p_listePanneaux) {
  DisposerPanneauxDeveloppes(DevelopperMaillageDES(p_element, p_infosZones), p_listePanneaux);
}
