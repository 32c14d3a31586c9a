// 3D runs with the Runge-Kutta integrator: the stepper each start chooses,
// the steps and frames of either driver, frames without a phase plot, and the
// break point of an untimed run inside a batch.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "numeric/number_text.h"
#include "run_fixture.h"

namespace velmora {
namespace {

using namespace testing_run;

constexpr Rgb kRed = MakeRgb(255, 0, 0);  // the bodies' colour

class RungeKutta3DRun : public RunDriverTest {
 protected:
  // The work files of `sys` with the z laws, and the Runge-Kutta integrator.
  void Prepare(const TestSystem& sys, std::vector<OperationRecord> generalZ) {
    Write3D(sys, std::move(generalZ));
    s.RK = true;
  }
  StartResult Start(Driver d) { return d == Driver::Timed ? driver.StartTimed3D() : driver.StartUntimed3D(); }
};

// Under the acceleration law no force; under the velocity law the velocity
// (1, 0, 0.5). Steps of 0.5, so the clock counts the steps made.
TestSystem Quiet(LawType law) {
  TestSystem sys;
  sys.law = law;
  sys.generalX = {{'B', law == kVelocities ? 1.0 : 0.0, opcode::Copy, 0, 7}};
  sys.generalY = {{'B', 0, opcode::Copy, 0, 7}};
  sys.bodies = {{3, 0.2, 0.5, 0, 1, 0.1}, {4, -0.3, 0.25, 0.1, 2, 0.1}};  // in front of the viewer
  return sys;
}
std::vector<OperationRecord> QuietZ(LawType law) { return {{'B', law == kVelocities ? 0.5 : 0.0, opcode::Copy, 0, 7}}; }

// The timed start switches on the stepper of its law, which a pause and a
// resume keep; with 3 steps per frame and Numpasos 10 it makes 11 steps and
// draws at ticks 4, 7, 10. The untimed start runs batches of 3 up to 12
// steps and draws after each batch. Both end alike.
TEST_F(RungeKutta3DRun, EachStartRunsItsStepperToTheEnd) {
  struct Case {
    LawType law;
    const char* timed;
    const char* untimed;
  } cases[] = {{kAccelerations, "Timersisrk13d", "Timsisrk13d"}, {kVelocities, "Timersisrk23d", "Timsisrk23d"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timed);
    TestSystem sys = Quiet(c.law);
    sys.settings.framesPerSecond = 1;
    sys.settings.realSecondsPerStep = 1.0 / 3;

    Prepare(sys, QuietZ(c.law));
    ASSERT_EQ(Start(Driver::Timed), StartResult::Started);
    ASSERT_TRUE(driver.ActiveStepper());
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.timed);
    EXPECT_EQ(port.interval, 333);
    driver.Tick();
    driver.ClickStatusSquare();
    EXPECT_EQ(port.status, kPausedColour);
    EXPECT_FALSE(port.timerOn);
    driver.ClickStatusSquare();
    EXPECT_TRUE(port.timerOn);
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.timed);
    std::vector<int> frames = TickToTheEnd();
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9})) << "ticks 4, 7, 10 counted from the second";
    EXPECT_EQ(Clock(), 5.5);
    EXPECT_EQ(s.Pasoactual, 11);
    EXPECT_EQ(port.captions[Caption::Label3], "0") << "the frame of tick 10";
    EXPECT_EQ(port.captions[Caption::Tiemp1], "Tiempo Virtual:");
    EXPECT_EQ(port.status, kEndedColour);
    EXPECT_FALSE(port.timerOn);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
    if (c.law == kVelocities) {
      EXPECT_NEAR(s.Constantes[1][slot::Z], 0.5 * 5.5, 1e-14);
    }

    Prepare(sys, QuietZ(c.law));
    std::vector<double> frameTimes;
    ASSERT_NO_FATAL_FAILURE(RunUntimedRecordingFrameTimes([&] { return Start(Driver::Untimed); }, frameTimes));
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.untimed);
    EXPECT_EQ(frameTimes, (std::vector<double>{1.5, 3, 4.5, 6}));
    EXPECT_EQ(port.captions[Caption::Label3], "0") << "the last batch begins at step 10";
    EXPECT_EQ(s.Pasoactual, 13);
    EXPECT_FALSE(s.Buclesintiempo);
    EXPECT_FALSE(s.Estacorriendo);
    EXPECT_EQ(port.status, kEndedColour);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
  }
}

// An untimed run makes whole batches of k steps: ceil(n / k) frames and
// that many times k steps, the last frame drawn while Pasoactual is the
// first step of its batch.
TEST_F(RungeKutta3DRun, UntimedRunMakesWholeBatches) {
  struct Case {
    double tfinal;  // with steps of 0.5: Numpasos = 2 tfinal + 1
    int numpasos, frames, steps;
  } cases[] = {
      {49.5, 100, 10, 100},
      {50, 101, 11, 110},
      {2, 5, 1, 10},
      {-1, -1, 0, 0},  // an end before the start: no step, no frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numpasos);
    TestSystem sys = Quiet(kVelocities);
    sys.settings = {0, c.tfinal, 0.5, 0.01, -1, 1, 10};  // (1 / 0.01) / 10 = 10 steps per frame
    Prepare(sys, QuietZ(kVelocities));
    port.eventPumps = 0;
    std::vector<std::string> lastLabel3;
    port.onProcessEvents = [&](int) { lastLabel3.push_back(port.captions[Caption::Label3]); };
    ASSERT_EQ(driver.StartUntimed3D(), StartResult::Started);
    port.onProcessEvents = nullptr;
    EXPECT_EQ(s.Numpasos, c.numpasos);
    EXPECT_EQ(port.eventPumps, c.frames);
    EXPECT_EQ(Clock(), 0.5 * c.steps);
    EXPECT_NEAR(s.Constantes[1][slot::X], 3 + 0.5 * c.steps, 1e-12);
    if (c.frames > 0) {
      EXPECT_EQ(s.Pasoactual, 1 + 10 * c.frames);
      EXPECT_EQ(s.Contadorfotogramas, 11);
      // (first step of the last batch - Numpasos) x 0.01
      EXPECT_EQ(lastLabel3.back(), FormatSpanish(static_cast<double>(1 + 10 * (c.frames - 1) - c.numpasos) * 0.01));
    }
    EXPECT_EQ(port.status, kEndedColour);
  }
}

// The 3D Runge-Kutta runs draw the perspective view whatever the phase-space
// switch holds: the same discs with it as without it.
TEST_F(RungeKutta3DRun, FramesIgnoreThePhasePlot) {
  for (LawType law : {kAccelerations, kVelocities}) {
    for (Driver d : {Driver::Timed, Driver::Untimed}) {
      SCOPED_TRACE(testing::Message() << law << (d == Driver::Timed ? " timed" : " untimed"));
      std::vector<Rgb> pixels[2];
      for (bool fase : {false, true}) {
        Prepare(Quiet(law), QuietZ(law));
        s.fase = fase;
        port.canvas.Clear(kBlack);
        ASSERT_EQ(Start(d), StartResult::Started);
        if (d == Driver::Timed) TickToTheEnd();
        EXPECT_TRUE(s.Cuerpovisible[1] && s.Cuerpovisible[2]);
        EXPECT_GT(port.canvas.Count(kRed), 0);
        for (int y = 0; y < kPlotHeight; ++y)
          for (int x = 0; x < kPlotWidth; ++x) pixels[fase].push_back(port.canvas.GetPixel(x, y));
      }
      EXPECT_TRUE(pixels[0] == pixels[1]);
    }
  }
}

// Body 2 comes down the z axis onto body 1; with steps of 0.05 the pair
// first overlaps at the start of step 7, the third step of the second batch
// of 4. The untimed run ends there: no frame, no read-out, the batch's
// counters as they stood. The timed run ends in its seventh tick with its
// read-outs and without moving anything in that tick.
TEST_F(RungeKutta3DRun, BreakPointInsideABatch) {
  TestSystem sys = Quiet(kAccelerations);
  sys.settings = {0, 1, 0.05, 0.25, -1, 1, 1};  // 4 steps per frame
  sys.bodies = {{3, 0, 0, 0, 1, 0.3}, {3, 0, 0, 0, 1, 0.3}};
  for (Driver d : {Driver::Timed, Driver::Untimed}) {
    SCOPED_TRACE(d == Driver::Timed ? "timed" : "untimed");
    Prepare(sys, QuietZ(kAccelerations));
    // Body 2 at z = 0.875 falling at 1: the distance shrinks by 0.05 a step.
    InitialConditions c = *ReadInitialConditions(*ReadWholeFile(dir_.File(workfile::InitialConditions)));
    c.bodies[1].values[slot::Z] = 0.875;
    c.bodies[1].values[slot::Vz] = -1;
    WriteFileAtomic(dir_.File(workfile::InitialConditions), WriteInitialConditions(c));
    s.Interacciones[1][2] = true;
    s.Tunel = s.Rebote = false;
    port.captionLog.clear();
    port.eventPumps = 0;
    ASSERT_EQ(Start(d), StartResult::Started);
    if (d == Driver::Timed) {
      for (int tick = 1; tick <= 6; ++tick) driver.Tick();
      EXPECT_EQ(port.status, kRunningColour);
      const double clock = Clock(), z2 = s.Constantes[2][slot::Z];
      driver.Tick();
      EXPECT_EQ(Clock(), clock);
      EXPECT_EQ(s.Constantes[2][slot::Z], z2);
      EXPECT_EQ(s.Pasoactual, s.Numpasos + 1);
      EXPECT_EQ(port.captions[Caption::Label3], "0,25");
      EXPECT_FALSE(port.timerOn);
    } else {
      EXPECT_EQ(s.Pasoactual, 5);
      EXPECT_EQ(s.Contadorfotogramas, 3);
      EXPECT_EQ(port.eventPumps, 1) << "only the first batch's frame";
      EXPECT_NEAR(Clock(), 0.3, 1e-15);
      EXPECT_NEAR(s.Constantes[2][slot::Z], 0.875 - 0.3, 1e-14);
    }
    EXPECT_EQ(port.status, kEndedColour);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
  }
}

}  // namespace
}  // namespace velmora
