#pragma once
// Brings the plot and its run captions to the screen at the display's pace.
//
// A fast run draws far more frames than any screen shows. Every frame is
// still drawn into the plot's image (the retained drawing); while pacing, the
// plot widget is repainted and the captions take their latest texts at most
// once per display refresh. When not pacing every change shows at once, and
// the end of pacing (a pause, a stop, a break point, the end of a run) shows
// the present state at once.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "run/window_port.h"

class QLabel;
class QWidget;

namespace velmora {

class DisplayPacer : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;

  // `plot` is the widget that shows the image; it owns the pacer.
  explicit DisplayPacer(QWidget& plot);

  // A monotonic clock by default; tests give their own.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Pacing starts with the interval of the plot's screen, one refresh; its
  // end shows whatever is pending.
  void SetPacing(bool on);
  std::chrono::nanoseconds RefreshInterval() const { return interval_; }

  // The plot's image has changed.
  void PlotChanged();
  // `label` is to read `text`.
  void SetText(QLabel* label, const QString& text);
  // `label` is to read caption.Text(); while pacing the text is formed only
  // when it is shown, so a caption that a later one replaces costs nothing.
  void SetText(QLabel* label, const NumberCaption& caption);
  // A frame is complete: it is shown if a refresh interval has passed since
  // the last one shown.
  void FrameDone();

 private:
  // A label's latest text, or the caption that makes it.
  struct PendingText {
    QLabel* label;
    QString text;
    std::optional<NumberCaption> caption;
  };

  bool Pending() const { return plotChanged_ || !texts_.empty(); }
  void Hold(QLabel* label, const QString& text, const std::optional<NumberCaption>& caption);
  bool Due() const;
  void Show();
  void ShowWhenDue();

  QWidget& plot_;
  Clock clock_;
  std::chrono::nanoseconds interval_;
  // Set when pacing starts and at each showing while it goes on.
  std::chrono::nanoseconds lastShown_{};
  bool pacing_ = false;
  bool plotChanged_ = false;
  std::vector<PendingText> texts_;
  // Shows what is pending once its interval is over, should no frame come.
  QTimer timer_;
};

}  // namespace velmora
