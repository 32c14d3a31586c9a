#pragma once
// The system both benchmarks time: inverse-square gravity with every pair
// switched, general field 0 and interaction -G*M'*r_axis/r^3, compiled by
// hand as the compiler reduces it (r^3, r_axis/a, G*M', c*b, 0-d).

#include "engine/state.h"

namespace velmora::bench {

inline CompiledFormula Gravity(int axisSlot) {
  return CompiledFormula{kAccelerations,
                         {{'D', slot::R, opcode::Power, 3, 7},
                          {'N', static_cast<double>(axisSlot), opcode::Divide, 7, 8},
                          {'H', slot::Constant('G'), opcode::Multiply, slot::Mass, 9},
                          {'N', 9, opcode::Multiply, 8, 10},
                          {'N', slot::Zero, opcode::Subtract, 10, 11}}};
}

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

}  // namespace velmora::bench
