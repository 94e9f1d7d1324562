// The agent's project building: a new project from a boat of the boat library, and the
// measurement sheets of the project's sails.

#include <filesystem>
#include <system_error>

#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/agent/sheet_validation.h"
#include "measure/forms/boat_library_file.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "platform/text_basics.h"

using t_issueBibliotheque = t_documentProjet::t_issueProjetBibliotheque;

t_documentProjet::t_resultatProjetBibliotheque t_documentProjet::NouveauProjetDepuisBibliotheque(
    const std::string& p_dossier, const t_BoatGenOD* p_bateau, const t_servicesProjetBibliotheque& p_services,
    const t_hoteValidationPriseCotes& p_hote) {
  t_resultatProjetBibliotheque r;
  const std::string nom = p_bateau ? Trim(p_bateau->f_BrevixModelFilename) : std::string();
  if (nom.empty()) {
    r.f_issue = t_issueBibliotheque::SansFichierBrevix;
    r.f_erreur =
        "The library does not contain any Brevix file for this boat.\r\n\r\nSelect another boat from the library "
        "or create a new project from scratch.";
    return r;
  }
  if (p_services.f_confirmer && !p_services.f_confirmer()) return r;
  // Only a base name inside the library folder: the name comes from the library's data.
  r.f_fichier = CheminFichierBrevix(p_dossier, nom);
  std::error_code e;
  if (r.f_fichier.empty() || !std::filesystem::is_regular_file(r.f_fichier, e)) {
    r.f_issue = t_issueBibliotheque::FichierIntrouvable;
    r.f_erreur = "Error! file not found: " + (r.f_fichier.empty() ? nom : r.f_fichier);
    return r;
  }
  r.f_issue = OuvrirProjetBibliotheque(r.f_fichier, p_bateau, p_services, p_hote);
  return r;
}

t_documentProjet::t_issueProjetBibliotheque t_documentProjet::OuvrirProjetBibliotheque(
    const std::string& p_fichier, const t_BoatGenOD* p_bateau, const t_servicesProjetBibliotheque& p_services,
    const t_hoteValidationPriseCotes& p_hote) {
  // The open project's edits are saved or dropped before the library's project takes its
  // place; the opening does not ask again.
  if (!PeutAbandonnerProjet()) return t_issueBibliotheque::Refuse;
  const t_abandonAccepte accepte(*this);
  const int32_t lu = p_services.f_ouvrir ? p_services.f_ouvrir(p_fichier) : OuvrirProjet(p_fichier, nullptr);
  if (lu == kOuvertureAbandonnee) return t_issueBibliotheque::Refuse;
  if (lu != kOuvertureOk) return t_issueBibliotheque::EchecOuverture;
  // A new project: it gets a file name when it is saved.
  f_nomFichierProjet.clear();
  if (p_bateau) AppliquerBateauBibliotheque(*p_bateau, p_hote);
  return t_issueBibliotheque::Cree;
}

t_PriseCotesOD* t_documentProjet::PriseCotesDeVoile(int32_t p_indiceVoile) const {
  if (!f_projet || !f_projet->f_listePriseCotes || p_indiceVoile < 0) return nullptr;
  return f_projet->f_listePriseCotes->get_PriseCotesOD(f_projet->GetIndicePriseCotesDeVoile(p_indiceVoile));
}

void t_documentProjet::CopierPriseCotes(t_PriseCotesOD& pv_copie, const t_PriseCotesOD& p_source) {
  const std::string identificateur = pv_copie.f_identificateur;
  pv_copie.TransfererFrom(p_source);
  pv_copie.f_identificateur = identificateur;
  MarquerModifie();
}
