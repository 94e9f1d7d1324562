/*
 * Keeps one replaceable message handler in a function-local static, so it exists at first use,
 * whatever the start-up order.
 */
#include "scene/avis_utilisateur.h"

#include <utility>

#include "platform/dialogs.h"

namespace {
t_avisUtilisateur& route() {
  static t_avisUtilisateur s_route;
  return s_route;
}
}  // namespace

t_avisUtilisateur BrancherAvisUtilisateur(t_avisUtilisateur p_avis) {
  return std::exchange(route(), std::move(p_avis));
}

void AvisUtilisateur(const std::string& p_message) {
  if (route())
    route()(p_message);
  else
    Notice(p_message);
}
