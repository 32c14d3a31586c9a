#pragma once
// The ring that the benchmarks and the window's timing driver run: bodies on
// a widening ring, each moving around it, under inverse-square gravity with
// every pair switched.

#include <cmath>

#include "app/key_handler.h"
#include "gravity_law.h"
#include "model/state.h"

namespace velmora::fixtures {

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

// `bodies` bodies on a widening ring (radii 1.1 up to 1 + bodies/10), each
// moving around it, under gravity with G = 0.01, contacts passing through,
// steps of `dt`.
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

}  // namespace velmora::fixtures
