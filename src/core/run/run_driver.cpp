#include "run/run_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "files/atomic_file.h"
#include "files/file_work.h"
#include "files/work_directory.h"
#include "numeric/checked.h"
#include "run/start_sequence.h"
#include "steppers/euler2d.h"
#include "steppers/rk2d.h"
#include "steppers/rk3d.h"
#include "view/axes2d.h"
#include "view/frame2d.h"
#include "view/frame3d.h"

namespace velmora {
namespace {

// The steps of one batch of an untimed run: the steps per frame rounded
// (halves to even), within 1..kMostStepsPerFrame as the start bounds them.
std::int64_t StepsPerBatch(float fotseg) {
  constexpr auto kLargest = static_cast<std::int64_t>(kMostStepsPerFrame);
  const auto steps = CheckedRound<std::int64_t>(fotseg);
  if (!steps) return fotseg > 0 ? kLargest : 1;
  return std::clamp<std::int64_t>(*steps, 1, kLargest);
}

void HideTickLabels(WindowPort& port) {
  for (int index = 0; index < kTickLabels; ++index) {
    port.HideTickLabel(TickLabelRow::Coordx, index);
    port.HideTickLabel(TickLabelRow::Coordy, index);
  }
}

}  // namespace

RunDriver::RunDriver(SimulationState& state, WindowPort& port, std::filesystem::path workDirectory,
                     const MonotonicClock& clock)
    : state_(state), port_(port), workDirectory_(std::move(workDirectory)), ticks_(clock) {}

StartResult RunDriver::StartTimed2D() { return Start(Driver::Timed, false); }
StartResult RunDriver::StartUntimed2D() { return Start(Driver::Untimed, false); }
StartResult RunDriver::StartTimed3D() { return Start(Driver::Timed, true); }
StartResult RunDriver::StartUntimed3D() { return Start(Driver::Untimed, true); }

StartResult RunDriver::Start(Driver driver, bool threeD) {
  // The run starts at the command: the time its preparation takes is made
  // up by the first ticks.
  const std::chrono::nanoseconds startedAt = ticks_.Now();
  SimulationState& s = state_;
  // Without a work folder (an empty or relative path) nothing is read.
  if (inUntimedLoop_ || !workDirectory_.is_absolute()) return StartResult::NotStarted;
  std::optional<RunFiles> files;
  if (!FileWorkSucceeds([&] { files = ReadRunFiles(workDirectory_, threeD); })) return StartResult::OutOfMemory;
  if (!files) return StartResult::NotStarted;
  const auto id = ChooseStepper({driver, threeD, s.RK, files->lawType, MovingFrameChosen(s)});
  if (!id) return StartResult::NotStarted;

  // A paused run is dropped: everything is read again.
  port_.StopTimer();
  timedRunning_ = false;
  s.Detenersimulacion = driver == Driver::Timed;
  s.Vista3d = threeD;
  s.Estacorriendo = true;
  s.Repintarfondo = false;
  ApplyRunFiles(s, *files);
  if (threeD) {
    PrepareWindow3D();
    ApplyRunFiles3D(s, port_.Camera().Focal);
  } else {
    PrepareWindow();
  }
  WriteWorkFile(workDirectory_ / workfile::InteractionSwitches, InteractionSwitchText(s));
  port_.SetStatusColour(kRunningColour);
  intervalMs_ = TimerIntervalMs(s.Tiemporeal);
  port_.ApplyMenuEvent(MenuEvent::RunStarted);

  active_ = id;
  if (driver == Driver::Timed) {
    StartTicking(startedAt);
  } else {
    RunUntimed(*id);
  }
  return StartResult::Started;
}

// The plot of a new 2D run: read-outs, no axes or tick labels, cleared.
void RunDriver::PrepareWindow() {
  port_.SetMouseReadoutVisible(true);
  HideTickLabels(port_);
  EraseAxes2D(port_.Plot());
  port_.SetPosZVisible(false);
  port_.ResetPanBars();
  port_.Plot().Clear(kBlack);
  port_.SetReadoutBackground(kBlack);
}

// The plot of a new 3D run: the 2D decorations gone, the viewer's position
// of the camera built last shown, then the camera built again, and the plot
// cleared to the background of the 3D view.
void RunDriver::PrepareWindow3D() {
  port_.SetMouseReadoutVisible(false);
  HideTickLabels(port_);
  EraseAxes2D(port_.Plot());
  port_.SetPosZVisible(true);
  ShowObserver();
  port_.Arreglo3D();
  port_.ResetPanBars();
  port_.Plot().Clear(port_.Camera().Colorfondo);
  port_.SetReadoutBackground(port_.Camera().Colorfondo);
}

Frame RunDriver::FrameOfRun(const StepperParams& p) const {
  if (p.movingFrame && !p.threeD) return MovingFrameOf(state_);
  return {};
}

void RunDriver::Tick() {
  if (!active_ || !timedRunning_) return;
  SimulationState& s = state_;
  const StepperParams& p = Stepper(*active_);
  const Frame frame = FrameOfRun(p);
  ++s.Pasoactual;
  ++s.Contadorfotogramas;
  if (Step(p, frame) == StepOutcome::BreakPoint) {
    s.Pasoactual = s.Numpasos + 1;
    ShowReadouts();
  } else if (static_cast<float>(s.Contadorfotogramas) > s.fotseg) {
    s.Contadorfotogramas = 1;
    DrawFrame(p, frame);
    ShowReadouts();
  }
  if (s.Pasoactual > s.Numpasos) EndTimedRun();
  if (timedRunning_) {
    ticks_.TickMade();
    port_.StartTimer(ticks_.MsToNextTick());
  }
}

// Tick k of a timed run is due k intervals after its start or resume.
void RunDriver::StartTicking(std::chrono::nanoseconds from) {
  timedRunning_ = true;
  ticks_.Start(intervalMs_, from);
  port_.StartTimer(ticks_.MsToNextTick());
}

StepOutcome RunDriver::Step(const StepperParams& p, Frame frame) {
  SimulationState& s = state_;
  if (p.integrator == Integrator::RungeKutta) {
    return RungeKuttaStep(s, RungeKuttaParamsFor(s, p.law), p.threeD);
  }
  const EulerParams step = EulerParamsFor(s, p.law, p.threeD, frame);
  if (EvaluationPhase(s, step) == StepOutcome::BreakPoint) return StepOutcome::BreakPoint;
  // A timed Euler run in a moving frame places its origin again in the tick
  // whose number is the steps per frame (so only when they are whole),
  // before that tick's update: where the reference point stands one step
  // before the tick of the first frame. The timed Runge-Kutta runs keep the
  // origin of the start.
  if (p.driver == Driver::Timed && frame.Moving() &&
      static_cast<double>(s.fotseg) == static_cast<double>(s.Pasoactual))
    PlaceOrigin(s, frame);
  UpdatePhase(s, step);
  return StepOutcome::Done;
}

void RunDriver::RunUntimed(StepperId id) {
  SimulationState& s = state_;
  const StepperParams& p = Stepper(id);
  const Frame frame = FrameOfRun(p);
  inUntimedLoop_ = true;
  loopEnded_ = false;
  s.Buclesintiempo = true;
  if (frame.Moving()) s.Origencalculado = false;

  const std::int64_t last = s.Numpasos;
  const std::int64_t batch = StepsPerBatch(s.fotseg);
  for (s.Pasoactual = 1; s.Pasoactual <= last; s.Pasoactual += batch) {
    bool broke = false;
    for (s.Contadorfotogramas = 1; s.Contadorfotogramas <= batch; ++s.Contadorfotogramas) {
      if (Step(p, frame) == StepOutcome::BreakPoint) {
        broke = true;
        break;
      }
    }
    if (broke) break;
    // The untimed run places it after its first batch, just before its
    // first frame.
    if (frame.Moving() && !s.Origencalculado) {
      s.Origencalculado = true;
      PlaceOrigin(s, frame);
    }
    // Draw, then let the window run, then honour a stop: the last batch
    // before a stop is always on the screen.
    DrawFrame(p, frame);
    ShowReadouts();
    port_.ProcessEvents();
    if (loopEnded_) break;
    if (s.Detenersimulacion) {
      s.Detenersimulacion = false;
      break;
    }
  }
  if (!loopEnded_) EndUntimedRun();
  inUntimedLoop_ = false;
}

// The acceleration-law Runge-Kutta steppers of the moving frames mark the
// centre of mass with a short diagonal; every other stepper with a point. The
// 3D Runge-Kutta steppers have no phase-space plot.
void RunDriver::DrawFrame(const StepperParams& p, Frame frame) {
  if (p.threeD && p.integrator == Integrator::RungeKutta) {
    DrawPerspectiveFrame3D(state_, port_.Camera(), port_.Plot());
    return;
  }
  if (p.threeD) {
    const auto momentum = p.driver == Driver::Timed ? DisplacementMomentum::RateTimesMass
                                                    : DisplacementMomentum::DisplacementTimesMassOverStep;
    DrawFrame3D(state_, port_.Camera(), port_.Plot(), p.law, momentum);
    return;
  }
  const bool diagonal = p.integrator == Integrator::RungeKutta && p.law == kAccelerations;
  DrawFrame2D(state_, port_.Plot(), frame, p.law, diagonal ? CentreOfMassMark::Diagonal : CentreOfMassMark::Point);
}

void RunDriver::ShowReadouts() {
  const SimulationState& s = state_;
  const std::int64_t stepsLeft = s.Pasoactual - s.Numpasos;
  const double stillToRun = static_cast<double>(stepsLeft) * s.Tiemporeal;
  // A time past the double range keeps the caption of the frame before.
  if (std::isfinite(stillToRun)) port_.SetCaption(Caption::Label3, NumberCaption{"", stillToRun});
  ShowObserver();
  port_.SetCaption(Caption::Label4, NumberCaption{"", s.Constantes[1][slot::T]});
  port_.SetCaption(Caption::Tiemp0, "Tiempo Real:");
  port_.SetCaption(Caption::Tiemp1, "Tiempo Virtual:");
}

// The viewer's position of the camera; its z only in the 3D view.
void RunDriver::ShowObserver() {
  const Camera3D& camera = port_.Camera();
  port_.SetCaption(Caption::Posx, NumberCaption{"Posición X = ", camera.Observadorx});
  port_.SetCaption(Caption::Posy, NumberCaption{"Posición Y = ", camera.Observadory});
  if (state_.Vista3d) port_.SetCaption(Caption::PosZ, NumberCaption{"Posición Z = ", camera.Observadorz});
}

void RunDriver::EndTimedRun() {
  port_.ApplyMenuEvent(MenuEvent::RunEnded);
  port_.StopTimer();
  timedRunning_ = false;
  state_.Estacorriendo = false;
  port_.SetStatusColour(kEndedColour);
}

void RunDriver::EndUntimedRun() {
  port_.ApplyMenuEvent(MenuEvent::RunEnded);
  state_.Estacorriendo = false;
  port_.SetStatusColour(kEndedColour);
  state_.Buclesintiempo = false;
}

void RunDriver::EndRun() {
  if (inUntimedLoop_) {
    if (!loopEnded_) EndUntimedRun();
    loopEnded_ = true;
    return;
  }
  const Rgb square = port_.StatusColour();
  if (active_ && (square == kRunningColour || square == kPausedColour)) EndTimedRun();
}

void RunDriver::ClickStatusSquare() {
  if (!state_.Detenersimulacion || state_.Buclesintiempo) return;
  const Rgb square = port_.StatusColour();
  if (square == kRunningColour)
    Pause();
  else if (square == kPausedColour)
    Resume();
}

void RunDriver::Pause() {
  SimulationState& s = state_;
  if (s.Vista3d) port_.Eixos3D();
  if (!s.CM && !s.Semueveconcuerpo && !s.Vista3d) DrawPausedAxes();
  port_.ApplyMenuEvent(MenuEvent::Pause);
  s.Estacorriendo = false;
  port_.StopTimer();
  timedRunning_ = false;
  port_.SetStatusColour(kPausedColour);
}

void RunDriver::Resume() {
  const std::chrono::nanoseconds resumedAt = ticks_.Now();
  SimulationState& s = state_;
  port_.SetStatusColour(kRunningColour);
  s.Estacorriendo = true;
  if (s.Repintarfondo) {
    s.Repintarfondo = false;
    port_.Plot().Clear(kBlack);
  }
  if (!s.Vista3d) {
    HideTickLabels(port_);
    EraseAxes2D(port_.Plot());
  } else {
    port_.EraseAxes3D();
  }
  const auto id = ChooseStepper({Driver::Timed, s.Vista3d, s.RK, s.Tipodeley, MovingFrameChosen(s)});
  if (id) {
    active_ = id;
    StartTicking(resumedAt);
  }
  port_.ApplyMenuEvent(MenuEvent::Resume);
}

// White axes with 20 ticks each and five labelled ticks per axis, in world
// units of the view. The world value of tick k is formed as
// k x 718 / (Deltaxp x 20) from the corner, in that order, so that a view's
// round values show as round texts.
void RunDriver::DrawPausedAxes() {
  const SimulationState& s = state_;
  Canvas& plot = port_.Plot();
  DrawSegment(plot, HorizontalAxis(), kWhite);
  DrawSegment(plot, VerticalAxis(), kWhite);
  for (int k = 1; k <= kTickLabels; k += 4) {
    port_.ShowTickLabel(TickLabelRow::Coordy, k - 1, CoordyPlace(k), kTickLabelWidthShown,
                        TickCaption(s.Esquinax + k * kPlotWidth / (s.Deltaxp * 20)));
    port_.ShowTickLabel(TickLabelRow::Coordx, k - 1, CoordxPlace(k), kTickLabelWidthShown,
                        TickCaption(s.Esquinay - k * kPlotHeight / (s.Deltayp * 20)));
  }
  for (int k = 1; k <= kTickCount; ++k) {
    DrawSegment(plot, VerticalAxisTick(k), kWhite);
    DrawSegment(plot, HorizontalAxisTick(k), kWhite);
  }
}

}  // namespace velmora
