#pragma once
// Fibre mixes (the fibres a pass head carries side by side, with their deniers and
// spacings) and the fibre catalogue with its display lines for choice lists.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class TStringList;
class t_liste_reels;
class t_liste_vect2;

class t_FibreList {
public:
  std::string f_identMix;
  std::string f_commentMix;
  std::unique_ptr<TStringList> f_listeFibreName;           // head order
  std::unique_ptr<t_liste_reels> f_listeFibreDenier;       // parallel to the names
  std::unique_ptr<t_liste_reels> f_listeSpaceBetweenFibre;  // fibre i to i + 1: one fewer

  t_FibreList();
  ~t_FibreList();
  t_FibreList(const t_FibreList&) = delete;
  t_FibreList& operator=(const t_FibreList&) = delete;

  // Empties the texts and the three lists.
  void Reset();

  float TotalDenier() const;
  // The sum of the spacings.
  float GetTotalWidthHead() const;
  // Centred on the pass: minus half the width plus the first min(p_idFibre, spacings) spacings.
  float GetPosFibreOnHead(int32_t p_idFibre) const;
  // Grams per metre (a denier is grams per 9000 m).
  float GetFibreWeightPerM() const;

  // The mix record at the tail of a fibre script; each part read replaces its field.
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  const std::string& IdentMix() const { return f_identMix; }
  void SetIdentMix(const std::string& p_valeur) { f_identMix = p_valeur; }
  const std::string& CommentMix() const { return f_commentMix; }
  void SetCommentMix(const std::string& p_valeur) { f_commentMix = p_valeur; }
  TStringList& listeFibreName() { return *f_listeFibreName; }
  const TStringList& listeFibreName() const { return *f_listeFibreName; }
  t_liste_reels& listeFibreDenier() { return *f_listeFibreDenier; }
  const t_liste_reels& listeFibreDenier() const { return *f_listeFibreDenier; }
  t_liste_reels& listeSpaceBetweenFibre() { return *f_listeSpaceBetweenFibre; }
  const t_liste_reels& listeSpaceBetweenFibre() const { return *f_listeSpaceBetweenFibre; }
};

// One fibre of the catalogue with its mechanical data.
class t_itemCatalogueFibre {
public:
  std::string f_FibreName;
  float f_Density = 0;   // g/cm3
  float f_Modulus1 = 0;  // grams per denier
  float f_Modulus2 = 0;  // gigapascals
  float f_Tenacity = 0;  // gram-force per denier
  float f_Elongation_at_break = 0;
  float f_UVResist = 0;
  float f_Flex_loss = 0;
  std::unique_ptr<t_liste_vect2> f_ListDenierAndResinRatioAvailable;  // (denier, resin ratio) pairs

  t_itemCatalogueFibre();
  ~t_itemCatalogueFibre();
  t_itemCatalogueFibre(const t_itemCatalogueFibre&) = delete;
  t_itemCatalogueFibre& operator=(const t_itemCatalogueFibre&) = delete;

  // The name, then the four mechanical values when any of them is above 0.001.
  std::string RetourneLigneCombo() const;

  const std::string& FibreName() const { return f_FibreName; }
  void SetFibreName(const std::string& p_valeur) { f_FibreName = p_valeur; }
  float Density() const { return f_Density; }
  void SetDensity(float p_valeur) { f_Density = p_valeur; }
  float Modulus1() const { return f_Modulus1; }
  void SetModulus1(float p_valeur) { f_Modulus1 = p_valeur; }
  float Modulus2() const { return f_Modulus2; }
  void SetModulus2(float p_valeur) { f_Modulus2 = p_valeur; }
  float Tenacity() const { return f_Tenacity; }
  void SetTenacity(float p_valeur) { f_Tenacity = p_valeur; }
  float Elongation_at_break() const { return f_Elongation_at_break; }
  void SetElongation_at_break(float p_valeur) { f_Elongation_at_break = p_valeur; }
  float UVResist() const { return f_UVResist; }
  void SetUVResist(float p_valeur) { f_UVResist = p_valeur; }
  float Flex_loss() const { return f_Flex_loss; }
  void SetFlex_loss(float p_valeur) { f_Flex_loss = p_valeur; }
  t_liste_vect2& ListDenierAndResinRatioAvailable() { return *f_ListDenierAndResinRatioAvailable; }
  const t_liste_vect2& ListDenierAndResinRatioAvailable() const { return *f_ListDenierAndResinRatioAvailable; }
};

class t_CatalogueFibre : public t_ownedList<t_itemCatalogueFibre> {
public:
  t_CatalogueFibre();
  ~t_CatalogueFibre();
  t_CatalogueFibre(const t_CatalogueFibre&) = delete;
  t_CatalogueFibre& operator=(const t_CatalogueFibre&) = delete;

  int32_t ajouter(std::unique_ptr<t_itemCatalogueFibre> p_item) { return add(std::move(p_item)); }
  // None for an index out of range.
  const t_itemCatalogueFibre* get_element(int32_t p_indice) const;
  t_itemCatalogueFibre* get_element(int32_t p_indice);
  // An index out of range does nothing.
  void supprimer(int32_t p_indice);
  void vider() { clear(); }

  // Rebuilt from the entries on each read.
  const TStringList& ListeFibreAffichage();

private:
  std::unique_ptr<TStringList> f_listeFibreAffichage;
};
