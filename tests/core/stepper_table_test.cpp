#include <gtest/gtest.h>

#include <set>
#include <string>

#include "steppers/stepper_table.h"

namespace velmora {
namespace {

// Every name says what its stepper is: "Timer" timed, "Tim" untimed; "sis"
// fixed frame, "cm" moving frame; "rk" Runge-Kutta; the digit the law type;
// "3d" three dimensions.
TEST(StepperTable, EveryNameEncodesItsParameters) {
  std::set<std::string_view> names;
  for (StepperId id = 0; id < kStepperCount; ++id) {
    const StepperParams& p = Stepper(id);
    const std::string name(p.name);
    SCOPED_TRACE(name);
    EXPECT_TRUE(names.insert(p.name).second) << "duplicate name";
    const bool timed = name.rfind("Timer", 0) == 0;
    EXPECT_EQ(p.driver, timed ? Driver::Timed : Driver::Untimed);
    const std::string rest = name.substr(timed ? 5 : 3);
    EXPECT_EQ(p.movingFrame, rest.rfind("cm", 0) == 0);
    EXPECT_EQ(p.integrator == Integrator::RungeKutta, rest.find("rk") != std::string::npos);
    EXPECT_EQ(p.threeD, rest.size() > 2 && rest.substr(rest.size() - 2) == "3d");
    const char digit = p.threeD ? rest[rest.size() - 3] : rest.back();
    EXPECT_EQ(digit - '0', p.law);
  }
  EXPECT_EQ(names.size(), 30u);
}

TEST(StepperTable, ChoiceByIntegratorLawTypeAndFrame) {
  struct Case {
    Driver driver;
    bool threeD, rk;
    int law;
    bool moving;
    const char* expected;  // nullptr: no stepper
  } cases[] = {
      {Driver::Timed, false, false, 1, false, "Timersis1"},
      {Driver::Timed, false, false, 1, true, "Timercm1"},
      {Driver::Timed, false, false, 2, false, "Timersis2"},
      {Driver::Timed, false, false, 2, true, "Timercm2"},
      {Driver::Timed, false, false, 3, false, "Timersis3"},
      {Driver::Timed, false, false, 3, true, "Timercm3"},
      {Driver::Timed, false, true, 1, false, "Timersisrk1"},
      {Driver::Timed, false, true, 1, true, "Timercmrk1"},
      {Driver::Timed, false, true, 2, false, "Timersisrk2"},
      {Driver::Timed, false, true, 2, true, "Timercmrk2"},
      {Driver::Untimed, false, false, 1, false, "Timsis1"},
      {Driver::Untimed, false, false, 3, true, "Timcm3"},
      {Driver::Untimed, false, true, 2, true, "Timcmrk2"},
      {Driver::Untimed, true, false, 1, true, "Timsis13d"},  // 3D ignores the frame
      {Driver::Timed, true, true, 2, false, "Timersisrk23d"},
      // No Runge-Kutta stepper for trajectories: the Euler one of the same
      // dimension and frame runs.
      {Driver::Timed, false, true, 3, false, "Timersis3"},
      {Driver::Untimed, false, true, 3, true, "Timcm3"},
      {Driver::Untimed, true, true, 3, false, "Timsis33d"},
      // A law type outside 1..3 has none.
      {Driver::Timed, false, false, 0, false, nullptr},
      {Driver::Untimed, true, true, 4, false, nullptr},
  };
  for (const Case& c : cases) {
    const auto id = ChooseStepper({c.driver, c.threeD, c.rk, c.law, c.moving});
    if (!c.expected) {
      EXPECT_FALSE(id) << "law type " << c.law;
      continue;
    }
    ASSERT_TRUE(id) << c.expected;
    EXPECT_EQ(Stepper(*id).name, c.expected);
  }
}

}  // namespace
}  // namespace velmora
