#pragma once
// The program's start-up: process-wide services, the application object, the windows.

// True when a windowing system can be reached (an X11 or Wayland display, or a
// Qt platform plugin chosen explicitly).
bool DisplayAvailable();

// A polling batch process without QT_QPA_PLATFORM draws in memory (the offscreen platform),
// whatever display there is. An explicit QT_QPA_PLATFORM is kept.
void ChoisirPlateformeBatch();

// Puts the process's number format back to "." and no thousands separator,
// whatever the user's locale (the application object adopts the locale when created).
void SetProgramNumberFormat();

// Whether the platform gives OpenGL contexts for on-screen drawing (never the offscreen
// or minimal platform, which cannot show a GL widget).
bool OpenGLDisponible();

struct t_configRecord;
// Whether the start may ask the version server for a newer version: only when the user
// turned the check on and the settings name a real server (never a placeholder address).
bool VerificationVersionPermise(const t_configRecord& p_config);

struct t_optionsDemarrage;
// Creates the start-up windows in order, then runs the main window's start-up routine.
void DemarrerFenetres(const t_optionsDemarrage& p_options);

// Runs the viewer; returns the process's exit status. "--register-file-types" registers
// the project file type for the installed program and exits; SIGTERM and SIGINT close the
// viewer as its window's close button does, settings saved.
int RunViewer(int argc, char** argv);
