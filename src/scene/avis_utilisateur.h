#pragma once
// What the scene's models, and the models built on them below the program host, tell the
// user when a fault met deep in a build cannot be handed back (a mesh the drawing asked
// for, an anchor of the structural model). The program routes it to its host at start-up;
// unset, it goes to the platform's notice.

#include <functional>
#include <string>

using t_avisUtilisateur = std::function<void(const std::string& p_message)>;

// Installs the route (an empty function: back to the notice); returns the previous one.
t_avisUtilisateur BrancherAvisUtilisateur(t_avisUtilisateur p_avis);
void AvisUtilisateur(const std::string& p_message);
