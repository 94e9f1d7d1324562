// The desktop file-type association: written once, rewritten when the program moves,
// quoted Exec line, and an unwritable folder reported without throwing.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop_integration.h"
#include "platform/log_hook.h"
#include "support/temp_folder.h"

namespace desktop_integration_test {

// Filled by noterAvertissement and shared by the whole process, so a test that counts warnings has
// to clear it first.
std::vector<std::string> g_journal;
void noterAvertissement(const std::string&, const std::string& p_message) { g_journal.push_back(p_message); }

std::string lire(const std::string& p_chemin) {
  std::ifstream f(p_chemin);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Points XDG_DATA_HOME into a temporary folder for each test, so registration writes there and not
// in the user's real data folder.
class Association : public ::testing::Test {
protected:
  void SetUp() override {
    const char* ancien = std::getenv("XDG_DATA_HOME");
    ancien_ = ancien ? ancien : "";
    // Unset and empty are different states of the variable; without this flag TearDown would leave
    // an empty value where there was none.
    avaitAncien_ = ancien != nullptr;
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    a_.extension = "trj";
    a_.progId = "trj_TrimoraViewer";
    // The space in the path is deliberate input for the quoting checks on the Exec line.
    a_.executable = "/opt/trimora viewer/bin/trimora-viewer";
    a_.nomApplication = "Trimora-Viewer";
    a_.icone = "/opt/trimora viewer/bin/trimora-viewer.png";
  }
  void TearDown() override {
    if (avaitAncien_)
      setenv("XDG_DATA_HOME", ancien_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  bool enregistrer() {
    // Records the program and its first argument instead of launching anything; an empty list
    // leaves just the name and a trailing space.
    return EnregistrerAssociationBureau(a_, [this](const std::string& p, const std::vector<std::string>& args) {
      lances_.push_back(p + " " + (args.empty() ? std::string() : args[0]));
    });
  }
  std::string desktop() { return folder / "data/applications/trj_TrimoraViewer.desktop"; }
  std::string mime() { return folder / "data/mime/packages/trj_TrimoraViewer.xml"; }

  testsupport::TempFolder folder;
  t_associationBureau a_;
  std::vector<std::string> lances_;
  std::string ancien_;
  bool avaitAncien_ = false;
};

TEST_F(Association, SecondRegistrationWritesNothingAndRefreshesNothing) {
  EXPECT_TRUE(enregistrer());
  // The vectors are compared in order, so the desktop database must be refreshed before the MIME
  // one.
  const std::vector<std::string> attendu = {"update-desktop-database " + (folder / "data/applications"),
                                            "update-mime-database " + (folder / "data/mime")};
  EXPECT_EQ(lances_, attendu);
  const auto date = std::filesystem::last_write_time(desktop());
  lances_.clear();
  // False here means "already up to date", while the last test gets false for failures; the result
  // alone does not tell the two apart.
  EXPECT_FALSE(enregistrer());
  EXPECT_TRUE(lances_.empty());
  // The same time stamp shows the file was left alone, which comparing its contents could not
  // show.
  EXPECT_EQ(std::filesystem::last_write_time(desktop()), date);
  const std::string x = lire(mime());
  EXPECT_NE(x.find("<glob pattern=\"*.trj\"/>"), std::string::npos) << x;
  // The expected type matches the progId in lower case, with '-' in place of '_'.
  EXPECT_NE(x.find("type=\"application/x-trj-trimoraviewer\""), std::string::npos) << x;
}

TEST_F(Association, IsSeenInPlaceOnlyWhenBothFilesNameThisProgram) {
  EXPECT_FALSE(AssociationBureauEnregistree(a_));
  enregistrer();
  EXPECT_TRUE(AssociationBureauEnregistree(a_));
  // Another program's entry under the same name is not this one's.
  t_associationBureau autre = a_;
  autre.executable = "/elsewhere/trimora-viewer";
  EXPECT_FALSE(AssociationBureauEnregistree(autre));
  // The desktop file is still there; losing the MIME package alone is enough for the association
  // to count as absent.
  std::filesystem::remove(mime());
  EXPECT_FALSE(AssociationBureauEnregistree(a_));
}

TEST_F(Association, ExecQuotesTheProgramAndPassesTheFile) {
  enregistrer();
  const std::string d = lire(desktop());
  EXPECT_NE(d.find("Exec=\"/opt/trimora viewer/bin/trimora-viewer\" %f\n"), std::string::npos) << d;
  EXPECT_NE(d.find("MimeType=application/x-trj-trimoraviewer;\n"), std::string::npos) << d;
  EXPECT_NE(d.find("Icon=/opt/trimora viewer/bin/trimora-viewer.png\n"), std::string::npos) << d;
  // Characters the Exec rules reserve are escaped inside the quotes.
  a_.executable = "/a$b/\"c\"/d%e\\f";
  EXPECT_NE(ContenuFichierDesktop(a_).find("Exec=\"/a\\\\$b/\\\\\"c\\\\\"/d%%e\\\\\\\\f\" %f\n"), std::string::npos)
      << ContenuFichierDesktop(a_);
}

TEST_F(Association, MovingTheProgramRewritesTheCommandAndTheIconOnly) {
  enregistrer();
  lances_.clear();
  a_.executable = "/usr/local/bin/trimora-viewer";
  a_.icone = "/usr/local/bin/trimora-viewer.png";
  EXPECT_TRUE(enregistrer());
  // Only the desktop database is refreshed: the MIME package does not change with the program's
  // location.
  const std::vector<std::string> attendu = {"update-desktop-database " + (folder / "data/applications")};
  EXPECT_EQ(lances_, attendu);
  const std::string d = lire(desktop());
  EXPECT_NE(d.find("Exec=\"/usr/local/bin/trimora-viewer\" %f"), std::string::npos);
  EXPECT_NE(d.find("Icon=/usr/local/bin/trimora-viewer.png"), std::string::npos);
}

TEST_F(Association, RefusedNamesAndUnwritableFoldersAreReportedNotThrown) {
  g_journal.clear();
  const PlatformWarningSink avant = SetPlatformWarningSink(noterAvertissement);
  // A name that would climb out of the folder must be refused before anything is created, hence
  // the check that "data" does not exist.
  a_.extension = "../x";
  EXPECT_FALSE(enregistrer());
  EXPECT_FALSE(std::filesystem::exists(folder / "data"));
  // Back to a valid name, so the next refusal can only come from the blocked folder.
  a_.extension = "trj";
  // A plain file where the folder should be.
  std::ofstream(folder / "data") << "not a folder";
  EXPECT_FALSE(enregistrer());
  EXPECT_TRUE(lances_.empty());
  SetPlatformWarningSink(avant);
  // The two refusals together must have left at least two warnings, since false is all the caller
  // sees.
  EXPECT_GE(g_journal.size(), 2u);
}

}  // namespace desktop_integration_test
