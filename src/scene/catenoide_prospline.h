#pragma once
// What the catenoid membrane's contour is made of: the profile spline (two quadratic Bézier
// arcs meeting at the depth, carried along a 3D chord) and the record of one contour
// segment with its owning list.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class t_proSpline {
public:
  float lc = 0;   // chord length
  float va = 0;   // depth, percent of the chord
  float po = 0;   // position of the depth, percent of the chord
  float Cav = 0;  // entry shape, percent of the way to the depth position
  float Car = 0;  // exit shape, percent of the way back from the end
  float Tav = 0;  // entry slope (radians), informative
  float Tar = 0;  // exit slope (radians), informative
  std::array<float, 10> Psup{};  // the five control points (x, y), chord fractions
  t_vect3 P1{}, P2{};            // ends of the chord
  t_vect3 vectdir{};             // depth direction, scaled by the chord length
  int32_t ProColor = 0;
  std::string Name;

  void Init(const std::string& p_Name, const t_vect3& p_P1, float p_lc, float p_va, float p_po,
            float p_Cav, float p_Car, const t_vect3& p_P2, const t_vect3& p_vectdir,
            int32_t p_ProColor);
  // The profile point of parameter t (chord length units): the first arc below the
  // depth position, the second from it on.
  void EquaParam(float t, t_vect2& pv_point) const;
  // The depth ratio at chord fraction t: the ordinate of the profile where its abscissa
  // is t (within kToleranceAbscisse).
  float Ordo(float t) const;
  // The 3D point at chord fraction t.
  void support(t_vect3& pv_point, float t) const;

  // How close the abscissa found by Ordo comes to the chord fraction asked for.
  static constexpr float kToleranceAbscisse = 0.001f;
};

// One contour segment of the membrane.
struct t_courbeProSpli {
  std::string NomAncra;         // element carrying the segment's start
  std::string NomAncraInterne;  // anchorage inside it
  float va = 0;                 // depth, percent of the chord
  float po = 0;                 // its position, percent of the chord
  float angle = 0;              // tilt of the depth: 0 horizontal, pi/2 straight up
  float tav = 0;                // entry shape, percent
  float tar = 0;                // exit shape, percent

  bool operator==(const t_courbeProSpli&) const = default;
};

// Owned copies of contour segments.
class t_listeCourbeProSpli : public t_ownedList<t_courbeProSpli> {
public:
  t_listeCourbeProSpli() = default;
  static std::unique_ptr<t_listeCourbeProSpli> copie(const t_listeCourbeProSpli& p_source);

  // Appends a copy; returns its index.
  int32_t ajouterElement(const t_courbeProSpli& p_courbe);
  // A copy of the record; outside the list, the list's index error.
  t_courbeProSpli get_element(int32_t p_indice) const;
  // Overwrites the record; an index past the end appends (a negative one is an error).
  void set_element(int32_t p_indice, const t_courbeProSpli& p_courbe);
  void supprimerElement(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};
