// Even spreading of the slides above a slide that was moved along a sail edge.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

// Takes a slide seam that has just been moved and re-spaces the slides that follow it on each of
// the four edges of the sail. The first routine fetches one listing per edge and hands it to the
// second, which works on its own copies. That one finds the moved slide, runs up to the next entry
// that is not a slide, and places the slides between at equal steps on the straight chord joining
// the two. An edge that does not list the moved slide is left alone.
void zone_coutures::AjusterPositionSlidesSuperieurs(t_arbre_zones& p_zone, t_couture* p_coutureSlideModifiee,
                                                    t_contour_zone* p_contour_zone) {
  if (!p_coutureSlideModifiee || p_coutureSlideModifiee->TypeCouture() != H_Slide) return;
  t_voile_zones* voile = VoileDeZone(p_zone);
  if (!voile) return;
  for (int32_t bord = 0; bord < 4; ++bord) {
    t_polygone_3d points;
    t_liste_indice types;
    std::vector<t_couture*> coutures;
    voile->FillListeSlidesBattensReefsOnEdge(bord, points, types, &coutures);
    zone_coutures::RepartirSlidesSuperieursSurBord(p_zone, points.Items(), coutures, types.Items(),
                                                   /*p_premierBord=*/bord == 0, p_coutureSlideModifiee,
                                                   p_contour_zone);
  }
}

bool zone_coutures::RepartirSlidesSuperieursSurBord(t_arbre_zones& p_zone, std::vector<t_vect3> p_points,
                                                    std::vector<t_couture*> p_coutures,
                                                    std::vector<int32_t> p_types, bool p_premierBord,
                                                    const t_couture* p_coutureSlideModifiee,
                                                    t_contour_zone* p_contour_zone) {
  constexpr int32_t kTypeLatteComplete = 1, kTypeRis = 2, kTypeSlide = 3;
  const size_t n = std::min({p_points.size(), p_coutures.size(), p_types.size()});
  if (n == 0 || !p_coutureSlideModifiee) return false;
  p_points.resize(n), p_coutures.resize(n), p_types.resize(n);
  if (p_premierBord) {
    std::reverse(p_points.begin(), p_points.end());
    std::reverse(p_coutures.begin(), p_coutures.end());
    std::reverse(p_types.begin(), p_types.end());
  }
  const auto it = std::find(p_coutures.begin(), p_coutures.end(), p_coutureSlideModifiee);
  if (it == p_coutures.end()) return false;
  // k is the moved slide, which stays put, and j becomes the first entry after it that is not a
  // slide. The slides to spread are k+1 to j-1.
  const size_t k = size_t(it - p_coutures.begin());
  size_t j = k + 1;
  while (j < n && p_types[j] == kTypeSlide) ++j;
  // The listing ends on slides, or no slide lies between: nothing to spread.
  if (j >= n || j - k < 2) return false;
  const t_vect3 P0 = p_points[k], P1 = p_points[j];
  const t_vect3 D{P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
  const float L = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  if (L <= 0) return false;
  const t_vect3 d{D[0] / L, D[1] / L, D[2] / L};
  // nb counts intervals, not slides: two slides between the ends give nb = 3. It is at least 2
  // here, which keeps the division by nb - 1 below valid.
  const float nb = float(j - k);
  float pas = L / nb;
  float marge = -1;
  if (p_types[j] == kTypeLatteComplete) marge = p_zone.f_reglages.f_SlideMinDistanceFromFullBatten + 1e-4f;
  if (p_types[j] == kTypeRis) marge = p_zone.f_reglages.f_SlideMinDistanceFromReef + 1e-4f;
  // The last slide sits at (nb - 1) * pas, so this cap keeps it at least marge from the batten or
  // reef. With L = 3, nb = 3 and marge = 1.5, the even step 1 drops to 0.75 and the slides land at
  // 0.75 and 1.5. Before any other kind, marge stays -1 and the step is L / nb.
  if (marge >= 0) pas = std::min(L / nb, (L - marge) / (nb - 1));
  t_contour_zone& contourPlan = *p_zone.contour();
  for (size_t g = 1; g < j - k; ++g) {
    t_couture* slide = p_coutures[k + g];
    // A skipped entry still uses up its step, so the others keep their places.
    if (!slide || !slide->f_courbe) continue;
    const float a = float(g) * pas;
    const t_vect3 P{P0[0] + a * d[0], P0[1] + a * d[1], P0[2] + a * d[2]};
    slide->f_courbe->set_point_controle(0, contourPlan.Projeter_Point3d_Sur_PlanRef(P));
    // The control point is set first, then the seam is invalidated and rebuilt, so that the
    // rebuild works from the new position.
    slide->invaliderCouture();
    slide->reconstruireCouture(p_contour_zone);
  }
  return true;
}
