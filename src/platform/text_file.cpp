/*
 * Buffers converted text and hands it to a POSIX descriptor, turning errno values into
 * EInOutError. Write fills buffer_, flush empties it, and fd_ is -1 once the file is closed, which
 * Write, Close and the destructor test first. OpenTextFileForReading stands apart and shares only
 * the error texts.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

// Bytes kept before they go to the file.
constexpr size_t kBufferSize = 4096;

[[noreturn]] void raiseInOutError(int code) { throw EInOutError(InOutErrorText(code)); }

}  // namespace

std::string InOutErrorText(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return "File access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(code);
  }
}

TTextFileWriter::TTextFileWriter(const std::string& fileName) {
  if (fileName.empty()) raiseInOutError(ENOENT);
  fd_ = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) raiseInOutError(errno);
  buffer_.reserve(kBufferSize);
}

TTextFileWriter::~TTextFileWriter() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (...) {
  }
  ::close(fd_);
}

// Converts each call's text by itself, so a UTF-8 character split over two calls comes out as
// question marks.
void TTextFileWriter::Write(std::string_view text) {
  if (fd_ < 0) raiseInOutError(EBADF);
  buffer_ += Utf8ToCp1252(text);
  if (buffer_.size() >= kBufferSize) flush();
}

void TTextFileWriter::WriteLn(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void TTextFileWriter::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    flush();
  } catch (...) {
    fd_ = -1;
    ::close(fd);
    throw;
  }
  // Reset before the result of close is checked, so the destructor can't close the same descriptor
  // number again after an error.
  fd_ = -1;
  if (::close(fd) != 0) raiseInOutError(errno);
}

void TTextFileWriter::flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      // Drops only what reached the file, so a later flush resumes at the first unwritten byte
      // instead of repeating text.
      buffer_.erase(0, done);
      raiseInOutError(code);
    }
    done += size_t(n);
  }
  buffer_.clear();
}

std::unique_ptr<TFileStream> OpenTextFileForReading(const std::string& fileName) {
  try {
    return std::make_unique<TFileStream>(fileName, fmOpenRead);
  } catch (const EFOpenError&) {
    // The stream's error carries no code: one more attempt tells why it failed.
    int code = EIO;
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      code = errno;
    } else {
      // A directory opens read-only without error, so its type is tested; a plain file that opens
      // this time leaves EIO.
      struct stat info {};
      if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) code = EISDIR;
      ::close(fd);
    }
    raiseInOutError(code);
  }
}
