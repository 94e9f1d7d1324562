// The sail's surfaces: rebuilding the mould from the skeleton and choosing a surface.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/scalar_lists.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "support/sail_fixtures.h"

namespace voile_surfaces_test {

using namespace testsupport;

// Gives each test a sail that has a skeleton but no surface yet, so the test decides when
// ReconstruireSurfaces runs. The sail is created before the load because the loader takes its
// address, and it lives on the heap so that this address still holds after the return.
std::unique_ptr<t_VoileSk> voileSans(const SailDesign& d) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(d), kFarFutureStamp, rtSingle, v.get()));
  return v;
}

// The type starts at SURFACE_HERMITE and becomes SURFACE_COONS only through a rebuild that finds a
// skeleton, as the next test shows.
TEST(VoileSurfaces, FreshSailHasNoSurface) {
  t_VoileSk v;
  EXPECT_EQ(v.f_type_surface, SURFACE_HERMITE);
  EXPECT_EQ(v.defSurf(), nullptr);
  EXPECT_EQ(v.surfaceMoule(), nullptr);
  EXPECT_EQ(v.surfacePanneaux(), nullptr);
  EXPECT_FALSE(v.f_SurfacePanneaux_ok);
  EXPECT_FALSE(v.f_LongueurRefVoileOk);
  // Without a skeleton a rebuild leaves the sail without surfaces.
  v.ReconstruireSurfaces();
  EXPECT_EQ(v.surfaceMoule(), nullptr);
}

TEST(VoileSurfaces, RebuildMakesADefinitionOwnedByTheSailAndAnInvalidCoonsMould) {
  SailDesign d = CamberedSailDesign();
  d.headPennantLength = 0.3f;
  d.recouvrementBordure = 0.1f;
  d.recouvrementTetiere = 0.2f;
  d.recouvrementGuindant = 0.04f;
  auto v = voileSans(d);
  // Raised by hand because a new sail already has it false; only then does the later false prove
  // that the rebuild clears it.
  v->f_LongueurRefVoileOk = true;
  v->ReconstruireSurfaces();
  EXPECT_EQ(v->f_type_surface, SURFACE_COONS);
  EXPECT_FALSE(v->f_LongueurRefVoileOk);
  // The sail hands out its mould as the base type. The cast gives null for a missing mould as well
  // as for another kind, so the assertion must come before the first read through S.
  auto* S = dynamic_cast<t_surface_coons*>(v->surfaceMoule());
  ASSERT_NE(S, nullptr);
  ASSERT_NE(v->defSurf(), nullptr);
  EXPECT_EQ(S->Definition_surface(), v->defSurf());
  EXPECT_EQ(v->defSurf()->parent(), v.get());
  EXPECT_EQ(S->parent(), v.get());
  EXPECT_FALSE(S->f_surface_is_OK);
  EXPECT_FALSE(S->f_surface_basic_for_display_is_OK);
  EXPECT_FLOAT_EQ(S->f_headPennantLength, 0.3f);
  EXPECT_FLOAT_EQ(S->f_recouvrementMaillageBordure, 0.1f);
  EXPECT_FLOAT_EQ(S->f_recouvrementMaillageTetiere, 0.2f);
  EXPECT_FLOAT_EQ(S->f_recouvrementMaillageGuindant, 0.04f);
  // Without an old mould: factor 1, volume, weighting 1, no distribution.
  EXPECT_EQ(S->f_factAmpl, 1);
  EXPECT_TRUE(S->f_WithVolume);
  EXPECT_EQ(S->f_modePonderation, 1);
  EXPECT_EQ(S->f_ptr_repartition, nullptr);
  EXPECT_EQ(S->f_SurfaceMode, 0);
  EXPECT_EQ(S->f_modeCouleurAffichageCourburesGauss, 4);
  // The mould answers searches once built.
  bool out = true, surMoule = false;
  // Nothing calls CalculerSurface first, although the rebuild left the mould marked as not OK. The
  // flag out starts at true, so the false expected below has to be written by the search itself.
  S->Point_SurfaceLePlusProche({-2, 5, 3}, {0, 0, 1}, out, surMoule, 1e6f, true);
  EXPECT_FALSE(out);
  EXPECT_GT(S->NbPatchs(), 6);
}

TEST(VoileSurfaces, SecondRebuildKeepsTheSettingsAndFreesThePanelSurface) {
  auto v = voileSans(CamberedSailDesign());
  v->ReconstruireSurfaces();
  // Refers to the mould that the second rebuild replaces; after that call only its address is
  // used, never its fields.
  t_surface_trimora& ancienne = *v->surfaceMoule();
  t_liste_reels repartition;
  // The list is handed on by address: the new mould must point to this same object, not to a copy.
  ancienne.f_ptr_repartition = &repartition;
  ancienne.f_factAmpl = 2.5f;
  ancienne.f_WithVolume = false;
  ancienne.f_SurfaceMode = 3;
  ancienne.f_modeCouleurAffichageCourburesGauss = 2;
  ancienne.f_ScaleAffichageCourburesGauss = 4;
  ancienne.f_OffsetAffichageCourburesGauss = 0.5f;
  ancienne.f_minAffichageCourburesGauss = -0.01f;
  ancienne.f_maxAffichageCourburesGauss = 0.02f;
  ancienne.f_AffichageCourburesGaussSmoothed = false;
  ancienne.f_amplituteAffichageCourburesPrincipales = 7;
  ancienne.f_modePonderation = -1;
  // An empty surface is enough here, since the test only checks that the rebuild drops the pointer
  // and lowers the flag with it.
  v->f_SurfacePanneaux = std::make_unique<t_surface_coons>();
  v->f_SurfacePanneaux_ok = true;

  v->ReconstruireSurfaces();
  t_surface_trimora& S = *v->surfaceMoule();
  EXPECT_NE(&S, &ancienne);
  EXPECT_EQ(S.f_ptr_repartition, &repartition);
  // Exact comparison suits these floats because the settings are carried over unchanged, not
  // recalculated.
  EXPECT_EQ(S.f_factAmpl, 2.5f);
  EXPECT_FALSE(S.f_WithVolume);
  EXPECT_EQ(S.f_SurfaceMode, 3);
  EXPECT_EQ(S.f_modeCouleurAffichageCourburesGauss, 2);
  EXPECT_EQ(S.f_ScaleAffichageCourburesGauss, 4);
  EXPECT_EQ(S.f_OffsetAffichageCourburesGauss, 0.5f);
  EXPECT_EQ(S.f_minAffichageCourburesGauss, -0.01f);
  EXPECT_EQ(S.f_maxAffichageCourburesGauss, 0.02f);
  EXPECT_FALSE(S.f_AffichageCourburesGaussSmoothed);
  EXPECT_EQ(S.f_amplituteAffichageCourburesPrincipales, 7);
  EXPECT_EQ(S.f_modePonderation, -1);
  EXPECT_EQ(v->f_SurfacePanneaux, nullptr);
  EXPECT_FALSE(v->f_SurfacePanneaux_ok);
  EXPECT_EQ(S.Definition_surface(), v->defSurf());
  // The new mould builds on the new definition.
  S.CalculerSurface();
  // Follows the weighting one step further: -1 set on the old mould passes to the new one, and
  // CalculerSurface hands it to the first patch.
  EXPECT_EQ(static_cast<t_surface_coons&>(S).GetPatchCoons(0)->f_modePonderation, -1);
}

// Builds are counted across the moulds a sail has had; a placement that keeps the shape
// keeps the skeleton and the built mould, any other invalidation replaces both.
TEST(VoileSurfaces, MouldBuildsAreCountedAcrossRebuildsAndAKeptShapeKeepsTheBuiltMould) {
  auto v = voileSans(CamberedSailDesign());
  EXPECT_EQ(v->NbConstructionsMoule(), 0);
  v->ReconstruireSurfaces();
  EXPECT_EQ(v->NbConstructionsMoule(), 0);
  ASSERT_NE(v->surfaceMoule()->GetContour3D(), nullptr);
  // The second request finds the mould built and reuses it, so two calls count as one build.
  v->surfaceMoule()->GetContour3D();
  EXPECT_EQ(v->NbConstructionsMoule(), 1);

  const t_surface_trimora* bati = v->surfaceMoule();
  const int32_t squelettes = v->skeleton()->f_nbConstructions;
  // Lowered first so that the true below must come from invaliderVSk, which marks the sail
  // modified even when the shape is kept.
  v->f_voileModified = false;
  v->invaliderVSk(false, false, /*p_formeInchangee=*/true);
  EXPECT_EQ(v->surfaceMoule(), bati);
  EXPECT_TRUE(v->surfaceMoule()->f_surface_is_OK);
  EXPECT_EQ(v->skeleton()->f_nbConstructions, squelettes);
  EXPECT_TRUE(v->f_voileModified);
  v->surfaceMoule()->GetContour3D();
  EXPECT_EQ(v->NbConstructionsMoule(), 1);

  // Without the kept shape the skeleton is rebuilt at once, but the mould is only left unbuilt:
  // the count stays at 1 until the next contour request makes it 2.
  v->invaliderVSk(false, false);
  EXPECT_FALSE(v->surfaceMoule()->f_surface_is_OK);
  EXPECT_EQ(v->skeleton()->f_nbConstructions, squelettes + 1);
  EXPECT_EQ(v->NbConstructionsMoule(), 1);
  v->surfaceMoule()->GetContour3D();
  EXPECT_EQ(v->NbConstructionsMoule(), 2);
}

TEST(VoileSurfaces, SurfaceByType) {
  auto v = voileSans(CamberedSailDesign());
  v->ReconstruireSurfaces();
  v->f_SurfacePanneaux = std::make_unique<t_surface_coons>();
  v->f_SurfacePanneaux_ok = true;
  // The panel surface is present and flagged OK, so getting the mould for 0, 2 and -1 is a choice
  // by type and not a fallback.
  for (int32_t type : {0, 2, -1}) EXPECT_EQ(v->GetSurfaceSuivantType(type), v->surfaceMoule());
  EXPECT_EQ(v->GetSurfaceSuivantType(1), v->f_SurfacePanneaux.get());
  v->LibererSurfacePanneaux();
  EXPECT_EQ(v->f_SurfacePanneaux, nullptr);
}

}  // namespace voile_surfaces_test
