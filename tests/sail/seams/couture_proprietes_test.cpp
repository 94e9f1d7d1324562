// The seam's property objects: defaults, comparisons, their stream records at each real
// width and gate, the owning lists, the batten information records and the placing of
// a batten internal point.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/zones/couture_proprietes.h"

namespace couture_proprietes_test {

namespace {

// The record tests loop over all three real widths and express sizes through ReelSize, so an
// expected size is written as a number of reals plus a fixed part.
const t_ReelTypeEnum kLargeurs[] = {rtSingle, rtDouble, rtExtended};

// Writes the object to a memory stream and loads the bytes into a freshly built one with the same
// stamp and width. A field that the stamp leaves out therefore comes back with its constructor
// default, which the gate tests rely on. The position check at the end catches a reader that takes
// fewer bytes than the writer put down.
template <class T>
std::unique_ptr<T> RelireObjet(const T& p_objet, const t_chaine8& p_version, t_ReelTypeEnum p_largeur,
                               int64_t* p_taille = nullptr) {
  TMemoryStream s;
  p_objet.EcrireSurStream(s, p_version, p_largeur);
  if (p_taille) *p_taille = s.Size();
  // Writing leaves the position at the end of the stream, so loading needs a rewind first.
  s.SetPosition(0);
  auto lu = std::make_unique<T>();
  lu->LoadFromStream(s, p_version, p_largeur);
  EXPECT_EQ(s.Position(), s.Size());
  return lu;
}

// The reals 0.25 and -0.125 are exact in binary, so they survive each width and can be compared
// with EXPECT_EQ. The two position flags are given opposite values so that a mix-up between them
// shows after a round trip.
t_reefEyeletProp Oeillet() {
  t_reefEyeletProp o;
  o.f_position = 0.25f;
  o.f_VariablePosition = "ReefPos";
  o.f_positionRefIsStart = false;
  o.f_positionValueIsRelative = true;
  o.f_offset = -0.125f;
  o.f_VariableOffset = "ReefOff";
  o.f_offsetValueIsRelative = true;
  return o;
}

}  // namespace

TEST(ProprietesCouture, DefaultsOfNewObjects) {
  const t_WaveParams w;
  EXPECT_EQ(w.f_waveMode, -1);
  EXPECT_EQ(w.f_wavePeriod, 1.0f);
  EXPECT_EQ(w.f_waveAmp, 0.05f);
  const t_battenFSISettings b;
  EXPECT_EQ(b.f_BattenTrimmingCableStiffness, -1);
  EXPECT_EQ(b.f_MinNumberOfNodesPerBattenTubeForFSI, -1);
  EXPECT_TRUE(b.f_FixRotationStart && b.f_FixRotationEnd);
  EXPECT_FALSE(b.f_NonSlidingBatten);
  const t_additionalSeamFSISettings a;
  EXPECT_TRUE(a.f_AdjustSeamStartFSI && a.f_AdjustSeamEndFSI);
  EXPECT_EQ(t_printedTextProperties().f_PrintedTextHeight, 0.01f);
  EXPECT_EQ(t_LienPointCourbeExterne().f_PointIdToMove, -1);
  EXPECT_EQ(t_VariablePointControle().f_PointId, -1);

  // RAZ brings back the defaults; TransfererFrom without a source too.
  t_battenFSISettings c;
  c.f_NonSlidingBatten = true;
  c.f_BattenTrimmingCableStiffness = 3;
  // Two fields were moved away from their defaults just before, so equality with the untouched
  // object b shows that a null source resets the target instead of leaving it alone.
  c.TransfererFrom(nullptr);
  EXPECT_TRUE(c.IsSameAs(b));
  t_additionalMassSettings m;
  m.f_StartExtMassKG = 2;
  m.f_VariableLinearMass = "x";
  t_additionalMassSettings n;
  n.TransfererFrom(&m);
  EXPECT_EQ(n.f_VariableLinearMass, "x");
  // The text copied from m would by itself make the record non-empty, so isEmpty can only hold
  // here if RAZ clears the texts as well as the masses.
  n.RAZ();
  EXPECT_TRUE(n.isEmpty());
}

TEST(ProprietesCouture, IsSameAsAllowsATenThousandth) {
  struct Cas {
    float ecartRaideur;
    float ecartExtension;
    bool attendu;
  };
  // The differences sit well on either side of the 0.0001 tolerance: 0.00005 still counts as equal
  // and 0.001 does not. The exact limit is not tested, because float rounding around 10 could tip
  // it either way.
  for (const Cas& k : std::vector<Cas>{{0.00005f, 0, true}, {0.001f, 0, false}, {0, 0.00005f, true}, {0, 0.001f, false}}) {
    t_battenFSISettings a, b;
    a.f_BattenTrimmingCableStiffness = 10;
    a.f_ExtendBattenForStayAttachment = 0.5f;
    b = a;
    b.f_BattenTrimmingCableStiffness += k.ecartRaideur;
    b.f_ExtendBattenForStayAttachment += k.ecartExtension;
    EXPECT_EQ(a.IsSameAs(b), k.attendu) << k.ecartRaideur << " " << k.ecartExtension;
  }
  t_battenFSISettings a, b;
  b.f_MinNumberOfNodesPerBattenTubeForFSI = 4;
  EXPECT_FALSE(a.IsSameAs(b));
  // Copying a over b first undoes the previous change, so the rotation flag is the only difference
  // left for the next comparison.
  b = a;
  b.f_FixRotationEnd = false;
  EXPECT_FALSE(a.IsSameAs(b));

  t_additionalSeamFSISettings s1, s2;
  EXPECT_TRUE(s1.IsSameAs(s2));
  // Flags have no tolerance: a single differing boolean is enough to make two settings differ.
  s2.f_AdjustSeamEndFSI = false;
  EXPECT_FALSE(s1.IsSameAs(s2));
}

TEST(ProprietesCouture, EmptyMassesAreSmallOrNegativeWithoutTexts) {
  struct Cas {
    float debut, fin, lineique;
    const char* variable;
    bool vide;
  };
  // A mass counts only above one millionth: 1e-6 is still empty while 2e-6 is not. The comparison
  // is signed, so -3 is as empty as zero. A variable text makes the record non-empty even when the
  // three masses are 0, since the text alone carries information.
  for (const Cas& k : std::vector<Cas>{{5e-7f, 0, 0, "", true},
                                       {0, 1e-6f, 0, "", true},
                                       {0, 0, 2e-6f, "", false},
                                       {-3, -1, -0.5f, "", true},
                                       {0, 0, 0, "LinMass", false},
                                       {0.1f, 0, 0, "", false}}) {
    t_additionalMassSettings m;
    m.f_StartExtMassKG = k.debut;
    m.f_EndExtMassKG = k.fin;
    m.f_LinearMassKGpM = k.lineique;
    m.f_VariableLinearMass = k.variable;
    EXPECT_EQ(m.isEmpty(), k.vide) << k.debut << " " << k.fin << " " << k.lineique << " " << k.variable;
  }
  // Each pass fills just one of the three texts on a fresh object, so a text that isEmpty forgot
  // to look at would fail under its own index.
  for (int champ = 0; champ < 3; ++champ) {
    t_additionalMassSettings m;
    (champ == 0 ? m.f_VariableStartExtMass : champ == 1 ? m.f_VariableEndExtMass : m.f_VariableLinearMass) = "v";
    EXPECT_FALSE(m.isEmpty()) << champ;
  }
}

TEST(ProprietesCouture, ReefEyeletStoresItsPositionFlagsSwapped) {
  t_reefEyeletProp o = Oeillet();
  for (t_ReelTypeEnum largeur : kLargeurs) {
    const int64_t r = int64_t(ReelSize(largeur));
    TMemoryStream s;
    // This stamp still uses fixed short strings of 256 bytes. At single width the record is 4 +
    // 256 + 2 + 4 + 256 + 1 = 523 bytes.
    o.EcrireSurStream(s, "13022025", largeur);
    // position, short string, relative flag, start flag, offset, short string, flag.
    ASSERT_EQ(s.Size(), r + 256 + 2 + r + 256 + 1);
    // The relative flag comes first in the stream, at byte 260 for single width, and the start
    // flag follows at 261. Reader and writer must keep this order together: changing just one of
    // them would exchange the two flags without any read error.
    EXPECT_EQ(s.Bytes()[size_t(r + 256)], 1);      // f_positionValueIsRelative
    EXPECT_EQ(s.Bytes()[size_t(r + 256 + 1)], 0);  // f_positionRefIsStart

    // The two stamps lie on either side of the change of text format, and the values read back
    // must be the same for both.
    for (const char* version : {"13022025", "14022025"}) {
      int64_t taille = 0;
      auto lu = RelireObjet(o, version, largeur, &taille);
      EXPECT_FALSE(lu->f_positionRefIsStart);
      EXPECT_TRUE(lu->f_positionValueIsRelative);
      EXPECT_EQ(lu->f_position, 0.25f);
      EXPECT_EQ(lu->f_offset, -0.125f);
      EXPECT_EQ(lu->f_VariablePosition, "ReefPos");
      EXPECT_EQ(lu->f_VariableOffset, "ReefOff");
      EXPECT_TRUE(lu->f_offsetValueIsRelative);
      if (std::string(version) == "14022025") {
        // From this stamp on a text takes an 8-byte length and then its characters. Both names
        // have 7 characters, so the texts need 30 bytes and the flags 3, which gives 41 bytes at
        // single width instead of 523.
        EXPECT_EQ(taille, 2 * r + (8 + 7) * 2 + 3);
      }
    }
  }
  // And the other way round.
  o.f_positionRefIsStart = true;
  // With both flags inverted, a reader that returned constants or ignored one of the two bytes
  // could not pass this case as well as the previous one.
  o.f_positionValueIsRelative = false;
  auto lu = RelireObjet(o, "01012020", rtSingle);
  EXPECT_TRUE(lu->f_positionRefIsStart);
  EXPECT_FALSE(lu->f_positionValueIsRelative);
}

TEST(ProprietesCouture, ControlPointVariablesAreUtf16AfterSeptember2019) {
  t_VariablePointControle v;
  v.f_PointId = 12;
  // The accented letter makes the encodings differ: the text is 4 units in UTF-16 but 5 bytes in
  // UTF-8, so a length taken from the UTF-8 bytes would give a wrong record size.
  v.f_VariablePos = "Posé";
  v.f_VariableCreux = "Depth*2";
  for (t_ReelTypeEnum largeur : kLargeurs) {
    int64_t taille = 0;
    auto lu = RelireObjet(v, "13092019", largeur, &taille);
    // The record is the identifier in 4 bytes, then for each text a 4-byte count of UTF-16 units
    // and two bytes per unit: 4 + 12 + 18 = 34. It holds no reals, so the size is the same at each
    // width.
    EXPECT_EQ(taille, 4 + (4 + 2 * 4) + (4 + 2 * 7));
    EXPECT_EQ(lu->f_PointId, 12);
    EXPECT_EQ(lu->f_VariablePos, "Posé");
    EXPECT_EQ(lu->f_VariableCreux, "Depth*2");

    // One stamp earlier both texts are 256-byte short strings, 516 bytes in all, and the accented
    // letter must still come back unchanged.
    lu = RelireObjet(v, "12092019", largeur, &taille);
    EXPECT_EQ(taille, 4 + 256 + 256);
    EXPECT_EQ(lu->f_VariablePos, "Posé");
  }
  TMemoryStream s;
  v.EcrireSurStream(s, "13092019", rtSingle);
  // Numbers are little-endian, and the second one counts units, not bytes: 4 for the four letters.
  // The accented letter is stored as E9 00.
  const std::vector<uint8_t> attendu = {12, 0, 0, 0, 4, 0, 0, 0, 'P', 0, 'o', 0, 's', 0, 0xE9, 0};
  EXPECT_EQ(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().begin() + 16), attendu);
}

TEST(ProprietesCouture, LinksAndBattenPointsAtEveryStamp) {
  t_LienPointCourbeExterne l;
  l.f_CurveIdRef = "Leech";
  l.f_PointIdToMove = 10;
  l.f_PointIdRef = 2;
  t_BattenInternalPoint p;
  p.f_PointName = "Car";
  p.f_positionRef = 1;
  p.f_position = 0.5f;
  p.f_offset = {0.25f, -0.125f};
  for (t_ReelTypeEnum largeur : kLargeurs) {
    // An early and a late stamp give the same layout. These two records have no gate, and their
    // names stay 256-byte short strings even at the stamp where the eyelet texts change format.
    for (const char* version : {"01011999", "14022025"}) {
      int64_t taille = 0;
      auto ll = RelireObjet(l, version, largeur, &taille);
      EXPECT_EQ(taille, 256 + 8);
      EXPECT_EQ(ll->f_CurveIdRef, "Leech");
      EXPECT_EQ(ll->f_PointIdToMove, 10);
      EXPECT_EQ(ll->f_PointIdRef, 2);
      auto pl = RelireObjet(p, version, largeur, &taille);
      // The three reals are the position and the two components of the offset; the reference stays
      // a 4-byte integer whatever the width.
      EXPECT_EQ(taille, 256 + 4 + 3 * int64_t(ReelSize(largeur)));
      EXPECT_EQ(pl->f_PointName, "Car");
      EXPECT_EQ(pl->f_positionRef, 1);
      EXPECT_EQ(pl->f_position, 0.5f);
      EXPECT_EQ(pl->f_offset, p.f_offset);
    }
  }
}

TEST(ProprietesCouture, SettingsRecordsFollowTheirGates) {
  struct Cas {
    const char* version;
    int64_t batten;  // bytes for rtSingle
    int64_t seam;
    int64_t masses;
  };
  // The values checked after loading differ from the constructor defaults, for example 250 against
  // -1, so a field that was read can be told from one that was skipped.
  t_battenFSISettings b;
  b.f_BattenTrimmingCableStiffness = 250;
  b.f_ExtendBattenForStayAttachment = 0.125f;
  b.f_MinNumberOfNodesPerBattenTubeForFSI = 7;
  b.f_FixRotationStart = false;
  b.f_NonSlidingBatten = true;
  t_additionalSeamFSISettings a;
  a.f_AdjustSeamEndFSI = false;
  t_additionalMassSettings m;
  m.f_StartExtMassKG = 0.5f;
  m.f_EndExtMassKG = 0.25f;
  m.f_LinearMassKGpM = 0.125f;
  m.f_VariableEndExtMass = "EndMass";
  // Neighbouring rows straddle a gate. The batten record starts after 23012020 with 14 bytes and
  // gains one more flag after 06032023. The masses start after 04022020 with 12 + 768 = 780 bytes
  // and shrink to 12 + 24 + 7 = 43 in the last row. The seam flags start after 16062021.
  for (const Cas& k : std::vector<Cas>{{"23012020", 0, 0, 0},
                                       {"24012020", 4 + 4 + 4 + 2, 0, 0},
                                       {"04022020", 14, 0, 0},
                                       {"05022020", 14, 0, 3 * 4 + 3 * 256},
                                       {"16062021", 14, 0, 3 * 4 + 3 * 256},
                                       {"17062021", 14, 2, 3 * 4 + 3 * 256},
                                       {"06032023", 14, 2, 3 * 4 + 3 * 256},
                                       {"07032023", 15, 2, 3 * 4 + 3 * 256},
                                       {"14022025", 15, 2, 3 * 4 + 3 * 8 + 7}}) {
    SCOPED_TRACE(k.version);
    for (t_ReelTypeEnum largeur : kLargeurs) {
      // The table is for single width, so each real adds this surplus at the wider ones: two reals
      // in the batten record, three in the masses. A record that is gated out stays at zero bytes
      // at each width.
      const int64_t surplus = int64_t(ReelSize(largeur)) - 4;
      int64_t taille = 0;
      auto bl = RelireObjet(b, k.version, largeur, &taille);
      EXPECT_EQ(taille, k.batten ? k.batten + 2 * surplus : 0);
      const t_chaine8 v(k.version);
      // The comparison is strict: an object written with the gate's own stamp still has no record,
      // and its fields keep their defaults.
      if (VersionPosterieureA("23012020", v)) {
        EXPECT_EQ(bl->f_BattenTrimmingCableStiffness, 250);
        EXPECT_EQ(bl->f_MinNumberOfNodesPerBattenTubeForFSI, 7);
        EXPECT_FALSE(bl->f_FixRotationStart);
      } else {
        EXPECT_EQ(bl->f_BattenTrimmingCableStiffness, -1);
        EXPECT_TRUE(bl->f_FixRotationStart);
      }
      EXPECT_EQ(bl->f_NonSlidingBatten, VersionPosterieureA("06032023", v));

      auto al = RelireObjet(a, k.version, largeur, &taille);
      EXPECT_EQ(taille, k.seam);
      // The flag was set to false, so true means that nothing was read and the default remained.
      EXPECT_EQ(al->f_AdjustSeamEndFSI, !VersionPosterieureA("16062021", v));

      auto ml = RelireObjet(m, k.version, largeur, &taille);
      EXPECT_EQ(taille, k.masses ? k.masses + 3 * surplus : 0);
      if (k.masses) {
        EXPECT_EQ(ml->f_EndExtMassKG, 0.25f);
        EXPECT_EQ(ml->f_VariableEndExtMass, "EndMass");
      } else {
        EXPECT_TRUE(ml->isEmpty());
      }
    }
  }
}

TEST(ProprietesCouture, ListRecordIsTheCountThenTheItems) {
  t_listeReefEyeletProp liste;
  liste.ajouter(std::make_unique<t_reefEyeletProp>(Oeillet()));
  auto o2 = std::make_unique<t_reefEyeletProp>();
  o2->f_position = 0.75f;
  liste.ajouter(std::move(o2));
  for (t_ReelTypeEnum largeur : kLargeurs) {
    TMemoryStream s;
    liste.EcrireSurStream(s, "14022025", largeur);
    const int64_t r = int64_t(ReelSize(largeur));
    // Both texts of the first item have 7 characters and those of the second are empty. At single
    // width the list takes 4 + 41 + 27 = 72 bytes.
    const int64_t premier = 2 * r + 8 + 7 + 8 + 7 + 3;
    const int64_t second = 2 * r + 8 + 8 + 3;
    ASSERT_EQ(s.Size(), 4 + premier + second);
    EXPECT_EQ(s.Bytes()[0], 2);

    t_listeReefEyeletProp lue;
    // An item is already present before loading, so a count of 2 rather than 3 shows that the list
    // is cleared instead of extended.
    lue.ajouter(std::make_unique<t_reefEyeletProp>());  // emptied first
    s.SetPosition(0);
    lue.LoadFromStream(s, "14022025", largeur);
    ASSERT_EQ(lue.Count(), 2);
    EXPECT_EQ(lue.get_element(0)->f_VariableOffset, "ReefOff");
    EXPECT_EQ(lue.get_element(1)->f_position, 0.75f);
  }
}

TEST(ProprietesCouture, ListVerbsAndCopies) {
  t_ListeLienPointCourbeExterne liste;
  for (int i = 0; i < 3; ++i) {
    auto l = std::make_unique<t_LienPointCourbeExterne>();
    l->f_PointIdRef = i;
    EXPECT_EQ(liste.ajouter(std::move(l)), i);
  }
  // The null is pushed straight into the storage. get_element then returns null for an absent item
  // as well as for an index out of range, so a caller has to use Count to tell them apart.
  liste.Items().push_back(nullptr);  // an absent item
  EXPECT_EQ(liste.get_element(3), nullptr);
  EXPECT_EQ(liste.get_element(4), nullptr);
  EXPECT_EQ(liste.get_element(-1), nullptr);

  t_ListeLienPointCourbeExterne copie;
  copie.ajouter(std::make_unique<t_LienPointCourbeExterne>());
  // The copy drops what the target held and clones each item, which the differing pointers show.
  // An absent item stays absent, so indices in both lists keep matching.
  copie.CopierValeursFrom(&liste);
  ASSERT_EQ(copie.Count(), 4);
  EXPECT_EQ(copie.get_element(3), nullptr);
  EXPECT_NE(copie.get_element(1), liste.get_element(1));
  EXPECT_EQ(copie.get_element(1)->f_PointIdRef, 1);

  // Indices out of range are ignored without an error, and the count stays at 4.
  copie.supprimer(7);
  copie.supprimer(-1);
  EXPECT_EQ(copie.Count(), 4);
  copie.supprimer(0);
  EXPECT_EQ(copie.get_element(0)->f_PointIdRef, 1);

  // A null source empties the list, just as it resets a settings object.
  copie.CopierValeursFrom(nullptr);
  EXPECT_EQ(copie.Count(), 0);

  // An absent item is written as a new one, so that the count still reads.
  TMemoryStream s;
  liste.EcrireSurStream(s, "01012020", rtSingle);
  s.SetPosition(0);
  t_ListeLienPointCourbeExterne lue;
  lue.LoadFromStream(s, "01012020", rtSingle);
  ASSERT_EQ(lue.Count(), 4);
  // The absent item comes back as a real object with the default identifier -1, so a null does not
  // survive a round trip through a stream.
  EXPECT_EQ(lue.get_element(3)->f_PointIdRef, -1);
}

TEST(ProprietesCouture, DamagedListRecordsRaiseTheReadErrorAndLeaveNothing) {
  t_listeBattenInternalPoint liste;
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_unique<t_BattenInternalPoint>();
    p->f_PointName = "P" + std::to_string(i);
    liste.ajouter(std::move(p));
  }
  TMemoryStream plein;
  liste.EcrireSurStream(plein, "14022025", rtDouble);
  const std::vector<uint8_t> octets = plein.Bytes();
  // The full record is 4 + 3 × 284 = 856 bytes. The cuts fall inside the count (0 and 3), right
  // after it (4), inside the first name (200), inside the second item (428) and one byte before
  // the end (855).
  for (size_t n : {size_t(0), size_t(3), size_t(4), size_t(200), octets.size() / 2, octets.size() - 1}) {
    TMemoryStream s;
    s.SetBytes(std::vector<uint8_t>(octets.begin(), octets.begin() + long(n)));
    t_listeBattenInternalPoint lue;
    EXPECT_THROW(lue.LoadFromStream(s, "14022025", rtDouble), EReadError) << n;
    // At half length the first item was complete, yet the list must end up empty: a failed load
    // does not leave the items it had already read.
    EXPECT_EQ(lue.Count(), 0) << n;
  }
  // The count is forged while the items stay intact: negative, one more than is stored, and far
  // too large. Each must end in the read error.
  for (int32_t compte : {-1, 4, 1 << 30}) {
    std::vector<uint8_t> faux = octets;
    for (int k = 0; k < 4; ++k) faux[size_t(k)] = uint8_t(uint32_t(compte) >> (8 * k));
    TMemoryStream s;
    s.SetBytes(std::move(faux));
    t_listeBattenInternalPoint lue;
    EXPECT_THROW(lue.LoadFromStream(s, "14022025", rtDouble), EReadError) << compte;
    EXPECT_EQ(lue.Count(), 0);
  }
  // The other item kinds.
  auto coupe = [](auto& p_liste, const char* p_version) {
    TMemoryStream s;
    p_liste.EcrireSurStream(s, p_version, rtSingle);
    s.SetSize(s.Size() - 1);
    s.SetPosition(0);
    EXPECT_THROW(p_liste.LoadFromStream(s, p_version, rtSingle), EReadError);
    EXPECT_EQ(p_liste.Count(), 0);
  };
  t_ListeVariablePointControle variables;
  variables.ajouter(std::make_unique<t_VariablePointControle>());
  coupe(variables, "13092019");
  t_listeReefEyeletProp oeillets;
  oeillets.ajouter(std::make_unique<t_reefEyeletProp>(Oeillet()));
  coupe(oeillets, "14022025");
  t_ListeLienPointCourbeExterne liens;
  liens.ajouter(std::make_unique<t_LienPointCourbeExterne>());
  coupe(liens, "14022025");
  // Settings records cut short.
  t_additionalMassSettings m;
  TMemoryStream s;
  m.EcrireSurStream(s, "14022025", rtExtended);
  s.SetSize(s.Size() - 1);
  s.SetPosition(0);
  EXPECT_THROW(m.LoadFromStream(s, "14022025", rtExtended), EReadError);
}

TEST(InfosLatte, SetAppendsPastTheEndAndSearchesByElement) {
  t_liste_infosLatte liste;
  t_infoLatte r;
  r.indiceElem = 4;
  liste.set_InfoLatte(0, r);
  r.indiceElem = 7;
  liste.set_InfoLatte(1, r);
  r.indiceElem = 9;
  r.infosAdditionnelles = "third";
  // Index 5 is past the end of a list of two, so the record is appended at index 2 and no gap is
  // filled in.
  liste.set_InfoLatte(5, r);
  ASSERT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.get_InfoLatte(2).infosAdditionnelles, "third");
  r.indiceElem = 4;
  // This overwrites element 7, so the search for 7 now fails with -1. Element 4 is then stored at
  // 0 and 1, and the search returns the first match.
  liste.set_InfoLatte(1, r);  // overwrites
  EXPECT_EQ(liste.Count(), 3);
  EXPECT_EQ(liste.RetourneIndiceInfoPanneauFromIndiceElem(4), 0);
  EXPECT_EQ(liste.RetourneIndiceInfoPanneauFromIndiceElem(9), 2);
  EXPECT_EQ(liste.RetourneIndiceInfoPanneauFromIndiceElem(7), -1);

  // A copy, not the stored record.
  t_infoLatte copie = liste.get_InfoLatte(0);
  copie.longueur = 3;
  EXPECT_EQ(liste.get_InfoLatte(0).longueur, 0);

  // A try block is used instead of EXPECT_THROW because the message, with the offending index in
  // it, is checked as well.
  try {
    liste.get_InfoLatte(9);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (9)");
  }
  // Removing the first record shifts the others down, so element 9 moves from index 2 to 1; an
  // index obtained from an earlier search is no longer valid.
  liste.supprimer(0);
  EXPECT_EQ(liste.RetourneIndiceInfoPanneauFromIndiceElem(9), 1);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

TEST(PointInterneLatte, PlacedAlongAndAcrossAStraightBatten) {
  // A 2 m batten along x in four segments, the surface normal z: across is y.
  t_polygone_3d latte;
  t_liste_vect3 normales;
  for (float x : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) {
    latte.ajouter({x, 0, 0});
    normales.ajouter({0, 0, 1});
  }
  constexpr float kTol = 1e-5f;
  struct Cas {
    int32_t ref;
    float position;
    t_vect2 offset;
    t_vect3 attendu;
    bool nonPlace;
  };
  // Reference 1 measures from the far end, 2 - 0.2 = 1.8. Both 0 and the unknown 5 measure from
  // the start. With -1 the point still lies at its distance along the batten, but its offsets are
  // dropped and the flag is raised. The first offset goes across the batten, the second along the
  // normal.
  for (const Cas& k : std::vector<Cas>{{1, 0.2f, {0, 0}, {1.8f, 0, 0}, false},
                                       {0, 0.2f, {0, 0}, {0.2f, 0, 0}, false},
                                       {5, 0.7f, {0, 0}, {0.7f, 0, 0}, false},
                                       {1, 0.2f, {0.01f, 0}, {1.8f, 0.01f, 0}, false},
                                       {0, 1.25f, {0, 0.02f}, {1.25f, 0, 0.02f}, false},
                                       {-1, 0.3f, {0.01f, 0.02f}, {0.3f, 0, 0}, true}}) {
    t_BattenInternalPoint p;
    p.f_positionRef = k.ref;
    p.f_position = k.position;
    p.f_offset = k.offset;
    // The flag starts with the opposite of the expected value, so the function must write it in
    // both cases.
    bool nonPlace = !k.nonPlace;
    const t_vect3 r = CalculerPositionPointInterneLatte(latte, normales, p, nonPlace);
    SCOPED_TRACE(std::to_string(k.ref) + " " + std::to_string(k.position));
    EXPECT_EQ(nonPlace, k.nonPlace);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(r[size_t(c)], k.attendu[size_t(c)], kTol) << c;
  }
}

}  // namespace couture_proprietes_test
