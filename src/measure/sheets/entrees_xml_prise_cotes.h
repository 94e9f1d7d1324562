#pragma once
// One table of a sheet's stored entries serves its XML reader and writer, so a key
// cannot be written in one order and read in another. For the sheets' sources only.

#include <pugixml.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "foundation/UnitConversionUnite.h"
#include "measure_model/UnitPriseCotesBase.h"

namespace entrees_xml {

template <class C>
using t_champ = std::variant<int32_t C::*, float C::*, std::string C::*>;

template <class C>
struct t_entree {
  const char* cle;
  t_champ<C> champ;
  float defaut = 0;  // a real or integer whose text does not parse
};

// The base's identifier seen as a member of the kind.
template <class C>
constexpr std::string C::*Identificateur() {
  return static_cast<std::string C::*>(&t_PriseCotesOD::f_identificateur);
}

// Reads the entries of the table from the root (names compared exactly); every other
// name goes to the specification values. p_lu, when given, marks (in table order) the
// entries that were present.
template <class C>
void Lire(C& p_feuille, std::span<const t_entree<C>> p_table, const pugi::xml_node& p_Node,
          bool* p_lu = nullptr) {
  for (pugi::xml_node info = p_Node.first_child(); info; info = info.next_sibling()) {
    if (info.type() != pugi::node_element) continue;
    const std::string nom = info.attribute("name").value();
    const std::string data = info.attribute("data").value();
    bool trouve = false;
    for (size_t i = 0; i < p_table.size(); ++i) {
      const t_entree<C>& entree = p_table[i];
      if (nom != entree.cle) continue;
      trouve = true;
      if (p_lu) p_lu[i] = true;
      if (auto* e = std::get_if<int32_t C::*>(&entree.champ))
        p_feuille.**e = StrToIntDefaut(data, int32_t(entree.defaut));
      else if (auto* r = std::get_if<float C::*>(&entree.champ))
        p_feuille.**r = StrToReel(data, true, entree.defaut);
      else
        p_feuille.*std::get<std::string C::*>(entree.champ) = data;
      break;
    }
    if (!trouve) p_feuille.LoadSailSpecValue(nom, data);
  }
}

// Clears the root, writes the table's entries in order, then the specification values.
template <class C>
void Ecrire(const C& p_feuille, std::span<const t_entree<C>> p_table, pugi::xml_node& p_Node) {
  while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
  for (const t_entree<C>& entree : p_table) {
    std::string texte;
    if (auto* e = std::get_if<int32_t C::*>(&entree.champ)) texte = EntierXML(p_feuille.**e);
    else if (auto* r = std::get_if<float C::*>(&entree.champ)) texte = ReelXML(p_feuille.**r);
    else texte = p_feuille.*std::get<std::string C::*>(entree.champ);
    AjouterInfoXML(p_Node, entree.cle).append_attribute("data") = texte.c_str();
  }
  p_feuille.SaveSailSpecValuesToNodeXML(p_Node);
}

// Appends the comment lines, CR LF between them.
inline void AjouterAuCommentaire(std::string& p_commentaire, const TStringList& p_lignes) {
  for (const std::string& ligne : p_lignes.Lines()) {
    if (!p_commentaire.empty()) p_commentaire += "\r\n";
    p_commentaire += ligne;
  }
}

}  // namespace entrees_xml
