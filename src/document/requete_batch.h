#pragma once
// The files of a batch process: the request folder and its default, the request's first
// line, the picture names and their safe replacement, and the dialog service of a batch
// process, which nobody watches.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialogs.h"

// A request file's name: its extension is ".trvbatch", whatever its case.
bool EstNomRequeteBatch(const std::string& p_nom);
// A project named by a request: a regular file, and a name without a NUL that would cut it.
bool ProjetRequeteExiste(const std::string& p_fichier);
// The name with its extension replaced by ".gif" (added when there is none); the folder
// part is dropped, so a picture never lands outside its folder.
std::string NomCaptureGif(const std::string& p_nom);
// The batch folder when the setting is empty: $XDG_STATE_HOME/trimora-viewer/batch, else
// ~/.local/state/trimora-viewer/batch.
std::string DossierBatchParDefaut();
// The setting "Batch\Folder" of the viewer's key when it names one, else the default.
std::string DossierBatchReglages();
// The request's folder made when missing, the last level private to the user (0700);
// false when it cannot be made.
bool CreerDossierBatch(const std::string& p_dossier);
// The first line of a request file, at most 64 KiB, CR LF or LF ended. Absente when the
// request is gone; Refusee when it is not a regular file owned by the user (a link, a
// FIFO, another user's file): such a request is deleted unread.
enum class t_lectureRequete { Lue, Absente, Refusee };
t_lectureRequete LirePremiereLigneRequete(const std::string& p_chemin, std::string& pv_ligne, bool& pv_auMoinsUneLigne);
// Writes the bytes to a temporary file of the folder and renames it over the target: a
// link planted at the target is replaced, never followed. Raises EFCreateError or
// EWriteError on failure.
void EcrireRemplacerFichier(const std::string& p_chemin, const std::string& p_octets);

// The dialogs of a batch process: nobody is there to answer, so nothing is shown. Every
// message goes to the log (and the standard error); a question gets the answer that does
// no more than asked: Cancel, else No, else OK, else its first button. The add-or-replace
// question of an opening thus replaces; a text or password query is cancelled.
class t_dialoguesBatch : public DialogService {
public:
  void showMessage(const std::string& p_texte) override;
  TModalResult messageDlg(const t_DemandeDialogue& p_demande) override;
  bool inputQuery(const std::string& p_caption, const std::string& p_invite, std::string& pv_valeur) override;
  bool saisirTexte(const t_DemandeSaisie& p_demande, std::string& pv_valeur) override;
  std::unique_ptr<t_fenetreTemporaire> messageTemporaire(const std::string& p_caption,
                                                         const std::string& p_texte) override;
  void notice(const std::string& p_texte) override;
};
// The answer t_dialoguesBatch gives to a question with these buttons.
TModalResult ReponseBatch(TMsgDlgButtons p_boutons);
