#pragma once
// The application's plain message box: a caption, a text and an OK button.

#include <string>

void MessageSimple(const std::string& titre, const std::string& texte);
