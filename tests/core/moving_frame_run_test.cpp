// Runs shown in the moving frames: the frame changes only the drawing, the
// origin of the view is placed once per run at the moment its driver gives,
// the reference point stays at that pixel, and the read-outs.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace velmora {
namespace {

using namespace testing_run;

// What a commit sets for each frame.
void ChooseFrame(SimulationState& s, View view) {
  s.CM = view == View::CentreOfMass;
  s.Semueveconcuerpo = view == View::Body2;
  s.Conquecuerposemueve = 2;
  s.Sistema = view != View::Fixed;  // the commit sets it with CM; here also to mark it when following a body
}

// Everything a step writes into the bodies, all bodies in order.
std::vector<double> Snapshot(const SimulationState& s) {
  std::vector<double> values;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    for (int slotCode : {slot::X, slot::Y, slot::Vx, slot::Vy, slot::Ax, slot::Ay, slot::T, slot::R, slot::Rx})
      values.push_back(b[slotCode]);
    values.push_back(s.Derivadax[i]);
    values.push_back(s.Derivaday[i]);
  }
  return values;
}

// One system per law type that moves every body differently.
TestSystem SystemOf(LawType law) {
  TestSystem sys;
  sys.law = law;
  sys.settings = {0, 1.5, 0.05, 0.1, -1, 1, 10};
  sys.bodies = {{0.1, 0.2, 0.5, -0.2, 1, 0.1}, {-0.4, 0.3, -0.3, 0.1, 3, 0.1}, {0.5, -0.6, 0.8, 0.4, 2, 0.1}};
  switch (law) {
    case kAccelerations:
      // A pull towards the world origin and a spring between every
      // interacting pair (-M' rx, -M' ry): the bodies meet and bounce, and
      // the fast ones reach the walls.
      sys.generalX = {{'N', slot::Zero, opcode::Subtract, slot::X, 7}};
      sys.generalY = {{'N', slot::Zero, opcode::Subtract, slot::Y, 7}};
      sys.interaction = {{'C', slot::Mass, opcode::Multiply, slot::Rx, 7}, {'N', slot::Zero, opcode::Subtract, 7, 8}};
      sys.interactionY = {{'C', slot::Mass, opcode::Multiply, slot::Ry, 7}, {'N', slot::Zero, opcode::Subtract, 7, 8}};
      break;
    case kVelocities:  // a turn about the origin growing with time: vx := -y t, vy := x
      sys.generalX = {{'N', slot::Y, opcode::Multiply, slot::T, 7}, {'N', slot::Zero, opcode::Subtract, 7, 8}};
      sys.generalY = {{'N', slot::X, opcode::Copy, 0, 7}};
      break;
    case kTrajectories:  // x := cos(3t) + x / 2, y := x + 0.02
      sys.generalX = {{'I', 3, opcode::Multiply, slot::T, 7},
                      {'N', 7, opcode::Cosine, 0, 8},
                      {'D', slot::X, opcode::Divide, 2, 9},
                      {'N', 8, opcode::Add, 9, 10}};
      sys.generalY = {{'D', slot::X, opcode::Add, 0.02, 7}};
      break;
  }
  return sys;
}

class MovingFrameRun : public RunDriverTest {
 protected:
  void Start(const TestSystem& sys, View view, Driver kind) {
    Write(sys);
    ChooseFrame(s, view);
    BounceOffWallsAndEachOther();
    ASSERT_EQ(kind == Driver::Timed ? driver.StartTimed2D() : driver.StartUntimed2D(), StartResult::Started);
  }

  // Whether any interacting pair overlaps, or any body is beyond an edge of
  // the view -1..1 x -1..1.
  bool Contact() const {
    for (int i = 1; i <= 3; ++i)
      for (int j = i + 1; j <= 3; ++j)
        if (s.Distancia[i][j] < s.Constantes[i][slot::Radius] + s.Constantes[j][slot::Radius]) return true;
    return false;
  }
  bool BeyondAWall() const {
    for (int i = 1; i <= 3; ++i)
      if (std::fabs(s.Constantes[i][slot::X]) > 1 || std::fabs(s.Constantes[i][slot::Y]) > 1) return true;
    return false;
  }
};

// The same system run in the fixed frame and in each moving frame goes
// through the same world coordinates, velocities and times step by step,
// under each law, with either driver. Only the drawing differs.
TEST_F(MovingFrameRun, EveryFrameGoesThroughTheSameWorldStates) {
  struct Case {
    LawType law;
    Driver driver;
    const char* steppers[3];  // fixed, centre of mass, body 2
  } cases[] = {
      {kAccelerations, Driver::Timed, {"Timersis1", "Timercm1", "Timercm1"}},
      {kVelocities, Driver::Timed, {"Timersis2", "Timercm2", "Timercm2"}},
      {kTrajectories, Driver::Timed, {"Timersis3", "Timercm3", "Timercm3"}},
      {kAccelerations, Driver::Untimed, {"Timsis1", "Timcm1", "Timcm1"}},
      {kVelocities, Driver::Untimed, {"Timsis2", "Timcm2", "Timcm2"}},
      {kTrajectories, Driver::Untimed, {"Timsis3", "Timcm3", "Timcm3"}},
  };
  for (const Case& c : cases) {
    TestSystem sys = SystemOf(c.law);
    // Timed: three steps per frame, so the origin is placed in tick 3
    // between the two phases of the step. Untimed: a frame per step.
    if (c.driver == Driver::Timed) sys.settings.realSecondsPerStep = 1.0 / 30;
    std::vector<std::vector<double>> reference;
    for (View view : {View::Fixed, View::CentreOfMass, View::Body2}) {
      SCOPED_TRACE(testing::Message() << "law " << c.law << (c.driver == Driver::Timed ? " timed " : " untimed ")
                                      << Name(view));
      std::vector<std::vector<double>> states;
      bool contact = false, beyond = false;
      const auto record = [&] {
        states.push_back(Snapshot(s));
        contact |= Contact();
        beyond |= BeyondAWall();
      };
      port.onProcessEvents = [&](int) { record(); };
      Start(sys, view, c.driver);
      EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.steppers[static_cast<int>(view)]);
      TickRecordingToTheEnd(record);
      ASSERT_NO_FATAL_FAILURE(ExpectSameWorldAsTheFixedFrame(view, c.law, states, contact, beyond, reference));
    }
  }
}

// Where each driver puts the origin of the moving frame and when, and that
// the reference point is drawn at that pixel in every frame.
TEST_F(MovingFrameRun, EachDriverPlacesTheOriginOnceBeforeItsFirstFrame) {
  struct Case {
    Driver driver;
    View view;
    double realTime;   // with 10 frames per second: 1 / (10 x realTime) steps per frame
    int placingTick;   // timed: the tick that places the origin; 0 for never
    int stepsBefore;   // the followed body's position after this many steps
  } cases[] = {
      {Driver::Timed, View::Body2, 0.1, 1, 0},     // 1 step per frame: tick 1, before its update
      {Driver::Timed, View::Body2, 0.025, 4, 3},   // 4: tick 4, after three steps
      {Driver::Timed, View::Body2, 0.04, 0, 0},    // 2.5: never; the start's origin stays
      {Driver::Untimed, View::Body2, 0.1, 0, 1},   // after the first group of one step
      {Driver::Untimed, View::Body2, 0.025, 0, 4}, // after the first group of four
      {Driver::Untimed, View::Body2, 0.04, 0, 2},  // 2.5 makes groups of two
      // The centre of mass as the start computed it: no frame has
      // recomputed it before the origin is placed.
      {Driver::Timed, View::CentreOfMass, 0.025, 4, 0},
      {Driver::Untimed, View::CentreOfMass, 0.025, 0, 0},
  };
  // Both bodies move by (0.01, 0.02) per step: the followed body and the
  // centre of mass stand at a new pixel after every step.
  TestSystem sys;
  sys.generalX = {{'D', slot::X, opcode::Add, 0.01, 7}};
  sys.generalY = {{'D', slot::Y, opcode::Add, 0.02, 7}};
  sys.bodies = {{0.2, 0.1, 0, 0, 1}, {-0.3, 0.4, 0, 0, 3}};
  const double xcm = (0.2 * 1 + -0.3 * 3) / 4, ycm = (0.1 * 1 + 0.4 * 3) / 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.driver == Driver::Timed ? "timed " : "untimed ") << Name(c.view) << " "
                                    << c.realTime);
    sys.settings.realSecondsPerStep = c.realTime;
    double x = -0.3, y = 0.4;  // body 2 after the steps before the placement
    for (int n = 0; n < c.stepsBefore; ++n) {
      x = x + 0.01;
      y = y + 0.02;
    }
    const double originX = ((c.view == View::Body2 ? x : xcm) + 1) * 359;
    const double originY = (1 - (c.view == View::Body2 ? y : ycm)) * 244.5;

    // In every drawn frame the reference point is at the origin's pixel.
    int frames = 0;
    const auto checkFrame = [&] {
      ++frames;
      EXPECT_DOUBLE_EQ(s.Desplazx, originX);
      EXPECT_DOUBLE_EQ(s.Desplazy, originY);
      if (c.view == View::Body2) {
        EXPECT_EQ(s.Pixelx[2], std::nearbyint(originX));
        EXPECT_EQ(s.Pixely[2], std::nearbyint(originY));
      } else {  // the mass-weighted pixels average to the origin, up to rounding
        EXPECT_NEAR((s.Pixelx[1] * 1.0 + s.Pixelx[2] * 3.0) / 4, originX, 0.5);
        EXPECT_NEAR((s.Pixely[1] * 1.0 + s.Pixely[2] * 3.0) / 4, originY, 0.5);
      }
    };

    Write(sys);
    ChooseFrame(s, c.view);
    if (c.driver == Driver::Untimed) {
      port.onProcessEvents = [&](int) { checkFrame(); };
      ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
      port.onProcessEvents = nullptr;
      EXPECT_TRUE(s.Origencalculado);
    } else {
      ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
      for (int tick = 1; port.timerOn; ++tick) {
        const size_t captions = port.captionLog.size();
        driver.Tick();
        if (port.captionLog.size() > captions) checkFrame();
      }

      // Once more with the origin spoiled after the start, to see the tick
      // that places it again.
      Write(sys);
      ChooseFrame(s, c.view);
      ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
      EXPECT_DOUBLE_EQ(s.Desplazx, ((c.view == View::Body2 ? -0.3 : xcm) + 1) * 359) << "the start's origin";
      s.Desplazx = -5000;
      int placedIn = 0;
      for (int tick = 1; port.timerOn; ++tick) {
        driver.Tick();
        if (placedIn == 0 && s.Desplazx != -5000) placedIn = tick;
      }
      EXPECT_EQ(placedIn, c.placingTick);
    }
    EXPECT_GE(frames, 2);
  }
}

// The captions of a drawn frame, in the number form of the user: the real
// time still to run (steps past the count times the real time per step),
// the viewer position of the 3D view settings and body 1's time.
TEST_F(MovingFrameRun, ReadOutsOfTheDrawnFrames) {
  TestSystem sys;
  sys.settings = {-10.25, 39.25, 0.5, 0.05, -1, 1, 20};  // 100 steps, a frame per step
  port.camera.Observadorx = 1.5;
  port.camera.Observadory = -0.25;
  struct Case {
    Driver driver;
    long long step;  // Pasoactual when the frame is drawn
    const char* label3;
    const char* label4;
  } cases[] = {
      {Driver::Timed, 60, "-2", "19,75"},
      {Driver::Timed, 100, "0", "39,75"},
      {Driver::Timed, 101, "0,05", "40,25"},  // the last tick is one step past the count
      {Driver::Untimed, 60, "-2", "19,75"},   // an untimed frame after step k shows step k
      {Driver::Untimed, 100, "0", "39,75"},
  };
  for (View view : {View::CentreOfMass, View::Body2}) {
    for (Driver d : {Driver::Timed, Driver::Untimed}) {
      Write(sys);
      ChooseFrame(s, view);
      std::map<long long, std::map<Caption, std::string>> shown;
      const auto record = [&] { shown[s.Pasoactual] = port.captions; };
      port.captions.clear();
      if (d == Driver::Untimed) {
        port.onProcessEvents = [&](int) { record(); };
        ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
        port.onProcessEvents = nullptr;
      } else {
        ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
        driver.Tick();
        EXPECT_TRUE(port.captions.empty()) << "tick 1 draws nothing";
        while (port.timerOn) {
          driver.Tick();
          record();
        }
      }
      for (const Case& c : cases) {
        if (c.driver != d) continue;
        SCOPED_TRACE(testing::Message() << Name(view) << " step " << c.step);
        ASSERT_TRUE(shown.count(c.step));
        auto& captions = shown[c.step];
        EXPECT_EQ(captions[Caption::Label3], c.label3);
        EXPECT_EQ(captions[Caption::Label4], c.label4);
        EXPECT_EQ(captions[Caption::Posx], "Posición X = 1,5");
        EXPECT_EQ(captions[Caption::Posy], "Posición Y = -0,25");
        EXPECT_EQ(captions[Caption::Tiemp0], "Tiempo Real:");
        EXPECT_EQ(captions[Caption::Tiemp1], "Tiempo Virtual:");
      }
    }
  }
}

}  // namespace
}  // namespace velmora
