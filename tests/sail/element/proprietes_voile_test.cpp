// Sail properties: defaults, the properties section at every real width and version gate,
// the partial properties, and what the sail element keeps of them.

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_parametric_service.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "production_details/production_details.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/UnitPreNestingData.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace proprietes_voile_test {

namespace {

// Builds sail properties with their stored fields filled, writes them at a chosen stamp and real
// width, and checks what the reader recovers. Bytes, not streams, pass between the write and read
// helpers, so tests can also measure, cut or patch a section before reading it. Several tests
// depend on the exact filled values, for example as byte patterns to search for or as sizes in an
// offset, so changing those values can break tests far from them. The last tests follow the same
// sheet fields through the partial properties and into the sail element.
constexpr const char* kStamp = "01015000";

std::unique_ptr<t_polygone_2d> Poly(std::initializer_list<t_vect2> points) {
  auto p = std::make_unique<t_polygone_2d>();
  for (const t_vect2& v : points) p->ajouter(v);
  return p;
}

// The base and the index both enter the points, so lists built with different bases cannot be
// mistaken for each other. ListePolys(2, 1) gives (1, 0.5), (1, 1.25), (0, 1) and then (2, 0.5),
// (1, 2.25), (0, 1).
std::unique_ptr<t_liste_polygone_2d> ListePolys(int32_t nombre, float base) {
  auto l = std::make_unique<t_liste_polygone_2d>();
  for (int32_t i = 0; i < nombre; ++i) l->Ajouter(Poly({{base + i, 0.5f}, {base, 1.25f + i}, {0, base}}));
  return l;
}

std::unique_ptr<TMemoryStream> Image(std::vector<uint8_t> octets) {
  auto m = std::make_unique<TMemoryStream>();
  m->SetBytes(std::move(octets));
  return m;
}

// Replaces all six composition lists, so it can be called again on filled properties. Passing
// different counts for names and positions builds an inconsistent composition, which the writer
// treats as none.
void RemplirComposition(t_proprietesVoile& p, int32_t nbIdent, int32_t nbPos) {
  p.f_TextureCompo_Pos = {0.5f, 0.75f};
  p.f_TextureCompo_Size = {2, 3};
  p.f_TextureCompo_listeIdent = std::make_unique<TStringList>();
  p.f_TextureCompo_listeLogoBitmapMemoryStream = std::make_unique<std::vector<std::unique_ptr<TMemoryStream>>>();
  p.f_TextureCompo_listePosBitmap = std::make_unique<t_liste_vect2>();
  p.f_TextureCompo_listeScaleBitmap = std::make_unique<t_liste_vect2>();
  p.f_TextureCompo_listeAngleBitmap = std::make_unique<t_liste_reels>();
  p.f_TextureCompo_listeAlphaBitmap = std::make_unique<t_liste_reels>();
  for (int32_t i = 0; i < nbIdent; ++i) p.f_TextureCompo_listeIdent->Add("Logo " + std::to_string(i));
  for (int32_t i = 0; i < nbPos; ++i) p.f_TextureCompo_listePosBitmap->ajouter({float(i), 0.25f});
  // The other four lists take the larger count, so with 3 and 2 only the position list is short.
  const int32_t n = std::max(nbIdent, nbPos);
  for (int32_t i = 0; i < n; ++i) {
    // The second picture is empty: it travels as a count of 0 and comes back empty.
    p.f_TextureCompo_listeLogoBitmapMemoryStream->push_back(
        i == 1 ? std::make_unique<TMemoryStream>() : Image({uint8_t(i), 0x89, 'P', 'N', 'G'}));
    p.f_TextureCompo_listeScaleBitmap->ajouter({1.5f, 2.5f});
    p.f_TextureCompo_listeAngleBitmap->Ajouter(0.125f * float(i));
    p.f_TextureCompo_listeAlphaBitmap->Ajouter(0.75f);
  }
}

// Every stored field set to something other than its default.
std::unique_ptr<t_proprietesVoile> ProprietesRemplies() {
  auto p = std::make_unique<t_proprietesVoile>();
  p->f_commentaireDesign = "Cut for light air \xC3\xA9t\xC3\xA9";
  p->f_commentairePrivate = "Private note";
  p->f_FabSheet_OrderRef = "ORD-2024-17";
  p->f_FabSheet_Customer = "Customer";
  p->f_FabSheet_EndUser = "End user";
  p->f_FabSheet_Sail = "Main";
  p->f_FabSheet_SailType = "Mainsail";
  p->f_FabSheet_Boat = "Boat 40";
  // A fixed date replaces the default of the current time; without it, two filled objects would
  // not write the same bytes, and some tests compare whole sections.
  p->f_FabSheet_Date = EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
  // The corruption test finds these notes by searching for "Luff", so no earlier text in the
  // section may contain that word. The line break checks that both lines survive.
  p->f_FabSheet_MeasurementNotes = "Luff 12.5\r\nFoot 4.25";
  p->f_FabSheet_Config = "Config A";
  p->f_ExportSettings_PanelPos.ajouter({1, 2});
  p->f_ExportSettings_PanelPos.ajouter({3, 4});
  // One rotation per position. Stamps that carry no rotations read back one zero per position, so
  // the gate table expects two zeros.
  p->f_ExportSettings_PanelRot.Ajouter(0.5f);
  p->f_ExportSettings_PanelRot.Ajouter(-0.25f);
  // The two lists differ in length and content, so the older form, which holds only the first
  // list, can be told from the full one.
  p->f_ExportSettings_StringSailOutline.ajouter(ListePolys(2, 1));
  p->f_ExportSettings_StringSailOutline.ajouter(ListePolys(1, 5));
  p->f_ExportSettings_3DString.ajouter(true);
  p->f_ExportSettings_3DString.ajouter(false);
  p->f_ExportSettings_NoExport.ajouter(false);
  p->f_ExportSettings_NoExport.ajouter(true);
  p->f_ExportSettings_NoExport.ajouter(true);
  p->f_ExportSettings_Frame2DString.Ajouter(Poly({{0, 0}, {1, 0}, {1, 1}}));
  p->f_ExportSettings_Frame2DString.Ajouter(Poly({{2, 2}}));
  p->f_ExportSettings_StringSailShapeCurvesControlPoints.ajouter(ListePolys(1, 7));
  p->f_ExportSettings_StringSailBattenSlidesControlPoints.ajouter(ListePolys(2, 9));
  p->f_defaultMRulesAjustementList.Add("ORC;1.5");
  p->f_defaultMRulesAjustementList.Add("IRC;2.5");
  p->f_customMRulesAjustementList.Add("Own;3");
  // The id is set so that the round trip can show it being dropped: the reader leaves -1.
  p->f_projectionTexture.idTexture = 7;
  p->f_projectionTexture.textureRef = 1;
  p->f_projectionTexture.texturePos = {0.25f, 0.5f};
  p->f_projectionTexture.textureScale = 2;
  p->f_projectionTexture.textureRotation = 0.125f;
  // Five equal bytes form a pattern together with their count, which the corruption test looks
  // for; the logo test also relies on the size being five.
  p->f_LogoBitmapMemoryStream = Image({0xAB, 0xAB, 0xAB, 0xAB, 0xAB});
  RemplirComposition(*p, 3, 3);
  p->f_SpreaderPatchesInfos_MaxHoist = 12.5f;
  // Two measurements of three reals each. The production details test counts them as 2 * 12 bytes
  // when it locates a flag from the end of the section.
  p->f_SpreaderPatchesMeasurements.ajouter({1, 2, 3});
  p->f_SpreaderPatchesMeasurements.ajouter({-4, 5.5f, 6});
  p->f_NestingPreviewList = std::make_unique<t_NestingPreviewList>();
  auto nesting = std::make_unique<t_PanelInfoListForNP>();
  nesting->f_NestingId = "Roll";
  nesting->f_VariableMaterialWidth = "W";
  nesting->ajouter(std::make_unique<t_PanelInfoForNP>());
  p->f_NestingPreviewList->ajouter(std::move(nesting));
  p->f_Zelt_OrderId = 4242;
  p->f_Zelt_System = 3;
  // The first id needs more than 32 bits, so stamps with narrow ids visibly truncate it, while -2
  // survives the narrowing.
  p->f_uninterpretedBlock.entries = {{5000000000LL, 1.5, 7}, {-2, -0.25, 9}};
  p->f_uninterpretedBlock.drapeau = true;
  p->f_uninterpretedBlock.entier1 = 11;
  p->f_uninterpretedBlock.entier2 = 12;
  p->f_uninterpretedBlock.entier3 = 13;
  return p;
}

// Returns the whole content whatever the stream position, so there is no need to rewind.
std::vector<uint8_t> Ecrire(const t_proprietesVoile& p, const t_chaine8& stamp, t_ReelTypeEnum rt = rtSingle) {
  TMemoryStream s;
  p.ecrire_sur_stream(s, stamp, rt);
  return s.Bytes();
}

// Reads a section from a private copy of the bytes. When pv_reste is given it receives the number
// of unread bytes: 0 proves that the reader stopped exactly at the end of the section.
std::unique_ptr<t_proprietesVoile> Lire(const std::vector<uint8_t>& octets, const t_chaine8& stamp,
                                        t_ReelTypeEnum rt = rtSingle, int64_t* pv_reste = nullptr) {
  TMemoryStream s;
  s.SetBytes(std::vector<uint8_t>(octets));
  auto p = t_proprietesVoile::LoadPropFromStream(s, stamp, rt);
  if (pv_reste) *pv_reste = s.Size() - s.Position();
  return p;
}

// Compares the outer count, then each inner count, before touching polygons, so a difference in
// shape stops the helper and no index runs past the end of the shorter side.
void ExpectMemesListesListes(const t_liste_liste_polygone_2d& a, const t_liste_liste_polygone_2d& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    ASSERT_EQ(a.get_element(i)->Count(), b.get_element(i)->Count());
    for (int32_t j = 0; j < a.get_element(i)->Count(); ++j)
      EXPECT_EQ(a.get_poly(i, j)->Items(), b.get_poly(i, j)->Items());
  }
}

void ExpectMemesPolys(const t_liste_polygone_2d& a, const t_liste_polygone_2d& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) EXPECT_EQ(a.get_element(i)->Items(), b.get_element(i)->Items());
}

// Every stored field but the texture id.
void ExpectMemesProprietes(const t_proprietesVoile& a, const t_proprietesVoile& b) {
  EXPECT_EQ(a.f_commentaireDesign, b.f_commentaireDesign);
  EXPECT_EQ(a.f_commentairePrivate, b.f_commentairePrivate);
  EXPECT_EQ(a.f_FabSheet_OrderRef, b.f_FabSheet_OrderRef);
  EXPECT_EQ(a.f_FabSheet_Customer, b.f_FabSheet_Customer);
  EXPECT_EQ(a.f_FabSheet_EndUser, b.f_FabSheet_EndUser);
  EXPECT_EQ(a.f_FabSheet_Sail, b.f_FabSheet_Sail);
  EXPECT_EQ(a.f_FabSheet_SailType, b.f_FabSheet_SailType);
  EXPECT_EQ(a.f_FabSheet_Boat, b.f_FabSheet_Boat);
  EXPECT_EQ(a.f_FabSheet_Date, b.f_FabSheet_Date);
  EXPECT_EQ(a.f_FabSheet_MeasurementNotes, b.f_FabSheet_MeasurementNotes);
  EXPECT_EQ(a.f_FabSheet_Config, b.f_FabSheet_Config);
  EXPECT_EQ(a.f_ExportSettings_PanelPos.Items(), b.f_ExportSettings_PanelPos.Items());
  EXPECT_EQ(a.f_ExportSettings_PanelRot.Items(), b.f_ExportSettings_PanelRot.Items());
  ExpectMemesListesListes(a.f_ExportSettings_StringSailOutline, b.f_ExportSettings_StringSailOutline);
  EXPECT_EQ(a.f_ExportSettings_3DString.Items(), b.f_ExportSettings_3DString.Items());
  EXPECT_EQ(a.f_ExportSettings_NoExport.Items(), b.f_ExportSettings_NoExport.Items());
  ExpectMemesPolys(a.f_ExportSettings_Frame2DString, b.f_ExportSettings_Frame2DString);
  ExpectMemesListesListes(a.f_ExportSettings_StringSailShapeCurvesControlPoints,
                          b.f_ExportSettings_StringSailShapeCurvesControlPoints);
  ExpectMemesListesListes(a.f_ExportSettings_StringSailBattenSlidesControlPoints,
                          b.f_ExportSettings_StringSailBattenSlidesControlPoints);
  EXPECT_EQ(a.f_defaultMRulesAjustementList.Lines(), b.f_defaultMRulesAjustementList.Lines());
  EXPECT_EQ(a.f_customMRulesAjustementList.Lines(), b.f_customMRulesAjustementList.Lines());
  // The id is zeroed on copies, which keeps both arguments unchanged and lets the remaining
  // texture fields be compared with one operator.
  t_projectionTexture ta = a.f_projectionTexture, tb = b.f_projectionTexture;
  ta.idTexture = tb.idTexture = 0;
  EXPECT_EQ(ta, tb);
  // Presence must match first: a null logo and an empty one are different states in memory, and
  // only a present one can be dereferenced.
  ASSERT_EQ(a.f_LogoBitmapMemoryStream != nullptr, b.f_LogoBitmapMemoryStream != nullptr);
  if (a.f_LogoBitmapMemoryStream) {
    EXPECT_EQ(a.f_LogoBitmapMemoryStream->Bytes(), b.f_LogoBitmapMemoryStream->Bytes());
  }
  EXPECT_EQ(a.f_TextureCompo_Pos, b.f_TextureCompo_Pos);
  EXPECT_EQ(a.f_TextureCompo_Size, b.f_TextureCompo_Size);
  // The name list stands for the whole composition: when it is present, the other five lists are
  // dereferenced without a check of their own.
  ASSERT_EQ(a.f_TextureCompo_listeIdent != nullptr, b.f_TextureCompo_listeIdent != nullptr);
  if (a.f_TextureCompo_listeIdent) {
    EXPECT_EQ(a.f_TextureCompo_listeIdent->Lines(), b.f_TextureCompo_listeIdent->Lines());
    ASSERT_EQ(a.f_TextureCompo_listeLogoBitmapMemoryStream->size(), b.f_TextureCompo_listeLogoBitmapMemoryStream->size());
    for (size_t i = 0; i < a.f_TextureCompo_listeLogoBitmapMemoryStream->size(); ++i)
      EXPECT_EQ((*a.f_TextureCompo_listeLogoBitmapMemoryStream)[i]->Bytes(),
                (*b.f_TextureCompo_listeLogoBitmapMemoryStream)[i]->Bytes());
    EXPECT_EQ(a.f_TextureCompo_listePosBitmap->Items(), b.f_TextureCompo_listePosBitmap->Items());
    EXPECT_EQ(a.f_TextureCompo_listeScaleBitmap->Items(), b.f_TextureCompo_listeScaleBitmap->Items());
    EXPECT_EQ(a.f_TextureCompo_listeAngleBitmap->Items(), b.f_TextureCompo_listeAngleBitmap->Items());
    EXPECT_EQ(a.f_TextureCompo_listeAlphaBitmap->Items(), b.f_TextureCompo_listeAlphaBitmap->Items());
  }
  EXPECT_EQ(a.f_SpreaderPatchesInfos_MaxHoist, b.f_SpreaderPatchesInfos_MaxHoist);
  EXPECT_EQ(a.f_SpreaderPatchesMeasurements.Items(), b.f_SpreaderPatchesMeasurements.Items());
  // Requires both sides to have no production details, so properties that carry such a list cannot
  // be compared with this helper.
  EXPECT_EQ(a.f_SailProductionDetails, nullptr);
  EXPECT_EQ(b.f_SailProductionDetails, nullptr);
  ASSERT_EQ(a.f_NestingPreviewList != nullptr, b.f_NestingPreviewList != nullptr);
  if (a.f_NestingPreviewList) {
    ASSERT_EQ(a.f_NestingPreviewList->Count(), b.f_NestingPreviewList->Count());
    for (int32_t i = 0; i < a.f_NestingPreviewList->Count(); ++i) {
      // Only the id and the panel count are compared; the contents of nestings have their own
      // field-by-field comparison in the nesting tests.
      EXPECT_EQ(a.f_NestingPreviewList->get_Nesting(i)->f_NestingId, b.f_NestingPreviewList->get_Nesting(i)->f_NestingId);
      EXPECT_EQ(a.f_NestingPreviewList->get_Nesting(i)->Count(), b.f_NestingPreviewList->get_Nesting(i)->Count());
    }
  }
  EXPECT_EQ(a.f_Zelt_OrderId, b.f_Zelt_OrderId);
  EXPECT_EQ(a.f_Zelt_System, b.f_Zelt_System);
  EXPECT_EQ(a.f_uninterpretedBlock, b.f_uninterpretedBlock);
}

// Expects the defaults of an object for which nothing was loaded. The date is not checked, because
// its default is the moment of construction and has no fixed value to compare with.
void ExpectRienLu(const t_proprietesVoile& p) {
  for (const std::string* s : {&p.f_commentaireDesign, &p.f_commentairePrivate, &p.f_FabSheet_OrderRef,
                               &p.f_FabSheet_Customer, &p.f_FabSheet_EndUser, &p.f_FabSheet_Sail,
                               &p.f_FabSheet_SailType, &p.f_FabSheet_Boat, &p.f_FabSheet_MeasurementNotes,
                               &p.f_FabSheet_Config})
    EXPECT_EQ(*s, "");
  EXPECT_EQ(p.f_ExportSettings_PanelPos.Count(), 0);
  EXPECT_EQ(p.f_ExportSettings_PanelRot.Count(), 0);
  EXPECT_EQ(p.f_ExportSettings_StringSailOutline.Count(), 0);
  EXPECT_EQ(p.f_ExportSettings_Frame2DString.Count(), 0);
  EXPECT_EQ(p.f_ExportSettings_3DString.Count(), 0);
  EXPECT_EQ(p.f_defaultMRulesAjustementList.Count(), 0);
  EXPECT_EQ(p.f_customMRulesAjustementList.Count(), 0);
  EXPECT_EQ(p.f_projectionTexture, t_projectionTexture{});
  EXPECT_EQ(p.f_LogoBitmapMemoryStream, nullptr);
  EXPECT_EQ(p.f_TextureCompo_listeIdent, nullptr);
  EXPECT_EQ(p.f_NestingPreviewList, nullptr);
  EXPECT_EQ(p.f_uninterpretedBlock, t_UninterpretedBlock{});
  EXPECT_EQ(p.f_Zelt_OrderId, -1);
  EXPECT_EQ(p.f_SpreaderPatchesInfos_MaxHoist, -1);
}

// Position of the first occurrence of a byte pattern.
size_t Chercher(const std::vector<uint8_t>& octets, const std::vector<uint8_t>& motif) {
  // Gives the first match only, so a pattern has to be long enough not to occur earlier in the
  // section.
  auto it = std::search(octets.begin(), octets.end(), motif.begin(), motif.end());
  EXPECT_NE(it, octets.end());
  return size_t(it - octets.begin());
}

// Overwrites eight bytes in place, lowest byte first, leaving the length of the section unchanged.
// For 1 << 40 the byte at position + 5 becomes 1 and the other seven become 0.
void PoserInt64(std::vector<uint8_t>& octets, size_t position, int64_t valeur) {
  for (int i = 0; i < 8; ++i) octets[position + size_t(i)] = uint8_t(uint64_t(valeur) >> (8 * i));
}

}  // namespace

TEST(ProprietesVoile, StartAtTheirDefaults) {
  const double avant = Now();
  t_proprietesVoile p;
  // Dates count in days, so 1.0 / 86400 is one second of tolerance on either side of the
  // construction time.
  EXPECT_GE(p.f_FabSheet_Date, avant - 1.0 / 86400);
  EXPECT_LE(p.f_FabSheet_Date, Now() + 1.0 / 86400);
  ExpectRienLu(p);
  EXPECT_EQ(p.f_Zelt_System, -1);
  EXPECT_EQ(p.f_SailProductionDetails, nullptr);
  EXPECT_EQ(p.f_TextureCompo_listeAlphaBitmap, nullptr);
  EXPECT_EQ(p.f_fileVersion, "");

  auto remplies = ProprietesRemplies();
  remplies->ViderTextureCompo();
  EXPECT_EQ(remplies->f_TextureCompo_Pos, (t_vect2{0, 0}));
  EXPECT_EQ(remplies->f_TextureCompo_Size, (t_vect2{0, 0}));
  // The lists go back to null, not to empty lists, which is the state of new properties and the
  // one the comparison reads as no composition.
  EXPECT_EQ(remplies->f_TextureCompo_listeIdent, nullptr);
  EXPECT_EQ(remplies->f_TextureCompo_listeLogoBitmapMemoryStream, nullptr);
  EXPECT_EQ(remplies->f_TextureCompo_listeScaleBitmap, nullptr);
}

TEST(ProprietesVoile, RoundTripAtEveryRealWidth) {
  const auto source = ProprietesRemplies();
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(rt));
    int64_t reste = -1;
    const auto lues = Lire(Ecrire(*source, kStamp, rt), kStamp, rt, &reste);
    // Checked at each width, because a real read at the wrong size would shift what follows it or
    // leave bytes behind.
    EXPECT_EQ(reste, 0);
    ExpectMemesProprietes(*lues, *source);
    EXPECT_EQ(lues->f_projectionTexture.idTexture, -1);  // the writer's texture id is not kept
  }
}

TEST(ProprietesVoile, VersionGatesOfTheReader) {
  struct Cas {
    const char* stamp;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need arrives as the properties read and the source.
    void (*verifier)(const t_proprietesVoile& lues, const t_proprietesVoile& source);
  };
  const Cas cas[] = {
      {"07122004", [](const t_proprietesVoile& p, const t_proprietesVoile&) { ExpectRienLu(p); }},
      {"01112005",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) {
         EXPECT_EQ(p.f_commentaireDesign, s.f_commentaireDesign);
         EXPECT_EQ(p.f_commentairePrivate, s.f_commentairePrivate);
         // Ids of 32 bits, no value and no fourth integer at this stamp.
         t_UninterpretedBlock attendu;
         // The low 32 bits of 5000000000 are 5000000000 - 4294967296 = 705032704, which still fits
         // a positive int32_t. The value and the last number of each entry stay 0.
         attendu.entries = {{int64_t(int32_t(5000000000LL)), 0, 0}, {-2, 0, 0}};
         attendu.drapeau = true;
         attendu.entier1 = 11;
         attendu.entier2 = 12;
         EXPECT_EQ(p.f_uninterpretedBlock, attendu);
         // These fields are in the stream even at this stamp, but the reader does not take them,
         // so they keep their defaults.
         EXPECT_EQ(p.f_FabSheet_OrderRef, "");
         EXPECT_EQ(p.f_FabSheet_Sail, "");
         EXPECT_EQ(p.f_ExportSettings_PanelPos.Count(), 0);
       }},
      {"01012010",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) {
         EXPECT_EQ(p.f_FabSheet_Boat, s.f_FabSheet_Boat);
         EXPECT_EQ(p.f_FabSheet_Date, s.f_FabSheet_Date);
         // The sail type is still absent although the fields around it are read, so it has a later
         // gate of its own.
         EXPECT_EQ(p.f_FabSheet_SailType, "");
         EXPECT_EQ(p.f_FabSheet_MeasurementNotes, s.f_FabSheet_MeasurementNotes);
         EXPECT_EQ(p.f_ExportSettings_PanelPos.Items(), s.f_ExportSettings_PanelPos.Items());
         // No rotations are stored at this stamp; the reader supplies a zero for each of the two
         // positions to keep both lists the same length.
         EXPECT_EQ(p.f_ExportSettings_PanelRot.Items(), (std::vector<float>{0, 0}));
         // The one-list forms: the first list of outlines, the first frame.
         ASSERT_EQ(p.f_ExportSettings_StringSailOutline.Count(), 1);
         ExpectMemesPolys(*p.f_ExportSettings_StringSailOutline.get_element(0),
                          *s.f_ExportSettings_StringSailOutline.get_element(0));
         ASSERT_EQ(p.f_ExportSettings_Frame2DString.Count(), 1);
         EXPECT_EQ(p.f_ExportSettings_Frame2DString.get_element(0)->Items(),
                   s.f_ExportSettings_Frame2DString.get_element(0)->Items());
         EXPECT_EQ(p.f_ExportSettings_NoExport.Count(), 0);
         EXPECT_EQ(p.f_defaultMRulesAjustementList.Count(), 0);
         EXPECT_EQ(p.f_customMRulesAjustementList.Count(), 0);
       }},
      {"27022012",
       [](const t_proprietesVoile& p, const t_proprietesVoile&) {
         // Together with the next row, one day later, this pins the gate for rotations: zeros
         // before it, the stored values from then on.
         EXPECT_EQ(p.f_ExportSettings_PanelRot.Items(), (std::vector<float>{0, 0}));
       }},
      {"28022012",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) {
         EXPECT_EQ(p.f_ExportSettings_PanelRot.Items(), s.f_ExportSettings_PanelRot.Items());
       }},
      {"27092010",
       [](const t_proprietesVoile& p, const t_proprietesVoile&) {
         EXPECT_EQ(p.f_defaultMRulesAjustementList.Count(), 0);
         EXPECT_EQ(p.f_customMRulesAjustementList.Count(), 0);
       }},
      {"10032015",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) {
         // Rotations are present by now, but outlines and frames still use the form that holds one
         // list; the next row is a day later and reads them whole.
         EXPECT_EQ(p.f_ExportSettings_PanelRot.Items(), s.f_ExportSettings_PanelRot.Items());
         EXPECT_EQ(p.f_ExportSettings_StringSailOutline.Count(), 1);
         EXPECT_EQ(p.f_ExportSettings_Frame2DString.Count(), 1);
         EXPECT_EQ(p.f_ExportSettings_StringSailShapeCurvesControlPoints.Count(), 0);
       }},
      {"11032015",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) {
         ExpectMemesListesListes(p.f_ExportSettings_StringSailOutline, s.f_ExportSettings_StringSailOutline);
         ExpectMemesPolys(p.f_ExportSettings_Frame2DString, s.f_ExportSettings_Frame2DString);
         // The batten slide points come in later than the full outlines, so the two need separate
         // gates.
         EXPECT_EQ(p.f_ExportSettings_StringSailBattenSlidesControlPoints.Count(), 0);
       }},
      {"20102025",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) {
         EXPECT_EQ(p.f_defaultMRulesAjustementList.Lines(), s.f_defaultMRulesAjustementList.Lines());
         // The source's own custom line is lost here. The custom list receives the lines of the
         // default list, "ORC;1.5" and "IRC;2.5", until the stamp of the next day brings a list of
         // its own.
         EXPECT_EQ(p.f_customMRulesAjustementList.Lines(), s.f_defaultMRulesAjustementList.Lines());
       }},
      {"21102025",
       [](const t_proprietesVoile& p, const t_proprietesVoile& s) { ExpectMemesProprietes(p, s); }},
  };
  const auto source = ProprietesRemplies();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    // The same stamp goes to writer and reader. Unread bytes are not checked, because at the
    // oldest stamps the writer stores items that the reader leaves behind.
    c.verifier(*Lire(Ecrire(*source, c.stamp), c.stamp), *source);
  }
}

TEST(ProprietesVoile, OldOneListFormsReadNothingForACountOfZero) {
  auto source = ProprietesRemplies();
  // With no outlines and no frames the older form has no first element to write and stores a count
  // of zero. The reader must then leave the lists empty and not add an empty element.
  source->f_ExportSettings_StringSailOutline.vider();
  source->f_ExportSettings_Frame2DString.vider();
  int64_t reste = -1;
  const auto lues = Lire(Ecrire(*source, "01012010"), "01012010", rtSingle, &reste);
  EXPECT_EQ(reste, 0);
  EXPECT_EQ(lues->f_ExportSettings_StringSailOutline.Count(), 0);
  EXPECT_EQ(lues->f_ExportSettings_Frame2DString.Count(), 0);
}

TEST(ProprietesVoile, ItemsGatedForTheReaderAloneAreAlwaysWritten) {
  // At the oldest stamp: two short comments, the block (n, flag, two integers), order and
  // customer, sail and boat, the date and the notes as a short string.
  t_proprietesVoile p;
  // Texts of different lengths, so that a length byte found at an offset also tells which field it
  // belongs to.
  p.f_FabSheet_OrderRef = "ORD";
  p.f_FabSheet_Boat = "Boat";
  p.f_FabSheet_MeasurementNotes = "Notes";
  const std::vector<uint8_t> octets = Ecrire(p, "07122004");
  // Adds up to 1813 bytes. A short string takes 256 bytes whatever its length, and the empty block
  // takes 4 + 1 + 4 + 4 = 13. An exact total also proves that nothing else is written at this
  // stamp.
  ASSERT_EQ(octets.size(), 512u + 13 + 512 + 512 + 8 + 256);
  // 512 + 13 = 525 is the length byte of the order reference, 3 for "ORD". The sail name starts at
  // 1037, the boat 256 bytes later with length 4, and the notes follow both names and the date, at
  // 1557, with length 5.
  EXPECT_EQ(octets[525], 3);
  EXPECT_EQ(octets[526], 'O');
  EXPECT_EQ(octets[1037 + 256], 4);
  EXPECT_EQ(octets[1037 + 512 + 8], 5);
}

TEST(ProprietesVoile, UninterpretedBlockReadFromAnOldStreamIsWrittenBack) {
  const auto source = ProprietesRemplies();
  const auto de2010 = Lire(Ecrire(*source, "01012010"), "01012010");
  // The reference is what the older stream gave, not the source, because the older form can lose
  // part of an entry. The test asks that a later save keeps the block as it was read.
  const t_UninterpretedBlock bloc2010 = de2010->f_uninterpretedBlock;
  EXPECT_EQ(bloc2010.entries.size(), 2u);
  const auto relues = Lire(Ecrire(*de2010, kStamp), kStamp);
  EXPECT_EQ(relues->f_uninterpretedBlock, bloc2010);

  // A new object writes the empty block: n = 0, then false and zeros.
  const std::vector<uint8_t> vide = Ecrire(t_proprietesVoile(), "01012013");
  // Four bytes for the count, one for the flag and four for each of two integers. They start at
  // 512, after two comments that are still short strings at this stamp.
  const std::vector<uint8_t> attendu = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(attendu.begin(), attendu.end(), vide.begin() + 512));
}

TEST(ProprietesVoile, MismatchedCompositionAndEmptyLogoWriteNoPicture) {
  auto boiteuse = ProprietesRemplies();
  // Three names but two positions. The writer must drop the whole composition, since a picture
  // without a position could not be rebuilt.
  RemplirComposition(*boiteuse, 3, 2);
  auto sans = ProprietesRemplies();
  sans->ViderTextureCompo();
  // ViderTextureCompo also zeroes the position and size, which are written even without pictures.
  // They are put back so that the two sections can match byte for byte.
  sans->f_TextureCompo_Pos = boiteuse->f_TextureCompo_Pos;
  sans->f_TextureCompo_Size = boiteuse->f_TextureCompo_Size;
  EXPECT_EQ(Ecrire(*boiteuse, kStamp), Ecrire(*sans, kStamp));
  EXPECT_EQ(Lire(Ecrire(*boiteuse, kStamp), kStamp)->f_TextureCompo_listeIdent, nullptr);

  auto logoVide = ProprietesRemplies();
  // An empty logo and an absent one both write a count of zero, so the difference is lost in the
  // stream and an absent logo comes back.
  logoVide->f_LogoBitmapMemoryStream = std::make_unique<TMemoryStream>();
  auto sansLogo = ProprietesRemplies();
  sansLogo->f_LogoBitmapMemoryStream.reset();
  const std::vector<uint8_t> octets = Ecrire(*logoVide, kStamp);
  EXPECT_EQ(octets, Ecrire(*sansLogo, kStamp));
  EXPECT_EQ(Lire(octets, kStamp)->f_LogoBitmapMemoryStream, nullptr);
  // Five bytes less than with the five-byte logo, the Int64 count staying.
  EXPECT_EQ(Ecrire(*ProprietesRemplies(), kStamp).size(), octets.size() + 5);
}

TEST(ProprietesVoile, LongCommentsNeedAStampAfterTheLongStringForm) {
  t_proprietesVoile p;
  p.f_commentaireDesign = std::string(300, 'c');
  TMemoryStream s;
  try {
    // In the short form a comment that is too long stops the write with an exception, unlike
    // nesting names, which are cut to 255 characters. The caller learns of the loss.
    p.ecrire_sur_stream(s, "13022025", rtSingle);
    FAIL() << "no conversion error";
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }
  // One day later the comment is written with an Int64 length in place of a length byte: 300 is 1
  // * 256 + 44, so the first bytes are 44 and 1.
  const std::vector<uint8_t> octets = Ecrire(p, "14022025");
  EXPECT_EQ(octets[0], 44);  // Int64 300
  EXPECT_EQ(octets[1], 1);
  EXPECT_EQ(Lire(octets, "14022025")->f_commentaireDesign, std::string(300, 'c'));
}

TEST(ProprietesVoile, BadInputFailsBeforeAllocating) {
  // Every strict prefix of a full section is a truncated section.
  const std::vector<uint8_t> octets = Ecrire(*ProprietesRemplies(), kStamp);
  for (size_t n = 0; n < octets.size(); n += 3)
    EXPECT_THROW(Lire(std::vector<uint8_t>(octets.begin(), octets.begin() + n), kStamp), EReadError) << n;

  // A picture count past the end.
  std::vector<uint8_t> image = octets;
  // The pattern is the logo's count of 5 as eight bytes followed by its first data bytes, so the
  // match points straight at the count. Replacing it with 1 << 40 announces about a trillion
  // bytes, which the reader must refuse before reserving memory.
  PoserInt64(image, Chercher(octets, {5, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xAB}), int64_t(1) << 40);
  EXPECT_THROW(Lire(image, kStamp), EReadError);

  // A string-list byte count past the end (the measurement notes).
  std::vector<uint8_t> notes = octets;
  // The search finds the text, and the byte count stands in the eight bytes just before it, hence
  // the subtraction.
  PoserInt64(notes, Chercher(octets, {'L', 'u', 'f', 'f'}) - 8, int64_t(1) << 40);
  EXPECT_THROW(Lire(notes, kStamp), EReadError);
}

TEST(ProprietesVoile, NegativeCountsReadAsEmptyLists) {
  // A 2010 section with negative counts for the positions, outlines, 3D flags and frame.
  TMemoryStream s;
  // The section is composed by hand because the writer cannot be made to produce negative counts.
  // The order of the calls is the layout the reader expects at this stamp.
  for (int i = 0; i < 2; ++i) WriteStringAsShortStringToStream(s, "c");
  WriteIntegerToStream(s, -1);  // block
  // The flag and both integers follow even when the block has no entries, so they must be written
  // after the negative count too.
  WriteBooleanToStream(s, false);
  WriteIntegerToStream(s, 0);
  WriteIntegerToStream(s, 0);
  for (int i = 0; i < 4; ++i) WriteStringAsShortStringToStream(s, "f");
  WriteDoubleToStream(s, 0);
  WriteStringAsShortStringToStream(s, "notes");
  // A negative count has nothing after it, so each of these takes just four bytes and the next
  // count follows directly.
  for (int32_t n : {-3, -1, -2, -7}) WriteIntegerToStream(s, n);
  int64_t reste = -1;
  const auto p = Lire(s.Bytes(), "01012010", rtSingle, &reste);
  // No byte may be left over: a reader that took elements for a negative count, or stopped at the
  // first one, would end elsewhere.
  EXPECT_EQ(reste, 0);
  EXPECT_EQ(p->f_FabSheet_MeasurementNotes, "notes");
  EXPECT_EQ(p->f_ExportSettings_PanelPos.Count(), 0);
  EXPECT_EQ(p->f_ExportSettings_StringSailOutline.Count(), 0);
  EXPECT_EQ(p->f_ExportSettings_3DString.Count(), 0);
  EXPECT_EQ(p->f_ExportSettings_Frame2DString.Count(), 0);

  std::vector<uint8_t> grand = s.Bytes();
  const std::vector<uint8_t> soixanteQuatre = {0x40, 0, 0, 0};  // 64 positions the stream cannot hold
  // The last 16 bytes are the four counts, so end - 16 is the one for positions. 64 positions of
  // two four-byte reals need 512 bytes, while only the 12 bytes of the other counts follow.
  std::copy(soixanteQuatre.begin(), soixanteQuatre.end(), grand.end() - 16);
  EXPECT_THROW(Lire(grand, "01012010"), EReadError);
}

TEST(ProprietesVoile, ProductionDetailsRoundTripAndACutListIsRefused) {
  auto p = ProprietesRemplies();
  // Without nestings, only their flag byte remains between the production flag and the ids, which
  // gives the end of the section a known length.
  p->f_NestingPreviewList.reset();
  std::vector<uint8_t> sans = Ecrire(*p, kStamp);
  // The tail: production flag, nesting flag, two ids, the hoist and the measurement count.
  const size_t drapeau = sans.size() - (1 + 1 + 8 + 4 + 4 + 2 * 12);
  // The flag lies 42 bytes from the end: two flags, 8 bytes of ids, 4 for the hoist, 4 for the
  // count and 24 for the two measurements.
  EXPECT_EQ(sans[drapeau], 0);
  EXPECT_EQ(Lire(sans, kStamp)->f_SailProductionDetails, nullptr);

  p->f_SailProductionDetails = NewProductionDetails();
  auto item = std::make_unique<t_ElemSailProductionDetails>();
  item->f_ID = "LuffTape";
  item->f_value = "12 mm";
  p->f_SailProductionDetails->ajouter(std::move(item));
  const std::vector<uint8_t> avec = Ecrire(*p, kStamp);
  // The same offset from the start still holds with a list present, because the list is stored
  // after its flag.
  EXPECT_EQ(avec[drapeau], 1);
  const auto lues = Lire(avec, kStamp);
  ASSERT_NE(lues->f_SailProductionDetails, nullptr);
  // The lookup ignores case: the item was added as "LuffTape".
  ASSERT_EQ(lues->f_SailProductionDetails->FindIndexElemByID("lufftape"), 0);
  EXPECT_EQ(lues->f_SailProductionDetails->get_ElemSailProductionDetails(0)->f_value, "12 mm");

  // A flag that announces a list the stream does not hold.
  sans[drapeau] = 1;
  // With the flag forced to 1 the reader takes the nesting flag and what follows for a list of
  // details, and must end in a read error.
  EXPECT_THROW(Lire(sans, kStamp), EReadError);
}

TEST(ProprietesVoile, VariablesComeFromTheNestingPreviews) {
  FakeParametricService fake;
  t_VariableTableCollect table;
  t_proprietesVoile sans;
  // Without a nesting list there is nothing to collect, and the call has to cope with the null
  // pointer.
  sans.FillVariableList(table, "Main");
  EXPECT_TRUE(fake.ajouts.empty());
  const auto p = ProprietesRemplies();
  p->FillVariableList(table, "Main");
  ASSERT_EQ(fake.ajouts.size(), 1u);
  // The sail properties pass the prefix on unchanged, and the nesting adds its own id and the
  // suffix.
  EXPECT_EQ(fake.ajouts[0].reference, "Main_Roll_materialWidth");
  bool recalc = false;
  p->UpdateVariables(t_VariableTableResolve{}, recalc);
  // Only the nesting's width text is sent for resolution, once. The fake records the request
  // although the table is empty.
  EXPECT_EQ(fake.resolutions, (std::vector<std::string>{"W"}));
}

TEST(ProprietesPartielVoile, CreateDateSurvivesTheTextForm) {
  t_proprietesPartielVoile p;
  // Unlike the sail properties, which start at the current time, a partial sheet starts at a fixed
  // date, so a new one has a predictable value.
  EXPECT_EQ(p.f_FabSheet_Date, EncodeDateTime(1970, 1, 1, 0, 0, 0, 0));
  ASSERT_NE(p.f_SailProductionDetails, nullptr);  // a new sheet starts with an empty list
  p.f_identificateur = "Main#1";
  p.f_FabSheet_MeasurementNotes = "a\r\nb";
  TMemoryStream s;
  p.WriteToStream(s, kStamp, rtSingle);
  s.SetPosition(0);
  const auto lu = t_proprietesPartielVoile::CreateFromStream(s, kStamp, rtSingle);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(lu->f_FabSheet_Date, p.f_FabSheet_Date);
  EXPECT_EQ(lu->f_identificateur, "Main#1");
  EXPECT_EQ(lu->f_FabSheet_MeasurementNotes, "a\r\nb");
  ASSERT_NE(lu->f_SailProductionDetails, nullptr);
  // An empty list comes back as an empty list, not as null, so presence is kept apart from
  // content.
  EXPECT_EQ(lu->f_SailProductionDetails->Count(), 0);

  std::vector<uint8_t> coupe = s.Bytes();
  // Removing a single byte from the end is enough to make the section incomplete, so the reader
  // may not accept a missing tail.
  coupe.pop_back();
  TMemoryStream t;
  t.SetBytes(std::move(coupe));
  EXPECT_THROW(t_proprietesPartielVoile::CreateFromStream(t, kStamp, rtSingle), EReadError);
}

TEST(ProprietesPartielVoile, CopiesTheNineSheetFields) {
  const auto sail = ProprietesRemplies();
  t_proprietesPartielVoile partiel("P", *sail);
  EXPECT_EQ(partiel.f_identificateur, "P");
  EXPECT_EQ(partiel.f_FabSheet_SailType, sail->f_FabSheet_SailType);

  t_proprietesVoile cible;
  // Set beforehand to show that the copy touches the sheet fields alone and leaves the target's
  // comments as they were.
  cible.f_commentaireDesign = "kept";
  // The values go from the sail to the partial sheet and on to another sail, so a field forgotten
  // in either direction shows up in the comparisons below.
  cible.copierValeursFrom(partiel);
  EXPECT_EQ(cible.f_FabSheet_OrderRef, sail->f_FabSheet_OrderRef);
  EXPECT_EQ(cible.f_FabSheet_Customer, sail->f_FabSheet_Customer);
  EXPECT_EQ(cible.f_FabSheet_EndUser, sail->f_FabSheet_EndUser);
  EXPECT_EQ(cible.f_FabSheet_Sail, sail->f_FabSheet_Sail);
  EXPECT_EQ(cible.f_FabSheet_SailType, sail->f_FabSheet_SailType);
  EXPECT_EQ(cible.f_FabSheet_Boat, sail->f_FabSheet_Boat);
  EXPECT_EQ(cible.f_FabSheet_Date, sail->f_FabSheet_Date);
  EXPECT_EQ(cible.f_FabSheet_MeasurementNotes, sail->f_FabSheet_MeasurementNotes);
  EXPECT_EQ(cible.f_FabSheet_Config, sail->f_FabSheet_Config);
  EXPECT_EQ(cible.f_commentaireDesign, "kept");
  EXPECT_EQ(cible.f_SailProductionDetails, nullptr);
}

TEST(VoileSkProprietes, ANewSailHasDefaultPropertiesAndEmptyGroups) {
  t_VoileSk voile;
  ASSERT_NE(voile.ProprietesVoile(), nullptr);
  ASSERT_NE(voile.ListeGroupeLaize(), nullptr);
  ASSERT_NE(voile.ListeGroupeTissu(), nullptr);
  // The groups exist from construction and are merely empty, so callers can count them without
  // testing for null first.
  EXPECT_EQ(voile.ListeGroupeLaize()->Count(), 0);
  EXPECT_EQ(voile.ListeGroupeTissu()->Count(), 0);

  // These two are set on the sail first, with values other than those in the argument, to reveal
  // whether SetTextureProp overwrites them.
  voile.ProprietesVoile()->f_projectionTexture.textureRef = 3;
  voile.ProprietesVoile()->f_projectionTexture.textureScale = 4;
  t_projectionTexture t;
  t.idTexture = 9;
  t.ratioTexture = 2;
  t.offsetTexture = {0.5f, 0.25f};
  t.sizeBitmap = {640, 480};
  t.textureRef = 1;
  t.textureScale = 7;
  // Takes over the id, ratio, offset and bitmap size, but keeps the sail's own reference and
  // scale: they stay 3 and 4 although the argument holds 1 and 7. Assigning the whole structure
  // would lose them.
  voile.SetTextureProp(t);
  const t_projectionTexture& r = voile.ProprietesVoile()->f_projectionTexture;
  EXPECT_EQ(r.idTexture, 9);
  EXPECT_EQ(r.ratioTexture, 2);
  EXPECT_EQ(r.offsetTexture, (t_vect2{0.5f, 0.25f}));
  EXPECT_EQ(r.sizeBitmap, (t_vect2{640, 480}));
  EXPECT_EQ(r.textureRef, 3);
  EXPECT_EQ(r.textureScale, 4);
}

}  // namespace proprietes_voile_test
