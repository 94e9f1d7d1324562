/*
 * Resets, copies, reads and writes the solver inputs and the trimming record. t_QelInputs hands
 * each operation down to its sailing conditions and its properties file, which in turn runs
 * through its entries, while the trimming record sends all four operations through one shared walk
 * over its lists. The stream carries no field names, so a reader must take fields in exactly the
 * order its writer puts them, with the same real type. Copies fill the target's own objects, so
 * source and target share no entry.
 */
#include "structure/qel_inputs.h"

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "structure/champs_resultats.h"

namespace {

// The fewest bytes a properties-file entry takes: an empty text, the kind, two empty lists.
constexpr int64_t kOctetsEntreeProprietes = 8 + 4 + 8 + 8;

}  // namespace

void LireStringListRemplacee(TStringList& p_liste, TStream& p_stream) {
  p_liste.Clear();
  LireStringListDeStream(p_liste, p_stream);
}

// ---- Sailing conditions

void t_Qel_SailingConditions::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType) {
  // Eight reals here, three for the point and two after it make the 13 of the record. The order of
  // this pointer list is the stream layout: swapping two names here without the same swap in
  // WriteToStream would exchange their values without any error.
  for (float* f : {&TWS, &TWA, &Vboat, &Heel, &Yaw_Leeway, &Trim, &Target_Heeling_Moment, &Flying_Height})
    *f = ReadReelFromStream(p_stream, p_reelType);
  ReadVect3FromStream(p_stream, p_reelType, Reference_Point);
  CalculatedAWA = ReadReelFromStream(p_stream, p_reelType);
  CalculatedAWS = ReadReelFromStream(p_stream, p_reelType);
}

void t_Qel_SailingConditions::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType) const {
  for (float f : {TWS, TWA, Vboat, Heel, Yaw_Leeway, Trim, Target_Heeling_Moment, Flying_Height})
    WriteReelToStream(p_stream, p_reelType, f);
  WriteVect3ToStream(p_stream, p_reelType, Reference_Point);
  WriteReelToStream(p_stream, p_reelType, CalculatedAWA);
  WriteReelToStream(p_stream, p_reelType, CalculatedAWS);
}

// ---- Properties-file entry

t_QelPropertiesFileData::t_QelPropertiesFileData()
    : f_params(std::make_unique<TStringList>()), f_QelV1TrimByLoadParams(std::make_unique<TStringList>()) {}

// Defined here, where TStringList is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
t_QelPropertiesFileData::~t_QelPropertiesFileData() = default;

// Fills the lists this entry already owns, so pointers to them stay valid. Both entries must still
// hold their two lists.
void t_QelPropertiesFileData::TransfererFrom(const t_QelPropertiesFileData& p_source) {
  f_ident = p_source.f_ident;
  f_QelPropertiesDataType = p_source.f_QelPropertiesDataType;
  *f_params = *p_source.f_params;
  *f_QelV1TrimByLoadParams = *p_source.f_QelV1TrimByLoadParams;
}

void t_QelPropertiesFileData::LoadFromStream(TStream& p_stream, const t_chaine8&) {
  f_ident = ReadStringFromStream(p_stream);
  // The enum has a fixed int32_t base, so a number with no named kind, say 12, survives the cast
  // and is written back as 12.
  f_QelPropertiesDataType = t_QelPropertiesDataType(ReadIntegerFromStream(p_stream));
  LireStringListRemplacee(*f_params, p_stream);
  LireStringListRemplacee(*f_QelV1TrimByLoadParams, p_stream);
}

void t_QelPropertiesFileData::WriteToStream(TStream& p_stream, const t_chaine8&) const {
  WriteStringToStream(p_stream, f_ident);
  WriteIntegerToStream(p_stream, f_QelPropertiesDataType);
  EcrireObjetDansStream(*f_params, p_stream);
  EcrireObjetDansStream(*f_QelV1TrimByLoadParams, p_stream);
}

// ---- Properties file

void t_QelPropertiesFile::TransfererFrom(const t_QelPropertiesFile& p_source) {
  // Without this test, vider would empty the source before the loop reads it.
  if (&p_source == this) return;
  vider();
  for (const auto& data : p_source.f_items) {
    auto copy = std::make_unique<t_QelPropertiesFileData>();
    // An empty slot in the source becomes a default entry, so the indices of the entries after it
    // do not shift.
    if (data) copy->TransfererFrom(*data);
    ajouter(std::move(copy));
  }
}

void t_QelPropertiesFile::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
  vider();
  f_Qel_PropertyV1 = ReadBooleanFromStream(p_stream);
  f_Qel_PropertyNewVersion2025 = ReadBooleanFromStream(p_stream);
  const int32_t count = ReadIntegerFromStream(p_stream);
  // An entry takes at least 8 + 4 + 8 + 8 = 28 bytes, so a count of 100 needs 2800 bytes left. The
  // check has to come before the reserve, which would otherwise take its size from an unchecked
  // number.
  CheckStreamCount(p_stream, count, kOctetsEntreeProprietes);
  f_items.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    auto data = std::make_unique<t_QelPropertiesFileData>();
    data->LoadFromStream(p_stream, p_version);
    // Added only once read: if the entry's reader throws, data frees the partial entry and the
    // list keeps the earlier ones.
    ajouter(std::move(data));
  }
}

void t_QelPropertiesFile::WriteToStream(TStream& p_stream, const t_chaine8& p_version) const {
  WriteBooleanToStream(p_stream, f_Qel_PropertyV1);
  WriteBooleanToStream(p_stream, f_Qel_PropertyNewVersion2025);
  WriteIntegerToStream(p_stream, Count());
  // Stands in for empty slots: three slots with one empty still write three entries, matching the
  // count already written.
  const t_QelPropertiesFileData vide;
  for (const auto& data : f_items) (data ? *data : vide).WriteToStream(p_stream, p_version);
}

// ---- Qel inputs

t_QelInputs::t_QelInputs() : f_QelPropertiesFile(std::make_unique<t_QelPropertiesFile>()) { RAZ(); }

t_QelInputs::~t_QelInputs() = default;

// Empties the properties file in place instead of replacing it, so the object must exist first;
// the constructor creates it before calling this.
void t_QelInputs::RAZ() {
  f_QelPropertiesFile->vider();
  f_Qel_SailingConditions.RAZ();
  f_UseRMDataFile = false;
  f_BoatLengthFeet = 0;
  f_CLRHeight = 0;
  f_BoatHeelRotationCenterLateralPos = 0;
  f_BoatHeelRotationCenterHeight = 0;
}

void t_QelInputs::TransfererFrom(const t_QelInputs& p_source) {
  if (&p_source == this) return;
  f_QelPropertiesFile->TransfererFrom(*p_source.f_QelPropertiesFile);
  f_Qel_SailingConditions = p_source.f_Qel_SailingConditions;
  f_UseRMDataFile = p_source.f_UseRMDataFile;
  f_BoatLengthFeet = p_source.f_BoatLengthFeet;
  f_CLRHeight = p_source.f_CLRHeight;
  f_BoatHeelRotationCenterLateralPos = p_source.f_BoatHeelRotationCenterLateralPos;
  f_BoatHeelRotationCenterHeight = p_source.f_BoatHeelRotationCenterHeight;
}

void t_QelInputs::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  f_Qel_SailingConditions.ReadFromStream(p_stream, p_reelType);
  f_QelPropertiesFile->LoadFromStream(p_stream, p_version);
  f_UseRMDataFile = ReadBooleanFromStream(p_stream);
  for (float* f : {&f_BoatLengthFeet, &f_CLRHeight, &f_BoatHeelRotationCenterLateralPos,
                   &f_BoatHeelRotationCenterHeight})
    *f = ReadReelFromStream(p_stream, p_reelType);
}

void t_QelInputs::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  f_Qel_SailingConditions.WriteToStream(p_stream, p_reelType);
  f_QelPropertiesFile->WriteToStream(p_stream, p_version);
  WriteBooleanToStream(p_stream, f_UseRMDataFile);
  for (float f : {f_BoatLengthFeet, f_CLRHeight, f_BoatHeelRotationCenterLateralPos, f_BoatHeelRotationCenterHeight})
    WriteReelToStream(p_stream, p_reelType, f);
}

// ---- Trimming record

t_CST_Trimming::t_CST_Trimming()
    : f_entete(std::make_unique<TStringList>()),
      f_listeTrimmingCableId(std::make_unique<TStringList>()),
      f_listeTrimmingCableModelId(std::make_unique<TStringList>()),
      f_listeTrimmingMode(std::make_unique<t_liste_indice>()),
      f_listeTrimmingValue(std::make_unique<t_liste_reels>()),
      f_listeTrimmingValueDelta(std::make_unique<t_liste_reels>()) {}

t_CST_Trimming::~t_CST_Trimming() = default;

namespace {

// The record's fields in stream order; the same walk resets, copies, reads and writes.
template <class Visiteur, class... T>
void parcourirTrimming(Visiteur&& v, T&... t) {
  // The pack expands inside each call: one record gives v(list), a target and a source give
  // v(target list, source list). A list added or moved here changes all four operations together,
  // and with them the stream layout.
  v(*t.f_entete...);
  v(*t.f_listeTrimmingCableId...);
  v(*t.f_listeTrimmingCableModelId...);
  v(*t.f_listeTrimmingMode...);
  v(*t.f_listeTrimmingValue...);
  v(*t.f_listeTrimmingValueDelta...);
}

}  // namespace

void t_CST_Trimming::Vider() { parcourirTrimming(t_RazeurChampsResultat{}, *this); }

void t_CST_Trimming::TransfererFrom(const t_CST_Trimming& p_source) {
  // The target goes first, the source second, as the copying visitor receives them.
  if (&p_source != this) parcourirTrimming(t_CopieurChampsResultat{}, *this, p_source);
}

void t_CST_Trimming::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  parcourirTrimming(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}

void t_CST_Trimming::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  // The record is const here, but its unique_ptr members still give non-const lists, so leaving
  // them unchanged is up to the visitor.
  parcourirTrimming(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}
