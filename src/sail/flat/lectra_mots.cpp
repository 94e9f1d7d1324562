/*
 * Moves compact cutter files between disk and memory and codes names and coordinates into 16-bit
 * words. LireLectra loads the whole file as words and hands them to the FLI or FOR handler, which
 * fills the panel; doubles are removed and the panel verified after that. The canvas variant runs
 * the same path before its own last step. Stream errors leave the byte helpers as EInOutError.
 */
#include "sail/flat/lectra_mots.h"

#include <cmath>
#include <limits>
#include <memory>

#include "platform/atomic_write.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_file.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"

namespace lectra {

namespace {

int32_t codeCaractereLectra(char p_c) {
  if (p_c >= '0' && p_c <= '9') return 30 + (p_c - '0');
  const int32_t c = uint8_t(p_c) % 32;
  return c > 26 ? 0 : c;
}

}  // namespace

// Packs in base 40: "AB1" has codes 1, 2 and 31, so the word is (1 * 40 + 2) * 40 + 31 = 1711.
// Upper and lower case give the same code.
int32_t codeNom3(std::string_view p_nom, size_t p_debut) {
  int32_t code = 0;
  for (size_t k = p_debut; k < p_debut + 3; ++k)
    code = code * 40 + (k < p_nom.size() ? codeCaractereLectra(p_nom[k]) : 0);
  // Brings the word into signed 16-bit range: "ZZZ" makes 42666, returned as -22870.
  return code > 32767 ? code - 65536 : code;
}

int32_t versMot(double p_valeur, double p_unite) {
  // The negated test below also catches NaN, which would otherwise reach the integer cast.
  const double v = std::nearbyint(p_valeur / p_unite * kDixMillieme);
  // The unit keeps valid panels inside 16 bits; anything else is cut rather than wrapped.
  if (!(v > -32768.0)) return -32768;
  if (v > 32767.0) return 32767;
  return int32_t(v);
}

std::vector<uint16_t> lireMots(const std::string& p_nomFic) {
  std::vector<uint8_t> octets;
  std::unique_ptr<TFileStream> f = OpenTextFileForReading(p_nomFic);
  try {
    octets.resize(size_t(f->Size()));
    if (!octets.empty()) f->ReadBuffer(octets.data(), int64_t(octets.size()));
  } catch (const EStreamError& e) {
    throw EInOutError(e.what());
  }
  std::vector<uint16_t> mots(octets.size() / 2);
  for (size_t i = 0; i < mots.size(); ++i) mots[i] = uint16_t((octets[2 * i] << 8) | octets[2 * i + 1]);
  return mots;
}

void ecrireOctets(const std::string& p_nomFic, const std::string& p_octets) {
  try {
    SaveBytesAtomically(p_nomFic, p_octets);
  } catch (const EStreamError& e) {
    throw EInOutError(e.what());
  }
}

void finPrematuree() { throw EInOutError("Read beyond end of file"); }

}  // namespace lectra

void t_ImageBase::LireLectra(const std::string& p_nomFic, const std::string& p_Ext) {
  std::string ext = p_Ext;
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  const std::vector<uint16_t> mots = lectra::lireMots(p_nomFic);
  // Any extension other than .FLI takes the FOR layout.
  if (ext == ".FLI") lectra::lireMotsFLI(*this, mots);
  else lectra::lireMotsFOR(*this, mots);
  SuppDoublons(nullptr, 1e-5f);
  Verifi();
}

void t_ImageBase_canvas::LireLectra(const std::string& p_nomFic, const std::string& p_Ext) {
  t_ImageBase::LireLectra(p_nomFic, p_Ext);
  LireFromTypePoint(false, false);
}
