// Runs of the main window in the moving frames: what the plot shows of the
// followed body, every 2D Euler stepper from the menus and the toolbar, and
// an options commit that ends the run under it.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/initial_conditions.h"
#include "main_window.h"
#include "options_dialog.h"
#include "run_controller.h"
#include "ui_test_support.h"

namespace velmora {
namespace {

constexpr Rgb kGreen = MakeRgb(0, 255, 0);
constexpr Rgb kBlue = MakeRgb(0, 0, 255);

enum class View { Fixed, CentreOfMass, Body1 };

using uitest::ShowNow;
using uitest::Visible;

// What an options commit leaves for two bodies in the view -1..1 x -1..1:
// a green body 1 at (-0.5, 0.2) and a blue body 2 at (0.3, -0.1), both of
// radius 0.03 (9 pixels) and mass 1, with the constants A = 0.2 and -0.2.
// The formulas give every body the constant velocity (A, 0): a velocity law
// directly, an acceleration law through a start at that velocity and no
// field, a trajectory law as x := x + A Deltat.
void CommitSystem(MainWindow& w, LawType law, View view, RunSettings settings) {
  std::vector<OperationRecord> x, y = {{'B', 0, opcode::Copy, 0, 8}};
  switch (law) {
    case kAccelerations: x = {{'B', 0, opcode::Copy, 0, 7}}; break;
    case kVelocities: x = {{'N', slot::Constant('A'), opcode::Copy, 0, 7}}; break;
    case kTrajectories:
      x = {{'D', slot::Constant('A'), opcode::Multiply, settings.integrationStep, 7}, {'N', slot::X, opcode::Add, 7, 8}};
      y = {{'N', slot::Y, opcode::Copy, 0, 8}};
      break;
  }
  const auto file = [law](const std::vector<OperationRecord>& r) {
    return WriteCompiledFormula(CompiledFormula{law, r});
  };
  InitialConditions c{settings, {BodyRecord{}, BodyRecord{}}};
  const double place[2][3] = {{-0.5, 0.2, 0.2}, {0.3, -0.1, -0.2}};
  for (int b = 0; b < 2; ++b) {
    BodyRecord& r = c.bodies[static_cast<size_t>(b)];
    r.values[slot::X] = place[b][0];
    r.values[slot::Y] = place[b][1];
    r.values[slot::Constant('A')] = place[b][2];
    r.values[slot::Vx] = law == kAccelerations ? place[b][2] : 0;
    r.values[slot::Mass] = 1;
    r.values[slot::Radius] = 0.03;
    (b == 0 ? r.green : r.blue) = 255;
  }
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    WriteFileAtomic(dir.File(workfile::GeneralX), file(x));
    WriteFileAtomic(dir.File(workfile::GeneralY), file(y));
    WriteFileAtomic(dir.File(workfile::InteractionX), file({}));
    WriteFileAtomic(dir.File(workfile::InteractionY), file({}));
    WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(c));
  });
  SimulationState& s = w.State();
  uitest::SetUnitView(s);
  s.Tr = false;
  s.CM = view == View::CentreOfMass;
  s.Sistema = s.CM;
  s.Semueveconcuerpo = view == View::Body1;
  s.Conquecuerposemueve = 1;
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
}

// The frame that moves with body 1 draws it, in every frame, at the pixel
// where the run put the frame's origin: its starting pixel when a frame is
// drawn every step; with 4 steps per frame, the pixel of its position after
// 3 steps, where the tick that comes before the first frame puts the origin.
TEST(MovingFrameRuns, TheFollowedBodyStaysAtThePixelOfTheOrigin) {
  struct Case {
    double realTime;  // at 50 frames per second
    int stepsBefore;  // body 1 is drawn where it stood after this many steps
  } cases[] = {{0.02, 0}, {0.005, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "real time per step " << c.realTime);
    MainWindow w;
    ShowNow(w);
    CommitSystem(w, kVelocities, View::Body1, {0, 3, 0.1, c.realTime, -1, 1, 50});
    const SimulationState& s = w.State();
    double x = -0.5;
    for (int n = 0; n < c.stepsBefore; ++n) x = x + 0.2 * 0.1;
    const int column = static_cast<int>(std::nearbyint((x + 1) * 359));
    const int row = static_cast<int>(std::nearbyint((1 - 0.2) * 244.5));
    const int startColumn = static_cast<int>(std::nearbyint((-0.5 + 1) * 359));

    // After every tick that draws, body 1's disc is at (column, row) and body 2 moves away.
    int frames = 0;
    std::vector<int> body2Columns;
    // After the first tick, which takes the frame counter from 0 to 1, a
    // tick that draws leaves the counter at 1. (The captions reach the screen
    // at its refresh rate, so they cannot tell the frames apart.)
    QObject::connect(&w.Runs().Timer(), &QTimer::timeout, &w, [&] {
      if (s.Pasoactual < 2 || s.Contadorfotogramas != 1) return;
      ++frames;
      EXPECT_EQ(s.Pixelx[1], column);
      EXPECT_EQ(s.Pixely[1], row);
      EXPECT_EQ(w.Canvas().GetPixel(column, row), kGreen);
      EXPECT_EQ(w.Canvas().GetPixel(column + 6, row), kGreen);
      body2Columns.push_back(s.Pixelx[2]);
    });
    w.Action("Begin")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 10000));
    EXPECT_GE(frames, 7);
    ASSERT_FALSE(body2Columns.empty());
    EXPECT_LT(body2Columns.back(), body2Columns.front() - 100) << "body 2 moves away at 0.4 per time unit";
    EXPECT_EQ(w.Canvas().GetPixel(startColumn, row) == kGreen, c.stepsBefore == 0);
    EXPECT_GT(s.Constantes[1][slot::X], 0.1) << "body 1 itself has moved across the world";
  }
}

// Each 2D Euler stepper, in each frame, starts from the menu and from the
// toolbar, timed and untimed, and runs its run to the end; a real time per
// step of 0 makes the timed runs tick as fast as the window allows.
TEST(MovingFrameRuns, EveryEulerStepperRunsFromTheMenusAndTheToolbar) {
  struct Case {
    LawType law;
    View view;
    const char* timed;
    const char* untimed;
  } cases[] = {
      {kAccelerations, View::Fixed, "Timersis1", "Timsis1"},  {kVelocities, View::Fixed, "Timersis2", "Timsis2"},
      {kTrajectories, View::Fixed, "Timersis3", "Timsis3"},   {kAccelerations, View::CentreOfMass, "Timercm1", "Timcm1"},
      {kVelocities, View::CentreOfMass, "Timercm2", "Timcm2"}, {kTrajectories, View::CentreOfMass, "Timercm3", "Timcm3"},
      {kAccelerations, View::Body1, "Timercm1", "Timcm1"},    {kVelocities, View::Body1, "Timercm2", "Timcm2"},
      {kTrajectories, View::Body1, "Timercm3", "Timcm3"},
  };
  MainWindow w;
  ShowNow(w);
  const SimulationState& s = w.State();
  for (const Case& c : cases) {
    for (bool toolbar : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.timed << (toolbar ? " from the toolbar" : " from the menu"));
      CommitSystem(w, c.law, c.view, {0, 1, 0.1, 0, -1, 1, 10});  // 11 steps
      if (toolbar)
        w.ToolbarButtonClick("Play2d");
      else
        w.Action("Begin")->trigger();
      ASSERT_TRUE(w.Runs().Driver().ActiveStepper());
      EXPECT_EQ(Stepper(*w.Runs().Driver().ActiveStepper()).name, c.timed);
      EXPECT_EQ(w.Runs().Timer().interval(), 0);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 5000));
      EXPECT_EQ(s.Pasoactual, 12);
      EXPECT_NEAR(s.Constantes[1][slot::X], -0.5 + 12 * 0.02, 1e-12);

      CommitSystem(w, c.law, c.view, {0, 1, 0.1, 0, -1, 1, 10});
      if (toolbar)
        w.ToolbarButtonClick("Tray2dsintempo");
      else
        w.Action("Sintempo2D")->trigger();  // returns when the run is over
      EXPECT_EQ(Stepper(*w.Runs().Driver().ActiveStepper()).name, c.untimed);
      EXPECT_EQ(w.Picture2()->Colour(), kEndedColour);
      EXPECT_NEAR(s.Constantes[1][slot::X], -0.5 + 11 * 0.02, 1e-12);
      EXPECT_EQ(w.Menus(), (MenuState{true, true, true, false}));
    }
  }
}

// "&Aceptar" of an options dialog left open beside a run ends that run as
// its own end does before the commit reloads the state.
TEST(MovingFrameRuns, AnOptionsCommitEndsTheRunFirst) {
  for (bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "timed" : "untimed");
    MainWindow w;
    ShowNow(w);
    w.Action("Novo")->trigger();  // the options dialog, not blocking
    auto* dialog = w.findChild<Options*>();
    ASSERT_NE(dialog, nullptr);
    CommitSystem(w, kVelocities, View::Body1, {0, 1e6, 0.1, 0.05, -1, 1, 20});
    const SimulationState& s = w.State();
    bool ranWhenCommitted = false;
    const auto commit = [&] {
      ranWhenCommitted = s.Estacorriendo;
      QTest::mouseClick(dialog->findChild<QPushButton*>("Aceptar"), Qt::LeftButton);
      EXPECT_EQ(w.Picture2()->Colour(), kEndedColour);
      EXPECT_FALSE(w.Runs().Timer().isActive());
      EXPECT_FALSE(s.Estacorriendo);
      if (QWidget* result = Visible("Resultado"))
        QTest::mouseClick(result->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    };
    if (timed) {
      w.Action("Begin")->trigger();
      QTest::qWait(120);
      commit();
    } else {
      QTimer::singleShot(120, &w, commit);
      w.Action("Sintempo2D")->trigger();  // returns when the run is over
      EXPECT_FALSE(s.Buclesintiempo);
    }
    EXPECT_TRUE(ranWhenCommitted);
    const long long stepsMade = s.Pasoactual;
    QTest::qWait(100);
    EXPECT_EQ(s.Pasoactual, stepsMade) << "no step after the commit";
    EXPECT_EQ(s.Totalcuerpos, 0) << "the state of the new system, reloaded";
    EXPECT_EQ(w.Menus(), (MenuState{true, true, true, false}));
  }
}

}  // namespace
}  // namespace velmora
