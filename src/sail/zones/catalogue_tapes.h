#pragma once
// The tape catalogue: the tapes a tape script can lay, with their widths, yarn densities,
// machine speeds, masses and elastic constants, read from the design office's text file
// (one property per line, tapes in columns) or workbook (tapes in columns from D).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStringList;

#define TRIMORA_TAPE_CATALOGUE_REEL(Nom, Champ) \
  float Nom() const { return Champ; }          \
  void Set##Nom(float p_valeur) { Champ = p_valeur; }
#define TRIMORA_TAPE_CATALOGUE_TEXTE(Nom, Champ)      \
  const std::string& Nom() const { return Champ; } \
  void Set##Nom(const std::string& p_valeur) { Champ = p_valeur; }

// One tape of the catalogue.
class t_itemCatalogueTape {
public:
  std::string f_TapeName;
  float f_TapeWidth;  // metres
  std::string f_Description;
  std::string f_Reference;
  float f_speed1;
  float f_acceleration1;
  float f_deceleration1;
  float f_speed2;
  float f_acceleration2;
  float f_deceleration2;
  float f_DPI;  // deniers per inch of width
  float f_MasseTotaleFibreColleGrM2;
  float f_ModuleLongNewtonParDenier;
  float f_ModuleTransNewtonParDenier;
  float f_DenierParBande;
  float f_TapeFibre1_ModuleLongNewtonParDenier;
  float f_TapeFibre2_ModuleLongNewtonParDenier;
  float f_TapeFibre1_DenierParBande;
  float f_TapeFibre2_DenierParBande;
  std::string f_TapeFibre1_Nature;
  std::string f_TapeFibre2_Nature;
  float f_PourcentageResine;
  float f_coefPoissonLT;
  float f_coefPoissonTL;
  float f_ModuleCisaillement_NewtonParDenier;
  TColor f_DefaultColor;  // red in the low byte

  t_itemCatalogueTape() { reset(); }

  // Numbers 0, texts empty, the two fibre natures "N/A".
  void reset();
  // Reference, " > ", name.
  std::string RetourneLigneCombo() const;

  TRIMORA_TAPE_CATALOGUE_TEXTE(TapeName, f_TapeName)
  TRIMORA_TAPE_CATALOGUE_REEL(TapeWidth, f_TapeWidth)
  TRIMORA_TAPE_CATALOGUE_TEXTE(Description, f_Description)
  TRIMORA_TAPE_CATALOGUE_TEXTE(Reference, f_Reference)
  TRIMORA_TAPE_CATALOGUE_REEL(Speed1, f_speed1)
  TRIMORA_TAPE_CATALOGUE_REEL(Acceleration1, f_acceleration1)
  TRIMORA_TAPE_CATALOGUE_REEL(Deceleration1, f_deceleration1)
  TRIMORA_TAPE_CATALOGUE_REEL(Speed2, f_speed2)
  TRIMORA_TAPE_CATALOGUE_REEL(Acceleration2, f_acceleration2)
  TRIMORA_TAPE_CATALOGUE_REEL(Deceleration2, f_deceleration2)
  TRIMORA_TAPE_CATALOGUE_REEL(DPI, f_DPI)
  TRIMORA_TAPE_CATALOGUE_REEL(MasseTotaleFibreColleGrM2, f_MasseTotaleFibreColleGrM2)
  TRIMORA_TAPE_CATALOGUE_REEL(ModuleLongNewtonParDenier, f_ModuleLongNewtonParDenier)
  TRIMORA_TAPE_CATALOGUE_REEL(ModuleTransNewtonParDenier, f_ModuleTransNewtonParDenier)
  TRIMORA_TAPE_CATALOGUE_REEL(DenierParBande, f_DenierParBande)
  TRIMORA_TAPE_CATALOGUE_REEL(TapeFibre1_ModuleLongNewtonParDenier, f_TapeFibre1_ModuleLongNewtonParDenier)
  TRIMORA_TAPE_CATALOGUE_REEL(TapeFibre2_ModuleLongNewtonParDenier, f_TapeFibre2_ModuleLongNewtonParDenier)
  TRIMORA_TAPE_CATALOGUE_REEL(TapeFibre1_DenierParBande, f_TapeFibre1_DenierParBande)
  TRIMORA_TAPE_CATALOGUE_REEL(TapeFibre2_DenierParBande, f_TapeFibre2_DenierParBande)
  TRIMORA_TAPE_CATALOGUE_TEXTE(TapeFibre1_Nature, f_TapeFibre1_Nature)
  TRIMORA_TAPE_CATALOGUE_TEXTE(TapeFibre2_Nature, f_TapeFibre2_Nature)
  TRIMORA_TAPE_CATALOGUE_REEL(PourcentageResine, f_PourcentageResine)
  TRIMORA_TAPE_CATALOGUE_REEL(CoefPoissonLT, f_coefPoissonLT)
  TRIMORA_TAPE_CATALOGUE_REEL(CoefPoissonTL, f_coefPoissonTL)
  TRIMORA_TAPE_CATALOGUE_REEL(ModuleCisaillement_NewtonParDenier, f_ModuleCisaillement_NewtonParDenier)
  TColor DefaultColor() const { return f_DefaultColor; }
  void SetDefaultColor(TColor p_valeur) { f_DefaultColor = p_valeur; }
};

#undef TRIMORA_TAPE_CATALOGUE_REEL
#undef TRIMORA_TAPE_CATALOGUE_TEXTE

class t_CatalogueTape : public t_ownedList<t_itemCatalogueTape> {
public:
  t_CatalogueTape();
  ~t_CatalogueTape();
  t_CatalogueTape(const t_CatalogueTape&) = delete;
  t_CatalogueTape& operator=(const t_CatalogueTape&) = delete;

  int32_t ajouter(std::unique_ptr<t_itemCatalogueTape> p_item) { return add(std::move(p_item)); }
  // None for an index out of range.
  const t_itemCatalogueTape* get_element(int32_t p_indice) const;
  t_itemCatalogueTape* get_element(int32_t p_indice);
  // An index out of range does nothing.
  void supprimer(int32_t p_indice);
  void vider() { clear(); }

  // Refilled with every entry's combo line on each read.
  const TStringList& ListeTapeAffichage();
  // The first entry whose combo line equals the trimmed text, ignoring letter case; -1.
  int32_t RetourneIndexRefAndTapeName(const std::string& p_RefAndTapeName) const;

  // Empties the catalogue, then reads a text file (".csv", any case) or a workbook. False
  // for an empty name or a missing file; a workbook that cannot be read is also false
  // (with the tapes read before the fault) and one logger line.
  bool LoadCatalogueTapeFromXLSorCSVFile(const std::string& p_filename);
  bool LoadCatalogueTapeFromCSVFile(const std::string& p_filename);
  bool LoadCatalogueTapeFromXLSFile(const std::string& p_filename);

private:
  std::unique_ptr<TStringList> f_listeTapeAffichage;
};
