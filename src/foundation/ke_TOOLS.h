#pragma once
// Helpers several windows share: one string value of the registry, the file-type
// association test, dialogs built at run time, the connection test, the machine's
// name and identity, and the R12 DXF polyline writer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

class TStringList;

// ---- Registry ----

// Writes a string value (an empty name: the key's default value), creating the key.
// A failure shows "error writing in the registry base".
void EcrireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom,
                          const std::string& p_valeur);
// The string value; "" when the key or the value is missing. A failure shows
// "error reading in the registry base" and gives "".
std::string LireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom);

// The access the write helper asks for; tests take the write right away to make the
// store refuse. Returns the previous access.
uint32_t SetRegistryHelpersWriteAccess(uint32_t p_access);

// ---- File association (HKEY_CURRENT_USER, "Software\Classes\") ----

// The text both outputs of LireAssociation keep when nothing is read.
inline constexpr const char* kTypeAutreLogiciel = "type used by another software";

// Whether the extension (without its dot) is registered; the open command and the icon
// of ext + "_" + program are read when their keys exist.
bool LireAssociation(const std::string& p_extension, const std::string& p_programme,
                     std::string& p_commande, std::string& p_icone);
// True when the extension is registered and its open command contains the text, letter
// case ignored.
bool AssociationContient(const std::string& p_extension, const std::string& p_programme,
                         const std::string& p_texte);

// ---- Dialogs ----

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

// ---- Connection and machine ----

// True when a network interface other than loopback is up with an address (flags then
// 0x02, a local network). Nothing is sent over the network.
bool InternetConnecte(uint32_t& p_flags);
// The host name of this machine; a failure raises EOSError.
std::string NomOrdinateurDNS();
// The operating system's name and the machine's identifier joined by a blank; "" when
// neither can be read.
std::string IdentiteWindows();

// ---- R12 DXF polylines ----

// One POLYLINE per list on layer i (the list's index), named i or i + "-" + the i-th name
// of p_noms (one name per polyline). Replaces the file; raises EInOutError when it
// cannot be written, leaving any former file as it was.
void EcrireDXFPolylignes(const std::vector<const t_valueList<t_vect2>*>& p_polylignes, const TStringList* p_noms,
                         const std::string& p_nomFichier);
