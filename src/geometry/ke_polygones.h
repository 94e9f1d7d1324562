#pragma once
// The polygon unit: the 2D and 3D polyline classes, the bounding frame, the plain
// crossing and projection routines that work on point lists, the arc builders and the
// owning polygon lists. Include this header, or one of the parts below where only that part is needed.

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"
