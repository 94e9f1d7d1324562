/*
 * Writes items, lists and whole template sets to memory streams at a chosen version stamp, then
 * compares the bytes with layouts built by hand, or reads them back and compares objects. The
 * stamp decides which fields a record holds and how texts are stored. Item and list records do not
 * carry the stamp themselves, so a test must give the reader the stamp and real width the writer
 * had, while a template set stores both in its header. Later tests feed shortened or altered
 * records and expect a read error, except where the reader settles for an empty value. Reads that
 * succeed are checked to end exactly at the end of the stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "details_fixture.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "production_details/production_details.h"
#include "support/pictures.h"

namespace production_details_stream_test {

using namespace detailstest;

namespace {

// The stamp under which the program writes. The header tests spell it out as text, so a change of
// kProductionDetailsVersion has to be followed there too.
const t_chaine8 kProgram(kProductionDetailsVersion);

// Bytes written little-endian, for layouts spelled out in the tests.
struct Bytes {
  std::string b;
  // Shifting the unsigned form gives two's complement bytes for negative values: -2 becomes FE FF
  // FF FF and 1 becomes 01 00 00 00. The low byte goes first whatever the byte order of the
  // machine.
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) b += char(uint32_t(v) >> (8 * i));
    return *this;
  }
  Bytes& i64(int64_t v) {
    for (int i = 0; i < 8; ++i) b += char(uint64_t(v) >> (8 * i));
    return *this;
  }
  Bytes& u8(uint8_t v) {
    b += char(v);
    return *this;
  }
  // Int32 count and UTF-16LE units of an ASCII text.
  Bytes& wide(const std::string& s) {
    // The count is in characters, not bytes: "Jib" gives 3 and then six bytes, ten in total. An
    // empty text is just the four zero bytes of its count. Only ASCII works here, since the high
    // byte of each unit is fixed at zero.
    i32(int32_t(s.size()));
    for (char c : s) b += std::string{c, '\0'};
    return *this;
  }
  // Takes a std::string so that embedded zeros survive. Callers must build it with an explicit
  // length, as a plain literal would stop at its first zero.
  Bytes& raw(const std::string& s) {
    b += s;
    return *this;
  }
  // Copies the bit pattern instead of converting the number, so -1.0f is stored as 00 00 80 BF.
  Bytes& single(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return i32(int32_t(u));
  }
};

std::string Content(TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

// Writing leaves the position at the end, so the rewind is needed before a reader can find
// anything.
TMemoryStream StreamOf(const std::string& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  return s;
}

// The version picks the fields and the text form, and reel the width of the reals. Neither is
// recorded in the result, so the caller must keep them for reading back.
std::string WriteItem(const Elem& e, const t_chaine8& version, t_ReelTypeEnum reel = rtSingle,
                      bool pictures = true) {
  TMemoryStream s;
  e.ESPD_ecrire_sur_stream(s, version, reel, pictures);
  return Content(s);
}

// Author number 7 and group 3 are fixed here; the tests that read the set back look for these two
// values.
std::string WriteSet(Set& set, const t_chaine8& version, t_ReelTypeEnum reel, bool pictures = true) {
  TMemoryStream s;
  set.LLSPD_ecrire_sur_stream(s, version, reel, pictures, 7, 3);
  return Content(s);
}

// Reads a whole template file; fails the test on an error text.
std::unique_ptr<Set> ReadSet(const std::string& bytes, bool sort = false) {
  auto set = std::make_unique<Set>();
  TMemoryStream s = StreamOf(bytes);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // failed read therefore still hands back the set, and the calling test goes on.
  EXPECT_EQ(set->LLSPD_lire_from_stream(s, sort), "");
  // Catches a reader that skips a field at the end or stops early without raising.
  EXPECT_EQ(s.Position(), s.Size());
  return set;
}

// Counts the lines handed to the logger while it lives.
class CountingAppender : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  // Requests to change the level are ignored, so the minimum stays at DEBUG_LEVEL for the whole
  // test.
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string&, const std::string& p_log) override { lines.push_back(p_log); }
  std::vector<std::string> lines;
};

// Ties the counting appender to a scope: the constructor adds it to the singleton logger and the
// destructor calls Free on that logger. The shared pointer lets lines() go on reading after the
// appender has been handed over.
class AttachedAppender {
public:
  AttachedAppender() : logger_(GetSingletonLogger()), appender_(std::make_shared<CountingAppender>()) {
    logger_->AddAppender(appender_);
  }
  ~AttachedAppender() { logger_->Free(); }
  const std::vector<std::string>& lines() const { return appender_->lines; }

private:
  TSingletonLogger* logger_;
  std::shared_ptr<CountingAppender> appender_;
};

}  // namespace

TEST(ProductionDetailsRecords, ItemLayoutAtTheProgramsStamp) {
  const auto e = Item(Type::Text, "Luff", "12");
  // Texts that are empty still take four bytes and the print sizes are stored as -1 when unset, so
  // the positions after the texts depend only on the text lengths. This item comes to 61 bytes: 12
  // for the title, 8 for the value and 41 for the rest.
  const std::string expected = Bytes()
                                   .wide("Luff")
                                   .i32(1)        // Text
                                   .wide("12")
                                   .wide("")      // choice list
                                   .i32(0)        // options
                                   .wide("")      // value formula
                                   .wide("")      // condition formula
                                   .u8(1)         // visible from formula
                                   .wide("")      // picture file
                                   .u8(0)         // no picture
                                   .single(-1.0f)
                                   .single(-1.0f)
                                   .wide("")      // identifier
                                   .u8(0)         // manual override
                                   .u8(0)         // title style: nothing enabled
                                   .u8(0)         // value style
                                   .b;
  EXPECT_EQ(WriteItem(*e, kProgram, rtSingle), expected);
}

TEST(ProductionDetailsRecords, EmptyListWritesItsCountThenTheChoiceLists) {
  Liste l;
  l.f_ident = "Jib";
  TMemoryStream s;
  l.LSPD_ecrire_sur_stream(s, kProgram, rtDouble, true);
  // A new list puts eight zero bytes between its name and the item count. Both counts are written
  // even when zero, because the reader has no other sign of where a section ends.
  EXPECT_EQ(Content(s), Bytes().wide("Jib").raw(std::string(8, '\0')).i32(0).i32(0).b);

  // One choice list adds its name, the shared flag, the number of choices and the choice itself,
  // followed by an empty picture file name and a zero picture flag.
  l.f_listeComboElems.ajouter(Combo("Sizes", true, {"S"}));
  TMemoryStream withChoices;
  l.LSPD_ecrire_sur_stream(withChoices, kProgram, rtDouble, true);
  EXPECT_EQ(Content(withChoices), Bytes()
                                      .wide("Jib")
                                      .raw(std::string(8, '\0'))
                                      .i32(0)
                                      .i32(1)
                                      .wide("Sizes")
                                      .u8(1)
                                      .i32(1)
                                      .wide("S")
                                      .wide("")
                                      .u8(0)
                                      .b);
}

TEST(ProductionDetailsRecords, TemplateFileHeaderLayout) {
  Set set;
  TMemoryStream s;
  // Taken before writing, since the writer sets f_lastUpdate itself. The stored time has whole
  // seconds and may fall just below this one, hence the allowance of 1.0 / 86400, one second in
  // days.
  const TDateTime before = Now();
  set.LLSPD_ecrire_sur_stream(s, kProgram, rtExtended, true, 0x0102030405060708LL, -2);
  const std::string bytes = Content(s);
  EXPECT_EQ(set.f_authorNumber, 0x0102030405060708LL);
  EXPECT_EQ(set.f_groupID, -2);
  EXPECT_GE(set.f_lastUpdate, before - 1.0 / 86400);
  // The stamp takes nine bytes with its closing zero, so the length is given explicitly. With the
  // width byte, the 64-bit author number and the 32-bit group the head is 9 + 1 + 8 + 4 = 22
  // bytes.
  const std::string head = Bytes().raw(std::string("11122025\0", 9)).u8(rtExtended).i64(0x0102030405060708LL).i32(-2).b;
  ASSERT_EQ(bytes.size(), head.size() + 8 + 19 + 4);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  // Unlike the other texts, the date has a 64-bit length and one byte per character. Its 8 + 19 =
  // 27 bytes put the list count at head + 27, and the whole empty file at 53 bytes.
  EXPECT_EQ(bytes.substr(head.size(), 8), Bytes().i64(19).b);
  EXPECT_EQ(bytes.substr(head.size() + 8, 19), DateTimeToText(set.f_lastUpdate));
  EXPECT_EQ(bytes.substr(head.size() + 27), Bytes().i32(0).b);
}

// Round trips of a two-template set at the program's stamp in each real width: through
// JPEG with the picture service, through the 32-bit bitmap without one.
TEST(ProductionDetailsRecords, TemplateSetRoundTrips) {
  for (bool jpeg : {true, false}) {
    std::unique_ptr<testsupport::QtPictureDecoder> decoder;
    // Kept alive for all three widths of the first pass, since both writing and reading happen
    // inside it. In the second pass the pointer stays null.
    if (jpeg) decoder = std::make_unique<testsupport::QtPictureDecoder>();
    for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
      SCOPED_TRACE(std::string(jpeg ? "jpeg " : "bitmap ") + std::to_string(int(reel)));
      auto original = TwoTemplates();
      const TDateTime before = Now();
      const auto back = ReadSet(WriteSet(*original, kProgram, reel));
      EXPECT_EQ(back->f_authorNumber, 7);
      EXPECT_EQ(back->f_groupID, 3);
      // Stored to the second.
      EXPECT_NEAR(back->f_lastUpdate, before, 2.0 / 86400);
      ASSERT_EQ(back->Count(), 2);
      for (int i = 0; i < 2; ++i) {
        const Liste& a = *original->get_ListeElemSailProductionDetails(i);
        const Liste& b = *back->get_ListeElemSailProductionDetails(i);
        EXPECT_TRUE(AllSimilar(a, b)) << i;
        // Pictures: the note's and the second colour's.
        const t_Bitmap32* pa = a.get_ElemSailProductionDetails(a.Count() - 1)->f_picture.get();
        const t_Bitmap32* pb = b.get_ElemSailProductionDetails(b.Count() - 1)->f_picture.get();
        ASSERT_NE(pb, nullptr);
        const t_comboElems& ca = *a.f_listeComboElems.get_comboElems(0);
        const t_comboElems& cb = *b.f_listeComboElems.get_comboElems(0);
        // Of the three choices only the middle one has a picture. The other two must come back as
        // null pointers in their own places, or pictures would shift to the wrong choice.
        ASSERT_EQ(cb.f_Pictures.size(), 3u);
        EXPECT_EQ(cb.f_Pictures[0], nullptr);
        EXPECT_EQ(cb.f_Pictures[2], nullptr);
        ASSERT_NE(cb.f_Pictures[1], nullptr);
        // JPEG loses detail, so the colours may differ by a mean of less than 3. The bitmap form
        // must give back the same pixels.
        if (jpeg) {
          EXPECT_LT(MeanColourDifference(*pa, *pb), 3.0);
          EXPECT_LT(MeanColourDifference(*ca.f_Pictures[1], *cb.f_Pictures[1]), 3.0);
        } else {
          EXPECT_EQ(*pa, *pb);
          EXPECT_EQ(*ca.f_Pictures[1], *cb.f_Pictures[1]);
        }
      }
    }
  }
}

TEST(ProductionDetailsRecords, ReaderSortsTemplatesOnlyWhenAsked) {
  auto set = TwoTemplates();
  // The bytes hold Mainsail before Genoa, so the same file shows both outcomes: file order without
  // the flag, alphabetical order with it.
  const std::string bytes = WriteSet(*set, kProgram, rtSingle);
  EXPECT_EQ(ReadSet(bytes, false)->get_ListeElemSailProductionDetails(0)->f_ident, "Mainsail");
  EXPECT_EQ(ReadSet(bytes, true)->get_ListeElemSailProductionDetails(0)->f_ident, "Genoa");
}

// Which fields of the item record a stamp carries.
enum Field : unsigned {
  // One bit per group of fields, so that a row of the table below can combine them with |.
  kOptions = 1u << 0,
  kFormulas = 1u << 1,
  kVisibleAndFile = 1u << 2,
  kPicture = 1u << 3,
  kPrintSize = 1u << 4,
  kID = 1u << 5,
  kManual = 1u << 6,
  kStyles = 1u << 7,
  // Not a field but the form of the texts: a count with UTF-16 units when set, a fixed block of
  // 256 bytes when not.
  kWideText = 1u << 8,
};

// The stamps read day, month, year, so they cannot be compared as plain strings: "31032023" is
// earlier than "04042025" although it sorts after it. The rows stand on both sides of each change,
// the last day without a field and the first day with it.
TEST(ProductionDetailsRecords, ItemFieldsFollowTheirStamps) {
  struct Case {
    const char* stamp;
    unsigned fields;
  };
  const unsigned upTo2022 = kOptions | kFormulas | kVisibleAndFile | kPicture | kPrintSize | kID;
  const Case cases[] = {
      {"07032016", 0},
      {"08032016", kOptions},
      {"03052022", kOptions},
      {"04052022", kOptions | kFormulas},
      {"10052022", kOptions | kFormulas},
      {"11052022", kOptions | kFormulas | kVisibleAndFile},
      {"22052022", kOptions | kFormulas | kVisibleAndFile},
      {"23052022", kOptions | kFormulas | kVisibleAndFile | kPicture},
      {"24052022", kOptions | kFormulas | kVisibleAndFile | kPicture | kPrintSize},
      {"22062022", kOptions | kFormulas | kVisibleAndFile | kPicture | kPrintSize},
      {"23062022", upTo2022},
      {"01112022", upTo2022},
      {"02112022", upTo2022 | kWideText},
      {"30032023", upTo2022 | kWideText},
      {"31032023", upTo2022 | kWideText | kManual},
      {"03042025", upTo2022 | kWideText | kManual},
      {"04042025", upTo2022 | kWideText | kManual | kStyles},
      {"11122025", upTo2022 | kWideText | kManual | kStyles},
  };
  // No picture service: the pictures go as 32-bit bitmaps.
  const auto full = FullTemplate("T");
  // The item gets values that differ from those of a fresh Elem, so a field that was read can be
  // told from one left at its default. For example the print width is 3.5 here and -1 by default;
  // 3.5 and 1.25 are exact in every real width, which allows comparing with EXPECT_EQ.
  Elem source = *full->get_ElemSailProductionDetails(1);
  source.f_pictureFilename = "luff.png";
  source.f_picture = Gradient(2, 2);
  source.f_picturePrintWidth = 3.5f;
  source.f_picturePrintHeight = 1.25f;
  source.SetOption_MemeLigne(true);
  source.f_titleFontStyle = BoldStyle();
  const Elem defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    const t_chaine8 stamp(c.stamp);
    const std::string bytes = WriteItem(source, stamp, rtDouble);
    // "Luff tape" has nine characters, so the wide form starts with the 32-bit count 9.
    if (c.fields & kWideText) {
      EXPECT_EQ(bytes.substr(0, 4), Bytes().i32(9).b);
    } else {
      // The short form is a length byte, nine characters and zero padding: 1 + 9 + 246 = 256. In
      // the literal below, \x09 ends at the L only because L is no hex digit; a title starting
      // with A to F would be swallowed by the escape.
      ASSERT_GE(bytes.size(), 256u);
      EXPECT_EQ(bytes.substr(0, 10), std::string("\x09Luff tape"));
      EXPECT_EQ(bytes.substr(10, 246), std::string(246, '\0'));
    }
    TMemoryStream s = StreamOf(bytes);
    // The same stamp goes to the reader. With another one it would look for fields at the wrong
    // places.
    const auto back = Elem::ESPD_LoadFromStream(s, stamp, rtDouble);
    EXPECT_EQ(s.Position(), s.Size());
    // Always there.
    EXPECT_EQ(back->f_title, source.f_title);
    EXPECT_EQ(back->f_datatype, source.f_datatype);
    EXPECT_EQ(back->f_value, source.f_value);
    EXPECT_EQ(back->f_comboRef, source.f_comboRef);
    // A field the stamp does not carry has to keep the default of a new Elem. The same choice
    // between source and defaults is made for each group below.
    const Elem& optionsFrom = (c.fields & kOptions) ? source : defaults;
    EXPECT_EQ(back->f_optionElem, optionsFrom.f_optionElem);
    const Elem& formulasFrom = (c.fields & kFormulas) ? source : defaults;
    EXPECT_EQ(back->f_valueFormula, formulasFrom.f_valueFormula);
    EXPECT_EQ(back->f_conditionFormula, formulasFrom.f_conditionFormula);
    const Elem& fileFrom = (c.fields & kVisibleAndFile) ? source : defaults;
    EXPECT_EQ(back->f_elemVisibleFromFormula, fileFrom.f_elemVisibleFromFormula);
    EXPECT_EQ(back->f_pictureFilename, fileFrom.f_pictureFilename);
    if (c.fields & kPicture) {
      ASSERT_NE(back->f_picture, nullptr);
      EXPECT_EQ(*back->f_picture, *source.f_picture);
    } else {
      EXPECT_EQ(back->f_picture, nullptr);
    }
    const Elem& sizeFrom = (c.fields & kPrintSize) ? source : defaults;
    EXPECT_EQ(back->f_picturePrintWidth, sizeFrom.f_picturePrintWidth);
    EXPECT_EQ(back->f_picturePrintHeight, sizeFrom.f_picturePrintHeight);
    EXPECT_EQ(back->f_ID, ((c.fields & kID) ? source : defaults).f_ID);
    EXPECT_EQ(back->f_ManualOverride, ((c.fields & kManual) ? source : defaults).f_ManualOverride);
    const Elem& stylesFrom = (c.fields & kStyles) ? source : defaults;
    EXPECT_EQ(back->f_titleFontStyle, stylesFrom.f_titleFontStyle);
    EXPECT_EQ(back->f_valueFontStyle, stylesFrom.f_valueFontStyle);
  }
}

// Two changes are covered: first the shared flag is added, later the picture file names and
// pictures. Before its stamp, a shared list comes back as not shared.
TEST(ProductionDetailsRecords, ChoicePicturesFollowTheirStamp) {
  struct Case {
    const char* stamp;
    bool shared;
    bool pictures;
  };
  for (const Case c : {Case{"06032016", false, false}, Case{"07032016", true, false},
                       Case{"23062022", true, false}, Case{"24062022", true, true}}) {
    SCOPED_TRACE(c.stamp);
    t_listeComboElems set;
    auto colours = Combo("Colours", true, {"Red", "Blue"});
    // Only the second choice gets a file name and a picture, so the first one tests the empty case
    // next to it.
    colours->f_PictureFilenames.SetStrings(1, "blue.png");
    colours->f_Pictures[1] = Gradient(1, 2);
    set.ajouter(std::move(colours));
    TMemoryStream s;
    set.ecrire_sur_stream(s, t_chaine8(c.stamp), rtSingle, true);
    const size_t text = 256;  // short texts before 02112022
    // List count, name, optional flag, choice count and two choices: 4 + 256 + 0 + 4 + 512 = 776
    // bytes, or 777 with the shared flag.
    size_t expected = 4 + text + (c.shared ? 1 : 0) + 4 + 2 * text;
    // Each choice adds a file name and a flag byte, 2 * 257 = 514. The one picture adds a format
    // flag (4), a length (8), a 54-byte bitmap header and two pixels of four bytes, which brings
    // 777 up to 1365.
    if (c.pictures) expected += 2 * (text + 1) + 4 + 8 + 54 + 8;
    EXPECT_EQ(size_t(s.Size()), expected);

    s.SetPosition(0);
    t_listeComboElems back;
    back.LoadFromStream(s, t_chaine8(c.stamp), rtSingle);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(back.Count(), 1);
    const t_comboElems& b = *back.get_comboElems(0);
    EXPECT_EQ(b.f_ElemIDs.Lines(), (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(b.f_SharedList, c.shared);
    // Even without stored pictures the reader makes one file name and one picture slot per choice,
    // so the three lists keep the same length and can share an index.
    EXPECT_EQ(b.f_PictureFilenames.Lines(),
              (std::vector<std::string>{"", c.pictures ? "blue.png" : ""}));
    ASSERT_EQ(b.f_Pictures.size(), 2u);
    EXPECT_EQ(b.f_Pictures[0], nullptr);
    EXPECT_EQ(b.f_Pictures[1] != nullptr, c.pictures);
  }
}

TEST(ProductionDetailsRecords, TemplateFileFieldsFollowTheirStamps) {
  struct Case {
    const char* stamp;
    bool widthByte;
    bool author;
    bool date;
  };
  const Case cases[] = {
      {"02042023", false, false, false}, {"03042023", false, true, false},
      {"22092024", false, true, false},  {"23092024", true, true, false},
      {"10122025", true, true, false},   {"11122025", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    auto set = TwoTemplates();
    const std::string asDouble = WriteSet(*set, t_chaine8(c.stamp), rtDouble);
    const auto back = ReadSet(asDouble);
    // Author, group and date fall back to -1 when the stamp has no place for them.
    EXPECT_EQ(back->f_authorNumber, c.author ? 7 : -1);
    EXPECT_EQ(back->f_groupID, c.author ? 3 : -1);
    if (c.date) EXPECT_GT(back->f_lastUpdate, 0.0);
    else EXPECT_EQ(back->f_lastUpdate, -1.0);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->get_ListeElemSailProductionDetails(0)->get_ElemSailProductionDetails(4)->f_picturePrintWidth,
              12.5f);
    // Index 9 is the first byte after the stamp and its zero. Without a width byte it is the low
    // byte of what follows, the author number 7 or the list count 2, and so differs from rtDouble.
    EXPECT_EQ(asDouble[9] == char(rtDouble), c.widthByte);
    // Files with a date are left out, because the two writes may fall in different seconds and
    // their bytes could differ for that reason alone.
    if (!c.date) {
      // Without the width byte the reals go as singles whatever the writer is given.
      const std::string asSingle = WriteSet(*set, t_chaine8(c.stamp), rtSingle);
      EXPECT_EQ(asDouble == asSingle, !c.widthByte);
    }
  }
}

TEST(ProductionDetailsRecords, RefusesFilesNewerThanTheProgram) {
  auto set = TwoTemplates();
  // The writer accepts a stamp later than the program's own, which gives a complete file that only
  // the reader has reason to refuse.
  const std::string bytes = WriteSet(*set, t_chaine8("12122025"), rtSingle);
  Set back;
  // Filled beforehand to show that a refused file also clears what the set held. The refusal comes
  // back as text, not as an exception.
  back.f_authorNumber = 9;
  back.ajouter(FullTemplate("Left over"));
  TMemoryStream s = StreamOf(bytes);
  EXPECT_EQ(back.LLSPD_lire_from_stream(s, false),
            "Error: Production details template file is too new to be loaded by this version of "
            "Trimora! Please contact support.");
  EXPECT_EQ(back.Count(), 0);
  EXPECT_EQ(back.f_authorNumber, -1);
  EXPECT_EQ(back.f_groupID, -1);
  EXPECT_EQ(back.f_lastUpdate, -1.0);
  // The stamp and width byte only.
  EXPECT_EQ(s.Position(), 10);
}

TEST(ProductionDetailsRecords, EmptyStreamGivesAnEmptySet) {
  Set set;
  set.ajouter(FullTemplate("Left over"));
  set.f_groupID = 4;
  TMemoryStream s;
  // A stream of no bytes counts as an empty file and not as a truncated one: no error, and the set
  // goes back to its defaults.
  EXPECT_EQ(set.LLSPD_lire_from_stream(s, true), "");
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.f_groupID, -1);
}

TEST(ProductionDetailsRecords, PictureOnlyWithSavePicture) {
  testsupport::QtPictureDecoder decoder;
  Elem e;
  e.f_picture = Smooth(16, 16);
  const std::string without = WriteItem(e, kProgram, rtSingle, /*pictures=*/false);
  const std::string with = WriteItem(e, kProgram, rtSingle, /*pictures=*/true);
  // Title, type, value, choice list, options, formulas, visible, file name: then field 9.
  const size_t field9 = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4;
  EXPECT_EQ(without[field9], '\0');
  EXPECT_EQ(with[field9], '\1');
  EXPECT_EQ(with.substr(field9 + 1, 4), Bytes().i32(1).b);  // JPEG
  // After the zero flag come two singles (8), the empty identifier (4), the override byte and two
  // style bytes, 49 bytes in all. The picture held in memory leaves no trace when saving it is
  // turned off.
  EXPECT_EQ(without.size(), field9 + 1 + 8 + 4 + 1 + 2);
  TMemoryStream s = StreamOf(without);
  EXPECT_EQ(Elem::ESPD_LoadFromStream(s, kProgram, rtSingle)->f_picture, nullptr);
  TMemoryStream s2 = StreamOf(with);
  const auto back = Elem::ESPD_LoadFromStream(s2, kProgram, rtSingle);
  ASSERT_NE(back->f_picture, nullptr);
  EXPECT_LT(MeanColourDifference(*back->f_picture, *e.f_picture), 3.0);
}

// ---- Damaged input

TEST(ProductionDetailsDamagedInput, TruncatedFilesRaiseAndKeepOnlyWholeLists) {
  auto original = TwoTemplates();
  const std::string bytes = WriteSet(*original, kProgram, rtSingle);
  // The first list's record ends where the second starts.
  const std::string firstOnly = [&] {
    Set one;
    one.ajouter(original->get_ListeElemSailProductionDetails(0)->Copy());
    return WriteSet(one, kProgram, rtSingle);
  }();
  const size_t secondStarts = firstOnly.size();
  // Starts at 1, because a cut at 0 gives the empty stream, which is read without an error.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    Set set;
    TMemoryStream s = StreamOf(bytes.substr(0, cut));
    EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError) << cut;
    // A list joins the set once it has been read completely, so a cut inside the second one still
    // leaves the first. The exception does not undo lists already added.
    const int whole = cut >= secondStarts ? 1 : 0;
    ASSERT_EQ(set.Count(), whole) << cut;
    if (whole == 1) {
      EXPECT_TRUE(AllSimilar(*set.get_ListeElemSailProductionDetails(0),
                             *original->get_ListeElemSailProductionDetails(0)));
    }
  }
}

TEST(ProductionDetailsDamagedInput, TruncatedListAndChoicesAddNothingHalfRead) {
  const auto full = FullTemplate("T");
  TMemoryStream s;
  full->f_listeComboElems.ecrire_sur_stream(s, kProgram, rtSingle, true);
  const std::string bytes = Content(s);
  // Starts at 0 here: without a header there is no empty-file case, and the missing count itself
  // must raise.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    t_listeComboElems back;
    TMemoryStream part = StreamOf(bytes.substr(0, cut));
    EXPECT_THROW(back.LoadFromStream(part, kProgram, rtSingle), EReadError) << cut;
    // Whichever choice lists were added before the error must have all three of their choices. How
    // many there are is left open.
    for (const auto& c : back.Items()) EXPECT_EQ(c->f_ElemIDs.Count(), 3) << cut;
  }
}

TEST(ProductionDetailsDamagedInput, CountsThatCannotBeRaiseBeforeAllocating) {
  const std::string noStyles(8, '\0');
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each record is well formed up to the bad count, so the reader gets that far. A text of
  // 0x40000000 characters would need 2^31 bytes, one more than a signed 32-bit size can hold;
  // 100000 lists would fit in memory but not in the few bytes left.
  const Case cases[] = {
      {"negative item count", Bytes().wide("L").raw(noStyles).i32(-1).i32(0).b},
      {"huge item count", Bytes().wide("L").raw(noStyles).i32(0x7FFFFFFF).i32(0).b},
      {"negative list count", Bytes().wide("L").raw(noStyles).i32(0).i32(-3).b},
      {"huge list count", Bytes().wide("L").raw(noStyles).i32(0).i32(100000).b},
      {"negative choice count", Bytes().wide("L").raw(noStyles).i32(0).i32(1).wide("C").u8(0).i32(-1).b},
      {"huge choice count",
       Bytes().wide("L").raw(noStyles).i32(0).i32(1).wide("C").u8(0).i32(0x40000000).b},
      {"huge text", Bytes().i32(0x40000000).b},
      {"huge picture",
       Bytes().wide("L").raw(noStyles).i32(0).i32(1).wide("C").u8(0).i32(1).wide("x").wide("").u8(1).i32(1).i64(
           int64_t(1) << 40).b},
  };
  for (const Case& c : cases) {
    TMemoryStream s = StreamOf(c.bytes);
    EXPECT_THROW(t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, kProgram, rtSingle), EReadError)
        << c.what;
  }
  // The template file's own count.
  TMemoryStream s = StreamOf(Bytes().raw(std::string("11122025\0", 9)).u8(0).i64(1).i32(1).i64(0).i32(-1).b);
  // This header is built by hand with a date of length zero and then a list count of -1.
  Set set;
  EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError);
}

TEST(ProductionDetailsDamagedInput, DataTypeAndRealWidthOutsideTheirRangeRaise) {
  // 255 is stored as FF 00 00 00 and -1 as four FF bytes, so a reader that looked at the low byte
  // alone would confuse them.
  for (int32_t type : {5, -1, 255}) {
    Bytes item;
    item.wide("T").i32(type);
    // Drops the empty title and the type, four bytes each, of a default item. What remains is
    // valid, which leaves the type as the only cause for an error.
    const std::string rest = WriteItem(Elem(), kProgram).substr(8);
    TMemoryStream s = StreamOf(item.raw(rest).b);
    EXPECT_THROW(Elem::ESPD_LoadFromStream(s, kProgram, rtSingle), EReadError) << type;
  }
  TMemoryStream s = StreamOf(Bytes().raw(std::string("11122025\0", 9)).u8(3).i64(1).i32(1).i64(0).i32(0).b);
  Set set;
  // The list count is 0, so no real number follows; the width byte 3 has to be refused on its own
  // account.
  EXPECT_THROW(set.LLSPD_lire_from_stream(s, false), EReadError);
}

TEST(ProductionDetailsDamagedInput, UndecodablePictureBytesGiveAnEmptyPictureAndOneLogLine) {
  testsupport::QtPictureDecoder decoder;
  AttachedAppender log;
  const std::string garbage = "not a picture at all";
  // Runs the same bytes once marked as JPEG (1) and once as a bitmap (0).
  for (int32_t flag : {1, 0}) {
    SCOPED_TRACE(flag);
    Bytes item;
    const std::string plain = WriteItem(Elem(), kProgram);
    const size_t field9 = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4;
    // Puts a set flag, the format, a true length of 20 and the garbage in place of the zero flag
    // of a plain item. As the length is right, the reader can step over the bytes and find the
    // remaining fields.
    item.raw(plain.substr(0, field9)).u8(1).i32(flag).i64(int64_t(garbage.size())).raw(garbage).raw(
        plain.substr(field9 + 1));
    const size_t linesBefore = log.lines().size();
    TMemoryStream s = StreamOf(item.b);
    const auto back = Elem::ESPD_LoadFromStream(s, kProgram, rtSingle);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_NE(back->f_picture, nullptr);
    // The picture is present but empty, not null, so an unreadable picture can still be told from
    // an item that has none.
    EXPECT_EQ(*back->f_picture, t_Bitmap32{});
    EXPECT_EQ(log.lines().size(), linesBefore + 1);
  }
}

TEST(ProductionDetailsDamagedInput, TextCountsOfZeroOrLessReadEmpty) {
  // Four hand-made fields of four bytes (title count, type, value count, choice list count)
  // replace the first 16 bytes of a default item. No characters follow the -4, so the type 2 must
  // be read directly after it.
  const std::string bytes = Bytes().i32(-4).i32(2).i32(0).i32(0).raw(WriteItem(Elem(), kProgram).substr(16)).b;
  TMemoryStream s = StreamOf(bytes);
  const auto e = Elem::ESPD_LoadFromStream(s, kProgram, rtSingle);
  EXPECT_EQ(e->f_title, "");
  EXPECT_EQ(e->f_datatype, Type::List);
  EXPECT_EQ(s.Position(), s.Size());
}

}  // namespace production_details_stream_test
