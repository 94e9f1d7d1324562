#pragma once
// The polygon unit: the 2D polyline class, its bounding frame and the plain crossing
// and projection routines that work on point lists. Include this header, or one of the
// parts below where only that part is needed.

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
