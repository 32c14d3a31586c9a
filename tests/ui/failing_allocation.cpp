/*
 * Replaces the global allocation functions so a test can make one allocation fail:
 * FailNextAllocationBetween arms a size range and a skip count, every operator new asks FailsNow
 * first, and the first in-range allocation past the skipped ones throws std::bad_alloc and disarms
 * the seam, which AllocationFailed then reports.
 */
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace velmora::uitest {
namespace {

constexpr std::size_t kDisarmed = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> least{kDisarmed};
std::atomic<std::size_t> most{0};
std::atomic<int> toSkip{0};
std::atomic<bool> failed{false};

}  // namespace

void FailNextAllocationBetween(std::size_t l, std::size_t m, int skipped) {
  failed = false;
  toSkip = skipped;
  most = m;
  // Stored last because FailsNow reads least first, so the range is live only once most and toSkip
  // hold their new values.
  least = l;
}

bool AllocationFailed() { return failed; }

// The one failure: the first allocation in range disarms the seam.
bool FailsNow(std::size_t size) {
  std::size_t armed = least.load(std::memory_order_relaxed);
  if (size < armed || size > most.load(std::memory_order_relaxed)) return false;
  // fetch_sub returns the count before it drops: with skipped = 1, the first in-range allocation
  // sees 1 and passes, the second sees 0 and fails.
  if (toSkip.fetch_sub(1) > 0) return false;
  // Only the thread that swaps least to kDisarmed fails, so concurrent allocations in range give
  // one failure.
  if (!least.compare_exchange_strong(armed, kDisarmed)) return false;
  failed = true;
  return true;
}

}  // namespace velmora::uitest

void* operator new(std::size_t size) {
  if (velmora::uitest::FailsNow(size)) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
