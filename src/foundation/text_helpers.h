#pragma once
// Small text routines: accent removal, random digits, date texts and sub-text lookups.

#include <cstdint>
#include <string>

class TStringList;

// Accented Latin letters replaced by plain ones ("Œuvre" → "OEuvre"); every other
// character is kept.
std::string SansAccents(const std::string& texte);

// n random decimal digits.
std::string ChiffresAleatoires(int32_t n);

// "yyyymmdd" (year first) or "ddmmyyyy" to "dd-mm-yyyy".
std::string DateTexteToJJMMAAAA(const std::string& texte, bool anneeEnPremier);

// True when every string of the list occurs in the text; an empty string never occurs.
bool TousPresentsDansTexte(const std::string& texte, const TStringList& liste);

// What follows the first occurrence of the sub-text; "" when it is absent.
std::string TexteApresSousChaine(const std::string& sousTexte, const std::string& texte);
// What precedes the first occurrence of the sub-text; the whole text when it is absent.
std::string TexteAvantSousChaine(const std::string& sousTexte, const std::string& texte);
