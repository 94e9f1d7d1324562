/*
 * Checks which kind of bitmap CreateBitmap gives: one painted by Qt when the Qt service is set,
 * and a recording one when there is none. The Qt bitmap is filled, drawn onto an image and
 * compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/qt_canvas.h"
#include "qt_app.h"

namespace qt_bitmap_test {

TEST(TQtBitmap, FillsDrawsDottedLinesAndIsCopiedOntoACanvas) {
  testApplication();
  QtBitmapService service;
  BitmapService* avant = setBitmapService(&service);
  std::unique_ptr<TBitmap> bitmap = CreateBitmap();
  // The service is needed only for the creation, and putting the old one back at once keeps a
  // failed check from leaving it set.
  setBitmapService(avant);
  ASSERT_NE(dynamic_cast<TQtBitmap*>(bitmap.get()), nullptr);

  bitmap->SetSize(20, 10);
  TCanvas& c = bitmap->Canvas();
  c.Brush.Color = clBlue;
  c.FillRect(TRect{0, 0, 20, 10});
  c.Brush.Color = clRed;
  c.FillRect(TRect{2, 2, 4, 4});  // right and bottom excluded
  c.Pen.Color = clWhite;
  c.Pen.Style = psDot;
  c.MoveTo(0, 8);
  c.LineTo(19, 8);

  QImage fenetre(30, 20, QImage::Format_RGB32);
  fenetre.fill(Qt::black);
  {
    // The painter must be finished before the image is read, hence the block.
    QPainter painter(&fenetre);
    TQtCanvas canvas(painter);
    canvas.Draw(5, 5, *bitmap);
  }
  EXPECT_EQ(fenetre.pixelColor(4, 4), QColor(0, 0, 0));
  // The bitmap is drawn at (5, 5), so its red square from 2 to 3 lands on 7 to 8, and (9, 9) is
  // blue again.
  EXPECT_EQ(fenetre.pixelColor(5, 5), QColor(0, 0, 255));
  EXPECT_EQ(fenetre.pixelColor(8, 8), QColor(255, 0, 0));
  EXPECT_EQ(fenetre.pixelColor(9, 9), QColor(0, 0, 255));
  // A dotted line leaves gaps.
  int blancs = 0;
  // The line at height 8 lands on row 13.
  for (int x = 5; x < 25; ++x) blancs += fenetre.pixelColor(x, 13) == QColor(255, 255, 255);
  EXPECT_GT(blancs, 3);
  EXPECT_LT(blancs, 20);
}

TEST(TBitmap, RecordsWithoutAService) {
  // With no service set, drawing calls are kept as a list that can be looked at.
  BitmapService* avant = setBitmapService(nullptr);
  std::unique_ptr<TBitmap> bitmap = CreateBitmap();
  setBitmapService(avant);
  auto* recording = dynamic_cast<TRecordingBitmap*>(bitmap.get());
  ASSERT_NE(recording, nullptr);
  recording->Canvas().FillRect(TRect{0, 0, 1, 1});
  bitmap->SetSize(3, 2);  // a new size clears the picture
  EXPECT_TRUE(recording->Canvas().Fills().empty());
  EXPECT_EQ(bitmap->Width(), 3);
}

}  // namespace qt_bitmap_test
