// The rig configurator: its lists, DES text and stream, copies, references, and applying
// a configuration to a boat.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "des_compiler/ke_compiDes.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "rig/configuration_bateau.h"
#include "rig/rig_configurateur.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace rig_configurateur_test {

using rigcases::ElementRecord;

// Builds configurator blocks holding visibility entries, sail assignations and free text lines,
// and follows them through every form they take. One sample block feeds the text, stream, copy and
// reference tests, which write it out, read it into a fresh block and compare the two with a
// shared helper. That helper leaves the free text aside, because DES writing trims it while the
// stream keeps it whole. The last section puts configurations on a small boat and looks at the
// visibility, geometry and attachment mode that result.
const t_chaine8 kVersionConfig("11122025");
using Lignes = std::vector<std::string>;

// The sample has two entries, one assignation and two text lines, so each count differs from zero
// and the order within a list can be checked. The assignation's three numbers, 1, 2 and 0, all
// differ, which exposes any swap between them.
std::unique_ptr<t_pRigConfigurator> blocConfig() {
  auto b = std::make_unique<t_pRigConfigurator>();
  b->nom = "CFG";
  for (const auto& [nom, mode] : std::vector<std::pair<std::string, int32_t>>{{"MAST", 1}, {"JIB", 0}}) {
    auto e = std::make_unique<t_RigConfiguratorElem>();
    e->f_nameElemToModify = nom;
    e->f_ElemToModifyMode = mode;
    b->f_RigConfiguratorElemList.AjouterElement(std::move(e));
  }
  auto a = std::make_unique<t_SailAssignationElem>();
  a->f_sailName = "MAIN";
  a->f_geoName = "GEO";
  a->f_sailGeoAttachmentsMode = 1;
  a->f_sailGeoAttachmentsFixedPoint = 2;
  a->f_sailGeoAttachmentsOrientationPoint = 0;
  b->f_SailAssignationElemList.AjouterElement(std::move(a));
  // The outer blanks and the tab tell the two formats apart: DES text drops them, the stream must
  // give them back.
  b->f_texte.Add("  Light wind\t");
  // Braces inside the text check that the reader does not take the first closing brace for the end
  // of the line.
  b->f_texte.Add("Reef {1}");
  return b;
}

Lignes lignesDES(t_element3D& p_e) {
  TStringList l;
  p_e.Ecrire_DansStringList(l, "", nullptr, false, false);
  return l.Lines();
}

// The block's description lines fed back as the DES reader feeds them.
void lireDescription(t_pRigConfigurator& p_bloc, const Lignes& p_lignes) {
  // The reader updates this flag. It is false for the first line, whose keyword decides the
  // parameter; while it is true, the next line has no keyword and is handed over as more of the
  // description.
  bool suite = false;
  // Each line is copied, so calls that take it by reference cannot alter the caller's list.
  for (std::string ligne : p_lignes) {
    const t_parametre param = suite ? pa_description : ParametreFromMotCleDES(ligne);
    ASSERT_TRUE(p_bloc.LireParamValueFromLigneFichierDES(param, ligne, suite)) << ligne;
  }
  // The last line carries no trailing slash, so the reader must no longer be waiting for a
  // continuation.
  EXPECT_FALSE(suite);
}

// Compares both lists field by field, but not f_texte: callers check the text themselves, against
// the trimmed or the exact form. The count assertions leave the helper before a shorter list could
// be indexed past its end; they do not stop the calling test.
void attendreMemeBloc(const t_pRigConfigurator& a, const t_pRigConfigurator& b) {
  ASSERT_EQ(a.f_RigConfiguratorElemList.Count(), b.f_RigConfiguratorElemList.Count());
  for (int32_t i = 0; i < a.f_RigConfiguratorElemList.Count(); ++i) {
    EXPECT_EQ(a.f_RigConfiguratorElemList.get_element(i)->f_nameElemToModify,
              b.f_RigConfiguratorElemList.get_element(i)->f_nameElemToModify);
    EXPECT_EQ(a.f_RigConfiguratorElemList.get_element(i)->f_ElemToModifyMode,
              b.f_RigConfiguratorElemList.get_element(i)->f_ElemToModifyMode);
  }
  ASSERT_EQ(a.f_SailAssignationElemList.Count(), b.f_SailAssignationElemList.Count());
  for (int32_t i = 0; i < a.f_SailAssignationElemList.Count(); ++i) {
    const auto& x = *a.f_SailAssignationElemList.get_element(i);
    const auto& y = *b.f_SailAssignationElemList.get_element(i);
    EXPECT_EQ(x.f_sailName, y.f_sailName);
    EXPECT_EQ(x.f_geoName, y.f_geoName);
    EXPECT_EQ(x.f_sailGeoAttachmentsMode, y.f_sailGeoAttachmentsMode);
    EXPECT_EQ(x.f_sailGeoAttachmentsFixedPoint, y.f_sailGeoAttachmentsFixedPoint);
    EXPECT_EQ(x.f_sailGeoAttachmentsOrientationPoint, y.f_sailGeoAttachmentsOrientationPoint);
  }
}

// ---- Lists

TEST(ConfiguratorLists, LookupsIgnoreCaseAndGiveTheFirstMatch) {
  t_pRigConfigurator b;
  for (const char* nom : {"MÄT", "Boom", "mät"}) {
    auto e = std::make_unique<t_RigConfiguratorElem>();
    e->f_nameElemToModify = nom;
    b.f_RigConfiguratorElemList.AjouterElement(std::move(e));
  }
  // Entries 0 and 2 differ only in case, so the lookup must give 0, the first. Case folding covers
  // accented letters too, but the accent itself counts: MAT matches neither of them and gives -1.
  EXPECT_EQ(b.f_RigConfiguratorElemList.GetIndiceByNameElem("mät"), 0);
  EXPECT_EQ(b.f_RigConfiguratorElemList.GetIndiceByNameElem("BOOM"), 1);
  EXPECT_EQ(b.f_RigConfiguratorElemList.GetIndiceByNameElem("MAT"), -1);
  auto a = std::make_unique<t_SailAssignationElem>();
  a->f_sailName = "Génois";
  b.f_SailAssignationElemList.AjouterElement(std::move(a));
  EXPECT_EQ(b.f_SailAssignationElemList.GetIndiceBySailName("GÉNOIS"), 0);
  EXPECT_EQ(b.f_SailAssignationElemList.GetIndiceBySailName("GENOIS"), -1);
  // A new entry starts at -1, the mode that leaves an element's visibility alone when a
  // configuration is applied.
  const t_RigConfiguratorElem defaut;
  EXPECT_EQ(defaut.f_ElemToModifyMode, -1);
  const t_SailAssignationElem assignation;
  EXPECT_EQ(assignation.f_sailGeoAttachmentsFixedPoint, -1);
}

// ---- DES text

TEST(ConfiguratorDes, BlockLinesAndDescriptionWithTextLines) {
  t_RigConfigurator c(blocConfig());
  const Lignes l = lignesDES(c);
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l.front(), "[RIGCONFIGURATOR");
  EXPECT_EQ(l[1], "nom=CFG");
  EXPECT_EQ(l.back(), "]");
  // The size check above makes this step back from the end valid; the lines before the description
  // belong to the base block.
  const Lignes fin(l.end() - 4, l.end());
  // The line reads as 2 entries (MAST,1 and JIB,0), then 1 assignation (MAIN, GEO, 1, 2, 0). A
  // trailing slash announces another line, so the last text line has none.
  EXPECT_EQ(fin, (Lignes{"description=(2,MAST,1,JIB,0,1,MAIN,GEO,1,2,0)/", "({Light wind})/",
                         "({Reef {1}})", "]"}));
  for (const std::string& ligne : l) EXPECT_NE(ligne, "code=Symetrique");
}

TEST(ConfiguratorDes, EmptyConfiguratorWritesClosedDescription) {
  t_pRigConfigurator b;
  TStringList l;
  b.EcrireLignesDescription(l);
  // Both counts are written even when zero, and without text lines there is no continuation slash.
  EXPECT_EQ(l.Lines(), (Lignes{"description=(0,0)"}));
}

TEST(ConfiguratorDes, DescriptionAndTextLinesReadBack) {
  auto a = blocConfig();
  TStringList l;
  a->EcrireLignesDescription(l);
  t_pRigConfigurator b;
  lireDescription(b, l.Lines());
  attendreMemeBloc(*a, b);
  // The expected text is the trimmed form, not a's own lines: writing dropped the outer blanks, so
  // this round trip does not restore them.
  EXPECT_EQ(b.f_texte.Lines(), (Lignes{"Light wind", "Reef {1}"}));
}

TEST(ConfiguratorDes, TextLineReadingCases) {
  struct Cas {
    std::string ligne;
    Lignes texte;
  };
  // The closing mark is the final brace and parenthesis pair, so a}b keeps its inner brace. A line
  // without that pair still adds a text line, but an empty one. Blanks before the opening mark and
  // the slash after the closing one are skipped, while the blanks around x stay: trimming happens
  // on writing, not on reading.
  for (const Cas& c : std::vector<Cas>{{"({a}b})", {"a}b"}},
                                       {"({no closing brace)", {""}},
                                       {"  ({ x })/", {" x "}}}) {
    t_pRigConfigurator b;
    std::string ligne = c.ligne;
    b.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(b.f_texte.Lines(), c.texte) << c.ligne;
    // A text line must not be parsed as counts and names, so the entry list stays empty.
    EXPECT_EQ(b.f_RigConfiguratorElemList.Count(), 0);
  }
}

TEST(ConfiguratorDes, GarbageOrOversizedCountsAppendNothingBeyondTheLine) {
  t_pRigConfigurator b;
  std::string garbage = "description=(zz;;";
  b.DES_InitFromLigneDescription(garbage);
  EXPECT_EQ(b.f_RigConfiguratorElemList.Count(), 0);
  EXPECT_EQ(b.f_SailAssignationElemList.Count(), 0);
  EXPECT_EQ(b.f_texte.Count(), 0);
  // The count claims two billion entries but the line holds one pair. Reading ends with the line,
  // so one entry is added and the count alone creates nothing.
  std::string enorme = "description=(2000000000,A,1)";
  b.DES_InitFromLigneDescription(enorme);
  EXPECT_EQ(b.f_RigConfiguratorElemList.Count(), 1);
}

TEST(ConfiguratorDes, FactoryBuildsTheElementFromItsBlock) {
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_pElt> bloc = fabrique.CreateParamBlock(RIGCONFIGURATOR);
  auto* b = dynamic_cast<t_pRigConfigurator*>(bloc.get());
  ASSERT_NE(b, nullptr);
  TStringList l;
  blocConfig()->EcrireLignesDescription(l);
  // The block is filled through b before its ownership moves to the factory; from then on the
  // contents are reached through the element.
  lireDescription(*b, l.Lines());
  auto e = fabrique.BuildFromParams(RIGCONFIGURATOR, std::move(bloc));
  auto* c = dynamic_cast<t_RigConfigurator*>(e.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetGenreElt(), RIGCONFIGURATOR);
  EXPECT_EQ(c->f_genre, "RIGCONFIGURATOR");
  EXPECT_EQ(c->pRigConfigurator().f_texte.Count(), 2);
}

TEST(ConfiguratorDes, CompiledBlockWithContinuationLinesRestoresEverything) {
  RegisterRigElementClasses(TheElementFactory());
  t_RigConfigurator a(blocConfig());
  TStringList l;
  a.Ecrire_DansStringList(l, "", nullptr, false, false);
  t_elt3d_complexe racine;
  compiler_lignes_DES(l, "", &racine, nullptr);
  ASSERT_EQ(racine.NbEnfants(), 1);
  auto* c = dynamic_cast<t_RigConfigurator*>(racine.Enfant(0));
  ASSERT_NE(c, nullptr);
  attendreMemeBloc(a.pRigConfigurator(), c->pRigConfigurator());
  EXPECT_EQ(c->pRigConfigurator().f_texte.Lines(), (Lignes{"Light wind", "Reef {1}"}));
  EXPECT_EQ(c->GetIdentificateur(), "CFG");
  // The two blocks hold different text, trimmed and untrimmed, yet write the same lines because
  // writing trims both.
  EXPECT_EQ(lignesDES(*c), lignesDES(a));
}

// ---- Stream

class ConfiguratorStream : public ::testing::TestWithParam<t_ReelTypeEnum> {};

TEST_P(ConfiguratorStream, BlockLayoutAfterTheBaseBlock) {
  const t_ReelTypeEnum largeur = GetParam();
  auto a = blocConfig();
  TMemoryStream s;
  a->WriteToStream(s, kVersionConfig, largeur);
  // The qualified call bypasses the override and writes the base part alone. Its size gives the
  // offset where the configurator's own data begins, whatever the real width.
  TMemoryStream base;
  a->t_pElt::WriteToStream(base, kVersionConfig, largeur);
  s.Seek(base.Size(), soBeginning);
  // List counts take 64 bits, while modes and point numbers are read as plain integers; mixing up
  // the two would shift everything after them.
  EXPECT_EQ(ReadInt64FromStream(s), 2);
  EXPECT_EQ(ReadStringFromStream(s), "MAST");
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadStringFromStream(s), "JIB");
  EXPECT_EQ(ReadIntegerFromStream(s), 0);
  EXPECT_EQ(ReadInt64FromStream(s), 1);
  EXPECT_EQ(ReadStringFromStream(s), "MAIN");
  EXPECT_EQ(ReadStringFromStream(s), "GEO");
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadIntegerFromStream(s), 2);
  EXPECT_EQ(ReadIntegerFromStream(s), 0);
  EXPECT_EQ(ReadInt64FromStream(s), 2);
  EXPECT_EQ(ReadStringFromStream(s), "  Light wind\t");
  EXPECT_EQ(ReadStringFromStream(s), "Reef {1}");
  // Ending exactly at the stream's size shows that nothing is written after the text lines.
  EXPECT_EQ(s.Position(), s.Size());

  s.Seek(0, soBeginning);
  const t_pRigConfigurator b(s, kVersionConfig, largeur);
  attendreMemeBloc(*a, b);
  // Here the text must match exactly, blanks and tab included, unlike the DES round trip.
  EXPECT_EQ(b.f_texte.Lines(), a->f_texte.Lines());
}

INSTANTIATE_TEST_SUITE_P(Widths, ConfiguratorStream,
                         ::testing::Values(rtSingle, rtDouble, rtExtended));

// Adds the configurator to the shared record tests by giving them a way to build one and a way to
// compare it after reading. The comparison receives the read element first, so the arguments are
// swapped to put the source on the expected side.
INSTANTIATE_TEST_SUITE_P(Configurator, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_RigConfigurator>(
                                                   RIGCONFIGURATOR, "RIGCONFIGURATOR", "CFG",
                                                   [] { return std::make_unique<t_RigConfigurator>(blocConfig()); },
                                                   [](t_RigConfigurator& lu, t_RigConfigurator& source) {
                                                     attendreMemeBloc(source.pRigConfigurator(), lu.pRigConfigurator());
                                                   }),
                                               {kVersionConfig}),
                         rigcases::NomRecord);

TEST(ConfiguratorStreamErrors, CountsBeyondTheBytesLeftRaiseTheReadError) {
  t_pRigConfigurator vide;
  TMemoryStream base;
  vide.t_pElt::WriteToStream(base, kVersionConfig, rtDouble);
  for (int list = 0; list < 3; ++list) {
    TMemoryStream s;
    s.Write(base.Memory(), base.Size());
    // Zero counts lead up to the list under test: with list at 2, the entries and assignations are
    // empty and the huge count falls on the text lines.
    for (int k = 0; k < list; ++k) WriteInt64ToStream(s, 0);
    // About 10^12 items are announced with no bytes behind them, so the constructor must raise the
    // read error rather than try to fill the list.
    WriteInt64ToStream(s, int64_t(1) << 40);
    s.Seek(0, soBeginning);
    EXPECT_THROW(t_pRigConfigurator(s, kVersionConfig, rtDouble), EReadError) << list;
  }
}

// ---- Copies and references

TEST(ConfiguratorCopy, CopiesOwnDeepListsAndText) {
  t_RigConfigurator c(blocConfig());
  auto copie = c.get_copy();
  auto* d = dynamic_cast<t_RigConfigurator*>(copie.get());
  ASSERT_NE(d, nullptr);
  // The copy is changed in three ways, an entry edited in place, a list emptied and the text
  // cleared; a shared pointer or list would show up in the original.
  d->pRigConfigurator().f_RigConfiguratorElemList.get_element(0)->f_nameElemToModify = "X";
  d->pRigConfigurator().f_SailAssignationElemList.Vider();
  d->pRigConfigurator().f_texte.Clear();
  EXPECT_EQ(c.pRigConfigurator().f_RigConfiguratorElemList.get_element(0)->f_nameElemToModify, "MAST");
  EXPECT_EQ(c.pRigConfigurator().f_SailAssignationElemList.Count(), 1);
  EXPECT_EQ(c.pRigConfigurator().f_texte.Count(), 2);
  t_RigConfiguratorElemList transfert;
  // This null entry is there to be replaced: after the transfer the count is 2, not 3, so the
  // earlier contents are gone.
  transfert.AjouterElement(nullptr);
  transfert.TransfererFrom(c.pRigConfigurator().f_RigConfiguratorElemList);
  ASSERT_EQ(transfert.Count(), 2);
  EXPECT_EQ(transfert.get_element(1)->f_nameElemToModify, "JIB");
  // A null in the source list is carried over as an entry of its own, giving 3, and JIB keeps
  // index 1.
  transfert.AjouterElement(nullptr);
  t_RigConfiguratorElemList avecVide;
  avecVide.TransfererFrom(transfert);
  EXPECT_EQ(avecVide.Count(), 3);
  EXPECT_EQ(avecVide.GetIndiceByNameElem("JIB"), 1);
  auto bloc = c.pRigConfigurator().get_copy();
  auto* b = dynamic_cast<t_pRigConfigurator*>(bloc.get());
  ASSERT_NE(b, nullptr);
  attendreMemeBloc(*b, c.pRigConfigurator());
}

TEST(ConfiguratorReferences, ListsNamesInOrderAndOwnNameOncePerReference) {
  t_RigConfigurator c(blocConfig());
  TStringList refs, corresp, internes;
  c.GetRefElementDependants(refs, false, false, &corresp);
  EXPECT_EQ(refs.Lines(), (Lignes{"MAST", "JIB", "MAIN", "GEO"}));
  // The second list runs parallel to the first, repeating the configurator's name for each of the
  // four references so that a caller can pair them by index.
  EXPECT_EQ(corresp.Lines(), (Lignes{"CFG", "CFG", "CFG", "CFG"}));
  c.GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(internes.Lines(), (Lignes{"", "", "", ""}));

  c.f_aDessiner = false;
  TStringList cachees, internesCachees;
  // With the third argument true, a configurator that is not drawn reports no references at all.
  c.GetRefElementDependants(cachees, false, true, nullptr);
  c.GetRefInterneElementDependants(internesCachees, false, true);
  EXPECT_EQ(cachees.Count(), 0);
  EXPECT_EQ(internesCachees.Count(), 0);
  EXPECT_FALSE(c.CompleterListeElementCSTFile({}, {}, nullptr, nullptr, false, nullptr, true, true,
                                              nullptr, nullptr, nullptr, nullptr, false));
}

TEST(ConfiguratorReferences, RenamingByPositionFollowsTheReferenceOrder) {
  struct Cas {
    int32_t position;
    Lignes refs;
  };
  // Positions count the entries first, then two per assignation, sail name before geometry. With
  // two entries, 2 is MAIN and 3 is GEO; 4 and -1 fall outside and change nothing.
  for (const Cas& c : std::vector<Cas>{{0, {"N", "JIB", "MAIN", "GEO"}},
                                       {1, {"MAST", "N", "MAIN", "GEO"}},
                                       {2, {"MAST", "JIB", "N", "GEO"}},
                                       {3, {"MAST", "JIB", "MAIN", "N"}},
                                       {4, {"MAST", "JIB", "MAIN", "GEO"}},
                                       {-1, {"MAST", "JIB", "MAIN", "GEO"}}}) {
    t_RigConfigurator cfg(blocConfig());
    cfg.SetNomRefElementDependant(c.position, "N");
    // Renaming the internal reference at the same position must leave the names checked below
    // untouched.
    cfg.SetNomRefInterneElementDependant(c.position, "I");
    TStringList refs;
    cfg.GetRefElementDependants(refs, false, false, nullptr);
    EXPECT_EQ(refs.Lines(), c.refs) << c.position;
  }
}

// ---- Applying a configuration to a boat

using namespace testboat;

constexpr t_triangle kTriGeo{{0.2f, 0.1f, 0}, {-1, 12, 0}, {-4.5f, 0.3f, 0}, {-2, 11.5f, 0}};

// A boat with two rig elements "MAST" and "BOOM", one geometry "GEO" and the sail "MAIN"
// on its native geometry.
class ConfigurationBateau : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* nom : {"MAST", "BOOM"}) {
      auto e = std::make_unique<t_repere_cplx>();
      e->f_identificateur = nom;
      bateau_.Rig()->ajouter_element(std::move(e));
    }
    auto geo = std::make_unique<t_TriangulationTest>("TRIGE3", kTriGeo, true);
    geo->f_identificateur = "GEO";
    bateau_.Rig()->ajouter_element(std::move(geo));
    // The scene is reassigned once the rig is complete, and the boat then collects its geometries
    // from it, which gives GEO index 0. Adding GEO after that call would leave it out of the
    // collection.
    bateau_.Rig()->reassigne_scene(bateau_.Rig());
    bateau_.RetrouverTrianguFromRig();
    bateau_.AjouterVoile(EntreeTest("MAIN", -1, 0, 0, 1));
  }

  // The result is dereferenced at once, so the name must exist in the rig.
  t_element3D& element(const char* p_nom) { return *bateau_.Rig()->trouve_element(p_nom, true); }
  t_elt_listeVoiles& voile() { return *bateau_.liste_voiles().get_element(0); }

  static std::unique_ptr<t_RigConfigurator> config(
      const std::vector<std::pair<std::string, int32_t>>& p_entrees, const std::string& p_geo,
      int32_t p_mode) {
    auto b = std::make_unique<t_pRigConfigurator>();
    for (const auto& [nom, mode] : p_entrees) {
      auto e = std::make_unique<t_RigConfiguratorElem>();
      e->f_nameElemToModify = nom;
      e->f_ElemToModifyMode = mode;
      b->f_RigConfiguratorElemList.AjouterElement(std::move(e));
    }
    auto a = std::make_unique<t_SailAssignationElem>();
    // Lower case on purpose: the sail is MAIN, so every assignation also relies on the lookup
    // ignoring case.
    a->f_sailName = "main";
    a->f_geoName = p_geo;
    a->f_sailGeoAttachmentsMode = p_mode;
    a->f_sailGeoAttachmentsFixedPoint = 0;
    a->f_sailGeoAttachmentsOrientationPoint = 1;
    b->f_SailAssignationElemList.AjouterElement(std::move(a));
    return std::make_unique<t_RigConfigurator>(std::move(b));
  }

  testsupport::ScriptedDialogs dialogues_;
  t_bateau bateau_;
};

TEST_F(ConfigurationBateau, VisibilityEntriesFirstMatchOnlyAndMinusOneLeavesAlone) {
  element("BOOM").f_aDessiner = false;
  // The first two entries name the same element with opposite modes. The first one decides, so
  // MAST ends hidden; BOOM, already hidden, must stay so under -1.
  auto c = config({{"mast", 0}, {"MAST", 1}, {"BOOM", -1}}, "GEO", 0);
  EXPECT_FALSE(ConfigurationEnVigueur(bateau_, *c));
  AppliquerConfigurationBateau(bateau_, *c);
  EXPECT_FALSE(element("MAST").f_aDessiner);
  EXPECT_FALSE(element("BOOM").f_aDessiner);
  // An entry may name a sail as well as a rig element: main hides the sail's own skeleton.
  auto montrer = config({{"BOOM", 1}, {"main", 0}}, "GEO", 0);
  AppliquerConfigurationBateau(bateau_, *montrer);
  EXPECT_TRUE(element("BOOM").f_aDessiner);
  EXPECT_FALSE(voile().VoileSk->f_aDessiner);
}

TEST_F(ConfigurationBateau, AssignationPutsTheSailOnTheGeometryAndReadjustsIt) {
  auto c = config({{"MAST", 0}}, "geo", 0);
  AppliquerConfigurationBateau(bateau_, *c);
  EXPECT_EQ(voile().indiceTriBateau, 0);
  EXPECT_TRUE(TrianglesProches(voile().VoileSk->skeleton()->GetTriangle(), kTriGeo, 1e-5f));
  EXPECT_TRUE(ConfigurationEnVigueur(bateau_, *c));
  // Nothing changed: no second re-adjustment.
  const t_triangle autre{{0, 0, 0}, {-1, 9, 0}, {-3, 0, 0}, {-1, 9, 0}};
  // A triangle unlike GEO's is set by hand. The sail is already on index 0, so applying again must
  // leave it as it is, hence the zero tolerance; a repeated adjustment would bring back GEO's
  // corners.
  voile().VoileSk->skeleton()->SetTriangle(autre);
  AppliquerConfigurationBateau(bateau_, *c);
  EXPECT_TRUE(TrianglesProches(voile().VoileSk->skeleton()->GetTriangle(), autre, 0));
  // One element that disagrees with its entry is enough for the configuration to stop being in
  // force.
  element("MAST").f_aDessiner = true;
  EXPECT_FALSE(ConfigurationEnVigueur(bateau_, *c));
}

TEST_F(ConfigurationBateau, UnknownGeometryGivesMinusOne) {
  // Starting from 0 makes sure the -1 comes from the failed lookup and not from the sail's initial
  // state.
  voile().indiceTriBateau = 0;
  AppliquerConfigurationBateau(bateau_, *config({}, "NONE", 0));
  EXPECT_EQ(voile().indiceTriBateau, -1);
}

TEST_F(ConfigurationBateau, ModeIsAppliedOnlyWhenTheSailOffersIt) {
  // Two modes means 0 and 1 are valid, so 2 is refused and the sail keeps mode 0, as it does for
  // -1.
  EXPECT_EQ(NbModesAttachementVoile(*voile().VoileSk), 2);
  AppliquerConfigurationBateau(bateau_, *config({}, "GEO", 2));
  EXPECT_EQ(voile().AttachmentsMode, 0);
  AppliquerConfigurationBateau(bateau_, *config({}, "GEO", -1));
  EXPECT_EQ(voile().AttachmentsMode, 0);
  // One waiting triangle adds one mode, making three, and the same request for mode 2 is now
  // accepted.
  voile().VoileSk->f_trianglesRisAttente.push_back(kTriGeo);
  EXPECT_EQ(NbModesAttachementVoile(*voile().VoileSk), 3);
  AppliquerConfigurationBateau(bateau_, *config({}, "GEO", 2));
  EXPECT_EQ(voile().AttachmentsMode, 2);
}

}  // namespace rig_configurateur_test
