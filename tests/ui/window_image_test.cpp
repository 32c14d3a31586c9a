// The window draws its plot through the core's rasterizer: a run in the
// window leaves, pixel for pixel, the image that the core's run driver leaves
// on the in-memory canvas from the same work files and switches.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "../core/recording_port.h"
#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/initial_conditions.h"
#include "formadever_dialog.h"
#include "main_window.h"
#include "run/run_driver.h"
#include "ui_test_support.h"
#include "view3d_controller.h"

namespace velmora {
namespace {

// What an options commit leaves for three bodies drawn as discs of radii 0.03,
// 0.1 and 0.4 (radius 0 to 13 pixels in 3D, 10 to 146 in 2D), moving right
// and towards the viewer under x := x + 0.01, y := y, z := z + 0.01, in
// the view -1..1 x -1..1: 40 steps, a frame every 3 steps.
void CommitDiscs(MainWindow& w) {
  InitialConditions c{RunSettings{0, 20, 0.5, 1, -1, 1, 1.0 / 3}, {}};
  const double radii[] = {0.03, 0.1, 0.4};
  for (int i = 0; i < 3; ++i) {
    BodyRecord b;
    b.values[slot::X] = -0.8 + 0.45 * i;
    b.values[slot::Y] = 0.3 - 0.25 * i;
    b.values[slot::Mass] = 1;
    b.values[slot::Radius] = radii[i];
    b.red = static_cast<std::int16_t>(80 * i + 40), b.green = 200, b.blue = static_cast<std::int16_t>(250 - 90 * i);
    c.bodies.push_back(b);
  }
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    uitest::WriteDriftLaws(dir, 0.01, 0.01);
    WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(c));
  });
  uitest::SetUnitView(w.State());
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
}

// The viewer stands back and above, wearing the red/blue glasses.
void PutOnGlasses(MainWindow& w) {
  w.View3D().ShowFormadever();
  FormadeverDialog& settings = *w.View3D().Formadever();
  settings.PosicionX()->setText(QStringLiteral("-3"));
  settings.PosicionZ()->setText(QStringLiteral("0,5"));
  settings.Ulleres()->setChecked(true);
  settings.Aceptar();
}

int PixelsThatDiffer(const QImageCanvas& window, const RasterCanvas& core) {
  int n = 0;
  for (int y = 0; y < kPlotHeight; ++y)
    for (int x = 0; x < kPlotWidth; ++x) n += window.GetPixel(x, y) != core.GetPixel(x, y);
  return n;
}

TEST(WindowImage, ARunInTheWindowDrawsThePixelsOfTheCoreCanvas) {
  struct Case {
    const char* command;
    bool threeD, trails;
    int drawn;  // at least this many pixels of the bodies' colours
  } cases[] = {
      {"Sintempo2D", false, false, 40000},
      {"Sintempo3D", true, false, 5000},
      {"Sintempo3D", true, true, 40},  // each eye's point reads the pixel under it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << (c.trails ? " trails" : " discs"));
    MainWindow w;
    uitest::ShowNow(w);
    CommitDiscs(w);
    w.State().Tr = c.trails;
    if (c.threeD) PutOnGlasses(w);
    w.Canvas().Clear(kBlack);

    SimulationState coreState = w.State();
    RecordingPort port;
    port.settings3D = w.View3D().Settings();
    RunDriver core(coreState, port, w.Work()->File(workfile::GeneralX).parent_path());
    ASSERT_EQ(c.threeD ? core.StartUntimed3D() : core.StartUntimed2D(), StartResult::Started);
    w.Action(c.command)->trigger();  // returns when the run is over
    ASSERT_EQ(w.State().Pasoactual, coreState.Pasoactual);

    const Camera3D& eyes = port.camera;
    int drawn = 0;
    for (Rgb colour : c.threeD ? std::vector<Rgb>{eyes.Colorizquierdo, eyes.Colorderecho, eyes.Colormezcla}
                               : std::vector<Rgb>{coreState.Colorcuerpo[1], coreState.Colorcuerpo[2], coreState.Colorcuerpo[3]})
      drawn += port.canvas.Count(colour);
    EXPECT_GE(drawn, c.drawn);
    EXPECT_EQ(PixelsThatDiffer(w.Canvas(), port.canvas), 0);
  }
}

}  // namespace
}  // namespace velmora
