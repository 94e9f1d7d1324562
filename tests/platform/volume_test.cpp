/*
 * Checks GetVolumeInfo and GetVolumeSerialNumber on the root, on /proc and on paths that name no
 * volume. A volume is named by its mount point with the final slash. Both functions must agree on
 * the serial number, and both clear their output when they return false.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/volume.h"

TEST(VolumeInfo, RootMountPointIsAVolume) {
  TVolumeInfo info;
  ASSERT_TRUE(GetVolumeInfo("/", info));
  EXPECT_FALSE(info.FileSystemName.empty());
  EXPECT_GT(info.MaxComponentLength, 0u);
  // The case flags are checked for the listed file systems only, as the root may be of another
  // kind.
  if (info.FileSystemName == "ext4" || info.FileSystemName == "xfs" || info.FileSystemName == "btrfs" ||
      info.FileSystemName == "overlay" || info.FileSystemName == "tmpfs") {
    EXPECT_TRUE(info.Has(CasePreservedNames));
    EXPECT_TRUE(info.Has(CaseSensitiveSearch));
  }
  EXPECT_FALSE(info.Has(UnicodeOnDisk));
  EXPECT_FALSE(info.Has(FileCompression));

  uint32_t serial = 1234;
  EXPECT_TRUE(GetVolumeSerialNumber("/", serial));
  EXPECT_EQ(serial, info.SerialNumber);
}

TEST(VolumeInfo, PathsThatNameNoVolumeGiveAClearedRecord) {
  std::string folder = std::string(TRIMORA_TEST_WORK_DIR) + "/not_a_mount_point";
  std::filesystem::create_directories(folder);
  // folder exists but nothing is mounted on it, so an existing folder with a final slash is not
  // enough.
  const std::string paths[] = {"C:\\", "C:", "", "/no/such/folder/", folder + "/", "relative/"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TVolumeInfo info;
    // These stale values show that a failing call really clears the record and does not just leave
    // it alone.
    info.VolumeName = "old";
    info.SerialNumber = 7;
    info.MaxComponentLength = 9;
    info.Flags = 3;
    info.FileSystemName = "old";
    EXPECT_FALSE(GetVolumeInfo(path, info));
    EXPECT_EQ(info.VolumeName, "");
    EXPECT_EQ(info.SerialNumber, 0u);
    EXPECT_EQ(info.MaxComponentLength, 0u);
    EXPECT_EQ(info.Flags, 0);
    EXPECT_EQ(info.FileSystemName, "");
    uint32_t serial = 99;
    EXPECT_FALSE(GetVolumeSerialNumber(path, serial));
    EXPECT_EQ(serial, 0u);
  }
}

TEST(VolumeInfo, MountPointWithoutItsFinalSlashIsNotARoot) {
  // /proc is mounted on every Linux system the program runs on.
  TVolumeInfo info;
  EXPECT_TRUE(GetVolumeInfo("/proc/", info));
  EXPECT_EQ(info.FileSystemName, "proc");
  EXPECT_FALSE(GetVolumeInfo("/proc", info));
}
