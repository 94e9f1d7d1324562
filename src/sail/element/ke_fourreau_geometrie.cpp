// The luff sleeve's geometry: the mast tube, the cam polygon on the mould, the margin
// lines and the cam-line display mesh.

#include <cmath>
#include <vector>

#include <algorithm>

#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/unit_natural_spline_3d.h"
#include "scene/element3d.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_fourreau.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"

namespace {

using namespace dbl;

constexpr int32_t kEchantillonsSplineFourreau = 150;

t_vect3 ptGuindantFourreau(t_skeleton& p_sk, float p_h) { return p_sk.contour().Pt_Guindant_a(p_h); }

// The upward luff direction at h (not normalised); below the step it looks forward.
V3 tangenteGuindantFourreau(t_skeleton& p_sk, float p_h, float p_pas, bool p_pasInclus) {
  // Looking back from the upper part and forward near the tack keeps the sampled heights within 0
  // to 1. With a step of 0.001, h = 1 uses 0.999 and 1, and h = 0 uses 0 and 0.001. p_pasInclus
  // decides which way h equal to the step looks.
  const bool arriere = p_pasInclus ? p_h >= p_pas : p_h > p_pas;
  if (arriere) return of(ptGuindantFourreau(p_sk, p_h)) - of(ptGuindantFourreau(p_sk, p_h - p_pas));
  return of(ptGuindantFourreau(p_sk, p_h + p_pas)) - of(ptGuindantFourreau(p_sk, p_h));
}

// A free-end spline through the points, sampled at i / 149.
std::vector<t_vect3> echantillonsSplineFourreau(const t_liste_vect3& p_points) {
  // Dividing by 149 makes the last parameter exactly 1, so both ends of the spline are sampled.
  T_NaturalSpline3d spline(BT_FREE);
  spline.RemplirAvec(p_points);
  std::vector<t_vect3> res;
  res.reserve(kEchantillonsSplineFourreau);
  for (int32_t i = 0; i < kEchantillonsSplineFourreau; ++i)
    res.push_back(spline.Point_a(float(i) / float(kEchantillonsSplineFourreau - 1)));
  return res;
}

// The distance stays squared: callers compare two such values or test against a squared tolerance.
double dist2Fourreau(const t_vect3& a, const t_vect3& b) { return norm2(of(a) - of(b)); }

void materielFourreau(t_3dFilaire& p_m, const t_coul4& p_ambDiff, const t_coul4& p_spec) {
  p_m.SetCouleurAmbiante(p_ambDiff);
  p_m.SetCouleurDiffuse(p_ambDiff);
  p_m.SetCouleurSpeculaire(p_spec);
  p_m.SetCouleurEmission({0, 0, 0, 0});
}

}  // namespace

// ---- Mast tube

t_3dFilaire* t_mast::maillage_mast() {
  // A mesh invalidated by invalider() stays allocated until this point, then is freed, so a
  // pointer obtained earlier must not be kept across a rebuild.
  if (f_maillage_mast_ok && f_maillage_mast) return f_maillage_mast.get();
  t_skeleton* sk = f_parent ? f_parent->Squelette() : nullptr;
  f_maillage_mast.reset();
  if (!sk) return nullptr;
  auto m = std::make_unique<t_3dFilaire>();
  m->SetIdentificateur("MaillageMast");
  materielFourreau(*m, {0.25f, 0.25f, 0.25f, 0.8f}, {0.25f, 0.15f, 0.25f, 0.8f});
  m->f_ensemble_a_dessiner = DrawSet(DFACETTE);

  // Rings stand at every 1/24 of the luff. The 13th point of a ring repeats the first at a full
  // turn, which closes the tube without a special case.
  constexpr int32_t nbAnneaux = 25, nbPoints = 13;
  const V3 V = of(sk->contour().guindant().rond().vectdir());
  for (int32_t i = 0; i < nbAnneaux; ++i) {
    const float h = float(i) / float(nbAnneaux - 1);
    const t_vect3 P = ptGuindantFourreau(*sk, h);
    // T points down the luff in both branches; the first ring looks upward for its second point
    // and reverses the difference, so the rings do not flip between i = 0 and i = 1.
    const V3 T = i == 0 ? of(P) - of(ptGuindantFourreau(*sk, 0.001f))
                        : of(ptGuindantFourreau(*sk, h - 0.001f)) - of(P);
    const double r = DiametreA(h) / 2;
    // u and v are unit vectors across T, so each ring lies in a plane perpendicular to the luff. V
    // serves only to fix where angle 0 lies, which keeps point k aligned from ring to ring.
    const V3 u = unit(cross(V, T));
    const V3 v = unit(cross(T, u));
    std::vector<V3> anneau;
    for (int32_t k = 0; k < nbPoints; ++k) {
      // Steps of 30 degrees, so index 6 is exactly half a turn.
      const double a = double(k) * 2 * pi / 12;
      anneau.push_back(of(P) + r * std::cos(a) * u + r * std::sin(a) * v);
    }
    // The ring touches the luff at angle pi.
    const V3 decalage = of(P) - anneau[6];
    // The shift equals r * u, which moves the ring's centre from the luff to one radius beside it:
    // with a diameter of 0.05 the centre lies 0.025 away.
    std::vector<int32_t> noeuds;
    for (const V3& X : anneau) noeuds.push_back(m->Allouer_Noeud(single(X + decalage)));
    m->Allouer_maille(noeuds);
  }
  // The rings were allocated one after another in a new mesh, so point k of ring i is node i * 13
  // + k; point 5 of ring 2 is node 31. Allocating any other node before them would break this.
  for (int32_t k = 0; k < nbPoints; ++k) {
    std::vector<int32_t> ligne;
    for (int32_t i = 0; i < nbAnneaux; ++i) ligne.push_back(i * nbPoints + k);
    const int32_t l = m->Allouer_maille(ligne);
    // Facets join each lengthwise line to the previous one, giving 12 strips round the tube.
    if (k > 0) m->faireFacettes_entreMailles(l - 1, l, false, false, false, false, -1);
  }
  m->f_maillage_Ok = true;
  f_maillage_mast = std::move(m);
  f_maillage_mast_ok = true;
  return f_maillage_mast.get();
}

// ---- Cam polygon

t_polygone_3d* t_cams::Polygone3d() {
  // The result is non-null even when nothing could be built; it is then an empty polygon.
  if (!f_Polygone3d_ok || !f_polygone3d) calculerPolygone3d();
  return f_polygone3d.get();
}

int32_t t_cams::ip1() {
  Polygone3d();
  return f_ip1;
}

int32_t t_cams::ip2() {
  Polygone3d();
  return f_ip2;
}

// Turns the constraint records into points, carries each one across the mould along a geodesic,
// runs a spline through the results, drops it vertically onto the mould and extends both ends to
// the outline. It also refills the display pairs and sets f_ip1 and f_ip2.
void t_cams::calculerPolygone3d() {
  f_polygone3d = std::make_unique<t_polygone_3d>();
  f_visu_contraintes->vider();
  const float Lc = f_parent ? f_parent->Lc() : 0;
  // The square of one hundredth of Lc, to match dist2Fourreau: for Lc = 4 it is 0.04 * 0.04 =
  // 0.0016.
  const float b = (Lc / 100) * (Lc / 100);

  // The automatic constraints drive the points.
  for (int32_t i = 0; i < f_contraintes->Count() && i < f_CamAuto->Count(); ++i) {
    // The record overrides the point of the same index, so a value changed in f_contraintes alone
    // is lost here. With Lc = 4, mode 2 and a ratio of 1 the height becomes 3.
    const t_CamContraintes r = f_CamAuto->get_element(i);
    t_vect3 c = f_contraintes->get_element(i);
    c[0] = r.modeHauteur == 1 ? r.ratioHauteur : r.modeHauteur == 2 ? Lc - r.ratioHauteur : Lc * r.ratioHauteur;
    c[1] = r.modeValeur == 1 ? r.ratioValeur : Lc * r.ratioValeur;
    c[2] = r.MargeLargeur;
    f_contraintes->set_element(i, c);
  }
  float xMax = 0;
  for (const t_vect3& c : f_contraintes->Items()) xMax = std::max(xMax, c[0]);
  // If a height passes the head, the heights shrink in proportion: for Lc = 4 and a highest point
  // at 5, a height of 2.5 becomes 2. The highest is set to Lc directly so that rounding cannot
  // leave h above 1.
  if (xMax > Lc && xMax > 0) {
    for (int32_t i = 0; i < f_contraintes->Count(); ++i) {
      t_vect3 c = f_contraintes->get_element(i);
      c[0] = c[0] == xMax ? Lc : c[0] * (Lc / xMax);
      f_contraintes->set_element(i, c);
    }
  }

  t_skeleton* sk = f_parent ? f_parent->Squelette() : nullptr;
  t_surface_trimora* moule = f_parent ? f_parent->Moule() : nullptr;
  // Set before the test below, so an empty result for a missing skeleton or mould is kept as well,
  // until invalider() is called.
  f_Polygone3d_ok = true;
  if (!sk || !moule || Lc <= 0) return;

  t_liste_vect3 pointsCam;
  for (const t_vect3& c : f_contraintes->Items()) {
    const float h = c[0] / Lc, y = c[1];
    const t_vect3 P = ptGuindantFourreau(*sk, h);
    const V3 T = tangenteGuindantFourreau(*sk, h, 0.001f, true);
    t_vect3 N = moule->CalculNormaleLocaleApprox(P);
    bool out = true, surMoule = false;
    t_triangleSurface* tri = nullptr;
    t_triangleSurface* dernier = nullptr;
    (void)sk->Point_Surface(0, P, N, out, tri, surMoule, true, false, false, dernier);
    // A mould lying across the approximate normal's search line: the triangle under P
    // along Z gives the normal instead.
    if (!tri) {
      (void)sk->Point_Surface(0, P, {0, 0, 1}, out, tri, surMoule, true, false, false, dernier);
      if (tri) N = tri->normal;
    }
    // Perpendicular to both the normal and the luff, so the geodesic leaves the luff at a right
    // angle along the surface.
    const V3 D = cross(of(N), T);
    std::vector<ptr_triangleSurface> triangles;
    // The path is requested a tenth longer than the depth, so the wanted point falls inside it: if
    // it reaches 1.1 * y, the ratio y / L below is about 0.91.
    auto geo = moule->TirGeodesic(P, single(D), tri, 0, 0, 0, 0, N, triangles, 1.1f * y);
    const float L = geo ? geo->longueur_dev() : 0;
    // A geodesic without length gives the luff point itself.
    const t_vect3 C = (geo && geo->Count() >= 2 && L > 0) ? geo->PointaRel(y / L, L, true) : P;
    // Luff point and cam point go in together, including when C falls back to P; maillage_LineCams
    // reads the list two by two.
    f_visu_contraintes->ajouter(P);
    f_visu_contraintes->ajouter(C);
    pointsCam.ajouter(C);
  }

  // Between the cam points the spline leaves the surface, so each sample is brought back along Z.
  // Samples that miss the mould are dropped, and the polygon may hold fewer than 150 points.
  for (const t_vect3& X : echantillonsSplineFourreau(pointsCam)) {
    t_vect3 res{};
    ptr_triangleSurface tri = nullptr;
    if (moule->intersectionSurfaceDroite(X, {0, 0, 1}, res, tri, 0, false)) f_polygone3d->ajouter(res);
  }
  // The extension takes its direction from the first two and the last two points, so it needs at
  // least two.
  if (f_polygone3d->Count() > 1) prolongerJusquAuContour(*moule, b);
}

// Adds a point of O at each end of the polygon and records the matching places in the full outline
// F. O supplies the crossings, but f_ip1 and f_ip2 are indices into F, which Get_Contour3D walks.
void t_cams::prolongerJusquAuContour(t_surface_trimora& p_moule, float p_b) {
  t_polygone_3d O;
  p_moule.remplir_Poly3D_avec_contour_sans_guindant(O);
  t_polygone_3d* F = p_moule.GetContour3D();
  if (O.Count() == 0 || !F) return;
  t_polygone_3d& poly = *f_polygone3d;
  const int32_t m = O.Count();
  const t_vect3 O0 = O.get_element(0), Om = O.get_element(m - 1);

  // The crossing of O with the vertical plane through A along d, near the end p_proche.
  auto choisir = [&](const t_vect3& A, const t_vect3& B, const t_vect3& p_proche, const t_vect3& p_loin,
                     int32_t p_indiceProche, int32_t& pv_indice) {
    const V3 d = unit(of(B) - of(A));
    t_res_idpoly3d res;
    O.IntersectionPlanPointDeuxVecteurs(A, single(d), {0, 0, 1}, res, 2);
    // The plane can cut the outline beyond both ends of the line. The first crossing is kept
    // unless it lies nearer to the opposite end, in which case the second is taken.
    if (res.nombre >= 2) {
      const bool loin = dist2Fourreau(res.point[0], p_proche) > dist2Fourreau(res.point[0], p_loin);
      pv_indice = res.indice[loin ? 1 : 0];
      return res.point[loin ? 1 : 0];
    }
    // A lone crossing on the opposite side is refused, and the outline's own end point is used
    // instead.
    if (res.nombre == 1 && !(dist2Fourreau(res.point[0], p_proche) > dist2Fourreau(res.point[0], p_loin))) {
      pv_indice = res.indice[0];
      return res.point[0];
    }
    pv_indice = p_indiceProche;
    return p_proche;
  };

  int32_t indice = 0;
  const t_vect3 debut = choisir(poly.get_element(0), poly.get_element(1), O0, Om, 0, indice);
  // A negative index is raised to 0 before reading O; the point found there is then looked up in
  // F.
  f_ip1 = F->trouveIndicePointPlusProche(O.get_element(std::max(indice, 0)), 0);
  poly.inserer(debut, 0);
  // A former first point within a hundredth of Lc of the new one would leave a tiny segment. The
  // point on the outline is kept, and the count test ensures that two points remain.
  if (poly.Count() > 2 && dist2Fourreau(poly.get_element(0), poly.get_element(1)) < p_b) poly.supprimer_element(1);

  // Counted again because the start may have gained or lost a point.
  const int32_t n = poly.Count();
  const t_vect3 fin = choisir(poly.get_element(n - 1), poly.get_element(n - 2), Om, O0, m - 1, indice);
  f_ip2 = F->trouveIndicePointPlusProche(O.get_element(std::max(indice, 0)), 0);
  poly.ajouter(fin);
  const int32_t k = poly.Count();
  // Index k - 2 is the former last point; k - 1 is the one just added on the outline.
  if (k > 2 && dist2Fourreau(poly.get_element(k - 1), poly.get_element(k - 2)) < p_b) poly.supprimer_element(k - 2);
}

// ---- Margin lines

t_polygone_3d* t_cams::Polygone3dMargeFourreau() {
  if (!f_polygone3dMargeFourreau_ok || !f_polygone3dMargeFourreau) calculerMargeDansEspace();
  return f_polygone3dMargeFourreau.get();
}

t_polygone_3d* t_cams::Polygone3dMargeFourreauSurMoule() {
  if (!f_Polygone3dMargeFourreauSurMoule_ok || !f_Polygone3dMargeFourreauSurMoule) calculerMargeSurMoule();
  return f_Polygone3dMargeFourreauSurMoule.get();
}

// Builds the margin line in free space: each luff point is moved by its margin width away from the
// cam line, then a spline is sampled through the results without projecting it on the mould.
void t_cams::calculerMargeDansEspace() {
  // Must come before the loop, because computing the polygon also rewrites the heights and margins
  // in f_contraintes.
  t_polygone_3d* cam = Polygone3d();
  f_polygone3dMargeFourreau = std::make_unique<t_polygone_3d>();
  f_polygone3dMargeFourreau_ok = true;
  t_skeleton* sk = f_parent ? f_parent->Squelette() : nullptr;
  const float Lc = f_parent ? f_parent->Lc() : 0;
  if (!sk || Lc <= 0) return;
  const float Lcam = cam->longueur_dev();
  t_liste_vect3 points;
  for (const t_vect3& c : f_contraintes->Items()) {
    const float h = c[0] / Lc;
    const t_vect3 P = ptGuindantFourreau(*sk, h);
    const V3 T = unit(tangenteGuindantFourreau(*sk, h, 0.01f, false));
    const t_vect3 Q = cam->Count() >= 2 ? cam->PointaRel(h, Lcam, true) : P;
    V3 w = of(P) - of(Q);
    // w points from the cam line to the luff. When the two points coincide, as with a polygon of
    // fewer than two points, the x axis stands in because a null vector has no direction.
    w = norm(w) < 0.0001 ? V3{1, 0, 0} : unit(w);
    // With T of unit length this double product removes the part of w along the luff: T = (0, 1,
    // 0) and w = (-0.6, 0.8, 0) leave (-0.6, 0, 0), then (-1, 0, 0). The offset thus measures the
    // full margin across the luff.
    w = unit(cross(cross(T, w), T));
    points.ajouter(single(of(P) + double(c[2]) * w));
  }
  for (const t_vect3& X : echantillonsSplineFourreau(points)) f_polygone3dMargeFourreau->ajouter(X);
}

void t_cams::calculerMargeSurMoule() {
  // Called for its effect on f_contraintes, whose heights and margins are read below.
  Polygone3d();
  f_Polygone3dMargeFourreauSurMoule = std::make_unique<t_polygone_3d>();
  f_Polygone3dMargeFourreauSurMoule_ok = true;
  t_skeleton* sk = f_parent ? f_parent->Squelette() : nullptr;
  t_surface_trimora* moule = f_parent ? f_parent->Moule() : nullptr;
  const float Lc = f_parent ? f_parent->Lc() : 0;
  if (!sk || !moule || Lc <= 0) return;
  t_liste_vect3 points;
  for (const t_vect3& c : f_contraintes->Items()) {
    const float h = c[0] / Lc, z = c[2];
    const t_vect3 P = ptGuindantFourreau(*sk, h);
    const V3 T = unit(tangenteGuindantFourreau(*sk, h, 0.01f, false));
    bool out = true;
    t_triangleSurface* tri = nullptr;
    const t_vect3 S = sk->Point3d_To_Surface_WithLocalNormalVect(0, P, {0, 0, 1}, out, tri);
    const V3 n = tri ? of(tri->normal) : V3{0, 0, 1};
    // The factors are in the opposite order to the cross(N, T) of calculerPolygone3d, so for the
    // same normal the margin goes to the other side of the luff from the cam line.
    const V3 u = unit(cross(T, n));
    // A straight offset by the margin, kept when no triangle or no usable geodesic is found.
    t_vect3 M = single(of(P) + double(z) * u);
    if (tri) {
      std::vector<ptr_triangleSurface> triangles;
      auto geo = moule->TirGeodesic(S, single(u), tri, 0, 0, 0, 0, {0, 0, 1}, triangles, z);
      if (geo && geo->Count() > 1) {
        // Where the mould ends before the margin does, the path is lengthened by what is missing:
        // a margin of 0.05 with 0.02 of surface gets 0.03 more. Its last point then lies at the
        // margin width.
        geo->prolongerDe(z - geo->longueur_dev(), false, true, false);
        M = geo->get_element(geo->Count() - 1);
      }
    }
    points.ajouter(M);
  }
  // The spline samples drift off the surface between the constraints, so each is projected again,
  // with a fresh triangle so that one search does not start from the last.
  for (const t_vect3& X : echantillonsSplineFourreau(points)) {
    bool out = true;
    t_triangleSurface* tri = nullptr;
    f_Polygone3dMargeFourreauSurMoule->ajouter(sk->Point3d_To_Surface_WithLocalNormalVect(0, X, {0, 0, 1}, out, tri));
  }
}

// ---- Cam-line mesh

t_3dFilaire* t_cams::maillage_LineCams() {
  if (f_maillage_LigneCams_ok && f_maillage_LigneCams) return f_maillage_LigneCams.get();
  // Building the polygon also fills f_visu_contraintes, so this call must precede the reading of
  // the pairs below.
  t_polygone_3d* cam = Polygone3d();
  auto m = std::make_unique<t_3dFilaire>();
  m->SetIdentificateur("MaillageLigneCams");
  m->SetCouleur(t_coulRGB{0, 255, 0});
  materielFourreau(*m, {0.25f, 0.9f, 0.25f, 0.8f}, {0.25f, 0.15f, 0.25f, 0.8f});
  m->f_ensemble_a_dessiner = t_ensemble_a_dessiner(DrawSet(DMAILLAGE) | DrawSet(DPOINTS));
  std::vector<int32_t> ligne;
  for (const t_vect3& P : cam->Items()) ligne.push_back(m->Allouer_Noeud(P));
  m->Allouer_maille(ligne);
  const t_liste_vect3& visu = *f_visu_contraintes;
  // Each step draws one segment from a luff point to its cam point. The i + 1 test covers an empty
  // list, and the mesh is then returned without segments.
  for (int32_t i = 0; i + 1 < visu.Count(); i += 2) {
    const int32_t a = m->Allouer_Noeud(visu.get_element(i));
    const int32_t c = m->Allouer_Noeud(visu.get_element(i + 1));
    m->Allouer_maille({a, c});
  }
  m->f_maillage_Ok = true;
  f_maillage_LigneCams = std::move(m);
  f_maillage_LigneCams_ok = true;
  return f_maillage_LigneCams.get();
}
