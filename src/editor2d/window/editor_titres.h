#pragma once
// The boxes of an element's title lines, shared by framing, drawing and leader lines.

#include <string>
#include <vector>

#include "editor2d/Bitmap32.h"
#include "editor2d/GraphicEditor.h"

std::vector<std::string> LignesTitre(const std::string& p_titre);

struct t_ligneTitre {
  std::string texte;
  double x = 0, y = 0;  // top-left corner, canvas pixels, before any rotation
  int32_t w = 0, h = 0;
};

// The font of titles on a bitmap: "Microsoft Sans Serif" at round(TailleTitre, times echX
// when TailleTitreReel), in FontStyleTitre; sizes kept within what a font can take.
void PoliceTitre(TBitmap32& pv_bitmap, const t_GraphicElement& p_element, float p_echX);

// The lines placed about the anchor by the centring fields (left and top under automatic
// placement), with the offsets DecTitreHoriz / DecTitreVerti.
std::vector<t_ligneTitre> PlacerLignesTitre(const t_GraphicElement& p_element, double p_ancreX, double p_ancreY,
                                            const TBitmap32& p_police);
