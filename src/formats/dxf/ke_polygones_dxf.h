#pragma once
// The DXF export of a list of 3D polygons through the drawing model.

#include <cstdint>
#include <string>

class t_liste_polygone_3d;
class TStringList;

// One 3D POLYLINE per polygon, with the header's extents and the fixed tables, numbers
// with p_precision decimals. Polygon i lies on line i of p_listeLayers when it has one,
// else on layer "<i>" with p_useIdPolyForIdLayer, else on "0". The polygons are lent
// to the drawing for the write and are back in the list afterwards, whatever happens.
// File errors are the drawing writer's (EFCreateError, EWriteError).
void SaveToDXFFile(t_liste_polygone_3d& p_liste, const std::string& p_filename, bool p_useIdPolyForIdLayer,
                   int32_t p_precision, const TStringList* p_listeLayers);
