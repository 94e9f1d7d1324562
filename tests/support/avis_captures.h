#pragma once
// Takes the scene's user messages for the life of the object, so that a test sees what a
// model told the user (and that no dialog showed it).

#include <string>
#include <utility>
#include <vector>

#include "scene/avis_utilisateur.h"

namespace testsupport {

class AvisCaptures {
public:
  AvisCaptures() : f_avant(BrancherAvisUtilisateur([this](const std::string& m) { f_messages.push_back(m); })) {}
  ~AvisCaptures() { BrancherAvisUtilisateur(std::move(f_avant)); }
  AvisCaptures(const AvisCaptures&) = delete;
  AvisCaptures& operator=(const AvisCaptures&) = delete;

  const std::vector<std::string>& messages() const { return f_messages; }
  void clear() { f_messages.clear(); }

private:
  std::vector<std::string> f_messages;
  t_avisUtilisateur f_avant;
};

}  // namespace testsupport
