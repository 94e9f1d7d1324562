// Fibre-pass laying on the square fibre zone: pass counts, odd/even and excluded ends,
// the outline offset, webbing passes, custom mode, the script selection, the export
// lists, the scrim and jellyfish modes and the marks on the meshes to develop. Positions
// within 1e-4, lines offset on the surface within 1e-3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_marquage.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace poser_coutures_test {

using testsupport::RefCoin;
using testsupport::RefCourbeForme;
using testsupport::RefTronconContour;
using testsupport::ScriptEntreCourbes;
using testsupport::ZoneFibresCarree;

constexpr float kTol = 1e-4f;

// Every export list of one real-mode laying.
struct Exports {
  // Entry i of each list describes the same pass, which the checks on layers, normals and scripts
  // rely on.
  t_liste_polygone_3d polys, normales;
  TStringList layers;
  // Borrowed pointers: the zone's script list owns the scripts, so these hold only while the zone
  // that was laid still exists.
  std::vector<t_ScriptStringSail*> scripts;
  t_liste_indice sections, passes;

  // The x of each exported pass's middle point, in order.
  std::vector<float> X() const {
    // The index is Count() / 2, so a pass of 3 points gives its second point and one of 2 points
    // its last. That suits passes running up the square at constant x, where one point stands for
    // the whole pass; a pass without points must not reach this.
    std::vector<float> x;
    for (int32_t i = 0; i < polys.Count(); ++i) {
      const t_polygone_3d& p = *polys.get_element(i);
      x.push_back(p.get_element(p.Count() / 2)[0]);
    }
    return x;
  }
};

// The square zone on a flat mould in z = 0, so that its seams reach 3D.
struct ZoneSurMoule : ZoneFibresCarree {
  // With false the zone starts without its two shape curves, so the first ones a test adds take
  // indices 0 and 1.
  explicit ZoneSurMoule(bool p_avecCourbes = true) : ZoneFibresCarree(p_avecCourbes) {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    voile.Setskeleton(testsupport::LoadSkeleton(d));
    // The skeleton is loaded on its own, so its link back to this sail is set by hand once the
    // sail holds it.
    voile.skeleton()->f_parent = &voile;
    testsupport::OptionsSurfaceTest o;
    o.nS = o.nT = 9;
    testsupport::DonnerMouleTest(voile, testsupport::PlanHorizontal(2, 2), o);
  }
};

// The square zone with the script between its two shape curves (x = 0.6 and 1.4).
struct ZoneScript : ZoneSurMoule {
  // A view on the script that the zone's list owns; it must not be deleted here.
  t_ScriptStringSail* script = nullptr;
  explicit ZoneScript(int32_t p_nbPasses = 20) {
    // This identifier ends up in the layer names ("Yarn_A1B_layout0") and in the names of the
    // reference points a jellyfish looks for, so changing it breaks those expectations.
    zone->f_identificateurZone = "A1B";
    script = AjouterScript(ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)}));
    script->f_NbPassesReel = p_nbPasses;
  }
  t_ScriptStringSail* AjouterScript(std::unique_ptr<t_ScriptStringSail> p_script) {
    // The raw pointer has to be taken before the move: after it p_script is empty and the zone's
    // list owns the script.
    t_ScriptStringSail* vue = p_script.get();
    zone->ListeScriptStringSail()->ajouter(std::move(p_script));
    return vue;
  }
  void Representation() {
    // The true after the zone selects representation mode, where the passes stay in the zone as
    // seams. No export list is needed, hence the null pointers.
    zone_fibres::PoserCoutures_StringSail(*zone, true, nullptr, false, 0, 0, false, false, false, 0, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
  }
  void Reel(Exports& e, bool p_constructions = false, int32_t p_filtre = 0) {
    // The false after the zone selects real mode, which fills the lists. The arguments are
    // positional and many share a type, so a swapped flag still compiles: p_constructions comes
    // right after the lists and p_filtre is the last.
    zone_fibres::PoserCoutures_StringSail(*zone, false, nullptr, false, 0, 0, false, false, false, 0, &e.polys,
                                          &e.normales, &e.layers, &e.scripts, &e.sections, &e.passes, p_constructions,
                                          false, false, p_filtre);
  }
};

void ExpectX(const std::vector<float>& p_obtenu, const std::vector<float>& p_attendu) {
  // The size check must come first, as the loop indexes both vectors with one counter. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(p_obtenu.size(), p_attendu.size());
  for (size_t i = 0; i < p_obtenu.size(); ++i) EXPECT_NEAR(p_obtenu[i], p_attendu[i], kTol) << i;
}

// The x of pass k of N + 1 positions spread evenly between the shape curves.
float XPasse(int32_t k, int32_t N) { return 0.6f + 0.8f * float(k) / float(N); }

// ---- Pass counts

TEST(PoserCoutures, RepresentationCountFollowsTheSailRatioMinimumAndCap) {
  struct Cas {
    float ratio;
    int32_t cap;
    int32_t coutures;
  };
  const Cas cas[] = {{50, -1, 10}, {1, -1, 1}, {50, 5, 5}, {100, 0, 20}};
  for (const Cas& c : cas) {
    // The script asks for 20 real passes. A ratio of 50 % shows 10 of them; 1 % would give 0.2 and
    // is raised to 1; a cap of 5 cuts 10 down to 5. Caps of -1 and 0 both mean no cap, as the last
    // case still shows all 20.
    ZoneScript z;
    z.voile.ratio_fibreRepresentation = c.ratio;
    z.voile.maxNumberDisplayedPasses = c.cap;
    z.Representation();
    EXPECT_EQ(z.zone->NbCoutures(), c.coutures) << c.ratio << " " << c.cap;
    EXPECT_EQ(z.script->f_NbPassesRepresentation, c.coutures);
    // The representation writes its own count and leaves the real one as it was.
    EXPECT_EQ(z.script->f_NbPassesReel, 20);
  }
}

TEST(PoserCoutures, RealModeExportsEveryRealPassAndLeavesNoSeamInTheZone) {
  ZoneScript z;
  // A ratio of 50 would halve a representation; the 20 passes expected below show that real mode
  // does not apply it.
  z.voile.ratio_fibreRepresentation = 50;
  Exports e;
  z.Reel(e);
  EXPECT_EQ(e.polys.Count(), 20);
  EXPECT_EQ(z.zone->NbCoutures(), 0);
  std::vector<float> x;
  // Twenty passes leave 19 gaps, so the step is 0.8 / 19, about 0.042, and the first and last
  // passes lie on the curves themselves, at 0.6 and 1.4.
  for (int32_t k = 0; k < 20; ++k) x.push_back(XPasse(k, 19));
  ExpectX(e.X(), x);
  // Aligned lists, one entry per pass.
  EXPECT_EQ(e.normales.Count(), 20);
  EXPECT_EQ(e.layers.Count(), 20);
  EXPECT_EQ(e.scripts, std::vector<t_ScriptStringSail*>(20, z.script));
  EXPECT_EQ(e.sections.Count(), 20);
  EXPECT_EQ(e.passes.Count(), 20);
  for (int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(e.layers.Strings(i), "Yarn_A1B_layout0");
    EXPECT_EQ(e.sections.get_valeur(i), 0);
    // This list does not hold a running number: it reads 0 for all 20 passes.
    EXPECT_EQ(e.passes.get_valeur(i), 0);
    // One normal per point, so the two polylines can be walked with the same index.
    EXPECT_EQ(e.normales.get_element(i)->Count(), e.polys.get_element(i)->Count());
  }
}

TEST(PoserCoutures, ListsGivenAsNoneAreSkipped) {
  ZoneScript z(4);
  t_liste_polygone_3d polys;
  t_liste_indice passes;
  // Each list is optional by itself: the last one is filled although those between it and polys
  // are null.
  zone_fibres::PoserCoutures_StringSail(*z.zone, false, nullptr, false, 0, 0, false, false, false, 0, &polys, nullptr,
                                        nullptr, nullptr, nullptr, &passes, false, false, false, 0);
  EXPECT_EQ(polys.Count(), 4);
  EXPECT_EQ(passes.Count(), 4);
}

TEST(PoserCoutures, RepresentationSeamsCarryTheLayerOfTheirScript) {
  ZoneScript z(3);
  z.Representation();
  ASSERT_EQ(z.zone->NbCoutures(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(z.zone->get_couture(i)->f_ref_fuseau_maillage, "Yarn_A1B_layout0");
    // The seam leads back to the very script object that laid it, not just to one with the same
    // settings.
    EXPECT_EQ(z.zone->get_couture(i)->f_ScriptSource.ScriptStringSail(), z.script);
  }
}

// ---- Positions

TEST(PoserCoutures, OddEvenModeLaysEveryOtherOfTwiceThePositions) {
  struct Cas {
    int32_t mode;
    bool sangles;
    int32_t premier, pas;
  };
  // Odd/even 1 lays the odd positions, 2 the even ones; a webbing script lays them all.
  const Cas cas[] = {{1, false, 1, 2}, {2, false, 0, 2}, {1, true, 0, 1}};
  for (const Cas& c : cas) {
    ZoneScript z(10);
    z.script->f_ModeOddEven = c.mode;
    z.script->f_IsScriptSangles = c.sangles;
    Exports e;
    z.Reel(e);
    std::vector<float> x;
    // Ten passes asked in odd/even mode give 20 positions and 19 gaps. Mode 1 takes k = 1, 3 … 19
    // and ends on the curve at 1.4; mode 2 takes k = 0, 2 … 18 and starts on the one at 0.6. The
    // webbing case walks all 20 positions, so it lays twice the count given to the script.
    for (int32_t k = c.premier; k < 20; k += c.pas) x.push_back(XPasse(k, 19));
    // ExpectX reports failures at its own lines, so the trace tells which mode was running.
    SCOPED_TRACE(c.mode);
    ExpectX(e.X(), x);
  }
}

TEST(PoserCoutures, ExcludedEndsAddTwoPositionsThatAreNotLaid) {
  ZoneScript z(10);
  z.script->f_IncludePathAtBeginningOfGroup = false;
  z.script->f_IncludePathAtEndOfGroup = false;
  Exports e;
  z.Reel(e);
  std::vector<float> x;
  // Ten passes plus two empty end positions make 12 positions and 11 gaps. The passes take k = 1
  // to 10, from 0.6 + 0.8 / 11, about 0.673, to about 1.327, and the count asked for is kept.
  for (int32_t k = 1; k <= 10; ++k) x.push_back(XPasse(k, 11));
  ExpectX(e.X(), x);
}

TEST(PoserCoutures, RepresentationKeepsNoSeamForExcludedEnds) {
  ZoneScript z(10);
  z.script->f_IncludePathAtBeginningOfGroup = false;
  z.script->f_IncludePathAtEndOfGroup = false;
  z.Representation();
  // 10 and not 12: the two end positions count in the spacing but must not stay behind as seams.
  EXPECT_EQ(z.zone->NbCoutures(), 10);
}

// The script between the left and the right sides of the square.
std::unique_ptr<t_ScriptStringSail> ScriptEntreCotes() {
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_StartPointA = RefCoin(0);
  s->f_StartPointB = RefCoin(3);
  s->f_EndPointA = RefCoin(1);
  s->f_EndPointB = RefCoin(2);
  // Outline segment 3 comes first, so the passes are numbered from the left side. The offset test
  // depends on this when it expects its first x near 0 and its last near 2.
  s->f_liste_RefCurveStringSailScript->ajouter(RefTronconContour(3));
  s->f_liste_RefCurveStringSailScript->ajouter(RefTronconContour(1));
  return s;
}

TEST(PoserCoutures, EndPassesOnOutlineSupportsMoveInsideByAShareOfTheFirstGap) {
  struct Cas {
    bool offset;
    int32_t passes;
    float part;  // of the first gap
  };
  // One pass has no gap count: the small share is then taken whole.
  const Cas cas[] = {{true, 10, 0.25f}, {false, 10, 0.001f / 9}, {false, 2, 0.001f}};
  for (const Cas& c : cas) {
    // The plain zone is used so that the script between the sides is the only one laid.
    ZoneSurMoule z;
    z.zone->ListeScriptStringSail()->ajouter(ScriptEntreCotes());
    t_ScriptStringSail& s = *z.zone->ListeScriptStringSail()->get_ScriptStringSail(0);
    s.f_NbPassesReel = c.passes;
    s.f_OffsetPathOnSailOutline = c.offset;
    Exports e;
    zone_fibres::PoserCoutures_StringSail(*z.zone, false, nullptr, false, 0, 0, false, false, false, 0, &e.polys,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
    // The sides are 2 apart, so 10 passes have gaps of 2 / 9, about 0.222. With the offset the
    // ends move in by a quarter of that, to 0.056 and 1.944. Without it they move by only
    // 0.000025, which is below the tolerance, so the case with 2 passes is the one that shows the
    // small share: 0.001 of a gap of 2 puts them at 0.002 and 1.998.
    const float ecart = 2.0f / float(c.passes - 1);
    const std::vector<float> x = e.X();
    ASSERT_EQ(int32_t(x.size()), c.passes) << c.part;
    EXPECT_NEAR(x.front(), c.part * ecart, kTol) << c.part;
    EXPECT_NEAR(x.back(), 2 - c.part * ecart, kTol) << c.part;
  }
}

TEST(PoserCoutures, OnePassOnOutlineSupportsStaysFinite) {
  ZoneSurMoule z;
  z.zone->ListeScriptStringSail()->ajouter(ScriptEntreCotes());
  t_ScriptStringSail& s = *z.zone->ListeScriptStringSail()->get_ScriptStringSail(0);
  s.f_OffsetPathOnSailOutline = false;
  // A ratio of 1 % brings the count down to its minimum of one pass, the case where the number of
  // gaps is 0.
  z.voile.ratio_fibreRepresentation = 1;
  zone_fibres::PoserCoutures_StringSail(*z.zone, true, nullptr, false, 0, 0, false, false, false, 0, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
  ASSERT_EQ(z.zone->NbCoutures(), 1);
  for (const t_vect3& p : z.zone->get_couture(0)->polygone3d().Items()) {
    // Dividing by a gap count of 0 would give an infinity or a NaN here.
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    // The whole small share applies to the full width of 2, so the single pass lies at x = 0.002,
    // just inside the left side.
    EXPECT_NEAR(p[0], 0.001f * 2, kTol);
  }
}

// ---- Webbing

TEST(PoserCoutures, WebbingPassesAreSegmentsStartingNearTheConvergencePoint) {
  // Supports drawn upwards and closing in at the top: every pass is turned to start there.
  ZoneSurMoule z(false);
  // The two supports are 1.6 apart at y = 0 and 0.4 apart at y = 2, which puts the convergence on
  // the side of the top ends.
  z.AjouterCourbeForme({{0.2f, 0, 0}, {0.5f, 1, 0}, {0.8f, 2, 0}});
  z.AjouterCourbeForme({{1.8f, 0, 0}, {1.5f, 1, 0}, {1.2f, 2, 0}});
  z.zone->ListeScriptStringSail()->ajouter(ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)}));
  t_ScriptStringSail& s = *z.zone->ListeScriptStringSail()->get_ScriptStringSail(0);
  s.f_NbPassesReel = 5;
  s.f_IsScriptSangles = true;
  s.f_SanglesGroupeTissu = "Webbing";
  s.f_QteExportSangle = 3;
  Exports e;
  zone_fibres::PoserCoutures_StringSail(*z.zone, false, nullptr, false, 0, 0, false, false, false, 0, &e.polys, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
  ASSERT_EQ(e.polys.Count(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    const t_polygone_3d& p = *e.polys.get_element(i);
    ASSERT_GE(p.Count(), 2);
    // The supports start at y = 0, so a first point at y = 2 can only come from a pass that was
    // turned round.
    EXPECT_NEAR(p.get_element(0)[1], 2, kTol) << i;
    EXPECT_NEAR(p.get_element(p.Count() - 1)[1], 0, kTol) << i;
  }

  // The same zone can be laid again because real mode leaves no seam in it: the seams counted next
  // all come from this call.
  zone_fibres::PoserCoutures_StringSail(*z.zone, true, nullptr, false, 0, 0, false, false, false, 0, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
  // Without this check an empty zone would skip the loop and the test would pass having compared
  // nothing.
  ASSERT_GT(z.zone->NbCoutures(), 0);
  for (int32_t i = 0; i < z.zone->NbCoutures(); ++i) {
    // The panel information shares its index with the seams, so entry i carries the fabric group
    // and quantity of seam i.
    const t_infoPanneau& info = *z.zone->liste_infosPanneaux()->get_InfoPanneau(i);
    EXPECT_EQ(info.f_GroupeTissu, "Webbing");
    EXPECT_EQ(info.f_QtyPanel, 3);
  }
}

// The sail gets a square cutting plan whose root "A" carries a seam at y = 0.5 drawn
// rightwards and one at y = 1.5 drawn leftwards.
void DonnerPlanDeCoupe(t_VoileSk& p_voile) {
  p_voile.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&p_voile, 0);
  // The sail owns the plan and the plan its zone tree; plan and racine are only views used to fill
  // them.
  t_plan_de_coupe* plan = p_voile.f_PlanDeCoupe.get();
  plan->f_arbre_zones = arbre_zones_fixture::ZoneCarree(plan);
  t_arbre_zones* racine = plan->arbre_zones();
  racine->f_identificateurZone = "A";
  for (float y : {0.5f, 1.5f}) {
    auto c = std::make_unique<testsupport::CoutureComptage>(racine);
    // The opposite drawing directions are the point of this fixture: a laying that merely copied
    // the seams would give one pass starting at x = 0 and the other at x = 2.
    c->polyligne = y < 1 ? std::vector<t_vect3>{{0, y, 0}, {1, y, 0}, {2, y, 0}}
                         : std::vector<t_vect3>{{2, y, 0}, {1, y, 0}, {0, y, 0}};
    racine->ajouter_couture(std::move(c));
  }
}

TEST(PoserCoutures, WebbingOnSeamsFollowsTheCuttingPlanSeamsFromTheConvergenceSide) {
  ZoneScript z(5);
  z.script->f_IsScriptSangles = true;
  z.script->f_SanglesSurCoutures = true;
  Exports sans;
  // Without a cutting plan this mode lays nothing; it does not fall back to the 5 passes spread
  // between the curves.
  z.Reel(sans);
  EXPECT_EQ(sans.polys.Count(), 0) << "no cutting plan";

  DonnerPlanDeCoupe(z.voile);
  Exports e;
  z.Reel(e);
  // The seams set the number of passes, one each, and the script's count of 5 plays no part.
  ASSERT_EQ(e.polys.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const t_polygone_3d& p = *e.polys.get_element(i);
    const float y = i == 0 ? 0.5f : 1.5f;
    ASSERT_GE(p.Count(), 2);
    // Both passes start at x = 0, so the seam drawn from x = 2 has been turned. The ends get a
    // wider tolerance along the seam than across it.
    EXPECT_NEAR(p.get_element(0)[0], 0, 0.002f) << i;
    EXPECT_NEAR(p.get_element(p.Count() - 1)[0], 2, 0.002f) << i;
    EXPECT_NEAR(p.get_element(0)[1], y, kTol) << i;
    EXPECT_NEAR(p.get_element(p.Count() - 1)[1], y, kTol) << i;
  }
}

// ---- Custom mode

TEST(PoserCoutures, CustomModeExportsTheZoneSeamsUnchangedAndCountsThem) {
  ZoneScript z;
  z.script->f_customMode = 1;
  for (float x : {0.5f, 1.5f}) {
    auto c = std::make_unique<testsupport::CoutureComptage>(z.zone);
    c->polyligne = {{x, 0, 0}, {x, 1, 0}, {x, 2, 0}};
    // In custom mode the layer comes from the seam, so this name must reach the export in place of
    // the one built from the zone and script.
    c->f_ref_fuseau_maillage = "main";
    z.zone->ajouter_couture(std::move(c));
  }
  Exports e;
  z.Reel(e);
  // The script was created with 20 passes; custom mode replaces that by the number of seams found
  // in the zone.
  EXPECT_EQ(z.script->f_NbPassesReel, 2);
  EXPECT_EQ(z.script->f_NbPassesRepresentation, 2);
  ASSERT_EQ(e.polys.Count(), 2);
  // Unlike the other real-mode layings, this one leaves the seams where they are, because they are
  // the user's own passes and not temporary ones.
  EXPECT_EQ(z.zone->NbCoutures(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(e.polys.get_element(i)->Items(), z.zone->get_couture(i)->polygone3d().Items());
    // Equal points but a different object: the export is a copy, so changing or freeing it cannot
    // touch the seam.
    EXPECT_NE(e.polys.get_element(i), &z.zone->get_couture(i)->polygone3d());
    EXPECT_EQ(e.layers.Strings(i), "main");
    EXPECT_EQ(e.scripts[size_t(i)], z.script);
    EXPECT_EQ(e.sections.get_valeur(i), 0);
    EXPECT_EQ(e.passes.get_valeur(i), 0);
  }
}

// ---- Selection

TEST(PoserCoutures, InvalidTapeAndConstructionScriptsAreSkipped) {
  struct Cas {
    const char* quoi;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*preparer)(t_ScriptStringSail&);
    bool constructions;
    int32_t passes;
  };
  // An empty start point is enough to make a script invalid. The last two rows prepare the script
  // in the same way and differ only in the argument of the call, which therefore decides whether
  // construction lines are laid.
  const Cas cas[] = {
      {"valid", [](t_ScriptStringSail&) {}, false, 3},
      {"invalid", [](t_ScriptStringSail& s) { s.f_StartPointA = {}; }, false, 0},
      {"tape", [](t_ScriptStringSail& s) { s.f_tapeScriptMode = 1; }, false, 0},
      {"construction", [](t_ScriptStringSail& s) { s.f_IsConstructionLine = true; }, false, 0},
      {"construction asked", [](t_ScriptStringSail& s) { s.f_IsConstructionLine = true; }, true, 3},
  };
  for (const Cas& c : cas) {
    // A new zone for each case, since the preparation changes the script for good.
    ZoneScript z(3);
    c.preparer(*z.script);
    Exports e;
    z.Reel(e, c.constructions);
    EXPECT_EQ(e.polys.Count(), c.passes) << c.quoi;
  }
}

TEST(PoserCoutures, PatchFilterPicksScriptsByTheirPatchFlag) {
  struct Cas {
    int32_t filtre;
    int32_t surPatchs, horsPatchs;
  };
  // Filter -1 lays no script, 0 lays both, 1 only the one off the patches and 2 only the one on
  // them. The scripts have 2 and 3 passes so that mixing them up changes the counts.
  const Cas cas[] = {{-1, 0, 0}, {0, 2, 3}, {1, 0, 3}, {2, 2, 0}};
  for (const Cas& c : cas) {
    ZoneScript z(3);
    auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
    s->f_NbPassesReel = 2;
    s->f_PlotOnPatches = true;
    t_ScriptStringSail* surPatchs = z.AjouterScript(std::move(s));
    Exports e;
    z.Reel(e, false, c.filtre);
    int32_t n1 = 0, n2 = 0;
    // The conditional yields one of the two counters itself, not its value, so the increment acts
    // on it.
    for (t_ScriptStringSail* x : e.scripts) (x == surPatchs ? n1 : n2)++;
    EXPECT_EQ(n1, c.surPatchs) << c.filtre;
    EXPECT_EQ(n2, c.horsPatchs) << c.filtre;
  }
}

TEST(PoserCoutures, AScriptWithoutSupportsLaysNothingAndTheNextIsLaid) {
  ZoneSurMoule z;
  z.zone->f_identificateurZone = "Z";
  // A shape curve of one point gives no support curve.
  const int32_t court = z.AjouterCourbeForme({{1, 1, 0}});
  // The script that cannot be laid goes in first, so that the good one has index 1.
  z.zone->ListeScriptStringSail()->ajouter(ScriptEntreCourbes({RefCourbeForme(court)}));
  auto bon = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
  bon->f_NbPassesReel = 4;
  z.zone->ListeScriptStringSail()->ajouter(std::move(bon));
  Exports e;
  zone_fibres::PoserCoutures_StringSail(*z.zone, false, nullptr, false, 0, 0, false, false, false, 0, &e.polys, nullptr,
                                        &e.layers, nullptr, nullptr, nullptr, false, false, false, 0);
  ASSERT_EQ(e.polys.Count(), 4);
  // The number in the layer is the script's position in the zone's list. A skipped script still
  // counts, which is why the first exported pass reads layout1.
  EXPECT_EQ(e.layers.Strings(0), "Yarn_Z_layout1");
}

TEST(PoserCoutures, TheTapeListIsEmptiedFirst) {
  ZoneScript z(2);
  // The script of this zone lays no tape, so an entry left after the call could only be this one.
  z.zone->Liste_tape()->ajouter(std::make_unique<t_tape>());
  z.Representation();
  EXPECT_EQ(z.zone->Liste_tape()->Count(), 0);
}

// The x of each exported pass's middle point, sorted.
std::vector<float> XTries(const Exports& p_e) {
  // Scrim lines need not come out from left to right, so they are compared by position alone.
  std::vector<float> x = p_e.X();
  std::sort(x.begin(), x.end());
  return x;
}

TEST(PoserCoutures, ScrimScriptsLayParallelLinesSpacedByTheHeadAndCountThem) {
  struct Cas {
    int32_t fibres;
    float espacementFibres;
    int32_t scrimMode, nbPasses;
    std::vector<float> x;
  };
  // Head width + fibre spacing apart along shape curve 0 (x = 0.6); without a limit the
  // family fills the zone, the next lines (-0.28, 2.36) lying beyond the outline widened
  // by the head; with a limit at most the pass count; even counts straddle the curve.
  const Cas cas[] = {
      {2, 0.22f, 0, 20, {0.16f, 0.6f, 1.04f, 1.48f, 1.92f}},
      {1, 0.25f, 1, 3, {0.35f, 0.6f, 0.85f}},
      {3, 0.1f, 1, 4, {0.15f, 0.45f, 0.75f, 1.05f}},
      // Lines that would not move apart lay nothing.
      {1, 0, 0, 20, {}},
  };
  // The step is the fibre count times the fibre spacing. 2 × 0.22 = 0.44 gives 0.6 ± 0.44 and so
  // on. 1 × 0.25 with three lines gives the curve and one line on each side. 3 × 0.1 = 0.3 with
  // four lines puts them half a step and one and a half steps away, at 0.6 ± 0.15 and 0.6 ± 0.45.
  // A spacing of 0 gives a step of 0 and no lines.
  for (const Cas& c : cas) {
    ZoneScript z(c.nbPasses);
    z.script->f_Scrim = true;
    z.script->f_ScrimMode = c.scrimMode;
    z.script->f_Head_NbFibers = c.fibres;
    z.script->f_Head_SpaceBetweenFibers = c.espacementFibres;
    z.script->f_IncludePathAtBeginningOfGroup = false;  // no effect on a scrim
    Exports e;
    z.Reel(e);
    const std::vector<float> x = XTries(e);
    ASSERT_EQ(x.size(), c.x.size()) << c.fibres << " " << c.scrimMode;
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.x[i], 1e-3f) << c.fibres << " " << i;
    // Both counts are overwritten with what was really laid: the first case asks for 20 and ends
    // with 5, the last one ends with 0.
    EXPECT_EQ(z.script->f_NbPassesReel, int32_t(c.x.size()));
    EXPECT_EQ(z.script->f_NbPassesRepresentation, int32_t(c.x.size()));
    EXPECT_EQ(z.zone->NbCoutures(), 0);
  }
}

TEST(PoserCoutures, ScrimLinesBecomeZoneSeamsInRepresentationMode) {
  ZoneScript z(20);
  z.script->f_Scrim = true;
  z.script->f_Head_NbFibers = 2;
  z.script->f_Head_SpaceBetweenFibers = 0.22f;
  z.Representation();
  // The head is that of the first case of the test above, a step of 0.44, and gives the same five
  // lines.
  EXPECT_EQ(z.zone->NbCoutures(), 5);
  EXPECT_EQ(z.script->f_NbPassesRepresentation, 5);
  EXPECT_EQ(z.zone->get_couture(0)->f_ref_fuseau_maillage, "Yarn_A1B_layout0");
}

// A batten plan whose root holds batten 0 (length 2), a slide and batten 1 (length 1).
void DonnerPlanDeLattes(t_VoileSk& p_voile) {
  p_voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&p_voile, 1);
  t_plan_de_coupe* plan = p_voile.f_PlanDeLattes.get();
  plan->f_arbre_zones = arbre_zones_fixture::ZoneCarree(plan);
  t_arbre_zones* racine = plan->arbre_zones();
  // The slide sits between the battens so that batten numbers differ from seam numbers: batten 1
  // is the third seam. A full batten counts as a batten.
  const struct {
    t_TypeCouture type;
    float y, longueur;
  } elements[] = {{H_Batten, 0.5f, 2}, {H_Slide, 1, 0.5f}, {H_FullBatten, 1.5f, 1}};
  for (const auto& e : elements) {
    auto c = std::make_unique<testsupport::CoutureComptage>(racine, e.type);
    // Each element is a straight segment from x = 0, so its length is simply its last x.
    c->polyligne = {{0, e.y, 0}, {e.longueur, e.y, 0}};
    racine->ajouter_couture(std::move(c));
  }
}

TEST(PoserCoutures, AJellyfishOnABattenTakesItsLengthAsReference) {
  struct Cas {
    int32_t type, indice;
    bool pointsNommes;
    float longueur;
  };
  // Slides give no reference length; a sail with named points does not look at battens.
  const Cas cas[] = {{0, 1, false, 1}, {0, 0, false, 2}, {1, 0, false, -1}, {0, 5, false, -1}, {0, 1, true, -1}};
  // Index 1 must give 1, the length of the second batten; counting the slide would give 0.5. An
  // index of 5 lies beyond the battens and gives no length.
  for (const Cas& c : cas) {
    ZoneScript z(6);
    DonnerPlanDeLattes(z.voile);
    t_liste_vect3 points;
    TStringList noms;
    if (c.pointsNommes) {
      // The lists are empty on purpose: their presence alone is enough to keep the battens from
      // being read.
      z.voile.f_listePtsRefPanneau3d2d = &points;
      z.voile.f_listeNomPtsRefPanneau3d2d = &noms;
    }
    z.script->f_JellyFish = true;
    z.script->f_JellyfishAttachToType = c.type;
    z.script->f_JellyfishAttachToIndex = c.indice;
    z.script->f_JellyfishAttachToPos = 0.7f;
    // No batten has a negative length, so -1 afterwards means that no reference was found.
    z.script->f_JellyfishLongueurLatteRef = -1;
    z.Representation();
    EXPECT_NEAR(z.script->f_JellyfishLongueurLatteRef, c.longueur, kTol) << c.type << " " << c.indice;
    // The sail only borrows these lists. They are destroyed before the zone, which was declared
    // first, so the pointers are cleared while the lists still exist.
    z.voile.f_listePtsRefPanneau3d2d = nullptr;
    z.voile.f_listeNomPtsRefPanneau3d2d = nullptr;
  }
}

// Spokes shorter than this are left out of the centre checks. The diameters used are 0.3 and 0.4,
// so a properly laid spoke is well above it.
constexpr float kLongueurRayonMini = 0.01f;

// The middle of a two-point 3D polyline.
t_vect3 Milieu(const t_polygone_3d& p) {
  // Only the two ends count, so points in between do not shift the result.
  const t_vect3 a = p.get_element(0), b = p.get_element(p.Count() - 1);
  return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

TEST(PoserCoutures, AJellyfishOnBatten1LaysItsSpokesAroundSeventyPercentOfIt) {
  // Batten 1 runs from (0, 1.5) to (1, 1.5): centre (0.7, 1.5), direction toward 60 %.
  ZoneScript z(6);
  DonnerPlanDeLattes(z.voile);
  z.script->f_JellyFish = true;
  z.script->f_JellyfishAttachToType = 0;
  z.script->f_JellyfishAttachToIndex = 1;
  z.script->f_JellyfishAttachToPos = 0.7f;
  z.script->f_JellyfishDiameter = 0.4f;
  Exports e;
  z.Reel(e);
  // The number of spokes depends on the density settings, so it is not fixed here; more than one
  // is needed for the checks on the centre to mean something.
  ASSERT_GT(e.polys.Count(), 1);
  EXPECT_NEAR(z.script->f_JellyfishLongueurLatteRef, 1, kTol);
  EXPECT_EQ(z.script->f_NbPassesReel, e.polys.Count());
  EXPECT_EQ(z.script->f_NbPassesRepresentation, e.polys.Count());
  // A full star: every diameter is centred on the attach point (a spoke along the
  // mould's triangle edges may collapse to a point: left out here).
  for (int32_t i = 0; i < e.polys.Count(); ++i) {
    if (e.polys.get_element(i)->longueur_dev() < kLongueurRayonMini) continue;
    const t_vect3 m = Milieu(*e.polys.get_element(i));
    EXPECT_NEAR(m[0], 0.7f, 1e-3f) << i;
    EXPECT_NEAR(m[1], 1.5f, 1e-3f) << i;
  }
}

TEST(PoserCoutures, AJellyfishFanStartsFromTheDirectionPoint) {
  // On batten 1 at 0.7 the direction point lies at 60 %, toward x = 0: a fan starting
  // 0.3 rad off that direction reaches x = 0.7 - 0.2 cos 0.3.
  ZoneScript z(1);
  DonnerPlanDeLattes(z.voile);
  z.script->f_JellyFish = true;
  z.script->f_JellyfishAttachToType = 0;
  z.script->f_JellyfishAttachToIndex = 1;
  z.script->f_JellyfishAttachToPos = 0.7f;
  z.script->f_JellyfishDiameter = 0.4f;
  // A range of 0.1 rad is far from a full turn, so the spokes form a fan and not diameters. Only
  // the first one, at the start angle, is checked.
  z.script->f_JellyfishAngleIni = 0.3f;
  z.script->f_JellyfishAngleFin = 0.4f;
  Exports e;
  z.Reel(e);
  ASSERT_GE(e.polys.Count(), 1);
  const t_polygone_3d& premier = *e.polys.get_element(0);
  // A fan spoke starts slightly behind the centre and ends at its radius, so the last point is the
  // one on the rim.
  const t_vect3 bout = premier.get_element(premier.Count() - 1);
  EXPECT_NEAR(bout[0], 0.7f - 0.2f * std::cos(0.3f), 1e-3f);
  // The height is 0.2 sin 0.3, about 0.059, above or below the batten: the side depends on which
  // way angles turn in the plane, hence the absolute value.
  EXPECT_NEAR(std::fabs(bout[1] - 1.5f), 0.2f * std::sin(0.3f), 1e-3f);
}

TEST(PoserCoutures, AJellyfishFindsItsNamedPointsOrFallsBackToTheGuideCurve) {
  struct Cas {
    bool nomsPresents;
    t_vect3 centre;
  };
  // Named points win over battens; missing names leave the spokes around the point 0.7
  // along shape curve 0, drawn upward from (0.6, 0).
  const Cas cas[] = {{true, {1.2f, 1, 0}}, {false, {0.6f, 0.7f, 0}}};
  for (const Cas& c : cas) {
    ZoneScript z(4);
    DonnerPlanDeLattes(z.voile);
    t_liste_vect3 points;
    TStringList noms;
    points.ajouter({1.2f, 1, 0});
    points.ajouter({1.2f, 1.5f, 0});
    // The name is built from the zone's identifier and the script's index. The script is number 0
    // in its zone, so names ending in 7 match nothing, although the lists themselves are present.
    noms.Add(c.nomsPresents ? "#RefPt#A1B_RosetteScriptRef_0" : "#RefPt#A1B_RosetteScriptRef_7");
    noms.Add(c.nomsPresents ? "#RefPt#A1B_Rosette2ScriptRef_0" : "#RefPt#A1B_Rosette2ScriptRef_7");
    z.voile.f_listePtsRefPanneau3d2d = &points;
    z.voile.f_listeNomPtsRefPanneau3d2d = &noms;
    z.script->f_JellyFish = true;
    // The script is also attached to batten 1, whose centre would be (0.7, 1.5). Each of the three
    // possible sources thus has its own centre, and the expected one shows which was used.
    z.script->f_JellyfishAttachToType = 0;
    z.script->f_JellyfishAttachToIndex = 1;
    z.script->f_JellyfishAttachToPos = 0.7f;
    z.script->f_JellyfishDiameter = 0.3f;
    z.Representation();
    ASSERT_GT(z.zone->NbCoutures(), 1) << c.nomsPresents;
    EXPECT_EQ(z.script->f_NbPassesRepresentation, z.zone->NbCoutures());
    for (int32_t i = 0; i < z.zone->NbCoutures(); ++i) {
      if (z.zone->get_couture(i)->polygone3d().longueur_dev() < kLongueurRayonMini) continue;
      const t_vect3 m = Milieu(z.zone->get_couture(i)->polygone3d());
      EXPECT_NEAR(m[0], c.centre[0], 1e-3f) << c.nomsPresents << " " << i;
      EXPECT_NEAR(m[1], c.centre[1], 1e-3f) << c.nomsPresents << " " << i;
    }
    // Cleared before the local lists go out of scope, as the sail would otherwise keep pointers to
    // them while it is destroyed.
    z.voile.f_listePtsRefPanneau3d2d = nullptr;
    z.voile.f_listeNomPtsRefPanneau3d2d = nullptr;
  }
}

// ---- Marks

struct Meshes {
  // The list below is given the address of this mesh, so the mesh is declared first and thereby
  // destroyed last.
  t_3dAdevelopper a;
  t_liste_3dAdevelopper L;
  Meshes() { L.ajouter(&a); }
};

t_optionsMarquageZone OptionsFibres() {
  t_optionsMarquageZone o;
  // The base options under which every fibre pass is marked; the test then varies only the two
  // flags that change what is drawn.
  o.typePlanSource = 3;
  o.typePlanDest = 0;
  o.exportSettingsPoseMarquage = true;
  o.plotPatchesThreadScript = 0;
  return o;
}

TEST(PoserCoutures, MarkingThePlanAddsOneLinePerPassOrItsTwoEnds) {
  struct Cas {
    bool debutFin, seulementReferences;
    int32_t lignes;
  };
  const Cas cas[] = {{false, false, 4}, {true, false, 8}, {false, true, 0}};
  for (const Cas& c : cas) {
    ZoneScript z(4);
    Meshes m;
    t_optionsMarquageZone o = OptionsFibres();
    o.PlotOnlyFiberPassesStartAndEnd = c.debutFin;
    o.plotOnlyPtsReferences = c.seulementReferences;
    zone_panneaux::Ajouter_points_marquage_zone(*z.zone, m.L, o);
    // Four passes give 4 lines, or 8 when only their starts and ends are drawn, two marks per
    // pass. Asking for reference points alone draws none.
    EXPECT_EQ(m.a.f_mailles_internes.Count(), c.lignes) << c.debutFin << c.seulementReferences;
    // Marking lays the passes for its own use and must leave the zone without seams, as it found
    // it.
    EXPECT_EQ(z.zone->NbCoutures(), 0);
  }
}

}  // namespace poser_coutures_test
