#pragma once
// The texts and the arrangement of the report's drawing pages: the patch layout's rows of
// three pictures, the panel-geometry name and numbers, and the yarn layout's DPI and
// fibre-mix rows. The pictures themselves are drawn by the caller.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Line breaks of the page memos.
inline constexpr const char* kSautLigneMemo = "\r\n";

// One zone of a patch group as the panel-layout drawing gathered it.
struct t_zonePatchGroupe {
  std::string label;
  std::string alias;
  bool aProduitPanneaux = false;
  std::string suffixe;  // the finger-patch width, " (12mm)", or empty
};

// What a patch cell shows: nothing (a blank padding cell), a zone, or an additional panel.
struct t_cellulePatch {
  enum class t_genre { Vide, Zone, PanneauAdditionnel } genre = t_genre::Vide;
  int32_t groupe = -1, zone = -1;  // the entry it was made from
  int32_t identifiantZone = -1;     // the integer after the label's first "_" for a "Z" label
  int32_t panneauAdditionnel = -1;  // k of "AdditionalPanel_k_..."
  std::string nom;
  bool operator==(const t_cellulePatch&) const = default;
};

// A "Z" label's zone identifier, else -1.
int32_t IdentifiantZonePatch(const std::string& p_label);
// k of a label holding "AdditionalPanel_k_text", else -1; the text after the second "_" in pv_nom.
int32_t PanneauAdditionnelPatch(const std::string& p_label, std::string& pv_nom);

// The rows of the patch layout, each of three cells; a zone neither "Z" nor with panels is
// skipped. p_afficherAlias: the alias goes before the label when it is not empty.
std::vector<std::vector<t_cellulePatch>> RangerPatchs(const std::vector<std::vector<t_zonePatchGroupe>>& p_groupes,
                                                      bool p_uneLigneParGroupe, bool p_afficherAlias);

// "Panel n (name)", " [Flipped]" after it for a flipped panel.
std::string NomPanelGeometry(int32_t p_numero, const std::string& p_nom, bool p_retourne);

struct t_formatsPanelGeometry {
  std::function<std::string(double)> grande;  // a length in the large unit, its digits, no symbol
  std::function<std::string(double)> petite;  // the same in the small unit
  std::string symboleGrand, symbolePetit;
};
// One broadseam value of an edge: offset d and position s (metres).
struct t_valeurPince {
  double decalage = 0, position = 0;
};
// The numbers memo of one panel: corner-to-corner distances (in pair order A->B, A->C ...
// B->C ...; what is missing is not printed), then the broadseam heading and one line per
// edge that has its values (an edge without them prints no line).
std::string TexteNombresPanneau(int32_t p_nombreCoins, const std::vector<double>& p_distances,
                                const std::vector<std::vector<t_valeurPince>>& p_pinces,
                                const t_formatsPanelGeometry& p_formats);
// A point of a flat panel (metres).
struct t_pointPanneau {
  double x = 0, y = 0;
};
// The broadseam values of an edge at t = i / (N + 1), i = 1 .. N: the position s along the
// chord P0-P1 and the offset d from the chord to the edge's point at relative length t,
// negative on the panel's inside (the side of the other edges' point farthest from the
// chord). Empty for an edge of fewer than two points or of no chord.
std::vector<t_valeurPince> ValeursPincesArete(const std::vector<t_pointPanneau>& p_arete,
                                              const std::vector<t_pointPanneau>& p_autresAretes, int32_t p_nombre);
// The corner letter: A, B ... Z, then AA, AB ...
std::string LettreCoin(int32_t p_indice);

// One result of a density counter.
struct t_resultatDPI {
  int32_t outil = 0;  // from 1
  std::string titreOutil, nomResultat;
  double valeur = 0;
  bool simple = true;  // counts in the average
};
// The DPI rows: tool number, "title, result", the value without decimals; then the average row.
std::vector<std::vector<std::string>> LignesDPI(const std::vector<t_resultatDPI>& p_resultats);
// The details of a fibre mix with each "|" as a line break.
std::string DetailsMelangeFibres(const std::string& p_details);
