// The production-details values of the open project's sails: loaded from a file that
// matches the boat sail for sail, and written with the header of the last loaded file.

#include "document/document_projet.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/date_time.h"
#include "platform/atomic_write.h"
#include "platform/streams.h"
#include "production_details/production_details.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"

namespace {

using t_etatTQV = t_documentProjet::t_etatChargementTQV;

// -1 sets a missing list apart from an empty one, which counts 0: a sail without a list matches
// only a file entry without one, and -1 against 0 is a format difference.
int32_t nbDetails(const t_ProductionDetailsPtr& p_details) { return p_details ? p_details->Count() : -1; }

// Why the file's sets do not fit the boat's sails, with the text to show; Charge when
// they fit one for one.
t_documentProjet::t_resultatChargementTQV verifierCorrespondance(const t_bateau* p_bateau,
                                                                 const t_TQVStreamReader& p_lecteur) {
  // The checks go from coarse to fine, and the later ones rely on the earlier: count, then
  // identifiers, then number of details. A null boat counts as 0 sails, so it fits only a file
  // with 0 entries.
  const int32_t nbProjet = p_bateau ? p_bateau->liste_voiles().Count() : 0;
  const int32_t nbFichier = p_lecteur.Count();
  if (nbProjet != nbFichier)
    return {t_etatTQV::NombreDifferent,
            "Vizad count from tqv and loaded project are not the same.\r\nNumber of vizad in project: " +
                std::to_string(nbProjet) + ".\r\nNumber of vizad in tqv file: " + std::to_string(nbFichier) +
                ".\r\nLoading is canceled."};
  // Sails are paired by position, not looked up by identifier: the same names in another order
  // give NomsDifferents, as does a null sail or entry.
  for (int32_t i = 0; i < nbProjet; ++i) {
    const t_VoileSk* v = p_bateau->liste_voiles().get_voileSk(i);
    if (!v || !p_lecteur.Get(i) || p_lecteur.Get(i)->f_identificateur != v->f_identificateur)
      return {t_etatTQV::NomsDifferents,
              "Vizad from tqv and loaded project have different names.\r\nLoading is cancelled."};
  }
  // The pointers are used without a test because the loop above has rejected null ones. Being a
  // separate pass, it also lets a wrong name on a later sail be reported ahead of a wrong format
  // on an earlier one.
  for (int32_t i = 0; i < nbProjet; ++i) {
    const t_VoileSk* v = p_bateau->liste_voiles().get_voileSk(i);
    const int32_t a = v->ProprietesVoile() ? nbDetails(v->ProprietesVoile()->f_SailProductionDetails) : -1;
    const int32_t b = nbDetails(p_lecteur.Get(i)->f_SailProductionDetails);
    if (a != b)
      return {t_etatTQV::FormatDifferent,
              "Vizad from tqv and loaded project have different production details format.\r\nLoading is "
              "cancelled."};
  }
  return {t_etatTQV::Charge, ""};
}

}  // namespace

t_documentProjet::t_resultatChargementTQV t_documentProjet::ChargerFichierTQV(const std::string& p_fichier,
                                                                               t_bateau* p_bateau) {
  if (!f_projet || !f_projet->f_afficherRapport) return {t_etatTQV::SansRapport, ""};
  std::error_code e;
  if (p_fichier.empty() || !std::filesystem::is_regular_file(p_fichier, e))
    return {t_etatTQV::FichierAbsent, "Cannot open file:\"" + p_fichier + "\"."};
  t_bateau* bateau = p_bateau ? p_bateau : GetBateauCourant();
  try {
    TMemoryStream flux;
    flux.LoadFromFile(p_fichier);
    flux.SetPosition(0);
    t_TQVStreamReader lecteur(&flux);
    lecteur.ReadFromStream();
    // The boat may still be null here; the check then lets through only a file without entries, so
    // the copying loop, which dereferences the boat, does not run.
    t_resultatChargementTQV resultat = verifierCorrespondance(bateau, lecteur);
    if (resultat.f_etat != t_etatTQV::Charge) return resultat;
    // Sail i takes the values of entry i, the pairing just verified; a sail without properties is
    // passed over.
    for (int32_t i = 0; i < lecteur.Count(); ++i)
      if (t_proprietesVoile* p = bateau->liste_voiles().get_voileSk(i)->ProprietesVoile())
        p->copierValeursFrom(*lecteur.Get(i));
    MarquerModifie();
    // Kept as the model for the header that EcrireFluxTQV writes. A file without a descriptor
    // leaves the previously kept header in place.
    if (lecteur.FileDescriptor()) f_enteteTQV = t_TQVFileDescriptor::CopyOf(*lecteur.FileDescriptor());
  } catch (const std::exception&) {
    // The values are copied only once the whole file has read and matched.
    return {t_etatTQV::Illisible, ""};
  }
  return {t_etatTQV::Charge, "Production details values loaded successfully!\r\n(from file: \"" +
                              std::filesystem::path(p_fichier).filename().string() + "\")"};
}

void t_documentProjet::EcrireFluxTQV(TStream& p_flux, const t_chaine8& p_version, const t_bateau* p_bateau) const {
  const std::string titre = TrimoraSoftware ? TrimoraSoftware->f_softwareTitle : std::string();
  // The floating-point type follows from the requested version, and is single when there is no
  // software object to ask.
  const t_ReelTypeEnum reel = TrimoraSoftware ? TrimoraSoftware->GetReelTypeFile(p_version.Text()) : rtSingle;
  std::unique_ptr<t_TQVFileDescriptor> entete;
  if (f_enteteTQV) {
    // A copy is altered so that the kept header serves later writes unchanged. Version, real type
    // and title are replaced to describe the stream being written; the other fields stay as
    // loaded.
    entete = t_TQVFileDescriptor::CopyOf(*f_enteteTQV);
    entete->f_version = p_version;
    entete->f_reelType = reel;
    entete->f_softTitle = titre;
  } else {
    entete = std::make_unique<t_TQVFileDescriptor>(p_version, /*p_compressedAndCrypted=*/true, Now(), titre, reel);
  }
  t_TQVStreamWriter ecrivain(&p_flux, *entete);
  // A boat given by the caller takes precedence over the current one. With neither, WriteToStream
  // still runs, with no sail added.
  const t_bateau* bateau = p_bateau ? p_bateau : GetBateauCourant();
  if (bateau)
    for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i) {
      const t_VoileSk* voile = bateau->liste_voiles().get_voileSk(i);
      if (!voile || !voile->ProprietesVoile()) continue;
      ecrivain.Add(std::make_unique<t_proprietesPartielVoile>(voile->f_identificateur, *voile->ProprietesVoile()));
    }
  ecrivain.WriteToStream();
}

bool t_documentProjet::EnregistrerFichierTQV(const std::string& p_fichier, const t_chaine8& p_version,
                                             std::string& pv_erreur, const t_bateau* p_bateau) const {
  // Written whole in memory first: a failed write leaves the file as it was.
  try {
    TMemoryStream flux;
    EcrireFluxTQV(flux, p_version, p_bateau);
    const std::vector<uint8_t>& octets = flux.Bytes();
    // The view only borrows the stream's bytes, so flux must stay alive and unchanged until this
    // call returns.
    SaveBytesAtomically(p_fichier, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  } catch (const std::exception& e) {
    // Set on failure only: after a success pv_erreur still holds whatever the caller had in it.
    pv_erreur = e.what();
    return false;
  }
  return true;
}
