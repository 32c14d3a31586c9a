#include "vector_registers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace velmora {
namespace {

// Asked once: vzeroupper is an illegal instruction without AVX (the check
// also asks whether the system saves the wide registers).
bool HasAvx() {
  static const bool hasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return hasAvx;
}

__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorState() {
  if (HasAvx()) ZeroUpper();
}

}  // namespace velmora

#else

namespace velmora {

void ClearUpperVectorState() {}

}  // namespace velmora

#endif
