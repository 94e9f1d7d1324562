#pragma once
// Developing the meshes of DES text that ask for it: each mesh becomes flat panels, laid
// side by side along x for the panel list.

#include <memory>
#include <vector>

#include "scene/element3d.h"

class t_3dFilaire;
class t_ImageBase;
class t_liste_ImageBase;

// The flat panels of a mesh element and its zone codes.
std::vector<std::unique_ptr<t_ImageBase>> DevelopperMaillageDES(t_3dFilaire& p_element,
                                                                const t_infosZones& p_infosZones);

// Moves each panel along x so that consecutive panels stand apart by half their two
// y extents plus a gap, the first from 0, and appends them to the list in order.
void DisposerPanneauxDeveloppes(std::vector<std::unique_ptr<t_ImageBase>> p_panneaux,
                                t_liste_ImageBase& p_listePanneaux);

// DevelopperMaillageDES, then DisposerPanneauxDeveloppes.
void DevelopperElementDES(t_3dFilaire& p_element, const t_infosZones& p_infosZones,
                          t_liste_ImageBase& p_listePanneaux);
