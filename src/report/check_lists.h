#pragma once
// The texts of the measurement and designer check-list pages, computed from plain inputs:
// unit formatting with the display settings, angles, roach cells, the reef, batten and
// stripe rows, reefed areas, the materials table, fibre masses, the seam-width table,
// outline finishings, notes, and the designer's outline, profile and luff-roach rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_ListeDescriptionsPanneaux;
class t_ListeInfoLatteRisBV;
class t_ScriptStringSail;
class t_liste_infosLatte;
class t_listeGroupTissu;
class t_polygone_3d;
class t_tableMatieres;
struct t_mesuresVoile;
enum t_Unite : uint8_t;

// The display units and digit counts the pages print with; values come in metres, square
// metres and grams.
struct t_formatFiche {
  t_Unite uniteGrande;
  t_Unite unitePetite;
  t_Unite uniteMasse;
  int32_t chiffresGrands = 3;
  int32_t chiffresPetits = 1;
  int32_t chiffresMasse = 2;
  t_formatFiche();

  std::string LongueurGrande(double p_metres, int32_t p_decimales) const;
  std::string LongueurPetite(double p_metres, int32_t p_decimales) const;
  std::string SurfaceGrande(double p_metres2, int32_t p_decimales) const;
  // In the mass unit with the mass digit count.
  std::string Masse(double p_grammes) const;
  // A plain number, its decimals capped by its magnitude.
  static std::string Nombre(double p_valeur, int32_t p_decimales);
  std::string SymboleGrand() const;
  std::string SymbolePetit() const;
  std::string SymboleSurface() const;
  std::string SymboleMasse() const;
};

// "%<width>.<decimals>f" with "." whatever the locale.
std::string FormatFiche(double p_valeur, int32_t p_decimales, int32_t p_largeur = 3);

// ---- Angles and measurement rules

struct t_textesAngles {
  std::string clew, tack;
  std::string etiquetteTete1, valeurTete1, etiquetteTete2, valeurTete2;
};
// The minimal head length is typed in the large unit; an unreadable text counts 0.05 m.
t_textesAngles TextesAngles(const t_mesuresVoile& p_mesures, const std::string& p_longueurMinCorne,
                            const t_formatFiche& p_format);
inline constexpr const char* kPasDeReglesFiche = "No measurement rules defined.";

// ---- Roach after broadseaming

// One cell from a description point (x percent, y metres); none gives an empty cell.
std::string TexteCelluleRoach(const t_vect2* p_point, bool p_cacher, bool p_pourcent, const t_formatFiche& p_format);

// ---- Reefs, battens and shape stripes

// Reefs, then battens from the last to the first, then stripes; any list may be null.
void RemplirLignesLattesRis(t_ListeInfoLatteRisBV& pv_lignes, const t_liste_infosLatte* p_ris,
                            const t_liste_infosLatte* p_lattes, const t_liste_infosLatte* p_bandes);
// Field "Ref", "PosLuff", "PosLeech", "Length" or "Width" of a row.
std::string ChampLatteRis(const t_ListeInfoLatteRisBV& p_lignes, int32_t p_ligne, const std::string& p_champ,
                          const t_formatFiche& p_format);
struct t_entetesLattesRis {
  std::string luff, leech, longueur, largeur;
};
t_entetesLattesRis EntetesLattesRis(const t_formatFiche& p_format);

// ---- Areas

struct t_ratioRis {
  bool coupe = false;  // the reef line crosses the outline
  double ratio = 0;    // the share of the area above it
};
// "R1: ... / R2: ...", percentages for three reefs or fewer; "No reef" when none qualifies.
std::string TexteSurfacesRisees(double p_surfaceVoile, const std::vector<t_ratioRis>& p_ris,
                                const t_formatFiche& p_format);

// ---- Materials

enum class t_numerotationPanneaux { Alias, Global, Zone };

struct t_ligneMatiere {
  std::string id, nom, surface, panneaux, poids;
};

// The compact names of 1-based panel numbers: Z1(3 4 5) Z2_1x2.
std::string NomsCompactsPanneaux(const t_ListeDescriptionsPanneaux& p_descriptions, const std::vector<int32_t>& p_numeros,
                                 bool p_formeAlias);

struct t_sourceMatieres {
  const t_tableMatieres* table = nullptr;
  const t_listeGroupTissu* groupes = nullptr;
  const t_ListeDescriptionsPanneaux* descriptions = nullptr;
  t_numerotationPanneaux numerotationPanneaux = t_numerotationPanneaux::Global;
  t_numerotationPanneaux numerotationPatches = t_numerotationPanneaux::Global;
  // The surface weight text in g/m2 of a fabric and colour; empty when unknown.
  std::function<std::string(const std::string& p_tissu, const std::string& p_couleur)> poidsSurfacique;
};
struct t_tableauMatieres {
  std::vector<t_ligneMatiere> lignes;
  double poidsMatieres = 0;  // grams; -1 unknown
};
// One row per material group: its display name, fabric name and colour, area, panels and
// weight, the texts whole.
t_tableauMatieres ConstruireLignesMatieres(const t_sourceMatieres& p_source, const t_formatFiche& p_format);

// Material weight, total weight and whether the no-resin warning shows.
struct t_textesPoids {
  std::string matieres, total;
  bool avertissementResine = false;
};
t_textesPoids TextesPoids(double p_poidsMatieres, double p_masseFibres, double p_masseFibresResine,
                          const t_formatFiche& p_format);

// ---- Fibre masses

// Grams of fibre of a script over a length of paths, without resin.
double MasseFibresScript(const t_ScriptStringSail& p_script, double p_longueur);
// Over a zone tree with the gathered real paths and their reference scripts (index-aligned):
// the fibre mass, and the fibre-and-resin mass (-1 when a script has no resin ratio).
void SommerMasseFibres(const t_arbre_zones& p_zone, const std::vector<const t_ScriptStringSail*>& p_references,
                       const std::vector<const t_polygone_3d*>& p_chemins, double& pv_masseFibres,
                       double& pv_masseFibresResine);

// ---- Seam widths

class t_listeValeurRecou {
 public:
  void Ajouter(const std::string& p_nom, bool p_zoneSeam, double p_longueur, double p_largeur);
  int32_t NbValeurs() const { return int32_t(f_largeurs.size()); }
  void Vider();
  double Largeur(int32_t p_indice) const { return f_largeurs[size_t(p_indice)]; }
  // "Zones: ... Zone-seams: ... TOTAL: <total><unit>".
  std::string TexteZones(int32_t p_indice, const t_formatFiche& p_format) const;
  std::string TexteValeur(int32_t p_indice, const t_formatFiche& p_format) const;

 private:
  std::vector<double> f_largeurs;
  std::vector<std::vector<std::string>> f_noms;
  std::vector<std::vector<bool>> f_zoneSeams;
  std::vector<std::vector<double>> f_longueurs;
};

// The cutting plan's seam overlaps: a split zone adds its child seam under a counter, a
// leaf each of its seams under the zone's global name.
void CollecterRecouvrements(const t_arbre_zones* p_zone, bool p_reset, int32_t& pv_compteur,
                            t_listeValeurRecou& pv_table);

// ---- Outline finishings and notes

// Luff, leech, foot and head sizes in metres; marks null for the outline drawings.
std::string TexteFinitionsBords(const double p_tailles[4], const bool* p_marques, const t_formatFiche& p_format);
std::string TexteNotes(bool p_commentaireAvant, const std::string& p_commentaire, const std::string& p_notes);

// ---- Designer check list

// The values of an edge curve; absent keeps only the row's name.
struct t_valeursCourbeContour {
  bool presente = false;
  double corde = 0, va = 0, po = 0, c1 = 0, c2 = 0, tav = 0, tar = 0;
  double angleEntree = 0, angleSortie = 0;  // degrees
};
std::vector<std::string> LigneContour(const std::string& p_nom, const t_valeursCourbeContour& p_valeurs,
                                      const t_formatFiche& p_format);
// The eight characteristic values (depth, position, C1, C2 relative; angles in degrees).
std::vector<std::string> LigneProfil(const std::string& p_titre, const double p_valeurs[8]);
std::string TitreProfil(int32_t p_numero, double p_hauteurGuindant, double p_hauteurChute);

struct t_sourceLuffRoach {
  std::vector<t_vect2> avant, apres;  // descriptions before and after broadseaming
  double cordeAvant = 0, cordeApres = 0;
  // Per dart seam: camber (relative) and chord length; missing seams count flat.
  std::vector<double> cambrures, cordesPinces;
  bool pourcent = true;
};
// Seven rows, the highest station first: Pos, before, after, broadseam.
std::vector<std::vector<std::string>> LignesLuffRoach(const t_sourceLuffRoach& p_source, const t_formatFiche& p_format);
