// An untimed run without drawing: semi-implicit Euler steps of 50 bodies
// under inverse-square gravity with every pair switched (general field 0,
// interaction -G*M'*r_axis/r^3), next to a hand-written loop that makes the
// same steps as a user would write it (r*r*r, one sqrt per pair, the
// reaction by the mass ratio) and the same loop with pow(r, 3). Each
// iteration starts from the same state and makes 100 steps.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/key_handler.h"
#include "gravity_system.h"
#include "hand_written_gravity.h"
#include "model/state.h"
#include "ratio_report.h"
#include "steppers/euler2d.h"

namespace velmora {
namespace {

constexpr int kBodies = 50;
constexpr int kStepsPerIteration = 100;
constexpr double kStep = 1e-4;

void BM_EulerStep(benchmark::State& state) {
  const SimulationState start = bench::RingSystem(kBodies, kStep);
  const EulerParams p = EulerParamsFor(start, kAccelerations, false, {});
  bench::TimeSteps(state, start, kStepsPerIteration, [&](SimulationState& s) { EulerStep(s, p); });
}

// The hand-written run; `cube(r)` gives r^3.
template <class Cube>
void HandWrittenEuler(benchmark::State& state, Cube cube) {
  const SimulationState start = bench::RingSystem(kBodies, kStep);
  const int n = kBodies;
  std::vector<double> x0(n + 1), y0(n + 1), vx0(n + 1), vy0(n + 1), m(n + 1), g(n + 1);
  for (int i = 1; i <= n; ++i) {
    const BodyRow& b = start.Constantes[i];
    x0[i] = b[slot::X], y0[i] = b[slot::Y], vx0[i] = b[slot::Vx], vy0[i] = b[slot::Vy];
    m[i] = b[slot::Mass], g[i] = b[slot::Constant('G')];
  }
  std::vector<double> x, y, vx, vy, ax(n + 1), ay(n + 1), t(n + 1);
  for (auto _ : state) {
    x = x0, y = y0, vx = vx0, vy = vy0;
    for (int step = 0; step < kStepsPerIteration; ++step) {
      for (int i = 1; i <= n; ++i) t[i] += kStep;
      bench::HandWrittenGravity(n, &x[1], &y[1], &m[1], &g[1], &ax[1], &ay[1], cube);
      for (int i = 1; i <= n; ++i) {
        vx[i] += ax[i] * kStep;
        x[i] += vx[i] * kStep;
        vy[i] += ay[i] * kStep;
        y[i] += vy[i] * kStep;
      }
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

void BM_HandWrittenEuler(benchmark::State& state) {
  HandWrittenEuler(state, bench::Cube);
}

void BM_HandWrittenEulerPow(benchmark::State& state) {
  HandWrittenEuler(state, [](double r) { return std::pow(r, 3); });
}

BENCHMARK(BM_EulerStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenEuler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenEulerPow)->Unit(benchmark::kMillisecond);

const bool kRatios = bench::DeclareRatio("BM_EulerStep", "BM_HandWrittenEuler") &&
                     bench::DeclareRatio("BM_EulerStep", "BM_HandWrittenEulerPow");

}  // namespace
}  // namespace velmora
