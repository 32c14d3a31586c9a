#pragma once
// `Tercera`, "Movimiento en la Tercera Dimensión": the z components of the
// general field and of the interactions.

#include "dialog_look.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class ZComponentsDialog : public look::FixedDialog {
 public:
  // The interaction box is offered for the acceleration law only; disabled,
  // it still returns the text it was given.
  ZComponentsDialog(QWidget* parent, const QString& generalZ, const QString& interactionZ, bool accelerationLaw);
  QLineEdit* Text1() const { return text1_; }
  QLineEdit* Text2() const { return text2_; }
  QPushButton* Aceptar() const { return aceptar_; }

 private:
  QLineEdit* text1_;
  QLineEdit* text2_;
  QPushButton* aceptar_;
};

}  // namespace velmora
