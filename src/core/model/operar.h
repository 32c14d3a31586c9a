#pragma once
// Operar: one opcode of a compiled formula applied to two operands.
//
// IEEE arithmetic does not trap, so failures are detected explicitly: a
// division by zero, a domain error (square root of a negative number,
// logarithm of a number not above 0, arcsine or arccosine at or beyond +-1),
// or a non-finite result computed from finite operands. A failing operation
// returns false and leaves `result` untouched.
//
// A power whose exponent is an integer from -4 to 4 is a fixed product of the
// base (x^3 = (x*x)*x, x^-2 = 1/(x*x)): IEEE products give the same bits on
// every machine and library version, where pow may not, and cost far less.

#include <cmath>
#include <cstdint>

#include "formula/operation.h"

namespace velmora {

// x^N for N in -4..4 as products in one fixed order.
template <int N>
[[gnu::always_inline]] inline double IntegerPower(double x) {
  static_assert(N >= -4 && N <= 4);
  if constexpr (N < 0) {
    return 1 / IntegerPower<-N>(x);
  } else if constexpr (N == 0) {
    return 1;
  } else if constexpr (N == 1) {
    return x;
  } else if constexpr (N == 2) {
    return x * x;
  } else if constexpr (N == 3) {
    return (x * x) * x;
  } else {
    const double square = x * x;
    return square * square;
  }
}

// The exponent as an integer from -4 to 4, or nothing: such powers are products.
inline bool SmallIntegerExponent(double y, int& n) {
  if (!(y >= -4 && y <= 4)) return false;
  n = static_cast<int>(y);
  return n == y;
}

inline double Power(double x, double y) {
  int n;
  if (!SmallIntegerExponent(y, n)) return std::pow(x, y);
  switch (n) {
    case -4: return IntegerPower<-4>(x);
    case -3: return IntegerPower<-3>(x);
    case -2: return IntegerPower<-2>(x);
    case -1: return IntegerPower<-1>(x);
    case 0: return IntegerPower<0>(x);
    case 1: return IntegerPower<1>(x);
    case 2: return IntegerPower<2>(x);
    case 3: return IntegerPower<3>(x);
    default: return IntegerPower<4>(x);
  }
}

namespace detail {
inline bool IsBinary(std::uint8_t code) {
  return code == opcode::Multiply || code == opcode::Divide || code == opcode::Power || code == opcode::Add ||
         code == opcode::Subtract;
}

// The rare path: a non-finite result. It fails when it came from finite
// operands (an overflow) or is undefined from defined operands (inf - inf).
[[gnu::noinline]] inline bool StoreNonFinite(double x, std::uint8_t code, double y, double r, double& result) {
  const bool binary = IsBinary(code);
  const bool finiteOperands = std::isfinite(x) && (!binary || std::isfinite(y));
  if (finiteOperands) return false;
  if (std::isnan(r) && !std::isnan(x) && !(binary && std::isnan(y))) return false;
  result = r;
  return true;
}
}  // namespace detail

// The turn reduction (opcode 11) multiplies back by a longer constant than it
// divides by in a run; the variable-control dialog uses 6.283185307 in both
// places, so that reducing exactly one turn gives 0 there.
enum class TurnConstant { Run, Dialog };

template <TurnConstant Turn = TurnConstant::Run>
[[gnu::always_inline]] inline bool Operar(double x, std::uint8_t code, double y, double& result) {
  double r;
  switch (code) {
    case opcode::Multiply: r = x * y; break;
    case opcode::Divide:
      if (y == 0) return false;
      r = x / y;
      break;
    case opcode::Power: r = Power(x, y); break;
    case opcode::Sine: r = std::sin(x); break;
    case opcode::Cosine: r = std::cos(x); break;
    case opcode::Add: r = x + y; break;
    case opcode::Subtract: r = x - y; break;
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
      // In a run two different constants, as stored systems expect: the
      // divisor is shorter than the multiplier, so the result lies in
      // [0, 2 pi) only approximately.
      r = x - std::floor(x / 6.283185307) * (Turn == TurnConstant::Run ? 6.28318530717959 : 6.283185307);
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
  if (!std::isfinite(r)) [[unlikely]]
    return detail::StoreNonFinite(x, code, y, r, result);
  result = r;
  return true;
}

}  // namespace velmora
