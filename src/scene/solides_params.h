#pragma once
// Parameter blocks of the simple solids: the cone (also the half cone's), the box and the
// flat square. Each adds a few dimensions after the base block, in its stream record
// and in its DES lines.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

// Real solids use tens of ring points and cells; larger counts come from damaged files
// and would build meshes of billions of points.
inline constexpr int32_t kNpointsMaxCone = 100000;
inline constexpr int32_t kNbCasesMaxCarre = 1000;

// A frustum between two elliptic sections along local Z.
class t_pCone : public scene_detail::t_blocCopiable<t_pCone> {
public:
  float CoeffDilaHoriz = 0;  // stored, not used by the geometry
  float CoeffDilaVerti = 0;  // stored, not used by the geometry
  float Longueur = 1;
  t_vect2 SectionBase{0, 0};    // semi-axes along X and Y at Z = 0
  t_vect2 SectionSommet{0, 0};  // semi-axes at Z = Longueur
  int32_t Npoints = 8;          // points per full ring

  t_pCone() = default;
  t_pCone(const t_pCone&) = default;
  // The base block, then the three reals, the two sections and the Int32 point count.
  t_pCone(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "description=(Longueur,base x,base y,top x,top y,Npoints)".
  void DES_InitFromLigneDescription(std::string& p_ligne) override;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

// A box with one corner at the origin and its edges along X, Y and Z.
class t_pCube : public scene_detail::t_blocCopiable<t_pCube> {
public:
  float arete1 = 1;
  float arete2 = 1;
  float arete3 = 1;
  bool dessinerCentre = false;  // the box centre drawn as an interior point

  t_pCube() = default;
  t_pCube(const t_pCube&) = default;
  // The base block, the three edges, one byte for dessinerCentre.
  t_pCube(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "aretes=(a1,a2,a3)"; any parameter the base does not take is refused.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

// A square plate (or grid) in the local XZ plane, centred on the origin.
class t_pCarre : public scene_detail::t_blocCopiable<t_pCarre> {
public:
  float largeur = 0;
  int32_t nbCases = 1;       // cells per side
  bool GrilleSeule = false;  // grid lines only, no facets

  t_pCarre() = default;
  t_pCarre(const t_pCarre&) = default;
  // The base block, the side length, the Int32 cell count, one byte for GrilleSeule.
  t_pCarre(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "longueur=w"; any parameter the base does not take is refused.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};
