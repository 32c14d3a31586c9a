/*
 * Tests the numeric helpers: checked rounding of doubles into integer types that reports an
 * out-of-range result instead of returning it, and a half-to-even rounding compared bit for bit
 * with std::nearbyint. It also covers the text forms of numbers. FormatInvariant drops the leading
 * zero and writes a signed two-digit exponent, while FormatSpanish writes a decimal comma and at
 * most fifteen significant digits. The invariant parser takes only the invariant form; the user
 * parser takes either decimal mark.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/checked.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The range is checked
// after rounding, so 255.4 fits a byte but 255.6 (256) and -0.6 (-1) do not.
TEST(CheckedRound, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(CheckedRound<int>(2.5), 2);
  EXPECT_EQ(CheckedRound<int>(3.5), 4);
  EXPECT_EQ(CheckedRound<int>(-0.4), 0);
  EXPECT_EQ(CheckedRound<int>(-2.5), -2);
  EXPECT_EQ(CheckedRoundByte(255.4), 255);
  EXPECT_FALSE(CheckedRoundByte(255.6));
  EXPECT_FALSE(CheckedRoundByte(-0.6));
  EXPECT_EQ(CheckedRoundInt16(-32768.0), -32768);
  EXPECT_FALSE(CheckedRoundInt16(32767.5));  // rounds to 32768
  EXPECT_FALSE(CheckedRoundInt32(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(CheckedRoundInt32(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(CheckedRoundInt32(3e9));
  // Floor, not truncation: -0.5 goes down to -1.
  EXPECT_EQ(CheckedFloor<int>(-0.5), -1);
}

// RoundHalfEven is the library's rounding in the default mode, bit for bit,
// around 2^52 where doubles stop holding fractions, at the halves on both
// sides of zero, for the zeros and for values that are no numbers.
TEST(CheckedRound, RoundHalfEvenIsNearbyintInTheDefaultMode) {
  const double twoTo52 = 4503599627370496.0;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 1.5, -1.5, 2.5, 244.5, 717.49999999999989,
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), inf, -inf};
  // Near 2^51 doubles still hold halves, near 2^52 only integers and near 2^53 only even integers.
  // Adding k * 0.5 therefore rounds in the addition itself, and the two nextafter neighbours test
  // one ulp either side of each point.
  for (const double near : {twoTo52, twoTo52 / 2, twoTo52 * 2}) {
    for (int k = -8; k <= 8; ++k) values.push_back(near + k * 0.5);
    values.push_back(std::nextafter(near, 0.0));
    values.push_back(std::nextafter(near, inf));
  }
  // Quarter steps from -3 to 3 put halves and non-halves on both sides of every small integer.
  for (int k = -12; k <= 12; ++k) values.push_back(k * 0.25);
  const std::size_t count = values.size();
  // Only the first count entries are negated, so the list holds each value and its negative. The
  // signbit check then sees, for example, -0.3 round to -0.0.
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  for (const double v : values) {
    const double expected = std::nearbyint(v), rounded = RoundHalfEven(v);
    EXPECT_EQ(rounded, expected) << v;
    EXPECT_EQ(std::signbit(rounded), std::signbit(expected)) << v;
  }
  // NaN compares unequal to itself, so it is checked with isnan outside the loop.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(CheckedRound, AssignLeavesTheTargetOnFailure) {
  std::int16_t target = 7;
  // 1e9 does not fit int16_t, so the call returns false and target keeps 7. 12.5 then rounds half
  // to even to 12.
  EXPECT_FALSE(AssignRounded(target, 1e9));
  EXPECT_EQ(target, 7);
  EXPECT_TRUE(AssignRounded(target, 12.5));
  EXPECT_EQ(target, 12);
}

struct FormatCase {
  double value;
  const char* invariant;
  const char* spanish;
};

// The cases put the switch to exponent form between 1E-05 and .0001 and between 123456.75 and
// 1E+15. The Spanish form keeps the leading zero that the invariant form drops.
TEST(NumberText, InvariantAndSpanishForms) {
  const FormatCase cases[] = {
      {0, "0", "0"},
      {1, "1", "1"},
      {-3, "-3", "-3"},
      {0.5, ".5", "0,5"},
      {-0.25, "-.25", "-0,25"},
      {0.1, ".1", "0,1"},
      {1e-5, "1E-05", "1E-05"},
      {1e-4, ".0001", "0,0001"},
      {123456.75, "123456.75", "123456,75"},
      {1e15, "1E+15", "1E+15"},
      {1.5e20, "1.5E+20", "1,5E+20"},
      {-6.02e-23, "-6.02E-23", "-6,02E-23"},
      {100, "100", "100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatInvariant(c.value), c.invariant) << c.value;
    EXPECT_EQ(FormatSpanish(c.value), c.spanish) << c.value;
  }
}

TEST(NumberText, SpanishShowsAtMostFifteenDigits) {
  // 0.1 + 0.2 is 0.30000000000000004 as a double; fifteen digits round that tail away.
  EXPECT_EQ(FormatSpanish(1.0 / 3), "0,333333333333333");
  EXPECT_EQ(FormatSpanish(0.1 + 0.2), "0,3");
}

TEST(NumberText, InvariantRoundTripsEveryDouble) {
  const double values[] = {1.0 / 3, 0.1 + 0.2, 6.283185307179586, -1e-300, 1.7976931348623157e308,
                           4.9406564584124654e-324, 123456789012345.67, 2.5e-5};
  for (double v : values) {
    // Each value goes to text and back unchanged, including the largest double and the smallest
    // denormal.
    const auto back = ParseInvariant(FormatInvariant(v));
    ASSERT_TRUE(back) << FormatInvariant(v);
    EXPECT_EQ(*back, v) << FormatInvariant(v);
  }
}

TEST(NumberText, SingleLiteralsKeepSevenDigits) {
  EXPECT_EQ(FormatInvariantSingle(0.1f), ".1");
  EXPECT_EQ(FormatInvariantSingle(2.0f), "2");
  // Seven significant digits: 3.14159274f gives 3.141593, and 12345678 needs eight integer digits,
  // so it switches to exponent form.
  EXPECT_EQ(FormatInvariantSingle(3.14159274f), "3.141593");
  EXPECT_EQ(FormatInvariantSingle(97.0f), "97");
  EXPECT_EQ(FormatInvariantSingle(1e-5f), "1E-05");
  EXPECT_EQ(FormatInvariantSingle(12345678.0f), "1.234568E+07");
}

TEST(NumberText, ParsingInvariantAndUserNumbers) {
  EXPECT_EQ(ParseInvariant(".5"), 0.5);
  EXPECT_EQ(ParseInvariant("-.5"), -0.5);
  EXPECT_EQ(ParseInvariant(" 1E-05 "), 1e-5);
  EXPECT_EQ(ParseInvariant("+2"), 2.0);
  // Empty text, a comma, trailing characters, an overflow to infinity and nan each give no value.
  EXPECT_FALSE(ParseInvariant(""));
  EXPECT_FALSE(ParseInvariant("1,5"));
  EXPECT_FALSE(ParseInvariant("2x"));
  EXPECT_FALSE(ParseInvariant("1e999"));
  EXPECT_FALSE(ParseInvariant("nan"));

  // User numbers take either a comma or a dot as the decimal mark.
  EXPECT_EQ(ParseUserNumber("0,1"), 0.1);
  EXPECT_EQ(ParseUserNumber("0.1"), 0.1);
  EXPECT_EQ(ParseUserNumber("-3,5"), -3.5);
  EXPECT_FALSE(ParseUserNumber("1.000,5"));  // never a digit-group separator
  EXPECT_FALSE(ParseUserNumber("abc"));
}

}  // namespace
}  // namespace velmora
