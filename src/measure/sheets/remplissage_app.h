#pragma once
// The answer lookups the sheets fill themselves with from a measurement-app project: the
// project's answers and the two forms passed on (the sail's own form, then the boat's).
// A numeric field keeps its value unless an answer was found and read.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app_records/UnitAppProjects.h"

namespace remplissageapp {

struct LecteurReponses {
  t_AppReponseList& reponses;
  const t_AppForm* forme1;
  const t_AppForm* forme2;

  // The keys tried in order while the code is not 0; returns the last code.
  int32_t Reel(const char* p_cleForme, std::initializer_list<const char*> p_clesQuestion, float& p_var) {
    int32_t code = -1;
    for (const char* cle : p_clesQuestion) {
      reponses.FillWithReponseAsFloat(p_cleForme, cle, code, forme1, forme2, p_var);
      if (code == 0) break;
    }
    return code;
  }
  int32_t Entier(const char* p_cleForme, const char* p_cleQuestion, int32_t& p_var) {
    int32_t code = -1;
    reponses.FillWithReponseAsInt(p_cleForme, p_cleQuestion, code, forme1, forme2, p_var);
    return code;
  }
  // The answer's text; empty when there is none.
  std::string Texte(const char* p_cleForme, const char* p_cleQuestion) {
    int32_t code = -1;
    return reponses.FindReponseAsText(p_cleForme, p_cleQuestion, code, forme1, forme2);
  }
  // The answer's text when there is one; otherwise p_var keeps its value.
  int32_t Texte(const char* p_cleForme, const char* p_cleQuestion, std::string& p_var) {
    int32_t code = -1;
    std::string texte = reponses.FindReponseAsText(p_cleForme, p_cleQuestion, code, forme1, forme2);
    if (code == 0) p_var = std::move(texte);
    return code;
  }
};

// Radians from the app to the sheets' degrees, rounded once to Single.
inline float DegresDepuisRadians(float p_radians) {
  return static_cast<float>(static_cast<long double>(p_radians) * 180.0L / 3.141592653589793238462643383279502884L);
}

}  // namespace remplissageapp
