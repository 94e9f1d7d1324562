// Fibre-pass laying in multi-density mode on the square fibre zone over a flat mould: each
// density curve spreads the passes along its station of the support curves, so passes run
// from their position at the bottom station to their position at the top one. Positions
// within 1e-3.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace poser_coutures_multidensite_test {

using testsupport::RefCourbeForme;
using testsupport::ScriptEntreCourbes;

constexpr float kTolMulti = 1e-3f;

// The square zone on a flat mould in z = 0 with a script between its shape curves
// (x = 0.6 and 1.4, drawn from y = 0 to y = 2).
struct ZoneMultiDensite : testsupport::ZoneFibresCarree {
  t_ScriptStringSail* script = nullptr;
  ZoneMultiDensite() {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    voile.Setskeleton(testsupport::LoadSkeleton(d));
    voile.skeleton()->f_parent = &voile;
    testsupport::OptionsSurfaceTest o;
    o.nS = o.nT = 9;
    testsupport::DonnerMouleTest(voile, testsupport::PlanHorizontal(2, 2), o);
    auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
    s->f_MultiDensityCurvesMode = true;
    // A new script holds three even curves: each test gives its own.
    s->f_densityCurves->vider();
    s->f_densityCurvesPos->vider();
    script = s.get();
    zone->ListeScriptStringSail()->ajouter(std::move(s));
  }
  // A density curve (relative position, density factor) at station p_station.
  void ajouterCourbeDensite(std::initializer_list<t_vect2> p_points, float p_station) {
    auto c = std::make_unique<t_polygone_2d>();
    for (const t_vect2& p : p_points) c->ajouter(p);
    script->f_densityCurves->Ajouter(std::move(c));
    script->f_densityCurvesPos->Ajouter(p_station);
  }
  t_liste_polygone_3d poserReel() {
    t_liste_polygone_3d polys;
    zone_fibres::PoserCoutures_StringSail(*zone, false, nullptr, false, 0, 0, false, false, false, 0, &polys, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
    return polys;
  }
};

// The point of the pass nearest to height y.
t_vect3 pointVers(const t_polygone_3d& p, float y) {
  t_vect3 meilleur = p.premier();
  for (const t_vect3& q : p.Items())
    if (std::fabs(q[1] - y) < std::fabs(meilleur[1] - y)) meilleur = q;
  return meilleur;
}

TEST(PoserCouturesMultiDensite, EvenCurvesGiveEvenStraightPasses) {
  ZoneMultiDensite z;
  z.script->f_NbPassesReel = 5;
  for (float station : {0.0f, 0.5f, 1.0f}) z.ajouterCourbeDensite({{0, 1}, {1, 1}}, station);
  testsupport::ScriptedDialogs dialogues;
  const t_liste_polygone_3d polys = z.poserReel();
  ASSERT_EQ(polys.Count(), 5);
  for (int32_t k = 0; k < 5; ++k) {
    const t_polygone_3d& p = *polys.get_element(k);
    const float x = 0.6f + 0.8f * float(k) / 4;
    for (float y : {0.0f, 1.0f, 2.0f}) EXPECT_NEAR(pointVers(p, y)[0], x, kTolMulti) << k << " at " << y;
  }
  EXPECT_TRUE(dialogues.texts().empty()) << (dialogues.texts().empty() ? "" : dialogues.texts()[0]);
}

TEST(PoserCouturesMultiDensite, PassesRunFromTheBottomSpreadToTheTopSpread) {
  ZoneMultiDensite z;
  z.script->f_NbPassesReel = 5;
  z.ajouterCourbeDensite({{0, 1}, {1, 1}}, 0);
  z.ajouterCourbeDensite({{0, 1}, {1, 1}}, 0.5f);
  // Twice as dense at the start of the top station.
  z.ajouterCourbeDensite({{0, 2}, {0.5f, 2}, {0.5f, 1}, {1, 1}}, 1);
  testsupport::ScriptedDialogs dialogues;
  const t_liste_polygone_3d polys = z.poserReel();
  ASSERT_EQ(polys.Count(), 5);

  t_liste_reels haut;
  t_liste_vect2 courbeHaut;
  for (t_vect2 p : {t_vect2{0, 2}, t_vect2{0.5f, 2}, t_vect2{0.5f, 1}, t_vect2{1, 1}}) courbeHaut.ajouter(p);
  zone_fibres::RecupereFonctionDensite(courbeHaut, 4, haut);
  ASSERT_EQ(haut.Count(), 5);
  bool unePasseOblique = false;
  for (int32_t k = 0; k < 5; ++k) {
    const t_polygone_3d& p = *polys.get_element(k);
    const float xBas = 0.6f + 0.8f * float(k) / 4;
    const float xHaut = 0.6f + 0.8f * haut.GET_valeur(k);
    EXPECT_NEAR(p.premier()[0], xBas, kTolMulti) << k;
    EXPECT_NEAR(p.dernier()[0], xHaut, kTolMulti) << k;
    unePasseOblique = unePasseOblique || std::fabs(xHaut - xBas) > 0.01f;
  }
  EXPECT_TRUE(unePasseOblique) << "the top spread differs from the bottom one";
}

}  // namespace poser_coutures_multidensite_test
