#pragma once
// The density a rosette or parallel tape script spaces its lines by.

#include "foundation/scalar_lists.h"
#include "sail/zones/rw_StringSail.h"

// The mean of the first density station's values; 1 without a station or values.
inline double DensiteMoyennePremiereStationTape(const t_ScriptStringSail& p_script) {
  const t_liste_liste_reels* stations = p_script.f_tapeDensities.get();
  if (!stations || stations->Count() == 0) return 1;
  const t_liste_reels* valeurs = stations->get_liste_reels(0);
  if (!valeurs || valeurs->Count() == 0) return 1;
  double somme = 0;
  for (int32_t i = 0; i < valeurs->Count(); ++i) somme += valeurs->GET_valeur(i);
  return somme / valeurs->Count();
}
