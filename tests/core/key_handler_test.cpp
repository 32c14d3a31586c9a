#include "app/key_handler.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// Three bodies with masses 2, 4 and 0, the keys aimed at constant A of body 2.
SimulationState ThreeBodies() {
  SimulationState s;
  s.Totalcuerpos = 3;
  s.Constantes[1][slot::Mass] = 2;
  s.Constantes[2][slot::Mass] = 4;
  s.Constantes[3][slot::Mass] = 0;
  s.Cuerpoavariar = 2;
  s.Constanteavariar = slot::Constant('A');
  s.Cantidadavariar = 0.5;
  s.Constantes[2][slot::Constant('A')] = 1;
  return s;
}

TEST(KeyHandler, PlusMinusAndStopRequest) {
  struct Case {
    const char* typed;
    double valueAfter;
    bool stopAfter;
  };
  const Case cases[] = {
      {"+", 1.5, false}, {"-", 0.5, false}, {"p", 1, true},
      {"P", 1, false},  // upper case is no stop request
      {"x", 1, false},   {"", 1, false},   {"++", 1, false},
  };
  for (const Case& c : cases) {
    SimulationState s = ThreeBodies();
    HandleKeyPress(s, c.typed);
    EXPECT_DOUBLE_EQ(s.Constantes[2][slot::Constant('A')], c.valueAfter) << c.typed;
    EXPECT_EQ(s.Detenersimulacion, c.stopAfter) << c.typed;
  }
}

// Only a constant (slots 30..52) or the radius (57) is the keys' to change;
// slot 0, the zero every negation reads, and the stepper's slots are not.
TEST(KeyHandler, PlusAndMinusChangeOnlyAConstantOrTheRadius) {
  const struct {
    int target;
    bool changes;
  } cases[] = {
      {slot::Zero, false},         {slot::X, false},      {slot::Ax, false},
      {slot::LastIntermediate, false}, {slot::FirstConstant, true}, {slot::Mass, true},
      {slot::LastConstant, true},  {slot::T, false},      {slot::R, false},
      {slot::Radius, true},        {slot::Z, false},      {slot::Last, false},
  };
  for (const auto& c : cases) {
    for (const char* key : {"+", "-"}) {
      SimulationState s = ThreeBodies();
      s.Constanteavariar = static_cast<std::uint8_t>(c.target);
      const double before = s.Constantes[2][c.target];
      HandleKeyPress(s, key);
      const double expected = !c.changes ? before : before + (key[0] == '+' ? 0.5 : -0.5);
      EXPECT_DOUBLE_EQ(s.Constantes[2][c.target], expected) << "slot " << c.target << " key " << key;
    }
  }
}

TEST(KeyHandler, EveryKeyRecomputesMassesAndZeroDivisorsKeepTheirRatio) {
  SimulationState s = ThreeBodies();
  s.Cocientemasas[1][3] = 7;  // left from an earlier start
  s.Cocientemasas[2][3] = 9;
  HandleKeyPress(s, "q");
  EXPECT_DOUBLE_EQ(s.Masatotal, 6);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[1][2], 0.5);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[2][1], 2);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[1][1], 1);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[3][1], 0);  // 0 / 2
  EXPECT_DOUBLE_EQ(s.Cocientemasas[1][3], 7);  // divisor 0: unchanged
  EXPECT_DOUBLE_EQ(s.Cocientemasas[2][3], 9);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[3][3], 0);  // 0 / 0: unchanged from 0
}

TEST(KeyHandler, KeysChangingTheMassFeedTheRatios) {
  SimulationState s = ThreeBodies();
  s.Constanteavariar = slot::Mass;
  s.Cuerpoavariar = 3;
  s.Cantidadavariar = 2;
  HandleKeyPress(s, "+");  // body 3 now has mass 2
  EXPECT_DOUBLE_EQ(s.Masatotal, 8);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[2][3], 2);
  HandleKeyPress(s, "-");  // back to 0: the ratios by body 3 keep their last value
  EXPECT_DOUBLE_EQ(s.Masatotal, 6);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[2][3], 2);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[3][2], 0);
}

TEST(KeyHandler, EdgesOfTheTable) {
  // No bodies: the total is 0 and no ratio changes.
  SimulationState empty;
  empty.Masatotal = 5;
  empty.Cocientemasas[1][2] = 3;
  HandleKeyPress(empty, "+");
  EXPECT_EQ(empty.Masatotal, 0);
  EXPECT_EQ(empty.Cocientemasas[1][2], 3);
  // Body 0 is no body, yet the keys may point at it.
  EXPECT_EQ(empty.Constantes[0][0], 0);  // Cantidadavariar is 0

  SimulationState zeroRow = ThreeBodies();
  zeroRow.Cuerpoavariar = 0;
  HandleKeyPress(zeroRow, "+");
  EXPECT_DOUBLE_EQ(zeroRow.Constantes[0][slot::Constant('A')], 0.5);

  // Switches past the table change nothing and do not fail.
  SimulationState past = ThreeBodies();
  past.Cuerpoavariar = 200;
  past.Constanteavariar = 250;
  HandleKeyPress(past, "+");
  EXPECT_DOUBLE_EQ(past.Masatotal, 6);

  // An overflowing change keeps the old value; an overflowing ratio too.
  SimulationState huge = ThreeBodies();
  const double big = std::numeric_limits<double>::max();
  huge.Constantes[2][slot::Constant('A')] = big;
  huge.Cantidadavariar = big;
  huge.Constantes[1][slot::Mass] = big;
  huge.Constantes[2][slot::Mass] = 1e-300;
  huge.Cocientemasas[1][2] = 4;
  HandleKeyPress(huge, "+");
  EXPECT_EQ(huge.Constantes[2][slot::Constant('A')], big);
  EXPECT_EQ(huge.Cocientemasas[1][2], 4);
}

}  // namespace
}  // namespace velmora
