/*
 * Holds the behaviour of the in-memory app records: resetting them, copying them deeply, finding
 * answers, and sorting projects by date. Copies run from the project down to media bytes, and an
 * answer's form and question pointers are looked up again in the copied forms, so forms have to be
 * copied before answers and emptied after them. The answer lookups share one search; the numeric
 * ones then parse the typed text, convert it by the question's unit and set f_UsedInBrevix. That
 * flag is the state the final listing of unused answers depends on, so the listing belongs after
 * the lookups.
 */
#include "app_records/UnitAppProjects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "app_records/app_links.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace {

constexpr const char* kLogSenderAppProjects = "UnitAppProjects";
// Media streams are copied in blocks of this size.
constexpr int64_t kBlocCopieMedia = 1048576;
// Days between 1899-12-30 and 1970-01-01.
constexpr double kJourUnix = 25569.0;
// Two project dates closer than a millisecond are the same date.
constexpr double kUneMilliseconde = 1.0 / 86400000.0;

// The cast matters where char is signed: bytes from 0x80 up would otherwise be negative, compare
// below a blank and be trimmed out of accented text.
bool EstBlancOuControle(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Rogner(std::string_view p_texte) {
  while (!p_texte.empty() && EstBlancOuControle(p_texte.front())) p_texte.remove_prefix(1);
  while (!p_texte.empty() && EstBlancOuControle(p_texte.back())) p_texte.remove_suffix(1);
  return p_texte;
}

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// The answer's value converted by the question's unit, one Single rounding per step.
float ConvertirUnite(float p_valeur, const t_AppQuestion* p_question) {
  // An answer without a question has no unit, so its number passes unchanged.
  if (!p_question) return p_valeur;
  const std::string unite = AnsiLowerCase(p_question->f_brevixDataUnite);
  if (unite == "mm") return p_valeur / 1000.0f;
  // These two bytes are the degree sign in UTF-8.
  if (unite == "\xC2\xB0") {
    // Degrees become half turns first, rounded to a Single, and are then multiplied by pi in long
    // double and rounded once more: 90 gives 0.5, then about 1.5708. Merging the two steps could
    // change the last bit of the result.
    const float enDemiTours = p_valeur / 180.0f;
    return static_cast<float>(static_cast<long double>(enDemiTours) * 3.141592653589793238462643383279502884L);
  }
  if (unite == "%") return p_valeur / 100.0f;
  return p_valeur;
}

// One pass of the answer search; p_formeImposee restricts it to the answers of that form.
t_AppReponse* ChercherReponse(const std::vector<std::unique_ptr<t_AppReponse>>& p_reponses,
                              std::string_view p_cleForme, std::string_view p_cleQuestion,
                              const t_AppForm* p_formeImposee) {
  for (const auto& r : p_reponses) {
    // An answer lacking its form or its question can't be matched by key, so the lookups pass over
    // it.
    if (!r || !r->f_appForm || !r->f_appQuestion) continue;
    // Forms are compared by address, not by id: the form passed in must come from the same form
    // list the answers are linked to. A form from a copied project matches nothing here.
    if (p_formeImposee && r->f_appForm != p_formeImposee) continue;
    if (!AnsiSameText(r->f_appQuestion->f_brevixDataSansUnite, p_cleQuestion)) continue;
    if (!p_cleForme.empty() && !AnsiSameText(r->f_appForm->f_BrevixData, p_cleForme)) continue;
    // The first match in list order wins when several answers carry the same keys.
    return r.get();
  }
  return nullptr;
}

}  // namespace

// ---- Number syntax

int32_t LireNombreApp(std::string_view p_texte, float& p_valeur) {
  // Cleared before any test, so every error return leaves 0 in p_valeur.
  p_valeur = 0;
  const size_t n = p_texte.size();
  size_t i = 0;
  while (i < n && p_texte[i] == ' ') ++i;
  const size_t debut = i;
  // Turns a 0-based index into the 1-based position returned to the caller. The clamp comes before
  // the + 1, so the result stays within int32_t even for a huge text.
  const auto erreur = [](size_t p_indice) { return int32_t(std::min<size_t>(p_indice, INT32_MAX - 1) + 1); };
  if (i < n && (p_texte[i] == '+' || p_texte[i] == '-')) ++i;
  // Counts digits on both sides of the point, which lets "5." and ".5" through while a lone "."
  // fails.
  size_t chiffres = 0;
  while (i < n && EstChiffre(p_texte[i])) ++i, ++chiffres;
  if (i < n && p_texte[i] == '.') {
    ++i;
    while (i < n && EstChiffre(p_texte[i])) ++i, ++chiffres;
  }
  // For "abc" the index is still 0 and the result is 1; for "-" it is 2, one past the end of the
  // text.
  if (chiffres == 0) return erreur(i);
  bool exposantNegatif = false;
  if (i < n && (p_texte[i] == 'e' || p_texte[i] == 'E')) {
    ++i;
    // The sign of the exponent is remembered because it later tells a number too small from one
    // too large.
    if (i < n && (p_texte[i] == '+' || p_texte[i] == '-')) exposantNegatif = p_texte[i++] == '-';
    // An exponent needs at least one digit: "1e" returns 3, its length + 1.
    if (i >= n || !EstChiffre(p_texte[i])) return erreur(i);
    while (i < n && EstChiffre(p_texte[i])) ++i;
  }
  // Whatever follows the number is refused, a trailing blank included: "12 " returns 3 and "1.5x"
  // returns 4.
  if (i < n) return erreur(i);
  std::string_view nombre = p_texte.substr(debut);
  // std::from_chars accepts a leading minus but no plus, and it skips no blanks, hence the start
  // at debut and this removal.
  if (!nombre.empty() && nombre.front() == '+') nombre.remove_prefix(1);
  double valeur = 0;
  const auto [fin, ec] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
  (void)fin;
  // Too small for a double reads as 0; beyond the range of a Single the number is
  // rejected from its first character.
  if (ec == std::errc::result_out_of_range) {
    // "1e-400" reads as 0, while "1e400" is refused at its first character.
    if (!exposantNegatif) return erreur(debut);
    valeur = 0;
  } else if (ec != std::errc() || std::fabs(valeur) > double(std::numeric_limits<float>::max())) {
    return erreur(debut);
  }
  p_valeur = static_cast<float>(valeur);
  return 0;
}

// ---- t_AppMedia

t_AppMedia::t_AppMedia() { Reset(); }
// Defined here, where TMemoryStream is a complete type; the header only declares that class, and
// the unique_ptr needs the full type to delete it.
t_AppMedia::~t_AppMedia() = default;

// Also run by the constructor, so a new record and a reset one are alike; -1 stands for no id.
void t_AppMedia::Reset() {
  f_mediaId = -1;
  f_mediaName.clear();
  f_path.clear();
  f_mediaType.clear();
  f_thumbnail.clear();
  f_MediaMemoryStream.reset();
  f_LocalFilename.clear();
  f_LocalThumbnail.clear();
}

void t_AppMedia::TransfererFrom(const t_AppMedia& p_source) {
  // Without this test a self-copy would destroy its own stream at the reset below before reading
  // it.
  if (&p_source == this) return;
  f_mediaId = p_source.f_mediaId;
  f_mediaName = p_source.f_mediaName;
  f_path = p_source.f_path;
  f_mediaType = p_source.f_mediaType;
  f_thumbnail = p_source.f_thumbnail;
  // The old bytes go even when the source holds no stream, so that the copy never pairs new names
  // with old content.
  f_MediaMemoryStream.reset();
  if (TMemoryStream* source = p_source.f_MediaMemoryStream.get()) {
    auto copie = std::make_unique<TMemoryStream>();
    // Reading starts at the current position, so the source is rewound first to get all of its
    // bytes. This moves the position of a source that is passed as const.
    source->SetPosition(0);
    // The buffer is no larger than the stream needs, but has at least one byte so that it is valid
    // for an empty stream. 2,500,000 bytes pass in blocks of 1,048,576, 1,048,576 and 402,848.
    std::vector<uint8_t> bloc(size_t(std::min<int64_t>(kBlocCopieMedia, std::max<int64_t>(source->Size(), 1))));
    for (int64_t lus; (lus = source->Read(bloc.data(), int64_t(bloc.size()))) > 0;) copie->WriteBuffer(bloc.data(), lus);
    // Handed over only once filled. An empty source stream gives an empty stream, not a null
    // pointer.
    f_MediaMemoryStream = std::move(copie);
  }
  f_LocalFilename = p_source.f_LocalFilename;
  f_LocalThumbnail = p_source.f_LocalThumbnail;
}

void t_AppMediaList::TransfererFrom(const t_AppMediaList& p_source) {
  // Media records can't be copied by assignment, so the list is given the member function that
  // duplicates one item.
  copierItems(p_source, &t_AppMedia::TransfererFrom);
}

// ---- t_AppQuestion

t_AppQuestion::t_AppQuestion() { Reset(); }

void t_AppQuestion::Reset() {
  f_questionId = -1;
  f_questionName.clear();
  f_description.clear();
  // Frees the media records with the list, so pointers obtained from GetMedia end here.
  f_listeMedias.vider();
  f_questionType.clear();
  f_brevixData.clear();
  f_brevixDataSansUnite.clear();
  f_brevixDataUnite.clear();
}

void t_AppQuestion::TransfererFrom(const t_AppQuestion& p_source) {
  // Every TransfererFrom with owned parts starts with this test.
  if (&p_source == this) return;
  f_questionId = p_source.f_questionId;
  f_questionName = p_source.f_questionName;
  f_description = p_source.f_description;
  f_listeMedias.TransfererFrom(p_source.f_listeMedias);
  f_questionType = p_source.f_questionType;
  f_brevixData = p_source.f_brevixData;
  f_brevixDataSansUnite = p_source.f_brevixDataSansUnite;
  f_brevixDataUnite = p_source.f_brevixDataUnite;
}

void t_AppQuestionList::TransfererFrom(const t_AppQuestionList& p_source) {
  copierItems(p_source, &t_AppQuestion::TransfererFrom);
}

t_AppQuestion* t_AppQuestionList::FindQuestionByQuestionId(int32_t p_questionId) const {
  // Lists may hold null items, so each search tests the pointer first. With duplicate ids the
  // earliest item is returned.
  for (const auto& q : f_items)
    if (q && q->f_questionId == p_questionId) return q.get();
  return nullptr;
}

// ---- t_AppForm

t_AppForm::t_AppForm() { Reset(); }

void t_AppForm::Reset() {
  f_formId = -1;
  f_sailmakerFormId = -1;
  f_projectFormId = -1;
  f_formName.clear();
  f_description.clear();
  f_icon.Reset();
  // Frees the questions. Answers linked to them must be emptied or relinked beforehand, as
  // t_AppProject::Reset does.
  f_listeQuestions.vider();
  f_BrevixData.clear();
}

void t_AppForm::TransfererFrom(const t_AppForm& p_source) {
  if (&p_source == this) return;
  f_formId = p_source.f_formId;
  f_sailmakerFormId = p_source.f_sailmakerFormId;
  f_projectFormId = p_source.f_projectFormId;
  f_formName = p_source.f_formName;
  f_description = p_source.f_description;
  f_icon.TransfererFrom(p_source.f_icon);
  f_listeQuestions.TransfererFrom(p_source.f_listeQuestions);
  f_BrevixData = p_source.f_BrevixData;
}

void t_AppFormList::TransfererFrom(const t_AppFormList& p_source) {
  copierItems(p_source, &t_AppForm::TransfererFrom);
}

t_AppForm* t_AppFormList::FindFormByFormId(int32_t p_formId) const {
  for (const auto& f : f_items)
    if (f && f->f_formId == p_formId) return f.get();
  return nullptr;
}

// Searches the id of the filled form, unlike FindFormByFormId, which searches the template's id.
// The two are separate number series and can't be swapped.
t_AppForm* t_AppFormList::FindFormByProjectFormId(int32_t p_projectFormId) const {
  for (const auto& f : f_items)
    if (f && f->f_projectFormId == p_projectFormId) return f.get();
  return nullptr;
}

t_AppQuestion* t_AppFormList::FindQuestionByQuestionId(int32_t p_questionId) const {
  for (const auto& f : f_items)
    if (f)
      if (t_AppQuestion* q = f->f_listeQuestions.FindQuestionByQuestionId(p_questionId)) return q;
  return nullptr;
}

// ---- t_AppReponse

namespace {

// The copy's links rebuilt in the copy's form list (see t_AppReponse::TransfererFrom).
void RelierCopie(t_AppReponse& p_copie, const t_AppReponse& p_source, const applinks::IndexFormes& p_index) {
  // The form is linked first because the question search on the next line takes it as its starting
  // point.
  p_copie.f_appForm = p_source.f_appForm ? p_index.ParFormId(p_source.f_appForm->f_formId) : nullptr;
  p_copie.f_appQuestion =
      p_source.f_appQuestion ? p_index.QuestionDe(p_copie.f_appForm, p_source.f_appQuestion->f_questionId) : nullptr;
}

// Copies everything but the two links, which each caller sets in its own way.
void CopierChampsReponse(t_AppReponse& p_copie, const t_AppReponse& p_source) {
  p_copie.f_reponseId = p_source.f_reponseId;
  p_copie.f_value = p_source.f_value;
  p_copie.f_comments = p_source.f_comments;
  p_copie.f_listeMedias.TransfererFrom(p_source.f_listeMedias);
  // The mark is copied too: an answer consumed in the source counts as consumed in the copy.
  p_copie.f_UsedInBrevix = p_source.f_UsedInBrevix;
}

}  // namespace

t_AppReponse::t_AppReponse() { Reset(); }

void t_AppReponse::Reset() {
  f_reponseId = -1;
  f_value.clear();
  f_comments.clear();
  f_listeMedias.vider();
  // The links are only cleared, since forms and questions belong to the project's form list.
  f_appForm = nullptr;
  f_appQuestion = nullptr;
  f_UsedInBrevix = false;
}

void t_AppReponse::TransfererFrom(const t_AppReponse& p_source, const t_AppFormList* p_AppFormList) {
  if (&p_source == this) return;
  CopierChampsReponse(*this, p_source);
  // Without a list both records share the source's forms, so those forms must outlive the copy.
  if (!p_AppFormList) {
    f_appForm = p_source.f_appForm;
    f_appQuestion = p_source.f_appQuestion;
    return;
  }
  f_appForm = p_source.f_appForm ? p_AppFormList->FindFormByFormId(p_source.f_appForm->f_formId) : nullptr;
  f_appQuestion = nullptr;
  if (p_source.f_appQuestion) {
    const int32_t id = p_source.f_appQuestion->f_questionId;
    if (f_appForm) f_appQuestion = f_appForm->f_listeQuestions.FindQuestionByQuestionId(id);
    // Taken when the form is missing or doesn't hold the question; the search then goes through
    // all forms, in order.
    if (!f_appQuestion) f_appQuestion = p_AppFormList->FindQuestionByQuestionId(id);
  }
}

void t_AppReponseList::TransfererFrom(const t_AppReponseList& p_source, const t_AppFormList* p_AppFormList) {
  // Emptying this list below would otherwise empty the source as well.
  if (&p_source == this) return;
  vider();
  // One index for every answer: the per-answer searches would make a copy quadratic.
  std::unique_ptr<applinks::IndexFormes> index;
  if (p_AppFormList) index = std::make_unique<applinks::IndexFormes>(*p_AppFormList);
  for (const auto& r : p_source.f_items) {
    // A null source item still yields a blank answer, which keeps the positions of both lists the
    // same.
    auto copie = std::make_unique<t_AppReponse>();
    if (r) {
      CopierChampsReponse(*copie, *r);
      if (index) {
        RelierCopie(*copie, *r, *index);
      } else {
        copie->f_appForm = r->f_appForm;
        copie->f_appQuestion = r->f_appQuestion;
      }
    }
    ajouterReponse(std::move(copie));
  }
}

// ---- Lookups

t_AppReponse* t_AppReponseList::FindReponse(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                                            int32_t& p_code, const t_AppForm* p_AppForm,
                                            const t_AppForm* p_AppForm2) const {
  t_AppReponse* trouvee = ChercherReponse(f_items, p_FormBrevixData, p_QuestionBrevixData, p_AppForm);
  // The second pass needs the pointer test: ChercherReponse takes a null form as no restriction,
  // so an answer from any other form could slip in.
  if (!trouvee && p_AppForm2) trouvee = ChercherReponse(f_items, p_FormBrevixData, p_QuestionBrevixData, p_AppForm2);
  p_code = trouvee ? 0 : -1;
  return trouvee;
}

std::string t_AppReponseList::FindReponseAsText(std::string_view p_FormBrevixData,
                                                std::string_view p_QuestionBrevixData, int32_t& p_code,
                                                const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) {
  t_AppReponse* r = FindReponse(p_FormBrevixData, p_QuestionBrevixData, p_code, p_AppForm, p_AppForm2);
  if (!r) return std::string();
  // Any answer found counts as consumed, whatever its text, an empty one included.
  r->f_UsedInBrevix = true;
  return r->f_value;
}

float t_AppReponseList::FindReponseAsFloat(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                                           int32_t& p_code, const t_AppForm* p_AppForm,
                                           const t_AppForm* p_AppForm2) {
  t_AppReponse* r = FindReponse(p_FormBrevixData, p_QuestionBrevixData, p_code, p_AppForm, p_AppForm2);
  if (!r) return 0;
  // Works on a copy so that f_value keeps the comma as typed for later text lookups and for the
  // listing.
  std::string texte = r->f_value;
  // Both decimal marks are accepted, but no thousands separator: "2,5" becomes "2.5", while
  // "1,234.5" becomes "1.234.5" and fails at position 6.
  std::replace(texte.begin(), texte.end(), ',', '.');
  float valeur = 0;
  p_code = LireNombreApp(texte, valeur);
  // An answer that is no number stays unmarked and so still appears among the unused ones.
  if (p_code != 0) return 0;
  // An answer "2500" to a question in "mm" leaves here as 2.5.
  valeur = ConvertirUnite(valeur, r->f_appQuestion);
  r->f_UsedInBrevix = true;
  return valeur;
}

void t_AppReponseList::FillWithReponseAsFloat(std::string_view p_FormBrevixData,
                                              std::string_view p_QuestionBrevixData, int32_t& p_code,
                                              const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                              float& p_var) {
  const float valeur = FindReponseAsFloat(p_FormBrevixData, p_QuestionBrevixData, p_code, p_AppForm, p_AppForm2);
  // The caller's variable keeps its earlier value when the lookup fails, so it can hold a default.
  if (p_code == 0) p_var = valeur;
}

void t_AppReponseList::FillWithReponseAsInt(std::string_view p_FormBrevixData, std::string_view p_QuestionBrevixData,
                                            int32_t& p_code, const t_AppForm* p_AppForm,
                                            const t_AppForm* p_AppForm2, int32_t& p_var) {
  const float valeur = FindReponseAsFloat(p_FormBrevixData, p_QuestionBrevixData, p_code, p_AppForm, p_AppForm2);
  if (p_code != 0) return;
  // The value is rounded after the unit conversion: "2500" in "mm" is 2.5 and gives 2, "3500" is
  // 3.5 and gives 4. That half-to-even result relies on the default rounding mode.
  const float arrondi = std::nearbyint(valeur);
  // 2^31 is the first Single beyond the 32-bit range.
  if (arrondi >= -2147483648.0f && arrondi < 2147483648.0f) p_var = int32_t(arrondi);
}

void t_AppReponseList::FillListReponsesNotUsedInBrevix(TStringList& p_stringListReponsesOrphelines,
                                                       const t_AppForm* p_AppForm) const {
  for (const auto& r : f_items) {
    // Forms are compared by address here too; a null p_AppForm selects the answers linked to no
    // form.
    if (!r || r->f_appForm != p_AppForm || r->f_UsedInBrevix) continue;
    const std::string nom = r->f_appQuestion ? r->f_appQuestion->f_questionName : std::string();
    p_stringListReponsesOrphelines.Add(nom + ": " + r->f_value);
  }
}

// ---- t_AppProject

t_AppProject::t_AppProject() { Reset(); }
// Empties the answers while the forms they point into still exist.
t_AppProject::~t_AppProject() { f_AppReponseList.vider(); }

void t_AppProject::Reset() {
  f_projectId = -1;
  f_projectName.clear();
  f_boatName.clear();
  f_boatType.clear();
  f_creationDate.clear();
  f_updatedDate.clear();
  f_BrevixData.clear();
  // The answers first: they point into the forms.
  f_AppReponseList.vider();
  f_AppFormList.vider();
}

void t_AppProject::TransfererFrom(const t_AppProject& p_source) {
  if (&p_source == this) return;
  f_projectId = p_source.f_projectId;
  f_projectName = p_source.f_projectName;
  f_boatName = p_source.f_boatName;
  f_boatType = p_source.f_boatType;
  f_creationDate = p_source.f_creationDate;
  f_updatedDate = p_source.f_updatedDate;
  f_BrevixData = p_source.f_BrevixData;
  // Emptied before the forms are replaced, so no answer is left pointing at a freed form.
  f_AppReponseList.vider();
  f_AppFormList.TransfererFrom(p_source.f_AppFormList);
  // Must follow the form copy: the links are searched in f_AppFormList, which has to be filled by
  // then.
  f_AppReponseList.TransfererFrom(p_source.f_AppReponseList, &f_AppFormList);
}

// ---- Sorting projects by date

bool DateAppProject(const t_AppProject& p_project, double p_maintenant, double& p_date) {
  const std::string_view cle = Rogner(p_project.f_updatedDate);
  // A project without a date gets the caller's moment, which ranks it with the most recent ones.
  if (cle.empty()) {
    p_date = p_maintenant;
    return true;
  }
  int64_t millisecondes = 0;
  // p_date is left untouched on failure; the caller supplies its own fallback.
  if (!TryStrToInt64(cle, millisecondes)) return false;
  const double secondes = std::nearbyint(double(millisecondes) / 1000.0);
  // The result counts days, with the time as the fraction: "43200000" is 43,200 seconds, half a
  // day, and gives 25569.5.
  p_date = kJourUnix + secondes / 86400.0;
  return true;
}

void t_AppProjectList::SortByDate() {
  // Pairs each project with its key while sorting, so that the date text is parsed once per
  // project and not at every comparison.
  struct Cle {
    double date;
    std::unique_ptr<t_AppProject> project;
  };
  const double maintenant = Now();
  std::vector<Cle> cles;
  cles.reserve(f_items.size());
  for (auto& p : f_items) {
    double date = maintenant;
    // A null item skips the parsing and sorts as now.
    if (p && !DateAppProject(*p, maintenant, date)) {
      date = maintenant;
      LogToAttachedAppenders(WARN_LEVEL, kLogSenderAppProjects,
                             "Project " + std::to_string(p->f_projectId) + ": updated date '" + p->f_updatedDate +
                                 "' is not an integer; sorted as undated");
    }
    // The move empties the item in f_items, so the warning above has to use the project before
    // this line.
    cles.push_back({date, std::move(p)});
  }
  // Keys computed once, so that "now" is one moment for the whole sort.
  std::stable_sort(cles.begin(), cles.end(),
                   [](const Cle& a, const Cle& b) { return a.date - b.date >= kUneMilliseconde; });
  // Puts the owners back in their new order; the count is unchanged, so every emptied slot is
  // refilled.
  for (size_t i = 0; i < cles.size(); ++i) f_items[i] = std::move(cles[i].project);
}

// ---- t_AppUser

t_AppUser::t_AppUser() { Reset(); }

// The project count goes back to 0, unlike the id, for which 0 could be a real value.
void t_AppUser::Reset() {
  f_UserId = -1;
  f_firstName.clear();
  f_LastName.clear();
  f_role.clear();
  f_lastProjectDate.clear();
  f_nbProjects = 0;
}
