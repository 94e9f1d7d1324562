#pragma once
// The plain parts of the batch pictures: the crop around the drawing on the key colour,
// the picture names, the colour bytes, the batch folder's default, and the dialog service
// of a batch process, which nobody watches.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

struct t_Bitmap32;

// The flat key colour the view is drawn on for a batch picture.
inline constexpr uint8_t kRougeCleCapture = 220, kVertCleCapture = 255, kBleuCleCapture = 220;
// The key as a 24-bit value, red in the low byte.
inline constexpr uint32_t kCleCapture =
    uint32_t(kRougeCleCapture) | (uint32_t(kVertCleCapture) << 8) | (uint32_t(kBleuCleCapture) << 16);

// Left and top included, right and bottom excluded.
struct t_rectangleCapture {
  int32_t gauche = 0, haut = 0, droite = 0, bas = 0;
  int32_t largeur() const { return droite - gauche; }
  int32_t hauteur() const { return bas - haut; }
  bool operator==(const t_rectangleCapture&) const = default;
};

// The drawing's box with a 20-pixel margin, searched every 5 pixels: the pixels that differ
// from the key (24-bit, red low) in red, green or blue. An edge that finds nothing stays
// at the picture's border; a margin never leaves the picture.
t_rectangleCapture RectangleRognageCapture(const t_Bitmap32& p_image, uint32_t p_cle);
// The part of the picture inside the rectangle (clipped to it).
t_Bitmap32 RognerCapture(const t_Bitmap32& p_image, const t_rectangleCapture& p_rectangle);
// The GIF file of the picture cropped around its drawing: one frame whose transparent
// colour is that of its top-left pixel (the key). Empty for an empty picture.
std::vector<uint8_t> GifRogneCapture(const t_Bitmap32& p_vue, uint32_t p_cle);
// The name with its extension replaced by ".gif" (added when there is none); the folder
// part is dropped, so a picture never lands outside its folder.
std::string NomCaptureGif(const std::string& p_nom);
// A colour channel 0..1 as a byte: times 255, rounded half to even, clamped.
uint8_t OctetCouleurCapture(float p_valeur);
// The batch folder when the setting is empty: $XDG_STATE_HOME/trimora-viewer/batch, else
// ~/.local/state/trimora-viewer/batch.
std::string DossierBatchParDefaut();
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
