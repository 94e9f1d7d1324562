// The mast frame and the custom rail read from DES text by the compiler and written
// back: the registered kinds build the right elements and the text comes back the same.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "des_compiler/ke_compiDes.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/rail_custom.h"
#include "rig/repere_mat.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace repere_rail_des_test {

// Compiles short DES blocks into a scene, then checks the typed element, its values and the text
// it writes. Both tests call this function first, because the compiler needs the kinds in the
// shared factory before it can build them; the once flag keeps the second test from registering
// them again. The source then passes through a string list and the compiler into a root element,
// and a dynamic cast picks out the new child.
void enregistrerGenres() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
  });
}

TStringList lignes(const std::vector<std::string>& p_lignes) {
  TStringList l;
  for (const std::string& s : p_lignes) l.Add(s);
  return l;
}

TEST(RepereRailDES, FrameGroupCompilesIntoAPlacedMastFrame) {
  enregistrerGenres();
  testsupport::ScriptedDialogs dialogues;
  testrig::SceneRig s({1, 2, 0}, 0);
  const std::vector<std::string> texte = {
      "{REPEREMAT", "nom=FR", "translation=(0,0,0)", "description=(ref,hounds,0,2,0,1,0)",
      "{", "nom=INSIDE", "}", "}"};
  const TStringList source = lignes(texte);
  compiler_fichier_DES("", &source, &s.racine, "/rigs/boat.des", nullptr, nullptr, nullptr);
  s.racine.reassigne_scene(&s.racine);
  // The fixture's own elements come first in the root, so the compiled frame is taken as the last
  // child.
  auto* r = dynamic_cast<t_repere_mat*>(s.racine.Enfant(s.racine.NbEnfants() - 1));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->f_identificateur, "FR");
  EXPECT_EQ(r->pRepere_Mat().f_RefPt1, "REF");
  EXPECT_EQ(r->pRepere_Mat().f_StructureRotationMode, 2);
  ASSERT_EQ(r->NbEnfants(), 1);
  r->invalider3D();
  t_vect3 origine;
  // The text gives a zero translation, so the whole offset (1, 2, 5) of the local origin comes
  // from the references.
  TransformerPoint44(r->f_position, {0, 0, 0}, origine);
  EXPECT_NEAR(origine[0], 1, 1e-5f);
  EXPECT_NEAR(origine[1], 2, 1e-5f);
  EXPECT_NEAR(origine[2], 5, 1e-5f);

  TStringList ecrit;
  r->Ecrire_DansStringList(ecrit, "", nullptr, false, false);
  t_elt3d_complexe autre;
  autre.reassigne_scene(&autre);
  compiler_fichier_DES("", &ecrit, &autre, "/rigs/boat.des", nullptr, nullptr, nullptr);
  auto* relu = dynamic_cast<t_repere_mat*>(autre.Enfant(0));
  ASSERT_NE(relu, nullptr);
  TStringList encore;
  relu->Ecrire_DansStringList(encore, "", nullptr, false, false);
  // Written text is compared with written text, not with the source, because reading already
  // changes the source: ref is held as REF.
  EXPECT_EQ(encore.Lines(), ecrit.Lines());
}

TEST(RepereRailDES, RailBlockCompilesIntoACustomRail) {
  enregistrerGenres();
  testsupport::ScriptedDialogs dialogues;
  t_elt3d_complexe racine;
  racine.reassigne_scene(&racine);
  const std::vector<std::string> texte = {
      "[RAILCUSTOM", "nom=RC", "couleur=(10,20,30,255)",
      "description=(0,3,2,m1,1,m2,0,0,1000000,0.5,4,0.25,-0.125)", "]"};
  const TStringList source = lignes(texte);
  compiler_fichier_DES("", &source, &racine, "/rigs/boat.des", nullptr, nullptr, nullptr);
  auto* rail = dynamic_cast<t_RailCustom*>(racine.Enfant(0));
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->f_identificateur, "RC");
  // Only the case of the mark names changes, m1 to M1; the numbers keep their form, so 1000000
  // gets no exponent.
  EXPECT_EQ(rail->pRailCustom().GetLigneDescription(),
            "description=(0,3,2,M1,1,M2,0,0,1000000,0.5,4,0.25,-0.125)");
  TStringList ecrit;
  rail->Ecrire_DansStringList(ecrit, "", nullptr, false, false);
  EXPECT_EQ(ecrit[0], "[RAILCUSTOM");
  EXPECT_EQ(ecrit[3], "couleur=(10,20,30,255)");
}

}  // namespace repere_rail_des_test
