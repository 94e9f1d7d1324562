#pragma once
// The report's drawing of the layers that walk the sail's zone trees. Here: the seam widths
// of every zone, the overlaps of the zone-boundary seams and the zone identifiers.

#include <cstdint>
#include <functional>
#include <string>

#include "report/sail_view.h"

class QPainter;
class t_arbre_zones;
class t_couture;
class t_tableMatieres;

// Writes a material label with its top-left corner at (x, y) pixels: the label of panel
// p_numero's material group (1-based), or p_nomMatiere when p_numero is below 1, on a box
// of the group's colour (white when unknown) drawn 3 pens wide around the text box enlarged
// by 2 pens; no box in "Black & White".
void EcrireEtiquetteMatiere(QPainter& p_canvas, const t_tableMatieres* p_table, int32_t p_numero,
                            const std::string& p_nomMatiere, int32_t p_x, int32_t p_y, int32_t p_modeCouleur,
                            int32_t p_epaisseurTrait, bool p_fondTexte);

class t_dessinArbreZonesRapport : public t_dessinArbreZonesVue {
 public:
  // p_longueurPetite: a length in metres as the small unit's text, without symbol.
  t_dessinArbreZonesRapport(t_VoileSk* p_voile, std::function<std::string(double)> p_longueurPetite);

  void DessinerCalque(const t_contexteVueVoile& p_contexte, const t_affichage_info& p_calque) override;

  // Branches first, then the zone: one value per seam, or one for the zone when its seams
  // share one overlap.
  void DessinerLargeursCoutures(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone);
  // Both branches first, then the overlap of the zone's child seam near its start.
  void DessinerLargeursCouturesFilles(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone);
  // The leaves' identifiers in bold on their outline's barycentre: split zones and their
  // parents always, every leaf with the numbers flag.
  void DessinerIdentZones(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone, bool p_numeros);

 private:
  t_arbre_zones* racineCoupe() const;
  t_VoileSk* f_voile;
  std::function<std::string(double)> f_longueurPetite;
};
