#pragma once
// The sail-specification library: for each sail type, what an agent fills in when
// ordering a sail (pages, group headers, parameters with their options, conditions,
// comments and pictures), the loading rules that pick library entries from the chosen
// options and the spreadsheet exports; plus the settings shared by every sail type.
//
// Sheets hold raw pointers to the library's t_SailSpec. LoadFromStream, Clear and
// CopieFrom free the old specifications: after any of them the owner calls
// InitWithListeSailSpec on every sheet.
//
// Reading raises EReadError ("Stream read error") for a stream that ends inside a record,
// a count the stream cannot hold or a loading-rule index outside the parameter list; the
// library is then cleared, nothing half-linked is left.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"

class TStream;
class TMemoryStream;

// The stamp a library is copied at through a memory stream.
inline constexpr const char* kVersionSailSpecCopie = "06112024";
// Element kind of the rule that loads the mould; kind after Reset.
inline constexpr int32_t kSailElemKindMould = -4;
inline constexpr int32_t kSailElemKindAucun = -3;

// A picture as a record held it: writing the same picture again gives back the stored
// bytes instead of encoding it anew (a JPEG loses a little at each encoding, and a
// project read and saved keeps its library byte for byte).
struct t_sailSpecStoredPicture {
  std::string name;
  uint64_t fingerprint = 0;  // of the picture read
  int32_t format = 0;        // the record's format flag; 0 when it had none
  std::vector<uint8_t> bytes;
};

// A list of pointers that frees its items on Clear and on destruction when it owns them
// (fixed at construction), and only forgets them otherwise.
template <typename T>
class t_sailSpecPtrList {
public:
  explicit t_sailSpecPtrList(bool p_ownsItems) : f_ownsItems(p_ownsItems) {}
  t_sailSpecPtrList(const t_sailSpecPtrList&) = delete;
  t_sailSpecPtrList& operator=(const t_sailSpecPtrList&) = delete;
  ~t_sailSpecPtrList() { clearItems(); }

  const bool f_ownsItems;

  int32_t Count() const { return int32_t(f_items.size()); }
  // EListError outside the list.
  T* Get(int32_t p_index) const;
  const std::vector<T*>& Items() const { return f_items; }
  // -1 when absent (or nil).
  int32_t IndexOf(const T* p_item) const;
  // Owning lists only (EListError otherwise): the list takes the item.
  int32_t Add(std::unique_ptr<T> p_item);
  // Non-owning lists only (EListError otherwise).
  int32_t AddRef(T* p_item);
  // Frees the item when the list owns it.
  void Delete(int32_t p_index);
  void Clear() { clearItems(); }

protected:
  void clearItems();

private:
  std::vector<T*> f_items;
  std::vector<std::unique_ptr<T>> f_owned;  // parallel to f_items in an owning list
};

class t_sailSpecPage;
class t_sailSpecCategory;
class t_SailSpecParam;

class t_ListeSailSpecPage : public t_sailSpecPtrList<t_sailSpecPage> {
public:
  explicit t_ListeSailSpecPage(bool p_ownsItems = true) : t_sailSpecPtrList(p_ownsItems) {}
  t_sailSpecPage* GetPage(int32_t p_index) const { return Get(p_index); }
};

class t_ListeSailSpecCategory : public t_sailSpecPtrList<t_sailSpecCategory> {
public:
  explicit t_ListeSailSpecCategory(bool p_ownsItems = true) : t_sailSpecPtrList(p_ownsItems) {}
  t_sailSpecCategory* GetCategory(int32_t p_index) const { return Get(p_index); }
};

class t_ListeSailSpecParam : public t_sailSpecPtrList<t_SailSpecParam> {
public:
  explicit t_ListeSailSpecParam(bool p_ownsItems = true) : t_sailSpecPtrList(p_ownsItems) {}
  t_SailSpecParam* GetParam(int32_t p_index) const { return Get(p_index); }
  // Exact, case-sensitive name; -1 / nil when none.
  int32_t IndexOfParamName(const std::string& p_name) const;
  t_SailSpecParam* FindParamByName(const std::string& p_name) const;
};

// One page of the input window.
class t_sailSpecPage {
public:
  std::string f_Name;

  void Reset() { f_Name.clear(); }
  void LoadFromStream(TStream& p_stream);
  void SaveToStream(TStream& p_stream) const;
};

// A group header, shown on one page of the same specification.
class t_sailSpecCategory {
public:
  std::string f_Name;
  t_sailSpecPage* f_Page = nullptr;  // not owned; nil when none
  mutable int32_t f_PageIndex = -1;  // for streaming only, renewed by every write

  void Reset();
  // f_Page becomes the page at f_PageIndex, nil outside the list.
  void ResolvePage(const t_ListeSailSpecPage& p_pages);
  // -1 when f_Page is nil or not in the list.
  void UpdatePageIndex(const t_ListeSailSpecPage& p_pages) const;
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version) const;
};

// A shared option list; a choice option "<name>" stands for all its values.
class t_SailSpecListeOptions {
public:
  std::string f_Name;
  TStringList f_Values;

  void Reset();
  void LoadFromStream(TStream& p_stream);
  void SaveToStream(TStream& p_stream) const;
};

class t_ListeSailSpecListeOptions : public t_sailSpecPtrList<t_SailSpecListeOptions> {
public:
  explicit t_ListeSailSpecListeOptions(bool p_ownsItems = true) : t_sailSpecPtrList(p_ownsItems) {}
  // Exact name; nil when none.
  t_SailSpecListeOptions* FindByName(const std::string& p_name) const;
  // Clears first.
  void LoadFromStream(TStream& p_stream);
  void SaveToStream(TStream& p_stream) const;
};

// Input kinds of a parameter.
inline constexpr int32_t kSailSpecKindChoix = 0;
inline constexpr int32_t kSailSpecKindTexte = 1;
inline constexpr int32_t kSailSpecKindMemo = 2;

// One parameter of a specification. Its five option lists always keep one count: options
// come and go only through AddOption, DeleteOption and ClearOptions.
class t_SailSpecParam {
public:
  t_SailSpecParam() { Reset(); }
  t_SailSpecParam(const t_SailSpecParam&) = delete;
  t_SailSpecParam& operator=(const t_SailSpecParam&) = delete;

  std::string f_Name;
  std::string f_Caption;  // shown; the name when empty
  int32_t f_Kind = kSailSpecKindChoix;
  bool f_Mandatory = false;
  std::string f_VariableName;
  t_TypeMesure f_TypeMesure = TM_SANSUNITE;
  t_Unite f_Unite = TU_NOUNIT;
  t_sailSpecCategory* f_Category = nullptr;  // not owned; nil when none
  std::string f_Condition;
  std::string f_Hint;
  std::string f_PictureName;
  t_Bitmap32 f_Picture;
  std::string f_HiddenValue;
  bool f_AlwaysHidden = false;
  mutable int32_t f_CategoryIndex = -1;  // for streaming only, renewed by every write

  void Reset();

  int32_t OptionCount() const { return f_OptionValues.Count(); }
  const TStringList& OptionValues() const { return f_OptionValues; }
  const TStringList& OptionConditions() const { return f_OptionConditions; }
  const TStringList& OptionComments() const { return f_OptionComments; }
  const TStringList& OptionPictureNames() const { return f_OptionPictureNames; }
  const std::vector<t_Bitmap32>& OptionPictures() const { return f_OptionPictures; }
  // EListError outside the options.
  t_Bitmap32& OptionPicture(int32_t p_index);
  void SetOption(int32_t p_index, const std::string& p_value, const std::string& p_condition,
                 const std::string& p_comment, const std::string& p_pictureName);
  // Appends to the five lists (an empty picture); returns the option's position.
  int32_t AddOption(const std::string& p_value, const std::string& p_condition, const std::string& p_comment,
                    const std::string& p_pictureName);
  void DeleteOption(int32_t p_index);
  void ClearOptions();

  // f_Category becomes the category at f_CategoryIndex, nil outside the list.
  void ResolveCategory(const t_ListeSailSpecCategory& p_categories);
  void UpdateCategoryIndex(const t_ListeSailSpecCategory& p_categories) const;
  // The stored fields only: the category and the pictures are the specification's to
  // resolve.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version) const;

private:
  TStringList f_OptionValues;
  TStringList f_OptionConditions;  // empty: always offered
  TStringList f_OptionComments;
  TStringList f_OptionPictureNames;  // empty: none
  std::vector<t_Bitmap32> f_OptionPictures;
};

// The choice of one library entry from the values of the dependent parameters.
class t_SailElemLoadingRule {
public:
  t_SailElemLoadingRule() { Reset(); }
  t_SailElemLoadingRule(const t_SailElemLoadingRule&) = delete;
  t_SailElemLoadingRule& operator=(const t_SailElemLoadingRule&) = delete;

  int32_t f_ElemKind = kSailElemKindAucun;
  t_ListeSailSpecParam f_DependentParams{/*p_ownsItems=*/false};
  mutable t_liste_indice f_DependentParamIndices;  // for streaming, renewed by every write
  TStringList f_Values;  // entry name per key; empty: nothing to load
  TStringList f_Keys;    // "[option][option]..." per combination, parallel to f_Values
  std::string f_Name;

  void Reset();
  // The dependent list becomes the parameters at the stored indices, in order; EReadError
  // for an index outside p_params (the list then stays empty).
  void ResolveParams(const t_ListeSailSpecParam& p_params);
  void UpdateParamIndices(const t_ListeSailSpecParam& p_params) const;
  // One key per combination of the dependent parameters' options, the first parameter
  // varying slowest; "[Default]" when there is none. A parameter named more than once
  // holds one value per combination, written at each of its places, as a sheet's key
  // is built. A value follows its key; without it, it is taken by position when the
  // old count equals the new one.
  void GenerateKeys();
  // What GenerateKeys would build, counted without building it (saturating): the number
  // of keys and the characters of their texts.
  uint64_t NombreCles() const;
  uint64_t TailleCles() const;
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version) const;
};

class t_ListeSailElemLoadingRule : public t_sailSpecPtrList<t_SailElemLoadingRule> {
public:
  explicit t_ListeSailElemLoadingRule(bool p_ownsItems = true) : t_sailSpecPtrList(p_ownsItems) {}
  void RegenerateKeys();
};
// The first rule of that element kind; nil when none.
t_SailElemLoadingRule* FindSailSpecItemByKey(const t_ListeSailElemLoadingRule& p_rules, int32_t p_kind);

// One spreadsheet export of a sheet.
class t_SailSpecExcelExport {
public:
  t_SailSpecExcelExport();
  ~t_SailSpecExcelExport();
  t_SailSpecExcelExport(const t_SailSpecExcelExport&) = delete;
  t_SailSpecExcelExport& operator=(const t_SailSpecExcelExport&) = delete;

  std::string f_Name;  // "Default" is the main window's export
  std::string f_TemplateFileName;
  std::unique_ptr<TMemoryStream> f_TemplateFile;  // stored bytes only, never opened here
  TStringList f_VariableNames;
  TStringList f_CellNames;  // parallel to f_VariableNames
  std::string f_LinkedExportName;

  void Reset();
};

class t_ListeSailSpecExcelExport : public t_sailSpecPtrList<t_SailSpecExcelExport> {
public:
  explicit t_ListeSailSpecExcelExport(bool p_ownsItems = true) : t_sailSpecPtrList(p_ownsItems) {}
  t_SailSpecExcelExport* GetExport(int32_t p_index) const { return Get(p_index); }
  // Ignoring letter case; nil when none.
  t_SailSpecExcelExport* FindByName(const std::string& p_name) const;
};

// Rule keys are built from a few parameters of a few options each; a stored rule may name
// any parameter any number of times, so a small file could ask for keys without end.
// Well above any real library (the agent library holds two keys), these bound what one
// sail specification and one library build: a library at the bounds reads in a tenth of a
// second and some 50 MB, and writes back its values (256 bytes each) in some 60 MB.
inline constexpr uint64_t kMaxClesParSpec = 100000;
inline constexpr uint64_t kMaxTailleClesParSpec = uint64_t(16) << 20;
inline constexpr uint64_t kMaxClesParBiblio = 250000;
inline constexpr uint64_t kMaxTailleClesParBiblio = uint64_t(24) << 20;

// What is left of a library's key bounds while its specifications are read.
struct t_budgetClesSailSpec {
  uint64_t cles = kMaxClesParBiblio;
  uint64_t taille = kMaxTailleClesParBiblio;
};

// One sail type.
class t_SailSpec {
public:
  t_SailSpec() { Reset(); }
  t_SailSpec(const t_SailSpec&) = delete;
  t_SailSpec& operator=(const t_SailSpec&) = delete;

  std::string f_Name;  // the sail type text, matched exactly
  bool f_SpareFlag = false;
  bool f_MaterialChoice = false;
  t_ListeSailSpecParam f_ListeParams;  // a sheet's values follow this order
  t_ListeSailElemLoadingRule f_ListeLoadingRules;
  t_ListeSailSpecCategory f_ListeCategories;
  t_ListeSailSpecPage f_ListePages;
  t_ListeSailSpecExcelExport f_ListeExcelExports;

  void Reset();
  void RegenerateRuleKeys() { f_ListeLoadingRules.RegenerateKeys(); }
  // With p_keepStored false the pictures and templates are taken again from their files
  // in p_baseFolder.
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version, const std::string& p_baseFolder,
                    bool p_keepStored, t_ReelTypeEnum p_reelType) const;
  // Replaces the name, the flags and every list. EReadError, before any key is built,
  // when the rules ask for more keys than kMaxClesParSpec (or more key text than
  // kMaxTailleClesParSpec).
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void CopieFrom(const t_SailSpec& p_source);

private:
  friend class t_ListeSailSpec;
  // The record without its rule keys (RegenerateRuleKeys builds them): EReadError as soon
  // as the rules are read when they pass the specification's bounds or what pv_resteBiblio
  // leaves of the library's, which their keys then take.
  void lireSpec(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                t_budgetClesSailSpec* pv_resteBiblio);

  std::vector<t_sailSpecStoredPicture> f_imagesLues;  // the picture library read
};

// The library: one specification per sail type and the shared settings. Reading and
// copying into it need an owning library.
class t_ListeSailSpec : public t_sailSpecPtrList<t_SailSpec> {
public:
  explicit t_ListeSailSpec(bool p_ownsItems = true);
  ~t_ListeSailSpec();

  std::string f_LibraryName;
  t_ListeSailSpecListeOptions f_ListeOptions;
  std::string f_LogoFileName;
  std::string f_BackgroundFileName;
  t_Bitmap32 f_Logo;
  t_Bitmap32 f_Background;
  bool f_LogoUserChangeable = true;
  bool f_BackgroundUserChangeable = true;
  std::string f_AutoExcelFileName;
  std::unique_ptr<TMemoryStream> f_AutoExcelFile;  // stored bytes only, never opened here
  std::string f_DisplayedMessage;
  int32_t f_DefaultAttachmentsMode = -1;
  int32_t f_DefaultTackRefMode = -1;
  int32_t f_DefaultBarberBlockMode = 0;
  int32_t f_DefaultBarberRingMeasurementMethod = 0;
  int32_t f_DefaultMeasurementMethod = -1;

  // Frees the specifications (owning list), empties texts, shared lists, pictures and
  // stream, restores the defaults, and leaves both user-changeable flags false.
  void Clear();
  t_SailSpec* GetSailSpec(int32_t p_index) const { return Get(p_index); }
  // Exact, case-sensitive name; nil when none.
  t_SailSpec* FindSailSpec(const std::string& p_name) const;

  // The library record at p_version. With p_keepStored false the pictures, templates and
  // the spreadsheet are taken again from their files in p_baseFolder (the held spreadsheet
  // and template bytes are replaced by the files' bytes; a missing file shows
  // "File not found: ").
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version, int32_t p_groupNumber,
                    const std::string& p_baseFolder, bool p_keepStored, t_ReelTypeEnum p_reelType) const;
  // Clears, then reads a record; on EReadError the library is cleared again and the error
  // passed on. The stored owner group number goes back to the caller (0 when none).
  void LoadFromStream(TStream& p_stream);
  void LoadFromStream(TStream& p_stream, int32_t& pv_groupNumber);
  // A copy through a memory stream at kVersionSailSpecCopie.
  void CopieFrom(const t_ListeSailSpec& p_source);

private:
  std::vector<t_sailSpecStoredPicture> f_imagesLues;  // logo and background read
};

// A stored tack reference mode: above 98, mode - 100 that the user may not change.
struct t_TackRefModeSetting {
  int32_t mode = 0;
  bool userMayChoose = true;
  bool operator==(const t_TackRefModeSetting&) const = default;
};
t_TackRefModeSetting DecodeTackRefModeSetting(int32_t p_value);
