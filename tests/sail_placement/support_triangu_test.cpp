// The support element: its anchorages, mast lines and mesh, its DES block and record.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "placement_fixtures.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace support_triangu_test {

using namespace placementtest;

namespace {

constexpr float kTol = 1e-5f;

// The names and the points are parallel lists, so the index of a name finds its point. An unknown
// name gives -1; it is reported and a default point returned, since -1 must not reach get_element.
t_vect3 ancrage(t_SupportTriangu& s, const std::string& nom) {
  const int32_t i = s.GetNomAncragesInduits().IndexOf(nom);
  EXPECT_GE(i, 0) << nom;
  return i < 0 ? t_vect3{} : s.GetAncragesInduits().get_element(i);
}

// With no rake and no bend the mast stands upright, and one diameter serves top and bottom. Its
// front is then at x = -J, its back at -J - diam, and its head at bas + p + top.
std::unique_ptr<t_pSupportTriangu> mastDroit(float J, float diam, float bas, float p, float top) {
  auto b = std::make_unique<t_pSupportTriangu>();
  b->cotes.quete = 0;
  b->cotes.vaCintreMat = 0;
  b->cotes.J = J;
  b->cotes.diamBasMat = diam;
  b->cotes.diamHautMat = diam;
  b->cotes.BAS = bas;
  b->cotes.P = p;
  b->cotes.PToTopMast = top;
  return b;
}

// With J 3 and a diameter of 0.1, the foot's front is at -3, its back at -3.1 and its centre at
// -3.05. The front line is still null after construction, as it is built only when asked for.
TEST(SupportTriangu, DefaultsAndTheSevenAnchorages) {
  t_SupportTriangu s;
  const t_pSupportTriangu& p = s.pSupportTriangu();
  EXPECT_EQ(p.cotes, t_cotesSupportTriangu{});
  EXPECT_EQ(p.cotes.quete, 0.0174533f);
  EXPECT_EQ(p.teinte.R, 50);
  EXPECT_EQ(p.teinte.G, 50);
  EXPECT_EQ(p.teinte.B, 50);
  EXPECT_EQ(s.GetGenreElt(), SUPPORTTRIANGU);
  EXPECT_EQ(s.f_genre, "GEOCOMBINATION");
  EXPECT_EQ(s.f_polygoneAvantMat, nullptr);

  EXPECT_EQ(s.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"GenoaTack", "MastFoot", "MastFootFront", "MastFootBack",
                                      "MastHead", "MastHeadFront", "MastHeadBack"}));
  EXPECT_TRUE(PointsProches(ancrage(s, "GenoaTack"), {0, 0, 0}, 0));
  EXPECT_TRUE(PointsProches(ancrage(s, "MastFoot"), {-3.05f, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(ancrage(s, "MastFootFront"), {-3, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(ancrage(s, "MastFootBack"), {-3.1f, 0, 0}, kTol));
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(s.GetRotAncragesInduits().get_element(i), mat44_identite);
  // The masthead is 11.1 up the mast, then raked by one degree about the foot.
  const double q = 0.0174533;
  // The height 11.1 is BAS 1 + P 10 + 0.1 above it. The rake gives x = -3.05 - 0.1937 = -3.2437
  // and y = 11.0983. The default bend does not enter the sum: it leaves the masthead where the
  // rake puts it.
  EXPECT_TRUE(PointsProches(ancrage(s, "MastHead"),
                            {float(-3.05 - 11.1 * std::sin(q)), float(11.1 * std::cos(q)), 0}, 1e-4f));
}

TEST(SupportTriangu, StraightMastHeadPointsStandAtJAndH) {
  // The head is at 1.5 + 8 + 0.5 = 10, and the centre at -(2.5 + 0.2 / 2) = -2.6.
  t_SupportTriangu s(mastDroit(2.5f, 0.2f, 1.5f, 8, 0.5f));
  EXPECT_TRUE(PointsProches(ancrage(s, "MastHeadFront"), {-2.5f, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(ancrage(s, "MastHeadBack"), {-2.7f, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(ancrage(s, "MastHead"), {-2.6f, 10, 0}, kTol));
  const t_polygone_2d avant(s.polygoneAvantMat());
  const t_polygone_2d arriere(s.polygoneArriereMat());
  ASSERT_EQ(avant.Count(), 30);
  ASSERT_EQ(arriere.Count(), 30);
  // Thirty points bound 29 equal steps, so point 0 is at the foot and point 29 exactly at the
  // height of 10.
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_NEAR(avant.get_element(i)[0], -2.5f, kTol);
    EXPECT_NEAR(arriere.get_element(i)[0], -2.7f, kTol);
    EXPECT_NEAR(avant.get_element(i)[1], 10.0f * float(i) / 29, 1e-4f);
  }
  EXPECT_EQ(s.polygoneAvantMatProlongeEnHaut().Count(), 0);
}

TEST(SupportTriangu, SectionsAreEllipsesOfConstantProportion) {
  auto b = mastDroit(3, 0.2f, 1, 10, 0.1f);
  b->cotes.diamHautMat = 0.08f;
  b->cotes.quete = 0.05f;
  b->cotes.vaCintreMat = 0.01f;
  t_SupportTriangu s(std::move(b));
  const t_liste_vect3& n = s.Noeuds();
  // Thirty sections of 37 points and two single points make 1112 nodes. The count must hold before
  // the indexing below, so a mismatch stops the test.
  ASSERT_EQ(n.Count(), 30 * 37 + 2);
  EXPECT_EQ(s.f_Mailles.Count(), 30 + 37 + 1);
  // Between neighbouring sections lie 36 four-sided panels, each split into two triangles: 36 * 29
  // * 2 = 2088.
  EXPECT_EQ(s.f_facettes.Count(), 36 * 29 * 2);
  // The foot, a section in between and the head, so that the taper is checked at both ends and
  // inside.
  for (int32_t i : {0, 7, 29}) {
    SCOPED_TRACE(i);
    // Section i starts at node 37 * i. Its points go round in steps of a 36th of a turn: 0 is the
    // front, 9 and 27 the sides, 18 the back, and 36 falls on the front again to close the
    // outline.
    const t_vect3 avant = n.get_element(37 * i);
    const t_vect3 arriere = n.get_element(37 * i + 18);
    const t_vect3 centre{(avant[0] + arriere[0]) / 2, (avant[1] + arriere[1]) / 2,
                         (avant[2] + arriere[2]) / 2};
    // The half-diameter goes in a straight line from 0.1 at the foot to 0.04 at the head. At i = 7
    // it is 0.1 - 0.06 * 7 / 29 = 0.0855, and the half-width across is 0.55 of that, 0.0470.
    const float a = 0.1f + (0.04f - 0.1f) * float(i) / 29;
    EXPECT_NEAR(distance(avant, centre), a, 1e-5);
    EXPECT_NEAR(distance(n.get_element(37 * i + 9), centre), 0.55f * a, 1e-5);
    EXPECT_NEAR(distance(n.get_element(37 * i + 27), centre), 0.55f * a, 1e-5);
    EXPECT_NEAR(n.get_element(37 * i + 9)[2], 0.55f * a, 1e-5);  // sideways is z
    EXPECT_TRUE(PointsProches(n.get_element(37 * i + 36), avant, 1e-6f));
    // The front and aft lines are the section points 0 and 18.
    EXPECT_EQ(s.f_polygoneAvantMat->get_element(i), (t_vect2{avant[0], avant[1]}));
  }
  // The two single points come after the 1110 section points, so they start at index 30 * 37.
  EXPECT_EQ(n.get_element(30 * 37), (t_vect3{0, 0, 0}));
  EXPECT_EQ(n.get_element(30 * 37 + 1), (t_vect3{-6, 0, 0}));
}

// Clearing MatPresent empties only the mesh. The lines and the anchorages come from the
// dimensions, so a sail can still be placed on a support whose mast is not drawn.
TEST(SupportTriangu, WithoutTheMastOnlyLinesAndAnchoragesAreBuilt) {
  auto b = std::make_unique<t_pSupportTriangu>();
  b->cotes.MatPresent = false;
  t_SupportTriangu s(std::move(b));
  EXPECT_EQ(s.Noeuds().Count(), 0);
  EXPECT_EQ(s.f_Mailles.Count(), 0);
  EXPECT_EQ(s.f_facettes.Count(), 0);
  EXPECT_EQ(s.GetAncragesInduits().Count(), 7);
  EXPECT_EQ(s.polygoneAvantMat().Count(), 30);
  EXPECT_EQ(s.polygoneArriereMat().Count(), 30);
}

TEST(SupportTriangu, ScaleElemScalesLengthsNotRakeNorBend) {
  auto b = std::make_unique<t_pSupportTriangu>();
  b->posi = {1, 0, 2};
  t_SupportTriangu s(std::move(b));
  // Has the anchorages computed before the scaling, so that the check on MastFootFront below also
  // shows that they follow the new J and are not left at -3.
  s.GetAncragesInduits();
  s.ScaleElem(2, nullptr);
  // This reference is read again after the second scaling, so it relies on the element keeping the
  // same block and changing it in place.
  const t_cotesSupportTriangu& c = s.pSupportTriangu().cotes;
  EXPECT_EQ(c.J, 6);
  EXPECT_EQ(c.BAS, 2);
  EXPECT_EQ(c.diamBasMat, 0.2f);
  EXPECT_EQ(c.diamHautMat, 0.2f);
  EXPECT_EQ(c.P, 20);
  EXPECT_EQ(c.PToTopMast, 0.2f);
  EXPECT_EQ(c.quete, 0.0174533f);
  EXPECT_EQ(c.vaCintreMat, 0.005f);
  EXPECT_EQ(c.poCintreMat, 0.5f);
  EXPECT_EQ(s.pSupportTriangu().posi, (t_vect3{2, 0, 4}));
  // Element 3 of the matrix is the x translation, so the placement has followed the scaled
  // position without a separate call.
  EXPECT_EQ(s.f_position[3], 2);
  EXPECT_TRUE(PointsProches(ancrage(s, "MastFootFront"), {-6, 0, 0}, kTol));

  // With the element itself as the second argument the lengths are scaled, J going from 6 back to
  // 3, but the position stays. With null, as above, the position was scaled too.
  s.ScaleElem(0.5f, &s);
  EXPECT_EQ(c.J, 3);
  EXPECT_EQ(s.pSupportTriangu().posi, (t_vect3{2, 0, 4}));
}

TEST(SupportTriangu, DESBlockKeepsTheRakeInRadians) {
  auto b = std::make_unique<t_pSupportTriangu>();
  b->cotes.quete = 0.05f;
  b->cotes.MatPresent = false;
  b->posi = {0.5f, 0, 0};
  t_SupportTriangu s(std::move(b));
  TStringList liste;
  s.Ecrire_DansStringList(liste, "", nullptr, false, false);
  const t_cotesSupportTriangu& c = s.pSupportTriangu().cotes;
  // The expected numbers go through the same formatter as the block's, because a float such as
  // 0.05f need not print as its short decimal. The rake is expected as 0.05, with no conversion to
  // degrees.
  const std::string R005 = ReelToStrPoint(0.05f);
  const std::vector<std::string> attendu = {
      "[GEOCOMBINATION",
      "visible=1",
      "couleur=(50,50,50,255)",
      "position=(" + ReelToStrPoint(0.5) + ",0,0)",
      AnglesToTexteDES({0, 0, 0}),
      "description=(" + R005 + ",3,1,0," + ReelToStrPoint(c.diamBasMat) + "," +
          ReelToStrPoint(c.diamHautMat) + ",10," + ReelToStrPoint(c.vaCintreMat) + ",0.5," +
          ReelToStrPoint(c.PToTopMast) + ")",
      "]"};
  EXPECT_EQ(liste.Lines(), attendu);

  std::string ligne = liste[5];
  t_pSupportTriangu lu;
  lu.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(lu.cotes, c);
}

// The text "1" alone sets the mast: "yes" and even "1.0" leave it out. An unreadable or absent
// value becomes 0 and not the block's own default, so the line that stops after five values gives
// P = 0 and not 10.
TEST(SupportTriangu, DescriptionReaderTakesTheMastOnlyForOne) {
  struct Cas {
    const char* ligne;
    float quete;
    bool mat;
    float P;
  };
  const Cas cas[] = {
      {"description=(5,3,1,1,0.1,0.1,10,0.005,0.5,0.1)", 5, true, 10},
      {"description=(0.1,3,1,0,0.1,0.1,12)", 0.1f, false, 12},
      {"description=(0.1,3,1,yes,0.1,0.1,12)", 0.1f, false, 12},
      {"description=(x,3,1,1.0,0.1)", 0, false, 0},
      {"rubbish", 0, false, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    t_pSupportTriangu p;
    std::string ligne = c.ligne;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    EXPECT_EQ(p.cotes.quete, c.quete);
    EXPECT_EQ(p.cotes.MatPresent, c.mat);
    EXPECT_EQ(p.cotes.P, c.P);
  }
}

class SupportTrianguStream : public ::testing::TestWithParam<t_ReelTypeEnum> {};

TEST_P(SupportTrianguStream, RecordHasItsExactSizeAndReadsBackEqual) {
  const t_ReelTypeEnum rt = GetParam();
  t_pSupportTriangu source;
  // Each dimension differs from its default, the mast flag included, so one that is not read back
  // breaks the equality below.
  source.cotes = {0.25f, 2.5f, 1.25f, false, 0.125f, 0.0625f, 9, 0.01f, 0.4f, 0.3f};
  source.nom = "MAT";
  TMemoryStream base;
  // The qualified call skips the override and writes the base part alone, which gives the length
  // to subtract.
  source.t_pElt::WriteToStream(base, kVersion, rt);
  TMemoryStream s;
  source.WriteToStream(s, kVersion, rt);
  // The ten dimensions are nine reals and a one-byte flag. With 4-byte reals that adds 9 * 4 + 1 =
  // 37 bytes to the base.
  EXPECT_EQ(s.Size(), base.Size() + 9 * int64_t(ReelSize(rt)) + 1);
  s.SetPosition(0);
  t_pSupportTriangu lu(s, kVersion, rt);
  EXPECT_EQ(lu.cotes, source.cotes);
  EXPECT_EQ(lu.nom, "MAT");

  s.SetSize(s.Size() - 1);
  s.SetPosition(0);
  EXPECT_THROW(t_pSupportTriangu(s, kVersion, rt), EReadError);
}

INSTANTIATE_TEST_SUITE_P(Largeurs, SupportTrianguStream,
                         ::testing::Values(rtSingle, rtDouble, rtExtended));

TEST(SupportTriangu, ACopyHasItsOwnBlockAndNoLines) {
  auto b = std::make_unique<t_pSupportTriangu>();
  b->cotes.J = 4;
  t_SupportTriangu s(std::move(b));
  // Builds the source's front line first; otherwise the null pointer expected in the copy would
  // prove nothing.
  s.polygoneAvantMat();
  auto e = s.get_copy();
  auto* copie = dynamic_cast<t_SupportTriangu*>(e.get());
  ASSERT_NE(copie, nullptr);
  EXPECT_NE(&copie->pSupportTriangu(), &s.pSupportTriangu());
  EXPECT_EQ(copie->pSupportTriangu().cotes.J, 4);
  EXPECT_EQ(copie->f_polygoneAvantMat, nullptr);
  // The copy works out its own anchorages from the J it received, which puts the foot's front at
  // -4.
  EXPECT_TRUE(PointsProches(ancrage(*copie, "MastFootFront"), {-4, 0, 0}, kTol));
}

}  // namespace

}  // namespace support_triangu_test
