// Seam marks on the meshes to develop, on a flat test sail marked into two meshes:
// which seams are laid, reef stripes, eyelets and alignment marks, patch outlines,
// battens and pocket marks, slides, yarns, finishing features, windows, printed texts
// and the assembling notches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/numeros.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_marquage.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace couture_marquage_test {

// Seams laid on every development.
struct SailZone : zone_plate_fixture::ZonePlate {
  using ZonePlate::ZonePlate;
  // Hides the base helper, so a seam made through a SailZone starts with destination code 9, which
  // keeps the destination rule out of the way. Tests about that rule overwrite the field after
  // this call, and a seam built without this helper has to set it itself.
  std::unique_ptr<t_couture> Couture(float h, t_TypeCouture type = H_Null) {
    auto c = ZonePlate::Couture(h, type);
    c->f_destinationExportTraceDecoupeCouture = 9;
    return c;
  }
};

// Two meshes that every mark reaches.
struct Meshes {
  // The list holds the addresses of these two members, so a Meshes object must stay alive and in
  // place while L is in use. Both meshes receive the marks, but the helpers below read only mesh
  // a; a check on b has to go to it directly.
  t_3dAdevelopper a, b;
  t_liste_3dAdevelopper L;
  Meshes() {
    L.ajouter(&a);
    L.ajouter(&b);
  }
  int32_t NbLignes() const { return a.f_mailles_internes.Count(); }
  int32_t NbNoeuds() const { return a.f_noeuds_internes.Count(); }
  std::string Layer(int32_t i) const { return a.f_Ident_Mailles_internes[i]; }
  // Compares the whole layer name and adds each result as 0 or 1. Tests use it where one call lays
  // lines on several layers, because the total count would then mix stripes with their marks.
  int32_t NbLignesLayer(const std::string& layer) const {
    int32_t n = 0;
    for (int32_t i = 0; i < NbLignes(); ++i) n += Layer(i) == layer;
    return n;
  }
  // Follows each record's node number into the node table of the same mesh, so the result holds
  // the coordinates really stored, in line order. The numbers are valid for mesh a alone, since b
  // may number the same line differently.
  std::vector<t_vect3> Points(int32_t i) const {
    std::vector<t_vect3> v;
    const t_liste_Infopoint& l = *a.f_mailles_internes.GetMaille(i);
    for (int32_t j = 0; j < l.Count(); ++j) v.push_back(a.f_noeuds_internes.Items()[size_t(l.get_element(j).numero)]);
    return v;
  }
  t_infoPoint Record(int32_t i, int32_t j) const { return a.f_mailles_internes.GetMaille(i)->get_element(j); }
  // Counts nodes through the attribute table, which runs parallel to the node table. Isolated
  // marks such as eyelets or tell-tales form no line, so this code is how the tests recognise
  // them: 2 for eyelets, 3 for tell-tales, 4 for a recovery patch, 1 for slides.
  int32_t NbAttribut(int32_t attribut) const {
    return int32_t(std::count(a.f_attributs_noeuds_internes.Items().begin(), a.f_attributs_noeuds_internes.Items().end(),
                              attribut));
  }
  // Keeps the order in which the nodes were added. The eyelet test depends on this when it takes
  // nodes 0 and 1, then 2 and 3, as pairs.
  std::vector<t_vect3> NoeudsAttribut(int32_t attribut) const {
    std::vector<t_vect3> v;
    for (int32_t i = 0; i < NbNoeuds(); ++i)
      if (a.f_attributs_noeuds_internes.Items()[size_t(i)] == attribut) v.push_back(a.f_noeuds_internes.Items()[size_t(i)]);
    return v;
  }
};

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Sums the segment lengths; an empty or one-point line gives 0.
double Longueur(const std::vector<t_vect3>& p) {
  double l = 0;
  for (size_t i = 1; i < p.size(); ++i) l += Dist(p[i - 1], p[i]);
  return l;
}

// Distance from a point to a polyline (on the flat sail every point lies in one plane).
double DistPoly(const t_vect3& P, const t_polygone_3d& poly) { return poly.calculerDistanceMinPtPoly(P, false); }

// Sets the plan the seam comes from and the plan being developed, and turns the export setting on.
// In these tests 0 is the cutting plan, 1 the batten plan, 2 the patch plan, 3 the fibre plan and
// 7 the finishing plan. Everything else keeps its default, so a test switches on the marks it
// wants.
t_optionsMarquageCouture Options(int32_t source, int32_t dest) {
  t_optionsMarquageCouture o;
  o.typePlanSource = source;
  o.typePlanDest = dest;
  o.exportSettingsPoseMarquage = true;
  return o;
}

// ---- Whether a seam is laid

TEST(PoseMarquage, DestinationCodeAgainstDevelopedPlanType) {
  // Here d is the seam's destination code and D the type of the developed plan.
  struct Cas {
    int32_t d, D;
    bool exportSettings, attendu;
  };
  // Code 1 lays on plan 0 but not on 2 or 3, code 2 on plan 2 but not on 0, code 3 on both 0 and 2
  // but not on 3, code 4 on plan 3, and -1 on plan 1. Code 0 is laid on plan 0 with the export
  // setting on.
  const Cas cas[] = {
      {0, 0, true, true},   {0, 2, false, false}, {1, 0, false, true}, {1, 2, false, false}, {1, 3, false, false},
      {2, 2, false, true},  {2, 0, false, false}, {3, 0, false, true}, {3, 2, false, true},  {3, 3, false, false},
      {4, 3, false, true},  {-1, 1, false, true},
  };
  SailZone z;
  for (const Cas& k : cas) {
    // Each row is checked twice: first on the bare decision function, then through the full
    // marking call below, so that the two cannot drift apart.
    EXPECT_EQ(PoseMarquageSelonDestination(k.d, k.D, k.exportSettings), k.attendu) << k.d << " " << k.D;
    // An ordinary seam of the batten plan gives one stripe line exactly when laid.
    auto c = z.Couture(0.4f);
    c->f_destinationExportTraceDecoupeCouture = int8_t(k.d);
    // The meshes accumulate lines from call to call, so each case needs an empty pair for its
    // count to mean anything.
    Meshes m;
    t_optionsMarquageCouture o = Options(1, k.D);
    o.exportSettingsPoseMarquage = k.exportSettings;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    EXPECT_EQ(m.NbLignes(), k.attendu ? 1 : 0) << k.d << " " << k.D;
  }
}

// Two different reasons for adding nothing. In the loop the destination code rules the seam out on
// plan 2, even with the reef and window options on. After it, an ordinary seam that goes from
// cutting plan to cutting plan gives nothing although its code 9 would let it be laid.
TEST(PoseMarquage, NeitherPoseNorAlignAddsNothingAndNullSeamOfCuttingPlanNothing) {
  SailZone z;
  for (t_TypeCouture type : {H_Null, H_Ris, H_Fenetre, H_Slide}) {
    auto c = z.Couture(0.4f, type);
    c->f_destinationExportTraceDecoupeCouture = 1;  // cutting plan only
    Meshes m;
    t_optionsMarquageCouture o = Options(7, 2);
    o.IntegrateReefStripe = true;
    o.PlotWindows = true;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    // Nodes are counted rather than lines, so that a stray isolated mark would be noticed too.
    EXPECT_EQ(m.NbNoeuds(), 0) << int(type);
  }
  auto c = z.Couture(0.4f, H_Null);
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(0, 0));
  EXPECT_EQ(m.NbNoeuds(), 0);
}

// ---- Marking lines

TEST(LigneMarquage, LimitCutsTheLastSegmentAndRecordsCountFromZeroInBothMeshes) {
  SailZone z;
  auto c = z.Couture(0.4f);
  const t_polygone_3d& S = c->polygone3d();
  Meshes m;
  // With one node already in a and none in b, the same line must start at number 1 in a and at 0
  // in b. With equal tables, an index taken from the wrong mesh would go unnoticed.
  m.a.Ajouter_Noeud_interne({9, 9, 9}, {0, 0, 1}, 0);  // the second mesh's numbering starts lower
  c->f_couleurMaillage = {1, 2, 3};
  // A limit of 0.3 with the backward flag starts at the seam's last point and stops after 0.3 of
  // length. The stop seldom falls on a vertex, so the final segment has to be cut there instead of
  // being kept or dropped whole.
  couture_ops::AjouterLigneMarquage(*c, m.L, S, nullptr, false, 0.3f, true, false, nullptr, nullptr, "L", -10, 0.5f,
                                    "F");
  ASSERT_EQ(m.NbLignes(), 1);
  const auto P = m.Points(0);
  EXPECT_NEAR(Longueur(P), 0.3, 1e-4);
  EXPECT_NEAR(Dist(P.front(), S.Items().back()), 0, 1e-6) << "backward from the end";
  // Point type 8 is what a traced line carries; the next test passes true for the fifth argument
  // and gets type 3. Later tests use this pair of values to tell the two kinds of line apart.
  EXPECT_EQ(m.Record(0, 0).tipePt, 8);
  EXPECT_EQ(m.Record(0, 0).modePt, 1);
  EXPECT_EQ(m.Record(0, 0).isPtMailleCouture, 0);
  EXPECT_EQ(m.a.f_Ident_Mailles_internes[0], "L");
  EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.Items()[0], -10);
  EXPECT_FLOAT_EQ(m.a.f_width_mailles_internes.Items()[0], 0.5f);
  EXPECT_EQ(m.a.f_couleur_mailles_internes.Items()[0], (t_coulRGB{1, 2, 3}));
  EXPECT_EQ(m.a.f_idSection_mailles_internes.Items()[0], -1);
  EXPECT_EQ(m.a.f_FiltrePanneauPourAjoutMarquage_mailles_internes[0], "F");
  // Each mesh numbers the line onto its own nodes.
  ASSERT_EQ(m.b.f_mailles_internes.Count(), 1);
  EXPECT_EQ(m.b.f_mailles_internes.GetMaille(0)->get_element(0).numero, 0);
  EXPECT_EQ(m.a.f_mailles_internes.GetMaille(0)->get_element(0).numero, 1);
}

TEST(LigneMarquage, GapsAreTheDistanceAcrossTheLineToThePanelOutlines) {
  SailZone z;
  auto c = z.Couture(0.4f);
  const t_polygone_3d& S = c->polygone3d();
  // At least three points are needed for the line to have an interior point as well as its two
  // ends.
  ASSERT_GE(S.Count(), 3);
  // The outline before: every point 0.03 across and 0.5 along (the along part counts for nothing).
  t_polygone_3d av, ap;
  for (int32_t i = 0; i < S.Count(); ++i) {
    const t_vect3 p = S.Items()[size_t(i)];
    // The shift along the line is far larger than the one across it. A plain point-to-point
    // distance would be about 0.501, so a result near 0.03 shows that the along part was removed.
    av.ajouter({p[0] + 0.5f, p[1] + 0.03f, p[2]});
  }
  // The gap after must be 0 at each point, for two reasons: the first point's partner is the point
  // itself, and the others have no partner at all.
  ap.ajouter(S.Items()[0]);  // only the first point has a partner
  Meshes m;
  // A limit of -1 means no limit, so the line keeps one record for each seam point and the loop
  // below can index both with j.
  couture_ops::AjouterLigneMarquage(*c, m.L, S, nullptr, true, -1, false, true, &av, &ap, "L", -10, 0, "");
  ASSERT_EQ(m.NbLignes(), 1);
  for (int32_t j = 0; j < S.Count(); ++j) {
    EXPECT_NEAR(m.Record(0, j).ecartFibreAv, 0.03, 2e-3) << j;
    EXPECT_FLOAT_EQ(m.Record(0, j).ecartFibreAp, 0) << j;
    EXPECT_EQ(m.Record(0, j).numero, j);
    EXPECT_EQ(m.Record(0, j).tipePt, 3);
  }
}

// ---- Reef lines

struct RisMarquage : ::testing::Test {
  // Members are initialised in declaration order, and the seam is built from the zone, so z has to
  // stay above c.
  SailZone z{7};
  std::unique_ptr<t_couture> c = z.Couture(0.4f, H_Ris);
  Meshes m;
};

// Three runs on the same seam change one condition at a time. The 0.05 offset shows in the first
// only; a stripe position of 1, or an explicit eyelet list, puts the stripe back on the seam
// polyline point for point.
TEST_F(RisMarquage, StripeOffsetOnlyWithoutEyeletsAndAtPositionZero) {
  c->f_OffsetOeilletRisVert = 0.05f;
  c->f_modeExportTraceDecoupeCouture = -1;  // no eyelets
  t_optionsMarquageCouture o = Options(7, 7);
  o.IntegrateReefStripe = true;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignes(), 1);
  EXPECT_EQ(m.Layer(0), "Reef");
  for (const t_vect3& p : m.Points(0)) EXPECT_NEAR(DistPoly(p, c->polygone3d()), 0.05, 2e-3);

  Meshes m2;
  o.ReefStripePosition = 1;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  ASSERT_EQ(m2.NbLignes(), 1);
  EXPECT_EQ(m2.Points(0), c->polygone3d().Items());

  Meshes m3;
  o.ReefStripePosition = 0;
  // This comes before the push because the next line dereferences the eyelet list. One default
  // entry is enough: it is the presence of an explicit eyelet that removes the offset, while the
  // mode is still -1.
  c->CheckListeReefEyeletProp(true);
  c->f_listeReefEyeletProp->Items().push_back(std::make_unique<t_reefEyeletProp>());
  couture_ops::Ajouter_points_marquage_couture(*c, m3.L, o);
  ASSERT_EQ(m3.NbLignes(), 1);
  EXPECT_EQ(m3.Points(0), c->polygone3d().Items()) << "explicit eyelets: the polyline itself";
}

TEST_F(RisMarquage, EyeletsAreIsolatedNodesSpacedByTwiceTheCrossSizeAtLeast5mm) {
  c->f_NbOeilletsRis = 2;
  c->f_OffsetOeilletExtremitesRisLat = 0.05f;
  c->f_OffsetOeilletExtremitesRis2Lat = 0.05f;
  for (auto [cross, ecart] : {std::pair{0.001f, 0.005}, std::pair{0.004f, 0.008}}) {
    Meshes mm;
    t_optionsMarquageCouture o = Options(7, 7);
    o.DoubleMarksForReefEyelets = true;
    o.CrossSize = cross;
    couture_ops::Ajouter_points_marquage_couture(*c, mm.L, o);
    EXPECT_EQ(mm.NbLignes(), 0);
    const auto E = mm.NoeudsAttribut(2);
    ASSERT_EQ(E.size(), 4u);
    EXPECT_EQ(mm.NbNoeuds(), 4);
    EXPECT_NEAR(Dist(E[0], E[1]), ecart, 1e-4) << cross;
    EXPECT_NEAR(Dist(E[2], E[3]), ecart, 1e-4) << cross;
  }
}

TEST_F(RisMarquage, FinishingReefOnCuttingPlanGetsOnlyItsAlignmentMarksWhenNotLaid) {
  // Code 2 keeps the seam off plan 0, so neither the stripe nor the eyelets may appear, although
  // both are set up below. The alignment marks are decided separately and still come through.
  c->f_destinationExportTraceDecoupeCouture = 2;
  c->f_NbOeilletsRis = 2;
  t_optionsMarquageCouture o = Options(7, 0);
  o.IntegrateReefStripe = true;
  o.IntegrateReefPatchesAlignmentMarks = true;
  o.CrossSize = 0.01f;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  EXPECT_GT(m.NbLignesLayer("ReefMark"), 0);
  // Equal counts mean that each line is a ReefMark, so the stripe asked for above was really left
  // out.
  EXPECT_EQ(m.NbLignesLayer("ReefMark"), m.NbLignes()) << "no stripe";
  EXPECT_EQ(m.NbAttribut(2), 0) << "no eyelets";
  // Without the alignment marks asked nothing is added.
  Meshes m2;
  o.IntegrateReefPatchesAlignmentMarks = false;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  EXPECT_EQ(m2.NbNoeuds(), 0);
  // A cutting-plan reef is never aligned.
  Meshes m3;
  o = Options(0, 0);
  o.IntegrateReefPatchesAlignmentMarks = true;
  couture_ops::Ajouter_points_marquage_couture(*c, m3.L, o);
  EXPECT_EQ(m3.NbNoeuds(), 0);
}

// ---- Patch plan to patch plan

TEST(PatchVersPatchMarquage, FiltersByDelimitationTypeAndSeamIndex) {
  SailZone z(2);
  // The zone's identifier becomes the middle part of the panel filter, between the source plan
  // type and the panel index.
  z.zone->f_identificateurZone = "Z7";
  auto c = z.Couture(0.4f);
  struct Cas {
    int32_t delimitation, id;
    bool details;
    std::string filtre;  // empty: nothing added
  };
  // With delimitation 1 the odd seam indices are laid and the filter's index is (id - 1) / 2, so 3
  // gives 1 and 5 gives 2; the even index 4 gives nothing. With delimitation 2, index 4 is laid
  // with filter index 0. Delimitation 0 lays nothing. Asking for patch details lets index 4
  // through under delimitation 1 and puts * in place of the index.
  const Cas cas[] = {{1, 3, false, "2:Z7:1"}, {1, 5, false, "2:Z7:2"}, {1, 4, false, ""},
                     {2, 4, false, "2:Z7:0"}, {0, 3, false, ""},       {1, 4, true, "2:Z7:*"}};
  for (const Cas& k : cas) {
    z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = k.delimitation;
    Meshes m;
    t_optionsMarquageCouture o = Options(2, 2);
    o.idCoutureDansZone = k.id;
    o.PatchDetails = k.details;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    if (k.filtre.empty()) {
      EXPECT_EQ(m.NbLignes(), 0) << k.delimitation << " " << k.id;
      continue;
    }
    ASSERT_EQ(m.NbLignes(), 1) << k.delimitation << " " << k.id;
    EXPECT_EQ(m.a.f_FiltrePanneauPourAjoutMarquage_mailles_internes[0], k.filtre);
    // The same seam changes layer with the details option: a detail line goes to Stripe, a
    // delimiting line to SeamAllowance.
    EXPECT_EQ(m.Layer(0), k.details ? "Stripe" : "SeamAllowance");
  }
}

TEST(PatchVersPatchMarquage, DetailStripeInModeOneIsTracedWithTheOverlapWidth) {
  SailZone z(2);
  auto c = z.Couture(0.4f);
  c->f_recouvrement = 0.03f;
  // Mode 1 gives a traced line of type 8 that carries the overlap as its width, mode 0 a type 3
  // line of width 0, and mode -1 no line.
  for (int8_t mode : {int8_t(1), int8_t(0), int8_t(-1)}) {
    c->f_modeExportTraceDecoupeCouture = mode;
    Meshes m;
    t_optionsMarquageCouture o = Options(2, 2);
    o.PatchDetails = true;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    if (mode < 0) {
      EXPECT_EQ(m.NbLignes(), 0);
      continue;
    }
    ASSERT_EQ(m.NbLignes(), 1);
    EXPECT_EQ(m.Record(0, 0).tipePt, mode == 1 ? 8 : 3);
    EXPECT_FLOAT_EQ(m.a.f_width_mailles_internes.Items()[0], mode == 1 ? 0.03f : 0.0f);
    // The real-length polyline, 2 mm short at each end.
    EXPECT_NEAR(Longueur(m.Points(0)), c->polygone3d().longueur_dev() - 0.004, 2e-3);
  }
}

// ---- Battens

struct LatteMarquage : ::testing::Test {
  // The zone, the seam and the options are built in this order before the constructor body adjusts
  // them. The radius of 0.02 is the source of the later figures: 0.02 for a stripe's offset, 0.04
  // for a pocket mark. Detail marks are on, so these tests have to separate the stripes from other
  // lines by layer.
  SailZone z{1};
  std::unique_ptr<t_couture> c = z.Couture(0.4f, H_Batten);
  t_optionsMarquageCouture o = Options(1, 1);
  LatteMarquage() {
    c->f_rayonLatte = 0.02f;
    o.IntegrateBattenStripe = true;
    o.IncludeDetailMark = 1;
  }
};

// Code 3 gives a stripe on each side, codes 1 and 2 one offset stripe each, and codes 0 and 7 a
// single stripe on the batten line itself.
TEST_F(LatteMarquage, SideCodeGivesStripesOneRadiusAcross) {
  struct Cas {
    int32_t code;
    std::vector<double> decalages;  // distance of each stripe from the batten line
  };
  const Cas cas[] = {{3, {0.02, 0.02}}, {1, {0.02}}, {2, {0.02}}, {0, {0}}, {7, {0}}};
  t_polygone_3d R;
  // The reference is the real-length batten line, because the stripes are offset from that line
  // and not from the raw seam polyline.
  couture_ops::FillPolyLatteOrElemLongueurReelle(*c, R, nullptr, 0, 0);
  for (const Cas& k : cas) {
    Meshes m;
    o.CoteBattenStripe = k.code;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    ASSERT_EQ(m.NbLignesLayer("Batten"), int32_t(k.decalages.size())) << k.code;
    int32_t s = 0;
    for (int32_t i = 0; i < m.NbLignes(); ++i) {
      if (m.Layer(i) != "Batten") continue;
      const auto P = m.Points(i);
      // The middle point is measured because it is clear of the ends, where trimming or extension
      // could change the distance.
      EXPECT_NEAR(DistPoly(P[P.size() / 2], R), k.decalages[size_t(s)], 1e-3) << k.code;
      // Counts Batten lines only, so that s stays in step with the expected offsets when detail
      // marks lie between the stripes.
      ++s;
    }
  }
  // Side 3: the two stripes lie on either side.
  Meshes m;
  // The distances checked in the loop have no sign, so two stripes on the same side would pass
  // there. Measured against each other, stripes on opposite sides are 0.02 + 0.02 = 0.04 apart,
  // and stripes on the same side would be at 0.
  o.CoteBattenStripe = 3;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  std::vector<std::vector<t_vect3>> bandes;
  for (int32_t i = 0; i < m.NbLignes(); ++i)
    if (m.Layer(i) == "Batten") bandes.push_back(m.Points(i));
  ASSERT_EQ(bandes.size(), 2u);
  const auto& A = bandes[0];
  t_polygone_3d B;
  B.AssignValues(bandes[1]);
  EXPECT_NEAR(DistPoly(A[A.size() / 2], B), 0.04, 2e-3);
}

TEST_F(LatteMarquage, PocketMarksOnTheFirstStripeOnlyAndDetailMarkOneSidedWhenOffset) {
  o.PlotBattenPocketMarks = true;
  o.CoteBattenStripe = 3;
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  // Stripe 1, its two pocket marks, stripe 2; the detail marks use the grey layer-less lines.
  ASSERT_GE(m.NbLignes(), 4);
  EXPECT_EQ(m.Points(1).size(), 2u);
  EXPECT_EQ(m.Points(2).size(), 2u);
  EXPECT_NEAR(Dist(m.Points(1)[0], m.Points(1)[1]), 0.04, 1e-4) << "pocket width twice the radius";
  EXPECT_NEAR(Dist(m.Points(2)[0], m.Points(2)[1]), 0.04, 1e-4);
  int32_t poches = 0;
  // A pocket mark is told from a stripe by its two points, as both are on the Batten layer. A
  // third match would mean that the second stripe had been marked as well.
  for (int32_t i = 0; i < m.NbLignes(); ++i) poches += m.Layer(i) == "Batten" && m.Points(i).size() == 2;
  EXPECT_EQ(poches, 2) << "none on the second stripe";

  // Centred stripe, centred pockets: the first mark straddles the stripe's start.
  Meshes m2;
  o.CoteBattenStripe = 0;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  const auto S = m2.Points(0);
  const auto P = m2.Points(1);
  ASSERT_EQ(P.size(), 2u);
  t_polygone_3d bande;
  bande.AssignValues(S);
  // A centred mark reaches equally far to both sides, so its midpoint has to fall on the stripe.
  // With side code 1 further down, the mark's first point is on the stripe and the second a full
  // 0.04 away.
  const t_vect3 milieu{(P[0][0] + P[1][0]) / 2, (P[0][1] + P[1][1]) / 2, (P[0][2] + P[1][2]) / 2};
  EXPECT_LT(DistPoly(milieu, bande), 1e-4);
  // One side: the mark starts on the stripe.
  Meshes m3;
  o.CoteBattenStripe = 1;
  couture_ops::Ajouter_points_marquage_couture(*c, m3.L, o);
  bande.AssignValues(m3.Points(0));
  const auto Q = m3.Points(1);
  EXPECT_LT(DistPoly(Q[0], bande), 1e-4);
  EXPECT_NEAR(DistPoly(Q[1], bande), 0.04, 1e-3);
}

TEST_F(LatteMarquage, PlotOnlyEndsGivesTwoLinesOf4cm) {
  o.PlotOnlyExtremitiesOfBattens = true;
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignesLayer("Batten"), 2);
  // Each end piece is cut to 0.04, so the lengths hold whatever the length of the batten.
  EXPECT_NEAR(Longueur(m.Points(0)), 0.04, 1e-5);
  EXPECT_NEAR(Longueur(m.Points(1)), 0.04, 1e-5);
}

TEST_F(LatteMarquage, StripeEndsClipAtThePlanOutline) {
  // A batten line that overshoots the outline at both ends, its points spread along it.
  t_contour_zone* contour = z.zone->contour();
  const t_polygone_3d& O = *contour->polygone();
  t_polygone_3d bande, normales;
  const t_vect3 A = c->polygone3d().Items().front(), B = c->polygone3d().Items().back();
  const t_vect3 u{(B[0] - A[0]), (B[1] - A[1]), (B[2] - A[2])};
  // Points at -0.125, -0.075 … 1.025 of the line: the outline crosses segments 2 and n − 2.
  for (int k = -3; k <= 20; ++k) {
    const float t = (float(k) + 0.5f) / 20;
    bande.ajouter({A[0] + t * u[0], A[1] + t * u[1], A[2] + t * u[2]});
    normales.ajouter({0, 0, 1});
  }
  const int32_t n = bande.Count();
  // The last argument picks the end to trim, true for the start and false for the finish. The
  // second call works on the polyline already shortened by the first.
  couture_ops::CouperBandeLatteAuContour(*c, bande, normales, O, true);
  couture_ops::CouperBandeLatteAuContour(*c, bande, normales, O, false);
  // There are 24 points. At the start three lie outside: two are dropped and the third is moved
  // onto the outline. At the finish only one lies outside, and it is moved without any removal, so
  // 24 becomes 22.
  EXPECT_EQ(bande.Count(), n - 2);
  // Normals are matched to points by index, so trimming must remove them together.
  EXPECT_EQ(normales.Count(), bande.Count());
  EXPECT_NEAR(Dist(bande.Items().front(), A), 0, 1e-3);
  EXPECT_NEAR(Dist(bande.Items().back(), B), 0, 1e-3);
  // A short stripe keeps its ends: the crossing is within 4 points of the other end.
  t_polygone_3d courte, nc;
  // Four points, at -0.05, 0, 0.05 and 0.1 of the line. The start does overshoot the outline, so
  // it is the short remainder that stops the trimming.
  for (int k = -1; k <= 2; ++k) {
    const float t = float(k) / 20;
    courte.ajouter({A[0] + t * u[0], A[1] + t * u[1], A[2] + t * u[2]});
    nc.ajouter({0, 0, 1});
  }
  const auto avant = courte.Items();
  couture_ops::CouperBandeLatteAuContour(*c, courte, nc, O, true);
  EXPECT_EQ(courte.Items(), avant);
  // No crossing: the end stays.
  t_polygone_3d dedans, nd;
  // Points from 0.25 to 0.75 of the line, all inside, so neither end finds a crossing.
  for (int k = 5; k <= 15; ++k) {
    const float t = float(k) / 20;
    dedans.ajouter({A[0] + t * u[0], A[1] + t * u[1], A[2] + t * u[2]});
    nd.ajouter({0, 0, 1});
  }
  const auto avant2 = dedans.Items();
  couture_ops::CouperBandeLatteAuContour(*c, dedans, nd, O, true);
  couture_ops::CouperBandeLatteAuContour(*c, dedans, nd, O, false);
  EXPECT_EQ(dedans.Items(), avant2);
}

TEST_F(LatteMarquage, PocketMarkStepsInwardUntilInsideAndStaysAtItsLastTry) {
  t_contour_zone* contour = z.zone->contour();
  const t_vect3 A = c->polygone3d().Items().front(), B = c->polygone3d().Items().back();
  const t_vect3 u{(B[0] - A[0]), (B[1] - A[1]), (B[2] - A[2])};
  // The stripe starts 10 % of the batten outside the outline: the first mark inside
  // lies near that 10 % (the ratio steps by 0.01 of the stripe's 120 %).
  t_polygone_3d bande, normales;
  // The stripe runs from -0.1 to 1.0 of the batten, a length of 1.1, which puts the outline at 0.1
  // / 1.1, or about 0.091 of the stripe. Trying 0, 0.01, 0.02 and so on, the first ratio past it
  // is 0.10, within the bounds checked below.
  for (int k = -2; k <= 20; ++k) {
    const float t = float(k) / 20;
    bande.ajouter({A[0] + t * u[0], A[1] + t * u[1], A[2] + t * u[2]});
    normales.ajouter({0, 0, 1});
  }
  Meshes m;
  couture_ops::ChercherPositionMarquePoche(*c, m.L, bande, normales, true, 0, 0.001f, "P");
  ASSERT_EQ(m.NbLignes(), 1);
  const auto P = m.Points(0);
  // The position is read at the middle of the mark, since the centred mark's two points lie on
  // either side of the stripe.
  const t_vect3 X{(P[0][0] + P[1][0]) / 2, (P[0][1] + P[1][1]) / 2, (P[0][2] + P[1][2]) / 2};
  const double d = Dist(X, bande.Items().front()) / bande.longueur_dev();
  EXPECT_GT(d, 0.09);
  EXPECT_LT(d, 0.1 + 0.011);
  // A stripe wholly outside: 52 tries, the last at a ratio of 0.51.
  t_polygone_3d dehors;
  // Shifting the stripe by 100 keeps its shape and length but takes it clear of the outline, so no
  // try can succeed. The same normals still fit, as the point count is unchanged.
  for (const t_vect3& p : bande.Items()) dehors.ajouter({p[0] + 100, p[1], p[2]});
  Meshes m2;
  couture_ops::ChercherPositionMarquePoche(*c, m2.L, dehors, normales, true, 0, 0.001f, "P");
  // Running out of tries does not drop the mark: it is still laid, at the last ratio tried.
  // Starting from 0 in steps of 0.01, the 52nd try is at 0.51.
  ASSERT_EQ(m2.NbLignes(), 1);
  const auto Q = m2.Points(0);
  const t_vect3 Y{(Q[0][0] + Q[1][0]) / 2, (Q[0][1] + Q[1][1]) / 2, (Q[0][2] + Q[1][2]) / 2};
  EXPECT_NEAR(Dist(Y, dehors.Items().front()) / dehors.longueur_dev(), 0.51, 1e-3);
  (void)contour;
}

// ---- Slides

TEST(SlidesMarquage, CrossKindByPosition) {
  SailZone z(1);
  auto c = z.Couture(0.4f, H_Slide);
  struct Cas {
    float pos;
    int32_t noeuds, lignes;
    double distPremierNoeud;  // from the real-length start; < 0 not checked
  };
  // A negative position gives one isolated node at the start. The others give a cross of two
  // lines, whose first node lies at the position held between 0.0015 and 0.005: 0.0005 is raised
  // to 0.0015, 0.003 is kept, and 0.01 is lowered to 0.005.
  const Cas cas[] = {{-0.5f, 1, 0, 0}, {0.0005f, 4, 2, 0.0015}, {0.003f, 4, 2, 0.003}, {0.01f, 4, 2, 0.005}};
  for (const Cas& k : cas) {
    c->f_LongueurElemCalculee = k.pos;
    t_polygone_3d R;
    // Filled again for each case, after the position has changed, so that the reference start
    // belongs to the seam as it is being marked.
    couture_ops::FillPolyLatteOrElemLongueurReelle(*c, R, nullptr, 0, 0);
    Meshes m;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(1, 1));
    ASSERT_EQ(m.NbNoeuds(), k.noeuds) << k.pos;
    EXPECT_EQ(m.NbLignes(), k.lignes) << k.pos;
    EXPECT_EQ(m.NbAttribut(1), k.noeuds) << k.pos;
    EXPECT_NEAR(Dist(m.a.f_noeuds_internes.Items()[0], R.Items()[0]), k.distPremierNoeud, 1e-4) << k.pos;
    for (int32_t i = 0; i < m.NbLignes(); ++i) EXPECT_EQ(m.Layer(i), "Slide");
    // The second line is the bar, 0.01 long in each cross case, so only the first line follows the
    // position.
    if (k.lignes == 2) { EXPECT_NEAR(Longueur(m.Points(1)), 0.01, 1e-5) << "bar of half-size 0.005"; }
  }
  Meshes m;
  t_optionsMarquageCouture o = Options(1, 1);
  // A layer name given in the options takes the place of the kind's own name, here Slide.
  o.layerIdent = "Work";
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  EXPECT_EQ(m.Layer(0), "Work");
}

// ---- Yarns and other kinds

TEST(YarnsMarquage, FibrePlanLayerAndEndsOnly) {
  SailZone z(3);
  auto c = z.Couture(0.4f);
  t_optionsMarquageCouture o = Options(3, 3);
  {
    Meshes m;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    ASSERT_EQ(m.NbLignes(), 1);
    EXPECT_EQ(m.Layer(0), "yarn_manual");
    // A yarn is not extended, whereas an ordinary stripe carries -10 in this field, as the next
    // test checks.
    EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.Items()[0], 0);
    // The comparison is exact because a yarn is laid from the seam polyline itself, not from its
    // real-length version.
    EXPECT_EQ(m.Points(0), c->polygone3d().Items());
  }
  o.PlotOnlyFiberPassesStartAndEnd = true;
  {
    Meshes m;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    ASSERT_EQ(m.NbLignes(), 2);
    EXPECT_NEAR(Longueur(m.Points(0)), 0.02, 1e-5);
    EXPECT_NEAR(Longueur(m.Points(1)), 0.02, 1e-5);
    // The second piece starts at the seam's last point and runs backward, so its first point is
    // the end of the yarn.
    EXPECT_NEAR(Dist(m.Points(1)[0], c->polygone3d().Items().back()), 0, 1e-6);
  }
  // A line shorter than the limit is plotted whole both ways.
  auto courte = z.Couture(0.4f);
  t_polygone_3d& S = courte->polygone3d();
  const t_vect3 p0 = S.Items()[0];
  // The polyline is overwritten in place with three points over 0.01 of length, half of the 0.02
  // limit. Both pieces then cover the whole line, one in each direction, and keep all three
  // points.
  S.AssignValues({p0, {p0[0] - 0.005f, p0[1], p0[2]}, {p0[0] - 0.01f, p0[1], p0[2]}});
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*courte, m.L, o);
  ASSERT_EQ(m.NbLignes(), 2);
  EXPECT_EQ(m.Points(0).size(), 3u);
  EXPECT_EQ(m.Points(1).size(), 3u);
  EXPECT_NEAR(Longueur(m.Points(1)), 0.01, 1e-6);
}

TEST(YarnsMarquage, ElsewhereAYarnByItsMeshGoreName) {
  SailZone z(1);
  auto c = z.Couture(0.4f);
  t_optionsMarquageCouture o = Options(1, 1);
  // The option stays on for the whole test, which shows that it acts on yarns only: the first seam
  // is still plotted whole.
  o.PlotOnlyFiberPassesStartAndEnd = true;
  {
    Meshes m;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    ASSERT_EQ(m.NbLignes(), 1) << "not a yarn: the whole line";
    EXPECT_EQ(m.Layer(0), "Stripe");
    EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.Items()[0], -10);
  }
  // The name alone turns the same seam into a yarn, and it is recognised with text on both sides
  // of YARN.
  c->f_ref_fuseau_maillage = "Main_YARN_3";
  {
    Meshes m;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
    EXPECT_EQ(m.NbLignes(), 2);
  }
  // Only the extremities: the real-length polyline, 4 cm each way.
  c->f_ref_fuseau_maillage.clear();
  // With the name cleared the seam is no longer a yarn, so the yarn option still set has no
  // effect. The 0.04 pieces come from this option and cannot be confused with the 0.02 of a yarn.
  o.plotOnlyExtremities = true;
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignes(), 2);
  EXPECT_NEAR(Longueur(m.Points(0)), 0.04, 1e-5);
}

TEST(YarnsMarquage, WebbingIsTheLast2cmBackwards) {
  SailZone z(1);
  auto c = z.Couture(0.4f, H_Sangle);
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(1, 1));
  ASSERT_EQ(m.NbLignes(), 1);
  EXPECT_EQ(m.Layer(0), "Webbing");
  EXPECT_NEAR(Longueur(m.Points(0)), 0.02, 1e-5);
  EXPECT_NEAR(Dist(m.Points(0)[0], c->polygone3d().Items().back()), 0, 1e-6);
}

// ---- Finishing plan

TEST(FinitionMarquage, TellTalesAndRecoveryPatchAreIsolatedNodes) {
  SailZone z(7);
  auto c = z.Couture(0.4f, H_Penon);
  c->f_NbPenons = 3;
  c->f_DistPremierPenon = 0.2f;
  c->f_espacementPenons = 0.3f;
  t_polygone_3d positions;
  // The expected count comes from the position routine and not from the 3 set above, so the test
  // follows whatever number of positions that routine yields on this seam. The check for more than
  // 0 prevents a pass on an empty result.
  couture_ops::FillPolyPosPenons(*c, positions, false, nullptr);
  ASSERT_GT(positions.Count(), 0);
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(7, 0));
  EXPECT_EQ(m.NbAttribut(3), positions.Count());
  EXPECT_EQ(m.NbNoeuds(), positions.Count());
  EXPECT_EQ(m.NbLignes(), 0);
  // Mode -1 removes the marks although the seam is still laid on this plan.
  c->f_modeExportTraceDecoupeCouture = -1;
  Meshes m2;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, Options(7, 0));
  EXPECT_EQ(m2.NbNoeuds(), 0);

  auto r = z.Couture(0.4f, H_RecoveryPatch);
  r->f_NbPenons = 1;
  r->f_DistPremierPenon = 0.2f;
  Meshes m3;
  couture_ops::Ajouter_points_marquage_couture(*r, m3.L, Options(7, 0));
  EXPECT_EQ(m3.NbAttribut(4), 1);
  EXPECT_EQ(m3.NbNoeuds(), 1);
}

TEST(FinitionMarquage, ShapeStripePiecesInStripeWithTheirMarks) {
  SailZone z(7);
  auto c = z.Couture(0.4f, H_BandeVisu);
  c->f_recouvrement = 0.05f;
  t_polygone_3d p1, p2;
  couture_ops::FillPolysBandeDeVisuLongueursReelles(*c, &p1, nullptr, &p2, nullptr);
  // The shape stripe may come as two polylines, and one with fewer than two points makes no line,
  // so it is not counted as a piece.
  const int32_t pieces = (p1.Count() > 1) + (p2.Count() > 1);
  ASSERT_GT(pieces, 0);
  t_optionsMarquageCouture o = Options(7, 0);
  o.IncludeDetailMark = 2;
  c->f_modeExportTraceDecoupeCouture = 1;
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  EXPECT_EQ(m.NbLignesLayer("Stripe"), pieces);
  EXPECT_EQ(m.Record(0, 0).tipePt, 8);
  EXPECT_GT(m.NbLignes(), pieces) << "the detail marks follow";
  o.PlotOnlyExtremitiesOfShapeStripes = true;
  o.IncludeDetailMark = 0;
  Meshes m2;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  ASSERT_EQ(m2.NbLignesLayer("Stripe"), 2 * pieces);
  EXPECT_NEAR(Longueur(m2.Points(0)), 0.03, 1e-5);
}

TEST(FinitionMarquage, CosmeticSeamSkippedOnPatchOrFibreWithOneTellTaleCount) {
  SailZone z(7);
  auto c = z.Couture(0.4f, H_KosmetikSeam);
  c->f_recouvrement = 0.02f;
  struct Cas {
    int16_t nb;
    int32_t D;
    bool pose;
  };
  // With a count of 1 the seam is skipped on plans 2 and 3 but laid on plan 0; with a count of 2
  // it is laid on plan 2 as well. The seam has code 9, so the skip comes from this rule and not
  // from its destination.
  for (const Cas& k : {Cas{1, 2, false}, Cas{1, 3, false}, Cas{1, 0, true}, Cas{2, 2, true}}) {
    c->f_NbPenons = k.nb;
    Meshes m;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(7, k.D));
    if (!k.pose) {
      EXPECT_EQ(m.NbNoeuds(), 0) << k.nb << " " << k.D;
      continue;
    }
    ASSERT_GE(m.NbLignes(), 1);
    EXPECT_EQ(m.Layer(0), "KosmetikSeam");
    EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.Items()[0], 0);
    EXPECT_FLOAT_EQ(m.a.f_width_mailles_internes.Items()[0], 0.02f);
    EXPECT_EQ(m.Record(0, 0).tipePt, 8);
  }
}

TEST(FinitionMarquage, CutAwayInsertsItsMiddleControlPointBetweenTheBracketingPoints) {
  SailZone z(7);
  // Built directly because the zone's helper takes no curve type and this test needs a Bezier
  // curve. The seam type and destination code, which the helper would set, therefore follow by
  // hand.
  auto c = std::make_unique<t_couture>(z.zone, z.Croisements(0.4f), 0.0f, bezier, DispoContraintesParDefaut(), false,
                                       false, false, 0);
  c->f_TypeCouture = H_CutAwayClew;
  c->f_destinationExportTraceDecoupeCouture = 9;
  // The cast to a reference throws if the curve is not a Bezier, so a wrong setup stops the test
  // here. The reference points into the seam's own curve, and the later split acts on the seam
  // itself.
  auto& poles = dynamic_cast<t_courbe_bezier&>(*c->f_courbe);
  {
    Meshes m;
    // Tracing mode 2 gives the traced point type 8, and mode 1 further down gives type 3.
    c->f_CutAwayModeTracage = 2;
    couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(7, 0));
    ASSERT_EQ(m.NbLignes(), 1);
    EXPECT_EQ(m.Layer(0), "CutAway");
    EXPECT_EQ(m.Record(0, 0).tipePt, 8);
    if (poles.ListePoles().Count() <= 2) { EXPECT_EQ(m.Points(0), c->polygone3d().Items()) << "two poles: no insertion"; }
  }
  // A third pole: its knot is inserted where it falls along the chord.
  poles.diviser(0.37f);
  // The split changed the curve directly, so the seam has to be invalidated before its polyline is
  // read again. The order also protects the coarse points assigned below, which an invalidation
  // after them could discard.
  c->invaliderCouture();
  ASSERT_GT(poles.ListePoles().Count(), 2);
  const t_vect2 C2 = poles.point_controle(10);
  // A coarse polyline, so that the knot falls between two of its points.
  t_polygone_3d& S = c->polygone3d();
  const t_vect3 a = S.Items().front(), b = S.Items().back();
  // The middle point sits at a tenth of the chord, leaving one short and one long segment. The
  // knot then has to be placed by its position along the chord, not simply added at an end.
  S.AssignValues({a, {a[0] + 0.1f * (b[0] - a[0]), a[1] + 0.1f * (b[1] - a[1]), a[2]}, b});
  Meshes m;
  c->f_CutAwayModeTracage = 1;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, Options(7, 0));
  ASSERT_EQ(m.NbLignes(), 1);
  EXPECT_EQ(m.Record(0, 0).tipePt, 3);
  const auto P = m.Points(0);
  EXPECT_EQ(int32_t(P.size()), S.Count() + 1);
  t_contour_zone* contour = c->Get_ContourParent();
  int32_t trouve = -1;
  for (size_t i = 0; i < P.size(); ++i) {
    // The control point is known in the reference plane only, so each 3D point is projected back
    // there for the comparison. The tolerance absorbs the rounding of the round trip.
    const t_vect2 q = contour->Projeter_Point3d_Sur_PlanRef(P[i]);
    if (std::hypot(q[0] - C2[0], q[1] - C2[1]) < 1e-3) trouve = int32_t(i);
  }
  // Index 0 is refused as well as -1, because the checks below read the point before the one
  // found.
  ASSERT_GT(trouve, 0);
  const t_vect3 u{S.Items().back()[0] - S.Items()[0][0], S.Items().back()[1] - S.Items()[0][1], 0};
  // Position along the chord as a plain dot product, not divided by its length: only the order of
  // the three points matters.
  auto t = [&](const t_vect3& p) { return (p[0] - S.Items()[0][0]) * u[0] + (p[1] - S.Items()[0][1]) * u[1]; };
  EXPECT_LT(t(P[size_t(trouve - 1)]), t(P[size_t(trouve)]));
  EXPECT_LT(t(P[size_t(trouve)]), t(P[size_t(trouve + 1)]));
}

// ---- Windows

struct FenetreMarquage : ::testing::Test {
  // The window is 0.6 wide and 0.4 high, placed at 0.5 along the seam. The tests below derive
  // their figures from these sizes and from the corner limit of 0.05.
  SailZone z{7};
  std::unique_ptr<t_couture> c = z.Couture(0.4f, H_Fenetre);
  t_optionsMarquageCouture o = Options(7, 0);
  FenetreMarquage() {
    c->f_PositionFenetre = 0.5f;
    c->f_LargeurFenetre = 0.6f;
    c->f_HauteurFenetre = 0.4f;
    o.PlotWindows = true;
    o.CornersOfWindowsMaxSize = 0.05f;
  }
};

TEST_F(FenetreMarquage, RectangleWalkedIn10StepsPerSideOrItsFourCorners) {
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignes(), 1);
  EXPECT_EQ(m.Layer(0), "Window");
  const auto P = m.Points(0);
  // Forty steps need 41 points; the line has one more, with the first and last equal. The
  // perimeter remains 2 × (0.6 + 0.4) = 2.0, so the extra point adds no length.
  ASSERT_EQ(P.size(), 42u);
  EXPECT_EQ(P.front(), P.back());
  EXPECT_NEAR(Longueur(P), 2 * (0.6 + 0.4), 1e-3);
  EXPECT_NEAR(Dist(P[0], P[10]), 0.6, 1e-3);
  EXPECT_NEAR(Dist(P[10], P[20]), 0.4, 1e-3);

  o.PlotOnlyCornersOfWindows = true;
  Meshes m2;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  ASSERT_EQ(m2.NbLignes(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const auto L = m2.Points(i);
    // Point 2 is the corner itself, points 0 and 4 are the ends of the two arms, and points 1 and
    // 3 lie between.
    ASSERT_EQ(L.size(), 5u);
    // s = min(0.05, 0.4 / 20) = 0.02 along each side.
    EXPECT_NEAR(Dist(L[2], L[0]), 0.02, 1e-4);
    EXPECT_NEAR(Dist(L[2], L[1]), 0.01, 1e-4);
    EXPECT_NEAR(Dist(L[2], L[4]), 0.02, 1e-4);
    EXPECT_NEAR(Dist(L[0], L[4]), 0.02 * std::sqrt(2.0), 1e-4) << "a right angle";
  }
  EXPECT_NEAR(Dist(m2.Points(0)[2], P[0]), 0, 1e-4) << "the first corner at the window position";
}

TEST_F(FenetreMarquage, ModeOneTracesAndWindowBeyondTheSeamAddsNothing) {
  c->f_modeExportTraceDecoupeCouture = 1;
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignes(), 1);
  EXPECT_EQ(m.Record(0, 0).tipePt, 8);
  // A position of 1000 is beyond the end of the seam, and the window is then dropped rather than
  // held at the last point.
  c->f_PositionFenetre = 1000;
  Meshes m2;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  EXPECT_EQ(m2.NbNoeuds(), 0);
  // The position is put back so that the empty result below can only come from the option being
  // off.
  c->f_PositionFenetre = 0.5f;
  o.PlotWindows = false;
  Meshes m3;
  couture_ops::Ajouter_points_marquage_couture(*c, m3.L, o);
  EXPECT_EQ(m3.NbNoeuds(), 0);
}

TEST_F(FenetreMarquage, CustomPolygonCornersSharperThan20Degrees) {
  // A closed triangle and an open L.
  auto tri = std::make_unique<t_polygone_2d>();
  tri->AssignValues({{0, 0}, {0.5f, 0}, {0.25f, 0.4f}, {0, 0}});
  // The list takes ownership of the polygon, and from here the custom shape replaces the
  // rectangle: the line has the triangle's 4 points and not 42.
  c->f_listePolygoneFenetre->Items().push_back(std::move(tri));
  Meshes m;
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignes(), 1) << "without corners only, the whole polygon";
  EXPECT_EQ(m.Points(0).size(), 4u);
  o.PlotOnlyCornersOfWindows = true;
  Meshes m2;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  // Three corners, closed again: four lines, the first and last one-sided.
  ASSERT_EQ(m2.NbLignes(), 4);
  EXPECT_EQ(m2.Points(0).size(), 2u);
  EXPECT_EQ(m2.Points(1).size(), 3u);
  EXPECT_EQ(m2.Points(2).size(), 3u);
  EXPECT_EQ(m2.Points(3).size(), 2u);
  t_polygone_2d coins;
  coins.AssignValues({{0, 0}, {0.5f, 0}, {0.25f, 0.4f}, {0, 0}});
  // The arm length follows the same rule as for the rectangle, with the polygon's approximate
  // diagonal in place of the height.
  const float s = std::min(0.05f, coins.LongueurDiagonaleApprox() / 20);
  EXPECT_NEAR(Dist(m2.Points(1)[0], m2.Points(1)[1]), s, 1e-4);
  // A tiny shape: s below 1 mm, nothing.
  c->f_listePolygoneFenetre->Items()[0]->AssignValues({{0, 0}, {0.005f, 0}, {0.0025f, 0.004f}, {0, 0}});
  // An arm of 1 mm would need a diagonal of 0.02, while this triangle is only 0.005 wide and 0.004
  // high. The polygon is still in the list, so it is the size test that suppresses the marks.
  Meshes m3;
  couture_ops::Ajouter_points_marquage_couture(*c, m3.L, o);
  EXPECT_EQ(m3.NbLignes(), 0);
}

// ---- Printed texts

TEST(TexteImprimeMarquage, StrokesInWindowLayerMirroredOnFlippedPanels) {
  SailZone z(7);
  auto c = z.Couture(0.4f, H_PrintedText);
  // The seam's text properties must exist before the next lines write through the pointer.
  c->f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  c->f_printedTextProperties->f_PrintedTextCustom = "AB";
  c->f_printedTextProperties->f_PrintedTextPosition = 0.5f;
  c->f_printedTextProperties->f_PrintedTextHeight = 0.1f;
  t_liste_polygone_2d traits;
  // The expected strokes come from the same conversion routine, so the count does not depend on
  // how the letters are drawn.
  ConvertirTexteEnPolygones2D(traits, "AB", 0, 0.1f, 0);
  ASSERT_GT(traits.Count(), 0);
  Meshes m;
  t_optionsMarquageCouture o = Options(7, 0);
  couture_ops::Ajouter_points_marquage_couture(*c, m.L, o);
  ASSERT_EQ(m.NbLignes(), traits.Count());
  for (int32_t i = 0; i < m.NbLignes(); ++i) EXPECT_EQ(m.Layer(i), "Window");
  o.flipped = true;
  Meshes m2;
  couture_ops::Ajouter_points_marquage_couture(*c, m2.L, o);
  ASSERT_EQ(m2.NbLignes(), m.NbLignes());
  bool different = false;
  // One line that differs is enough. This shows that flipping changes the strokes, while the equal
  // line count above shows that none is lost.
  for (int32_t i = 0; i < m.NbLignes(); ++i) different |= m.Points(i) != m2.Points(i);
  EXPECT_TRUE(different);
  // Beyond the seam: nothing.
  c->f_printedTextProperties->f_PrintedTextPosition = 1000;
  Meshes m3;
  couture_ops::Ajouter_points_marquage_couture(*c, m3.L, o);
  EXPECT_EQ(m3.NbNoeuds(), 0);
}

// ---- Assembling notches

TEST(CransMontageMarquage, EvenlyAlongTheRealLengthAcrossTheOverlap) {
  // Three notches divide the real length into four equal parts, at 1/4, 2/4 and 3/4, so none falls
  // on an end. Across the seam each one runs from a quarter to three quarters of the 0.02 overlap,
  // which gives 0.005 and 0.015.
  SailZone z;
  auto c = z.Couture(0.4f);
  c->f_recouvrement = 0.02f;
  t_polygone_3d R;
  couture_ops::FillPolyLatteOrElemLongueurReelle(*c, R, nullptr, 0, 0);
  const double L = R.longueur_dev();
  for (bool droite : {true, false}) {
    c->f_recouADroite = droite;
    Meshes m;
    couture_ops::Ajouter_points_marquage_crans_montage_couture(*c, m.L, 3);
    ASSERT_EQ(m.NbLignes(), 3);
    t_vect3 cotePrecedent{};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(m.Layer(i), "SeamAssemblingMark");
      const auto P = m.Points(i);
      ASSERT_EQ(P.size(), 2u);
      EXPECT_NEAR(DistPoly(P[0], R), 0.005, 1e-4);
      EXPECT_NEAR(DistPoly(P[1], R), 0.015, 1e-4);
      EXPECT_NEAR(R.PositionLongueurDevPoint(P[0]), (i + 1) * L / 4, 1e-3);
      const t_vect3 cote{P[1][0] - P[0][0], P[1][1] - P[0][1], P[1][2] - P[0][2]};
      // The distances have no sign, so the side is checked by direction: a positive dot product
      // with the previous notch means that both point the same way. The first notch has nothing to
      // be compared with.
      if (i > 0) { EXPECT_GT(cote[0] * cotePrecedent[0] + cote[1] * cotePrecedent[1], 0) << "same side"; }
      cotePrecedent = cote;
    }
  }
  // Both sides differ.
  Meshes d, g;
  c->f_recouADroite = true;
  couture_ops::Ajouter_points_marquage_crans_montage_couture(*c, d.L, 1);
  c->f_recouADroite = false;
  couture_ops::Ajouter_points_marquage_crans_montage_couture(*c, g.L, 1);
  // The two starts are 0.005 from the line on opposite sides, so they are 0.01 apart; on the same
  // side they would coincide.
  EXPECT_NEAR(Dist(d.Points(0)[0], g.Points(0)[0]), 0.01, 1e-4);
  Meshes rien;
  couture_ops::Ajouter_points_marquage_crans_montage_couture(*c, rien.L, 0);
  EXPECT_EQ(rien.NbNoeuds(), 0);
}

TEST(ListeCouturesMarquage, ForwardsEverySeamWithItsIndex) {
  SailZone z(2);
  z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 1;
  z.zone->f_identificateurZone = "Q";
  t_liste_coutures liste;
  // The order of adding fixes each seam's index, 0 to 3, and the laying rule and the filter are
  // both worked out from that index.
  for (float h : {0.2f, 0.4f, 0.6f, 0.8f}) liste.ajouter(z.Couture(h));
  Meshes m;
  couture_ops::Ajouter_points_marquage_listecouture(liste, m.L, Options(2, 2));
  // Only the odd indices 1 and 3 are laid, filters ":0" and ":1".
  ASSERT_EQ(m.NbLignes(), 2);
  EXPECT_EQ(m.a.f_FiltrePanneauPourAjoutMarquage_mailles_internes[0], "2:Q:0");
  EXPECT_EQ(m.a.f_FiltrePanneauPourAjoutMarquage_mailles_internes[1], "2:Q:1");
  Meshes n;
  // The notches are placed across the overlap, so each seam is given one first. No parity rule
  // applies here: all four seams get their two notches, which makes 8 lines.
  for (int32_t i = 0; i < liste.Count(); ++i) liste.get_element(i)->f_recouvrement = 0.01f;
  couture_ops::Ajouter_points_marquage_crans_montage_coutures(liste, n.L, 2);
  EXPECT_EQ(n.NbLignes(), 8);
}

}  // namespace couture_marquage_test
