// One sheet's export into an in-memory worksheet, and the template's temporary place.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "document/export_tableur.h"
#include "document/placement_tableur.h"
#include "config/UnitTypeTrimora2004.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "support/scripted_dialogs.h"

namespace spreadsheet_export_test {

// A worksheet held in a map, so a test can see exactly which cells were written.
class CellulesExport : public t_cellulesPlacement {
public:
  std::map<std::string, std::string> cellules;
  // Tests for the key first, since operator[] would insert an empty cell on a mere read and spoil
  // the count of written cells.
  std::string Lire(const std::string& p_ref) override { return cellules.count(p_ref) ? cellules[p_ref] : ""; }
  void Ecrire(const std::string& p_ref, const std::string& p_valeur) override { cellules[p_ref] = p_valeur; }
  std::string Champ(const std::string&) override { throw std::runtime_error("no names"); }
};

// Four variables, two cells: "user" fills A1, "hidden" is dropped by its condition, "email" by its
// blank tag, and "third" moves down from the occupied A1 to A2.
TEST(SpreadsheetExport, VariablesGoToTheirTagsSkippingFalseConditionsAndEmptyTags) {
  testsupport::ScriptedDialogs dialogues;
  t_SailSpec spec;
  spec.f_Name = "Mainsail";
  auto cache = std::make_unique<t_SailSpecParam>();
  cache->f_Name = "hidden";
  cache->f_Condition = "%% never %%";
  spec.f_ListeParams.Add(std::move(cache));
  auto exp = std::make_unique<t_SailSpecExcelExport>();
  exp->f_Name = "Default";
  for (const auto& [variable, tag] : {std::pair{"user", "A1"}, {"hidden", "B1"}, {"email", " "}, {"third", "R>A1"}}) {
    exp->f_VariableNames.Add(variable);
    exp->f_CellNames.Add(tag);
  }
  spec.f_ListeExcelExports.Add(std::move(exp));
  t_GvKwoOD gv;
  gv.f_SailSpec = &spec;
  t_configRecord_PersonalInformation perso;
  perso.AgentName = "Agent Smith";
  perso.AgentEmail = "agent@example.org";

  CellulesExport c;
  // The export is named "Default" and asked for as "default", so the lookup must ignore case.
  RemplirChampsTableur(c, gv, "default", &perso);
  EXPECT_EQ(gv.f_GeneralVar_UserName, "Agent Smith");
  EXPECT_EQ(gv.f_GeneralVar_UserEmail, "agent@example.org");
  // Checked before the lookups below, which would themselves add a missing key.
  EXPECT_EQ(c.cellules.size(), 2u);
  EXPECT_EQ(c.cellules["A1"], TexteVariableTableur(gv, 0));
  EXPECT_EQ(c.cellules.count("B1"), 0u) << "a false condition leaves the cell";
  EXPECT_EQ(c.cellules["A2"], TexteVariableTableur(gv, 3)) << "below the filled A1";
  EXPECT_TRUE(dialogues.texts().empty());

  CellulesExport rien;
  // An unknown export name, then a sheet without a definition: both must write nothing.
  RemplirChampsTableur(rien, gv, "Other", &perso);
  gv.f_SailSpec = nullptr;
  RemplirChampsTableur(rien, gv, "Default", &perso);
  EXPECT_TRUE(rien.cellules.empty());
}

TEST(SpreadsheetExport, TemplateStaysInsideTheTemporaryFolder) {
  // Only the part after the last slash or backslash is kept; a name that leaves nothing there, or
  // "..", gives an empty path.
  const struct {
    const char* nom;
    const char* attendu;
  } cas[] = {{"t.xlsx", "/tmp/w/t.xlsx"}, {"../t.xlsx", "/tmp/w/t.xlsx"}, {"/tmp/t.xlsx", "/tmp/w/t.xlsx"},
             {"C:\\lib\\t.ods", "/tmp/w/t.ods"}, {"..", ""}, {"a/..", ""}, {"", ""}, {"dir/", ""}};
  for (const auto& c : cas) EXPECT_EQ(CheminModeleTemporaire("/tmp/w", c.nom), c.attendu) << c.nom;
  // The explicit length 7 keeps the embedded null character, at which a plain literal would end as
  // "t".
  EXPECT_EQ(CheminModeleTemporaire("/tmp/w", std::string("t\0.xlsx", 7)), "");
  EXPECT_EQ(CheminModeleTemporaire("", "t.xlsx"), "");
}

}  // namespace spreadsheet_export_test
