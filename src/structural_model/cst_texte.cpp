/*
 * Turns a text of keyword sections into objects of a list tree. LireObjetsCST takes a line as a
 * keyword and hands it to LecteurSectionsCST, whose section readers cut each object line into
 * fields from left to right, so the order of the reads is the format. The readers share the
 * caller's line index by reference and leave it after the lines they consumed. Links between
 * objects go through tables by indice that grow as objects are added, so an object must come
 * before the lines that refer to it. LireEnteteFichierCST must first skip a header.
 */
#include "structural_model/cst_texte.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>

#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

namespace {

// Only the space is a blank here. The tab counts as a separator, which ExtraireMotCST drops in one
// run between two runs of blanks.
bool EstBlancCST(char c) { return c == ' '; }
bool EstSeparateurTeteCST(char c) { return c == '\t' || c == ',' || c == '\r' || c == '\n'; }
bool EstFinDeMotCST(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }

void SauterBlancsCST(std::string_view& pv_texte) {
  size_t n = 0;
  while (n < pv_texte.size() && EstBlancCST(pv_texte[n])) ++n;
  pv_texte.remove_prefix(n);
}

// The line without the characters below code 33 at its ends.
std::string_view LigneTailleeCST(std::string_view p_ligne) {
  size_t debut = 0, fin = p_ligne.size();
  while (debut < fin && static_cast<unsigned char>(p_ligne[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(p_ligne[fin - 1]) <= ' ') --fin;
  return p_ligne.substr(debut, fin - debut);
}

// The view points into the line held by the list, so it must not outlive that line or a change to
// it.
std::string_view LigneTailleeCST(const TStringList& p_lignes, int32_t p_indice) {
  return LigneTailleeCST(p_lignes.Strings(p_indice));
}

// Past the blank lines from pv_indiceLigne.
void SauterLignesVidesCST(const TStringList& p_lignes, int32_t& pv_indiceLigne) {
  while (pv_indiceLigne < p_lignes.Count() && LigneTailleeCST(p_lignes, pv_indiceLigne).empty())
    ++pv_indiceLigne;
}

}  // namespace

// With " 12,5 7" the calls give "12", "5" and "7"; "1,,2" gives "1" and "2", since a run of
// separators is dropped whole. With "1 , , 2" the second call stops at the second comma and gives
// "", and the third gives "2". At the end of the text the result is "" again, so a caller that
// must tell the two apart has to look at what is left.
std::string ExtraireMotCST(std::string_view& pv_texte) {
  SauterBlancsCST(pv_texte);
  size_t n = 0;
  while (n < pv_texte.size() && EstSeparateurTeteCST(pv_texte[n])) ++n;
  pv_texte.remove_prefix(n);
  SauterBlancsCST(pv_texte);
  n = 0;
  while (n < pv_texte.size() && !EstFinDeMotCST(pv_texte[n])) ++n;
  std::string mot(pv_texte.substr(0, n));
  pv_texte.remove_prefix(n);
  return mot;
}

std::vector<std::string> LireNomsCST(std::string_view p_reste) {
  std::vector<std::string> noms;
  const std::string reste = Trim(p_reste);
  if (reste.empty()) return noms;
  // Without a leading quote the rest is one name, spaces and any later quotes included.
  if (reste.front() != '"') {
    noms.push_back(reste);
    return noms;
  }
  size_t debut = 0;
  // Text between a closing quote and the next opening one is dropped, and an empty pair of quotes
  // still adds an empty name: "A" x "" gives A and an empty name.
  while ((debut = reste.find('"', debut)) != std::string::npos) {
    const size_t fin = reste.find('"', debut + 1);
    if (fin == std::string::npos) {
      noms.push_back(Trim(std::string_view(reste).substr(debut + 1)));
      break;
    }
    noms.push_back(Trim(std::string_view(reste).substr(debut + 1, fin - debut - 1)));
    debut = fin + 1;
  }
  return noms;
}

void LireEnteteFichierCST(const TStringList& p_lignes, int32_t& pv_indiceLigne) {
  // Six header lines; a shorter text ends the skip where it ends.
  constexpr int32_t kLignesEnteteCST = 6;
  // The outer max keeps an index that is already past the end where it is. From 0, a text of 4
  // lines gives min(6, 4) = 4 and a longer one gives 6.
  pv_indiceLigne = std::max(pv_indiceLigne, std::min(pv_indiceLigne + kLignesEnteteCST, p_lignes.Count()));
  SauterLignesVidesCST(p_lignes, pv_indiceLigne);
  if (pv_indiceLigne < p_lignes.Count() && SameText(LigneTailleeCST(p_lignes, pv_indiceLigne), "DES")) {
    pv_indiceLigne = std::min(pv_indiceLigne + 2, p_lignes.Count());
    SauterLignesVidesCST(p_lignes, pv_indiceLigne);
  }
}

namespace {

// An object line is told by its first character alone, as it starts with the indice, which may be
// negative. A line that starts with a letter, a point or a plus sign is not an object line.
bool EstLigneObjetCST(std::string_view p_ligneTaillee) {
  const char c = p_ligneTaillee.empty() ? '\0' : p_ligneTaillee.front();
  return (c >= '0' && c <= '9') || c == '-';
}

// An empty token is no integer either, so a line that stops before one of its integer fields
// raises.
int32_t LireEntierCST(std::string_view& pv_texte) { return StrToInt(ExtraireMotCST(pv_texte)); }

// A real beyond the range of a single converts no better than a malformed one.
float ReelCST(std::string_view p_mot) {
  double valeur = 0;
  if (!TryStrToFloat(p_mot, valeur, '.')) return 0;
  // Written as a negated comparison so that a NaN, for which each comparison is false, also gives
  // 0.
  if (!(std::fabs(valeur) <= double(std::numeric_limits<float>::max()))) return 0;
  return float(valeur);
}

// A token missing at the end of the line reads as 0, unlike a missing integer.
float LireReelCST(std::string_view& pv_texte) { return ReelCST(ExtraireMotCST(pv_texte)); }

// For the reals a count from the text asks for: a token missing at the end of the line
// raises, so that a count larger than the line stops there.
float LireReelCompteCST(std::string_view& pv_texte) {
  const std::string mot = ExtraireMotCST(pv_texte);
  // An empty token with text still left comes from a comma after blanks and reads as 0. Only an
  // empty token with nothing but blanks behind it means that the line is used up.
  if (mot.empty() && LigneTailleeCST(pv_texte).empty())
    throw EConvertError("'' is not a valid floating point value");
  return ReelCST(mot);
}

// "<prefix><index>", then " (<name>)" for a name.
std::string IdentifiantCST(const char* p_prefixe, int32_t p_indice, const std::string& p_nom) {
  std::string identifiant = p_prefixe + std::to_string(p_indice);
  if (!p_nom.empty()) identifiant += " (" + p_nom + ")";
  return identifiant;
}

// The colour of a membrane element by the index of its fabric.
t_coulRGB CouleurTissuCST(int32_t p_indiceTissu) {
  static const t_coulRGB kCouleurs[] = {
      {100, 100, 100}, {100, 0, 0},   {0, 100, 0},    {0, 0, 100},   {100, 100, 0},
      {0, 100, 100},   {100, 0, 100}, {50, 100, 150}, {150, 100, 50}, {50, 150, 100},
  };
  // An index outside 0 to 9 falls back to the first grey, so a membrane with an unexpected fabric
  // index still gets a colour.
  if (p_indiceTissu < 0 || p_indiceTissu >= int32_t(std::size(kCouleurs))) return kCouleurs[0];
  return kCouleurs[p_indiceTissu];
}

// The fields of an "FFC" line: cut at tabs, a run of tabs counting as one, each trimmed.
std::vector<std::string> ChampsTabulesCST(std::string_view p_ligne) {
  // At least one field comes out, even for an empty line, so a caller may read the first one
  // unchecked. Because a run of tabs counts as one, an empty column vanishes and the later ones
  // move left: "7", two tabs, "A" gives two fields. Tabs at the end add no field.
  std::vector<std::string> champs;
  size_t debut = 0;
  while (debut <= p_ligne.size()) {
    size_t fin = p_ligne.find('\t', debut);
    if (fin == std::string_view::npos) fin = p_ligne.size();
    champs.push_back(Trim(p_ligne.substr(debut, fin - debut)));
    while (fin < p_ligne.size() && p_ligne[fin] == '\t') ++fin;
    if (fin >= p_ligne.size()) break;
    debut = fin;
  }
  return champs;
}

// Index tables over a tree in search order: the list's own children, then each sub-list.
template <class Garder>
void IndexerArbreCST(t_CST_listeObject* p_liste, const Garder& p_garder, t_TableIndicesCST& pv_table) {
  const int32_t n = p_liste->NbEnfants();
  for (int32_t i = 0; i < n; ++i) {
    t_element3D* objet = p_liste->Enfant(i);
    int32_t indice = 0;
    // try_emplace leaves an entry that is already there, so the first object in search order keeps
    // the indice. That is also why the sub-lists wait for a second loop: the list's own children
    // must go in before anything deeper.
    if (p_garder(objet, indice)) pv_table.try_emplace(indice, objet);
  }
  for (int32_t i = 0; i < n; ++i)
    if (auto* sousListe = dynamic_cast<t_CST_listeObject*>(p_liste->Enfant(i)))
      IndexerArbreCST(sousListe, p_garder, pv_table);
}

// A list without a top list is taken as the top itself.
t_CST_listeObject* TopListeCST(t_CST_listeObject* p_liste) {
  return p_liste->topliste != nullptr ? p_liste->topliste : p_liste;
}

template <class T>
void IndexerParIndiceCST(t_CST_listeObject* p_liste, t_TableIndicesCST& pv_table) {
  IndexerArbreCST(
      TopListeCST(p_liste),
      [](t_element3D* p_objet, int32_t& pv_indice) {
        auto* objet = dynamic_cast<T*>(p_objet);
        // The cast also accepts classes derived from T. The indice is written only for an accepted
        // object, and the caller reads it only then.
        if (objet != nullptr) pv_indice = objet->indice;
        return objet != nullptr;
      },
      pv_table);
}

}  // namespace

void IndexerPTDPTSParIndice(t_CST_listeObject* p_liste, t_TableIndicesCST& pv_table) {
  IndexerArbreCST(
      TopListeCST(p_liste),
      [](t_element3D* p_objet, int32_t& pv_indice) {
        // Structural and dependent points share one table, so one of each with the same indice
        // counts as a duplicate. Other kinds of t_CST_PT are left out.
        if (dynamic_cast<t_CST_PTS*>(p_objet) == nullptr && dynamic_cast<t_CST_PTD*>(p_objet) == nullptr)
          return false;
        pv_indice = static_cast<t_CST_PT*>(p_objet)->indice;
        return true;
      },
      pv_table);
}

void IndexerTISParIndice(t_CST_listeObject* p_liste, t_TableIndicesCST& pv_table) {
  IndexerParIndiceCST<t_CST_TIS>(p_liste, pv_table);
}

namespace {

// Reads the sections of one call. References go to the objects read so far anywhere in
// the tree, as the list's searches from the top list find them; the tables answer
// first so that a long text is not searched once per reference, and an indice held by
// several objects goes back to the search itself.
class LecteurSectionsCST {
public:
  // The lines, the index and the list are held, not copied, so they must outlive the reader. The
  // tables are filled once from the tree as it stands now; later objects get in only through
  // Ajouter, so removing objects from the tree while the reader lives would leave dangling
  // entries.
  LecteurSectionsCST(const TStringList& p_lignes, int32_t& pv_indiceLigne, t_CST_listeObject* p_liste,
                     bool p_grouperMembranes)
      : f_lignes(p_lignes), f_i(pv_indiceLigne), f_liste(p_liste), f_grouperMembranes(p_grouperMembranes) {
    IndexerPTDPTSParIndice(f_liste, f_points);
    IndexerTISParIndice(f_liste, f_tissus);
    IndexerParIndiceCST<t_CST_TFL>(f_liste, f_typesCables);
    IndexerParIndiceCST<t_CST_SCM>(f_liste, f_sections);
  }

  // False for a keyword of no section.
  bool LireSection(const std::string& p_motCle) {
    // The comparison is exact, so the caller passes the keyword already trimmed and in upper case.
    if (p_motCle == "PTS") ParcourirSection([this](std::string_view l) { return LirePTS(l); });
    else if (p_motCle == "PTD") ParcourirSection([this](std::string_view l) { return LirePTD(l); });
    else if (p_motCle == "SFT") ParcourirSection([this](std::string_view l) { return LireSFT(l); });
    else if (p_motCle == "TFL") ParcourirSection([this](std::string_view l) { return LireTFL(l); });
    else if (p_motCle == "T3L") LireSectionT3L();
    else if (p_motCle == "VOI") ParcourirSection([this](std::string_view l) { return LireVOI(l); });
    else if (p_motCle == "PRL") ParcourirSection([this](std::string_view l) { return LirePRL(l); });
    else if (p_motCle == "TIS") ParcourirSection([this](std::string_view l) { return LireTIS(l); });
    else if (p_motCle == "RLS") LireSectionRLS();
    else if (p_motCle == "FFC") LireSectionFFC();
    else if (p_motCle == "SCM") LireSectionSCM();
    else return false;
    return true;
  }

  // Past the lines up to the next blank line, that one included.
  void SauterJusquALigneVide() {
    while (f_i < f_lignes.Count())
      if (LigneTailleeCST(f_lignes, f_i++).empty()) return;
  }

private:
  // Hands each object line of the section to p_lireObjet, which tells whether the
  // section goes on; other lines are skipped (their text kept in pv_sautees, each with
  // a line break). The first blank line ends the section.
  template <class LireObjet>
  void ParcourirSection(const LireObjet& p_lireObjet, std::string* pv_sautees = nullptr) {
    while (f_i < f_lignes.Count()) {
      // The index moves past the line before p_lireObjet runs, so that a reader whose record spans
      // several lines, as for SFT, TIS and VOI, can go on from f_i and the walk resumes after what
      // it took.
      const std::string& ligne = f_lignes.Strings(f_i++);
      const std::string_view taillee = LigneTailleeCST(ligne);
      if (taillee.empty()) return;
      if (EstLigneObjetCST(taillee)) {
        // A false ends the section at once, without looking for its blank line: the reader has
        // then consumed that line itself.
        if (!p_lireObjet(std::string_view(ligne))) return;
      } else if (pv_sautees != nullptr) {
        *pv_sautees += ligne + "\r\n";
      }
    }
  }

  // Hands the object to the target list and, given a table, makes it reachable for later
  // references. The indice must be set before the call, as it is the key. The list becomes the
  // owner; the tables and the returned pointer only borrow.
  template <class T>
  T* Ajouter(std::unique_ptr<T> p_objet, t_TableIndicesCST* pv_table) {
    T* objet = p_objet.get();
    f_liste->AjouterCST(std::move(p_objet));
    if (pv_table != nullptr) {
      auto [place, nouveau] = pv_table->try_emplace(objet->indice, objet);
      // Null marks an indice met again while reading, and Trouver then asks the tree search which
      // object wins. The mark stays: a third object with that indice finds null and writes null
      // again.
      if (!nouveau && place->second != objet) place->second = nullptr;
    }
    return objet;
  }

  // The object of the table at p_indice; the tree search when several share it.
  template <class T, class Rechercher>
  T* Trouver(const t_TableIndicesCST& p_table, int32_t p_indice, const Rechercher& p_rechercher) const {
    // A negative indice in the text means no object.
    if (p_indice < 0) return nullptr;
    const auto place = p_table.find(p_indice);
    // An indice not read so far gives null without a tree search, so a reference to an object
    // further down the text stays empty.
    if (place == p_table.end()) return nullptr;
    if (place->second == nullptr) return p_rechercher();
    // The cast gives null when the indice belongs to another kind, such as a dependent point where
    // PointStructure wants a structural one.
    return dynamic_cast<T*>(place->second);
  }

  t_CST_PT* Point(int32_t p_indice) const {
    return Trouver<t_CST_PT>(f_points, p_indice,
                             [&] { return f_liste->RecherchePTDPTSByIndice(p_indice, true, true, false); });
  }
  t_CST_PTS* PointStructure(int32_t p_indice) const {
    return Trouver<t_CST_PTS>(f_points, p_indice,
                              [&] { return f_liste->RecherchePTSByIndice(p_indice, true, true); });
  }
  t_CST_TIS* Tissu(int32_t p_indice) const {
    return Trouver<t_CST_TIS>(f_tissus, p_indice,
                              [&] { return f_liste->RechercheTISByIndice(p_indice, true, true); });
  }
  t_CST_TFL* TypeCable(int32_t p_indice) const {
    return Trouver<t_CST_TFL>(f_typesCables, p_indice,
                              [&] { return f_liste->RechercheTFLByIndice(p_indice, true, true); });
  }
  t_CST_SCM* Section(int32_t p_indice) const {
    return Trouver<t_CST_SCM>(f_sections, p_indice,
                              [&] { return f_liste->RechercheSCMByIndice(p_indice, true, true); });
  }
  // Consumes one token in any case: an integer without a matching point gives null, while a token
  // that is no integer raises.
  t_CST_PT* LirePoint(std::string_view& pv_ligne) const { return Point(LireEntierCST(pv_ligne)); }

  bool LirePTS(std::string_view p_ligne) {
    auto pts = std::make_unique<t_CST_PTS>();
    pts->indice = LireEntierCST(p_ligne);
    for (float& c : pts->Pos) c = LireReelCST(p_ligne);
    // Any token other than "1", a missing one included, makes a position point.
    pts->Nature = Trim(ExtraireMotCST(p_ligne)) == "1" ? NPTS_Rot : NPTS_Pos;
    const std::string liberte = UpperCase(ExtraireMotCST(p_ligne));
    // The freedom is either axis letters or an integer. "xy" becomes "XY" and gives Liberte 1 with
    // LiberteCustom "XY"; "0" gives Liberte 0 and leaves LiberteCustom alone. With no letter among
    // X, Y and Z the token must convert, so a missing one raises.
    if (liberte.find_first_of("XYZ") != std::string::npos) {
      pts->Liberte = 1;
      pts->LiberteCustom = Trim(liberte);
    } else {
      pts->Liberte = StrToInt(liberte);
    }
    pts->Masse = LireReelCST(p_ligne);
    return AjouterPoint(std::move(pts), "PTS_", p_ligne);
  }

  bool LirePTD(std::string_view p_ligne) {
    auto ptd = std::make_unique<t_CST_PTD>();
    ptd->indice = LireEntierCST(p_ligne);
    // The point it depends on may be structural or itself dependent, but the rotation point on the
    // next line must be structural. Both must have been read earlier.
    ptd->lienP = LirePoint(p_ligne);
    ptd->lienPr = PointStructure(LireEntierCST(p_ligne));
    for (float& c : ptd->f_Pos) c = LireReelCST(p_ligne);
    return AjouterPoint(std::move(ptd), "PTD_", p_ligne);
  }

  // The names that end a point line, the identifier they give, then the point added.
  bool AjouterPoint(std::unique_ptr<t_CST_PT> p_point, const char* p_prefixe,
                    std::string_view p_ligne) {
    // The names go in before the identifier is built, since GetNomCSTMerged reads them: indice 12
    // with the single name Head is meant to show as "PTS_12 (Head)".
    for (const std::string& nom : LireNomsCST(p_ligne)) p_point->nomsCST.Add(nom);
    p_point->SetIdentificateur(
        IdentifiantCST(p_prefixe, p_point->indice, p_point->GetNomCSTMerged()));
    p_point->f_estSelectionnable = true;
    Ajouter(std::move(p_point), &f_points);
    return true;
  }

  bool LireSFT(std::string_view p_ligne) {
    auto sft = std::make_unique<t_CST_SFT>();
    sft->indice = LireEntierCST(p_ligne);
    const int32_t nbPoints = LireEntierCST(p_ligne);
    sft->lienTFL = TypeCable(LireEntierCST(p_ligne));
    sft->deltaIni = LireReelCST(p_ligne);
    sft->nomCST = Trim(p_ligne);
    sft->SetIdentificateur(IdentifiantCST("SFT_", sft->indice, sft->nomCST));
    sft->f_estSelectionnable = true;
    // The cable joins the list before its points are read, so an index that does not convert
    // leaves it there with the points found so far. The pointer stays usable because the list now
    // owns the cable.
    t_CST_SFT* cable = Ajouter(std::move(sft), nullptr);
    LirePointsCable(*cable, nbPoints);
    return true;
  }

  // The "DATAFILS" line and the point indices after it. The points are appended as
  // their tokens are read: the count reserves nothing.
  void LirePointsCable(t_CST_SFT& pv_cable, int32_t p_nbPoints) {
    while (f_i < f_lignes.Count() && f_lignes.Strings(f_i) != "DATAFILS") ++f_i;
    // The search for the marker compares the raw line exactly and passes over blank lines too.
    // When the text ends first, the cable keeps no points and the index stands at the end.
    if (f_i >= f_lignes.Count()) return;
    ++f_i;
    std::string_view ligne;
    if (f_i < f_lignes.Count()) ligne = f_lignes.Strings(f_i++);
    // With a count of 4 and "10 11 12 13", point 10 goes to lienP1, 11 and 12 to the intermediate
    // points and 13 to lienP2. A count of 1 sets lienP1 only. An unknown point is stored as null
    // rather than left out, so the number of intermediate points follows the count in the text;
    // LireNbNoeudsCablesCST relies on this.
    for (int32_t k = 0; k < p_nbPoints; ++k) {
      t_CST_PT* point = LirePoint(ligne);
      if (k == 0) pv_cable.lienP1 = point;
      else if (k == p_nbPoints - 1) pv_cable.lienP2 = point;
      else pv_cable.PtsIntermediaires.push_back(point);
    }
  }

  bool LireTFL(std::string_view p_ligne) {
    auto tfl = std::make_unique<t_CST_TFL>();
    tfl->indice = LireEntierCST(p_ligne);
    tfl->RayonExt = LireReelCST(p_ligne);
    tfl->RigiditeEA_N = LireReelCST(p_ligne);
    tfl->masseL = LireReelCST(p_ligne);
    tfl->nomCST = Trim(p_ligne);
    tfl->SetIdentificateur(IdentifiantCST("TFL_", tfl->indice, tfl->nomCST));
    Ajouter(std::move(tfl), &f_typesCables);
    return true;
  }

  void LireSectionT3L() {
    std::unique_ptr<t_CST_listeObject> groupe;
    std::string lignesSautees;
    // The group stays outside the tree while it fills. That does not disturb the links, as points
    // and fabrics are looked up from f_liste and its tables.
    if (f_grouperMembranes) groupe.reset(f_liste->Create_CST_listeObject(""));
    // The elements made before an error stay in the target list, grouped as well.
    const auto ajouterGroupe = [&] {
      // A section without elements leaves no empty sub-list behind, and its skipped lines are
      // dropped with the group.
      if (!groupe || groupe->NbEnfants() == 0) return;
      groupe->SetIdentificateur(lignesSautees);
      groupe->nomCST = lignesSautees;
      groupe->SetLocked(true);
      f_liste->AjouterCST(std::move(groupe));
    };
    // Both exits must attach the group: on an error its elements would otherwise be destroyed with
    // the local pointer. The exception then goes on to the caller.
    try {
      ParcourirSection(
          [&](std::string_view l) {
            LireT3L(l, groupe.get());
            return true;
          },
          groupe ? &lignesSautees : nullptr);
    } catch (...) {
      ajouterGroupe();
      throw;
    }
    ajouterGroupe();
  }

  void LireT3L(std::string_view p_ligne, t_CST_listeObject* p_groupe) {
    auto t3l = std::make_unique<t_CST_T3L>();
    const std::string texteIndice = ExtraireMotCST(p_ligne);
    t3l->indice = StrToInt(texteIndice);
    // The name keeps the token as written, so "007" gives indice 7 and name "007".
    t3l->nomCST = texteIndice;
    t3l->lienP1 = LirePoint(p_ligne);
    t3l->lienP2 = LirePoint(p_ligne);
    t3l->lienP3 = LirePoint(p_ligne);
    const int32_t indiceTissu = LireEntierCST(p_ligne);
    t3l->Tissu = Tissu(indiceTissu);
    t3l->AngleTissu = LireReelCST(p_ligne);
    t3l->L1 = LireReelCST(p_ligne);
    t3l->L2 = LireReelCST(p_ligne);
    t3l->L3 = LireReelCST(p_ligne);
    // The colour follows the index in the text, so it is set even when no such fabric was found.
    const t_coulRGB couleur = CouleurTissuCST(indiceTissu);
    t3l->SetCouleur(couleur);
    const t_coul4 materiau{couleur.R / 255.0f, couleur.G / 255.0f, couleur.B / 255.0f, 1.0f};
    t3l->SetCouleurAmbiante(materiau);
    t3l->SetCouleurDiffuse(materiau);
    t3l->SetCouleurSpeculaire(materiau);
    t3l->SetCouleurEmission(materiau);
    // The corner positions are worked out once, here, from the linked points, so the links must be
    // set first.
    t3l->tempPosP1 = GetPositionAbsoluePtCST(t3l->lienP1);
    t3l->tempPosP2 = GetPositionAbsoluePtCST(t3l->lienP2);
    t3l->tempPosP3 = GetPositionAbsoluePtCST(t3l->lienP3);
    t3l->tempPosP4 = {0, 0, 0};
    t3l->SetIdentificateur(IdentifiantCST("T3L_", t3l->indice, ""));
    t3l->f_estSelectionnable = true;
    // Neither way enters a table, as no section refers to a membrane element by its indice.
    if (p_groupe != nullptr) p_groupe->AjouterCST(std::move(t3l));
    else Ajouter(std::move(t3l), nullptr);
  }

  // One sail per section: the lines after the VOI line up to an empty one belong to it.
  bool LireVOI(std::string_view p_ligne) {
    auto voi = std::make_unique<t_CST_VOI>();
    voi->indice = LireEntierCST(p_ligne);
    // Two tokens are passed over to reach the counts; without these calls Nx and Ny would take the
    // wrong columns.
    ExtraireMotCST(p_ligne);
    ExtraireMotCST(p_ligne);
    int32_t valeur = 0;
    // A token that is no integer is still consumed but leaves the member at its default.
    if (TryStrToInt(ExtraireMotCST(p_ligne), valeur)) voi->Nx = valeur;
    if (TryStrToInt(ExtraireMotCST(p_ligne), valeur)) voi->Ny = valeur;
    voi->nomCST = Trim(p_ligne);
    voi->SetIdentificateur(IdentifiantCST("VOI_", voi->indice, voi->nomCST));
    Ajouter(std::move(voi), nullptr);
    // Only a line of length zero stops here; one holding just blanks is still taken as part of the
    // sail.
    while (f_i < f_lignes.Count())
      if (f_lignes.Strings(f_i++).empty()) break;
    // The empty line is already consumed, so the section has to end here. Going on would make
    // ParcourirSection look for objects in the lines of the next section.
    return false;
  }

  bool LirePRL(std::string_view p_ligne) {
    auto prl = std::make_unique<t_CST_PRL>();
    prl->indice = LireEntierCST(p_ligne);
    prl->lienP1 = LirePoint(p_ligne);
    prl->lienP2 = LirePoint(p_ligne);
    prl->lienPR1 = LirePoint(p_ligne);
    prl->lienPR2 = LirePoint(p_ligne);
    // The sections are found only if their SCM section stands earlier in the text or they were in
    // the tree before the call.
    prl->lienSec1 = Section(LireEntierCST(p_ligne));
    prl->lienSec2 = Section(LireEntierCST(p_ligne));
    prl->discretisation = LireEntierCST(p_ligne);
    prl->longueurNaturelle = LireReelCST(p_ligne);
    for (float& c : prl->quaternion) c = LireReelCST(p_ligne);
    prl->nomCST = Trim(p_ligne);
    prl->SetIdentificateur(IdentifiantCST("PRL_", prl->indice, prl->nomCST));
    Ajouter(std::move(prl), nullptr);
    return true;
  }

  // A fabric record is four lines: its index line, then three that are skipped.
  bool LireTIS(std::string_view p_ligne) {
    auto tis = std::make_unique<t_CST_TIS>();
    tis->indice = LireEntierCST(p_ligne);
    Ajouter(std::move(tis), &f_tissus);
    constexpr int32_t kLignesSuivantesTIS = 3;
    // f_i already stands after the index line: with that line at 20 it goes from 21 to 24. The
    // limit keeps a record cut off by the end of the text from pushing the index beyond the last
    // line.
    f_i = std::min(f_i + kLignesSuivantesTIS, f_lignes.Count());
    return true;
  }

  // The second block after the blank lines is read and ignored.
  void LireSectionRLS() {
    ParcourirSection([this](std::string_view p_ligne) {
      auto rls = std::make_unique<t_CST_RLS>();
      rls->indice = LireEntierCST(p_ligne);
      ExtraireMotCST(p_ligne);
      int32_t nSection = 0;
      // -1 stands for a section number that is missing or no integer.
      rls->nSection = TryStrToInt(ExtraireMotCST(p_ligne), nSection) ? nSection : -1;
      rls->y = LireReelCST(p_ligne);
      rls->z = LireReelCST(p_ligne);
      rls->nomCST = Trim(p_ligne);
      Ajouter(std::move(rls), nullptr);
      return true;
    });
    // The blank lines go first because SauterJusquALigneVide stops at the first one: with two of
    // them between the blocks it would skip nothing of the second block.
    SauterLignesVidesCST(f_lignes, f_i);
    SauterJusquALigneVide();
  }

  void LireSectionFFC() {
    ParcourirSection([this](std::string_view p_ligne) {
      // The line is trimmed before the cut, since a leading tab would give an empty first field
      // and the indice would not convert.
      const std::vector<std::string> champs = ChampsTabulesCST(LigneTailleeCST(p_ligne));
      auto ffb = std::make_unique<t_CST_FFB>();
      ffb->indice = StrToInt(champs[0]);
      // Fields 1 to 3 are not used. Each later field is tested for presence, so a short line keeps
      // the defaults for the rest.
      if (champs.size() > 4) ffb->ModuleEquivalent = ReelCST(champs[4]);
      if (champs.size() > 5) ffb->LargeurFuseau = ReelCST(champs[5]);
      if (champs.size() > 6) ffb->MasseLineaire = ReelCST(champs[6]);
      if (champs.size() > 7) ffb->SetTypeFibre(champs[7]);
      if (champs.size() > 8) ffb->nomCST = champs[8];
      Ajouter(std::move(ffb), nullptr);
      return true;
    });
    SauterLignesVidesCST(f_lignes, f_i);
  }

  // The section lines, then after the blank lines a second block whose i-th object line
  // holds the outline of the i-th section read.
  void LireSectionSCM() {
    struct SectionLue {
      t_CST_SCM* section;
      int32_t nbPoints;
    };
    // Pairs each section with its announced count until the second block is reached. The pointers
    // are borrowed from the list, which owns the sections by then.
    std::vector<SectionLue> sections;
    ParcourirSection([&](std::string_view p_ligne) {
      auto scm = std::make_unique<t_CST_SCM>();
      scm->indice = LireEntierCST(p_ligne);
      const int32_t nbPoints = LireEntierCST(p_ligne);
      // A negative count is the outline list's capacity error; a positive one reserves nothing.
      if (nbPoints < 0) scm->listeCoordsPtsSection.SetCapacity(nbPoints);
      scm->ES = LireReelCST(p_ligne);
      scm->EIy = LireReelCST(p_ligne);
      scm->EIz = LireReelCST(p_ligne);
      scm->GJ = LireReelCST(p_ligne);
      scm->Ml = LireReelCST(p_ligne);
      scm->kCisy = LireReelCST(p_ligne);
      scm->kCisz = LireReelCST(p_ligne);
      scm->nomCST = Trim(p_ligne);
      sections.push_back({Ajouter(std::move(scm), &f_sections), nbPoints});
      return true;
    });
    SauterLignesVidesCST(f_lignes, f_i);
    size_t suivante = 0;
    ParcourirSection([&](std::string_view p_ligne) {
      // Only object lines move to the next section, so comment lines between outlines do not upset
      // the pairing. Object lines beyond the number of sections are ignored.
      if (suivante < sections.size()) {
        const SectionLue& lue = sections[suivante++];
        // A count of 2 with "0 0 1.5 2" gives the points (0, 0) and (1.5, 2). A line with fewer
        // reals raises, and the points read before that stay in the section.
        for (int32_t k = 0; k < lue.nbPoints; ++k) {
          const float premier = LireReelCompteCST(p_ligne);
          const float second = LireReelCompteCST(p_ligne);
          lue.section->listeCoordsPtsSection.Ajouter({premier, second});
        }
      }
      return true;
    });
  }

  const TStringList& f_lignes;
  // The caller's own index: each reader advances it, and it tells the caller where reading
  // stopped, after an error as well.
  int32_t& f_i;
  t_CST_listeObject* f_liste;
  bool f_grouperMembranes;
  t_TableIndicesCST f_points;
  t_TableIndicesCST f_tissus;
  t_TableIndicesCST f_typesCables;
  t_TableIndicesCST f_sections;
};

}  // namespace

void LireObjetsCST(const TStringList& p_lignes, int32_t& pv_indiceLigne, t_CST_listeObject* p_liste,
                   const std::string& p_filtre, bool p_vider, bool p_grouperMembranes) {
  // Must come before the reader is built, as its tables would otherwise hold pointers to the
  // objects freed here.
  if (p_vider) p_liste->vider();
  LecteurSectionsCST lecteur(p_lignes, pv_indiceLigne, p_liste, p_grouperMembranes);
  const std::string filtre = UpperCase(p_filtre);
  while (pv_indiceLigne < p_lignes.Count()) {
    const std::string motCle = UpperCase(std::string(LigneTailleeCST(p_lignes, pv_indiceLigne++)));
    if (motCle.empty()) continue;
    // The keyword is searched in the filter, not the reverse, so "PTS SFT" keeps both sections. A
    // fragment such as "S" also passes this test, but LireSection then refuses it.
    const bool retenu = filtre.empty() || filtre.find(motCle) != std::string::npos;
    // A section that is filtered out or unknown is passed up to its next blank line. The second
    // block of a skipped SCM section then arrives here as if its first line were a keyword, and is
    // passed over in the same way.
    if (!retenu || !lecteur.LireSection(motCle)) lecteur.SauterJusquALigneVide();
  }
}

void LireNbNoeudsCablesCST(const std::string& p_nomFichier, t_liste_entiers& pv_nbNoeuds) {
  // Names written on the other platform may differ from the disk's in letter case.
  const std::string chemin = ResolvePathIgnoringCase(p_nomFichier);
  std::error_code erreur;
  // The overload with an error code does not throw, so a path that cannot be queried counts as no
  // file and pv_nbNoeuds stays as it was.
  if (chemin.empty() || !std::filesystem::is_regular_file(chemin, erreur)) return;
  auto liste = std::make_unique<t_CST_listeObject>();
  liste->SetLocked(true);
  liste->SetIdentificateur(
      RemoveExtension(std::filesystem::path(NativePath(p_nomFichier)).filename().string()));
  TStringList lignes;
  lignes.LoadFromFile(chemin);
  int32_t indiceLigne = 0;
  LireEnteteFichierCST(lignes, indiceLigne);
  // Only the cables are read, so their point links find nothing and stay null. The count still
  // holds because LirePointsCable stores the null intermediate points: 4 indices leave 2 of them,
  // and 2 + 2 = 4.
  LireObjetsCST(lignes, indiceLigne, liste.get(), "SFT", /*p_vider=*/true, /*p_grouperMembranes=*/false);
  for (int32_t i = 0; i < liste->NbEnfants(); ++i)
    if (const auto* cable = dynamic_cast<const t_CST_SFT*>(liste->Enfant(i)))
      pv_nbNoeuds.ajouter(int32_t(cable->PtsIntermediaires.size()) + 2);
}
