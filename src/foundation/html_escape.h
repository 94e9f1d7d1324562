#pragma once
// Makes a text safe to put inside an HTML fragment as text or as an attribute value.

#include <string>
#include <string_view>

// "&", "<", ">" and '"' replaced by their character references; everything else kept.
std::string HtmlEscape(std::string_view p_texte);
