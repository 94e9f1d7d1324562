// Joined curves.

#include "sail/element/courbes_jointes.h"

#include <cmath>

namespace {

// Below this 1 − s the second piece has no length left: t = 1 is its end.
constexpr double kSeparationFin = 1e-12;

}  // namespace

T_CourbesJointes::T_CourbesJointes() : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}) {}

T_CourbesJointes::~T_CourbesJointes() { libererPieces(); }

// Only the pieces held by the owning pointers are deleted; borrowed ones are just forgotten.
void T_CourbesJointes::libererPieces() {
  f_courbe1Possedee.reset();
  f_courbe2Possedee.reset();
  f_courbe1 = nullptr;
  f_courbe2 = nullptr;
}

void T_CourbesJointes::RemplirAvec(t_courbe* p_courbe1, bool p_freeCourbe1OnDestroy, t_courbe* p_courbe2,
                                   bool p_freeCourbe2OnDestroy, float p_tempsSeparation) {
  // A piece given again with its flag must not be freed on the way.
  if (f_courbe1Possedee && (f_courbe1Possedee.get() == p_courbe1 || f_courbe1Possedee.get() == p_courbe2))
    (void)f_courbe1Possedee.release();
  // A released piece is owned again only if its new flag says so; otherwise it goes back to the
  // caller.
  if (f_courbe2Possedee && (f_courbe2Possedee.get() == p_courbe1 || f_courbe2Possedee.get() == p_courbe2))
    (void)f_courbe2Possedee.release();
  libererPieces();
  f_courbe1 = p_courbe1;
  f_courbe2 = p_courbe2;
  if (p_freeCourbe1OnDestroy && p_courbe1) f_courbe1Possedee.reset(p_courbe1);
  // The same curve given twice with both flags gets a single owner, the first, which avoids a
  // double delete.
  if (p_freeCourbe2OnDestroy && p_courbe2 && p_courbe2 != p_courbe1) f_courbe2Possedee.reset(p_courbe2);
  f_tempsSeparation = p_tempsSeparation;
}

t_vect3 T_CourbesJointes::Point_a(float p_t) {
  if (f_courbe1 && f_courbe2) {
    // With s = 0.25, t = 0.125 reads the first piece at 0.5 and t = 0.625 the second at 0.5. With
    // s = 0 no t in range takes the first branch, so nothing is divided by zero.
    const double s = f_tempsSeparation, t = p_t;
    if (t < s) return f_courbe1->Point_a(float(t / s));
    const double reste = 1.0 - s;
    if (std::fabs(reste) < kSeparationFin) return f_courbe2->Point_a(1.0f);
    return f_courbe2->Point_a(float((t - s) / reste));
  }
  if (f_courbe1) return f_courbe1->Point_a(p_t);
  if (f_courbe2) return f_courbe2->Point_a(p_t);
  return {0, 0, 0};
}
