// What the simple solids, the tube, the outside file and the note share: placement by
// their block and their kinds in the scene's factory.

#include <gtest/gtest.h>

#include <typeinfo>

#include "foundation/ke_rotations.h"
#include "scene/elt_note.h"
#include "scene/fichier3d.h"
#include "scene/solides.h"
#include "scene/tube.h"
#include "solides_fixtures.h"

using namespace testscene;

namespace {

// Each solid takes its frame and name from the block given to its constructor, so the block must
// be complete before the element is built. The matrix is compared exactly, without a tolerance,
// with one made from the same angles and translation.
TEST(ElementsSimples, EveryElementIsPlacedByItsBlock) {
  const t_vect3 posi{1, -2, 3};
  const t_vect3 angles{0.1f, 0.2f, -0.3f};
  // The block is taken by value and returned, so ownership moves in and out again; auto lets one
  // lambda fill each block type.
  auto placer = [&](auto bloc) {
    bloc->posi = posi;
    bloc->angles = angles;
    bloc->nom = "E";
    return bloc;
  };
  std::vector<std::unique_ptr<t_element3D>> elements;
  elements.push_back(std::make_unique<t_Cone>(placer(std::make_unique<t_pCone>())));
  elements.push_back(std::make_unique<t_DemiCone>(placer(std::make_unique<t_pCone>())));
  elements.push_back(std::make_unique<t_CUBE>(placer(std::make_unique<t_pCube>())));
  elements.push_back(std::make_unique<t_Carre>(placer(std::make_unique<t_pCarre>())));
  elements.push_back(std::make_unique<t_Tube>(placer(std::make_unique<t_pTube>())));
  elements.push_back(std::make_unique<t_fichier>(placer(std::make_unique<t_pFichier>())));
  elements.push_back(std::make_unique<t_EltNote>(placer(std::make_unique<t_pEltNote>())));
  t_mat44 attendu;
  MatriceTransformation44(angles, posi, 1, attendu);
  for (const auto& e : elements) {
    EXPECT_EQ(e->f_position, attendu) << e->ClassName();
    EXPECT_EQ(e->GetIdentificateur(), "E") << e->ClassName();
  }
}

TEST(ElementsSimples, KindsAreRegisteredInTheSceneFactory) {
  struct Cas {
    t_genreElt genre;
    const char* classeBloc;
  };
  // Half kinds share the block class of the full kind: CONE and DEMICONE both give t_pCone, TUBE
  // and DEMITUBE both give t_pTube.
  const Cas cas[] = {{CONE, "t_pCone"}, {DEMICONE, "t_pCone"},    {TUBE, "t_pTube"},
                     {DEMITUBE, "t_pTube"}, {CUBE, "t_pCube"}, {FICHIER, "t_pFichier"},
                     {CARRE, "t_pCarre"}, {ELTNOTE, "t_pEltNote"}};
  ElementFactory& f = FabriqueScene();
  for (const Cas& c : cas) {
    std::unique_ptr<t_pElt> bloc = f.CreateParamBlock(c.genre);
    ASSERT_NE(bloc, nullptr) << int(c.genre);
    // The text of typeid is left to the compiler and may carry extra characters, hence a search
    // for the class name instead of an equality. The null check before it must stay, as the block
    // is dereferenced here.
    const std::string nomBloc = typeid(*bloc).name();
    EXPECT_NE(nomBloc.find(c.classeBloc), std::string::npos) << nomBloc;
  }
  std::vector<std::unique_ptr<t_element3D>> elements;
  elements.push_back(std::make_unique<t_Cone>());
  elements.push_back(std::make_unique<t_DemiCone>());
  elements.push_back(std::make_unique<t_Tube>());
  elements.push_back(std::make_unique<t_CUBE>());
  elements.push_back(std::make_unique<t_fichier>());
  elements.push_back(std::make_unique<t_Carre>());
  elements.push_back(std::make_unique<t_EltNote>());
  // Matched to elements by index, so both lists must keep the same order.
  const t_genreElt genres[] = {CONE, DEMICONE, TUBE, CUBE, FICHIER, CARRE, ELTNOTE};
  for (size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(elements[i]->GetGenreElt(), genres[i]);
    EXPECT_EQ(Relire(*elements[i], rtSingle)->ClassName(), elements[i]->ClassName());
  }
}

}  // namespace
