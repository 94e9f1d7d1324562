// Building the chains of a canvas panel from its typed points.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/vector_lists.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/image_base_canvas.h"

namespace {

// The outline is already closed when its ends are this fraction of its frame's diagonal
// apart.
constexpr double kFractionFermetureContour = 1.0 / 1000000;
// A cutting whose ends are this close is a closed outline.
constexpr float kSeuilDecoupeFermee = 1e-8f;

using t_points = std::vector<t_pointSordi>;

t_vect2 xyCanvas(const t_pointSordi& p) { return {p.X, p.Y}; }
bool estSommetContour(int32_t tipe) { return tipe == 1 || tipe == 2; }

// The layer, colour and width a line takes from one of its points.
void proprietesDepuisPoint(t_bezier& p_chaine, const t_pointSordi& p) {
  p_chaine.SetBezierLayerIdent(p.LayerIdent);
  p_chaine.SetCouleur(p.Couleur);
  p_chaine.SetWidth(p.Width);
}

// The outline run: arcs through their middle points, straight runs, tangent elements.
void construireContour(const t_points& P, int32_t b, t_bezier& contour) {
  // r is the point the next element starts from. Each branch leaves it on the last point used, so
  // that point also starts what follows and the chain stays joined.
  const int32_t n = int32_t(P.size());
  int32_t r = 0;
  while (r <= n - 2) {
    // An arc takes three points, start, middle and end, hence the look two points ahead; b bounds
    // where a run of arcs may begin.
    if (P[r].Tipe == 1 && P[r + 1].Tipe == 5 && r + 2 < b) {
      int32_t e = r;
      do {
        AjouterArcTroisPointsBezier(xyCanvas(P[e]), xyCanvas(P[e + 2]), xyCanvas(P[e + 1]), contour);
        // The end of one arc starts the next. With types 1, 5, 5, 5, 1 the first arc goes from
        // point 0 to 2 through 1, the second from 2 to 4 through 3.
        e += 2;
      } while (e + 2 <= n - 1 && P[e].Tipe == 5 && P[e + 1].Tipe == 5 &&
               (P[e + 2].Tipe == 1 || P[e + 2].Tipe == 5));
      r = e;
    } else if (estSommetContour(P[r].Tipe) && estSommetContour(P[r + 1].Tipe)) {
      do {
        AjouterSegmentDroitBezier(xyCanvas(P[r]), xyCanvas(P[r + 1]), contour, 0, 0, 0, 0);
        ++r;
      } while (r + 1 <= n - 1 && estSommetContour(P[r + 1].Tipe) && P[r].Mode != 5);
    } else if (P[r].Tipe == 5 && P[r + 1].Tipe == 1 && contour.Count() > 0) {
      // A type 5 point left with a single point after it has no middle point for an arc, so the
      // element continues the chain's tangent, which needs a chain already begun. Types 1, 5, 5, 1
      // give an arc from 0 to 2, then a tangent element to 3.
      AjouterElementTangentBezier(xyCanvas(P[r + 1]), contour);
      ++r;
    } else {
      ++r;
    }
  }
}

// Closes the outline back to the first point unless its ends already meet.
void fermerContour(const t_points& P, t_bezier& contour) {
  const int32_t n = int32_t(P.size());
  if (contour.Count() == 0) return;
  t_polygone_2d& poly = contour.Polygone();
  const double ecart = distance_2d(poly.dernier(), poly.premier());
  // The tolerance scales with the panel: a diagonal of 10 allows a gap of 0.00001. Written as a
  // negation, the test also leaves the outline alone when the gap is not a number.
  if (!(ecart > DiagonaleCadre(poly.Cadre(true)) * kFractionFermetureContour)) return;
  // The internal and marking points stored after the outline are stepped over to find its last
  // type 1 or 5 point.
  int32_t r = n - 1;
  while (r > 0 && P[r].Tipe != 5 && P[r].Tipe != 1) --r;
  if (r <= 0) return;
  if (P[r].Tipe == 1) {
    AjouterSegmentDroitBezier(xyCanvas(P[r]), xyCanvas(P[0]), contour, 0, 0, 0, 0);
  } else if (P[r - 1].Tipe == 5 || P[r - 1].Tipe == 1) {
    // A final type 5 point is the middle of the closing arc, which runs from the point before it
    // to point 0.
    AjouterArcTroisPointsBezier(xyCanvas(P[r - 1]), xyCanvas(P[0]), xyCanvas(P[r]), contour);
  }
}

// The internal lines of one kind (straight type a, arc middle type c) as chains of L; a
// point of mode 5 ends its line.
void ConstruireLignesInternes(const t_points& P, int32_t a, int32_t c, t_liste_bezier& L) {
  const int32_t n = int32_t(P.size());
  bool nouvelle = true;
  // Borrowed pointer: the list L owns the chain.
  t_bezier* chaine = nullptr;
  // Opens a chain only when an element is about to go into it, so stray points leave no empty
  // chain in L. While nouvelle is false, straight runs and arcs follow each other in the same
  // chain.
  auto commencer = [&]() {
    if (!nouvelle) return;
    chaine = L.get_element(L.ajouter_element(std::make_unique<t_bezier>()));
    nouvelle = false;
  };
  int32_t r = 0;
  while (r <= n - 2) {
    if (P[r].Tipe == a && P[r + 1].Tipe == c && r + 2 <= n - 1) {
      commencer();
      int32_t e = r;
      do {
        // The properties belong to the whole chain, so the last element added decides them.
        proprietesDepuisPoint(*chaine, P[e + 1]);
        AjouterArcTroisPointsBezier(xyCanvas(P[e]), xyCanvas(P[e + 2]), xyCanvas(P[e + 1]), *chaine);
        e += 2;
      } while (e + 2 <= n - 1 && P[e].Mode != 5 && P[e + 1].Tipe == c &&
               (P[e + 2].Tipe == a || P[e + 2].Tipe == c));
      r = e;
      // As in the outline, an arc point left over without a full arc ahead is joined to the next
      // point by a tangent element.
      if (r + 1 <= n - 1 && P[r].Mode != 5 && P[r].Tipe == c) {
        proprietesDepuisPoint(*chaine, P[r + 1]);
        AjouterElementTangentBezier(xyCanvas(P[r + 1]), *chaine);
        ++r;
      }
    } else if (P[r].Tipe == a && P[r].Mode != 5 && P[r + 1].Tipe == a) {
      commencer();
      do {
        proprietesDepuisPoint(*chaine, P[r]);
        AjouterSegmentDroitBezier(xyCanvas(P[r]), xyCanvas(P[r + 1]), *chaine, P[r].DensiteAv,
                                  P[r].DensiteAp, P[r + 1].DensiteAv, P[r + 1].DensiteAp);
        ++r;
      } while (r + 1 <= n - 1 && P[r].Mode != 5 && P[r + 1].Tipe == a);
    } else {
      ++r;
      // A point that starts no element breaks the line. With four type a points and mode 5 on
      // point 1, segment 0 to 1 ends the first chain, point 1 lands here, and segment 2 to 3 opens
      // a second chain.
      nouvelle = true;
    }
  }
}

// Each marking point as a zero-length chain of its own.
void ajouterPointsMarquage(const t_points& P, t_liste_bezier& traces) {
  for (const t_pointSordi& p : P) {
    if (p.Tipe != 4) continue;
    auto chaine = std::make_unique<t_bezier>();
    chaine->SetBezierLayerIdent(p.LayerIdent);
    chaine->SetCouleur(p.Couleur);
    AjouterSegmentDroitBezier(xyCanvas(p), xyCanvas(p), *chaine, p.DensiteAv, p.DensiteAp, p.DensiteAv,
                              p.DensiteAp);
    traces.ajouter_element(std::move(chaine));
  }
}

// An empty polygon counts as open, and the count is tested before its ends are read.
bool polygoneFerme(t_bezier& chaine) {
  const t_polygone_2d& poly = chaine.Polygone();
  return poly.Count() > 0 && points_confondus_2d(poly.premier(), poly.dernier(), kSeuilDecoupeFermee);
}

bool cadreContient(const t_cadre& grand, const t_cadre& petit) {
  return grand.minX <= petit.minX && grand.MaxX >= petit.MaxX && grand.minY <= petit.minY &&
         grand.MaxY >= petit.MaxY;
}

// The closed cutting whose frame holds the earlier chosen ones moves into the outline.
void contourDepuisDecoupe(t_bezier& contour, t_liste_bezier& decoupes) {
  int32_t choisie = -1;
  t_cadre cadreChoisi;
  for (int32_t k = 0; k < decoupes.Count(); ++k) {
    t_bezier& d = *decoupes.get_element(k);
    if (!polygoneFerme(d)) continue;
    const t_cadre cadre = d.Polygone().Cadre(true);
    // Each frame is compared only with the current choice: a 10 by 10 frame round a chosen 2 by 2
    // one replaces it, while one beside it does not. Equal frames contain each other, so the later
    // cutting wins.
    if (choisie < 0 || cadreContient(cadre, cadreChoisi)) {
      choisie = k;
      cadreChoisi = cadre;
    }
  }
  if (choisie < 0) return;
  // The content is moved before the cutting is deleted, since the deletion ends the element being
  // read; afterwards the shape exists only as the outline.
  contour.transferer(*decoupes.get_element(choisie), /*p_transfertOnlyProperties=*/false,
                     /*p_copieSelection=*/false);
  decoupes.supprimer_element(choisie);
}

// The rectangle round every cutting and tracing.
void contourDepuisCadre(t_bezier& contour, t_liste_bezier& decoupes, t_liste_bezier& traces) {
  // c has no usable value until a first frame is found, so trouve decides between copying and
  // uniting. Frames from (0, 0) to (2, 1) and from (1, -1) to (5, 3) give (0, -1) to (5, 3).
  bool trouve = false;
  t_cadre c;
  for (t_liste_bezier* liste : {&traces, &decoupes})
    for (const auto& chaine : liste->Items()) {
      t_polygone_2d& poly = chaine->Polygone();
      if (poly.Count() == 0) continue;
      const t_cadre cadre = poly.Cadre(true);
      if (trouve) UnionCadres(c, cadre);
      else c = cadre;
      trouve = true;
    }
  if (!trouve) return;
  // Five points for four corners: the first is repeated to close the rectangle.
  t_liste_vect2 rectangle;
  for (const t_vect2& p : {t_vect2{c.minX, c.minY}, t_vect2{c.minX, c.MaxY}, t_vect2{c.MaxX, c.MaxY},
                           t_vect2{c.MaxX, c.minY}, t_vect2{c.minX, c.minY}})
    rectangle.Ajouter(p);
  AjouterPolyligneBezier(rectangle, contour);
}

bool indiceValide(int32_t i, int32_t n) { return i >= 0 && i < n; }

}  // namespace

// Replaces the three chain holders, fills them from f_points, carries the marking and seam
// references over to the chains, then empties f_points. Whatever is needed from the typed points
// must be read before that last step.
void t_ImageBase_canvas::LireFromTypePoint(bool p_supDoublons, bool p_fusionneElementsConsecutifs) {
  f_contour = std::make_unique<t_bezier>();
  f_decoupes_internes = std::make_unique<t_liste_bezier>();
  f_traces_internes = std::make_unique<t_liste_bezier>();
  const t_points& P = f_points;
  const int32_t n = Count();
  if (n == 0) return;
  if (n == 1) {
    // A lone point becomes a zero-length outline, and the return leaves that point in f_points.
    AjouterSegmentDroitBezier(xyCanvas(P[0]), xyCanvas(P[0]), *f_contour, 0, 0, 0, 0);
    return;
  }
  construireContour(P, DerPtContour(), *f_contour);
  fermerContour(P, *f_contour);
  // Types 3 and 6 are the straight and arc middle points of tracings; 8 and 9 play the same parts
  // for cuttings.
  ConstruireLignesInternes(P, 3, 6, *f_traces_internes);
  ajouterPointsMarquage(P, *f_traces_internes);
  ConstruireLignesInternes(P, 8, 9, *f_decoupes_internes);
  if (p_fusionneElementsConsecutifs) {
    f_traces_internes->FusionnerElementsJointifsConsecutifs();
    f_decoupes_internes->FusionnerElementsJointifsConsecutifs();
  }
  if (f_contour->Count() == 0 && f_decoupes_internes->Count() > 0)
    contourDepuisDecoupe(*f_contour, *f_decoupes_internes);
  // Last resort, reached when neither the outline points nor a closed cutting gave an outline.
  if (f_contour->Count() == 0) contourDepuisCadre(*f_contour, *f_decoupes_internes, *f_traces_internes);
  if (p_supDoublons) {
    f_contour->SupprimerDoublons();
    f_traces_internes->SupprimerDoublons();
    f_decoupes_internes->SupprimerDoublons();
  }
  // Marking and seam indices that name no typed point are left as they are.
  if (indiceValide(f_indicePosMarquage, n) && indiceValide(f_indiceDirMarquage, n)) {
    f_posdirMarquageOk = true;
    // Positions are stored rather than indices, because the points indexed are deleted below.
    f_posMarquage = xyCanvas(P[f_indicePosMarquage]);
    f_posFinMarquage = xyCanvas(P[f_indiceDirMarquage]);
    f_dirMarquage = {f_posFinMarquage[0] - f_posMarquage[0], f_posFinMarquage[1] - f_posMarquage[1]};
  }
  if (indiceValide(f_indicePosMarquage2, n) && indiceValide(f_indiceDirMarquage2, n)) {
    f_posdirMarquage2Ok = true;
    f_posMarquage2 = xyCanvas(P[f_indicePosMarquage2]);
    f_posFinMarquage2 = xyCanvas(P[f_indiceDirMarquage2]);
    f_dirMarquage2 = {f_posFinMarquage2[0] - f_posMarquage2[0], f_posFinMarquage2[1] - f_posMarquage2[1]};
  }
  t_indice_points_coutures coutures = f_points_coutures;
  // Each valid seam index changes meaning here, from a rank in f_points to the id of the nearest
  // outline point. It therefore has to run after the outline is final and before the typed points
  // go.
  for (int32_t* id : {&coutures.point1_bas, &coutures.point2_bas, &coutures.point1_haut,
                      &coutures.point2_haut, &coutures.pointmid_bas, &coutures.pointmid_haut})
    if (indiceValide(*id, n)) *id = f_contour->indicePointLePlusProche(xyCanvas(P[*id]));
  Set_points_coutures(coutures);
  // P refers to f_points itself, not to a copy, so nothing below may read it once the deletion
  // starts.
  InitDessin();
  while (Count() > 0) Supprime(Count() - 1);
  Translation(0, 0);
}
