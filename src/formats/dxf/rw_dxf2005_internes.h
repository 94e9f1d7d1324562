#pragma once
// Pieces of the DXF unit shared by its source files and reached by its tests.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class TStringList;

// Files above this size are streamed line by line instead of loaded in one piece.
inline constexpr int64_t kTailleGrosFichierDxf = 350000000;

// Reads a file line by line into pv_lignes, pre-sized to one line per 100 bytes of
// p_taille: as UTF-8 (a leading byte-order mark skipped), or, when a line is not valid
// UTF-8, again from the start as Windows-1252. Lines end at CR LF, LF or CR.
void LireLignesGrosFichierDxf(const std::string& p_filename, int64_t p_taille, TStringList& pv_lignes);

// The arbitrary-axis frame of an extrusion direction N: M·p = p.x·Ax + p.y·Ay + p.z·N,
// Ax = unit((0, 1, 0) × N) when N is within 1/64 of the Z axis on x and y, else
// unit((0, 0, 1) × N), and Ay = unit(N × Ax).
struct t_axesExtrusion {
  t_vect3 ax{}, ay{}, n{};
  explicit t_axesExtrusion(const t_vect3& p_N);
  t_vect3 appliquer(const t_vect3& p) const;
};
