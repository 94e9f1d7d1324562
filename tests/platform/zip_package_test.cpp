// The zip layer's write side and its guards on entry names.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/zip_package.h"

namespace zip_package_test {

// Three kinds of entry are covered: one stored as is, one long and repetitive, and one with no
// bytes. The refused duplicate adds nothing, so the list read back still has three names.
TEST(ZipWriter, WritesEntriesInOrderAndReadsThemBack) {
  TZipWriter w;
  // The entry goes first and uncompressed so that its bytes can be looked for at a known place:
  // the name has 8 characters, so the data starts at 30 + 8 = 38 and runs for 18 bytes.
  ASSERT_TRUE(w.Add("mimetype", "application/x-test", /*p_compresser=*/false));
  ASSERT_TRUE(w.Add("dir/part.xml", std::string(10000, 'x')));
  ASSERT_TRUE(w.Add("empty", ""));
  EXPECT_FALSE(w.Add("dir/part.xml", "again")) << "a name given twice";
  std::string octets, erreur;
  ASSERT_TRUE(w.Finish(octets, erreur)) << erreur;
  // A stored first entry shows its bytes right after the 30-byte header and its name.
  EXPECT_EQ(octets.substr(38, 18), "application/x-test");

  TZipPackage z;
  ASSERT_TRUE(z.OpenBytes(octets, erreur)) << erreur;
  EXPECT_EQ(z.Names(), (std::vector<std::string>{"mimetype", "dir/part.xml", "empty"}));
  std::string lu;
  ASSERT_TRUE(z.Read("dir/part.xml", 1 << 20, lu, erreur)) << erreur;
  EXPECT_EQ(lu, std::string(10000, 'x'));
  ASSERT_TRUE(z.Read("empty", 10, lu, erreur)) << erreur;
  EXPECT_EQ(lu, "");
}

// What counts is a whole segment: "a..b" merely contains two dots and passes, while a segment that
// is exactly ".." is refused even in the middle of a name. A trailing slash is accepted, an empty
// name is not.
TEST(ZipWriter, NamesOutsideThePackageAreRefused) {
  struct Cas {
    const char* nom;
    bool sur;
  };
  const Cas cas[] = {{"xl/workbook.xml", true}, {"Configurations2/", true}, {"a..b/c", true},
                     {"../evil", false},       {"a/../../b", false},       {"/etc/passwd", false},
                     {"C:/x", false},          {"a\\b", false},            {"", false}};
  for (const Cas& c : cas) EXPECT_EQ(ZipEntryNameIsSafe(c.nom), c.sur) << c.nom;

  // An archive that names "../x" (written as "aa/x", then renamed in place) is refused whole.
  TZipWriter w;
  ASSERT_TRUE(w.Add("aa/x", "data", false));
  std::string octets, erreur;
  ASSERT_TRUE(w.Finish(octets, erreur));
  // A ZIP archive repeats the name in its directory, so the loop renames every copy. Both strings
  // have two characters, which keeps the recorded offsets and lengths valid.
  for (size_t p = octets.find("aa/x"); p != std::string::npos; p = octets.find("aa/x", p)) octets.replace(p, 2, "..");
  TZipPackage z;
  EXPECT_FALSE(z.OpenBytes(octets, erreur));
  EXPECT_NE(erreur.find("outside the package"), std::string::npos) << erreur;
}

TEST(ZipPackage, TruncatedOrForeignBytesAreNotAPackage) {
  TZipWriter w;
  ASSERT_TRUE(w.Add("a.xml", std::string(5000, 'a')));
  std::string octets, erreur;
  ASSERT_TRUE(w.Finish(octets, erreur));
  TZipPackage z;
  // Half the archive lacks the directory, which a ZIP file keeps at its end.
  EXPECT_FALSE(z.OpenBytes(octets.substr(0, octets.size() / 2), erreur));
  EXPECT_FALSE(z.OpenBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 legacy binary workbook", erreur));
  EXPECT_FALSE(z.Contains("a.xml"));
}

TEST(ZipPackage, EntriesAnnouncedLargerThanTheCapAreNotInflated) {
  TZipWriter w;
  ASSERT_TRUE(w.Add("big.xml", std::string(1000, 'b')));
  std::string octets, erreur;
  ASSERT_TRUE(w.Finish(octets, erreur));
  // 300 MiB announced in the local header (offset 22) and the directory entry (offset 24).
  const auto ecrire32 = [&octets](size_t p, uint32_t v) {
    // ZIP numbers are little-endian: 300 MiB is 0x12C00000 and is written as 00 00 C0 12.
    for (int i = 0; i < 4; ++i) octets[p + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  const uint32_t annonce = 300u * 1024 * 1024;
  ecrire32(22, annonce);
  ecrire32(octets.find("PK\x01\x02") + 24, annonce);
  TZipPackage z;
  // Opening still succeeds, because the announced size is judged when the entry is read.
  ASSERT_TRUE(z.OpenBytes(octets, erreur)) << erreur;
  std::string lu;
  EXPECT_FALSE(z.Read("big.xml", UINT64_MAX, lu, erreur)) << "the caller's limit does not lift the cap";
  EXPECT_EQ(erreur, "part too large: big.xml");
  EXPECT_TRUE(lu.empty());
}

}  // namespace zip_package_test
