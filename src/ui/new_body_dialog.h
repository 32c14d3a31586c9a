#pragma once
// `Nuevocuerp`, "Crear nuevo cuerpo": asks the name of a new body.

#include "dialog_look.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class NewBodyDialog : public look::FixedDialog {
 public:
  explicit NewBodyDialog(QWidget* parent);
  // The name as typed: empty and repeated names are names too.
  QString Name() const;
  QLineEdit* Nom() const { return nom_; }
  QPushButton* Aceptar() const { return aceptar_; }
  QPushButton* Cancelar() const { return cancelar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* nom_;
  QPushButton* aceptar_;
  QPushButton* cancelar_;
};

}  // namespace velmora
