// Reading and writing a million 3D points through a memory stream in the vector-list
// layout (Int64 count, then the vectors) at each real width, against a plain loop over a
// byte buffer that does the same conversions, timed alternately in the same runs. The
// "ratio" counter is the plain loop's best time over the stream's best time (1 = as fast
// as the plain loop). The point-list benchmarks go through t_liste_vect3 itself, where
// "goal" is 1 when the list keeps at least half the plain loop's throughput, and through a
// subclass whose change hook does work, as the polygons' does (one call per point read).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "foundation/extended80.h"
#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"

namespace {

constexpr size_t kPoints = 1000000;

// Index i gives (0.001 i, -0.5 i, 1 / (i + 1)), so i = 1 gives (0.001, -0.5, 0.5). The + 1 keeps
// the first point from dividing by zero.
t_arrayOfVect3 samplePoints() {
  t_arrayOfVect3 points(kPoints);
  for (size_t i = 0; i < kPoints; ++i)
    points[i] = Vect3(float(i) * 0.001f, -float(i) * 0.5f, 1.0f / float(i + 1));
  return points;
}

// Built on the first call and shared afterwards. Each benchmark calls it before its timed loop, so
// the generation is never part of a measured run.
const t_arrayOfVect3& points() {
  static const t_arrayOfVect3 p = samplePoints();
  return p;
}

// The steady clock cannot jump backwards during a run. The call through std::function is paid once
// per run, by both sides alike.
double secondsOf(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain loop: the same bytes, converted straight from or into a buffer.
void plainWrite(const t_arrayOfVect3& in, t_ReelTypeEnum width, std::vector<uint8_t>& buffer) {
  // The buffer must already hold layoutBytes(width) bytes, because nothing here resizes it.
  int64_t count = int64_t(in.size());
  std::memcpy(buffer.data(), &count, 8);
  uint8_t* out = buffer.data() + 8;
  // Treats the points as one run of floats, x y z x y z, which relies on Vect3 being three packed
  // floats. The array must hold at least one point for this access.
  const float* values = in.data()->data();
  const size_t n = in.size() * 3;
  switch (width) {
    case rtSingle:
      std::memcpy(out, values, n * 4);
      break;
    case rtDouble:
      for (size_t i = 0; i < n; ++i) {
        double d = values[i];
        std::memcpy(out + 8 * i, &d, 8);
      }
      break;
    case rtExtended:
      // Ten bytes per value with no padding: value 3 starts 30 bytes after the count.
      for (size_t i = 0; i < n; ++i) EncodeExtended(values[i], out + 10 * i);
      break;
  }
}

void plainRead(const std::vector<uint8_t>& buffer, t_ReelTypeEnum width, t_arrayOfVect3& out) {
  int64_t count = 0;
  std::memcpy(&count, buffer.data(), 8);
  // Only the first run has to allocate; later ones find the size already right, and keeping the
  // best time drops that first cost.
  out.resize(size_t(count));
  const uint8_t* in = buffer.data() + 8;
  float* values = out.data()->data();
  const size_t n = size_t(count) * 3;
  switch (width) {
    case rtSingle:
      std::memcpy(values, in, n * 4);
      break;
    case rtDouble:
      for (size_t i = 0; i < n; ++i) {
        double d;
        std::memcpy(&d, in + 8 * i, 8);
        // Gives back the original float exactly, since each double was widened from one.
        values[i] = float(d);
      }
      break;
    case rtExtended:
      for (size_t i = 0; i < n; ++i) values[i] = DecodeExtendedToFloat(in + 10 * i);
      break;
  }
}

void streamWrite(const t_arrayOfVect3& in, t_ReelTypeEnum width, TMemoryStream& stream) {
  // Rewinding makes each run overwrite the same bytes; without it the stream would grow by a whole
  // layout per run.
  stream.SetPosition(0);
  WriteInt64ToStream(stream, int64_t(in.size()));
  WriteReelsToStream(stream, width, in.data()->data(), in.size() * 3);
}

void streamRead(TMemoryStream& stream, t_ReelTypeEnum width, t_arrayOfVect3& out) {
  stream.SetPosition(0);
  int64_t count = ReadInt64FromStream(stream);
  // Done before the resize, so that the count is checked before it sets the size of an allocation.
  // The last argument is the bytes per point, 30 when a real takes 10.
  CheckStreamCount(stream, count, int64_t(3 * ReelSize(width)));
  out.resize(size_t(count));
  ReadReelsFromStream(stream, width, out.data()->data(), out.size() * 3);
}

// With reals of 4, 8 and 10 bytes this gives 12,000,008, 24,000,008 and 30,000,008 bytes.
size_t layoutBytes(t_ReelTypeEnum width) { return 8 + kPoints * 3 * ReelSize(width); }

void report(benchmark::State& state, t_ReelTypeEnum width, double plainBest, double streamBest) {
  // Counts one layout per iteration, because the plain loop runs while the benchmark's own timing
  // is paused.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(layoutBytes(width)));
  // A plain best of 6 ms against a stream best of 8 ms gives 0.75.
  state.counters["ratio"] = plainBest / streamBest;
  state.counters["plain_ms"] = plainBest * 1e3;
  state.counters["stream_ms"] = streamBest * 1e3;
}

void BM_WriteVect3(benchmark::State& state) {
  const auto width = t_ReelTypeEnum(state.range(0));
  const t_arrayOfVect3& in = points();
  std::vector<uint8_t> buffer(layoutBytes(width));
  TMemoryStream stream;
  streamWrite(in, width, stream);  // the stream keeps its memory from run to run, as the buffer does
  // Larger than any real run, so the first measurement replaces it.
  double plainBest = 1e30, streamBest = 1e30;
  for (auto _ : state) {
    streamBest = std::min(streamBest, secondsOf([&] { streamWrite(in, width, stream); }));
    benchmark::DoNotOptimize(stream.Memory());
    // Keeps the plain loop out of the library's time. The ratio doesn't depend on this, as
    // secondsOf takes its own readings; alternating the two exposes both to the same machine load.
    state.PauseTiming();
    plainBest = std::min(plainBest, secondsOf([&] { plainWrite(in, width, buffer); }));
    benchmark::DoNotOptimize(buffer.data());
    state.ResumeTiming();
  }
  // Compares the count and every coordinate left by the last runs, so a fast time with a different
  // layout is reported as an error.
  if (std::memcmp(stream.Memory(), buffer.data(), buffer.size()) != 0) state.SkipWithError("bytes differ");
  report(state, width, plainBest, streamBest);
}

void BM_ReadVect3(benchmark::State& state) {
  const auto width = t_ReelTypeEnum(state.range(0));
  std::vector<uint8_t> buffer(layoutBytes(width));
  // The input comes from the plain loop, so the read is measured against bytes that the stream's
  // writer did not produce.
  plainWrite(points(), width, buffer);
  TMemoryStream stream;
  stream.WriteBuffer(buffer.data(), int64_t(buffer.size()));
  t_arrayOfVect3 out, read;
  double plainBest = 1e30, streamBest = 1e30;
  for (auto _ : state) {
    streamBest = std::min(streamBest, secondsOf([&] { streamRead(stream, width, read); }));
    benchmark::DoNotOptimize(read.data());
    state.PauseTiming();
    plainBest = std::min(plainBest, secondsOf([&] { plainRead(buffer, width, out); }));
    benchmark::DoNotOptimize(out.data());
    state.ResumeTiming();
  }
  if (read != out) state.SkipWithError("points differ");
  report(state, width, plainBest, streamBest);
}

// A point list whose hook does something, as a polygon's drops its caches.
struct HookedList : t_liste_vect3 {
  // Gives the hook a visible effect, so that its calls have some work to do.
  int64_t f_invalidations = 0;
  void invalider() override { ++f_invalidations; }
};

const t_chaine8 kVersion("01012024");

template <typename List>
void reportList(benchmark::State& state, t_ReelTypeEnum width, double plainBest, double listBest) {
  report(state, width, plainBest, listBest);
  // A ratio of 0.6 sets the goal to 1 and 0.4 sets it to 0. HookedList gets no such counter, only
  // the ratio and times.
  if constexpr (std::is_same_v<List, t_liste_vect3>) state.counters["goal"] = plainBest / listBest >= 0.5 ? 1 : 0;
}

template <typename List>
void BM_ListWriteVect3(benchmark::State& state) {
  const auto width = t_ReelTypeEnum(state.range(0));
  List list;
  list.AssignValues(points());
  std::vector<uint8_t> buffer(layoutBytes(width));
  TMemoryStream stream;
  // An untimed first write, so that the stream has its memory before the measured ones.
  list.WriteToStream(stream, width, kVersion);
  double plainBest = 1e30, listBest = 1e30;
  for (auto _ : state) {
    listBest = std::min(listBest, secondsOf([&] {
                          stream.SetPosition(0);
                          list.WriteToStream(stream, width, kVersion);
                        }));
    benchmark::DoNotOptimize(stream.Memory());
    state.PauseTiming();
    plainBest = std::min(plainBest, secondsOf([&] { plainWrite(points(), width, buffer); }));
    benchmark::DoNotOptimize(buffer.data());
    state.ResumeTiming();
  }
  // Holds the list to the same bytes as the plain loop: count first, then the vectors, with
  // nothing in front.
  if (std::memcmp(stream.Memory(), buffer.data(), buffer.size()) != 0) state.SkipWithError("bytes differ");
  reportList<List>(state, width, plainBest, listBest);
}

template <typename List>
void BM_ListReadVect3(benchmark::State& state) {
  const auto width = t_ReelTypeEnum(state.range(0));
  std::vector<uint8_t> buffer(layoutBytes(width));
  plainWrite(points(), width, buffer);
  TMemoryStream stream;
  stream.WriteBuffer(buffer.data(), int64_t(buffer.size()));
  t_arrayOfVect3 out;
  List list;
  double plainBest = 1e30, listBest = 1e30;
  for (auto _ : state) {
    listBest = std::min(listBest, secondsOf([&] {
                          stream.SetPosition(0);
                          list.ReadFromStream(stream, width, kVersion);
                        }));
    benchmark::DoNotOptimize(list.Items().data());
    state.PauseTiming();
    plainBest = std::min(plainBest, secondsOf([&] { plainRead(buffer, width, out); }));
    benchmark::DoNotOptimize(out.data());
    state.ResumeTiming();
  }
  // Both sides decoded the same buffer, so the points must match exactly.
  if (list.Items() != out) state.SkipWithError("points differ");
  reportList<List>(state, width, plainBest, listBest);
}

// The enum value travels as the benchmark's integer argument and is cast back from state.range(0),
// giving one run per width.
void widths(benchmark::internal::Benchmark* b) {
  b->ArgName("width")->Arg(rtSingle)->Arg(rtDouble)->Arg(rtExtended)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_WriteVect3)->Apply(widths);
BENCHMARK(BM_ReadVect3)->Apply(widths);
BENCHMARK_TEMPLATE(BM_ListWriteVect3, t_liste_vect3)->Apply(widths);
BENCHMARK_TEMPLATE(BM_ListReadVect3, t_liste_vect3)->Apply(widths);
BENCHMARK_TEMPLATE(BM_ListWriteVect3, HookedList)->Apply(widths);
BENCHMARK_TEMPLATE(BM_ListReadVect3, HookedList)->Apply(widths);
