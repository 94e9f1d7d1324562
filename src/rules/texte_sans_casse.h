#pragma once
// Names found in the rules' texts whatever their letter case.

#include <string>

// A lower-case copy whose byte positions are the text's: the code page's letters when that
// keeps every byte in place, else the ASCII letters only.
std::string MinusculesEnPlace(const std::string& p_texte);
// Every occurrence of the key, ignoring case, replaced by the value text; an empty key
// leaves the text.
std::string RemplacerSansCasse(const std::string& p_texte, const std::string& p_cle, const std::string& p_valeur);
