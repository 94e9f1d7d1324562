/*
 * Checks how the cable's parameter block t_pCable is stored, as DES text and as a binary stream.
 * remplir gives a block distinctive values, the block or a t_Cable around it is written, a second
 * block is read from the result, and expectMemeDescription or expectMemeBloc compares the two. As
 * a writer and a reader can agree on the same mistake, other tests compare with literal text or
 * with bytes put together by hand. A shortened description line takes defaults, whereas a
 * shortened stream must throw EReadError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/cable.h"
#include "scene/element_factory.h"

namespace {

// A format date at which the record includes the two margins; with 11062025 it would end two reals
// earlier.
const t_chaine8 kVersionCableDes("12062025");

// Every field of the block away from its default, with one middle point.
void remplir(t_pCable& b) {
  b.nom = "V1";
  // A new block already holds two empty references, so both lists are emptied first; otherwise
  // MAST would land at index 2. The internal names added below pair with the references by index:
  // MAST with TOP, SPR1 with TIP.
  b.f_listeRefPt.Clear();
  b.f_listeRefInternePt.Clear();
  for (const char* r : {"MAST", "SPR1", "HULL"}) b.f_listeRefPt.Add(r);
  for (const char* r : {"TOP", "TIP", "CHAINPLATE"}) b.f_listeRefInternePt.Add(r);
  b.f_listePts.ajouter({0, 0, 10});
  b.f_listePts.ajouter({0.5f, 1, 5});
  b.f_internalPointSize = 0.02f;
  b.listePoints.ajouter({1.5f, 2, 3});
  b.listePoints.ajouter({0.25f, 0, 0});
  b.listeNoms.Add("T1");
  b.listeNoms.Add("T2");
  b.listeRefPointsInverse.ajouter(true);
  b.listeRefPointsInverse.ajouter(false);
  // One colour and one flag for two anchorages: the second has neither and counts as taking the
  // element's colour.
  b.listeCouleurs.ajouter({10, 20, 30, 40});
  b.listeCouleursDefault.ajouter(false);
  b.f_diametreSection = 0.008f;
  b.f_ExcludedFromTrimmingPreProcess = true;
  b.f_SubElementNumber = 4;
  b.f_GenerateTrackOnCable = true;
  b.f_StructureSectionArea = 50.27f;
  b.f_StructureTorsionalConstant = 4.02f;
  b.f_StructureYoungModulusGpa = 190;
  b.f_StructureShearModulusGpa = 73;
  b.f_StructurePoissonRatio = 0.29f;
  b.f_StructureMassDensity = 8000;
  b.f_StructureCableStiffnessN = 12000000;
  b.f_StructureCableRotationStiffnessNm = 3000000;
  b.f_StructureCableMinBreakingLoadN = 60000;
  b.f_StructureMasseLineaire = 0.395f;
  b.f_StructureCableType = 3;
  b.f_StructureSolverMode = 2;
  b.f_StructureCalculateDragCd0 = 1.1f;
  b.f_StructureCalculateDragNGauss = 7;
  b.f_StructureTrimmingMode = 1;
  b.f_StructureTrimmingInitialStressN = 1500;
  b.f_StructureTrimmingInitialDeltaL = -0.012f;
  b.f_StructureCableReference = "Dyform 8";
  b.f_Qel_System = "Main";
  b.f_Qel_TargetLength = 12.5f;
  b.f_Qel_StartMarginForSubElems = 0.1f;
  b.f_Qel_EndMarginForSubElems = 0.2f;
}

// The values the description line carries.
void expectMemeDescription(const t_pCable& a, const t_pCable& b) {
  EXPECT_EQ(a.f_listeRefPt.Lines(), b.f_listeRefPt.Lines());
  EXPECT_EQ(a.f_listeRefInternePt.Lines(), b.f_listeRefInternePt.Lines());
  EXPECT_EQ(a.f_ExcludedFromTrimmingPreProcess, b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(a.f_SubElementNumber, b.f_SubElementNumber);
  EXPECT_EQ(a.f_GenerateTrackOnCable, b.f_GenerateTrackOnCable);
  // Scaled on the way out and back: within a few units of the last place.
  EXPECT_NEAR(a.f_StructureSectionArea, b.f_StructureSectionArea, 1e-5f);
  // Near 4.02 neighbouring singles are about 4.8e-7 apart, so this allows two steps; near 50.27
  // they are about 3.8e-6 apart, hence the wider 1e-5 for the area.
  EXPECT_NEAR(a.f_StructureTorsionalConstant, b.f_StructureTorsionalConstant, 1e-6f);
  // Written unscaled with 15 significant digits, enough to get the same single back, so exact
  // equality holds: 0.3f goes out as 0.300000011920929 and narrows to 0.3f again.
  for (auto champ : {&t_pCable::f_StructureYoungModulusGpa, &t_pCable::f_StructureShearModulusGpa,
                     &t_pCable::f_StructurePoissonRatio, &t_pCable::f_StructureMassDensity,
                     &t_pCable::f_diametreSection, &t_pCable::f_StructureCableStiffnessN,
                     &t_pCable::f_StructureMasseLineaire,
                     &t_pCable::f_StructureTrimmingInitialStressN,
                     &t_pCable::f_StructureTrimmingInitialDeltaL, &t_pCable::f_Qel_TargetLength,
                     &t_pCable::f_StructureCalculateDragCd0,
                     &t_pCable::f_StructureCableMinBreakingLoadN,
                     &t_pCable::f_StructureCableRotationStiffnessNm,
                     &t_pCable::f_Qel_StartMarginForSubElems,
                     &t_pCable::f_Qel_EndMarginForSubElems})
    EXPECT_EQ(a.*champ, b.*champ);
  for (auto champ : {&t_pCable::f_StructureTrimmingMode, &t_pCable::f_StructureCableType,
                     &t_pCable::f_StructureSolverMode, &t_pCable::f_StructureCalculateDragNGauss})
    EXPECT_EQ(a.*champ, b.*champ);
  EXPECT_EQ(a.f_StructureCableReference, b.f_StructureCableReference);
  EXPECT_EQ(a.f_Qel_System, b.f_Qel_System);
}

// Adds fields that the description line leaves out, such as the points and the anchorage lists. It
// suits stream copies; text read back has a flag and a colour for each anchorage, so the lists
// that remplir leaves short would differ.
void expectMemeBloc(const t_pCable& a, const t_pCable& b) {
  expectMemeDescription(a, b);
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.teinte, b.teinte);
  EXPECT_EQ(a.f_listePts.Items(), b.f_listePts.Items());
  EXPECT_EQ(a.f_internalPointSize, b.f_internalPointSize);
  EXPECT_EQ(a.listePoints.Items(), b.listePoints.Items());
  EXPECT_EQ(a.listeNoms.Lines(), b.listeNoms.Lines());
  EXPECT_EQ(a.listeRefPointsInverse.Items(), b.listeRefPointsInverse.Items());
  EXPECT_EQ(a.listeCouleurs.Items(), b.listeCouleurs.Items());
  EXPECT_EQ(a.listeCouleursDefault.Items(), b.listeCouleursDefault.Items());
  EXPECT_FLOAT_EQ(a.f_StructureSectionArea, b.f_StructureSectionArea);
}

// Takes the line by value so that literals can be passed. suite comes back true when the line ends
// with a slash, which announces a continuation.
bool lire(t_pCable& b, t_parametre p, std::string ligne, bool& suite) {
  return b.LireParamValueFromLigneFichierDES(p, ligne, suite);
}

// ---- Description

TEST(CableDescription, EveryValueSurvivesWritingAndReading) {
  t_pCable source;
  remplir(source);
  // The line puts both ends first, then the number of middle points and those points: MAST, HULL,
  // TOP, CHAINPLATE, 1, SPR1, TIP. Reading has to put SPR1 back between the ends for the lists to
  // be equal.
  std::string ligne = source.TexteDescription();
  t_pCable lu;
  lu.DES_InitFromLigneDescription(ligne);
  expectMemeDescription(lu, source);
}

TEST(CableDescription, ReferenceAndSystemNamesKeepTheirPlace) {
  t_pCable source;
  remplir(source);
  // Commas separate the fields, so one inside a name would shift the later values. The writer
  // replaces commas and semicolons by underscores, which gives A_B_C here.
  source.f_StructureCableReference = "A,B;C";
  source.f_Qel_System = "S,1;2";
  std::string ligne = source.TexteDescription();
  EXPECT_NE(ligne.find(",A_B_C,3,S_1_2,12.5,2,"), std::string::npos) << ligne;
  t_pCable lu;
  lu.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(lu.f_StructureCableReference, "A_B_C");
  EXPECT_EQ(lu.f_Qel_System, "S_1_2");
  EXPECT_EQ(lu.f_Qel_TargetLength, 12.5f);
  EXPECT_EQ(lu.f_StructureSolverMode, 2);
  EXPECT_EQ(lu.f_Qel_EndMarginForSubElems, 0.2f);
}

TEST(CableDescription, NoReferencePointWritesTheCountMinusTwo) {
  t_pCable b;
  b.f_listeRefPt.Clear();
  b.f_listeRefInternePt.Clear();
  // The count is the number of references less the two ends: 0 - 2 = -2. The four blanks before it
  // hold the places of the ends and their internal names. With position 0 given, rfind only
  // matches at the start of the text.
  EXPECT_EQ(b.TexteDescription().rfind("description=(, , , , -2, 0, 1, 0,", 0), 0u);
}

TEST(CableDescription, OlderShorterLinesReadTheRestAtTheReadersDefaults) {
  t_pCable b;
  // Starting from a filled block shows that absent fields are reset and not left alone: the 0.1
  // margin must come back as 0.
  remplir(b);
  std::string ligne =
      "description=(mast , hull, top, , 0, 0, 0, 1,0.00005,0.000000000982,207,70,0.3,7910,"
      "0.006,25000000,0.1,0,0,0,REF,1,Sys,12.5)";
  b.DES_InitFromLigneDescription(ligne);
  // Point names are trimmed and put in capitals, while the reference and system names keep their
  // case, as Sys shows below.
  EXPECT_EQ(b.f_listeRefPt.Lines(), (std::vector<std::string>{"MAST", "HULL"}));
  EXPECT_EQ(b.f_listeRefInternePt.Lines(), (std::vector<std::string>{"TOP", ""}));
  EXPECT_EQ(b.f_SubElementNumber, 1);  // 0 reads as 1
  EXPECT_TRUE(b.f_GenerateTrackOnCable);
  // The line holds 0.00005, which the reader multiplies by one million to get 50.
  EXPECT_NEAR(b.f_StructureSectionArea, 50, 1e-4);
  EXPECT_FLOAT_EQ(b.f_diametreSection, 0.006f);
  EXPECT_EQ(b.f_StructureCableReference, "REF");
  EXPECT_EQ(b.f_StructureCableType, 1);
  EXPECT_EQ(b.f_Qel_System, "Sys");
  EXPECT_EQ(b.f_Qel_TargetLength, 12.5f);
  // The line stops after the target length, so solver mode 2, drag coefficient 1.1 and the 7 of
  // f_StructureCalculateDragNGauss give way to 0, 0 and 5.
  EXPECT_EQ(b.f_StructureSolverMode, 0);
  EXPECT_EQ(b.f_StructureCalculateDragCd0, 0);
  EXPECT_EQ(b.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(b.f_StructureCableMinBreakingLoadN, 0);
  EXPECT_EQ(b.f_StructureCableRotationStiffnessNm, 0);
  EXPECT_EQ(b.f_Qel_StartMarginForSubElems, 0);
  EXPECT_EQ(b.f_Qel_EndMarginForSubElems, 0);
}

TEST(CableDescription, MissingOrUnreadableValuesTakeTheirDefaults) {
  t_pCable b;
  remplir(b);
  // Each field has its own answer to bad text: x counts as no middle point, -3 sub-elements become
  // 1, oui is not true and abc becomes 0. The missing closing bracket is accepted.
  std::string ligne = "description=(A, B, , , x, 1, -3, oui, abc";
  b.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b.f_listeRefPt.Lines(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(b.f_SubElementNumber, 1);
  EXPECT_FALSE(b.f_GenerateTrackOnCable);
  EXPECT_EQ(b.f_StructureSectionArea, 0);
  EXPECT_EQ(b.f_Qel_TargetLength, -1000000);
  EXPECT_EQ(b.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(b.f_StructureCableReference, "");

  // A middle-point count far beyond the line stops with the line.
  std::string enorme = "description=(A, B, , , 2000000000, C, D";
  b.DES_InitFromLigneDescription(enorme);
  // The one pair still in the line, C with D, goes between the ends; the reader then stops instead
  // of adding two billion blanks.
  EXPECT_EQ(b.f_listeRefPt.Lines(), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(b.f_listeRefInternePt.Lines(), (std::vector<std::string>{"", "D", ""}));
}

// ---- Own anchorages and their size

TEST(CableDES, AncragesInduitsGroupsAppendAndContinue) {
  t_pCable b;
  bool suite = false;
  // A group is name, x, y, z, then optionally the inverse flag, the element-colour flag and four
  // colour bytes. A has inverse 1, flag 0 and colour 255,0,0,255; b gives its position only. The
  // next line then appends C to the same lists.
  EXPECT_TRUE(lire(b, pa_ancragesinduits, "ancragesinduits=(A,1,0,0,1,0,255,0,0,255)(b ,2,0,0) /",
                   suite));
  EXPECT_TRUE(suite);
  EXPECT_TRUE(lire(b, pa_ancragesinduits, "ancragesinduits=(C,3.5,1,2,0)", suite));
  EXPECT_FALSE(suite);
  EXPECT_EQ(b.listeNoms.Lines(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(b.listePoints.Items(), (std::vector<t_vect3>{{1, 0, 0}, {2, 0, 0}, {3.5f, 1, 2}}));
  EXPECT_EQ(b.listeRefPointsInverse.Items(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(b.listeCouleursDefault.Items(), (std::vector<bool>{false, true, true}));
  // Groups without a colour still add an entry of zeros, which keeps the five lists in step by
  // index; their flag true tells that the element's colour is used instead.
  EXPECT_EQ(b.listeCouleurs.Items(),
            (std::vector<t_coul4Byte>{{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
  EXPECT_FALSE(b.AncrageCouleurElement(0));
  EXPECT_TRUE(b.AncrageCouleurElement(1));

  EXPECT_TRUE(lire(b, pa_tailleancragesinduits, "tailleancragesinduits=0.03", suite));
  EXPECT_FLOAT_EQ(b.f_internalPointSize, 0.03f);
  EXPECT_FALSE(lire(b, pa_sections, "sections=(1)", suite));
  EXPECT_TRUE(lire(b, pa_nom, "nom=CAP", suite));
  EXPECT_EQ(b.nom, "CAP");
}

TEST(CableDES, OwnAnchoragesReadBackFromTheirText) {
  t_pCable source;
  remplir(source);
  t_pCable lu;
  bool suite = false;
  EXPECT_TRUE(lire(lu, pa_ancragesinduits, source.TexteAncragesInduits(), suite));
  EXPECT_EQ(lu.listeNoms.Lines(), source.listeNoms.Lines());
  EXPECT_EQ(lu.listePoints.Items(), source.listePoints.Items());
  EXPECT_EQ(lu.listeRefPointsInverse.Items(), source.listeRefPointsInverse.Items());
  EXPECT_FALSE(lu.AncrageCouleurElement(0));
  EXPECT_EQ(lu.listeCouleurs.get_element(0), source.listeCouleurs.get_element(0));
  // The source has no flag at index 1, and after the trip through the text that must still mean
  // the element's colour.
  EXPECT_TRUE(lu.AncrageCouleurElement(1));
}

// ---- Whole DES text

TEST(CableDES, ListFormLines) {
  t_Cable c;
  t_pCable& b = c.pCable();
  b.nom = "STAY";
  b.f_listeRefPt.Clear();
  b.f_listeRefInternePt.Clear();
  for (const char* r : {"MAST", "SPR", "HULL"}) b.f_listeRefPt.Add(r);
  for (const char* r : {"TOP", "", "BOW"}) b.f_listeRefInternePt.Add(r);
  b.listePoints.ajouter({1.5f, 0, 0});
  b.listeNoms.Add("T1");
  b.listeRefPointsInverse.ajouter(true);
  b.listeCouleursDefault.ajouter(false);
  b.listeCouleurs.ajouter({255, 0, 0, 255});
  c.ReInitFromParams(true);

  TStringList l;
  c.Ecrire_DansStringList(l, "", nullptr, false, false);
  // Whole lines are compared, so order, spacing and digits are all fixed. The area 78.54 is
  // divided by 1e6 and the torsional constant 9.82 by 1e10. The empty internal name after SPR has
  // to stay an empty field, or the later values would move up.
  const std::vector<std::string> attendu = {
      "[CABLE",
      "nom=STAY",
      "visible=1",
      "couleur=(50,50,50,255)",
      "position=(0,0,0)",
      AnglesToTexteDES({0, 0, 0}),
      "ancragesinduits=(T1,1.5,0,0,1,0,255,0,0,255)",
      // Singles widened to double, 15 significant digits; the scaled values divided in double.
      "tailleancragesinduits=0.00999999977648258",
      "description=(MAST, HULL, TOP, BOW, 1, SPR, , 0, 1, 0,0.0000785400009155273,9.81999969482422E-10,"
      "207,70,0.300000011920929,7910,0.00499999988824129,25000000,0.100000001490116,0,0,0,,0,,-1000000,0,0,5,0,"
      "25000000,0,0)",
      "]"};
  EXPECT_EQ(l.Lines(), attendu);

  // Without own anchorages there is no anchorage line; the file form writes the same.
  b.listePoints.vider();
  // Only listePoints was emptied; names, flags and colours still have an entry, so the number of
  // points decides whether the line is written. Ten lines become nine and the size moves from
  // index 7 to 6.
  TStringList sans;
  c.Ecrire_DansStringList(sans, "", nullptr, false, false);
  EXPECT_EQ(sans.Count(), int32_t(attendu.size()) - 1);
  EXPECT_EQ(sans[6], "tailleancragesinduits=0.00999999977648258");

  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/cable.des";
  {
    TTextFileWriter f(chemin);
    c.Ecrire_DansfichierDes(f);
    f.Close();
  }
  // Binary mode keeps the line ends as written, so they are part of the comparison too.
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream contenu;
  contenu << f.rdbuf();
  EXPECT_EQ(contenu.str(), sans.Text());
}

TEST(CableDES, WrittenLinesReadBackIntoAnEmptyBlock) {
  t_Cable c;
  remplir(c.pCable());
  c.pCable().posi = {1, 2, 3};
  c.pCable().Developpement = true;
  c.ReInitFromParams(true);
  TStringList l;
  c.Ecrire_DansStringList(l, "", nullptr, false, false);

  t_pCable lu;
  for (std::string ligne : l.Lines()) {
    // The opening and closing lines frame the element and hold no parameter, so they are not
    // passed to the block.
    if (ligne[0] == '[' || ligne == "]") continue;
    bool suite = false;
    ASSERT_TRUE(lu.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite))
        << ligne;
  }
  expectMemeDescription(lu, c.pCable());
  EXPECT_EQ(lu.nom, "V1");
  EXPECT_EQ(lu.posi, (t_vect3{1, 2, 3}));
  EXPECT_TRUE(lu.Developpement);
  EXPECT_EQ(lu.f_internalPointSize, 0.02f);
  EXPECT_EQ(lu.listePoints.Items(), c.pCable().listePoints.Items());
}

// ---- Streams

TEST(CableStream, MarginsOnlyAfterTheirFormatDate) {
  t_pCable source;
  remplir(source);
  TMemoryStream ancien, nouveau;
  source.WriteToStream(ancien, "11062025", rtDouble);
  source.WriteToStream(nouveau, "12062025", rtDouble);
  // Two margins of 8 bytes each in double width.
  EXPECT_EQ(nouveau.Size() - ancien.Size(), 16);

  ancien.SetPosition(0);
  t_pCable luAncien(ancien, "11062025", rtDouble);
  // With the older date the reader must not ask for the margins: it stops exactly at the end and
  // leaves them at 0.
  EXPECT_EQ(ancien.Position(), ancien.Size());
  EXPECT_EQ(luAncien.f_Qel_StartMarginForSubElems, 0);
  EXPECT_EQ(luAncien.f_Qel_EndMarginForSubElems, 0);
  EXPECT_EQ(luAncien.f_Qel_TargetLength, 12.5f);

  nouveau.SetPosition(0);
  t_pCable luNouveau(nouveau, "12062025", rtDouble);
  EXPECT_EQ(luNouveau.f_Qel_StartMarginForSubElems, 0.1f);
  EXPECT_EQ(luNouveau.f_Qel_EndMarginForSubElems, 0.2f);
}

TEST(CableStream, ElementRecordRoundTripsAtEachWidth) {
  ElementFactory factory;
  RegisterSceneElementClasses(factory);
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(r));
    t_Cable source;
    remplir(source.pCable());
    source.ReInitFromParams(true);
    TMemoryStream s;
    source.WriteElt3dToStream(&s, kVersionCableDes, r, {}, nullptr, false);
    s.SetPosition(0);
    std::unique_ptr<t_element3D> lu = factory.CreateNewElement(CABLE, &s, kVersionCableDes, r);
    // The record has to be consumed to its last byte, or an element following it in a longer
    // stream would be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    auto* cable = dynamic_cast<t_Cable*>(lu.get());
    ASSERT_NE(cable, nullptr);
    expectMemeBloc(cable->pCable(), source.pCable());
    EXPECT_EQ(cable->GetIdentificateur(), "V1");
    EXPECT_TRUE(cable->f_positionnementGlobal);
    EXPECT_TRUE(cable->GetExcludedFromTrimmingPreProcess());

    std::unique_ptr<t_element3D> copie = cable->get_copy();
    auto* c2 = dynamic_cast<t_Cable*>(copie.get());
    ASSERT_NE(c2, nullptr);
    expectMemeBloc(c2->pCable(), source.pCable());
    EXPECT_NE(&c2->pCable(), &cable->pCable());
  }
}

// The record's bytes written field by field in the format's order, so that a writer and
// a reader agreeing on a wrong order cannot pass.
TEST(CableStream, ElementRecordBytesAtEachWidth) {
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(r));
    t_Cable source;
    remplir(source.pCable());
    // Gives the element the name V1 of its block. f_listePts keeps the two points of remplir, as
    // the expected bytes show; the three references are not resolved here.
    source.ReInitFromParams(true);
    TMemoryStream ecrit;
    source.WriteElt3dToStream(&ecrit, kVersionCableDes, r, {}, nullptr, false);

    TMemoryStream attendu;
    auto reel = [&](float v) { WriteReelToStream(attendu, r, v); };
    // Name and flag lists start with a 32-bit count, point and colour lists with a 64-bit one.
    // Mixing them up would shift what follows by four bytes.
    auto noms = [&](std::initializer_list<const char*> l) {
      WriteIntegerToStream(attendu, int32_t(l.size()));
      for (const char* n : l) WriteStringToStream(attendu, n);
    };
    WriteByteToStream(attendu, CABLE);
    WriteStringToStream(attendu, "V1");
    WriteBooleanToStream(attendu, true);  // drawable
    // The qualified call writes the base part alone, with its own writer, so this test fixes the
    // cable's bytes after it and not the layout of the base block.
    source.pCable().t_pElt::WriteToStream(attendu, kVersionCableDes, r);
    WriteInt64ToStream(attendu, 2);  // f_listePts
    for (float v : {0.0f, 0.0f, 10.0f, 0.5f, 1.0f, 5.0f}) reel(v);
    noms({"MAST", "SPR1", "HULL"});
    noms({"TOP", "TIP", "CHAINPLATE"});
    reel(0.02f);                     // f_internalPointSize
    WriteInt64ToStream(attendu, 2);  // listePoints
    for (float v : {1.5f, 2.0f, 3.0f, 0.25f, 0.0f, 0.0f}) reel(v);
    noms({"T1", "T2"});
    WriteIntegerToStream(attendu, 2);  // listeRefPointsInverse
    WriteBooleanToStream(attendu, true);
    WriteBooleanToStream(attendu, false);
    WriteInt64ToStream(attendu, 1);  // listeCouleurs
    for (uint8_t o : {10, 20, 30, 40}) WriteByteToStream(attendu, o);
    WriteIntegerToStream(attendu, 1);  // listeCouleursDefault
    WriteBooleanToStream(attendu, false);
    reel(0.008f);                          // f_diametreSection
    WriteBooleanToStream(attendu, true);   // f_ExcludedFromTrimmingPreProcess
    WriteIntegerToStream(attendu, 4);      // f_SubElementNumber
    WriteBooleanToStream(attendu, true);   // f_GenerateTrackOnCable
    // Section area, torsional constant, Young and shear moduli, Poisson ratio, density, cable
    // stiffness, rotation stiffness, breaking load, linear mass. The stream keeps the area as
    // 50.27, without the division used in the text.
    for (float v : {50.27f, 4.02f, 190.0f, 73.0f, 0.29f, 8000.0f, 12000000.0f, 3000000.0f, 60000.0f, 0.395f}) reel(v);
    WriteIntegerToStream(attendu, 3);  // f_StructureCableType
    WriteIntegerToStream(attendu, 2);  // f_StructureSolverMode
    reel(1.1f);                        // f_StructureCalculateDragCd0
    WriteIntegerToStream(attendu, 7);  // f_StructureCalculateDragNGauss
    WriteIntegerToStream(attendu, 1);  // f_StructureTrimmingMode
    reel(1500);
    reel(-0.012f);
    WriteStringToStream(attendu, "Dyform 8");
    WriteStringToStream(attendu, "Main");
    reel(12.5f);
    reel(0.1f);
    reel(0.2f);
    EXPECT_EQ(ecrit.Bytes(), attendu.Bytes());

    // The pinned bytes read back into the same block.
    ElementFactory factory;
    RegisterSceneElementClasses(factory);
    attendu.SetPosition(0);
    std::unique_ptr<t_element3D> lu = factory.CreateNewElement(CABLE, &attendu, kVersionCableDes, r);
    EXPECT_EQ(attendu.Position(), attendu.Size());
    auto* cable = dynamic_cast<t_Cable*>(lu.get());
    ASSERT_NE(cable, nullptr);
    expectMemeBloc(cable->pCable(), source.pCable());
  }
}

TEST(CableStream, CutShortOrOversizedListsAreReadErrors) {
  t_pCable source;
  remplir(source);
  TMemoryStream complet;
  source.WriteToStream(complet, kVersionCableDes, rtSingle);
  // In single width the block ends with two 4-byte margins. One byte less cuts the last margin;
  // nine remove both and one byte of the target length; the last case loses half of the block.
  for (int64_t coupe : {int64_t(1), int64_t(9), complet.Size() / 2}) {
    TMemoryStream court;
    court.Write(complet.Memory(), complet.Size() - coupe);
    court.SetPosition(0);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_THROW((t_pCable{court, kVersionCableDes, rtSingle}), EReadError) << coupe;
  }

  // The point count right after the base block, made huge.
  TMemoryStream base;
  // Its size is the offset of the 64-bit count of f_listePts, the first field after the base part.
  source.t_pElt::WriteToStream(base, kVersionCableDes, rtSingle);
  std::vector<uint8_t> octets = complet.Bytes();
  // About 1.1e12 points, far more than the remaining bytes can hold; the reader has to fail with
  // EReadError rather than build such a list.
  const int64_t enorme = int64_t(1) << 40;
  std::memcpy(octets.data() + base.Size(), &enorme, sizeof enorme);
  TMemoryStream faux;
  faux.Write(octets.data(), int64_t(octets.size()));
  faux.SetPosition(0);
  EXPECT_THROW((t_pCable{faux, kVersionCableDes, rtSingle}), EReadError);
}

}  // namespace
