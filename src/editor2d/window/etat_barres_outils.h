#pragma once
// A main window's toolbar and dock layout, kept as the binary value "State" under
// <base>\Windows\<window>\ToolbarsX of the registry layer.

#include <string>

class QMainWindow;

// The key for p_fenetre under the registry base (delimiters added where missing).
std::string CleBarresOutils(std::string p_base, const std::string& p_fenetre);
// Read and write failures are logged under p_source, never raised: a lost layout only
// brings the default one back.
void ChargerEtatBarresOutils(QMainWindow& p_fenetre, const std::string& p_cle, const std::string& p_source);
void SauverEtatBarresOutils(const QMainWindow& p_fenetre, const std::string& p_cle, const std::string& p_source);
