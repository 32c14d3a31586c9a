/*
 * Decides when each tick of a timed run is due. A tick's deadline is counted from a fixed start
 * and interval, so late ticks do not push back the ticks after them. TickMade moves the count
 * forward. When a tick comes far too late, TickMade starts counting again from the current time.
 * MsToNextTick turns the next deadline into a delay for the timer.
 */
#include "run/tick_schedule.h"

#include <algorithm>
#include <limits>

namespace velmora {
namespace {

class SystemSteadyClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds Now() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
};

}  // namespace

const MonotonicClock& SteadyClock() {
  static const SystemSteadyClock clock;
  return clock;
}

void TickSchedule::Start(int intervalMs, std::chrono::nanoseconds from) {
  start_ = from;
  interval_ = std::chrono::milliseconds(std::max(intervalMs, 0));
  ticksMade_ = 0;
}

std::optional<std::chrono::nanoseconds> TickSchedule::NextDeadline() const {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 2;
  // Keeps start + interval x (k+1) below half of the int64 range, so neither the multiplication
  // nor the later subtraction of Now() can overflow; an interval of zero never trips this test.
  if (interval_.count() > 0 && ticksMade_ + 1 > (kLimit - start_.count()) / interval_.count()) return std::nullopt;
  return start_ + interval_ * (ticksMade_ + 1);
}

void TickSchedule::TickMade() {
  const std::chrono::nanoseconds now = clock_.Now();
  const auto due = NextDeadline();
  // Example: with a 10 ms interval and a tick due at 1.000 s that is made at 2.500 s, the lag is
  // 1.5 s, which is more than 1 s. Counting restarts at 2.500 s, so the next tick is due at 2.510
  // s.
  if (due && now - *due > kLongestLag) {
    start_ = now;
    ticksMade_ = 0;
    return;
  }
  ++ticksMade_;
}

int TickSchedule::MsToNextTick() const {
  // A deadline past the clock's range (billions of long ticks) is never reached.
  const auto due = NextDeadline();
  if (!due) return std::numeric_limits<int>::max();
  const std::chrono::nanoseconds wait = *due - clock_.Now();
  if (wait <= std::chrono::nanoseconds(0)) return 0;
  // Rounds to the nearest millisecond: a wait of 1.4 ms gives 1 and a wait of 1.6 ms gives 2.
  return static_cast<int>(std::chrono::round<std::chrono::milliseconds>(wait).count());
}

}  // namespace velmora
