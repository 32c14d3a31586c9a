/*
 * Connects the options controller to the main window. The constructor installs the window's
 * modal-options hook and gives the window's system-file commands three calls into the controller:
 * show, show an error window, and reload if open. The controller then works through this object as
 * its host, using the window's state, work access and run. A commit's outcome reaches the pan
 * bars, the centre read-outs and the menus.
 */
#include "options_wiring.h"

#include <QLabel>

#include "app/menu_state.h"
#include "main_window.h"
#include "run_controller.h"
#include "system_file_controller.h"

namespace velmora {

MainWindowOptions::MainWindowOptions(MainWindow& window)
    : QObject(&window), window_(window), controller_(new OptionsController(*this, this)) {
  // The hook always shows the dialog modally, whatever command calls it.
  window_.Hooks().showOptionsModal = [this] { controller_->Show(true); };
  window_.SystemFiles().SetOptionsCalls({
      [this](bool modal) { controller_->Show(modal); },
      [this](const QString& message, bool modal) { controller_->ShowErrorWindow(message, modal); },
      [this] { controller_->ReloadIfOpen(); },
  });
}

QWidget* MainWindowOptions::HostWindow() { return &window_; }

SimulationState& MainWindowOptions::State() { return window_.State(); }

WorkAccess MainWindowOptions::WorkFor(WorkNeed need) { return window_.WorkFor(need); }

// A stepper never goes on over the state that the commit reloads.
void MainWindowOptions::EndActiveRun() { window_.Runs().EndRun(); }

void MainWindowOptions::CommitApplied(bool succeeded, const QString& centreX, const QString& centreY) {
  window_.ResetPanBars();
  window_.Labels().Posx->setText(centreX);
  window_.Labels().Posy->setText(centreY);
  // A failed commit still writes the centres it was given into Posx and Posy; only its menu event
  // differs.
  window_.ApplyMenuEvent(succeeded ? MenuEvent::CommitSucceeded : MenuEvent::CommitFailed);
}

void MainWindowOptions::CommitEnded() {
  // Label3 holds the remaining real time of a run, so it reads zero once the commit ends.
  window_.Labels().Label3->setText(QStringLiteral("0"));
  window_.Pegote();
}

}  // namespace velmora
