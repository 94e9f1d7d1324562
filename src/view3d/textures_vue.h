#pragma once
// The textures a 3D view creates, and the picture work done before a picture becomes a
// texture: power-of-two sizes, fitting with a nearest-neighbour resampler, and the turn
// from the bitmap's top-first rows to GL's bottom-first RGBA rows.

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"

struct t_Bitmap32;

struct t_textureInfo {
  uint32_t idTexture = 0;  // GL texture name
  int32_t TexWidth = 0, TexHeight = 0;  // powers of two
  int32_t OriginalTexWidth = 0, OriginalTexHeight = 0;  // the picture before fitting
  bool Crop = false;  // fills the view rather than fitting in it
};

class t_liste_textureInfo {
public:
  int32_t Count() const { return int32_t(f_items.size()); }
  // A copy of the record; raises std::out_of_range outside 0..Count-1.
  t_textureInfo get_Element(int32_t p_indice) const;
  void ajouter(uint32_t p_idTexture, int32_t p_width, int32_t p_height, int32_t p_originalWidth,
               int32_t p_originalHeight, bool p_crop);
  void supprimer(int32_t p_indice);
  // Last first.
  void vider();

private:
  std::vector<t_textureInfo> f_items;
};

// The smallest power of two not below v (1 for v ≤ 1).
int32_t puissanceDeDeuxSuperieure(int32_t v);

// Where a picture of p_largeur × p_hauteur goes in a p_W × p_H texture: centred, the
// whole width or the whole height used. Bounds are [gauche, droite) × [haut, bas), rows
// from the top; the offset is the empty margin on each side as fractions of the texture.
struct t_placementImage {
  int32_t gauche = 0, haut = 0, droite = 0, bas = 0;
  t_vect2 offset{0, 0};
};
t_placementImage placerImageDansTexture(int32_t p_largeur, int32_t p_hauteur, int32_t p_W,
                                        int32_t p_H);

// The half-width of the view that shows the background texture: a cropped picture fills
// the view, an uncropped one is seen whole. p_rv: height / width of the view.
double demiLargeurVueFond(const t_textureInfo& p_info, double p_rv);

// Mirrors the picture left to right.
void miroirGaucheDroite(t_Bitmap32& pv_bitmap);
// Draws p_source into the rectangle of pv_cible (clipped to it), nearest neighbour.
void dessinerPlusProcheVoisin(const t_Bitmap32& p_source, t_Bitmap32& pv_cible,
                              const t_placementImage& p_rect);
// Every pixel of the bitmap set to the colour, bytes R, G, B, A.
void remplirBitmap(t_Bitmap32& pv_bitmap, const std::array<uint8_t, 4>& p_rgba);
// The border pixels (first and last rows and columns) set to the colour.
void remplirBordure(t_Bitmap32& pv_bitmap, const std::array<uint8_t, 4>& p_rgba);
// The pixels as GL takes them: the bottom row first, each pixel R, G, B, A.
void bitmapVersRGBABasEnHaut(const t_Bitmap32& p_bitmap, uint8_t* pv_octets);
// The reverse for GL_BGRA rows read back bottom first: the top-first bitmap.
void BGRABasEnHautVersBitmap(const uint8_t* p_octets, int32_t p_W, int32_t p_H,
                             t_Bitmap32& pv_bitmap);
