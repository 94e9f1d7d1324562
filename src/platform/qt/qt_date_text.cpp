/*
 * Formats a year, month and day with the system locale's short pattern, as UTF-8.
 */
#include "platform/qt/qt_date_text.h"

#include <QDate>
#include <QLocale>

std::string QtDateText::dateCourte(int p_annee, int p_mois, int p_jour) {
  const QLocale locale = QLocale::system();
  return locale.toString(QDate(p_annee, p_mois, p_jour), locale.dateFormat(QLocale::ShortFormat)).toStdString();
}
