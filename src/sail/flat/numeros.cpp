/*
 * Turns characters into straight strokes. Each glyph is a string of grid point numbers, parsed
 * into segments on a grid scaled by f_Taille, kept per symbol, and handed back as pairs of points
 * that the text function chains into polylines. The glyphs are built on demand:
 * recupereListePointsSegments rebuilds them when f_invalide is set, so a setting written straight
 * to its field after that has no effect on the stored glyphs until the flag is raised again.
 */
#include "sail/flat/numeros.h"

#include <cmath>
#include <limits>

#include "config/hote_logiciel.h"
#include "foundation/text_case.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/flat/numeros_glyphes.h"

namespace {

// Grid points count from 1, columns first, from the top left: 1 is (0, 2), 49 is (1, 0), and 10 is
// column 2, row 1, so (0.375, 1.875). In units of f_Taille a glyph is thus 1 wide and 2 high.
constexpr std::array<float, 7> kColonnesNumeros{0, 0.125f, 0.375f, 0.5f, 0.625f, 0.875f, 1};
constexpr std::array<float, 7> kLignesNumeros{2, 1.875f, 1.125f, 1, 0.875f, 0.125f, 0};
// Names an entry that holds no glyph yet, so the position of each character here has to be its
// entry index.
constexpr char32_t kSymbolesNumeros[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,-_\\/^+";

// Reads "a-b,c*-d" into grid indices and floating flags.
void LireSegmentsGlyphe(const char* p_texte, std::vector<int32_t>& pv_points, std::vector<bool>& pv_flottants) {
  pv_points.clear();
  pv_flottants.clear();
  const char* c = p_texte;
  // "1-7,8*-14" gives points 1, 7, 8, 14 with only the third flag set. Both separators are skipped
  // alike: segments come from taking the points two by two.
  while (*c) {
    int32_t n = 0;
    while (*c >= '0' && *c <= '9') n = n * 10 + (*c++ - '0');
    bool flottant = false;
    if (*c == '*') {
      flottant = true;
      ++c;
    }
    pv_points.push_back(n);
    pv_flottants.push_back(flottant);
    if (*c == '-' || *c == ',') ++c;
  }
}

// UTF-8 bytes of one character, for messages: U+00E9 gives C3 A9.
std::string TexteCaractereNumero(char32_t c) {
  std::string s;
  if (c < 0x80) s += char(c);
  else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

t_representationGraphiqueSymbol::t_representationGraphiqueSymbol(char32_t p_symbol, int32_t p_nbSegment)
    : f_symbol(p_symbol), f_arraySegment(size_t(std::max(p_nbSegment, 0))) {}

void t_representationGraphiqueSymbol::setSegment(int32_t p_indice, const t_vect2& p_pointDeb,
                                                 bool p_pointDebEstFlottant, const t_vect2& p_pointFin,
                                                 bool p_pointFinEstFlottant) {
  auto& s = f_arraySegment.at(size_t(p_indice));
  s.pointDeb = p_pointDeb;
  s.pointDebFlottant = p_pointDebEstFlottant;
  s.pointFin = p_pointFin;
  s.pointFinFlottant = p_pointFinEstFlottant;
}

t_Numeros::t_Numeros() : f_representationsSymbol(kNbSymboles) {}
t_Numeros::~t_Numeros() = default;

void t_Numeros::definirSymbole(int32_t p_indice, char32_t p_symbol, const std::vector<int32_t>& p_points,
                               const std::vector<bool>* p_flottants) {
  // Returns before the entry is touched, so it keeps whatever it held.
  if (p_flottants && p_flottants->size() != p_points.size()) {
    HoteLogiciel().Informer("erreur avec: " + TexteCaractereNumero(p_symbol));
    return;
  }
  // A last point without a partner is dropped.
  const int32_t nb = int32_t(p_points.size() / 2);
  auto glyphe = t_representationGraphiqueSymbol::create(p_symbol, nb);
  for (int32_t i = 0; i < nb; ++i) {
    const int32_t a = p_points[size_t(2 * i)], b = p_points[size_t(2 * i + 1)];
    const bool fa = p_flottants && (*p_flottants)[size_t(2 * i)];
    const bool fb = p_flottants && (*p_flottants)[size_t(2 * i + 1)];
    // Kept with y negated, as the plotters count it; turned back on the way out.
    auto point = [this](int32_t k) {
      // Needs the grid filled first; an index outside 1 to 49 throws.
      const t_vect2 g = f_grille.at(size_t(k - 1));
      return t_vect2{g[0], -g[1]};
    };
    glyphe->setSegment(i, point(a), fa, point(b), fb);
  }
  f_representationsSymbol.at(size_t(p_indice)) = std::move(glyphe);
}

void t_Numeros::init_dessin_Numeros() {
  f_invalide = false;
  for (int32_t k = 0; k < 49; ++k)
    f_grille[size_t(k)] = {kColonnesNumeros[size_t(k % 7)] * f_Taille, kLignesNumeros[size_t(k / 7)] * f_Taille};
  const bool stencil = f_Densite < 0.99f;
  const t_glyphe_numero* table = GlyphesNumeros();
  std::vector<int32_t> points;
  std::vector<bool> flottants;
  for (int32_t i = 0; i < kNbSymboles; ++i) {
    const t_glyphe_numero& g = table[i];
    const char* source;
    // The stencil set wins over the simplified one, which wins over underlining. A glyph lacking
    // the wanted variant falls back to the basic form of its set.
    if (stencil) source = (f_UnderlineChars && g.stencilSouligne) ? g.stencilSouligne : g.stencil;
    else if (f_SimplifiedNumbers && g.simplifie) source = g.simplifie;
    else source = (f_UnderlineChars && g.pleinSouligne) ? g.pleinSouligne : g.plein;
    LireSegmentsGlyphe(source, points, flottants);
    // Without flags, stars in a full glyph's text have no effect.
    definirSymbole(i, char32_t(g.symbole), points, stencil ? &flottants : nullptr);
  }
}

int32_t t_Numeros::IndiceSymbole(char32_t p_symbol) const {
  // Only a to z are folded; accented letters find no entry.
  const char32_t c = (p_symbol >= U'a' && p_symbol <= U'z') ? p_symbol - 32 : p_symbol;
  for (int32_t i = 0; i < kNbSymboles; ++i) {
    const auto& g = f_representationsSymbol[size_t(i)];
    const char32_t s = g ? g->f_symbol : kSymbolesNumeros[i];
    if (s == c) return i;
  }
  return -1;
}

std::unique_ptr<t_liste_vect2> t_Numeros::recupereListePointsSegments(char32_t p_symbol) {
  if (f_invalide) init_dessin_Numeros();
  auto liste = std::make_unique<t_liste_vect2>();
  const int32_t indice = IndiceSymbole(p_symbol);
  if (indice < 0 || !f_representationsSymbol[size_t(indice)]) return liste;
  const bool raccourcir = f_Densite < 0.99f;
  // Length taken off each floating end. With density 0.5 and size 1 it is 0.25: a segment of
  // length 1 floating at both ends is drawn from 0.25 to 0.75.
  const float s = (1 - f_Densite) * f_Taille / 2;
  for (const t_segmentNumero& seg : f_representationsSymbol[size_t(indice)]->f_arraySegment) {
    const float dx = seg.pointFin[0] - seg.pointDeb[0], dy = seg.pointFin[1] - seg.pointDeb[1];
    const float l = std::sqrt(dx * dx + dy * dy);
    float lr = l;
    if (seg.pointDebFlottant) lr -= s;
    if (seg.pointFinFlottant) lr -= s;
    // Drops a segment the gaps consume entirely, as well as one of zero length, which has no
    // direction to shorten along.
    if (!(lr > 0)) continue;
    t_vect2 deb = seg.pointDeb, fin = seg.pointFin;
    if (raccourcir && l > 0) {
      const float ux = dx / l, uy = dy / l;
      if (seg.pointDebFlottant) deb = {deb[0] + ux * s, deb[1] + uy * s};
      if (seg.pointFinFlottant) fin = {fin[0] - ux * s, fin[1] - uy * s};
    }
    liste->Ajouter({deb[0], -deb[1]});
    liste->Ajouter({fin[0], -fin[1]});
  }
  return liste;
}

void ConvertirTexteEnPolygones2D(t_liste_polygone_2d& polygones, const std::string& texte, int32_t alignement,
                                 float hauteur, int32_t symetrie) {
  t_Numeros numeros;
  // Direct writes suffice here: a new object starts invalid, so the first character builds the
  // glyphs with these values.
  numeros.f_Densite = 1;
  numeros.f_Taille = hauteur / 2;
  numeros.f_DecX = 0;
  numeros.f_DecY = 0;
  numeros.f_Outil = 0;
  numeros.f_Forme = 0;
  numeros.f_UnderlineChars = false;
  // Twice the glyph width, leaving a blank as wide as a glyph between characters.
  const float avance = 2 * numeros.f_Taille;
  std::vector<std::unique_ptr<t_polygone_2d>> lignes;
  const std::u32string caracteres = AnsiUpperChars(texte);
  float d = 0;
  for (size_t i = 0; i < caracteres.size(); ++i) {
    const char32_t c = caracteres[i];
    // A point or comma moves left by 0.7 of an advance, and so does everything after it: at height
    // 10, "1.5" starts its characters at 0, 3 and 13. A character without a glyph draws nothing
    // but still takes its place.
    if (c == U'.' || c == U',') d += 0.7f;
    const float dx = (float(i) - d) * avance;
    auto traits = numeros.recupereListePointsSegments(c);
    for (int32_t k = 0; k + 1 < traits->Count(); k += 2) {
      const t_vect2 a = traits->get_element(k), b = traits->get_element(k + 1);
      const t_vect2 deb{a[0] + dx, a[1]}, fin{b[0] + dx, b[1]};
      bool suite = false;
      if (!lignes.empty()) {
        const t_vect2 fin_prec = lignes.back()->dernier();
        const float ex = deb[0] - fin_prec[0], ey = deb[1] - fin_prec[1];
        // A stroke extends the last line only if it starts where that line ends, within about
        // 0.003 units whatever the height; otherwise it opens a new line.
        suite = ex * ex + ey * ey < 1e-5f;
      }
      if (!suite) {
        lignes.push_back(std::make_unique<t_polygone_2d>());
        lignes.back()->Ajouter(deb);
      }
      lignes.back()->Ajouter(fin);
    }
  }
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
  for (const auto& l : lignes)
    for (const t_vect2& p : l->Items()) {
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      minY = std::min(minY, p[1]);
      maxY = std::max(maxY, p[1]);
    }
  if (!lignes.empty()) {
    float decalage = 0;
    // For a box from 0 to 25, alignment 1 shifts by -25 and 2 by -12.5; other values leave the
    // text where it was laid.
    if (alignement == 1) decalage = -maxX;
    else if (alignement == 2) decalage = -(minX + maxX) / 2;
    minX += decalage;
    maxX += decalage;
    // Taken after the shift, so mirroring keeps the aligned box in place: between -25 and 0, a
    // point at -25 goes to 0.
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    for (auto& l : lignes)
      l->EditValues([&](std::vector<t_vect2>& points) {
        for (t_vect2& p : points) {
          p[0] += decalage;
          if (symetrie == 1) p[1] = 2 * cy - p[1];
          else if (symetrie == 2) p[0] = 2 * cx - p[0];
        }
      });

  }
  for (auto& l : lignes) {
    l->invalider();
    polygones.Ajouter(std::move(l));
  }
}
