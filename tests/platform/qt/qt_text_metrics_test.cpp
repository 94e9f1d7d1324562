/*
 * Measures short texts with QtTextMetrics and compares the sizes with one another or with Qt's own
 * metrics, rather than with widths fixed in advance.
 */
#include "platform/qt/qt_text_metrics.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include "qt_app.h"

TEST(QtTextMetrics, MeasuresWithTheFontAtThePixelHeight) {
  testApplication();
  QtTextMetrics mesure;
  const t_tailleTexte court = mesure.mesurer("ab", "txt", 88);
  const t_tailleTexte long_ = mesure.mesurer("abababab", "txt", 88);
  const t_tailleTexte petit = mesure.mesurer("ab", "txt", 22);
  EXPECT_GT(court.largeur, 0);
  // Four times the letters should be about four times as wide; asking for more than three leaves
  // room for kerning and rounding.
  EXPECT_GT(long_.largeur, 3 * court.largeur);
  EXPECT_DOUBLE_EQ(long_.hauteur, court.hauteur);
  // The height covers the ascent and descent of an 88-pixel font.
  EXPECT_GE(court.hauteur, 88 * 0.9);
  EXPECT_LT(petit.hauteur, court.hauteur / 2);
  EXPECT_DOUBLE_EQ(mesure.mesurer("", "txt", 88).largeur, 0);
}

TEST(QtTextMetrics, AMissingFamilyFallsBackToTheDefaultFont) {
  testApplication();
  QtTextMetrics mesure;
  QFont font = QGuiApplication::font();
  font.setPixelSize(40);
  // The reference is the application's default font at the same 40 pixels, so an unknown family
  // must match it in both width and height.
  const QFontMetricsF attendu(font);
  const t_tailleTexte t = mesure.mesurer("Panneau", "no such family 1234", 40);
  EXPECT_DOUBLE_EQ(t.largeur, attendu.horizontalAdvance("Panneau"));
  EXPECT_DOUBLE_EQ(t.hauteur, attendu.height());
}
