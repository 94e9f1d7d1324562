// The agent's project building: a new project from a boat of the boat library, the
// measurement sheets of the project's sails, and their spreadsheet export.

#include <exception>
#include <filesystem>
#include <system_error>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "document/document_projet.h"
#include "document/export_tableur.h"
#include "document/placement_tableur.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/agent/sheet_validation.h"
#include "measure/forms/boat_library_file.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "online/UnitTableur.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

using t_issueBibliotheque = t_documentProjet::t_issueProjetBibliotheque;

// Checks the boat's file name, asks for confirmation, resolves the path and then lets
// OuvrirProjetBibliotheque do the opening. The open project is untouched until that last step, so
// each earlier return leaves it as it was.
t_documentProjet::t_resultatProjetBibliotheque t_documentProjet::NouveauProjetDepuisBibliotheque(
    const std::string& p_dossier, const t_BoatGenOD* p_bateau, const t_servicesProjetBibliotheque& p_services,
    const t_hoteValidationPriseCotes& p_hote) {
  t_resultatProjetBibliotheque r;
  // A null boat gives an empty name and so ends in the same result as a boat without a file.
  const std::string nom = p_bateau ? Trim(p_bateau->f_BrevixModelFilename) : std::string();
  if (nom.empty()) {
    r.f_issue = t_issueBibliotheque::SansFichierBrevix;
    r.f_erreur =
        "The library does not contain any Brevix file for this boat.\r\n\r\nSelect another boat from the library "
        "or create a new project from scratch.";
    return r;
  }
  // Without a confirmation service the work goes on. A refusal returns r as constructed, with no
  // error text.
  if (p_services.f_confirmer && !p_services.f_confirmer()) return r;
  // Only a base name inside the library folder: the name comes from the library's data.
  r.f_fichier = CheminFichierBrevix(p_dossier, nom);
  std::error_code e;
  // The error_code overload keeps a file system error from throwing; it counts as a file that was
  // not found.
  if (r.f_fichier.empty() || !std::filesystem::is_regular_file(r.f_fichier, e)) {
    r.f_issue = t_issueBibliotheque::FichierIntrouvable;
    r.f_erreur = "Error! file not found: " + (r.f_fichier.empty() ? nom : r.f_fichier);
    return r;
  }
  // No error text is set for the outcome of the opening, so the caller has to go by f_issue.
  r.f_issue = OuvrirProjetBibliotheque(r.f_fichier, p_bateau, p_services, p_hote);
  return r;
}

t_documentProjet::t_issueProjetBibliotheque t_documentProjet::OuvrirProjetBibliotheque(
    const std::string& p_fichier, const t_BoatGenOD* p_bateau, const t_servicesProjetBibliotheque& p_services,
    const t_hoteValidationPriseCotes& p_hote) {
  // The open project's edits are saved or dropped before the library's project takes its
  // place; the opening does not ask again.
  if (!PeutAbandonnerProjet()) return t_issueBibliotheque::Refuse;
  // This has to be a named local: a temporary would be destroyed at the end of its statement,
  // before the opening it is meant to cover.
  const t_abandonAccepte accepte(*this);
  const int32_t lu = p_services.f_ouvrir ? p_services.f_ouvrir(p_fichier) : OuvrirProjet(p_fichier, nullptr);
  // An opening that was abandoned is reported as a refusal, separately from a real failure. In
  // both cases the function returns before the project's file name is cleared or the boat applied.
  if (lu == kOuvertureAbandonnee) return t_issueBibliotheque::Refuse;
  if (lu != kOuvertureOk) return t_issueBibliotheque::EchecOuverture;
  // A new project: it gets a file name when it is saved.
  f_nomFichierProjet.clear();
  if (p_bateau) AppliquerBateauBibliotheque(*p_bateau, p_hote);
  return t_issueBibliotheque::Cree;
}

// Goes from sail to sheet in two steps: the project turns the sail index into a sheet index, and
// the list returns the sheet. Null without a project or a list, or for a negative index.
t_PriseCotesOD* t_documentProjet::PriseCotesDeVoile(int32_t p_indiceVoile) const {
  if (!f_projet || !f_projet->f_listePriseCotes || p_indiceVoile < 0) return nullptr;
  return f_projet->f_listePriseCotes->get_PriseCotesOD(f_projet->GetIndicePriseCotesDeVoile(p_indiceVoile));
}

void t_documentProjet::CopierPriseCotes(t_PriseCotesOD& pv_copie, const t_PriseCotesOD& p_source) {
  // The identifier is saved by value before the transfer and put back after it, so a sheet "S2"
  // filled from "S1" takes the contents but remains "S2".
  const std::string identificateur = pv_copie.f_identificateur;
  pv_copie.TransfererFrom(p_source);
  pv_copie.f_identificateur = identificateur;
  MarquerModifie();
}

namespace {

// The result points into the sheet's own specification, so it is not owned and must not outlive
// the sheet. Callers test it for null.
const t_SailSpecExcelExport* exportDe(const t_PriseCotesOD* p_PC, const std::string& p_nom) {
  return p_PC && p_PC->f_SailSpec ? p_PC->f_SailSpec->f_ListeExcelExports.FindByName(p_nom) : nullptr;
}

const t_configRecord_PersonalInformation* informationsPersonnelles() {
  return TrimoraSoftware ? &TrimoraSoftware->Config().PersonalInformation : nullptr;
}

// Fills the worksheet of the template (imported on first use) with the sheet's export and
// the boat sheet's linked one.
void remplirFeuilleTableur(t_Tableur& p_tableur, TStringList& pv_importes, const std::string& p_fichierModele,
                           t_PriseCotesOD& p_PC, const std::string& p_nomModele, const std::string& p_nomExport,
                           t_PriseCotesOD* p_PCBateau) {
  // The list of imported names doubles as the map from template to worksheet, so its order must
  // match the order of the imports.
  const int32_t position = pv_importes.IndexOf(p_nomModele);
  if (position < 0) {
    pv_importes.Add(p_nomModele);
    if (!p_fichierModele.empty()) p_tableur.ImportFirstSheetFromOtherFile(p_fichierModele);
    // The worksheet just imported is taken to be the last one, and worksheet indexes start at 1.
    p_tableur.selectWorksheetByIndex(p_tableur.GetSheetsCount());
  } else {
    // Worksheet 1 is the "Temp" sheet and list positions start at 0, hence the 2: with templates A
    // and B imported in that order, B has position 1 and sits on worksheet 3.
    p_tableur.selectWorksheetByIndex(position + 2);
  }
  t_cellulesTableur cellules(p_tableur);
  RemplirChampsTableur(cellules, p_PC, p_nomExport, informationsPersonnelles());
  const t_SailSpecExcelExport* exp = exportDe(&p_PC, p_nomExport);
  // The linked export writes to the same worksheet, with the boat sheet's data. Only one link is
  // followed, and none when no boat sheet is given.
  if (exp && !exp->f_LinkedExportName.empty() && p_PCBateau)
    RemplirChampsTableur(cellules, *p_PCBateau, exp->f_LinkedExportName, informationsPersonnelles());
}

// Writes the template held in memory to a temporary file, because the spreadsheet imports from a
// file, then fills the worksheet and deletes the file. A sheet without the named export is skipped
// silently.
void exporterPriseCotesTableur(t_Tableur& p_tableur, TStringList& pv_importes, t_PriseCotesOD& p_PC,
                               t_PriseCotesOD* p_PCBateau, const std::string& p_nomExport) {
  const t_SailSpecExcelExport* exp = exportDe(&p_PC, p_nomExport);
  if (!exp) return;
  if (exp->f_TemplateFileName.empty()) {
    remplirFeuilleTableur(p_tableur, pv_importes, "", p_PC, "", p_nomExport, p_PCBateau);
    return;
  }
  // A template that is named but has no content is skipped without a message.
  if (!exp->f_TemplateFile || exp->f_TemplateFile->Size() == 0) return;
  const std::string dossierTemp = TrimoraSoftware ? TrimoraSoftware->Config().Paths.TempFolder : std::string();
  // Only the template's base name, inside the temporary folder.
  const std::string fichier = CheminModeleTemporaire(dossierTemp, exp->f_TemplateFileName);
  std::error_code e;
  if (!fichier.empty()) {
    std::filesystem::create_directories(dossierTemp, e);
    // Any leftover of the same name is removed first, so that the existence test below cannot be
    // satisfied by an older file.
    std::filesystem::remove(fichier, e);
    try {
      // A failed save is swallowed here and shows up below as a missing file, which gives one
      // message for all causes. The export then goes on with the next sheet.
      exp->f_TemplateFile->SaveToFile(fichier);
    } catch (const std::exception&) {
    }
  }
  if (fichier.empty() || !std::filesystem::is_regular_file(fichier, e)) {
    HoteLogiciel().Informer("Error! impossible to create file: " +
                            (fichier.empty() ? exp->f_TemplateFileName : fichier));
    return;
  }
  remplirFeuilleTableur(p_tableur, pv_importes, fichier, p_PC, exp->f_TemplateFileName, p_nomExport, p_PCBateau);
  std::filesystem::remove(fichier, e);
}

}  // namespace

bool t_documentProjet::ExporterPriseCotesTableur(std::string& pv_erreur) {
  pv_erreur.clear();
  // Having nothing to export counts as success, and no spreadsheet is opened.
  if (!f_projet || f_projet->f_listePriseCotes->Count() == 0) return true;
  const t_ListePriseCotesOD& liste = *f_projet->f_listePriseCotes;
  // The spreadsheet type of the first sheet's export template.
  int32_t type = t_Tableur::kTypeExcel;
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (const t_SailSpecExcelExport* exp = exportDe(liste.get_PriseCotesOD(i), "Default"))
      type = GetTypeFichierTableur(exp->f_TemplateFileName);
  try {
    t_Tableur tableur;
    tableur.create("", type, false, "", ",");
    // Leaves a single worksheet, renamed "Temp", at index 1, so the imported templates start at
    // index 2.
    tableur.DeleteAllSheetsExceptFirst();
    tableur.selectWorksheetByIndex(1);
    tableur.RenameActiveWorksheet("Temp");
    // The boat sheet first, then the sail sheets measured against it.
    TStringList importes;
    t_PriseCotesOD* bateau = nullptr;
    // A separate first pass finds the boat sheet wherever it stands in the list, before any sail
    // sheet needs it. With several boat sheets, each is exported and the last one serves the
    // sails.
    for (int32_t i = 0; i < liste.Count(); ++i)
      if (t_PriseCotesOD* pc = liste.get_PriseCotesOD(i); dynamic_cast<t_BoatGenOD*>(pc)) {
        exporterPriseCotesTableur(tableur, importes, *pc, nullptr, "Default");
        bateau = pc;
      }
    // The null test is needed here because dynamic_cast also gives null for a null sheet, which
    // would otherwise pass as a sail sheet.
    for (int32_t i = 0; i < liste.Count(); ++i)
      if (t_PriseCotesOD* pc = liste.get_PriseCotesOD(i); pc && !dynamic_cast<t_BoatGenOD*>(pc))
        exporterPriseCotesTableur(tableur, importes, *pc, bateau, "Default");
    // The working sheet goes before the file opens on the desktop.
    if (tableur.GetSheetsCount() > 1) tableur.DeleteSheetByIndex(1);
    tableur.Destroy();
    tableur.OpenWithDesktop();
  } catch (const std::exception& e) {
    // Only exceptions make the export fail. A template file that could not be created has already
    // been reported to the user and does not change the result.
    pv_erreur = e.what();
    return false;
  }
  return true;
}
