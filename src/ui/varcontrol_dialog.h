#pragma once
// The variable-control dialog `Varcontrol`: while a run is paused the user
// chooses a body and a variable, sees and changes its value on the dialog's
// own copy of the state, runs the stability test on that copy, and hands the
// values back to the main window with "Volver al simulador". Closing it any
// other way hands nothing back.
//
// The dialog object is created at its first opening and kept; every opening
// reloads its copy from the work files, while the chosen body and variable
// carry over.

#include <QDialog>
#include <functional>
#include <string>

#include "files/work_directory.h"

#include "varcontrol/varcontrol_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class MainWindow;

// What the dialog needs of the main window.
struct VarcontrolHost {
  // The one check of the work folder before "Volver al simulador" writes its
  // file (see MainWindow::WorkFor): nothing where it is gone (said in the
  // `Error` window).
  std::function<WorkAccess()> workFolder;
  // The integrator of the runs: the switch RK.
  std::function<bool()> rungeKutta;
  // The internal command `Cambiarvariables`.
  std::function<void()> cambiarvariables;
  // The same for values that could not be written to their file.
  std::function<void(const std::string& editedState)> takeBack;
};

class VarcontrolDialog : public QDialog {
  Q_OBJECT
 public:
  VarcontrolDialog(QWidget* mainWindow, VarcontrolHost host);

  // The load of an opening: the copy of the state, the body list, the
  // variable list; no selection, the value box and the result empty. False
  // (the dialog unchanged) when the work files of `work`, the folder the
  // opening checked, cannot be read whole.
  bool Load(const WorkDirectory& work);

  // The handlers, also reached through the controls.
  void ChooseBody(int index);      // Click of `Cuerpecito`
  void ChooseVariable(int index);  // Click of `Variable`
  void ValueChanged(const QString& text);  // Change of `Valor`
  void Test();                     // "Test de estabilidad"
  void VolverAlSimulador();        // `Command1`

  // The controls, by their names.
  QComboBox* Cuerpecito() const { return cuerpecito_; }
  QComboBox* Variable() const { return variable_; }
  QLineEdit* Valor() const { return valor_; }
  QLabel* Resultadodeltest() const { return resultadodeltest_; }
  QPushButton* TestButton() const { return test_; }
  QPushButton* Command1() const { return command1_; }

  const VarcontrolModel& Model() const { return model_; }

 protected:
  // The unload, however the dialog closes: the main window is enabled.
  void done(int result) override;

 private:
  VarcontrolHost host_;
  VarcontrolModel model_;
  QComboBox* cuerpecito_ = nullptr;
  QComboBox* variable_ = nullptr;
  QLineEdit* valor_ = nullptr;
  QLabel* resultadodeltest_ = nullptr;
  QPushButton* test_ = nullptr;
  QPushButton* command1_ = nullptr;
};

// The opening command of the main window, "Control de variables..." and the
// toolbar's `Varcontrolc`: installs the hook `control`. Each opening writes
// the variable-control file and the interaction-switch file from the live
// state, loads the dialog and shows it modally; the run stays paused.
class VarcontrolController : public QObject {
  Q_OBJECT
 public:
  explicit VarcontrolController(MainWindow& window);

  void Control();
  // Created at the first opening; nothing before.
  VarcontrolDialog* Dialog() const { return dialog_; }

 private:
  MainWindow& window_;
  VarcontrolDialog* dialog_ = nullptr;
};

}  // namespace velmora
