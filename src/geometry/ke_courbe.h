#pragma once
// The planar curve behind every outline, section, seam and outline modification, and
// the kinds built on it here: the parabolic curve and the free 3D polyline standing in
// for a curve. Also the owning curve list and the table that creates a curve from the
// kind tag its owner stored ahead of the curve's stream record.
//
// A curve runs from Point1 to Point2; its point at chord position t is
// Point1 + t·(Point2 − Point1) + Creux_a(t)·vectdir. When the ends are streamed or
// edited, vectdir is the chord turned by +90° in the XY plane with the chord's length,
// so depths are fractions of the chord.
//
// The sampled polylines and the Gauss mesh belong to the curve: a reference returned by
// Polygone3d and the like is valid until the next setter (every setter calls
// invalider_courbe, which frees them). Callers copy what they keep.
//
// Slots a kind does not provide raise EAbstractError, so that a kind may be
// instantiated without them (the 3D polyline curve is).

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_profil_aero.h"

class TStream;
class t_liste_indice;

// The kind of a curve, stored as its ordinal. Owners store 0..3 as the kind tag of a
// curve record; 4..12 name seam line kinds of the sail model, never a curve built here.
enum t_type_courbe : uint8_t {
  parabolik = 0,
  cubik = 1,
  bezier = 2,
  spolaire = 3,
  geodesique = 4,
  polyline = 5,
  cubiksp = 6,
  bezier2 = 7,
  spolaire2 = 8,
  polyline2 = 9,
  polyline3dNonPlane = 10,
  bezierMultiDir = 11,
  clampedSpline = 12,
};

// Which control points a drawing shows. que_les_autres and pas_les_autres draw like
// tout for the kinds of the geometry library.
enum t_dessin : uint8_t {
  tout = 0,
  pas_ext = 1,     // no end point
  pas_ext_2 = 2,   // no second end point
  pas_points = 3,  // nothing
  que_les_autres = 4,
  pas_les_autres = 5,
};

// Nothing in the program switches curves to their own parameter by default.
inline constexpr bool kDefaultCourbeParametree = false;
inline constexpr int32_t kDefaultPrecisionCourbe = 50;
inline constexpr float kDefaultTempsActif = 0.15f;

// Control ids every kind shares.
inline constexpr int32_t kIdPointDebut = 0;
inline constexpr int32_t kIdPointFin = 2;

class t_courbe {
public:
  t_type_courbe f_type_courbe = parabolik;
  t_vect3 f_point1{};
  t_vect3 f_point2{};
  t_vect3 f_vectdir{};
  t_vect3 f_VectCordeAdim{};
  int32_t f_precisionCourbe = kDefaultPrecisionCourbe;
  float f_lc = 0;
  bool f_lc_ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone3d;
  bool f_Polygone3d_ok = false;
  std::unique_ptr<t_polygone_2d> f_Polygone2d;
  bool f_Polygone2d_ok = false;
  std::unique_ptr<t_polygone_2d> f_Polygone2d_adim;
  bool f_Polygone2d_adim_ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone3dHD;
  bool f_Polygone3dHD_ok = false;
  // A kind's shape equation is up to date; kinds set it after rebuilding it.
  bool f_equation_calcule = false;
  // Chord position of the active point, a free point sliding on the curve.
  float f_temps_actif = kDefaultTempsActif;
  std::unique_ptr<t_liste_segments> f_Maillage_Gauss;
  bool f_Maillage_Gauss_ok = false;
  // Point_a's parameter is the kind's own, not the chord position.
  bool f_CourbeParametree = kDefaultCourbeParametree;

  // create: precisionCourbe 50, temps_actif 0.15, every cache empty and invalid. The
  // kind's constructor sets the kind.
  t_courbe(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
  virtual ~t_courbe();
  t_courbe(const t_courbe&) = delete;
  t_courbe& operator=(const t_courbe&) = delete;

  // ---- Virtual operations, in slot order (ke_courbe.cpp, ke_courbe_points.cpp)

  // Makes this curve a copy of p_source as a new curve: its ends and vectdir, then
  // CourbeParametree and precisionCourbe; kinds add their shape values.
  virtual void copie(const t_courbe& p_source);
  // The kind of curve.
  virtual t_type_courbe GetType_courbe() const;
  // A control point moved in the plane of the curve.
  virtual void set_point_controle(int32_t p_indice, const t_vect2& p_position);
  // Whether p_indice names a control point of the kind; pv_point is written only then.
  virtual void get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point);
  // A control point moved in dimensionless coordinates (t, depth).
  virtual void set_point_controle_adim(int32_t p_indice, const t_vect2& p_position);
  // A control point in dimensionless coordinates (t, depth).
  virtual t_vect2 get_point_controle_adim(int32_t p_indice);
  // False; nothing.
  virtual bool GetIsPolyline() const;
  virtual void SetIsPolyline(bool p_valeur);
  // The number of control points: none here; the kinds with control points count them.
  virtual int32_t GetNbPointsControle() const;
  // The kind's option byte: 0 here, and setting it does nothing; kinds with options keep it.
  virtual uint8_t GetoptionCourbe() const;
  virtual void SetoptionCourbe(uint8_t p_valeur);
  // The shape values as raw 4-byte reals, to an open file.
  virtual void ecrire_sur_disque(TStream& p_fichier) const;
  // The kind's stream record (neither the kind tag nor the ends).
  virtual void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType) const;
  // A new curve of the same kind, through copie.
  virtual std::unique_ptr<t_courbe> get_copy() const;
  // The depth law.
  virtual float Creux_a(float t);
  // True when a control point was removed.
  virtual bool suppression_point(int32_t p_indice);
  // Index of the control point inserted at p_Temps; -1 when the kind cannot.
  virtual int32_t diviser(float p_Temps);
  // Moves the curve onto new ends.
  virtual void etirer(const t_vect3& p_point1, const t_vect3& p_point2);
  // Swaps the ends.
  virtual void inverser();
  // Nothing.
  virtual void InsererPoint(const t_vect2& p_point, int32_t p_indice);
  // Frees the sampled polylines and the mesh and clears every cache flag.
  virtual void invalider_courbe();
  // Point1 + t·(Point2 − Point1) + Creux_a(t)·vectdir.
  virtual t_vect3 Point_a(float t);
  // The control points as GL points named p_indice_dessin + their id.
  virtual void glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                        t_dessin p_dessin, int32_t p_pt_select);
  virtual void glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin,
                                             int32_t p_pt_select);
  // CourbeParametree; kinds add their shape values when p_courbe is of their kind.
  virtual void recopierValeurs(const t_courbe& p_courbe);
  // For kinds whose control points are poles 10·k (the end poles stay).
  // Mirror across the chord.
  virtual void SymAxis();
  // Mirror across the chord's perpendicular bisector.
  virtual void SymPerpAxis();
  // Symmetric about the perpendicular bisector: the first half copied onto the second.
  virtual void SetSymmetrical();
  // False.
  virtual bool IsIdPointControleValide(int32_t p_idPoint) const;
  // Between curve ids and global ids (control points in order along the chord);
  // -1 for an id the kind does not know.
  virtual void ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                            bool p_forDeplIndep);
  virtual void ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe, int32_t& p_idPtGlobal);
  virtual void FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                              t_liste_indice& p_listeIdGlobal);
  virtual int32_t GetNbPtsControlGlobal() const;
  // Appends the global ids in the order a shape adjustment moves them; nothing here,
  // kinds call it first.
  virtual void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt);

  // ---- Properties
  t_type_courbe Type_courbe() const { return GetType_courbe(); }
  void SetType_courbe(t_type_courbe p_valeur) { f_type_courbe = p_valeur; }
  float temps_actif() const { return f_temps_actif; }
  void Settemps_actif(float p_valeur) { f_temps_actif = p_valeur; }
  // A zero chord gives 0 and (0, 0, 0).
  float GetLc();
  float Lc() { return GetLc(); }
  t_vect3 GetVectCordeAdim();
  t_vect3 VectCordeAdim() { return GetVectCordeAdim(); }
  const t_vect3& Point1() const { return f_point1; }
  const t_vect3& Point2() const { return f_point2; }
  const t_vect3& vectdir() const { return f_vectdir; }
  void SetPoint1(const t_vect3& p_valeur);
  void SetPoint2(const t_vect3& p_valeur);
  void Setvectdir(const t_vect3& p_valeur);
  int32_t NbPointsControle() const { return GetNbPointsControle(); }
  // precisionCourbe + 1 points (10·precisionCourbe + 1 for Polygone3dHD); none when
  // precisionCourbe is below 1.
  t_polygone_3d& Polygone3d();
  t_polygone_2d& Polygone2d();
  t_polygone_2d& Polygone2d_adim();
  t_polygone_3d& Polygone3dHD();
  int32_t precisionCourbe() const { return f_precisionCourbe; }
  void SetprecisionCourbe(int32_t p_valeur);
  t_liste_segments& GetMaillage_Gauss();
  t_liste_segments& Maillage_Gauss() { return GetMaillage_Gauss(); }
  bool IsPolyline() const { return GetIsPolyline(); }
  uint8_t optionCourbe() const { return GetoptionCourbe(); }
  bool CourbeParametree() const { return f_CourbeParametree; }
  // Invalidates only when the value changes.
  void SetCourbeParametree(bool p_valeur);
  t_vect2 point_controle(int32_t p_id) { return get_point_controle(p_id); }
  t_vect2 point_controle_adim(int32_t p_id) { return get_point_controle_adim(p_id); }

  // ---- Other operations
  // Station k of n, as the single every sampling evaluates at.
  static float StationEchantillon(int32_t k, int32_t n) { return float(double(k) / double(n)); }
  // The stations 0 .. p_n of p_n (p_n ≥ 1), kept for the last p_n asked on this thread:
  // curves are sampled by the hundred at one precision. Valid until the next call.
  static const std::vector<float>& StationsEchantillon(int32_t p_n);
  // Stores the three, then invalidates once.
  void set_p1p2vectDir(const t_vect3& p_p1, const t_vect3& p_p2, const t_vect3& p_vectDir);
  // Point1 + p_t·(Point2 − Point1) + p_c·vectdir.
  t_vect3 Creux_to_point(float p_t, float p_c) const;
  t_vect3 Position3DPointControle(int32_t p_idPointControle);
  // The point at chord position p_pos. For a curve with its own parameter, the crossing
  // of Polygone3d with the plane across the chord there; Point2 (p_pos near 1) or Point1
  // when the plane misses it.
  t_vect3 Point_a_pos(float p_pos);
  // (position, depth) of the largest |depth| among p_precision + 1 stations, the first
  // of equals; (0.5, 0) when it is 0 or lies at an end.
  t_vect2 Creux_max(int32_t p_precision);
  // Replaces p_dest's points by (k / p_precision, Creux_a(k / p_precision)),
  // k = 0 .. p_precision; none when p_precision is below 1.
  void calculer_polygone2d_adim(t_polygone_2d& p_dest, int32_t p_precision);
  // The point of an id, (0, 0) when the kind does not know it.
  t_vect2 get_point_controle(int32_t p_indice);
  // Replaces p_poly's points by the control points 10·i, the last read as the end (id 2).
  void FillPolyPtsControles(t_polygone_2d& p_poly);
  void EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_mode);
  // Dimensionless (t, depth) to (x, y) in the plane, and back.
  t_vect2 AdimVersPlan(float p_t, float p_c) const;
  t_vect2 PlanVersAdim(float p_x, float p_y) const;

protected:
  // Stretching onto two new ends: the factor is their distance over the chord; the
  // direction vector is scaled by it and the ends are placed on the two points, swapped
  // when they run against the current chord.
  float FacteurEtirement(const t_vect3& p_point1, const t_vect3& p_point2);
  void PlacerExtremitesEtirees(const t_vect3& p_point1, const t_vect3& p_point2, float p_facteur);
  // The run time's abstract-method error for a slot this kind does not provide.
  [[noreturn]] void AbstractSlot() const;
  void calculer_corde();
  void calculer_polygone3d();
  void calculer_polygone3dHD();
  void calculer_polygone2d();
  // The (x, y) of Point_a at the stations 0 .. p_n of p_n (p_n ≥ 1), into p_points.
  // Point by point here; a kind whose depth law allows it evaluates them in one pass. A
  // kind overriding Point_a or its depth law overrides this too.
  virtual void EchantillonnerPlan(int32_t p_n, std::vector<t_vect2>& p_points);
  void calculer_Maillage_Gauss();
  // (-(y2 - y1), x2 - x1, 0): the chord turned by +90° with its own length.
  static t_vect3 VectDirDepuisCorde(const t_vect3& p_p1, const t_vect3& p_p2);

  // ---- Drawing helpers shared by the kinds (ke_courbe_dessin.cpp)
  // Whether p_dessin shows the point of curve id p_id.
  static bool PointADessiner(t_dessin p_dessin, int32_t p_id);
  // One control point: white for the start, blue for the others, cyan when its name is
  // p_pt_select (except the ends); named p_indice_dessin + p_id.
  static void glDessinerPointControle(int32_t p_indice_dessin, int32_t p_id, const t_vect2& p_position,
                                      int32_t p_pt_select);
  // The ends of the sampled polylines, (x, y) moved by p_MatMiseEnPlace, drawn as ids 0
  // and 2 when p_dessin shows them.
  void glDessinerExtremitesPlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin, t_dessin p_dessin,
                                int32_t p_pt_select, bool p_fin);
  void glDessinerExtremitesAdim(int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select, bool p_fin);
};

// The control ids of a kind with a fixed set of points: the curve id of each global id
// (the points in order along the chord) and the order a shape adjustment moves the
// global ids in.
struct t_table_ids {
  // The cubic curve's seven at the most.
  static constexpr int32_t kNbMax = 7;
  int32_t nb;
  int32_t courbeDeGlobal[kNbMax];
  int32_t ordreAjustement[kNbMax];
};

// The kinds whose global ids follow one rule: a table of fixed points (the parabolic and
// the cubic curves, which neither remove nor add a point), or without one the poles,
// NbPointsControle of them: global id k is pole k, curve id 10·k, the first and the last
// standing as the ends 0 and 2. Any other valid id is the kind's active point.
class t_courbe_ids : public t_courbe {
public:
  t_courbe_ids(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir, int32_t p_idActif,
               const t_table_ids* p_table);

  // The kind the constructor set.
  t_type_courbe GetType_courbe() const override;
  // The table's count; the poles' kinds give theirs.
  int32_t GetNbPointsControle() const override;
  // False with a table.
  bool suppression_point(int32_t p_indice) override;
  // -1 with a table.
  int32_t diviser(float p_Temps) override;
  bool IsIdPointControleValide(int32_t p_idPoint) const override;
  void ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                    bool p_forDeplIndep) override;
  void ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe, int32_t& p_idPtGlobal) override;
  // With a table the global id of the curve id, -1 included; for the poles a known one.
  void FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                      t_liste_indice& p_listeIdGlobal) override;
  int32_t GetNbPtsControlGlobal() const override;
  // The table's order; for the poles the ends, then the interior poles in order.
  void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) override;

protected:
  static t_vect2 Xy(const t_vect3& p) { return {p[0], p[1]}; }
  // The start, the end or the active point in the plane; false for another id.
  bool PointPlanExtremiteOuActif(int32_t p_id, t_vect2& pv_point);
  // Point1 (Point2 with p_fin) moved to (p_x, p_y, 0), vectdir rebuilt from the chord.
  void DeplacerExtremite(bool p_fin, float p_x, float p_y);

private:
  int32_t f_idActif;
  const t_table_ids* f_table;

  // Between curve ids and global ids; -1 for an id the rule does not know.
  int32_t GlobalDe(int32_t p_idCourbe) const;
  int32_t CourbeDe(int32_t p_idGlobal) const;
};

// The two-parabola curve: depth Va (times |vectdir|) at chord position Po, zero slope
// there. Control ids: 0 start, 1 depth point, 2 end, 7 active point.
class t_courbe_parabolik : public t_courbe_ids {
public:
  float f_Va = 0;
  float f_Po = 0.5f;

  // A straight line with its depth position at mid-chord.
  t_courbe_parabolik(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
  // The curve of the record at the stream's position between the owner's ends, vectdir
  // rebuilt from them. EReadError for a record cut short.
  static std::unique_ptr<t_courbe_parabolik> loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                                const t_vect3& p_p2, const t_chaine8& p_version,
                                                                t_ReelTypeEnum p_reelType);

  float Va() const { return f_Va; }
  float Po() const { return f_Po; }
  void SetVa(float p_valeur);
  void SetPo(float p_valeur);
  void set_vapo(float p_va, float p_po);

  void copie(const t_courbe& p_source) override;
  // Id 1: a point behind Point1 or beyond Point2 clamps Po to 0 or 1; with vectdir along
  // the chord the side is unknown and Va becomes 0.
  void set_point_controle(int32_t p_indice, const t_vect2& p_position) override;
  void get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) override;
  void set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) override;
  t_vect2 get_point_controle_adim(int32_t p_indice) override;
  void ecrire_sur_disque(TStream& p_fichier) const override;
  // Va, Po in the stream's width; CourbeParametree as a byte after "02092009".
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const override;
  std::unique_ptr<t_courbe> get_copy() const override;
  float Creux_a(float t) override;
  // The depth keeps its absolute size; a new chord pointing against the old one is
  // taken the other way round.
  void etirer(const t_vect3& p_point1, const t_vect3& p_point2) override;
  // vectdir stays: a caller that rebuilds it from the swapped chord gets the same curve.
  void inverser() override;
  void glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin, t_dessin p_dessin,
                                int32_t p_pt_select) override;
  void glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select) override;
  void recopierValeurs(const t_courbe& p_courbe) override;
  void SymAxis() override;
  void SymPerpAxis() override;
  void SetSymmetrical() override;

  static constexpr int32_t kIdPointCreux = 1;
  static constexpr int32_t kIdPointActif = 7;
};

// A free 3D polyline standing in for a curve, parametrised by the fraction of its
// developed length. Its ends and vectdir are whatever the owner gives; it has no depth
// law, no control-point editing and no stream record.
class t_courbe_polyline3dNonPlane : public t_courbe {
public:
  t_polygone_3d f_listePts3d;
  float f_longueurDevListePts3d = 0;

  t_courbe_polyline3dNonPlane(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);

  // Copies the points (the list given stays the caller's), then invalidates.
  void InitListePts3d(const t_polygone_3d& p_liste);

  void copie(const t_courbe& p_source) override;
  t_type_courbe GetType_courbe() const override;
  int32_t GetNbPointsControle() const override;
  std::unique_ptr<t_courbe> get_copy() const override;
  // Removes point k for p_indice = 10·k, k neither the first nor the last index.
  bool suppression_point(int32_t p_indice) override;
  int32_t diviser(float p_Temps) override;
  // Refreshes the developed length, then the base's.
  void invalider_courbe() override;
  // Needs two points (EListError otherwise).
  t_vect3 Point_a(float t) override;
  void recopierValeurs(const t_courbe& p_courbe) override;
};

// An owning list of curves.
class t_ListeCourbes : public t_ownedList<t_courbe> {
public:
  t_ListeCourbes() = default;
  t_ListeCourbes(const t_ListeCourbes&) = delete;
  t_ListeCourbes& operator=(const t_ListeCourbes&) = delete;

  int32_t ajouter(std::unique_ptr<t_courbe> p_courbe) { return add(std::move(p_courbe)); }
  t_courbe* get_Courbe(int32_t p_indice) const { return get(p_indice); }
  // Frees the curve, then removes the entry.
  void supprimer(int32_t p_indice) { remove(p_indice); }
  // Frees the curves from the last to the first.
  void vider() { clear(); }
};

// ---- Creating a curve from its kind tag (ke_courbe_fabrique.cpp)

// A kind's stream constructor: the curve of the record at the stream's position between
// the owner's ends.
using CurveStreamCreator = std::unique_ptr<t_courbe> (*)(TStream& p_stream, const t_vect3& p_p1,
                                                          const t_vect3& p_p2, const t_chaine8& p_version,
                                                          t_ReelTypeEnum p_reelType);

// Sets the stream constructor of a kind tag (0..3) and returns the one it replaces
// (null when none). Any other tag is a programming error (std::logic_error).
CurveStreamCreator RegisterCurveKind(int32_t p_tag, CurveStreamCreator p_creator);
// The curve of kind tag p_tag read from the stream; none for a tag without a kind. A
// record cut short raises EReadError and leaves nothing behind.
std::unique_ptr<t_courbe> CreerCourbeDepuisStream(int32_t p_tag, TStream& p_stream, const t_vect3& p_p1,
                                                  const t_vect3& p_p2, const t_chaine8& p_version,
                                                  t_ReelTypeEnum p_reelType);

// ---- End slopes and the clamped piecewise cubic of the cubic kinds
#include "geometry/ke_courbe_interpolation.h"
