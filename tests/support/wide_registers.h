#pragma once
// What wide toolkit code, or a user's input through the display server, may
// leave behind on a processor with AVX: a 256-bit register that is not zero,
// so that the upper halves of the vector registers are in use.

namespace velmora::fixtures {

inline void DirtyUpperHalves() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx")) asm volatile("vcmpps $15, %%ymm7, %%ymm7, %%ymm7" ::: "xmm7");
#endif
}

}  // namespace velmora::fixtures
