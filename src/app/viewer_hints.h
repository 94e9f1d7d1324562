#pragma once
// The hints file beside the program (field hints of the measurement-sheet windows, by key)
// and the hint of the main window's logo.

#include <string>
#include <vector>

class TStringList;

inline constexpr const char* kFichierHints = "BrevixHints.txt";

// Reads hints from trimmed lines: a line starting with "#" opens a hint keyed by that whole
// line, other non-empty lines are its text (joined by CR LF). A hint is kept only with a
// key other than "#" and a text; text before the first key is dropped. Lines that are not
// readable text are ignored like empty ones. Appends to the two parallel lists.
void AnalyserLignesHints(const std::vector<std::string>& p_lignes, TStringList& pv_cles, TStringList& pv_textes);

// Reads the hints file of the folder (the program's folder); absent or unreadable, no hints.
void ChargerFichierHints(const std::string& p_dossier, TStringList& pv_cles, TStringList& pv_textes);

// The logo's hint: the company line, "Trimora viewer", the version date and the project
// file stamp, joined by CR LF.
std::string TexteHintLogo();
