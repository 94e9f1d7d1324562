#pragma once
// Texts and clock of the seam display meshes.

#include <string>

class t_couture;

// The clock read for printed dates (days since 1899-12-30); the system clock when none.
using HorlogeAffichageCoutureFn = double (*)();
void SetHorlogeAffichageCouture(HorlogeAffichageCoutureFn p_horloge);
// Today in the user's short date format.
std::string DateDuJourCourte();
// The printed text of a seam by its content code: 0 its own text, 1 the sail's file name
// without its folder, 2 today's date; any other code, or no text properties, "".
std::string TexteImprimeCouture(const t_couture& p_couture);
