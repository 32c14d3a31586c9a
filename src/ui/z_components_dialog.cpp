#include "z_components_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

ZComponentsDialog::ZComponentsDialog(QWidget* parent, const QString& generalZ, const QString& interactionZ,
                                     bool accelerationLaw)
    : FixedDialog(parent) {
  setObjectName("Tercera");
  setWindowTitle(QStringLiteral("Movimiento en la Tercera Dimensión"));
  look::PaintWindow(this, look::kBlue, Qt::white);
  text1_ = new QLineEdit(generalZ, this);
  text1_->setObjectName("Text1");
  text1_->setMinimumWidth(351);
  text2_ = new QLineEdit(interactionZ, this);
  text2_->setObjectName("Text2");
  text2_->setEnabled(accelerationLaw);
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Command1");
  aceptar_->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Campo General en Z:"), this), 0, 0, Qt::AlignRight);
  layout->addWidget(text1_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Interacciones en Z:"), this), 1, 0, Qt::AlignRight);
  layout->addWidget(text2_, 1, 1);
  layout->addWidget(aceptar_, 2, 0, 1, 2, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace velmora
