// The fairing's own panel: the strip between the cam polygon and the luff (or the margin
// line) developed flat as "Socket", its 3D mesh, the straight re-lay of its edge and the
// fairing's marks on the cutting plan's meshes to develop.

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "scene/element3d.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"

using namespace dbl;

namespace {

// A constraint wider than this gives the sleeve its margin line.
constexpr float kMargeFourreauMin = 0.001f;
constexpr float kSeuilAngleExtremitesFourreau = 0.0349f;
constexpr float kRotationPanneauFourreau = -1.5707964f;
const t_coulRGB kCouleurFourreauSansGroupe{89, 89, 127};
const t_coulRGB kGrisMarquageFourreau{100, 100, 100};
constexpr float kProlongationMarquageFourreau = -10;
constexpr int8_t kHorsMailleCoutureFourreau = -1;  // 255 as a byte

// Compares the absolute value of the third component, so a constraint of -0.002 counts as well as
// 0.002, while exactly 0.001 does not. One wide constraint is enough, and an empty list gives no
// margin.
bool MargeFourreauAppliquee(const t_cams& p_cams) {
  for (const t_vect3& c : p_cams.contraintes().Items())
    if (std::fabs(c[2]) > kMargeFourreauMin) return true;
  return false;
}

t_coulRGB CouleurPanneauFourreau(const t_fourreau* p_fourreau) {
  const t_VoileSk* voile = p_fourreau ? p_fourreau->parent() : nullptr;
  const t_listeGroupTissu* groupes = voile ? voile->f_listeGroupeTissu.get() : nullptr;
  // A null fairing leaves groupes null, so this test stops before p_fourreau is dereferenced. The
  // colour comes from panel info 0 alone; a missing sail, group list, info or group falls back to
  // the default colour.
  if (!groupes || p_fourreau->liste_infosPanneaux().Count() == 0) return kCouleurFourreauSansGroupe;
  const t_infoPanneau* info = p_fourreau->liste_infosPanneaux().get_InfoPanneau(0);
  const int32_t g = info ? groupes->indexGroupe(info->f_GroupeTissu) : -1;
  if (g < 0) return kCouleurFourreauSansGroupe;
  return EntierToCoulRGB(TColor(groupes->get_GroupTissu(g).couleur));
}

// One seam row of n nodes numbered from p_premier: mode 4 opens the row.
std::unique_ptr<t_liste_Infopoint> RangeeFourreau(int32_t p_premier, int32_t p_n) {
  // Node numbers are indices into the seam nodes already added: p_premier 5 with p_n 3 gives 5, 6,
  // 7 with modes 4, 1, 1.
  auto rangee = std::make_unique<t_liste_Infopoint>();
  for (int32_t i = 0; i < p_n; ++i)
    rangee->Ajouter_element_Infopoint(p_premier + i, 1, i == 0 ? 4 : 1, 0, 0, kHorsMailleCoutureFourreau);
  return rangee;
}

}  // namespace

// Treats the outline as two facing edges. Points 0, n-1, n-2 down to n/2+1 form the edge laid
// straight along u from point 0, keeping its segment lengths; point n-i faces point i and follows
// it. With n = 5 and edge points 0 (0,0), 4 (3,4), 3 (6,0), u is (1,0) and both segments measure
// 5, so they land on (0,0), (5,0) and (10,0).
void RedresserBordPanneauFourreau(t_ImageBase& p_panneau) {
  const int32_t n = p_panneau.Count();
  // The index moitie + 1 used below must exist: with two points it would be 2, past the end.
  if (n < 4) return;
  std::vector<V2> p(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) p[size_t(i)] = of(p_panneau.get_pointXY(i));
  // Directions and offsets are read from this untouched copy while p is being overwritten, so a
  // moved point does not distort the next one.
  const std::vector<V2> avant = p;
  const int32_t moitie = n / 2;
  const V2 A0 = avant[0];
  const V2 u = unit(avant[size_t(moitie + 1)] - A0);
  const V2 w{-u.y, u.x};
  V2 a = A0, aNouveau = A0, e{}, ePerp{};
  // Re-expresses a point's offset from the segment start in the straightened frame: the part along
  // e goes along u, the part across it along w. In the n = 5 example a partner at (0,5) has
  // components 4 and 3 on the first segment and moves to (4,3).
  const auto suivrePartenaire = [&](int32_t j) {
    const V2 q = avant[size_t(j)] - a;
    p[size_t(j)] = aNouveau + dot(q, e) * u + dot(q, ePerp) * w;
  };
  for (int32_t i = n - 1; i >= moitie + 1; --i) {
    const V2 c = avant[size_t(i)];
    e = c - a;
    const double L = norm(e);
    // A zero-length segment has no direction, and the test avoids dividing by zero.
    e = L > 0 ? (1.0 / L) * e : V2{0, 0};
    ePerp = V2{-e.y, e.x};
    p[size_t(i)] = aNouveau + L * u;
    // Must run before a and aNouveau advance, because the partner is placed relative to the start
    // of the current segment.
    suivrePartenaire(n - i);
    a = c;
    aNouveau = p[size_t(i)];
  }
  // The middle point of an even count has no partner on the straight edge.
  if (n % 2 == 0) suivrePartenaire(moitie);
  for (int32_t i = 0; i < n; ++i) p_panneau.set_XY(i, single(p[size_t(i)]));
}

// Builds the flat panel and its 3D mesh on first request and keeps both. The returned pointer
// stays owned by this object and is null when there is no usable panel.
t_ImageBase* t_cams::panneau() {
  if (!est_utilise()) {
    f_panneau.reset();
    f_maillage_panneau.reset();
    f_panneau_calcule = false;
    return nullptr;
  }
  if (f_panneau_calcule) return f_panneau.get();
  f_panneau.reset();
  f_maillage_panneau.reset();
  // Set before the work starts, so an early return or a failed development is remembered too and
  // not retried on each call.
  f_panneau_calcule = true;

  const t_polygone_3d* cam = Polygone3d();
  const int32_t n = cam ? cam->Count() : 0;
  // Two points are the minimum, since the ratio below divides by n - 1.
  if (n < 2) return nullptr;
  const bool marge = MargeFourreauAppliquee(*this);
  const t_polygone_3d* ligneMarge = marge ? Polygone3dMargeFourreau() : nullptr;
  t_skeleton* sk = f_parent ? f_parent->Squelette() : nullptr;
  // The second edge needs a source: a margin line of at least two points when a margin applies,
  // otherwise the skeleton for its luff.
  if (marge ? (!ligneMarge || ligneMarge->Count() < 2) : !sk) return nullptr;

  auto m = std::make_unique<t_3dAdevelopper>();
  for (int32_t i = 0; i < n; ++i) m->Ajouter_Noeud_coutures(cam->get_element(i));
  const float Lmarge = ligneMarge ? ligneMarge->longueur_dev() : 0;
  // The second edge is sampled at n equal ratios so that it pairs with the cam node for node: five
  // cam points give 0, 0.25, 0.5, 0.75 and 1.
  for (int32_t i = 0; i < n; ++i) {
    const float r = float(i) / float(n - 1);
    m->Ajouter_Noeud_coutures(ligneMarge ? ligneMarge->PointaRel(r, Lmarge, false) : sk->contour().Pt_Guindant_a(r));
  }
  // Row order follows node order: the cam holds nodes 0 to n-1, the opposite edge n to 2n-1.
  m->Ajouter_Maille_coutures(RangeeFourreau(0, n));
  m->Ajouter_Maille_coutures(RangeeFourreau(n, n));
  m->ajout_infozones(2);

  // The export has to come before m is moved into the development. The mesh is stored separately,
  // so it remains available even if flattening fails.
  std::unique_ptr<t_3dFilaire> filaire = m->export_3dFilaire();
  if (filaire) {
    const t_coulRGB c = CouleurPanneauFourreau(f_parent);
    const t_coul4 ambDiff{c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 0.8f};
    filaire->SetIdentificateur("MaillageFourreau");
    filaire->f_ensemble_a_dessiner = DrawSet(DFACETTE);
    filaire->SetCouleurAmbiante(ambDiff);
    filaire->SetCouleurDiffuse(ambDiff);
    filaire->SetCouleurSpeculaire({0.95f, 0.95f, 0.95f, 0.99f});
    filaire->SetCouleurEmission({0, 0, 0, 0});
    f_maillage_panneau = std::move(filaire);
  }

  // A strip the development cannot use leaves the sleeve without a flat panel.
  try {
    std::unique_ptr<t_mizaplat> plat = t_mizaplat::create(std::move(m));
    plat->Developpe(/*p_useRepereLocalProjection=*/false, kSeuilAngleExtremitesFourreau,
                    /*p_forceDoubleMarquage=*/false);
    if (plat->Get_Nb_laizes() < 1 || !plat->get_element(0)) return nullptr;
    // plat is destroyed when this block ends, so the panel is copied out of it.
    std::unique_ptr<t_ImageBase> p = t_ImageBase::copie(*plat->get_element(0), false);
    p->SymetrieY();
    p->RotationAngle(kRotationPanneauFourreau);
    p->f_identificateur = "Socket";
    if (f_RafBattu) RedresserBordPanneauFourreau(*p);
    f_panneau = std::move(p);
  } catch (const std::exception&) {
    f_panneau.reset();
  }
  return f_panneau.get();
}

// The call to panneau() is made for its side effect of filling the mesh; the mesh can exist while
// the flat panel is null.
t_3dFilaire* t_cams::maillage_panneau() {
  panneau();
  return f_maillage_panneau.get();
}

void t_cams::Ajouter_points_marquage(t_liste_3dAdevelopper& pv_liste_maillage, bool /*p_calculs2d*/,
                                     uint8_t p_IncludeDetailMark) {
  const t_polygone_3d* cam = Polygone3d();
  if (!cam || cam->Count() == 0) return;
  t_surface_trimora* moule = f_parent ? f_parent->Moule() : nullptr;
  // Without a mould the marks take the Z axis as their normal.
  const auto normale = [&](const t_vect3& P) { return moule ? moule->CalculNormaleLocaleApprox(P) : t_vect3{0, 0, 1}; };
  auto ligne = std::make_unique<t_liste_Infopoint>();
  t_liste_vect3 poly;
  for (int32_t i = 0; i < cam->Count(); ++i) {
    const t_vect3 P = cam->get_element(i);
    pv_liste_maillage.Ajouter_Noeud_interne(P, normale(P), 0);
    ligne->Ajouter_element_Infopoint(i, 3, 1, 0, 0, kHorsMailleCoutureFourreau);
    poly.ajouter(P);
  }
  pv_liste_maillage.Ajouter_Maille_interne(std::move(ligne), kProlongationMarquageFourreau, "SocketLine", 0,
                                           kGrisMarquageFourreau, -1, "");
  // The marking gets a single normal, taken at the first cam point, which the count test at the
  // top guarantees to exist.
  pv_liste_maillage.Ajouter_MailleMarquage(poly, normale(cam->get_element(0)), p_IncludeDetailMark, "Mark_Sk",
                                           /*p_UnCoteSeulement=*/false, t_vect3{0, 0, 0}, "");
}
