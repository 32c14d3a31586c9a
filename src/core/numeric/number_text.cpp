/*
 * Converts numbers between doubles and text in the invariant and Spanish forms. Each formatter
 * first writes the value as scientific text: to_chars gives the shortest round-trip digits, and
 * snprintf gives a fixed count of significant digits. FromScientific splits that text into sign,
 * digits and exponent, and Layout writes them as plain decimal or E-notation according to a Style.
 * Parsing trims blanks and hands the rest to from_chars, after ParseUserNumber has turned a comma
 * into a point.
 */
#include "numeric/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// A finite non-zero number as significant digits d1 d2 ... dn and the decimal
// exponent e of d1, so that the value is 0.d1d2...dn x 10^(e+1).
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  int exponent = 0;
};

// Splits a printf/to_chars scientific text ("-1.2345e+05") into a Decimal.
Decimal FromScientific(const char* text) {
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exponent = (*p) ? std::atoi(p + 1) : 0;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // A zero value, including -0, ends with no digits; its sign is dropped so Layout prints plain
  // "0".
  if (d.digits.empty()) d.negative = false;
  return d;
}

struct Style {
  char decimal;
  bool zeroBeforePoint;
  int largeExponent;  // exponent form from this decimal exponent up
};

std::string Layout(const Decimal& d, const Style& s) {
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const int e = d.exponent;
  const int n = static_cast<int>(d.digits.size());
  // Exponent form, for example digits "15" with e=20 gives "1.5E+20", and digits "1" with e=-5
  // gives "1E-05".
  if (e >= s.largeExponent || e < -4) {
    out += d.digits[0];
    if (n > 1) {
      out += s.decimal;
      out.append(d.digits, 1, std::string::npos);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + exp;
  }
  if (e < 0) {
    if (s.zeroBeforePoint) out += '0';
    out += s.decimal;
    // A fraction below one: digits "25" with e=-2 write one zero after the point, giving ".025" in
    // the invariant form.
    out.append(static_cast<size_t>(-e - 1), '0');
    return out + d.digits;
  }
  // Fewer digits than whole places are padded with zeros: digits "15" with e=3 give "1500".
  if (n <= e + 1) return out + d.digits + std::string(static_cast<size_t>(e + 1 - n), '0');
  // Otherwise the first e+1 digits go before the point: digits "12345" with e=1 give "12.345".
  out.append(d.digits, 0, static_cast<size_t>(e + 1));
  out += s.decimal;
  out.append(d.digits, static_cast<size_t>(e + 1), std::string::npos);
  return out;
}

Decimal Rounded(double value, int significantDigits) {
  char buf[64];
  // The %.*e conversion with significantDigits-1 decimals rounds to that many significant digits.
  std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, value);
  return FromScientific(buf);
}

constexpr Style kInvariant{'.', false, 15};
constexpr Style kInvariantSingle{'.', false, 7};
constexpr Style kSpanish{',', true, 15};

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::string FormatInvariant(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  // Scientific to_chars with no precision gives the shortest digits that read back to the same
  // double; one byte is kept free for the terminator written next.
  auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific);
  *res.ptr = '\0';
  return Layout(FromScientific(buf), kInvariant);
}

std::string FormatInvariantSingle(float value) {
  // NaN and infinities go through the double formatter, which names them.
  if (!std::isfinite(value)) return FormatInvariant(value);
  return Layout(Rounded(static_cast<double>(value), 7), kInvariantSingle);
}

std::string FormatInteger(long long value) { return std::to_string(value); }

std::optional<double> ParseInvariant(std::string_view text) {
  text = Trim(text);
  // The '+' is removed by hand because from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Text left after the number, or a value out of range, rejects the whole input.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatSpanish(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinito" : "-Infinito");
  return Layout(Rounded(value, 15), kSpanish);
}

std::optional<double> ParseUserNumber(std::string_view text) {
  std::string s(Trim(text));
  int separators = 0;
  for (char& c : s) {
    // Commas become points first, so "1,5" and "1.5" both read as 1.5; more than one separator, as
    // in "1.234,5", is rejected rather than taken as grouping.
    if (c == ',') c = '.';
    if (c == '.') ++separators;
  }
  if (separators > 1) return std::nullopt;
  return ParseInvariant(s);
}

}  // namespace velmora
