// The advanced hull element: construction, copies, the element record, DES text, the
// names of its induced anchorages and scaling.

#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/ancrages_induits_rig.h"
#include "rig/coque_adv.h"
#include "rig/element_rig_references.h"
#include "rig/vecteurs_cst_rig.h"

namespace {

// Wraps the parameter block in a scene element and keeps the two consistent. Construction
// guarantees a block, then sets the display state; copies and scalings go through the base class
// first and then handle what this class adds. Both scalings change the block's data and finish
// with ReInitFromParams, which therefore has to stay last.
constexpr float kTaillePointsCoqueAdv = 1.5f;

}  // namespace

// ---- Construction and copy

t_CoqueAdv::t_CoqueAdv() : t_CoqueAdv(std::make_unique<t_pCoqueAdv>()) {}

// A null block is replaced by a default one, so the other methods use f_pCoqueAdv without testing
// it.
t_CoqueAdv::t_CoqueAdv(std::unique_ptr<t_pCoqueAdv> p_pCoqueAdv)
    : f_pCoqueAdv(p_pCoqueAdv ? std::move(p_pCoqueAdv) : std::make_unique<t_pCoqueAdv>()) {
  InitialiserCoqueAdv();
}

t_CoqueAdv::~t_CoqueAdv() = default;

void t_CoqueAdv::InitialiserCoqueAdv() {
  f_ensemble_a_dessiner |= DrawSet(DPOINTS);
  DemarrerElementRig(*this, COQUEADV, "COQUEADV");
  f_creerFacettes = true;
  f_representeSkeleton = false;
  f_glPointSize = kTaillePointsCoqueAdv;
}

void t_CoqueAdv::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  // Sets the points bit again, so that it is present whatever drawing set the base copy leaves.
  f_ensemble_a_dessiner |= DrawSet(DPOINTS);
  const auto* source = dynamic_cast<const t_CoqueAdv*>(&p_elt);
  // A source of another kind has no facet or skeleton flag to give, and this element keeps its
  // own.
  if (source == nullptr) return;
  f_creerFacettes = source->f_creerFacettes;
  f_representeSkeleton = source->f_representeSkeleton;
}

void t_CoqueAdv::LignesDES(TStringList& p_liste) const { f_pCoqueAdv->EcrireLignesDES(p_liste); }

// ---- Induced anchorage names

void t_CoqueAdv::FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                                         TStringList& p_listeNomsAncrages) {
  f_pCoqueAdv->listeParamsAncragesInduits->AjouterNomsAncrages(p_nomElem, p_listeNomsAncrages);
}

// ---- Scaling

void t_CoqueAdv::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pCoqueAdv& b = *f_pCoqueAdv;
  b.diago *= p_facteur;
  MultiplierAncragesInduits(*b.listeParamsAncragesInduits, p_facteur, /*p_tousVoyageurs=*/false);
  b.f_listeSectionsCoque->Scale(p_facteur);
  // The induced sections take the same factor as the user's, so the cache still matches them.
  b.f_listeSectionsCoqueInduites->Scale(p_facteur);
  // The element named as fixed keeps its position; with a null pointer the position is scaled.
  if (p_elemPosFixe != this) b.posi = vecteurs_cst_rig::foisRigCST(p_facteur, b.posi);
  ReInitFromParams(true);
}

void t_CoqueAdv::ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                                bool& pv_res) {
  t_ElementRig::ScaleElemVect3(p_facteur, p_scaleIntPts, p_scalePosition, pv_res);
  t_pCoqueAdv& b = *f_pCoqueAdv;
  if (p_scaleIntPts) MultiplierAncragesInduits(*b.listeParamsAncragesInduits, p_facteur);
  // The sections are scaled whatever the two flags say: a factor of (2, 1, 1) doubles their
  // positions and leaves their outlines unchanged.
  b.f_listeSectionsCoque->ScaleVect3(p_facteur);
  b.f_listeSectionsCoqueInduites->ScaleVect3(p_facteur);
  // Set after the base call, so it overrides the result reported there.
  pv_res = true;
  ReInitFromParams(true);
}
