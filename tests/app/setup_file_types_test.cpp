// The setup window's "Desktop and network" panel: the project file type is registered only
// by its button and only for an installed viewer; the version check at start is a switch
// the user turns on.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FormSetupTrimora.h"
#include "app/dialogs_qt_app.h"
#include "app/file_association.h"
#include "app/startup.h"
#include "config/placeholder_addresses.h"
#include "support/temp_folder.h"

namespace setup_file_types_test {

namespace fs = std::filesystem;
using dialogs_qt_app::dialogsApplication;

std::string lire(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class PanneauBureau : public ::testing::Test {
protected:
  void SetUp() override {
    f.FormCreate();
    f.SetActivePage(f.TabSheetMisc);
    f.show();
    f.f_rafraichirBureau = [this](const std::string& p, const std::vector<std::string>&) { rafraichis.push_back(p); };
  }
  std::string desktop() const { return folder / "data/applications/trj_TrimoraViewer.desktop"; }
  std::string libelle() const { return f.LabelFileTypes->text().toStdString(); }

  testsupport::TempFolder folder;  // the program's folder is folder/bin
  bool application = (dialogsApplication(), true);  // before any widget
  TFormSetupTrimora f;
  std::vector<std::string> rafraichis;
};

TEST_F(PanneauBureau, FromTheBuildTreeTheButtonIsOffAndNothingIsRegistered) {
  f.Initialise(t_configRecord{}, nullptr);
  EXPECT_FALSE(f.ButtonRegisterFileTypes->isEnabled());
  EXPECT_EQ(libelle(), "Only an installed viewer opens project files from the desktop (make install); this one "
                       "runs from its build folder.");
  QTest::mouseClick(f.ButtonRegisterFileTypes, Qt::LeftButton);
  // Even when asked, a program outside an installation writes nothing.
  EXPECT_EQ(EnregistrerAssociationProjets(f.f_rafraichirBureau), t_resultatAssociation::NonInstalle);
  EXPECT_FALSE(fs::exists(folder / "data/applications"));
  EXPECT_FALSE(fs::exists(folder / "data/mime"));
  EXPECT_TRUE(rafraichis.empty());
}

TEST_F(PanneauBureau, AnInstalledViewerRegistersItselfWhenTheButtonIsClicked) {
  fs::create_directories(folder.path() / "share/trimora-viewer");
  folder.write("bin/trimora-viewer.png", "icon");
  f.Initialise(t_configRecord{}, nullptr);
  ASSERT_TRUE(f.ButtonRegisterFileTypes->isEnabled());
  EXPECT_EQ(libelle(), "Project files (.trj) do not open with this viewer.");
  EXPECT_FALSE(fs::exists(desktop()));  // opening the window registers nothing

  QTest::mouseClick(f.ButtonRegisterFileTypes, Qt::LeftButton);
  EXPECT_EQ(libelle(), "Project files (.trj) now open with this viewer.");
  const std::string d = lire(desktop());
  EXPECT_NE(d.find("Exec=\"" + CheminProgrammeCourant() + "\" %f\n"), std::string::npos) << d;
  EXPECT_EQ(fs::path(CheminProgrammeCourant()).parent_path(), folder.path() / "bin");
  EXPECT_NE(d.find("Icon=" + (folder / "bin/trimora-viewer.png") + "\n"), std::string::npos) << d;
  EXPECT_EQ(rafraichis, (std::vector<std::string>{"update-desktop-database", "update-mime-database"}));

  // A second click changes nothing; a window opened later sees the association.
  rafraichis.clear();
  QTest::mouseClick(f.ButtonRegisterFileTypes, Qt::LeftButton);
  EXPECT_EQ(libelle(), "Project files (.trj) open with this viewer.");
  EXPECT_TRUE(rafraichis.empty());
  f.Initialise(t_configRecord{}, nullptr);
  EXPECT_EQ(libelle(), "Project files (.trj) open with this viewer.");
}

TEST_F(PanneauBureau, TheVersionCheckIsASwitchOffUntilTheUserTurnsItOn) {
  t_configRecord r;
  r.KwoOnlineServices.Host = "https://updates.trimora-sails.org/";
  f.Initialise(r, nullptr);
  EXPECT_FALSE(f.CheckBoxCheckNewVersionAtStart->isChecked());
  EXPECT_FALSE(VerificationVersionPermise(r));
  QTest::mouseClick(f.CheckBoxCheckNewVersionAtStart, Qt::LeftButton);
  f.EcrireControles();
  EXPECT_TRUE(f.f_config.Misc.CheckNewVersionAtStart);
  EXPECT_TRUE(VerificationVersionPermise(f.f_config));
  // On, but with the address the settings start with: nobody is asked.
  f.f_config.KwoOnlineServices.Host = kDefaultOnlineServicesHost;
  EXPECT_FALSE(VerificationVersionPermise(f.f_config));
}

}  // namespace setup_file_types_test
