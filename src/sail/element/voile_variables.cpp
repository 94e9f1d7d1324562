// The sail's variables: every plan's and the properties' variables in one sorted list,
// their update, and the variables measured on the sail.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_math_double.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/element/voile_bords_communs.h"
#include "sail/seams/zone_variables.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/parametric_service.h"

using namespace dbl;

namespace {

const char* const kVariablesLogSender = "t_VoileSk";
// Reference passed along with the properties' variables, as each plan passes its own from
// variables_Plans.
const char* const kVariablesReferenceProprietes = "SailProp";
// What SHW and LP hold when they cannot be measured.
constexpr float kVariablesMesureAbsente = 0.001f;

// The plans in the order their variables are listed and updated, with their references.
struct variables_Plan {
  // Borrowed from the sail and possibly null; the listing and the update both test it before
  // asking for its zones.
  t_plan_de_coupe* plan;
  const char* reference;
};

// The pointers are read from the sail on each call, so a plan replaced in between is picked up by
// the next one.
std::vector<variables_Plan> variables_Plans(const t_VoileSk& p_voile) {
  return {{p_voile.PlanDeLattes(), "BattensLayout_ZoneA"},
          {p_voile.PlanDeCoupe(), "SeamsLayout_ZoneA"},
          {p_voile.PlanDePatches(), "PatchesLayout_ZoneA"},
          {p_voile.PlanFibres(), "YarnsLayout_ZoneA"},
          {p_voile.PlanHabillage(), "DetailsLayout_ZoneA"}};
}

// Deep copy by index. p_dest is emptied before p_source is read, so the two must be different
// lists.
void variables_CopierListeReels(const t_liste_liste_reels& p_source, t_liste_liste_reels& p_dest) {
  p_dest.vider();
  for (int32_t i = 0; i < p_source.Count(); ++i) {
    const t_liste_reels* l = p_source.get_liste_reels(i);
    // A null entry becomes an empty list, so the entries after it keep their index.
    p_dest.ajouter(l ? t_liste_reels::copie(*l) : std::make_unique<t_liste_reels>());
  }
}

// Same rules as variables_CopierListeReels: distinct lists, and an empty list in place of a null
// entry.
void variables_CopierListeBooleens(const t_liste_liste_Boolean& p_source, t_liste_liste_Boolean& p_dest) {
  p_dest.vider();
  for (int32_t i = 0; i < p_source.Count(); ++i) {
    const t_liste_Boolean* l = p_source.GET_valeur(i);
    p_dest.ajouter(l ? t_liste_Boolean::copie(*l) : std::make_unique<t_liste_Boolean>());
  }
}

// Linear search that returns the first match, or -1. With duplicates the earlier entry wins: in a
// list holding Luff then LUFF, both spellings give 0.
int32_t variables_IndexSansCasse(const TStringList& p_liste, const std::string& p_nom) {
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    if (AnsiSameText(p_liste[i], p_nom)) return i;
  return -1;
}

}  // namespace

// Gathers all sources into local parallel lists, sorts the names, then looks each one up again to
// append its values in sorted order. The names in p_variableList are replaced, while the value,
// text, type and unit lists are appended to, so they must arrive empty if index i is to mean the
// same variable in all of them. The unsorted outputs keep the gathering order. Names b, A gathered
// with values 1, 2 come out as A, b with 2, 1.
void t_VoileSk::FillVariableListVSK(TStringList& p_variableList, t_liste_reels& p_defaultValues,
                                    TStringList& p_defaultValuesText, t_listeTypeMesure& p_typeMesureList,
                                    t_listeUniteMesure& p_uniteMesureList, t_liste_Boolean& p_UseLargeUnitList,
                                    t_liste_Boolean* p_VarFromFormula, t_liste_Boolean* p_VarVisible,
                                    TStringList* p_listeVarsUnChecked, TStringList* p_usedByNotSorted,
                                    t_liste_liste_reels* p_usedByValuesListNotSorted,
                                    t_liste_liste_Boolean* p_usedByInFormulaListNotSorted,
                                    TStringList* p_variableListNotSorted) {
  TStringList noms, textes, usedBy;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandesUnites, depuisFormule, visibles;
  t_liste_liste_reels usedByValeurs;
  t_liste_liste_Boolean usedByDansFormule;
  t_VariableTableCollect table;
  table.lier(noms, valeurs, textes, types, unites, grandesUnites, depuisFormule, visibles);
  // The three used-by lists are bound together or not at all: asking for one makes the table
  // collect all three.
  if (p_usedByNotSorted || p_usedByValuesListNotSorted || p_usedByInFormulaListNotSorted) {
    table.p_usedBy = &usedBy;
    table.p_usedByValuesList = &usedByValeurs;
    table.p_usedByInFormulaList = &usedByDansFormule;
  }

  // Properties are gathered first, so their entry wins the lookup below if a plan lists the same
  // name.
  if (f_ProprietesVoile) f_ProprietesVoile->FillVariableList(table, kVariablesReferenceProprietes);
  for (const variables_Plan& p : variables_Plans(*this))
    if (p.plan && p.plan->arbre_zones())
      zone_variables::FillVariableList((*p.plan->arbre_zones()), table, true, p.reference);

  // Settled before the lookup, so no type appended below is TM_UNDEFINED; a type missing
  // altogether gets the same TM_SANSUNITE.
  types.EditValues([](std::vector<t_TypeMesure>& valeurs) {
    for (t_TypeMesure& t : valeurs)
      if (t == TM_UNDEFINED) t = TM_SANSUNITE;
  });


  // Only the copy is sorted. noms must keep the gathering order, because its indexes address the
  // parallel lists.
  p_variableList.Lines() = noms.Lines();
  if (p_variableListNotSorted) p_variableListNotSorted->Lines() = noms.Lines();
  if (p_usedByNotSorted) p_usedByNotSorted->Lines() = usedBy.Lines();
  if (p_usedByValuesListNotSorted) variables_CopierListeReels(usedByValeurs, *p_usedByValuesListNotSorted);
  if (p_usedByInFormulaListNotSorted) variables_CopierListeBooleens(usedByDansFormule, *p_usedByInFormulaListNotSorted);

  std::vector<std::string>& tries = p_variableList.Lines();
  // Comparing upper-case forms keeps the order in line with the case-blind lookup; being stable,
  // the sort leaves names that differ only in case in gathering order.
  std::stable_sort(tries.begin(), tries.end(), [](const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) < AnsiUpperCase(b);
  });
  // A source that appended fewer entries to a list than names leaves its defaults.
  auto valeurOu = [](const auto& p_liste, int32_t i, auto p_defaut) {
    return i < p_liste.Count() ? p_liste.Items()[size_t(i)] : p_defaut;
  };
  for (const std::string& nom : tries) {
    // Found in every case, since each sorted name was copied from noms. Names that differ only in
    // case share the first one's index and therefore its values.
    const int32_t i = variables_IndexSansCasse(noms, nom);
    p_defaultValues.Ajouter(valeurOu(valeurs, i, 0.0f));
    p_defaultValuesText.Add(i < textes.Count() ? textes[i] : std::string());
    p_typeMesureList.ajouter(valeurOu(types, i, TM_SANSUNITE));
    p_uniteMesureList.ajouter(valeurOu(unites, i, t_Unite{}));
    p_UseLargeUnitList.ajouter(valeurOu(grandesUnites, i, false));
    if (p_VarFromFormula) p_VarFromFormula->ajouter(valeurOu(depuisFormule, i, false));
    // A variable is visible unless its source says otherwise, whereas the other missing flags
    // default to false.
    if (p_VarVisible) p_VarVisible->ajouter(valeurOu(visibles, i, true));
  }
  if (p_listeVarsUnChecked) p_listeVarsUnChecked->Lines() = f_listeVariableNamesUnChecked.Lines();
}

// Works in three stages: the formula intermediates of all plans, then the properties, then a full
// pass over each plan with its rebuild. The table holds pointers to the caller's lists, not
// copies, so whatever one stage changes in them is seen by the next.
void t_VoileSk::UpdateVariables(TStringList& p_variableList, t_liste_reels& p_variableValues,
                                TStringList& p_variableValuesText, t_liste_Boolean* p_variableNeedRecalc,
                                TStringList* p_listeVarsUnChecked, t_listeTypeMesure* p_listeTypeMesure) {
  // Stored before the table is bound, because the table points at the sail's own list; null keeps
  // the names from an earlier call.
  if (p_listeVarsUnChecked) f_listeVariableNamesUnChecked.Lines() = p_listeVarsUnChecked->Lines();
  t_VariableTableResolve table;
  table.p_variableList = &p_variableList;
  table.p_variableValues = &p_variableValues;
  table.p_variableValuesText = &p_variableValuesText;
  table.p_variableNeedRecalc = p_variableNeedRecalc;
  table.p_listeVarsUnChecked = &f_listeVariableNamesUnChecked;
  table.p_listeTypeMesure = p_listeTypeMesure;

  // Formula intermediate variables first: the other settings may use them.
  for (const variables_Plan& p : variables_Plans(*this)) {
    t_arbre_zones* arbre = p.plan ? p.plan->arbre_zones() : nullptr;
    if (!arbre) continue;
    bool recalcul = false;
    zone_variables::UpdateVariables(*arbre, table, true, recalcul, /*p_updateOnlyFormulaIntermediateVarList=*/true);
    // One repeat when the first run asks for it, not a loop until nothing changes, so the work
    // stays bounded.
    if (recalcul) zone_variables::UpdateVariables(*arbre, table, true, recalcul, true);
  }
  if (f_ProprietesVoile) {
    // Needed by the call but not acted on: the properties are updated once, and the full plan
    // passes follow anyway.
    bool recalcul = false;
    f_ProprietesVoile->UpdateVariables(table, recalcul);
  }
  // A full zone update always reports a change: the script-block values it stores do not
  // invalidate anything, so this rebuild is what brings them into the plan.
  for (const variables_Plan& p : variables_Plans(*this)) {
    if (!p.plan || !p.plan->arbre_zones()) continue;
    auto passe = [&] {
      bool recalcul = false;
      if (zone_variables::UpdateVariables((*p.plan->arbre_zones()), table, true, recalcul, false)) {
        // The rebuild belongs to the pass, so a second pass works on the plan as the first one
        // left it.
        p.plan->invalider();
        AppelReconstruirePlan(p.plan);
      }
      return recalcul;
    };
    // At most two passes per plan: the second runs when the first reports a recalculation, and its
    // own report is ignored.
    if (passe()) passe();
  }
  // Runs after the last plan has been rebuilt, so it sees all of them in their new state.
  AppelRaffraichirIdentificationGlobale(*this);
  // Set on every call, even when no value has changed.
  SetVoileModified(true);
}

// ---- Measured variables

namespace {

// What several measured variables share, each computed at most once per call.
class variables_Mesures {
public:
  // Keeps a reference and never measures an edge again, so the object must live no longer than one
  // call during which the sail's shape stays the same. The skeleton must exist before a measure is
  // asked for.
  explicit variables_Mesures(t_VoileSk& p_voile) : f_voile(p_voile) {}

  float LongueurGuindant() {
    calculerGuindant();
    return f_longueurGuindant;
  }
  float LongueurChute() {
    calculerChute();
    return f_longueurChute;
  }

  // Length of a geodesic on the mould between the middle of the luff and the middle of the leech.
  // Both edges are prepared first, because the mid-points come with their lengths.
  float SHW() {
    calculerGuindant();
    calculerChute();
    const double d = norm(of(f_milieuGuindant) - of(f_milieuChute));
    // The precision follows the straight distance and is capped by kPrecisionGeodesique: d = 2
    // asks for 0.01, unless the cap is smaller.
    const float precision = d / 200 <= voile_bords::kPrecisionGeodesique ? float(d / 200)
                                                                         : voile_bords::kPrecisionGeodesique;
    voile_bords::PlanReference coupe(f_voile, nullptr, 0);
    auto g = voile_bords::GeodesiqueMoule(f_voile, coupe.arbre(), f_milieuGuindant, f_milieuChute, precision);
    if (!g) {
      LogToAttachedAppenders(WARN_LEVEL, kVariablesLogSender,
                             "SHW not measured: no geodesic from mid-luff to mid-leech; 0.001 is kept");
      // The caller still gets a number, and the log entry is what tells a failed measure from a
      // real one.
      return kVariablesMesureAbsente;
    }
    return g->longueur_dev();
  }

  float LP() {
    t_skeleton& sk = *f_voile.skeleton();
    t_Contour& C = sk.contour();
    // A symmetric skeleton or a contour refused by LPMesurable ends here without a log entry. The
    // count is tested because premier() below needs a first point.
    if (sk.Symetrique() || !t_VoileSk::LPMesurable(C) || C.Polygone_chute().Count() == 0)
      return kVariablesMesureAbsente;
    voile_bords::PlanReference coupe(f_voile, f_voile.PlanDeCoupe(), 0);
    int32_t indice = 0;
    // Runs from the first leech point to the luff as a whole, not to its middle. indice has to be
    // passed but its result is not used.
    auto g = f_voile.calculShortestGeodesicDistance(coupe.arbre(), C.Polygone_chute().premier(),
                                                    &C.Polygone_guindant(), /*p_HighAccuracy=*/false, indice);
    if (!g) {
      LogToAttachedAppenders(WARN_LEVEL, kVariablesLogSender,
                             "LP not measured: no geodesic from the clew to the luff; 0.001 is kept");
      return kVariablesMesureAbsente;
    }
    return g->longueur_dev();
  }

private:
  // The length comes first, since the mid-point is taken at half of it: a luff of 12 gives the
  // point at 6. The flag is set last, so after an exception the edge would be measured again.
  void calculerGuindant() {
    if (f_guindantOk) return;
    t_polygone_3d& guindant = f_voile.skeleton()->contour().Polygone_guindant();
    f_longueurGuindant = guindant.longueur_dev();
    f_milieuGuindant = guindant.PointaDev(f_longueurGuindant / 2, true, true);
    f_guindantOk = true;
  }
  // The pointer doubles as the done flag. The sail fills this polygon, whereas the luff is read
  // directly from the contour.
  void calculerChute() {
    if (f_chute) return;
    f_chute = std::make_unique<t_polygone_3d>();
    f_voile.FillPolysChute(nullptr, f_chute.get(), nullptr, nullptr, 0);
    f_longueurChute = f_chute->longueur_dev();
    // An empty leech has no point to take, so its middle is set to the origin.
    f_milieuChute = f_chute->Count() > 0 ? f_chute->PointaDev(f_longueurChute / 2, true, true) : t_vect3{0, 0, 0};
  }

  t_VoileSk& f_voile;
  bool f_guindantOk = false;
  float f_longueurGuindant = 0;
  t_vect3 f_milieuGuindant{0, 0, 0};
  std::unique_ptr<t_polygone_3d> f_chute;  // the modified leech, freed with the call
  float f_longueurChute = 0;
  t_vect3 f_milieuChute{0, 0, 0};
};

struct variables_Auto {
  const char* nom;
  t_TypeMesure type;
  bool recalcul;
  // Null for a variable with no value for the sail as a whole; in the table these are exactly the
  // entries whose recalcul is true.
  std::function<float(t_VoileSk&, variables_Mesures&)> valeur;
};

// The two foot lengths differ only in the FillPolysBordure output that receives the polygon: the
// fourth for the geodesic one, the second for the other.
float variables_LongueurBordure(t_VoileSk& v, bool p_geodesique) {
  t_polygone_3d p;
  if (p_geodesique)
    v.FillPolysBordure(nullptr, nullptr, nullptr, &p, nullptr, 0);
  else
    v.FillPolysBordure(nullptr, &p, nullptr, nullptr, nullptr, 0);
  return p.longueur_dev();
}

// Built on the first call and shared afterwards, so the lambdas keep no state and receive the sail
// and the measures as arguments. The order of entries is the order in which names are appended.
const std::vector<variables_Auto>& variables_TableAuto() {
  using V = t_VoileSk;
  using M = variables_Mesures;
  static const std::vector<variables_Auto> table = {
      {"Luff", TM_LONGUEUR, false, [](V&, M& m) { return m.LongueurGuindant(); }},
      {"Leech", TM_LONGUEUR, false, [](V&, M& m) { return m.LongueurChute(); }},
      {"Foot", TM_LONGUEUR, false, [](V& v, M&) { return variables_LongueurBordure(v, false); }},
      {"FootGeo", TM_LONGUEUR, false, [](V& v, M&) { return variables_LongueurBordure(v, true); }},
      {"Head", TM_LONGUEUR, false, [](V& v, M&) { return v.skeleton()->contour().Polygone_corne().longueur_dev(); }},
      {"SHW", TM_LONGUEUR, false, [](V&, M& m) { return m.SHW(); }},
      {"LP", TM_LONGUEUR, false, [](V&, M& m) { return m.LP(); }},
      {"MouldArea", TM_SURFACE, false,
       [](V& v, M&) { return v.surfaceMoule() ? v.surfaceMoule()->superficie(false) : 0.0f; }},
      {"TackAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetTackAngle(); }},
      {"ClewAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetClewAngle(); }},
      {"HeadFwdAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetHeadFwdAngle(); }},
      {"HeadAftAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetHeadAftAngle(); }},
      {"HeadAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetHeadAngle(); }},
      {"GeometryTackAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetGeometryTackAngle(); }},
      {"GeometryClewAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetGeometryClewAngle(); }},
      {"GeometryHeadFwdAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetGeometryHeadFwdAngle(); }},
      {"GeometryHeadAftAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetGeometryHeadAftAngle(); }},
      {"GeometryHeadAngle", TM_ANGLE, false, [](V& v, M&) { return v.GetGeometryHeadAngle(); }},
      {"CurveLength", TM_LONGUEUR, true, nullptr},
      {"CurveChordLength", TM_LONGUEUR, true, nullptr},
      {"ElementLength", TM_LONGUEUR, true, nullptr},
      {"SailOrientation", TM_ANGLE, false, [](V& v, M&) { return v.skeleton()->defaultSailOrientation(); }},
      {"BluePtEdgeDevLength", TM_LONGUEUR, true, nullptr},
      {"RedPtEdgeDevLength", TM_LONGUEUR, true, nullptr},
      {"CurveAngleVsOutlineAtBluePt", TM_ANGLE, true, nullptr},
      {"CurveAngleVsOutlineAtRedPt", TM_ANGLE, true, nullptr},
  };
  return table;
}

}  // namespace

void t_VoileSk::AjouterAutoGeneratedVars(TStringList& p_variableList, t_liste_reels* p_defaultValues,
                                         TStringList* p_defaultValuesText, t_liste_Boolean* p_variableNeedRecalc,
                                         TStringList* p_listeVarsToCalculate, t_listeTypeMesure* p_listeTypeMesure) {
  // One object serves the whole loop, so Luff, Leech and SHW share the same edge measures.
  variables_Mesures mesures(*this);
  for (const variables_Auto& v : variables_TableAuto()) {
    p_variableList.Add(v.nom);
    // Null asks for every variable; otherwise names match without regard to case. An entry not
    // asked for costs no measure, which spares the geodesics behind SHW and LP.
    const bool aCalculer =
        !p_listeVarsToCalculate || variables_IndexSansCasse(*p_listeVarsToCalculate, v.nom) >= 0;
    if ((p_defaultValues || p_defaultValuesText) && aCalculer) {
      // The lambdas must not run without a skeleton, since several dereference it; the value is
      // then 0, as for an entry with no lambda.
      const float valeur = v.valeur && f_skeleton ? v.valeur(*this, mesures) : 0.0f;
      if (p_defaultValues) p_defaultValues->Ajouter(valeur);
      // Four decimals keep the 0.001 of a failed measure apart from zero: 0.0010 against 0.0000.
      if (p_defaultValuesText) p_defaultValuesText->Add(FormatFixed(valeur, 4));
    }
    if (p_variableNeedRecalc) p_variableNeedRecalc->ajouter(v.recalcul);
    if (p_listeTypeMesure) p_listeTypeMesure->ajouter(v.type);
  }
}
