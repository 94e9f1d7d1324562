#pragma once
// Helpers several windows share: one string value of the registry, the file-type
// association test, the connection test, the machine's name and identity, and the R12
// DXF polyline writer. Dialogs built at run time are the platform's (dialog_helpers.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "platform/registry.h"

class TStringList;

// ---- Registry ----

// Writes a string value (an empty name: the key's default value), creating the key.
// False on failure, pv_erreur (when given) then "error writing in the registry base";
// the caller shows it.
bool EcrireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom,
                          const std::string& p_valeur, std::string* pv_erreur = nullptr);
// The string value; "" when the key or the value is missing. A failure gives "" and sets
// pv_erreur (when given) to "error reading in the registry base"; a success leaves it.
std::string LireChaineRegistre(HKEY p_root, const std::string& p_cle, const std::string& p_nom,
                               std::string* pv_erreur = nullptr);

// The access the write helper asks for; tests take the write right away to make the
// store refuse. Returns the previous access.
uint32_t SetRegistryHelpersWriteAccess(uint32_t p_access);

// ---- File association (HKEY_CURRENT_USER, "Software\Classes\") ----

// The text both outputs of LireAssociation keep when nothing is read.
inline constexpr const char* kTypeAutreLogiciel = "type used by another software";

// Whether the extension (without its dot) is registered; the open command and the icon
// of ext + "_" + program are read when their keys exist. A failure to read sets pv_erreur
// (when given) to "error reading in the registry base" and gives what was read before it.
bool LireAssociation(const std::string& p_extension, const std::string& p_programme,
                     std::string& p_commande, std::string& p_icone, std::string* pv_erreur = nullptr);
// True when the extension is registered and its open command contains the text, letter
// case ignored.
bool AssociationContient(const std::string& p_extension, const std::string& p_programme,
                         const std::string& p_texte);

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
