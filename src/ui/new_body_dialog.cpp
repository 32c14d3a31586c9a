#include "new_body_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "storable_text_validator.h"

namespace velmora {

NewBodyDialog::NewBodyDialog(QWidget* parent) : FixedDialog(parent) {
  setObjectName("Nuevocuerp");
  setWindowTitle(QStringLiteral("Crear nuevo cuerpo"));
  look::PaintWindow(this, look::kNavy, Qt::white);
  auto* label = new QLabel(QStringLiteral("Nombre del cuerpo:"), this);
  nom_ = new QLineEdit(QStringLiteral("Cuerpo"), this);
  nom_->setObjectName("Nom");
  nom_->setMinimumWidth(103);
  nom_->setValidator(new StorableTextValidator(nom_));
  // Every click in the box empties it.
  nom_->installEventFilter(this);
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Aceptar");
  aceptar_->setDefault(true);
  cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  cancelar_->setObjectName("Command1");
  cancelar_->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(nom_, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(aceptar_);
  buttons->addWidget(cancelar_);
  layout->addLayout(buttons, 1, 0, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar_, &QPushButton::clicked, this, [this] { done(Rejected); });
}

QString NewBodyDialog::Name() const { return nom_->text(); }

bool NewBodyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == nom_ && event->type() == QEvent::MouseButtonPress) nom_->clear();
  return FixedDialog::eventFilter(watched, event);
}

}  // namespace velmora
