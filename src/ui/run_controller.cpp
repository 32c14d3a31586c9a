#include "run_controller.h"

#include <QCoreApplication>

#include "main_window.h"
#include "message_windows.h"
#include "system_file_controller.h"
#include "vector_registers.h"
#include "view3d_controller.h"

namespace velmora {
namespace {

QLabel* LabelFor(PlotLabels& labels, Caption caption) {
  switch (caption) {
    case Caption::Label3: return labels.Label3;
    case Caption::Label4: return labels.Label4;
    case Caption::Posx: return labels.Posx;
    case Caption::Posy: return labels.Posy;
    case Caption::PosZ: return labels.PosZ;
    case Caption::Tiemp0: return labels.Tiemp[0];
    case Caption::Tiemp1: return labels.Tiemp[1];
  }
  return nullptr;
}

QLabel* TickLabel(PlotLabels& labels, TickLabelRow row, int index) {
  auto& labelRow = row == TickLabelRow::Coordx ? labels.Coordx : labels.Coordy;
  return labelRow[static_cast<size_t>(index)];
}

}  // namespace

// The driver reads the work files through the held folder, which keeps its
// path while the window lives; a start checks the folder first.
RunController::RunController(MainWindow& window)
    : QObject(&window),
      window_(window),
      driver_(window.State(), *this, window.Work() ? window.Work()->Files() : std::filesystem::path()) {
  timer_.setTimerType(Qt::PreciseTimer);
  // One tick per arming: the driver arms the timer for each next deadline.
  timer_.setSingleShot(true);
  // Each tick takes control back from Qt (see vector_registers.h).
  connect(&timer_, &QTimer::timeout, this, [this] {
    ClearUpperVectorState();
    driver_.Tick();
  });
  ShellHooks& hooks = window.Hooks();
  // A start reads the work files into the live state, so a later save
  // stores the live body values again.
  hooks.begin = [this] { Start(&RunDriver::StartTimed2D); };
  hooks.sintempo2D = [this] { Start(&RunDriver::StartUntimed2D); };
  hooks.begin3D = [this] { Start(&RunDriver::StartTimed3D); };
  hooks.sintempo3D = [this] { Start(&RunDriver::StartUntimed3D); };
  hooks.pauseOrResume = [this] { driver_.ClickStatusSquare(); };
}

// A start whose work files were lost with the work folder, or that ran out
// of memory reading them, says so instead of silently not starting.
void RunController::Start(StartResult (RunDriver::*start)()) {
  const WorkAccess work = window_.WorkFor(WorkNeed::Files);
  if (!work) return;
  const StartResult result = (driver_.*start)();
  if (result == StartResult::Started) window_.SystemFiles().Commands().LiveStateReloaded();
  if (result == StartResult::OutOfMemory) ShowError(&window_, kOutOfMemory, true, [] {});
}

Canvas& RunController::Plot() { return window_.Canvas(); }

const Camera3D& RunController::Camera() const { return window_.View3D().Camera(); }

void RunController::Arreglo3D() { window_.View3D().Arreglo3D(); }

void RunController::Eixos3D() { window_.View3D().Eixos3D(); }

void RunController::EraseAxes3D() { window_.View3D().EraseAxes3D(); }

void RunController::SetCaption(Caption label, const std::string& text) {
  if (QLabel* l = LabelFor(window_.Labels(), label)) window_.Plot()->Pacer().SetText(l, QString::fromStdString(text));
}

void RunController::SetCaption(Caption label, const NumberCaption& caption) {
  if (QLabel* l = LabelFor(window_.Labels(), label)) window_.Plot()->Pacer().SetText(l, caption);
}

void RunController::SetMouseReadoutVisible(bool visible) {
  window_.Labels().estax->setVisible(visible);
  window_.Labels().estay->setVisible(visible);
}

void RunController::SetPosZVisible(bool visible) { window_.Labels().PosZ->setVisible(visible); }

void RunController::SetReadoutBackground(Rgb colour) {
  PlotLabels& l = window_.Labels();
  for (QLabel* label : {l.Posx, l.Posy, l.PosZ, l.Label3}) SetLabelColours(label, colour, kWhite);
}

void RunController::ShowTickLabel(TickLabelRow row, int index, LabelPlace place, float width,
                                  const std::string& text) {
  window_.Plot()->ShowTickLabel(TickLabel(window_.Labels(), row, index), place, width, QString::fromStdString(text));
}

void RunController::HideTickLabel(TickLabelRow row, int index) { TickLabel(window_.Labels(), row, index)->hide(); }

void RunController::ResetPanBars() { window_.ResetPanBars(); }

// The menus of a run's start are the last Qt work before its first steps.
void RunController::ApplyMenuEvent(MenuEvent event) {
  window_.ApplyMenuEvent(event);
  if (event == MenuEvent::RunStarted) ClearUpperVectorState();
}

// A run is shown at the display's pace while it goes on (red); a pause, a
// stop, a break point or its end shows the present state at once.
void RunController::SetStatusColour(Rgb colour) {
  window_.Picture2()->SetColour(colour);
  window_.Plot()->Pacer().SetPacing(colour == kRunningColour);
}

Rgb RunController::StatusColour() const { return window_.Picture2()->Colour(); }

// A delay of 0 ticks when the event loop is next idle: as fast as it allows.
void RunController::StartTimer(int delayMs) { timer_.start(delayMs); }

void RunController::StopTimer() { timer_.stop(); }

void RunController::ProcessEvents() {
  window_.Plot()->Pacer().FrameDone();
  QCoreApplication::processEvents();
  ClearUpperVectorState();
}

}  // namespace velmora
