/*
 * Gives the panel readers a common way to load a text file, walk its lines and cut values off the
 * front of a line. ouvrir puts the file in memory, finDeFichier and lireLigne step through it, and
 * the value readers shorten the string they are given, so successive calls return successive
 * values.
 */
#include "sail/flat/lecture_texte.h"

#include "foundation/ke_toolsGen.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"
#include "platform/text_file.h"

namespace lecture_texte {

void erreurFinDeFichier() { throw EInOutError("Read beyond end of file"); }

bool finDeFichier(TStream& p_fichier) {
  const int64_t position = p_fichier.Position();
  const int64_t reste = p_fichier.Size() - position;
  if (reste <= 0) return true;
  if (reste > 1 || position == 0) return false;
  // The line reader stops at the CR of a CR LF pair: a last LF left after it is no line.
  char paire[2] = {0, 0};
  // Steps back over the byte already read to look for the CR, then restores the position, so
  // asking about the end does not move the reader.
  p_fichier.SetPosition(position - 1);
  const int64_t lus = p_fichier.Read(paire, 2);
  p_fichier.SetPosition(position);
  return lus == 2 && paire[0] == '\r' && paire[1] == '\n';
}

std::string lireLigne(TStream& p_fichier) {
  if (finDeFichier(p_fichier)) erreurFinDeFichier();
  std::string ligne;
  LireLigneFichierTexte(p_fichier, ligne);
  while (!ligne.empty() && (ligne.back() == '\r' || ligne.back() == '\n')) ligne.pop_back();
  return ligne;
}

std::unique_ptr<TStream> ouvrir(const std::string& p_nomFic) {
  std::unique_ptr<TFileStream> fichier = OpenTextFileForReading(p_nomFic);
  auto memoire = std::make_unique<TMemoryStream>();
  memoire->LoadFromStream(*fichier);
  // The copy leaves the position at the end, where the first line asked for would fail.
  memoire->SetPosition(0);
  return memoire;
}

std::string jeton(std::string& p_texte) { return LireJeton(p_texte, true, true, false); }

float reel(std::string& p_texte) { return LireReelApresEgal(p_texte, true, 0); }

float reelSansNom(std::string& p_texte) { return LireReelApresEgal(p_texte, false, 0); }

// Takes its own copy, so a temporary such as jeton(ligne) can be passed directly.
int32_t entierDuJeton(std::string p_jeton) { return LireEntierApresEgalOption(p_jeton, true, 0, true); }

int32_t entier(std::string& p_texte) { return LireEntierApresEgalOption(p_texte, true, 0, true); }

bool couperAvantParenthese(std::string& p_texte) { return CouperAvantParenthese(p_texte); }

std::string nomStockable(const std::string& p_nom) { return Utf8Left(p_nom, 255); }

}  // namespace lecture_texte
