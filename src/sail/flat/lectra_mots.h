#pragma once
// The 16-bit words of the compact cutter files (FLI and FOR): the word codec, the name
// code of their headers and the word-by-word reading both layouts share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class t_ImageBase;

namespace lectra {

// Coordinates are stored as 1/10000 of the scale unit.
inline constexpr double kDixMillieme = 10000.0;

// Words written high byte first.
class t_tampon_mots {
public:
  void mot(int32_t p_valeur) {
    const uint16_t v = uint16_t(p_valeur);
    f_octets.push_back(char(v >> 8));
    f_octets.push_back(char(v & 0xFF));
  }
  // The type and mode words of the FLI table go low byte first.
  void motPoidsFaibleDabord(int32_t p_valeur) {
    const uint16_t v = uint16_t(p_valeur);
    f_octets.push_back(char(v & 0xFF));
    f_octets.push_back(char(v >> 8));
  }
  // Overwrites word p_indice (already written).
  void remplacer(size_t p_indice, int32_t p_valeur) {
    const uint16_t v = uint16_t(p_valeur);
    f_octets[2 * p_indice] = char(v >> 8);
    f_octets[2 * p_indice + 1] = char(v & 0xFF);
  }
  size_t nbMots() const { return f_octets.size() / 2; }
  const std::string& octets() const { return f_octets; }

private:
  std::string f_octets;
};

// A word read high byte first, as stored (unsigned) and as a signed value.
inline int32_t signe16(uint16_t p_mot) { return int16_t(p_mot); }
// A word of the FLI table read low byte first.
inline uint16_t permuter16(uint16_t p_mot) { return uint16_t((p_mot >> 8) | (p_mot << 8)); }

// Three characters packed into one word: digits 30 to 39, other characters their low five
// bits (0 above 26, so a blank is 0); positions beyond the text count as blanks.
int32_t codeNom3(std::string_view p_nom, size_t p_debut);

// Nearest integer of a coordinate in 1/10000 of p_unite.
int32_t versMot(double p_valeur, double p_unite);

// The whole file as words (high byte first); a last odd byte is left out. An open failure
// raises EInOutError.
std::vector<uint16_t> lireMots(const std::string& p_nomFic);
// Writes the bytes in place of the file; a failure is raised as EInOutError.
void ecrireOctets(const std::string& p_nomFic, const std::string& p_octets);
// The error of a file that ends before its end word, or of a length pointing past it.
[[noreturn]] void finPrematuree();

// The word handlers of the two layouts: append the file's points to the panel, until the
// end word (image_base_fli.cpp, image_base_for.cpp).
void lireMotsFLI(t_ImageBase& p_panneau, const std::vector<uint16_t>& p_mots);
void lireMotsFOR(t_ImageBase& p_panneau, const std::vector<uint16_t>& p_mots);

}  // namespace lectra
