#pragma once
// The options dialog on the main window: shows it for "Ajustes generales...",
// the toolbar's settings, new system and open commands, and gives its commit
// the main window's state, menus, read-outs, pan bars and reload.

#include <QObject>

#include "options_controller.h"

namespace velmora {

class MainWindow;

class MainWindowOptions : public QObject, public OptionsHost {
  Q_OBJECT
 public:
  // Installs the hook `showOptionsModal` of `window` and the options calls
  // of its system-file commands.
  explicit MainWindowOptions(MainWindow& window);

  OptionsController& Controller() { return *controller_; }

  // OptionsHost
  QWidget* HostWindow() override;
  SimulationState& State() override;
  WorkAccess WorkFor(WorkNeed need) override;
  void EndActiveRun() override;
  void CommitApplied(bool succeeded, const QString& centreX, const QString& centreY) override;
  void CommitEnded() override;

 private:
  MainWindow& window_;
  OptionsController* controller_;
};

}  // namespace velmora
