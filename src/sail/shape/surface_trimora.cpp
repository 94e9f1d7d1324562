// The surface base: rebuild rule, stitching, the triangle walk and the searches.

#include "sail/shape/surface_trimora.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/voile_forme.h"
#include "scene/elt3d_complexe.h"

using namespace dbl;

namespace {

// Finds where a line meets the surface by trying the cheap way first. A search starts from the
// triangle that answered the previous one, walks over neighbour links towards the line, then tries
// the patches one by one, and may settle for the plane of the nearest triangle. The links across
// patch borders come from LierTrianglesEntrePatchs, and the walk cannot leave a patch without
// them. Triangles are held by the patches and referred to by plain pointers, so a rebuild must
// clear the remembered triangle before the patches change. The remaining methods are base versions
// that throw, or that handle settings and validity flags.
constexpr int32_t kIterationsParcours = 26;
// Below this size a line counts as parallel to the triangle or plane.
constexpr double kDeterminantMin = 1e-7;
constexpr double kToleranceBarycentrique = 1e-9;
// A neighbour whose centre lies this far (squared) from the line is never a step.
constexpr float kDistanceVoisinMax = 1e6f;
constexpr float kDistanceRangement = 1e10f;
// Bound added to the outline distance of the nearest patch for its nearest triangle.
constexpr float kMargeTriangleProche = 0.02f;
constexpr float kDistanceFallbackIntersection = 1e11f;
// The threshold is the square of a hundredth of the tack-clew distance.
constexpr float kDiviseurSeuil = 10000.0f;
constexpr float kSeuilPolyligne = 0.01f;
const t_vect3 kAxeX{1, 0, 0};

bool directionNulle(const t_vect3& u) { return u[0] == 0 && u[1] == 0 && u[2] == 0; }

// The line meets the triangle (edges included, with the barycentric slack).
bool toucheTriangle(const t_vect3& A, const t_vect3& u, const t_triangleSurface& T) {
  // Barycentric test without division: a and b are the coordinates multiplied by det. With det =
  // 0.5, a = 0.1 and b = 0.2 is a hit, while a = 0.3 and b = 0.3 misses because the sum exceeds
  // 0.5. The line runs both ways, so a triangle behind A counts too.
  const V3 E1 = of(T.edges[0]), E2 = of(T.edges2inversee), U = of(u);
  const V3 p = cross(U, E2);
  const double det = dot(E1, p);
  const V3 Tv = of(A) - of(*T.vertex[0]);
  if (det > kDeterminantMin) {
    const double a = dot(Tv, p);
    if (a < -kToleranceBarycentrique || a > det) return false;
    const double b = dot(U, cross(Tv, E1));
    return b >= -kToleranceBarycentrique && a + b <= det;
  }
  // For a triangle seen from its other side det is negative and the comparisons turn round, so
  // both faces can be hit.
  if (det < -kDeterminantMin) {
    const double a = dot(Tv, p);
    if (a > kToleranceBarycentrique || a < det) return false;
    const double b = dot(U, cross(Tv, E1));
    return b <= kToleranceBarycentrique && a + b >= det;
  }
  return false;
}

// k may be negative, so the point can lie behind A. X is left untouched when the line is nearly
// parallel to the plane.
bool ligneTouchePlan(const t_vect3& A, const t_vect3& u, const t_vect3& origine, const t_vect3& normale,
                     t_vect3& X) {
  const double den = dot(of(normale), of(u));
  if (std::fabs(den) < kDeterminantMin) return false;
  const double k = dot(of(normale), of(origine) - of(A)) / den;
  X = single(of(A) + k * of(u));
  return true;
}

// A null neighbour means that no triangle is linked across that edge.
bool utilisable(ptr_triangleSurface T, bool p_exclureMarge) { return T && !(p_exclureMarge && T->isTriangleMarge); }

}  // namespace

// ---- Construction

t_surface_trimora::t_surface_trimora()
    : f_courburePrincipales(std::make_unique<t_liste_polygone_3d>()),
      f_courburePrincipalesInverses(std::make_unique<t_liste_Boolean>()),
      f_courburePrincipalesAffichees(std::make_unique<t_liste_polygone_3d>()) {}

t_surface_trimora::~t_surface_trimora() = default;

// Does not return, which is why the base methods below that promise a value have no return
// statement. If it ever came back, they would run off their end, which is undefined behaviour.
void t_surface_trimora::AbstractSlot() { throw EAbstractError(SAbstractError); }

void t_surface_trimora::copie(const t_surface_trimora&) { AbstractSlot(); }
// getSlices asks for the contour before it cuts its first plane, so it ends in this exception
// wherever the base version is reached.
t_polygone_3d* t_surface_trimora::GetContour3D() { AbstractSlot(); }
t_liste_indice* t_surface_trimora::GetIndices_coins() { AbstractSlot(); }
t_elt3d_complexe* t_surface_trimora::GetMaillage_skelette() { AbstractSlot(); }
t_elt3d_complexe* t_surface_trimora::GetMaillage3D() { AbstractSlot(); }
t_elt3d_complexe* t_surface_trimora::get_maillageVerticales() { AbstractSlot(); }
t_vect3 t_surface_trimora::Coord3D(int32_t, float, float) { AbstractSlot(); }
bool t_surface_trimora::intersectionSurfaceDroite(const t_vect3&, const t_vect3&, t_bicubicSurfPoint&) {
  AbstractSlot();
}
std::unique_ptr<t_polygone_3d> t_surface_trimora::intersectionContourPlan(const t_vect3&, const t_vect3&,
                                                                          const t_vect3&) {
  AbstractSlot();
}
t_vect3 t_surface_trimora::point_aCondition_perpGu(const t_bicubicSurfPoint&, float) { AbstractSlot(); }
t_vect3 t_surface_trimora::Surf_Pt_Guindant_a(float, float&, int32_t&) { AbstractSlot(); }
t_bicubicSurfPoint t_surface_trimora::Surf_Pt_Guindant_a(float) { AbstractSlot(); }
t_vect3 t_surface_trimora::calculNormale(int32_t, float, float) { AbstractSlot(); }
t_vect3 t_surface_trimora::cote_z(float, float, bool&) { AbstractSlot(); }
// The two exports do nothing instead of throwing, so calling them on the base has no effect.
void t_surface_trimora::ExportSurfaceTriangle(const std::string&) {}
void t_surface_trimora::ExportSurfaceTriangle2(const std::string&) {}
void t_surface_trimora::remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d&) { AbstractSlot(); }
void t_surface_trimora::FillListPointSurfaceUsingVerticals(int32_t&, int32_t&, t_liste_vect3*, t_liste_polygone_3d*,
                                                           bool) {
  AbstractSlot();
}
void t_surface_trimora::FillListPointSurfaceUsingHorizontals(int32_t&, int32_t&, t_liste_vect3*,
                                                             t_liste_polygone_3d*, bool) {
  AbstractSlot();
}

// The base part of a rebuild: it forgets the start triangle and sets the distance threshold.
// Without a definition, parent or skeleton the threshold stays at 1.
void t_surface_trimora::CalculerSurface() {
  f_currentTriangleSurface = nullptr;
  f_seuilDistanceCarre = 1.0f;
  if (!f_definition_surface || !f_definition_surface->f_parent) return;
  const t_skeleton* squelette = f_definition_surface->f_parent->skeleton();
  if (!squelette) return;
  const t_triangle triangle = squelette->GetTriangle();
  // A tack-clew distance of 5 gives 25 / 10000 = 0.0025, the square of 0.05.
  f_seuilDistanceCarre = float(norm2(of(triangle.amure) - of(triangle.ecoute))) / kDiviseurSeuil;
}

// Does nothing on a valid surface, so searches can call it freely. It does not raise
// f_surface_is_OK itself: Point_SurfaceLePlusProche and CalculNormaleLocaleApprox do that after
// the call. Any triangle pointer obtained earlier must be considered lost once the rebuild has
// run.
void t_surface_trimora::reconstruireSiInvalide() {
  if (f_surface_is_OK) return;
  // The old patches are about to go.
  f_currentTriangleSurface = nullptr;
  ++f_nbReconstructions;
  CalculerSurface();
}

// Only lowers the flags. The patches stay in place until the next search triggers the rebuild.
void t_surface_trimora::toutInvalider() {
  f_surface_is_OK = false;
  f_surface_basic_for_display_is_OK = false;
}

// Takes over the settings and links of the source but none of its geometry. Patches are not
// copied, and the lowered flags make this surface rebuild at its next search. Both surfaces then
// refer to the same definition.
void t_surface_trimora::transfererFrom(const t_surface_trimora& p_source) {
  f_definition_surface = p_source.f_definition_surface;
  f_ptr_repartition = p_source.f_ptr_repartition;
  f_parent = p_source.f_parent;
  f_type_visu_courbures = p_source.f_type_visu_courbures;
  f_amplituteAffichageCourburesPrincipales = p_source.f_amplituteAffichageCourburesPrincipales;
  f_ScaleAffichageCourburesGauss = p_source.f_ScaleAffichageCourburesGauss;
  f_OffsetAffichageCourburesGauss = p_source.f_OffsetAffichageCourburesGauss;
  f_minAffichageCourburesGauss = p_source.f_minAffichageCourburesGauss;
  f_maxAffichageCourburesGauss = p_source.f_maxAffichageCourburesGauss;
  f_AffichageCourburesGaussSmoothed = p_source.f_AffichageCourburesGaussSmoothed;
  f_modeCouleurAffichageCourburesGauss = p_source.f_modeCouleurAffichageCourburesGauss;
  f_distanceMaxPourDiffPanelMoule = p_source.f_distanceMaxPourDiffPanelMoule;
  f_isSurfaceProjetee = p_source.f_isSurfaceProjetee;
  f_nbPatchHorizontaux = p_source.f_nbPatchHorizontaux;
  f_nbPatchVerticaux = p_source.f_nbPatchVerticaux;
  f_currentIdPatch = p_source.f_currentIdPatch;
  f_factAmpl = p_source.f_factAmpl;
  f_WithVolume = p_source.f_WithVolume;
  f_AmMoule = p_source.f_AmMoule;
  f_EcMoule = p_source.f_EcMoule;
  f_DrMoule = p_source.f_DrMoule;
  f_CoMoule = p_source.f_CoMoule;
  f_SurfaceMode = p_source.f_SurfaceMode;
  f_seuilDistanceCarre = p_source.f_seuilDistanceCarre;
  f_modePonderation = p_source.f_modePonderation;
  f_headPennantLength = p_source.f_headPennantLength;
  f_recouvrementMaillageBordure = p_source.f_recouvrementMaillageBordure;
  f_recouvrementMaillageTetiere = p_source.f_recouvrementMaillageTetiere;
  f_recouvrementMaillageGuindant = p_source.f_recouvrementMaillageGuindant;
  f_debug = p_source.f_debug;
  // Each mesh is dropped together with its flag, so no flag vouches for a mesh that is gone.
  f_maillage3D.reset();
  f_maillage3D_is_Ok = false;
  f_maillage_courbures_principales.reset();
  f_maillage_courbures_principales_is_Ok = false;
  f_maillage_courbures_gauss.reset();
  f_maillage_courbures_gauss_is_Ok = false;
  f_maillageVerticales.reset();
  f_maillageVerticales_is_Ok = false;
  f_surface_is_OK = false;
  f_surface_basic_for_display_is_OK = false;
  // The remembered triangle was found under the previous settings, so the next search chooses its
  // start afresh.
  f_currentTriangleSurface = nullptr;
}

// The base version leaves the given mesh as it is; it brings the surface up to date and marks it
// as projected.
void t_surface_trimora::projeterMesh(t_elt3d_complexe&) {
  reconstruireSiInvalide();
  f_isSurfaceProjetee = true;
}

// ---- Patches and links

t_patch* t_surface_trimora::GetPatch(int32_t p_index) const {
  // An index outside the list throws; the patch returned still belongs to the list.
  if (p_index < 0 || p_index >= NbPatchs()) throw EListError(ListIndexErrorText(p_index));
  return f_patch_liste[size_t(p_index)].get();
}

// Joins the border triangles of adjacent patches, first side by side within a row, then between
// rows, f_nbPatchHorizontaux being the row length. The links are addresses inside each patch's
// f_triangles, so those lists must not be resized or moved afterwards.
void t_surface_trimora::LierTrianglesEntrePatchs() {
  const int32_t H = f_nbPatchHorizontaux;
  if (H <= 0 || f_patch_liste.empty()) return;
  const int32_t R = int32_t(partie_entiere_tolerante(double(NbPatchs()) / H));
  // Links both ways under the same edge number m. Both walks depend on this, because they take the
  // number of the edge they leave by as the entry edge of the next triangle. An index beyond
  // either list is skipped, as can happen when two patches have different mesh sizes.
  auto lier = [](std::vector<t_triangleSurface>& ta, size_t ia, std::vector<t_triangleSurface>& tb, size_t ib,
                 size_t m) {
    if (ia >= ta.size() || ib >= tb.size()) return;
    ta[ia].neighbours[m] = &tb[ib];
    tb[ib].neighbours[m] = &ta[ia];
  };
  for (int32_t r = 0; r < R; ++r) {
    for (int32_t c = 0; c + 1 < H; ++c) {
      const int32_t ia = r * H + c;
      if (ia + 1 >= NbPatchs()) break;
      t_patch& a = *f_patch_liste[size_t(ia)];
      t_patch& b = *f_patch_liste[size_t(ia + 1)];
      const int32_t TTa = a.f_tailleMaillageForT, TTb = b.f_tailleMaillageForT;
      // A mesh row holds 2 * (TT - 1) triangles. The last one of row j in a meets the first one of
      // row j in b: with TT = 4 on both sides, 5 meets 0, then 11 meets 6.
      for (int32_t j = 0; j <= a.f_tailleMaillageForS - 2; ++j)
        lier(a.f_triangles, size_t(2 * (TTa - 1) * j + 2 * TTa - 3), b.f_triangles, size_t(2 * (TTb - 1) * j), 0);
    }
  }
  for (int32_t r = 0; r <= R - 2; ++r) {
    for (int32_t c = 0; c < H; ++c) {
      const int32_t ia = r * H + c;
      if (ia + H >= NbPatchs()) break;
      t_patch& a = *f_patch_liste[size_t(ia)];
      t_patch& b = *f_patch_liste[size_t(ia + H)];
      const int32_t TSa = a.f_tailleMaillageForS, TTa = a.f_tailleMaillageForT;
      // The odd triangles of the last row of a meet the even ones of the first row of b. With TSa
      // = 3 and TTa = 4, triangles 7, 9 and 11 meet 0, 2 and 4.
      for (int32_t k = 0; k <= TTa - 2; ++k)
        lier(a.f_triangles, size_t(2 * (TSa - 2) * (TTa - 1) + 2 * k + 1), b.f_triangles, size_t(2 * k), 2);
    }
  }
}

// ---- The walk

t_resultatParcours t_surface_trimora::ParcoursTrianglesVersDroite(const t_vect3& p_A, const t_vect3& p_u,
                                                                  ptr_triangleSurface p_depart,
                                                                  bool p_ExcludeSurfaceMargin,
                                                                  int32_t& pv_compteur) const {
  // Works in two phases. The descent moves to the neighbour whose centre is nearest the line until
  // it would turn back; then the crossing follows a straight cut towards the line and does not
  // return to the descent. Each triangle reached within the step limit is tested for a hit first.
  // Whatever happens, dernier tells the caller where to resume, and null means the walk ran off
  // the usable surface.
  t_resultatParcours res;
  ptr_triangleSurface S = p_depart;
  if (!S) return res;
  bool descente = true;
  int32_t depuis = -1;  // number of the triangle last left while descending
  int32_t entree = -1;  // edge by which S was entered
  V3 W{};
  t_polygone_3d bord;  // refilled at each crossing, without allocating again
  auto echec = [&](ptr_triangleSurface dernier) {
    res.dernier = dernier;
    return res;
  };
  for (int32_t iteration = 0; iteration < kIterationsParcours; ++iteration) {
    ++pv_compteur;
    // An excluded margin triangle can still be the start of the walk; it just cannot be the
    // answer.
    if (!(p_ExcludeSurfaceMargin && S->isTriangleMarge) && toucheTriangle(p_A, p_u, *S)) {
      t_vect3 X;
      if (ligneTouchePlan(p_A, p_u, *S->vertex[0], S->normal, X)) {
        res.point = X;
        res.triangle = S;
        res.nonTrouve = false;
        res.dernier = S;
        return res;
      }
    }
    if (descente) {
      float meilleure = kDistanceVoisinMax;
      int32_t arete = -1;
      for (int32_t m = 0; m < 3; ++m) {
        const ptr_triangleSurface N = S->neighbours[size_t(m)];
        if (!utilisable(N, p_ExcludeSurfaceMargin)) continue;
        const float d = distance_carre_point_droite_3d(N->centreGravite, p_A, p_u);
        if (d < meilleure) {
          meilleure = d;
          arete = m;
        }
      }
      // The best neighbour is the triangle just left, so the descent would swing between the two
      // for ever. numero is what tells them apart.
      if (arete >= 0 && S->neighbours[size_t(arete)]->numero != depuis) {
        depuis = S->numero;
        entree = arete;
        S = S->neighbours[size_t(arete)];
        continue;
      }
      // Happens in a fold or hollow where the centres give no further progress. The crossing
      // starts from the centre of the present triangle.
      descente = false;
      W = of(S->centreGravite);
    }
    // Crossing: cut S with the plane through W holding the line's direction and the way
    // to the line, and leave by the crossing nearer the line.
    const V3 P = project_on_line(W, of(p_A), of(p_u));
    const V3 d = unit(P - W);
    bord.vider();
    bord.ajouter(*S->vertex[0]);
    bord.ajouter(*S->vertex[1]);
    bord.ajouter(*S->vertex[2]);
    // The first vertex is repeated to close the outline, so that segments 0, 1 and 2 are the three
    // edges and a segment index can be used as a neighbour index.
    bord.ajouter(*S->vertex[0]);
    t_res_idpoly3d coupe;
    bord.IntersectionPlanPointDeuxVecteurs(single(W), single(d), p_u, coupe, 2);
    // Without two crossings there is no way in and way out to choose from, for instance when d has
    // no length because W is already on the line.
    if (coupe.nombre != 2) return echec(S);
    // Takes the crossing that is not on the entry edge; otherwise the walk would step straight
    // back.
    const int32_t choix = coupe.indice[1] == entree ? 0 : 1;
    entree = coupe.indice[size_t(choix)];
    W = of(coupe.point[size_t(choix)]);
    S = S->neighbours[size_t(entree)];
    if (!utilisable(S, p_ExcludeSurfaceMargin)) return echec(nullptr);
  }
  res.dernier = S;
  return res;
}

// ---- Searches

bool t_surface_trimora::pointSurPlanTriangle(const t_vect3& p_A, const t_vect3& p_u,
                                             const t_triangleSurface& p_triangle, t_vect3& pv_point) {
  // The result lies in the plane of the triangle and may fall outside its edges. It fails only
  // when the line is nearly parallel to that plane.
  return ligneTouchePlan(p_A, p_u, p_triangle.centreGravite, p_triangle.normal, pv_point);
}

// Returns true with the point and its triangle, or false with kNonTrouve and null. pv_InterOnMould
// is true only for a real hit on a triangle. In multi-thread mode the start triangle comes in and
// goes out through pv_lastTriangleSurfaceUsedForMultiThread, and once the surface is built neither
// f_currentTriangleSurface nor the patches' f_currentTrianglePatch is written. Parallel callers
// therefore need the surface built beforehand.
bool t_surface_trimora::GetIntersectionLaPlusProche(const t_vect3& p_point, const t_vect3& p_vectNorme,
                                                    t_vect3& pv_point_res, ptr_triangleSurface& pv_ptr_triangleSurface,
                                                    bool& pv_InterOnMould, float p_seuilDistanceCarre,
                                                    bool p_UseNearestTriangleIfNoInterFound,
                                                    bool p_ExcludeSurfaceMargin, bool p_modeMultiThread,
                                                    ptr_triangleSurface& pv_lastTriangleSurfaceUsedForMultiThread) {
  reconstruireSiInvalide();
  ++f_debug.nbIntersectionAppele;
  pv_point_res = kNonTrouve;
  pv_ptr_triangleSurface = nullptr;
  pv_InterOnMould = false;
  if (directionNulle(p_vectNorme)) return false;

  ptr_triangleSurface T = nullptr;
  bool surMoule = false, nonTrouve = false;
  t_vect3 point = kNonTrouve;
  const ptr_triangleSurface depart = p_modeMultiThread ? pv_lastTriangleSurfaceUsedForMultiThread
                                                       : f_currentTriangleSurface;

  // Start patch.
  int32_t choisi = -1;
  if (depart) {
    // Any patch will do here: the walk starts from the remembered triangle and crosses patch
    // borders by the links, so the index merely gets past the test below.
    choisi = 0;
  } else {
    // The first pass weighs the distance to the point as well as to the line, within
    // p_seuilDistanceCarre. The second looks at the line alone and runs only if the first chose no
    // patch. The loop does not stop at a yes: the last patch to answer yes is kept.
    for (int pass = 0; pass < 2 && choisi < 0; ++pass) {
      float d = kDistanceRangement;
      for (int32_t i = 0; i < NbPatchs(); ++i) {
        t_patch& P = *f_patch_liste[size_t(i)];
        if (P.f_triangles.empty()) continue;
        ptr_triangleSurface milieu = nullptr;
        const bool oui = pass == 0
                             ? P.ImAmTheNearestOfLineAndPoint(p_point, p_vectNorme, d, p_seuilDistanceCarre, milieu)
                             : P.ImAmTheNearestOfLine(p_point, p_vectNorme, d, milieu);
        if (oui) choisi = i;
        if (!p_modeMultiThread) P.f_currentTrianglePatch = milieu;
      }
    }
    if (choisi < 0) nonTrouve = true;
  }

  // Walk.
  if (choisi >= 0 && choisi < NbPatchs()) {
    t_patch& P = *f_patch_liste[size_t(choisi)];
    ptr_triangleSurface debut;
    if (p_modeMultiThread) {
      debut = depart ? depart : (P.f_triangles.empty() ? nullptr : &P.f_triangles[0]);
    } else {
      if (depart) P.f_currentTrianglePatch = depart;
      // Reached when the chosen patch named no middle triangle or the last walk ran off the
      // surface.
      if (!P.f_currentTrianglePatch && !P.f_triangles.empty()) P.f_currentTrianglePatch = &P.f_triangles[0];
      debut = P.f_currentTrianglePatch;
    }
    const t_resultatParcours parcours =
        ParcoursTrianglesVersDroite(p_point, p_vectNorme, debut, p_ExcludeSurfaceMargin, f_debug.nbIterationTriangle);
    point = parcours.point;
    T = parcours.triangle;
    nonTrouve = parcours.nonTrouve;
    if (!p_modeMultiThread) P.f_currentTrianglePatch = parcours.dernier;
  } else {
    nonTrouve = true;
  }
  if (!nonTrouve) surMoule = true;

  // Every patch, nearest first.
  if (nonTrouve) {
    // The walk can fail on a surface the line does meet, for example after its 26 steps, so the
    // patches are now tested outright. The first one hit ends the search, so this order decides
    // which crossing is returned when the line meets several patches.
    std::vector<std::pair<float, int32_t>> ordre;
    for (int32_t i = 0; i < NbPatchs(); ++i)
      ordre.emplace_back(f_patch_liste[size_t(i)]->DistanceCarreCentreCoins(p_point), i);
    // A stable sort keeps list order for equal distances, so the result does not vary between
    // calls.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, i] : ordre) {
      t_patch& P = *f_patch_liste[size_t(i)];
      ++f_debug.nbPatchParcoursus;
      bool erreur = true;
      ptr_triangleSurface touche = nullptr;
      const t_vect3 X = P.intersectWithLine2_all(p_point, p_vectNorme, erreur, f_debug.nbIterationRechercheBrutale,
                                                 touche, p_ExcludeSurfaceMargin);
      if (!erreur) {
        point = X;
        T = touche;
        nonTrouve = false;
        surMoule = true;
        if (!p_modeMultiThread) P.f_currentTrianglePatch = touche;
        break;
      }
    }
  }

  // The plane of the triangle nearest the line.
  if (nonTrouve && p_UseNearestTriangleIfNoInterFound) {
    ++f_debug.nbIterationMethodPCC;
    float meilleure = kDistanceRangement;
    t_patch* plusProche = nullptr;
    for (auto& P : f_patch_liste) {
      // Only a distance below the best so far counts.
      const float d = P->findDistanceDroiteContourPatch(p_point, p_vectNorme, meilleure);
      if (d < meilleure) {
        meilleure = d;
        plusProche = P.get();
      }
    }
    ptr_triangleSurface proche = nullptr;
    if (plusProche) {
      float borne = meilleure + kMargeTriangleProche;
      plusProche->findNearestTriangle(p_point, p_vectNorme, borne, proche, 0);
    } else {
      // No patch outline came below the starting distance, so the patches are searched one after
      // another with a shared bound.
      float borne = kDistanceRangement;
      for (auto& P : f_patch_liste) P->findNearestTriangle(p_point, p_vectNorme, borne, proche, 0);
    }
    // The point may lie outside the triangle, so surMoule stays false: the call succeeds but
    // pv_InterOnMould tells the caller that the surface was not really hit.
    if (proche && pointSurPlanTriangle(p_point, p_vectNorme, *proche, point)) {
      T = proche;
      nonTrouve = false;
    }
  }

  if (nonTrouve) {
    T = nullptr;
    point = kNonTrouve;
  }
  pv_point_res = point;
  pv_ptr_triangleSurface = T;
  if (p_modeMultiThread)
    pv_lastTriangleSurfaceUsedForMultiThread = T;
  else
    f_currentTriangleSurface = T;
  pv_InterOnMould = !nonTrouve && surMoule;
  return !nonTrouve;
}

// Differs from GetIntersectionLaPlusProche in three ways: a hit too far from p_point is refused
// when p_seuilDistanceCarre is positive, the nearest triangle is tried without being asked for,
// and nothing tells the caller whether the point is a real hit. The last parameter is not used. It
// works through the shared start triangle, so it is not for parallel calls.
bool t_surface_trimora::intersectionSurfaceDroite(const t_vect3& p_point, const t_vect3& p_vecteurNorme,
                                                  t_vect3& pv_point_res, ptr_triangleSurface& pv_ptr_triangleSurface,
                                                  float p_seuilDistanceCarre, bool) {
  reconstruireSiInvalide();
  ++f_debug.nbIntersectionAppele;
  pv_point_res = kNonTrouve;
  pv_ptr_triangleSurface = nullptr;
  if (directionNulle(p_vecteurNorme)) return false;

  ptr_triangleSurface T = nullptr;
  t_vect3 point = kNonTrouve;
  bool nonTrouve = true;
  // Compares squares: a threshold of 0.0025 refuses points more than 0.05 away. It reads point, so
  // it has meaning only after a hit has been stored there. Zero means no limit.
  auto tropLoin = [&] {
    return p_seuilDistanceCarre > 0 && float(norm2(of(point) - of(p_point))) > p_seuilDistanceCarre;
  };

  // Patch 0 serves when a triangle is remembered, and also when no patch answers below.
  int32_t choisi = 0;
  if (!f_currentTriangleSurface) {
    float d = kDistanceRangement;
    for (int32_t i = 0; i < NbPatchs(); ++i) {
      t_patch& P = *f_patch_liste[size_t(i)];
      if (P.f_triangles.empty()) continue;
      ptr_triangleSurface milieu = nullptr;
      if (P.ImAmTheNearestOfLine(p_point, p_vecteurNorme, d, milieu)) choisi = i;
      P.f_currentTrianglePatch = milieu;
    }
  }
  t_patch* patchChoisi = choisi < NbPatchs() ? f_patch_liste[size_t(choisi)].get() : nullptr;
  if (patchChoisi) {
    if (f_currentTriangleSurface) patchChoisi->f_currentTrianglePatch = f_currentTriangleSurface;
    if (!patchChoisi->f_currentTrianglePatch && !patchChoisi->f_triangles.empty())
      patchChoisi->f_currentTrianglePatch = &patchChoisi->f_triangles[0];
    const t_resultatParcours parcours = ParcoursTrianglesVersDroite(
        p_point, p_vecteurNorme, patchChoisi->f_currentTrianglePatch, false, f_debug.nbIterationTriangle);
    point = parcours.point;
    T = parcours.triangle;
    nonTrouve = parcours.nonTrouve;
    patchChoisi->f_currentTrianglePatch = parcours.dernier;
    // The line may cross the surface again nearer to p_point, so a distant hit sends the search on
    // to the patches.
    if (!nonTrouve && tropLoin()) nonTrouve = true;
  }

  if (nonTrouve) {
    for (auto& P : f_patch_liste) {
      ++f_debug.nbPatchParcoursus;
      bool erreur = true;
      ptr_triangleSurface touche = nullptr;
      const t_vect3 X =
          P->intersectWithLine2_all(p_point, p_vecteurNorme, erreur, f_debug.nbIterationRechercheBrutaleInverse,
                                    touche, false);
      if (!erreur) {
        point = X;
        T = touche;
        // The first patch hit ends this loop even when its point is too far; the nearest-triangle
        // step then takes over.
        nonTrouve = tropLoin();
        // The triangle may belong to another patch than patchChoisi, which does not matter to the
        // walk: it only needs a triangle to start from.
        if (patchChoisi) patchChoisi->f_currentTrianglePatch = touche;
        break;
      }
    }
  }

  if (nonTrouve) {
    ++f_debug.nbIterationMethodPCC;
    float borne = kDistanceFallbackIntersection;
    ptr_triangleSurface proche = nullptr;
    for (auto& P : f_patch_liste) P->findNearestTriangle(p_point, p_vecteurNorme, borne, proche, p_seuilDistanceCarre);
    if (proche && pointSurPlanTriangle(p_point, p_vecteurNorme, *proche, point)) {
      T = proche;
      nonTrouve = false;
    }
  }

  if (nonTrouve) {
    T = nullptr;
    point = kNonTrouve;
  }
  pv_point_res = point;
  pv_ptr_triangleSurface = T;
  f_currentTriangleSurface = T;
  return !nonTrouve;
}

// Turns the search result round: pv_out is true when nothing was found, and the point is then
// kNonTrouve. With the nearest-triangle option on, pv_out can be false for a point beside the
// surface, so pv_interOnMould has to be read as well.
t_vect3 t_surface_trimora::Point_SurfaceLePlusProche(const t_vect3& p_point3D, const t_vect3& p_vecteurNorme,
                                                     bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface,
                                                     bool& pv_interOnMould, float p_seuilDistanceCarre,
                                                     bool p_UseNearestTriangleIfNoInterFound,
                                                     bool p_ExcludeSurfaceMargin, bool p_modeMultiThread,
                                                     ptr_triangleSurface& pv_lastTriangleSurfaceUsedForMultiThread) {
  if (!f_surface_is_OK) {
    reconstruireSiInvalide();
    // Raised before the search, whose own rebuild check then does nothing.
    f_surface_is_OK = true;
  }
  t_vect3 res;
  const bool trouve = GetIntersectionLaPlusProche(p_point3D, p_vecteurNorme, res, pv_ptr_triangleSurface,
                                                  pv_interOnMould, p_seuilDistanceCarre,
                                                  p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin,
                                                  p_modeMultiThread, pv_lastTriangleSurfaceUsedForMultiThread);
  pv_out = !trouve;
  return trouve ? res : kNonTrouve;
}

// For callers that need neither the triangle nor parallel use. The search still starts from
// f_currentTriangleSurface and updates it.
t_vect3 t_surface_trimora::Point_SurfaceLePlusProche(const t_vect3& p_point3D, const t_vect3& p_vecteurNorme,
                                                     bool& pv_out, bool& pv_interOnMould, float p_seuilDistanceCarre,
                                                     bool p_UseNearestTriangleIfNoInterFound) {
  ptr_triangleSurface triangle = nullptr, dernier = nullptr;
  return Point_SurfaceLePlusProche(p_point3D, p_vecteurNorme, pv_out, triangle, pv_interOnMould, p_seuilDistanceCarre,
                                   p_UseNearestTriangleIfNoInterFound, /*p_ExcludeSurfaceMargin=*/false,
                                   /*p_modeMultiThread=*/false, dernier);
}

// Searches along the X axis and returns the flat normal of the triangle found, without blending
// between neighbours. When no triangle is found the answer is the X axis, so the caller gets a
// usable vector but no sign of the failure.
t_vect3 t_surface_trimora::CalculNormaleLocaleApprox(const t_vect3& p_pointProcheSurface) {
  if (!f_surface_is_OK) {
    reconstruireSiInvalide();
    f_surface_is_OK = true;
  }
  bool out = true, surMoule = false;
  ptr_triangleSurface triangle = nullptr, dernier = nullptr;
  Point_SurfaceLePlusProche(p_pointProcheSurface, kAxeX, out, triangle, surMoule, f_seuilDistanceCarre,
                            /*p_UseNearestTriangleIfNoInterFound=*/true, /*p_ExcludeSurfaceMargin=*/false,
                            /*p_modeMultiThread=*/false, dernier);
  return triangle ? triangle->normal : kAxeX;
}

// Moves the points onto the surface along X, in place. p_refTriangles gets one entry per point; a
// point that finds nothing keeps its position, gets null and makes the result false. An empty
// polygon gives true. Since each search starts from the previous triangle, points that follow one
// another closely are found quickly.
bool t_surface_trimora::ProjeterPoly3DSurSurface(t_polygone_3d& p_poly3D,
                                                 std::vector<ptr_triangleSurface>& p_refTriangles) {
  p_refTriangles.clear();
  bool tous = true;
  p_poly3D.EditValues([&](std::vector<t_vect3>& points) {
    for (t_vect3& P : points) {
      bool out = true, surMoule = false;
      ptr_triangleSurface triangle = nullptr, dernier = nullptr;
      const t_vect3 X = Point_SurfaceLePlusProche(P, kAxeX, out, triangle, surMoule, kSeuilPolyligne,
                                                  /*p_UseNearestTriangleIfNoInterFound=*/true,
                                                  /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false,
                                                  dernier);
      if (out) {
        p_refTriangles.push_back(nullptr);
        tous = false;
      } else {
        P = X;
        p_refTriangles.push_back(triangle);
      }
    }
  });
  return tous;

}
