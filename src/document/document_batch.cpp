// The batch requests: a request file in the batch folder names a project; the project is
// opened and a picture of it is written beside the request, which then goes.

#include <exception>
#include <filesystem>
#include <system_error>

#include "document/document_projet.h"
#include "document/requete_batch.h"
#include "platform/exceptions.h"

namespace {

// The first request file of the folder; a directory of that name is no request.
std::filesystem::path premiereRequete(const std::string& p_dossier) {
  std::error_code e;
  for (std::filesystem::directory_iterator it(p_dossier, e), fin; !e && it != fin; it.increment(e)) {
    if (!EstNomRequeteBatch(it->path().filename().string())) continue;
    std::error_code es;
    if (it->symlink_status(es).type() == std::filesystem::file_type::directory) continue;
    return it->path();
  }
  return {};
}

}  // namespace

bool t_documentProjet::EcrireImageBatch(const std::string& p_dossier, const std::string& p_nom,
                                        const std::vector<uint8_t>& p_octets, std::string& pv_erreur) {
  pv_erreur.clear();
  if (!CreerDossierBatch(p_dossier)) {
    pv_erreur = "Error creating folder: \"" + p_dossier + "\"";
    return false;
  }
  // The picture in place of any earlier one.
  if (p_octets.empty()) throw EWriteError("The 3D view gave an empty picture");
  EcrireRemplacerFichier((std::filesystem::path(p_dossier) / NomCaptureGif(p_nom)).string(),
                         std::string(p_octets.begin(), p_octets.end()));
  return true;
}

t_documentProjet::t_resultatBatch t_documentProjet::ServirRequeteBatch(const std::string& p_dossier,
                                                                       const t_servicesBatch& p_services) {
  t_resultatBatch r;
  CreerDossierBatch(p_dossier);
  const std::filesystem::path requete = premiereRequete(p_dossier);
  if (requete.empty()) return r;
  r.f_requete = requete.string();
  bool uneLigne = false;
  const t_lectureRequete lecture = LirePremiereLigneRequete(r.f_requete, r.f_projet, uneLigne);
  if (lecture == t_lectureRequete::Absente) return r;
  r.f_issue = t_issueBatch::ProjetIntrouvable;
  if (lecture == t_lectureRequete::Lue && uneLigne && ProjetRequeteExiste(r.f_projet)) {
    bool ouvert = false;
    try {
      ouvert = (p_services.f_ouvrir ? p_services.f_ouvrir(r.f_projet) : OuvrirProjet(r.f_projet, nullptr)) ==
               kOuvertureOk;
    } catch (const std::exception&) {
      ouvert = false;
    }
    r.f_issue = ouvert ? t_issueBatch::Servie : t_issueBatch::EchecOuverture;
    // A failed picture does not stop the batch: it is told, and the request goes.
    const std::string nom = requete.filename().string();
    if (ouvert && p_services.f_capturer) {
      try {
        if (!EcrireImageBatch(p_dossier, nom, p_services.f_capturer(), r.f_erreur))
          r.f_issue = t_issueBatch::DossierImpossible;
      } catch (const std::exception& erreur) {
        r.f_issue = t_issueBatch::SansImage;
        r.f_erreur = "Batch picture of \"" + nom + "\" not written: " + erreur.what();
      }
    }
  }
  // A request is served once, whatever happened (a link goes, never what it names).
  std::error_code e;
  std::filesystem::remove(requete, e);
  return r;
}
