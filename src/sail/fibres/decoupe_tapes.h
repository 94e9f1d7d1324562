#pragma once
// A tape is a straight strip: one tape line is cut into pieces at the scarf joints of the
// cutting plan, trimmed to the outline, given how far its end tapes run past the zone
// outline, and reduced to the vertices where one straight tape ends and the next begins.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class t_polygone_2d;
class t_polygone_3d;
class t_arbre_zones;
class t_ScriptStringSail;

// One scarf joint on the zone's reference plane: its centre line and its limits on side 0
// (right of the centre line) and side 1 (left of it).
struct t_scarfTape {
  const t_polygone_2d* centre = nullptr;
  const t_polygone_2d* limite0 = nullptr;
  const t_polygone_2d* limite1 = nullptr;
};

// What one segmentation reads beside the tape line.
struct t_contexteDecoupeTapes {
  // f_tapeEndSeuilFlecheDouglasPeucker, f_tapeScarfOverlap, f_tapeWidth, f_tapeScarfMode,
  // f_tapeMinLength, f_tapeEndAngle and f_tapeLightSkin are read.
  const t_ScriptStringSail* script = nullptr;
  bool voileEstPlate = false;
  float toleranceSplit = 0.001f;  // the sail size / 1000
  // The outline limit (may be empty: no limit), the zone's projected outline and the
  // zone margin, all closed.
  const t_polygone_2d* limiteContour = nullptr;
  const t_polygone_2d* contourZone = nullptr;
  const t_polygone_2d* margeZone = nullptr;
  std::vector<t_scarfTape> scarfs;  // in order
  // The surface the vertices are judged on; nil: the reference plane itself (x, y, 0)
  // with the normal (0, 0, 1).
  t_arbre_zones* zone = nullptr;
};

// One piece of a tape line: its tape vertices, the number of scarf joints before it, and
// how far its first tape runs past its start and its last tape past its end.
struct t_morceauTape {
  std::unique_ptr<t_polygone_2d> points;
  int32_t idSection = 0;
  float prolongationDebut = 0;
  float prolongationFin = 0;
};

// p_codeLigne: 0 = the line begins on the 0 % side, 1 = it ends on the 100 % side,
// 2 = both, -1 = neither. pv_morceaux is emptied first.
void DecouperLigneEnTapes(const t_polygone_2d& p_ligne, int32_t p_codeLigne, const t_contexteDecoupeTapes& p_contexte,
                          std::vector<t_morceauTape>& pv_morceaux);

// The two edges of the strip p_largeur wide along p_poly, on either side of it across its
// tangent and the normals p_normales (one per point).
void BordsBandeSurface(const t_polygone_3d& p_poly, const t_polygone_3d& p_normales, float p_largeur,
                       t_polygone_3d& pv_bordGauche, t_polygone_3d& pv_bordDroit);

// The strip along p_poly developed into the plane, triangle by triangle; the developed
// line has one point per point of p_poly (the midpoints of the developed edges, which go
// to pv_bordGauche and pv_bordDroit when given). The developed strip may be a mirror image.
std::unique_ptr<t_polygone_2d> DevelopperBandeSurPlan(const t_polygone_3d& p_poly, const t_polygone_3d& p_normales,
                                                      float p_largeur, t_polygone_2d* pv_bordGauche = nullptr,
                                                      t_polygone_2d* pv_bordDroit = nullptr);
