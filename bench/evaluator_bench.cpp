// One acceleration-law evaluation of inverse-square gravity (general field 0,
// interaction -G*M'*rx/r^3) for N bodies with every pair switched, next to a
// hand-written loop that computes the same accelerations.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gravity_system.h"
#include "model/evaluator.h"
#include "model/state.h"

namespace velmora {
namespace {

void FillSystem(SimulationState& s, int n) {
  s.Totalcuerpos = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) {
    s.Constantes[i][slot::X] = std::cos(i * 0.7) * (1 + i * 0.1);
    s.Constantes[i][slot::Y] = std::sin(i * 0.7) * (1 + i * 0.1);
    s.Constantes[i][slot::Mass] = 1 + 0.01 * i;
    s.Constantes[i][slot::Constant('G')] = 1;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) s.Cocientemasas[i][j] = s.Constantes[i][slot::Mass] / s.Constantes[j][slot::Mass];
  bench::SetGravityLaw(s);
}

void BM_Derivades(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SimulationState s;
  FillSystem(s, n);
  for (auto _ : state) {
    Derivades(s);
    benchmark::DoNotOptimize(s.Derivadax[1]);
  }
  state.SetItemsProcessed(state.iterations() * n * (n - 1) / 2);
}

void BM_HandWritten(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SimulationState s;
  FillSystem(s, n);
  std::vector<double> x(n + 1), y(n + 1), m(n + 1), g(n + 1), ax(n + 1), ay(n + 1);
  for (int i = 1; i <= n; ++i) {
    x[i] = s.Constantes[i][slot::X];
    y[i] = s.Constantes[i][slot::Y];
    m[i] = s.Constantes[i][slot::Mass];
    g[i] = s.Constantes[i][slot::Constant('G')];
  }
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i) ax[i] = ay[i] = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        const double dx = x[i] - x[j], dy = y[i] - y[j];
        const double r = std::sqrt(dx * dx + dy * dy);
        const double k = -g[i] * m[j] / std::pow(r, 3);
        const double ratio = m[i] / m[j];
        ax[i] += k * dx;
        ay[i] += k * dy;
        ax[j] -= ratio * k * dx;
        ay[j] -= ratio * k * dy;
      }
    benchmark::DoNotOptimize(ax.data());
    benchmark::DoNotOptimize(ay.data());
  }
  state.SetItemsProcessed(state.iterations() * n * (n - 1) / 2);
}

BENCHMARK(BM_Derivades)->Arg(2)->Arg(10)->Arg(50);
BENCHMARK(BM_HandWritten)->Arg(2)->Arg(10)->Arg(50);

}  // namespace
}  // namespace velmora
