/*
 * Turns the bytes of a GIF into a list of frames, each with its size, palette, graphic control and
 * loop count. Control and loop data are held while extensions are read, then handed to the next
 * frame and reset. A second path decodes the same bytes through Qt, so that tests can compare
 * structure and pixels.
 */
#pragma once
// Walks the blocks of a GIF file for the tests: the header, the extensions and the frames
// with their colour tables, independently of the writer.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gif_blocs_test {

struct ControleGif {
  bool present = false;
  int disposal = 0;
  bool transparent = false;
  int delaiCs = 0;
  int indiceTransparent = 0;
};

struct TrameGif {
  int largeur = 0, hauteur = 0;
  std::vector<uint8_t> palette;  // local (or global) colour table, RGB triples
  ControleGif controle;
  bool boucleNetscape = false;
  int nbBoucles = -1;
};

struct FichierGif {
  // True only once the trailer byte 0x3B is reached; on other exits the fields hold what was read
  // so far.
  bool valide = false;
  std::string signature;
  int largeur = 0, hauteur = 0;
  std::vector<TrameGif> trames;
};

// A file that cannot be opened gives an empty vector, which AnalyserGif returns as not valid.
inline std::vector<uint8_t> LireOctets(const std::string& p_nom) {
  std::ifstream f(p_nom, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline FichierGif AnalyserGif(const std::vector<uint8_t>& o) {
  FichierGif r;
  size_t i = 0;
  auto reste = [&](size_t n) { return i + n <= o.size(); };
  // Little-endian at an absolute offset and unchecked, so reste must come first: bytes 0x2C 0x01
  // give 300.
  auto mot = [&](size_t k) { return int(o[k]) | (int(o[k + 1]) << 8); };
  auto sauterSousBlocs = [&]() {
    while (reste(1) && o[i] != 0) i += size_t(o[i]) + 1;
    // Steps over the zero terminator; on truncated data it leaves i past the end, which ends the
    // main loop.
    ++i;
  };
  if (!reste(13)) return r;
  r.signature.assign(o.begin(), o.begin() + 6);
  r.largeur = mot(6);
  r.hauteur = mot(8);
  std::vector<uint8_t> globale;
  const uint8_t drapeaux = o[10];
  i = 13;
  if (drapeaux & 0x80) {
    // The low three bits give the table size: 7 means 256 colours, 768 bytes; 0 means 2 colours, 6
    // bytes.
    const size_t n = size_t(3) << ((drapeaux & 7) + 1);
    if (!reste(n)) return r;
    globale.assign(o.begin() + std::ptrdiff_t(i), o.begin() + std::ptrdiff_t(i + n));
    i += n;
  }
  ControleGif controle;
  bool boucle = false;
  int nbBoucles = -1;
  while (reste(1)) {
    const uint8_t b = o[i];
    if (b == 0x3B) {
      r.valide = true;
      return r;
    }
    if (b == 0x21) {
      if (!reste(3)) return r;
      const uint8_t label = o[i + 1];
      if (label == 0xF9 && reste(8)) {
        controle.present = true;
        controle.disposal = (o[i + 3] >> 2) & 7;
        controle.transparent = (o[i + 3] & 1) != 0;
        controle.delaiCs = mot(i + 4);
        controle.indiceTransparent = o[i + 6];
      } else if (label == 0xFF && reste(19) && o[i + 2] == 11 &&
                 std::string(o.begin() + std::ptrdiff_t(i + 3), o.begin() + std::ptrdiff_t(i + 14)) == "NETSCAPE2.0") {
        boucle = true;
        // The count follows the 11-byte identifier, a size byte and a sub-block id, hence offset
        // 16.
        nbBoucles = mot(i + 16);
      }
      // Lands on the first sub-block size, so known and unknown extensions are skipped alike.
      i += 2;
      sauterSousBlocs();
    } else if (b == 0x2C) {
      if (!reste(10)) return r;
      TrameGif t;
      t.largeur = mot(i + 5);
      t.hauteur = mot(i + 7);
      const uint8_t d = o[i + 9];
      i += 10;
      if (d & 0x80) {
        const size_t n = size_t(3) << ((d & 7) + 1);
        if (!reste(n)) return r;
        t.palette.assign(o.begin() + std::ptrdiff_t(i), o.begin() + std::ptrdiff_t(i + n));
        i += n;
      } else {
        t.palette = globale;
      }
      t.controle = controle;
      t.boucleNetscape = boucle;
      t.nbBoucles = nbBoucles;
      controle = ControleGif{};
      boucle = false;
      nbBoucles = -1;
      ++i;  // minimum code size
      sauterSousBlocs();
      r.trames.push_back(t);
    } else {
      return r;
    }
  }
  return r;
}

// Every frame as Qt's reader decodes it, ARGB32.
inline std::vector<QImage> DecoderParQt(const std::vector<uint8_t>& p_octets) {
  QByteArray donnees(reinterpret_cast<const char*>(p_octets.data()), int(p_octets.size()));
  QBuffer tampon(&donnees);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, "gif");
  std::vector<QImage> images;
  QImage image;
  while (lecteur.read(&image)) images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  // Reading ends at the first frame Qt cannot decode, so damage shortens the list.
  return images;
}

}  // namespace gif_blocs_test
