// The flat plans before broadseaming: plain horizontal and vertical panels developed and
// chained seam to seam, their side edges, the mitre and the hollows along each edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/element/plans_a_plat_detail.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace plans_avant_broadseaming_test {

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The outputs of one run of the builder.
struct Resultat {
  std::unique_ptr<t_plan_de_coupe> plan;
  std::unique_ptr<t_polygone_2d> droit, miter, gauche;
  t_liste_polygone_2d creuxDroit, creuxMiter, creuxGauche, result, coutures;
  std::vector<const t_liste_polygone_2d*> Creux() const { return {&creuxDroit, &creuxMiter, &creuxGauche}; }
  std::vector<const t_polygone_2d*> Bords() const { return {droit.get(), miter.get(), gauche.get()}; }
};

struct Options {
  int32_t nbPanneaux = 4;
  int32_t divisions = 8;
  bool horizontal = true;
  bool demiSpi = false;
  bool miterAvecRondBordure = false;
  bool modeMoyenne = true;
};

void Construire(t_VoileSk* voile, Resultat& r, const Options& o) {
  ConstruirePlansPinceAvantBroadseaming(voile, r.plan, r.droit, r.miter, r.gauche, &r.creuxDroit, &r.creuxMiter,
                                        &r.creuxGauche, &r.result, &r.coutures, o.nbPanneaux, o.divisions,
                                        o.horizontal, o.demiSpi, o.miterAvecRondBordure, o.modeMoyenne);
}

std::unique_ptr<t_VoileSk> VoileCambree(bool symetrique = false) {
  testsupport::SailDesign d = testsupport::CamberedSailDesign();
  d.symetrique = symetrique;
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(d), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  v->ReconstruireSurfaces();
  return v;
}

float Longueur(const t_polygone_2d& p) {
  return std::hypot(p.dernier()[0] - p.premier()[0], p.dernier()[1] - p.premier()[1]);
}

bool Ferme(const t_polygone_2d& p) { return p.Count() > 2 && p.premier() == p.dernier(); }

// A shared logger appender that keeps the lines.
struct Journal : IAppender {
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string&, const std::string& p_log) override { lignes.push_back(p_log); }
  std::vector<std::string> lignes;
};

// ---- Edges

TEST(PlansAvantBroadseaming, FlatSailGivesStraightEdgesOfTheirTrueLengths) {
  testsupport::ScriptedDialogs dialogues;
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(), {}, Grille());
  struct Cas {
    bool horizontal;
    float droit, gauche;  // leech and luff, or head and foot
  };
  for (const Cas& c : {Cas{true, 12.0f, std::hypot(4.5f, 12.0f)}, Cas{false, 0.5f, 5.0f}}) {
    SCOPED_TRACE(c.horizontal);
    Resultat r;
    Options o;
    o.horizontal = c.horizontal;
    Construire(sail.voile.get(), r, o);
    ASSERT_TRUE(r.droit && r.miter && r.gauche && r.plan);
    EXPECT_EQ(r.plan->Type_Plan(), 1);
    EXPECT_EQ(zone_delimitation::NbPanneaux(*r.plan->arbre_zones()), 4);
    EXPECT_EQ(r.plan->arbre_zones()->f_donneesCoutures.f_idMaillageUtilisePourCalculPince, 1);
    // Tolerance 1 mm on the lengths.
    EXPECT_NEAR(Longueur(*r.droit), c.droit, 1e-3);
    EXPECT_NEAR(Longueur(*r.gauche), c.gauche, 1e-3);
    for (const t_liste_polygone_2d* l : r.Creux()) {
      ASSERT_EQ(l->Count(), 7);
      for (int32_t k = 0; k < l->Count(); ++k) EXPECT_LT(Longueur(*l->get_element(k)), 1e-4f) << k;
    }
  }
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST(PlansAvantBroadseaming, EdgesStartAtTheOriginAndLieAlongTheirAxis) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal);
    Resultat r;
    Options o;
    o.horizontal = horizontal;
    Construire(v.get(), r, o);
    ASSERT_TRUE(r.droit && r.miter && r.gauche);
    for (const t_polygone_2d* bord : r.Bords()) {
      EXPECT_EQ(bord->premier(), (t_vect2{0, 0}));
      // Horizontal plan: last point on +y; vertical plan: on -x.
      const t_vect2 fin = bord->dernier();
      EXPECT_NEAR(horizontal ? fin[0] : fin[1], 0.0f, 1e-5);
      EXPECT_LT(horizontal ? -fin[1] : fin[0], -0.4f);
    }
    // The hollows: station k/8 of the chord, crossing on the edge along x (or y).
    for (auto [bord, liste] : {std::pair{r.droit.get(), &r.creuxDroit}, std::pair{r.gauche.get(), &r.creuxGauche}}) {
      ASSERT_EQ(liste->Count(), 7);
      for (int32_t k = 0; k < 7; ++k) {
        const t_polygone_2d& h = *liste->get_element(k);
        const t_vect2 X = h.get_element(0);
        const float attendu = (horizontal ? bord->dernier()[1] : bord->dernier()[0]) * float(k + 1) / 8;
        EXPECT_NEAR(horizontal ? X[1] : X[0], attendu, 1e-4) << k;
        EXPECT_EQ(horizontal ? h.get_element(1)[1] : h.get_element(1)[0], horizontal ? X[1] : X[0]);
        EXPECT_TRUE(bord->PointIsOnPolygone(h.get_element(1), 1e-3f)) << k;
      }
    }
  }
}

TEST(PlansAvantBroadseaming, HorizontalEdgesComeOutMirroredSoLeechAndLuffBowApart) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  Resultat r;
  Construire(v.get(), r, Options{});
  ASSERT_TRUE(r.droit && r.gauche);
  // The cambered sail's leech bows towards -x and its luff towards +x, each by a few tens
  // of centimetres at mid height.
  EXPECT_LT(r.creuxDroit.get_element(3)->get_element(1)[0], -0.3f);
  EXPECT_GT(r.creuxGauche.get_element(3)->get_element(1)[0], 0.3f);
}

TEST(PlansAvantBroadseaming, OnePanelMakesNoSeamAndIsBothFirstAndLast) {
  testsupport::ScriptedDialogs dialogues;
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(), {}, Grille());
  Resultat r;
  Options o;
  o.nbPanneaux = 1;
  Construire(sail.voile.get(), r, o);
  ASSERT_TRUE(r.droit && r.miter && r.gauche && r.plan);
  EXPECT_EQ(r.plan->arbre_zones()->NbCoutures(), 0);
  // Its top seam and then its bottom seam; one outline for the first plan and one for each
  // half, then the three sides.
  EXPECT_EQ(r.coutures.Count(), 2);
  EXPECT_EQ(r.result.Count(), 1 + 2 + 3);
  EXPECT_NEAR(Longueur(*r.droit), 12.0f, 1e-3);
  EXPECT_NEAR(Longueur(*r.gauche), std::hypot(4.5f, 12.0f), 1e-3);
}

// ---- Hollows

TEST(PlansAvantBroadseaming, DivisionCountOfOneOrLessLeavesEveryHollowListEmpty) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  for (int32_t n : {1, 0, -3}) {
    Resultat r;
    for (t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxMiter, &r.creuxGauche})
      l->Ajouter(std::make_unique<t_polygone_2d>());
    Options o;
    o.divisions = n;
    Construire(v.get(), r, o);
    ASSERT_NE(r.droit, nullptr) << n;
    for (const t_liste_polygone_2d* l : r.Creux()) EXPECT_EQ(l->Count(), 0) << n;
  }
}

TEST(PlansAvantBroadseaming, AStationWhoseLineMissesTheEdgeGivesAZeroLengthHollow) {
  t_polygone_2d bord;
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{0.2f, 1}, t_vect2{0, 2}}) bord.ajouter(p);
  t_liste_vect2 stations;
  stations.ajouter({0, 1});
  stations.ajouter({0, 5});
  t_liste_polygone_2d creux;
  plans_a_plat_detail::AjouterCreux(bord, stations, {1, 0}, creux);
  ASSERT_EQ(creux.Count(), 2);
  EXPECT_EQ(creux.get_element(0)->get_element(1), (t_vect2{0.2f, 1}));
  EXPECT_EQ(creux.get_element(1)->Count(), 2);
  EXPECT_EQ(creux.get_element(1)->get_element(0), (t_vect2{0, 5}));
  EXPECT_EQ(creux.get_element(1)->get_element(1), (t_vect2{0, 5}));
}

// ---- Result and developed-seam lists

TEST(PlansAvantBroadseaming, ResultListHoldsFirstPlanThenHalvesThenTheUnmovedSides) {
  testsupport::ScriptedDialogs dialogues;
  struct Cas {
    bool symetrique;
    int32_t moities;  // half developments laid out
  };
  for (const Cas& c : {Cas{false, 2}, Cas{true, 1}}) {
    SCOPED_TRACE(c.symetrique);
    auto v = VoileCambree(c.symetrique);
    const float D = 5.0f;  // tack (0, 0) to clew (-5, 0)
    Resultat r;
    Construire(v.get(), r, Options{});
    ASSERT_TRUE(r.droit && r.miter && r.gauche);
    ASSERT_EQ(r.result.Count(), 4 + 4 * c.moities + 3);
    ASSERT_EQ(r.coutures.Count(), 8);
    for (int32_t i = 0; i < 4 + 4 * c.moities; ++i) EXPECT_TRUE(Ferme(*r.result.get_element(i))) << i;
    // The first plan's panels lie about the sail, the halves D and 2D to the right of them.
    auto milieuX = [&](int32_t i) { return r.result.get_element(i)->BaryPoints()[0]; };
    EXPECT_GT(milieuX(4), milieuX(0) + 0.5f * D);
    if (c.moities == 2) {
      EXPECT_GT(milieuX(8), milieuX(4) + 0.5f * D);
    }
    // The sides C, Mi, F as chained: the edges before being laid on the axis.
    const t_polygone_2d* bords[] = {r.droit.get(), r.miter.get(), r.gauche.get()};
    for (int32_t k = 0; k < 3; ++k) {
      const t_polygone_2d& cote = *r.result.get_element(r.result.Count() - 3 + k);
      EXPECT_FALSE(Ferme(cote)) << k;
      EXPECT_EQ(cote.Count(), bords[k]->Count()) << k;
      EXPECT_NEAR(cote.longueur_dev(), bords[k]->longueur_dev(), 1e-3) << k;
    }
  }
}

TEST(PlansAvantBroadseaming, DevelopedSeamsGiveEachPanelsTopThenBottomOnThePreviousTop) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  Resultat r;
  Construire(v.get(), r, Options{});
  ASSERT_EQ(r.coutures.Count(), 8);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(r.coutures.get_element(i)->Count(), 3);
  // Each panel's bottom seam is centred on the previous panel's top seam.
  for (int32_t i = 1; i < 4; ++i) {
    const t_polygone_2d& haut = *r.coutures.get_element(2 * (i - 1));
    const t_polygone_2d& bas = *r.coutures.get_element(2 * i + 1);
    const t_vect2 mh{(haut.premier()[0] + haut.dernier()[0]) / 2, (haut.premier()[1] + haut.dernier()[1]) / 2};
    const t_vect2 mb{(bas.premier()[0] + bas.dernier()[0]) / 2, (bas.premier()[1] + bas.dernier()[1]) / 2};
    EXPECT_NEAR(mb[0], mh[0], 1e-3) << i;
    EXPECT_NEAR(mb[1], mh[1], 1e-3) << i;
  }
}

TEST(PlansAvantBroadseaming, ASecondRunReplacesEveryOutputAndListsDoNotGrow) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  Resultat r;
  Construire(v.get(), r, Options{});
  r.plan->f_distMouldPanelMax = 123;  // tells the old plan from its replacement
  const int32_t nResult = r.result.Count();
  Construire(v.get(), r, Options{});
  EXPECT_NE(r.plan->f_distMouldPanelMax, 123);
  EXPECT_EQ(r.result.Count(), nResult);
  EXPECT_EQ(r.coutures.Count(), 8);
  for (const t_liste_polygone_2d* l : r.Creux()) EXPECT_EQ(l->Count(), 7);
}

// ---- Mitre

TEST(PlansAvantBroadseaming, MitreLiesBetweenLuffAndLeechAndItsListIsOptional) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  for (bool moyenne : {true, false}) {
    Resultat r;
    Options o;
    o.modeMoyenne = moyenne;
    Construire(v.get(), r, o);
    ASSERT_NE(r.miter, nullptr);
    const float L = Longueur(*r.miter);
    EXPECT_GT(L, 11.5f);
    EXPECT_LT(L, 13.0f);
  }
  // The vertical plan's caller passes no mitre list: the mitre is still built.
  std::unique_ptr<t_plan_de_coupe> plan;
  std::unique_ptr<t_polygone_2d> tete, miter, bordure;
  t_liste_polygone_2d creuxTete, creuxBordure;
  ConstruirePlansPinceAvantBroadseaming(v.get(), plan, tete, miter, bordure, &creuxTete, nullptr, &creuxBordure,
                                        nullptr, nullptr, 4, 8, false, false, false, true);
  EXPECT_NE(miter, nullptr);
  EXPECT_EQ(creuxTete.Count(), 7);
  EXPECT_EQ(creuxBordure.Count(), 7);
}

TEST(PlansAvantBroadseaming, MeanModeHalvesTheMitreOffsets) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  Resultat moyenne, ecart;
  Options o;
  Construire(v.get(), moyenne, o);
  o.modeMoyenne = false;
  Construire(v.get(), ecart, o);
  ASSERT_TRUE(moyenne.miter && ecart.miter);
  EXPECT_NEAR(Longueur(*moyenne.miter), Longueur(*ecart.miter), 1e-4);
  ASSERT_EQ(moyenne.creuxMiter.Count(), 7);
  ASSERT_EQ(ecart.creuxMiter.Count(), 7);
  float plusGrand = 0;
  for (int32_t k = 0; k < 7; ++k) {
    const float m = moyenne.creuxMiter.get_element(k)->get_element(1)[0];
    const float e = ecart.creuxMiter.get_element(k)->get_element(1)[0];
    EXPECT_NEAR(m, e / 2, 1e-4) << k;
    plusGrand = std::max(plusGrand, std::fabs(e));
  }
  EXPECT_GT(plusGrand, 0.01f);
}

TEST(PlansAvantBroadseaming, HalfSpinnakerTakesBothEdgesFromTheHalfDevelopment) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree(true);
  Resultat r;
  Options o;
  o.demiSpi = true;
  Construire(v.get(), r, o);
  ASSERT_TRUE(r.droit && r.gauche);
  // Both come from one polyline of the half: the same length and shape, mirrored.
  EXPECT_EQ(r.droit->Count(), r.gauche->Count());
  EXPECT_NEAR(r.droit->longueur_dev(), r.gauche->longueur_dev(), 1e-3);
}

// ---- Bad input

// A sail without outline stops at once; one without a mould chains its panels (filling the
// lists) but cannot split its middle for the mitre: both give nothing half-built.
TEST(PlansAvantBroadseaming, AFailedDevelopmentGivesNilEdgesEmptyListsAndALogLine) {
  struct Cas {
    bool squelette;
    const char* raison;
  };
  for (const Cas& c : {Cas{false, "the sail has no outline"}, Cas{true, "the mitre could not be developed"}}) {
    SCOPED_TRACE(c.raison);
    testsupport::ScriptedDialogs dialogues;
    TSingletonLogger* logger = GetSingletonLogger();
    auto journal = std::make_shared<Journal>();
    logger->AddAppender(journal);
    t_VoileSk voile;
    if (c.squelette)
      voile.Setskeleton(testsupport::LoadSkeleton(testsupport::CamberedSailStream(), testsupport::kFarFutureStamp,
                                                  rtSingle, &voile));
    Resultat r;
    r.droit = std::make_unique<t_polygone_2d>();
    r.miter = std::make_unique<t_polygone_2d>();
    r.gauche = std::make_unique<t_polygone_2d>();
    for (t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxMiter, &r.creuxGauche, &r.result, &r.coutures})
      l->Ajouter(std::make_unique<t_polygone_2d>());
    Construire(&voile, r, Options{});
    logger->Free();
    EXPECT_EQ(r.plan, nullptr);
    for (const t_polygone_2d* bord : r.Bords()) EXPECT_EQ(bord, nullptr);
    for (const t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxMiter, &r.creuxGauche, &r.result, &r.coutures})
      EXPECT_EQ(l->Count(), 0);
    ASSERT_EQ(journal->lignes.size(), 1u);
    EXPECT_EQ(journal->lignes[0], std::string("Horizontal flat plan before broadseaming not available: ") + c.raison);
  }
}

TEST(PlansAvantBroadseaming, NilSailOnlyFreesThePlanAndEmptiesTheHollowLists) {
  Resultat r;
  t_VoileSk voile;
  r.plan = std::make_unique<t_plan_de_coupe>(&voile, 1);
  r.droit = std::make_unique<t_polygone_2d>();
  for (t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxMiter, &r.creuxGauche, &r.result})
    l->Ajouter(std::make_unique<t_polygone_2d>());
  Construire(nullptr, r, Options{});
  EXPECT_EQ(r.plan, nullptr);
  EXPECT_NE(r.droit, nullptr);
  for (const t_liste_polygone_2d* l : r.Creux()) EXPECT_EQ(l->Count(), 0);
  EXPECT_EQ(r.result.Count(), 1);
}

// ---- Half developments

TEST(PlansAvantBroadseaming, EachHalfPanelIsBoundedByItsOwnHalfOfTheFoot) {
  testsupport::ScriptedDialogs dialogues;
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(), {}, Grille());
  Resultat r;
  Construire(sail.voile.get(), r, Options{});
  ASSERT_EQ(r.result.Count(), 4 + 8 + 3);
  // The lowest panel of each half spans half of the 5 m foot (the luff half a little more,
  // its side being slanted), not the whole foot.
  EXPECT_NEAR(r.result.get_element(4)->Cadre(true).largeur, 2.5f, 0.01f);
  const float luffHalf = r.result.get_element(8)->Cadre(true).largeur;
  EXPECT_GT(luffHalf, 2.5f);
  EXPECT_LT(luffHalf, 3.5f);
  // Heights: each of the four panels of a half is 3 m high.
  for (int32_t i = 4; i < 12; ++i) EXPECT_NEAR(r.result.get_element(i)->Cadre(true).hauteur, 3.0f, 0.01f) << i;
}

}  // namespace plans_avant_broadseaming_test
