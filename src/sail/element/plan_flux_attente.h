#pragma once
// Stand-in plan section until the plan's own stream lands: the plan type, a few plotting
// options and the seam polylines of the root zone (read through and dropped), so that a
// sail's plans can be written, read back and timed.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class TStream;
class t_VoileSk;
class t_plan_de_coupe;

std::unique_ptr<t_plan_de_coupe> LoadPlanFromStreamAttente(t_VoileSk* p_parent, bool p_optimisation_NoYarnScriptCalculation,
                                                           t_ReelTypeEnum p_reelType, const t_chaine8& p_version,
                                                           TStream& p_stream, int32_t p_typePlan);
void EcrirePlanToStreamAttente(const t_plan_de_coupe& p_plan, TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType);
// Seam polylines the stand-in writes after a plan of that address (tests and benchmarks);
// each of p_nbPoints points.
void DefinirCouturesAttente(const t_plan_de_coupe* p_plan, int32_t p_nbCoutures, int32_t p_nbPoints);
