// Writes the small agent library the agent build ships beside the program: the
// sail-specification library file, the initial boat list and the boat project, into the
// folder given (default: the current folder).

#include <exception>
#include <iostream>
#include <string>

#include "platform/dialogs.h"
#include "support/agent_library_fixture.h"
#include "support/project_fixture.h"

int main(int argc, char** argv) {
  const std::string dossier = argc > 1 ? argv[1] : ".";
  // Messages of the sail computations go to the console, never to a window.
  RecordingDialogs messages(/*echoToStderr=*/true);
  DialogService* precedent = setDialogService(&messages);
  int statut = 0;
  try {
    testsupport::RegisterSampleElementKinds();
    testsupport::WriteAgentLibraryFiles(dossier);
  } catch (const std::exception& e) {
    std::cerr << "trimora_agent_library: " << e.what() << "\n";
    statut = 1;
  }
  setDialogService(precedent);
  return statut;
}
