#pragma once
// The seam: one line feature laid on a zone of a sail plan (an ordinary seam between
// panels, a reef line, stripe, window, tell-tale line, batten, slide, cut-away, cosmetic
// seam, printed text, recovery patch or webbing). It holds what defines the line (a
// planar curve between P1 and P2 on the zone outline, the disposition that places them,
// the overlaps and the kind-specific properties) and the geometry derived from it, each
// cache behind its validity flag. The zone tree owns its seams; what a seam does beyond
// its data and these operations is the seams folder's (couture_ops, sail/seams/couture.h).
//
// Plain properties are the public fields of t_valeursCouture (couture_valeurs.h; property
// X reads and writes f_X, in the field's letter case); the accessors below are those that
// do more.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/couture_valeurs.h"

class t_courbe;
class t_polygone_2d;
class t_polygone_3d;
class t_liste_polygone_2d;
class t_element3D;
class t_arbre_zones;
class t_contour_zone;
class t_plan_zones;
class t_BattenMechProp;
struct t_res_idpoly;

class t_couture : public t_valeursCouture {
public:
  // Owned: the curve (never absent after construction) and the optional dart curve.
  std::unique_ptr<t_courbe> f_courbe;
  std::unique_ptr<t_courbe> f_courbe_pince;
  std::unique_ptr<t_WaveParams> f_WaveParams;
  std::unique_ptr<t_PanelTakeUpParams> f_PanelTakeUpParams;
  std::unique_ptr<t_ListeLienPointCourbeExterne> f_ListeLienPointCourbeExterne;
  std::unique_ptr<t_ListeVariablePointControle> f_ListeVariablePointControle;
  std::unique_ptr<t_listeBattenInternalPoint> f_ListeBattenInternalPoints;
  // Caches, rebuilt on demand behind their flags.
  std::unique_ptr<t_polygone_3d> f_polygone3d;
  std::unique_ptr<t_listeRefTrianglesSurface> f_refTrianglesSurface;
  std::unique_ptr<t_polygone_2d> f_polygone2d_projection;
  std::unique_ptr<t_element3D> f_maillage_3d;
  // Optional property objects, present only while they carry something for the kind.
  std::unique_ptr<t_BattenMechProp> f_BattenMechProp;
  std::unique_ptr<t_battenFSISettings> f_battenFSISettings;
  std::unique_ptr<t_additionalSeamFSISettings> f_additionalSeamFSISettings;
  std::unique_ptr<t_additionalMassSettings> f_additionalMassSettings;
  std::unique_ptr<t_listeReefEyeletProp> f_listeReefEyeletProp;
  // Always present.
  std::unique_ptr<t_polygone_2d> f_polygoneFenetre;
  std::unique_ptr<t_liste_polygone_2d> f_listePolygoneFenetre;
  // Present only on a printed-text seam.
  std::unique_ptr<t_printedTextProperties> f_printedTextProperties;
  // The zone's projected corners when the seam was last placed; none for script-laid seams.
  std::unique_ptr<t_polygone_2d> f_polyCoinsZonePrevPourReconstructionSelonContraintes;
  std::unique_ptr<t_couture> f_GeodesikReference;

  // create: a new seam on zone p_parent between the two crossings of p_res_idpoly.
  // p_type_courbe 1 makes a cubic curve, 2 a Bézier chain, 3 a polar spline, any other
  // value a parabolic curve.
  t_couture(t_arbre_zones* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou, int32_t p_type_courbe,
            const t_dispoContraintes& p_dispoContraintes, bool p_creeFromScript, bool p_ContourNonFlatZone,
            bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique);
  // An empty seam without a curve, for copie and the stream reader.
  t_couture();
  // Destroy: frees every owned object; neither the zone nor the script source.
  virtual ~t_couture();
  t_couture(const t_couture&) = delete;
  t_couture& operator=(const t_couture&) = delete;

  // ---- Virtual operations, in slot order. The plain seam's line on the surface and its
  // rebuilds are the seams folder's (couture_ops, sail/seams/couture.h): the seam asks its
  // zone's plan for them; outside a plan's tree its line is empty and it does not rebuild.

  // Makes this seam a copy of p_couture: every field but the caches (empty and
  // invalid), the dart value (0 at 0.5) and the measured lengths; deep copies of what
  // the source owns; the zone and the script source shared.
  virtual void copie(const t_couture& p_couture);
  // The polylines on the surface and on the zone plane.
  virtual void CalculerPolygone3d();
  virtual void CalculerPolygone2dProjection();
  // A new seam built by copie from this one.
  virtual std::unique_ptr<t_couture> get_copie() const;
  // Clears every cache flag and frees the polylines; the display mesh object stays
  // until it is rebuilt.
  virtual void invaliderCouture();
  // Rebuild on a zone outline, by the curve or by the disposition.
  virtual bool reconstruireCouture(t_contour_zone* p_contour_zone);
  virtual bool reconstruireCoutureSelonContraintes(t_contour_zone* p_contour_zone);
  // Exchanges the start and the end, reverses the curve, then invalidates.
  virtual void inverser();
  // Both ends placed by ratio.
  virtual void ToutHomothetic(t_arbre_zones* p_zone);

  // ---- Operations
  // Ends in the zone plane with their outline segments; the direction is the chord
  // turned by +90°, not normalised. The dart curve follows.
  void set_p1_p2(const t_vect2& p_p1, const t_vect2& p_p2, int32_t p_ip1, int32_t p_ip2);
  void invaliderRepresentation3dCouture() { f_maillage_3d_ok = false; }
  // Frees or empties what the kind does not use; runs around every read and write.
  void NettoyerProprietesCoutureSelonType();
  // Sets the linear mass (kg/m): creates the settings above 1e-6; below, stores it
  // only in existing settings, then frees them when they became empty.
  void SetLinearMass(float p_massePerMetre);
  void RemoveAdditionalMassSettingsIfEmpty();
  // Frees an empty eyelet list; then creates an empty one when asked and absent.
  void CheckListeReefEyeletProp(bool p_createMemeSiVide);
  // For a polar-spline curve, its control points too close to the ends; else nothing.
  void AjusterPointsTropProchesLimites(float p_facteur);

  // ---- Properties that do more than read or write their field
  float corde() const;
  t_polygone_3d& polygone3d();
  t_polygone_2d& polygone2d_projection();
  t_listeRefTrianglesSurface* RefTrianglesSurface() const { return f_refTrianglesSurface.get(); }
  const t_dispoContraintes& DispoContraintes() const { return f_dispoContraintes; }
  void SetDispoContrainteP1(int32_t p_valeur) { f_dispoContraintes.modeP1 = uint8_t(p_valeur); }
  void SetDispoContrainteP2(int32_t p_valeur) { f_dispoContraintes.modeP2 = uint8_t(p_valeur); }
  void SetDispoContrainteAglCstP1(bool p_valeur) { f_dispoContraintes.AngleCstP1 = p_valeur; }
  void SetDispoContrainteAglCstP2(bool p_valeur) { f_dispoContraintes.AngleCstP2 = p_valeur; }
  void SetDispoContrainteRefAngleP1(int32_t p_valeur) { f_dispoContraintes.RefAngleP1 = uint8_t(p_valeur); }
  void SetDispoContrainteRefAngleP2(int32_t p_valeur) { f_dispoContraintes.RefAngleP2 = uint8_t(p_valeur); }
  void SetDispoContraintesTgte1Active(bool p_valeur) { f_dispoContraintesTgte1.Active = p_valeur; }
  void SetDispoContraintesTgte2Active(bool p_valeur) { f_dispoContraintesTgte2.Active = p_valeur; }
  t_TypeCouture TypeCouture() const { return f_TypeCouture; }
  // Stores the kind; a change of kind, other than between the two batten kinds, sets
  // the display colour of the new kind.
  void SetTypeCouture(t_TypeCouture p_valeur);
  bool AncragePossibleSurContourEtendu() const { return f_AncragePossibleSurContourEtendu; }
  // Also the projection-plane flag, which always goes with it.
  void SetAncragePossibleSurContourEtendu(bool p_valeur);
  bool refendu() const { return f_refendu; }
  void Setrefendu(bool p_valeur) { f_refendu = p_valeur; }
  int8_t Type_Couture_Patch_Interne() const { return f_type_couture_patch_interne; }
  void SetType_Couture_Patch_Interne(int8_t p_valeur) { f_type_couture_patch_interne = p_valeur; }
  float LongueurElemCalculee() const { return f_LongueurElemCalculee; }
  // Stores, then invalidates the seam.
  void SetLongueurElemCalculee(float p_valeur);
  bool modeProjectionSurMaillagePanneau() const { return f_modeProjectionSurMaillagePanneau; }
  void SetmodeProjectionSurMaillagePanneau(bool p_valeur);
  bool UseGeodesikAsReference() const { return f_UseGeodesikAsReference; }
  void SetUseGeodesikAsReference(bool p_valeur) { f_UseGeodesikAsReference = p_valeur; }
  bool UseRefPlanOriginReplacementPointForSurfaceProjection() const {
    return f_UseRefPlanOriginReplacementPointForSurfaceProjection;
  }
  void SetUseRefPlanOriginReplacementPointForSurfaceProjection(bool p_valeur) {
    f_UseRefPlanOriginReplacementPointForSurfaceProjection = p_valeur;
  }
  bool UseMouldMarginForSurfaceProjection() const { return f_UseMouldMarginForSurfaceProjection; }
  void SetUseMouldMarginForSurfaceProjection(bool p_valeur) { f_UseMouldMarginForSurfaceProjection = p_valeur; }
  void SetDispoContraintesSansMAJPosition(const t_dispoContraintes& p_dispo) { f_dispoContraintes = p_dispo; }
  // The display mesh while it is up to date, else nil.
  t_element3D* MaillageEnCache() const { return f_maillage_3d_ok ? f_maillage_3d.get() : nullptr; }

  // ---- Parent zone, its plan and its outline
  // The plan of the seam's zone, nil outside a plan's tree.
  t_plan_zones* PlanParent() const;
  // With f_ContourNonFlatZone the zone's own outline, else its current one; nil without a zone.
  t_contour_zone* Get_ContourParent() const;
  // The parent zone's plan type, -1 without a zone.
  int32_t GetTypePlanParent() const;

  // ---- Ends on the zone outline and corners
  // False when an end index is not a valid outline index (that end left unchanged).
  bool CalculerPointsExtremites3D(const t_vect2& p_p1, const t_vect2& p_p2);
  void AssignerIndicesCoinsAvP1P2();
  void get_indiceCoinAvantEtApresPourChaqueExtremiteCouture(int32_t& pv_idCoinAvP1, int32_t& pv_idCoinAvP2,
                                                            int32_t& pv_idCoinApP1, int32_t& pv_idCoinApP2);
  // A copy of the zone's projected corners replaces the stored one.
  void MemoriserCoinsZone();
};
