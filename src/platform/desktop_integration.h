#pragma once
// The per-user file-type association of the desktop: a ".desktop" entry that opens the
// program with the file, and a shared-mime-info type for its extension, both under
// $XDG_DATA_HOME. Each file is written only when its content differs, and the desktop's
// caches are refreshed only after a change. Nothing here runs unless the user asked.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The association of one extension.
struct t_associationBureau {
  std::string extension;   // without dot, letters and digits only
  std::string progId;      // e.g. "trj_TrimoraViewer"; letters, digits and "_" only
  std::string executable;  // the full path of the program
  std::string nomApplication;
  // The icon file; empty: none.
  std::string icone;
};

// $XDG_DATA_HOME, else $HOME/.local/share; without a trailing "/".
std::string DossierDonneesBureau();

// The MIME type of the association: "application/x-" + the PROGID lower-cased, "_" as "-".
std::string TypeMimeAssociation(const t_associationBureau& p_association);
// The ".desktop" file's content; its Exec line quotes the program path and passes "%f".
std::string ContenuFichierDesktop(const t_associationBureau& p_association);
// The shared-mime-info XML for "*." + the extension.
std::string ContenuTypeMime(const t_associationBureau& p_association);

// Runs a cache refresher (program, arguments); the default runs it through the process
// layer when it is on PATH.
using t_lanceurRafraichissement = std::function<void(const std::string&, const std::vector<std::string>&)>;

// Writes what differs and refreshes the caches after a change. True when something was
// written. A name that is not allowed or a folder that cannot be written is reported
// through the logger and leaves the rest untouched.
bool EnregistrerAssociationBureau(const t_associationBureau& p_association,
                                  const t_lanceurRafraichissement& p_lanceur = {});

// Whether the desktop holds the association as given: both files with this content.
bool AssociationBureauEnregistree(const t_associationBureau& p_association);

// Hands a web address or a file to the desktop's opener (xdg-open on PATH) and waits a
// short while for its answer, processing messages: false when there is no opener or it
// reported a failure within that time. An opener still running then is taken to have
// handed the target on.
bool OuvrirAvecBureau(const std::string& p_cible);

// The same; a failure is shown to the user with the message naming the target.
bool OuvrirAvecBureauOuSignaler(const std::string& p_cible);

// The message shown when the desktop could not open the target.
std::string TexteEchecOuvertureBureau(const std::string& p_cible);
