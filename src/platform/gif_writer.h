#pragma once
// GIF89a files built from 32-bit bitmaps: one picture or an animation, with our own
// palette choice and LZW encoder (the GUI library reads GIF but cannot write it).
//
// Each frame carries its own colour table: its exact colours when it has at most 256,
// otherwise a median-cut palette in which the colour of pixel (0, 0) stays exact, since
// that colour is the transparent one. Pixels map to the nearest entry, without dithering.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_decode.h"

// Disposal methods of the graphic control extension.
enum t_disposalGif : uint8_t {
  kDisposalGifAucune = 0,
  kDisposalGifGarder = 1,
  kDisposalGifFond = 2,  // restore to background
  kDisposalGifPrecedente = 3,
};

struct t_optionsTrameGif {
  bool transparent = false;  // the colour of pixel (0, 0) becomes the transparent index
  int32_t delaiCs = 0;       // centiseconds, limited to 0 .. 65535
  t_disposalGif disposal = kDisposalGifAucune;
};

class t_imageGif {
public:
  // p_boucle: the first frame carries the NETSCAPE2.0 extension with loop count 0.
  explicit t_imageGif(bool p_boucle = false) : f_boucle(p_boucle) {}

  // An empty picture (0 × 0) is refused: false, nothing added.
  bool AjouterTrame(const t_Bitmap32& p_image, const t_optionsTrameGif& p_options);
  int32_t NbTrames() const { return int32_t(f_trames.size()); }
  // The file image; the screen takes the largest width and height of the frames. Empty
  // without frames.
  std::vector<uint8_t> Octets() const;
  // Writes the file image; false without frames or when the file cannot be written.
  bool Enregistrer(const std::string& p_nomFichier) const;

private:
  struct t_trame {
    int32_t largeur = 0, hauteur = 0;
    std::vector<uint8_t> palette;  // RGB triples, padded to a power of two (at least 2)
    int32_t bitsPalette = 1;
    std::vector<uint8_t> indices;  // one per pixel, top row first
    int32_t indiceTransparent = -1;
    t_optionsTrameGif options;
  };
  bool f_boucle;
  std::vector<t_trame> f_trames;
};

// The LZW code stream of a GIF image: the minimum code size byte is not included, the
// data sub-blocks and their terminator are. Exposed for the tests of the encoder.
std::vector<uint8_t> EncoderLzwGif(const std::vector<uint8_t>& p_indices, int32_t p_tailleCodeMin);
