#pragma once
// The texts written on a flat panel: one record per text and the list that owns them,
// moves them with every transform of the panel, streams them inside the panel's block and
// gives the outline box of a text.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class t_polygone_2d;

struct t_ecriture {
  std::string E_texte;
  t_vect2 E_position{};
  float E_angleRad = 0;  // base-line direction, anticlockwise from x
  float E_hauteur = 0;
  float E_facteur_largeur = 0;
  bool E_centreSurPosition = false;
  std::string E_layer;  // at most 255 characters

  bool operator==(const t_ecriture&) const = default;
};

// P turned about p1 by p_angle in polar form: the distance to p1 kept, the polar angle
// about p1 (0 when P is on p1) increased by p_angle.
t_vect2 TurnAboutPointPolar(const t_vect2& P, const t_vect2& p1, float p_angle);

class t_liste_ecriture : public t_ownedList<t_ecriture> {
public:
  static constexpr int32_t kLongueurMaxLayer = 255;

  static std::unique_ptr<t_liste_ecriture> copie(const t_liste_ecriture& p_source);

  // A copy of the record; an index outside the list is the list's index error.
  t_ecriture get_ecriture(int32_t p_indice) const { return *get(p_indice); }
  // Overwrites the record; an index at or past the count appends a copy.
  void set_ecriture(int32_t p_indice, const t_ecriture& p_valeur);
  int32_t Ajouter(const t_ecriture& p_ecriture);
  // The layer is cut to its first 255 characters.
  int32_t AjouterEcriture(const std::string& p_texte, const t_vect2& p_position, float p_angleRad,
                          float p_hauteur, float p_facteur_largeur, bool p_centreSurPosition,
                          const std::string& p_layer);
  const t_ecriture* element(int32_t p_indice) const { return get(p_indice); }
  t_ecriture* element(int32_t p_indice) { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transferer(const t_liste_ecriture& p_source) { assignFrom(p_source); }

  // Transforms of every record.
  void Translation(float X, float Y);
  void Pivote(float p_AngleRad);
  void SymetrieAxeX(float p_y);
  void SymetrieAxeY(float p_x);
  // 'X' scales x; any other character scales y.
  void ChangeEchelle(char p_Axe, float p_Coeff);
  void ChangeEchelleXY(float p_Coeff);
  void ScalePos(const t_vect2& p_Coeff);
  void Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3);
  void RotationAngleRefOrigine(float p_angleRad);
  void RotationHoriz(const t_vect2& p1, const t_vect2& p2);

  // Int32 count, then per record the text (256-byte short string), x and y, angle,
  // height and width factor (10-byte reals whatever p_reelType), the centre flag as an
  // Int32 after "27022019" and the layer (short string) after "22092024".
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                         t_ReelTypeEnum p_reelType) const;
  // Empties the list, then reads; a stream cut short raises EReadError with nothing added.
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The closed box (five points) of one text, from its size measured by the platform's
  // text metrics.
  std::unique_ptr<t_polygone_2d> CadreEcriture(const t_ecriture& ecriture) const;
};
