#pragma once
// The production-details file (".tqv"): a header, a block table and one block per sail,
// each block a sail's production-details set keyed by the sail's identifier, plain or
// deflated and enciphered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"

class TStream;
class TMemoryStream;
class t_proprietesPartielVoile;

inline constexpr const char* kVersionTqv = "11112025";
inline constexpr const char* kFiltreTqv = "Production details file (*.tqv)|*.tqv";

class t_TQVFileDescriptor {
public:
  // Stamp "11112025", the default real width, empty title, 1970-01-01, not compressed.
  t_TQVFileDescriptor();
  t_TQVFileDescriptor(const t_chaine8& p_version, bool p_compressedAndCrypted, TDateTime p_createdOn,
                      const std::string& p_softTitle, t_ReelTypeEnum p_reelType);

  void Copy(const t_TQVFileDescriptor& p_source);
  static std::unique_ptr<t_TQVFileDescriptor> CopyOf(const t_TQVFileDescriptor& p_source);
  // The header from the stream's position.
  static std::unique_ptr<t_TQVFileDescriptor> CreateFromStream(TStream& p_stream);
  void WriteToStream(TStream& p_stream) const;

  t_chaine8 f_version;
  t_ReelTypeEnum f_reelType;
  std::string f_softTitle;
  TDateTime f_createdOn = UnixDateDelta;
  bool f_compressedAndCrypted = false;
};

struct t_tqvInfoBlock {
  int64_t Position = 0;
  int64_t Taille = 0;
  std::string Identificateur;
};

class t_TQVStreamPrivate {
public:
  explicit t_TQVStreamPrivate(TStream* p_stream);
  virtual ~t_TQVStreamPrivate();
  t_TQVStreamPrivate(const t_TQVStreamPrivate&) = delete;
  t_TQVStreamPrivate& operator=(const t_TQVStreamPrivate&) = delete;

  // Takes the set; its block entry is keyed by the set's identifier.
  void Add(std::unique_ptr<t_proprietesPartielVoile> p_set);
  int32_t Count() const { return int32_t(f_proprietesParitelsVoiles.size()); }
  // Nil outside the list.
  t_proprietesPartielVoile* Get(int32_t p_index) const;

  static std::string GetTQVFilterList(bool p_SaveTqvBinaryOldVersionsAllowed);
  static t_chaine8 GetTQVVersionFromFilter(int32_t p_filterIndex, bool p_SaveTqvBinaryOldVersionsAllowed);

  const t_TQVFileDescriptor* FileDescriptor() const { return f_fileDescriptor.get(); }
  const std::vector<t_tqvInfoBlock>& InfoBlocks() const { return f_infoBlocks; }

protected:
  void OuvrirBlocEcriture();
  void FermerBlocEcriture();

  TStream* f_stream;  // not owned
  TStream* f_dcStream = nullptr;
  std::unique_ptr<TMemoryStream> f_blocMemoire;
  std::unique_ptr<t_TQVFileDescriptor> f_fileDescriptor;
  std::vector<t_tqvInfoBlock> f_infoBlocks;
  std::vector<std::unique_ptr<t_proprietesPartielVoile>> f_proprietesParitelsVoiles;
};

class t_TQVStreamWriter : public t_TQVStreamPrivate {
public:
  // Keeps its own copy of the descriptor.
  t_TQVStreamWriter(TStream* p_stream, const t_TQVFileDescriptor& p_descriptor);
  // Nothing without a stream.
  void WriteToStream();

private:
  void EcrireEntete();
  void ReecrireTable();
  void EcrireTable();

  int64_t f_posInfoBlocs = 0;
};

class t_TQVStreamReader : public t_TQVStreamPrivate {
public:
  explicit t_TQVStreamReader(TStream* p_stream);

  void ReadFromStream();
  // Header and block table, once; false without a stream. A damaged header raises EReadError.
  bool ReadHeader();
  // One set per table entry; a block that fails gives a default set and a message.
  void ReadProductionDetails();

private:
  void OuvrirBloc(const t_tqvInfoBlock& p_info);
  void FermerBloc();

  bool f_infoBlocksOk = false;
};
