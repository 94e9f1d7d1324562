#pragma once
// The current measurement-rule set as the lower layers see it: the rule file, the rule
// and point names it uses, and the points it can return. The rules subsystem derives its
// rule set from this class and hands it out through the software object's hook.

#include <string>

#include "foundation/ke_decla.h"
#include "platform/string_list.h"

class t_VoileSk;
enum t_TypeMesure : uint8_t;

class t_interfaceGaugeParameters {
public:
  virtual ~t_interfaceGaugeParameters() = default;

  std::string f_filePathGauge;
  TStringList f_nomsPolygoneUsedForGauge;
  TStringList f_nomsPointsUsedForGauge;

  // The point of that name; pv_erreur is set when the rule set cannot return it.
  virtual t_vect3 RetournePoint(const std::string& p_nom, bool& pv_erreur) = 0;

  // ---- Rule values for the measurement-rules panel; the rules subsystem overrides them.
  // Attaches the sail and rebuilds the marking points and curves.
  virtual void updateWithVoileSk(t_VoileSk* /*p_voile*/) {}
  // The same for a refresh: a rule set may skip it when nothing it reads changed since.
  virtual void refreshWithVoileSk(t_VoileSk* p_voile) { updateWithVoileSk(p_voile); }
  // False when the rule cannot be evaluated. The number is in the standard unit of its kind.
  virtual bool RetourneValeurGauge(const std::string& /*p_nom*/, std::string& /*pv_valeurTexte*/,
                                   std::string& /*pv_commentaire*/, std::string& /*pv_avertissement*/,
                                   std::string& /*pv_uniteFormule*/, t_TypeMesure& /*pv_type*/,
                                   double& /*pv_valeur*/) {
    return false;
  }
  // The in-bounds state; pv_avertissement begins "Value out of range [" when outside.
  virtual int32_t CheckIfMRuleInBounds(const std::string& /*p_nom*/, t_TypeMesure /*p_type*/, double /*p_valeur*/,
                                       std::string& pv_avertissement) {
    pv_avertissement.clear();
    return 0;
  }
};
