/*
 * Implements byte streams over memory and over a POSIX file descriptor, plus the helpers the base
 * class builds from the virtual Read, Write and Seek. Plain reads and writes report how much they
 * moved; ReadBuffer and WriteBuffer turn a shortfall into an exception, and the copy, load and
 * save routines go through these exact forms. Read and Write start at the current position and
 * advance it. Loading from or saving to a file opens a local TFileStream, whose destructor closes
 * the descriptor.
 */
#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/exceptions.h"

std::string ListIndexErrorText(long long index) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "List index out of bounds (%lld)", index);
  return buffer;
}

// A zero count succeeds without calling Read; a negative one raises. After a short read the
// position has already moved past the bytes obtained.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0 || (count > 0 && Read(buffer, count) != count)) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count > 0 && Write(buffer, count) != count)) throw EWriteError(SWriteError);
}

// Measures by seeking to the end and back, so a stream that keeps this version must be seekable.
int64_t TStream::Size() {
  int64_t here = Seek(0, soCurrent);
  int64_t end = Seek(0, soEnd);
  Seek(here, soBeginning);
  return end;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Checked before the first write, so a request that is too long leaves the target untouched.
  if (count < 0 || count > source.Remaining()) throw EReadError(SReadError);
  constexpr int64_t kBlock = 1048576;  // copies move at most 1 MiB at a time
  std::vector<uint8_t> block(size_t(std::min(count, kBlock)));
  int64_t left = count;
  while (left > 0) {
    // A 2.5 MiB copy moves 1 MiB, 1 MiB, then 0.5 MiB.
    int64_t n = std::min(left, kBlock);
    source.ReadBuffer(block.data(), n);
    WriteBuffer(block.data(), n);
    left -= n;
  }
  return count;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || position_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, data_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0) return 0;
  int64_t end = position_ + count;
  if (end > Size()) {
    // Reserving at least double keeps many small appends cheap: with capacity 100, an end of 101
    // reserves 200.
    if (size_t(end) > data_.capacity()) data_.reserve(std::max(size_t(end), data_.capacity() * 2));
    // Growth zero-fills any gap: size 4, position 6 and count 2 give size 8, with bytes 4 and 5
    // zero.
    data_.resize(size_t(end));
  }
  std::memcpy(data_.data() + position_, buffer, size_t(count));
  position_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = Size() + offset; break;
  }
  return position_;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) size = 0;
  data_.resize(size_t(size));
  if (position_ > size) position_ = size;
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back.
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::SetBytes(std::vector<uint8_t>&& bytes) {
  data_ = std::move(bytes);
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  int64_t n = source.Size();
  SetSize(n);
  if (n > 0) source.ReadBuffer(data_.data(), n);
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream& target) {
  if (!data_.empty()) target.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
  // Tested before the access bits, because fmCreate has both low bits clear and would otherwise
  // open as read-only. The second test also accepts share bits, as in 0xFF20.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EFCreateError("Cannot create file " + fileName);
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode & 0x3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  fd_ = ::open(fileName.c_str(), flags);
  struct stat info {};
  // A read-only open() succeeds on a folder, so folders are turned away here. The descriptor is
  // closed by hand because the destructor does not run when a constructor throws.
  if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) throw EFOpenError("Cannot open file " + fileName);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  // One read() may deliver less than asked, so this repeats until count is met. End of file and
  // errors both end the loop and show up as a short total.
  while (total < count) {
    ssize_t n = ::read(fd_, p + total, size_t(count - total));
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (total < count) {
    ssize_t n = ::write(fd_, p + total, size_t(count - total));
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(fd_, off_t(offset), whence);
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(fd_, off_t(size)) != 0) throw EWriteError(SWriteError);
  // ftruncate leaves the file offset alone; this pulls it back to the new end, as TMemoryStream
  // does.
  if (Position() > size) Seek(size, soBeginning);
}
