/*
 * Reads structural-model text files from disk and compares the result with separate expectations.
 * The first part loads a complete model in UTF-8 and in UTF-16 and checks it field by field
 * against a tab-separated table: ModeleLu turns the objects into text, with links written as list
 * positions, and both sides pass their reals through the same rounding so that plain string
 * comparison works. The second part writes small files into a work folder and checks the function
 * that lists the node count of each cable, including missing files, letter case and encodings.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_texte.h"

namespace cst_texte_fichiers_test {

namespace fs = std::filesystem;

const fs::path kDossierDonnees = fs::path(TRIMORA_TEST_SOURCE_DIR) / "data";

// Returns the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, which the size check in VerifierContreTableau turns into a failure.
std::string LireOctets(const fs::path& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Binary mode writes CR LF, byte order marks and zero bytes exactly as given. The stream is closed
// on return, so the file is complete before the reader opens it.
void EcrireOctets(const fs::path& p_chemin, const std::string& p_octets) {
  std::ofstream f(p_chemin, std::ios::binary);
  f << p_octets;
}

// Can be called repeatedly, because create_directories accepts a folder that already exists. The
// folder is shared by the tests and not emptied here, so each test needs file names of its own.
fs::path DossierTravail() {
  const fs::path dossier = fs::path(TRIMORA_TEST_WORK_DIR) / "cst_texte";
  fs::create_directories(dossier);
  return dossier;
}

// Copies the list into a vector so that EXPECT_EQ can compare it and print both sides.
std::vector<int32_t> Valeurs(const t_liste_entiers& p_liste) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < p_liste.Count(); ++i) v.push_back(p_liste.get_valeur(i));
  return v;
}

// Starts from an empty list because LireNbNoeudsCablesCST appends to the one it is given.
std::vector<int32_t> NbNoeuds(const std::string& p_fichier) {
  t_liste_entiers n;
  LireNbNoeudsCablesCST(p_fichier, n);
  return Valeurs(n);
}

// ---- The table written by the script beside its CST texts.

// A single's value with 9 significant digits ("%.9g" with "."), whatever the locale.
std::string Simple9(double p_valeur) {
  // Nine digits with sign, point and exponent fit in 32 bytes. to_chars writes no terminating
  // zero, so the string is built up to fin.ptr.
  char tampon[32];
  // Nine significant digits are enough to tell any two different finite singles apart. 0.1 becomes
  // the nearest single and is written 0.100000001, so a value held by the model and one from the
  // table give the same text when they round to the same single.
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, double(float(p_valeur)), std::chars_format::general, 9);
  return std::string(tampon, fin.ptr);
}

// Joins the values with one blank between them, the same form that ReelsDuTableau produces for the
// other side of the comparison.
std::string Reels(std::initializer_list<double> p_valeurs) {
  std::string texte;
  for (double v : p_valeurs) texte += (texte.empty() ? "" : " ") + Simple9(v);
  return texte;
}

// The table's reals as the reader holds them: each value rounded to a single.
std::string ReelsDuTableau(const std::string& p_texte) {
  std::istringstream s(p_texte);
  std::string mot, texte;
  while (s >> mot) {
    double v = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* debut = mot.data() + (mot.starts_with('+') ? 1 : 0);
    const auto lu = std::from_chars(debut, mot.data() + mot.size(), v);
    // Both the error code and the end pointer matter: "1.5x" converts to 1.5 without an error but
    // stops before the end of the word.
    EXPECT_TRUE(lu.ec == std::errc() && lu.ptr == mot.data() + mot.size()) << "not a real: " << mot;
    texte += (texte.empty() ? "" : " ") + Simple9(v);
  }
  return texte;
}

const std::set<std::string> kChampsReels = {
    "Pos", "Masse", "f_Pos", "RayonExt", "RigiditeEA_N", "masseL", "deltaIni", "AngleTissu", "L",
    "ES", "EIy", "EIz", "GJ", "Ml", "kCisy", "kCisz", "contour", "longueurNaturelle", "quaternion",
    "y", "z", "ModuleEquivalent", "LargeurFuseau", "MasseLineaire"};

struct ModeleLu {
  std::unique_ptr<t_CST_listeObject> liste = std::make_unique<t_CST_listeObject>();
  // Position of each direct child of the list, which lets a link be written as a number that the
  // table can hold.
  std::map<const t_element3D*, int> positions;

  explicit ModeleLu(const fs::path& p_fichier) {
    liste->topliste = liste.get();
    TStringList lignes;
    lignes.LoadFromFile(p_fichier.string());
    // The same i passes through both calls: the header reader leaves it on the line where the
    // object reader goes on. Membranes are not grouped, so they do not end up in sub-lists, where
    // the position map would miss them.
    int32_t i = 0;
    LireEnteteFichierCST(lignes, i);
    LireObjetsCST(lignes, i, liste.get(), "", /*p_vider=*/true, /*p_grouperMembranes=*/false);
    // Filled after the whole read, when the children have their final positions.
    for (int32_t k = 0; k < liste->NbEnfants(); ++k) positions[liste->Enfant(k)] = k;
  }

  // A null link, or an object that is not a direct child of the list, is written as -1.
  std::string Lien(const t_element3D* p_objet) const {
    const auto p = positions.find(p_objet);
    return std::to_string(p == positions.end() ? -1 : p->second);
  }

  // Keeps the order of the references, and a null one still takes its place as -1, so both number
  // and order are compared.
  std::string Liens(const ElementRefs& p_objets) const {
    std::string texte;
    for (const t_element3D* o : p_objets) texte += (texte.empty() ? "" : " ") + Lien(o);
    return texte;
  }

  // Joins the names of a point with bars: names a and b give a|b.
  static std::string Noms(const t_CST_PT& p_point) {
    std::string texte;
    for (const std::string& n : p_point.nomsCST.Lines()) texte += (texte.empty() ? "" : "|") + n;
    return texte;
  }

  // The field as the table writes it; "?" for a field or kind the table does not know.
  std::string Champ(const t_element3D* p_objet, const std::string& p_genre, const std::string& p_champ) const {
    // The branch for the kind named in the table fills this map. If the object is of another kind,
    // the cast gives null and "?" is returned, which then differs from the table's value in the
    // caller. A new field has to be added to its branch here and, if it is a real, to
    // kChampsReels.
    std::map<std::string, std::string> c;
    if (p_genre == "PTS") {
      auto* o = dynamic_cast<const t_CST_PTS*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"Pos", Reels({o->Pos[0], o->Pos[1], o->Pos[2]})},
           {"Nature", std::to_string(int(o->Nature))}, {"Liberte", std::to_string(o->Liberte)},
           {"LiberteCustom", o->LiberteCustom}, {"Masse", Reels({o->Masse})}, {"noms", Noms(*o)}};
    } else if (p_genre == "PTD") {
      auto* o = dynamic_cast<const t_CST_PTD*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"lienP", Lien(o->lienP)}, {"lienPr", Lien(o->lienPr)},
           {"f_Pos", Reels({o->f_Pos[0], o->f_Pos[1], o->f_Pos[2]})}, {"noms", Noms(*o)}};
    } else if (p_genre == "TFL") {
      auto* o = dynamic_cast<const t_CST_TFL*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"RayonExt", Reels({o->RayonExt})},
           {"RigiditeEA_N", Reels({o->RigiditeEA_N})}, {"masseL", Reels({o->masseL})}, {"nomCST", o->nomCST}};
    } else if (p_genre == "SFT") {
      auto* o = dynamic_cast<const t_CST_SFT*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"lienP1", Lien(o->lienP1)},
           {"PtsIntermediaires", Liens(o->PtsIntermediaires)}, {"lienP2", Lien(o->lienP2)},
           {"lienTFL", Lien(o->lienTFL)}, {"deltaIni", Reels({o->deltaIni})}, {"nomCST", o->nomCST}};
    } else if (p_genre == "TIS") {
      auto* o = dynamic_cast<const t_CST_TIS*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}};
    } else if (p_genre == "T3L") {
      auto* o = dynamic_cast<const t_CST_T3L*>(p_objet);
      if (o == nullptr) return "?";
      // Some columns pack several members: L1 to L3 go under the one field L, and the colour
      // components under couleur, separated by blanks in both cases.
      c = {{"indice", std::to_string(o->indice)}, {"nomCST", o->nomCST}, {"lienP1", Lien(o->lienP1)},
           {"lienP2", Lien(o->lienP2)}, {"lienP3", Lien(o->lienP3)}, {"Tissu", Lien(o->Tissu)},
           {"AngleTissu", Reels({o->AngleTissu})}, {"L", Reels({o->L1, o->L2, o->L3})},
           {"couleur", std::to_string(o->f_couleur.R) + " " + std::to_string(o->f_couleur.G) + " " +
                           std::to_string(o->f_couleur.B)}};
    } else if (p_genre == "VOI") {
      auto* o = dynamic_cast<const t_CST_VOI*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"Nx", std::to_string(o->Nx)}, {"Ny", std::to_string(o->Ny)},
           {"nomCST", o->nomCST}};
    } else if (p_genre == "SCM") {
      auto* o = dynamic_cast<const t_CST_SCM*>(p_objet);
      if (o == nullptr) return "?";
      std::string contour;
      // The outline pairs are flattened into one run of reals: (0, 1) and (2, 3) give "0 1 2 3". A
      // section without outline points gives an empty text.
      for (int32_t k = 0; k < o->listeCoordsPtsSection.Count(); ++k) {
        const t_vect2 p = o->listeCoordsPtsSection.get_element(k);
        contour += (contour.empty() ? "" : " ") + Reels({p[0], p[1]});
      }
      c = {{"indice", std::to_string(o->indice)}, {"ES", Reels({o->ES})}, {"EIy", Reels({o->EIy})},
           {"EIz", Reels({o->EIz})}, {"GJ", Reels({o->GJ})}, {"Ml", Reels({o->Ml})},
           {"kCisy", Reels({o->kCisy})}, {"kCisz", Reels({o->kCisz})}, {"nomCST", o->nomCST},
           {"contour", contour}};
    } else if (p_genre == "PRL") {
      auto* o = dynamic_cast<const t_CST_PRL*>(p_objet);
      if (o == nullptr) return "?";
      const t_vect4& q = o->quaternion;
      c = {{"indice", std::to_string(o->indice)}, {"lienP1", Lien(o->lienP1)}, {"lienP2", Lien(o->lienP2)},
           {"lienPR1", Lien(o->lienPR1)}, {"lienPR2", Lien(o->lienPR2)}, {"lienSec1", Lien(o->lienSec1)},
           {"lienSec2", Lien(o->lienSec2)}, {"discretisation", std::to_string(o->discretisation)},
           {"longueurNaturelle", Reels({o->longueurNaturelle})}, {"quaternion", Reels({q[0], q[1], q[2], q[3]})},
           {"nomCST", o->nomCST}};
    } else if (p_genre == "RLS") {
      auto* o = dynamic_cast<const t_CST_RLS*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"nSection", std::to_string(o->nSection)},
           {"y", Reels({o->y})}, {"z", Reels({o->z})}, {"nomCST", o->nomCST}};
    } else if (p_genre == "FFB") {
      auto* o = dynamic_cast<const t_CST_FFB*>(p_objet);
      if (o == nullptr) return "?";
      c = {{"indice", std::to_string(o->indice)}, {"ModuleEquivalent", Reels({o->ModuleEquivalent})},
           {"LargeurFuseau", Reels({o->LargeurFuseau})}, {"MasseLineaire", Reels({o->MasseLineaire})},
           {"TypeFibre", o->f_TypeFibre}, {"nomCST", o->nomCST}};
    }
    // This field is read through the base type, so it needs no entry in the branches above.
    if (p_champ == "identificateur") return p_objet->f_identificateur;
    // A field name that the map lacks gives "?" and not an empty text, since an empty name is a
    // value that an object can really have.
    const auto v = c.find(p_champ);
    return v == c.end() ? "?" : v->second;
  }
};

// One row of the table, kept as text; the position and the numbers are converted where they are
// used.
struct LigneAttendue {
  std::string position, genre, champ, valeur;
};

std::vector<LigneAttendue> TableauAttendu() {
  std::vector<LigneAttendue> table;
  std::istringstream s(LireOctets(kDossierDonnees / "modele_complet_attendu.txt"));
  std::string ligne;
  while (std::getline(s, ligne)) {
    LigneAttendue l;
    // The first three fields end at a tab and the value takes the rest of the line, so it may be
    // empty or contain tabs. Since the table is read in binary, its rows have to end with a bare
    // LF: a CR would stay at the end of the value.
    std::istringstream champs(ligne);
    std::getline(champs, l.position, '\t');
    std::getline(champs, l.genre, '\t');
    std::getline(champs, l.champ, '\t');
    std::getline(champs, l.valeur);
    table.push_back(l);
  }
  return table;
}

// Compares one file with the table. Two kinds of row concern the file as a whole: OBJETS gives the
// number of objects and NOEUDS the node counts of the cables. The other rows name an object by its
// position and one of its fields.
void VerifierContreTableau(const fs::path& p_fichier) {
  const ModeleLu modele(p_fichier);
  const std::vector<LigneAttendue> table = TableauAttendu();
  // Without this floor, an absent or shortened table would let the test pass with little or
  // nothing compared.
  ASSERT_GT(table.size(), 100u);
  for (const LigneAttendue& l : table) {
    if (l.genre == "OBJETS") {
      EXPECT_EQ(std::stoi(l.valeur), modele.liste->NbEnfants());
    } else if (l.genre == "NOEUDS") {
      std::vector<int32_t> attendu;
      std::istringstream s(l.valeur);
      // Reads until the extraction fails at the end of the value, so an empty value means that no
      // cable is expected.
      for (int32_t n; s >> n;) attendu.push_back(n);
      EXPECT_EQ(attendu, NbNoeuds(p_fichier.string()));
    } else {
      const int position = std::stoi(l.position);
      // Stops before Enfant is asked for a position past the end. The assertion returns from this
      // function alone, so the caller still goes on to its next file.
      ASSERT_LT(position, modele.liste->NbEnfants()) << l.genre;
      const std::string valeur = kChampsReels.count(l.champ) ? ReelsDuTableau(l.valeur) : l.valeur;
      EXPECT_EQ(valeur, modele.Champ(modele.liste->Enfant(position), l.genre, l.champ))
          << p_fichier.filename() << " object " << position << " " << l.genre << "." << l.champ;
    }
  }
}

// Both encodings are held to the same table, so a decoding difference appears as a mismatch in one
// of the two files.
TEST(CstTexteFichiers, ScriptWrittenTextReadsAsItsTableInUtf8AndUtf16) {
  VerifierContreTableau(kDossierDonnees / "modele_complet_utf8.cst");
  VerifierContreTableau(kDossierDonnees / "modele_complet_utf16le.cst");
}

// ---- Node counts of the cables.

TEST(CstTexteNoeudsCables, IntermediatePointsPlusTwoPerCableInFileOrder) {
  const fs::path fichier = DossierTravail() / "cables.cst";
  // The second number of a cable row counts its points, both ends included. 5 points give 3
  // intermediate ones plus 2, so 5; counts of 2, 1 and 0 leave no intermediate point and give 2
  // each, even with the empty data line of cable 4. The last section shows that a lower-case
  // keyword and points separated by commas are read too, 3 points giving 3.
  EcrireOctets(fichier,
               "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n\r\n"
               "PTS\r\n1 0 0 0 0 0 0\r\n\r\n"
               "SFT\r\n"
               "1 5 -1 0 a\r\nDATAFILS\r\n1 2 3 4 5\r\n"
               "2 2 -1 0 b\r\nDATAFILS\r\n1 2\r\n"
               "3 1 -1 0 c\r\nDATAFILS\r\n1\r\n"
               "4 0 -1 0 d\r\nDATAFILS\r\n\r\n"
               "\r\n"
               "sft\r\n9 3 -1 0\r\nDATAFILS\r\n1,2,3\r\n");
  t_liste_entiers n;
  // The value already present shows that counts are appended and the list is not cleared.
  n.ajouter(-7);
  LireNbNoeudsCablesCST(fichier.string(), n);
  EXPECT_EQ((std::vector<int32_t>{-7, 5, 2, 2, 2, 3}), Valeurs(n));
}

// Neither a missing file nor an empty name may raise, and both leave the list as received.
TEST(CstTexteNoeudsCables, MissingFileLeavesTheListUnchanged) {
  t_liste_entiers n;
  n.ajouter(4);
  LireNbNoeudsCablesCST((DossierTravail() / "absent.cst").string(), n);
  LireNbNoeudsCablesCST("", n);
  EXPECT_EQ((std::vector<int32_t>{4}), Valeurs(n));
}

// The file is written as Casse.CST and asked for as casse.cst, so on a case-sensitive file system
// the function has to find the name regardless of letter case. The text also uses bare LF line
// ends and starts its SFT section right after six header lines, without a blank line.
TEST(CstTexteNoeudsCables, NameInAnotherLetterCaseIsFound) {
  const fs::path fichier = DossierTravail() / "Casse.CST";
  EcrireOctets(fichier, "1\n2\n3\n4\n5\n6\nSFT\n1 4 0 0\nDATAFILS\n1 2 3 4\n");
  EXPECT_EQ((std::vector<int32_t>{4}), NbNoeuds((DossierTravail() / "casse.cst").string()));
}

TEST(CstTexteNoeudsCables, Utf16FileReadsAsItsUtf8Twin) {
  const std::string texte =
      "Héader\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\r\nDES\r\nmât.des\r\n\r\n"
      "SFT\r\n1 3 0 0 étai\r\nDATAFILS\r\n1 2 3\r\n2 7 0 0\r\nDATAFILS\r\n1 2 3 4 5 6 7\r\n\r\n";
  // ASCII but for é and â, two UTF-8 bytes each (0xC3 then the low six bits).
  std::string utf16 = "\xFF\xFE";
  for (size_t i = 0; i < texte.size(); ++i) {
    // The byte has to become unsigned first: where char is signed, 0xC3 would turn into 0xFFC3 as
    // a char16_t.
    unsigned char c = texte[i];
    char16_t u = c;
    // Rebuilds the character from its two bytes and steps i over the second. For é, bytes 0xC3
    // 0xA9: 0xA9 & 0x3F is 0x29, and with 0xC0 that makes 0xE9, its code point.
    if (c == 0xC3) u = char16_t(0xC0 | (static_cast<unsigned char>(texte[++i]) & 0x3F));
    // Low byte first, in agreement with the FF FE mark at the start of the text.
    utf16 += char(u & 0xFF);
    utf16 += char(u >> 8);
  }
  const fs::path f8 = DossierTravail() / "jumeau_utf8.cst";
  const fs::path f16 = DossierTravail() / "jumeau_utf16.cst";
  // The UTF-8 twin gets a byte order mark too, so both files announce their encoding.
  EcrireOctets(f8, "\xEF\xBB\xBF" + texte);
  EcrireOctets(f16, utf16);
  EXPECT_EQ((std::vector<int32_t>{3, 7}), NbNoeuds(f8.string()));
  EXPECT_EQ(NbNoeuds(f8.string()), NbNoeuds(f16.string()));

  // Reading both files as models checks the accented names as well, which node counts cannot show.
  const ModeleLu m8(f8), m16(f16);
  ASSERT_EQ(2, m16.liste->NbEnfants());
  // The static casts are not checked at run time; they rely on the text holding two cables as its
  // objects, a number asserted just before.
  EXPECT_EQ("étai", static_cast<t_CST_SFT*>(m16.liste->Enfant(0))->nomCST);
  EXPECT_EQ(static_cast<t_CST_SFT*>(m8.liste->Enfant(0))->nomCST,
            static_cast<t_CST_SFT*>(m16.liste->Enfant(0))->nomCST);
}

}  // namespace cst_texte_fichiers_test
