#pragma once
// The yardstick loops' accelerations, as a user would write them: n bodies
// under the pull -G*M'*r_axis/r^3 of every other body, each pair i < j once
// (one sqrt, cube(r) for r^3) with the reaction on j by the mass ratio. The
// arrays hold bodies 0..n-1.

#include <cmath>

namespace velmora::bench {

template <class Cube>
void HandWrittenGravity(int n, const double* x, const double* y, const double* m, const double* g, double* ax,
                        double* ay, Cube cube) {
  for (int i = 0; i < n; ++i) ax[i] = ay[i] = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double dx = x[i] - x[j], dy = y[i] - y[j];
      const double r3 = cube(std::sqrt(dx * dx + dy * dy));
      const double fx = -g[i] * m[j] * dx / r3, fy = -g[i] * m[j] * dy / r3;
      const double ratio = m[i] / m[j];
      ax[i] += fx;
      ax[j] -= ratio * fx;
      ay[i] += fy;
      ay[j] -= ratio * fy;
    }
}

inline double Cube(double r) { return r * r * r; }

}  // namespace velmora::bench
