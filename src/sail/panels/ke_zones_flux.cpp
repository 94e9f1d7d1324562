// The zone record of the design stream: a zone's settings, its content or, for a split
// zone, its content, zone seam and both branches, then its layers. Reading rebuilds the
// tree as it goes: the zone seam cuts the zone and the branch records go into the new
// branches. The same pair copies zones in memory.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "config/hote_logiciel.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/zone_flux.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_stamps.h"
#include "sail/zones/liens_points_courbes.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_stream_io.h"
#include "sail/zones/zone_reglages.h"

namespace {

// Settings items 1 to 34 of the zone record, in stream order. The writer refuses stamps
// old enough to close the gates of the always-written items, so one walk with every gate
// serves both directions.
template <class IO>
void FluxReglagesZoneDebut(IO& io, t_arbre_zones& z) {
  // On reading, each gate asks whether the record's stamp is recent enough to hold the item. The
  // order of these calls is the layout of the record, so moving one shifts all the items after it.
  if (io.present("02052004")) io.S(z.f_alias_utilisateur);
  if (io.present("170799")) {
    // Not used any more: zeros on writing, skipped on reading.
    float inutile = 0;
    t_vect2 inutile2{};
    io.R(inutile);
    io.P(inutile2);
  }
  if (io.present("30112005")) {
    io.R(z.f_reglages.f_LeechHemming);
    io.R(z.f_reglages.f_HeadHemming);
    io.R(z.f_reglages.f_LuffHemming);
    io.R(z.f_reglages.f_FootHemming);
  }
  if (io.present("26042011")) {
    io.B(z.f_reglages.f_MarkLeechHemming);
    io.B(z.f_reglages.f_MarkHeadHemming);
    io.B(z.f_reglages.f_MarkLuffHemming);
    io.B(z.f_reglages.f_MarkFootHemming);
  }
  for (std::string* v : {&z.f_reglages.f_VariableLeechHemming, &z.f_reglages.f_VariableHeadHemming,
                         &z.f_reglages.f_VariableLuffHemming, &z.f_reglages.f_VariableFootHemming}) {
    if (io.present("07042014")) io.T(*v);
    else io.absent(*v, "");
  }
  if (io.present("22032010")) {
    io.R(z.f_reglages.f_HemmingsMinimumPanelEdgeLength);
    io.I(z.f_reglages.f_HemmingsMinimumPanelEdgeLengthUnit);
  }
  if (io.present("15022015")) {
    // On reading, the other three edges first take the luff value. A luff threshold of 0.5 becomes
    // 0.5 on all four, and the next gate then overwrites three of them if the record has values of
    // their own. The copies must therefore stay ahead of that gate.
    io.R(z.f_reglages.f_HemmingsSeamAngleThresholdLuff);
    io.absent(z.f_reglages.f_HemmingsSeamAngleThresholdLeech, z.f_reglages.f_HemmingsSeamAngleThresholdLuff);
    io.absent(z.f_reglages.f_HemmingsSeamAngleThresholdHead, z.f_reglages.f_HemmingsSeamAngleThresholdLuff);
    io.absent(z.f_reglages.f_HemmingsSeamAngleThresholdFoot, z.f_reglages.f_HemmingsSeamAngleThresholdLuff);
  }
  if (io.present("22122021")) {
    io.R(z.f_reglages.f_HemmingsSeamAngleThresholdLeech);
    io.R(z.f_reglages.f_HemmingsSeamAngleThresholdHead);
    io.R(z.f_reglages.f_HemmingsSeamAngleThresholdFoot);
  }
  if (io.present("23052016")) {
    io.R(z.f_reglages.f_LeechCordEA);
    io.R(z.f_reglages.f_HeadCordEA);
    io.R(z.f_reglages.f_LuffCordEA);
    io.R(z.f_reglages.f_FootCordEA);
  }
  if (io.present("02082020")) {
    io.S(z.f_reglages.f_LeechCordSplitAt);
    io.S(z.f_reglages.f_HeadCordSplitAt);
    io.S(z.f_reglages.f_LuffCordSplitAt);
    io.S(z.f_reglages.f_FootCordSplitAt);
  }
  if (io.present("26072007")) {
    io.R(z.f_reglages.f_LeechEdgeDrawingSize);
    io.R(z.f_reglages.f_HeadEdgeDrawingSize);
    io.R(z.f_reglages.f_LuffEdgeDrawingSize);
    io.R(z.f_reglages.f_FootEdgeDrawingSize);
  }
  for (std::string* v : {&z.f_reglages.f_VariableLeechOutline, &z.f_reglages.f_VariableHeadOutline,
                         &z.f_reglages.f_VariableLuffOutline, &z.f_reglages.f_VariableFootOutline}) {
    if (io.present("07042014")) io.T(*v);
    else io.absent(*v, "");
  }
  // The absent call names the value an item gets when the record does not hold it, so a zone read
  // from an older record ends with a known setting.
  if (io.present("15092022"))
    io.I(z.f_reglages.f_UVParamsFurlingMode);
  else
    io.absent(z.f_reglages.f_UVParamsFurlingMode, 0);
  if (io.present("24102014")) {
    io.R(z.f_reglages.f_UVParamsDiametreTubeEnroulement);
    io.R(z.f_reglages.f_UVParamsDeltaDiametrePremierTour);
    io.R(z.f_reglages.f_UVParamsDeltaDiametreMoyen);
    io.R(z.f_reglages.f_UVParamsCoeffMargeLeech);
  } else {
    io.absent(z.f_reglages.f_UVParamsDiametreTubeEnroulement, 0.05f);
    io.absent(z.f_reglages.f_UVParamsDeltaDiametrePremierTour, 0.012f);
    io.absent(z.f_reglages.f_UVParamsDeltaDiametreMoyen, 0.01f);
    io.absent(z.f_reglages.f_UVParamsCoeffMargeLeech, 0.0f);
  }
  if (io.present("12112014"))
    io.R(z.f_reglages.f_UVParamsCoeffMargeFixeLeech);
  else
    io.absent(z.f_reglages.f_UVParamsCoeffMargeFixeLeech, 0.1f);
  if (io.present("10042023"))
    io.R(z.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech);
  else
    io.absent(z.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech, 0.0f);
  if (io.present("16022015")) {
    io.R(z.f_reglages.f_UVParamsCoeffMargeFixeFoot);
    io.R(z.f_reglages.f_UVParamsCoeffMargeFoot);
  } else {
    // Without foot margins in the record, the foot takes the leech margins, which must already
    // have been read or defaulted above: a fixed leech margin of 0.1 gives 0.1 for the foot as
    // well.
    io.absent(z.f_reglages.f_UVParamsCoeffMargeFixeFoot, z.f_reglages.f_UVParamsCoeffMargeFixeLeech);
    io.absent(z.f_reglages.f_UVParamsCoeffMargeFoot, z.f_reglages.f_UVParamsCoeffMargeLeech);
  }
  for (std::string* v :
       {&z.f_reglages.f_VariableUVParamsDiametreTubeEnroulement,
        &z.f_reglages.f_VariableUVParamsDeltaDiametrePremierTour, &z.f_reglages.f_VariableUVParamsDeltaDiametreMoyen,
        &z.f_reglages.f_VariableUVParamsCoeffMargeLeech}) {
    if (io.present("27102014")) io.T(*v);
    else io.absent(*v, "");
  }
  if (io.present("12112014"))
    io.T(z.f_reglages.f_VariableUVParamsCoeffMargeFixeLeech);
  else
    io.absent(z.f_reglages.f_VariableUVParamsCoeffMargeFixeLeech, "");
  if (io.present("10042023"))
    io.T(z.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech);
  else
    io.absent(z.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech, "");
  if (io.present("16022015")) {
    io.T(z.f_reglages.f_VariableUVParamsCoeffMargeFixeFoot);
    io.T(z.f_reglages.f_VariableUVParamsCoeffMargeFoot);
  } else {
    // The same dependence holds for the variable names: those of the leech have to be settled
    // before these two lines.
    io.absent(z.f_reglages.f_VariableUVParamsCoeffMargeFixeFoot, z.f_reglages.f_VariableUVParamsCoeffMargeFixeLeech);
    io.absent(z.f_reglages.f_VariableUVParamsCoeffMargeFoot, z.f_reglages.f_VariableUVParamsCoeffMargeLeech);
  }
  if (io.present("12112019")) {
    io.R(z.f_reglages.f_SlideMinDistanceFromReef);
    io.T(z.f_reglages.f_VariableSlideMinDistanceFromReef);
    io.R(z.f_reglages.f_SlideMinDistanceFromFullBatten);
    io.T(z.f_reglages.f_VariableSlideMinDistanceFromFullBatten);
  } else {
    io.absent(z.f_reglages.f_SlideMinDistanceFromReef, -1.0f);
    io.absent(z.f_reglages.f_VariableSlideMinDistanceFromReef, "");
    io.absent(z.f_reglages.f_SlideMinDistanceFromFullBatten, -1.0f);
    io.absent(z.f_reglages.f_VariableSlideMinDistanceFromFullBatten, "");
  }
  if (io.present("28012014")) io.B(z.f_IsZoneSymmetric);
  if (io.present("12082021"))
    io.I(z.f_reglages.f_SurfaceReferenceType);
  else
    io.absent(z.f_reglages.f_SurfaceReferenceType, 0);
  // These two items have no gate, so each record holds them. The contour must already exist, as
  // the first value is stored inside it.
  io.R(z.contour_Non_Flat_zone()->f_recou_zone);
  io.R(z.f_orientation);
  if (io.present("01052005")) io.B(z.f_reglages.f_RemoveBroadseams);
  if (io.present("20102014")) io.B(z.f_reglages.f_RemoveNegativeBroadseams);
  if (io.present("07082018")) io.B(z.f_reglages.f_SmoothBroadseamsStart);
  // The start setting, read just before, stands in for the end when the record has none, so both
  // ends then behave alike.
  if (io.present("19082019"))
    io.B(z.f_reglages.f_SmoothBroadseamsEnd);
  else
    io.absent(z.f_reglages.f_SmoothBroadseamsEnd, z.f_reglages.f_SmoothBroadseamsStart);
  if (io.present("29042008")) io.B(z.f_ZoneRefendue);
  if (io.present("28062015")) {
    io.B(z.f_ZoneRefendueChecked);
    io.B(z.f_ModeZoneRefendueEnabled);
    io.B(z.f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams);
  } else {
    // Relies on f_ZoneRefendue having been read just above: an older record with that flag set
    // also comes back as checked.
    io.absent(z.f_ZoneRefendueChecked, z.f_ZoneRefendue);
    io.absent(z.f_ModeZoneRefendueEnabled, true);
    io.absent(z.f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams, false);
  }
  // Gates follow the place of an item in the record, not the age of its stamp: this stamp is older
  // than the one tested before it. Sorting the blocks by age would break the layout.
  if (io.present("25112014"))
    io.B(z.f_reglages.f_StraightEdgeOnLeftPanelOfZoneSeams);
  else
    io.absent(z.f_reglages.f_StraightEdgeOnLeftPanelOfZoneSeams, false);
  if (io.present("13092016")) {
    io.B(z.f_reglages.f_StraightEdgeOnTopSeam);
    io.B(z.f_reglages.f_StraightEdgeOnBottomSeam);
  } else {
    io.absent(z.f_reglages.f_StraightEdgeOnTopSeam, false);
    io.absent(z.f_reglages.f_StraightEdgeOnBottomSeam, false);
  }
}

// Items 37 to 41.
template <class IO>
void FluxReglagesZoneFin(IO& io, t_arbre_zones& z) {
  // This half starts after the two outline options, which the reader and the writer handle
  // themselves, because the reader has to react when one of them changes.
  if (io.present("08062009")) io.B(z.f_reglages.f_InvertNumberPos);
  if (io.present("19052020"))
    io.B(z.f_reglages.f_NumberPosOnSeamLineSide);
  else
    io.absent(z.f_reglages.f_NumberPosOnSeamLineSide, true);
  if (io.present("31052006")) {
    io.B(z.f_reglages.f_adjustSeamEnd);
    io.B(z.f_reglages.f_adjustSeamStart);
    io.R(z.f_reglages.f_SeamAdjustementThreshold);
  }
  if (io.present("05062007")) {
    // The check that follows is compiled for the reader alone. Its negated form also rejects NaN,
    // and the absolute value bounds negative factors as well as positive ones.
    io.R(z.f_reglages.f_facteur_precision_maillage);
    // It sizes every panel mesh of the zone: a damaged factor stops the reading here.
    if constexpr (IO::kLecture)
      if (!(std::fabs(z.f_reglages.f_facteur_precision_maillage) <= kFacteurPrecisionMaillageMax))
        throw EReadError(SReadError);
  } else {
    io.absent(z.f_reglages.f_facteur_precision_maillage, 1.0f);
  }
  if (io.present("30012018"))
    io.R(z.f_reglages.f_SeamToSeamCornerAngleThresholdRad);
  else
    io.absent(z.f_reglages.f_SeamToSeamCornerAngleThresholdRad, 0.0f);
}

// An empty or absent list is written as absent and read back nil.
void EcrireAdditionalPanelsZoneFlux(const t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType) {
  const t_additionalPanelList* liste = p_zone.AdditionalPanelList();
  // A null list and one with no panels both write a single false flag, so the reader cannot tell
  // them apart.
  const bool present = liste && liste->Count() > 0;
  WriteBooleanToStream(p_stream, present);
  if (present) liste->EcrireAPLToStream(p_stream, p_version, p_reelType);
}

void LireAdditionalPanelsZoneFlux(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) {
  // The false flag also drops a list the zone held before, so reading into an existing zone ends
  // in the state of the record.
  if (!ReadBooleanFromStream(p_stream)) {
    zone_panneaux::SetAdditionalPanelList(p_zone, nullptr);
    return;
  }
  // Filled before it is handed over: if reading throws midway, the zone still has its former list.
  auto liste = std::make_unique<t_additionalPanelList>();
  liste->LireAPLFromStream(p_stream, p_version, p_reelType);
  zone_panneaux::SetAdditionalPanelList(p_zone, std::move(liste));
}

std::string MessageCoutureFilleZone(const t_arbre_zones& p_zone) {
  // One literal ahead of the names: a chain of std::string additions of literals draws a
  // false out-of-bounds warning from g++ 12 in some unity batches.
  return "The constraints used in your layout are may be incompatible with the size of the sail.\r\n"
         "Please check the seams or zone-seams constraints (edit pos).\r\n"
         "(See zone seam in zone \"" +
         p_zone.f_alias_utilisateur + "\" [" + p_zone.f_identificateurZone + "])";
}

}  // namespace

// Takes items in the order in which EcrireZoneToStream writes them. It calls itself for branches
// and layers, each call starting in the stream where the last one stopped, so an item skipped or
// read twice spoils the rest. p_arbreParentPourAjoutLayers redirects the layers of this call
// alone, as the deeper calls pass null.
void zone_flux::LireZoneFromStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType, t_arbre_zones* p_arbreParentPourAjoutLayers,
                                   bool p_LireLayers, bool p_optimisation_NoYarnScriptCalculation,
                                   bool p_useSeamCornerIdsFromFile, bool p_AddElementsToExistingZone) {
  // Comes before any field changes, so that results computed from the former settings are marked
  // stale first.
  p_zone.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
  ScriptStreamReader lecteur{p_stream, p_version, p_reelType};
  FluxReglagesZoneDebut(lecteur, p_zone);

  bool optionContourChangee = false;
  // The value is taken from the stream in any case but goes to the setter only when it differs, so
  // an unchanged option does not cause the outline reset below.
  if (VersionPosterieureA("13082008", p_version)) {
    const bool valeur = ReadBooleanFromStream(p_stream);
    if (valeur != p_zone.f_reglages.f_useOutlineWithNegatives) {
      zone_reglages::SetuseOutlineWithNegatives(p_zone, valeur);
      optionContourChangee = true;
    }
  }
  if (VersionPosterieureA("26112020", p_version)) {
    const bool valeur = ReadBooleanFromStream(p_stream);
    if (valeur != p_zone.f_reglages.f_useOutlineWithMastSleeve) {
      zone_reglages::SetuseOutlineWithMastSleeve(p_zone, valeur);
      optionContourChangee = true;
    }
  }
  // One reset covers a change of either option or of both. It happens before the content, the zone
  // seam and the branches are read.
  if (optionContourChangee) zone_reconstruction::ReinitialiserContourLayer(p_zone);

  FluxReglagesZoneFin(lecteur, p_zone);
  if (VersionPosterieureA("30052012", p_version)) {
    // The object is created if missing because records past this stamp hold the list without a
    // flag, even when it is empty, and its bytes have to be consumed.
    if (!p_zone.f_donneesFibres.f_listeDPITools)
      p_zone.f_donneesFibres.f_listeDPITools = std::make_unique<t_listeTools>();
    p_zone.f_donneesFibres.f_listeDPITools->LoadFromStream(p_stream, p_version, p_reelType);
  }
  if (VersionPosterieureA("13042017", p_version)) {
    // Still loaded, whatever its name says, since the stream has to reach the next item.
    if (!p_zone.f_ListeLienPointsCourbes_NOTUSEDANYMORE)
      p_zone.f_ListeLienPointsCourbes_NOTUSEDANYMORE = std::make_unique<t_ListeLienPointsCourbes>();
    p_zone.f_ListeLienPointsCourbes_NOTUSEDANYMORE->LoadFromStream(p_stream, p_version, p_reelType);
  }
  if (VersionPosterieureA("28102019", p_version)) LireAdditionalPanelsZoneFlux(p_zone, p_stream, p_version, p_reelType);
  // Dropped first, so that an older stamp or a false flag leaves no former list behind. The
  // condition below reads the flag only when the stamp says it is there.
  p_zone.f_FormulaIntermediateVarList.reset();
  if (VersionPosterieureA("19032025", p_version) && ReadBooleanFromStream(p_stream)) {
    auto liste = std::make_unique<t_FormulaIntermediateVarList>();
    liste->LoadFromStream(p_stream, p_version, p_reelType);
    p_zone.SetFormulaIntermediateVarList(std::move(liste));
  }

  const bool scindee = ReadBooleanFromStream(p_stream);
  if (scindee) {
    // In a split zone the content is present only past this stamp; an unsplit zone holds it at any
    // stamp, so the other branch reads it without a gate.
    if (VersionPosterieureA("09012003", p_version))
      zone_flux::LireContenuZoneFromStream(p_zone, p_stream, p_version, p_reelType,
                                           p_optimisation_NoYarnScriptCalculation, p_useSeamCornerIdsFromFile);
    // The number 1 selects the t_couture_Geo loader and any other value the general one, which is
    // also the choice for records too old to hold the number.
    const int32_t type = VersionPosterieureA("03022003", p_version) ? ReadIntegerFromStream(p_stream) : 0;
    int32_t erreur = 0;
    std::unique_ptr<t_couture> coutureFille;
    if (type == 1)
      coutureFille =
          t_couture_Geo::loadCouturefromStream(&p_zone, p_stream, p_version, p_reelType, false, erreur, false, 0,
                                               p_useSeamCornerIdsFromFile, true, "Zone seam/curve");
    else
      coutureFille = couture_ops::loadCouturefromStream(&p_zone, p_stream, p_version, p_reelType, false, erreur, false,
                                                        0, p_useSeamCornerIdsFromFile, true, "Zone seam/curve");
    // An error code is reported but does not end the reading, because the branch and layer records
    // still have to be consumed.
    if (erreur != 0) HoteLogiciel().Informer(MessageCoutureFilleZone(p_zone));
    // The zone holds the seam while its curves are adjusted; the cut then takes it out again.
    p_zone.f_couture_fille = std::move(coutureFille);
    zone_coutures::AjusterShapeCurvesAvecLienCourbes(p_zone, true, p_zone.contour(), true);
    // Read ahead of the cut because that call moves the pointer away, and the order in which
    // arguments are evaluated is not fixed.
    const float recou = p_zone.f_couture_fille->f_recouvrement;
    zone_reconstruction::Couper_Zone(p_zone, std::move(p_zone.f_couture_fille), recou, true);
    // The cut has to come first, as it makes the branches that the next two records go into, a
    // before b as they were written. Branches keep their own layers: null and true are passed
    // whatever this call was given.
    for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
      zone_flux::LireZoneFromStream(*branche, p_stream, p_version, p_reelType, nullptr, true,
                                    p_optimisation_NoYarnScriptCalculation, p_useSeamCornerIdsFromFile,
                                    p_AddElementsToExistingZone);
  } else {
    zone_flux::LireContenuZoneFromStream(p_zone, p_stream, p_version, p_reelType,
                                         p_optimisation_NoYarnScriptCalculation, p_useSeamCornerIdsFromFile);
  }

  if (VersionPosterieureA("14042003", p_version)) {
    const int32_t n = ReadIntegerFromStream(p_stream);
    // A layer record holds at least its split flag and its layer count.
    CheckStreamCount(p_stream, n, 5);
    // Layers go to the given tree if there is one, otherwise to the zone being read.
    t_arbre_zones* porteur = p_arbreParentPourAjoutLayers ? p_arbreParentPourAjoutLayers : &p_zone;
    for (int32_t i = 0; i < n; ++i) {
      t_arbre_zones* layer = porteur->CreateNewLayer(true).layer;
      zone_flux::LireZoneFromStream(*layer, p_stream, p_version, p_reelType, nullptr, true,
                                    p_optimisation_NoYarnScriptCalculation, p_useSeamCornerIdsFromFile,
                                    p_AddElementsToExistingZone);
      // Unwanted layers are still created and read in full, because that moves the stream past
      // their records, and are then taken out. The search compares pointers from the end: if 3
      // layers were there and the new one was appended, it is found at index 3 on the first try.
      if (!p_LireLayers) {
        t_Liste_arbre_zones& layers = *porteur->Layers();
        for (int32_t j = layers.Count() - 1; j >= 0; --j)
          if (layers.get_element(j) == layer) {
            layers.supprimer(j);
            break;
          }
      }
    }
  }

  // Holds for the root of the plan, whose call finishes after those of its branches and layers.
  // The recursive passes below need the complete tree, so the inner calls skip them.
  if (p_zone.f_parent && p_zone.f_parent->arbre_zones() == &p_zone) {
    bool coutureFilleModifiee = false, redresseOk = false;
    if (t_arbre_zones::s_observateurFinLectureRacine)
      t_arbre_zones::s_observateurFinLectureRacine(&p_zone, "straightening");
    // Straightening runs first, then the seam limits, then the symmetry. If an observer is set, it
    // is told the name of each pass just before that pass starts.
    zone_coutures::RebuildZoneRefendueRecurse(p_zone, false, -1, coutureFilleModifiee, true, redresseOk);
    if (t_arbre_zones::s_observateurFinLectureRacine)
      t_arbre_zones::s_observateurFinLectureRacine(&p_zone, "seam limits");
    zone_coutures::AdjustSeamLimitsRecurse(p_zone, true, -1, 0.0001f, nullptr);
    if (t_arbre_zones::s_observateurFinLectureRacine)
      t_arbre_zones::s_observateurFinLectureRacine(&p_zone, "symmetric");
    zone_symetrie::RebuildZoneSymmetricRecurse(p_zone, false, nullptr);
  }
}

// Mirror of LireZoneFromStream: gates and items must match their counterparts there, or the rest
// of the stream is misread. p_allManual counts for the content of this zone alone, since branches
// and layers are given false.
void zone_flux::EcrireZoneToStream(t_arbre_zones& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType, bool p_allManual,
                                   const t_liste_vect3* p_listePtsReferenceSource,
                                   const TStringList* p_listePtsReferenceIDSource) {
  // Refused before the first byte goes out, so the stream is not left with half a record.
  if (!VersionPosterieureA(zones_stamps::kStampEcritureRefusee, p_version))
    throw std::logic_error("A zone record cannot be written at a stamp up to " +
                           std::string(zones_stamps::kStampEcritureRefusee));
  ScriptStreamWriter ecrivain{p_stream, p_version, p_reelType};
  FluxReglagesZoneDebut(ecrivain, p_zone);
  // The two options are written plainly; the comparison and the outline reset in the reader have
  // no counterpart here.
  if (VersionPosterieureA("13082008", p_version))
    WriteBooleanToStream(p_stream, p_zone.f_reglages.f_useOutlineWithNegatives);
  if (VersionPosterieureA("26112020", p_version))
    WriteBooleanToStream(p_stream, p_zone.f_reglages.f_useOutlineWithMastSleeve);
  FluxReglagesZoneFin(ecrivain, p_zone);
  if (VersionPosterieureA("30052012", p_version)) {
    // With no tools, an empty temporary list writes the record, because the reader loads one at
    // this point without asking for a flag.
    if (p_zone.f_donneesFibres.f_listeDPITools)
      p_zone.f_donneesFibres.f_listeDPITools->EcrireSurStream(p_stream, p_version, p_reelType);
    else t_listeTools().EcrireSurStream(p_stream, p_version, p_reelType);
  }
  if (VersionPosterieureA("13042017", p_version)) {
    // An empty temporary takes the place of a missing list here too, for the same reason.
    if (p_zone.f_ListeLienPointsCourbes_NOTUSEDANYMORE)
      p_zone.f_ListeLienPointsCourbes_NOTUSEDANYMORE->EcrireSurStream(p_stream, p_version, p_reelType);
    else t_ListeLienPointsCourbes().EcrireSurStream(p_stream, p_version, p_reelType);
  }
  if (VersionPosterieureA("28102019", p_version))
    EcrireAdditionalPanelsZoneFlux(p_zone, p_stream, p_version, p_reelType);
  if (VersionPosterieureA("19032025", p_version)) {
    // An empty list counts as absent, so it comes back as null and not as a list with no entries.
    const bool present = p_zone.f_FormulaIntermediateVarList && p_zone.f_FormulaIntermediateVarList->Count() > 0;
    WriteBooleanToStream(p_stream, present);
    if (present) p_zone.f_FormulaIntermediateVarList->EcrireSurStream(p_stream, p_version, p_reelType);
  }

  const bool scindee = p_zone.f_couture_fille != nullptr;
  WriteBooleanToStream(p_stream, scindee);
  // The content is written for split and unsplit zones alike, and for a split one it must come
  // before the seam, since the reader loads it before it cuts.
  zone_flux::EcrireContenuZoneToStream(p_zone, p_stream, p_version, p_reelType, p_allManual, p_listePtsReferenceSource,
                                       p_listePtsReferenceIDSource);
  if (scindee) {
    // The number comes from the actual type of the seam and tells the reader which loader to call.
    WriteIntegerToStream(p_stream, dynamic_cast<t_couture_Geo*>(p_zone.f_couture_fille.get()) ? 1 : 0);
    couture_ops::ecrire_sur_stream(*p_zone.f_couture_fille, p_stream, p_version, p_reelType, p_listePtsReferenceSource,
                                   p_listePtsReferenceIDSource);
    // Branch a goes before b, the order in which the reader fills them after the cut. Each branch
    // writes a full record, with its own split flag and layers.
    for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
      if (branche)
        zone_flux::EcrireZoneToStream(*branche, p_stream, p_version, p_reelType, false, p_listePtsReferenceSource,
                                      p_listePtsReferenceIDSource);
  }
  // The count goes first so that the reader knows how many records follow; a count of 0 ends the
  // record here. Each layer is written as a complete zone, which may itself be split or have
  // layers.
  WriteIntegerToStream(p_stream, p_zone.f_layers->Count());
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    zone_flux::EcrireZoneToStream(*p_zone.f_layers->get_element(i), p_stream, p_version, p_reelType, false,
                                  p_listePtsReferenceSource, p_listePtsReferenceIDSource);
}
