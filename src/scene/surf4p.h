#pragma once
// The four-point cloth surface: a doubly curved sheet hung on four anchorage points of
// other elements (awnings, bimini tops, panels in a rig scene). Four parabolic edges, a
// parabolic generatrix from the top edge to the bottom edge and parabolic cross curves
// through it, joined by facet strips. The sheet follows its corners: it is rebuilt from
// their current positions whenever its mesh is invalid, and its nodes are in scene
// coordinates.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_courbe;

// One parabolic curve of the sheet.
struct t_courbeSxP {
  float va = 0;     // depth as a fraction of the chord
  float po = 0.5f;  // position of the depth along the chord, 0..1
  float angle = 0;  // tilt of the depth direction: 0 the sheet normal, pi/2 in the sheet, inwards

  bool operator==(const t_courbeSxP&) const = default;
};

class t_pSurf4P : public scene_detail::t_blocCopiable<t_pSurf4P> {
public:
  // Each cross curve is a mesh line of up to 501 points; more than this many come
  // from damaged files.
  static constexpr int32_t kNbCoutMax = 1000;
  int32_t nb_cout = 8;    // intermediate cross curves
  int32_t nb_point = 11;  // points per curve, nodes per mesh line
  t_courbeSxP Ha;         // top edge, H1 to H2
  t_courbeSxP Ba;         // bottom edge, B1 to B2
  t_courbeSxP C1;         // side 1, H1 to B1
  t_courbeSxP C2;         // side 2, H2 to B2
  t_courbeSxP Ge;         // generatrix, top edge to bottom edge
  float PoGeHa = 0.5f;    // top-edge parameter where the generatrix starts
  float PoGeBa = 0.5f;    // bottom-edge parameter where it ends
  std::string NomH1, NomH2, NomB1, NomB2;  // elements carrying the corners
  // Anchorages inside those elements; blank: the element's origin.
  std::string NomH1Interne, NomH2Interne, NomB1Interne, NomB2Interne;

  t_pSurf4P() = default;
  t_pSurf4P(const t_pSurf4P&) = default;
  // The base record, then the fields above in order; reals in the stream's width.
  t_pSurf4P(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Depths and positions in percent, angles in degrees, then PoGeHa and PoGeBa in
  // percent, nb_cout and nb_point; a point count of 1 or less reads as 11.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The base lines, then "installation=(" and the eight names, case kept.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

  // The "description=(...)" and "installation=(...)" lines of the DES text.
  std::string LigneDescriptionDES() const;
  std::string LigneInstallationDES() const;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

class t_Surf4P : public scene_detail::t_elementABloc<t_Surf4P, t_3dFilaire, t_pSurf4P> {
public:
  t_Surf4P();
  // Takes the block over.
  explicit t_Surf4P(std::unique_ptr<t_pSurf4P> p_pSurf4P);
  ~t_Surf4P() override;

  std::unique_ptr<t_pSurf4P> pSurf4P;
  t_vect3 H1{}, H2{}, B1{}, B2{};  // corners of the last build, scene coordinates
  // The curves of the last build, replaced at each one.
  std::unique_ptr<t_courbe> Haut, Base, Cote1, Cote2, Generatrice;

  void InitDefaults() override;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // References 0 to 3: H1, H2, B1, B2.
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  // No mesh while a corner is unnamed or unresolved, or with fewer than two points per
  // line; at most kNbPointsMaxParLigne points per line.
  void ConstruireMaillage() override;

  // One mesh line holds at most this many nodes.
  static constexpr int32_t kNbPointsMaxParLigne = 501;

private:
  bool f_enConstruction = false;
  void InitCommune();
  // The block's lines, then the description and installation lines.
  void LignesDES(TStringList& p_liste) const;
  // Corners and edge curves of the last build forgotten.
  void OublierConstruction();
  // Samples the curve into new nodes and one mesh line; returns the line's index.
  int32_t EchantillonnerCourbe(t_courbe& p_courbe, int32_t p_nbPoints);

public:
  static constexpr auto kBloc = &t_Surf4P::pSurf4P;
  static constexpr auto kInitialiser = &t_Surf4P::InitCommune;
  static constexpr auto kLignesDES = &t_Surf4P::LignesDES;
  static constexpr const char* kMotCleDES = "SURF4P";
};
