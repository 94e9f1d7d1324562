// The sail's display: the switches and their writers, the composite refilled from the
// parts' meshes in its fixed order, reef trimming, the axis and flat-clew lines, the
// texture projection and the copy of the panel mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/projection_texture.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"

namespace voile_affichage_test {

using testsupport::CoutureComptage;

// Side numbers in the outline that Plan builds below: side 0 runs from ecoute to corne, side 2
// from drisse to amure. Changing the order of the points there would leave the seam ends on the
// wrong sides.
constexpr int32_t kChute = 0, kGuindant = 2;

// The points are appended in the order given and nothing closes the polygon, so a caller wanting a
// closed outline repeats the first point at the end, as Plan does.
std::unique_ptr<t_polygone_3d> PolyDe(std::initializer_list<t_vect3> p_points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& v : p_points) p->ajouter(v);
  return p;
}

// Linear interpolation, coordinate by coordinate: t = 0 gives a, t = 1 gives b, and 0.2 gives the
// point a fifth of the way from a to b. t is not clamped.
t_vect3 Entre(const t_vect3& a, const t_vect3& b, float t) {
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

// The flat sail with its Coons mould and, on demand, plans whose root is the outline.
struct VoileAffichee {
  // The sail owns the skeleton, surfaces and plans the tests reach through it, so references and
  // raw pointers taken from it must not outlive this fixture.
  std::unique_ptr<t_VoileSk> voile = std::make_unique<t_VoileSk>();
  t_triangle T;

  VoileAffichee() {
    // The skeleton has to be installed first, since the corner triangle T is read back from it at
    // the end of the constructor.
    voile->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::FlatSailDesign()),
                                                 testsupport::kFarFutureStamp, rtSingle, voile.get()));
    voile->ReconstruireSurfaces();
    // The composite's f_identificateurDeVoile is expected to carry this same text.
    voile->f_identificateur = "MAIN";
    T = voile->skeleton()->GetTriangle();
  }

  // Gives the plan of the requested type, building it on the first call and returning the same
  // object afterwards. A number outside 0 to 3 does not fail: it falls to the default case and
  // yields f_PlanHabillage.
  t_plan_de_coupe& Plan(int32_t p_type) {
    // Points at the owning member itself, not at the plan, so that the single creation block below
    // can fill whichever slot was chosen.
    std::unique_ptr<t_plan_de_coupe>* emplacement = nullptr;
    switch (p_type) {
      case 0: emplacement = &voile->f_PlanDeCoupe; break;
      case 1: emplacement = &voile->f_PlanDeLattes; break;
      case 2: emplacement = &voile->f_PlanDePatches; break;
      case 3: emplacement = &voile->f_PlanFibres; break;
      default: emplacement = &voile->f_PlanHabillage; break;
    }
    if (!*emplacement) {
      *emplacement = std::make_unique<t_plan_de_coupe>(voile.get(), p_type);
      // Five indices for five points, since the closing copy of ecoute counts as a point of its
      // own.
      auto indices = std::make_unique<t_liste_indice>();
      for (int32_t i : {0, 1, 2, 3, 4}) indices->ajouter(i);
      (*emplacement)->f_arbre_zones = std::make_unique<t_arbre_zones>(
          PolyDe({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}), std::move(indices),
          PolyDe({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}), emplacement->get(), nullptr, nullptr);
    }
    return **emplacement;
  }

  // Adds a straight two-point seam to a plan, creating the plan if it is not there yet. p_ip1 and
  // p_ip2 are the outline sides on which the start and the end lie, so each point must really be
  // on its side.
  void AjouterCouture(int32_t p_plan, t_TypeCouture p_type, const t_vect3& p_debut, int32_t p_ip1,
                      const t_vect3& p_fin, int32_t p_ip2) {
    t_arbre_zones& z = *Plan(p_plan).arbre_zones();
    auto c = std::make_unique<CoutureComptage>(&z, p_type);
    // The seam is laid before it is handed over, because c is null once it has been moved into the
    // zone tree.
    c->Poser(p_debut, p_ip1, p_fin, p_ip2, {p_debut, p_fin});
    z.ajouter_couture(std::move(c));
  }

  // Reading the children goes through Maillage_3D, which refills the composite from the current
  // switches. The result is therefore a snapshot of non-owning pointers: call this again after
  // changing a switch.
  std::vector<t_element3D*> Enfants() {
    std::vector<t_element3D*> r;
    t_elt3d_complexe* m = voile->Maillage_3D();
    for (int32_t i = 0; i < m->NbEnfants(); ++i) r.push_back(m->Enfant(i));
    return r;
  }
};

// Counts the facets under an element. A composite is first spread into its elements, while a
// simple element is counted alone. Whatever is not a t_3dFilaire adds nothing.
int32_t NbFacettes(t_element3D& e) {
  int32_t n = 0;
  ElementRefs tous;
  if (auto* c = dynamic_cast<t_elt3d_complexe*>(&e)) c->FillListeElementsEclates(tous, 2);
  else tous.push_back(&e);
  for (t_element3D* x : tous)
    if (auto* f = dynamic_cast<t_3dFilaire*>(x)) n += f->f_facettes.Count();
  return n;
}

// ---- Switches

TEST(VoileAffichage, SwitchWritersInvalidateTheDisplayOnlyOnAChange) {
  VoileAffichee s;
  // Wrapping each writer in a function taking a bool lets one loop drive them all, including the
  // mode writer, which takes an enumerated value.
  struct Cas {
    const char* nom;
    std::function<void(t_VoileSk&, bool)> ecrire;
  };
  const std::vector<Cas> cas = {
      {"with_outline", [](t_VoileSk& v, bool b) { v.Setvisu_maillage_panneaux_with_outline(b); }},
      {"yarnsAllBlack", [](t_VoileSk& v, bool b) { v.Setvisu_maillage_yarnsAllBlack(b); }},
      {"projete", [](t_VoileSk& v, bool b) { v.SetprojeteMaillagePanneauxSurMoule(b); }},
      {"yarnsMode", [](t_VoileSk& v, bool b) {
         // DisplayPasses must stay the initial mode: false maps to it, and the first write of the
         // loop has to be one that changes nothing.
         v.Setvisu_maillage_yarnsMode(b ? t_VoileSk::DisplayAllYarns : t_VoileSk::DisplayPasses);
       }}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The flag is raised by hand and serves as the witness: a writer that invalidates the display
    // lowers it. It must be raised again for each case, as the previous one left it false.
    s.voile->f_maillage_clew2d_ok = true;
    c.ecrire(*s.voile, false);  // the value held already
    EXPECT_TRUE(s.voile->f_maillage_clew2d_ok);
    // The true write must follow the false one. In the other order the false write would itself be
    // a change and would lower the flag.
    c.ecrire(*s.voile, true);
    EXPECT_FALSE(s.voile->f_maillage_clew2d_ok);
  }
  EXPECT_TRUE(s.voile->visu_maillage_panneaux_with_outline);
  EXPECT_EQ(s.voile->visu_maillage_yarnsMode, t_VoileSk::DisplayAllYarns);

  // The direction is stored normalised: {0, 3, 4} has length 5, which gives 0, 0.6 and 0.8.
  s.voile->Setdirection_eclatement({0, 3, 4});
  EXPECT_FLOAT_EQ(s.voile->direction_eclatement[0], 0);
  EXPECT_FLOAT_EQ(s.voile->direction_eclatement[1], 0.6f);
  EXPECT_FLOAT_EQ(s.voile->direction_eclatement[2], 0.8f);
}

// ---- The composite

TEST(VoileAffichage, EverySwitchOffGivesNoChildButTheCompositesOwnSettings) {
  VoileAffichee s;
  // Two recognisable values set beforehand, so that any rewriting of the projection by the refill
  // would show in the last checks.
  s.voile->ProprietesVoile()->f_projectionTexture.textureRef = 1;
  s.voile->ProprietesVoile()->f_projectionTexture.idTexture = 7;
  t_elt3d_complexe* m = s.voile->Maillage_3D();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->NbEnfants(), 0);
  EXPECT_EQ(m->f_couleur, (t_coulRGB{120, 120, 120}));
  EXPECT_EQ(m->f_couleurAmbiante, (t_coul4{0.9f, 0.2f, 0.8f, 0.9f}));
  EXPECT_EQ(m->f_couleurSpeculaire, (t_coul4{0.9f, 0.8f, 0.2f, 0.9f}));
  EXPECT_EQ(m->f_identificateur, "Voile");
  EXPECT_EQ(m->f_identificateurDeVoile, "MAIN");
  EXPECT_EQ(m->f_meshType, 1u);
  EXPECT_EQ(m->f_genre, "VOILE");
  EXPECT_FALSE(m->f_dessinGroupe);
  // Without a cutting plan the projection stays as it was.
  EXPECT_EQ(s.voile->ProprietesVoile()->f_projectionTexture.textureRef, 1);
  EXPECT_EQ(s.voile->ProprietesVoile()->f_projectionTexture.idTexture, 7);
  // A second read gives the same object: the composite is refilled in place, so its address can be
  // kept across reads.
  EXPECT_EQ(s.voile->Maillage_3D(), m);
}

TEST(VoileAffichage, AnInactiveCompositeIsEmptiedWhateverTheSwitches) {
  VoileAffichee s;
  // These three switches give one child each, hence the 3 expected next. They stay on when the
  // composite is made inactive, which shows that the inactive state prevails over them.
  s.voile->visu_maillage_Chords = s.voile->visu_maillage_axe = s.voile->visu_maillage_moule = true;
  EXPECT_EQ(s.Enfants().size(), 3u);
  s.voile->Setmaillage_3D_actif(false);
  EXPECT_TRUE(s.Enfants().empty());
  EXPECT_EQ(s.voile->Maillage_3D()->f_identificateur, "Voile");
}

TEST(VoileAffichage, ChildrenComeInTheirDisplayOrder) {
  VoileAffichee s;
  // Both plans must exist before the read, because the expected list takes elements from the
  // cutting plan and from the battens plan.
  s.Plan(0);
  s.Plan(1);
  t_VoileSk& v = *s.voile;
  t_liste_reels repartition;
  repartition.Ajouter(0.5f);
  v.surfaceMoule()->SetProprietesVerticales(&repartition, true, 1);
  // The switches are written directly, without their writers. Fourteen of them give sixteen
  // children, so switches and children do not match one to one: the seams switch, for instance,
  // also brings the internal outlines.
  for (bool* b : {&v.visu_maillage_Squelette, &v.visu_maillage_SqueletteCMax, &v.visu_maillage_SqueletteCMaxCurve,
                  &v.visu_maillage_SqueletteFrontBackCurve, &v.visu_maillage_SqueletteProfilsInduits,
                  &v.visu_maillage_sailControls, &v.visu_maillage_ContourVoile, &v.visu_maillage_coutures,
                  &v.visu_maillage_Chords, &v.visu_maillage_moule, &v.visu_maillage_verticales,
                  &v.visu_maillage_contour_aPlat, &v.visu_maillage_lattes, &v.visu_maillage_axe})
    *b = true;
  const std::vector<t_element3D*> enfants = s.Enfants();
  t_skeleton& sk = *v.skeleton();
  t_plan_de_coupe& coupe = *v.PlanDeCoupe();
  t_plan_de_coupe& lattes = *v.PlanDeLattes();
  // The line elements are refilled in place: the getters give the same objects again.
  const std::vector<t_element3D*> attendus = {
      &sk.Maillage_Squelette(),
      v.Maillage_clew2d(),
      &sk.Maillage_SqueletteCMax(),
      &sk.Maillage_SqueletteCMaxCurve(),
      &sk.Maillage_SqueletteFrontBackCurve(),
      &sk.maillage_SqueletteProfilsInduits(),
      lattes.Maillage_lattesAPlat(),
      lattes.maillage_outline(),
      coupe.maillage_coutures(),
      &sk.Maillage_triangle(),
      v.surfaceMoule()->GetMaillage3D(),
      v.surfaceMoule()->get_maillageVerticales(),
      &sk.contour().Maillage_contour_DansLePlan(),
      coupe.arbre_zones()->f_cacheAffichage.f_elt3d_complexe_ContoursInternes.get(),
      lattes.maillage_coutures(),
      v.Maillage_axe()};
  // Stops the test on a size mismatch, since the loop below indexes both lists with the same i.
  ASSERT_EQ(enfants.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) EXPECT_EQ(enfants[i], attendus[i]) << i;
  EXPECT_TRUE(v.Maillage_3D()->f_dessinGroupe);
  // The battens' seams are typed and offset; the mould takes the skeleton's colour at 0.3.
  EXPECT_TRUE(lattes.maillage_coutures()->f_meshType & 4u);
  EXPECT_FLOAT_EQ(v.surfaceMoule()->GetMaillage3D()->f_couleurAmbiante[3], 0.3f);
  EXPECT_FLOAT_EQ(v.surfaceMoule()->get_maillageVerticales()->f_couleurAmbiante[3], 0.5f);
}

// The curvature maps join the composite last (principal, then Gaussian) once the surface
// builds them.
TEST(VoileAffichage, CurvatureMapsComeLastWhenTheirSwitchesAreOn) {
  VoileAffichee s;
  s.voile->visu_maillage_axe = true;
  // The mould's own switch stays off: the curvature maps are shown without it.
  s.voile->visu_maillage_courbure_principales = true;
  EXPECT_EQ(s.Enfants().size(), 2u);
  s.voile->visu_maillage_courbure_gauss = true;
  const std::vector<t_element3D*> enfants = s.Enfants();
  ASSERT_EQ(enfants.size(), 3u);
  EXPECT_EQ(enfants[0], s.voile->Maillage_axe());
  EXPECT_EQ(enfants[1], s.voile->surfaceMoule()->GetMaillageCourburesPrincipales());
  EXPECT_EQ(enfants[2], s.voile->surfaceMoule()->GetmaillageCourburesGauss());
}

TEST(VoileAffichage, AReefTrimsCopiesOfThePanelsSeamsAndMouldButNotTheSkeletonChordsOrAxis) {
  VoileAffichee s;
  const t_triangle& T = s.T;
  // A foot reef of the battens plan, displayed.
  s.AjouterCouture(1, H_Ris, {T.ecoute[0], T.ecoute[1] + 2, 0}, kChute, Entre(T.amure, T.drisse, 0.2f), kGuindant);
  // The callback answers through its output argument. Id 0 designates the reef seam just added,
  // the only one in the battens plan.
  s.voile->f_OnGetIdReefSelected = [](void*, t_element3D*, int32_t& pv_id) { pv_id = 0; };
  // This seam lies wholly below the reef: it starts 1 above ecoute instead of 2, and ends at 0.1
  // of the way from amure to drisse instead of 0.2. The call also creates the cutting plan, whose
  // seams and outlines are to be trimmed.
  s.AjouterCouture(0, H_Null, {T.ecoute[0], T.ecoute[1] + 1, 0}, kChute, Entre(T.amure, T.drisse, 0.1f), kGuindant);
  t_VoileSk& v = *s.voile;
  v.visu_maillage_moule = v.visu_maillage_coutures = v.visu_maillage_Squelette = v.visu_maillage_Chords =
      v.visu_maillage_axe = true;
  t_elt3d_complexe* moule = v.surfaceMoule()->GetMaillage3D();
  // Counted before the composite is read, so that the later count can show that trimming left the
  // mould's own mesh alone.
  const int32_t facettesMoule = NbFacettes(*moule);
  const std::vector<t_element3D*> enfants = s.Enfants();
  // Skeleton, clew line, seams, chords, mould, internal outlines, axis.
  ASSERT_EQ(enfants.size(), 7u);
  EXPECT_EQ(enfants[0], &v.skeleton()->Maillage_Squelette());
  EXPECT_EQ(enfants[1], v.Maillage_clew2d());
  // Pointer identity tells the two kinds apart: a trimmed child is a different object from the
  // part's own mesh, while the skeleton, clew line, chords and axis are the very objects their
  // getters return.
  EXPECT_NE(enfants[2], v.PlanDeCoupe()->f_maillage_coutures.get());
  EXPECT_EQ(enfants[3], &v.skeleton()->Maillage_triangle());
  EXPECT_NE(enfants[4], moule);
  EXPECT_NE(enfants[5], v.PlanDeCoupe()->arbre_zones()->f_cacheAffichage.f_elt3d_complexe_ContoursInternes.get());
  EXPECT_EQ(enfants[6], v.Maillage_axe());
  // The copy lost the facets below the reef; the mould's own mesh kept all of them.
  EXPECT_LT(NbFacettes(*enfants[4]), facettesMoule);
  // Together with the previous check this keeps the count strictly between zero and the full
  // mould, so a copy trimmed away entirely would fail too.
  EXPECT_GT(NbFacettes(*enfants[4]), 0);
  EXPECT_EQ(NbFacettes(*v.surfaceMoule()->GetMaillage3D()), facettesMoule);
  // Without the reef the mould itself comes back whole.
  v.f_OnGetIdReefSelected = nullptr;
  // The switches have not changed, so the mould is still at position 4. This read also empties the
  // list of trimmed copies, so the pointers gathered earlier in enfants should not be followed
  // past this point.
  EXPECT_EQ(s.Enfants()[4], moule);
  EXPECT_TRUE(v.f_copiesDecoupeesRis.empty());
}

TEST(VoileAffichage, PlacingTheCompositeLeavesItWithoutChildren) {
  VoileAffichee s;
  s.voile->visu_maillage_axe = true;
  t_mat44 M;
  MatriceTranslation44({1, 2, 3}, M);
  s.voile->SetPositionMaillage_3D_sansLeCalculer(M);
  // The member is read directly because Maillage_3D() would refill the composite and hide the fact
  // that placing it left it empty.
  EXPECT_EQ(s.voile->f_maillage_3D->NbEnfants(), 0);
  EXPECT_EQ(s.voile->GetPositionMaillage3dSansReCalcul(), M);
  EXPECT_TRUE(s.voile->maillage_3D_actif());
  // The next read keeps the placement.
  EXPECT_EQ(s.voile->Maillage_3D()->f_position, M);
  EXPECT_EQ(s.voile->f_maillage_3D->NbEnfants(), 1);
}

// ---- Small meshes, projection and the panel-mesh copy

TEST(VoileAffichage, AxisAndFlatClewLines) {
  VoileAffichee s;
  t_VoileSk& v = *s.voile;
  t_elt3d_complexe* axe = v.Maillage_axe();
  ASSERT_NE(axe, nullptr);
  // Casting to a reference throws if the child is of another type, so the test fails here and not
  // on a null pointer further on.
  const auto& ligne = dynamic_cast<t_3dFilaire&>(*axe->Enfant(0));
  ASSERT_EQ(ligne.f_Noeuds.Count(), 2);
  // The axis runs along x at y = 0 and z = 0, taking only the x of amure and of ecoute.
  EXPECT_EQ(ligne.f_Noeuds.get_element(0), (t_vect3{s.T.amure[0], 0, 0}));
  EXPECT_EQ(ligne.f_Noeuds.get_element(1), (t_vect3{s.T.ecoute[0], 0, 0}));
  EXPECT_EQ(ligne.f_couleurAmbiante, (t_coul4{0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(ligne.f_couleurEmission, (t_coul4{0, 0, 0, 0}));
  EXPECT_EQ(v.Maillage_axe(), axe);

  t_elt3d_complexe* clew = v.Maillage_clew2d();
  const auto& l2 = dynamic_cast<t_3dFilaire&>(*clew->Enfant(0));
  t_vect3 tack, ecoute, headFwd, headAft;
  v.GetCornerPointsFctRis(tack, ecoute, headFwd, headAft);
  // The flat clew of the flat sail is its clew, within the surface lengths' precision.
  const t_vect3 plat = v.CalculerClew2D(tack, headFwd, ecoute);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(l2.f_Noeuds.get_element(0)[k], plat[k], 0.05);
  // The line goes from the computed flat clew to the actual one. This end is copied from the
  // corner, so it is compared exactly, without the tolerance used for the other.
  EXPECT_EQ(l2.f_Noeuds.get_element(1), ecoute);
  // Invalidation only lowers the flag; the next call of the getter still has to deliver a mesh.
  v.invaliderRepresentation3dVSk(false);
  EXPECT_FALSE(v.f_maillage_clew2d_ok);
  EXPECT_NE(v.Maillage_clew2d(), nullptr);

  // A sail without a skeleton gives null for both lines, not an empty mesh, so callers have to
  // test the result.
  t_VoileSk vide;
  EXPECT_EQ(vide.Maillage_axe(), nullptr);
  EXPECT_EQ(vide.Maillage_clew2d(), nullptr);
}

TEST(VoileAffichage, TextureProjectionFromTheCuttingPlansRootOutline) {
  VoileAffichee s;
  t_contour_zone& c = *s.Plan(0).arbre_zones()->contour();
  struct Cas {
    int32_t ref;
    t_vect3 centre;
  };
  const t_vect3 ailleurs{9, 9, 9};
  // The reference selects only the centre: 0 takes the barycentre of the corners, 1 takes amure,
  // and 3 leaves the centre that was already there. The normal and the U and V directions come
  // from the outline in all three cases.
  for (const Cas& k : {Cas{0, c.Barycentre_coins()}, Cas{1, s.T.amure}, Cas{3, ailleurs}}) {
    SCOPED_TRACE(k.ref);
    t_projectionTexture p;
    // The centre is filled in advance with a point that is neither of the computed ones, so an
    // untouched centre can be told from a written one.
    p.projection3DCenter = ailleurs;
    s.voile->FillProjectionTexture3DInfos(p, k.ref);
    EXPECT_EQ(p.textureRef, k.ref);
    EXPECT_EQ(p.projection3DVector, c.PlanRef_Normale());
    EXPECT_EQ(p.projection3DRefU, c.PlanRef_U());
    EXPECT_EQ(p.projection3DRefV, c.PlanRef_V());
    EXPECT_EQ(p.projection3DCenter, k.centre);
  }
  // The composite completes the properties' projection and takes the outline's plane.
  t_elt3d_complexe* m = s.voile->Maillage_3D();
  // Holds only after the composite has been read, since that read fills the projection. The
  // barycentre is the centre that reference 0 gives.
  EXPECT_EQ(s.voile->ProprietesVoile()->f_projectionTexture.projection3DCenter, c.Barycentre_coins());
  EXPECT_EQ(m->InfosPourRenduSurTexture.Origine, c.Barycentre_coins());
  EXPECT_EQ(m->InfosPourRenduSurTexture.Normale, c.PlanRef_Normale());
}

TEST(VoileAffichage, PanelMeshCopyIsKeptUntilReset) {
  VoileAffichee s;
  // Without a cutting plan there is nothing to copy and the result is null. That null is not
  // remembered: the same call succeeds once the plan exists.
  EXPECT_EQ(s.voile->GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(false), nullptr);
  s.Plan(0);
  t_elt3d_complexe* copie = s.voile->GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(false);
  ASSERT_NE(copie, nullptr);
  EXPECT_NE(copie, s.voile->PlanDeCoupe()->maillage_panneaux());
  EXPECT_EQ(copie->f_identificateur, "MaillagePanneaux");
  // With false the copy already made is returned again, at the same address.
  EXPECT_EQ(s.voile->GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(false), copie);
  // With true the copy is reset. The new address is not compared with the old one, as an allocator
  // may give out a freed address again.
  EXPECT_NE(s.voile->GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(true), nullptr);
}

}  // namespace voile_affichage_test
