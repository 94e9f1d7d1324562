/*
 * Handles the files of a batch process and answers its dialogs without a user. The folder comes
 * from the registry setting or from the environment; a request's first line is read with a size
 * limit, and results are written beside their target and then renamed over it. The dialog service
 * sends messages to the log and to standard error, and takes its answers to questions from
 * ReponseBatch, so a run does not wait for input.
 */
#include "document/requete_batch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include "config/UnitTrimoraSoftware.h"
#include "foundation/Unit_Logger.h"
#include "platform/exceptions.h"
#include "platform/os_files.h"
#include "platform/registry.h"

namespace {

constexpr size_t kTailleMaxLigneRequete = 64 * 1024;
constexpr const char* kExtensionRequete = ".trvbatch";
constexpr const char* kCleReglageBatch = "Batch";
constexpr const char* kValeurDossierBatch = "Folder";
constexpr const char* kEmetteurBatch = "Batch";

// The text goes to the log appenders and to standard error; the flush makes the line appear at
// once even if the process ends soon after.
void journaliserBatch(TLogLevel p_niveau, const std::string& p_texte) {
  LogToAttachedAppenders(p_niveau, kEmetteurBatch, p_texte);
  std::fprintf(stderr, "trimora-viewer batch: %s\n", p_texte.c_str());
  std::fflush(stderr);
}

std::string avecTitre(const std::string& p_caption, const std::string& p_texte) {
  return p_caption.empty() ? p_texte : p_caption + ": " + p_texte;
}

}  // namespace

// The standard library sees no extension in a name that is just ".trvbatch", so such a file is not
// taken as a request.
bool EstNomRequeteBatch(const std::string& p_nom) {
  std::string e = std::filesystem::path(p_nom).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e == kExtensionRequete;
}

bool ProjetRequeteExiste(const std::string& p_fichier) {
  if (p_fichier.empty() || p_fichier.find('\0') != std::string::npos) return false;
  // With the error code, a path that cannot be examined gives false rather than an exception.
  std::error_code e;
  return std::filesystem::is_regular_file(p_fichier, e);
}

// Only the last extension is replaced: "sortie/plan.v2.trja" gives "plan.v2.gif".
std::string NomCaptureGif(const std::string& p_nom) {
  return std::filesystem::path(p_nom).filename().replace_extension(".gif").string();
}

std::string DossierBatchParDefaut() {
  const char* etat = std::getenv("XDG_STATE_HOME");
  std::filesystem::path base;
  // Only an absolute path is accepted; a relative one would make the folder depend on the current
  // directory.
  if (etat && *etat == '/') {
    base = etat;
  } else {
    const char* maison = std::getenv("HOME");
    // An unset or empty HOME falls back to "/tmp", giving
    // "/tmp/.local/state/trimora-viewer/batch".
    base = std::filesystem::path(maison && *maison ? maison : "/tmp") / ".local/state";
  }
  return (base / "trimora-viewer" / "batch").string();
}

std::string DossierBatchReglages() {
  try {
    std::string base = TrimoraSoftware && !TrimoraSoftware->f_registryPath.empty() ? TrimoraSoftware->f_registryPath
                                                                                     : std::string(kViewerRegistryPath);
    // The key name is appended directly, so the base path needs its closing backslash.
    if (!base.empty() && base.back() != '\\') base += '\\';
    TRegistry reg(KEY_READ);
    if (reg.OpenKeyReadOnly(base + kCleReglageBatch) && reg.ValueExists(kValeurDossierBatch)) {
      const std::string dossier = reg.ReadString(kValeurDossierBatch);
      if (!dossier.empty()) return dossier;
    }
  } catch (const std::exception& e) {
    // A registry failure is logged and leads to the default folder, like a missing key or an empty
    // value.
    LogToAttachedAppenders(WARN_LEVEL, "FormTrimoraProjectViewer", std::string("Batch folder setting: ") + e.what());
  }
  return DossierBatchParDefaut();
}

bool CreerDossierBatch(const std::string& p_dossier) {
  if (p_dossier.empty()) return false;
  std::error_code e;
  const std::filesystem::path dossier(p_dossier);
  // A folder already there is accepted as it stands; its permissions are not changed.
  if (std::filesystem::is_directory(dossier, e)) return true;
  // The parents are made with ordinary permissions, and a failure here is not tested because the
  // creation that follows then fails too.
  if (dossier.has_parent_path()) std::filesystem::create_directories(dossier.parent_path(), e);
  if (!CreerDossierPrive(dossier.string())) return false;
  return std::filesystem::is_directory(dossier, e);
}

// The line and the flag are reset first, so they hold nothing old when the request is absent or
// refused. Lue with pv_auMoinsUneLigne false means an empty file; a file holding just a line end
// gives Lue, true and an empty line.
t_lectureRequete LirePremiereLigneRequete(const std::string& p_chemin, std::string& pv_ligne,
                                          bool& pv_auMoinsUneLigne) {
  pv_ligne.clear();
  pv_auMoinsUneLigne = false;
  // No link followed, and a FIFO does not block the opening.
  t_fichierOs fichier;
  switch (OuvrirFichierLectureSur(p_chemin, fichier)) {
    case t_ouvertureSure::Absent: return t_lectureRequete::Absente;
    case t_ouvertureSure::Refuse: return t_lectureRequete::Refusee;
    case t_ouvertureSure::Ouvert: break;
  }
  std::string octets(kTailleMaxLigneRequete, '\0');
  size_t lus = 0;
  // A read may return fewer bytes than asked, so the loop goes on until a line end, the end of the
  // file, a read error or a full buffer. A read error keeps the bytes already received.
  while (lus < octets.size()) {
    const int64_t n = fichier.LireUneFois(octets.data() + lus, int64_t(octets.size() - lus));
    if (n <= 0) break;
    lus += size_t(n);
    // The unread part of the buffer holds zero bytes, so a newline found is one that was read;
    // when there is none, npos is larger than lus and the loop continues.
    if (octets.find('\n') < lus) break;
  }
  fichier.Fermer();
  octets.resize(lus);
  if (octets.empty()) return t_lectureRequete::Lue;
  pv_auMoinsUneLigne = true;
  // Without a newline the whole content is the line, cut at 65536 bytes when the buffer filled up.
  pv_ligne = octets.substr(0, octets.find('\n'));
  if (!pv_ligne.empty() && pv_ligne.back() == '\r') pv_ligne.pop_back();
  return t_lectureRequete::Lue;
}

void EcrireRemplacerFichier(const std::string& p_chemin, const std::string& p_octets) {
  const std::filesystem::path cible(p_chemin);
  const std::filesystem::path dossier = cible.has_parent_path() ? cible.parent_path() : std::filesystem::path(".");
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  // For "plan.gif" the pattern is ".plan.gif.XXXXXX"; after the creation this string must name the
  // real file, as the removal and the rename use it.
  std::string modele = (dossier / ("." + cible.filename().string() + ".XXXXXX")).string();
  t_fichierOs fichier = CreerFichierTemporaire(modele);
  if (!fichier.ok()) throw EFCreateError("Cannot create file " + p_chemin);
  bool ok = fichier.EcrireTout(p_octets.data(), p_octets.size());
  // The bytes are flushed before the rename, so that the target's name is not given to content
  // still waiting to be written.
  if (ok && !fichier.Synchroniser()) ok = false;
  // The file is closed even after a failed write, and a failure to close counts as a failed write
  // too.
  if (!fichier.Fermer()) ok = false;
  if (!ok) {
    // On failure the temporary file is removed and the old target remains as it was.
    std::remove(modele.c_str());
    throw EWriteError(SWriteError);
  }
  // rename replaces whatever name stands at the target, a link included.
  if (std::rename(modele.c_str(), p_chemin.c_str()) != 0) {
    std::remove(modele.c_str());
    throw EFCreateError("Cannot create file " + p_chemin);
  }
}

// ---------------------------------------------------------------------------------------
// The dialogs of a batch process

TModalResult ReponseBatch(TMsgDlgButtons p_boutons) {
  // The order is the rule: Yes, No and Cancel give Cancel; Yes and No give No; Yes and OK give OK.
  for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
    if (p_boutons & boutons(b)) return ResultatBouton(b);
  // None of the three was offered, so the first button in enumeration order answers; an empty set
  // gives mrCancel.
  for (int b = mbYes; b <= mbClose; ++b)
    if (p_boutons & boutons(TMsgDlgBtn(b))) return ResultatBouton(TMsgDlgBtn(b));
  return mrCancel;
}

void t_dialoguesBatch::showMessage(const std::string& p_texte) { journaliserBatch(WARN_LEVEL, p_texte); }

TModalResult t_dialoguesBatch::messageDlg(const t_DemandeDialogue& p_demande) {
  const TModalResult r = ReponseBatch(p_demande.buttons);
  std::string texte = avecTitre(p_demande.caption, p_demande.message);
  // A question logs the answer it got; the caption of that button when the caller named them.
  if (p_demande.buttons != boutons(mbOK)) {
    // The number of the modal result stands in when the caller gave no caption for the button.
    std::string reponse = std::to_string(r);
    // Counts only the buttons offered, as the captions follow the enumeration order of those
    // buttons. With Yes and No captioned "Add" and "Replace", the answer No has rank 1 and logs
    // "Replace".
    size_t rang = 0;
    for (int b = mbYes; b <= mbClose; ++b) {
      if (!(p_demande.buttons & boutons(TMsgDlgBtn(b)))) continue;
      if (ResultatBouton(TMsgDlgBtn(b)) == r && rang < p_demande.buttonCaptions.size())
        reponse = p_demande.buttonCaptions[rang];
      ++rang;
    }
    texte += " (answered: " + reponse + ")";
  }
  journaliserBatch(p_demande.type == mtError ? ERROR_LEVEL : WARN_LEVEL, texte);
  return r;
}

// The value is left untouched and false reports the cancellation, so the caller keeps what it had.
bool t_dialoguesBatch::inputQuery(const std::string& p_caption, const std::string& p_invite, std::string&) {
  journaliserBatch(WARN_LEVEL, avecTitre(p_caption, p_invite) + " (cancelled)");
  return false;
}

// Goes through inputQuery, so that both kinds of entry are logged and cancelled alike.
bool t_dialoguesBatch::saisirTexte(const t_DemandeSaisie& p_demande, std::string& pv_valeur) {
  return inputQuery(p_demande.caption, p_demande.prompt, pv_valeur);
}

std::unique_ptr<t_fenetreTemporaire> t_dialoguesBatch::messageTemporaire(const std::string& p_caption,
                                                                         const std::string& p_texte) {
  journaliserBatch(INFO_LEVEL, avecTitre(p_caption, p_texte));
  // The caller owns a plain window object rather than a null pointer, and can hold and release it
  // as usual.
  return std::make_unique<t_fenetreTemporaire>();
}

void t_dialoguesBatch::notice(const std::string& p_texte) { journaliserBatch(WARN_LEVEL, p_texte); }
