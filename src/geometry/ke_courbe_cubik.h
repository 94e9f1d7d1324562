#pragma once
// The cubic curve: the camber line of sail sections and of most edges. Eight shape
// numbers (depth Va at chord position Po, front and back shapes C1 and C2, end slope
// factors Tav and Tar with their handle reaches PoTav and PoTar) build the depth law in
// one of five modes:
//   0  seven-coefficient spline through the shape points with the end slopes
//   1  polar spline through seven poles
//   2  chain of four Bézier elements
//   3  chain of two Bézier elements, flat at the depth
//   4  clamped piecewise cubic, sampled at 1000 points
// Modes 0 and 4 add the correction of the optional custom points.
//
// Control ids: 0 start, 1 depth point, 2 end, 3 and 4 front and back shape points,
// 5 and 6 front and back tangent points, 7 the active point. The global ids run along
// the chord: 0, 5, 3, 1, 4, 6, 2.
//
// The equation objects of a mode are rebuilt on the first evaluation after an
// invalidation. The sail section profile derives from this class: every slot and every
// equation builder is virtual.

#include <cstdint>
#include <memory>

#include "geometry/ke_courbe.h"

class t_bezier;

class t_courbe_cubik : public t_courbe_ids {
public:
  // Mode 0: the stations 0, Po/2, Po, (1 + Po)/2, 1 and the seven coefficients.
  t_vect5 f_Xsup{0, 0.25f, 0.5f, 0.75f, 1};
  t_vect7 f_cdf{};
  float f_Va = 0;
  float f_Po = 0.5f;
  // Mode 3: how far ahead of (behind) Po the junction handles reach, as fractions of
  // Po (1 − Po); other modes: the depth at the shape points as fractions of Va.
  float f_c1 = 0.75f;
  float f_c2 = 0.75f;
  float f_tav = 1.2f;
  float f_tar = 1.2f;
  // Chord reach of the tangent handles; 1 is the reach of mode 0.
  float f_PoTav = 1;
  float f_PoTar = 1;
  // Mode 1: the polar spline's coefficients (absent until first built) and its poles.
  std::unique_ptr<t_liste_reels> f_ListeCoefs;
  std::unique_ptr<t_liste_vect2> f_listePoles;
  // Modes 2 and 3: the chain of the law, in (t, depth).
  std::unique_ptr<t_bezier> f_bezier;
  int32_t f_mode = 0;
  // The correction curve built from the custom points, and the points themselves
  // (absent when there are none).
  std::unique_ptr<t_polygone_2d> f_polyCustomAjouteAdim;
  std::unique_ptr<t_polygone_2d> f_PtsControlCourbeCustomAjouteAdim;
  // 0 polyline, 1 natural spline, 2 polar spline through the custom points.
  int32_t f_TypeCourbeCustomAjouteAdim = 0;
  // Mode 4: four (x, y) coefficients per piece, the knots and the sampled law.
  std::unique_ptr<t_liste_vect2> f_CoefsCubikMorceauXY;
  std::unique_ptr<t_liste_reels> f_PosT;
  std::unique_ptr<t_polygone_2d> f_polyHD;
  float f_polyHD_LDev = 0;
  // Kept for the sail section profile; nothing here uses them.
  t_vect2 f_AdjustTangenteFrontOrBackBezierPourContinuiteCourbure_Dicho_PosPtLiaison{};
  int32_t f_AdjustTangenteFrontOrBackBezierPourContinuiteCourbure_Dicho_AdjustParam = 0;

  // A flat curve (Va 0) with the default shape numbers, in mode 0.
  t_courbe_cubik(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
  ~t_courbe_cubik() override;

  // The curve of the record at the stream's position between the owner's ends, vectdir
  // rebuilt from them. EReadError for a record cut short or a bad point count.
  static std::unique_ptr<t_courbe_cubik> loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                            const t_vect3& p_p2, const t_chaine8& p_version,
                                                            t_ReelTypeEnum p_reelType);
  // Reads the record into this curve (the stream constructor's body, for derived kinds).
  void LireStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // ---- Properties
  float Va() const { return f_Va; }
  float Po() const { return f_Po; }
  float C1() const { return f_c1; }
  float C2() const { return f_c2; }
  float Tav() const { return f_tav; }
  float Tar() const { return f_tar; }
  float PoTav() const { return f_PoTav; }
  float PoTar() const { return f_PoTar; }
  int32_t Mode() const { return f_mode; }
  int32_t TypeCourbeCustomAjouteAdim() const { return f_TypeCourbeCustomAjouteAdim; }
  const t_polygone_2d* PtsControlCourbeCustomAjouteAdim() const { return f_PtsControlCourbeCustomAjouteAdim.get(); }
  const t_polygone_2d* PolyCustomAjouteAdim() const { return f_polyCustomAjouteAdim.get(); }
  void SetVa(float p_valeur);
  // Also stretches the custom points ahead of the depth with the front part and those
  // behind it with the back part. The old Po must lie strictly inside 0 .. 1 when there
  // are custom points on its degenerate side.
  void SetPo(float p_valeur);
  void SetC1(float p_valeur);
  void SetC2(float p_valeur);
  void SetTav(float p_valeur);
  void SetTar(float p_valeur);
  void SetPoTav(float p_valeur);
  void SetPoTar(float p_valeur);
  void SetMode(int32_t p_valeur);
  void SetTypeCourbeCustomAjouteAdim(int32_t p_valeur);
  // Stores the eight (custom points untouched), then invalidates once.
  void set_VaPoC1C2TavTarPotavPotar(float p_va, float p_po, float p_c1, float p_c2, float p_tav, float p_tar,
                                    float p_potav, float p_potar);
  // Replaces the custom points by a copy of p_points (none for nullptr).
  void DefineCustomData(const t_polygone_2d* p_PtsControlCourbeCustomAjouteAdim);

  // ---- Slots
  void copie(const t_courbe& p_source) override;
  // Ids 1 and 3 to 7 divide by the chord length in the plane; ids 3 to 6 do nothing
  // while Va is 0.
  void set_point_controle(int32_t p_indice, const t_vect2& p_position) override;
  // Ids 5 and 6 leave pv_point alone in a mode outside 0 .. 4.
  void get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) override;
  void set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) override;
  // (0, 0) for an id without a point.
  t_vect2 get_point_controle_adim(int32_t p_indice) override;
  void ecrire_sur_disque(TStream& p_fichier) const override;
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const override;
  std::unique_ptr<t_courbe> get_copy() const override;
  float Creux_a(float t) override;
  void etirer(const t_vect3& p_point1, const t_vect3& p_point2) override;
  // vectdir and the custom points stay.
  void inverser() override;
  // With CourbeParametree, modes 2 and 3 follow the chain's own parameter and mode 4
  // the developed length of the sampled law; otherwise t is the chord position.
  t_vect3 Point_a(float t) override;
  void glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin, t_dessin p_dessin,
                                int32_t p_pt_select) override;
  void glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select) override;
  void recopierValeurs(const t_courbe& p_courbe) override;
  void SymAxis() override;
  void SymPerpAxis() override;
  void SetSymmetrical() override;
  // Symmetric about the chord's perpendicular bisector within p_eps, custom curve
  // and points included.
  virtual bool checkSymetryOk(float p_eps);

  static constexpr int32_t kIdPointCreux = 1;
  static constexpr int32_t kIdFormeAvant = 3;
  static constexpr int32_t kIdFormeArriere = 4;
  static constexpr int32_t kIdTangenteAvant = 5;
  static constexpr int32_t kIdTangenteArriere = 6;
  static constexpr int32_t kIdPointActif = 7;

protected:
  // The dimensionless point of a control id in the current mode; false (pv_point
  // untouched) for an id the mode does not answer.
  virtual bool PointControleAdim(int32_t p_indice, t_vect2& pv_point);
  // The position of mode 0, which the drawing shows whatever the mode.
  t_vect2 PointControleAdimMode0(int32_t p_indice) const;

  // ---- Equations (ke_courbe_cubik_equations.cpp)
  // Builds the current mode's equation objects when out of date.
  virtual void AssurerEquation();
  virtual void CalculerCoefsSpline7();
  virtual void ConstruirePolyCustom();
  virtual void CalculerPolesSplinePolaire();
  virtual void ConstruireBezier4Elements();
  virtual void ConstruireBezier2Elements();
  virtual void ConstruirePolyHD();
  virtual float Creux_a_Spline7(float t) const;
  virtual float Creux_a_SplinePolaire(float t) const;
  // Includes the custom correction.
  virtual float Creux_a_PolyHD(float t) const;
  virtual t_vect3 Point_a_PolyHD(float t);
  // δ(t): the custom curve's height above the line through its end heights; 0 without
  // a custom curve.
  virtual float CorrectionCustom(float t) const;
  // Mode 0 in one pass: the equation built once, the spline's coefficients and the chord
  // frame read once; the other modes point by point. Evaluates this class's spline: a
  // kind overriding Creux_a, Point_a or Creux_a_Spline7 overrides this too.
  void EchantillonnerPlan(int32_t p_n, std::vector<t_vect2>& p_points) override;
};
