#pragma once
// The production details of a sail: an ordered list of titled values (texts, choices,
// numbers, notes) under category titles, the choice lists the values are picked from,
// and the template sets every sail's list is copied from. Their stream records and the
// template file are in production_details_stream.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"

class TStream;

// The stamp the program writes template files with, also the newest it reads.
inline constexpr const char* kProductionDetailsVersion = "11122025";
inline constexpr const char* kTemplateFileTooNewError =
    "Error: Production details template file is too new to be loaded by this version of "
    "Trimora! Please contact support.";

// Stored as its ordinal.
enum class t_ProductionDetailDataType : uint8_t {
  CategoryTitle = 0,
  Text = 1,
  List = 2,
  Numeric = 3,
  Note = 4
};

// One titled value of a production-details list.
class t_ElemSailProductionDetails {
public:
  // Bits of f_optionElem.
  static constexpr int32_t kOptionHidden = 1;
  static constexpr int32_t kOptionMemeLigne = 2;
  static constexpr int32_t kOptionHiddenFromTemplate = 4;
  static constexpr int32_t kOptionNotPrintedFromTemplate = 8;

  std::string f_title;
  std::string f_ID;  // matched ignoring case; [PDT:f_ID] in formulas
  t_ProductionDetailDataType f_datatype = t_ProductionDetailDataType::CategoryTitle;
  std::string f_value;
  std::string f_comboRef;  // the choice list of a List item
  int32_t f_optionElem = 0;
  bool f_checked = false;  // the template editor's mark; never stored
  bool f_ManualOverride = false;
  std::string f_valueFormula;
  std::string f_conditionFormula;
  std::string f_pictureFilename;
  float f_picturePrintWidth = -1;   // in character widths; negative: not set
  float f_picturePrintHeight = -1;  // in character heights; negative: not set
  std::unique_ptr<t_Bitmap32> f_picture;
  bool f_elemVisibleFromFormula = true;
  t_fontStyle f_titleFontStyle;
  t_fontStyle f_valueFontStyle;

  t_ElemSailProductionDetails() = default;
  t_ElemSailProductionDetails(const t_ElemSailProductionDetails& p_source) { copierValeursFrom(p_source); }
  t_ElemSailProductionDetails& operator=(const t_ElemSailProductionDetails& p_source) {
    copierValeursFrom(p_source);
    return *this;
  }
  ~t_ElemSailProductionDetails();

  static std::unique_ptr<t_ElemSailProductionDetails> copie(const t_ElemSailProductionDetails& p_source);
  // Every field, f_checked included; the picture into a bitmap of its own.
  void copierValeursFrom(const t_ElemSailProductionDetails& p_source);

  bool Option_Hidden() const { return (f_optionElem & kOptionHidden) != 0; }
  bool Option_MemeLigne() const { return (f_optionElem & kOptionMemeLigne) != 0; }
  bool Option_HiddenFromTemplate() const { return (f_optionElem & kOptionHiddenFromTemplate) != 0; }
  bool Option_NotPrintedFromTemplate() const {
    return (f_optionElem & kOptionNotPrintedFromTemplate) != 0;
  }
  void SetOption_Hidden(bool p_val) { setOption(kOptionHidden, p_val); }
  void SetOption_MemeLigne(bool p_val) { setOption(kOptionMemeLigne, p_val); }
  void SetOption_HiddenFromTemplate(bool p_val) { setOption(kOptionHiddenFromTemplate, p_val); }
  void SetOption_NotPrintedFromTemplate(bool p_val) { setOption(kOptionNotPrintedFromTemplate, p_val); }

  void ClearPicture() { f_picture.reset(); }
  // Drops the picture, then loads f_pictureFilename (used as it is) when it names a file.
  void LoadPictureFromFile();

  // Title, identifier, choice-list name and type always count, and the picture file
  // name and print sizes (within 0.000001); the switches add the other fields.
  bool IsElemSailProductionDetailsSimilar(const t_ElemSailProductionDetails& p_ref, bool p_testValues,
                                          bool p_testChecked, bool p_testOption_Hidden,
                                          bool p_testOption_MemeLigne,
                                          bool p_testOption_HiddenFromTemplate,
                                          bool p_testOption_NotPrintedFromTemplate,
                                          bool p_testValueFormula, bool p_testConditionFormula,
                                          bool p_testElemVisibleFromFormula, bool p_testFont) const;

  // The item record; an item cut short raises EReadError and is not returned.
  static std::unique_ptr<t_ElemSailProductionDetails> ESPD_LoadFromStream(
      TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The picture goes only with p_savePicture, as JPEG.
  void ESPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                              t_ReelTypeEnum p_reelType, bool p_savePicture) const;

private:
  void setOption(int32_t p_bit, bool p_val) {
    if (p_val) f_optionElem |= p_bit;
    else f_optionElem &= ~p_bit;
  }
};

// A named list of choices; entry i of the three lists belongs to choice i. A shared list
// is kept identical in every template of a set.
class t_comboElems {
public:
  std::string f_ComboElemsName;
  TStringList f_ElemIDs;            // the choice texts
  TStringList f_PictureFilenames;   // may be shorter than the choices
  std::vector<std::unique_ptr<t_Bitmap32>> f_Pictures;  // a slot may be empty
  bool f_SharedList = false;

  t_comboElems() = default;
  t_comboElems(const t_comboElems& p_source) { transfererFrom(p_source); }
  t_comboElems& operator=(const t_comboElems& p_source) {
    transfererFrom(p_source);
    return *this;
  }
  ~t_comboElems();

  static std::unique_ptr<t_comboElems> copie(const t_comboElems& p_source);
  void transfererFrom(const t_comboElems& p_source);

  void AjouterElem(const std::string& p_ID, const std::string& p_PictureFilename,
                   std::unique_ptr<t_Bitmap32> p_Picture);
  // Outside the choices: the list index error.
  void SupprimerElem(int32_t p_idElem);
  void MoveElem(int32_t p_StartPosition, int32_t p_DropPosition);
  void ViderPictures() { f_Pictures.clear(); }
  // One choice's picture, or every choice's for an index outside the choices.
  void LoadPictureFromFiles(int32_t p_idListItem);
  bool IsComboElemsSimilar(const t_comboElems& p_ref) const;

private:
  void rechargerImage(int32_t p_index);
};

class t_listeComboElems : public t_ownedList<t_comboElems> {
public:
  int32_t ajouter(std::unique_ptr<t_comboElems> p_combo) { return add(std::move(p_combo)); }
  void supprimer(int32_t p_index) { remove(p_index); }
  void vider() { clear(); }
  t_comboElems* get_comboElems(int32_t p_indice) const { return get(p_indice); }
  void transfererFrom(const t_listeComboElems& p_source) { assignFrom(p_source); }

  // The first list named p_ref ignoring case; -1 when none.
  int32_t GetListIndexFromRef(const std::string& p_ref) const;
  void FillStringsWithComboElems(TStringList& p_Strings, const std::string& p_ComboElemsName) const;
  void FillStringsWithComboNames(TStringList& p_Strings) const;
  bool IsListeComboElemsSimilar(const t_listeComboElems& p_ref) const;

  // The choice-list record; the lists read are appended, each only once read whole.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_savePicture) const;
};

// A production-details list: a sail's details, or a template named by f_ident.
class t_ListeElemSailProductionDetails : public t_ownedList<t_ElemSailProductionDetails> {
public:
  std::string f_ident;
  t_listeComboElems f_listeComboElems;
  t_fontStyle f_categoryTitleDefaultFontStyle;
  t_fontStyle f_textTitleDefaultFontStyle;
  t_fontStyle f_textValueDefaultFontStyle;
  t_fontStyle f_listTitleDefaultFontStyle;
  t_fontStyle f_listValueDefaultFontStyle;
  t_fontStyle f_numericTitleDefaultFontStyle;
  t_fontStyle f_numericValueDefaultFontStyle;
  t_fontStyle f_noteValueDefaultFontStyle;

  static std::unique_ptr<t_ListeElemSailProductionDetails> copie(
      const t_ListeElemSailProductionDetails& p_source);
  std::unique_ptr<t_ListeElemSailProductionDetails> Copy() const { return copie(*this); }
  // Empties this list completely, then copies the identifier, styles, items and choice lists.
  void transfererFrom(const t_ListeElemSailProductionDetails& p_source);

  int32_t ajouter(std::unique_ptr<t_ElemSailProductionDetails> p_elem) { return add(std::move(p_elem)); }
  // Before p_index (0 to the count).
  void inserer(int32_t p_index, std::unique_ptr<t_ElemSailProductionDetails> p_elem);
  void supprimer(int32_t p_index) { remove(p_index); }
  // Frees the items; with p_viderTout also the identifier, the styles and the choice lists.
  void vider(bool p_viderTout = false);
  // Other indexes than the ones that can move do nothing.
  void MoveUp(int32_t p_index);
  void MoveDown(int32_t p_index);
  t_ElemSailProductionDetails* get_ElemSailProductionDetails(int32_t p_indice) const {
    return get(p_indice);
  }
  // The first item whose f_ID is p_ID ignoring case; -1 when none.
  int32_t FindIndexElemByID(const std::string& p_ID) const;

  // The type's default style layered under the item's own.
  t_fontStyle get_ElemSailProductionDetailTitleFontStyle(int32_t p_indice) const;
  t_fontStyle get_ElemSailProductionDetailValueFontStyle(int32_t p_indice) const;

  bool IsListeElemSailProductionDetailsSimilar(
      const t_ListeElemSailProductionDetails& p_ref, bool p_testValues, bool p_testChecked,
      bool p_testOption_Hidden, bool p_testOption_MemeLigne, bool p_testOption_HiddenFromTemplate,
      bool p_testOption_NotPrintedFromTemplate, bool p_testValueFormula,
      bool p_testConditionFormula, bool p_testElemVisibleFromFormula, bool p_testFont) const;

  // Refreshes this list's choice lists from the shared ones of p_templateRef, matched by
  // name ignoring case and surrounding blanks, and appends the shared ones it lacks.
  void GetSharedListsFromRef(const t_ListeElemSailProductionDetails& p_templateRef);

  // The list record; a list cut short raises EReadError and is not returned.
  static std::unique_ptr<t_ListeElemSailProductionDetails> LSPD_LoadFromStream(
      TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void LSPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                              t_ReelTypeEnum p_reelType, bool p_savePictures) const;
};

// A set of templates, as a template file holds it.
class t_ListeListeElemSailProductionDetails : public t_ownedList<t_ListeElemSailProductionDetails> {
public:
  int64_t f_authorNumber = -1;
  int32_t f_groupID = -1;
  TDateTime f_lastUpdate = -1.0;  // -1: none

  int32_t ajouter(std::unique_ptr<t_ListeElemSailProductionDetails> p_liste) {
    return add(std::move(p_liste));
  }
  void supprimer(int32_t p_index) { remove(p_index); }
  // Frees the lists and resets the author, the group and the date.
  void vider();
  t_ListeElemSailProductionDetails* get_ListeElemSailProductionDetails(int32_t p_indice) const {
    return get(p_indice);
  }
  // The first list whose f_ident is p_ident ignoring case; -1 when none.
  int32_t GetIdListeFromIdent(const std::string& p_ident) const;
  // Every other list refreshes its shared choice lists from list p_templateRef; nothing
  // for an index outside the set.
  void CheckSharedLists(int32_t p_templateRef);

  // Case-sensitive, letters first and their case second (lower case first); < 0, 0, > 0.
  static int CompareIdents(const t_ListeElemSailProductionDetails& p_a,
                           const t_ListeElemSailProductionDetails& p_b);
  // Not stable.
  void SortByIdent();

  // Empties the set, then reads a template file from the stream's position. Returns the
  // error text (empty on success): a file newer than the program's stamp is refused and
  // leaves the set empty. A damaged file raises EReadError; the lists read whole stay.
  std::string LLSPD_lire_from_stream(TStream& p_stream, bool p_trierParOrdreAlphabetique);
  // Keeps the author and group, dates the set now, then writes the template file.
  void LLSPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType, bool p_savePictures,
                               int64_t p_authorNumber, int32_t p_groupID);
};
