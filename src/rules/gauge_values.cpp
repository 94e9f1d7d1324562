// Measurement values by name, the special measurements of a sail and the alert check.

#include <cmath>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/text_basics.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_zones_donnees.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// Gives the value, type and texts of a measurement from its name or from its curve, and checks
// values against the alert limits. A name is first tried as a special measurement, computed from
// the sail's mould, skeleton or plans, then looked up among the marking curves. A curve with a
// polyline is worth its length, and one without is worth its stored formula result. The alert
// check goes through the same lookup, since a limit may itself be the name of a measurement.
t_vect3 valeurs_moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

t_vect3 valeurs_vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Products and sum are made in double, so the lengths derived from it do not lose more precision
// than the float coordinates already have.
double valeurs_scalaire(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

enum class valeurs_Special { Aucune, Area, SailArea, Ratio, HeadAngle, HeadTwist, LuffTape, LuffPlotline };

struct valeurs_NomSpecial {
  const char* nom;
  valeurs_Special quoi;
};

// Two names may share one computation, as "Area" and "Mould-area" do.
constexpr valeurs_NomSpecial kNomsSpeciaux[] = {
    {"Area", valeurs_Special::Area},
    {"Mould-area", valeurs_Special::Area},
    {"Sail-area", valeurs_Special::SailArea},
    {"Ratio", valeurs_Special::Ratio},
    {"GeometryHeadAngle", valeurs_Special::HeadAngle},
    {"GeometryHeadTwist", valeurs_Special::HeadTwist},
    {"Luff-tape-deduction", valeurs_Special::LuffTape},
    {"Luff-plotline-distance", valeurs_Special::LuffPlotline},
};

// Case is ignored, and each name is accepted with or without its brackets, so "[area]" and "Area"
// are the same measurement.
valeurs_Special valeurs_special(const std::string& p_nom) {
  for (const auto& s : kNomsSpeciaux)
    if (SameText(p_nom, s.nom) || SameText(p_nom, std::string("[") + s.nom + "]")) return s.quoi;
  return valeurs_Special::Aucune;
}

float valeurs_aire(t_VoileSk* p_voile) {
  t_surface_trimora* moule = p_voile ? p_voile->surfaceMoule() : nullptr;
  return moule ? moule->superficie(/*p_avecRecouvrement=*/false) : 0.f;
}

// Each case sets the type before it can return 0, so the caller still gets the right kind of unit
// when the sail or its skeleton is absent.
float valeurs_specialValeur(valeurs_Special p_quoi, t_VoileSk* p_voile, t_TypeMesure& pv_type) {
  t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  switch (p_quoi) {
    case valeurs_Special::Area: pv_type = TM_SURFACE; return valeurs_aire(p_voile);
    case valeurs_Special::SailArea: {
      pv_type = TM_SURFACE;
      float aire = valeurs_aire(p_voile);
      // Without a batten plan or its zone tree nothing is subtracted, and the result equals the
      // mould area.
      if (p_voile && p_voile->PlanDeLattes() && p_voile->PlanDeLattes()->arbre_zones())
        aire -= zone_modifs_contour::SurfaceNegatifLattes(*p_voile->PlanDeLattes()->arbre_zones());
      return aire;
    }
    case valeurs_Special::Ratio: {
      pv_type = TM_SANSUNITE;
      if (!sk) return 0;
      const t_triangle t = sk->GetTriangle();
      // The ratio is the tack-to-halyard length over the tack-to-clew length: 12 over 4 gives 3. A
      // zero base gives 0 instead of a division by zero.
      const double bas = std::sqrt(valeurs_scalaire(valeurs_moins(t.ecoute, t.amure), valeurs_moins(t.ecoute, t.amure)));
      const double haut = std::sqrt(valeurs_scalaire(valeurs_moins(t.drisse, t.amure), valeurs_moins(t.drisse, t.amure)));
      return bas > 0 ? float(haut / bas) : 0.f;
    }
    case valeurs_Special::HeadAngle:
    case valeurs_Special::HeadTwist: {
      pv_type = TM_ANGLE;
      if (!sk) return 0;
      const t_triangle t = sk->GetTriangle();
      // One computation yields both results: the second component is the head angle, the first is
      // the twist.
      const t_vect2 angles = AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse);
      return p_quoi == valeurs_Special::HeadAngle ? angles[1] : angles[0];
    }
    case valeurs_Special::LuffTape: {
      pv_type = TM_LONGUEUR;
      if (!sk || sk->Mode_Profil_Sur_Corne()) return 0;
      bool luffGeo = false, headGeo = false, iLt = false;
      int32_t foot = 0, leech = 0;
      // Only iLt matters here; the other modes are received because the function returns them
      // together. The offset applies only when the default adjustments set iLt.
      GetDefaultAdjustmentModes(p_voile, luffGeo, headGeo, foot, leech, iLt);
      return iLt ? sk->LuffTapeOffset() : 0.f;
    }
    case valeurs_Special::LuffPlotline: {
      pv_type = TM_LONGUEUR;
      t_plan_de_coupe* habillage = p_voile ? p_voile->PlanHabillage() : nullptr;
      return habillage && habillage->arbre_zones()
                 ? zone_requetes::Reglages(*habillage->arbre_zones()).f_LuffEdgeDrawingSize
                 : 0.f;
    }
    case valeurs_Special::Aucune: break;
  }
  return 0;
}

// The head's length is negative when its aft corner lies forward of the fore corner.
bool valeurs_corneInversee(t_VoileSk* p_voile) {
  t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  if (!sk) return false;
  const t_triangle t = sk->GetTriangle();
  // The cross product of the luff and the foot is normal to the sail triangle, and crossing it
  // with the luff gives w, perpendicular to the luff and pointing to the clew side. With tack
  // (0,0,0), halyard (0,0,10) and clew (5,0,0), w is (10,0,0); an aft corner at (-1,0,10) gives
  // -10, so the head is inverted.
  const t_vect3 guindant = valeurs_moins(t.drisse, t.amure);
  t_vect3 n = valeurs_vectoriel(guindant, valeurs_moins(t.ecoute, t.amure));
  const double l = std::sqrt(valeurs_scalaire(n, n));
  // A flat triangle has no normal: n stays zero, the final product is 0 and the head is not
  // reported as inverted.
  if (l > 0) n = {float(n[0] / l), float(n[1] / l), float(n[2] / l)};
  const t_vect3 w = valeurs_vectoriel(n, guindant);
  return valeurs_scalaire(w, valeurs_moins(t.corne, t.drisse)) < 0;
}

}  // namespace

void FillSpecialMeasurementNames(TStringList* p_noms, TStringList* p_nomsCrochets, int32_t p_quoi) {
  std::vector<const char*> noms{"Area", "Mould-area", "Sail-area", "Ratio"};
  // The two luff names are added only for -1 and 1. Either output list may be null, and names are
  // appended to what it already holds.
  if (p_quoi == -1 || p_quoi == 1) {
    noms.push_back("Luff-tape-deduction");
    noms.push_back("Luff-plotline-distance");
  }
  for (const char* n : noms) {
    if (p_noms) p_noms->Add(n);
    if (p_nomsCrochets) p_nomsCrochets->Add(std::string("[") + n + "]");
  }
}

bool t_gaugeParameters::RetourneValeurGauge(const t_markageCourbe* p_courbe, const std::string& p_nom,
                                            float& pv_valeur, t_TypeMesure& pv_type, std::string& pv_unite,
                                            std::string& pv_warning, std::string& pv_comment,
                                            std::string& pv_valeurTexte) {
  // The outputs are reset first, so a caller reusing its variables does not see texts from a
  // previous measurement.
  pv_type = TM_LONGUEUR;
  pv_unite.clear();
  pv_warning.clear();
  pv_comment.clear();
  pv_valeurTexte.clear();
  // Special names are tried only when no curve is given. With a curve, its own content gives the
  // value and p_nom serves only for the head test below.
  if (!p_courbe) {
    if (const valeurs_Special s = valeurs_special(p_nom); s != valeurs_Special::Aucune) {
      pv_valeur = valeurs_specialValeur(s, f_voileSk, pv_type);
      return true;
    }
  }
  bool erreur = false;
  const t_markageCourbe trouvee = p_courbe ? t_markageCourbe{} : GetMarkageCourbe(p_nom, erreur);
  // The caller's curve is used in place, and the local copy serves only when the curve was looked
  // up by name.
  const t_markageCourbe& c = p_courbe ? *p_courbe : trouvee;
  // Only the lookup can set this. An unknown name gives 0 without unit type and returns false, so
  // callers can tell it from a measurement that is really 0.
  if (erreur) {
    pv_valeur = 0;
    pv_type = TM_SANSUNITE;
    return false;
  }
  if (c.Polygone) {
    // The type stays the length set at the start, and the formula fields of the curve are ignored.
    pv_valeur = c.Polygone->longueur_dev();
    if (p_nom == "[Head]" && valeurs_corneInversee(f_voileSk)) pv_valeur = -pv_valeur;
  } else {
    pv_valeur = c.FormulaValue;
    pv_valeurTexte = c.FormulaValueText;
    pv_type = c.FormulaTypeMesure;
    pv_unite = c.FormulaUnit;
    pv_comment = c.Comment;
  }
  pv_warning = c.Warning;
  return true;
}

bool t_gaugeParameters::RetourneValeurGauge(const t_markageCourbe* p_courbe, const std::string& p_nom,
                                            float& pv_valeur, t_TypeMesure& pv_type, std::string& pv_unite) {
  std::string warning, comment, texte;
  return RetourneValeurGauge(p_courbe, p_nom, pv_valeur, pv_type, pv_unite, warning, comment, texte);
}

bool t_gaugeParameters::RetourneValeurGauge(const std::string& p_nom, std::string& pv_valeurTexte,
                                            std::string& pv_commentaire, std::string& pv_avertissement,
                                            std::string& pv_uniteFormule, t_TypeMesure& pv_type,
                                            double& pv_valeur) {
  float valeur = 0;
  const bool ok = RetourneValeurGauge(nullptr, p_nom, valeur, pv_type, pv_uniteFormule, pv_avertissement,
                                      pv_commentaire, pv_valeurTexte);
  pv_valeur = valeur;
  return ok;
}

// Returns 1 when the value respects the limits, 0 when it does not, and -1 when there is nothing
// to check: no alert of that name, a text measurement, or no usable limit. Only a result of 0
// touches the warning.
int32_t t_gaugeParameters::CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_type, double p_valeur,
                                                std::string& pv_avertissement) {
  int32_t i = -1;
  for (int32_t k = 0; k < f_alertsMeasurements.Count() && i < 0; ++k)
    if (SameText(f_alertsMeasurements[k], p_nom)) i = k;
  if (i < 0 || p_type == TM_TEXT) return -1;
  // A limit is a number or the name of a measurement, whose current value is then used. A blank or
  // unknown one counts as absent, leaving the other limit to decide alone.
  auto borne = [&](const TStringList& p_liste, double& pv_borne) {
    const std::string texte = i < p_liste.Count() ? Trim(p_liste[i]) : std::string();
    if (texte.empty()) return false;
    // The decimal separator is fixed to a point, so stored limits read the same under different
    // regional settings.
    if (TryStrToFloat(texte, pv_borne, '.')) return true;
    float v = 0;
    t_TypeMesure t = TM_LONGUEUR;
    std::string unite;
    if (!RetourneValeurGauge(nullptr, texte, v, t, unite)) return false;
    pv_borne = v;
    return true;
  };
  double mini = 0, maxi = 0;
  const bool avecMini = borne(f_alertsMin, mini);
  const bool avecMaxi = borne(f_alertsMax, maxi);
  // The limits themselves are allowed: with 2 and 5, a value of 5 passes and 5.5 does not.
  const bool dehors = (avecMini && p_valeur < mini) || (avecMaxi && p_valeur > maxi);
  if (!dehors) return avecMini || avecMaxi ? 1 : -1;
  // The comparison above was made in standard units; display units and their decimals serve only
  // for the message.
  const t_Unite standard = UniteStandardTypeMesure(p_type, false, false);
  t_Unite affichage = standard;
  int32_t decimales = 3;
  if (const t_configRecord_Units* unites = DisplayUnits()) {
    affichage = UnitOfTypeMesure(*unites, p_type, false);
    decimales = DigitsOfTypeMesure(*unites, p_type, false);
  }
  auto formater = [&](double v) {
    return ValeurToStrUnite(standard, affichage, p_type, v, NbDecimalesUnite(affichage, decimales, p_type), false);
  };
  std::string texte = "Value out of range [";
  // An absent limit is left out of the message, so a maximum alone shows only the right-hand side.
  if (avecMini) texte += formater(mini) + " < ";
  texte += " X ";
  if (avecMaxi) texte += " < " + formater(maxi);
  texte += "]";
  // The message is appended after " / ", which preserves a warning already carried by the
  // measurement.
  if (!pv_avertissement.empty()) pv_avertissement += " / ";
  pv_avertissement += texte;
  return 0;
}
