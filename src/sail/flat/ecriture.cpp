/*
 * Keeps the texts placed on a flat drawing: adds them, moves them with the drawing, stores them in
 * a stream and computes the box around one of them. The transformations change the records in
 * place, and the rotations also turn the text angle so that lettering follows its anchor point.
 * Writing and reading take the same version string, which decides what optional fields a record
 * has, so both sides must be given the same one. The box is derived from a measured text whose
 * proportions are scaled to the record's height.
 */
#include "sail/flat/ecriture.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/text_encoding.h"
#include "platform/text_metrics.h"

namespace {

// Each mark guards one optional field of the stored record; the writer and the reader must test
// the same marks in the same order.
const char* const kDateCentreSurPosition = "27022019";
const char* const kDateLayer = "22092024";

// The box is measured on a bitmap in this font at this pixel height.
const char* const kFamillePoliceEcriture = "txt";
// Only the ratio of width to height is used from the measure, so this size affects the rounding
// and not the scale of the box.
constexpr int32_t kHauteurPoliceEcriture = 88;
// Space kept around the characters, in multiples of the text height.
constexpr float kMargeCadreEcriture = 0.24f;

// Text, position, angle, height and width factor: the part of a record always stored.
constexpr int64_t kTailleMinEnregistrement = 256 + 5 * 10;

// Turns P about the origin, counterclockwise for a positive angle: (1, 0) by a quarter turn gives
// (0, 1).
t_vect2 tourner(const t_vect2& P, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {P[0] * c - P[1] * s, P[0] * s + P[1] * c};
}

}  // namespace

// Rebuilds the point from its distance to p1 and its angle to the x axis. P = (3, 1) about p1 =
// (1, 1) by a quarter turn has radius 2 and ends at (1, 3). A point equal to p1 has radius 0 and
// stays there.
t_vect2 TurnAboutPointPolar(const t_vect2& P, const t_vect2& p1, float p_angle) {
  const t_vect2 d{P[0] - p1[0], P[1] - p1[1]};
  const float r = norme_2d(d);
  const float phi = angle_signe_vecteurs_2d(t_vect2{1, 0}, d) + p_angle;
  return {p1[0] + r * std::cos(phi), p1[1] + r * std::sin(phi)};
}

std::unique_ptr<t_liste_ecriture> t_liste_ecriture::copie(const t_liste_ecriture& p_source) {
  auto liste = std::make_unique<t_liste_ecriture>();
  liste->transferer(p_source);
  return liste;
}

// An index at or past the count appends at the end whatever its value. A negative one is not
// appended but goes on to get.
void t_liste_ecriture::set_ecriture(int32_t p_indice, const t_ecriture& p_valeur) {
  if (p_indice >= Count()) {
    Ajouter(p_valeur);
    return;
  }
  *get(p_indice) = p_valeur;
}

int32_t t_liste_ecriture::Ajouter(const t_ecriture& p_ecriture) {
  return add(std::make_unique<t_ecriture>(p_ecriture));
}

// The layer name is cut to kLongueurMaxLayer here, whereas Ajouter stores a record's layer as it
// is.
int32_t t_liste_ecriture::AjouterEcriture(const std::string& p_texte, const t_vect2& p_position,
                                          float p_angleRad, float p_hauteur,
                                          float p_facteur_largeur, bool p_centreSurPosition,
                                          const std::string& p_layer) {
  auto e = std::make_unique<t_ecriture>();
  e->E_texte = p_texte;
  e->E_position = p_position;
  e->E_angleRad = p_angleRad;
  e->E_hauteur = p_hauteur;
  e->E_facteur_largeur = p_facteur_largeur;
  e->E_centreSurPosition = p_centreSurPosition;
  e->E_layer = Utf8Left(p_layer, kLongueurMaxLayer);
  return add(std::move(e));
}

// The offset is subtracted, so passing the coordinates of a point makes that point the new origin.
void t_liste_ecriture::Translation(float X, float Y) {
  for (auto& e : f_items) {
    e->E_position[0] -= X;
    e->E_position[1] -= Y;
  }
}

// Turns about the origin. The angles simply add up and are not brought back into one turn.
void t_liste_ecriture::Pivote(float p_AngleRad) {
  for (auto& e : f_items) {
    e->E_position = tourner(e->E_position, p_AngleRad);
    e->E_angleRad += p_AngleRad;
  }
}

// The positions are mirrored in the horizontal line at height p_y: with p_y = 10, a text at 4
// moves to 16.
void t_liste_ecriture::SymetrieAxeX(float p_y) {
  for (auto& e : f_items) {
    e->E_position[1] = 2 * p_y - e->E_position[1];
    e->E_angleRad = std::numbers::pi_v<float> - e->E_angleRad;
  }
}

// The positions are mirrored in the vertical line at abscissa p_x.
void t_liste_ecriture::SymetrieAxeY(float p_x) {
  for (auto& e : f_items) {
    e->E_position[0] = 2 * p_x - e->E_position[0];
    e->E_angleRad = -e->E_angleRad;
  }
}

// Any character other than a capital X selects the y axis. Only positions change; the text height
// stays.
void t_liste_ecriture::ChangeEchelle(char p_Axe, float p_Coeff) {
  const int axe = p_Axe == 'X' ? 0 : 1;
  for (auto& e : f_items) e->E_position[axe] *= p_Coeff;
}

// Unlike the other two scalings, this one also scales the text height, so lettering keeps its
// proportion to the drawing.
void t_liste_ecriture::ChangeEchelleXY(float p_Coeff) {
  for (auto& e : f_items) {
    e->E_position[0] *= p_Coeff;
    e->E_position[1] *= p_Coeff;
    e->E_hauteur *= p_Coeff;
  }
}

void t_liste_ecriture::ScalePos(const t_vect2& p_Coeff) {
  for (auto& e : f_items) {
    e->E_position[0] *= p_Coeff[0];
    e->E_position[1] *= p_Coeff[1];
  }
}

// The angle is measured at p1 from the direction of p2 to that of p3, so the turn lays the ray
// p1-p2 on the ray p1-p3. The distance to p3 has no effect.
void t_liste_ecriture::Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) {
  const float psi = angle_signe_vecteurs_2d(t_vect2{p2[0] - p1[0], p2[1] - p1[1]},
                                            t_vect2{p3[0] - p1[0], p3[1] - p1[1]});
  for (auto& e : f_items) {
    e->E_position = TurnAboutPointPolar(e->E_position, p1, psi);
    e->E_angleRad += psi;
  }
}

void t_liste_ecriture::RotationAngleRefOrigine(float p_angleRad) { Pivote(p_angleRad); }

void t_liste_ecriture::RotationHoriz(const t_vect2& p1, const t_vect2& p2) {
  const t_vect2 d{p2[0] - p1[0], p2[1] - p1[1]};
  // The target is a vector of the same length along +x, so after the turn p2 lies to the right of
  // p1 at the same height. With p1 = (0, 0) and p2 = (0, 5), p2 would go to (5, 0).
  const float psi = angle_signe_vecteurs_2d(d, t_vect2{norme_2d(d), 0});
  for (auto& e : f_items) {
    e->E_position = TurnAboutPointPolar(e->E_position, p1, psi);
    e->E_angleRad += psi;
  }
}

// The unnamed real type is ignored: reals are written as extended values in every case. The order
// of the fields is the format, and Lire_Stream must follow it exactly.
void t_liste_ecriture::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum) const {
  const bool avecCentre = VersionPosterieureA(kDateCentreSurPosition, p_version);
  const bool avecLayer = VersionPosterieureA(kDateLayer, p_version);
  WriteIntegerToStream(p_stream, Count());
  for (const auto& e : f_items) {
    WriteStringAsShortStringToStream(p_stream, e->E_texte);
    WriteExtendedToStream(p_stream, e->E_position[0]);
    WriteExtendedToStream(p_stream, e->E_position[1]);
    WriteExtendedToStream(p_stream, e->E_angleRad);
    WriteExtendedToStream(p_stream, e->E_hauteur);
    WriteExtendedToStream(p_stream, e->E_facteur_largeur);
    if (avecCentre) WriteIntegerToStream(p_stream, e->E_centreSurPosition ? 1 : 0);
    if (avecLayer) WriteStringAsShortStringToStream(p_stream, e->E_layer);
  }
}

// The list is emptied first and filled only once every record has been read, so a failure midway
// leaves it empty and not half loaded.
void t_liste_ecriture::Lire_Stream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum) {
  vider();
  const bool avecCentre = VersionPosterieureA(kDateCentreSurPosition, p_version);
  const bool avecLayer = VersionPosterieureA(kDateLayer, p_version);
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The count is checked before it sizes the reservation, where a negative value would turn into a
  // huge size_t.
  CheckStreamCount(p_stream, n, kTailleMinEnregistrement);
  std::vector<std::unique_ptr<t_ecriture>> lus;
  lus.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    auto e = std::make_unique<t_ecriture>();
    e->E_texte = ReadShortStringAsStringFromStream(p_stream);
    e->E_position[0] = float(ReadExtendedFromStream(p_stream));
    e->E_position[1] = float(ReadExtendedFromStream(p_stream));
    e->E_angleRad = float(ReadExtendedFromStream(p_stream));
    e->E_hauteur = float(ReadExtendedFromStream(p_stream));
    e->E_facteur_largeur = float(ReadExtendedFromStream(p_stream));
    // A field absent from this version keeps the default of t_ecriture. Any stored value other
    // than 1 reads as false.
    if (avecCentre) e->E_centreSurPosition = ReadIntegerFromStream(p_stream) == 1;
    if (avecLayer) e->E_layer = ReadShortStringAsStringFromStream(p_stream);
    lus.push_back(std::move(e));
  }
  for (auto& e : lus) add(std::move(e));
}

std::unique_ptr<t_polygone_2d> t_liste_ecriture::CadreEcriture(const t_ecriture& ecriture) const {
  const float h = ecriture.E_hauteur;
  // U runs along the text and N is U turned a quarter turn to the left. Both are as long as the
  // text height, so the factors below count in text heights.
  const t_vect2 U = tourner(t_vect2{h, 0}, ecriture.E_angleRad);
  const t_vect2 N{-U[1], U[0]};
  const t_tailleTexte taille =
      MesurerTexte(ecriture.E_texte, kFamillePoliceEcriture, kHauteurPoliceEcriture);
  // A measure without height (no font) gives a box without length rather than a division by 0.
  const float L = taille.hauteur > 0
                      ? float(taille.largeur * (1 + double(kMargeCadreEcriture)) / taille.hauteur)
                      : 0.0f;
  // Without centring, the box starts at the position raised by the margin along N. At (0, 0) with
  // height 10, angle 0 and L = 2.48, its corners run from (0, 2.4) to (24.8, 12.4).
  t_vect2 S{ecriture.E_position[0] + kMargeCadreEcriture * N[0],
            ecriture.E_position[1] + kMargeCadreEcriture * N[1]};
  if (ecriture.E_centreSurPosition) {
    S[0] -= L / 2 * U[0] + 0.5f * N[0];
    S[1] -= L / 2 * U[1] + 0.5f * N[1];
  }
  auto poly = std::make_unique<t_polygone_2d>();
  poly->Ajouter(S);
  poly->Ajouter(t_vect2{S[0] + L * U[0], S[1] + L * U[1]});
  poly->Ajouter(t_vect2{S[0] + L * U[0] + N[0], S[1] + L * U[1] + N[1]});
  poly->Ajouter(t_vect2{S[0] + N[0], S[1] + N[1]});
  // The first corner is repeated to close the outline, which makes five points for four corners.
  poly->Ajouter(S);
  return poly;
}
