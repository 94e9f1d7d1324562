/*
 * Reads, edits and saves xlsx and ods workbooks by changing the XML inside their zip package.
 * Charger looks for macros, reads the entries into the Modele as bytes and parses the parts it
 * works on. The editing methods find a sheet or cell in those trees, splitting or adding elements
 * as needed, and Enregistrer writes trees and remaining bytes back in entry order. The Modele is
 * the state the methods share; Nouveau and Charger replace it whole, so nodes taken from it before
 * are then dead. Rows, columns and sheets are 0-based, and the cell methods ignore positions out
 * of range.
 */
#include "platform/spreadsheet_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/package_xml.h"
#include "platform/spreadsheet_reader.h"
#include "platform/zip_package.h"

using package_xml::attribut;
using package_xml::enfant;
using package_xml::estNomLocal;
using package_xml::nomLocal;
using package_xml::texteParagrapheOds;

// The package in memory. An entry has its name in ordre and its content in octets or in xml, not
// in both. nouvellePartie, supprimerPartie and Charger keep the three in step; Enregistrer depends
// on it, since it walks ordre, takes the tree when there is one and falls back on the bytes.
struct TSpreadsheetDocument::Modele {
  // The package's entries in their order; an entry is either kept as bytes or parsed.
  std::vector<std::string> ordre;
  // Entries that are not parsed go back into the saved package from here, byte for byte. Charger
  // takes a part out once its tree is in xml.
  std::map<std::string, std::string> octets;
  // Nodes handed out by the helpers point into these documents. They stay usable while other parts
  // are added or removed, but not after their own part is replaced.
  std::map<std::string, std::unique_ptr<pugi::xml_document>> xml;
  // xlsx: the shared strings (read only: written cells hold their text inline).
  std::vector<std::string> chaines;
  // Styles made for a font colour, by (former style, colour), so that a colour written
  // many times adds one style.
  std::map<std::pair<std::string, uint32_t>, std::string> stylesCouleur;

  // The part must have been parsed: at() throws std::out_of_range otherwise. Hence the count()
  // tests in feuillesXlsx, tableurOds and partieStylesXlsx before they call it.
  pugi::xml_document& doc(const std::string& p_nom) { return *xml.at(p_nom); }
  bool aPartie(const std::string& p_nom) const { return xml.count(p_nom) || octets.count(p_nom); }
  // Gives an empty document to fill. A known entry keeps its place in the order and a new one goes
  // last; former bytes or a former tree are dropped, so nodes held from that tree become invalid.
  pugi::xml_document& nouvellePartie(const std::string& p_nom) {
    if (!aPartie(p_nom)) ordre.push_back(p_nom);
    octets.erase(p_nom);
    auto& d = xml[p_nom];
    d = std::make_unique<pugi::xml_document>();
    return *d;
  }
  // Forgets the entry in all three containers. A name that is not there changes nothing, which
  // lets SupprimerFeuille ask for a relationships entry the sheet may not have.
  void supprimerPartie(const std::string& p_nom) {
    ordre.erase(std::remove(ordre.begin(), ordre.end(), p_nom), ordre.end());
    octets.erase(p_nom);
    xml.erase(p_nom);
  }
};

namespace {

// Entry names are looked up exactly as written here, with case and without a leading slash; the
// content types, by contrast, name parts with one ("/xl/workbook.xml").
constexpr const char* kTypesContenuDoc = "[Content_Types].xml";
constexpr const char* kClasseurDoc = "xl/workbook.xml";
constexpr const char* kRelationsClasseurDoc = "xl/_rels/workbook.xml.rels";
constexpr const char* kContenuOdsDoc = "content.xml";
constexpr const char* kTypeFeuilleDoc = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kRelFeuilleDoc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kRelStylesDoc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
// A document may bind these namespaces to prefixes of its own choice, so new elements and
// attributes get their prefix through prefixeNs, which searches the root by URI, and not from a
// fixed text.
constexpr const char* kNsOdsTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kNsOdsOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kNsOdsText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kNsOdsStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr const char* kNsOdsFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";

// Works byte by byte. The cast to uint8_t is needed because std::tolower has undefined behaviour
// for a negative char, which bytes of UTF-8 text can be.
std::string minuscules(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

bool egauxSansCasse(const std::string& a, const std::string& b) { return minuscules(a) == minuscules(b); }

// Column letters count in base 26 without a zero, hence the n - 1 at each step. Column 27 gives n
// = 28: 27 % 26 = 1 puts 'B', then n = 27 / 26 = 1 puts 'A' in front, so "AB". Column 0 is "A" and
// column 25 is "Z".
std::string lettresColonne(int32_t p_colonne0) {
  std::string s;
  for (int32_t n = p_colonne0 + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), char('A' + (n - 1) % 26));
  return s;
}

// The prefix ("x:" or "") of an element's name, for the new elements put beside it.
std::string prefixe(const pugi::xml_node& n) {
  // The colon is kept in the result, so a caller can put a local name straight behind it, with or
  // without a prefix: "x:row" gives "x:" and "row" gives "".
  const char* p = std::strrchr(n.name(), ':');
  return p ? std::string(n.name(), size_t(p - n.name()) + 1) : std::string();
}

// The prefix declared on the root for a namespace; declared under p_defaut when missing.
std::string prefixeNs(pugi::xml_node p_racine, const char* p_uri, const char* p_defaut) {
  // Only prefixed declarations count. A default xmlns with the same URI is passed over, because
  // attributes without a prefix belong to no namespace and the result is used for attributes too.
  for (pugi::xml_attribute a : p_racine.attributes()) {
    const std::string nom = a.name();
    if (nom.rfind("xmlns:", 0) == 0 && std::strcmp(a.value(), p_uri) == 0) return nom.substr(6) + ":";
  }
  p_racine.append_attribute(("xmlns:" + std::string(p_defaut)).c_str()) = p_uri;
  return std::string(p_defaut) + ":";
}

// The root whatever its name or prefix; prefixeNs needs it to search or add namespace declarations
// that hold for the whole document.
pugi::xml_node racine(const pugi::xml_document& d) { return d.document_element(); }

// A number text as the document stores it: the shortest form that reads back the same.
bool lireNombre(const std::string& p_texte, double& pv_valeur) {
  // The empty text must be turned away before front() and back() are called. Text with a blank at
  // either end stays text, so that the blank is not lost by turning it into a number.
  if (p_texte.empty() || std::isspace(uint8_t(p_texte.front())) || std::isspace(uint8_t(p_texte.back()))) return false;
  const char* fin = p_texte.data() + p_texte.size();
  // from_chars ignores the locale, so "1.5" is a number and "1,5" is not. The end test refuses
  // "12abc", which parses only up to "12", and isfinite refuses "inf" and "nan", which from_chars
  // accepts.
  const auto r = std::from_chars(p_texte.data(), fin, pv_valeur);
  return r.ec == std::errc() && r.ptr == fin && std::isfinite(pv_valeur);
}

// to_chars without a precision writes the shortest text that reads back to the same double, with a
// point in any locale: 0.1 gives "0.1". The longest such text for a double is far below 64
// characters, so the error code is not looked at.
std::string texteNombre(double v) {
  char tampon[64];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  return std::string(tampon, r.ptr);
}

// Six digits from the highest down, one for each 4 bits: 0x1A2B3C gives "1A2B3C". With p_avecAlpha
// an opaque "FF" stands in front, "FF1A2B3C", as the xlsx rgb attribute has it; ods takes the six
// digits alone.
std::string couleurHex(uint32_t p_rgb, bool p_avecAlpha) {
  static const char* chiffres = "0123456789ABCDEF";
  std::string s = p_avecAlpha ? "FF" : "";
  for (int decalage = 20; decalage >= 0; decalage -= 4) s += chiffres[(p_rgb >> decalage) & 0xF];
  return s;
}

// A sheet name as it stands before "!" (xlsx) or "." (ods) in a reference.
std::string referenceFeuille(const std::string& p_nom) {
  // Letters, digits and underscores with no digit in front need no quotes. Other names, the empty
  // one included, are quoted with inner quotes doubled: Sales stays Sales, 2024 becomes '2024' and
  // Bob's becomes 'Bob''s'.
  bool simple = !p_nom.empty() && !std::isdigit(uint8_t(p_nom[0]));
  for (char c : p_nom)
    if (!(std::isalnum(uint8_t(c)) || c == '_')) simple = false;
  if (simple) return p_nom;
  std::string s = "'";
  for (char c : p_nom) s += c == '\'' ? std::string("''") : std::string(1, c);
  return s + "'";
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends: "A!" to "AA!" gives one change for each match. An empty
// search text matches at every position and is refused at the start.
void remplacerTout(std::string& s, const std::string& de, const std::string& vers) {
  if (de.empty()) return;
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + vers.size())) s.replace(p, de.size(), vers);
}

// Overwrites the attribute or adds it when missing. It looks for the exact name, without a
// namespace, which suits the unprefixed attributes of xlsx.
void fixerNombre(pugi::xml_node n, const char* p_attribut, long p_valeur) {
  pugi::xml_attribute a = n.attribute(p_attribut);
  if (!a) a = n.append_attribute(p_attribut);
  a = p_valeur;
}

// The text counterpart of fixerNombre: it avoids a second attribute of the same name, which would
// make the XML ill-formed.
void fixerAttribut(pugi::xml_node n, const char* p_attribut, const std::string& p_valeur) {
  pugi::xml_attribute a = n.attribute(p_attribut);
  if (!a) a = n.append_attribute(p_attribut);
  a = p_valeur.c_str();
}

// ---------------------------------------------------------------- xlsx

const char* kNouveauTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";
// Its one relationship leads a reader from the package to xl/workbook.xml, so the target has to
// agree with kClasseurDoc.
const char* kNouveauRelsRacine =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
// The r:id of the sheet must match an Id in kNouveauRelsClasseur, since feuillesXlsx finds the
// sheet's part through that pair only.
const char* kNouveauClasseur =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// Targets are relative to xl/: cibleRelation turns "worksheets/sheet1.xml" into
// "xl/worksheets/sheet1.xml", the entry Nouveau creates.
const char* kNouveauRelsClasseur =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";
// The empty sheetData is the place where celluleXlsx adds rows.
const char* kNouvelleFeuille =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData/></worksheet>";
// Serves new workbooks and those loaded without a styles part. It holds one font and one cell
// format, both of index 0, which is what a cell without an "s" attribute uses and what
// CouleurPolice starts from. The two fills are there because spreadsheet programs reserve the
// first two for "none" and "gray125".
const char* kNouveauxStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// A sheet as feuillesXlsx found it. It is a snapshot: after a sheet is added or removed the list
// has to be fetched again.
struct FeuilleXlsx {
  // A handle into the workbook's tree, so a change made through it changes the workbook.
  pugi::xml_node element;  // <sheet> of the workbook
  // The entry name of the sheet's part, or "" when its relationship is missing, external or
  // refused.
  std::string partie;
};

// Resolves a relationship of the workbook to an entry name. A target with a leading slash counts
// from the package root, another from xl/: "/xl/styles.xml" and "styles.xml" both give
// "xl/styles.xml". The result is "" for an unknown id, for an external target and for a name that
// ZipEntryNameIsSafe refuses.
std::string cibleRelation(const pugi::xml_document& p_rels, const std::string& p_id) {
  for (pugi::xml_node r : enfant(p_rels, "Relationships").children())
    if (estNomLocal(r, "Relationship") && p_id == r.attribute("Id").as_string()) {
      if (std::strcmp(r.attribute("TargetMode").as_string(), "External") == 0) return {};
      const std::string cible = r.attribute("Target").as_string();
      const std::string partie = !cible.empty() && cible[0] == '/' ? cible.substr(1) : "xl/" + cible;
      return ZipEntryNameIsSafe(partie) ? partie : std::string();
    }
  return {};
}

// Lists the sheets in workbook order, which is the order the public sheet indices follow. It walks
// the tree on each call, so it shows sheets just added, removed or renamed.
std::vector<FeuilleXlsx> feuillesXlsx(TSpreadsheetDocument::Modele& m) {
  std::vector<FeuilleXlsx> res;
  if (!m.xml.count(kClasseurDoc)) return res;
  const bool avecRels = m.xml.count(kRelationsClasseurDoc) != 0;
  for (pugi::xml_node s : enfant(enfant(m.doc(kClasseurDoc), "workbook"), "sheets").children())
    if (estNomLocal(s, "sheet"))
      res.push_back({s, avecRels ? cibleRelation(m.doc(kRelationsClasseurDoc), attribut(s, "id").as_string()) : ""});
  return res;
}

// Returns the workbook's list of names, or an empty node when there is none and p_creer is false;
// looping over the children of an empty node does nothing, so callers need no test. The list is
// created only when a name is about to be added.
pugi::xml_node nomsDefinis(TSpreadsheetDocument::Modele& m, bool p_creer) {
  pugi::xml_node classeur = enfant(m.doc(kClasseurDoc), "workbook");
  pugi::xml_node noms = enfant(classeur, "definedNames");
  if (noms || !p_creer) return noms;
  // definedNames follows sheets, functionGroups and externalReferences.
  pugi::xml_node apres = enfant(classeur, "sheets");
  // The later of the two that is present wins, because the schema fixes the order of the
  // workbook's children and definedNames has to come behind both.
  for (const char* n : {"functionGroups", "externalReferences"})
    if (enfant(classeur, n)) apres = enfant(classeur, n);
  return classeur.insert_child_after((prefixe(classeur) + "definedNames").c_str(), apres);
}

// Makes a new part known to the package: a relationship from the workbook and a content type.
// p_partie must begin with "xl/", as three characters are cut off for the target. pv_id receives
// the id, which a sheet entry then has to quote.
void ajouterRelationEtType(TSpreadsheetDocument::Modele& m, const std::string& p_partie, const char* p_typeRel,
                           const char* p_typeContenu, std::string& pv_id) {
  pugi::xml_node rels = enfant(m.doc(kRelationsClasseurDoc), "Relationships");
  std::set<std::string> ids;
  for (pugi::xml_node r : rels.children()) ids.insert(r.attribute("Id").as_string());
  // The first free number is taken: with rId1 and rId3 in use the new id is rId2.
  int n = 1;
  while (ids.count("rId" + std::to_string(n))) ++n;
  pv_id = "rId" + std::to_string(n);
  pugi::xml_node r = rels.append_child((prefixe(rels) + "Relationship").c_str());
  r.append_attribute("Id") = pv_id.c_str();
  r.append_attribute("Type") = p_typeRel;
  r.append_attribute("Target") = p_partie.substr(3).c_str();  // relative to xl/
  pugi::xml_node types = enfant(m.doc(kTypesContenuDoc), "Types");
  pugi::xml_node o = types.append_child((prefixe(types) + "Override").c_str());
  o.append_attribute("PartName") = ("/" + p_partie).c_str();
  o.append_attribute("ContentType") = p_typeContenu;
}

// Undoes ajouterRelationEtType for a part, so that neither list names an entry that is gone. As
// there, p_partie must begin with "xl/".
void retirerRelationEtType(TSpreadsheetDocument::Modele& m, const std::string& p_partie) {
  pugi::xml_node rels = enfant(m.doc(kRelationsClasseurDoc), "Relationships");
  for (pugi::xml_node r = rels.first_child(); r;) {
    // The next sibling is fetched first, since removing a node frees it and the loop could not go
    // on from it.
    pugi::xml_node suivant = r.next_sibling();
    const std::string cible = r.attribute("Target").as_string();
    // The target may be written relative to xl/ or from the package root; both spellings mean the
    // same part.
    if (cible == p_partie.substr(3) || cible == "/" + p_partie) rels.remove_child(r);
    r = suivant;
  }
  pugi::xml_node types = enfant(m.doc(kTypesContenuDoc), "Types");
  for (pugi::xml_node o = types.first_child(); o;) {
    pugi::xml_node suivant = o.next_sibling();
    if (("/" + p_partie) == o.attribute("PartName").as_string()) types.remove_child(o);
    o = suivant;
  }
}

// Looks for the styles relationship and gives its part only when that part is parsed, so the
// result can go straight to doc(). Otherwise it is "".
std::string partieStylesXlsx(TSpreadsheetDocument::Modele& m) {
  for (pugi::xml_node r : enfant(m.doc(kRelationsClasseurDoc), "Relationships").children())
    if (std::strcmp(r.attribute("Type").as_string(), kRelStylesDoc) == 0) {
      const std::string p = cibleRelation(m.doc(kRelationsClasseurDoc), r.attribute("Id").as_string());
      if (m.xml.count(p)) return p;
    }
  return {};
}

// The styles part, made when the workbook has none.
std::string assurerStylesXlsx(TSpreadsheetDocument::Modele& m) {
  // An existing part is used as it is. Only a missing one is built from kNouveauxStyles and
  // registered, so repeated calls add nothing more.
  std::string partie = partieStylesXlsx(m);
  if (!partie.empty()) return partie;
  partie = "xl/styles.xml";
  std::string erreur, id;
  package_xml::analyserXml(kNouveauxStyles, partie, m.nouvellePartie(partie), erreur);
  ajouterRelationEtType(m, partie, kRelStylesDoc, "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
                        id);
  return partie;
}

// Copies cell formats of another workbook's styles into this one's, each with the font,
// fill, border and number format it uses; indices of the source map to the copies'.
class CopieStylesXlsx {
public:
  // Both nodes are styleSheet elements. The source is only read; the copies are appended to the
  // target's lists, so the indices its own cells use stay right.
  CopieStylesXlsx(pugi::xml_node p_source, pugi::xml_node p_cible) : f_source(p_source), f_cible(p_cible) {}

  // The target's index of the source's cell format p_xf; 0 (the default) when it is missing.
  long format(long p_xf) {
    // Each source format is copied once and its index remembered, or a sheet with thousands of
    // cells in one format would add thousands of equal formats.
    const auto it = f_formats.find(p_xf);
    if (it != f_formats.end()) return it->second;
    long res = 0;
    // Cells name a format by its position in cellXfs, so the source's number means nothing in the
    // target until the format is copied and has a position there.
    pugi::xml_node xf = nieme(enfant(f_source, "cellXfs"), "xf", p_xf);
    pugi::xml_node formats = enfant(f_cible, "cellXfs");
    if (xf && formats) {
      pugi::xml_node copie = formats.append_copy(xf);
      // The cell style goes back to the target's default one.
      if (pugi::xml_attribute a = copie.attribute("xfId")) a = 0;
      // The copy still holds the source's positions in the font, fill and border lists. Each is
      // replaced by the position of a copy in the target's list.
      remapper(copie, "fontId", "fonts", "font", f_polices);
      remapper(copie, "fillId", "fills", "fill", f_remplissages);
      remapper(copie, "borderId", "borders", "border", f_bordures);
      if (pugi::xml_attribute a = copie.attribute("numFmtId")) a = formatNombre(a.as_int());
      // The copy was appended last, so its index is the count less one: with 4 formats before,
      // compter gives 5 and the result is 4.
      res = compter(formats, "xf") - 1;
    }
    f_formats[p_xf] = res;
    return res;
  }

private:
  // Counts only children of the given local name, so comments or other nodes between them do not
  // shift the positions. An index past the end, or a negative one, gives an empty node.
  static pugi::xml_node nieme(pugi::xml_node p_liste, const char* p_nom, long p_index) {
    long i = 0;
    for (pugi::xml_node c : p_liste.children())
      if (estNomLocal(c, p_nom) && i++ == p_index) return c;
    return {};
  }
  // Counts the elements and also writes the number to the list's "count" attribute, so it has to
  // run after each append to keep that attribute true.
  static long compter(pugi::xml_node p_liste, const char* p_nom) {
    long n = 0;
    for (pugi::xml_node c : p_liste.children()) n += estNomLocal(c, p_nom) ? 1 : 0;
    fixerNombre(p_liste, "count", n);
    return n;
  }
  // Copies the element that one attribute of a cell format points at, and points the attribute at
  // the copy. pv_memo belongs to one kind of element and makes formats with the same font share
  // one copy. If the element or the target's list is missing the index becomes 0.
  void remapper(pugi::xml_node p_xf, const char* p_attribut, const char* p_liste, const char* p_nom,
                std::map<long, long>& pv_memo) {
    pugi::xml_attribute a = p_xf.attribute(p_attribut);
    if (!a) return;
    const long source = a.as_int();
    auto it = pv_memo.find(source);
    if (it == pv_memo.end()) {
      pugi::xml_node element = nieme(enfant(f_source, p_liste), p_nom, source);
      pugi::xml_node liste = enfant(f_cible, p_liste);
      long index = 0;
      if (element && liste) {
        liste.append_copy(element);
        index = compter(liste, p_nom) - 1;
      }
      it = pv_memo.emplace(source, index).first;
    }
    a = it->second;
  }
  // Built-in number formats (below 164) are the same everywhere; custom ones are copied.
  long formatNombre(long p_id) {
    // Custom formats are matched by their numFmtId and not by position, unlike fonts, fills and
    // borders.
    if (p_id < 164) return p_id;
    const auto it = f_nombres.find(p_id);
    if (it != f_nombres.end()) return it->second;
    pugi::xml_node source;
    for (pugi::xml_node n : enfant(f_source, "numFmts").children())
      if (n.attribute("numFmtId").as_int() == p_id) source = n;
    long id = 0;
    if (source) {
      pugi::xml_node liste = enfant(f_cible, "numFmts");
      // numFmts is put first because the schema wants it ahead of the other children of
      // styleSheet.
      if (!liste) liste = f_cible.prepend_child((prefixe(f_cible) + "numFmts").c_str());
      id = 164;
      // Takes the number after the highest in use, and at least 164: a target with 164 and 170
      // gives 171. This keeps the copy from meeting a different format that has the same number in
      // the target.
      for (pugi::xml_node n : liste.children()) id = std::max(id, long(n.attribute("numFmtId").as_int()) + 1);
      liste.append_copy(source).attribute("numFmtId") = id;
      compter(liste, "numFmt");
    }
    f_nombres[p_id] = id;
    return id;
  }

  // The maps go from a source index to the target index, one for each kind, and hold for this pair
  // of workbooks only. An import therefore makes its own object.
  pugi::xml_node f_source, f_cible;
  std::map<long, long> f_formats, f_polices, f_remplissages, f_bordures, f_nombres;
};

// Joins the plain text and the texts of formatted runs in document order: the runs "Hel" and "lo"
// give "Hello". Run formatting is dropped, and other children, such as phonetic hints, are not
// part of the cell's text.
std::string texteXlsx(const pugi::xml_node& p_si) {
  std::string t;
  for (pugi::xml_node c : p_si.children()) {
    if (estNomLocal(c, "t")) t += c.text().get();
    else if (estNomLocal(c, "r")) t += enfant(c, "t").text().get();
  }
  return t;
}

// A row's or cell's element at a 1-based position among its siblings, each placed by its
// "r" attribute or following the one before; made in order when p_creer is set.
template <typename Position>
pugi::xml_node elementOrdonne(pugi::xml_node p_parent, const char* p_nom, int32_t p_cible, bool p_creer,
                              Position p_position, const std::string& p_r) {
  // Starts at 0 so that a first element without "r" gets position 1. For rows 1, 2 and 5 a search
  // for 4 reaches 5, which is past it, and a new row goes in before that one; the order by
  // position that this search relies on is thereby kept.
  int32_t courant = 0;
  for (pugi::xml_node c : p_parent.children()) {
    if (!estNomLocal(c, p_nom)) continue;
    courant = p_position(c, courant);
    if (courant == p_cible) return c;
    if (courant > p_cible) {
      if (!p_creer) return {};
      pugi::xml_node n = p_parent.insert_child_before((prefixe(p_parent) + p_nom).c_str(), c);
      n.append_attribute("r") = p_r.c_str();
      return n;
    }
  }
  if (!p_creer) return {};
  pugi::xml_node n = p_parent.append_child((prefixe(p_parent) + p_nom).c_str());
  n.append_attribute("r") = p_r.c_str();
  return n;
}

// Finds the row and then the cell in it. Without p_creer nothing is changed and a missing
// sheetData, row or cell gives an empty node; with it each of them is made where it belongs.
pugi::xml_node celluleXlsx(pugi::xml_document& p_feuille, int32_t p_ligne, int32_t p_colonne, bool p_creer) {
  pugi::xml_node feuille = enfant(p_feuille, "worksheet");
  pugi::xml_node donnees = enfant(feuille, "sheetData");
  if (!donnees) {
    if (!p_creer) return {};
    donnees = feuille.append_child((prefixe(feuille) + "sheetData").c_str());
  }
  const std::string numLigne = std::to_string(p_ligne + 1);
  pugi::xml_node rang = elementOrdonne(
      donnees, "row", p_ligne + 1, p_creer,
      [](const pugi::xml_node& n, int32_t precedent) {
        // A row may leave out its number and then follows the row before it.
        return n.attribute("r") ? n.attribute("r").as_int() : precedent + 1;
      },
      numLigne);
  if (!rang) return {};
  if (p_creer) rang.remove_attribute("spans");  // a hint that a new cell may contradict
  return elementOrdonne(
      rang, "c", p_colonne + 1, p_creer,
      [](const pugi::xml_node& n, int32_t precedent) {
        // The address is read for its column alone; the row part in l is not used. If the address
        // cannot be read, the cell counts as the one after its neighbour.
        int32_t l = 0, k = 0;
        return n.attribute("r") && SpreadsheetAddressToRowColumn(n.attribute("r").as_string(), l, k) ? k
                                                                                                      : precedent + 1;
      },
      lettresColonne(p_colonne) + numLigne);
}

// ---------------------------------------------------------------- ods

const char* kNouveauContenuOds =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
    "<office:automatic-styles/><office:body><office:spreadsheet>"
    "<table:table table:name=\"Sheet1\"><table:table-column/><table:table-row><table:table-cell/></table:table-row>"
    "</table:table></office:spreadsheet></office:body></office:document-content>";
// Defines the "Default" cell style that CouleurPolice names as parent for a cell that had no
// style.
const char* kNouveauxStylesOds =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.2\">"
    "<office:styles><style:style style:name=\"Default\" style:family=\"table-cell\"/></office:styles>"
    "</office:document-styles>";
// The manifest has to list the parts Nouveau makes for an ods document, under the same names.
const char* kNouveauManifeste =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";
// Used for new documents and also on saving, when a loaded package has no mimetype entry.
constexpr const char* kTypeMimeOds = "application/vnd.oasis.opendocument.spreadsheet";

// The element that holds the tables and the document-wide named ranges. It is an empty node when
// content.xml is not parsed or lacks the expected nesting, and the callers then see no tables and
// no names.
pugi::xml_node tableurOds(TSpreadsheetDocument::Modele& m) {
  if (!m.xml.count(kContenuOdsDoc)) return {};
  return enfant(enfant(enfant(m.doc(kContenuOdsDoc), "document-content"), "body"), "spreadsheet");
}

// Takes only direct children, so a table nested inside a cell or a drawing is not counted as a
// sheet.
std::vector<pugi::xml_node> tablesOds(TSpreadsheetDocument::Modele& m) {
  std::vector<pugi::xml_node> res;
  for (pugi::xml_node t : tableurOds(m).children())
    if (estNomLocal(t, "table")) res.push_back(t);
  return res;
}

// A missing attribute means one, and zero or a negative number is raised to one. Each element thus
// covers at least one position, and the walk in elementRepete moves forward with each one.
int32_t repetitionsOds(const pugi::xml_node& n, const char* p_attribut) {
  return std::max(1, attribut(n, p_attribut).as_int(1));
}

// One is the format's default, so the attribute is removed and not written as 1. A new attribute
// takes the element's own prefix, since the repeat counts are in the table namespace like the rows
// and cells that carry them.
void fixerRepetitions(pugi::xml_node n, const char* p_attribut, int32_t p_nombre) {
  pugi::xml_attribute a = attribut(n, p_attribut);
  if (p_nombre <= 1) {
    if (a) n.remove_attribute(a);
    return;
  }
  if (!a) a = n.append_attribute((prefixe(n) + p_attribut).c_str());
  a = p_nombre;
}

// The element standing for position p_cible (0-based) among repeated siblings. With
// p_creer a repeated element is split so that the target stands alone, and missing
// positions are filled with empty elements of p_nomVide.
pugi::xml_node elementRepete(const std::vector<pugi::xml_node>& p_elements, pugi::xml_node p_parent,
                             const char* p_attribut, int32_t p_cible, bool p_creer,
                             const std::function<pugi::xml_node(pugi::xml_node, pugi::xml_node)>& p_nouveau) {
  // Position of the first row or cell that the current element stands for. It is 64 bits wide
  // because the repeat counts come from the file and their sum could pass 32 bits.
  int64_t debut = 0;
  for (pugi::xml_node n : p_elements) {
    const int32_t nb = repetitionsOds(n, p_attribut);
    if (p_cible < debut + nb) {
      // Reading never splits: a repeated element has the same content at each of its positions, so
      // it can be returned as it stands.
      if (!p_creer || nb == 1) return n;
      // An element repeated 10 times from position 0, with target 3, becomes a copy repeated 3
      // times, the element alone, and a copy repeated 6 times. The total stays 10, so what follows
      // does not move.
      const int32_t avant = int32_t(p_cible - debut), apres = int32_t(debut + nb - p_cible - 1);
      if (avant > 0) fixerRepetitions(n.parent().insert_copy_before(n, n), p_attribut, avant);
      if (apres > 0) fixerRepetitions(n.parent().insert_copy_after(n, n), p_attribut, apres);
      fixerRepetitions(n, p_attribut, 1);
      return n;
    }
    debut += nb;
  }
  if (!p_creer) return {};
  pugi::xml_node dernier = p_elements.empty() ? pugi::xml_node() : p_elements.back();
  // One repeated empty element fills the gap: with 3 positions covered and target 10, an element
  // repeated 7 times stands for 3 to 9 and a fresh one for 10.
  if (p_cible > debut) {
    dernier = p_nouveau(p_parent, dernier);
    fixerRepetitions(dernier, p_attribut, int32_t(p_cible - debut));
  }
  return p_nouveau(p_parent, dernier);
}

// Collects the rows in document order, also from inside groups, header rows and row blocks,
// because a row's number counts through all of them. The depth limit keeps a deeply nested file
// from exhausting the stack.
void rangsOds(const pugi::xml_node& n, std::vector<pugi::xml_node>& pv_rangs, int32_t p_profondeur = 0) {
  if (p_profondeur > package_xml::kProfondeurMaxOds) return;
  for (pugi::xml_node c : n.children()) {
    if (estNomLocal(c, "table-row")) pv_rangs.push_back(c);
    else if (estNomLocal(c, "table-row-group") || estNomLocal(c, "table-header-rows") || estNomLocal(c, "table-rows"))
      rangsOds(c, pv_rangs, p_profondeur + 1);
  }
}

// Applies elementRepete twice, first to the rows and then to the cells of the row found. With
// p_creer the row is split off before the cell, or writing one cell would change it in all the
// rows that the repeated row stands for.
pugi::xml_node celluleTableOds(pugi::xml_node p_table, int32_t p_ligne, int32_t p_colonne, bool p_creer) {
  const std::string t = prefixe(p_table);
  std::vector<pugi::xml_node> rangs;
  rangsOds(p_table, rangs);
  // New rows go after the last one, or before what follows the rows in a table.
  const auto nouveauRang = [&t](pugi::xml_node p_parent, pugi::xml_node p_apres) {
    pugi::xml_node r;
    if (p_apres) {
      // The new row becomes a sibling of the last one, so it lands in the same group when that row
      // is in one.
      r = p_apres.parent().insert_child_after((t + "table-row").c_str(), p_apres);
    } else {
      pugi::xml_node suite = enfant(p_parent, "named-expressions");
      r = suite ? p_parent.insert_child_before((t + "table-row").c_str(), suite)
                : p_parent.append_child((t + "table-row").c_str());
    }
    // The format wants at least one cell in a row, also in one that only fills a gap.
    r.append_child((t + "table-cell").c_str());
    return r;
  };
  pugi::xml_node rang = elementRepete(rangs, p_table, "number-rows-repeated", p_ligne, p_creer, nouveauRang);
  if (!rang) return {};
  std::vector<pugi::xml_node> cellules;
  // Covered cells, those hidden under a merged one, take up a column as well; leaving them out
  // would shift the columns behind a merge.
  for (pugi::xml_node c : rang.children())
    if (estNomLocal(c, "table-cell") || estNomLocal(c, "covered-table-cell")) cellules.push_back(c);
  const auto nouvelleCellule = [&t](pugi::xml_node p_parent, pugi::xml_node p_apres) {
    return p_apres ? p_parent.insert_child_after((t + "table-cell").c_str(), p_apres)
                   : p_parent.prepend_child((t + "table-cell").c_str());
  };
  return elementRepete(cellules, rang, "number-columns-repeated", p_colonne, p_creer, nouvelleCellule);
}

// Named ranges of a table (its own) or of the whole document.
pugi::xml_node plageNommeeOds(const pugi::xml_node& p_conteneur, const std::string& p_nom) {
  // Names are compared without regard to case, as spreadsheet programs do. The first match counts.
  for (pugi::xml_node r : enfant(p_conteneur, "named-expressions").children())
    if (estNomLocal(r, "named-range") && egauxSansCasse(attribut(r, "name").as_string(), p_nom)) return r;
  return {};
}

}  // namespace

// ---------------------------------------------------------------- the document

TSpreadsheetDocument::TSpreadsheetDocument(Format p_format) : f_format(p_format) { Nouveau(); }
// Defined here because the unique_ptr to Modele needs the complete type to destroy it.
TSpreadsheetDocument::~TSpreadsheetDocument() = default;

// Replaces the model with an empty one-sheet workbook of the document's format. Charger also falls
// back on it, so the document still has a sheet after a failed load.
void TSpreadsheetDocument::Nouveau() {
  f_modele = std::make_unique<Modele>();
  Modele& m = *f_modele;
  std::string erreur;
  const auto partie = [&](const char* p_nom, const char* p_texte) {
    package_xml::analyserXml(p_texte, p_nom, m.nouvellePartie(p_nom), erreur);
  };
  if (f_format == Xlsx) {
    partie(kTypesContenuDoc, kNouveauTypes);
    partie("_rels/.rels", kNouveauRelsRacine);
    partie(kClasseurDoc, kNouveauClasseur);
    partie(kRelationsClasseurDoc, kNouveauRelsClasseur);
    partie("xl/worksheets/sheet1.xml", kNouvelleFeuille);
    partie("xl/styles.xml", kNouveauxStyles);
  } else {
    // The media type is no XML and is kept as bytes; it goes in first, the place the format gives
    // it.
    m.ordre.push_back("mimetype");
    m.octets["mimetype"] = kTypeMimeOds;
    partie("META-INF/manifest.xml", kNouveauManifeste);
    partie(kContenuOdsDoc, kNouveauContenuOds);
    partie("styles.xml", kNouveauxStylesOds);
  }
}

// Replaces the document by the file's content. The steps are: open, look for macros, read the
// entries, parse. Any failure leaves the empty workbook of Nouveau in place with the reason in
// f_erreur. AvecMacros is told apart from Illisible, so a caller can give its own answer to a
// document that has macros.
TSpreadsheetDocument::Resultat TSpreadsheetDocument::Charger(const std::string& p_fileName) {
  f_erreur.clear();
  TZipPackage zip;
  // The new model is built aside and moved into f_modele only after the basic parts are parsed.
  auto m = std::make_unique<Modele>();
  const auto echec = [&](Resultat r) {
    Nouveau();
    return r;
  };
  if (!zip.Open(p_fileName, f_erreur)) return echec(Illisible);

  // Macros: a macro-enabled workbook (by its name or its content types), a VBA project
  // anywhere in the package, or OpenDocument Basic and script folders.
  const std::string extension = minuscules(std::filesystem::path(p_fileName).extension().string());
  bool macros = extension == ".xlsm" || extension == ".xltm" || extension == ".xlam";
  for (const std::string& nom : zip.Names()) {
    // Compared in lower case because the case of these names varies between packages:
    // "xl/vbaProject.bin" is found by its last 14 characters, in whatever folder it lies.
    const std::string n = minuscules(nom);
    if (n.size() >= 14 && n.compare(n.size() - 14, 14, "vbaproject.bin") == 0) macros = true;
    if (n.rfind("basic/", 0) == 0 || n.rfind("scripts/", 0) == 0) macros = true;
  }
  std::string types;
  if (zip.Contains(kTypesContenuDoc) && zip.Read(kTypesContenuDoc, kTaillePartieMax, types, f_erreur) &&
      minuscules(types).find("macroenabled") != std::string::npos)
    macros = true;
  if (macros) {
    f_erreur = "the document contains macros";
    return echec(AvecMacros);
  }

  // Every entry is read now, so that a damaged one is found before anything is written.
  uint64_t total = 0;
  for (const std::string& nom : zip.Names()) {
    std::string octets;
    if (!zip.Read(nom, TZipPackage::kTailleEntreeMax, octets, f_erreur)) return echec(Illisible);
    // Many entries that each inflate to a lot would together exhaust the memory.
    total += octets.size();
    // The limit applies to the running sum as well as to the single entry, and it is tested before
    // the entry goes into the model.
    if (total > kTailleDocumentMax) {
      f_erreur = "the document is too large once inflated";
      return echec(Illisible);
    }
    m->ordre.push_back(nom);
    m->octets[nom] = std::move(octets);
  }
  Modele& mo = *m;  // still the model once it is moved into f_modele
  // Turns a part from bytes into a tree. The bytes are erased only after the parse has succeeded,
  // so a part that fails keeps them. A second call for the same name finds no bytes and fails as a
  // missing part.
  const auto analyser = [&](const std::string& p_nom) {
    auto d = std::make_unique<pugi::xml_document>();
    const auto it = mo.octets.find(p_nom);
    if (it == mo.octets.end()) {
      f_erreur = "missing part " + p_nom;
      return false;
    }
    if (it->second.size() > kTaillePartieMax) {
      f_erreur = "part too large: " + p_nom;
      return false;
    }
    if (!package_xml::analyserXml(it->second, p_nom, *d, f_erreur)) return false;
    mo.octets.erase(it);
    mo.xml[p_nom] = std::move(d);
    return true;
  };

  if (f_format == Ods) {
    // Events of the document or of its controls that call scripts.
    for (const char* partie : {kContenuOdsDoc, "styles.xml"})
      if (mo.octets.count(partie) && mo.octets[partie].find("event-listener") != std::string::npos) {
        f_erreur = "the document contains macros";
        return echec(AvecMacros);
      }
    if (!analyser(kContenuOdsDoc)) return echec(Illisible);
    f_modele = std::move(m);
    if (tablesOds(*f_modele).empty()) {
      f_erreur = "the workbook has no sheet";
      return echec(Illisible);
    }
    return Ouvert;
  }

  // These three come first: feuillesXlsx needs the workbook and its relationships to find the
  // sheet parts, and adding a sheet later needs the content types.
  if (!analyser(kTypesContenuDoc) || !analyser(kClasseurDoc) || !analyser(kRelationsClasseurDoc)) return echec(Illisible);
  f_modele = std::move(m);
  const std::vector<FeuilleXlsx> feuilles = feuillesXlsx(mo);
  if (feuilles.empty()) {
    f_erreur = "the workbook has no sheet";
    return echec(Illisible);
  }
  // Each sheet must have a part that can be parsed, since the cell methods pass it to doc()
  // without a further test.
  for (const FeuilleXlsx& f : feuilles)
    if (f.partie.empty() || !analyser(f.partie)) {
      if (f_erreur.empty() || f.partie.empty()) f_erreur = "a sheet has no part in the package";
      return echec(Illisible);
    }
  for (pugi::xml_node r : enfant(mo.doc(kRelationsClasseurDoc), "Relationships").children()) {
    const std::string type = r.attribute("Type").as_string();
    const std::string partie = cibleRelation(mo.doc(kRelationsClasseurDoc), r.attribute("Id").as_string());
    // A workbook may do without styles, but a styles part that is named and cannot be parsed makes
    // the file unreadable, as the cells' format numbers would point at nothing.
    if (type == kRelStylesDoc && !analyser(partie)) return echec(Illisible);
    // The type is compared by its last 14 characters, which leaves the namespace in front of them
    // open. The part is parsed into a local document and keeps its bytes, so it is saved unchanged
    // and cells that were not rewritten keep their indices.
    if (type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0 && mo.octets.count(partie)) {
      pugi::xml_document chaines;
      if (!package_xml::analyserXml(mo.octets[partie], partie, chaines, f_erreur)) return echec(Illisible);
      // Cells refer to a shared string by its position, so each "si" adds an entry, also when its
      // text is empty.
      for (pugi::xml_node si : enfant(chaines, "sst").children())
        if (estNomLocal(si, "si")) mo.chaines.push_back(texteXlsx(si));
    }
  }
  // The calculation chain lists formula cells; written cells can make it wrong, and the
  // program rebuilds it when it is missing.
  if (mo.aPartie("xl/calcChain.xml")) {
    retirerRelationEtType(mo, "xl/calcChain.xml");
    mo.supprimerPartie("xl/calcChain.xml");
  }
  return Ouvert;
}

// Builds the package in memory in pv_octets. It returns false with the reason in f_erreur when an
// entry or the end of the package cannot be written. The calculation flag it sets stays in the
// model, and a later save finds and reuses it.
bool TSpreadsheetDocument::Enregistrer(std::string& pv_octets) {
  Modele& m = *f_modele;
  if (f_format == Xlsx) {
    // Formulas are not recalculated here: the program that opens the file does it.
    pugi::xml_node classeur = enfant(m.doc(kClasseurDoc), "workbook");
    pugi::xml_node calcul = enfant(classeur, "calcPr");
    if (!calcul) {
      // The first child that the schema puts behind calcPr; the new element goes before it, or at
      // the end when there is none.
      pugi::xml_node avant;
      for (pugi::xml_node c : classeur.children())
        for (const char* n : {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
                              "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"})
          if (!avant && estNomLocal(c, n)) avant = c;
      const std::string nom = prefixe(classeur) + "calcPr";
      calcul = avant ? classeur.insert_child_before(nom.c_str(), avant) : classeur.append_child(nom.c_str());
    }
    fixerAttribut(calcul, "fullCalcOnLoad", "1");
  }
  TZipWriter w;
  // A copy, so that moving the media type to the front does not reorder the model.
  std::vector<std::string> ordre = m.ordre;
  if (f_format == Ods) {
    // The media type comes first and uncompressed.
    ordre.erase(std::remove(ordre.begin(), ordre.end(), "mimetype"), ordre.end());
    ordre.insert(ordre.begin(), "mimetype");
    if (!m.aPartie("mimetype")) m.octets["mimetype"] = kTypeMimeOds;
  }
  for (const std::string& nom : ordre) {
    const auto it = m.xml.find(nom);
    // Parsed parts are written out from their trees; the others go through as the bytes that were
    // read, which keeps pictures, charts and settings this class knows nothing about.
    std::string octets = it != m.xml.end() ? package_xml::ecrireXml(*it->second) : m.octets[nom];
    if (!w.Add(nom, std::move(octets), /*p_compresser=*/nom != "mimetype")) {
      f_erreur = "cannot add " + nom;
      return false;
    }
  }
  return w.Finish(pv_octets, f_erreur);
}

// Counts in the tree at each call and so follows imports and removals at once.
int32_t TSpreadsheetDocument::NombreFeuilles() const {
  return int32_t(f_format == Xlsx ? feuillesXlsx(*f_modele).size() : tablesOds(*f_modele).size());
}

// An index out of range gives "", as does a sheet without a name.
std::string TSpreadsheetDocument::NomFeuille(int32_t p_feuille) const {
  if (p_feuille < 0 || p_feuille >= NombreFeuilles()) return {};
  if (f_format == Xlsx) return feuillesXlsx(*f_modele)[size_t(p_feuille)].element.attribute("name").as_string();
  return attribut(tablesOds(*f_modele)[size_t(p_feuille)], "name").as_string();
}

// Changes the sheet's name and the defined names or named ranges that point at it. Formulas in
// cells are not touched. Whether the new name is free or allowed is for the caller to check.
void TSpreadsheetDocument::RenommerFeuille(int32_t p_feuille, const std::string& p_nom) {
  if (p_feuille < 0 || p_feuille >= NombreFeuilles()) return;
  Modele& m = *f_modele;
  // Read before the name is overwritten: the references still hold the old one, and it is needed
  // to find them.
  const std::string ancien = NomFeuille(p_feuille);
  if (f_format == Xlsx) {
    feuillesXlsx(m)[size_t(p_feuille)].element.attribute("name") = p_nom.c_str();
    // Names keep pointing at the sheet under its new name.
    for (pugi::xml_node n : nomsDefinis(m, false).children()) {
      std::string t = n.text().get();
      // Both names go through referenceFeuille, so quotes come and go as needed: Data!$A$1 renamed
      // to "My data" becomes 'My data'!$A$1.
      remplacerTout(t, referenceFeuille(ancien) + "!", referenceFeuille(p_nom) + "!");
      n.text() = t.c_str();
    }
    return;
  }
  pugi::xml_node table = tablesOds(m)[size_t(p_feuille)];
  attribut(table, "name") = p_nom.c_str();
  const auto renommer = [&](const pugi::xml_node& p_conteneur) {
    for (pugi::xml_node r : enfant(p_conteneur, "named-expressions").children())
      for (const char* a : {"cell-range-address", "base-cell-address"})
        if (pugi::xml_attribute at = attribut(r, a)) {
          std::string t = at.as_string();
          // In ods the sheet name stands between "$" and ".", as in $Data.$A$1.
          remplacerTout(t, "$" + referenceFeuille(ancien) + ".", "$" + referenceFeuille(p_nom) + ".");
          at = t.c_str();
        }
  };
  renommer(tableurOds(m));
  // Each table can hold named ranges of its own, and these can point at any sheet, so they are
  // gone through as well as the document's.
  for (pugi::xml_node t : tablesOds(m)) renommer(t);
}

// Removes a sheet and, for xlsx, what belongs to it: relationship, content type, part and the
// part's own relationships. The sheets behind it move down by one index. Removing the last
// remaining sheet is not prevented here.
void TSpreadsheetDocument::SupprimerFeuille(int32_t p_feuille) {
  if (p_feuille < 0 || p_feuille >= NombreFeuilles()) return;
  Modele& m = *f_modele;
  if (f_format == Ods) {
    pugi::xml_node t = tablesOds(m)[size_t(p_feuille)];
    t.parent().remove_child(t);
    return;
  }
  // Copied out of the list before anything is removed, because the part's name is still needed
  // after the sheet element is gone.
  const FeuilleXlsx f = feuillesXlsx(m)[size_t(p_feuille)];
  f.element.parent().remove_child(f.element);
  retirerRelationEtType(m, f.partie);
  m.supprimerPartie(f.partie);
  // The relationships of a part lie in a "_rels" folder beside it: "xl/worksheets/sheet2.xml" has
  // "xl/worksheets/_rels/sheet2.xml.rels".
  const std::string dossier = f.partie.substr(0, f.partie.rfind('/') + 1);
  m.supprimerPartie(dossier + "_rels/" + f.partie.substr(dossier.size()) + ".rels");
  // Names local to the sheet go with it; the others' sheet numbers move down.
  pugi::xml_node noms = nomsDefinis(m, false);
  for (pugi::xml_node n = noms.first_child(); n;) {
    pugi::xml_node suivant = n.next_sibling();
    // localSheetId is a sheet's position. When sheet 1 of three is removed, names with 1 go, those
    // with 2 get 1 and those with 0 stay.
    if (pugi::xml_attribute a = n.attribute("localSheetId")) {
      if (a.as_int() == p_feuille) noms.remove_child(n);
      else if (a.as_int() > p_feuille) a = a.as_int() - 1;
    }
    n = suivant;
  }
  // The stored tab positions could now lie past the last sheet, so they go back to the first.
  for (pugi::xml_node v : enfant(enfant(m.doc(kClasseurDoc), "workbook"), "bookViews").children()) {
    if (v.attribute("activeTab")) v.attribute("activeTab") = 0;
    if (v.attribute("firstSheet")) v.attribute("firstSheet") = 0;
  }
}

// Looks a name up without regard to case; a name local to the sheet hides a document-wide one. The
// result is "=" and the name's content for xlsx, but the plain cell range address for ods.
// pv_reference is left alone when nothing is found.
bool TSpreadsheetDocument::ReferenceNom(int32_t p_feuille, const std::string& p_nom, std::string& pv_reference) const {
  Modele& m = *f_modele;
  if (f_format == Xlsx) {
    pugi::xml_node trouve;
    for (pugi::xml_node n : nomsDefinis(m, false).children()) {
      if (!egauxSansCasse(n.attribute("name").as_string(), p_nom)) continue;
      if (!n.attribute("localSheetId")) {
        // A document-wide name is only kept in hand while the loop goes on, as a local one may
        // still follow; that one ends the search.
        if (!trouve) trouve = n;
      } else if (n.attribute("localSheetId").as_int() == p_feuille) {
        trouve = n;
        break;
      }
    }
    if (!trouve) return false;
    pv_reference = std::string("=") + trouve.text().get();
    return true;
  }
  const std::vector<pugi::xml_node> tables = tablesOds(m);
  pugi::xml_node r;
  // A sheet index out of range is allowed here and leaves only the document's names to search.
  if (p_feuille >= 0 && p_feuille < int32_t(tables.size())) r = plageNommeeOds(tables[size_t(p_feuille)], p_nom);
  if (!r) r = plageNommeeOds(tableurOds(m), p_nom);
  if (!r) return false;
  pv_reference = attribut(r, "cell-range-address").as_string();
  return true;
}

// Returns a cell's stored text without changing the document: a missing cell or a position out of
// range gives "". Number formats are not applied, and formulas give the result saved with them.
std::string TSpreadsheetDocument::Texte(int32_t p_feuille, int32_t p_ligne, int32_t p_colonne) const {
  if (p_feuille < 0 || p_feuille >= NombreFeuilles() || p_ligne < 0 || p_colonne < 0 || p_ligne >= kLignesMax ||
      p_colonne >= kColonnesMax)
    return {};
  Modele& m = *f_modele;
  if (f_format == Ods) {
    pugi::xml_node c = celluleTableOds(tablesOds(m)[size_t(p_feuille)], p_ligne, p_colonne, false);
    std::string t;
    bool premier = true;
    // Paragraphs are joined by line breaks, the reverse of what EcrireTexte does. A missing cell
    // has no children and gives "".
    for (pugi::xml_node p : c.children())
      if (estNomLocal(p, "p")) {
        if (!premier) t += '\n';
        texteParagrapheOds(p, t);
        premier = false;
      }
    return t;
  }
  pugi::xml_node c = celluleXlsx(m.doc(feuillesXlsx(m)[size_t(p_feuille)].partie), p_ligne, p_colonne, false);
  if (!c) return {};
  const std::string type = c.attribute("t").as_string();
  // Points into the tree, or at an empty string when the cell has no "v"; it is not null.
  const char* v = enfant(c, "v").text().get();
  if (type == "s") {
    // The value of an "s" cell is a position in the shared strings; one outside the list reads as
    // empty.
    const long i = std::strtol(v, nullptr, 10);
    return i >= 0 && size_t(i) < m.chaines.size() ? m.chaines[size_t(i)] : std::string();
  }
  if (type == "inlineStr") return texteXlsx(enfant(c, "is"));
  if (type == "b") return std::strcmp(v, "1") == 0 ? "TRUE" : "FALSE";
  // Numbers, formula texts and error values come back as they are stored.
  return v;
}

void TSpreadsheetDocument::EcrireTexte(int32_t p_feuille, int32_t p_ligne, int32_t p_colonne,
                                       const std::string& p_texte, bool p_nombreSiPossible) {
  if (p_feuille < 0 || p_feuille >= NombreFeuilles() || p_ligne < 0 || p_colonne < 0 || p_ligne >= kLignesMax ||
      p_colonne >= kColonnesMax)
    return;
  Modele& m = *f_modele;
  double valeur = 0;
  // Text is taken as a number only when the caller allows it and the whole text is one. "007"
  // would otherwise become 7, so codes and the like have to be written with p_nombreSiPossible
  // false.
  const bool nombre = p_nombreSiPossible && lireNombre(p_texte, valeur);
  if (f_format == Ods) {
    pugi::xml_node table = tablesOds(m)[size_t(p_feuille)];
    pugi::xml_node c = celluleTableOds(table, p_ligne, p_colonne, true);
    // A covered cell would keep its content hidden, so it becomes an ordinary one.
    if (estNomLocal(c, "covered-table-cell")) c.set_name((prefixe(c) + "table-cell").c_str());
    // The old value's attributes would contradict the new content, and a formula left there would
    // replace it on the next calculation. The inner loop repeats because the same local name can
    // occur under more than one prefix.
    for (const char* a : {"value-type", "value", "date-value", "time-value", "boolean-value", "string-value",
                          "currency", "formula"})
      while (pugi::xml_attribute at = attribut(c, a)) c.remove_attribute(at);
    for (pugi::xml_node p = c.first_child(); p;) {
      pugi::xml_node suivant = p.next_sibling();
      if (estNomLocal(p, "p")) c.remove_child(p);
      p = suivant;
    }
    pugi::xml_node racineDoc = racine(m.doc(kContenuOdsDoc));
    const std::string office = prefixeNs(racineDoc, kNsOdsOffice, "office");
    const std::string texte = prefixeNs(racineDoc, kNsOdsText, "text");
    c.append_attribute((office + "value-type").c_str()) = nombre ? "float" : "string";
    // The value attribute is what spreadsheet programs calculate with; the paragraph added below
    // holds the text to show.
    if (nombre) c.append_attribute((office + "value").c_str()) = texteNombre(valeur).c_str();
    // One paragraph per line; runs of blanks as the format's space elements.
    size_t debut = 0;
    // The "<=" gives an empty text one empty paragraph, and "x" with a line break behind it two,
    // so a trailing line break is kept.
    while (debut <= p_texte.size()) {
      const size_t fin = std::min(p_texte.find('\n', debut), p_texte.size());
      pugi::xml_node p = c.append_child((texte + "p").c_str());
      std::string morceau;
      const std::string ligne = p_texte.substr(debut, fin - debut);
      for (size_t i = 0; i < ligne.size();) {
        size_t j = i;
        while (j < ligne.size() && ligne[j] == ' ') ++j;
        const size_t blancs = j - i;
        // XML readers of this format fold runs of blanks and drop those at the edges of a
        // paragraph. A single blank between words can stay a character; other blanks become a
        // space element. Two blanks between "a" and "b" give "a", a space element with count 2,
        // and "b".
        if (blancs > 1 || (blancs == 1 && (i == 0 || j == ligne.size()))) {
          // The text gathered so far must go in before the space element, or the order of the
          // content would change.
          if (!morceau.empty()) p.append_child(pugi::node_pcdata).set_value(morceau.c_str());
          morceau.clear();
          pugi::xml_node s = p.append_child((texte + "s").c_str());
          if (blancs > 1) s.append_attribute((texte + "c").c_str()) = long(blancs);
          i = j;
        } else if (blancs == 1) {
          morceau += ' ';
          i = j;
        } else {
          morceau += ligne[i++];
        }
      }
      if (!morceau.empty()) p.append_child(pugi::node_pcdata).set_value(morceau.c_str());
      debut = fin + 1;
    }
    return;
  }
  pugi::xml_node c = celluleXlsx(m.doc(feuillesXlsx(m)[size_t(p_feuille)].partie), p_ligne, p_colonne, true);
  // Formula, value and inline text are all removed, since a cell left with a formula would be
  // calculated again and lose the new content.
  for (const char* e : {"f", "v", "is"})
    while (pugi::xml_node n = enfant(c, e)) c.remove_child(n);
  // Without a type the cell holds a number, which is what the first branch below needs; the text
  // branch sets its own.
  c.remove_attribute("t");
  const std::string px = prefixe(c.parent());
  // extLst must stay the last child of a cell, so new content goes in before it.
  pugi::xml_node ext = enfant(c, "extLst");
  const auto ajouter = [&](const std::string& p_nom) {
    return ext ? c.insert_child_before(p_nom.c_str(), ext) : c.append_child(p_nom.c_str());
  };
  if (nombre) {
    ajouter(px + "v").text() = texteNombre(valeur).c_str();
    return;
  }
  c.append_attribute("t") = "inlineStr";
  pugi::xml_node t = ajouter(px + "is").append_child((px + "t").c_str());
  // Without this attribute programs may drop the white space at the ends of the text.
  if (!p_texte.empty() && (std::isspace(uint8_t(p_texte.front())) || std::isspace(uint8_t(p_texte.back())) ||
                           p_texte.find('\n') != std::string::npos))
    t.append_attribute("xml:space") = "preserve";
  t.text() = p_texte.c_str();
}

// Sets a cell's font colour and keeps the rest of its style, by giving the cell a variant of its
// present style. The shared style itself is not changed, as other cells may use it. The cell is
// created if missing.
void TSpreadsheetDocument::CouleurPolice(int32_t p_feuille, int32_t p_ligne, int32_t p_colonne, uint32_t p_rgb) {
  if (p_feuille < 0 || p_feuille >= NombreFeuilles() || p_ligne < 0 || p_colonne < 0 || p_ligne >= kLignesMax ||
      p_colonne >= kColonnesMax)
    return;
  Modele& m = *f_modele;
  // Drops the bits above the colour, so that values differing only there share one entry in
  // stylesCouleur.
  p_rgb &= 0xFFFFFF;
  if (f_format == Ods) {
    pugi::xml_node c = celluleTableOds(tablesOds(m)[size_t(p_feuille)], p_ligne, p_colonne, true);
    pugi::xml_node racineDoc = racine(m.doc(kContenuOdsDoc));
    const std::string table = prefixeNs(racineDoc, kNsOdsTable, "table");
    const std::string style = prefixeNs(racineDoc, kNsOdsStyle, "style");
    const std::string fo = prefixeNs(racineDoc, kNsOdsFo, "fo");
    const std::string office = prefixeNs(racineDoc, kNsOdsOffice, "office");
    pugi::xml_attribute nomStyle = attribut(c, "style-name");
    const std::string ancien = nomStyle.as_string();
    // A reference into the map, so the name assigned below is remembered at once. An empty text
    // means that no variant has been made yet.
    std::string& nouveau = m.stylesCouleur[{ancien, p_rgb}];
    if (nouveau.empty()) {
      pugi::xml_node automatiques = enfant(racineDoc, "automatic-styles");
      if (!automatiques)
        automatiques = racineDoc.insert_child_before((office + "automatic-styles").c_str(), enfant(racineDoc, "body"));
      std::set<std::string> pris;
      pugi::xml_node modele;
      for (pugi::xml_node s : automatiques.children()) {
        // All names are gathered to find a free one: a loaded document may already have a
        // "ceColor1", for instance from an earlier save.
        pris.insert(attribut(s, "name").as_string());
        if (!ancien.empty() && ancien == attribut(s, "name").as_string()) modele = s;
      }
      int n = 1;
      while (pris.count("ceColor" + std::to_string(n))) ++n;
      nouveau = "ceColor" + std::to_string(n);
      pugi::xml_node s;
      // An automatic style is copied with its properties. A style not found among them is taken as
      // a common one and becomes the parent, so the cell still inherits from it.
      if (modele) {
        s = automatiques.append_copy(modele);
        attribut(s, "name") = nouveau.c_str();
      } else {
        s = automatiques.append_child((style + "style").c_str());
        s.append_attribute((style + "name").c_str()) = nouveau.c_str();
        s.append_attribute((style + "family").c_str()) = "table-cell";
        s.append_attribute((style + "parent-style-name").c_str()) = ancien.empty() ? "Default" : ancien.c_str();
      }
      pugi::xml_node proprietes = enfant(s, "text-properties");
      if (!proprietes) proprietes = s.append_child((style + "text-properties").c_str());
      while (pugi::xml_attribute a = attribut(proprietes, "color")) proprietes.remove_attribute(a);
      proprietes.append_attribute((fo + "color").c_str()) = ("#" + minuscules(couleurHex(p_rgb, false))).c_str();
    }
    if (!nomStyle) nomStyle = c.append_attribute((table + "style-name").c_str());
    nomStyle = nouveau.c_str();
    return;
  }
  const std::string partieStyles = assurerStylesXlsx(m);
  pugi::xml_node c = celluleXlsx(m.doc(feuillesXlsx(m)[size_t(p_feuille)].partie), p_ligne, p_colonne, true);
  // A cell without "s" uses format 0, so both spellings share one key.
  const std::string ancien = c.attribute("s") ? c.attribute("s").as_string() : "0";
  std::string& nouveau = m.stylesCouleur[{ancien, p_rgb}];
  if (nouveau.empty()) {
    pugi::xml_node feuilleStyles = enfant(m.doc(partieStyles), "styleSheet");
    pugi::xml_node polices = enfant(feuilleStyles, "fonts"), formats = enfant(feuilleStyles, "cellXfs");
    std::vector<pugi::xml_node> listePolices, listeFormats;
    for (pugi::xml_node f : polices.children())
      if (estNomLocal(f, "font")) listePolices.push_back(f);
    for (pugi::xml_node x : formats.children())
      if (estNomLocal(x, "xf")) listeFormats.push_back(x);
    const size_t iFormat = size_t(std::atol(ancien.c_str()));
    // Nothing to derive from: the cell keeps its style, and the entry in stylesCouleur stays
    // empty, so the next call tries again.
    if (listePolices.empty() || iFormat >= listeFormats.size()) return;
    const pugi::xml_node format = listeFormats[iFormat];
    // A font index past the end is brought back to the last font.
    const size_t iPolice = std::min(size_t(format.attribute("fontId").as_uint()), listePolices.size() - 1);
    pugi::xml_node police = polices.append_copy(listePolices[iPolice]);
    while (pugi::xml_node e = enfant(police, "color")) police.remove_child(e);
    // The colour comes after the size and before the name in a font's record.
    pugi::xml_node avant;
    for (pugi::xml_node e : police.children())
      if (!avant && (estNomLocal(e, "name") || estNomLocal(e, "family") || estNomLocal(e, "charset") ||
                     estNomLocal(e, "scheme")))
        avant = e;
    const std::string nomCouleur = prefixe(police) + "color";
    pugi::xml_node couleur =
        avant ? police.insert_child_before(nomCouleur.c_str(), avant) : police.append_child(nomCouleur.c_str());
    couleur.append_attribute("rgb") = couleurHex(p_rgb, true).c_str();
    // The new font's index is the old count: with 3 fonts it gets index 3 and the count becomes 4.
    // The same holds for the cell format below.
    fixerNombre(polices, "count", long(listePolices.size() + 1));
    pugi::xml_node nouveauFormat = formats.append_copy(format);
    fixerNombre(nouveauFormat, "fontId", long(listePolices.size()));
    // Tells the program to use the format's own font and not that of its cell style.
    fixerAttribut(nouveauFormat, "applyFont", "1");
    fixerNombre(formats, "count", long(listeFormats.size() + 1));
    nouveau = std::to_string(listeFormats.size());
  }
  fixerAttribut(c, "s", nouveau);
}

// Appends a copy of the source's first sheet under the name p_nom, with its styles and names. It
// returns false, with nothing changed, when the formats differ or the source has no sheet. The
// caller must choose a name that is not in use, as this is not tested.
bool TSpreadsheetDocument::ImporterPremiereFeuille(const TSpreadsheetDocument& p_source, const std::string& p_nom) {
  if (p_source.f_format != f_format || p_source.NombreFeuilles() == 0) return false;
  Modele& m = *f_modele;
  Modele& src = *p_source.f_modele;
  const std::string ancienNom = p_source.NomFeuille(0);
  if (f_format == Ods) {
    pugi::xml_node tableSource = tablesOds(src)[0];
    const std::vector<pugi::xml_node> tables = tablesOds(m);
    pugi::xml_node tableur = tableurOds(m);
    pugi::xml_node copie = tables.empty() ? tableur.prepend_copy(tableSource)
                                          : tableur.insert_copy_after(tableSource, tables.back());
    attribut(copie, "name") = p_nom.c_str();
    // Drawings and form controls name pictures and parts of the source package.
    for (const char* e : {"shapes", "forms"})
      while (pugi::xml_node x = enfant(copie, e)) copie.remove_child(x);
    // The automatic styles the copy uses come along under new names.
    pugi::xml_node racineDoc = racine(m.doc(kContenuOdsDoc));
    pugi::xml_node automatiquesSource = enfant(racine(src.doc(kContenuOdsDoc)), "automatic-styles");
    pugi::xml_node automatiques = enfant(racineDoc, "automatic-styles");
    if (!automatiques)
      automatiques = racineDoc.insert_child_before(
          (prefixeNs(racineDoc, kNsOdsOffice, "office") + "automatic-styles").c_str(), enfant(racineDoc, "body"));
    // Names taken in the target. The copied styles are renamed because the same name, say "ce1",
    // can stand for different styles in the two documents.
    std::set<std::string> pris;
    for (pugi::xml_node s : automatiques.children()) pris.insert(attribut(s, "name").as_string());
    std::map<std::string, std::string> renommes;
    // Walks an element and its children, and for each style reference brings the style along on
    // first sight and then puts in the new name.
    std::function<void(pugi::xml_node, int32_t)> renommerStyles = [&](pugi::xml_node n, int32_t p_profondeur) {
      if (p_profondeur > package_xml::kProfondeurMaxOds) return;
      for (pugi::xml_attribute a : n.attributes()) {
        const std::string local = nomLocal(a.name());
        // Compares the last 10 characters, so "default-cell-style-name", "parent-style-name" and
        // "data-style-name" are covered as well as "style-name".
        if (local.size() < 10 || local.compare(local.size() - 10, 10, "style-name") != 0) continue;
        const std::string valeur = a.as_string();
        auto it = renommes.find(valeur);
        if (it == renommes.end()) {
          pugi::xml_node modele;
          for (pugi::xml_node s : automatiquesSource.children())
            if (valeur == attribut(s, "name").as_string()) modele = s;
          if (!modele) continue;  // a common style: the target's of that name applies
          int k = 1;
          while (pris.count(valeur + "_" + std::to_string(k))) ++k;
          // "ce1" becomes "ce1_1", or "ce1_2" when that is taken too.
          const std::string nouveau = valeur + "_" + std::to_string(k);
          pris.insert(nouveau);
          // Entered before the style's own references are followed, so styles that refer to each
          // other find the entry and the recursion ends.
          it = renommes.emplace(valeur, nouveau).first;
          pugi::xml_node s = automatiques.append_copy(modele);
          attribut(s, "name") = nouveau.c_str();
          // A copied style can itself name a parent or a number format of the source; these have
          // to come along as well.
          renommerStyles(s, p_profondeur + 1);
        }
        a = it->second.c_str();
      }
      for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) renommerStyles(c, p_profondeur + 1);
    };
    renommerStyles(copie, 0);
    // Names pointing into the copied sheet become the copy's own.
    const std::string de = "$" + referenceFeuille(ancienNom) + ".", vers = "$" + referenceFeuille(p_nom) + ".";
    pugi::xml_node locales = enfant(copie, "named-expressions");
    for (pugi::xml_node r : enfant(tableurOds(src), "named-expressions").children()) {
      if (!estNomLocal(r, "named-range")) continue;
      if (std::string(attribut(r, "cell-range-address").as_string()).rfind(de, 0) != 0) continue;
      if (!locales) locales = copie.append_child((prefixe(copie) + "named-expressions").c_str());
      // A name that the sheet already had as its own goes before the document-wide one.
      if (!plageNommeeOds(copie, attribut(r, "name").as_string())) locales.append_copy(r);
    }
    // Covers the names just added and those that came with the table. Until here they still hold
    // the old sheet name.
    for (pugi::xml_node r : locales.children())
      for (const char* a : {"cell-range-address", "base-cell-address"})
        if (pugi::xml_attribute at = attribut(r, a)) {
          std::string t = at.as_string();
          remplacerTout(t, de, vers);
          at = t.c_str();
        }
    return true;
  }

  const FeuilleXlsx feuilleSource = feuillesXlsx(src)[0];
  // A new part, relationship, content type and sheet entry.
  int n = 1;
  while (m.aPartie("xl/worksheets/sheet" + std::to_string(n) + ".xml")) ++n;
  // The part's number only has to be free; it says nothing about the sheet's position or its
  // sheetId.
  const std::string partie = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
  pugi::xml_document& d = m.nouvellePartie(partie);
  for (pugi::xml_node c : src.doc(feuilleSource.partie).children()) d.append_copy(c);
  pugi::xml_node feuille = enfant(d, "worksheet");
  // Parts the sheet links to (drawings, comments, tables, links) stay behind.
  for (const char* e : {"drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls",
                        "tableParts", "hyperlinks"})
    while (pugi::xml_node x = enfant(feuille, e)) feuille.remove_child(x);
  // Two sheets marked as selected would open as a group, in which an edit goes to both.
  for (pugi::xml_node v : enfant(feuille, "sheetViews").children()) v.remove_attribute("tabSelected");
  // What else names a relationship of the source sheet (printer settings of the page
  // set-up) loses that name: the copy has no relationships of its own.
  std::function<void(pugi::xml_node, int32_t)> retirerRelations = [&](pugi::xml_node n, int32_t p_profondeur) {
    if (p_profondeur > package_xml::kProfondeurMaxOds) return;
    for (pugi::xml_attribute a = n.first_attribute(); a;) {
      // Fetched before the removal, which frees the attribute.
      pugi::xml_attribute suivant = a.next_attribute();
      const std::string nom = a.name();
      // Matches names such as "r:id" under any prefix. A declaration "xmlns:id" also ends in ":id"
      // and has to stay.
      if (nom.size() > 3 && nom.compare(nom.size() - 3, 3, ":id") == 0 && nom.rfind("xmlns", 0) != 0)
        n.remove_attribute(a);
      a = suivant;
    }
    for (pugi::xml_node c : n.children())
      if (c.type() == pugi::node_element) retirerRelations(c, p_profondeur + 1);
  };
  retirerRelations(feuille, 0);
  // Cell formats are copied into this workbook's styles; conditional formats, which
  // name the source's differential formats, stay behind.
  while (pugi::xml_node x = enfant(feuille, "conditionalFormatting")) feuille.remove_child(x);
  // Without source styles there is nothing to copy and styles stays null; format then removes the
  // index, since in this workbook it would pick an unrelated format.
  const std::string partieStylesSource = partieStylesXlsx(src);
  std::unique_ptr<CopieStylesXlsx> styles;
  if (!partieStylesSource.empty())
    styles = std::make_unique<CopieStylesXlsx>(enfant(src.doc(partieStylesSource), "styleSheet"),
                                               enfant(m.doc(assurerStylesXlsx(m)), "styleSheet"));
  const auto format = [&styles](pugi::xml_node n, const char* p_attribut) {
    if (pugi::xml_attribute a = n.attribute(p_attribut)) {
      if (styles) a = styles->format(a.as_int());
      else n.remove_attribute(a);
    }
  };
  // Shared strings become inline texts.
  for (pugi::xml_node rang : enfant(feuille, "sheetData").children()) {
    format(rang, "s");
    for (pugi::xml_node c : rang.children()) {
      format(c, "s");
      // Only shared strings depend on the source's list. Numbers, inline texts and formulas are
      // copied as they are.
      if (std::strcmp(c.attribute("t").as_string(), "s") != 0) continue;
      const long i = std::strtol(enfant(c, "v").text().get(), nullptr, 10);
      const std::string texte = i >= 0 && size_t(i) < src.chaines.size() ? src.chaines[size_t(i)] : std::string();
      c.remove_child(enfant(c, "v"));
      c.attribute("t") = "inlineStr";
      const std::string px = prefixe(rang);
      pugi::xml_node t = c.append_child((px + "is").c_str()).append_child((px + "t").c_str());
      // Set without looking at the text, so blanks at its ends are kept in any case.
      t.append_attribute("xml:space") = "preserve";
      t.text() = texte.c_str();
    }
  }
  // Columns carry the default format of their empty cells in an attribute named "style" and not
  // "s".
  for (pugi::xml_node col : enfant(feuille, "cols").children()) format(col, "style");

  std::string id;
  ajouterRelationEtType(m, partie, kRelFeuilleDoc, kTypeFeuilleDoc, id);
  pugi::xml_node classeur = enfant(m.doc(kClasseurDoc), "workbook");
  pugi::xml_node feuilles = enfant(classeur, "sheets");
  uint32_t idMax = 0;
  std::string attributId;
  for (pugi::xml_node s : feuilles.children()) {
    // sheetId has to be unique but not gapless: with 1 and 3 present the new sheet gets 4.
    idMax = std::max(idMax, s.attribute("sheetId").as_uint());
    // The existing sheets show under which prefix this workbook writes the relationship id; only
    // when none does is a prefix looked up or declared.
    for (pugi::xml_attribute a : s.attributes())
      if (std::strcmp(nomLocal(a.name()), "id") == 0 && std::strchr(a.name(), ':')) attributId = a.name();
  }
  if (attributId.empty())
    attributId = prefixeNs(classeur, "http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r") + "id";
  pugi::xml_node s = feuilles.append_child((prefixe(feuilles) + "sheet").c_str());
  s.append_attribute("name") = p_nom.c_str();
  s.append_attribute("sheetId") = idMax + 1;
  s.append_attribute(attributId.c_str()) = id.c_str();
  // Taken after the sheet entry is appended, so it is the new sheet's position, which localSheetId
  // needs.
  const int32_t index = NombreFeuilles() - 1;

  // Names pointing into the copied sheet become the copy's own.
  const std::string de = referenceFeuille(ancienNom) + "!", vers = referenceFeuille(p_nom) + "!";
  pugi::xml_node nomsSource = nomsDefinis(src, false);
  std::vector<pugi::xml_node> aCopier;
  for (pugi::xml_node nd : nomsSource.children()) {
    if (!estNomLocal(nd, "definedName")) continue;
    // Two kinds are copied: names local to the first sheet, and document-wide ones whose content
    // mentions it.
    const bool local = nd.attribute("localSheetId") && nd.attribute("localSheetId").as_int() == 0;
    const bool global = !nd.attribute("localSheetId") && std::string(nd.text().get()).find(de) != std::string::npos;
    if (local || global) aCopier.push_back(nd);
  }
  // Avoids creating an empty list of names in a workbook that had none.
  if (!aCopier.empty()) {
    pugi::xml_node noms = nomsDefinis(m, true);
    for (pugi::xml_node nd : aCopier) {
      pugi::xml_node copie = noms.append_copy(nd);
      // Also makes document-wide names local to the new sheet, so several imported sheets can each
      // bring a name such as "Total" without a clash.
      fixerNombre(copie, "localSheetId", index);
      std::string t = copie.text().get();
      remplacerTout(t, de, vers);
      copie.text() = t.c_str();
    }
  }
  return true;
}
