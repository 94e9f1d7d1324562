// The material library window as a user sees it: each stiffness-matrix term sits over its
// own field.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/material_library.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace material_library_display_test {

// Writes three cloths to a materials file in a temporary folder, opens a real window on it and
// compares the widget rectangles Qt has laid out. SetUp must store the file path in the
// configuration before FormCreate runs. The one test then reads label and field positions from the
// shown window.
void Application() {
  // Static, since QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char nom[] = "test_structure";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class AffichageBibliotheque : public ::testing::Test {
protected:
  void SetUp() override {
    Application();
    CreateTrimoraSoftware();
    t_materialList l(false);
    for (const char* nom : {"Dacron 170", "Dacron 220", "Laminate X"}) {
      t_material m;
      m.f_FullName = nom;
      m.f_Company = "Kwo";
      m.f_surfaceWeightGrM2 = "170";
      l.ajouter(m);
    }
    const std::string fichier = dossier / "materials.csv";
    l.SaveMaterialListToFile(fichier, ";");
    t_configRecord& c = TrimoraSoftware->Config();
    c.Paths.MaterialsFile = fichier;
    c.confWindows.confFormMaterialLibrary.width = -1;
    fenetre = std::make_unique<TFormMaterialLibrary>();
    fenetre->FormCreate();
    fenetre->show();
    // Lets pending layout and show events run, so that the geometries read later are final.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first: on being freed it stores its placement in the configuration.
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::unique_ptr<TFormMaterialLibrary> fenetre;
};

TEST_F(AffichageBibliotheque, EachStiffnessTermLabelSitsOverItsField) {
  TFormMaterialLibrary& f = *fenetre;
  // Column by column, the order of JvEditSM: index 5 is SM32, (2 - 1) * 3 + (3 - 1).
  const char* termes[9] = {"SM11", "SM21", "SM31", "SM12", "SM22", "SM32", "SM13", "SM23", "SM33"};
  int hautLabels = -1, hautChamps = -1;
  for (int k = 0; k < 9; ++k) {
    auto* label = f.findChild<QLabel*>(QStringLiteral("Label%1").arg(termes[k]));
    ASSERT_NE(label, nullptr) << termes[k];
    // The caption drops the leading S: "SM11" is shown as "M11".
    EXPECT_EQ(label->text().toStdString(), std::string(termes[k] + 1));
    QLineEdit* champ = f.JvEditSM[size_t(k)];
    const QRect l = label->geometry(), c = champ->geometry();
    EXPECT_EQ(l.left(), c.left()) << termes[k] << ": same column";
    EXPECT_EQ(l.width(), c.width()) << termes[k];
    EXPECT_LE(l.bottom(), c.top()) << termes[k] << ": above its field";
    // The first term sets the reference heights for the other eight.
    if (k == 0) {
      hautLabels = l.top();
      hautChamps = c.top();
    }
    EXPECT_EQ(l.top(), hautLabels) << termes[k] << ": one row of labels";
    EXPECT_EQ(c.top(), hautChamps) << termes[k] << ": one row of fields";
  }
  // The weight and thickness fields share the terms' row.
  EXPECT_EQ(f.JvEditSurfaceWeight->geometry().top(), hautChamps);
  EXPECT_EQ(f.JvEditThickness->geometry().top(), hautChamps);
}

}  // namespace material_library_display_test
