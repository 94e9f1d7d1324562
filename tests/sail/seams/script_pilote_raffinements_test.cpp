// What the cutting-script driver does after a block or the whole script: the narrow last
// panel spread over its block, symmetrical finger patches and the panels' rotation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_pilote.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "script_pose_fixture.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"
#include "zone_plate_fixture.h"

namespace script_pilote_raffinements_test {

using namespace script_recherche;

// The flat zone with one block of horizontal seams laid from the head down.
struct ZoneBloc : script_pose_fixture::PoseScript {
  // Borrowed pointer: the zone's script owns the block once the constructor has moved b into it.
  // The inherited b is empty from then on, so the tests change settings through bloc.
  T_BlocScriptDecoupe* bloc;
  explicit ZoneBloc(float largeur, T_TypeDecoupe type = TD_HorizontalHB) : PoseScript(type) {
    b->f_largeurPanneau = largeur;
    bloc = b.get();
    // The raw pointer has to be taken before this move, because b no longer holds the block
    // afterwards.
    z.zone->scriptDecoupe()->Ajouter(std::move(b));
  }
  t_arbre_zones& Z() { return *z.zone; }
  // The middle abscissa of each seam.
  std::vector<float> Abscisses() {
    std::vector<float> x;
    // Takes the midpoint of the two ends, so a sloping or curved seam is represented by its chord
    // and not by its actual path.
    for (int32_t i = 0; i < Z().NbCoutures(); ++i)
      x.push_back((Script_ExtremiteCouture(*Z().get_couture(i), 0)[0] + Script_ExtremiteCouture(*Z().get_couture(i), 1)[0]) / 2);
    return x;
  }
  std::vector<float> Hauteurs() {
    std::vector<float> h;
    for (int32_t i = 0; i < Z().NbCoutures(); ++i)
      h.push_back((Script_ExtremiteCouture(*Z().get_couture(i), 0)[1] + Script_ExtremiteCouture(*Z().get_couture(i), 1)[1]) / 2);
    return h;
  }
};

// Runs the same 1.5 block twice, without and with the width distribution. The first run supplies
// the reference spacing, so the second can be judged by the ratio of the widths.
TEST(ScriptRaffinement, ANarrowLastPanelIsSpreadOverTheBlockAndTheBlockKeepsItsWidth) {
  testsupport::ScriptedDialogs dialogs;
  // Vertical panels 1.5 wide across the 5 m foot: three seams and a last panel of 0.59.
  ZoneBloc brut(1.5f, TD_VerticalGD);
  zone_coutures::Script_reconstruire_selon_script(brut.Z(), false, nullptr);
  const std::vector<float> x0 = brut.Abscisses();
  ASSERT_EQ(x0.size(), 3u);
  // A width of 1.5 shows up as 1.47 between seam middles on the plane. The ratio 1.47 / 1.5
  // converts a width into a spacing further down.
  EXPECT_NEAR(x0[1] - x0[0], 1.47f, 0.01f);

  // A fresh zone with the same width and type: the distribution flag is the one setting that
  // differs, so a change in spacing comes from it.
  ZoneBloc r(1.5f, TD_VerticalGD);
  r.bloc->f_RepartitionLargeurActive = true;
  zone_coutures::Script_reconstruire_selon_script(r.Z(), false, nullptr);
  const std::vector<float> x1 = r.Abscisses();
  // Four panels of (3 × 1.5 + 0.59) / 4, three seams.
  ASSERT_EQ(x1.size(), 3u);
  // Worked out: (4.5 + 0.59) / 4 = 1.2725 per panel, which gives 1.47 × 1.2725 / 1.5 ≈ 1.247 on
  // the plane. That is far enough from the undistributed 1.47 for the 0.03 tolerance to tell them
  // apart.
  EXPECT_NEAR(x1[1] - x1[0], 1.47f * (3 * 1.5f + 0.59f) / 4 / 1.5f, 0.03f);
  EXPECT_NEAR(x1[2] - x1[1], x1[1] - x1[0], 0.01f);
  // Refinement may work with another width and panel limit while it relays the seams, but the
  // block must come out with the settings it went in with. Otherwise the next rebuild would start
  // from 1.27 instead of 1.5.
  EXPECT_FLOAT_EQ(r.bloc->f_largeurPanneau, 1.5f);
  EXPECT_FALSE(r.bloc->f_critereMaxNombrePanneauDansBlocUtilise);
  EXPECT_EQ(r.bloc->f_critereMaxNombrePanneauDansBloc, 2);
}

TEST(ScriptRaffinement, ALastPanelAtTheThresholdIsNotRefined) {
  testsupport::ScriptedDialogs dialogs;
  ZoneBloc s(5.0f);
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  const std::vector<float> h0 = s.Hauteurs();
  s.bloc->f_RepartitionLargeurActive = true;
  // The limit is recomputed from the block the way it is configured: its width for index 2 times
  // its percentage. The test therefore holds whatever the default percentage is.
  const float seuil = s.bloc->GetLargeurEvolutivePanneau(2) * s.bloc->f_SeuilRepartition_PourcentageLargeurPanneau;
  // The zero gap pins the boundary itself: a last panel exactly as wide as the threshold counts as
  // wide enough, so only a strictly narrower one could be refined.
  for (float ecart : {0.0f, 0.01f}) {
    SCOPED_TRACE(ecart);
    // The lambda refers to locals of this test, among them the loop variable, so the previous hook
    // has to be put back before the iteration ends.
    const ScriptPanelWidthHook precedent =
        SetScriptPanelWidthHook([&](t_arbre_zones&, int32_t, t_reference_decoupe*) { return seuil + ecart; });
    int32_t n = 2;
    bool redresse = false;
    t_reference_decoupe debut, derniere;
    EXPECT_FALSE(zone_coutures::Script_ReaffinerLargeurDernierBloc(s.Z(), n, debut, derniere, *s.bloc, true, redresse));
    SetScriptPanelWidthHook(precedent);
    // The flag is set even though the call returns false: the two results are independent, and a
    // caller can't infer one from the other.
    EXPECT_TRUE(redresse);
    EXPECT_EQ(n, 2);
    // Exact float equality is intended. Seams that were left alone keep their bits, while a
    // relaying would be likely to show here.
    EXPECT_EQ(s.Hauteurs(), h0);
  }
}

TEST(ScriptRaffinement, NothingIsRefinedWithAStopCriterionOrWithoutSeams) {
  testsupport::ScriptedDialogs dialogs;
  ZoneBloc s(1.5f, TD_VerticalGD);
  s.bloc->f_RepartitionLargeurActive = true;
  s.bloc->f_critereArretLargeurPanneauSuivantUtilise = true;
  // With 0.1 as the criterion the 0.59 last panel is still wide enough, so the criterion does not
  // cut the block short and three seams are laid.
  s.bloc->f_critereArretLargeurPanneauSuivant = 0.1f;
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_EQ(s.Z().NbCoutures(), 3);
  // A count of zero stands for a block that laid nothing. The criterion is switched off below so
  // that this count alone has to make the call return false.
  int32_t n = 0;
  bool redresse = false;
  t_reference_decoupe debut, derniere;
  s.bloc->f_critereArretLargeurPanneauSuivantUtilise = false;
  EXPECT_FALSE(zone_coutures::Script_ReaffinerLargeurDernierBloc(s.Z(), n, debut, derniere, *s.bloc, true, redresse));
}

// ---- Symmetry

// A flat sail symmetric about the vertical through the middle of its foot.
testsupport::SailDesign DesignSymetrique() {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  // The foot runs from x = -5 to 0 and the head from -3 to -2, so both have their middle at -2.5.
  // Axe() uses that same abscissa and must follow a change made here.
  d.triangle = t_triangle{{0, 0, 0}, {-2, 12, 0}, {-5, 0, 0}, {-3, 12, 0}};
  return d;
}

// The plan is built on the sail held in the member before it, and members are destroyed in reverse
// order, so the plan goes first. Keep sail declared ahead of plan. The block is handed straight to
// the functions under test and is not added to the zone's script.
struct ZoneSymetrique {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  std::unique_ptr<T_BlocScriptDecoupe> bloc = std::make_unique<T_BlocScriptDecoupe>();
  ZoneSymetrique() : sail(DesignSymetrique(), {}, zone_plate_fixture::GrilleZonePlate()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    bloc->f_typeDecoupe = TD_PatchDoigtsBG;
    bloc->f_recouvrement = 0.02f;
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // A seam across the zone through a point at relative height h, sloping by p.
  void Couture(float h, float pente) {
    // Finds the height range of the projected contour and the mean abscissa of its vertices. The
    // seam's line goes through that abscissa at ymin + h × (ymax - ymin), so h = 0.5 is mid-height
    // at that point even when the seam slopes.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, pente}, res);
    zone->ajouter_couture(std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), false,
                                                      false, false, 0));
  }
  t_vect2 Bout(int32_t i, float t) { return Script_ExtremiteCouture(*zone->get_couture(i), t); }
  // The axis on the plane: through the projected foot middle, towards the head middle.
  void Axe(t_vect2& a, t_vect2& d) {
    t_contour_zone& cz = *zone->contour();
    // Both points are projected from the 3D sail because the reference plane has its own
    // coordinates. The direction is normalised since Miroir() and the cross products below read it
    // as a unit vector.
    a = cz.Projeter_Point3d_Sur_PlanRef({-2.5f, 0, 0});
    d = Unit(Sub(cz.Projeter_Point3d_Sur_PlanRef({-2.5f, 12, 0}), a));
  }
};

t_vect2 Miroir(const t_vect2& p, const t_vect2& a, const t_vect2& d) {
  // q is the foot of the perpendicular from p onto the axis, and 2q - p lies as far on the other
  // side. With the axis through (0, 0) along (0, 1), the point (1, 3) gives q = (0, 3) and the
  // image (-1, 3). This holds only for a unit d.
  const t_vect2 q = Add(a, Mul(d, Dot(Sub(p, a), d)));
  return Sub(Mul(q, 2), p);
}

TEST(ScriptSymetrie, AnEvenSeamCountMirrorsThePairsAboutTheVerticalAxis) {
  testsupport::ScriptedDialogs dialogs;
  ZoneSymetrique s;
  s.Couture(0.3f, 0.1f);
  s.Couture(0.6f, -0.05f);
  // The ends are copied by value before the call, since the seams may be moved or replaced by it.
  const t_vect2 a0 = s.Bout(0, 0), b0 = s.Bout(0, 1);
  zone_coutures::Script_MoveSeamsToGetSymmetricalPatchDoigts(*s.zone, *s.bloc);
  t_vect2 a, d;
  s.Axe(a, d);
  const t_vect2 ma = Miroir(a0, a, d), mb = Miroir(b0, a, d);
  const t_vect2 a1 = s.Bout(1, 0), b1 = s.Bout(1, 1);
  // Either way round.
  const float direct = std::max(Norm(Sub(a1, ma)), Norm(Sub(b1, mb)));
  const float inverse = std::max(Norm(Sub(a1, mb)), Norm(Sub(b1, ma)));
  // Each candidate is the worse of its two end errors, so taking the smaller one still requires
  // both ends to match under the same pairing.
  EXPECT_LT(std::min(direct, inverse), 2e-3f);
  // The first seam stays.
  EXPECT_LT(Norm(Sub(s.Bout(0, 0), a0)), 1e-5f);
}

TEST(ScriptSymetrie, AnOddSeamCountOnlyMovesTheMiddleSeamToTheAxis) {
  testsupport::ScriptedDialogs dialogs;
  ZoneSymetrique s;
  s.Couture(0.2f, 0.0f);
  s.Couture(0.5f, 0.0f);
  s.Couture(0.8f, 0.0f);
  // Three seams give an even number of panels, which means a seam sits in the middle and can lie
  // on the axis. The scenario depends on this parity.
  ASSERT_EQ(zone_delimitation::Get_NbPanneaux(*s.zone) % 2, 0);
  std::vector<t_vect2> avant;
  for (int32_t i = 0; i < 3; ++i) avant.push_back(s.Bout(i, 1));
  zone_coutures::Script_MoveSeamsToGetSymmetricalPatchDoigts(*s.zone, *s.bloc);
  t_vect2 a, d;
  s.Axe(a, d);
  // Seam 3 div 2 - 1 ends near the axis (half the overlap off it); the others do not move.
  const t_vect2 fin = s.Bout(0, 1);
  // With a unit d the cross product is the distance from the axis. The bound equals the block's
  // whole overlap of 0.02; the next check shows the same end started more than 1 away, so it
  // really was moved.
  EXPECT_LT(std::fabs(Cross(d, Sub(fin, a))), 0.02f);
  EXPECT_GT(std::fabs(Cross(d, Sub(avant[0], a))), 1.0f);
  for (int32_t i = 1; i < 3; ++i) EXPECT_LT(Norm(Sub(s.Bout(i, 1), avant[size_t(i)])), 1e-5f) << i;
}

// Calls the refinement twice on the same zone. The first call has the panel-count criterion on and
// must leave the pair alone; the second differs by that flag alone and must move it.
TEST(ScriptSymetrie, ACriterionBlockIsNotMadeSymmetrical) {
  testsupport::ScriptedDialogs dialogs;
  ZoneSymetrique s;
  s.Couture(0.3f, 0.1f);
  s.Couture(0.6f, -0.05f);
  const t_vect2 b1 = s.Bout(1, 1);
  s.bloc->f_SymmetricalPatch = true;
  s.bloc->f_critereMaxNombrePanneauDansBlocUtilise = true;
  int32_t n = 2;
  bool redresse = false;
  t_reference_decoupe debut, derniere;
  zone_coutures::Script_ReaffinerLargeurDernierBloc(*s.zone, n, debut, derniere, *s.bloc, true, redresse);
  EXPECT_LT(Norm(Sub(s.Bout(1, 1), b1)), 1e-6f);
  // Without the criterion the pair is mirrored.
  s.bloc->f_critereMaxNombrePanneauDansBlocUtilise = false;
  zone_coutures::Script_ReaffinerLargeurDernierBloc(*s.zone, n, debut, derniere, *s.bloc, true, redresse);
  EXPECT_GT(Norm(Sub(s.Bout(1, 1), b1)), 1e-3f);
}

// ---- Thickness offset of finger seams

// Vertical seams rising from the foot of the flat zone at the given abscissae, under a
// finger block whose patches are p_epaisseur thick.
struct ZoneDoigts : ZoneBloc {
  // Addresses of the seams as first laid. They serve for identity checks after the adjustment and
  // are not dereferenced, because a replaced seam may no longer exist.
  std::vector<t_couture*> coutures;
  float pied = 0;
  ZoneDoigts(const std::vector<float>& p_x, float p_epaisseur, int32_t p_nbPanneaux) : ZoneBloc(0.5f, TD_PatchDoigtsBG) {
    bloc->f_PatchDoigtsOuBlockThicknessOffset = p_epaisseur;
    bloc->f_PatchDoigtsOuBlockThicknessOffsetPanelCount = p_nbPanneaux;
    pied = 1e9f;
    // The lowest ordinate of the projected contour is taken as the foot level, from which
    // PassePar() measures the offsets.
    for (const t_vect2& q : z.R().Items()) pied = std::min(pied, q[1]);
    for (float x : p_x) {
      t_res_idpoly res;
      // The line passes one unit above the foot and runs vertically, so its crossings with the
      // contour are the foot and the edge above x.
      IntersectionDroitePolyOrientee(z.R(), {x, pied + 1}, {0, 1}, res);
      Z().ajouter_couture(std::make_unique<t_couture>(&Z(), res, 0.0f, cubik, DispoContraintesParDefaut(), false,
                                                      false, false, 0));
      coutures.push_back(Z().get_couture(Z().NbCoutures() - 1));
    }
  }
  // The seam runs along the foot offset by h from the luff, then up its own line at x.
  bool PassePar(int32_t i, float x, float h) {
    const t_polygone_2d& P = Z().get_couture(i)->polygone2d_projection();
    if (P.Count() < 2) return false;
    // A seam may run either way, so the lower end is picked by its ordinate. That end must lie at
    // the offset height and to the left of x, and some vertex must reach x more than 1 above it.
    // For x = 2 and h = 0.05: the end is at pied + 0.05 with an abscissa below 1.9.
    const t_vect2 bas = P.premier()[1] < P.dernier()[1] ? P.premier() : P.dernier();
    bool monte = false;
    for (const t_vect2& q : P.Items()) monte = monte || (std::fabs(q[0] - x) < 2e-3f && q[1] > pied + h + 1);
    return std::fabs(bas[1] - pied - h) < 2e-3f && bas[0] < x - 0.1f && monte;
  }
};

TEST(ScriptEpaisseur, FingerSeamsFollowTheFootOffsetByTheirLayer) {
  const std::vector<float> x{-1.0f, -0.5f, 0.5f, 1.0f, 2.0f, 2.5f};
  for (int32_t nbPanneaux : {2, 1, -1}) {
    SCOPED_TRACE(nbPanneaux);
    testsupport::ScriptedDialogs dialogs;
    ZoneDoigts s(x, 0.05f, nbPanneaux);
    t_reference_decoupe derniere;
    derniere.f_point = {3.421f, -5.1094f};  // the clew
    zone_coutures::Script_ReAjusterCouturesApresPoseScripts(s.Z(), derniere);
    ASSERT_EQ(s.Z().NbCoutures(), 6);
    // Seams 4, 2 and 0 (pairs 1, 2, 3 from the end) are offset by 1, 2 and 2 layers with a
    // panel count of 2, by 1, 1 and 1 with 1, and by 1, 2 and 3 without a count.
    const int32_t couches[3][3] = {{1, 2, 2}, {1, 1, 1}, {1, 2, 3}};
    // Selects the row of expected layers: a count of 2 caps the offset at two layers, 1 at one
    // layer, and -1 leaves it uncapped, which is the third row.
    const int32_t ligne = nbPanneaux == 2 ? 0 : nbPanneaux == 1 ? 1 : 2;
    for (int32_t i = 1; i <= 3; ++i) {
      // Walks the pairs from the end of the list: i = 1, 2, 3 gives seams 4, 2 and 0. With a count
      // of 2, seam 0 expects two layers, that is 0.05 × 2 = 0.10 above the foot at x = -1.
      const int32_t k = 6 - 2 * i;
      SCOPED_TRACE(k);
      t_couture& c = *s.Z().get_couture(k);
      EXPECT_NE(&c, s.coutures[size_t(k)]);
      EXPECT_EQ(c.f_TypeCouture, H_Null);
      EXPECT_TRUE(c.f_courbe && c.f_courbe->IsPolyline());
      EXPECT_TRUE(s.PassePar(k, x[size_t(k)], 0.05f * float(couches[ligne][i - 1])));
    }
    // The second seam of each pair must still be the same object, not merely an equal copy.
    for (int32_t k : {1, 3, 5}) EXPECT_EQ(s.Z().get_couture(k), s.coutures[size_t(k)]);
  }
}

TEST(ScriptEpaisseur, ThinPatchesOtherBlocksAndSeamsMissingTheOffsetStay) {
  for (float epaisseur : {0.0f, 0.0001f}) {
    testsupport::ScriptedDialogs dialogs;
    ZoneDoigts s({-1.0f, 1.0f}, epaisseur, -1);
    t_reference_decoupe derniere;
    derniere.f_point = {3.421f, -5.1094f};
    zone_coutures::Script_ReAjusterCouturesApresPoseScripts(s.Z(), derniere);
    EXPECT_EQ(s.Z().get_couture(0), s.coutures[0]);
  }
  {
    // A seam that never meets the offset foot stays as it is.
    testsupport::ScriptedDialogs dialogs;
    // Starts without vertical seams, so the two horizontal ones added below are the whole pair.
    // They cross the sail well above the 0.05 offset of the foot.
    ZoneDoigts s({}, 0.05f, -1);
    s.Z().ajouter_couture(s.z.Couture(0.5f));
    t_couture* horizontale = s.Z().get_couture(0);
    s.Z().ajouter_couture(s.z.Couture(0.7f));
    t_reference_decoupe derniere;
    derniere.f_point = {3.421f, -5.1094f};
    zone_coutures::Script_ReAjusterCouturesApresPoseScripts(s.Z(), derniere);
    EXPECT_EQ(s.Z().get_couture(0), horizontale);
  }
  testsupport::ScriptedDialogs dialogs;
  ZoneDoigts s({-1.0f, 1.0f}, 0.05f, -1);
  // The type is changed after construction while the 0.05 thickness stays set, so the block's type
  // alone has to keep the seams from being moved.
  s.bloc->f_typeDecoupe = TD_VerticalGD;
  t_reference_decoupe derniere;
  derniere.f_point = {3.421f, -5.1094f};
  zone_coutures::Script_ReAjusterCouturesApresPoseScripts(s.Z(), derniere);
  EXPECT_EQ(s.Z().get_couture(0), s.coutures[0]);
}

// ---- Rotation

TEST(ScriptRotation, APanelTurnsToItsStraightestEdgeOnlyWithinTheAdjustment) {
  struct Cas {
    float ajustement;
    bool flip;
    bool tourne;
  };
  // The panel is turned 0.1 away from its level angle. An adjustment of 0.5 covers that whatever
  // its sign and whether or not the panel is flipped; 0.05 does not, and the angle must then stay.
  const Cas cas[] = {{0.5f, false, true}, {-0.5f, false, true}, {0.5f, true, true}, {0.05f, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.ajustement << " " << c.flip);
    testsupport::ScriptedDialogs dialogs;
    ZoneBloc s(5.0f);
    s.Z().ajouter_couture(s.z.Couture(0.5f));
    s.bloc->f_RotatePanelsAdjustement = c.ajustement;
    t_infoPanneau& info = *s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(0);
    // Ties the panel to the block that carries the adjustment under test; the record was not
    // filled by a script run here, since the seam was added by hand.
    info.f_scriptSource = s.bloc;
    info.f_FlipPanel = c.flip;
    // Level first, to learn the straightest edge's own angle.
    info.f_RotatePanel = 0;
    zone_coutures::Script_ReAjusterRotationPanneauxApresPoseScripts(s.Z());
    const float niveau = info.f_RotatePanel;
    info.f_RotatePanel = niveau + 0.1f;
    zone_coutures::Script_ReAjusterRotationPanneauxApresPoseScripts(s.Z());
    // The expected angle comes from the first pass and not from a constant, so the check does not
    // depend on the direction of the edge in the plane.
    EXPECT_NEAR(info.f_RotatePanel, c.tourne ? niveau : niveau + 0.1f, 2e-3f);
  }
}

}  // namespace script_pilote_raffinements_test
