// The stream codec against zlib's one-shot calls on the same buffer, and the cipher's
// throughput, on 50 MB shaped like the design streams (reals, short texts, repeats).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "config/UnitKwoCipher.h"
#include "config/stream_codec.h"
#include "platform/streams.h"

namespace {

// One buffer of plain bytes and its zlib-compressed form are built on first use and then shared by
// the benchmarks. The zlib calls run with a reused destination and with a fresh one, to set beside
// the in-place stream calls, whose input is restored outside the timing. The cipher runs on
// private copies of the plain bytes. Rates count uncompressed bytes in both directions, so packing
// and unpacking figures can be compared directly.
constexpr size_t kSize = 50u * 1024 * 1024;

// Deterministic content that deflates about 3 to 1: records of a kind byte, a short
// name, a few reals on a coarse grid with noisy low bits, and now and then a repeat
// of an earlier record.
const std::string& sample() {
  static const std::string data = [] {
    // The fixed seed gives the same bytes on each run of a build, so timings and ratio stay
    // comparable.
    std::mt19937 random(2024);
    const char* names[] = {"Panel", "Seam", "Batten", "Reef", "Luff", "Leech", "Foot", "Patch"};
    std::string out;
    // A record started just under kSize can pass it by at most 121 bytes: 2 for kind and length, 8
    // for the name, 48 for the reals and 63 for a repeat. The 256 spare bytes therefore avoid a
    // reallocation.
    out.reserve(kSize + 256);
    while (out.size() < kSize) {
      size_t start = out.size();
      out += char(random() % 12);
      std::string name = std::string(names[random() % 8]) + std::to_string(random() % 40);
      out += char(name.size());
      out += name;
      for (int i = 0; i < 6; ++i) {
        // A draw of 1001 gives 250.25, whose low mantissa bytes are zero and pack well. One value
        // in four also gets up to 0.0000999, which fills those bytes with noise.
        double value = double(random() % 2000) * 0.25 + (random() % 4 == 0 ? double(random() % 1000) * 1e-7 : 0.0);
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        out.append(bytes, 8);
      }
      // The guard keeps the source index from wrapping: with start at 4097 and the largest step
      // back, from is 97. The short distance also stays within deflate's 32 KB window, so the
      // repeat can be found.
      if (random() % 3 == 0 && start > 4096) {
        size_t from = start - 1 - random() % 4000;
        // A copy starting just before this record may ask for more than the string holds; append
        // then stops at its end.
        out.append(out, from, 24 + random() % 40);
      }
    }
    out.resize(kSize);
    return out;
  }();
  return data;
}

const std::string& compressedSample() {
  static const std::string packed = [] {
    // compressBound is the worst case for this input, so the output cannot run out of room. The
    // length goes in as capacity and comes back as the packed size.
    std::string out(compressBound(uLong(sample().size())), '\0');
    uLongf length = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(sample().data()),
              uLong(sample().size()), Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
  }();
  return packed;
}

// Emptying the stream first keeps the previous round's result from surviving behind the new bytes.
void refill(TMemoryStream& stream, const std::string& bytes) {
  stream.SetPosition(0);
  stream.SetSize(0);
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void BM_ZlibCompress2(benchmark::State& state) {
  const std::string& input = sample();
  std::string output(compressBound(uLong(input.size())), '\0');
  for (auto _ : state) {
    uLongf length = uLongf(output.size());
    compress2(reinterpret_cast<Bytef*>(output.data()), &length, reinterpret_cast<const Bytef*>(input.data()),
              uLong(input.size()), Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
  // If this is the first use of the packed sample, it is compressed here, after the timed loop.
  state.counters["ratio"] = double(input.size()) / double(compressedSample().size());
}

// The same with a destination obtained per call, as replacing a stream's content needs:
// on machines where first-touch page faults are dear, they weigh as much as deflate.
void BM_ZlibCompress2FreshBuffer(benchmark::State& state) {
  const std::string& input = sample();
  for (auto _ : state) {
    uLongf length = compressBound(uLong(input.size()));
    auto* output = static_cast<Bytef*>(std::malloc(length));
    compress2(output, &length, reinterpret_cast<const Bytef*>(input.data()), uLong(input.size()),
              Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(output);
    std::free(output);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BM_CompressStreamInPlace(benchmark::State& state) {
  TMemoryStream stream;
  for (auto _ : state) {
    state.PauseTiming();
    // The previous round left packed bytes in the stream, so the plain ones are put back with the
    // clock paused.
    refill(stream, sample());
    state.ResumeTiming();
    CompressStreamInPlace(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample().size()));
}

void BM_ZlibUncompress(benchmark::State& state) {
  const std::string& input = compressedSample();
  // The zlib format does not store the unpacked size, so the destination is sized from the known
  // sample.
  std::string output(sample().size(), '\0');
  for (auto _ : state) {
    uLongf length = uLongf(output.size());
    uncompress(reinterpret_cast<Bytef*>(output.data()), &length, reinterpret_cast<const Bytef*>(input.data()),
               uLong(input.size()));
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample().size()));
}

void BM_ZlibUncompressFreshBuffer(benchmark::State& state) {
  const std::string& input = compressedSample();
  for (auto _ : state) {
    uLongf length = uLongf(sample().size());
    auto* output = static_cast<Bytef*>(std::malloc(length));
    uncompress(output, &length, reinterpret_cast<const Bytef*>(input.data()), uLong(input.size()));
    benchmark::DoNotOptimize(output);
    std::free(output);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample().size()));
}

void BM_DecompressStreamInPlace(benchmark::State& state) {
  TMemoryStream stream;
  for (auto _ : state) {
    state.PauseTiming();
    refill(stream, compressedSample());
    state.ResumeTiming();
    DecompressStreamInPlace(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample().size()));
}

void BM_CipherEncode(benchmark::State& state) {
  // The shared sample must stay unchanged, so the cipher gets its own copy. It is not refreshed
  // between rounds: each call works on what the buffer then holds.
  std::string buffer = sample();
  T_KwoCipher cipher;
  cipher.keyXOR = "Trimora second key";
  for (auto _ : state) {
    // The 52,428,800 bytes fit the 32-bit length.
    cipher.Encode("first key", buffer.data(), uint32_t(buffer.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

void BM_CipherDecode(benchmark::State& state) {
  std::string buffer = sample();
  T_KwoCipher cipher;
  cipher.keyXOR = "Trimora second key";
  for (auto _ : state) {
    // Decoding starts from the plain sample, not from encoded data: only speed is measured and the
    // result is not checked.
    cipher.Decode("first key", buffer.data(), uint32_t(buffer.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

}  // namespace

// Wall time is used for the rates here and below, so waiting and work on other threads would count
// too.
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibCompress2FreshBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompressStreamInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibUncompressFreshBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecompressStreamInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CipherEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CipherDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
