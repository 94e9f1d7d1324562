#pragma once
// Panel numbers and short texts drawn by plotters and cutters with a built-in stroke
// font: 44 glyphs made of straight segments between the points of a 7 x 7 grid.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_liste_vect2;
class t_liste_polygone_2d;

struct t_segmentNumero {
  t_vect2 pointDeb{};
  bool pointDebFlottant = false;
  t_vect2 pointFin{};
  bool pointFinFlottant = false;
};

class t_representationGraphiqueSymbol {
public:
  char32_t f_symbol = 0;
  std::vector<t_segmentNumero> f_arraySegment;

  t_representationGraphiqueSymbol(char32_t p_symbol, int32_t p_nbSegment);
  static std::unique_ptr<t_representationGraphiqueSymbol> create(char32_t p_symbol, int32_t p_nbSegment) {
    return std::make_unique<t_representationGraphiqueSymbol>(p_symbol, p_nbSegment);
  }
  void setSegment(int32_t p_indice, const t_vect2& p_pointDeb, bool p_pointDebEstFlottant,
                  const t_vect2& p_pointFin, bool p_pointFinEstFlottant);
  int32_t nbSeg() const { return int32_t(f_arraySegment.size()); }
};

class t_Numeros {
public:
  static constexpr int32_t kNbSymboles = 44;

  bool f_invalide = true;
  bool f_NumAuto = false;
  float f_Densite = 0.5f;
  float f_Taille = 1;
  float f_DecX = 20;
  float f_DecY = 20;
  int32_t f_Outil = 1;
  int32_t f_Forme = 0;
  bool f_UnderlineChars = false;
  bool f_SimplifiedNumbers = false;
  std::vector<std::unique_ptr<t_representationGraphiqueSymbol>> f_representationsSymbol;

  t_Numeros();
  ~t_Numeros();
  t_Numeros(const t_Numeros&) = delete;
  t_Numeros& operator=(const t_Numeros&) = delete;
  static std::unique_ptr<t_Numeros> create() { return std::make_unique<t_Numeros>(); }

  bool NumAuto() const { return f_NumAuto; }
  float Densite() const { return f_Densite; }
  float Taille() const { return f_Taille; }
  float DecX() const { return f_DecX; }
  float DecY() const { return f_DecY; }
  int32_t Outil() const { return f_Outil; }
  int32_t Forme() const { return f_Forme; }
  bool UnderlineChars() const { return f_UnderlineChars; }
  bool SimplifiedNumbers() const { return f_SimplifiedNumbers; }
  void SetNumAuto(bool v) { f_NumAuto = v; f_invalide = true; }
  void SetDensite(float v) { f_Densite = v; f_invalide = true; }
  void SetTaille(float v) { f_Taille = v; f_invalide = true; }
  void SetDecX(float v) { f_DecX = v; f_invalide = true; }
  void SetDecY(float v) { f_DecY = v; f_invalide = true; }
  void SetOutil(int32_t v) { f_Outil = v; f_invalide = true; }
  void SetForme(int32_t v) { f_Forme = v; f_invalide = true; }
  void SetUnderlineChars(bool v) { f_UnderlineChars = v; f_invalide = true; }
  void SetSimplifiedNumbers(bool v) { f_SimplifiedNumbers = v; f_invalide = true; }

  // Rebuilds the grid and every glyph of the set the settings choose.
  void init_dessin_Numeros();
  // Two points (start, end) per drawn segment of the character's glyph, in glyph order.
  std::unique_ptr<t_liste_vect2> recupereListePointsSegments(char32_t p_symbol);
  // The glyph entry of the upper-cased character, or -1.
  int32_t IndiceSymbole(char32_t p_symbol) const;
  // Defines glyph entry p_indice from grid indices (1 to 49, start and end of each segment
  // in turn) and floating flags of the same length (none: no floating end). Arrays of
  // different lengths leave the entry undefined and say so.
  void definirSymbole(int32_t p_indice, char32_t p_symbol, const std::vector<int32_t>& p_points,
                      const std::vector<bool>* p_flottants);

private:
  std::array<t_vect2, 49> f_grille{};
};

// Appends to polygones the strokes of texte written with the plain font at the given
// height. alignement: 1 the text ends at x = 0, 2 centred on x = 0. symetrie: 1 mirrored
// about the horizontal line through the box's centre, 2 about its vertical line.
void ConvertirTexteEnPolygones2D(t_liste_polygone_2d& polygones, const std::string& texte,
                                 int32_t alignement, float hauteur, int32_t symetrie);
