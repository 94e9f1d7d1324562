/*
 * Checks how ListODBCDataSources replaces the content of a string list with data source names. The
 * fixture tests write ini files to a temporary folder and point the ODBC environment variables at
 * them before listing. The failure tests pass a fake driver manager that can refuse either
 * allocation or stop at a chosen fetch, and that counts how often its handles are freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/DSNFuncs.h"
#include "platform/odbc.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> names(const TStringList& p_list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < p_list.Count(); ++i) out.push_back(p_list[i]);
  return out;
}

class OdbcSources : public ::testing::Test {
protected:
  testsupport::TempFolder tmp;
  // ODBCSYSINI names the folder that holds the system files, while ODBCINI names the user file
  // itself. Both must be set before the listing call, or the machine's own sources would be
  // listed.
  void useIni(const std::string& p_system, const std::string& p_user) {
    tmp.write("odbc/odbc.ini", p_system);
    tmp.write("odbc/odbcinst.ini", "");
    tmp.setEnv("ODBCSYSINI", tmp / "odbc");
    tmp.setEnv("ODBCINI", tmp.write("user/odbc.ini", p_user));
  }
};

TEST_F(OdbcSources, ListsTheDefinedDataSourcesInOrder) {
  const std::string longName(255, 'L');
  useIni("[Alpha]\nDriver=none\nDescription=first\n\n[Beta]\nDriver=none\n\n[" + longName + "]\nDriver=none\n", "");
  TStringList list;
  // An entry put in beforehand shows that the list is cleared, not appended to.
  list.Add("stale");
  ListODBCDataSources(list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Alpha", "Beta", longName}));
}

TEST_F(OdbcSources, EmptyIniFilesGiveAnEmptyList) {
  useIni("", "");
  TStringList list;
  list.Add("stale");
  ListODBCDataSources(list);
  EXPECT_EQ(list.Count(), 0);
}

class FakeManager : public t_OdbcDriverManager {
public:
  bool envOk = true, dbcOk = true;
  std::vector<std::string> sources;
  // With -1 no fetch matches, since at starts from 0.
  int failAt = -1;  // the answer at this fetch is no success
  int fetches = 0, frees = 0;
  bool AllocEnvironment() override { return envOk; }
  bool AllocConnection() override { return dbcOk; }
  bool DataSource(bool p_first, std::string& p_name) override {
    if (p_first) fetches = 0;
    const int at = fetches++;
    // A failure and the end of the sources give the same answer, so with failAt 2 only fetches 0
    // and 1 deliver a name.
    if (at == failAt || at >= static_cast<int>(sources.size())) return false;
    p_name = sources[static_cast<size_t>(at)];
    return true;
  }
  void FreeHandles() override { ++frees; }
};

TEST(OdbcFailures, AllocationFailuresRaiseAndFreeTheHandles) {
  struct Case {
    bool envOk, dbcOk;
    const char* text;
  };
  for (const Case& c : {Case{false, true, "Cannot allocate ODBC handle"},
                        Case{true, false, "Cannot allocate ODBC connection"}}) {
    FakeManager fake;
    fake.envOk = c.envOk;
    fake.dbcOk = c.dbcOk;
    TStringList list;
    list.Add("stale");
    try {
      ListODBCDataSources(list, fake);
      ADD_FAILURE() << "no error";
    } catch (const EODBCError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    // Exactly one call is expected, even though the error leaves by an exception.
    EXPECT_EQ(fake.frees, 1);
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(OdbcFailures, AFailingAnswerEndsTheListQuietly) {
  FakeManager fake;
  fake.sources = {"A", "B", "C"};
  fake.failAt = 2;
  TStringList list;
  ListODBCDataSources(list, fake);
  EXPECT_EQ(names(list), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(fake.frees, 1);
}

}  // namespace
