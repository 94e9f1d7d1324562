/*
 * Writes the bytes to a hidden, randomly named file beside the target, gives it the target's mode,
 * syncs and closes it, then renames it into place. The target's name points at the old content
 * until the rename succeeds, and a failed write or rename removes the temporary file before
 * throwing.
 */
#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/exceptions.h"

namespace {

// The temporary file has to share the target's folder, because rename() cannot cross file systems.
// "a.txt" gives "." and "/a.txt" gives "/".
std::string folderOf(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return fileName.substr(0, slash);
}

std::string baseNameOf(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

void SaveBytesAtomically(const std::string& name, std::string_view bytes) {
  // A link is followed, so that the file it points to is the one replaced.
  std::string fileName = name;
  struct stat link {};
  if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* target = ::realpath(name.c_str(), nullptr)) {
      fileName = target;
      std::free(target);
    }
  }
  std::string folder = folderOf(fileName);
  std::random_device seed;
  std::mt19937 random(seed());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", unsigned(random()));
    temp = folder + "/." + baseNameOf(fileName) + suffix + ".tmp";
    // 0666 before the umask, as an ordinary file creation would give.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A name already taken is worth another draw; an error such as a missing folder would come
    // back on each try.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EFCreateError("Cannot create file " + name);

  // Keep the permissions of the file being replaced.
  struct stat old {};
  if (::stat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  size_t done = 0;
  bool ok = true;
  // write() may take fewer bytes than asked, so done marks where to resume. Empty input skips the
  // loop and gives an empty file.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += size_t(n);
  }
  // Synced before the rename, otherwise a crash could leave the target's name on data that never
  // reached the disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    throw EWriteError(SWriteError);
  }
  if (::rename(temp.c_str(), fileName.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw EFCreateError("Cannot create file " + name);
  }
}
