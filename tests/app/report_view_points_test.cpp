// The report window's "View point" combo as the program sets it up: a view point saved in
// the 3D view during the run is listed at the next drop-down, and a custom view drawn from it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "report/custom_views.h"
#include "report/window/UnitFormFabricSheet.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/listes_visu.h"
#include "viewer_app.h"

namespace report_view_points_test {

class VuesDuRapport : public viewer_app::ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    // Other window tests of this program may have replaced the entry.
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    demarrer();
    FormTrimoraProjectViewer()->TimerFileLoading->stop();
  }
};

TEST_F(VuesDuRapport, AViewPointSavedInThe3DViewIsListedAtTheNextDropDown) {
  const std::string projet = folder / "sample.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(projet));
  ASSERT_EQ(FormTrimoraProjectViewer()->OuvrirProjet(projet, nullptr, false, /*p_memoriserFichier=*/false), 0);
  auto* fiche = dynamic_cast<TFormFabricSheet*>(GetFormFabricSheet());
  ASSERT_NE(fiche, nullptr);
  TFormVisuSkeleton* visu = FormVisuSkeleton();
  ASSERT_NE(visu, nullptr);
  QComboBox& combo = *fiche->ComboBoxViewPoint;
  const int avant = combo.count();

  t_visuViewPoint vue{visu->Visionneuse3DSkeleton().GetViewPoint(), "Bow quarter"};
  vue.viewPoint.modeProjection = MPOrtho;
  visu->f_listeViewPoints->ajouter(vue);
  fiche->show();
  // The list drops down under the mouse, as a user opens it.
  QTest::mousePress(&combo, Qt::LeftButton);
  combo.hidePopup();
  ASSERT_EQ(combo.count(), avant + 1);
  EXPECT_EQ(combo.itemText(avant).toStdString(), "Bow quarter [Ortho]");

  combo.setCurrentIndex(avant);
  fiche->BitBtnAddView->click();
  EXPECT_EQ(fiche->Galerie().Count(), 1);
  fiche->hide();
}

}  // namespace report_view_points_test
