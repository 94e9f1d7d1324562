/*
 * Reads and writes the project file: a version stamp, a real-width byte in newer files, then a
 * body of blocks whose content depends on the stamp. Loading resets the project, deciphers the
 * stream in place, inflates the body if the stamp calls for it and runs the reader's blocks in
 * file order; saving runs the writer's blocks in that same order, then compresses and enciphers.
 * Reader and writer must change together, because a field read or skipped wrongly shifts what
 * follows. The remaining methods reset the project and keep sheets, sail indices and material
 * lists aligned.
 */
#include "files/UnitTrimoraViewerProject.h"

#include <algorithm>
#include <utility>

#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "foundation/Unit_Logger.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail_placement/triangulation.h"
#include "chart/UnitSailChart.h"

namespace {

// The versions that brought each block or field of the project file.
constexpr const char* kProjetOctetReel = "22092024";
// Compression covers the body only; the stamp and the width byte stay outside it, since they are
// needed before inflating.
constexpr const char* kProjetCompression = "31082011";
constexpr const char* kProjetRessources = "04042016";
constexpr const char* kProjetTexteReserve1 = "01112012";
constexpr const char* kProjetFlagReserve2 = "08122016";
constexpr const char* kProjetEntierReserve2 = "04082011";
constexpr const char* kProjetMateriaux = "07092009";
// Lies inside the materials block, so it is tested only after kProjetMateriaux has passed.
constexpr const char* kProjetMemeMateriau = "20022017";
constexpr const char* kProjetListesMateriaux = "01052011";
constexpr const char* kProjetMotDePasse = "04072006";
constexpr const char* kProjetImageFond = "25072006";
constexpr const char* kProjetImagesJpeg = "09072009";
constexpr const char* kProjetCouleurFond = "27022012";
constexpr const char* kProjetCouleurSansDegrade = "18112021";
constexpr const char* kProjetOutilsMesure = "13022018";
constexpr const char* kProjetRapport = "24112025";
constexpr const char* kProjetEditionGreement = "13052019";
constexpr const char* kProjetReglesMesure = "09072006";
constexpr const char* kProjetOmbres = "25062012";
constexpr const char* kProjetOptions = "03012010";
constexpr const char* kProjetOption29DeOption17 = "03042012";  // not after: 29 takes 17
constexpr const char* kProjetSailChart = "15102017";
constexpr const char* kProjetImageHTML = "10022019";
constexpr const char* kProjetPrisesCotes = "01082011";
constexpr const char* kProjetCotesGvDansBateau = "07112013";  // not after: copied
constexpr const char* kProjetSailSpecs = "31082011";

constexpr const char* kExpediteurProjet = "TrimoraViewerProject";
// The logo has this fixed quality; the other pictures use f_qualiteJPEG.
constexpr int32_t kQualiteJpegLogo = 100;
// Index of the option that the reader sets to 0 for files without an options block.
constexpr int32_t kOptionConfigStockee = 100;
constexpr int64_t kTailleShortStringProjet = 256;
// A short string and an Int64 count: the least a named entry takes.
constexpr int64_t kTailleMinEntreeNommee = kTailleShortStringProjet + 8;
// The BMP file header: "BM", then the file's size as a UInt32.
constexpr int64_t kTailleEnteteFichierBmp = 14;

// Stamps are day, month, year, and the date itself does not count as after: a file stamped
// "31082011" has a plain body and no sail specification block, one stamped "01092011" has both.
bool apresVersion(const char* p_date, const t_chaine8& p_version) { return VersionPosterieureA(p_date, p_version); }

// Int64 byte count b, then b bytes into a new stream at position 0 (empty for b <= 0).
std::unique_ptr<TMemoryStream> lireOctetsComptes(TStream& p_stream) {
  auto flux = std::make_unique<TMemoryStream>();
  const int64_t taille = ReadInt64FromStream(p_stream);
  if (taille > 0) {
    // Tested before the copy, so that a damaged length raises instead of asking for a huge buffer.
    CheckStreamCount(p_stream, taille, 1);
    flux->CopyFrom(p_stream, taille);
    flux->SetPosition(0);
  }
  return flux;
}

// Counterpart of lireOctetsComptes. Null and empty are both written as a count of 0 and both come
// back as an empty stream.
void ecrireOctetsComptes(TStream& p_stream, TMemoryStream* p_octets) {
  const int64_t taille = p_octets ? p_octets->Size() : 0;
  WriteInt64ToStream(p_stream, taille);
  // A count of 0 asks CopyFrom for the whole source from its start, wherever its position stands.
  if (taille > 0) p_stream.CopyFrom(*p_octets, 0);
}

// A picture of the project: JPEG bytes with their count in files after "09072009", a
// BMP file image before. A picture that does not decode clears its show flag; reading
// goes on right after its bytes.
void lireImageProjet(TStream& p_stream, const t_chaine8& p_version, t_Bitmap32& pv_image, bool& pv_afficher) {
  if (apresVersion(kProjetImagesJpeg, p_version)) {
    const int64_t taille = ReadInt64FromStream(p_stream);
    // A zero count is what ecrireImageProjet writes when encoding fails; no picture bytes follow
    // it.
    if (taille <= 0) {
      pv_afficher = false;
      return;
    }
    CheckStreamCount(p_stream, taille, 1);
    std::vector<uint8_t> octets(static_cast<size_t>(taille));
    p_stream.ReadBuffer(octets.data(), taille);
    if (!DecodePicture(octets.data(), octets.size(), pv_image)) {
      pv_image = t_Bitmap32{};
      pv_afficher = false;
    }
    return;
  }
  // Kept because a failed BMP read may leave the stream at some other position.
  const int64_t debut = p_stream.Position();
  if (ReadBmpAsBitmap32(p_stream, pv_image)) return;
  pv_image = t_Bitmap32{};
  pv_afficher = false;
  // The picture's own header says where it ends; without one nothing after it can be found.
  p_stream.SetPosition(debut);
  uint8_t entete[6] = {};
  if (p_stream.Read(entete, 6) != 6 || entete[0] != 'B' || entete[1] != 'M') throw EReadError(SReadError);
  // The size is little-endian: bytes 36 10 00 00 (hex) give 54 + 16 * 256 = 4150. Widening before
  // the shift keeps sizes of 2 GB and more positive.
  const int64_t tailleBmp = int64_t(entete[2]) | int64_t(entete[3]) << 8 | int64_t(entete[4]) << 16 |
                            int64_t(entete[5]) << 24;
  // The size counts from the start of the picture, not of the stream, so it is compared with what
  // is left from there. The lower bound makes sure that the seek below lands past the file header.
  if (tailleBmp < kTailleEnteteFichierBmp || tailleBmp > p_stream.Size() - debut) throw EReadError(SReadError);
  p_stream.SetPosition(debut + tailleBmp);
}

void ecrireImageProjet(TStream& p_stream, const t_chaine8& p_version, const t_Bitmap32& p_image, int32_t p_qualite) {
  if (apresVersion(kProjetImagesJpeg, p_version)) {
    std::vector<uint8_t> jpeg;
    // The caller has already written the show flag as true. An encoding failure therefore has to
    // leave a count of 0, which makes the reader clear the flag and go on with the next field.
    if (!EncodePictureJpeg(p_image, p_qualite, jpeg)) jpeg.clear();
    WriteInt64ToStream(p_stream, int64_t(jpeg.size()));
    if (!jpeg.empty()) p_stream.WriteBuffer(jpeg.data(), int64_t(jpeg.size()));
    return;
  }
  WriteBitmap32AsBmp(p_image, p_stream);
}

std::unique_ptr<TStringList> lireStringListProjet(TStream& p_stream) {
  auto liste = std::make_unique<TStringList>();
  LireStringListDeStream(*liste, p_stream);
  return liste;
}

// Int32 count, then that many Int32 values.
void lireEntiersProjet(TStream& p_stream, t_liste_entiers& pv_liste) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // Four bytes per value, so a count of 10 needs 40 bytes left. Values are appended, so the caller
  // empties the list first.
  CheckStreamCount(p_stream, nb, 4);
  for (int32_t i = 0; i < nb; ++i) pv_liste.ajouter(ReadIntegerFromStream(p_stream));
}

void ecrireEntiersProjet(TStream& p_stream, const t_liste_entiers& p_liste) {
  WriteIntegerToStream(p_stream, p_liste.Count());
  for (int32_t i = 0; i < p_liste.Count(); ++i) WriteIntegerToStream(p_stream, p_liste.get_valeur(i));
}

}  // namespace

// ---- Reading, block by block

struct t_TrimoraViewerProject::t_lecteurProjet {
  // The blocks write straight into the project; after an exception it holds what was read so far,
  // until the next Reinitialiser.
  t_TrimoraViewerProject& p;
  // The inflated body or the caller's own stream, depending on the stamp.
  TStream& s;
  const t_chaine8& version;
  // Width of the reals in the body; stays rtSingle for files without the width byte.
  t_ReelTypeEnum reel;

  bool apres(const char* p_date) const { return apresVersion(p_date, version); }

  // A count, then that many entries: a name and what follows it.
  template <class T>
  void entreesNommees(TStringList& pv_noms, std::vector<std::unique_ptr<T>>& pv_valeurs,
                      std::unique_ptr<T> (*p_lire)(TStream&)) {
    const int32_t nb = ReadIntegerFromStream(s);
    // Each entry takes at least 256 + 8 = 264 bytes, so a count the stream cannot hold is refused
    // before the loop.
    CheckStreamCount(s, nb, kTailleMinEntreeNommee);
    for (int32_t i = 0; i < nb; ++i) {
      const std::string nom = ReadShortStringAsStringFromStream(s);
      // The value is read before either list grows, so an exception here leaves names and values
      // with the same length.
      auto valeur = p_lire(s);
      pv_noms.Add(nom);
      pv_valeurs.push_back(std::move(valeur));
    }
  }

  void ressources() { entreesNommees(p.f_nomsRessources, p.f_fluxRessources, lireOctetsComptes); }

  // Fields that the stamp does not have keep the defaults set by Reinitialiser, for example -1 for
  // f_entierReserve2.
  void entete() {
    if (apres(kProjetTexteReserve1)) p.f_texteReserve1 = ReadShortStringAsStringFromStream(s);
    p.f_flagReserve1 = ReadByteFromStream(s);
    p.f_auteur = ReadShortStringAsStringFromStream(s);
    p.f_texteReserve2 = ReadShortStringAsStringFromStream(s);
    p.f_commentaire = ReadShortStringAsStringFromStream(s);
    // Not idle despite its name: the writer's sailSpecs passes it on when it saves the library.
    p.f_entierReserve1 = ReadIntegerFromStream(s);
    if (apres(kProjetFlagReserve2)) p.f_flagReserve2 = ReadByteFromStream(s);
    if (apres(kProjetEntierReserve2)) p.f_entierReserve2 = ReadIntegerFromStream(s);
  }

  // A file stamped "01012010" has the selection flag and the e-mail but neither the same-material
  // flag, which stays true, nor the lists. The e-mail closes the block, so it must be read after
  // the optional parts.
  void materiaux() {
    if (!apres(kProjetMateriaux)) return;
    p.f_selectionMateriauxActive = ReadBooleanFromStream(s);
    if (apres(kProjetMemeMateriau)) p.f_memeMateriauPanneauxPatchs = ReadBooleanFromStream(s);
    if (apres(kProjetListesMateriaux)) {
      const int32_t nb = ReadIntegerFromStream(s);
      CheckStreamCount(s, nb, 8);
      // List i belongs to sail i of the first boat; RetirerVoileEtPriseCotes and
      // DupliquerVoileEtPriseCotes rely on that order.
      for (int32_t i = 0; i < nb; ++i) p.f_listesMateriaux.push_back(lireStringListProjet(s));
    }
    p.f_emailConcepteur = ReadShortStringAsStringFromStream(s);
  }

  void motDePasseEtImages() {
    if (apres(kProjetMotDePasse)) {
      p.f_protegeParMotDePasse = ReadBooleanFromStream(s);
      p.f_motDePasse = ReadShortStringAsStringFromStream(s);
      p.f_afficherLogo = ReadBooleanFromStream(s);
      // The flag is tested, then passed by reference: it comes back false if the picture cannot be
      // decoded, and a later save then writes no logo.
      if (p.f_afficherLogo) lireImageProjet(s, version, p.f_logo, p.f_afficherLogo);
    }
    if (apres(kProjetImageFond)) {
      p.f_afficherImageFond = ReadBooleanFromStream(s);
      if (p.f_afficherImageFond) lireImageProjet(s, version, p.f_imageFond, p.f_afficherImageFond);
    }
  }

  void affichage() {
    // The colour and its flag came with the same stamp and are read as a pair; each field below
    // has a date of its own and must be tested separately.
    if (apres(kProjetCouleurFond)) {
      p.f_couleurFond = ReadIntegerFromStream(s);
      p.f_fondSansDegrade = ReadBooleanFromStream(s);
    }
    if (apres(kProjetCouleurSansDegrade)) p.f_couleurFondSansDegrade = ReadIntegerFromStream(s);
    if (apres(kProjetOutilsMesure)) p.f_afficherOutilsMesure = ReadBooleanFromStream(s);
    if (apres(kProjetRapport)) p.f_afficherRapport = ReadBooleanFromStream(s);
    if (apres(kProjetEditionGreement)) p.f_autoriserEditionGreement = ReadBooleanFromStream(s);
  }

  void reglesMesure() {
    if (!apres(kProjetReglesMesure)) return;
    p.f_afficherReglesMesure = ReadBooleanFromStream(s);
    // Same layout as the resources, with a string list in place of the counted bytes after each
    // name.
    entreesNommees(p.f_nomsReglesMesure, p.f_textesReglesMesure, lireStringListProjet);
  }

  void ombres() {
    if (!apres(kProjetOmbres)) return;
    p.f_ombresActives = ReadBooleanFromStream(s);
    p.f_ObsLatitude = ReadShortStringAsStringFromStream(s);
    p.f_ObsLongitude = ReadShortStringAsStringFromStream(s);
    p.f_ObsDateTime = ReadShortStringAsStringFromStream(s);
    p.f_ObsUTCOffset = ReadShortStringAsStringFromStream(s);
  }

  void optionsEtPointDeVue() {
    if (!apres(kProjetOptions)) {
      // These are the values Reinitialiser also gives, so a change of default has to be made in
      // both places.
      p.f_options[kOptionConfigStockee] = 0;
      p.f_appliquerConfigVisu = true;
      p.f_pointDeVueEnregistre = false;
      p.f_appliquerPointDeVue = true;
      return;
    }
    // One raw byte per option with no count in front: a change of kNbOptionsProjet would shift the
    // fields after it in existing files.
    s.ReadBuffer(p.f_options.data(), kNbOptionsProjet);
    // Older files kept that switch in option 17.
    if (!apres(kProjetOption29DeOption17)) p.f_options[29] = p.f_options[17];
    p.f_appliquerConfigVisu = ReadBooleanFromStream(s);
    t_viewPoint& vue = p.f_pointDeVue;
    vue.modeProjection = t_modeProjection(ReadByteFromStream(s));
    // In this block only the three vectors and the two reals below depend on the real width; a
    // wrong width would misplace the two flags at its end.
    ReadVect3FromStream(s, reel, vue.posOeil);
    ReadVect3FromStream(s, reel, vue.posVisee);
    ReadVect3FromStream(s, reel, vue.posHaut);
    vue.largeurChampOrtho = ReadReelFromStream(s, reel);
    vue.anglePerspectiveY = ReadReelFromStream(s, reel);
    p.f_pointDeVueEnregistre = ReadBooleanFromStream(s);
    p.f_appliquerPointDeVue = ReadBooleanFromStream(s);
  }

  void sailChart() {
    if (!apres(kProjetSailChart)) return;
    // The presence byte is false for a project without a chart, and f_sailChart then stays null.
    if (!ReadBooleanFromStream(s)) return;
    p.f_sailChart = std::make_unique<t_SailChart>();
    // The chart carries its own stamp and width; the project's stay as they are.
    t_chaine8 versionChart = version;
    t_ReelTypeEnum reelChart = reel;
    p.f_sailChart->LoadChartFromStream(s, versionChart, reelChart);
  }

  void imageEtHTML() {
    if (!apres(kProjetImageHTML)) return;
    p.f_afficherImage = ReadBooleanFromStream(s);
    if (p.f_afficherImage) lireImageProjet(s, version, p.f_image, p.f_afficherImage);
    p.f_afficherHTML = ReadBooleanFromStream(s);
    if (p.f_afficherHTML) LireStringListDeStream(p.f_texteHTML, s);
  }

  void prisesCotes() {
    // Emptied before the stamp is tested, so files too old to hold this block end with empty lists
    // too.
    p.f_listePriseCotes->vider();
    p.f_indicesLibres->vider();
    p.f_indicesVoiles->vider();
    p.f_sailSpecs->Clear();
    p.f_sailSpecsIllisibles.clear();
    if (!apres(kProjetPrisesCotes)) return;
    const int32_t nb = ReadIntegerFromStream(s);
    CheckStreamCount(s, nb, kTailleMinEntreeNommee);
    for (int32_t i = 0; i < nb; ++i) {
      const std::string nomClasse = ReadShortStringAsStringFromStream(s);
      // The class name comes first because it decides which object is created, and that object
      // then reads its own layout.
      t_PriseCotesOD* prise = p.f_listePriseCotes->get_PriseCotesOD(
          p.f_listePriseCotes->Ajouter(CreerPriseCotesDeClasse(nomClasse)));
      prise->LoadFromStream(s);
    }
    lireEntiersProjet(s, *p.f_indicesLibres);
    // Entry i is the sail index of sheet i, or -1 when it has none.
    lireEntiersProjet(s, *p.f_indicesVoiles);
  }

  // Takes no bytes from the file. It needs the sheets to be loaded, because it links the boat
  // sheet with the Gv and Genois sheets.
  void apresPrisesCotes() {
    t_PriseCotesOD* prisesBateau = p.GetPriseCotesBateau();
    // Up to and including this stamp the figures are taken from the Gv sheet. Nothing is copied
    // unless both sheets exist and GetCotesGvDuBateau succeeds.
    if (!apres(kProjetCotesGvDansBateau)) {
      t_PriseCotesOD* gv = p.GetPriseCotesGv();
      t_cotesGvDuBateau cotes;
      if (prisesBateau && gv && gv->GetCotesGvDuBateau(cotes)) prisesBateau->SetCotesGvDuBateau(cotes);
    }
    // Without a boat sheet this call returns at once.
    p.SetPriseCotesRefs(prisesBateau, nullptr);
  }

  void sailSpecs() {
    if (apres(kProjetSailSpecs)) {
      const int64_t taille = ReadInt64FromStream(s);
      if (taille > 0) {
        CheckStreamCount(s, taille, 1);
        // The library is parsed from its own copy, so whatever it consumes, s already stands at
        // the end of the block.
        TMemoryStream octets;
        octets.CopyFrom(s, taille);
        octets.SetPosition(0);
        // Only EReadError is caught. The bytes kept below are written back by the writer's
        // sailSpecs as long as the library stays empty.
        try {
          p.f_sailSpecs->LoadFromStream(octets);
        } catch (const EReadError&) {
          // The block's length is known: the rest of the file stays readable.
          p.f_sailSpecsIllisibles = octets.Bytes();
          LogToAttachedAppenders(WARN_LEVEL, kExpediteurProjet,
                                 "The sail specification library of the project could not be read (" +
                                     std::to_string(taille) + " bytes); it is kept as stored.");
        }
      }
    }
    // Runs whatever the stamp: each sheet receives this project's library, even an empty one, so
    // the library has to be loaded before.
    for (int32_t i = 0; i < p.f_listePriseCotes->Count(); ++i)
      p.f_listePriseCotes->get_PriseCotesOD(i)->InitWithListeSailSpec(p.f_sailSpecs.get(), /*p_newPC=*/false);
  }
};

// Returns 0 after a load, and also for a stamp not after p_versionMin, when only the stamp and
// width are filled in; returns -1 for a stamp newer than kVersionProjetProgramme. The stream is
// deciphered in place and holds plain bytes afterwards, so it must not be passed here a second
// time.
int32_t t_TrimoraViewerProject::LoadFromStream(TMemoryStream& p_stream, const t_chaine8& p_versionMin,
                                               bool p_AjouterDansNouveauRepere, bool p_AjouterAuBateauExistant,
                                               const std::string& p_SourceFilename, t_chaine8& pv_version,
                                               t_ReelTypeEnum& pv_reelType) {
  // The boats are kept, because p_AjouterAuBateauExistant may ask for the sails to join a boat
  // already present.
  Reinitialiser(false, false);
  p_stream.SetPosition(0);
  DechiffrerStream(ClesProjet(), p_stream);
  p_stream.SetPosition(0);

  p_stream.ReadBuffer(pv_version.chars.data(), int64_t(pv_version.chars.size()));
  pv_reelType = rtSingle;
  if (apresVersion(kProjetOctetReel, pv_version)) {
    const uint8_t octet = ReadByteFromStream(p_stream);
    // rtExtended is the highest width accepted. An unknown one would make the reals unreadable, so
    // reading stops here.
    if (octet > rtExtended) throw EReadError(SReadError);
    pv_reelType = t_ReelTypeEnum(octet);
  }
  if (!VersionPosterieureA(p_versionMin.Text(), pv_version)) return 0;
  // Tested before inflating: a newer program may have changed the body's form.
  if (apresVersion(kVersionProjetProgramme, pv_version)) return -1;

  TMemoryStream corps;
  TStream* flux = &p_stream;
  if (apresVersion(kProjetCompression, pv_version)) {
    // Only what follows the stamp and width byte is compressed, so the copy starts at the current
    // position.
    corps.CopyFrom(p_stream, p_stream.Remaining());
    DecompressStreamInPlace(corps);
    corps.SetPosition(0);
    flux = &corps;
  }

  // The reader keeps references to the stream and to pv_version, so neither may be replaced while
  // the blocks are read.
  t_lecteurProjet lecteur{*this, *flux, pv_version, pv_reelType};
  if (lecteur.apres(kProjetRessources)) lecteur.ressources();
  lecteur.entete();
  lecteur.materiaux();
  lecteur.motDePasseEtImages();
  lecteur.affichage();
  lecteur.reglesMesure();
  lecteur.ombres();
  lecteur.optionsEtPointDeVue();
  // Read before the boats because LoadListBoatFromStream is given this list.
  LireStringListDeStream(f_longueursLattesCalibrees, *flux);
  f_bateaux->LoadListBoatFromStream(*flux, pv_version, pv_reelType, &f_longueursLattesCalibrees, p_SourceFilename,
                                    p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
  lecteur.sailChart();
  lecteur.imageEtHTML();
  // The order of the last three steps matters: the sheets are created, then linked to each other,
  // then given the library that sailSpecs loads.
  lecteur.prisesCotes();
  lecteur.apresPrisesCotes();
  lecteur.sailSpecs();
  return 0;
}

// ---- Writing, in the readers' order

struct t_TrimoraViewerProject::t_ecrivainProjet {
  // Mirror of the reader, on a project it cannot modify. Tests use the target stamp, so saving
  // under an older one leaves out the fields guarded by a later date.
  const t_TrimoraViewerProject& p;
  TStream& s;
  const t_chaine8& version;
  t_ReelTypeEnum reel;

  bool apres(const char* p_date) const { return apresVersion(p_date, version); }

  // The count of the names that have an entry, then each name and what follows it.
  template <class T, class F>
  void entreesNommees(const TStringList& p_noms, const std::vector<std::unique_ptr<T>>& p_valeurs, F p_ecrire) {
    // The shorter length is taken, so a name without a value is left out and the count agrees with
    // the loop.
    const int32_t nb = std::min(p_noms.Count(), int32_t(p_valeurs.size()));
    WriteIntegerToStream(s, nb);
    for (int32_t i = 0; i < nb; ++i) {
      WriteStringAsShortStringToStream(s, p_noms[i]);
      p_ecrire(p_valeurs[size_t(i)].get());
    }
  }

  void ressources() {
    entreesNommees(p.f_nomsRessources, p.f_fluxRessources, [this](TMemoryStream* f) { ecrireOctetsComptes(s, f); });
  }

  void entete() {
    if (apres(kProjetTexteReserve1)) WriteStringAsShortStringToStream(s, p.f_texteReserve1);
    WriteByteToStream(s, p.f_flagReserve1);
    WriteStringAsShortStringToStream(s, p.f_auteur);
    WriteStringAsShortStringToStream(s, p.f_texteReserve2);
    WriteStringAsShortStringToStream(s, p.f_commentaire);
    WriteIntegerToStream(s, p.f_entierReserve1);
    if (apres(kProjetFlagReserve2)) WriteByteToStream(s, p.f_flagReserve2);
    if (apres(kProjetEntierReserve2)) WriteIntegerToStream(s, p.f_entierReserve2);
  }

  void materiaux() {
    if (!apres(kProjetMateriaux)) return;
    WriteBooleanToStream(s, p.f_selectionMateriauxActive);
    if (apres(kProjetMemeMateriau)) WriteBooleanToStream(s, p.f_memeMateriauPanneauxPatchs);
    if (apres(kProjetListesMateriaux)) {
      WriteIntegerToStream(s, int32_t(p.f_listesMateriaux.size()));
      // A null list is written as an empty one rather than skipped, which keeps list i on sail i.
      for (const auto& liste : p.f_listesMateriaux) EcrireObjetDansStream(liste ? *liste : TStringList(), s);
    }
    WriteStringAsShortStringToStream(s, p.f_emailConcepteur);
  }

  // Written whatever the stamp.
  void motDePasseEtImages() {
    WriteBooleanToStream(s, p.f_protegeParMotDePasse);
    WriteStringAsShortStringToStream(s, p.f_motDePasse);
    WriteBooleanToStream(s, p.f_afficherLogo);
    if (p.f_afficherLogo) ecrireImageProjet(s, version, p.f_logo, kQualiteJpegLogo);
    WriteBooleanToStream(s, p.f_afficherImageFond);
    if (p.f_afficherImageFond) ecrireImageProjet(s, version, p.f_imageFond, p.f_qualiteJPEG);
  }

  void affichage() {
    if (apres(kProjetCouleurFond)) {
      WriteIntegerToStream(s, p.f_couleurFond);
      WriteBooleanToStream(s, p.f_fondSansDegrade);
    }
    if (apres(kProjetCouleurSansDegrade)) WriteIntegerToStream(s, p.f_couleurFondSansDegrade);
    if (apres(kProjetOutilsMesure)) WriteBooleanToStream(s, p.f_afficherOutilsMesure);
    if (apres(kProjetRapport)) WriteBooleanToStream(s, p.f_afficherRapport);
    if (apres(kProjetEditionGreement)) WriteBooleanToStream(s, p.f_autoriserEditionGreement);
  }

  // Written whatever the stamp.
  void reglesMesure() {
    WriteBooleanToStream(s, p.f_afficherReglesMesure);
    entreesNommees(p.f_nomsReglesMesure, p.f_textesReglesMesure,
                   [this](const TStringList* t) { EcrireObjetDansStream(t ? *t : TStringList(), s); });
  }

  void ombres() {
    if (!apres(kProjetOmbres)) return;
    WriteBooleanToStream(s, p.f_ombresActives);
    WriteStringAsShortStringToStream(s, p.f_ObsLatitude);
    WriteStringAsShortStringToStream(s, p.f_ObsLongitude);
    WriteStringAsShortStringToStream(s, p.f_ObsDateTime);
    WriteStringAsShortStringToStream(s, p.f_ObsUTCOffset);
  }

  void optionsEtPointDeVue() {
    // Under a stamp without this block the options and the view point are lost, and a reader falls
    // back to its defaults.
    if (!apres(kProjetOptions)) return;
    s.WriteBuffer(p.f_options.data(), kNbOptionsProjet);
    WriteBooleanToStream(s, p.f_appliquerConfigVisu);
    const t_viewPoint& vue = p.f_pointDeVue;
    WriteByteToStream(s, uint8_t(vue.modeProjection));
    WriteVect3ToStream(s, reel, vue.posOeil);
    WriteVect3ToStream(s, reel, vue.posVisee);
    WriteVect3ToStream(s, reel, vue.posHaut);
    WriteReelToStream(s, reel, vue.largeurChampOrtho);
    WriteReelToStream(s, reel, vue.anglePerspectiveY);
    WriteBooleanToStream(s, p.f_pointDeVueEnregistre);
    WriteBooleanToStream(s, p.f_appliquerPointDeVue);
  }

  void sailChart() {
    if (!apres(kProjetSailChart)) return;
    // The presence byte is written even without a chart, because the reader expects it under this
    // stamp.
    WriteBooleanToStream(s, p.f_sailChart != nullptr);
    if (p.f_sailChart) p.f_sailChart->EcrireChartSurStream(s, version, reel);
  }

  void imageEtHTML() {
    if (!apres(kProjetImageHTML)) return;
    WriteBooleanToStream(s, p.f_afficherImage);
    if (p.f_afficherImage) ecrireImageProjet(s, version, p.f_image, p.f_qualiteJPEG);
    WriteBooleanToStream(s, p.f_afficherHTML);
    if (p.f_afficherHTML) EcrireObjetDansStream(p.f_texteHTML, s);
  }

  void prisesCotes() {
    if (!apres(kProjetPrisesCotes)) return;
    const t_ListePriseCotesOD& prises = *p.f_listePriseCotes;
    WriteIntegerToStream(s, prises.Count());
    for (int32_t i = 0; i < prises.Count(); ++i) {
      const t_PriseCotesOD* prise = prises.get_PriseCotesOD(i);
      // The reader needs the class name to create the sheet before the sheet can read its own
      // data.
      WriteStringAsShortStringToStream(s, prise->ClassName());
      prise->SaveToStream(s);
    }
    ecrireEntiersProjet(s, *p.f_indicesLibres);
    ecrireEntiersProjet(s, *p.f_indicesVoiles);
  }

  void sailSpecs() {
    if (!apres(kProjetSailSpecs)) return;
    TMemoryStream octets;
    // Bytes that could not be read at load time are written back unchanged while the library is
    // empty. Once it holds a specification, the library is saved in their place.
    if (!p.f_sailSpecsIllisibles.empty() && p.f_sailSpecs->Count() == 0) {
      octets.WriteBuffer(p.f_sailSpecsIllisibles.data(), int64_t(p.f_sailSpecsIllisibles.size()));
    } else {
      // The library is saved under a stamp of its own, not the project's, but with the project's
      // real width.
      p.f_sailSpecs->SaveToStream(octets, kVersionSailSpecProjet, p.f_entierReserve1, "", /*p_keepStored=*/true,
                                  reel);
    }
    // Built in memory first because the length must precede the bytes; that length lets a reader
    // step over a library it cannot parse.
    ecrireOctetsComptes(s, &octets);
  }
};

// Expects an empty stream: the stamp goes to the current position, while enciphering and
// LoadFromStream start from position 0. On return the stream holds the finished enciphered file.
void t_TrimoraViewerProject::SaveToStream(TMemoryStream& p_stream, const t_chaine8& p_version,
                                          bool p_includeHiddenMeshes, const t_chaine8& p_versionTrd,
                                          const std::string& p_destPath, t_ReelTypeEnum p_reelType) {
  // Written outside the compressed body, as a reader must know the stamp to tell whether there is
  // anything to inflate.
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  // Without the real-width byte a reader takes singles: write them.
  t_ReelTypeEnum reel = rtSingle;
  if (apresVersion(kProjetOctetReel, p_version)) {
    reel = p_reelType;
    WriteByteToStream(p_stream, uint8_t(reel));
  }
  const bool compresse = apresVersion(kProjetCompression, p_version);
  TMemoryStream corps;
  // With compression the blocks go to a side buffer, otherwise straight behind the stamp.
  TStream& flux = compresse ? static_cast<TStream&>(corps) : p_stream;

  t_ecrivainProjet ecrivain{*this, flux, p_version, reel};
  if (ecrivain.apres(kProjetRessources)) ecrivain.ressources();
  ecrivain.entete();
  ecrivain.materiaux();
  ecrivain.motDePasseEtImages();
  ecrivain.affichage();
  ecrivain.reglesMesure();
  ecrivain.ombres();
  ecrivain.optionsEtPointDeVue();
  // Goes before the boats, as the reader must have this list when it loads them.
  EcrireObjetDansStream(f_longueursLattesCalibrees, flux);
  f_bateaux->WriteListBoatToStream(flux, p_version, reel, p_destPath, p_versionTrd, p_includeHiddenMeshes);
  ecrivain.sailChart();
  ecrivain.imageEtHTML();
  ecrivain.prisesCotes();
  ecrivain.sailSpecs();

  if (compresse) {
    // Compression has to come before enciphering, because enciphered bytes hardly shrink.
    CompressStreamInPlace(corps);
    p_stream.CopyFrom(corps, 0);
  }
  p_stream.SetPosition(0);
  ChiffrerStream(ClesProjet(), p_stream);
}

// ---- Life

t_TrimoraViewerProject::t_TrimoraViewerProject()
    : f_bateaux(std::make_unique<t_liste_bateaux>()),
      f_listePriseCotes(std::make_unique<t_ListePriseCotesOD>()),
      f_indicesLibres(std::make_unique<t_liste_entiers>()),
      f_indicesVoiles(std::make_unique<t_liste_entiers>()),
      f_sailSpecs(std::make_unique<t_ListeSailSpec>()) {
  // Reinitialiser uses the owned lists without testing them, so they are all created in the
  // initialiser list above.
  Reinitialiser(true, false);
}

t_TrimoraViewerProject::~t_TrimoraViewerProject() = default;

// Sets the defaults that remain for fields an older file lacks. p_libererBateaux removes the
// boats; p_viderBateaux keeps the boat objects but empties their sails and resets them. With both
// false, as in LoadFromStream, the boats are not touched.
void t_TrimoraViewerProject::Reinitialiser(bool p_libererBateaux, bool p_viderBateaux) {
  f_texteReserve1.clear();
  f_flagReserve1 = 1;
  f_auteur.clear();
  f_texteReserve2.clear();
  f_commentaire.clear();
  f_entierReserve1 = 0;
  f_flagReserve2 = 0;
  f_entierReserve2 = -1;
  f_protegeParMotDePasse = false;
  f_motDePasse.clear();
  f_afficherLogo = false;
  f_logo = t_Bitmap32{};
  f_afficherImageFond = false;
  f_imageFond = t_Bitmap32{};
  f_couleurFond = 12290133;
  f_fondSansDegrade = false;
  f_couleurFondSansDegrade = 0;
  f_afficherReglesMesure = false;
  f_afficherOutilsMesure = true;
  f_afficherRapport = false;
  f_autoriserEditionGreement = false;
  f_ombresActives = false;
  f_ObsLatitude.clear();
  f_ObsLongitude.clear();
  f_ObsDateTime.clear();
  f_ObsUTCOffset.clear();
  f_longueursLattesCalibrees.Clear();
  ViderReglesMesure();
  // Not stored in the file, so each load brings it back to 80.
  f_qualiteJPEG = 80;
  f_selectionMateriauxActive = false;
  f_memeMateriauPanneauxPatchs = true;
  ViderListesMateriaux();
  f_emailConcepteur.clear();
  f_options.fill(0);
  f_appliquerConfigVisu = true;
  f_pointDeVue = t_viewPoint{};
  f_pointDeVueEnregistre = false;
  f_appliquerPointDeVue = true;
  // The sheets were handed the library by pointer in sailSpecs, so they are released before it is
  // emptied.
  f_listePriseCotes->vider();
  f_indicesLibres->vider();
  f_indicesVoiles->vider();
  f_sailSpecs->Clear();
  f_sailSpecsIllisibles.clear();
  f_sailChart.reset();
  f_afficherImage = false;
  f_image = t_Bitmap32{};
  f_afficherHTML = false;
  f_texteHTML.Clear();
  ViderRessources();

  if (p_libererBateaux) f_bateaux->vider();
  if (p_viderBateaux) {
    for (int32_t i = 0; i < f_bateaux->Count(); ++i) {
      if (t_bateau* bateau = f_bateaux->get_bateau(i)) {
        bateau->ViderVoiles();
        bateau->ResetBateau();
      }
    }
  }
}

void t_TrimoraViewerProject::ViderListesMateriaux() { f_listesMateriaux.clear(); }

// Names and streams are matched by index and must be emptied together; the same holds for the
// measurement rules below.
void t_TrimoraViewerProject::ViderRessources() {
  f_fluxRessources.clear();
  f_nomsRessources.Clear();
}

void t_TrimoraViewerProject::ViderReglesMesure() {
  f_textesReglesMesure.clear();
  f_nomsReglesMesure.Clear();
}

uint8_t t_TrimoraViewerProject::GetOption(int32_t p_indice) const {
  // An index out of range reads as 0, the same as an option that is not set.
  if (p_indice < 0 || p_indice >= kNbOptionsProjet) return 0;
  return f_options[size_t(p_indice)];
}

void t_TrimoraViewerProject::SetOption(int32_t p_indice, uint8_t p_valeur) {
  if (p_indice < 0 || p_indice >= kNbOptionsProjet) return;
  f_options[size_t(p_indice)] = p_valeur;
}

// ---- Measurement sheets

t_PriseCotesOD* t_TrimoraViewerProject::premierePriseDeClasse(const char* p_nomClasse) const {
  for (int32_t i = 0; i < f_listePriseCotes->Count(); ++i) {
    t_PriseCotesOD* prise = f_listePriseCotes->get_PriseCotesOD(i);
    // With two sheets of one class, the first in list order is the one found.
    if (prise && prise->EstDeClasse(p_nomClasse)) return prise;
  }
  return nullptr;
}

// These four return pointers the list still owns, or null when there is no such sheet; do not keep
// them across a removal or a reset.
t_PriseCotesOD* t_TrimoraViewerProject::GetPriseCotesBateau() const { return premierePriseDeClasse(kClasseBoatGenOD); }
t_PriseCotesOD* t_TrimoraViewerProject::GetPriseCotesGenois() const { return premierePriseDeClasse(kClasseGeKwoOD); }
t_PriseCotesOD* t_TrimoraViewerProject::GetPriseCotesGv() const { return premierePriseDeClasse(kClasseGvKwoOD); }
t_PriseCotesOD* t_TrimoraViewerProject::GetPriseCotesGaff() const { return premierePriseDeClasse(kClasseGaffGenOD); }

// Gives the boat sheet its Gv and Genois references. A sheet of the list comes first; p_extra
// serves only when the list has none of that class, and null is passed on when neither fits.
void t_TrimoraViewerProject::SetPriseCotesRefs(t_PriseCotesOD* p_prisesBateau, t_PriseCotesOD* p_extra) {
  if (!p_prisesBateau) return;
  auto refDeClasse = [&](t_PriseCotesOD* p_premiere, const char* p_nomClasse) -> t_PriseCotesOD* {
    if (p_premiere) return p_premiere;
    if (p_extra && p_extra->EstDeClasse(p_nomClasse)) return p_extra;
    return nullptr;
  };
  p_prisesBateau->SetPriseCoteRefs(refDeClasse(GetPriseCotesGv(), kClasseGvKwoOD),
                                   refDeClasse(GetPriseCotesGenois(), kClasseGeKwoOD));
}

int32_t t_TrimoraViewerProject::AjouterPriseCotes(std::unique_ptr<t_PriseCotesOD> p_prise, int32_t p_indiceVoile) {
  // Both lists grow by one, so they must have equal lengths on entry for the new sheet and its
  // sail index to share a position.
  f_indicesVoiles->ajouter(p_indiceVoile);
  return f_listePriseCotes->Ajouter(std::move(p_prise));
}

int32_t t_TrimoraViewerProject::GetIndicePriseCotesDeVoile(int32_t p_indiceVoile) const {
  // The lengths may differ in a loaded file, so only positions present in both lists are searched.
  const int32_t nb = std::min(f_listePriseCotes->Count(), f_indicesVoiles->Count());
  // Searched from the end, so the latest sheet wins: with sail indices 0, 1, 0, sail 0 gives sheet
  // 2.
  for (int32_t i = nb - 1; i >= 0; --i)
    if (f_indicesVoiles->get_valeur(i) == p_indiceVoile) return i;
  return -1;
}

int32_t t_TrimoraViewerProject::GetIndiceVoileDePriseCotes(int32_t p_indicePrise) const {
  // -1 means that no sail is known, and RetirerVoileEtPriseCotes then leaves the sails alone.
  if (p_indicePrise < 0 || p_indicePrise >= f_indicesVoiles->Count()) return -1;
  return f_indicesVoiles->get_valeur(p_indicePrise);
}

void t_TrimoraViewerProject::SetIndiceVoileDePriseCotes(int32_t p_indicePrise, int32_t p_indiceVoile) {
  if (p_indicePrise < 0 || p_indicePrise >= f_indicesVoiles->Count()) return;
  f_indicesVoiles->SET_valeur(p_indicePrise, p_indiceVoile);
}

// Either index may be negative, and its half of the work is then skipped. Sails are looked up in
// the first boat only.
void t_TrimoraViewerProject::RetirerVoileEtPriseCotes(int32_t p_indiceVoile, int32_t p_indicePrise) {
  // Noted before the removal, since deleting the last sheet would bring the count to 0.
  const bool avaitPrises = f_listePriseCotes->Count() > 0;
  if (p_indicePrise >= 0) {
    f_listePriseCotes->Supprimer(p_indicePrise);
    // The entry goes with its sheet, or later sheets would point at the wrong sails.
    if (p_indicePrise < f_indicesVoiles->Count()) f_indicesVoiles->supprimer_element(p_indicePrise);
  }
  if (p_indiceVoile >= 0) {
    t_bateau* bateau = f_bateaux->Count() > 0 ? f_bateaux->get_bateau(0) : nullptr;
    if (bateau && p_indiceVoile < bateau->liste_voiles().Count()) {
      // Read before the sail is deleted, because the link to its triangulation is looked up
      // through the sail's index.
      const int32_t indiceTri = bateau->liste_voiles().get_indiceTriBateau(p_indiceVoile);
      bateau->liste_voiles().supprimer_element(p_indiceVoile);
      if (avaitPrises && indiceTri >= 0 && indiceTri < bateau->liste_triangu().Count()) {
        if (t_triangulation* geometrie = bateau->liste_triangu().get_element(indiceTri)) {
          // The triangulation leaves the rig first, and the parent this call returns is then
          // removed in turn.
          if (t_element3D* parent = bateau->RemoveElementFromRigAndReturnParent(geometrie))
            bateau->RemoveElementFromRigAndReturnParent(parent);
        }
      }
    }
    // Sails above the removed one move down by one, and the indices follow: removing sail 1 and
    // its sheet from 0, 1, 2 leaves 0, 2, which becomes 0, 1.
    for (int32_t i = 0; i < f_indicesVoiles->Count(); ++i) {
      const int32_t v = f_indicesVoiles->get_valeur(i);
      if (v > p_indiceVoile) f_indicesVoiles->SET_valeur(i, v - 1);
    }
    // Erasing shifts the later lists down in step with the sails.
    if (p_indiceVoile < int32_t(f_listesMateriaux.size())) f_listesMateriaux.erase(f_listesMateriaux.begin() + p_indiceVoile);
  }
  // The deleted sheet may have been one the boat sheet referred to, so its references are set
  // again.
  SetPriseCotesRefs(GetPriseCotesBateau(), nullptr);
}

void t_TrimoraViewerProject::RetirerParPriseCotes(int32_t p_indicePrise) {
  // The sail index is looked up before the call, while the sheet's entry still exists.
  RetirerVoileEtPriseCotes(GetIndiceVoileDePriseCotes(p_indicePrise), p_indicePrise);
}

void t_TrimoraViewerProject::RetirerParVoile(int32_t p_indiceVoile) {
  // If the sail has no sheet the lookup gives -1 and only the sail is removed.
  RetirerVoileEtPriseCotes(p_indiceVoile, GetIndicePriseCotesDeVoile(p_indiceVoile));
}

void t_TrimoraViewerProject::DupliquerVoileEtPriseCotes(int32_t p_indiceVoile, int32_t p_indicePrise,
                                                        int32_t& pv_nouvellePrise, int32_t& pv_nouvelleVoile) {
  // Both results stay -1 when the sheet, the boat or the sail is missing, so a caller can test
  // them for success.
  pv_nouvellePrise = -1;
  pv_nouvelleVoile = -1;
  const t_PriseCotesOD* prise = f_listePriseCotes->get_PriseCotesOD(p_indicePrise);
  if (!prise || p_indiceVoile < 0) return;
  t_bateau* bateau = f_bateaux->Count() > 0 ? f_bateaux->get_bateau(0) : nullptr;
  if (!bateau || p_indiceVoile >= bateau->liste_voiles().Count()) return;

  // The sail is added first because the copied sheet and its entry in f_indicesVoiles both need
  // the new sail's index.
  pv_nouvelleVoile = bateau->AjouterVoile(t_elt_listeVoiles::copie(*bateau->liste_voiles().get_element(p_indiceVoile)));
  auto copie = prise->GetCopie();
  copie->f_idVoile = pv_nouvelleVoile;
  copie->f_identificateur += "_copy";
  pv_nouvellePrise = AjouterPriseCotes(std::move(copie), pv_nouvelleVoile);
  if (p_indiceVoile < int32_t(f_listesMateriaux.size())) {
    const auto& materiaux = f_listesMateriaux[size_t(p_indiceVoile)];
    // With three sails and three lists, copying sail 1 adds list 3 for new sail 3; this holds
    // while there is one list per sail and the new sail comes last. The copy is complete before
    // push_back can move the storage that the reference points into.
    f_listesMateriaux.push_back(std::make_unique<TStringList>(materiaux ? *materiaux : TStringList()));
  }
}

void t_TrimoraViewerProject::DupliquerParPriseCotes(int32_t p_indicePrise, int32_t& pv_nouvellePrise,
                                                    int32_t& pv_nouvelleVoile) {
  // A sheet without a sail gives -1 here, and nothing is duplicated.
  DupliquerVoileEtPriseCotes(GetIndiceVoileDePriseCotes(p_indicePrise), p_indicePrise, pv_nouvellePrise,
                             pv_nouvelleVoile);
}
