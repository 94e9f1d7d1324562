#pragma once
// 32-bit pictures on the clipboard: as an ordinary image, or together with their alpha
// channel in a clipboard format of the program's own ("G32 Bitmap32 Alpha Channel").

#include <cstdint>
#include <vector>

class QByteArray;
class QClipboard;
class QImage;
class QString;
struct t_Bitmap32;

// Raises the system's text for the calling thread's last error code (errno) when it is
// not 0; does nothing otherwise.
void CheckLastOSError();

// The MIME type of the alpha-channel format, registered on the first call and the same
// on every later one. Qt maps it to the system clipboard format of that name.
const QString& GetAlphaChannelClipboardFormat();

// The destination becomes a 32-bit image of the source's size holding its pixels (alpha
// included); an empty source gives an empty image.
void CopyBitmap32ToBitmap(QImage& pv_destination, const t_Bitmap32& p_source);

// The alpha-channel block: N = width × height as 4 bytes little-endian, then the alpha of
// every pixel, top row first.
QByteArray AlphaChannelBlock(const t_Bitmap32& p_bitmap);
// The alpha bytes of a block; false when it is shorter than its count says.
bool ReadAlphaChannelBlock(const QByteArray& p_block, std::vector<uint8_t>& pv_alpha);

// As platform bitmap: the converted image only. Otherwise the picture, and with alpha its
// alpha block beside it under the program's format. The application's clipboard is used;
// without one (no GUI application) the clipboard cannot be opened and EOSError is raised.
void CopyBitmap32ToClipboard(const t_Bitmap32& p_bitmap, bool p_withAlpha, bool p_asPlatformBitmap);
void CopyBitmap32ToClipboard(const t_Bitmap32& p_bitmap, bool p_withAlpha, bool p_asPlatformBitmap,
                             QClipboard* p_clipboard);
