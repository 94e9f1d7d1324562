#pragma once
// Starting outside programs and waiting for them, listing and stopping processes.
// Programs are started from an argument vector; no text ever goes through a shell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList;

// Splits a command line into arguments as the original platform does: blanks
// separate, double quotes group, a backslash before a quote makes it literal
// (2n backslashes and a quote give n backslashes and a grouping quote).
std::vector<std::string> SplitCommandLine(std::string_view ligne);

// Starts the command line "program parameters" in the working folder (the caller's
// when empty) and waits in steps of 200 ms, pumping messages between steps when
// asked. With the time limit, a program still running after it is stopped (SIGTERM,
// then SIGKILL) and the result is false. True when the program ended by itself.
// The show-window value is accepted for the callers' sake and has no effect.
bool LancerProcessusEtAttendre(const std::string& programme, const std::string& parametres,
                               int32_t affichage, const std::string& dossierTravail,
                               bool traiterMessages, bool avecDelai, int32_t delaiMs);
// The same with the arguments already split (the program is not part of them).
bool LancerProcessusEtAttendre(const std::string& programme, const std::vector<std::string>& arguments,
                               int32_t affichage, const std::string& dossierTravail,
                               bool traiterMessages, bool avecDelai, int32_t delaiMs);

// Starts the program with the arguments and waits until it ends, pumping messages
// between steps when asked. Its exit status; -1 when it could not be started, -2 when
// a signal ended it.
int32_t LancerProcessusStatutSortie(const std::string& programme, const std::vector<std::string>& arguments,
                                   bool traiterMessages);

// Opens a file: an executable file is started with the split parameters, any other
// file or address goes to the desktop's opener. Returns the process id, or 0 when
// nothing could be started. With the wait flag, pumps messages until the process
// ends or the application is terminating.
int64_t ExecuterEtAttendre(const std::string& fichier, const std::string& parametres, bool attendre,
                           int32_t commandeAffichage);

// Elevation is not available here: always raises EOSError (operation not supported).
void ExecuterEnAdministrateur(void* proprietaire, const std::string& programme, const std::string& parametres);

// Clears the list and adds the executable name of every running process, by process id.
void ListeProcessus(TStringList& liste);

// The name of the first process whose lower-cased name begins with the first 15
// characters of the given one, lower-cased; "" when none.
std::string TrouverProcessusParPrefixe(const std::string& nom);

// Ends (SIGKILL) every process of the current user, other than this one and pid 1,
// whose executable name equals the given one ignoring case; a name holding "/" is
// compared with the executable's full path. Result of the last attempt; false when
// no process matched.
bool TuerProcessus(const std::string& nom);
