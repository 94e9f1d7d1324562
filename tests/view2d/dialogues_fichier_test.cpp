// The save dialog of the 2D windows, answered through its own widgets as a user does.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "sail_chart_window_fixture.h"
#include "support/temp_folder.h"
#include "view2d/dialogues_fichier.h"

namespace dialogues_fichier_test {

// The dialog's file type chosen by its position in the list, then the name typed and Enter.
bool Enregistrer(const std::string& p_dossier, int p_type, const char* p_nom, std::string& pv_fichier) {
  QTimer::singleShot(0, [=] {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogue, nullptr);
    auto* types = dialogue->findChild<QComboBox*>("fileTypeCombo");
    auto* nom = dialogue->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(types && nom);
    types->setFocus();
    for (int i = 0; i < p_type; ++i) QTest::keyClick(types, Qt::Key_Down);
    nom->setFocus();
    QTest::keyClicks(nom, p_nom);
    QTest::keyClick(nom, Qt::Key_Return);
  });
  return ChoisirFichierEnregistrementQt(nullptr, "Save sail chart", "Sail chart file (*.sc)|*.sc|XML file (*.xml)|*.xml",
                                        "sc", p_dossier, pv_fichier);
}

TEST(DialogueEnregistrement, ABareNameTakesTheExtensionOfTheChosenFileType) {
  sail_chart_window_fixture::Application();
  testsupport::TempFolder dossier;
  const struct {
    int type;
    const char* nom;
    const char* attendu;
  } cas[] = {{0, "chart", "chart.sc"}, {1, "chart", "chart.xml"}, {1, "chart.txt", "chart.txt"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string fichier;
    ASSERT_TRUE(Enregistrer(dossier.path().string(), c.type, c.nom, fichier));
    EXPECT_EQ(fichier, dossier / c.attendu);
  }
}

}  // namespace dialogues_fichier_test
