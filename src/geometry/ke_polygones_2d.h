#pragma once
// The 2D polyline and outline of the whole program, and its bounding frame.
//
// A closed outline is stored with its first point repeated as its last. Methods that
// can wrap round take p_polyFerme (indices wrap from the end to the start) and
// p_sauteFin (the last point is that closing duplicate and is skipped when wrapping).
// The non-coincident neighbours of a point are the nearest points, walking away from
// it, at a squared distance of at least 1e-12.
//
// Cached values (area, integral, centroids, interior centre, frame, cumulative lengths)
// are dropped by invalider, which every point-changing verb of the base list calls;
// the base list's sorts and viderSansDetruire do not, so values read before them stay.
// Index arguments outside the list raise EListError.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"

class TStream;
struct t_RectReel;

// Bounding frame of a polygon or of a polygon list.
struct t_cadre {
  float minX = 0;
  float minY = 0;
  float MaxX = 0;
  float MaxY = 0;
  float hauteur = 0;  // MaxY − minY
  float largeur = 0;  // MaxX − minX
};

// Grows pv_cadre to hold p_cadre as well.
void UnionCadres(t_cadre& pv_cadre, const t_cadre& p_cadre);
float DiagonaleCadre(const t_cadre& p_cadre);

class t_polygone_2d : public t_liste_vect2 {
public:
  t_vect2 f_Barycentre{};
  bool f_Barycentre_ok = false;
  t_vect2 f_BaryIntegrale{};
  bool f_BaryIntegrale_ok = false;
  float f_surface = 0;
  bool f_surface_ok = false;
  float f_integrale = 0;
  bool f_integrale_ok = false;
  t_vect2 f_centreInterieur{};
  bool f_centreInterieur_ok = false;
  t_cadre f_cadre{};
  bool f_cadre_ok = false;
  // A free sort key of the callers; copied and streamed, never touched by the geometry.
  float f_critereTri = 0;
  // Developed length at each point, from 0; only between CalculerLongueursDevAuxPoints
  // and the next change of the points.
  std::unique_ptr<t_liste_reels> f_longueursDevAuxPoints;

  // ---- Construction, copy, persistence (ke_polygones_2d.cpp) ----

  t_polygone_2d() = default;
  // The closed rectangle TopLeft, TopRight, BottomRight, BottomLeft, TopLeft.
  explicit t_polygone_2d(const t_RectReel& p_rect);
  // The points, f_critereTri and the cumulative lengths; the other caches start invalid.
  t_polygone_2d(const t_polygone_2d& p_source);
  t_polygone_2d(t_polygone_2d&&) = default;
  ~t_polygone_2d() override = default;
  static std::unique_ptr<t_polygone_2d> Copie(const t_polygone_2d& p_source);

  void invalider() override;
  void vider() override;
  // From another polygon the cached values come along with their flags.
  void transfererFrom(const t_liste_vect2& p_source) override;
  // Replaces the points by the (x, y) of the 3D points (ke_polygones_3d.cpp).
  void CopyFromPoly3D(const t_liste_vect3& p_poly3D);

  // Int32 count, then x and y of each point and f_critereTri, all as 10-byte reals
  // whatever the stream's width; p_version is not used. The reader replaces the points.
  void Lire_Stream_Extended(TStream& p_stream, const t_chaine8& p_version);
  void Ecrire_sur_stream_Extended(TStream& p_stream, const t_chaine8& p_version) const;

  float CritereTri() const { return f_critereTri; }
  void SetCritereTri(float p_valeur) { f_critereTri = p_valeur; }

  // ---- Cached and whole-polygon values (ke_polygones_2d.cpp) ----

  // |Σ x_i·y_(i+1) − x_(i+1)·y_i| / 2 with no closing term: a closed outline must
  // repeat its first point.
  float GetSurface();
  float surface() { return GetSurface(); }
  // The area between the polyline and the x axis.
  float GetIntegrale();
  float integrale() { return GetIntegrale(); }
  // Area centroid (no closing term); 2 points give their midpoint, 1 that point,
  // none (0, 0), and a zero area the first point.
  t_vect2 GetBaryCentre();
  t_vect2 BaryCentre() { return GetBaryCentre(); }
  // Centroid of the region between the polyline and the x axis.
  t_vect2 GetBaryIntegrale();
  t_vect2 BaryIntegrale() { return GetBaryIntegrale(); }
  // Mean of the points, not cached; (0, 0) when empty.
  t_vect2 GetBaryPoints() const;
  t_vect2 BaryPoints() const { return GetBaryPoints(); }
  // A point inside the outline (ke_polygones_2d_requetes.cpp).
  t_vect2 GetCentreInterieur();
  t_vect2 CentreInterieur() { return GetCentreInterieur(); }
  // Recomputed when asked or invalid; all 0 when empty.
  t_cadre Cadre(bool p_recalc);

  // ---- Closing, duplicates, transforms (ke_polygones_2d.cpp) ----

  // Nothing below 2 points. With p_seuil > 0 and the last point strictly closer than
  // it to the first, the last point moves onto the first; otherwise the first point is
  // appended, even to an outline already closed.
  void fermer(float p_seuilDeplacementDernierPt);
  bool IsFerme(float p_seuil) const;
  // Restarts a closed outline at p_indice and closes it again.
  void StartPolyFermeAtIndice(int32_t p_indice);
  // Removes every later point equal to an earlier one within p_seuil; the last point
  // is never compared, so a closing duplicate survives.
  void retirer_doublons(float p_seuil);
  // Removes point 1 when equal to point 0, then point Count−2 when equal to the last,
  // each only while more than 2 points remain.
  void retirer_doublons_aux_extremites(float p_seuil);
  // Removes one of each pair of equal consecutive points: at a corner (p_gardeCoin) the
  // one turning less, at the end the one before it when p_conserveExtremiteEnPriorite,
  // otherwise the second of the pair.
  void retirer_doublons_consecutif(float p_seuil, bool p_gardeCoin, bool p_conserveExtremiteEnPriorite);

  void TranslaterDe(const t_vect2& p_vect);
  // Turns every point about A by the signed angle from B − A to C − A.
  void Rotation3pts(const t_vect2& A, const t_vect2& B, const t_vect2& C);
  // N points of the origin-centred ellipse of semi-axes a (x) and b (y), the first
  // repeated as the last.
  void RemplirEllipse(int32_t N, float a, float b);

  // ---- Navigation by index (ke_polygones_2d_navigation.cpp) ----

  int32_t IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  int32_t IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  // At most Count steps, and no further than an open end.
  int32_t IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  int32_t IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  t_vect2 PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  t_vect2 PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
  // |p_Incr| steps forward (positive) or back, always wrapping.
  int32_t IndiceDistantIncr(int32_t p_id, int32_t p_Incr, bool p_sauteFin) const;
  // Moves pv_indice one step, wrapping, and returns the point there.
  t_vect2 Point_suivant(int32_t& pv_indice, bool p_sauteFin) const;
  t_vect2 Point_precedent(int32_t& pv_indice, bool p_sauteFin) const;
  // Points strictly between p_ind1 and p_ind2 going forward.
  int32_t NbPointsEntreIndices(int32_t p_ind1, int32_t p_ind2, bool p_compteDernierPoint) const;
  // p_indice on the cyclic run from p_i1 to p_i2, bounds included, forward or backward.
  bool IsEntreIndice(int32_t p_indice, int32_t p_i1, int32_t p_i2, bool p_sensParcours) const;
  // Whether going from p_indDeb through p_indMid to p_indFin runs with increasing indices.
  bool SensParcoursIsIndicesCroissant(int32_t p_indDeb, int32_t p_indMid, int32_t p_indFin) const;
  // Whether the forward way round a closed outline is the shorter in developed length.
  bool SensParcoursPlusCourtIsIndicesCroissant(int32_t p_i1, int32_t p_i2) const;
  // A new polygon of the points from p_indiceDeb to p_indiceFin inclusive.
  std::unique_ptr<t_polygone_2d> fragment(int32_t p_indiceDeb, int32_t p_indiceFin, bool p_sauteFin,
                                          bool p_sensCroissant) const;

  // ---- Points, lengths and positions (ke_polygones_2d_navigation.cpp) ----

  // Last point minus first; (1, 0) below 2 points.
  t_vect2 VectCorde() const;
  t_vect2 VectCordeNorme() const;
  float longueur_corde() const;
  float longueur_dev() const;
  // Walking forward with wrap from p_idStart to p_idEnd.
  float longueur_dev_entre(int32_t p_idStart, int32_t p_idEnd) const;
  void CalculerLongueursDevAuxPoints();
  // The point at a position along the first-to-last chord (relative to the chord
  // length with p_posRelative), extrapolated beyond the ends.
  t_vect2 PointaPos(float p_pos, bool p_posRelative) const;
  // The point at p_pourcent of the developed length p_longueurDevPoly; past the end the
  // last point, or with p_prolongeFin the last point moved along the last segment.
  // Needs 2 points.
  t_vect2 PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& p_indicePointAvt,
                    bool p_prolongeFin) const;
  t_vect2 PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const;
  // The point at a developed distance from the start; past the end the last point.
  // Needs 2 points.
  t_vect2 PointaAbs(float p_pos, int32_t& p_indicePointAvt) const;
  // Developed length to the start of the nearest segment plus the distance from it.
  float PositionLongueurDevPoint(const t_vect2& p_point) const;
  // -1 when nothing qualifies; the first of equals.
  int32_t trouveIndicePointPlusProche(const t_vect2& p_point) const;
  int32_t trouveIndicePointPlusLoin(const t_vect2& p_point) const;
  int32_t trouveIndicePointPlusAGauche() const;
  // The first index after (p_sens) or before p_indiceStart, wrapping, whose point lies
  // p_distMin or more from p_pointRef; p_indiceStart itself is tested last.
  int32_t trouveIndicePtDistantPt(int32_t p_indiceStart, const t_vect2& p_pointRef, float p_distMin,
                                  bool p_sens) const;
  // Signed turn at the point between its non-coincident neighbours; 0 on a straight run.
  float AngleAuPoint(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const;

  // ---- Inside and side tests (ke_polygones_2d_requetes.cpp) ----

  // Crossing parity against the outline closed from the last point to the first; a
  // point on a right or upper edge is inside, on a left or lower edge outside.
  bool est_interieur(const t_vect2& p_M) const;
  // Any of the eight neighbours of p_M at p_eps is inside (p_M itself is not tested).
  bool est_interieur_eps(const t_vect2& p_M, float p_eps) const;
  // Every point of p_poly is inside; true for an empty p_poly.
  bool poly_est_interieur(const t_liste_vect2& p_poly) const;
  // Right of (or on) the segment at the nearest point; true below 2 points.
  bool est_a_droite(const t_vect2& p_M) const;
  // Right of an open polyline, the segment chosen by projection; true below 2 points.
  bool est_a_droite_par_projection(const t_vect2& p_M) const;
  bool PointIsOnPolygone(const t_vect2& p_point, float p_seuil, int32_t& p_idSeg) const;
  bool PointIsOnPolygone(const t_vect2& p_point, float p_seuil) const;
  // A point of this polygon inside p_poly, or crossing segments. A p_poly wholly inside
  // this one without crossing does not count.
  bool ChevaucheOuCoupe(t_polygone_2d& p_poly);

  // ---- Segments, distances and circle (ke_polygones_2d_requetes.cpp) ----

  // Start index of the nearest segment (the first of equals) and the distance to it;
  // -1 and 1e10 without a segment.
  int32_t trouveIndiceDepSegmentPlusProche(const t_vect2& p_point, float& pv_distMin) const;
  int32_t trouveIndiceDepSegmentPlusProche(const t_vect2& p_point) const;
  float distanceSegmentLePlusProche(const t_vect2& p_point) const;
  // The first of equal longest segments; -1 below 2 points.
  int32_t trouveIndiceDepSegmentPlusLong() const;
  // Length of the longest segment; 0 below 2 points.
  float DistPointsMax() const;
  float longueurMinSegmentsAdjacentsNonNuls(int32_t p_indicePoint) const;
  // The first crossing with the circle, walking from the start.
  bool IntersectionCercle(const t_vect2& p_centre, t_vect2& p_point, float p_rayon) const;
  // Distance between two far-apart points; 0 below 2 points.
  float LongueurDiagonaleApprox();
  // Length of the widest span and the width across it; both 0 below 2 points.
  void GetDimensionsMax(float& pv_dim1, float& pv_dim2) const;

  // ---- Orientation and depth (ke_polygones_2d_requetes.cpp) ----

  // A closed outline runs counterclockwise; true below 3 points.
  bool SensRotationIsTrigo() const;
  float GetAngleRotationTotal(const t_vect2& p_centre) const;
  // Signed distance from the chord at a relative chord position, positive on the left
  // of the chord walked from the first point; 0 below 2 points.
  float Creux_a(float p_posRelative) const;
  // Height of the lowest crossing of the vertical at a relative x position.
  float Creux_a_vs_AxeX(float p_posRelative) const;
  // Interior point farthest from the chord line; 0 when none.
  int32_t iPointCreuxMax() const;

  // ---- Tangents, perpendiculars and directions (ke_polygones_2d_directions.cpp) ----

  t_vect2 GetTangenteAp(int32_t p_idPoint) const;
  // Pointing into the polyline from its start or end; (0, 0) below 2 points.
  t_vect2 GetTangenteExtremite(bool p_debut) const;
  t_vect2 GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const;
  // From the point p_seuil back to the point p_seuil ahead; (1, 0) when both are the
  // point itself.
  t_vect2 TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const;
  // (0, 0) below 2 points.
  t_vect2 GetPerpLocale(int32_t p_idPoint, bool p_polyFerme, bool p_CalcPerpUsingAftPt) const;
  t_vect2 GetPerpLocalePolyFerme(int32_t p_idPoint, bool p_perpAv) const;
  // Unit bisector on the right-hand side of the incoming direction.
  t_vect2 GetVecteurBissectricePolyOuvert(int32_t p_idPoint) const;
  // Unit end tangents, each turned halfway from the end chord toward the tangent of the
  // circle through the three end points.
  void CalculateExtremityTangentsWithCurvatureContinuity(t_vect2& pv_TgteStart, t_vect2& pv_TgteEnd) const;
  // Unit mean direction of the points seen from p_PtRef.
  t_vect2 DirectionPrincipale(const t_vect2& p_PtRef) const;

private:
  // Developed length from the start to point p_indice.
  float longueurDevAuPoint(int32_t p_indice) const;
};
