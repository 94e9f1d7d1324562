// A result set on a boat's rig, saved in a project and read back, drawn headless: the
// facet of the greatest value shows the colour scale's red.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail_placement/placement_registration.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "structure/mesh_result_tecplot.h"
#include "support/gl_context.h"

namespace mesh_result_tecplot_projet_test {

// Both tests call this first, because reading a set back goes through the factory, which must know
// the genres by then. call_once makes the second call a no-op, so the classes are registered with
// the shared factory a single time.
void EnregistrerGenresProjetTecplot() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    RegisterSceneElementClasses(TheElementFactory());
    RegisterPlacementElementClasses(TheElementFactory());
    RegisterRigElementClasses(TheElementFactory());
    RegisterStructureResultClasses(TheElementFactory());
  });
}

// Two triangles side by side with the values 0 (left) and 10 (right) per element.
std::unique_ptr<t_meshResultTecplot> EnsembleDeuxFacettes() {
  auto p = std::make_unique<t_pMeshResultTecplot>();
  p->nom = "FSI result";
  auto z = std::make_unique<t_zoneResultat>();
  // Points 0 to 2 form the left triangle and 3 to 5 the right one. The right centroid is x = (0.5
  // + 1.5 + 1) / 3 = 1, y = (-1 - 1 + 1) / 3 = -1/3, the spot the drawing test samples.
  z->f_listePoints = {{-1.5f, -1, 0}, {-0.5f, -1, 0}, {-1, 1, 0}, {0.5f, -1, 0}, {1.5f, -1, 0}, {1, 1, 0}};
  for (int32_t base : {0, 3}) {
    auto l = std::make_unique<t_liste_entiers>();
    for (int32_t k = 0; k < 3; ++k) l->ajouter(base + k);
    z->f_listeTriangles->Ajouter_liste(std::move(l));
  }
  // One row per triangle, in the order the triangles were added. The zone has no point values, so
  // the colour belongs to the facet as a whole.
  z->f_listeTrianglesPropertiesList = {{0}, {10}};
  p->f_listeZoneResultat->ajouter(std::move(z));
  p->f_PropertiesNames->Add("Stress");
  p->f_idPropertyDisplayed = 0;
  auto e = std::make_unique<t_meshResultTecplot>();
  e->SetPMeshResultTecplot(std::move(p));
  return e;
}

// Saves a new project holding one boat with the set in its rig, and returns the raw bytes. p_reel
// is the width at which real numbers are written.
std::vector<uint8_t> Projet(t_ReelTypeEnum p_reel) {
  t_TrimoraViewerProject p;
  auto bateau = std::make_unique<t_bateau>();
  bateau->Rig()->ajouter_element(EnsembleDeuxFacettes());
  p.f_bateaux->ajouter(std::move(bateau));
  TMemoryStream flux;
  p.SaveToStream(flux, "12092025", true, "28082025", "", p_reel);
  return flux.Bytes();
}

// Returns the load's result code, which the test expects to be 0.
int32_t Relire(t_TrimoraViewerProject& p, const std::vector<uint8_t>& p_octets) {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  return p.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel);
}

// Gives the first result set among the rig's direct children, or null when there is no boat or no
// such child. The pointer leads into the project, so p must outlive it.
t_meshResultTecplot* EnsembleDuProjet(t_TrimoraViewerProject& p) {
  if (p.f_bateaux->Count() == 0) return nullptr;
  t_elt3d_complexe& rig = *p.f_bateaux->get_bateau(0)->Rig();
  for (int32_t i = 0; i < rig.NbEnfants(); ++i)
    if (auto* e = dynamic_cast<t_meshResultTecplot*>(rig.Enfant(i))) return e;
  return nullptr;
}

}  // namespace mesh_result_tecplot_projet_test

using namespace mesh_result_tecplot_projet_test;

TEST(TecplotProject, SetComesBackFromTheProjectAndDrawsRedAtTheMaximum) {
  EnregistrerGenresProjetTecplot();
  for (t_ReelTypeEnum w : {rtSingle, rtExtended}) {
    t_TrimoraViewerProject lu;
    ASSERT_EQ(0, Relire(lu, Projet(w)));
    t_meshResultTecplot* e = EnsembleDuProjet(lu);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ("FSI result", e->GetIdentificateur());
    // The range matches the two element values, which shows that the rows survived the trip at
    // this width.
    EXPECT_EQ((t_vect2{0, 10}), e->f_BornesData);
    ASSERT_EQ(1, e->NbEnfants());

    testsupport::GlContext gl(100, 100);
    ASSERT_TRUE(gl.ok()) << gl.error();
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Four units across 100 pixels make 25 pixels per unit, with the origin at the centre of the
    // image.
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With lighting on, the pixels would hold shaded colours and could not be compared with the
    // scale's own.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    e->glDessiner3d_Tout(mat44_identite, false, false, kAllDrawKinds, false, false, true, false, false, true,
                         false, 0, false);
    glFinish();
    // Window x = 25 (x + 2), y = 25 (y + 2): the right facet's centre (1, -1/3) and the left's (-1, -1/3).
    const std::vector<uint8_t> image = gl.readPixels();
    // Four bytes per pixel and 100 pixels per row: (75, 42) starts at byte 4 * (42 * 100 + 75) =
    // 17100.
    auto rgb = [&](int x, int y) {
      const size_t i = 4 * size_t(y * 100 + x);
      return t_coulRGB{image[i], image[i + 1], image[i + 2]};
    };
    const t_coulRGB rouge = CouleurEchelleValeur(0, false, 0, 1);
    const t_coulRGB bleu = CouleurEchelleValeur(0, false, 0, 0);
    // y = 25 * (2 - 1/3) = 41.7, taken as row 42, well inside both triangles.
    const t_coulRGB droite = rgb(75, 42), gauche = rgb(25, 42);

    EXPECT_NEAR(rouge.R, droite.R, 2);
    EXPECT_NEAR(rouge.G, droite.G, 2);
    EXPECT_NEAR(rouge.B, droite.B, 2);
    EXPECT_NEAR(bleu.R, gauche.R, 2);
    EXPECT_NEAR(bleu.B, gauche.B, 2);
  }
}

TEST(TecplotProject, DamagedSetEndsWithTheReadError) {
  EnregistrerGenresProjetTecplot();
  // The project body is enciphered and compressed: cut the set's record instead.
  auto e = EnsembleDeuxFacettes();
  TMemoryStream s;
  e->WriteElt3dToStream(&s, "12092025", rtSingle, t_SetOfGenreElt(), nullptr, false);
  const std::vector<uint8_t> o = s.Bytes();
  TMemoryStream coupe;
  coupe.WriteBuffer(o.data(), int64_t(o.size() / 2));
  // Writing leaves the position at the end. Without the rewind the read would fail for want of any
  // bytes, not because the record stops halfway.
  coupe.SetPosition(0);
  EXPECT_THROW(TheElementFactory().CreateNewElement(MESHTECPLOT, &coupe, "12092025", rtSingle), EReadError);
}
