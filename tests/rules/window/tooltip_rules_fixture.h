#pragma once
// The rules the tool-tip window's tests draw: a point at mid-luff, a line from it to the
// clew and a formula on the luff, laid on a small test sail.

#include <memory>
#include <string>
#include <vector>

#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"

namespace tooltip_rules_fixture {

// A point at mid-luff, a line from it to the clew, and a formula on the luff; published
// with those names.
inline std::vector<std::string> TexteRegles(const std::string& p_formule = "[Luff]*2") {
  return {"Rules",
          "v1",
          "3",
          "#1",
          "1{[Luff]<50<1<TU_M<TU_M}{P<A<B}",
          "#2",
          "10{P<Clew}{L}",
          "#3",
          "5{" + p_formule + "}{Twice<m<LENGTH}",
          "#Measurements",
          "[Luff]<L<Twice<A",
          "#Points",
          "P<Clew",
          "#ConfigName",
          "cfg",
          "#NbLoops",
          "3",
          "#AdjustementsCount",
          "0",
          "#Adjustements",
          "#Alerts",
          "0"};
}

// The rules read from that text, stored as read from p_chemin and attached to the sail.
inline std::unique_ptr<t_gaugeParameters> Regles(t_VoileSk* p_voile, const std::string& p_chemin,
                                                 const std::string& p_formule = "[Luff]*2") {
  auto g = std::make_unique<t_gaugeParameters>(p_voile);
  TStringList lignes;
  for (const std::string& l : TexteRegles(p_formule)) lignes.Add(l);
  g->LoadGaugeFromStringList(lignes);
  g->f_filePathGauge = p_chemin;
  g->updateWithVoileSk(p_voile);
  return g;
}

}  // namespace tooltip_rules_fixture
