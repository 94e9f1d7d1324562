// The development stages that later work fills in: internal lines and marks of single
// internal nodes. Each works on the panel's state at its place in the development; for
// now they leave it unchanged.

#include "sail/flat/mizaplat.h"

void t_mizaplat::PoserLignesInternes(t_contexteDeveloppement& /*ctx*/) {}

void t_mizaplat::PoserMarquesNoeudsInternes(t_contexteDeveloppement& /*ctx*/) {}
