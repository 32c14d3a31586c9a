#pragma once
// Commands that read or build from outside data (a file, the work files)
// run their work through FileWorkSucceeds: running out of memory in it is
// that command's failure, never the end of the program.

#include <new>
#include <stdexcept>
#include <type_traits>

namespace velmora {

// Runs `work`, which returns whether it succeeded or returns nothing (it then
// succeeds by running to its end). std::bad_alloc, and std::length_error for
// a size past what a container can hold, make it false; whatever the work
// allocated is given back as the stack unwinds.
template <typename Work>
bool FileWorkSucceeds(Work&& work) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
      work();
      return true;
    } else {
      return work();
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace velmora
