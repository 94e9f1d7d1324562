// EF, Sinvel and Qel result sets: records at each width and on both sides of the EF date,
// deep copies, the hidden-mesh rule in DES text, and damaged records.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/maillage_rig.h"
#include "structure/fsi_results_sets.h"
#include "structure/mesh_result_common.h"
#include "structure/mesh_result_fixture.h"
#include "structure/mesh_result_tecplot.h"
#include "structural_model/cst_liste_objet.h"
#include "structure/qel_inputs.h"

namespace fsi_results_sets_test {

using namespace mesh_result_fixture;

// Under the first stamp an EF record has no f_VectorScale; under the second it has. Tests that are
// not about this difference use the second, so the field takes part in them.
const t_chaine8 kAvantVectorScale("25092025");
const t_chaine8 kApresVectorScale("26092025");

std::vector<int32_t> EntiersEnsemble(std::initializer_list<int32_t> v) { return v; }

// Fills the EF block with values that differ from one another and mostly from the defaults, so
// that a field skipped or read out of order changes the result. Several tests count on particular
// values, such as three info lines and two membrane entries.
std::unique_ptr<t_pEFResultsSet> BlocEF() {
  auto p = std::make_unique<t_pEFResultsSet>();
  p->nom = "EF result";
  p->teinte = {1, 2, 3};
  p->f_AutoUpdate = true;
  p->f_CurrentConfig = 3;
  p->f_ShowRig = true;
  p->f_ShowCarLoadArrows = true;
  p->f_ShowSpring3DLoadArrows = true;
  // Negative on purpose for the checks: the sign has to survive the stream.
  p->f_LoadArrowsScale = -4;
  p->f_LoadArrowsFilterMax = 1234.5f;
  p->f_ShowWake = true;
  p->f_ShowWindSensors = true;
  p->f_WindSensorsArrowsScale = 7;
  p->f_ListeFuseauYarnDisplayed->ajouter(2);
  p->f_ListeMembraneDisplayed->ajouter(5);
  p->f_ListeMembraneDisplayed->ajouter(-1);
  p->f_ShowPoints = true;
  // Must differ from 1, the value a record without this field reads back with, or the date test
  // could not tell the two layouts apart.
  p->f_VectorScale = 2.5f;
  p->f_FilenameFSIResults = "C:\\fsi\\r.fsi";
  p->f_FilenameNodesYML = "nodes.yml";
  p->f_RootFilenameConv = "conv";
  p->f_RootFilenameSolverYMLPhase1 = "p1";
  p->f_RootFilenameSolverYMLPhase2 = "p2";
  // The empty line in the middle has to remain an entry of its own, and the last line holds a
  // non-ASCII character whose bytes must come back unchanged.
  p->f_fsiResultsInfo->Lines() = {"CL 1.2", "", "éte"};
  p->f_FilenameResultYML = "res.yml";
  p->f_FilenameFixedPoints = "fp";
  p->f_FilenameFixedPointsInfo = "fpi";
  p->f_FilenameBeamsData = "bd";
  p->f_FilenameBeamsInfo = "bi";
  p->f_FilenameModelYML = "model.yml";
  p->f_IsDockTuneResult = true;
  p->f_EFListeStructureMembraneElems->Lines() = {"M1", "M2"};
  p->f_EFNumericalResults->TransfererFrom(*ResultatsComplets());
  RemplirEntreesFSI(*p->f_EFInputs);
  p->f_EFOptimizeMemory = true;
  // 15000.5 and -250.25 are exact in single precision, so writing at another width and reading
  // back can give the same floats.
  p->f_targetHM = 15000.5f;
  p->f_targetFx = -250.25f;
  return p;
}

// Several fields, such as f_FilenameBeamsData and f_FilenameFixedPoints, are left at their
// defaults here, so this record also covers values that were not set.
std::unique_ptr<t_pSinvelResultsSet> BlocSinvel() {
  auto p = std::make_unique<t_pSinvelResultsSet>();
  p->nom = "Sinvel result";
  p->f_AutoUpdate = true;
  p->f_CurrentConfig = -2;
  p->f_ShowShapeStripes = true;
  p->f_LoadArrowsScale = 3;
  p->f_LoadArrowsFilterMax = 0.5f;
  p->f_ShowAeroForceArrow = true;
  p->f_ListeFuseauYarnDisplayed->ajouter(9);
  p->f_FilenameFSIResultsOrDtInfo = "dt.info";
  p->f_FilenamePointDat = "point.dat";
  p->f_RootFilenameConv = "conv";
  p->f_RootFilenameSIMPhase1 = "sim1";
  p->f_RootFilenameSIMPhase2 = "sim2";
  p->f_FilenameSondeGite = "gite";
  p->f_fsiResultsInfo->Lines() = {"line"};
  p->f_FilenameResultXML = "res.xml";
  p->f_FilenameCST = "model.cst";
  p->f_IsDockTuneResult = true;
  p->f_SinvelNumericalResults->TransfererFrom(*ResultatsComplets());
  RemplirEntreesFSI(*p->f_SinvelInputs);
  p->f_targetHM = 1;
  p->f_targetFx = 2;
  return p;
}

// The colour test depends on this block's layout: adding a second yarn entry or setting f_ShowMain
// would move or change the bytes it looks at.
std::unique_ptr<t_pQelResultsSet> BlocQel() {
  auto p = std::make_unique<t_pQelResultsSet>();
  p->nom = "Qel result";
  p->f_AutoUpdate = true;
  p->f_CurrentConfig = 1;
  p->f_ShowCableLoadArrows = true;
  p->f_LoadArrowsScale = 2;
  p->f_LoadArrowsFilterMax = -1;
  p->f_ShowWindSensors = true;
  p->f_WindSensorsArrowsScale = 4;
  // One value only: the offset computed in the colour test counts this list as 8 bytes.
  p->f_ListeFuseauYarnDisplayed->ajouter(1);
  p->f_DisplayDeformedMesh = true;
  p->f_ShowBoat = true;
  // Three different channel values, so a swapped order shows.
  p->f_CouleurRig = {200, 100, 50};
  p->f_ShowMainBis = true;
  p->f_ShowVizadAndCables = true;
  p->f_ShowDebugInfo = true;
  p->f_FilenameQelResults = "qel.res";
  p->f_FilenameQelResultsFolder = "C:\\qel\\";
  p->f_fsiResultsInfo->Lines() = {"a", "b"};
  p->f_filenameCalculate = "calc.txt";
  p->f_filenameProperties = "props.txt";
  p->f_QelNumericalResults->TransfererFrom(*ResultatsComplets());
  p->f_QelInputs->f_Qel_SailingConditions.TWS = 14;
  p->f_QelInputs->f_Qel_SailingConditions.Reference_Point = {1, 2, 3};
  p->f_QelInputs->f_UseRMDataFile = true;
  p->f_QelInputs->f_BoatLengthFeet = 40;
  // This flag ends the record, and the colour test reads it from the last byte.
  p->f_isResultQelV2 = true;
  // This list and the section count below are not streamed. They are set so that the round trip
  // can show them coming back empty and the copy test can show them being carried over.
  p->f_listeIdentVoiles->Lines() = {"MAIN"};
  p->f_mastNbSectionsFromCalculateFile = 12;
  return p;
}

// Takes a block of any of the three kinds. Writing under the same stamp and width is what makes
// two results comparable.
template <class P>
std::vector<uint8_t> OctetsEnsemble(const P& p, const t_chaine8& v, t_ReelTypeEnum w) {
  TMemoryStream s;
  p.WriteToStream(s, v, w);
  return s.Bytes();
}

// Reads through the block's stream constructor, under the stamp and width the bytes were written
// with; a mismatch would shift the fields that follow.
template <class P>
std::unique_ptr<P> RelireEnsemble(const std::vector<uint8_t>& o, const t_chaine8& v, t_ReelTypeEnum w) {
  TMemoryStream s;
  s.Write(o.data(), int64_t(o.size()));
  s.SetPosition(0);
  auto p = std::make_unique<P>(s, v, w);
  // Each caller thus also checks that the reader stops exactly where the writer did. It is an
  // EXPECT because this function returns a value.
  EXPECT_EQ(s.Position(), s.Size());
  return p;
}

// Scene classes are registered beside the result classes because the sets contain a t_Mesh child,
// which has to be created on reading as well.
ElementFactory& UsineEnsembles() {
  static ElementFactory usine = [] {
    ElementFactory u;
    RegisterSceneElementClasses(u);
    RegisterStructureResultClasses(u);
    return u;
  }();
  return usine;
}

// A single triangle with node and facet counts that agree with its arrays. Visibility is left at
// its default, and the factory test expects the child to be saved.
std::unique_ptr<t_Mesh> EnfantMaillage(const std::string& p_nom) {
  auto b = std::make_unique<t_pMesh>();
  b->nom = p_nom;
  b->f_pNoeuds = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  b->f_pFacettes.f_Matrice = {{0, 1, 2}};
  b->f_NbNoeuds = 3;
  b->f_nbFacettes = 1;
  b->f_initok = true;
  return std::make_unique<t_Mesh>(std::move(b));
}

}  // namespace fsi_results_sets_test

using namespace fsi_results_sets_test;

// Each block is written, read and written again, and the two byte strings must match. That alone
// would not reveal a field that both reader and writer leave out, so chosen fields are also
// compared by value.
TEST(FSIResultsSets, RecordsRoundTripAtEachWidth) {
  const auto ef = BlocEF();
  const auto sinvel = BlocSinvel();
  const auto qel = BlocQel();
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(w));
    const auto oEF = OctetsEnsemble(*ef, kApresVectorScale, w);
    const auto luEF = RelireEnsemble<t_pEFResultsSet>(oEF, kApresVectorScale, w);
    EXPECT_EQ(oEF, OctetsEnsemble(*luEF, kApresVectorScale, w));
    EXPECT_EQ(2.5f, luEF->f_VectorScale);
    ExpectResultatsEgaux(*ef->f_EFNumericalResults, *luEF->f_EFNumericalResults);
    // The object list is not part of the record, so the new block must hold an empty one.
    EXPECT_EQ(0, luEF->f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM->NbEnfants());

    const auto oS = OctetsEnsemble(*sinvel, kApresVectorScale, w);
    const auto luS = RelireEnsemble<t_pSinvelResultsSet>(oS, kApresVectorScale, w);
    EXPECT_EQ(oS, OctetsEnsemble(*luS, kApresVectorScale, w));
    EXPECT_EQ("gite", luS->f_FilenameSondeGite);

    const auto oQ = OctetsEnsemble(*qel, kApresVectorScale, w);
    const auto luQ = RelireEnsemble<t_pQelResultsSet>(oQ, kApresVectorScale, w);
    EXPECT_EQ(oQ, OctetsEnsemble(*luQ, kApresVectorScale, w));
    EXPECT_EQ(14, luQ->f_QelInputs->f_Qel_SailingConditions.TWS);
    // Unstreamed lists come back empty.
    EXPECT_EQ(0, luQ->f_listeIdentVoiles->Count());
    EXPECT_EQ(0, luQ->f_mastNbSectionsFromCalculateFile);
  }
}

// Writes the same block under both stamps, so the only difference between the two records is the
// one the stamp causes.
TEST(FSIResultsSets, EFVectorScaleOnlyAfterItsDate) {
  const auto ef = BlocEF();
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    const auto avant = OctetsEnsemble(*ef, kAvantVectorScale, w);
    const auto apres = OctetsEnsemble(*ef, kApresVectorScale, w);
    // The longer record has exactly one more real at the current width, which shows that nothing
    // else depends on these two stamps in size.
    EXPECT_EQ(apres.size(), avant.size() + ReelSize(w));
    // With the field absent, the reader has to supply 1 and not the 2.5 of the source block.
    EXPECT_EQ(1, RelireEnsemble<t_pEFResultsSet>(avant, kAvantVectorScale, w)->f_VectorScale);
    EXPECT_EQ(2.5f, RelireEnsemble<t_pEFResultsSet>(apres, kApresVectorScale, w)->f_VectorScale);
  }
}

// Fixes positions in the record and not only a round trip, which would still pass if reader and
// writer moved a field together.
TEST(FSIResultsSets, QelRigColourIsThreeBytesAndV2FlagLast) {
  auto p = BlocQel();
  const auto o = OctetsEnsemble(*p, kApresVectorScale, rtSingle);
  EXPECT_EQ(1, o.back());
  p->f_isResultQelV2 = false;
  EXPECT_EQ(0, OctetsEnsemble(*p, kApresVectorScale, rtSingle).back());
  // Base block, then: AutoUpdate (1), CurrentConfig (4), four flags (4), LoadArrowsScale
  // (4), LoadArrowsFilterMax (4), two flags (2), WindSensorsArrowsScale (4), one-value
  // integer list (8), three flags (3), then red, green, blue.
  TMemoryStream base;
  // The qualified call skips the override and writes only the common part, whose length is
  // measured here instead of being assumed.
  p->t_pElt::WriteToStream(base, kApresVectorScale, rtSingle);
  // The fields between the common part and the colour add up to 34 bytes. The three reals and
  // integers named 4 are that size only at rtSingle, which is why the test stays at that width.
  const size_t k = size_t(base.Size()) + 1 + 4 + 4 + 4 + 4 + 2 + 4 + 8 + 3;
  // The fourth byte is f_ShowMain, which follows the colour and is false in BlocQel.
  EXPECT_EQ((std::vector<uint8_t>{200, 100, 50, 0}), std::vector<uint8_t>(o.begin() + int64_t(k), o.begin() + int64_t(k) + 4));
}

// Compares streamed fields by bytes and the others one by one, then changes the copy and looks at
// the original.
TEST(FSIResultsSets, CopiesAreDeep) {
  auto ef = BlocEF();
  auto cst = std::make_unique<t_CST_listeObject>();
  // Ownership of the object passes to the list, and its count is the only thing checked in the
  // copy.
  ef->f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM->AjouterCST(std::move(cst));
  const auto copie = ef->get_copy();
  auto& c = static_cast<t_pEFResultsSet&>(*copie);
  // Equal bytes cover the streamed fields in one step. The object list needs its own check below
  // because it does not appear in those bytes.
  EXPECT_EQ(OctetsEnsemble(*ef, kApresVectorScale, rtDouble), OctetsEnsemble(c, kApresVectorScale, rtDouble));
  EXPECT_EQ(1, c.f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM->NbEnfants());
  // Different addresses show that the nested record was duplicated; a shared one would have passed
  // the byte comparison too.
  EXPECT_NE(ef->f_EFNumericalResults.get(), c.f_EFNumericalResults.get());
  ExpectEntreesFSIEgales(*ef->f_EFInputs, *c.f_EFInputs, /*p_ventInclus=*/true);
  // The copy grows to four info lines and three membranes while the original must stay at three
  // and two. A shared list would show the additions on both sides.
  c.f_fsiResultsInfo->Add("more");
  c.f_ListeMembraneDisplayed->ajouter(8);
  EXPECT_EQ(3, ef->f_fsiResultsInfo->Count());
  EXPECT_EQ(2, ef->f_ListeMembraneDisplayed->Count());

  auto qel = BlocQel();
  // The four ids go in as one entry, so the copy is expected to count 1 and not 4.
  qel->f_listeTackHeadClewHeadAftCornerIds->ajouter({1, 2, 3, 4});
  const auto cq = qel->get_copy();
  const auto& q = static_cast<const t_pQelResultsSet&>(*cq);
  // These fields come back empty from a stream, so finding them here shows that get_copy does more
  // than write and reread the record.
  EXPECT_EQ(qel->f_listeIdentVoiles->Lines(), q.f_listeIdentVoiles->Lines());
  EXPECT_EQ(1, q.f_listeTackHeadClewHeadAftCornerIds->Count());
  EXPECT_EQ(12, q.f_mastNbSectionsFromCalculateFile);
  EXPECT_EQ(14, q.f_QelInputs->f_Qel_SailingConditions.TWS);
  EXPECT_EQ((t_coulRGB{200, 100, 50}), q.f_CouleurRig);
}

// Runs the same checks on the three kinds: the element is written whole, created again by the
// factory and compared by child and by parameters.
TEST(FSIResultsSets, ElementsThroughTheFactoryKeepChildrenAndParameters) {
  struct CasEnsemble {
    t_genreElt genre;
    const char* texte;
    // A function and not a ready element, so each case builds its own element when its turn comes.
    // The lambdas convert to the common base so that one loop can treat all three.
    std::function<std::unique_ptr<t_repere_cplx>()> faire;
  };
  const CasEnsemble cas[] = {
      {EFRESULTSSET, "EFRESULTSSET", [] { auto e = std::make_unique<t_EFResultsSet>(); e->SetBloc(BlocEF()); return std::unique_ptr<t_repere_cplx>(std::move(e)); }},
      {SINVELRESULTSSET, "SINVELRESULTSSET", [] { auto e = std::make_unique<t_SinvelResultsSet>(); e->SetBloc(BlocSinvel()); return std::unique_ptr<t_repere_cplx>(std::move(e)); }},
      {QELRESULTSSET, "QELRESULTSSET", [] { auto e = std::make_unique<t_QelResultsSet>(); e->SetBloc(BlocQel()); return std::unique_ptr<t_repere_cplx>(std::move(e)); }},
  };
  for (const CasEnsemble& c : cas) {
    SCOPED_TRACE(c.texte);
    auto e = c.faire();
    e->ajouter_element(EnfantMaillage("Deformed vizad"));
    // These values are expected without having been set here: a new set is locked and does not
    // save hidden children.
    EXPECT_TRUE(e->f_locked);
    EXPECT_FALSE(e->f_SaveAlsoHiddenChildElems);
    EXPECT_EQ(c.genre, e->GetGenreElt());
    EXPECT_EQ(c.texte, e->f_genre);
    for (t_ReelTypeEnum w : {rtSingle, rtExtended}) {
      TMemoryStream s;
      // Writes the element with its child, unlike GetPElt()->WriteToStream below, which writes
      // only the parameter block.
      e->WriteElt3dToStream(&s, kApresVectorScale, w, t_SetOfGenreElt(), nullptr, false);
      s.SetPosition(0);
      const auto lu = UsineEnsembles().CreateNewElement(c.genre, &s, kApresVectorScale, w);
      // The child is part of the same stream, so reaching the end also shows that the mesh was
      // read completely.
      EXPECT_EQ(s.Position(), s.Size());
      ASSERT_TRUE(lu);
      // The factory returns the general element type, and the children are reached through
      // t_repere_cplx. The assertion guards the uses that follow.
      auto* r = dynamic_cast<t_repere_cplx*>(lu.get());
      ASSERT_TRUE(r);
      ASSERT_EQ(1, r->NbEnfants());
      EXPECT_EQ("Deformed vizad", r->Enfant(0)->GetIdentificateur());
      // Two fresh streams, so that only the parameter blocks are compared and a difference cannot
      // come from the child.
      TMemoryStream a, b;
      e->GetPElt()->WriteToStream(a, kApresVectorScale, w);
      r->GetPElt()->WriteToStream(b, kApresVectorScale, w);
      EXPECT_EQ(a.Bytes(), b.Bytes());
    }
    const auto copie = e->get_copy();
    EXPECT_EQ(1, static_cast<const t_repere_cplx&>(*copie).NbEnfants());
    // The copy needs a block of its own; with a shared one, a change to either element would
    // appear in both.
    EXPECT_NE(e->GetPElt(), copie->GetPElt());
  }
}

// Hiding the set silences its DES text, and the last argument overrides that. The same element is
// used throughout, so the order of the steps matters.
TEST(FSIResultsSets, HiddenSetWritesNoChildrenToDesTextUnlessAsked) {
  auto e = std::make_unique<t_QelResultsSet>();
  e->SetBloc(BlocQel());
  e->ajouter_element(EnfantMaillage("Wake"));
  EXPECT_FALSE(e->IsHiddenMesh());
  // Starts from an empty list at each call, so the count belongs to that call alone.
  auto lignes = [&](bool p_cachees) {
    TStringList l;
    e->Ecrire_ElementsDansStringList(l, "/tmp/", nullptr, false, p_cachees);
    return l.Count();
  };
  EXPECT_GT(lignes(false), 0);
  // This single flag makes IsHiddenMesh() true and turns the text from some lines to none.
  e->f_aDessiner = false;
  EXPECT_TRUE(e->IsHiddenMesh());
  EXPECT_EQ(0, lignes(false));
  EXPECT_GT(lignes(true), 0);
  // BlocQel sets the flag to true. The setter has to reach the block itself, which is where the
  // next check reads it.
  EXPECT_TRUE(e->AutoUpdate());
  e->SetAutoUpdate(false);
  EXPECT_FALSE(e->pQelResultsSet()->f_AutoUpdate);
}

// The record here is a complete element with its mesh child, so cuts and changed bytes can fall in
// the child as well as in the set's own parameters.
TEST(FSIResultsSets, TruncationsAndByteChangesEndWithASetOrTheReadError) {
  auto e = std::make_unique<t_QelResultsSet>();
  e->SetBloc(BlocQel());
  e->ajouter_element(EnfantMaillage("Rig"));
  TMemoryStream s;
  e->WriteElt3dToStream(&s, kApresVectorScale, rtSingle, t_SetOfGenreElt(), nullptr, false);
  const std::vector<uint8_t> o = s.Bytes();
  // Sorts the outcome like this: an EReadError sets erreur and gives null, while any other
  // exception leaves the lambda and fails the test.
  auto lire = [&](const std::vector<uint8_t>& octets, bool& erreur) -> std::unique_ptr<t_element3D> {
    TMemoryStream f;
    // The first truncation has length 0, where data() may be null.
    if (!octets.empty()) f.Write(octets.data(), int64_t(octets.size()));
    f.SetPosition(0);
    erreur = false;
    try {
      return UsineEnsembles().CreateNewElement(QELRESULTSSET, &f, kApresVectorScale, rtSingle);
    } catch (const EReadError&) {
      erreur = true;
    }
    return nullptr;
  };
  // Steps of 7 give lengths 0, 7, 14 and so on, always short of the full record. Each must end in
  // the read error, since even the last byte belongs to the data.
  for (size_t n = 0; n < o.size(); n += 7) {
    bool erreur = false;
    lire(std::vector<uint8_t>(o.begin(), o.begin() + int64_t(n)), erreur);
    EXPECT_TRUE(erreur) << n;
  }
  // A fixed seed repeats the same 300 damaged copies on each run, so the essai number printed on
  // failure is enough to find the case again.
  std::mt19937 alea(91u);
  for (int essai = 0; essai < 300; ++essai) {
    std::vector<uint8_t> abime = o;
    const int nb = 1 + int(alea() % 4);
    // The value is drawn before the position, as C++17 orders an assignment. Changes may coincide,
    // so up to four bytes differ from the original.
    for (int k = 0; k < nb; ++k) abime[alea() % abime.size()] = uint8_t(alea());
    bool erreur = false;
    const auto r = lire(abime, erreur);
    // Either outcome is accepted, since a changed number or letter can still form a valid record.
    // What may not happen is a null element without an error.
    EXPECT_TRUE(erreur || r != nullptr) << essai;
  }
}
