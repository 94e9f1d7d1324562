/*
 * Sorts values into equal-width bins, then gives the range spanned by the well-filled bins, so
 * that a few stray values don't stretch the displayed scale. Other functions turn a value into a
 * position on such a range and a position into a colour.
 */
#include "structure/result_scale.h"

#include <algorithm>

#include "foundation/ke_math.h"
#include "foundation/ke_toolsGen.h"

t_histogrammeResultats::t_histogrammeResultats(int32_t p_nbClasses, float p_min, float p_max)
    : f_classes(size_t(std::max<int32_t>(p_nbClasses, 1))), f_min(p_min), f_max(p_max) {}

void t_histogrammeResultats::Ajouter(float p_valeur) {
  const int64_t nb = int64_t(f_classes.size());
  // With 10 bins over 0 to 50, 12 gives t = 0.24 and bin 2; 70 gives 14, held to bin 9.
  const double t = double(p_valeur - f_min) / double(f_max - f_min);
  const int64_t k = std::clamp<int64_t>(partie_entiere_tolerante(double(nb) * t), 0, nb - 1);
  Classe& c = f_classes[size_t(k)];
  ++c.nb;
  c.bas = std::min(c.bas, p_valeur);
  c.haut = std::max(c.haut, p_valeur);
}

t_vect2 t_histogrammeResultats::BornesClassesPeuplees(float p_seuil) const {
  // Starts inverted so that the first bin kept replaces both bounds.
  t_vect2 b{1e10f, -1e10f};
  for (const Classe& c : f_classes)
    if (float(c.nb) > p_seuil && c.haut >= c.bas) {
      b[0] = std::min(b[0], c.bas);
      b[1] = std::max(b[1], c.haut);
    }
  return b;
}

float PositionEchelleResultat(float p_valeur, const t_vect2& p_bornesVisibles) {
  const float lo = p_bornesVisibles[0], hi = p_bornesVisibles[1];
  return hi != lo ? (p_valeur - lo) / (hi - lo) : 0;
}

t_coulRGB CouleurEchelleResultat(float p_position, bool p_inverse) {
  return CouleurEchelleValeur(0, p_inverse, 0, p_position);
}
