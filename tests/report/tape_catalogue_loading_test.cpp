/*
 * Checks that the tape catalogue is read at most once per software object, and which file it comes
 * from. The tests write a catalogue into a temporary folder, point the configuration or the active
 * project at it, and compare the tape count with what LoadTapeCatalogue returns: the path it read,
 * or an empty text when it read nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "sail/fibres/tape_catalogue_registration.h"
#include "sail/zones/catalogue_tapes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace tape_catalogue_loading_test {

// A text catalogue of 22 property lines with the given tapes in columns.
std::string CatalogueText(const std::string& p_names) {
  // The heading plus 21 rows make the 22 lines; row 1 is "L1;x;1;1". Rows carry two values even
  // under a single name, and the tape count follows the names.
  std::string t = "Label;Label;" + p_names + "\r\n";
  for (int i = 1; i < 22; ++i) t += "L" + std::to_string(i) + ";x;" + std::to_string(i) + ";" + std::to_string(i) + "\r\n";
  return t;
}

void Write(const std::string& p_file, const std::string& p_text) {
  fs::create_directories(fs::path(p_file).parent_path());
  std::ofstream(p_file, std::ios::binary) << p_text;
}

}  // namespace tape_catalogue_loading_test

using namespace tape_catalogue_loading_test;

TEST(TapeCatalogueLoading, LoadedOncePerRun) {
  RegisterTapeCatalogue();
  testsupport::TempFolder folder;
  const std::string file = folder / "lib/Tapes.csv";
  Write(file, CatalogueText("Tape A;Tape B"));
  t_TrimoraSoftware software;
  software.Config().Paths.TapesFile = file;
  EXPECT_EQ(software.LoadTapeCatalogue(), file);
  ASSERT_NE(software.TapeCatalogue(), nullptr);
  EXPECT_EQ(software.TapeCatalogue()->Count(), 2);
  // Nothing is read the second time, so the path is empty and the count stays 2 instead of
  // doubling.
  EXPECT_EQ(software.LoadTapeCatalogue(), "");
  EXPECT_EQ(software.TapeCatalogue()->Count(), 2);
}

TEST(TapeCatalogueLoading, FailureIsNotRetried) {
  RegisterTapeCatalogue();
  testsupport::TempFolder folder;
  t_TrimoraSoftware software;
  software.Config().Paths.TapesFile = folder / "missing.csv";
  EXPECT_EQ(software.LoadTapeCatalogue(), "");
  ASSERT_NE(software.TapeCatalogue(), nullptr);
  // The file now exists, but the failed attempt already counted as the load, so the catalogue
  // object stays present and empty.
  Write(folder / "missing.csv", CatalogueText("Tape A"));
  EXPECT_EQ(software.LoadTapeCatalogue(), "");
  EXPECT_EQ(software.TapeCatalogue()->Count(), 0);
}

TEST(TapeCatalogueLoading, LegacyWorkbookFallsBackToTheTextBesideIt) {
  RegisterTapeCatalogue();
  testsupport::TempFolder folder;
  const std::string project = folder / "project";
  Write(project + "/P_Tapes.xls", std::string("\xD0\xCF\x11\xE0", 4));
  Write(project + "/P_Tapes.csv", CatalogueText("Tape C"));
  t_TrimoraSoftware software;
  software.Config().Paths.UseProjectLibraryFiles = true;
  software.f_projectActive = true;
  software.f_currentProjectPath = project + "/Boat.trd";
  // GetTapesFile still names the workbook; only the path returned by the load shows that the text
  // file was read.
  ASSERT_EQ(software.GetTapesFile(), project + "/P_Tapes.xls");
  EXPECT_EQ(software.LoadTapeCatalogue(), project + "/P_Tapes.csv");
  ASSERT_EQ(software.TapeCatalogue()->Count(), 1);
  EXPECT_EQ(software.TapeCatalogue()->get_element(0)->TapeName(), "Tape C");
}
