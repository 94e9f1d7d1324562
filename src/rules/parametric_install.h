#pragma once
// Puts the formula library's parametric-text procedures into the sail model's service table.

// Called once at start-up (and by tests that resolve sail settings).
void InstallerServiceParametrique();
