/*
 * Checks the text writer and the opener for reading, down to the bytes on disk and the exception
 * texts. The writer takes UTF-8 and stores Windows-1252 with CR LF line ends. Its failures are
 * gathered by inOutErrorOf, which runs a whole open, write and close and returns the text of the
 * EInOutError.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

std::string fileTextTextFile(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string inOutErrorOf(const std::string& path) {
  try {
    TTextFileWriter file(path);
    file.WriteLn("x");
    // Close stays inside the try, so an error raised while closing is reported as well.
    file.Close();
  } catch (const EInOutError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(TextFileWriter, WritesWindows1252LinesEndedByCrLfReplacingTheFile) {
  fs::path path = fs::path(TRIMORA_TEST_WORK_DIR) / "text_file.txt";
  { std::ofstream(path) << "an older and longer content"; }
  TTextFileWriter file(path.string());
  file.Write("Voile ");
  file.WriteLn("d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC");
  file.WriteLn("");
  file.WriteLn(std::string(5000, 'a'));
  file.Close();
  EXPECT_EQ(fileTextTextFile(path), "Voile d\xE9j\xE0 \x80\r\n\r\n" + std::string(5000, 'a') + "\r\n");
}

TEST(TextFileWriter, FailuresRaiseInOutErrorsWithTheLibraryTexts) {
  fs::path work(TRIMORA_TEST_WORK_DIR);
  EXPECT_EQ(inOutErrorOf((work / "missing-folder" / "f.txt").string()), "Invalid filename");
  EXPECT_EQ(inOutErrorOf(work.string()), "File access denied");
  EXPECT_EQ(inOutErrorOf(""), "Invalid filename");
  // /dev/full is a Linux device that opens normally and refuses writes with ENOSPC, so this covers
  // a failure after the open.
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(inOutErrorOf("/dev/full"), "Disk full");
  }

  // EIO has no wording of its own here and gives its number, which is 5 on Linux.
  const std::pair<int, const char*> texts[] = {
      {ENOENT, "Invalid filename"}, {EACCES, "File access denied"}, {EROFS, "File access denied"},
      {EMFILE, "Too many open files"}, {ENOSPC, "Disk full"}, {EIO, "I/O error 5"}};
  for (const auto& [code, text] : texts) EXPECT_EQ(InOutErrorText(code), text) << code;
}

TEST(OpenTextFileForReading, OpensAFileAndRaisesOpenFailuresAsInOutErrors) {
  fs::path work(TRIMORA_TEST_WORK_DIR);
  fs::path path = work / "text_file_read.txt";
  { std::ofstream(path) << "abc"; }
  EXPECT_EQ(OpenTextFileForReading(path.string())->Size(), 3);
  auto errorOf = [](const std::string& name) -> std::string {
    try {
      OpenTextFileForReading(name);
    } catch (const EInOutError& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(errorOf((work / "missing.txt").string()), "Invalid filename");
  EXPECT_EQ(errorOf(""), "Invalid filename");
  // On Linux a plain read-only open() of a folder succeeds, so raising this error takes more than
  // a failed open().
  EXPECT_EQ(errorOf(work.string()), "File access denied");
}
