#pragma once
// The colour scale the result sets share: where a value sits on the displayed range, its
// colour there, and the range without outliers found by a histogram of the values.

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"

// Bins of equal width over [min, max]; each keeps its count and the lowest and highest
// value it took.
class t_histogrammeResultats {
public:
  t_histogrammeResultats(int32_t p_nbClasses, float p_min, float p_max);

  // The bin is the tolerant integer part of nbClasses × (v - min) / (max - min), held
  // inside the bins.
  void Ajouter(float p_valeur);
  // (lowest, highest) over the bins holding more than p_seuil values whose highest is
  // not below their lowest; (1e10, -1e10) when none does.
  t_vect2 BornesClassesPeuplees(float p_seuil) const;

private:
  struct Classe {
    int32_t nb = 0;
    float bas = 1e10f;
    float haut = -1e10f;
  };
  std::vector<Classe> f_classes;
  float f_min;
  float f_max;
};

// (v - lo) / (hi - lo) on the displayed range (lo, hi); 0 when the range is one value.
float PositionEchelleResultat(float p_valeur, const t_vect2& p_bornesVisibles);
// The colour of scale 0, reversed when asked, without steps.
t_coulRGB CouleurEchelleResultat(float p_position, bool p_inverse);
