// The zone walks that fill a plan's line displays (normals, seams, zone seams, outline, flat
// battens) and the seam polyline collection with its text lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_maillages.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/position_droit_fil.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_modifs_contour.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace zones_maillages_test {

using zone_plate_fixture::ZonePlate;

// The base constructor receives no seam type, so this class sets f_TypeCouture once the base is
// built. It lets the tests make battens and slides without the code that normally creates them.
class CoutureTypee : public t_couture {
public:
  CoutureTypee(t_arbre_zones* z, const t_res_idpoly& r, t_TypeCouture t)
      : t_couture(z, r, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0) {
    f_TypeCouture = t;
  }
};

// Crosses the projected outline with a horizontal line at the fraction h of its height and returns
// the crossings a seam is built from. For an outline from y = 0 to y = 8, h = 0.5 cuts at y = 4. h
// must lie strictly between 0 and 1, since at either limit the line merely touches the outline,
// and the outline must have points for the mean to exist.
t_res_idpoly CroisementsZone(t_arbre_zones& p_zone, float h) {
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
  return res;
}

// The zone takes ownership of the seam. h is measured on the zone's own outline, so the same value
// lands at different heights in the two branches of a cut zone.
void AjouterCouture(t_arbre_zones& z, float h, t_TypeCouture t = H_Null) {
  z.ajouter_couture(std::make_unique<CoutureTypee>(&z, CroisementsZone(z, h), t));
}

// The root cut at mid height, each branch holding p_nb seams.
void CouperRacine(ZonePlate& p, int32_t p_nb) {
  // The cut comes first because the branches that receive the seams exist only after it. With p_nb
  // = 2 they lie at 1/3 and 2/3 of each branch, clear of its lower and upper limits; with 0 the
  // branches stay bare.
  zone_reconstruction::Couper_Zone(*p.zone, p.Couture(0.5f), 0, true);
  for (t_arbre_zones* b : {p.zone->branche_a(), p.zone->branche_b()})
    for (int32_t i = 0; i < p_nb; ++i) AjouterCouture(*b, (float(i) + 1) / float(p_nb + 1));
}

// Counts the direct children only, without going down into nested elements.
int32_t CompterGenre(const t_elt3d_complexe& m, const std::string& g) {
  int32_t n = 0;
  for (int32_t i = 0; i < m.NbEnfants(); ++i) n += m.Enfant(i)->f_genre == g;
  return n;
}

TEST(ZonesMaillages, UneNormaleParZoneFinaleEtAucunePourLesLayers) {
  ZonePlate p;
  p.zone->f_identificateurZone = "A";
  t_elt3d_complexe m;
  zone_maillages::calculer_maillage_normales(*p.zone, m);
  ASSERT_EQ(m.NbEnfants(), 1);
  auto* f = dynamic_cast<t_3dFilaire*>(m.Enfant(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->f_genre, "NORMALVECT");
  EXPECT_EQ(f->f_identificateur, "A");
  ASSERT_EQ(f->Noeuds().Count(), 2);
  // The normal is drawn as a segment from the barycentre of the corners to that point plus the
  // mean normal.
  const t_vect3 G = p.zone->contour()->Barycentre_coins(), n = p.zone->contour()->Normale_Moyenne();
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(f->Noeuds().get_element(0)[k], G[k], 1e-5);
    EXPECT_NEAR(f->Noeuds().get_element(1)[k], G[k] + n[k], 1e-5);
  }

  ZonePlate q;
  CouperRacine(q, 0);
  // The layer is added to a tree that already has two final zones. The two counts of 2 below show
  // that it brings neither a normal nor an element of another kind.
  q.zone->CreateNewLayer(true);
  t_elt3d_complexe m2;
  zone_maillages::calculer_maillage_normales(*q.zone, m2);
  EXPECT_EQ(CompterGenre(m2, "NORMALVECT"), 2);
  EXPECT_EQ(m2.NbEnfants(), 2);
}

TEST(ZonesMaillages, CoutureFilleSelonLeTypeDePlan) {
  struct Cas {
    int32_t type;
    int32_t coutures;  // elements of the seam walk
  };
  // Cutting plan: zone seam plus the two seams of each branch; patch plan: only the seams.
  for (const Cas& c : {Cas{0, 5}, Cas{2, 4}}) {
    ZonePlate p(c.type);
    CouperRacine(p, 2);
    t_elt3d_complexe coutures, filles;
    // The two walks fill separate displays, so that each count belongs to one walk.
    zone_maillages::calculer_maillage_coutures(*p.zone, coutures, c.type);
    zone_maillages::calculer_maillage_couturesFilles(*p.zone, filles, c.type);
    EXPECT_EQ(coutures.NbEnfants(), c.coutures) << c.type;
    // The zone seam walk gives the seam of the cut in both plan types. In a patch plan it is
    // therefore found here and not in the seam walk, which explains 4 there against 1 + 2 x 2 = 5
    // in a cutting plan.
    EXPECT_EQ(filles.NbEnfants(), 1) << c.type;
  }
}

TEST(ZonesMaillages, OutlineDansLaCouleurDuSquelette) {
  ZonePlate p;
  // Set before the walk, which copies the colour into the element it makes. The value is an
  // unusual one, so that a default colour cannot pass.
  p.sail.skeleton->f_couleur_Squelette = {10, 200, 30};
  t_elt3d_complexe m;
  zone_maillages::calculer_maillage_outline(*p.zone, m);
  ASSERT_EQ(m.NbEnfants(), 1);
  auto* f = dynamic_cast<t_3dFilaire*>(m.Enfant(0));
  ASSERT_NE(f, nullptr);
  // The reference is the modified contour. Its point count is asserted before the loop, which
  // indexes both lists together.
  const t_polygone_3d& poly = *zone_modifs_contour::Get_Polygone_Contour_modifie(*p.zone);
  ASSERT_EQ(f->Noeuds().Count(), poly.Count());
  for (int32_t i = 0; i < poly.Count(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(f->Noeuds().get_element(i)[k], poly.get_element(i)[k]);
  EXPECT_EQ(f->f_couleur, (t_coulRGB{10, 200, 30}));
}

TEST(ZonesMaillages, LattesAPlat) {
  ZonePlate p;
  AjouterCouture(*p.zone, 0.5f, H_FullBatten);
  AjouterCouture(*p.zone, 0.7f, H_Batten);
  t_VoileSk& v = *p.sail.voile;
  t_elt3d_complexe vide;
  // A mast of a single point gives no line to place the battens against, so the walk must add
  // nothing, even though the zone holds a full batten.
  t_polygone_3d un;
  un.ajouter({0, 0, 0});
  v.SetInfoMatEtPataras(&un, {0, 0, -1}, mat44_identite);
  zone_maillages::calculer_maillage_lattesAPlat(*p.zone, vide, 0);
  EXPECT_EQ(vide.NbEnfants(), 0);

  // The mast along the luff of the flat sail, the backstay base behind it.
  const t_polygone_3d& contour = *p.zone->contour()->polygone();
  float xmin = 1e9f, zmin = 1e9f, zmax = -1e9f, ymoy = 0;
  for (int32_t i = 0; i < contour.Count(); ++i) {
    const t_vect3 q = contour.get_element(i);
    xmin = std::min(xmin, q[0]), ymoy += q[1], zmin = std::min(zmin, q[2]), zmax = std::max(zmax, q[2]);
  }
  ymoy /= float(contour.Count());
  t_polygone_3d mat;
  // The mast is vertical, 0.1 in front of the luff, and runs 1 beyond the sail at the bottom and
  // the top, so it spans the height of every batten.
  mat.ajouter({xmin - 0.1f, ymoy, zmin - 1});
  mat.ajouter({xmin - 0.1f, ymoy, zmax + 1});
  v.f_skeleton->f_luffTapeOffset = 0.05f;
  v.SetInfoMatEtPataras(&mat, {xmin - 2, ymoy + 0.5f, zmin}, mat44_identite);
  t_elt3d_complexe m;
  zone_maillages::calculer_maillage_lattesAPlat(*p.zone, m, 0);
  // The zone holds a full batten and a plain one; only the full batten is laid flat.
  ASSERT_EQ(m.NbEnfants(), 1);
  auto* f = dynamic_cast<t_3dFilaire*>(m.Enfant(0));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Noeuds().Count(), 2);
  t_liste_polygone_3d polys;
  std::vector<t_couture*> elems;
  // Collects the full batten's own polyline with the same type filter, to get the length the flat
  // one is compared with.
  zone_coutures::RemplirListePolysCoutures(*p.zone, nullptr, &polys, nullptr, nullptr, nullptr,
                                           TypeCoutureSet(H_FullBatten), nullptr, &elems, nullptr);
  ASSERT_EQ(polys.Count(), 1);
  const t_vect3 P = f->Noeuds().get_element(0), Q = f->Noeuds().get_element(1);
  const float l = std::sqrt((Q[0] - P[0]) * (Q[0] - P[0]) + (Q[1] - P[1]) * (Q[1] - P[1]) + (Q[2] - P[2]) * (Q[2] - P[2]));
  // The flat batten is a straight segment as long as the developed seam, plus the luff tape offset
  // of 0.05 set above.
  EXPECT_NEAR(l, polys.get_element(0)->longueur_dev() + 0.05f, 1e-4);
  EXPECT_NEAR(P[0], xmin - 0.1f, 1e-4);  // on the mast
}

// Puts panel p's internal outline and grain setting by hand.
void DonnerPanneau(t_arbre_zones& z, int32_t p, const std::string& groupe, t_positionDroitFil pdf,
                   const t_polygone_3d& contour) {
  while (z.liste_infosPanneaux()->Count() <= p) z.liste_infosPanneaux()->ajouter(std::make_unique<t_infoPanneau>());
  // The loop above has grown the list up to index p, so panels can be given in any order.
  t_infoPanneau& info = *z.liste_infosPanneaux()->get_InfoPanneau(p);
  info.f_GroupeTissu = groupe;
  info.f_positionDroitFil = pdf;
  // Called for its effect, its result being unused: entry p of the internal outlines has to exist
  // before the next line fetches it.
  zone_contours_panneaux::get_contour_interne3D(z, p);
  t_polygone_3d& c = *z.f_donneesPanneaux.f_contoursInternes3D->get_element(p);
  c.vider();
  for (int32_t i = 0; i < contour.Count(); ++i) c.ajouter(contour.get_element(i));
  // Raised once the points are in place, so that the hand-made outline counts as the panel's valid
  // one.
  z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(p, true);
}

TEST(ZonesPolysCoutures, RacineRefendueModeCoutures) {
  ZonePlate p;
  CouperRacine(p, 2);
  t_liste_polygone_3d filles, coutures;
  TStringList lignes;
  std::vector<t_couture*> elemsFilles, elems;
  // A type filter of 0 selects the seam mode, with its "Seam" text lines. A non-empty filter, as
  // in ModeElementsNomsEtFiltre, gives names instead.
  zone_coutures::RemplirListePolysCoutures(*p.zone, &filles, &coutures, &lignes, nullptr, nullptr, 0, &elemsFilles,
                                           &elems, nullptr);
  EXPECT_EQ(filles.Count(), 1);
  EXPECT_EQ(coutures.Count(), 4);
  ASSERT_EQ(elemsFilles.size(), 1u);
  EXPECT_EQ(elemsFilles[0], p.zone->couture_fille());
  EXPECT_EQ(elems.size(), 4u);
  ASSERT_EQ(lignes.Count(), 4);
  // rfind with position 0 tests the start of the string. The numbers run from 0 to 3 across both
  // branches without starting again, and the seam of the cut gets no line.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(lignes[i].rfind("Seam" + std::to_string(i) + " ($mat1 = ", 0), 0u) << lignes[i];
}

TEST(ZonesPolysCoutures, LigneDeCoutureAvecDroitFil) {
  ZonePlate p;
  AjouterCouture(*p.zone, 0.5f);
  const t_polygone_3d& seam = p.zone->get_couture(0)->polygone3d();
  const t_vect3 A = seam.get_element(0), B = seam.get_element(seam.Count() - 1);
  const t_vect3 n = p.zone->contour()->Normale_Moyenne();
  // A point off the seam on one side or the other of AB, seen along the mean normal.
  const t_vect3 AB{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  // This is n × AB, at right angles to the seam and to the normal. For P at the middle of AB plus
  // this vector, (P - A) × AB = (n × AB) × AB, which points along -n; for the middle minus it,
  // along +n.
  const t_vect3 cote{n[1] * AB[2] - n[2] * AB[1], n[2] * AB[0] - n[0] * AB[2], n[0] * AB[1] - n[1] * AB[0]};
  struct Cas {
    float signe;
    const char* attendu;
  };
  // On the n × AB side, (P - A) × (B - A) points against n: the sides swap.
  for (const Cas& c : {Cas{-1, "Seam0 ($mat1 = A)($mat2 = B)($left = 0.0)($right = 0.0)"},
                       Cas{1, "Seam0 ($mat1 = B)($mat2 = A)($left = 0.0)($right = 0.0)"}}) {
    t_polygone_3d ref;
    ref.ajouter(A);
    ref.ajouter({(A[0] + B[0]) / 2 + c.signe * cote[0], (A[1] + B[1]) / 2 + c.signe * cote[1],
                 (A[2] + B[2]) / 2 + c.signe * cote[2]});
    ref.ajouter(B);
    // Both panels get the same outline, so the cloth groups A and B are what shows in the line
    // which side each panel was put on.
    DonnerPanneau(*p.zone, 0, "A", PDF_FIN, ref);
    DonnerPanneau(*p.zone, 1, "B", PDF_DEBUT, ref);
    TStringList lignes;
    zone_coutures::RemplirListePolysCoutures(*p.zone, nullptr, nullptr, &lignes, nullptr, nullptr, 0, nullptr, nullptr,
                                             nullptr);
    ASSERT_EQ(lignes.Count(), 1);
    EXPECT_EQ(lignes[0], c.attendu);
  }
}

TEST(ZonesPolysCoutures, ModeElementsNomsEtFiltre) {
  ZonePlate p;
  AjouterCouture(*p.zone, 0.2f, H_Batten);
  AjouterCouture(*p.zone, 0.4f, H_Null);
  AjouterCouture(*p.zone, 0.6f, H_Slide);
  TStringList noms;
  t_liste_polygone_3d polys;
  std::vector<t_couture*> elems;
  zone_coutures::RemplirListePolysCoutures(*p.zone, nullptr, &polys, &noms, nullptr, nullptr,
                                           TypeCoutureSet(H_Slide) | TypeCoutureSet(H_Batten), nullptr, &elems,
                                           nullptr);
  ASSERT_EQ(noms.Count(), 2);
  // The number is the seam's index in the zone, not its rank among the names: the filtered-out
  // seam 1 leaves a gap, and the second name is "Slide 2".
  EXPECT_EQ(noms[0], "Slide 0");
  EXPECT_EQ(noms[1], "Slide 2");
  EXPECT_EQ(polys.Count(), 2);
  ASSERT_EQ(elems.size(), 2u);
  EXPECT_EQ(elems[1], p.zone->get_couture(2));

  // A filter without the tree's delimitation type: zone seams only.
  ZonePlate q;
  CouperRacine(q, 2);
  // Adding 7 gives a value that differs from the tree's own delimitation type, so the four branch
  // seams are left out, while the seam of the cut is still collected.
  const std::vector<int32_t> filtre{zone_delimitation::TypeDelimitationPanneau(*q.zone) + 7};
  t_liste_polygone_3d filles, coutures;
  zone_coutures::RemplirListePolysCoutures(*q.zone, &filles, &coutures, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                           &filtre);
  EXPECT_EQ(filles.Count(), 1);
  EXPECT_EQ(coutures.Count(), 0);
}

}  // namespace zones_maillages_test
