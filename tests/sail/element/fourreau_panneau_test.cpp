// The fairing's own panel "Socket" (its mesh, colour, flat development and straight
// re-lay) and the fairing's marks on the meshes to develop.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/sail_fixtures.h"

namespace fourreau_panneau_test {

using namespace testsupport;

// The surfaces are rebuilt but no plan is initialised. That is enough for the fairing tests; the
// one on the cutting plan calls InitPlans itself.
std::unique_ptr<t_VoileSk> VoileAvecMoule() {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(FlatSailDesign()), kFarFutureStamp, rtSingle, v.get()));
  v->ReconstruireSurfaces();
  return v;
}

// Constraint records in lengths: heights along the luff, depth, margin.
void PoserContraintes(t_cams& c, const std::vector<t_CamContraintes>& recs) {
  // Both lists receive the same records, then the fairing is invalidated so that nothing computed
  // from the old ones is used again.
  c.CamAuto().vider();
  c.contraintes().vider();
  for (size_t i = 0; i < recs.size(); ++i) {
    c.CamAuto().set_element(int32_t(i), recs[i]);
    c.contraintes().ajouter({recs[i].ratioHauteur, recs[i].ratioValeur, recs[i].MargeLargeur});
  }
  c.invalider();
}

// A fairing 0.3 aft of the luff of the flat sail.
struct FourreauEnUsage {
  // The fairing under test is a separate object given a plain pointer to the sail, not the sail's
  // own fourreau(). The sail is declared first so that it outlives the fairing.
  std::unique_ptr<t_VoileSk> voile = VoileAvecMoule();
  t_fourreau f{voile.get()};
  FourreauEnUsage() { PoserContraintes(f.carenage(), {{1, 1, 1, 0.3f, 0}, {1, 1, 6, 0.3f, 0}, {1, 1, 11, 0.3f, 0}}); }
};

// The plain distance between two points of the plane, not its square.
double Dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

TEST(FourreauPanneau, FairingOutOfUseHasNoPanelNorMesh) {
  auto v = VoileAvecMoule();
  t_fourreau f(v.get());
  ASSERT_FALSE(f.carenage().est_utilise());
  EXPECT_EQ(f.carenage().panneau(), nullptr);
  EXPECT_EQ(f.carenage().maillage_panneau(), nullptr);
  EXPECT_EQ(f.Maillage_fourreau(), nullptr);
  // Asking for a panel that cannot exist must not mark it as computed.
  EXPECT_FALSE(f.carenage().f_panneau_calcule);
  // A panel built while in use is dropped once the switch is off.
  FourreauEnUsage s;
  ASSERT_NE(s.f.carenage().panneau(), nullptr);
  s.f.carenage().Setest_utilise(false);
  EXPECT_EQ(s.f.carenage().panneau(), nullptr);
  // The field is read directly, to show that the call to panneau() dropped the stored mesh too and
  // did not merely hide it.
  EXPECT_EQ(s.f.carenage().f_maillage_panneau, nullptr);
}

// Rebuilds the strip between cam and luff independently, develops it, and compares every point
// with the fairing's panel. The later checks on lengths and turning sense hold whatever the exact
// position of the points.
TEST(FourreauPanneau, SocketIsTheStripDevelopedMirroredAndTurned) {
  FourreauEnUsage s;
  t_cams& c = s.f.carenage();
  t_ImageBase* p = c.panneau();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->f_identificateur, "Socket");
  EXPECT_TRUE(c.f_panneau_calcule);
  // The same strip developed here: the cam polygon and the luff, in two rows.
  const t_polygone_3d& cam = *c.Polygone3d();
  const int32_t n = cam.Count();
  ASSERT_GE(n, 2);
  auto m = std::make_unique<t_3dAdevelopper>();
  // Nodes 0 to n-1 are the cam's points and n to 2n-1 the luff's, taken at equal steps. With n = 5
  // the luff parameters are 0, 0.25, 0.5, 0.75 and 1.
  for (int32_t i = 0; i < n; ++i) m->Ajouter_Noeud_coutures(cam.get_element(i));
  for (int32_t i = 0; i < n; ++i)
    m->Ajouter_Noeud_coutures(s.voile->skeleton()->contour().Pt_Guindant_a(float(i) / float(n - 1)));
  for (int32_t r = 0; r < 2; ++r) {
    auto rangee = std::make_unique<t_liste_Infopoint>();
    // Row r refers to nodes r*n + i: with n = 5, the third point of the second row is node 7. The
    // first point of each row has a type of its own, 4 instead of 1.
    for (int32_t i = 0; i < n; ++i) rangee->Ajouter_element_Infopoint(r * n + i, 1, i == 0 ? 4 : 1, 0, 0, -1);
    m->Ajouter_Maille_coutures(std::move(rangee));
  }
  m->ajout_infozones(2);
  auto plat = t_mizaplat::create(std::move(m));
  plat->Developpe(false, 0.0349f, false);
  ASSERT_GE(plat->Get_Nb_laizes(), 1);
  const t_ImageBase& brut = *plat->get_element(0);
  ASSERT_EQ(p->Count(), brut.Count());
  // Mirrored in x, then turned by -pi/2 about the origin.
  auto attendu = t_ImageBase::copie(brut, false);
  // The order counts. With angles counted counterclockwise, (1, 2) is mirrored to (-1, 2) and then
  // turned to (2, 1); turning first would give (-2, -1).
  attendu->SymetrieY();
  attendu->RotationAngle(-1.5707964f);
  for (int32_t i = 0; i < p->Count(); ++i) {
    EXPECT_NEAR(p->get_pointXY(i)[0], attendu->get_pointXY(i)[0], 1e-4) << i;
    EXPECT_NEAR(p->get_pointXY(i)[1], attendu->get_pointXY(i)[1], 1e-4) << i;
    // Lengths from the first point survive both moves.
    EXPECT_NEAR(Dist2(p->get_pointXY(i), p->get_pointXY(0)), Dist2(brut.get_pointXY(i), brut.get_pointXY(0)), 1e-3);
  }
  // The mirror changes the turning sense of the outline.
  auto aire = [](const t_ImageBase& q) {
    // Sums the cross products of successive points. The mirror negates each product and a turn
    // about the origin leaves it unchanged, so the two sums must have opposite signs.
    double a = 0;
    for (int32_t i = 0; i + 1 < q.Count(); ++i)
      a += double(q.get_pointXY(i)[0]) * q.get_pointXY(i + 1)[1] - double(q.get_pointXY(i + 1)[0]) * q.get_pointXY(i)[1];
    return a;
  };
  EXPECT_LT(aire(*p) * aire(brut), 0);
}

// The colour is looked up through the group named in the sleeve's panel info. A fairing whose
// group is not found gets the fixed grey-blue; the opacity is 0.8 in both cases.
TEST(FourreauPanneau, MeshColourFromTheSailsMaterialGroupOrGreyBlue) {
  FourreauEnUsage s;
  t_3dFilaire* m = s.f.Maillage_fourreau();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_identificateur, "MaillageFourreau");
  const t_coul4 sans{89 / 255.0f, 89 / 255.0f, 127 / 255.0f, 0.8f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(m->f_couleurDiffuse[size_t(k)], sans[size_t(k)]);

  t_groupTissu g;
  g.nom = "SLEEVE";
  // Red is in the lowest byte: 10, 20 and 30 become 10/255, 20/255 and 30/255 in the mesh.
  g.couleur = 10 | (20 << 8) | (30 << 16);
  s.voile->f_listeGroupeTissu->Ajouter(g);
  // Written in lower case on purpose, since the group is stored as "SLEEVE" and must be found
  // without regard to case.
  s.f.liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "sleeve";
  // The mesh already built keeps its old colour, so the fairing is invalidated and the mesh asked
  // for again.
  s.f.carenage().invalider();
  m = s.f.Maillage_fourreau();
  ASSERT_NE(m, nullptr);
  const t_coul4 avec{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 0.8f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(m->f_couleurDiffuse[size_t(k)], avec[size_t(k)]);
  EXPECT_FLOAT_EQ(m->f_couleurAmbiante[0], avec[0]);
}

TEST(FourreauPanneau, CamPolygonOfFewerThanTwoPointsGivesNoPanel) {
  // Without a mould the polygon is empty, although the fairing is in use.
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(FlatSailDesign()), kFarFutureStamp, rtSingle, v.get()));
  t_fourreau f(v.get());
  PoserContraintes(f.carenage(), {{1, 1, 1, 0.3f, 0}, {1, 1, 6, 0.3f, 0}});
  // Confirms that the null results below come from the empty polygon and not from a fairing that
  // is switched off.
  ASSERT_TRUE(f.carenage().est_utilise());
  EXPECT_EQ(f.carenage().panneau(), nullptr);
  EXPECT_EQ(f.carenage().maillage_panneau(), nullptr);
}

// ---- Straight re-lay

std::unique_ptr<t_ImageBase> PanneauAleatoire(int32_t n, uint32_t graine) {
  // A fixed seed gives the same panel on each run.
  std::mt19937 gen(graine);
  std::uniform_real_distribution<float> d(-0.3f, 0.3f);
  auto p = t_ImageBase::create();
  // A rough loop: one edge out along x, back along a parallel edge.
  const int32_t moitie = n / 2;
  // With n = 8 the x values run 0, 1, 2, 3, 4 and back through 3, 2, 1, with y near 1 on the way
  // out and near -1 on the way back. Shifts of at most 0.3 leave the two edges at least 1.4 apart.
  for (int32_t i = 0; i < n; ++i) {
    const float x = i <= moitie ? float(i) : float(n - i);
    const float y = i == 0 ? 0.0f : (i <= moitie ? 1.0f : -1.0f);
    p->Ajoute(1, 1, x + d(gen), y + d(gen));
  }
  return p;
}

TEST(FourreauPanneau, RafBattuStraightensTheEdgeKeepingItsLengths) {
  // An even and an odd count, because the halving differs: with 9 points every one but p0 has a
  // partner, while with 8 the point at index 4 has none.
  for (int32_t n : {8, 9}) {
    for (uint32_t graine : {1u, 2u, 3u}) {
      auto p = PanneauAleatoire(n, graine);
      auto avant = t_ImageBase::copie(*p, false);
      RedresserBordPanneauFourreau(*p);
      const int32_t moitie = n / 2;
      // The edge p0, p[n-1], …, p[half+1], in that order.
      std::vector<int32_t> bord{0};
      // With n = 8 this gives 0, 7, 6, 5, and with n = 9 it gives 0, 8, 7, 6, 5.
      for (int32_t i = n - 1; i >= moitie + 1; --i) bord.push_back(i);
      const t_vect2 A0 = p->get_pointXY(0);
      EXPECT_NEAR(Dist2(A0, avant->get_pointXY(0)), 0, 1e-6);
      const t_vect2 fin = p->get_pointXY(bord.back());
      // The direction of the straightened edge, from p0 to its last point. Dividing the cross
      // product by l turns it into a distance from that line.
      const double lx = fin[0] - A0[0], ly = fin[1] - A0[1], l = std::hypot(lx, ly);
      double cumul = 0;
      for (size_t k = 1; k < bord.size(); ++k) {
        const t_vect2 q = p->get_pointXY(bord[k]);
        // On the line from p0, at the developed length of the old edge.
        EXPECT_NEAR(((q[0] - A0[0]) * ly - (q[1] - A0[1]) * lx) / l, 0, 1e-5) << n << " " << k;
        const double lAvant = Dist2(avant->get_pointXY(bord[k]), avant->get_pointXY(bord[k - 1]));
        EXPECT_NEAR(Dist2(q, p->get_pointXY(bord[k - 1])), lAvant, 1e-5) << n << " " << k;
        cumul += lAvant;
        // The distance from p0 equals the sum of the old segment lengths, so the points advance in
        // one direction and never fold back.
        EXPECT_NEAR(Dist2(q, A0), cumul, 1e-5) << n << " " << k;
      }
      // Each opposite point keeps its distances to the ends of its partner's segment.
      for (int32_t i = n - 1; i >= moitie + 1; --i) {
        // Point i of the edge faces point n - i: with n = 8 the pairs are 7 and 1, 6 and 2, 5 and
        // 3. The segment's other end is the previous edge point, which is p0 for i = n - 1.
        const int32_t j = n - i;
        const int32_t precedent = i == n - 1 ? 0 : i + 1;
        EXPECT_NEAR(Dist2(p->get_pointXY(j), p->get_pointXY(i)), Dist2(avant->get_pointXY(j), avant->get_pointXY(i)),
                    1e-5);
        EXPECT_NEAR(Dist2(p->get_pointXY(j), p->get_pointXY(precedent)),
                    Dist2(avant->get_pointXY(j), avant->get_pointXY(precedent)), 1e-5);
      }
    }
  }
}

TEST(FourreauPanneau, RafBattuLeavesPanelsOfFewerThanFourPoints) {
  auto p = PanneauAleatoire(3, 7);
  auto avant = t_ImageBase::copie(*p, false);
  RedresserBordPanneauFourreau(*p);
  // Exact equality, since a panel too short to have two edges must not be moved at all.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(p->get_pointXY(i), avant->get_pointXY(i));
}

TEST(FourreauPanneau, RafBattuSetterReLaysTheSocket) {
  FourreauEnUsage s;
  t_cams& c = s.f.carenage();
  // Set before the panel is first asked for, so the socket is built with the re-lay already
  // applied.
  c.SetRafBattu(true);
  t_ImageBase* p = c.panneau();
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->Count(), 4);
  const int32_t n = p->Count();
  const t_vect2 A0 = p->get_pointXY(0), fin = p->get_pointXY(n / 2 + 1);
  const double lx = fin[0] - A0[0], ly = fin[1] - A0[1], l = std::hypot(lx, ly);
  // The line is drawn through p0 and point n/2 + 1, so the loop stops before that point and tests
  // only those in between.
  for (int32_t i = n - 1; i > n / 2 + 1; --i) {
    const t_vect2 q = p->get_pointXY(i);
    EXPECT_NEAR(((q[0] - A0[0]) * ly - (q[1] - A0[1]) * lx) / l, 0, 1e-4) << i;
  }
}

// ---- Marks

TEST(FourreauPanneau, FairingMarksAreTheSocketLineAndTheMarkSkPolyline) {
  FourreauEnUsage s;
  t_cams& c = s.f.carenage();
  const int32_t n = c.Polygone3d()->Count();
  // The list borrows these two local meshes. There are two of them to show that the marks go to
  // each mesh in the list, not just the first.
  t_3dAdevelopper a, b;
  t_liste_3dAdevelopper L;
  L.ajouter(&a);
  L.ajouter(&b);
  c.Ajouter_points_marquage(L, false, 2);
  for (t_3dAdevelopper* m : {&a, &b}) {
    ASSERT_GE(m->f_mailles_internes.Count(), 2);
    EXPECT_EQ(m->f_Ident_Mailles_internes[0], "SocketLine");
    const t_liste_Infopoint& ligne = *m->f_mailles_internes.GetMaille(0);
    ASSERT_EQ(ligne.Count(), n);
    for (int32_t i = 0; i < n; ++i) {
      const t_infoPoint r = ligne.get_element(i);
      // Indexes the mesh's internal nodes. The mesh starts empty and the socket line is added
      // first, so its points are nodes 0 to n-1, in the order of the cam polygon.
      EXPECT_EQ(r.numero, i);
      EXPECT_EQ(r.tipePt, 3);
      EXPECT_EQ(r.modePt, 1);
      EXPECT_EQ(r.isPtMailleCouture, -1);
      EXPECT_EQ(m->f_noeuds_internes.get_element(i), c.Polygone3d()->get_element(i));
    }
    EXPECT_EQ(m->f_couleur_mailles_internes.GET_valeur(0), (t_coulRGB{100, 100, 100}));
    EXPECT_FLOAT_EQ(m->f_prolonge_mailles_internes.GET_valeur(0), -10);
    EXPECT_EQ(m->f_idSection_mailles_internes.get_valeur(0), -1);
    bool markSk = false;
    // The search starts at 1 because entry 0 is the socket line checked above.
    for (int32_t i = 1; i < m->f_mailles_internes.Count(); ++i) markSk = markSk || m->f_Ident_Mailles_internes[i] == "Mark_Sk";
    EXPECT_TRUE(markSk);
  }
}

TEST(FourreauPanneau, CuttingPlanRoutesTheFairingMarksOnlyWhenItMakesAPanel) {
  auto v = VoileAvecMoule();
  v->InitPlans();
  t_plan_de_coupe& plan = *v->PlanDeCoupe();
  // Each call routes the marks into a fresh mesh, so the counts of successive calls do not add up.
  const auto lignesSocket = [&]() {
    t_3dAdevelopper m;
    t_liste_3dAdevelopper L;
    L.ajouter(&m);
    plan.ConfigurerListeMaillagePourTracesInternes(L, true, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    int32_t k = 0;
    for (int32_t i = 0; i < m.f_mailles_internes.Count(); ++i) k += m.f_Ident_Mailles_internes[i] == "SocketLine";
    return k;
  };
  EXPECT_EQ(lignesSocket(), 0);
  // Here the sail's own fairing is set, since that is the one the cutting plan consults.
  PoserContraintes(v->fourreau()->carenage(), {{1, 1, 1, 0.3f, 0}, {1, 1, 11, 0.3f, 0}});
  EXPECT_EQ(lignesSocket(), 1);
  // The constraints are still in place, but a fairing that stands for the mast's diameter makes no
  // panel, so its marks disappear.
  v->fourreau()->carenage().SetCarenageIsMastDiameter(true);
  EXPECT_EQ(lignesSocket(), 0);
}

}  // namespace fourreau_panneau_test
