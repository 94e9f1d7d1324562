// Drawings dropped on the real main window: hung in the boat's rig, and an unreadable one
// reported without inserting anything.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "formats/dxf/rw_dxf2005.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"
#include "scene/maillage_rig.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"

namespace dxf_drop_test {

using viewer_app::ViewerFixture;

class DepotDessin : public ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }

  // A drawing of p_n lines along x, one above the other, written by the program's writer.
  std::string dessin(const std::string& p_nom, int p_n, float p_longueur = 2) {
    t_fichierDxf2005 d;
    for (int i = 0; i < p_n; ++i) {
      auto e = std::make_unique<t_elementDxf2005>();
      e->f_fonction = F_LINE2005;
      e->f_pt1 = {0, float(i), 0};
      e->f_pt2 = {p_longueur, float(i), 0};
      d.f_listeBloc.get_instanceBloc(0)->f_bloc->ajouter(std::move(e));
    }
    const std::string chemin = folder / p_nom;
    d.SaveToDXFFile(chemin, false, 6, true);
    return chemin;
  }
  t_elt3d_complexe* rig() {
    t_bateau* b = fenetre().f_document.GetBateauCourant();
    return b ? b->Rig() : nullptr;
  }
};

TEST_F(DepotDessin, ADroppedDrawingBecomesAGroupOfTheRigAndALoadedProject) {
  const std::string chemin = dessin("Rigging plan.dxf", 3);
  fenetre().DeposerFichiers({chemin});
  ASSERT_NE(rig(), nullptr);
  ASSERT_EQ(rig()->NbEnfants(), 1);
  auto* groupe = dynamic_cast<t_elt3d_complexe*>(rig()->Enfant(0));
  ASSERT_NE(groupe, nullptr);
  EXPECT_EQ(groupe->f_identificateur, "Rigging plan");
  // Three parallel lines of one colour: one mesh, named after the first and the last.
  ASSERT_EQ(groupe->NbEnfants(), 1);
  auto* m = dynamic_cast<t_Mesh*>(groupe->Enfant(0));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_identificateur, "Rigging plan - 1 .. 3");
  EXPECT_EQ(m->pMesh().f_nbMailles, 3);
  EXPECT_EQ(fenetre().f_document.NomsProjetsCharges().Count(), 1);
  EXPECT_TRUE(dialogs.entries().empty());

  // A second drawing added to the first.
  dialogs.scriptAnswer(mrYes);  // add
  fenetre().DeposerFichiers({dessin("Deck.dxf", 1)});
  ASSERT_EQ(rig()->NbEnfants(), 2);
  EXPECT_EQ(rig()->Enfant(1)->f_identificateur, "Deck");

  // Dropped on the 3D view, a drawing wider than 500 keeps its size: a drop asks nothing.
  dialogs.clear();
  dialogs.scriptAnswer(mrYes);  // add
  fenetre().FormVisu()->DeposerFichiers({dessin("Hull.dxf", 2, 600)});
  ASSERT_EQ(rig()->NbEnfants(), 3);
  auto* coque = dynamic_cast<t_elt3d_complexe*>(rig()->Enfant(2));
  ASSERT_NE(coque, nullptr);
  auto* maillage = dynamic_cast<t_Mesh*>(coque->Enfant(0));
  ASSERT_NE(maillage, nullptr);
  EXPECT_FLOAT_EQ(maillage->f_Noeuds.get_element(1)[0], 600.0f);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Add elements to current project or replace the current project?"});
}

TEST_F(DepotDessin, AnUnreadableDrawingInsertsNothingAndSaysSoUnlessInBatch) {
  const std::string casse = folder.write("broken.dxf", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
  fenetre().DeposerFichiers({casse});
  // Nothing was read: no project was made for it.
  EXPECT_EQ(fenetre().f_document.Projet(), nullptr);
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::Message);
  EXPECT_EQ(dialogs.entries()[0].text, "Cannot read the drawing file \"broken.dxf\".");
  // In a batch run nothing waits for the user.
  dialogs.clear();
  fenetre().f_modeBatch = 0;
  fenetre().DeposerFichiers({casse});
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::Notice);
}

}  // namespace dxf_drop_test
