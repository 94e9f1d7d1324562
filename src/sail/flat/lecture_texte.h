#pragma once
// Line and value reading shared by the panel readers of cutter, plotter and DXF text
// files. Files end where the stream ends; a line asked for past it is the run-time
// library's input/output error.

#include <cstdint>
#include <memory>
#include <string>

class TStream;

namespace lecture_texte {

// "Read beyond end of file".
[[noreturn]] void erreurFinDeFichier();
bool finDeFichier(TStream& p_fichier);
// The next line, decoded, without its closing CR or LF; EInOutError at the end of the file.
std::string lireLigne(TStream& p_fichier);
// The whole file, read into memory so that lines cost no system call; EInOutError when
// it cannot be opened.
std::unique_ptr<TStream> ouvrir(const std::string& p_nomFic);
// The next token, cut at blanks and before "(".
std::string jeton(std::string& p_texte);
// The next value, an optional "name=" dropped; 0 when it is no number.
float reel(std::string& p_texte);
// The next value as it stands; 0 when it is no number.
float reelSansNom(std::string& p_texte);
// The integer a token holds; 0 when it holds none.
int32_t entierDuJeton(std::string p_jeton);
// The next integer, an optional "name=" dropped; 0 when it is none.
int32_t entier(std::string& p_texte);
// The text without what precedes its first "("; false when it holds none.
bool couperAvantParenthese(std::string& p_texte);
// Names taken from files are kept to what a panel can store.
std::string nomStockable(const std::string& p_nom);

}  // namespace lecture_texte
