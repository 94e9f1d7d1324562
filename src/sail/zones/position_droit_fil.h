#pragma once
// Where the grain line of a panel is referenced: the setting a cutting-script block
// gives its panels and a panel's info record keeps. Streamed as a 4-byte ordinal.

#include <cstdint>

enum t_positionDroitFil : uint8_t {
  PDF_DEBUT = 0, PDF_MILIEU, PDF_FIN, PDF_DEBUT_OU_EXTREMITE, PDF_FIN_OU_EXTREMITE,
  PDF_DEBUT_OU_NOEXTREMITE, PDF_FIN_OU_NOEXTREMITE, PDF_DIRECTION, PDF_DEBUT_PUIS_FIN,
  PDF_FIN_EXCEPT_FIRST_AND_LAST
};
constexpr int32_t kNombrePositionsDroitFil = 10;

// A stored ordinal outside the enumeration reads as PDF_DEBUT.
inline t_positionDroitFil PositionDroitFilDepuisOrdinal(int32_t p_ordinal) {
  return p_ordinal >= 0 && p_ordinal < kNombrePositionsDroitFil ? t_positionDroitFil(p_ordinal) : PDF_DEBUT;
}
