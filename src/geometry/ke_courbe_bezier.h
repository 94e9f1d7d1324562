#pragma once
// The Bézier kind of curve: a chain of cubic Bézier segments through poles, each pole a
// knot with an incoming and an outgoing tangent handle. Pole coordinates are
// dimensionless in the frame of the curve: x along the chord (0 at Point1, 1 at
// Point2), y in units of vectdir. The first knot stays at (0, 0) and the last at
// (1, 0); moving an end knot in the plane moves Point1 or Point2 instead.
//
// Control ids: 0 start, 1 active point, 2 end, 3 the start handle (outgoing handle of
// pole 0), 4 the end handle (incoming handle of the last pole), and for pole k
// 10·k + r: r = 0 knot, 1 incoming handle, 2 outgoing handle (each moved with what
// depends on it), 5, 6, 7 the same nodes moved alone, 8, 9 the incoming and outgoing
// handles moved with the opposite handle keeping its length (write only, in the plane).

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/list_base.h"
#include "geometry/ke_courbe.h"

// Four rows of (x, y): the cubic, quadratic, linear and constant terms of a segment.
using t_mat42 = std::array<t_vect2, 4>;

// Node 0 the incoming handle, node 1 the knot, node 2 the outgoing handle.
struct t_pole {
  std::array<t_vect2, 3> P{};
};
using ptr_pole = t_pole*;

// One cubic segment: x(u) = ((MP[0].x·u + MP[1].x)·u + MP[2].x)·u + MP[3].x, y alike,
// for u in [0, 1]. MP_calcule: the coefficients are up to date.
struct t_Element {
  t_mat42 MP{};
  bool MP_calcule = false;
};
using P_Element = t_Element*;

// An owning list of records, with the verbs the curve uses on its poles and segments.
template <typename T>
class t_listeEnregistrements : public t_ownedList<T> {
public:
  T* get(int32_t p_indice) const { return t_ownedList<T>::get(p_indice); }
  T* operator[](int32_t p_indice) const { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<T> p_item) { return t_ownedList<T>::add(std::move(p_item)); }
  // Before p_indice, for p_indice from 0 to the count.
  T* inserer(int32_t p_indice, std::unique_ptr<T> p_item) {
    if (p_indice < 0 || p_indice > this->Count()) throw EListError(ListIndexErrorText(p_indice));
    T* p = p_item.get();
    this->f_items.insert(this->f_items.begin() + p_indice, std::move(p_item));
    return p;
  }
  void supprimer(int32_t p_indice) { t_ownedList<T>::remove(p_indice); }
  // Frees the entries, last first.
  void vider() { t_ownedList<T>::clear(); }
};
using t_listePoles = t_listeEnregistrements<t_pole>;
using t_listeElements = t_listeEnregistrements<t_Element>;

// A kind whose shape is a list of poles (the Bézier curve and the polar spline): the
// poles, their global ids by the pole rule, the kind's option and the stretch.
class t_courbe_a_poles : public t_courbe_ids {
public:
  // n poles (n >= 2), from Point1 to Point2.
  t_listePoles f_listepoles;
  uint8_t f_optionCourbe = 0;

  t_courbe_a_poles(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir, int32_t p_idActif);

  t_pole get_le_pole(int32_t p_indice) const { return *f_listepoles.get(p_indice); }
  t_pole Le_Pole(int32_t p_indice) const { return get_le_pole(p_indice); }
  t_listePoles& ListePoles() { return f_listepoles; }
  const t_listePoles& ListePoles() const { return f_listepoles; }

  // The poles.
  int32_t GetNbPointsControle() const override;
  uint8_t GetoptionCourbe() const override;
  void SetoptionCourbe(uint8_t p_valeur) override;
  // Depths keep their absolute size; a new chord against the old one is taken the
  // other way round.
  void etirer(const t_vect3& p_point1, const t_vect3& p_point2) override;

protected:
  // The active point at the chord position of (p_x, p_y)'s foot on the chord; a chord
  // without length gives no position.
  void PlacerPointActif(float p_x, float p_y);
  int32_t NbPoles() const { return f_listepoles.Count(); }
  t_vect2& Noeud(int32_t k, int32_t nd) { return f_listepoles.get(k)->P[size_t(nd)]; }
  t_vect2 Noeud(int32_t k, int32_t nd) const { return f_listepoles.get(k)->P[size_t(nd)]; }
};

// optionCourbe 1: every segment is evaluated as the straight line between its knots.
class t_courbe_bezier : public t_courbe_a_poles {
public:
  // n - 1 segments; segment i joins pole i to pole i + 1. Not the curve list t_ListeCourbes.
  t_listeElements f_ListeCourbes;
  bool f_IsPolyLine = false;

  static constexpr int32_t kIdPointActif = 1;
  static constexpr int32_t kIdTangenteDebut = 3;
  static constexpr int32_t kIdTangenteFin = 4;
  // The name the handle lines are drawn under.
  static constexpr int32_t kNomLignesTangentes = 9;
  // The notice given once per curve when a segment's coefficients are not numbers.
  static constexpr const char* kMessageErreur = "Bezier curve error";

  // The straight chord: pole 0 (0, 0), (0, 0), (0.3, 0) and pole 1 (0.7, 0), (1, 0),
  // (1, 0), one segment.
  t_courbe_bezier(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
  // The curve of the record at the stream's position between the owner's ends, vectdir
  // rebuilt from them. EReadError for a record cut short or a pole count that is
  // negative or larger than the stream holds; a count below 2 still reads two poles.
  static std::unique_ptr<t_courbe_bezier> loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                             const t_vect3& p_p2, const t_chaine8& p_version,
                                                             t_ReelTypeEnum p_reelType);

  // ---- Properties
  t_listeElements& ListeCourbes() { return f_ListeCourbes; }
  const t_listeElements& ListeCourbes() const { return f_ListeCourbes; }

  // ---- Poles and segments (ke_courbe_bezier.cpp)
  // Rebuilds the poles as the polyline through p_poly's points in the frame of its own
  // chord (first to last point), whatever the mode.
  void InitFromPolyAdim(const t_polygone_2d& p_poly);
  // Appends a pole of arbitrary values (its caller overwrites them).
  ptr_pole Creer_pole();
  // A pole with its three nodes at (0, 0), inserted before p_rang; segments untouched.
  ptr_pole Insert_pole(int32_t p_rang);
  // A segment not computed, inserted before p_rang.
  P_Element Insert_courbe(int32_t p_rang);
  // Removes pole p_indice and segment p_indice.
  void Supprimer_pole(int32_t p_indice);
  // Removes every pole and segment; the curve has no shape until remplir.
  void vider();
  // Appends copies of p_courbe's poles and segments and takes its CourbeParametree.
  void remplir(const t_courbe_bezier& p_courbe);
  bool TestValiditePoles() const { return true; }
  // Polyline mode: the handles beside pole k placed a quarter along their segments.
  void PlacerTangentesPolyligne(int32_t k);

  // ---- Moves of node p_ind_Nd (0 incoming handle, 1 knot, 2 outgoing handle) of pole
  // p_ind_Pole (ke_courbe_bezier_deplacements.cpp). Indep moves the node alone; Dep also
  // moves what depends on it: the handles with the knot, the opposite handle with a
  // handle, keeping the angle between them.
  void Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
  void Depl_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy);
  // With p_keepRatioTgtes the opposite handle's length scales with the moved one's.
  void Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y, bool p_keepRatioTgtes);
  void Depl_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy, bool p_keepRatioTgtes);
  void Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
  void Depl_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy);
  void Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
  // The opposite handle turns with the moved one and stretches in proportion.
  void Depl_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy);

  // ---- Segment evaluation (ke_courbe_bezier.cpp)
  // Fills MP of segment p_i from its four control points; a coefficient that is not a
  // number gives the error notice (once until the next invalidation).
  void CalculerSegment(int32_t p_i);
  // The segment of parameter p_t and the parameter within it. A parameter no knot
  // interval holds (knots stored off 0 and 1) gives the nearer end segment.
  void TrouverSegment(float p_t, int32_t& pv_segment, float& pv_local);
  // The depth at chord position p_x, searched in segment p_i.
  float CreuxSegment(int32_t p_i, float p_x);
  // (x(u), y(u)) of segment p_i, u snapped to the ends near them.
  t_vect2 PointSegment(int32_t p_i, float p_u);
  // B0, B1, B2, B3 of segment p_i as stored.
  std::array<t_vect2, 4> PointsControleSegment(int32_t p_i) const;

  // ---- Slots
  void copie(const t_courbe& p_source) override;
  void set_point_controle(int32_t p_indice, const t_vect2& p_position) override;
  void get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) override;
  void set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) override;
  t_vect2 get_point_controle_adim(int32_t p_indice) override;
  bool GetIsPolyline() const override;
  void SetIsPolyline(bool p_valeur) override;
  // n as a 4-byte integer, then the six values of each pole as singles; no flags.
  void ecrire_sur_disque(TStream& p_fichier) const override;
  // n, six reals per pole, then IsPolyline after "14042003", CourbeParametree after
  // "02092009" and optionCourbe after "12012016".
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const override;
  std::unique_ptr<t_courbe> get_copy() const override;
  float Creux_a(float t) override;
  // Removes the interior pole k for p_indice = 10·k.
  bool suppression_point(int32_t p_indice) override;
  // Splits the segment at chord position p_Temps without changing the shape (unless
  // the segments are straightened); returns the curve id of the new knot.
  int32_t diviser(float p_Temps) override;
  // The ends swap and vectdir follows the new chord; the shape in the plane stays.
  void inverser() override;
  void InsererPoint(const t_vect2& p_point, int32_t p_indice) override;
  void invalider_courbe() override;
  t_vect3 Point_a(float t) override;
  void glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin, t_dessin p_dessin,
                                int32_t p_pt_select) override;
  void glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select) override;
  void recopierValeurs(const t_courbe& p_courbe) override;
  void SymAxis() override;
  void SymPerpAxis() override;
  void SetSymmetrical() override;
  bool IsIdPointControleValide(int32_t p_idPoint) const override;
  // The pole rule in polyline mode; otherwise the knots and their handles.
  void ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                    bool p_forDeplIndep) override;
  void ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe, int32_t& p_idPtGlobal) override;
  void FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                      t_liste_indice& p_listeIdGlobal) override;
  // Polyline mode: n (the knots); otherwise 3·n − 2 (knots and the handles that shape).
  int32_t GetNbPtsControlGlobal() const override;
  void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) override;

private:
  // The error notice was given since the last change of the nodes.
  bool f_erreurSignalee = false;

  // Position of a node in the plane.
  t_vect2 NoeudPlan(int32_t k, int32_t nd) const;
  // The segments on both sides of pole k are to be recomputed.
  void MarquerSegments(int32_t k);
  // A dependent move of the knot itself carries its two handles along, each by p_deplacer
  // (the move in the plane or the dimensionless one); false for a handle.
  bool DeplacerPoleEntier(int32_t k, int32_t p_ind_Nd, float p_vx, float p_vy,
                          void (t_courbe_bezier::*p_deplacer)(int32_t, int32_t, float, float));
  // After a change of the nodes: the sampled polylines go and the notice re-arms.
  void NoeudsModifies();
  // Ensures the coefficients of segment p_i.
  const t_mat42& Coefficients(int32_t p_i);
  // p_k is an interior pole.
  bool PoleInterieur(int32_t p_k) const { return p_k > 0 && p_k < NbPoles() - 1; }
  // Drawing of one point in the given colour, or cyan when selected.
  static void glDessinerNoeud(int32_t p_nom, const t_vect2& p_position, bool p_magenta, int32_t p_pt_select);
};
