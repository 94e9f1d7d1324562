// The rig update from points script: its lines in streams (with and without the mirror
// flag), its description line, the internal-reference rule of the parameters, the
// renaming positions, copies and the element record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/rig_registration.h"
#include "rig/script_maj_rig.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/rig_scene_fixture.h"

namespace script_maj_rig_test {

using rigcases::ElementDES;
using rigcases::ElementRecord;

using Noms = std::vector<std::string>;

// Builds update scripts and checks that their lines survive streams, DES text, copying and
// renaming. blocScript gives the two-line sample that many tests start from, lignesTexte flattens
// a list into one string so that whole lists compare at once, and lireDescription goes the other
// way, from text to block. The two stamps stand on either side of a version gate: with the first
// no mirror byte is in the stream, with the second there is one for each script line.
const t_chaine8 kAvantMiroir("22102025");
const t_chaine8 kAvecMiroir("23102025");

std::unique_ptr<t_UpdateElemFromPtElem> ligne(const std::string& p_source, const std::string& p_elem,
                                              const std::string& p_param, int32_t p_mode, bool p_sym) {
  auto l = std::make_unique<t_UpdateElemFromPtElem>();
  l->f_nameSourceAttachmentPt = p_source;
  l->f_nameElemToModify = p_elem;
  l->f_paramToModify = p_param;
  l->f_scaleMode = p_mode;
  l->f_PtCoordSymZ = p_sym;
  return l;
}

// "SCRIPT" with (P1, MAST, Update position, 1, mirrored) and (P2, BOOM, TACK, -1).
std::unique_ptr<t_pRigUpdateFromPointsScript> blocScript() {
  auto b = std::make_unique<t_pRigUpdateFromPointsScript>();
  b->nom = "SCRIPT";
  // The list takes over each line. The order of adding fixes the reference positions used further
  // down: P1 is 0, MAST 1, P2 2 and BOOM 3.
  b->f_UpdateElemFromPtElemList.AjouterElement(ligne("P1", "MAST", "Update position", 1, true));
  b->f_UpdateElemFromPtElemList.AjouterElement(ligne("P2", "BOOM", "TACK", -1, false));
  return b;
}

// The text is the number of lines, then four values per line, then the mirror flags of all lines
// together. For blocScript it is "2,P1,MAST,Update position,1,P2,BOOM,TACK,-1,1,0", where the
// final 1,0 are the flags of the P1 and P2 lines.
std::string lignesTexte(const t_UpdateElemFromPtElemList& p_liste) {
  std::string t;
  p_liste.CompleteLigneDescription(t);
  return t;
}

// Expects the line to be recognised even when its values are unusable. The check is an EXPECT
// because the ASSERT macros need a function returning void.
t_pRigUpdateFromPointsScript lireDescription(std::string p_ligne) {
  t_pRigUpdateFromPointsScript b;
  bool suite = false;
  EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(p_ligne), p_ligne, suite));
  return b;
}

TEST(ScriptLine, Defaults) {
  const t_UpdateElemFromPtElem l;
  EXPECT_EQ(l.f_nameSourceAttachmentPt, "");
  EXPECT_EQ(l.f_nameElemToModify, "");
  EXPECT_EQ(l.f_paramToModify, "");
  // Differs from what the text reader gives: a blank mode in a description line reads as 0, not
  // -1.
  EXPECT_EQ(l.f_scaleMode, -1);
  EXPECT_FALSE(l.f_PtCoordSymZ);
  // A script made without a block still has one, so pScript() can be used at once.
  t_RigUpdateFromPointsScript s;
  EXPECT_EQ(s.GetGenreElt(), RIGUPDATEFROMPOINTSSCRIPT);
  EXPECT_EQ(s.f_genre, "RIGUPDATEFROMPOINTSSCRIPT");
  EXPECT_EQ(s.pScript().f_UpdateElemFromPtElemList.Count(), 0);
}

// ---- Streams

struct CasStreamScript {
  t_ReelTypeEnum largeur;
  const char* version;
  // Tells whether the stamp is past the gate. The test does not work it out from version, so the
  // two must be kept in agreement in the table.
  bool miroir;
};

class ScriptStream : public ::testing::TestWithParam<CasStreamScript> {};

TEST_P(ScriptStream, LinesWithTheMirrorByteOnlyAfterTheGate) {
  const CasStreamScript c = GetParam();
  const t_chaine8 version(c.version);
  auto a = blocScript();
  TMemoryStream s;
  a->WriteToStream(s, version, c.largeur);
  TMemoryStream base;
  // The qualified call writes the parent part alone. Subtracting its size leaves the script's own
  // bytes, whatever the real width does to the parent part.
  a->t_pElt::WriteToStream(base, version, c.largeur);
  // Count, then per line three long texts, the scale mode and (after the gate) a byte.
  const int64_t ligne1 = (8 + 2) + (8 + 4) + (8 + 15) + 4;
  const int64_t ligne2 = (8 + 2) + (8 + 4) + (8 + 4) + 4;
  EXPECT_EQ(s.Size() - base.Size(), 8 + ligne1 + ligne2 + (c.miroir ? 2 : 0));
  s.Seek(base.Size(), soBeginning);
  // The count takes 8 bytes here, unlike the 4-byte count of the rig container's name list.
  EXPECT_EQ(ReadInt64FromStream(s), 2);

  s.Seek(0, soBeginning);
  const t_pRigUpdateFromPointsScript b(s, version, c.largeur);
  // The reader must use up exactly what was written; a byte too many or too few would shift
  // whatever follows in a larger record.
  EXPECT_EQ(s.Position(), s.Size());
  // Before the gate the mirror flag is not kept.
  EXPECT_EQ(lignesTexte(b.f_UpdateElemFromPtElemList),
            c.miroir ? "2,P1,MAST,Update position,1,P2,BOOM,TACK,-1,1,0"
                     : "2,P1,MAST,Update position,1,P2,BOOM,TACK,-1,0,0");
  TMemoryStream encore;
  b.WriteToStream(encore, version, c.largeur);
  // Holds before the gate too: the flag is lost on reading, but it is not written at that stamp,
  // so the bytes still agree.
  EXPECT_EQ(encore.Bytes(), s.Bytes());
}

INSTANTIATE_TEST_SUITE_P(
    WidthsAndStamps, ScriptStream,
    ::testing::Values(CasStreamScript{rtSingle, "22102025", false}, CasStreamScript{rtDouble, "22102025", false},
                      CasStreamScript{rtExtended, "22102025", false}, CasStreamScript{rtSingle, "23102025", true},
                      CasStreamScript{rtDouble, "23102025", true}, CasStreamScript{rtExtended, "23102025", true}));

// Both stamps are given, so the whole element record is tried with and without the mirror byte.
INSTANTIATE_TEST_SUITE_P(Script, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_RigUpdateFromPointsScript>(
                                                   RIGUPDATEFROMPOINTSSCRIPT, "RIGUPDATEFROMPOINTSSCRIPT", "SCRIPT",
                                                   [] {
                                                     return std::make_unique<t_RigUpdateFromPointsScript>(blocScript());
                                                   }),
                                               {kAvantMiroir, kAvecMiroir}),
                         rigcases::NomRecord);

TEST(ScriptStreamErrors, CountsBeyondTheBytesLeftRaiseBeforeReading) {
  // A line takes at least 3 * 8 + 4 + 1 = 29 bytes, so two need 58, while the one written below
  // has 3 * 9 + 4 + 1 = 32. The count 2 is thus just too large, -1 is not a count, and 2^40 must
  // raise before any storage is set aside for it.
  for (int64_t n : {int64_t(-1), int64_t(2), int64_t(1) << 40}) {
    TMemoryStream s;
    WriteInt64ToStream(s, n);
    // One line's worth of bytes, too few for two.
    ligne("A", "B", "C", 0, false)->WriteToStream(s, rtSingle, kAvecMiroir);
    s.Seek(0, soBeginning);
    t_UpdateElemFromPtElemList l;
    EXPECT_THROW(l.ReadFromStream(s, rtSingle, kAvecMiroir), EReadError) << n;
    // Zero even for a count of 2, where the first line is complete: a refused count leaves no
    // partial list.
    EXPECT_EQ(l.Count(), 0);
  }
  // A text length beyond the bytes left.
  TMemoryStream s;
  // A count of 1 is plausible here: 8 + 40 = 48 bytes follow it and a line needs at least 29. It
  // is the text length of 2^50 that has to raise.
  WriteInt64ToStream(s, 1);
  WriteInt64ToStream(s, int64_t(1) << 50);
  for (int i = 0; i < 40; ++i) WriteByteToStream(s, 0);
  s.Seek(0, soBeginning);
  t_UpdateElemFromPtElemList l;
  EXPECT_THROW(l.ReadFromStream(s, rtSingle, kAvecMiroir), EReadError);
}

// ---- DES text

TEST(ScriptDES, EmptyScriptWritesTheCountAlone) {
  // The parenthesis is closed even without lines, unlike the description of an empty rig
  // container.
  EXPECT_EQ(t_pRigUpdateFromPointsScript().GetLigneDescription(), "description=(0)");
}

INSTANTIATE_TEST_SUITE_P(Script, ElementDES,
                         ::testing::Values(rigcases::CasDES{
                             [] {
                               auto b = blocScript();
                               b->posi = {1, 2, 3};
                               b->intersections = true;
                               // The expected code line names intersections only, so this flag
                               // must not appear in a script's text.
                               b->Developpement = true;
                               return std::make_unique<t_RigUpdateFromPointsScript>(std::move(b));
                             },
                             {"[RIGUPDATEFROMPOINTSSCRIPT", "nom=SCRIPT", "visible=1", "couleur=(255,0,0,255)",
                              "position=(1,2,3)", "angles=(*", "code=intersections",
                              "description=(2,P1,MAST,Update position,1,P2,BOOM,TACK,-1,1,0)", "]"},
                             [](const rigcases::Lignes& lignes) {
                               const auto relu = rigcases::LireLignesDES<t_pRigUpdateFromPointsScript>(lignes);
                               EXPECT_EQ(relu.nom, "SCRIPT");
                               const t_UpdateElemFromPtElemList& r = relu.f_UpdateElemFromPtElemList;
                               ASSERT_EQ(r.Count(), 2);
                               EXPECT_EQ(r.get_element(0)->f_paramToModify, "Update position");
                               EXPECT_EQ(r.get_element(0)->f_scaleMode, 1);
                               EXPECT_TRUE(r.get_element(0)->f_PtCoordSymZ);
                               EXPECT_EQ(r.get_element(1)->f_nameElemToModify, "BOOM");
                               EXPECT_EQ(r.get_element(1)->f_scaleMode, -1);
                               EXPECT_FALSE(r.get_element(1)->f_PtCoordSymZ);
                               // Compares count, sources and all other values at once; the checks
                               // above only make it easier to see which field went wrong.
                               EXPECT_EQ(lignesTexte(r), lignesTexte(blocScript()->f_UpdateElemFromPtElemList));
                             }}));

// A line needs its four values before it is kept. "(1,A,B,C)" has three and gives nothing, while
// the last comma of "(1,A,B,C,)" supplies a blank fourth and gives one line. A count of 2000000000
// over "A,B,C,1" also gives one, and a negative or unreadable count gives none.
TEST(ScriptDES, GarbageAndOversizedCountsNeverThrow) {
  struct Cas {
    const char* ligne;
    Noms sources;
  };
  const std::vector<Cas> cas = {
      {"description=", {}},
      {"description=(x, y, z)", {}},
      {"description=(-3,A,B,C,1)", {}},
      // The count cannot ask for more lines than the values on the line.
      {"description=(2000000000,A,B,C,1)", {"A"}},
      // Missing mirror flags read false, a missing scale mode 0.
      {"description=(1,A,B,C)", {}},
      {"description=(1,A,B,C,)", {"A"}},
  };
  for (const Cas& c : cas) {
    const t_pRigUpdateFromPointsScript b = lireDescription(c.ligne);
    const t_UpdateElemFromPtElemList& l = b.f_UpdateElemFromPtElemList;
    Noms sources;
    for (const auto& e : l.Items()) sources.push_back(e->f_nameSourceAttachmentPt);
    EXPECT_EQ(sources, c.sources) << c.ligne;
    for (const auto& e : l.Items()) EXPECT_FALSE(e->f_PtCoordSymZ) << c.ligne;
  }
  // The gaps are filled when writing: the blank mode comes out as 0 and the absent mirror flag as
  // the last 0.
  EXPECT_EQ(lignesTexte(lireDescription("description=(1,A,B,C,)").f_UpdateElemFromPtElemList), "1,A,B,C,0,0");
}

// ---- References

TEST(ScriptReferences, InternalReferenceOfTheParameter) {
  struct Cas {
    const char* param;
    const char* attendu;
  };
  // The parameter is trimmed, then gives an empty reference if it is one of the fixed words, in
  // any case, or if it ends in "[Start]" or "[End]". Anything else is returned as the name of an
  // anchorage. Only the ending counts: "X[End]  " gives nothing once trimmed, while "X[Start]Y"
  // and "X[Other]" are returned whole.
  for (const Cas& c : std::vector<Cas>{
           {"Update position", ""},
           {"update POSITION", ""},
           {"Start", ""},
           {"End", ""},
           {"Inter", ""},
           {"Update tube start", ""},
           {"Update tube end", ""},
           {"Update tip position", ""},
           {"  TACK  ", "TACK"},
           {"X[Start]", ""},
           {"X[End]", ""},
           {"X[End]  ", ""},
           {"X[Other]", "X[Other]"},
           {"[End]", ""},
           {"[A[Start]", ""},
           {"X[Start]Y", "X[Start]Y"},
           {"", ""},
       })
    EXPECT_EQ(RefInterneParamScript(c.param), c.attendu) << c.param;
}

TEST(ScriptReferences, TwoPerLineInLineOrder) {
  t_RigUpdateFromPointsScript s(blocScript());
  TStringList refs, noms, internes;
  s.GetRefElementDependants(refs, false, true, &noms);
  s.GetRefInterneElementDependants(internes, false, true);
  EXPECT_EQ(refs.Lines(), (Noms{"P1", "MAST", "P2", "BOOM"}));
  EXPECT_EQ(noms.Lines(), (Noms{"SCRIPT", "SCRIPT", "SCRIPT", "SCRIPT"}));
  // Runs parallel to refs, so it needs an entry for each position. Sources give an empty one, and
  // so does MAST, whose "Update position" is a fixed word; only BOOM has an anchorage, "TACK".
  EXPECT_EQ(internes.Lines(), (Noms{"", "", "", "TACK"}));

  // Hidden: nothing when only visible elements are asked.
  s.f_aDessiner = false;
  TStringList caches, internesCaches;
  s.GetRefElementDependants(caches, false, true, nullptr);
  s.GetRefInterneElementDependants(internesCaches, false, true);
  EXPECT_EQ(caches.Count() + internesCaches.Count(), 0);
  // The call above added nothing to caches, so the 4 expected next come from this call alone: two
  // lines with two references each.
  s.GetRefElementDependants(caches, false, false, nullptr);
  EXPECT_EQ(caches.Count(), 4);
}

TEST(ScriptReferences, RenamingByPosition) {
  // Position 2 * i is the source of line i and 2 * i + 1 its element, so 2 renames P2 and 1
  // renames MAST.
  t_RigUpdateFromPointsScript s(blocScript());
  s.SetNomRefElementDependant(2, "P2B");
  s.SetNomRefElementDependant(1, "MAST2");
  s.SetNomRefElementDependant(4, "OUT");
  // Positions run from 0 to 3 here. A negative one needs its own check, since -1 / 2 is 0 in C++
  // and would point to the first line.
  s.SetNomRefElementDependant(-1, "OUT");
  // Position 3 belongs to BOOM, whose parameter "TACK" is an anchorage name and so can be
  // replaced.
  s.SetNomRefInterneElementDependant(3, "CLEW");
  // Even positions are source points: no internal reference to rename.
  s.SetNomRefInterneElementDependant(2, "NO");
  s.SetNomRefInterneElementDependant(0, "NO");
  s.SetNomRefInterneElementDependant(5, "OUT");
  EXPECT_EQ(lignesTexte(s.pScript().f_UpdateElemFromPtElemList),
            "2,P1,MAST2,Update position,1,P2B,BOOM,CLEW,-1,1,0");
}

TEST(ScriptReferences, RenamingAnElementRenamesItsAnchorageInTheParameter) {
  testrig::SceneRig scene;  // REF offers "HOUNDS"
  auto b = std::make_unique<t_pRigUpdateFromPointsScript>();
  b->nom = "SCRIPT";
  b->f_UpdateElemFromPtElemList.AjouterElement(ligne("P1", "REF", "HOUNDS", 0, false));
  b->f_UpdateElemFromPtElemList.AjouterElement(ligne("P2", "REF", "REF[Start]", 0, false));
  // The scene owns the script; s is only a pointer to it, valid while scene lives.
  t_RigUpdateFromPointsScript* s = scene.Ajouter(std::make_unique<t_RigUpdateFromPointsScript>(std::move(b)));
  TStringList avant, apres;
  // The two lists go by index: the anchorage at place i of avant takes the name at place i of
  // apres.
  avant.Add("HOUNDS");
  apres.Add("SPREADER");
  s->MAJElementDependant("REF2", scene.ref, &avant, &apres);
  // Both lines refer to REF, so both become REF2. HOUNDS follows the lists and becomes SPREADER,
  // but "REF[Start]" ends in a fixed suffix, names no anchorage and stays as it was.
  EXPECT_EQ(lignesTexte(s->pScript().f_UpdateElemFromPtElemList), "2,P1,REF2,SPREADER,0,P2,REF2,REF[Start],0,0,0");
}

// ---- Copies, mesh and structural model

TEST(ScriptCopy, CopyOwnsItsLines) {
  t_RigUpdateFromPointsScript s(blocScript());
  auto copie = s.get_copy();
  auto* c = dynamic_cast<t_RigUpdateFromPointsScript*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetIdentificateur(), "SCRIPT");
  EXPECT_NE(&c->pScript(), &s.pScript());
  // Changes a field inside a line, then removes a line: the first would reach the original if the
  // line objects were shared, the second if the list were.
  c->pScript().f_UpdateElemFromPtElemList.get_element(0)->f_nameElemToModify = "Z";
  c->pScript().f_UpdateElemFromPtElemList.SupprimerElement(1);
  EXPECT_EQ(lignesTexte(s.pScript().f_UpdateElemFromPtElemList),
            "2,P1,MAST,Update position,1,P2,BOOM,TACK,-1,1,0");
}

TEST(ScriptMesh, EmptyValidAndNothingExported) {
  t_RigUpdateFromPointsScript s(blocScript());
  s.ConstruireMaillage();
  // A script has nothing to draw, yet its mesh must count as built once ConstruireMaillage has
  // run.
  EXPECT_TRUE(s.f_maillage_Ok);
  EXPECT_EQ(s.Noeuds().Count(), 0);
  EXPECT_EQ(s.Mailles().Count(), 0);
  TStringList exportes;
  // Only the answer and the list of exported names matter here: a script adds no object to the
  // structural model.
  EXPECT_FALSE(s.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, nullptr, false, nullptr,
                                              true, false, &exportes, nullptr, nullptr, nullptr, false));
  EXPECT_EQ(exportes.Count(), 0);
}

TEST(ScriptFactory, DesTablesBuildTheScript) {
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_pElt> bloc = fabrique.CreateParamBlock(RIGUPDATEFROMPOINTSSCRIPT);
  // Checked before the next step, which gives the block away to the element.
  ASSERT_NE(dynamic_cast<t_pRigUpdateFromPointsScript*>(bloc.get()), nullptr);
  std::unique_ptr<t_element3D> e = fabrique.BuildFromParams(RIGUPDATEFROMPOINTSSCRIPT, std::move(bloc));
  EXPECT_NE(dynamic_cast<t_RigUpdateFromPointsScript*>(e.get()), nullptr);
}

}  // namespace script_maj_rig_test
