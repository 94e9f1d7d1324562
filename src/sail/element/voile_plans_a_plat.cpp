// The sail's broadseaming flat plans: the cache readers, the builders' runs with the
// sail's settings, and the round descriptions measured on their edges.

#include <cmath>
#include <memory>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"

namespace {

// A chord shorter than this gives no percentage.
constexpr double kCordeMinDescriptionRond = 1e-8;

// The observer is a static member, so one hook serves every sail, and it may be unset. Each run
// calls it before its builder starts, with the run's name, so a call means that a computation is
// beginning, not that a cached result was read.
void noterCalculPlat(t_VoileSk* p_voile, const char* p_etape) {
  if (t_VoileSk::s_observateurPlansAPlat) t_VoileSk::s_observateurPlansAPlat(p_voile, p_etape);
}

// A new description of the edge replacing the old one.
void remplacerDescriptionRond(std::unique_ptr<t_liste_vect2>& pv_description, const t_liste_polygone_2d* p_creux,
                              const t_polygone_2d* p_bord, int32_t p_signe) {
  // The list is filled apart and moved in once complete, which frees the former description: a
  // pointer that a reader returned earlier is then no longer valid. A null hollow list still gives
  // an empty description rather than a null one.
  auto d = std::make_unique<t_liste_vect2>();
  t_VoileSk::CalculerDescriptionRond(p_creux, p_bord, p_signe, *d);
  pv_description = std::move(d);
}

}  // namespace

// Turns each usable hollow into one entry: its signed length in percent of the edge's chord, then
// the signed length itself. Entries are appended without clearing pv_description, so a fresh
// result needs an empty list. For an edge from (0, 0) to (0, 10) and a hollow from (0, 5) to (0.3,
// 5.4), the length is 0.5: p_signe +1 gives (5, 0.5) and -1 gives (-5, -0.5).
void t_VoileSk::CalculerDescriptionRond(const t_liste_polygone_2d* p_listeCreux, const t_polygone_2d* p_bord,
                                        int32_t p_signe, t_liste_vect2& pv_description) {
  if (!p_listeCreux) return;
  // The chord stays 0 when the edge is null, empty or a single point. The lengths are still
  // recorded then, with 0 as their percentage.
  double C = 0;
  if (p_bord && p_bord->Count() > 0) {
    const t_vect2 a = p_bord->get_element(0), b = p_bord->get_element(p_bord->Count() - 1);
    C = std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]);
  }
  for (int32_t i = 0; i < p_listeCreux->Count(); ++i) {
    const t_polygone_2d* h = p_listeCreux->get_element(i);
    // A skipped hollow leaves no placeholder, so positions in the description can fall behind
    // those in the hollow list.
    if (!h || h->Count() == 0) continue;
    const t_vect2 a = h->get_element(0), b = h->get_element(h->Count() - 1);
    // Only the first and last points of a hollow count; the points between them do not change its
    // length or its sign.
    const double vx = double(b[0]) - a[0], vy = double(b[1]) - a[1];
    // A hollow along the chord counts as positive.
    const double p = vy * p_signe;
    // The sign comes from the second coordinate alone, turned by p_signe. The first coordinate
    // adds to the length but cannot flip it.
    const double f = p == 0 ? 1.0 : (p > 0 ? 1.0 : -1.0);
    const double y = std::hypot(vx, vy) * f;
    // The percentage is taken from the signed length, so both values of an entry agree in sign.
    // The test keeps a nearly closed edge from dividing by almost zero.
    const double x = std::fabs(C) > kCordeMinDescriptionRond ? y * 100 / C : 0;
    pv_description.Ajouter(t_vect2{float(x), float(y)});
  }
}

// ---- The builders' runs

void t_VoileSk::CalculerPlansAPlatApresBroadseaming() {
  noterCalculPlat(this, "ApresBroadseaming");
  ConstruirePlanPinceApresBroadseaming(this, f_planDePinceAfterBroadseaming, f_ChuteAfterBroadseaming,
                                       f_GuindantAfterBroadseaming, f_BordureAfterBroadseaming,
                                       f_TetiereAfterBroadseaming, f_listePolyCreuxChuteAfter.get(),
                                       f_listePolyCreuxGuindantAfter.get(), f_listePolyCreuxBordureAfter.get(),
                                       f_listePolyCreuxTetiereAfter.get(), f_edgesDivisionCount, f_scaleGu, f_scaleCh,
                                       f_scaleBo, f_scaleTe, f_modePliBandeParallele,
                                       f_limiteLargeurPanneauRatioCorde);
  // Facing edges take opposite signs, luff against leech and head against foot, so two hollows
  // pointing the same way on facing edges get lengths of opposite sign.
  remplacerDescriptionRond(f_DescriptionRondGuindantAfterBroadseaming, f_listePolyCreuxGuindantAfter.get(),
                           f_GuindantAfterBroadseaming.get(), +1);
  remplacerDescriptionRond(f_DescriptionRondChuteAfterBroadseaming, f_listePolyCreuxChuteAfter.get(),
                           f_ChuteAfterBroadseaming.get(), -1);
  remplacerDescriptionRond(f_DescriptionRondBordureAfterBroadseaming, f_listePolyCreuxBordureAfter.get(),
                           f_BordureAfterBroadseaming.get(), -1);
  remplacerDescriptionRond(f_DescriptionRondTetiereAfterBroadseaming, f_listePolyCreuxTetiereAfter.get(),
                           f_TetiereAfterBroadseaming.get(), +1);
}

// The same builder runs twice: the horizontal run gives the leech, mitre and luff, the vertical
// one the head and foot. Both use the same panel number and edge division count but have their own
// plan, result list and seam list, so neither overwrites the other.
void t_VoileSk::CalculerPlansAPlatAvantBroadseaming() {
  noterCalculPlat(this, "AvantBroadseaming");
  ConstruirePlansPinceAvantBroadseaming(
      this, f_planDePinceHorizBeforeBroadseaming, f_chuteBeforeBroadseaming, f_miterBeforeBroadseaming,
      f_guindantBeforeBroadSeaming, f_listePolyCreuxChuteBefore.get(), f_listePolyCreuxMiterBefore.get(),
      f_listePolyCreuxGuindantBefore.get(), f_liste_polyResultBeforeHoriz.get(), f_liste_couturesDevBeforeHoriz.get(),
      f_BeforeBroadseamingPanelsNumber, f_edgesDivisionCount, /*p_horizontal=*/true, f_utiliseDemiSpiPourCalculChute,
      f_calculeMiterAvecRondBordure, f_calculeMiterAvecMoyenne);
  // The vertical run's mitre is not kept.
  std::unique_ptr<t_polygone_2d> miterVertical;
  // Head and foot take the argument places that leech and luff have in the horizontal run. The
  // half-spi and foot round options are fixed off and the mean mode on, whatever the sail's
  // settings say.
  ConstruirePlansPinceAvantBroadseaming(
      this, f_planDePinceVertBeforeBroadseaming, f_TetiereBeforeBroadSeaming, miterVertical,
      f_BordureBeforeBroadSeaming, f_listePolyCreuxTetiereBefore.get(), nullptr, f_listePolyCreuxBordureBefore.get(),
      f_liste_polyResultBeforeVert.get(), f_liste_couturesDevBeforeVert.get(), f_BeforeBroadseamingPanelsNumber,
      f_edgesDivisionCount, /*p_horizontal=*/false, /*p_demiSpi=*/false, /*p_miterAvecRondBordure=*/false,
      /*p_modeMoyenne=*/true);
  remplacerDescriptionRond(f_DescriptionRondGuindantBeforeBroadseaming, f_listePolyCreuxGuindantBefore.get(),
                           f_guindantBeforeBroadSeaming.get(), +1);
  remplacerDescriptionRond(f_DescriptionRondChuteBeforeBroadseaming, f_listePolyCreuxChuteBefore.get(),
                           f_chuteBeforeBroadseaming.get(), -1);
  // Foot and head have the reverse of their signs after broadseaming. The signs here follow the
  // place in the builder call: the edge passed first, leech or head, gets -1, and the one passed
  // third, luff or foot, gets +1.
  remplacerDescriptionRond(f_DescriptionRondBordureBeforeBroadseaming, f_listePolyCreuxBordureBefore.get(),
                           f_BordureBeforeBroadSeaming.get(), +1);
  remplacerDescriptionRond(f_DescriptionRondTetiereBeforeBroadseaming, f_listePolyCreuxTetiereBefore.get(),
                           f_TetiereBeforeBroadSeaming.get(), -1);
  // The mitre belongs to the horizontal run and is measured with the same sign as the leech.
  remplacerDescriptionRond(f_DescriptionMiterBeforeBroadseaming, f_listePolyCreuxMiterBefore.get(),
                           f_miterBeforeBroadseaming.get(), -1);
}

// This run has its own edge division count, so changing f_edgesDivisionCount does not alter the
// arguments passed here. It yields luff and leech only, hence two descriptions and none for head,
// foot or mitre.
void t_VoileSk::CalculerPlansAPlatReels() {
  noterCalculPlat(this, "Reels");
  ConstruirePlanPinceAvantBroadseamingReel(this, f_planDePinceBeforeBroadseamingReel, f_chuteBeforeBroadseamingReel,
                                           f_guindantBeforeBroadSeamingReel, f_listePolyCreuxChuteBeforeReel.get(),
                                           f_listePolyCreuxGuindantBeforeReel.get(),
                                           f_liste_polyResultBeforeHorizReel.get(), nullptr,
                                           f_edgesDivisionCountForBeforeBroadseamingReel,
                                           /*p_avecRecouvrement=*/false);
  remplacerDescriptionRond(f_DescriptionRondGuindantBeforeBroadseamingReel, f_listePolyCreuxGuindantBeforeReel.get(),
                           f_guindantBeforeBroadSeamingReel.get(), +1);
  remplacerDescriptionRond(f_DescriptionRondChuteBeforeBroadseamingReel, f_listePolyCreuxChuteBeforeReel.get(),
                           f_chuteBeforeBroadseamingReel.get(), -1);
}

// Calls the same builder as the run without overlap, but with throw-away edges and null lists.
// That keeps its output off the other run's fields, so the two can be computed in either order.
void t_VoileSk::CalculerPlansAPlatReelsAvecRecou() {
  noterCalculPlat(this, "ReelsAvecRecou");
  // Only the plan is kept from this run.
  std::unique_ptr<t_polygone_2d> droit, gauche;
  ConstruirePlanPinceAvantBroadseamingReel(this, f_planDePinceBeforeBroadseamingReelAvecRecou, droit, gauche, nullptr,
                                           nullptr, nullptr, nullptr, f_edgesDivisionCountForBeforeBroadseamingReel,
                                           /*p_avecRecouvrement=*/true);
}

// ---- Cache readers

namespace {

// One flag covers the runs before and after broadseaming, so the first reader of either kind pays
// for both. It goes up only after they finish: if one throws, the next reader starts again. Code
// called from within a run must use the fields, since a reader would see the flag still down and
// start the runs anew. A changed setting shows only once the flag has been lowered.
void assurerPlansAPlat(t_VoileSk& v) {
  if (v.f_plans_a_plat_ok) return;
  v.CalculerPlansAPlatApresBroadseaming();
  v.CalculerPlansAPlatAvantBroadseaming();
  v.f_plans_a_plat_ok = true;
}

// The real plans have a separate flag, so reading them does not set off the broadseaming runs, nor
// the other way round.
void assurerPlansAPlatReels(t_VoileSk& v) {
  if (v.f_plans_a_plat_reel_ok) return;
  v.CalculerPlansAPlatReels();
  v.f_plans_a_plat_reel_ok = true;
}

}  // namespace

// The plan with overlap has a third flag of its own, because its run fills nothing else and need
// not happen until this plan is asked for.
t_plan_de_coupe* t_VoileSk::planDePinceBeforeBroadseamingReelAvecRecou() {
  if (!f_plans_a_plat_reelAvecRecou_ok) {
    CalculerPlansAPlatReelsAvecRecou();
    f_plans_a_plat_reelAvecRecou_ok = true;
  }
  return f_planDePinceBeforeBroadseamingReelAvecRecou.get();
}

// The returned pointer is a view: the sail keeps ownership, and callers must not delete it. This
// holds for the other readers too.
t_plan_de_coupe* t_VoileSk::planDePinceHorizBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_planDePinceHorizBeforeBroadseaming.get();
}
t_plan_de_coupe* t_VoileSk::planDePinceVertBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_planDePinceVertBeforeBroadseaming.get();
}
t_polygone_2d* t_VoileSk::chuteBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_chuteBeforeBroadseaming.get();
}
t_polygone_2d* t_VoileSk::guindantBeforeBroadSeaming() {
  assurerPlansAPlat(*this);
  return f_guindantBeforeBroadSeaming.get();
}
// This is the mitre of the horizontal run; the one from the vertical run is dropped at the end of
// the computation.
t_polygone_2d* t_VoileSk::miterBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_miterBeforeBroadseaming.get();
}
// Foot and head come from the vertical run, while the leech, luff and mitre above come from the
// horizontal one.
t_polygone_2d* t_VoileSk::BordureBeforeBroadSeaming() {
  assurerPlansAPlat(*this);
  return f_BordureBeforeBroadSeaming.get();
}
t_polygone_2d* t_VoileSk::TetiereBeforeBroadSeaming() {
  assurerPlansAPlat(*this);
  return f_TetiereBeforeBroadSeaming.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxChuteBefore() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxChuteBefore.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxGuindantBefore() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxGuindantBefore.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxMiterBefore() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxMiterBefore.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxBordureBefore() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxBordureBefore.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxTetiereBefore() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxTetiereBefore.get();
}
t_liste_polygone_2d* t_VoileSk::liste_polyResultBeforeHoriz() {
  assurerPlansAPlat(*this);
  return f_liste_polyResultBeforeHoriz.get();
}
t_liste_polygone_2d* t_VoileSk::liste_polyResultBeforeVert() {
  assurerPlansAPlat(*this);
  return f_liste_polyResultBeforeVert.get();
}
// The seams of each direction stay in their own list, matching the horizontal or vertical plan of
// the same run.
t_liste_polygone_2d* t_VoileSk::liste_couturesDevBeforeHoriz() {
  assurerPlansAPlat(*this);
  return f_liste_couturesDevBeforeHoriz.get();
}
t_liste_polygone_2d* t_VoileSk::liste_couturesDevBeforeVert() {
  assurerPlansAPlat(*this);
  return f_liste_couturesDevBeforeVert.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondChuteBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondChuteBeforeBroadseaming.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondGuindantBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondGuindantBeforeBroadseaming.get();
}
// Signs of this description are not comparable with those after broadseaming: the foot is measured
// with +1 here and -1 there.
t_liste_vect2* t_VoileSk::DescriptionRondBordureBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondBordureBeforeBroadseaming.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondTetiereBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondTetiereBeforeBroadseaming.get();
}
t_liste_vect2* t_VoileSk::DescriptionMiterBeforeBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionMiterBeforeBroadseaming.get();
}
// Asking for the result after broadseaming also computes the plans before it, as both sit behind
// the same flag.
t_plan_de_coupe* t_VoileSk::planDePinceAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_planDePinceAfterBroadseaming.get();
}
t_polygone_2d* t_VoileSk::ChuteAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_ChuteAfterBroadseaming.get();
}
t_polygone_2d* t_VoileSk::GuindantAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_GuindantAfterBroadseaming.get();
}
t_polygone_2d* t_VoileSk::BordureAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_BordureAfterBroadseaming.get();
}
t_polygone_2d* t_VoileSk::TetiereAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_TetiereAfterBroadseaming.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxChuteAfter() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxChuteAfter.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxGuindantAfter() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxGuindantAfter.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxBordureAfter() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxBordureAfter.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxTetiereAfter() {
  assurerPlansAPlat(*this);
  return f_listePolyCreuxTetiereAfter.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondChuteAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondChuteAfterBroadseaming.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondGuindantAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondGuindantAfterBroadseaming.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondBordureAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondBordureAfterBroadseaming.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondTetiereAfterBroadseaming() {
  assurerPlansAPlat(*this);
  return f_DescriptionRondTetiereAfterBroadseaming.get();
}

// From here on the readers depend on the flag of the real plans, and one call fills the plan,
// edges, hollows and descriptions together.
t_plan_de_coupe* t_VoileSk::planDePinceBeforeBroadseamingReel() {
  assurerPlansAPlatReels(*this);
  return f_planDePinceBeforeBroadseamingReel.get();
}
t_polygone_2d* t_VoileSk::chuteBeforeBroadseamingReel() {
  assurerPlansAPlatReels(*this);
  return f_chuteBeforeBroadseamingReel.get();
}
t_polygone_2d* t_VoileSk::guindantBeforeBroadSeamingReel() {
  assurerPlansAPlatReels(*this);
  return f_guindantBeforeBroadSeamingReel.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxChuteBeforeReel() {
  assurerPlansAPlatReels(*this);
  return f_listePolyCreuxChuteBeforeReel.get();
}
t_liste_polygone_2d* t_VoileSk::listePolyCreuxGuindantBeforeReel() {
  assurerPlansAPlatReels(*this);
  return f_listePolyCreuxGuindantBeforeReel.get();
}
t_liste_polygone_2d* t_VoileSk::liste_polyResultBeforeHorizReel() {
  assurerPlansAPlatReels(*this);
  return f_liste_polyResultBeforeHorizReel.get();
}
t_liste_vect2* t_VoileSk::DescriptionRondChuteBeforeBroadseamingReel() {
  assurerPlansAPlatReels(*this);
  return f_DescriptionRondChuteBeforeBroadseamingReel.get();
}
// Luff hollows are measured with +1 as in the other runs, so their signs can be compared across
// the descriptions.
t_liste_vect2* t_VoileSk::DescriptionRondGuindantBeforeBroadseamingReel() {
  assurerPlansAPlatReels(*this);
  return f_DescriptionRondGuindantBeforeBroadseamingReel.get();
}
