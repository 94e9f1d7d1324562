#pragma once
// The shape definition of one sail: its corner triangle, its outline, its control
// sections, the induced sections and the seven law curves derived from them, and the
// shape settings read by the surfaces, zones and cutting code. A skeleton is only ever
// built from its design-stream section (loadfromStream); every change of a setting or of
// the corners goes through invalider, which rebuilds the whole derived geometry.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "sail/shape/triangle_voile.h"
#include "sail/shape/ke_elements_shape.h"

class TStream;
class T_Spolaire;
class t_3dFilaire;
class t_elt3d_complexe;
class t_liste_polygone_3d;
class t_voile_forme;
struct t_triangleSurface;

// The largest precision factor (in size) a design stream may give an outline edge. Real
// sails use about 1 to 5; 100 already gives 14,900 points on an edge of the 150-point
// outline, finer than any drawing or cut needs. A larger or non-finite factor is damage.
inline constexpr float kFacteurPrecisionPolyMax = 100.0f;


struct t_infos_lois {
  TStringList nom_loi;
  t_liste_reels valeur_loi;
  float KSCz = 0;
};

struct t_proprietes_coupes {
  int32_t nombre = 10;
};

enum t_type_orientation_profil : uint8_t {
  PERPENTO_PLAN_PRINCIPAL = 0,
  PERPENTO_DEVERS_GUINDANT = 1,
  PERPENTO_VERTICAL = 2,
};

// Lines of the slice reference plane, each two points in plane coordinates; not owned.
using t_listeDroitesSections = std::vector<t_liste_vect2*>;

// One item of the skeleton stream and the stamp that gates it: present when the stamp is
// strictly later than `date` (always when empty). Items read only after their date but
// written at every stamp have `lectureSeule` set. Item 21 has a second date from which
// it is an Integer instead of a Boolean.
struct t_porteFluxSquelette {
  int32_t item;
  const char* date;
  bool lectureSeule;
};
// The 21 items in stream order.
const std::array<t_porteFluxSquelette, 21>& PortesFluxSquelette();
inline constexpr const char* kVersionMethodeNormaleEntier = "31082014";

// The corner defaults a corrupted corner falls back on.
inline constexpr t_vect3 kDefautEcoute{-5, 0, 0};
inline constexpr t_vect3 kDefautCorne{-5, 12, 0};
inline constexpr t_vect3 kDefautDrisse{-4.5f, 12, 0};
inline constexpr t_vect3 kDefautAmure{0, 0, 0};

class t_skeleton {
public:
  // ---- Fields, in declaration order
  t_voile_forme* f_parent = nullptr;
  std::unique_ptr<t_Contour> f_Contour;
  std::unique_ptr<t_Sections> f_SectionsDeControle;
  std::unique_ptr<t_Sections> f_SectionsInduites;
  std::string f_MRulesFilename;
  std::unique_ptr<T_Spolaire> f_splineVa;
  std::unique_ptr<T_Spolaire> f_splineC1;
  std::unique_ptr<T_Spolaire> f_splineC2;
  std::unique_ptr<T_Spolaire> f_splineTav;
  std::unique_ptr<T_Spolaire> f_splineTar;
  std::unique_ptr<T_Spolaire> f_splinePotav;
  std::unique_ptr<T_Spolaire> f_splinePotar;
  t_triangle f_triangle;
  t_infos_lois f_infos_lois;
  std::string f_dossier_loi_courant;
  std::unique_ptr<t_3dFilaire> f_maillage_triangle;
  bool f_maillage_triangle_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_Squelette;
  bool f_maillage_Squelette_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteCMax;
  bool f_maillage_SqueletteCMax_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteCMaxCurve;
  bool f_maillage_SqueletteCMaxCurve_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteFrontBackCurve;
  bool f_maillage_SqueletteFrontBackCurve_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteProfilsInduits;
  bool f_maillage_SqueletteProfilsInduits_ok = false;
  t_coulRGB f_couleur_Squelette{0, 0, 0};
  float f_defaultSailOrientation = 0;
  std::unique_ptr<t_elt3d_complexe> f_maillage_Coupes;
  bool f_maillage_Coupes_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_Coupes_derivee1;
  bool f_maillage_Coupes_derivee1_ok = false;
  std::unique_ptr<t_elt3d_complexe> f_maillage_Coupes_derivee2;
  bool f_maillage_Coupes_derivee2_ok = false;
  t_vect3 f_OriginePlanCoupes{};
  t_vect3 f_uPlanCoupes{};
  t_vect3 f_vPlanCoupes{};
  t_vect3 f_NormPlanCoupes{};
  std::unique_ptr<t_liste_polygone_3d> f_Coupes;
  bool f_coupes_ok = false;
  std::unique_ptr<t_liste_polygone_3d> f_Coupes_derivee1;
  bool f_coupes_derivee1_ok = false;
  std::unique_ptr<t_liste_polygone_3d> f_Coupes_derivee2;
  bool f_coupes_derivee2_ok = false;
  std::unique_ptr<t_liste_polygone_3d> f_CoupesAffichees;
  bool f_coupesAffichees_ok = false;
  std::unique_ptr<t_liste_polygone_3d> f_CoupesAffichees_derivee1;
  bool f_CoupesAffichees_derivee1_ok = false;
  std::unique_ptr<t_liste_polygone_3d> f_CoupesAffichees_derivee2;
  bool f_CoupesAffichees_derivee2_ok = false;
  const t_listeDroitesSections* f_ptr_listeDroitesSections = nullptr;
  std::unique_ptr<t_polygone_3d> f_polygone_guindant_iLt;
  bool f_polygone_guindant_iLt_ok = false;
  float f_ScaleCoupes = 0;
  t_proprietes_coupes f_proprietes_coupes;
  bool f_symetrique = false;
  float f_seuilPointSurfaceCarre = -1;
  std::unique_ptr<t_polygone_3d> f_polySplineCreuxMax;
  bool f_mode_Profil_Sur_Corne = false;
  bool f_mode_Profil_Sur_Bordure = false;
  float f_FacteurPrecisionPolyChute = 1;
  float f_FacteurPrecisionPolyGuindant = 1;
  float f_FacteurPrecisionPolyBordure = 1;
  float f_FacteurPrecisionPolyCorne = 1;
  bool f_interpolationSectionsInduitesSurValeursReelles = true;
  bool f_AjouteProfilesInduits = true;
  int32_t f_MethodForNormaleMoyenneZone = 1;
  float f_facteur_raideur_surface = 1;
  int32_t f_modeCalculChute = 0;
  float f_HeadPennantLength = 0;
  float f_recouvrementMaillageBordure = -1;
  float f_recouvrementMaillageTetiere = -1;
  float f_recouvrementMaillageGuindant = -1;
  float f_luffTapeOffset = 0;
  bool f_planSym_ok = false;
  t_vect3 f_SymRef{};
  t_vect3 f_SymX{};
  t_vect3 f_SymY{};
  t_vect3 f_SymZ{};
  bool f_SymRefValid = false;
  // Bookkeeping of the construction: the law scale after the monotony scalings, and how
  // many times the derived geometry was built (diagnostics).
  float f_echelleLois = 0;
  int32_t f_nbConstructions = 0;

  // ---- Life cycle
  // The stream constructor: reads the skeleton section, repairs bad corners, builds the
  // outline, the sections and the derived geometry. EReadError for a record cut short or
  // a curve kind outside 0..3; nothing is left behind.
  static std::unique_ptr<t_skeleton> loadfromStream(t_voile_forme* p_parent, TStream& p_stream,
                                                    const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  virtual ~t_skeleton();
  t_skeleton(const t_skeleton&) = delete;
  t_skeleton& operator=(const t_skeleton&) = delete;

  // Writes the section for the stamp p_version (EShortStringConvertError for a law name
  // of more than 255 characters).
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // Slot 0: the law values are not replaced through the property.
  virtual void SetInfos_lois(const t_infos_lois& p_valeur);

  // ---- Properties
  t_voile_forme* parent() const { return f_parent; }
  t_Contour& contour() const { return *f_Contour; }
  t_triangle GetTriangle() const { return f_triangle; }
  void SetTriangle(const t_triangle& p_valeur);
  t_infos_lois& infos_lois() { return f_infos_lois; }
  const std::string& dossier_loi_courant() const { return f_dossier_loi_courant; }
  void Setdossier_loi_courant(const std::string& p_valeur) { f_dossier_loi_courant = p_valeur; }
  const std::string& MRulesFilename() const { return f_MRulesFilename; }
  void SetMRulesFilename(const std::string& p_valeur) { f_MRulesFilename = p_valeur; }
  T_Spolaire& splineVa() const { return *f_splineVa; }
  T_Spolaire& splineC1() const { return *f_splineC1; }
  T_Spolaire& splineC2() const { return *f_splineC2; }
  T_Spolaire& splineTav() const { return *f_splineTav; }
  T_Spolaire& splineTar() const { return *f_splineTar; }
  T_Spolaire& splinePotav() const { return *f_splinePotav; }
  T_Spolaire& splinePotar() const { return *f_splinePotar; }
  const t_polygone_3d* polySplineCreuxMax() const { return f_polySplineCreuxMax.get(); }

  int32_t NbSectionsDeControle() const;
  int32_t NbSectionsInduite() const;
  // nullptr outside the list.
  t_Profil* get_sectionDeControle(int32_t p_indice) const;
  t_Profil* get_sectionInduite(int32_t p_indice) const;
  bool ProfileBasEnDessousBordure() const;
  bool ProfileHautAuDessusCorne() const;
  bool BordureEditable() const;

  const t_coulRGB& couleur_Squelette() const { return f_couleur_Squelette; }
  void Setcouleur_Squelette(const t_coulRGB& p_valeur);
  float defaultSailOrientation() const { return f_defaultSailOrientation; }
  void SetdefaultSailOrientation(float p_valeur);
  bool Symetrique() const { return f_symetrique; }
  void SetSymetrique(bool p_valeur) { f_symetrique = p_valeur; }
  bool Mode_Profil_Sur_Corne() const { return f_mode_Profil_Sur_Corne; }
  void SetMode_Profil_Sur_Corne(bool p_valeur);
  bool Mode_Profil_Sur_Bordure() const { return f_mode_Profil_Sur_Bordure; }
  void SetMode_Profil_Sur_Bordure(bool p_valeur);
  float FacteurPrecisionPolyChute() const { return f_FacteurPrecisionPolyChute; }
  void SetFacteurPrecisionPolyChute(float p_valeur);
  float FacteurPrecisionPolyGuindant() const { return f_FacteurPrecisionPolyGuindant; }
  void SetFacteurPrecisionPolyGuindant(float p_valeur);
  float FacteurPrecisionPolyBordure() const { return f_FacteurPrecisionPolyBordure; }
  void SetFacteurPrecisionPolyBordure(float p_valeur);
  float FacteurPrecisionPolyCorne() const { return f_FacteurPrecisionPolyCorne; }
  void SetFacteurPrecisionPolyCorne(float p_valeur);
  bool InterpolationSectionsInduitesSurValeursReelles() const {
    return f_interpolationSectionsInduitesSurValeursReelles;
  }
  void SetInterpolationSectionsInduitesSurValeursReelles(bool p_valeur);
  bool AjouteProfilesInduits() const { return f_AjouteProfilesInduits; }
  void SetAjouteProfilesInduits(bool p_valeur);
  int32_t MethodForNormaleMoyenneZone() const { return f_MethodForNormaleMoyenneZone; }
  void SetMethodForNormaleMoyenneZone(int32_t p_valeur);
  float facteur_raideur_surface() const { return f_facteur_raideur_surface; }
  void Setfacteur_raideur_surface(float p_valeur);
  int32_t modeCalculChute() const { return f_modeCalculChute; }
  void SetmodeCalculChute(int32_t p_valeur);
  float HeadPennantLength() const { return f_HeadPennantLength; }
  void SetHeadPennantLength(float p_valeur);
  float RecouvrementMaillageBordure() const { return f_recouvrementMaillageBordure; }
  void SetRecouvrementMaillageBordure(float p_valeur);
  float RecouvrementMaillageTetiere() const { return f_recouvrementMaillageTetiere; }
  void SetRecouvrementMaillageTetiere(float p_valeur);
  float RecouvrementMaillageGuindant() const { return f_recouvrementMaillageGuindant; }
  void SetRecouvrementMaillageGuindant(float p_valeur);
  float LuffTapeOffset() const { return f_luffTapeOffset; }
  void SetLuffTapeOffset(float p_valeur);

  const t_proprietes_coupes& proprietes_coupes() const { return f_proprietes_coupes; }
  void Set_Proprietes_Coupes(const t_proprietes_coupes& p_proprietes_coupes);
  void Set_PointeurListeDroites(const t_listeDroitesSections* p_ptr_liste_droite);
  float ScaleCoupes() const { return f_ScaleCoupes; }
  void Set_ScaleCoupes(float p_scale);

  // The symmetry frame, computed on first read.
  t_vect3 SymRef();
  t_vect3 SymX();
  t_vect3 SymY();
  t_vect3 SymZ();
  bool SymRefValid();

  // ---- Operations
  // Where sections meet the luff and the leech.
  t_vect3 Pt_Guindant_Spec(float p_hauteurGu);
  t_vect3 Pt_Chute_Spec(float p_hauteurCh);
  // -2 the foot, -3 the head, -1 no section; else the nearest control section by
  // hauteurGu within the tolerance (any distance with p_approx), the lower on ties.
  int32_t ReturnIdSectionControleAtHauteurGu(float p_hauteurGu, bool p_approx) const;
  // Clears every derived cache and rebuilds the derived geometry.
  void invalider();
  // Clears the slice flags and the slice-mesh flags.
  void invaliderCoupes();
  // The derived geometry built from scratch: edge placement, section placement, induced
  // sections, maximum-depth curve, law positions and laws.
  void CalculerSquelette();
  // The camber direction of a section at luff height p_hauteurGu between p_point1 and
  // p_point2, with length p_norme, turned by p_angleRad about its chord.
  t_vect3 calculerVectDirCourbe_Orthogonal_DeversGuindant(float p_hauteurGu, const t_vect3& p_point1,
                                                         const t_vect3& p_point2, float p_norme, float p_angleRad);

  // ---- Surface points and the luff inside its tape (ke_skeleton_surface.cpp)
  // |clew - tack|^2 / 4, computed once per invalider.
  float GetSeuilPointSurfaceCarre();
  // pv_out true: no point found. Without a surface of the type, pv_out is true.
  // p_modeMultiThread is accepted and unused.
  t_vect3 Point_Surface(int32_t p_SurfaceReferenceType, const t_vect3& p_point3D, const t_vect3& p_vecteurNorme,
                        bool& pv_out, bool& pv_interOnMould, bool p_UseNearestTriangleIfNoInterFound,
                        bool p_modeMultiThread);
  t_vect3 Point_Surface(int32_t p_SurfaceReferenceType, const t_vect3& p_point3D, const t_vect3& p_vecteurNorme,
                        bool& pv_out, t_triangleSurface*& pv_ptr_triangleSurface, bool& pv_interOnMould,
                        bool p_UseNearestTriangleIfNoInterFound, bool p_ExcludeSurfaceMargin, bool p_modeMultiThread,
                        t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread);
  // Projected along p_NormaleIni, then again along the normal of the triangle hit; a hit
  // in the margin band is moved onto the first active triangle at a vertex or edge.
  t_vect3 Point3d_To_Surface_WithLocalNormalVect(int32_t p_SurfaceReferenceType, const t_vect3& p_Point,
                                                 const t_vect3& p_NormaleIni, bool& pv_out,
                                                 t_triangleSurface*& pv_ptr_triangleSurface);
  t_polygone_3d& Polygone_guindant_iLt();
  // Display meshes and slices (ke_skeleton_affichage.cpp): built on first read, owned.
  t_3dFilaire& Maillage_triangle();
  t_elt3d_complexe& Maillage_Squelette();
  t_elt3d_complexe& Maillage_SqueletteCMax();
  t_elt3d_complexe& Maillage_SqueletteCMaxCurve();
  t_elt3d_complexe& Maillage_SqueletteFrontBackCurve();
  t_elt3d_complexe& maillage_SqueletteProfilsInduits();
  t_elt3d_complexe& Maillage_Coupes();
  t_elt3d_complexe& Maillage_Coupes_derivee1();
  t_elt3d_complexe& Maillage_Coupes_derivee2();
  t_liste_polygone_3d& Coupes();
  t_liste_polygone_3d& Coupes_derivee1();
  t_liste_polygone_3d& Coupes_derivee2();
  t_liste_polygone_3d& CoupesAffichees();
  t_liste_polygone_3d& CoupesAffichees_derivee1();
  t_liste_polygone_3d& CoupesAffichees_derivee2();

private:
  t_skeleton() = default;
  void CalculerRepereSymetrie();
  void ReparerCoins();
  void LireCourbesBords(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void LireSections(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void LireLois(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void CreerListesCoupes();
};
