#pragma once
// The runs of the main window: the starts of 2D and 3D runs, the one stepper timer
// and the status square, over the core's run driver. It implements the
// window side the driver reports to (labels, status square, menus, timer,
// event processing, plot) on the main window's widgets, and plugs the starts
// and the pause toggle into the main window's hooks.

#include <QObject>
#include <QTimer>

#include "run/run_driver.h"
#include "run/window_port.h"

namespace velmora {

class MainWindow;

class RunController : public QObject, public WindowPort {
  Q_OBJECT
 public:
  // Installs the hooks `begin`, `begin3D`, `sintempo2D`, `sintempo3D` and
  // `pauseOrResume` of `window`.
  explicit RunController(MainWindow& window);

  RunDriver& Driver() { return driver_; }
  // Ends a run that is going on or paused, as its own end would.
  void EndRun() { driver_.EndRun(); }
  const QTimer& Timer() const { return timer_; }

  // WindowPort
  Canvas& Plot() override;
  const Camera3D& Camera() const override;
  void Arreglo3D() override;
  void Eixos3D() override;
  void EraseAxes3D() override;
  void SetCaption(Caption label, const std::string& text) override;
  void SetCaption(Caption label, const NumberCaption& caption) override;
  void SetMouseReadoutVisible(bool visible) override;
  void SetPosZVisible(bool visible) override;
  void SetReadoutBackground(Rgb colour) override;
  void ShowTickLabel(TickLabelRow row, int index, LabelPlace place, float width, const std::string& text) override;
  void HideTickLabel(TickLabelRow row, int index) override;
  void ResetPanBars() override;
  void ApplyMenuEvent(MenuEvent event) override;
  void SetStatusColour(Rgb colour) override;
  Rgb StatusColour() const override;
  void StartTimer(int delayMs) override;
  void StopTimer() override;
  void ProcessEvents() override;

 private:
  void Start(StartResult (RunDriver::*start)());

  MainWindow& window_;
  QTimer timer_;
  RunDriver driver_;
};

}  // namespace velmora
