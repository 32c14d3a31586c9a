// Starting, driving, pausing and resuming 3D runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/key_handler.h"
#include "run_fixture.h"

namespace velmora {
namespace {

using namespace testing_run;

// Adds two helpers to the 2D fixture: one that rewrites the initial conditions between Write3D and
// a start, and one that reads a body's z.
class Run3DTest : public RunDriverTest {
 protected:
  // Changes what the initial-conditions file holds, as a commit would.
  void EditConditions(const std::function<void(InitialConditions&)>& edit) {
    // Both results are dereferenced unchecked, so the file must already exist and parse; call this
    // only after Write3D.
    InitialConditions c = *ReadInitialConditions(*ReadWholeFile(dir_.File(workfile::InitialConditions)));
    edit(c);
    // The edit is written back to the work folder, so the next start reads the changed values.
    WriteFileAtomic(dir_.File(workfile::InitialConditions), WriteInitialConditions(c));
  }

  double Z(int body = 1) const { return s.Constantes[body][slot::Z]; }
};

TEST_F(Run3DTest, TimedStartBuildsTheCameraAndPreparesThe3DDrawing) {
  struct Case {
    LawType law;
    const char* stepper;
  } cases[] = {{kAccelerations, "Timersis13d"}, {kVelocities, "Timersis23d"}, {kTrajectories, "Timersis33d"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepper);
    TestSystem sys;
    sys.law = c.law;
    sys.bodies = {{0, 0, 0, 0, 1, 0.1}, {0.5, 0, 0, 0, 3, 0.25}};
    Write3D(sys);
    // Body index 1 is the second body, of mass 3. Its z of -2 gives Zcm = (1·0 + 3·-2) / 4 = -6/4.
    EditConditions([](InitialConditions& c) { c.bodies[1].values[slot::Z] = -2; });
    s.CM = true;  // the 3D view has no moving frame
    // Set in reverse so the test shows the start sorting the bodies back to 1, 2.
    s.Ordencuerpos[1] = 2, s.Ordencuerpos[2] = 1;
    port.camera = Camera3D{};
    port.camera.Observadorx = 7;  // the camera built last, before this start
    port.settings3D.X0 = -4;
    port.settings3D.Z0 = 1.5;
    // A white pixel shows that the start clears the canvas to black.
    port.canvas.SetPixel(3, 3, kWhite);

    ASSERT_EQ(driver.StartTimed3D(), StartResult::Started);
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, c.stepper);
    EXPECT_TRUE(port.timerOn);
    EXPECT_EQ(port.interval, 100);
    EXPECT_TRUE(s.Vista3d);
    EXPECT_TRUE(s.Estacorriendo && s.Detenersimulacion);
    EXPECT_EQ(s.Tipodeley, c.law);
    EXPECT_EQ(port.status, kRunningColour);
    EXPECT_EQ(port.menus, (MenuState{false, false, false, false}));
    EXPECT_FALSE(port.mouseReadoutVisible);
    EXPECT_TRUE(port.posZVisible);
    EXPECT_EQ(port.canvas.GetPixel(3, 3), kBlack);
    EXPECT_EQ(port.readoutBackground, kBlack);
    // The captions show the viewer of the camera as it stood; the start then
    // builds it again from the settings, whose angle is 45 degrees.
    EXPECT_EQ(port.captions[Caption::Posx], "Posición X = 7");
    EXPECT_EQ(port.captions[Caption::PosZ], "Posición Z = 0");
    EXPECT_EQ(port.camera.Observadorx, -4);
    // The start rebuilt the camera, so Focal comes from the 45-degree settings and not from the
    // camera set above.
    EXPECT_NEAR(port.camera.Focal, 359, 1e-6);
    // Radiofocal is the body radius times Focal, stored as float: 0.25 × 359 = 89.75 for the
    // second body.
    EXPECT_EQ(s.Radiofocal[1], static_cast<float>(0.1 * port.camera.Focal));
    EXPECT_EQ(s.Radiofocal[2], static_cast<float>(0.25 * port.camera.Focal));
    // The two pixel radii are both 3, although the bodies' radii differ.
    EXPECT_EQ(s.Radiopixel[1], 3);
    EXPECT_EQ(s.Radiopixel[2], 3);
    EXPECT_EQ(s.Ordencuerpos[1], 1);
    EXPECT_EQ(s.Ordencuerpos[2], 2);
    // (0·1 + 0.5·3) / (1 + 3) = 1.5/4.
    EXPECT_DOUBLE_EQ(s.Xcm, 1.5 / 4);
    EXPECT_DOUBLE_EQ(s.Zcm, -6.0 / 4);
    // With 2 bodies there are 2 × 2 = 4 switch cells, each written as the 5 bytes "\"0\"\r\n".
    EXPECT_EQ(ReadWholeFile(dir_.File(workfile::InteractionSwitches)).value_or("").size(), 4u * 5);
    // The run is ended so that the next case starts from a stopped driver.
    driver.EndRun();
  }
}

TEST_F(Run3DTest, NothingStartsWithoutTheZLaws) {
  // Each of the two z-law files is removed in turn. Write3D restores it on the next pass.
  for (const char* missing : {workfile::GeneralZ, workfile::InteractionZ}) {
    Write3D(TestSystem{});
    std::filesystem::remove(dir_.File(missing));
    for (auto start : {&RunDriver::StartTimed3D, &RunDriver::StartUntimed3D}) {
      // Both start methods are called through member pointers. Each must refuse before it builds a
      // camera or arms the timer.
      EXPECT_EQ((driver.*start)(), StartResult::NotStarted) << missing;
      EXPECT_FALSE(s.Estacorriendo);
      EXPECT_EQ(port.cameraBuilds, 0);
      EXPECT_EQ(port.timerStarts, 0);
    }
  }
}

// Both drivers make their steps in z too, draw by the same cadence as in 2D
// and write the viewer's z among the read-outs.
TEST_F(Run3DTest, TimedAndUntimedRunsMoveInSpaceAndEnd) {
  TestSystem sys;
  // At 1 frame per second this gives 3.33 steps per frame, so the timed run draws on ticks 4, 7
  // and 10.
  sys.settings.realSecondsPerStep = 1.0 / 3;  // 3.33 steps per frame
  sys.settings.framesPerSecond = 1;
  Write3D(sys);
  port.settings3D.Z0 = -2.5;

  ASSERT_EQ(driver.StartTimed3D(), StartResult::Started);
  EXPECT_EQ(TickToTheEnd(), (std::vector<int>{4, 7, 10}));
  EXPECT_EQ(X(), 11);
  // The timed run makes 11 steps, and z grows by 2 per step, twice as fast as x.
  EXPECT_EQ(Z(), 22);
  // The viewer's z of -2.5 is written with a decimal comma.
  EXPECT_EQ(port.captions[Caption::PosZ], "Posición Z = -2,5");
  EXPECT_EQ(port.captions[Caption::Label4], "5") << "the time of the last frame, on tick 10";
  EXPECT_EQ(port.status, kEndedColour);
  EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
  EXPECT_FALSE(s.Estacorriendo);

  std::vector<double> frames;
  // The event pump runs once per untimed frame, so each call records z at a drawing.
  port.onProcessEvents = [&](int) { frames.push_back(Z()); };
  const int timerStarts = port.timerStarts;
  ASSERT_EQ(driver.StartUntimed3D(), StartResult::Started);
  // The untimed run draws after steps 3, 6, 9 and 12, so z is 2 × 3, 2 × 6, 2 × 9 and 2 × 12.
  EXPECT_EQ(frames, (std::vector<double>{6, 12, 18, 24}));
  EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, "Timsis33d");
  EXPECT_EQ(port.timerStarts, timerStarts) << "an untimed run starts no timer";
  EXPECT_FALSE(s.Buclesintiempo);
  EXPECT_EQ(port.status, kEndedColour);
  // One camera build per start, and there were two starts.
  EXPECT_EQ(port.cameraBuilds, 2);
}

TEST_F(Run3DTest, UntimedRunStopsOnPAndAPauseIsRefused) {
  Write3D(TestSystem{});
  int frames = 0;
  port.onProcessEvents = [&](int) {
    // A click during an untimed run must not pause it.
    driver.ClickStatusSquare();
    EXPECT_EQ(port.status, kRunningColour) << "no pause during an untimed run";
    // "p" after the second frame ends the loop once that frame's batch is drawn.
    if (++frames == 2) HandleKeyPress(s, "p");
  };
  ASSERT_EQ(driver.StartUntimed3D(), StartResult::Started);
  EXPECT_EQ(frames, 2);
  // Two frames of one step each, at 2 per step, give z = 4.
  EXPECT_EQ(Z(), 4);
  EXPECT_FALSE(s.Detenersimulacion);
  EXPECT_EQ(port.status, kEndedColour);
}

// A pause of a 3D run draws the projected world axes and no 2D axes; the
// resume paints them black and the same 3D stepper goes on.
TEST_F(Run3DTest, PauseDrawsThe3DAxesAndResumeErasesThem) {
  for (const bool glasses : {false, true}) {
    SCOPED_TRACE(glasses ? "with glasses" : "without glasses");
    Write3D(TestSystem{});
    // A body colour that is no axis colour.
    EditConditions([](InitialConditions& c) { c.bodies[0].red = 10, c.bodies[0].green = 20; });
    port.settings3D = View3DSettings{};
    port.settings3D.X0 = -3, port.settings3D.Y0 = -1, port.settings3D.Z0 = 0.5;
    port.settings3D.Gafas = glasses;
    port.settings3D.Entreojo = -0.3;
    ASSERT_EQ(driver.StartTimed3D(), StartResult::Started);
    // Two steps are made before the pause.
    driver.Tick();
    driver.Tick();

    driver.ClickStatusSquare();
    EXPECT_EQ(port.status, kPausedColour);
    EXPECT_FALSE(port.timerOn);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, true}));
    EXPECT_EQ(port.VisibleTickLabels(), 0) << "no 2D axes in the 3D view";
    ASSERT_TRUE(port.axes3D.Ejes[1] && port.axes3D.Ejes[2] && port.axes3D.Ejes[3]);
    if (glasses) {
      // With glasses the axes are drawn in the camera's two eye colours instead of the axis
      // colours.
      EXPECT_GT(port.canvas.Count(port.camera.Colorizquierdo), 0);
      EXPECT_GT(port.canvas.Count(port.camera.Colorderecho), 0);
    } else {
      for (int axis = 1; axis <= 3; ++axis) EXPECT_GT(port.canvas.Count(kAxisColours[axis]), 0) << axis;
    }

    driver.ClickStatusSquare();
    EXPECT_EQ(port.status, kRunningColour);
    EXPECT_TRUE(port.timerOn);
    EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, "Timersis33d");
    // The resume paints the axes black, so no pixel of any axis colour is left.
    for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(port.canvas.Count(kAxisColours[axis]), 0) << axis;
    EXPECT_EQ(port.canvas.Count(port.camera.Colorderecho), 0);
    // After the pause the run reaches the same end as an unpaused run.
    TickToTheEnd();
    EXPECT_EQ(X(), 11);
    EXPECT_EQ(Z(), 22);
  }
}

TEST_F(Run3DTest, BreakPointInSpaceEndsEitherRun) {
  TestSystem sys;
  sys.law = kAccelerations;
  sys.generalX = sys.generalY = {{'B', 0, opcode::Copy, 0, 7}};
  sys.bodies = {{0, 0, 0, 0, 1, 0.3}, {0, 0, 0, 0, 1, 0.3}};
  for (const bool timed : {true, false}) {
    // The second argument gives the z law the same entry as x and y.
    Write3D(sys, {{'B', 0, opcode::Copy, 0, 7}});
    // Body 2 stands 0.5 above body 1: they touch only in z.
    EditConditions([](InitialConditions& c) { c.bodies[1].values[slot::Z] = 0.5; });
    // Only an enabled pair can touch, so this switch lets the contact in z end the run.
    s.Interacciones[1][2] = true;
    // With tunnel and bounce both off, the contact ends the run.
    s.Tunel = s.Rebote = false;
    port.captionLog.clear();
    ASSERT_EQ(timed ? driver.StartTimed3D() : driver.StartUntimed3D(), StartResult::Started);
    const auto readOuts = [&] {
      return std::count_if(port.captionLog.begin(), port.captionLog.end(),
                           [](const auto& write) { return write.label == Caption::Label3; });
    };
    EXPECT_EQ(readOuts(), 0);
    // A timed run needs one tick to meet the contact. An untimed start returns only after its run
    // has ended.
    if (timed) driver.Tick();
    EXPECT_EQ(port.status, kEndedColour) << (timed ? "timed" : "untimed");
    // No step was applied: body 2 keeps z = 0.5 and the time stays 0.
    EXPECT_EQ(Z(2), 0.5);
    EXPECT_EQ(s.Constantes[1][slot::T], 0);
    EXPECT_EQ(readOuts(), timed ? 1 : 0) << "only the timed run writes its read-outs";
  }
}

}  // namespace
}  // namespace velmora
