#include "files/des/developpement_des.h"

#include "sail/flat/image_base.h"
#include "scene/filaire3d.h"

namespace {

// Gap between two developed panels laid side by side (metres).
constexpr float kEcartPanneaux = 0.1f;

}  // namespace

// Stand-in until the strip flattening lands: no panel.
std::vector<std::unique_ptr<t_ImageBase>> DevelopperMaillageDES(t_3dFilaire& /*p_element*/,
                                                                const t_infosZones& /*p_infosZones*/) {
  return {};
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
