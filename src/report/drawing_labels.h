#pragma once
// The placement rules of the texts the zone-tree layers write on a report drawing: name
// boxes that avoid the previous one, the corner indices and label points of a contour, the
// label fractions, the seam-width rule and the outline-modification text and place.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A text box in pixels (y downward).
struct t_boiteTexte {
  int32_t gauche = 0, haut = 0, largeur = 0, hauteur = 0;
  int32_t droite() const { return gauche + largeur; }
  int32_t bas() const { return haut + hauteur; }
  bool operator==(const t_boiteTexte&) const = default;
};

// Places names one after the other, each box moved below the previous one it overlaps.
class t_placeurNoms {
 public:
  // The box of a text of that size centred on the anchor (pixels), with the offsets
  // (-Round(width / 2), -Round(height / 2)); moved down to the previous box's bottom when
  // asked and it overlaps it. The box is remembered for the next call.
  t_boiteTexte Placer(int32_t p_x, int32_t p_y, int32_t p_largeurTexte, int32_t p_hauteurTexte, bool p_eviter);
  int32_t DecalageX() const { return f_decalageX; }
  int32_t DecalageY() const { return f_decalageY; }
  void Oublier() { f_aPrecedente = false; }

 private:
  t_boiteTexte f_precedente;
  bool f_aPrecedente = false;
  int32_t f_decalageX = 0, f_decalageY = 0;
};

// True when one of the box's side edges lies strictly inside the other's x range and one of
// its top or bottom edges strictly inside its y range.
bool BoitesChevauchent(const t_boiteTexte& p_nouvelle, const t_boiteTexte& p_precedente);

// Corner indices c0..c3 of a contour from its seam positions and virtual seam positions.
struct t_coinsContour {
  int32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  bool operator==(const t_coinsContour&) const = default;
};
t_coinsContour CoinsContour(const std::vector<int32_t>& p_coutures, const std::vector<int32_t>& p_virtuelles);
// The two contour point indices whose middle is the label point at fraction f: f = 0 on the
// edge c3-c0, f = 1 on the edge c1-c2.
std::pair<int32_t, int32_t> IndicesPointEtiquette(const t_coinsContour& p_coins, double p_fraction);

// Name and material-label fractions of a zone's panels: p_premiersPlusPetits when the
// bounding diagonal of the seams' first points is the smaller.
std::pair<double, double> FractionsEtiquettes(int32_t p_typeDelimitation, bool p_premiersPlusPetits);

// The seam labelled when every seam of a zone has the same overlap: Round(n / 2 - 1).
int32_t IndiceCoutureLargeurUnique(int32_t p_nombreCoutures);
// The label fraction of the seam widths from the summed gaps of the first (S1) and last
// (S2) points.
double FractionLargeursCoutures(double p_s1, double p_s2);

// The text of an outline modification: "Mould" or "Straight", then for a non-zero depth
// " ", "+" for a positive displayed depth, the depth with its unit, " (", the position in
// percent and "%)". p_valeur is the modification's value (the depth shown is its negation).
struct t_formatsModifContour {
  std::function<std::string(double)> longueurPetite;  // value in metres -> text with symbol
  std::function<std::string(double)> nombre;
};
std::string TexteModifContour(bool p_moule, double p_valeur, double p_positionRelative,
                              const t_formatsModifContour& p_formats);

// Where an outline modification's text goes, in view coordinates (y upward): the anchor
// M - d n / |n| and the alignments (-1: ends left of the anchor, 0: centred, 1: starts right
// of it; vertically -1 below, 0 centred, 1 above).
struct t_placementModifContour {
  double x = 0, y = 0;
  int32_t alignementH = 0, alignementV = 0;
};
t_placementModifContour PlacementModifContour(double p_cx, double p_cy, double p_ax, double p_ay, double p_bx,
                                              double p_by, double p_profondeurAffichee);
