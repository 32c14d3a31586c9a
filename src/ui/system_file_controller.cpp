/*
 * Connects the main window to SystemFileCommands. The constructor points the window's seven
 * command hooks at the commands. Context builds the callbacks through which the commands reach the
 * window's work folder, state, menus, axes and error windows.
 */
#include "system_file_controller.h"

#include "main_window.h"
#include "message_windows.h"

namespace velmora {

SystemFileController::SystemFileController(MainWindow& window, FileChooser chooser)
    : QObject(&window), window_(window), commands_(Context(), std::move(chooser)) {
  ShellHooks& hooks = window_.Hooks();
  hooks.nuevo = [this] { commands_.Nuevo(); };
  hooks.nuevosistemac = [this] { commands_.Nuevosistemac(); };
  hooks.abrir = [this] { commands_.Abrir(); };
  hooks.abrirc = [this] { commands_.Abrirc(); };
  hooks.guardar = [this] { commands_.Guardar(); };
  hooks.guardarc = [this] { commands_.Guardarc(); };
  hooks.guardarComo = [this] { commands_.Guardarcomo(); };
}

SystemFileContext SystemFileController::Context() {
  SystemFileContext c;
  c.window = &window_;
  c.work = [this](WorkNeed need) { return window_.WorkFor(need); };
  c.liveState = [this] { return &window_.State(); };
  c.clearStopRequest = [this] { window_.State().Detenersimulacion = false; };
  c.applyMenuEvent = [this](MenuEvent event) { window_.ApplyMenuEvent(event); };
  // Until options_.show is given, the modal showing falls back to the window's hook; if that hook
  // is also unset, nothing shows.
  c.showOptionsModal = [this] {
    if (options_.show)
      options_.show(true);
    else if (window_.Hooks().showOptionsModal)
      window_.Hooks().showOptionsModal();
  };
  c.showOptionsModeless = [this] {
    if (options_.show) options_.show(false);
  };
  c.reloadOpenOptions = [this] {
    if (options_.reloadIfOpen) options_.reloadIfOpen();
  };
  c.eraseAxes2D = [this] { window_.EraseAxes2D(); };
  c.showError = [this](const QString& message, bool modal) {
    if (options_.showError) return options_.showError(message, modal);
    ShowError(&window_, message, modal, [this] {
      if (window_.Hooks().showOptionsModal) window_.Hooks().showOptionsModal();
    });
  };
  // say always opens a modal plain error window with nothing to run after it, whether or not
  // options calls were given.
  c.say = [this](const QString& message) { ShowError(&window_, message, true, [] {}); };
  return c;
}

}  // namespace velmora
