#include "message_windows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

MessageWindow::MessageWindow(QWidget* parent, const QString& caption, const QString& message,
                             std::function<void()> answered)
    : FixedDialog(parent) {
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  look::PaintWindow(this, look::kYellow, Qt::black);
  label_ = new QLabel(message, this);
  label_->setObjectName("Label");
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  label_->setMinimumWidth(220);
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Command1");
  aceptar_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_, 1);
  layout->addWidget(aceptar_, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(aceptar_, &QPushButton::clicked, this, [this, answered = std::move(answered)] {
    hide();
    if (answered) answered();
    close();
  });
}

MessageWindow* ShowResultado(QWidget* parent, const QString& message, std::function<void()> answered) {
  auto* window = new MessageWindow(parent, QStringLiteral("Resultado del intérptrete"), message, std::move(answered));
  window->setObjectName("Resultado");
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  return window;
}

MessageWindow* ShowError(QWidget* parent, const QString& message, bool modal, std::function<void()> answered) {
  auto* window = new MessageWindow(parent, QStringLiteral("Error"), message, std::move(answered));
  window->setObjectName("Error");
  window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  window->show();
  return window;
}

}  // namespace velmora
