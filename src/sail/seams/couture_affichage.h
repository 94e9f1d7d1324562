#pragma once
// Texts and clock of the seam display meshes.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"

class t_couture;

// The clock read for printed dates (days since 1899-12-30); the system clock when none.
using HorlogeAffichageCoutureFn = double (*)();
void SetHorlogeAffichageCouture(HorlogeAffichageCoutureFn p_horloge);
// Today in the user's short date format.
std::string DateDuJourCourte();
// The printed text of a seam by its content code: 0 its own text, 1 the sail's file name
// without its folder, 2 today's date; any other code, or no text properties, "".
std::string TexteImprimeCouture(const t_couture& p_couture);

// A stroke of a seam's printed text laid on the surface, with its normals when asked.
struct t_traitTexteImprime {
  t_polygone_3d poly, normales;
};
// The strokes of a seam's printed text laid on the surface at their place on the seam (p_flip
// is the text's flip code, p_nbMax caps the points projected); none when the seam has no
// text or zone or the text lies past its end.
std::vector<t_traitTexteImprime> TraitsTexteImprime(t_couture& c, int32_t p_flip, int32_t p_nbMax, bool p_normales);
