/*
 * Encodes 32-bit images as a GIF with one or more frames. AjouterTrame reduces an image to palette
 * indices with a palette of its own, calling medianCutGif only when there are more than 256
 * colours. Octets then writes the header and, frame by frame in the order added, the control
 * block, descriptor, palette and the data compressed by EncoderLzwGif. Enregistrer saves those
 * bytes; nothing encoded is cached, so each call to Octets compresses again.
 */
#include "platform/gif_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/atomic_write.h"

namespace {

constexpr int32_t kCodeMaxGif = 4095;  // the last code a 12-bit table holds
// A sub-block's length is a single byte, and length 0 is kept for the end marker.
constexpr size_t kTailleSousBlocGif = 255;
constexpr int32_t kCouleursMaxGif = 256;

// Red lands in the low byte, so channels 0, 1, 2 follow the red, green, blue order of a GIF
// palette. Alpha is dropped: pixels differing only in alpha count as one colour.
uint32_t rgbPixelGif(const t_Bitmap32& p_image, size_t p_indice) {
  const uint8_t* p = &p_image.Pixels[p_indice * 4];  // blue, green, red, alpha
  return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}

uint8_t canalGif(uint32_t p_rgb, int p_canal) { return uint8_t((p_rgb >> (8 * p_canal)) & 0xFF); }

// Packs codes of varying width, least significant bit first, into bytes.
class EcrivainBitsGif {
public:
  void ecrire(uint32_t p_code, int32_t p_taille) {
    // At most 7 bits are pending here and a code has at most 12, so the 32-bit accumulator cannot
    // overflow.
    f_accu |= p_code << f_nbBits;
    f_nbBits += p_taille;
    while (f_nbBits >= 8) {
      f_octets.push_back(uint8_t(f_accu & 0xFF));
      f_accu >>= 8;
      f_nbBits -= 8;
    }
  }
  // Pads the last byte with zero bits and moves the buffer out, so this ends the use of the
  // writer.
  std::vector<uint8_t> terminer() {
    if (f_nbBits > 0) f_octets.push_back(uint8_t(f_accu & 0xFF));
    f_accu = 0;
    f_nbBits = 0;
    return std::move(f_octets);
  }

private:
  uint32_t f_accu = 0;
  int32_t f_nbBits = 0;
  std::vector<uint8_t> f_octets;
};

// ---- Palette by median cut

struct CouleurCompteeGif {
  uint32_t rgb;
  uint32_t nombre;
};

// A half-open slice of the shared colour array, with the channel of greatest spread and the number
// of pixels it covers.
struct BoiteCouleursGif {
  size_t debut, fin;  // range in the colour array
  int canalLarge = 0;
  int etendue = 0;
  uint64_t poids = 0;
};

void mesurerBoiteGif(const std::vector<CouleurCompteeGif>& p_couleurs, BoiteCouleursGif& pv_boite) {
  int mini[3] = {255, 255, 255}, maxi[3] = {0, 0, 0};
  pv_boite.poids = 0;
  for (size_t i = pv_boite.debut; i < pv_boite.fin; ++i) {
    for (int c = 0; c < 3; ++c) {
      mini[c] = std::min<int>(mini[c], canalGif(p_couleurs[i].rgb, c));
      maxi[c] = std::max<int>(maxi[c], canalGif(p_couleurs[i].rgb, c));
    }
    pv_boite.poids += p_couleurs[i].nombre;
  }
  pv_boite.canalLarge = 0;
  // Starting at -1 lets a box with zero spread still pick a channel; on a tie the lower channel
  // wins.
  pv_boite.etendue = -1;
  for (int c = 0; c < 3; ++c)
    if (maxi[c] - mini[c] > pv_boite.etendue) {
      pv_boite.etendue = maxi[c] - mini[c];
      pv_boite.canalLarge = c;
    }
}

// Up to p_nbMax representative colours, each the weighted mean of its box.
std::vector<uint32_t> medianCutGif(std::vector<CouleurCompteeGif> p_couleurs, int32_t p_nbMax) {
  // The boxes always partition the array, which is a by-value copy because the splits reorder it.
  std::vector<BoiteCouleursGif> boites{{0, p_couleurs.size()}};
  mesurerBoiteGif(p_couleurs, boites[0]);
  while (int32_t(boites.size()) < p_nbMax) {
    // The box to split: the widest among those holding more than one colour.
    int32_t choisie = -1;
    for (size_t b = 0; b < boites.size(); ++b) {
      if (boites[b].fin - boites[b].debut < 2) continue;
      if (choisie < 0 || boites[b].etendue > boites[size_t(choisie)].etendue) choisie = int32_t(b);
    }
    // Every box is down to one colour, so the palette may end up smaller than p_nbMax.
    if (choisie < 0) break;
    BoiteCouleursGif& boite = boites[size_t(choisie)];
    const int c = boite.canalLarge;
    // Only this box's slice is sorted, which leaves the ranges of the others valid.
    std::sort(p_couleurs.begin() + std::ptrdiff_t(boite.debut), p_couleurs.begin() + std::ptrdiff_t(boite.fin),
              [c](const CouleurCompteeGif& a, const CouleurCompteeGif& b) { return canalGif(a.rgb, c) < canalGif(b.rgb, c); });
    // The weighted median, keeping at least one colour on each side.
    uint64_t cumul = 0;
    size_t coupe = boite.debut + 1;
    // Stopping before the last colour keeps the upper box non-empty. Counts 5, 1, 2 (weight 8) cut
    // after the first, as 5 × 2 >= 8; counts 1, 1, 6 run to the end and cut before the third.
    for (size_t i = boite.debut; i < boite.fin - 1; ++i) {
      cumul += p_couleurs[i].nombre;
      coupe = i + 1;
      if (cumul * 2 >= boite.poids) break;
    }
    // Both halves are finished before push_back, which may reallocate boites and invalidate the
    // reference boite.
    BoiteCouleursGif haute{coupe, boite.fin};
    boite.fin = coupe;
    mesurerBoiteGif(p_couleurs, boite);
    mesurerBoiteGif(p_couleurs, haute);
    boites.push_back(haute);
  }
  std::vector<uint32_t> palette;
  for (const BoiteCouleursGif& b : boites) {
    uint64_t somme[3] = {0, 0, 0}, poids = 0;
    for (size_t i = b.debut; i < b.fin; ++i) {
      for (int c = 0; c < 3; ++c) somme[c] += uint64_t(canalGif(p_couleurs[i].rgb, c)) * p_couleurs[i].nombre;
      poids += p_couleurs[i].nombre;
    }
    uint32_t rgb = 0;
    // Adding half the weight rounds to nearest: value 10 three times and 20 once give (50 + 2) / 4
    // = 13. The max avoids dividing by zero for an empty box.
    for (int c = 0; c < 3; ++c) rgb |= uint32_t((somme[c] + poids / 2) / std::max<uint64_t>(poids, 1)) << (8 * c);
    palette.push_back(rgb);
  }
  return palette;
}

// Least squared RGB distance; the first entry wins a tie, and entries before p_premier are never
// chosen.
int32_t indiceLePlusProcheGif(const std::vector<uint32_t>& p_palette, size_t p_premier, uint32_t p_rgb) {
  int32_t meilleur = int32_t(p_premier);
  int64_t distMin = std::numeric_limits<int64_t>::max();
  for (size_t i = p_premier; i < p_palette.size(); ++i) {
    int64_t d = 0;
    for (int c = 0; c < 3; ++c) {
      const int64_t e = int64_t(canalGif(p_palette[i], c)) - canalGif(p_rgb, c);
      d += e * e;
    }
    if (d < distMin) {
      distMin = d;
      meilleur = int32_t(i);
    }
  }
  return meilleur;
}

// Low byte first, as GIF stores its 16-bit numbers: 300 becomes 0x2C, 0x01.
void ecrireMotGif(std::vector<uint8_t>& p_octets, int32_t p_valeur) {
  p_octets.push_back(uint8_t(p_valeur & 0xFF));
  p_octets.push_back(uint8_t((p_valeur >> 8) & 0xFF));
}

}  // namespace

// Each symbol must be below 1 << p_tailleCodeMin, or its key would fall in another code's row of
// the table. With a minimum size of 2, clear is 4, end is 5, the first entry gets 6 and codes
// start 3 bits wide.
std::vector<uint8_t> EncoderLzwGif(const std::vector<uint8_t>& p_indices, int32_t p_tailleCodeMin) {
  const int32_t codeClear = 1 << p_tailleCodeMin, codeFin = codeClear + 1;
  const size_t nbSymboles = size_t(codeClear);
  // The dictionary as a table (code, next symbol) -> code; 0 means no entry, since no
  // entry ever gets code 0.
  std::vector<uint16_t> suites(size_t(kCodeMaxGif + 1) * nbSymboles, 0);
  EcrivainBitsGif bits;
  int32_t tailleCode = p_tailleCodeMin + 1;
  int32_t dernierCode = codeFin;
  bits.ecrire(uint32_t(codeClear), tailleCode);
  int32_t courant = -1;
  for (uint8_t symbole : p_indices) {
    if (courant < 0) {
      courant = symbole;
      continue;
    }
    const size_t cle = size_t(courant) * nbSymboles + symbole;
    // The string is already known, so keep lengthening it and write nothing yet.
    if (suites[cle] != 0) {
      courant = suites[cle];
      continue;
    }
    bits.ecrire(uint32_t(courant), tailleCode);
    suites[cle] = uint16_t(++dernierCode);
    // The width grows as soon as an entry needs it, since the decoder builds its entries one code
    // later. From 3-bit codes, adding entry 8 makes the next code 4 bits wide.
    if (dernierCode >= (1 << tailleCode)) ++tailleCode;
    if (dernierCode == kCodeMaxGif) {
      // Full table: start again; the decoder clears on the same code.
      bits.ecrire(uint32_t(codeClear), tailleCode);
      std::fill(suites.begin(), suites.end(), uint16_t(0));
      tailleCode = p_tailleCodeMin + 1;
      dernierCode = codeFin;
    }
    // The symbol that broke the match was not written; it begins the next string.
    courant = symbole;
  }
  if (courant >= 0) bits.ecrire(uint32_t(courant), tailleCode);
  bits.ecrire(uint32_t(codeClear), tailleCode);
  bits.ecrire(uint32_t(codeFin), p_tailleCodeMin + 1);
  const std::vector<uint8_t> flux = bits.terminer();
  std::vector<uint8_t> blocs;
  // Room for one length byte per block and the terminator: 600 bytes make blocks of 255, 255 and
  // 90, hence 604 bytes.
  blocs.reserve(flux.size() + flux.size() / kTailleSousBlocGif + 2);
  for (size_t i = 0; i < flux.size(); i += kTailleSousBlocGif) {
    const size_t n = std::min(kTailleSousBlocGif, flux.size() - i);
    blocs.push_back(uint8_t(n));
    blocs.insert(blocs.end(), flux.begin() + std::ptrdiff_t(i), flux.begin() + std::ptrdiff_t(i + n));
  }
  blocs.push_back(0);
  return blocs;
}

// Returns false and adds no frame when a dimension is not positive or the pixel buffer is too
// short for them.
bool t_imageGif::AjouterTrame(const t_Bitmap32& p_image, const t_optionsTrameGif& p_options) {
  if (p_image.Width <= 0 || p_image.Height <= 0 ||
      p_image.Pixels.size() < size_t(p_image.Width) * size_t(p_image.Height) * 4)
    return false;
  t_trame trame;
  trame.largeur = p_image.Width;
  trame.hauteur = p_image.Height;
  trame.options = p_options;
  // The delay is written as an unsigned 16-bit number of hundredths of a second.
  trame.options.delaiCs = std::clamp(p_options.delaiCs, 0, 0xFFFF);
  const size_t nbPixels = size_t(p_image.Width) * size_t(p_image.Height);
  // The first pixel defines the background colour.
  const uint32_t fond = rgbPixelGif(p_image, 0);

  // Exact colours in order of appearance, with their counts.
  std::unordered_map<uint32_t, uint32_t> rangs;
  std::vector<CouleurCompteeGif> couleurs;
  for (size_t i = 0; i < nbPixels; ++i) {
    // The map holds each colour's position in couleurs; try_emplace leaves a known colour's
    // position alone, so only a new one is appended.
    const auto [it, nouveau] = rangs.try_emplace(rgbPixelGif(p_image, i), uint32_t(couleurs.size()));
    if (nouveau) couleurs.push_back({it->first, 0});
    ++couleurs[it->second].nombre;
  }

  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint8_t> indiceCouleur;
  if (couleurs.size() <= size_t(kCouleursMaxGif)) {
    for (const CouleurCompteeGif& c : couleurs) {
      indiceCouleur[c.rgb] = uint8_t(palette.size());
      palette.push_back(c.rgb);
    }
  } else {
    // Entry 0 keeps the background exact; the others come from the remaining colours.
    std::vector<CouleurCompteeGif> autres;
    autres.reserve(couleurs.size());
    for (const CouleurCompteeGif& c : couleurs)
      if (c.rgb != fond) autres.push_back(c);
    palette.push_back(fond);
    // One entry fewer, because the background holds entry 0: 256 in total, so every index fits in
    // a byte.
    const std::vector<uint32_t> coupe = medianCutGif(std::move(autres), kCouleursMaxGif - 1);
    palette.insert(palette.end(), coupe.begin(), coupe.end());
    indiceCouleur[fond] = 0;
    // The search starts at 1 so that no near-background colour lands on entry 0 and turns
    // transparent with it.
    for (const CouleurCompteeGif& c : couleurs)
      if (c.rgb != fond) indiceCouleur[c.rgb] = uint8_t(indiceLePlusProcheGif(palette, 1, c.rgb));
  }

  // A GIF palette's length is a power of two, at least 2: five colours need 3 bits, hence 8
  // entries and 24 bytes, the unused ones left black.
  trame.bitsPalette = 1;
  while ((size_t(1) << trame.bitsPalette) < palette.size()) ++trame.bitsPalette;
  trame.palette.assign(size_t(3) << trame.bitsPalette, 0);
  for (size_t i = 0; i < palette.size(); ++i)
    for (int c = 0; c < 3; ++c) trame.palette[i * 3 + size_t(c)] = canalGif(palette[i], c);
  trame.indices.resize(nbPixels);
  for (size_t i = 0; i < nbPixels; ++i) trame.indices[i] = indiceCouleur[rgbPixelGif(p_image, i)];
  // Every pixel sharing the first pixel's index becomes transparent, wherever it lies in the
  // image.
  if (p_options.transparent) trame.indiceTransparent = trame.indices[0];
  f_trames.push_back(std::move(trame));
  return true;
}

std::vector<uint8_t> t_imageGif::Octets() const {
  if (f_trames.empty()) return {};
  int32_t largeur = 0, hauteur = 0;
  for (const t_trame& t : f_trames) {
    largeur = std::max(largeur, t.largeur);
    hauteur = std::max(hauteur, t.hauteur);
  }
  // Built from the signature rather than inserted into an empty vector, which g++ 12 takes
  // for an overflow.
  const std::string_view entete = "GIF89a";
  std::vector<uint8_t> o(entete.begin(), entete.end());
  ecrireMotGif(o, std::min(largeur, 0xFFFF));
  ecrireMotGif(o, std::min(hauteur, 0xFFFF));
  o.push_back(0x00);  // no global colour table: every frame has its own
  o.push_back(0);     // background colour index
  o.push_back(0);     // pixel aspect ratio
  for (size_t n = 0; n < f_trames.size(); ++n) {
    const t_trame& t = f_trames[n];
    // The loop block applies to the whole animation, so it is written once, ahead of the first
    // frame.
    if (n == 0 && f_boucle) {
      const std::string_view app = "NETSCAPE2.0";
      o.insert(o.end(), {0x21, 0xFF, 11});
      o.insert(o.end(), app.begin(), app.end());
      o.insert(o.end(), {3, 1, 0, 0, 0});  // loop count 0: endless
    }
    // Graphic control extension.
    o.insert(o.end(), {0x21, 0xF9, 4});
    // Disposal sits in bits 2 to 4 and the transparency flag in bit 0: disposal 2 with
    // transparency gives 9. A negative index means no transparency.
    o.push_back(uint8_t(((t.options.disposal & 0x07) << 2) | (t.indiceTransparent >= 0 ? 1 : 0)));
    ecrireMotGif(o, t.options.delaiCs);
    o.push_back(uint8_t(std::max(t.indiceTransparent, 0)));
    o.push_back(0);
    // Image descriptor with its local colour table.
    o.push_back(0x2C);
    // Both offsets are 0, so a frame smaller than the canvas sits in its top left corner.
    ecrireMotGif(o, 0);
    ecrireMotGif(o, 0);
    ecrireMotGif(o, std::min(t.largeur, 0xFFFF));
    ecrireMotGif(o, std::min(t.hauteur, 0xFFFF));
    // The high bit announces a local palette and the low bits hold its size exponent minus one: 3
    // bits give 0x82, meaning 8 entries.
    o.push_back(uint8_t(0x80 | (t.bitsPalette - 1)));
    o.insert(o.end(), t.palette.begin(), t.palette.end());
    // GIF requires a minimum code size of at least 2, even for a two-colour palette.
    const int32_t tailleCodeMin = std::max(t.bitsPalette, 2);
    o.push_back(uint8_t(tailleCodeMin));
    const std::vector<uint8_t> donnees = EncoderLzwGif(t.indices, tailleCodeMin);
    o.insert(o.end(), donnees.begin(), donnees.end());
  }
  o.push_back(0x3B);
  return o;
}

// False means there were no frames or the save threw. Encoding happens before the try, so an
// exception from Octets, such as memory running out, reaches the caller.
bool t_imageGif::Enregistrer(const std::string& p_nomFichier) const {
  if (f_trames.empty()) return false;
  const std::vector<uint8_t> octets = Octets();
  try {
    SaveBytesAtomically(p_nomFichier, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
