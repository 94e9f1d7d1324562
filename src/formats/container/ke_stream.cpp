/*
 * Keeps a sail's sections in one stream as a chain of tagged blocks and finds them through a table
 * held in memory. The header and table are read on first need: the queries go through EnteteLue,
 * which calls LireEntete until one read succeeds. A section is written over the end entry and a
 * new end entry follows it; replacing a section first closes the gap the old block leaves. Windows
 * on plain sections and the container itself share one stream position, so the code seeks before
 * it reads or writes a block.
 */
#include "formats/container/ke_stream.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "config/hote_logiciel.h"
#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// Stamps that gate the header's fields and the block forms.
constexpr const char* kVersionOctetReel = "22092024";
constexpr const char* kVersionCompression = "23012013";
constexpr const char* kVersionTableChainee = "31042001";
constexpr const char* kVersionTailleInt64 = "07072002";

// The tag byte and an int64 size; the older form has the tag and an int32 size, hence 5.
constexpr int32_t kTailleEnteteBloc = 9;
constexpr int32_t kTailleEnteteBlocAncien = 5;
constexpr int64_t kBlocCopie = 1048576;

// A read-only view of the container over one block's data, positioned at 0.
class t_fenetreSection : public TStream {
public:
  t_fenetreSection(TStream& p_base, int64_t p_debut, int64_t p_longueur)
      : f_base(p_base), f_debut(p_debut), f_longueur(p_longueur) {}

  int64_t Read(void* buffer, int64_t count) override {
    // At or past the end of the section this returns 0, so a reader cannot run on into the next
    // block's header.
    if (count <= 0 || f_position >= f_longueur) return 0;
    int64_t n = std::min(count, f_longueur - f_position);
    // The base stream is moved by other windows and by the container, so its position is set again
    // before each read.
    f_base.SetPosition(f_debut + f_position);
    n = f_base.Read(buffer, n);
    f_position += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { throw EWriteError(SWriteError); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? f_position : f_longueur;
    // A target before the start is held at 0. One past the end is accepted, and the next Read
    // there returns 0.
    f_position = std::max<int64_t>(0, base + offset);
    return f_position;
  }
  int64_t Size() override { return f_longueur; }
  void SetSize(int64_t) override { throw EWriteError(SWriteError); }

private:
  TStream& f_base;
  int64_t f_debut;
  int64_t f_longueur;
  int64_t f_position = 0;
};

// Copies p_count bytes from the source's position to the target's, 1 MiB at a time.
void copierParBlocs(TStream& p_source, TStream& p_cible, int64_t p_count) {
  // The buffer is no larger than the count, so small sections do not allocate a full MiB; a count
  // of zero or less gives an empty buffer and no copy.
  std::vector<uint8_t> bloc(size_t(std::clamp<int64_t>(p_count, 0, kBlocCopie)));
  for (int64_t reste = p_count; reste > 0;) {
    const int64_t n = std::min(reste, kBlocCopie);
    p_source.ReadBuffer(bloc.data(), n);
    p_cible.WriteBuffer(bloc.data(), n);
    reste -= n;
  }
}

// These nine bytes have the size of a block header, which lets ecrire_section find the end entry
// at the stream's size minus 9.
void ecrireFinChaine(TStream& p_flux) {
  WriteByteToStream(p_flux, k_NoBloc);
  WriteInt64ToStream(p_flux, -1);
}

}  // namespace

// ---- Block entries and table ----

t_infoBloc LireInfoBloc(TStream& p_stream) {
  // A container block's header holds only tag and size; a DES entry also stores its position,
  // between the two.
  t_infoBloc info;
  info.balise = t_balise(ReadByteFromStream(p_stream));
  info.position = ReadInt64FromStream(p_stream);
  info.taille = ReadInt64FromStream(p_stream);
  return info;
}

// The end entry is there from the start, so a lookup in an empty table still has an entry to
// return.
t_liste_infoBlocs::t_liste_infoBlocs() { f_entrees.push_back(t_infoBloc{}); }

int32_t t_liste_infoBlocs::IndiceBalise(t_balise p_balise) const {
  for (size_t i = 0; i < f_entrees.size(); ++i)
    if (f_entrees[i].balise == p_balise) return int32_t(i);
  return int32_t(f_entrees.size()) - 1;
}

t_infoBloc t_liste_infoBlocs::GetInfoBloc(t_balise p_balise) const {
  return f_entrees[size_t(IndiceBalise(p_balise))];
}

void t_liste_infoBlocs::SetInfoBloc(t_balise p_balise, const t_infoBloc& p_info) {
  for (t_infoBloc& e : f_entrees) {
    // A tag met twice keeps its place in the table but takes the later block's values. The
    // k_NoBloc tag would match the end entry itself, so the chain reader stops before passing it
    // here.
    if (e.balise == p_balise) {
      e = p_info;
      return;
    }
  }
  f_entrees.insert(f_entrees.end() - 1, p_info);
}

// ---- Container ----

t_streamKE::t_streamKE(TStream* p_flux, t_VoileSk* p_voile, const std::string& p_versionTexte,
                       t_ReelTypeEnum p_typeReel, bool p_garderTypeReel, bool p_ecrireCompresse)
    : f_voile(p_voile),
      f_flux(p_flux),
      f_versionFichier(kVersionConteneur),
      f_typeReel(p_typeReel),
      f_garderTypeReel(p_garderTypeReel),
      f_ecrireCompresse(p_ecrireCompresse),
      f_blocs(std::make_unique<t_liste_infoBlocs>()) {
  // Each character taken as one byte, over the default stamp.
  for (size_t i = 0; i < std::min<size_t>(p_versionTexte.size(), 8); ++i)
    f_versionFichier.chars[i] = p_versionTexte[i];
  // Without a stream, or with an empty one, the table counts as read: the queries then answer with
  // the constructor's stamp and real width.
  f_blocsLus = f_flux == nullptr || f_flux->Size() == 0;
}

t_streamKE::t_streamKE(const t_ouvertureConteneur& p_ouverture)
    : t_streamKE(p_ouverture.flux, p_ouverture.voile, p_ouverture.versionTexte, p_ouverture.typeReel,
                 p_ouverture.garderTypeReel, p_ouverture.ecrireCompresse) {}

// If LireEntete raises, f_blocsLus stays false and the next call reads the header again from
// position 0.
bool t_streamKE::EnteteLue() {
  if (!f_blocsLus) LireEntete();
  return f_blocsLus;
}

void t_streamKE::LireEntete() {
  if (f_blocsLus || f_flux == nullptr) return;
  TStream& flux = *f_flux;
  flux.SetPosition(0);
  const int32_t forme = ReadIntegerFromStream(flux);
  // The first four bytes tell the header's form. A 6 is followed by a six-character stamp with a
  // two-digit year, widened with "19": "010297" becomes "01021997".
  if (forme == 6) {
    char jma[6];
    flux.ReadBuffer(jma, 6);
    const char texte[8] = {jma[0], jma[1], jma[2], jma[3], '1', '9', jma[4], jma[5]};
    f_versionFichier = t_chaine8(std::string_view(texte, 8));
  } else {
    // A 9 is a length before the stamp and is skipped. Otherwise the four bytes already belong to
    // the stamp, so it is read again from the start.
    if (forme != 9) flux.SetPosition(0);
    flux.ReadBuffer(f_versionFichier.chars.data(), 9);
  }
  const bool avecOctetReel = VersionPosterieureA(kVersionOctetReel, f_versionFichier);
  const bool avecCompression = VersionPosterieureA(kVersionCompression, f_versionFichier);
  if (avecOctetReel) {
    const uint8_t octet = ReadByteFromStream(flux);
    // Checked before the cast, so that f_typeReel holds only known widths.
    if (octet > rtExtended) throw EReadError(SReadError);
    f_typeReel = t_ReelTypeEnum(octet);
  } else if (!f_garderTypeReel) {
    f_typeReel = rtSingle;
  }
  // The byte is read only when the stamp says it exists; reading it from an older file would take
  // a byte of the table that follows.
  f_sectionsCompressees = avecCompression && ReadBooleanFromStream(flux);
  f_tailleEnteteBloc =
      VersionPosterieureA(kVersionTailleInt64, f_versionFichier) ? kTailleEnteteBloc : kTailleEnteteBlocAncien;

  f_blocs = std::make_unique<t_liste_infoBlocs>();
  f_tableFixe = !VersionPosterieureA(kVersionTableChainee, f_versionFichier);
  // The fixed table is read from the current position, so it must come straight after the header
  // fields. The chain reader sets its own position.
  if (f_tableFixe) LireTableFixe();
  else LireTableChainee();
  f_blocsLus = true;

  // The notice comes after the table is in place: the file stays open and its sections can be
  // read.
  if (VersionPosterieureA(kVersionConteneur, f_versionFichier))
    HoteLogiciel().Informer(std::string("This version of the program is too old to read this file. [Program:") +
                            kVersionConteneur + " / File:" + f_versionFichier.Text() + "]");
}

// The chain ends at an end entry, and also (the chain has no other bound) at a block
// that is not longer than its header, would end past the stream, or at a header that
// does not fit in the stream.
void t_streamKE::LireTableChainee() {
  TStream& flux = *f_flux;
  const bool tailleInt64 = f_tailleEnteteBloc == kTailleEnteteBloc;
  // The chain starts after the nine stamp bytes and the optional bytes, so at 11 with both. These
  // tests must match the fields LireEntete reads.
  int64_t p = 9;
  if (VersionPosterieureA(kVersionOctetReel, f_versionFichier)) ++p;
  if (VersionPosterieureA(kVersionCompression, f_versionFichier)) ++p;
  const int64_t fin = flux.Size();
  while (p >= 0 && fin - p >= f_tailleEnteteBloc) {
    flux.SetPosition(p);
    t_infoBloc info;
    info.position = p;
    info.balise = t_balise(ReadByteFromStream(flux));
    info.taille = tailleInt64 ? ReadInt64FromStream(flux) : int64_t(ReadIntegerFromStream(flux));
    if (info.balise == k_NoBloc || info.taille <= 0) break;
    // Comparing with fin - p avoids the sum p + taille, which a huge size could overflow. As a
    // size is at least one header, each turn moves forward and the loop ends.
    if (info.taille < f_tailleEnteteBloc || info.taille > fin - p) break;
    f_blocs->SetInfoBloc(info.balise, info);
    // The size counts the header too: a block at 11 with 100 data bytes and a 9-byte header has
    // size 109, and the next one starts at 120.
    p += info.taille;
  }
}

void t_streamKE::LireTableFixe() {
  TStream& flux = *f_flux;
  int32_t offsets[10];
  for (int32_t& o : offsets) o = ReadIntegerFromStream(flux);
  // Indices in the offsets' order, and the order in which sections follow each other.
  enum { iForme = 0, iPanneaux = 1, iLattes = 2, iFourreau = 3, iPatches = 4, iFibres = 7 };
  const int suite[] = {iForme, iPanneaux, iLattes, iPatches, iFibres, iFourreau};
  const t_balise balises[] = {k_Forme, k_PlanDeCoupe, k_PlanDeLattes, k_PlanDePatches, k_PlanFibres, k_Fourreau};
  const int64_t finFlux = flux.Size();
  for (size_t s = 0; s < 6; ++s) {
    const int64_t o = offsets[suite[s]];
    // An offset of 0 means the section is absent; its entry keeps size 0, for which OuvrirSection
    // returns nullptr.
    t_infoBloc info{balises[s], 0, 0};
    if (o != 0) {
      // The next section present; the skeleton may lie after its panels.
      int64_t suivant = finFlux;
      for (size_t t = s + 1; t < 6; ++t) {
        if (offsets[suite[t]] != 0) {
          suivant = offsets[suite[t]];
          break;
        }
      }
      // The offsets point at data, while OuvrirSection adds a header length to the position, so it
      // is taken off here. With the skeleton at 100, panels at 400 and a 5-byte header, the
      // skeleton gets position 95 and size 300.
      info.position = o - f_tailleEnteteBloc;
      // With the skeleton at 600 and its panels at 200, the plain difference would be -400; the
      // absolute value gives 400.
      info.taille = s == 0 ? std::abs(suivant - o) : suivant - o;
    }
    f_blocs->SetInfoBloc(info.balise, info);
  }
  f_blocs->SetInfoBloc(k_PlanHabillage, t_infoBloc{k_PlanHabillage, 0, 0});
}

std::string t_streamKE::GetVersion() {
  EnteteLue();
  return f_versionFichier.Text();
}

t_chaine8 t_streamKE::VersionFichier() {
  EnteteLue();
  return f_versionFichier;
}

t_ReelTypeEnum t_streamKE::TypeReel() {
  EnteteLue();
  return f_typeReel;
}

std::unique_ptr<TStream> t_streamKE::OuvrirSection(t_balise p_balise) {
  if (f_flux == nullptr || !EnteteLue()) return nullptr;
  const t_infoBloc info = f_blocs->GetInfoBloc(p_balise);
  // An absent tag yields the end entry, whose size of -1 ends here as well.
  if (info.taille <= 0) return nullptr;
  const int64_t debut = info.position + f_tailleEnteteBloc;
  const int64_t longueur = f_tableFixe ? info.taille : info.taille - f_tailleEnteteBloc;
  // The bounds are checked before the section is allocated, so a false size raises instead of
  // reserving that much memory.
  if (debut < 0 || longueur < 0 || longueur > f_flux->Size() - debut) throw EReadError(SReadError);
  // The window refers to the container's stream without owning it. It must not outlive that
  // stream, nor be used after a replaced section has moved the blocks.
  if (!f_sectionsCompressees) return std::make_unique<t_fenetreSection>(*f_flux, debut, longueur);

  auto section = std::make_unique<TMemoryStream>();
  f_flux->SetPosition(debut);
  section->SetSize(longueur);
  f_flux->ReadBuffer(section->Memory(), longueur);
  section->SetPosition(0);
  // Deciphering precedes inflating, the reverse of ecrire_section. The work is done on a copy, so
  // a failure leaves the container's bytes as they were.
  DechiffrerStream(ClesConteneur(), *section);
  DecompressStreamInPlace(*section);
  section->SetPosition(0);
  return section;
}

void t_streamKE::ecrire_entete(bool p_compresse) {
  TStream& flux = *f_flux;
  flux.SetPosition(0);
  flux.WriteBuffer(f_versionFichier.chars.data(), 9);
  if (VersionPosterieureA(kVersionOctetReel, f_versionFichier)) WriteByteToStream(flux, uint8_t(f_typeReel));
  if (VersionPosterieureA(kVersionCompression, f_versionFichier)) WriteBooleanToStream(flux, p_compresse);
  // With both optional bytes a new container is 20 bytes long: 11 of header and 9 of end entry.
  ecrireFinChaine(flux);
  f_sectionsCompressees = p_compresse;
  f_tailleEnteteBloc = kTailleEnteteBloc;
  f_tableFixe = false;
  f_blocs = std::make_unique<t_liste_infoBlocs>();
  f_blocsLus = true;
}

void t_streamKE::ecrire_section(t_balise p_balise, TStream* p_donnees) {
  TStream& flux = *f_flux;
  bool compresse;
  if (flux.Size() == 0) {
    compresse = f_ecrireCompresse && VersionPosterieureA(kVersionCompression, f_versionFichier);
    ecrire_entete(compresse);
  } else {
    // Blocks added to an existing file follow its header, whatever this object was asked.
    EnteteLue();
    compresse = f_sectionsCompressees;
  }
  const t_balise stockee = p_balise == k_skeleton ? k_Forme : p_balise;

  const t_infoBloc ancien = f_blocs->GetInfoBloc(stockee);
  // Only a block with a real place in the stream is removed; the zero entries of the fixed table
  // and the end entry fail this test.
  if (ancien.balise == stockee && ancien.taille > 0 && ancien.position > 0) {
    const int64_t finAncien = ancien.position + ancien.taille;
    // What follows the old block, end entry included, goes through memory and back over it. With
    // blocks at 11 (size 109) and 120 (size 50) in 179 bytes, replacing the first moves 59 bytes
    // to 11 and cuts the stream to 70.
    TMemoryStream suite;
    flux.SetPosition(finAncien);
    copierParBlocs(flux, suite, flux.Size() - finAncien);
    suite.SetPosition(0);
    flux.SetPosition(ancien.position);
    copierParBlocs(suite, flux, suite.Size());
    flux.SetSize(ancien.position + suite.Size());
    f_blocs = std::make_unique<t_liste_infoBlocs>();
    // The blocks behind the old one have moved, so their table positions no longer hold; the next
    // query reads the table again.
    f_blocsLus = false;
  }

  // The new block's header takes the place of the end entry, which is the last nine bytes: at 11
  // in a new 20-byte container.
  const int64_t h = flux.Size() - kTailleEnteteBloc;
  flux.SetPosition(h);
  WriteByteToStream(flux, stockee);
  // The size is not known until the data is written. Should writing stop before it is filled in,
  // the chain reader ends at this 0.
  WriteInt64ToStream(flux, 0);
  if (p_donnees != nullptr) {
    p_donnees->SetPosition(0);
    if (compresse) {
      // Compression and cipher work in place, so they get a copy and the caller's bytes stay
      // plain.
      TMemoryStream section;
      copierParBlocs(*p_donnees, section, p_donnees->Size());
      CompressStreamInPlace(section);
      section.SetPosition(0);
      ChiffrerStream(ClesConteneur(), section);
      section.SetPosition(0);
      copierParBlocs(section, flux, section.Size());
    } else {
      copierParBlocs(*p_donnees, flux, p_donnees->Size());
    }
  }
  // The length runs from the header's start, so a null p_donnees gives 9.
  const int64_t taille = flux.Position() - h;
  flux.SetPosition(h);
  WriteByteToStream(flux, stockee);
  WriteInt64ToStream(flux, taille);
  flux.Seek(0, soEnd);
  ecrireFinChaine(flux);
  f_blocs->SetInfoBloc(stockee, t_infoBloc{stockee, h, taille});
}

std::unique_ptr<t_conteneurSections> OuvrirConteneurKE(const t_ouvertureConteneur& p_ouverture) {
  return std::make_unique<t_streamKE>(p_ouverture);
}
