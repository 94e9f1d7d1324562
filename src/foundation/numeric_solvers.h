#pragma once
// The in-process stand-ins for the outside numerical libraries. Private to the
// foundation sources; the linear-algebra library stays inside numeric_solvers.cpp.

#include <array>
#include <complex>
#include <cstdint>

// Inverts the n × n row-major matrix by full-pivot LU; false (values untouched) when it
// is not invertible.
bool InverserMatriceLU(double* values, int32_t n);

// The eigenvalues of a general real 4 × 4 row-major matrix and their eigenvectors
// (column k of `vectors`, row-major, belongs to value k), in the solver's order; false
// when the solver does not converge.
bool ValeursPropres4x4(const std::array<double, 16>& m, std::array<std::complex<double>, 4>& values,
                       std::array<std::complex<double>, 16>& vectors);
