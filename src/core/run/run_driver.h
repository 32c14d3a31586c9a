#pragma once
// Starting, driving, pausing and resuming a run of the main window.
//
// A timed run makes one step per tick of the window's stepper timer and draws
// a frame whenever its frame counter passes the steps per frame; an untimed
// run makes the whole run inside its start, in batches of that many steps,
// and after every batch draws a frame, lets the window handle its pending
// events and then honours a stop request ("p"). Both end when the step count
// is passed or at a break-point contact.

#include <filesystem>
#include <optional>

#include "model/reference_frame.h"
#include "model/state.h"
#include "run/tick_schedule.h"
#include "run/window_port.h"
#include "steppers/euler2d.h"
#include "steppers/stepper_table.h"

namespace velmora {

enum class StartResult {
  Started,    // a timed run is going on, or an untimed run has been made
  NotStarted, // no work folder, unreadable work files, no stepper for the law
              // type, or a run already inside its loop: nothing changed
  OutOfMemory,  // memory ran out while the work files were read: nothing changed
};

class RunDriver {
 public:
  // `clock` times the ticks of timed runs.
  RunDriver(SimulationState& state, WindowPort& port, std::filesystem::path workDirectory,
            const MonotonicClock& clock = SteadyClock());

  // "Comenzar simulación en &2D" and the toolbar's "Play2d".
  StartResult StartTimed2D();
  // "Trayectoria 2D &sin temporizador" and the toolbar's "Tray2dsintempo";
  // returns when the run is over.
  StartResult StartUntimed2D();
  // "Comenzar simulación en &3D" and the toolbar's "Play3d".
  StartResult StartTimed3D();
  // "Trayectoria 3D sin &temporizador" and the toolbar's "Tray3dsintempo";
  // returns when the run is over.
  StartResult StartUntimed3D();

  // One tick of the stepper timer, which it arms again for the next tick's
  // deadline while the run goes on.
  void Tick();

  // A click on the status square: pauses a running timed run (red), resumes a
  // paused one (blue); nothing otherwise, during an untimed run, or while no
  // timed start has armed it (Detenersimulacion clear).
  void ClickStatusSquare();

  // Ends the run now, as its own end would (an options commit reloads the
  // state under it). An untimed loop stops at its next event processing.
  void EndRun();

  // True while an untimed run is inside its loop.
  bool InUntimedLoop() const { return inUntimedLoop_; }
  // The stepper of the current or last run.
  std::optional<StepperId> ActiveStepper() const { return active_; }
  int TimerInterval() const { return intervalMs_; }

 private:
  StartResult Start(Driver driver, bool threeD);
  void PrepareWindow();
  void PrepareWindow3D();
  Frame FrameOfRun(const StepperParams& p) const;
  void RunUntimed(StepperId id);
  // One step of the stepper `p`, in either driver.
  StepOutcome Step(const StepperParams& p, Frame frame);
  void DrawFrame(const StepperParams& p, Frame frame);
  void ShowReadouts();
  void ShowObserver();
  void EndTimedRun();
  void EndUntimedRun();
  void Pause();
  void Resume();
  void DrawPausedAxes();
  void StartTicking(std::chrono::nanoseconds from);

  SimulationState& state_;
  WindowPort& port_;
  std::filesystem::path workDirectory_;
  std::optional<StepperId> active_;
  int intervalMs_ = 0;
  TickSchedule ticks_;
  bool timedRunning_ = false;  // the timer is stepping a timed run
  bool inUntimedLoop_ = false;
  bool loopEnded_ = false;  // EndRun ended the untimed run under its loop
};

}  // namespace velmora
