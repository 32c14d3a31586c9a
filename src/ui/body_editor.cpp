#include "body_editor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "colour_dialog.h"
#include "new_body_dialog.h"
#include "numeric/number_text.h"
#include "partners_dialog.h"

namespace velmora {
namespace {

QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& text, int width) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setMinimumWidth(width);
  return box;
}

QString Shown(double value) { return QString::fromStdString(FormatSpanish(value)); }

}  // namespace

BodyEditor::BodyEditor(EditedSystem& system, QWidget* parent) : QWidget(parent), system_(system) {
  auto* frame14 = new QGroupBox(this);
  frame14->setMinimumHeight(25);
  auto* frame5 = new QGroupBox(QStringLiteral("Cuerpos existentes"), this);
  auto* frame6 = new QGroupBox(QStringLiteral("Edición de cuerpos"), this);

  body_ = new QComboBox(frame5);
  body_->setObjectName("Body");
  body_->setMinimumWidth(118);
  radio_ = NumberBox(frame5, "Radio", QString(), 90);
  combo1_ = new QComboBox(frame5);
  combo1_->setObjectName("Combo1");
  for (char letter = 'A'; letter <= 'W'; ++letter) combo1_->addItem(QString(QChar(letter)));
  combo1_->setCurrentIndex(-1);
  valorconstante_ = NumberBox(frame5, "Valorconstante", QString(), 90);
  interaccionacon_ = new QPushButton(QStringLiteral("Interacciona con..."), frame5);
  interaccionacon_->setObjectName("Interaccionacon");
  cambcolor_ = new QPushButton(QStringLiteral("C&olor..."), frame5);
  cambcolor_->setObjectName("Cambcolor");
  values_ = {{{NumberBox(frame5, "equis", "0", 70), slot::X, "X"},
              {NumberBox(frame5, "lasyies", "0", 70), slot::Y, "Y"},
              {NumberBox(frame5, "Vequis", "0", 70), slot::Vx, "Vx"},
              {NumberBox(frame5, "Vyes", "0", 70), slot::Vy, "Vy"},
              {NumberBox(frame5, "Zeta", "0", 70), slot::Z, "Z"},
              {NumberBox(frame5, "VZeta", "0", 70), slot::Vz, "Vz"}}};

  auto* grid = new QGridLayout(frame5);
  grid->addWidget(new QLabel(QStringLiteral("Nombre del cuerpo:"), frame5), 0, 0, 1, 2, Qt::AlignRight);
  grid->addWidget(body_, 0, 2, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Radio:"), frame5), 0, 4, Qt::AlignRight);
  grid->addWidget(radio_, 0, 5, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Constante:"), frame5), 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Valor de la constante: "), frame5), 1, 3, 1, 2);
  grid->addWidget(combo1_, 2, 1, 1, 2);
  grid->addWidget(valorconstante_, 2, 3, 1, 2);
  grid->addWidget(interaccionacon_, 2, 5, 1, 2);
  auto* line8 = new QFrame(frame5);
  line8->setFrameShape(QFrame::HLine);
  line8->setFixedHeight(2);
  line8->setStyleSheet("background: rgb(255, 0, 255); border: none;");
  grid->addWidget(line8, 3, 0, 1, 8);
  auto* label18 = new QLabel(QStringLiteral("Condiciones iniciales:"), frame5);
  label18->setObjectName("Label18");
  grid->addWidget(label18, 4, 0, 1, 3);
  for (int i = 0; i < 6; ++i) {
    const int row = i < 4 ? 5 : 6;
    const int column = (i % 4) * 2;
    grid->addWidget(new QLabel(QString::fromUtf8(values_[static_cast<size_t>(i)].caption) + ":", frame5), row,
                    column, Qt::AlignRight);
    grid->addWidget(values_[static_cast<size_t>(i)].box, row, column + 1);
  }
  grid->addWidget(cambcolor_, 6, 5, 1, 2);

  nuevocuerpo_ = new QPushButton(QStringLiteral("A&ñadir cuerpo..."), frame6);
  nuevocuerpo_->setObjectName("Nuevocuerpo");
  eliminar_ = new QPushButton(QStringLiteral("&Eliminar cuerpo"), frame6);
  eliminar_->setObjectName("Eliminar");
  for (QPushButton* b : {nuevocuerpo_, eliminar_}) b->setMinimumSize(118, 31);
  auto* row = new QHBoxLayout(frame6);
  row->addStretch();
  row->addWidget(nuevocuerpo_);
  row->addSpacing(17);
  row->addWidget(eliminar_);
  row->addStretch();

  auto* page = new QVBoxLayout(this);
  page->addWidget(frame14);
  page->addWidget(frame5, 1);
  page->addWidget(frame6);

  for (QPushButton* b : {interaccionacon_, cambcolor_, nuevocuerpo_, eliminar_}) b->setAutoDefault(false);
  connect(body_, &QComboBox::activated, this, &BodyEditor::Choose);
  connect(combo1_, &QComboBox::activated, this, &BodyEditor::ChooseConstant);
  for (const ValueBox& v : values_)
    connect(v.box, &QLineEdit::textEdited, this, [this, v] { Store(v.box, v.slot); });
  connect(radio_, &QLineEdit::textEdited, this, [this] { Store(radio_, slot::Radius); });
  connect(valorconstante_, &QLineEdit::textEdited, this, [this] { Store(valorconstante_, ConstantSlot()); });
  connect(nuevocuerpo_, &QPushButton::clicked, this, &BodyEditor::AddBody);
  connect(eliminar_, &QPushButton::clicked, this, &BodyEditor::DeleteBody);
  connect(cambcolor_, &QPushButton::clicked, this, &BodyEditor::ChooseColour);
  connect(interaccionacon_, &QPushButton::clicked, this, &BodyEditor::ChoosePartners);
  UpdateEnabling();
}

void BodyEditor::ListBodies() {
  body_->clear();
  for (const std::string& name : system_.Names()) body_->addItem(QString::fromStdString(name));
  body_->setCurrentIndex(-1);
  UpdateEnabling();
}

std::string BodyEditor::Refusal() const {
  if (!system_.Current()) return {};
  std::vector<std::pair<const QLineEdit*, std::string>> boxes;
  for (const ValueBox& v : values_) boxes.emplace_back(v.box, v.caption);
  boxes.emplace_back(radio_, "Radio");
  if (valorconstante_->isEnabled()) boxes.emplace_back(valorconstante_, "Valor de la constante");
  for (const auto& [box, caption] : boxes)
    if (!box->text().isEmpty() && !ParseUserNumber(box->text().toStdString()))
      return "«" + caption + "» no es un número";
  return {};
}

void BodyEditor::Choose(int index) {
  system_.ChooseBody(index + 1);
  ShowCurrent();
}

// Shows the chosen body's values; showing stores nothing, so a value keeps
// every digit until the user edits it.
void BodyEditor::ShowCurrent() {
  if (const DatosCuerpo* record = system_.Current()) {
    for (const ValueBox& v : values_) v.box->setText(Shown(record->Valores[v.slot]));
    radio_->setText(Shown(record->Valores[slot::Radius]));
    if (combo1_->currentIndex() >= 0) valorconstante_->setText(Shown(record->Valores[ConstantSlot()]));
  }
  UpdateEnabling();
}

void BodyEditor::ChooseConstant(int index) {
  if (index < 0) return;
  system_.Constanteelegida = index;
  if (const DatosCuerpo* record = system_.Current())
    valorconstante_->setText(Shown(record->Valores[ConstantSlot()]));
  UpdateEnabling();
}

void BodyEditor::Store(QLineEdit* box, int slotCode) {
  DatosCuerpo* record = system_.Current();
  if (!record) return;
  if (const auto value = ParseUserNumber(box->text().toStdString())) record->Valores[slotCode] = *value;
}

// The controls of one body can be used only while a body is chosen, so that
// an edit never reaches a body that the list does not show.
void BodyEditor::UpdateEnabling() {
  const bool chosen = system_.Current() != nullptr;
  for (const ValueBox& v : values_) v.box->setEnabled(chosen);
  for (QWidget* w : {static_cast<QWidget*>(radio_), static_cast<QWidget*>(interaccionacon_),
                     static_cast<QWidget*>(cambcolor_), static_cast<QWidget*>(eliminar_)})
    w->setEnabled(chosen);
  valorconstante_->setEnabled(chosen && combo1_->currentIndex() >= 0);
  nuevocuerpo_->setEnabled(true);
}

void BodyEditor::AddBody() {
  if (!system_.CanAddBody()) return;
  auto* dialog = new NewBodyDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    const QString name = dialog->Name();
    if (!system_.CanAddBody()) return;
    system_.AddBody(name.toStdString());
    const int chosen = body_->currentIndex();
    body_->addItem(name);
    body_->setCurrentIndex(chosen);
    emit bodyAdded(name);
  });
  dialog->open();
}

void BodyEditor::DeleteBody() {
  if (!system_.Current()) return;
  system_.DeleteCurrentBody();
  ListBodies();
  emit bodyDeleted();
}

void BodyEditor::ChooseColour() {
  const DatosCuerpo* record = system_.Current();
  if (!record) return;
  auto* dialog = new ColourDialog(this, record->Colorrojo, record->Colorverde, record->Colorazul);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const int chosen = system_.Cuerpoactual;
  connect(dialog, &QDialog::accepted, this, [this, dialog, chosen] {
    if (system_.Cuerpoactual != chosen || !system_.Current()) return;
    DatosCuerpo& r = *system_.Current();
    r.Colorrojo = static_cast<std::int16_t>(dialog->Rojo());
    r.Colorverde = static_cast<std::int16_t>(dialog->Verde());
    r.Colorazul = static_cast<std::int16_t>(dialog->Azul());
  });
  dialog->open();
}

void BodyEditor::ChoosePartners() {
  if (!system_.Current()) return;
  auto selected = system_.PartnersOfCurrent();
  auto* dialog = new PartnersDialog(this, system_.Names(), selected);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const int chosen = system_.Cuerpoactual;
  connect(dialog, &QDialog::accepted, this, [this, dialog, chosen] {
    if (system_.Cuerpoactual == chosen) system_.SetPartnersOfCurrent(dialog->Selected());
  });
  dialog->open();
}

}  // namespace velmora
