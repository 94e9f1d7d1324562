#pragma once
// The 3D polyline and contour of the whole program.
//
// Segment i joins point i and point i+1. A closed contour stores its first point again
// as its last. Methods that can wrap round take p_polyFerme (indices wrap from the end
// to the start) and p_sauteFin (the last point is that closing duplicate and is
// skipped). Every point-changing verb ends with the change hook invalider, which drops
// the cached barycentre. Index arguments outside the list raise EListError.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"

class t_polygone_2d;

// Up to two crossings of a polyline with a plane, with the start index of the segment
// that holds each; only the first `nombre` entries are meaningful.
struct t_res_idpoly3d {
  std::array<t_vect3, 2> point{};
  std::array<int32_t, 2> indice{-1, -1};
  int32_t nombre = 0;
  bool inter_Ok = false;  // two distinct crossings
  float position = 0;
};

// Whether index c lies outside the cyclic range from a to b: for a < b the range is
// a < c < b (ends excluded); for a ≥ b it wraps past the end, c ≥ a or c ≤ b (ends
// included).
bool IndiceHorsPlageCyclique(int32_t a, int32_t b, int32_t c);

class t_polygone_3d : public t_liste_vect3 {
public:
  t_vect3 f_Barycentre{};
  bool f_Barycentre_ok = false;

  // ---- Construction, copies, barycentres (ke_polygones_3d.cpp) ----

  t_polygone_3d() = default;
  // The points only; the barycentre is computed again when read.
  t_polygone_3d(const t_polygone_3d& p_source);
  t_polygone_3d(t_polygone_3d&&) = default;
  ~t_polygone_3d() override = default;
  static std::unique_ptr<t_polygone_3d> copie(const t_liste_vect3& p_source);

  void invalider() override;

  // Replaces the points by the 2D points with z = 0.
  void CopyFromPoly2D(const t_liste_vect2& p_poly2D);
  // Appends a copy of the first point; nothing below 2 points.
  void fermer();
  // True below 2 points.
  bool IsFerme(float p_seuil) const;

  // Area barycentre of the triangle fan from the first point, cached. A polygon
  // without area (fewer than 3 points, or flat) gives the mean of its points.
  t_vect3 GetBaryCentre();
  t_vect3 BaryCentre() { return GetBaryCentre(); }
  // Mean of the points; the origin when empty.
  t_vect3 GetBaryPoints() const;
  t_vect3 BaryPoints() const { return GetBaryPoints(); }
  // Mean of every point but the last (the closing duplicate); BaryPoints below 3 points.
  t_vect3 BaryPointsSaufDernier() const;
  // Barycentre of the polyline as a wire, segments weighted by their lengths.
  t_vect3 BaryCentrePolyOuvert() const;

  // ---- Navigation by index (ke_polygones_3d.cpp) ----

  int32_t IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  int32_t IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  // At most Count steps, and no further than an open end.
  int32_t IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  int32_t IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  t_vect3 PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  t_vect3 PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  // Moves pv_indice one step, always wrapping over every point, and returns the point.
  t_vect3 Point_suivant(int32_t& pv_indice) const;
  t_vect3 Point_precedent(int32_t& pv_indice) const;
  // Unsigned turn at the point, 0 straight on to π turning back. Without
  // p_sautePointsConfondus the neighbours are the adjacent points, always wrapping.
  float AngleAuPoint(int32_t p_indice, bool p_sautePointsConfondus, bool p_polyFerme) const;

  // ---- Lengths (ke_polygones_3d.cpp) ----

  float longueur_dev() const;
  // Segments p_id1 .. p_id2 − 1; 0 when p_id2 ≤ p_id1.
  float longueur_dev_entre(int32_t p_id1, int32_t p_id2) const;
  float longueur_corde() const;
  // Last point minus first; the origin below 2 points.
  t_vect3 vectCorde() const;

  // ---- Positions (ke_polygones_3d_positions.cpp) ----

  // The point whose projection on the first-to-last chord lies at p_pos (a fraction of
  // the chord with p_posRelative), extrapolated beyond the ends. A zero chord gives the
  // first point.
  t_vect3 PointaPos(float p_pos, bool p_posRelative) const;
  // The point at a developed distance from the first point, extrapolated along the end
  // segments unless the limits hold it to the ends; pv_idPtAv gets the segment.
  t_vect3 PointaDev(float p_distDev, int32_t& pv_idPtAv, bool p_limitMin, bool p_limitMax) const;
  t_vect3 PointaDev(float p_distDev, bool p_limitMin, bool p_limitMax) const;
  // The point at p_pourcent of p_longueurDevPoly; past the end the last point (index
  // Count − 1), or with p_prolongeFin the end extended along the last real segment.
  // Needs 2 points (EListError otherwise).
  t_vect3 PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& pv_indicePointAvt,
                    bool p_prolongeFin) const;
  t_vect3 PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const;
  // The point at developed distance p_pos from point p_indiceStart, on the part up to
  // p_indiceStop; held to that part unless p_peutDepasserLesLimites.
  t_vect3 TrouvePointAPos(float p_pos, int32_t p_indiceStart, int32_t p_indiceStop, int32_t& p_indiceAv,
                          bool p_peutDepasserLesLimites) const;
  // One step of a walk by increasing distances (p_incr +1 forwards, −1 backwards); the
  // walk keeps its state in p_indexOnPoly and p_currentDist between calls.
  t_vect3 calculerPointIntermediaireSurPoly(int32_t& p_indexOnPoly, int32_t p_incr, float p_distance,
                                            float& p_currentDist) const;
  // Developed position of a point near the polyline, measured from its nearest vertex;
  // 0 below 2 points.
  float Longueur_Dev_jusqua_Point(const t_vect3& p_Pt) const;
  // Developed length to the nearest segment plus the distance from its start; 0 without
  // a segment.
  float PositionLongueurDevPoint(const t_vect3& p_point) const;

  // ---- Nearest points and distances (ke_polygones_3d_positions.cpp) ----

  // Among the points strictly closer (squared) than p_distCarreMin, or than 1e20 when
  // it is not positive, the nearest; the first of equals; -1 when none.
  int32_t trouveIndicePointPlusProche(const t_vect3& p_point, float p_distCarreMin) const;
  // The farthest point, not coinciding with p_point; -1 when none.
  int32_t trouveIndicePointPlusLoin(const t_vect3& p_point) const;
  // The first index, walking round from p_indiceStart (forwards with p_sens), whose
  // point lies p_distMin or more from p_pointRef; -1 when the walk comes back.
  int32_t trouveIndicePtDistantPt(int32_t p_indiceStart, const t_vect3& p_pointRef, float p_distMin,
                                  bool p_sens) const;
  // The nearest segment and the distance to it; -1 and 1e10 without a segment.
  int32_t trouveIndiceDepSegmentPlusProche(const t_vect3& p_point, float& pv_distMin) const;
  // Distance (squared with p_retourneDistanceCarre) from p_Pt to the part p_deb ..
  // p_fin (p_fin < 0: the last point), with the nearest segment's start in pv_indice.
  float calculerDistanceMinPtPolyEtRetourneIndiceProche(const t_vect3& p_Pt, int32_t& pv_indice, int32_t p_deb,
                                                        int32_t p_fin, bool p_retourneDistanceCarre) const;
  float calculerDistanceMinPtPoly(const t_vect3& p_Pt, bool p_retourneDistanceCarre) const;
  // The smallest distance between the two polylines, with the nearest points and the
  // start indices of their segments on each side; 1e10 and -1 when nothing is found.
  float calculerDistanceMinPolyPoly(const t_polygone_3d& p_Poly, int32_t& pv_indiceDansPoly,
                                    int32_t& pv_indiceDansPolyParam, t_vect3& pv_PtProcheSurPoly,
                                    t_vect3& pv_PtProcheSurPolyParam) const;

  // ---- Plane crossings and cleaning (ke_polygones_3d_plans.cpp) ----

  // The crossings with the plane a·x + b·y + c·z + d = 0, at most p_maximum (1 or 2);
  // two crossings are ordered along p_axe.
  void IntersectionPlanEquation(const t_vect3& p_axe, t_res_idpoly3d& pv_res, float a, float b, float c,
                                float d, int32_t p_maximum) const;
  // Through p_P0 with normal p_normale; two crossings ordered along x.
  void IntersectionPlanPointNormale(const t_vect3& p_P0, const t_vect3& p_normale, t_res_idpoly3d& pv_res,
                                    int32_t p_maximum) const;
  // Through p_P0 spanned by p_U and p_V; two crossings ordered along p_U.
  void IntersectionPlanPointDeuxVecteurs(const t_vect3& p_P0, const t_vect3& p_U, const t_vect3& p_V,
                                         t_res_idpoly3d& pv_res, int32_t p_maximum) const;

  // Called with each index deleted, so that a caller deletes the entry at the same index
  // of a list it keeps in step with the points.
  using t_retraitAssocie = std::function<void(int32_t)>;
  // Removes points coinciding within eps_points: consecutive ones (the later of a pair,
  // the earlier when the later is the last point), or with p_consecutifs false every
  // later repeat of each point from index 1 on (so a closing duplicate stays).
  void retirer_doublons(bool p_consecutifs, const t_retraitAssocie& p_listeObjAssoc = {});
  // The same, erasing the entries at the deleted indices from p_listeObjAssoc (a list of
  // pointers loses the reference only); EListError when it is too short.
  template <class T>
  void retirer_doublons(bool p_consecutifs, std::vector<T>* p_listeObjAssoc) {
    if (!p_listeObjAssoc) return retirer_doublons(p_consecutifs);
    retirer_doublons(p_consecutifs, [p_listeObjAssoc](int32_t i) {
      if (i < 0 || size_t(i) >= p_listeObjAssoc->size()) throw EListError(ListIndexErrorText(i));
      p_listeObjAssoc->erase(p_listeObjAssoc->begin() + i);
    });
  }
  // Removes consecutive points closer than the square root of p_seuilCarre.
  void retirer_doublons_consecutifs_seuilCarre(float p_seuilCarre);
  // Removes the inner points where the polyline turns back to within p_angleRadMin of a
  // half turn, rechecking the point before after each removal.
  void retirer_pointes(float p_angleRadMin);

  // ---- Fragments, limits and moves (ke_polygones_3d_fragments.cpp) ----

  // The points from p_indiceDeb to p_indiceFin; when p_indiceFin < p_indiceDeb the
  // fragment runs through the closing point of a closed contour, which it skips.
  std::unique_ptr<t_polygone_3d> fragment3d(int32_t p_indiceDeb, int32_t p_indiceFin) const;
  // As fragment3d, with each end moved outwards to the nearest corner turning more than
  // p_seuilAngleRad (closed contour).
  std::unique_ptr<t_polygone_3d> fragmentAvecSeuilAngle(int32_t p_indiceDeb, int32_t p_indiceFin,
                                                        float p_seuilAngleRad) const;
  // fragment3d between the points nearest to p_Deb and p_Fin (closed contour).
  std::unique_ptr<t_polygone_3d> fragmentPoint(const t_vect3& p_Deb, const t_vect3& p_Fin) const;
  // Appends p_Deb, the vertices on the way round the closed contour from p_Deb to p_Fin
  // that avoids p_PtAEviter, then p_Fin.
  void FillPolyFragmentPoint(const t_vect3& p_Deb, const t_vect3& p_Fin, const t_vect3& p_PtAEviter,
                             t_liste_vect3& p_polyToFill) const;
  // The part between two fractions of p_LDevPoly; empty below 2 points.
  std::unique_ptr<t_polygone_3d> fragmentPourcentage(float p_pourcentDeb, float p_pourcentFin,
                                                     float p_LDevPoly) const;

  // Cuts the polyline at a developed length (0 or less keeps the first point only).
  void LimiterALongueurDev(float p_longueur);
  // Moves the chosen ends by p_distance along their end segments, or adds the moved
  // points with p_addExtremities; a negative distance goes inwards.
  void prolongerDe(float p_distance, bool p_start, bool p_end, bool p_addExtremities);
  // About the axis p_axe through the origin.
  void rotate(float p_angle, const t_vect3& p_axe);
  void translate(const t_vect3& p_vect);
  // Bounding box. With p_resetValues it starts from the first point (an empty polygon
  // gives (1e10, 1e10, 1e10)–(−1e10, −1e10, −1e10)); otherwise it extends the box given.
  void GetCadre(t_vect3& pv_min, t_vect3& pv_max, bool p_resetValues) const;
  // The points projected on the plane (p_P0, unit normal p_norm), as coordinates along
  // unit(p_u) and unit(p_norm × p_u).
  std::unique_ptr<t_polygone_2d> ProjetePoly_Ortho_Sur_Plan_Retourne2D(const t_vect3& p_P0, const t_vect3& p_norm,
                                                                     const t_vect3& p_u) const;

  // ---- Tangents, straightness, camber and corners (ke_polygones_3d_analyse.cpp) ----

  // Unnormalised: P[i+1] − P[i−1] inside, the first or the last segment at the ends.
  t_vect3 calculTangente(int32_t p_indice) const;
  // Unnormalised, between the nearest points on either side lying p_seuil or more from
  // the point (or the end on a side without one); (1, 0, 0) when no point lies that far.
  t_vect3 TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const;
  // Unit tangent between the nearest distinct neighbours: backward for p_modeCalcul −1,
  // forward for 1, otherwise their mean (the backward one where the polyline turns back).
  t_vect3 GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme, int32_t p_modeCalcul) const;
  // Every point within p_seuilRelatif times the line's length of the line through the
  // sharpest point and the point farthest from it. False below 2 points; true when every
  // point coincides.
  bool PointsAlignes(float p_seuilRelatif, bool p_polyFerme) const;
  // The interior point farthest from the first-to-last chord line; 0 when none.
  int32_t iPointCreuxMax() const;
  // The depth of the deepest point over the chord length, and the position of its foot
  // along the chord from the first point over the chord length. Both 0 below 3 points or
  // for a chord of zero length.
  void CalculerCamberDraft(float& pv_camber, float& pv_draft) const;
  // Corners where the polyline turns by more than p_seuilAngulaire; an open polyline
  // always reports its two ends, a closed contour skips its closing point, and a point on
  // top of the one before it is never a corner. Each output, when given, is emptied and
  // gets the points, indices and (unsigned) turns.
  void RechercherCoinsPoly(t_liste_vect3* p_coins, t_liste_indice* p_liste_indice_coins, float p_seuilAngulaire,
                           bool p_contourFerme, bool p_doublonsPossibles, t_liste_reels* p_liste_angles) const;

  // ---- Resampling and reduction (ke_polygones_3d_analyse_echantillonnage.cpp) ----

  // In place: p_nbSecs + 1 points evenly spaced along the developed length, the last
  // exactly the end point. Nothing below 2 points or for p_nbSecs below 1.
  void discretiserSansTenirCompteDesCoins(int32_t p_nbSecs);
  // In place: one point per value of p_repartition (fractions of the first-to-last
  // chord), placed where the polyline reaches that abscissa along the chord. Values are
  // held to [0, 1] unless p_ExtendOutOfCurve. A chord of zero length gives the first
  // point for each value.
  void ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve);
  // p_dest (emptied first) gets p_nbPts points evenly spaced along the developed length,
  // the last exactly this polygon's last point. Below 2 points it gets a copy; p_nbPts 1
  // gives the first point, less nothing.
  void ReEchantillonerSuivantLongueurDev(int32_t p_nbPts, t_polygone_3d& p_dest) const;
  // In place: at most the 20 most significant points (plus the closing point of a closed
  // contour); the ends of an open polyline and corners of about 30 degrees or more go
  // last. With p_increaseDefinitionWhereNeeded long segments are divided first. Nothing
  // below 4 points.
  void ReEchantilloner(bool p_increaseDefinitionWhereNeeded);
  // In place: DouglasPeuckerPoly3d.
  void OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance, float p_seuilAngle, bool p_keepCorners);

  // ---- Mean plane, mean normal and local frame (ke_polygones_3d_analyse_plans.cpp) ----

  // The barycentre of the points (without the closing point with p_polyFerme) and an
  // orthonormal frame whose normal follows the contour's turn about it. p_refU points to
  // the farthest point (p_modeCalculRefU other than 1) or runs between the two points
  // farthest apart, turned towards the axis p_refUDefautPourMode1 picks (0 +x, 1 +y,
  // 2 +z, 3 −x, 4 −y, 5 −z, other +x). Without a usable turn the normal is (0, 0, 1).
  void GetPlanMoyen(t_vect3& p_bary, t_vect3& p_refU, t_vect3& p_refV, t_vect3& p_refNorm, bool p_polyFerme,
                    int32_t p_modeCalculRefU, int32_t p_refUDefautPourMode1) const;
  // The mean unit normal of the triangles of a copy reduced to 20 points, on the side of
  // p_vectRefDir. p_NewMethod weighs the triangles by their areas and leaves out slivers
  // and the largest outliers. p_vectRefDir normalised when no triangle is usable.
  t_vect3 GetNormaleMoyenne(bool p_NewMethod, const t_vect3& p_vectRefDir) const;
  // A frame fitted to a contour of 5 points or more: one axis along its two points
  // farthest apart, the other across it, each turned towards the incoming p_refu or
  // p_refv (whichever axis lies nearer p_refu becomes u), and their cross product as
  // normal. Unchanged when the contour is too small or its cut fails.
  void FindRepereProjectionLocale(t_vect3& p_refu, t_vect3& p_refv, t_vect3& p_refNorm) const;

private:
  // Developed length from the first point to point p_indice.
  double longueurJusquAuPoint(int32_t p_indice) const;
  float segmentLength(int32_t i) const;
};
