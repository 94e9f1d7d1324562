#pragma once
// The outline of a zone: its 3D boundary with corners (with and without seam overlaps)
// and, derived on demand, the flat reference plane through which every zone operation
// converts points between the sail and the plane. Caches fill on first read and are
// dropped only by invaliderContourZone; the geometry setters do not drop them.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "sail/shape/voile_forme.h"

class t_polygone_2d;
class t_polygone_3d;
class t_liste_indice;
class t_liste_polygone_2d;
class t_skeleton;
class t_surface_trimora;
class t_voile_zones;

enum t_mode_projection : uint8_t { MP_CLASSIQUE = 0, MP_TWISTREF = 1 };

// The mould a zone outline samples for its mean normal (method 2): the sail's own mould,
// none when it has none yet. A provider, when set, answers instead (tests use it).
using t_fournisseurSurfaceMoule = t_surface_trimora* (*)(t_voile_zones* p_voile);
// Returns the provider it replaces.
t_fournisseurSurfaceMoule SetFournisseurSurfaceMoule(t_fournisseurSurfaceMoule p_fournisseur);
t_surface_trimora* SurfaceMouleDeVoile(t_voile_zones* p_voile);

// The in-plane axes of the plane (p_origine, p_normale) from the sail's corner triangle:
// U along tack - clew turned by minus the sail's default orientation about the normal
// ((1, 0, 0) without a skeleton or with clew and tack closer than 0.01), V = N x U.
// The normal is used as given (expected of unit length).
void CalculerRepereSurTriangleVoile(const t_skeleton* p_skeleton, const t_vect3& p_origine, const t_vect3& p_normale,
                                    t_vect3& pv_V, t_vect3& pv_U);

// The reference plane the shape reads (geodesics, the skeleton's cuts) is this outline's.
class t_contour_zone : public t_plan_zone {
public:
  // create: takes every list given. Nil overlap corners (indices) become copies of the
  // corners (corner indices).
  t_contour_zone(std::unique_ptr<t_polygone_3d> p_coins, std::unique_ptr<t_polygone_3d> p_polygone,
                 std::unique_ptr<t_liste_indice> p_indices_coins, std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                 std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou, t_skeleton* p_skeletonParent);
  // Copies corners, outline and corner indices (the overlap lists become copies of the
  // corners and their indices), the projection mode, the overlap width, the cached
  // mean normal and barycentre, the method and the flat flag.
  static std::unique_ptr<t_contour_zone> copie(const t_contour_zone& p_contour_zone);
  ~t_contour_zone();
  t_contour_zone(const t_contour_zone&) = delete;
  t_contour_zone& operator=(const t_contour_zone&) = delete;

  // ---- Fields, in declaration order
  float f_recou_zone = 0;
  std::unique_ptr<t_polygone_3d> f_coins;
  std::unique_ptr<t_polygone_3d> f_polygone;  // closed: the last point repeats the first
  std::unique_ptr<t_liste_indice> f_indices_coins;
  std::unique_ptr<t_liste_indice> f_indices_coinsAvecRecou;
  std::unique_ptr<t_polygone_3d> f_coinsAvecRecou;
  t_skeleton* f_skeletonParent = nullptr;  // not owned
  std::unique_ptr<t_polygone_2d> f_coins_projete, f_polygone_projete, f_coinsAvecRecou_projete;
  bool f_coins_projete_ok = false, f_polygone_projete_ok = false, f_coinsAvecRecou_projete_ok = false;
  t_vect3 f_normale_moyenne{};
  bool f_normale_moyenne_ok = false;
  int32_t f_MethodForNormaleMoyenne = 1;
  t_vect3 f_barycentre_coins{};
  bool f_barycentre_coins_ok = false;
  t_vect3 f_PlanRef_U{}, f_PlanRef_V{}, f_PlanRef_Norm{};
  bool f_PlanRef_ok = false;
  t_mode_projection f_mode_projection = MP_CLASSIQUE;
  bool f_is_contour_FlatZone = false;

  // ---- Geometry and its setters (each setter takes ownership)
  t_polygone_3d* coins() const { return f_coins.get(); }
  t_polygone_3d* polygone() const { return f_polygone.get(); }
  t_liste_indice* indices_coins() const { return f_indices_coins.get(); }
  t_liste_indice* indices_coinsAvecRecou() const { return f_indices_coinsAvecRecou.get(); }
  t_polygone_3d* coinsAvecRecou() const { return f_coinsAvecRecou.get(); }
  // The previous list is freed unless it is the new one; the caches stay.
  void Set_coins(std::unique_ptr<t_polygone_3d> p_coins);
  void Set_polygone(std::unique_ptr<t_polygone_3d> p_polygone);
  // Also replaces the overlap corner indices by a copy of the new list.
  void Set_indices_coins(std::unique_ptr<t_liste_indice> p_indices);
  void Set_indices_coinsAvecRecou(std::unique_ptr<t_liste_indice> p_indices);
  void SetcoinsAvecRecou(std::unique_ptr<t_polygone_3d> p_coinsAvecRecou);
  t_skeleton* skeletonParent() const { return f_skeletonParent; }
  int32_t MethodForNormaleMoyenne() const { return f_MethodForNormaleMoyenne; }
  void SetMethodForNormaleMoyenne(int32_t p_methode);
  t_mode_projection Mode_projection() const { return f_mode_projection; }

  // ---- Cached derived values (computed on first read)
  t_polygone_2d* coins_projete();
  t_polygone_2d* polygone_projete();
  t_polygone_2d* coinsAvecRecou_projete();
  t_polygone_2d* Get_coins_projete() { return coins_projete(); }
  t_polygone_2d* Get_polygone_projete() { return polygone_projete(); }
  t_polygone_2d* Get_coinsAvecRecou_projete() { return coinsAvecRecou_projete(); }
  t_vect3 Normale_Moyenne();
  t_vect3 Barycentre_coins();
  t_vect3 PlanRef_U();
  t_vect3 PlanRef_V();
  t_vect3 PlanRef_Normale();
  t_vect3 Get_Normale_Moyenne() { return Normale_Moyenne(); }
  t_vect3 Get_Barycentre_coins() { return Barycentre_coins(); }
  t_vect3 Get_PlanRef_U() { return PlanRef_U(); }
  t_vect3 Get_PlanRef_V() { return PlanRef_V(); }
  t_vect3 Get_PlanRef_Normale() { return PlanRef_Normale(); }

  // Drops the projections and clears every cache flag.
  void invaliderContourZone();
  // Frees the five geometric lists (caches untouched).
  void FreeAndNilPolyAndIndices();
  void FreeAndNilCoinAndIndiceAvecRecou();

  // ---- Plane conversions
  t_vect2 Projeter_Point3d_Sur_PlanRef(const t_vect3& p_Point);
  std::unique_ptr<t_polygone_2d> Projeter_Poly3d_Sur_PlanRef(const t_polygone_3d& p_poly3d);
  t_vect3 Coord3D_PointProjete(const t_vect2& p_point);
  // p_z is not used.
  t_vect3 Get_Normale_z(float p_z);
  t_vect3 Get_Vect_Haut();

  // The incoming and outgoing edges of every sharp overlap corner prolonged beyond it,
  // with the outline index of each piece's edge start; either list may be nil.
  void get_ExtensionsPolyContour(t_liste_polygone_2d* p_listeExtensionsPolysContour,
                                 t_liste_indice* p_listeIndiceExtensionsPolysContour);
  void get_indiceCoinAvantEtApres(int32_t p_indicePtSurContour, int32_t& pv_idCoinAv, int32_t& pv_idCoinAp) const;
  // Developed length between two corners (pv_ldev) and of the point from the corner
  // before (pv_ldevAv) for a point on the outline segment starting at p_idPt.
  void get_PositionPointParRapportAuxCoinsDonnes(const t_vect3& p_Pt, int32_t p_idPt, int32_t p_indAv,
                                                 int32_t p_indAp, bool p_AncreeSurContourEtendu,
                                                 bool p_CoutureDansPlanProjection, float& pv_ldev,
                                                 float& pv_ldevAv);

private:
  void calculerNormaleMoyenne();
  void calculerProjections();
  void calculerPlanRef();
  // The point brought onto the reference plane, in 3D.
  t_vect3 aplatirSurPlanRef(const t_vect3& p_point);
};
