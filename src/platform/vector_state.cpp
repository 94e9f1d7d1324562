#include "platform/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Its own function: the instruction exists only on AVX processors.
__attribute__((target("avx"))) void vzeroupperAvx() { __builtin_ia32_vzeroupper(); }

}  // namespace

void ClearUpperVectorState() {
  // libgcc answers true only when the system also saves the AVX registers.
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) vzeroupperAvx();
}

#else

void ClearUpperVectorState() {}

#endif
