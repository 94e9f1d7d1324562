// The table from a curve's kind tag to the kind's stream constructor.

#include <array>
#include <stdexcept>
#include <string>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_spolaire.h"

namespace {

constexpr int32_t kNbTagsCourbe = 4;  // parabolik, cubik, bezier, spolaire

// A kind's stream constructor as a creator of the table.
template <class Kind>
std::unique_ptr<t_courbe> CreerCourbeDuType(TStream& p_stream, const t_vect3& p_p1, const t_vect3& p_p2,
                                           const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  return Kind::loadfromStream_pse(p_stream, p_p1, p_p2, p_version, p_reelType);
}

// Each kind of the geometry library has its line here; a tag without one creates
// nothing until a kind is registered for it.
std::array<CurveStreamCreator, kNbTagsCourbe>& Table() {
  static std::array<CurveStreamCreator, kNbTagsCourbe> table{
      &CreerCourbeDuType<t_courbe_parabolik>,
      &CreerCourbeDuType<t_courbe_cubik>,
      &CreerCourbeDuType<t_courbe_bezier>,
      &CreerCourbeDuType<t_courbe_spolaire>,
  };
  return table;
}

bool TagConnu(int32_t p_tag) { return p_tag >= 0 && p_tag < kNbTagsCourbe; }

}  // namespace

CurveStreamCreator RegisterCurveKind(int32_t p_tag, CurveStreamCreator p_creator) {
  if (!TagConnu(p_tag)) throw std::logic_error("No curve kind has the tag " + std::to_string(p_tag));
  CurveStreamCreator ancien = Table()[size_t(p_tag)];
  Table()[size_t(p_tag)] = p_creator;
  return ancien;
}

std::unique_ptr<t_courbe> CreerCourbeDepuisStream(int32_t p_tag, TStream& p_stream, const t_vect3& p_p1,
                                                  const t_vect3& p_p2, const t_chaine8& p_version,
                                                  t_ReelTypeEnum p_reelType) {
  if (!TagConnu(p_tag)) return nullptr;
  const CurveStreamCreator creer = Table()[size_t(p_tag)];
  if (!creer) return nullptr;
  return creer(p_stream, p_p1, p_p2, p_version, p_reelType);
}
