// The zone tree's side of the sail's variable table: what each zone publishes (its own
// expressions, those of its cutting-script blocks, and everything it holds), how the
// evaluated values come back, and the renaming of a variable in every text.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_variables.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/parametric_service.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/script_slides.h"
#include "sail/zones/zone_reglages.h"

namespace {

// One bound expression of a zone: its text, its value and how the table shows it.
struct t_expressionZone {
  // The text, the value and the label are bound by pointers to members, so one static row serves
  // all zones: a caller applies it to a zone's f_reglages with the ->* family of operators and
  // reads or writes that zone's own field.
  std::string t_reglagesZone::*texte;
  float t_reglagesZone::*valeur;
  // Appended to the zone's base label when the expression is published; evaluation and renaming
  // don't use it.
  const char* label;
  // Type and unit go to the table at publication only. The evaluated value is stored as it comes
  // back, with no conversion on this side.
  t_TypeMesure type;
  t_Unite unite;
};

// Row order matters: UpdateVariables treats rows 0 to 3, the hems, through kSettersHemsZone at the
// same index, and writes rows 4 to 7, the outlines, straight into their fields. A row inserted or
// moved here must keep that split and the setter order in step.
constexpr t_expressionZone kExpressionsBordsZone[] = {
    {&t_reglagesZone::f_VariableLeechHemming, &t_reglagesZone::f_LeechHemming, "LeechHemming", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableHeadHemming, &t_reglagesZone::f_HeadHemming, "HeadHemming", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableLuffHemming, &t_reglagesZone::f_LuffHemming, "LuffHemming", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableFootHemming, &t_reglagesZone::f_FootHemming, "FootHemming", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableLeechOutline, &t_reglagesZone::f_LeechEdgeDrawingSize, "LeechOutline", TM_LONGUEUR,
     TU_MM},
    {&t_reglagesZone::f_VariableHeadOutline, &t_reglagesZone::f_HeadEdgeDrawingSize, "HeadOutline", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableLuffOutline, &t_reglagesZone::f_LuffEdgeDrawingSize, "LuffOutline", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableFootOutline, &t_reglagesZone::f_FootEdgeDrawingSize, "FootOutline", TM_LONGUEUR, TU_MM},
};

// In the order of their labels and of their update.
constexpr t_expressionZone kExpressionsUVZone[] = {
    {&t_reglagesZone::f_VariableUVParamsDiametreTubeEnroulement, &t_reglagesZone::f_UVParamsDiametreTubeEnroulement,
     "UVFurlingTubeDiameter", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableUVParamsDeltaDiametrePremierTour, &t_reglagesZone::f_UVParamsDeltaDiametrePremierTour,
     "UVFirstDiameterIncrement", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableUVParamsDeltaDiametreMoyen, &t_reglagesZone::f_UVParamsDeltaDiametreMoyen,
     "UVAverageDiameterIncrement", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableUVParamsCoeffMargeFixeLeech, &t_reglagesZone::f_UVParamsCoeffMargeFixeLeech,
     "UVLeechFixedMarginCoeff", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableUVParamsCoeffMargeFixeExtraTopLeech,
     &t_reglagesZone::f_UVParamsCoeffMargeFixeExtraTopLeech, "UVLeechFixedExtraTopMarginCoeff", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableUVParamsCoeffMargeLeech, &t_reglagesZone::f_UVParamsCoeffMargeLeech,
     "UVLeechMarginCoeff", TM_SANSUNITE, TU_PERCENT},
    {&t_reglagesZone::f_VariableUVParamsCoeffMargeFixeFoot, &t_reglagesZone::f_UVParamsCoeffMargeFixeFoot,
     "UVFootFixedMarginCoeff", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableUVParamsCoeffMargeFoot, &t_reglagesZone::f_UVParamsCoeffMargeFoot, "UVFootMarginCoeff",
     TM_SANSUNITE, TU_PERCENT},
};

// Published and evaluated for each zone, whereas the UV table above is read for the root only. Its
// two rows make it a different array type from the two tables of eight, which is why
// RenameVariable loops over it separately.
constexpr t_expressionZone kExpressionsGlissieresZone[] = {
    {&t_reglagesZone::f_VariableSlideMinDistanceFromReef, &t_reglagesZone::f_SlideMinDistanceFromReef,
     "SlideMinDistanceFromReef", TM_LONGUEUR, TU_MM},
    {&t_reglagesZone::f_VariableSlideMinDistanceFromFullBatten, &t_reglagesZone::f_SlideMinDistanceFromFullBatten,
     "SlideMinDistanceFromFullBatten", TM_LONGUEUR, TU_MM},
};

// The setters the evaluated values go through, in the orders of the tables above. Plain
// functions, not member-function pointers: g++ 12's bounds check misreads a call through an
// indexed pointer to a member of a polymorphic class (the function's address taken for an
// index into the table).
using t_setterZone = void (*)(t_arbre_zones&, float);
// Four setters for the first four rows of kExpressionsBordsZone: the value resolved from row i is
// passed to setter i, so swapping two entries would send a hem's value to another edge without any
// compile error.
constexpr t_setterZone kSettersHemsZone[] = {[](t_arbre_zones& z, float v) { zone_reglages::SetLeechHemming(z, v); },
                                             [](t_arbre_zones& z, float v) { zone_reglages::SetHeadHemming(z, v); },
                                             [](t_arbre_zones& z, float v) { zone_reglages::SetLuffHemming(z, v); },
                                             [](t_arbre_zones& z, float v) { zone_reglages::SetFootHemming(z, v); }};
// One setter per row of kExpressionsUVZone. UpdateVariables runs a fixed index from 0 to 7 over
// both arrays, so a new expression needs a row there, a setter here and a new loop bound.
constexpr t_setterZone kSettersUVZone[] = {
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsDiametreTubeEnroulement(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsDeltaDiametrePremierTour(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsDeltaDiametreMoyen(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsCoeffMargeFixeLeech(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsCoeffMargeFixeExtraTopLeech(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsCoeffMargeLeech(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsCoeffMargeFixeFoot(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetUVParamsCoeffMargeFoot(z, v); }};
// Matches the two rows of kExpressionsGlissieresZone by index, under the same fixed-bound rule as
// the UV setters.
constexpr t_setterZone kSettersGlissieresZone[] = {
    [](t_arbre_zones& z, float v) { zone_reglages::SetSlideMinDistanceFromReef(z, v); },
    [](t_arbre_zones& z, float v) { zone_reglages::SetSlideMinDistanceFromFullBatten(z, v); }};

// ---- Cutting-script blocks
enum class t_genreChampBloc { reel, entier, flip, posRecou };

// One expression of a cutting-script block. The genre tells which of the other members may be
// used: reel goes with a float field, entier with an int32_t field, while flip and posRecou have
// neither and are computed from flags of the block.
struct t_expressionBloc {
  std::string T_BlocScriptDecoupe::*texte;
  // Starts with the closing bracket because the caller's base stops right after the block number:
  // "CuttingScript[1" followed by "]_Qty" gives "CuttingScript[1]_Qty".
  const char* suffixe;
  t_genreChampBloc genre;
  // Null unless the genre is reel. Applying a null member pointer is undefined behaviour, so the
  // genre must be tested before this is used; the same holds for the next member with entier.
  float T_BlocScriptDecoupe::*reel;
  int32_t T_BlocScriptDecoupe::*entier;
  t_TypeMesure type;
  t_Unite unite;
  // Passed unchanged to the table as its large-unit argument; it is true for the rows given in
  // TU_M and false for the others. Zone expressions have no such member and pass false.
  bool largeUnite;
};

// Publication, evaluation and renaming all walk this table, so a new block expression is mostly a
// new row. A genre other than the four known ones would also need a case in both switches below.
constexpr t_expressionBloc kExpressionsBloc[] = {
    {&T_BlocScriptDecoupe::f_VariableRecouvrement, "]_SeamWidth", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_recouvrement, nullptr, TM_LONGUEUR, TU_MM, false},
    // Offset: kind and unit depend on the layout, see TypeDecalageBloc.
    {&T_BlocScriptDecoupe::f_VariableDecallageScript, "]_Offset", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_decallageScript, nullptr, TM_ANGLE, TU_DEGRE, false},
    {&T_BlocScriptDecoupe::f_VariableDecallageAngulaireEntreCoutures, "]_AngleBetweenSeams", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_decallageAngulaireEntreCoutures, nullptr, TM_ANGLE, TU_DEGRE, false},
    {&T_BlocScriptDecoupe::f_VariableLargeurPanneau, "]_PanelWidth", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_largeurPanneau, nullptr, TM_LONGUEUR, TU_M, true},
    {&T_BlocScriptDecoupe::f_VariableNPanneau, "]_PanelNumber", t_genreChampBloc::entier, nullptr,
     &T_BlocScriptDecoupe::f_nombrePanneauDansZone, TM_SANSUNITE, TU_NOUNIT, false},
    {&T_BlocScriptDecoupe::f_VariableDivisionEdge, "]_DivideEdgeBy", t_genreChampBloc::entier, nullptr,
     &T_BlocScriptDecoupe::f_nombreDivisionEdge, TM_SANSUNITE, TU_NOUNIT, false},
    {&T_BlocScriptDecoupe::f_VariableDistanceDivisionEdge, "]_EdgeDivisionDistance", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_distanceDivisionEdge, nullptr, TM_LONGUEUR, TU_M, true},
    {&T_BlocScriptDecoupe::f_VariableQtyDecoupe, "]_Qty", t_genreChampBloc::entier, nullptr,
     &T_BlocScriptDecoupe::f_QtyDecoupe, TM_SANSUNITE, TU_NOUNIT, false},
    {&T_BlocScriptDecoupe::f_VariableVerticalOffset, "]_VerticalOffset", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_CenterVerticalOffset, nullptr, TM_LONGUEUR, TU_MM, false},
    {&T_BlocScriptDecoupe::f_VariableHorizontalOffset, "]_HorizontalOffset", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_CenterHorizontalOffset, nullptr, TM_LONGUEUR, TU_MM, false},
    {&T_BlocScriptDecoupe::f_VariablePatchDoigtsRatio, "]_BaseVsHeadRatio", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_PatchDoigtsRatio, nullptr, TM_SANSUNITE, TU_PERCENT, false},
    {&T_BlocScriptDecoupe::f_VariablePatchDoigtsOuBlockThicknessOffset, "]_ThicknessOffset", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_PatchDoigtsOuBlockThicknessOffset, nullptr, TM_LONGUEUR, TU_MM, false},
    {&T_BlocScriptDecoupe::f_VariablePatchDoigtsOuBlockThicknessOffsetCount, "]_ThicknessOffsetCount",
     t_genreChampBloc::entier, nullptr, &T_BlocScriptDecoupe::f_PatchDoigtsOuBlockThicknessOffsetPanelCount,
     TM_SANSUNITE, TU_NOUNIT, false},
    {&T_BlocScriptDecoupe::f_VariableTAOffset, "]_TAOffset", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_offsetAngleDroitFil, nullptr, TM_ANGLE, TU_DEGRE, false},
    {&T_BlocScriptDecoupe::f_VariableFlipPanels, "]_FlipPanels", t_genreChampBloc::flip, nullptr, nullptr,
     TM_SANSUNITE, TU_NOUNIT, false},
    {&T_BlocScriptDecoupe::f_VariableAdvancedXCutPosPremiereCouture, "]_AdvancedXcutFirstSeamExtPos",
     t_genreChampBloc::reel, &T_BlocScriptDecoupe::f_CoeffPosPremiereCoutureAdvancedXcutScript, nullptr,
     TM_SANSUNITE, TU_PERCENT, false},
    {&T_BlocScriptDecoupe::f_VariablePosRecou, "]_SeamLinePos", t_genreChampBloc::posRecou, nullptr, nullptr,
     TM_SANSUNITE, TU_NOUNIT, false},
    {&T_BlocScriptDecoupe::f_VariablePreNestingMinY, "]_PreNestingMinY", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_PreNestingMinY, nullptr, TM_LONGUEUR, TU_M, true},
    {&T_BlocScriptDecoupe::f_VariablePreNestingMaxY, "]_PreNestingMaxY", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_PreNestingMaxY, nullptr, TM_LONGUEUR, TU_M, true},
    {&T_BlocScriptDecoupe::f_VariableSeamsLinearMass, "]_SeamsLinearMass", t_genreChampBloc::reel,
     &T_BlocScriptDecoupe::f_SeamsLinearMassKGpM, nullptr, TM_MASS, TU_MASS_KG, false},
};

// The offset is a length for the radial layouts, an angle for every other one.
bool DecalageBlocEstLongueur(const T_BlocScriptDecoupe& p_bloc) {
  // Two range tests on the numeric value of the layout. They rely on the enumerators from
  // TD_RadialBG to TD_RadialHD, and from TD_PatchRadialBG to TD_PatchRadialHD, staying contiguous;
  // a layout inserted inside either range would have its offset shown as a length.
  const int32_t t = int32_t(p_bloc.f_typeDecoupe);
  return (t >= TD_RadialBG && t <= TD_RadialHD) || (t >= TD_PatchRadialBG && t <= TD_PatchRadialHD);
}

// 3 without seam line, 2 on both sides, 0 on the right, else 1.
float PositionRecouBloc(const T_BlocScriptDecoupe& p_bloc) {
  // The tests go from the strongest flag to the weakest. A missing seam line hides the side flags,
  // and both sides must be tested before the right side, because EvaluerBlocScript sets
  // f_recouADroite as well for position 2: in the other order that block would publish 0.
  if (!p_bloc.f_traceRecous) return 3;
  if (p_bloc.f_recou2Cotes) return 2;
  if (p_bloc.f_recouADroite) return 0;
  return 1;
}

// Half to even; false for a value no integer field holds.
bool ArrondiEntierBlocZone(float p_valeur, int32_t& pv_entier) {
  // NaN and the infinities are refused first, since converting them to an integer is undefined.
  if (!std::isfinite(p_valeur)) return false;
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The work is done in double
  // because both int32_t limits are exact there; as a float the upper limit becomes 2147483648,
  // and that value would pass the test and overflow in the cast.
  const double r = std::nearbyint(double(p_valeur));
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return false;
  pv_entier = int32_t(r);
  return true;
}

// Gate for the zone and block expressions: a field with no text leaves no entry in the table, so
// its plain number never shows up there.
void PublierExpressionZone(const std::string& p_texte, t_TypeMesure p_type, t_Unite p_unite, float p_valeur,
                           bool p_largeUnite, const t_VariableTableCollect& p_table, const std::string& p_label) {
  if (p_texte.empty()) return;
  ParametricService().AddParamToVariableList(p_texte, "", p_type, p_valeur, p_unite, p_largeUnite, true, p_table,
                                             p_label);
}

// True with the value when the text resolves.
bool EvaluerExpressionZone(std::string& pv_texte, const t_VariableTableResolve& p_table, bool& pv_needRecalc,
                           float& pv_valeur) {
  // An empty text means the field holds a plain number. False tells the caller to leave that
  // number alone, and pv_needRecalc isn't touched.
  if (pv_texte.empty()) return false;
  std::string texteValeur;
  // The text form of the result is dropped, as callers want the number alone. pv_needRecalc is
  // shared by the whole walk and is never reset here.
  return ParametricService().UpdateParamFromVariableList(pv_texte, p_table, pv_valeur, texteValeur, pv_needRecalc);
}

// The result starts as a copy of the text, so a text the service leaves untouched comes back as it
// was, and EcrireVariableZone then sees no difference and invalidates nothing.
std::string RenommerDansTexteZone(const std::string& p_texte, const std::string& p_old, const std::string& p_new) {
  std::string resultat = p_texte;
  ParametricService().RenameVariableInParam(p_texte, p_old, p_new, resultat);
  return resultat;
}

// The base must end just after the block number, without its closing bracket, since the suffixes
// supply it.
void PublierBlocScript(const T_BlocScriptDecoupe& p_bloc, const t_VariableTableCollect& p_table,
                       const std::string& p_base) {
  for (const t_expressionBloc& e : kExpressionsBloc) {
    const std::string& texte = p_bloc.*e.texte;
    // Skipped before the value is worked out, so only bound fields cost anything.
    if (texte.empty()) continue;
    float valeur = 0;
    t_TypeMesure type = e.type;
    t_Unite unite = e.unite;
    // The table carries floats, so the other genres are turned into one here: an integer is
    // converted, exactly up to 16777216 in magnitude, the flip becomes 1 or -1, and the seam line
    // position its code from 0 to 3.
    switch (e.genre) {
      case t_genreChampBloc::reel: valeur = p_bloc.*e.reel; break;
      case t_genreChampBloc::entier: valeur = float(p_bloc.*e.entier); break;
      case t_genreChampBloc::flip: valeur = p_bloc.f_flipPanels ? 1.0f : -1.0f; break;
      case t_genreChampBloc::posRecou: valeur = PositionRecouBloc(p_bloc); break;
    }
    // The row is recognised by comparing member pointers, not by its index, so the table can be
    // reordered. For a radial layout the angle in degrees given by the row is replaced by a length
    // in millimetres; the value itself is the same field in both cases.
    if (e.texte == &T_BlocScriptDecoupe::f_VariableDecallageScript && DecalageBlocEstLongueur(p_bloc)) {
      type = TM_LONGUEUR;
      unite = TU_MM;
    }
    PublierExpressionZone(texte, type, unite, valeur, e.largeUnite, p_table, p_base + e.suffixe);
  }
}

// Stored straight into the block, without invalidation.
void EvaluerBlocScript(T_BlocScriptDecoupe& p_bloc, const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  // Mirror of PublierBlocScript: the same rows and the same codes, read the other way. Each row is
  // independent, so one text that doesn't resolve leaves its field as it was and the loop goes on.
  for (const t_expressionBloc& e : kExpressionsBloc) {
    float valeur = 0;
    if (!EvaluerExpressionZone(p_bloc.*e.texte, p_table, pv_needRecalc, valeur)) continue;
    int32_t entier = 0;
    switch (e.genre) {
      case t_genreChampBloc::reel: p_bloc.*e.reel = valeur; break;
      case t_genreChampBloc::entier:
        // A value that isn't finite or doesn't fit in an int32_t leaves the previous count in
        // place.
        if (ArrondiEntierBlocZone(valeur, entier)) p_bloc.*e.entier = entier;
        break;
      case t_genreChampBloc::flip:
        // The sign decides after rounding, and zero counts as flipped: 1 and 0 give true, -1 gives
        // false, and -0.4 rounds to zero and so gives true.
        if (ArrondiEntierBlocZone(valeur, entier)) p_bloc.f_flipPanels = entier >= 0;
        break;
      case t_genreChampBloc::posRecou:
        if (!ArrondiEntierBlocZone(valeur, entier)) break;
        // The codes are those of PositionRecouBloc: 0 is the right side, 2 both sides, 3 no seam
        // line. Any other integer, 1 or 7 alike, falls into the last branch and clears both side
        // flags.
        if (entier == 0) {
          p_bloc.f_recouADroite = true;
          p_bloc.f_recou2Cotes = false;
        } else if (entier == 2) {
          p_bloc.f_recouADroite = true;
          p_bloc.f_recou2Cotes = true;
        } else if (entier == 3) {
          p_bloc.f_traceRecous = false;
        } else {
          p_bloc.f_recouADroite = false;
          p_bloc.f_recou2Cotes = false;
        }
        break;
    }
  }
}

// The list is optional, so a zone without one publishes nothing. FillVariableList calls this for
// the root only.
void PublierAdditionalPanelsZone(t_arbre_zones& p_zone, const t_VariableTableCollect& p_table,
                                 const std::string& p_reference) {
  if (const t_additionalPanelList* liste = p_zone.AdditionalPanelList()) liste->FillVariableList(p_table, p_reference);
}
// The zone is handed over along with the list, unlike in the publishing and renaming helpers.
// UpdateVariables calls this for the root only.
void EvaluerAdditionalPanelsZone(t_arbre_zones& p_zone, const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  if (t_additionalPanelList* liste = p_zone.AdditionalPanelList()) liste->UpdateVariables(p_table, pv_needRecalc, &p_zone);
}
// Called for each zone reached by RenameVariable, not just the root; the null test makes that
// harmless for zones with no list.
void RenommerAdditionalPanelsZone(t_arbre_zones& p_zone, const std::string& p_oldName, const std::string& p_newName) {
  if (t_additionalPanelList* liste = p_zone.AdditionalPanelList()) liste->RenameVariable(p_oldName, p_newName);
}

// Writes the number as given. Callers add 1 for seams, patches, scripts, curves and formula
// variables, but pass layer indexes as they are, from 0.
std::string IndiceLabelZone(int32_t p_k) { return std::to_string(p_k); }

// A different text is stored and invalidates the whole tree below.
void EcrireVariableZone(t_arbre_zones& p_zone, std::string& p_champ, const std::string& p_valeur) {
  // The comparison keeps an identical text from invalidating the tree. RenameVariable depends on
  // it, since it calls this for each expression of a zone, whether or not the variable occurs in
  // it.
  if (p_champ == p_valeur) return;
  p_champ = p_valeur;
  p_zone.invaliderToutArbre();
}

}  // namespace

// ---- The eighteen expression properties

#define TRIMORA_VARIABLE_ZONE(Nom)                                                           \
  void zone_reglages::SetVariable##Nom(t_arbre_zones& p_zone, const std::string& p_valeur) { \
    EcrireVariableZone(p_zone, p_zone.f_reglages.f_Variable##Nom, p_valeur);                 \
  }
// Each line defines one setter by pasting the name twice: LeechHemming gives
// zone_reglages::SetVariableLeechHemming, which writes f_reglages.f_VariableLeechHemming. The
// names must therefore match the field names exactly. The eighteen are the 8 edge, 8 UV and 2
// slide expressions of the tables above.
TRIMORA_VARIABLE_ZONE(LeechHemming)
TRIMORA_VARIABLE_ZONE(HeadHemming)
TRIMORA_VARIABLE_ZONE(LuffHemming)
TRIMORA_VARIABLE_ZONE(FootHemming)
TRIMORA_VARIABLE_ZONE(LeechOutline)
TRIMORA_VARIABLE_ZONE(HeadOutline)
TRIMORA_VARIABLE_ZONE(LuffOutline)
TRIMORA_VARIABLE_ZONE(FootOutline)
TRIMORA_VARIABLE_ZONE(UVParamsDiametreTubeEnroulement)
TRIMORA_VARIABLE_ZONE(UVParamsDeltaDiametrePremierTour)
TRIMORA_VARIABLE_ZONE(UVParamsDeltaDiametreMoyen)
TRIMORA_VARIABLE_ZONE(UVParamsCoeffMargeFixeLeech)
TRIMORA_VARIABLE_ZONE(UVParamsCoeffMargeFixeExtraTopLeech)
TRIMORA_VARIABLE_ZONE(UVParamsCoeffMargeLeech)
TRIMORA_VARIABLE_ZONE(UVParamsCoeffMargeFixeFoot)
TRIMORA_VARIABLE_ZONE(UVParamsCoeffMargeFoot)
TRIMORA_VARIABLE_ZONE(SlideMinDistanceFromReef)
TRIMORA_VARIABLE_ZONE(SlideMinDistanceFromFullBatten)
#undef TRIMORA_VARIABLE_ZONE

void zone_variables::FillVariableList(t_arbre_zones& p_zone, const t_VariableTableCollect& p_table, bool p_isZoneRoot,
                                      const std::string& p_reference) {
  // A user alias is added in brackets: reference "Z" with alias "main" gives "Z(main)". The
  // branches and layers extend R, so the alias also appears in the labels of everything below this
  // zone.
  const std::string R =
      p_zone.f_alias_utilisateur.empty() ? p_reference : p_reference + "(" + p_zone.f_alias_utilisateur + ")";
  // R names the zone and base names something inside it. Child zones are built from R, so the
  // separator comes once, just before the final item, however deep the zone lies.
  const std::string base = R + kUsedByLabelSeparator;

  // The list may be absent, hence the test. Its entries are numbered from 1 in the labels.
  if (p_zone.f_FormulaIntermediateVarList)
    for (int32_t k = 0; k < p_zone.f_FormulaIntermediateVarList->Count(); ++k)
      p_zone.f_FormulaIntermediateVarList->get_element(k)->FillVariableList(
          p_table, base + "FormulaVar[" + IndiceLabelZone(k + 1) + "]");

  for (const t_expressionZone& e : kExpressionsBordsZone)
    PublierExpressionZone(p_zone.f_reglages.*e.texte, e.type, e.unite, p_zone.f_reglages.*e.valeur, false, p_table,
                          base + e.label);
  // The UV expressions are published for the root alone, and UpdateVariables applies the same
  // condition, so a text held by a child zone is neither shown nor evaluated.
  if (p_isZoneRoot)
    for (const t_expressionZone& e : kExpressionsUVZone)
      PublierExpressionZone(p_zone.f_reglages.*e.texte, e.type, e.unite, p_zone.f_reglages.*e.valeur, false, p_table,
                            base + e.label);
  for (const t_expressionZone& e : kExpressionsGlissieresZone)
    PublierExpressionZone(p_zone.f_reglages.*e.texte, e.type, e.unite, p_zone.f_reglages.*e.valeur, false, p_table,
                          base + e.label);

  for (int32_t k = 0; k < p_zone.NbCoutures(); ++k)
    couture_ops::FillVariableList(*p_zone.get_couture(k), p_table, base + "Seam[" + IndiceLabelZone(k + 1) + "]");
  for (int32_t k = 0; k < p_zone.NbPatchesInternes(); ++k)
    couture_ops::FillVariableList(*p_zone.get_PatchInterne(k), p_table,
                                  base + "InternalPatch[" + IndiceLabelZone(k + 1) + "]");

  // The bracket is left open on purpose: the suffixes of kExpressionsBloc close it.
  for (int32_t k = 0; k < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++k)
    PublierBlocScript(*p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(k), p_table,
                      base + "CuttingScript[" + IndiceLabelZone(k + 1));

  for (int32_t k = 0; k < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++k)
    p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(k)->FillVariableList(
        p_table, base + "ThreadScript[" + IndiceLabelZone(k + 1) + "]");
  for (int32_t k = 0; k < p_zone.NbCourbeStringSail(); ++k)
    couture_ops::FillVariableList(*p_zone.get_courbeStringSail(k), p_table,
                                  base + "ShapeCurve[" + IndiceLabelZone(k + 1) + "]");

  // The branches are visited only when the seam that splits the zone exists. The recursion passes
  // false for the root flag and extends the reference with "_A" or "_B", so branch b of branch a
  // of "Z" is "Z_A_B".
  if (p_zone.f_couture_fille) {
    couture_ops::FillVariableList(*p_zone.f_couture_fille, p_table, base + "ZoneSeam");
    if (p_zone.f_branche_a) zone_variables::FillVariableList(*p_zone.f_branche_a, p_table, false, R + "_A");
    if (p_zone.f_branche_b) zone_variables::FillVariableList(*p_zone.f_branche_b, p_table, false, R + "_B");
  }
  // Layers are walked whether or not the zone is split, and their labels count from 0: the first
  // one of "Z" is "Z_Layer[0]", unlike the seams, which start at 1.
  for (int32_t j = 0; j < p_zone.f_layers->Count(); ++j)
    zone_variables::FillVariableList(*p_zone.f_layers->get_element(j), p_table, false,
                                     R + "_Layer[" + IndiceLabelZone(j) + "]");

  // Each of the four slide scripts is optional and is published under its own label when present.
  if (p_zone.f_donneesCoutures.f_scriptSlidesHead)
    p_zone.f_donneesCoutures.f_scriptSlidesHead->FillVariableList(p_table, base + "HeadSlidersScript");
  if (p_zone.f_donneesCoutures.f_scriptSlidesLuff)
    p_zone.f_donneesCoutures.f_scriptSlidesLuff->FillVariableList(p_table, base + "LuffSlidersScript");
  if (p_zone.f_donneesCoutures.f_scriptSlidesFoot)
    p_zone.f_donneesCoutures.f_scriptSlidesFoot->FillVariableList(p_table, base + "FootSlidersScript");
  if (p_zone.f_donneesCoutures.f_scriptSlidesLeech)
    p_zone.f_donneesCoutures.f_scriptSlidesLeech->FillVariableList(p_table, base + "LeechSlidersScript");

  if (p_isZoneRoot) PublierAdditionalPanelsZone(p_zone, p_table, base + "AdditionalPanels");
}

bool zone_variables::UpdateVariables(t_arbre_zones& p_zone, const t_VariableTableResolve& p_table, bool p_isZoneRoot,
                                     bool& pv_needRecalc, bool p_updateOnlyFormulaIntermediateVarList) {
  // The result says whether something was evaluated: in the formula-only mode it is what the
  // formula list reports, and after a full pass it is always true.
  bool resultat = false;
  // The zone's intermediate formulas come first, in both modes, before the expressions, seams and
  // child zones below.
  if (p_zone.f_FormulaIntermediateVarList)
    resultat = p_zone.f_FormulaIntermediateVarList->UpdateVariables(p_table, pv_needRecalc);
  if (!p_updateOnlyFormulaIntermediateVarList) {
    float valeur = 0;
    // The bounds 4, 8 and 2 in these loops are written out and must follow the tables. A text that
    // doesn't resolve leaves the setter uncalled and the old value in place.
    for (size_t i = 0; i < 4; ++i)
      if (EvaluerExpressionZone(p_zone.f_reglages.*kExpressionsBordsZone[i].texte, p_table, pv_needRecalc, valeur))
        kSettersHemsZone[i](p_zone, valeur);
    // The outlines have no entry in the setter tables, so the value goes straight into the field.
    for (size_t i = 4; i < 8; ++i)
      if (EvaluerExpressionZone(p_zone.f_reglages.*kExpressionsBordsZone[i].texte, p_table, pv_needRecalc, valeur))
        p_zone.f_reglages.*kExpressionsBordsZone[i].valeur = valeur;
    if (p_isZoneRoot)
      for (size_t i = 0; i < 8; ++i)
        if (EvaluerExpressionZone(p_zone.f_reglages.*kExpressionsUVZone[i].texte, p_table, pv_needRecalc, valeur))
          kSettersUVZone[i](p_zone, valeur);
    for (size_t i = 0; i < 2; ++i)
      if (EvaluerExpressionZone(p_zone.f_reglages.*kExpressionsGlissieresZone[i].texte, p_table, pv_needRecalc, valeur))
        kSettersGlissieresZone[i](p_zone, valeur);

    // Seams asked to go by a negative control value leave once every seam was evaluated.
    for (int32_t k = 0; k < p_zone.NbCoutures(); ++k)
      couture_ops::UpdateVariables(*p_zone.get_couture(k), p_table, pv_needRecalc);
    // A second loop, because removing during the first would make seams disappear before the later
    // ones were evaluated. The index advances only when a seam stays: after a removal the next
    // seam has taken position k and must be tested too.
    for (int32_t k = 0; k < p_zone.NbCoutures();)
      if (p_zone.get_couture(k)->f_DeleteIfVarNegative < 0) p_zone.retirer_couture(k, true);
      else ++k;
    // Unlike the seams, a patch is removed as soon as it has been evaluated. The pointer isn't
    // used after the removal, and k stays put so that the patch moving into its place isn't
    // skipped.
    for (int32_t k = 0; k < p_zone.NbPatchesInternes();) {
      t_couture* patch = p_zone.get_PatchInterne(k);
      couture_ops::UpdateVariables(*patch, p_table, pv_needRecalc);
      if (patch->f_DeleteIfVarNegative < 0) p_zone.retirer_couture_patchInterne(k);
      else ++k;
    }
    // The block fields are written directly, so no setter runs for them and nothing is invalidated
    // by this step.
    for (int32_t k = 0; k < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++k)
      EvaluerBlocScript(*p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(k), p_table, pv_needRecalc);
    for (int32_t k = 0; k < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++k)
      p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(k)->UpdateVariables(p_table, pv_needRecalc);
    // Same evaluate-then-remove pattern as for the internal patches, with the index held still
    // after a removal.
    for (int32_t k = 0; k < p_zone.NbCourbeStringSail();) {
      t_couture* courbe = p_zone.get_courbeStringSail(k);
      couture_ops::UpdateVariables(*courbe, p_table, pv_needRecalc);
      if (courbe->f_DeleteIfVarNegative < 0) p_zone.retirer_courbeStringSail(k);
      else ++k;
    }

    if (p_zone.f_couture_fille) {
      couture_ops::UpdateVariables(*p_zone.f_couture_fille, p_table, pv_needRecalc);
      // A negative control value on the splitting seam joins the two halves again instead of
      // removing a seam from a list. The branches are then not evaluated, and the else keeps their
      // pointers from being read after the join.
      if (p_zone.f_couture_fille->f_DeleteIfVarNegative < 0) {
        zone_reconstruction::Coller_Zones(p_zone);
      } else {
        if (p_zone.f_branche_a)
          zone_variables::UpdateVariables(*p_zone.f_branche_a, p_table, false, pv_needRecalc, false);
        if (p_zone.f_branche_b)
          zone_variables::UpdateVariables(*p_zone.f_branche_b, p_table, false, pv_needRecalc, false);
      }
    }
    // Child zones are always given a full pass with the root flag off, and their return value is
    // ignored because this zone's own result is set to true below.
    for (int32_t j = 0; j < p_zone.f_layers->Count(); ++j)
      zone_variables::UpdateVariables(*p_zone.f_layers->get_element(j), p_table, false, pv_needRecalc, false);

    // The raw pointers are only borrowed from their owners for the loop; an absent script gives a
    // null pointer and is skipped.
    for (T_ScriptSlides* script :
         {p_zone.f_donneesCoutures.f_scriptSlidesHead.get(), p_zone.f_donneesCoutures.f_scriptSlidesLuff.get(),
          p_zone.f_donneesCoutures.f_scriptSlidesFoot.get(), p_zone.f_donneesCoutures.f_scriptSlidesLeech.get()})
      if (script) script->UpdateVariables(p_table, pv_needRecalc);
    if (p_isZoneRoot) EvaluerAdditionalPanelsZone(p_zone, p_table, pv_needRecalc);
    resultat = true;
  }
  // The root runs its formula list a second time, after the rest of the pass or, in the
  // formula-only mode, right after the first run. The second run can turn the result to true but
  // never back to false.
  if (p_isZoneRoot && p_zone.f_FormulaIntermediateVarList &&
      p_zone.f_FormulaIntermediateVarList->UpdateVariables(p_table, pv_needRecalc))
    resultat = true;
  return resultat;
}

// Renaming covers the whole tree without a root flag: the UV texts and additional panels of child
// zones are renamed too, although the other two walks read them at the root only.
void zone_variables::RenameVariable(t_arbre_zones& p_zone, const std::string& p_oldName, const std::string& p_newName) {
  // Both tables have eight rows and so share one array type, which lets a single loop take their
  // addresses. If one of them grew alone, this list would no longer compile.
  for (const auto* table : {&kExpressionsBordsZone, &kExpressionsUVZone})
    for (const t_expressionZone& e : *table)
      EcrireVariableZone(p_zone, p_zone.f_reglages.*e.texte,
                         RenommerDansTexteZone(p_zone.f_reglages.*e.texte, p_oldName, p_newName));
  for (const t_expressionZone& e : kExpressionsGlissieresZone)
    EcrireVariableZone(p_zone, p_zone.f_reglages.*e.texte,
                       RenommerDansTexteZone(p_zone.f_reglages.*e.texte, p_oldName, p_newName));
  for (int32_t k = 0; k < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++k) {
    T_BlocScriptDecoupe& bloc = *p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(k);
    for (const t_expressionBloc& e : kExpressionsBloc)
      bloc.*e.texte = RenommerDansTexteZone(bloc.*e.texte, p_oldName, p_newName);
  }
  for (int32_t k = 0; k < p_zone.NbCoutures(); ++k)
    couture_ops::RenameVariable(*p_zone.get_couture(k), p_oldName, p_newName);
  for (int32_t k = 0; k < p_zone.NbPatchesInternes(); ++k)
    couture_ops::RenameVariable(*p_zone.get_PatchInterne(k), p_oldName, p_newName);
  for (int32_t k = 0; k < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++k)
    p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(k)->RenameVariable(p_oldName, p_newName);
  for (int32_t k = 0; k < p_zone.NbCourbeStringSail(); ++k)
    couture_ops::RenameVariable(*p_zone.get_courbeStringSail(k), p_oldName, p_newName);
  if (p_zone.f_couture_fille) couture_ops::RenameVariable(*p_zone.f_couture_fille, p_oldName, p_newName);
  // The branches are tested by themselves, not under the splitting seam as in the other two walks,
  // so any branch still held gets its texts renamed.
  if (p_zone.f_branche_a) zone_variables::RenameVariable(*p_zone.f_branche_a, p_oldName, p_newName);
  if (p_zone.f_branche_b) zone_variables::RenameVariable(*p_zone.f_branche_b, p_oldName, p_newName);
  for (int32_t j = 0; j < p_zone.f_layers->Count(); ++j)
    zone_variables::RenameVariable(*p_zone.f_layers->get_element(j), p_oldName, p_newName);
  for (T_ScriptSlides* script :
       {p_zone.f_donneesCoutures.f_scriptSlidesHead.get(), p_zone.f_donneesCoutures.f_scriptSlidesLuff.get(),
        p_zone.f_donneesCoutures.f_scriptSlidesFoot.get(), p_zone.f_donneesCoutures.f_scriptSlidesLeech.get()})
    if (script) script->RenameVariable(p_oldName, p_newName);
  RenommerAdditionalPanelsZone(p_zone, p_oldName, p_newName);
  // The formula list comes last here, while publication and evaluation start with it; the renaming
  // of one text doesn't read another, so the zone's own expressions don't depend on this order.
  if (p_zone.f_FormulaIntermediateVarList) p_zone.f_FormulaIntermediateVarList->RenameVariable(p_oldName, p_newName);
}
