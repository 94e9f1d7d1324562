#pragma once
// The current measurement-rule set as the lower layers see it: the rule file, the rule
// and point names it uses, and the points it can return. The rules subsystem derives its
// rule set from this class and hands it out through the software object's hook.

#include <string>

#include "foundation/ke_decla.h"
#include "platform/string_list.h"

class t_gaugeParameters {
public:
  virtual ~t_gaugeParameters() = default;

  std::string f_filePathGauge;
  TStringList f_nomsPolygoneUsedForGauge;
  TStringList f_nomsPointsUsedForGauge;

  // The point of that name; pv_erreur is set when the rule set cannot return it.
  virtual t_vect3 RetournePoint(const std::string& p_nom, bool& pv_erreur) = 0;
};
