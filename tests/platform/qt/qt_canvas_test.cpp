/*
 * Draws lines through a TQtCanvas onto a small in-memory image and reads single pixels back. The
 * QPainter lives in an inner block, so it has ended before the image is examined.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/qt_canvas.h"
#include "qt_app.h"

TEST(TQtCanvas, DrawsWithThePenColourAndMode) {
  testApplication();
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.Pen.Color = clRed;  // red in the low byte
    canvas.MoveTo(2, 2);
    canvas.LineTo(17, 2);
    canvas.Pen.Color = clWhite;
    // The line starts where the last LineTo left the pen, at (17, 2), so it runs straight down at
    // x = 17.
    canvas.LineTo(17, 8);
    EXPECT_EQ(canvas.PenPos(), (TPoint{17, 8}));
    // Xor of white over the red line gives cyan where they cross.
    canvas.Pen.Mode = pmXor;
    canvas.MoveTo(10, 0);
    canvas.LineTo(10, 9);
  }
  EXPECT_EQ(image.pixelColor(5, 2), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(17, 5), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(10, 2), QColor(0, 255, 255));
  EXPECT_EQ(image.pixelColor(10, 5), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 0, 0));
}
