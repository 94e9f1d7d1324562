/*
 * Works out where the settings and temporary files belong and brings an earlier folder's files to
 * the present place. An imposed documents folder takes precedence over the user's folders and also
 * turns the move off. The move goes through the existing old folders, skips those with a note,
 * copies the first one left and writes the note only after a complete copy, so the note doubles as
 * the record that the work is done. Paths are normalised before they are compared, since the same
 * folder can be spelled in several ways.
 */
#include "config/settings_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "config/settings_clock.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "platform/atomic_write.h"
#include "platform/system_folders.h"

namespace fs = std::filesystem;

namespace {

const char* const kEmetteurLog = "Settings";

// The folder each flavour kept below the documents folder.
const char* nomDossierSaveur(t_saveurReglages p_saveur) {
  // The viewer flag wins when both are set, and it is true by default, so asking for the TrmScan
  // flavour means clearing it as well.
  if (p_saveur.viewer) return "TrimoraViewer";
  if (p_saveur.trmScan) return "TrmScan";
  return "Trimora";
}

// Short-lived files an earlier version kept below its folder: not worth a copy.
bool dossierTemporaire(const fs::path& p_nom) { return p_nom == "Temp" || p_nom == "tmp"; }

bool existeDossier(const std::string& p_chemin) {
  // With the error code an unreadable path gives false instead of throwing.
  std::error_code ec;
  return fs::is_directory(p_chemin, ec);
}

std::string normal(const std::string& p_chemin) {
  // Works on the text alone and does not resolve symbolic links. "/home/a/./b//" becomes
  // "/home/a/b", while the root "/" keeps its only character.
  std::string s = fs::path(p_chemin).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string deuxChiffres(int p_valeur) { return FormatInt(p_valeur, 0, 2); }

}  // namespace

std::string NomFichierReglages(t_saveurReglages p_saveur) {
  if (p_saveur.viewer) return "cnfViewer.xml";
  if (p_saveur.trmScan) return "cnfTrmScan.xml";
  return "cnf.xml";
}

std::string DossierReglages(t_saveurReglages p_saveur) {
  if (std::string impose = DossierDocumentsImpose(); !impose.empty()) return impose + "/" + nomDossierSaveur(p_saveur);
  return DossierReglagesUtilisateur();
}

std::string DossierTemporaireParDefaut(t_saveurReglages p_saveur) {
  if (std::string impose = DossierDocumentsImpose(); !impose.empty())
    return impose + "/" + nomDossierSaveur(p_saveur) + "/Temp";
  return DossierCacheUtilisateur() + "/Temp";
}

std::vector<std::string> AnciensDossiersReglages(t_saveurReglages p_saveur) {
  std::vector<std::string> dossiers;
  const std::string nouveau = normal(DossierReglages(p_saveur));
  for (const std::string& base : {DossierDocumentsUtilisateur(), LireVariableEnvironnement("HOME")}) {
    if (base.empty()) continue;
    const std::string ancien = normal(base + "/" + nomDossierSaveur(p_saveur));
    // Without the first test the present settings folder could be taken for an old one and copied
    // onto itself.
    if (ancien == nouveau || !existeDossier(ancien)) continue;
    // The documents folder may be the home folder itself, which would list the same place twice.
    if (std::find(dossiers.begin(), dossiers.end(), ancien) == dossiers.end()) dossiers.push_back(ancien);
  }
  return dossiers;
}

std::string TexteNoteDossierDeplace(const std::string& p_nouveauDossier) {
  // Takes the date from the settings clock, so a test with a fixed moment gets a fixed text.
  const t_dateTimeParts d = DecodeDateTime(SettingsNow());
  const std::string date = FormatInt(d.year, 0, 4) + "-" + deuxChiffres(d.month) + "-" + deuxChiffres(d.day);
  return "Trimora-Viewer now keeps its settings in " + p_nouveauDossier + "\r\n" +
         "The files of this folder were copied there on " + date +
         ". This folder is no longer read nor written; you may delete it.\r\n";
}

t_deplacementReglages DeplacerAncienDossierReglages(t_saveurReglages p_saveur) {
  // When there is nothing to move the result has an empty ancien and complet false, so callers
  // must look at ancien before reading complet as a failure.
  t_deplacementReglages r;
  if (!DossierDocumentsImpose().empty()) return r;
  const std::string nouveau = DossierReglages(p_saveur);
  for (const std::string& ancien : AnciensDossiersReglages(p_saveur)) {
    std::error_code ec;
    if (fs::exists(ancien + "/" + kNoteDossierDeplace, ec)) continue;
    r.ancien = ancien;
    r.complet = CreerDossierUtilisateur(nouveau);
    for (fs::directory_iterator it(ancien, ec), fin; r.complet && !ec && it != fin; it.increment(ec)) {
      const fs::path nom = it->path().filename();
      // A separate code keeps a failed type test from ending the loop through ec; the entry is
      // then copied like any other.
      std::error_code ecGenre;
      if (it->is_directory(ecGenre) && dossierTemporaire(nom)) continue;
      r.complet = CopierManquants(it->path().string(), (fs::path(nouveau) / nom).string()) && r.complet;
    }
    // A listing error also ends the loop, as if the folder had been read to its end, so ec must be
    // checked before the copy counts as complete.
    r.complet = r.complet && !ec;
    if (!r.complet) {
      LogToAttachedAppenders(ERROR_LEVEL, kEmetteurLog,
                             "The settings folder " + ancien + " could not be copied whole to " + nouveau +
                                 "; the copy is tried again at the next start");
      return r;
    }
    try {
      SaveBytesAtomically(ancien + "/" + kNoteDossierDeplace, TexteNoteDossierDeplace(nouveau));
    } catch (const std::exception& e) {
      // Without the note the next start copies again, which adds nothing: files already
      // there are kept.
      LogToAttachedAppenders(WARN_LEVEL, kEmetteurLog, "The note could not be left in " + ancien + ": " + e.what());
    }
    LogToAttachedAppenders(INFO_LEVEL, kEmetteurLog, "The settings folder " + ancien + " was copied to " + nouveau);
    // One call copies at most one folder; a second old folder without a note waits for the next
    // call.
    return r;
  }
  return r;
}

bool DansAncienDossierReglages(const std::string& p_chemin, t_saveurReglages p_saveur) {
  if (p_chemin.empty()) return false;
  // The closing "/" on both sides makes the folder itself count as inside, and keeps
  // "/home/a/TrimoraViewer" from matching the old folder "/home/a/Trimora". Existence is not
  // tested, so paths into a folder since deleted still match.
  const std::string chemin = normal(p_chemin) + "/";
  for (const std::string& base : {DossierDocumentsUtilisateur(), LireVariableEnvironnement("HOME")}) {
    if (base.empty()) continue;
    const std::string ancien = normal(base + "/" + nomDossierSaveur(p_saveur)) + "/";
    if (ancien == normal(DossierReglages(p_saveur)) + "/") continue;
    if (chemin.compare(0, ancien.size(), ancien) == 0) return true;
  }
  return false;
}
