// One result set of each kind on a boat's rig, saved in a project and read back: the
// parameter records come back byte for byte, the hidden children stay behind, and the
// visible children are drawn headless.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail_placement/placement_registration.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/maillage_rig.h"
#include "structure/fsi_batch.h"
#include "structure/fsi_results_sets.h"
#include "structure/mesh_result_common.h"
#include "structure/mesh_result_tecplot.h"
#include "support/gl_context.h"

namespace fsi_results_sets_projet_test {

// The project, the reference blocks and the blocks read back are all written under this one stamp.
// The layout can depend on the stamp, so mixing two would make the byte comparison meaningless.
const t_chaine8 kVersionProjetEns("12092025");

// The project loader is passed no factory, so the classes are registered in the shared one. The
// flag keeps a second call in the same process from registering them again.
void EnregistrerGenresProjetEns() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterPlacementElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
    RegisterStructureResultClasses(TheElementFactory());
  });
}

// A triangle around (x, y) in the colour, visible or not.
std::unique_ptr<t_Mesh> TriangleEns(const std::string& p_nom, float x, float y, t_coulRGB p_couleur, bool p_visible) {
  auto b = std::make_unique<t_pMesh>();
  b->nom = p_nom;
  b->teinte = p_couleur;
  b->visible = p_visible;
  // Corners lie 0.4 from the centre: (-1, 1) gives (-1.4, 0.6), (-0.6, 0.6) and (-1, 1.4). Centres
  // 2 apart therefore leave a gap between triangles.
  b->f_pNoeuds = {{x - 0.4f, y - 0.4f, 0}, {x + 0.4f, y - 0.4f, 0}, {x, y + 0.4f, 0}};
  b->f_pFacettes.f_Matrice = {{0, 1, 2}};
  // The counts are stored beside the arrays and have to be kept equal to them by hand.
  b->f_NbNoeuds = 3;
  b->f_nbFacettes = 1;
  b->f_initok = true;
  return std::make_unique<t_Mesh>(std::move(b));
}

// E is the element class and P its parameter block. The block is filled first, since SetBloc takes
// ownership and p is null afterwards.
template <class E, class P>
std::unique_ptr<E> EnsembleProjet(const std::string& p_nom, float x, float y, t_coulRGB p_couleur) {
  auto p = std::make_unique<P>();
  p->nom = p_nom;
  p->f_AutoUpdate = true;
  p->f_CurrentConfig = 2;
  p->f_fsiResultsInfo->Lines() = {p_nom};
  auto e = std::make_unique<E>();
  e->SetBloc(std::move(p));
  e->ajouter_element(TriangleEns(p_nom + " mesh", x, y, p_couleur, true));
  // This child has the same triangle in white. It must be missing after the project is read back,
  // and if it were drawn over the coloured one the pixel checks would show it.
  e->ajouter_element(TriangleEns(p_nom + " hidden", x, y, {255, 255, 255}, false));
  return e;
}

// The order EF, Sinvel, Qel, Batch is relied on by the test, which matches children by index with
// genres[] and with the expected names.
void RemplirRig(t_elt3d_complexe& rig) {
  auto ef = EnsembleProjet<t_EFResultsSet, t_pEFResultsSet>("EF", -1, 1, {255, 0, 0});
  // Values particular to one kind are set before the move, which leaves the local pointer null.
  ef->pEFResultsSet()->f_EFNumericalResults->f_Aero_Q = 61.5f;
  rig.ajouter_element(std::move(ef));
  rig.ajouter_element(EnsembleProjet<t_SinvelResultsSet, t_pSinvelResultsSet>("Sinvel", 1, 1, {0, 255, 0}));
  auto qel = EnsembleProjet<t_QelResultsSet, t_pQelResultsSet>("Qel", -1, -1, {0, 0, 255});
  qel->pQelResultsSet()->f_CouleurRig = {9, 8, 7};
  rig.ajouter_element(std::move(qel));
  auto bloc = std::make_unique<t_pFSIBatchResultsSet>();
  bloc->nom = "Batch";
  bloc->BatchFilename = "C:\\runs\\b.fsb";
  rig.ajouter_element(std::make_unique<t_FSIBatchResultsSet>(std::move(bloc)));
}

// Writes the parameter block alone, without children, so the comparison holds although the hidden
// child is dropped.
std::vector<uint8_t> OctetsParametres(const t_element3D& e, t_ReelTypeEnum w) {
  TMemoryStream s;
  e.GetPElt()->WriteToStream(s, kVersionProjetEns, w);
  return s.Bytes();
}

}  // namespace fsi_results_sets_projet_test

using namespace fsi_results_sets_projet_test;

TEST(FSIResultsSetProject, SetsComeBackWithTheirParametersAndVisibleChildren) {
  EnregistrerGenresProjetEns();
  // A second set of the same elements, never saved, serves as the reference. The rig that is saved
  // belongs to the project.
  t_elt3d_complexe original;
  RemplirRig(original);
  for (t_ReelTypeEnum w : {rtSingle, rtExtended}) {
    SCOPED_TRACE(int(w));
    t_TrimoraViewerProject p;
    auto bateau = std::make_unique<t_bateau>();
    RemplirRig(*bateau->Rig());
    p.f_bateaux->ajouter(std::move(bateau));
    TMemoryStream flux;
    p.SaveToStream(flux, kVersionProjetEns, true, "28082025", "", w);
    flux.SetPosition(0);
    t_TrimoraViewerProject lu;
    t_chaine8 version;
    // reel enters as rtSingle on the rtExtended pass too, so the load cannot be relying on the
    // caller for the width.
    t_ReelTypeEnum reel = rtSingle;
    ASSERT_EQ(0, lu.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel));
    ASSERT_EQ(1, lu.f_bateaux->Count());
    t_elt3d_complexe& rig = *lu.f_bateaux->get_bateau(0)->Rig();
    // Asserted, because the loops below index the children directly.
    ASSERT_EQ(4, rig.NbEnfants());
    const t_genreElt genres[] = {EFRESULTSSET, SINVELRESULTSSET, QELRESULTSSET, FSIBATCH};
    for (int32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const t_element3D& e = *rig.Enfant(i);
      EXPECT_EQ(genres[i], e.GetGenreElt());
      EXPECT_EQ(OctetsParametres(*original.Enfant(i), w), OctetsParametres(e, w));
      // The batch element was given no children, so only the first three are checked for the
      // single visible mesh.
      if (i < 3) {
        const auto& g = static_cast<const t_elt3d_complexe&>(e);
        ASSERT_EQ(1, g.NbEnfants());
        EXPECT_EQ(std::string(i == 0 ? "EF" : i == 1 ? "Sinvel" : "Qel") + " mesh", g.Enfant(0)->GetIdentificateur());
      }
    }

    testsupport::GlContext gl(100, 100);
    ASSERT_TRUE(gl.ok()) << gl.error();
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Four units over 100 pixels make 25 pixels per unit, the scale the pixel positions below rest
    // on.
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With lighting off the pixels carry the plain mesh colour, which lets the checks ask for
    // exact values.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int32_t i = 0; i < 3; ++i)
      rig.Enfant(i)->glDessiner3d_Tout(mat44_identite, false, false, kAllDrawKinds, false, false, true, false, false,
                                       true, false, 0, false);
    glFinish();
    const std::vector<uint8_t> image = gl.readPixels();
    auto rgb = [&](int x, int y) {
      // Four bytes per pixel, rows counted from the bottom: (25, 75) gives 4 × (75 × 100 + 25) =
      // 30100.
      const size_t k = 4 * size_t(y * 100 + x);
      return std::vector<int>{image[k], image[k + 1], image[k + 2]};
    };
    // Centres at window (25 ± 25 ...): (x + 2) × 25.
    EXPECT_EQ((std::vector<int>{255, 0, 0}), rgb(25, 75));
    EXPECT_EQ((std::vector<int>{0, 255, 0}), rgb(75, 75));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), rgb(25, 25));
    // No set was placed at (1, -1), so this quarter must keep the clear colour.
    EXPECT_EQ((std::vector<int>{0, 0, 0}), rgb(75, 25));
  }
}
