#pragma once
// The published light collection of the 3D view: items that keep a light's settings and
// send the GL ones to their light at once, and a collection that repaints its view when
// an item changes. The scene lights the view draws with do not come from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view3d/lumiere.h"

class TLumieres;
class TVisionneuse3D;
class t_position3d;

class TLumiere {
public:
  explicit TLumiere(TLumieres* Collection);
  ~TLumiere();
  TLumiere(const TLumiere&) = delete;
  TLumiere& operator=(const TLumiere&) = delete;

  // Copies the name, the ID and the enabled state.
  void Assign(const TLumiere& p_source);
  // The name, or the class name when the name is empty.
  std::string DisplayName() const;
  TLumieres* Collection() const { return f_collection; }

  const std::string& Nom() const { return FNom; }
  void SetNom(const std::string& p_value);
  // The light the GL calls go to: 0..7 stand for GL_LIGHT0..GL_LIGHT7, other values are
  // taken as GL names.
  int32_t ID() const { return FID; }
  void SetID(int32_t p_value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool p_value);
  bool directionnelle() const { return f_directionnelle; }
  void Setdirectionnelle(bool p_value);
  t_position3d& Position() { return *FPosition; }
  t_position3d& Direction() { return *FDirection; }
  float attenuation_constante() const { return f_attenuation[0]; }
  float attenuation_lineaire() const { return f_attenuation[1]; }
  float attenuation_quadratique() const { return f_attenuation[2]; }
  void Setattenuation_constante(float p_value);
  void Setattenuation_lineaire(float p_value);
  void Setattenuation_quadratique(float p_value);
  float spot_cutoff() const { return f_spot_cutoff; }
  float spot_exponent() const { return f_spot_exponent; }
  void Setspot_cutoff(float p_value);
  void Setspot_exponent(float p_value);

  uint32_t lumiereGL() const;

private:
  TLumieres* f_collection;
  std::string FNom;
  int32_t FID;
  bool FEnabled;
  bool f_directionnelle;
  std::unique_ptr<t_position3d> FPosition, FDirection;
  t_GLFloat3 f_attenuation;
  float f_spot_cutoff, f_spot_exponent;

  void changer();
  void envoyerPosition();
};

class TLumieres {
public:
  explicit TLumieres(TVisionneuse3D* Visionneuse3D);
  ~TLumieres();
  TLumieres(const TLumieres&) = delete;
  TLumieres& operator=(const TLumieres&) = delete;

  TVisionneuse3D* GetOwner() const { return FVisionneuse3D; }
  int32_t Count() const { return int32_t(f_items.size()); }
  TLumiere& Add();
  // Raises std::out_of_range outside 0..Count-1.
  TLumiere& Items(int32_t p_indice);
  void Delete(int32_t p_indice);
  void Clear();
  // An item changed: the view repaints.
  void Update(TLumiere* p_item);

private:
  TVisionneuse3D* FVisionneuse3D;
  std::vector<std::unique_ptr<TLumiere>> f_items;
};
