// FSI batch results: the stream record, DES text and its paths, the variable list with its
// log tree, and the project settings.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "des_compiler/ke_compiDes.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "structure/fsi_batch.h"
#include "structure/fsi_tools.h"
#include "structure/mesh_result_tecplot.h"

namespace fsi_batch_test {

// Writing and reading in these tests share this version text, so both sides of a round trip agree
// on it.
const t_chaine8 kVersionBatch("12092025");

// The factory is shared by the whole process, and gtest can run tests alone or in another order.
// Each test that builds elements through it therefore calls this first, and call_once keeps the
// registration from being repeated.
void EnregistrerGenresBatch() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterStructureResultClasses(TheElementFactory());
  });
}

// The element takes ownership of the parameter block, which is later reached through
// pFSIBatchResultsSet(). The folder is spelled in capitals, unlike the paths given by the tests,
// so chemin and BatchFilename cannot be mistaken for each other.
std::unique_ptr<t_FSIBatchResultsSet> EnsembleBatch(const std::string& p_fichier) {
  auto p = std::make_unique<t_pFSIBatchResultsSet>();
  p->nom = "Batch 1";
  p->BatchFilename = p_fichier;
  p->chemin = "C:\\RUNS";
  return std::make_unique<t_FSIBatchResultsSet>(std::move(p));
}

std::unique_ptr<t_liste_reels> ReelsBatch(std::initializer_list<float> v) {
  auto l = std::make_unique<t_liste_reels>();
  for (float x : v) l->Ajouter(x);
  return l;
}

// The second list holds twice the value of the first, so 0.5 gives {0.5} and {1}; a copy that
// swapped the two lists would be noticed.
std::unique_ptr<t_logBatchElem> LogBatch(int32_t p_id, float p_v) {
  auto e = std::make_unique<t_logBatchElem>();
  e->f_idCalc = p_id;
  e->f_listeEvoValueVars->Ajouter(p_v);
  e->f_listeValueVars->Ajouter(2 * p_v);
  return e;
}

// Two variables, logged values and a log three levels deep.
std::unique_ptr<t_FSIVariableList> ListeVariables() {
  // Nearly every field gets a value of its own, so that a field missed by a copy shows up as a
  // difference. The two variables differ in name and mode, which also reveals a change of order.
  auto l = std::make_unique<t_FSIVariableList>();
  l->f_identifiantResultatsBatch = "BATCH-7";
  for (int32_t i = 0; i < 2; ++i) {
    auto v = std::make_unique<t_FSIVariable>();
    v->f_NomVariable = "Var" + std::to_string(i);
    v->f_modeValeur = i + 1;
    v->f_UseFlyingShapeTarget = true;
    v->f_FlyingShapeTarget_TargetSail = "MAIN";
    v->f_FlyingShapeTarget_TargetValue = 2;
    v->f_uniteValeur = "deg";
    v->f_EvoMin = -1;
    v->f_EvoMax = 1;
    v->f_EvoStep = 0.25f;
    v->f_PredifinedValues->Ajouter(0.5f);
    v->f_formula = "x*2";
    v->f_EvoValue = 0.75f;
    v->f_value = 3;
    v->f_FlyingShapeValue = 4;
    v->f_BrentFlyingShapeValA = 5;
    v->f_BrentMethodUsed = "bisection";
    l->ajouter(std::move(v));
  }
  l->f_logBatchValues->ajouter(ReelsBatch({1, 2, 3}));
  // The log tree is built from the leaf upwards, because moving an entry into its parent's list
  // leaves the local pointer empty: entry 2 must receive entry 3 before it goes under entry 1.
  auto racine = LogBatch(1, 0.5f);
  auto milieu = LogBatch(2, 1.5f);
  milieu->f_listeStepsForShapeTargetReaching->ajouter(LogBatch(3, 2.5f));
  racine->f_listeStepsForShapeTargetReaching->ajouter(std::move(milieu));
  l->f_listeLogBatchElem->ajouter(std::move(racine));
  return l;
}

// Walks both trees together and requires equal values held in separate objects, so a copy that
// shares entries with its source fails. The recursion ends at empty lists.
void ExpectLogsEgaux(const t_listeLogBatchElem& a, const t_listeLogBatchElem& b) {
  // A count mismatch returns from this call only, before GET_valeur can be asked for an index that
  // the shorter list does not have; the calling test continues.
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    const t_logBatchElem &x = *a.GET_valeur(i), &y = *b.GET_valeur(i);
    EXPECT_NE(&x, &y);
    EXPECT_EQ(x.f_idCalc, y.f_idCalc);
    EXPECT_EQ(x.f_listeEvoValueVars->Items(), y.f_listeEvoValueVars->Items());
    EXPECT_EQ(x.f_listeValueVars->Items(), y.f_listeValueVars->Items());
    ExpectLogsEgaux(*x.f_listeStepsForShapeTargetReaching, *y.f_listeStepsForShapeTargetReaching);
  }
}

}  // namespace fsi_batch_test

using namespace fsi_batch_test;

// ---- Stream record and element

TEST(FSIBatch, StreamRoundTripKeepsTextsAndDropsTheVariableList) {
  // The stream carries only the texts. The variable list and the selected index are set beforehand
  // to prove that they do not come back: the list reads as null and the index as -1.
  EnregistrerGenresBatch();
  auto e = EnsembleBatch("C:\\runs\\batch.fsb");
  e->pFSIBatchResultsSet()->FSIVariableList = ListeVariables();
  e->f_indexVarSelected = 1;
  EXPECT_FALSE(e->f_locked);
  EXPECT_EQ(FSIBATCH, e->GetGenreElt());
  EXPECT_EQ("FSIBATCH", e->f_genre);
  EXPECT_EQ("Batch 1", e->GetIdentificateur());
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    e->WriteElt3dToStream(&s, kVersionBatch, w, t_SetOfGenreElt(), nullptr, false);
    s.SetPosition(0);
    const auto lu = TheElementFactory().CreateNewElement(FSIBATCH, &s, kVersionBatch, w);
    // The reader must stop exactly where the writer did, otherwise whatever follows in a larger
    // stream would be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    const auto* b = dynamic_cast<const t_FSIBatchResultsSet*>(lu.get());
    ASSERT_TRUE(b);
    EXPECT_EQ("C:\\runs\\batch.fsb", b->pFSIBatchResultsSet()->BatchFilename);
    EXPECT_EQ("C:\\RUNS", b->pFSIBatchResultsSet()->chemin);
    EXPECT_EQ(nullptr, b->pFSIBatchResultsSet()->FSIVariableList);
    EXPECT_EQ(-1, b->indexVarSelected());
  }
  // The record: the base block, then the two texts.
  TMemoryStream s, base;
  e->pFSIBatchResultsSet()->WriteToStream(s, kVersionBatch, rtSingle);
  // The qualified call bypasses the override and writes the base block alone, so its size can be
  // subtracted without being fixed in this test.
  e->pFSIBatchResultsSet()->t_pElt::WriteToStream(base, kVersionBatch, rtSingle);
  // Each text takes an 8-byte length and then its characters: 17 for the file name and 7 for the
  // folder, 40 bytes on top of the base block.
  EXPECT_EQ(base.Size() + 8 + 17 + 8 + 7, s.Size());
  // Truncated records raise the read error.
  const auto o = s.Bytes();
  // Every cut from 0 bytes to one short of the full record is tried; the complete record is left
  // out because it reads without an error.
  for (size_t n = 0; n < o.size(); ++n) {
    TMemoryStream c;
    c.Write(o.data(), int64_t(n));
    c.SetPosition(0);
    EXPECT_THROW(t_pFSIBatchResultsSet(c, kVersionBatch, rtSingle), EReadError) << n;
  }
  // Unlike the stream, an in-memory copy keeps both the variable list and the selection.
  const auto copie = e->get_copy();
  const auto& c = static_cast<const t_FSIBatchResultsSet&>(*copie);
  EXPECT_EQ(1, c.indexVarSelected());
  ASSERT_NE(nullptr, c.pFSIBatchResultsSet()->FSIVariableList);
  EXPECT_EQ(2, c.pFSIBatchResultsSet()->FSIVariableList->Count());
}

TEST(FSIBatch, DesLines) {
  auto e = EnsembleBatch("/data/runs/batch.fsb");
  TStringList l;
  e->Ecrire_DebutDansStringList(l, false);
  e->Ecrire_ContenuDansStringList(l, "/data/runs", nullptr, false, false);
  TStringList base;
  // The inherited lines are taken from the base class itself, so only the opening line and the two
  // closing lines are fixed here. The folder is empty because the destination is already the
  // file's own folder.
  e->t_repere_cplx::Ecrire_ContenuDansStringList(base, "/data/runs", nullptr, false, false);
  std::vector<std::string> attendu{"{FSIBATCH"};
  attendu.insert(attendu.end(), base.Lines().begin(), base.Lines().end());
  attendu.push_back("chemin=");
  attendu.push_back("description=(batch.fsb)");
  EXPECT_EQ(attendu, l.Lines());
  TStringList tout;
  e->Ecrire_DansStringList(tout, "/data/runs/", nullptr, false, true);
  EXPECT_EQ("{FSIBATCH", tout.Lines().front());
}

// The folder comparison ignores letter case, the direction of slashes and a trailing separator, so
// "c:/RUNS" matches "C:\runs\". When the folders differ, the folder is written with its trailing
// separator. A file name without any folder gives a lone backslash.
TEST(FSIBatch, DesFolderWrittenUnlessItIsTheDestination) {
  struct CasDossier {
    const char* fichier;
    const char* destination;
    const char* ligne;
  };
  const CasDossier cas[] = {
      {"C:\\runs\\b.fsb", "c:/RUNS", "chemin="},
      {"C:\\runs\\b.fsb", "C:\\runs\\", "chemin="},
      {"C:\\runs\\b.fsb", "C:\\other", "chemin=C:\\runs\\"},
      {"/data/runs/b.fsb", "/data", "chemin=/data/runs/"},
      {"b.fsb", "C:\\runs", "chemin=\\"},
  };
  for (const CasDossier& c : cas) {
    SCOPED_TRACE(c.fichier + std::string(" ") + c.destination);
    auto e = EnsembleBatch(c.fichier);
    TStringList l;
    e->Ecrire_ContenuDansStringList(l, c.destination, nullptr, false, false);
    // The checks count back from the end, since the number of inherited lines before them is not
    // fixed; this guards the index Count() - 2.
    ASSERT_GE(l.Count(), 2);
    EXPECT_EQ(c.ligne, l.Strings(l.Count() - 2));
    EXPECT_EQ("description=(b.fsb)", l.Strings(l.Count() - 1));
  }
}

// A backslash is inserted only when the folder lacks a final separator, and none is put in front
// of the name when the folder is empty. Only the text between the parentheses counts, and empty
// parentheses leave the folder alone.
TEST(FSIBatch, DesDescriptionJoinsTheFolderAndTheName) {
  struct CasJoint {
    const char* chemin;
    const char* ligne;
    const char* attendu;
  };
  const CasJoint cas[] = {
      {"C:\\runs", "description=(b.fsb)", "C:\\runs\\b.fsb"},
      {"C:\\runs\\", "description=(b.fsb)", "C:\\runs\\b.fsb"},
      {"/data/runs/", "description=(b.fsb)", "/data/runs/b.fsb"},
      {"C:\\runs", "description=()", "C:\\runs"},
      {"", "description=(b.fsb)", "b.fsb"},
      {"C:\\runs", "description=junk(b.fsb) tail", "C:\\runs\\b.fsb"},
  };
  for (const CasJoint& c : cas) {
    SCOPED_TRACE(c.ligne + std::string(" ") + c.chemin);
    t_pFSIBatchResultsSet p;
    p.chemin = c.chemin;
    std::string ligne = c.ligne;
    p.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(c.attendu, p.BatchFilename);
  }
}

TEST(FSIBatch, DesReaderTablesBuildTheSetFromItsLines) {
  EnregistrerGenresBatch();
  // The steps the DES reader takes for a FSIBATCH block: a new block, "chemin=" through
  // the path field (empty: the DES file's folder), the description line, the build.
  ElementFactory& u = TheElementFactory();
  std::unique_ptr<t_pElt> bloc = u.CreateParamBlock(FSIBATCH);
  ASSERT_TRUE(bloc);
  // The pointer leads into the block itself, so writing through it sets the block's folder. It
  // must be used before the block is moved into BuildFromParams.
  std::string* chemin = u.PathField(FSIBATCH, *bloc);
  ASSERT_NE(nullptr, chemin);
  *chemin = "/data/runs";
  std::string ligne = "description=(batch.fsb)";
  bool suite = false;
  EXPECT_TRUE(bloc->LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite));
  const auto e = u.BuildFromParams(FSIBATCH, std::move(bloc));
  const auto* b = dynamic_cast<const t_FSIBatchResultsSet*>(e.get());
  ASSERT_TRUE(b);
  // The inserted separator is a backslash even after a folder written with forward slashes, which
  // gives this mixed path.
  EXPECT_EQ("/data/runs\\batch.fsb", b->pFSIBatchResultsSet()->BatchFilename);
  EXPECT_EQ(-1, b->indexVarSelected());
}

// A batch saved next to the DES file is written with an empty folder, so on reading it takes the
// folder of the DES file, here "/data/runs" without a final slash, and the join adds a backslash.
TEST(FSIBatch, DesTextReadsBackNextToTheDesFile) {
  EnregistrerGenresBatch();
  auto e = EnsembleBatch("/data/runs/batch.fsb");
  TStringList l;
  e->Ecrire_DansStringList(l, "/data/runs/", nullptr, false, true);
  t_repere_cplx racine;
  compiler_lignes_DES(l, "/data/runs/rig.des", &racine, nullptr);
  ASSERT_EQ(1, racine.NbEnfants());
  const auto* b = dynamic_cast<const t_FSIBatchResultsSet*>(racine.Enfant(0));
  ASSERT_TRUE(b);
  EXPECT_EQ("/data/runs", b->pFSIBatchResultsSet()->chemin);
  EXPECT_EQ("/data/runs\\batch.fsb", b->pFSIBatchResultsSet()->BatchFilename);

  // Elsewhere, the folder is kept as the reader hands it over (upper case).
  auto ailleurs = EnsembleBatch("/data/runs/batch.fsb");
  TStringList m;
  ailleurs->Ecrire_DansStringList(m, "/home/u/", nullptr, false, true);
  t_repere_cplx r2;
  compiler_lignes_DES(m, "/home/u/rig.des", &r2, nullptr);
  ASSERT_EQ(1, r2.NbEnfants());
  // Only the folder line is put in capitals; the name in the description keeps its case. The
  // folder was written with its final slash, so no separator is added.
  EXPECT_EQ("/DATA/RUNS/batch.fsb",
            static_cast<const t_FSIBatchResultsSet*>(r2.Enfant(0))->pFSIBatchResultsSet()->BatchFilename);
}

// ---- Variable lists and the log

TEST(FSIVariables, CopyIsEqualAndSeparate) {
  t_pFSIBatchResultsSet source;
  source.FSIVariableList = ListeVariables();
  t_pFSIBatchResultsSet cible;
  cible.copie(source);
  const t_FSIVariableList &a = *source.FSIVariableList, &b = *cible.FSIVariableList;
  EXPECT_NE(&a, &b);
  EXPECT_EQ("BATCH-7", b.identifiantResultatsBatch());
  ASSERT_EQ(2, b.Count());
  for (int32_t i = 0; i < 2; ++i) {
    const t_FSIVariable &x = *a.get_Variable(i), &y = *b.get_Variable(i);
    EXPECT_NE(&x, &y);
    EXPECT_EQ(x.f_NomVariable, y.f_NomVariable);
    EXPECT_EQ(x.f_modeValeur, y.f_modeValeur);
    EXPECT_EQ(x.f_FlyingShapeTarget_TargetSail, y.f_FlyingShapeTarget_TargetSail);
    EXPECT_EQ(x.f_PredifinedValues->Items(), y.f_PredifinedValues->Items());
    EXPECT_EQ(x.f_formula, y.f_formula);
    EXPECT_EQ(x.f_value, y.f_value);
  }
  ASSERT_EQ(1, b.logBatchValues().Count());
  EXPECT_EQ(a.logBatchValues().get_liste_reels(0)->Items(), b.logBatchValues().get_liste_reels(0)->Items());
  ExpectLogsEgaux(a.listeLogBatchElem(), b.listeLogBatchElem());
  // Follows the first branch down to the third level, where ListeVariables placed id 3.
  EXPECT_EQ(3, b.listeLogBatchElem().GET_valeur(0)->f_listeStepsForShapeTargetReaching->GET_valeur(0)
                   ->f_listeStepsForShapeTargetReaching->GET_valeur(0)->f_idCalc);
  // Changing the copy leaves the source.
  b.get_Variable(0)->f_PredifinedValues->Ajouter(9);
  // The source still has its single value of 0.5 after the copy has grown to two.
  EXPECT_EQ(1, a.get_Variable(0)->f_PredifinedValues->Count());

  // A source without a list frees the target's.
  t_pFSIBatchResultsSet sans;
  // The target already holds a list here, so this also covers replacing an existing list with
  // none.
  cible.copie(sans);
  EXPECT_EQ(nullptr, cible.FSIVariableList);
}

// The transfer brings over the name, the value, the predefined values and the target value, but
// keeps the receiver's measured shape value, previous value and Brent state. The source holds
// different values, 99 and 42, so an unwanted overwrite would show.
TEST(FSIVariables, TransferLeavesTheSearchStateAndBrentDistances) {
  t_FSIVariable source;
  source.f_NomVariable = "Twist";
  source.f_value = 7;
  source.f_FlyingShapeValue = 99;
  source.f_BrentFlyingShapeValA = 42;
  source.f_BrentMethodUsed = "secant";
  source.f_PredifinedValues->Ajouter(1);
  t_FSIVariable cible;
  cible.f_FlyingShapeValue = 4;
  cible.f_previousValue = 6;
  cible.f_BrentFlyingShapeValA = 5;
  cible.f_FlyingShapeTarget_TargetValue = 1;
  cible.TransfererFrom(source);
  EXPECT_EQ("Twist", cible.NomVariable());
  EXPECT_EQ(7, cible.Value());
  EXPECT_EQ(1, cible.PredifinedValues().Count());
  EXPECT_EQ(4, cible.f_FlyingShapeValue);
  EXPECT_EQ(6, cible.f_previousValue);
  EXPECT_EQ(5, cible.f_BrentFlyingShapeValA);
  EXPECT_EQ("", cible.f_BrentMethodUsed);
  // The target value came from the source (0).
  cible.f_FlyingShapeTarget_TargetValue = 2;
  // The Brent functions return distances to the target, which is now 2: point A gives 5 - 2 = 3,
  // the current shape value 4 - 2 = 2, and point B, left at zero, 0 - 2 = -2.
  EXPECT_EQ(3, cible.Brent_FA());
  EXPECT_EQ(2, cible.Brent_FS());
  EXPECT_EQ(-2, cible.Brent_FB());

  t_FSIVariable neuve;
  // The f suffix matters: the float nearest to 0.05 differs from the double, so an exact
  // comparison with 0.05 would fail.
  EXPECT_EQ(0.05f, neuve.f_FlyingShapeTarget_EvoStepIni);
  // The limits start inverted, with the minimum far above the maximum, so an untouched variable
  // does not describe a usable range.
  EXPECT_EQ(1e10f, neuve.f_FlyingShapeTarget_EvoSecuMin);
  EXPECT_EQ(-1e10f, neuve.f_FlyingShapeTarget_EvoSecuMax);
  EXPECT_EQ(0.1f, neuve.f_FlyingShapeTarget_TargetAccuracy);
  EXPECT_EQ(-1e10f, neuve.f_value);
}

// Bad indexes are tolerated in this list: get_Variable returns null and supprimer does nothing.
// Removing the first variable moves "Var1" down to index 0, and vider empties both logs together
// with the variables.
TEST(FSIVariables, ListIgnoresBadIndexesAndEmptiesItsLogs) {
  auto l = ListeVariables();
  EXPECT_EQ(nullptr, l->get_Variable(-1));
  EXPECT_EQ(nullptr, l->get_Variable(2));
  l->supprimer(5);
  l->supprimer(-1);
  EXPECT_EQ(2, l->Count());
  l->supprimer(0);
  ASSERT_EQ(1, l->Count());
  EXPECT_EQ("Var1", l->get_Variable(0)->f_NomVariable);
  l->vider();
  EXPECT_EQ(0, l->Count());
  EXPECT_EQ(0, l->logBatchValues().Count());
  EXPECT_EQ(0, l->listeLogBatchElem().Count());
}

// Setting an index equal to the count appends, while setting an existing one replaces the entry.
// Other bad indexes raise EListError here, unlike in the variable list.
TEST(FSIVariables, LogListSetGetAndRemove) {
  t_listeLogBatchElem l;
  l.SET_valeur(0, LogBatch(1, 1));
  l.SET_valeur(1, LogBatch(2, 2));
  ASSERT_EQ(2, l.Count());
  l.SET_valeur(0, LogBatch(10, 3));
  ASSERT_EQ(2, l.Count());
  EXPECT_EQ(10, l.GET_valeur(0)->f_idCalc);
  // ajouter returns the index of the new entry, which is 2 after the two already present.
  EXPECT_EQ(2, l.ajouter(LogBatch(4, 4)));
  EXPECT_THROW(l.GET_valeur(3), EListError);
  EXPECT_THROW(l.GET_valeur(-1), EListError);
  EXPECT_THROW(l.supprime(3), EListError);
  EXPECT_THROW(l.SET_valeur(-1, LogBatch(5, 5)), EListError);
  // Later entries move down, so the entry with id 4 goes from index 2 to index 1.
  l.supprime(1);
  ASSERT_EQ(2, l.Count());
  EXPECT_EQ(4, l.GET_valeur(1)->f_idCalc);
  t_listeLogBatchElem copie(l);
  ExpectLogsEgaux(l, copie);
  t_listeLogBatchElem autre;
  autre.ajouter(LogBatch(99, 0));
  // The entry with id 99 must disappear: the transfer replaces the content and does not append to
  // it. The source keeps its own entries, since it is compared afterwards.
  autre.transfererFrom(l);
  ExpectLogsEgaux(l, autre);
}

// The lists are read through their pointers straight after construction, so the constructor itself
// must have created them empty.
TEST(FSIProjectSettings, StartsEmptyAndOwnsItsLists) {
  t_FSIProjectSettings r;
  EXPECT_EQ(0, r.f_SailID->Count());
  EXPECT_EQ(0, r.f_SailEdgeCnxMargins->Count());
  EXPECT_EQ(0, r.f_listeWingAndVizad_CpMinMax->Count());
  EXPECT_EQ(0, r.f_WingMode->Count());
  EXPECT_EQ("", r.f_windDir);
  EXPECT_FALSE(r.f_UseQuadElems);
  EXPECT_EQ(0, r.f_MaxLSNStiffness);
}
