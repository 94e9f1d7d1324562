/*
 * Fills request structures for the dialog service and interprets what comes back. For a text query
 * with proposed values, the dialog calls surChoix on a choice, which points the companion at the
 * two fields and lets SelectObject update the typed text. The other helpers pass their arguments
 * on, or time how long a message window lives.
 */
#include "platform/dialog_helpers.h"

#include <chrono>
#include <thread>

#include "platform/string_list.h"

void t_InputQueryTempClass::SelectObject() {
  if (!f_Combo || !f_Edit) return;
  if (f_ReplaceValueWithComboValue) {
    f_Edit->SetText(f_Combo->Text());
  } else {
    // With ";" as separator, choosing "b" after "a" gives "a;b", and after an empty text just "b".
    std::string texte = f_Edit->Text();
    if (!texte.empty()) texte += f_valuesSeparator;
    f_Edit->SetText(texte + f_Combo->Text());
  }
}

bool SaisirTexte(const std::string& p_titre, const std::string& p_prompt, std::string& p_texte, int32_t p_largeur,
                 const TStringList* p_valeurs, bool p_remplacer, const std::string& p_separateur) {
  t_InputQueryTempClass compagnon;
  compagnon.f_ReplaceValueWithComboValue = p_remplacer;
  compagnon.f_valuesSeparator = p_separateur;
  t_DemandeSaisie demande;
  demande.caption = p_titre;
  demande.prompt = p_prompt;
  demande.largeur = p_largeur;
  if (p_valeurs) {
    demande.avecListe = true;
    demande.valeurs = p_valeurs->Lines();
    // Captures compagnon by reference, so the handler is valid only until SaisirTexte returns.
    demande.surChoix = [&compagnon](t_champTexte& edit, t_champTexte& liste) {
      compagnon.f_Edit = &edit;
      compagnon.f_Combo = &liste;
      compagnon.SelectObject();
    };
  }
  // The dialog edits a copy, which keeps p_texte intact on a cancel even if the service changed
  // its argument.
  std::string texte = p_texte;
  if (!dialogs().saisirTexte(demande, texte)) return false;
  p_texte = texte;
  return true;
}

std::string SaisirTexteOuDefaut(const std::string& p_titre, const std::string& p_prompt, const std::string& p_defaut,
                                int32_t p_largeur, const TStringList* p_valeurs, bool p_remplacer,
                                const std::string& p_separateur) {
  std::string texte = p_defaut;
  // The result can be ignored: on a cancel texte still holds the default.
  SaisirTexte(p_titre, p_prompt, texte, p_largeur, p_valeurs, p_remplacer, p_separateur);
  return texte;
}

TModalResult MessageDlgBoutons(const std::string& p_message, TMsgDlgType p_type, TMsgDlgButtons p_boutons,
                               const std::string& p_caption, TModalResult p_defaut,
                               const std::vector<int32_t>& p_largeurs, const std::vector<std::string>& p_captions) {
  t_DemandeDialogue demande;
  demande.message = p_message;
  demande.type = p_type;
  demande.buttons = p_boutons;
  demande.caption = p_caption;
  demande.defaultResult = p_defaut;
  demande.buttonWidths = p_largeurs;
  demande.buttonCaptions = p_captions;
  return dialogs().messageDlg(demande);
}

std::unique_ptr<t_fenetreTemporaire> FormeMessageTemporaire(const std::string& p_caption, const std::string& p_texte,
                                                            int32_t p_delaiMs) {
  std::unique_ptr<t_fenetreTemporaire> fenetre = dialogs().messageTemporaire(p_caption, p_texte);
  if (p_delaiMs <= 0) return fenetre;
  // Blocks the calling thread for the whole delay; fenetre is then destroyed on return.
  std::this_thread::sleep_for(std::chrono::milliseconds(p_delaiMs));
  return nullptr;
}
