/*
 * Works on pole lists whose nodes are kept relative to the chord, and holds the shared base of the
 * curve kinds built on them. The free functions change or stream the list they are given and do
 * not mark a curve as changed. The methods that set the option or stretch the curve therefore end
 * with invalider_courbe.
 */
#include "geometry/poles_courbe.h"

#include <algorithm>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// Six reals per pole: nodes 0, 1, 2, x then y.
constexpr size_t kReelsParPoleCourbe = 6;
// Streaming passes P[0].data() with a count of six and runs on into P[1] and P[2], so a pole can
// have no padding and no other member.
static_assert(sizeof(t_pole) == kReelsParPoleCourbe * sizeof(float), "a pole is read as a run of reals");

}  // namespace

ptr_pole AjouterPoleHasard(t_listePoles& p_poles, std::minstd_rand& p_hasard) {
  auto pole = std::make_unique<t_pole>();
  // Sixteen bits over 65536 fit a float exactly; the largest draw is 65535/65536, so 1 is never
  // reached.
  for (t_vect2& nd : pole->P)
    for (float& v : nd) v = float(p_hasard() % 65536u) / 65536.0f;
  ptr_pole p = pole.get();
  p_poles.ajouter(std::move(pole));
  return p;
}

int32_t LirePoles(TStream& p_stream, t_ReelTypeEnum p_reelType, t_listePoles& p_poles) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, int64_t(kReelsParPoleCourbe * ReelSize(p_reelType)));
  for (int32_t k = 0; k < 2; ++k)
    ReadReelsFromStream(p_stream, p_reelType, p_poles.get(k)->P[0].data(), kReelsParPoleCourbe);
  for (int32_t k = 2; k < n; ++k) {
    auto pole = std::make_unique<t_pole>();
    ReadReelsFromStream(p_stream, p_reelType, pole->P[0].data(), kReelsParPoleCourbe);
    p_poles.ajouter(std::move(pole));
  }
  return n;
}

void EcrirePoles(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_listePoles& p_poles) {
  WriteIntegerToStream(p_stream, p_poles.Count());
  for (const auto& pole : p_poles.Items()) WriteReelsToStream(p_stream, p_reelType, pole->P[0].data(), kReelsParPoleCourbe);
}

void DiviserProfondeurs(t_listePoles& p_poles, float p_facteur) {
  for (const auto& pole : p_poles.Items())
    for (t_vect2& nd : pole->P) nd[1] = float(double(nd[1]) / p_facteur);
}

void InverserPolesInterieurs(t_listePoles& p_poles, bool p_noeudsPermutes) {
  const int32_t n = p_poles.Count();
  std::vector<t_pole> anciens;
  anciens.reserve(size_t(n));
  // The loop overwrites poles it reads later, hence the copy: with n = 5, pole 1 takes old pole 3,
  // then pole 3 needs old pole 1. Both end poles stay as they are.
  for (const auto& pole : p_poles.Items()) anciens.push_back(*pole);
  for (int32_t k = 1; k <= n - 2; ++k) {
    const t_pole& source = anciens[size_t(n - 1 - k)];
    for (int32_t nd = 0; nd < 3; ++nd) {
      const t_vect2& q = source.P[size_t(p_noeudsPermutes ? 2 - nd : nd)];
      p_poles.get(k)->P[size_t(nd)] = {std::clamp(1 - q[0], 0.0f, 1.0f), -q[1]};
    }
  }
}

// ---- The kinds with poles

t_courbe_a_poles::t_courbe_a_poles(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir,
                               int32_t p_idActif)
    : t_courbe_ids(p_pt1, p_pt2, p_vecDir, p_idActif, /*p_table=*/nullptr) {}

int32_t t_courbe_a_poles::GetNbPointsControle() const { return NbPoles(); }

uint8_t t_courbe_a_poles::GetoptionCourbe() const { return f_optionCourbe; }

void t_courbe_a_poles::SetoptionCourbe(uint8_t p_valeur) {
  f_optionCourbe = p_valeur;
  invalider_courbe();
}

void t_courbe_a_poles::PlacerPointActif(float p_x, float p_y) {
  const double dx = double(f_point2[0]) - f_point1[0], dy = double(f_point2[1]) - f_point1[1];
  const double L2 = dx * dx + dy * dy;
  // Projection on the chord in the xy plane: from (0, 0) to (10, 0), x = 4 gives 40/100 = 0.4. It
  // is not clamped, and a chord of zero length keeps the old time.
  if (L2 > 0) f_temps_actif = float(((double(p_x) - f_point1[0]) * dx + (double(p_y) - f_point1[1]) * dy) / L2);
}

void t_courbe_a_poles::etirer(const t_vect3& p_point1, const t_vect3& p_point2) {
  const float s = FacteurEtirement(p_point1, p_point2);
  PlacerExtremitesEtirees(p_point1, p_point2, s);
  // Keeps the real depth: 0.2 over a chord of 10 is 2, and with s = 2 it becomes 0.1 over 20,
  // still 2.
  DiviserProfondeurs(f_listepoles, s);
  invalider_courbe();
}
