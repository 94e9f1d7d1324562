/*
 * Checks five key tables of t_configRecord, with their loaders and savers, against the store they
 * read and write. groups() lists the tables with their expected key counts, and the first two
 * tests run the shared checks of key_table_checks over it. The later tests take one group at a
 * time: they write raw values or nothing, load a record and compare fields, or save it and search
 * the XML text. Reals lie in the store as whole millionths, so 2.5 is stored as 2500000.
 */
#include <gtest/gtest.h>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys.h"
#include "config/settings_keys_fibres.h"
#include "key_table_checks.h"

using namespace key_table_checks;

namespace {

// The number is the expected key count, written by hand, so a key added to or taken from a table
// needs the same change here. The name only labels failures through SCOPED_TRACE.
std::vector<KeyGroup<t_configRecord>> groups() {
  return {
      {"FormCoupe", ClesFormCoupe, 13},
      {"EvolutionRulesCreator", ClesEvolutionRulesCreator, 30},
      {"StringVizad", ClesStringVizad, 10},
      {"StringVizad2D", ClesStringVizad2D, 16},
      {"Veloscan", ClesVeloscan, 22},
  };
}

}  // namespace

TEST(FibreKeys, GroupsHoldTheirKeysOnceEach) {
  for (const KeyGroup<t_configRecord>& g : groups()) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(KeyCount(g.table()), g.keys);
    ExpectNoDuplicateKeys(g.table());
  }
}

TEST(FibreKeys, EveryFieldSurvivesSaveAndLoad) {
  for (const KeyGroup<t_configRecord>& g : groups()) {
    SCOPED_TRACE(g.name);
    ExpectRoundTrip(g.table());
    ExpectEachKeyMovesOnlyItsField(g.table());
  }
}

TEST(FibreKeys, SubRecordsHaveNoFieldTheKeysForget) {
  // Compares the fields the struct has with those its keys fill, so a field added without a key
  // fails here instead of quietly losing its value on save.
  EXPECT_EQ(FieldCount<t_configRecord_FormCoupe>(), OwnedFieldCount(ClesFormCoupe()));
  EXPECT_EQ(FieldCount<t_configRecord_StringVizad>(), OwnedFieldCount(ClesStringVizad()));
  // The loop machines and the three preset lists have readers of their own.
  EXPECT_EQ(FieldCount<t_configRecord_StringSail2D>(), OwnedFieldCount(ClesStringVizad2D()) + 6);
  EXPECT_EQ(FieldCount<t_VeloscanImportParameters>(), OwnedFieldCount(ClesVeloscan()));

  ExpectEachKeyFillsItsOwnField(ClesFormCoupe(), &t_configRecord::FormCoupe);
  ExpectEachKeyFillsItsOwnField(ClesEvolutionRulesCreator(), &t_configRecord::EvolutionRulesCreator);
  ExpectEachKeyFillsItsOwnField(ClesStringVizad(), &t_configRecord::StringVizad);
  // The group named StringVizad2D fills the member StringSail2D, so the member pointer has to be
  // given and cannot be taken from the group name.
  ExpectEachKeyFillsItsOwnField(ClesStringVizad2D(), &t_configRecord::StringSail2D);
  ExpectEachKeyFillsItsOwnField(ClesVeloscan(), &t_configRecord::Veloscan);
}

TEST(FibreKeys, SignificantValuesAreValueZeroToTwentyNineInOneSection) {
  const auto& table = ClesEvolutionRulesCreator();
  ASSERT_EQ(table.size(), kSignificantValueCount);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_STREQ(table[i].section, "SignificantValues");
    EXPECT_EQ(table[i].ident, "Value" + std::to_string(i));
    EXPECT_EQ(table[i].genre, t_genreCle::Reel);
  }
  // Each key fills the entry of its own index.
  t_configRecord r;
  GroupStore g("EvolutionRulesCreator");
  // 2500000 millionths come back as 2.5 in entry 29, which is VS_OUTLINETWISTEXITPOS. An enum
  // value inserted before it would shift the entries and fail here.
  g.store.WriteInteger("SignificantValues", "Value29", 2500000);
  LoadEvolutionRulesCreator(g.store, r);
  EXPECT_FLOAT_EQ(r.EvolutionRulesCreator.ArrayOfSignificantValues[VS_OUTLINETWISTEXITPOS], 2.5f);
}

TEST(FibreKeys, MissingSignificantValuesTakeTheDefaultOfTheirBand) {
  t_configRecord r;
  GroupStore g("EvolutionRulesCreator");
  // Nothing was written, so each entry gets its default. The cases sample three bands: 0.001 for
  // the chords, 1.0 for head angle and twist, 0.01 for the outline values.
  LoadEvolutionRulesCreator(g.store, r);
  const auto& values = r.EvolutionRulesCreator.ArrayOfSignificantValues;
  struct Case {
    t_vsig index;
    float expected;
  } cases[] = {
      {VS_FOOTCHORD, 0.001f},         {VS_HEADCHORD, 0.001f},          {VS_HEADANGLE, 1.0f},
      {VS_HEADTWIST, 1.0f},           {VS_OUTLINEROACHCAMBER, 0.01f},  {VS_OUTLINEROACHDRAFT, 0.01f},
      {VS_OUTLINETWISTEXITPOS, 0.01f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(values[c.index], c.expected) << "index " << int(c.index);
}

TEST(FibreKeys, EmptyStoreGivesTheDefaults) {
  t_configRecord r;
  {
    GroupStore g("FormCoupe");
    LoadFormCoupe(g.store, r);
  }
  EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultMaterialWidth, 1.37f);
  EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultMaterialMargin, 0.01f);
  EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultPanelsMargin, 0.01f);
  EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultSlidingThresholdAngle, 0.05236f);
  EXPECT_TRUE(r.FormCoupe.PreNestOptimisationActiveForNewNestedPanels);
  {
    GroupStore g("StringVizad");
    LoadStringVizad(g.store, r);
  }
  EXPECT_EQ(r.StringVizad.RatioDisplayedFibersToTracedFibers, 100);
  EXPECT_FLOAT_EQ(r.StringVizad.DPIMeasurerDefaultRadiusFactor, 0.166667f);
  {
    GroupStore g("StringVizad2D");
    LoadStringVizad2D(g.store, r);
  }
  EXPECT_FLOAT_EQ(r.StringSail2D.ScrimXPlyAngle, 0.785398f);
  EXPECT_FLOAT_EQ(r.StringSail2D.MargeCnxSavedPaths, -1.0f);
  EXPECT_FLOAT_EQ(r.StringSail2D.FrameMargin, 0.1f);
  {
    GroupStore g("Veloscan");
    LoadVeloscan(g.store, r);
  }
  EXPECT_EQ(r.Veloscan.MainsailId, 1);
  EXPECT_EQ(r.Veloscan.GenoaId, 0);
  EXPECT_FLOAT_EQ(r.Veloscan.GenoaSheetingAngleDefinedValue, 13.0f);
}

TEST(FibreKeys, StoredFormOfTheKeys) {
  t_configRecord r;
  GroupStore coupe("FormCoupe");
  // Loading from the empty store puts the defaults in the record, so the save below writes known
  // numbers: 0.05236 becomes 52360.
  LoadFormCoupe(coupe.store, r);
  SaveFormCoupe(coupe.store, r);
  std::string xml = CompactXml(coupe.store);
  EXPECT_NE(xml.find("<Value Name=\"DefaultSlidingThresholdAngle\" Val=\"52360\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Key Name=\"GenParams\"><Value Name=\"DisplayOnlyNonEmptyLayers\" Val=\"-1\"/>"),
            std::string::npos);

  // The group is "StringVizad2D" whatever the record calls it.
  GroupStore layout("StringVizad2D");
  LoadStringVizad2D(layout.store, r);
  SaveStringVizad2D(layout.store, r);
  xml = CompactXml(layout.store);
  EXPECT_NE(xml.find("<Key Name=\"StringVizad2D\"><Key Name=\"Panel\"><Value Name=\"Margin\" Val=\"500000\"/>"),
            std::string::npos)
      << xml;
  // The three values must follow one another in this order, so the match also depends on the order
  // in which the keys are saved.
  EXPECT_NE(xml.find("<Key Name=\"Scrim\"><Value Name=\"Space\" Val=\"150000\"/><Value Name=\"Margin\" "
                     "Val=\"150000\"/><Value Name=\"XPlyAngle\" Val=\"785398\"/>"),
            std::string::npos);
}

TEST(FibreKeys, BadInputIsTheStoresBusiness) {
  GroupStore g("Veloscan");
  g.store.WriteString("MainsailId", "Value", "main");  // not an integer: the XML store gives -1
  g.store.WriteInteger("Retired", "Value", 4);
  t_configRecord r;
  ASSERT_NO_THROW(LoadVeloscan(g.store, r));
  // The default of MainsailId is 1, so -1 shows that the loader takes what the store makes of the
  // text and does not fall back. The unstored GenoaId still gets its default 0.
  EXPECT_EQ(r.Veloscan.MainsailId, -1);
  EXPECT_EQ(r.Veloscan.GenoaId, 0);

  // A second store is needed because g holds the Retired key written above; here the key could
  // only come from the save.
  GroupStore out("Veloscan");
  SaveVeloscan(out.store, r);
  EXPECT_FALSE(out.store.KeyExists("Retired"));
}
