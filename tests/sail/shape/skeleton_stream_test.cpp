// The skeleton section of a design stream: round trips at every real width, the stamp
// gates of its 21 items, the repair of bad corners, law names and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace skeleton_stream_test {

using namespace testsupport;

namespace {

// Builds skeletons from designs, writes them to bytes at a chosen version stamp and real width,
// reads them back and compares bytes, sizes and values. A hand-written item table predicts the
// length of a stream and the value or default a read skeleton must show; it is first compared with
// the skeleton's own gate table, then drives the round-trip and date tests. Lengths are plain sums
// of items, so one item gated wrongly would shift the bytes of those after it. The later tests
// patch, cut or craft input and expect a repair, a message or an exception.
const t_ReelTypeEnum kLargeurs[] = {rtSingle, rtDouble, rtExtended};

// Every item away from its default.
SailDesign DesignNonDefaut() {
  // The cambered sail brings two control sections, so the section item is not empty in the round
  // trip.
  SailDesign s = CamberedSailDesign();
  s.modeProfilSurCorne = true;
  s.modeProfilSurBordure = true;
  // This flag and ajouteProfilesInduits go to false because the reader defaults both to true; the
  // two profile flags go to true for the opposite reason.
  s.interpolationValeursReelles = false;
  s.modeCalculChute = 1;
  // Four different factors, so a reader that swaps two edges fails the check of item 5.
  s.precisionChute = 2;
  s.precisionGuindant = 3;
  s.precisionBordure = 4;
  s.precisionCorne = 5;
  s.headPennantLength = 0.5f;
  s.recouvrementTetiere = 0.1f;
  s.recouvrementGuindant = 0.2f;
  s.recouvrementBordure = 0.3f;
  s.ajouteProfilesInduits = false;
  s.luffTapeOffset = 0.01f;
  s.KSCz = 0.7f;
  // As many names as values: the reader fits the names to the value count, so an uneven pair would
  // come back trimmed or padded.
  s.lawValues = {1.5f, 2.5f};
  s.lawNames = {"Twist", "Entry"};
  s.mRulesFilename = "rules.xml";
  s.symetrique = true;
  s.couleur = {10, 20, 30};
  s.defaultSailOrientation = 0.25f;
  // Neither 0 nor the default 1, so it comes back unchanged only from a stream that stores the
  // method as an integer.
  s.methodNormale = 2;
  return s;
}

// The size of a curve record with its kind byte.
int64_t TailleCourbe(const t_courbe& c, const t_chaine8& v, t_ReelTypeEnum r) {
  // The record is written to a scratch stream and measured, so its size follows the stamp and the
  // real width without a second formula to maintain. The 1 added is the kind byte, which this call
  // does not write.
  TMemoryStream s;
  c.ecrire_sur_stream(s, v, r);
  return 1 + s.Size();
}

// Measured like a curve but with nothing added, since a section has no kind byte in front. The
// count before the sections belongs to item 13.
int64_t TailleSection(const t_Profil& p, const t_chaine8& v, t_ReelTypeEnum r) {
  TMemoryStream s;
  p.EcrireSectionSurStream(s, v, r);
  return s.Size();
}

// One item of the stream: its gate, its size, and how a read skeleton shows it.
struct Item {
  int32_t numero;
  // The gate is strict: at this ddmmyyyy stamp itself the item is still absent, and it is present
  // from the next day.
  const char* date;  // "" when always present
  // True when the date gates reading only. The writer then puts the item out at any stamp, so a
  // stream written at an old stamp can hold bytes that its reader does not expect.
  bool lectureSeule;
  // R is the byte size of one stored real. The skeleton is passed because items 12, 13, 15 and 16
  // grow with its curves, sections and laws.
  std::function<int64_t(t_skeleton&, const t_chaine8&, int64_t R)> taille;
  // Null for the undated items 11 to 15, so callers must test it or skip undated items before the
  // call.
  std::function<bool(t_skeleton&)> aSaValeur;   // the value of DesignNonDefaut
  std::function<bool(t_skeleton&)> aSonDefaut;  // the reader's default
};

// The lambdas restate the format apart from the writer, except for curve and section records,
// which are measured through it. A flag takes 1 byte, an integer or count 4, a real R and a string
// 256; with R = 4, items 1 to 10 take 44 bytes. Item 21 changes form: one byte up to and including
// 31082014, four after. Its value test is only "not 0", because the one-byte form cannot hold 2.
std::vector<Item> TableItems() {
  return {
      {1, "25032010", false, [](auto&, auto&, int64_t) { return 1; },
       [](t_skeleton& s) { return s.Mode_Profil_Sur_Corne(); }, [](t_skeleton& s) { return !s.Mode_Profil_Sur_Corne(); }},
      {2, "05062012", false, [](auto&, auto&, int64_t) { return 1; },
       [](t_skeleton& s) { return s.Mode_Profil_Sur_Bordure(); },
       [](t_skeleton& s) { return !s.Mode_Profil_Sur_Bordure(); }},
      {3, "09052010", false, [](auto&, auto&, int64_t) { return 1; },
       [](t_skeleton& s) { return !s.InterpolationSectionsInduitesSurValeursReelles(); },
       [](t_skeleton& s) { return s.InterpolationSectionsInduitesSurValeursReelles(); }},
      {4, "29052017", false, [](auto&, auto&, int64_t) { return 4; },
       [](t_skeleton& s) { return s.modeCalculChute() == 1; }, [](t_skeleton& s) { return s.modeCalculChute() == 0; }},
      {5, "13102020", false, [](auto&, auto&, int64_t R) { return 4 * R; },
       [](t_skeleton& s) {
         return s.FacteurPrecisionPolyChute() == 2 && s.FacteurPrecisionPolyGuindant() == 3 &&
                s.FacteurPrecisionPolyBordure() == 4 && s.FacteurPrecisionPolyCorne() == 5;
       },
       [](t_skeleton& s) {
         return s.FacteurPrecisionPolyChute() == 1 && s.FacteurPrecisionPolyGuindant() == 1 &&
                s.FacteurPrecisionPolyBordure() == 1 && s.FacteurPrecisionPolyCorne() == 1;
       }},
      {6, "22122020", false, [](auto&, auto&, int64_t R) { return 2 * R; },
       [](t_skeleton& s) { return s.HeadPennantLength() == 0.5f && s.RecouvrementMaillageTetiere() == 0.1f; },
       [](t_skeleton& s) { return s.HeadPennantLength() == 0 && s.RecouvrementMaillageTetiere() == -1; }},
      {7, "23122020", false, [](auto&, auto&, int64_t R) { return R; },
       [](t_skeleton& s) { return s.RecouvrementMaillageGuindant() == 0.2f; },
       [](t_skeleton& s) { return s.RecouvrementMaillageGuindant() == -1; }},
      {8, "10022020", false, [](auto&, auto&, int64_t R) { return R; },
       [](t_skeleton& s) { return s.RecouvrementMaillageBordure() == 0.3f; },
       [](t_skeleton& s) { return s.RecouvrementMaillageBordure() == -1; }},
      {9, "23062010", false, [](auto&, auto&, int64_t) { return 1; },
       [](t_skeleton& s) { return !s.AjouteProfilesInduits(); }, [](t_skeleton& s) { return s.AjouteProfilesInduits(); }},
      {10, "23072020", false, [](auto&, auto&, int64_t R) { return R; },
       [](t_skeleton& s) { return s.LuffTapeOffset() == 0.01f; }, [](t_skeleton& s) { return s.LuffTapeOffset() == 0; }},
      {11, "", false, [](auto&, auto&, int64_t R) { return 12 * R; }, nullptr, nullptr},
      {12, "", false,
       [](t_skeleton& s, const t_chaine8& v, int64_t R) {
         // The record writers want the enum, not the byte size, so R is mapped back; a size that
         // is neither 4 nor 8 counts as extended.
         const t_ReelTypeEnum r = R == 4 ? rtSingle : R == 8 ? rtDouble : rtExtended;
         int64_t n = 0;
         for (t_bicourbe* b : {&s.contour().chute(), &s.contour().corne(), &s.contour().guindant(),
                               &s.contour().bordure()})
           n += TailleCourbe(b->rond(), v, r) + TailleCourbe(b->devers(), v, r);
         return n;
       },
       nullptr, nullptr},
      {13, "", false,
       [](t_skeleton& s, const t_chaine8& v, int64_t R) {
         const t_ReelTypeEnum r = R == 4 ? rtSingle : R == 8 ? rtDouble : rtExtended;
         // The section count takes four bytes even when there is no section.
         int64_t n = 4;
         for (int32_t i = 0; i < s.NbSectionsDeControle(); ++i) n += TailleSection(*s.get_sectionDeControle(i), v, r);
         return n;
       },
       nullptr, nullptr},
      {14, "", false, [](auto&, auto&, int64_t R) { return R; }, nullptr, nullptr},
      {15, "", false, [](t_skeleton& s, auto&, int64_t R) { return 4 + s.infos_lois().valeur_loi.Count() * R; },
       nullptr, nullptr},
      {16, "21092003", true, [](t_skeleton& s, auto&, int64_t) { return 4 + 256 * s.infos_lois().nom_loi.Count(); },
       [](t_skeleton& s) { return s.infos_lois().nom_loi.Count() == 2 && s.infos_lois().nom_loi[1] == "Entry"; },
       [](t_skeleton& s) { return s.infos_lois().nom_loi.Count() == 0; }},
      {17, "07072003", true, [](auto&, auto&, int64_t) { return 256; },
       [](t_skeleton& s) { return s.MRulesFilename() == "rules.xml"; },
       [](t_skeleton& s) { return s.MRulesFilename().empty(); }},
      {18, "07012004", true, [](auto&, auto&, int64_t) { return 1; }, [](t_skeleton& s) { return s.Symetrique(); },
       [](t_skeleton& s) { return !s.Symetrique(); }},
      {19, "29012007", false, [](auto&, auto&, int64_t) { return 3; },
       [](t_skeleton& s) { return s.couleur_Squelette() == t_coulRGB{10, 20, 30}; },
       [](t_skeleton& s) { return s.couleur_Squelette() == t_coulRGB{0, 0, 0}; }},
      {20, "13032016", false, [](auto&, auto&, int64_t R) { return R; },
       [](t_skeleton& s) { return s.defaultSailOrientation() == 0.25f; },
       [](t_skeleton& s) { return s.defaultSailOrientation() == 0; }},
      {21, "23062013", false,
       [](auto&, const t_chaine8& v, int64_t) { return VersionPosterieureA("31082014", v) ? 4 : 1; },
       [](t_skeleton& s) { return s.MethodForNormaleMoyenneZone() != 0; },
       [](t_skeleton& s) { return s.MethodForNormaleMoyenneZone() == 1; }},
  };
}

// The empty date is tested first, so the stamp comparison is not given a date it cannot parse.
bool ItemPresentALecture(const Item& it, const t_chaine8& v) {
  return it.date[0] == '\0' || VersionPosterieureA(it.date, v);
}
// Differs from the read rule for items 16 to 18 only: at 08072003 the law names are written
// although a reader of that stamp does not look for them.
bool ItemEcrit(const Item& it, const t_chaine8& v) { return it.lectureSeule || ItemPresentALecture(it, v); }

// The skeleton must be the one that was written, since some sizes depend on its contents: with R =
// 4, two law values make item 15 take 4 + 2 * 4 = 12 bytes, and two names make item 16 take 4 + 2
// * 256 = 516.
int64_t TailleAttendue(t_skeleton& sk, const t_chaine8& v, t_ReelTypeEnum r) {
  const int64_t R = int64_t(ReelSize(r));
  int64_t total = 0;
  for (const Item& it : TableItems())
    if (ItemEcrit(it, v)) total += it.taille(sk, v, R);
  return total;
}

// The next day of a ddmmyyyy stamp whose day is below 28.
std::string LendemainDe(const std::string& date) {
  // Only the day changes, with no carry into the next month: 07072003 gives 08072003, its leading
  // zero put back, and 29052017 gives 30052017. A gate on the last day of a month would give an
  // impossible date.
  const int jour = std::stoi(date.substr(0, 2)) + 1;
  return (jour < 10 ? "0" : "") + std::to_string(jour) + date.substr(2);
}

}  // namespace

// The tests below rely on TableItems, so a gate added, moved or redated in the skeleton must be
// repeated there. The count is asserted first because the loop indexes both tables together.
TEST(SkeletonStream, GateTableMatchesTheReadersTable) {
  const auto& portes = PortesFluxSquelette();
  const auto table = TableItems();
  ASSERT_EQ(portes.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(portes[i].item, table[i].numero);
    EXPECT_STREQ(portes[i].date, table[i].date) << "item " << table[i].numero;
    EXPECT_EQ(portes[i].lectureSeule, table[i].lectureSeule) << "item " << table[i].numero;
  }
}

TEST(SkeletonStream, RoundTripsEveryStoredFieldAtEachRealWidth) {
  for (t_ReelTypeEnum r : kLargeurs) {
    SCOPED_TRACE(int(r));
    auto source = LoadSkeleton(DesignNonDefaut(), kFarFutureStamp, r);
    source->infos_lois().valeur_loi.SET_valeur(1, 2.5f);
    const std::vector<uint8_t> octets = WriteSkeleton(*source, kFarFutureStamp, r);
    // The length is compared with the hand-computed sum, so a field missing from both writer and
    // reader fails here even though the two agree with each other.
    EXPECT_EQ(int64_t(octets.size()), TailleAttendue(*source, kFarFutureStamp, r));

    auto relu = LoadSkeleton(octets, kFarFutureStamp, r);
    // Byte equality also covers what has no getter check below, such as the full contents of
    // curves and sections.
    EXPECT_EQ(WriteSkeleton(*relu, kFarFutureStamp, r), octets);
    for (const Item& it : TableItems())
      if (it.aSaValeur) {
        EXPECT_TRUE(it.aSaValeur(*relu)) << "item " << it.numero;
      }
    // The table accepts any method other than 0; at this stamp the integer itself must come back.
    EXPECT_EQ(relu->MethodForNormaleMoyenneZone(), 2);
    EXPECT_EQ(relu->infos_lois().KSCz, 0.7f);
    ASSERT_EQ(relu->infos_lois().valeur_loi.Count(), 2);
    EXPECT_EQ(relu->infos_lois().valeur_loi.GET_valeur(0), 1.5f);
    const t_triangle a = source->GetTriangle(), b = relu->GetTriangle();
    // Exact equality is meant: the coordinates are floats, and widening a float to double or
    // extended and back loses nothing.
    EXPECT_EQ(a.amure, b.amure);
    EXPECT_EQ(a.drisse, b.drisse);
    EXPECT_EQ(a.ecoute, b.ecoute);
    EXPECT_EQ(a.corne, b.corne);
    ASSERT_EQ(relu->NbSectionsDeControle(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      const t_Profil& p = *source->get_sectionDeControle(i);
      const t_Profil& q = *relu->get_sectionDeControle(i);
      EXPECT_EQ(p.hauteurGu(), q.hauteurGu());
      EXPECT_EQ(p.hauteurCh(), q.hauteurCh());
      EXPECT_EQ(p.Va(), q.Va());
      EXPECT_EQ(p.Po(), q.Po());
    }
    EXPECT_EQ(relu->contour().guindant().rond().Type_courbe(), cubik);
  }
}

TEST(SkeletonStream, EachGatedItemIsAbsentAtItsDateAndPresentTheDayAfter) {
  for (const Item& it : TableItems()) {
    if (it.date[0] == '\0') continue;
    SCOPED_TRACE("item " + std::to_string(it.numero));
    const std::string le = it.date, apres = LendemainDe(it.date);
    for (const std::string& stamp : {le, apres}) {
      SCOPED_TRACE(stamp);
      // The source is loaded at the far-future stamp so that it holds the non-default values; only
      // the writing and rereading use the old stamp.
      auto sk = LoadSkeleton(DesignNonDefaut(), kFarFutureStamp);
      const std::vector<uint8_t> octets = WriteSkeleton(*sk, stamp);
      // The writer omits the item exactly when the table says so.
      EXPECT_EQ(int64_t(octets.size()), TailleAttendue(*sk, stamp, rtSingle));
      // Between 07072003 and 21092003 a writer of the time wrote no law names (item 16),
      // which the reader of that stamp does not expect.
      std::vector<uint8_t> lus = octets;
      if (it.numero == 17 && stamp == apres) {
        // Behind the names lie only item 17, 256 bytes, and item 18, 1 byte, as items 19 to 21 are
        // dated later than this stamp. The block removed is the name count and two names, 516
        // bytes ending at fin.
        const size_t fin = lus.size() - (256 + 1);
        lus.erase(lus.begin() + std::ptrdiff_t(fin - (4 + 256 * 2)), lus.begin() + std::ptrdiff_t(fin));
      }
      auto relu = LoadSkeleton(lus, stamp);
      if (stamp == le) EXPECT_TRUE(it.aSonDefaut(*relu));
      else EXPECT_TRUE(it.aSaValeur(*relu));
    }
    // Items 16 to 18 are written whatever the stamp.
    auto sk = LoadSkeleton(DesignNonDefaut(), kFarFutureStamp);
    const int64_t R = 4;
    if (it.lectureSeule) {
      EXPECT_GT(it.taille(*sk, le, R), 0);
    }
  }
}

TEST(SkeletonStream, AStreamOf2010HasNoModeField) {
  // The design is far from the defaults, but the items checked here are dated later than this
  // stamp, the earliest on 25032010, so the reader must fall back on its own values.
  auto sk = LoadSkeleton(DesignNonDefaut(), "01012010");
  EXPECT_FALSE(sk->Mode_Profil_Sur_Corne());
  EXPECT_FALSE(sk->Mode_Profil_Sur_Bordure());
  EXPECT_TRUE(sk->InterpolationSectionsInduitesSurValeursReelles());
  EXPECT_TRUE(sk->AjouteProfilesInduits());
  EXPECT_EQ(sk->FacteurPrecisionPolyChute(), 1);
  EXPECT_EQ(sk->FacteurPrecisionPolyGuindant(), 1);
  EXPECT_EQ(sk->FacteurPrecisionPolyBordure(), 1);
  EXPECT_EQ(sk->FacteurPrecisionPolyCorne(), 1);
  EXPECT_EQ(sk->RecouvrementMaillageBordure(), -1);
  EXPECT_EQ(sk->RecouvrementMaillageTetiere(), -1);
  EXPECT_EQ(sk->RecouvrementMaillageGuindant(), -1);
  EXPECT_EQ(sk->LuffTapeOffset(), 0);
  EXPECT_EQ(sk->MethodForNormaleMoyenneZone(), 1);
}

TEST(SkeletonStream, MeanNormalMethodIsABooleanBetween2013And2014) {
  struct Cas {
    const char* stamp;
    int32_t ecrit;
    int32_t relu;
  };
  // Up to and including 31082014 a 2 comes back as 1 while 0 stays 0; from 01092014 the 2
  // survives.
  const Cas cas[] = {
      {"01012014", 2, 1}, {"01012014", 0, 0}, {"31082014", 2, 1}, {"01092014", 2, 2}, {"01015000", 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.stamp) + " " + std::to_string(c.ecrit));
    auto sk = LoadSkeleton(FlatSailDesign());
    sk->SetMethodForNormaleMoyenneZone(c.ecrit);
    const std::vector<uint8_t> octets = WriteSkeleton(*sk, c.stamp);
    const bool entier = VersionPosterieureA("31082014", c.stamp);
    // The method is the last item, so the last byte shows its form. As an integer it ends with the
    // high byte of a small little-endian number, which is 0 for both 0 and 2; as a flag it is 1
    // for 2 and 0 for 0.
    EXPECT_EQ(octets.back(), entier ? 0 : uint8_t(c.ecrit != 0));
    EXPECT_EQ(LoadSkeleton(octets, c.stamp)->MethodForNormaleMoyenneZone(), c.relu);
  }
}

// ---- Corners

TEST(SkeletonStream, NonFiniteCornerCoordinatesTakeTheDefaultsWithOneMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Cas {
    t_vect3 ecoute, amure;
    const char* liste;
  };
  // Replacement goes coordinate by coordinate: {nan, 3, nan} keeps its 3. In the third case the
  // clew is finite, so the message names the tack alone.
  const Cas cas[] = {
      {{nan, 3, nan}, {1, nan, 0}, "Clew, Tack"},
      {{inf, 0, 0}, {0, 0, -inf}, "Clew, Tack"},
      {{-6, 0, 0}, {nan, 0, 0}, "Tack"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.liste);
    // Created before the load so that its list holds the message, and anew for each case so that
    // the expected count stays 1.
    ScriptedDialogs dialogues;
    SailDesign design = FlatSailDesign();
    design.triangle.ecoute = c.ecoute;
    design.triangle.amure = c.amure;
    auto sk = LoadSkeleton(design);
    ASSERT_EQ(dialogues.texts().size(), 1u);
    EXPECT_EQ(dialogues.texts()[0], std::string("Error during geometry loading. Invalid parameters for the point(s): ") +
                                        c.liste + "\r\nPlease check the geometry parameters of the sail.");
    const t_triangle t = sk->GetTriangle();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.ecoute[i], std::isfinite(c.ecoute[i]) ? c.ecoute[i] : kDefautEcoute[i]);
      EXPECT_EQ(t.amure[i], std::isfinite(c.amure[i]) ? c.amure[i] : kDefautAmure[i]);
    }
    EXPECT_GT(sk->NbSectionsInduite(), 0);  // loading went on
  }
}

TEST(SkeletonStream, HeadPointLabelsFollowTheCornerOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ScriptedDialogs dialogues;
  SailDesign design = FlatSailDesign();
  // One bad coordinate, on a different axis for each corner, is enough to have the corner listed.
  design.triangle.drisse[2] = nan;
  design.triangle.corne[0] = nan;
  design.triangle.ecoute[1] = nan;
  LoadSkeleton(design);
  ASSERT_EQ(dialogues.texts().size(), 1u);
  // The text searched for runs from the colon to the line break, so an extra label before, between
  // or after these three would fail.
  EXPECT_NE(dialogues.texts()[0].find("point(s): Clew, Head-Aft, Head-Fwd\r\n"), std::string::npos);
}

TEST(SkeletonStream, ATriangleAtTheOriginIsReplacedSilently) {
  ScriptedDialogs dialogues;
  SailDesign design = FlatSailDesign();
  // Three corners lie on the origin and the fourth at (3, 4, 0). The coordinates are finite, so
  // there is nothing to report, yet the whole triangle is replaced and (3, 4, 0) does not survive
  // either.
  design.triangle = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {3, 4, 0}};
  auto sk = LoadSkeleton(design);
  EXPECT_TRUE(dialogues.texts().empty());
  const t_triangle t = sk->GetTriangle();
  EXPECT_EQ(t.ecoute, (t_vect3{-1, 0, 0}));
  EXPECT_EQ(t.amure, (t_vect3{0, 0, 0}));
  EXPECT_EQ(t.drisse, (t_vect3{-0.5f, 1.2f, 0}));
  EXPECT_EQ(t.corne, (t_vect3{-0.505f, 1.2f, 0}));
}

// ---- Law names and values

TEST(SkeletonStream, LawNamesFollowTheValueCount) {
  struct Cas {
    const char* stamp;
    std::vector<float> valeurs;
    std::vector<std::string> noms;
    std::vector<std::string> attendus;
  };
  // Three names for two values lose "c"; one name for three values is padded with two empty ones.
  // At 21092003, the gate date itself, names are neither read nor padded, so three values go with
  // no name.
  const Cas cas[] = {
      {"01015000", {1, 2}, {"a", "b", "c"}, {"a", "b"}},
      {"01015000", {1, 2, 3}, {"a"}, {"a", "", ""}},
      {"21092003", {1, 2, 3}, {"a", "b", "c"}, {}},
      {"21092003", {1}, {}, {}},
  };
  for (const Cas& c : cas) {
    SailDesign design = FlatSailDesign();
    design.lawValues = c.valeurs;
    design.lawNames = c.noms;
    auto sk = LoadSkeleton(design, c.stamp);
    EXPECT_EQ(sk->infos_lois().valeur_loi.Count(), int32_t(c.valeurs.size()));
    ASSERT_EQ(sk->infos_lois().nom_loi.Count(), int32_t(c.attendus.size()));
    for (size_t i = 0; i < c.attendus.size(); ++i) EXPECT_EQ(sk->infos_lois().nom_loi[int32_t(i)], c.attendus[i]);
  }
}

TEST(SkeletonStream, ALawNameBeyond255CharactersStopsTheWriter) {
  auto sk = LoadSkeleton(FlatSailDesign());
  sk->infos_lois().valeur_loi.Ajouter(1);
  sk->infos_lois().nom_loi.Add(std::string(256, 'x'));
  TMemoryStream s;
  // A stored name is a length byte and 255 characters, the 256 bytes counted for item 16. A name
  // of 256 characters cannot fit, and the writer throws instead of shortening it; 255 is the
  // longest that passes.
  EXPECT_THROW(sk->ecrire_sur_stream(s, kFarFutureStamp, rtSingle), EShortStringConvertError);
  sk->infos_lois().nom_loi.SetStrings(0, std::string(255, 'x'));
  EXPECT_NO_THROW(WriteSkeleton(*sk));
}

// ---- Bad input

TEST(SkeletonStream, AStreamCutAnywhereRaisesTheReadError) {
  const std::vector<uint8_t> octets = CamberedSailStream();
  // Every cut inside the header and the corners, then a stride through the rest.
  for (size_t n = 0; n < octets.size(); n += (n < 120 ? 1 : 7)) {
    std::vector<uint8_t> coupe(octets.begin(), octets.begin() + std::ptrdiff_t(n));
    EXPECT_THROW(LoadSkeleton(coupe), EReadError) << "cut at " << n;
  }
  EXPECT_NO_THROW(LoadSkeleton(octets));
}

TEST(SkeletonStream, NegativeCountsReadAsEmptyAndHugeOnesFailBeforeAllocating) {
  auto sk = LoadSkeleton(FlatSailDesign());
  const std::vector<uint8_t> octets = WriteSkeleton(*sk);
  // Offsets of the three counts in the flat sail (4-byte reals, no section, no law).
  const size_t apresCourbes = octets.size() - (4 + 4 + 4 + 4 + 256 + 1 + 3 + 4 + 4);
  // The 284 bytes subtracted run from the section count to the end: that count, the real of item
  // 14, the value and name counts, the rules file name, a flag, three colour bytes, the
  // orientation and the method.
  const size_t posSections = apresCourbes;
  // Steps over the section count and the real of item 14. With no law value stored, the name count
  // follows four bytes later.
  const size_t posValeurs = posSections + 4 + 4;
  const size_t posNoms = posValeurs + 4;
  auto avecNombre = [&](size_t pos, int32_t n) {
    std::vector<uint8_t> o = octets;
    // Low byte first, shifted as unsigned so that a negative count is well defined: -5 becomes FB
    // FF FF FF.
    for (int i = 0; i < 4; ++i) o[pos + size_t(i)] = uint8_t(uint32_t(n) >> (8 * i));
    return o;
  };
  for (size_t pos : {posSections, posValeurs, posNoms}) {
    SCOPED_TRACE(pos);
    // The count replaced was 0 and had no data behind it, so the rest of the stream stays aligned
    // when -5 is taken as empty.
    auto lu = LoadSkeleton(avecNombre(pos, -5));
    EXPECT_EQ(lu->NbSectionsDeControle(), 0);
    EXPECT_EQ(lu->infos_lois().valeur_loi.Count(), 0);
    EXPECT_EQ(lu->infos_lois().nom_loi.Count(), 0);
    // The exception type matters: an attempt to allocate that many entries would fail with a
    // different one.
    EXPECT_THROW(LoadSkeleton(avecNombre(pos, 0x7FFFFFFF)), EReadError);
  }
}

// The four precision factors size the outline's point counts: a damaged one is refused
// before anything is built from it, on whichever edge it lies; the factors of real sails
// (and the bound itself) read as written.
TEST(SkeletonStream, PrecisionFactorsBeyondTheBoundOrNotFiniteAreReadErrors) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Entry i here and getter i in lus must belong to the same edge, as bord indexes both.
  float SailDesign::*const facteurs[] = {&SailDesign::precisionChute, &SailDesign::precisionGuindant,
                                         &SailDesign::precisionBordure, &SailDesign::precisionCorne};
  float (t_skeleton::*const lus[])() const = {&t_skeleton::FacteurPrecisionPolyChute,
                                              &t_skeleton::FacteurPrecisionPolyGuindant,
                                              &t_skeleton::FacteurPrecisionPolyBordure,
                                              &t_skeleton::FacteurPrecisionPolyCorne};
  struct CasFacteur {
    float valeur;
    bool refuse;
  };
  // The bound applies to the absolute value and is inclusive: 100 and -100 load, 100.5 does not.
  const CasFacteur cas[] = {{1e6f, true},   {-1e6f, true},  {nan, true},  {inf, true}, {-inf, true},
                            {100.5f, true}, {100.0f, false}, {-100.0f, false}, {0.5f, false}, {7.25f, false}};
  for (size_t bord = 0; bord < 4; ++bord) {
    for (const CasFacteur& c : cas) {
      // NaN and infinity are encoded differently at each width, and the reader has to recognise
      // them in each.
      for (t_ReelTypeEnum r : kLargeurs) {
        SCOPED_TRACE(testing::Message() << "edge " << bord << ", factor " << c.valeur << ", width " << int(r));
        SailDesign design = FlatSailDesign();
        design.*facteurs[bord] = c.valeur;
        if (c.refuse) {
          EXPECT_THROW(LoadSkeleton(design, kFarFutureStamp, r), EReadError);
        } else {
          auto sk = LoadSkeleton(design, kFarFutureStamp, r);
          // A call binds tighter than .*, hence the parentheses around the member access.
          EXPECT_EQ(((*sk).*lus[bord])(), c.valeur);
        }
      }
    }
  }
}

// The gaps between section heights size the induced sections: a height far off the sail
// (or not finite) is refused before any section is induced.
TEST(SkeletonStream, SectionHeightsFarOffTheSailOrNotFiniteAreReadErrors) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct CasHauteur {
    float gu, ch;
    bool refuse;
  };
  // Heights a little outside 0 to 1 are legal, as -0.2 and 1.2 show, and 10 still loads while 10.5
  // does not. One bad height of the pair is enough for a refusal.
  const CasHauteur cas[] = {{1e30f, 0.5f, true}, {0.5f, -1e30f, true}, {nan, 0.5f, true},   {0.5f, nan, true},
                            {10.5f, 0.5f, true}, {10.0f, 10.0f, false}, {-0.2f, 1.2f, false}};
  for (const CasHauteur& c : cas) {
    SCOPED_TRACE(testing::Message() << c.gu << ", " << c.ch);
    SailDesign design = FlatSailDesign();
    SectionDesign section;
    section.hauteurGu = c.gu;
    section.hauteurCh = c.ch;
    design.sections = {section};
    if (c.refuse) {
      EXPECT_THROW(LoadSkeleton(design), EReadError);
    } else {
      auto sk = LoadSkeleton(design);
      ASSERT_EQ(sk->NbSectionsDeControle(), 1);
      // An accepted height is kept as written, not clamped to the sail.
      EXPECT_EQ(sk->get_sectionDeControle(0)->hauteurGu(), c.gu);
    }
  }
}

TEST(SkeletonStream, AnUnknownCurveKindIsAReadError) {
  SailDesign design = FlatSailDesign();
  std::vector<uint8_t> octets = RawSkeletonStream(design);
  // The first kind byte follows the 21-byte header... at the far-future stamp: 8 + 9·4
  // bytes of settings and 12·4 of corners.
  const size_t posGenre = 8 + 9 * 4 + 12 * 4;
  // Guards the offset: if an item were added before the curves, the patch would hit another field
  // and the test would say nothing about curve kinds.
  ASSERT_EQ(octets[posGenre], 1);
  for (uint8_t genre : {uint8_t(4), uint8_t(200)}) {
    octets[posGenre] = genre;
    EXPECT_THROW(LoadSkeleton(octets), EReadError);
  }
}

}  // namespace skeleton_stream_test
