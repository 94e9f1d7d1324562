#pragma once
// The tables the report's pages share: the material table with its panel look-ups, the
// compact panel-number texts, the sail's corner measurements with the rules text, and
// the batten, reef and stripe rows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_ListeDescriptionsPanneaux;
class t_listeGroupTissu;
class t_interfaceGaugeParameters;
struct t_triangle;
enum t_TypeMesure : uint8_t;

inline constexpr uint32_t kCouleurBlanche = 0xFFFFFF;

// Which material group each panel uses, in which colour and under which label.
class t_tableMatieres {
 public:
  // Rebuilt from the sail's panel descriptions and material groups (either may be null).
  // p_utiliserNomMatiere: entries sorted by name and labelled with it, else "[k]" in
  // order of first use.
  void ConstruireTableMatieres(const t_ListeDescriptionsPanneaux* p_descriptions, const t_listeGroupTissu* p_groupes,
                               bool p_utiliserNomMatiere);
  void vider();

  // Label and colour of panel p_numero's group (1-based): empty and white below 1, past
  // the descriptions or for a group the table lacks.
  void EtiquetteMatierePanneau(int32_t p_numero, std::string& pv_texte, uint32_t& pv_couleur) const;
  uint32_t CouleurMatiere(const std::string& p_nom) const;

  // Sorted; 0 panels, 1 internal patches ("PZ" before the first "_"), 2 patches ("P").
  std::vector<int32_t> FiltrerPanneauxParClasse(std::vector<int32_t> p_numeros, int32_t p_classe) const;
  // Runs of consecutive numbers of one quantity: "1-3 (5)x2".
  std::string TexteNumerosPanneaux(std::vector<int32_t> p_numeros) const;

  int32_t Count() const { return int32_t(f_nomsGroupes.size()); }

  std::vector<std::string> f_nomsGroupes;
  std::vector<std::string> f_nomsAffiches;
  std::vector<uint32_t> f_couleurs;
  std::vector<std::vector<int32_t>> f_numerosPanneaux;

 private:
  const t_ListeDescriptionsPanneaux* f_descriptions = nullptr;
  std::string nomPanneau(int32_t p_numero) const;
  int32_t quantitePanneau(int32_t p_numero) const;
};

// The class of a panel by its name: the part before the first "_" holding "PZ" gives 1,
// "P" 2, anything else 0.
int32_t ClassePanneau(const std::string& p_nomPanneau);

// The sail's corner measurements, angles in degrees, and the rules text.
struct t_mesuresVoile {
  double luff = 0, leech = 0, clewToPeak = 0, foot = 0, headToPeak = 0;
  double angleClew = 0, angleTack = 0, angleHeadFwd = 0, angleHeadAft = 0, angleHead = 0;
  double longueurCorne = 0;
  std::string texteRegles;
  std::string texteReference;
};

inline constexpr double kRadiansEnDegres = 57.295779513082320877;
inline constexpr const char* kSeparateurMesures = "      ";

// What the measurement texts need besides the sail's geometry.
struct t_sourceMesures {
  // Clew, tack, head forward, head aft and head angles in radians.
  double anglesRadians[5] = {0, 0, 0, 0, 0};
  double longueurCorne = 0;
  // Null: no measurement rules. Its polygon names and rule file give the texts.
  t_interfaceGaugeParameters* parametres = nullptr;
  std::vector<std::string> lignesDefaut;
  // The value in the display unit of its kind with that kind's decimals, and the kind's
  // unit symbol.
  std::function<std::string(t_TypeMesure, double)> formaterValeur;
  std::function<std::string(t_TypeMesure)> symboleUnite;
};

t_mesuresVoile CalculerMesuresVoile(const t_triangle& p_triangle, const t_sourceMesures& p_source);

// One row of the battens, reefs and stripes table.
struct t_infoLatteRisBV {
  uint8_t genre = 0;  // 0 batten, 1 reef, 2 stripe
  std::string nom;
  double valeurs[7] = {0, 0, 0, 0, 0, 0, 0};
};

class t_ListeInfoLatteRisBV {
 public:
  int32_t Count() const { return int32_t(f_elements.size()); }
  // Past the end appends a copy.
  void set_element(int32_t p_indice, const t_infoLatteRisBV& p_info);
  t_infoLatteRisBV get_element(int32_t p_indice) const;
  void vider();

 private:
  std::vector<std::unique_ptr<t_infoLatteRisBV>> f_elements;
};
