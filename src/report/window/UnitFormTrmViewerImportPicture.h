#pragma once
// The "Import picture" dialog of the project's presentation: the caller puts its picture
// into the window's bitmap, shows it modally and takes the bitmap back when f_ok is set.
// The picture comes from a dropped file or from the clipboard (Ctrl+V).

#include <QDialog>

#include <cstdint>
#include <string>

#include "platform/image_decode.h"

class QAction;
class QLabel;
class QToolBar;
class TGraphicEditor32;

class TFormImportPicture : public QDialog {
public:
  // A dropped file is outside input: larger pictures are refused before decoding.
  static constexpr int64_t kPixelsMaxImport = 64LL * 1024 * 1024;

  explicit TFormImportPicture(QWidget* p_parent = nullptr);
  ~TFormImportPicture() override;

  // Set by "OK"; false each time the window is shown.
  bool f_ok = false;

  t_Bitmap32& GetBitmap() { return f_Bitmap; }
  // Raises Exception when the file is not a picture this program reads, or is too large.
  void LoadPicture(const std::string& p_filename);
  // The clipboard's picture, or the error message and the picture kept; the view is
  // refreshed either way.
  void LoadPictureFromClipboard();
  // Shows the picture framed from (0, 0) to (max(width, 300), max(height, 300)).
  void RefreshPictureView();
  // The dropped files: the first readable picture among them is loaded; when none is,
  // one error shows and the picture stays.
  void FichiersDeposes(const QStringList& p_fichiers);

  QLabel* Label = nullptr;
  TGraphicEditor32* GraphicEditor32Picture = nullptr;
  QToolBar* TBXToolbar = nullptr;
  QAction* TBXItemOK = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  void dragEnterEvent(QDragEnterEvent* p_event) override;
  void dropEvent(QDropEvent* p_event) override;

private:
  t_Bitmap32 f_Bitmap;
};
