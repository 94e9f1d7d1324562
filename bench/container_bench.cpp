// The design container's lazy reading and its section decoding. Two comparisons in one
// run: the properties section read with and without a 5 MB skeleton section beside it
// (the skeleton is never read, so the two should cost the same), and a 20 MB compressed,
// enciphered section read back against deciphering and inflating the same bytes by hand.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "formats/container/ke_stream.h"
#include "platform/streams.h"

namespace {

// Section-like content: reals on a coarse grid with noisy low bits, deflating about 3:1.
std::vector<uint8_t> sectionBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i + 4 <= n; i += 4) {
    float v = float(random() % 2000) * 0.25f + (random() % 4 == 0 ? float(random() % 1000) * 1e-4f : 0.0f);
    std::memcpy(&out[i], &v, 4);
  }
  return out;
}

void store(t_streamKE& c, t_balise tag, const std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  c.EcrireSection(tag, s);
}

std::unique_ptr<TMemoryStream> container(bool withSkeleton, size_t sectionSize, t_balise tag) {
  auto flux = std::make_unique<TMemoryStream>();
  t_streamKE c(flux.get(), nullptr, "", rtDouble, true, true);
  if (withSkeleton) store(c, k_skeleton, sectionBytes(5u << 20, 1));
  store(c, tag, sectionBytes(sectionSize, 2));
  return flux;
}

void readSection(TMemoryStream& flux, t_balise tag) {
  t_streamKE c(&flux, nullptr, "", rtSingle, false, false);
  std::unique_ptr<TStream> s = c.OuvrirSection(tag);
  benchmark::DoNotOptimize(s->Size());
}

void BM_PropertiesBesideA5MBSkeleton(benchmark::State& state) {
  auto flux = container(true, 4096, k_proprietesVoile);
  for (auto _ : state) readSection(*flux, k_proprietesVoile);
}
BENCHMARK(BM_PropertiesBesideA5MBSkeleton);

void BM_PropertiesAlone(benchmark::State& state) {
  auto flux = container(false, 4096, k_proprietesVoile);
  for (auto _ : state) readSection(*flux, k_proprietesVoile);
}
BENCHMARK(BM_PropertiesAlone);

constexpr size_t kLargeSection = 20u << 20;

void BM_Read20MBSection(benchmark::State& state) {
  auto flux = container(false, kLargeSection, k_PlanDeCoupe);
  for (auto _ : state) readSection(*flux, k_PlanDeCoupe);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeSection));
}
BENCHMARK(BM_Read20MBSection)->Unit(benchmark::kMillisecond);

void BM_DecipherAndInflate20MBByHand(benchmark::State& state) {
  auto flux = container(false, kLargeSection, k_PlanDeCoupe);
  // The stored bytes: after the 11-byte header and the 9-byte block header, before the end block.
  const std::vector<uint8_t>& all = flux->Bytes();
  const std::vector<uint8_t> stored(all.begin() + 20, all.end() - 9);
  for (auto _ : state) {
    TMemoryStream s;
    s.WriteBuffer(stored.data(), int64_t(stored.size()));
    s.SetPosition(0);
    DechiffrerStream(ClesConteneur(), s);
    DecompressStreamInPlace(s);
    benchmark::DoNotOptimize(s.Size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeSection));
}
BENCHMARK(BM_DecipherAndInflate20MBByHand)->Unit(benchmark::kMillisecond);

}  // namespace
