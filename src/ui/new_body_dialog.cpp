/*
 * Builds the "Crear nuevo cuerpo" dialog: a name box prefilled with "Cuerpo" and restricted by
 * StorableTextValidator, with Aceptar as the default button and Cancelar beside it, all placed in
 * twips. Aceptar accepts and Cancelar rejects; the caller then reads Name(). A filter empties the
 * box on each mouse press.
 */
#include "new_body_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "storable_text_validator.h"
#include "twips_layout.h"

namespace velmora {

NewBodyDialog::NewBodyDialog(QWidget* parent) : FixedDialog(parent) {
  setObjectName("Nuevocuerp");
  setWindowTitle(QStringLiteral("Crear nuevo cuerpo"));
  look::PaintWindow(this, look::kNavy, Qt::white);
  auto* label = new QLabel(QStringLiteral("Nombre del cuerpo:"), this);
  nom_ = new QLineEdit(QStringLiteral("Cuerpo"), this);
  nom_->setObjectName("Nom");
  // The validator is parented to the box and deleted with it.
  nom_->setValidator(new StorableTextValidator(nom_));
  // Every click in the box empties it.
  nom_->installEventFilter(this);
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Aceptar");
  aceptar_->setDefault(true);
  cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  cancelar_->setObjectName("Command1");
  // Without auto-default, Enter triggers Aceptar even while Cancelar has focus.
  cancelar_->setAutoDefault(false);

  twips::Placer place(this);
  place.At(label, 270, 225, 1500, 240);
  place.Next(nom_, 1890, 180, 1545, 330);
  place.At(aceptar_, 540, 810, 1095, 465);
  place.Next(cancelar_, 2070, 810, 1095, 465);
  place.Fit(3780, 1455);
  // A top-level dialog, so this is a fixed screen position, not one relative to the parent.
  move(twips::Px(3915), twips::Px(3525));
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar_, &QPushButton::clicked, this, [this] { done(Rejected); });
}

QString NewBodyDialog::Name() const { return nom_->text(); }

bool NewBodyDialog::eventFilter(QObject* watched, QEvent* event) {
  // The press is not consumed here; it still goes on through FixedDialog's filter.
  if (watched == nom_ && event->type() == QEvent::MouseButtonPress) nom_->clear();
  return FixedDialog::eventFilter(watched, event);
}

}  // namespace velmora
