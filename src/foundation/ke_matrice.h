#pragma once
// The general dense matrix: rows × columns of reals kept in double precision but read
// and written one by one as singles, with row operations, a product with a vector, an
// inversion and a stream form.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/exceptions.h"

class TStream;
class t_liste_reels;

// An access outside the matrix.
class EIndexMatriceInvalid : public Exception {
public:
  explicit EIndexMatriceInvalid(const std::string& message) : Exception(message) {}
};

class t_matrice {
public:
  std::vector<double> f_valeurs;  // row by row: (i, j) at i × f_nbColonnes + j
  int32_t f_nbLignes = 0;
  int32_t f_nbColonnes = 0;

  t_matrice() = default;
  static std::unique_ptr<t_matrice> copie(const t_matrice& p_source);
  void transfererFrom(const t_matrice& p_source);

  // Narrowed to single; outside the matrix raises EIndexMatriceInvalid.
  float GET_valeur(int32_t i_lig, int32_t i_col) const;
  void SET_valeur(int32_t i_lig, int32_t i_col, float p_valeur);
  void remplir(int32_t p_size_lig, int32_t p_size_col, float p_val);
  void Set_matrice_nulle();
  // Appends the row; the first row of an empty matrix sets the column count, and a
  // shorter row is the list's index error.
  void AjoutLigne(std::unique_ptr<t_liste_reels> p_ligne);
  void Switch_lignes(int32_t i_lig1, int32_t i_lig2);
  // The quotients stay in double precision.
  void Div_ligne_scalaire(int32_t i_lig, float p_Divisor);
  // target += multiplier × source, each result rounded to single.
  void Add_ligne_multipliee(int32_t i_source, int32_t i_target, float p_Multiplier);
  // One value per row, summed in single precision over the vector's values; a vector
  // longer than the column count raises EIndexMatriceInvalid.
  std::unique_ptr<t_liste_reels> Mul_Vecteur(const t_liste_reels& p_vect) const;

  // The inverse; pv_error 0 on success. A matrix without rows or columns gives an empty
  // result of the same size. A matrix the direct solver cannot invert (singular, not
  // square) goes through InverserMatriceOld, which sets pv_error.
  std::unique_ptr<t_matrice> InverserMatrice(uint8_t& pv_error) const;
  // Gauss–Jordan in single precision, the matrix taken as square: pv_error 1 without
  // rows, 2 when singular (the result then holds the partly reduced matrix).
  std::unique_ptr<t_matrice> InverserMatriceOld(uint8_t& pv_error) const;

  // Int32 rows, Int32 columns, then every value as a double, row by row.
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version) const;
  // Negative counts, or more values than the stream holds, raise EReadError before
  // anything changes.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

private:
  void checkIndex(int32_t i_lig, int32_t i_col) const;
  double* ligne(int32_t i_lig);
};
