// The triangulation behind Meshvane: the only unit that knows CGAL.
#pragma once

#include "triangle_files.h"

namespace meshvane {

// Triangulates (or refines) what was read as the switches ask. Throws std::runtime_error
// when the refinement runs away (an angle or area that cannot be met).
MeshResult BuildMesh(const MeshInput& in, const Switches& sw);

}  // namespace meshvane
