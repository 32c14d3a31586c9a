// An untimed run without drawing: Cash-Karp steps of 50 bodies under
// inverse-square gravity with every pair switched (general field 0,
// interaction -G*M'*r_axis/r^3), six evaluations of the law per step. Each
// iteration starts from the same state and makes 20 steps; the items are
// steps, so the rate is steps per second.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/key_handler.h"
#include "gravity_system.h"
#include "model/state.h"
#include "steppers/rk2d.h"

namespace velmora {
namespace {

constexpr int kBodies = 50;
constexpr int kStepsPerIteration = 20;

void BM_CashKarpStep(benchmark::State& state) {
  const SimulationState start = bench::RingSystem(kBodies, 1e-4);
  SimulationState s;
  const RungeKuttaParams p = RungeKuttaParamsFor(start, kAccelerations);
  for (auto _ : state) {
    s = start;
    for (int n = 0; n < kStepsPerIteration; ++n) RungeKuttaStep2D(s, p);
    benchmark::DoNotOptimize(s.Constantes[1][slot::X]);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

BENCHMARK(BM_CashKarpStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
