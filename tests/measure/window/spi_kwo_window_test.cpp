// The spinnaker input window through its controls, and hosted by the boat window.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>
#include <string>

#include "measure/des_scene_measure.h"
#include "files/UnitTrimoraViewerProject.h"
#include "des_compiler/ke_compiDes.h"
#include "foundation/UnitConversionUnite.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitSpiKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/UnitFormGeometrySpiKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "measure_qt_app.h"
#include "support/locale_free_numbers.h"

namespace spi_kwo_window_test {

// Wide enough for text written to three decimals: SL for I 12 and J 4 is 12.01666, its field shows
// 12.017, and the difference of 0.00035 still passes.
constexpr double kTolSpi = 1e-3;

// Needed before the first widget is built, since Qt widgets require an application object. A
// repeated call finds the existing instance and does nothing, so the tests can run alone or in any
// order.
void ApplicationSpi() { measure_qt_app::Application(); }

// Metres, millimetres and degrees (the defaults).
t_unitesGeometrie MetresSpi() { return {}; }

// Reads a field back as a length in the default units. The fallback of -12345 is far from every
// expected length, so text that cannot be read fails the comparison instead of passing by chance.
double LireSpi(QLineEdit* e) { return LireLongueur(e->text().toStdString(), MetresSpi(), -12345); }
double LireSurfaceSpi(QLineEdit* e) {
  // Starts from an impossible area, so a conversion that leaves the variable untouched shows up as
  // a failed comparison.
  float v = -12345;
  TexteVersSurface(e->text().toStdString(), MetresSpi(), v);
  return v;
}

// Gives each test a fresh window bound to its own sheet, plus a boat whose I, J and roof height
// serve as defaults. The window works on the address of spi, so spi is declared before f and
// outlives it. The units are shared by the whole program, which is why they are set before the
// window is built and dropped after it is gone.
class SpiKwoWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ApplicationSpi();
    SetUnitesGeometrie(MetresSpi());
    f = std::make_unique<TFormGeometrySpiKwo>(nullptr, 96);
    f->SetGeometry(&spi);
    bateau.f_I = 12;
    bateau.f_J = 4;
    bateau.f_BASRoof = 1.3f;
  }
  void TearDown() override {
    // The window goes first, while the units it was built with are still in force.
    f.reset();
    OublierUnitesGeometrie();
  }
  // Sheet to controls; the message string it must pass is not looked at.
  void Remplir() {
    std::string e;
    f->FillInterfaceWithGeometry(e);
  }
  // Controls to sheet: the values land in spi, the sheet given to the window in SetUp.
  void Lire() { f->FillGeometryWithInterface(); }
  testsupport::ScriptedDialogs dialogues;
  t_SpiKwoOD spi;
  t_BoatGenOD bateau;
  std::unique_ptr<TFormGeometrySpiKwo> f;
};

// The rows fit SL = 0.95 * sqrt(I² + J²), SF = 1.8 * J and surface = 0.95 * I * SF. For I 12 and J
// 4 that is 0.95 * sqrt(160) = 12.017, then 7.2, then 0.95 * 12 * 7.2 = 82.08. The zero rows show
// that one missing dimension still leaves the other part of SL.
TEST(SpiKwoModel, StandardMeasurementsFromIAndJ) {
  struct Cas {
    float I, J;
    double SL, SF, surface;
  };
  const Cas cas[] = {
      {12, 4, 0.95 * std::sqrt(160.0), 7.2, 82.08},
      {0, 4, 3.8, 7.2, 0},
      {12, 0, 11.4, 0, 0},
      {-1, 4, 0.95 * std::sqrt(17.0), 7.2, -6.84},  // an unreadable I counts -1, written as it comes
  };
  for (const Cas& c : cas) {
    const t_mesuresStandardSpi m = MesuresStandardSpi(c.I, c.J);
    EXPECT_NEAR(m.SL, c.SL, kTolSpi) << c.I << " " << c.J;
    EXPECT_NEAR(m.SF, c.SF, kTolSpi);
    // Exact on purpose: SMG has to be the same number as SF, not merely a close one.
    EXPECT_EQ(m.SMG, m.SF);
    EXPECT_NEAR(m.surface, c.surface, kTolSpi);
  }
}

TEST_F(SpiKwoWindow, StandardMeasurementsThroughTheButton) {
  Remplir();
  f->LabeledEditISpi->setText("12");
  f->LabeledEditJSpi->setText("4");
  // Chosen before the click so that the check further down can tell whether the calculation
  // changes it.
  f->RadioButtonSurface->setChecked(true);
  f->ButtonCalculateStandardMeasurements->click();
  EXPECT_EQ(f->LabeledEditSL->text(), "12.017");
  EXPECT_EQ(f->LabeledEditSF->text(), "7.200");
  EXPECT_EQ(f->EditSMG->text(), "7.200");
  EXPECT_NEAR(LireSurfaceSpi(f->EditSurface), 82.08, kTolSpi);
  EXPECT_TRUE(f->RadioButtonSurface->isChecked());  // the size radios stay

  // Unreadable text counts as -1, so SL becomes 0.95 * sqrt(1 + 16) = 3.917 and the area 0.95 * -1
  // * 7.2 = -6.84.
  f->LabeledEditISpi->setText("twelve");
  f->ButtonCalculateStandardMeasurements->click();
  EXPECT_NEAR(LireSpi(f->LabeledEditSL), 0.95 * std::sqrt(17.0), kTolSpi);
  EXPECT_NEAR(LireSurfaceSpi(f->EditSurface), -6.84, kTolSpi);
  // The automatic mode runs the same whatever its parameter.
  f->LabeledEditISpi->setText("10");
  // J is still 4 from above, so SL is 0.95 * sqrt(100 + 16) = 10.232, the same result a click
  // would give.
  f->LaunchActionsModeAuto(42);
  EXPECT_NEAR(LireSpi(f->LabeledEditSL), 0.95 * std::sqrt(116.0), kTolSpi);
}

TEST_F(SpiKwoWindow, SheetToControlsAndBack) {
  spi.f_SpiKwo_PoleAngle = 37.5f;
  spi.f_SpiKwo_Surface = 80;
  // Set to 1 so that reading the controls back has something to clear; a sheet left at 0 would
  // prove nothing.
  spi.f_ISBOATMEASUREMENT = 1;
  // 0 selects the SMG radio and 1 the area radio, while 3 selects neither. The value 3 must stay
  // last, because the read further down relies on both radios being unchecked.
  for (const auto& [taille, smg, surface] :
       {std::tuple{0, true, false}, std::tuple{1, false, true}, std::tuple{3, false, false}}) {
    spi.f_SpiKwo_SizeParameter = taille;
    Remplir();
    EXPECT_EQ(f->RadioButtonSMG->isChecked(), smg) << taille;
    EXPECT_EQ(f->RadioButtonSurface->isChecked(), surface) << taille;
  }
  EXPECT_EQ(f->LabeledEditPoleAngle->text(), "37.5");
  EXPECT_EQ(LireSurfaceSpi(f->EditSurface), 80);
  f->LabeledEditPoleAngle->setText("42");
  f->LabeledEditPoleLength->setText("pole");  // unreadable keeps
  f->LabeledEditMeasurementID->setText(" SPI ");
  // Changed behind the window's back after the last fill. If the unreadable "pole" were written as
  // some number, or the earlier value were put back, 4.5 would not survive the read.
  spi.f_SpiKwo_PoleLength = 4.5f;
  Lire();
  EXPECT_EQ(spi.f_ISBOATMEASUREMENT, 0);
  EXPECT_FLOAT_EQ(spi.f_SpiKwo_PoleAngle, 42);
  EXPECT_FLOAT_EQ(spi.f_SpiKwo_PoleLength, 4.5f);
  EXPECT_EQ(spi.f_SpiKwo_SizeParameter, 1);  // neither checked counts as by the area
  EXPECT_EQ(spi.f_identificateur, "SPI");

  // The edits' clicks choose their radio.
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so one event on the stack can serve
  // both fields and the result can be checked on the next line.
  QApplication::sendEvent(f->EditSMG, &clic);
  EXPECT_TRUE(f->RadioButtonSMG->isChecked());
  QApplication::sendEvent(f->EditSurface, &clic);
  EXPECT_TRUE(f->RadioButtonSurface->isChecked());

  // The check fills a scratch sheet.
  f->LabeledEditSL->setText("0");
  f->LabeledEditMeasurementID->setText(" OTHER ");
  std::string erreurs, ident;
  // The identifier typed in the window comes back through ident and the zero luff is reported by
  // name, yet spi still holds "SPI": checking must not alter the real sheet.
  EXPECT_FALSE(f->CheckInputValues(erreurs, ident));
  EXPECT_EQ(ident, "OTHER");
  EXPECT_NE(erreurs.find("SL"), std::string::npos);
  EXPECT_EQ(spi.f_identificateur, "SPI");
}

TEST_F(SpiKwoWindow, AreaInTheLargeUnitSquared) {
  t_unitesGeometrie u = MetresSpi();
  u.large = TU_FOOT;
  // The units change after the window was built, so its captions have to follow when it is shown.
  SetUnitesGeometrie(u);
  spi.f_SpiKwo_Surface = 82.08f;
  Remplir();
  f->show();
  EXPECT_EQ(f->RadioButtonSurface->text(), "Surface (ft\xC2\xB2)");
  EXPECT_EQ(f->RadioButtonSMG->text(), "SMG (ft)");
  EXPECT_EQ(f->Legende(f->LabeledEditSL), "SL (Luff) (ft)");
  EXPECT_EQ(f->Legende(f->LabeledEditPoleHeight), "Avg. pole height (ft)");
  EXPECT_EQ(f->Legende(f->LabeledEditPoleAngle), "Avg. pole angle (\xC2\xB0)");
  // One square foot in square metres, 0.09290304. The sheet keeps 82.08 m², the field shows about
  // 883.5, and the 1000 typed below is stored as about 92.903.
  const double ft2 = 0.3048 * 0.3048;
  EXPECT_NEAR(testsupport::ReelC(f->EditSurface->text().toStdString()), 82.08 / ft2, 0.01);
  f->EditSurface->setText("1000");
  Lire();
  EXPECT_NEAR(spi.f_SpiKwo_Surface, 1000 * ft2, 1e-3);
  // Hidden before the units change, because show() on a window already visible would send no new
  // show event to refresh the captions.
  f->hide();

  SetUnitesGeometrie(MetresSpi());
  f->show();
  EXPECT_EQ(f->Legende(f->LabeledEditSL), "SL (Luff) (m)");
  EXPECT_EQ(f->Legende(f->LabeledEditPoleHeight), "Avg. pole height (m)");
  EXPECT_EQ(f->RadioButtonSurface->text(), "Surface (m\xC2\xB2)");
  f->hide();
}

TEST_F(SpiKwoWindow, BoatDefaultsFillOnlyWhatIsMissing) {
  Remplir();
  // Four cases at once: empty, too small (0.005 is under the 0.01 m limit), unreadable, and a real
  // value. The first three are replaced, the pole length taking the boat's J; 1.1 stays although
  // the boat has 1.3.
  f->LabeledEditISpi->clear();
  f->LabeledEditJSpi->setText("0.005");
  f->LabeledEditPoleLength->setText("x");
  f->LabeledEditPoleHeight->setText("1.1");
  f->GetDefaultValuesFromBoatPC(nullptr);
  EXPECT_EQ(f->LabeledEditISpi->text(), "");
  f->GetDefaultValuesFromBoatPC(&bateau);
  EXPECT_EQ(f->LabeledEditISpi->text(), "12.000");
  EXPECT_EQ(f->LabeledEditJSpi->text(), "4.000");
  EXPECT_EQ(f->LabeledEditPoleLength->text(), "4.000");
  EXPECT_EQ(f->LabeledEditPoleHeight->text(), "1.1");

  // Values typed in feet and inches survive showing the tab again.
  t_unitesGeometrie u = MetresSpi();
  u.large = TU_FOOT_IMPERIAL;
  SetUnitesGeometrie(u);
  // All well above 0.01 m, and close to the boat's values without matching them: 39'4.00" is
  // 11.989 m where the boat has 12, so an overwritten field would read differently.
  const char* tapes[] = {"39'4.00\"", "13'1.08\"", "12'0.00\"", "5'3.00\""};
  QLineEdit* edits[] = {f->LabeledEditISpi, f->LabeledEditJSpi, f->LabeledEditPoleLength, f->LabeledEditPoleHeight};
  for (int k = 0; k < 4; ++k) edits[k]->setText(tapes[k]);
  f->GetDefaultValuesFromBoatPC(&bateau);
  // The second call catches a value that would drift by being read and rewritten each time.
  f->GetDefaultValuesFromBoatPC(&bateau);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(edits[k]->text(), tapes[k]) << k;
  // About 0.0008 m, so it counts as missing and the boat's 12 m replaces it, written in feet and
  // inches since those units are still in force.
  f->LabeledEditISpi->setText("0'0.03\"");  // below 0.01 m
  f->GetDefaultValuesFromBoatPC(&bateau);
  EXPECT_EQ(f->LabeledEditISpi->text().toStdString(), LongueurVersTexte(12, u));
}

TEST_F(SpiKwoWindow, DesignInputsSampleValuesHintsAndPictures) {
  Remplir();
  TStringList noms, valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  const struct {
    const char* nom;
    const char* valeur;
    t_TypeMesure type;
  } params[] = {{"Surface", "85", TM_SURFACE}, {"Foot", "0", TM_LONGUEUR}, {"luff", "12.5", TM_LONGUEUR}};
  // The four lists run in parallel, one entry per parameter in each, so every pass must add to all
  // of them.
  for (const auto& p : params) {
    noms.Add(p.nom);
    valeurs.Add(p.valeur);
    types.ajouter(p.type);
    unites.ajouter(TU_M);
  }
  f->LabeledEditSF->setText("7.0");
  // The area also selects its radio, the zero foot leaves the 7.0 typed in SF, and "luff" in lower
  // case still reaches SL.
  f->InitFromInfosTrmParamValues(noms, valeurs, types, unites);
  EXPECT_NEAR(LireSurfaceSpi(f->EditSurface), 85, kTolSpi);
  EXPECT_TRUE(f->RadioButtonSurface->isChecked());
  EXPECT_EQ(f->LabeledEditSF->text(), "7.0");
  EXPECT_EQ(f->LabeledEditSL->text(), "12.500");

  // Sample values: the standard measurements first, then the pole and margins.
  f->LabeledEditISpi->setText("12");
  f->LabeledEditJSpi->setText("4");
  auto presser = [](QWidget* w, Qt::KeyboardModifiers m) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, m);
    QApplication::sendEvent(w, &ev);
  };
  presser(f->LabeledEditISpi, Qt::ShiftModifier);
  EXPECT_EQ(f->LabeledEditSL->text(), "12.500");
  presser(f->LabeledEditISpi, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditSL->text(), "12.017");
  EXPECT_EQ(f->LabeledEditPoleLength->text(), "3.1");
  EXPECT_EQ(f->LabeledEditPoleHeight->text(), "1.2");
  EXPECT_EQ(f->LabeledEditTackMargin->text(), "0.05");
  EXPECT_EQ(f->LabeledEditHeadMargin->text(), "0.15");
  EXPECT_EQ(f->LabeledEditPoleAngle->text(), "40.0");

  TStringList cles, textes;
  for (const auto& [cle, texte] : {std::pair{"#Spi_ISpi", "I"}, {"#Spi_CalculateStandardMeasurements", "calc"},
                                   {"#Spi_Surface", "area"}, {"#Spi_PoleAngle", "angle"}, {"#Spi_Comment", ""}}) {
    cles.Add(cle);
    textes.Add(texte);
  }
  f->set_Hints(&cles, &textes);
  EXPECT_EQ(f->LabeledEditISpi->toolTip(), "I");
  EXPECT_EQ(f->ButtonCalculateStandardMeasurements->toolTip(), "calc");
  EXPECT_EQ(f->EditSurface->toolTip(), "area");
  EXPECT_EQ(f->LabeledEditPoleAngle->toolTip(), "angle");
  EXPECT_EQ(f->MemoComment->toolTip(), "");

  QEvent entree(QEvent::Enter);
  QApplication::sendEvent(f->ButtonCalculateStandardMeasurements, &entree);
  // isHidden() is used because the window is never shown here: isVisible() would be false for both
  // pictures whatever was asked of them.
  EXPECT_FALSE(f->Image32SpiMeasurementFormulas->isHidden());
  EXPECT_TRUE(f->ImageSpiMeasurementBoat->isHidden());
  QApplication::sendEvent(f->LabeledEditPoleHeight, &entree);
  EXPECT_TRUE(f->Image32SpiMeasurementFormulas->isHidden());
  EXPECT_FALSE(f->ImageSpiMeasurementBoat->isHidden());
  // Neither picture belongs to this panel, so entering it puts away the one left by the previous
  // control.
  QApplication::sendEvent(f->TBXAlignmentPanel4, &entree);
  EXPECT_TRUE(f->Image32SpiMeasurementFormulas->isHidden());
  EXPECT_TRUE(f->ImageSpiMeasurementBoat->isHidden());
}

TEST_F(SpiKwoWindow, EveryHintKeyReachesItsControl) {
  const std::pair<QWidget*, const char*> cles[] = {
      {f->LabeledEditISpi, "#Spi_ISpi"},
      {f->LabeledEditJSpi, "#Spi_JSpi"},
      {f->ButtonCalculateStandardMeasurements, "#Spi_CalculateStandardMeasurements"},
      {f->LabeledEditSL, "#Spi_SL"},
      {f->LabeledEditSF, "#Spi_SF"},
      {f->EditSMG, "#Spi_SMG"},
      {f->EditSurface, "#Spi_Surface"},
      {f->LabeledEditHeadMargin, "#Spi_HeadMargin"},
      {f->LabeledEditTackMargin, "#Spi_TackMargin"},
      {f->LabeledEditPoleLength, "#Spi_PoleLength"},
      {f->LabeledEditPoleHeight, "#Spi_PoleHeight"},
      {f->LabeledEditPoleAngle, "#Spi_PoleAngle"},
      {f->MemoComment, "#Spi_Comment"},
  };
  TStringList champs, textes;
  for (const auto& [controle, cle] : cles) {
    champs.Add(cle);
    // Each text carries its own key, so two controls with swapped hints would be noticed. The
    // checks run after all hints are set.
    textes.Add(std::string("hint of ") + cle);
  }
  f->set_Hints(&champs, &textes);
  for (const auto& [controle, cle] : cles) EXPECT_EQ(controle->toolTip().toStdString(), std::string("hint of ") + cle);
}

// ---- Hosted by the boat window

int LireProjetSpi(TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
  p_flux.SetPosition(0);
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
}

// First spinnaker sheet in the project's list, or null if there is none. The project keeps
// ownership, so the pointer is good only as long as the project.
t_SpiKwoOD* FeuilleSpi(const t_TrimoraViewerProject& p) {
  for (int32_t i = 0; i < p.f_listePriseCotes->Count(); ++i)
    if (auto* s = dynamic_cast<t_SpiKwoOD*>(p.f_listePriseCotes->get_PriseCotesOD(i))) return s;
  return nullptr;
}

TEST(SpiKwoHosted, StandardMeasurementsReachTheProjectAndTheRig) {
  ApplicationSpi();
  SetUnitesGeometrie(MetresSpi());
  testsupport::ScriptedDialogs dialogues;
  RegisterMeasurementSheetClasses();
  TMemoryStream flux;
  {
    // The inner scope destroys this project before the load, so what follows can rest only on what
    // went through the stream.
    t_TrimoraViewerProject source;
    auto bateau = std::make_unique<t_BoatGenOD>();
    bateau->f_I = 12;
    bateau->f_J = 4;
    bateau->f_BASRoof = 1.2f;
    source.AjouterPriseCotes(std::move(bateau), -1);
    auto spi = std::make_unique<t_SpiKwoOD>();
    spi->f_identificateur = "SPI";
    source.AjouterPriseCotes(std::move(spi), 0);
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  t_TrimoraViewerProject projet;
  ASSERT_EQ(LireProjetSpi(flux, projet), 0);
  auto* bateau = dynamic_cast<t_BoatGenOD*>(projet.GetPriseCotesBateau());
  t_SpiKwoOD* spi = FeuilleSpi(projet);
  ASSERT_TRUE(bateau && spi);

  // Declared after projet, so the windows are destroyed before the sheets they point to.
  TFormGeometryBoatKwo hote(nullptr, 96);
  auto fenetre = std::make_unique<TFormGeometrySpiKwo>(nullptr, 96);
  // Taken before the window is moved into the host, and valid while the host lives.
  TFormGeometrySpiKwo* voile = fenetre.get();
  voile->SetGeometry(spi);
  voile->SetNewPC(false);
  std::string e;
  voile->FillInterfaceWithGeometry(e);
  hote.associateFormGeometryVoile(std::move(fenetre));
  hote.SetGeometry(bateau);
  hote.SetNewPC(false);
  hote.FillInterfaceWithGeometry(e);
  int appels = 0;
  // The host calls this on Ok, and here it is the callback that copies both windows into their
  // sheets. It captures locals by reference, so it must not run after the test ends.
  hote.f_ValidPriseCotesProc = [&](TFormGeometry* p_bateau, TFormGeometry* p_voile, bool, bool, t_PriseCotesOD* p_prise,
                                   const std::string&) {
    ++appels;
    EXPECT_EQ(p_prise, spi);
    p_bateau->FillGeometryWithInterface();
    p_voile->FillGeometryWithInterface();
  };
  hote.show();
  // Choosing the sail's tab is what brings in the boat's values: its fields were filled from a
  // sheet with no dimensions, and now show I 12 and the roof height 1.2.
  hote.TabControlTop->setCurrentIndex(4);
  EXPECT_EQ(voile->LabeledEditISpi->text(), "12.000");  // the boat's I by default
  EXPECT_EQ(voile->LabeledEditPoleHeight->text(), "1.200");
  voile->ButtonCalculateStandardMeasurements->click();
  hote.TBXItemOk->click();
  ASSERT_EQ(appels, 1);
  EXPECT_TRUE(dialogues.texts().empty());

  // Applied to the sheet in memory and again to the one read back, so a field lost in saving is
  // told apart from one never filled. The pole length of 4 is the boat's J.
  auto verifier = [](const t_SpiKwoOD& s) {
    EXPECT_EQ(s.f_ISBOATMEASUREMENT, 0);
    EXPECT_FLOAT_EQ(s.f_SpiKwo_I, 12);
    EXPECT_FLOAT_EQ(s.f_SpiKwo_J, 4);
    EXPECT_NEAR(s.f_SpiKwo_SL, 0.95 * std::sqrt(160.0), kTolSpi);
    EXPECT_NEAR(s.f_SpiKwo_SF, 7.2, kTolSpi);
    EXPECT_NEAR(s.f_SpiKwo_SMG, 7.2, kTolSpi);
    EXPECT_NEAR(s.f_SpiKwo_Surface, 82.08, kTolSpi);
    EXPECT_FLOAT_EQ(s.f_SpiKwo_PoleLength, 4);
    EXPECT_EQ(s.f_identificateur, "SPI");
  };
  verifier(*spi);
  TMemoryStream ecrit;
  projet.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(LireProjetSpi(ecrit, relu), 0);
  t_SpiKwoOD* spiRelu = FeuilleSpi(relu);
  ASSERT_NE(spiRelu, nullptr);
  verifier(*spiRelu);

  RigPlacementInfo rig;
  rig.I = bateau->f_I;
  rig.J = bateau->f_J;
  rig.WaterlineToDeckAtMastPos = 1;
  // The sheet gets the rig's dimensions before it writes its design lines.
  spi->MAJInfoPositionnementGeometry(rig);
  TStringList des;
  spi->SaveToDES("Spi", &des);
  ASSERT_GT(des.Count(), 0);
  des_scene_measure::EnregistrerGenresMesure();
  t_elt3d_complexe racine;
  racine.reassigne_scene(&racine);
  compiler_fichier_DES("", &des, &racine, "", nullptr, nullptr, nullptr);
  EXPECT_NE(des_scene_measure::Chercher(racine, "Pole"), nullptr);
  EXPECT_TRUE(des_scene_measure::SansNaN(des));
  // This test has no fixture to drop the units for it.
  OublierUnitesGeometrie();
}

}  // namespace spi_kwo_window_test
