// Importing order data: the open project gives way to a new one, with the library's sail
// specifications and a boat sheet for the agent to fill.

#include "document/document_projet.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "rig/bateau.h"

namespace {

using t_etatCommande = t_documentProjet::t_etatImportCommande;

bool fichierCommandeRegulier(const std::filesystem::path& p_fichier) {
  std::error_code e;
  return !p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e);
}

}  // namespace

std::string t_documentProjet::NomFichierSurDansDossier(const std::string& p_nom) {
  if (p_nom.empty() || p_nom.find_first_of("/\\") != std::string::npos || p_nom.find("..") != std::string::npos)
    return "";
  return p_nom;
}

t_documentProjet::t_resultatImportCommande t_documentProjet::ImporterDonneesCommande(
    const std::string& p_fichier, const std::string& p_dossierTemp, const std::string& p_nomAgent,
    const std::function<void()>& p_lacherVues) {
  if (!fichierCommandeRegulier(p_fichier)) return {t_etatCommande::FichierAbsent, ""};
  // No order file is read: the list of per-sail design inputs stays empty.
  // The library's spreadsheet, written under its own base name only, inside the
  // temporary folder, then deleted again.
  const std::string nom = f_listeSailSpec ? NomFichierSurDansDossier(f_listeSailSpec->f_AutoExcelFileName) : "";
  if (!f_listeSailSpec || nom.empty() || !f_listeSailSpec->f_AutoExcelFile ||
      f_listeSailSpec->f_AutoExcelFile->Size() == 0 || p_dossierTemp.empty())
    return {t_etatCommande::ErreurTableur, "Error! Excel file for automatic process not defined."};
  const std::filesystem::path copie = std::filesystem::path(p_dossierTemp) / nom;
  std::error_code e;
  std::filesystem::create_directories(p_dossierTemp, e);
  std::filesystem::remove(copie, e);
  try {
    f_listeSailSpec->f_AutoExcelFile->SaveToFile(copie.string());
  } catch (const std::exception&) {
  }
  if (!fichierCommandeRegulier(copie)) return {t_etatCommande::ErreurTableur, "Error! impossible to create file: " + copie.string()};
  std::filesystem::remove(copie, e);
  // The order replaces the boats and sails of the project: its edits are saved or
  // dropped as the user says first.
  if (!PeutAbandonnerProjet()) return {t_etatCommande::Abandonne, ""};
  SetVoileCourante(nullptr, false);
  if (p_lacherVues) p_lacherVues();
  if (f_projet) {
    f_projet->f_bateaux->vider();
    f_projet->Reinitialiser(/*p_libererBateaux=*/true, /*p_viderBateaux=*/false);
  } else {
    f_projet = std::make_unique<t_TrimoraViewerProject>();
  }
  if (f_projet->f_sailSpecs && f_listeSailSpec) f_projet->f_sailSpecs->CopieFrom(*f_listeSailSpec);
  try {
    std::ofstream info(std::filesystem::path(p_dossierTemp) / "BrevixInfoFromEOL.txt", std::ios::binary);
    info << "Brevix infos:\r\n";
  } catch (const std::exception&) {
  }
  // A new boat sheet, for the agent to fill.
  auto feuille = std::make_unique<t_BoatGenOD>();
  feuille->InitWithListeSailSpec(f_projet->f_sailSpecs.get(), true);
  feuille->f_AgentName = p_nomAgent;
  f_projet->AjouterPriseCotes(std::move(feuille), -1);
  // No per-sail inputs. The new sheet is saved nowhere yet.
  MarquerModifie();
  return {t_etatCommande::Importe, ""};
}
