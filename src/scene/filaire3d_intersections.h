#pragma once
// Helpers of the mesh element's picking tests, shared by its sources and its tests.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_liste_entiers;

// Above this base width the selection frustum is taken as broken and selects nothing.
inline constexpr double kLargeurMaxConeSelection = 1e10;

// Intervals an edge of length p_longueur is cut into when sampled against a selection
// frustum p_largeur wide there: about 150 per frustum width, rounded half to even,
// from 2 to 50.
int32_t NombreIntervallesArete(double p_longueur, double p_largeur);

// The node indices of a facet row (entries 1, 3 and 5) when the row has at least 6
// entries and the three nodes lie below p_nbNoeuds.
bool NoeudsFacetteValides(const t_liste_entiers* p_facette, int32_t p_nbNoeuds,
                          int32_t (&pv_noeuds)[3]);

// The element frame: the identity for a globally placed element, else the parent frame
// times the element position.
t_mat44 RepereElement(const t_mat44& p_repere, const t_mat44& p_position,
                      bool p_positionnementGlobal);
