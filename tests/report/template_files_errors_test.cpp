// The production-details template files: a file the reader refuses comes back to the
// caller as false and the reader's text; the library shows nothing itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace template_files_errors_test {

// Saves a one-item template through the library's own writer and returns the bytes, so the cut
// files in the test are real output and not invented data. The file itself stays on disk and is
// read back as the good case.
std::string EcrireModeles(const std::string& p_fichier) {
  t_TrimoraSoftware logiciel;
  auto l = std::make_unique<t_ListeElemSailProductionDetails>();
  l->f_ident = "Mainsail";
  auto item = std::make_unique<t_ElemSailProductionDetails>();
  item->f_title = "Cloth";
  item->f_datatype = t_ProductionDetailDataType::Text;
  l->ajouter(std::move(item));
  logiciel.ProdDetailsTemplates()->ajouter(std::move(l));
  logiciel.SaveProdDetailsTemplates(p_fichier, -1);
  std::ifstream f(p_fichier, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(TemplateFiles, ARefusedFileIsReturnedToTheCallerAndNothingIsShown) {
  RegisterProductionDetailsTemplates();
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  const std::string valide = EcrireModeles(dossier / "valid.kvt");
  // Halving needs enough content to cut into: above 40 bytes, at least 20 remain.
  ASSERT_GT(valide.size(), 40u);
  struct Cas {
    const char* nom;
    std::string octets;
    bool secondaire;
    const char* erreur;
  };
  // The first message quotes the opening eight bytes of "hello, world" regrouped: "o, w", then
  // "ll", then "he".
  const Cas cas[] = {
      {"not a template file", "hello, world", false, "'o, wllhe' is not a valid integer value"},
      {"cut short", valide.substr(0, valide.size() / 2), false, "Stream read error"},
      {"cut short, group lists", valide.substr(0, valide.size() / 2), true, "Stream read error"},
  };
  for (const Cas& c : cas) {
    // A new object for each case makes the empty list and file name results of this load, not
    // leftovers.
    t_TrimoraSoftware logiciel;
    const std::string fichier = dossier / "damaged.kvt";
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // load opens the file.
    std::ofstream(fichier, std::ios::binary) << c.octets;
    std::string erreur;
    EXPECT_FALSE(logiciel.LoadProdDetailsTemplates(fichier, c.secondaire, &erreur)) << c.nom;
    EXPECT_EQ(erreur, c.erreur) << c.nom;
    // The flag decides which list would have been filled. A count of 0 also shows that nothing
    // read before the failure is kept.
    EXPECT_EQ((c.secondaire ? logiciel.GroupProdDetailsTemplates() : logiciel.ProdDetailsTemplates())->Count(), 0)
        << c.nom;
    EXPECT_EQ(logiciel.f_prodDetailsTemplatesFile, "") << c.nom;
  }
  // A good file reads with no error text.
  t_TrimoraSoftware logiciel;
  std::string erreur;
  EXPECT_TRUE(logiciel.LoadProdDetailsTemplates(dossier / "valid.kvt", false, &erreur));
  EXPECT_EQ(erreur, "");
  EXPECT_TRUE(dialogues.entries().empty());
}

}  // namespace template_files_errors_test
