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

}  // namespace

void CompressStreamInPlace(TStream& stream) {
  std::unique_ptr<uint8_t[]> copy;
  size_t size = 0;
  const uint8_t* input = wholeContent(stream, copy, size);
  if (size == 0) {
    replaceContent(stream, {}, 0);
    return;
  }

  z_stream z{};
  int code = deflateInit(&z, Z_DEFAULT_COMPRESSION);
  if (code != Z_OK) throw EZCompressionError(zlibMessage(z, code));
  std::vector<uint8_t> output;
  output.reserve(size_t(deflateBound(&z, uLong(std::min<uint64_t>(size, std::numeric_limits<uLong>::max())))));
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
    code = deflate(&z, consumed == size ? Z_FINISH : Z_NO_FLUSH);
    produced += room - z.avail_out;
    if (code == Z_STREAM_END) break;
    if (code != Z_OK && code != Z_BUF_ERROR) {
      std::string message = zlibMessage(z, code);
      deflateEnd(&z);
      throw EZCompressionError(message);
    }
  }
  deflateEnd(&z);
  replaceContent(stream, std::move(output), produced);
}

void DecompressStreamInPlace(TStream& stream) {
  std::unique_ptr<uint8_t[]> copy;
  size_t size = 0;
  const uint8_t* input = wholeContent(stream, copy, size);
  if (size == 0) {
    replaceContent(stream, {}, 0);
    return;
  }

  z_stream z{};
  int code = inflateInit(&z);
  if (code != Z_OK) throw EZDecompressionError(zlibMessage(z, code));
  // Design sections deflate about 3 to 1: a first guess of 4x avoids most regrowth.
  std::vector<uint8_t> output;
  output.reserve(std::max<size_t>(size * 4, 65536));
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
    code = inflate(&z, Z_NO_FLUSH);
    produced += room - z.avail_out;
    if (code == Z_STREAM_END) break;
    if (code != Z_OK && code != Z_BUF_ERROR) {
      std::string message = zlibMessage(z, code);
      inflateEnd(&z);
      throw EZDecompressionError(message);
    }
    // All input used, room left for output, and still not at the stream's end: truncated.
    if (z.avail_in == 0 && consumed == size && z.avail_out != 0) {
      inflateEnd(&z);
      throw EZDecompressionError(zError(Z_BUF_ERROR));
    }
  }
  inflateEnd(&z);
  replaceContent(stream, std::move(output), produced);
}
