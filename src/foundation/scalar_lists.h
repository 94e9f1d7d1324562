#pragma once
// Typed lists of scalars, indices, colours and strings, and lists of such lists, with
// their stream forms. Scalar lists store an Int32 count then their elements; readers
// refuse a negative count or one the stream cannot hold (EReadError) before reserving.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "platform/string_list.h"

class TStream;

class t_liste_entiers : public t_valueList<int32_t> {
public:
  static std::unique_ptr<t_liste_entiers> copie(const t_liste_entiers& p_source);
  int32_t ajouter(int32_t p_valeur) { return add(p_valeur); }
  void inserer(int32_t p_valeur, int32_t p_indice) { insertOrAppend(p_valeur, p_indice); }
  int32_t get_valeur(int32_t p_indice) const { return get(p_indice); }
  void SET_valeur(int32_t p_indice, int32_t p_valeur) { setOrAppend(p_indice, p_valeur); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_entiers& p_source) { assignFrom(p_source); }
  int32_t premier() const { return first(); }
  int32_t dernier() const { return last(); }
  void inverser() { reverse(); }
  void trier(bool p_ordreCroissant);
  // Int32 count, then each value as an Int32.
  void Ecrire_sur_stream(TStream& p_stream) const;
  void Lire_Stream(TStream& p_stream);
};

// A list of integers used as indices (of points, of loops...).
class t_liste_indice : public t_liste_entiers {
public:
  static std::unique_ptr<t_liste_indice> copie(const t_liste_entiers& p_source);
  // Position of the first element equal to p_val; -1 when none.
  int32_t indice(int32_t p_val) const;
  // For an ascending list: position of the last value not above p_val before the first
  // value above it; -1 when the first value is already above.
  int32_t indiceValInferieure(int32_t p_val) const;
  // Negative values among positions 0 .. min(p_index, count - 1).
  int32_t CountValNegUntilIndex(int32_t p_index) const;
  // Closes an index loop: with more than one value, appends a copy of the first.
  void fermer();
  // Restarts a closed loop (last value = first) at position p_indice: a b c d a at 2
  // gives c d a b c. Nothing from position count - 1 on.
  void StartListeFermeAtIndice(int32_t p_indice);
  void SupprimerValeur(int32_t p_val);
  // Sorts ascending and leaves each value once.
  void trierEtRetirerDoublon();
};

// Sorts the list, then, ascending, starts it at the smallest value not below p_val
// (followed by the smaller values) or, descending, at the largest value not above p_val.
// A list where no value qualifies stays merely sorted.
void TrierListeIndiceAPartirDe(t_liste_indice& p_liste, int32_t p_val, bool p_ordreCroissant);

class t_liste_liste_indice : public t_ownedList<t_liste_indice> {
public:
  int32_t ajouter(std::unique_ptr<t_liste_indice> p_liste) { return add(std::move(p_liste)); }
  t_liste_indice* get_liste(int32_t p_indice) const { return get(p_indice); }
  void supprimer_liste(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// A jagged integer matrix: one owned list per row.
class t_Mat_entiers : public t_ownedList<t_liste_entiers> {
public:
  static std::unique_ptr<t_Mat_entiers> copie(const t_Mat_entiers& p_source);
  int32_t Ajouter_liste(std::unique_ptr<t_liste_entiers> p_liste) { return add(std::move(p_liste)); }
  // nullptr when the matrix has no rows.
  t_liste_entiers* Get_liste(int32_t i_lig) const;
  // Values in the row; 0 when the matrix has no rows.
  int32_t GET_count(int32_t i_lig) const;
  int32_t GET_valeur(int32_t i_lig, int32_t i_col) const;
  void supprimerLigne(int32_t i_lig) { remove(i_lig); }
  void TransfererFrom(const t_Mat_entiers& p_source) { assignFrom(p_source); }
  void vider() { clear(); }
  // Row count, then per row its value count and values, all Int32. The reader appends
  // the rows it reads to those already there.
  void WriteToStream(TStream& p_stream) const;
  void ReadFromStream(TStream& p_stream);
};

class t_liste_Mat_entiers : public t_ownedList<t_Mat_entiers> {
public:
  static std::unique_ptr<t_liste_Mat_entiers> copie(const t_liste_Mat_entiers& p_source);
  int32_t ajouter(std::unique_ptr<t_Mat_entiers> p_mat) { return add(std::move(p_mat)); }
  // Row p_j of matrix p_i.
  t_liste_entiers* Get_valeur(int32_t p_i, int32_t p_j) const;
  // Replaces row p_j of matrix p_i (appends it past the last row); past the last matrix,
  // appends a new matrix holding p_valeur as its only row, whatever p_i.
  void Set_valeur(int32_t p_i, int32_t p_j, std::unique_ptr<t_liste_entiers> p_valeur);
  void supprimer(int32_t p_index) { remove(p_index); }
  void vider() { clear(); }
};

// A jagged integer matrix kept as plain arrays.
class t_MatArray_entiers {
public:
  std::vector<std::vector<int32_t>> f_Matrice;

  t_MatArray_entiers() = default;
  // An empty matrix filled by LoadFromStream.
  t_MatArray_entiers(TStream& p_stream, const t_chaine8& p_version);
  static std::unique_ptr<t_MatArray_entiers> copie(const t_MatArray_entiers& p_source);

  // The layout of t_Mat_entiers; the reader appends rows.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version) const;

  int32_t Count() const { return int32_t(f_Matrice.size()); }
  int32_t GET_count(int32_t i_lig) const;
  int32_t GET_valeur(int32_t i_lig, int32_t i_col) const;
  void SET_valeur(int32_t i_lig, int32_t i_col, int32_t p_valeur);
  // New rows are empty, cut rows are dropped.
  void setNbLignes(int32_t p_nbLignes);
  // New entries are 0.
  void setNbCols(int32_t i_lig, int32_t p_nbCols);
};

class t_liste_reels : public t_valueList<float> {
public:
  static std::unique_ptr<t_liste_reels> copie(const t_liste_reels& p_source);
  int32_t Ajouter(float p_value) { return add(p_value); }
  void inserer(float p_valeur, int32_t p_indice) { insertOrAppend(p_valeur, p_indice); }
  float GET_valeur(int32_t i) const { return get(i); }
  void SET_valeur(int32_t i, float p_valeur) { setOrAppend(i, p_valeur); }
  // An index outside the list is ignored.
  void supprime(int32_t p_indice);
  void vider() { clear(); }
  void transfererFrom(const t_liste_reels& p_source) { assignFrom(p_source); }
  void inverser() { reverse(); }
  void trier(bool p_ordreCroissant);

  // Linear interpolation at p_ratio of the list's length (0 and 1 are the ends;
  // outside, the first or last interval is extended). 0 for an empty list.
  float Get_Valeur_interpo_lineaire(float p_ratio) const;
  // Index of the largest / smallest value (the first on ties), with the value; -1 and 0
  // for an empty list.
  int32_t Get_IndiceMax(float& pv_max) const;
  int32_t Get_IndiceMin(float& pv_min) const;
  float Get_Min() const;
  // Sum in single precision divided by the count; 0 for an empty list.
  float Get_Moyenne() const;
  // Index of the value nearest to p_val among those strictly closer than p_seuil; -1 when none.
  int32_t TrouveIndexValeurPlusProche(float p_val, float p_seuil) const;
  // For an ascending list: the first index whose value is above p_valSeuil; -1 when none.
  int32_t TrouveIndexValeurSuperieurPourListeTriee(float p_valSeuil) const;

  // "%0.6f" values joined by ";", each preceded by "<index>:" with p_withId.
  std::string ToText(bool p_withId) const;
  // One "%0.6f" value per line ("<index>;<value>" with p_withId), CR LF, Windows-1252.
  void ToFile(const std::string& p_filename, bool p_withId) const;

  // Int32 count, then each value in the stream's real width.
  void Ecrire_sur_stream(TStream& p_stream, t_ReelTypeEnum p_reelType) const;
  void Lire_Stream(TStream& p_stream, t_ReelTypeEnum p_reelType);
};

class t_liste_liste_reels : public t_ownedList<t_liste_reels> {
public:
  static std::unique_ptr<t_liste_liste_reels> create() { return std::make_unique<t_liste_liste_reels>(); }
  int32_t ajouter(std::unique_ptr<t_liste_reels> p_liste) { return add(std::move(p_liste)); }
  t_liste_reels* get_liste_reels(int32_t p_indice) const { return get(p_indice); }
  void supprimer(int32_t p_index) { remove(p_index); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_liste_reels& p_source) { assignFrom(p_source); }
  // Int32 count, then each list as t_liste_reels stores it. The reader empties first.
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
};

class t_liste_Boolean : public t_valueList<bool> {
public:
  static std::unique_ptr<t_liste_Boolean> copie(const t_liste_Boolean& p_source);
  void ajouter(bool p_valeur) { add(p_valeur); }
  void inserer(bool p_valeur, int32_t p_indice) { insertOrAppend(p_valeur, p_indice); }
  bool GET_valeur(int32_t p_indice) const { return get(p_indice); }
  void SET_valeur(int32_t p_indice, bool p_valeur) { setOrAppend(p_indice, p_valeur); }
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_Boolean& p_source) { assignFrom(p_source); }
  // Int32 count, then one byte per value.
  void Ecrire_sur_stream(TStream& p_stream) const;
  void Lire_Stream(TStream& p_stream);
};

class t_liste_liste_Boolean : public t_ownedList<t_liste_Boolean> {
public:
  void ajouter(std::unique_ptr<t_liste_Boolean> p_liste) { add(std::move(p_liste)); }
  t_liste_Boolean* GET_valeur(int32_t p_indice) const { return get(p_indice); }
  bool Get_boolean(int32_t p_i, int32_t p_j) const;
  // Past the end of list p_i, appends to it.
  void Set_boolean(int32_t p_i, int32_t p_j, bool p_valeur);
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_liste_Boolean& p_source) { assignFrom(p_source); }
};

class t_liste_Color : public t_valueList<TColor> {
public:
  int32_t ajouter(TColor p_value) { return add(p_value); }
  // Index first; from 0 to the count (the count appends), else an index error.
  void inserer(int32_t p_indice, TColor p_color) { insertAt(p_indice, p_color); }
  TColor GET_valeur(int32_t p_indice) const { return get(p_indice); }
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_liste_Color : public t_ownedList<t_liste_Color> {
public:
  int32_t ajouter(std::unique_ptr<t_liste_Color> p_value) { return add(std::move(p_value)); }
  t_liste_Color* GET_valeur(int32_t p_indice) const { return get(p_indice); }
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_CoulRGB : public t_valueList<t_coulRGB> {
public:
  static std::unique_ptr<t_liste_CoulRGB> copie(const t_liste_CoulRGB& p_source);
  int32_t ajouter(const t_coulRGB& p_value) { return add(p_value); }
  t_coulRGB GET_valeur(int32_t p_indice) const { return get(p_indice); }
  void SET_valeur(int32_t p_indice, const t_coulRGB& p_valeur) { setOrAppend(p_indice, p_valeur); }
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_int64 : public t_valueList<int64_t> {
public:
  // An empty list filled by ReadFromStream.
  static std::unique_ptr<t_liste_int64> CreateFromStream(TStream& p_stream, const t_chaine8& p_version);
  // Int32 count, then that many Int64, appended to the values already there.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void ajouter(int64_t p_valeur) { add(p_valeur); }
  int64_t get_valeur(int32_t p_indice) const { return get(p_indice); }
  // An index below 0 or from the count on appends.
  void SET_valeur(int32_t i, int64_t p_valeur);
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void inverser() { reverse(); }
  bool Trouve(int64_t p_intToSearch) const;
};

class t_liste_couple_entiers : public t_valueList<t_couple_entier> {
public:
  static std::unique_ptr<t_liste_couple_entiers> copie(const t_liste_couple_entiers& p_source);
  void ajouter(const t_couple_entier& p_valeur) { add(p_valeur); }
  t_couple_entier get_valeur(int32_t p_indice) const { return get(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_couple_entiers& p_source) { assignFrom(p_source); }
};

class t_liste_triplet_entiers : public t_valueList<t_triplet_entier> {
public:
  void ajouter(const t_triplet_entier& p_valeur) { add(p_valeur); }
  t_triplet_entier get_valeur(int32_t p_indice) const { return get(p_indice); }
  void vider() { clear(); }
};

class t_liste_quadruplet_entiers : public t_valueList<t_quadruplet_entier> {
public:
  static std::unique_ptr<t_liste_quadruplet_entiers> copie(const t_liste_quadruplet_entiers& p_source);
  void ajouter(const t_quadruplet_entier& p_valeur) { add(p_valeur); }
  t_quadruplet_entier get_valeur(int32_t p_indice) const { return get(p_indice); }
};

class t_liste_shortInt : public t_valueList<int8_t> {
public:
  static std::unique_ptr<t_liste_shortInt> copie(const t_liste_shortInt& p_source);
  int32_t ajouter(int8_t p_valeur) { return add(p_valeur); }
  int8_t get_valeur(int32_t p_indice) const { return get(p_indice); }
  void vider() { clear(); }
  // Int32 count, then one signed byte per value.
  void WriteToStream(TStream& p_stream) const;
  void ReadFromStream(TStream& p_stream);
};

class t_liste_datetimes : public t_valueList<TDateTime> {
public:
  int32_t Ajouter(TDateTime p_value) { return add(p_value); }
  TDateTime GET_valeur(int32_t i) const { return get(i); }
  void vider() { clear(); }
};

class t_liste_stringList : public t_ownedList<TStringList> {
public:
  int32_t Ajouter(std::unique_ptr<TStringList> p_stringList) { return add(std::move(p_stringList)); }
  TStringList* get_valeur(int32_t p_indice) const { return get(p_indice); }
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};
