#pragma once
// The outline of a sail and its sections. An edge (t_bicourbe) is a round curve in the
// sail plane plus a twist curve across it; the outline (t_Contour) owns the four edges,
// the curves derived from them and the caches built from them (edge polygons, the
// outline flattened into a plane, two display meshes), and answers the point of an edge
// at a relative position. A section (t_Profil) is a cubic camber curve stretched from a
// luff point to a leech point; t_Sections owns a list of them.
//
// Corners: tack `amure`, forward head point `drisse`, clew `ecoute`, aft head point
// `corne`. Edge curves run: leech clew → aft head point, head forward head point → aft
// head point, luff tack → forward head point, foot tack → clew.

#include <cstdint>
#include <memory>

#include "foundation/list_base.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

class TStream;
class t_elt3d_complexe;
class t_skeleton;
class t_Contour;
class PerpendicularCrossingIndex;

enum t_type_bicourbe : uint8_t {
  BICOURBE_CHUTE = 0,
  BICOURBE_CORNE = 1,
  BICOURBE_GUINDANT = 2,
  BICOURBE_BORDURE = 3,
  BICOURBE_DEFAUT = 4,
};

// Heights within these bounds lie on the edge curves; beyond them the luff and the leech
// are prolonged along a straight line.
inline constexpr float kHauteurMinCourbe = -1e-10f;
inline constexpr double kHauteurMaxCourbe = 1.0000000001;

// An edge of the sail: the base curve has the round curve's ends and direction.
class t_bicourbe : public t_courbe {
public:
  t_Contour* f_parent;
  t_type_bicourbe f_type;
  std::unique_ptr<t_courbe> f_rond;
  std::unique_ptr<t_courbe> f_devers;

  // Round and twist are copies of the curves passed, which stay the caller's.
  t_bicourbe(t_Contour* p_parent, t_type_bicourbe p_typeBiCourbe, const t_courbe& p_rond,
             const t_courbe& p_devers);
  ~t_bicourbe() override;

  t_Contour* parent() const { return f_parent; }
  void Setparent(t_Contour* p_parent) { f_parent = p_parent; }
  t_type_bicourbe typeCourbe() const { return f_type; }
  t_courbe& rond() const { return *f_rond; }
  t_courbe& devers() const { return *f_devers; }
  // The edge owns its curves: the previous one is freed, unless it is the one given.
  void Setrond(std::unique_ptr<t_courbe> p_rond);
  void Setdevers(std::unique_ptr<t_courbe> p_devers);

  std::unique_ptr<t_courbe> get_copy() const override;
  // By kind, the outline's point of that edge; the default kind (or an edge without
  // outline) rond.Point_a(t) + devers.Creux_a(t)·devers.vectdir.
  t_vect3 Point_a(float p_t) override;
  void recopierValeurs(const t_courbe& p_courbe) override;

  // rond.Point_a(t) + devers.Creux_a(t)·devers.vectdir.
  t_vect3 PointRondEtDevers(float p_t);
};

// A curve prolonged beyond its ends: t = 0 is the support curve at -Debut, t = 1 at
// 1 + Fin.
class t_courbeProlongee : public t_courbe {
public:
  t_Contour* f_parent;
  t_courbe* f_courbeAppui;  // not owned
  float f_FacteurProlongationDebut = 0;
  float f_FacteurProlongationFin = 0;

  t_courbeProlongee(t_Contour* p_parent, t_courbe* p_CourbeAppui);

  t_courbe* CourbeAppui() const { return f_courbeAppui; }
  float FacteurProlongationDebut() const { return f_FacteurProlongationDebut; }
  float FacteurProlongationFin() const { return f_FacteurProlongationFin; }
  void SetCourbeAppui(t_courbe* p_courbe);
  void SetFacteurProlongationDebut(float p_valeur);
  void SetFacteurProlongationFin(float p_valeur);

  void invalider_courbe() override;
  t_vect3 Point_a(float p_t) override;
};

// Two curves joined end to end, shared out by the developed lengths of their polylines.
class t_courbe_jointe : public t_courbe {
public:
  t_Contour* f_parent;
  t_courbe* f_courbe1;  // not owned
  t_courbe* f_courbe2;  // not owned

  t_courbe_jointe(t_Contour* p_parent, t_courbe* p_Courbe1, t_courbe* p_Courbe2);

  t_courbe* Courbe1() const { return f_courbe1; }
  t_courbe* Courbe2() const { return f_courbe2; }
  void SetCourbe1(t_courbe* p_courbe);
  void SetCourbe2(t_courbe* p_courbe);

  t_vect3 Point_a(float p_t) override;
};

// The four corners laid into a plane (clew at the origin, forward head point on +y).
struct t_triangu_DansLePlan {
  t_vect2 amure_DansLePlan{};
  t_vect2 drisse_DansLePlan{};
  t_vect2 ecoute_DansLePlan{};
  t_vect2 corne_DansLePlan{};
};

class t_Contour {
public:
  t_skeleton* f_parent;
  std::unique_ptr<t_bicourbe> f_chute;
  std::unique_ptr<t_bicourbe> f_guindant;
  std::unique_ptr<t_bicourbe> f_bordure;
  std::unique_ptr<t_bicourbe> f_corne;
  std::unique_ptr<t_courbeProlongee> f_chute_prolonge;
  std::unique_ptr<t_courbeProlongee> f_guindant_prolonge;
  std::unique_ptr<t_courbe_jointe> f_guindant_corne_jointe;
  std::unique_ptr<t_courbe_jointe> f_guindant_prolonge_corne_jointe;
  std::unique_ptr<t_courbe_jointe> f_bordure_chute_jointe;
  std::unique_ptr<t_bicourbe> f_prolongation_bas_guindant;
  bool f_prolongation_bas_guindant_Ok = false;
  std::unique_ptr<t_bicourbe> f_prolongation_bas_chute;
  bool f_prolongation_bas_chute_Ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone_chute;
  bool f_Polygone_chute_Ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone_guindant;
  bool f_Polygone_guindant_Ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone_bordure;
  bool f_Polygone_bordure_Ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone_corne;
  bool f_Polygone_corne_Ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone_bordureHD;
  bool f_Polygone_bordureHD_Ok = false;
  std::unique_ptr<t_polygone_2d> f_chute_DansLePlan;
  std::unique_ptr<t_polygone_2d> f_corne_DansLePlan;
  std::unique_ptr<t_polygone_2d> f_guindant_DansLePlan;
  std::unique_ptr<t_polygone_2d> f_bordure_DansLePlan;
  std::unique_ptr<t_polygone_2d> f_contour_DansLePlan;
  bool f_contour_DansLePlan_ok = false;
  t_triangu_DansLePlan f_triangu_DansLePlan;
  // The leech and luff crossings of Pt_Chute_a, looked up by height; rebuilt with the
  // flattened outline.
  std::unique_ptr<PerpendicularCrossingIndex> f_index_chute_DansLePlan;
  std::unique_ptr<PerpendicularCrossingIndex> f_index_guindant_DansLePlan;
  std::unique_ptr<t_elt3d_complexe> f_maillage_contour_DansLePlan;
  bool f_maillage_contour_DansLePlan_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_contour;
  bool f_maillage_contour_ok = false;

  // Takes the four edges and builds the prolonged and joined curves on them.
  t_Contour(t_skeleton* p_parent, std::unique_ptr<t_bicourbe> p_chute, std::unique_ptr<t_bicourbe> p_guindant,
            std::unique_ptr<t_bicourbe> p_bordure, std::unique_ptr<t_bicourbe> p_corne);
  ~t_Contour();
  t_Contour(const t_Contour&) = delete;
  t_Contour& operator=(const t_Contour&) = delete;

  t_skeleton* parent() const { return f_parent; }
  t_bicourbe& chute() const { return *f_chute; }
  t_bicourbe& guindant() const { return *f_guindant; }
  t_bicourbe& bordure() const { return *f_bordure; }
  t_bicourbe& corne() const { return *f_corne; }
  t_courbeProlongee& chute_prolonge() const { return *f_chute_prolonge; }
  t_courbeProlongee& guindant_prolonge() const { return *f_guindant_prolonge; }
  t_courbe_jointe& guindant_corne_jointe() const { return *f_guindant_corne_jointe; }
  t_courbe_jointe& guindant_prolonge_corne_jointe() const { return *f_guindant_prolonge_corne_jointe; }
  t_courbe_jointe& bordure_chute_jointe() const { return *f_bordure_chute_jointe; }
  t_bicourbe* prolongation_bas_guindant() const { return f_prolongation_bas_guindant.get(); }
  t_bicourbe* prolongation_bas_chute() const { return f_prolongation_bas_chute.get(); }
  void Setprolongation_bas_guindant(std::unique_ptr<t_bicourbe> p_courbe);
  void Setprolongation_bas_chute(std::unique_ptr<t_bicourbe> p_courbe);

  // The 3D point of an edge at a relative position (0 at its first corner, 1 at its last).
  t_vect3 Pt_Guindant_a(float p_hauteur);
  t_vect3 Pt_Chute_a(float p_hauteur);
  t_vect3 Pt_Bordure_a(float p_t);
  t_vect3 Pt_Corne_a(float p_t);
  // Luff then head as one curve (the luff prolonged below 0).
  t_vect3 Pt_Guindant_Corne_a(float p_t);
  // Foot then leech as one curve (the leech prolonged below 0).
  t_vect3 Pt_Bordure_Chute_a(float p_hauteur);

  // Invalidation by edge: 0 leech, 1 luff, 2 foot, 3 head, any other value all of them.
  // The flattened outline is always invalidated; the display meshes never.
  void re_calculer(int32_t p_message, void* p_data = nullptr);

  // n + 1 points of the edge (n the round curve's precision); the foot in high density
  // has 10 n + 1.
  t_polygone_3d& Polygone_chute();
  t_polygone_3d& Polygone_guindant();
  t_polygone_3d& Polygone_bordure();
  t_polygone_3d& Polygone_corne();
  t_polygone_3d& Polygone_bordureHD();
  t_elt3d_complexe& Maillage_contour();
  t_elt3d_complexe& Maillage_contour_DansLePlan();

  // The flattened outline: closed, clew, leech, aft head point, head, forward head point,
  // luff, tack, foot, clew.
  t_polygone_2d& Contour_DansLePlan();
  // The flattened leech (clew to aft head point) and luff (forward head point to tack).
  t_polygone_2d& Chute_DansLePlan();
  t_polygone_2d& Guindant_DansLePlan();
  t_polygone_2d& Corne_DansLePlan();
  t_polygone_2d& Bordure_DansLePlan();
  t_triangu_DansLePlan Triangu_DansLePlan();

private:
  void ConstruireContourDansLePlan();
  void AssurerContourDansLePlan();
  // The straight prolongation of an edge point rule beyond its ends.
  template <class PointRule>
  t_vect3 Prolongation(PointRule p_point, float p_h, double p_longueur);
  t_vect3 PointBordureOuCorne(t_bicourbe& p_edge, float p_t, bool p_bordure);
  // The point moved onto the sail's mould along the edge's twist direction; unchanged
  // without a mould, when the line misses it, or while a projection is under way (the
  // mould may be building itself from this very edge).
  t_vect3 ProjeterSurMoule(t_bicourbe& p_edge, const t_vect3& p_point);
  bool f_projectionSurMouleEnCours = false;
};

// A section of the sail: Point1 on the luff, Point2 on the leech, vectdir the camber
// direction.
class t_Profil : public t_courbe_cubik {
public:
  float f_hauteurGu = 0;
  float f_hauteurCh = 0;
  float f_inclinaison = 0;
  std::unique_ptr<t_liste_vect2> f_Polygone_vuePlan;
  bool f_Polygone_vuePlan_ok = false;
  std::unique_ptr<t_polygone_2d> f_polygone_vuePlanNonEclate;
  bool f_Polygone_vuePlanNonEclate_ok = false;
  float f_posVa = 0;
  float f_posC1 = 0;
  float f_posC2 = 0;

  t_Profil(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
  ~t_Profil() override;
  // One section record at the stream's position; the cubic curve gets p_p1 and p_p2 as
  // its ends. EReadError for a record cut short.
  static std::unique_ptr<t_Profil> loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1, const t_vect3& p_p2,
                                                       const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // The record as the skeleton writes it.
  void EcrireSectionSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  float hauteurGu() const { return f_hauteurGu; }
  float hauteurCh() const { return f_hauteurCh; }
  float inclinaison() const { return f_inclinaison; }
  void SethauteurGu(float p_valeur) { f_hauteurGu = p_valeur; }
  void SethauteurCh(float p_valeur) { f_hauteurCh = p_valeur; }
  void Setinclinaison(float p_valeur) { f_inclinaison = p_valeur; }
  float posVa() const { return f_posVa; }
  float posC1() const { return f_posC1; }
  float posC2() const { return f_posC2; }
  void SetposVa(float p_valeur) { f_posVa = p_valeur; }
  void SetposC1(float p_valeur) { f_posC1 = p_valeur; }
  void SetposC2(float p_valeur) { f_posC2 = p_valeur; }

  // The section in the x/y plane, its z folded across the chord; n + 1 points.
  t_liste_vect2& Polygone_vuePlan();
  // The same without the folding.
  t_polygone_2d& Polygone_vuePlanNonEclate();

  void invalider_courbe() override;
  bool checkSymetryOk(float p_eps) override;

private:
  void RemplirVuePlan(t_liste_vect2& p_poly, bool p_eclate);
};

// Version stamps of the section record.
inline constexpr const char* kVersionSectionHauteurCh = "19012003";
inline constexpr const char* kVersionSectionInclinaison = "24012011";
inline constexpr const char* kVersionSectionTypeCourbe = "020598";

class t_Sections : public t_ownedList<t_Profil> {
public:
  t_Sections() = default;
  t_Sections(const t_Sections&) = delete;
  t_Sections& operator=(const t_Sections&) = delete;

  // Plain insertion before an index in 0..Count (EListError otherwise); the list owns
  // the section.
  void InsererProfil(int32_t i_profil, std::unique_ptr<t_Profil> p_profil);
  int32_t Ajouter(std::unique_ptr<t_Profil> p_profil) { return add(std::move(p_profil)); }
  // Frees the section at an index in range; nothing otherwise.
  void Supprimer(int32_t i_profil);
  // EListError outside the list.
  t_Profil* get_Section(int32_t p_indice) const { return get(p_indice); }
  void vider() { clear(); }
};
