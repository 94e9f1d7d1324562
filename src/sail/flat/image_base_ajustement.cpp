// The seam-to-seam reshaping of a stretch of the flat outline onto a model polyline.

#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/image_base.h"

namespace {

// Consecutive model points closer than this are one point.
constexpr float kSeuilDoublonsModele = 1e-8f;

}  // namespace

void t_ImageBase::AjustementContourSeamToSeamPlus(const t_vect2& p_PtMaille0Ext, const t_vect2& p_PtMaille1Ext,
                                                  const t_vect2& p_PtMaille0Ref, const t_vect2& p_PtMaille1Ref,
                                                  const t_polygone_2d& p_polyModele,
                                                  t_liste_vect2& p_listePtsAvantAjustement,
                                                  t_liste_vect2& p_listePtsApresAjustement) {
  if (p_polyModele.Count() < 3) return;
  auto K = GetPolyContourType1Mode1(nullptr);
  const int32_t dernier = K->Count() - 1;  // the closing copy of vertex 0
  if (dernier < 2) return;
  const int32_t e0 = K->trouveIndicePointPlusProche(p_PtMaille0Ext);
  const int32_t e1 = K->trouveIndicePointPlusProche(p_PtMaille1Ext);
  const int32_t r0 = K->trouveIndicePointPlusProche(p_PtMaille0Ref);
  const int32_t r1 = K->trouveIndicePointPlusProche(p_PtMaille1Ref);
  if (e0 < 0 || e1 < 0 || r0 < 0 || r1 < 0) return;
  const int32_t reference = r0 == e0 ? r1 : r0;
  const bool avant = IndiceHorsPlageCyclique(e0, e1, reference);

  t_polygone_2d M;
  M.transfererFrom(p_polyModele);
  M.AccrochePolyOuvertSurPoints(K->get_element(e0), K->get_element(e1));
  M.retirer_doublons_consecutif(kSeuilDoublonsModele, false, false);

  // The walk counts the closing copy as vertex 0, so a stretch across it wraps.
  const int32_t debut = e0 % dernier, fin = e1 % dernier;
  if (debut == fin) return;
  std::vector<int32_t> marche{debut};
  for (int32_t i = debut; i != fin;) {
    i = avant ? (i + 1) % dernier : (i - 1 + dernier) % dernier;
    marche.push_back(i);
  }
  t_polygone_2d V;
  for (int32_t i : marche) V.Ajouter(K->get_element(i));
  for (const t_vect2& q : V.Items()) p_listePtsAvantAjustement.Ajouter(q);
  V.ProjetePolySurModele(0, V.Count() - 1, M, 0, M.Count() - 1, -1);
  for (const t_vect2& q : V.Items()) p_listePtsApresAjustement.Ajouter(q);
  for (size_t j = 0; j < marche.size(); ++j) set_XY(marche[j], V.get_element(int32_t(j)));
}
