/*
 * Turns the bytes of one zip part into a pugixml tree, looks nodes up in it and writes it back as
 * bytes. lireXml fetches the part under its size limit and passes the bytes to analyserXml, which
 * reports success only for well-formed XML without a doctype. The finders return an empty pugixml
 * handle when nothing matches, and such a handle can be queried further without a null check.
 */
#include "platform/package_xml.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/zip_package.h"

namespace package_xml {

const char* nomLocal(const char* p_nom) {
  const char* deuxPoints = std::strrchr(p_nom, ':');
  return deuxPoints ? deuxPoints + 1 : p_nom;
}

bool estNomLocal(const pugi::xml_node& n, const char* p_nom) {
  return n.type() == pugi::node_element && std::strcmp(nomLocal(n.name()), p_nom) == 0;
}

pugi::xml_node enfant(const pugi::xml_node& n, const char* p_nom) {
  for (pugi::xml_node c : n.children())
    if (estNomLocal(c, p_nom)) return c;
  return {};
}

pugi::xml_attribute attribut(const pugi::xml_node& n, const char* p_nom) {
  for (pugi::xml_attribute a : n.attributes())
    if (std::strcmp(nomLocal(a.name()), p_nom) == 0) return a;
  return {};
}

bool analyserXml(const std::string& p_octets, const std::string& p_nom, pugi::xml_document& pv_doc,
                 std::string& pv_erreur) {
  // pugixml drops a doctype silently by default, so parse_doctype is what puts it in the tree for
  // the loop below to find and refuse.
  const pugi::xml_parse_result r = pv_doc.load_buffer(
      p_octets.data(), p_octets.size(),
      pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
  if (!r) {
    pv_erreur = "damaged XML in " + p_nom + ": " + r.description();
    return false;
  }
  for (pugi::xml_node n : pv_doc.children())
    if (n.type() == pugi::node_doctype) {
      pv_erreur = "document type declaration refused in " + p_nom;
      return false;
    }
  return true;
}

bool lireXml(const TZipPackage& p_zip, const std::string& p_nom, uint64_t p_tailleMax, pugi::xml_document& pv_doc,
             std::string& pv_erreur) {
  std::string octets;
  if (!p_zip.Read(p_nom, p_tailleMax, octets, pv_erreur)) return false;
  return analyserXml(octets, p_nom, pv_doc, pv_erreur);
}

void texteParagrapheOds(const pugi::xml_node& n, std::string& pv_texte, int32_t p_profondeur) {
  if (p_profondeur > kProfondeurMaxOds) return;
  for (pugi::xml_node c : n.children()) {
    // A space element stands for a run: c="3" gives three blanks, a missing c or c="0" gives one,
    // and c="5000" stops at 1000, so a small file cannot ask for a huge string.
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) pv_texte += c.value();
    else if (estNomLocal(c, "s")) pv_texte.append(size_t(std::clamp(attribut(c, "c").as_int(1), 1, 1000)), ' ');
    else if (estNomLocal(c, "tab")) pv_texte += '\t';
    else if (estNomLocal(c, "line-break")) pv_texte += '\n';
    else if (c.type() == pugi::node_element) texteParagrapheOds(c, pv_texte, p_profondeur + 1);
  }
}

std::string ecrireXml(const pugi::xml_document& p_doc) {
  std::ostringstream s;
  // Raw format with no indent adds no blanks between elements, which a later reading could take
  // for text.
  p_doc.save(s, "", pugi::format_raw, pugi::encoding_utf8);
  return s.str();
}

}  // namespace package_xml
