/*
 * Free functions through which callers change a zone's settings, so that storing a value and
 * discarding what was computed from it happen in one call. The number setters and the expression
 * setters are separate doors: a hemming, a slide distance or a UV margin can be given as a number
 * through one and as a text through the other. The setters return nothing, so a caller gets no
 * report of what was rebuilt. Two groups skip the invalidation, the edge drawing sizes and the UV
 * copy, and a caller who needs a rebuild after them has to ask for it elsewhere.
 */
#pragma once
// A zone's settings (t_reglagesZone, sail/zones/ke_zones_donnees.h) written with what they
// invalidate: the seam settings always rebuild the seams of the tree below; the meshing,
// numbering and UV settings, and the expression texts, rebuild everything below when they
// change. The edge drawing sizes are plain values.

#include <cstdint>
#include <string>

// The zone is passed only by reference, so this declaration is enough here. The meshing method is
// passed by value and its type is not declared in this header, so a declaration of it must come
// before the include.
class t_arbre_zones;

namespace zone_reglages {

// The seams are invalidated even when the value is the one already held, so setting four cords
// costs four invalidations. Compare before calling when refreshing many zones with mostly
// unchanged values.
void SetLeechCordEA(t_arbre_zones& p_zone, float p_valeur);
void SetHeadCordEA(t_arbre_zones& p_zone, float p_valeur);
void SetLuffCordEA(t_arbre_zones& p_zone, float p_valeur);
void SetFootCordEA(t_arbre_zones& p_zone, float p_valeur);
// Split positions are passed as text, unlike the cord values above, and nothing is returned to
// tell whether the text could be read.
void SetLeechCordSplitAt(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetHeadCordSplitAt(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetLuffCordSplitAt(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetFootCordSplitAt(t_arbre_zones& p_zone, const std::string& p_valeur);
// The same hemming also has a text, set by SetVariableLeechHemming. The two calls differ in reach:
// this one concerns the seams, on every call, while the text concerns the whole tree below and
// only when it differs.
void SetLeechHemming(t_arbre_zones& p_zone, float p_valeur);
void SetHeadHemming(t_arbre_zones& p_zone, float p_valeur);
void SetLuffHemming(t_arbre_zones& p_zone, float p_valeur);
void SetFootHemming(t_arbre_zones& p_zone, float p_valeur);
void SetMarkLeechHemming(t_arbre_zones& p_zone, bool p_valeur);
void SetMarkHeadHemming(t_arbre_zones& p_zone, bool p_valeur);
void SetMarkLuffHemming(t_arbre_zones& p_zone, bool p_valeur);
void SetMarkFootHemming(t_arbre_zones& p_zone, bool p_valeur);
// The length and its unit are set by two calls, so between them the zone holds the new number with
// the old unit. Make both calls before reading any seam.
void SetHemmingsMinimumPanelEdgeLength(t_arbre_zones& p_zone, float p_valeur);
void SetHemmingsMinimumPanelEdgeLengthUnit(t_arbre_zones& p_zone, int32_t p_valeur);
// These four run luff, leech, head, foot, while the other edge groups run leech, head, luff, foot.
// The signatures are identical, so a swapped edge still compiles.
void SetHemmingsSeamAngleThresholdLuff(t_arbre_zones& p_zone, float p_valeur);
void SetHemmingsSeamAngleThresholdLeech(t_arbre_zones& p_zone, float p_valeur);
void SetHemmingsSeamAngleThresholdHead(t_arbre_zones& p_zone, float p_valeur);
void SetHemmingsSeamAngleThresholdFoot(t_arbre_zones& p_zone, float p_valeur);
void SetSlideMinDistanceFromReef(t_arbre_zones& p_zone, float p_valeur);
void SetSlideMinDistanceFromFullBatten(t_arbre_zones& p_zone, float p_valeur);
void SetRemoveBroadseams(t_arbre_zones& p_zone, bool p_valeur);
void SetRemoveNegativeBroadseams(t_arbre_zones& p_zone, bool p_valeur);
void SetSmoothBroadseamsStart(t_arbre_zones& p_zone, bool p_valeur);
void SetSmoothBroadseamsEnd(t_arbre_zones& p_zone, bool p_valeur);
void SetStraightEdgeOnLeftPanelOfZoneSeams(t_arbre_zones& p_zone, bool p_valeur);
void SetStraightEdgeOnRightPanelOfZoneSeams(t_arbre_zones& p_zone, bool p_valeur);
void SetStraightEdgeOnTopSeam(t_arbre_zones& p_zone, bool p_valeur);
void SetStraightEdgeOnBottomSeam(t_arbre_zones& p_zone, bool p_valeur);
// From here a repeated value costs nothing, but a new one discards everything below the zone and
// not only its seams.
void SetMethodeMailleur(t_arbre_zones& p_zone, t_methode_maillage p_valeur);
void Setfacteur_precision_maillage(t_arbre_zones& p_zone, float p_valeur);
void SetSeamToSeamCornerAngleThresholdRad(t_arbre_zones& p_zone, float p_valeur);
void SetuseOutlineWithNegatives(t_arbre_zones& p_zone, bool p_valeur);
void SetuseOutlineWithMastSleeve(t_arbre_zones& p_zone, bool p_valeur);
void SetInvertNumberPos(t_arbre_zones& p_zone, bool p_valeur);
void SetNumberPosOnSeamLineSide(t_arbre_zones& p_zone, bool p_valeur);
// The one UV value of the nine that has no expression text, which is why the UV expressions number
// eight.
void SetUVParamsFurlingMode(t_arbre_zones& p_zone, int32_t p_valeur);
void SetUVParamsDiametreTubeEnroulement(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsDeltaDiametrePremierTour(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsDeltaDiametreMoyen(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsCoeffMargeFixeLeech(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsCoeffMargeFixeExtraTopLeech(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsCoeffMargeLeech(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsCoeffMargeFixeFoot(t_arbre_zones& p_zone, float p_valeur);
void SetUVParamsCoeffMargeFoot(t_arbre_zones& p_zone, float p_valeur);
// Plain values, no invalidation.
void SetLeechEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur);
void SetHeadEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur);
void SetLuffEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur);
void SetFootEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur);
// The nine UV values and their eight expressions, without invalidation.
void CopyUVParamsFrom(t_arbre_zones& p_zone, const t_arbre_zones& p_source);
bool isCurveUsingUVParamsFound(const t_arbre_zones& p_zone);

// The eighteen expression properties: a different text is stored and invalidates the
// whole tree below.
const std::string& VariableLeechHemming(const t_arbre_zones& p_zone);
// Returned by reference: copy the text first if the old one is still needed after a set.
const std::string& VariableHeadHemming(const t_arbre_zones& p_zone);
const std::string& VariableLuffHemming(const t_arbre_zones& p_zone);
const std::string& VariableFootHemming(const t_arbre_zones& p_zone);
// The outline expressions have no number setter beside them here, unlike the hemming ones.
const std::string& VariableLeechOutline(const t_arbre_zones& p_zone);
const std::string& VariableHeadOutline(const t_arbre_zones& p_zone);
const std::string& VariableLuffOutline(const t_arbre_zones& p_zone);
const std::string& VariableFootOutline(const t_arbre_zones& p_zone);
void SetVariableLeechHemming(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableHeadHemming(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableLuffHemming(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableFootHemming(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableLeechOutline(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableHeadOutline(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableLuffOutline(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableFootOutline(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsDiametreTubeEnroulement(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsDeltaDiametrePremierTour(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsDeltaDiametreMoyen(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsCoeffMargeFixeLeech(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsCoeffMargeFixeExtraTopLeech(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsCoeffMargeLeech(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsCoeffMargeFixeFoot(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableUVParamsCoeffMargeFoot(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableSlideMinDistanceFromReef(t_arbre_zones& p_zone, const std::string& p_valeur);
void SetVariableSlideMinDistanceFromFullBatten(t_arbre_zones& p_zone, const std::string& p_valeur);

}  // namespace zone_reglages
