#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "numeric/number_text.h"
#include "varcontrol/dialog_laws.h"
#include "varcontrol/exchange.h"
#include "varcontrol/stability_test.h"
#include "varcontrol/varcontrol_model.h"

namespace velmora {
namespace {

const OperationRecord kZeroX{'B', 0, opcode::Copy, 0, 7};
const OperationRecord kZeroY{'B', 0, opcode::Copy, 0, 8};

struct DialogSystem {
  LawType law = kAccelerations;
  std::vector<OperationRecord> generalX{kZeroX}, generalY{kZeroY}, interactionX{kZeroX}, interactionY{kZeroY};
  double Tinicial = 0, Deltat = 0.5;
};

// A paused live state of `n` bodies named "b1", "b2", ... and the work files a
// commit of `sys` leaves, ready for the opening of the dialog.
class VariableControlTest : public ::testing::Test {
 protected:
  void Paused(int n, const DialogSystem& sys = {}) {
    live.Totalcuerpos = static_cast<std::uint8_t>(n);
    live.Tinicial = sys.Tinicial;
    live.Tfinal = 10;
    live.Deltat = sys.Deltat;
    live.Tiemporeal = 0.01;
    live.fotseg = 3;
    live.Escalax = 40;
    live.Escalay = 20;
    for (int i = 1; i <= n; ++i)
      for (int s = 1; s <= slot::Last; ++s) live.Constantes[i][s] = 0.1 * s + i / 3.0;  // no short decimal forms
    const auto formula = [&](const std::vector<OperationRecord>& r) { return WriteCompiledFormula({sys.law, r}); };
    WriteFileAtomic(dir.File(workfile::GeneralX), formula(sys.generalX));
    WriteFileAtomic(dir.File(workfile::GeneralY), formula(sys.generalY));
    WriteFileAtomic(dir.File(workfile::InteractionX), formula(sys.interactionX));
    WriteFileAtomic(dir.File(workfile::InteractionY), formula(sys.interactionY));
    ItemWriter expressions;
    for (int k = 0; k < 6; ++k) expressions.Quoted("0");
    for (int i = 1; i <= n; ++i) expressions.Quoted("b" + std::to_string(i));
    WriteFileAtomic(dir.File(workfile::Expressions), expressions.Text());
  }
  // The opening: the two files from the live state, then the dialog's load.
  void Open() {
    ASSERT_TRUE(WriteVariableControlFiles(dir.Path(), live));
    ASSERT_TRUE(dialog.Load(dir.Path()));
  }
  // "Volver al simulador".
  void HandBack() {
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::EditedState), dialog.EditedStateFileText()));
    EXPECT_TRUE(Cambiarvariables(live, dir.Path()));
  }
  void Show(int body, const char* variable) {
    dialog.ChooseBody(body);
    EXPECT_TRUE(dialog.EditValue(dialog.ChooseVariable(variable)));
  }

  WorkDirectory dir = *WorkDirectory::Create();
  SimulationState live;
  VarcontrolModel dialog;
};

TEST_F(VariableControlTest, AnExchangeWithoutEditsGivesBackEveryValue) {
  Paused(3);
  live.Interacciones[1][2] = true;  // one-sided on purpose
  live.Interacciones[3][1] = true;
  live.Interacciones[2][2] = true;
  for (int i = 1; i <= 3; ++i) live.Constantes[i][slot::T] = 7.25;  // the paused run's time
  const SimulationState before = live;
  Open();
  EXPECT_FALSE(std::filesystem::exists(dir.File(workfile::VariableControl)));
  // The dialog sees the switches cell by cell and every body at the start time.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(dialog.Working().Constantes[i][slot::T], 0);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(dialog.Working().Interacciones[i][j], before.Interacciones[i][j]) << i << j;
  }
  HandBack();
  EXPECT_FALSE(std::filesystem::exists(dir.File(workfile::EditedState)));
  for (int i = 1; i <= 3; ++i)
    for (int s = 0; s <= slot::Last; ++s) EXPECT_EQ(live.Constantes[i][s], before.Constantes[i][s]) << i << " " << s;
  // What depends on the masses and radii is recomputed from them.
  double mass = 0, xm = 0;
  for (int i = 1; i <= 3; ++i) {
    mass += live.Constantes[i][slot::Mass];
    xm += live.Constantes[i][slot::Mass] * live.Constantes[i][slot::X];
    EXPECT_EQ(live.Radiopixel[i], std::floor(60 * live.Constantes[i][slot::Radius] / 2));
  }
  EXPECT_DOUBLE_EQ(live.Masatotal, mass);
  EXPECT_DOUBLE_EQ(live.Xcm, xm / mass);
}

// Masses that cancel: the division by the total mass is skipped, as at a
// start, and the centre keeps the mass moment.
// A value that is not finite cannot travel through "variablecontrol": the
// opening refuses before it writes, for exactly the values the file carries.
TEST_F(VariableControlTest, AValueThatIsNotFiniteRefusesTheOpening) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(SimulationState&)> blowUp;
    bool opens;
  } cases[] = {
      {"every value finite", [](SimulationState&) {}, true},
      {"x of the last body", [&](SimulationState& s) { s.Constantes[2][slot::X] = inf; }, false},
      {"vy of the first body", [&](SimulationState& s) { s.Constantes[1][slot::Vy] = nan; }, false},
      {"a constant", [&](SimulationState& s) { s.Constantes[1][slot::Constant('W')] = -inf; }, false},
      {"the end time", [&](SimulationState& s) { s.Tfinal = inf; }, false},
      {"the frames per second", [&](SimulationState& s) { s.fotseg = static_cast<float>(inf); }, false},
      {"a body past the count", [&](SimulationState& s) { s.Constantes[3][slot::X] = inf; }, true},
      {"slot 0, never carried", [&](SimulationState& s) { s.Constantes[1][slot::Zero] = nan; }, true},
  };
  for (const Case& c : cases) {
    Paused(2);
    c.blowUp(live);
    EXPECT_EQ(VariableControlValuesAreFinite(live), c.opens) << c.what;
    EXPECT_EQ(ReadVariableControl(VariableControlText(live)).has_value(), c.opens) << c.what;
  }
}

TEST_F(VariableControlTest, ATotalMassOfZeroLeavesTheCentreAtTheMassMoment) {
  Paused(2);
  live.Constantes[1][slot::Mass] = 1;
  live.Constantes[1][slot::X] = 2;
  live.Constantes[2][slot::Mass] = -1;
  live.Constantes[2][slot::X] = 5;
  Open();
  HandBack();
  EXPECT_EQ(live.Masatotal, 0);
  EXPECT_EQ(live.Xcm, 1.0 * 2 + -1.0 * 5);
}

TEST_F(VariableControlTest, AnIncompleteEditedStateFileChangesNothing) {
  Paused(2);
  Open();
  Show(2, "M");
  ASSERT_TRUE(dialog.EditValue("99"));
  const std::string whole = dialog.EditedStateFileText();
  const std::string lastLine = "\r\n" + FormatInvariant(live.Constantes[2][slot::Rz]) + "\r\n";
  ASSERT_EQ(whole.substr(whole.size() - lastLine.size()), lastLine);
  struct Case {
    const char* what;
    std::optional<std::string> text;
  } cases[] = {
      {"missing", std::nullopt},
      {"one item short", whole.substr(0, whole.size() - lastLine.size() + 2)},
      {"a bad item", whole.substr(0, whole.size() - lastLine.size() + 2) + "abc\r\n"},
      {"empty", std::string()},
  };
  for (const Case& c : cases) {
    SimulationState state = live;
    state.Masatotal = -1;
    if (c.text) {
      ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::EditedState), *c.text));
    }
    EXPECT_FALSE(Cambiarvariables(state, dir.Path())) << c.what;
    EXPECT_EQ(state.Constantes, live.Constantes) << c.what;
    EXPECT_EQ(state.Masatotal, -1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.File(workfile::EditedState))) << c.what;
  }
}

TEST_F(VariableControlTest, EditingOneValueChangesExactlyThatValue) {
  struct Case {
    const char* variable;
    int slot;
    const char* typed;
    double value;
  } cases[] = {
      {"x", slot::X, "-2,5", -2.5},   {"Vy", slot::Vy, "0.125", 0.125}, {"M", slot::Mass, "7", 7},
      {"Radio", slot::Radius, "3,75", 3.75}, {"z", slot::Z, "1e3", 1000}, {"Vz", slot::Vz, "-0,5", -0.5},
      {"W", slot::Constant('W'), "42", 42},
  };
  for (const Case& c : cases) {
    Paused(3);
    const SimulationState before = live;
    Open();
    dialog.ChooseBody(2);
    const std::string shown = dialog.ChooseVariable(c.variable);
    EXPECT_EQ(dialog.ChosenSlot(), c.slot) << c.variable;
    EXPECT_NEAR(*ParseUserNumber(shown), live.Constantes[2][c.slot], 1e-13) << c.variable;  // 15 digits
    // A text that is no number stores nothing; the last number typed stays.
    EXPECT_TRUE(dialog.EditValue(c.typed));
    EXPECT_FALSE(dialog.EditValue("-"));
    EXPECT_FALSE(dialog.EditValue(""));
    HandBack();
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= slot::Last; ++s) {
        const double expected = (i == 2 && s == c.slot) ? c.value : before.Constantes[i][s];
        EXPECT_EQ(live.Constantes[i][s], expected) << c.variable << " body " << i << " slot " << s;
      }
  }
}

// The value box shows at most 15 digits; a value shown, or typed over and
// back to the text shown, keeps every digit. The same text typed for another
// body is read from the text.
TEST_F(VariableControlTest, AValueShownOrTypedBackKeepsEveryDigit) {
  const struct {
    const char* variable;
    int slot;
    double value;
    const char* text;
  } cases[] = {
      {"x", slot::X, 0.1 + 0.2, "0,3"},
      {"Vy", slot::Vy, -.06000000000000001, "-0,06"},
      {"M", slot::Mass, 1.0 / 3, "0,333333333333333"},
  };
  for (const auto& c : cases) {
    for (const bool typedBack : {false, true}) {
      SCOPED_TRACE(std::string(c.variable) + (typedBack ? ", typed back" : ", shown"));
      Paused(3);
      live.Constantes[2][c.slot] = c.value;
      live.Constantes[3][c.slot] = c.value;
      Open();
      Show(2, c.variable);
      ASSERT_EQ(dialog.ChooseVariable(c.variable), c.text);
      if (typedBack) {
        EXPECT_TRUE(dialog.EditValue("1"));
        EXPECT_TRUE(dialog.EditValue(c.text));
      }
      dialog.ChooseBody(3);
      EXPECT_TRUE(dialog.EditValue(c.text));  // shown for body 2, typed for body 3
      HandBack();
      EXPECT_EQ(live.Constantes[2][c.slot], c.value);
      EXPECT_EQ(live.Constantes[3][c.slot], *ParseUserNumber(c.text));
    }
  }
}

// Bodies are chosen by their place in the list: either of two bodies of one
// name can be edited, and a number outside the list keeps the choice.
TEST_F(VariableControlTest, EitherOfTwoBodiesOfOneNameIsEditedAndTheTimeNeverGoesBack) {
  for (const int chosen : {1, 2}) {
    Paused(2);
    WriteFileAtomic(dir.File(workfile::Expressions), "\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"Sol\"\r\n\"Sol\"\r\n");
    const SimulationState before = live;
    Open();
    EXPECT_EQ(dialog.BodyNames(), (std::vector<std::string>{"Sol", "Sol"}));
    dialog.ChooseBody(chosen);
    dialog.ChooseBody(3);
    dialog.ChooseBody(0);
    EXPECT_EQ(dialog.Cuerpoelegido(), chosen);
    dialog.ChooseVariable("Vx");
    ASSERT_TRUE(dialog.EditValue("5"));
    dialog.ChooseVariable("x");
    dialog.Working().Constantes[chosen][slot::T] = 123;  // whatever the dialog's time, the run keeps its own
    HandBack();
    const int other = 3 - chosen;
    EXPECT_EQ(live.Constantes[chosen][slot::Vx], 5) << chosen;
    EXPECT_EQ(live.Constantes[other][slot::Vx], before.Constantes[other][slot::Vx]) << chosen;
    EXPECT_EQ(live.Constantes[chosen][slot::T], before.Constantes[chosen][slot::T]) << chosen;
  }
}

TEST_F(VariableControlTest, AfterATestOnlyShownPositionsGoBack) {
  DialogSystem sys;
  sys.generalX = {{'B', 4, opcode::Copy, 0, 7}};  // ax = 4
  Paused(2, sys);
  const SimulationState before = live;
  Open();
  const double moved = dialog.Working().Constantes[1][slot::X];
  dialog.Test(false);
  ASSERT_NE(dialog.Working().Constantes[1][slot::X], moved);
  Show(1, "x");  // shows, and so keeps, the moved x of body 1
  HandBack();
  EXPECT_EQ(live.Constantes[1][slot::X], dialog.Working().Constantes[1][slot::X]);
  EXPECT_EQ(live.Constantes[2][slot::X], before.Constantes[2][slot::X]);
  EXPECT_EQ(live.Constantes[1][slot::Vx], before.Constantes[1][slot::Vx]);
}

TEST_F(VariableControlTest, ALoadFromBrokenFilesRefusesAndKeepsTheDialogAsItWas) {
  Paused(2);
  Open();
  dialog.ChooseBody(2);
  dialog.ChooseVariable("Vy");
  struct Case {
    const char* what;
    const char* file;
    const char* text;
  } cases[] = {
      {"formula missing", workfile::InteractionY, nullptr},
      {"formula corrupt", workfile::GeneralX, "1\r\n1\r\n\"N\"\r\n1\r\n0\r\n0\r\n99\r\n"},
      {"switches short", workfile::InteractionSwitches, "\"1\"\r\n"},
      {"names short", workfile::Expressions, "\"0\"\r\n"},
  };
  for (const Case& c : cases) {
    Paused(2);
    live.Constantes[1][slot::X] = 555;
    ASSERT_TRUE(WriteVariableControlFiles(dir.Path(), live));
    if (c.text)
      WriteFileAtomic(dir.File(c.file), c.text);
    else
      std::filesystem::remove(dir.File(c.file));
    EXPECT_FALSE(dialog.Load(dir.Path())) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.File(workfile::VariableControl))) << c.what;
    EXPECT_NE(dialog.Working().Constantes[1][slot::X], 555) << c.what;
  }
  EXPECT_EQ(dialog.Cuerpoelegido(), 2);
  EXPECT_EQ(dialog.ChosenSlot(), slot::Vy);
}

// --- The dialog's laws ---

TEST(DialogLaws, EachBodyGathersItsOwnPartnersWithoutReaction) {
  struct Case {
    bool oneTwo, twoOne;
    double body1, body2;
  } cases[] = {{true, true, -2, 2}, {true, false, -2, 0}, {false, true, 0, 2}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    SimulationState s;
    s.Totalcuerpos = 2;
    s.SetFormula(FormulaPart::GeneralX, {kAccelerations, {kZeroX}});
    s.SetFormula(FormulaPart::GeneralY, {kAccelerations, {kZeroY}});
    s.SetFormula(FormulaPart::InteractionX, {kAccelerations, {{'N', slot::Rx, opcode::Copy, 0, 9}}});  // rx
    s.SetFormula(FormulaPart::InteractionY, {kAccelerations, {{'J', slot::Mass, opcode::Multiply, 2, 10}}});
    s.Constantes[2][slot::X] = 2;
    s.Constantes[1][slot::Mass] = 3;
    s.Constantes[2][slot::Mass] = 5;
    s.Constantes[1][slot::T] = 4;
    s.Interacciones[1][2] = c.oneTwo;
    s.Interacciones[2][1] = c.twoOne;
    DialogDerivades(s);
    EXPECT_EQ(s.Derivadax[1], c.body1);
    EXPECT_EQ(s.Derivadax[2], c.body2);
    EXPECT_EQ(s.Derivaday[1], c.oneTwo ? 10 : 0);  // twice the partner's mass
    EXPECT_EQ(s.Derivaday[2], c.twoOne ? 6 : 0);
    // The geometry of every pair, mirrored, and every body at body 1's time.
    EXPECT_EQ(s.Distanciax[1][2], -2);
    EXPECT_EQ(s.Distanciax[2][1], 2);
    EXPECT_EQ(s.Distancia[2][1], 2);
    EXPECT_EQ(s.Constantes[2][slot::T], 4);
  }
}

TEST(DialogLaws, AFailingOperationKeepsItsSlotAndTheEvaluationGoesOn) {
  SimulationState s;
  s.Totalcuerpos = 2;  // both at the origin: r = 0
  s.SetFormula(FormulaPart::GeneralX, {kAccelerations, {kZeroX}});
  s.SetFormula(FormulaPart::GeneralY, {kAccelerations, {{'B', 1, opcode::Copy, 0, 8}}});
  s.SetFormula(FormulaPart::InteractionX, {kAccelerations, {{'I', 1, opcode::Divide, slot::R, 9}}});  // 1 / r
  s.SetFormula(FormulaPart::InteractionY, {kAccelerations, {kZeroY}});
  s.Interacciones[1][2] = s.Interacciones[2][1] = true;
  s.Constantes[1][9] = 0.5;
  s.Constantes[2][9] = 0.25;
  DialogDerivades(s);
  EXPECT_EQ(s.Derivadax[1], 0.5);  // the slot's old value
  EXPECT_EQ(s.Derivadax[2], 0.25);
  EXPECT_EQ(s.Derivaday[2], 1);  // evaluation went on to the last body's y
}

TEST(DialogLaws, ReduceOneTurnToExactlyZero) {
  SimulationState s;
  s.Totalcuerpos = 1;
  s.Constantes[1][slot::X] = 6.283185307;
  s.SetFormula(FormulaPart::GeneralX, {kAccelerations, {{'D', slot::X, opcode::ReduceAngle, 0, 7}}});
  s.SetFormula(FormulaPart::GeneralY, {kAccelerations, {kZeroY}});
  DialogDerivades(s);
  EXPECT_EQ(s.Derivadax[1], 0);  // a run's evaluation gives about -1.8e-10
}

// --- The stability test against closed forms ---

struct OneBody {
  LawType law;
  std::vector<OperationRecord> generalX;
  double x, vx, h;
};

// The test on one body at rest in y, started at the time 0.
std::unique_ptr<SimulationState> Prepared(const OneBody& b) {
  auto s = std::make_unique<SimulationState>();
  s->Totalcuerpos = 1;
  s->Tipodeley = b.law;
  s->Deltat = b.h;
  s->SetFormula(FormulaPart::GeneralX, {b.law, b.generalX});
  s->SetFormula(FormulaPart::GeneralY, {b.law, {kZeroY}});
  s->SetFormula(FormulaPart::InteractionX, {b.law, {}});
  s->SetFormula(FormulaPart::InteractionY, {b.law, {}});
  s->Constantes[1][slot::X] = b.x;
  s->Constantes[1][slot::Vx] = b.vx;
  return s;
}

const std::vector<OperationRecord> kUniform{{'B', 4, opcode::Copy, 0, 7}};                 // a = 4
const std::vector<OperationRecord> kSpring{{'I', 0, opcode::Subtract, slot::X, 7}};        // a = -x
const std::vector<OperationRecord> kClockVelocity{{'N', slot::T, opcode::Copy, 0, 7}};     // v = t
const std::vector<OperationRecord> kConstantVelocity{{'B', 1, opcode::Copy, 0, 7}};        // v = 1

TEST(StabilityTest, EulerStepDoublingMatchesTheClosedForms) {
  // Semi-implicit Euler, one step h against two of k = h / 2:
  //  - constant acceleration a: x differs by a h^2 / 4;
  //  - the spring a = -x from x = 1 at rest: full 1 - h^2, halves
  //    1 - 3 k^2 + k^4, so the difference is k^2 + k^4;
  //  - velocity v = t: full x0 + h^2, halves x0 + k^2 + 2 k^2, difference h^2 / 4;
  //  - a full-step coordinate of exactly 0 is left out.
  const double k = 0.05;
  struct Case {
    const char* what;
    OneBody body;
    double expected;
  } cases[] = {
      {"uniform", {kAccelerations, kUniform, 1, 0, 0.5}, 4 * 0.25 / 4},
      {"uniform from -1", {kAccelerations, kUniform, -1, 0, 0.5}, 0},
      {"spring", {kAccelerations, kSpring, 1, 0, 0.1}, k * k + k * k * k * k},
      {"velocity t", {kVelocities, kClockVelocity, 1, 0, 0.5}, 0.0625},
      {"constant velocity", {kVelocities, kConstantVelocity, 1, 0, 0.5}, 0},
  };
  for (const Case& c : cases) {
    auto s = Prepared(c.body);
    FullStepPositions full;
    EXPECT_NEAR(EulerStepDoubling(*s, full).value(), c.expected, 1e-15) << c.what;
    EXPECT_EQ(s->Constantes[1][slot::T], c.body.h) << c.what;  // every body's time moved on by h
  }
}

TEST(StabilityTest, ASecondEulerTestStartsWhereTheFirstEnded) {
  auto s = Prepared({kAccelerations, kUniform, 1, 0, 0.5});
  FullStepPositions full;
  EXPECT_EQ(EulerStepDoubling(*s, full), 0.25);
  EXPECT_EQ(s->Constantes[1][slot::X], 1.75);
  EXPECT_EQ(s->Constantes[1][slot::Vx], 2);
  EXPECT_EQ(s->Constantes[1][slot::Ax], 4);
  EXPECT_EQ(EulerStepDoubling(*s, full), 0.25);  // a h^2 / 4 from any state
  EXPECT_EQ(s->Constantes[1][slot::T], 1);
}

TEST(StabilityTest, RungeKuttaErrorIsFifthOrderAndFarBelowEuler) {
  // The spring from x = 0 at unit speed (x = sin t, whose fifth derivative is
  // not 0 at the start): the embedded error of x is O(h^5), so halving h
  // divides it by about 32, and it is orders of magnitude below the Euler
  // estimate of the same step (k^3 with k = h / 2 from this start).
  const auto rk = [](double h) {
    auto s = Prepared({kAccelerations, kSpring, 0, 1, h});
    return RungeKuttaEstimate(*s).value();
  };
  const double coarse = rk(0.2), fine = rk(0.1);
  EXPECT_GT(fine, 0);
  EXPECT_NEAR(coarse / fine, 32, 4);
  auto euler = Prepared({kAccelerations, kSpring, 0, 1, 0.1});
  FullStepPositions full;
  EXPECT_NEAR(EulerStepDoubling(*euler, full).value(), 0.05 * 0.05 * 0.05, 1e-15);
  EXPECT_LT(fine * 1e4, 0.05 * 0.05 * 0.05);

  // Both orders of the pair are exact for a quadratic path or a linear
  // velocity: the estimate is zero up to rounding.
  for (const OneBody& b : {OneBody{kAccelerations, kUniform, 1, 3, 0.5}, OneBody{kVelocities, kClockVelocity, 1, 0, 0.5},
                           OneBody{kVelocities, kConstantVelocity, 1, 0, 0.5}})
    EXPECT_LT(RungeKuttaEstimate(*Prepared(b)).value(), 1e-15);
}

TEST(StabilityTest, RungeKuttaLeavesTheSixthStage) {
  FullStepPositions full;
  // At rest in a zero field every slope is 0 and so is the error.
  auto rest = Prepared({kAccelerations, {{'B', 0, opcode::Copy, 0, 7}}, 1, 0, 0.5});
  EXPECT_EQ(StabilityTest(*rest, true, full), "El error es 0 metros.");

  auto s = Prepared({kVelocities, kConstantVelocity, 1, 0, 0.5});
  s->Constantes[1][slot::Vx] = 9;
  StabilityTest(*s, true, full);
  EXPECT_EQ(s->Constantes[1][slot::T], 0.875 * 0.5);
  EXPECT_DOUBLE_EQ(s->Constantes[1][slot::X], 1 + 0.875 * 0.5);
  EXPECT_EQ(s->Constantes[1][slot::Vx], 9);  // the velocity path leaves vx alone
  EXPECT_EQ(StabilityResultText(0.25), "El error es 0,25 metros.");
}

TEST(StabilityTest, AnOverflowInTheTestAbandonsItWhereItHappens) {
  // vx = x (or vx = A) on one body from x = 1 at the time 0, or on two bodies
  // at x = +-1e200 whose distance overflows. The test stops at the first value
  // of its own that overflows, gives no result, and leaves what it wrote
  // before: the caption keeps its previous text.
  const double big = 1e300, far = 1e200;
  const std::vector<OperationRecord> velocityIsX{{'N', slot::X, opcode::Copy, 0, 7}};
  const std::vector<OperationRecord> velocityIsA{{'N', slot::Constant('A'), opcode::Copy, 0, 7}};
  struct Case {
    const char* what;
    bool rk;
    std::vector<OperationRecord> law;
    double h;
    double pairAt;  // 0: one body; else body 1 at x = pairAt and body 2 at -pairAt
    double x, vx, t, fullX;  // the working table and Pasocompletox of body 1 after the test
  } cases[] = {
      // Stage 2 is x = 1 + 0.2 h, its slope the same; stage 3 overflows.
      {"Cash-Karp, stage 3", true, velocityIsX, big, 0, 1 + big * 0.2, 0, 0.2 * big, 0},
      // The full step and the first half step go through; the second half
      // step sets the velocity, then its x overflows.
      {"Euler, second half step", false, velocityIsX, big, 0, big / 2 + 1, big / 2 + 1, big, big + 1},
      // The slope 1e300 over 0.2 x 1e10 overflows the first stage state.
      {"Cash-Karp, stage 2", true, velocityIsA, 1e10, 0, 1, 0, 0, 0},
      // The distance of the pair overflows before any law is evaluated.
      {"Euler, pair geometry", false, velocityIsX, 0.5, far, far, 0, 0, 0},
      {"Cash-Karp, pair geometry", true, velocityIsX, 0.5, far, far, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto s = Prepared({kVelocities, c.law, 1, 0, c.h});
    s->Constantes[1][slot::Constant('A')] = big;
    if (c.pairAt != 0) {
      s->Totalcuerpos = 2;
      s->Constantes[1][slot::X] = c.pairAt;
      s->Constantes[2][slot::X] = -c.pairAt;
      s->Interacciones[1][2] = s->Interacciones[2][1] = true;
    }
    FullStepPositions full;
    EXPECT_EQ(StabilityTest(*s, c.rk, full), std::nullopt) << c.what;
    EXPECT_EQ(s->Constantes[1][slot::X], c.x) << c.what;
    EXPECT_EQ(s->Constantes[1][slot::Vx], c.vx) << c.what;
    EXPECT_EQ(s->Constantes[1][slot::T], c.t) << c.what;
    EXPECT_EQ(s->Constantes[1][slot::Y], 0) << c.what;
    EXPECT_EQ(full.Pasocompletox[1], c.fullX) << c.what;
  }
}

}  // namespace
}  // namespace velmora
