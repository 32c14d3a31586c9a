#pragma once
// The system both benchmarks time: inverse-square gravity with every pair
// switched, general field 0 and interaction -G*M'*r_axis/r^3, compiled by
// hand as the compiler reduces it (r^3, r_axis/a, G*M', c*b, 0-d).

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/key_handler.h"
#include "gravity_law.h"
#include "model/state.h"

namespace velmora::bench {

using fixtures::Gravity;

// Sets the four 2D formulas of the gravity law and switches every pair i < j.
inline void SetGravityLaw(SimulationState& s) {
  const CompiledFormula zero{kAccelerations, {{'B', 0, opcode::Copy, 0, 7}}};
  s.SetFormula(FormulaPart::GeneralX, zero);
  s.SetFormula(FormulaPart::GeneralY, zero);
  s.SetFormula(FormulaPart::InteractionX, Gravity(slot::Rx));
  s.SetFormula(FormulaPart::InteractionY, Gravity(slot::Ry));
  for (int i = 1; i <= s.Totalcuerpos; ++i)
    for (int j = i + 1; j <= s.Totalcuerpos; ++j) s.Interacciones[i][j] = true;
}

// `bodies` bodies on a widening ring, each moving around it, under gravity
// with G = 0.01, contacts passing through, steps of `dt`.
inline SimulationState RingSystem(int bodies, double dt) {
  SimulationState s;
  s.Totalcuerpos = static_cast<std::uint8_t>(bodies);
  s.Deltat = dt;
  for (int i = 1; i <= bodies; ++i) {
    const double r = 1 + i * 0.1, a = i * 0.7;
    s.Constantes[i][slot::X] = std::cos(a) * r;
    s.Constantes[i][slot::Y] = std::sin(a) * r;
    s.Constantes[i][slot::Vx] = -std::sin(a) * 0.5;
    s.Constantes[i][slot::Vy] = std::cos(a) * 0.5;
    s.Constantes[i][slot::Mass] = 1 + 0.01 * i;
    s.Constantes[i][slot::Constant('G')] = 0.01;
  }
  RecomputeMasses(s);
  SetGravityLaw(s);
  s.Tunel = true;
  return s;
}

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
