// The zone tree's marks on the meshes to develop: the walk over zone, zone seam,
// branches and layers, the zone-seam rule by source plan, the reference points in
// three passes, the luff marks taken before broadseaming and the sail outline tracing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_marquage.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/couture_comptage.h"

namespace zones_marquage_test {

using arbre_zones_fixture::PlanCarre;
using arbre_zones_fixture::ZoneCarree;

// Two meshes that every mark reaches; the first one is read.
struct Meshes {
  // L is given the addresses of a and b and the marking calls write through it. The two meshes are
  // declared before L so that they exist when the constructor registers them and outlive L on
  // destruction.
  t_3dAdevelopper a, b;
  t_liste_3dAdevelopper L;
  Meshes() {
    L.ajouter(&a);
    L.ajouter(&b);
  }
  int32_t NbLignes() const { return a.f_mailles_internes.Count(); }
  std::vector<t_vect3> Points(int32_t i) const {
    std::vector<t_vect3> v;
    // A line stores node numbers, not coordinates, so each one is looked up in the mesh's node
    // table. That table may hold nodes that no line uses, as with the luff marks, which is why
    // some tests count nodes as well as lines.
    const t_liste_Infopoint& l = *a.f_mailles_internes.GetMaille(i);
    for (int32_t j = 0; j < l.Count(); ++j) v.push_back(a.f_noeuds_internes.get_element(l.get_element(j).numero));
    return v;
  }
  // The height (y) of each line's first point, in order.
  std::vector<float> Hauteurs() const {
    std::vector<float> h;
    // Calling front() requires every line to have at least one point.
    for (int32_t i = 0; i < NbLignes(); ++i) h.push_back(Points(i).front()[1]);
    return h;
  }
  int32_t NbLignesA(float y) const {
    int32_t n = 0;
    // Exact float comparison works here because the heights searched for, such as 1 and 0.75, are
    // exact in binary and the marks keep the seam's y unchanged. Each match adds 1.
    for (float h : Hauteurs()) n += h == y;
    return n;
  }
};

// A seam across the square zone at height y, laid on every development.
std::unique_ptr<t_couture> Ligne(t_arbre_zones* p_zone, float y, t_TypeCouture p_type = H_Null) {
  auto c = std::make_unique<testsupport::CoutureComptage>(p_zone, p_type);
  // All three points share the same y, so the first point of the resulting line is enough to tell
  // which seam it came from.
  c->polyligne = {{0, y, 0}, {1, y, 0}, {2, y, 0}};
  c->f_destinationExportTraceDecoupeCouture = 9;
  return c;
}

// The root cut by a zone seam at y = 1 into two square branches.
void Couper(t_arbre_zones& p_zone) {
  // The zone seam is built on the root itself, while both branches are built on the root's own
  // parent, so all of them belong to the same plan.
  p_zone.f_couture_fille = Ligne(&p_zone, 1);
  p_zone.f_branche_a = ZoneCarree(p_zone.parent());
  p_zone.f_branche_b = ZoneCarree(p_zone.parent());
}

// One default script is enough for the walk to report the zone to the observer. Zones without a
// script do not show up in g_visites, which lets a test choose the zones it expects there.
void AjouterScriptFibres(t_arbre_zones& p_zone) {
  p_zone.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
}

// Fields not set here keep their defaults. Tests that need another setting change it on the
// returned copy, so two walks can differ by a single option.
t_optionsMarquageZone Options(int32_t source, int32_t dest) {
  t_optionsMarquageZone o;
  o.typePlanSource = source;
  o.typePlanDest = dest;
  o.exportSettingsPoseMarquage = true;
  return o;
}

// The step name is copied into a std::string, so the defaulted comparison checks its text rather
// than a pointer. Zones are compared by address, meaning the very same zone is expected.
struct VisiteFibres {
  t_arbre_zones* zone;
  std::string etape;
  bool operator==(const VisiteFibres&) const = default;
};
// Kept at namespace scope because the observer lambda captures nothing and still needs somewhere
// to record its visits, in call order.
std::vector<VisiteFibres> g_visites;

class MarquageZone : public ::testing::Test {
protected:
  // The observer is a static member shared by all zones, so each test starts by emptying the
  // record and installing its own hook.
  void SetUp() override {
    g_visites.clear();
    t_arbre_zones::s_observateurMarquageStringSail = [](t_arbre_zones* z, const char* etape,
                                                         const t_optionsMarquageZone&) {
      g_visites.push_back({z, etape});
    };
  }
  // Without this reset the hook would stay installed after the fixture is gone and go on recording
  // the walks of other tests.
  void TearDown() override { t_arbre_zones::s_observateurMarquageStringSail = nullptr; }
};

TEST_F(MarquageZone, WalkMarksTheZoneSeamThenBranchesThenLayers) {
  PlanCarre p(1);
  t_arbre_zones& R = *p.racine;
  Couper(R);
  R.branche_a()->ajouter_couture(Ligne(R.branche_a(), 0.5f));
  R.branche_b()->ajouter_couture(Ligne(R.branche_b(), 1.5f));
  t_arbre_zones* layer = arbre_zones_fixture::AjouterLayer(R);
  layer->ajouter_couture(Ligne(layer, 0.25f));
  Meshes m;
  zone_panneaux::Ajouter_points_marquage_zone(R, m.L, Options(1, 0));
  // Each height names one seam: 1 is the zone seam, 0.5 branch A, 1.5 branch B and 0.25 the layer.
  // The sequence is not sorted by height, so it can only come from the order of the walk.
  EXPECT_EQ(m.Hauteurs(), (std::vector<float>{1, 0.5f, 1.5f, 0.25f}));
  EXPECT_EQ(m.b.f_mailles_internes.Count(), 4);
  EXPECT_TRUE(g_visites.empty());
}

TEST_F(MarquageZone, OnlyReferencePointsSuppressSeamsZoneSeamsAndPasses) {
  PlanCarre p(3);
  t_arbre_zones& R = *p.racine;
  Couper(R);
  R.branche_a()->ajouter_couture(Ligne(R.branche_a(), 0.5f));
  AjouterScriptFibres(*R.branche_b());
  t_arbre_zones* layer = arbre_zones_fixture::AjouterLayer(R);
  AjouterScriptFibres(*layer);

  Meshes tout;
  // This full walk is the control: it shows that the tree does produce two seam lines and two
  // fibre visits before the option is switched on.
  zone_panneaux::Ajouter_points_marquage_zone(R, tout.L, Options(1, 0));
  EXPECT_EQ(tout.Hauteurs(), (std::vector<float>{1, 0.5f}));
  EXPECT_EQ(g_visites, (std::vector<VisiteFibres>{{R.branche_b(), "fibres"}, {layer, "fibres"}}));

  // Without clearing, the second walk would append to the first and the record would hold four
  // visits instead of two.
  g_visites.clear();
  Meshes refs;
  t_optionsMarquageZone o = Options(1, 0);
  o.plotOnlyPtsReferences = true;
  zone_panneaux::Ajouter_points_marquage_zone(R, refs.L, o);
  EXPECT_EQ(refs.NbLignes(), 0);
  // Nodes are counted separately because a node could be added without any line referring to it.
  EXPECT_EQ(refs.a.noeuds_internes_count(), 0);
  // Tapes still lay their reference points there.
  EXPECT_EQ(g_visites, (std::vector<VisiteFibres>{{R.branche_b(), "fibres"}, {layer, "fibres"}}));
}

TEST_F(MarquageZone, ZoneSeamMarkDependsOnTheSourcePlan) {
  enum Contenu { Vides, CoutureA, BlocB };
  struct Cas {
    int32_t source, dest;
    Contenu contenu;
    bool exclure;
    int32_t attendu;
  };
  // Source 1 marks the zone seam even with empty branches or with the exclusion set. Source 2
  // marks it only when a branch has content, either a seam in A or a script block in B, and the
  // exclusion is off. For example, {2, 0, CoutureA} gives 1 and the same case with exclure gives
  // 0. Sources 3 and 8 give 0 despite the seam in A.
  const Cas cas[] = {
      {1, 0, Vides, false, 1},    {1, 0, Vides, true, 1},    {2, 0, Vides, false, 0},
      {2, 0, CoutureA, false, 1}, {2, 0, BlocB, false, 1},   {2, 0, CoutureA, true, 0},
      {2, 2, Vides, false, 0},    {2, 2, CoutureA, true, 0}, {3, 0, CoutureA, false, 0},
      {8, 0, CoutureA, false, 0},
  };
  for (const Cas& c : cas) {
    // Source 8 is tried on a plan built with 0, whereas the other cases use one number for both.
    // The plan is rebuilt for each case because the cut and the contents change the tree.
    PlanCarre p(c.source == 8 ? 0 : c.source);
    t_arbre_zones& R = *p.racine;
    Couper(R);
    if (c.contenu == CoutureA) R.branche_a()->ajouter_couture(Ligne(R.branche_a(), 0.5f));
    if (c.contenu == BlocB) R.branche_b()->scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>());
    Meshes m;
    t_optionsMarquageZone o = Options(c.source, c.dest);
    o.excludeCouturesFilles = c.exclure;
    zone_panneaux::Ajouter_points_marquage_zone(R, m.L, o);
    // Only lines at y = 1 are counted, since CoutureA can add a line of its own at 0.5. The
    // streamed values identify the failing row, as the loop carries on after a failure.
    EXPECT_EQ(m.NbLignesA(1), c.attendu) << c.source << " " << c.dest << " " << c.contenu << " " << c.exclure;
  }
}

TEST_F(MarquageZone, InternalPatchSeamsOnlyForTheCuttingPlansOwnPatches) {
  PlanCarre p(0);
  t_arbre_zones& R = *p.racine;
  R.ajouter_couture_patchInterne(Ligne(&R, 0.75f));
  for (int32_t source : {8, 1, 2}) {
    Meshes m;
    zone_panneaux::Ajouter_points_marquage_zone(R, m.L, Options(source, 0));
    EXPECT_EQ(m.NbLignesA(0.75f), source == 8 ? 1 : 0) << source;
    // Even source 8, which has just drawn the patch seam, must draw nothing once only reference
    // points are asked for.
    t_optionsMarquageZone o = Options(source, 0);
    o.plotOnlyPtsReferences = true;
    Meshes refs;
    zone_panneaux::Ajouter_points_marquage_zone(R, refs.L, o);
    EXPECT_EQ(refs.NbLignes(), 0);
  }
}

TEST_F(MarquageZone, SailOutlineTracingAddsNothing) {
  PlanCarre p(7);
  // The zone is given a seam so that an empty result cannot be explained by an empty zone.
  p.racine->ajouter_couture(Ligne(p.racine, 0.5f));
  Meshes m;
  zone_panneaux::Ajouter_trace_contour_voile(*p.racine, m.L);
  EXPECT_EQ(m.NbLignes(), 0);
  EXPECT_EQ(m.a.noeuds_internes_count(), 0);
  EXPECT_EQ(m.b.noeuds_internes_count(), 0);
}

TEST_F(MarquageZone, NotchesOfFinalZonesBranchAThenBWithoutLayers) {
  PlanCarre p(0);
  t_arbre_zones& R = *p.racine;
  Couper(R);
  R.branche_a()->ajouter_couture(Ligne(R.branche_a(), 0.5f));
  R.branche_b()->ajouter_couture(Ligne(R.branche_b(), 1.5f));
  t_arbre_zones* layer = arbre_zones_fixture::AjouterLayer(R);
  layer->ajouter_couture(Ligne(layer, 0.25f));
  // The layer's seam gets the same overlap as the other two, so its missing notch comes from the
  // walk and not from a different seam setting.
  for (t_arbre_zones* z : {R.branche_a(), R.branche_b(), layer}) z->get_couture(0)->f_recouvrement = 0.02f;
  Meshes m;
  zone_panneaux::Ajouter_points_marquage_crans_montage_coutures(R, m.L, 1);
  // Two lines means one notch for each branch seam, with none for the zone seam at y = 1 or for
  // the layer. The assertion stops the test here because Points(1) below needs the second line.
  ASSERT_EQ(m.NbLignes(), 2);
  EXPECT_EQ(m.a.f_Ident_Mailles_internes[0], "SeamAssemblingMark");
  // With one notch per seam it sits at the middle of the polyline, x = 1 on a run from 0 to 2. Its
  // height may differ from the seam's by up to the 0.02 overlap.
  EXPECT_NEAR(m.Points(0).front()[0], 1, 1e-5);
  EXPECT_NEAR(m.Points(0).front()[1], 0.5f, 0.02);
  EXPECT_NEAR(m.Points(1).front()[1], 1.5f, 0.02);
  Meshes aucun;
  zone_panneaux::Ajouter_points_marquage_crans_montage_coutures(R, aucun.L, 0);
  EXPECT_EQ(aucun.NbLignes(), 0);
}

// ---- Reference points

// The name of a reference point without its point number: "#RefPt#Batten_2".
std::string SansNumeroPoint(const std::string& p_nom) { return p_nom.substr(0, p_nom.rfind('_')); }

TEST_F(MarquageZone, ReferencePointsInThreePassesEachCountingFromZero) {
  PlanCarre p(1);
  t_arbre_zones& R = *p.racine;
  // The kinds are interleaved to separate pass order from seam order. Seams 0, 2 and 4 become
  // Batten_0 to Batten_2, with the full batten counted among the battens; seams 1 and 5 become
  // Reef_0 and Reef_1; seam 3 becomes Slide_0; the H_Null seam gives nothing.
  const t_TypeCouture types[] = {H_Batten, H_Ris, H_Batten, H_Slide, H_FullBatten, H_Ris, H_Null};
  float y = 0.2f;
  for (t_TypeCouture t : types) R.ajouter_couture(Ligne(&R, y += 0.2f, t));
  // Branches and layers are not visited.
  t_arbre_zones* layer = arbre_zones_fixture::AjouterLayer(R);
  layer->ajouter_couture(Ligne(layer, 0.1f, H_Batten));
  Meshes m;
  zone_panneaux::Ajouter_points_marquage_PtsReference_zone(R, m.L, false, 1, 0);
  std::vector<std::string> elements;
  for (int32_t i = 0; i < m.NbLignes(); ++i) {
    const std::string e = SansNumeroPoint(m.a.f_Ident_Mailles_internes[i]);
    // An element may give several points, so only consecutive repeats are merged. An element whose
    // points were split up would appear twice and fail the comparison.
    if (elements.empty() || elements.back() != e) elements.push_back(e);
  }
  const std::vector<std::string> attendus = {"#RefPt#Batten_0", "#RefPt#Batten_1", "#RefPt#Batten_2",
                                             "#RefPt#Reef_0",   "#RefPt#Reef_1",   "#RefPt#Slide_0"};
  EXPECT_EQ(elements, attendus);
  // One node per name, on a one-node black line.
  EXPECT_EQ(m.a.noeuds_internes_count(), m.NbLignes());
  for (int32_t i = 0; i < m.NbLignes(); ++i) {
    EXPECT_EQ(m.a.f_mailles_internes.GetMaille(i)->Count(), 1);
    EXPECT_EQ(m.a.f_couleur_mailles_internes.GET_valeur(i), (t_coulRGB{0, 0, 0}));
    EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.GET_valeur(i), -10);
  }
}

// ---- Luff marks before broadseaming, on the flat test sail

// Signed distance to the flat sail's luff, which runs straight from the tack (0, 0, 0)
// to (-4.5, 12, 0); negative toward the leech.
double CoteGuindant(const t_vect3& P) {
  // This is the 2D cross product with the luff's direction divided by its length, about 12.816.
  // The luff passes through the origin, so no offset is subtracted: (1, 0) gives 12 / 12.816,
  // about 0.936. The z coordinate is ignored.
  const double dx = -4.5, dy = 12, l = std::hypot(dx, dy);
  return (P[0] * dy - P[1] * dx) / l;
}

// The luff points are pairs of offset and height, and decalages holds the offsets expected at the
// seven inner eighths of that height.
struct LuffCase {
  std::vector<t_vect2> guindant;
  std::vector<double> decalages;
};

TEST_F(MarquageZone, LuffMarksLieAtTheFlatLuffsOffsetAcrossTheLuff) {
  // Offsets are interpolated along the polyline. In the first case height 1.5 gives 0.2 * 1.5 / 6
  // = 0.05. In the second, height 4.5 is on the first segment, 0.1 * 4.5 / 5.5, and height 7.5 on
  // the last, 0.3 * 4.5 / 6.2. Height 6 is crossed by the three segments between 5.5 and 12.
  const LuffCase cas[] = {
      // A bow of 0.2 at mid-luff.
      {{{0, 0}, {0.2f, 6}, {0, 12}}, {0.05, 0.1, 0.15, 0.2, 0.15, 0.1, 0.05}},
      // Doubling back at mid-height: three crossings there give the offset 0.
      {{{0, 0}, {0.1f, 5.5f}, {0.2f, 6.5f}, {0.3f, 5.8f}, {0, 12}}, {0.1 * 1.5 / 5.5, 0.1 * 3 / 5.5, 0.1 * 4.5 / 5.5, 0, 0.3 * 4.5 / 6.2, 0.3 * 3 / 6.2, 0.3 * 1.5 / 6.2}},
  };
  for (const LuffCase& c : cas) {
    zone_plate_fixture::ZonePlate z(7);
    auto guindant = std::make_unique<t_polygone_2d>();
    for (const t_vect2& p : c.guindant) guindant->Ajouter(p);
    z.sail.voile->f_guindantBeforeBroadSeamingReel = std::move(guindant);
    Meshes m;
    zone_panneaux::Ajouter_marques_Guindant_Before_Broadseaming(*z.zone, m.L);
    ASSERT_EQ(m.NbLignes(), 7);
    // Seven marks with three nodes each make 21. The drawn line uses two of them; the third, at 3
    // * k + 2, is the point N on which the mark is placed.
    ASSERT_EQ(m.a.noeuds_internes_count(), 21);
    for (int32_t k = 0; k < 7; ++k) {
      EXPECT_EQ(m.a.f_Ident_Mailles_internes[k], "Mark_FL");
      EXPECT_EQ(m.a.f_couleur_mailles_internes.GET_valeur(k), (t_coulRGB{100, 100, 100}));
      EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.GET_valeur(k), -10);
      const std::vector<t_vect3> trait = m.Points(k);
      ASSERT_EQ(trait.size(), 2u);
      const t_vect3 N = m.a.f_noeuds_internes.get_element(3 * k + 2);
      // From N - 0.0075 u to N + 0.0025 u, u pointing away from the luff.
      const double d0 = std::hypot(trait[0][0] - N[0], trait[0][1] - N[1], trait[0][2] - N[2]);
      const double d1 = std::hypot(trait[1][0] - N[0], trait[1][1] - N[1], trait[1][2] - N[2]);
      EXPECT_NEAR(d0, 0.0075, 1e-5) << k;
      EXPECT_NEAR(d1, 0.0025, 1e-5) << k;
      // The difference equals the mark's full length, 0.0075 + 0.0025, only if the mark is square
      // to the luff. Its sign shows that the first end is the one nearer the luff.
      EXPECT_NEAR(CoteGuindant(trait[0]) - CoteGuindant(trait[1]), 0.01, 1e-4) << k;
      // The sign is flipped because CoteGuindant is negative toward the leech, while the expected
      // offsets are positive that way.
      EXPECT_NEAR(-CoteGuindant(N), c.decalages[size_t(k)], 2e-3) << k;
      // At the luff's eighths along its height.
      EXPECT_NEAR(N[1], 12.0 * (k + 1) / 8.0, 0.1) << k;
    }
  }
}

TEST_F(MarquageZone, LuffMarksNeedTheFlatLuff) {
  // Unlike the previous test, f_guindantBeforeBroadSeamingReel is left unset here.
  zone_plate_fixture::ZonePlate z(7);
  Meshes m;
  zone_panneaux::Ajouter_marques_Guindant_Before_Broadseaming(*z.zone, m.L);
  EXPECT_EQ(m.NbLignes(), 0);
  // A zone without a sail marks nothing either.
  PlanCarre p(7);
  zone_panneaux::Ajouter_marques_Guindant_Before_Broadseaming(*p.racine, m.L);
  EXPECT_EQ(m.NbLignes(), 0);
}

// ---- Additional panels' outlines

TEST_F(MarquageZone, AdditionalPanelOutlinesForAPatchSourceOnly) {
  zone_plate_fixture::ZonePlate z(1);
  // The plan moves into the sail as its batten plan, so the zone must be fetched again through the
  // sail. z.zone is pointed at it before the batten is created.
  z.sail.voile->f_PlanDeLattes = std::move(z.plan);
  t_arbre_zones& lattes = *z.sail.voile->PlanDeLattes()->arbre_zones();
  z.zone = &lattes;
  lattes.ajouter_couture(z.Couture(0.4f, H_Batten));
  auto panneau = std::make_unique<t_additionalPanel>();
  panneau->f_shapeType = 3;
  panneau->f_sizeX = 0.4f;
  panneau->f_sizeY = 0.2f;
  panneau->GeneratePoly();
  panneau->f_Qty = 2;
  // The quantity must be set first: this call sizes the attachment list to it, and the lines below
  // use elements 0 and 1.
  panneau->AdjustListeAttachmentInfoWithQtyParameter();
  panneau->listeAttachmentInfo().get_element(0)->f_AttachToType = 0;
  panneau->listeAttachmentInfo().get_element(0)->f_AttachToIndex = 0;
  panneau->listeAttachmentInfo().get_element(0)->f_AttachToRelativePos = 0.5f;
  panneau->listeAttachmentInfo().get_element(1)->f_AttachToType = 0;
  panneau->listeAttachmentInfo().get_element(1)->f_AttachToIndex = 9;  // no such batten
  // The reference is taken before the pointer is moved. Moving a unique_ptr leaves the object
  // where it is, so ap stays usable while the list owns the panel.
  t_additionalPanel& ap = *panneau;
  auto liste = std::make_unique<t_additionalPanelList>();
  liste->ajouter(std::move(panneau));
  zone_panneaux::SetAdditionalPanelList(lattes, std::move(liste));

  Meshes m;
  zone_panneaux::Ajouter_points_marquage_additionalPanels(lattes, m.L, false, 2, 0, false, true);
  // Two attachments give a single outline, because the one aimed at batten 9 is skipped without
  // disturbing the other.
  ASSERT_EQ(m.NbLignes(), 1);
  EXPECT_EQ(m.a.f_Ident_Mailles_internes[0], "AdditionalPanel");
  EXPECT_EQ(m.a.f_couleur_mailles_internes.GET_valeur(0), (t_coulRGB{0, 0, 0}));
  EXPECT_FLOAT_EQ(m.a.f_prolonge_mailles_internes.GET_valeur(0), -10);
  EXPECT_FLOAT_EQ(m.a.f_width_mailles_internes.GET_valeur(0), 0);
  // The outline as the panel's display lays it (no temp folder: the outline only).
  t_elt3d_complexe affichage;
  ap.calculer_maillage(affichage, lattes);
  ASSERT_EQ(affichage.NbEnfants(), 1);
  auto* filaire = dynamic_cast<t_3dFilaire*>(affichage.Enfant(0));
  ASSERT_NE(filaire, nullptr);
  const std::vector<t_vect3> points = m.Points(0);
  // The sizes are asserted first so that the loop can compare mesh and display point by point at
  // the same index.
  ASSERT_EQ(int32_t(points.size()), filaire->Noeuds().Count());
  ASSERT_EQ(int32_t(points.size()), ap.f_polyContour->Count());
  for (size_t i = 0; i < points.size(); ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(points[i][size_t(k)], filaire->Noeuds().get_element(int32_t(i))[size_t(k)], 1e-5);
  for (int32_t j = 0; j < m.a.f_mailles_internes.GetMaille(0)->Count(); ++j) {
    EXPECT_EQ(m.a.f_mailles_internes.GetMaille(0)->get_element(j).tipePt, 3);
    EXPECT_EQ(m.a.f_mailles_internes.GetMaille(0)->get_element(j).modePt, 1);
  }

  Meshes autreSource;
  // Only the source changes, from 2 to 1, compared with the call that drew the outline.
  zone_panneaux::Ajouter_points_marquage_additionalPanels(lattes, autreSource.L, false, 1, 0, false, true);
  EXPECT_EQ(autreSource.NbLignes(), 0);
  // The source is 2 again in the call below, so the missing outline is due to this flag alone.
  ap.f_PlotOutlineOnPanels = false;
  Meshes sansContour;
  zone_panneaux::Ajouter_points_marquage_additionalPanels(lattes, sansContour.L, false, 2, 0, false, true);
  EXPECT_EQ(sansContour.NbLignes(), 0);
}

}  // namespace zones_marquage_test
