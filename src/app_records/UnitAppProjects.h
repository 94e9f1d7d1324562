#pragma once
// The measurement app's records as the app's REST service delivers them: users, their
// projects, the filled forms of a project with their questions, the answers and the media
// files. They live in memory only. The sheets fill themselves from a project through the
// answer lookups of t_AppReponseList, which mark each answer they consume, so that the
// answers no sheet took can be listed afterwards.
//
// Lists own their items; an answer's form and question point into the form list of the
// same project and are never freed through the answer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lenient_list.h"

class TMemoryStream;
class TStringList;

// The owning list every record list is made of: items appended at the end, removed by
// index (an index outside the list does nothing), emptied first to last.
template <class T>
using t_AppListe = t_lenientList<T>;

class t_AppMedia {
public:
  t_AppMedia();
  ~t_AppMedia();
  t_AppMedia(const t_AppMedia&) = delete;
  t_AppMedia& operator=(const t_AppMedia&) = delete;

  int32_t f_mediaId = -1;
  std::string f_mediaName;
  std::string f_path;  // on the app's server, relative to the service's base address
  std::string f_mediaType;
  std::string f_thumbnail;
  std::unique_ptr<TMemoryStream> f_MediaMemoryStream;  // the file's bytes when held in memory
  std::string f_LocalFilename;
  std::string f_LocalThumbnail;

  void Reset();
  // A deep copy; the source stream's position ends after its last byte.
  void TransfererFrom(const t_AppMedia& p_source);
};

class t_AppMediaList : public t_AppListe<t_AppMedia> {
public:
  int32_t ajouterMedia(std::unique_ptr<t_AppMedia> p_media) { return ajouter(std::move(p_media)); }
  void supprimerMedia(int32_t p_index) { supprimer(p_index); }
  t_AppMedia* GetMedia(int32_t p_index) const { return get(p_index); }
  void TransfererFrom(const t_AppMediaList& p_source);
};

class t_AppQuestion {
public:
  t_AppQuestion();

  int32_t f_questionId = -1;
  std::string f_questionName;
  std::string f_description;
  t_AppMediaList f_listeMedias;
  std::string f_questionType;
  std::string f_brevixData;            // the data key, perhaps ending with "(unit)"
  std::string f_brevixDataSansUnite;   // the key without its unit
  std::string f_brevixDataUnite;       // the unit; empty when none

  void Reset();
  void TransfererFrom(const t_AppQuestion& p_source);
};

class t_AppQuestionList : public t_AppListe<t_AppQuestion> {
public:
  int32_t ajouterQuestion(std::unique_ptr<t_AppQuestion> p_question) { return ajouter(std::move(p_question)); }
  void supprimerQuestion(int32_t p_index) { supprimer(p_index); }
  t_AppQuestion* GetQuestion(int32_t p_index) const { return get(p_index); }
  void TransfererFrom(const t_AppQuestionList& p_source);
  t_AppQuestion* FindQuestionByQuestionId(int32_t p_questionId) const;
};

class t_AppForm {
public:
  t_AppForm();

  int32_t f_formId = -1;            // the app's form (the template)
  int32_t f_sailmakerFormId = -1;   // the sail maker's form this one fills
  int32_t f_projectFormId = -1;     // this filled form within the project; answers refer to it
  std::string f_formName;
  std::string f_description;
  t_AppMedia f_icon;
  t_AppQuestionList f_listeQuestions;
  std::string f_BrevixData;  // the form data key ("Mainsail", "Boat" ...)

  void Reset();
  void TransfererFrom(const t_AppForm& p_source);
};

class t_AppFormList : public t_AppListe<t_AppForm> {
public:
  int32_t ajouterForm(std::unique_ptr<t_AppForm> p_form) { return ajouter(std::move(p_form)); }
  void supprimerForm(int32_t p_index) { supprimer(p_index); }
  t_AppForm* GetForm(int32_t p_index) const { return get(p_index); }
  void TransfererFrom(const t_AppFormList& p_source);
  t_AppForm* FindFormByFormId(int32_t p_formId) const;
  t_AppForm* FindFormByProjectFormId(int32_t p_projectFormId) const;
  // The first match, the forms searched in order.
  t_AppQuestion* FindQuestionByQuestionId(int32_t p_questionId) const;
};

class t_AppReponse {
public:
  t_AppReponse();

  int32_t f_reponseId = -1;
  std::string f_value;  // as typed in the app
  std::string f_comments;
  t_AppMediaList f_listeMedias;
  t_AppForm* f_appForm = nullptr;          // not owned
  t_AppQuestion* f_appQuestion = nullptr;  // not owned
  bool f_UsedInBrevix = false;             // a lookup consumed the answer

  void Reset();
  // With a form list, the links are rebuilt in it (the first form of the source form's
  // f_formId); without one, the copy keeps the source's links.
  void TransfererFrom(const t_AppReponse& p_source, const t_AppFormList* p_AppFormList);
};

class t_AppReponseList : public t_AppListe<t_AppReponse> {
public:
  int32_t ajouterReponse(std::unique_ptr<t_AppReponse> p_reponse) { return ajouter(std::move(p_reponse)); }
  void supprimerReponse(int32_t p_index) { supprimer(p_index); }
  t_AppReponse* GetReponse(int32_t p_index) const { return get(p_index); }
  void TransfererFrom(const t_AppReponseList& p_source, const t_AppFormList* p_AppFormList);

  // ---- Lookups by form and question data key (letter case ignored). The first pass
  // takes the answers of p_AppForm when given (any form otherwise); only when it finds
  // nothing, a second pass takes those of p_AppForm2. An empty form key accepts any form.
  // p_code: 0 found, -1 no answer, a positive position for an answer that is no number.

  // Does not mark the answer.
  t_AppReponse* FindReponse(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                            int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const;
  // The answer's value, or empty; a found answer is marked used.
  std::string FindReponseAsText(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                                int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2);
  // The answer as a number converted by its question's unit ("mm" to metres, "°" to
  // radians, "%" to a fraction); 0 unless p_code is 0, and only then marked used.
  float FindReponseAsFloat(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                           int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2);
  // p_var takes the value only when p_code is 0.
  void FillWithReponseAsFloat(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                              int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                              float& p_var);
  // Rounded half to even; a value beyond 32 bits leaves p_var.
  void FillWithReponseAsInt(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                            int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                            int32_t& p_var);
  // Appends "question name: value" for every answer of p_AppForm that no lookup took (an
  // answer without a question gives an empty name).
  void FillListReponsesNotUsedInBrevix(TStringList& p_stringListReponsesOrphelines, const t_AppForm* p_AppForm) const;
};

class t_AppProject {
public:
  t_AppProject();
  ~t_AppProject();

  int32_t f_projectId = -1;
  std::string f_projectName;
  std::string f_boatName;
  std::string f_boatType;
  std::string f_creationDate;  // milliseconds since 1970-01-01 00:00 UTC, in decimal
  std::string f_updatedDate;   // the same form
  std::string f_BrevixData;
  t_AppFormList f_AppFormList;
  t_AppReponseList f_AppReponseList;  // declared after the forms: freed before them

  t_AppReponseList& AppReponseList() { return f_AppReponseList; }
  void Reset();
  // The copied answers point into the copy's forms.
  void TransfererFrom(const t_AppProject& p_source);
};

class t_AppProjectList : public t_AppListe<t_AppProject> {
public:
  int32_t ajouterProject(std::unique_ptr<t_AppProject> p_project) { return ajouter(std::move(p_project)); }
  void supprimerProject(int32_t p_index) { supprimer(p_index); }
  t_AppProject* GetProject(int32_t p_index) const { return get(p_index); }
  // Newest f_updatedDate first; an undated project counts as now. A date that is not an
  // integer counts as undated, with a warning in the log.
  void SortByDate();
};

class t_AppUser {
public:
  t_AppUser();

  int32_t f_UserId = -1;
  std::string f_firstName;
  std::string f_LastName;
  std::string f_role;  // "admin" (any case) marks an administrator
  std::string f_lastProjectDate;  // milliseconds since 1970 UTC, in decimal
  int32_t f_nbProjects = 0;

  void Reset();
};

class t_AppUserList : public t_AppListe<t_AppUser> {
public:
  int32_t ajouterUser(std::unique_ptr<t_AppUser> p_user) { return ajouter(std::move(p_user)); }
  void supprimerUser(int32_t p_index) { supprimer(p_index); }
  t_AppUser* GetUser(int32_t p_index) const { return get(p_index); }
};

// The sort key of a project: f_updatedDate as a UTC date and time, to the nearest second;
// p_maintenant for an empty key. False for a key that is not an integer.
bool DateAppProject(const t_AppProject& p_project, double p_maintenant, double& p_date);
// Reading an answer as a number: optional leading blanks, sign, digits with an optional
// "." fraction and exponent, nothing else. 0 when read, else the 1-based position of the
// first character the syntax rejects (the length + 1 when the text ends too early).
int32_t LireNombreApp(std::string_view p_texte, float& p_valeur);
