#pragma once
// Two curves laid end to end along one parameter: the first covers [0, separation), the
// second [separation, 1]. Vertical profiles of the mould use it to pass through a corner
// of the outline. Only Point_a is meaningful; the base ends and vectdir do not follow
// the pieces.

#include <memory>

#include "geometry/ke_courbe.h"

class T_CourbesJointes : public t_courbe {
public:
  // No piece, separation 0.5.
  T_CourbesJointes();
  ~T_CourbesJointes() override;

  // Frees the pieces held with their free flag, then holds the new ones; a piece given
  // with its flag is owned from now on.
  void RemplirAvec(t_courbe* p_courbe1, bool p_freeCourbe1OnDestroy, t_courbe* p_courbe2,
                   bool p_freeCourbe2OnDestroy, float p_tempsSeparation);

  t_courbe* courbe1() const { return f_courbe1; }
  t_courbe* courbe2() const { return f_courbe2; }
  bool freeCourbe1OnDestroy() const { return f_courbe1Possedee != nullptr; }
  bool freeCourbe2OnDestroy() const { return f_courbe2Possedee != nullptr; }
  float tempsSeparation() const { return f_tempsSeparation; }

  // The first piece at t / s below the separation s, the second at (t − s) / (1 − s)
  // from it; a lone piece at t itself; the origin without a piece.
  t_vect3 Point_a(float p_t) override;

private:
  void libererPieces();

  t_courbe* f_courbe1 = nullptr;
  std::unique_ptr<t_courbe> f_courbe1Possedee;
  t_courbe* f_courbe2 = nullptr;
  std::unique_ptr<t_courbe> f_courbe2Possedee;
  float f_tempsSeparation = 0.5f;
};
