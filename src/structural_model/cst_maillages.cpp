// How the points, beams, cables and membrane elements of a structural model are drawn:
// at the absolute positions of their points, each class in its own colour.

#include <cmath>

#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

namespace {

const t_coul4 kCouleurSpeculaire{0.95f, 0.95f, 0.95f, 0.99f};

// The mesh is rebuilt from nothing and takes the class's colour.
void preparer(t_3dFilaire& p_element, const t_coulRGB& p_couleur) {
  p_element.invalider3D();
  p_element.UpdateCouleur(p_couleur, 255, kCouleurSpeculaire, true);
  p_element.ReInitFromParams(true);
}

uint8_t moitie(uint8_t p_composante) {
  return uint8_t(std::nearbyint(float(p_composante) / 2.0f));
}

}  // namespace

void t_CST_PTS::ConstruireMaillage() {
  t_CST_PT::ConstruireMaillage();
  preparer(*this, CoulRGB(255, 0, 0));
  if (Nature == NPTS_Pos) Allouer_PointInt(Pos);
}

void t_CST_PTD::ConstruireMaillage() {
  t_CST_PT::ConstruireMaillage();
  preparer(*this, CoulRGB(255, 127, 0));
  const t_vect3 position = GetPositionAbsoluePtCST(this);
  Allouer_PointInt(position);
  const int32_t i0 = Allouer_Noeud(GetPositionAbsoluePtCST(lienP));
  const int32_t i1 = Allouer_Noeud(position);
  Allouer_maille({i0, i1});
}

void t_CST_PRL::ConstruireMaillage() {
  t_3dFilaire::ConstruireMaillage();
  preparer(*this, CoulRGB(0, 0, 0));
  const int32_t i0 = Allouer_Noeud(GetPositionAbsoluePtCST(lienP1));
  const int32_t i1 = Allouer_Noeud(GetPositionAbsoluePtCST(lienP2));
  Allouer_maille({i0, i1});
}

void t_CST_SFT::ConstruireMaillage() {
  t_3dFilaire::ConstruireMaillage();
  preparer(*this, CoulRGB(0, 0, 255));
  int32_t precedent = Allouer_Noeud(GetPositionAbsoluePtCST(lienP1));
  for (const t_element3D* point : PtsIntermediaires) {
    const int32_t suivant = Allouer_Noeud(GetPositionAbsoluePtCST(point));
    Allouer_maille({precedent, suivant});
    precedent = suivant;
  }
  Allouer_maille({precedent, Allouer_Noeud(GetPositionAbsoluePtCST(lienP2))});
}

// The outline as one closed mesh line, the facets in half the element's colour.
void t_CST_T3L::ConstruireMaillage() {
  t_3dFilaire::ConstruireMaillage();
  preparer(*this, CoulRGB(255, 0, 255));
  const t_coulRGB demiCouleur = CoulRGB(moitie(f_couleur.R), moitie(f_couleur.G), moitie(f_couleur.B));
  const int32_t n1 = Allouer_Noeud(tempPosP1);
  const int32_t n2 = Allouer_Noeud(tempPosP2);
  const int32_t n3 = Allouer_Noeud(tempPosP3);
  faireFacette(n1, n2, n3, demiCouleur, true, true);
  if (lienP4 == nullptr) {
    Allouer_maille({n1, n2, n3, n1});
    return;
  }
  const int32_t n4 = Allouer_Noeud(tempPosP4);
  faireFacette(n1, n3, n4, demiCouleur, true, true);
  Allouer_maille({n1, n2, n3, n4, n1});
}
