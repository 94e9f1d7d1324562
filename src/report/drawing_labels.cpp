/*
 * Works out positions and texts for the labels of a drawing from plain numbers, without drawing
 * anything itself. CoinsContour reduces seam lists to four corner indices, and
 * IndicesPointEtiquette turns these and a fraction into one index on each of two facing sides. The
 * name placer keeps state, the last box it placed, so the order of its calls changes the result.
 */
#include "report/drawing_labels.h"

#include <algorithm>
#include <cmath>

namespace {

// A fraction index this close to a whole number counts as that number.
constexpr double kToleranceIndiceEntier = 1e-10;
// Two overlaps within this are the same.
constexpr double kToleranceRecouvrement = 1e-6;

// Plain truncation would turn a computed 2.99999999999 into 2; within the tolerance it gives 3,
// while 2.99 still gives 2.
int32_t troncature(double p_valeur) {
  const double proche = std::nearbyint(p_valeur);
  if (std::fabs(p_valeur - proche) <= kToleranceIndiceEntier) return int32_t(proche);
  return int32_t(std::trunc(p_valeur));
}

bool strictementEntre(int32_t p_v, int32_t p_min, int32_t p_max) { return p_v > p_min && p_v < p_max; }

}  // namespace

bool BoitesChevauchent(const t_boiteTexte& p_nouvelle, const t_boiteTexte& p_precedente) {
  const bool enX = strictementEntre(p_nouvelle.gauche, p_precedente.gauche, p_precedente.droite()) ||
                   strictementEntre(p_nouvelle.droite(), p_precedente.gauche, p_precedente.droite());
  const bool enY = strictementEntre(p_nouvelle.haut, p_precedente.haut, p_precedente.bas()) ||
                   strictementEntre(p_nouvelle.bas(), p_precedente.haut, p_precedente.bas());
  return enX && enY;
}

t_boiteTexte t_placeurNoms::Placer(int32_t p_x, int32_t p_y, int32_t p_largeurTexte, int32_t p_hauteurTexte,
                                   bool p_eviter) {
  // The box is twice the rounded half size, so it is centred exactly on the point: with the
  // default rounding, a width of 25 halves to 12.5, rounds to the even 12 and gives a box 24 wide.
  f_decalageX = -int32_t(std::nearbyint(p_largeurTexte / 2.0));
  f_decalageY = -int32_t(std::nearbyint(p_hauteurTexte / 2.0));
  t_boiteTexte boite{p_x + f_decalageX, p_y + f_decalageY, -2 * f_decalageX, -2 * f_decalageY};
  // Only the last box is tested, and the move is straight down to its bottom edge. The overlap
  // test is strict, so edges that merely touch do not count.
  if (p_eviter && f_aPrecedente && BoitesChevauchent(boite, f_precedente)) boite.haut = f_precedente.bas();
  f_precedente = boite;
  f_aPrecedente = true;
  return boite;
}

// The corners go round the outline: c0 to c1 along one side, c2 to c3 back along the other.
// Without indices for the second side it is the first reversed, c2 = c1 and c3 = c0. Seam counts
// other than 2 and 4 use the virtual indices alone, a missing one counting 0.
t_coinsContour CoinsContour(const std::vector<int32_t>& p_coutures, const std::vector<int32_t>& p_virtuelles) {
  auto v = [&p_virtuelles](size_t i) { return i < p_virtuelles.size() ? p_virtuelles[i] : 0; };
  t_coinsContour c;
  if (p_coutures.size() == 4) {
    c = {p_coutures[0], p_coutures[1], p_coutures[2], p_coutures[3]};
  } else if (p_coutures.size() == 2) {
    c.c0 = p_coutures[0];
    c.c1 = p_coutures[1];
    if (p_virtuelles.size() >= 2) {
      c.c2 = p_virtuelles[0];
      c.c3 = p_virtuelles[1];
    } else {
      c.c2 = c.c1;
      c.c3 = c.c0;
    }
  } else {
    c.c0 = v(0);
    c.c1 = v(1);
    if (p_virtuelles.size() >= 4) {
      c.c2 = p_virtuelles[2];
      c.c3 = p_virtuelles[3];
    } else {
      c.c2 = c.c1;
      c.c3 = c.c0;
    }
  }
  return c;
}

// The second side runs backwards, hence 1 - p_fraction: corners 0, 10, 10, 0 at 0.2 give 2 and 2,
// facing each other.
std::pair<int32_t, int32_t> IndicesPointEtiquette(const t_coinsContour& p_coins, double p_fraction) {
  return {troncature(p_coins.c0 + (p_coins.c1 - p_coins.c0) * p_fraction),
          troncature(p_coins.c2 + (p_coins.c3 - p_coins.c2) * (1.0 - p_fraction))};
}

std::pair<double, double> FractionsEtiquettes(int32_t p_typeDelimitation, bool p_premiersPlusPetits) {
  if (p_typeDelimitation == 1) return p_premiersPlusPetits ? std::pair{0.9, 0.6} : std::pair{0.1, 0.4};
  return p_premiersPlusPetits ? std::pair{0.8, 0.6} : std::pair{0.2, 0.4};
}

int32_t IndiceCoutureLargeurUnique(int32_t p_nombreCoutures) {
  // 4 seams give 1, 5 give 1.5 rounded to 2, and an empty list is held at 0.
  return std::max(0, int32_t(std::nearbyint(p_nombreCoutures / 2.0 - 1.0)));
}

double FractionLargeursCoutures(double p_s1, double p_s2) { return p_s1 > p_s2 ? 0.1 : 0.9; }

std::string TexteModifContour(bool p_moule, double p_valeur, double p_positionRelative,
                              const t_formatsModifContour& p_formats) {
  std::string texte = p_moule ? "Mould" : "Straight";
  // The sign is turned, so a negative value prints with "+". A relative position of 1 prints as
  // 50%.
  const double profondeur = -p_valeur;
  if (std::fabs(profondeur) > kToleranceRecouvrement) {
    texte += " ";
    if (profondeur > 0) texte += "+";
    texte += p_formats.longueurPetite(profondeur) + " (" + p_formats.nombre(p_positionRelative * 50) + "%)";
  }
  return texte;
}

t_placementModifContour PlacementModifContour(double p_cx, double p_cy, double p_ax, double p_ay, double p_bx,
                                              double p_by, double p_profondeurAffichee) {
  const double mx = (p_ax + p_bx) / 2, my = (p_ay + p_by) / 2;
  // The line through M perpendicular to the chord runs along the chord's normal.
  double ux = -(p_by - p_ay), uy = p_bx - p_ax;
  const double lu = std::hypot(ux, uy);
  t_placementModifContour p{mx, my, 0, 0};
  if (lu <= 0) return p;
  ux /= lu;
  uy /= lu;
  // Signed distance of C from the chord along its unit normal. The label goes from the middle M to
  // the side away from C: with A (0,0), B (10,0), C (5,4) and a depth of 2 it lands at (5,-2).
  // With C on the chord it stays at M.
  const double t = (p_cx - mx) * ux + (p_cy - my) * uy;
  const double nx = t * ux, ny = t * uy;  // F - M
  const double ln = std::hypot(nx, ny);
  if (ln > 0) {
    p.x = mx - p_profondeurAffichee * nx / ln;
    p.y = my - p_profondeurAffichee * ny / ln;
  }
  // An offset over twenty times longer in y than in x counts as vertical and centres the text
  // horizontally; the vertical alignment below uses the same ratio the other way round.
  if (std::fabs(ny) / 20 > std::fabs(nx))
    p.alignementH = 0;
  else
    p.alignementH = nx > 0 ? -1 : 1;
  if (std::fabs(nx) / 20 > std::fabs(ny))
    p.alignementV = 0;
  else
    p.alignementV = ny < 0 ? 1 : -1;
  return p;
}
