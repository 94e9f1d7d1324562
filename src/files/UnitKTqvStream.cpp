/*
 * Writes and reads a container in which a table gives the absolute position and stored size of
 * each block. When writing, sets are first gathered in memory with one table entry each. The
 * header and a provisional table then go out, the blocks follow, and the table is rewritten with
 * the real positions and sizes. When reading, the header and table are loaded first, then each
 * block is reached by seeking to its entry. Both directions pass the set's data through
 * f_dcStream, which points at the file stream for plain files and at a temporary memory block for
 * compressed ones.
 */
#include "files/UnitKTqvStream.h"

#include <exception>

#include "config/default_reel_type.h"
#include "config/hote_logiciel.h"
#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "foundation/stream_primitives.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/UnitKProprietesVoile.h"

namespace {

constexpr const char* kMessageBlocTqv =
    "Corrupted file: Error reading file productions details ! Some design information may be missing.";

// Smallest table entry: position, size and an empty identifier's count.
constexpr int64_t kTailleMinInfoBlocTqv = 24;

}  // namespace

// ---- Descriptor ----

t_TQVFileDescriptor::t_TQVFileDescriptor() : f_version(kVersionTqv), f_reelType(DefaultReelType()) {}

t_TQVFileDescriptor::t_TQVFileDescriptor(const t_chaine8& p_version, bool p_compressedAndCrypted,
                                         TDateTime p_createdOn, const std::string& p_softTitle,
                                         t_ReelTypeEnum p_reelType)
    : f_version(p_version),
      f_reelType(p_reelType),
      f_softTitle(p_softTitle),
      f_createdOn(p_createdOn),
      f_compressedAndCrypted(p_compressedAndCrypted) {}

void t_TQVFileDescriptor::Copy(const t_TQVFileDescriptor& p_source) { *this = p_source; }

std::unique_ptr<t_TQVFileDescriptor> t_TQVFileDescriptor::CopyOf(const t_TQVFileDescriptor& p_source) {
  return std::make_unique<t_TQVFileDescriptor>(p_source);
}

// Field order and widths mirror WriteToStream, so a change to one needs the same change in the
// other. The stream is left just after the header, where ReadHeader expects the table.
std::unique_ptr<t_TQVFileDescriptor> t_TQVFileDescriptor::CreateFromStream(TStream& p_stream) {
  auto d = std::make_unique<t_TQVFileDescriptor>();
  p_stream.ReadBuffer(d->f_version.chars.data(), 9);
  const uint8_t reel = ReadByteFromStream(p_stream);
  // Checked before the cast so that f_reelType never holds a value above rtExtended.
  if (reel > rtExtended) throw EReadError(SReadError);
  d->f_reelType = t_ReelTypeEnum(reel);
  d->f_softTitle = ReadStringFromStream(p_stream);
  d->f_createdOn = ReadDateTimeTextFromStream(p_stream);
  d->f_compressedAndCrypted = ReadBooleanFromStream(p_stream);
  return d;
}

void t_TQVFileDescriptor::WriteToStream(TStream& p_stream) const {
  p_stream.WriteBuffer(f_version.chars.data(), 9);
  WriteByteToStream(p_stream, uint8_t(f_reelType));
  WriteStringToStream(p_stream, f_softTitle);
  WriteDateTimeTextToStream(p_stream, f_createdOn);
  WriteBooleanToStream(p_stream, f_compressedAndCrypted);
}

// ---- Common part ----

t_TQVStreamPrivate::t_TQVStreamPrivate(TStream* p_stream)
    : f_stream(p_stream), f_fileDescriptor(std::make_unique<t_TQVFileDescriptor>()) {}

// Defined here because the header only forward-declares TMemoryStream and
// t_proprietesPartielVoile, and unique_ptr needs the complete types to delete them.
t_TQVStreamPrivate::~t_TQVStreamPrivate() = default;

// Both lists grow together, so entry i always describes set i. Position and size stay 0 until the
// block is written. The identifier is copied before p_set is moved from, and a null set adds
// nothing.
void t_TQVStreamPrivate::Add(std::unique_ptr<t_proprietesPartielVoile> p_set) {
  if (!p_set) return;
  f_infoBlocks.push_back({0, 0, p_set->f_identificateur});
  f_proprietesParitelsVoiles.push_back(std::move(p_set));
}

// The list keeps ownership; on a reader, the pointer dies when ReadProductionDetails rebuilds the
// list.
t_proprietesPartielVoile* t_TQVStreamPrivate::Get(int32_t p_index) const {
  if (p_index < 0 || p_index >= Count()) return nullptr;
  return f_proprietesParitelsVoiles[size_t(p_index)].get();
}

std::string t_TQVStreamPrivate::GetTQVFilterList(bool) { return kFiltreTqv; }

// Both arguments are ignored: every filter choice gives the one version.
t_chaine8 t_TQVStreamPrivate::GetTQVVersionFromFilter(int32_t, bool) { return t_chaine8(kVersionTqv); }

void t_TQVStreamPrivate::OuvrirBlocEcriture() {
  if (f_fileDescriptor->f_compressedAndCrypted) {
    f_blocMemoire = std::make_unique<TMemoryStream>();
    f_dcStream = f_blocMemoire.get();
  } else {
    f_dcStream = f_stream;
  }
}

// The presence of f_blocMemoire tells a compressed block from a plain one, whose bytes are already
// in the file stream.
void t_TQVStreamPrivate::FermerBlocEcriture() {
  if (f_blocMemoire) {
    // Deflated first, enciphered second: readers undo it in the other order.
    CompressStreamInPlace(*f_blocMemoire);
    f_blocMemoire->SetPosition(0);
    ChiffrerStream(ClesProductionDetails(), *f_blocMemoire);
    f_stream->WriteBuffer(f_blocMemoire->Memory(), f_blocMemoire->Size());
    f_blocMemoire.reset();
  }
  f_dcStream = nullptr;
}

// ---- Writer ----

t_TQVStreamWriter::t_TQVStreamWriter(TStream* p_stream, const t_TQVFileDescriptor& p_descriptor)
    : t_TQVStreamPrivate(p_stream) {
  f_fileDescriptor = t_TQVFileDescriptor::CopyOf(p_descriptor);
}

// Runs twice over the same place, so both passes must give the same length. Only the fixed-width
// position and size change between them; altering an identifier in between would shift the table's
// end into the first block.
void t_TQVStreamWriter::EcrireTable() {
  WriteInt64ToStream(*f_stream, int64_t(f_infoBlocks.size()));
  for (const t_tqvInfoBlock& info : f_infoBlocks) {
    WriteInt64ToStream(*f_stream, info.Position);
    WriteInt64ToStream(*f_stream, info.Taille);
    WriteStringToStream(*f_stream, info.Identificateur);
  }
}

void t_TQVStreamWriter::EcrireEntete() {
  f_stream->SetPosition(0);
  f_fileDescriptor->WriteToStream(*f_stream);
  f_posInfoBlocs = f_stream->Position();
  EcrireTable();
}

// Returns to the end afterwards, leaving the stream positioned after the last block.
void t_TQVStreamWriter::ReecrireTable() {
  const int64_t fin = f_stream->Position();
  f_stream->SetPosition(f_posInfoBlocs);
  EcrireTable();
  f_stream->SetPosition(fin);
}

void t_TQVStreamWriter::WriteToStream() {
  if (f_stream == nullptr) return;
  EcrireEntete();
  // This second count sits between the table and the first block. The reader doesn't use it, since
  // it seeks by Position.
  WriteInt64ToStream(*f_stream, int64_t(f_proprietesParitelsVoiles.size()));
  for (size_t i = 0; i < f_proprietesParitelsVoiles.size(); ++i) {
    t_tqvInfoBlock& info = f_infoBlocks[i];
    info.Position = f_stream->Position();
    OuvrirBlocEcriture();
    f_proprietesParitelsVoiles[i]->WriteToStream(*f_dcStream, f_fileDescriptor->f_version,
                                                 f_fileDescriptor->f_reelType);
    FermerBlocEcriture();
    // Measured after the block is closed, so it is the stored size, compressed if need be. A block
    // begun at 200 and ended at 350 gets 150.
    info.Taille = f_stream->Position() - info.Position;
  }
  ReecrireTable();
}

// ---- Reader ----

t_TQVStreamReader::t_TQVStreamReader(TStream* p_stream) : t_TQVStreamPrivate(p_stream) {}

void t_TQVStreamReader::ReadFromStream() {
  if (ReadHeader()) ReadProductionDetails();
}

// Results are built in locals and committed together at the end, so an exception midway leaves the
// descriptor, table and flag as they were.
bool t_TQVStreamReader::ReadHeader() {
  if (f_stream == nullptr) return false;
  if (f_infoBlocksOk) return true;
  std::unique_ptr<t_TQVFileDescriptor> d = t_TQVFileDescriptor::CreateFromStream(*f_stream);
  std::vector<t_tqvInfoBlock> blocs;
  // A header alone (no table yet) holds no set.
  if (f_stream->Remaining() > 0) {
    const int64_t nb = ReadInt64FromStream(*f_stream);
    // Must precede reserve, which takes its size from the file. At 24 bytes an entry, 240
    // remaining bytes can hold 10 entries at most.
    CheckStreamCount(*f_stream, nb, kTailleMinInfoBlocTqv);
    blocs.reserve(size_t(nb));
    for (int64_t i = 0; i < nb; ++i) {
      t_tqvInfoBlock info;
      info.Position = ReadInt64FromStream(*f_stream);
      info.Taille = ReadInt64FromStream(*f_stream);
      info.Identificateur = ReadStringFromStream(*f_stream);
      blocs.push_back(std::move(info));
    }
  }
  f_fileDescriptor = std::move(d);
  f_infoBlocks = std::move(blocs);
  f_infoBlocksOk = true;
  return true;
}

void t_TQVStreamReader::OuvrirBloc(const t_tqvInfoBlock& p_info) {
  if (p_info.Position < 0 || p_info.Position > f_stream->Size() || p_info.Taille < 0)
    throw EReadError(SReadError);
  f_stream->SetPosition(p_info.Position);
  // Comparing with what remains avoids adding position and size, which could overflow. In a
  // 1000-byte stream, position 900 accepts a size of 100 but not 101.
  if (p_info.Taille > f_stream->Remaining()) throw EReadError(SReadError);
  if (!f_fileDescriptor->f_compressedAndCrypted) {
    // A plain block is read straight from the file; the next block seeks to its own position, so
    // bytes left unread do no harm.
    f_dcStream = f_stream;
    return;
  }
  f_blocMemoire = std::make_unique<TMemoryStream>();
  f_blocMemoire->SetSize(p_info.Taille);
  if (p_info.Taille > 0) f_stream->ReadBuffer(f_blocMemoire->Memory(), p_info.Taille);
  f_blocMemoire->SetPosition(0);
  DechiffrerStream(ClesProductionDetails(), *f_blocMemoire);
  DecompressStreamInPlace(*f_blocMemoire);
  f_blocMemoire->SetPosition(0);
  f_dcStream = f_blocMemoire.get();
}

// Also works after OuvrirBloc has thrown partway, when either member may still be null.
void t_TQVStreamReader::FermerBloc() {
  f_dcStream = nullptr;
  f_blocMemoire.reset();
}

void t_TQVStreamReader::ReadProductionDetails() {
  if (f_stream == nullptr) return;
  if (!f_infoBlocksOk && !ReadHeader()) return;
  // A repeated call rebuilds the list instead of appending to it.
  f_proprietesParitelsVoiles.clear();
  const t_chaine8 version = f_fileDescriptor->f_version;
  const t_ReelTypeEnum reel = f_fileDescriptor->f_reelType;
  for (const t_tqvInfoBlock& info : f_infoBlocks) {
    std::unique_ptr<t_proprietesPartielVoile> set;
    // Caught per block, so one damaged block doesn't stop the following ones from being read.
    try {
      OuvrirBloc(info);
      set = t_proprietesPartielVoile::CreateFromStream(*f_dcStream, version, reel);
      FermerBloc();
    } catch (const std::exception&) {
      FermerBloc();
      set.reset();
    }
    // A null result is handled like an exception. The default set fills the slot, so Get(i) still
    // matches InfoBlocks()[i].
    if (!set) {
      set = std::make_unique<t_proprietesPartielVoile>();
      HoteLogiciel().Informer(kMessageBlocTqv);
    }
    f_proprietesParitelsVoiles.push_back(std::move(set));
  }
}
