#pragma once
// The program's two message windows: yellow, one centred message and an
// "Aceptar" button. The result window `Resultado` reports a ready system; the
// error window `Error` reports a failure.

#include <functional>

#include "dialog_look.h"

class QLabel;
class QPushButton;

namespace velmora {

class MessageWindow : public look::FixedDialog {
 public:
  // `answered` runs after "Aceptar" has closed the window.
  MessageWindow(QWidget* parent, const QString& caption, const QString& message, std::function<void()> answered);
  QLabel* Message() const { return label_; }
  QPushButton* Aceptar() const { return aceptar_; }

 private:
  QLabel* label_;
  QPushButton* aceptar_;
};

// Each window deletes itself when closed; `modal` blocks the rest of the
// program (without blocking the caller) until it is answered.
MessageWindow* ShowResultado(QWidget* parent, const QString& message, std::function<void()> answered);
MessageWindow* ShowError(QWidget* parent, const QString& message, bool modal, std::function<void()> answered);

}  // namespace velmora
