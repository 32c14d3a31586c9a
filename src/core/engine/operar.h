#pragma once
// Operar: one opcode of a compiled formula applied to two operands.
//
// IEEE arithmetic does not trap, so failures are detected explicitly: a
// division by zero, a domain error (square root of a negative number,
// logarithm of a number not above 0, arcsine or arccosine at or beyond +-1),
// or a non-finite result computed from finite operands. A failing operation
// returns false and leaves `result` untouched.

#include <cmath>
#include <cstdint>

#include "formula/operation.h"

namespace velmora {

[[gnu::always_inline]] inline bool Operar(double x, std::uint8_t code, double y, double& result) {
  double r;
  bool operandsFinite = std::isfinite(x);
  switch (code) {
    case opcode::Multiply:
      r = x * y;
      operandsFinite = operandsFinite && std::isfinite(y);
      break;
    case opcode::Divide:
      if (y == 0) return false;
      r = x / y;
      operandsFinite = operandsFinite && std::isfinite(y);
      break;
    case opcode::Power:
      r = std::pow(x, y);
      operandsFinite = operandsFinite && std::isfinite(y);
      break;
    case opcode::Sine: r = std::sin(x); break;
    case opcode::Cosine: r = std::cos(x); break;
    case opcode::Add:
      r = x + y;
      operandsFinite = operandsFinite && std::isfinite(y);
      break;
    case opcode::Subtract:
      r = x - y;
      operandsFinite = operandsFinite && std::isfinite(y);
      break;
    case opcode::SquareRoot:
      if (x < 0) return false;
      r = std::sqrt(x);
      break;
    case opcode::Exponential: r = std::exp(x); break;
    case opcode::Logarithm:
      if (!(x > 0)) return false;
      r = std::log(x);
      break;
    case opcode::ReduceAngle:
      // Two different constants, as stored systems expect: the divisor is
      // shorter than the multiplier, so the result lies in [0, 2 pi) only
      // approximately.
      r = x - std::floor(x / 6.283185307) * 6.28318530717959;
      break;
    case opcode::Tangent: r = std::tan(x); break;
    case opcode::Arcsine: {
      const double root = -x * x + 1;
      if (!(root > 0)) return false;
      r = std::atan(x / std::sqrt(root));
      break;
    }
    case opcode::Arccosine: {
      const double root = -x * x + 1;
      if (!(root > 0)) return false;
      r = std::atan(-x / std::sqrt(root)) + 1.570796327;
      break;
    }
    case opcode::Arctangent: r = std::atan(x); break;
    case opcode::Absolute: r = std::fabs(x); break;
    case opcode::Copy: r = x; break;
    default: r = 0; break;
  }
  if (!std::isfinite(r) && operandsFinite) return false;
  if (std::isnan(r) && !std::isnan(x) && !std::isnan(y)) return false;  // an invalid operation
  result = r;
  return true;
}

}  // namespace velmora
