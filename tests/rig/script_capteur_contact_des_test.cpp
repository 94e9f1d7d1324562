// The update script, the wind sensor and the contact line read from DES text by the
// compiler (French and English keywords) and written back the same.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "des_compiler/ke_compiDes.h"
#include "platform/string_list.h"
#include "rig/capteur_vent.h"
#include "rig/ligne_contact.h"
#include "rig/rig_registration.h"
#include "rig/script_maj_rig.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace script_capteur_contact_des_test {

// Compiles one text into a scene, checks the elements it gives, then sends each through write,
// compile and write again. The compiler is handed no factory, so the kinds are registered in the
// shared one returned by TheElementFactory; this must happen before the first compile, and the
// once flag keeps repeated calls from registering twice.
void enregistrerGenresTroisElements() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
  });
}

TStringList lignesTroisElements(const std::vector<std::string>& p_lignes) {
  TStringList l;
  for (const std::string& s : p_lignes) l.Add(s);
  return l;
}

// Each element written back, compiled again and written once more gives the same text.
void verifierRelectureTroisElements(t_element3D& p_element) {
  TStringList ecrit;
  p_element.Ecrire_DansStringList(ecrit, "", nullptr, false, false);
  t_elt3d_complexe autre;
  // The second compile runs in an empty scene, without the elements the text refers to, so the
  // writing has to rest on the stored names and not on what they resolve to.
  autre.reassigne_scene(&autre);
  compiler_fichier_DES("", &ecrit, &autre, "/rigs/boat.des", nullptr, nullptr, nullptr);
  // Guards Enfant(0) below. It leaves only this helper, so the caller's loop still goes on to the
  // next element.
  ASSERT_EQ(autre.NbEnfants(), 1);
  TStringList encore;
  autre.Enfant(0)->Ecrire_DansStringList(encore, "", nullptr, false, false);
  EXPECT_EQ(encore.Lines(), ecrit.Lines());
}

TEST(ScriptSensorContactDES, KeywordsBuildTheThreeElements) {
  enregistrerGenresTroisElements();
  testsupport::ScriptedDialogs dialogues;
  testrig::SceneRig s({1, 2, 0}, 0);
  // Each keyword comes in two spellings, without and with underscores. The last three blocks hold
  // a name only, as they just check that the keyword leads to the right class.
  const std::vector<std::string> texte = {
      "[RIGUPDATEFROMPOINTSSCRIPT", "nom=SCRIPT", "description=(1,P1,MAST,X[Start],2,1)", "]",
      "[WINDSENSOR", "nom=WS", "description=(0.3, ref, hounds, 0, 0, 0.01, 1)", "]",
      "[ELEMQELCONTACTLINETOPOLYLINE", "nom=CL", "description=(0, 4, 0, genoa, 0, 1, cab, , 0.1, 500)", "]",
      "[RIG_UPDATE_FROM_POINTS_SCRIPT", "nom=SCRIPT2", "]",
      "[WIND_SENSOR", "nom=WS2", "]",
      "[ELEM_QEL_CONTACT_LINE_TO_POLYLINE", "nom=CL2", "]"};
  const TStringList source = lignesTroisElements(texte);
  // The fixture's scene may already hold elements, so the new ones are found by offset from this
  // count.
  const int32_t avant = s.racine.NbEnfants();
  compiler_fichier_DES("", &source, &s.racine, "/rigs/boat.des", nullptr, nullptr, nullptr);
  // Comes after the compile so that the six new elements are covered too.
  s.racine.reassigne_scene(&s.racine);
  ASSERT_EQ(s.racine.NbEnfants() - avant, 6);

  auto* script = dynamic_cast<t_RigUpdateFromPointsScript*>(s.racine.Enfant(avant));
  auto* capteur = dynamic_cast<t_WindSensor*>(s.racine.Enfant(avant + 1));
  auto* contact = dynamic_cast<t_ElemQelContactLineToPolyline*>(s.racine.Enfant(avant + 2));
  ASSERT_TRUE(script && capteur && contact);
  EXPECT_NE(dynamic_cast<t_RigUpdateFromPointsScript*>(s.racine.Enfant(avant + 3)), nullptr);
  EXPECT_NE(dynamic_cast<t_WindSensor*>(s.racine.Enfant(avant + 4)), nullptr);
  EXPECT_NE(dynamic_cast<t_ElemQelContactLineToPolyline*>(s.racine.Enfant(avant + 5)), nullptr);

  EXPECT_EQ(script->GetIdentificateur(), "SCRIPT");
  // In "(1,P1,MAST,X[Start],2,1)" the first 1 is the number of lines, then come source, element,
  // parameter and mode 2; the last 1 is the mirror flag.
  ASSERT_EQ(script->pScript().f_UpdateElemFromPtElemList.Count(), 1);
  EXPECT_EQ(script->pScript().f_UpdateElemFromPtElemList.get_element(0)->f_paramToModify, "X[Start]");
  EXPECT_TRUE(script->pScript().f_UpdateElemFromPtElemList.get_element(0)->f_PtCoordSymZ);

  // Written "ref" in the text: the name is stored in capitals.
  EXPECT_EQ(capteur->pWindSensor().f_RefPt, "REF");
  EXPECT_EQ(capteur->pWindSensor().CoreRadius, 0.01f);
  // Built in the scene, the sensor stands on REF's "HOUNDS".
  capteur->invalider3D();
  capteur->ConstruireMaillage();
  // The text gives the sensor no position, so this one comes from the reference.
  EXPECT_TRUE(testrig::Proches(capteur->pWindSensor().posi, {1, 2, 5}, 1e-5f));

  EXPECT_EQ(contact->pContact().f_ContactLineID, 4);
  EXPECT_EQ(contact->pContact().f_Polyline_ParentID, "GENOA");
  EXPECT_EQ(contact->pContact().f_RefRig2PtsCable, "CAB");
  // The eighth value is blank but keeps its place: "cab" stays seventh and 500 is still read as
  // the tenth.
  EXPECT_EQ(contact->pContact().f_RefRigTrackOrCableInContact, "");
  EXPECT_EQ(contact->pContact().f_CSBulkModulus, 500.0f);
  EXPECT_TRUE(contact->f_positionnementGlobal);

  // The blocks with only a name are included, so default values have to survive the round trip as
  // well.
  for (int32_t i = 0; i < 6; ++i) verifierRelectureTroisElements(*s.racine.Enfant(avant + i));
}

}  // namespace script_capteur_contact_des_test
