/*
 * Keeps the records of a view's textures and does the pixel work that turns a bitmap into texture
 * data and back. A picture is typically placed by ratio in a power-of-two rectangle, resampled
 * into it, then written out with its rows reversed and its channels reordered. Bitmaps here hold
 * four bytes per pixel in the order B, G, R, A, top row first, without padding between rows. The
 * list only handles records: removing one does not delete the GL texture it names.
 */
#include "view3d/textures_vue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/image_decode.h"

t_textureInfo t_liste_textureInfo::get_Element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count())
    throw std::out_of_range("t_liste_textureInfo: index out of range");
  return f_items[size_t(p_indice)];
}

void t_liste_textureInfo::ajouter(uint32_t p_idTexture, int32_t p_width, int32_t p_height,
                                  int32_t p_originalWidth, int32_t p_originalHeight, bool p_crop) {
  f_items.push_back({p_idTexture, p_width, p_height, p_originalWidth, p_originalHeight, p_crop});
}

void t_liste_textureInfo::supprimer(int32_t p_indice) {
  // Called for its bounds check alone: it throws before erase could be given an invalid iterator.
  get_Element(p_indice);
  f_items.erase(f_items.begin() + p_indice);
}

void t_liste_textureInfo::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

// 600 gives 1024 and 512 stays 512. The doubling stops at 2^30, the largest power an int32_t
// holds, so a larger v gets 2^30 rather than an overflow.
int32_t puissanceDeDeuxSuperieure(int32_t v) {
  int32_t p = 1;
  while (p < v && p < (1 << 30)) p <<= 1;
  return p;
}

t_placementImage placerImageDansTexture(int32_t p_largeur, int32_t p_hauteur, int32_t p_W,
                                        int32_t p_H) {
  t_placementImage r;
  // Both ratios are height over width. A texture relatively taller than the picture leaves margins
  // above and below; otherwise they fall left and right, or vanish when the ratios match.
  const double rp = double(p_hauteur) / p_largeur, rt = double(p_H) / p_W;
  // Halves go to the even neighbour (the default rounding mode).
  if (rt > rp) {
    r.gauche = 0;
    r.droite = p_W;
    // A 200 × 100 picture in a 256 × 256 texture has rp = 0.5: rows 64 to 192 are used, and the
    // vertical offset is 64 / 256 = 0.25.
    r.haut = int32_t(std::nearbyint(p_H / 2.0 - p_W * rp / 2));
    r.bas = int32_t(std::nearbyint(p_H / 2.0 + p_W * rp / 2));
    r.offset = {0, float((p_H / 2.0 - (r.bas - r.haut) / 2.0) / p_H)};
  } else {
    r.haut = 0;
    r.bas = p_H;
    r.gauche = int32_t(std::nearbyint(p_W / 2.0 - p_H / rp / 2));
    r.droite = int32_t(std::nearbyint(p_W / 2.0 + p_H / rp / 2));
    r.offset = {float((p_W / 2.0 - (r.droite - r.gauche) / 2.0) / p_W), 0};
  }
  return r;
}

double demiLargeurVueFond(const t_textureInfo& p_info, double p_rv) {
  const double rp = double(p_info.OriginalTexHeight) / p_info.OriginalTexWidth;
  const double rt = double(p_info.TexHeight) / p_info.TexWidth;
  const double demiW = p_info.TexWidth / 2.0, demiH = p_info.TexHeight / 2.0;
  // The view's side that limits: the picture's when cropped, the view's when seen whole.
  const bool hautLimite = p_info.Crop ? rp > p_rv : rp <= p_rv;
  // The fitted picture's own half-width: the whole texture's when the margins are above and below,
  // otherwise its half-height divided by the ratio.
  if (hautLimite) return rt > rp ? demiW : demiH / rp;
  // Here the fitted picture's half-height decides, and dividing by p_rv turns it into a view
  // half-width. For a cropped 200 × 100 picture in 256 × 256 and a square view, 128 × 0.5 / 1 =
  // 64.
  return rt > rp ? demiW * rp / p_rv : demiH / p_rv;
}

void miroirGaucheDroite(t_Bitmap32& pv_bitmap) {
  for (int32_t y = 0; y < pv_bitmap.Height; ++y) {
    uint8_t* ligne = pv_bitmap.Pixels.data() + size_t(y) * pv_bitmap.Width * 4;
    for (int32_t a = 0, b = pv_bitmap.Width - 1; a < b; ++a, --b)
      std::swap_ranges(ligne + a * 4, ligne + a * 4 + 4, ligne + b * 4);
  }
}

void dessinerPlusProcheVoisin(const t_Bitmap32& p_source, t_Bitmap32& pv_cible,
                              const t_placementImage& p_rect) {
  // The scale comes from the unclipped rectangle, so a part hanging over the target's edge is cut
  // off and does not squeeze the rest.
  const int32_t w = p_rect.droite - p_rect.gauche, h = p_rect.bas - p_rect.haut;
  if (w <= 0 || h <= 0 || p_source.Width <= 0 || p_source.Height <= 0) return;
  for (int32_t y = std::max(0, p_rect.haut); y < std::min(pv_cible.Height, p_rect.bas); ++y) {
    // The product is formed in 64 bits to avoid overflow, and the quotient stays below the source
    // height. Two source rows drawn over four give 0, 0, 1, 1.
    const int32_t ys = int32_t(int64_t(y - p_rect.haut) * p_source.Height / h);
    const uint8_t* src = p_source.Pixels.data() + size_t(ys) * p_source.Width * 4;
    uint8_t* dst = pv_cible.Pixels.data() + size_t(y) * pv_cible.Width * 4;
    for (int32_t x = std::max(0, p_rect.gauche); x < std::min(pv_cible.Width, p_rect.droite); ++x) {
      const int32_t xs = int32_t(int64_t(x - p_rect.gauche) * p_source.Width / w);
      std::memcpy(dst + x * 4, src + xs * 4, 4);
    }
  }
}

namespace {
// Colours arrive as R, G, B, A and are stored as B, G, R, A.
void ecrirePixel(uint8_t* p, const std::array<uint8_t, 4>& c) {
  p[0] = c[2], p[1] = c[1], p[2] = c[0], p[3] = c[3];
}
}  // namespace

void remplirBitmap(t_Bitmap32& pv_bitmap, const std::array<uint8_t, 4>& p_rgba) {
  // The storage is sized from Width and Height, so a caller only has to set those two beforehand.
  pv_bitmap.Pixels.resize(size_t(pv_bitmap.Width) * pv_bitmap.Height * 4);
  for (size_t i = 0; i < pv_bitmap.Pixels.size(); i += 4) ecrirePixel(&pv_bitmap.Pixels[i], p_rgba);
}

void remplirBordure(t_Bitmap32& pv_bitmap, const std::array<uint8_t, 4>& p_rgba) {
  const int32_t W = pv_bitmap.Width, H = pv_bitmap.Height;
  if (W <= 0 || H <= 0) return;
  // Unlike the full fill, nothing is resized here: the pixels must already be allocated.
  auto px = [&](int32_t x, int32_t y) { return &pv_bitmap.Pixels[(size_t(y) * W + x) * 4]; };
  for (int32_t x = 0; x < W; ++x) ecrirePixel(px(x, 0), p_rgba), ecrirePixel(px(x, H - 1), p_rgba);
  for (int32_t y = 0; y < H; ++y) ecrirePixel(px(0, y), p_rgba), ecrirePixel(px(W - 1, y), p_rgba);
}

// The caller provides Width × Height × 4 bytes at pv_octets.
void bitmapVersRGBABasEnHaut(const t_Bitmap32& p_bitmap, uint8_t* pv_octets) {
  const size_t ligne = size_t(p_bitmap.Width) * 4;
  for (int32_t y = 0; y < p_bitmap.Height; ++y) {
    const uint8_t* src = p_bitmap.Pixels.data() + size_t(p_bitmap.Height - 1 - y) * ligne;
    uint8_t* dst = pv_octets + size_t(y) * ligne;
    for (size_t i = 0; i < ligne; i += 4) {
      dst[i] = src[i + 2], dst[i + 1] = src[i + 1], dst[i + 2] = src[i], dst[i + 3] = src[i + 3];
    }
  }
}

// Only the row order changes: the bytes read back already have the bitmap's channel order, so
// whole rows are copied.
void BGRABasEnHautVersBitmap(const uint8_t* p_octets, int32_t p_W, int32_t p_H,
                             t_Bitmap32& pv_bitmap) {
  pv_bitmap.Width = p_W;
  pv_bitmap.Height = p_H;
  const size_t ligne = size_t(p_W) * 4;
  pv_bitmap.Pixels.resize(ligne * p_H);
  for (int32_t y = 0; y < p_H; ++y)
    std::memcpy(pv_bitmap.Pixels.data() + size_t(p_H - 1 - y) * ligne, p_octets + size_t(y) * ligne,
                ligne);
}
