/*
 * Checks that a complete rig survives a save and reload of the project, and that it draws without
 * a window. Remplir builds the reference rig into a boat and then hands the boat and its sheets to
 * the project. Relever reduces a rig to names, wire references and mast points, and
 * ComparerReleves compares two such records: after the reload, and again after a rebuild from the
 * sheets read back. The fixture registers the scene kinds and sheet classes once, before the first
 * load.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "des_scene_measure.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/agent/rig_scene.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig_scene_boats.h"
#include "scene/cable.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "support/gl_context.h"

namespace rig_scene_project_test {

using Bytes = std::vector<uint8_t>;

// What is compared of a rig: every element's name in tree order, each wire's reference
// pairs and the mast's named points.
struct Releve {
  std::vector<std::string> noms;
  std::vector<std::string> refs;
  std::vector<std::pair<std::string, t_vect3>> pointsMat;
};

// Elements other than wires give just their name. A wire adds one line per reference, such as
// "Backstay: Hull/BackstayAnc". Without a mast, pointsMat stays empty.
Releve Relever(t_repere_cplx& p_repere) {
  Releve r;
  ElementRefs tous;
  p_repere.FillListeElementsEclates(tous, 2);
  for (t_element3D* e : tous) {
    r.noms.push_back(e->GetIdentificateur());
    if (auto* c = dynamic_cast<t_Cable*>(e))
      for (int32_t i = 0; i < c->pCable().f_listeRefPt.Count(); ++i)
        r.refs.push_back(e->GetIdentificateur() + ": " + c->pCable().f_listeRefPt[i] + "/" +
                         c->pCable().f_listeRefInternePt[i]);
  }
  if (auto* m = dynamic_cast<t_Mat*>(p_repere.trouve_element("Mast", true)))
    for (int32_t i = 0; i < m->pMat().listeNoms.Count(); ++i)
      r.pointsMat.emplace_back(m->pMat().listeNoms[i], m->pMat().listePoints.get_element(i));
  return r;
}

// Names and references must match exactly, while points may differ by 1e-5 because they are
// floats. The size check is an ASSERT since the loop indexes both lists; it leaves this helper,
// not the calling test.
void ComparerReleves(const Releve& a, const Releve& b) {
  EXPECT_EQ(a.noms, b.noms);
  EXPECT_EQ(a.refs, b.refs);
  ASSERT_EQ(a.pointsMat.size(), b.pointsMat.size());
  for (size_t i = 0; i < a.pointsMat.size(); ++i) {
    EXPECT_EQ(a.pointsMat[i].first, b.pointsMat[i].first);
    EXPECT_TRUE(des_scene_measure::Proches(a.pointsMat[i].second, b.pointsMat[i].second, 1e-5))
        << a.pointsMat[i].first;
  }
}

// Gives null when there is no "boat" element or it has another type. The rig tree keeps ownership.
t_repere_cplx* RepereBateau(t_bateau& p_bateau) {
  return dynamic_cast<t_repere_cplx*>(p_bateau.Rig()->trouve_element("boat", true));
}

// A project whose first boat holds the reference rig built from its two sheets.
void Remplir(t_TrimoraViewerProject& p) {
  auto bateau = std::make_unique<t_bateau>();
  auto repere = std::make_unique<t_repere_cplx>();
  repere->f_identificateur = "boat";
  // The bare pointer is taken before ownership of the frame moves into the rig tree, because the
  // build below still needs the frame.
  t_repere_cplx* r = repere.get();
  bateau->Rig()->ajouter_element(std::move(repere));
  auto S = rig_scene_boats::BateauReference();
  auto gv = rig_scene_boats::GvReference();
  std::unique_ptr<t_polygone_3d> avant, arriere;
  // The sheets are still owned here during the build; they move into the project afterwards.
  ConstruireScenePriseCotesBateau(*bateau, *r, S.get(), nullptr, gv.get(), nullptr, avant, arriere);
  bateau->Rig()->reassigne_scene(bateau->Rig());
  bateau->Rig()->Recalculer3D();
  p.f_bateaux->ajouter(std::move(bateau));
  // The mainsail sheet is bound to sail 0, and the boat sheet, which describes no sail, goes in
  // with -1.
  p.AjouterPriseCotes(std::move(S), -1);
  p.AjouterPriseCotes(std::move(gv), 0);
}

Bytes Ecrire(t_TrimoraViewerProject& p) {
  TMemoryStream flux;
  p.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  return flux.Bytes();
}

// Returns void because ASSERT_EQ needs a void function; a failed load ends this helper and marks
// the test as failed.
void Lire(t_TrimoraViewerProject& p, const Bytes& p_octets) {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  ASSERT_EQ(p.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel), 0);
}

class RigSceneProjet : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    des_scene_measure::EnregistrerGenresMesure();
    RegisterMeasurementSheetClasses();
  }
};

TEST_F(RigSceneProjet, RigAndSheetsComeBackFromTheProjectFile) {
  t_TrimoraViewerProject source;
  Remplir(source);
  t_repere_cplx* avant = RepereBateau(*source.f_bateaux->get_bateau(0));
  ASSERT_NE(avant, nullptr);
  const Releve attendu = Relever(*avant);
  // Guards against comparing two empty records. The reference rig gives 28 pairs: 2 for the
  // backstay, 8 for the V shrouds, 4 each for D1 and D2, 6 for the jumper wires and 4 for the
  // runners.
  ASSERT_GT(attendu.refs.size(), 20u);

  t_TrimoraViewerProject p;
  Lire(p, Ecrire(source));
  ASSERT_EQ(p.f_bateaux->Count(), 1);
  t_bateau& bateau = *p.f_bateaux->get_bateau(0);
  t_repere_cplx* lu = RepereBateau(bateau);
  ASSERT_NE(lu, nullptr);
  bateau.Rig()->Recalculer3D();
  ComparerReleves(Relever(*lu), attendu);

  // Built again from the sheets read back, the rig is the same.
  auto* S = p.GetPriseCotesBateau();
  auto* gv = dynamic_cast<t_GvKwoOD*>(p.GetPriseCotesGv());
  ASSERT_NE(S, nullptr);
  ASSERT_NE(gv, nullptr);
  std::unique_ptr<t_polygone_3d> faceAvant, faceArriere;
  // The build goes into the frame that was read, whose elements it replaces, so an equal record
  // shows that nothing was doubled or lost.
  ConstruireScenePriseCotesBateau(bateau, *lu, S, nullptr, gv, nullptr, faceAvant, faceArriere);
  ComparerReleves(Relever(*lu), attendu);
  EXPECT_NE(faceArriere, nullptr);
}

TEST_F(RigSceneProjet, TheRigDrawsHeadless) {
  // The context must exist before the first GL call below.
  testsupport::GlContext gl(200, 200);
  ASSERT_TRUE(gl.ok()) << gl.error();
  t_TrimoraViewerProject source;
  Remplir(source);
  t_bateau& bateau = *source.f_bateaux->get_bateau(0);

  glViewport(0, 0, 200, 200);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The view is 18 units wide and high on 200 pixels, about 11 pixels per unit, and leaves room
  // above the mast head at about 14.4.
  glOrtho(-9, 9, -1, 17, -20, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Empties the error queue, so that the check after drawing reports errors of the drawing alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  bateau.Rig()->glDessiner3d_Tout(mat44_identite, /*p_selection=*/false, /*p_selectionLockedElements=*/false,
                                  kAllDrawKinds, /*p_dessinFilaire=*/true, /*p_DessinNormales=*/false,
                                  /*p_DessinVolume=*/true, /*p_DessinMailles=*/true, /*p_DessinPoints=*/false,
                                  /*p_parentUnlocked=*/true, /*p_UseTexture=*/false, /*p_TextureMode=*/0,
                                  /*p_AMD_mode=*/false);
  glFinish();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The mast stands on the centre line: some pixels of the middle column are drawn.
  const std::vector<uint8_t> pixels = gl.readPixels();
  // A pixel counts as drawn when one of its three colour bytes differs from the white clear
  // colour; the fourth byte, alpha, is skipped. The count runs over the whole picture.
  int32_t dessines = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    if (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255) ++dessines;
  EXPECT_GT(dessines, 100);
}

}  // namespace rig_scene_project_test
