/*
 * Turns the JSON replies of the app's REST service into the app records. ParseAppJSON produces the
 * value, the object readers fill one record each by walking its members, and the list readers
 * append one new record per object element. All object readers go through LireObjet, which resets
 * the record first and again on an error, so a record is never left half filled. Texts are decoded
 * on the way in, except those flagged raw. Answers are linked to forms by id as they are read, so
 * the form list has to be filled before the answers.
 */
#include "app_records/UnitAppProjectsJSON.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>

#include "foundation/number_format.h"
#include "app_records/app_links.h"
#include "platform/text_encoding.h"

namespace {

// Continuation bytes have the bit pattern 10xxxxxx.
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
    // The allowed range of the second byte; some lead bytes narrow it below, while later bytes
    // always have the full range.
    unsigned char min2 = 0x80, max2 = 0xBF;
    // Starts at C2 because C0 and C1 could only begin overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
      longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      longueur = 3;
      // After E0 a smaller second byte would encode a character that fits in two bytes.
      if (c == 0xE0) min2 = 0xA0;
      // ED followed by A0 or more would be a surrogate, from U+D800 up.
      if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      longueur = 4;
      // After F0 a smaller second byte would encode a character that fits in three bytes.
      if (c == 0xF0) min2 = 0x90;
      // F4 8F ends at U+10FFFF, the last code point.
      if (c == 0xF4) max2 = 0x8F;
    } else {
      // Reached by a continuation byte without a lead byte, by C0 and C1, and by F5 and above.
      return false;
    }
    // A sequence cut off by the end of the text; the test also keeps the reads below inside the
    // view.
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

// Returns a view into the argument, so a temporary string passed here must live until the result
// has been copied.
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
      // A number or Boolean is taken in its JSON spelling: 12 gives "12" and true gives "true". A
      // date sent as a number thus becomes the decimal text the records store.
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

// Goes through the text so that 12 and "12" both give 12. Null, an object or 12.5 isn't an integer
// and gives -1, the records' value for no id.
int32_t Id(const t_appJSON& p_valeur) {
  int32_t id = -1;
  return TryStrToInt(TexteBrut(p_valeur), id) ? id : -1;
}

// Rules shared by the object readers: reset, members in order, reset again on an error.
template <class Record, class Membre>
void LireObjet(const t_appJSON* p_json, Record& p_record, Membre&& p_membre) {
  // Comes before the type test, so a null pointer or a value that is no object also leaves a blank
  // record instead of the previous content.
  p_record.Reset();
  if (!p_json || !p_json->is_object()) return;
  try {
    // Nested records read through their own LireObjet absorb their own errors: a bad media is
    // blanked while the answer around it keeps its other members.
    for (const auto& membre : p_json->items()) p_membre(membre.key(), membre.value());
  } catch (const std::exception&) {
    p_record.Reset();
  }
}

// A member read into a text field of a record: decoded, or kept as the reply sent it.
template <class R>
struct t_texteJson {
  const char* cle;
  // A pointer to member, so one static table serves every record of the type.
  std::string R::*champ;
  // Set for the millisecond dates, which are digits and need no decoding.
  bool brut = false;
};

// Sets the record's id from "id", or the text field the table names for the member; false
// for any other member.
template <class R, size_t N>
bool LireChamp(R& p_record, int32_t R::*p_id, const t_texteJson<R> (&p_textes)[N], const std::string& p_cle,
               const t_appJSON& p_valeur) {
  // The id member differs per record type, hence the separate pointer. The return value tells the
  // caller to skip its own member tests.
  if (p_cle == "id") {
    p_record.*p_id = Id(p_valeur);
    return true;
  }
  for (const t_texteJson<R>& t : p_textes) {
    if (p_cle == t.cle) {
      p_record.*t.champ = t.brut ? TexteBrut(p_valeur) : Texte(p_valeur);
      return true;
    }
  }
  return false;
}

// Every object element of an array read into a new record appended by p_ajouter.
template <class Record, class Lire, class Ajouter>
void LireListe(const t_appJSON* p_json, Lire&& p_lire, Ajouter&& p_ajouter) {
  // Anything but an array adds nothing. The list isn't emptied first, so reading twice into the
  // same list accumulates.
  if (!p_json || !p_json->is_array()) return;
  for (const t_appJSON& element : *p_json) {
    // Skipped elements leave no gap, so positions in the list can differ from those in the array.
    if (!element.is_object()) continue;
    auto record = std::make_unique<Record>();
    // Filled before it is handed over. An element whose reading failed comes back reset and is
    // still appended.
    p_lire(element, *record);
    p_ajouter(std::move(record));
  }
}

// The same with a record reader and the list's append verb.
template <class Record, class Liste>
void LireListe(const t_appJSON* p_json, void (*p_lire)(const t_appJSON*, Record&), Liste& p_liste,
               int32_t (Liste::*p_ajouter)(std::unique_ptr<Record>)) {
  // With three arguments this picks the general version above; the lambdas adapt a plain reader
  // function and a member function to it.
  LireListe<Record>(
      p_json, [p_lire](const t_appJSON& e, Record& r) { p_lire(&e, r); },
      [&](std::unique_ptr<Record> r) { (p_liste.*p_ajouter)(std::move(r)); });
}

// The links of an answer: through the index of a whole list reader, else the list's
// own searches.
struct Liens {
  // Both pointers are borrowed. When the index is null the list must be set, because the searches
  // then go straight to it.
  const t_AppFormList* liste = nullptr;
  const applinks::IndexFormes* index = nullptr;

  t_AppForm* FormeDeProjet(int32_t p_id) const {
    return index ? index->ParProjectFormId(p_id) : liste->FindFormByProjectFormId(p_id);
  }
  t_AppQuestion* Question(const t_AppForm* p_form, int32_t p_id) const {
    if (index) return index->QuestionDe(p_form, p_id);
    // The answer's own form is searched first, since a question id may occur in several forms; the
    // other forms serve only when it has no match.
    t_AppQuestion* q = p_form ? p_form->f_listeQuestions.FindQuestionByQuestionId(p_id) : nullptr;
    return q ? q : liste->FindQuestionByQuestionId(p_id);
  }
};

// The id a nested project-form or question object gives its temporary record.
int32_t IdImbrique(const t_appJSON& p_objet) {
  const auto it = p_objet.find("id");
  // An object without an id is treated like one with an unreadable id.
  return it == p_objet.end() ? -1 : Id(*it);
}

void LireReponse(const t_appJSON* p_json, const Liens* p_liens, t_AppReponse& p_reponse) {
  using R = t_AppReponse;
  // The table is built once and reused by every call.
  static const t_texteJson<R> textes[] = {{"jsonValue", &R::f_value}, {"comments", &R::f_comments}};
  LireObjet(p_json, p_reponse, [&](const std::string& cle, const t_appJSON& v) {
    if (LireChamp(p_reponse, &R::f_reponseId, textes, cle, v)) return;
    if (cle == "medias") {
      if (v.is_array()) LoadAppMediaListFromJSON(&v, p_reponse.f_listeMedias);
    } else if (cle == "projectForm") {
      // Answers name the filled form, not the template, so the search uses the project-form id.
      // Without links the pointer stays null from the reset.
      if (v.is_object() && p_liens) p_reponse.f_appForm = p_liens->FormeDeProjet(IdImbrique(v));
    } else if (cle == "question") {
      // Uses the form linked so far: "projectForm" has to be visited before "question" for that
      // form to take precedence. Otherwise f_appForm is still null and the first question with
      // this id in any form is taken.
      if (v.is_object() && p_liens) p_reponse.f_appQuestion = p_liens->Question(p_reponse.f_appForm, IdImbrique(v));
    }
  });
}

void LireReponses(const t_appJSON* p_json, const t_AppFormList* p_AppFormList, t_AppReponseList& p_liste) {
  if (!p_json || !p_json->is_array()) return;
  std::unique_ptr<applinks::IndexFormes> index;
  Liens liens;
  if (p_AppFormList) {
    // Built once for the whole array, so that the form list isn't searched again for each answer.
    // The index must stay alive until the last answer is read.
    index = std::make_unique<applinks::IndexFormes>(*p_AppFormList);
    liens = {p_AppFormList, index.get()};
  }
  // Uses the general version because LireReponse takes the links as an extra argument; without a
  // form list the answers are read unlinked.
  LireListe<t_AppReponse>(
      p_json, [&](const t_appJSON& e, t_AppReponse& r) { LireReponse(&e, p_AppFormList ? &liens : nullptr, r); },
      [&](std::unique_ptr<t_AppReponse> r) { p_liste.ajouterReponse(std::move(r)); });
}

// Does not go through LireObjet: a reset here would wipe the project-form and sail maker ids the
// caller may already have stored. Errors rise to the caller's LireObjet, which blanks the whole
// form.
void LireFormeApp(const t_appJSON& p_form, t_AppForm& p_AppForm) {
  using R = t_AppForm;
  static const t_texteJson<R> textes[] = {
      {"name", &R::f_formName}, {"description", &R::f_description}, {"brevixData", &R::f_BrevixData}};
  for (const auto& membre : p_form.items()) {
    const std::string& cle = membre.key();
    const t_appJSON& v = membre.value();
    // The "id" at this level is the template's, hence f_formId.
    if (LireChamp(p_AppForm, &R::f_formId, textes, cle, v)) continue;
    if (cle == "icon") {
      if (v.is_object()) LoadAppMediaFromJSON(&v, p_AppForm.f_icon);
    } else if (cle == "categories") {
      // Questions under "categories" and those under "questions" go into the same list, one set
      // appended after the other.
      if (v.is_array()) LoadAppQuestionsFromCategoriesJSON(&v, p_AppForm.f_listeQuestions);
    } else if (cle == "questions") {
      if (v.is_array()) LoadAppQuestionListFromJSON(&v, p_AppForm.f_listeQuestions);
    }
  }
}

}  // namespace

// ---- Texts

std::string decodeAppText(std::string_view p_texte) {
  // Pure ASCII is the same in both encodings, so the conversions are skipped.
  if (EstAscii(p_texte)) return std::string(p_texte);
  // Undoes one layer of double encoding, where UTF-8 bytes were read as code page 1252 and encoded
  // again. The bytes C3 83 C2 A9 become C3 A9, a single accented letter.
  std::string octets = Utf8ToCp1252(p_texte);
  // The text is replaced only when converting back gives exactly the input and the bytes are
  // themselves valid UTF-8. A correct C3 A9 becomes the lone byte E9, which is not valid, so the
  // text stays as it came.
  if (Cp1252ToUtf8(octets) != p_texte || !EstUtf8Valide(octets)) return std::string(p_texte);
  return octets;
}

// The outputs must not be the string behind p_cle, because they are written while the view on it
// is still being read.
void SplitAppDataKey(std::string_view p_cle, std::string& p_sansUnite, std::string& p_unite) {
  const std::string_view cle = RognerJSON(p_cle);
  // The whole key is the answer when it has no parenthesis; the unit is then empty.
  p_sansUnite = std::string(cle);
  p_unite.clear();
  const size_t ouvrante = cle.find('(');
  if (ouvrante == std::string_view::npos) return;
  // "Luff (mm)" gives "Luff" and "mm", the blank before the parenthesis being trimmed.
  p_sansUnite = std::string(RognerJSON(cle.substr(0, ouvrante)));
  std::string_view unite = RognerJSON(cle.substr(ouvrante + 1));
  const size_t fermante = unite.find(')');
  // Text after the closing parenthesis is dropped. When it is missing, the rest of the key is the
  // unit: "Luff (mm" still gives "mm".
  if (fermante != std::string_view::npos) unite = RognerJSON(unite.substr(0, fermante));
  p_unite = std::string(unite);
}

bool ParseAppJSON(std::string_view p_texte, t_appJSON& p_json) {
  try {
    p_json = t_appJSON::parse(p_texte.begin(), p_texte.end(), nullptr, /*allow_exceptions=*/false);
  } catch (const std::exception&) {
    // Leaves the same discarded value as a syntax error. That value is neither object nor array,
    // so the readers treat it as nothing.
    p_json = t_appJSON(t_appJSON::value_t::discarded);
  }
  // True for any well-formed JSON, a bare number included; the readers check for an object or
  // array themselves.
  return !p_json.is_discarded();
}

// ---- Object readers

void LoadAppUserFromJSON(const t_appJSON* p_json, t_AppUser& p_AppUser) {
  using R = t_AppUser;
  static const t_texteJson<R> textes[] = {{"firstname", &R::f_firstName},
                                          {"lastname", &R::f_LastName},
                                          {"role", &R::f_role},
                                          {"lastProjectDate", &R::f_lastProjectDate, /*brut=*/true}};
  LireObjet(p_json, p_AppUser, [&](const std::string& cle, const t_appJSON& v) {
    if (LireChamp(p_AppUser, &R::f_UserId, textes, cle, v)) return;
    if (cle == "nbProjects") {
      int32_t nb = 0;
      // The count accepts a number or a numeric string and falls back to 0.
      p_AppUser.f_nbProjects = TryStrToInt(Texte(v), nb) ? nb : 0;
    }
  });
}

void LoadAppProjectFromJSON(const t_appJSON* p_json, t_AppProject& p_AppProject) {
  using R = t_AppProject;
  // Both dates are kept raw, as the decimal text DateAppProject later parses for sorting.
  static const t_texteJson<R> textes[] = {{"name", &R::f_projectName},
                                          {"boatName", &R::f_boatName},
                                          {"boatType", &R::f_boatType},
                                          {"creationDate", &R::f_creationDate, /*brut=*/true},
                                          {"updatedDate", &R::f_updatedDate, /*brut=*/true},
                                          {"brevixData", &R::f_BrevixData}};
  // "projectForms" has to be visited before "responses": answers met while the form list is still
  // empty would be left without links.
  LireObjet(p_json, p_AppProject, [&](const std::string& cle, const t_appJSON& v) {
    if (LireChamp(p_AppProject, &R::f_projectId, textes, cle, v)) return;
    if (cle == "projectForms") {
      if (v.is_array()) LoadAppFormListFromJSON(&v, p_AppProject.f_AppFormList);
    } else if (cle == "responses") {
      // Linked against the forms read so far.
      if (v.is_array()) LireReponses(&v, &p_AppProject.f_AppFormList, p_AppProject.f_AppReponseList);
    }
  });
}

void LoadAppFormFromJSON(const t_appJSON* p_json, t_AppForm& p_AppForm) {
  // Three levels carry an "id", each stored in its own field:
  // {"id":7,"sailmakerForm":{"id":3,"form":{"id":2}}} gives project form 7, sail maker form 3 and
  // form 2.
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
  using R = t_AppQuestion;
  static const t_texteJson<R> textes[] = {
      {"name", &R::f_questionName}, {"description", &R::f_description}, {"type", &R::f_questionType}};
  LireObjet(p_json, p_AppQuestion, [&](const std::string& cle, const t_appJSON& v) {
    if (LireChamp(p_AppQuestion, &R::f_questionId, textes, cle, v)) return;
    if (cle == "medias") {
      if (v.is_array()) LoadAppMediaListFromJSON(&v, p_AppQuestion.f_listeMedias);
    } else if (cle == "brevixData") {
      // The trimmed view refers to the temporary string from Texte, so it is copied within the
      // same statement.
      p_AppQuestion.f_brevixData = std::string(RognerJSON(Texte(v)));
      // Split once at reading, so that the answer lookups can compare the bare key and the unit
      // conversion has the unit at hand.
      SplitAppDataKey(p_AppQuestion.f_brevixData, p_AppQuestion.f_brevixDataSansUnite, p_AppQuestion.f_brevixDataUnite);
    }
  });
}

void LoadAppMediaFromJSON(const t_appJSON* p_json, t_AppMedia& p_AppMedia) {
  using R = t_AppMedia;
  static const t_texteJson<R> textes[] = {
      {"name", &R::f_mediaName}, {"path", &R::f_path}, {"type", &R::f_mediaType}, {"thumbnail", &R::f_thumbnail}};
  // Media have no nested members, so the result of LireChamp isn't needed. The stream and local
  // file names are only cleared by the reset.
  LireObjet(p_json, p_AppMedia,
            [&](const std::string& cle, const t_appJSON& v) { LireChamp(p_AppMedia, &R::f_mediaId, textes, cle, v); });
}

void LoadAppReponseFromJSON(const t_appJSON* p_json, const t_AppFormList* p_AppFormList, t_AppReponse& p_AppReponse) {
  // A single answer doesn't justify an index, so the links fall back on the list's own searches.
  Liens liens{p_AppFormList, nullptr};
  LireReponse(p_json, p_AppFormList ? &liens : nullptr, p_AppReponse);
}

// ---- List readers

void LoadAppUserListFromJSON(const t_appJSON* p_json, t_AppUserList& p_AppUserList) {
  LireListe(p_json, LoadAppUserFromJSON, p_AppUserList, &t_AppUserList::ajouterUser);
}

void LoadAppProjectListFromJSON(const t_appJSON* p_json, t_AppProjectList& p_AppProjectList) {
  LireListe(p_json, LoadAppProjectFromJSON, p_AppProjectList, &t_AppProjectList::ajouterProject);
}

void LoadAppFormListFromJSON(const t_appJSON* p_json, t_AppFormList& p_AppFormList) {
  // Forms are appended in array order, which decides the first match in the searches by id.
  LireListe(p_json, LoadAppFormFromJSON, p_AppFormList, &t_AppFormList::ajouterForm);
}

void LoadAppQuestionListFromJSON(const t_appJSON* p_json, t_AppQuestionList& p_AppQuestionList) {
  LireListe(p_json, LoadAppQuestionFromJSON, p_AppQuestionList, &t_AppQuestionList::ajouterQuestion);
}

void LoadAppMediaListFromJSON(const t_appJSON* p_json, t_AppMediaList& p_AppMediaList) {
  LireListe(p_json, LoadAppMediaFromJSON, p_AppMediaList, &t_AppMediaList::ajouterMedia);
}

void LoadAppReponseListFromJSON(const t_appJSON* p_json, const t_AppFormList* p_AppFormList,
                                t_AppReponseList& p_AppReponseList) {
  // Passing a null form list is allowed; the answers are then read with null links.
  LireReponses(p_json, p_AppFormList, p_AppReponseList);
}

// Flattens the categories: two of them with 3 and 2 questions append 5 questions in order, and the
// grouping itself isn't kept.
void LoadAppQuestionsFromCategoriesJSON(const t_appJSON* p_json, t_AppQuestionList& p_AppQuestionList) {
  if (!p_json || !p_json->is_array()) return;
  for (const t_appJSON& categorie : *p_json) {
    if (!categorie.is_object()) continue;
    const auto questions = categorie.find("questions");
    // A category without a question array is passed over and the following ones are still read.
    if (questions != categorie.end() && questions->is_array())
      LoadAppQuestionListFromJSON(&*questions, p_AppQuestionList);
  }
}
