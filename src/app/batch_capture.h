#pragma once
// The plain parts of the batch pictures: the crop around the drawing on the key colour
// and the colour bytes. The requests and their files are the document's
// (document/requete_batch.h).

#include <cstdint>
#include <vector>

struct t_Bitmap32;

// The flat key colour the view is drawn on for a batch picture.
inline constexpr uint8_t kRougeCleCapture = 220, kVertCleCapture = 255, kBleuCleCapture = 220;
// The key as a 24-bit value, red in the low byte.
inline constexpr uint32_t kCleCapture =
    uint32_t(kRougeCleCapture) | (uint32_t(kVertCleCapture) << 8) | (uint32_t(kBleuCleCapture) << 16);

// Left and top included, right and bottom excluded.
struct t_rectangleCapture {
  int32_t gauche = 0, haut = 0, droite = 0, bas = 0;
  int32_t largeur() const { return droite - gauche; }
  int32_t hauteur() const { return bas - haut; }
  bool operator==(const t_rectangleCapture&) const = default;
};

// The drawing's box with a 20-pixel margin, searched every 5 pixels: the pixels that differ
// from the key (24-bit, red low) in red, green or blue. An edge that finds nothing stays
// at the picture's border; a margin never leaves the picture.
t_rectangleCapture RectangleRognageCapture(const t_Bitmap32& p_image, uint32_t p_cle);
// The part of the picture inside the rectangle (clipped to it).
t_Bitmap32 RognerCapture(const t_Bitmap32& p_image, const t_rectangleCapture& p_rectangle);
// The GIF file of the picture cropped around its drawing: one frame whose transparent
// colour is that of its top-left pixel (the key). Empty for an empty picture.
std::vector<uint8_t> GifRogneCapture(const t_Bitmap32& p_vue, uint32_t p_cle);
// A colour channel 0..1 as a byte: times 255, rounded half to even, clamped.
uint8_t OctetCouleurCapture(float p_valeur);
