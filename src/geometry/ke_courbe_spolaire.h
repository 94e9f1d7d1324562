#pragma once
// The polar spline kind of curve: its depth is a one-dimensional polar spline of the
// chord position through the knots of its poles, smoothed by Rho. With its own
// parameter (CourbeParametree) the curve is instead a plane spline through the knots in
// the curve's dimensionless frame: a natural spline with free ends, or, with
// optionCourbe 1, a clamped cubic in developed length whose end tangents point at the
// second and the last but one knot.
//
// Poles are Bézier-kind records of three nodes; only the knot (node 1) shapes the
// curve. Where the kind builds a pole itself all three nodes take the knot's value.
// The first knot stays at (0, 0) and the last at (1, 0); moving an end knot in the
// plane moves Point1 or Point2 instead.
//
// Control ids: 0 start, 1 active point, 2 end, 10·k the knot of pole k; the global ids
// follow the pole rule.

#include <cstdint>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"

class T_NaturalSpline2d;

class t_courbe_spolaire : public t_courbe_a_poles {
public:
  // Ordinary mode: one weight per knot, then the constant and the linear term.
  std::unique_ptr<t_liste_reels> f_ListeCoefs;
  // Regularisation of the polar spline; not stored in streams.
  float f_Rho = 0;
  // Parametrised mode, optionCourbe other than 1: the natural spline through the knots.
  std::unique_ptr<T_NaturalSpline2d> f_NaturalSpline;
  // Parametrised mode, optionCourbe 1: entries 4i .. 4i + 3 hold the coefficients of
  // u^0 .. u^3 of piece i, and f_PosT the global parameter of each interpolated knot.
  std::unique_ptr<t_liste_vect2> f_CoefsCNSXY;
  std::unique_ptr<t_liste_reels> f_PosT;

  static constexpr int32_t kIdPointActif = 1;

  // The straight chord: poles (0, 0) and (1, 0).
  t_courbe_spolaire(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
  ~t_courbe_spolaire() override;

  // The curve of the record at the stream's position between the owner's ends, vectdir
  // rebuilt from them; Rho 0. EReadError for a record cut short or a pole count that is
  // negative or larger than the stream holds; a count below 2 still reads two poles.
  static std::unique_ptr<t_courbe_spolaire> loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                               const t_vect3& p_p2, const t_chaine8& p_version,
                                                               t_ReelTypeEnum p_reelType);
  // A polar spline curve on p_courbe's ends and vectdir with its shape: the depth point
  // of a parabolic or cubic curve, the knots of a Bézier curve (its deepest point when
  // it has only two poles), a copy of a polar spline curve. Another kind gives the
  // straight chord.
  static std::unique_ptr<t_courbe_spolaire> convertir(t_courbe& p_courbe);

  // ---- Properties
  t_liste_reels& ListeCoefs() { return *f_ListeCoefs; }
  float Rho() const { return f_Rho; }
  void SetRho(float p_valeur);

  // ---- Poles
  // Appends a pole of arbitrary values (its caller overwrites them).
  ptr_pole Creer_pole();
  // A pole with its three nodes at (0, 0), inserted before p_rang, for the caller to fill.
  ptr_pole Insert_pole(int32_t p_rang);
  void Supprimer_pole(int32_t p_indice);
  // Removes every pole and coefficient; the curve has no shape until remplir.
  void vider();
  // Appends copies of p_courbe's poles and coefficients and takes its CourbeParametree
  // and optionCourbe (not Rho).
  void remplir(const t_courbe_spolaire& p_courbe);

  // ---- Node moves (p_ind_Nd: 0, 1 the knot, 2). A pole has no handles to carry along,
  // so the dependent moves are the independent ones.
  void Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
  void Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
  void Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
  void Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);

  // Pulls the first and the last interior knot away from the ends when one lies nearer
  // to its end than p_facteur of the way to the next knot: onto the curve across the
  // line from the end to that next knot, p_facteur along it. Only from 4 poles on.
  void AjusterPointsTropProchesLimites(float p_facteur);

  // ---- Evaluation
  // The dimensionless point at p_t: (p_t, Creux_a(p_t)), or with CourbeParametree the
  // plane spline's point at its parameter p_t.
  t_vect2 Point_a_adim(float p_t);
  void Calc_Coeff_SPolaire();
  void Calc_Coeff_SplineClamped(const t_polygone_2d& p_poles, const t_vect2& p_vecTgteDebut,
                                const t_vect2& p_vecTgteFin);
  float SPolaire_Admin(float p_t) const;
  t_vect2 SPolaire_Admin2(float p_t) const;

  // ---- Slots
  void copie(const t_courbe& p_source) override;
  void set_point_controle(int32_t p_indice, const t_vect2& p_position) override;
  void get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) override;
  void set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) override;
  t_vect2 get_point_controle_adim(int32_t p_indice) override;
  // n as a 4-byte integer, then the six values of each pole as singles.
  void ecrire_sur_disque(TStream& p_fichier) const override;
  // n and six reals per pole after "020598", CourbeParametree after "02092009",
  // optionCourbe after "23052017".
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const override;
  std::unique_ptr<t_courbe> get_copy() const override;
  float Creux_a(float t) override;
  // Removes the interior pole k for p_indice = 10·k.
  bool suppression_point(int32_t p_indice) override;
  // A knot on the curve at chord position p_Temps; returns its curve id.
  int32_t diviser(float p_Temps) override;
  // The ends swap and vectdir follows the new chord; the shape in the plane stays.
  void inverser() override;
  // A knot at p_point (in the plane) inserted as pole p_indice > 0.
  void InsererPoint(const t_vect2& p_point, int32_t p_indice) override;
  t_vect3 Point_a(float t) override;
  void glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin, t_dessin p_dessin,
                                int32_t p_pt_select) override;
  void glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select) override;
  void recopierValeurs(const t_courbe& p_courbe) override;

private:
  // The knot k when p_indice is its id 10·k; -1 otherwise.
  int32_t PoleDeId(int32_t p_indice) const;
  // A pole with all three nodes at p_noeud, inserted before p_rang.
  void InsererPoleSur(int32_t p_rang, const t_vect2& p_noeud);
  // The coefficients of the current mode, rebuilt when out of date.
  void AssurerCoefficients();
  // One end of AjusterPointsTropProchesLimites: E the end's id, A and B the knots after it.
  void AjusterExtremite(int32_t p_idExtremite, int32_t p_poleA, int32_t p_poleB, float p_facteur);
};
