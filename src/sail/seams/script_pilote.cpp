// The cutting-script driver: a zone's seams removed and laid again block by block, each
// seam found by its family's search and, for width-driven blocks, moved until the panel
// it closes has the block's width.

#include "sail/seams/script_pilote.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "config/hote_logiciel.h"
#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/curseur_attente.h"
#include "platform/string_list.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"

namespace {

// No block lays more than this many seams.
constexpr int32_t kCouturesMaxBlocPilote = 100;
// A finger pair is kept within this of its target width, or after this many trials.
constexpr float kToleranceDoigtsPilote = 0.001f;
constexpr int32_t kIterationsMaxDoigtsPilote = 50;
// A seam shorter than 1 mm (squared, in m²) is no seam.
constexpr float kLongueurMinCouture2Pilote = 1e-6f;
// Steps of one block at most: a block that neither lays nor completes stops here.
constexpr int32_t kEtapesMaxBlocPilote = 1000;
// A step gives up after this many iterations whatever the brackets say.
constexpr int32_t kIterationsGardePilote = 100;

// The static is built at the first call and shared by every caller. Handing out a reference is
// what lets SetScriptPanelWidthHook replace the very object that Script_LargeurPanneau tests.
ScriptPanelWidthHook& HookLargeurPilote() {
  static ScriptPanelWidthHook hook;
  return hook;
}

// The width of a panel, or the fallback after the message when the flattening raises or
// gives no panel.
float MesurerLargeurPilote(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference,
                           float p_secours, const std::string& p_message) {
  float largeur = 0;
  bool ok = true;
  try {
    largeur = Script_LargeurPanneau(p_zone, p_panneau, p_reference);
  } catch (const std::exception&) {
    ok = false;
  }
  // A width of zero or less counts as a failure, just like an exception. The fallback then decides
  // what the caller does: the laying loops pass the target width, so a failed measure reads as on
  // target and ends the search instead of driving the correction astray.
  if (ok && largeur > 0) return largeur;
  HoteLogiciel().Informer(p_message + p_zone.f_identificateurZone + " / " +
                          zone_identification::identificateurZoneGlobal(p_zone));
  return p_secours;
}

// One flag for the whole program, changed through SetScriptFullTrialInvalidation and read at each
// invalidation of a trial seam.
bool& InvalidationCompletePilote() {
  static bool complete = false;
  return complete;
}

// Adds a seam with the block's settings; the zone keeps it.
t_couture* AjouterCouturePilote(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc, std::unique_ptr<t_couture> p_c) {
  // Read before the move empties p_c. The pointer stays valid only as long as the zone holds the
  // seam, so it must not be used after RetirerDerniereCouturePilote.
  t_couture* c = p_c.get();
  Script_AppliquerReglagesCouture(*c, p_bloc);
  p_zone.ajouter_couture(std::move(p_c));
  Script_InvaliderEssai(p_zone, *c);
  return c;
}

void RetirerDerniereCouturePilote(t_arbre_zones& p_zone) {
  if (p_zone.NbCoutures() <= 0) return;
  // Freed once the zone no longer counts on it.
  const std::unique_ptr<t_couture> retiree = p_zone.retirer_couture(p_zone.NbCoutures() - 1, false);
  // The removed seam is still alive here because retiree holds it until the function returns. When
  // no seam comes back there is nothing to name, and the whole zone is invalidated.
  if (retiree) Script_InvaliderEssai(p_zone, *retiree);
  else p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
}

// The comparison is by address, so p_bloc must be the script's own element: an equal copy would
// not be recognised as the first block. A zone without a script, or with an empty one, answers
// true.
bool EstPremierBlocPilote(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc) {
  const T_ScriptDecoupe* s = p_zone.scriptDecoupe();
  return !s || s->Count() == 0 || s->get_element(0) == &p_bloc;
}

// The layout families of the width-driven step.
enum class FamillePilote { Radiale, Parallele, Repartie, CrossCut, Custom, ShapeCurve, NonGeree };

// The numbers are those of f_typeDecoupe. Types outside these ranges, such as 12 to 15 which the
// driver sends to the star routine, give NonGeree, and the width step then lays nothing and ends
// the block.
FamillePilote FamilleLargeurPilote(int32_t t) {
  if ((t >= 0 && t <= 3) || (t >= 8 && t <= 11)) return FamillePilote::Radiale;
  if ((t >= 4 && t <= 7) || (t >= 31 && t <= 35)) return FamillePilote::Parallele;
  if ((t >= 20 && t <= 23) || (t >= 36 && t <= 39)) return FamillePilote::Repartie;
  if (t == 29 || t == 30) return FamillePilote::CrossCut;
  if (t == 28) return FamillePilote::Custom;
  if (t == 40) return FamillePilote::ShapeCurve;
  return FamillePilote::NonGeree;
}

// Narrower than the families: type 31 is parallel and type 30 is cross-cut, yet neither has its
// angle adjusted.
bool EstAjustementAnglePilote(int32_t t) { return (t >= 4 && t <= 7) || t == 29 || (t >= 32 && t <= 35); }

// Stars (two seams a step) and fingers laid one pair at a time.
void PoserEtoilesOuDoigtsPilote(t_arbre_zones& z, t_reference_decoupe& ref, T_BlocScriptDecoupe& b, int32_t& n,
                                int32_t& pv_out, int32_t& pv_iterations, t_correction_decoupe& corr) {
  const bool etoile = b.f_typeDecoupe >= TD_PatchEtoileBG && b.f_typeDecoupe <= TD_PatchEtoileHD;
  int32_t o = 0;
  bool seconde = false;
  for (;;) {
    ++o;
    std::unique_ptr<t_couture> c1, c2;
    float T = b.f_largeurPanneau;
    if (etoile)
      zone_coutures::Script_RechercherCouturesEtoiles_old(z, ref, corr, b, n, c1, c2);
    else
      zone_coutures::Script_RechercherCouturesDoigts(z, ref, corr, b, n, c1, c2, T);
    // Both results are noted before the moves below empty the pointers; the removal and the output
    // code depend on them.
    const bool premiere = c1 != nullptr;
    seconde = c2 != nullptr;
    if (c1) AjouterCouturePilote(z, b, std::move(c1)), ++n;
    if (c2) AjouterCouturePilote(z, b, std::move(c2)), ++n;
    if ((premiere || seconde) && zone_delimitation::Get_NbPanneaux(z) > 0)
      Script_InfoPanneauSelonBloc(z, b, zone_delimitation::Get_NbPanneaux(z) - 1, z.NbCoutures() - 1);
    // Stars, and fingers whose separation is not by width, are laid in a single pass with no
    // measure.
    if (etoile || b.f_typeSeparationZone != 1) break;
    const float W = MesurerLargeurPilote(z, z.NbCoutures() / 2, &ref, T, "Panel calc. error. (-9.SPCSRS) - ");
    // Three ways to keep the pair: the width is within tolerance, the trials have run past the
    // limit (the 51st is kept as it is), or a lone first seam already closes a panel no wider than
    // the target.
    if (std::fabs(W - T) <= kToleranceDoigtsPilote || o > kIterationsMaxDoigtsPilote || (premiere && !seconde && W <= T))
      break;
    // The correction moves by the whole error: with a target of 0.50 and a measured 0.46 it grows
    // by 0.04. The pair is then taken off again, last seam first, and n follows so that the next
    // trial starts from the same state.
    corr.f_decallageCorrection += T - W;
    if (seconde) RetirerDerniereCouturePilote(z), --n;
    if (premiere) RetirerDerniereCouturePilote(z), --n;
  }
  // Without a second seam the output is 1, which Script_ConditionArretBlocScriptRemplie takes as
  // the end of the block.
  pv_out = seconde ? 0 : 1;
  pv_iterations = o;
}

void PoserPatchBlocPilote(t_arbre_zones& z, t_reference_decoupe& ref, T_BlocScriptDecoupe& b, int32_t& n,
                          int32_t& pv_out, t_correction_decoupe& corr) {
  std::unique_ptr<t_couture> c = zone_coutures::Script_RechercherCouturePatchBloc(z, ref, corr, b, n);
  // Must be read before c is moved into the zone, after which it would test as empty.
  pv_out = c ? 0 : 1;
  if (c) {
    AjouterCouturePilote(z, b, std::move(c));
    const int32_t N = z.NbCoutures();
    // A later block keeps the settings of the panel the earlier blocks left.
    if (EstPremierBlocPilote(z, b)) Script_InfoPanneauSelonBloc(z, b, N - 1, N - 2);
    // N seams leave panels 0 to N, so index N is the panel still open after the seam just laid,
    // and N - 1 is the one it closes.
    Script_InfoPanneauSelonBloc(z, b, N, N - 1);
    ++n;
  } else {
    Script_InfoPanneauSelonBloc(z, b, z.NbCoutures(), z.NbCoutures() - 1);
  }
}

void PoserPremieresAdvancedCrossCutPilote(t_arbre_zones& z, t_reference_decoupe& ref, T_BlocScriptDecoupe& b,
                                          int32_t& n, int32_t& pv_out, bool& pv_ok, t_correction_decoupe& corr) {
  std::unique_ptr<t_couture> c1, c2;
  bool ok = true;
  zone_coutures::Script_RechercherPremieresCouturesAdvancedCrossCut(z, ref, corr, b, n, c1, c2, ok);
  pv_ok = ok;
  // A missing second seam ends the block, even if the first was found and is laid below.
  pv_out = c2 ? 0 : 1;
  // The loop runs over pointers because the elements of an initializer list are const, and a
  // unique_ptr held there could not be moved from.
  for (std::unique_ptr<t_couture>* c : {&c1, &c2}) {
    if (!*c) continue;
    Script_AjouterCoutureEssai(z, b, std::move(*c));
    ++n;
  }
  // The remaining panel takes the block's settings as they are.
  const int32_t P = z.NbCoutures();
  // Has to come before the entry is fetched: the next line dereferences panel P's settings without
  // a null test.
  Script_InfoPanneauSelonBloc(z, b, P, P - 1);
  t_infoPanneau& info = *z.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(P);
  Script_ReglagesBlocTelsQuels(info, b);
  info.f_QtyPanel = b.f_QtyDecoupe;
  info.f_ThreadPatch = b.f_ThreadPatches;
  info.f_FlipPanel = b.f_flipPanels;
  info.f_RotatePanel = b.f_RotatePanels;
}

// The search of a width-driven family; nil when it finds no seam.
std::unique_ptr<t_couture> RechercherCoutureLargeurPilote(t_arbre_zones& z, FamillePilote famille,
                                                          t_reference_decoupe& ref, t_correction_decoupe& corr,
                                                          T_BlocScriptDecoupe& b, int32_t n,
                                                          const t_polygone_2d& contour, const t_polygone_2d& coins,
                                                          ScriptWidthIteration& it, bool& pv_ok) {
  // Only the parallel search can report through pv_ok; for the other families it keeps the value
  // the caller set. The custom search also receives the D and F flags of the iteration.
  switch (famille) {
    case FamillePilote::Radiale:
      return zone_coutures::Script_RechercherCoutureRadiale(z, ref, corr, b, n, contour, coins);
    case FamillePilote::Parallele:
      return zone_coutures::Script_RechercherCoutureParallele(z, ref, corr, b, n, contour, coins, pv_ok);
    case FamillePilote::Repartie:
      return zone_coutures::Script_RechercherCoutureRepartie(z, ref, corr, b, n, contour, coins);
    case FamillePilote::CrossCut:
      return zone_coutures::Script_RechercherCoutureCrossCut(z, ref, corr, b, n, contour, coins);
    case FamillePilote::Custom: {
      bool horsLimites = false;
      return zone_coutures::Script_RechercherCoutureCustom(z, ref, corr, b, n, contour, coins, it.D, it.F, horsLimites);
    }
    case FamillePilote::ShapeCurve:
      return zone_coutures::Script_RechercherCoutureShapeCurve(z, ref, corr, b, n, contour, coins);
    case FamillePilote::NonGeree: break;
  }
  return nullptr;
}

// Turns and straightens the seam just laid as its block asks; false when it could not be
// straightened.
bool AjusterCoutureLaideePilote(t_arbre_zones& z, t_couture* c, T_BlocScriptDecoupe& b, t_reference_decoupe& ref,
                                int32_t n) {
  const int32_t indice = z.NbCoutures() - 1;
  // The angle is settled before the straightening, which works on the curve as it then stands.
  if (EstAjustementAnglePilote(int32_t(b.f_typeDecoupe)) && b.f_AjustementAngleCouture) {
    int32_t tours = 0;
    z.f_parent->AjusterAngleCouture(z, indice, *c, b, &ref, n, tours);
  }
  if (b.f_OneStraightEdge <= 0) return true;
  // The curve is read from c after the conversion, never before, and c is tested again in case no
  // seam is left to straighten.
  zone_coutures::ConvertSeamTypeToSPolaire(z, c);
  if (!c) return false;
  bool ok = false, modifiee = false;
  int32_t tours = 0;
  z.f_parent->RedresserSPolaire(z, indice, c->f_courbe.get(), c, /*p_panneauAvant=*/b.f_OneStraightEdge == 1,
                                ok, z.GetSeuilStraightEdge(), tours, /*p_rebuildChildElems=*/false, modifiee);
  return ok;
}

// Lays one seam by trial: search with the current correction, lay, measure the closed panel, then
// keep the seam or remove it and try another correction. On return n has grown by one if a seam
// was kept and is unchanged otherwise.
void PoserCoutureLargeurPilote(t_arbre_zones& z, t_reference_decoupe& ref, T_BlocScriptDecoupe& b, int32_t& n,
                               int32_t& pv_out, int32_t& pv_iterations, bool& pv_ok, t_correction_decoupe& corr) {
  const int32_t type = int32_t(b.f_typeDecoupe);
  const FamillePilote famille = FamilleLargeurPilote(type);
  const bool custom = famille == FamillePilote::Custom, shape = famille == FamillePilote::ShapeCurve;
  // Copied once for all the trials. They stay right because a rejected seam is removed before the
  // next pass, which brings the zone back to the same seam count.
  const t_polygone_2d contour(zone_contours_panneaux::get_contour_interne(z, z.NbCoutures()));
  const t_polygone_2d coins(zone_contours_panneaux::get_coins_interne(z, z.NbCoutures()));
  ScriptWidthIteration it;
  bool ok = true, gardee = false;
  for (bool fin = false; !fin;) {
    ++it.o;
    ok = true;
    // The searches read corr, while the iteration works on it.c. The value is loaded here and
    // written back at the foot of the loop, so a change to it.c takes effect in the next pass.
    it.c = corr.f_decallageCorrection;
    if (famille == FamillePilote::NonGeree) {
      HoteLogiciel().Informer("Pose couture, cas non géré");
      break;
    }
    std::unique_ptr<t_couture> c;
    // Whether a seam is needed is asked once, on the first trial, and the answer holds for the
    // later ones. Custom and shape-curve blocks skip the question and search each time.
    if (!custom && !shape && it.o == 1)
      it.coutureNecessaire = zone_coutures::Script_RechercheCoutureNecessaire(z, ref, b, n, it.largeurRestanteConnue);
    if (custom || shape || it.coutureNecessaire)
      c = RechercherCoutureLargeurPilote(z, famille, ref, corr, b, n, contour, coins, it, ok);
    // The distances are squared: ends 0.0005 m apart give 2.5e-7, below 1e-6, and the trial goes
    // on as if the search had found nothing.
    if (c && script_recherche::Dist2(Script_ExtremiteCouture(*c, 0), Script_ExtremiteCouture(*c, 1)) <
                 kLongueurMinCouture2Pilote)
      c.reset();
    Script_InfoPanneauSelonBloc(z, b, z.NbCoutures(), z.NbCoutures() - 1);
    if (c) {
      // Must be read before the seam is added, since the count is never zero afterwards.
      const bool premiereDeZone = z.NbCoutures() == 0;
      t_couture* laid = Script_AjouterCoutureEssai(z, b, std::move(c));
      ++n;
      // A failed straightening does not reject the seam; it is only passed on through pv_ok.
      if (!AjusterCoutureLaideePilote(z, laid, b, ref, n)) ok = false;
      bool garder = true;
      if (b.f_typeSeparationZone == 1 && !shape) {
        // n already counts the seam just laid, so n - 1 is the rank of the panel it closes. The
        // branches that measure without a seam use n for the same panel.
        const float T = b.GetLargeurEvolutivePanneau(n - 1);
        const float W = MesurerLargeurPilote(z, z.NbCoutures() - 1, &ref, T, "Panel calc. error. (-9.SPCSRS) - ");
        garder = it.AvecCouture(W, T, EstCrossCut(b.f_typeDecoupe) && type != 31 && premiereDeZone);
      }
      if (garder) {
        gardee = true;
        fin = true;
      } else {
        RetirerDerniereCouturePilote(z);
        --n;
        // ApresRetrait may ask for one more pass that replays the best correction; when it
        // refuses, the step ends with no seam.
        fin = !it.ApresRetrait();
      }
    } else if (shape) {
      fin = true;
    } else if (custom) {
      const float T = b.GetLargeurEvolutivePanneau(n);
      const float M = MesurerLargeurPilote(z, z.NbCoutures(), &ref, T, "Panel calc. error. (-10.SPCSRS) - ");
      it.largeurRestanteConnue = true;
      // No seam was found and what remains fits in one panel: the block has nothing more to cut.
      if (M <= T) {
        fin = true;
      } else {
        it.hautPose = true, it.hautMesure = false, it.f = it.c;
        // The first miss only raises F and tries again with the same correction. Later misses step
        // back by a tenth of the target width each time.
        if (it.F) it.c -= T / 10;
        else it.F = true;
        fin = it.o > ScriptWidthIteration::kIterationsMax;
      }
    } else if (it.o == 1 || !it.largeurRestanteConnue) {
      fin = true;
      if (b.f_typeSeparationZone == 1 && (!it.largeurRestanteConnue || it.coutureNecessaire)) {
        const float T = b.GetLargeurEvolutivePanneau(n);
        const float M = MesurerLargeurPilote(z, z.NbCoutures(), &ref, T, "Panel calc. error. (-11.SPCSRS) - ");
        it.largeurRestanteConnue = true;
        // More than one panel's width remains, so a seam should exist at a smaller correction.
        // Each step goes halfway towards -T: with T = 1 the correction 0 becomes -0.5. A failed
        // measure returns T, is not greater than T, and ends the step.
        if (M > T) {
          it.hautPose = true, it.hautMesure = false, it.f = it.c;
          it.c -= (T + it.c) / 2;
          fin = false;
        }
      }
    } else if (it.o > ScriptWidthIteration::kIterationsMax) {
      fin = true;
    } else if (b.f_typeSeparationZone == 2 || b.f_typeSeparationZone == 3) {
      // These separations do not aim at a width, so there is no correction to search for.
      fin = true;
    } else if (b.f_typeSeparationZone == 1) {
      fin = !it.SansCoutureSuite(b.GetLargeurEvolutivePanneau(n - 1));
    }
    // Last guard against brackets that never close. If the pass had just removed its seam, the
    // step ends without one and reports 1.
    if (it.o >= kIterationsGardePilote) fin = true;
    corr.f_decallageCorrection = it.c;
  }
  // 1 means no seam was kept, 3 that one was kept with D raised, 0 an ordinary seam. The stop test
  // ends the block on both 1 and 3.
  pv_out = !gardee ? 1 : it.D ? 3 : 0;
  pv_iterations = it.o;
  pv_ok = ok;
}

}  // namespace

bool SetScriptFullTrialInvalidation(bool p_complete) {
  // The former value is returned so that the caller can put it back.
  return std::exchange(InvalidationCompletePilote(), p_complete);
}

void Script_InvaliderEssai(t_arbre_zones& p_zone, const t_couture& p_couture) {
  // With the flag raised a null seam is passed, so the invalidation is not tied to the trial seam.
  p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, InvalidationCompletePilote() ? nullptr : &p_couture, PI_ALL);
}

// ---- Width measure ---------------------------------------------------------------------

float Script_LargeurPanneau(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference) {
  // An installed hook replaces the sail's own measure entirely; an empty one leaves the zone's
  // parent to do it.
  if (const ScriptPanelWidthHook& hook = HookLargeurPilote()) return hook(p_zone, p_panneau, p_reference);
  return p_zone.f_parent->LargeurPanneau(p_zone, p_panneau, p_reference, 0, "");
}

ScriptPanelWidthHook SetScriptPanelWidthHook(ScriptPanelWidthHook p_hook) {
  // The former hook is taken out before the new one goes in, and handed back so that the caller
  // can reinstall it.
  ScriptPanelWidthHook precedent = std::move(HookLargeurPilote());
  HookLargeurPilote() = std::move(p_hook);
  return precedent;
}

// ---- Width iteration -------------------------------------------------------------------

void ScriptWidthIteration::PasSecante(float p_T) {
  // t keeps the previous spread between the two measured widths. AvecCouture compares it with u to
  // see when the brackets have stopped narrowing.
  t = u;
  u = std::fabs(wh - wl);
  // A tiny spread would make the division below blow up, so the midpoint is taken instead, as it
  // is late in the search. Otherwise, with e = 0, wl = 0.9, f = 0.3, wh = 1.2 and T = 1, the
  // interpolation gives c = 0.1.
  if (u < kToleranceFourchette || o >= kIterationSecanteMax) c = (e + f) / 2;
  else c = e + (f - e) * (p_T - wl) / (wh - wl);
}

bool ScriptWidthIteration::AvecCouture(float p_W, float p_T, bool p_premiereCoutureCrossCut) {
  // The tolerance is one-sided: a panel slightly too narrow is accepted, one slightly too wide is
  // not. Once D is raised, whatever is laid is kept.
  if ((std::fabs(p_W - p_T) < kToleranceLargeur && p_W <= p_T) || D) return true;
  // F is raised after a custom search found nothing. The first seam found next is kept if its
  // panel is no wider than the target, and D marks it as the block's last; otherwise the
  // correction backs off by a tenth.
  if (F) {
    F = false;
    if (p_W <= p_T) {
      D = true;
      return true;
    }
    c -= p_T / 10;
    return false;
  }
  if (p_W > p_T) {
    // Too wide: this correction becomes the upper bracket, together with its measured width.
    hautPose = hautMesure = true;
    f = c, wh = p_W;
    if (!basPose) {
      float c2 = c - p_T / 3;
      // Without a lower bracket the step is T / 3, but it must not carry the correction to -T or
      // beyond. With T = 0.9 and c = -0.7, c - 0.3 would be -1.0, so half the remaining way is
      // taken: -0.8. A zone's first cross-cut seam is exempt.
      if (p_T + c2 < kToleranceFourchette && !p_premiereCoutureCrossCut) c2 = (p_T + c) / 2 - p_T;
      c = c2;
    } else if (basMesure) {
      PasSecante(p_T);
    } else {
      c = (e + f) / 2;
    }
    // On the last regular trial the lower bracket is retried rather than a new guess. A seam that
    // is too wide is kept only when it is the replay of the best one.
    if (o == kIterationsMax && basPose) c = e;
    return utiliserMeilleur;
  }
  // Reached only when the panel is not wider than the target, so the best is the closest of the
  // narrower ones.
  if (!meilleurPose || std::fabs(p_T - p_W) < std::fabs(p_T - meilleurW)) {
    meilleurPose = true;
    meilleurC = c, meilleurW = p_W;
  }
  basPose = basMesure = true;
  e = c, wl = p_W;
  if (!hautPose) c += p_T / 3;
  else if (hautMesure) PasSecante(p_T);
  else c = (e + f) / 2;
  // Kept although too narrow when the spread no longer shrinks, when the trials are used up, or
  // when this is the best correction being replayed.
  return (hautMesure && u >= t) || o > kIterationsMax || utiliserMeilleur;
}

bool ScriptWidthIteration::ApresRetrait() {
  if (o <= kIterationsMax) return true;
  // No trial ever gave a panel narrow enough, so there is nothing to fall back on.
  if (!meilleurPose) return false;
  c = meilleurC;
  // With this flag AvecCouture keeps the replayed seam whatever its width, which ends the search.
  utiliserMeilleur = true;
  return true;
}

// Handles a trial that gave no seam, and so no width: c can still serve as a bracket, but an
// unmeasured one. Returns false when nothing more can be learned.
bool ScriptWidthIteration::SansCoutureSuite(float p_T) {
  if (hautPose && basPose) {
    // With exactly one measured bracket, the seam exists on that side, so the other bracket moves
    // to c. With e = 0 measured, f = 0.4 and c = 0.2, f becomes 0.2 and c 0.1. If both are
    // measured or neither is, the side is unknown and the search stops.
    if (basMesure == hautMesure) return false;
    if (basMesure) hautMesure = false, f = c;
    else basMesure = false, e = c;
    c = (e + f) / 2;
    return true;
  }
  if (hautPose) {
    if (hautMesure) {
      basPose = true, basMesure = false, e = c;
      c = (e + f) / 2;
      return true;
    }
    // With nothing measured yet, the correction walks down by a sixth of the target width until it
    // is more than one width away from zero.
    if (p_T < std::fabs(c)) return false;
    hautMesure = false, f = c;
    c -= p_T / 6;
    return true;
  }
  if (basPose && basMesure) {
    hautPose = true, hautMesure = false, f = c;
    c = (e + f) / 2;
    return true;
  }
  return false;
}

// ---- Driver ----------------------------------------------------------------------------

bool zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                                T_BlocScriptDecoupe& p_BlocScript,
                                                                int32_t& pv_NbCouturesPoseesDansBloc, int32_t& pv_out,
                                                                int32_t& pv_NbIterations, bool& pv_coutureRedresseOk,
                                                                t_correction_decoupe& p_correction) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t type = int32_t(b.f_typeDecoupe);
  // The output starts as "no seam", so a path that lays nothing ends the block.
  pv_out = 1;
  pv_NbIterations = 0;
  // Tested before the general finger case below, which would otherwise take these blocks and lay
  // them pair by pair.
  if (EstPatchDoigts(b.f_typeDecoupe) && b.f_typeSeparationZone == 2) {
    const int32_t avant = p_zone.NbCoutures();
    pv_out = zone_coutures::Script_PoserCouturesDoigtsReparties(p_zone, p_reference, b, pv_NbCouturesPoseesDansBloc);
    // The distributed fingers lay the whole block at once; counting them ends it.
    pv_NbCouturesPoseesDansBloc += std::max(p_zone.NbCoutures() - avant, 0);
    pv_NbIterations = 1;
    return true;
  }
  if ((type >= 12 && type <= 15) || EstPatchDoigts(b.f_typeDecoupe)) {
    PoserEtoilesOuDoigtsPilote(p_zone, p_reference, b, pv_NbCouturesPoseesDansBloc, pv_out, pv_NbIterations,
                               p_correction);
    pv_coutureRedresseOk = true;
    return true;
  }
  if (EstPatchBloc(b.f_typeDecoupe)) {
    PoserPatchBlocPilote(p_zone, p_reference, b, pv_NbCouturesPoseesDansBloc, pv_out, p_correction);
    pv_NbIterations = 1;
    pv_coutureRedresseOk = true;
    return true;
  }
  // Once two seams are down, the block continues through the ordinary width step.
  if (b.f_typeDecoupe == TD_AdvancedCrossCut && pv_NbCouturesPoseesDansBloc < 2) {
    PoserPremieresAdvancedCrossCutPilote(p_zone, p_reference, b, pv_NbCouturesPoseesDansBloc, pv_out,
                                         pv_coutureRedresseOk, p_correction);
    pv_NbIterations = 1;
    return true;
  }
  PoserCoutureLargeurPilote(p_zone, p_reference, b, pv_NbCouturesPoseesDansBloc, pv_out, pv_NbIterations,
                            pv_coutureRedresseOk, p_correction);
  return true;
}

bool zone_coutures::Script_ConditionArretBlocScriptRemplie(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                                           int32_t p_NbCouturesPoseesDansBloc,
                                                           int32_t p_outputPoseCouture,
                                                           int32_t /*p_NbIterationsPoseCouture*/) {
  const T_BlocScriptDecoupe& b = p_BlocScript;
  // Fingers are laid as two seams each, so their counts are compared by pairs.
  const int32_t n = p_NbCouturesPoseesDansBloc, h = n / 2;
  if (b.f_typeDecoupe == TD_ShapeCurveScript) return b.f_idLastShapeCurve < 0;
  const int32_t separation = b.f_typeSeparationZone;
  const bool doigts = EstPatchDoigts(b.f_typeDecoupe);
  bool stop = false;
  if (b.f_criterePanelsNumberRatioUtilise && separation != 3) {
    const float S = std::fabs(p_zone.contour()->Get_polygone_projete()->GetSurface());
    // The last panel is what remains to be cut and is left out of the area already covered.
    const int32_t dernier = zone_delimitation::Get_NbPanneaux(p_zone) - 1;
    float A = 0;
    for (int32_t p = 0; p < p_zone.NbCoutures() && p < dernier; ++p)
      A += std::fabs(zone_contours_panneaux::get_contour_interneSansRecou(p_zone, p).GetSurface());
    stop = A >= S * b.f_criterePanelsNumberRatio;
  }
  stop = stop || p_outputPoseCouture == 3 || p_outputPoseCouture == 1;
  // Seams are one fewer than panels: a limit of 5 panels is reached at 4 seams, or 4 pairs for
  // fingers.
  if (!stop && b.f_critereMaxNombrePanneauDansBlocUtilise && separation != 3)
    stop = (doigts ? h : n) >= b.f_critereMaxNombrePanneauDansBloc - 1;
  if (!stop && b.f_critereArretLargeurPanneauSuivantUtilise && separation != 3 && !doigts) {
    // The fallback is ten times the limit so that a failed measure does not stop the block.
    const float largeur =
        MesurerLargeurPilote(p_zone, p_zone.NbCoutures(), nullptr, 10 * b.f_critereArretLargeurPanneauSuivant,
                             "Panel calc. error. - stop bloc - ");
    stop = b.f_critereArretLargeurPanneauSuivant > largeur;
  }
  bool complet;
  if (!doigts)
    complet = stop || (separation == 2 && p_outputPoseCouture == 0 && n >= b.f_nombrePanneauDansZone - 1) ||
              (separation == 3 && b.f_liste_Ext_Cout_radiales_div_edge1.Count() == 0 &&
               b.f_liste_Ext_Cout_radiales_div_edge2.Count() == 0);
  else
    complet = stop || (separation == 2 && p_outputPoseCouture == 0 && h >= b.f_nombrePanneauDansZone - 1);
  if (n >= kCouturesMaxBlocPilote) complet = true;
  // Patch blocks are checked again on their counts alone: here the panel limit applies even with
  // separation 3, which the general test above leaves out.
  if (EstPatchBloc(b.f_typeDecoupe) &&
      ((separation == 2 && n >= b.f_nombrePanneauDansZone - 1) ||
       (b.f_critereMaxNombrePanneauDansBlocUtilise && n >= b.f_critereMaxNombrePanneauDansBloc - 1)))
    complet = true;
  return complet;
}

void zone_coutures::Script_reconstruire_selon_script(t_arbre_zones& p_zone, bool p_recupManual_GroupTissu,
                                                     const TStringList* p_stringListCurveIdsBackup) {
  if (!p_zone.f_donneesCoutures.f_scriptDecoupe || p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0) return;
  // Seams are laid on the sail's surface inside the zone's outline: without them there is
  // nothing to lay on.
  t_contour_zone* cz = p_zone.contour();
  if (!p_zone.SurfaceDeLaZone() || !cz || !cz->Get_polygone_projete() || cz->Get_polygone_projete()->Count() < 4)
    return;
  const BusyCursor sablier;
  // The copy must precede the removal and the laying, which rewrite the panels' settings; the
  // fabric groups set by hand are restored from it at the end.
  std::unique_ptr<t_listeInfoPanneau> copieInfos =
      p_zone.f_donneesPanneaux.f_liste_infosPanneaux
          ? t_listeInfoPanneau::copie(*p_zone.f_donneesPanneaux.f_liste_infosPanneaux)
          : std::make_unique<t_listeInfoPanneau>();
  TStringList identifiants;
  if (p_stringListCurveIdsBackup) {
    for (int32_t i = 0; i < p_stringListCurveIdsBackup->Count(); ++i)
      identifiants.Add(p_stringListCurveIdsBackup->Strings(i));
  } else {
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) identifiants.Add(p_zone.get_couture(i)->f_CurveID);
  }
  while (p_zone.NbCoutures() > 0) RetirerDerniereCouturePilote(p_zone);

  t_reference_decoupe reference;
  t_correction_decoupe correctionPrecedente, correctionPremierPanneau;
  std::unique_ptr<t_reference_decoupe> referenceDebutBloc, derniereReference;
  T_BlocScriptDecoupe* bloc = nullptr;
  int32_t indiceBloc = 0, n = 0, sortie = 0, iterations = 0, etapes = 0;
  bool blocSuivant = true, redresseOk = true, premiereEtape = true;
  for (;;) {
    if (blocSuivant) {
      if (indiceBloc >= p_zone.f_donneesCoutures.f_scriptDecoupe->Count()) break;
      p_zone.Script_PreparerPoseCoutureScript();
      bloc = p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(indiceBloc);
      n = 0;
      etapes = 0;
      reference.f_nouveauBloc = true;
      // Kept as it stood before the block's first search, because the closing refinement needs
      // both the starting and the latest reference.
      referenceDebutBloc = t_reference_decoupe::copie(reference);
      derniereReference = t_reference_decoupe::copie(reference);
    }
    zone_coutures::Script_RechercherReference(p_zone, reference, *bloc);
    t_correction_decoupe correction;
    zone_coutures::Script_InitialiserCorrection(*bloc, correction, correctionPremierPanneau, correctionPrecedente, n);
    zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(p_zone, reference, *bloc, n, sortie, iterations,
                                                               redresseOk, correction);
    // Taken once for the whole zone, not once per block: later blocks also start from the
    // correction of the very first step.
    if (premiereEtape) correctionPremierPanneau.TransfererFrom(correction);
    premiereEtape = false;
    correctionPrecedente.TransfererFrom(correction);
    // The step counter advances only when the stop test says no, so it bounds blocks that never
    // complete.
    blocSuivant = zone_coutures::Script_ConditionArretBlocScriptRemplie(p_zone, *bloc, n, sortie, iterations) ||
                  ++etapes >= kEtapesMaxBlocPilote;
    derniereReference = t_reference_decoupe::copie(reference);
    if (blocSuivant) {
      // Must run before the index moves on, while bloc, n and the two references still describe
      // the block just finished.
      zone_coutures::Script_ReaffinerLargeurDernierBloc(p_zone, n, *referenceDebutBloc, *derniereReference, *bloc,
                                                        /*p_EnCours=*/true, redresseOk);
      ++indiceBloc;
    }
  }
  if (derniereReference) zone_coutures::Script_ReAjusterCouturesApresPoseScripts(p_zone, *derniereReference);
  zone_coutures::Script_ReAjusterRotationPanneauxApresPoseScripts(p_zone);

  if (p_recupManual_GroupTissu && p_zone.f_donneesPanneaux.f_liste_infosPanneaux && copieInfos->Count() > 0) {
    for (int32_t k = 0; k < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count(); ++k) {
      t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(k);
      const bool dansCopie = k < copieInfos->Count();
      // Panels beyond the old count take the last old entry. With 3 entries before and 5 panels
      // now, panels 3 and 4 read entry 2, unless its group is empty.
      const t_infoPanneau* source = copieInfos->get_InfoPanneau(dansCopie ? k : copieInfos->Count() - 1);
      if (!info || !source || source->f_GroupeTissuFromScript) continue;
      if (!dansCopie && source->f_GroupeTissu.empty()) continue;
      info->f_GroupeTissu = source->f_GroupeTissu;
      // Marks the group as set by hand, so the next rebuild carries it over again.
      info->f_GroupeTissuFromScript = false;
    }
  }
  // Identifiers go back by rank. If there are now more seams, the extra ones keep their own; if
  // fewer, the leftover identifiers are dropped.
  for (int32_t k = 0; k < identifiants.Count() && k < p_zone.NbCoutures(); ++k)
    p_zone.get_couture(k)->f_CurveID = identifiants.Strings(k);
}
