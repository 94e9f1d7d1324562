/*
 * Turns a t_Bitmap32 into clipboard content: a QImage and, when asked for, a separate block of its
 * alpha bytes. Both conversions apply the same completeness test, so a bitmap with too few pixel
 * bytes gives a null image and a block whose count is 0. The shorter clipboard overload only finds
 * the application's clipboard; the longer one does the work and raises on a null clipboard before
 * converting anything.
 */
#include "platform/qt/ToolsGR32.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>

#include <cerrno>
#include <cstring>

#include "platform/image_decode.h"
#include "platform/os_error.h"

namespace {

constexpr const char* kNomFormatAlpha = "G32 Bitmap32 Alpha Channel";

// The pixel bytes hold the whole picture (a damaged bitmap is treated as empty).
bool bitmapComplet(const t_Bitmap32& b) {
  // The sizes are checked for sign before the casts, so a negative one cannot become a huge
  // unsigned number. A 2 by 3 picture needs 24 bytes; surplus bytes are accepted.
  return b.Width > 0 && b.Height > 0 && b.Pixels.size() >= size_t(b.Width) * size_t(b.Height) * 4u;
}

// The clipboard could not be opened: the system's "busy" error, as an occupied clipboard.
[[noreturn]] void echecOuvertureClipboard() {
  // errno is set first because CheckLastOSError raises only for a nonzero code.
  errno = EBUSY;
  CheckLastOSError();
  RaiseOSError(EBUSY);
}

}  // namespace

void CheckLastOSError() {
  const int code = errno;
  if (code != 0) RaiseOSError(code);
}

const QString& GetAlphaChannelClipboardFormat() {
  // Qt's form for a named system clipboard format; on other systems a private MIME type.
  static const QString format = QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(kNomFormatAlpha);
  return format;
}

void CopyBitmap32ToBitmap(QImage& pv_destination, const t_Bitmap32& p_source) {
  if (!bitmapComplet(p_source)) {
    pv_destination = QImage();
    return;
  }
  // Blue, green, red, alpha in memory is ARGB32 on a little-endian machine.
  QImage image(p_source.Width, p_source.Height, QImage::Format_ARGB32);
  // The source rows are packed without padding, while the image's rows are reached through
  // scanLine. With a width of 3, row 2 starts at source byte 24.
  const size_t ligne = size_t(p_source.Width) * 4u;
  for (int32_t y = 0; y < p_source.Height; ++y)
    std::memcpy(image.scanLine(y), p_source.Pixels.data() + size_t(y) * ligne, ligne);
  pv_destination = std::move(image);
}

QByteArray AlphaChannelBlock(const t_Bitmap32& p_bitmap) {
  const uint32_t n = bitmapComplet(p_bitmap) ? uint32_t(p_bitmap.Width) * uint32_t(p_bitmap.Height) : 0u;
  QByteArray bloc(qsizetype(n) + 4, '\0');
  auto* octets = reinterpret_cast<uint8_t*>(bloc.data());
  // Shifting fixes the byte order whatever the machine: 300 pixels are written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) octets[i] = uint8_t(n >> (8 * i));
  // Alpha is the fourth byte of a pixel, so that of pixel 2 goes from source byte 11 to block byte
  // 6.
  for (uint32_t i = 0; i < n; ++i) octets[4 + i] = p_bitmap.Pixels[size_t(i) * 4u + 3u];
  return bloc;
}

bool ReadAlphaChannelBlock(const QByteArray& p_block, std::vector<uint8_t>& pv_alpha) {
  // Cleared before the checks, so a refused block leaves an empty list.
  pv_alpha.clear();
  if (p_block.size() < 4) return false;
  const auto* octets = reinterpret_cast<const uint8_t*>(p_block.constData());
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= uint32_t(octets[i]) << (8 * i);
  // The size is at least 4 here, so the subtraction cannot go negative. A longer block is accepted
  // and its tail ignored: a count of 2 in a 10-byte block gives two values.
  if (uint64_t(n) > uint64_t(p_block.size() - 4)) return false;
  pv_alpha.assign(octets + 4, octets + 4 + n);
  return true;
}

void CopyBitmap32ToClipboard(const t_Bitmap32& p_bitmap, bool p_withAlpha, bool p_asPlatformBitmap) {
  CopyBitmap32ToClipboard(p_bitmap, p_withAlpha, p_asPlatformBitmap,
                          qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                        : nullptr);
}

void CopyBitmap32ToClipboard(const t_Bitmap32& p_bitmap, bool p_withAlpha, bool p_asPlatformBitmap,
                             QClipboard* p_clipboard) {
  if (!p_clipboard) echecOuvertureClipboard();
  QImage image;
  CopyBitmap32ToBitmap(image, p_bitmap);
  if (p_asPlatformBitmap) {
    p_clipboard->setImage(image);
    return;
  }
  // Not deleted here: setMimeData passes ownership to the clipboard.
  auto* donnees = new QMimeData;
  donnees->setImageData(image);
  if (p_withAlpha) donnees->setData(GetAlphaChannelClipboardFormat(), AlphaChannelBlock(p_bitmap));
  p_clipboard->setMimeData(donnees);
}
