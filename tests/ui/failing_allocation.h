#pragma once
// A seam for the GUI tests: the global operator new of the test program can
// be made to fail once, as it would under a tight address-space limit.

#include <cstddef>

namespace velmora::uitest {

// The next allocation through operator new of `least` to `most` bytes, or
// the one after `skipped` such allocations, throws std::bad_alloc; the ones
// after it succeed.
void FailNextAllocationBetween(std::size_t least, std::size_t most, int skipped = 0);
// True once the armed allocation has failed; false while it is still armed.
bool AllocationFailed();

}  // namespace velmora::uitest
