/*
 * Stores a dense matrix as one row-major vector of doubles, with cell access, row operations, a
 * vector product, inversion and stream transfer. Cells read or set one at a time pass through
 * single precision, while swapping and dividing rows work directly on the stored doubles.
 * Inversion first tries the direct solver on a copy; if that fails, it reduces a working copy to
 * the identity while repeating each row operation on a second matrix that starts as the identity.
 * The two counts and the value vector must change together, because the index arithmetic relies on
 * them matching.
 */
#include "foundation/ke_matrice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numeric_solvers.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// Below this a pivot counts as zero (the single nearest 1e-10).
constexpr float kPivotNul = 1e-10f;

std::string texteIndexInvalide(int32_t i_lig, int32_t i_col, int32_t nbLignes, int32_t nbColonnes) {
  return "Acces à l'élément i_lig=" + std::to_string(i_lig) + ", i_col=" + std::to_string(i_col) +
         " impossible avec la matrice de taille NbLignes=" + std::to_string(nbLignes) +
         " NbColonnes=" + std::to_string(nbColonnes);
}

}  // namespace

std::unique_ptr<t_matrice> t_matrice::copie(const t_matrice& p_source) {
  return std::make_unique<t_matrice>(p_source);
}

void t_matrice::transfererFrom(const t_matrice& p_source) {
  if (&p_source != this) *this = p_source;
}

void t_matrice::checkIndex(int32_t i_lig, int32_t i_col) const {
  if (i_lig < 0 || i_lig >= f_nbLignes || i_col < 0 || i_col >= f_nbColonnes)
    throw EIndexMatriceInvalid(texteIndexInvalide(i_lig, i_col, f_nbLignes, f_nbColonnes));
}

// The pointer is good only until the value vector is resized or replaced. A bad row is reported
// with column 0.
double* t_matrice::ligne(int32_t i_lig) {
  if (i_lig < 0 || i_lig >= f_nbLignes)
    throw EIndexMatriceInvalid(texteIndexInvalide(i_lig, 0, f_nbLignes, f_nbColonnes));
  return f_valeurs.data() + size_t(i_lig) * size_t(f_nbColonnes);
}

float t_matrice::GET_valeur(int32_t i_lig, int32_t i_col) const {
  checkIndex(i_lig, i_col);
  return float(f_valeurs[size_t(i_lig) * size_t(f_nbColonnes) + size_t(i_col)]);
}

void t_matrice::SET_valeur(int32_t i_lig, int32_t i_col, float p_valeur) {
  checkIndex(i_lig, i_col);
  f_valeurs[size_t(i_lig) * size_t(f_nbColonnes) + size_t(i_col)] = p_valeur;
}

// Earlier contents are lost and negative sizes become 0. The cell count is multiplied in size_t so
// that large sizes do not overflow 32 bits.
void t_matrice::remplir(int32_t p_size_lig, int32_t p_size_col, float p_val) {
  f_nbLignes = std::max(p_size_lig, 0);
  f_nbColonnes = std::max(p_size_col, 0);
  f_valeurs.assign(size_t(f_nbLignes) * size_t(f_nbColonnes), p_val);
}

void t_matrice::Set_matrice_nulle() { std::fill(f_valeurs.begin(), f_valeurs.end(), 0.0); }

void t_matrice::AjoutLigne(std::unique_ptr<t_liste_reels> p_ligne) {
  if (f_nbLignes == 0) f_nbColonnes = p_ligne->Count();
  // The row is read in full before the matrix grows, so a list that is too short throws with the
  // stored values untouched. Values beyond the column count are ignored.
  std::vector<double> row(static_cast<size_t>(f_nbColonnes));
  for (int32_t j = 0; j < f_nbColonnes; ++j) row[size_t(j)] = p_ligne->GET_valeur(j);
  f_valeurs.insert(f_valeurs.end(), row.begin(), row.end());
  ++f_nbLignes;
}

void t_matrice::Switch_lignes(int32_t i_lig1, int32_t i_lig2) {
  double* a = ligne(i_lig1);
  double* b = ligne(i_lig2);
  // A row is not swapped with itself, because std::swap_ranges needs ranges that do not overlap.
  if (a != b) std::swap_ranges(a, a + f_nbColonnes, b);
}

void t_matrice::Div_ligne_scalaire(int32_t i_lig, float p_Divisor) {
  double* row = ligne(i_lig);
  for (int32_t j = 0; j < f_nbColonnes; ++j) row[j] /= double(p_Divisor);
}

void t_matrice::Add_ligne_multipliee(int32_t i_source, int32_t i_target, float p_Multiplier) {
  // These two calls serve only as checks: both rows are validated before a cell changes, even when
  // there are no columns.
  ligne(i_source);
  ligne(i_target);
  for (int32_t j = 0; j < f_nbColonnes; ++j)
    SET_valeur(i_target, j,
               float(double(GET_valeur(i_target, j)) + double(p_Multiplier) * GET_valeur(i_source, j)));
}

// The inner loop follows the vector's length, so a shorter vector acts as if padded with zeros:
// row (1, 2, 3) times (10, 20) gives 50.
std::unique_ptr<t_liste_reels> t_matrice::Mul_Vecteur(const t_liste_reels& p_vect) const {
  auto result = std::make_unique<t_liste_reels>();
  for (int32_t i = 0; i < f_nbLignes; ++i) {
    float sum = 0;
    for (int32_t j = 0; j < p_vect.Count(); ++j)
      sum = float(sum + double(GET_valeur(i, j)) * p_vect.GET_valeur(j));
    result->Ajouter(sum);
  }
  return result;
}

std::unique_ptr<t_matrice> t_matrice::InverserMatrice(uint8_t& pv_error) const {
  pv_error = 0;
  auto result = std::make_unique<t_matrice>();
  if (f_nbLignes == 0 || f_nbColonnes == 0) {
    result->f_nbLignes = f_nbLignes;
    result->f_nbColonnes = f_nbColonnes;
    return result;
  }
  if (f_nbLignes == f_nbColonnes) {
    result->f_nbLignes = f_nbLignes;
    result->f_nbColonnes = f_nbColonnes;
    // The solver overwrites its input, so it gets a copy; after a failure the fallback still
    // starts from the original values.
    result->f_valeurs = f_valeurs;
    if (InverserMatriceLU(result->f_valeurs.data(), f_nbLignes)) return result;
  }
  return InverserMatriceOld(pv_error);
}

std::unique_ptr<t_matrice> t_matrice::InverserMatriceOld(uint8_t& pv_error) const {
  t_matrice A(*this);
  // The row count sets the size: extra columns do not influence the result, and with too few the
  // diagonal read raises EIndexMatriceInvalid unless a zero pivot stops the loop first.
  const int32_t n = f_nbLignes;
  auto I = std::make_unique<t_matrice>();
  I->remplir(n, n, 0);
  pv_error = 0;
  if (n == 0) {
    pv_error = 1;
    return I;
  }
  for (int32_t i = 0; i < n; ++i) I->SET_valeur(i, i, 1);
  if (n == 1) {
    float a = A.GET_valeur(0, 0);
    if (std::fabs(a) < kPivotNul) pv_error = 2;
    else I->SET_valeur(0, 0, 1 / a);
    return I;
  }
  for (int32_t i = 0; i < n && pv_error == 0; ++i) {
    if (std::fabs(A.GET_valeur(i, i)) < kPivotNul) {
      // Failure is assumed until a usable row turns up.
      pv_error = 2;
      // Exchange with the first usable row below, not the largest.
      for (int32_t r = i + 1; r < n; ++r) {
        if (std::fabs(A.GET_valeur(r, i)) > kPivotNul) {
          A.Switch_lignes(r, i);
          I->Switch_lignes(r, i);
          pv_error = 0;
          break;
        }
      }
      if (pv_error != 0) break;
    }
    float d = A.GET_valeur(i, i);
    A.Div_ligne_scalaire(i, d);
    I->Div_ligne_scalaire(i, d);
    // Rows above the pivot are cleared as well as those below, so no back substitution is needed.
    for (int32_t r = 0; r < n; ++r) {
      if (r == i || !(std::fabs(A.GET_valeur(r, i)) > kPivotNul)) continue;
      // Computed once before either update, since the first one clears the cell it comes from.
      float m = -A.GET_valeur(r, i) / A.GET_valeur(i, i);
      A.Add_ligne_multipliee(i, r, m);
      I->Add_ligne_multipliee(i, r, m);
    }
  }
  return I;
}

void t_matrice::WriteToStream(TStream& p_stream, const t_chaine8&) const {
  WriteIntegerToStream(p_stream, f_nbLignes);
  WriteIntegerToStream(p_stream, f_nbColonnes);
  for (double v : f_valeurs) WriteDoubleToStream(p_stream, v);
}

void t_matrice::LoadFromStream(TStream& p_stream, const t_chaine8&) {
  int32_t lignes = ReadIntegerFromStream(p_stream);
  int32_t colonnes = ReadIntegerFromStream(p_stream);
  // Tested separately because two negative counts have a positive product: -2 and -3 would pass as
  // 6 values.
  if (lignes < 0 || colonnes < 0) CheckStreamCount(p_stream, -1, 0);
  // The product is taken in 64 bits (50000 × 50000 exceeds an int32_t), and checked before memory
  // is reserved for it.
  CheckStreamCount(p_stream, int64_t(lignes) * colonnes, 8);
  // Values go into a local vector first, so a read that throws leaves the matrix as it was.
  std::vector<double> valeurs(size_t(int64_t(lignes) * colonnes));
  for (double& v : valeurs) v = ReadDoubleFromStream(p_stream);
  f_nbLignes = lignes;
  f_nbColonnes = colonnes;
  f_valeurs = std::move(valeurs);
}
