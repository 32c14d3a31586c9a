#pragma once
// Inverse-square gravity as the compiler reduces -G*M'*r_axis/r^3 (r^3,
// r_axis/a, G*M', c*b, 0-d): the pull of the partner along one axis. Tests and
// benchmarks use it where they need the law without the compiler.

#include "formula/operation.h"
#include "formula/slots.h"

namespace velmora::fixtures {

inline CompiledFormula Gravity(int axisSlot) {
  return CompiledFormula{kAccelerations,
                         {{'D', slot::R, opcode::Power, 3, 7},
                          {'N', static_cast<double>(axisSlot), opcode::Divide, 7, 8},
                          {'H', slot::Constant('G'), opcode::Multiply, slot::Mass, 9},
                          {'N', 9, opcode::Multiply, 8, 10},
                          {'N', slot::Zero, opcode::Subtract, 10, 11}}};
}

}  // namespace velmora::fixtures
