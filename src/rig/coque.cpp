// The parametric hull element: construction, copies, the element record, DES text, the
// names of its induced anchorages and scaling.

#include "rig/coque.h"

#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/ancrages_induits_rig.h"
#include "rig/coque_params.h"
#include "rig/element_rig_references.h"
#include "rig/vecteurs_cst_rig.h"

// ---- Construction and copy

t_Coque::t_Coque() : t_Coque(std::make_unique<t_pCoque>()) {}

// Takes ownership of the block; a null pointer gives a hull with default parameters, so f_pCoque
// can be used without a test elsewhere.
t_Coque::t_Coque(std::unique_ptr<t_pCoque> p_pCoque)
    : f_pCoque(p_pCoque ? std::move(p_pCoque) : std::make_unique<t_pCoque>()) {
  InitialiserCoque();
}

t_Coque::~t_Coque() = default;

void t_Coque::LignesDES(TStringList& p_liste) const { f_pCoque->EcrireLignesDES(p_liste); }

void t_Coque::InitialiserCoque() {
  DemarrerElementRig(*this, COQUE, "COQUE");
}

// ---- Induced anchorage names

void t_Coque::FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                                      TStringList& p_listeNomsAncrages) {
  // The names come from the parameter block, not from built geometry, so they can be listed before
  // the hull has a mesh.
  f_pCoque->listeParamsAncragesInduits->AjouterNomsAncrages(p_nomElem, p_listeNomsAncrages);
}

// ---- Scaling

void t_Coque::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  // The same factor goes to all the lengths below, so the hull keeps its proportions: with 0.5, a
  // hull 10 long and 4 wide becomes 5 by 2. The values are changed in place, so successive calls
  // multiply together.
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pCoque& b = *f_pCoque;
  const float f = p_facteur;
  b.f_Longueur *= f;
  b.diago *= f;
  MultiplierAncragesInduits(*b.listeParamsAncragesInduits, f, /*p_tousVoyageurs=*/false);
  b.cotesGen.InternalPointRefX *= f;
  b.cotesGen.InternalPointRefY *= f;
  b.cotesGen.InternalPointRefZ *= f;
  // The loops go through the addresses of the fields. A length added to one of these structures is
  // not scaled until it is listed here, and in ScaleElemVect3 under its axis.
  t_cotesCoque& c = b.cotesCoque;
  for (float* v : {&c.Long_tot, &c.Larg_bas_Tab_arr, &c.Larg_haut_Tab_arr, &c.Pos_Larg_max,
                   &c.Larg_max, &c.Pos_Pont_max, &c.Pont_max, &c.H_bas_Tab_arr,
                   &c.H_haut_Tab_arr, &c.H_bas_Etrave, &c.H_haut_Etrave})
    *v *= f;
  t_cotesRoof& r = b.cotesRoof;
  for (float* v : {&r.Roof_pos_front, &r.Roof_pos_inter, &r.Roof_pos_back, &r.Roof_height_front,
                   &r.Roof_height_inter, &r.Roof_height_back, &r.Roof_width_max,
                   &r.Roof_width_back, &r.Roof_width_front, &r.Roof_width_max_pos})
    *v *= f;
  t_cotesCata& k = b.cotesCata;
  for (float* v : {&k.HullMaxBeam, &k.FrontCrossBeamPos, &k.FrontCrossBeamHeight,
                   &k.SeagullStrikerHeight})
    *v *= f;
  // The element held fixed changes size but stays where it is; the others have their position
  // scaled as well.
  if (p_elemPosFixe != this) b.posi = vecteurs_cst_rig::foisRigCST(f, b.posi);
  // Comes after all the changes, since it takes its values from the block.
  ReInitFromParams(true);
}

// Each dimension follows the axis it is measured along: 0 for lengths and positions along the
// hull, 1 for heights, 2 for widths. With (2, 1, 1) Long_tot doubles, while Larg_max and Pont_max
// keep their values. The position is left to the base call, which receives p_scalePosition.
void t_Coque::ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                             bool& pv_res) {
  t_ElementRig::ScaleElemVect3(p_facteur, p_scaleIntPts, p_scalePosition, pv_res);
  t_pCoque& b = *f_pCoque;
  t_cotesCoque& c = b.cotesCoque;
  t_cotesRoof& r = b.cotesRoof;
  t_cotesCata& k = b.cotesCata;
  for (float* v : {&b.f_Longueur, &c.Long_tot, &c.Pos_Larg_max, &c.Pos_Pont_max,
                   &r.Roof_pos_front, &r.Roof_pos_inter, &r.Roof_pos_back,
                   &r.Roof_width_max_pos, &k.FrontCrossBeamPos})
    *v *= p_facteur[0];
  // Heights: deck, transom, bow, roof and cross beam.
  for (float* v : {&c.Pont_max, &c.H_bas_Tab_arr, &c.H_haut_Tab_arr, &c.H_bas_Etrave,
                   &c.H_haut_Etrave, &r.Roof_height_front, &r.Roof_height_inter,
                   &r.Roof_height_back, &k.FrontCrossBeamHeight, &k.SeagullStrikerHeight})
    *v *= p_facteur[1];
  // The widths are full beams, not half ones on each side, but a factor applies to them in the
  // same way.
  for (float* v : {&c.Larg_bas_Tab_arr, &c.Larg_haut_Tab_arr, &c.Larg_max, &r.Roof_width_max,
                   &r.Roof_width_back, &r.Roof_width_front, &k.HullMaxBeam})
    *v *= p_facteur[2];
  // Anchorages and the internal reference point move only on request; otherwise they keep their
  // coordinates while the hull changes around them. Here each coordinate takes its own factor.
  if (p_scaleIntPts) {
    MultiplierAncragesInduits(*b.listeParamsAncragesInduits, p_facteur);
    b.cotesGen.InternalPointRefX *= p_facteur[0];
    b.cotesGen.InternalPointRefY *= p_facteur[1];
    b.cotesGen.InternalPointRefZ *= p_facteur[2];
  }
  // Tells the caller the scaling was carried out, whatever the base call left in it.
  pv_res = true;
  ReInitFromParams(true);
}
