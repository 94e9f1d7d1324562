// The stream records of production details and the template file. A field gated by a
// date is in the stream exactly when the stamp is later than that date, for reading and
// writing alike.

#include <array>
#include <string>

#include "foundation/date_time.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"
#include "production_details/picture_record.h"
#include "production_details/production_details.h"

namespace {

// Format versions of the records, each the date a field came in.
constexpr const char* kVersionOptions = "07032016";
constexpr const char* kVersionComboShared = "06032016";
// The digits run day, month, year, so text order is not date order: "03052022" sorts before
// "07032016" though it is six years later. Compare these only through VersionPosterieureA.
constexpr const char* kVersionFormulas = "03052022";
constexpr const char* kVersionPictureFile = "10052022";
constexpr const char* kVersionPicture = "22052022";
constexpr const char* kVersionPrintSize = "23052022";
constexpr const char* kVersionID = "22062022";
constexpr const char* kVersionComboPictures = "23062022";
// Gates more than one field: it switches the form of each text, through textesLarges, and brings
// in the two font styles at the end of an item.
constexpr const char* kVersionWideText = "01112022";
constexpr const char* kVersionManualOverride = "30032023";
constexpr const char* kVersionAuthor = "02042023";
constexpr const char* kVersionReelType = "22092024";
constexpr const char* kVersionLastUpdate = "10122025";
// What the stamp buffer holds before a file's stamp is read.
constexpr const char* kVersionAvantLecture = "14112014";

// The highest type number the item loader accepts. The writer does not check against it, so a type
// numbered above it would be saved and then refused on the next load.
constexpr int32_t kDernierType = int32_t(t_ProductionDetailDataType::Note);

// The gate date goes first and the stamp second; swapped, the gate would turn round. A stamp of
// exactly 01112022 still means short texts.
bool textesLarges(const t_chaine8& p_version) {
  return VersionPosterieureA(kVersionWideText, p_version);
}

// The fewest bytes a text takes in the stream.
int64_t tailleMinTexte(const t_chaine8& p_version) { return textesLarges(p_version) ? 4 : 256; }

// A wide text whose count is 0 or less is empty and followed by nothing.
std::string lireTexte(TStream& p_stream, const t_chaine8& p_version) {
  if (!textesLarges(p_version)) return ReadShortStringAsStringFromStream(p_stream);
  const int32_t n = ReadIntegerFromStream(p_stream);
  if (n <= 0) return {};
  // n counts UTF-16 units of 2 bytes, so n = 5 means 10 bytes. The check stands before the buffer
  // is made, so a damaged count is tested before it sizes an allocation.
  CheckStreamCount(p_stream, n, 2);
  std::string octets(size_t(n) * 2, '\0');
  p_stream.ReadBuffer(octets.data(), int64_t(octets.size()));
  return Utf16LeToUtf8(octets);
}

void ecrireTexte(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  if (textesLarges(p_version)) EcrireChaineDansStream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

// A count read from the stream, checked against what the stream can still hold.
int32_t lireNombre(TStream& p_stream, int64_t p_tailleMinElement) {
  // p_tailleMinElement must not exceed the smallest real element, or a valid stream would be
  // refused. A lower figure only makes the check looser: 1000 elements of at least 4 bytes ask for
  // 4000 bytes.
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, p_tailleMinElement);
  return n;
}

// p_withFormatFlag must agree with ecrireImage: with the flag on one side only, the reader would
// start at the wrong byte.
std::unique_ptr<t_Bitmap32> lireImage(TStream& p_stream) {
  auto image = std::make_unique<t_Bitmap32>();
  LoadBitmap32FromStream(p_stream, *image, /*p_withFormatFlag=*/true);
  return image;
}

void ecrireImage(TStream& p_stream, const t_Bitmap32& p_image) {
  WritePictureToStream(p_stream, &p_image, "", "", /*p_fromObject=*/true,
                       /*p_withFormatFlag=*/true, /*p_jpeg=*/true);
}

std::unique_ptr<t_comboElems> lireCombo(TStream& p_stream, const t_chaine8& p_version) {
  auto combo = std::make_unique<t_comboElems>();
  combo->f_ComboElemsName = lireTexte(p_stream, p_version);
  if (VersionPosterieureA(kVersionComboShared, p_version))
    combo->f_SharedList = ReadBooleanFromStream(p_stream);
  const bool avecImages = VersionPosterieureA(kVersionComboPictures, p_version);
  // An entry's least size is its text plus the picture flag: 5 bytes with wide texts, 257 with
  // short texts and pictures, 256 before pictures. The file name is left out of the sum, which
  // keeps it a lower bound.
  const int32_t m = lireNombre(p_stream, tailleMinTexte(p_version) + (avecImages ? 1 : 0));
  for (int32_t i = 0; i < m; ++i) {
    std::string texte = lireTexte(p_stream, p_version);
    std::string fichier;
    std::unique_ptr<t_Bitmap32> image;
    if (avecImages) {
      fichier = lireTexte(p_stream, p_version);
      if (ReadBooleanFromStream(p_stream)) image = lireImage(p_stream);
    }
    combo->AjouterElem(texte, fichier, std::move(image));
  }
  return combo;
}

// Writes the fields in the order lireCombo reads them. With p_savePicture false the picture file
// names still go out and only the picture data is dropped, each flag being false.
void ecrireCombo(TStream& p_stream, const t_chaine8& p_version, const t_comboElems& p_combo,
                 bool p_savePicture) {
  ecrireTexte(p_stream, p_version, p_combo.f_ComboElemsName);
  if (VersionPosterieureA(kVersionComboShared, p_version))
    WriteBooleanToStream(p_stream, p_combo.f_SharedList);
  const bool avecImages = VersionPosterieureA(kVersionComboPictures, p_version);
  // f_ElemIDs sets the number of entries. The file names and pictures are matched by index and may
  // be shorter: with 3 IDs and 1 file name, entries 1 and 2 get an empty name.
  WriteIntegerToStream(p_stream, p_combo.f_ElemIDs.Count());
  for (int32_t i = 0; i < p_combo.f_ElemIDs.Count(); ++i) {
    ecrireTexte(p_stream, p_version, p_combo.f_ElemIDs[i]);
    if (!avecImages) continue;
    ecrireTexte(p_stream, p_version,
                i < p_combo.f_PictureFilenames.Count() ? p_combo.f_PictureFilenames[i] : std::string());
    const t_Bitmap32* image =
        size_t(i) < p_combo.f_Pictures.size() ? p_combo.f_Pictures[size_t(i)].get() : nullptr;
    const bool avecImage = image != nullptr && p_savePicture;
    WriteBooleanToStream(p_stream, avecImage);
    if (avecImage) ecrireImage(p_stream, *image);
  }
}

// The eight default styles of a list in their stream order.
template <typename List>
auto stylesParDefaut(List& p_liste) {
  // One table serves both directions: the template gives the loader pointers it can write through
  // and the writer const ones. Another order here would load the styles of files already saved
  // into the wrong places.
  return std::array{&p_liste.f_categoryTitleDefaultFontStyle, &p_liste.f_textTitleDefaultFontStyle,
                    &p_liste.f_textValueDefaultFontStyle,     &p_liste.f_listTitleDefaultFontStyle,
                    &p_liste.f_listValueDefaultFontStyle,     &p_liste.f_numericTitleDefaultFontStyle,
                    &p_liste.f_numericValueDefaultFontStyle,  &p_liste.f_noteValueDefaultFontStyle};
}

}  // namespace

// ---- Item record

std::unique_ptr<t_ElemSailProductionDetails> t_ElemSailProductionDetails::ESPD_LoadFromStream(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // The reads must keep this order, since the stream has no field names. A field the stamp is too
  // old for keeps the value a new item starts with.
  auto elem = std::make_unique<t_ElemSailProductionDetails>();
  elem->f_title = lireTexte(p_stream, p_version);
  const int32_t type = ReadIntegerFromStream(p_stream);
  if (type < 0 || type > kDernierType) throw EReadError(SReadError);
  elem->f_datatype = t_ProductionDetailDataType(type);
  elem->f_value = lireTexte(p_stream, p_version);
  elem->f_comboRef = lireTexte(p_stream, p_version);
  if (VersionPosterieureA(kVersionOptions, p_version))
    elem->f_optionElem = ReadIntegerFromStream(p_stream);
  if (VersionPosterieureA(kVersionFormulas, p_version)) {
    elem->f_valueFormula = lireTexte(p_stream, p_version);
    elem->f_conditionFormula = lireTexte(p_stream, p_version);
  }
  if (VersionPosterieureA(kVersionPictureFile, p_version)) {
    elem->f_elemVisibleFromFormula = ReadBooleanFromStream(p_stream);
    elem->f_pictureFilename = lireTexte(p_stream, p_version);
  }
  // The order of the two tests matters: the flag byte exists only for a later stamp, and && skips
  // the read otherwise. Read first, it would consume a byte of the next field.
  if (VersionPosterieureA(kVersionPicture, p_version) && ReadBooleanFromStream(p_stream))
    elem->f_picture = lireImage(p_stream);
  if (VersionPosterieureA(kVersionPrintSize, p_version)) {
    // The width of these numbers is not in the record; p_reelType comes from the file header and
    // must be what the writer used.
    elem->f_picturePrintWidth = ReadReelFromStream(p_stream, p_reelType);
    elem->f_picturePrintHeight = ReadReelFromStream(p_stream, p_reelType);
  }
  if (VersionPosterieureA(kVersionID, p_version)) elem->f_ID = lireTexte(p_stream, p_version);
  if (VersionPosterieureA(kVersionManualOverride, p_version))
    elem->f_ManualOverride = ReadBooleanFromStream(p_stream);
  // The styles close the record although their date is earlier than that of f_ManualOverride just
  // before. Stream order therefore does not follow the dates, and sorting these blocks by date
  // would break the format.
  if (textesLarges(p_version)) {
    elem->f_titleFontStyle.LoadFromStream(p_stream, p_version, p_reelType);
    elem->f_valueFontStyle.LoadFromStream(p_stream, p_version, p_reelType);
  }
  return elem;
}

// Mirrors ESPD_LoadFromStream field by field; a field added to one must go in the same place and
// behind the same date in the other.
void t_ElemSailProductionDetails::ESPD_ecrire_sur_stream(TStream& p_stream,
                                                         const t_chaine8& p_version,
                                                         t_ReelTypeEnum p_reelType,
                                                         bool p_savePicture) const {
  ecrireTexte(p_stream, p_version, f_title);
  WriteIntegerToStream(p_stream, int32_t(f_datatype));
  ecrireTexte(p_stream, p_version, f_value);
  ecrireTexte(p_stream, p_version, f_comboRef);
  if (VersionPosterieureA(kVersionOptions, p_version)) WriteIntegerToStream(p_stream, f_optionElem);
  if (VersionPosterieureA(kVersionFormulas, p_version)) {
    ecrireTexte(p_stream, p_version, f_valueFormula);
    ecrireTexte(p_stream, p_version, f_conditionFormula);
  }
  if (VersionPosterieureA(kVersionPictureFile, p_version)) {
    WriteBooleanToStream(p_stream, f_elemVisibleFromFormula);
    ecrireTexte(p_stream, p_version, f_pictureFilename);
  }
  if (VersionPosterieureA(kVersionPicture, p_version)) {
    const bool avecImage = f_picture != nullptr && p_savePicture;
    WriteBooleanToStream(p_stream, avecImage);
    if (avecImage) ecrireImage(p_stream, *f_picture);
  }
  if (VersionPosterieureA(kVersionPrintSize, p_version)) {
    WriteReelToStream(p_stream, p_reelType, f_picturePrintWidth);
    WriteReelToStream(p_stream, p_reelType, f_picturePrintHeight);
  }
  if (VersionPosterieureA(kVersionID, p_version)) ecrireTexte(p_stream, p_version, f_ID);
  if (VersionPosterieureA(kVersionManualOverride, p_version))
    WriteBooleanToStream(p_stream, f_ManualOverride);
  if (textesLarges(p_version)) {
    f_titleFontStyle.SaveToStream(p_stream, p_version, p_reelType);
    f_valueFontStyle.SaveToStream(p_stream, p_version, p_reelType);
  }
}

// ---- Choice-list record

void t_listeComboElems::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum /*p_reelType*/) {
  // The least size of a choice list is its name and a 4-byte entry count: 8 bytes with wide texts,
  // 260 with short ones. Entries are added to what the object holds; nothing here empties it
  // first.
  const int32_t n = lireNombre(p_stream, tailleMinTexte(p_version) + 4);
  for (int32_t i = 0; i < n; ++i) ajouter(lireCombo(p_stream, p_version));
}

void t_listeComboElems::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum /*p_reelType*/, bool p_savePicture) const {
  // A nil entry goes as an empty list, so that the count stays right.
  const t_comboElems vide;
  WriteIntegerToStream(p_stream, Count());
  for (const auto& combo : f_items) ecrireCombo(p_stream, p_version, combo ? *combo : vide, p_savePicture);
}

// ---- List record

std::unique_ptr<t_ListeElemSailProductionDetails> t_ListeElemSailProductionDetails::LSPD_LoadFromStream(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  auto liste = std::make_unique<t_ListeElemSailProductionDetails>();
  liste->f_ident = lireTexte(p_stream, p_version);
  for (t_fontStyle* style : stylesParDefaut(*liste)) style->LoadFromStream(p_stream, p_version, p_reelType);
  // An item has at least three texts (title, value, f_comboRef) and a 4-byte type: 16 bytes with
  // wide texts, 772 with short ones.
  const int32_t k = lireNombre(p_stream, 3 * tailleMinTexte(p_version) + 4);
  for (int32_t i = 0; i < k; ++i)
    liste->ajouter(t_ElemSailProductionDetails::ESPD_LoadFromStream(p_stream, p_version, p_reelType));
  liste->f_listeComboElems.LoadFromStream(p_stream, p_version, p_reelType);
  return liste;
}

void t_ListeElemSailProductionDetails::LSPD_ecrire_sur_stream(TStream& p_stream,
                                                              const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType,
                                                              bool p_savePictures) const {
  ecrireTexte(p_stream, p_version, f_ident);
  for (const t_fontStyle* style : stylesParDefaut(*this)) style->SaveToStream(p_stream, p_version, p_reelType);
  // A nil entry goes as a default item, so that the count stays right.
  const t_ElemSailProductionDetails vide;
  WriteIntegerToStream(p_stream, Count());
  for (const auto& elem : f_items)
    (elem ? *elem : vide).ESPD_ecrire_sur_stream(p_stream, p_version, p_reelType, p_savePictures);
  f_listeComboElems.ecrire_sur_stream(p_stream, p_version, p_reelType, p_savePictures);
}

// ---- Template file

std::string t_ListeListeElemSailProductionDetails::LLSPD_lire_from_stream(
    TStream& p_stream, bool p_trierParOrdreAlphabetique) {
  // The set is emptied before anything is read, so a refusal or an exception does not leave the
  // earlier lists in place.
  vider();
  if (p_stream.Size() == 0) return {};
  t_chaine8 version(kVersionAvantLecture);
  p_stream.ReadBuffer(version.chars.data(), int64_t(version.chars.size()));
  t_ReelTypeEnum reelType = rtSingle;
  if (VersionPosterieureA(kVersionReelType, version)) {
    const uint8_t code = ReadByteFromStream(p_stream);
    if (code > rtExtended) throw EReadError(SReadError);
    reelType = t_ReelTypeEnum(code);
  }
  // This test comes after the width byte and before the other header fields, whose layout under a
  // newer stamp is unknown. The message is returned, not thrown, and the set stays empty.
  if (VersionPosterieureA(kProductionDetailsVersion, version)) return kTemplateFileTooNewError;

  // The header goes into locals first; -1 stands for a field the stamp is too old for. The members
  // change only once all three are settled, so an exception in between leaves them as vider left
  // them.
  int64_t auteur = -1;
  int32_t groupe = -1;
  TDateTime miseAJour = -1.0;
  if (VersionPosterieureA(kVersionAuthor, version)) {
    auteur = ReadInt64FromStream(p_stream);
    groupe = ReadIntegerFromStream(p_stream);
  }
  if (VersionPosterieureA(kVersionLastUpdate, version)) miseAJour = ReadDateTimeTextFromStream(p_stream);
  f_authorNumber = auteur;
  f_groupID = groupe;
  f_lastUpdate = miseAJour;

  // A list takes at least its name, an item count and a choice-list count: 12 bytes with wide
  // texts, 264 with short ones.
  const int32_t k = lireNombre(p_stream, tailleMinTexte(version) + 8);
  for (int32_t i = 0; i < k; ++i)
    ajouter(t_ListeElemSailProductionDetails::LSPD_LoadFromStream(p_stream, version, reelType));
  if (p_trierParOrdreAlphabetique) SortByIdent();
  return {};
}

void t_ListeListeElemSailProductionDetails::LLSPD_ecrire_sur_stream(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType, bool p_savePictures,
    int64_t p_authorNumber, int32_t p_groupID) {
  // Saving changes the object: author, group and save time are stored in the members even when the
  // stamp is too old for them to be written.
  f_authorNumber = p_authorNumber;
  f_groupID = p_groupID;
  f_lastUpdate = Now();
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  // A stamp without the width byte is read back with singles, so it is written with them.
  t_ReelTypeEnum reelType = rtSingle;
  if (VersionPosterieureA(kVersionReelType, p_version)) {
    reelType = p_reelType;
    WriteByteToStream(p_stream, uint8_t(reelType));
  }
  if (VersionPosterieureA(kVersionAuthor, p_version)) {
    WriteInt64ToStream(p_stream, f_authorNumber);
    WriteIntegerToStream(p_stream, f_groupID);
  }
  if (VersionPosterieureA(kVersionLastUpdate, p_version)) WriteDateTimeTextToStream(p_stream, f_lastUpdate);
  // A nil entry goes as an empty list, so that the count stays right.
  const t_ListeElemSailProductionDetails vide;
  WriteIntegerToStream(p_stream, Count());
  for (const auto& liste : f_items)
    (liste ? *liste : vide).LSPD_ecrire_sur_stream(p_stream, p_version, reelType, p_savePictures);
}
