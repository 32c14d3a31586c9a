/*
 * Builds the "Cuerpos" page out of three group boxes placed in twips, then wires it so each
 * keystroke in a value box writes into the current body's record in EditedSystem. Values reach the
 * boxes through Show, which remembers a ShownNumber per box in shown_. They come back through
 * NumberIn, which hands that memory to NumberInBox, so an untouched text yields the stored value
 * exactly. The current body is whatever system_.Current() returns, and UpdateEnabling ties the
 * controls to it. The new-body, colour and partners dialogs act only when accepted, and the colour
 * and partners dialogs first check that the same body is still current.
 */
#include "body_editor.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "colour_dialog.h"
#include "new_body_dialog.h"
#include "partners_dialog.h"
#include "twips_layout.h"

namespace velmora {
namespace {

QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  return box;
}

// Where each value box and its caption stand in "Cuerpos existentes" (twips).
struct ValuePlace {
  int captionLeft, captionTop, boxLeft, boxTop, boxWidth;
};
// The order matches values_: X, Y, Vx and Vy in the first row, then Z and Vz in the second, whose
// boxes are slightly wider.
constexpr ValuePlace kValuePlaces[6] = {{480, 2340, 720, 2295, 1050},  {2025, 2340, 2250, 2295, 1050},
                                        {3645, 2340, 3960, 2295, 1050}, {5220, 2340, 5535, 2295, 1050},
                                        {480, 2790, 720, 2730, 1065},  {1950, 2790, 2250, 2730, 1065}};

}  // namespace

BodyEditor::BodyEditor(EditedSystem& system, QWidget* parent) : QWidget(parent), system_(system) {
  auto* frame14 = new QGroupBox(this);
  auto* frame5 = new QGroupBox(QStringLiteral("Cuerpos existentes"), this);
  auto* frame6 = new QGroupBox(QStringLiteral("Edición de cuerpos"), this);

  body_ = new QComboBox(frame5);
  body_->setObjectName("Body");
  radio_ = NumberBox(frame5, "Radio", QString());
  combo1_ = new QComboBox(frame5);
  combo1_->setObjectName("Combo1");
  // This gives 23 constants, A to W. Combo index i maps to slot FirstConstant + i through
  // ConstantSlot. Index -1 means no constant is chosen, which keeps the constant's value box
  // disabled.
  for (char letter = 'A'; letter <= 'W'; ++letter) combo1_->addItem(QString(QChar(letter)));
  combo1_->setCurrentIndex(-1);
  valorconstante_ = NumberBox(frame5, "Valorconstante", QString());
  interaccionacon_ = new QPushButton(QStringLiteral("Interacciona con..."), frame5);
  interaccionacon_->setObjectName("Interaccionacon");
  cambcolor_ = new QPushButton(QStringLiteral("C&olor..."), frame5);
  cambcolor_->setObjectName("Cambcolor");
  // Each entry ties a box to the record slot it writes and to the caption used both in its label
  // and in Refusal's message.
  values_ = {{{NumberBox(frame5, "equis", "0"), slot::X, "X"},
              {NumberBox(frame5, "lasyies", "0"), slot::Y, "Y"},
              {NumberBox(frame5, "Vequis", "0"), slot::Vx, "Vx"},
              {NumberBox(frame5, "Vyes", "0"), slot::Vy, "Vy"},
              {NumberBox(frame5, "Zeta", "0"), slot::Z, "Z"},
              {NumberBox(frame5, "VZeta", "0"), slot::Vz, "Vz"}}};

  twips::Placer inside(frame5);
  inside.At(new QLabel(QStringLiteral("Nombre del cuerpo:"), frame5), 540, 450, 1545, 240);
  inside.Next(body_, 2070, 405, 1770, 315);
  inside.Next(new QLabel(QStringLiteral("Radio:"), frame5), 4140, 450, 780, 240);
  inside.Next(radio_, 4725, 405, 1545, 330);
  inside.At(new QLabel(QStringLiteral("Constante:"), frame5), 1350, 1065, 1545, 285);
  inside.At(new QLabel(QStringLiteral("Valor de la constante: "), frame5), 2655, 1065, 1545, 285);
  inside.At(combo1_, 1305, 1350, 960, 315);
  inside.Next(valorconstante_, 2610, 1350, 1545, 315);
  inside.Next(interaccionacon_, 4740, 1320, 1515, 375);
  auto* line8 = new QFrame(frame5);
  line8->setStyleSheet("background: rgb(255, 0, 255); border: none;");
  // The separator is a one-pixel-high frame with a magenta background, spanning twips 720 to 6390.
  line8->setGeometry(twips::Px(720), twips::Px(1890), twips::Px(6390 - 720), 1);
  auto* label18 = new QLabel(QStringLiteral("Condiciones iniciales:"), frame5);
  label18->setObjectName("Label18");
  inside.At(label18, 135, 2025, 1635, 240);
  for (size_t i = 0; i < values_.size(); ++i) {
    const ValuePlace& p = kValuePlaces[i];
    auto* caption = new QLabel(QString::fromUtf8(values_[i].caption) + ":", frame5);
    // The first caption of each row starts the row.
    if (i == 0 || i == 4)
      inside.At(caption, p.captionLeft, p.captionTop, 0, 0);
    else
      inside.Next(caption, p.captionLeft, p.captionTop, 0, 0);
    inside.Next(values_[i].box, p.boxLeft, p.boxTop, p.boxWidth, 285);
  }
  inside.Next(cambcolor_, 4680, 2730, 1215, 375);
  inside.Fit(7185, 3300);

  nuevocuerpo_ = new QPushButton(QStringLiteral("A&ñadir cuerpo..."), frame6);
  nuevocuerpo_->setObjectName("Nuevocuerpo");
  eliminar_ = new QPushButton(QStringLiteral("&Eliminar cuerpo"), frame6);
  eliminar_->setObjectName("Eliminar");
  twips::Placer editing(frame6);
  editing.At(nuevocuerpo_, 1605, 405, 1770, 465);
  editing.Next(eliminar_, 3630, 405, 1770, 465);
  editing.Fit(7185, 1215);

  // The frames stand on the page below the tabs.
  twips::Placer page(this, 360);
  page.At(frame14, 60, 540, 7185, 375);
  page.At(frame5, 60, 930, 7185, 3300);
  page.At(frame6, 60, 4230, 7185, 1215);
  twips::Widen({frame14, frame5, frame6});

  // With autoDefault off, Enter in a text box cannot press these buttons.
  for (QPushButton* b : {interaccionacon_, cambcolor_, nuevocuerpo_, eliminar_}) b->setAutoDefault(false);
  // activated fires only on the user's choice, not on setCurrentIndex from ListBodies or AddBody,
  // so restoring a selection never chooses a body.
  connect(body_, &QComboBox::activated, this, &BodyEditor::Choose);
  connect(combo1_, &QComboBox::activated, this, &BodyEditor::ChooseConstant);
  // textEdited fires only for typing, not for setText in Show. The lambda copies the ValueBox, so
  // it keeps its box and slot.
  for (const ValueBox& v : values_)
    connect(v.box, &QLineEdit::textEdited, this, [this, v] { Store(v.box, v.slot); });
  connect(radio_, &QLineEdit::textEdited, this, [this] { Store(radio_, slot::Radius); });
  // ConstantSlot is read at each edit, so the value goes to whichever constant is chosen at that
  // moment.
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
  // With no entry selected, no body is shown as chosen until the user picks one.
  body_->setCurrentIndex(-1);
  UpdateEnabling();
}

std::string BodyEditor::Refusal() const {
  if (!system_.Current()) return {};
  std::vector<std::pair<const QLineEdit*, std::string>> boxes;
  for (const ValueBox& v : values_) boxes.emplace_back(v.box, v.caption);
  boxes.emplace_back(radio_, "Radio");
  // The constant's box is checked only while a constant is chosen.
  if (valorconstante_->isEnabled()) boxes.emplace_back(valorconstante_, "Valor de la constante");
  for (const auto& [box, caption] : boxes)
    if (!box->text().isEmpty() && !NumberIn(box))
      return "«" + caption + "» no es un número";
  return {};
}

void BodyEditor::Choose(int index) {
  // The list index is 0-based and ChooseBody takes index + 1, so the first entry selects body 1.
  system_.ChooseBody(index + 1);
  ShowCurrent();
}

// Shows the chosen body's values; showing stores nothing, so a value keeps
// every digit until the user edits it.
void BodyEditor::ShowCurrent() {
  if (const DatosCuerpo* record = system_.Current()) {
    for (const ValueBox& v : values_) Show(v.box, record->Valores[v.slot]);
    Show(radio_, record->Valores[slot::Radius]);
    // Without a chosen constant, the constant's box keeps its old text.
    if (combo1_->currentIndex() >= 0) Show(valorconstante_, record->Valores[ConstantSlot()]);
  }
  UpdateEnabling();
}

void BodyEditor::ChooseConstant(int index) {
  // Ignores index -1 (nothing chosen).
  if (index < 0) return;
  system_.Constanteelegida = index;
  if (const DatosCuerpo* record = system_.Current()) Show(valorconstante_, record->Valores[ConstantSlot()]);
  UpdateEnabling();
}

void BodyEditor::Show(QLineEdit* box, double value) {
  // The entry is replaced at each showing, so NumberIn always compares against the latest text
  // this box showed.
  const ShownNumber& shown = shown_[box] = ShowNumber(value);
  box->setText(QString::fromStdString(shown.text));
}

std::optional<double> BodyEditor::NumberIn(const QLineEdit* box) const {
  const auto shown = shown_.find(box);
  // A box never shown passes nullptr, so its text is parsed on its own.
  return NumberInBox(box->text().toStdString(), shown == shown_.end() ? nullptr : &shown->second);
}

void BodyEditor::Store(QLineEdit* box, int slotCode) {
  DatosCuerpo* record = system_.Current();
  if (!record) return;
  // A text that is no number leaves the record's previous value in place.
  if (const auto value = NumberIn(box)) record->Valores[slotCode] = *value;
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
  // Adding stays enabled; AddBody checks CanAddBody itself.
  nuevocuerpo_->setEnabled(true);
}

void BodyEditor::AddBody() {
  // Checked again inside the handler, since the system may change while the dialog is open.
  if (!system_.CanAddBody()) return;
  auto* dialog = new NewBodyDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    const QString name = dialog->Name();
    if (!system_.CanAddBody()) return;
    system_.AddBody(name.toStdString());
    // Adding to an empty QComboBox selects the new item. Saving and restoring the index (often -1)
    // keeps an added body from looking chosen.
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
  // ListBodies also clears the selection and disables the per-body controls.
  ListBodies();
  emit bodyDeleted();
}

void BodyEditor::ChooseColour() {
  const DatosCuerpo* record = system_.Current();
  if (!record) return;
  auto* dialog = new ColourDialog(this, record->Colorrojo, record->Colorverde, record->Colorazul);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The body is remembered so that a colour accepted after another body was chosen is dropped.
  const int chosen = system_.Cuerpoactual;
  connect(dialog, &QDialog::accepted, this, [this, dialog, chosen] {
    if (system_.Cuerpoactual != chosen || !system_.Current()) return;
    DatosCuerpo& r = *system_.Current();
    // Bar values lie in 0..255, which fits std::int16_t.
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
    // Partners are stored only if the body is still the one the dialog was opened for.
    if (system_.Cuerpoactual == chosen) system_.SetPartnersOfCurrent(dialog->Selected());
  });
  dialog->open();
}

}  // namespace velmora
