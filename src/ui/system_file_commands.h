#pragma once
// The system-file commands of the main window: "&Nuevo", "&Abrir...",
// "&Guardar", "&Guardar como..." and the toolbar's `Nuevosistemac`, `Abrirc`
// and `Guardarc`. They keep the current system file name and set the main
// window's caption; everything else of the main window they reach through
// the callbacks of SystemFileContext.

#include <QString>
#include <functional>

#include "app/menu_state.h"
#include "file_chooser.h"
#include "files/work_directory.h"

class QWidget;

namespace velmora {

struct SimulationState;

struct SystemFileContext {
  // The main window: parent of the file dialog, its caption is set.
  QWidget* window = nullptr;
  // The one check of the work folder at the start of a command (see
  // MainWindow::WorkFor); nothing (said in the `Error` window) where the
  // command may not go on.
  std::function<WorkAccess(WorkNeed)> work;
  // The live state, whose body values and clock a save stores.
  std::function<const SimulationState*()> liveState;
  // `Detenersimulacion` := False; every command starts with it.
  std::function<void()> clearStopRequest;
  // "&Nuevo" applies MenuEvent::MenuNew, "&Abrir..." MenuEvent::OpenDialogReturned.
  std::function<void(MenuEvent)> applyMenuEvent;
  // Loads the options dialog unless it is open, and shows it.
  std::function<void()> showOptionsModeless;
  std::function<void()> showOptionsModal;
  // An options dialog still open from an earlier "&Nuevo" or "&Abrir..."
  // loads the system now in the work files again, so that it shows (and its
  // next commit writes) the new system, not the old one.
  std::function<void()> reloadOpenOptions;
  // Erase of the 2D axes, after the toolbar's new and open.
  std::function<void()> eraseAxes2D;
  // The error window `Error` with one of the three messages.
  std::function<void(const QString& message, bool modal)> showError;
  // The error window with a message after which nothing follows.
  std::function<void(const QString& message)> say;
};

class SystemFileCommands {
 public:
  explicit SystemFileCommands(SystemFileContext context, FileChooser chooser = ChooseWithFileDialog);

  // "&Nuevo" and the toolbar's `Nuevosistemac`.
  void Nuevo();
  void Nuevosistemac();
  // "&Abrir..." and the toolbar's `Abrirc`.
  void Abrir();
  void Abrirc();
  // "&Guardar", the toolbar's `Guardarc` and "&Guardar como...".
  void Guardar();
  void Guardarc();
  void Guardarcomo();

  // The live state now holds the system of the work files (the reload after a
  // commit, the start of a run), or, `reloaded` false, a reload could not
  // read them. Until the live state holds them, after "&Nuevo", "&Abrir..."
  // or a reload that failed, a save keeps the body values of the work files
  // as they are.
  void LiveStateReloaded(bool reloaded = true) { liveStateIsOfWorkFiles_ = reloaded; }

  // Replaces the file dialog (tests choose their files without one).
  void SetChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

  const QString& CurrentFileName() const { return currentName_; }
  static QString Caption(const QString& fileName);
  // The examples folder "Ejemplos": beside the program, else share/velmora/examples
  // of an installed program, else the source tree's examples folder above it.
  static QString ExamplesFolder();
  static QString ExamplesFolderOf(const QString& programFolder);

  static inline const QString kOpenCancelled = QStringLiteral("Apertura de archivo cancelada.");
  static inline const QString kNotSaved = QStringLiteral("El Archivo no se ha guardado.");

 private:
  bool StartNewSystem();
  bool OpenChosenFile(bool fromMenu);
  WorkAccess WorkFor(WorkNeed need) const;
  bool SaveTo(WorkAccess& work, const QString& fileName);
  bool SaveToChosenFile();
  bool HasChosenFile() const;
  FileChoice SystemChoice(bool save) const;
  void SetCaption();

  SystemFileContext context_;
  FileChooser chooser_;
  QString currentName_ = QStringLiteral("Nuevo Sistema.vlm");
  QString initialFolder_;
  bool liveStateIsOfWorkFiles_ = true;
};

}  // namespace velmora
