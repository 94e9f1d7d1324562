#include "platform/qt/qt_text_metrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

t_tailleTexte QtTextMetrics::mesurer(const std::string& p_texte, const std::string& p_famille,
                                     int32_t p_hauteurPixels) {
  const QString famille = QString::fromStdString(p_famille);
  QFont font = QGuiApplication::font();
  if (!famille.isEmpty() && QFontDatabase::hasFamily(famille)) font.setFamily(famille);
  if (p_hauteurPixels > 0) font.setPixelSize(p_hauteurPixels);
  const QFontMetricsF metrics(font);
  // Drawn on its base line, a text covers the ascent above and the descent below it.
  return {metrics.horizontalAdvance(QString::fromStdString(p_texte)), metrics.height()};
}
