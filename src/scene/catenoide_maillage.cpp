// The catenoid membrane's mesh: contour lines of profile splines, then catenary
// meridians from the ring around the apex out to the contour, the ring and the strips.

#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/string_list.h"
#include "scene/catenoide.h"
#include "scene/resolution_ancrage.h"

namespace {

// Strip facets take the mesh element's default threshold for coincident points.
constexpr float kSeuilPtsConfondusDefaut = -1;
constexpr int32_t kCouleurProSpline = 180;

// Where a meridian starts and ends, in the membrane frame.
struct t_meridien {
  float theta = 0;
  t_vect2 S{};   // on the ring around the apex
  t_vect3 X{};   // on the contour, with its height
};

}  // namespace

void t_Catenoide::ConstruireMaillage() {
  ConstructionEnCours construction(f_enConstruction);
  if (construction.DejaEnCours()) return;
  invalider3D();
  f_polygoneContour.vider();
  const t_pCatenoide& p = *pCatenoide;
  const t_listeCourbeProSpli& contour = *p.LstInputContour;

  ElementRefs elements;
  TStringList refs, refsInternes;
  GetElementDependants(elements, refs, refsInternes);
  auto element = [&](int32_t i) { return i < int32_t(elements.size()) ? elements[size_t(i)] : nullptr; };
  auto interne = [&](int32_t j) {
    const t_courbeProSpli* s = contour.Items()[size_t(j)].get();
    return s != nullptr ? s->NomAncraInterne : std::string();
  };

  bool resolu = false;
  const t_vect3 A = ResoudrePointAncrage(f_scene, element(0), p.SommetRefInterne, resolu);
  if (!resolu) return;

  // ---- Contour lines, one profile spline per segment
  const int32_t nbSegments = contour.Count();
  t_liste_vect3 polygone;
  for (int32_t j = 0; j < nbSegments; ++j) {
    const int32_t suivant = j + 1 < nbSegments ? j + 1 : 0;
    bool resoluDebut = false, resoluFin = false;
    const t_vect3 Pj = ResoudrePointAncrage(f_scene, element(j + 1), interne(j), resoluDebut);
    const t_vect3 Pn = ResoudrePointAncrage(f_scene, element(suivant + 1), interne(suivant), resoluFin);
    if (!resoluDebut || !resoluFin) return;
    const t_courbeProSpli segment = contour.get_element(j);
    t_vect3 corde;
    vecteur_2pts_3d(Pj, Pn, corde);
    const float L = norme_3d(corde);
    const t_vect3 Y{0, 1, 0};
    t_vect3 n;
    produit_vectoriel_3d(Y, corde, n);
    normer_3d(n);
    const float c = std::cos(segment.angle), s = std::sin(segment.angle);
    const t_vect3 d{L * (c * n[0] + s * Y[0]), L * (c * n[1] + s * Y[1]), L * (c * n[2] + s * Y[2])};
    t_proSpline spline;
    spline.Init("ProSpline", Pj, L, segment.va, segment.po, segment.tav, segment.tar, Pn, d,
                kCouleurProSpline);
    std::vector<int32_t> ligne;
    for (int32_t k = 0; k < kNbPointsSegment; ++k) {
      t_vect3 point;
      spline.support(point, float(k) / float(kNbPointsSegment - 1));
      ligne.push_back(Allouer_Noeud(point));
      if (k < kNbPointsSegment - 1) polygone.ajouter(point);
    }
    Allouer_maille(ligne);
  }

  if (nbSegments == 0) return;
  polygone.ajouter(polygone.get_element(0));
  f_polygoneContour.transfererFrom(polygone);

  // ---- Surface: only inside a closed contour, with counts the lines can hold
  if (nbSegments < 2) return;
  const int32_t nU = p.nPtsU != 0 ? p.nPtsU : p.LstAnglesCout->Count() - 1;
  const int32_t NV = p.nPtsV;
  if (nU < 0 || nU >= kNbNoeudsMaxParLigne || NV < 2 || NV > kNbNoeudsMaxParLigne) return;

  // The membrane frame: origin at the apex, third axis along the scene's Y axis.
  polygone.EditValues([&](std::vector<t_vect3>& valeurs) {
    for (t_vect3& c : valeurs) c = {c[0] - A[0], A[2] - c[2], c[1] - A[1]};
  });

  const float rho0 = p.a * cosh_reel(p.debV) + p.translav;
  std::vector<t_meridien> meridiens(size_t(nU) + 1);
  for (int32_t k = 0; k <= nU; ++k) {
    t_meridien& m = meridiens[size_t(k)];
    m.theta = p.nPtsU != 0 ? float(k) * p.angleU / float(nU) : p.LstAnglesCout->GET_valeur(k);
    const t_vect2 direction{std::cos(m.theta), std::sin(m.theta)};
    m.S = {rho0 * direction[0], rho0 * direction[1]};
    t_vect3 X1{}, X2{};
    // The radial line crosses a contour around the axis behind and ahead of the ring.
    if (intersections_droite_poly3d_xy(polygone, direction, m.S, X1, X2) < 2) return;
    m.X = X2;
  }

  auto h = [&](float R) { return p.a * acosh_reel((R - p.translav) / p.a) - p.debV; };
  const int32_t N0 = f_Noeuds.Count();
  const int32_t M0 = f_Mailles.Count();
  for (const t_meridien& m : meridiens) {
    const float echelle = m.X[2] / h(std::hypot(m.X[0], m.X[1]));
    std::vector<int32_t> ligne;
    for (int32_t c = 0; c < NV; ++c) {
      const float f = float(c) / float(NV - 1);
      const t_vect2 P{m.S[0] + f * (m.X[0] - m.S[0]), m.S[1] + f * (m.X[1] - m.S[1])};
      ligne.push_back(
          Allouer_Noeud({A[0] + P[0], A[1] + h(std::hypot(P[0], P[1])) * echelle, A[2] - P[1]}));
    }
    Allouer_maille(ligne);
  }

  std::vector<int32_t> anneau;
  for (int32_t k = 0; k <= nU; ++k) anneau.push_back(NV * k + N0);
  Allouer_maille(anneau);

  for (int32_t k = 1; k <= nU; ++k)
    faireFacettes_entreMailles(M0 + k - 1, M0 + k, false, false, false, false,
                               kSeuilPtsConfondusDefaut);
}
