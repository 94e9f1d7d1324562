// Stand-in plan section until the plan's own stream lands.

#include "sail/element/plan_flux_attente.h"

#include <map>
#include <utility>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"

namespace {

// Seam counts and point counts the stand-in writes, by plan.
std::map<const t_plan_de_coupe*, std::pair<int32_t, int32_t>>& couturesAttente() {
  // Built on first use and shared by DefinirCouturesAttente and the writer. The key is the plan's
  // address alone; the table does not own the plan.
  static std::map<const t_plan_de_coupe*, std::pair<int32_t, int32_t>> table;
  return table;
}

}  // namespace

void DefinirCouturesAttente(const t_plan_de_coupe* p_plan, int32_t p_nbCoutures, int32_t p_nbPoints) {
  couturesAttente()[p_plan] = {p_nbCoutures, p_nbPoints};
}

std::unique_ptr<t_plan_de_coupe> LoadPlanFromStreamAttente(t_VoileSk* p_parent, bool, t_ReelTypeEnum p_reelType,
                                                           const t_chaine8&, TStream& p_stream, int32_t p_typePlan) {
  const int32_t typeLu = ReadIntegerFromStream(p_stream);
  auto plan = std::make_unique<t_plan_de_coupe>(p_parent, p_typePlan);
  // The type is the first value of the section, so a section belonging to another plan type is
  // refused before its options are read.
  if (typeLu != p_typePlan) throw EReadError("Plan type mismatch");
  plan->f_crossSize = ReadReelFromStream(p_stream, p_reelType);
  plan->f_poseTraceRecouvrement = ReadBooleanFromStream(p_stream);
  plan->f_MarkToCross = ReadBooleanFromStream(p_stream);
  const int32_t nbCoutures = ReadIntegerFromStream(p_stream);
  // A seam takes at least the 4 bytes of its own point count, so the announced count is checked
  // against that before the loop.
  CheckStreamCount(p_stream, nbCoutures, 4);
  for (int32_t i = 0; i < nbCoutures; ++i) {
    const int32_t nbPoints = ReadIntegerFromStream(p_stream);
    CheckStreamCount(p_stream, nbPoints, 3 * int64_t(ReelSize(p_reelType)));
    t_vect3 p;
    // The points are read to move the stream past them; whatever follows the section would
    // otherwise be read from the wrong position.
    for (int32_t k = 0; k < nbPoints; ++k) ReadVect3FromStream(p_stream, p_reelType, p);
  }
  return plan;
}

void EcrirePlanToStreamAttente(const t_plan_de_coupe& p_plan, TStream& p_stream, const t_chaine8&,
                               t_ReelTypeEnum p_reelType) {
  // The order of these writes mirrors the reads in LoadPlanFromStreamAttente; a change in one
  // needs the same change in the other.
  WriteIntegerToStream(p_stream, p_plan.f_type);
  WriteReelToStream(p_stream, p_reelType, p_plan.f_crossSize);
  WriteBooleanToStream(p_stream, p_plan.f_poseTraceRecouvrement);
  WriteBooleanToStream(p_stream, p_plan.f_MarkToCross);
  const auto it = couturesAttente().find(&p_plan);
  // A plan with no entry in the table writes a seam count of 0 and no points.
  const int32_t nbCoutures = it == couturesAttente().end() ? 0 : it->second.first;
  const int32_t nbPoints = it == couturesAttente().end() ? 0 : it->second.second;
  WriteIntegerToStream(p_stream, nbCoutures);
  for (int32_t i = 0; i < nbCoutures; ++i) {
    WriteIntegerToStream(p_stream, nbPoints);
    // Seams are straight lines along y, one unit apart in x: point 3 of seam 2 is (2, 0.03, 0).
    for (int32_t k = 0; k < nbPoints; ++k)
      WriteVect3ToStream(p_stream, p_reelType, t_vect3{float(i), float(k) * 0.01f, 0});
  }
}
