#pragma once
// The simple solids that dress a rig and mark points: the cone (a frustum between two
// elliptic sections), the half cone (the same cut lengthwise), the box and the flat
// square. Each owns its parameter block and builds its mesh in its local frame; the
// block's posi and angles place it. The cone and the half cone stretch their nodes by
// the block's distortion, the box and the square do not.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/filaire3d.h"
#include "scene/solides_params.h"
#include "scene/detail/element_a_bloc.h"

class t_Cone : public scene_detail::t_elementABloc<t_Cone, t_3dFilaire, t_pCone> {
public:
  // A default block.
  t_Cone();
  // Takes the block.
  explicit t_Cone(std::unique_ptr<t_pCone> p_bloc);
  ~t_Cone() override;

  const t_pCone& pCone() const { return *f_pCone; }
  t_pCone& pCone() { return *f_pCone; }

  // Two developed zones of code 2.
  t_infosZones GetInfosZones() override;
  // Two rings, their facet strip, a base cap and the generator lines; nothing below 3
  // points per ring.
  void ConstruireMaillage() override;

protected:
  // Kind, placement from the block, bounding sphere.
  void InitCommune();
  // The lines after the element-level ones; both DES forms write them.
  void LignesDES(TStringList& p_liste) const;
  // The DES keyword; the half cone writes its own.
  virtual std::string MotCleDES() const { return "CONE"; }

  std::unique_ptr<t_pCone> f_pCone;

public:
  static constexpr auto kBloc = &t_Cone::f_pCone;
  static constexpr auto kInitialiser = &t_Cone::InitCommune;
  static constexpr auto kLignesDES = &t_Cone::LignesDES;
  static constexpr auto kLignesFichierDES = &t_Cone::LignesDES;
  static constexpr auto kMotCleDES = &t_Cone::MotCleDES;
};

// Reads and writes the cone's record; only its kind, its DES keyword and its mesh differ.
class t_DemiCone : public t_Cone {
public:
  t_DemiCone();
  explicit t_DemiCone(std::unique_ptr<t_pCone> p_bloc);

  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  // Half rings from angle 0 to pi, open; nothing below 2 points per full ring.
  void ConstruireMaillage() override;

protected:
  std::string MotCleDES() const override { return "DEMICONE"; }

private:
  void DevenirDemiCone();
};

class t_CUBE : public scene_detail::t_elementABloc<t_CUBE, t_3dFilaire, t_pCube> {
public:
  t_CUBE();
  explicit t_CUBE(std::unique_ptr<t_pCube> p_bloc);
  ~t_CUBE() override;

  const t_pCube& pCube() const { return *f_pCube; }
  t_pCube& pCube() { return *f_pCube; }

  // The shift the collected mesh-line polygons of a box get: its block's posi (the
  // polygons are collected in the local frame, whose origin is the box's corner).
  t_vect3 DecalagePolygonesMailles() const override;

  // One developed zone of code 2.
  t_infosZones GetInfosZones() override;
  // 8 nodes, 6 lines, 6 normals, 12 facets, and the centre when asked.
  void ConstruireMaillage() override;

private:
  void InitCommune();
  // The lines after the element-level ones; both DES forms write them.
  void LignesDES(TStringList& p_liste) const;

  std::unique_ptr<t_pCube> f_pCube;

public:
  static constexpr auto kBloc = &t_CUBE::f_pCube;
  static constexpr auto kInitialiser = &t_CUBE::InitCommune;
  static constexpr auto kLignesDES = &t_CUBE::LignesDES;
  static constexpr auto kLignesFichierDES = &t_CUBE::LignesDES;
  static constexpr const char* kMotCleDES = "CUBE";
};

class t_Carre : public scene_detail::t_elementABloc<t_Carre, t_3dFilaire, t_pCarre> {
public:
  t_Carre();
  explicit t_Carre(std::unique_ptr<t_pCarre> p_bloc);
  ~t_Carre() override;

  const t_pCarre& pCarre() const { return *f_pCarre; }
  t_pCarre& pCarre() { return *f_pCarre; }

  // An (n + 1) × (n + 1) grid in the XZ plane and two facets per cell unless grid only;
  // nothing for n below 1.
  void ConstruireMaillage() override;

private:
  void InitCommune();
  // The lines after the element-level ones; the file form writes the side length in
  // fixed notation.
  void lignesDES(TStringList& p_liste, bool p_formeFichier) const;
  void LignesDES(TStringList& p_liste) const { lignesDES(p_liste, false); }
  void LignesFichierDES(TStringList& p_liste) const { lignesDES(p_liste, true); }

  std::unique_ptr<t_pCarre> f_pCarre;

public:
  static constexpr auto kBloc = &t_Carre::f_pCarre;
  static constexpr auto kInitialiser = &t_Carre::InitCommune;
  static constexpr auto kLignesDES = &t_Carre::LignesDES;
  static constexpr auto kLignesFichierDES = &t_Carre::LignesFichierDES;
  static constexpr const char* kMotCleDES = "CARRE";
};

// A small box centred on p_centre, of edge p_arete, coloured p_couleur (red in the low
// byte, then green, then blue), named p_nom (p_genre when empty), with p_genre as its kind
// text. The caller owns it.
std::unique_ptr<t_CUBE> CreerCubeCentre(const t_vect3& p_centre, const std::string& p_genre,
                                        bool p_dessinerCentre, float p_arete, int32_t p_couleur,
                                        const std::string& p_nom = "");
