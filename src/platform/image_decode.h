#pragma once
// Pictures turned into the program's 32-bit bitmap, and that bitmap's stream form.
//
// Decoding and JPEG encoding go through one service installed at start-up (the windowed
// program and the tests install Qt's, platform/qt/qt_image_decode.h); without a service
// nothing decodes or encodes, so that model code links without Qt. The stream form is the
// one the 3D view loads textures from: a 32-bit BMP file image, written and read here
// only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TStream;
class TMemoryStream;

// Four bytes per pixel in the order blue, green, red, alpha; the top row first.
struct t_Bitmap32 {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;

  bool operator==(const t_Bitmap32&) const = default;
};

class ImageDecoderService {
public:
  virtual ~ImageDecoderService() = default;
  // The picture held in the bytes when it is a BMP, PNG, JPEG or GIF (its first frame);
  // false for any other content or a damaged picture, pv_bitmap then undefined.
  virtual bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) = 0;
  // The picture as a JPEG file image at the quality (0 to 100), its alpha dropped; false
  // when the service cannot encode (the default) or the picture is empty.
  virtual bool encodeJpeg(const t_Bitmap32& p_bitmap, int32_t p_qualite,
                          std::vector<uint8_t>& pv_octets);
};

// The service in use; none until start-up installs one.
ImageDecoderService* imageDecoder();
// Installs a service (nullptr: none), returns the previous one.
ImageDecoderService* setImageDecoder(ImageDecoderService* p_service);

// Through the service; false without one, for an empty buffer or what it cannot decode.
bool DecodePicture(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap);
// The whole file through DecodePicture; false when it cannot be read.
bool DecodePictureFile(const std::string& p_chemin, t_Bitmap32& pv_bitmap);
// Through the service; false without one or when it cannot encode the picture.
bool EncodePictureJpeg(const t_Bitmap32& p_bitmap, int32_t p_qualite, std::vector<uint8_t>& pv_octets);

// The 32-bit BMP file image: a 14-byte file header, a 40-byte information header
// (uncompressed, 32 bits per pixel, rows bottom-up) and the pixels as B, G, R, A.
void WriteBitmap32AsBmp(const t_Bitmap32& p_bitmap, TStream& p_stream);
// Reads back what WriteBitmap32AsBmp writes (a top-down image too), from the stream's
// position; false for anything else, a stream cut short, or a size its bytes cannot hold
// (one side zero and the other not, more pixels than bytes left), before any allocation.
bool ReadBmpAsBitmap32(TStream& p_stream, t_Bitmap32& pv_bitmap);

// The texture stream of a picture: emptied, then the decoded picture as a 32-bit BMP,
// position 0. False (the stream left empty) when the picture does not decode.
bool LoadPictureAsBmpStream(const uint8_t* p_octets, size_t p_taille, TMemoryStream& pv_stream);
bool LoadPictureFileAsBmpStream(const std::string& p_chemin, TMemoryStream& pv_stream);
