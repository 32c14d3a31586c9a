#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "model/operar.h"

namespace velmora {
namespace {

constexpr double kUnchanged = -12345.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct OperarCase {
  const char* name;
  double x;
  std::uint8_t code;
  double y;
  bool succeeds;
  double expected;  // ignored on failure: the result must stay kUnchanged
  double tolerance;
};

TEST(Operar, EveryOpcodeAndItsFailures) {
  const OperarCase cases[] = {
      {"copy", 2.5, 0, 9, true, 2.5, 0},
      {"multiply", 3, 1, -4, true, -12, 0},
      {"divide", 1, 2, 4, true, 0.25, 0},
      {"divide by zero", 1, 2, 0, false, 0, 0},
      {"zero by zero", 0, 2, 0, false, 0, 0},
      {"power", 2, 3, 10, true, 1024, 0},
      {"power of a negative to a fraction", -8, 3, 1.0 / 3, false, 0, 0},
      {"power overflow", 10, 3, 400, false, 0, 0},
      {"zero to a negative power", 0, 3, -1, false, 0, 0},
      {"sine ignores operand 2", M_PI / 2, 4, 77, true, 1, 1e-15},
      {"cosine", 0, 5, 0, true, 1, 0},
      {"add", 1.5, 6, 2.25, true, 3.75, 0},
      {"add overflow", 1e308, 6, 1e308, false, 0, 0},
      {"subtract", 1, 7, 3, true, -2, 0},
      {"square root", 9, 8, 0, true, 3, 0},
      {"square root of a negative", -1, 8, 0, false, 0, 0},
      {"exponential", 0, 9, 0, true, 1, 0},
      {"exponential overflow", 1000, 9, 0, false, 0, 0},
      {"exponential underflow is not a failure", -1000, 9, 0, true, 0, 0},
      {"logarithm", M_E, 10, 0, true, 1, 1e-15},
      {"logarithm of zero", 0, 10, 0, false, 0, 0},
      {"logarithm of a negative", -2, 10, 0, false, 0, 0},
      {"reduce 7", 7, 11, 0, true, 0.7168146928204102, 1e-15},
      {"reduce -1", -1, 11, 0, true, 5.28318530717959, 1e-15},
      {"reduce the divisor itself", 6.283185307, 11, 0, true, 6.283185307 - 6.28318530717959, 1e-20},
      {"tangent", 0, 12, 0, true, 0, 0},
      {"arcsine", 0.5, 13, 0, true, 0.5235987755982989, 1e-16},
      {"arcsine at 1", 1, 13, 0, false, 0, 0},
      {"arcsine at -1", -1, 13, 0, false, 0, 0},
      {"arcsine beyond 1", 2, 13, 0, false, 0, 0},
      {"arccosine of 0 uses the short constant", 0, 14, 0, true, 1.570796327, 0},
      {"arccosine of 0.5", 0.5, 14, 0, true, 1.0471975514017011, 0},
      {"arccosine at 1", 1, 14, 0, false, 0, 0},
      {"arccosine at -1", -1, 14, 0, false, 0, 0},
      {"arctangent", 1, 15, 0, true, M_PI / 4, 1e-16},
      {"absolute", -3.5, 16, 0, true, 3.5, 0},
      {"opcode 17 gives 0", 5, 17, 6, true, 0, 0},
      {"opcode 255 gives 0", 5, 255, 6, true, 0, 0},
      {"infinity in, infinity out", kInf, 1, 2, true, kInf, 0},
  };
  for (const auto& c : cases) {
    double result = kUnchanged;
    EXPECT_EQ(Operar(c.x, c.code, c.y, result), c.succeeds) << c.name;
    if (c.succeeds) {
      if (c.tolerance == 0)
        EXPECT_EQ(result, c.expected) << c.name;
      else
        EXPECT_NEAR(result, c.expected, c.tolerance) << c.name;
    } else {
      EXPECT_EQ(result, kUnchanged) << c.name;
    }
  }
}

// Integer exponents from -4 to 4 are products in one fixed order, the same
// bits everywhere; other exponents go through pow. 1.1 tells (x*x)*(x*x) from
// ((x*x)*x)*x in the last bit, and 1.3 cubed differs from what pow returns
// here, so a change of order or a return to pow shows.
TEST(Operar, SmallIntegerPowersAreFixedProducts) {
  const double a = 1.1, b = 1.3;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct PowerCase {
    double x, y;
    bool succeeds;
    double expected;  // compared bit for bit
  } cases[] = {
      {a, 0, true, 1},
      {a, 1, true, a},
      {a, 2, true, a * a},
      {b, 3, true, (b * b) * b},
      {a, 4, true, (a * a) * (a * a)},
      {a, -1, true, 1 / a},
      {a, -2, true, 1 / (a * a)},
      {b, -3, true, 1 / ((b * b) * b)},
      {a, -4, true, 1 / ((a * a) * (a * a))},
      {-1.5, 3, true, -3.375},
      {-2, -1, true, -0.5},
      {-2, 4, true, 16},
      {-3, -2, true, 1.0 / 9},
      {0, 0, true, 1},
      {0, 3, true, 0},
      {0, -1, false, 0},       // a division by zero
      {0, -4, false, 0},
      {-0.0, -3, false, 0},
      {1e-200, -2, false, 0},  // the square underflows to 0, then divides
      {1e100, 4, false, 0},    // overflow from finite operands
      {-1e200, 3, false, 0},
      {1e200, -2, true, 0},    // the power underflows, as pow's does
      {kInf, 2, true, kInf},   // infinity in, infinity out
      {kInf, -1, true, 0},
      {nan, 0, true, 1},
      {2, 0.5, true, std::pow(2, 0.5)},
      {b, 5, true, std::pow(b, 5)},
      {b, -5, true, std::pow(b, -5)},
      {b, 2.000001, true, std::pow(b, 2.000001)},
      {-8, 1.0 / 3, false, 0},  // pow's domain error
  };
  for (const PowerCase& c : cases) {
    double result = kUnchanged;
    SCOPED_TRACE(testing::Message() << c.x << " ^ " << c.y);
    EXPECT_EQ(Operar(c.x, opcode::Power, c.y, result), c.succeeds);
    if (c.succeeds)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(c.expected));
    else
      EXPECT_EQ(result, kUnchanged);
  }
}

TEST(Operar, ReductionUsesTwoDifferentConstants) {
  // The multiplier exceeds the divisor by about 1.8e-10: reducing exactly the
  // divisor gives a small negative number, not 0.
  double r = 0;
  ASSERT_TRUE(Operar(6.283185307, 11, 0, r));
  EXPECT_LT(r, 0);
  EXPECT_NEAR(r, -1.8e-10, 0.1e-10);
  ASSERT_TRUE(Operar(-6.283185307 * 3 - 1e-11, 11, 0, r));
  EXPECT_GT(r, 6.283185307);  // negative arguments can land above the divisor
}

TEST(Operar, TheVariableControlDialogReducesByOneConstant) {
  double r = -1;
  ASSERT_TRUE(Operar<TurnConstant::Dialog>(6.283185307, opcode::ReduceAngle, 0, r));
  EXPECT_EQ(r, 0);
  ASSERT_TRUE(Operar<TurnConstant::Dialog>(7, opcode::ReduceAngle, 0, r));
  EXPECT_EQ(r, 7 - 6.283185307);
  ASSERT_TRUE(Operar<TurnConstant::Dialog>(-1, opcode::ReduceAngle, 0, r));
  EXPECT_EQ(r, -1 + 6.283185307);
}

}  // namespace
}  // namespace velmora
