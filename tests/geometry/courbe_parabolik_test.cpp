// The parabolic curve: its control points, edits, copies, stream record and the
// creation of a curve from its kind tag.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "curve_fixtures.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

constexpr double kTolCourbeParabolik = 1e-5;

std::vector<int32_t> IdsCourbeParabolik(const t_liste_indice& l) { return l.Items(); }

// Gives the bytes of the floats as they lie in memory, one after the other without padding, for
// comparison with what a stream received.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
  std::vector<uint8_t> bytes;
  for (float v : values) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
  }
  return bytes;
}

}  // namespace

TEST(Parabolik, NewCurveIsStraightWithItsDepthAtMidChord) {
  t_courbe_parabolik c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  EXPECT_EQ(c.Type_courbe(), parabolik);
  // With Va at 0 the depth is zero everywhere, so Po = 0.5 only says where the depth point sits on
  // the chord.
  EXPECT_EQ(c.Va(), 0);
  EXPECT_EQ(c.Po(), 0.5f);
  for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(c.Creux_a(t), 0);
  EXPECT_EQ(c.NbPointsControle(), 3);
  EXPECT_EQ(c.GetNbPtsControlGlobal(), 3);
}

TEST(Parabolik, DepthLawPeaksAtPoAndVanishesAtTheEnds) {
  auto c = Parabole(0.1f, 0.4f);
  EXPECT_NEAR(c->Creux_a(0), 0, 1e-7);
  EXPECT_NEAR(c->Creux_a(1), 0, 1e-7);
  EXPECT_FLOAT_EQ(c->Creux_a(0.4f), 0.1f);
  // The neighbours on both sides must be strictly lower, which shows that 0.4 is the peak and not
  // just a point the law goes through.
  EXPECT_LT(c->Creux_a(0.39f), 0.1f);
  EXPECT_LT(c->Creux_a(0.41f), 0.1f);
  EXPECT_TRUE(VectNear(c->Point_a(0.4f), t_vect3{4, 1, 0}, kTolCourbeParabolik));
}

TEST(Parabolik, PoOutsideTheOpenIntervalGivesAStraightCurve) {
  // Both bounds count as outside. A peak at an end cannot go with zero depth at that end, so the
  // law returns 0 for every t although Va is 0.3.
  for (float po : {0.0f, 1.0f, -0.2f, 1.5f}) {
    auto c = Parabole(0.3f, po);
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(c->Creux_a(t), 0) << po;
  }
}

TEST(ParabolikPoints, DepthPointInThePlaneAndDimensionless) {
  auto c = Parabole(0.1f, 0.4f);
  // In the plane the depth point is Po along the chord and Va along vectdir: (0.4 · 10, 0.1 · 10)
  // = (4, 1). The dimensionless form below is the bare pair (Po, Va).
  EXPECT_TRUE(VectNear(c->get_point_controle(1), t_vect2{4, 1}, kTolCourbeParabolik));
  EXPECT_TRUE(VectNear(c->Position3DPointControle(1), t_vect3{4, 1, 0}, kTolCourbeParabolik));
  EXPECT_EQ(c->get_point_controle(0), (t_vect2{0, 0}));
  EXPECT_EQ(c->get_point_controle(2), (t_vect2{10, 0}));
  EXPECT_EQ(c->get_point_controle_adim(0), (t_vect2{0, 0}));
  EXPECT_EQ(c->get_point_controle_adim(1), (t_vect2{0.4f, 0.1f}));
  EXPECT_EQ(c->get_point_controle_adim(2), (t_vect2{1, 0}));

  // Id 7 stands for no stored point: it is the point of the curve at temps_actif, so its depth
  // comes from the law and follows each change of that value.
  c->Settemps_actif(0.25f);
  EXPECT_EQ(c->get_point_controle_adim(7), (t_vect2{0.25f, c->Creux_a(0.25f)}));
  const t_vect3 actif = c->Point_a(0.25f);
  EXPECT_EQ(c->get_point_controle(7), (t_vect2{actif[0], actif[1]}));
}

TEST(ParabolikPoints, OnlyIds0127AreValidAndOthersLeaveThePointAlone) {
  auto c = Parabole(0.1f, 0.4f);
  for (int32_t id : {0, 1, 2, 7}) {
    bool valide = false;
    // The flag starts at the opposite of the expected answer here and in the next loop, so the
    // call has to write it for the check to pass.
    t_vect2 p{-9, -9};
    c->get_point_controle_valide(id, valide, p);
    EXPECT_TRUE(valide) << id;
    EXPECT_TRUE(c->IsIdPointControleValide(id));
  }
  for (int32_t id : {-1, 3, 6, 10}) {
    bool valide = true;
    t_vect2 p{-9, -9};
    c->get_point_controle_valide(id, valide, p);
    EXPECT_FALSE(valide) << id;
    // For an unknown id the output point is left as it was, so a caller must look at the flag
    // before using it.
    EXPECT_EQ(p, (t_vect2{-9, -9})) << id;
    EXPECT_FALSE(c->IsIdPointControleValide(id));
  }
}

TEST(ParabolikPoints, MovingTheDepthPointSetsVaAndPoClampingPo) {
  struct Cas {
    t_vect3 vectdir;
    t_vect2 point;
    float va, po;
  };
  // The plane point is turned into a chord position and a signed depth, each divided by the chord
  // length 10: (4, 1) gives Po 0.4 and Va 0.1. Only Po is clamped; (-3, 2) gives Po 0 but keeps Va
  // at 0.2. The sign of Va depends on the side vectdir points to.
  const std::vector<Cas> cas = {
      {{0, 10, 0}, {4, 1}, 0.1f, 0.4f},
      {{0, 10, 0}, {-3, 2}, 0.2f, 0},    // behind Point1
      {{0, 10, 0}, {15, -1}, -0.1f, 1},  // beyond Point2
      {{0, -10, 0}, {4, 1}, -0.1f, 0.4f},  // vectdir on the other side
      {{10, 0, 0}, {4, 1}, 0, 0.4f},     // vectdir along the chord: no side, no depth
  };
  for (const Cas& k : cas) {
    t_courbe_parabolik c({0, 0, 0}, {10, 0, 0}, k.vectdir);
    c.set_point_controle(1, k.point);
    EXPECT_NEAR(c.Va(), k.va, 1e-6) << k.point[0] << " " << k.vectdir[1];
    EXPECT_NEAR(c.Po(), k.po, 1e-6) << k.point[0] << " " << k.vectdir[1];
    // Clamping can leave Po at exactly 0 or 1, where a law that divides by Po or 1 - Po would
    // break down. The samples must stay finite then too.
    EXPECT_TRUE(std::isfinite(c.Polygone3d().get_element(20)[1]));
  }

  // The ends differ only in z, so the chord has no length in the plane and no position can be
  // derived. The move then resets the curve to Va 0 and Po 0.5 instead of keeping 0.3 and 0.2.
  t_courbe_parabolik nulle({3, 3, 0}, {3, 3, 5}, {0, 1, 0});
  nulle.set_vapo(0.3f, 0.2f);
  nulle.set_point_controle(1, {4, 4});
  EXPECT_EQ(nulle.Va(), 0);
  EXPECT_EQ(nulle.Po(), 0.5f);
}

TEST(ParabolikPoints, MovingAnEndFlattensItAndTurnsVectdirWithTheChord) {
  t_courbe_parabolik c({0, 0, 5}, {10, 0, 0}, {0, 10, 0});
  // A plane point carries no z, so the moved end drops from z = 5 to 0. vectdir is then made again
  // from the new chord as (-dy, dx, 0), at the length of that chord.
  c.set_point_controle(0, {2, 3});
  EXPECT_EQ(c.Point1(), (t_vect3{2, 3, 0}));
  EXPECT_EQ(c.vectdir(), (t_vect3{3, 8, 0}));  // (-(0 - 3), 10 - 2, 0)
  c.set_point_controle(2, {2, 13});
  EXPECT_EQ(c.Point2(), (t_vect3{2, 13, 0}));
  // The chord is now (0, 10), which gives (-10, 0, 0).
  EXPECT_EQ(c.vectdir(), (t_vect3{-10, 0, 0}));
  EXPECT_EQ(c.Polygone3d().dernier(), (t_vect3{2, 13, 0}));
}

TEST(ParabolikPoints, ActivePointFollowsTheChordPositionUnclamped) {
  auto c = Parabole(0.1f, 0.4f);
  c->set_point_controle(7, {12, 3});
  // The abscissa 12 on a chord of 10 gives 1.2, kept as it is, unlike Po. The y of the point plays
  // no part.
  EXPECT_FLOAT_EQ(c->temps_actif(), 1.2f);
  c->set_point_controle_adim(7, {0.6f, 0.9f});
  EXPECT_EQ(c->temps_actif(), 0.6f);
  // Id 5 is unknown, and both setters must pass over it in silence, leaving Va and Po unchanged.
  c->set_point_controle(5, {1, 1});
  c->set_point_controle_adim(5, {1, 1});
  EXPECT_EQ(c->Va(), 0.1f);
  EXPECT_EQ(c->Po(), 0.4f);
}

TEST(ParabolikPoints, DimensionlessDepthPointClampsPo) {
  auto c = Parabole(0.1f, 0.4f);
  c->set_point_controle_adim(1, {0.3f, 0.2f});
  EXPECT_EQ(c->Va(), 0.2f);
  EXPECT_EQ(c->Po(), 0.3f);
  c->set_point_controle_adim(1, {1.5f, -0.1f});
  EXPECT_EQ(c->Va(), -0.1f);
  EXPECT_EQ(c->Po(), 1);
  c->set_point_controle_adim(1, {-0.5f, 0.1f});
  EXPECT_EQ(c->Po(), 0);
}

TEST(ParabolikPoints, IdConversionsAndAdjustmentOrder) {
  auto c = Parabole(0.1f, 0.4f);
  for (int32_t id : {-1, 0, 1, 2, 3, 7, 10}) {
    // Id 7 is valid for reading and moving, but has no global counterpart, so it converts to -1
    // like an unknown id.
    const int32_t attendu = (id >= 0 && id <= 2) ? id : -1;
    int32_t versGlobal = 99, versCourbe = 99;
    c->ConvertIdPointDeControle_idCourbe_To_idGlobal(id, versGlobal);
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(id, versCourbe, true);
    EXPECT_EQ(versGlobal, attendu) << id;
    EXPECT_EQ(versCourbe, attendu) << id;
  }
  t_liste_indice ids;
  c->FillListIdPointDeControleGlobalFromIdPoleCourbe(1, ids);
  c->FillListIdPointDeControleGlobalFromIdPoleCourbe(7, ids);
  // A failed conversion is not skipped: -1 goes into the list, and whoever reads the ids must
  // expect it.
  EXPECT_EQ(IdsCourbeParabolik(ids), (std::vector<int32_t>{1, -1}));

  t_liste_indice ordre;
  c->FillListIdPointDeControleGlobalDansOrdreAjustement(ordre);
  // The two ends come before the depth point.
  EXPECT_EQ(IdsCourbeParabolik(ordre), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_FALSE(c->suppression_point(10));
  EXPECT_EQ(c->diviser(0.5f), -1);
}

TEST(ParabolikEdits, InverserTwiceRestoresEveryValue) {
  t_courbe_parabolik c({1, 2, 3}, {7, 5, 0}, {-3, 6, 0});
  c.set_vapo(0.15f, 0.3f);
  c.inverser();
  EXPECT_EQ(c.Point1(), (t_vect3{7, 5, 0}));
  EXPECT_EQ(c.Point2(), (t_vect3{1, 2, 3}));
  // Va changes sign because a vector rebuilt from the reversed chord would point the other way.
  // inverser itself leaves vectdir alone, so the caller has to set it to get the same curve back.
  EXPECT_EQ(c.Va(), -0.15f);
  EXPECT_FLOAT_EQ(c.Po(), 0.7f);
  EXPECT_EQ(c.vectdir(), (t_vect3{-3, 6, 0}));
  // Va returns exactly, since changing a sign loses nothing. Po goes through 1 - (1 - Po), which
  // may round, hence the looser comparison.
  c.inverser();
  EXPECT_EQ(c.Point1(), (t_vect3{1, 2, 3}));
  EXPECT_EQ(c.Point2(), (t_vect3{7, 5, 0}));
  EXPECT_EQ(c.Va(), 0.15f);
  EXPECT_FLOAT_EQ(c.Po(), 0.3f);
}

TEST(ParabolikEdits, InverserWithVectdirRebuiltFromTheNewChordGivesTheSameCurve) {
  auto c = Parabole(0.1f, 0.4f);
  // This must be a copy, not a reference: the changes that follow make the curve sample its points
  // again.
  std::vector<t_vect3> avant = c->Polygone3d().Items();
  c->inverser();
  c->Setvectdir({0, -10, 0});
  const std::vector<t_vect3>& apres = c->Polygone3d().Items();
  ASSERT_EQ(apres.size(), avant.size());
  // The curve is walked from the other end, so sample k matches sample 50 - k. With Va at -0.1 and
  // vectdir at (0, -10, 0) the two signs cancel and the curve stays on the same side.
  for (size_t k = 0; k < avant.size(); ++k) EXPECT_TRUE(VectNear(apres[k], avant[avant.size() - 1 - k], 1e-5)) << k;
}

TEST(ParabolikEdits, EtirerKeepsTheDepthSizeAndTheOldChordsOrientation) {
  for (bool contre : {false, true}) {
    auto c = Parabole(0.1f, 0.4f);
    const t_vect3 a{0, 0, 0}, b{20, 0, 0};
    // The new ends are given once along the old chord and once against it. Both must give the same
    // result, with Point1 at the end that keeps the old direction.
    if (contre) c->etirer(b, a);
    else c->etirer(a, b);
    // The real depth was 0.1 · 10 = 1 and has to stay so on a chord of 20, hence Va = 1 / 20. Po
    // is kept, which puts the depth point at 0.4 · 20 = 8.
    EXPECT_FLOAT_EQ(c->Va(), 0.05f);
    EXPECT_EQ(c->vectdir(), (t_vect3{0, 20, 0}));
    EXPECT_EQ(c->Point1(), a) << contre;
    EXPECT_EQ(c->Point2(), b) << contre;
    EXPECT_TRUE(VectNear(c->Position3DPointControle(1), t_vect3{8, 1, 0}, kTolCourbeParabolik));
  }
}

TEST(ParabolikEdits, SymmetriesAndCopyingValues) {
  auto c = Parabole(0.1f, 0.3f);
  c->SymAxis();
  EXPECT_EQ(c->Va(), -0.1f);
  c->SymPerpAxis();
  EXPECT_FLOAT_EQ(c->Po(), 0.7f);
  c->SetSymmetrical();
  EXPECT_EQ(c->Po(), 0.5f);

  auto source = Parabole(0.25f, 0.35f);
  source->SetCourbeParametree(true);
  c->recopierValeurs(*source);
  EXPECT_EQ(c->Va(), 0.25f);
  EXPECT_EQ(c->Po(), 0.35f);
  EXPECT_TRUE(c->CourbeParametree());

  // From a curve of another kind only what all curves share is taken: the flag goes back to false,
  // while Va and Po have no source and stay.
  t_courbe_polyline3dNonPlane autre({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  c->recopierValeurs(autre);
  EXPECT_FALSE(c->CourbeParametree());
  EXPECT_EQ(c->Va(), 0.25f);
}

TEST(ParabolikEdits, CopyIsANewCurveOfTheSameShape) {
  t_courbe_parabolik c({1, 2, 3}, {7, 5, 0}, {-3, 6, 0});
  c.set_vapo(0.15f, 0.3f);
  c.SetCourbeParametree(true);
  c.SetprecisionCourbe(12);
  c.Settemps_actif(0.8f);
  std::unique_ptr<t_courbe> copie = c.get_copy();
  auto* p = dynamic_cast<t_courbe_parabolik*>(copie.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Point1(), c.Point1());
  EXPECT_EQ(p->Point2(), c.Point2());
  EXPECT_EQ(p->vectdir(), c.vectdir());
  EXPECT_EQ(p->Va(), 0.15f);
  EXPECT_EQ(p->Po(), 0.3f);
  EXPECT_TRUE(p->CourbeParametree());
  EXPECT_EQ(p->precisionCourbe(), 12);
  // The active position is not copied: the new curve has the starting value 0.15, not 0.8. The
  // precision of 12 is copied and gives 13 points.
  EXPECT_EQ(p->temps_actif(), 0.15f);
  EXPECT_EQ(p->Polygone3d().Count(), 13);
}

TEST(ParabolikStream, RecordLengthByWidthAndStamp) {
  struct Cas {
    t_ReelTypeEnum largeur;
    const char* version;
    int64_t taille;
  };
  // The record is two reals, of 4, 8 or 10 bytes each by width. The second stamp adds one byte for
  // the CourbeParametree flag, whatever the width.
  for (const Cas& k : std::vector<Cas>{{rtSingle, "02092009", 8},
                                       {rtDouble, "02092009", 16},
                                       {rtExtended, "02092009", 20},
                                       {rtSingle, "03092009", 9},
                                       {rtDouble, "03092009", 17},
                                       {rtExtended, "03092009", 21}}) {
    TMemoryStream s;
    Parabole(0.1f, 0.4f)->ecrire_sur_stream(s, k.version, k.largeur);
    EXPECT_EQ(s.Size(), k.taille) << k.version << " " << int(k.largeur);
  }
  TMemoryStream s;
  auto c = Parabole(0.1f, 0.4f);
  c->SetCourbeParametree(true);
  c->ecrire_sur_stream(s, "03092009", rtSingle);
  std::vector<uint8_t> attendu = FloatBytes({0.1f, 0.4f});
  attendu.push_back(1);
  EXPECT_EQ(s.Bytes(), attendu);
}

TEST(ParabolikStream, RoundTripsAtEachWidthAndStamp) {
  const t_vect3 p1{1, 2, 0}, p2{4, 6, 3};
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    for (const char* version : {"02092009", "03092009"}) {
      t_courbe_parabolik c({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
      // -0.125 is a power of two and exact at each width, so it can be compared exactly; 0.3 is
      // not, and gets a tolerance.
      c.set_vapo(-0.125f, 0.3f);
      c.SetCourbeParametree(true);
      TMemoryStream s;
      c.ecrire_sur_stream(s, version, largeur);
      s.SetPosition(0);
      auto lue = t_courbe_parabolik::loadfromStream_pse(s, p1, p2, version, largeur);
      // The reader must stop right at the end of the record, or whatever follows it in a longer
      // stream would be misread.
      EXPECT_EQ(s.Position(), s.Size());
      EXPECT_EQ(lue->Va(), -0.125f);
      EXPECT_FLOAT_EQ(lue->Po(), 0.3f);
      EXPECT_EQ(lue->CourbeParametree(), std::string(version) == "03092009") << version;
      EXPECT_EQ(lue->Point1(), p1);
      EXPECT_EQ(lue->Point2(), p2);
      // The ends and vectdir are not in the record. The caller passes the ends, and vectdir is
      // made from their chord in the plane: (3, 4) gives (-4, 3, 0), the z of 3 left out.
      EXPECT_EQ(lue->vectdir(), (t_vect3{-4, 3, 0}));
      EXPECT_EQ(lue->Type_courbe(), parabolik);
    }
  }
}

TEST(ParabolikStream, PoReadOutsideTheIntervalGivesAStraightCurve) {
  TMemoryStream s;
  WriteReelToStream(s, rtDouble, 0.2f);
  WriteReelToStream(s, rtDouble, 1.25f);
  s.SetPosition(0);
  auto c = t_courbe_parabolik::loadfromStream_pse(s, {0, 0, 0}, {10, 0, 0}, "02092009", rtDouble);
  // Reading keeps Po as stored, without the clamping done when a point is moved. The law then
  // treats 1.25 as outside and gives a straight curve.
  EXPECT_EQ(c->Po(), 1.25f);
  EXPECT_EQ(c->Creux_a(0.5f), 0);
  EXPECT_EQ(c->Polygone3d().get_element(25), (t_vect3{5, 0, 0}));
}

TEST(ParabolikStream, RawFileRecordIsVaThenPoAsSingles) {
  TMemoryStream s;
  Parabole(0.1f, 0.4f)->ecrire_sur_disque(s);
  EXPECT_EQ(s.Bytes(), FloatBytes({0.1f, 0.4f}));
}

TEST(CourbeFabrique, Tag0MakesAParabolicCurveAndUnknownTagsNone) {
  TMemoryStream s;
  Parabole(0.1f, 0.4f)->ecrire_sur_stream(s, "03092009", rtDouble);
  s.SetPosition(0);
  std::unique_ptr<t_courbe> c = CreerCourbeDepuisStream(0, s, {0, 0, 0}, {10, 0, 0}, "03092009", rtDouble);
  auto* p = dynamic_cast<t_courbe_parabolik*>(c.get());
  ASSERT_NE(p, nullptr);
  // A float widened to double and narrowed again is unchanged, so the exact comparison holds.
  EXPECT_EQ(p->Va(), 0.1f);
  EXPECT_TRUE(VectNear(p->get_point_controle(1), t_vect2{4, 1}, kTolCourbeParabolik));

  for (int32_t tag : {4, -1, 10, 255}) {
    s.SetPosition(0);
    EXPECT_EQ(CreerCourbeDepuisStream(tag, s, {0, 0, 0}, {10, 0, 0}, "03092009", rtDouble), nullptr) << tag;
    // An unknown tag must consume nothing: the caller gets a null pointer with the stream still at
    // the start of the record.
    EXPECT_EQ(s.Position(), 0) << tag;
  }
}

TEST(CourbeFabrique, TruncatedRecordRaisesReadErrorAndCreatesNothing) {
  // The full record has 17 bytes. The cuts fall before it, inside Va, between Va and Po, and just
  // before the flag byte, so each read in turn meets the end of the stream.
  for (int64_t garde : {0, 5, 8, 16}) {
    TMemoryStream plein;
    Parabole(0.1f, 0.4f)->ecrire_sur_stream(plein, "03092009", rtDouble);
    TMemoryStream s;
    s.Write(plein.Memory(), garde);
    s.SetPosition(0);
    std::unique_ptr<t_courbe> c;
    EXPECT_THROW(c = CreerCourbeDepuisStream(0, s, {0, 0, 0}, {10, 0, 0}, "03092009", rtDouble), EReadError)
        << garde;
    EXPECT_EQ(c, nullptr);
  }
}

namespace {

// Counts the calls of the creator below, so the test can tell that the table really used it, and
// just once.
int g_appels = 0;

// Has the signature the table expects but reads nothing from the stream, so an empty one will do.
// It makes another kind than the parabolic one, with the ends it was given.
std::unique_ptr<t_courbe> CreateurDeTest(TStream&, const t_vect3& p1, const t_vect3& p2, const t_chaine8&,
                                         t_ReelTypeEnum) {
  ++g_appels;
  return std::make_unique<t_courbe_polyline3dNonPlane>(p1, p2, t_vect3{0, 0, 1});
}

}  // namespace

TEST(CourbeFabrique, KindsRegisterIntoTheTableByTag) {
  TMemoryStream s;
  const CurveStreamCreator ancien = RegisterCurveKind(3, &CreateurDeTest);
  std::unique_ptr<t_courbe> c = CreerCourbeDepuisStream(3, s, {1, 0, 0}, {2, 0, 0}, "03092009", rtSingle);
  // Registering returns the entry it replaces, which shows that the test creator was in place. The
  // old entry is put back before the ASSERT, which could leave the test early and let the change
  // reach other tests.
  EXPECT_EQ(RegisterCurveKind(3, ancien), &CreateurDeTest);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(g_appels, 1);
  EXPECT_EQ(c->Point2(), (t_vect3{2, 0, 0}));
  // A tag outside the table is an error when registering, whereas creating from a stream only
  // returns null for it.
  EXPECT_THROW(RegisterCurveKind(4, &CreateurDeTest), std::logic_error);
  EXPECT_THROW(RegisterCurveKind(-1, &CreateurDeTest), std::logic_error);
}
