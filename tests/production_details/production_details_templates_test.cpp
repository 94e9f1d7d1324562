/*
 * Saves template files through the software object into a temporary folder and loads them again,
 * checking the files on disk, the lists in memory and the remembered file name. The fixture
 * registers the template support, creates the software object and offers Fill to put two known
 * templates in the main lists. Saving takes its content from the main lists, and a flag on loading
 * chooses between these and the group lists. Scripted dialogs record messages, which lets tests
 * show that a failed load reports through its return value and error text without opening a
 * dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace production_details_templates_test {

// Binary mode keeps line-end translation from changing the bytes. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadBytes(const std::string& p_file) {
  std::ifstream in(p_file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& p_file, const std::string& p_bytes) {
  // Replaces an existing file. The stream is a temporary that closes at the end of the statement,
  // so the bytes are on disk before a load opens the file.
  std::ofstream(p_file, std::ios::binary) << p_bytes;
}

// Builds a template with one item. Two calls with the same name differ only in p_value, which is
// how the backup test tells one saved file from the next.
std::unique_ptr<t_ListeElemSailProductionDetails> Template(const std::string& p_ident, const std::string& p_value) {
  auto l = std::make_unique<t_ListeElemSailProductionDetails>();
  l->f_ident = p_ident;
  auto item = std::make_unique<t_ElemSailProductionDetails>();
  item->f_title = "Cloth";
  item->f_ID = "cloth";
  item->f_datatype = t_ProductionDetailDataType::Text;
  item->f_value = p_value;
  item->f_valueFormula = "[XLS:Material0Ref]";
  l->ajouter(std::move(item));
  return l;
}

class TemplateFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registration comes before the software object is made, because the tests expect both
    // template lists to exist as soon as it is.
    RegisterProductionDetailsTemplates();
    software = std::make_unique<t_TrimoraSoftware>();
    // The group that a save with -1 should put in the file.
    software->f_userGroup = 17;
  }
  void Fill(const std::string& p_value) {
    // Emptied first, so repeated calls leave two templates. Mainsail goes in before Genoa, out of
    // alphabetical order, to make sorting on load visible.
    software->ProdDetailsTemplates()->vider();
    software->ProdDetailsTemplates()->ajouter(Template("Mainsail", p_value));
    software->ProdDetailsTemplates()->ajouter(Template("Genoa", p_value));
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const RecordingDialogs::Entry& e : dialogs.entries()) texts.push_back(e.text);
    return texts;
  }

  // Members are destroyed in reverse order: the software object goes first, while the dialogs and
  // the folder still exist.
  testsupport::TempFolder folder;
  testsupport::ScriptedDialogs dialogs;
  std::unique_ptr<t_TrimoraSoftware> software;
};

}  // namespace production_details_templates_test

using namespace production_details_templates_test;

TEST_F(TemplateFilesTest, ListsCreatedWithTheSoftwareObject) {
  ASSERT_NE(software->ProdDetailsTemplates(), nullptr);
  ASSERT_NE(software->GroupProdDetailsTemplates(), nullptr);
  EXPECT_NE(software->ProdDetailsTemplates(), software->GroupProdDetailsTemplates());
}

TEST_F(TemplateFilesTest, SaveThenLoadSortedWithTheUserGroup) {
  Fill("Dacron");
  const std::string file = folder / "new/sub/Templates.kvt";  // folders made on the way
  // The spaces around the path must be trimmed, and -1 stands for the user's own group, 17 here.
  software->SaveProdDetailsTemplates("  " + file + " ", -1);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(ReadBytes(file).substr(0, 8), "11122025");
  EXPECT_FALSE(fs::exists(folder / "new/sub/Templates.kvtbak"));  // nothing to back up

  // Emptied so that the lists checked below can only come from the file.
  software->ProdDetailsTemplates()->vider();
  ASSERT_TRUE(software->LoadProdDetailsTemplates(file, false));
  t_ListeListeElemSailProductionDetails& back = *software->ProdDetailsTemplates();
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.get_ListeElemSailProductionDetails(0)->f_ident, "Genoa");
  EXPECT_EQ(back.get_ListeElemSailProductionDetails(1)->f_ident, "Mainsail");
  EXPECT_EQ(back.f_groupID, 17);
  EXPECT_EQ(software->f_prodDetailsTemplatesFile, file);

  // A group given explicitly is stored as it is and takes the place of 17.
  software->SaveProdDetailsTemplates(file, 4);
  ASSERT_TRUE(software->LoadProdDetailsTemplates(file, false));
  EXPECT_EQ(software->ProdDetailsTemplates()->f_groupID, 4);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TemplateFilesTest, BackupCopyRules) {
  const std::string file = folder / "Templates.kvt";
  Fill("First");
  software->SaveProdDetailsTemplates(file, 1);
  const std::string first = ReadBytes(file);
  Fill("Second");
  software->SaveProdDetailsTemplates(file, 1);
  // The backup holds the file as it was before the latest save, byte for byte.
  EXPECT_EQ(ReadBytes(folder / "Templates.kvtbak"), first);
  EXPECT_NE(ReadBytes(file), first);

  // Saving onto the backup's own name makes no copy of it.
  const std::string backupName = folder / "Only.KVTBAK";
  software->SaveProdDetailsTemplates(backupName, 1);
  // The second save is the one that matters: only now is there an existing file that could be
  // copied. The capitals show that the extension is matched without regard to case.
  software->SaveProdDetailsTemplates(backupName, 1);
  EXPECT_TRUE(fs::exists(backupName));
  EXPECT_FALSE(fs::exists(folder / "Only.kvtbak"));

  // Empty lists leave the file as it was.
  const std::string before = ReadBytes(file);
  software->ProdDetailsTemplates()->vider();
  software->SaveProdDetailsTemplates(file, 1);
  EXPECT_EQ(ReadBytes(file), before);
  // The backup still holds the first content. Had the empty save gone as far as the backup step,
  // the second content would be in it.
  EXPECT_EQ(ReadBytes(folder / "Templates.kvtbak"), first);
}

TEST_F(TemplateFilesTest, SecondaryLoadFillsTheGroupLists) {
  const std::string main = folder / "Main.kvt";
  const std::string group = folder / "GroupProdDetailsTemplate.kvt";
  Fill("Main");
  software->SaveProdDetailsTemplates(main, 1);
  // Saving writes the main lists, so they are refilled for a moment to produce the group file.
  software->ProdDetailsTemplates()->vider();
  software->ProdDetailsTemplates()->ajouter(Template("Group only", "G"));
  software->SaveProdDetailsTemplates(group, 2);

  ASSERT_TRUE(software->LoadProdDetailsTemplates(main, false));
  ASSERT_TRUE(software->LoadProdDetailsTemplates(group, true));
  // Loading the group file must not replace the remembered main file, nor the main lists checked
  // next.
  EXPECT_EQ(software->f_prodDetailsTemplatesFile, main);
  EXPECT_EQ(software->ProdDetailsTemplates()->Count(), 2);
  ASSERT_EQ(software->GroupProdDetailsTemplates()->Count(), 1);
  EXPECT_EQ(software->GroupProdDetailsTemplates()->get_ListeElemSailProductionDetails(0)->f_ident, "Group only");
}

TEST_F(TemplateFilesTest, RefusedFilesGiveFalse) {
  EXPECT_FALSE(software->LoadProdDetailsTemplates(folder / "Missing.kvt", false));
  EXPECT_FALSE(software->LoadProdDetailsTemplates("", false));
  EXPECT_TRUE(Messages().empty());

  const std::string file = folder / "Templates.kvt";
  Fill("x");
  software->SaveProdDetailsTemplates(file, 1);
  std::string bytes = ReadBytes(file);

  // A newer stamp.
  const std::string newer = folder / "Newer.kvt";
  // Only the eight stamp characters change and the rest stays valid, so the stamp alone causes the
  // refusal.
  WriteBytes(newer, "12122025" + bytes.substr(8));
  // A marker that a failed load must leave untouched; it is checked after both failures.
  software->f_prodDetailsTemplatesFile = "kept";
  // The reader's text comes back to the caller, which shows it.
  std::string erreur;
  EXPECT_FALSE(software->LoadProdDetailsTemplates(newer, false, &erreur));
  EXPECT_EQ(erreur, kTemplateFileTooNewError);
  EXPECT_EQ(software->f_prodDetailsTemplatesFile, "kept");

  // A truncated file: the read error's text, and no half-read list.
  const std::string truncated = folder / "Truncated.kvt";
  // Twenty bytes less ends the file inside its second list.
  WriteBytes(truncated, bytes.substr(0, bytes.size() - 20));
  Fill("x");
  // Cleared so that the text of the previous failure cannot pass for this one.
  erreur.clear();
  EXPECT_FALSE(software->LoadProdDetailsTemplates(truncated, false, &erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_TRUE(Messages().empty());
  // The stream reader alone would keep the complete first list, but after a failed load none
  // remain, nor do the templates that Fill had put there.
  EXPECT_EQ(software->ProdDetailsTemplates()->Count(), 0);
  EXPECT_EQ(software->f_prodDetailsTemplatesFile, "kept");
}
