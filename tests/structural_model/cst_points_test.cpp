/*
 * Checks how a point's position and rotation follow from the points it is linked to. A dependent
 * point stores an offset, which is turned by its reference rotation and added to the position of
 * its anchor, and anchors may themselves be dependent points. The tests also cover shortening such
 * chains without moving their end, and how names, copies and absent links are handled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

namespace cst_points_test {

namespace {

constexpr float kTol = 1e-5f;
// A quaternion holds half the turning angle, so a quarter turn uses the sine of 45 degrees, which
// equals the cosine.
const float kSin45 = float(std::sin(M_PI / 4));

void expectVect(const t_vect3& attendu, const t_vect3& obtenu) {
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(attendu[k], obtenu[k], kTol) << "component " << k;
}

// Signs matter here: q and -q describe the same rotation but do not compare equal.
void expectQuat(const t_vect4& attendu, const t_vect4& obtenu) {
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(attendu[k], obtenu[k], kTol) << "component " << k;
}

// An anchor at (10, 20, 30) and a rotation point turning a quarter about z.
struct Points {
  t_CST_PTS ancre;
  t_CST_PTS quartDeTourZ;
  Points() {
    ancre.Pos = {10, 20, 30};
    quartDeTourZ.Nature = NPTS_Rot;
    // Pos holds the x, y and z parts of a unit quaternion. The scalar part follows from the unit
    // length, giving (0.7071, 0, 0, 0.7071) with the scalar first.
    quartDeTourZ.Pos = {0, 0, kSin45};
  }
};

}  // namespace

TEST(CstPoints, NewPointsHoldTheirDefaults) {
  t_CST_PTS pts;
  EXPECT_EQ(pts.QuatPTSEF, (t_vect4{1, 0, 0, 0}));
  EXPECT_FALSE(pts.UseQuatPTSEF);
  EXPECT_EQ(pts.indice, -1);
  EXPECT_EQ(pts.typePointSP, 99);
  EXPECT_EQ(pts.typePointSPAero, 99);
  EXPECT_EQ(pts.iSailSystem, -1);
  EXPECT_EQ(pts.Nature, NPTS_Pos);
  EXPECT_EQ(pts.Liberte, 1);
  EXPECT_EQ(pts.blocageRotPoint_Qel, nullptr);
  t_CST_PTD ptd;
  EXPECT_EQ(ptd.indiceRigidLink, -1);
  EXPECT_EQ(ptd.indiceRigidCrane, -1);
  EXPECT_FLOAT_EQ(ptd.penalizationBlocageRotation, 1e6f);
  EXPECT_EQ(ptd.Qel_PTD_Mode, QelPTDMode_RigidCrane);
  // The numeric values are pinned as well as the names, so reordering the enumerators makes this
  // test fail.
  EXPECT_EQ(int(QelPTDMode_RigidCrane), 3);
  EXPECT_EQ(int(QelPTDMode_RigidBody), 4);
  EXPECT_EQ(int(NPTS_Rot), 1);
  t_CST_BlocageRotPoint_Qel blocage;
  EXPECT_EQ(blocage.AxeLocalY, (t_vect3{0, 1, 0}));
  EXPECT_TRUE(blocage.BlocageAxeLocalZ);
}

TEST(CstPoints, DependentPointWithoutRotationIsAPlainSum) {
  Points p;
  t_CST_PTD ptd;
  ptd.lienP = &p.ancre;
  // Neither the point nor its anchor has a rotation, so the offset is added as it stands.
  ptd.f_Pos = {1, 2, 3};
  expectVect({11, 22, 33}, GetPositionAbsoluePtCST(&ptd));
}

TEST(CstPoints, ReferencePointTurnsTheOffset) {
  Points p;
  t_CST_PTD ptd;
  ptd.lienP = &p.ancre;
  ptd.lienPr = &p.quartDeTourZ;
  // A quarter turn about z takes (1, 0, 0) to (0, 1, 0), so y goes from 20 to 21.
  ptd.f_Pos = {1, 0, 0};
  expectVect({10, 21, 30}, GetPositionAbsoluePtCST(&ptd));
  // A chain adds each turned offset to the anchor of the next.
  t_CST_PTD suivant;
  suivant.lienP = &ptd;
  // This offset lies along the turning axis, so only z rises, from 30 to 31.
  suivant.f_Pos = {0, 0, 1};
  expectVect({10, 21, 31}, GetPositionAbsoluePtCST(&suivant));
}

TEST(CstPoints, ReferenceRotationRules) {
  Points p;
  const t_vect4 quart{kSin45, 0, 0, kSin45};
  // A half turn about x, chosen to differ from the quarter turn so that the result reveals which
  // source was used.
  const t_vect4 propre{0, 1, 0, 0};

  struct Cas {
    const char* nom;
    bool lienPr;          // rule 1
    bool ancrePTD;        // the linked point is a PTD (rule 3), else a PTS (rule 2)
    bool useQuat;         // the linked point's own rotation is set
    bool lienRotation;    // the linked point's lienPAssoc / lienPr is set
    bool trouve;
    t_vect4 quat;
  };
  // Where several sources are set, the order of preference shows: the point's own lienPr beats the
  // anchor's rotation, and the anchor's own quaternion beats its linked rotation point.
  const Cas cas[] = {
      {"rule 1: own reference point", true, false, true, false, true, quart},
      {"rule 2: PTS own rotation", false, false, true, true, true, propre},
      {"rule 2: PTS associated rotation point", false, false, false, true, true, quart},
      {"rule 2: PTS without rotation", false, false, false, false, false, {1, 0, 0, 0}},
      {"rule 3: PTD own rotation", false, true, true, true, true, propre},
      {"rule 3: PTD reference point", false, true, false, true, true, quart},
      {"rule 3: PTD chain down to a rotating PTS", false, true, false, false, true, propre},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t_CST_PTS pts;
    pts.UseQuatPTSEF = c.useQuat;
    pts.QuatPTSEF = propre;
    if (c.lienRotation) pts.lienPAssoc = &p.quartDeTourZ;
    t_CST_PTS baseChaine;  // below the PTD of rule 3's chain case
    baseChaine.UseQuatPTSEF = true;
    baseChaine.QuatPTSEF = propre;
    t_CST_PTD intermediaire;
    intermediaire.UseQuatPTSEF = c.useQuat;
    intermediaire.QuatPTSEF = propre;
    if (c.lienRotation) intermediaire.lienPr = &p.quartDeTourZ;
    // With neither a quaternion nor a lienPr of its own, the intermediate point passes the search
    // on to its anchor.
    intermediaire.lienP = &baseChaine;

    t_CST_PTD ptd;
    if (c.lienPr) ptd.lienPr = &p.quartDeTourZ;
    ptd.lienP = c.ancrePTD ? static_cast<t_element3D*>(&intermediaire) : &pts;
    t_vect4 q;
    // The quaternion is checked even when nothing is found, because the function must then still
    // write the identity.
    EXPECT_EQ(c.trouve, GetQuaternionRefPtCST(&ptd, q));
    expectQuat(c.quat, q);
  }
  // Rule 4: a link that is not a point.
  t_CST_NUL nul;
  t_CST_PTD ptd;
  ptd.lienP = &nul;
  t_vect4 q;
  EXPECT_FALSE(GetQuaternionRefPtCST(&ptd, q));
  expectQuat({1, 0, 0, 0}, q);
}

TEST(CstPoints, OwnRotationAndRotationCarrier) {
  Points p;
  t_CST_PTS pts;
  pts.lienPAssoc = &p.quartDeTourZ;
  t_vect4 q;
  EXPECT_TRUE(GetQuaternionPtCST(&pts, q));
  expectQuat({kSin45, 0, 0, kSin45}, q);

  t_CST_PTD ptd;
  ptd.lienP = &pts;
  EXPECT_TRUE(GetQuaternionPtCST(&ptd, q));  // through its reference rotation
  expectQuat({kSin45, 0, 0, kSin45}, q);
  // The carrier is searched for along lienP until the dependent point has a rotational degree of
  // freedom itself. From then on it is its own carrier.
  EXPECT_EQ(GetPtCSTRotationRef(&ptd), &pts);
  ptd.nbDegresLiberteRotation = 1;
  EXPECT_EQ(GetPtCSTRotationRef(&ptd), &ptd);

  t_CST_NUL nul;
  EXPECT_FALSE(GetQuaternionPtCST(&nul, q));
  EXPECT_EQ(GetPtCSTRotationRef(&nul), nullptr);
  EXPECT_EQ(GetPtCSTRotationRef(nullptr), nullptr);
}

TEST(CstPoints, SetPosWithTheFlagStoresTheOffsetTurnedBack) {
  Points p;
  t_CST_PTD ptd;
  ptd.lienP = &p.ancre;
  ptd.lienPr = &p.quartDeTourZ;
  // With true, the given vector is an offset in global axes and is turned back before storage: (1,
  // 2, 3) becomes (2, -1, 3). Reading the position turns it forward again, to anchor + (1, 2, 3).
  // With false, it is stored unchanged.
  ptd.SetPos({1, 2, 3}, true);
  expectVect({2, -1, 3}, ptd.GetPos());
  expectVect({11, 22, 33}, GetPositionAbsoluePtCST(&ptd));
  ptd.SetPos({1, 2, 3}, false);
  expectVect({1, 2, 3}, ptd.GetPos());
}

TEST(CstPoints, CheckLiensCollapsesChainsInOneFrame) {
  Points p;
  t_CST_PTD milieu, bout;
  milieu.lienP = &p.ancre;
  milieu.lienPr = &p.quartDeTourZ;
  milieu.f_Pos = {1, 0, 0};
  bout.lienP = &milieu;
  bout.lienPr = &p.quartDeTourZ;
  bout.f_Pos = {0, 2, 0};
  // The position is recorded first, because collapsing the chain may change the link and the
  // offset but not where the point lies.
  const t_vect3 avant = GetPositionAbsoluePtCST(&bout);

  t_CST_PTD qel;
  // The MT_QEL check works on a copy, which leaves the original chain intact for MT_EF. MT_QEL
  // keeps the chain as it is.
  qel.copie(bout);
  qel.CheckLiensPTDRecurse(MT_QEL);
  EXPECT_EQ(qel.lienP, &milieu);
  EXPECT_EQ(qel.f_Pos, (t_vect3{0, 2, 0}));

  // Both points share the same lienPr, so their offsets can be added unturned: (1, 0, 0) + (0, 2,
  // 0). The middle point then drops out of the chain.
  bout.CheckLiensPTDRecurse(MT_EF);
  EXPECT_EQ(bout.lienP, &p.ancre);
  expectVect({1, 2, 0}, bout.f_Pos);
  expectVect(avant, GetPositionAbsoluePtCST(&bout));
}

TEST(CstPoints, CheckLiensStopsAtTheFirstOtherFrame) {
  Points p;
  t_CST_PTS autreRotation;
  autreRotation.Nature = NPTS_Rot;
  t_CST_PTD premier, second, troisieme;
  premier.lienP = &p.ancre;
  premier.lienPr = &autreRotation;
  premier.f_Pos = {5, 0, 0};
  second.lienP = &premier;
  second.lienPr = &p.quartDeTourZ;
  second.f_Pos = {0, 1, 0};
  troisieme.lienP = &second;
  troisieme.lienPr = &p.quartDeTourZ;
  troisieme.f_Pos = {0, 0, 1};
  // The second point shares the frame and is absorbed: (0, 1, 0) + (0, 0, 1) = (0, 1, 1). The
  // first has another lienPr, so its offset cannot be added and it becomes the anchor.
  troisieme.CheckLiensPTDRecurse(MT_SINVEL);
  EXPECT_EQ(troisieme.lienP, &premier);
  EXPECT_EQ(troisieme.f_Pos, (t_vect3{0, 1, 1}));
  // A point linked to itself is left alone.
  t_CST_PTD boucle;
  // The anchor trivially has the same lienPr here, so the shared frame alone would keep the walk
  // going round.
  boucle.lienP = &boucle;
  boucle.lienPr = &p.quartDeTourZ;
  boucle.CheckLiensPTDRecurse(MT_EF);
  EXPECT_EQ(boucle.lienP, &boucle);
}

TEST(CstPoints, NamesIgnoreCaseAndMergeQuoted) {
  t_CST_PTS pts;
  pts.SetNomCST("MAST");
  // The name is already present in another case, so it is not added and the first spelling stays.
  pts.AddNomCST("mast");
  EXPECT_EQ(pts.nomsCST.Count(), 1);
  pts.AddNomCST("Boom");
  EXPECT_EQ(pts.GetIdentificateur(), "MAST\r\nBoom\r\n");
  // SetNomCST replaces the whole list, whereas AddNomCST extends it.
  pts.SetNomCST("Only");
  EXPECT_EQ(pts.nomsCST.Lines(), std::vector<std::string>{"Only"});

  struct Cas {
    std::vector<std::string> noms;
    std::string fusion;
  };
  // Empty names are skipped. A single remaining name stays bare, and quotes appear only when
  // several have to be told apart.
  const Cas cas[] = {{{}, ""}, {{"A"}, "A"}, {{"A", "", "B"}, "\"A\" \"B\""}, {{"", "B"}, "B"}};
  for (const Cas& c : cas) {
    TStringList noms;
    for (const auto& n : c.noms) noms.Add(n);
    EXPECT_EQ(FusionnerNomsCST(noms), c.fusion);
  }
  pts.AddNomCST("Two");
  EXPECT_EQ(pts.GetNomCSTMerged(), "\"Only\" \"Two\"");
}

TEST(CstPoints, CopiesOwnTheirNamesAndBlockingAndShareLinks) {
  Points p;
  t_CST_PTS source;
  source.SetNomCST("A");
  source.Pos = {1, 2, 3};
  source.Masse = 4;
  source.lienPAssoc = &p.quartDeTourZ;
  source.blocageRotPoint_Qel = std::make_unique<t_CST_BlocageRotPoint_Qel>();
  source.blocageRotPoint_Qel->BlocageAxeLocalY = false;
  source.blocageRotPoint_Qel->AxeLocalX = {0, 0, 1};

  auto copie = source.get_copy();
  auto* pts = dynamic_cast<t_CST_PTS*>(copie.get());
  ASSERT_NE(pts, nullptr);
  EXPECT_EQ(pts->Pos, source.Pos);
  EXPECT_FLOAT_EQ(pts->Masse, 4);
  EXPECT_EQ(pts->lienPAssoc, &p.quartDeTourZ);
  ASSERT_NE(pts->blocageRotPoint_Qel, nullptr);
  EXPECT_NE(pts->blocageRotPoint_Qel.get(), source.blocageRotPoint_Qel.get());
  EXPECT_FALSE(pts->blocageRotPoint_Qel->BlocageAxeLocalY);
  EXPECT_EQ(pts->blocageRotPoint_Qel->AxeLocalX, (t_vect3{0, 0, 1}));
  // The name list belongs to the copy, so a name added there must not reach the source.
  pts->AddNomCST("B");
  EXPECT_EQ(source.nomsCST.Count(), 1);

  t_CST_PTD ptd;
  ptd.f_Pos = {1, 1, 1};
  ptd.PosAbsolueDebug = {9, 9, 9};
  ptd.lienP = &p.ancre;
  ptd.Qel_PTD_Mode = QelPTDMode_Beam;
  auto copiePtd = ptd.get_copy();
  auto* d = dynamic_cast<t_CST_PTD*>(copiePtd.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->lienP, &p.ancre);
  EXPECT_EQ(d->lienPr, nullptr);
  EXPECT_EQ(d->blocageRotPoint_Qel, nullptr);
  EXPECT_EQ(d->Qel_PTD_Mode, QelPTDMode_Beam);
  // The debug position is not carried over and starts again at zero.
  EXPECT_EQ(d->PosAbsolueDebug, (t_vect3{0, 0, 0}));
}

TEST(CstPoints, MissingLinksAndOtherObjectsGiveTheOrigin) {
  t_CST_PTD sansLien;
  sansLien.f_Pos = {1, 2, 3};
  // Without an anchor, the offset counts from the origin.
  expectVect({1, 2, 3}, GetPositionAbsoluePtCST(&sansLien));
  t_CST_NUL nul;
  expectVect({0, 0, 0}, GetPositionAbsoluePtCST(&nul));
  expectVect({0, 0, 0}, GetPositionAbsoluePtCST(nullptr));
  // The odd starting values prove that the identity is written even on failure.
  t_vect4 q{5, 5, 5, 5};
  EXPECT_FALSE(GetQuaternionRefPtCST(nullptr, q));
  expectQuat({1, 0, 0, 0}, q);
}

}  // namespace cst_points_test
