#include "message_windows.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "twips_layout.h"

namespace velmora {
namespace {

constexpr MessageDesign kResultado{3825, 3840, 3945, 1455, 90, 135, 3705, 645, 1530, 840, 960, 555};
constexpr MessageDesign kError{3945, 3660, 3690, 1575, 150, 360, 3315, 255, 1320, 990, 1065, 465};

QPointer<MessageWindow>& ErrorWindow() {
  static QPointer<MessageWindow> window;
  return window;
}

}  // namespace

MessageWindow::MessageWindow(QWidget* parent, const QString& caption, const MessageDesign& design)
    : FixedDialog(parent), design_(design) {
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  look::PaintWindow(this, look::kYellow, Qt::black);
  label_ = new QLabel(this);
  label_->setObjectName("Label");
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label_->setWordWrap(true);
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Command1");
  aceptar_->setDefault(true);
  move(twips::Px(design.left), twips::Px(design.top));
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    // A failure reported while the answer runs gets a window of its own.
    hide();
    if (const auto answered = std::move(answered_)) answered();
    close();
  });
}

void MessageWindow::Say(const QString& message, std::function<void()> answered) {
  label_->setText(message);
  answered_ = std::move(answered);
  LayOut();
}

// A message longer than the label's line pushes the button down.
void MessageWindow::LayOut() {
  const MessageDesign& d = design_;
  twips::Placer place(this);
  place.AtLowering(label_, d.labelLeft, d.labelTop, d.labelWidth, d.labelHeight);
  place.At(aceptar_, d.buttonLeft, d.buttonTop, d.buttonWidth, d.buttonHeight);
  place.Fit(d.width, d.height);
}

MessageWindow* ShowResultado(QWidget* parent, const QString& message, std::function<void()> answered) {
  auto* window = new MessageWindow(parent, QStringLiteral("Resultado del intérptrete"), kResultado);
  window->setObjectName("Resultado");
  window->Say(message, std::move(answered));
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  return window;
}

MessageWindow* ShowError(QWidget* parent, const QString& message, bool modal, std::function<void()> answered) {
  QPointer<MessageWindow>& window = ErrorWindow();
  if (!window || !window->isVisible()) {
    window = new MessageWindow(parent, QStringLiteral("Error"), kError);
    window->setObjectName("Error");
    window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  } else if (modal && !window->isModal()) {
    // A window on screen takes a new modality at its next showing.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
  }
  window->Say(message, std::move(answered));
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace velmora
