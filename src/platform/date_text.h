#pragma once
// A calendar date written as the user's system settings write short dates.
//
// The writing goes through one service installed at start-up (the windowed program
// installs Qt's, platform/qt/qt_date_text.h); without a service dates are written
// "yyyy-mm-dd", so that model code links without Qt.

#include <string>

class DateTextService {
public:
  virtual ~DateTextService() = default;
  // p_mois 1 to 12, p_jour 1 to 31.
  virtual std::string dateCourte(int p_annee, int p_mois, int p_jour) = 0;
};

// The service in use; none until start-up installs one.
DateTextService* dateTextService();
void setDateTextService(DateTextService* p_service);

// The date in the installed service's short format, else "yyyy-mm-dd".
std::string DateCourteTexte(int p_annee, int p_mois, int p_jour);
