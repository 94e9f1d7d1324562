#pragma once
// Replaces the whole content of a stream by its zlib-deflated or zlib-inflated form.
// Both leave the position at the end of the stream; callers rewind before reading.

#include "platform/exceptions.h"

class TStream;

class EZLibError : public Exception {
public:
  using Exception::Exception;
};
class EZCompressionError : public EZLibError {
public:
  using EZLibError::EZLibError;
};
class EZDecompressionError : public EZLibError {
public:
  using EZLibError::EZLibError;
};

// The stream becomes one zlib stream (default level, window and memory level) of its
// former content; an empty stream stays empty. Raises EZCompressionError with zlib's
// message, the stream untouched.
void CompressStreamInPlace(TStream& stream);
// The stream's content, from its first byte, is one zlib stream; bytes after its end are
// ignored. An empty stream stays empty. A damaged or truncated stream raises
// EZDecompressionError with zlib's message, the stream untouched.
void DecompressStreamInPlace(TStream& stream);
