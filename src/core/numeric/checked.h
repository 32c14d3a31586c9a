#pragma once
// Checked conversions from double to the integer widths and the single
// precision the simulation stores. Every conversion reports failure for NaN,
// infinities and values outside the target's range, so that the caller can
// leave its target unchanged instead of invoking undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace velmora {

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), as
// std::nearbyint does in the default rounding mode, but inline: every pixel
// of a frame is rounded, and without SSE4.1 nearbyint is a library call.
// A magnitude below 2^52 plus 2^52 keeps no fraction bits, so the sum is the
// magnitude rounded to a whole number; larger values are whole already.
inline double RoundHalfEven(double value) {
  constexpr double kTwoTo52 = 4503599627370496.0;
  const double magnitude = std::fabs(value);
  if (!(magnitude < kTwoTo52)) return value;  // whole, infinite or NaN
  return std::copysign((magnitude + kTwoTo52) - kTwoTo52, value);
}

template <typename Int>
std::optional<Int> CheckedConvert(double whole) {
  if (!std::isfinite(whole)) return std::nullopt;
  // One past the largest value, a power of two that a double holds exactly
  // (the largest 64-bit value itself rounds up to it as a double).
  constexpr double kPastMax = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2;
  if (whole < static_cast<double>(std::numeric_limits<Int>::min()) || whole >= kPastMax) return std::nullopt;
  return static_cast<Int>(whole);
}

// Half-even rounding into Int, failing when the rounded value does not fit.
template <typename Int>
std::optional<Int> CheckedRound(double value) {
  return CheckedConvert<Int>(RoundHalfEven(value));
}

// The integer part rounding down (floor), failing when it does not fit.
template <typename Int>
std::optional<Int> CheckedFloor(double value) {
  return CheckedConvert<Int>(std::floor(value));
}

inline std::optional<std::uint8_t> CheckedRoundByte(double v) { return CheckedRound<std::uint8_t>(v); }
inline std::optional<std::int16_t> CheckedRoundInt16(double v) { return CheckedRound<std::int16_t>(v); }
inline std::optional<std::int32_t> CheckedRoundInt32(double v) { return CheckedRound<std::int32_t>(v); }

// Assigns the converted value only when the conversion succeeds; returns whether it did.
template <typename Int>
bool AssignRounded(Int& target, double value) {
  if (auto r = CheckedRound<Int>(value)) {
    target = *r;
    return true;
  }
  return false;
}

// Whether a double converts to float without overflow: finite and within
// single precision (it may round; NaN and infinities do not fit).
inline bool FitsSingle(double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

// Assigns the value in single precision only when it fits; returns whether it did.
inline bool AssignSingle(float& target, double value) {
  if (!FitsSingle(value)) return false;
  target = static_cast<float>(value);
  return true;
}

}  // namespace velmora
