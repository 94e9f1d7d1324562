/*
 * Reads a DES binary stream in two stages: ReadHeader checks the stamp, then loads the descriptor
 * and the table of block positions, and lire_groupeElems3D uses that table to find, open and parse
 * the element tree. The descriptor's version, real type and compression flag steer the later
 * reading, so the header must come first; lire_groupeElems3D loads it on demand. Element creation
 * comes back through Callback to CreateNewElement, which filters the kinds before the factory sees
 * them. The tree stays in the reader's group until ExtraireElements hands it over.
 */
#include "des_compiler/ke_desStream.h"

#include <exception>

#include "config/default_reel_type.h"
#include "config/hote_logiciel.h"
#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"

namespace {

// The second reserved Boolean of the header tail, and the tree stored as the group itself.
constexpr const char* kVersionDesReserve2 = "23112025";
constexpr const char* kVersionDesGroupe = "15062025";

constexpr const char* kMessageBlocRig =
    "Corrupted file: Error reading file rig ! Some design information may be missing.";
// CreateNewElement replaces the "%s" through find and replace, so the text must keep that marker:
// without it the replace would throw.
constexpr const char* kMessageGenreDesRefuse = "t_elt3d_complexe.createFromStream for %s not yet implemented.";

// Bytes of one entry of the block table.
constexpr int64_t kTailleInfoBlocDes = 17;

// The kinds of the DES stream's factory table.
constexpr uint8_t kGenresStreamDES[] = {
    CONE,        DEMICONE,    TUBE,           ANCRAGE,      CUBE,      FICHIER,        SURF4P,
    CATENOIDE,   GENERAT,     TRIGV3,         TRIGE3,       TRICORDES, TRIANCRAGES,    RIG,
    MAT,         CABLE,       BDF,            RAIL,         REPEREMAT, COQUE,          CARRE,
    SUPPORTTRIANGU, CAMERA,   COQUEADV,       TRIGE4,       DXFMESH,   MESH,           TRIGE5,
    WING,        MESHVTK,     PICTUREMAPPING, DHOWRIG,      TRICORDESASY, ELTNOTE,     RAILCUSTOM,
    FSIBATCH,    GLISSEMENT,  ELEMQELCONTACTLINETOPOLYLINE, MESHTECPLOT, TRIWINDSURF, TRIGE6,
    TRIGV4,      TRIASY2,     WINDSENSOR,     RIGUPDATEFROMPOINTSSCRIPT, RIGCONFIGURATOR,
    SINVELRESULTSSET, EFRESULTSSET, QELRESULTSSET, ELT_CPLX, ELT_REP_CPLX, ELT3DFILAIRE,
};

// The characters up to the first zero byte, as an integer.
bool estTampon(const char (&p_octets)[9]) {
  // The buffer need not hold a zero byte, so the scan stops at nine characters. "23112025"
  // followed by a zero gives n = 8 and is accepted; a leading zero byte gives n = 0 and is
  // refused.
  size_t n = 0;
  while (n < 9 && p_octets[n] != '\0') ++n;
  int64_t valeur = 0;
  return n > 0 && TryStrToInt64(std::string_view(p_octets, n), valeur);
}

// Reads the end of the header in stored order, from the plain stream or from an inflated block, so
// it relies only on the current position of the stream it is given.
void lireQueueEntete(TStream& p_stream, t_desFileDescriptor& p_dfd) {
  p_dfd.f_reserve1 = ReadBooleanFromStream(p_stream);
  // The version test stands first because it decides whether a byte is consumed at all. When it
  // fails the flag is false and the next integer starts at this very position.
  p_dfd.f_reserve2 = VersionPosterieureA(kVersionDesReserve2, p_dfd.f_version) && ReadBooleanFromStream(p_stream);
  p_dfd.f_reserve3 = ReadIntegerFromStream(p_stream);
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // The count is signed and becomes a size_t below, so this check on 8-byte entries has to stay
  // ahead of the resize.
  CheckStreamCount(p_stream, nb, 8);
  p_dfd.f_reserve4.resize(size_t(nb));
  for (int64_t& v : p_dfd.f_reserve4) v = ReadInt64FromStream(p_stream);
  const uint8_t reel = ReadByteFromStream(p_stream);
  // The byte is checked against the last accepted enumerator before the cast, so no value above
  // rtExtended reaches the element readers.
  if (reel > rtExtended) throw EReadError(SReadError);
  p_dfd.f_reelType = t_ReelTypeEnum(reel);
}

// p_count bytes from the stream's position, deciphered with the DES pair and inflated.
std::unique_ptr<TMemoryStream> lireBlocCompresseDES(TStream& p_stream, int64_t p_count) {
  CheckStreamCount(p_stream, p_count, 1);
  auto bloc = std::make_unique<TMemoryStream>();
  bloc->SetSize(p_count);
  if (p_count > 0) p_stream.ReadBuffer(bloc->Memory(), p_count);
  bloc->SetPosition(0);
  // Deciphering comes before inflating, and both work in place on the same memory stream. The
  // position is set to 0 before them and again after, so the caller reads from the first inflated
  // byte.
  DechiffrerStream(ClesDES(), *bloc);
  DecompressStreamInPlace(*bloc);
  bloc->SetPosition(0);
  return bloc;
}

}  // namespace

bool GenreAdmisDansStreamDES(uint8_t p_genre) {
  for (uint8_t g : kGenresStreamDES)
    if (g == p_genre) return true;
  return false;
}

// ---- Descriptor ----

t_desFileDescriptor::t_desFileDescriptor() : f_reelType(DefaultReelType()) {}

bool t_desFileDescriptor::IsStreamValid(TStream& p_stream) {
  p_stream.SetPosition(0);
  char octets[9] = {};
  // A stream shorter than nine bytes is reported as not valid rather than raising, unlike the
  // ReadBuffer used for the real header.
  const bool complet = p_stream.Read(octets, 9) == 9;
  p_stream.SetPosition(0);
  return complet && estTampon(octets);
}

std::unique_ptr<t_desFileDescriptor> t_desFileDescriptor::CreateDFDFromStream(TStream& p_stream) {
  auto dfd = std::make_unique<t_desFileDescriptor>();
  char octets[9] = {};
  p_stream.ReadBuffer(octets, 9);
  // Without a stamp the nine bytes are already consumed and nothing more is read.
  if (!estTampon(octets)) return dfd;
  std::copy(octets, octets + 9, dfd->f_version.chars.begin());
  dfd->f_softTitle = ReadStringFromStream(p_stream);
  dfd->f_createdOn = t_desStreamPrivate::extractDateTime(ReadStringFromStream(p_stream));
  dfd->f_compressedAndCrypted = ReadBooleanFromStream(p_stream);
  if (dfd->f_compressedAndCrypted) {
    // The tail is preceded by its stored length, so the stream ends up just after the compressed
    // bytes, where ReadHeader expects the block count.
    const int64_t n = ReadInt64FromStream(p_stream);
    std::unique_ptr<TMemoryStream> queue = lireBlocCompresseDES(p_stream, n);
    lireQueueEntete(*queue, *dfd);
  } else {
    lireQueueEntete(p_stream, *dfd);
  }
  return dfd;
}

// ---- Reader ----

t_desStreamPrivate::t_desStreamPrivate(TStream* p_stream)
    : f_stream(p_stream), f_groupeElems3D(std::make_unique<t_elt3d_complexe>()) {}

t_desStreamPrivate::~t_desStreamPrivate() = default;

TDateTime t_desStreamPrivate::extractDateTime(const std::string& p_texte) {
  // Keeps empty parts: "2025--15" splits into "2025", "" and "15". It passes the count test of
  // three and then fails in the number conversion.
  auto decouper = [](const std::string& p_t, char p_sep) {
    std::vector<std::string> parts;
    size_t debut = 0;
    for (size_t at; (at = p_t.find(p_sep, debut)) != std::string::npos; debut = at + 1)
      parts.push_back(p_t.substr(debut, at - debut));
    parts.push_back(p_t.substr(debut));
    return parts;
  };
  const std::vector<std::string> moities = decouper(p_texte, ' ');
  // Exactly one space is required. "2025-06-15 14:30:00" gives two halves of three parts each,
  // while a doubled space gives three parts and the fallback date.
  if (moities.size() != 2) return UnixDateDelta;
  const std::vector<std::string> date = decouper(moities[0], '-');
  const std::vector<std::string> heure = decouper(moities[1], ':');
  if (date.size() != 3 || heure.size() != 3) return UnixDateDelta;
  return EncodeDateTime(StrToInt(date[0]), StrToInt(date[1]), StrToInt(date[2]), StrToInt(heure[0]),
                        StrToInt(heure[1]), StrToInt(heure[2]), 0);
}

t_desStreamReader::t_desStreamReader(TStream* p_stream, const ElementFactory* p_factory)
    : t_desStreamPrivate(p_stream), f_factory(p_factory != nullptr ? p_factory : &TheElementFactory()) {}

std::unique_ptr<t_desStreamReader> t_desStreamReader::Create(TStream* p_stream) {
  return std::make_unique<t_desStreamReader>(p_stream);
}

bool t_desStreamReader::ReadHeader() {
  // This test runs even when the header is already loaded, and it leaves the stream at position 0.
  if (f_stream == nullptr || !t_desFileDescriptor::IsStreamValid(*f_stream)) return false;
  if (f_infoBlocsOk) return true;
  f_stream->SetPosition(0);
  std::unique_ptr<t_desFileDescriptor> dfd = t_desFileDescriptor::CreateDFDFromStream(*f_stream);
  const int64_t nb = ReadInt64FromStream(*f_stream);
  CheckStreamCount(*f_stream, nb, kTailleInfoBlocDes);
  // Descriptor and table are built in locals and moved into the members once everything has been
  // read, so an exception midway leaves f_infoBlocsOk false and a later call starts over.
  std::map<t_balise, t_infoBloc> blocs;
  for (int64_t i = 0; i < nb; ++i) {
    const t_infoBloc info = LireInfoBloc(*f_stream);
    // When a tag occurs twice in the table, the later entry replaces the earlier one.
    blocs[info.balise] = info;
  }
  f_fileDescriptor = std::move(dfd);
  f_infoBlocs = std::move(blocs);
  f_infoBlocsOk = true;
  return true;
}

void t_desStreamReader::OuvrirBloc(const t_infoBloc& p_info) {
  if (p_info.taille > f_stream->Remaining()) throw EReadError(SReadError);
  if (!f_fileDescriptor->f_compressedAndCrypted) {
    // Uncompressed blocks are read directly from the source stream, so f_dcStream is then an alias
    // and parsing moves f_stream itself.
    f_dcStream = f_stream;
    return;
  }
  f_blocMemoire = lireBlocCompresseDES(*f_stream, p_info.taille);
  f_dcStream = f_blocMemoire.get();
}

void t_desStreamReader::FermerBloc() {
  // f_dcStream may point into f_blocMemoire, so it is cleared before the memory is released.
  f_dcStream = nullptr;
  f_blocMemoire.reset();
}

t_element3D* t_desStreamReader::lire_groupeElems3D() {
  if (f_stream == nullptr) return nullptr;
  // The header is read outside the try below, so its exceptions reach the caller, whereas a
  // damaged block ends in a message and a null result.
  if (!f_infoBlocsOk && !ReadHeader()) return nullptr;
  // An empty group is what marks the block as still to be read, so a call made after
  // ExtraireElements parses it again.
  if (f_groupeElems3D->NbEnfants() == 0) {
    const auto trouve = f_infoBlocs.find(k_groupeElems3D);
    // An absent or empty block is no error: no message is shown and the result is null.
    if (trouve != f_infoBlocs.end() && trouve->second.taille > 0) {
      const t_infoBloc info = trouve->second;
      const t_chaine8 version = f_fileDescriptor->f_version;
      const t_ReelTypeEnum reel = f_fileDescriptor->f_reelType;
      try {
        if (info.position < 0 || info.position > f_stream->Size()) throw EReadError(SReadError);
        f_stream->SetPosition(info.position);
        OuvrirBloc(info);
        std::unique_ptr<t_element3D> lu =
            CreateElementFromStream<t_elt3d_complexe>(*f_dcStream, version, reel, Callback());
        // The version decides what the tree root becomes. Here it replaces the group, so the
        // element returned below is the root's first child; in the other branch it is added to the
        // group, and the element returned is the root itself.
        if (VersionPosterieureA(kVersionDesGroupe, version)) {
          f_groupeElems3D.reset(static_cast<t_elt3d_complexe*>(lu.release()));
        } else {
          f_groupeElems3D->ajouter_element(std::move(lu));
        }
        FermerBloc();
      } catch (const std::exception&) {
        FermerBloc();
        // A fresh group discards whatever was partly read and keeps the pointer valid for the
        // NbEnfants call below.
        f_groupeElems3D = std::make_unique<t_elt3d_complexe>();
        HoteLogiciel().Informer(kMessageBlocRig);
      }
    }
  }
  return f_groupeElems3D->NbEnfants() > 0 ? f_groupeElems3D->Enfant(0) : nullptr;
}

std::vector<std::unique_ptr<t_element3D>> t_desStreamReader::ExtraireElements() {
  // Nothing is read here, so lire_groupeElems3D has to be called first to fill the group.
  return f_groupeElems3D->f_elements.vider_sans_detruire();
}

std::unique_ptr<t_element3D> t_desStreamReader::CreateNewElement(t_genreElt p_genre, TStream* p_stream,
                                                                 const t_chaine8& p_version,
                                                                 t_ReelTypeEnum p_reelType) const {
  if (p_stream == nullptr) return nullptr;
  if (!GenreAdmisDansStreamDES(p_genre)) {
    std::string texte = kMessageGenreDesRefuse;
    texte.replace(texte.find("%s"), 2, GenreEltToMotCleDES(p_genre, 1));
    HoteLogiciel().Informer(texte);
    return nullptr;
  }
  return f_factory->CreateNewElement(p_genre, p_stream, p_version, p_reelType);
}

t_CreateNewElement t_desStreamReader::Callback() const {
  // The lambda captures this, so the reader must outlive every copy of the callback.
  return [this](t_genreElt p_genre, TStream* p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
    return CreateNewElement(p_genre, p_stream, p_version, p_reelType);
  };
}
