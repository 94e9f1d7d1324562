#pragma once
// Properties of a mounted volume, given by its mount point written with a final "/"
// ("/", "/home/"). Any other path, a drive-letter path included, names no volume.

#include <cstdint>
#include <string>

// Bits of TVolumeInfo::Flags.
enum TVolumeFlag : uint8_t {
  CasePreservedNames = 0,
  CaseSensitiveSearch = 1,
  UnicodeOnDisk = 2,
  PersistentAcls = 3,
  VolumeIsCompressed = 4,
  FileCompression = 5,
};

struct TVolumeInfo {
  std::string VolumeName;  // the label; empty when unknown
  uint32_t SerialNumber = 0;
  uint32_t MaxComponentLength = 0;
  uint8_t Flags = 0;  // bit (1 << TVolumeFlag)
  std::string FileSystemName;

  bool Has(TVolumeFlag flag) const { return (Flags >> flag) & 1; }
};

// True when the volume could be queried; on failure the record is cleared.
bool GetVolumeInfo(const std::string& rootPath, TVolumeInfo& info);
// The volume's serial number (0 after a failure).
bool GetVolumeSerialNumber(const std::string& rootPath, uint32_t& serialNumber);
