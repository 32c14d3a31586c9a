#include "system_file_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <optional>

#include "app/work_files.h"
#include "files/system_file.h"
#include "files/work_directory.h"
#include "message_windows.h"

namespace velmora {

namespace {

template <typename F, typename... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

}  // namespace

SystemFileCommands::SystemFileCommands(SystemFileContext context, FileChooser chooser)
    : context_(std::move(context)), chooser_(std::move(chooser)), initialFolder_(ProgramFolder()) {}

QString SystemFileCommands::Caption(const QString& fileName) {
  return QStringLiteral("Velmora. The Physis in your PC. ") + fileName;
}

QString SystemFileCommands::ExamplesFolder() { return ExamplesFolderOf(ProgramFolder()); }

QString SystemFileCommands::ExamplesFolderOf(const QString& programFolder) {
  const QDir program(programFolder);
  if (program.exists(QStringLiteral("Ejemplos"))) return program.filePath(QStringLiteral("Ejemplos"));
  // Installed: the program in <prefix>/bin, the examples in <prefix>/share/velmora/examples.
  const QString installed = program.filePath(QStringLiteral("../share/velmora/examples"));
  if (QDir(installed).exists()) return QDir::cleanPath(installed);
  // Run from a build tree inside the sources: the examples folder lies above.
  QDir dir = program;
  while (dir.cdUp())
    if (dir.exists(QStringLiteral("examples")) && dir.exists(QStringLiteral("CMakeLists.txt")))
      return dir.filePath(QStringLiteral("examples"));
  return program.filePath(QStringLiteral("Ejemplos"));
}

void SystemFileCommands::SetCaption() {
  if (context_.window) context_.window->setWindowTitle(Caption(currentName_));
}

FileChoice SystemFileCommands::SystemChoice(bool save) const {
  FileChoice choice;
  choice.save = save;
  choice.title = save ? QStringLiteral("Guardar Sistema Físico VlM") : QStringLiteral("Abrir Sistema Físico VlM");
  choice.filter = QStringLiteral("Archivo Vlm (*.vlm)");
  choice.defaultSuffix = QStringLiteral("vlm");
  choice.folder = initialFolder_;
  choice.fileName = currentName_;
  return choice;
}

WorkAccess SystemFileCommands::WorkFor(WorkNeed need) const {
  return context_.work ? context_.work(need) : WorkAccess();
}

bool SystemFileCommands::HasChosenFile() const { return QFileInfo(currentName_).isAbsolute(); }

// The new system's work files are written first: where they cannot be, the
// command says so and changes nothing (no new name, menus or dialog).
bool SystemFileCommands::StartNewSystem() {
  WorkAccess work = WorkFor(WorkNeed::Folder);
  if (!work) return false;
  Call(context_.clearStopRequest);
  auto written = ResetWorkFilesForNewSystem(*work);
  if (!written) {
    work.StoppedMidway();
    Call(context_.say, work.Found() == WorkDirectory::Check::Lost ? kWorkFilesLost : kSaveFailed);
    return false;
  }
  work.WroteSystem(std::move(*written));
  work.End();
  currentName_ = QStringLiteral("Nuevo Sistema");
  SetCaption();
  liveStateIsOfWorkFiles_ = false;
  Call(context_.reloadOpenOptions);
  return true;
}

// Where the work folder is gone (said in the `Error` window), a new system
// changes nothing: no new name, no options dialog.
void SystemFileCommands::Nuevo() {
  if (!StartNewSystem()) return;
  Call(context_.applyMenuEvent, MenuEvent::MenuNew);
  Call(context_.showOptionsModeless);
}

void SystemFileCommands::Nuevosistemac() {
  if (!StartNewSystem()) return;
  Call(context_.showOptionsModal);
  Call(context_.eraseAxes2D);
}

// The dialog, then the file read and checked whole before anything changes:
// a cancelled dialog or a refused file leaves work files, menus, caption and
// the current name as they were. Where the work folder is gone (said in the
// `Error` window), no dialog shows; the dialog may stay open for minutes, so
// the folder is checked again once it returns.
bool SystemFileCommands::OpenChosenFile(bool fromMenu) {
  Call(context_.clearStopRequest);
  if (!WorkFor(WorkNeed::Folder)) return false;
  initialFolder_ = ExamplesFolder();
  const QString chosen = chooser_(context_.window, SystemChoice(false));
  WorkAccess work = WorkFor(WorkNeed::Folder);
  if (!work) return false;
  std::optional<SystemFiles> written;
  if (chosen.isEmpty() || !FileWorkSucceeds([&] {
        written = OpenSystemFile(ToPath(chosen), work->Files());
        return written.has_value();
      })) {
    if (!chosen.isEmpty()) work.StoppedMidway();
    Call(context_.showError, kOpenCancelled, false);
    return false;
  }
  work.WroteSystem(std::move(*written));
  work.End();
  if (fromMenu) Call(context_.applyMenuEvent, MenuEvent::OpenDialogReturned);
  currentName_ = chosen;
  SetCaption();
  liveStateIsOfWorkFiles_ = false;
  Call(context_.reloadOpenOptions);
  return true;
}

void SystemFileCommands::Abrir() {
  if (OpenChosenFile(true)) Call(context_.showOptionsModeless);
}

void SystemFileCommands::Abrirc() {
  if (OpenChosenFile(false)) Call(context_.showOptionsModal);
  Call(context_.eraseAxes2D);
}

// The save rewrites "condinic.dat" from the live state: the command keeps what
// it wrote.
bool SystemFileCommands::SaveTo(WorkAccess& work, const QString& fileName) {
  const SimulationState* live = liveStateIsOfWorkFiles_ && context_.liveState ? context_.liveState() : nullptr;
  std::optional<std::string> refreshed;
  const bool saved =
      FileWorkSucceeds([&] { return SaveSystemFile(work->Files(), ToPath(fileName), live, &refreshed); });
  if (refreshed) FileWorkSucceeds([&] { work.Wrote(workfile::InitialConditions, std::move(*refreshed)); });
  return saved;
}

// The save to the chosen file of "&Guardar" and of its internal twin; false
// when nothing was saved (a failed save is said in the `Error` window; lost
// work files are said by the check, and nothing is written over the file).
bool SystemFileCommands::SaveToChosenFile() {
  Call(context_.clearStopRequest);
  WorkAccess work = WorkFor(WorkNeed::Files);
  if (!work) return false;
  if (SaveTo(work, currentName_)) return true;
  Call(context_.showError, kSaveFailed, true);
  return false;
}

// Before any file was chosen the name has no folder: the save asks for one
// instead of writing into whatever folder is current.
void SystemFileCommands::Guardar() {
  if (!HasChosenFile()) return Guardarcomo();
  if (SaveToChosenFile()) SetCaption();
}

void SystemFileCommands::Guardarc() {
  if (!HasChosenFile()) return Guardarcomo();
  SaveToChosenFile();
}

// The work files are looked at before the dialog: a system that cannot be
// saved (after "&Nuevo", before any commit) asks for no name. The dialog may
// stay open for minutes: the save checks the folder again once it returns.
void SystemFileCommands::Guardarcomo() {
  Call(context_.clearStopRequest);
  {
    const WorkAccess work = WorkFor(WorkNeed::Files);
    if (!work) return;
    if (!FileWorkSucceeds([&] { return WorkFilesMakeASystem(work->Files()); }))
      return Call(context_.showError, kNotSaved, false);
  }
  const QString chosen = chooser_(context_.window, SystemChoice(true));
  if (chosen.isEmpty()) return Call(context_.showError, kNotSaved, false);
  WorkAccess work = WorkFor(WorkNeed::Files);
  if (!work) return;
  if (!SaveTo(work, chosen)) return Call(context_.showError, kNotSaved, false);
  currentName_ = chosen;
  SetCaption();
}

}  // namespace velmora
