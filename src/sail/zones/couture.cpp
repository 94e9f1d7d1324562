// The seam's own operations: construction, copy, invalidation, its ends and corners on the
// zone outline, its polylines and its property setters. The line on the surface and the
// rebuilds of the plain seam are the seams folder's (couture_ops), reached through the
// zone's plan.

#include "sail/zones/couture.h"

#include <utility>

#include "config/hote_logiciel.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/element3d.h"
#include "structural_model/mechanical_properties.h"

using namespace dbl;

namespace {

// The chord from p_p1 to p_p2 turned by +90° in the plane, with the chord's length.
t_vect3 DirectionDepuisCorde(const t_vect3& p_p1, const t_vect3& p_p2) {
  // A chord of (3, 4) gives (-4, 3), again of length 5. The constructor and set_p1_p2 both use
  // this rule, so a moved seam gets its direction afresh from its new chord.
  return {-(p_p2[1] - p_p1[1]), p_p2[0] - p_p1[0], 0};
}

std::unique_ptr<t_courbe> CreerCourbeSelonType(int32_t p_type_courbe, const t_vect3& p_p1, const t_vect3& p_p2,
                                               const t_vect3& p_dir) {
  // The ends and direction mean the same for each kind of curve. A type that matches no case
  // becomes a parabolic curve, so the result is not nil.
  switch (p_type_courbe) {
    case cubik: return std::make_unique<t_courbe_cubik>(p_p1, p_p2, p_dir);
    case bezier: return std::make_unique<t_courbe_bezier>(p_p1, p_p2, p_dir);
    case spolaire: return std::make_unique<t_courbe_spolaire>(p_p1, p_p2, p_dir);
    default: return std::make_unique<t_courbe_parabolik>(p_p1, p_p2, p_dir);
  }
}

template <class T>
std::unique_ptr<T> CopieDe(const std::unique_ptr<T>& p_source) {
  // Nil stays nil, so assigning the result also clears a property that the source does not have.
  return p_source ? T::copie(*p_source) : nullptr;
}

// A linear mass at or below this is none.
constexpr float kMasseLineiqueNulle = 1e-6f;

const t_coulRGB kCouleurLatte{89, 64, 64};
const t_coulRGB kCouleurSlide{26, 26, 26};
const t_coulRGB kCouleurCutAway{255, 0, 26};
const t_coulRGB kCouleurAutre{255, 255, 255};

// Tests run in order and the first match decides, so a type listed in both sets would take the
// batten colour.
t_coulRGB CouleurSelonType(t_TypeCouture p_type) {
  if (DansSetTypeCouture(kTypesLattes, p_type)) return kCouleurLatte;
  if (p_type == H_Slide) return kCouleurSlide;
  if (DansSetTypeCouture(kTypesCutAway, p_type)) return kCouleurCutAway;
  return kCouleurAutre;
}

}  // namespace

// The two window polygons exist from the start and copie() keeps that up by putting empty ones in
// place of nil. The curve and the other owned objects start nil, which is why the methods test
// them.
t_couture::t_couture()
    : f_polygoneFenetre(std::make_unique<t_polygone_2d>()),
      f_listePolygoneFenetre(std::make_unique<t_liste_polygone_2d>()) {}

t_couture::t_couture(t_arbre_zones* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou, int32_t p_type_courbe,
                     const t_dispoContraintes& p_dispoContraintes, bool p_creeFromScript, bool p_ContourNonFlatZone,
                     bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique)
    : t_couture() {
  // This flag, the parent and the two outline indices must be set before the calls at the end of
  // the constructor, which read them to find the outline and the edges that carry the ends.
  f_ContourNonFlatZone = p_ContourNonFlatZone;
  f_parent = p_parent;

  const t_vect3 A{p_res_idpoly.point[0][0], p_res_idpoly.point[0][1], 0};
  const t_vect3 B{p_res_idpoly.point[1][0], p_res_idpoly.point[1][1], 0};
  f_courbe = CreerCourbeSelonType(p_type_courbe, A, B, DirectionDepuisCorde(A, B));

  // An index i means that the end lies on the outline edge running from point i to the point after
  // it; CalculerPointsExtremites3D depends on this.
  f_ip1 = p_res_idpoly.indice[0];
  f_ip2 = p_res_idpoly.indice[1];
  f_dispoContraintes = p_dispoContraintes;
  f_CreeFromScript = p_creeFromScript;
  f_recouvrement = p_recou;
  f_recouvrementPourFSI = p_recou;
  // Both flags take the same value, as in SetAncragePossibleSurContourEtendu.
  f_AncragePossibleSurContourEtendu = p_ancragePossibleSurContourEtendu;
  f_CoutureDansPlanProjection = p_ancragePossibleSurContourEtendu;
  f_precision_polygone_specifique = p_precision_polygone_specifique;

  // The result is not tested: without a usable outline the 3D ends keep their initial values and
  // the seam is still built.
  CalculerPointsExtremites3D(p_res_idpoly.point[0], p_res_idpoly.point[1]);
  // Without a parent or outline, this shows the user an error message and sets the corner indices
  // to -1.
  AssignerIndicesCoinsAvP1P2();
  if (!f_CreeFromScript) MemoriserCoinsZone();
  f_ref_fuseau_maillage.clear();
}

t_couture::~t_couture() = default;

// ---- Virtual operations

void t_couture::copie(const t_couture& p_couture) {
  // Needed because the steps below drop the computed results and would refill a new
  // f_printedTextProperties from itself, losing its content.
  if (&p_couture == this) return;
  // Carries over all the plain values held by the base in one step. Objects held by pointer need
  // their own line below, so a new one must be added there or copies will lack it.
  static_cast<t_valeursCouture&>(*this) = p_couture;

  // Computed results are not shared or copied; the new seam works them out on demand. These resets
  // stay after the assignment above so that they have the last word on every flag and value they
  // set.
  f_valide = false;
  f_maillage_3d.reset();
  f_maillage_3d_ok = false;
  f_polygone3d.reset();
  f_refTrianglesSurface.reset();
  f_polygone3d_Ok = false;
  f_polygone2d_projection.reset();
  f_polygone2d_projection_ok = false;
  f_signature_Pano = -1;
  // These two restart at 0 and 0.5 whatever the source holds, although f_courbe_pince is copied
  // below.
  f_valeur_pince = 0;
  f_position_pince = 0.5f;
  f_LongueurLatteOrElemMesuree = 0;
  f_LongueurLatteOrElemMesuree2 = 0;
  f_LongueurLatteOrElemMesuree_ok = false;
  f_PointDebAncreSurContourEtendu = false;
  f_PointFinAncreSurContourEtendu = false;

  // From here on each owned object is duplicated, so either seam can be changed or destroyed
  // without touching the other.
  f_courbe = p_couture.f_courbe ? p_couture.f_courbe->get_copy() : nullptr;
  f_courbe_pince = p_couture.f_courbe_pince ? p_couture.f_courbe_pince->get_copy() : nullptr;
  f_polygoneFenetre = p_couture.f_polygoneFenetre ? std::make_unique<t_polygone_2d>(*p_couture.f_polygoneFenetre)
                                                  : std::make_unique<t_polygone_2d>();
  f_listePolygoneFenetre = p_couture.f_listePolygoneFenetre
                               ? t_liste_polygone_2d::copie(*p_couture.f_listePolygoneFenetre)
                               : std::make_unique<t_liste_polygone_2d>();
  f_polyCoinsZonePrevPourReconstructionSelonContraintes =
      p_couture.f_polyCoinsZonePrevPourReconstructionSelonContraintes
          ? std::make_unique<t_polygone_2d>(*p_couture.f_polyCoinsZonePrevPourReconstructionSelonContraintes)
          : nullptr;
  f_BattenMechProp = CopieDe(p_couture.f_BattenMechProp);
  f_battenFSISettings = CopieDe(p_couture.f_battenFSISettings);
  f_additionalSeamFSISettings = CopieDe(p_couture.f_additionalSeamFSISettings);
  f_additionalMassSettings = CopieDe(p_couture.f_additionalMassSettings);
  f_WaveParams = CopieDe(p_couture.f_WaveParams);
  f_PanelTakeUpParams = CopieDe(p_couture.f_PanelTakeUpParams);
  f_ListeLienPointCourbeExterne = CopieDe(p_couture.f_ListeLienPointCourbeExterne);
  f_ListeVariablePointControle = CopieDe(p_couture.f_ListeVariablePointControle);
  f_ListeBattenInternalPoints = CopieDe(p_couture.f_ListeBattenInternalPoints);
  f_listeReefEyeletProp = CopieDe(p_couture.f_listeReefEyeletProp);
  f_GeodesikReference = p_couture.f_GeodesikReference ? p_couture.f_GeodesikReference->get_copie() : nullptr;
  if (p_couture.f_printedTextProperties) {
    f_printedTextProperties = std::make_unique<t_printedTextProperties>();
    f_printedTextProperties->TransfererFrom(p_couture.f_printedTextProperties.get());
  } else {
    f_printedTextProperties.reset();
  }
  // Comes last because it needs the copied curve and outline indices. The 3D ends are placed again
  // on the outline of this seam's parent, when there is one.
  if (f_courbe) CalculerPointsExtremites3D({f_courbe->Point1()[0], f_courbe->Point1()[1]},
                                           {f_courbe->Point2()[0], f_courbe->Point2()[1]});
}

std::unique_ptr<t_couture> t_couture::get_copie() const {
  // Starts from the plain constructor, which does no corner lookup and so cannot raise its error
  // message; copie() then fills everything.
  std::unique_ptr<t_couture> c(new t_couture());
  c->copie(*this);
  return c;
}

// To be called after a change to anything the polylines depend on. The polylines are destroyed, so
// a reference obtained earlier from polygone3d() or polygone2d_projection() is no longer valid.
// The mesh object stays in place and only its flag is cleared.
void t_couture::invaliderCouture() {
  f_valide = false;
  f_polygone3d.reset();
  f_refTrianglesSurface.reset();
  f_polygone3d_Ok = false;
  f_polygone2d_projection.reset();
  f_polygone2d_projection_ok = false;
  if (f_courbe) f_courbe->invalider_courbe();
  if (f_courbe_pince) f_courbe_pince->invalider_courbe();
  f_maillage_3d_ok = false;
  f_LongueurLatteOrElemMesuree_ok = false;
}

// Turns the seam round by exchanging what belongs to its first and second ends: with f_ip1 = 2 and
// f_ip2 = 5, it ends with 5 and 2. A new value kept per end must be exchanged here as well, or it
// will stay with the wrong end.
void t_couture::inverser() {
  std::swap(f_ip1, f_ip2);
  std::swap(f_indiceCoinAv1, f_indiceCoinAv2);
  std::swap(f_DroitFilAvant, f_DroitFilApres);
  t_dispoContraintes& d = f_dispoContraintes;
  std::swap(d.modeP1, d.modeP2);
  std::swap(d.AngleCstP1, d.AngleCstP2);
  std::swap(d.ratioP1, d.ratioP2);
  std::swap(d.longDevToP1, d.longDevToP2);
  std::swap(d.AngleP1, d.AngleP2);
  std::swap(d.RefAngleP1, d.RefAngleP2);
  std::swap(d.PatchDefP1Angle1, d.PatchDefP2Angle1);
  std::swap(d.PatchDefP1Distance, d.PatchDefP2Distance);
  std::swap(d.PatchDefP1Angle2, d.PatchDefP2Angle2);
  std::swap(d.VariablePosP1, d.VariablePosP2);
  std::swap(d.P1_idTypeElemRef, d.P2_idTypeElemRef);
  std::swap(d.P1_idElemRef, d.P2_idElemRef);
  std::swap(d.P1_idElemRefInterne, d.P2_idElemRefInterne);
  // The 3D ends are simply exchanged, as the points themselves do not move.
  std::swap(f_pointDeb, f_pointFin);
  if (f_courbe) f_courbe->inverser();
  // Done last, since the stored polylines still run in the old direction.
  invaliderCouture();
}

// The plan does the actual work and writes into this seam. polygone3d() dereferences the result
// straight after this call, so each path must leave f_polygone3d set.
void t_couture::CalculerPolygone3d() {
  if (f_polygone3d_Ok && f_polygone3d) return;
  if (t_plan_zones* plan = PlanParent()) {
    plan->CalculerPolygone3dCouture(*this);
    return;
  }
  // Outside a plan's tree there is no surface to lie on.
  f_polygone3d = std::make_unique<t_polygone_3d>();
  f_refTrianglesSurface = std::make_unique<t_listeRefTrianglesSurface>();
  // The empty result counts as valid, so it is returned until the next invalidation.
  f_polygone3d_Ok = true;
}

void t_couture::CalculerPolygone2dProjection() {
  if (f_polygone2d_projection_ok && f_polygone2d_projection) return;
  auto proj = std::make_unique<t_polygone_2d>();
  // Brings the 3D polyline up to date first if needed. The projection is built in a local object
  // and stored only when complete; without an outline it is empty but still marked valid.
  t_polygone_3d& P = polygone3d();
  if (t_contour_zone* contour = Get_ContourParent())
    for (const t_vect3& X : P.Items()) proj->ajouter(contour->Projeter_Point3d_Sur_PlanRef(X));
  f_polygone2d_projection = std::move(proj);
  f_polygone2d_projection_ok = true;
}

bool t_couture::reconstruireCouture(t_contour_zone* p_contour_zone) {
  t_plan_zones* plan = PlanParent();
  // A seam outside a plan reports false and is left unchanged.
  return plan && plan->reconstruireCouture(*this, p_contour_zone);
}

bool t_couture::reconstruireCoutureSelonContraintes(t_contour_zone* p_contour_zone) {
  t_plan_zones* plan = PlanParent();
  return plan && plan->reconstruireCoutureSelonContraintes(*this, p_contour_zone);
}

// Puts both ends in constraint mode 0 and leaves the other constraint values as they are. The zone
// passed in plays no part here.
void t_couture::ToutHomothetic(t_arbre_zones*) {
  f_dispoContraintes.modeP1 = 0;
  f_dispoContraintes.modeP2 = 0;
}

// ---- Operations

void t_couture::set_p1_p2(const t_vect2& p_p1, const t_vect2& p_p2, int32_t p_ip1, int32_t p_ip2) {
  // Takes points in the plane together with the outline edges that carry them. The 3D ends and the
  // corner indices are not refreshed here; CalculerPointsExtremites3D and
  // AssignerIndicesCoinsAvP1P2 do that.
  f_ip1 = p_ip1;
  f_ip2 = p_ip2;
  const t_vect3 p1{p_p1[0], p_p1[1], 0};
  const t_vect3 p2{p_p2[0], p_p2[1], 0};
  const t_vect3 dir = DirectionDepuisCorde(p1, p2);
  if (f_courbe) f_courbe->set_p1p2vectDir(p1, p2, dir);
  if (f_courbe_pince) f_courbe_pince->set_p1p2vectDir(p1, p2, dir);
  invaliderCouture();
}

// Drops the properties that the current type has no use for. SetTypeCouture does not call it, so
// after a change of type the old properties remain until this runs.
void t_couture::NettoyerProprietesCoutureSelonType() {
  if (!DansSetTypeCouture(kTypesLattes, f_TypeCouture)) {
    f_battenFSISettings.reset();
    f_BattenMechProp.reset();
    f_ListeBattenInternalPoints.reset();
  }
  if (f_TypeCouture != H_Ris) f_listeReefEyeletProp.reset();
  if (f_TypeCouture != H_Fenetre) {
    // Emptied rather than released, as the window polygons are meant to exist for every type.
    if (f_polygoneFenetre) f_polygoneFenetre->vider();
    if (f_listePolygoneFenetre) f_listePolygoneFenetre->vider();
  }
  // Mass settings are kept for the batten types and also for H_Null.
  if (f_TypeCouture != H_Null && !DansSetTypeCouture(kTypesLattes, f_TypeCouture)) f_additionalMassSettings.reset();
  if (f_TypeCouture == H_KosmetikSeam) f_modeExportTraceDecoupeCouture = 1;
}

// ---- Parent, ends on the zone outline and corners

t_plan_zones* t_couture::PlanParent() const { return f_parent ? f_parent->parent() : nullptr; }

// The flag set at construction selects which of the zone's two outlines is used; the result is nil
// without a parent.
t_contour_zone* t_couture::Get_ContourParent() const {
  if (!f_parent) return nullptr;
  return f_ContourNonFlatZone ? f_parent->contour_Non_Flat_zone() : f_parent->contour();
}

int32_t t_couture::GetTypePlanParent() const { return f_parent ? zone_delimitation::Get_Type_Plan(*f_parent) : -1; }

// Finds the 3D position of each end by carrying its position along a projected outline edge over
// to the same edge in 3D. False when the outline is missing or an index is out of range; an end
// that cannot be placed keeps its former position.
bool t_couture::CalculerPointsExtremites3D(const t_vect2& p_p1, const t_vect2& p_p2) {
  t_contour_zone* contour = f_parent ? f_parent->contour() : nullptr;
  if (!contour || !contour->polygone() || !contour->Get_polygone_projete()) return false;
  const t_polygone_2d& R = *contour->Get_polygone_projete();
  const t_polygone_3d& P = *contour->polygone();
  auto placer = [&](const t_vect2& p, int32_t i, t_vect3& pv_point) {
    // The smaller count keeps the index valid in both outlines.
    const int32_t n = std::min(R.Count(), P.Count());
    if (i < 0 || i >= n || n < 1) return false;
    // The edge after the last point closes the outline: with n = 5 and i = 4, j is 0.
    const int32_t j = (i + 1) % n;
    const V2 seg = of(R.Items()[size_t(j)]) - of(R.Items()[size_t(i)]);
    const V3 seg3 = of(P.Items()[size_t(j)]) - of(P.Items()[size_t(i)]);
    const double l = norm(seg);
    if (l > 0) {
      const V2 v = of(p) - of(R.Items()[size_t(i)]);
      // For a projected edge from (0,0) to (10,0) and a point (4,0), f is 0.4; if the 3D edge runs
      // from (0,0,0) to (10,0,5), the end lands at (4,0,2). The ratio is not limited to 0..1, so
      // an end may lie beyond the edge.
      double f = norm(v) / l;
      // A length has no sign, so a point behind the start of the edge needs this: (-2,0) on the
      // same edge gives -0.2.
      if (dot(v, seg) < 0) f = -f;
      pv_point = single(of(P.Items()[size_t(i)]) + f * seg3);
    } else {
      // An edge of no length would mean a division by zero, so its start point is used.
      pv_point = P.Items()[size_t(i)];
    }
    return true;
  };
  // Both ends are placed before the results are combined; joining the calls with && would skip the
  // second end when the first fails.
  const bool ok1 = placer(p_p1, f_ip1, f_pointDeb);
  const bool ok2 = placer(p_p2, f_ip2, f_pointFin);
  return ok1 && ok2;
}

void t_couture::get_indiceCoinAvantEtApresPourChaqueExtremiteCouture(int32_t& pv_idCoinAvP1, int32_t& pv_idCoinAvP2,
                                                                     int32_t& pv_idCoinApP1, int32_t& pv_idCoinApP2) {
  t_contour_zone* contour = Get_ContourParent();
  if (!f_parent || !contour) {
    // -1 marks an unknown corner, and all four outputs are set so that none is left undefined.
    pv_idCoinAvP1 = pv_idCoinAvP2 = pv_idCoinApP1 = pv_idCoinApP2 = -1;
    HoteLogiciel().Informer("Error : Seam corner index assignation\r\nPlease report this error to the support service");
    return;
  }
  contour->get_indiceCoinAvantEtApres(f_ip1, pv_idCoinAvP1, pv_idCoinApP1);
  contour->get_indiceCoinAvantEtApres(f_ip2, pv_idCoinAvP2, pv_idCoinApP2);
}

void t_couture::AssignerIndicesCoinsAvP1P2() {
  // The corners after each end are asked for only because the call returns them; just the ones
  // before are kept.
  int32_t ap1 = -1, ap2 = -1;
  get_indiceCoinAvantEtApresPourChaqueExtremiteCouture(f_indiceCoinAv1, f_indiceCoinAv2, ap1, ap2);
}

void t_couture::MemoriserCoinsZone() {
  t_contour_zone* contour = f_parent ? f_parent->contour() : nullptr;
  t_polygone_2d* coins = contour ? contour->Get_coins_projete() : nullptr;
  // Takes a copy of the projected corners as they are now, so later changes to the zone do not
  // alter it. Without corners any earlier copy is dropped.
  f_polyCoinsZonePrevPourReconstructionSelonContraintes = coins ? std::make_unique<t_polygone_2d>(*coins) : nullptr;
}

// ---- Properties

float t_couture::corde() const { return f_courbe ? f_courbe->Lc() : 0.0f; }

t_polygone_3d& t_couture::polygone3d() {
  // Computed on first use and kept until invaliderCouture() destroys it, so the returned reference
  // should not be held across a change to the seam.
  if (!f_polygone3d_Ok || !f_polygone3d) CalculerPolygone3d();
  return *f_polygone3d;
}

t_polygone_2d& t_couture::polygone2d_projection() {
  if (!f_polygone2d_projection_ok || !f_polygone2d_projection) CalculerPolygone2dProjection();
  return *f_polygone2d_projection;
}

void t_couture::SetmodeProjectionSurMaillagePanneau(bool p_valeur) {
  f_modeProjectionSurMaillagePanneau = p_valeur;
  // Invalidates even if the value is the same, so a repeated call costs a new computation.
  invaliderCouture();
}

void t_couture::SetLongueurElemCalculee(float p_valeur) {
  f_LongueurElemCalculee = p_valeur;
  invaliderCouture();
}

void t_couture::SetTypeCouture(t_TypeCouture p_valeur) {
  const t_TypeCouture ancien = f_TypeCouture;
  f_TypeCouture = p_valeur;
  // Setting the same type again leaves the colour alone, and so does a change from one batten type
  // to another; a colour set otherwise survives both. Any other change replaces it.
  if (ancien == p_valeur) return;
  if (DansSetTypeCouture(kTypesLattes, ancien) && DansSetTypeCouture(kTypesLattes, p_valeur)) return;
  f_couleurMaillage = CouleurSelonType(p_valeur);
}

void t_couture::SetAncragePossibleSurContourEtendu(bool p_valeur) {
  f_AncragePossibleSurContourEtendu = p_valeur;
  f_CoutureDansPlanProjection = p_valeur;
}

void t_couture::SetLinearMass(float p_massePerMetre) {
  // Settings are created only for a mass above 1e-6, so 0 on a seam without settings does nothing.
  // On a seam that has them, the low value is written first and the object then goes if isEmpty()
  // finds nothing else in it.
  if (p_massePerMetre > kMasseLineiqueNulle) {
    if (!f_additionalMassSettings) f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
    f_additionalMassSettings->f_LinearMassKGpM = p_massePerMetre;
  } else if (f_additionalMassSettings) {
    f_additionalMassSettings->f_LinearMassKGpM = p_massePerMetre;
    RemoveAdditionalMassSettingsIfEmpty();
  }
}

void t_couture::RemoveAdditionalMassSettingsIfEmpty() {
  if (f_additionalMassSettings && f_additionalMassSettings->isEmpty()) f_additionalMassSettings.reset();
}

void t_couture::CheckListeReefEyeletProp(bool p_createMemeSiVide) {
  // An empty list is treated as none. With p_createMemeSiVide true the list exists afterwards,
  // possibly empty; with false it is either nil or has entries.
  if (f_listeReefEyeletProp && f_listeReefEyeletProp->Count() == 0) f_listeReefEyeletProp.reset();
  if (p_createMemeSiVide && !f_listeReefEyeletProp) f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
}

void t_couture::AjusterPointsTropProchesLimites(float p_facteur) {
  // Other kinds of curve are left unchanged, and the cast of a nil curve gives nil, so a seam
  // without a curve is accepted.
  if (auto* spline = dynamic_cast<t_courbe_spolaire*>(f_courbe.get()))
    spline->AjusterPointsTropProchesLimites(p_facteur);
}
