// Thread density counters: their stream records inside the zone record, and the
// counting (crossings along the tool, tapes, three measuring lines, passes at a point).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/outils_dpi_calcul.h"
#include "sail/zones/catalogue_tapes.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/rw_StringSail.h"
#include "support/conteneur_memoire.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/zone_fibres_fixture.h"

namespace outils_dpi_test {

using namespace testsupport;

// Stamp used where the full record is wanted. The tests with older stamps below show which parts
// of a record depend on it.
const t_chaine8 kProgramme = kVersionFichierVoile;

// Sets control points 0 and 2 only, in plane coordinates. Point 1 stays as the curve leaves it,
// and a test that needs a bent tool sets it itself. The tolerance and its angular flag keep their
// defaults.
std::unique_ptr<t_toolDPICounter> outil(t_vect2 p0, t_vect2 p2, const std::string& titre, int32_t methode) {
  auto t = std::make_unique<t_toolDPICounter>(true);
  t->courbeControl().set_point_controle(0, p0);
  t->courbeControl().set_point_controle(2, p2);
  t->Settitle(titre);
  t->SetautoUpdateCalculationMethod(methode);
  return t;
}

// Writes into a new stream per call, so the size of the result is the size of this one list and
// can be compared between stamps and real widths.
std::vector<uint8_t> ecrire(const t_listeTools& l, const t_chaine8& v, t_ReelTypeEnum r) {
  TMemoryStream m;
  l.EcrireSurStream(m, v, r);
  return m.Bytes();
}

// Takes the bytes by value: a caller that passes a named vector keeps its own copy and can go on
// using its size or cut it further.
TMemoryStream flux(std::vector<uint8_t> octets) {
  TMemoryStream m;
  m.SetBytes(std::move(octets));
  return m;
}

// Compares what the record stores: three plane points, the tolerance, its flag, the title and the
// method. Calculated results are left out because they are not part of the record. The points get
// a small tolerance, the other fields must match exactly.
void attendreMemeOutil(const t_toolDPICounter& a, const t_toolDPICounter& b) {
  for (int32_t id : {0, 1, 2}) {
    const t_vect2 pa = a.courbeControl().point_controle(id), pb = b.courbeControl().point_controle(id);
    EXPECT_NEAR(pa[0], pb[0], 1e-6) << id;
    EXPECT_NEAR(pa[1], pb[1], 1e-6) << id;
  }
  EXPECT_EQ(a.toleranceAngulaireOuSeuilDistance(), b.toleranceAngulaireOuSeuilDistance());
  EXPECT_EQ(a.useToleranceAngulaire(), b.useToleranceAngulaire());
  EXPECT_EQ(a.title(), b.title());
  EXPECT_EQ(a.autoUpdateCalculationMethod(), b.autoUpdateCalculationMethod());
}

// ---- Defaults and streams

TEST(OutilsDPI, NewToolHoldsTheDefaults) {
  // Both values of the constructor's flag must lead to the same starting state.
  for (bool avecForme : {false, true}) {
    t_toolDPICounter t(avecForme);
    EXPECT_EQ(t.courbeControl().Type_courbe(), parabolik);
    EXPECT_EQ(t.courbeControl().Point1(), (t_vect3{0, 0, -1}));
    EXPECT_EQ(t.courbeControl().Point2(), (t_vect3{0, 0, 1}));
    EXPECT_EQ(t.courbeControl().vectdir(), (t_vect3{0, 1, 0}));
    EXPECT_EQ(t.courbeControl().precisionCourbe(), 20);
    EXPECT_EQ(t.toleranceAngulaireOuSeuilDistance(), 8);
    EXPECT_TRUE(t.useToleranceAngulaire());
    // This placeholder title also serves the cut stream test, where finding it unchanged proves
    // that a failed read left the tool alone.
    EXPECT_EQ(t.title(), "Tool name...");
    EXPECT_EQ(t.polygone_3d().Count(), 0);
    EXPECT_EQ(t.ToolLength(), 0);
    EXPECT_FALSE(t.f_calculatedValuesOk);
    // -1 is also what a tool gets when it is read from a record too old to hold a method.
    EXPECT_EQ(t.autoUpdateCalculationMethod(), -1);
    EXPECT_EQ(t.listePolysMesures().Count(), 0);
    EXPECT_EQ(t.listeResultNames().Count(), 0);
    EXPECT_EQ(t.listeResultValues().Count(), 0);
    EXPECT_EQ(t.listeResultValueTypes().Count(), 0);
  }
}

TEST(OutilsDPI, ListOperations) {
  t_listeTools l;
  l.Ajouter(outil({0, 0}, {1, 0}, "a", 1));
  l.Ajouter(outil({0, 0}, {1, 0}, "b", 2));
  l.Ajouter(outil({0, 0}, {1, 0}, "c", 3));
  // Removing the middle tool moves "c" down to index 1, which makes index 2 the first one out of
  // range; it must raise instead of returning a tool.
  l.supprimer(1);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_element(1)->title(), "c");
  EXPECT_THROW(l.get_element(2), EListError);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

// The parameter is the width of the stored reals. Expected sizes are therefore written in terms of
// ReelSize and not as fixed numbers.
class OutilsDPIFlux : public ::testing::TestWithParam<t_ReelTypeEnum> {};

TEST_P(OutilsDPIFlux, TwoToolsRoundTripAtTheProgramStamp) {
  t_listeTools l;
  l.Ajouter(outil({0.25f, 0.5f}, {1.75f, 0.5f}, "Luff density", 12));
  auto second = outil({1, 0.2f}, {1, 1.8f}, "Point", 14);
  // Moves the middle point off the straight line x = 1, so that a reader which rebuilt point 1
  // from the two ends would be noticed.
  second->courbeControl().set_point_controle(1, {1.2f, 1.0f});
  second->SettoleranceAngulaireOuSeuilDistance(0.05f);
  second->SetuseToleranceAngulaire(false);
  l.Ajouter(std::move(second));
  const std::vector<uint8_t> octets = ecrire(l, kProgramme, GetParam());
  const size_t w = ReelSize(GetParam());
  // The leading 4 bytes are the tool count. Each tool then has 7 reals (three points of two
  // coordinates, and the tolerance), 1 byte for the flag, 256 for the title and 4 for the method.
  // With 4-byte singles that is 28 + 1 + 256 + 4 = 289 per tool and 582 in all.
  EXPECT_EQ(octets.size(), 4 + 2 * (7 * w + 1 + 256 + 4));

  TMemoryStream m = flux(octets);
  t_listeTools lue;
  lue.Ajouter(outil({0, 0}, {1, 0}, "kept?", 0));
  lue.LoadFromStream(m, kProgramme, GetParam());
  // The reader must stop exactly at the end of the list: inside a zone record, a byte too many or
  // too few would shift all that is read after it.
  EXPECT_EQ(m.Position(), m.Size());
  ASSERT_EQ(lue.Count(), 2) << "the reader empties the list first";
  for (int32_t i = 0; i < 2; ++i) attendreMemeOutil(*l.get_element(i), *lue.get_element(i));
}

// At this stamp not even the count is written, so the reader must not look for one. Reading from
// an empty stream has to succeed without moving the position.
TEST_P(OutilsDPIFlux, StampOf30052012HoldsNoList) {
  t_listeTools l;
  l.Ajouter(outil({0, 0}, {1, 0}, "a", 3));
  EXPECT_TRUE(ecrire(l, "30052012", GetParam()).empty());
  TMemoryStream vide;
  EXPECT_TRUE(ecrire(l, "30052012", GetParam()).empty());
  t_toolDPICounter t;
  t.EcrireSurStream(vide, "30052012", GetParam());
  EXPECT_EQ(vide.Size(), 0);
  // The list still holds "a" here. Loading empties it although the stamp has no list to read.
  l.LoadFromStream(vide, "30052012", GetParam());
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(vide.Position(), 0);
}

// The tool is written with method 12 but comes back with -1, since this stamp has no room for the
// method. Stamps are day, month, year and must be ordered as dates: as text "30052012" would sort
// after "21102015", yet it holds less.
TEST_P(OutilsDPIFlux, StampOf21102015HasNoMethod) {
  t_listeTools l;
  l.Ajouter(outil({0, 0}, {1, 0}, "a", 12));
  const std::vector<uint8_t> octets = ecrire(l, "21102015", GetParam());
  // One tool without the 4 method bytes: with singles, 4 + 28 + 1 + 256 = 289 bytes.
  EXPECT_EQ(octets.size(), 4 + 7 * ReelSize(GetParam()) + 1 + 256);
  TMemoryStream m = flux(octets);
  t_listeTools lue;
  lue.LoadFromStream(m, "21102015", GetParam());
  ASSERT_EQ(lue.Count(), 1);
  EXPECT_EQ(lue.get_element(0)->autoUpdateCalculationMethod(), -1);
  EXPECT_EQ(lue.get_element(0)->title(), "a");
  // One day later the method is there.
  EXPECT_EQ(ecrire(l, "22102015", GetParam()).size(), octets.size() + 4);
}

// The title takes a fixed 256 bytes, one for the length and 255 for characters, so 255 is the
// longest title that fits.
TEST_P(OutilsDPIFlux, TitleOf255CharactersRoundTripsAnd256RaiseOnWriting) {
  t_listeTools l;
  l.Ajouter(outil({0, 0}, {1, 0}, std::string(255, 'x'), 1));
  TMemoryStream m = flux(ecrire(l, kProgramme, GetParam()));
  t_listeTools lue;
  lue.LoadFromStream(m, kProgramme, GetParam());
  EXPECT_EQ(lue.get_element(0)->title(), std::string(255, 'x'));

  t_toolDPICounter long256;
  // The setter accepts the long title; the limit is enforced only when the tool is written.
  long256.Settitle(std::string(256, 'y'));
  TMemoryStream sortie;
  EXPECT_THROW(long256.EcrireSurStream(sortie, kProgramme, GetParam()), EShortStringConvertError);
  // The title has to be checked before the first field goes out, otherwise a failed write would
  // leave part of a record in the stream.
  EXPECT_EQ(sortie.Size(), 0) << "nothing written before the error";
}

TEST_P(OutilsDPIFlux, CutOrOversizeStreamsRaiseTheReadError) {
  t_listeTools l;
  l.Ajouter(outil({0, 0}, {1, 0}, "a", 1));
  l.Ajouter(outil({0, 0}, {1, 0}, "b", 1));
  std::vector<uint8_t> octets = ecrire(l, kProgramme, GetParam());
  // Takes 10 bytes off the second tool while the count still says 2.
  octets.resize(octets.size() - 10);
  TMemoryStream coupe = flux(octets);
  t_listeTools lue;
  // A try block instead of EXPECT_THROW, because the message text is checked as well as the type.
  try {
    lue.LoadFromStream(coupe, kProgramme, GetParam());
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  // Records have a fixed size: the count check already sees the missing bytes.
  EXPECT_EQ(lue.Count(), 0) << "no half-read tool is kept";
  // Skips the 4 count bytes and keeps 16 bytes of the first tool, fewer than its title alone
  // takes, to test the tool's own reader without the list's check in front of it.
  TMemoryStream outilCoupe = flux(std::vector<uint8_t>(octets.begin() + 4, octets.begin() + 20));
  t_toolDPICounter t;
  EXPECT_THROW(t.LoadFromStream(outilCoupe, kProgramme, GetParam()), EReadError);
  EXPECT_EQ(t.title(), "Tool name...") << "fields are set only once the record is read";

  // A negative count, one tool more than the stream holds, and a huge one. Each must be refused by
  // comparing it with the bytes that remain, before room is made for the tools or any of them is
  // read.
  for (int32_t compte : {-1, 3, 1000000000}) {
    std::vector<uint8_t> faux = ecrire(l, kProgramme, GetParam());
    // Overwrites only the count at the head of the stream; the two records behind it stay whole.
    std::memcpy(faux.data(), &compte, 4);
    TMemoryStream m = flux(faux);
    t_listeTools autre;
    EXPECT_THROW(autre.LoadFromStream(m, kProgramme, GetParam()), EReadError) << compte;
    EXPECT_EQ(autre.Count(), 0) << compte;
    EXPECT_EQ(m.Position(), 4) << "raised before reading a tool: " << compte;
  }
}

// Runs each parameterised test with the three widths a real can be stored in.
INSTANTIATE_TEST_SUITE_P(Largeurs, OutilsDPIFlux, ::testing::Values(rtSingle, rtDouble, rtExtended));

// A sail whose fibres plan holds tools opens again with them through its own writer.
class OutilsDPIVoile : public ::testing::Test {
protected:
  ConteneurMemoireInstalle conteneur;
  ScriptedDialogs dialogues;
};

// Goes through the whole sail writer and reader, so it also covers the place of the tool list
// inside the zone record: a list written and read at different places would upset the rest of the
// sail too.
TEST_F(OutilsDPIVoile, SailWithToolsInItsFibresPlanOpensWithTheSameTools) {
  t_VoileSk v;
  v.Setskeleton(LoadSkeleton(CamberedSailStream(), kFarFutureStamp, rtSingle, &v));
  // The surfaces are rebuilt and the plans set up before the fibres plan is asked for, as its zone
  // tree owns the list the tools are added to.
  v.ReconstruireSurfaces();
  v.InitPlans();
  ASSERT_NE(v.PlanFibres(), nullptr);
  t_listeTools* outils = v.PlanFibres()->arbre_zones()->listeDPITools();
  ASSERT_NE(outils, nullptr);
  outils->Ajouter(outil({0.1f, 0.2f}, {0.3f, 0.4f}, "Leech DPI", 4));
  outils->Ajouter(outil({0.5f, 0.6f}, {0.7f, 0.8f}, "Head", 14));

  for (t_ReelTypeEnum reel : {rtSingle, rtDouble}) {
    TMemoryStream m;
    v.Ecrire_StreamVoile(m, false, "", reel);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    m.Seek(0, soBeginning);
    // A new sail for each width: the tools found in it can only come from the stream.
    t_VoileSk lue;
    ASSERT_TRUE(lue.Charger_Voile(m, OCV_Tout, false, false, false, false)) << reel;
    ASSERT_NE(lue.PlanFibres(), nullptr);
    const t_listeTools* relus = lue.PlanFibres()->arbre_zones()->listeDPITools();
    ASSERT_NE(relus, nullptr);
    ASSERT_EQ(relus->Count(), 2) << reel;
    for (int32_t i = 0; i < 2; ++i) attendreMemeOutil(*outils->get_element(i), *relus->get_element(i));
  }
}

// ---- Angle fold and identifier prefixes

TEST(OutilsDPIAngles, DeviationFromThePerpendicular) {
  // The expected values follow from bringing the angle into 0 to 180 by steps of 180, then taking
  // off 90. So 200 becomes 20 and gives -70, 271 becomes 91 and gives 1, and -200 becomes 160 and
  // gives 70. A path has no direction here: turning it by 180 degrees changes nothing.
  const struct {
    float angle, deviation;
  } cas[] = {{80, -10}, {90, 0}, {100, 10}, {200, -70}, {271, 1}, {-80, 10}, {-200, 70}};
  for (const auto& c : cas) EXPECT_FLOAT_EQ(DeviationAngleToolChemin(c.angle), c.deviation) << c.angle;
}

// The second argument is given in lower case. Outer spaces of the identifier are ignored on both
// sides, but the prefix must come first: "my leech" fails, and so does "lee", which is shorter
// than the prefix.
TEST(OutilsDPIAngles, PrefixesAreComparedTrimmedInLowerCase) {
  EXPECT_TRUE(IdentifiantCommencePar("Leech_1 ", "leech"));
  EXPECT_TRUE(IdentifiantCommencePar("  LUFF top", "luff"));
  EXPECT_TRUE(IdentifiantCommencePar("Chute", "chute"));
  EXPECT_FALSE(IdentifiantCommencePar("my leech", "leech"));
  EXPECT_FALSE(IdentifiantCommencePar("lee", "leech"));
  EXPECT_TRUE(IdentifiantCommencePar("Leech_A2", "leech_a"));
}

// ---- Counting on the flat square zone (0, 0)-(2, 2)

struct Chemins {
  // The three lists run in parallel: index i is the same path in 3D, in the plane and by script. A
  // script with several paths is repeated, once per path.
  std::vector<std::unique_ptr<t_polygone_3d>> poly3d;
  std::vector<std::unique_ptr<t_polygone_2d>> poly2d;
  std::vector<t_ScriptStringSail*> scripts;
  // Hands out plain pointers; the polygons stay owned by this struct, which must outlive their
  // use.
  std::vector<t_polygone_3d*> p3() const {
    std::vector<t_polygone_3d*> r;
    for (auto& p : poly3d) r.push_back(p.get());
    return r;
  }
  std::vector<const t_polygone_2d*> p2() const {
    std::vector<const t_polygone_2d*> r;
    for (auto& p : poly2d) r.push_back(p.get());
    return r;
  }
};

// Common bench for the counting tests. A test creates scripts, lays paths for them, places a tool
// and calls compter(). The scripts are owned here through unique_ptr, so the plain pointers kept
// in chemins.scripts stay valid when the vector grows.
struct Comptage : ::testing::Test {
  ZoneFibresCarree f{false};
  Chemins chemins;
  std::vector<std::unique_ptr<t_ScriptStringSail>> scripts;

  // By default a path weighs 2 fibres x 1000 = 2000 denier, the unit behind most expected totals
  // below.
  t_ScriptStringSail* script(const std::string& id, int32_t nbFibres = 2, float denier = 1000) {
    scripts.push_back(std::make_unique<t_ScriptStringSail>());
    t_ScriptStringSail* s = scripts.back().get();
    s->f_Identificateur = id;
    s->f_Head_NbFibers = nbFibres;
    s->f_FiberDenier = denier;
    s->f_Head_SpaceBetweenFibers = 0.002f;
    return s;
  }
  // A straight path of the sail from a to b, in 3D and in the zone's plane.
  void chemin(t_ScriptStringSail* s, t_vect3 a, t_vect3 b) {
    auto p3 = std::make_unique<t_polygone_3d>();
    auto p2 = std::make_unique<t_polygone_2d>();
    // Five points, at t = 0, 0.25, 0.5, 0.75 and 1, so the path is a polyline of four segments and
    // not a single one.
    for (int32_t k = 0; k <= 4; ++k) {
      const float t = float(k) / 4;
      const t_vect3 p{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
      p3->ajouter(p);
      p2->ajouter(f.Plan(p[0], p[1]));
    }
    // The three additions belong together: leaving one out would pair later paths with the wrong
    // script or the wrong plane polygon.
    chemins.poly3d.push_back(std::move(p3));
    chemins.poly2d.push_back(std::move(p2));
    chemins.scripts.push_back(s);
  }
  // Ten vertical paths at x = 1 + k / 100, k = -5 .. 4.
  void dixChemins(t_ScriptStringSail* s) {
    for (int32_t k = -5; k < 5; ++k) chemin(s, {1 + k * 0.01f, 0.1f, 0}, {1 + k * 0.01f, 1.9f, 0});
  }
  // A tool from (x0, y) to (x1, y) of the sail.
  std::unique_ptr<t_toolDPICounter> toolHorizontal(float x0, float x1, float y, int32_t methode = -1) {
    // The tool's points live in the zone's plane, which need not coincide with the sail's x and y,
    // hence the mapping through Plan().
    auto t = std::make_unique<t_toolDPICounter>();
    t->courbeControl().set_point_controle(0, f.Plan(x0, y));
    t->courbeControl().set_point_controle(2, f.Plan(x1, y));
    t->SetautoUpdateCalculationMethod(methode);
    return t;
  }
  // Returns the total denier and gives the number of crossings or tapes through nb. The optional
  // lists receive one entry per counted crossing and stay null when a test does not look at them.
  float compter(t_toolDPICounter& t, int32_t& nb, const t_CatalogueTape* catalogue = nullptr,
                const t_liste_indice* indices = nullptr, t_liste_indice* segments = nullptr,
                t_liste_indice* ids = nullptr, t_liste_reels* deniers = nullptr) {
    float total = -1;
    return CalculerResultatsToolDPICounter(&f.voile, t, false, segments, ids, deniers, total, nb, catalogue,
                                           chemins.scripts, chemins.p3(), chemins.p2(), indices);
  }
  // Fits only the methods that give a single density result. The pass count methods give two
  // results and are checked directly in their own test.
  float densite(const t_toolDPICounter& t) {
    EXPECT_EQ(t.listeResultNames().Count(), 1);
    EXPECT_EQ(t.listeResultNames()[0], "Average density (DPI)");
    EXPECT_EQ(t.listeResultValueTypes().get_valeur(0), 0);
    return t.listeResultValues().GET_valeur(0);
  }
};

TEST_F(Comptage, ToolPolylineIsMappedOnTheSail) {
  auto t = toolHorizontal(0.5f, 1.5f, 1);
  t->CalculerPolygone3d(&f.voile);
  EXPECT_TRUE(t->f_calculatedValuesOk);
  ASSERT_GE(t->polygone_3d().Count(), 2);
  // The length is measured on the mapped polyline, from x = 0.5 to 1.5; before the calculation it
  // is 0 and the polyline is empty.
  EXPECT_NEAR(t->ToolLength(), 1.0, 1e-4);
  const t_vect3 p = t->polygone_3d().premier();
  EXPECT_NEAR(p[0], 0.5, 1e-4);
  EXPECT_NEAR(p[1], 1, 1e-4);
  EXPECT_NEAR(p[2], 0, 1e-4);
}

TEST_F(Comptage, CrossingsAcrossTenFibrePaths) {
  dixChemins(script("Body"));
  // The tool is 0.254 long, which is 10 inches, and reaches past the outer paths at x = 0.95 and
  // 1.04.
  auto t = toolHorizontal(1 - 0.127f, 1 + 0.127f, 1);
  int32_t nb = 0;
  t_liste_indice segments, ids;
  t_liste_reels deniers;
  const float total = compter(*t, nb, nullptr, nullptr, &segments, &ids, &deniers);
  EXPECT_NEAR(t->ToolLength(), 0.254, 1e-5);
  EXPECT_EQ(nb, 10);
  EXPECT_FLOAT_EQ(total, 20000);
  // Ten crossings of 2000 denier over 10 inches: 20000 / 10 = 2000.
  EXPECT_NEAR(densite(*t), 2000, 0.05);
  ASSERT_EQ(ids.Count(), 10);
  EXPECT_EQ(segments.Count(), 10);
  EXPECT_EQ(deniers.Count(), 10);
  for (int32_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(deniers.GET_valeur(i), 2000) << i;

  // Again: the results are replaced, not appended.
  compter(*t, nb);
  EXPECT_EQ(t->listeResultValues().Count(), 1);

  // Only paths 2 and 5, and indices out of range skipped.
  t_liste_indice choix;
  for (int32_t i : {2, -1, 5, 10}) choix.ajouter(i);
  compter(*t, nb, nullptr, &choix);
  EXPECT_EQ(nb, 2);
  // Two paths remain: 2 x 2000 / 10 = 400. The indices -1 and 10 lie just outside the valid range
  // 0 to 9.
  EXPECT_NEAR(densite(*t), 400, 0.05);
}

TEST_F(Comptage, ZeroLengthToolGivesZero) {
  dixChemins(script("Body"));
  // Both ends fall on the path at x = 1. The density must come out as 0 and not as a division by
  // the zero length.
  auto t = toolHorizontal(1, 1, 1);
  int32_t nb = -1;
  compter(*t, nb);
  EXPECT_EQ(t->ToolLength(), 0);
  EXPECT_EQ(densite(*t), 0);
}

TEST_F(Comptage, AngularToleranceFiltersSlantedPaths) {
  // Paths crossing the horizontal tool at 80 and 95 degrees.
  t_ScriptStringSail* s = script("Body");
  const float r80 = float(80 * M_PI / 180), r95 = float(95 * M_PI / 180);
  // Each path is 1 long and centred on the tool's height, so it crosses the tool at its middle
  // point: x = 1 for this one, 1.05 for the next.
  chemin(s, {1 - 0.5f * std::cos(r80), 1 - 0.5f * std::sin(r80), 0}, {1 + 0.5f * std::cos(r80), 1 + 0.5f * std::sin(r80), 0});
  chemin(s, {1.05f - 0.5f * std::cos(r95), 1 - 0.5f * std::sin(r95), 0},
         {1.05f + 0.5f * std::cos(r95), 1 + 0.5f * std::sin(r95), 0});
  // The tool keeps its default tolerance of 8 degrees for the first count.
  auto t = toolHorizontal(0.8f, 1.2f, 1);
  int32_t nb = 0;
  compter(*t, nb);
  EXPECT_EQ(nb, 1) << "deviation -10 is out, 5 is in";
  t->SettoleranceAngulaireOuSeuilDistance(11);
  compter(*t, nb);
  EXPECT_EQ(nb, 2);
  t->SettoleranceAngulaireOuSeuilDistance(2);
  // With the flag off the value 2 is no longer an angle limit. As a limit it would reject both
  // paths, whose deviations are -10 and 5.
  t->SetuseToleranceAngulaire(false);
  compter(*t, nb);
  EXPECT_EQ(nb, 2);
}

// The identifiers carry spaces and capitals on purpose, so the choice of scripts has to go through
// the trimmed comparison.
TEST_F(Comptage, PrefixMethodsCountTheirScriptsOnly) {
  t_ScriptStringSail* leech = script("Leech_1 ");
  t_ScriptStringSail* luff = script(" LUFF");
  t_ScriptStringSail* autre = script("Body");
  chemin(leech, {0.95f, 0.1f, 0}, {0.95f, 1.9f, 0});
  chemin(luff, {1.0f, 0.1f, 0}, {1.0f, 1.9f, 0});
  chemin(luff, {1.02f, 0.1f, 0}, {1.02f, 1.9f, 0});
  chemin(autre, {1.05f, 0.1f, 0}, {1.05f, 1.9f, 0});
  const struct {
    int32_t methode, nb;
  } cas[] = {{-1, 4}, {0, 4}, {1, 4}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {17, 4}};
  for (const auto& c : cas) {
    auto t = toolHorizontal(0.8f, 1.2f, 1, c.methode);
    int32_t nb = 0;
    compter(*t, nb);
    EXPECT_EQ(nb, c.nb) << c.methode;
  }
}

// Adds a catalogue with one tape. A script finds its entry by the name "reference > tape name",
// here "R1 > T1000".
struct ComptageTapes : Comptage {
  t_CatalogueTape catalogue;
  ComptageTapes() {
    auto item = std::make_unique<t_itemCatalogueTape>();
    item->f_Reference = "R1";
    item->f_TapeName = "T1000";
    item->f_DPI = 1000;
    // The catalogue width is one inch, so 1000 DPI also makes 1000 denier for a whole tape.
    item->f_TapeWidth = 0.0254f;
    catalogue.ajouter(std::move(item));
  }
  // The script's own width, 0.02, sets the positions of the sub-lines, while the denier comes from
  // the catalogue entry.
  t_ScriptStringSail* tape(const std::string& nom = "R1 > T1000") {
    t_ScriptStringSail* s = script("Tape");
    s->f_tapeScriptMode = 1;
    s->f_FiberName = nom;
    s->f_tapeWidth = 0.02f;
    return s;
  }
};

TEST_F(ComptageTapes, TapeOf1000DPIAcrossTheWholeTool) {
  chemin(tape(), {1, 0.1f, 0}, {1, 1.9f, 0});
  auto t = toolHorizontal(0.8f, 1.2f, 1);
  int32_t nb = 0;
  t_liste_reels deniers;
  const float total = compter(*t, nb, &catalogue, nullptr, nullptr, nullptr, &deniers);
  EXPECT_EQ(nb, 1) << "one tape";
  // A tape is counted as 21 sub-lines, 0.02 / 20 = 0.001 apart, each with 1/21 of the denier,
  // about 47.6. Here they all cross the tool and add up to 1000 again.
  ASSERT_EQ(deniers.Count(), 21);
  EXPECT_NEAR(deniers.GET_valeur(0), 1000.0 / 21, 1e-3);
  EXPECT_NEAR(total, 1000, 1e-2);
  // The tool is 0.4 long, about 15.75 inches, so 1000 denier give a density of 63.5.
  EXPECT_NEAR(densite(*t), 1000 / (0.4 / 0.0254), 1e-2);
}

TEST_F(ComptageTapes, TapeOnTheExtensionAddsOnlyTheSubLinesOnTheTool) {
  // The tape's centre 0.005 past the tool's end: within the 0.5 extension.
  chemin(tape(), {1.205f, 0.1f, 0}, {1.205f, 1.9f, 0});
  auto t = toolHorizontal(0.8f, 1.2f, 1);
  int32_t nb = -1;
  t_liste_reels deniers;
  compter(*t, nb, &catalogue, nullptr, nullptr, nullptr, &deniers);
  EXPECT_EQ(nb, 0) << "not counted as a tape";
  // Sub-lines every 0.001 from 1.195 to 1.215: those up to 1.2 cross the tool.
  EXPECT_EQ(deniers.Count(), 6);
}

// An unknown name does not drop the tape: it is still met and counted, but brings no denier.
TEST_F(ComptageTapes, TapeWithoutCatalogueEntryCountsWithDenierZero) {
  chemin(tape("R9 > missing"), {1, 0.1f, 0}, {1, 1.9f, 0});
  auto t = toolHorizontal(0.8f, 1.2f, 1);
  int32_t nb = 0;
  const float total = compter(*t, nb, &catalogue);
  EXPECT_EQ(nb, 1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(densite(*t), 0);
}

// One tape script among the paths changes the counting for the fibre paths as well: each head
// fibre is tested at its own position and gives its own entry, where a fibre-only count gives one
// entry per path.
TEST_F(ComptageTapes, FibresInTapeModeCountTheirHeadFibres) {
  chemin(tape(), {0.9f, 0.1f, 0}, {0.9f, 1.9f, 0});
  t_ScriptStringSail* fibre = script("Body", 3, 500);
  fibre->f_Head_SpaceBetweenFibers = 0.01f;
  // Head fibres at 1.19, 1.2 and 1.21: two reach the tool's end at 1.2.
  chemin(fibre, {1.2f, 0.1f, 0}, {1.2f, 1.9f, 0});
  auto t = toolHorizontal(0.8f, 1.2f, 1);
  int32_t nb = 0;
  t_liste_reels deniers;
  compter(*t, nb, &catalogue, nullptr, nullptr, nullptr, &deniers);
  EXPECT_EQ(nb, 1) << "a tape script was met: tapes are counted";
  EXPECT_EQ(deniers.Count(), 21 + 2);
  // Entries 0 to 20 are the tape's sub-lines, 21 and 22 the two head fibres. Each holds the denier
  // of one fibre, 500, and not the 1500 of the whole path.
  EXPECT_EQ(deniers.GET_valeur(22), 500);
}

// ---- Three measuring lines: a "luff" script between shape curve 0 at x = 0.6 and
// curve 1 from (1.4, 0) to (1.0, 2), so that its 25, 50 and 75 % lines shorten upwards.
struct TroisLignes : Comptage {
  // Plain pointer to a script owned by the zone's list. It is taken before the move and is valid
  // as long as the zone keeps the script.
  t_ScriptStringSail* luff = nullptr;
  TroisLignes() {
    f.AjouterCourbeForme({{0.6f, 0, 0}, {0.6f, 0.5f, 0}, {0.6f, 1, 0}, {0.6f, 1.5f, 0}, {0.6f, 2, 0}});
    // The right side follows x = 1.4 - 0.2 y. At heights of about 0.5, 1 and 1.5 the lines end
    // near 1.3, 1.2 and 1.1, which gives lengths of about 0.7, 0.6 and 0.5.
    f.AjouterCourbeForme({{1.4f, 0, 0}, {1.3f, 0.5f, 0}, {1.2f, 1, 0}, {1.1f, 1.5f, 0}, {1.0f, 2, 0}});
    auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
    s->f_Identificateur = "Luff passes";
    s->f_Head_NbFibers = 2;
    s->f_FiberDenier = 1000;
    s->f_Head_SpaceBetweenFibers = 0.002f;
    luff = s.get();
    // The script has to be in the zone's list as well as in the path list, since the measuring
    // lines are built from the shape curves of the zone's scripts.
    f.zone->ListeScriptStringSail()->ajouter(std::move(s));
  }
  struct Resultat {
    float densite = 0, total = 0;
    int32_t nb = 0;
  };
  // Counts without a catalogue or chosen indices, then reads the density, which also checks that
  // the tool holds exactly one result.
  Resultat mesurer(t_toolDPICounter& t) {
    Resultat r;
    r.total = CalculerResultatsToolDPICounter(&f.voile, t, false, nullptr, nullptr, nullptr, r.total, r.nb, nullptr,
                                              chemins.scripts, chemins.p3(), chemins.p2(), nullptr);
    r.densite = densite(t);
    return r;
  }
};

TEST_F(TroisLignes, EqualLinesGiveOneDensityForBothMethods) {
  // Paths crossing all three lines.
  for (float x : {0.65f, 0.75f, 0.85f, 0.95f}) chemin(luff, {x, 0.1f, 0}, {x, 1.9f, 0});
  // The tool ends at x = 0.6, left of all the paths, so nothing crosses it: what is counted can
  // only come from the measuring lines.
  auto t12 = toolHorizontal(0.5f, 0.6f, 1, 12);
  auto t13 = toolHorizontal(0.5f, 0.6f, 1, 13);
  const Resultat a = mesurer(*t12), b = mesurer(*t13);
  ASSERT_EQ(t12->listePolysMesures().Count(), 3);
  float L[3];
  for (int32_t j = 0; j < 3; ++j) L[j] = t12->listePolysMesures().get_element(j)->longueur_dev();
  EXPECT_NEAR(L[0], 0.7, 0.02);
  EXPECT_NEAR(L[1], 0.6, 0.02);
  EXPECT_NEAR(L[2], 0.5, 0.02);
  EXPECT_EQ(a.nb, 4 * 2 * 3) << "two head fibres of four paths on three lines";
  EXPECT_FLOAT_EQ(a.total, 24000);
  // Each line meets 4 paths x 2 fibres x 1000 = 8000 denier.
  const double D = 8000;
  // Method 12 divides the summed denier by the summed length: 24000 / 1.8 x 0.0254, about 339.
  EXPECT_NEAR(a.densite, 3 * D / (L[0] + L[1] + L[2]) * 0.0254, 0.5);
  // Method 13 averages the three densities, so short lines weigh more: about 345 with the same
  // paths.
  EXPECT_NEAR(b.densite, (D / L[0] + D / L[1] + D / L[2]) * 0.0254 / 3, 0.5);
  // With unequal lengths and equal sums the two formulas part.
  EXPECT_GT(b.densite, a.densite + 1);
}

TEST_F(TroisLignes, UnequalSumsFollowTheTwoFormulas) {
  // x = 1.25 reaches only the lowest line, 1.15 the two lower ones.
  for (float x : {0.75f, 1.05f, 1.15f, 1.25f}) chemin(luff, {x, 0.1f, 0}, {x, 1.9f, 0});
  auto t12 = toolHorizontal(0.5f, 0.6f, 1, 12);
  auto t13 = toolHorizontal(0.5f, 0.6f, 1, 13);
  const Resultat a = mesurer(*t12), b = mesurer(*t13);
  float L[3];
  for (int32_t j = 0; j < 3; ++j) L[j] = t12->listePolysMesures().get_element(j)->longueur_dev();
  // The lines meet 4, 3 and 2 paths from the lowest up, at 2000 denier each. That makes (4 + 3 +
  // 2) x 2 = 18 fibre crossings. Method 12 gives about 254 and method 13 about 249: the order of
  // the two is the reverse of the previous test.
  const double D1 = 8000, D2 = 6000, D3 = 4000;
  EXPECT_EQ(a.nb, 18);
  EXPECT_FLOAT_EQ(a.total, float(D1 + D2 + D3));
  EXPECT_NEAR(a.densite, (D1 + D2 + D3) / (L[0] + L[1] + L[2]) * 0.0254, 0.5);
  EXPECT_NEAR(b.densite, (D1 / L[0] + D2 / L[1] + D3 / L[2]) * 0.0254 / 3, 0.5);
}

TEST_F(TroisLignes, TapeSpacingFollowsTheFirstScriptOfARunOfOneTapeName) {
  t_CatalogueTape catalogue;
  for (const char* nom : {"T1000", "T2000"}) {
    auto item = std::make_unique<t_itemCatalogueTape>();
    item->f_Reference = "R1";
    item->f_TapeName = nom;
    item->f_DPI = 1000;
    item->f_TapeWidth = 0.0254f;
    catalogue.ajouter(std::move(item));
  }
  // The fixture's fibre script made a narrow tape, and a wide tape after it.
  luff->f_tapeScriptMode = 1;
  luff->f_FiberName = "R1 > T1000";
  // Twenty times narrower than the wide tape below, so the count shows plainly which script's
  // width set the spacing.
  luff->f_tapeWidth = 0.02f;
  auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
  s->f_Identificateur = "Luff wide";
  s->f_tapeScriptMode = 1;
  s->f_tapeWidth = 0.4f;
  t_ScriptStringSail* large = s.get();
  f.zone->ListeScriptStringSail()->ajouter(std::move(s));
  // One wide tape 0.15 from the lines' start at x = 0.6: with its own spacing (0.02) its
  // three first sub-lines fall before the lines.
  chemin(large, {0.75f, 0.1f, 0}, {0.75f, 1.9f, 0});
  const struct {
    const char* nom;
    // Under the same name as the first script, the wide tape takes that script's spacing of 0.001.
    // Its sub-lines then span only 0.74 to 0.76 and all 21 meet each line. Under another name it
    // starts a new run with its own spacing.
    int32_t nb;
  } cas[] = {{"R1 > T1000", 3 * 21}, {"R1 > T2000", 3 * 18}};
  for (const auto& c : cas) {
    large->f_FiberName = c.nom;
    auto t = toolHorizontal(0.5f, 0.6f, 1, 12);
    Resultat r;
    r.total = CalculerResultatsToolDPICounter(&f.voile, *t, false, nullptr, nullptr, nullptr, r.total, r.nb,
                                              &catalogue, chemins.scripts, chemins.p3(), chemins.p2(), nullptr);
    EXPECT_EQ(r.nb, c.nb) << c.nom;
    // The spacing moves the sub-lines but does not change their share: each one carries 1000 / 21.
    EXPECT_NEAR(r.total, c.nb * 1000.0 / 21, 0.05) << c.nom;
  }
}

TEST_F(TroisLignes, NoMatchingScriptGivesZero) {
  for (float x : {0.75f, 1.05f}) chemin(luff, {x, 0.1f, 0}, {x, 1.9f, 0});
  // These methods look for scripts of other names than the fixture's "Luff passes". With no script
  // chosen there are no measuring lines, and the density must be 0 without a division by their
  // length.
  for (int32_t methode : {2, 3, 10, 11}) {
    auto t = toolHorizontal(0.5f, 0.6f, 1, methode);
    const Resultat r = mesurer(*t);
    EXPECT_EQ(r.densite, 0) << methode;
    EXPECT_EQ(r.total, 0) << methode;
    EXPECT_EQ(r.nb, 0) << methode;
    EXPECT_EQ(t->listePolysMesures().Count(), 0) << methode;
  }
}

TEST_F(TroisLignes, ChosenScriptWithoutShapeCurvesIsSkipped) {
  // A further "luff" script without shape curves, in the same zone: its passes cannot be
  // searched, the other script's lines are still measured.
  auto vide = std::make_unique<t_ScriptStringSail>();
  vide->f_Identificateur = "luff empty";
  f.zone->ListeScriptStringSail()->ajouter(std::move(vide));
  for (float x : {0.65f, 0.75f}) chemin(luff, {x, 0.1f, 0}, {x, 1.9f, 0});
  auto t = toolHorizontal(0.5f, 0.6f, 1, 12);
  const Resultat r = mesurer(*t);
  // Two paths x 2 fibres x 3 lines: the script without curves adds nothing and does not stop the
  // count.
  EXPECT_EQ(r.nb, 12);
  EXPECT_GT(r.densite, 0);
}

// The count is taken around the tool's first point, (1, 1), by distance and not by crossing. The
// path at 0.97 never meets the tool but counts, while the one at 1.06 crosses it and does not.
TEST_F(Comptage, PassCountAtThePoint) {
  t_ScriptStringSail* a = script("A", 2, 1000);
  t_ScriptStringSail* b = script("B", 3, 100);
  chemin(a, {1.01f, 0.1f, 0}, {1.01f, 1.9f, 0});
  chemin(a, {1.04f, 0.1f, 0}, {1.04f, 1.9f, 0});
  chemin(b, {0.97f, 0.1f, 0}, {0.97f, 1.9f, 0});
  chemin(b, {1.06f, 0.1f, 0}, {1.06f, 1.9f, 0});
  for (int32_t methode : {14, 15, 16}) {
    auto t = toolHorizontal(1, 1.5f, 1, methode);
    // For these methods the tolerance field is a distance: 0.01, 0.04 and 0.03 are within 0.05,
    // 0.06 is not.
    t->SettoleranceAngulaireOuSeuilDistance(0.05f);
    int32_t nb = 0;
    const float total = compter(*t, nb);
    EXPECT_EQ(nb, 3) << methode;
    EXPECT_FLOAT_EQ(total, 2000 + 2000 + 300);
    ASSERT_EQ(t->listeResultNames().Count(), 2);
    EXPECT_EQ(t->listeResultNames()[0], "Pass count");
    EXPECT_EQ(t->listeResultNames()[1], "Denier");
    EXPECT_EQ(t->listeResultValues().GET_valeur(0), 3);
    EXPECT_FLOAT_EQ(t->listeResultValues().GET_valeur(1), 4300);
    // Value types tell the results apart: 1 for the pass count and 2 for the denier, where a
    // density has 0.
    EXPECT_EQ(t->listeResultValueTypes().get_valeur(0), 1);
    EXPECT_EQ(t->listeResultValueTypes().get_valeur(1), 2);
  }
}

}  // namespace outils_dpi_test
