/*
 * Pins the exact bytes the stream primitives write and the errors their readers raise, for
 * fixed-width values, reals at three widths, counted and short texts, date texts and string lists,
 * and checks the comparison of date stamps. The usual case writes into a TMemoryStream, compares
 * its bytes or size, then sets the position back to 0 and reads. One position serves both
 * directions, so without that step the read would start at the end. Several cases about odd input
 * lay the bytes out by hand instead of calling the matching writer. The layouts carry no type
 * marks, so reads must follow the order of the writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writing leaves the position at the end, hence the return to 0 before the stream is handed over.
// An empty vector may have a null data(), so nothing is written for it and the stream stays empty.
TMemoryStream streamOfStreamPrimitives(const Bytes& bytes) {
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  return s;
}

// Builds the expected eight-byte count with shifts, lowest byte first, so the result doesn't
// depend on the byte order of the host. The cast to unsigned makes negative values shift as plain
// bit patterns: 6 gives 06 and seven zeros, -1 gives eight FF.
Bytes int64Bytes(int64_t v) {
  Bytes b;
  for (int i = 0; i < 8; ++i) b.push_back(uint8_t(uint64_t(v) >> (8 * i)));
  return b;
}

// Takes the first part by value, so the caller's bytes stay as they were. The length comes from
// the string object, so a tail may hold zero bytes, as the UTF-16 text further down does.
Bytes concat(Bytes a, const std::string& tail) {
  a.insert(a.end(), tail.begin(), tail.end());
  return a;
}

// The order matters: Vect3TakesTwelveTwentyFourOrThirtyBytes pairs these entries by index with its
// sizes 12, 24 and 30.
const t_ReelTypeEnum kWidths[] = {rtSingle, rtDouble, rtExtended};

// A stream that is not a memory stream, so the primitives take their general path.
class OpaqueStream : public TStream {
public:
  // Forwarding every call leaves inner as the sole holder of content and position, so a test can
  // compare its bytes with those of a plain memory stream.
  int64_t Read(void* buffer, int64_t count) override { return inner.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override { return inner.Write(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return inner.Seek(offset, origin); }
  void SetSize(int64_t size) override { inner.SetSize(size); }
  TMemoryStream inner;
};

}  // namespace

TEST(FixedWidth, IntegersAreLittleEndian) {
  TMemoryStream s;
  WriteIntegerToStream(s, 0x01020304);
  WriteInt64ToStream(s, -2);
  WriteCharToStream(s, u'\u20AC');
  WriteShortIntToStream(s, -1);
  WriteColorToStream(s, clBtnFace);
  // In write order: four bytes of the integer, eight of -2 (FE then seven FF), two of the euro
  // sign 20AC, one of -1, and four of the colour, whose value is therefore FF00000F.
  EXPECT_EQ(s.Bytes(), (Bytes{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAC, 0x20,
                              0xFF, 0x0F, 0, 0, 0xFF}));
  s.SetPosition(0);
  EXPECT_EQ(ReadIntegerFromStream(s), 0x01020304);
  EXPECT_EQ(ReadInt64FromStream(s), -2);
  EXPECT_EQ(ReadCharFromStream(s), u'\u20AC');
  EXPECT_EQ(ReadShortIntFromStream(s), -1);
  EXPECT_EQ(ReadColorFromStream(s), clBtnFace);
}

TEST(FixedWidth, BooleanIsWrittenZeroOrOneAndAnyNonZeroReadsTrue) {
  TMemoryStream s;
  WriteBooleanToStream(s, true);
  WriteBooleanToStream(s, false);
  EXPECT_EQ(s.Bytes(), (Bytes{1, 0}));
  // 7F is neither 0 nor 1, so a reader that compared with 1 would give false here.
  TMemoryStream in = streamOfStreamPrimitives(Bytes{0x7F, 0});
  EXPECT_TRUE(ReadBooleanFromStream(in));
  EXPECT_FALSE(ReadBooleanFromStream(in));
}

TEST(FixedWidth, ColoursAndDatesRoundTrip) {
  TMemoryStream s;
  WriteCoul4ByteToStream(s, {1, 2, 3, 4});
  WriteCoul4ToStream(s, {0.25f, 0.5f, 0.75f, 1.0f});
  WriteDoubleToStream(s, 0.1);
  WriteDateTimeToStream(s, 45000.5);
  WriteExtendedToStream(s, -2.5);
  // Four colour bytes, four singles, two doubles and one ten-byte real: 46 bytes.
  EXPECT_EQ(s.Size(), 4 + 16 + 8 + 8 + 10);
  s.SetPosition(0);
  EXPECT_EQ(ReadCoul4ByteFromStream(s), (t_coul4Byte{1, 2, 3, 4}));
  EXPECT_EQ(ReadCoul4FromStream(s), (t_coul4{0.25f, 0.5f, 0.75f, 1.0f}));
  // Exact equality holds because 0.1 is stored as the full eight bytes of the double; going
  // through a single would change it.
  EXPECT_EQ(ReadDoubleFromStream(s), 0.1);
  EXPECT_EQ(ReadDateTimeFromStream(s), 45000.5);
  EXPECT_EQ(ReadExtendedFromStream(s), -2.5);
}

TEST(FixedWidth, EveryReaderRaisesOnAStreamOneByteShort) {
  struct Reader {
    const char* name;
    // The exact number of bytes the reader consumes; the loop below tests with this many and with
    // one fewer.
    int64_t size;
    std::function<void(TStream&)> read;
  };
  std::vector<Reader> readers = {
      {"Byte", 1, [](TStream& s) { ReadByteFromStream(s); }},
      {"ShortInt", 1, [](TStream& s) { ReadShortIntFromStream(s); }},
      {"Boolean", 1, [](TStream& s) { ReadBooleanFromStream(s); }},
      {"Char", 2, [](TStream& s) { ReadCharFromStream(s); }},
      {"Integer", 4, [](TStream& s) { ReadIntegerFromStream(s); }},
      {"Int64", 8, [](TStream& s) { ReadInt64FromStream(s); }},
      {"Color", 4, [](TStream& s) { ReadColorFromStream(s); }},
      {"Coul4Byte", 4, [](TStream& s) { ReadCoul4ByteFromStream(s); }},
      {"Coul4", 16, [](TStream& s) { ReadCoul4FromStream(s); }},
      {"Double", 8, [](TStream& s) { ReadDoubleFromStream(s); }},
      {"DateTime", 8, [](TStream& s) { ReadDateTimeFromStream(s); }},
      {"Extended", 10, [](TStream& s) { ReadExtendedFromStream(s); }},
      {"ShortString", 256, [](TStream& s) { ReadShortStringAsStringFromStream(s); }},
  };
  // Adds six readers per width, their sizes being the component count times ReelSize: a matrix of
  // 9 reals takes 36, 72 or 90 bytes. The lambdas capture t by value because they run after this
  // loop has ended.
  for (t_ReelTypeEnum t : kWidths) {
    int64_t w = int64_t(ReelSize(t));
    readers.push_back({"Reel", w, [t](TStream& s) { ReadReelFromStream(s, t); }});
    readers.push_back({"Vect2", 2 * w, [t](TStream& s) { t_vect2 v; ReadVect2FromStream(s, t, v); }});
    readers.push_back({"Vect3", 3 * w, [t](TStream& s) { t_vect3 v; ReadVect3FromStream(s, t, v); }});
    readers.push_back({"Vect4", 4 * w, [t](TStream& s) { t_vect4 v; ReadVect4FromStream(s, t, v); }});
    readers.push_back({"Vect5", 5 * w, [t](TStream& s) { t_vect5 v; ReadVect5FromStream(s, t, v); }});
    readers.push_back({"Mat33", 9 * w, [t](TStream& s) { t_mat33 v; ReadMat33FromStream(s, t, v); }});
  }
  for (const Reader& r : readers) {
    TMemoryStream exact = streamOfStreamPrimitives(Bytes(size_t(r.size), 0));
    EXPECT_NO_THROW(r.read(exact)) << r.name << " " << r.size;
    EXPECT_EQ(exact.Position(), r.size) << r.name;
    // For the one-byte readers this is an empty stream, which covers reading at the very end.
    TMemoryStream shortStream = streamOfStreamPrimitives(Bytes(size_t(r.size - 1), 0));
    // A try block rather than EXPECT_THROW, because the message is compared too. ADD_FAILURE
    // doesn't stop the test, so the remaining readers still run.
    try {
      r.read(shortStream);
      ADD_FAILURE() << r.name << " " << r.size << " read past the end";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
  }
}

TEST(RealWidths, Vect3TakesTwelveTwentyFourOrThirtyBytes) {
  const t_vect3 v = Vect3(1.0f, -2.5f, 0.1f);
  // Three components of 4, 8 and 10 bytes.
  const int64_t sizes[] = {12, 24, 30};
  for (int i = 0; i < 3; ++i) {
    TMemoryStream s;
    WriteVect3ToStream(s, kWidths[i], v);
    EXPECT_EQ(s.Size(), sizes[i]);
    s.SetPosition(0);
    t_vect3 back{};
    ReadVect3FromStream(s, kWidths[i], back);
    EXPECT_EQ(back, v);
  }
}

TEST(RealWidths, StoredBytesOfOneReal) {
  struct Case {
    t_ReelTypeEnum width;
    float value;
    Bytes bytes;
  } cases[] = {
      {rtSingle, 1.0f, {0x00, 0x00, 0x80, 0x3F}},
      {rtDouble, -2.5f, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
      {rtExtended, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {rtExtended, -2.5f, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    WriteReelToStream(s, c.width, c.value);
    EXPECT_EQ(s.Bytes(), c.bytes) << c.value;
    s.SetPosition(0);
    EXPECT_EQ(ReadReelFromStream(s, c.width), c.value);
  }
}

TEST(RealWidths, AWidthOutsideTheThreeWritesAndReadsNothing) {
  const t_ReelTypeEnum bad = t_ReelTypeEnum(3);
  TMemoryStream s;
  WriteReelToStream(s, bad, 1.0f);
  WriteVect3ToStream(s, bad, Vect3(1, 2, 3));
  WriteMat33ToStream(s, bad, t_mat33{});
  EXPECT_EQ(s.Size(), 0);
  TMemoryStream in = streamOfStreamPrimitives(Bytes{1, 2, 3, 4});
  t_vect3 v = Vect3(7, 8, 9);
  // With an unknown width the vector argument keeps its earlier 7, 8, 9. The single-value reader
  // has no argument to leave alone, so it returns 0. Neither moves the position.
  ReadVect3FromStream(in, bad, v);
  EXPECT_EQ(v, Vect3(7, 8, 9));
  EXPECT_EQ(ReadReelFromStream(in, bad), 0.0f);
  EXPECT_EQ(in.Position(), 0);
}

TEST(RealWidths, ADoubleReadsBackAsTheNearestSingle) {
  // The second value lies just above the midpoint between 1 and the next single, so it must round
  // up. If its lowest bits were dropped first it would be an exact tie and round to 1. Then 1e39
  // exceeds the largest single and -1e-46 is too small for the smallest one.
  const double values[] = {0.1, 1.0 + 0x1p-24 + 0x1p-40, 1e39, -1e-46, M_PI};
  for (double d : values) {
    TMemoryStream s;
    WriteDoubleToStream(s, d);
    s.SetPosition(0);
    EXPECT_EQ(ReadReelFromStream(s, rtDouble), float(d)) << d;
  }
  TMemoryStream s;
  WriteDoubleToStream(s, 1.0 + 0x1p-24 + 0x1p-40);
  s.SetPosition(0);
  // Spells out the rounded-up result as a number, so this check doesn't lean on the conversion
  // float(d) used in the loop.
  EXPECT_EQ(ReadReelFromStream(s, rtDouble), 1.0f + 0x1p-23f);
}

TEST(RealWidths, VectorsAndMatricesRoundTripAtEveryWidth) {
  for (t_ReelTypeEnum t : kWidths) {
    TMemoryStream s;
    t_vect2 v2 = Vect2(1.5f, -0.0f);
    t_vect4 v4 = Vect4(1, 2, 3, std::numeric_limits<float>::denorm_min());
    t_vect5 v5 = Vect5(1, 2, 3, 4, -1e30f);
    t_mat33 m{1, 2, 3, 4, 5, 6, 7, 8, 0.3f};
    WriteVect2ToStream(s, t, v2);
    WriteVect4ToStream(s, t, v4);
    WriteVect5ToStream(s, t, v5);
    WriteMat33ToStream(s, t, m);
    // 2 + 4 + 5 + 9 = 20 reals, so 80, 160 or 200 bytes.
    EXPECT_EQ(s.Size(), int64_t(20 * ReelSize(t)));
    s.SetPosition(0);
    t_vect2 r2{};
    t_vect4 r4{};
    t_vect5 r5{};
    t_mat33 rm{};
    ReadVect2FromStream(s, t, r2);
    ReadVect4FromStream(s, t, r4);
    ReadVect5FromStream(s, t, r5);
    ReadMat33FromStream(s, t, rm);
    EXPECT_EQ(r2, v2);
    // -0.0 equals 0.0, so the comparison above can't see a lost sign.
    EXPECT_TRUE(std::signbit(r2[1]));
    EXPECT_EQ(r4, v4);
    EXPECT_EQ(r5, v5);
    EXPECT_EQ(rm, m);
  }
}

TEST(RealWidths, LongRunsRoundTripThroughAnyStream) {
  std::vector<float> values(10007);
  for (size_t i = 0; i < values.size(); ++i) values[i] = float(i) * 0.37f - 100.0f;
  for (t_ReelTypeEnum t : kWidths) {
    TMemoryStream memory;
    OpaqueStream other;
    // Both pointers are cast to TStream* because the braced list needs one common element type.
    // The same steps then run on the memory stream and on the general path.
    for (TStream* s : {static_cast<TStream*>(&memory), static_cast<TStream*>(&other)}) {
      WriteInt64ToStream(*s, 1);  // the run starts past the beginning
      WriteReelsToStream(*s, t, values.data(), values.size());
      EXPECT_EQ(s->Size(), int64_t(8 + values.size() * ReelSize(t)));
      EXPECT_EQ(s->Position(), s->Size());
      // Skips the eight-byte integer written first, back to the start of the run.
      s->SetPosition(8);
      std::vector<float> back(values.size());
      ReadReelsFromStream(*s, t, back.data(), back.size());
      EXPECT_EQ(back, values);
      EXPECT_EQ(s->Position(), s->Size());
      // One byte further on, the run is a single byte short, so the bulk reader must raise instead
      // of returning a partial run.
      s->SetPosition(9);
      EXPECT_THROW(ReadReelsFromStream(*s, t, back.data(), back.size()), EReadError);
    }
    // The two paths must agree byte for byte, or a file would depend on the kind of stream that
    // wrote it.
    EXPECT_EQ(memory.Bytes(), other.inner.Bytes());
  }
}

TEST(RealWidths, OverwritingInsideAStreamKeepsWhatFollows) {
  TMemoryStream s;
  WriteVect3ToStream(s, rtDouble, Vect3(1, 2, 3));
  WriteIntegerToStream(s, 77);
  s.SetPosition(0);
  WriteVect3ToStream(s, rtDouble, Vect3(4, 5, 6));
  // Three doubles take 24 bytes and the integer 4 more. The second write replaces the first 24 and
  // must not cut the stream there, so the integer can be read straight on.
  EXPECT_EQ(s.Position(), 24);
  EXPECT_EQ(s.Size(), 28);
  EXPECT_EQ(ReadIntegerFromStream(s), 77);
}

TEST(VersionStamp, DateComparisons) {
  // The third field is the expected answer to "is date2 strictly later than date1". Dates are day,
  // month, year, so comparing them as text fails: "13022025" sorts after "03042025" although 13
  // February comes first.
  struct Case {
    const char* date1;
    const char* date2;
    bool later;
  } cases[] = {
      {"020598", "13022025", true},    // 2 May 1998 < 13 February 2025
      {"03042025", "03042025", false},
      {"170799", "020598", false},     // 17 July 1999 > 2 May 1998
      {"13022025", "03042025", true},
      {"03042025", "13022025", false},
      {"31121999", "01012000", true},
      {"01012000", "311299", false},   // a six-character date is 19yy
      {"0304202599", "04042025", true},  // characters past the eighth are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(DatePosterieureA(c.date1, c.date2), c.later) << c.date1 << " " << c.date2;
}

TEST(VersionStamp, GateIsTrueForStampsStrictlyLaterThanTheDate) {
  // The date comes first and the stamp second; an equal stamp doesn't pass the gate, as the third
  // check shows.
  EXPECT_TRUE(VersionPosterieureA("13022025", t_chaine8("03042025")));
  EXPECT_FALSE(VersionPosterieureA("03042025", t_chaine8("13022025")));
  EXPECT_FALSE(VersionPosterieureA("03042025", t_chaine8("03042025")));
  EXPECT_TRUE(VersionPosterieureA("020598", t_chaine8("03061998")));  // old six-character gate
}

TEST(VersionStamp, ALetterInAStampRaisesConvertError) {
  // The stamp holds a capital letter O where a zero belongs. The next two checks put an x in the
  // first argument and a space in the second, so both sides must be validated.
  EXPECT_THROW(VersionPosterieureA("03042025", "03O42025"), EConvertError);
  EXPECT_THROW(DatePosterieureA("0304x025", "03042025"), EConvertError);
  EXPECT_THROW(DatePosterieureA("03042025", "0304 025"), EConvertError);
}

TEST(LongText, EmptyTextIsEightZeroBytes) {
  TMemoryStream s;
  WriteStringToStream(s, "");
  EXPECT_EQ(s.Bytes(), Bytes(8, 0));
  s.SetPosition(0);
  EXPECT_EQ(ReadStringFromStream(s), "");
}

TEST(LongText, ACountOfZeroOrLessIsEmptyAndConsumesOnlyTheCount) {
  // INT64_MIN is included because negating it overflows. The three letters after the count must
  // stay unread.
  for (int64_t count : {int64_t(0), int64_t(-1), INT64_MIN}) {
    TMemoryStream s = streamOfStreamPrimitives(concat(int64Bytes(count), "abc"));
    EXPECT_EQ(Lire_chaine_stream(s), "");
    EXPECT_EQ(s.Position(), 8);
  }
}

TEST(LongText, TextsAreWindows1252OnDisk) {
  // The count is that of the encoded bytes: é is two bytes in the source text but one on disk, so
  // the writer has to convert before it counts. Omega has no place in the code page and becomes a
  // question mark.
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"é", "\xE9"}, {"€", "\x80"}, {"Ω", "?"}, {"abc", "abc"},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    Ecrire_chaine_sur_stream(s, c.text);
    EXPECT_EQ(s.Bytes(), concat(int64Bytes(int64_t(c.bytes.size())), c.bytes)) << c.text;
  }
}

TEST(LongText, UnassignedCodePageBytesSurviveARoundTrip) {
  // Windows-1252 assigns no character to these five bytes. The decoder must still map them to
  // something the encoder can turn back, or loading and saving would alter the text.
  const std::string raw = "\x81\x8D\x8F\x90\x9D";
  TMemoryStream in = streamOfStreamPrimitives(concat(int64Bytes(5), raw));
  std::string text = ReadStringFromStream(in);
  TMemoryStream out;
  WriteStringToStream(out, text);
  EXPECT_EQ(out.Bytes(), in.Bytes());
}

TEST(LongText, ACountBeyondTheStreamRaisesBeforeAllocating) {
  // The first count is one more than the three bytes present. The huge ones must give EReadError
  // rather than an allocation failure, and adding the position 8 to INT64_MAX would overflow, so
  // the check can't be a plain signed sum.
  for (int64_t count : {int64_t(4), int64_t(1) << 62, INT64_MAX}) {
    TMemoryStream s = streamOfStreamPrimitives(concat(int64Bytes(count), "abc"));
    EXPECT_THROW(ReadStringFromStream(s), EReadError) << count;
  }
}

TEST(ShortText, AbcIsA256ByteBlock) {
  TMemoryStream s;
  WriteStringAsShortStringToStream(s, "abc");
  // One length byte, then 255 places, with zeros after the text. Reading consumes the whole block
  // whatever the length, hence position 256 below.
  Bytes expected(256, 0);
  expected[0] = 3;
  expected[1] = 'a';
  expected[2] = 'b';
  expected[3] = 'c';
  EXPECT_EQ(s.Bytes(), expected);
  s.SetPosition(0);
  EXPECT_EQ(ReadShortStringAsStringFromStream(s), "abc");
  EXPECT_EQ(s.Position(), 256);
}

TEST(ShortText, CountsCharactersNotBytes) {
  std::string text;
  for (int i = 0; i < 255; ++i) text += "é";  // 510 UTF-8 bytes, 255 characters
  TMemoryStream s;
  WriteShortStringToStream(s, text);
  EXPECT_EQ(s.Size(), 256);
  EXPECT_EQ(s.Bytes()[0], 255);
  // The last character fills the last byte of the block, so the longest text leaves no padding.
  EXPECT_EQ(s.Bytes()[255], 0xE9);
  s.SetPosition(0);
  std::string back;
  ReadShortStringFromStream(s, back);
  EXPECT_EQ(back, text);
}

TEST(ShortText, MoreThan255CharactersRaiseAndWriteNothing) {
  TMemoryStream s;
  WriteIntegerToStream(s, 7);
  std::string text(256, 'x');
  try {
    WriteStringAsShortStringToStream(s, text);
    FAIL();
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }
  // The integer's four bytes are still the whole content: the length must be checked before the
  // first byte goes out.
  EXPECT_EQ(s.Size(), 4);
  EXPECT_EQ(s.Position(), 4);
  EXPECT_NO_THROW(WriteStringAsShortStringToStream(s, std::string(255, 'x')));
}

TEST(DateText, RoundTripsTheInstantAndTheText) {
  TDateTime instant = EncodeDateTime(2024, 2, 3, 10, 20, 30, 0);
  TMemoryStream s;
  WriteDateTimeTextToStream(s, instant);
  EXPECT_EQ(s.Bytes(), concat(int64Bytes(19), "2024-02-03 10:20:30"));
  s.SetPosition(0);
  TDateTime back = ReadDateTimeTextFromStream(s);
  // Exact equality, so parsing the text must give the same double as EncodeDateTime. The
  // milliseconds are 0 because the text has no place for them.
  EXPECT_EQ(back, instant);
  EXPECT_EQ(DateTimeToText(back), "2024-02-03 10:20:30");
}

TEST(DateText, OtherShapesGiveTheFirstOfJanuary1970) {
  // These differ from the expected form in their separators or number of parts: a T or two spaces
  // in the middle, a missing time, two date parts, no seconds, a doubled hyphen. They give the
  // default date without raising.
  for (const char* text : {"2024-02-03T10:00:00", "2024-02-03", "2024-02-03  10:00:00", "",
                           "2024-02 10:00:00", "2024-02-03 10:00", "2024--02-03 10:00:00"}) {
    TMemoryStream s;
    WriteStringToStream(s, text);
    s.SetPosition(0);
    TDateTime d = ReadDateTimeTextFromStream(s);
    EXPECT_EQ(d, UnixDateDelta) << text;
    EXPECT_EQ(DateTimeToText(d), "1970-01-01 00:00:00");
  }
}

TEST(DateText, ImpossibleDatesAndNonIntegersRaiseConvertError) {
  // Here the parts are in place but a value is out of range or not a whole number. That raises, in
  // contrast to the shapes in the previous test. Hour 24 and minute 60 count as out of range.
  for (const char* text : {"2024-02-30 10:00:00", "2024-13-01 10:00:00", "2024-02-03 24:00:00",
                           "2024-02-03 10:60:00", "2024-0x-03 10:00:00", "2024-02-03 10:00:5s"}) {
    TMemoryStream s;
    WriteStringToStream(s, text);
    s.SetPosition(0);
    EXPECT_THROW(ReadDateTimeTextFromStream(s), EConvertError) << text;
  }
}

TEST(StringListInStream, CountThenCrLfText) {
  TStringList list;
  list.Add("a");
  list.Add("b");
  TMemoryStream s;
  EcrireObjetDansStream(list, s);
  // Two lines of one letter plus CR LF make the count 6; the last line gets its line end as well.
  EXPECT_EQ(s.Bytes(), concat(int64Bytes(6), "a\r\nb\r\n"));
  s.SetPosition(0);
  TStringList back;
  LireStringListDeStream(back, s);
  EXPECT_EQ(back.Lines(), list.Lines());
}

TEST(StringListInStream, EmptyListIsJustTheCount) {
  TStringList list;
  TMemoryStream s;
  EcrireObjetDansStream(list, s);
  EXPECT_EQ(s.Bytes(), int64Bytes(0));
}

TEST(StringListInStream, ByteOrderMarksAndLoneCarriageReturnsReadTheSameLines) {
  // The same two lines as UTF-8 with a mark, UTF-16 with a mark, and unmarked Windows-1252 with
  // lone CRs. The literals are split after the marks because the c, a and f that follow would be
  // taken as hex digits of the escape. The second text needs its length of 16 spelled out, since
  // it contains zero bytes.
  const std::string texts[] = {
      "\xEF\xBB\xBF" "caf\xC3\xA9\r\nb\r\n",
      std::string("\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0b\0", 16),
      "caf\xE9\rb\r",
  };
  for (const std::string& text : texts) {
    TMemoryStream s = streamOfStreamPrimitives(concat(int64Bytes(int64_t(text.size())), text));
    TStringList list;
    LireStringListDeStream(list, s);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"café", "b"}));
    EXPECT_EQ(s.Position(), s.Size());
  }
}

TEST(StringListInStream, ACountOfZeroKeepsTheLinesAlreadyThere) {
  TStringList list;
  list.Add("default");
  TMemoryStream s = streamOfStreamPrimitives(int64Bytes(0));
  LireStringListDeStream(list, s);
  // A count of 0 returns before the list is cleared, so the caller's defaults survive. Code that
  // wants an empty list must clear it first.
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), "default");
  EXPECT_EQ(s.Position(), 8);
}

TEST(StringListInStream, ACountBeyondTheStreamRaises) {
  for (int64_t count : {int64_t(10), int64_t(1) << 62}) {
    TMemoryStream s = streamOfStreamPrimitives(concat(int64Bytes(count), "a\r\n"));
    TStringList list;
    list.Add("kept");
    EXPECT_THROW(LireStringListDeStream(list, s), EReadError);
    // The count has to be checked before the list is cleared, so a failed read leaves the old line
    // in place.
    EXPECT_EQ(list.Count(), 1);
  }
}
