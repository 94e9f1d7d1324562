#pragma once
// Cubic Bézier elements and the planar chains made of them: the outlines, cuttings and
// tracings of flat panels and the drawings imported from DXF.
//
// A chain of n elements runs from element 0's P0 to element n−1's P3; joint j
// (1 ≤ j < n) is where element j−1 ends and element j starts. Editors address the
// control points by integer point ids:
//   0 / 5   chain start (0 also drags the first handle)   3  first handle
//   1 / 8   chain end (1 also drags the last handle)      4  last handle
//   10·j    joint j, dragging both handles                10·j + 5  joint j alone
//   10·j+1  incoming handle, turning the outgoing one     10·j + 6  incoming handle alone
//   10·j+2  outgoing handle, turning the incoming one     10·j + 7  outgoing handle alone
// The end joint 10·n + r stands for the chain end (r = 0, 5), the last handle (1, 6)
// and the first handle (2, 7). Other ids read (0, 0) and their writes do nothing.
//
// The sampled polylines, the developed length and the area are cached; a reference
// returned by Polygone or Polygone_precis is valid until the next change.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"

class TStream;
class t_liste_vect2;

// Four (x, y) pairs.
using t_4_points = std::array<float, 8>;
using t_matrice_bezier = std::array<float, 8>;

inline constexpr int32_t kPrecisionElementBezier = 50;
// Designs sample an element in tens of intervals; a stream asking for more is damaged.
inline constexpr int32_t kPrecisionMaxElementBezier = 100000;

class t_element_bezier {
public:
  t_4_points f_P{};  // P0, P1, P2, P3
  // a, b, c, d of B(t) = ((a·t + b)·t + c)·t + d.
  t_matrice_bezier f_matrice_bezier{};
  bool f_element_calcule_ok = false;
  std::unique_ptr<t_polygone_2d> f_Polygone_precis;
  std::unique_ptr<t_polygone_2d> f_Polygone;
  bool f_Polygone_precis_ok = false;
  bool f_Polygone_ok = false;
  int32_t f_precision = kPrecisionElementBezier;  // sampling intervals
  bool f_segment = false;
  // Carried along with the ends; the geometry does not use them.
  float f_DensiteP0Av = 0;
  float f_DensiteP0Ap = 0;
  float f_DensiteP3Av = 0;
  float f_DensiteP3Ap = 0;

  t_element_bezier() = default;
  // Points, Segment, precision and densities; the caches start invalid.
  t_element_bezier(const t_element_bezier& p_source);
  t_element_bezier& operator=(const t_element_bezier&) = delete;
  static std::unique_ptr<t_element_bezier> copie(const t_element_bezier& p_source);
  void transferer(const t_element_bezier& p_source);

  t_vect2 get_point_controle(int32_t p_indice) const;
  // A straight element accepts only its ends (0 and 3) and puts both handles on their
  // midpoint; handle writes are ignored.
  void set_point_controle(int32_t p_indice, const t_vect2& p_position);
  t_vect2 point_controle(int32_t p_indice) const { return get_point_controle(p_indice); }

  int32_t precision() const { return f_precision; }
  void set_precision(int32_t p_valeur);
  bool Segment() const { return f_segment; }
  // Also straightens the handles to thirds when the flag is cleared.
  void SetSegment(bool p_valeur);

  float DensiteP0Av() const { return f_DensiteP0Av; }
  float DensiteP0Ap() const { return f_DensiteP0Ap; }
  float DensiteP3Av() const { return f_DensiteP3Av; }
  float DensiteP3Ap() const { return f_DensiteP3Ap; }
  void SetDensiteP0Av(float p_valeur) { f_DensiteP0Av = p_valeur; }
  void SetDensiteP0Ap(float p_valeur) { f_DensiteP0Ap = p_valeur; }
  void SetDensiteP3Av(float p_valeur) { f_DensiteP3Av = p_valeur; }
  void SetDensiteP3Ap(float p_valeur) { f_DensiteP3Ap = p_valeur; }

  // Handles at a third and two thirds of the chord.
  void redresse();
  // B(p_param); the parameter is not clamped.
  t_vect2 coordonnees(float p_param);
  // Runs the element backwards, densities included.
  void inverser();
  // P0 and P3 for a straight element, otherwise precision + 1 samples.
  t_polygone_2d& Polygone();
  // Always the precision + 1 samples.
  t_polygone_2d& Polygone_precis();
  // The parameter of the point of the element nearest to p_point, from its samples.
  float temps_correspondant_precis(const t_vect2& p_point);
  // A straight element whose ends are nearer than √p_seuilCarre.
  bool IsPoint(float p_seuilCarre) const;

  // Every real as a 10-byte real; the stamp and the real type are not used.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  void invalider();

  // ---- Fit to a polyline (rw_bezier_ajustement.cpp) ----

  // Least-squares cubic from p_poly's first to its last point, with the parameters
  // reshaped by a series of powers and refined by Newton steps; the best power gets a
  // final run of p_nbSubLoop iterations, where the horizontal end tangents are imposed.
  // p_nbLoopPower below 2 makes that final run alone, at power 1. An empty polyline
  // leaves the element unchanged; one of zero length takes evenly spread parameters.
  void FitPolyMethod3(const t_polygone_2d& p_poly, int32_t p_nbLoopPower, int32_t p_nbSubLoop,
                      bool p_simplifyPolyBefore, bool p_constrainFirstTangentHoriz,
                      bool p_constrainLastTangentHoriz);

private:
  t_vect2 P(int32_t i) const { return {f_P[size_t(2 * i)], f_P[size_t(2 * i + 1)]}; }
  void setP(int32_t i, const t_vect2& p) {
    f_P[size_t(2 * i)] = p[0];
    f_P[size_t(2 * i + 1)] = p[1];
  }
  void calculer_matrice();
  std::unique_ptr<t_polygone_2d> echantillons();
};

// Bytes of one element in a stream.
inline constexpr int64_t kTailleElementBezierStream = 8 * 10 + 4 + 1 + 4 * 10;

class t_bezier : public t_ownedList<t_element_bezier> {
public:
  // The point ids selected in an editor.
  std::unique_ptr<t_liste_indice> f_ind_pt_select;
  std::unique_ptr<t_polygone_2d> f_polygone_precis;
  std::unique_ptr<t_polygone_2d> f_Polygone;
  bool f_polygone_precis_ok = false;
  bool f_Polygone_ok = false;
  // Stored and streamed only: the elements' own precisions drive the sampling.
  int32_t f_precision = 0;
  float f_Ldev = 0;
  bool f_Ldev_ok = false;
  float f_surface = 0;
  bool f_surface_ok = false;
  bool f_ferme = false;
  std::string f_BezierLayerIdent;
  float f_width = 0;
  t_coulRGB f_couleur{100, 100, 100};
  bool f_updateTangents = true;

  t_bezier();
  t_bezier(const t_bezier&) = delete;
  t_bezier& operator=(const t_bezier&) = delete;
  ~t_bezier();
  static std::unique_ptr<t_bezier> copie(const t_bezier& p_source, bool p_copieSelection);
  // Unless p_transfertOnlyProperties, the elements become copies of the source's
  // (existing element objects are reused). Then ferme, the layer, the width, the colour
  // and, with p_copieSelection, the selection. Not the precision nor f_updateTangents.
  void transferer(const t_bezier& p_source, bool p_transfertOnlyProperties, bool p_copieSelection);

  // ---- Elements (rw_bezier_chaine.cpp) ----

  // nullptr at or beyond the end of an empty chain; otherwise EListError out of range.
  t_element_bezier* get_element(int32_t p_indice) const;
  t_element_bezier* element(int32_t p_indice) const { return get_element(p_indice); }
  // Beyond the end appends; otherwise replaces and hands the replaced element back.
  [[nodiscard]] std::unique_ptr<t_element_bezier> set_element(int32_t i, std::unique_ptr<t_element_bezier> p_element);
  // Puts the element on the neighbouring joint (the previous last element's end when
  // appended at a positive index, the following element's start otherwise), then
  // straightens it, so it starts degenerate on that joint.
  void insere(int32_t p_indice, std::unique_ptr<t_element_bezier> p_element);
  void insere_au_debut(std::unique_ptr<t_element_bezier> p_element);
  void ajoute(std::unique_ptr<t_element_bezier> p_element);

  // ---- Point ids (rw_bezier_ids.cpp) ----

  // An empty chain reads ids 0, 1, 3, 4, 5 and 8 as (0, 0); other ids need an element.
  t_vect2 get_point_controle(int32_t p_indice) const;
  // Ranks 0, 1, 2, 5, 6, 7 of a joint beyond the end joint raise EListError.
  void set_point_controle(int32_t p_indice, const t_vect2& p_position);
  t_vect2 point_controle(int32_t p_indice) const { return get_point_controle(p_indice); }
  // The joint number and the rank (0 joint, 1 incoming, 2 outgoing) of an id.
  void GetIndicePole(int32_t p_idPtControle, int32_t& pv_np, int32_t& pv_ni) const;
  // Whether going from the first id through the middle one to the last follows the chain.
  bool GetSens(int32_t p_idPt1, int32_t p_idPtMid, int32_t p_idPt2) const;
  // The joint id 10·k nearest to p_point, the chain end excluded; 0 when empty.
  int32_t indicePointLePlusProche(const t_vect2& p_point) const;
  int32_t IndicePtPrecedent(int32_t p_indice, bool p_bezierFerme) const;
  int32_t IndicePtSuivant(int32_t p_indice, bool p_bezierFerme) const;
  t_liste_indice& ind_pt_select() { return *f_ind_pt_select; }
  void vider_pt_select();

  // ---- Cached values and evaluation (rw_bezier_chaine.cpp) ----

  void invalider_courbe();
  t_polygone_2d& Polygone();
  t_polygone_2d& Polygone_precis();
  float Ldev();
  // Area enclosed when the chain ends on its start (no closing term).
  float surface();
  // Mean of the points of Polygone but the last; (0, 0) below two points.
  t_vect2 centre();
  bool ferme() const { return f_ferme; }
  void SetFerme(bool p_valeur) { f_ferme = p_valeur; }
  float Width() const { return f_width; }
  void SetWidth(float p_valeur) { f_width = p_valeur; }
  t_coulRGB Couleur() const { return f_couleur; }
  void SetCouleur(const t_coulRGB& p_valeur) { f_couleur = p_valeur; }
  const std::string& BezierLayerIdent() const { return f_BezierLayerIdent; }
  void SetBezierLayerIdent(const std::string& p_valeur) { f_BezierLayerIdent = p_valeur; }

  // Every element takes an equal share 1/n of the chain parameter. EListError when empty.
  t_vect2 coordonnees(float p_param);
  // The chain parameter of the nearest of 25001 samples; the smaller one on ties.
  float temps_correspondant(const t_vect2& p_point);
  // The element and its local parameter; p = 1 gives the last element at 0.999.
  int32_t IndiceEtTempsElementCorrespondant(float p_param, float& p_tcorresp) const;
  // Splits by de Casteljau at the chain parameter; returns the new joint's id.
  int32_t diviser(float p_param);
  // Id 0 or 1 drops the first or last element; a joint id (rank 0 or 5) merges the two
  // elements round it. Nothing below two elements.
  void supprimer_point(int32_t p_indice);
  // Depth at a relative chord position over the chord length, positive on the left.
  float Creux_at(float p_t);

  // ---- Transforms (rw_bezier_operations.cpp) ----

  // Moves by (−X, −Y).
  void Translation(float X, float Y);
  void Pivote(float p_Angle);
  void SymetrieAxeX(float p_y);
  void SymetrieAxeY(float p_x);
  // 'X' scales x, any other character y; Width is scaled too.
  void ChangeEchelle(char p_Axe, float p_Coeff);
  void ChangeEchelleXY(float p_Coeff);
  // Turns about p1 so that p1→p2 points along +x.
  void RotationHoriz(const t_vect2& p1, const t_vect2& p2);
  // Turns about p1 by the angle from p1→p2 to p1→p3.
  void Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3);

  // ---- Building and joining (rw_bezier_operations.cpp) ----

  // Copies of p_bezier's elements in front, in their order or reversed.
  void InsereBezierAuDebut(const t_bezier& p_bezier, bool p_SensInverse);
  void AjouteBezier(const t_bezier& p_bezier, bool p_SensInverse);
  // Adds a straight element back to the start when the end is farther than 1e-9.
  void fermer();
  // The end lies on the start within 1/1000 of the frame.
  bool isFerme();
  // Appends the n + 1 joints.
  void FillPolyWithControlPoints(t_liste_vect2& p_polyDest) const;
  // One straight element per consecutive pair of points.
  void initialise_from_poly(const t_liste_vect2& p_source);
  // Removes the straight elements shorter than Ldev / 100000.
  void SupprimerDoublons();
  // Moves the first element to the end p_idElem times (for closed chains).
  void StartBezierWithElem(int32_t p_idElem);

  // ---- Stream (rw_bezier_stream.cpp) ----

  // The stamp's 9 bytes first; every real as a 10-byte real whatever p_reelType.
  // A layer name longer than 255 characters raises EShortStringConvertError.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // The chain changes only once the whole record has been read.
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

private:
  t_element_bezier& elem(int32_t i) const { return *get(i); }
};

// Bytes of a chain with no element and no selection.
inline constexpr int64_t kTailleMinBezierStream = 9 + 4 + 4 + 1 + 256 + 10 + 3 + 1 + 4;
