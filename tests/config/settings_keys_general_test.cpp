/*
 * Checks the general settings groups, from Misc to KwoOnlineServices, through their own load and
 * save functions, since some of these do more than copy keys: they raise a value to a floor, take
 * a default from another key, set the program's default real width or move passwords to the secret
 * store. Groups() binds each table to its key count, its functions and its field checks, and the
 * first tests walk that list. The others write a few keys by hand and watch the record, the store
 * and the shared state. DefaultReelType() and secrets() outlive a test, so the tests run in a
 * fixture that resets both.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/default_reel_type.h"
#include "config/settings_keys_general.h"
#include "foundation/UnitConversionUnite.h"
#include "key_table_checks.h"
#include "platform/secrets.h"

using namespace key_table_checks;

namespace {

using ConfigTable = Table<t_configRecord>;

// A group and the checks of its sub-record's fields.
struct GroupCaseKeysGeneral {
  // Carries load and save beside the table because the round trip must go through the real
  // functions with their special rules, not through the table alone.
  KeyGroup<t_configRecord> group;
  // Each sub-record has its own type. Keeping the check as a std::function lets closures over
  // different member pointer types share one vector.
  std::function<void(const ConfigTable&)> fieldChecks;
};

// Checks that the group's sub-record has one field per key, plus the fields never stored.
template <class G>
std::function<void(const ConfigTable&)> FieldsOf(G t_configRecord::*group, size_t neverStored = 0) {
  // Captures by value, as the closure runs from the static list after FieldsOf has returned and
  // its parameters are gone.
  return [group, neverStored](const ConfigTable& table) {
    EXPECT_EQ(FieldCount<G>(), OwnedFieldCount(table) + neverStored);
    ExpectEachKeyFillsItsOwnField(table, group);
  };
}

const std::vector<GroupCaseKeysGeneral>& Groups() {
  // Built once, on the first call. The name is a label and need not match the member: TrmBatch3
  // fills TrmWizard and ZL fills Zelt. Misc passes 2 for its fields that are never stored; the
  // other groups must have exactly the fields their keys fill.
  static const std::vector<GroupCaseKeysGeneral> groups = {
      {{"Misc", TableMisc, 86, LoadMisc, SaveMisc}, FieldsOf(&t_configRecord::Misc, 2)},
      {{"Units", TableUnits, 10, LoadUnits, SaveUnits}, FieldsOf(&t_configRecord::Units)},
      {{"PanelLayout", TablePanelLayout, 6, LoadPanelLayout, SavePanelLayout}, FieldsOf(&t_configRecord::PanelLayout)},
      {{"Admin", TableAdmin, 2, LoadAdmin, SaveAdmin}, FieldsOf(&t_configRecord::Admin)},
      {{"TrimoraRemoteDataBase", TableTrimoraRemoteDataBase, 3, LoadTrimoraRemoteDataBase, SaveTrimoraRemoteDataBase},
       FieldsOf(&t_configRecord::TrimoraRemoteDataBase)},
      {{"EmailSettings", TableEmailSettings, 7, LoadEmailSettings, SaveEmailSettings},
       FieldsOf(&t_configRecord::EmailSettings)},
      {{"TrmBatch3", TableTrmWizard, 2, LoadTrmWizard, SaveTrmWizard}, FieldsOf(&t_configRecord::TrmWizard)},
      {{"GPSScene", TableGPSScene, 10, LoadGPSScene, SaveGPSScene}, FieldsOf(&t_configRecord::GPSScene)},
      {{"SunPosParams", TableSunPosParams, 6, LoadSunPosParams, SaveSunPosParams},
       FieldsOf(&t_configRecord::SunPosParams)},
      {{"PersonalInformation", TablePersonalInformation, 4, LoadPersonalInformation, SavePersonalInformation},
       FieldsOf(&t_configRecord::PersonalInformation)},
      {{"BrevixConnection", TableBrevixConnection, 2, LoadBrevixConnection, SaveBrevixConnection},
       FieldsOf(&t_configRecord::BrevixConnection)},
      {{"BrevixDefaultValues", TableBrevixDefaultValues, 1, LoadBrevixDefaultValues, SaveBrevixDefaultValues},
       FieldsOf(&t_configRecord::BrevixDefaultValues)},
      {{"BrevixMobile", TableBrevixMobile, 1, LoadBrevixMobile, SaveBrevixMobile},
       FieldsOf(&t_configRecord::BrevixMobile)},
      {{"TrmActions", TableTrmActions, 2, LoadTrmActions, SaveTrmActions}, FieldsOf(&t_configRecord::TrmActions)},
      {{"DQ", TableDQ, 4, LoadDQ, SaveDQ}, FieldsOf(&t_configRecord::DQ)},
      {{"ZL", TableZelt, 4, LoadZelt, SaveZelt}, FieldsOf(&t_configRecord::Zelt)},
      {{"ThirdPartiesModules", TableThirdPartiesModules, 2, LoadThirdPartiesModules, SaveThirdPartiesModules},
       FieldsOf(&t_configRecord::ThirdPartiesModules)},
      {{"KwoOnlineServices", TableKwoOnlineServices, 5, LoadKwoOnlineServices, SaveKwoOnlineServices},
       FieldsOf(&t_configRecord::KwoOnlineServices)},
  };
  return groups;
}

// Names under which the secret store keeps the passwords, made of group, section and value name. A
// new secret key needs its name here, or its password stays behind for the next test.
const char* const kSecretNames[] = {"EmailSettings/SMTPPassword/Value", "DQ/pss/Value",
                                    "KwoOnlineServices/Password/Value"};

// Puts back the process-wide state that the tests change. GoogleTest calls TearDown after a failed
// test body too, so one failure does not spread to later tests.
class GeneralKeysTest : public ::testing::Test {
protected:
  void TearDown() override {
    // EmptyStoreGivesTheGeneralDefaults expects ReelTypeFile to be rtSingle, which holds only
    // while that is the program's default.
    SetDefaultReelType(rtSingle);
    for (const char* name : kSecretNames) secrets().erase(name);
  }
};

// Loads into a new record each time, so a value seen in the result cannot be left over from an
// earlier load.
t_configRecord LoadedFromKeysGeneral(t_KwoIniFile& store, void (*load)(t_KwoIniFile&, t_configRecord&)) {
  t_configRecord r;
  load(store, r);
  return r;
}

}  // namespace

TEST_F(GeneralKeysTest, EveryGroupHasItsKeysAndFieldsInStep) {
  for (const GroupCaseKeysGeneral& g : Groups()) {
    SCOPED_TRACE(g.group.name);
    const ConfigTable& table = g.group.table();
    EXPECT_EQ(table.size(), g.group.keys);
    ExpectNoDuplicateKeys(table);
    g.fieldChecks(table);
  }
}

TEST_F(GeneralKeysTest, EveryKeySurvivesSaveAndLoad) {
  for (const GroupCaseKeysGeneral& g : Groups()) {
    SCOPED_TRACE(g.group.name);
    ExpectRoundTrip(g.group.table(), g.group.load, g.group.save);
    ExpectEachKeyMovesOnlyItsField(g.group.table(), g.group.load, g.group.save);
  }
}

TEST_F(GeneralKeysTest, EmptyStoreGivesTheGeneralDefaults) {
  t_KwoXMLIniFile store("unused.xml");
  t_configRecord r;
  // No group key is opened: with nothing stored, it makes no difference where a group reads, and
  // one store serves the whole list.
  for (const GroupCaseKeysGeneral& g : Groups()) g.group.load(store, r);

  const t_configRecord_Units& u = r.Units;
  // Compared as vectors, so a failure prints the five units together.
  EXPECT_EQ((std::vector<int>{u.Small, u.Large, u.Angle, u.MassSmall, u.MassLarge}),
            (std::vector<int>{TU_MM, TU_M, TU_DEGRE, TU_MASS_GR, TU_MASS_KG}));
  EXPECT_EQ((std::vector<int>{u.DigitsSmall, u.DigitsLarge, u.DigitsAngle, u.DigitsMassSmall, u.DigitsMassLarge}),
            (std::vector<int>{1, 3, 1, 1, 2}));
  EXPECT_EQ(r.Misc.Pt3DSelectorColor, 32768);
  EXPECT_EQ(r.Misc.SailIdentSeparator, "/");
  EXPECT_EQ(r.Misc.LatestIP, "0.0.0.0");
  EXPECT_EQ(r.Misc.PrivacyMode, 1);
  EXPECT_EQ(r.Misc.AutoSaveTimeInterval, 60);
  EXPECT_EQ(r.Misc.ReelTypeFile, rtSingle);
  EXPECT_FLOAT_EQ(r.PanelLayout.StraightEdgeAccuracy, 0.0002f);
  EXPECT_FLOAT_EQ(r.PanelLayout.MaximumMeshDensity, -1.0f);
  EXPECT_EQ(r.EmailSettings.SMTPPort, "25");
  EXPECT_EQ(r.GPSScene.BoatTimeOffset, "00:00:00");
  EXPECT_EQ(r.SunPosParams.ObsUTCOffsetIndex, -1);
  EXPECT_EQ(r.SunPosParams.TimeZoneServiceHost, "https://timezone.example.com");
  EXPECT_EQ(r.SunPosParams.TimeZoneServiceUsername, "");
  EXPECT_EQ(r.BrevixDefaultValues.GenoaTackRef, -1);
  EXPECT_TRUE(r.TrmWizard.ShowIntro);
  EXPECT_TRUE(r.Zelt.SavePdfFile);
  EXPECT_TRUE(r.ThirdPartiesModules.ZeltActive);
  EXPECT_EQ(r.KwoOnlineServices.Host, "https://example.com");
  EXPECT_EQ(r.KwoOnlineServices.ResponseTimeout, 30000);
  EXPECT_EQ(r.KwoOnlineServices.Password, "");
}

TEST_F(GeneralKeysTest, AutosaveIntervalHasAFloorOfThirtySeconds) {
  // Low values are raised to 30, not replaced by the default of 60: 10, 29 and -5 give 30, while
  // 30 and 45 pass unchanged.
  const std::pair<int32_t, int32_t> cases[] = {{10, 30}, {29, 30}, {30, 30}, {45, 45}, {-5, 30}};
  for (auto [stored, loaded] : cases) {
    t_KwoXMLIniFile store("unused.xml");
    store.WriteInteger("Autosave", "TimeInterval", stored);
    EXPECT_EQ(LoadedFromKeysGeneral(store, LoadMisc).Misc.AutoSaveTimeInterval, loaded) << stored;
  }
}

TEST_F(GeneralKeysTest, StackedProfilesFollowTheVerticalModeUnlessStored) {
  t_KwoXMLIniFile store("unused.xml");
  // With only the vertical mode stored, its value becomes the default of the stacked profiles.
  store.WriteBool("MouldEditor", "MouldEditorVert", true);
  EXPECT_TRUE(LoadedFromKeysGeneral(store, LoadMisc).Misc.MouldEditorModeStackedProfiles);
  // The vertical mode is still true in the store, so false can only come from the key written
  // here.
  store.WriteBool("MouldEditor", "MouldEditorModeStackedProfiles", false);
  EXPECT_FALSE(LoadedFromKeysGeneral(store, LoadMisc).Misc.MouldEditorModeStackedProfiles);
}

TEST_F(GeneralKeysTest, StoredRealWidthBecomesTheProgramDefault) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteInteger("ReelType", "File", rtExtended);
  // LoadMisc has an effect outside the record: the width it reads also becomes DefaultReelType().
  EXPECT_EQ(LoadedFromKeysGeneral(store, LoadMisc).Misc.ReelTypeFile, rtExtended);
  EXPECT_EQ(DefaultReelType(), rtExtended);

  // Without the key, the program's default stands.
  t_KwoXMLIniFile empty("unused.xml");
  // The load above left rtExtended as the program's default, so an empty store now gives that and
  // not rtSingle.
  EXPECT_EQ(LoadedFromKeysGeneral(empty, LoadMisc).Misc.ReelTypeFile, rtExtended);

  // A width the program does not know keeps the default rather than dropping reals.
  SetDefaultReelType(rtDouble);
  // The default was moved to rtDouble so that it can be told from the rtExtended stored earlier.
  // Each unknown number must leave both the record and the default at rtDouble.
  for (int32_t unknown : {3, 9, -1}) {
    store.WriteInteger("ReelType", "File", unknown);
    EXPECT_EQ(LoadedFromKeysGeneral(store, LoadMisc).Misc.ReelTypeFile, rtDouble) << unknown;
    EXPECT_EQ(DefaultReelType(), rtDouble);
  }
}

TEST_F(GeneralKeysTest, RemoteDatabaseSwitchIsSavedButNeverLoaded) {
  t_configRecord r;
  r.TrimoraRemoteDataBase.Active = true;
  t_KwoXMLIniFile store("unused.xml");
  SaveTrimoraRemoteDataBase(store, r);
  EXPECT_TRUE(store.ReadBool("Active", "Value", false));

  t_configRecord loaded;
  // Set opposite to the stored true, so a load that took the key would show.
  loaded.TrimoraRemoteDataBase.Active = false;
  LoadTrimoraRemoteDataBase(store, loaded);
  EXPECT_FALSE(loaded.TrimoraRemoteDataBase.Active);  // left as it was
}

TEST_F(GeneralKeysTest, PasswordsStayOutOfTheStore) {
  t_configRecord r;
  r.EmailSettings.SMTPPassword = "mail-pw";
  r.DQ.pss = "dq-pw";
  r.KwoOnlineServices.Password = "online-pw";
  t_KwoXMLIniFile store("unused.xml");
  // A saver writes below the key that is open, so each group is opened, saved and closed before
  // the next one. The loads further down repeat these steps to find the same keys.
  store.OpenKey("EmailSettings", true);
  SaveEmailSettings(store, r);
  store.CloseKey();
  store.OpenKey("DQ", true);
  SaveDQ(store, r);
  store.CloseKey();
  store.OpenKey("KwoOnlineServices", true);
  SaveKwoOnlineServices(store, r);
  store.CloseKey();

  std::string text = store.SerializedText();
  for (const char* pw : {"mail-pw", "dq-pw", "online-pw"}) EXPECT_EQ(text.find(pw), std::string::npos) << pw;
  // The key is still written, but with an empty value. The line break and indentation belong to
  // the pattern because the serialized text is searched as it stands.
  EXPECT_NE(text.find("<Key Name=\"SMTPPassword\">\r\n      <Value Name=\"Value\" Val=\"\"/>"), std::string::npos);
  EXPECT_NE(text.find("<Key Name=\"pss\">\r\n      <Value Name=\"Value\" Val=\"\"/>"), std::string::npos);
  EXPECT_NE(text.find("<Key Name=\"Password\">\r\n      <Value Name=\"Value\" Val=\"\"/>"), std::string::npos);

  t_configRecord back;
  // The values in the store are empty by now, so the passwords this new record receives come from
  // the secret store.
  store.OpenKey("EmailSettings", false);
  LoadEmailSettings(store, back);
  store.CloseKey();
  store.OpenKey("DQ", false);
  LoadDQ(store, back);
  store.CloseKey();
  store.OpenKey("KwoOnlineServices", false);
  LoadKwoOnlineServices(store, back);
  EXPECT_EQ(back.EmailSettings.SMTPPassword, "mail-pw");
  EXPECT_EQ(back.DQ.pss, "dq-pw");
  EXPECT_EQ(back.KwoOnlineServices.Password, "online-pw");
}

TEST_F(GeneralKeysTest, PlainPasswordOfAnOlderFileMovesToTheSecretStore) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteString("SMTPPassword", "Value", "old-plain");
  t_configRecord r;
  // Loading does two things here: the record gets the plain text, and the same text goes into the
  // secret store. The save below can then blank the key without losing the password.
  LoadEmailSettings(store, r);
  EXPECT_EQ(r.EmailSettings.SMTPPassword, "old-plain");
  EXPECT_EQ(secrets().get("EmailSettings/SMTPPassword/Value"), "old-plain");

  SaveEmailSettings(store, r);
  // The fallback ? tells an empty stored value from a missing key.
  EXPECT_EQ(store.ReadString("SMTPPassword", "Value", "?"), "");
  EXPECT_EQ(LoadedFromKeysGeneral(store, LoadEmailSettings).EmailSettings.SMTPPassword, "old-plain");
}

TEST_F(GeneralKeysTest, OnlinePasswordOfAnOlderFileIsNeverTakenAndIsDroppedAtTheNextSave) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteString("Password", "Value", "8F2A77C01B");  // enciphered with another machine's keys
  // Unlike the plain SMTP password, a value stored under this key is passed over: neither the
  // record nor the secret store receives it.
  t_configRecord r = LoadedFromKeysGeneral(store, LoadKwoOnlineServices);
  EXPECT_EQ(r.KwoOnlineServices.Password, "");
  EXPECT_EQ(secrets().get("KwoOnlineServices/Password/Value"), "");

  SaveKwoOnlineServices(store, r);
  EXPECT_EQ(store.ReadString("Password", "Value", "?"), "");

  // With a secret and a stored text both present, the secret is used and the text is ignored
  // again.
  secrets().set("KwoOnlineServices/Password/Value", "kept");
  store.WriteString("Password", "Value", "8F2A77C01B");
  EXPECT_EQ(LoadedFromKeysGeneral(store, LoadKwoOnlineServices).KwoOnlineServices.Password, "kept");
}
