#pragma once
// Lets long loops (copies, waits for outside programs, solvers) keep the interface
// alive. Nothing happens until the windowed program installs its event pump.

#include <functional>

void ProcessMessages();

// Installs the pump (an empty function removes it); returns the previous one.
std::function<void()> SetProcessMessagesHook(std::function<void()> hook);

// Whether the application is shutting down; waits that pump messages stop then.
bool ApplicationTerminee();
void SetApplicationTerminee(bool terminee);
