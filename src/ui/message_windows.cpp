/*
 * Shows the two yellow message windows and keeps the error window single. ShowResultado makes a
 * new application-modal window on each call. ShowError reuses the one error window held by a
 * static QPointer, replacing its message and answer; if that window is on screen as a notice, the
 * failure is instead parked in a one-slot static store. ShowNotice makes the error window a notice
 * whose answer is ShowWaitingError, so the parked failure appears once the notice is accepted. It
 * also attaches a KeepOver filter that brings the notice back over each later top-level window.
 */
#include "message_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <utility>

#include "twips_layout.h"

namespace velmora {
namespace {

// Fields follow MessageDesign: the window's left, top, width and height, then the label's box,
// then the button's box, all in twips.
constexpr MessageDesign kResultado{3825, 3840, 3945, 1455, 90, 135, 3705, 645, 1530, 840, 960, 555};
constexpr MessageDesign kError{3945, 3660, 3690, 1575, 150, 360, 3315, 255, 1320, 990, 1065, 465};

// The QPointer goes null when the window deletes itself on close, and ShowError then builds a new
// one.
QPointer<MessageWindow>& ErrorWindow() {
  static QPointer<MessageWindow> window;
  return window;
}

// The mark lives on the window object, so it ends when the window is deleted.
constexpr const char* kNoticeProperty = "velmoraNotice";

bool IsNoticeOnScreen(const MessageWindow* window) {
  return window && window->isVisible() && window->property(kNoticeProperty).toBool();
}

// The failure reported while a notice was on screen: the latest.
struct WaitingError {
  QPointer<QWidget> parent;
  QString message;
  bool modal = false;
  std::function<void()> answered;
};

// The slot holds at most one failure; a later one overwrites the earlier, whose answer never runs.
std::optional<WaitingError>& Waiting() {
  static std::optional<WaitingError> waiting;
  return waiting;
}

// std::exchange empties the slot before ShowError runs. It runs as the notice's answer, after
// hide(), so the notice counts as off screen and the failure gets a new window while the old one
// closes.
void ShowWaitingError() {
  if (std::optional<WaitingError> w = std::exchange(Waiting(), std::nullopt))
    ShowError(w->parent, w->message, w->modal, std::move(w->answered));
}

// Brings the notice back over every window shown after it, as the latest
// modal window, so that it can be answered first.
class KeepOver : public QObject {
 public:
  // Parented to the notice, so it dies with it. Installed on the application, so it sees every
  // object's Show event.
  explicit KeepOver(MessageWindow* notice) : QObject(notice), notice_(notice) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Skips the notice itself and non-widgets. While a bring-back is already queued, further shows
    // are ignored, so a burst of windows leads to one bring-back.
    if (event->type() != QEvent::Show || watched == notice_ || !watched->isWidgetType() || queued_) return false;
    const auto* shown = static_cast<const QWidget*>(watched);
    const Qt::WindowType type = shown->windowType();
    if (shown->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
      queued_ = true;
      // Queued, so it runs once the new window is up.
      QMetaObject::invokeMethod(this, [this] { BringBack(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void BringBack() {
    queued_ = false;
    // A notice hidden meanwhile, for instance while its answer runs, is not shown again.
    if (!notice_->isVisible()) return;
    notice_->hide();
    notice_->show();
    notice_->raise();
    notice_->activateWindow();
  }

  MessageWindow* notice_;
  bool queued_ = false;
};

}  // namespace

MessageWindow::MessageWindow(QWidget* parent, const QString& caption, const MessageDesign& design)
    : FixedDialog(parent), design_(design) {
  setWindowTitle(caption);
  // Each window deletes itself when closed. Its size is set by LayOut, not here.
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
    // The answer is moved out before it runs, so it runs at most once even if the button is
    // clicked again.
    if (const auto answered = std::move(answered_)) answered();
    close();
  });
}

// The earlier answer is dropped without running; this is how the error window runs only the latest
// answer.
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

// Modality is set before show() so that it applies to this showing.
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
  // While a notice is on screen, the notice itself is returned unchanged, and the failure waits.
  if (IsNoticeOnScreen(window)) {
    Waiting() = WaitingError{parent, message, modal, std::move(answered)};
    return window;
  }
  // A window hidden by its own "Aceptar" while its answer runs counts as gone: a new one is made,
  // and the old one closes after.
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

MessageWindow* ShowNotice(QWidget* parent, const QString& message) {
  if (IsNoticeOnScreen(ErrorWindow())) return ErrorWindow();
  Waiting().reset();
  // The slot is cleared first, so a failure left over from an earlier notice is not shown after
  // this one.
  MessageWindow* window = ShowError(parent, message, true, ShowWaitingError);
  // A window shown once as a notice stays one until it closes.
  if (!window->property(kNoticeProperty).toBool()) new KeepOver(window);
  // Set after ShowError, which would otherwise take this very message as a failure waiting behind
  // the notice.
  window->setProperty(kNoticeProperty, true);
  return window;
}

}  // namespace velmora
