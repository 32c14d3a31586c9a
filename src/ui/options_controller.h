#pragma once
// The options dialog over the life of the program: the dialog window comes
// and goes, the edited system stays. Shows the dialog, runs its commit and
// reports the outcome in the result or the error window.

#include <QObject>
#include <QPointer>
#include <functional>

#include "editor/edited_system.h"
#include "files/work_directory.h"

namespace velmora {

class Options;
struct SimulationState;

// What the options dialog needs of the main window.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  virtual QWidget* HostWindow() = 0;
  virtual SimulationState& State() = 0;
  // The one check of the work folder at the start of the dialog's load and
  // of its commit (see MainWindow::WorkFor).
  virtual WorkAccess WorkFor(WorkNeed need) = 0;
  // Before a commit changes anything: a run still active ends as at the end of a run.
  virtual void EndActiveRun() = 0;
  // The commit has set the switches: "Control de variables..." is disabled,
  // the pan bars go to 0 and the read-outs show the view's centre; after a
  // success "&Simulador" is enabled too.
  virtual void CommitApplied(bool succeeded, const QString& centreX, const QString& centreY) = 0;
  // Once the commit's message window has been closed: the remaining-time
  // label shows "0" and the initial conditions are reloaded (`Pegote`).
  virtual void CommitEnded() = 0;
};

class OptionsController : public QObject {
  Q_OBJECT
 public:
  explicit OptionsController(OptionsHost& host, QObject* parent = nullptr);
  ~OptionsController() override;

  // Shows the options dialog. A dialog that is not open is created and loaded
  // from the work files (none where the work folder is gone: the `Error`
  // window says so; where the files are lost and cannot be written back, it
  // shows the system kept in memory, says so over itself and may be left);
  // one that is open is not loaded again and only becomes the active window.
  // `modal` keeps the rest of the program waiting and returns once the
  // dialog has closed.
  void Show(bool modal);
  // The error window with `message`; its "Aceptar" shows the options dialog
  // modally, or makes an open one active.
  void ShowErrorWindow(const QString& message, bool modal);
  // A dialog that is open loads the system of the work files again (after a
  // new system or an opened system file replaced them).
  void ReloadIfOpen();

  Options* Dialog() const;

  EditedSystem& System() { return system_; }

 signals:
  // The dialog is gone: a successful commit has ended, or it was left.
  void closed();

 private:
  bool WithinMemory(const std::function<void()>& work);
  // False when memory ran out (said in the `Error` window): no dialog.
  bool Create(Qt::WindowModality modality);
  // Fills the new dialog from the work files.
  void Load(const WorkAccess& work);
  void Commit();
  void Finish();

  OptionsHost& host_;
  EditedSystem system_;
  QPointer<Options> dialog_;
};

}  // namespace velmora
