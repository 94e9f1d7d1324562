#pragma once
// Short dates in the format of the system locale.

#include "platform/date_text.h"

class QtDateText : public DateTextService {
public:
  std::string dateCourte(int p_annee, int p_mois, int p_jour) override;
};
