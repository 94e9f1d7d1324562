#pragma once
// The boats the rig scene tests build: a reference monohull with every spar and wire the
// builder makes, and a boat-measured mainsail whose foot gives the boom.

#include <memory>

#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"

namespace rig_scene_boats {

// The reference boat: a modern monohull, two swept spreaders (the second shorter), crane,
// jumper and runners, I and I1 given.
inline std::unique_ptr<t_BoatGenOD> BateauReference() {
  auto S = std::make_unique<t_BoatGenOD>();
  S->f_P = 12;
  S->f_E = 4;
  S->f_I = 13;
  S->f_J = 4.2f;
  S->f_I1 = 11;
  S->f_J1 = 3.5f;
  S->f_BASRoof = 0.8f;
  S->f_MastRakeDegre = 1.5f;
  S->f_MastWidth = 0.16f;
  S->f_MastThickness = 0.1f;
  S->f_MainMaxLuffToTopMast = 0.3f;
  S->f_TackToBackStay = 5.5f;
  S->f_CraneLength = 0.2f;
  S->f_guignol = "1";
  S->f_bastaques = "1";
  S->f_mast_NbBdf = 2;
  S->f_mast_TypeBdf = "Swept";
  S->f_mast_MastBend = "Medium";
  S->f_Spreader1height = 4.5f;
  S->f_Spreader2height = 8.5f;
  S->f_Spreader1Length = 0.9f;
  S->f_Spreader2Length = 0.7f;
  S->f_ChainPlatesDistance = 1.6f;
  S->f_ChainPlatesPosVsBackMast = 0.3f;
  S->f_WaterlineToDeckAtMastPos = 1.0f;
  S->f_WaterlineToDeckAtForestayPos = 0.9f;
  S->f_WaterlineToDeckAtInnerstayPos = 0.95f;
  S->f_WaterlineToDeckAtBowspritPos = 0.85f;
  S->f_WaterlineToDeckAtStern = 0.7f;
  S->f_RoofToDeckAtMastPos = 0.3f;
  S->f_HullType = 0;
  S->f_HullLengthOverAll = 10;
  S->f_HullMaxBeam = 3.3f;
  S->f_HullForestayToBow = 0.5f;
  return S;
}

// A boat-measured mainsail whose foot makes the boom.
inline std::unique_ptr<t_GvKwoOD> GvReference() {
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->f_ISBOATMEASUREMENT = 1;
  gv->f_B_MAXLUFF = 12;
  gv->f_B_MAXFOOT = 4;
  return gv;
}

}  // namespace rig_scene_boats
