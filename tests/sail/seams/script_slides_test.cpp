/*
 * Checks how a slide script is emptied, judged empty, written as a binary record and read back. A
 * script goes through bytesOf with a date stamp and a width for its reals, and the bytes are then
 * compared with a hand-built record or read again through readBack. The same stamp and width must
 * serve for writing and reading, because the stamp decides which rows exist and how texts are
 * stored, while nothing in the record tells the reader either of them. The remaining tests feed
 * damaged records and expect EReadError with the target script left as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/exceptions.h"
#include "sail/zones/script_slides.h"
#include "script_fixtures.h"

namespace script_slides_test {

using namespace script_test;

namespace {

// Gives the stored fields values that differ from those of an empty script, so a field forgotten
// by Vider, the writer or the reader shows up in a comparison. The reals are sums of powers of two
// (0.375 = 0.25 + 0.125), hence exact at each width, and a round trip can be tested with plain
// equality.
T_ScriptSlides scriptComplet() {
  T_ScriptSlides s;
  s.f_distance_Start_TopSlide = 0.25f;
  s.f_distance_Start_TopSlide_Variable = "Start";
  s.f_paramDistance_Start_TopSlide = 1;
  s.f_distance_End_LowerSlide = 0.375f;
  s.f_distance_End_LowerSlide_Variable = "End";
  s.f_paramDistance_End_LowerSlide = 2;
  s.f_mode_Repartition = 3;
  s.f_NbSlidesOverTopFullBatten = 4;
  s.f_NbSlidesOverTopFullBattenVariable = "Over";
  s.f_NbSlidesBetweenFullBattens = 5;
  s.f_NbSlidesBetweenFullBattensVariable = "Between";
  s.f_NbSlidesBelowLowerFullBatten = 6;
  s.f_NbSlidesBelowLowerFullBattenVariable = "Below";
  s.f_TotalNbSlides = 7;
  s.f_TotalNbSlidesVariable = "Total";
  // Mode 1 turns the first count into a spacing. The values 8 to 11 used for the other modes
  // differ from one another, so two modes swapped in the record would be noticed.
  s.f_NbSlidesOverTopFullBattenMode = 1;
  s.f_NbSlidesBetweenFullBattensMode = 8;
  s.f_NbSlidesBelowLowerFullBattenMode = 9;
  s.f_TotalNbSlidesMode = 10;
  s.f_OffSet = 0.0625f;
  s.f_OffSetVariable = "Offset";
  s.f_OffSetMode = 11;
  s.f_SansModifContour = true;
  s.f_CarHeight = 0.03125f;
  s.f_CarHeightVariable = "Car";
  return s;
}

// Builds the expected record independently of the code under test. It writes the seven rows
// without looking at their dates, so it holds for stamps after 05012025, the date of row 7; an
// older stamp would need fewer rows.
Bytes expectedRecord(const T_ScriptSlides& s, const t_chaine8& stamp, t_ReelTypeEnum width) {
  RowWriter w(stamp, width);
  // The comma operator evaluates from left to right, so the order of the calls on a line is the
  // order of the bytes. The numbers at the line ends are the row numbers used by the dated row
  // test.
  w.R(s.f_distance_Start_TopSlide), w.I(s.f_paramDistance_Start_TopSlide);
  w.R(s.f_distance_End_LowerSlide), w.I(s.f_paramDistance_End_LowerSlide);  // 1
  w.I(s.f_mode_Repartition), w.I(s.f_NbSlidesOverTopFullBatten), w.I(s.f_NbSlidesBetweenFullBattens);
  w.I(s.f_NbSlidesBelowLowerFullBatten), w.I(s.f_TotalNbSlides);  // 2
  w.R(s.f_OffSet), w.I(s.f_OffSetMode);  // 3
  w.I(s.f_NbSlidesOverTopFullBattenMode), w.I(s.f_NbSlidesBetweenFullBattensMode);
  w.I(s.f_NbSlidesBelowLowerFullBattenMode), w.I(s.f_TotalNbSlidesMode);  // 4
  w.T(s.f_distance_Start_TopSlide_Variable), w.T(s.f_distance_End_LowerSlide_Variable);
  w.T(s.f_NbSlidesOverTopFullBattenVariable), w.T(s.f_NbSlidesBetweenFullBattensVariable);
  w.T(s.f_NbSlidesBelowLowerFullBattenVariable), w.T(s.f_TotalNbSlidesVariable), w.T(s.f_OffSetVariable);  // 5
  w.B(s.f_SansModifContour);  // 6
  // The eighth text sits here beside its real, apart from the seven texts of row 5, because the
  // two fields appear together at a later date.
  w.R(s.f_CarHeight), w.T(s.f_CarHeightVariable);  // 7
  return w.bytes();
}

T_ScriptSlides readBack(const Bytes& bytes, const t_chaine8& version, t_ReelTypeEnum width) {
  TMemoryStream s = streamOf(bytes);
  auto script = T_ScriptSlides::LoadFromStream(s, version, width);
  // A reader that skips a row the writer has put, or takes one too many, may still return
  // plausible values; comparing the position with the size catches the disagreement.
  EXPECT_EQ(s.Position(), s.Size()) << "record not consumed exactly at " << version.Text();
  return *script;
}

}  // namespace

TEST(ScriptSlides, ViderGivesTheEmptyScript) {
  T_ScriptSlides s = scriptComplet();
  s.Vider();
  // An emptied distance is 0.1, not zero, unlike the offset and the car height below.
  EXPECT_EQ(s.f_distance_Start_TopSlide, 0.1f);
  EXPECT_EQ(s.f_distance_End_LowerSlide, 0.1f);
  EXPECT_EQ(s.f_paramDistance_Start_TopSlide, 0);
  EXPECT_EQ(s.f_mode_Repartition, 0);
  EXPECT_EQ(s.f_TotalNbSlides, 0);
  EXPECT_EQ(s.f_TotalNbSlidesMode, 0);
  EXPECT_EQ(s.f_OffSet, 0.0f);
  EXPECT_EQ(s.f_OffSetMode, 0);
  EXPECT_EQ(s.f_CarHeight, 0.0f);
  EXPECT_FALSE(s.f_SansModifContour);
  EXPECT_EQ(s.f_CarHeightVariable, "");
  EXPECT_EQ(s.f_OffSetVariable, "");
  // Covers the fields not tested one by one above, and ties Vider to the constructor: both must
  // give the same script.
  EXPECT_TRUE(s == T_ScriptSlides());
}

TEST(ScriptSlides, EstVide) {
  struct Case {
    int32_t mode, over, between, below, total;
    bool vide;
  };
  // A number fills the script when it is above zero. Thus a total of -3 is as empty as 0, and so
  // are section counts of -1 and -2. The case with mode 2 shows that the total decides for a mode
  // other than 1 too.
  const Case cases[] = {
      {1, 5, 5, 5, 0, true},   // even mode looks only at the total
      {1, 0, 0, 0, 1, false},
      {2, 0, 0, 0, -3, true},
      {0, 0, 0, 0, 9, true},   // section mode looks only at the section counts
      {0, 1, 0, 0, 0, false},
      {0, 0, 1, 0, 0, false},
      {0, 0, 0, 1, 0, false},
      {0, -1, -2, 0, 0, true},
  };
  for (const Case& c : cases) {
    T_ScriptSlides s;
    s.f_mode_Repartition = c.mode;
    s.f_NbSlidesOverTopFullBatten = c.over;
    s.f_NbSlidesBetweenFullBattens = c.between;
    s.f_NbSlidesBelowLowerFullBatten = c.below;
    s.f_TotalNbSlides = c.total;
    EXPECT_EQ(s.EstVide(), c.vide) << c.mode << " " << c.over << " " << c.between << " " << c.below << " " << c.total;
  }
}

TEST(ScriptSlidesStream, RecordLengthsAndBytes) {
  const T_ScriptSlides vide;
  // 12 integers, 4 reals, one Boolean, 8 empty texts.
  EXPECT_EQ(bytesOf(vide, kProgramStamp, rtSingle).size(), 129u);
  // The four reals alone grow with the width: 129 + 4 * 4 = 145 bytes with reals of 8 bytes, and
  // 129 + 4 * 6 = 153 with reals of 10. An empty text costs the 8 bytes of its count.
  EXPECT_EQ(bytesOf(vide, kProgramStamp, rtDouble).size(), 145u);
  EXPECT_EQ(bytesOf(vide, kProgramStamp, rtExtended).size(), 153u);
  // Texts as 256-byte buffers up to 13022025.
  EXPECT_EQ(bytesOf(vide, "13022025", rtSingle).size(), 129u - 8 * 8 + 8 * 256);

  const T_ScriptSlides s = scriptComplet();
  // Both stamps are late enough for the seven rows, as expectedRecord requires, but they lie on
  // either side of the change in text storage: counted texts for the first, 256-byte buffers for
  // the second.
  for (const char* stamp : {"11122025", "13022025"}) {
    for (t_ReelTypeEnum width : kWidths) {
      EXPECT_EQ(bytesOf(s, stamp, width), expectedRecord(s, stamp, width)) << stamp << " width " << int(width);
    }
  }
}

TEST(ScriptSlidesStream, RoundTripAtEachWidth) {
  const T_ScriptSlides s = scriptComplet();
  for (const char* stamp : {"11122025", "13022025"}) {
    for (t_ReelTypeEnum width : kWidths) {
      EXPECT_TRUE(readBack(bytesOf(s, stamp, width), stamp, width) == s) << stamp << " width " << int(width);
    }
  }
}

TEST(ScriptSlidesStream, StreamsWithoutScriptsReadNothing) {
  const T_ScriptSlides s = scriptComplet();
  // The first stamp is the last day without a script, the day itself included; the third has a
  // two-digit year.
  for (const char* stamp : {"21062006", "01012006", "010106"}) {
    // The writer writes nothing for such a stamp, and the reader takes no byte.
    EXPECT_TRUE(bytesOf(s, stamp, rtSingle).empty()) << stamp;
    // The filler bytes would give odd values and a moved position if the reader took even one
    // field.
    TMemoryStream stream = streamOf(Bytes(40, 0xAB));
    // Starting from a full script proves that the reader empties its target even when it has
    // nothing to read.
    T_ScriptSlides lu = s;
    lu.LireDepuisStream(stream, stamp, rtSingle);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_TRUE(lu == T_ScriptSlides()) << stamp;
  }
}

TEST(ScriptSlidesStream, EachDatedRowStartsTheDayAfterItsDate) {
  struct Row {
    int number;
    const char* date;
    const char* dayAfter;
    std::function<bool(const T_ScriptSlides&)> holdsWritten;
    std::function<bool(const T_ScriptSlides&)> holdsAbsent;
  };
  // A row's date is the last day without it. With the stamp 25092006 the four modes are missing
  // from the record, and with 26092006 they are there. The absent case expects zeros, empty texts
  // or a false flag, the values of an empty script.
  const Row rows[] = {
      {4, "25092006", "26092006",
       [](const T_ScriptSlides& s) {
         return s.f_NbSlidesOverTopFullBattenMode == 1 && s.f_NbSlidesBetweenFullBattensMode == 8 &&
                s.f_NbSlidesBelowLowerFullBattenMode == 9 && s.f_TotalNbSlidesMode == 10;
       },
       [](const T_ScriptSlides& s) {
         return s.f_NbSlidesOverTopFullBattenMode == 0 && s.f_NbSlidesBetweenFullBattensMode == 0 &&
                s.f_NbSlidesBelowLowerFullBattenMode == 0 && s.f_TotalNbSlidesMode == 0;
       }},
      {5, "21012013", "22012013",
       [](const T_ScriptSlides& s) {
         return s.f_distance_Start_TopSlide_Variable == "Start" && s.f_distance_End_LowerSlide_Variable == "End" &&
                s.f_NbSlidesOverTopFullBattenVariable == "Over" && s.f_NbSlidesBetweenFullBattensVariable == "Between" &&
                s.f_NbSlidesBelowLowerFullBattenVariable == "Below" && s.f_TotalNbSlidesVariable == "Total" &&
                s.f_OffSetVariable == "Offset";
       },
       [](const T_ScriptSlides& s) {
         return s.f_distance_Start_TopSlide_Variable.empty() && s.f_distance_End_LowerSlide_Variable.empty() &&
                s.f_NbSlidesOverTopFullBattenVariable.empty() && s.f_NbSlidesBetweenFullBattensVariable.empty() &&
                s.f_NbSlidesBelowLowerFullBattenVariable.empty() && s.f_TotalNbSlidesVariable.empty() &&
                s.f_OffSetVariable.empty();
       }},
      {6, "05022013", "06022013", [](const T_ScriptSlides& s) { return s.f_SansModifContour; },
       [](const T_ScriptSlides& s) { return !s.f_SansModifContour; }},
      {7, "05012025", "06012025",
       [](const T_ScriptSlides& s) { return s.f_CarHeight == 0.03125f && s.f_CarHeightVariable == "Car"; },
       [](const T_ScriptSlides& s) { return s.f_CarHeight == 0 && s.f_CarHeightVariable.empty(); }},
  };
  const T_ScriptSlides s = scriptComplet();
  for (const Row& row : rows) {
    for (t_ReelTypeEnum width : kWidths) {
      // Writing and reading with the same stamp also tests that both sides place the limit on the
      // same day; if they differed by a day, readBack would report bytes left over or the read
      // would fail.
      const T_ScriptSlides avant = readBack(bytesOf(s, row.date, width), row.date, width);
      EXPECT_TRUE(row.holdsAbsent(avant)) << "row " << row.number << " at " << row.date;
      const T_ScriptSlides apres = readBack(bytesOf(s, row.dayAfter, width), row.dayAfter, width);
      EXPECT_TRUE(row.holdsWritten(apres)) << "row " << row.number << " at " << row.dayAfter;
      // Rows 1 to 3 are there whenever a script is.
      EXPECT_EQ(avant.f_TotalNbSlides, 7);
      // The offset mode closes row 3, so its value also shows that the rows before the missing one
      // were read in step.
      EXPECT_EQ(avant.f_OffSetMode, 11);
      EXPECT_EQ(avant.f_distance_End_LowerSlide, 0.375f);
    }
  }
}

TEST(ScriptSlidesStream, ScriptWrittenForAnOldStampReadsBackAtThatStamp) {
  // Between the first scripts and the count modes: rows 1 to 3 only.
  const T_ScriptSlides s = scriptComplet();
  const Bytes bytes = bytesOf(s, "01072006", rtSingle);
  // Three reals (two distances and the offset) and eight integers (two distance parameters, the
  // distribution mode, four counts and the offset mode) make 44 bytes.
  EXPECT_EQ(bytes.size(), 3u * 4 + 8u * 4);
  const T_ScriptSlides lu = readBack(bytes, "01072006", rtSingle);
  // The expected script is the source with the fields of rows 4 to 7 put back to their empty
  // values, since the record had no place for them.
  T_ScriptSlides expected = s;
  expected.f_NbSlidesOverTopFullBattenMode = 0;
  expected.f_NbSlidesBetweenFullBattensMode = 0;
  expected.f_NbSlidesBelowLowerFullBattenMode = 0;
  expected.f_TotalNbSlidesMode = 0;
  expected.f_distance_Start_TopSlide_Variable.clear();
  expected.f_distance_End_LowerSlide_Variable.clear();
  expected.f_NbSlidesOverTopFullBattenVariable.clear();
  expected.f_NbSlidesBetweenFullBattensVariable.clear();
  expected.f_NbSlidesBelowLowerFullBattenVariable.clear();
  expected.f_TotalNbSlidesVariable.clear();
  expected.f_OffSetVariable.clear();
  expected.f_SansModifContour = false;
  expected.f_CarHeight = 0;
  expected.f_CarHeightVariable.clear();
  EXPECT_TRUE(lu == expected);
}

TEST(ScriptSlidesStream, ReaderClearsTextsAndOutlineFlagFirst) {
  const T_ScriptSlides source = T_ScriptSlides();
  // At this stamp the record stops after row 4, so the texts, the outline flag and the car height
  // are not in it.
  const Bytes bytes = bytesOf(source, "01012010", rtSingle);
  // The target holds values in those missing fields. Without a reset before reading they would
  // survive, and a reused script would mix two records.
  T_ScriptSlides lu = scriptComplet();
  TMemoryStream stream = streamOf(bytes);
  lu.LireDepuisStream(stream, "01012010", rtSingle);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(lu.f_OffSetVariable, "");
  EXPECT_EQ(lu.f_CarHeightVariable, "");
  EXPECT_FALSE(lu.f_SansModifContour);
  EXPECT_TRUE(lu == source);
}

TEST(ScriptSlidesStream, BadInputRaisesTheReadErrorAndKeepsTheScript) {
  const T_ScriptSlides s = scriptComplet();
  for (const char* stamp : {"11122025", "13022025"}) {
    const Bytes bytes = bytesOf(s, stamp, rtDouble);
    // Cuts the record at each length from 0 to one byte short of the whole, so the end of the
    // stream falls at the borders of fields and inside them, for both ways of storing texts.
    for (size_t n = 0; n < bytes.size(); ++n) {
      TMemoryStream stream = streamOf(Bytes(bytes.begin(), bytes.begin() + n));
      T_ScriptSlides lu;
      lu.f_TotalNbSlides = 99;
      EXPECT_THROW(lu.LireDepuisStream(stream, stamp, rtDouble), EReadError) << stamp << " cut at " << n;
      // The marker 99 survives although many of the cuts come after the total in the record: the
      // fields read so far must not reach the script until the whole record has been accepted.
      EXPECT_EQ(lu.f_TotalNbSlides, 99);
    }
  }
  // The first text's count (after 15 integers and reals at width 4) larger than the rest.
  Bytes bytes = bytesOf(T_ScriptSlides(), kProgramStamp, rtSingle);
  // 15 values of 4 bytes put the count at byte 60. It is overwritten with 129, the size of the
  // whole record, while 61 bytes remain after it; the reader must refuse it instead of reading
  // past the end.
  putInt64(bytes, 60, int64_t(bytes.size()));
  TMemoryStream stream = streamOf(bytes);
  EXPECT_THROW(T_ScriptSlides::LoadFromStream(stream, kProgramStamp, rtSingle), EReadError);
}

// A count sizes the slides laid at each rebuild: beyond the bound it is damage, whichever
// of the four it is, unless its mode makes it a spacing in millimetres.
TEST(ScriptSlidesStream, CountsBeyondTheBoundAreReadErrorsAndSpacingsAreNot) {
  // The two tables of member pointers run in parallel: entry k of the second is the mode that
  // governs entry k of the first.
  int32_t T_ScriptSlides::*const nombres[] = {&T_ScriptSlides::f_NbSlidesOverTopFullBatten,
                                              &T_ScriptSlides::f_NbSlidesBetweenFullBattens,
                                              &T_ScriptSlides::f_NbSlidesBelowLowerFullBatten,
                                              &T_ScriptSlides::f_TotalNbSlides};
  int32_t T_ScriptSlides::*const modes[] = {&T_ScriptSlides::f_NbSlidesOverTopFullBattenMode,
                                            &T_ScriptSlides::f_NbSlidesBetweenFullBattensMode,
                                            &T_ScriptSlides::f_NbSlidesBelowLowerFullBattenMode,
                                            &T_ScriptSlides::f_TotalNbSlidesMode};
  struct CasCompte {
    int32_t nombre, mode;
    bool refuse;
  };
  // The bound itself is accepted and the next number refused. Mode 1 alone lifts the bound; mode 2
  // does not. A negative number passes, as it asks for no slides, and the largest 32-bit integer
  // must be refused too.
  const CasCompte cas[] = {{1000000, 0, true},  {kNbSlidesMax + 1, 0, true}, {kNbSlidesMax, 0, false},
                           {1000000, 2, true},  {1000000, 1, false} /* 1 km between slides */,
                           {-1000000, 0, false}, {0x7FFFFFFF, 0, true}};
  for (size_t k = 0; k < 4; ++k) {
    for (const CasCompte& c : cas) {
      SCOPED_TRACE(testing::Message() << "count " << k << " = " << c.nombre << ", mode " << c.mode);
      T_ScriptSlides source;
      source.*nombres[k] = c.nombre;
      source.*modes[k] = c.mode;
      // The writer applies no bound, so an excessive count can be put in a well-formed record and
      // the refusal comes from the reader.
      TMemoryStream stream = streamOf(bytesOf(source, kProgramStamp, rtSingle));
      T_ScriptSlides lu;
      // Marks the target, so a refusal that had already changed the total would be seen.
      lu.f_TotalNbSlides = 99;
      if (c.refuse) {
        EXPECT_THROW(lu.LireDepuisStream(stream, kProgramStamp, rtSingle), EReadError);
        EXPECT_EQ(lu.f_TotalNbSlides, 99) << "the script is left as it was";
      } else {
        lu.LireDepuisStream(stream, kProgramStamp, rtSingle);
        EXPECT_TRUE(lu == source);
      }
    }
  }
}

}  // namespace script_slides_test
