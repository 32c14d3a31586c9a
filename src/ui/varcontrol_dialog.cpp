#include "varcontrol_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <system_error>

#include "dialog_look.h"
#include "files/atomic_file.h"
#include "files/work_directory.h"
#include "main_window.h"
#include "varcontrol/exchange.h"

namespace velmora {
namespace {

// 15 twips are one pixel.
constexpr int Px(int twips) { return (twips + 7) / 15; }

QLabel* MakeLabel(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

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
  command1_->setDefault(true);
  test_->setAutoDefault(false);
  cuerpecito_->setMinimumWidth(Px(2415));
  variable_->setMinimumWidth(Px(1185));
  valor_->setMinimumWidth(Px(2415));
  test_->setMinimumWidth(Px(1725));
  command1_->setMinimumWidth(Px(1725));
  auto* label2 = MakeLabel(QStringLiteral("Seleccione un cuerpo y una variable para cambiar su valor."), this);
  auto* label1 = MakeLabel(
      QStringLiteral("Realice un \"Test de Estabilidad\" para comprobar el peso del ruido numérico en la integración."),
      this);
  label1->setWordWrap(true);

  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(MakeLabel(QStringLiteral("Cuerpo:"), this), 0, 0);
  grid->addWidget(MakeLabel(QStringLiteral("Variable:"), this), 0, 1);
  grid->addWidget(MakeLabel(QStringLiteral("Valor:"), this), 0, 2);
  grid->addWidget(cuerpecito_, 1, 0);
  grid->addWidget(variable_, 1, 1);
  grid->addWidget(valor_, 1, 2);
  grid->addWidget(resultadodeltest_, 2, 0, 1, 3);
  grid->addWidget(test_, 3, 0, Qt::AlignCenter);
  grid->addWidget(command1_, 3, 2, Qt::AlignCenter);
  grid->addWidget(label2, 4, 0, 1, 3);
  grid->addWidget(label1, 5, 0, 1, 3);
  grid->setRowMinimumHeight(2, Px(255));
  setMinimumWidth(Px(6945));

  connect(cuerpecito_, &QComboBox::activated, this, &VarcontrolDialog::ChooseBody);
  connect(variable_, &QComboBox::activated, this, &VarcontrolDialog::ChooseVariable);
  connect(valor_, &QLineEdit::textChanged, this, &VarcontrolDialog::ValueChanged);
  connect(test_, &QPushButton::clicked, this, &VarcontrolDialog::Test);
  connect(command1_, &QPushButton::clicked, this, &VarcontrolDialog::VolverAlSimulador);
  move(Px(3930), Px(330));
}

bool VarcontrolDialog::Load() {
  if (!model_.Load(host_.workFolder())) return false;
  cuerpecito_->clear();
  for (const std::string& name : model_.BodyNames()) cuerpecito_->addItem(QString::fromStdString(name));
  variable_->clear();
  for (const char* item : VarcontrolModel::kVariableItems) variable_->addItem(QString::fromLatin1(item));
  cuerpecito_->setCurrentIndex(-1);
  variable_->setCurrentIndex(-1);
  {
    const QSignalBlocker quiet(valor_);
    valor_->clear();
  }
  resultadodeltest_->clear();
  return true;
}

void VarcontrolDialog::ChooseBody(int index) {
  if (index >= 0) model_.ChooseBody(cuerpecito_->itemText(index).toStdString());
}

void VarcontrolDialog::ChooseVariable(int index) {
  if (index < 0) return;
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
  resultadodeltest_->setText(QString::fromStdString(model_.Test(host_.rungeKutta && host_.rungeKutta())));
}

void VarcontrolDialog::VolverAlSimulador() {
  // Each step goes on whatever the one before did: a file that cannot be
  // written makes `Cambiarvariables` take back nothing.
  WriteFileAtomic(host_.workFolder() / workfile::EditedState, model_.EditedStateFileText());
  if (QWidget* main = parentWidget()) {
    main->setVisible(true);
    main->setEnabled(true);
  }
  if (host_.cambiarvariables) host_.cambiarvariables();
  accept();
}

void VarcontrolDialog::done(int result) {
  QDialog::done(result);
  if (QWidget* main = parentWidget()) main->setEnabled(true);
}

VarcontrolController::VarcontrolController(MainWindow& window) : QObject(&window), window_(window) {
  window_.Hooks().control = [this] { Control(); };
}

void VarcontrolController::Control() {
  const WorkDirectory* work = window_.Work();
  if (!work) return;
  if (!WriteVariableControlFiles(work->Path(), window_.State())) {
    std::error_code ignored;
    std::filesystem::remove(work->File(workfile::VariableControl), ignored);
    return;
  }
  if (!dialog_) {
    VarcontrolHost host;
    host.workFolder = [this] { return window_.Work() ? window_.Work()->Path() : std::filesystem::path(); };
    host.rungeKutta = [this] { return window_.State().RK; };
    host.cambiarvariables = [this] { window_.Cambiarvariables(); };
    dialog_ = new VarcontrolDialog(&window_, std::move(host));
  }
  if (dialog_->Load()) dialog_->exec();
}

}  // namespace velmora
