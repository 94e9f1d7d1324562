/*
 * Checks the stored form of a picture byte by byte: an optional 32-bit flag (0 for a bitmap, 1 for
 * JPEG), a 64-bit byte count, then the image itself. The tests write into a memory stream, compare
 * its content with the expected pieces, and read it back from the start. The picture comes either
 * from an object in memory or from a file name resolved against a folder. Whether a picture
 * service exists while a record is written decides if JPEG is possible, so the place where a test
 * creates its decoder matters.
 */
#include "production_details/picture_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details_fixture.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "support/pictures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace picture_record_test {

using detailstest::Gradient;
using detailstest::MeanColourDifference;

namespace {

// The string is built from a range, so zero bytes inside an image or a number are kept.
std::string Content(TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

// Expected images come from the same BMP writer as the record, so these tests pin down the framing
// around the image rather than the BMP format.
std::string BmpBytes(const t_Bitmap32& b) {
  TMemoryStream s;
  WriteBitmap32AsBmp(b, s);
  return Content(s);
}

// Gives the 4 bytes of a flag as the stream writer lays them out.
std::string I32(int32_t v) {
  TMemoryStream s;
  WriteIntegerToStream(s, v);
  return Content(s);
}

// Gives the 8 bytes of a count.
std::string I64(int64_t v) {
  TMemoryStream s;
  WriteInt64ToStream(s, v);
  return Content(s);
}

// flag must match the one used for writing: without it the reader would take the first 4 bytes of
// the count for the flag, or the reverse. The position check shows that the reader consumes the
// whole record, so that another record could follow it.
t_Bitmap32 ReadBack(TMemoryStream& s, bool flag) {
  s.SetPosition(0);
  t_Bitmap32 b;
  LoadBitmap32FromStream(s, b, flag);
  EXPECT_EQ(s.Position(), s.Size());
  return b;
}

}  // namespace

TEST(PictureRecord, BitmapFormIsTheBmpImageWithItsCountAndOptionalFlag) {
  const auto picture = Gradient(3, 2);
  const std::string bmp = BmpBytes(*picture);
  for (bool flag : {true, false}) {
    TMemoryStream s;
    // With p_fromObject set the picture object is the source, and the two path arguments can stay
    // empty.
    WritePictureToStream(s, picture.get(), "", "", /*p_fromObject=*/true, flag, /*p_jpeg=*/false);
    EXPECT_EQ(Content(s), (flag ? I32(0) : "") + I64(int64_t(bmp.size())) + bmp) << flag;
    EXPECT_EQ(ReadBack(s, flag), *picture) << flag;
  }
}

// JPEG is used when it is asked for, the flag is written, and an encoder is there. Taking away the
// encoder or the flag falls back to the lossless bitmap.
TEST(PictureRecord, JpegNeedsBothSwitchesAndAnEncoder) {
  const auto picture = detailstest::Smooth(16, 8);
  {
    // No picture service: the lossless form, flagged as a bitmap.
    TMemoryStream s;
    WritePictureToStream(s, picture.get(), "", "", true, true, true);
    EXPECT_EQ(Content(s).substr(0, 4), I32(0));
    EXPECT_EQ(ReadBack(s, true), *picture);
  }
  // The block above has to run before this object exists, the blocks below while it does.
  testsupport::QtPictureDecoder decoder;
  {
    TMemoryStream s;
    WritePictureToStream(s, picture.get(), "", "", true, true, true);
    const std::string bytes = Content(s);
    EXPECT_EQ(bytes.substr(0, 4), I32(1));
    // The count covers the image alone, hence the 12 bytes taken off: 4 for the flag and 8 for the
    // count.
    EXPECT_EQ(bytes.substr(4, 8), I64(int64_t(bytes.size()) - 12));
    EXPECT_EQ(bytes.substr(12, 3), "\xFF\xD8\xFF");  // a JPEG file
    const t_Bitmap32 back = ReadBack(s, true);
    // JPEG is lossy, so the colours are compared with a tolerance: a mean difference under 3 steps
    // out of 255.
    EXPECT_LT(MeanColourDifference(back, *picture), 3.0);
  }
  {
    // Without the flag the bytes must be a bitmap: no JPEG.
    TMemoryStream s;
    WritePictureToStream(s, picture.get(), "", "", true, false, true);
    EXPECT_EQ(Content(s), I64(int64_t(BmpBytes(*picture).size())) + BmpBytes(*picture));
  }
}

TEST(PictureRecord, JpegDropsAlphaAndKeepsColoursAtQualityNinety) {
  testsupport::QtPictureDecoder decoder;
  auto picture = detailstest::Smooth(24, 16);
  // Alpha is byte 3 of every pixel. The value 17 differs from the opaque 255 expected after
  // decoding, so a carried-over alpha would be noticed.
  for (size_t i = 3; i < picture->Pixels.size(); i += 4) picture->Pixels[i] = 17;
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodePictureJpeg(*picture, kPictureJpegQuality, jpeg));
  t_Bitmap32 back;
  ASSERT_TRUE(DecodePicture(jpeg.data(), jpeg.size(), back));
  EXPECT_LT(MeanColourDifference(back, *picture), 3.0);
  for (size_t i = 3; i < back.Pixels.size(); i += 4) ASSERT_EQ(back.Pixels[i], 255);
  // A lower quality gives a smaller file: the quality is handed on.
  std::vector<uint8_t> rough;
  ASSERT_TRUE(EncodePictureJpeg(*picture, 10, rough));
  EXPECT_LT(rough.size(), jpeg.size());
  std::vector<uint8_t> none;
  // A picture without pixels cannot be encoded, which the function reports by its result.
  EXPECT_FALSE(EncodePictureJpeg(t_Bitmap32{}, kPictureJpegQuality, none));
}

// A missing picture still leaves a complete record of 12 bytes, so a reader of the stream stays in
// step. The flag follows the JPEG switch even though no image bytes are written.
TEST(PictureRecord, EmptyOrMissingPicturesWriteAZeroCount) {
  for (bool jpeg : {true, false}) {
    TMemoryStream s;
    WritePictureToStream(s, nullptr, "", "", true, true, jpeg);
    EXPECT_EQ(Content(s), I32(jpeg ? 1 : 0) + I64(0)) << jpeg;
    // A count of 0 leaves the bitmap as it was.
    s.SetPosition(0);
    auto kept = Gradient(1, 1);
    LoadBitmap32FromStream(s, *kept, true);
    EXPECT_EQ(*kept, *Gradient(1, 1));
  }
  // So does a negative count, which no bytes follow.
  TMemoryStream negative;
  WriteIntegerToStream(negative, 1);
  WriteInt64ToStream(negative, -5);
  negative.SetPosition(0);
  auto kept = Gradient(1, 1);
  LoadBitmap32FromStream(negative, *kept, true);
  EXPECT_EQ(*kept, *Gradient(1, 1));
  // The reader stops after the flag and the count, 4 + 8 bytes, and does not move backwards by the
  // negative count.
  EXPECT_EQ(negative.Position(), 12);
}

TEST(PictureRecord, MissingFileShowsItsPathAndWritesAnEmptyPicture) {
  testsupport::TempFolder folder;
  testsupport::ScriptedDialogs dialogs;
  TMemoryStream s;
  // With p_fromObject off the picture is read from the file, here a relative name below the given
  // folder.
  WritePictureToStream(s, nullptr, "pictures/clew.png", folder.path().string(), false, true, false);
  ASSERT_EQ(dialogs.texts().size(), 1u);
  const std::string path = folder.path().string() + "/pictures/clew.png";
  const std::string shown = dialogs.texts()[0];
  ASSERT_EQ(shown.substr(0, 18), "File not found: \r\n");
  // The path, split into lines of 60 characters where it is longer.
  std::string joined;
  // The message breaks a long path with a line end and three blanks, 5 characters in all. Skipping
  // 4 here and 1 through the loop's own step drops the break, so the test works whatever the
  // length of the temporary folder's path. The start at 18 passes over the fixed heading.
  for (size_t i = 18; i < shown.size(); ++i) {
    if (shown.compare(i, 5, "\r\n   ") == 0) {
      i += 4;
      continue;
    }
    joined += shown[i];
  }
  EXPECT_EQ(joined, path);
  EXPECT_EQ(Content(s), I32(0) + I64(0));

  // No name: nothing to report.
  TMemoryStream none;
  // The dialog count below stays at 1, the message from the first write: an empty name means there
  // is no picture, which is not an error.
  WritePictureToStream(none, nullptr, "", folder.path().string(), false, true, false);
  EXPECT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(Content(none), I32(0) + I64(0));
}

TEST(PictureRecord, FileNamesFollowTheRelativePathRule) {
  testsupport::TempFolder folder;
  testsupport::QtPictureDecoder decoder;
  testsupport::ScriptedDialogs dialogs;
  const std::string png = testsupport::EncodePicture(testsupport::GradientPicture(3, 2), "PNG");
  const std::string absolute = folder.write("sub/clew.png", png);
  // Three spellings lead to the same file: relative to the folder, relative with a leading
  // backslash, and absolute, which must not have the folder put in front of it.
  for (const std::string& name : {std::string("sub/clew.png"), std::string("\\sub/clew.png"), absolute}) {
    TMemoryStream s;
    WritePictureToStream(s, nullptr, name, folder.path().string(), false, true, false);
    EXPECT_EQ(ReadBack(s, true), *Gradient(3, 2)) << name;
  }
  EXPECT_TRUE(dialogs.texts().empty());
}

// The record announces 100 bytes and 3 follow. The reader throws and leaves the bitmap in its
// initial state, so a caller does not get a half-filled picture.
TEST(PictureRecord, ReaderRefusesCountsTheStreamCannotHold) {
  TMemoryStream s;
  WriteIntegerToStream(s, 0);
  WriteInt64ToStream(s, 100);
  s.WriteBuffer("abc", 3);
  s.SetPosition(0);
  t_Bitmap32 b;
  EXPECT_THROW(LoadBitmap32FromStream(s, b, true), EReadError);
  EXPECT_EQ(b, t_Bitmap32{});
}

}  // namespace picture_record_test
