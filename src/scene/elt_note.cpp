/*
 * Keeps a note's lines of text in a parameter block and carries them through the binary stream,
 * the DES description and the HTML report. The block reads and writes its lines after the base
 * block's data, so both sides must keep that order. The element owns the block and takes its text
 * from there for each output.
 */
#include "scene/elt_note.h"

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_communes.h"

// ---- t_pEltNote

t_pEltNote::t_pEltNote(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireStringListDeStream(texte, p_stream);
}

void t_pEltNote::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  EcrireObjetDansStream(texte, p_stream);
}

// Works on a copy, so the caller's line is left unchanged. Each call adds one line: "(0,{a}b})/"
// gives "a}b".
void t_pEltNote::DES_InitFromLigneDescription(std::string& p_ligne) {
  std::string reste = p_ligne;
  const size_t parenthese = reste.find('(');
  if (parenthese != std::string::npos) reste.erase(0, parenthese + 1);
  const size_t ouvrante = reste.find('{');
  const size_t fermante = reste.rfind('}');
  // The last "}" closes the line, so that a "}" inside the text survives.
  if (ouvrante != std::string::npos && fermante != std::string::npos && fermante > ouvrante)
    texte.Add(reste.substr(ouvrante + 1, fermante - ouvrante - 1));
  else
    texte.Add("");
}

// ---- t_EltNote

t_EltNote::t_EltNote() : t_EltNote(std::make_unique<t_pEltNote>()) {}

t_EltNote::t_EltNote(std::unique_ptr<t_pEltNote> p_bloc) : f_pEltNote(std::move(p_bloc)) {
  InitCommune();
}

t_EltNote::~t_EltNote() = default;

void t_EltNote::InitCommune() {
  f_genreElt = ELTNOTE;
  ReInitFromParams(false);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  f_genre = "ELTNOTE";
}

void t_EltNote::LignesDES(TStringList& p_liste) const {
  for (const std::string& ligne : LignesCouleurPositionCodeDES(*f_pEltNote)) p_liste.Add(ligne);
  const TStringList& texte = f_pEltNote->texte;
  for (int32_t i = 0; i < texte.Count(); ++i) {
    // Lines a, b and c become "description=(0,{a})/", "({b})/" and "({c})"; a single line a gives
    // "description=(0,{a})". A note without lines writes no description.
    const std::string debut = i == 0 ? "description=(0,{" : "({";
    const std::string fin = i == texte.Count() - 1 ? ")" : ")/";
    p_liste.Add(debut + Trim(texte[i]) + "}" + fin);
  }
}

void t_EltNote::ExportToReport(TStringList& p_stringList, bool /*p_addHeader*/) {
  // Note texts come from project files: escaped before any markup is added.
  AjouterTexteBaliseHTML(p_stringList, HtmlEscape(GetIdentificateur()), "b", true);
  for (const std::string& ligne : f_pEltNote->texte.Lines())
    AjouterTexteBaliseHTML(p_stringList, HtmlEscape(ligne), "", true);
}
