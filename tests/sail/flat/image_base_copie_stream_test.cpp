// Copies, transfers, the flat-panel block and the list of panels.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "image_base_fixtures.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/flat/image_base.h"

namespace image_base_copie_stream_test {

using flat_test::rectangle2x1;
using flat_test::remplirToutDifferent;

namespace {

// Equal counts are checked first, so that one index is valid in both lists during the loop. Order
// matters: the same texts in another order compare as different.
bool memesTextes(const t_liste_ecriture& a, const t_liste_ecriture& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (!(a.get_ecriture(i) == b.get_ecriture(i))) return false;
  return true;
}

// One row of the field table: a name for the failure trace, a comparison, and whether copie and
// Transferer carry the field. A false flag is a claim too, since the target must then still hold
// the default value.
struct Champ {
  const char* nom;
  std::function<bool(const t_ImageBase&, const t_ImageBase&)> egal;
  bool parCopie;
  bool parTransferer;
};

// The stringized field name becomes nom, so the round-trip test can pick rows by name. The
// comparison needs an operator== on the field type; the selection and the texts therefore get
// hand-written rows that compare their contents.
#define CHAMP(f, c, t) Champ{#f, [](const t_ImageBase& a, const t_ImageBase& b) { return a.f == b.f; }, c, t}

// Two tests walk this table: the copy test uses both flags, while the block round trip ignores
// them and decides by name what is stored. A new field of t_ImageBase needs a row here, or neither
// test will notice when it is lost.
std::vector<Champ> champs() {
  return {
      Champ{"points", [](const t_ImageBase& a, const t_ImageBase& b) { return a.Points() == b.Points(); },
            true, true},
      CHAMP(f_placee, false, false),
      CHAMP(f_nplacee, false, false),
      CHAMP(f_nplaceeSym, false, false),
      CHAMP(f_ftype, false, true),
      CHAMP(f_editeur, false, false),
      CHAMP(f_aff_num, false, true),
      CHAMP(f_aff_pts, false, true),
      CHAMP(f_affLayersIDs, false, true),
      Champ{"f_ind_pt_select",
            [](const t_ImageBase& a, const t_ImageBase& b) {
              return a.f_ind_pt_select.Items() == b.f_ind_pt_select.Items();
            },
            false, false},
      CHAMP(f_points_coutures, true, true),
      CHAMP(f_origine_RepVoile, true, true),
      CHAMP(f_angle_RepVoile, true, true),
      CHAMP(f_identificateur, true, true),
      CHAMP(f_alias, true, true),
      CHAMP(f_numero, true, true),
      CHAMP(f_idDroitFil1, true, true),
      CHAMP(f_idDroitFil2, true, true),
      CHAMP(f_idDroitFil3, true, true),
      CHAMP(f_idDroitFil4, true, true),
      CHAMP(f_OffsetAngleDroitFil, true, true),
      CHAMP(f_prefixe, true, true),
      CHAMP(f_suffixe, true, true),
      CHAMP(f_racine, false, true),
      CHAMP(f_quantiteAPlacer, true, true),
      CHAMP(f_quantiteSymAPlacer, true, true),
      CHAMP(f_matiere, true, true),
      CHAMP(f_LargeurTissu, true, true),
      CHAMP(f_RefTissu, true, true),
      CHAMP(f_marquage, false, false),
      CHAMP(f_indicePosMarquage, true, true),
      CHAMP(f_indiceDirMarquage, true, true),
      CHAMP(f_MarquageOk, true, true),
      CHAMP(f_indicePosMarquage2, true, true),
      CHAMP(f_indiceDirMarquage2, true, true),
      CHAMP(f_Marquage2Ok, true, true),
      CHAMP(f_IsPatch, true, false),
      CHAMP(f_PanneauZoneRefendue, true, false),
      CHAMP(f_RefZoneRefendue, true, false),
      CHAMP(f_DoubleRecouLongueur, true, false),
      CHAMP(f_DoubleRecouLargeur, true, false),
      CHAMP(f_DoubleRecou2Longueur, true, false),
      CHAMP(f_DoubleRecou2Largeur, true, false),
      CHAMP(f_TakeUpValue_Bas_StartPt, true, false),
      CHAMP(f_TakeUpDistance_Bas_StartPt, true, false),
      CHAMP(f_TakeUpValue_Haut_StartPt, true, false),
      CHAMP(f_TakeUpDistance_Haut_StartPt, true, false),
      CHAMP(f_TakeUpValue_Bas_EndPt, true, false),
      CHAMP(f_TakeUpDistance_Bas_EndPt, true, false),
      CHAMP(f_TakeUpValue_Haut_EndPt, true, false),
      CHAMP(f_TakeUpDistance_Haut_EndPt, true, false),
      CHAMP(f_TakeUpRecouIni_Bas, true, false),
      CHAMP(f_TakeUpRecouIni_Haut, true, false),
      CHAMP(f_unite, true, true),
      CHAMP(f_NpointsContour, true, true),
      CHAMP(f_NpointsInterne, true, true),
      Champ{"f_liste_ecriture",
            [](const t_ImageBase& a, const t_ImageBase& b) {
              return memesTextes(a.f_liste_ecriture, b.f_liste_ecriture);
            },
            true, true},
  };
}

#undef CHAMP

// Every block field set apart from its default.
void remplirBloc(t_ImageBase& p) {
  remplirToutDifferent(p);
  // The fixture fills both pointers with the panel's own address cast to another type. They go
  // back to null here, because a block that is read back is expected to leave them at their
  // default.
  p.f_RefZoneRefendue = nullptr;
  p.f_editeur = nullptr;
}

// Each call starts from an empty stream, so the size of the result is the size of exactly one
// block.
std::vector<uint8_t> ecrire(const t_ImageBase& p, const char* version, t_ReelTypeEnum largeur) {
  TMemoryStream s;
  p.ecrireLaizeTostream(s, version, largeur);
  return s.Bytes();
}

std::unique_ptr<t_ImageBase> lire(const std::vector<uint8_t>& octets, const char* version,
                                  t_ReelTypeEnum largeur) {
  TMemoryStream s;
  s.Write(octets.data(), int64_t(octets.size()));
  // Writing leaves the position at the end; without the rewind the reader would find nothing to
  // read.
  s.SetPosition(0);
  auto p = std::make_unique<t_ImageBase>();
  p->LireLaizeFromStream(s, version, largeur);
  // The reader must consume exactly what the writer produced for the same stamp. A field gated
  // differently on the two sides shows up here as a position short of the end, even when the
  // values compared later happen to agree.
  EXPECT_EQ(s.Position(), s.Size());
  return p;
}

}  // namespace

// ---- copie and Transferer ----

TEST(t_ImageBase, CopieAndTransfererCopyTheirOwnFieldSets) {
  t_ImageBase source;
  remplirToutDifferent(source);
  const t_ImageBase defaut;
  auto copie = t_ImageBase::copie(source, true);
  t_ImageBase transfere;
  transfere.Transferer(source);
  // For example, f_racine is marked false, true: the copy must keep the default while the
  // transferred panel gets "Rac". f_IsPatch is the reverse, true in the copy and still false after
  // Transferer.
  for (const Champ& c : champs()) {
    SCOPED_TRACE(c.nom);
    // If the source held the default value, copied and not copied would look the same and the two
    // checks below would prove nothing. ASSERT stops the test at such a row.
    ASSERT_FALSE(c.egal(source, defaut)) << "the source must differ from the default";
    EXPECT_TRUE(c.egal(*copie, c.parCopie ? source : defaut));
    EXPECT_TRUE(c.egal(transfere, c.parTransferer ? source : defaut));
  }
  // The texts are copies, not shared.
  EXPECT_NE(copie->f_liste_ecriture.element(0), source.f_liste_ecriture.element(0));
}

TEST(t_ImageBase, CopieAndTransfererClearTheCaches) {
  t_ImageBase source;
  rectangle2x1(source);
  // The area, 2 × 1 = 2, is asked for before copying, so that the source has a computed value the
  // copy could wrongly inherit.
  EXPECT_FLOAT_EQ(source.Surface(), 2);
  auto copie = t_ImageBase::copie(source, false);
  EXPECT_FALSE(copie->f_surface_ok);
  EXPECT_FALSE(copie->f_Ldev_ok);
  EXPECT_EQ(copie->f_Ldev, 0);

  t_ImageBase cible;
  cible.Ajoute(1, 1, 9, 9);
  cible.f_Ldev_ok = true;
  // A single point encloses no area, so the target has already answered 0 once. Were that answer
  // kept after the transfer, the last check would get 0 and not 2.
  EXPECT_EQ(cible.Surface(), 0);
  cible.Transferer(source);
  EXPECT_FALSE(cible.f_surface_ok);
  EXPECT_FALSE(cible.f_Ldev_ok);
  // Five points are those of the rectangle alone; appending to the target's own point would give
  // six.
  EXPECT_EQ(cible.Count(), 5);
  EXPECT_FLOAT_EQ(cible.Surface(), 2);
}

TEST(t_ImageBase, TransfererReplacesThePointsAndTexts) {
  t_ImageBase source;
  rectangle2x1(source);
  t_ImageBase cible;
  cible.Ajoute(3, 5, 7, 7);
  cible.f_liste_ecriture.AjouterEcriture("old", {0, 0}, 0, 1, 1, false, "");
  cible.Transferer(source);
  EXPECT_EQ(cible.Points(), source.Points());
  EXPECT_EQ(cible.f_liste_ecriture.Count(), 0);
  // Transferring a panel to itself must keep its points. Emptying the target before reading the
  // source would lose them, as both are the same object.
  cible.Transferer(cible);
  EXPECT_EQ(cible.Points(), source.Points());
}

// ---- The block ----

TEST(t_ImageBase, DefaultBlockSizeDependsOnTheStampOnly) {
  const t_ImageBase p;
  // The two sizes differ by 128 bytes: two integers (8) and twelve reals of 10 bytes (120) that
  // the older stamp does not store. The width argument changes neither size.
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    EXPECT_EQ(ecrire(p, "01015000", largeur).size(), 2385u);
    EXPECT_EQ(ecrire(p, "29012017", largeur).size(), 2257u);
  }
}

TEST(t_ImageBase, DefaultBlockBytesAtTheLatestStamp) {
  const t_ImageBase p;
  // The expected bytes are built by hand with the stream primitives, so that writer and reader
  // cannot drift together unnoticed. They add up to the 2385 of the size test: 7 booleans, 25
  // integers (100 bytes), 23 extended reals (230 bytes) and 8 short strings of 256 bytes (2048).
  // An empty string thus takes its full 256 bytes.
  TMemoryStream attendu;
  WriteBooleanToStream(attendu, false);
  WriteIntegerToStream(attendu, 0);
  WriteIntegerToStream(attendu, 0);
  WriteIntegerToStream(attendu, 5);
  WriteBooleanToStream(attendu, false);
  WriteBooleanToStream(attendu, true);
  WriteIntegerToStream(attendu, 0);                     // empty selection
  for (int k = 0; k < 6; ++k) WriteIntegerToStream(attendu, 0);
  for (int k = 0; k < 3; ++k) WriteExtendedToStream(attendu, 0);
  WriteStringAsShortStringToStream(attendu, "");
  WriteStringAsShortStringToStream(attendu, "");
  WriteIntegerToStream(attendu, -1);
  for (int32_t v : {0, 1, -1, -1}) WriteIntegerToStream(attendu, v);
  WriteExtendedToStream(attendu, 0);
  for (int k = 0; k < 3; ++k) WriteStringAsShortStringToStream(attendu, "");
  WriteIntegerToStream(attendu, 1);
  WriteIntegerToStream(attendu, 0);
  for (int k = 0; k < 3; ++k) WriteStringAsShortStringToStream(attendu, "");
  for (int k = 0; k < 5; ++k) WriteExtendedToStream(attendu, 0);
  WriteIntegerToStream(attendu, -1);
  WriteIntegerToStream(attendu, -1);
  WriteBooleanToStream(attendu, true);
  WriteIntegerToStream(attendu, -1);
  WriteIntegerToStream(attendu, -1);
  WriteBooleanToStream(attendu, true);
  WriteBooleanToStream(attendu, false);
  WriteBooleanToStream(attendu, false);
  // The second pair, -1 then 0, matches what a reader must supply for f_DoubleRecou2Longueur and
  // f_DoubleRecou2Largeur when an older block lacks them.
  for (double v : {-1.0, 0.0, -1.0, 0.0}) WriteExtendedToStream(attendu, v);
  for (int k = 0; k < 10; ++k) WriteExtendedToStream(attendu, 0);
  for (int32_t v : {10, 0, 0, 0}) WriteIntegerToStream(attendu, v);  // unit, counts, no text
  // The block is written with rtSingle, yet the expected reals are extended: at this stamp the
  // width argument has no effect on the bytes.
  EXPECT_EQ(ecrire(p, "01015000", rtSingle), attendu.Bytes());
}

TEST(t_ImageBase, AnOldBlockReadsTheMissingFieldsAsDefaults) {
  t_ImageBase p;
  remplirBloc(p);
  // The same stamp goes to both sides because the block is read by position, and the stamp decides
  // which fields are present.
  auto lu = lire(ecrire(p, "29012017", rtSingle), "29012017", rtSingle);
  // The panel written had 4 here and 5 in f_quantiteSymAPlacer; both are dropped at this stamp,
  // whereas f_nplacee and f_quantiteAPlacer survive.
  EXPECT_EQ(lu->f_nplaceeSym, 0);
  EXPECT_EQ(lu->f_quantiteSymAPlacer, 0);
  EXPECT_EQ(lu->f_nplacee, 3);
  EXPECT_EQ(lu->f_quantiteAPlacer, 2);
  // An absent length becomes -1, not 0, so a reader that merely zeroes missing fields fails here.
  EXPECT_EQ(lu->f_DoubleRecou2Longueur, -1);
  EXPECT_EQ(lu->f_DoubleRecou2Largeur, 0);
  EXPECT_FLOAT_EQ(lu->f_DoubleRecouLongueur, 0.5f);
  for (float v : {lu->f_TakeUpValue_Bas_StartPt, lu->f_TakeUpDistance_Bas_StartPt,
                  lu->f_TakeUpValue_Haut_StartPt, lu->f_TakeUpDistance_Haut_StartPt,
                  lu->f_TakeUpValue_Bas_EndPt, lu->f_TakeUpDistance_Bas_EndPt,
                  lu->f_TakeUpValue_Haut_EndPt, lu->f_TakeUpDistance_Haut_EndPt,
                  lu->f_TakeUpRecouIni_Bas, lu->f_TakeUpRecouIni_Haut})
    EXPECT_EQ(v, 0);
  // A stamp this old has no centre flags nor layers for the texts.
  ASSERT_EQ(lu->f_liste_ecriture.Count(), 1);
  EXPECT_FALSE(lu->f_liste_ecriture.get_ecriture(0).E_centreSurPosition);
  EXPECT_EQ(lu->f_liste_ecriture.get_ecriture(0).E_layer, "");
}

TEST(t_ImageBase, TakeUpEndValuesHaveAnEarlierGateThanStartValues) {
  // One row for each stamp: taille is the size of a default panel's block, and the three flags
  // tell which take-up groups must survive a round trip. A stamp begins with the day, so the rows
  // are in order of time but not in order of text.
  struct Cas {
    const char* version;
    size_t taille;
    bool debut;
    bool fin;
    bool recouIni;
  };
  const t_ImageBase defaut;
  // The starting size is measured at a stamp older than all these fields, so each row states just
  // what its gates add.
  const size_t base = ecrire(defaut, "29012017", rtSingle).size();
  // The terms follow the groups: 8 for two integers, 20 for the second pair of overlap reals, then
  // 40 for the four end values, another 40 for the four start values and 20 for the two initial
  // overlaps. Neighbouring rows stand on either side of a gate: sizes rise between the second and
  // third rows, the fourth and fifth, and the sixth and seventh.
  const Cas cas[] = {
      {"24022017", base + 8 + 20, false, false, false},
      {"30072017", base + 8 + 20, false, false, false},
      {"01082017", base + 8 + 20 + 40, false, true, false},
      {"02082017", base + 8 + 20 + 40, false, true, false},
      {"03082017", base + 8 + 20 + 80, true, true, false},
      {"14032019", base + 8 + 20 + 80, true, true, false},
      {"15032019", base + 8 + 20 + 100, true, true, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.version);
    t_ImageBase p;
    remplirBloc(p);
    const std::vector<uint8_t> octets = ecrire(p, c.version, rtDouble);
    // The size is taken from the default panel, because the filled one also stores a selection and
    // a text, whose bytes would come on top.
    EXPECT_EQ(ecrire(defaut, c.version, rtDouble).size(), c.taille);
    auto lu = lire(octets, c.version, rtDouble);
    // With a closed gate the value read is 0 although the panel written held another one. With an
    // open gate exact equality is right, since a float widened to an extended real comes back
    // unchanged.
    EXPECT_EQ(lu->f_TakeUpValue_Bas_StartPt, c.debut ? p.f_TakeUpValue_Bas_StartPt : 0);
    EXPECT_EQ(lu->f_TakeUpDistance_Haut_StartPt, c.debut ? p.f_TakeUpDistance_Haut_StartPt : 0);
    EXPECT_EQ(lu->f_TakeUpValue_Bas_EndPt, c.fin ? p.f_TakeUpValue_Bas_EndPt : 0);
    EXPECT_EQ(lu->f_TakeUpDistance_Haut_EndPt, c.fin ? p.f_TakeUpDistance_Haut_EndPt : 0);
    EXPECT_EQ(lu->f_TakeUpRecouIni_Haut, c.recouIni ? p.f_TakeUpRecouIni_Haut : 0);
    EXPECT_EQ(lu->f_DoubleRecou2Largeur, p.f_DoubleRecou2Largeur);
    EXPECT_EQ(lu->f_nplaceeSym, p.f_nplaceeSym);
  }
}

TEST(t_ImageBase, AFullBlockRoundTripsAtEachWidth) {
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(largeur));
    t_ImageBase p;
    remplirBloc(p);
    const std::vector<uint8_t> octets = ecrire(p, "01015000", largeur);
    // Here too the bytes must match those of rtSingle, whichever width is passed.
    EXPECT_EQ(octets, ecrire(p, "01015000", rtSingle));
    auto lu = lire(octets, "01015000", largeur);
    const t_ImageBase defaut;
    for (const Champ& c : champs()) {
      SCOPED_TRACE(c.nom);
      const std::string nom = c.nom;
      // Neither the points, nor the cloth reference, nor the layer flag are stored.
      const bool stocke = nom != "points" && nom != "f_RefTissu" && nom != "f_affLayersIDs" &&
                          nom != "f_editeur" && nom != "f_RefZoneRefendue";
      // For a field outside the block the check is that reading left the default: f_RefTissu was
      // "REF" when written and must not come back.
      EXPECT_TRUE(c.egal(*lu, stocke ? p : defaut));
    }
    // Writing the panel again must give the same bytes, which also covers stored data that has no
    // row in the table.
    EXPECT_EQ(ecrire(*lu, "01015000", largeur), octets);
  }
}

TEST(t_ImageBase, ReadingClearsTheCachesAndTheSplitZone) {
  t_ImageBase p;
  rectangle2x1(p);
  // The cast only yields a non-null pointer whose reset can be seen. It does not point to a
  // t_arbre_zones and must not be followed.
  p.f_RefZoneRefendue = reinterpret_cast<t_arbre_zones*>(&p);
  EXPECT_FLOAT_EQ(p.Surface(), 2);
  p.f_Ldev_ok = true;
  const std::vector<uint8_t> octets = ecrire(p, "01015000", rtSingle);
  TMemoryStream s;
  s.Write(octets.data(), int64_t(octets.size()));
  s.SetPosition(0);
  // The block is read back into the panel that wrote it, so the flags and the pointer hold old
  // state that reading has to clear.
  p.LireLaizeFromStream(s, "01015000", rtSingle);
  EXPECT_FALSE(p.f_surface_ok);
  EXPECT_FALSE(p.f_Ldev_ok);
  EXPECT_EQ(p.f_RefZoneRefendue, nullptr);
  // The points are not part of the block: the panel keeps its own.
  EXPECT_EQ(p.Count(), 5);
}

TEST(t_ImageBase, ABlockCutShortRaisesWithNothingAppended) {
  t_ImageBase p;
  remplirBloc(p);
  const std::vector<uint8_t> octets = ecrire(p, "01015000", rtSingle);
  // Every proper prefix is tried, from no byte to one byte short; the full length is left out
  // because it would read correctly.
  for (size_t n = 0; n < octets.size(); ++n) {
    TMemoryStream s;
    s.Write(octets.data(), int64_t(n));
    s.SetPosition(0);
    t_ImageBase lu;
    EXPECT_THROW(lu.LireLaizeFromStream(s, "01015000", rtSingle), EReadError) << n;
    // The filled block holds two selected indices and one text. When the cut comes late, the
    // selection has already gone past in the stream, yet it must not show in the panel: both lists
    // may change only once the whole block has been read.
    EXPECT_EQ(lu.f_ind_pt_select.Count(), 0) << n;
    EXPECT_EQ(lu.f_liste_ecriture.Count(), 0) << n;
  }
}

TEST(t_ImageBase, ASelectionCountBeyondTheStreamRaisesBeforeAllocating) {
  // One count is negative, the other would need 4,000,000,000 bytes where only 400 follow. Both
  // must be refused by comparing with what the stream still holds, before memory is reserved.
  for (int32_t compte : {-1, 1000000000}) {
    TMemoryStream s;
    WriteBooleanToStream(s, false);
    for (int k = 0; k < 3; ++k) WriteIntegerToStream(s, 0);
    WriteBooleanToStream(s, false);
    WriteBooleanToStream(s, true);
    WriteIntegerToStream(s, compte);
    for (int k = 0; k < 100; ++k) WriteIntegerToStream(s, 0);
    s.SetPosition(0);
    t_ImageBase lu;
    // An index present beforehand shows that a refused count leaves the old selection alone,
    // neither emptied nor extended.
    lu.f_ind_pt_select.ajouter(4);
    EXPECT_THROW(lu.LireLaizeFromStream(s, "01015000", rtSingle), EReadError) << compte;
    EXPECT_EQ(lu.f_ind_pt_select.Items(), (std::vector<int32_t>{4})) << compte;
  }
}

TEST(t_ImageBase, ATextOver255CharactersCannotBeWritten) {
  t_ImageBase p;
  // One character beyond the limit: a short string keeps its length in a single byte, so 255 is
  // the largest it can state.
  p.f_identificateur = std::string(256, 'x');
  TMemoryStream s;
  // A try block is used instead of EXPECT_THROW because the message is checked as well as the
  // type.
  try {
    p.ecrireLaizeTostream(s, "01015000", rtSingle);
    FAIL() << "no error";
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }
}

// ---- The list of panels ----

TEST(t_liste_ImageBase, GetOutsideGivesNoneAndSetAppendsOrReplacesCopies) {
  t_liste_ImageBase liste;
  EXPECT_EQ(liste.get_element(-1), nullptr);
  EXPECT_EQ(liste.get_element(0), nullptr);

  t_ImageBase panneau;
  rectangle2x1(panneau);
  panneau.f_identificateur = "A";
  // An index equal to Count() appends, which is how a list is filled from empty.
  liste.set_element(liste.Count(), panneau);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_NE(liste.get_element(0), &panneau);
  EXPECT_EQ(liste.get_element(0)->f_identificateur, "A");
  EXPECT_EQ(liste.get_element(0)->Points(), panneau.Points());
  EXPECT_EQ(liste.get_element(1), nullptr);
  // The list holds its own copy, so a later change to the caller's panel must not reach it.
  panneau.f_identificateur = "changed";
  EXPECT_EQ(liste.get_element(0)->f_identificateur, "A");

  t_ImageBase autre;
  autre.f_identificateur = "B";
  liste.set_element(0, autre);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_element(0)->f_identificateur, "B");
  // The replacement has no points, so 0 shows that the former rectangle went away with the old
  // element.
  EXPECT_EQ(liste.get_element(0)->Count(), 0);
  // Replacing a panel by itself keeps a whole copy.
  liste.set_element(0, *liste.get_element(0));
  EXPECT_EQ(liste.get_element(0)->f_identificateur, "B");
  // Any index past the end appends just one panel: 7 on a list of one gives a count of 2, with no
  // empty places between.
  liste.set_element(7, panneau);
  EXPECT_EQ(liste.Count(), 2);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

}  // namespace image_base_copie_stream_test
