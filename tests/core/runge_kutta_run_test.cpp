// Runs with the Runge-Kutta integrator: the stepper each start chooses, the
// steps and frames of either driver, the frames that change only the
// drawing, the origin of a moving frame, the centre-of-mass mark of the frame
// that follows a body, and the break point.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace velmora {
namespace {

using namespace testing_run;

void ChooseFrame(SimulationState& s, View view) {
  s.CM = view == View::CentreOfMass;
  s.Semueveconcuerpo = view == View::Body2;
  s.Conquecuerposemueve = 2;
  s.Sistema = view == View::CentreOfMass;  // the commit sets it with CM
}

class RungeKuttaRun : public RunDriverTest {
 protected:
  void Prepare(const TestSystem& sys, View view) {
    Write(sys);
    ChooseFrame(s, view);
    s.RK = true;
  }
  StartResult Start(Driver d) { return d == Driver::Timed ? driver.StartTimed2D() : driver.StartUntimed2D(); }
};

// A law of each type that any body can follow for ever: no acceleration,
// the velocity (1, 0), or x := x + 1.
TestSystem Quiet(LawType law) {
  TestSystem sys;  // 10 steps of 0.5
  sys.law = law;
  if (law == kAccelerations) sys.generalX = sys.generalY = {{'B', 0, opcode::Copy, 0, 7}};
  if (law == kVelocities) {
    sys.generalX = {{'B', 1, opcode::Copy, 0, 7}};
    sys.generalY = {{'B', 0, opcode::Copy, 0, 7}};
  }
  sys.settings.framesPerSecond = 1;
  sys.settings.realSecondsPerStep = 1.0 / 3;  // 3 steps per frame
  return sys;
}

// The Runge-Kutta integrator chooses the Cash-Karp stepper of the law and
// the frame; a trajectory law has none and runs the Euler trajectory stepper.
// A timed run makes Numpasos + 1 = 11 steps and draws at ticks 4, 7, 10; an
// untimed one makes batches of 3 up to 12 steps and draws after each batch.
TEST_F(RungeKuttaRun, EachStartRunsItsStepperToTheEnd) {
  struct Case {
    LawType law;
    View view;
    const char* timed;
    const char* untimed;
  } cases[] = {
      {kAccelerations, View::Fixed, "Timersisrk1", "Timsisrk1"},
      {kVelocities, View::Fixed, "Timersisrk2", "Timsisrk2"},
      {kAccelerations, View::CentreOfMass, "Timercmrk1", "Timcmrk1"},
      {kAccelerations, View::Body2, "Timercmrk1", "Timcmrk1"},
      {kVelocities, View::CentreOfMass, "Timercmrk2", "Timcmrk2"},
      {kVelocities, View::Body2, "Timercmrk2", "Timcmrk2"},
      {kTrajectories, View::Fixed, "Timersis3", "Timsis3"},
      {kTrajectories, View::Body2, "Timercm3", "Timcm3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timed << " " << Name(c.view));
    TestSystem sys = Quiet(c.law);
    sys.bodies = {{0.1, 0.2, 0.5}, {-0.3, 0.4, 0.25}};

    Prepare(sys, c.view);
    ASSERT_EQ(Start(Driver::Timed), StartResult::Started);
    ASSERT_TRUE(driver.ActiveStepper());
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.timed);
    driver.Tick();
    driver.ClickStatusSquare();
    EXPECT_EQ(port.status, kPausedColour);
    EXPECT_FALSE(port.timerOn);
    driver.ClickStatusSquare();
    EXPECT_TRUE(port.timerOn) << "the resume switches the same stepper on again";
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.timed);
    std::vector<int> frames = TickToTheEnd();
    frames.insert(frames.begin(), 0);  // tick 1 above drew nothing
    EXPECT_EQ(frames, (std::vector<int>{0, 3, 6, 9})) << "ticks 4, 7, 10 counted from the second";
    EXPECT_EQ(Clock(), 5.5);
    EXPECT_EQ(s.Pasoactual, 11);
    EXPECT_EQ(port.status, kEndedColour);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));

    Prepare(sys, c.view);
    std::vector<double> frameTimes;
    ASSERT_NO_FATAL_FAILURE(RunUntimedRecordingFrameTimes([&] { return Start(Driver::Untimed); }, frameTimes));
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.untimed);
    EXPECT_EQ(frameTimes, (std::vector<double>{1.5, 3, 4.5, 6}));
    EXPECT_EQ(port.captions[Caption::Label3], "0") << "the last batch begins at step 10";
    EXPECT_EQ(s.Pasoactual, 13);
    EXPECT_FALSE(s.Buclesintiempo);
    EXPECT_EQ(port.status, kEndedColour);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
  }
}

// The same system run in the fixed frame and in each moving frame goes
// through the same world states, with bounces and walls, with either driver.
TEST_F(RungeKuttaRun, EveryFrameGoesThroughTheSameWorldStates) {
  TestSystem acceleration;  // a pull to the origin and springs between the bodies
  acceleration.law = kAccelerations;
  acceleration.settings = {0, 1.5, 0.05, 0.1, -1, 1, 10};
  acceleration.bodies = {{0.1, 0.2, 0.5, -0.2, 1, 0.1}, {-0.4, 0.3, -0.3, 0.1, 3, 0.1}, {0.5, -0.6, 1.5, 0.4, 2, 0.1}};
  acceleration.generalX = {{'N', slot::Zero, opcode::Subtract, slot::X, 7}};
  acceleration.generalY = {{'N', slot::Zero, opcode::Subtract, slot::Y, 7}};
  acceleration.interaction = {{'C', slot::Mass, opcode::Multiply, slot::Rx, 7},
                              {'N', slot::Zero, opcode::Subtract, 7, 8}};
  acceleration.interactionY = {{'C', slot::Mass, opcode::Multiply, slot::Ry, 7},
                               {'N', slot::Zero, opcode::Subtract, 7, 8}};
  TestSystem velocity = acceleration;  // a turn about the origin growing with time
  velocity.law = kVelocities;
  velocity.generalX = {{'N', slot::Y, opcode::Multiply, slot::T, 7}, {'N', slot::Zero, opcode::Subtract, 7, 8}};
  velocity.generalY = {{'N', slot::X, opcode::Copy, 0, 7}};

  for (const TestSystem* sys : {&acceleration, &velocity}) {
    for (Driver d : {Driver::Timed, Driver::Untimed}) {
      std::vector<std::vector<double>> reference;
      for (View view : {View::Fixed, View::CentreOfMass, View::Body2}) {
        SCOPED_TRACE(testing::Message() << "law " << sys->law << (d == Driver::Timed ? " timed " : " untimed ")
                                        << Name(view));
        std::vector<std::vector<double>> states;
        bool bounced = false, reflected = false;
        const auto record = [&] {
          std::vector<double> values;
          for (int i = 1; i <= 3; ++i) {
            const BodyRow& b = s.Constantes[i];
            for (int code : {slot::X, slot::Y, slot::Vx, slot::Vy, slot::T}) values.push_back(b[code]);
            bounced |= s.Distancia[1][2] < 0.2 || s.Distancia[1][3] < 0.2 || s.Distancia[2][3] < 0.2;
            reflected |= std::fabs(b[slot::X]) > 1 || std::fabs(b[slot::Y]) > 1;
          }
          states.push_back(values);
        };
        Prepare(*sys, view);
        BounceOffWallsAndEachOther();
        port.onProcessEvents = [&](int) { record(); };
        ASSERT_EQ(Start(d), StartResult::Started);
        TickRecordingToTheEnd(record);
        ASSERT_NO_FATAL_FAILURE(
            ExpectSameWorldAsTheFixedFrame(view, sys->law, states, bounced, reflected, reference));
      }
    }
  }
}

// A timed Runge-Kutta run keeps the origin that its start placed; an untimed
// one places it again after its first batch, at the followed body's position
// then or at the centre of mass of the start. The reference point is drawn
// at that pixel in every frame.
TEST_F(RungeKuttaRun, OriginOfTheMovingFrame) {
  struct Case {
    Driver driver;
    View view;
    LawType law;
    int stepsBefore;  // where the followed body stands when the origin is placed
  } cases[] = {
      {Driver::Timed, View::Body2, kAccelerations, 0}, {Driver::Timed, View::Body2, kVelocities, 0},
      {Driver::Timed, View::CentreOfMass, kAccelerations, 0}, {Driver::Untimed, View::Body2, kAccelerations, 4},
      {Driver::Untimed, View::Body2, kVelocities, 4}, {Driver::Untimed, View::CentreOfMass, kVelocities, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.driver == Driver::Timed ? "timed " : "untimed ") << Name(c.view)
                                    << " law " << c.law);
    // Every body moves by (0.01, 0.02) per step of 0.05: at that velocity,
    // or under that velocity field.
    TestSystem sys;
    sys.law = c.law;
    sys.settings = {0, 1, 0.05, 0.025, -1, 1, 10};  // 4 steps per frame
    if (c.law == kAccelerations) {
      sys.generalX = sys.generalY = {{'B', 0, opcode::Copy, 0, 7}};
      sys.bodies = {{0.2, 0.1, 0.2, 0.4, 1}, {-0.3, 0.4, 0.2, 0.4, 3}};
    } else {
      sys.generalX = {{'B', 0.2, opcode::Copy, 0, 7}};
      sys.generalY = {{'B', 0.4, opcode::Copy, 0, 7}};
      sys.bodies = {{0.2, 0.1, 0, 0, 1}, {-0.3, 0.4, 0, 0, 3}};
    }
    const double x = -0.3 + 0.01 * c.stepsBefore, y = 0.4 + 0.02 * c.stepsBefore;
    const double xcm = (0.2 * 1 + -0.3 * 3) / 4, ycm = (0.1 * 1 + 0.4 * 3) / 4;
    const double originX = ((c.view == View::Body2 ? x : xcm) + 1) * 359;
    const double originY = (1 - (c.view == View::Body2 ? y : ycm)) * 244.5;
    int frames = 0;
    const auto checkFrame = [&] {
      ++frames;
      EXPECT_NEAR(s.Desplazx, originX, 1e-9);
      EXPECT_NEAR(s.Desplazy, originY, 1e-9);
      if (c.view == View::Body2) {
        EXPECT_EQ(s.Pixelx[2], std::nearbyint(originX));
        EXPECT_EQ(s.Pixely[2], std::nearbyint(originY));
      } else {
        EXPECT_NEAR((s.Pixelx[1] * 1.0 + s.Pixelx[2] * 3.0) / 4, originX, 0.5);
        EXPECT_NEAR((s.Pixely[1] * 1.0 + s.Pixely[2] * 3.0) / 4, originY, 0.5);
      }
    };
    Prepare(sys, c.view);
    if (c.driver == Driver::Untimed) {
      port.onProcessEvents = [&](int) { checkFrame(); };
      ASSERT_EQ(Start(Driver::Untimed), StartResult::Started);
      port.onProcessEvents = nullptr;
      EXPECT_TRUE(s.Origencalculado);
    } else {
      ASSERT_EQ(Start(Driver::Timed), StartResult::Started);
      while (port.timerOn) {
        const size_t captions = port.captionLog.size();
        driver.Tick();
        if (port.captionLog.size() > captions) checkFrame();
      }
    }
    EXPECT_GE(frames, 4);
    EXPECT_GT(s.Constantes[2][slot::X], -0.1) << "the followed body has moved across the world";
  }
}

// In the frame that follows a body, with the centre of mass shown, the
// acceleration-law Runge-Kutta steppers mark it with a short white diagonal
// ending at its pixel, the velocity-law ones with a single white pixel.
TEST_F(RungeKuttaRun, CentreOfMassMarkOfTheFrameThatFollowsABody) {
  for (LawType law : {kAccelerations, kVelocities}) {
    for (Driver d : {Driver::Timed, Driver::Untimed}) {
      SCOPED_TRACE(testing::Message() << "law " << law << (d == Driver::Timed ? " timed" : " untimed"));
      TestSystem sys = Quiet(law);
      sys.settings.realSecondsPerStep = 0.1;  // a frame per step at 10 frames per second
      sys.settings.framesPerSecond = 10;
      sys.settings.endTime = 0.4;  // a step or two
      sys.bodies = {{0.5, 0.5, 0, 0, 1}, {-0.5, -0.5, 0, 0, 1}};
      if (law == kVelocities) sys.generalX = {{'B', 0, opcode::Copy, 0, 7}};
      Prepare(sys, View::Body2);
      s.Sistema = true;
      s.Tr = true;
      ASSERT_EQ(Start(d), StartResult::Started);
      while (port.timerOn) driver.Tick();
      // The centre of mass (0, 0) stands 0.5 right of and 0.5 above body 2.
      const int x = static_cast<int>(std::nearbyint(s.Desplazx + 0.5 * 359));
      const int y = static_cast<int>(std::nearbyint(s.Desplazy - 0.5 * 244.5));
      EXPECT_EQ(port.canvas.GetPixel(x, y), kWhite);
      EXPECT_EQ(port.canvas.GetPixel(x + 1, y + 1) == kWhite, law == kAccelerations);
      EXPECT_EQ(port.canvas.Count(kWhite), law == kAccelerations ? 2 : 1);
    }
  }
}

// A break-point contact ends the run at once: no body moves and nothing is
// drawn; a timed run still refreshes its read-outs in that tick.
TEST_F(RungeKuttaRun, BreakPointEndsTheRunBeforeTheStep) {
  TestSystem sys;
  sys.law = kAccelerations;
  sys.generalX = sys.generalY = {{'B', 1, opcode::Copy, 0, 7}};
  sys.bodies = {{0, 0, 1, 0, 1, 0.3}, {0.5, 0, -1, 0, 1, 0.3}};
  for (Driver d : {Driver::Timed, Driver::Untimed}) {
    for (View view : {View::Fixed, View::CentreOfMass}) {
      SCOPED_TRACE(testing::Message() << (d == Driver::Timed ? "timed " : "untimed ") << Name(view));
      Prepare(sys, view);
      s.Interacciones[1][2] = true;
      s.Tunel = s.Rebote = false;
      port.captionLog.clear();
      ASSERT_EQ(Start(d), StartResult::Started);
      if (d == Driver::Timed) driver.Tick();
      EXPECT_EQ(port.status, kEndedColour);
      EXPECT_EQ(X(1), 0);
      EXPECT_EQ(X(2), 0.5);
      EXPECT_EQ(s.Constantes[1][slot::Vx], 1);
      EXPECT_EQ(Clock(), 0);
      EXPECT_EQ(port.canvas.Count(MakeRgb(255, 0, 0)), 0) << "no body is drawn";
      if (d == Driver::Timed) {
        EXPECT_EQ(s.Pasoactual, s.Numpasos + 1);
        EXPECT_EQ(port.captions[Caption::Label3], "0,1");
        EXPECT_EQ(port.captions[Caption::Label4], "0") << "the clock at the start of the tick";
        EXPECT_FALSE(port.timerOn);
      } else {
        EXPECT_TRUE(port.captionLog.empty()) << "no frame and no read-out";
        EXPECT_EQ(s.Pasoactual, 1);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
