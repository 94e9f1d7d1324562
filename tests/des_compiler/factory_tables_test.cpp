// The element factory's DES tables: which kinds they take, and what a kind without an
// entry gives.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "scene/element_factory.h"
#include "scene/fichier3d.h"
#include "scene/param_block.h"
#include "scene/solides.h"
#include "scene/tube.h"

namespace factory_tables_test {

namespace {

// Exercises the factory's three per-kind tables: builders, post-build hooks and path fields.
// Registration throws std::logic_error for some kinds, a lookup without an entry gives null or
// does nothing, and a builder accepts only the block class it was registered with. Each test works
// on its own local factory, left bare in the first two tests and filled by
// RegisterSceneElementClasses in the last two.
TEST(TablesDES, OnlyKindsWithAParameterClassTakeEntries) {
  ElementFactory f;
  const t_genreElt refuses[] = {ELTVIDE, ELLIPSOIDE, TRISO3, ELT_CPLX, SINVELRESULTSSET};
  for (t_genreElt g : refuses) {
    SCOPED_TRACE(int(g));
    EXPECT_THROW(f.RegisterBuilder(g, DesBuilderOf<t_Cone, t_pCone>()), std::logic_error);
    EXPECT_THROW(f.RegisterPostBuild(g, [](t_element3D&) {}), std::logic_error);
    EXPECT_THROW(f.RegisterPathField(g, DesPathFieldOf<t_pFichier>()), std::logic_error);
  }
  EXPECT_NO_THROW(f.RegisterBuilder(DEMITUBE, DesBuilderOf<t_Tube, t_pTube>()));
  EXPECT_NO_THROW(f.RegisterBuilder(REPEREMAT, DesBuilderOf<t_Cone, t_pCone>()));
  EXPECT_NO_THROW(f.RegisterPostBuild(TRIANCRAGES, [](t_element3D&) {}));
}

TEST(TablesDES, KindWithoutEntryBuildsNothingAndRunsNothing) {
  ElementFactory f;
  EXPECT_EQ(f.BuildFromParams(CONE, std::make_unique<t_pCone>()), nullptr);
  t_Cone cone;
  EXPECT_NO_THROW(f.RunPostBuild(CONE, cone));
  t_pFichier bloc;
  EXPECT_EQ(f.PathField(FICHIER, bloc), nullptr);
  // 200 is cast straight to the kind type, so the lookup must cope with a number that has no entry
  // and answer null.
  EXPECT_EQ(f.BuildFromParams(t_genreElt(200), std::make_unique<t_pCone>()), nullptr);
}

TEST(TablesDES, BuilderTakesTheBlockOfItsClassOnly) {
  ElementFactory f;
  RegisterSceneElementClasses(f);
  auto bloc = std::make_unique<t_pCone>();
  bloc->nom = "C";
  // Taken before the move empties bloc; comparing it with GetPElt() proves that the element adopts
  // this very block, not a copy.
  t_pCone* adresse = bloc.get();
  std::unique_ptr<t_element3D> cone = f.BuildFromParams(CONE, std::move(bloc));
  ASSERT_NE(dynamic_cast<t_Cone*>(cone.get()), nullptr);
  EXPECT_EQ(cone->GetPElt(), adresse);
  EXPECT_EQ(cone->f_identificateur, "C");

  // A block of another class, or no block, gives null and not an exception, so callers must test
  // the result.
  EXPECT_EQ(f.BuildFromParams(CONE, std::make_unique<t_pTube>()), nullptr);
  EXPECT_EQ(f.BuildFromParams(CONE, nullptr), nullptr);

  t_pFichier fichier;
  ASSERT_NE(f.PathField(FICHIER, fichier), nullptr);
  // The result points at the member inside the given block, so it lives no longer than that block.
  EXPECT_EQ(f.PathField(FICHIER, fichier), &fichier.chemin);
  t_pCone autre;
  EXPECT_EQ(f.PathField(FICHIER, autre), nullptr);
}

TEST(TablesDES, SceneKindsAllHaveABuilder) {
  ElementFactory f;
  RegisterSceneElementClasses(f);
  const t_genreElt genres[] = {CONE, DEMICONE, TUBE, DEMITUBE, ANCRAGE, CUBE, FICHIER, CARRE,
                               ELTNOTE, CABLE, SURF4P, CATENOIDE, CAMERA, PICTUREMAPPING, MESH,
                               DXFMESH};
  for (t_genreElt g : genres) {
    SCOPED_TRACE(GenreEltToMotCleDES(g, 0));
    // The factory supplies both the block and the builder here, so a kind whose two entries
    // disagree shows up as a null element.
    auto element = f.BuildFromParams(g, f.CreateParamBlock(g));
    ASSERT_NE(element, nullptr);
    EXPECT_NE(element->GetPElt(), nullptr);
  }
}

}  // namespace

}  // namespace factory_tables_test
