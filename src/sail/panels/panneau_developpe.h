#pragma once
// The extra polylines of the flattening of a single panel; its options
// (sail/zones/options_panneau_developpe.h).

#include "sail/zones/options_panneau_developpe.h"

class t_3dAdevelopper;

// Each extra polyline's points as internal nodes and the polyline as a red internal line
// in the layer "REEF" (kind 11) or "OUTLINE"; nothing unless all four lists are given.
void AjouterPolylignesSupplementaires(t_3dAdevelopper& p_maillage, const t_optionsPanneauDeveloppe& p_options);
