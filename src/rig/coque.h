#pragma once
// The parametric hull element: draws the simplified boat under the rig as a wireframe
// (deck edges, centre line, stem, transom, cabin roof, catamaran crossbeam) and offers
// the induced anchorages its block defines.
//
// Frames: the lines are built in the design frame (x from the stem top aft, y up, z
// across), then scaled by the block's distortion, turned half a turn about y and shifted
// by minus the internal reference point. The anchorage points are element-frame points.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/element_rig.h"

class t_pCoque;
class t_courbe;
class t_courbe_bezier;
class t_liste_param_ancrage_induit;

// The induced anchorages of a hull's list, in order: a point (mode 0) under its name, or
// nb points evenly from PtRail1 to PtRail2 named base0, base1 … (base: the name, or
// p_identificateur when the name is blank). Both hull kinds build theirs from it.
void PourChaqueAncrageInduitCoque(
    const t_liste_param_ancrage_induit& p_params, const std::string& p_identificateur,
    const std::function<void(const std::string&, const t_vect3&)>& p_ajouter);

class t_Coque : public scene_detail::t_elementABloc<t_Coque, t_ElementRig, t_pCoque> {
public:
  // A default block (the stream reader's starting point).
  t_Coque();
  // create: takes the block.
  explicit t_Coque(std::unique_ptr<t_pCoque> p_pCoque);
  ~t_Coque() override;

  std::unique_ptr<t_pCoque> f_pCoque;

  const t_pCoque& pCoque() const { return *f_pCoque; }
  t_pCoque& pCoque() { return *f_pCoque; }
  void InitialiserCoque();

  // ---- Overrides, in slot order
  // The block's DES lines.
  void LignesDES(TStringList& p_liste) const;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                      bool& pv_res) override;
  void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                               TStringList& p_listeNomsAncrages) override;
  void ConstruireMaillage() override;
  // ---- Structural model (coque_cst.cpp)
  // One point per induced anchorage; false when already exported or without a model.
  bool ExporterCST(const t_ArgsExportCST& p_args);

  // ---- Wireframe parts; they append to the element's nodes and lines (design frame).
  // The lines of one hull, moved across by p_decalage when it is not ~0; returns the
  // sheer curve, owned by the caller.
  std::unique_ptr<t_courbe> ConstruireMaillageCoque(bool p_ligneCentrale, float p_decalage,
                                                    float p_largeurMax);
  void ConstruireMaillageRoof(t_courbe& p_tonture);
  void ConstruireTraverseCata(float p_demiEcart);

public:
  static constexpr auto kBloc = &t_Coque::f_pCoque;
  static constexpr auto kInitialiser = &t_Coque::InitialiserCoque;
  static constexpr auto kExportCST = &t_Coque::ExporterCST;
  static constexpr auto kLignesDES = &t_Coque::LignesDES;
};

// The point of the curve's polyline at abscissa p_x; off both ends, the nearer end
// (the first on a tie).
t_vect3 PointCourbeAbscisse(t_courbe& p_courbe, float p_x);
// A Bezier curve from A to B through the summit M (x, y), with its tangent along x
// there; a summit on an end leaves the curve as created.
std::unique_ptr<t_courbe_bezier> ConstruireBezierSommet(const t_vect3& p_A, const t_vect3& p_B,
                                                        const t_vect3& p_dirPlan,
                                                        const t_vect2& p_sommet);
