#pragma once
// One OpenGL light of the 3D view, and the window-coordinate projections the view control
// uses with its context current (window y counts from the top of the control).

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class t_position3d;

using t_GLFloat3 = std::array<float, 3>;
using t_GLFloat4 = std::array<float, 4>;

// The values are kept and sent to GL by the setters and by init; creating the light sends
// nothing, so it may be made before any context exists.
class t_lumiere {
public:
  // p_nom: GL_LIGHT0 + i.
  t_lumiere(uint32_t p_nom, bool p_disableLightOnDestroy);
  ~t_lumiere();
  t_lumiere(const t_lumiere&) = delete;
  t_lumiere& operator=(const t_lumiere&) = delete;

  uint32_t nom() const { return f_nom; }
  bool enabled() const { return f_enabled; }
  void set_enabled(bool p_value);
  const t_GLFloat4& ambient() const { return f_valeur[0]; }
  const t_GLFloat4& diffuse() const { return f_valeur[1]; }
  const t_GLFloat4& specular() const { return f_valeur[2]; }
  void set_ambient(const t_GLFloat4& p_value);
  void set_diffuse(const t_GLFloat4& p_value);
  void set_specular(const t_GLFloat4& p_value);
  bool directionnelle() const { return f_directionnelle; }
  void set_directionnelle(bool p_value);
  t_position3d& position() { return *f_position; }
  t_position3d& direction() { return *f_direction; }
  float attenuation_constante() const { return f_attenuation[0]; }
  float attenuation_lineaire() const { return f_attenuation[1]; }
  float attenuation_quadratique() const { return f_attenuation[2]; }
  void set_attenuation_constante(float p_value);
  void set_attenuation_lineaire(float p_value);
  void set_attenuation_quadratique(float p_value);
  float spot_cutoff() const { return f_spot_cutoff; }
  float spot_exponent() const { return f_spot_exponent; }
  void set_spot_cutoff(float p_value);
  void set_spot_exponent(float p_value);
  bool DisableLightOnDestroy() const { return f_disableLightOnDestroy; }
  void set_DisableLightOnDestroy(bool p_value) { f_disableLightOnDestroy = p_value; }

  // Sends the position (or the direction of a directional light) in the current modelview.
  void appliquerPosition();
  // Sends every value again, then the position: called with the modelview matrix in which
  // the light is to be placed.
  void init();
  // The light's symbol: a point, and for a positional light its direction as a line.
  void glDessiner();

private:
  bool f_enabled;
  bool f_disableLightOnDestroy;
  uint32_t f_nom;
  std::array<t_GLFloat4, 3> f_valeur;  // ambient, diffuse, specular
  bool f_directionnelle;
  std::unique_ptr<t_position3d> f_position;
  std::unique_ptr<t_position3d> f_direction;
  t_GLFloat3 f_attenuation;  // constant, linear, quadratic
  float f_spot_cutoff;
  float f_spot_exponent;

  void envoyerCouleur(int32_t p_indice);
  void envoyerAttenuation(int32_t p_indice);
};

// The window point (x, y from the top) unprojected at depth 0, the near plane, through the
// current modelview, projection and viewport. Zeros when it cannot be unprojected.
void deprojeterPointFenetre(double x, double y, double& X, double& Y, double& Z);
// P projected to the window, y counted from the top; the depth is dropped.
void projeterPointFenetre(const t_vect3& P, double& x, double& y);
