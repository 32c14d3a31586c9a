#include "options_controller.h"

#include <QEventLoop>
#include <memory>
#include <optional>

#include "editor/options_commit.h"
#include "files/expressions.h"
#include "files/file_work.h"
#include "files/initial_conditions.h"
#include "files/work_directory.h"
#include "message_windows.h"
#include "model/state.h"
#include "options_dialog.h"

namespace velmora {

OptionsController::OptionsController(OptionsHost& host, QObject* parent) : QObject(parent), host_(host) {}

OptionsController::~OptionsController() {
  delete dialog_;
  emit closed();
}

Options* OptionsController::Dialog() const { return dialog_; }

void OptionsController::Show(bool modal) {
  if (dialog_) {
    dialog_->raise();
    dialog_->activateWindow();
    return;
  }
  if (!Create(modal ? Qt::ApplicationModal : Qt::NonModal)) return;
  if (modal) {
    // Waits for the end of the commit, not for the window to hide: the
    // dialog disappears before the result window, which comes before the end.
    QEventLoop loop;
    connect(this, &OptionsController::closed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
  }
}

// Runs `work` on the edited system and the live state. Where memory runs
// out, both are put back as they were; false then.
bool OptionsController::WithinMemory(const std::function<void()>& work) {
  std::optional<EditedSystem> systemBefore;
  std::unique_ptr<SimulationState> stateBefore;
  const bool done = FileWorkSucceeds([&] {
    systemBefore = system_;
    stateBefore = std::make_unique<SimulationState>(host_.State());
    work();
  });
  if (done) return true;
  if (systemBefore) system_ = std::move(*systemBefore);
  if (stateBefore) host_.State() = std::move(*stateBefore);
  return false;
}

// The load builds the dialog from the work files, outside data: where memory
// runs out, the `Error` window says so and no dialog shows. Where the work
// folder is gone no commit could write them, so no dialog shows either: one
// without a close box would hold the program.
bool OptionsController::Create(Qt::WindowModality modality) {
  const WorkAccess work = host_.WorkFor(WorkNeed::Folder);
  if (!work) return false;
  if (!WithinMemory([&] {
        dialog_ = new Options(host_.HostWindow(), system_, host_.State());
        Load(work);
      })) {
    delete dialog_;
    ShowError(host_.HostWindow(), kOutOfMemory, true, [] {});
    return false;
  }
  connect(dialog_, &Options::aceptarPressed, this, &OptionsController::Commit);
  connect(dialog_, &Options::left, this, &OptionsController::Finish);
  dialog_->setWindowModality(modality);
  dialog_->show();
  // Lost files: said over the dialog, which shows the system kept in memory
  // and may be left, its commit unlikely to write.
  if (work.Found() == WorkDirectory::Check::Lost) {
    dialog_->LetLeave();
    ShowError(dialog_, kWorkFilesLost, true, [] {});
  }
  return true;
}

// Where the files are lost, the dialog shows the system kept in memory, so
// that its commit writes that system and not an emptied one.
void OptionsController::Load(const WorkAccess& work) {
  std::optional<InitialConditions> conditions;
  std::optional<Expressions> expressions;
  if (const auto text = work->Read(workfile::InitialConditions)) conditions = ReadInitialConditions(*text);
  if (conditions && !conditions->bodies.empty())
    if (const auto text = work->Read(workfile::Expressions))
      expressions = ReadExpressions(*text, static_cast<int>(conditions->bodies.size()));
  dialog_->Load(conditions, expressions);
}

void OptionsController::ReloadIfOpen() {
  if (!dialog_) return;
  const Qt::WindowModality modality = dialog_->windowModality();
  delete dialog_;
  Create(modality);
}

void OptionsController::ShowErrorWindow(const QString& message, bool modal) {
  ShowError(host_.HostWindow(), message, modal, [this] { Show(true); });
}

void OptionsController::Commit() {
  if (!dialog_) return;
  QPointer<Options> dialog = dialog_;
  auto backToDialog = [dialog] {
    if (!dialog) return;
    dialog->raise();
    dialog->activateWindow();
  };
  // The checks and the commit build the system from the dialog's texts:
  // where memory runs out, nothing changes (the work files are written last,
  // all or none) and the dialog stays.
  std::string refusal;
  if (!FileWorkSucceeds([&] { refusal = dialog->Refusal(); })) refusal = kOutOfMemory.toStdString();
  if (!refusal.empty()) {
    ShowError(dialog, QString::fromStdString(refusal), true, backToDialog);
    return;
  }

  // Where the work folder is gone, nothing changes and nothing is written;
  // the dialog closes, as it does on a load then.
  WorkAccess work = host_.WorkFor(WorkNeed::Folder);
  if (!work) {
    dialog->hide();
    Finish();
    return;
  }

  host_.EndActiveRun();
  OptionSettings settings = dialog->Settings();
  CommitOutcome outcome;
  if (!WithinMemory([&] { outcome = CommitOptions(system_, settings, host_.State(), work->Files()); })) {
    ShowError(dialog, kOutOfMemory, true, backToDialog);
    return;
  }
  dialog->ShowVariedBody(settings.VarCuer);
  const bool succeeded = outcome.result == CommitResult::Succeeded;
  if (succeeded) work.WroteSystem(std::move(outcome.written));
  if (outcome.unwritten) {
    // The system stays as the work files held it; the user is never held
    // in a dialog whose commit cannot write.
    work.StoppedMidway();
    dialog->LetLeave();
  }
  host_.CommitApplied(succeeded, QString::fromStdString(outcome.centreX), QString::fromStdString(outcome.centreY));
  const QString message = QString::fromStdString(outcome.message);
  if (succeeded) {
    dialog->hide();
    ShowResultado(host_.HostWindow(), message, [this] {
      host_.HostWindow()->setEnabled(true);
      host_.CommitEnded();
      Finish();
    });
  } else {
    ShowError(dialog, message, true, [this, backToDialog] {
      backToDialog();
      host_.CommitEnded();
    });
  }
}

void OptionsController::Finish() {
  if (dialog_) dialog_->deleteLater();
  dialog_ = nullptr;
  emit closed();
}

}  // namespace velmora
