#pragma once
// What an outside order names for one of its sails: the sail type, its design files and
// its design parameters. Plain data: no order import fills it yet, so the main window
// works on an empty list.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "platform/string_list.h"

// What to do automatically with the designed sail.
struct t_TrmDesignActions {
  bool AutomaticDesign = false;
  bool SaveSail = false;
  std::string SailFilename;
  bool SaveScreenshot = false;
  int32_t ScreenshotWidth = 0;
  int32_t ScreenshotHeight = 0;
  std::string ScreenshotFilename;
  bool CloseSailAtTheEnd = false;
  bool CloseTrimoraAtTheEnd = false;
};

inline constexpr int32_t kNbEvolutionRulesInfosTrm = 7;
inline constexpr int32_t kNbPlansInfosTrm = 5;

// The per-sail design input. Its properties are the public fields; the number of
// evolution rules in use is read-only.
class t_infosTrm {
public:
  t_infosTrm();
  t_infosTrm(const t_infosTrm&) = delete;
  t_infosTrm& operator=(const t_infosTrm&) = delete;

  int32_t f_idTypeVoileTrm = 0;
  std::string f_FichierMoule;
  std::array<std::string, kNbEvolutionRulesInfosTrm> f_FichierEvolutionRules;
  std::array<std::string, kNbEvolutionRulesInfosTrm> f_PosEvolutionRules;
  std::array<std::string, kNbEvolutionRulesInfosTrm> f_NomEvolutionRules;
  std::string f_FichierPlanDeLattes;
  std::string f_FichierPlanDeCoupe;
  std::array<std::string, kNbPlansInfosTrm> f_FichierPlanDePatches;
  std::array<std::string, kNbPlansInfosTrm> f_FichierPlanDeFibres;
  std::array<std::string, kNbPlansInfosTrm> f_FichierPlanDeDetails;
  TStringList f_InfosDesignComplementaires;
  TStringList f_ListeParamName;
  TStringList f_ListeParamValue;  // parallel to the names
  t_listeTypeMesure f_listeParamValuesTypeMesure;
  t_listeUniteMesure f_listeParamValuesUniteMesure;
  TStringList f_ListeFTParamName;
  TStringList f_ListeFTParamValue;
  int32_t f_adjustMode = 0;
  t_sailEdgesMeasurements f_adjustParams;
  t_TrmDesignActions f_TrmDesignActions;

  int32_t NbEvolutionRules() const { return f_NbEvolutionRules; }
  // Index 0 to 4; "" outside.
  std::string get_FichierPlanDePatches(int32_t p_index) const;
  std::string get_FichierPlanDeFibres(int32_t p_index) const;
  std::string get_FichierPlanDeDetails(int32_t p_index) const;

private:
  int32_t f_NbEvolutionRules = 0;
};

// Owning list of design inputs.
class t_liste_infosTrm {
public:
  t_liste_infosTrm() = default;
  t_liste_infosTrm(const t_liste_infosTrm&) = delete;
  t_liste_infosTrm& operator=(const t_liste_infosTrm&) = delete;
  ~t_liste_infosTrm() { vider(); }

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t ajouter(std::unique_ptr<t_infosTrm> p_infos);
  // Nothing outside the list.
  void supprimer(int32_t p_indice);
  void vider();
  // Nil outside the list.
  t_infosTrm* get_element(int32_t p_indice) const;

private:
  std::vector<std::unique_ptr<t_infosTrm>> f_items;
};
