/*
 * Exercises the memory and file streams, the text encoding conversions and the string list, down
 * to exact bytes and error texts. The stream tests set the position explicitly, because reads and
 * copies start from it and move it on. The string list brings decoding and line splitting
 * together: it picks an encoding from the leading bytes, then cuts the text into lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

TEST(MemoryStream, PlainReadStopsAtTheEndExactReadRaises) {
  TMemoryStream s;
  const char data[] = "abcdef";
  s.WriteBuffer(data, 6);
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(4);
  char out[8] = {};
  // From position 4 of 6 only 2 bytes remain: Read returns 2, while ReadBuffer below treats a
  // request for 3 as an error.
  EXPECT_EQ(s.Read(out, 8), 2);
  s.SetPosition(4);
  EXPECT_THROW(s.ReadBuffer(out, 3), EReadError);
  try {
    s.SetPosition(4);
    s.ReadBuffer(out, 3);
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
}

TEST(MemoryStream, CopyFromRefusesMoreThanTheSourceHolds) {
  TMemoryStream source, target;
  source.WriteBuffer("12345", 5);
  source.SetPosition(1);
  EXPECT_EQ(target.CopyFrom(source, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), 3), "234");
  // The first copy moved the source from 1 to 4, leaving 1 byte of 5, so a request for 5 must
  // raise.
  EXPECT_THROW(target.CopyFrom(source, 5), EReadError);
}

TEST(FileStream, OpenAndCreateFailuresNameTheFile) {
  EXPECT_THROW(TFileStream("no/such/dir/x.bin", fmOpenRead), EFOpenError);
  try {
    TFileStream("no/such/dir/x.bin", fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_STREQ(e.what(), "Cannot create file no/such/dir/x.bin");
  }
}

TEST(FileStream, MemoryStreamRoundTripsThroughAFile) {
  TMemoryStream out;
  out.WriteBuffer("\x00\x01\xFF", 3);
  out.SaveToFile("roundtrip.bin");
  TMemoryStream in;
  in.LoadFromFile("roundtrip.bin");
  EXPECT_EQ(in.Bytes(), out.Bytes());
  std::filesystem::remove("roundtrip.bin");
}

TEST(TextEncoding, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  // Ω has no Windows-1252 code and becomes "?", while é and € take one byte each.
  EXPECT_EQ(Utf8ToCp1252("é€Ω"), "\xE9\x80?");
  EXPECT_EQ(Utf8Length("é€a"), 3u);
  EXPECT_EQ(Utf8Left("é€a", 2), "é€");
}

TEST(TextEncoding, Utf16LeKeepsSurrogatePairs) {
  std::string text = "a\xF0\x9F\x98\x80é";  // a, U+1F600, é
  std::string bytes = Utf8ToUtf16Le(text);
  // 2 bytes for a, 4 for the surrogate pair and 2 for é make 8.
  EXPECT_EQ(bytes.size(), 8u);
  EXPECT_EQ(Utf16LeToUtf8(bytes), text);
}

TEST(StringList, TextJoinsWithCrLfAndSplitsOnAnyLineEnd) {
  TStringList list;
  list.SetText("a\r\nb\rc\nd\r\n");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_THROW(list.Strings(4), EListError);
  try {
    list.Strings(7);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (7)");
  }
}

TEST(StringList, ByteOrderMarksChooseTheEncoding) {
  // The same two lines come as Windows-1252 without a mark, as UTF-8 after EF BB BF and as
  // UTF-16LE after FF FE. The last one needs its length, 10, because it contains NUL bytes.
  const std::vector<std::string> expected{"é", "x"};
  for (const std::string& bytes : {std::string("\xE9\r\nx"), std::string("\xEF\xBB\xBF\xC3\xA9\r\nx"),
                                   std::string("\xFF\xFE\xE9\x00\r\x00\n\x00x\x00", 10)}) {
    TStringList list;
    list.SetTextFromBytes(bytes);
    EXPECT_EQ(list.Lines(), expected);
  }
}
