#pragma once
// The id lookups that link answers to a form list, built once per list so that linking
// every answer of a project stays linear. Each map keeps the first match in list order,
// as the linear searches of the lists would find it. The form list must not change while
// an index of it is in use.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "app_records/UnitAppProjects.h"

namespace applinks {

class IndexFormes {
public:
  explicit IndexFormes(const t_AppFormList& p_liste) {
    for (int32_t i = 0; i < p_liste.Count(); ++i) {
      t_AppForm* form = p_liste.GetForm(i);
      if (!form) continue;
      f_parFormId.try_emplace(form->f_formId, form);
      f_parProjectFormId.try_emplace(form->f_projectFormId, form);
      for (int32_t j = 0; j < form->f_listeQuestions.Count(); ++j) {
        t_AppQuestion* q = form->f_listeQuestions.GetQuestion(j);
        if (!q) continue;
        f_questions.try_emplace(q->f_questionId, q);
        f_questionsParForme.try_emplace(CleForme(form, q->f_questionId), q);
      }
    }
  }

  t_AppForm* ParFormId(int32_t p_id) const { return trouver(f_parFormId, p_id); }
  t_AppForm* ParProjectFormId(int32_t p_id) const { return trouver(f_parProjectFormId, p_id); }
  // The first question with that id in any form.
  t_AppQuestion* Question(int32_t p_id) const { return trouver(f_questions, p_id); }
  // The question of p_form with that id, else the first one in any form.
  t_AppQuestion* QuestionDe(const t_AppForm* p_form, int32_t p_id) const {
    if (p_form) {
      const auto it = f_questionsParForme.find(CleForme(p_form, p_id));
      if (it != f_questionsParForme.end()) return it->second;
    }
    return Question(p_id);
  }

private:
  struct HashCle {
    size_t operator()(const std::pair<const t_AppForm*, int32_t>& c) const {
      return std::hash<const void*>()(c.first) ^ (std::hash<int32_t>()(c.second) * 0x9E3779B97F4A7C15ull);
    }
  };
  static std::pair<const t_AppForm*, int32_t> CleForme(const t_AppForm* p_form, int32_t p_id) { return {p_form, p_id}; }
  template <class M>
  static auto trouver(const M& p_map, int32_t p_id) -> typename M::mapped_type {
    const auto it = p_map.find(p_id);
    return it == p_map.end() ? nullptr : it->second;
  }

  std::unordered_map<int32_t, t_AppForm*> f_parFormId;
  std::unordered_map<int32_t, t_AppForm*> f_parProjectFormId;
  std::unordered_map<int32_t, t_AppQuestion*> f_questions;
  std::unordered_map<std::pair<const t_AppForm*, int32_t>, t_AppQuestion*, HashCle> f_questionsParForme;
};

}  // namespace applinks
