// Frames of a fast run reach the screen at the display's pace, while every
// frame is still drawn into the plot's image; a pause or the end of a run
// shows the present state at once.
#include "display_pacer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <functional>

#include "main_window.h"
#include "numeric/number_text.h"
#include "run_controller.h"
#include "ui_test_support.h"

namespace velmora {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using uitest::CommitSystem;
using uitest::ShowNow;

// Counts the plot's repaints and keeps the image each one showed.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(MainWindow& w) : w_(w) { w.Plot()->installEventFilter(this); }
  int paints = 0;
  QImage lastShown;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      lastShown = w_.Canvas().Image();
    }
    return false;
  }

 private:
  MainWindow& w_;
};

// Shows the window large enough for the whole plot to be painted.
void ShowWithThePlot(MainWindow& w) {
  ShowNow(w);
  const QPoint corner = w.Plot()->mapTo(&w, QPoint(kPlotWidth, kPlotHeight));
  w.resize(w.size().expandedTo(QSize(corner.x(), corner.y())));
  QTest::qWait(0);
}

// The trajectory x := x + 0.002 from 0 with a frame every step and trails
// on: each frame leaves a pixel where the body stands, so frames left
// undrawn leave gaps in the trail.
constexpr int kSteps = 240;
void CommitTrailSystem(MainWindow& w) {
  CommitSystem(w, kSteps * 0.5, 0.001, 1000, 0.002);
  w.State().Tr = true;
}

bool EveryFrameLeftItsPixel(MainWindow& w) {
  double x = 0;
  for (int step = 1; step <= kSteps; ++step) {
    x = x + static_cast<float>(0.002);
    const int column = static_cast<int>(std::nearbyint((x + 1) * 359));
    if (w.Canvas().GetPixel(column, 244) != MakeRgb(0, 255, 0)) return false;
  }
  return true;
}

// Lets the event loop run until `done`, without the sleeps between checks of
// QTest::qWaitFor, which would hold up a run that ticks every millisecond.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(10000);
  QTimer wake;  // ends each wait, should nothing else come
  wake.start(20);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

// Runs `command` to its end and lets the window show what the end left.
void RunToTheEnd(MainWindow& w, const char* command) {
  w.Action(command)->trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return w.Picture2()->Colour() == kEndedColour; }));
  QTest::qWait(0);
}

// A run seen on a clock that passes 1 ms per step is repainted at most once
// per refresh interval, plus once for the start and once for the end, and
// still about that often while it runs; what the screen shows last is the
// image of a run that shows every frame, and its read-outs are the last ones.
TEST(DisplayPacer, AFastRunIsShownOncePerRefreshAndEndsOnItsLastFrame) {
  for (const char* command : {"Sintempo2D", "Begin"}) {
    SCOPED_TRACE(command);
    MainWindow everyFrame;
    ShowWithThePlot(everyFrame);
    CommitTrailSystem(everyFrame);
    nanoseconds late{0};
    everyFrame.Plot()->Pacer().SetClock([&] { return late += milliseconds(100); });  // every frame is due
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(everyFrame, command));

    MainWindow w;
    ShowWithThePlot(w);
    CommitTrailSystem(w);
    const SimulationState& s = w.State();
    DisplayPacer& pacer = w.Plot()->Pacer();
    pacer.SetClock([&] { return nanoseconds(milliseconds(s.Pasoactual)); });
    QTest::qWait(0);
    PaintRecorder recorder(w);
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(w, command));

    const auto intervals = static_cast<int>(nanoseconds(milliseconds(kSteps)) / pacer.RefreshInterval());
    EXPECT_LE(recorder.paints, intervals + 2);
    EXPECT_GE(recorder.paints, intervals / 2) << "shown while it runs, not only at its end";
    EXPECT_TRUE(EveryFrameLeftItsPixel(w));
    EXPECT_EQ(recorder.lastShown, everyFrame.Canvas().Image());
    EXPECT_EQ(w.Labels().Label4->text(), QString::fromStdString(FormatSpanish(s.Constantes[1][slot::T])));
    EXPECT_EQ(w.Labels().Label4->text(), everyFrame.Labels().Label4->text());
  }
}

// On a clock that stands still nothing is due after the start; a click on
// the status square pauses the run and shows its paused frame, axes included,
// and the read-outs of its last frame at once.
TEST(DisplayPacer, APauseShowsThePausedFrameAndItsReadOutsAtOnce) {
  MainWindow w;
  ShowWithThePlot(w);
  CommitTrailSystem(w);
  const SimulationState& s = w.State();
  w.Plot()->Pacer().SetClock([] { return nanoseconds(0); });
  w.Action("Begin")->trigger();
  QTest::qWait(0);
  PaintRecorder recorder(w);
  const QString startTime = w.Labels().Label4->text();
  ASSERT_TRUE(ProcessEventsUntil([&] { return s.Pasoactual > 20; }));
  EXPECT_EQ(recorder.paints, 0) << "frames are held until the next refresh";
  EXPECT_EQ(w.Labels().Label4->text(), startTime);

  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  ASSERT_EQ(w.Picture2()->Colour(), kPausedColour);
  EXPECT_EQ(w.Labels().Label4->text(), QString::fromStdString(FormatSpanish(s.Constantes[1][slot::T])));
  EXPECT_EQ(w.Labels().Label3->text(),
            QString::fromStdString(FormatSpanish(static_cast<double>(s.Pasoactual - s.Numpasos) * s.Tiemporeal)));
  QTest::qWait(0);
  ASSERT_GE(recorder.paints, 1);
  EXPECT_EQ(recorder.lastShown, w.Canvas().Image());
  EXPECT_EQ(recorder.lastShown.pixelColor(100, 245), Qt::white) << "the paused axes";
}

}  // namespace
}  // namespace velmora
