// The element record of project and design streams, and the element's text forms
// (DES name lines, list line, report fragment).

#include <exception>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "platform/text_file.h"
#include "scene/element3d.h"
#include "scene/param_block.h"

namespace {

// The name a record and the DES lines carry: the block's when there is one.
std::string nomEnregistre(const t_element3D& p_elt) {
  if (const t_pElt* bloc = p_elt.GetPElt()) return bloc->nom;
  return p_elt.f_identificateur;
}

// The destination is passed in as a callable, so the text file and the string list receive
// identical lines. A hidden element named A gives "nom=A" then "visible=0"; a blank name gives the
// second line alone.
template <class AddLine>
void lignesNomEtVisibilite(const t_element3D& p_elt, AddLine add) {
  const std::string nom = nomEnregistre(p_elt);
  if (!Trim(nom).empty()) add("nom=" + nom);
  add(std::string("visible=") + (p_elt.f_aDessiner ? "1" : "0"));
}

}  // namespace

// Takes the fields in the order WriteElt3dToStream puts them: kind, name, visibility, own data,
// children. Any change to one method must be made in the other, or all that follows is read out of
// step.
void t_element3D::createFromStream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType,
                                   const t_CreateNewElement& p_createElement) {
  // Defaults come first, so that a field the record does not supply has a value and the values
  // read are not overwritten.
  InitDefaults();
  f_genreElt = t_genreElt(ReadByteFromStream(p_stream));
  f_identificateur = ReadStringFromStream(p_stream);
  f_aDessiner = ReadBooleanFromStream(p_stream);
  ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  // Runs once the element's own data is in and before its children are read.
  ReInitFromParams(false);
  ReadChildrenFromStream(p_stream, p_version, p_reelType, p_createElement);
}

// Each of the three tests can refuse the element alone. A null exclusion list excludes nothing,
// and its entries are compared by address, not by name.
bool t_element3D::PassesStreamFilter(const t_chaine8& /*p_version*/,
                                     const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                                     const ElementRefs* p_listeElementNotSaved,
                                     bool p_saveOnlyVisibleElements) {
  if (p_listeGenreElementNotSaved.Contains(GetGenreElt())) return false;
  if (p_saveOnlyVisibleElements && !f_aDessiner) return false;
  if (p_listeElementNotSaved != nullptr)
    for (const t_element3D* e : *p_listeElementNotSaved)
      if (e == this) return false;
  return true;
}

void t_element3D::WriteElt3dToStream(TStream* p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType,
                                     const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                                     const ElementRefs* p_listeElementNotSaved,
                                     bool p_saveOnlyVisibleElements) {
  if (p_stream == nullptr) return;
  // The filter runs before the first byte, so a refused element leaves nothing in the stream, and
  // its children are not written either.
  if (!PassesStreamFilter(p_version, p_listeGenreElementNotSaved, p_listeElementNotSaved,
                          p_saveOnlyVisibleElements))
    return;
  WriteByteToStream(*p_stream, GetGenreElt());
  WriteStringToStream(*p_stream, nomEnregistre(*this));
  WriteBooleanToStream(*p_stream, f_aDessiner);
  try {
    // Only the element's own data is inside the try. Children are written after it, so a failure
    // in a child is labelled with that child and does not collect a prefix from each ancestor. The
    // kind, name and visibility are already in the stream when the error leaves.
    WriteDataToStream(*p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
  } catch (const std::exception& e) {
    // The save's caller shows the element with the cause.
    throw EWriteError(f_genre + " | " + GetIdentificateur() + ": " + e.what());
  }
  WriteChildrenToStream(*p_stream, p_version, p_reelType, p_listeGenreElementNotSaved,
                        p_listeElementNotSaved, p_saveOnlyVisibleElements);
}

void t_element3D::Ecrire_DansfichierDes(TTextFileWriter& p_fichier) {
  lignesNomEtVisibilite(*this, [&](const std::string& l) { p_fichier.WriteLn(l); });
}

void t_element3D::Ecrire_DansStringList(TStringList& p_StringList, const std::string&,
                                        const TStringList*, bool, bool) {
  lignesNomEtVisibilite(*this, [&](const std::string& l) { p_StringList.Add(l); });
}

TStringList& t_element3D::Liste(TStringList& p_source, int32_t p_niveau,
                                const std::string& p_carac) {
  std::string ligne;
  // Level 2 with "-" gives "--" before the identifier; level 0 or below gives no prefix.
  for (int32_t i = 0; i < p_niveau; ++i) ligne += p_carac;
  p_source.Add(ligne + f_identificateur);
  return p_source;
}

void t_element3D::ExportToReport(TStringList& p_stringList, bool /*p_addHeader*/) {
  // Escaping keeps characters such as "<" or "&" in an identifier from being taken as markup.
  AjouterTexteBaliseHTML(p_stringList, HtmlEscape(GetIdentificateur()), "b", true);
}
