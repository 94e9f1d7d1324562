#pragma once
// The requests the web presentation publisher sends to its server: the scheme of its
// addresses, the creation of a remote folder, the upload of one file, and the listing of
// a local folder tree with each file's folder relative to a root.

#include <string>

class TStringList;
struct HttpOptions;

std::string PrefixeSchemaHttp(bool p_useTLS);

// Posts the folder path (without a trailing delimiter, "\" turned into "/") in the field
// "uploadsubfolder"; returns the answer's body. EHttpError on a transport failure or an
// HTTP error status. p_useTLS only changes the address's scheme, which the caller builds.
std::string CreerDossierDistant(const std::string& p_dossier, const std::string& p_url, bool p_useTLS,
                                const HttpOptions& p_options);

// Posts the file into the remote folder p_racine/p_sousDossier. A missing file sends
// nothing and leaves both results empty. EHttpError as above.
void EnvoyerFichier(const std::string& p_fichier, const std::string& p_url, const std::string& p_sousDossier,
                    const std::string& p_racine, bool p_useTLS, std::string& pv_cheminServeur,
                    std::string& pv_reponse, const HttpOptions& p_options);

// Appends every file below p_dossier (files first, then each sub-folder the same way) and,
// at the same index, its folder relative to p_racine ("" for the root itself).
void ListerFichiersRecursif(const std::string& p_racine, const std::string& p_dossier, TStringList& pv_fichiers,
                            TStringList& pv_sousDossiers);
