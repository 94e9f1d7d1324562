/*
 * Keeps one fibre or tape script's defaults, validity test, pass head measures and parametric
 * texts, and tests a script list for custom mode. The constructor allocates the lists once and
 * Reset refills them in place, so callers must leave those pointers set. Head count, width,
 * position and denier first test for a tape script, then f_Head_NbFibers, where 0 hands the
 * question to the fibre mix. Parametric texts are published by FillVariableList, their values come
 * back through UpdateVariables, and RenameVariable rewrites the texts themselves.
 */
#include "sail/zones/rw_StringSail.h"

#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_encoding.h"
#include "sail/zones/catalogue_tapes.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/parametric_service.h"

namespace {

// 2π as a single.
constexpr float kTourCompletScript = 6.2831855f;
// The spacing given for a mix head without spacings.
constexpr float kEspacementMelangeSansEspace = 0.5f;
// Reset spreads this many curves evenly from 0 to 1, dividing by the count less one, so it must
// stay at 2 or more.
constexpr int32_t kCourbesDensiteParDefaut = 3;

// Every value is negative, so IsSet is false and IsValid reports the point until a real reference
// replaces it.
const t_RefPointStringSailScript kPointNonDefini{-1, -1, -1};

// A flat density curve: (0, 1), (1, 1).
void remplirCourbeDensiteUniforme(t_liste_vect2& p_courbe) {
  p_courbe.Ajouter(Vect2(0, 1));
  p_courbe.Ajouter(Vect2(1, 1));
}

// v truncated toward zero, when it is a number that an Int32 holds.
bool tronquerVersEntier32(float p_valeur, int32_t& pv_entier) {
  // NaN and infinities leave here, before the conversion; pv_entier is written only on success.
  if (!std::isfinite(p_valeur)) return false;
  // The bounds are tested in double because a float cannot hold 2147483647: it would round to
  // 2147483648 and let that value through to an undefined conversion. 2.9 gives 2 and -2.9 gives
  // -2.
  const double tronque = std::trunc(double(p_valeur));
  if (tronque < -2147483648.0 || tronque > 2147483647.0) return false;
  pv_entier = int32_t(tronque);
  return true;
}

// The separator goes in only before a second or later message, so the text neither starts nor ends
// with a line break.
void ajouterMessageValidite(std::string& pv_erreur, const char* p_message) {
  if (!pv_erreur.empty()) pv_erreur += "\r\n";
  pv_erreur += p_message;
}

// The denier per band of the entry whose catalogue line is p_ligne (none: 0).
float denierParBandeDuCatalogue(const t_CatalogueTape& p_catalogue, const std::string& p_ligne) {
  // The line is first turned into an index, and a null entry from the lookup is what yields 0.
  const t_itemCatalogueTape* item = p_catalogue.get_element(p_catalogue.RetourneIndexRefAndTapeName(p_ligne));
  return item ? item->f_DenierParBande : 0;
}

}  // namespace

// The lists must exist before the body runs, because Reset dereferences them without a test.
t_ScriptStringSail::t_ScriptStringSail()
    : f_liste_RefCurveStringSailScript(std::make_unique<t_liste_RefCurveStringSailScript>()),
      f_densityCurve(std::make_unique<t_liste_vect2>()),
      f_densityCurves(std::make_unique<t_liste_polygone_2d>()),
      f_densityCurvesPos(std::make_unique<t_liste_reels>()),
      f_FibreList(std::make_unique<t_FibreList>()),
      f_tapeDensities(std::make_unique<t_liste_liste_reels>()),
      f_tapeDensitiesPos(std::make_unique<t_liste_reels>()),
      f_tapeDensitiesMode(std::make_unique<t_liste_indice>()) {
  Reset();
}

// Defined here, where the list types are complete; the header only declares them, and unique_ptr
// needs the full type to delete one.
t_ScriptStringSail::~t_ScriptStringSail() = default;

// Restores the values of a new script while keeping the list objects, so references obtained from
// the list getters stay usable. The scalar defaults repeat the header's initialisers; since the
// constructor ends here, a default changed only in the header has no effect.
void t_ScriptStringSail::Reset() {
  f_Active = true;
  f_StartPointA = kPointNonDefini;
  f_StartPointB = kPointNonDefini;
  f_EndPointA = kPointNonDefini;
  f_EndPointB = kPointNonDefini;
  f_liste_RefCurveStringSailScript->vider();
  f_densityCurve->vider();
  remplirCourbeDensiteUniforme(*f_densityCurve);
  f_densityCurves->vider();
  f_densityCurvesPos->vider();
  // With three curves the positions come out as 0/2, 1/2 and 2/2, that is 0, 0.5 and 1. Curve and
  // position are added together so that both lists keep the same length.
  for (int32_t i = 0; i < kCourbesDensiteParDefaut; ++i) {
    auto courbe = std::make_unique<t_polygone_2d>();
    remplirCourbeDensiteUniforme(*courbe);
    f_densityCurves->Ajouter(std::move(courbe));
    f_densityCurvesPos->Ajouter(float(i) / float(kCourbesDensiteParDefaut - 1));
  }
  f_MultiDensityCurvesMode = false;
  // The two pass counts differ by default, 20 and 10, but UpdateVariables sets both to the same
  // number once a parametric value arrives.
  f_NbPassesReel = 20;
  f_VariableNbPassesReel.clear();
  f_NbPassesRepresentation = 10;
  f_FiberColor = 0;
  f_FiberName.clear();
  f_FiberDenier = 0;
  f_FiberId = -1;
  f_EquivalentModulusLong = 0;
  f_EquivalentModulusLongTapeFibre1 = 0;
  f_EquivalentModulusLongTapeFibre2 = 0;
  f_NatureTapeFibre1 = "N/A";
  f_NatureTapeFibre2 = "N/A";
  f_ResinWeightRatio = 0;
  f_MinimumWidth = -1;
  f_AllowFibreOutsideOutline = false;
  f_Identificateur.clear();
  f_Head_NbFibers = 1;
  f_Head_FixedSpaceBetweenFibers = true;
  f_Head_SpaceBetweenFibers = 0.01f;
  f_IncludePathAtBeginningOfGroup = true;
  f_IncludePathAtEndOfGroup = true;
  f_GeodesikFibrePasses = false;
  f_IsConstructionLine = false;
  f_PlotOnPatches = false;
  f_Scrim = false;
  f_ScrimMode = 0;
  f_UseShapeCurvesLimitedToZoneOutline = false;
  f_OffsetPathOnSailOutline = true;
  f_IsScriptSangles = false;
  f_SanglesGroupeTissu.clear();
  f_SanglesSurCoutures = false;
  f_LargeurSangle = 0.02f;
  f_VariableLargeurSangle.clear();
  f_QteExportSangle = 2;
  f_ModeOddEven = 0;
  f_customMode = 0;
  f_FibreList->Reset();
  f_JellyFish = false;
  f_JellyfishAttachToType = -1;
  f_JellyfishAttachToIndex = -1;
  f_JellyfishAttachToPos = 0;
  f_JellyfishDiameter = 0;
  f_JellyfishDiameter2 = -1;
  f_JellyfishLongueurLatteRef = 0;
  f_JellyfishAngleIni = 0;
  f_JellyfishAngleFin = kTourCompletScript;
  f_JellyfishAutoAlignOnSailOutline = false;
  // Any value below 1 makes IsTapeScript false, so a reset script is a fibre script even though
  // the tape fields below hold usable sizes.
  f_tapeScriptMode = -1;
  f_tapeWidth = 0.1f;
  f_tapeEndAngle = 0.09f;
  f_tapeEndSeuilFlecheDouglasPeucker = -1;
  f_tapeMinLength = 0.1f;
  f_tapeOverlap = 0;
  f_tapeOffset = 0;
  f_tapeDensities->vider();
  f_tapeDensitiesPos->vider();
  f_tapeDensitiesMode->vider();
  f_tapeScarfOverlap = 0;
  f_tapeScarfOffset = 0;
  f_tapeScarfMode = 0;
  f_tapeLayerIndex = 0;
  f_tapeLayerID.clear();
  f_tapeConnexionThreshold = 0.1f;
  f_tapeNbPathMax = -1;
  f_tapeOptimiseCnx = true;
  f_tapeKeepPasses = 0;
  f_tapeAdjustToZoneOutline = true;
  f_tapeZoneOutlineMargins = {0, 0, 0, 0};
  f_tapeGlobalOutlineMargin = 0;
  f_tapeRosettePositionSurCourbe = 0.5f;
  f_tapeRosettePositionSurCourbeMode = 1;
  f_tapeRosetteAngleIni = 0;
  f_tapeRosetteAngleFin = kTourCompletScript;
  f_tapeRosetteRadius = 0.1f;
  f_tapeRosetteExcentricity = 0;
  f_tapeRosetteOffset = 0;
  f_tapeRosetteAutoAlignOnSailOutline = false;
  f_tapeRosetteAutoAdjustDensity = false;
  f_tapeRosetteRayonFctLongueurLatte = 0;
  f_tapeRosetteLongueurLatteRef = 0;
  f_tapeAttachToType = -1;
  f_tapeAttachToIndex = -1;
  f_tapeAttachToPos = 0;
  f_tapeAttachToPos2 = 1;
  f_tapeDegressionRadius = 0;
  f_tapeDegressionFactor = 0;
  f_tapeDegressionRandomNess = 0;
  f_tapeLightSkin = false;
  f_tapeLightSkinFactor1 = 0.39f;
  f_tapeLightSkinFactor2 = 0.39f;
  f_tapeDebug.clear();
  f_OutputTapeQtyCote0Percent = 0;
  f_OutputTapeQtyCote100Percent = 0;
  f_OutputTapePtConvergenceCote0Percent = {0, 0, 0};
  f_OutputTapePtConvergenceCote100Percent = {0, 0, 0};
  f_scriptVisible3D = true;
  f_tapeMechProperties.fill(0);
}

// Both the test and the cut use the UTF-8 helpers rather than std::string::size, which counts
// bytes. Writing f_Identificateur directly bypasses this limit.
void t_ScriptStringSail::SetIdentificateur(const std::string& p_valeur) {
  f_Identificateur = Utf8Length(p_valeur) > kLongueurMaxIdentificateur ? Utf8Left(p_valeur, kLongueurMaxIdentificateur)
                                                                        : p_valeur;
}

// Runs all five tests instead of stopping at the first, so one call reports everything. With only
// the first starting point and the shape curves unset, the text is "Invalid starting point 1", CR
// LF, "Invalid shape curves". It checks that references are set, not that the objects they name
// exist.
bool t_ScriptStringSail::IsValid(std::string& pv_erreur) const {
  pv_erreur.clear();
  if (!f_StartPointA.IsSet()) ajouterMessageValidite(pv_erreur, "Invalid starting point 1");
  if (!f_StartPointB.IsSet()) ajouterMessageValidite(pv_erreur, "Invalid starting point 2");
  if (!f_EndPointA.IsSet()) ajouterMessageValidite(pv_erreur, "Invalid ending point 1");
  if (!f_EndPointB.IsSet()) ajouterMessageValidite(pv_erreur, "Invalid ending point 2");
  if (f_liste_RefCurveStringSailScript->Count() == 0) ajouterMessageValidite(pv_erreur, "Invalid shape curves");
  return pv_erreur.empty();
}

// ---- Pass head ----

int32_t t_ScriptStringSail::GetNbFibreOnHead() const {
  // A tape counts as one fibre whatever the head fields say.
  if (IsTapeScript()) return 1;
  if (f_Head_NbFibers != 0) return f_Head_NbFibers;
  return f_FibreList->listeFibreName().Count();
}

float t_ScriptStringSail::GetHeadWidth() const {
  if (IsTapeScript()) return f_tapeWidth;
  if (f_Head_NbFibers == 0) return f_FibreList->GetTotalWidthHead();
  if (f_Head_NbFibers <= 1) return 0;
  return float(f_Head_NbFibers - 1) * f_Head_SpaceBetweenFibers;
}

float t_ScriptStringSail::GetPosFibreOnHead(int32_t p_idFibre) const {
  if (IsTapeScript()) return 0;
  if (f_Head_NbFibers == 0) return f_FibreList->GetPosFibreOnHead(p_idFibre);
  if (f_Head_NbFibers <= 1) return 0;
  // Positions are centred on the pass: 3 fibres at 0.01 have a width of 0.02 and sit at -0.01, 0
  // and 0.01. The index starts at 0 and is not range-checked here.
  return float(p_idFibre) * f_Head_SpaceBetweenFibers - GetHeadWidth() / 2;
}

float t_ScriptStringSail::GetAverageSpaceBetweenFiberOnHead() const {
  if (f_Head_NbFibers != 0) return f_Head_SpaceBetweenFibers;
  const int32_t espaces = f_FibreList->listeSpaceBetweenFibre().Count();
  // Without spacings there is nothing to divide by, so a fixed value is returned.
  if (espaces == 0) return kEspacementMelangeSansEspace;
  return f_FibreList->GetTotalWidthHead() / float(espaces);
}

// A fibre head multiplies its count by the denier of one fibre, so 4 fibres of 1500 give 6000. For
// a tape, f_FiberName serves as the catalogue key, and a null catalogue gives 0.
float t_ScriptStringSail::GetTotalDenier(const t_CatalogueTape* p_CatalogueTapes) const {
  if (IsTapeScript()) {
    if (p_CatalogueTapes == nullptr) return 0;
    return denierParBandeDuCatalogue(*p_CatalogueTapes, f_FiberName);
  }
  if (f_Head_NbFibers != 0) return float(f_Head_NbFibers) * f_FiberDenier;
  return f_FibreList->TotalDenier();
}

// ---- Parametric values ----

void t_ScriptStringSail::FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const {
  const t_ParametricService& service = ParametricService();
  // An empty parametric text means the value is a plain number, and nothing is published for it.
  if (!f_VariableNbPassesReel.empty())
    service.AddParamToVariableList(f_VariableNbPassesReel, std::string(), TM_SANSUNITE, float(f_NbPassesReel),
                                   TU_NOUNIT, /*p_useLargeUnit=*/false, /*p_visible=*/true, p_table,
                                   p_reference + "_PassNumber");
  if (!f_VariableLargeurSangle.empty())
    service.AddParamToVariableList(f_VariableLargeurSangle, std::string(), TM_LONGUEUR, f_LargeurSangle, TU_MM,
                                   /*p_useLargeUnit=*/false, /*p_visible=*/true, p_table,
                                   p_reference + "_WebbingWidth");
}

// Each value is taken only when the service reports one for its text. Both calls share valeur and
// pv_needRecalc, so each result has to be used before the next call.
void t_ScriptStringSail::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  const t_ParametricService& service = ParametricService();
  float valeur = 0;
  std::string texteValeur;
  int32_t passes = 0;
  // A value that is not a number, or that no count can hold, keeps the counts.
  if (service.UpdateParamFromVariableList(f_VariableNbPassesReel, p_table, valeur, texteValeur, pv_needRecalc) &&
      tronquerVersEntier32(valeur, passes)) {
    // A value of 12.7 sets both counts to 12; the separate representation count is overwritten
    // too.
    f_NbPassesReel = passes;
    f_NbPassesRepresentation = passes;
  }
  if (service.UpdateParamFromVariableList(f_VariableLargeurSangle, p_table, valeur, texteValeur, pv_needRecalc))
    f_LargeurSangle = valeur;
}

void t_ScriptStringSail::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  const t_ParametricService& service = ParametricService();
  std::string resultat;
  service.RenameVariableInParam(f_VariableNbPassesReel, p_oldName, p_newName, resultat);
  f_VariableNbPassesReel = resultat;
  // The same buffer receives both texts, so it is emptied to keep the pass count's text out of the
  // webbing width's.
  resultat.clear();
  service.RenameVariableInParam(f_VariableLargeurSangle, p_oldName, p_newName, resultat);
  f_VariableLargeurSangle = resultat;
}

// ---- t_liste_ScriptStringSail ----

bool t_liste_ScriptStringSail::CustomMode() const {
  // Null entries are skipped, and only the exact value 1 counts; other non-zero modes do not.
  for (const auto& script : f_items)
    if (script && script->f_customMode == 1) return true;
  return false;
}
