#pragma once
// The production-details page: the sail's items laid out as lines of at most five
// columns in blocks opened by category titles, with the block's column widths, and the
// report fields and print-time placement of each line.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_ElemSailProductionDetails;
class t_ListeElemSailProductionDetails;
class t_documentRapport;
class t_reportSubReport;
struct t_Bitmap32;
enum class t_ProductionDetailDataType : uint8_t;

inline constexpr int32_t kNbColonnesDetails = 5;
inline constexpr int32_t kNbQuantitesDetails = 3 * kNbColonnesDetails;  // title, value, picture per column
inline constexpr double kLargeurSeuleDetails = 600;  // a cell alone on the rest of its line
inline constexpr double kLargeurNoteDetails = 700;
inline constexpr double kCaracteresImageMaxDetails = 50;

struct t_celluleDetails {
  std::string titre, valeur;
  std::shared_ptr<const t_Bitmap32> image;
  double largeurImage = 0, hauteurImage = 0;  // report pixels; 0: none
  t_fontStyle styleTitre, styleValeur;
  bool vide() const;
};

// Text widths in report pixels of a title (p_valeur false) or a value text.
using t_mesureTexteDetails = std::function<double(const std::string& p_texte, bool p_valeur)>;

class t_tableDetailsProduction {
 public:
  // Rebuilt from the list (none: no line). p_largeurX: the width of "X" in the value font.
  void Construire(const t_ListeElemSailProductionDetails* p_liste, const t_mesureTexteDetails& p_mesure,
                  double p_largeurX);
  int32_t NbLignes() const { return int32_t(f_lignes.size()); }
  const std::array<t_celluleDetails, kNbColonnesDetails>& Ligne(int32_t p_ligne) const {
    return f_lignes[size_t(p_ligne)];
  }
  t_ProductionDetailDataType Type(int32_t p_ligne) const { return f_types[size_t(p_ligne)]; }
  int32_t Bloc(int32_t p_ligne) const { return f_blocs[size_t(p_ligne)]; }
  int32_t NbBlocs() const { return int32_t(f_largeurs.size()); }
  const std::array<double, kNbQuantitesDetails>& Largeurs(int32_t p_bloc) const { return f_largeurs[size_t(p_bloc)]; }

  // "JITPipelineProdDetailsElem..." fields of a line; pictures have no text.
  std::string ValeurChamp(const std::string& p_champ, int32_t p_ligne) const;
  const t_Bitmap32* Image(int32_t p_colonne, int32_t p_ligne) const;
  // The width given to quantity i of a line (its block's, or 600 alone on the line).
  double LargeurQuantite(int32_t p_ligne, int32_t p_quantite) const;
  // The left of quantity i from the left of column 0's title, u: half the width of "_".
  double GaucheQuantite(int32_t p_ligne, int32_t p_quantite, double p_u) const;

 private:
  std::vector<std::array<t_celluleDetails, kNbColonnesDetails>> f_lignes;
  std::vector<t_ProductionDetailDataType> f_types;
  std::vector<int32_t> f_blocs;
  std::vector<std::array<double, kNbQuantitesDetails>> f_largeurs;
  std::vector<std::array<bool, kNbQuantitesDetails>> f_vides;
};

// The item's picture, or for a choice without one the picture of its chosen entry; none
// otherwise.
const t_Bitmap32* ImageElementDetails(const t_ListeElemSailProductionDetails& p_liste,
                                      const t_ElemSailProductionDetails& p_e);

// Report pixels (design units at 96 per inch) to millimetres.
inline constexpr double kMmParPixelDetails = 25.4 / 96.0;

// Text widths in report pixels with the item fonts ("Arial" 10 when a style enables
// nothing), titles bold.
double LargeurTexteDetails(const std::string& p_texte, const t_fontStyle& p_style, bool p_titre);

// The page's inner table in the document's production-details sub-report: its fields
// read the table and are placed line by line when printed.
class t_pageDetailsProduction {
 public:
  explicit t_pageDetailsProduction(t_documentRapport& pv_document);
  ~t_pageDetailsProduction();
  t_tableDetailsProduction table;
  // Rebuilds the table from the list with the design fonts.
  void Remplir(const t_ListeElemSailProductionDetails* p_liste);
  t_reportSubReport* SousRapportElements() const;

 private:
  struct t_interne;
  std::unique_ptr<t_interne> f;
};
