#pragma once
// The mast element: turns its parameter block into 3D geometry. It places itself on an
// anchorage of another element, bends along its bend curve keeping its length, lofts
// the section outlines into a skin of rings and longitudinal lines, and offers its ends
// and named points as anchorages for the rest of the rig.
//
// Frames: straight-mast coordinates (x, y, h) are the block's; the bend frame is the
// bend curve's (the mast runs up +y, the curve's direction vector points along +x);
// the element frame is Rz(f_Orientation)·(P_bend − f_PLowerCon). Everything the element
// stores is in the element frame.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "rig/espar_sur_pied.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/structure_hooks.h"

class t_pMat;
class t_courbe;
class t_polygone_3d;
class t_liste_polygone_3d;
class t_liste_PointsAndQuats;
class t_elt3d_complexe;

class t_Mat : public scene_detail::t_elementABloc<t_Mat, t_EsparSurPied, t_pMat> {
public:
  // A default block, no bend curve yet (the stream reader's starting point).
  t_Mat();
  // create: takes the block, then places and bends.
  explicit t_Mat(std::unique_ptr<t_pMat> p_pMat);
  ~t_Mat() override;

  // ---- Fields, in declaration order
  std::unique_ptr<t_pMat> f_pMat;
  std::unique_ptr<t_courbe> f_cintre;  // none without tube sections
  t_vect3 f_PLowerCon{0, 0, 0};        // bend frame
  t_vect3 f_PUpperCon{0, 0, 0};
  float f_Orientation = 0;             // radians about z, bend frame to element frame
  std::unique_ptr<t_polygone_3d> f_poly3dFaceAvant;
  std::unique_ptr<t_polygone_3d> f_poly3dFaceArriere;
  std::unique_ptr<t_polygone_3d> f_poly3dRefLine;
  std::unique_ptr<t_polygone_3d> f_FSI_poly3dFaceAvantPourQel;
  std::unique_ptr<t_polygone_3d> f_FSI_poly3dFaceArrierePourQel;
  std::unique_ptr<t_polygone_3d> f_FSI_poly3dRefLinePourQel;
  std::unique_ptr<t_liste_polygone_3d> f_FSI_listePolysGeneratrices3DPourQel;
  int32_t f_NbSecGlob = 0;
  int32_t f_NptsPerSec = 0;

  const t_pMat& pMat() const { return *f_pMat; }
  t_pMat& pMat() { return *f_pMat; }

  // ---- Geometry services
  // Straight-mast point (x, y, h) to the bend frame. Heights outside 0 … p_LdevCintre
  // continue along the end tangent when p_peutDepasserLimites, else stop at the end.
  t_vect3 GetImagePoint(const t_vect3& p_point, bool p_peutDepasserLimites, float p_LdevCintre,
                        float p_delta, t_mat44& p_rotationLocale, t_vect3& p_dir);
  // Element-frame point back to straight-mast coordinates.
  t_vect3 GetInverseImagePoint(const t_vect3& p_point3d);
  // The three lines, one point per station, element frame; built first when absent.
  t_polygone_3d& Getpoly3dFaceAvant();
  t_polygone_3d& Getpoly3dFaceArriere();
  t_polygone_3d& Getpoly3dRefLine();
  t_vect3 VersRepereLocalMat(const t_vect3& p_point) const;
  t_vect3 DepuisRepereLocalMat(const t_vect3& p_point) const;
  t_mat44 TournerRotationMat(const t_mat44& p_rotation) const;
  // Height along the mast to the bend-curve parameter, 0 … 1.
  float HauteurVersParametreCintre(float p_hauteur);
  // Places the mast on its reference anchorage; whether it was placed.
  bool ResoudrePlacementMat();
  // The developed length of the bend curve's polyline; 0 without curve.
  float LongueurCintre();

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  // The block's DES lines.
  void LignesDES(TStringList& p_liste) const;
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void invalider3D() override;
  void Recalculer3D() override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void ConstruireMaillage() override;
  // Attributes, tube-section table and named points as HTML fragments.
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;
  // While the mast is being built it offers no anchorage: an element hanging on it
  // inside that build (a cycle) finds none.
  bool AncragesInduitsMasques() const override { return f_enConstruction; }
  // A solved rig to show; the next build takes the anchorages from it.
  // Through a one-element EF model of the mast's own export.
  void CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode, t_element3D* p_root,
                                float& pv_MasseKG, t_vect3& pv_BaryCentre) override;
  // The solved position and rotation when an attached solved rig holds the anchorage.
  t_vect3 AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                               const t_mat44& p_rotAncrage) override;
  // Adds the tube's stations, points and anchorage to the structural model; keeps its
  // face, reference and generatrix lines in the model frame.
  bool ExporterCST(const t_ArgsExportCST& p_args);

protected:
  t_refsPied RefsPied() override;

private:
  // The steps of ConstruireMaillage, over one shared build state.
  struct t_etatMaillage;
  void ConnecterExtremites(t_etatMaillage& e);
  void PublierPointsNommes(t_etatMaillage& e);
  void ConstruireStations(t_etatMaillage& e);
  void DessinerPeauEtAxeNeutre(t_etatMaillage& e);
  void PasserDansRepereElement(t_etatMaillage& e);
  void InitialiserMat();
  // The face and reference lines, the mesh's and those kept for the Qel export, left to
  // be built again: a new or copied mast has none of its own yet.
  void OublierLignesFaces();
  void ReconstruireCintre();
  void EchelleParametresMat(float p_facteur, t_element3D* p_elemPosFixe);
  t_vect3 PointCintre(float p_u);
  // A solved rig is shown: attached and the mast not excluded from it.
  bool MontreRigDeforme();

  bool f_enConstruction = false;  // inside ConstruireMaillage
  bool f_placementEnCours = false;  // inside ResoudrePlacementMat
  // What a mast being built offers.

public:
  static constexpr auto kBloc = &t_Mat::f_pMat;
  static constexpr auto kInitialiser = &t_Mat::InitialiserMat;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Mat::ExporterCST;
  static constexpr auto kLignesDES = &t_Mat::LignesDES;
};
