#include "config/stream_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/streams.h"

namespace {

// zlib counts in 32-bit units; larger buffers are fed in slices.
constexpr uint64_t kSlice = std::numeric_limits<uInt>::max() / 2 + 1;

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};

// A growable byte buffer that is not zero-filled on growth.
class RawBuffer {
public:
  void Reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    auto* p = static_cast<uint8_t*>(std::realloc(data_.get(), capacity));
    if (!p) throw std::bad_alloc();
    data_.release();
    data_.reset(p);
    capacity_ = capacity;
  }
  uint8_t* Data() { return data_.get(); }
  size_t Capacity() const { return capacity_; }

private:
  std::unique_ptr<uint8_t, FreeDeleter> data_;
  size_t capacity_ = 0;
};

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

void replaceContent(TStream& stream, const uint8_t* data, size_t size) {
  stream.SetPosition(0);
  stream.SetSize(0);
  if (size) stream.WriteBuffer(data, int64_t(size));
}

}  // namespace

void CompressStreamInPlace(TStream& stream) {
  std::unique_ptr<uint8_t[]> copy;
  size_t size = 0;
  const uint8_t* input = wholeContent(stream, copy, size);
  if (size == 0) {
    replaceContent(stream, nullptr, 0);
    return;
  }

  z_stream z{};
  int code = deflateInit(&z, Z_DEFAULT_COMPRESSION);
  if (code != Z_OK) throw EZCompressionError(zlibMessage(z, code));
  RawBuffer output;
  output.Reserve(size_t(deflateBound(&z, uLong(std::min<uint64_t>(size, std::numeric_limits<uLong>::max())))));
  size_t produced = 0;
  size_t consumed = 0;
  for (;;) {
    if (z.avail_in == 0 && consumed < size) {
      size_t n = size_t(std::min<uint64_t>(size - consumed, kSlice));
      z.next_in = const_cast<Bytef*>(input + consumed);
      z.avail_in = uInt(n);
      consumed += n;
    }
    if (produced == output.Capacity()) output.Reserve(output.Capacity() * 2);
    size_t room = size_t(std::min<uint64_t>(output.Capacity() - produced, kSlice));
    z.next_out = output.Data() + produced;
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
  replaceContent(stream, output.Data(), produced);
}

void DecompressStreamInPlace(TStream& stream) {
  std::unique_ptr<uint8_t[]> copy;
  size_t size = 0;
  const uint8_t* input = wholeContent(stream, copy, size);
  if (size == 0) {
    replaceContent(stream, nullptr, 0);
    return;
  }

  z_stream z{};
  int code = inflateInit(&z);
  if (code != Z_OK) throw EZDecompressionError(zlibMessage(z, code));
  RawBuffer output;
  // Settings and design sections deflate about 3 to 1; a first guess of 4x avoids most regrowth.
  output.Reserve(std::max<size_t>(size * 4, 65536));
  size_t produced = 0;
  size_t consumed = 0;
  for (;;) {
    if (z.avail_in == 0 && consumed < size) {
      size_t n = size_t(std::min<uint64_t>(size - consumed, kSlice));
      z.next_in = const_cast<Bytef*>(input + consumed);
      z.avail_in = uInt(n);
      consumed += n;
    }
    if (produced == output.Capacity()) output.Reserve(output.Capacity() * 2);
    size_t room = size_t(std::min<uint64_t>(output.Capacity() - produced, kSlice));
    z.next_out = output.Data() + produced;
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
  replaceContent(stream, output.Data(), produced);
}
