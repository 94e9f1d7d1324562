#pragma once
// Plane splines describing a profile by a few points: the abstract t_Spline, evaluated
// at a parameter t from its first point (0) to its last (1), with sampling, the profile
// values of a sail section and a DXF output; the polar spline T_Spolaire, whose depth
// across its chord is a one-dimensional polar spline of the chord position through its
// poles; the owning list T_ListeSpline; and the one-dimensional polar spline routines
// shared with the polar spline curve kind.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"

class t_Spline {
public:
  t_Spline() = default;
  virtual ~t_Spline() = default;
  t_Spline(const t_Spline&) = delete;
  t_Spline& operator=(const t_Spline&) = delete;

  // ---- Virtual operations, in slot order

  // The chord length: 0 below one pole, else the distance from the first pole to the last.
  virtual float GetLc() const;
  // The spline can be evaluated.
  virtual bool EstOk() const = 0;
  // Builds the spline through the points.
  virtual void RemplirAvec(const t_liste_vect2& p_listePoints) = 0;
  // The point at parameter p_t.
  virtual t_vect2 SplinePoint_a(float p_t) = 0;
  // Forgets the poles.
  virtual void vider() = 0;
  // The plane position of pole idPoint.
  virtual t_vect2 ListePoints(int32_t idPoint) const = 0;
  // The number of poles; -1 when the spline has no pole list.
  virtual int32_t nbPoles() const = 0;
  // A copy of the same kind.
  virtual std::unique_ptr<t_Spline> GetCopie() const = 0;
  // Depth at p_t relative to the chord length.
  virtual float SplineCreux_a_t(float p_t) = 0;
  // Copies p_source when it is of this spline's class; nothing otherwise.
  virtual void TransfererFrom(const t_Spline& p_source) = 0;

  float Lc() const { return GetLc(); }
  // 30 chords from the first pole through the points at i/30; 0 when not EstOk.
  float GetLDev();
  float LDev() { return GetLDev(); }

  // The p_nbPoints points at k/(p_nbPoints − 1); one point is the point at 0, and
  // fewer give no point.
  std::unique_ptr<t_polygone_2d> PolyCourbe(int32_t p_nbPoints);
  // The same points into p_poly, emptied first through its vider.
  void FillPolyCourbe(int32_t p_nbPoints, t_liste_vect2& p_poly);

  // The profile values of the polyline through the points at k/p, k = 0 .. p, for
  // p = p_precisionSpline (100 when not positive). Always true.
  bool SortirValeur(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back, float& pv_EntryDeg,
                    float& pv_ExitDeg, float& pv_camber50, int32_t p_precisionSpline);
  // The profile values read from the spline's own depth at 1001 stations. False, with
  // the outputs untouched, when the spline is not EstOk.
  bool SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back, float& pv_Entry,
                           float& pv_Exit, float& pv_camber50);
  // PolyCourbe(100) as a 2D DXF polyline file.
  void EcrireDansFichierDXF(const std::string& p_nomFichier);
};

class T_Spolaire : public t_Spline {
public:
  t_vect2 f_PDebut{};
  t_vect2 f_PFin{};
  // The chord turned by +90°, with the chord's length.
  t_vect2 f_vectDir{};
  // f_ListeCoefs is up to date.
  bool f_equation_calcule = false;
  // One weight per pole, then the constant and the linear term; absent until computed.
  std::unique_ptr<t_liste_reels> f_ListeCoefs;
  // Poles in the chord frame (chord position, depth over the chord length), from (0, 0)
  // to (1, 0); absent when empty.
  std::unique_ptr<t_liste_vect2> f_listePoles;
  float f_RhoSpline = 0;
  // Factor (x) and offset (y) applied to the y of every point SplinePoint_a returns.
  t_vect2 f_Fact0ffsetPoint_a{1, 0};
  bool f_modeAutoScale = false;
  float f_modeAutoScaleValue = 1;

  T_Spolaire() = default;
  ~T_Spolaire() override = default;
  static std::unique_ptr<T_Spolaire> copie(const T_Spolaire& p_source);

  float GetLc() const override;
  bool EstOk() const override;
  // An empty list empties the spline. Otherwise the ends are the first and last points
  // and each inner point becomes a pole in the chord frame.
  void RemplirAvec(const t_liste_vect2& p_listePoints) override;
  t_vect2 SplinePoint_a(float p_t) override;
  // Drops the poles; the coefficients stay.
  void vider() override;
  t_vect2 ListePoints(int32_t idPoint) const override;
  int32_t nbPoles() const override;
  std::unique_ptr<t_Spline> GetCopie() const override;
  float SplineCreux_a_t(float p_t) override;
  void TransfererFrom(const t_Spline& p_source) override;

  // The depth at chord position p_t, coefficients computed first when out of date.
  float SplineCreux_a(float p_t);

  float RhoSpline() const { return f_RhoSpline; }
  void SetRhoSpline(float p_valeur);
  t_vect2 Fact0ffsetPoint_a() const { return f_Fact0ffsetPoint_a; }
  void SetFact0ffsetPoint_a(const t_vect2& p_valeur) { f_Fact0ffsetPoint_a = p_valeur; }
  bool ModeAutoScale() const { return f_modeAutoScale; }
  void SetModeAutoScale(bool p_valeur);

private:
  void CalculerCoefficients();
  float EvaluerCreux(float x) const;
  t_vect2 PoleVersPoint(const t_vect2& p_pole) const;
  // (Q − PDebut) along the unit chord and across it, over the chord length when not zero.
  t_vect2 ProjeterDansRepereCorde(const t_vect2& p_point, const t_vect2& p_u, const t_vect2& p_v,
                                  float p_longueur) const;
};

// An owning list of splines.
class T_ListeSpline : public t_ownedList<t_Spline> {
public:
  T_ListeSpline() = default;
  T_ListeSpline(const T_ListeSpline&) = delete;
  T_ListeSpline& operator=(const T_ListeSpline&) = delete;

  const t_Spline* get_element(int32_t p_indice) const { return get(p_indice); }
  t_Spline* get_element(int32_t p_indice) { return get(p_indice); }
  t_Spline* element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends; otherwise the spline there is freed and replaced.
  void set_element(int32_t p_indice, std::unique_ptr<t_Spline> p_valeur);
  // Frees and removes the spline at an index in range; nothing otherwise.
  void SupprimeElement(int32_t p_indice);
  int32_t Ajouter(std::unique_ptr<t_Spline> p_spline) { return add(std::move(p_spline)); }
  // Empties the list and hands the splines back to the caller.
  [[nodiscard]] std::vector<std::unique_ptr<t_Spline>> ViderSansDetruire();
};

// ---- One-dimensional polar splines

// The n + 2 coefficients of the polar spline through the n points (xs[i], ys[i]) with
// regularisation p_valeur: n weights, then the constant and the linear term. With 0 the
// spline passes through every point; a system that cannot be solved (repeated
// abscissae) gives all-zero coefficients.
std::unique_ptr<t_liste_reels> CoeffsSplinePolaire(const t_liste_reels& xs, const t_liste_reels& ys,
                                                   float p_valeur);
// The value at x of the polar spline of knots xs and coefficients coefs.
float ValeurSplinePolaire(const t_liste_reels& xs, const t_liste_reels& coefs, float x);
// x/|x|, and 1 when |x| < 1e-10.
float SigneReel(float x);
