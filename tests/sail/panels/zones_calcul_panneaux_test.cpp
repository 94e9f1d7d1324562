// The meshes to develop of a final zone (cutting, patch and fibre plans, internal
// patches), the split zone meshed as one piece, and the flat outline of a split zone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/panels/zone_flux.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_stamps.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace zones_calcul_panneaux_test {

// A small grid: three by three patches with 11 for both nS and nT, shared by the sails of these
// tests.
testsupport::OptionsSurfaceTest GrilleCP() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The bump is a product of two sines, so it vanishes on the borders S or T = 0 or 1 and leaves the
// edges of the quadrilateral where they were. At S = T = 0.5 both sines are 1 and z rises by the
// full creux; at S = 0.5, T = 1/6 it rises by half of it. A creux of 0 keeps the base surface. The
// lambda captures by copy, so it does not depend on the locals of this function.
testsupport::FonctionSurface MouleCP(const testsupport::SailDesign& design, float creux) {
  const testsupport::FonctionSurface base = testsupport::QuadrilatereCoins(design.triangle);
  return [base, creux](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(creux * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

// The root zone of a plan of the flat or cambered test sail, cut by horizontal seams.
struct ZoneCP {
  // Declared before the plan, which is built from a raw pointer to this sail: members are
  // destroyed in reverse order, so the plan goes first.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  // Not owned: it points into the tree held by the plan and is valid as long as the plan is.
  t_arbre_zones* zone = nullptr;
  // The type of plan decides which meshing rules apply: the tests use the default 0 for cutting, 2
  // for patches and 3 for fibres. The camber changes both the design and the depth given to the
  // mould.
  explicit ZoneCP(bool cambre = false, int32_t typePlan = 0)
      : sail(cambre ? testsupport::CamberedSailDesign() : testsupport::FlatSailDesign(),
             MouleCP(cambre ? testsupport::CamberedSailDesign() : testsupport::FlatSailDesign(), cambre ? 0.5f : 0),
             GrilleCP()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), typePlan);
    zone = plan->f_arbre_zones.get();
  }
  // Builds a horizontal seam without adding it to the zone. The height h is a fraction of the
  // projected outline's extent in y: for y from 2 to 12, h = 0.3 gives y = 2 + 0.3 * 10 = 5. The
  // outline is read through contour() at the time of the call, so on a zone already marked split
  // the seam is cut on the flat outline instead of the sail's.
  std::unique_ptr<t_couture> Ligne(float h, float recou = 0) {
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    // The mean x of the vertices is just a point to run the horizontal line through; the ends of
    // the seam come from the intersection with the outline.
    xm /= float(R.Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return std::make_unique<t_couture>(zone, res, recou, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  }
  // The zone takes ownership of the seams, added in the order of the list. The tests give the
  // heights from bottom to top.
  void Couper(std::initializer_list<float> hauteurs) {
    for (float h : hauteurs) zone->ajouter_couture(Ligne(h));
  }
};

// A mesh with the running counters that go with it. They start at 0 with an empty mesh and must
// stay paired with it, since a further call carries on from their values.
struct Resultat {
  std::unique_ptr<t_3dAdevelopper> m = std::make_unique<t_3dAdevelopper>();
  int32_t iNoeud = 0, iExt = 0, numPano = 0;
};

// Meshes into a fresh result, so that two calls can be compared without one adding to the other. A
// test that wants accumulation calls calculer_panneaux itself on an existing result.
Resultat Panneaux(t_arbre_zones& z, bool force = false) {
  Resultat r;
  zone_panneaux::calculer_panneaux(z, *r.m, r.iNoeud, r.iExt, r.numPano, false, force);
  return r;
}

// The texts in the order of the dialog entries; an empty list means that no message was shown.
// Comparing the whole list checks the number of messages as well as their wording.
std::vector<std::string> Messages(const testsupport::ScriptedDialogs& d) {
  std::vector<std::string> textes;
  for (const auto& e : d.entries()) textes.push_back(e.text);
  return textes;
}

// ---- Cutting plan

TEST(PanneauxDecoupe, TwoSeamsGiveThreePanelsInOrderAndTheCountersRunOn) {
  // Created before the zone and so destroyed after it, which keeps the scripted dialogs in place
  // for the zone's whole life.
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  z.Couper({0.3f, 0.6f});
  // One removal option and one smoothing option are set, their counterparts left alone. The four
  // checks below would thus notice the two removal flags, or the start and end flags, being
  // exchanged on their way to the mesh.
  z.zone->f_reglages.f_RemoveBroadseams = true;
  z.zone->f_reglages.f_SmoothBroadseamsEnd = true;
  z.zone->f_ParentZoneRefendue = true;
  Resultat r = Panneaux(*z.zone);
  EXPECT_TRUE(Messages(dialogs).empty());
  ASSERT_EQ(r.m->f_info_Panneaux.Count(), 3);
  for (int32_t p = 0; p < 3; ++p)
    EXPECT_EQ(r.m->f_info_Panneaux.Strings(p), zone_identification::GetNomPanneau(*z.zone, p, -1, false, false)) << p;
  EXPECT_EQ(r.iNoeud, r.m->f_Noeuds_coutures.Count());
  EXPECT_EQ(r.iExt, r.m->f_noeuds_extremites.Count());
  EXPECT_GT(r.iNoeud, 0);
  // Two entries for each of the three panels, hence 6. The seam infos on the next line also go by
  // panel: 3 of them for two seams.
  EXPECT_EQ(r.m->f_info_indiceNoeudDroitFil.Count(), 6);
  EXPECT_EQ(r.m->f_info_coutures.Count(), 3);
  EXPECT_TRUE(r.m->f_ZoneRefendue);
  EXPECT_EQ(r.m->f_RefZoneRefendue, z.zone->f_RefParentZoneRefendue);
  EXPECT_TRUE(r.m->f_RemoveBroadseams);
  EXPECT_FALSE(r.m->f_RemoveNegativeBroadseams);
  EXPECT_FALSE(r.m->f_SmoothBroadseamsStart);
  EXPECT_TRUE(r.m->f_SmoothBroadseamsEnd);
  // A second call appends after the first, its counters going on from the first's.
  const int32_t noeuds = r.iNoeud;
  // The same mesh and counters are passed again, where Panneaux would start from zero. The zone
  // has not changed, so the second pass adds as many nodes as the first and the total is exactly
  // doubled.
  zone_panneaux::calculer_panneaux(*z.zone, *r.m, r.iNoeud, r.iExt, r.numPano, false, false);
  EXPECT_EQ(r.m->f_info_Panneaux.Count(), 6);
  EXPECT_EQ(r.iNoeud, 2 * noeuds);
}

TEST(PanneauxDecoupe, AZoneWithAZoneSeamAddsNothing) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  // This seam divides the zone itself into two branches, unlike ajouter_couture, which cuts panels
  // inside one zone. The parent then has nothing of its own to mesh.
  zone_reconstruction::Couper_Zone(*z.zone, z.Ligne(0.5f), 0, false);
  ASSERT_NE(z.zone->branche_a(), nullptr);
  Resultat r = Panneaux(*z.zone);
  EXPECT_EQ(r.iNoeud, 0);
  EXPECT_EQ(r.iExt, 0);
  EXPECT_EQ(r.m->f_info_Panneaux.Count(), 0);
  // The branches hold the panels.
  Resultat a = Panneaux(*z.zone->branche_a());
  EXPECT_EQ(a.m->f_info_Panneaux.Count(), 1);
}

TEST(PanneauxDecoupe, SmoothedBroadseamsPairMarkTheOuterSidesOfTheFirstAndLastPanels) {
  // Seam heights with the pair expected for each panel, from the first to the last. In a pair, -1
  // stands for an outer side of the zone and 0 for a side on a seam. One seam gives two panels,
  // {-1, 0} then {0, -1}; with three seams the two middle panels have a seam on both sides, {0,
  // 0}.
  struct Cas {
    std::vector<float> coutures;
    std::vector<t_couple_entier> paires;
  };
  const Cas cas[] = {
      {{}, {{-1, -1}}},
      {{0.5f}, {{-1, 0}, {0, -1}}},
      {{0.25f, 0.5f, 0.75f}, {{-1, 0}, {0, 0}, {0, 0}, {0, -1}}},
  };
  for (const Cas& c : cas) {
    // The zone is rebuilt for each case, otherwise the seams of the earlier cases would still cut
    // it.
    testsupport::ScriptedDialogs dialogs;
    ZoneCP z;
    for (float h : c.coutures) z.zone->ajouter_couture(z.Ligne(h));
    // Setting the start option alone is enough for the pairs to be made, and they cover both sides
    // of the panels, not just the first.
    z.zone->f_reglages.f_SmoothBroadseamsStart = true;
    Resultat r = Panneaux(*z.zone);
    // Fatal on a mismatch, because the loop below reads the list by index.
    ASSERT_EQ(r.m->f_liste_type_couture_par_panneaux.Count(), int32_t(c.paires.size())) << c.coutures.size();
    for (size_t p = 0; p < c.paires.size(); ++p)
      EXPECT_EQ(r.m->f_liste_type_couture_par_panneaux.get_valeur(int32_t(p)), c.paires[p]) << p;
  }
  // Without either option no pair is made.
  ZoneCP z;
  z.Couper({0.5f});
  EXPECT_EQ(Panneaux(*z.zone).m->f_liste_type_couture_par_panneaux.Count(), 0);
}

TEST(PanneauxDecoupe, AFailedMeshStopsTheMeshingButNotTheInfosAndShowsOneMessage) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  z.Couper({0.3f, 0.6f});
  // The identifier is set to a known text because it is part of the expected message.
  z.zone->f_identificateurZone = "Zx";
  // Panel 0 with an empty internal outline cannot be meshed; panels 1 and 2 could.
  zone_contours_panneaux::get_contour_interne(*z.zone, 0).vider();
  zone_contours_panneaux::get_contour_interne3D(*z.zone, 0).vider();
  Resultat r = Panneaux(*z.zone);
  // No node at all, though panels 1 and 2 have good outlines: the failure of panel 0 ends the
  // meshing. The infos are still filled for the three panels, so their counts are those of a
  // successful run.
  EXPECT_EQ(r.iNoeud, 0);
  EXPECT_EQ(r.m->f_info_Panneaux.Count(), 3);
  EXPECT_EQ(r.m->f_info_coutures.Count(), 3);
  EXPECT_EQ(r.m->f_info_indiceNoeudDroitFil.Count(), 6);
  EXPECT_EQ(Messages(dialogs), std::vector<std::string>{"Panel/Patch calc. error. (-0) - Zx / " +
                                                        zone_identification::identificateurZoneGlobal(*z.zone)});
}

TEST(PanneauxDecoupe, TheCachedMeshIsTheZonesPanels) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  z.Couper({0.5f});
  t_3dAdevelopper* cache = zone_panneaux::Get_3dAdevelopperCoutures(*z.zone);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->f_info_Panneaux.Count(), 2);
  // Compared with a mesh computed afresh from the same zone, so the cached one must hold the same
  // number of seam nodes.
  EXPECT_EQ(cache->f_Noeuds_coutures.Count(), Panneaux(*z.zone).iNoeud);
}

// ---- Patch and fibre plans

TEST(PanneauxPatchs, OnePanelAddsNothingUnlessForced) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z(false, 2);
  EXPECT_EQ(Panneaux(*z.zone).m->f_info_Panneaux.Count(), 0);
  // The last argument of calculer_panneaux overrides the rule that a patch plan of a single panel
  // is left out.
  Resultat force = Panneaux(*z.zone, true);
  EXPECT_EQ(force.m->f_info_Panneaux.Count(), 1);
  EXPECT_GT(force.iNoeud, 0);
  // A cutting-script block of a delimitation type below 3 has its one panel meshed.
  z.zone->f_donneesCoutures.f_scriptDecoupe->Ajouter(std::make_unique<T_BlocScriptDecoupe>());
  // Checks the premise of the next line: the added block must leave the zone with a delimitation
  // type below 3.
  ASSERT_LT(zone_delimitation::TypeDelimitationPanneau(*z.zone), 3);
  EXPECT_EQ(Panneaux(*z.zone).m->f_info_Panneaux.Count(), 1);
  // The script is emptied so that the result below comes from the number of panels and not from
  // the block.
  z.zone->f_donneesCoutures.f_scriptDecoupe->Vider();
  // Two panels are meshed without forcing.
  z.Couper({0.5f});
  EXPECT_EQ(Panneaux(*z.zone).m->f_info_Panneaux.Count(), 2);
}

TEST(PanneauxFibres, WebbingSeamsAreMeshedAsStrips) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z(false, 3);
  // Without any webbing seam a fibre plan gives no panel, whereas a cutting plan gives one for an
  // uncut zone.
  EXPECT_EQ(Panneaux(*z.zone).m->f_info_Panneaux.Count(), 0);
  for (float h : {0.3f, 0.6f}) {
    std::unique_ptr<t_couture> sangle = z.Ligne(h, 0.02f);
    // The type has to be set before the seam is moved into the zone, as the pointer is null
    // afterwards. The overlap of 0.02 given above is the other difference from the plain seams of
    // Couper.
    sangle->f_TypeCouture = H_Sangle;
    z.zone->ajouter_couture(std::move(sangle));
  }
  Resultat r = Panneaux(*z.zone);
  // Here the panels are the seams themselves: two seams give two strips, where a cutting plan
  // would give three panels.
  EXPECT_EQ(r.m->f_info_Panneaux.Count(), 2);
  EXPECT_EQ(r.m->f_info_coutures.Count(), 2);
  EXPECT_EQ(r.iNoeud, r.m->f_Noeuds_coutures.Count());
  EXPECT_EQ(r.iNoeud % 2, 0);
  EXPECT_GT(r.iNoeud, 0);
  EXPECT_TRUE(Messages(dialogs).empty());
}

// ---- Internal patches

TEST(PatchsInternes, AFailedSubPatchShowsOneMessage) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  z.zone->f_identificateurZone = "Zp";
  std::unique_ptr<t_couture> patch = z.Ligne(0.5f);
  z.zone->ajouter_couture_patchInterne(std::move(patch));
  Resultat ok;
  zone_panneaux::calculer_patchInterne(*z.zone, *ok.m, ok.iNoeud, ok.iExt, ok.numPano, false);
  // A first run on intact outlines shows that the message expected later comes from the emptied
  // outline and not from the patch itself.
  EXPECT_TRUE(Messages(dialogs).empty());
  const int32_t sousPatchs = zone_panneaux::get_NbContourPatchInterne(*z.zone, 0);
  EXPECT_EQ(ok.m->f_info_Panneaux.Count(), sousPatchs);
  ASSERT_GT(sousPatchs, 0);
  // Both the 2D and the 3D outlines of the first sub-patch are emptied in the zone, so the second
  // run finds nothing to mesh there. As for panels, the nodes stay at 0 while the infos are still
  // listed for every sub-patch.
  zone_panneaux::get_contour_patchInterne(*z.zone, 0, 0).vider();
  zone_panneaux::get_contour_patchInterne3D(*z.zone, 0, 0).vider();
  Resultat r;
  zone_panneaux::calculer_patchInterne(*z.zone, *r.m, r.iNoeud, r.iExt, r.numPano, false);
  EXPECT_EQ(r.iNoeud, 0);
  EXPECT_EQ(r.m->f_info_Panneaux.Count(), sousPatchs);
  EXPECT_EQ(Messages(dialogs), std::vector<std::string>{"Internal patch calc. error. (-1) - Zp / " +
                                                        zone_identification::identificateurZoneGlobal(*z.zone)});
}

// ---- Split zone shown as one piece

TEST(ZoneRefendueUnePiece, AStrippedCopyGivesOnePanelAndTheZoneIsLeftAsItWas) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  z.zone->f_alias_utilisateur = "MyAlias";
  z.zone->f_identificateurZone = "Z7";
  // Must come before the seams are made: once the zone is split, contour() returns the flat
  // outline, and Ligne cuts its seams on that.
  z.zone->SetZoneRefendue(true);
  z.zone->SetShowMaillageZoneRefendue(true);
  // The seams are laid on the flat outline.
  z.Couper({0.3f, 0.6f});
  // Writes the whole zone to memory and returns the bytes, so one comparison covers whatever the
  // record holds without listing fields. It is taken after the seams are added and before the
  // meshing, then again after it.
  auto enregistrement = [&] {
    TMemoryStream s;
    zone_flux::EcrireZoneToStream((*z.zone), s, t_chaine8(zones_stamps::kStampCopieMemoire), rtSingle, false, nullptr,
                                  nullptr);
    return s.Bytes();
  };
  const std::vector<uint8_t> avant = enregistrement();
  Resultat r = Panneaux(*z.zone);
  // The zone's record, its alias included, is as it was.
  EXPECT_EQ(enregistrement(), avant);
  // The two seams would normally give three panels; shown as one piece, the zone gives a single
  // one.
  ASSERT_EQ(r.m->f_info_Panneaux.Count(), 1);
  EXPECT_GT(r.iNoeud, 0);
  EXPECT_EQ(r.iNoeud, r.m->f_Noeuds_coutures.Count());
  ASSERT_EQ(r.m->f_info_Panneaux_IdentZone.Count(), 1);
  // The panel carries the zone's identifier and not the user alias, which is why the two were
  // given different texts.
  EXPECT_EQ(r.m->f_info_Panneaux_IdentZone.Strings(0), "Z7");
  EXPECT_EQ(z.zone->f_alias_utilisateur, "MyAlias");
  EXPECT_EQ(z.zone->NbCoutures(), 2);
  EXPECT_TRUE(z.zone->ZoneRefendue());
}

// ---- Flat outline of a split zone

float DistanceAuPoly(const t_polygone_3d& P, const t_vect3& X) {
  // Shortest distance in the xy plane from X to the segments of P; z is ignored. The segment from
  // the last point back to the first is not tested, so a closed outline must repeat its first
  // point. With fewer than two points the initial 1e30 is returned.
  float d = 1e30f;
  for (int32_t k = 0; k + 1 < P.Count(); ++k) {
    const t_vect3 A = P.get_element(k), B = P.get_element(k + 1);
    const float ax = B[0] - A[0], ay = B[1] - A[1];
    const float l2 = ax * ax + ay * ay;
    // Position of the foot of the perpendicular along the segment, 0 at A and 1 at B. For A = (0,
    // 0), B = (10, 0) and X = (12, 3), t = 120 / 100 = 1.2, clamped to 1, so the distance is
    // measured to B: about 3.61. A segment of zero length takes t = 0 and is measured as the point
    // A.
    float t = l2 > 0 ? ((X[0] - A[0]) * ax + (X[1] - A[1]) * ay) / l2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    d = std::min(d, std::hypot(A[0] + t * ax - X[0], A[1] + t * ay - X[1]));
  }
  return d;
}

TEST(ContourZoneRefendue, IsTheDevelopmentFlatRestartedAtItsFirstCorner) {
  testsupport::ScriptedDialogs dialogs;
  for (bool cambre : {false, true}) {
    SCOPED_TRACE(cambre);
    ZoneCP z(cambre);
    // Fetched before the split, as contour() gives the flat outline afterwards. The sail outline
    // stays in the zone and serves below as the reference for the corners and the area.
    t_contour_zone* surVoile = z.zone->contour();
    const int32_t nbCoins = surVoile->coins()->Count();
    z.zone->SetZoneRefendue(true);
    t_contour_zone* plat = z.zone->contour();
    ASSERT_NE(plat, surVoile);
    EXPECT_TRUE(plat->f_is_contour_FlatZone);
    const t_polygone_3d& P = *plat->polygone();
    ASSERT_GT(P.Count(), 4);
    for (const t_vect3& p : P.Items()) EXPECT_EQ(p[2], 0.0f);
    // The outline is closed by repeating its first point. The corner list follows the same
    // convention, so its first and last entries are the same point at indices 0 and P.Count() - 1.
    EXPECT_EQ(P.get_element(0), P.get_element(P.Count() - 1));
    // Corners matched one to one, the first at the start, the closing index last.
    const t_liste_indice& indices = *plat->indices_coins();
    ASSERT_EQ(indices.Count(), nbCoins);
    EXPECT_EQ(indices.get_valeur(0), 0);
    EXPECT_EQ(indices.get_valeur(nbCoins - 1), P.Count() - 1);
    for (int32_t c = 0; c < nbCoins; ++c) EXPECT_EQ(plat->coins()->get_element(c), P.get_element(indices.get_valeur(c)));
    // The developed outline keeps the size of the sail outline (5 %).
    const float surfaceVoile = surVoile->Get_polygone_projete()->surface();
    // The outline without its z, already checked to be 0, to use the 2D area and frame.
    t_polygone_2d plat2d;
    for (const t_vect3& p : P.Items()) plat2d.Ajouter({p[0], p[1]});
    EXPECT_NEAR(plat2d.surface(), surfaceVoile, 0.05f * surfaceVoile);
    // The sail edges lie on the flat outline (0.5 % of its size).
    const t_cadre cadre = plat2d.Cadre(true);
    // A tolerance in proportion to the outline: for a frame of 8 by 4, T = 8 / 200 = 0.04, and the
    // edge points below are accepted within 2 * T = 0.08.
    const float T = std::max(cadre.largeur, cadre.hauteur) / 200;
    int32_t nbBords = 0;
    for (const t_polygone_3d* bord : {z.zone->f_donneesContour.f_polyChuteVirtuelleZoneRefendue.get(),
                                      z.zone->f_donneesContour.f_polyCorneVirtuelleZoneRefendue.get(),
                                      z.zone->f_donneesContour.f_polyGuindantVirtuelleZoneRefendue.get(),
                                      z.zone->f_donneesContour.f_polyBordureVirtuelleZoneRefendue.get()}) {
      // The four edge lists must exist even when the zone has no such edge; they are then empty,
      // not null.
      ASSERT_NE(bord, nullptr);
      if (bord->Count() > 0) ++nbBords;
      for (const t_vect3& p : bord->Items()) {
        EXPECT_EQ(p[2], 0.0f);
        EXPECT_LT(DistanceAuPoly(P, p), 2 * T);
      }
    }
  }
}

TEST(ContourZoneRefendue, InvalidationFreesItAndTheNextReadBuildsItAgain) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  z.zone->SetZoneRefendue(true);
  // The counter is static and shared by all zones, so the checks are relative to its value here.
  // Two reads add 1, as the second finds the outline already built; the read after the
  // invalidation adds another.
  const int32_t avant = t_arbre_zones::s_compteurContoursZoneRefendue;
  z.zone->contour();
  z.zone->contour();
  EXPECT_EQ(t_arbre_zones::s_compteurContoursZoneRefendue, avant + 1);
  z.zone->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_EQ(z.zone->f_donneesContour.f_contour_zone_refendue, nullptr);
  EXPECT_TRUE(z.zone->contour()->f_is_contour_FlatZone);
  EXPECT_EQ(t_arbre_zones::s_compteurContoursZoneRefendue, avant + 2);
}

TEST(ContourZoneRefendue, AFailedDevelopmentGivesTheSailOutlineFlaggedFlat) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  // A zone of the plan on an outline of two points: nothing to develop.
  auto ligne = [] {
    auto p = std::make_unique<t_polygone_3d>();
    // Out to x = 1 and back to x = 0: a closed outline with two distinct points and no area.
    for (float x : {0.0f, 1.0f, 0.0f}) p->ajouter({x, 1, 0});
    return p;
  };
  auto indices = std::make_unique<t_liste_indice>();
  for (int32_t i : {0, 1, 2}) indices->ajouter(i);
  // Each ligne() call makes a separate polygon, as the zone takes ownership of what it is given.
  // The zone points to the plan of z, and being declared later it is destroyed first.
  t_arbre_zones plate(ligne(), std::move(indices), ligne(), z.plan.get(), nullptr, nullptr);
  // A copy of the sail points, to compare with the fallback outline point by point. That outline
  // is a separate object from the sail's, flagged flat, and its edge lists are present but empty.
  const std::vector<t_vect3> voile = plate.contour()->polygone()->Items();
  plate.SetZoneRefendue(true);
  t_contour_zone* plat = plate.contour();
  ASSERT_NE(plat, plate.contour_Non_Flat_zone());
  EXPECT_TRUE(plat->f_is_contour_FlatZone);
  EXPECT_EQ(plat->polygone()->Items(), voile);
  for (const t_polygone_3d* bord : {plate.f_donneesContour.f_polyChuteVirtuelleZoneRefendue.get(),
                                    plate.f_donneesContour.f_polyCorneVirtuelleZoneRefendue.get(),
                                    plate.f_donneesContour.f_polyGuindantVirtuelleZoneRefendue.get(),
                                    plate.f_donneesContour.f_polyBordureVirtuelleZoneRefendue.get()}) {
    ASSERT_NE(bord, nullptr);
    EXPECT_EQ(bord->Count(), 0);
  }
}

// A flat panel laid by hand in the sail frame: the zone's projected outline as its own
// outline, then tracings with their first density.
struct ImageCP {
  std::unique_ptr<t_ImageBase> image = t_ImageBase::create();
  explicit ImageCP(const t_polygone_2d& contour) {
    // The last point of the closed outline is left out, since it repeats the first.
    for (int32_t k = 0; k + 1 < contour.Count(); ++k)
      image->Ajoute(1, 1, contour.get_element(k)[0], contour.get_element(k)[1]);
  }
  void Trace(const std::vector<t_vect2>& points, float densite) {
    // Only the first point carries the density, the others get 0, and the last point is marked
    // with 5 where the others have 1. The density is what tells which edge a tracing belongs to.
    for (size_t k = 0; k < points.size(); ++k)
      image->AjouteDetaille(3, k + 1 == points.size() ? 5 : 1, points[k][0], points[k][1], "", "", 0,
                            k == 0 ? densite : 0, 0, t_ImageBase::kCouleurDefaut);
  }
};

TEST(ContourZoneRefendue, EdgeTracingsAreSnappedOntoTheOutlineWithinTheLocalTolerance) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCP z;
  t_contour_zone& surVoile = *z.zone->contour();
  const t_polygone_2d Q = *surVoile.Get_polygone_projete();
  ImageCP im(Q);
  const t_cadre cadre = t_polygone_2d(Q).Cadre(true);
  const float T = std::max(cadre.largeur, cadre.hauteur) / 200;
  // Along the outline's first stretch (between its first two corners), T / 2 inside it.
  // A copy: marking the zone split below frees its projected corners.
  const t_polygone_2d coins = *surVoile.coins_projete();
  const t_vect2 A = coins.get_element(0), B = coins.get_element(1);
  const float L = std::hypot(B[0] - A[0], B[1] - A[1]);
  // The unit normal to the left of A to B: for A = (0, 0) and B = (4, 0) it is (0, 1). The inside
  // of a counter-clockwise outline is on that side; for a clockwise one the sign below turns it
  // round.
  const t_vect2 n{-(B[1] - A[1]) / L, (B[0] - A[0]) / L};
  const float cote = Q.SensRotationIsTrigo() ? 1.0f : -1.0f;
  std::vector<t_vect2> proche, loin;
  // Nine points from a tenth to nine tenths of the stretch, which keeps them away from the
  // corners. With T = 0.04 the near ones lie 0.02 inside the outline and the far ones 0.2.
  for (int32_t k = 1; k < 10; ++k) {
    const float t = float(k) / 10;
    const t_vect2 P{A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1])};
    proche.push_back({P[0] + cote * 0.5f * T * n[0], P[1] + cote * 0.5f * T * n[1]});
    loin.push_back({P[0] + cote * 5 * T * n[0], P[1] + cote * 5 * T * n[1]});
  }
  im.Trace(proche, 12);  // the luff
  im.Trace(loin, 13);    // the foot, too far to snap
  im.Trace(proche, 5);   // not an edge
  z.zone->SetZoneRefendue(true);
  zone_panneaux::PoserContourZoneRefendue(*z.zone, *im.image);
  // Read from the field and not through contour(), so the checks bear on the outline just laid
  // from the image made by hand.
  t_contour_zone& plat = *z.zone->f_donneesContour.f_contour_zone_refendue;
  EXPECT_TRUE(plat.f_is_contour_FlatZone);
  // The corners fall on the zone's own corners, the first at the start.
  ASSERT_EQ(plat.coins()->Count(), surVoile.coins()->Count());
  EXPECT_EQ(plat.indices_coins()->get_valeur(0), 0);
  for (int32_t c = 0; c < coins.Count(); ++c) {
    const t_vect3 p = plat.coins()->get_element(c);
    EXPECT_NEAR(p[0], coins.get_element(c)[0], 1e-4f) << c;
    EXPECT_NEAR(p[1], coins.get_element(c)[1], 1e-4f) << c;
  }
  const t_polygone_3d& guindant = *z.zone->f_donneesContour.f_polyGuindantVirtuelleZoneRefendue;
  ASSERT_EQ(guindant.Count(), int32_t(proche.size()));
  // The points started T / 2 away from the outline, so being this close to it shows that they were
  // moved onto it. Their number is that of a single tracing: the one of density 5 on the same
  // points was not added.
  for (const t_vect3& p : guindant.Items()) EXPECT_LT(DistanceAuPoly(*plat.polygone(), p), 1e-4f);
  const t_polygone_3d& bordure = *z.zone->f_donneesContour.f_polyBordureVirtuelleZoneRefendue;
  ASSERT_EQ(bordure.Count(), int32_t(loin.size()));
  for (size_t k = 0; k < loin.size(); ++k) {
    // Exact equality: points out of reach of the snapping keep their traced coordinates, and the
    // edge is still recorded.
    EXPECT_EQ(bordure.get_element(int32_t(k))[0], loin[k][0]);
    EXPECT_EQ(bordure.get_element(int32_t(k))[1], loin[k][1]);
  }
  // No tracing was given for these two edges, and the one of density 5 must not end up in them
  // either.
  EXPECT_EQ(z.zone->f_donneesContour.f_polyChuteVirtuelleZoneRefendue->Count(), 0);
  EXPECT_EQ(z.zone->f_donneesContour.f_polyCorneVirtuelleZoneRefendue->Count(), 0);
}

}  // namespace zones_calcul_panneaux_test
