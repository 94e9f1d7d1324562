// The material library and the stiffness calculator as a new user meets them: the library
// the program ships, seeded into the user's data folder, opened from "Tools"; its cloths,
// their colours, and one stiffness unit from the calculator to the saved file and the
// report's look-up.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/material_library.h"
#include "platform/system_folders.h"
#include "structure/material_library_logic.h"
#include "structure/window/UnitFormClothStiffnessMatrixCalculator.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace material_library_app_test {

std::string lireFichier(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The fields of the file line that starts with the cloth's name.
std::vector<std::string> champsDe(const std::string& p_texte, const std::string& p_nom) {
  std::istringstream lignes(p_texte);
  for (std::string ligne; std::getline(lignes, ligne);) {
    if (ligne.rfind(p_nom + ";", 0) != 0) continue;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    std::vector<std::string> champs;
    std::string champ;
    std::istringstream l(ligne);
    while (std::getline(l, champ, ';')) champs.push_back(champ);
    return champs;
  }
  return {};
}

class BibliothequeLivree : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    // The program's own data beside it, seeded into the user's folder at start-up.
    const std::filesystem::path livree = folder / "bin/Elements/Materials.csv";
    std::filesystem::create_directories(livree.parent_path());
    std::filesystem::copy_file(testsupport::ShippedMaterialsFile(), livree);
    chargerReglages();
    demarrer();
    fenetre().TimerFileLoading->stop();
    // The report reaches the library window as the program's start-up lets it.
    BrancherGetterFormMaterialLibrary(GetFormMaterialLibrary);
    fenetre().TBXItemMaterialLibrary->trigger();
    bibliotheque = dynamic_cast<TFormMaterialLibrary*>(GetFormMaterialLibrary());
    ASSERT_NE(bibliotheque, nullptr);
    ASSERT_TRUE(bibliotheque->isVisible());
  }
  void TearDown() override {
    if (bibliotheque) bibliotheque->hide();
    BrancherGetterFormMaterialLibrary(nullptr);
    ViewerFixture::TearDown();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  QTreeWidgetItem* ligne(const std::string& p_nom) {
    QTreeWidget* t = bibliotheque->ListViewMaterials;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      if (t->topLevelItem(i)->text(0).toStdString() == p_nom) return t->topLevelItem(i);
    return nullptr;
  }

  TFormMaterialLibrary* bibliotheque = nullptr;
};

TEST_F(BibliothequeLivree, TheShippedClothsShowAtOpeningWithTheirColours) {
  EXPECT_EQ(config().Paths.MaterialsFile, DossierDonneesUtilisateur() + "/Elements/Materials.csv");
  QTreeWidget* t = bibliotheque->ListViewMaterials;
  std::vector<std::string> noms;
  for (int i = 0; i < t->topLevelItemCount(); ++i) noms.push_back(t->topLevelItem(i)->text(0).toStdString());
  EXPECT_EQ(noms, (std::vector<std::string>{"Polyester Woven 220 Blue", "Polyester Woven 280", "Polyester Woven 340",
                                            "Laminate Grey 12", "Nylon 0.75 oz"}));
  EXPECT_EQ(t->headerItem()->text(10).toStdString(), "A-");
  // The swatch inside its black outline is the cloth's colour.
  const struct {
    const char* nom;
    QColor couleur;
  } echantillons[] = {{"Polyester Woven 220 Blue", QColor(0x46, 0x82, 0xBE)},
                      {"Laminate Grey 12", QColor(0x78, 0x78, 0x80)},
                      {"Nylon 0.75 oz", QColor(0xC8, 0x3C, 0x3C)},
                      {"Polyester Woven 280", QColor(0xEE, 0xEE, 0xE4)}};
  for (const auto& e : echantillons) {
    QTreeWidgetItem* l = ligne(e.nom);
    ASSERT_NE(l, nullptr) << e.nom;
    const QImage image = l->icon(5).pixmap(12, 12).toImage();
    ASSERT_FALSE(image.isNull()) << e.nom;
    EXPECT_EQ(image.pixelColor(6, 6).name().toStdString(), e.couleur.name().toStdString()) << e.nom;
    EXPECT_EQ(image.pixelColor(2, 6), QColor(Qt::black)) << e.nom;
  }
}

// 2500 MPa x 0.25 mm in the calculator gives the N/m values the shipped library holds for
// that cloth; "Ok" hands them to the library's fields, "Modify" and saving write them, and
// the report's look-up reads them: one unit from end to end.
TEST_F(BibliothequeLivree, TheCalculatorTheLibraryTheFileAndTheReportAgreeOnAStiffness) {
  const std::string nom = "Polyester Woven 220 Blue";
  const std::vector<std::string> livres = champsDe(lireFichier(config().Paths.MaterialsFile), nom);
  ASSERT_GE(livres.size(), 19u);
  QTreeWidgetItem* l = ligne(nom);
  ASSERT_NE(l, nullptr);
  l->setSelected(true);
  // Fields in the table's order: M11 M21 M31 M12 M22 M32 M13 M23 M33, file columns 10 to 18.
  for (size_t k = 0; k < 9; ++k)
    EXPECT_EQ(bibliotheque->JvEditSM[k]->text().toStdString(), livres[10 + k]) << "M" << k;

  TFormClothStiffnessMatrixCalculator* calculateur = nullptr;
  std::string memoFinal;
  QTimer::singleShot(0, bibliotheque, [&] {
    // The calculator the link shows, modal; anything else is closed so the test goes on.
    QWidget* modale = QApplication::activeModalWidget();
    calculateur = dynamic_cast<TFormClothStiffnessMatrixCalculator*>(modale);
    if (!calculateur) {
      if (modale) modale->close();
      return;
    }
    calculateur->PageControlCalculationType->setCurrentIndex(1);
    calculateur->EditMode2Thickness->setText("0.25");
    calculateur->EditMode2YoungModulus->setText("2500");
    calculateur->ButtonCalculate->click();
    memoFinal = calculateur->MemoStiffnessMatrixFinal->toPlainText().toStdString();
    calculateur->TBXItemOk->click();
  });
  bibliotheque->LinkMatrixCalculator->click();
  ASSERT_NE(calculateur, nullptr);
  EXPECT_EQ(memoFinal, "  686813   206044        0\n  206044   686813        0\n       0        0   240385");

  // The calculated matrix row by row against the library's fields, each within half a N/m.
  const double calcule[9] = {686813, 206044, 0, 206044, 686813, 0, 0, 0, 240385};
  const size_t champ[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};  // row-by-row term -> JvEditSM index
  for (size_t k = 0; k < 9; ++k) {
    const std::string texte = bibliotheque->JvEditSM[champ[k]]->text().toStdString();
    EXPECT_NEAR(std::stod(texte), calcule[k], 0.5) << "term " << k << ": " << texte;
    EXPECT_NEAR(std::stod(livres[10 + champ[k]]), calcule[k], 0.5) << "term " << k;
  }
  bibliotheque->ButtonModify->click();
  dialogs.clear();
  dialogs.scriptAnswer(mrYes);
  bibliotheque->close();
  ASSERT_EQ(dialogs.texts(), (std::vector<std::string>{"Your main material library has changed. Do you want to save it?",
                                                       "Trimora main material library saved."}));
  const std::vector<std::string> ecrits = champsDe(lireFichier(config().Paths.MaterialsFile), nom);
  ASSERT_GE(ecrits.size(), 19u);
  bool trouve = false;
  ASSERT_NE(MaterialLibrary(), nullptr);
  const t_material rapport = MaterialLibrary()->GetMaterial(nom, "Blue", trouve, /*p_ignoreColor=*/false);
  ASSERT_TRUE(trouve);
  const std::string t_material::*termes[9] = {&t_material::f_SM11, &t_material::f_SM21, &t_material::f_SM31,
                                               &t_material::f_SM12, &t_material::f_SM22, &t_material::f_SM32,
                                               &t_material::f_SM13, &t_material::f_SM23, &t_material::f_SM33};
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_NEAR(std::stod(ecrits[10 + k]), std::stod(livres[10 + k]), 0.5) << "column " << 10 + k;
    EXPECT_EQ(rapport.*termes[k], ecrits[10 + k]) << "column " << 10 + k;
  }
  EXPECT_EQ(MaterialLibrary()->GetMaterialSurfaceWeightGrM2(nom, "Blue"), "220");
}

}  // namespace material_library_app_test
