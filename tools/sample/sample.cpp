// Writes the sample project (a boat with a mainsail and a genoa) to the path given, by
// default "sample.trj" in the current folder.

#include <exception>
#include <iostream>
#include <string>

#include "platform/dialogs.h"
#include "support/project_fixture.h"

int main(int argc, char** argv) {
  const std::string chemin = argc > 1 ? argv[1] : "sample.trj";
  // Messages of the sail computations go to the console, never to a window.
  RecordingDialogs messages(/*echoToStderr=*/true);
  DialogService* precedent = setDialogService(&messages);
  bool ecrit = false;
  try {
    ecrit = testsupport::WriteSampleProject(chemin);
  } catch (const std::exception& e) {
    std::cerr << "trimora_sample: " << e.what() << "\n";
  }
  setDialogService(precedent);
  if (!ecrit) {
    std::cerr << "trimora_sample: cannot write " << chemin << "\n";
    return 1;
  }
  std::cout << chemin << "\n";
  return 0;
}
