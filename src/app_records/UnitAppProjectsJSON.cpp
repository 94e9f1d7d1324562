#include "app_records/UnitAppProjectsJSON.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>

#include "foundation/number_format.h"
#include "app_records/app_links.h"
#include "platform/text_encoding.h"

namespace {

bool EstSuite(unsigned char c) { return (c & 0xC0) == 0x80; }

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool EstUtf8Valide(std::string_view p_octets) {
  const size_t n = p_octets.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(p_octets[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t longueur = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      longueur = 3;
      if (c == 0xE0) min2 = 0xA0;
      if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      longueur = 4;
      if (c == 0xF0) min2 = 0x90;
      if (c == 0xF4) max2 = 0x8F;
    } else {
      return false;
    }
    if (i + longueur > n) return false;
    const unsigned char c2 = static_cast<unsigned char>(p_octets[i + 1]);
    if (c2 < min2 || c2 > max2) return false;
    for (size_t k = 2; k < longueur; ++k)
      if (!EstSuite(static_cast<unsigned char>(p_octets[i + k]))) return false;
    i += longueur;
  }
  return true;
}

bool EstAscii(std::string_view p_texte) {
  for (char c : p_texte)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string_view RognerJSON(std::string_view p_texte) {
  while (!p_texte.empty() && static_cast<unsigned char>(p_texte.front()) <= ' ') p_texte.remove_prefix(1);
  while (!p_texte.empty() && static_cast<unsigned char>(p_texte.back()) <= ' ') p_texte.remove_suffix(1);
  return p_texte;
}

// The text of a member's value: a string's characters, a number's or a Boolean's written
// form; nothing for null, an object or an array. A value the reply cannot hold (binary)
// raises, which resets the record.
std::string TexteBrut(const t_appJSON& p_valeur) {
  switch (p_valeur.type()) {
    case t_appJSON::value_t::string:
      return p_valeur.get_ref<const std::string&>();
    case t_appJSON::value_t::number_integer:
    case t_appJSON::value_t::number_unsigned:
    case t_appJSON::value_t::number_float:
    case t_appJSON::value_t::boolean:
      return p_valeur.dump();
    case t_appJSON::value_t::null:
    case t_appJSON::value_t::object:
    case t_appJSON::value_t::array:
      return std::string();
    default:
      return p_valeur.get<std::string>();
  }
}

std::string Texte(const t_appJSON& p_valeur) { return decodeAppText(TexteBrut(p_valeur)); }

int32_t Id(const t_appJSON& p_valeur) {
  int32_t id = -1;
  return TryStrToInt(TexteBrut(p_valeur), id) ? id : -1;
}

// Rules shared by the object readers: reset, members in order, reset again on an error.
template <class Record, class Membre>
void LireObjet(const t_appJSON* p_json, Record& p_record, Membre&& p_membre) {
  p_record.Reset();
  if (!p_json || !p_json->is_object()) return;
  try {
    for (const auto& membre : p_json->items()) p_membre(membre.key(), membre.value());
  } catch (const std::exception&) {
    p_record.Reset();
  }
}

// Every object element of an array read into a new record appended by p_ajouter.
template <class Record, class Lire, class Ajouter>
void LireListe(const t_appJSON* p_json, Lire&& p_lire, Ajouter&& p_ajouter) {
  if (!p_json || !p_json->is_array()) return;
  for (const t_appJSON& element : *p_json) {
    if (!element.is_object()) continue;
    auto record = std::make_unique<Record>();
    p_lire(element, *record);
    p_ajouter(std::move(record));
  }
}

// The links of an answer: through the index of a whole list reader, else the list's
// own searches.
struct Liens {
  const t_AppFormList* liste = nullptr;
  const applinks::IndexFormes* index = nullptr;

  t_AppForm* FormeDeProjet(int32_t p_id) const {
    return index ? index->ParProjectFormId(p_id) : liste->FindFormByProjectFormId(p_id);
  }
  t_AppQuestion* Question(const t_AppForm* p_form, int32_t p_id) const {
    if (index) return index->QuestionDe(p_form, p_id);
    t_AppQuestion* q = p_form ? p_form->f_listeQuestions.FindQuestionByQuestionId(p_id) : nullptr;
    return q ? q : liste->FindQuestionByQuestionId(p_id);
  }
};

// The id a nested project-form or question object gives its temporary record.
int32_t IdImbrique(const t_appJSON& p_objet) {
  const auto it = p_objet.find("id");
  return it == p_objet.end() ? -1 : Id(*it);
}

void LireReponse(const t_appJSON* p_json, const Liens* p_liens, t_AppReponse& p_reponse) {
  LireObjet(p_json, p_reponse, [&](const std::string& cle, const t_appJSON& v) {
    if (cle == "id") {
      p_reponse.f_reponseId = Id(v);
    } else if (cle == "jsonValue") {
      p_reponse.f_value = Texte(v);
    } else if (cle == "comments") {
      p_reponse.f_comments = Texte(v);
    } else if (cle == "medias") {
      if (v.is_array()) LoadAppMediaListFromJSON(&v, p_reponse.f_listeMedias);
    } else if (cle == "projectForm") {
      if (v.is_object() && p_liens) p_reponse.f_appForm = p_liens->FormeDeProjet(IdImbrique(v));
    } else if (cle == "question") {
      if (v.is_object() && p_liens) p_reponse.f_appQuestion = p_liens->Question(p_reponse.f_appForm, IdImbrique(v));
    }
  });
}

void LireReponses(const t_appJSON* p_json, const t_AppFormList* p_AppFormList, t_AppReponseList& p_liste) {
  if (!p_json || !p_json->is_array()) return;
  std::unique_ptr<applinks::IndexFormes> index;
  Liens liens;
  if (p_AppFormList) {
    index = std::make_unique<applinks::IndexFormes>(*p_AppFormList);
    liens = {p_AppFormList, index.get()};
  }
  LireListe<t_AppReponse>(
      p_json, [&](const t_appJSON& e, t_AppReponse& r) { LireReponse(&e, p_AppFormList ? &liens : nullptr, r); },
      [&](std::unique_ptr<t_AppReponse> r) { p_liste.ajouterReponse(std::move(r)); });
}

void LireFormeApp(const t_appJSON& p_form, t_AppForm& p_AppForm) {
  for (const auto& membre : p_form.items()) {
    const std::string& cle = membre.key();
    const t_appJSON& v = membre.value();
    if (cle == "id") {
      p_AppForm.f_formId = Id(v);
    } else if (cle == "name") {
      p_AppForm.f_formName = Texte(v);
    } else if (cle == "description") {
      p_AppForm.f_description = Texte(v);
    } else if (cle == "icon") {
      if (v.is_object()) LoadAppMediaFromJSON(&v, p_AppForm.f_icon);
    } else if (cle == "categories") {
      if (v.is_array()) LoadAppQuestionsFromCategoriesJSON(&v, p_AppForm.f_listeQuestions);
    } else if (cle == "questions") {
      if (v.is_array()) LoadAppQuestionListFromJSON(&v, p_AppForm.f_listeQuestions);
    } else if (cle == "brevixData") {
      p_AppForm.f_BrevixData = Texte(v);
    }
  }
}

}  // namespace

// ---- Texts

std::string decodeAppText(std::string_view p_texte) {
  if (EstAscii(p_texte)) return std::string(p_texte);
  std::string octets = Utf8ToCp1252(p_texte);
  if (Cp1252ToUtf8(octets) != p_texte || !EstUtf8Valide(octets)) return std::string(p_texte);
  return octets;
}

void SplitAppDataKey(std::string_view p_cle, std::string& p_sansUnite, std::string& p_unite) {
  const std::string_view cle = RognerJSON(p_cle);
  p_sansUnite = std::string(cle);
  p_unite.clear();
  const size_t ouvrante = cle.find('(');
  if (ouvrante == std::string_view::npos) return;
  p_sansUnite = std::string(RognerJSON(cle.substr(0, ouvrante)));
  std::string_view unite = RognerJSON(cle.substr(ouvrante + 1));
  const size_t fermante = unite.find(')');
  if (fermante != std::string_view::npos) unite = RognerJSON(unite.substr(0, fermante));
  p_unite = std::string(unite);
}

bool ParseAppJSON(std::string_view p_texte, t_appJSON& p_json) {
  try {
    p_json = t_appJSON::parse(p_texte.begin(), p_texte.end(), nullptr, /*allow_exceptions=*/false);
  } catch (const std::exception&) {
    p_json = t_appJSON(t_appJSON::value_t::discarded);
  }
  return !p_json.is_discarded();
}

// ---- Object readers

void LoadAppUserFromJSON(const t_appJSON* p_json, t_AppUser& p_AppUser) {
  LireObjet(p_json, p_AppUser, [&](const std::string& cle, const t_appJSON& v) {
    if (cle == "id") {
      p_AppUser.f_UserId = Id(v);
    } else if (cle == "firstname") {
      p_AppUser.f_firstName = Texte(v);
    } else if (cle == "lastname") {
      p_AppUser.f_LastName = Texte(v);
    } else if (cle == "role") {
      p_AppUser.f_role = Texte(v);
    } else if (cle == "nbProjects") {
      int32_t nb = 0;
      p_AppUser.f_nbProjects = TryStrToInt(Texte(v), nb) ? nb : 0;
    } else if (cle == "lastProjectDate") {
      p_AppUser.f_lastProjectDate = TexteBrut(v);
    }
  });
}

void LoadAppProjectFromJSON(const t_appJSON* p_json, t_AppProject& p_AppProject) {
  LireObjet(p_json, p_AppProject, [&](const std::string& cle, const t_appJSON& v) {
    if (cle == "id") {
      p_AppProject.f_projectId = Id(v);
    } else if (cle == "name") {
      p_AppProject.f_projectName = Texte(v);
    } else if (cle == "boatName") {
      p_AppProject.f_boatName = Texte(v);
    } else if (cle == "boatType") {
      p_AppProject.f_boatType = Texte(v);
    } else if (cle == "creationDate") {
      p_AppProject.f_creationDate = TexteBrut(v);
    } else if (cle == "updatedDate") {
      p_AppProject.f_updatedDate = TexteBrut(v);
    } else if (cle == "brevixData") {
      p_AppProject.f_BrevixData = Texte(v);
    } else if (cle == "projectForms") {
      if (v.is_array()) LoadAppFormListFromJSON(&v, p_AppProject.f_AppFormList);
    } else if (cle == "responses") {
      // Linked against the forms read so far.
      if (v.is_array()) LireReponses(&v, &p_AppProject.f_AppFormList, p_AppProject.f_AppReponseList);
    }
  });
}

void LoadAppFormFromJSON(const t_appJSON* p_json, t_AppForm& p_AppForm) {
  LireObjet(p_json, p_AppForm, [&](const std::string& cle, const t_appJSON& v) {
    if (cle == "id") {
      p_AppForm.f_projectFormId = Id(v);
    } else if (cle == "sailmakerForm" && v.is_object()) {
      for (const auto& membre : v.items()) {
        if (membre.key() == "id") {
          p_AppForm.f_sailmakerFormId = Id(membre.value());
        } else if (membre.key() == "form" && membre.value().is_object()) {
          LireFormeApp(membre.value(), p_AppForm);
        }
      }
    }
  });
}

void LoadAppQuestionFromJSON(const t_appJSON* p_json, t_AppQuestion& p_AppQuestion) {
  LireObjet(p_json, p_AppQuestion, [&](const std::string& cle, const t_appJSON& v) {
    if (cle == "id") {
      p_AppQuestion.f_questionId = Id(v);
    } else if (cle == "name") {
      p_AppQuestion.f_questionName = Texte(v);
    } else if (cle == "description") {
      p_AppQuestion.f_description = Texte(v);
    } else if (cle == "medias") {
      if (v.is_array()) LoadAppMediaListFromJSON(&v, p_AppQuestion.f_listeMedias);
    } else if (cle == "type") {
      p_AppQuestion.f_questionType = Texte(v);
    } else if (cle == "brevixData") {
      p_AppQuestion.f_brevixData = std::string(RognerJSON(Texte(v)));
      SplitAppDataKey(p_AppQuestion.f_brevixData, p_AppQuestion.f_brevixDataSansUnite, p_AppQuestion.f_brevixDataUnite);
    }
  });
}

void LoadAppMediaFromJSON(const t_appJSON* p_json, t_AppMedia& p_AppMedia) {
  LireObjet(p_json, p_AppMedia, [&](const std::string& cle, const t_appJSON& v) {
    if (cle == "id") {
      p_AppMedia.f_mediaId = Id(v);
    } else if (cle == "name") {
      p_AppMedia.f_mediaName = Texte(v);
    } else if (cle == "path") {
      p_AppMedia.f_path = Texte(v);
    } else if (cle == "type") {
      p_AppMedia.f_mediaType = Texte(v);
    } else if (cle == "thumbnail") {
      p_AppMedia.f_thumbnail = Texte(v);
    }
  });
}

void LoadAppReponseFromJSON(const t_appJSON* p_json, const t_AppFormList* p_AppFormList, t_AppReponse& p_AppReponse) {
  Liens liens{p_AppFormList, nullptr};
  LireReponse(p_json, p_AppFormList ? &liens : nullptr, p_AppReponse);
}

// ---- List readers

void LoadAppUserListFromJSON(const t_appJSON* p_json, t_AppUserList& p_AppUserList) {
  LireListe<t_AppUser>(
      p_json, [](const t_appJSON& e, t_AppUser& r) { LoadAppUserFromJSON(&e, r); },
      [&](std::unique_ptr<t_AppUser> r) { p_AppUserList.ajouterUser(std::move(r)); });
}

void LoadAppProjectListFromJSON(const t_appJSON* p_json, t_AppProjectList& p_AppProjectList) {
  LireListe<t_AppProject>(
      p_json, [](const t_appJSON& e, t_AppProject& r) { LoadAppProjectFromJSON(&e, r); },
      [&](std::unique_ptr<t_AppProject> r) { p_AppProjectList.ajouterProject(std::move(r)); });
}

void LoadAppFormListFromJSON(const t_appJSON* p_json, t_AppFormList& p_AppFormList) {
  LireListe<t_AppForm>(
      p_json, [](const t_appJSON& e, t_AppForm& r) { LoadAppFormFromJSON(&e, r); },
      [&](std::unique_ptr<t_AppForm> r) { p_AppFormList.ajouterForm(std::move(r)); });
}

void LoadAppQuestionListFromJSON(const t_appJSON* p_json, t_AppQuestionList& p_AppQuestionList) {
  LireListe<t_AppQuestion>(
      p_json, [](const t_appJSON& e, t_AppQuestion& r) { LoadAppQuestionFromJSON(&e, r); },
      [&](std::unique_ptr<t_AppQuestion> r) { p_AppQuestionList.ajouterQuestion(std::move(r)); });
}

void LoadAppMediaListFromJSON(const t_appJSON* p_json, t_AppMediaList& p_AppMediaList) {
  LireListe<t_AppMedia>(
      p_json, [](const t_appJSON& e, t_AppMedia& r) { LoadAppMediaFromJSON(&e, r); },
      [&](std::unique_ptr<t_AppMedia> r) { p_AppMediaList.ajouterMedia(std::move(r)); });
}

void LoadAppReponseListFromJSON(const t_appJSON* p_json, const t_AppFormList* p_AppFormList,
                                t_AppReponseList& p_AppReponseList) {
  LireReponses(p_json, p_AppFormList, p_AppReponseList);
}

void LoadAppQuestionsFromCategoriesJSON(const t_appJSON* p_json, t_AppQuestionList& p_AppQuestionList) {
  if (!p_json || !p_json->is_array()) return;
  for (const t_appJSON& categorie : *p_json) {
    if (!categorie.is_object()) continue;
    const auto questions = categorie.find("questions");
    if (questions != categorie.end() && questions->is_array())
      LoadAppQuestionListFromJSON(&*questions, p_AppQuestionList);
  }
}
