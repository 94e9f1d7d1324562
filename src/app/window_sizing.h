#pragma once
// Keeping the 3D view's aspect ratio while the main window is resized: the rectangle of a
// drag by one edge or corner, and the fitted size, as plain arithmetic.

#include <cstdint>

// The dragged edge, numbered as the window system numbers it.
inline constexpr int32_t WMSZ_LEFT = 1, WMSZ_RIGHT = 2, WMSZ_TOP = 3, WMSZ_TOPLEFT = 4, WMSZ_TOPRIGHT = 5,
                         WMSZ_BOTTOM = 6, WMSZ_BOTTOMLEFT = 7, WMSZ_BOTTOMRIGHT = 8;

struct t_rectFenetre {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const t_rectFenetre&) const = default;
};

// Nearest integer, ties to even.
int32_t ArrondiPair(double p_valeur);

// The dragged rectangle adjusted so that the view inside it (the window less EW by EH)
// keeps height = R x width. R <= 0, or an unknown edge, leaves it unchanged.
t_rectFenetre RectangleRedimensionne(int32_t p_bord, t_rectFenetre p_rect, int32_t p_EW, int32_t p_EH, double p_R);

// The window size that fits (W, H) to the ratio: the width for H when the screen is wide
// enough, else the height for W when it is high enough; unchanged otherwise.
struct t_tailleFenetre {
  int32_t largeur = 0, hauteur = 0;
  bool operator==(const t_tailleFenetre&) const = default;
};
t_tailleFenetre TailleAjustee(int32_t p_W, int32_t p_H, int32_t p_EW, int32_t p_EH, double p_R, int32_t p_largeurEcran,
                              int32_t p_hauteurEcran);
