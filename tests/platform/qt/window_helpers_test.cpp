/*
 * Places a shown window partly beyond the screen, then well inside it, then minimises it, and
 * checks what MaintenirFormeDansEcran makes of each state.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QWidget>

#include "platform/qt/window_helpers.h"
#include "qt_app.h"

TEST(MaintenirFormeDansEcran, MovesTheFormBackAndRestoresIt) {
  testApplication();
  QWidget form;
  form.resize(300, 200);
  form.show();
  const QRect area = form.screen()->availableGeometry();
  form.move(area.right() - 100, area.top() + 50);
  MaintenirFormeDansEcran(form);
  // right() is the last column inside the frame, hence + 1. The frame may pass the area's right
  // edge by 4 pixels.
  EXPECT_EQ(form.frameGeometry().right() + 1, area.x() + area.width() + 4);
  EXPECT_EQ(form.frameGeometry().top(), area.top() + 50);

  form.move(area.left() + 10, area.top() + 20);
  MaintenirFormeDansEcran(form);
  // A form already inside the area must not be moved.
  EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(area.left() + 10, area.top() + 20));

  form.showMinimized();
  ASSERT_TRUE(form.isMinimized());
  MaintenirFormeDansEcran(form);
  EXPECT_FALSE(form.isMinimized());
}
