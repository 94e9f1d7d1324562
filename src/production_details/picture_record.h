#pragma once
// The picture record of production-details streams: an optional Int32 format flag (1:
// JPEG, otherwise the 32-bit bitmap's BMP bytes), an Int64 byte count, the bytes.

#include <cstdint>
#include <string>

class TStream;
struct t_Bitmap32;

// The quality of every JPEG written into a record.
inline constexpr int32_t kPictureJpegQuality = 90;

// Reads a picture record into pv_bitmap. A count of 0 or less leaves it untouched; bytes
// that do not decode leave it empty and log one line. A count the stream cannot hold
// raises EReadError before anything is allocated.
void LoadBitmap32FromStream(TStream& p_stream, t_Bitmap32& pv_bitmap, bool p_withFormatFlag);

// Writes a picture record from p_picture (p_fromObject; nullptr: an empty picture) or from
// the file p_fileName, a relative name taken from p_baseFolder. A missing file shows
// "File not found: " and the path, and an empty picture is written. JPEG only with both
// p_withFormatFlag and p_jpeg; a picture no JPEG service can encode goes as a bitmap.
// An empty picture is a byte count of 0.
void WritePictureToStream(TStream& p_stream, const t_Bitmap32* p_picture,
                          const std::string& p_fileName, const std::string& p_baseFolder,
                          bool p_fromObject, bool p_withFormatFlag, bool p_jpeg);
