#include "display_pacer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

using std::chrono::nanoseconds;

nanoseconds SteadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

// One refresh of the screen that shows `widget`; 60 Hz where it is not known.
nanoseconds RefreshIntervalOf(const QWidget& widget) {
  const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
  const double hertz = screen ? screen->refreshRate() : 0;
  const double rate = std::isfinite(hertz) && hertz >= 1 ? hertz : 60;
  return nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

QString TextOf(const NumberCaption& caption) { return QString::fromStdString(caption.Text()); }

}  // namespace

DisplayPacer::DisplayPacer(QWidget& plot)
    : QObject(&plot), plot_(plot), clock_(SteadyNow), interval_(RefreshIntervalOf(plot)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (Due())
      Show();
    else
      ShowWhenDue();
  });
}

void DisplayPacer::SetPacing(bool on) {
  if (on == pacing_) return;
  pacing_ = on;
  if (on) {
    interval_ = RefreshIntervalOf(plot_);
    // What came before the run is being shown now.
    lastShown_ = clock_();
  } else {
    Show();
  }
}

void DisplayPacer::PlotChanged() {
  if (!pacing_) {
    plot_.update();
    return;
  }
  plotChanged_ = true;
  ShowWhenDue();
}

void DisplayPacer::SetText(QLabel* label, const QString& text) {
  if (!pacing_) {
    label->setText(text);
    return;
  }
  Hold(label, text, std::nullopt);
}

void DisplayPacer::SetText(QLabel* label, const NumberCaption& caption) {
  if (!pacing_) {
    label->setText(TextOf(caption));
    return;
  }
  Hold(label, QString(), caption);
}

// Keeps the latest text of each label until it is shown.
void DisplayPacer::Hold(QLabel* label, const QString& text, const std::optional<NumberCaption>& caption) {
  const auto same = std::find_if(texts_.begin(), texts_.end(), [label](const auto& t) { return t.label == label; });
  if (same != texts_.end())
    *same = {label, text, caption};
  else
    texts_.push_back({label, text, caption});
  ShowWhenDue();
}

void DisplayPacer::FrameDone() {
  if (pacing_ && Pending() && Due()) Show();
}

bool DisplayPacer::Due() const { return clock_() - lastShown_ >= interval_; }

void DisplayPacer::Show() {
  timer_.stop();
  if (pacing_) lastShown_ = clock_();
  for (const PendingText& t : texts_) t.label->setText(t.caption ? TextOf(*t.caption) : t.text);
  texts_.clear();
  if (plotChanged_) plot_.update();
  plotChanged_ = false;
}

// Arms the timer for the end of the current interval (in whole milliseconds,
// rounded up); a pending frame is shown by then even if the run draws no other.
void DisplayPacer::ShowWhenDue() {
  if (timer_.isActive()) return;
  const nanoseconds left = lastShown_ + interval_ - clock_();
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::clamp(left, nanoseconds(0), interval_));
  timer_.start(static_cast<int>(ms.count()));
}

}  // namespace velmora
