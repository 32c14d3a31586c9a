/*
 * Builds the fixed-size `Tercera` dialog in twips. It has two boxes pre-filled with the given z
 * texts, and the interaction box is enabled only under the acceleration law. Its default button
 * `Aceptar` accepts the dialog, and the texts are then read through the box getters.
 */
#include "z_components_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "twips_layout.h"

namespace velmora {

ZComponentsDialog::ZComponentsDialog(QWidget* parent, const QString& generalZ, const QString& interactionZ,
                                     bool accelerationLaw)
    : FixedDialog(parent) {
  setObjectName("Tercera");
  setWindowTitle(QStringLiteral("Movimiento en la Tercera Dimensión"));
  look::PaintWindow(this, look::kBlue, Qt::white);
  text1_ = new QLineEdit(generalZ, this);
  text1_->setObjectName("Text1");
  text2_ = new QLineEdit(interactionZ, this);
  text2_->setObjectName("Text2");
  text2_->setEnabled(accelerationLaw);
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Command1");
  aceptar_->setDefault(true);

  twips::Placer place(this);
  const QRect general = place.At(new QLabel(QStringLiteral("Campo General en Z:"), this), 150, 210, 1545, 225);
  const QRect interactions = place.At(new QLabel(QStringLiteral("Interacciones en Z:"), this), 270, 660, 1425, 255);
  // Both boxes stand in one column, after the wider caption.
  place.ShiftRight(twips::ColumnShift(1740, {{general, 1695}, {interactions, 1695}}, this));
  place.At(text1_, 1740, 150, 5265, 315);
  place.At(text2_, 1740, 600, 5265, 315);
  // The shift is set back to zero, so the button keeps its own place and does not move with the
  // box column.
  place.ShiftRight(0);
  place.At(aceptar_, 3120, 1020, 1155, 435);
  // Sizes the dialog to 7305 by 1530 twips, which takes in the boxes and the button.
  place.Fit(7305, 1530);
  move(twips::Px(1980), twips::Px(2895));
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace velmora
