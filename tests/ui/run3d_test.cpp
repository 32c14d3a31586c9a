// 3D runs on the main window: the menu and toolbar starts, the 3D camera,
// pause with the 3D axes, resume and the end of a run.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/initial_conditions.h"
#include "formadever_dialog.h"
#include "main_window.h"
#include "run_controller.h"
#include "ui_test_support.h"
#include "view3d_controller.h"

namespace velmora {
namespace {

using uitest::ShowNow;

constexpr Rgb kYellow = MakeRgb(255, 255, 0);

// What an options commit leaves for one yellow body of radius 0.05 at
// (2, 0, 0) under the trajectory law x := x + 0.001, y := y, z := z + 0.001:
// steps of 0.5 from 0 to `endTime`, `realTime` seconds per step, `fps`
// frames per second.
void CommitSystem3D(MainWindow& w, double endTime, double realTime, double fps) {
  InitialConditions c{RunSettings{0, endTime, 0.5, realTime, -1, 1, fps}, {BodyRecord{}}};
  c.bodies[0].values[slot::X] = 2;
  c.bodies[0].values[slot::Mass] = 1;
  c.bodies[0].values[slot::Radius] = 0.05;
  c.bodies[0].red = c.bodies[0].green = 255;
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    uitest::WriteDriftLaws(dir, 0.001, 0.001);
    WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(c));
  });
  uitest::SetUnitView(w.State());
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
}

int CountOf(const QImageCanvas& canvas, Rgb colour) {
  int n = 0;
  for (int y = 0; y < kPlotHeight; ++y)
    for (int x = 0; x < kPlotWidth; ++x) n += canvas.GetPixel(x, y) == colour;
  return n;
}

TEST(Run3D, TimedRunStartsPausesWithThe3DAxesResumesAndEnds) {
  MainWindow w;
  ShowNow(w);
  CommitSystem3D(w, 20, 0.005, 10);  // 41 steps of 5 ms
  // The viewer stands back and to the side, so that all three axes show.
  w.View3D().ShowFormadever();
  FormadeverDialog& settings = *w.View3D().Formadever();
  settings.PosicionX()->setText(QStringLiteral("-3"));
  settings.PosicionY()->setText(QStringLiteral("-1"));
  settings.PosicionZ()->setText(QStringLiteral("0,5"));
  settings.Aceptar();

  w.Action("Begin3D")->trigger();
  const PlotLabels& labels = w.Labels();
  EXPECT_EQ(w.Picture2()->Colour(), kRunningColour);
  EXPECT_TRUE(w.Runs().Timer().isActive());
  EXPECT_EQ(w.Menus(), (MenuState{false, false, false, false}));
  EXPECT_TRUE(w.State().Vista3d);
  EXPECT_TRUE(labels.PosZ->isVisible());
  EXPECT_FALSE(labels.estax->isVisible());
  EXPECT_EQ(labels.Posx->text(), QStringLiteral("Posición X = -3"));
  EXPECT_EQ(labels.PosZ->text(), QStringLiteral("Posición Z = 0,5"));

  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  EXPECT_EQ(w.Picture2()->Colour(), kPausedColour);
  EXPECT_FALSE(w.Runs().Timer().isActive());
  EXPECT_EQ(w.Menus(), (MenuState{true, true, true, true}));
  EXPECT_FALSE(labels.Coordy[0]->isVisible()) << "no 2D axes in the 3D view";
  for (int axis = 1; axis <= 3; ++axis) EXPECT_GT(CountOf(w.Canvas(), kAxisColours[axis]), 0) << "axis " << axis;

  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  EXPECT_EQ(w.Picture2()->Colour(), kRunningColour);
  EXPECT_TRUE(w.Runs().Timer().isActive());
  for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(CountOf(w.Canvas(), kAxisColours[axis]), 0) << "axis " << axis;

  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 5000));
  const SimulationState& s = w.State();
  EXPECT_FALSE(w.Runs().Timer().isActive());
  EXPECT_EQ(w.Menus(), (MenuState{true, true, true, false}));
  EXPECT_EQ(s.Pasoactual, 42);
  EXPECT_NEAR(s.Constantes[1][slot::Z], 0.042, 1e-12);
  EXPECT_EQ(labels.Tiemp[1]->text(), QStringLiteral("Tiempo Virtual:"));
  EXPECT_TRUE(s.Cuerpovisible[1]);
  EXPECT_GT(s.Radiopixel[1], 3) << "a disc sized by its depth";
  EXPECT_EQ(w.Canvas().GetPixel(s.Pixelx[1], s.Pixely[1]), kYellow);
}

// Before the 3D view settings are ever accepted, a 3D start takes their
// initial values: the viewer at the origin looking along +x at 45 degrees.
TEST(Run3D, EveryStartRunsWithTheInitialSettingsBeforeAnyAcceptance) {
  struct Case {
    const char* name;
    bool toolbar;
    int steps;  // a timed run makes one step more than an untimed one
  } cases[] = {{"Begin3D", false, 6}, {"Play3d", true, 6}, {"Sintempo3D", false, 5}, {"Tray3dsintempo", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow w;
    ShowNow(w);
    CommitSystem3D(w, 2, 0.01, 100);  // 5 steps, a frame after each
    if (c.toolbar)
      w.ToolbarButtonClick(c.name);
    else
      w.Action(c.name)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 5000));
    EXPECT_NEAR(w.View3D().Camera().Focal, 359, 1e-6);
    const SimulationState& s = w.State();
    EXPECT_NEAR(s.Constantes[1][slot::Z], 0.001 * c.steps, 1e-12);
    EXPECT_FALSE(s.Buclesintiempo);
    // The body at depth about 2 just above the view axis: a disc at the centre.
    EXPECT_EQ(s.Pixelx[1], 359);
    EXPECT_EQ(s.Pixely[1], 244);
    EXPECT_EQ(w.Canvas().GetPixel(359, 245), kYellow);
    EXPECT_EQ(w.Labels().PosZ->text(), QStringLiteral("Posición Z = 0"));
  }
}

}  // namespace
}  // namespace velmora
