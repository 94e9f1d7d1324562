// Paths, text files, the UTF-16 string record, random texts and spreadsheet columns.

#include <mutex>
#include <random>

#include "foundation/ke_toolsGen.h"
#include "foundation/ke_toolsGen_internal.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

using namespace tools_gen;

// ---- Paths ---------------------------------------------------------------------------

namespace {

constexpr std::string_view kSeparateurs = "/\\";
constexpr char kDelimiteur = '/';
// Longest line of a path cut for a message.
constexpr size_t kLargeurLigneChemin = 60;

bool finitParSeparateur(const std::string& chemin) {
  return !chemin.empty() && kSeparateurs.find(chemin.back()) != std::string_view::npos;
}

// An empty text stays empty: a delimiter alone would make a relative name absolute.
std::string avecDelimiteurFinal(std::string chemin) {
  if (!chemin.empty() && !finitParSeparateur(chemin)) chemin += kDelimiteur;
  return chemin;
}

std::string avecBarreFinale(std::string chemin) {
  if (!chemin.empty() && chemin.back() != '/') chemin += '/';
  return chemin;
}

}  // namespace

std::string CheminAvecSousDossier(const std::string& p_chemin, const std::string& p_sousDossier,
                                  bool p_url) {
  size_t split = p_chemin.find_last_of(kSeparateurs);
  size_t nameStart = split == std::string::npos ? 0 : split + 1;
  std::string dossier = p_chemin.substr(0, nameStart);
  std::string nom = p_chemin.substr(nameStart);
  if (p_url) return avecBarreFinale(avecBarreFinale(dossier) + p_sousDossier) + nom;
  return avecDelimiteurFinal(avecDelimiteurFinal(dossier) + p_sousDossier) + nom;
}

std::string CheminAbsoluDepuis(const std::string& p_chemin, const std::string& p_dossierBase) {
  if (p_chemin.find(':') != std::string::npos || (!p_chemin.empty() && p_chemin[0] == '/'))
    return p_chemin;
  std::string_view relatif(p_chemin);
  if (!relatif.empty() && relatif[0] == '\\') relatif.remove_prefix(1);
  return avecDelimiteurFinal(p_dossierBase) + std::string(relatif);
}

std::string CouperCheminLong(const std::string& p_chemin) {
  std::vector<std::string> lignes;
  auto ajouter = [&](const std::string& morceau) {
    if (lignes.empty())
      lignes.push_back(morceau);
    else if (Utf8Length(morceau) + Utf8Length(lignes.front()) > kLargeurLigneChemin)
      lignes.insert(lignes.begin(), morceau);
    else
      lignes.front() = morceau + lignes.front();
  };
  std::string reste = p_chemin;
  for (size_t at = reste.find_last_of(kSeparateurs);
       at != std::string::npos && Utf8Length(reste) > kLargeurLigneChemin;
       at = reste.find_last_of(kSeparateurs)) {
    ajouter(reste.substr(at));
    reste.erase(at);
  }
  if (!reste.empty()) ajouter(reste);
  std::string texte;
  for (size_t k = 0; k < lignes.size(); ++k) {
    if (k > 0) texte += "\r\n   ";
    texte += lignes[k];
  }
  return texte;
}

// ---- Files, streams and lists --------------------------------------------------------

void LireStringListDeFichier(TStringList& p_liste, const std::string& p_nomFichier) {
  TFileStream fichier(p_nomFichier, fmOpenRead | fmShareDenyNone);
  p_liste.LoadFromStream(fichier);
}

namespace {

// Reads a stream byte by byte through a block buffer and gives back, on destruction,
// the bytes it read ahead, so that the stream stands just after the last byte taken.
class LecteurOctets {
public:
  explicit LecteurOctets(TStream& stream) : stream_(stream) {}
  ~LecteurOctets() {
    if (fin_ > pos_) stream_.Seek(-int64_t(fin_ - pos_), soCurrent);
  }
  LecteurOctets(const LecteurOctets&) = delete;
  LecteurOctets& operator=(const LecteurOctets&) = delete;

  bool finDeFichier() {
    if (pos_ < fin_) return false;
    pos_ = 0;
    int64_t lu = stream_.Read(tampon_, sizeof tampon_);
    fin_ = lu > 0 ? size_t(lu) : 0;
    return fin_ == 0;
  }
  // Only after finDeFichier() returned false.
  char lire() { return tampon_[pos_++]; }
  // Gives back the character lire() just returned.
  void rendre() { --pos_; }

private:
  TStream& stream_;
  char tampon_[4096];
  size_t pos_ = 0;
  size_t fin_ = 0;
};

bool finDeLigne(char p_c) { return p_c == '\r' || p_c == '\n'; }

// Whether the byte just before the reading position is a CR: an LF there is the tail of a
// CR LF pair, anywhere else it ends an empty line of an LF-only file.
bool apresRetourChariot(TStream& p_fichier) {
  if (p_fichier.Position() <= 0) return false;
  p_fichier.Seek(-1, soCurrent);
  char precedent = 0;
  p_fichier.Read(&precedent, 1);
  return precedent == '\r';
}

}  // namespace

// CR LF files read as they always have (each line ends at its CR; the LF comes with the next
// read). LF-only and lone-CR files keep their one-character and empty lines.
void LireLigneFichierTexte(TStream& p_fichier, std::string& pv_ligne) {
  std::string ligne;
  {
    const bool apresCR = apresRetourChariot(p_fichier);
    LecteurOctets lecteur(p_fichier);
    if (!lecteur.finDeFichier()) ligne += lecteur.lire();
    bool finie = ligne.empty() || (ligne[0] == '\n' && !apresCR);
    if (!finie && !lecteur.finDeFichier()) {
      char c = lecteur.lire();
      if (ligne[0] == '\r' && c != '\n') {
        // An empty line of a lone-CR file.
        lecteur.rendre();
        finie = true;
      } else if (c == '\n' && finDeLigne(ligne[0])) {
        // The LF of a CR LF pair that ended the previous line empties what was read.
        ligne.clear();
      } else {
        ligne += c;
        finie = c == '\n';
        if (c == '\r' && !finie) {
          // The CR of a one-character line: the line goes on only to take its LF.
          finie = true;
          if (!lecteur.finDeFichier()) {
            char suivant = lecteur.lire();
            if (suivant == '\n')
              ligne += suivant;
            else
              lecteur.rendre();
          }
        }
      }
    }
    while (!finie && !lecteur.finDeFichier()) {
      char c = lecteur.lire();
      ligne += c;
      if (finDeLigne(c)) break;
    }
  }
  if (ligne.size() > 1) {
    if (ligne[0] == '\r' && ligne[1] != '\n') ligne.erase(0, 1);
    if (!ligne.empty() && ligne[0] == '\n') ligne.erase(0, 1);
  }
  pv_ligne = Cp1252ToUtf8(ligne);
}

void EcrireChaineDansStream(TStream& p_stream, const std::string& p_texte) {
  std::string octets = Utf8ToUtf16Le(p_texte);
  WriteIntegerToStream(p_stream, int32_t(octets.size() / 2));
  if (!octets.empty()) p_stream.WriteBuffer(octets.data(), int64_t(octets.size()));
}

std::string LireChaineDeStream(TStream& p_stream) {
  int32_t count = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, count, 2);
  if (count == 0) return {};
  std::string octets(size_t(count) * 2, '\0');
  p_stream.ReadBuffer(octets.data(), int64_t(octets.size()));
  return Utf16LeToUtf8(octets);
}

std::string ChaineAleatoire(int32_t p_n) {
  static std::mutex verrou;
  static std::mt19937 generateur{std::random_device{}()};
  static constexpr std::string_view kClasses[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                  "abcdefghijklmnopqrstuvwxyz", "0123456789"};
  std::string texte;
  std::lock_guard<std::mutex> garde(verrou);
  for (int32_t k = 0; k < p_n; ++k) {
    std::string_view classe = kClasses[std::uniform_int_distribution<int>(0, 2)(generateur)];
    texte += classe[size_t(std::uniform_int_distribution<int>(0, int(classe.size()) - 1)(generateur))];
  }
  return texte;
}

// ---- Spreadsheet columns -------------------------------------------------------------

std::string LettreAlphabet(int32_t p_indice) {
  if (p_indice < 0 || p_indice > 25) return {};
  return std::string(1, char('A' + p_indice));
}

std::string NumeroToLettresColonne(int32_t p_n) {
  std::string lettres;
  for (int32_t n = p_n; n > 0; n = (n - 1) / 26) lettres.insert(lettres.begin(), char('A' + (n - 1) % 26));
  return lettres;
}

int32_t LettresColonneToNumero(const std::string& p_texte) {
  std::string texte = LowerCase(p_texte);
  std::vector<char32_t> caracteres;
  for (size_t i = 0; i < texte.size(); i += CharLength(texte, i)) caracteres.push_back(CharAt(texte, i));
  // Wraps like 32-bit integer arithmetic for texts too long to be a column.
  uint32_t numero = 0, puissance = 1;
  for (auto it = caracteres.rbegin(); it != caracteres.rend(); ++it) {
    uint32_t chiffre = *it >= 'a' && *it <= 'z' ? uint32_t(*it - 'a' + 1) : 255u;
    numero += chiffre * puissance;
    puissance *= 26;
  }
  return int32_t(numero);
}
