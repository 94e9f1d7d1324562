#pragma once
// The floating measurement-rules window as the 3D view window drives it; the rules
// subsystem provides the window.

#include <cstdint>
#include <string>

class t_interfaceToolTipGauge {
public:
  virtual ~t_interfaceToolTipGauge() = default;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;
  virtual void Deplacer(int32_t p_gauche, int32_t p_haut) = 0;
  virtual int32_t Hauteur() const = 0;
  virtual void AmenerDevant() = 0;
  virtual void redessiner(const std::string& p_ligne, const std::string& p_avertissement, int32_t p_taillePolice) = 0;
};
