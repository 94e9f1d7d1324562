#pragma once
// Picture decoding with Qt's image readers, and JPEG encoding with its writer (Gui
// module; no application object needed).

#include "platform/image_decode.h"

class QtImageDecoder : public ImageDecoderService {
public:
  // BMP, PNG, JPEG and GIF only, whatever other readers Qt has; Qt's allocation limit
  // refuses pictures too large to hold.
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override;
  bool encodeJpeg(const t_Bitmap32& p_bitmap, int32_t p_qualite,
                  std::vector<uint8_t>& pv_octets) override;
};
