/*
 * Holds a zone's outline and corners in space and derives from them a mean normal, a barycentre, a
 * reference plane and flat copies of the shapes. Derived values are computed on first request and
 * kept behind flags: the projections need the plane, and the plane needs the barycentre and the
 * normal. The setters for points and indices leave these caches alone, so after a change of points
 * invaliderContourZone has to run before derived values are read again. The remaining methods
 * prolong sharp corners on the flat outline and measure positions along the spatial one.
 */
#include "sail/zones/ke_contourzones.h"

#include "sail/zones/voile_zones.h"

#include <cmath>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"

namespace {

// Below this clew-tack distance the sail gives no usable reference direction.
constexpr float kDistanceMinAmureEcoute = 0.01f;
// Corner edges shorter than this fraction of the longest do not count.
constexpr float kFractionAreteCoinCourte = 1.0f / 50.0f;
constexpr float kSeuilFermetureCoins = 1e-8f;
constexpr float kSeuilCoinsAlignes = 0.05f;
constexpr float kSeuilNormaleNulle = 1e-8f;
constexpr double kLongueurMinBarycentre = 1e-10;
// Turn above which a corner gets its edges prolonged (pi / 5).
constexpr float kAngleCoinVif = 0.6283185307179586f;
constexpr double kLongueurMinSegmentPlan = 1e-10;

// The provider lives in a function-local static returned by reference, so
// SetFournisseurSurfaceMoule and SurfaceMouleDeVoile work on the same slot for the whole program.
t_fournisseurSurfaceMoule& FournisseurMoule() {
  static t_fournisseurSurfaceMoule fournisseur = nullptr;
  return fournisseur;
}

t_vect3 Moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

double ScalaireDouble(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

t_vect3 Unitaire(t_vect3 v) {
  normer_3d(v);
  return v;
}

// Whether the corners are too few or too aligned to give the zone's normal.
bool CoinsInutilisablesPourNormale(const t_polygone_3d& p_coins) {
  const int32_t n = p_coins.Count();
  if (n < 4) return true;
  std::vector<float> longueursCarre;
  float maxi = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const float l2 = distance_carre_3d(p_coins.get_element(i), p_coins.get_element(i + 1));
    longueursCarre.push_back(l2);
    if (l2 > maxi) maxi = l2;
  }
  // The lengths are squared, so the fraction is applied twice: with a longest edge of 10, the
  // limit is 100 / 2500 = 0.04, and edges shorter than 0.2 do not count.
  const float seuil = maxi * kFractionAreteCoinCourte * kFractionAreteCoinCourte;
  int32_t nbAretes = 0;
  for (float l2 : longueursCarre)
    if (l2 >= seuil) ++nbAretes;
  if (nbAretes < 3) return true;
  return n < 6 && p_coins.PointsAlignes(kSeuilCoinsAlignes, p_coins.IsFerme(kSeuilFermetureCoins));
}

// Normalised mean of the mould's local normals at the outline points.
t_vect3 NormaleMoyenneSurMoule(t_surface_trimora& p_moule, const t_polygone_3d& p_polygone) {
  double somme[3] = {0, 0, 0};
  // Each stored point weighs the same whatever the spacing, so closely spaced stretches of the
  // outline count for more.
  for (const t_vect3& p : p_polygone.Items()) {
    const t_vect3 n = p_moule.CalculNormaleLocaleApprox(p);
    for (int k = 0; k < 3; ++k) somme[k] += n[k];
  }
  return Unitaire({float(somme[0]), float(somme[1]), float(somme[2])});
}

bool NormaleNulle(const t_vect3& n) {
  return std::fabs(n[0]) < kSeuilNormaleNulle && std::fabs(n[1]) < kSeuilNormaleNulle &&
         std::fabs(n[2]) < kSeuilNormaleNulle;
}

}  // namespace

t_fournisseurSurfaceMoule SetFournisseurSurfaceMoule(t_fournisseurSurfaceMoule p_fournisseur) {
  return std::exchange(FournisseurMoule(), p_fournisseur);
}

t_surface_trimora* SurfaceMouleDeVoile(t_voile_zones* p_voile) {
  // A null sail is answered here and does not reach the provider, which otherwise takes precedence
  // over the sail's own mould.
  if (!p_voile) return nullptr;
  if (FournisseurMoule()) return FournisseurMoule()(p_voile);
  return p_voile->surfaceMoule();
}

// The frame does not depend on where the plane passes: the origin cancels out.
void CalculerRepereSurTriangleVoile(const t_skeleton* p_skeleton, const t_vect3& /*p_origine*/,
                                    const t_vect3& p_normale, t_vect3& pv_V, t_vect3& pv_U) {
  // The X axis serves when there is no skeleton or when ecoute and amure are too close to give a
  // direction.
  t_vect3 d{1, 0, 0};
  if (p_skeleton) {
    const t_triangle tri = p_skeleton->GetTriangle();
    if (distance_3d(tri.ecoute, tri.amure) >= kDistanceMinAmureEcoute) {
      const t_vect3 axe = Unitaire(p_normale);
      t_vect3 tourne;
      rotation_autour_axe_3d(origine_3d, axe, Unitaire(Moins(tri.amure, tri.ecoute)),
                             -p_skeleton->defaultSailOrientation(), tourne);
      d = tourne;
    }
  }
  // The foot of O + d on the plane, taken from O: d less its normal part.
  const double dn = ScalaireDouble(d, p_normale);
  // This removes the whole normal part only for a unit normal. With normal (0,0,1) and d (1,0,0),
  // U is (1,0,0) and V, the cross product of the normal and U, is (0,1,0).
  t_vect3 u{float(d[0] - dn * p_normale[0]), float(d[1] - dn * p_normale[1]), float(d[2] - dn * p_normale[2])};
  normer_3d(u);
  pv_U = u;
  produit_vectoriel_3d(p_normale, u, pv_V);
}

// ---- Construction and ownership

t_contour_zone::t_contour_zone(std::unique_ptr<t_polygone_3d> p_coins, std::unique_ptr<t_polygone_3d> p_polygone,
                               std::unique_ptr<t_liste_indice> p_indices_coins,
                               std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                               std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou, t_skeleton* p_skeletonParent)
    : f_coins(std::move(p_coins)),
      f_polygone(std::move(p_polygone)),
      f_indices_coins(std::move(p_indices_coins)),
      f_indices_coinsAvecRecou(std::move(p_indices_coinsAvecRecou)),
      f_coinsAvecRecou(std::move(p_coinsAvecRecou)),
      f_skeletonParent(p_skeletonParent) {
  if (!f_coinsAvecRecou && f_coins) f_coinsAvecRecou = t_polygone_3d::copie(*f_coins);
  if (!f_indices_coinsAvecRecou && f_indices_coins) f_indices_coinsAvecRecou = t_liste_indice::copie(*f_indices_coins);
}

t_contour_zone::~t_contour_zone() = default;

std::unique_ptr<t_contour_zone> t_contour_zone::copie(const t_contour_zone& p_source) {
  auto copieCoins = [&]() { return p_source.f_coins ? t_polygone_3d::copie(*p_source.f_coins) : nullptr; };
  auto copieIndices = [&]() {
    return p_source.f_indices_coins ? t_liste_indice::copie(*p_source.f_indices_coins) : nullptr;
  };
  auto resultat = std::make_unique<t_contour_zone>(
      copieCoins(), p_source.f_polygone ? t_polygone_3d::copie(*p_source.f_polygone) : nullptr, copieIndices(),
      copieCoins(), copieIndices(), p_source.f_skeletonParent);
  resultat->f_mode_projection = p_source.f_mode_projection;
  resultat->f_recou_zone = p_source.f_recou_zone;
  // Normal and barycentre travel with their flags, so the copy need not recompute them; the plane
  // and the projections are not carried over.
  resultat->f_normale_moyenne = p_source.f_normale_moyenne;
  resultat->f_normale_moyenne_ok = p_source.f_normale_moyenne_ok;
  // Assigned directly, because SetMethodForNormaleMoyenne would clear the validity flags.
  resultat->f_MethodForNormaleMoyenne = p_source.f_MethodForNormaleMoyenne;
  resultat->f_barycentre_coins = p_source.f_barycentre_coins;
  resultat->f_barycentre_coins_ok = p_source.f_barycentre_coins_ok;
  resultat->f_is_contour_FlatZone = p_source.f_is_contour_FlatZone;
  return resultat;
}

void t_contour_zone::Set_coins(std::unique_ptr<t_polygone_3d> p_coins) {
  // The argument may hold the very object the field owns. Releasing it keeps its destructor from
  // deleting that object under the field; the other pointer setters do the same.
  if (p_coins.get() == f_coins.get()) {
    (void)p_coins.release();
    return;
  }
  f_coins = std::move(p_coins);
}

void t_contour_zone::Set_polygone(std::unique_ptr<t_polygone_3d> p_polygone) {
  if (p_polygone.get() == f_polygone.get()) {
    (void)p_polygone.release();
    return;
  }
  f_polygone = std::move(p_polygone);
}

// Also replaces the AvecRecou indices with a copy, so a distinct set has to be given through
// Set_indices_coinsAvecRecou after this call, not before.
void t_contour_zone::Set_indices_coins(std::unique_ptr<t_liste_indice> p_indices) {
  if (p_indices.get() != f_indices_coins.get()) f_indices_coins = std::move(p_indices);
  else (void)p_indices.release();
  f_indices_coinsAvecRecou = f_indices_coins ? t_liste_indice::copie(*f_indices_coins) : nullptr;
}

void t_contour_zone::Set_indices_coinsAvecRecou(std::unique_ptr<t_liste_indice> p_indices) {
  if (p_indices.get() == f_indices_coinsAvecRecou.get()) {
    (void)p_indices.release();
    return;
  }
  f_indices_coinsAvecRecou = std::move(p_indices);
}

void t_contour_zone::SetcoinsAvecRecou(std::unique_ptr<t_polygone_3d> p_coinsAvecRecou) {
  if (p_coinsAvecRecou.get() == f_coinsAvecRecou.get()) {
    (void)p_coinsAvecRecou.release();
    return;
  }
  f_coinsAvecRecou = std::move(p_coinsAvecRecou);
}

void t_contour_zone::SetMethodForNormaleMoyenne(int32_t p_methode) {
  f_MethodForNormaleMoyenne = p_methode;
  invaliderContourZone();
}

// Frees the projections, so pointers obtained earlier from coins_projete, polygone_projete or
// coinsAvecRecou_projete are dead after this call.
void t_contour_zone::invaliderContourZone() {
  f_coins_projete.reset();
  f_polygone_projete.reset();
  f_coinsAvecRecou_projete.reset();
  f_coins_projete_ok = f_polygone_projete_ok = f_coinsAvecRecou_projete_ok = false;
  f_barycentre_coins_ok = false;
  f_normale_moyenne_ok = false;
  f_PlanRef_ok = false;
}

void t_contour_zone::FreeAndNilPolyAndIndices() {
  f_coins.reset();
  f_polygone.reset();
  f_indices_coins.reset();
  f_coinsAvecRecou.reset();
  f_indices_coinsAvecRecou.reset();
}

void t_contour_zone::FreeAndNilCoinAndIndiceAvecRecou() {
  f_coinsAvecRecou.reset();
  f_indices_coinsAvecRecou.reset();
}

// ---- Mean normal, barycentre, reference plane

t_vect3 t_contour_zone::Normale_Moyenne() {
  if (!f_normale_moyenne_ok) {
    calculerNormaleMoyenne();
    f_normale_moyenne_ok = true;
  }
  return f_normale_moyenne;
}

void t_contour_zone::calculerNormaleMoyenne() {
  // A flat zone takes the Z axis whatever its points, and skips the orientation step at the end.
  if (f_is_contour_FlatZone) {
    f_normale_moyenne = {0, 0, 1};
    return;
  }
  f_MethodForNormaleMoyenne = f_skeletonParent ? f_skeletonParent->MethodForNormaleMoyenneZone() : 1;

  static const t_polygone_3d kVide;
  const t_polygone_3d& polygone = f_polygone ? *f_polygone : kVide;
  const t_polygone_3d* choisi = &polygone;
  // The corners are preferred to the full outline unless they are too few, have too few long edges
  // or are aligned.
  if (f_coins && !CoinsInutilisablesPourNormale(*f_coins)) choisi = f_coins.get();

  t_surface_trimora* moule = nullptr;
  if (f_MethodForNormaleMoyenne == 2 && f_skeletonParent && f_skeletonParent->parent())
    moule = SurfaceMouleDeVoile(static_cast<t_voile_zones*>(f_skeletonParent->parent()));  // the only owner kind

  t_vect3 n;
  if (moule) {
    n = NormaleMoyenneSurMoule(*moule, polygone);
  } else {
    const bool nouvelleMethode = f_MethodForNormaleMoyenne == 1 || f_MethodForNormaleMoyenne == 2;
    const t_vect3 refDir{0, 0, 1};
    n = choisi->GetNormaleMoyenne(nouvelleMethode, refDir);
    // Corners that cancel out give a null normal; the full outline is then tried in their place.
    if (NormaleNulle(n) && choisi != &polygone) n = polygone.GetNormaleMoyenne(nouvelleMethode, refDir);
  }
  if (f_skeletonParent) {
    const t_triangle tri = f_skeletonParent->GetTriangle();
    t_vect3 ref;
    produit_vectoriel_3d(Moins(tri.drisse, tri.amure), Moins(tri.ecoute, tri.amure), ref);
    // Turns the normal to the side of the sail's triangle. With amure (0,0,0), ecoute (1,0,0) and
    // drisse (0,1,0), ref is (0,0,-1), so a normal of (0,0,1) becomes (0,0,-1).
    if (ScalaireDouble(n, ref) < 0) n = {-n[0], -n[1], -n[2]};
  }
  normer_3d(n);
  f_normale_moyenne = n;
}

t_vect3 t_contour_zone::Barycentre_coins() {
  if (f_barycentre_coins_ok) return f_barycentre_coins;
  const int32_t n = f_coins ? f_coins->Count() : 0;
  double somme[3] = {0, 0, 0};
  double longueurTotale = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const t_vect3 a = f_coins->get_element(i), b = f_coins->get_element(i + 1);
    const double l = distance_3d(a, b);
    // Each edge's midpoint counts by its length, so extra corners on a straight side do not shift
    // the result. Corners (0,0,0), (4,0,0), (4,2,0) have edges of 4 and 2 with midpoints (2,0,0)
    // and (4,1,0), which gives x = (8 + 8) / 6 = 2.67 and y = (0 + 2) / 6 = 0.33.
    for (int k = 0; k < 3; ++k) somme[k] += (double(a[k]) + b[k]) / 2 * l;
    longueurTotale += l;
  }
  if (longueurTotale > kLongueurMinBarycentre) {
    for (int k = 0; k < 3; ++k) f_barycentre_coins[size_t(k)] = float(somme[k] / longueurTotale);
  } else if (n == 1) {
    f_barycentre_coins = f_coins->get_element(0);
  } else if (n > 1) {
    milieu_3d(f_coins->get_element(0), f_coins->get_element(1), f_barycentre_coins);
  } else {
    f_barycentre_coins = origine_3d;
  }
  f_barycentre_coins_ok = true;
  return f_barycentre_coins;
}

void t_contour_zone::calculerPlanRef() {
  if (f_PlanRef_ok) return;
  const t_vect3 origine = Barycentre_coins();
  const t_vect3 normale = Normale_Moyenne();
  CalculerRepereSurTriangleVoile(f_skeletonParent, origine, normale, f_PlanRef_V, f_PlanRef_U);
  f_PlanRef_Norm = normale;
  f_PlanRef_ok = true;
}

t_vect3 t_contour_zone::PlanRef_U() {
  calculerPlanRef();
  return f_PlanRef_U;
}

t_vect3 t_contour_zone::PlanRef_V() {
  calculerPlanRef();
  return f_PlanRef_V;
}

t_vect3 t_contour_zone::PlanRef_Normale() {
  calculerPlanRef();
  return f_PlanRef_Norm;
}

t_vect3 t_contour_zone::Get_Normale_z(float) { return PlanRef_Normale(); }

t_vect3 t_contour_zone::Get_Vect_Haut() { return PlanRef_V(); }

// ---- Plane conversions

t_vect2 t_contour_zone::Projeter_Point3d_Sur_PlanRef(const t_vect3& p_Point) {
  calculerPlanRef();
  const t_vect3 O = Barycentre_coins(), &N = f_PlanRef_Norm;
  // h is the signed distance along N that brings the point onto the plane. With O at the origin, N
  // (0,0,1) and U, V on the X and Y axes, point (3,2,5) gives h = -5, foot (3,2,0) and result
  // (3,2).
  const double h = ScalaireDouble(Moins(O, p_Point), N);
  t_vect3 w;
  for (size_t k = 0; k < 3; ++k) w[k] = float(p_Point[k] + h * N[k]) - O[k];
  return {float(ScalaireDouble(w, f_PlanRef_U)), float(ScalaireDouble(w, f_PlanRef_V))};
}

std::unique_ptr<t_polygone_2d> t_contour_zone::Projeter_Poly3d_Sur_PlanRef(const t_polygone_3d& p_poly3d) {
  auto resultat = std::make_unique<t_polygone_2d>();
  resultat->SetCapacity(p_poly3d.Count());
  // Point count and order are kept, so an index into the spatial outline is valid for the flat one
  // too.
  for (const t_vect3& p : p_poly3d.Items()) resultat->ajouter(Projeter_Point3d_Sur_PlanRef(p));
  return resultat;
}

// Inverse of Projeter_Point3d_Sur_PlanRef for points on the plane; for others the height is lost,
// so (3,2,5) in that example comes back as (3,2,0).
t_vect3 t_contour_zone::Coord3D_PointProjete(const t_vect2& p_point) {
  calculerPlanRef();
  const t_vect3 O = Barycentre_coins();
  t_vect3 r;
  for (size_t k = 0; k < 3; ++k)
    r[k] = float(O[k] + double(p_point[0]) * f_PlanRef_U[k] + double(p_point[1]) * f_PlanRef_V[k]);
  return r;
}

t_vect3 t_contour_zone::aplatirSurPlanRef(const t_vect3& p_point) {
  return Coord3D_PointProjete(Projeter_Point3d_Sur_PlanRef(p_point));
}

void t_contour_zone::calculerProjections() {
  // One pass fills the three projections, so the three flags rise together whichever accessor
  // asked.
  f_coins_projete_ok = f_polygone_projete_ok = f_coinsAvecRecou_projete_ok = true;
  // Without corners the outline's projection is empty too, even when an outline exists.
  if (!f_coins || f_coins->Count() == 0) {
    f_coins_projete = std::make_unique<t_polygone_2d>();
    f_polygone_projete = std::make_unique<t_polygone_2d>();
    f_coinsAvecRecou_projete = std::make_unique<t_polygone_2d>();
    return;
  }
  static const t_polygone_3d kVide;
  f_coins_projete = Projeter_Poly3d_Sur_PlanRef(*f_coins);
  f_polygone_projete = Projeter_Poly3d_Sur_PlanRef(f_polygone ? *f_polygone : kVide);
  f_coinsAvecRecou_projete = Projeter_Poly3d_Sur_PlanRef(f_coinsAvecRecou ? *f_coinsAvecRecou : kVide);
}

t_polygone_2d* t_contour_zone::coins_projete() {
  if (!f_coins_projete_ok) calculerProjections();
  return f_coins_projete.get();
}

t_polygone_2d* t_contour_zone::polygone_projete() {
  if (!f_polygone_projete_ok) calculerProjections();
  return f_polygone_projete.get();
}

t_polygone_2d* t_contour_zone::coinsAvecRecou_projete() {
  if (!f_coinsAvecRecou_projete_ok) calculerProjections();
  return f_coinsAvecRecou_projete.get();
}

// ---- Extensions, corners around a point, developed positions

void t_contour_zone::get_ExtensionsPolyContour(t_liste_polygone_2d* p_listeExtensionsPolysContour,
                                               t_liste_indice* p_listeIndiceExtensionsPolysContour) {
  if (!f_indices_coinsAvecRecou) return;
  t_polygone_2d& poly = *polygone_projete();
  const t_cadre cadre = coinsAvecRecou_projete()->Cadre(true);
  // The extension length follows the zone's size: a 4 by 2 frame gives 3.
  const float L = (cadre.hauteur + cadre.largeur) / 2;

  auto ajouterExtension = [&](const t_vect2& p_coin, const t_vect2& p_voisin, int32_t p_indice) {
    t_vect2 u;
    // The direction runs from the neighbour through the corner, so the extension prolongs the edge
    // outwards: neighbour (0,0), corner (2,0) and L = 3 give an end at (5,0).
    vecteur_unitaire_2pts_2d(p_voisin, p_coin, u);
    // Either list may be null; when both are given, they gain their entries in step.
    if (p_listeExtensionsPolysContour) {
      auto extension = std::make_unique<t_polygone_2d>();
      extension->ajouter(p_coin);
      t_vect2 bout;
      point_plus_vecteur_2d(p_coin, u, bout, L);
      extension->ajouter(bout);
      p_listeExtensionsPolysContour->Ajouter(std::move(extension));
    }
    if (p_listeIndiceExtensionsPolysContour) p_listeIndiceExtensionsPolysContour->ajouter(p_indice);
  };

  for (int32_t k = 0; k < f_indices_coinsAvecRecou->Count(); ++k) {
    const int32_t i = f_indices_coinsAvecRecou->get_valeur(k);
    if (i < 0 || i >= poly.Count()) continue;  // an index the outline no longer has
    // A turn of up to 36 degrees is treated as smooth; a square corner turns by 90 and gets its
    // two extensions.
    if (std::fabs(poly.AngleAuPoint(i, /*p_sauteFin=*/true, /*p_polyFerme=*/true)) <= kAngleCoinVif) continue;
    const t_vect2 coin = poly.get_element(i);
    // An edge is named by its first point: the incoming one by the previous index, the outgoing
    // one by the corner itself.
    ajouterExtension(coin, poly.PointPrecedentNonConfondu(i, true, true), poly.IndicePrecedent(i, true, true));
    ajouterExtension(coin, poly.PointSuivantNonConfondu(i, true, true), i);
  }
}

void t_contour_zone::get_indiceCoinAvantEtApres(int32_t p_indicePtSurContour, int32_t& pv_idCoinAv,
                                                int32_t& pv_idCoinAp) const {
  const int32_t n = f_indices_coins ? f_indices_coins->Count() : 0;
  int32_t c = 0;
  // Keeps the last corner at or before the point, leaving out the final one so that a next corner
  // exists. With indices 0, 10, 20, 30, point 12 gives corners 1 and 2, and point 35 gives 2 and
  // 3.
  for (int32_t j = 0; j + 1 < n; ++j)
    if (f_indices_coins->get_valeur(j) <= p_indicePtSurContour) c = j;
  pv_idCoinAv = c;
  pv_idCoinAp = c + 1 >= n ? 0 : c + 1;
}

void t_contour_zone::get_PositionPointParRapportAuxCoinsDonnes(const t_vect3& p_Pt, int32_t p_idPt, int32_t p_indAv,
                                                               int32_t p_indAp, bool p_AncreeSurContourEtendu,
                                                               bool p_CoutureDansPlanProjection, float& pv_ldev,
                                                               float& pv_ldevAv) {
  // The outline and the corner indices must exist, and p_indAv and p_indAp must be valid positions
  // in the index list.
  const t_polygone_3d& poly = *f_polygone;
  const int32_t dernier = poly.Count() - 1;
  // Index 0 is the closing duplicate of the last point: the walk wraps from the last to 1.
  auto suivant = [dernier](int32_t j) { return j >= dernier ? 1 : j + 1; };
  const int32_t a = f_indices_coins->get_valeur(p_indAv);
  int32_t b = f_indices_coins->get_valeur(p_indAp);
  // An after-corner on index 0 is the closing point: the walk would never stand on 0.
  if (b == 0) b = dernier;

  // T is the length from corner to corner, C the part up to p_idPt. With four unit sides stored as
  // points 0 to 4, a = 3 and b = 1 walk 3, 4, 1: T = 2, and p_idPt = 4 gives C = 1.
  double T = 0, C = 0;
  int32_t j = a;
  // The step limit ends the walk after about one round when b is not met.
  for (int32_t pas = 0; j != b && pas <= dernier; ++pas) {
    const int32_t k = suivant(j);
    T += distance_3d(poly.get_element(j), poly.get_element(k));
    j = k;
    if (j == p_idPt) C = T;
  }

  const t_vect3 P0 = poly.get_element(p_idPt), P1 = poly.get_element(suivant(p_idPt));
  const t_vect3 segment = Unitaire(Moins(P1, P0));
  double position;
  if (p_AncreeSurContourEtendu) {
    const t_vect3 A = aplatirSurPlanRef(P0), B = aplatirSurPlanRef(P1);
    const t_vect3 e = Unitaire(Moins(B, A));
    // The projection is not clamped, so a point off the contour can give a negative value before
    // A, or more than T past B. Outside the first segment, p_idPt is taken to start the segment
    // that ends on the after-corner.
    position = p_idPt == a ? ScalaireDouble(Moins(p_Pt, A), e) : T + ScalaireDouble(Moins(p_Pt, B), e);
  } else if (p_CoutureDansPlanProjection) {
    const t_vect3 A = aplatirSurPlanRef(P0), B = aplatirSurPlanRef(P1);
    const double lAB = distance_3d(A, B);
    // t is the fraction along the flat segment, carried over to the spatial one. A point halfway
    // along a flat length of 2 lands halfway along a spatial length of 2.5, so 1.25 past C. A
    // segment flattened to nothing gives t = 0, hence P0.
    const double t = lAB > kLongueurMinSegmentPlan ? ScalaireDouble(Moins(p_Pt, A), Unitaire(Moins(B, A))) / lAB : 0;
    t_vect3 Q;
    for (size_t k = 0; k < 3; ++k) Q[k] = float(P0[k] + t * (double(P1[k]) - P0[k]));
    position = C + ScalaireDouble(Moins(Q, P0), segment);
  } else {
    position = C + ScalaireDouble(Moins(p_Pt, P0), segment);
  }
  pv_ldev = float(T);
  pv_ldevAv = float(position);
}
