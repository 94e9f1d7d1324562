// The patch-block, custom and finger seam searches of a cutting script on the root zone
// of the flat test sail: foot y = -5.1094 from the clew (3.421) to the tack (-1.579), luff
// x = -1.579 up to the head (y = 6.8906), head edge to -1.079, leech back to the clew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "script_pose_fixture.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_patchs_test {

using zone_plate_fixture::ZonePlate;
using namespace script_recherche;

const t_vect2 kAmure{-1.579f, -5.1094f}, kTeteGuindant{-1.579f, 6.8906f}, kTeteChute{-1.079f, 6.8906f},
    kPointEcoute{3.421f, -5.1094f};

struct Pose : script_pose_fixture::PoseScript {
  using PoseScript::PoseScript;
  void PoserReference(std::initializer_list<t_vect2> points, const t_vect2& point, const t_vect2& direction) {
    ref.f_polygone->vider();
    for (const t_vect2& p : points) ref.f_polygone->Ajouter(p);
    ref.f_point = point;
    ref.f_direction = direction;
    ref.f_initialisee = true;
    ref.f_nouveauBloc = false;
    ref.f_blocScriptCorresp = b.get();
  }
  std::unique_ptr<t_couture> Bloc(int32_t n = 0) {
    return zone_coutures::Script_RechercherCouturePatchBloc(*z.zone, ref, corr, *b, n);
  }
  std::unique_ptr<t_couture> Custom(bool& hors, int32_t n = 0, bool derniere = false, bool test = false) {
    const int32_t N = z.zone->NbCoutures();
    return zone_coutures::Script_RechercherCoutureCustom(
        *z.zone, ref, corr, *b, n, zone_contours_panneaux::get_contour_interne(*z.zone, N),
        zone_contours_panneaux::get_coins_interne(*z.zone, N), derniere, test, hors);
  }
};

t_vect2 Extremite(t_couture& c, float t) { return Script_ExtremiteCouture(c, t); }

// Distance of X from the line through A and B.
float DistanceDroite(const t_vect2& A, const t_vect2& B, const t_vect2& X) {
  const t_vect2 u = Sub(B, A);
  return std::fabs(Cross(u, Sub(X, A))) / Norm(u);
}

// Distance of X from the polyline.
float DistancePoly(const t_polygone_2d& P, const t_vect2& X) {
  t_vect2 proj = X;
  ProjeterPointSurPoly(X, P, proj);
  return Norm(Sub(proj, X));
}

// ---- Patch blocks

// The leech as the stretch, the tack as the centre.
void ReferenceChute(Pose& p) {
  p.PoserReference({kTeteChute, Mul(Add(kTeteChute, kPointEcoute), 0.5f), kPointEcoute}, kAmure, {1, 0});
}

TEST(ScriptPatchBloc, FewerThanTwoPanelsGiveNoPatch) {
  Pose p(TD_PatchBlocBG);
  ReferenceChute(p);
  p.b->f_CoeffProgressionPatchBloc = 0.8f;
  p.b->f_nombrePanneauDansZone = 1;
  EXPECT_FALSE(p.Bloc());
  // The convergence points are set all the same.
  EXPECT_EQ(p.b->f_PtConvergenceScript, kAmure);
  p.b->f_nombrePanneauDansZone = 2;
  EXPECT_TRUE(p.Bloc());
  Pose vide(TD_PatchBlocBG);
  vide.PoserReference({kTeteChute}, kAmure, {1, 0});
  EXPECT_FALSE(vide.Bloc());
}

TEST(ScriptPatchBloc, AStretchBackToItsStartOrOnTheCentreLineGivesNoPatch) {
  testsupport::ScriptedDialogs dialogs;
  struct Cas {
    const char* quoi;
    std::initializer_list<t_vect2> stretch;
    t_vect2 centre;
  };
  const t_vect2 presque{kPointEcoute[0], kPointEcoute[1] + 5e-7f};
  const Cas cas[] = {
      {"the whole outline from the clew back to the clew",
       {kPointEcoute, kAmure, kTeteGuindant, kTeteChute, kPointEcoute}, kAmure},
      {"ends closer than a micrometre", {kPointEcoute, kTeteChute, presque}, kAmure},
      {"the foot shrunk towards the tack, on the foot", {kPointEcoute, kAmure}, kAmure},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Pose p(TD_PatchBlocBG);
    p.PoserReference(c.stretch, c.centre, {0, 1});
    p.b->f_CoeffProgressionPatchBloc = 0.8f;
    p.b->f_nombrePanneauDansZone = 3;
    EXPECT_FALSE(p.Bloc());
  }
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(ScriptPatchBloc, ShrinksTheStretchTowardsTheCentreByTheMode) {
  struct Cas {
    int32_t mode;
    float k;
    int32_t couturesDansZone;
    float facteur;
  };
  const Cas cas[] = {
      {0, 0.8f, 0, 0.8f},          {0, 0.8f, 1, 2 * 0.8f / 3},  {1, 0.8f, 0, 0.8f},
      {1, 0.8f, 1, 0.64f},         {1, 1.5f, 0, 0.99999f},      {0, 1.0f, 2, 2 * 0.99999f / 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.k << " " << c.couturesDansZone);
    Pose p(TD_PatchBlocBG);
    ReferenceChute(p);
    p.b->f_ModePatchBloc = c.mode;
    p.b->f_CoeffProgressionPatchBloc = c.k;
    for (int32_t i = 0; i < c.couturesDansZone; ++i) p.z.zone->ajouter_couture(p.z.Couture(0.05f + 0.02f * float(i)));
    auto s = p.Bloc();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->f_courbe->GetType_courbe(), spolaire);
    EXPECT_TRUE(s->f_courbe->CourbeParametree());
    // Parallel to the leech at the shrunk distance from the tack (5 mm).
    const float dChute = DistanceDroite(kTeteChute, kPointEcoute, kAmure);
    for (float t : {0.0f, 1.0f}) {
      const t_vect2 X = Extremite(*s, t);
      EXPECT_NEAR(dChute - DistanceDroite(kTeteChute, kPointEcoute, X), c.facteur * dChute, 5e-3f);
    }
  }
}

TEST(ScriptPatchBloc, ASharpStretchGivesAPolylineBezierSeam) {
  // Head edge then leech: a turn of about 1.9 rad at the head corner.
  Pose p(TD_PatchBlocBG);
  p.PoserReference({kTeteGuindant, kTeteChute, kPointEcoute}, kAmure, {1, 0});
  p.b->f_CoeffProgressionPatchBloc = 0.9f;
  auto s = p.Bloc();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->f_courbe->GetType_courbe(), bezier);
  EXPECT_TRUE(s->f_courbe->GetIsPolyline());
  EXPECT_TRUE(s->f_courbe->CourbeParametree());
  ASSERT_EQ(s->f_courbe->GetNbPointsControle(), 3);
  // The inner point keeps its place in the frame of the stretch's chord.
  const t_vect2 c = Sub(kPointEcoute, kTeteGuindant), r = Sub(kTeteChute, kTeteGuindant);
  const t_vect2 attendu{Dot(r, c) / Dot(c, c), Cross(c, r) / Dot(c, c)};
  const t_vect2 obtenu = s->f_courbe->get_point_controle_adim(10);
  EXPECT_NEAR(obtenu[0], attendu[0], 1e-4f);
  EXPECT_NEAR(obtenu[1], attendu[1], 1e-4f);
  // A smooth stretch through the same points bent less gives a polar spline.
  Pose q(TD_PatchBlocBG);
  q.PoserReference({kTeteChute, Add(Mul(Add(kTeteChute, kPointEcoute), 0.5f), {-0.3f, -0.1f}), kPointEcoute}, kAmure,
                   {1, 0});
  q.b->f_CoeffProgressionPatchBloc = 0.9f;
  auto lisse = q.Bloc();
  ASSERT_TRUE(lisse);
  EXPECT_EQ(lisse->f_courbe->GetType_courbe(), spolaire);
  EXPECT_EQ(lisse->f_courbe->GetNbPointsControle(), 3);
}

TEST(ScriptPatchBloc, EndCrossingsTakeTheFartherCrossingAlongEachDirection) {
  ZonePlate z;
  // From inside the zone: one line up the luff side, one towards the clew.
  const t_res_idpoly r = CroisementsExtremitesPatch(z.R(), {0, 0}, {0, -1}, {0, 1}, {1, 0});
  ASSERT_TRUE(r.inter_Ok);
  EXPECT_NEAR(r.point[0][0], 0, 1e-4f);
  EXPECT_GT(r.point[0][1], 4.0f);  // on the leech above, not the foot below
  EXPECT_NEAR(r.point[1][1], -1, 1e-4f);
  EXPECT_GT(r.point[1][0], 1.0f);  // on the leech, not the luff
  // A line outside the zone finds nothing: one crossing counted, not valid.
  const t_res_idpoly m = CroisementsExtremitesPatch(z.R(), {0, 0}, {10, 0}, {0, 1}, {0, 1});
  EXPECT_EQ(m.nombre, 1);
  EXPECT_FALSE(m.inter_Ok);
}

TEST(ScriptPatchBloc, ThicknessOffsetFollowsTheOffsetStretchWhenCrossedOnce) {
  // The stretch runs from inside the sail (the reef end, farther from the outline) to
  // the luff; the offset stretch is the luff from the tack up to the reef end's height,
  // moved into the sail along the foot.
  auto pose = [](float epaisseur) {
    auto p = std::make_unique<Pose>(TD_PatchBlocBG);
    p->PoserReference({{-1.0f, 0.5f}, {-1.579f, 0.5f}}, kAmure, {1, 0});
    p->b->f_CoeffProgressionPatchBloc = 0.5f;
    p->b->f_PatchDoigtsOuBlockThicknessOffset = epaisseur;
    return p;
  };
  auto sans = pose(0)->Bloc();
  ASSERT_TRUE(sans);
  const float yPatch = Extremite(*sans, 0)[1];
  EXPECT_EQ(sans->f_courbe->GetType_courbe(), spolaire);

  auto p = pose(0.1f);
  bool debutSurRis = false;
  t_vect2 decalage{};
  t_polygone_2d portion;
  zone_coutures::Script_GetInfosOffsetPatchBloc(*p->z.zone, p->ref, *p->b, 2, debutSurRis, decalage, &portion);
  EXPECT_TRUE(debutSurRis);
  // Three patches laid: three offsets, along the foot.
  EXPECT_NEAR(decalage[0], 0.3f, 1e-5f);
  EXPECT_NEAR(decalage[1], 0.0f, 1e-5f);
  ASSERT_GE(portion.Count(), 2);
  EXPECT_NEAR(portion.premier()[0], kAmure[0] + 0.3f, 1e-4f);
  EXPECT_NEAR(portion.premier()[1], kAmure[1], 1e-4f);
  EXPECT_NEAR(portion.dernier()[0], kAmure[0] + 0.3f, 1e-4f);
  EXPECT_NEAR(portion.dernier()[1], 0.5f, 0.25f);
  p->b->f_PatchDoigtsOuBlockThicknessOffsetPanelCount = 2;
  zone_coutures::Script_GetInfosOffsetPatchBloc(*p->z.zone, p->ref, *p->b, 5, debutSurRis, decalage, nullptr);
  EXPECT_NEAR(Norm(decalage), 0.2f, 1e-5f);
  p->b->f_PatchDoigtsOuBlockThicknessOffsetPanelCount = -1;

  auto s = p->Bloc();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->f_courbe->GetType_courbe(), bezier);
  EXPECT_TRUE(s->f_courbe->GetIsPolyline());
  // The patch now runs from the luff to the offset stretch, turns there and follows it
  // down to the foot.
  const t_polygone_2d& P = s->polygone2d_projection();
  const float xDecale = kAmure[0] + 0.1f;
  EXPECT_LT(DistancePoly(P, {xDecale, yPatch}), 5e-3f);
  EXPECT_LT(DistancePoly(P, {xDecale, (yPatch + kAmure[1]) / 2}), 5e-3f);
  EXPECT_LT(DistancePoly(P, {kAmure[0], yPatch}), 5e-3f);
  EXPECT_GT(DistancePoly(P, {0.0f, yPatch}), 0.5f);

  // Moved off the zone, the offset stretch is not crossed: the plain patch stays.
  auto loin = pose(10.0f);
  auto garde = loin->Bloc();
  ASSERT_TRUE(garde);
  EXPECT_EQ(garde->f_courbe->GetType_courbe(), spolaire);
  EXPECT_NEAR(Extremite(*garde, 0)[1], yPatch, 1e-4f);
}

TEST(ScriptPatchBloc, SecondConvergencePointIsTheOutlinePointOnTheCentreSide) {
  Pose p(TD_PatchBlocBG);
  ReferenceChute(p);
  p.b->f_CoeffProgressionPatchBloc = 0.8f;
  p.z.zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = 30;  // the tack
  p.z.zone->f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = kAmure;
  auto s = p.Bloc();
  ASSERT_TRUE(s);
  const int32_t u = zone_contours_panneaux::PositionSurCouture2d(p.z.R(), *s, 30);
  ASSERT_GE(u, 0);
  EXPECT_EQ(p.b->f_PtConvergenceScript2, p.z.R().get_element(u));
  // The outline point across the patch from its middle, on the tack's side.
  EXPECT_LT(Norm(Sub(p.b->f_PtConvergenceScript2, kAmure)), Norm(Sub(p.b->f_PtConvergenceScript2, kPointEcoute)));
}

// ---- Custom strips

// Side 1 the luff (tack to head), side 2 the leech (clew to head).
void BandeGuindantChute(Pose& p) {
  p.b->f_indiceCoinDepart1 = 0;
  p.b->f_indiceCoinFin1 = 1;
  p.b->f_indiceCoinDepart2 = 3;
  p.b->f_indiceCoinFin2 = 2;
  p.b->f_largeurPanneau = 2.0f;
  p.PoserReference({kAmure, kPointEcoute}, kAmure, {0, 1});
}

TEST(ScriptCustom, SeamsAdvanceBothSidesByTheSameFraction) {
  Pose p(TD_Custom);
  BandeGuindantChute(p);
  bool hors = true;
  auto s = p.Custom(hors);
  EXPECT_FALSE(hors);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->f_recouvrement, p.b->f_recouvrement);
  // Two metres up the 12 m luff, 2/12 of the way up the leech.
  for (float t : {0.0f, 1.0f}) EXPECT_NEAR(Extremite(*s, t)[1], kAmure[1] + 2.0f, 1e-3f);
  // The next seam starts from the reference through the last one.
  const t_vect2 X0 = Extremite(*s, 0), X1 = Extremite(*s, 1);
  p.z.zone->ajouter_couture(std::move(s));
  p.PoserReference({X0, X1}, X0, {0, 1});
  auto s2 = p.Custom(hors, 1);
  ASSERT_TRUE(s2);
  for (float t : {0.0f, 1.0f}) EXPECT_NEAR(Extremite(*s2, t)[1], kAmure[1] + 4.0f, 2e-3f);
}

TEST(ScriptCustom, ASideReducedToOnePointFansEverySeamFromIt) {
  Pose p(TD_Custom);
  p.b->f_indiceCoinDepart1 = 0;  // the foot, tack to clew
  p.b->f_indiceCoinFin1 = 3;
  p.b->f_indiceCoinDepart2 = p.b->f_indiceCoinFin2 = 2;  // the head
  p.b->f_largeurPanneau = 1.0f;
  p.PoserReference({kAmure, kTeteChute}, kAmure, {1, 0});
  bool hors = true;
  for (int32_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    auto s = p.Custom(hors, n);
    ASSERT_TRUE(s);
    EXPECT_FALSE(hors);
    const t_vect2 X0 = Extremite(*s, 0), X1 = Extremite(*s, 1);
    EXPECT_LT(DistanceDroite(X0, X1, kTeteChute), 2e-3f);
    // Each seam one metre further along the foot.
    const t_vect2 pied = std::fabs(X0[1] - kAmure[1]) < std::fabs(X1[1] - kAmure[1]) ? X0 : X1;
    EXPECT_NEAR(pied[0], kAmure[0] + float(n + 1), 2e-3f);
    p.z.zone->ajouter_couture(std::move(s));
    p.PoserReference({pied, kTeteChute}, pied, {1, 0});
  }
}

TEST(ScriptCustom, ParallelReferenceAndSideGiveNoSeamWithoutTheRangeFlag) {
  Pose p(TD_Custom);
  BandeGuindantChute(p);
  p.z.zone->ajouter_couture(p.z.Couture(0.2f));
  p.PoserReference({{-1.0f, 0.0f}, {-1.0f, 1.0f}}, {-1.0f, 0.0f}, {1, 0});  // along the luff
  bool hors = true;
  EXPECT_FALSE(p.Custom(hors, 1));
  EXPECT_FALSE(hors);
}

TEST(ScriptCustom, TheLastSeamOrARangeTestJoinsTheMovedEndCorners) {
  for (bool derniere : {true, false}) {
    SCOPED_TRACE(derniere);
    Pose p(TD_Custom);
    // Side 1 the luff up to the head, side 2 from the clew alone; their ends across the
    // sail. The head end slides back down the luff by a quarter of its length.
    p.b->f_indiceCoinDepart1 = 0;
    p.b->f_indiceCoinFin1 = 1;
    p.b->f_indiceCoinDepart2 = p.b->f_indiceCoinFin2 = 3;
    p.b->f_decallageFin1 = -0.1f;
    p.b->f_largeurPanneau = 1.0f;
    p.PoserReference({kAmure, kPointEcoute}, kAmure, {0, 1});
    // The slide: along the bisector of the head corner turned towards the luff's far end.
    t_vect2 o = Unit(Sub(Unit(Sub(kAmure, kTeteGuindant)), Unit(Sub(kTeteChute, kTeteGuindant))));
    if (Dot(o, Sub(kTeteGuindant, kAmure)) < 0) o = Mul(o, -1);
    const t_vect2 C = Add(kTeteGuindant, Mul(o, -0.1f * 12.0f));
    bool hors = true;
    auto s = p.Custom(hors, 0, derniere, !derniere);
    ASSERT_TRUE(s);
    EXPECT_FALSE(hors);
    EXPECT_LT(DistanceDroite(Extremite(*s, 0), Extremite(*s, 1), C), 2e-3f);
    EXPECT_LT(DistanceDroite(Extremite(*s, 0), Extremite(*s, 1), kPointEcoute), 2e-3f);
  }
}

TEST(ScriptCustom, UndeterminedEndsSetTheFlagAndBadCornersGiveNothing) {
  Pose p(TD_Custom);
  BandeGuindantChute(p);
  p.b->f_largeurPanneau = 100.0f;  // beyond both sides
  bool hors = false;
  EXPECT_FALSE(p.Custom(hors));
  EXPECT_TRUE(hors);
  Pose q(TD_Custom);
  BandeGuindantChute(q);
  q.b->f_indiceCoinFin2 = 4;  // the closing point is no corner
  EXPECT_FALSE(q.Custom(hors));
  EXPECT_FALSE(hors);
  q.b->f_indiceCoinFin2 = -1;
  EXPECT_FALSE(q.Custom(hors));
  Pose r(TD_Custom);
  BandeGuindantChute(r);
  r.ref.f_polygone->vider();
  EXPECT_FALSE(r.Custom(hors));
}

TEST(ScriptCustom, CountModeSharesTheRemainingWidth) {
  Pose p(TD_Custom);
  BandeGuindantChute(p);
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 4;
  testsupport::ScriptedDialogs dialogs;
  bool hors = true;
  auto s = p.Custom(hors);
  ASSERT_TRUE(s);
  const float W = zone_panneaux::LargeurPanneau(*p.z.zone, 0, &p.ref, 0, "");
  ASSERT_GT(W, 0.0f);
  for (float t : {0.0f, 1.0f}) EXPECT_NEAR(Extremite(*s, t)[1], kAmure[1] + W / 4, 2e-3f);
  EXPECT_TRUE(dialogs.texts().empty());
}

// ---- Fingers

struct Doigts {
  std::unique_ptr<t_couture> c1, c2;
  float largeur = 0;
};

Doigts Doigt(Pose& p, int32_t n) {
  Doigts d;
  zone_coutures::Script_RechercherCouturesDoigts(*p.z.zone, p.ref, p.corr, *p.b, n, d.c1, d.c2, d.largeur);
  return d;
}

// Signed distance of X from the line of the seam.
float DistanceSigneeCouture(t_couture& c, const t_vect2& X) {
  const t_vect2 A = Extremite(c, 0), u = Unit(Sub(Extremite(c, 1), A));
  return Cross(u, Sub(X, A));
}

TEST(ScriptDoigts, TheFirstStepGivesOneSeamInTheSecondSlot) {
  Pose p(TD_PatchDoigtsBG);
  p.b->f_largeurPanneau = 1.0f;
  p.b->f_PatchDoigtsRatio = 0.5f;
  p.b->f_VariableRecouvrement = "recou";
  p.Reference();
  const Doigts d = Doigt(p, 0);
  EXPECT_FALSE(d.c1);
  ASSERT_TRUE(d.c2);
  EXPECT_FLOAT_EQ(d.largeur, 1.0f);
  EXPECT_FLOAT_EQ(d.c2->f_recouvrement, 0.0f);
  EXPECT_TRUE(d.c2->f_VariableRecouvrement.empty());
  EXPECT_EQ(p.b->f_PtConvergenceScript, p.ref.f_point);
  EXPECT_EQ(p.b->f_PtConvergenceScript2, p.ref.f_point);
  // From a quarter width (half of the half width) along the foot, towards the far
  // crossing of the line one width out.
  const t_vect2 a = Add(p.ref.f_point, Mul(Unit(p.ref.f_direction), 0.25f));
  EXPECT_LT(std::fabs(DistanceSigneeCouture(*d.c2, a)), 2e-3f);
}

// A finger centred inside the sail, its previous end higher up.
void ReferenceDoigt(Pose& p, float largeur) {
  p.b->f_largeurPanneau = largeur;
  p.PoserReference({{0.0f, -4.0f}, {0.5f, 3.0f}}, {0.0f, -4.0f}, {1, 0});
  p.z.zone->ajouter_couture(p.z.Couture(0.02f));
}

TEST(ScriptDoigts, LaterStepsGiveTheTangentSeamAndItsMirror) {
  Pose p(TD_PatchDoigtsBG);
  ReferenceDoigt(p, 0.5f);
  p.b->f_recouvrement = 0.0f;
  const Doigts d = Doigt(p, 1);
  ASSERT_TRUE(d.c1);
  ASSERT_TRUE(d.c2);
  const t_vect2 e{0.0f, -4.0f};
  // Both tangent to the circle of the half width around the centre, one on each side,
  // parallel, the first one behind the centre.
  const float d1 = DistanceSigneeCouture(*d.c1, e), d2 = DistanceSigneeCouture(*d.c2, e);
  EXPECT_NEAR(std::fabs(d1), 0.25f, 2e-3f);
  EXPECT_NEAR(std::fabs(d2), 0.25f, 2e-3f);
  EXPECT_LT(d1 * d2, 0.0f);
  const t_vect2 u1 = Unit(Sub(Extremite(*d.c1, 1), Extremite(*d.c1, 0)));
  const t_vect2 u2 = Unit(Sub(Extremite(*d.c2, 1), Extremite(*d.c2, 0)));
  EXPECT_NEAR(std::fabs(Cross(u1, u2)), 0.0f, 1e-3f);
  // The first seam runs through the previous finger's end.
  EXPECT_LT(std::fabs(DistanceSigneeCouture(*d.c1, {0.5f, 3.0f})), 2e-3f);
  // At the centre's height the first seam passes behind it, against the direction.
  const t_vect2 X0 = Extremite(*d.c1, 0), X1 = Extremite(*d.c1, 1);
  EXPECT_LT(X0[0] + (X1[0] - X0[0]) * (e[1] - X0[1]) / (X1[1] - X0[1]), e[0]);
}

TEST(ScriptDoigts, AHalfWidthReachingThePreviousEndGivesNoFinger) {
  const float l = std::sqrt(0.5f * 0.5f + 7.0f * 7.0f);
  for (float largeur : {2 * l, 2 * l + 1}) {
    SCOPED_TRACE(largeur);
    Pose p(TD_PatchDoigtsBG);
    ReferenceDoigt(p, largeur);
    const Doigts d = Doigt(p, 1);
    EXPECT_FALSE(d.c1);
    EXPECT_FALSE(d.c2);
  }
  Pose vide(TD_PatchDoigtsBG);
  const Doigts d = Doigt(vide, 0);
  EXPECT_FALSE(d.c1 || d.c2);
}

TEST(ScriptDoigts, TwoKindsRunTheirSeamsTheOtherWay) {
  Pose g(TD_PatchDoigtsBG);
  ReferenceDoigt(g, 0.5f);
  const Doigts dg = Doigt(g, 1);
  ASSERT_TRUE(dg.c1 && dg.c2);
  for (T_TypeDecoupe type : {TD_PatchDoigtsBD, TD_PatchDoigtsHG, TD_PatchDoigtsHD}) {
    SCOPED_TRACE(int(type));
    Pose p(type);
    ReferenceDoigt(p, 0.5f);
    const Doigts d = Doigt(p, 1);
    ASSERT_TRUE(d.c1 && d.c2);
    const bool inverse = type != TD_PatchDoigtsHD;
    for (auto [c, r] : {std::pair{d.c1.get(), dg.c1.get()}, std::pair{d.c2.get(), dg.c2.get()}}) {
      EXPECT_LT(Norm(Sub(Extremite(*c, 0), Extremite(*r, inverse ? 1 : 0))), 1e-4f);
      EXPECT_LT(Norm(Sub(Extremite(*c, 1), Extremite(*r, inverse ? 0 : 1))), 1e-4f);
    }
  }
}

TEST(ScriptDoigts, CountModeStoresTheWidthFound) {
  Pose p(TD_PatchDoigtsBG);
  testsupport::ScriptedDialogs dialogs;
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 4;
  p.b->f_recouvrement = 0.02f;
  p.Reference();
  const float W = zone_panneaux::LargeurPanneau(*p.z.zone, 0, &p.ref, 0, "");
  ASSERT_GT(W, 0.0f);
  const Doigts d = Doigt(p, 0);
  EXPECT_NEAR(d.largeur, W / 4 + 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(p.b->f_largeurPanneau, d.largeur);
  // Later steps measure a trial seam, then take it away.
  ASSERT_TRUE(d.c2);
  p.z.zone->ajouter_couture(p.z.Couture(0.1f));
  const int32_t N = p.z.zone->NbCoutures();
  p.PoserReference({{0.0f, -5.1094f}, {0.5f, 6.0f}}, {0.0f, -5.1094f}, {1, 0});
  p.b->f_largeurPanneau = 0;
  const Doigts e = Doigt(p, 1);
  EXPECT_EQ(p.z.zone->NbCoutures(), N);
  EXPECT_GT(e.largeur, 0.0f);
  EXPECT_FLOAT_EQ(p.b->f_largeurPanneau, e.largeur);
  // A trial line that misses the zone keeps the block's width.
  p.PoserReference({{-5.0f, -5.1094f}, {-5.0f, 6.0f}}, {-5.0f, -5.1094f}, {1, 0});
  p.b->f_largeurPanneau = 0.7f;
  EXPECT_FLOAT_EQ(Doigt(p, 1).largeur, 0.7f);
  EXPECT_TRUE(dialogs.texts().empty());
}

// ---- Distributed fingers

TEST(ScriptDoigtsRepartis, OnePanelAskedLaysNothingAndKeepsTheWholeWidth) {
  Pose p(TD_PatchDoigtsBG);
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 1;
  p.b->f_recouvrement = 0.02f;
  p.Reference();
  const float W = zone_panneaux::LargeurPanneau(*p.z.zone, 0, &p.ref, 0, "");
  EXPECT_EQ(zone_coutures::Script_PoserCouturesDoigtsReparties(*p.z.zone, p.ref, *p.b, 0), 0);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
  EXPECT_NEAR(p.b->f_largeurPanneau, W + 0.02f, 1e-4f);
  EXPECT_EQ(p.b->f_typeSeparationZone, 2);
  // No panel asked: the block stays as it was.
  p.b->f_nombrePanneauDansZone = 0;
  p.b->f_largeurPanneau = 0.7f;
  EXPECT_EQ(zone_coutures::Script_PoserCouturesDoigtsReparties(*p.z.zone, p.ref, *p.b, 0), 0);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);
  EXPECT_FLOAT_EQ(p.b->f_largeurPanneau, 0.7f);
}

TEST(ScriptDoigtsRepartis, ReachesThePanelCountAndRestoresTheBlock) {
  for (int32_t M : {2, 3}) {
    SCOPED_TRACE(M);
    Pose p(TD_PatchDoigtsBG);
    p.b->f_typeSeparationZone = 2;
    p.b->f_nombrePanneauDansZone = M;
    p.b->f_recouvrement = 0.0f;
    p.b->f_positionDroitFil = PDF_FIN;
    p.b->f_directionDroitFil = 1;
    p.b->f_offsetAngleDroitFil = 0.1f;
    p.b->f_CouleurMaillageCouture = {1, 2, 3};
    p.Reference();
    zone_coutures::Script_PoserCouturesDoigtsReparties(*p.z.zone, p.ref, *p.b, 0);
    EXPECT_EQ(zone_delimitation::Get_NbPanneaux(*p.z.zone), M);
    // Two panels: the first finger keeps only its first seam.
    if (M == 2) {
      EXPECT_EQ(p.z.zone->NbCoutures(), 2);
    }
    EXPECT_EQ(p.b->f_typeSeparationZone, 2);
    EXPECT_EQ(p.b->f_positionDroitFil, PDF_FIN);
    EXPECT_EQ(p.b->f_directionDroitFil, 1);
    EXPECT_FLOAT_EQ(p.b->f_offsetAngleDroitFil, 0.1f);
    EXPECT_GT(p.b->f_largeurPanneau, 0.0f);
    ASSERT_TRUE(p.z.zone->f_donneesPanneaux.f_liste_infosPanneaux);
    for (int32_t i = 0; i < std::min(zone_delimitation::Get_NbPanneaux(*p.z.zone),
                                     p.z.zone->f_donneesPanneaux.f_liste_infosPanneaux->Count());
         ++i) {
      const t_infoPanneau* info = p.z.zone->f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(i);
      EXPECT_EQ(info->f_positionDroitFil, PDF_FIN);
      EXPECT_EQ(info->f_directionDroitFil, 1);
      EXPECT_FLOAT_EQ(info->f_offsetAngleDroitFil, 0.1f);
    }
    for (int32_t i = 0; i < p.z.zone->NbCoutures(); ++i)
      EXPECT_EQ(p.z.zone->get_couture(i)->f_couleurMaillage, p.b->f_CouleurMaillageCouture);
  }
}

TEST(ScriptDoigtsRepartis, AnUnreachableCountStopsAndStillRestoresTheBlock) {
  Pose p(TD_PatchDoigtsBG);
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 60;
  p.b->f_recouvrement = 0.0f;
  p.Reference();
  zone_coutures::Script_PoserCouturesDoigtsReparties(*p.z.zone, p.ref, *p.b, 0);
  EXPECT_EQ(p.b->f_typeSeparationZone, 2);
  EXPECT_GT(p.b->f_largeurPanneau, 0.0f);
}

// ---- Width failures: a webbing seam leaves no panel but its own strip to measure.

std::string MessageLargeur(Pose& p, const std::string& code) {
  return "Panel calc. error. (" + code + ") - " + p.z.zone->f_identificateurZone + " / " +
         zone_identification::identificateurZoneGlobal(*p.z.zone);
}

TEST(ScriptLargeursEnEchec, AreReportedAndReplacedByTheBlockWidth) {
  {
    Pose p(TD_Custom);
    BandeGuindantChute(p);
    p.b->f_typeSeparationZone = 2;
    p.b->f_nombrePanneauDansZone = 4;
    p.z.zone->ajouter_couture(p.z.Couture(0.9f, H_Sangle));
    testsupport::ScriptedDialogs dialogs;
    bool hors = true;
    auto s = p.Custom(hors, 0);
    const auto& textes = dialogs.texts();
    ASSERT_FALSE(textes.empty());
    EXPECT_EQ(textes.back(), MessageLargeur(p, "-5.SRCC"));
    ASSERT_TRUE(s);
    // The block's 2 m stand for the remaining width: a quarter of it per panel.
    for (float t : {0.0f, 1.0f}) EXPECT_NEAR(Extremite(*s, t)[1], kAmure[1] + 0.5f, 2e-3f);
  }
  {
    Pose p(TD_PatchDoigtsBG);
    p.b->f_typeSeparationZone = 2;
    p.b->f_nombrePanneauDansZone = 4;
    p.b->f_largeurPanneau = 0.6f;
    p.b->f_recouvrement = 0.0f;
    p.z.zone->ajouter_couture(p.z.Couture(0.9f, H_Sangle));
    p.PoserReference({{0.0f, -5.1094f}, {0.5f, 6.0f}}, {0.0f, -5.1094f}, {1, 0});
    testsupport::ScriptedDialogs dialogs;
    const Doigts d = Doigt(p, 1);
    const auto& textes = dialogs.texts();
    ASSERT_FALSE(textes.empty());
    EXPECT_EQ(textes.back(), MessageLargeur(p, "-3.SRCD"));
    // Three panels with the trial seam: the fallback shared by the two left, widened.
    EXPECT_NEAR(d.largeur, 0.6f / 2 * 1.2f, 1e-5f);
    EXPECT_EQ(p.z.zone->NbCoutures(), 1);
  }
}

}  // namespace script_patchs_test
