/*
 * Tests of the formula evaluator at two levels. RunFormula runs a decoded formula against an own
 * row and a partner row, and each record's kind letter picks where its operands come from.
 * Derivades, Derivades3D and their vel variants run the stored formulas for every body of a
 * SimulationState. They fill Derivadax, Derivaday and Derivadaz, adding each switched pair's
 * interaction to the upper body and its reaction, scaled by Cocientemasas, to the lower one.
 * States come from Bodies, and SetRatios must be called after masses change, because the reaction
 * reads the ratios.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gravity_law.h"
#include "model/evaluator.h"
#include "model/state.h"

namespace velmora {
namespace {

CompiledFormula Formula(std::vector<OperationRecord> records) { return {kAccelerations, std::move(records)}; }

// Value of a one-record formula run for body 1 with partner 2.
class OperandResolution : public ::testing::Test {
 protected:
  // Own and partner rows hold different A and B values, so each expected difference shows which
  // row each operand was read from.
  void SetUp() override {
    own[slot::Constant('A')] = 10;
    own[slot::Constant('B')] = 1;
    partner[slot::Constant('A')] = 100;
    partner[slot::Constant('B')] = 3;
  }
  // EXPECT_TRUE fails the test if RunFormula reports failure; the -999 start makes a value that
  // was never written easy to spot.
  double Run(const OperationRecord& r, FormulaClass c) {
    double value = -999;
    EXPECT_TRUE(RunFormula(Decode(Formula({r}), c), own, partner, value));
    return value;
  }
  BodyRow own{};
  BodyRow partner{};
};

TEST_F(OperandResolution, EachKindLetterTakesItsOperandsFromItsSources) {
  const double a = slot::Constant('A'), b = slot::Constant('B');
  struct Case {
    char kind;
    double op1, op2, expected;
  } cases[] = {
      {'N', a, b, 10 - 1},  {'D', a, 7, 10 - 7},   {'I', 5, b, 5 - 1},  {'B', 5, 7, 5 - 7},  {'C', a, b, 100 - 1},
      {'H', a, b, 10 - 3},  {'A', a, b, 100 - 3},  {'E', 5, b, 5 - 3},  {'J', a, 7, 100 - 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Run({c.kind, c.op1, opcode::Subtract, c.op2, 7}, FormulaClass::Interaction), c.expected) << c.kind;
}

TEST_F(OperandResolution, PartnerMassThroughLetterJ) {
  partner[slot::Mass] = 6;
  EXPECT_EQ(Run({'J', slot::Mass, opcode::Multiply, 2, 7}, FormulaClass::Interaction), 12);
}

// Letter A reads the partner, which a general formula has none of; the class alone decides whether
// result slot 7 is zeroed or left at 55.
TEST_F(OperandResolution, GeneralFormulasRefusePartnerLetters) {
  // y and z set the result slot to 0; x leaves it as it was.
  own[7] = 55;
  EXPECT_EQ(Run({'A', slot::Constant('A'), opcode::Copy, 0, 7}, FormulaClass::GeneralYZ), 0);
  own[7] = 55;
  EXPECT_EQ(Run({'A', slot::Constant('A'), opcode::Copy, 0, 7}, FormulaClass::GeneralX), 55);
  // A blank letter (an empty item) matches no kind.
  own[7] = 55;
  EXPECT_EQ(Run({' ', 1, opcode::Copy, 0, 7}, FormulaClass::Interaction), 55);
}

TEST_F(OperandResolution, SlotCodesRoundHalfToEvenAndFailOutsideTheTable) {
  own[2] = 20;
  own[4] = 40;
  own[0] = 0;
  EXPECT_EQ(Run({'D', 2.5, opcode::Copy, 0, 7}, FormulaClass::GeneralX), 20);
  EXPECT_EQ(Run({'D', 3.5, opcode::Copy, 0, 7}, FormulaClass::GeneralX), 40);
  EXPECT_EQ(Run({'D', -0.4, opcode::Copy, 0, 7}, FormulaClass::GeneralX), 0);
  own[7] = 77;
  EXPECT_EQ(Run({'D', 61.5, opcode::Copy, 0, 7}, FormulaClass::GeneralX), 77);  // slot 62: skipped
}

// With X = 3 and Y = 4, the first record puts 3 * 4 = 12 in slot 7 and the second reads it back,
// giving 12 + 2 = 14.
TEST(RunFormula, ValueIsTheLastResultSlotAndAnEmptyFormulaIsZero) {
  BodyRow row{};
  row[slot::X] = 3;
  row[slot::Y] = 4;
  double value = -1;
  // x*y+2 -> a = x*y; a = a+2
  const auto f = Decode(Formula({{'N', 1, opcode::Multiply, 2, 7}, {'D', 7, opcode::Add, 2, 7}}), FormulaClass::GeneralX);
  ASSERT_TRUE(RunFormula(f, row, row, value));
  EXPECT_EQ(value, 14);
  ASSERT_TRUE(RunFormula(Decode(Formula({}), FormulaClass::GeneralX), row, row, value));
  EXPECT_EQ(value, 0);
}

TEST(RunFormula, AnOperationReadsWhatThePreviousOneLeftInItsSlot) {
  BodyRow row{};
  row[7] = 42;
  double value = -1;
  // a = 1 / 0 fails and keeps 42; b = a + 1 reads it.
  const auto failed = Decode(Formula({{'B', 1, opcode::Divide, 0, 7}, {'D', 7, opcode::Add, 1, 8}}), FormulaClass::GeneralX);
  ASSERT_TRUE(RunFormula(failed, row, row, value));
  EXPECT_EQ(value, 43);
  // A partner letter in a general y formula zeroes its slot; the next one reads 0.
  const auto zeroed = Decode(Formula({{'A', 30, opcode::Copy, 0, 7}, {'N', 7, opcode::Add, 7, 8}, {'D', 8, opcode::Add, 1, 9}}),
                             FormulaClass::GeneralYZ);
  // Slot 7 is set to 42 again so the zero written by the partner letter, not a leftover value,
  // decides the sum: 0 + 0, then + 1, gives 1.
  row[7] = 42;
  ASSERT_TRUE(RunFormula(zeroed, row, row, value));
  EXPECT_EQ(value, 1);
}

// A system of n bodies on a line with a general field and optional pair law.
SimulationState Bodies(int n) {
  SimulationState s;
  s.Totalcuerpos = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) {
    s.Constantes[i][slot::X] = i;
    s.Constantes[i][slot::Y] = 2.0 * i;
    s.Constantes[i][slot::Z] = -1.0 * i;
    s.Constantes[i][slot::Mass] = 1;
  }
  return s;
}

// Cocientemasas[i][j] = m_i / m_j, and any body with mass 0 makes the ratio divide by zero.
void SetRatios(SimulationState& s) {
  for (int i = 1; i <= s.Totalcuerpos; ++i)
    for (int j = 1; j <= s.Totalcuerpos; ++j)
      s.Cocientemasas[i][j] = s.Constantes[i][slot::Mass] / s.Constantes[j][slot::Mass];
}

const CompiledFormula kConstant5 = Formula({{'B', 5, opcode::Copy, 0, 7}});

TEST(Derivades, InteractionReactsOnThePartnerThroughTheMassRatio) {
  SimulationState s = Bodies(2);
  s.Constantes[1][slot::Mass] = 1;
  s.Constantes[2][slot::Mass] = 3;
  SetRatios(s);
  s.Interacciones[1][2] = true;
  const double g = 0.5;
  s.SetFormula(FormulaPart::GeneralX, Formula({{'B', g, opcode::Copy, 0, 7}}));
  s.SetFormula(FormulaPart::InteractionX, Formula({{'N', slot::Rx, opcode::Multiply, slot::Constant('A'), 7}}));
  s.Constantes[1][slot::Constant('A')] = 6;  // v = rx * A = (1 - 2) * 6 = -6
  // Body 1 gets 0.5 + (-6) = -5.5. Body 2 gets 0.5 minus -6 times m1/m2 = 1/3, which is 2.5.
  // Distancia is the length of (-1, -2).
  Derivades(s);
  const double v = -6;
  EXPECT_EQ(s.Derivadax[1], g + v);
  EXPECT_EQ(s.Derivadax[2], g - v / 3);
  EXPECT_EQ(s.Derivaday[1], 0);  // no y formulas: empty formulas are 0
  EXPECT_EQ(s.Distancia[1][2], std::sqrt(1.0 + 4.0));

  // Evaluating twice at the same state gives the same results.
  Derivades(s);
  EXPECT_EQ(s.Derivadax[1], g + v);
  EXPECT_EQ(s.Derivadax[2], g - v / 3);
}

TEST(Derivades, OnlyTheUpperEntryOfAPairSwitchesIt) {
  SimulationState s = Bodies(2);
  SetRatios(s);
  s.Interacciones[2][1] = true;  // the lower entry is never consulted
  s.Distancia[1][2] = 123;
  s.SetFormula(FormulaPart::InteractionX, kConstant5);
  Derivades(s);
  EXPECT_EQ(s.Derivadax[1], 0);
  EXPECT_EQ(s.Derivadax[2], 0);
  EXPECT_EQ(s.Distancia[1][2], 123);  // not refreshed
}

// Body 1's time is copied to every body before the field runs, so body 3's -7 is overwritten.
TEST(Derivades, EveryBodyRunsOnTheClockOfBodyOne) {
  SimulationState s = Bodies(3);
  s.Constantes[1][slot::T] = 2.5;
  s.Constantes[3][slot::T] = -7;
  s.SetFormula(FormulaPart::GeneralX, Formula({{'N', slot::T, opcode::Copy, 0, 7}}));
  Derivades(s);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.Constantes[i][slot::T], 2.5);
    EXPECT_EQ(s.Derivadax[i], 2.5);
  }
}

// Body 1: x - 3 = -2, so 1 / -2 = -0.5. Body 3 gets 0, so the division fails, and Derivadax[3] is
// read from slot 8, which kept its 42.
TEST(Derivades, AFailingOperationSkipsOnlyItselfAndLaterBodiesStillGetTheirField) {
  // Field 1 / (x - 3) with bodies at x = 1..5: body 3 divides by zero.
  SimulationState s = Bodies(5);
  SetRatios(s);
  s.SetFormula(FormulaPart::GeneralX,
               Formula({{'D', slot::X, opcode::Subtract, 3, 7}, {'I', 1, opcode::Divide, 7, 8}}));
  s.Constantes[3][8] = 42;  // what body 3's result slot held before
  Derivades(s);
  EXPECT_EQ(s.Derivadax[1], -0.5);
  EXPECT_EQ(s.Derivadax[2], -1);
  EXPECT_EQ(s.Derivadax[3], 42);  // the failing division left its slot as it was
  EXPECT_EQ(s.Derivadax[4], 1);
  EXPECT_EQ(s.Derivadax[5], 0.5);
}

// With Totalcuerpos 0 the body loops never run, so the stale 9 survives both calls.
TEST(Derivades, NoBodiesChangesNothing) {
  SimulationState s;
  s.Derivadax[1] = 9;
  s.SetFormula(FormulaPart::GeneralX, kConstant5);
  Derivades(s);
  Derivadesvel(s);
  EXPECT_EQ(s.Derivadax[1], 9);
}

TEST(Derivades3D, ZComponentsAccumulateWithTheirReactionAndRzIsSet) {
  SimulationState s = Bodies(2);
  s.Constantes[2][slot::Mass] = 2;
  SetRatios(s);
  s.Interacciones[1][2] = true;
  s.SetFormula(FormulaPart::GeneralZ, kConstant5);
  s.SetFormula(FormulaPart::InteractionZ, Formula({{'N', slot::Rz, opcode::Copy, 0, 7}}));
  Derivades3D(s);
  // rz = z1 - z2 = -1 - (-2) = 1
  EXPECT_EQ(s.Constantes[1][slot::Rz], 1);
  // Body 2 gets the field 5 minus rz times the mass ratio 1/2, which is 4.5. Distancia now
  // includes dz: the root of 1 + 4 + 1.
  EXPECT_EQ(s.Derivadaz[1], 5 + 1);
  EXPECT_EQ(s.Derivadaz[2], 5 - 0.5 * 1);
  EXPECT_EQ(s.Distancia[1][2], std::sqrt(1.0 + 4.0 + 1.0));
}

TEST(Derivadesvel, AssignsTheGeneralFieldAndIgnoresInteractions) {
  SimulationState s = Bodies(2);
  SetRatios(s);
  s.Interacciones[1][2] = true;
  s.Derivadax[1] = 100;
  s.SetFormula(FormulaPart::GeneralX, Formula({{'N', slot::X, opcode::Multiply, slot::X, 7}}));
  s.SetFormula(FormulaPart::GeneralY, kConstant5);
  s.SetFormula(FormulaPart::GeneralZ, Formula({{'N', slot::Z, opcode::Copy, 0, 7}}));
  s.SetFormula(FormulaPart::InteractionX, kConstant5);
  // Body 1: x * x = 1, body 2: 4. The constant-5 interaction would add 5 if it were applied, and
  // the 100 set before is overwritten, not added to.
  Derivadesvel(s);
  EXPECT_EQ(s.Derivadax[1], 1);
  EXPECT_EQ(s.Derivadax[2], 4);
  EXPECT_EQ(s.Derivaday[2], 5);
  EXPECT_EQ(s.Constantes[1][slot::R], 0);  // no pair geometry written
  // The z velocity field copies z, and body 2 sits at z = -2.
  Derivades3Dvel(s);
  EXPECT_EQ(s.Derivadaz[2], -2);
}

using fixtures::Gravity;

// With G = 1 on every body, Gravity should give each body the sum over j of m_j (r_j - r_i) / r^3.
// Summing m_i a_i cancels pair by pair, so the total is zero.
TEST(Derivades, GravityMatchesNewtonsLawAndConservesMomentum) {
  const int n = 5;
  SimulationState s;
  s.Totalcuerpos = n;
  const double pos[n][2] = {{0, 0}, {1, 0.5}, {-2, 1}, {0.3, -1.7}, {3, 3}};
  const double mass[n] = {10, 1, 2, 0.5, 4};
  for (int i = 1; i <= n; ++i) {
    s.Constantes[i][slot::X] = pos[i - 1][0];
    s.Constantes[i][slot::Y] = pos[i - 1][1];
    s.Constantes[i][slot::Mass] = mass[i - 1];
    s.Constantes[i][slot::Constant('G')] = 1;
    // Only the upper entry [i][j] with j > i is set, since that is the entry Derivades reads.
    for (int j = i + 1; j <= n; ++j) s.Interacciones[i][j] = true;
  }
  SetRatios(s);
  s.SetFormula(FormulaPart::InteractionX, Gravity(slot::Rx));
  s.SetFormula(FormulaPart::InteractionY, Gravity(slot::Ry));
  Derivades(s);

  double px = 0, py = 0;
  for (int i = 0; i < n; ++i) {
    double ax = 0, ay = 0;
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      const double dx = pos[j][0] - pos[i][0], dy = pos[j][1] - pos[i][1];
      const double r = std::hypot(dx, dy);
      ax += mass[j] * dx / (r * r * r);
      ay += mass[j] * dy / (r * r * r);
    }
    EXPECT_NEAR(s.Derivadax[i + 1], ax, 1e-12) << i;
    EXPECT_NEAR(s.Derivaday[i + 1], ay, 1e-12) << i;
    px += mass[i] * s.Derivadax[i + 1];
    py += mass[i] * s.Derivaday[i + 1];
  }
  EXPECT_NEAR(px, 0, 1e-12);  // internal forces cancel
  EXPECT_NEAR(py, 0, 1e-12);
}

}  // namespace
}  // namespace velmora
