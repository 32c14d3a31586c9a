/*
 * A modal variable-control dialog and the controller that opens it from the main window's control
 * hook. The controller checks the work folder and refuses state values that are not finite. It
 * then writes the variable-control files and loads the dialog from them. In the dialog the user
 * picks a body and a variable, edits the value and runs a stability test through the model. On
 * return, the edited state is written to a work file, or handed back from memory when that write
 * fails.
 */
#include "varcontrol_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "dialog_look.h"
#include "files/atomic_file.h"
#include "files/work_directory.h"
#include "main_window.h"
#include "message_windows.h"
#include "twips_layout.h"
#include "varcontrol/exchange.h"

namespace velmora {
namespace {

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

}  // namespace

// A fixed-size dialog with only a title and a close button; together with exec in Control, it
// blocks the main window until it closes.
VarcontrolDialog::VarcontrolDialog(QWidget* mainWindow, VarcontrolHost host)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(std::move(host)) {
  setWindowTitle(QStringLiteral("Control de variables"));
  setModal(true);
  look::PaintWindow(this, look::kNavy, Qt::white);

  cuerpecito_ = new QComboBox(this);
  variable_ = new QComboBox(this);
  valor_ = new QLineEdit(this);
  resultadodeltest_ = MakeLabel(QString(), this);
  test_ = new QPushButton(QStringLiteral("Test de estabilidad"), this);
  command1_ = new QPushButton(QStringLiteral("Volver al simulador"), this);
  // Enter presses "Volver al simulador", or "Test de estabilidad" while that
  // button has the focus.
  command1_->setDefault(true);
  test_->setAutoDefault(true);
  auto* label2 = MakeLabel(QStringLiteral("Seleccione un cuerpo y una variable para cambiar su valor."), this);
  auto* label1 = MakeLabel(
      QStringLiteral("Realice un \"Test de Estabilidad\" para comprobar el peso del ruido numérico en la integración."),
      this);
  // Both hints wrap, so At keeps their designed width and grows them only in height.
  for (QLabel* label : {label2, label1}) label->setWordWrap(true);

  twips::Placer place(this);
  place.At(MakeLabel(QStringLiteral("Cuerpo:"), this), 1110, 60, 585, 225);
  place.At(cuerpecito_, 270, 360, 2415, 315);
  place.At(MakeLabel(QStringLiteral("Variable:"), this), 3030, 90, 705, 195);
  // The list is still empty here, so it is sized for "Radio" in advance.
  place.At(variable_, 2850, 360, 1185, 315, {QStringLiteral("Radio")});
  place.At(MakeLabel(QStringLiteral("Valor:"), this), 5190, 90, 525, 195);
  place.At(valor_, 4200, 360, 2415, 315);
  place.At(resultadodeltest_, 1200, 750, 4455, 255);
  place.At(test_, 1020, 1080, 1725, 375);
  place.At(command1_, 4170, 1050, 1725, 405);
  place.At(label2, 120, 1560, 6765, 495);
  place.At(label1, 120, 1800, 6765, 375);
  // Fit runs after every control is placed, since it uses the extents they reached.
  place.Fit(6945, 2145);

  // activated fires only for choices the user makes, so filling or resetting the lists in Load
  // calls neither ChooseBody nor ChooseVariable.
  connect(cuerpecito_, &QComboBox::activated, this, &VarcontrolDialog::ChooseBody);
  connect(variable_, &QComboBox::activated, this, &VarcontrolDialog::ChooseVariable);
  connect(valor_, &QLineEdit::textChanged, this, &VarcontrolDialog::ValueChanged);
  connect(test_, &QPushButton::clicked, this, &VarcontrolDialog::Test);
  connect(command1_, &QPushButton::clicked, this, &VarcontrolDialog::VolverAlSimulador);
  // The designed window position in pixels: Px(3930) = 262 and Px(330) = 22.
  move(twips::Px(3930), twips::Px(330));
}

// If the model fails to load, the controls keep what they held and false is returned. Otherwise
// both lists are refilled with no selection, and the value and the result are cleared.
bool VarcontrolDialog::Load(const WorkDirectory& work) {
  if (!model_.Load(work.Files())) return false;
  cuerpecito_->clear();
  for (const std::string& name : model_.BodyNames()) cuerpecito_->addItem(QString::fromStdString(name));
  variable_->clear();
  for (const char* item : VarcontrolModel::kVariableItems) variable_->addItem(QString::fromLatin1(item));
  cuerpecito_->setCurrentIndex(-1);
  variable_->setCurrentIndex(-1);
  {
    // Blocks textChanged so that clearing the box does not send an empty value to the model as an
    // edit.
    const QSignalBlocker quiet(valor_);
    valor_->clear();
  }
  resultadodeltest_->clear();
  return true;
}

void VarcontrolDialog::ChooseBody(int index) {
  // Item 0 of the list is body 1 of the model; -1, meaning no choice, is ignored.
  if (index >= 0) model_.ChooseBody(index + 1);
}

void VarcontrolDialog::ChooseVariable(int index) {
  if (index < 0) return;
  // The model is given the item's text and returns the current value to show in the box.
  const QString shown = QString::fromStdString(model_.ChooseVariable(variable_->itemText(index).toStdString()));
  {
    const QSignalBlocker quiet(valor_);
    valor_->setText(shown);
  }
  // Showing the value stores it back, as typing it would.
  ValueChanged(shown);
}

void VarcontrolDialog::ValueChanged(const QString& text) { model_.EditValue(text.toStdString()); }

void VarcontrolDialog::Test() {
  // A missing rungeKutta callback counts as false. A test that returns no text leaves the previous
  // result shown.
  if (const auto text = model_.Test(host_.rungeKutta && host_.rungeKutta()))
    resultadodeltest_->setText(QString::fromStdString(*text));
}

void VarcontrolDialog::VolverAlSimulador() {
  // Where the work folder is gone, nothing is handed back and the dialog
  // stays. Values that cannot go through their file (a full disk) are
  // handed back from memory: nothing typed is lost.
  WorkAccess work = host_.workFolder ? host_.workFolder() : WorkAccess();
  if (!work) return;
  // The text is built once, so the same text goes to takeBack if the write fails.
  const std::string handedBack = model_.EditedStateFileText();
  const bool written = WriteWorkFile(work->File(workfile::EditedState), handedBack);
  // The work access ends before the main window is shown and enabled again and before either
  // callback runs.
  work.End();
  if (QWidget* main = parentWidget()) {
    main->setVisible(true);
    main->setEnabled(true);
  }
  // At most one of the two runs: a written file triggers cambiarvariables, a failed write triggers
  // takeBack.
  if (written && host_.cambiarvariables) host_.cambiarvariables();
  if (!written && host_.takeBack) host_.takeBack(handedBack);
  accept();
}

// Every way the dialog closes, including the close button or Escape, goes through done, so the
// main window is enabled again.
void VarcontrolDialog::done(int result) {
  QDialog::done(result);
  if (QWidget* main = parentWidget()) main->setEnabled(true);
}

VarcontrolController::VarcontrolController(MainWindow& window) : QObject(&window), window_(window) {
  // The controller is parented to the window, so it lives as long as the hook that calls it.
  window_.Hooks().control = [this] { Control(); };
}

// The check's command ends before the dialog waits for the user: the folder
// may be lost again meanwhile, and "Volver al simulador" checks it anew.
void VarcontrolController::Control() {
  {
    const WorkAccess work = window_.WorkFor(WorkNeed::Files);
    if (!work) return;
    // Values that are not finite stop the command before any file is written.
    if (!VariableControlValuesAreFinite(window_.State())) {
      ShowError(&window_, QString::fromUtf8(kVariableControlNotFiniteMessage), true, {});
      return;
    }
    if (!WriteVariableControlFiles(work->Files(), window_.State())) {
      // After a failed write, the variable-control file is removed and no dialog opens.
      RemoveWorkFile(work->File(workfile::VariableControl));
      ShowError(&window_, kSaveFailed, true, {});
      return;
    }
    // The dialog is built on the first call only; later calls reuse it with the same host
    // callbacks.
    if (!dialog_) {
      VarcontrolHost host;
      host.workFolder = [this] { return window_.WorkFor(WorkNeed::Folder); };
      host.rungeKutta = [this] { return window_.State().RK; };
      host.cambiarvariables = [this] { window_.Cambiarvariables(); };
      host.takeBack = [this](const std::string& text) { window_.TakeBack(text); };
      dialog_ = new VarcontrolDialog(&window_, std::move(host));
    }
    // If the load fails, the command ends without a message and without opening the dialog.
    if (!dialog_->Load(*work)) return;
  }
  // exec runs after the block's work access has gone out of scope.
  dialog_->exec();
}

}  // namespace velmora
