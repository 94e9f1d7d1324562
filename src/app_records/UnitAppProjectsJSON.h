#pragma once
// Reading the measurement app's JSON replies into its records. Members are taken in their
// order (ordered_json: the order of "projectForms", "responses", "projectForm" and
// "question" decides the answers' links), names compared exactly; unknown members and
// members of the wrong kind are ignored. A reader never raises: an error while reading a
// member resets the record and skips the rest of the object, and a list reader still
// appends that record. A reader given no JSON value does nothing (an object reader still
// resets its record).

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

#include "app_records/UnitAppProjects.h"

using t_appJSON = nlohmann::ordered_json;

// A text as the app's service delivers it: taken to Windows-1252 and the bytes read as
// UTF-8, which undoes the service's double encoding. A text that does not survive that
// (a character outside the code page, bytes that are no UTF-8) is kept as it came.
std::string decodeAppText(std::string_view p_texte);

// A question's data key split into the key and the unit in parentheses ("Mainsail_P (mm)"
// gives "Mainsail_P" and "mm"; a key without "(" stays whole with no unit).
void SplitAppDataKey(std::string_view p_cle, std::string& p_sansUnite, std::string& p_unite);

// Parses a reply; false (and p_json discarded) for text that is no JSON.
bool ParseAppJSON(std::string_view p_texte, t_appJSON& p_json);

void LoadAppUserFromJSON(const t_appJSON* p_json, t_AppUser& p_AppUser);
void LoadAppProjectFromJSON(const t_appJSON* p_json, t_AppProject& p_AppProject);
void LoadAppFormFromJSON(const t_appJSON* p_json, t_AppForm& p_AppForm);
void LoadAppQuestionFromJSON(const t_appJSON* p_json, t_AppQuestion& p_AppQuestion);
void LoadAppMediaFromJSON(const t_appJSON* p_json, t_AppMedia& p_AppMedia);
// Links the answer against p_AppFormList (none: "projectForm" and "question" are ignored).
void LoadAppReponseFromJSON(const t_appJSON* p_json, const t_AppFormList* p_AppFormList, t_AppReponse& p_AppReponse);

// Every object element of the array, in order, read into a new record appended to the
// list (which is not emptied first); other elements are skipped.
void LoadAppUserListFromJSON(const t_appJSON* p_json, t_AppUserList& p_AppUserList);
void LoadAppProjectListFromJSON(const t_appJSON* p_json, t_AppProjectList& p_AppProjectList);
void LoadAppFormListFromJSON(const t_appJSON* p_json, t_AppFormList& p_AppFormList);
void LoadAppQuestionListFromJSON(const t_appJSON* p_json, t_AppQuestionList& p_AppQuestionList);
void LoadAppMediaListFromJSON(const t_appJSON* p_json, t_AppMediaList& p_AppMediaList);
void LoadAppReponseListFromJSON(const t_appJSON* p_json, const t_AppFormList* p_AppFormList,
                                t_AppReponseList& p_AppReponseList);
// The questions of every category object's "questions" array, appended to the one list.
void LoadAppQuestionsFromCategoriesJSON(const t_appJSON* p_json, t_AppQuestionList& p_AppQuestionList);
