/*
 * Keeps the sail specification library in memory: pointer lists, name lookups, parameter options,
 * and loading rules whose keys enumerate combinations of option values. A list either owns its
 * items or refers to items held elsewhere, and each mode refuses the other's way of adding. Cross
 * references live as pointers with an index beside them: the Resolve methods turn indices into
 * pointers once the target list is filled, and the Update methods refresh the indices from the
 * pointers. GenerateKeys works from the resolved pointers and current options, so it has to follow
 * both.
 */
#include "measure_model/UnitSailSpecLibrary.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "foundation/text_case.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

constexpr const char* kErreurListeNonProprietaire = "The list does not own its items";
constexpr const char* kErreurListeProprietaire = "The list owns its items";
// The single key of a rule that has no combination to enumerate, so that GenerateKeys leaves at
// least one key.
constexpr const char* kCleDefaut = "[Default]";
// Room taken at once for a rule's keys; a rule in memory past it grows as it goes.
constexpr uint64_t kReserveClesMax = uint64_t(1) << 20;

}  // namespace

// ---- Pointer lists

template <typename T>
T* t_sailSpecPtrList<T>::Get(int32_t p_index) const {
  // A bad index throws, whereas the name lookups below answer null or -1.
  if (p_index < 0 || p_index >= Count()) throw EListError(ListIndexErrorText(p_index));
  return f_items[size_t(p_index)];
}

template <typename T>
int32_t t_sailSpecPtrList<T>::IndexOf(const T* p_item) const {
  // An unset reference is reported as -1, which the page and category Resolve methods turn back
  // into null. Items are compared by address, not by name.
  if (p_item == nullptr) return -1;
  auto it = std::find(f_items.begin(), f_items.end(), p_item);
  return it == f_items.end() ? -1 : int32_t(it - f_items.begin());
}

template <typename T>
int32_t t_sailSpecPtrList<T>::Add(std::unique_ptr<T> p_item) {
  if (!f_ownsItems) throw EListError(kErreurListeNonProprietaire);
  // The raw pointer must be taken before the move, which leaves p_item null. In an owning list
  // both vectors keep the same order, and Delete relies on that.
  f_items.push_back(p_item.get());
  f_owned.push_back(std::move(p_item));
  return Count() - 1;
}

template <typename T>
int32_t t_sailSpecPtrList<T>::AddRef(T* p_item) {
  if (f_ownsItems) throw EListError(kErreurListeProprietaire);
  // Only the address is kept, so the item must outlive its entry here.
  f_items.push_back(p_item);
  return Count() - 1;
}

template <typename T>
void t_sailSpecPtrList<T>::Delete(int32_t p_index) {
  // Called only for its range check, which has to come before either vector is touched.
  Get(p_index);
  f_items.erase(f_items.begin() + p_index);
  if (f_ownsItems) f_owned.erase(f_owned.begin() + p_index);
}

// While the owned items are being freed, f_items still holds their addresses, so an item's
// destructor must not walk the list.
template <typename T>
void t_sailSpecPtrList<T>::clearItems() {
  // Freed from the first to the last.
  for (auto& item : f_owned) item.reset();
  f_owned.clear();
  f_items.clear();
}

// The template bodies are in this source file, so a new item type needs its own instantiation here
// or its callers will not link.
template class t_sailSpecPtrList<t_sailSpecPage>;
template class t_sailSpecPtrList<t_sailSpecCategory>;
template class t_sailSpecPtrList<t_SailSpecListeOptions>;
template class t_sailSpecPtrList<t_SailSpecParam>;
template class t_sailSpecPtrList<t_SailElemLoadingRule>;
template class t_sailSpecPtrList<t_SailSpecExcelExport>;
template class t_sailSpecPtrList<t_SailSpec>;

// ---- Lookups

int32_t t_ListeSailSpecParam::IndexOfParamName(const std::string& p_name) const {
  // The comparison is exact and case-sensitive; among duplicate names the first wins.
  for (int32_t i = 0; i < Count(); ++i)
    if (Items()[size_t(i)]->f_Name == p_name) return i;
  return -1;
}

t_SailSpecParam* t_ListeSailSpecParam::FindParamByName(const std::string& p_name) const {
  const int32_t i = IndexOfParamName(p_name);
  return i < 0 ? nullptr : Items()[size_t(i)];
}

t_SailSpecListeOptions* t_ListeSailSpecListeOptions::FindByName(const std::string& p_name) const {
  for (t_SailSpecListeOptions* l : Items())
    if (l->f_Name == p_name) return l;
  return nullptr;
}

t_SailSpecExcelExport* t_ListeSailSpecExcelExport::FindByName(const std::string& p_name) const {
  // Export names match without regard to case, unlike the other name lookups here.
  for (t_SailSpecExcelExport* e : Items())
    if (AnsiSameText(e->f_Name, p_name)) return e;
  return nullptr;
}

t_SailElemLoadingRule* FindSailSpecItemByKey(const t_ListeSailElemLoadingRule& p_rules, int32_t p_kind) {
  // The key is the element kind; if several rules share one, the first in the list is returned.
  for (t_SailElemLoadingRule* r : p_rules.Items())
    if (r->f_ElemKind == p_kind) return r;
  return nullptr;
}

t_SailSpec* t_ListeSailSpec::FindSailSpec(const std::string& p_name) const {
  // Sheets bind themselves through this lookup with their sail type, so the spelling must match to
  // the letter.
  for (t_SailSpec* s : Items())
    if (s->f_Name == p_name) return s;
  return nullptr;
}

// ---- Items

void t_sailSpecCategory::Reset() {
  f_Name.clear();
  f_Page = nullptr;
  f_PageIndex = -1;
}

void t_sailSpecCategory::ResolvePage(const t_ListeSailSpecPage& p_pages) {
  // An index outside the list quietly gives no page, whereas ResolveParams throws for a bad one.
  f_Page = f_PageIndex >= 0 && f_PageIndex < p_pages.Count() ? p_pages.GetPage(f_PageIndex) : nullptr;
}

void t_sailSpecCategory::UpdatePageIndex(const t_ListeSailSpecPage& p_pages) const {
  // A const method writes this index, which works only because the field is mutable: it is a
  // cached position of f_Page, stale once the page list changes.
  f_PageIndex = p_pages.IndexOf(f_Page);
}

void t_SailSpecListeOptions::Reset() {
  f_Name.clear();
  f_Values.Clear();
}

void t_SailSpecParam::Reset() {
  f_Name.clear();
  f_Caption.clear();
  f_Kind = kSailSpecKindChoix;
  f_Mandatory = false;
  ClearOptions();
  f_VariableName.clear();
  f_TypeMesure = TM_SANSUNITE;
  f_Unite = TU_NOUNIT;
  // The pointer is dropped, not freed, as the category belongs to its own list.
  f_Category = nullptr;
  f_Condition.clear();
  f_Hint.clear();
  f_PictureName.clear();
  f_Picture = t_Bitmap32{};
  f_HiddenValue.clear();
  f_AlwaysHidden = false;
  f_CategoryIndex = -1;
}

t_Bitmap32& t_SailSpecParam::OptionPicture(int32_t p_index) {
  if (p_index < 0 || p_index >= OptionCount()) throw EListError(ListIndexErrorText(p_index));
  // The reference should not be held across AddOption or DeleteOption, which may move the
  // pictures.
  return f_OptionPictures[size_t(p_index)];
}

// Only the texts change: the bitmap at this position stays, so a new picture name needs its image
// set through OptionPicture.
void t_SailSpecParam::SetOption(int32_t p_index, const std::string& p_value, const std::string& p_condition,
                                const std::string& p_comment, const std::string& p_pictureName) {
  if (p_index < 0 || p_index >= OptionCount()) throw EListError(ListIndexErrorText(p_index));
  f_OptionValues.SetStrings(p_index, p_value);
  f_OptionConditions.SetStrings(p_index, p_condition);
  f_OptionComments.SetStrings(p_index, p_comment);
  f_OptionPictureNames.SetStrings(p_index, p_pictureName);
}

int32_t t_SailSpecParam::AddOption(const std::string& p_value, const std::string& p_condition,
                                   const std::string& p_comment, const std::string& p_pictureName) {
  f_OptionValues.Add(p_value);
  f_OptionConditions.Add(p_condition);
  f_OptionComments.Add(p_comment);
  f_OptionPictureNames.Add(p_pictureName);
  // An empty picture keeps the five option lists at equal length, since one index addresses them
  // all.
  f_OptionPictures.emplace_back();
  return OptionCount() - 1;
}

void t_SailSpecParam::DeleteOption(int32_t p_index) {
  // Checked once before any deletion; a failure partway would leave the five lists out of step.
  if (p_index < 0 || p_index >= OptionCount()) throw EListError(ListIndexErrorText(p_index));
  f_OptionValues.Delete(p_index);
  f_OptionConditions.Delete(p_index);
  f_OptionComments.Delete(p_index);
  f_OptionPictureNames.Delete(p_index);
  f_OptionPictures.erase(f_OptionPictures.begin() + p_index);
}

void t_SailSpecParam::ClearOptions() {
  f_OptionValues.Clear();
  f_OptionConditions.Clear();
  f_OptionComments.Clear();
  f_OptionPictureNames.Clear();
  f_OptionPictures.clear();
}

void t_SailSpecParam::ResolveCategory(const t_ListeSailSpecCategory& p_categories) {
  f_Category = f_CategoryIndex >= 0 && f_CategoryIndex < p_categories.Count()
                   ? p_categories.GetCategory(f_CategoryIndex)
                   : nullptr;
}

void t_SailSpecParam::UpdateCategoryIndex(const t_ListeSailSpecCategory& p_categories) const {
  f_CategoryIndex = p_categories.IndexOf(f_Category);
}

void t_SailElemLoadingRule::Reset() {
  f_ElemKind = kSailElemKindAucun;
  // These are references, so the parameters themselves survive.
  f_DependentParams.Clear();
  f_DependentParamIndices.vider();
  f_Values.Clear();
  f_Keys.Clear();
  f_Name.clear();
}

void t_SailElemLoadingRule::ResolveParams(const t_ListeSailSpecParam& p_params) {
  f_DependentParams.Clear();
  // All indices are checked before any is added: 0 and 7 against five parameters throws with the
  // list still empty, not half filled.
  for (int32_t indice : f_DependentParamIndices.Items())
    if (indice < 0 || indice >= p_params.Count()) throw EReadError(SReadError);
  for (int32_t indice : f_DependentParamIndices.Items()) f_DependentParams.AddRef(p_params.GetParam(indice));
}

void t_SailElemLoadingRule::UpdateParamIndices(const t_ListeSailSpecParam& p_params) const {
  std::vector<int32_t> indices;
  indices.reserve(size_t(f_DependentParams.Count()));
  // Order and repeated parameters are kept. A parameter missing from p_params is recorded as -1,
  // which ResolveParams refuses, so the rule must depend on parameters of that same list.
  for (const t_SailSpecParam* p : f_DependentParams.Items()) indices.push_back(p_params.IndexOf(p));
  f_DependentParamIndices.AssignValues(std::move(indices));
}

namespace {

uint64_t produitSature(uint64_t p_a, uint64_t p_b) {
  // Dividing tests for overflow without causing it: 2^40 times 2^40 returns UINT64_MAX instead of
  // wrapping to 0.
  if (p_a != 0 && p_b > UINT64_MAX / p_a) return UINT64_MAX;
  return p_a * p_b;
}

uint64_t sommeSaturee(uint64_t p_a, uint64_t p_b) { return p_b > UINT64_MAX - p_a ? UINT64_MAX : p_a + p_b; }

// The dependent parameters each once, in the order of their first naming, and for each
// naming the position of its parameter in that list.
struct t_dependants {
  // Parameters named A, B, A give distincts {A, B} and places {0, 1, 0}.
  std::vector<const t_SailSpecParam*> distincts;
  std::vector<size_t> places;

  explicit t_dependants(const std::vector<t_SailSpecParam*>& p_params) {
    for (const t_SailSpecParam* p : p_params) {
      auto it = std::find(distincts.begin(), distincts.end(), p);
      // Taken before the push_back, which may invalidate the iterator. For a new parameter, the
      // end position is the index it is about to receive.
      places.push_back(size_t(it - distincts.begin()));
      if (it == distincts.end()) distincts.push_back(p);
    }
  }

  // Combinations of the distinct parameters' options; 0 when there is no key to build.
  uint64_t combinaisons() const {
    if (distincts.empty()) return 0;
    uint64_t n = 1;
    // One parameter without options brings the product to 0, and it stays 0 whatever follows, even
    // after saturation.
    for (const t_SailSpecParam* p : distincts) n = produitSature(n, uint64_t(p->OptionValues().Count()));
    return n;
  }
};

// Depth first over the distinct parameters, the first varying slowest (an odometer whose
// last wheel turns fastest); each key writes the chosen option at every place its
// parameter is named, built at its final length.
void enumererCles(const t_dependants& p_dependants, std::vector<std::string>& pv_cles) {
  // The caller must have checked that combinaisons() is above 0, because the first key reads
  // option 0 of each parameter.
  const size_t m = p_dependants.distincts.size();
  std::vector<const std::vector<std::string>*> options(m);
  for (size_t k = 0; k < m; ++k) options[k] = &p_dependants.distincts[k]->OptionValues().Lines();
  std::vector<size_t> choix(m, 0);
  pv_cles.reserve(size_t(std::min<uint64_t>(p_dependants.combinaisons(), kReserveClesMax)));
  // With A offering x, y and B offering 1, 2, the naming A, B, A gives [x][1][x], [x][2][x],
  // [y][1][y], [y][2][y].
  for (;;) {
    size_t longueur = 0;
    // The 2 stands for the brackets around each option.
    for (size_t place : p_dependants.places) longueur += (*options[place])[choix[place]].size() + 2;
    std::string cle;
    cle.reserve(longueur);
    for (size_t place : p_dependants.places) {
      cle += '[';
      cle += (*options[place])[choix[place]];
      cle += ']';
    }
    pv_cles.push_back(std::move(cle));
    size_t k = m;
    for (;;) {
      // Every wheel has wrapped, so all combinations are written.
      if (k == 0) return;
      --k;
      // From choices {0, 1} with two options each, the last reaches 2 and wraps to 0, then the
      // first advances, giving {1, 0}.
      if (++choix[k] < options[k]->size()) break;
      choix[k] = 0;
    }
  }
}

}  // namespace

// Counts without building a key, so a caller can weigh a rule before GenerateKeys allocates. The 1
// stands for the default key, and UINT64_MAX means that many or more.
uint64_t t_SailElemLoadingRule::NombreCles() const {
  const uint64_t n = t_dependants(f_DependentParams.Items()).combinaisons();
  return n == 0 ? 1 : n;
}

// Gives the total length of all keys without building them. Two parameters with options x, y and
// 1, 2 make 4 keys; each naming adds 4 / 2 times 6 characters, so 24 in all, matching four keys of
// 6.
uint64_t t_SailElemLoadingRule::TailleCles() const {
  const t_dependants dependants(f_DependentParams.Items());
  const uint64_t n = dependants.combinaisons();
  if (n == 0) return std::char_traits<char>::length(kCleDefaut);
  // Each naming writes every option of its parameter n / (option count) times.
  uint64_t taille = 0;
  for (size_t place : dependants.places) {
    const TStringList& options = dependants.distincts[place]->OptionValues();
    uint64_t texte = 0;
    for (const std::string& o : options.Lines()) texte = sommeSaturee(texte, o.size() + 2);
    // The option count cannot be 0 here, since n would have been 0. A saturated n saturates the
    // result too, as each option adds at least its two brackets.
    taille = sommeSaturee(taille, produitSature(n / uint64_t(options.Count()), texte));
  }
  return taille;
}

// Rebuilds the keys and carries values over by key, or else by position when the counts agree.
// With values 10 and 20 under [x] and [y], renaming option y to z leaves 10 on [x] and puts 20 on
// [z]. Adding a third option makes the counts differ, so its key starts empty.
void t_SailElemLoadingRule::GenerateKeys() {
  std::vector<std::string> anciennesValeurs = std::move(f_Values.Lines());
  std::vector<std::string> anciennesCles = std::move(f_Keys.Lines());
  f_Values.Lines().clear();
  f_Keys.Lines().clear();
  const t_dependants dependants(f_DependentParams.Items());
  std::vector<std::string> cles;
  // This test is what meets the precondition of enumererCles.
  if (dependants.combinaisons() > 0) enumererCles(dependants, cles);
  if (cles.empty()) cles.push_back(kCleDefaut);

  // Each old key's first position, so that every new key finds its value at once.
  std::unordered_map<std::string_view, size_t> positions;
  positions.reserve(anciennesCles.size());
  // emplace ignores a key already present, which keeps the first position. The views point into
  // anciennesCles, which must stay unchanged while the map is in use.
  for (size_t j = 0; j < anciennesCles.size(); ++j) positions.emplace(anciennesCles[j], j);
  const bool parPosition = anciennesValeurs.size() == cles.size();
  std::vector<std::string> valeurs(cles.size());
  for (size_t i = 0; i < cles.size(); ++i) {
    const auto it = positions.find(cles[i]);
    if (it != positions.end()) {
      // A known key whose value is missing stays empty; it does not fall back to the positional
      // match.
      if (it->second < anciennesValeurs.size()) valeurs[i] = anciennesValeurs[it->second];
    } else if (parPosition) {
      valeurs[i] = anciennesValeurs[i];
    }
  }
  // Both lists leave here with equal lengths, value i belonging to key i.
  f_Keys.Lines() = std::move(cles);
  f_Values.Lines() = std::move(valeurs);
}

void t_ListeSailElemLoadingRule::RegenerateKeys() {
  // The parameters must be resolved first: a rule whose dependent list is still empty would be
  // reduced to the default key.
  for (t_SailElemLoadingRule* r : Items()) r->GenerateKeys();
}

// The stream has to exist before Reset, which clears it through the pointer.
t_SailSpecExcelExport::t_SailSpecExcelExport() : f_TemplateFile(std::make_unique<TMemoryStream>()) { Reset(); }

t_SailSpecExcelExport::~t_SailSpecExcelExport() = default;

void t_SailSpecExcelExport::Reset() {
  f_Name.clear();
  f_TemplateFileName.clear();
  // The stream is emptied but not replaced, so its address stays the same for the object's life.
  f_TemplateFile->Clear();
  f_VariableNames.Clear();
  f_CellNames.Clear();
  f_LinkedExportName.clear();
}

void t_SailSpec::Reset() {
  f_Name.clear();
  f_SpareFlag = false;
  f_MaterialChoice = false;
  // Rules and parameters point at parameters and categories: the pointing lists go first.
  f_ListeLoadingRules.Clear();
  f_ListeParams.Clear();
  f_ListeCategories.Clear();
  f_ListePages.Clear();
  f_ListeExcelExports.Clear();
  f_imagesLues.clear();
}

// ---- The library

t_ListeSailSpec::t_ListeSailSpec(bool p_ownsItems)
    : t_sailSpecPtrList(p_ownsItems), f_AutoExcelFile(std::make_unique<TMemoryStream>()) {}

t_ListeSailSpec::~t_ListeSailSpec() { Clear(); }

void t_ListeSailSpec::Clear() {
  // In an owning list this frees the specifications, so a sheet bound through FindSailSpec must be
  // bound again before its pointer is used.
  clearItems();
  f_LibraryName.clear();
  f_ListeOptions.Clear();
  f_LogoFileName.clear();
  f_BackgroundFileName.clear();
  f_Logo = t_Bitmap32{};
  f_Background = t_Bitmap32{};
  f_LogoUserChangeable = false;
  f_BackgroundUserChangeable = false;
  f_AutoExcelFileName.clear();
  f_AutoExcelFile->Clear();
  f_DisplayedMessage.clear();
  f_DefaultAttachmentsMode = -1;
  f_DefaultTackRefMode = -1;
  f_DefaultBarberBlockMode = 0;
  f_DefaultBarberRingMeasurementMethod = 0;
  f_DefaultMeasurementMethod = -1;
  f_imagesLues.clear();
}

t_TackRefModeSetting DecodeTackRefModeSetting(int32_t p_value) {
  // Values from 99 up carry an offset of 100 and return false as second member: 105 gives {5,
  // false}. The limit is 98 so that a mode of -1 also survives the offset, 99 giving {-1, false},
  // while a plain -1 gives {-1, true}.
  if (p_value > 98) return {p_value - 100, false};
  return {p_value, true};
}
