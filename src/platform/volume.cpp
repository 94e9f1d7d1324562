/*
 * Describes a mounted file system from three sources: the mount table for type and device, statvfs
 * for the numbers, and the udev links for the label. GetVolumeInfo asks them in that order and
 * fills the record only once the first two have succeeded; a missing label is no failure.
 * GetVolumeSerialNumber is a narrower view of the same query. Nothing is cached, so a repeated
 * call reads the system afresh.
 */
#include "platform/volume.h"

#include <sys/statvfs.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Mount-table fields escape blanks, tabs, newlines and backslashes as octal "\ooo".
std::string unescapeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    auto octal = [&](size_t k) { return field[k] >= '0' && field[k] <= '7'; };
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      // Three octal digits make one byte: "\040" gives 0, 32 and 0, together 32, a blank.
      out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

struct MountEntry {
  std::string fileSystem;
  std::string source;
};

// The entry mounted last on mountPoint (the one visible there).
bool findMount(const std::string& mountPoint, MountEntry& found) {
  std::ifstream table("/proc/self/mountinfo");
  bool any = false;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (!(fields >> id >> parent >> device >> root >> point)) continue;
    if (unescapeMountField(point) != mountPoint) continue;
    // The number of optional fields before the separator varies, so type and source are found from
    // " - " rather than by position.
    size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream tail(line.substr(dash + 3));
    MountEntry entry;
    tail >> entry.fileSystem >> entry.source;
    entry.fileSystem = unescapeMountField(entry.fileSystem);
    entry.source = unescapeMountField(entry.source);
    // No early return: a later line for the same mount point overwrites this one.
    found = entry;
    any = true;
  }
  return any;
}

// udev link names escape unsafe characters as "\xHH".
std::string unescapeUdevName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit((unsigned char)name[i + 2]) &&
        std::isxdigit((unsigned char)name[i + 3])) {
      out += char(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The label of a block device, from the udev links, when there is one.
std::string labelOf(const std::string& source) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (source.empty() || source[0] != '/') return {};
  // The source may itself be a link, so both sides are compared as resolved device paths.
  fs::path device = fs::canonical(source, error);
  if (error) return {};
  // Without this directory the iterator is empty and the label stays blank.
  for (const auto& link : fs::directory_iterator("/dev/disk/by-label", error)) {
    if (fs::canonical(link.path(), error) == device && !error) return unescapeUdevName(link.path().filename().string());
  }
  return {};
}

// File systems that compare names without regard to case.
bool caseInsensitive(const std::string& fileSystem) {
  for (const char* name : {"vfat", "msdos", "fat", "exfat", "cifs", "smb3", "smbfs", "iso9660"})
    if (fileSystem == name) return true;
  // A type not listed counts as case-sensitive.
  return false;
}

}  // namespace

bool GetVolumeInfo(const std::string& rootPath, TVolumeInfo& info) {
  // Cleared first, so that the failure returns below leave an empty record.
  info = TVolumeInfo{};
  if (rootPath.empty() || rootPath[0] != '/' || rootPath.back() != '/') return false;
  // The mount table writes "/home" for "/home/", while the root stays "/".
  std::string mountPoint = rootPath.size() > 1 ? rootPath.substr(0, rootPath.size() - 1) : rootPath;
  MountEntry entry;
  if (!findMount(mountPoint, entry)) return false;
  struct statvfs stats {};
  if (::statvfs(rootPath.c_str(), &stats) != 0) return false;

  info.VolumeName = labelOf(entry.source);
  info.SerialNumber = uint32_t(stats.f_fsid & 0xFFFFFFFFu);
  info.MaxComponentLength = uint32_t(stats.f_namemax);
  info.FileSystemName = entry.fileSystem;
  if (!caseInsensitive(entry.fileSystem)) info.Flags = (1 << CasePreservedNames) | (1 << CaseSensitiveSearch);
  return true;
}

bool GetVolumeSerialNumber(const std::string& rootPath, uint32_t& serialNumber) {
  TVolumeInfo info;
  bool ok = GetVolumeInfo(rootPath, info);
  // After a failure this is the 0 of the cleared record.
  serialNumber = info.SerialNumber;
  return ok;
}
