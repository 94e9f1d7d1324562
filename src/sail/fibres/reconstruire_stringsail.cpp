#include "sail/zones/ke_zones.h"

// Stand-in until the fibre passes and tapes are laid: nothing is rebuilt.
void t_arbre_zones::Reconstruire_StringSail(bool /*p_recurse*/) {}
