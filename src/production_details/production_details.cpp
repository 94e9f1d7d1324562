// The production-details model: items, choice lists, lists and template sets.

#include "production_details/production_details.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <utility>

#include "foundation/text_case.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

// Print sizes closer than this are the same.
constexpr double kToleranceTaillePicture = 0.000001;

// A null source stays null, so "no picture" and "an empty bitmap" remain distinct in the copy.
std::unique_ptr<t_Bitmap32> copieImage(const std::unique_ptr<t_Bitmap32>& p_image) {
  return p_image ? std::make_unique<t_Bitmap32>(*p_image) : nullptr;
}

// Gives null when the name is blank or is not a regular file, but an empty bitmap when the file
// exists and does not decode. The name is trimmed for the blank test alone; the path is used as
// given.
std::unique_ptr<t_Bitmap32> chargerImage(const std::string& p_nomFichier) {
  if (Trim(p_nomFichier).empty()) return nullptr;
  // With an error_code the file test answers false on a file system error instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p_nomFichier, ec)) return nullptr;
  auto image = std::make_unique<t_Bitmap32>();
  if (!DecodePictureFile(p_nomFichier, *image)) *image = t_Bitmap32{};
  return image;
}

std::u16string unitesUtf16(const std::string& p_texte) {
  const std::string octets = Utf8ToUtf16Le(p_texte);
  std::u16string unites(octets.size() / 2, u'\0');
  // Joins byte pairs, low byte first: E9 00 gives 0x00E9. The uint8_t casts matter where char is
  // signed: without them E9 would be extended to a negative number and spoil the high byte.
  for (size_t i = 0; i < unites.size(); ++i)
    unites[i] = char16_t(uint8_t(octets[2 * i]) | (uint8_t(octets[2 * i + 1]) << 8));
  return unites;
}

// The key shared choice lists are matched by.
std::string cleListe(const std::string& p_nom) { return AnsiUpperCase(Trim(p_nom)); }

// p_arrivee is the element's index in the finished list, so it needs no correction after the
// erase. Moving 0 to 2 in A B C D first leaves B C D, then gives B C A D. The last index also
// works: the shortened list has n - 1 elements, and inserting at n - 1 appends. Positions outside
// the list change nothing.
template <typename T>
void deplacer(std::vector<T>& p_liste, int32_t p_depart, int32_t p_arrivee) {
  const int32_t n = int32_t(p_liste.size());
  if (p_depart < 0 || p_depart >= n || p_arrivee < 0 || p_arrivee >= n || p_depart == p_arrivee)
    return;
  T element = std::move(p_liste[size_t(p_depart)]);
  p_liste.erase(p_liste.begin() + p_depart);
  p_liste.insert(p_liste.begin() + p_arrivee, std::move(element));
}

}  // namespace

// ---- Item

t_ElemSailProductionDetails::~t_ElemSailProductionDetails() = default;

std::unique_ptr<t_ElemSailProductionDetails> t_ElemSailProductionDetails::copie(
    const t_ElemSailProductionDetails& p_source) {
  return std::make_unique<t_ElemSailProductionDetails>(p_source);
}

// The copy constructor, the assignment and copie end up here. The fields are copied one by one
// because f_picture is a unique_ptr and needs a deep copy; a field added to the class must be
// added here too, or copies silently lose it.
void t_ElemSailProductionDetails::copierValeursFrom(const t_ElemSailProductionDetails& p_source) {
  if (&p_source == this) return;
  f_title = p_source.f_title;
  f_ID = p_source.f_ID;
  f_datatype = p_source.f_datatype;
  f_value = p_source.f_value;
  f_comboRef = p_source.f_comboRef;
  f_optionElem = p_source.f_optionElem;
  f_checked = p_source.f_checked;
  f_ManualOverride = p_source.f_ManualOverride;
  f_valueFormula = p_source.f_valueFormula;
  f_conditionFormula = p_source.f_conditionFormula;
  f_pictureFilename = p_source.f_pictureFilename;
  f_picturePrintWidth = p_source.f_picturePrintWidth;
  f_picturePrintHeight = p_source.f_picturePrintHeight;
  f_picture = copieImage(p_source.f_picture);
  f_elemVisibleFromFormula = p_source.f_elemVisibleFromFormula;
  f_titleFontStyle = p_source.f_titleFontStyle;
  f_valueFontStyle = p_source.f_valueFontStyle;
}

void t_ElemSailProductionDetails::LoadPictureFromFile() {
  ClearPicture();
  f_picture = chargerImage(f_pictureFilename);
}

// Stops at the first difference. Text is compared exactly, case included, even for f_ID, which
// lookups match ignoring case. f_ManualOverride and the loaded pixels take no part: two items with
// the same picture file name are similar even if just one of them has its picture loaded.
bool t_ElemSailProductionDetails::IsElemSailProductionDetailsSimilar(
    const t_ElemSailProductionDetails& p_ref, bool p_testValues, bool p_testChecked,
    bool p_testOption_Hidden, bool p_testOption_MemeLigne, bool p_testOption_HiddenFromTemplate,
    bool p_testOption_NotPrintedFromTemplate, bool p_testValueFormula, bool p_testConditionFormula,
    bool p_testElemVisibleFromFormula, bool p_testFont) const {
  if (f_title != p_ref.f_title || f_ID != p_ref.f_ID || f_comboRef != p_ref.f_comboRef ||
      f_datatype != p_ref.f_datatype)
    return false;
  if (p_testValues && f_value != p_ref.f_value) return false;
  if (p_testOption_Hidden && Option_Hidden() != p_ref.Option_Hidden()) return false;
  if (p_testOption_MemeLigne && Option_MemeLigne() != p_ref.Option_MemeLigne()) return false;
  if (p_testOption_HiddenFromTemplate &&
      Option_HiddenFromTemplate() != p_ref.Option_HiddenFromTemplate())
    return false;
  if (p_testOption_NotPrintedFromTemplate &&
      Option_NotPrintedFromTemplate() != p_ref.Option_NotPrintedFromTemplate())
    return false;
  if (p_testChecked && f_checked != p_ref.f_checked) return false;
  if (p_testValueFormula && f_valueFormula != p_ref.f_valueFormula) return false;
  if (p_testConditionFormula && f_conditionFormula != p_ref.f_conditionFormula) return false;
  if (p_testElemVisibleFromFormula && f_elemVisibleFromFormula != p_ref.f_elemVisibleFromFormula)
    return false;
  if (f_pictureFilename != p_ref.f_pictureFilename) return false;
  // Written as "not within" rather than "greater than" so that a NaN size counts as different.
  // Neighbouring floats just above 10 are about 0.00000095 apart and pass as equal; from 16 up the
  // gap is about 0.0000019, so there the sizes must be identical.
  if (!(std::fabs(double(f_picturePrintWidth) - double(p_ref.f_picturePrintWidth)) <=
        kToleranceTaillePicture) ||
      !(std::fabs(double(f_picturePrintHeight) - double(p_ref.f_picturePrintHeight)) <=
        kToleranceTaillePicture))
    return false;
  if (p_testFont &&
      (f_titleFontStyle != p_ref.f_titleFontStyle || f_valueFontStyle != p_ref.f_valueFontStyle))
    return false;
  return true;
}

// ---- Choice list

t_comboElems::~t_comboElems() = default;

std::unique_ptr<t_comboElems> t_comboElems::copie(const t_comboElems& p_source) {
  return std::make_unique<t_comboElems>(p_source);
}

void t_comboElems::transfererFrom(const t_comboElems& p_source) {
  // Copying a list onto itself would otherwise clear f_Pictures before the loop reads it.
  if (&p_source == this) return;
  f_ComboElemsName = p_source.f_ComboElemsName;
  f_ElemIDs = p_source.f_ElemIDs;
  f_PictureFilenames = p_source.f_PictureFilenames;
  f_Pictures.clear();
  f_Pictures.reserve(p_source.f_Pictures.size());
  for (const auto& image : p_source.f_Pictures) f_Pictures.push_back(copieImage(image));
  f_SharedList = p_source.f_SharedList;
}

// Takes ownership of p_Picture. A choice without a picture still adds an empty name or a null
// slot, so three lists of equal length stay aligned by index.
void t_comboElems::AjouterElem(const std::string& p_ID, const std::string& p_PictureFilename,
                               std::unique_ptr<t_Bitmap32> p_Picture) {
  f_ElemIDs.Add(p_ID);
  f_PictureFilenames.Add(p_PictureFilename);
  f_Pictures.push_back(std::move(p_Picture));
}

// The choice text goes first because its Delete raises the index error: a bad index then stops
// here with the three lists unchanged. The other two may be shorter, hence their own upper bound
// tests; a negative index never gets that far.
void t_comboElems::SupprimerElem(int32_t p_idElem) {
  f_ElemIDs.Delete(p_idElem);
  if (p_idElem < f_PictureFilenames.Count()) f_PictureFilenames.Delete(p_idElem);
  if (size_t(p_idElem) < f_Pictures.size()) f_Pictures.erase(f_Pictures.begin() + p_idElem);
}

void t_comboElems::MoveElem(int32_t p_StartPosition, int32_t p_DropPosition) {
  deplacer(f_ElemIDs.Lines(), p_StartPosition, p_DropPosition);
  deplacer(f_PictureFilenames.Lines(), p_StartPosition, p_DropPosition);
  deplacer(f_Pictures, p_StartPosition, p_DropPosition);
}

void t_comboElems::rechargerImage(int32_t p_index) {
  // Grows the vector with null slots up to the index: with one slot and p_index 3 it becomes four
  // long, and slots 1 and 2 stay null until they are loaded.
  if (f_Pictures.size() <= size_t(p_index)) f_Pictures.resize(size_t(p_index) + 1);
  // The old picture goes before the name is looked up, so a choice beyond the file names ends with
  // a null slot rather than a stale picture.
  f_Pictures[size_t(p_index)].reset();
  if (p_index < f_PictureFilenames.Count())
    f_Pictures[size_t(p_index)] = chargerImage(f_PictureFilenames[p_index]);
}

void t_comboElems::LoadPictureFromFiles(int32_t p_idListItem) {
  if (p_idListItem >= 0 && p_idListItem < f_ElemIDs.Count()) {
    rechargerImage(p_idListItem);
    return;
  }
  for (int32_t i = 0; i < f_ElemIDs.Count(); ++i) rechargerImage(i);
}

// The names and choices must match exactly, case and order included. Pictures are compared by file
// name, not by pixels.
bool t_comboElems::IsComboElemsSimilar(const t_comboElems& p_ref) const {
  return f_ComboElemsName == p_ref.f_ComboElemsName && f_SharedList == p_ref.f_SharedList &&
         f_ElemIDs.Lines() == p_ref.f_ElemIDs.Lines() &&
         f_PictureFilenames.Lines() == p_ref.f_PictureFilenames.Lines();
}

// ---- Choice-list set

int32_t t_listeComboElems::GetListIndexFromRef(const std::string& p_ref) const {
  // Null slots are skipped but still counted in the returned index. Neither name is trimmed here,
  // unlike in the matching of shared lists by cleListe.
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && AnsiSameText(f_items[size_t(i)]->f_ComboElemsName, p_ref)) return i;
  return -1;
}

void t_listeComboElems::FillStringsWithComboElems(TStringList& p_Strings,
                                                  const std::string& p_ComboElemsName) const {
  // Cleared before the search so that an unknown name gives an empty list and not the caller's
  // previous strings.
  p_Strings.Clear();
  const int32_t i = GetListIndexFromRef(p_ComboElemsName);
  if (i >= 0) p_Strings = f_items[size_t(i)]->f_ElemIDs;
}

void t_listeComboElems::FillStringsWithComboNames(TStringList& p_Strings) const {
  p_Strings.Clear();
  // A null slot adds an empty name, which keeps the string indexes equal to the list indexes.
  for (const auto& combo : f_items) p_Strings.Add(combo ? combo->f_ComboElemsName : std::string());
}

// The comparison goes by position: the same lists in another order are not similar.
bool t_listeComboElems::IsListeComboElemsSimilar(const t_listeComboElems& p_ref) const {
  if (Count() != p_ref.Count()) return false;
  for (size_t i = 0; i < f_items.size(); ++i) {
    const t_comboElems* a = f_items[i].get();
    const t_comboElems* b = p_ref.f_items[i].get();
    if (a == nullptr || b == nullptr) {
      // At least one side is null here, so the pointers are equal just when both are; two null
      // slots match and the loop goes on.
      if (a != b) return false;
    } else if (!a->IsComboElemsSimilar(*b)) {
      return false;
    }
  }
  return true;
}

// ---- Production-details list

std::unique_ptr<t_ListeElemSailProductionDetails> t_ListeElemSailProductionDetails::copie(
    const t_ListeElemSailProductionDetails& p_source) {
  auto liste = std::make_unique<t_ListeElemSailProductionDetails>();
  liste->transfererFrom(p_source);
  return liste;
}

void t_ListeElemSailProductionDetails::transfererFrom(const t_ListeElemSailProductionDetails& p_source) {
  // Without this test vider would empty the source before anything was copied from it.
  if (&p_source == this) return;
  vider(/*p_viderTout=*/true);
  f_ident = p_source.f_ident;
  f_categoryTitleDefaultFontStyle = p_source.f_categoryTitleDefaultFontStyle;
  f_textTitleDefaultFontStyle = p_source.f_textTitleDefaultFontStyle;
  f_textValueDefaultFontStyle = p_source.f_textValueDefaultFontStyle;
  f_listTitleDefaultFontStyle = p_source.f_listTitleDefaultFontStyle;
  f_listValueDefaultFontStyle = p_source.f_listValueDefaultFontStyle;
  f_numericTitleDefaultFontStyle = p_source.f_numericTitleDefaultFontStyle;
  f_numericValueDefaultFontStyle = p_source.f_numericValueDefaultFontStyle;
  f_noteValueDefaultFontStyle = p_source.f_noteValueDefaultFontStyle;
  copyFrom(p_source);
  f_listeComboElems.transfererFrom(p_source.f_listeComboElems);
}

void t_ListeElemSailProductionDetails::inserer(int32_t p_index,
                                               std::unique_ptr<t_ElemSailProductionDetails> p_elem) {
  // An index equal to the count is accepted and appends. The test must come before the insert,
  // where an iterator outside the vector would be undefined behaviour. When it throws, p_elem is
  // freed with the parameter, so the caller has lost the item.
  if (p_index < 0 || p_index > Count()) throw EListError(ListIndexErrorText(p_index));
  f_items.insert(f_items.begin() + p_index, std::move(p_elem));
}

// The default call drops the items and keeps the identifier, the styles and the choice lists, so
// the list can be refilled under the same settings.
void t_ListeElemSailProductionDetails::vider(bool p_viderTout) {
  clear();
  if (!p_viderTout) return;
  f_ident.clear();
  // A new default style has to be added to this list as well as to transfererFrom and to the
  // similarity test, which name the styles one by one.
  for (t_fontStyle* style :
       {&f_categoryTitleDefaultFontStyle, &f_textTitleDefaultFontStyle, &f_textValueDefaultFontStyle,
        &f_listTitleDefaultFontStyle, &f_listValueDefaultFontStyle, &f_numericTitleDefaultFontStyle,
        &f_numericValueDefaultFontStyle, &f_noteValueDefaultFontStyle})
    *style = t_fontStyle{};
  f_listeComboElems.vider();
}

// Swaps the owning pointers and not the items, so a pointer held to an item stays good while its
// index changes.
void t_ListeElemSailProductionDetails::MoveUp(int32_t p_index) {
  if (p_index > 0 && p_index < Count())
    std::swap(f_items[size_t(p_index)], f_items[size_t(p_index) - 1]);
}

void t_ListeElemSailProductionDetails::MoveDown(int32_t p_index) {
  if (p_index >= 0 && p_index < Count() - 1)
    std::swap(f_items[size_t(p_index)], f_items[size_t(p_index) + 1]);
}

// An empty p_ID gets no special treatment: it finds the first item that has an empty identifier.
int32_t t_ListeElemSailProductionDetails::FindIndexElemByID(const std::string& p_ID) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && AnsiSameText(f_items[size_t(i)]->f_ID, p_ID)) return i;
  return -1;
}

namespace {

using t_liste = t_ListeElemSailProductionDetails;

// The list's default title and value styles of each data type, in the types' order: a
// category has no value style, a note no title style.
struct t_stylesDeType {
  // Pointers to members, so one table serves any list: the list is supplied when the style is
  // read. nullptr means that the type has no default on that side.
  t_fontStyle t_liste::*titre;
  t_fontStyle t_liste::*valeur;
};
// Indexed by the ordinal of t_ProductionDetailDataType: Numeric is 3 and takes the fourth row. A
// new type needs its row at the matching position.
constexpr t_stylesDeType kStylesDeType[] = {
    {&t_liste::f_categoryTitleDefaultFontStyle, nullptr},
    {&t_liste::f_textTitleDefaultFontStyle, &t_liste::f_textValueDefaultFontStyle},
    {&t_liste::f_listTitleDefaultFontStyle, &t_liste::f_listValueDefaultFontStyle},
    {&t_liste::f_numericTitleDefaultFontStyle, &t_liste::f_numericValueDefaultFontStyle},
    {nullptr, &t_liste::f_noteValueDefaultFontStyle},
};

// The item's own style over the list's default for its type, where the type has one.
t_fontStyle surStyleDeType(const t_liste& p_liste, const t_ElemSailProductionDetails& p_elem,
                           t_fontStyle t_liste::*t_stylesDeType::*p_cote, const t_fontStyle& p_propre) {
  // An ordinal beyond the table, such as 7, falls back to the item's own style instead of reading
  // past the end. So does a null column, as for the value of a category.
  const size_t type = size_t(p_elem.f_datatype);
  if (type >= std::size(kStylesDeType) || !(kStylesDeType[type].*p_cote)) return p_propre;
  return p_liste.*(kStylesDeType[type].*p_cote) + p_propre;
}

}  // namespace

// The pointer to titre picks the title column of the table; the value getter below differs just in
// passing valeur. p_indice must designate an item and not a null slot, since the result of get is
// dereferenced at once.
t_fontStyle t_ListeElemSailProductionDetails::get_ElemSailProductionDetailTitleFontStyle(
    int32_t p_indice) const {
  const t_ElemSailProductionDetails& elem = *get(p_indice);
  return surStyleDeType(*this, elem, &t_stylesDeType::titre, elem.f_titleFontStyle);
}

t_fontStyle t_ListeElemSailProductionDetails::get_ElemSailProductionDetailValueFontStyle(
    int32_t p_indice) const {
  const t_ElemSailProductionDetails& elem = *get(p_indice);
  return surStyleDeType(*this, elem, &t_stylesDeType::valeur, elem.f_valueFontStyle);
}

bool t_ListeElemSailProductionDetails::IsListeElemSailProductionDetailsSimilar(
    const t_ListeElemSailProductionDetails& p_ref, bool p_testValues, bool p_testChecked,
    bool p_testOption_Hidden, bool p_testOption_MemeLigne, bool p_testOption_HiddenFromTemplate,
    bool p_testOption_NotPrintedFromTemplate, bool p_testValueFormula, bool p_testConditionFormula,
    bool p_testElemVisibleFromFormula, bool p_testFont) const {
  // Equal counts are settled first because the loop below uses one index for both vectors.
  if (f_ident != p_ref.f_ident || Count() != p_ref.Count()) return false;
  // The default styles count even when p_testFont is false; that switch reaches the items' own
  // styles and nothing else.
  if (f_categoryTitleDefaultFontStyle != p_ref.f_categoryTitleDefaultFontStyle ||
      f_textTitleDefaultFontStyle != p_ref.f_textTitleDefaultFontStyle ||
      f_textValueDefaultFontStyle != p_ref.f_textValueDefaultFontStyle ||
      f_listTitleDefaultFontStyle != p_ref.f_listTitleDefaultFontStyle ||
      f_listValueDefaultFontStyle != p_ref.f_listValueDefaultFontStyle ||
      f_numericTitleDefaultFontStyle != p_ref.f_numericTitleDefaultFontStyle ||
      f_numericValueDefaultFontStyle != p_ref.f_numericValueDefaultFontStyle ||
      f_noteValueDefaultFontStyle != p_ref.f_noteValueDefaultFontStyle)
    return false;
  for (size_t i = 0; i < f_items.size(); ++i) {
    const t_ElemSailProductionDetails* a = f_items[i].get();
    const t_ElemSailProductionDetails* b = p_ref.f_items[i].get();
    if (a == nullptr || b == nullptr) {
      if (a != b) return false;
      continue;
    }
    if (!a->IsElemSailProductionDetailsSimilar(
            *b, p_testValues, p_testChecked, p_testOption_Hidden, p_testOption_MemeLigne,
            p_testOption_HiddenFromTemplate, p_testOption_NotPrintedFromTemplate,
            p_testValueFormula, p_testConditionFormula, p_testElemVisibleFromFormula, p_testFont))
      return false;
  }
  // The choice lists are compared without regard to the switches, so a change in one choice makes
  // two lists with equal items differ.
  return f_listeComboElems.IsListeComboElemsSimilar(p_ref.f_listeComboElems);
}

namespace {

// The first list of p_listes with the key; nullptr when none.
const t_comboElems* chercherParCle(const t_listeComboElems& p_listes, const std::string& p_cle) {
  // p_cle must already have gone through cleListe, since the stored names are normalised here and
  // the key is not: " Cloth " and "cloth" both become "CLOTH". With duplicate names the first list
  // wins.
  for (const auto& combo : p_listes.Items())
    if (combo && cleListe(combo->f_ComboElemsName) == p_cle) return combo.get();
  return nullptr;
}

}  // namespace

// Works in two passes, with p_templateRef as the authority. Suppose this list holds "Cloth" and
// "Rope", and the reference shares "CLOTH" and "Batten". The first pass replaces "Cloth" by a copy
// of "CLOTH" and marks "Rope" as not shared; the second appends "Batten".
void t_ListeElemSailProductionDetails::GetSharedListsFromRef(
    const t_ListeElemSailProductionDetails& p_templateRef) {
  if (&p_templateRef == this) return;
  for (const auto& combo : f_listeComboElems.Items()) {
    if (!combo) continue;
    const t_comboElems* ref = chercherParCle(p_templateRef.f_listeComboElems,
                                             cleListe(combo->f_ComboElemsName));
    if (ref != nullptr && ref->f_SharedList) {
      // Replaces the whole list, the spelling of its name, its choices and its pictures included,
      // so local changes to a shared list are lost.
      combo->transfererFrom(*ref);
      combo->f_SharedList = true;
    } else {
      // A list that the reference lacks or does not share keeps its contents and becomes local to
      // this list.
      combo->f_SharedList = false;
    }
  }
  for (const auto& ref : p_templateRef.f_listeComboElems.Items()) {
    if (!ref || !ref->f_SharedList) continue;
    // The search also covers lists appended earlier in this loop, so two shared lists with the
    // same key in the reference add just one here.
    if (chercherParCle(f_listeComboElems, cleListe(ref->f_ComboElemsName)) == nullptr)
      f_listeComboElems.ajouter(t_comboElems::copie(*ref));
  }
}

// ---- Template set

void t_ListeListeElemSailProductionDetails::vider() {
  clear();
  // The same values as the field initialisers, so an emptied set reads like a new one.
  f_authorNumber = -1;
  f_groupID = -1;
  f_lastUpdate = -1.0;
}

int32_t t_ListeListeElemSailProductionDetails::GetIdListeFromIdent(const std::string& p_ident) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && AnsiSameText(f_items[size_t(i)]->f_ident, p_ident)) return i;
  return -1;
}

// The reference list is skipped and passed as const, so it stays unchanged. Its sharing flags rule
// the whole set: a list it does not share loses the flag in the other templates too.
void t_ListeListeElemSailProductionDetails::CheckSharedLists(int32_t p_templateRef) {
  if (p_templateRef < 0 || p_templateRef >= Count()) return;
  const t_ListeElemSailProductionDetails* ref = f_items[size_t(p_templateRef)].get();
  if (ref == nullptr) return;
  for (int32_t i = 0; i < Count(); ++i)
    if (i != p_templateRef && f_items[size_t(i)]) f_items[size_t(i)]->GetSharedListsFromRef(*ref);
}

// Compares twice. The first pass ignores case, so "Genoa" comes before "jib" because G is before
// J. When the upper-case forms are equal, the second pass looks at the original text: "genoa" and
// "Genoa" differ at the first letter, and the lower-case one goes first.
int t_ListeListeElemSailProductionDetails::CompareIdents(const t_ListeElemSailProductionDetails& p_a,
                                                         const t_ListeElemSailProductionDetails& p_b) {
  const std::u32string lettresA = AnsiUpperChars(p_a.f_ident);
  const std::u32string lettresB = AnsiUpperChars(p_b.f_ident);
  if (const int c = lettresA.compare(lettresB); c != 0) return c < 0 ? -1 : 1;
  // The same letters: the first difference of case decides, lower case first.
  const std::u16string a = unitesUtf16(p_a.f_ident);
  const std::u16string b = unitesUtf16(p_b.f_ident);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    // A unit counts as lower case when upper-casing changes it; digits and signs therefore fall on
    // the same side as capitals.
    const bool minusculeA = AnsiUpperChar(a[i]) != char32_t(a[i]);
    const bool minusculeB = AnsiUpperChar(b[i]) != char32_t(b[i]);
    if (minusculeA != minusculeB) return minusculeA ? -1 : 1;
    // Both units have the same case status, so their numeric values decide. This keeps different
    // texts from comparing as equal.
    return a[i] < b[i] ? -1 : 1;
  }
  // Reached when one text begins with the other or both are identical; the shorter goes first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Sorting moves the owning pointers: pointers to the lists stay good, but an index obtained
// earlier, for instance from GetIdListeFromIdent, may designate another list afterwards.
void t_ListeListeElemSailProductionDetails::SortByIdent() {
  std::sort(f_items.begin(), f_items.end(),
            [](const std::unique_ptr<t_ListeElemSailProductionDetails>& a,
               const std::unique_ptr<t_ListeElemSailProductionDetails>& b) {
              // Null slots go to the end. Two nulls answer false both ways, which std::sort
              // requires of elements that rank equal.
              if (!a || !b) return a != nullptr && b == nullptr;
              return CompareIdents(*a, *b) < 0;
            });
}
