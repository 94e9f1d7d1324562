/*
 * Formats a date through the installed service, or as fixed text such as 2024-03-05 without one;
 * the service is held by plain pointer and not deleted here.
 */
#include "platform/date_text.h"

#include <cstdio>

namespace {
DateTextService* g_dateTextService = nullptr;
}  // namespace

DateTextService* dateTextService() { return g_dateTextService; }

void setDateTextService(DateTextService* p_service) { g_dateTextService = p_service; }

std::string DateCourteTexte(int p_annee, int p_mois, int p_jour) {
  if (g_dateTextService) return g_dateTextService->dateCourte(p_annee, p_mois, p_jour);
  char texte[32];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", p_annee, p_mois, p_jour);
  return texte;
}
