#include "config/stream_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/streams.h"

namespace {

// zlib counts in 32-bit units; larger buffers are fed in slices.
constexpr uint64_t kSlice = std::numeric_limits<uInt>::max() / 2 + 1;

// The output grows by zero-filled steps of 1 MiB inside a larger reservation, so that
// memory the result does not need is never touched.
constexpr size_t kStep = 1u << 20;

void makeRoom(std::vector<uint8_t>& output) {
  if (output.size() == output.capacity()) output.reserve(output.capacity() * 2);
  output.resize(std::min(output.capacity(), output.size() + kStep));
}

std::string zlibMessage(const z_stream& z, int code) {
  if (z.msg) return z.msg;
  return zError(code);
}

// The whole stream as bytes: its own memory when it is a memory stream, else a copy.
const uint8_t* wholeContent(TStream& stream, std::unique_ptr<uint8_t[]>& copy, size_t& size) {
  stream.SetPosition(0);
  size = size_t(stream.Size());
  if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) return memory->Memory();
  copy.reset(new uint8_t[size ? size : 1]);
  if (size) stream.ReadBuffer(copy.get(), int64_t(size));
  return copy.get();
}

// The result becomes the stream's content; a memory stream takes the buffer itself.
void replaceContent(TStream& stream, std::vector<uint8_t>&& output, size_t size) {
  output.resize(size);
  if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
    memory->SetBytes(std::move(output));
    memory->Seek(0, soEnd);
    return;
  }
  stream.SetPosition(0);
  stream.SetSize(0);
  if (size) stream.WriteBuffer(output.data(), int64_t(size));
}

// One zlib pass (deflate or inflate) over a whole stream.
struct t_passe {
  int (*initialiser)(z_stream&);
  // The output's first reservation for an input of p_size bytes.
  size_t (*reserve)(z_stream&, size_t p_size);
  int (*coder)(z_streamp, int);
  int (*finir)(z_streamp);
  int flushFin;      // the flush once all input is given
  bool finAttendue;  // input that runs out before the stream's end is truncated
};

// Feeds the stream's content to the coder in slices and makes its output the stream's
// content. A failure ends the coder and throws E with zlib's message.
template <class E>
void recoder(TStream& stream, const t_passe& passe) {
  std::unique_ptr<uint8_t[]> copy;
  size_t size = 0;
  const uint8_t* input = wholeContent(stream, copy, size);
  if (size == 0) {
    replaceContent(stream, {}, 0);
    return;
  }

  z_stream z{};
  int code = passe.initialiser(z);
  if (code != Z_OK) throw E(zlibMessage(z, code));
  std::vector<uint8_t> output;
  output.reserve(passe.reserve(z, size));
  size_t produced = 0;
  size_t consumed = 0;
  for (;;) {
    if (z.avail_in == 0 && consumed < size) {
      size_t n = size_t(std::min<uint64_t>(size - consumed, kSlice));
      z.next_in = const_cast<Bytef*>(input + consumed);
      z.avail_in = uInt(n);
      consumed += n;
    }
    if (produced == output.size()) makeRoom(output);
    size_t room = size_t(std::min<uint64_t>(output.size() - produced, kSlice));
    z.next_out = output.data() + produced;
    z.avail_out = uInt(room);
    code = passe.coder(&z, consumed == size ? passe.flushFin : Z_NO_FLUSH);
    produced += room - z.avail_out;
    if (code == Z_STREAM_END) break;
    if (code != Z_OK && code != Z_BUF_ERROR) {
      std::string message = zlibMessage(z, code);
      passe.finir(&z);
      throw E(message);
    }
    // All input used, room left for output, and still not at the stream's end: truncated.
    if (passe.finAttendue && z.avail_in == 0 && consumed == size && z.avail_out != 0) {
      passe.finir(&z);
      throw E(zError(Z_BUF_ERROR));
    }
  }
  passe.finir(&z);
  replaceContent(stream, std::move(output), produced);
}

const t_passe kDeflation = {
    [](z_stream& z) { return deflateInit(&z, Z_DEFAULT_COMPRESSION); },
    [](z_stream& z, size_t size) {
      return size_t(deflateBound(&z, uLong(std::min<uint64_t>(size, std::numeric_limits<uLong>::max()))));
    },
    deflate, deflateEnd, Z_FINISH, false};

const t_passe kInflation = {
    [](z_stream& z) { return inflateInit(&z); },
    // Design sections deflate about 3 to 1: a first guess of 4x avoids most regrowth.
    [](z_stream&, size_t size) { return std::max<size_t>(size * 4, 65536); },
    inflate, inflateEnd, Z_NO_FLUSH, true};

}  // namespace

void CompressStreamInPlace(TStream& stream) { recoder<EZCompressionError>(stream, kDeflation); }

void DecompressStreamInPlace(TStream& stream) { recoder<EZDecompressionError>(stream, kInflation); }
