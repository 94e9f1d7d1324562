#pragma once
// XML parts of a zip package (workbooks, OpenDocument files), read as data: elements and
// attributes found by local name whatever their prefix, a size limit per part, and no
// document type declaration (the way to entity bombs and outside entities).

#include <cstdint>
#include <string>

#include <pugixml.hpp>

class TZipPackage;

namespace package_xml {

// The local part of a qualified XML name ("x:sheet" → "sheet").
const char* nomLocal(const char* p_nom);
bool estNomLocal(const pugi::xml_node& n, const char* p_nom);
// The first child element of that local name.
pugi::xml_node enfant(const pugi::xml_node& n, const char* p_nom);
// The attribute of that local name, whatever its prefix.
pugi::xml_attribute attribut(const pugi::xml_node& n, const char* p_nom);

// Nesting depth walked in an OpenDocument part (text spans, row groups).
inline constexpr int32_t kProfondeurMaxOds = 64;
// Appends the text of an OpenDocument paragraph, its spaces, tabs and line breaks included;
// spans nested deeper than a sane document's are left out rather than walked.
void texteParagrapheOds(const pugi::xml_node& n, std::string& pv_texte, int32_t p_profondeur = 0);
// A part parsed into pv_doc, its declaration and lone blank texts kept so that it is
// written back as it came; false with the reason.
bool lireXml(const TZipPackage& p_zip, const std::string& p_nom, uint64_t p_tailleMax, pugi::xml_document& pv_doc,
             std::string& pv_erreur);
// The same on bytes already read.
bool analyserXml(const std::string& p_octets, const std::string& p_nom, pugi::xml_document& pv_doc,
                 std::string& pv_erreur);
// The document's bytes as they go back into the package.
std::string ecrireXml(const pugi::xml_document& p_doc);

}  // namespace package_xml
