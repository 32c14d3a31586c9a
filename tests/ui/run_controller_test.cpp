/*
 * Drives the main window through 2D runs as a user would and checks what each step leaves on
 * screen and in the state. Each test first commits a system with uitest::CommitSystem, then starts
 * a run from a menu action: "Begin" is driven by the run timer, while "Sintempo2D" returns only
 * when the run is over. The status square is the control, one click pausing and the next resuming,
 * and each phase is checked through its colour, the timer, the four menu flags, the axis captions
 * and canvas pixels. Anything meant to interrupt an untimed run is queued with QTimer::singleShot
 * before the start is triggered.
 */
#include "run_controller.h"

#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <utility>
#include <vector>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "failing_allocation.h"
#include "files/atomic_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "main_window.h"
#include "message_windows.h"
#include "system_file_controller.h"
#include "ui_test_support.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

using uitest::ShowNow;
using uitest::Visible;

using uitest::CommitSystem;

TEST(RunController, TimedRunPausesWithItsAxesResumesAndEnds) {
  MainWindow w;
  ShowNow(w);
  CommitSystem(w, 20, 0.005, 10);  // 41 steps of 5 ms
  w.Action("Begin")->trigger();
  EXPECT_EQ(w.Picture2()->Colour(), kRunningColour);
  EXPECT_TRUE(w.Runs().Timer().isActive());
  // Every one of the four menu flags is off while the run goes, so no command can be started over
  // it.
  EXPECT_EQ(w.Menus(), (MenuState{false, false, false, false}));

  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  EXPECT_EQ(w.Picture2()->Colour(), kPausedColour);
  EXPECT_FALSE(w.Runs().Timer().isActive());
  // On pause all four flags come back on, the last of which stays off once the run has ended.
  EXPECT_EQ(w.Menus(), (MenuState{true, true, true, true}));
  const PlotLabels& labels = w.Labels();
  EXPECT_TRUE(labels.Coordy[0]->isVisible());
  // Captions use a comma as the decimal sign, so they are compared as text after trimming the
  // padding.
  EXPECT_EQ(labels.Coordy[0]->text().trimmed(), QStringLiteral("-0,9"));
  EXPECT_EQ(labels.Coordx[16]->text().trimmed(), QStringLiteral("-0,7"));
  // 103 pixels wide, or as wide as the widest caption needs in this font.
  EXPECT_EQ(labels.Coordy[0]->geometry().topLeft(), QPoint(31, 255));
  EXPECT_EQ(labels.Coordx[16]->geometry().topLeft(), QPoint(367, 411));
  EXPECT_EQ(labels.Coordy[0]->height(), 19);
  EXPECT_EQ(labels.Coordx[16]->height(), 15);
  EXPECT_GE(labels.Coordy[0]->width(), 103);
  EXPECT_EQ(labels.Coordx[16]->width(), labels.Coordy[0]->width());
  EXPECT_FALSE(labels.Coordx[1]->isVisible());
  // Both points are white while paused: the axes are drawn over the trail, and resuming puts back
  // the black seen below.
  EXPECT_EQ(w.Canvas().GetPixel(100, 245), kWhite);
  EXPECT_EQ(w.Canvas().GetPixel(359, 400), kWhite);

  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  EXPECT_EQ(w.Picture2()->Colour(), kRunningColour);
  EXPECT_TRUE(w.Runs().Timer().isActive());
  EXPECT_FALSE(labels.Coordy[0]->isVisible());
  EXPECT_EQ(w.Canvas().GetPixel(100, 245), kBlack);

  // qWaitFor keeps the event loop turning, so the timer's ticks run until the square turns to the
  // ended colour or 5 s pass.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 5000));
  EXPECT_FALSE(w.Runs().Timer().isActive());
  EXPECT_EQ(w.Menus(), (MenuState{true, true, true, false}));
  // The counter ends at 42, one above the 41 steps noted at the commit.
  EXPECT_EQ(w.State().Pasoactual, 42);
  EXPECT_EQ(labels.Tiemp[1]->text(), QStringLiteral("Tiempo Virtual:"));
  // The body is drawn in green at the pixel position it was left at.
  EXPECT_EQ(w.Canvas().GetPixel(w.State().Pixelx[1], w.State().Pixely[1]), MakeRgb(0, 255, 0));
}

// A double-click on the status square is one click: the run pauses and stays
// paused, with its axes drawn over the trail. Rows: the events that reach the
// window from the system, and the sequence the square itself receives.
TEST(RunController, DoubleClickOnTheStatusSquarePausesOnce) {
  // Two ways a double-click reaches the square: through the window's native handle, or as the full
  // press-release-double-release sequence sent to the square itself.
  const std::vector<std::pair<const char*, std::function<void(MainWindow&)>>> doubleClicks = {
      {"through the window",
       [](MainWindow& w) {
         StatusSquare* square = w.Picture2();
         // mapTo turns the square's centre into window coordinates, so Qt has to route the event
         // down to the square itself.
         QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, square->mapTo(&w, square->rect().center()));
       }},
      {"press, release, double-click, release",
       [](MainWindow& w) {
         QTest::mousePress(w.Picture2(), Qt::LeftButton);
         QTest::mouseRelease(w.Picture2(), Qt::LeftButton);
         QTest::mouseDClick(w.Picture2(), Qt::LeftButton);
         QTest::mouseRelease(w.Picture2(), Qt::LeftButton);
       }},
  };
  for (const auto& [how, doubleClick] : doubleClicks) {
    SCOPED_TRACE(how);
    MainWindow w;
    w.resize(1024, 768);  // the square lies inside the window
    ShowNow(w);
    // An end time of 500 keeps the run going well past the double-click.
    CommitSystem(w, 500, 0.005, 10);
    w.Action("Begin")->trigger();
    ASSERT_EQ(w.Picture2()->Colour(), kRunningColour);
    doubleClick(w);
    // Waiting lets the timer tick, so a second toggle would show as the running colour again.
    QTest::qWait(50);
    EXPECT_EQ(w.Picture2()->Colour(), kPausedColour);
    EXPECT_FALSE(w.Runs().Timer().isActive());
    EXPECT_TRUE(w.Labels().Coordy[0]->isVisible());
    EXPECT_EQ(w.Canvas().GetPixel(100, 245), kWhite);
  }
}

TEST(RunController, ARunAfterAnOpenLetsASaveStoreTheLiveBodyValues) {
  MainWindow w;
  ShowNow(w);
  CommitSystem(w, 20, 0, 10);
  Expressions e;
  e.names = {"Uno"};
  e.interactions = {false};
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::Expressions), *WriteExpressions(e)));
  });
  const fixtures::ScratchFolder elsewhere;
  const QString file = QString::fromStdString((elsewhere.Path() / "sistema.vlm").string());
  w.SystemFiles().Commands().SetChooser([&](QWidget*, const FileChoice&) { return file; });
  // Reads the first body's x from the initial-conditions work file; -99 stands for an unreadable
  // file or a system with no bodies.
  const auto savedX = [&] {
    const auto text = ReadWholeFile(w.Work()->File(workfile::InitialConditions));
    const auto c = ReadInitialConditions(text.value_or(""));
    return c && !c->bodies.empty() ? c->bodies[0].values[slot::X] : -99.0;
  };

  w.Action("Guardarcomo")->trigger();
  w.Action("Abrir")->trigger();  // the live state is not yet the opened system's
  // Right after the open, the work file still holds the x that was saved, 0.
  ASSERT_EQ(savedX(), 0);
  w.Action("Sintempo2D")->trigger();
  const double endX = w.State().Constantes[1][slot::X];
  ASSERT_GT(endX, 0.04);
  // Guardar writes to the file chosen by the earlier save-as without asking again, and the open
  // that follows reloads it into the work files.
  w.Action("Guardar")->trigger();
  w.Action("Abrir")->trigger();
  EXPECT_EQ(savedX(), endX);
}

TEST(RunController, UntimedRunStopsOnTheKeyP) {
  MainWindow w;
  ShowNow(w);
  CommitSystem(w, 1e6, 0.001, 1000);  // two million steps, one per frame
  // Queued before the trigger because the untimed start does not return until the run ends; the
  // 'p' key ends it early.
  QTimer::singleShot(50, &w, [&] { QTest::keyClick(w.windowHandle(), 'p'); });
  w.Action("Sintempo2D")->trigger();  // returns when the run is over
  const SimulationState& s = w.State();
  // Stopped short of the last step, with the stop request and both run flags cleared afterwards.
  EXPECT_LT(s.Pasoactual, s.Numpasos);
  EXPECT_FALSE(s.Detenersimulacion);
  EXPECT_FALSE(s.Buclesintiempo);
  EXPECT_FALSE(s.Estacorriendo);
  EXPECT_EQ(w.Picture2()->Colour(), kEndedColour);
  EXPECT_EQ(w.Menus(), (MenuState{true, true, true, false}));
}

TEST(RunController, WindowClosedDuringAnUntimedRunClosesAfterIt) {
  MainWindow w;
  ShowNow(w);
  CommitSystem(w, 1e6, 0.001, 1000);
  // The close arrives in the middle of the untimed run; the window is hidden only once the run has
  // ended, and its work files are gone by then.
  QTimer::singleShot(50, &w, [&] { w.close(); });
  w.Action("Sintempo2D")->trigger();
  EXPECT_FALSE(w.State().Buclesintiempo);
  EXPECT_EQ(w.Picture2()->Colour(), kEndedColour);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.HasWorkFiles()) << "shut down after the run's end";
}

TEST(RunController, StartThatRunsOutOfMemorySaysSoAndStartsNothing) {
  MainWindow w;
  ShowNow(w);
  CommitSystem(w, 20, 0, 10);
  uitest::WriteWorkFiles(w, [](const WorkDirectory& dir) { uitest::WriteFiftyBodies(dir.Files()); });
  // Arms a single failing allocation within the kFiftyBodyRecords bounds; AllocationFailed then
  // confirms the start actually reached it.
  uitest::FailNextAllocationBetween(uitest::kFiftyBodyRecords.first, uitest::kFiftyBodyRecords.second);
  w.Play2Dc();
  ASSERT_TRUE(uitest::AllocationFailed());
  QWidget* error = Visible("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->findChild<QLabel*>("Label")->text(), kOutOfMemory);
  EXPECT_FALSE(w.State().Estacorriendo);
  EXPECT_FALSE(w.Runs().Timer().isActive());
  // Closed so the error window is not left showing after the test.
  error->close();
}

}  // namespace
}  // namespace velmora
