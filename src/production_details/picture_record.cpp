/*
 * Reads and writes one picture as a counted block inside a larger stream. The writer gathers the
 * encoded bytes in memory first, because the format flag and the byte count go ahead of them and
 * depend on how the encoding went. The reader takes the fields in the same order and must be
 * called with the writer's p_withFormatFlag, since nothing in the record says whether a flag is
 * there.
 */
#include "production_details/picture_record.h"

#include <filesystem>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/image_decode.h"
#include "platform/streams.h"

namespace {

constexpr int32_t kFlagJpeg = 1;
constexpr int32_t kFlagBitmap = 0;
constexpr const char* kLogSender = "ProductionDetails";

bool fichierExiste(const std::string& p_chemin) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p_chemin, ec);
}

bool estVide(const t_Bitmap32& p_bitmap) {
  return p_bitmap.Width <= 0 || p_bitmap.Height <= 0 || p_bitmap.Pixels.empty();
}

void ecrireOctets(TStream& p_stream, TMemoryStream& p_octets) {
  WriteInt64ToStream(p_stream, p_octets.Size());
  if (p_octets.Size() > 0) p_stream.CopyFrom(p_octets, 0);
}

}  // namespace

void LoadBitmap32FromStream(TStream& p_stream, t_Bitmap32& pv_bitmap, bool p_withFormatFlag) {
  const int32_t format = p_withFormatFlag ? ReadIntegerFromStream(p_stream) : kFlagBitmap;
  const int64_t taille = ReadInt64FromStream(p_stream);
  if (taille <= 0) return;
  CheckStreamCount(p_stream, taille, 1);
  // Moving the counted bytes to a stream of their own leaves p_stream at the end of the record,
  // whether or not they then decode.
  TMemoryStream octets;
  octets.CopyFrom(p_stream, taille);  // moves 1 MiB blocks
  octets.SetPosition(0);

  // Decoded into a local, so that a decoder failing halfway cannot leave partial pixels in
  // pv_bitmap.
  t_Bitmap32 lue;
  const bool ok = format == kFlagJpeg
                      ? DecodePicture(octets.Memory(), size_t(octets.Size()), lue)
                      : ReadBmpAsBitmap32(octets, lue);
  if (ok) {
    pv_bitmap = std::move(lue);
    return;
  }
  pv_bitmap = t_Bitmap32{};
  LogToAttachedAppenders(WARN_LEVEL, kLogSender,
                         "A stored picture of " + std::to_string(taille) +
                             " bytes could not be read; it is left empty.");
}

void WritePictureToStream(TStream& p_stream, const t_Bitmap32* p_picture,
                          const std::string& p_fileName, const std::string& p_baseFolder,
                          bool p_fromObject, bool p_withFormatFlag, bool p_jpeg) {
  t_Bitmap32 depuisFichier;
  // Starting from the empty local bitmap lets a null p_picture, a missing file and a failed decode
  // end in the same empty record.
  const t_Bitmap32* source = &depuisFichier;
  if (p_fromObject) {
    if (p_picture != nullptr) source = p_picture;
  } else {
    const std::string chemin = CheminAbsoluDepuis(p_fileName, p_baseFolder);
    if (fichierExiste(chemin)) {
      if (!DecodePictureFile(chemin, depuisFichier)) depuisFichier = t_Bitmap32{};
    } else if (!p_fileName.empty()) {
      HoteLogiciel().Informer("File not found: \r\n" + CouperCheminLong(chemin));
    }
  }

  TMemoryStream octets;
  int32_t format = kFlagBitmap;
  if (!estVide(*source)) {
    std::vector<uint8_t> jpeg;
    // When the encoding fails, format is still kFlagBitmap, so the flag agrees with the BMP bytes
    // written instead.
    if (p_withFormatFlag && p_jpeg && EncodePictureJpeg(*source, kPictureJpegQuality, jpeg)) {
      format = kFlagJpeg;
      octets.WriteBuffer(jpeg.data(), int64_t(jpeg.size()));
    } else {
      WriteBitmap32AsBmp(*source, octets);
    }
  } else if (p_withFormatFlag && p_jpeg) {
    format = kFlagJpeg;
  }
  if (p_withFormatFlag) WriteIntegerToStream(p_stream, format);
  ecrireOctets(p_stream, octets);
}
