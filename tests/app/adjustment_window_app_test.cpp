// The geometry adjustment window reached from the main window: the sample project opened,
// the start-up instance shown on the current sail with the main window's rules, and
// "Adjust" pressed through its real button to a reachable luff target.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "foundation/UnitConversionUnite.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace adjustment_window_app_test {

class AjustementDepuisFenetrePrincipale : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
};

TEST_F(AjustementDepuisFenetrePrincipale, AdjustMeetsAReachableLuffTargetOnTheCurrentSail) {
  const std::string chemin = folder / "exemples/sample.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
  ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
  t_VoileSk* voile = fenetre().f_document.GetVoileCourante();
  ASSERT_NE(voile, nullptr);
  auto* f = dynamic_cast<TFormTrianguCorrectionFromMRU*>(FormTrianguCorrectionFromMRU());
  ASSERT_NE(f, nullptr);
  // Created at start-up, hidden, with the main window's rules.
  EXPECT_FALSE(f->isVisible());
  t_gaugeParameters* regles = fenetre().f_document.GetGaugeParameters();
  ASSERT_EQ(f->f_GaugeParameters, regles);
  ASSERT_GE(regles->f_nomsPolygoneUsedForGauge.IndexOf("[Luff]"), 0);

  // The main window handed it the current sail, its boat and the sail's index.
  EXPECT_EQ(f->f_voileSk, voile);
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  ASSERT_NE(bateau, nullptr);
  EXPECT_EQ(f->f_Bateau, bateau);
  EXPECT_EQ(TrimoraSoftware->f_currentSailIndex, bateau->liste_voiles().getIndiceVoile(voile));
  // The sail sits on its boat geometry: the window warns, and a corner move detaches it
  // when the sail follows the geometry (the sample attaches it rigidly: made to follow).
  const int32_t indice = bateau->liste_voiles().getIndiceVoile(voile);
  ASSERT_GE(indice, 0);
  ASSERT_NE(bateau->liste_voiles().get_indiceTriBateau(indice), -1);
  bateau->liste_voiles().get_element(indice)->AttachmentsMode = 0;
  TrimoraSoftware->f_currentSailIndex = indice;
  bool detachee = false;
  f->f_OnAdapteInterfaceSailSelected = [&detachee] { detachee = true; };
  f->f_invalide = true;
  f->show();
  EXPECT_TRUE(f->ClignotementAvertissement());
  // The rules live in the project, not in a file: the window refreshes all the same.
  EXPECT_FALSE(f->f_invalide);
  const int ligne = f->ComboBoxMRUCurve->findText("[Luff]");
  ASSERT_GE(ligne, 0);
  f->ComboBoxMRUCurve->setCurrentIndex(ligne);
  f->ComboBoxMRUCurveChange();
  EXPECT_FALSE(f->EditNewMRUValue->text().isEmpty());
  float avant = 0;
  t_TypeMesure type = TM_LONGUEUR;
  std::string unite;
  ASSERT_TRUE(regles->RetourneValeurGauge(nullptr, "[Luff]", avant, type, unite));
  ASSERT_GT(avant, 1);
  f->RadioButtonResizeOutlineCurve->setChecked(true);
  f->RadioButtonClick();
  f->ComboBoxOutlineCurveName->setCurrentText("[Luff]");
  f->ComboBoxMovingPoint->setCurrentText("HeadFwd");
  f->ListBoxMRulesAjustement->clear();
  f->Moteur().f_MRulesAjustementList.vider();
  // The target typed in the display unit of lengths.
  const float cible = avant - 0.05f;
  const t_Unite affichage = TrimoraSoftware->GetUnitOfTypeMesure(TM_LONGUEUR, false);
  f->EditNewMRUValue->setText(
      QString::fromStdString(ValeurToStrUnite(TU_M, affichage, TM_LONGUEUR, cible, 4, false)));
  f->JvSpinEditLoops->setValue(3);

  f->BitBtnGo->click();
  EXPECT_EQ(f->Moteur().f_resAjustement, 1) << f->StatusBar->text().toStdString();
  EXPECT_EQ(f->StatusBar->text().toStdString().rfind("Solution found [", 0), 0u) << f->StatusBar->text().toStdString();
  EXPECT_TRUE(f->BitBtnGo->isEnabled());
  EXPECT_TRUE(f->BitBtnRestore->isEnabled());
  float apres = 0;
  ASSERT_TRUE(regles->RetourneValeurGauge(nullptr, "[Luff]", apres, type, unite));
  EXPECT_NEAR(apres, cible, 0.0011f);
  // The run was stored in the sail's custom adjustments and the sail marked modified.
  EXPECT_TRUE(voile->VoileModified());
  EXPECT_TRUE(detachee);
  EXPECT_EQ(bateau->liste_voiles().get_indiceTriBateau(indice), -1);
  f->hide();
}

}  // namespace adjustment_window_app_test
