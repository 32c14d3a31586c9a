#pragma once
// Text forms of numbers.
//  - The invariant form of the work files and system files: a point as decimal
//    separator, no zero before the point of a fraction (".5", "-.25"), exponent
//    form for very large or small magnitudes ("1E-05", "1.5E+20").
//  - The Spanish form shown to the user: decimal comma, no grouping.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The shortest invariant text (at most 17 significant digits) that reads back to `value`.
std::string FormatInvariant(double value);

// A single-precision value with at most seven significant digits, as the
// compiled formula files store literals (0.1f is written ".1").
std::string FormatInvariantSingle(float value);

// A whole number as its decimal digits.
std::string FormatInteger(long long value);

// Reads a number in the invariant form (also accepts "0.5", "+1", "1e-5").
// The whole text, apart from surrounding blanks, must be the number.
std::optional<double> ParseInvariant(std::string_view text);

// The user-facing Spanish form: decimal comma, at most 15 significant digits.
std::string FormatSpanish(double value);

// Reads a number typed by the user: "," or "." is the decimal separator, there
// is never a digit-group separator, so "0,1" and "0.1" are both one tenth.
std::optional<double> ParseUserNumber(std::string_view text);

}  // namespace velmora
