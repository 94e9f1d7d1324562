#pragma once
// The desktop association of the project files (".trj" opens this viewer). It is made only
// when the user asks: the setup window's button, or `trimora-viewer --register-file-types`,
// which `make install` runs. Only an installed viewer registers itself, so the entry never
// names a build tree that goes away with the build.

#include <cstdint>
#include <string>

#include "platform/desktop_integration.h"

// The command-line option that registers the association and exits.
inline constexpr const char* kOptionAssociation = "--register-file-types";

// The association of the project files with the program at p_executable, with the icon
// beside it when there is one.
t_associationBureau AssociationProjetsViewer(const std::string& p_executable);

// The running program's path.
std::string CheminProgrammeCourant();

enum class t_resultatAssociation : uint8_t { Enregistree, DejaEnregistree, NonInstalle, Echec };

// Registers the running program when it is installed; from the build tree nothing is
// written.
t_resultatAssociation EnregistrerAssociationProjets(const t_lanceurRafraichissement& p_lanceur = {});

// Whether the project files open with the running program.
bool AssociationProjetsEnregistree();

// What the user reads of the result.
std::string TexteResultatAssociation(t_resultatAssociation p_resultat);

// The command-line registration: the text on the standard output, the exit status (0 when
// the association is in place).
int EnregistrerAssociationLigneCommande();
