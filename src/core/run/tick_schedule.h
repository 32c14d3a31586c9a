#pragma once
// When the ticks of a timed run fall due: tick k at start + k x interval on a
// monotonic clock, so that neither the time a tick takes nor a late wake-up
// adds up over a run. A tick that comes late does not move the later ones;
// while the run is behind, every tick is due at once (one per timer event,
// none skipped). A tick made more than kLongestLag after its deadline (the
// process was stopped, the machine stalled) starts counting again from
// itself, so the missed ticks do not all run back to back. A resume starts
// counting again from the resume.

#include <chrono>
#include <cstdint>
#include <optional>

namespace velmora {

// A clock that never goes back; tests use one they move by hand.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::chrono::nanoseconds Now() const = 0;
};

// The system's steady clock.
const MonotonicClock& SteadyClock();

class TickSchedule {
 public:
  explicit TickSchedule(const MonotonicClock& clock) : clock_(clock) {}

  std::chrono::nanoseconds Now() const { return clock_.Now(); }
  // Counts from `from` (a reading of Now()): the first tick is due one
  // interval after it.
  void Start(int intervalMs, std::chrono::nanoseconds from);
  // How late a tick may be made before the schedule counts again from it.
  static constexpr std::chrono::seconds kLongestLag{1};

  // The tick that was due has been made; the next one is due one interval
  // after its deadline, or one interval from now when it came more than
  // kLongestLag late.
  void TickMade();
  // Whole milliseconds from now until the next tick is due (the nearest,
  // as the window's timer counts), 0 when it is due already.
  int MsToNextTick() const;

 private:
  // The deadline of the next tick; nothing when it lies past the clock's range.
  std::optional<std::chrono::nanoseconds> NextDeadline() const;

  const MonotonicClock& clock_;
  std::chrono::nanoseconds start_{0};
  std::chrono::nanoseconds interval_{0};
  std::int64_t ticksMade_ = 0;
};

}  // namespace velmora
