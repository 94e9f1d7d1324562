/*
 * Runs Eigen's dense solvers on plain row-major arrays: inversion in place through a mapped view,
 * and eigenpairs of a 4 × 4 matrix through copies.
 */
#include "foundation/numeric_solvers.h"

#include <Eigen/Eigenvalues>
#include <Eigen/LU>

bool InverserMatriceLU(double* values, int32_t n) {
  using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  Eigen::Map<Matrix> m(values, n, n);
  Eigen::FullPivLU<Matrix> lu(m);
  if (!lu.isInvertible()) return false;
  // The map writes straight into the caller's buffer; `lu` factored its own copy, so overwriting
  // the source here is harmless.
  m = lu.inverse();
  return true;
}

bool ValeursPropres4x4(const std::array<double, 16>& m, std::array<std::complex<double>, 4>& values,
                       std::array<std::complex<double>, 16>& vectors) {
  Eigen::Matrix4d a;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) a(i, j) = m[size_t(4 * i + j)];
  Eigen::EigenSolver<Eigen::Matrix4d> solver(a, true);
  if (solver.info() != Eigen::Success) return false;
  for (int k = 0; k < 4; ++k) {
    values[size_t(k)] = solver.eigenvalues()(k);
    for (int i = 0; i < 4; ++i) vectors[size_t(4 * i + k)] = solver.eigenvectors()(i, k);
  }
  return true;
}
