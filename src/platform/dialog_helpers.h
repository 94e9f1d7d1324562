#pragma once
// Dialogs built at run time on top of the dialog service: the text query with a list of
// proposed values, the message dialog with captioned buttons, the stay-on-top message
// window. For windows: a library below them returns its errors or asks its host.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class TStringList;

// The companion of the text query while its dialog is shown.
class t_InputQueryTempClass {
public:
  t_champTexte* f_Combo = nullptr;  // the proposed values; absent when none are given
  t_champTexte* f_Edit = nullptr;   // the text being typed
  bool f_ReplaceValueWithComboValue = true;
  std::string f_valuesSeparator;

  // The list's selection handler: the chosen value replaces the typed text, or is
  // appended to it after the separator (no separator before an empty text).
  void SelectObject();
};

// The text query: true when confirmed, p_texte then holding the typed text; false with
// p_texte unchanged. p_largeur is the client width in dialog units; p_valeurs, when
// given, are proposed in a list whose choice replaces or extends the text.
bool SaisirTexte(const std::string& p_titre, const std::string& p_prompt, std::string& p_texte,
                 int32_t p_largeur = 180, const TStringList* p_valeurs = nullptr, bool p_remplacer = true,
                 const std::string& p_separateur = "");
// The typed text when confirmed, else the default.
std::string SaisirTexteOuDefaut(const std::string& p_titre, const std::string& p_prompt, const std::string& p_defaut,
                                int32_t p_largeur = 180, const TStringList* p_valeurs = nullptr,
                                bool p_remplacer = true, const std::string& p_separateur = "");

// A message dialog whose buttons, in creation order, take the given captions and
// (positive) widths, laid out left to right; a non-empty caption replaces the title.
TModalResult MessageDlgBoutons(const std::string& p_message, TMsgDlgType p_type, TMsgDlgButtons p_boutons,
                               const std::string& p_caption = "", TModalResult p_defaut = mrNone,
                               const std::vector<int32_t>& p_largeurs = {},
                               const std::vector<std::string>& p_captions = {});

// A stay-on-top message window. With a delay above 0 it stays that many milliseconds and
// is closed (result nullptr); otherwise it is handed to the caller, who closes it.
std::unique_ptr<t_fenetreTemporaire> FormeMessageTemporaire(const std::string& p_caption, const std::string& p_texte,
                                                            int32_t p_delaiMs);
