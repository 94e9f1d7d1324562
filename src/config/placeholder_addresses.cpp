/*
 * Decides whether a configured address names a host that requests may go to. The address is put in
 * lower case, its http or https prefix is cut off, hoteDe reduces the rest to a bare host, and
 * that host is checked against the reserved domains and last labels. Without either scheme the
 * rest stays empty, which gives an empty host and a refusal.
 */
#include "config/placeholder_addresses.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

std::string minuscules(std::string_view p_texte) {
  std::string r(p_texte);
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool finitPar(std::string_view p_texte, std::string_view p_fin) {
  return p_texte.size() >= p_fin.size() && p_texte.substr(p_texte.size() - p_fin.size()) == p_fin;
}

// The host of an address that starts with its scheme: without user, port and path.
std::string hoteDe(std::string_view p_reste) {
  std::string_view autorite = p_reste.substr(0, p_reste.find_first_of("/?#"));
  if (const size_t arobase = autorite.rfind('@'); arobase != std::string_view::npos) autorite.remove_prefix(arobase + 1);
  // A bracketed IPv6 host is cut at its bracket, because its own colons would be taken for the
  // port. With no closing bracket, npos + 1 wraps to 0 and the host comes out empty.
  if (!autorite.empty() && autorite.front() == '[') return std::string(autorite.substr(0, autorite.find(']') + 1));
  std::string hote = minuscules(autorite.substr(0, autorite.find(':')));
  while (!hote.empty() && hote.back() == '.') hote.pop_back();
  return hote;
}

}  // namespace

bool AdresseServeurReelle(const std::string& p_adresse) {
  const std::string adresse = minuscules(p_adresse);
  std::string_view reste;
  for (std::string_view schema : {"https://", "http://"})
    if (adresse.compare(0, schema.size(), schema) == 0) reste = std::string_view(adresse).substr(schema.size());
  const std::string hote = hoteDe(reste);
  if (hote.empty() || hote == "[]") return false;
  static constexpr std::array<std::string_view, 3> kDomainesExemple = {"example.com", "example.net", "example.org"};
  for (std::string_view domaine : kDomainesExemple)
    if (hote == domaine || finitPar(hote, "." + std::string(domaine))) return false;
  static constexpr std::array<std::string_view, 3> kNomsReserves = {"example", "invalid", "test"};
  const size_t point = hote.rfind('.');
  const std::string_view dernier = std::string_view(hote).substr(point == std::string::npos ? 0 : point + 1);
  for (std::string_view nom : kNomsReserves)
    if (dernier == nom) return false;
  return true;
}
