/*
 * Feeds short texts to LireObjetsCST and checks the objects it builds, section by section, through
 * their number, fields and links. Lecture does the whole read in its constructor, and Objets then
 * picks the children of one class in reading order, so pts[0] in a test is the first point of its
 * text. Links are compared as pointers with objects of the same tree, which shows that an index
 * was resolved to that very object. The later tests turn to block boundaries, shared indices, the
 * lookup tables, the section filter and the grouping of membrane elements.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_list.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_texte.h"

namespace cst_texte_sections_test {

// A root list (its own top list) read from a text without header.
struct Lecture {
  // Owns the objects read. Objets hands out raw pointers into it, so a Lecture must outlive them.
  std::unique_ptr<t_CST_listeObject> liste = std::make_unique<t_CST_listeObject>();
  // Goes in as the first line to read and comes back as the line after the last one consumed,
  // counted from 0.
  int32_t fin = 0;

  // An empty filter lets every section in, and p_grouper false leaves membrane elements directly
  // in the list. The list is new, so there is nothing to clear first.
  explicit Lecture(std::string_view p_texte, const std::string& p_filtre = "", bool p_grouper = false) {
    liste->topliste = liste.get();
    TStringList lignes;
    lignes.SetText(p_texte);
    LireObjetsCST(lignes, fin, liste.get(), p_filtre, /*p_vider=*/false, p_grouper);
  }

  // The objects of class T among the list's own children, in order.
  template <class T>
  std::vector<T*> Objets() const {
    // Looks at direct children only: elements that grouping has put in a nested list are not found
    // from here.
    std::vector<T*> objets;
    for (int32_t i = 0; i < liste->NbEnfants(); ++i)
      if (auto* o = dynamic_cast<T*>(liste->Enfant(i))) objets.push_back(o);
    return objets;
  }
};

std::vector<std::string> Noms(const t_CST_PT& p_point) { return p_point.nomsCST.Lines(); }

// The column titles after the keyword do not start with an index and give no point. Spaces and
// commas both separate fields, and a line may mix them.
TEST(CstTexteSectionPTS, NatureFreedomMassNamesAndIdentifier) {
  const Lecture l(
      "PTS\n"
      "Index X Y Z Nature Freedom Mass Names\n"
      "4 1.5 -2 3e1 1 xz 2.5 Hounds\n"
      "5,1,2,3,0,3,0 \"A\" \"B\"\n"
      "6,1,2,3, ,123,0\n"
      "7 0 0 0 2 0 0 a b\n"
      "\n");
  const auto pts = l.Objets<t_CST_PTS>();
  ASSERT_EQ(4u, pts.size());
  EXPECT_EQ(4, pts[0]->indice);
  EXPECT_EQ((t_vect3{1.5f, -2, 30}), pts[0]->Pos);
  EXPECT_EQ(NPTS_Rot, pts[0]->Nature);
  // A freedom that is not a number, here "xz", is kept in upper case in LiberteCustom while
  // Liberte holds 1. A numeric one goes to Liberte and leaves the custom text empty.
  EXPECT_EQ(1, pts[0]->Liberte);
  EXPECT_EQ("XZ", pts[0]->LiberteCustom);
  EXPECT_EQ(2.5f, pts[0]->Masse);
  EXPECT_EQ(std::vector<std::string>{"Hounds"}, Noms(*pts[0]));
  EXPECT_EQ("PTS_4 (Hounds)", pts[0]->f_identificateur);
  EXPECT_TRUE(pts[0]->f_estSelectionnable);

  EXPECT_EQ(NPTS_Pos, pts[1]->Nature);
  EXPECT_EQ(3, pts[1]->Liberte);
  EXPECT_EQ("", pts[1]->LiberteCustom);
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), Noms(*pts[1]));
  // The identifier repeats the name text as written, quotes included, whereas nomsCST holds the
  // separate names without them.
  EXPECT_EQ("PTS_5 (\"A\" \"B\")", pts[1]->f_identificateur);

  // An empty nature token, then no names.
  EXPECT_EQ(NPTS_Pos, pts[2]->Nature);
  EXPECT_EQ(123, pts[2]->Liberte);
  EXPECT_EQ(0, pts[2]->nomsCST.Count());
  EXPECT_EQ("PTS_6", pts[2]->f_identificateur);

  // Nature 2 ends up as NPTS_Pos, like 0 and the empty token; of the values tried here, 1 alone
  // gives NPTS_Rot.
  EXPECT_EQ(NPTS_Pos, pts[3]->Nature);
  EXPECT_EQ(std::vector<std::string>{"a b"}, Noms(*pts[3]));
  // Keyword, titles, four points and the closing blank line make seven lines, so the next read
  // would start at 7.
  EXPECT_EQ(7, l.fin);
}

// The fields are index, base point, reference point, three coordinates and names. Links are
// resolved while reading, so what a line can refer to depends on its place in the text.
TEST(CstTexteSectionPTD, LinksToPointsReadEarlierAndLeavesUnknownIndicesEmpty) {
  const Lecture l(
      "PTS\n"
      "1 10 0 0 0 0 0 Base\n"
      "2 0.6 0 0 1 0 0 Rot\n"
      "\n"
      "PTD\n"
      "3 1 -1 0 0 5 Up\n"
      "4 3 2 1 2 3 \"Tip\" \"End\"\n"
      "5 77 78 1 1 1\n"
      "6 7 1 0 0 0\n"
      "7 6 3 0 0 0\n"
      "\n");
  const auto pts = l.Objets<t_CST_PTS>();
  const auto ptd = l.Objets<t_CST_PTD>();
  ASSERT_EQ(5u, ptd.size());
  EXPECT_EQ(pts[0], ptd[0]->lienP);
  // Index -1 matches no point, so the link stays null.
  EXPECT_EQ(nullptr, ptd[0]->lienPr);
  EXPECT_EQ((t_vect3{0, 0, 5}), ptd[0]->f_Pos);
  EXPECT_EQ("PTD_3 (Up)", ptd[0]->f_identificateur);
  // f_Pos is an offset from the base point: (10, 0, 0) plus (0, 0, 5) gives (10, 0, 5).
  EXPECT_EQ((t_vect3{10, 0, 5}), GetPositionAbsoluePtCST(ptd[0]));
  EXPECT_TRUE(ptd[0]->f_estSelectionnable);

  // The base may itself be a PTD: index 3 is the first line of this same section.
  EXPECT_EQ(ptd[0], ptd[1]->lienP);
  EXPECT_EQ(pts[1], ptd[1]->lienPr);
  EXPECT_EQ((t_vect3{1, 2, 3}), ptd[1]->f_Pos);  // stored unchanged
  EXPECT_EQ("PTD_4 (\"Tip\" \"End\")", ptd[1]->f_identificateur);

  EXPECT_EQ(nullptr, ptd[2]->lienP);
  EXPECT_EQ(nullptr, ptd[2]->lienPr);
  // A later point is not read yet; a reference point must be structural.
  EXPECT_EQ(nullptr, ptd[3]->lienP);
  EXPECT_EQ(pts[0], ptd[3]->lienPr);
  // Point 6 stands one line above and is found as a base. Index 3, asked for as reference, belongs
  // to a PTD and is therefore refused.
  EXPECT_EQ(ptd[3], ptd[4]->lienP);
  EXPECT_EQ(nullptr, ptd[4]->lienPr);
}

// Each cable takes two lines: its fields, then the line that follows DATAFILS with the point
// indices. Lines between the fields and DATAFILS are passed over, so a comment there does no harm.
TEST(CstTexteSectionSFT, DataLineGivesEndsAndIntermediatePoints) {
  const Lecture l(
      "PTS\n"
      "1 0 0 0 0 0 0\n"
      "2 0 0 1 0 0 0\n"
      "3 0 0 2 0 0 0\n"
      "4 0 0 3 0 0 0\n"
      "\n"
      "TFL\n"
      "8 0.004 2.5e6 0.02 Dyneema 6mm\n"
      "\n"
      "SFT\n"
      "Index N Type Delta Name\n"
      "3 4 8 0.25 stay\n"
      "comment line before the data\n"
      "DATAFILS\n"
      "1 2 3 4\n"
      "4 1 9 0\n"
      "DATAFILS\n"
      "3\n"
      "5 0 8 0\n"
      "DATAFILS\n"
      "\n"
      "\n");
  const auto pts = l.Objets<t_CST_PTS>();
  const auto tfl = l.Objets<t_CST_TFL>();
  const auto sft = l.Objets<t_CST_SFT>();
  ASSERT_EQ(1u, tfl.size());
  EXPECT_EQ(0.004f, tfl[0]->RayonExt);
  EXPECT_EQ(2.5e6f, tfl[0]->RigiditeEA_N);
  EXPECT_EQ(0.02f, tfl[0]->masseL);
  EXPECT_EQ("Dyneema 6mm", tfl[0]->nomCST);
  EXPECT_EQ("TFL_8 (Dyneema 6mm)", tfl[0]->f_identificateur);

  ASSERT_EQ(3u, sft.size());
  // With N = 4 and the data "1 2 3 4", the first index is one end, the last is the other, and 2
  // and 3 become the intermediate points in that order.
  EXPECT_EQ(pts[0], sft[0]->lienP1);
  EXPECT_EQ((ElementRefs{pts[1], pts[2]}), sft[0]->PtsIntermediaires);
  EXPECT_EQ(pts[3], sft[0]->lienP2);
  EXPECT_EQ(tfl[0], sft[0]->lienTFL);
  EXPECT_EQ(0.25f, sft[0]->deltaIni);
  EXPECT_EQ("stay", sft[0]->nomCST);
  EXPECT_EQ("SFT_3 (stay)", sft[0]->f_identificateur);
  EXPECT_TRUE(sft[0]->f_estSelectionnable);

  // With N = 1 the only index fills lienP1. The second end stays null instead of repeating the
  // first.
  EXPECT_EQ(pts[2], sft[1]->lienP1);
  EXPECT_EQ(nullptr, sft[1]->lienP2);
  EXPECT_TRUE(sft[1]->PtsIntermediaires.empty());
  // Type 9 is not among the TFL read, so the link is null but the cable is still created.
  EXPECT_EQ(nullptr, sft[1]->lienTFL);
  EXPECT_EQ("SFT_4", sft[1]->f_identificateur);

  // No points asked: the line after DATAFILS (here blank) is passed over.
  EXPECT_EQ(nullptr, sft[2]->lienP1);
  EXPECT_EQ(nullptr, sft[2]->lienP2);
}

// The cable asks for two points but no DATAFILS follows. Neither the blank line nor the PTS
// keyword stops the search, so the point section is consumed with it.
TEST(CstTexteSectionSFT, MissingDataLineLeavesTheCableWithoutPoints) {
  const Lecture l(
      "SFT\n"
      "3 2 -1 0 shroud\n"
      "\n"
      "PTS\n"
      "1 0 0 0 0 0 0\n");
  const auto sft = l.Objets<t_CST_SFT>();
  ASSERT_EQ(1u, sft.size());
  EXPECT_EQ(nullptr, sft[0]->lienP1);
  EXPECT_EQ(nullptr, sft[0]->lienP2);
  EXPECT_TRUE(sft[0]->PtsIntermediaires.empty());
  // The search for the data line ran to the end of the text.
  EXPECT_TRUE(l.Objets<t_CST_PTS>().empty());
  EXPECT_EQ(5, l.fin);
}

// The first block gives each section its number of outline points, K. The second block holds the
// coordinates, one line per section in the same order, as y z pairs follow one another without any
// index.
TEST(CstTexteSectionSCM, SecondBlockFillsTheOutlinesInOrder) {
  const Lecture l(
      "SCM\n"
      "Index K ES EIy EIz GJ Ml kCisy kCisz Name\n"
      "2 2 7.5e7 80000 81000 150000 0.5 0.4 0.3 Mast section\n"
      "3 3 1.1 2 3 4 5 6 7\n"
      "\n"
      "\n"
      "Outlines\n"
      "0.1 0.2 0.3 0.4\n"
      "1,2,3,4,5,6\n"
      "9 9\n"
      "\n"
      "PRL\n"
      "1 -1 -1 -1 -1 2 3 7 1.25 0.1 0.2 0.3 0.9 boom\n"
      "\n");
  const auto scm = l.Objets<t_CST_SCM>();
  ASSERT_EQ(2u, scm.size());
  EXPECT_EQ(double(7.5e7f), scm[0]->ES);
  EXPECT_EQ(double(80000.0f), scm[0]->EIy);
  EXPECT_EQ(double(81000.0f), scm[0]->EIz);
  EXPECT_EQ(double(150000.0f), scm[0]->GJ);
  EXPECT_EQ(0.5f, scm[0]->Ml);
  EXPECT_EQ(0.4f, scm[0]->kCisy);
  EXPECT_EQ(0.3f, scm[0]->kCisz);
  EXPECT_EQ("Mast section", scm[0]->nomCST);
  EXPECT_EQ("", scm[0]->f_identificateur);
  // 1.1 has no exact binary form, so this comparison shows that the real is read in single
  // precision and then widened: double(1.1f) differs from 1.1.
  EXPECT_EQ(double(1.1f), scm[1]->ES);
  // K = 2 takes four reals as two points, and K = 3 takes six as three. The extra line "9 9" has
  // no section left to fill and changes neither outline.
  ASSERT_EQ(2, scm[0]->listeCoordsPtsSection.Count());
  EXPECT_EQ((t_vect2{0.1f, 0.2f}), scm[0]->listeCoordsPtsSection.get_element(0));
  EXPECT_EQ((t_vect2{0.3f, 0.4f}), scm[0]->listeCoordsPtsSection.get_element(1));
  ASSERT_EQ(3, scm[1]->listeCoordsPtsSection.Count());
  EXPECT_EQ((t_vect2{5, 6}), scm[1]->listeCoordsPtsSection.get_element(2));
  EXPECT_EQ(0, scm[0]->listeCoordsPtsSection2.Count());

  const auto prl = l.Objets<t_CST_PRL>();
  ASSERT_EQ(1u, prl.size());
  // The sixth and seventh fields are section indices, 2 and 3, not positions in the list: they
  // lead to scm[0] and scm[1].
  EXPECT_EQ(scm[0], prl[0]->lienSec1);
  EXPECT_EQ(scm[1], prl[0]->lienSec2);
  EXPECT_EQ(7, prl[0]->discretisation);
  EXPECT_EQ(1.25f, prl[0]->longueurNaturelle);
  EXPECT_EQ((t_vect4{0.1f, 0.2f, 0.3f, 0.9f}), prl[0]->quaternion);
  EXPECT_EQ("PRL_1 (boom)", prl[0]->f_identificateur);
}

// The order is index, two ends, two reference points, two sections, discretisation and length.
// Both reference points may be the same object, and section 9, which does not exist, gives null.
TEST(CstTexteSectionPRL, EndsReferencePointsAndSections) {
  const Lecture l(
      "PTS\n"
      "1 0 0 0 0 0 0\n"
      "2 0 0 1 0 0 0\n"
      "3 0 0 0 1 0 0\n"
      "\n"
      "PRL\n"
      "4 1 2 3 3 9 9 5 0\n"
      "\n");
  const auto pts = l.Objets<t_CST_PTS>();
  const auto prl = l.Objets<t_CST_PRL>();
  ASSERT_EQ(1u, prl.size());
  EXPECT_EQ(pts[0], prl[0]->lienP1);
  EXPECT_EQ(pts[1], prl[0]->lienP2);
  EXPECT_EQ(pts[2], prl[0]->lienPR1);
  EXPECT_EQ(pts[2], prl[0]->lienPR2);
  EXPECT_EQ(nullptr, prl[0]->lienSec1);
  EXPECT_EQ((t_vect4{0, 0, 0, 0}), prl[0]->quaternion);  // missing reals read as 0
  EXPECT_EQ("PRL_4", prl[0]->f_identificateur);
}

// No TIS section is present, so the colour comes from the fabric number alone and not from a
// fabric found. Numbers 1 to 9 have their own colour; 0, 12 and -1 get the grey (100, 100, 100).
TEST(CstTexteSectionT3L, ColourByFabricIndex) {
  struct Cas {
    int tissu;
    t_coulRGB couleur;
  };
  const Cas cas[] = {
      {0, {100, 100, 100}}, {1, {100, 0, 0}},    {2, {0, 100, 0}},     {3, {0, 0, 100}},
      {4, {100, 100, 0}},   {5, {0, 100, 100}},  {6, {100, 0, 100}},   {7, {50, 100, 150}},
      {8, {150, 100, 50}},  {9, {50, 150, 100}}, {12, {100, 100, 100}}, {-1, {100, 100, 100}},
  };
  std::string texte = "T3L\n";
  // All elements carry index 1: a repeated index does not drop or merge objects, and the order of
  // the lines still matches cas.
  for (const Cas& c : cas) texte += "1 -1 -1 -1 " + std::to_string(c.tissu) + " 0 0 0 0\n";
  const Lecture l(texte);
  const auto t3l = l.Objets<t_CST_T3L>();
  // Must stop the test on a mismatch, because the loop below uses the position in t3l to index
  // cas.
  ASSERT_EQ(std::size(cas), t3l.size());
  for (size_t i = 0; i < t3l.size(); ++i) {
    const t_coulRGB& attendu = cas[i].couleur;
    EXPECT_EQ(attendu, t3l[i]->f_couleur) << cas[i].tissu;
    // The four material colours are the byte colour scaled to 0..1 with full opacity: 100 becomes
    // 100 / 255, about 0.392.
    const t_coul4 materiau{attendu.R / 255.0f, attendu.G / 255.0f, attendu.B / 255.0f, 1.0f};
    EXPECT_EQ(materiau, t3l[i]->f_couleurAmbiante) << cas[i].tissu;
    EXPECT_EQ(materiau, t3l[i]->f_couleurDiffuse) << cas[i].tissu;
    EXPECT_EQ(materiau, t3l[i]->f_couleurSpeculaire) << cas[i].tissu;
    EXPECT_EQ(materiau, t3l[i]->f_couleurEmission) << cas[i].tissu;
  }
}

// Base positions are worked out during the read, so the points stand before the elements that use
// them. The keyword "t3l" also shows that case does not matter.
TEST(CstTexteSectionT3L, PointsFabricLengthsAndPositionsAtReading) {
  const Lecture l(
      "PTS\n"
      "1 1 2 3 0 0 0\n"
      "2 4 5 6 0 0 0\n"
      "\n"
      "PTD\n"
      "3 2 -1 0 0 1\n"
      "\n"
      "TIS\n"
      "6\n"
      "fabric line 2\n"
      "\n"
      "3 skipped as well\n"
      "7\n"
      "a\n"
      "b\n"
      "c\n"
      "\n"
      "t3l\n"
      "012 1 2 3 7 12.5 1.5 2.5 3.5\n"
      "13 3 2 1 6 0 1 1 1\n"
      "\n");
  const auto pts = l.Objets<t_CST_PTS>();
  const auto ptd = l.Objets<t_CST_PTD>();
  const auto tis = l.Objets<t_CST_TIS>();
  // A fabric takes four lines and only the first gives its index. The blank line and "3 skipped as
  // well" belong to fabric 6, so they neither end the section nor create a fabric 3.
  ASSERT_EQ(2u, tis.size());
  EXPECT_EQ(6, tis[0]->indice);
  EXPECT_EQ(7, tis[1]->indice);
  EXPECT_EQ("Default tis.", tis[1]->NomCST);
  EXPECT_EQ("", tis[1]->f_identificateur);

  const auto t3l = l.Objets<t_CST_T3L>();
  ASSERT_EQ(2u, t3l.size());
  EXPECT_EQ(12, t3l[0]->indice);
  // The name is the index token as written, so the leading zero survives here while indice is 12.
  EXPECT_EQ("012", t3l[0]->nomCST);
  EXPECT_EQ("T3L_12", t3l[0]->f_identificateur);
  EXPECT_EQ(pts[0], t3l[0]->lienP1);
  EXPECT_EQ(pts[1], t3l[0]->lienP2);
  EXPECT_EQ(ptd[0], t3l[0]->lienP3);
  EXPECT_EQ(nullptr, t3l[0]->lienP4);
  EXPECT_EQ(tis[1], t3l[0]->Tissu);
  EXPECT_EQ(12.5f, t3l[0]->AngleTissu);
  EXPECT_EQ(1.5f, t3l[0]->L1);
  EXPECT_EQ(2.5f, t3l[0]->L2);
  EXPECT_EQ(3.5f, t3l[0]->L3);
  EXPECT_EQ(0.0f, t3l[0]->L4);
  EXPECT_EQ((t_vect3{1, 2, 3}), t3l[0]->tempPosP1);
  EXPECT_EQ((t_vect3{4, 5, 6}), t3l[0]->tempPosP2);
  // P3 is the PTD 3, whose absolute position is stored: point 2 at (4, 5, 6) plus the offset (0,
  // 0, 1) gives (4, 5, 7).
  EXPECT_EQ((t_vect3{4, 5, 7}), t3l[0]->tempPosP3);
  EXPECT_EQ((t_vect3{0, 0, 0}), t3l[0]->tempPosP4);
  EXPECT_EQ((t_coulRGB{50, 100, 150}), t3l[0]->f_couleur);
  EXPECT_TRUE(t3l[0]->f_estSelectionnable);
  EXPECT_EQ(tis[0], t3l[1]->Tissu);
  EXPECT_EQ(ptd[0], t3l[1]->lienP1);
}

// After the index, two tokens are passed over before Nx and Ny. The next line also starts with a
// number but gives no second sail, as a section yields one.
TEST(CstTexteSectionVOI, OneSailPerSectionWithItsBlockSkipped) {
  const Lecture l(
      "VOI\n"
      "Index a b Nx Ny Name\n"
      "2 x y 14 20 Mainsail\n"
      "1 this block belongs to the sail\n"
      "   \n"
      "PTS 1 0 0 0 0 0 0\n"
      "\n"
      "VOI\n"
      "3 x y n 21\n"
      "\n"
      "PTS\n"
      "1 0 0 0 0 0 0\n"
      "\n");
  const auto voi = l.Objets<t_CST_VOI>();
  ASSERT_EQ(2u, voi.size());
  EXPECT_EQ(2, voi[0]->indice);
  EXPECT_EQ(14, voi[0]->Nx);
  EXPECT_EQ(20, voi[0]->Ny);
  EXPECT_EQ("Mainsail", voi[0]->nomCST);
  EXPECT_EQ("VOI_2 (Mainsail)", voi[0]->f_identificateur);
  EXPECT_EQ(12, voi[1]->Nx);  // not an integer: the default stays
  EXPECT_EQ(21, voi[1]->Ny);
  EXPECT_EQ("VOI_3", voi[1]->f_identificateur);
  // The line "PTS 1 0 0 0 0 0 0" is not a keyword line because more text follows the word. The one
  // point comes from the last section.
  EXPECT_EQ(1u, l.Objets<t_CST_PTS>().size());
}

// The second token is passed over. The block after the two blank lines is consumed too: "1 2 3"
// starts with an index but gives no third object.
TEST(CstTexteSectionRLS, FieldsThenTheSecondBlockIsPassedOver) {
  const Lecture l(
      "RLS\n"
      "4 z 3 0.5 -0.25 Batten 1\n"
      "5 z n\n"
      "\n"
      "\n"
      "1 2 3\n"
      "PTS\n"
      "\n"
      "PTS\n"
      "1 0 0 0 0 0 0\n"
      "\n");
  const auto rls = l.Objets<t_CST_RLS>();
  ASSERT_EQ(2u, rls.size());
  EXPECT_EQ(4, rls[0]->indice);
  EXPECT_EQ(3, rls[0]->nSection);
  EXPECT_EQ(0.5f, rls[0]->y);
  EXPECT_EQ(-0.25f, rls[0]->z);
  EXPECT_EQ("Batten 1", rls[0]->nomCST);
  // "n" is not an integer, so nSection keeps its default of -1.
  EXPECT_EQ(-1, rls[1]->nSection);
  EXPECT_EQ(1u, l.Objets<t_CST_PTS>().size());
}

// The FFC section creates t_CST_FFB objects. Its fields are split at tabs, so a name may contain
// spaces, and what follows the name is ignored.
TEST(CstTexteSectionFFC, TabFieldsReadWhenPresent) {
  const Lecture l(
      "FFC\n"
      "Index\tA\tB\tC\tModule\n"
      "3\ta\t\t\tb\tc\t2500\n"
      "4\ta\tb\tc\t1200.5\t0.02\t0.03\tAramid;HM\tLuff bundle \tignored\n"
      "\n"
      "\n"
      "PTS\n"
      "1 0 0 0 0 0 0\n"
      "\n");
  const auto ffb = l.Objets<t_CST_FFB>();
  ASSERT_EQ(2u, ffb.size());
  EXPECT_EQ(3, ffb[0]->indice);
  // A run of tabs counts as one separator: the three after "a" do not shift the columns, and 2500
  // is still read as the fifth field.
  EXPECT_EQ(2500.0f, ffb[0]->ModuleEquivalent);
  // The line ends after the modulus, so width and mass keep their default of 0.01 and the texts
  // stay empty.
  EXPECT_EQ(0.01f, ffb[0]->LargeurFuseau);
  EXPECT_EQ(0.01f, ffb[0]->MasseLineaire);
  EXPECT_EQ("", ffb[0]->f_TypeFibre);
  EXPECT_EQ("", ffb[0]->nomCST);
  EXPECT_EQ(1200.5f, ffb[1]->ModuleEquivalent);
  EXPECT_EQ(0.02f, ffb[1]->LargeurFuseau);
  EXPECT_EQ(0.03f, ffb[1]->MasseLineaire);
  // The semicolon in the file becomes a comma in the fibre type.
  EXPECT_EQ("Aramid,HM", ffb[1]->f_TypeFibre);
  EXPECT_EQ("Luff bundle", ffb[1]->nomCST);
  EXPECT_EQ(1u, l.Objets<t_CST_PTS>().size());
}

TEST(CstTexteSections, KeywordsCommentsAndBlankLines) {
  const Lecture l(
      "  pts \t\n"
      "1 0 0 0 0 0 0\n"
      "Comment between object lines\n"
      "2 0 0 0 0 0 0\n"
      "\n"
      "3 0 0 0 0 0 0\n"
      "4 0 0 0 0 0 0\n"
      "PTD\n"
      "\n"
      "Unknown\n"
      "PTS\n"
      "5 0 0 0 0 0 0\n"
      "\n"
      "Pts\n"
      "6 0 0 0 0 0 0\n");
  std::vector<int32_t> indices;
  for (const t_CST_PTS* p : l.Objets<t_CST_PTS>()) indices.push_back(p->indice);
  // A keyword opens a section only at the head of a block. Points 3 and 4 follow the blank line
  // that ended the first section, and point 5 sits in the block headed "Unknown", so all three are
  // lost.
  EXPECT_EQ((std::vector<int32_t>{1, 2, 6}), indices);
  EXPECT_TRUE(l.Objets<t_CST_PTD>().empty());
  // The last section has no closing blank line; the end of the text closes it, after 15 lines.
  EXPECT_EQ(15, l.fin);
}

// Reads into a nested list while the referenced point hangs from the root, so the search has to
// cover the whole tree and not just the list being filled.
TEST(CstTexteSections, ExistingObjectsOfTheTreeAreReferencedAndTheClearFlagFreesThem) {
  auto racine = std::make_unique<t_CST_listeObject>();
  racine->topliste = racine.get();
  auto* sousListe = static_cast<t_CST_listeObject*>(racine->AjouterCST(std::make_unique<t_CST_listeObject>()));
  auto pts = std::make_unique<t_CST_PTS>();
  pts->indice = 9;
  // The root takes ownership with the move; the raw pointer returned is what the link is compared
  // with.
  t_element3D* existant = racine->AjouterCST(std::move(pts));
  TStringList lignes;
  lignes.SetText("PTD\n10 9 -1 0 0 0\n");
  int32_t i = 0;
  LireObjetsCST(lignes, i, sousListe, "", false, false);
  ASSERT_EQ(1, sousListe->NbEnfants());
  EXPECT_EQ(existant, static_cast<t_CST_PTD*>(sousListe->Enfant(0))->lienP);

  // The first read moved i past its text, so it has to go back to 0 before the new one.
  i = 0;
  lignes.SetText("PTD\n11 10 -1 0 0 0\n");
  LireObjetsCST(lignes, i, sousListe, "", /*p_vider=*/true, false);
  ASSERT_EQ(1, sousListe->NbEnfants());
  // Point 10 was in the list before this read. Clearing comes before references are resolved, so
  // index 10 finds nothing and no link to a freed object remains.
  EXPECT_EQ(nullptr, static_cast<t_CST_PTD*>(sousListe->Enfant(0))->lienP);
}

TEST(CstTexteSections, SharedIndicesResolveAsTheTreeSearchDoes) {
  // Two points numbered 1: the first in search order wins, as the list's search says.
  const Lecture l(
      "PTS\n"
      "1 0 0 0 0 0 0 first\n"
      "1 0 0 0 0 0 0 second\n"
      "\n"
      "PTD\n"
      "1 1 1 0 0 0 third\n"
      "2 1 1 0 0 0\n"
      "\n");
  const auto pts = l.Objets<t_CST_PTS>();
  const auto ptd = l.Objets<t_CST_PTD>();
  // Point 1 of the PTD section refers to index 1 and gets the first PTS, not itself. Reading it
  // does not change what index 1 means for the next line either.
  EXPECT_EQ(pts[0], ptd[0]->lienP);
  EXPECT_EQ(pts[0], ptd[1]->lienP);
  EXPECT_EQ(pts[0], ptd[1]->lienPr);
  EXPECT_EQ(l.liste->RecherchePTDPTSByIndice(1, true, true, false), ptd[1]->lienP);
}

TEST(CstTexteIndex, TablesHoldEveryPointOrFabricOfTheTreeAtItsIndex) {
  auto racine = std::make_unique<t_CST_listeObject>();
  racine->topliste = racine.get();
  auto* sousListe = static_cast<t_CST_listeObject*>(racine->AjouterCST(std::make_unique<t_CST_listeObject>()));
  // Both table calls below start from this nested list, yet their results must include what hangs
  // directly from the root.
  sousListe->topliste = racine.get();
  // The index is set before the move, since p_objet is empty afterwards. The tree owns the object
  // and the caller gets a plain pointer.
  auto ajouter = [](t_CST_listeObject* p_liste, auto p_objet, int32_t p_indice) {
    p_objet->indice = p_indice;
    return p_liste->AjouterCST(std::move(p_objet));
  };
  t_element3D* ptsSous = ajouter(sousListe, std::make_unique<t_CST_PTS>(), 3);
  t_element3D* ptd = ajouter(racine.get(), std::make_unique<t_CST_PTD>(), 5);
  t_element3D* ptsRacine = ajouter(racine.get(), std::make_unique<t_CST_PTS>(), 3);
  t_element3D* tis = ajouter(sousListe, std::make_unique<t_CST_TIS>(), 3);
  ajouter(racine.get(), std::make_unique<t_CST_TFL>(), 4);

  t_TableIndicesCST points, tissus;
  IndexerPTDPTSParIndice(sousListe, points);
  IndexerTISParIndice(sousListe, tissus);
  // Index 3 occurs in the nested list and at the root. The root's own point wins, although the
  // nested list was added first.
  EXPECT_EQ((t_TableIndicesCST{{3, ptsRacine}, {5, ptd}}), points);
  // Fabric 3 does not clash with point 3, because each kind has its own table. The TFL with index
  // 4 appears in neither.
  EXPECT_EQ((t_TableIndicesCST{{3, tis}}), tissus);
  (void)ptsSous;
}

// Points, a cable through them, a membrane element and a section.
constexpr const char* kTexteFiltre =
    "PTS\n"
    "1 0 0 0 0 0 0\n"
    "2 0 0 1 0 0 0\n"
    "3 0 1 0 0 0 0\n"
    "\n"
    "SFT\n"
    "1 3 -1 0 jib stay\n"
    "DATAFILS\n"
    "1 3 2\n"
    "\n"
    "T3L\n"
    "1 1 2 3 0 0 1 1 1\n"
    "\n"
    "SCM\n"
    "1 0 1 1 1 1 1 1 1\n"
    "\n"
    "Outlines\n"
    "0\n"
    "\n";

// References reach only objects actually read, so leaving a section out also empties the links
// that other sections make to it.
TEST(CstTexteFiltre, OnlyTheSectionsNamedAreRead) {
  const Lecture cables(kTexteFiltre, "SFT");
  ASSERT_EQ(1, cables.liste->NbEnfants());
  const auto sft = cables.Objets<t_CST_SFT>();
  ASSERT_EQ(1u, sft.size());
  EXPECT_EQ(nullptr, sft[0]->lienP1);
  // The intermediate point keeps its place as a null entry, so the count still follows the data
  // line. Code that walks this list must expect null.
  EXPECT_EQ((ElementRefs{nullptr}), sft[0]->PtsIntermediaires);
  EXPECT_EQ(nullptr, sft[0]->lienP2);

  // The filter holds several keywords separated by spaces and ignores case. Naming PTD, which the
  // text does not contain, does no harm.
  const Lecture pointsEtCables(kTexteFiltre, "pts ptd sft");
  const auto pts = pointsEtCables.Objets<t_CST_PTS>();
  const auto sft2 = pointsEtCables.Objets<t_CST_SFT>();
  EXPECT_EQ(4, pointsEtCables.liste->NbEnfants());
  ASSERT_EQ(1u, sft2.size());
  EXPECT_EQ(pts[0], sft2[0]->lienP1);
  EXPECT_EQ((ElementRefs{pts[2]}), sft2[0]->PtsIntermediaires);
  EXPECT_EQ(pts[1], sft2[0]->lienP2);

  const Lecture tout(kTexteFiltre);
  // Three points, one cable, one membrane element and one section make six.
  EXPECT_EQ(6, tout.liste->NbEnfants());
}

// With grouping on, each T3L section that holds elements becomes a child list, and its comment
// lines become the list's name. The third section added here has a comment but no element, so no
// list is kept for it.
TEST(CstTexteFiltre, GroupFlagPutsEachMembraneSectionInALockedList) {
  const std::string texte = std::string(kTexteFiltre) +
                            "T3L\n"
                            "Jib panel\n"
                            "2 1 2 3 1 0 1 1 1\n"
                            "Second comment\n"
                            "3 3 2 1 2 0 1 1 1\n"
                            "\n"
                            "T3L\n"
                            "Nothing here\n"
                            "\n";
  const Lecture l(texte, "", /*p_grouper=*/true);
  EXPECT_TRUE(l.Objets<t_CST_T3L>().empty());
  const auto groupes = l.Objets<t_CST_listeObject>();
  ASSERT_EQ(2u, groupes.size());
  EXPECT_EQ("", groupes[0]->nomCST);
  EXPECT_EQ("", groupes[0]->f_identificateur);
  ASSERT_EQ(1, groupes[0]->NbEnfants());
  // Comments from before and between the elements are joined in order, each ended by CR LF.
  EXPECT_EQ("Jib panel\r\nSecond comment\r\n", groupes[1]->nomCST);
  EXPECT_EQ("Jib panel\r\nSecond comment\r\n", groupes[1]->f_identificateur);
  EXPECT_TRUE(groupes[1]->f_locked);
  EXPECT_EQ(l.liste.get(), groupes[1]->topliste);
  ASSERT_EQ(2, groupes[1]->NbEnfants());
  auto* t3l = dynamic_cast<t_CST_T3L*>(groupes[1]->Enfant(1));
  ASSERT_NE(nullptr, t3l);
  EXPECT_EQ(3, t3l->indice);
  // Elements inside a group still resolve their points from the enclosing list: the first point
  // index of element 3 is 3.
  EXPECT_EQ(l.Objets<t_CST_PTS>()[2], t3l->lienP1);
  // The object list order is the file order.
  EXPECT_EQ(groupes[0], l.liste->Enfant(4));
  // Three points and the cable take places 0 to 3, the first group 4, the SCM section 5 and the
  // second group 6.
  EXPECT_EQ(groupes[1], l.liste->Enfant(6));
  EXPECT_EQ(7, l.liste->NbEnfants());
}

}  // namespace cst_texte_sections_test
