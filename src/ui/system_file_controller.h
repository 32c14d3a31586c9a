#pragma once
// The system-file commands on the main window: installs the hooks `nuevo`,
// `nuevosistemac`, `abrir`, `abrirc`, `guardar`, `guardarc` and
// `guardarComo`, and gives the commands the main window's work folder, live
// state, menus, caption and 2D axes.

#include <QObject>
#include <functional>

#include "system_file_commands.h"

namespace velmora {

class MainWindow;

class SystemFileController : public QObject {
  Q_OBJECT
 public:
  explicit SystemFileController(MainWindow& window, FileChooser chooser = ChooseWithFileDialog);

  // What the commands need of the options dialog. Until they are given, the
  // options dialog is shown through the main window's hook
  // `showOptionsModal` (the modeless showing after "&Nuevo" and "&Abrir..."
  // then does nothing) and the messages go to a plain error window.
  struct OptionsCalls {
    std::function<void(bool modal)> show;
    std::function<void(const QString& message, bool modal)> showError;
    // An options dialog that is open loads the system of the work files again.
    std::function<void()> reloadIfOpen;
  };
  void SetOptionsCalls(OptionsCalls calls) { options_ = std::move(calls); }

  SystemFileCommands& Commands() { return commands_; }

 private:
  SystemFileContext Context();

  MainWindow& window_;
  OptionsCalls options_;
  SystemFileCommands commands_;
};

}  // namespace velmora
