#pragma once
// Lets the software object make, load and free the tape catalogue, which lives here above
// it. Called at start-up before the catalogue is first loaded (and by tests).
void RegisterTapeCatalogue();
