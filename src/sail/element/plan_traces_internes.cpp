// The marks a plan's meshes to develop receive from the sail's plans before they are
// flattened: which plan marks what on which destination, with which plot options.

#include <cstdint>

#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/ke_zones_marquage.h"

namespace {

// A forcing of 1 or -1 overrides the plan's option; other values leave it to decide.
// liste_panneaux_developpes passes 0 for all ten forcings, so there the plan's own options apply.
bool MarquageResolu(int32_t p_forcage, bool p_option) {
  if (p_forcage == 1) return true;
  if (p_forcage == -1) return false;
  return p_option;
}

// The source plan's root, nil when the sail has no such plan.
t_arbre_zones* RacinePlanSource(t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// The plan's own plot options, for a source plan marked on this plan.
t_optionsMarquageZone OptionsDuPlan(const t_plan_de_coupe& p, int32_t p_typeSource) {
  // Fields not assigned here, such as plotOnlyPtsReferences and excludeCouturesFilles, keep the
  // defaults of the type; callers switch them on in their own copy.
  t_optionsMarquageZone o;
  o.calculs2d = p.f_calculs_2D;
  o.typePlanSource = p_typeSource;
  o.typePlanDest = p.Type_Plan();
  o.IntegrateBattenStripe = p.f_IntegrateBattenStripe;
  o.IntegrateReefStripe = p.f_IntegrateReefStripe;
  o.IntegrateReefPatchesAlignmentMarks = p.f_IntegrateReefPatchesAlignmentMarks;
  o.ReefStripePosition = p.f_ReefStripePosition;
  o.DoubleMarksForReefEyelets = p.f_DoubleMarksForReefEyelets;
  o.PlotOnlyExtremitiesOfShapeStripes = p.f_PlotOnlyExtremitiesOfShapeStripes;
  o.PlotOnlyExtremitiesOfBattens = p.f_PlotOnlyExtremitiesOfBattens;
  o.PlotOnlyCornersOfWindows = p.f_PlotOnlyCornersOfWindows;
  o.MarkToCross = p.f_MarkToCross;
  o.UseDifferentMarks = p.f_UseDifferentMarks;
  o.IncludeDetailMark = p.f_IncludeDetailMark;
  o.CoteBattenStripe = p.f_CoteBattenStripe;
  o.CrossSize = p.f_crossSize;
  o.CornersOfWindowsMaxSize = p.f_CornersOfWindowsMaxSize;
  o.PlotOnlyFiberPassesStartAndEnd = p.f_PlotOnlyFiberPassesStartAndEnd;
  o.flipped = p.f_flippedPanels;
  o.PlotBattenPocketMarks = p.f_PlotBattenPocketMarks;
  o.PlotWindows = p.f_PlotWindows;
  // A starting value: the type 0 case replaces it with 1 when the fibre plan is the source.
  o.plotPatchesThreadScript = -1;
  // The type 2 case replaces this with f_poseTraceSurPatch for the batten and finishing sources.
  o.exportSettingsPoseMarquage = true;
  return o;
}

// The fibre plan on itself: its own window and cross settings, every other option off.
t_optionsMarquageZone OptionsPlanFibresSurLuiMeme(const t_plan_de_coupe& p) {
  t_optionsMarquageZone o;
  o.calculs2d = p.f_calculs_2D;
  o.typePlanSource = 3;
  o.typePlanDest = p.Type_Plan();
  o.plotPatchesThreadScript = 2;
  // Forced on, without looking at the plan's f_PlotWindows.
  o.PlotWindows = true;
  o.exportSettingsPoseMarquage = true;
  o.flipped = p.f_flippedPanels;
  o.PlotOnlyFiberPassesStartAndEnd = p.f_PlotOnlyFiberPassesStartAndEnd;
  o.CornersOfWindowsMaxSize = p.f_CornersOfWindowsMaxSize;
  o.CrossSize = p.f_crossSize;
  o.CoteBattenStripe = -1;
  o.ReefStripePosition = -1;
  return o;
}

}  // namespace

// Works on the caller's list in place, in three stages: old marks are cleared, marks are added
// according to this plan's type, and the plot and yarn settings are copied to each mesh. Without
// p_ajoutElemInternes or a parent sail the middle stage is skipped, which leaves the meshes
// without internal marks but still configured.
void t_plan_de_coupe::ConfigurerListeMaillagePourTracesInternes(
    t_liste_3dAdevelopper& L, bool p_ajoutElemInternes, int32_t p_ForceAjoutElemInternesLattes,
    int32_t p_ForceAjoutElemInternesFibres, int32_t p_ForceAjoutElemInternesDetails,
    int32_t p_ForceAjoutElemInternesContourPatchs, int32_t p_ForceAjoutElemInternesContourPatchsExtremites,
    int32_t p_ForceAjoutElemInternesContourAdditionalPanels, int32_t p_ForceAjoutElemInternesFibresPtsReference,
    int32_t p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
    int32_t p_ForceAjoutElemInternesMarquagePatchDetails, int32_t p_ForceAjoutElemInternesFlatLuffMarks) {
  // Clearing first lets the same list be configured again without piling up marks from the
  // previous call.
  L.ViderElementsInternes();
  t_VoileSk* voile = f_parent;
  if (p_ajoutElemInternes && voile) {
    // All ten choices are resolved here, but each plan type reads only some of them. Forcing the
    // fibres to 1 on a type 2 plan, for instance, changes nothing, because only the type 0 case
    // looks at that choice.
    const bool lattes = MarquageResolu(p_ForceAjoutElemInternesLattes, f_marquageLattes);
    const bool fibres = MarquageResolu(p_ForceAjoutElemInternesFibres, f_marquageFibres);
    const bool details = MarquageResolu(p_ForceAjoutElemInternesDetails, f_marquageDetails);
    const bool contourPatchs = MarquageResolu(p_ForceAjoutElemInternesContourPatchs, f_marquageContourPatchs);
    const bool contourPatchsExtremites =
        MarquageResolu(p_ForceAjoutElemInternesContourPatchsExtremites, f_marquageContourPatchsExtremites);
    const bool additionalPanels =
        MarquageResolu(p_ForceAjoutElemInternesContourAdditionalPanels, f_marquageContourAdditionalPanels);
    const bool ptsReference = MarquageResolu(p_ForceAjoutElemInternesFibresPtsReference, f_marquageFibresPtsReference);
    const bool assemblagePatch = MarquageResolu(p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
                                                f_MarquageAssemblagePatchDoigtsOuBlock);
    const bool patchDetails = MarquageResolu(p_ForceAjoutElemInternesMarquagePatchDetails, f_MarquagePatchDetails);
    const bool flatLuffMarks = MarquageResolu(p_ForceAjoutElemInternesFlatLuffMarks, f_marquageFlatLuffMarks);

    // Reports each marking operation to the optional observer. The options pointer is null for
    // operations that take no option record, and otherwise points to a local of the caller, so it
    // must not be kept after the call.
    const auto signaler = [this](const char* p_operation, int32_t p_source, const t_optionsMarquageZone* p_options) {
      if (s_observateurTracesInternes) s_observateurTracesInternes(this, p_operation, p_source, p_options);
    };
    // A plan the sail does not have marks nothing.
    const auto marquerZone = [&](t_plan_de_coupe* p_source, const t_optionsMarquageZone& o) {
      // The root is looked up before the observer is told, so a plan missing from the sail is not
      // reported as a source.
      t_arbre_zones* racine = RacinePlanSource(p_source);
      if (!racine) return;
      signaler("zone", o.typePlanSource, &o);
      zone_panneaux::Ajouter_points_marquage_zone(*racine, L, o);
    };
    const auto marquerReferences = [&](t_plan_de_coupe* p_source, int32_t p_type) {
      t_arbre_zones* racine = RacinePlanSource(p_source);
      if (!racine) return;
      signaler("PtsReference", p_type, nullptr);
      zone_panneaux::Ajouter_points_marquage_PtsReference_zone(*racine, L, f_calculs_2D, p_type, f_type);
    };

    // p_type values given as sources below follow the sail's plans: 1 for PlanDeLattes, 2 for
    // PlanDePatches, 3 for PlanFibres and 7 for PlanHabillage.
    switch (f_type) {
      case 0: {
        if (lattes) marquerZone(voile->PlanDeLattes(), OptionsDuPlan(*this, 1));
        if (fibres) {
          t_optionsMarquageZone o = OptionsDuPlan(*this, 3);
          o.plotPatchesThreadScript = 1;
          marquerZone(voile->PlanFibres(), o);
        }
        // Independent of the fibre choice above. The batten and finishing plans go through the
        // reference-point call, while the fibre plan uses the ordinary zone marking restricted to
        // its reference points.
        if (ptsReference) {
          marquerReferences(voile->PlanDeLattes(), 1);
          marquerReferences(voile->PlanHabillage(), 7);
          t_optionsMarquageZone o = OptionsDuPlan(*this, 3);
          o.plotOnlyPtsReferences = true;
          o.plotPatchesThreadScript = 1;
          marquerZone(voile->PlanFibres(), o);
        }
        if (details) {
          marquerZone(voile->PlanHabillage(), OptionsDuPlan(*this, 7));
          // These two operations take the root directly rather than through marquerZone, so they
          // need their own test for a missing plan.
          if (t_arbre_zones* finition = RacinePlanSource(voile->PlanHabillage())) {
            signaler("trace_contour", 7, nullptr);
            zone_panneaux::Ajouter_trace_contour_voile(*finition, L);
            // Nested under the details choice: with details off, forcing the flat luff marks to 1
            // still adds nothing.
            if (flatLuffMarks) {
              signaler("Guindant", 7, nullptr);
              zone_panneaux::Ajouter_marques_Guindant_Before_Broadseaming(*finition, L);
            }
          }
        }
        // No marking option governs the sleeve. Its marks are added under the same condition that
        // makes liste_panneaux_developpes append the sleeve's panel.
        if (voile->fourreau() && voile->fourreau()->GeneratePanneauxFourreau()) {
          signaler("fourreau", -1, nullptr);
          voile->fourreau()->carenage().Ajouter_points_marquage(L, f_calculs_2D, f_IncludeDetailMark);
        }
        if (contourPatchs) {
          marquerZone(voile->PlanDePatches(), OptionsDuPlan(*this, 2));
          // The plan marks its own tree here, passing 8 as the source type although its f_type is
          // 0.
          marquerZone(this, OptionsDuPlan(*this, 8));
        }
        if (contourPatchsExtremites) {
          t_optionsMarquageZone o = OptionsDuPlan(*this, 2);
          o.plotOnlyExtremitiesOfZoneSeams = true;
          marquerZone(voile->PlanDePatches(), o);
          // The same record is reused for this plan's own tree, so the restriction to zone seam
          // ends carries over and only the source type changes.
          o.typePlanSource = 8;
          marquerZone(this, o);
        }
        if (additionalPanels) {
          if (t_arbre_zones* patchs = RacinePlanSource(voile->PlanDePatches())) {
            signaler("additionalPanels", 2, nullptr);
            zone_panneaux::Ajouter_points_marquage_additionalPanels(*patchs, L, f_calculs_2D, 2, f_type,
                                                                    f_flippedPanels,
                                                                    /*p_exportSettingsPoseMarquage=*/true);
          }
        }
        // Zero or a negative value turns the assembly marks off; a positive value is handed on to
        // the marking call.
        if (f_SeamAssemblingMarks > 0 && f_arbre_zones) {
          signaler("crans", 0, nullptr);
          zone_panneaux::Ajouter_points_marquage_crans_montage_coutures(*f_arbre_zones, L, f_SeamAssemblingMarks);
        }
        break;
      }
      case 2: {
        if (lattes) {
          t_optionsMarquageZone o = OptionsDuPlan(*this, 1);
          o.exportSettingsPoseMarquage = f_poseTraceSurPatch;
          marquerZone(voile->PlanDeLattes(), o);
        }
        if (details) {
          t_optionsMarquageZone o = OptionsDuPlan(*this, 7);
          o.exportSettingsPoseMarquage = f_poseTraceSurPatch;
          marquerZone(voile->PlanHabillage(), o);
        }
        // The patch plan marks itself whatever the batten and details choices are. The two patch
        // choices do not gate this call; they travel inside the options.
        t_optionsMarquageZone o = OptionsDuPlan(*this, 2);
        o.excludeCouturesFilles = true;
        o.marquagePatchDetails = patchDetails;
        o.marquageAssemblagePatchDoigtsOuBlock = assemblagePatch;
        marquerZone(this, o);
        break;
      }
      // None of the resolved choices is read for the fibre plan, so neither its marking options
      // nor the forcing arguments alter this step.
      case 3: marquerZone(this, OptionsPlanFibresSurLuiMeme(*this)); break;
      default: break;
    }
  }

  // Outside the test on p_ajoutElemInternes, and so run for every plan type: meshes that received
  // no marks still need the overlap, cross and yarn smoothing settings.
  for (int32_t i = 0; i < L.Count(); ++i) {
    t_3dAdevelopper& m = *L.get_valeur(i);
    m.SetposeRecouvrement(f_poseTraceRecouvrement);
    m.SetposeRecouvrementZone(f_poseTraceRecouvrementZone);
    m.SetMarkToCross(f_MarkToCross);
    m.SetUseDifferentMarks(f_UseDifferentMarks);
    m.SetCrossSize(f_crossSize);
    m.SetlissageYarns(f_lissageYarns);
    m.SetlissageYarnsHautePrecision(f_lissageYarnsHautePrecision);
    m.SetcoeffLissage1(f_coeffLissageYarns1);
    m.SetcoeffLissage2(f_coeffLissageYarns2);
    m.SetminimumYarnLength(f_minimumYarnLength);
    m.SetmaxNodeSpacingOnPasses(f_maxNodeSpacingOnPasses);
    m.SetAllowFiberPathToStopInTheMiddleOfAPanel(f_AllowFiberPathToStopInTheMiddleOfAPanel);
  }
}
