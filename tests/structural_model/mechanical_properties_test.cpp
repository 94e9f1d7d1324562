// The batten mechanical-property records: their layout at each real width and gate,
// round trips, the presence flags, the text forms and damaged input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "structural_model/mechanical_properties.h"

namespace mechanical_properties_test {

namespace {

// The three stored widths of a real. The byte sums below show 4 bytes for rtSingle (7 reals in 28)
// and 10 for rtExtended (5 reals in 50).
const t_ReelTypeEnum kLargeurs[] = {rtSingle, rtDouble, rtExtended};

// Builds a record with its nested material, section and tapering objects filled; the constructor
// has already created them, since they are written through without being allocated here. The reals
// fit single precision, so they survive a round trip at each width and the tests can compare with
// plain equality.
std::unique_ptr<t_BattenMechProp> LatteComplete() {
  auto b = std::make_unique<t_BattenMechProp>();
  b->f_identificateur = "B-12";
  b->f_description = "Carbon tube, tapered";
  b->f_MaterialProp->f_identificateur = "HM carbon";
  b->f_MaterialProp->f_YoungModulusLongitudinal = 2.5e11f;
  b->f_MaterialProp->f_CoefPoissonPrincipal = 0.25f;
  b->f_MaterialProp->f_Density = 1600;
  b->f_MaterialProp->f_FiberVolumeRatio = 0.5f;
  b->f_MaterialProp->f_ShearModulus = 5e9f;
  auto& s = *b->f_NonTaperedSectionProp;
  s.f_shape = 3;
  s.f_width = 0.02f;
  s.f_thickness = 0.002f;
  s.f_EA = 1e6f;
  s.f_EIy = 12.5f;
  s.f_EIz = 25;
  s.f_GJ = 8;
  s.f_ML = 0.125f;
  b->f_methodeCalculSectionProp = 2;
  b->f_TaperingParameters->ajouter({0.5f, 0.25f, 1});
  b->f_TaperingParameters->ajouter({1.5f, 0.75f, 2});
  b->f_ManufacturingLength = 2.5f;
  b->f_TestLengthMarginStart = 0.125f;
  b->f_TestLengthMarginEnd = 0.25f;
  b->f_TrimOffStart = 0.0625f;
  b->f_TrimOffEnd = 0.03125f;
  // These differ from the zero and false defaults, so a stamp that leaves the items out can be
  // told from one that carries them.
  b->f_EIyValuesInput = {1, 2, 3, 4, 5};
  b->f_EIyValuesDefinedOnTestLength = true;
  return b;
}

// Compares a sample of the fields of two records. longueurs and drapeau say whether the stamp
// carried the two later groups of items; when false those fields are skipped, as the reader leaves
// them at their defaults. An ASSERT here ends this helper but not the calling test.
void ExpectMemesValeurs(const t_BattenMechProp& a, const t_BattenMechProp& b, bool longueurs, bool drapeau) {
  EXPECT_EQ(a.f_identificateur, b.f_identificateur);
  EXPECT_EQ(a.f_description, b.f_description);
  ASSERT_EQ(a.f_MaterialProp != nullptr, b.f_MaterialProp != nullptr);
  if (a.f_MaterialProp) {
    EXPECT_EQ(a.f_MaterialProp->f_identificateur, b.f_MaterialProp->f_identificateur);
    EXPECT_EQ(a.f_MaterialProp->f_YoungModulusLongitudinal, b.f_MaterialProp->f_YoungModulusLongitudinal);
    EXPECT_EQ(a.f_MaterialProp->f_ShearModulus, b.f_MaterialProp->f_ShearModulus);
    EXPECT_EQ(a.f_MaterialProp->f_Density, b.f_MaterialProp->f_Density);
  }
  ASSERT_EQ(a.f_NonTaperedSectionProp != nullptr, b.f_NonTaperedSectionProp != nullptr);
  if (a.f_NonTaperedSectionProp) {
    EXPECT_EQ(a.f_NonTaperedSectionProp->f_shape, b.f_NonTaperedSectionProp->f_shape);
    EXPECT_EQ(a.f_NonTaperedSectionProp->f_width, b.f_NonTaperedSectionProp->f_width);
    EXPECT_EQ(a.f_NonTaperedSectionProp->f_ML, b.f_NonTaperedSectionProp->f_ML);
  }
  ASSERT_EQ(a.f_TaperingParameters != nullptr, b.f_TaperingParameters != nullptr);
  if (a.f_TaperingParameters) {
    EXPECT_EQ(a.f_TaperingParameters->Items(), b.f_TaperingParameters->Items());
  }
  if (longueurs) {
    EXPECT_EQ(a.f_methodeCalculSectionProp, b.f_methodeCalculSectionProp);
    EXPECT_EQ(a.f_ManufacturingLength, b.f_ManufacturingLength);
    EXPECT_EQ(a.f_TrimOffEnd, b.f_TrimOffEnd);
    EXPECT_EQ(a.f_EIyValuesInput, b.f_EIyValuesInput);
  }
  if (drapeau) {
    EXPECT_EQ(a.f_EIyValuesDefinedOnTestLength, b.f_EIyValuesDefinedOnTestLength);
  }
}

}  // namespace

// Writer and reader must apply the same gate: both skip the whole record here, so the empty stream
// loads without a read error and the nested objects stay null, unlike those of a constructed
// record.
TEST(BattenMechPropRecords, StampOfTheFirstVersionWritesNothing) {
  // The gate is strictly later than 21052014.
  auto b = LatteComplete();
  for (t_ReelTypeEnum largeur : kLargeurs) {
    TMemoryStream s;
    b->f_MaterialProp->ecrire_sur_stream(s, "21052014", largeur);
    b->f_NonTaperedSectionProp->ecrire_sur_stream(s, "21052014", largeur);
    b->ecrire_sur_stream(s, "21052014", largeur);
    EXPECT_EQ(s.Size(), 0);

    s.SetPosition(0);
    auto lue = t_BattenMechProp::LoadFromStream(s, "21052014", largeur);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_TRUE(lue->f_identificateur.empty());
    EXPECT_EQ(lue->f_MaterialProp, nullptr);
    EXPECT_EQ(lue->f_NonTaperedSectionProp, nullptr);
    EXPECT_EQ(lue->f_TaperingParameters, nullptr);
    EXPECT_EQ(lue->f_ManufacturingLength, 0);
  }
}

// Each later gate is tried with its own date and with the following day. Stamps are day, month,
// year and compare as dates, not as text: 06072016 sorts before 21052014 as characters, yet it is
// the later date and gets a record.
TEST(BattenMechPropRecords, LayoutByWidthAndGate) {
  // identifier 256, description (short 256 or Int64 count + bytes), three flags, the
  // material (256 + 5 reals), the section (4 + 7 reals), the tapering (4 + 2 x 3 reals),
  // then the 06072016 items (1 + 5 + 5 reals) and the 10072016 byte.
  struct Cas {
    const char* version;
    bool longueurs;
    bool drapeau;
    bool texteLong;
  };
  auto b = LatteComplete();
  const int64_t lgDescription = int64_t(b->f_description.size());
  for (t_ReelTypeEnum largeur : kLargeurs) {
    const int64_t r = int64_t(ReelSize(largeur));
    for (const Cas& k : std::vector<Cas>{{"22052014", false, false, false},
                                         {"06072016", false, false, false},
                                         {"07072016", true, false, false},
                                         {"10072016", true, false, false},
                                         {"11072016", true, true, false},
                                         {"13022025", true, true, false},
                                         {"14022025", true, true, true}}) {
      SCOPED_TRACE(std::string(k.version) + " width " + std::to_string(r));
      // At 4 bytes a real the first stamp gives 256 + 256 + 3 + 276 + 32 + 28 = 851. The 2016
      // items bring it to 892 and then 893, and the long form of the 20-character description
      // lowers it to 893 - 256 + 28 = 665.
      int64_t attendu = 256 + (k.texteLong ? 8 + lgDescription : 256) + 3 + (256 + 5 * r) + (4 + 7 * r) + (4 + 6 * r);
      if (k.longueurs) attendu += 1 + 10 * r;
      if (k.drapeau) attendu += 1;
      TMemoryStream s;
      b->ecrire_sur_stream(s, k.version, largeur);
      EXPECT_EQ(s.Size(), attendu);

      s.SetPosition(0);
      auto lue = t_BattenMechProp::LoadFromStream(s, k.version, largeur);
      // The reader must consume exactly what was written, or a record that follows in the same
      // stream would start at the wrong byte.
      EXPECT_EQ(s.Position(), s.Size());
      ExpectMemesValeurs(*b, *lue, k.longueurs, k.drapeau);
      if (!k.longueurs) {
        EXPECT_EQ(lue->f_methodeCalculSectionProp, 0);
        EXPECT_EQ(lue->f_EIyValuesInput, (t_vect5{}));
      }
      if (!k.drapeau) {
        EXPECT_FALSE(lue->f_EIyValuesDefinedOnTestLength);
      }
    }
  }
}

// An absent object costs one zero byte. The total is 512 + 2 + 32 + 1 + 42 = 589 bytes, the last
// 42 being one byte, ten 4-byte reals and the final flag.
TEST(BattenMechPropRecords, AbsentObjectsAreFlagsWithoutContent) {
  auto b = LatteComplete();
  b->f_MaterialProp.reset();
  b->f_TaperingParameters.reset();
  TMemoryStream s;
  b->ecrire_sur_stream(s, "11072016", rtSingle);
  // identifier, description, material flag false, section flag and record, tapering flag false, no count.
  EXPECT_EQ(s.Size(), 256 + 256 + 1 + 1 + (4 + 28) + 1 + (1 + 40 + 1));
  EXPECT_EQ(s.Bytes()[512], 0);
  EXPECT_EQ(s.Bytes()[513], 1);
  // The section takes bytes 514 to 545, so the tapering flag is at 546.
  EXPECT_EQ(s.Bytes()[514 + 32], 0);

  s.SetPosition(0);
  auto lue = t_BattenMechProp::LoadFromStream(s, "11072016", rtSingle);
  EXPECT_EQ(lue->f_MaterialProp, nullptr);
  ASSERT_NE(lue->f_NonTaperedSectionProp, nullptr);
  EXPECT_EQ(lue->f_TaperingParameters, nullptr);

  // Copying from it resets the target's material and leaves it reset.
  auto cible = LatteComplete();
  // A null source object empties the target's object instead of freeing it, so code holding the
  // target can go on dereferencing it.
  cible->TransfererFrom(*lue);
  ASSERT_NE(cible->f_MaterialProp, nullptr);
  EXPECT_TRUE(cible->f_MaterialProp->f_identificateur.empty());
  EXPECT_EQ(cible->f_MaterialProp->f_Density, 0);
  ASSERT_NE(cible->f_TaperingParameters, nullptr);
  EXPECT_EQ(cible->f_TaperingParameters->Count(), 0);
  EXPECT_EQ(cible->f_NonTaperedSectionProp->f_EIy, 12.5f);
}

TEST(BattenMechPropRecords, OnlyTheByteOneReadsTrueInTheLastItem) {
  auto b = LatteComplete();
  for (uint8_t octet : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(255)}) {
    TMemoryStream s;
    b->ecrire_sur_stream(s, "11072016", rtDouble);
    // The flag is the last byte of the 11072016 layout, so it can be patched from the end whatever
    // the width. Values 2 and 255 must read as false: the test is equality with 1, not non-zero.
    s.Memory()[s.Size() - 1] = octet;
    s.SetPosition(0);
    EXPECT_EQ(t_BattenMechProp::LoadFromStream(s, "11072016", rtDouble)->f_EIyValuesDefinedOnTestLength, octet == 1)
        << int(octet);
  }
}

TEST(BattenMechPropRecords, LongDescriptionNeedsTheLongTextStamp) {
  auto b = LatteComplete();
  b->f_description = std::string(300, 'd');
  TMemoryStream s;
  b->ecrire_sur_stream(s, "14022025", rtSingle);
  s.SetPosition(0);
  EXPECT_EQ(t_BattenMechProp::LoadFromStream(s, "14022025", rtSingle)->f_description, b->f_description);

  TMemoryStream court;
  // The message text is part of the check, which EXPECT_THROW could not see. FAIL returns from the
  // test, so a missing error is reported and not mistaken for the expected one.
  try {
    b->ecrire_sur_stream(court, "13022025", rtSingle);
    FAIL() << "no error";
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }

  // The identifier and the material name are short texts at every stamp.
  auto c = LatteComplete();
  c->f_MaterialProp->f_identificateur = std::string(256, 'm');
  TMemoryStream m;
  EXPECT_THROW(c->ecrire_sur_stream(m, "14022025", rtSingle), EShortStringConvertError);
}

TEST(BattenMechPropRecords, CopyIsDeepAndResetKeepsObjects) {
  auto b = LatteComplete();
  auto c = t_BattenMechProp::copie(*b);
  ExpectMemesValeurs(*b, *c, true, true);
  EXPECT_NE(c->f_MaterialProp.get(), b->f_MaterialProp.get());
  EXPECT_NE(c->f_TaperingParameters.get(), b->f_TaperingParameters.get());
  b->f_TaperingParameters->ajouter({9, 9, 9});
  EXPECT_EQ(c->f_TaperingParameters->Count(), 2);

  c->RAZ();
  ASSERT_NE(c->f_MaterialProp, nullptr);
  EXPECT_TRUE(c->f_MaterialProp->f_identificateur.empty());
  EXPECT_EQ(c->f_NonTaperedSectionProp->f_shape, 0);
  EXPECT_EQ(c->f_TaperingParameters->Count(), 0);
  EXPECT_FALSE(c->f_EIyValuesDefinedOnTestLength);
  EXPECT_EQ(c->f_EIyValuesInput, (t_vect5{}));

  // Absent objects stay absent through a reset.
  auto lue = t_BattenMechProp::LoadFromStream(*std::make_unique<TMemoryStream>(), "01012010", rtSingle);
  // The stamp predates the first gate, so the nested objects are null and the reset has to step
  // over them without creating any.
  lue->RAZ();
  EXPECT_EQ(lue->f_MaterialProp, nullptr);
}

TEST(BattenMechPropRecords, DamagedInputRaisesTheReadError) {
  auto b = LatteComplete();
  TMemoryStream plein;
  b->ecrire_sur_stream(plein, "14022025", rtSingle);
  const std::vector<uint8_t> octets = plein.Bytes();
  // Every cut.
  for (size_t n = 0; n < octets.size(); ++n) {
    // The full stream is 665 bytes, so n runs from 0 to 664. Even the empty stream must raise
    // here, because this stamp promises a record.
    TMemoryStream s;
    s.SetBytes(std::vector<uint8_t>(octets.begin(), octets.begin() + long(n)));
    EXPECT_THROW(t_BattenMechProp::LoadFromStream(s, "14022025", rtSingle), EReadError) << n;
  }
  // The tapering count sits after identifier, description, material and section.
  const size_t posCompte = 256 + 8 + b->f_description.size() + 1 + (256 + 20) + 1 + (4 + 28) + 1;
  // The count starts at byte 595 and 66 bytes follow it. A row takes 12 bytes at this width, so
  // 1000000 rows would need 12 million bytes, and the byte size of 0x7fffffff rows does not fit in
  // 32 bits.
  for (int32_t compte : {-1, 1000000, 0x7fffffff}) {
    std::vector<uint8_t> faux = octets;
    // Stores the count low byte first: 1000000 is 0x000f4240 and becomes 40 42 0f 00. The cast to
    // unsigned turns -1 into four ff bytes.
    for (int k = 0; k < 4; ++k) faux[posCompte + size_t(k)] = uint8_t(uint32_t(compte) >> (8 * k));
    TMemoryStream s;
    s.SetBytes(std::move(faux));
    EXPECT_THROW(t_BattenMechProp::LoadFromStream(s, "14022025", rtSingle), EReadError) << compte;
  }
  // The material and the section alone.
  TMemoryStream m;
  b->f_MaterialProp->ecrire_sur_stream(m, "14022025", rtExtended);
  EXPECT_EQ(m.Size(), 256 + 50);
  // Drops one of the 306 bytes, so the cut falls inside the last 10-byte real.
  m.SetSize(m.Size() - 1);
  m.SetPosition(0);
  EXPECT_THROW(t_MaterialMechProp::LoadFromStream(m, "14022025", rtExtended), EReadError);
}

}  // namespace mechanical_properties_test
