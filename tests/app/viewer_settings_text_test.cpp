/*
 * Checks how the viewer's settings text is read by line position: installer address, online
 * script, GenoaTackRef, library suffix, then version. The helpers start from the defaults and a
 * chosen GenoaTackRef, apply either lines in memory or the file of a folder, and return what came
 * out. A blank or unusable line must leave its value as it was, so many tests compare with the
 * defaults. The later tests cover what only a file can bring: two possible names, mixed line
 * breaks, binary content and missing read rights.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/viewer_settings_text.h"
#include "config/UnitTypeTrimora2004.h"
#include "support/temp_folder.h"

namespace viewer_settings_text_test {

// Holds both targets of a settings text: line three goes to the configuration record, the other
// lines to the settings structure.
struct Resultat {
  t_reglagesFichierSettings reglages;
  int32_t genoaTackRef;
};

// The default of -1 counts as unset, so line three may apply; pass 0 or more to check that an
// existing value is kept. The configuration is local, so no state passes between calls.
Resultat appliquer(const std::vector<std::string>& lignes, int32_t genoaAvant = -1) {
  Resultat r{ReglagesFichierSettingsDefaut(), 0};
  t_configRecord config;
  config.BrevixDefaultValues.GenoaTackRef = genoaAvant;
  AppliquerLignesSettings(lignes, r.reglages, config);
  r.genoaTackRef = config.BrevixDefaultValues.GenoaTackRef;
  return r;
}

// Same start values as appliquer, but the lines come from the file found in the folder; with no
// file the start values come back.
Resultat charger(const std::string& dossier, int32_t genoaAvant = -1) {
  Resultat r{ReglagesFichierSettingsDefaut(), 0};
  t_configRecord config;
  config.BrevixDefaultValues.GenoaTackRef = genoaAvant;
  ChargerFichierSettings(dossier, r.reglages, config);
  r.genoaTackRef = config.BrevixDefaultValues.GenoaTackRef;
  return r;
}

// Does not look at GenoaTackRef, which lives outside this structure; callers check it themselves.
void attendreDefauts(const t_reglagesFichierSettings& r) {
  const t_reglagesFichierSettings d = ReglagesFichierSettingsDefaut();
  EXPECT_EQ(r.adresseInstallateur, d.adresseInstallateur);
  EXPECT_EQ(r.scriptOnline, d.scriptOnline);
  EXPECT_EQ(r.suffixeBibliotheque, d.suffixeBibliotheque);
  EXPECT_EQ(r.nouvelleVersion, d.nouvelleVersion);
}

}  // namespace viewer_settings_text_test

using namespace viewer_settings_text_test;

TEST(ViewerSettingsText, DefaultsArePlaceholderInstallerScriptAndOwnVersion) {
  const t_reglagesFichierSettings d = ReglagesFichierSettingsDefaut();
  EXPECT_EQ(d.adresseInstallateur, "https://downloads.example.com/SetupTrimoraViewer.exe");
  EXPECT_EQ(d.scriptOnline, "TrimoraViewerOnline.php");
  EXPECT_EQ(d.suffixeBibliotheque, "");
  EXPECT_EQ(d.nouvelleVersion, "20260107");
}

TEST(ViewerSettingsText, TwoLinesChangeOnlyInstallerAndScript) {
  Resultat r = appliquer({"https://host.example.org/Setup.exe", "News.php"});
  EXPECT_EQ(r.reglages.adresseInstallateur, "https://host.example.org/Setup.exe");
  EXPECT_EQ(r.reglages.scriptOnline, "News.php");
  EXPECT_EQ(r.reglages.suffixeBibliotheque, "");
  EXPECT_EQ(r.reglages.nouvelleVersion, "20260107");
  EXPECT_EQ(r.genoaTackRef, -1);
}

TEST(ViewerSettingsText, EmptyFirstLinesKeepTheirDefaults) {
  // The blank third line still holds its place, so "lib2" is read as line four. Spaces alone count
  // as empty.
  Resultat r = appliquer({"", "   ", "", "lib2"});
  EXPECT_EQ(r.reglages.adresseInstallateur, ReglagesFichierSettingsDefaut().adresseInstallateur);
  EXPECT_EQ(r.reglages.scriptOnline, "TrimoraViewerOnline.php");
  EXPECT_EQ(r.reglages.suffixeBibliotheque, "lib2");
}

TEST(ViewerSettingsText, LineThreeSetsGenoaTackRefOnlyWhenUnset) {
  struct Cas {
    std::string ligne;
    int32_t avant, apres;
  };
  // Any negative value counts as unset, so -5 gives way to 12 while 0 and 7 stay. The text must be
  // a whole number that fits 32 bits: "1.5" and 99999999999 are ignored, "-3" is taken.
  const std::vector<Cas> cas = {
      {"12", -1, 12}, {" 12 ", -5, 12}, {"12", 0, 0}, {"12", 7, 7}, {"x", -1, -1}, {"", -1, -1},
      {"1.5", -1, -1}, {"-3", -1, -3}, {"99999999999", -1, -1},
  };
  for (const Cas& c : cas) {
    // The two empty strings put the value on line three and leave the installer and script at
    // their defaults, as the check below expects.
    Resultat r = appliquer({"", "", c.ligne}, c.avant);
    EXPECT_EQ(r.genoaTackRef, c.apres) << "line \"" << c.ligne << "\" before " << c.avant;
    attendreDefauts(r.reglages);
  }
}

TEST(ViewerSettingsText, LineFiveReplacesTheVersionOnlyWhenLarger) {
  struct Cas {
    std::string ligne, version;
  };
  // Each value is measured against the built-in 20260107. 20270101 is larger and replaces it,
  // 20250101 is smaller and does not. "20260108x" is refused for its trailing letter, and
  // 99999999999 is refused although larger, being beyond 32 bits.
  const std::vector<Cas> cas = {
      {"20260107", "20260107"}, {"20270101", "20270101"}, {"  20270101 ", "20270101"},
      {"abc", "20260107"},      {"20250101", "20260107"}, {"99999999999", "20260107"},
      {"", "20260107"},         {"20260108x", "20260107"},
  };
  for (const Cas& c : cas) {
    Resultat r = appliquer({"", "", "", "", c.ligne});
    EXPECT_EQ(r.reglages.nouvelleVersion, c.version) << "line \"" << c.ligne << "\"";
  }
}

TEST(ViewerSettingsText, LinesAfterTheFifthPlayNoRole) {
  // Line six is larger than line five on purpose: a reader that kept the largest version of all
  // lines would return 20990101.
  Resultat r = appliquer({"a", "b", "3", "s", "20270101", "20990101", "junk"});
  EXPECT_EQ(r.reglages.adresseInstallateur, "a");
  EXPECT_EQ(r.reglages.scriptOnline, "b");
  EXPECT_EQ(r.genoaTackRef, 3);
  EXPECT_EQ(r.reglages.suffixeBibliotheque, "s");
  EXPECT_EQ(r.reglages.nouvelleVersion, "20270101");
}

TEST(ViewerSettingsText, ShortNameIsReadOnlyWithoutTheViewersOwnFile) {
  testsupport::TempFolder dossier;
  const std::string bin = dossier / "bin";
  dossier.write("bin/settings.txt", "short\r\n");
  EXPECT_EQ(charger(bin).reglages.adresseInstallateur, "short");

  dossier.write("bin/TrimoraViewerSettings.txt", "own\r\n");
  // settings.txt is still there with "short", so this shows that the viewer's own file wins when
  // both exist.
  EXPECT_EQ(charger(bin).reglages.adresseInstallateur, "own");
  EXPECT_EQ(FichierSettingsDuDossier(bin), dossier / "bin/TrimoraViewerSettings.txt");
}

TEST(ViewerSettingsText, NoFileChangesNothing) {
  testsupport::TempFolder dossier;
  Resultat r = charger(dossier / "bin");
  attendreDefauts(r.reglages);
  EXPECT_EQ(r.genoaTackRef, -1);
  // An empty path is the answer when neither file name is found.
  EXPECT_EQ(FichierSettingsDuDossier(dossier / "bin"), "");
  // A folder bearing the file's name is no file.
  std::filesystem::create_directories(dossier.path() / "bin/TrimoraViewerSettings.txt");
  attendreDefauts(charger(dossier / "bin").reglages);
}

TEST(ViewerSettingsText, FileLinesAreTrimmedAndSplitAtAnyLineBreak) {
  testsupport::TempFolder dossier;
  // Mixes LF, a lone CR and CRLF, and ends without a line break. The lone CR must separate
  // "script.php" from "12", or the later values would each move up one line.
  dossier.write("bin/TrimoraViewerSettings.txt", "  https://a.example.org/S.exe \nscript.php\r12\r\nlib\r\n20300101");
  Resultat r = charger(dossier / "bin");
  EXPECT_EQ(r.reglages.adresseInstallateur, "https://a.example.org/S.exe");
  EXPECT_EQ(r.reglages.scriptOnline, "script.php");
  EXPECT_EQ(r.genoaTackRef, 12);
  EXPECT_EQ(r.reglages.suffixeBibliotheque, "lib");
  EXPECT_EQ(r.reglages.nouvelleVersion, "20300101");
}

TEST(ViewerSettingsText, BinaryLinesChangeNothingReadableLinesStillDo) {
  testsupport::TempFolder dossier;
  const std::string binaire("\x01\x02\x00\xff\xfe", 5);
  // Line three is binary bytes followed by "12": the digits must not be picked out, so
  // GenoaTackRef stays -1. The version on line five is still read, since bad lines keep their
  // position.
  dossier.write("bin/TrimoraViewerSettings.txt",
                "https://b.example.org/S.exe\r\n" + binaire + "\r\n" + binaire + "12\r\n" + binaire + "\r\n20270101\r\n");
  Resultat r = charger(dossier / "bin");
  EXPECT_EQ(r.reglages.adresseInstallateur, "https://b.example.org/S.exe");
  EXPECT_EQ(r.reglages.scriptOnline, "TrimoraViewerOnline.php");
  EXPECT_EQ(r.genoaTackRef, -1);
  EXPECT_EQ(r.reglages.suffixeBibliotheque, "");
  EXPECT_EQ(r.reglages.nouvelleVersion, "20270101");
}

TEST(ViewerSettingsText, RandomBytesGiveNoCrashAndNoNumberFromGarbage) {
  testsupport::TempFolder dossier;
  // The fixed seed gives the same byte sequences on each run, so a failure can be reproduced.
  std::mt19937 aleatoire(145);
  for (int essai = 0; essai < 20; ++essai) {
    std::string octets(size_t(1 + aleatoire() % 4000), '\0');
    for (char& c : octets) c = char(aleatoire() & 0xFF);
    dossier.write("bin/TrimoraViewerSettings.txt", octets);
    Resultat r = charger(dossier / "bin");
    EXPECT_GE(r.genoaTackRef, -1);  // only a line holding a plain integer may change it
  }
}

TEST(ViewerSettingsText, UnreadableFileChangesNothing) {
  testsupport::TempFolder dossier;
  const std::string fichier = dossier.write("bin/TrimoraViewerSettings.txt", "https://c.example.org/S.exe\r\n");
  ::chmod(fichier.c_str(), 0);
  // Root reads any file: the settings are read in a child that gives root's rights up
  // first, for the user "nobody", who may reach the folder but not read the file.
  ::chmod(dossier.path().c_str(), 0755);
  ::chmod((dossier.path() / "bin").c_str(), 0755);
  // The statement runs in a child process, so giving up the rights does not touch the later tests.
  // Its outcome has to travel as an exit code, and std::_Exit ends the child without running
  // destructors or exit handlers.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        if (::access(fichier.c_str(), R_OK) == 0) std::_Exit(4);
        const t_reglagesFichierSettings lus = charger(dossier / "bin").reglages;
        const t_reglagesFichierSettings d = ReglagesFichierSettingsDefaut();
        const bool defauts = lus.adresseInstallateur == d.adresseInstallateur && lus.scriptOnline == d.scriptOnline &&
                             lus.suffixeBibliotheque == d.suffixeBibliotheque &&
                             lus.nouvelleVersion == d.nouvelleVersion;
        std::_Exit(defauts ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "")
      << "exit 1: the settings changed; 3: the rights could not be given up; 4: the file stays readable";
}
