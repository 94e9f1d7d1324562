#pragma once
// The coefficient sweeps shared by the 2D and 3D natural splines (only their sources
// include this). On segment i, with dt = t − t_i, the spline is
// A_i + B_i·dt + C_i·dt² + D_i·dt³; every vector is solved coordinate by coordinate.

#include <array>
#include <cstddef>
#include <vector>

namespace natural_spline {

// The factor 1/3 of the coefficient formulas, as a single.
inline constexpr float kUnTiers = 0.33333334f;

template <std::size_t N>
using Vec = std::array<float, N>;

// The points A (n + 1 of them for n segments), their times and the coefficients.
template <std::size_t N>
struct Coefficients {
  std::vector<Vec<N>> A, B, C, D;
  std::vector<float> t;

  int segments() const { return int(A.size()) - 1; }
  float dt(int i) const { return t[std::size_t(i) + 1] - t[std::size_t(i)]; }

  // B_i and D_i for every segment, from C.
  void LinearAndCubicTerms() {
    const int n = segments();
    B.assign(std::size_t(n > 0 ? n : 0), Vec<N>{});
    D.assign(B.size(), Vec<N>{});
    for (int i = n - 1; i >= 0; --i) {
      const std::size_t s = std::size_t(i);
      const float h = dt(i);
      for (std::size_t c = 0; c < N; ++c) {
        B[s][c] = (A[s + 1][c] - A[s][c]) / h - kUnTiers * h * (C[s + 1][c] + 2 * C[s][c]);
        D[s][c] = kUnTiers * (C[s + 1][c] - C[s][c]) / h;
      }
    }
  }

  // The tridiagonal forward sweep over the inner points, then back substitution. The
  // clamped ends take the end chords as end derivatives; free ends have C = 0.
  void Solve(bool p_clamped) {
    const int n = segments();
    C.assign(std::size_t(n + 1), Vec<N>{});
    if (n < 1) {
      LinearAndCubicTerms();
      return;
    }
    std::vector<float> ell(std::size_t(n + 1)), mu(std::size_t(n + 1));
    std::vector<Vec<N>> z(std::size_t(n + 1));
    if (p_clamped) {
      ell[0] = 2 * dt(0);
      mu[0] = 0.5f;
      for (std::size_t c = 0; c < N; ++c) z[0][c] = 3 * (1 / dt(0) - 1) * (A[1][c] - A[0][c]) / ell[0];
    } else {
      ell[0] = 1;
      mu[0] = 0;
    }
    for (int i = 1; i < n; ++i) {
      const std::size_t s = std::size_t(i);
      const float hPrec = dt(i - 1), h = dt(i);
      const float d2 = t[s + 1] - t[s - 1];
      ell[s] = 2 * d2 - hPrec * mu[s - 1];
      mu[s] = h / ell[s];
      for (std::size_t c = 0; c < N; ++c) {
        const float alpha = 3 * (hPrec * A[s + 1][c] - d2 * A[s][c] + h * A[s - 1][c]) / (hPrec * h);
        z[s][c] = (alpha - hPrec * z[s - 1][c]) / ell[s];
      }
    }
    const std::size_t sn = std::size_t(n);
    if (p_clamped) {
      const float hFin = dt(n - 1);
      ell[sn] = hFin * (2 - mu[sn - 1]);
      for (std::size_t c = 0; c < N; ++c) {
        const float alphaFin = 3 * (1 - 1 / hFin) * (A[sn][c] - A[sn - 1][c]);
        C[sn][c] = (alphaFin - hFin * z[sn - 1][c]) / ell[sn];
      }
    }
    for (int i = n - 1; i >= 0; --i) {
      const std::size_t s = std::size_t(i);
      for (std::size_t c = 0; c < N; ++c) C[s][c] = z[s][c] - mu[s] * C[s + 1][c];
    }
    LinearAndCubicTerms();
  }
};

// The segment of time p_t and the time elapsed in it; the ends hold beyond the range.
inline void FindSegment(const std::vector<float>& p_t, float p_temps, int& pv_segment, float& pv_dt) {
  const int n = int(p_t.size()) - 1;
  if (p_temps <= p_t[0]) {
    pv_segment = 0;
    pv_dt = 0;
  } else if (p_temps >= p_t[std::size_t(n)]) {
    pv_segment = n - 1;
    pv_dt = p_t[std::size_t(n)] - p_t[std::size_t(n) - 1];
  } else {
    int i = 0;
    while (!(p_temps < p_t[std::size_t(i) + 1])) ++i;
    pv_segment = i;
    pv_dt = p_temps - p_t[std::size_t(i)];
  }
}

// Times i/n of the n + 1 points; a single point sits at 0.
inline std::vector<float> UniformTimes(int p_nbPoints) {
  std::vector<float> temps(static_cast<std::size_t>(p_nbPoints), 0.0f);
  for (int i = 1; i < p_nbPoints; ++i) temps[std::size_t(i)] = float(double(i) / (p_nbPoints - 1));
  return temps;
}

}  // namespace natural_spline
