// Cross-section records: their stream form, the look-ups by height and the
// interpolation of a beam section between two records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "structural_model/section_properties.h"

namespace section_properties_test {

namespace {

const t_chaine8 kVersion("11122025");

// A record at height h with the other fields at their defaults. es serves as a tag: look-up tests
// read Sec_ES to tell which record came back, even among equal heights.
t_sectionProperties aHauteur(float h, double es = 0) {
  t_sectionProperties r;
  r.Sec_Height = h;
  r.Sec_ES = es;
  return r;
}

// Gives the stiffnesses more digits than single precision holds: 73500000.123456789 stored in 4
// bytes would come back as 73500000, and the exact comparisons would fail.
t_sectionProperties recordComplet(float h) {
  t_sectionProperties r;
  r.Sec_Height = h;
  r.Sec_Area = 0.0012f;
  r.Sec_I1 = 1.5e-6f;
  r.Sec_I2 = 2.25e-6f;
  r.Sec_I12 = 0.1f;
  r.Sec_J = 3.1e-6f;
  r.Sec_ES = 73500000.123456789;
  r.Sec_EIy = 76000.000000001;
  r.Sec_EIz = 81234.5678901234;
  r.Sec_GJ = 140000.98765;
  r.Sec_ML = 1.75f;
  r.Sec_kCisy = 0.4f;
  r.Sec_kCisz = 0.6f;
  r.Sec_BarySection = {0.01f, -0.02f};
  r.Sec_Thickness = 0.003f;
  return r;
}

// 1e10 in both centroid coordinates and -1 for the thickness mark values not given, so code that
// uses these fields has to test for the markers first.
TEST(SectionPropertiesRecord, DefaultRecordMarksCentroidAndThicknessAsNotGiven) {
  const t_sectionProperties r;
  EXPECT_EQ(r.Sec_Height, 0);
  EXPECT_EQ(r.Sec_Area, 0);
  EXPECT_EQ(r.Sec_ES, 0);
  EXPECT_EQ(r.Sec_GJ, 0);
  EXPECT_EQ(r.Sec_ML, 0);
  EXPECT_EQ(r.Sec_kCisy, 0.5f);
  EXPECT_EQ(r.Sec_kCisz, 0.5f);
  EXPECT_EQ(r.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
  EXPECT_EQ(r.Sec_Thickness, -1.0f);
}

class SectionPropertiesStream : public ::testing::TestWithParam<t_ReelTypeEnum> {};

// A record is 12 reals of the chosen width plus four stiffnesses that stay 8 bytes at each width.
// Two records take 8 + 2 * (48 + 32) = 168 bytes at single and 8 + 2 * (120 + 32) = 312 at
// extended.
TEST_P(SectionPropertiesStream, ListRoundTripsAndKeepsTheStiffnessesExact) {
  t_listeSectionProperties liste;
  liste.ajouter(recordComplet(0));
  liste.ajouter(recordComplet(2.5f));
  TMemoryStream s;
  liste.WriteToStream(s, GetParam(), kVersion);
  const int64_t reel = int64_t(ReelSize(GetParam()));
  EXPECT_EQ(s.Size(), 8 + 2 * (12 * reel + 32));
  s.Seek(0, soBeginning);
  EXPECT_EQ(ReadInt64FromStream(s), 2);
  // The four 8-byte stiffnesses follow the six reals.
  s.Seek(8 + 6 * reel, soBeginning);
  EXPECT_EQ(ReadDoubleFromStream(s), 73500000.123456789);
  EXPECT_EQ(ReadDoubleFromStream(s), 76000.000000001);

  t_listeSectionProperties relue;
  // Starts with an element already in the list, so the count of 2 after reading shows that the
  // content is replaced and not appended to.
  relue.ajouter(aHauteur(9));
  s.Seek(0, soBeginning);
  relue.ReadFromStream(s, GetParam(), kVersion);
  ASSERT_EQ(relue.Count(), 2);
  EXPECT_EQ(relue.get_element(0), liste.get_element(0));
  EXPECT_EQ(relue.get_element(1), liste.get_element(1));
  EXPECT_EQ(s.Position(), s.Size());
}

INSTANTIATE_TEST_SUITE_P(Widths, SectionPropertiesStream,
                         ::testing::Values(rtSingle, rtDouble, rtExtended));

// The missing 3 bytes fall in the last real of the second record. The first record is whole, yet
// it must not stay in the list after the error.
TEST(SectionPropertiesStreamErrors, CutShortStreamRaisesAndAppendsNothing) {
  t_listeSectionProperties liste;
  liste.ajouter(recordComplet(0));
  liste.ajouter(recordComplet(1));
  TMemoryStream s;
  liste.WriteToStream(s, rtDouble, kVersion);
  TMemoryStream court;
  court.Write(s.Memory(), s.Size() - 3);
  court.Seek(0, soBeginning);
  t_listeSectionProperties relue;
  EXPECT_THROW(relue.ReadFromStream(court, rtDouble, kVersion), EReadError);
  EXPECT_EQ(relue.Count(), 0);
}

// Each count is refused before a record is read: -1 is negative, 2^40 is far beyond the stream,
// and 3 would need 240 bytes where one 80-byte record follows.
TEST(SectionPropertiesStreamErrors, ImpossibleCountsRaiseBeforeReading) {
  for (int64_t n : {int64_t(-1), int64_t(1) << 40, int64_t(3)}) {
    TMemoryStream s;
    WriteInt64ToStream(s, n);
    recordComplet(0).WriteToStream(s, rtSingle, kVersion);
    s.Seek(0, soBeginning);
    t_listeSectionProperties relue;
    EXPECT_THROW(relue.ReadFromStream(s, rtSingle, kVersion), EReadError) << n;
    EXPECT_EQ(relue.Count(), 0);
    EXPECT_EQ(s.Position(), 8) << "nothing read past the count for " << n;
  }
}

TEST(SectionPropertiesList, SetElementOverwritesOrAppendsAndCopiesAreDeep) {
  t_listeSectionProperties liste;
  liste.ajouter(aHauteur(1));
  liste.set_element(0, aHauteur(2));
  // An index past the end appends: 5 on a one-element list lands at index 1, leaving no gap.
  liste.set_element(5, aHauteur(3));
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(0).Sec_Height, 2);
  EXPECT_EQ(liste.get_element(1).Sec_Height, 3);
  auto copie = t_listeSectionProperties::copie(liste);
  liste.set_element(0, aHauteur(7));
  EXPECT_EQ(copie->get_element(0).Sec_Height, 2);
  liste.supprimer(0);
  EXPECT_EQ(liste.get_element(0).Sec_Height, 3);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

struct CasAvEtAp {
  float h;
  float base;
  float tete;
};

// The records are out of height order, so the search cannot rely on sorting. base is the highest
// record not above h and tete the lowest one strictly above it: h = 2 gives 2 and 5. With nothing
// on one side, the record from the other side fills both: 7 gives 5 and 5, -1 gives 0 and 0.
TEST(SectionPropertiesLookup, FindPropAvEtApPicksTheRecordsAroundTheHeight) {
  t_listeSectionProperties liste;
  liste.ajouter(aHauteur(2));
  liste.ajouter(aHauteur(0));
  liste.ajouter(aHauteur(5));
  const CasAvEtAp cas[] = {{3, 2, 5}, {2, 2, 5}, {7, 5, 5}, {-1, 0, 0}, {0, 0, 2}, {4.99f, 2, 5}};
  for (const auto& c : cas) {
    t_sectionProperties base, tete;
    ASSERT_TRUE(liste.FindPropAvEtAp(c.h, base, tete)) << c.h;
    EXPECT_EQ(base.Sec_Height, c.base) << c.h;
    EXPECT_EQ(tete.Sec_Height, c.tete) << c.h;
  }
}

// Sec_ES numbers the records 1 to 4 in list order, showing that the first of a tied pair wins
// between the heights, beyond both ends and in FindPropHMin.
TEST(SectionPropertiesLookup, EqualHeightsTakeTheFirstRecord) {
  t_listeSectionProperties liste;
  liste.ajouter(aHauteur(0, 1));
  liste.ajouter(aHauteur(0, 2));
  liste.ajouter(aHauteur(4, 3));
  liste.ajouter(aHauteur(4, 4));
  t_sectionProperties base, tete;
  ASSERT_TRUE(liste.FindPropAvEtAp(1, base, tete));
  EXPECT_EQ(base.Sec_ES, 1);
  EXPECT_EQ(tete.Sec_ES, 3);
  ASSERT_TRUE(liste.FindPropAvEtAp(9, base, tete));
  EXPECT_EQ(base.Sec_ES, 3);
  EXPECT_EQ(tete.Sec_ES, 3);
  ASSERT_TRUE(liste.FindPropAvEtAp(-9, base, tete));
  EXPECT_EQ(base.Sec_ES, 1);
  EXPECT_EQ(tete.Sec_ES, 1);
  EXPECT_EQ(liste.FindPropHMin().Sec_ES, 1);
}

TEST(SectionPropertiesLookup, EmptyListFindsNothingAndLeavesTheRecords) {
  t_listeSectionProperties liste;
  t_sectionProperties base = aHauteur(8, 8), tete = aHauteur(9, 9);
  EXPECT_FALSE(liste.FindPropAvEtAp(1, base, tete));
  EXPECT_EQ(base, aHauteur(8, 8));
  EXPECT_EQ(tete, aHauteur(9, 9));
}

// Heights of 1e10 and 2e10 count as not given, so a list holding nothing else yields the default
// record. Once real heights exist the lowest wins, negatives included: -2 beats 3.
TEST(SectionPropertiesLookup, FindPropHMinGivesTheDefaultWithoutAGivenHeight) {
  t_listeSectionProperties vide;
  EXPECT_EQ(vide.FindPropHMin(), t_sectionProperties{});
  t_listeSectionProperties nonDonnees;
  nonDonnees.ajouter(aHauteur(1e10f, 5));
  nonDonnees.ajouter(aHauteur(2e10f, 6));
  EXPECT_EQ(nonDonnees.FindPropHMin(), t_sectionProperties{});
  nonDonnees.ajouter(aHauteur(3, 7));
  nonDonnees.ajouter(aHauteur(-2, 8));
  EXPECT_EQ(nonDonnees.FindPropHMin().Sec_ES, 8);
}

TEST(SectionPropertiesLookup, GetESMaxTakesTheLargestMagnitude) {
  t_listeSectionProperties liste;
  EXPECT_EQ(liste.GetESMax(), 0);
  liste.ajouter(aHauteur(0, -3e9));
  liste.ajouter(aHauteur(1, 2e9));
  EXPECT_EQ(liste.GetESMax(), 3e9f);
}

// ---- Interpolation

t_sectionProperties base2() {
  // I1, I2 and J keep the values of recordComplet, the same as in tete4, so a change in them after
  // interpolation comes from the section dimensions.
  t_sectionProperties r = recordComplet(2);
  r.Sec_Area = 0.002f;
  r.Sec_EIy = 60000;
  r.Sec_EIz = 30000;
  r.Sec_GJ = 10000;
  r.Sec_ES = 1e8;
  r.Sec_ML = 1;
  r.Sec_Thickness = 0.002f;
  return r;
}

t_sectionProperties tete4() {
  t_sectionProperties r = recordComplet(4);
  r.Sec_Area = 0.001f;
  r.Sec_EIy = 20000;
  r.Sec_EIz = 90000;
  r.Sec_GJ = 40000;
  r.Sec_ES = 3e8;
  r.Sec_ML = 3;
  r.Sec_Thickness = 0.004f;
  return r;
}

// h = 3 is halfway between 2 and 4. Area, ES, ML and thickness are averaged, but EIy, EIz and GJ
// use the harmonic mean: EIy gives 30000 where a plain average would give 40000, and GJ gives
// 16000 instead of 25000.
TEST(SectionInterpolation, MiddleOfEqualSectionsAveragesAreaAndHarmonicStiffness) {
  const t_vect2 d{0.1f, 0.05f};
  const auto r = CalculerProprietesSectionPoutre(false, base2(), tete4(), 3, 2, 4, d, d, d);
  EXPECT_EQ(r.Sec_Height, 3);
  EXPECT_FLOAT_EQ(r.Sec_Area, 0.0015f);
  // Harmonic means, within single precision.
  EXPECT_NEAR(r.Sec_EIy, 2.0 / (1.0 / 60000 + 1.0 / 20000), 0.05);
  EXPECT_NEAR(r.Sec_EIz, 2.0 / (1.0 / 30000 + 1.0 / 90000), 0.05);
  EXPECT_NEAR(r.Sec_GJ, 2.0 / (1.0 / 10000 + 1.0 / 40000), 0.05);
  EXPECT_EQ(r.Sec_ES, 2e8);
  EXPECT_FLOAT_EQ(r.Sec_ML, 2);
  EXPECT_FLOAT_EQ(r.Sec_Thickness, 0.003f);
  // I12 is not carried over: both records hold 0.1 and the result is 0.
  EXPECT_EQ(r.Sec_I12, 0);
}

// The dimensions passed are those at h, then of the base, then of the top record. Doubling the
// first component multiplies the averaged area 0.0015 by 2, I1 by 2^3, I2 by 2 and J by 2^2.
TEST(SectionInterpolation, ScalesTheGeometryToTheSectionAtTheHeight) {
  // The section at h is twice as wide as both records: area doubles, I1 grows by 8.
  const t_vect2 d{0.1f, 0.05f}, c{0.2f, 0.05f};
  const auto r = CalculerProprietesSectionPoutre(false, base2(), tete4(), 3, 2, 4, c, d, d);
  EXPECT_FLOAT_EQ(r.Sec_Area, 0.003f);
  EXPECT_FLOAT_EQ(r.Sec_I1, 8 * 1.5e-6f);
  EXPECT_FLOAT_EQ(r.Sec_I2, 2 * 2.25e-6f);
  EXPECT_FLOAT_EQ(r.Sec_J, 4 * 3.1e-6f);
}

// One marker is enough to keep a field out of the interpolation. Averaging thickness 0.004 or
// 0.002 with -1 would give a meaningless negative value, so -1 is passed on instead.
TEST(SectionInterpolation, UngivenStiffnessOrThicknessIsNotInterpolated) {
  const t_vect2 d{0.1f, 0.05f};
  auto b = base2();
  b.Sec_EIy = 0;
  auto t = tete4();
  t.Sec_Thickness = -1;
  const auto r = CalculerProprietesSectionPoutre(false, b, t, 3, 2, 4, d, d, d);
  EXPECT_EQ(r.Sec_EIy, 0);
  EXPECT_EQ(r.Sec_Thickness, -1.0f);
}

// With the flag set, or h at or below the base, the base's values are taken; at or above the top,
// the top's. The result still carries the requested height, so h = 9 returns 9 and not 4.
TEST(SectionInterpolation, EndsAndFlagGiveARecordAtTheHeight) {
  const t_vect2 d{0.1f, 0.05f};
  struct Cas {
    bool sansInterpolation;
    float h;
    double es;
  } cas[] = {{true, 3, 1e8}, {false, 4, 3e8}, {false, 9, 3e8}, {false, 2, 1e8}, {false, 1, 1e8}};
  for (const auto& c : cas) {
    const auto r = CalculerProprietesSectionPoutre(c.sansInterpolation, base2(), tete4(), c.h, 2,
                                                   4, d, d, d);
    EXPECT_EQ(r.Sec_ES, c.es) << c.h;
    EXPECT_EQ(r.Sec_Height, c.h);
  }
  // Records less than 1e-6 apart are one section: the base is taken.
  auto bas = base2();
  bas.Sec_Height = 0.001f;
  auto haut = tete4();
  // The gap between the records is 5e-7 and h lies about halfway in it. Interpolating would give
  // an ES near 2e8, so 1e8 shows that the base was used.
  haut.Sec_Height = 0.0010005f;
  const auto r = CalculerProprietesSectionPoutre(false, bas, haut, 0.00100025f, bas.Sec_Height,
                                                 haut.Sec_Height, d, d, d);
  EXPECT_EQ(r.Sec_ES, 1e8);
}

}  // namespace

}  // namespace section_properties_test
