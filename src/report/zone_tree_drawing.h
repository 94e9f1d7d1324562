#pragma once
// The report's drawing of the layers that walk the sail's zone trees. Here: the seam widths
// of every zone, the overlaps of the zone-boundary seams and the zone identifiers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report/drawing_labels.h"
#include "report/sail_view.h"

class QPainter;
class t_arbre_zones;
class t_couture;
class t_fourreau;
class t_tableMatieres;

// Writes a material label with its top-left corner at (x, y) pixels: the label of panel
// p_numero's material group (1-based), or p_nomMatiere when p_numero is below 1, on a box
// of the group's colour (white when unknown) drawn 3 pens wide around the text box enlarged
// by 2 pens; no box in "Black & White".
void EcrireEtiquetteMatiere(QPainter& p_canvas, const t_tableMatieres* p_table, int32_t p_numero,
                            const std::string& p_nomMatiere, int32_t p_x, int32_t p_y, int32_t p_modeCouleur,
                            int32_t p_epaisseurTrait, bool p_fondTexte);

// The numbering of panel and patch names: the radio buttons of the report tab.
enum t_numerotationArbre : int32_t { NA_ZoneID = 0, NA_GlobalID = 1, NA_AliasID = 2 };

// The switches of one pass of the zone-tree walker.
struct t_optionsArbreZones {
  bool contour = false;
  bool coutures = false;
  bool remplir = false;
  bool modeFibres = false;
  bool etiquettesMatieres = false;
  bool branches = false;
  bool nomsPatches = false;
  bool contoursPatches = false;
  bool patchesInternes = false;
  bool nomsPanneaux = false;
  int32_t numerotation = NA_ZoneID;
  bool calquePatches = false;  // the pass belongs to the "Patches" layer
  t_fourreau* fourreau = nullptr;  // the luff sleeve drawn with the zone (not its branches)
};

// The pen colour of battens and slides (p_bande false) or visualisation bands by colour
// mode: the element's own colour (TColor), fixed red or blue, or black.
uint32_t CouleurElementRapport(int32_t p_modeCouleur, uint32_t p_couleurDesign, bool p_bande);

// One patch-label group: the patches of touching zones written as one stack of lines.
struct t_groupeEtiquettes {
  std::vector<t_arbre_zones*> zones;  // one per id text
  std::vector<std::string> identifiants, alias;
  int32_t x = 0, y = 0;               // pixels
  int32_t alignement = 0;             // -2 not drawn, -1 right-aligned, 0 centred, 1 left-aligned
  bool place = false;
  bool aAncre = false;
  t_point3dVue ancre;
  std::vector<t_point3dVue> coins;    // of every member, to find the next one's shared corner
};

class t_dessinArbreZonesRapport : public t_dessinArbreZonesVue {
 public:
  // p_longueurPetite: a length in metres as the small unit's text, without symbol.
  t_dessinArbreZonesRapport(t_VoileSk* p_voile, std::function<std::string(double)> p_longueurPetite);

  // The numbering of the "Panels" and "Patches" layers' names.
  void ReglerNumerotation(int32_t p_panneaux, int32_t p_patchs) {
    f_numerotationPanneaux = p_panneaux;
    f_numerotationPatchs = p_patchs;
  }
  // The broadseam text's lengths with their symbols (small and large unit); the symbol-less
  // small length and metres when unset.
  std::function<std::string(double)> f_longueurPetiteSymbole, f_longueurGrandeSymbole;

  // One zone and, by the switches, its branches and layers.
  void DessinerArbreZones(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                          const t_optionsArbreZones& p_options);
  // Battens at five pens (bands when their radius is at least 1 mm), slides with their
  // circle, the batten numbers and the slide names.
  void DessinerLattes(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone, bool p_numeros);
  // The visualisation bands at two pens.
  void DessinerBandesVisu(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone);
  // The broadseam of every seam with its spline, written along the seam.
  void DessinerPinces(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone);
  // The outline modifications of the batten plan's zone: each active one's depth and
  // position written beside its chord, on the side its depth points to.
  void DessinerModifsContour(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone);
  // Additional panel k of the patch plan on its own, fitted to the picture.
  void DessinerPanneauAdditionnel(const t_contexteVueVoile& p_contexte, int32_t p_panneau) override;
  // The material label under an additional panel's name.
  bool f_matieresPanneauxAdditionnels = false;
  // The patch-label groups the drawing gathered.
  const std::vector<t_groupeEtiquettes>& GroupesEtiquettes() const { return f_groupes; }
  void ViderGroupesEtiquettes() override { f_groupes.clear(); }
  // Joins the group that shares a corner with the zone (p_patch < 0) or its internal patch,
  // else starts a new one at their barycentre.
  void AjouterGroupeEtiquettes(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone, int32_t p_patch);
  // One undrawn group per additional panel of the zone.
  void AjouterGroupesPanneauxAdditionnels(t_arbre_zones& p_zone);
  void DessinerGroupesEtiquettes(const t_contexteVueVoile& p_contexte) override;
  // The alias before each patch label ("Alias ID" numbering or "Display patches alias").
  bool f_aliasGroupes = false;
  // The name box of a text at a sail point, moved below the previous one when asked.
  t_boiteTexte PlacerNom(const t_contexteVueVoile& p_contexte, const std::string& p_texte, bool p_eviter,
                         const t_point3dVue& p_ancre);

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
  void dessinerPatchesInternes(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                               const t_optionsArbreZones& p_options);
  void dessinerPanneauxZone(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                            const t_optionsArbreZones& p_options);
  void dessinerFourreau(const t_contexteVueVoile& p_contexte, t_fourreau& p_fourreau,
                        const t_optionsArbreZones& p_options);
  void dessinerPanneauxAdditionnels(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                    const t_optionsArbreZones& p_options);
  void ecrireNomEtMatiere(const t_contexteVueVoile& p_contexte, const std::string& p_nom, bool p_eviter,
                          const t_point3dVue& p_ancreNom, bool p_matiere, const std::string& p_groupe,
                          const t_point3dVue& p_ancreMatiere);
  t_VoileSk* f_voile;
  t_placeurNoms f_placeur;
  std::vector<t_groupeEtiquettes> f_groupes;
  int32_t f_numerotationPanneaux = NA_ZoneID, f_numerotationPatchs = NA_ZoneID;
  std::function<std::string(double)> f_longueurPetite;
};
