/*
 * Checks that a sail specification library survives being written to a binary stream and read
 * back, under format stamps that store different sets of fields. Tests fill a library, write it
 * with Ecrire, read it into a fresh one with Lire and pass both to ComparerBibliotheque, which
 * walks down through ComparerSpec to ComparerParam and expects a default wherever the stamp leaves
 * a field out. Other tests patch or cut the written bytes at computed offsets and expect
 * EReadError with an emptied library. The last group bounds the time and memory spent on loading
 * rules whose keys multiply.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "support/sail_spec_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace sail_spec_stream_test {

using Bytes = std::vector<uint8_t>;
using testsupport::FillSailSpecLibrary;
using testsupport::SpecPicture;

// Passes an empty folder and keeps the stored data, so the bytes depend on the library, stamp,
// real type and group alone. Two writes can be compared byte for byte only if the group matches
// too, because it defaults to 7 here.
Bytes Ecrire(const t_ListeSailSpec& p_lib, const t_chaine8& p_version, t_ReelTypeEnum p_reel = rtDouble,
             int32_t p_groupe = 7) {
  TMemoryStream flux;
  p_lib.SaveToStream(flux, p_version, p_groupe, "", true, p_reel);
  return flux.Bytes();
}

void Lire(t_ListeSailSpec& pv_lib, const Bytes& p_octets, int32_t* pv_groupe = nullptr) {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  // Writing leaves the position at the end, so without this rewind the load would find nothing to
  // read.
  flux.SetPosition(0);
  // The odd start value shows up in pv_groupe if a load returns without setting the group. Old
  // stamps that store no group are expected to give 0, not -99.
  int32_t groupe = -99;
  pv_lib.LoadFromStream(flux, groupe);
  if (pv_groupe) *pv_groupe = groupe;
}

std::string Bytes2Text(const TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

// Where the fields of the record start at "06112024" with no shared option list.
constexpr size_t kDebutSpecs = 9 + 1 + 4 + 256 + 4;  // count of specifications
// With the terms above, the count of specifications is at 274 and the first record at 278. A
// shared option list would be written before them and move both, which is why tests using these
// offsets have none.
constexpr size_t kDebutPremiereSpec = kDebutSpecs + 4;
// 278 + 256 + 2 = 536: the name block of the first specification and two more bytes come before
// its picture count. This holds for the first specification only.
constexpr size_t kDebutImages = kDebutPremiereSpec + 256 + 2;  // picture count

// Copies bytes because the positions are rarely multiples of 4, where a cast to int32_t* would not
// be allowed. There is no range check: p_position + 4 must not exceed the size.
void PoserI32(Bytes& pv_octets, size_t p_position, int32_t p_valeur) {
  std::memcpy(pv_octets.data() + p_position, &p_valeur, 4);
}
int32_t LireI32(const Bytes& p_octets, size_t p_position) {
  int32_t v;
  std::memcpy(&v, p_octets.data() + p_position, 4);
  return v;
}

// ---- Field-by-field comparison, each field checked only where the stamp stores it.

struct t_Presence {
  t_chaine8 version;
  // The date comes first and the stamp under test second. With stamp "06112024", apres("05112024")
  // is true, so the fields that depend on that date are expected back.
  bool apres(const char* p_date) const { return VersionPosterieureA(p_date, version); }
};

// Takes the expected value from src when the stamp stores the field, otherwise the default a
// reader must leave. The ASSERT on the option count ends this helper only, not the calling test,
// and protects the indexed loop below it.
void ComparerParam(const t_SailSpecParam& lu, const t_SailSpecParam& src, const t_Presence& v,
                   const std::string& ou) {
  SCOPED_TRACE(ou + " " + src.f_Name);
  EXPECT_EQ(lu.f_Name, src.f_Name);
  EXPECT_EQ(lu.f_Caption, v.apres("17082011") ? src.f_Caption : "");
  EXPECT_EQ(lu.f_Kind, src.f_Kind);
  EXPECT_EQ(lu.f_Mandatory, src.f_Mandatory);
  ASSERT_EQ(lu.OptionCount(), src.OptionCount());
  const bool conditions = v.apres("27102019");
  const bool commentaires = v.apres("05042023");
  for (int32_t i = 0; i < src.OptionCount(); ++i) {
    EXPECT_EQ(lu.OptionValues()[i], src.OptionValues()[i]);
    EXPECT_EQ(lu.OptionConditions()[i], conditions ? src.OptionConditions()[i] : "");
    EXPECT_EQ(lu.OptionComments()[i], commentaires ? src.OptionComments()[i] : "");
    EXPECT_EQ(lu.OptionPictureNames()[i], commentaires ? src.OptionPictureNames()[i] : "");
    // A picture is found again through its name, so an option without one is expected to come back
    // with an empty bitmap even if the source had a picture.
    EXPECT_EQ(lu.OptionPictures()[size_t(i)],
              commentaires && !src.OptionPictureNames()[i].empty() ? src.OptionPictures()[size_t(i)] : t_Bitmap32{});
  }
  EXPECT_EQ(lu.f_VariableName, src.f_VariableName);
  EXPECT_EQ(lu.f_TypeMesure, src.f_TypeMesure);
  EXPECT_EQ(lu.f_Unite, src.f_Unite);
  const bool textes = v.apres("15082011");
  EXPECT_EQ(lu.f_Condition, textes ? src.f_Condition : "");
  EXPECT_EQ(lu.f_Hint, textes ? src.f_Hint : "");
  EXPECT_EQ(lu.f_PictureName, textes ? src.f_PictureName : "");
  // Same rule as for options: a picture without a name is not attached on reading, whatever the
  // stamp.
  EXPECT_EQ(lu.f_Picture, textes && !src.f_PictureName.empty() ? src.f_Picture : t_Bitmap32{});
  const bool cache = v.apres("05112024");
  EXPECT_EQ(lu.f_HiddenValue, cache ? src.f_HiddenValue : "");
  EXPECT_EQ(lu.f_AlwaysHidden, cache && src.f_AlwaysHidden);
}

void ComparerSpec(const t_SailSpec& lu, const t_SailSpec& src, const t_Presence& v) {
  SCOPED_TRACE(src.f_Name);
  EXPECT_EQ(lu.f_Name, src.f_Name);
  // Where the stamp does not store the flag, the && makes the expected value false, whatever the
  // source holds.
  EXPECT_EQ(lu.f_SpareFlag, v.apres("22082011") && src.f_SpareFlag);
  EXPECT_EQ(lu.f_MaterialChoice, v.apres("22082011") && src.f_MaterialChoice);

  const bool pages = v.apres("15082011");
  // Later loops index the source with positions from lu, so each list's count is asserted before
  // its loop. A mismatch leaves this helper, and the caller goes on to the next specification.
  ASSERT_EQ(lu.f_ListePages.Count(), pages ? src.f_ListePages.Count() : 0);
  for (int32_t i = 0; i < lu.f_ListePages.Count(); ++i)
    EXPECT_EQ(lu.f_ListePages.GetPage(i)->f_Name, src.f_ListePages.GetPage(i)->f_Name);
  ASSERT_EQ(lu.f_ListeCategories.Count(), src.f_ListeCategories.Count());
  for (int32_t i = 0; i < lu.f_ListeCategories.Count(); ++i) {
    const t_sailSpecCategory* c = lu.f_ListeCategories.GetCategory(i);
    const t_sailSpecCategory* s = src.f_ListeCategories.GetCategory(i);
    EXPECT_EQ(c->f_Name, s->f_Name);
    // The two libraries own separate page objects, so pointers can't be compared directly. The
    // source page is turned into its index, and the category read must point at the page of the
    // same index in its own list. With no page, or a stamp without pages, the index is -1 and
    // nullptr is expected.
    const int32_t page = pages ? src.f_ListePages.IndexOf(s->f_Page) : -1;
    EXPECT_EQ(c->f_Page, page < 0 ? nullptr : lu.f_ListePages.GetPage(page)) << i;
  }

  ASSERT_EQ(lu.f_ListeParams.Count(), src.f_ListeParams.Count());
  for (int32_t i = 0; i < lu.f_ListeParams.Count(); ++i) {
    const t_SailSpecParam* p = lu.f_ListeParams.GetParam(i);
    const t_SailSpecParam* s = src.f_ListeParams.GetParam(i);
    ComparerParam(*p, *s, v, "param");
    // Translated by index like the pages above: the parameter read must refer to a category of its
    // own specification, never to one of the source.
    const int32_t cat = src.f_ListeCategories.IndexOf(s->f_Category);
    EXPECT_EQ(p->f_Category, cat < 0 ? nullptr : lu.f_ListeCategories.GetCategory(cat));
  }

  ASSERT_EQ(lu.f_ListeLoadingRules.Count(), src.f_ListeLoadingRules.Count());
  for (int32_t i = 0; i < lu.f_ListeLoadingRules.Count(); ++i) {
    const t_SailElemLoadingRule* r = lu.f_ListeLoadingRules.Items()[size_t(i)];
    const t_SailElemLoadingRule* s = src.f_ListeLoadingRules.Items()[size_t(i)];
    EXPECT_EQ(r->f_ElemKind, s->f_ElemKind);
    EXPECT_EQ(r->f_Name, v.apres("27012014") ? s->f_Name : "");
    ASSERT_EQ(r->f_DependentParams.Count(), s->f_DependentParams.Count());
    // Dependent parameters are references into the parameter list, so each one is mapped through
    // its index in the source. This needs every dependent parameter of the source to belong to
    // that same specification.
    for (int32_t k = 0; k < r->f_DependentParams.Count(); ++k)
      EXPECT_EQ(r->f_DependentParams.Get(k),
                lu.f_ListeParams.GetParam(src.f_ListeParams.IndexOf(s->f_DependentParams.Get(k))));
    EXPECT_EQ(r->f_Keys.Lines(), s->f_Keys.Lines());
    EXPECT_EQ(r->f_Values.Lines(), s->f_Values.Lines());
  }

  const bool exports = v.apres("06092011");
  const bool nommes = v.apres("08012012");
  // Before named exports, a stream gives exactly one export, called "Default". At "07092011", for
  // instance, it carries the template and cell lists of the source's first export and the others
  // are dropped. The source must therefore have at least one export in each specification when
  // such stamps are compared.
  ASSERT_EQ(lu.f_ListeExcelExports.Count(), nommes ? src.f_ListeExcelExports.Count() : 1);
  for (int32_t i = 0; i < lu.f_ListeExcelExports.Count(); ++i) {
    const t_SailSpecExcelExport* e = lu.f_ListeExcelExports.GetExport(i);
    const t_SailSpecExcelExport* s = src.f_ListeExcelExports.GetExport(i);
    EXPECT_EQ(e->f_Name, nommes ? s->f_Name : "Default");
    EXPECT_EQ(e->f_TemplateFileName, exports ? s->f_TemplateFileName : "");
    EXPECT_EQ(e->f_LinkedExportName, nommes ? s->f_LinkedExportName : "");
    EXPECT_EQ(e->f_TemplateFile->Bytes(), exports ? s->f_TemplateFile->Bytes() : Bytes{});
    EXPECT_EQ(e->f_VariableNames.Lines(), exports ? s->f_VariableNames.Lines() : std::vector<std::string>{});
    EXPECT_EQ(e->f_CellNames.Lines(), exports ? s->f_CellNames.Lines() : std::vector<std::string>{});
  }
}

void ComparerBibliotheque(const t_ListeSailSpec& lu, const t_ListeSailSpec& src, const t_Presence& v) {
  // The literal is the name the reader gives a library whose stamp does not store one.
  EXPECT_EQ(lu.f_LibraryName, v.apres("31082011") ? src.f_LibraryName : "20110901");
  const bool options = v.apres("26102011");
  ASSERT_EQ(lu.f_ListeOptions.Count(), options ? src.f_ListeOptions.Count() : 0);
  for (int32_t i = 0; i < lu.f_ListeOptions.Count(); ++i) {
    EXPECT_EQ(lu.f_ListeOptions.Get(i)->f_Name, src.f_ListeOptions.Get(i)->f_Name);
    EXPECT_EQ(lu.f_ListeOptions.Get(i)->f_Values.Lines(), src.f_ListeOptions.Get(i)->f_Values.Lines());
  }
  ASSERT_EQ(lu.Count(), src.Count());
  for (int32_t i = 0; i < lu.Count(); ++i) ComparerSpec(*lu.GetSailSpec(i), *src.GetSailSpec(i), v);
  const bool logo = v.apres("04012012");
  EXPECT_EQ(lu.f_LogoFileName, logo ? src.f_LogoFileName : "");
  EXPECT_EQ(lu.f_Logo, logo ? src.f_Logo : t_Bitmap32{});
  // The two "changeable" flags default to true, unlike the other flags compared in these helpers,
  // so they can't be written with a plain &&.
  EXPECT_EQ(lu.f_LogoUserChangeable, logo ? src.f_LogoUserChangeable : true);
  EXPECT_EQ(lu.f_BackgroundFileName, logo ? src.f_BackgroundFileName : "");
  EXPECT_EQ(lu.f_Background, logo ? src.f_Background : t_Bitmap32{});
  EXPECT_EQ(lu.f_BackgroundUserChangeable, logo ? src.f_BackgroundUserChangeable : true);
  const bool excel = v.apres("23112012");
  EXPECT_EQ(lu.f_AutoExcelFileName, excel ? src.f_AutoExcelFileName : "");
  EXPECT_EQ(lu.f_AutoExcelFile->Bytes(), excel ? src.f_AutoExcelFile->Bytes() : Bytes{});
  EXPECT_EQ(lu.f_DisplayedMessage, v.apres("09122012") ? src.f_DisplayedMessage : "");
  // Defaults differ from field to field: the tack reference, measurement method and attachments
  // modes fall back to -1, the two barber fields to 0.
  EXPECT_EQ(lu.f_DefaultTackRefMode, v.apres("29122016") ? src.f_DefaultTackRefMode : -1);
  EXPECT_EQ(lu.f_DefaultMeasurementMethod, v.apres("01022017") ? src.f_DefaultMeasurementMethod : -1);
  EXPECT_EQ(lu.f_DefaultAttachmentsMode, v.apres("02112022") ? src.f_DefaultAttachmentsMode : -1);
  EXPECT_EQ(lu.f_DefaultBarberBlockMode, v.apres("19062023") ? src.f_DefaultBarberBlockMode : 0);
  EXPECT_EQ(lu.f_DefaultBarberRingMeasurementMethod,
            v.apres("24042024") ? src.f_DefaultBarberRingMeasurementMethod : 0);
}

// ---- Round trips

TEST(SailSpecStream, FullLibraryAtTheCopyStampReadsBackEqualAndWritesTheSameBytes) {
  t_ListeSailSpec source;
  FillSailSpecLibrary(source);
  const Bytes premier = Ecrire(source, "06112024", rtDouble, 42);
  t_ListeSailSpec lu;
  int32_t groupe = 0;
  Lire(lu, premier, &groupe);
  EXPECT_EQ(groupe, 42);
  ComparerBibliotheque(lu, source, {"06112024"});
  // Equal bytes also cover whatever the field comparison does not look at. The group has to be
  // given again, since Lire returns it separately from the library.
  EXPECT_EQ(Ecrire(lu, "06112024", rtDouble, 42), premier);
}

TEST(SailSpecStream, EachStampReadsBackItsFieldsAndDefaultsTheOthers) {
  // Each date tested by the comparison helpers appears with the day after it, so both sides of
  // each change of format are run: "17082011" must still lose the caption and "18082011" must keep
  // it. A new dated field needs its own pair here.
  const char* stamps[] = {"01082011", "15082011", "16082011", "17082011", "18082011", "22082011", "23082011",
                          "31082011", "01092011", "06092011", "07092011", "26102011", "27102011", "03012012",
                          "04012012", "05012012", "08012012", "09012012", "23112012", "24112012", "09122012",
                          "10122012", "23102013", "24102013", "27012014", "28012014", "29122016", "30122016",
                          "01022017", "02022017", "27102019", "28102019", "02112022", "03112022", "05042023",
                          "06042023", "19062023", "20062023", "24042024", "25042024", "22092024", "23092024",
                          "05112024", "06112024"};
  t_ListeSailSpec source;
  FillSailSpecLibrary(source);
  for (const char* stamp : stamps) {
    SCOPED_TRACE(stamp);
    const Bytes octets = Ecrire(source, stamp, rtExtended, 5);
    t_ListeSailSpec lu;
    int32_t groupe = 0;
    Lire(lu, octets, &groupe);
    // The group has a date of its own. Up to it the stream holds no group and the reader must give
    // 0, although 5 was passed to the write.
    EXPECT_EQ(groupe, VersionPosterieureA("03012012", stamp) ? 5 : 0);
    ComparerBibliotheque(lu, source, {stamp});
    // What a stamp keeps, it keeps at every later write.
    const Bytes deuxieme = Ecrire(lu, stamp, rtExtended, 5);
    t_ListeSailSpec relu;
    Lire(relu, deuxieme);
    // The first write came from the full source, so stability is checked between the second and
    // third writes, both made from libraries that had already been read at this stamp.
    EXPECT_EQ(Ecrire(relu, stamp, rtExtended, 5), deuxieme);
  }
}

// Spells the defaults out as literals, without going through t_Presence, so a mistake shared by
// the comparison helpers and the date test can't hide here.
TEST(SailSpecStream, TheOldestStampGivesTheDocumentedDefaults) {
  t_ListeSailSpec source;
  FillSailSpecLibrary(source);
  t_ListeSailSpec lu;
  Lire(lu, Ecrire(source, "01082011"));
  EXPECT_EQ(lu.f_LibraryName, "20110901");
  EXPECT_EQ(lu.f_ListeOptions.Count(), 0);
  EXPECT_TRUE(lu.f_LogoUserChangeable);
  EXPECT_TRUE(lu.f_BackgroundUserChangeable);
  EXPECT_EQ(lu.f_DefaultTackRefMode, -1);
  EXPECT_EQ(lu.f_DefaultMeasurementMethod, -1);
  EXPECT_EQ(lu.f_DefaultAttachmentsMode, -1);
  EXPECT_EQ(lu.f_DefaultBarberBlockMode, 0);
  EXPECT_EQ(lu.f_DefaultBarberRingMeasurementMethod, 0);
  ASSERT_EQ(lu.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const t_SailSpec* s = lu.GetSailSpec(i);
    ASSERT_EQ(s->f_ListeExcelExports.Count(), 1);
    const t_SailSpecExcelExport* e = s->f_ListeExcelExports.GetExport(0);
    EXPECT_EQ(e->f_Name, "Default");
    EXPECT_EQ(e->f_TemplateFileName, "");
    EXPECT_EQ(e->f_TemplateFile->Size(), 0);
    EXPECT_EQ(e->f_VariableNames.Count(), 0);
    // "Luff type" was never stored: the one text is the name.
    EXPECT_EQ(s->f_ListeParams.GetParam(0)->f_Name, "A");
    EXPECT_EQ(s->f_ListeParams.GetParam(0)->f_Caption, "");
  }
}

TEST(SailSpecStream, AParameterStoredWithOneTextTakesItAsName) {
  // At a stamp that stores both texts, an empty name takes the caption.
  t_SailSpecParam p;
  p.f_Caption = "Reef points";
  TMemoryStream flux;
  p.SaveToStream(flux, "06112024");
  flux.SetPosition(0);
  t_SailSpecParam lu;
  lu.LoadFromStream(flux, "06112024");
  EXPECT_EQ(lu.f_Name, "Reef points");
  EXPECT_EQ(lu.f_Caption, "");
  // Records follow each other without separators, so a reader that left or took one byte too many
  // would shift everything after it.
  EXPECT_EQ(flux.Remaining(), 0);
}

TEST(SailSpecStream, TheRealWidthByteTravelsAndChangesNothingElse) {
  t_ListeSailSpec source;
  FillSailSpecLibrary(source);
  const Bytes simple = Ecrire(source, "06112024", rtSingle);
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(reel));
    Bytes octets = Ecrire(source, "06112024", reel);
    ASSERT_EQ(octets.size(), simple.size());
    // The stamp fills bytes 0 to 8, so the real type is byte 9. Once that byte is set back to
    // rtSingle, the rest must equal the rtSingle stream, which proves that no other value changes
    // width.
    EXPECT_EQ(octets[9], uint8_t(reel));
    octets[9] = rtSingle;
    EXPECT_EQ(octets, simple);
    t_ListeSailSpec lu;
    Lire(lu, Ecrire(source, "06112024", reel));
    ComparerBibliotheque(lu, source, {"06112024"});
  }
  // Not stored up to its date: the group number follows the stamp.
  EXPECT_EQ(LireI32(Ecrire(source, "22092024", rtExtended, 77), 9), 77);
}

// A lossy codec: what it decodes is not what was encoded, as with JPEG.
class t_CodecAvecPerte : public ImageDecoderService {
public:
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override {
    if (p_taille != 6 || std::memcmp(p_octets, "JPG", 3) != 0) return false;
    // Keeps the size but always fills with seed 200, so a decoded picture differs from its source
    // while still being predictable.
    pv_bitmap = SpecPicture(p_octets[3], p_octets[4], 200);
    return true;
  }
  bool encodeJpeg(const t_Bitmap32& p_bitmap, int32_t, std::vector<uint8_t>& pv_octets) override {
    // Always six bytes: the mark, the two sizes and the first pixel byte. Sizes go into one byte
    // each, so pictures must stay under 256 on a side. The last byte is what makes two pictures of
    // equal size encode differently.
    pv_octets = {'J', 'P', 'G', uint8_t(p_bitmap.Width), uint8_t(p_bitmap.Height), p_bitmap.Pixels[0]};
    return true;
  }
};

TEST(SailSpecStream, PicturesReadGoBackAsStoredAndChangedOnesAreEncodedAgain) {
  t_CodecAvecPerte codec;
  // The decoder is global and codec lives on this stack frame, so the previous one must be put
  // back before returning. The checks below use EXPECT for that reason: an ASSERT that failed
  // would return early and leave a dangling pointer.
  ImageDecoderService* precedent = setImageDecoder(&codec);
  t_ListeSailSpec source;
  FillSailSpecLibrary(source);
  const Bytes premier = Ecrire(source, "06112024");
  t_ListeSailSpec lu;
  Lire(lu, premier);
  t_SailSpecParam* p = lu.GetSailSpec(0)->f_ListeParams.GetParam(0);
  EXPECT_EQ(p->f_Picture, SpecPicture(4, 3, 200));
  EXPECT_EQ(lu.f_Logo, SpecPicture(5, 4, 200));
  // The pixels now in memory differ from those first encoded, so identical bytes are possible only
  // if the stored form is written back without encoding it again.
  EXPECT_EQ(Ecrire(lu, "06112024"), premier);
  // A copy keeps them as stored too.
  t_ListeSailSpec copie;
  copie.CopieFrom(lu);
  EXPECT_EQ(Ecrire(copie, "06112024"), premier);

  p->f_Picture = SpecPicture(4, 3, 5);
  lu.f_Logo = SpecPicture(5, 4, 6);
  const Bytes change = Ecrire(lu, "06112024");
  // An encoded picture takes six bytes whatever its content, so the size stays the same and only
  // content bytes may differ.
  EXPECT_EQ(change.size(), premier.size());
  EXPECT_NE(change, premier);
  setImageDecoder(precedent);
}

// ---- Picture library

TEST(SailSpecPictures, NamesDifferingOnlyInCaseBothComeBackWithThePictureCollectedFirst) {
  t_ListeSailSpec source;
  auto spec = std::make_unique<t_SailSpec>();
  auto p = std::make_unique<t_SailSpecParam>();
  p->f_Name = "P";
  p->AddOption("a", "", "", "Mast.png");
  p->AddOption("b", "", "", "MAST.png");
  p->OptionPicture(0) = SpecPicture(2, 2, 1);
  p->OptionPicture(1) = SpecPicture(3, 3, 50);
  spec->f_ListeParams.Add(std::move(p));
  source.Add(std::move(spec));
  t_ListeSailSpec lu;
  Lire(lu, Ecrire(source, "06112024"));
  const t_SailSpecParam* q = lu.GetSailSpec(0)->f_ListeParams.GetParam(0);
  EXPECT_EQ(q->OptionPictureNames()[1], "MAST.png");
  EXPECT_EQ(q->OptionPictures()[0], SpecPicture(2, 2, 1));
  // Option "b" had its own 3x3 picture, but its name matches "Mast.png" when case is ignored, so
  // it gets the 2x2 picture of "a". Its name still comes back in its own case.
  EXPECT_EQ(q->OptionPictures()[1], SpecPicture(2, 2, 1));
}

TEST(SailSpecPictures, TheEmptyNameIsCollectedLikeAnyOther) {
  // One parameter without picture name and with a picture; one option named "x".
  t_ListeSailSpec source;
  source.f_LibraryName = "L";
  auto spec = std::make_unique<t_SailSpec>();
  auto p = std::make_unique<t_SailSpecParam>();
  p->f_Picture = SpecPicture(1, 1, 9);
  p->AddOption("o", "", "", "x");
  spec->f_ListeParams.Add(std::move(p));
  source.Add(std::move(spec));
  const Bytes octets = Ecrire(source, "06112024");
  // The two entries are the empty name of the parameter's picture and the "x" of the option. The
  // offset is valid because the library has no shared options and this is its first specification.
  ASSERT_EQ(LireI32(octets, kDebutImages), 2);
  EXPECT_EQ(octets[kDebutImages + 4], 0);  // "" sorts first
  // Its picture is stored (a BMP record), though no reader attaches it.
  EXPECT_EQ(LireI32(octets, kDebutImages + 4 + 256), 0);
  EXPECT_GT(int64_t(octets[kDebutImages + 4 + 256 + 4]), 0);
  t_ListeSailSpec lu;
  Lire(lu, octets);
  EXPECT_EQ(lu.GetSailSpec(0)->f_ListeParams.GetParam(0)->f_Picture, t_Bitmap32{});
}

TEST(SailSpecPictures, PicturesAreMatchedIgnoringCaseOnReading) {
  t_ListeSailSpec source;
  auto spec = std::make_unique<t_SailSpec>();
  auto p = std::make_unique<t_SailSpecParam>();
  p->f_Name = "P";
  p->f_PictureName = "clew.png";
  p->f_Picture = SpecPicture(2, 1, 77);
  spec->f_ListeParams.Add(std::move(p));
  source.Add(std::move(spec));
  Bytes octets = Ecrire(source, "06112024");
  ASSERT_EQ(LireI32(octets, kDebutImages), 1);
  const size_t nom = kDebutImages + 4;
  ASSERT_EQ(std::string(octets.begin() + nom + 1, octets.begin() + nom + 9), "clew.png");
  // Only the name in the picture library changes; the parameter record keeps "clew.png". Both
  // spellings have 8 characters, so the length byte just before, skipped by the + 1, remains
  // right.
  std::memcpy(octets.data() + nom + 1, "CLEW.PNG", 8);
  t_ListeSailSpec lu;
  Lire(lu, octets);
  EXPECT_EQ(lu.GetSailSpec(0)->f_ListeParams.GetParam(0)->f_Picture, SpecPicture(2, 1, 77));
}

// ---- Short strings

TEST(SailSpecStream, ShortStringsAreCutToTheCodePageAndZeroPadded) {
  t_ListeSailSpec source;
  source.f_LibraryName = std::string(300, 'n');
  // The literal is split because a hexadecimal escape takes every hex digit that follows: joined,
  // \x92b would be read as one escape.
  source.f_DisplayedMessage = "a\xE2\x86\x92" "b";  // "a→b": no arrow in the code page
  const Bytes octets = Ecrire(source, "06112024");
  const size_t nom = 9 + 1 + 4;
  EXPECT_EQ(octets[nom], 255);
  t_ListeSailSpec lu;
  Lire(lu, octets);
  EXPECT_EQ(lu.f_LibraryName, std::string(255, 'n'));
  EXPECT_EQ(lu.f_DisplayedMessage, "a?b");
  // The message's block: length 3, the bytes, then zeros.
  const size_t message = octets.size() - 5 * 4 - 256;
  EXPECT_EQ(octets[message], 3);
  EXPECT_EQ(std::string(octets.begin() + message + 1, octets.begin() + message + 4), "a?b");
  for (size_t i = message + 4; i < message + 256; ++i) ASSERT_EQ(octets[i], 0) << i;
}

// ---- Files taken again when the stored data is not kept

TEST(SailSpecStream, NotKeepingStoredDataReloadsFilesAndTellsOfMissingOnes) {
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  dossier.write("auto.xlsx", "fresh bytes");
  t_ListeSailSpec source;
  source.f_LogoFileName = "missing_logo.png";
  source.f_Logo = SpecPicture(2, 2, 3);
  source.f_AutoExcelFileName = "auto.xlsx";
  testsupport::SpecBytes(*source.f_AutoExcelFile, "old bytes");
  TMemoryStream flux;
  source.SaveToStream(flux, "06112024", 0, dossier.path().string(), /*p_keepStored=*/false, rtSingle);
  // Saving updates the source object itself, not just the stream: the reloaded bytes replace the
  // old ones in memory.
  EXPECT_EQ(Bytes2Text(*source.f_AutoExcelFile), "fresh bytes");
  ASSERT_EQ(dialogues.texts().size(), 1u);
  // rfind with a start of 0 can only match at the beginning, so this is a prefix test.
  EXPECT_EQ(dialogues.texts()[0].rfind("File not found: \r\n", 0), 0u);
  EXPECT_NE(dialogues.texts()[0].find("missing_logo.png"), std::string::npos);
  flux.SetPosition(0);
  t_ListeSailSpec lu;
  lu.LoadFromStream(flux);
  // The old 2x2 logo is not written in place of the missing file; the reader gets an empty bitmap.
  EXPECT_EQ(lu.f_Logo, t_Bitmap32{});
  EXPECT_EQ(Bytes2Text(*lu.f_AutoExcelFile), "fresh bytes");
}

// ---- Damaged input

TEST(SailSpecDamaged, AStreamCutAnywhereRaisesTheReadErrorAndLeavesTheLibraryCleared) {
  t_ListeSailSpec source;
  FillSailSpecLibrary(source);
  const Bytes octets = Ecrire(source, "06112024");
  // The same object is used for every cut, so each failed load must also leave it fit for the next
  // one.
  t_ListeSailSpec lu;
  // Tries every length up to 3000 bytes, where the fixed header and first records lie, then one in
  // 13 to keep the run short. The full length is excluded, since it would read without error.
  for (size_t taille = 0; taille < octets.size(); taille += (taille < 3000 ? 1 : 13)) {
    Bytes coupe(octets.begin(), octets.begin() + long(taille));
    ASSERT_THROW(Lire(lu, coupe), EReadError) << taille;
    ASSERT_EQ(lu.Count(), 0) << taille;
    ASSERT_EQ(lu.f_LibraryName, "") << taille;
    ASSERT_EQ(lu.f_ListeOptions.Count(), 0) << taille;
  }
}

TEST(SailSpecDamaged, CountsTheStreamCannotHoldAreRefused) {
  t_ListeSailSpec source;
  FillSailSpecLibrary(source, 1);
  // The offsets below hold only without a shared option list.
  source.f_ListeOptions.Clear();
  const Bytes octets = Ecrire(source, "06112024");
  struct Cas {
    const char* quoi;
    size_t position;
  };
  const Cas cas[] = {{"specifications", kDebutSpecs}, {"pictures", kDebutImages}};
  for (const Cas& k : cas) {
    // Covers a negative count, one that is plausible but too large for the bytes left, and the
    // largest int32_t, where a count multiplied by a record size would overflow 32 bits.
    for (int32_t valeur : {-1, 100000, 0x7FFFFFFF}) {
      SCOPED_TRACE(std::string(k.quoi) + " " + std::to_string(valeur));
      Bytes abime = octets;
      PoserI32(abime, k.position, valeur);
      t_ListeSailSpec lu;
      EXPECT_THROW(Lire(lu, abime), EReadError);
      EXPECT_EQ(lu.Count(), 0);
    }
  }
}

TEST(SailSpecDamaged, ItemCountsTheStreamCannotHoldAreRefused) {
  // Each counted list of the item records, with a huge and a negative count.
  t_SailSpecParam p;
  p.AddOption("x", "", "", "");
  t_SailElemLoadingRule r;
  // This rule stands alone, with no parameter list to find an index in, so the index is set
  // directly.
  r.f_DependentParamIndices.AssignValues({0});
  r.f_Values.Add("v");
  t_SailSpecListeOptions l;
  l.f_Values.Add("v");
  for (int32_t valeur : {-3, 1 << 30}) {
    TMemoryStream fp;
    p.SaveToStream(fp, "06112024");
    Bytes bp = fp.Bytes();
    PoserI32(bp, 512 + 5, valeur);  // option count after name, caption, kind and flag
    TMemoryStream lp;
    lp.WriteBuffer(bp.data(), int64_t(bp.size()));
    lp.SetPosition(0);
    EXPECT_THROW(t_SailSpecParam().LoadFromStream(lp, "06112024"), EReadError);

    // Offset 260 is the count of dependent parameters, after the kind and the name. Offset 268 is
    // the next list's count, after that count of 1 and its single index; adding a second index
    // above would move it.
    for (size_t position : {size_t(4 + 256), size_t(4 + 256 + 4 + 4)}) {
      TMemoryStream fr;
      r.SaveToStream(fr, "06112024");
      Bytes br = fr.Bytes();
      PoserI32(br, position, valeur);
      TMemoryStream lr;
      lr.WriteBuffer(br.data(), int64_t(br.size()));
      lr.SetPosition(0);
      EXPECT_THROW(t_SailElemLoadingRule().LoadFromStream(lr, "06112024"), EReadError) << position;
    }

    TMemoryStream fl;
    l.SaveToStream(fl);
    Bytes bl = fl.Bytes();
    // The values' count comes right after the 256-byte name.
    PoserI32(bl, 256, valeur);
    TMemoryStream ll;
    ll.WriteBuffer(bl.data(), int64_t(bl.size()));
    ll.SetPosition(0);
    EXPECT_THROW(t_SailSpecListeOptions().LoadFromStream(ll), EReadError);
  }
}

TEST(SailSpecDamaged, ALoadingRuleIndexOutsideTheParametersIsAReadError) {
  t_ListeSailSpec source;
  FillSailSpecLibrary(source, 1);
  // A dependent parameter that is not in the specification stores index -1.
  t_SailSpecParam etranger;
  source.GetSailSpec(0)->f_ListeLoadingRules.Get(1)->f_DependentParams.AddRef(&etranger);
  Bytes octets = Ecrire(source, "06112024");
  t_ListeSailSpec lu;
  EXPECT_THROW(Lire(lu, octets), EReadError);
  EXPECT_EQ(lu.Count(), 0);

  source.GetSailSpec(0)->f_ListeLoadingRules.Get(1)->f_DependentParams.Clear();
  source.GetSailSpec(0)->f_ListeLoadingRules.Get(1)->f_DependentParams.AddRef(
      source.GetSailSpec(0)->f_ListeParams.GetParam(2));
  octets = Ecrire(source, "06112024");
  Lire(lu, octets);  // index 2 of 3: fine
  // The same index past the last parameter.
  const Bytes tel = octets;
  bool remplace = false;
  // Scans backwards for the rule, as its place depends on what the fixture wrote before it. Kind,
  // name length and name must all match, so the word "Plan" elsewhere is not patched by mistake.
  for (size_t i = octets.size() - 4; i-- > kDebutImages && !remplace;) {
    // The second rule: kind 3, its name "Plan", one index 2.
    if (LireI32(octets, i) == 3 && octets[i + 4] == 4 && std::memcmp(&octets[i + 5], "Plan", 4) == 0) {
      ASSERT_EQ(LireI32(octets, i + 4 + 256), 1);
      ASSERT_EQ(LireI32(octets, i + 4 + 256 + 4), 2);
      // With three parameters the valid indices are 0 to 2, so 3 is the first one outside.
      PoserI32(octets, i + 4 + 256 + 4, 3);
      remplace = true;
    }
  }
  ASSERT_TRUE(remplace);
  EXPECT_THROW(Lire(lu, octets), EReadError);
  EXPECT_EQ(lu.Count(), 0);
}

TEST(SailSpecDamaged, AStampThatIsNotADateIsAReadError) {
  // Nine bytes, as many as a stamp takes, with letters where the day should be.
  Bytes octets = {'x', 'x', '1', '1', '2', '0', '2', '4', 0};
  t_ListeSailSpec lu;
  EXPECT_THROW(Lire(lu, octets), EReadError);
}

// ---- Rules asking for keys without end

// A library of rules asking for many keys (testsupport::FillRulesLibrary), written.
Bytes BibliothequeDeRegles(int p_specs, int p_params, int p_options, size_t p_longueur, int p_regles,
                           const std::vector<int>& p_noms) {
  t_ListeSailSpec lib;
  testsupport::FillRulesLibrary(lib, p_specs, p_params, p_options, p_longueur, p_regles, p_noms);
  return Ecrire(lib, "06112024");
}

// Reads p_octets, giving the milliseconds it took; p_refus tells whether it must fail.
double LireChronometre(t_ListeSailSpec& pv_lu, const Bytes& p_octets, bool p_refus) {
  const auto debut = std::chrono::steady_clock::now();
  // EXPECT is required here: the ASSERT macros return without a value, which does not compile in a
  // function returning double.
  if (p_refus) EXPECT_THROW(Lire(pv_lu, p_octets), EReadError);
  else EXPECT_NO_THROW(Lire(pv_lu, p_octets));
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
}

TEST(SailSpecHostile, OneParameterNamedManyTimesBuildsOneKeyPerOption) {
  // Once 2^24 keys (gigabytes) from a file of a few kilobytes.
  const Bytes octets = BibliothequeDeRegles(1, 1, 2, 1, 1, std::vector<int>(24, 0));
  EXPECT_LT(octets.size(), 6000u);
  t_ListeSailSpec lu;
  const double ms = LireChronometre(lu, octets, false);
  EXPECT_LT(ms, 500.0);
  ASSERT_EQ(lu.Count(), 1);
  const t_SailElemLoadingRule* r = lu.GetSailSpec(0)->f_ListeLoadingRules.Get(0);
  std::string cle0, cle1;
  for (int i = 0; i < 24; ++i) {
    cle0 += "[0]";
    cle1 += "[1]";
  }
  EXPECT_EQ(r->f_Keys.Lines(), (std::vector<std::string>{cle0, cle1}));
  EXPECT_EQ(r->f_Values.Lines(), (std::vector<std::string>{"", ""}));
}

TEST(SailSpecHostile, KeysPastTheBoundsAreARefusalBeforeAnyIsBuilt) {
  // Seventeen different parameters, since repeated ones would not multiply the keys. Two options
  // each give 2^17 = 131,072 keys.
  std::vector<int> dixSept;
  for (int i = 0; i < 17; ++i) dixSept.push_back(i);
  struct Cas {
    const char* quoi;
    int specs, params, options;
    size_t longueur;
    int regles;
    std::vector<int> noms;
    bool refus;
  };
  // A rule has as many keys as the product of its parameters' option counts, and each option adds
  // its length plus two brackets. So 400 x 250 = 100,000 keys pass and 400 x 251 = 100,400 do not.
  // The 653 rules of 100 keys stay under that count but hold 65,300 x 257 = 16,782,100 characters.
  // In the last case each specification has 60,000 x 220 = 13,200,000 characters, and only the sum
  // of 26,400,000 is too much.
  const Cas cas[] = {
      {"2^17 keys of 17 parameters", 1, 17, 2, 1, 1, dixSept, true},
      {"400 keys in each of 251 rules", 1, 1, 400, 1, 251, {0}, true},
      {"400 keys in each of 250 rules: the bound itself", 1, 1, 400, 1, 250, {0}, false},
      {"65,300 keys of 257 characters: past the key text", 1, 1, 100, 255, 653, {0}, true},
      // Two such specifications fill the library's bound: a third is refused before the
      // keys of any is built.
      {"two at the bound: the library's", 2, 1, 400, 1, 250, {0}, false},
      {"three at the bound: past the library's", 3, 1, 400, 1, 250, {0}, true},
      {"eleven at the bound", 11, 1, 400, 1, 250, {0}, true},
      {"60,000 keys of 220 characters twice: past the library's key text", 2, 1, 100, 218, 600, {0}, true},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.quoi);
    const Bytes octets = BibliothequeDeRegles(k.specs, k.params, k.options, k.longueur, k.regles, k.noms);
    t_ListeSailSpec lu;
    const double ms = LireChronometre(lu, octets, k.refus);
    if (k.refus) {
      EXPECT_EQ(lu.Count(), 0);
      // The tight limit is what shows that the keys are counted before any is built.
      EXPECT_LT(ms, 100.0);
    } else {
      ASSERT_EQ(lu.Count(), k.specs);
      // The accepted cases name a single parameter, so a rule has one key per option.
      EXPECT_EQ(lu.GetSailSpec(0)->f_ListeLoadingRules.Get(0)->f_Keys.Count(), k.options);
    }
  }
}

// Peak resident memory since the last reset (Linux 4.0 or later), in MB.
void RemettrePicMemoire() { std::ofstream("/proc/self/clear_refs") << "5"; }
// VmHWM is given in kB, hence the division. stod skips the blanks after the label and stops at the
// unit. The result is 0 when the file or the line is absent.
double PicMemoireMo() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::stod(ligne.substr(6)) / 1000;
  return 0;
}

TEST(SailSpecHostile, TheLargestLibraryTheBoundsAcceptReadsQuicklyInLittleMemory) {
  // Two specifications of 100,000 keys of 125 characters: the library's key bounds.
  const Bytes octets = BibliothequeDeRegles(2, 5, 10, 23, 1, {0, 1, 2, 3, 4});
  EXPECT_LT(octets.size(), 100000u);
  t_ListeSailSpec lu;
  // Reset after the library has been written, so that the memory used to build and save it does
  // not count towards the reading.
  RemettrePicMemoire();
  const double avant = PicMemoireMo();
  const double ms = LireChronometre(lu, octets, false);
  const double memoire = PicMemoireMo() - avant;
  ASSERT_EQ(lu.Count(), 2);
  const TStringList& cles = lu.GetSailSpec(1)->f_ListeLoadingRules.Get(0)->f_Keys;
  ASSERT_EQ(cles.Count(), 100000);
  EXPECT_EQ(cles[0], "[0oooooooooooooooooooooo][0oooooooooooooooooooooo][0oooooooooooooooooooooo]"
                     "[0oooooooooooooooooooooo][0oooooooooooooooooooooo]");
  // From the first key to the second only the last part changes: the last parameter named varies
  // fastest. Values are matched to keys by position, so this order matters.
  EXPECT_EQ(cles[1].substr(cles[1].size() - 25), "[1oooooooooooooooooooooo]");
#if !defined(__SANITIZE_ADDRESS__)
  // Left out under AddressSanitizer, whose instrumentation slows the code and enlarges its memory
  // enough to make both limits meaningless.
  EXPECT_LT(ms, 500.0);
  EXPECT_LT(memoire, 100.0);
#else
  (void)ms;
  (void)memoire;
#endif
}

}  // namespace sail_spec_stream_test
