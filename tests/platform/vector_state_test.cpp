// Clearing the upper halves of the AVX registers: checked through the processor's own
// record of which register states are in use (XGETBV with ECX=1), where it has one.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/curseur_attente.h"
#include "platform/vector_state.h"

namespace vector_state_test {

#if defined(__x86_64__)

constexpr uint32_t kEtatAvxHaut = 1u << 2;  // XINUSE bit of the upper halves of ymm0-15

// XGETBV with ECX=1 exists when CPUID leaf 0Dh, sub-leaf 1, sets EAX bit 2.
bool LectureEtatsEnUsage() {
  if (!__builtin_cpu_supports("avx")) return false;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(0x0d), "c"(1));
  return (a & 4u) != 0;
}

uint32_t EtatsEnUsage() {
  uint32_t bas = 0, haut = 0;
  __asm__ volatile("xgetbv" : "=a"(bas), "=d"(haut) : "c"(1));
  return bas;
}

// Leaves ymm0's upper half set, as code ending without VZEROUPPER does.
__attribute__((target("avx"))) void SalirMoitieHaute() {
  __asm__ volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}

TEST(UpperVectorState, ClearingTakesTheUpperHalvesOutOfUse) {
  if (!LectureEtatsEnUsage()) GTEST_SKIP() << "no XGETBV 1 on this processor";
  SalirMoitieHaute();
  ASSERT_NE(EtatsEnUsage() & kEtatAvxHaut, 0u);
  ClearUpperVectorState();
  EXPECT_EQ(EtatsEnUsage() & kEtatAvxHaut, 0u);
}

TEST(UpperVectorState, ALongComputationStartsClear) {
  if (!LectureEtatsEnUsage()) GTEST_SKIP() << "no XGETBV 1 on this processor";
  struct Sans : BusyCursorService {
    void show() override {}
    void restore() override {}
  } service;
  BusyCursorService* precedent = setBusyCursorService(&service);
  for (const bool avecService : {true, false}) {
    if (!avecService) setBusyCursorService(nullptr);
    SalirMoitieHaute();
    const BusyCursor travail;
    EXPECT_EQ(EtatsEnUsage() & kEtatAvxHaut, 0u) << avecService;
  }
  setBusyCursorService(precedent);
}

#endif

}  // namespace vector_state_test
