/*
 * Checks the key tables of the view settings and the functions that load and save through them.
 * The groups stored in t_configRecord are listed once with their table, key count, load and save,
 * and the general checks loop over that list. View points are checked beside it, because their
 * functions work on another record and need a name. The later tests pin what the loops cannot
 * know: default values, the stored form of reals and flags, and what happens to stored values out
 * of range or of the wrong kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys_view.h"
#include "key_table_checks.h"

using namespace key_table_checks;

namespace {

using R = t_configRecord;
using t_table = Table<R>;

// The key counts are written by hand on purpose: a row added to or lost from a table makes the
// first test fail until the number here is changed too.
const std::vector<KeyGroup<R>>& groupesKeysView() {
  static const std::vector<KeyGroup<R>> g = {
      {"View3D", ClesView3D, 62, LoadView3D, SaveView3D},
      {"PresentationProperties", ClesPresentationProperties, 7, LoadPresentationProperties,
       SavePresentationProperties},
      {"ThumbNail", ClesThumbNail, 2, LoadThumbNail, SaveThumbNail},
      {"Param3DScreenShotOptions", ClesParam3DScreenShotOptions, 24, LoadParam3DScreenShotOptions,
       SaveParam3DScreenShotOptions},
      {"ImageMappingCalc", ClesImageMappingCalc, 17, LoadImageMappingCalc, SaveImageMappingCalc},
      {"PositionnementCamAdvanced", ClesPositionnementCamAdvanced, 2, LoadPositionnementCamAdvanced,
       SavePositionnementCamAdvanced},
      {"VisuConfig", ClesVisuConfigIndex, 1, LoadVisuConfigIndex, SaveVisuConfigIndex},
  };
  return g;
}

// A view point saved and loaded under its name.
void chargeVue(t_KwoIniFile& store, t_visuViewPoint& vp) { LoadViewPoint(store, "Side", vp); }
// Saves a changed copy, since the point is const and must carry the name chargeVue asks for; saved
// under another name, it would not be found by the load.
void sauveVue(t_KwoIniFile& store, const t_visuViewPoint& vp) {
  t_visuViewPoint nomme = vp;
  nomme.nom = "Side";
  SaveViewPoint(store, nomme);
}

}  // namespace

TEST(ViewKeys, EachGroupHasItsKeyCountAndNoKeyTwice) {
  for (const KeyGroup<R>& g : groupesKeysView()) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(g.table().size(), g.keys);
    ExpectNoDuplicateKeys(g.table());
  }
  // One key for the projection, nine for the components of three vectors and two for the reals: 1
  // + 9 + 2 = 12.
  EXPECT_EQ(ClesViewPoint().size(), 12u);
  ExpectNoDuplicateKeys(ClesViewPoint());
}

TEST(ViewKeys, EveryKeyFillsItsOwnFieldOfItsGroup) {
  for (const KeyGroup<R>& g : groupesKeysView()) {
    SCOPED_TRACE(g.name);
    ExpectEachKeyFillsItsOwnField(g.table());
    // The check above looks at the table alone; this one goes through the group's real load and
    // save functions as well.
    ExpectEachKeyMovesOnlyItsField(g.table(), g.load, g.save);
  }
  ExpectEachKeyFillsItsOwnField(ClesViewPoint());
  ExpectEachKeyMovesOnlyItsField(ClesViewPoint(), chargeVue, sauveVue);

  // Besides the keyed fields, a sub-record holds only the fields no key fills.
  EXPECT_EQ(FieldCount<t_configRecord_View3D>(), OwnedFieldCount(ClesView3D()) + 2);
  // A field added to the record without a key breaks this equality. Either give it a row in the
  // table or, if it is not to be stored under a key, raise the number added here.
  EXPECT_EQ(FieldCount<t_configRecord_PresentationProperties>(), OwnedFieldCount(ClesPresentationProperties()) + 1);
  EXPECT_EQ(FieldCount<t_configRecord_ThumbNail>(), OwnedFieldCount(ClesThumbNail()));
  EXPECT_EQ(FieldCount<t_configRecord_Param3DScreenShotOptions>(), OwnedFieldCount(ClesParam3DScreenShotOptions()));
  EXPECT_EQ(FieldCount<t_configRecord_ImageMappingCalc>(), OwnedFieldCount(ClesImageMappingCalc()));
  EXPECT_EQ(FieldCount<t_configRecord_PositionnementCamAdvanced>(), OwnedFieldCount(ClesPositionnementCamAdvanced()));
  // A view point: the projection, three vectors of three and two reals.
  EXPECT_EQ(FieldCount<t_viewPoint>(), 6u);

  // Changes the keyed fields of the groups on one record, then resets the sub-records they belong
  // to. If the result still differs from a fresh record, some row points at a field outside these
  // groups.
  R r;
  for (const KeyGroup<R>& g : groupesKeysView()) ChangeEveryField(r, g.table());
  // These two flags have no key in the tables, so they must keep their initial false while the
  // keyed fields around them change.
  EXPECT_FALSE(r.View3D.TdxInputDLLRegistered);
  EXPECT_FALSE(r.PresentationProperties.ShowFabricSheet);
  r.View3D = {};
  r.PresentationProperties = {};
  r.ThumbNail = {};
  r.Param3DScreenShotOptions = {};
  r.ImageMappingCalc = {};
  r.PositionnementCamAdvanced = {};
  r.confVisu = {};
  EXPECT_TRUE(r == R{});
}

TEST(ViewKeys, SaveThenLoadGivesBackEveryField) {
  for (const KeyGroup<R>& g : groupesKeysView()) {
    SCOPED_TRACE(g.name);
    ExpectRoundTrip(g.table(), g.load, SaveUnderGroupKey(g));
  }

  t_visuViewPoint vp;
  // Without changed values the comparison would also pass if nothing had been saved, as a load
  // from an empty store gives the defaults.
  ChangeEveryField(vp, ClesViewPoint());
  vp.nom = "Side";
  t_KwoXMLIniFile store("unused.xml");
  SaveViewPoint(store, vp);
  t_visuViewPoint lu;
  LoadViewPoint(store, "Side", lu);
  EXPECT_EQ(lu.nom, "Side");
  // The load limits the projection to two modes, so the changed value has to be a valid one to
  // come back unaltered.
  EXPECT_EQ(lu.viewPoint.modeProjection, MPOrtho);
  ExpectSameValues(vp, lu, ClesViewPoint());
}

TEST(ViewKeys, EmptyStoreGivesTheViewDefaults) {
  R v = LoadedFromEmptyStore(LoadView3D);
  // The colour packs blue, green and red from high byte to low: 187 * 65536 + 136 * 256 + 85 =
  // 12290133, or 0xBB8855.
  EXPECT_EQ(v.View3D.BackGroundColor, 12290133);
  EXPECT_EQ(v.View3D.BackGroundColor & 0xFF, 85);  // red in the low byte
  EXPECT_EQ((v.View3D.BackGroundColor >> 8) & 0xFF, 136);
  EXPECT_EQ((v.View3D.BackGroundColor >> 16) & 0xFF, 187);
  // Same byte order as above: red is 0x11, green 0x33 and blue 0xBB.
  EXPECT_EQ(v.View3D.ReferencePlanColor, 0xBB3311);
  EXPECT_FLOAT_EQ(v.View3D.FarClipPlanDist, 500.0f);
  EXPECT_FLOAT_EQ(v.View3D.NearClipPlanDist, 0.02f);
  EXPECT_FLOAT_EQ(v.View3D.LineWidth, 0.75f);
  EXPECT_FLOAT_EQ(v.View3D.VerticalsEnd, 100.0f);
  EXPECT_TRUE(v.View3D.ReferencePlanShowGrid);
  EXPECT_EQ(v.View3D.ModeCouleurAffichageCourburesGauss, 4);
  EXPECT_FALSE(v.View3D.AMD_Mode);

  R s = LoadedFromEmptyStore(LoadParam3DScreenShotOptions);
  EXPECT_EQ(s.Param3DScreenShotOptions.BackgroundColorR, 250);
  EXPECT_EQ(s.Param3DScreenShotOptions.BackgroundColorG, 0);
  EXPECT_EQ(s.Param3DScreenShotOptions.BackgroundColorB, 200);
  EXPECT_EQ(s.Param3DScreenShotOptions.AnimationDuration, 2000);
  EXPECT_EQ(s.Param3DScreenShotOptions.JpegQuality, 80);
  EXPECT_EQ(s.Param3DScreenShotOptions.WebServerHost, "presentations.example.com");
  EXPECT_EQ(s.Param3DScreenShotOptions.WebServiceName, "Trimora Web Presentation");
  EXPECT_TRUE(s.Param3DScreenShotOptions.WebUseSSL);
  EXPECT_EQ(s.Param3DScreenShotOptions.WebInstallationId, "");

  EXPECT_EQ(LoadedFromEmptyStore(LoadThumbNail).ThumbNail.View3DBackGroundColor, 12290133);
  EXPECT_FLOAT_EQ(LoadedFromEmptyStore(LoadImageMappingCalc).ImageMappingCalc.OutlineMargin, -1.0f);
  EXPECT_EQ(LoadedFromEmptyStore(LoadImageMappingCalc).ImageMappingCalc.PNGMaxWidth, -1);
  EXPECT_FLOAT_EQ(LoadedFromEmptyStore(LoadPositionnementCamAdvanced).PositionnementCamAdvanced.ViewScaleFactor, 0.5f);
  EXPECT_TRUE(LoadedFromEmptyStore(LoadPresentationProperties).PresentationProperties.ShowMeasurementTools);
  EXPECT_EQ(LoadedFromEmptyStore(LoadVisuConfigIndex).confVisu.visuConfigEnCours, -1);
}

TEST(ViewKeys, WritesTheStoredNamesAndForms) {
  t_KwoXMLIniFile store("unused.xml");
  // Creates and opens the group's key first, because SaveView3D writes its sections below the key
  // that is open.
  ASSERT_TRUE(store.OpenKey("View3D", true));
  R r = LoadedFromEmptyStore(LoadView3D);
  // The default is false, so the flag is switched on to make its stored form visible.
  r.View3D.AMD_Mode = true;
  SaveView3D(store, r);
  // The default line width 0.75 is stored as 750000 millionths.
  EXPECT_EQ(store.ReadString("LineWidth", "Width", ""), "750000");
  const std::string xml = store.SerializedText();
  size_t cle = xml.find("<Key Name=\"OpenGLStrictMode\">");
  ASSERT_NE(cle, std::string::npos);
  // Flags are stored as -1 for true. Comparing with the position of the first value after the key
  // ties the match to this key; a plain search could find a value of the same name further down.
  EXPECT_EQ(xml.find("<Value Name=\"active\" Val=\"-1\"/>", cle), xml.find("<Value", cle));
}

TEST(ViewKeys, ScreenshotColourBytesWrapAStoredWideValue) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteInteger("Options", "BackgroundColorR", 300);
  R r;
  LoadParam3DScreenShotOptions(store, r);
  // The field holds one byte, so 300 becomes 300 - 256 = 44.
  EXPECT_EQ(r.Param3DScreenShotOptions.BackgroundColorR, 44);
  // Green is not stored and keeps its default, untouched by the wide value of its neighbour.
  EXPECT_EQ(r.Param3DScreenShotOptions.BackgroundColorG, 0);
}

TEST(ViewKeys, DefaultWebNotesKeepLineBreaksAndTagsThroughTheFile) {
  // Values are stored in XML attributes, where a raw line break is read back as a space and a bare
  // less-than sign is not allowed. The notes survive only if both are escaped on writing.
  const std::string notes = "Notes:\r\n<i>Enter some information</i>\r\n<b>Using HTML code</b>";
  const std::string fichier = std::string(TRIMORA_TEST_WORK_DIR) + "/web_notes.xml";
  // A file left by an earlier run would be loaded below and could hide a failed save.
  std::filesystem::remove(fichier);
  {
    // The inner block ends this store before the file is read again, so the notes compared at the
    // end must come from the file.
    t_KwoXMLIniFile store(fichier);
    int32_t trouve = -1;
    store.LoadData(trouve);
    ASSERT_TRUE(store.OpenKey("Param3DScreenShotOptions", true));
    R r = LoadedFromEmptyStore(LoadParam3DScreenShotOptions);
    EXPECT_EQ(r.Param3DScreenShotOptions.WebNotes, notes);
    SaveParam3DScreenShotOptions(store, r);
    store.SaveData();
  }
  t_KwoXMLIniFile store(fichier);
  int32_t trouve = -1;
  store.LoadData(trouve);
  // Opened without creating it: the assertion fails if the save did not put the key into the file.
  ASSERT_TRUE(store.OpenKey("Param3DScreenShotOptions", false));
  R lu;
  LoadParam3DScreenShotOptions(store, lu);
  EXPECT_EQ(lu.Param3DScreenShotOptions.WebNotes, notes);
}

TEST(ViewKeys, ViewPointProjectionIsKeptToPerspectiveOrOrtho) {
  struct Cas {
    int32_t stocke;
    t_modeProjection attendu;
  };
  // Modes are limited to 0 and 1, not replaced by the default: 7 becomes 1 (ortho) and -3 becomes
  // 0 (perspective). The two valid values pass unchanged.
  for (Cas c : {Cas{7, MPOrtho}, Cas{-3, MPPerspective}, Cas{0, MPPerspective}, Cas{1, MPOrtho}}) {
    t_KwoXMLIniFile store("unused.xml");
    store.WriteInteger("Top", "modeProjection", c.stocke);
    // Vector components have their own keys with X, Y or Z at the end; Z is index 2, and 2500000
    // millionths give 2.5.
    store.WriteString("Top", "posViseeZ", "2500000");
    t_visuViewPoint vp;
    LoadViewPoint(store, "Top", vp);
    EXPECT_EQ(vp.viewPoint.modeProjection, c.attendu) << c.stocke;
    EXPECT_FLOAT_EQ(vp.viewPoint.posVisee[2], 2.5f);
    EXPECT_FLOAT_EQ(vp.viewPoint.posOeil[0], 0.0f);
  }
}

TEST(ViewKeys, AValueOfTheWrongKindGivesTheStoresConversion) {
  t_KwoXMLIniFile store("unused.xml");
  // A text that is no number does not throw and does not bring back the key's default; the store's
  // own conversion yields -1.
  store.WriteString("SectionsNumber", "Value", "many");
  // A key that is in no table must not disturb the load.
  store.WriteString("Extra", "Unknown", "kept out");
  R r;
  EXPECT_NO_THROW(LoadView3D(store, r));
  EXPECT_EQ(r.View3D.SectionsNumber, -1);
}
