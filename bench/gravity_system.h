#pragma once
// The system the benchmarks time: inverse-square gravity with every pair
// switched, general field 0 and interaction -G*M'*r_axis/r^3, compiled by
// hand as the compiler reduces it (r^3, r_axis/a, G*M', c*b, 0-d).

#include <benchmark/benchmark.h>

#include "model/state.h"
#include "ring_system.h"

namespace velmora::bench {

using fixtures::RingSystem;
using fixtures::SetGravityLaw;

// Times `steps` calls of step(s) per iteration, each iteration from `start`;
// the items are steps, so the rate is steps per second.
template <class Step>
void TimeSteps(benchmark::State& state, const SimulationState& start, int steps, Step step) {
  SimulationState s;
  for (auto _ : state) {
    s = start;
    for (int n = 0; n < steps; ++n) step(s);
    benchmark::DoNotOptimize(s.Constantes[1][slot::X]);
  }
  state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace velmora::bench
