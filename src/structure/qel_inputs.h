#pragma once
// The inputs of the Qel solver (sailing conditions, its properties file, the boat
// attitude data) and the trimming record of a computation, as they travel in the project
// stream with the FSI result sets.
//
// The records hold no version gate of their own: the stamp is only handed on. Every
// string list is emptied before it is read, so that a list stored empty never leaves
// lines of a former record beside the parallel lists just read. Readers raise EReadError
// for a record cut short or a count the stream cannot hold, before allocating; a list
// owner keeps only the entries read whole.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class TStringList;
class t_liste_indice;
class t_liste_reels;

struct t_Qel_SailingConditions {
  float TWS = 0;
  float TWA = 0;
  float Vboat = 0;
  float Heel = 0;
  float Yaw_Leeway = 0;
  float Trim = 0;
  float Target_Heeling_Moment = 0;
  float Flying_Height = 0;
  t_vect3 Reference_Point{};
  float CalculatedAWA = 0;
  float CalculatedAWS = 0;

  void RAZ() { *this = t_Qel_SailingConditions(); }
  // The 13 reals in field order.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType) const;
};

enum t_QelPropertiesDataType : int32_t {
  QELPDT_UNDEF = 0,
  QELPDT_EMPTY = 1,
  QELPDT_SECTION = 2,
  QELPDT_SCALAR = 3,
  QELPDT_BEAM = 4,
  QELPDT_CABLE = 5,
  QELPDT_BATTEN = 6,
  QELPDT_TRIMPT = 7,
  QELPDT_REFPOINT = 8,
  QELPDT_CLTP = 9
};

// One entry of the properties file; its parameter lines are carried as text.
class t_QelPropertiesFileData {
public:
  std::string f_ident;
  t_QelPropertiesDataType f_QelPropertiesDataType = QELPDT_EMPTY;
  std::unique_ptr<TStringList> f_params;
  std::unique_ptr<TStringList> f_QelV1TrimByLoadParams;

  // create: empty identifier, kind QELPDT_EMPTY, empty lists.
  t_QelPropertiesFileData();
  ~t_QelPropertiesFileData();
  t_QelPropertiesFileData(const t_QelPropertiesFileData&) = delete;
  t_QelPropertiesFileData& operator=(const t_QelPropertiesFileData&) = delete;

  void TransfererFrom(const t_QelPropertiesFileData& p_source);
  // Identifier (long text), kind (Int32), the two string lists. The kind is kept as read.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version) const;
};

class t_QelPropertiesFile : public t_ownedList<t_QelPropertiesFileData> {
public:
  bool f_Qel_PropertyV1 = false;
  bool f_Qel_PropertyNewVersion2025 = false;

  t_QelPropertiesFile() = default;
  t_QelPropertiesFile(const t_QelPropertiesFile&) = delete;
  t_QelPropertiesFile& operator=(const t_QelPropertiesFile&) = delete;

  int32_t ajouter(std::unique_ptr<t_QelPropertiesFileData> p_data) { return add(std::move(p_data)); }
  t_QelPropertiesFileData* Get_Data(int32_t p_indice) const { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  // A copy of every entry of the source; the two flags stay this file's.
  void TransfererFrom(const t_QelPropertiesFile& p_source);
  // The two flags (Bool), Int32 n, n entries. The reader replaces flags and entries.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version) const;
};

class t_QelInputs {
public:
  t_Qel_SailingConditions f_Qel_SailingConditions;
  std::unique_ptr<t_QelPropertiesFile> f_QelPropertiesFile;
  bool f_UseRMDataFile = false;
  float f_BoatLengthFeet = 0;
  float f_CLRHeight = 0;
  float f_BoatHeelRotationCenterLateralPos = 0;
  float f_BoatHeelRotationCenterHeight = 0;

  // create: a properties file, then RAZ.
  t_QelInputs();
  ~t_QelInputs();
  t_QelInputs(const t_QelInputs&) = delete;
  t_QelInputs& operator=(const t_QelInputs&) = delete;

  float BoatAttitudeHeelDeg() const { return f_Qel_SailingConditions.Heel; }
  void RAZ();
  void TransfererFrom(const t_QelInputs& p_source);
  // Sailing conditions, properties file, the flag (Bool), the four Singles as reals.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Which cables a computation trimmed, how and by how much: six parallel lists, one entry
// per trimmed cable.
class t_CST_Trimming {
public:
  std::unique_ptr<TStringList> f_entete;
  std::unique_ptr<TStringList> f_listeTrimmingCableId;
  std::unique_ptr<TStringList> f_listeTrimmingCableModelId;
  std::unique_ptr<t_liste_indice> f_listeTrimmingMode;
  std::unique_ptr<t_liste_reels> f_listeTrimmingValue;
  std::unique_ptr<t_liste_reels> f_listeTrimmingValueDelta;

  // create: the six lists, empty.
  t_CST_Trimming();
  ~t_CST_Trimming();
  t_CST_Trimming(const t_CST_Trimming&) = delete;
  t_CST_Trimming& operator=(const t_CST_Trimming&) = delete;

  void Vider();
  void TransfererFrom(const t_CST_Trimming& p_source);
  // Three string lists, the integer list, the two real lists.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// A string list of a record read in place of the one in memory, whatever the stored count.
void LireStringListRemplacee(TStringList& p_liste, TStream& p_stream);
