/*
 * Checks which library file the software object answers with: a tape file beside the active
 * project or the configured one, the configured materials and templates files, and the place of
 * the group template. The tests set paths in the configuration, create files in a temporary folder
 * where the answer depends on what exists, and compare the resulting path. The last test covers an
 * object for which no services were registered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace library_files_test {

// The parent folders come first, because opening an output stream does not create them.
void Touch(const std::string& p_file) {
  fs::create_directories(fs::path(p_file).parent_path());
  std::ofstream(p_file) << "x";
}

// One row of the tape table: the files put into the project folder and the one that must be chosen
// among them.
struct TapeCase {
  const char* label;
  bool useProjectFiles;
  std::vector<const char*> beside;
  const char* expected;  // a name in the project folder, or "" for Paths.TapesFile
};

}  // namespace library_files_test

using namespace library_files_test;

TEST(LibraryFiles, GetTapesFileTable) {
  // Taken together, the rows give the order xlsx, xls, csv, whatever order the files were created
  // in.
  const TapeCase kCases[] = {
      {"xls before csv", true, {"P_Tapes.xls", "P_Tapes.csv"}, "P_Tapes.xls"},
      {"xlsx first", true, {"P_Tapes.xls", "P_Tapes.csv", "P_Tapes.xlsx"}, "P_Tapes.xlsx"},
      {"csv alone", true, {"P_Tapes.csv"}, "P_Tapes.csv"},
      {"project files off", false, {"P_Tapes.xlsx"}, ""},
      {"nothing beside", true, {}, ""},
  };
  for (const TapeCase& c : kCases) {
    SCOPED_TRACE(c.label);
    testsupport::TempFolder folder;
    const std::string project = folder / "projects";
    // With an empty list nothing is created, so in that row the project folder does not exist
    // either and the configured file must still be answered.
    for (const char* name : c.beside) Touch(project + "/" + name);
    t_TrimoraSoftware software;
    software.Config().Paths.UseProjectLibraryFiles = c.useProjectFiles;
    // This file is never created, so the setting is answered as it stands, without a check on
    // disk.
    software.Config().Paths.TapesFile = folder / "lib/Tapes.csv";
    software.f_projectActive = true;
    // Boat.TRD does not exist either; only the folder part of its path matters for the search.
    software.f_currentProjectPath = project + "/Boat.TRD";
    const std::string expected = *c.expected ? project + "/" + c.expected : folder / "lib/Tapes.csv";
    EXPECT_EQ(software.GetTapesFile(), expected);
    // The project folder itself names the folder too.
    software.f_currentProjectPath = "  " + project + "  ";
    EXPECT_EQ(software.GetTapesFile(), expected);
    // An inactive project is not searched.
    software.f_projectActive = false;
    EXPECT_EQ(software.GetTapesFile(), folder / "lib/Tapes.csv");
  }
}

TEST(LibraryFiles, GetTapesFileWithNothingSetIsEmpty) {
  t_TrimoraSoftware software;
  software.Config().Paths.TapesFile.clear();
  // No setting and no project chosen here gives an empty answer and no exception.
  EXPECT_EQ(software.GetTapesFile(), "");
}

TEST(LibraryFiles, MaterialsAndTemplatesFilesAnswerTheSettings) {
  t_TrimoraSoftware software;
  software.Config().Paths.MaterialsFile = "/lib/Materials.xml";
  software.Config().Paths.ProductionDetailsTemplatesFile = "/lib/Templates.kvt";
  EXPECT_EQ(software.GetMaterialsFile(), "/lib/Materials.xml");
  EXPECT_EQ(software.GetProdDetailsTemplatesFile(), "/lib/Templates.kvt");
}

TEST(LibraryFiles, GroupTemplatesFileFolder) {
  testsupport::TempFolder folder;
  t_TrimoraSoftware software;
  Touch(folder / "templates/Main.kvt");
  fs::create_directories(folder / "materials");
  software.Config().Paths.MaterialsFile = folder / "materials/Materials.xml";  // need not exist
  software.Config().Paths.ProductionDetailsTemplatesFile = folder / "templates/Main.kvt";
  // The group template itself is never created: only the folder is decided by what exists, and the
  // file name is added to it.
  EXPECT_EQ(software.GetGroupProdDetailsTemplateFile(), folder / "templates/GroupProdDetailsTemplate.kvt");
  // A missing templates file: the material library's folder.
  software.Config().Paths.ProductionDetailsTemplatesFile = folder / "templates/Missing.kvt";
  EXPECT_EQ(software.GetGroupProdDetailsTemplateFile(), folder / "materials/GroupProdDetailsTemplate.kvt");
  // Neither folder exists.
  software.Config().Paths.MaterialsFile = folder / "gone/Materials.xml";
  EXPECT_EQ(software.GetGroupProdDetailsTemplateFile(), "");
  // An empty setting is treated like a folder that is gone.
  software.Config().Paths.MaterialsFile.clear();
  EXPECT_EQ(software.GetGroupProdDetailsTemplateFile(), "");
}

TEST(LibraryFiles, WithoutRegisteredServicesNothingIsLoaded) {
  testsupport::TempFolder folder;
  Touch(folder / "Main.kvt");
  t_TrimoraSoftware software;
  EXPECT_EQ(software.LoadTapeCatalogue(), "");
  // Without a catalogue this pointer is null, so callers have to test it.
  EXPECT_EQ(software.TapeCatalogue(), nullptr);
  // Main.kvt was created above, so the refusal comes from the absent service and not from an
  // absent file.
  EXPECT_FALSE(software.LoadProdDetailsTemplates(folder / "Main.kvt", false));
  EXPECT_TRUE(software.GetProdDetailVariableValue(0, "").IsNone());
  software.SaveProdDetailsTemplates(folder / "Main.kvt", -1);  // does nothing
  // Neither the refused load nor the save may record the file name.
  EXPECT_EQ(software.f_prodDetailsTemplatesFile, "");
}
