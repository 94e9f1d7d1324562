// A project whose mainsail carries a fibre script (passes) or a tape script, written by
// the project writer and read back: the passes or tapes are laid on reading and the scene
// drawn headless shows their colour, and none once the script is hidden.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_view.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/scalar_lists.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/ke_zones.h"
#include "support/boat_fixtures.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "sail/zones/ke_contourzones.h"
#include "scene_test_support.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace fibres_scene_test {

using view3dtest::Image;
using view3dtest::RGBA;

constexpr int32_t kLargeur = 320, kHauteur = 240;
// Red is the low byte, so this is r 128, g 160, b 192. The test on green below rejects it, since
// 160 is not above 128 + 80.
constexpr TColor kFond = 0xC0A080;
// Pure green (TColor: red in the low byte): neither the sails, the seams nor the background.
constexpr TColor kVert = 0x00FF00;
// Asks for a margin over both other channels rather than the exact colour, so a darkened green
// such as (10, 150, 10) still counts, while a grey, whose channels are equal, does not.
bool couleurScript(const RGBA& c) { return c.g > c.r + 80 && c.g > c.b + 80; }

// A script between the luff-side and the leech-side outline stretches of the zone.
std::unique_ptr<t_ScriptStringSail> scriptEntreCotes(bool p_tape) {
  // Both kinds of script share the same points, references and counts. The caller receives sole
  // ownership and hands it on to the zone's script list.
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_Identificateur = p_tape ? "Tapes" : "Passes";
  s->f_StartPointA = {0, 0, 0};
  s->f_StartPointB = {0, 0, 3};
  s->f_EndPointA = {0, 0, 1};
  s->f_EndPointB = {0, 0, 2};
  // Adds two references of type 0, id 3 first and then id 1, with a fresh record for each so that
  // nothing carries over between them.
  for (int32_t coin : {3, 1}) {
    t_RefCurveStringSailScript r;
    r.RefObjectType = 0;
    r.RefObjectId = coin;
    s->f_liste_RefCurveStringSailScript->ajouter(r);
  }
  s->f_FiberColor = kVert;
  s->f_FiberDenier = 1000;
  s->f_NbPassesReel = 30;
  s->f_NbPassesRepresentation = 30;
  // These two fields are what set a tape script apart here; a passes script keeps the defaults for
  // both.
  if (p_tape) {
    s->f_tapeScriptMode = 2;
    s->f_tapeWidth = 0.1f;
  }
  return s;
}

// Offers two helpers that the tests chain: projetRelu turns a script into a project read back from
// bytes, and pixelsScript turns that project's boat into a count of script-coloured pixels.
class FibresScene : public testsupport::RegistryFixture {
protected:
  // The order matters: the registry fixture is up before ReloadConfig is given its path, and the
  // global TrimoraSoftware must exist before it is dereferenced.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    testboat::EnregistrerGenresBateau();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    TrimoraSoftware->ReloadConfig(TrimoraSoftware->f_registryPath);
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    // Set after the reload, which could otherwise replace it. The background must stay a colour
    // that couleurScript rejects, or the count with the script hidden could not be zero.
    c.View3D.BackGroundColor = kFond;
    c.View3D.LineWidth = 2;
    c.View3D.PointSize = 4;
  }
  // Undoes SetUp in reverse, so the software object is gone before the registry fixture is taken
  // down.
  void TearDown() override {
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }

  // The sample project with one mainsail whose fibres plan holds the script, written and
  // read back.
  static std::unique_ptr<t_TrimoraViewerProject> projetRelu(bool p_tape, bool p_avecScript = true) {
    testsupport::RegisterSampleElementKinds();
    std::vector<uint8_t> octets;
    {
      // The inner scope destroys the written project before reading starts. Just the bytes pass to
      // the second project, so a script found there came through the stream.
      t_TrimoraViewerProject p;
      testsupport::SampleProjectOptions o;
      o.sailCount = 1;
      testsupport::FillSampleProject(p, o);
      t_VoileSk* voile = p.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
      t_arbre_zones* racine = voile->PlanFibres()->arbre_zones();
      if (p_avecScript) racine->ListeScriptStringSail()->ajouter(scriptEntreCotes(p_tape));
      TMemoryStream flux;
      p.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, testsupport::kSampleTrdStamp, "",
                     rtSingle);
      octets = flux.Bytes();
    }
    TMemoryStream flux;
    flux.SetBytes(std::move(octets));
    auto projet = std::make_unique<t_TrimoraViewerProject>();
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. After
    // a failed load the project is still returned and the caller's own checks run on it.
    EXPECT_EQ(projet->LoadFromStream(flux, "01012000", false, false, "projet.trja", version, reel), 0);
    return projet;
  }

  // The number of pixels of the script's colour in the boat's scene, yarns shown; with
  // p_cacher the script is hidden once the sail is placed (placing reloads its plans).
  static int32_t pixelsScript(t_bateau& p_bateau, bool p_cacher = false) {
    TFormVisuSkeleton fenetre(/*p_hoteOpenGL=*/false);
    fenetre.SetTailleVue(kLargeur, kHauteur);
    // The reference plane and the trihedron have nothing to do with the script, so both are
    // switched off before the pixels are counted.
    fenetre.TBXItemRefPlan->setChecked(false);
    fenetre.TBXItemTrihedron->setChecked(false);
    fenetre.TBXSubmenuYarns->menuAction()->setChecked(true);
    TVisionneuse3D& v = fenetre.Visionneuse3DSkeleton();
    // The steps from here keep one order: boat, sail, placing, hiding, framing, rebuilding,
    // painting. Rebuilding after hiding lets the cleared flags reach the picture.
    fenetre.SetBateau(&p_bateau);
    fenetre.SetVoileSk(p_bateau.liste_voiles().get_voileSk(0));
    p_bateau.AjusterToutesVoilesSurPropreTriangu();
    if (p_cacher) {
      t_VoileSk* voile = p_bateau.liste_voiles().get_voileSk(0);
      t_liste_ScriptStringSail& scripts = *voile->PlanFibres()->arbre_zones()->ListeScriptStringSail();
      for (int32_t i = 0; i < scripts.Count(); ++i) scripts.get_ScriptStringSail(i)->f_scriptVisible3D = false;
      // Clearing the flags does not by itself discard a representation the sail already holds, so
      // it is invalidated before the scene is rebuilt.
      voile->invaliderRepresentation3dVSk(false);
    }
    fenetre.CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/false);
    fenetre.ReconstruireScene();
    v.Paint();
    const std::vector<uint8_t> octets = Image(v).octets;
    int32_t n = 0;
    // Four bytes make a pixel. Testing i + 3 against the size skips an incomplete last pixel, and
    // an empty image gives 0, since 3 < 0 fails without any unsigned subtraction.
    for (size_t i = 0; i + 3 < octets.size(); i += 4)
      if (couleurScript({octets[i], octets[i + 1], octets[i + 2], octets[i + 3]})) ++n;
    return n;
  }

  // As a fixture member it exists before SetUp runs and until after TearDown.
  testsupport::ScriptedDialogs dialogues;
};

// Checks the two stages apart: first the seams laid in the zone tree, then the pixels drawn from
// them.
TEST_F(FibresScene, PassesAreLaidOnReadingAndShowInTheScriptColour) {
  testsupport::QtPictureDecoder images;
  std::unique_ptr<t_TrimoraViewerProject> projet = projetRelu(false);
  ASSERT_EQ(projet->f_bateaux->Count(), 1);
  t_bateau& bateau = *projet->f_bateaux->get_bateau(0);
  t_VoileSk* voile = bateau.liste_voiles().get_voileSk(0);
  ASSERT_NE(voile, nullptr);
  t_arbre_zones* racine = voile->PlanFibres()->arbre_zones();
  ASSERT_EQ(racine->ListeScriptStringSail()->Count(), 1);
  EXPECT_GT(racine->NbCoutures(), 1) << "the passes are laid on reading";

  EXPECT_GT(pixelsScript(bateau), 20);
  // The zero gives the count above its meaning: if a sail, a seam or the background passed
  // couleurScript, it would still be counted here.
  EXPECT_EQ(pixelsScript(bateau, /*p_cacher=*/true), 0);
}

// The same script with the tape fields set fills the tape list, where the passes test looks at the
// seam count.
TEST_F(FibresScene, TapesAreLaidOnReadingAndShowInTheTapeColour) {
  testsupport::QtPictureDecoder images;
  std::unique_ptr<t_TrimoraViewerProject> projet = projetRelu(true);
  ASSERT_EQ(projet->f_bateaux->Count(), 1);
  t_bateau& bateau = *projet->f_bateaux->get_bateau(0);
  t_VoileSk* voile = bateau.liste_voiles().get_voileSk(0);
  t_arbre_zones* racine = voile->PlanFibres()->arbre_zones();
  ASSERT_EQ(racine->ListeScriptStringSail()->Count(), 1);
  EXPECT_GT(racine->Liste_tape()->Count(), 1) << "the tapes are laid on reading";
  EXPECT_GT(pixelsScript(bateau), 20);
}

// The nodes of the plan's tape meshes, in order.
std::vector<t_vect3> noeudsTapes(t_plan_de_coupe& p_plan) {
  // Elements that are not t_3dFilaire are skipped. The result is flat, so comparing two calls
  // index by index needs the elements and their nodes to come in the same order both times.
  ElementRefs elements;
  p_plan.maillage_tapes()->FillListeElementsEclates(elements, 2);
  std::vector<t_vect3> noeuds;
  for (t_element3D* e : elements)
    if (auto* f = dynamic_cast<t_3dFilaire*>(e))
      for (const t_vect3& p : f->Noeuds().Items()) noeuds.push_back(p);
  return noeuds;
}

// Measures the tape nodes with spreading off, on, and on with a negligible factor, invalidating
// the plan before each measurement so that the meshes reflect the new settings.
TEST_F(FibresScene, TapeLayersSpreadingMovesTheTapeMeshesAlongTheOutlineNormal) {
  testsupport::QtPictureDecoder images;
  std::unique_ptr<t_TrimoraViewerProject> projet = projetRelu(true);
  t_VoileSk* voile = projet->f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
  t_plan_de_coupe& plan = *voile->PlanFibres();
  t_arbre_zones* racine = plan.arbre_zones();
  // Layer step 2: the tapes move three steps out.
  racine->ListeScriptStringSail()->get_ScriptStringSail(0)->f_tapeLayerID = "L1|2";
  plan.invaliderRepresentation3d(true);
  const std::vector<t_vect3> avant = noeudsTapes(plan);
  // Without nodes the loop below would compare nothing and pass.
  ASSERT_GT(avant.size(), 10u);

  // With a factor of 0.05 and three steps, a node should move by 0.15 along the normal; for a
  // normal of (0, 0, 1) that is 0.15 in z and nothing in x and y.
  plan.SetEclatementTapes(true);
  plan.SetFactEclatementTapes(0.05f);
  plan.invaliderRepresentation3d(true);
  const std::vector<t_vect3> apres = noeudsTapes(plan);
  ASSERT_EQ(apres.size(), avant.size());
  const t_vect3 n = racine->contour()->Normale_Moyenne();
  // A zero normal would make the expected move zero, and the comparison would then pass with tapes
  // that had not moved.
  ASSERT_GT(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 0.5f) << "a unit normal";
  for (size_t i = 0; i < avant.size(); ++i)
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(apres[i][k] - avant[i][k], 3 * 0.05f * n[k], 1e-4) << i << ", " << k;
  // A tiny factor is no spreading.
  plan.SetFactEclatementTapes(1e-6f);
  // Spreading is still switched on. The comparison is exact because the 1e-4 tolerance used above
  // would hide a shift of 3 × 0.000001.
  plan.invaliderRepresentation3d(true);
  EXPECT_EQ(noeudsTapes(plan), avant);
}

}  // namespace fibres_scene_test
